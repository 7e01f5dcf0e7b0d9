// The run as a whole: several cases, a resumed run, the refusals with their messages, the
// Stop command and the command line of nolv-run.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "e2e/e2e_support.h"
#include "hmb/hmb.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/results_case.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/feed_rec.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/pipe_rec.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "platform/run_context.h"
#include "shared/files.h"
#include "shared/run_log.h"
#include "support/alloc_faults.h"
#include "support/line_setup.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::RunTool;

constexpr const char kNotReached[] = "Runlog - Problem solution NOT reached.";

class RunTest : public ::testing::Test {
  protected:
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gStop.clear();
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

// A pass's solve that finds no room for its work (under a limit on the address space) ends
// the run saying so, never that the specifications are not independent: each allocation of
// the second pass fails in turn until one of the solve's does.
TEST(RunOutOfMemory, ASolveWithoutRoomSaysSo) {
    // Arms the failure at the yield after the first pass, on the run's thread.
    struct Arming : ScriptedHost {
        int64_t at = 0;
        std::unique_ptr<test::AllocationFaults> faults;
        void DoEvents() override {
            ScriptedHost::DoEvents();
            if (!faults) faults = std::make_unique<test::AllocationFaults>(at);
        }
    };
    for (int64_t at = 1; at <= 20000; ++at) {
        Arming host;
        host.at = at;
        const ScopedHost scope(host);
        ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "solve_no_room"));
        const RunSummary s = Hydr_Sim(1);
        const bool failed = host.faults && host.faults->Failed();
        host.faults.reset();
        ASSERT_TRUE(failed) << "the run ended before allocation " << at << " of its second pass";
        const std::string log = ReadText(ExpandDirVars(gDirData) + "runlog.txt");
        if (log.find("Error! In solving matrix = 7 : Out of memory") == std::string::npos) continue;
        EXPECT_NE(log.find("Case 1 Error! Out of memory solving the network's equations. Search "
                           "ABORTED."),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("not independent"), std::string::npos) << log;
        EXPECT_FALSE(s.finished);
        gRunning = 0;
        return;
    }
    FAIL() << "no allocation of the second pass's solve failed";
}

TEST_F(RunTest, SeveralCasesInOneRun) {
    auto run = RunTool(e2e::Fixture("feed_line_product"), "", "cases");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex("Case 1: [0-9]+ passes, avg error [0-9.E-]+, converged\n"
                            "Case 2: [0-9]+ passes, avg error [0-9.E-]+, converged\n")))
        << run.out;
    const std::string log = ReadText(run.dir + "/runlog.txt");
    EXPECT_EQ(log.rfind("RunLog.\r\nCheck input.\r\nInitialize variables.\r\nCase 1 Hydraulics - "
                        "Start Iteration.",
                        0),
              0u);
    EXPECT_NE(log.find("Case 1 Hydraulic solution reached after "), std::string::npos);
    EXPECT_NE(log.find("Case 2 Hydraulic solution reached after "), std::string::npos);
    // Every pass shows its average error as 0.00E-##.
    std::regex pass("Case [12] Iter = [0-9]+, Avg error = (.*)\r\n");
    int passes = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), pass); it != std::sregex_iterator();
         ++it) {
        ++passes;
        EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("-?[0-9]\\.[0-9]{2}E-?[0-9]+")))
            << (*it)[1];
    }
    EXPECT_GE(passes, 4);
    EXPECT_EQ(RunErrorText(0.00567), "5.67E-3");
    EXPECT_NE(run.out.find("Runlog - Case 2 solution reached after"), std::string::npos);
    // The tool writes the hydraulics report: one document, both cases, closed by the driver.
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    EXPECT_EQ(report.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_NE(report.find("CASE 1 "), std::string::npos);
    EXPECT_NE(report.find("CASE 2 "), std::string::npos);
    EXPECT_EQ(report.find("{\\rtf1", 1), std::string::npos);
    EXPECT_TRUE(report.ends_with("\r\nEnd of file }\r\n"));

    // Case 1 alone, in this process: 36 t/h through 100 m of 0.1 m line drops 15.8335 kPa
    // (python3-fluids Colebrook, as in solved_networks_test.cpp).
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "case1"));
    gCaseNo = "1";
    RunSummary s = Hydr_Sim(1);
    ASSERT_TRUE(s.finished);
    ASSERT_EQ(s.cases.size(), 1u);
    EXPECT_TRUE(s.cases[0].converged);
    EXPECT_NEAR(gProd[1].Pin.Calc, 500 - 15.833532332051346, 0.01);
    EXPECT_EQ(LineFlow(1), 36);
    ASSERT_FALSE(host_.runLogWindows.empty());
    EXPECT_EQ(host_.runLogWindows.back().first, "Runlog - Case 1 solution reached after " +
                                                    std::to_string(s.cases[0].passes) +
                                                    " iterations.");
}

