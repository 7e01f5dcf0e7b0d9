// The driver's roads through the heat-and-mole-balance and report hooks, with stand-in hooks
// that record their calls.

#include "hydraulics/solver/run_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "hydraulics/solver/run_driver.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class RunHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunHooks;
        gRunHooks.HWB_CheckInput = [](std::string&) {};
        gRunHooks.HWB_CheckFlows = [this](std::string& m) {
            if (failFlows_) m = "flows not ready";
        };
        gRunHooks.HWB_SimStart = [this] { calls_.push_back("start"); };
        gRunHooks.MolHeatBalance = [this](double&) {
            calls_.push_back("balance");
            return balanceResult_;
        };
        gRunHooks.HWB_VesselSplits = [this](double&, int32_t flags) {
            calls_.push_back("splits " + std::to_string(flags));
            return 0;
        };
        // The driver's own road through the stand-ins above.
        gRunHooks.MolHeatBalanceAlone = nullptr;
        gRunHooks.HWB_BalanceAndSplit = nullptr;
        gRunHooks.HWB_Report = [this](int32_t pos, const std::string& file) {
            calls_.push_back("hmb report " + std::to_string(pos) + " " + file);
            return balanceReportErrors_;
        };
        gRunHooks.Hydr_ReportRTF = [this](int32_t pos, const std::string& file) {
            calls_.push_back("report " + std::to_string(pos) + " " + file + " [" + gStop + "]");
            return pos == 1 ? reportErrors_ : int64_t{0};
        };
        ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "hooks"));
        host_.script = {MsgAnswer::Yes};
    }
    void TearDown() override {
        gRunHooks = saved_;
        gRunning = 0;
        gRunLog.clear();
    }
    const std::string& Log() const { return host_.runLogWindows.back().second; }

    RunHooks saved_;
    std::vector<std::string> calls_;
    bool failFlows_ = false;
    int32_t balanceResult_ = 0;
    // "Error!" lines each report writes among its findings (the hydraulics report in its
    // first case only).
    int64_t reportErrors_ = 0, balanceReportErrors_ = 0;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(RunHooksTest, HydraulicsReportGetsEveryFinishedCaseWithItsMessage) {
    RunSummary s = Hydr_Sim(1);
    ASSERT_EQ(s.cases.size(), 2u);
    const std::vector<std::string> expected = {
        "report 1 resulth.rtf [Case 1 Hydraulic solution reached after " +
            std::to_string(s.cases[0].passes) + " iterations.]",
        "report 2 resulth.rtf [Case 2 Hydraulic solution reached after " +
            std::to_string(s.cases[1].passes) + " iterations.]",
    };
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(gStop, "");
    EXPECT_EQ(Log().find(kNoReportText), std::string::npos);
}

TEST_F(RunHooksTest, HydraulicsWithBalanceNeedsThreePasses) {
    gCaseNo = "1";
    RunSummary s = Hydr_Sim(3);
    ASSERT_EQ(s.cases.size(), 1u);
    EXPECT_TRUE(s.cases[0].converged);
    EXPECT_GE(s.cases[0].passes, 3);
    EXPECT_EQ(calls_.front(), "start");
    EXPECT_NE(Log().find("Case 1 Iter = 2, Mole and Heat balance."), std::string::npos);
    EXPECT_EQ(Log().find("Case 1 Iter = 1, Mole and Heat balance."), std::string::npos);
    EXPECT_EQ(calls_.back(), "hmb report 1 resultm.rtf");

    // A failing flow check skips the balance of the pass and the run goes on.
    calls_.clear();
    failFlows_ = true;
    s = Hydr_Sim(3);
    EXPECT_TRUE(s.finished);
    EXPECT_NE(Log().find("Case 1 Skip HWB, check failed. flows not ready"), std::string::npos);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "balance"), 0);
}

TEST_F(RunHooksTest, PassWhoseBalanceFailedAFlashIsNotConvergedOn) {
    gCaseNo = "1";
    int64_t failed = 0;
    int failingPasses = 1000;  // the balances that fail a flash, from the first
    gRunHooks.HWB_FailedFlashes = [&] { return failed; };
    gRunHooks.MolHeatBalance = [&](double&) {
        if (failingPasses-- > 0) ++failed;
        return 0;
    };
    RunSummary s = Hydr_Sim(3);
    ASSERT_EQ(s.cases.size(), 1u);
    EXPECT_FALSE(s.cases[0].converged);
    EXPECT_EQ(s.cases[0].lastPassFaults, 1);
    EXPECT_NE(Log().find("Case 1 Error! Hydraulic solution NOT reached: 1 faults in iteration "),
              std::string::npos)
        << Log();

    // A flash that failed only in an early pass: the case converges on a clean one.
    failed = 0;
    failingPasses = 1;
    host_.script = {MsgAnswer::Yes};
    s = Hydr_Sim(3);
    ASSERT_EQ(s.cases.size(), 1u);
    EXPECT_TRUE(s.cases[0].converged);
    EXPECT_EQ(failed, 1);
}

