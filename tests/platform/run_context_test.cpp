#include "platform/run_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/worker_pool.h"

namespace nolv {
namespace {

// Two parts of different types, as two layers would keep them.
struct Tally {
    int32_t count = 0;
    std::vector<std::string> names;
};
struct Marks {
    double last = 0;
};

// A part that notes when it goes, to see that it goes with its run and not before.
struct Witness {
    std::atomic<int32_t>* gone = nullptr;
    ~Witness() {
        if (gone) ++*gone;
    }
};

// A part is made at first use, value-initialised, found again by its type, and is the same
// object for every later look-up of the run; each type has a part of its own.
TEST(RunContextTest, APartIsMadeOnceByTypeAndKeptForTheRun) {
    RunContext run;
    Tally& t = run.Part<Tally>();
    EXPECT_EQ(t.count, 0);
    EXPECT_TRUE(t.names.empty());
    t.count = 3;
    t.names.push_back("L1");
    Marks& m = run.Part<Marks>();
    m.last = 2.5;
    EXPECT_EQ(&run.Part<Tally>(), &t);
    EXPECT_EQ(run.Part<Tally>().count, 3);
    EXPECT_EQ(run.Part<Marks>().last, 2.5);
    EXPECT_NE(static_cast<void*>(&run.Part<Marks>()), static_cast<void*>(&t));
}

// Two runs, one after the other or one inside the other, never share a part, and a part goes
// with its run.
TEST(RunContextTest, RunsDoNotShareParts) {
    std::atomic<int32_t> gone{0};
    {
        RunContext first;
        first.Part<Tally>().count = 7;
        first.Part<Witness>().gone = &gone;
        {
            RunContext second;
            EXPECT_EQ(second.Part<Tally>().count, 0);
            second.Part<Witness>().gone = &gone;
        }
        EXPECT_EQ(gone, 1);
        EXPECT_EQ(first.Part<Tally>().count, 7);
    }
    EXPECT_EQ(gone, 2);
}

// RunPart gives the calling thread's run's part, and outside a run the caller's own object;
// a nested scope reaches its own run, and the outer one's part is back when it ends.
TEST(RunContextTest, RunPartFollowsTheThreadsRunAndFallsBackOutsideOne) {
    Tally outside;
    outside.count = -1;
    EXPECT_EQ(&RunPart(outside), &outside);
    OwnRun outer;
    RunPart(outside).count = 1;
    EXPECT_EQ(outer.Context().Part<Tally>().count, 1);
    {
        OwnRun inner;
        EXPECT_EQ(RunPart(outside).count, 0);
        RunPart(outside).count = 2;
        {
            const RunScope none(nullptr);
            EXPECT_EQ(&RunPart(outside), &outside);
        }
    }
    EXPECT_EQ(RunPart(outside).count, 1);
    EXPECT_EQ(outside.count, -1);
}

// Helper threads working for a run find the one part the run made, however many look it up
// at once.
TEST(RunContextTest, HelpersFindTheRunsOnePart) {
    SetWorkerThreads(4);
    RunContext run;
    std::atomic<int32_t> strangers{0};
    std::vector<Marks*> seen(256, nullptr);
    {
        const RunScope owning(&run);
        ParallelBlocks(256, 1, [&](int32_t begin, int32_t end) {
            for (int32_t i = begin; i < end; ++i) {
                RunContext* const mine = ThisRun();
                if (!mine) {
                    ++strangers;
                    continue;
                }
                seen[static_cast<size_t>(i)] = &mine->Part<Marks>();
            }
        });
    }
    SetWorkerThreads(0);
    EXPECT_EQ(strangers, 0);
    for (Marks* m : seen) EXPECT_EQ(m, &run.Part<Marks>());
}

}  // namespace
}  // namespace nolv