TEST_F(RunTest, ResumedRunStartsFromTheLastResults) {
    auto fresh = RunTool(e2e::Fixture("parallel_lines"), "", "fresh");
    ASSERT_EQ(fresh.exitCode, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(fresh.out, m, std::regex("Case 1: ([0-9]+) passes")));
    const int freshPasses = std::stoi(m[1]);
    ASSERT_TRUE(e2e::LoadSolved(fresh, "parallel_lines"));
    const double w = LineFlow(2);

    auto resumed = RunTool(fresh.dir + "/parallel_lines.solved.hnx", "--resume", "resumed");
    ASSERT_EQ(resumed.exitCode, 0);
    ASSERT_TRUE(
        std::regex_search(resumed.out, m, std::regex("Case 1: ([0-9]+) passes, .*, converged")));
    EXPECT_LE(std::stoi(m[1]), 3);
    EXPECT_GT(freshPasses, 3);
    ASSERT_TRUE(e2e::LoadSolved(resumed, "parallel_lines.solved"));
    EXPECT_NEAR(LineFlow(2), w, 1e-6 * w);

    // The same project run fresh again starts over.
    auto again = RunTool(fresh.dir + "/parallel_lines.solved.hnx", "", "again");
    ASSERT_TRUE(std::regex_search(again.out, m, std::regex("Case 1: ([0-9]+) passes")));
    EXPECT_GT(std::stoi(m[1]), 3);
}

