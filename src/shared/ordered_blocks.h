#pragma once
// Output made on several threads and handed on in order. Items 0..count-1 go in blocks of
// consecutive items: each block is made on some thread into a slot of its own, and the made
// blocks are handed on one at a time in block order as soon as all before them are, by
// whichever thread made the last of them, while the other threads go on making. A block is
// taken only when its slot is free, so no more than a round of slots' output is held at once.
// Run-log messages are held back and logged on the calling thread in block order, and a fault
// is thrown there after the messages before it: the output, the log and the fault are those of
// one thread going item by item.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace nolv {

// True when count items in blocks of perBlock are worth spreading: more than one thread may
// work and there are kLeastBlocksToSpread blocks or more. Fewer are made faster on one thread:
// helper threads cost fresh memory and their wake-ups (a whole run of a 700-line grid was
// 5 ms slower spread).
inline constexpr int32_t kLeastBlocksToSpread = 128;
bool SpreadsInOrder(int32_t count, int32_t perBlock);

// The slots MakeInOrder hands out: make() and emit() get slots 0..RoundSlots()-1.
int32_t RoundSlots();

// make(begin, end, slot) makes the output of items begin..end-1 into slot `slot`; it may run on
// any thread at the same time as other blocks' make() and one emit(), so it writes nothing but
// its slot (and may log). emit(slot) hands that output on: on any thread, but one emit() at a
// time and in item order. A block whose make() throws is still emitted (with what it made
// before the fault) and its fault is thrown after it: no later block is emitted.
void MakeInOrder(int32_t count, int32_t perBlock,
                 const std::function<void(int32_t begin, int32_t end, int32_t slot)>& make,
                 const std::function<void(int32_t slot)>& emit);

// Tools the blocks of one MakeInOrder borrow (a writer, a layout with its caches): a block takes
// one that an earlier block gave back, so no more are made than threads work at once.
template <class T>
class BlockTools {
  public:
    explicit BlockTools(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {
        free_.reserve(static_cast<size_t>(RoundSlots()));  // giving back never allocates
    }
    // use(tool) with a tool taken for the call and given back after it, also after a fault.
    template <class Use>
    void With(Use use) {
        std::unique_ptr<T> tool;
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (!free_.empty()) {
                tool = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (!tool) tool = make_();
        struct GiveBack {
            BlockTools& tools;
            std::unique_ptr<T>& tool;
            ~GiveBack() {
                std::lock_guard<std::mutex> hold(tools.lock_);
                tools.free_.push_back(std::move(tool));
            }
        } giveBack{*this, tool};
        use(*tool);
    }

  private:
    std::function<std::unique_ptr<T>()> make_;
    std::mutex lock_;
    std::vector<std::unique_ptr<T>> free_;
};

}  // namespace nolv
