// The closures of solved networks, run in this process from small projects: converged cases
// close within what their flows may still move, however many components or whatever the
// enthalpies they carry, while a breach planted after the run, or a separator whose drawn
// outlet flows do not take its split apart, fails.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "datafile/project_load.h"
#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"
#include "thermo/thermo_fixture.h"

namespace nolv::test {
namespace {

class ClosureRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunHooks;
        savedDirData_ = gDirData;
        InstallHydrReport();
        InstallHmb();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tmp_ = fs::temp_directory_path() / ("nolv_hmb_closure_" + std::string(info->name()));
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
    void TearDown() override {
        gRunHooks = saved_;
        NewProject();
        gDirData = savedDirData_;
        gRunLog.clear();
        fs::remove_all(tmp_);
    }

    // Loads the project of tests/data/hmb as the tool does, changes it, and runs it; the HMB
    // report's text.
    std::string Run(const std::string& fixture, int32_t mode, RunSummary& sum,
                    const std::function<void()>& change = {}) {
        SetAppFolder(NOLV_APP_DIR);
        EXPECT_TRUE(
            LoadProjectWithoutWindow(std::string(NOLV_TEST_DATA) + "/hmb/" + fixture + ".hnx", ""));
        Komp_Load(gKompNo, gKomp, gKij);
        if (change) change();
        gDirData = tmp_.string() + "/";
        gResume = -1;
        sum = Hydr_Sim(mode);
        return Slurp(tmp_ / "resultm.rtf");
    }
    // The HMB report of the records as they stand, written afresh.
    std::string ReportAgain(int64_t& errorLines) {
        fs::remove(tmp_ / "again.rtf");
        errorLines = HWB_Report(1, "again.rtf");
        return Slurp(tmp_ / "again.rtf");
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};
    RunHooks saved_;
    std::string savedDirData_;
    fs::path tmp_;
};

// Mode 3 at the default tolerance (the drum at 0.01): a steam header split three ways, steam
// and water mixed at a split, a split of 30 components and a steam drum. The solver leaves a
// node's flows apart within its last steps (a split's flows 0.1 % apart carry 3,700 kJ/h of
// steam): the closure allows for that, and for no more: an outlet enthalpy 2 % off after the
// run breaches.
TEST_F(ClosureRunTest, ConvergedCasesCloseWithinWhatTheirFlowsMayMove) {
    struct Case {
        const char* fixture;
        const char* item;
        int32_t outlet;  // the line whose inlet enthalpy is put off
    };
    const Case cases[] = {
        {"steam_header_split", "Split J1", 2},
        {"steam_water_split", "Split J1", 3},
        {"split_30_components", "Split J1", 2},
        {"steam_drum", "Vessel D1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        RunSummary sum;
        const std::string report = Run(c.fixture, 3, sum);
        ASSERT_EQ(sum.cases.size(), 1u) << sum.verdict;
        EXPECT_TRUE(sum.cases[0].converged) << sum.verdict;
        EXPECT_EQ(sum.reportErrorLines, 0) << report.substr(report.rfind("HMB WARNINGS"));
        EXPECT_NE(report.find(std::string(" \\par ") + c.item + " heat balance differ by"),
                  std::string::npos);
        EXPECT_EQ(report.find("Error!"), std::string::npos);

        PipeRec& out = gPipe[static_cast<size_t>(c.outlet)];
        out.HIn += 0.02 * std::fabs(out.HIn);
        int64_t errorLines = 0;
        const std::string breached = ReportAgain(errorLines);
        EXPECT_NE(breached.find(std::string(" \\par Error! ") + c.item + " heat balance differ by"),
                  std::string::npos)
            << breached.substr(breached.rfind("HMB WARNINGS"));
        EXPECT_GT(errorLines, 0);
    }
}

// A balance alone keeps the drawn outlet flows of a separator (2.5 and 7.5 t/h) while its flash
// splits the feed otherwise: no flow moves in a balance alone, and the breach of both closures
// fails the run.
TEST_F(ClosureRunTest, SeparatorWhoseDrawnFlowsMissItsSplitBreaches) {
    RunSummary sum;
    const std::string report = Run("separator_drawn_flows", 2, sum);
    EXPECT_TRUE(sum.finished) << sum.verdict;
    EXPECT_EQ(sum.reportErrorLines, 2);
    EXPECT_NE(report.find(" \\par Error! Vessel D1 mole balance differ by (%) = "),
              std::string::npos);
    EXPECT_NE(report.find(" \\par Error! Vessel D1 heat balance differ by (kJ/h) = "),
              std::string::npos);
}

// A balance alone is given the flows of a hydraulic case solved before, which meet at a split
// only to the run's tolerance (0.001 of its throughput here): the steam header's outlets 0.03 %
// above its inlet close clean, while outlets 1 % above it are a breach of the flows given.
TEST_F(ClosureRunTest, GivenFlowsMissingBeyondTheToleranceBreach) {
    for (const auto& [over, breach] : {std::pair{0.0005, false}, {0.01, true}}) {
        SCOPED_TRACE(over);
        RunSummary sum;
        const std::string report = Run("steam_header_split", 2, sum, [over = over] {
            soserror = 0.001;
            gPipe[4].Tot.Flow.Calc *= 1 + over;  // 0.6 of the 1.6 t/h
        });
        EXPECT_TRUE(sum.finished) << sum.verdict;
        EXPECT_EQ(sum.reportErrorLines > 0, breach) << report.substr(report.rfind("HMB WARNINGS"));
        EXPECT_EQ(report.find(" \\par Error! Split J1 heat balance differ by") != std::string::npos,
                  breach);
    }
}

// Water and n-hexane at 90 C with methane at 10 C into a separator at 500 kPag with vapour,
// light and heavy outlets, by SRK in a combined run. The two-phase flash takes water and hexane
// for one liquid at 58.93 C whose vapour, on its own, drops water and leaves at 92.49 C: the
// outlets of one flash leaving 33 K apart fail the case, naming the vessel. The three-phase
// flash finds phases that each stand on their own, and the case passes.
TEST_F(ClosureRunTest, SeparatorWhoseOutletsLeaveApartFails) {
    for (const int16_t three : {0, -1}) {
        SCOPED_TRACE(three);
        RunSummary sum;
        const std::string report =
            Run("separator_water_hexane_methane", 3, sum, [&] { Flash3Phase = three; });
        ASSERT_EQ(sum.cases.size(), 1u) << sum.verdict;
        const std::string row =
            " \\par Error! Vessel D1 outlets leave at different temperatures (C): ";
        if (three == 0) {
            EXPECT_NE(report.find(row + "VAP 92.4"), std::string::npos)
                << report.substr(report.rfind("HMB WARNINGS"));
            EXPECT_EQ(sum.reportErrorLines, 1);
        } else {
            EXPECT_EQ(report.find(row), std::string::npos);
            EXPECT_EQ(sum.reportErrorLines, 0) << report.substr(report.rfind("HMB WARNINGS"));
        }
    }
}

// A case whose flows the balance refuses on every pass (its second case draws so much off the
// header that the third product flows back in) keeps the lines of the case before: its
// report shows none of their values, and says why.
TEST_F(ClosureRunTest, CaseWhoseBalanceDidNotRunShowsNoValues) {
    RunSummary sum;
    const std::string report = Run("steam_header_split", 3, sum, [] {
        gCaseNo = "1;2";
        gPipe[2].Tot.Flow.Input = "0.5;3";
        gPipe[3].Tot.Flow.Input = "0.5;3";
    });
    ASSERT_EQ(sum.cases.size(), 2u) << sum.verdict;
    const size_t second = report.find("CASE 2 ");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(report.substr(0, second).find("Line number"), std::string::npos);
    const std::string two = report.substr(second);
    EXPECT_EQ(two.find("Line number"), std::string::npos);
    EXPECT_EQ(two.find("Temperature"), std::string::npos);
    EXPECT_NE(two.find(" \\par Error! The balance did not run on these flows: Product TK3 flow "
                       "negative. No line values are shown.\r\n"),
              std::string::npos)
        << two.substr(two.rfind("HMB WARNINGS"));
    EXPECT_EQ(sum.reportErrorLines, 1);
}

// Steam condensing along a bare line in a combined run at a tolerance of 1e-8: the Direct loss
// settles as the NTU one does (the line's outlet sits at saturation whatever the loss, and the
// loss found for it stands), and the case converges.
TEST_F(ClosureRunTest, CondensingLineLossSettlesAtATightTolerance) {
    double lossNtu = 0;
    for (const char* method : {"NTU", "Direct"}) {
        SCOPED_TRACE(method);
        RunSummary sum;
        Run("condensing_steam_line", 3, sum, [&] { MethodQLoss = method; });
        ASSERT_EQ(sum.cases.size(), 1u) << sum.verdict;
        EXPECT_TRUE(sum.cases[0].converged) << sum.verdict;
        EXPECT_LT(sum.cases[0].passes, 20);
        const double loss = gPipe[1].Geom.Q.Calc;
        if (lossNtu == 0)
            lossNtu = loss;
        else
            EXPECT_NEAR(loss, lossNtu, 1e-3 * lossNtu);
    }
}

}  // namespace
}  // namespace nolv::test