TEST_F(RunTest, NetworkFaultsRefuseTheRun) {
    struct Case {
        const char* name;
        void (*breakIt)();
        const char* message;
    };
    const Case cases[] = {
        {"feed without line", [] { gFeed[1].Noz.Line = 0; }, "Error! Feed F1 has no outlet line."},
        {"product without line", [] { gProd[1].Noz.Line = 0; },
         "Error! Product P1 has no inlet line."},
        {"loose line",
         [] {
             int32_t l = AddItem(Kind::Pipe);
             test::SetLineNumber(l, "L7");
         },
         "Error! Line L7 inlet or outlet is not connected to equipment."},
        {"line end on two items",
         [] {
             int32_t p = AddItem(Kind::Prod);
             gProd[p].Noz.Line = 1;
         },
         "Error! Line L1 outlet is connected to more than one item: Product P1 and Product TK2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "fault"));
        c.breakIt();
        host_.runLogWindows.clear();
        RunSummary s = Hydr_Sim(1);
        EXPECT_TRUE(s.started);
        EXPECT_FALSE(s.finished);
        EXPECT_TRUE(s.cases.empty());
        ASSERT_EQ(host_.runLogWindows.size(), 1u);
        EXPECT_EQ(host_.runLogWindows[0].first, kNotReached);
        EXPECT_EQ(host_.runLogWindows[0].second.rfind(
                      std::string("RunLog.\r\nCheck input.\r\n") + c.message, 0),
                  0u)
            << host_.runLogWindows[0].second;
        // No case reported: no document to close.
        EXPECT_FALSE(e2e::fs::exists(ExpandDirVars(gDirData) + "resulth.rtf"));
        EXPECT_FALSE(e2e::fs::exists(ExpandDirVars(gDirData) + "resultm.rtf"));
    }
}

// Specifications that outnumber the unknowns, or fall short of them, refuse the run in the
// count's words, and say where: every fixed value that over-determines a part of the network,
// what the items of an under-determined part lack (or, where none lacks its own, the unknowns
// nothing fixes), in the case that counts. Counts that cancel (one island over-determined,
// another under-determined) fail the solve, which says both.
TEST_F(RunTest, SpecificationsThatDoNotMatchTheUnknownsRefuseTheRunSayingWhere) {
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* said;
    } cases[] = {
        {"both ends and the flow fixed",
         "too_many_specs",
         {},
         "Case 1 Error! Number of Specs more than Variables.\r\n"
         "Error! Reduce number of independent specifications. In case 1, Feed F1 pressure (500.0 "
         "kPag), Product P1 pressure (300.0 kPag) and Line L1 flow (36,000.0 kg/h) over-determine "
         "one part "
         "of the network."},
        {"two flows fixed in series",
         "valve_rating",
         {{R"("\PIPE",2,"TFLOW")", R"("\PIPE",2,"TFLOW","50",0,"t/h")"}},
         "Case 1 Error! Number of Specs more than Variables.\r\n"
         "Error! Reduce number of independent specifications. In case 1, Line L1 flow (60,000.0 "
         "kg/h) and "
         "Line L2 flow (50,000.0 kg/h) over-determine one part of the network."},
        // The fixed flow lets the valve be sized: the feed's pressure or the valve's setting.
        {"no feed pressure in case 1",
         "valve_rating",
         {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1;2;3")"},
          {R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES",";500;450",0,"kPag")"}},
         "Case 1 Error! Number of Specs less than Variables.\r\n"
         "Error! Increase number of independent specifications. In case 1, nothing fixes the "
         "pressure of Feed F1 or the opening and Cv (or the drop) of Valve FV-1: one of them is "
         "missing."},
        // Feed and product fixed, the pump's rise left empty: the pump lacks it, and the
        // fixed pressures are not called free.
        {"pump's rise left empty",
         "standby_pump",
         {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1")"},
          {R"("\PUMP",1,"DP")", R"("\PUMP",1,"DP","",0,"kPag")"}},
         "Case 1 Error! Number of Specs less than Variables.\r\n"
         "Error! Increase number of independent specifications. In case 1, nothing fixes the "
         "pressure rise of Pump PA."},
        {"valve with nothing set",
         "valve_rating",
         {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","",0,"t/h")"}},
         "Case 1 Error! Number of Specs less than Variables.\r\n"
         "Error! Increase number of independent specifications. In case 1, nothing fixes the "
         "opening and Cv (or the drop) of Valve FV-1."},
        // "0.5;N" in the case grid: no beta in case 2.
        {"orifice beta for case 1 only",
         "orifice_rating",
         {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1;2")"},
          {R"("\FO",1,"BORE")", R"("\FO",1,"BORE","",0)"},
          {R"("\FO",1,"BETA")", R"("\FO",1,"BETA","0.5;",0)"}},
         "Case 2 Error! Number of Specs less than Variables.\r\n"
         "Error! Increase number of independent specifications. In case 2, nothing fixes the "
         "beta or bore of Orifice FE-1."},
        // A fixed flow makes up for one of the two: either is wanting.
        {"feed drop and pump rise left empty, a flow fixed",
         "standby_pump",
         {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1")"},
          {R"("\FEED",1,"DP")", R"("\FEED",1,"DP","",0,"kPag")"},
          {R"("\PUMP",1,"DP")", R"("\PUMP",1,"DP","",0,"kPag")"},
          {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","100",0,"t/h")"}},
         "Case 1 Error! Number of Specs less than Variables.\r\n"
         "Error! Increase number of independent specifications. In case 1, nothing fixes the "
         "drop of Feed F1 or the pressure rise of Pump PA: one of them is missing."},
        // A split drum whose only outlet is nozzle 4, which takes no share: no item lacks a
        // specification of its own, the unknowns left free are named.
        {"split drum without a split outlet",
         "pump_to_vessel",
         {{R"("\VESSEL",1,"NOZLO")", R"("\VESSEL",1,"NOZLO",4,3,0,"m",0,"kPag",0,0,0,0,"kPag")"},
          {R"("\VESSEL",1,"WSPEC")", R"("\VESSEL",1,"WSPEC",-1)"}},
         "Case 1 Error! Number of Specs less than Variables.\r\n"
         "Error! Increase number of independent specifications. In case 1, no specification fixes "
         "Feed F1 outlet pressure, Product P1 inlet pressure, Pump P-101 inlet pressure, Pump "
         "P-101 outlet pressure, Vessel D-1 pressure, Line L1 flow, Line L2 flow and Line L3 "
         "flow."},
        // Eight feeds and products at one junction and the flow of one of their lines: every
        // fixed value is named, the flow too.
        {"junction of eight nozzles and a line flow",
         "eight_nozzle_junction",
         {},
         "Case 1 Error! Number of Specs more than Variables.\r\n"
         "Error! Reduce number of independent specifications. In case 1, Feed F1 pressure (501.0 "
         "kPag), Feed F2 pressure (502.0 kPag), Feed F3 pressure (503.0 kPag), Feed F4 pressure "
         "(504.0 "
         "kPag), Product P1 pressure (101.0 kPag), Product P2 pressure (102.0 kPag), Product P3 "
         "pressure (103.0 kPag), Product P4 pressure (104.0 kPag) and Line L8 flow (30,000.0 kg/h) "
         "over-determine one part of the network."},
        {"one island over-determined, another under-determined",
         "two_islands",
         {},
         "Case 1 Error! Specifications not independent. Search ABORTED. In case 1, Feed F1 "
         "pressure (500.0 kPag), Product P1 pressure (300.0 kPag) and Line L1 flow (36,000.0 kg/h) "
         "over-determine one part of the network, and nothing fixes the pressure rise of Pump PB "
         "in another."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = c.lines.empty()
                                        ? e2e::Fixture(c.fixture)
                                        : e2e::CraftedFixture(c.fixture, c.lines, "specs");
        auto run = RunTool(project, "", "specs");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.out.find(kNotReached), std::string::npos);
        const std::string log = ReadText(run.dir + "/runlog.txt");
        EXPECT_NE(log.find(std::string(c.said) + "\r\n"), std::string::npos) << log;
    }
}

