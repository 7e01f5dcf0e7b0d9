#include "shared/ordered_blocks.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/worker_pool.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// Blocks per thread in a round: a thread that ends early takes another, and the blocks handed
// on wait for the slowest one only at the end of a round.
constexpr int32_t kRoundBlocksPerThread = 2;

}  // namespace

bool SpreadsInOrder(int32_t count, int32_t perBlock) {
    return perBlock > 0 && count > perBlock && WorkerThreads() > 1 &&
           (count / perBlock >= kLeastBlocksToSpread || SpreadsSmallWork());
}

int32_t RoundSlots() {
    return WorkerThreads() * kRoundBlocksPerThread;
}

void MakeInOrder(int32_t count, int32_t perBlock,
                 const std::function<void(int32_t begin, int32_t end, int32_t slot)>& make,
                 const std::function<void(int32_t slot)>& emit) {
    if (count <= 0) return;
    perBlock = std::max(perBlock, 1);
    const int32_t slots = RoundSlots();
    struct Held {
        std::vector<RunLogEntry> log;
        std::exception_ptr fault;
        bool made = false;
    };
    std::vector<Held> held(static_cast<size_t>(slots));
    const int32_t blocks = (count + perBlock - 1) / perBlock;
    for (int32_t first = 0; first < blocks; first += slots) {
        const int32_t round = std::min(slots, blocks - first);
        for (Held& h : held) {
            h.log.clear();
            h.fault = nullptr;
            h.made = false;
        }
        // Under `lock`: the made flags, the next block to hand on, whether a thread is handing
        // on (the others then only mark their blocks made and go on) and whether a fault
        // stopped the handing on.
        std::mutex lock;
        int32_t next = 0;
        bool emitting = false, stopped = false;
        ParallelBlocks(round, 1, [&](int32_t b, int32_t e) {
            for (int32_t slot = b; slot < e; ++slot) {
                Held& h = held[static_cast<size_t>(slot)];
                {
                    RunLogCapture capture(h.log);
                    const int32_t begin = (first + slot) * perBlock;
                    try {
                        make(begin, std::min(count, begin + perBlock), slot);
                    } catch (...) {
                        h.fault = std::current_exception();
                    }
                }
                int32_t ready = 0;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    h.made = true;
                    if (emitting || stopped || next >= round || !held[static_cast<size_t>(next)].made)
                        continue;
                    emitting = true;
                    ready = next;
                }
                // This thread hands on every block that is ready, in order, until the next one
                // is still being made (its maker then finds no one handing on).
                for (;;) {
                    Held& out = held[static_cast<size_t>(ready)];
                    {
                        RunLogCapture capture(out.log);
                        try {
                            emit(ready);
                        } catch (...) {
                            if (!out.fault) out.fault = std::current_exception();
                        }
                    }
                    std::lock_guard<std::mutex> hold(lock);
                    stopped = out.fault != nullptr;
                    next = ready + 1;
                    if (stopped || next >= round || !held[static_cast<size_t>(next)].made) {
                        emitting = false;
                        break;
                    }
                    ready = next;
                }
            }
        });
        for (int32_t slot = 0; slot < round; ++slot) {
            Held& h = held[static_cast<size_t>(slot)];
            ReplayRunLog(h.log);
            if (h.fault) std::rethrow_exception(h.fault);
        }
    }
}

}  // namespace nolv
