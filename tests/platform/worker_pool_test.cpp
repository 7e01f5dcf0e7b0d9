#include "platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/run_context.h"

namespace nolv {
namespace {

class WorkerPoolTest : public ::testing::Test {
  protected:
    void SetUp() override { SetWorkerThreads(4); }
    void TearDown() override { SetWorkerThreads(0); }
};

TEST_F(WorkerPoolTest, EveryIndexIsDoneOnceInBlocksOfAtLeastTheMinimum) {
    for (const int32_t count : {1, 7, 8, 1000, 10007}) {
        std::vector<std::atomic<int32_t>> seen(static_cast<size_t>(count));
        std::atomic<int32_t> shortBlocks{0};
        ParallelBlocks(count, 8, [&](int32_t begin, int32_t end) {
            if (end - begin < 8 && end != count) ++shortBlocks;
            for (int32_t i = begin; i < end; ++i) ++seen[static_cast<size_t>(i)];
        });
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(seen[static_cast<size_t>(i)], 1) << count << " " << i;
        EXPECT_EQ(shortBlocks, 0) << count;
    }
}

TEST_F(WorkerPoolTest, WorkIsSharedAndOneThreadKeepsItAtHome) {
    std::atomic<bool> elsewhere{false};
    const auto here = std::this_thread::get_id();
    auto note = [&](int32_t, int32_t) {
        if (std::this_thread::get_id() != here) elsewhere = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    ParallelBlocks(64, 1, note);
    EXPECT_TRUE(elsewhere);

    SetWorkerThreads(1);
    elsewhere = false;
    ParallelBlocks(64, 1, note);
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(WorkerThreads(), 1);
}

// The helper threads work for the caller's run while they take its blocks and for none after:
// what the blocks count and tell once is the run's, and the next run starts afresh.
TEST_F(WorkerPoolTest, HelpersWorkForTheCallersRunAndForNoneAfter) {
    const auto here = std::this_thread::get_id();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RunContext run;
        std::atomic<int32_t> strangers{0}, firsts{0};
        std::atomic<bool> elsewhere{false};
        {
            const RunScope owning(&run);
            ParallelBlocks(64, 1, [&](int32_t begin, int32_t end) {
                if (std::this_thread::get_id() != here) elsewhere = true;
                for (int32_t i = begin; i < end; ++i) {
                    RunContext* const mine = ThisRun();
                    if (mine != &run) {
                        ++strangers;
                        continue;
                    }
                    mine->CountFailedFlash();
                    if (mine->FirstTold("stream", std::to_string(i % 4))) ++firsts;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        EXPECT_TRUE(elsewhere);
        EXPECT_EQ(strangers, 0);
        EXPECT_EQ(run.FailedFlashes(), 64);
        EXPECT_EQ(firsts, 4);
        ParallelBlocks(64, 1, [&](int32_t, int32_t) {
            if (ThisRun() != nullptr) ++strangers;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        EXPECT_EQ(strangers, 0);
    }
}

TEST_F(WorkerPoolTest, TheFaultOfTheLowestBlockComesBackAfterEveryBlockEnds) {
    std::atomic<int32_t> running{0};
    struct Count {
        std::atomic<int32_t>& n;
        explicit Count(std::atomic<int32_t>& c) : n(c) { ++n; }
        ~Count() { --n; }
    };
    try {
        ParallelBlocks(4000, 10, [&](int32_t begin, int32_t end) {
            Count inBody(running);
            for (int32_t i = begin; i < end; ++i) {
                if (i == 3500) throw std::runtime_error("late");
                if (i == 1200) throw std::runtime_error("early");
                std::this_thread::sleep_for(std::chrono::microseconds(5));
            }
        });
        FAIL() << "no fault came back";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "early");
        EXPECT_EQ(running, 0);
    }
    // The pool is free again.
    std::atomic<int32_t> sum{0};
    ParallelBlocks(100, 1, [&](int32_t b, int32_t e) { sum += e - b; });
    EXPECT_EQ(sum, 100);
}

TEST_F(WorkerPoolTest, CallsFromInsideABodyOrFromTwoThreadsAtOnceFinish) {
    std::atomic<int64_t> sum{0};
    auto inner = [&](int32_t b, int32_t e) {
        for (int32_t i = b; i < e; ++i) sum += i;
    };
    ParallelBlocks(40, 1, [&](int32_t b, int32_t e) {
        for (int32_t i = b; i < e; ++i) ParallelBlocks(100, 1, inner);
    });
    EXPECT_EQ(sum, 40 * 4950);

    sum = 0;
    std::thread other([&] {
        for (int k = 0; k < 50; ++k) ParallelBlocks(100, 1, inner);
    });
    for (int k = 0; k < 50; ++k) ParallelBlocks(100, 1, inner);
    other.join();
    EXPECT_EQ(sum, 100 * 4950);
}

}  // namespace
}  // namespace nolv