// A host whose pending events include the Stop command.
class StoppingHost : public ScriptedHost {
  public:
    void DoEvents() override {
        ScriptedHost::DoEvents();
        gStop = "Stop";
    }
};

TEST_F(RunTest, StopDuringThePassCancelsTheCase) {
    StoppingHost stopping;
    ScopedHost scope(stopping);
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "stop"));
    gStop = "Stop";  // given before the run: cleared before the first yield
    RunSummary s = Hydr_Sim(1);
    EXPECT_FALSE(s.finished);
    EXPECT_TRUE(s.cases.empty());  // neither finished nor reported
    EXPECT_EQ(stopping.doEvents, 1);
    ASSERT_EQ(stopping.runLogWindows.size(), 1u);
    EXPECT_EQ(stopping.runLogWindows[0].first, "Runlog -  Problem solution NOT reached.");
    EXPECT_NE(stopping.runLogWindows[0].second.find("Case 1 Iter = 1, Avg error = "),
              std::string::npos);
    EXPECT_NE(stopping.runLogWindows[0].second.find(
                  "Case 1 Error! Hydraulic Simulation - User Cancelled."),
              std::string::npos);
    EXPECT_EQ(gStop, "");
}

// A run that may make no pass says why before any case: none is finished or reported.
TEST_F(RunTest, NoPassesRefusesTheRun) {
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "noiter"));
    gCaseNo = "1";
    MaxIter = 0;
    RunSummary s = Hydr_Sim(1);
    EXPECT_TRUE(s.cases.empty());
    EXPECT_EQ(host_.runLogWindows.back().first, kNotReached);
    EXPECT_NE(host_.runLogWindows.back().second.find(
                  "Check input.\r\nError! Maximum number of iterations is invalid (0): its "
                  "domain is 1 to 32767."),
              std::string::npos)
        << host_.runLogWindows.back().second;
    EXPECT_EQ(ReadText(ExpandDirVars(gDirData) + "resulth.rtf"), "");
}