TEST_F(RunHooksTest, BalanceRoad) {
    RunSummary s = Hydr_Sim(2);
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(s.verdict, "Runlog - Flash Results");
    const std::vector<std::string> expected = {"start", "balance", "splits 1",
                                               "hmb report 0 resultm.rtf"};
    EXPECT_EQ(calls_, expected);  // no vessel: no vessel flash, one balance
    EXPECT_NE(
        Log().find("Mole and Heat balance (Iter = 1).\r\nFlash streams.\r\nHMB Error = 0.00E0"),
        std::string::npos);
    EXPECT_EQ(Log().find("Flash vessels."), std::string::npos);
    EXPECT_EQ(Log().substr(Log().size() - std::string("End Of Flash Results.\r\n").size()),
              "End Of Flash Results.\r\n");

    balanceResult_ = 1;
    host_.script = {MsgAnswer::Yes};
    s = Hydr_Sim(2);
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.verdict, "Runlog - Mole and Heat balance failed.");
}

// The error lines the reports write among their findings are not in the run log, yet they fail
// the run: the run log says which report holds how many, and the verdict, the run-log
// window's caption and the summary count them, in every mode.
TEST_F(RunHooksTest, ErrorLinesOfTheReportsReachTheVerdictAndTheSummary) {
    const struct {
        int32_t mode;
        int64_t hydraulics, balance;
        std::vector<std::string> logged;  // lines the run log holds
        const char* verdictEnd;
    } cases[] = {
        {1, 2, 0, {"Case 1: 2 error lines in the hydraulics report."}, "Reports: 2 error lines."},
        {3,
         1,
         3,
         {"Case 1: 1 error lines in the hydraulics report.",
          "Case 1: 3 error lines in the HMB report.", "Case 2: 3 error lines in the HMB report."},
         "Reports: 7 error lines."},
        {2,
         0,
         4,
         {"4 error lines in the HMB report.\r\nEnd Of Flash Results."},
         "Runlog - Flash Results; Reports: 4 error lines."},
        {1, 0, 0, {}, " iterations."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        reportErrors_ = c.hydraulics;
        balanceReportErrors_ = c.balance;
        host_.script = {MsgAnswer::Yes};
        const RunSummary s = Hydr_Sim(c.mode);
        EXPECT_TRUE(s.finished);
        EXPECT_EQ(s.reportErrorLines, c.hydraulics + c.balance * (c.mode == 3 ? 2 : 1));
        EXPECT_EQ(s.errorLines, 0);
        EXPECT_TRUE(s.verdict.ends_with(c.verdictEnd)) << s.verdict;
        EXPECT_EQ(host_.runLogWindows.back().first, s.verdict);
        for (const std::string& line : c.logged)
            EXPECT_NE(Log().find(line), std::string::npos) << Log();
        if (c.logged.empty()) {
            EXPECT_EQ(Log().find(" error lines in the "), std::string::npos) << Log();
            EXPECT_EQ(s.verdict.find("Reports"), std::string::npos) << s.verdict;
        }
    }
}

// A run's tallies are its own: a run's summary counts the error lines of its log and of its
// reports, neither what an operation counting for itself logged while the run was on, nor what
// came between two runs; and the next run starts from none.
TEST_F(RunHooksTest, EachRunHoldsItsOwnTallies) {
    RunLogTally other;
    gRunHooks.Hydr_ReportRTF = [&](int32_t pos, const std::string&) {
        RunLog("Error! Stand-in report of case " + std::to_string(pos) + " failed.");
        if (pos == 2) {
            const RunLogCounter counting(other);
            RunLog("Error! In another operation = 6 : Overflow");
        }
        return pos == 1 ? int64_t{2} : int64_t{0};
    };
    const RunSummary first = Hydr_Sim(1);
    ASSERT_EQ(first.cases.size(), 2u);
    EXPECT_EQ(first.errorLines, 2);
    EXPECT_EQ(first.reportErrorLines, 2);
    EXPECT_TRUE(first.verdict.ends_with("Reports: 2 error lines.")) << first.verdict;
    EXPECT_EQ(other.errorLines, 1);
    EXPECT_EQ(other.faultLines, 1);

    // Another logged operation between the runs.
    gRunning = -1;
    RunLog("Error! Between the runs.");
    gRunning = 0;
    gRunLog.clear();

    gRunHooks.Hydr_ReportRTF = [](int32_t, const std::string&) { return int64_t{0}; };
    const RunSummary second = Hydr_Sim(1);
    ASSERT_EQ(second.cases.size(), 2u);
    EXPECT_EQ(second.errorLines, 0);
    EXPECT_EQ(second.reportErrorLines, 0);
    EXPECT_EQ(second.verdict.find("Reports"), std::string::npos) << second.verdict;
    EXPECT_EQ(other.errorLines, 1);
}

}  // namespace
}  // namespace nolv
