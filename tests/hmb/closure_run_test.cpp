// The closures of solved networks, run in this process from small projects: converged cases
// close within what their flows may still move, however many components or whatever the
// enthalpies they carry, while a breach planted after the run, or a separator whose drawn
// outlet flows do not take its split apart, fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hmb_fixture.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/results_case.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "thermo/if97.h"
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
        return RunFile(std::string(NOLV_TEST_DATA) + "/hmb/" + fixture + ".hnx", mode, sum, change);
    }
    std::string RunFile(const std::string& path, int32_t mode, RunSummary& sum,
                        const std::function<void()>& change = {}) {
        SetAppFolder(NOLV_APP_DIR);
        EXPECT_TRUE(LoadProjectWithoutWindow(path, ""));
        Komp_Load(gKompNo, gKomp, gKij);
        if (change) change();
        gDirData = tmp_.string() + "/";
        gResume = -1;
        sum = Hydr_Sim(mode);
        return Slurp(tmp_ / "resultm.rtf");
    }
    // The project of tests/data/hmb (changed first) solved in mode 1 or 3, saved with its
    // results as the tool saves a solved project: its path.
    std::string Solved(const std::string& fixture, int32_t mode,
                       const std::function<void()>& change = {}) {
        RunSummary sum;
        Run(fixture, mode, sum, change);
        EXPECT_EQ(sum.cases.size(), 1u) << sum.verdict;
        NoteResultsCase(sum, mode);
        const std::string path = (tmp_ / (fixture + ".solved.hnx")).string();
        EXPECT_TRUE(WriteDataFile(path));
        return path;
    }
    // The HMB report of the records as they stand, written afresh.
    std::string ReportAgain(int64_t& errorLines) {
        fs::remove(tmp_ / "again.rtf");
        errorLines = HWB_Report(1, "again.rtf");
        return Slurp(tmp_ / "again.rtf");
    }

    // The step a balance allows line j: the one the last pass left, or, for a line a solved
    // project keeps none for (its flow fixed, so no pass moved it), what the convergence test
    // admits of one: the tolerance times the unknowns over 10.
    static double StepOf(int32_t j) {
        const bool kept = gFlowsCase == 0 && gResultsCase > 0;
        const double step = gPipe[j].FlowStep;
        return kept && step == 0 ? soserror * CurrentBases().total / 10 : step;
    }
    // Moves an item's outlet lines so that what leaves exceeds what comes in by `beyond` times
    // what a solve's flows may miss by: the steps its last pass left on the item's lines, twice
    // over, and half the mole figure's last digit (5e-7) of the throughput (then what leaves),
    // at most 0.1 % of it. A settled solve left them within that; its last outlet (of a drum
    // the liquid, the least energy) takes the move, else every outlet alike (none empties).
    static void MissBy(const std::vector<int32_t>& in, const std::vector<int32_t>& out,
                       double beyond, bool settled = true) {
        double win = 0, wout = 0, steps = 0;
        for (int32_t j : in) win += gPipe[j].Tot.Flow.Calc, steps += StepOf(j);
        for (int32_t j : out) wout += gPipe[j].Tot.Flow.Calc, steps += StepOf(j);
        // allowed = min(2 steps + 5e-7 T, 1e-3 T) at T = win + beyond * allowed.
        const double allowed = std::min((2 * steps + 0.5e-6 * win) / (1 - 0.5e-6 * beyond),
                                        1e-3 * win / (1 - 1e-3 * beyond));
        EXPECT_GT(steps, 0);
        if (settled) {
            EXPECT_LE(std::fabs(wout - win), allowed);  // as the solve left them
        }
        const double leaves = win + beyond * allowed;
        if (settled) {
            gPipe[out.back()].Tot.Flow.Calc += leaves - wout;
        } else {
            for (int32_t j : out) gPipe[j].Tot.Flow.Calc *= leaves / wout;
        }
    }
    static bool MoleBreach(const std::string& report, const char* item) {
        return report.find(std::string(" \\par Error! ") + item + " mole balance differ by") !=
               std::string::npos;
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
// run breaches, and so do flows carried 1 % beyond what the last steps allow, while 1 % within
// it does not.
TEST_F(ClosureRunTest, ConvergedCasesCloseWithinWhatTheirFlowsMayMove) {
    struct Case {
        const char* fixture;
        const char* item;
        int32_t outlet;                // the line whose inlet enthalpy is put off
        std::vector<int32_t> in, out;  // the item's lines
    };
    const Case cases[] = {
        {"steam_header_split", "Split J1", 2, {1}, {2, 3, 4}},
        {"steam_water_split", "Split J1", 3, {1, 2}, {3, 4}},
        {"split_30_components", "Split J1", 2, {1}, {2, 3}},
        {"steam_drum", "Vessel D1", 2, {1}, {2, 3}},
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

        // The flows as the balance carried them, moved by what the last pass left.
        const std::vector<PipeRec> kept(gPipe.begin(), gPipe.end());
        for (const double beyond : {0.99, 1.01}) {
            SCOPED_TRACE(beyond);
            MissBy(c.in, c.out, beyond);
            RecordBalancedFlows();
            int64_t errorLines = 0;
            const std::string moved = ReportAgain(errorLines);
            EXPECT_EQ(MoleBreach(moved, c.item), beyond > 1)
                << moved.substr(moved.rfind("HMB WARNINGS"));
            EXPECT_EQ(errorLines > 0, beyond > 1) << moved.substr(moved.rfind("HMB WARNINGS"));
            std::copy(kept.begin(), kept.end(), gPipe.begin());
        }
        RecordBalancedFlows();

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

// A split whose outlets meet its inlet's flow but carry a trace otherwise than it comes (one
// outlet holding 2 % more of the first component, the main one making up for it): the total
// moles hardly move (the row of the total says 0.0104 %), so the error row names the
// component that misses and its own miss, per cent of its moles through, the figure that
// fails, where it printed the total (receiver drums of propane losing 2.78 % of their n-butane
// printed "= 0.0001").
TEST_F(ClosureRunTest, MoleBreachOfATraceNamesTheComponentThatMisses) {
    RunSummary sum;
    const std::string report = Run("split_30_components", 3, sum);
    ASSERT_EQ(sum.cases.size(), 1u) << sum.verdict;
    EXPECT_EQ(report.find("Error!"), std::string::npos);
    PipeRec& out = gPipe[2];
    const double more = 0.02 * out.XTot[1];
    out.XTot[1] += more;
    int main = 1;
    for (int k = 1; k <= KompUpper(); ++k)
        if (out.XTot[k] > out.XTot[main]) main = k;
    out.XTot[main] -= more;
    RecordBalancedFlows();
    auto moles = [](const PipeRec& p) { return p.XTot[1] * p.Tot.Flow.Calc / p.Tot.MW; };
    const double in = moles(gPipe[1]), left = moles(gPipe[2]) + moles(gPipe[3]);
    int64_t errorLines = 0;
    const std::string breached = ReportAgain(errorLines);
    const std::string row =
        " \\par Error! Split J1 mole balance of " + gKomp[1].Name.Trimmed() + " differ by (%) = " +
        FormatPattern(100 * std::fabs(left - in) / std::max(in, left), "0.0###") + "\r\n";
    EXPECT_NE(breached.find(row), std::string::npos)
        << row << breached.substr(breached.rfind("HMB WARNINGS"));
    EXPECT_EQ(errorLines, 1);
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
    EXPECT_NE(report.find(" \\par Error! Vessel D1 heat balance differ by (GJ/h) = "),
              std::string::npos);
}

// A balance alone on flows no hydraulic solve gave (given by hand: these projects hold no
// solved case) allows them to miss at an item by nothing its figure can show. A drum of 0.1 t/h
// losing 1 % of its moles at the default tolerance; at a tolerance of 0.05, one of 0.5 t/h
// losing 5 %, an exchanger passing on 0.97 t/h of 1 t/h and a split whose outlets carry 2 %
// more than its inlet; and, at the smallest throughput a solve keeps (1e-6 t/h) and a tolerance of
// 1000, a split whose outlets carry 1e-6 of it more (the figure's last digit): each is a breach
// named with its figure (by hand: water alone, so the moles go as the mass). The same items
// with flows that meet close clean, and so does a miss of 4e-7 at 1e-6 t/h, which the figure
// cannot show. Only the feeds' lines hold compositions; the balance carries the rest.
TEST_F(ClosureRunTest, FlowsNoSolveGaveMissByNothing) {
    // Drum D1 at 500 kPag fed t t/h of water at a liquid fraction of 0.75 at its own pressure:
    // a quarter leaves as steam; its outlets carry `kept` of what comes in.
    const auto drum = [](double t, double kept, double tolerance) {
        return [=] {
            soserror = tolerance;
            PipeRec& feed = gPipe[1];
            feed.PresIn = feed.PresOut = 500;
            feed.LFIn = feed.LFOut = 0.75;
            feed.Tot.Flow.Calc = t;
            gPipe[2].Tot.Flow.Calc = 0.25 * t * kept;
            gPipe[3].Tot.Flow.Calc = 0.75 * t * kept;
            gPipe[2].XTot = gPipe[3].XTot = {};
        };
    };
    // Steam header J1 fed t t/h, its outlets carrying `kept` of it in the shares 5:5:6.
    const auto header = [](double t, double kept, double tolerance) {
        return [=] {
            soserror = tolerance;
            gPipe[1].Tot.Flow.Calc = t;
            for (const auto& [j, share] : {std::pair{2, 0.5}, {3, 0.5}, {4, 0.6}}) {
                gPipe[j].Tot.Flow.Calc = t * share / 1.6 * kept;
                gPipe[j].XTot = {};
            }
        };
    };
    // Exchanger E1 heating 1 t/h of water, its outlet line carrying `out`.
    const auto heater = [](double out, double tolerance) {
        return [=] {
            soserror = tolerance;
            gPipe[2].Tot.Flow.Calc = out;
        };
    };
    struct Case {
        const char* name;
        const char* fixture;
        std::function<void()> change;
        const char* row;  // the breach, or nullptr
    };
    const Case cases[] = {
        {"drum 0.1 t/h losing 1 %", "steam_drum", drum(0.1, 0.99, 0.001),
         "Error! Vessel D1 mole balance differ by (%) = 1.0"},
        {"drum 0.1 t/h", "steam_drum", drum(0.1, 1, 0.001), nullptr},
        {"drum 0.5 t/h losing 5 % at 0.05", "steam_drum", drum(0.5, 0.95, 0.05),
         "Error! Vessel D1 mole balance differ by (%) = 5.0"},
        {"drum 0.5 t/h at 0.05", "steam_drum", drum(0.5, 1, 0.05), nullptr},
        {"exchanger passing 0.97 of 1 t/h at 0.05", "water_heater", heater(0.97, 0.05),
         "Error! HX E1 mole balance differ by (%) = 3.0"},
        {"exchanger passing 1 t/h at 0.05", "water_heater", heater(1, 0.05), nullptr},
        {"split outlets 2 % above at 0.05", "steam_header_split", header(1.6, 1.02, 0.05),
         "Error! Split J1 mole balance differ by (%) = 2.0"},
        {"split at 1e-6 t/h, outlets 1e-6 above", "steam_header_split",
         header(1e-6, 1 + 1e-6, 1000), "Error! Split J1 mole balance differ by (%) = 0.0001"},
        {"split at 1e-6 t/h, outlets 4e-7 above", "steam_header_split",
         header(1e-6, 1 + 4e-7, 1000), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSummary sum;
        const std::string report = Run(c.fixture, 2, sum, c.change);
        EXPECT_TRUE(sum.finished) << sum.verdict << gRunLog;
        const std::string warnings =
            report.substr(std::min(report.rfind("HMB WARNINGS"), report.size()));
        if (c.row == nullptr) {
            EXPECT_EQ(report.find("Error!"), std::string::npos) << warnings;
            EXPECT_EQ(sum.reportErrorLines, 0);
        } else {
            EXPECT_NE(report.find(std::string(" \\par ") + c.row + "\r\n"), std::string::npos)
                << warnings;
            EXPECT_GT(sum.reportErrorLines, 0);
            EXPECT_FALSE(RunClean(sum));
        }
    }
}

// The flows a balance alone is given by a solved project meet at an item only as closely as
// the last pass of its solve left them: the node's row is exact at the solver's flows, each
// flow then off by its step, so they may miss by up to the steps of the item's lines (twice
// over), which the project keeps with its flows, and never by more than 0.1 % of the item's
// throughput. A line the project keeps no step for (its flow fixed, or the project saved
// before steps were kept) may have moved by what the convergence test admits of a step. A
// steam header, a mixing split, a split of 30 components and a steam drum solved at the
// default tolerance (the drum at 0.01, in a combined run) close clean in a balance alone on
// their solved projects, on them with their steps taken out (as saved before steps were
// kept: misses of 9 to 460 ppm were errors) and with one step set to 0. The header at a
// tolerance of 1000 (the loosest: two passes), and with outlets of 1e-6, 1e-6 and 1.2e-6 t/h
// (the smallest flows a pass keeps, whose steps are as large as the flows), is left
// unsettled: its flows miss by more than 0.1 %, which its closure says as an error. Outlets
// moved so that the flows miss by 1 % beyond what is allowed breach, and by 1 % within it do
// not.
TEST_F(ClosureRunTest, FlowsOfASolvedProjectMissOnlyByTheirLastSteps) {
    struct Case {
        const char* fixture;
        const char* item;
        std::vector<int32_t> in, out;  // the item's lines
        double tolerance;
        int32_t mode;           // of the solve
        bool smallest = false;  // the header's outlets given 1e-6, 1e-6 and 1.2e-6 t/h
        bool settled = true;    // the solve leaves the item's flows within 0.1 % of each other
    };
    const Case cases[] = {
        {"steam_header_split", "Split J1", {1}, {2, 3, 4}, 0.001, 1},
        {"steam_water_split", "Split J1", {1, 2}, {3, 4}, 0.001, 1},
        {"split_30_components", "Split J1", {1}, {2, 3}, 0.001, 1},
        {"steam_drum", "Vessel D1", {1}, {2, 3}, 0.01, 3},
        {"steam_header_split", "Split J1", {1}, {2, 3, 4}, 1000, 1, false, false},
        {"steam_header_split", "Split J1", {1}, {2, 3, 4}, 0.001, 1, true, false},
        {"steam_header_split", "Split J1", {1}, {2, 3, 4}, 1000, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(c.tolerance) +
                     (c.smallest ? ", smallest" : ""));
        const std::string solved = Solved(c.fixture, c.mode, [&] {
            soserror = c.tolerance;
            if (!c.smallest) return;
            gPipe[2].Tot.Flow.Input = gPipe[3].Tot.Flow.Input = "1e-6";
            gPipe[4].Tot.Flow.Input = "1.2e-6";
            gProd[3].Pout.Input.clear();
        });
        // The solved project's text with its step lines taken out (`steps` none), or with the
        // first one's step set to 0 (`steps` one).
        const std::string text = Slurp(solved);
        const auto without = [&](bool all) {
            std::string t = text;
            const std::string key = "\"FSTEP\",";
            for (size_t at = t.find(key); at != std::string::npos; at = t.find(key, at)) {
                const size_t start = t.rfind('\n', at) + 1, end = t.find('\n', at) + 1;
                if (!all) {
                    t.replace(at + key.size(), t.find(',', at + key.size()) - at - key.size(), "0");
                    break;
                }
                t.erase(start, end - start);
                at = start;
            }
            EXPECT_NE(t, text);
            const fs::path path =
                tmp_ / (std::string(all ? "none_" : "zero_") + c.fixture + ".hnx");
            Spit(path, t);
            return path.string();
        };
        const std::pair<const char*, std::string> projects[] = {
            {"as solved", solved}, {"no steps", without(true)}, {"a step 0", without(false)}};
        for (const auto& [name, project] : projects) {
            SCOPED_TRACE(name);
            RunSummary sum;
            const std::string clean = RunFile(project, 2, sum);
            EXPECT_TRUE(sum.finished) << sum.verdict;
            EXPECT_EQ(MoleBreach(clean, c.item), !c.settled)
                << clean.substr(clean.rfind("HMB WARNINGS"));
            EXPECT_EQ(sum.reportErrorLines > 0, !c.settled);
            EXPECT_NE(clean.find(std::string(" \\par ") + c.item + " mole balance differ by"),
                      std::string::npos);
            for (const double beyond : {0.99, 1.01}) {
                SCOPED_TRACE(beyond);
                const std::string report =
                    RunFile(project, 2, sum, [&] { MissBy(c.in, c.out, beyond, c.settled); });
                EXPECT_TRUE(sum.finished) << sum.verdict;
                EXPECT_EQ(MoleBreach(report, c.item), beyond > 1)
                    << report.substr(report.rfind("HMB WARNINGS"));
                EXPECT_EQ(sum.reportErrorLines > 0, beyond > 1);
            }
        }
    }
}

// Whatever a solved project holds, an item's flows may miss by no more than 0.1 % of its
// throughput: a project that says its flows are a solve's (case 1 solved) and keeps for every
// line a last step of 1E+300 t/h, a tolerance of 1E+300 and a damping of 1E-6 (the loosest
// its domains admit) gives steam header J1 no more. Fed 0.01 t/h or 1000 t/h, outlets that
// carry 1 % less than that beyond what comes in close clean, 1 % more is an error.
TEST_F(ClosureRunTest, NoProjectAllowsAMissAboveATenthOfAPercent) {
    for (const double t : {0.01, 1000.0}) {
        for (const double beyond : {0.99, 1.01}) {
            SCOPED_TRACE(std::to_string(t) + " t/h, " + std::to_string(beyond));
            // Outlets carrying (1 + m) t: a miss of m / (1 + m) of the throughput.
            const double m = beyond * 1e-3 / (1 - beyond * 1e-3);
            RunSummary sum;
            const std::string report = Run("steam_header_split", 2, sum, [&] {
                gResultsCase = 1;
                soserror = 1e300;
                gHydrDamp = 1e-6;
                gPipe[1].Tot.Flow.Calc = t;
                for (const auto& [j, share] : {std::pair{2, 0.5}, {3, 0.5}, {4, 0.6}})
                    gPipe[j].Tot.Flow.Calc = t * share / 1.6 * (1 + m);
                for (int32_t j = 1; j <= 4; ++j) gPipe[j].FlowStep = 1e300;
            });
            EXPECT_TRUE(sum.finished) << sum.verdict << gRunLog;
            EXPECT_EQ(MoleBreach(report, "Split J1"), beyond > 1)
                << report.substr(std::min(report.rfind("HMB WARNINGS"), report.size()));
            EXPECT_EQ(RunClean(sum), beyond < 1);
        }
    }
}

// Steam from feeds F1 and F2 at splits J1 and J2, joined by L2 (drawn from J1 to J2), each split
// with a product: F1 the higher in case 1, F2 in case 2, so that L2 carries 0.75 t/h one way in
// case 1 and 0.32 t/h the other in case 2. Both cases of a combined run close clean, case 2
// reversed on the records the run leaves, and so does a balance alone on its solved project.
TEST_F(ClosureRunTest, FlowsThatReverseBetweenCasesCloseInEach) {
    RunSummary sum;
    const std::string report = Run("steam_two_feeds", 3, sum);
    ASSERT_EQ(sum.cases.size(), 2u) << sum.verdict;
    EXPECT_TRUE(sum.cases[0].converged && sum.cases[1].converged) << sum.verdict;
    EXPECT_EQ(sum.reportErrorLines, 0) << report.substr(report.rfind("HMB WARNINGS"));
    EXPECT_EQ(report.find("Error!"), std::string::npos);
    const size_t second = report.find("CASE 2 ");
    ASSERT_NE(second, std::string::npos);
    for (const char* item : {"Split J1", "Split J2"})
        for (const size_t from : {size_t{0}, second})
            EXPECT_NE(report.find(std::string(" \\par ") + item + " mole balance differ by", from),
                      std::string::npos);
    EXPECT_LT(gPipe[2].Tot.Flow.Calc, 0);  // L2, case 2
    NoteResultsCase(sum, 3);
    const std::string solved = (tmp_ / "steam_two_feeds.solved.hnx").string();
    ASSERT_TRUE(WriteDataFile(solved));
    const std::string alone = RunFile(solved, 2, sum);
    EXPECT_TRUE(sum.finished) << sum.verdict;
    EXPECT_EQ(sum.reportErrorLines, 0) << alone.substr(alone.rfind("HMB WARNINGS"));
    EXPECT_LT(gPipe[2].Tot.Flow.Calc, 0);
}

// Water and n-hexane at 90 C with methane at 10 C into a separator at 500 kPag with vapour,
// light and heavy outlets, by SRK in a combined run. With no interaction coefficients (as for
// components the library holds none for) the two-phase flash takes water and hexane for one
// liquid at 57.94 C whose vapour, on its own, drops water and leaves at 92.02 C: the outlets of
// one flash leaving 33 K apart fail the case, naming the vessel. The three-phase flash, with the
// shipped coefficients, finds phases that each stand on their own, and the case passes.
TEST_F(ClosureRunTest, SeparatorWhoseOutletsLeaveApartFails) {
    for (const int16_t three : {0, -1}) {
        SCOPED_TRACE(three);
        RunSummary sum;
        const std::string report = Run("separator_water_hexane_methane", 3, sum, [&] {
            Flash3Phase = three;
            if (three == 0) gKij.Resize(KompUpper());
        });
        ASSERT_EQ(sum.cases.size(), 1u) << sum.verdict;
        const std::string row =
            " \\par Error! Vessel D1 outlets leave at different temperatures (C): ";
        if (three == 0) {
            EXPECT_NE(report.find(row + "VAP 92.0"), std::string::npos)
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

// Steam condensing along 5000 m of bare line in air at -20 C to -100 C: the water would freeze
// before it reached ambient, so its loss stops at the enthalpy of liquid at 0 C (950 kPag), the
// lowest state of the water and steam equations. Both the balance alone and the combined run
// end there, at 0.0 C, with the outlet's temperature and enthalpy of one state and no flash
// failed; the balance alone once refused the outlet's flash at exactly that enthalpy and kept
// its temperature of an earlier pass.
TEST_F(ClosureRunTest, SteamCondensingInFrostEndsAtZeroInEveryMode) {
    const double h0 = IF97(273.15, (950 + 101.325) / 1000, 0, kIF97Enthalpy);
    for (const double air : {-20.0, -40.0, -60.0, -100.0})
        for (const int32_t mode : {2, 3}) {
            SCOPED_TRACE(std::to_string(air) + " C, mode " + std::to_string(mode));
            RunSummary sum;
            Run("condensing_steam_line", mode, sum, [&] {
                gPipe[1].Geom.TAmb = air;
                gPipe[1].Geom.Len = 5000;
            });
            EXPECT_TRUE(RunClean(sum)) << sum.verdict << gRunLog;
            EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
            const PipeRec& p = gPipe[1];
            EXPECT_NEAR(p.TempOut, 0, 1e-4);
            EXPECT_EQ(p.LFOut, 1);
            EXPECT_NEAR(p.HOut, h0, 1e-4);
        }
}

class ReversedClosureTest : public HmbTest {
  protected:
    void SetUp() override {
        HmbTest::SetUp();
        savedDirData_ = gDirData;
        Load({"WATER"});
    }
    void TearDown() override {
        gDirData = savedDirData_;
        HmbTest::TearDown();
    }
    // The HMB report of the records as they stand, written afresh: its warnings section.
    std::string Report(int64_t& errorLines) {
        gDirData = tmp_.string() + "/";
        fs::remove(tmp_ / "resultm.rtf");
        errorLines = HWB_Report(0, "resultm.rtf");
        const std::string text = Slurp(tmp_ / "resultm.rtf");
        return text.substr(std::min(text.rfind("HMB WARNINGS"), text.size()));
    }
    std::string savedDirData_;
};

// Items measured on what flows through them, whichever way their lines run, as a split is
// (HmbReportTest.AnInletRunningBackwardsIsMeasuredOnWhatFlowsThrough). Valve V1, whose lines
// both run backwards: 10 t/h from J2 back along L3 into its outlet and out of its inlet back
// along L2 to J1, which sends it on through L4. L3 loses 36,000 kJ/h on its way, 3.6 kJ/kg,
// so its inlet end (downstream) holds 3.6 kJ/kg less than its outlet end. Drum D1 fed 10 t/h
// through L1, of which 2 leave back through L2 on its second inlet (to J1, on through L5) and
// the rest through its vapour and liquid outlets (3 and 5 t/h). Water alone, so the moles go
// as the mass. A miss planted at `beyond` times the most the item's flows may miss by (0.1 % of
// the 10 t/h through it where the last steps are large, 1E+300 t/h; half the figure's last
// digit, 5e-7 of it, where no solve gave the flows) closes clean just within and is an error
// just beyond, and the backward line closes on its loss until its downstream end is put off.
TEST_F(ReversedClosureTest, ItemsRunningBackwardsCloseOnWhatFlowsThrough) {
    for (const double step : {1e300, 0.0}) {
        const double most = step > 0 ? 1e-3 : 0.5e-6;  // of the throughput
        for (const double beyond : {0.99, 1.01}) {
            SCOPED_TRACE(std::to_string(step) + " t/h steps, " + std::to_string(beyond));
            // What leaves carrying (10 + m) t/h: a miss of m / (10 + m) of the throughput.
            const double m = 10 * beyond * most / (1 - beyond * most);
            const auto lines = [step](double h) {
                for (int32_t j = 1; j <= nPipe; ++j) {
                    P(j).Tot.MW = 18.015;
                    P(j).HIn = P(j).HOut = h;
                    P(j).FlowStep = step;
                }
            };
            {
                SCOPED_TRACE("valve");
                NewProject();
                const int32_t l1 = Line(10), l2 = Line(-(10 + m)), l3 = Line(-10),
                              l4 = Line(10 + m);
                Feed(l1);
                Prod(l4);
                gJunc[Split({}, {l2, l4})].Number = "J1";
                gJunc[Split({l1, l3}, {})].Number = "J2";
                gValve[Valve(l2, l3)].Number = "V1";
                lines(-53.6);
                P(l1).HIn = P(l1).HOut = P(l3).HOut = -50;
                P(l3).Geom.Q.Calc = 36000;
                int64_t errorLines = 0;
                std::string warnings = Report(errorLines);
                EXPECT_EQ(warnings.find("Error! Valve V1 mole balance") != std::string::npos,
                          beyond > 1)
                    << warnings;
                EXPECT_EQ(warnings.find("Error! Line"), std::string::npos) << warnings;
                EXPECT_EQ(errorLines > 0, beyond > 1) << warnings;
                P(l3).HIn -= 1;
                warnings = Report(errorLines);
                EXPECT_NE(warnings.find("Error! Line L3 heat balance"), std::string::npos)
                    << warnings;
            }
            {
                SCOPED_TRACE("drum");
                NewProject();
                const int32_t l1 = Line(10), l2 = Line(-2), l3 = Line(3), l4 = Line(5 + m),
                              l5 = Line(2);
                Feed(l1);
                gJunc[Split({}, {l2, l5})].Number = "J1";
                gVessel[Vessel({l1, l2}, {l3, l4}, 500)].Number = "D1";
                Prod(l3);
                Prod(l4);
                Prod(l5);
                lines(-50);
                int64_t errorLines = 0;
                const std::string warnings = Report(errorLines);
                EXPECT_EQ(warnings.find("Error! Vessel D1 mole balance") != std::string::npos,
                          beyond > 1)
                    << warnings;
                EXPECT_EQ(errorLines > 0, beyond > 1) << warnings;
            }
        }
    }
}

}  // namespace
}  // namespace nolv::test