// A step only a case's first pass makes that fails (a pump's curve that overflows at its
// speed, 1e160 times the curve's) ends the run naming it: no later pass sets the curve, and the
// passes would converge on the one the project held before.
TEST_F(RunTest, AFirstPassStepThatFailsEndsTheRunNamingIt) {
    const std::string project = e2e::CraftedFixture(
        "parallel_pumps_one",
        {{"\"\\PUMP\",1,\"CURRPM\"", "\"\\PUMP\",1,\"CURRPM\",1,1e160,\"rpm\""}},
        "pump_curve_overflow");
    const auto run = RunTool(project, "", "pump_curve_overflow");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find(kNotReached), std::string::npos) << run.out;
    const std::string log = ReadText(run.dir + "/runlog.txt");
    EXPECT_NE(log.find("Case 1 Error! Steps only the first iteration makes failed: Pump PA "
                       "(curve). No later iteration makes them"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Case 1 Iter = 1,"), std::string::npos) << log;
}

TEST_F(RunTest, BalanceModes) {
    // Declined: no flag, file or log is touched.
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "declined"));
    host_.script = {MsgAnswer::No};
    RunSummary s = Hydr_Sim(3);
    EXPECT_FALSE(s.started);
    EXPECT_EQ(host_.messages.back().text,
              "HMB will overwrite all compositions and properties. Continue ?");
    EXPECT_EQ(host_.messages.back().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(host_.runLogWindows.empty());
    EXPECT_FALSE(e2e::fs::exists(ExpandDirVars(gDirData) + "resulth.rtf"));

    // A build without the balance refuses the balance modes.
    const RunHooks saved = gRunHooks;
    gRunHooks = RunHooks{};
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "mode2"));
    host_.script = {MsgAnswer::Yes};
    s = Hydr_Sim(2);
    gRunHooks = saved;
    EXPECT_TRUE(s.started);
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.verdict, kNotReached);
    ASSERT_FALSE(host_.runLogWindows.empty());
    EXPECT_NE(host_.runLogWindows.back().second.find(kNoBalanceText), std::string::npos);
    // Asked in a box, never in the run log: its first message is the run's own.
    EXPECT_EQ(host_.messages.back().text,
              "HMB will overwrite all compositions and properties. Continue ?");
    EXPECT_TRUE(host_.runLogWindows.back().second.starts_with("RunLog.\r\nCheck input.\r\n"))
        << host_.runLogWindows.back().second;
    EXPECT_EQ(host_.runLogWindows.back().second.find("overwrite"), std::string::npos);
}

// An output folder the user cannot write: a result file there could be written but not
// replaced or removed, and the write rule refuses it as every writer does. The run is refused
// before it touches any result (its lock cannot be made there either), said in a box, and the
// old report stays as it was.
TEST_F(RunTest, ResultFolderThatCannotBeWrittenRefusesTheRun) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "locked"));
    const std::string dir = ExpandDirVars(gDirData);
    { std::ofstream(dir + "resulth.rtf") << "old report\r\n"; }
    ::chmod(dir.c_str(), 0555);
    const RunSummary s = Hydr_Sim(1);
    ::chmod(dir.c_str(), 0755);
    EXPECT_EQ(ReadText(dir + "resulth.rtf"), "old report\r\n");
    EXPECT_TRUE(s.refused);
    const std::string fault = dir + "nolv.lock: in a folder that cannot be written";
    EXPECT_EQ(s.writeFaults, std::vector<std::string>{fault});
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back().text, "Error! The run is refused: " + fault + ".");
}

// A report is whole or absent: while the run writes it, its name holds nothing (a run cut
// short there leaves no partial report), and at the end it stands whole with its closing line;
// a write of it that fails (a full disk) leaves no report at all, the failure said. No
// temporary file stays behind either way.
TEST_F(RunTest, AReportIsWholeOrAbsent) {
    const RunHooks saved = gRunHooks;
    InstallHydrReport();
    for (const int failing : {0, 2}) {
        SCOPED_TRACE(failing == 0 ? "whole" : "disk full at the second write");
        ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "whole_report"));
        const std::string dir = ExpandDirVars(gDirData);
        { std::ofstream(dir + "resulth.rtf") << "last run's report"; }
        int writes = 0;
        bool seenAtItsName = false;
        SetFileFaultHook([&](FileOp op, const std::string& path) {
            if (op != FileOp::Write || path != dir + "resulth.rtf") return 0;
            seenAtItsName = seenAtItsName || fs::exists(path);
            return ++writes == failing ? ENOSPC : 0;
        });
        const RunSummary s = Hydr_Sim(1);
        SetFileFaultHook({});
        EXPECT_GE(writes, 2);
        EXPECT_FALSE(seenAtItsName);
        if (failing == 0) {
            EXPECT_TRUE(s.writeFaults.empty());
            EXPECT_TRUE(ReadText(dir + "resulth.rtf").ends_with("\r\nEnd of file }\r\n"));
        } else {
            EXPECT_EQ(s.writeFaults,
                      std::vector<std::string>{dir + "resulth.rtf: No space left on device"});
            EXPECT_FALSE(fs::exists(dir + "resulth.rtf"));
        }
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(e.path().filename().string().starts_with("resulth.rtf.tmp")) << e.path();
    }
    gRunHooks = saved;
}

