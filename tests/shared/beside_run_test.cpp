#include "shared/beside_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <future>
#include <new>
#include <string>

#include "platform/run_context.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// Work beside a run is the run's: it finds the run's context, its messages reach the run log
// only when the run joins it, in their order and counted in the run's tally (never the log's
// buffer beside the run's thread), and what it throws, an allocation failure included, is
// thrown at the join, once. Under a limit on the address space the work waits for the join
// and is done there, the same way.
TEST(BesideRunTest, TheWorkIsTheRuns) {
    rlimit room{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &room), 0);
    if (room.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "the address space is limited already";
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited ? "limited" : "a thread of its own");
        rlimit most = room;
        if (limited) most.rlim_cur = RLIM_INFINITY - 1;  // a limit, however far
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &most), 0);
        OwnRun run;
        gRunning = -1;
        gRunLog.clear();
        RunLogTally tally;
        const RunLogCounter counting(tally);
        RunContext* seen = nullptr;
        bool done = false;
        std::promise<void> ran;
        BesideRun beside([&] {
            seen = ThisRun();
            RunLog("Error! Beside the run.");
            RunLogOnce("Told once.");
            RunLogOnce("Told once.");
            done = true;
            ran.set_value();
            throw std::bad_alloc();
        });
        if (!limited) ran.get_future().wait();
        EXPECT_EQ(done, !limited);
        EXPECT_EQ(gRunLog, "");
        EXPECT_EQ(tally.errorLines, 0);
        EXPECT_THROW(beside.Join(), std::bad_alloc);
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &room), 0);
        EXPECT_TRUE(done);
        EXPECT_EQ(seen, &run.Context());
        EXPECT_EQ(gRunLog, "\r\nError! Beside the run.\r\nTold once.");
        EXPECT_EQ(tally.errorLines, 1);
        EXPECT_NO_THROW(beside.Join());
        EXPECT_EQ(gRunLog, "\r\nError! Beside the run.\r\nTold once.");
        gRunLog.clear();
        gRunning = 0;
    }
}

}  // namespace
}  // namespace nolv
