// Output made on several threads and handed on in order: what comes out, the messages and the
// fault are those of one thread going item by item, however unevenly the blocks take their time.

#include "shared/ordered_blocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/worker_pool.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

struct Made {
    std::string out;
    std::string log;
    std::string fault;
    bool operator==(const Made&) const = default;
};

// Items 0..count-1 in blocks of three, each item's text into its block's slot; every fifth block
// is slow, every fortieth item logs a message and item failAt (if any) fails.
Made MakeItems(int32_t threads, int32_t count, int32_t failAt) {
    SetWorkerThreads(threads);
    gRunLog.clear();
    std::vector<std::string> slots(static_cast<size_t>(RoundSlots()));
    Made made;
    try {
        MakeInOrder(
            count, 3,
            [&](int32_t begin, int32_t end, int32_t slot) {
                std::string& text = slots[static_cast<size_t>(slot)];
                text.clear();
                if (begin / 3 % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
                for (int32_t i = begin; i < end; ++i) {
                    if (i == failAt) throw std::runtime_error("item " + std::to_string(i));
                    text += std::to_string(i) + ",";
                    if (i % 40 == 0) RunLog("item " + std::to_string(i));
                }
            },
            [&](int32_t slot) { made.out += slots[static_cast<size_t>(slot)]; });
    } catch (const std::runtime_error& e) {
        made.fault = e.what();
    }
    made.log = gRunLog;
    gRunLog.clear();
    return made;
}

TEST(OrderedBlocksTest, UnevenBlocksOnFourThreadsComeOutAsOneThreadsItems) {
    // During a run messages collect in the log.
    gRunning = -1;
    struct Reset {
        ~Reset() {
            SetWorkerThreads(0);
            gRunning = 0;
        }
    } reset;
    for (const int32_t failAt : {-1, 617, 0}) {
        const Made one = MakeItems(1, 997, failAt);
        // The failing item's block is handed on with the items before it, no later block.
        const int32_t last = failAt < 0 ? 997 : failAt;
        std::string items;
        for (int32_t i = 0; i < last; ++i) items += std::to_string(i) + ",";
        EXPECT_EQ(one.out, items) << failAt;
        EXPECT_EQ(one.fault, failAt < 0 ? "" : "item " + std::to_string(failAt));
        EXPECT_EQ(one.log.find("item " + std::to_string((last - 1) / 40 * 40)) != std::string::npos,
                  last > 0)
            << failAt;
        EXPECT_EQ(one.log.find("item " + std::to_string((last - 1) / 40 * 40 + 40)),
                  std::string::npos);
        EXPECT_EQ(MakeItems(4, 997, failAt), one) << failAt;
    }
}

}  // namespace
}  // namespace nolv