// nolv-run saves the solved project while the last case's reports are written, from the
// moment the run says its records are final. They must be: the reports (the pressure profile
// walks the ports of tees and junctions) only read them, so the text made beside them is the
// text after them. The moment comes once, after the last case is solved and counted; a run
// that ends before its last case is solved, the Stop command and the balance alone (mode 2)
// never give it.
TEST_F(RunTest, TheRecordsStayAsTheyAreOnceTheRunSaysTheyAreFinal) {
    const RunHooks saved = gRunHooks;
    InstallHydrReport();
    InstallHmb();
    const std::string refusedLast = e2e::CraftedFixture(
        "feed_line_product",
        {{"\"\\PROD\",1,\"PRES\"", "\"\\PROD\",1,\"PRES\",\"300;300\",0,\"kPag\""}},
        "final_refused_last");
    const struct {
        const char* name;
        std::string project;
        int mode;
        bool stop;
        int32_t finalCase;  // 0: never final
    } runs[] = {
        {"two cases", e2e::Fixture("feed_line_product"), 1, false, 2},
        {"tees and junctions walked", e2e::Fixture("tee_loop"), 1, false, 1},
        {"a choked line coloured", e2e::Fixture("gas_choke"), 1, false, 1},
        {"drums in series, mode 3", e2e::Fixture("drums_c3c4_in_series"), 3, false, 1},
        {"steam users, mode 3", e2e::Fixture("steam_users_two_drums"), 3, false, 1},
        {"last case refused", refusedLast, 1, false, 0},
        {"stopped", e2e::Fixture("feed_line_product"), 1, true, 0},
        {"balance alone", e2e::Fixture("drums_c3c4_in_series"), 2, false, 0},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        SetAppFolder(NOLV_APP_DIR);
        ASSERT_TRUE(LoadProjectWithoutWindow(r.project, ""));
        Komp_Load(gKompNo, gKomp, gKij);
        gDirData = e2e::OutDir("final_records") + "/";
        gResume = r.mode == 1 ? 0 : -1;
        StoppingHost stopping;
        ScopedHost scope(r.stop ? static_cast<ScriptedHost&>(stopping) : host_);
        if (r.stop) gStop = "Stop";
        host_.script = {MsgAnswer::Yes};
        int calls = 0;
        std::string atFinal;
        RunSummary atCall;
        const RunSummary s =
            Hydr_Sim(r.mode, [&](const RunSummary& sofar) -> std::function<void()> {
                ++calls;
                atCall = sofar;
                NoteResultsCase(sofar, r.mode);
                return [&] { atFinal = WriteDataText(); };
            });
        if (r.finalCase == 0) {
            EXPECT_EQ(calls, 0);
            continue;
        }
        ASSERT_EQ(calls, 1) << s.verdict;
        ASSERT_TRUE(s.finished) << s.verdict;
        EXPECT_EQ(atCall.resultsCase, r.finalCase);
        EXPECT_EQ(atCall.cases.size(), s.cases.size());
        EXPECT_TRUE(atCall.solved);
        NoteResultsCase(s, r.mode);
        EXPECT_EQ(WriteDataText(), atFinal);
        EXPECT_NE(atFinal.find("\"RESCASE\"," + std::to_string(r.finalCase)), std::string::npos);
        EXPECT_TRUE(
            ReadText(ExpandDirVars(gDirData) + "resulth.rtf").ends_with("End of file }\r\n"));
    }
    gStop.clear();
    gRunHooks = saved;
}

// The project's text without its colours: what a run that solves no case must leave as it was
// (the colours it gives the items at fault stay).
std::string WithoutColours(const std::string& text) {
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + at, end - at);
        if (line.find(",\"COLOR\",") == std::string_view::npos) kept += line;
        at = end;
    }
    return kept;
}

// A run that solves no case changes nothing in the project: refused at its checks, stopped in
// its first case, failed in its first solve (a new drum's split against the users' fixed
// flows), a balance alone refused at its checks (a line without a composition). Its records,
// inputs and the results they held (an earlier run's, or a file's), are what a save wrote
// before it (the colours aside: the items at fault take the error colour), and the run log
// says so; the case the records hold stays theirs. A caller that drops the records after such
// a run (nolv-run) is told the same, in the same words.
TEST_F(RunTest, ARunThatSolvesNoCaseLeavesTheProjectAsItWas) {
    const RunHooks saved = gRunHooks;
    InstallHydrReport();
    InstallHmb();
    const std::string repro = std::string(NOLV_TEST_DATA) + "/repro/";
    const struct {
        const char* name;
        std::string project;
        int mode;
        bool solveFirst;  // a clean run first: the records hold its results
        void (*breakIt)();
        bool stop;
    } runs[] = {
        {"refused at its checks", e2e::Fixture("feed_line_product"), 1, true,
         [] { gFeed[1].Noz.Line = 0; }, false},
        {"stopped in its first case", e2e::Fixture("feed_line_product"), 1, true, nullptr, true},
        {"specifications not independent", repro + "fuel_gas_new_drum_flows_from_balance.hnx", 1,
         false, nullptr, false},
        {"balance alone refused at its checks", e2e::Fixture("drums_c3c4_in_series"), 2, false,
         [] { gPipe[1].XTot = {}; }, false},
    };
    for (const auto& r : runs)
        for (const RecordsAfterNoCase after :
             {RecordsAfterNoCase::Kept, RecordsAfterNoCase::Dropped}) {
            SCOPED_TRACE(r.name);
            SCOPED_TRACE(after == RecordsAfterNoCase::Kept ? "records kept" : "records dropped");
            SetAppFolder(NOLV_APP_DIR);
            ASSERT_TRUE(LoadProjectWithoutWindow(r.project, ""));
            Komp_Load(gKompNo, gKomp, gKij);
            gDirData = e2e::OutDir("as_before") + "/";
            gResume = -1;
            host_.script = {MsgAnswer::Yes};
            if (r.solveFirst) {
                const RunSummary first = Hydr_Sim(r.mode);
                ASSERT_TRUE(RunClean(first)) << first.verdict;
                NoteResultsCase(first, r.mode);
            }
            if (r.breakIt) r.breakIt();
            const std::string before = WriteDataText();
            const int32_t resultsCase = gResultsCase, flowsCase = gFlowsCase;
            StoppingHost stopping;
            stopping.script = {MsgAnswer::Yes};
            ScopedHost scope(r.stop ? static_cast<ScriptedHost&>(stopping) : host_);
            const RunSummary s = Hydr_Sim(r.mode, {}, after);
            NoteResultsCase(s, r.mode);
            ASSERT_FALSE(s.solved) << s.verdict;
            EXPECT_TRUE(s.asBefore);
            if (after == RecordsAfterNoCase::Kept) {
                EXPECT_EQ(WithoutColours(WriteDataText()), WithoutColours(before));
            }
            EXPECT_EQ(gResultsCase, resultsCase);
            EXPECT_EQ(gFlowsCase, flowsCase);
            const ScriptedHost& shown = r.stop ? stopping : host_;
            ASSERT_FALSE(shown.runLogWindows.empty());
            const std::string said =
                gResultsCase > 0 ? "its inputs and the results of case " +
                                       std::to_string(gResultsCase) + " it held are unchanged."
                                 : "its inputs are unchanged (it holds no results).";
            EXPECT_NE(shown.runLogWindows.back().second.find(
                          std::string(r.mode == 2 ? "The balance was not completed"
                                                  : "The run solved no case") +
                          ": the project is as it was before the run; " + said),
                      std::string::npos)
                << shown.runLogWindows.back().second;
        }
    gStop.clear();
    gRunHooks = saved;
}

// The work done beside the last reports is the run's: it works under the run's context, its
// messages reach the run log after the reports' and before the run's closing words, counted
// among the run's error lines, and an exception it throws, an allocation failure included,
// is a fault of the run's step, said as such, after which the run ends as it would.
TEST_F(RunTest, TheWorkBesideTheReportsIsTheRuns) {
    const RunHooks saved = gRunHooks;
    InstallHydrReport();
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "logs");
        SetAppFolder(NOLV_APP_DIR);
        ASSERT_TRUE(LoadProjectWithoutWindow(e2e::Fixture("feed_line_product"), ""));
        gDirData = e2e::OutDir(throws ? "beside_throws" : "beside_logs") + "/";
        gResume = 0;
        RunContext* atCall = nullptr;
        RunContext* inWork = nullptr;
        const RunSummary s = Hydr_Sim(1, [&](const RunSummary&) -> std::function<void()> {
            atCall = ThisRun();
            return [&] {
                inWork = ThisRun();
                RunLog("Error! Said beside the reports.");
                if (throws) throw std::bad_alloc();
            };
        });
        ASSERT_TRUE(s.finished) << s.verdict;
        EXPECT_NE(atCall, nullptr);
        EXPECT_EQ(inWork, atCall);
        EXPECT_EQ(s.errorLines, throws ? 2 : 1);
        const std::string log = ReadText(ExpandDirVars(gDirData) + "runlog.txt");
        const size_t reported = log.find("Case 2 Hydraulic solution reached");
        const size_t said = log.find("Error! Said beside the reports.");
        ASSERT_NE(reported, std::string::npos) << log;
        EXPECT_LT(reported, said) << log;
        const size_t fault = log.find("Error! In Hydr_Sim = 7 : Out of memory");
        EXPECT_EQ(fault != std::string::npos, throws) << log;
        if (throws) {
            EXPECT_LT(said, fault) << log;
        }
    }
    gRunHooks = saved;
}

// A user who may rename entries of a folder on the way to the output folder swaps the output
// folder, while the run writes, for a link to a private folder (another user's link where root
// can give it away, else the user's own). The run goes on in the folder it opened: its run log,
// its whole report and its lock are there, moved along, and nothing reaches the private folder.
TEST_F(RunTest, AFolderSwappedWhileTheRunWritesChangesNothing) {
    const RunHooks saved = gRunHooks;
    InstallHydrReport();
    ASSERT_TRUE(e2e::LoadForRun("feed_line_product", "swap"));
    const fs::path base = e2e::OutDir("swap_base");
    const fs::path out = base / "out", moved = base / "moved", victim = base / "victim";
    fs::create_directories(out);
    fs::create_directories(victim);
    fs::permissions(victim, fs::perms::owner_all);
    { std::ofstream(victim / "resulth.rtf") << "precious"; }
    gDirData = out.string() + "/";
    bool swapped = false;
    SetFileFaultHook([&](FileOp op, const std::string& path) {
        if (swapped || op != FileOp::Write || path != gDirData + "resulth.rtf") return 0;
        swapped = true;
        fs::rename(out, moved);
        fs::create_symlink(victim, out);
        if (::geteuid() == 0) {
            EXPECT_EQ(::lchown(out.c_str(), 4242, 4242), 0);
        }
        return 0;
    });
    const RunSummary s = Hydr_Sim(1);
    SetFileFaultHook({});
    gRunHooks = saved;
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(RunClean(s)) << s.verdict;
    EXPECT_TRUE(s.writeFaults.empty());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(victim))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"resulth.rtf"});
    EXPECT_EQ(ReadText((victim / "resulth.rtf").string()), "precious");
    EXPECT_EQ(ReadText((moved / "runlog.txt").string()).rfind("RunLog.", 0), 0u);
    EXPECT_TRUE(ReadText((moved / "resulth.rtf").string()).ends_with("\r\nEnd of file }\r\n"));
    EXPECT_TRUE(fs::exists(moved / "nolv.lock"));
}

TEST_F(RunTest, CommandLineErrors) {
    for (const char* args : {"--mode 4", "--bogus", ""}) {
        auto run = RunTool(e2e::Fixture("feed_line_product"), args, "usage");
        EXPECT_EQ(run.exitCode, std::string(args).empty() ? 0 : 2) << args;
    }
    auto none = RunTool("/nonexistent/project.hnx", "", "usage");
    EXPECT_EQ(none.exitCode, 2);
}

}  // namespace
}  // namespace nolv
