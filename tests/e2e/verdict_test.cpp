// What nolv-run says about a run, and its exit status: 0 only for a clean converged run.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/network_invariants.h"
#include "hydraulics/solver/run_driver.h"
#include "model/line_reads.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

using e2e::ReadText;
using e2e::RunTool;

// The fixture with one line replaced (the first line that starts with `from`), written to a
// project of the same name in a fresh folder of the test's outputs.
std::string Edited(const std::string& fixture, const std::string& from, const std::string& to) {
    std::string text = ReadText(e2e::Fixture(fixture));
    if (!from.empty()) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, text.find("\r\n", at) - at, to);
    }
    const std::string path = e2e::OutDir("edited_" + fixture) + "/" + fixture + ".hnx";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(VerdictTest, ExitStatusAndErrorCount) {
    const struct {
        const char* name;
        const char* fixture;
        const char* from;
        const char* to;
        int exitCode;
        const char* out;  // regex searched in stdout
        const char* log;  // text the run log must hold ("" none)
    } cases[] = {
        {"clean", "feed_line_product", "", "", 0,
         "converged\nCase 2: .*converged\n.*\nRun log: 0 error lines\nReports: 0 error lines\n",
         ""},
        // The tee's run narrows from 0.15 to 0.08 m: the report's finding of an error fails a
        // run that converged with a clean run log.
        {"error line in the report", "tee_loop", "", "", 1,
         "converged\nRunlog - Case 1 solution reached after [0-9]+ iterations. Reports: 1 error "
         "lines.\nRun log: 0 error lines\nReports: 1 error lines\n",
         "Case 1: 1 error lines in the hydraulics report.\r\n"},
        {"not converged", "feed_line_product", "\"\\GEN\",0,\"MITER\"", "\"\\GEN\",0,\"MITER\",2",
         1, "not converged\n", ""},
        {"converged with error lines", "feed_line_product", "\"\\PIPE\",1,\"LEN\"",
         "\"\\PIPE\",1,\"MAT\",\"Unobtainium\"\r\n\"\\PIPE\",1,\"LEN\",100,\"m\"", 1,
         "Case 2: .*, converged\n.*\nRun log: [1-9][0-9]* error lines\n",
         "Error! Pipe database missing for line 1"},
        {"meaningless value", "feed_line_product", "\"\\PIPE\",1,\"LF\"",
         "\"\\PIPE\",1,\"LF\",1.5,1,1", 1,
         "Runlog - Problem solution NOT reached.\nRun log: 1 error lines\n",
         "Error! Line L1 inlet liquid fraction is invalid (1.5): its domain is 0 to 1."},
        {"negative length", "feed_line_product", "\"\\PIPE\",1,\"LEN\"",
         "\"\\PIPE\",1,\"LEN\",-100,\"m\"", 1, "NOT reached",
         "Error! Line L1 length is invalid (-100.0): its domain is 0.0 to below 1,000,000,000.0 "
         "m."},
        {"zero atmospheric pressure", "feed_line_product", "\"\\GEN\",0,\"MITER\"",
         "\"\\GEN\",0,\"MITER\",50\r\n\"\\GEN\",0,\"PATM\",0,\"kPag\"", 1, "NOT reached",
         "Error! Atmospheric pressure is invalid (0): its domain is 30 to 110 kPa."},
        {"feed pressure beyond the plausible", "feed_line_product", "\"\\FEED\",1,\"PRES\"",
         "\"\\FEED\",1,\"PRES\",\"1e30\",0,\"kPag\"", 1, "NOT reached",
         "Error! Feed F1 pressure of case 1 is invalid (1E+30): its domain is up to 1,000,000.0 "
         "kPag."},
        {"size not in the pipe database", "feed_line_product", "\"\\PIPE\",1,\"SCH\"",
         "\"\\PIPE\",1,\"SCH\",\"40\"\r\n\"\\PIPE\",1,\"DIA\",\"13\",\"\",\"inch\"", 1,
         "NOT reached", "Error! Line L1 size 13 schedule 40 is not in the pipe database."},
    };
    for (const auto& c : cases) {
        auto run = RunTool(Edited(c.fixture, c.from, c.to), "", "verdict");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.out;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << c.name << "\n" << run.out;
        if (*c.log) {
            EXPECT_NE(ReadText(run.dir + "/runlog.txt").find(c.log), std::string::npos) << c.name;
        }
    }
}

// Case 1 (the product's pressure given) takes more passes from the fresh estimates than the
// run allows; case 2 (the flow given) starts from case 1's state and converges, or is refused
// for too many specifications. The verdict keeps the words of the last case, or of what ended
// the run, and names case 1 too: on stdout, as the last line of the run log and, through the
// same summary, as the window's caption.
TEST(VerdictTest, AnEarlierCaseThatFailedIsNamedInTheVerdict) {
    const struct {
        const char* name;
        const char* productPressure;
        const char* verdict;
    } cases[] = {
        {"case 2 converges", "\"300;\"",
         "Runlog - Case 2 solution reached after [0-9]+ iterations; case 1 NOT converged\\."},
        {"case 2 refused", "\"300;300\"",
         "Runlog - Problem solution NOT reached; case 1 NOT converged\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = e2e::CraftedFixture(
            "feed_line_product",
            {{"\"\\GEN\",0,\"MITER\"", "\"\\GEN\",0,\"MITER\",4"},
             {"\"\\PIPE\",1,\"TFLOW\"", "\"\\PIPE\",1,\"TFLOW\",\";36\",0,\"t/h\""},
             {"\"\\PROD\",1,\"PRES\"",
              std::string("\"\\PROD\",1,\"PRES\",") + c.productPressure + ",0,\"kPag\""}},
            "earlier_case_failed");
        const auto run = RunTool(project, "", "earlier_case_failed");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_TRUE(
            std::regex_search(run.out, std::regex("Case 1: 4 passes, .*, not converged\n(.*\n)?" +
                                                  std::string(c.verdict) + "\nRun log: ")))
            << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        EXPECT_TRUE(std::regex_search(log, std::regex("\r\n" + std::string(c.verdict) + "\r\n$")))
            << log;
    }
    // A run whose earlier cases all converged keeps its verdict and its log as they were.
    const auto clean = RunTool(e2e::Fixture("feed_line_product"), "", "earlier_cases_converged");
    EXPECT_NE(clean.out.find("\nRunlog - Case 2 solution reached after "), std::string::npos);
    EXPECT_EQ(clean.out.find("NOT"), std::string::npos) << clean.out;
    EXPECT_EQ(ReadText(clean.dir + "/runlog.txt").find("Runlog - "), std::string::npos);
}

// The cooling-water system a new user draws (a duty pump and a standby on curves, three
// coolers behind temperature control valves), run at a new project's 20 passes: its average
// error halves each pass and the case stops just short of the tolerance. The case's message
// says so and what to raise, in mode 1 and in mode 3; raised to that figure, the case
// converges. A case stopped after too few passes to judge says nothing of the kind.
TEST(VerdictTest, ACaseStoppedWhileItsErrorStillFellSaysWhatToRaise) {
    const std::regex advice(
        R"(Case 1 Error! Hydraulic solution NOT reached after 20 iterations\. Its average )"
        R"(error still fell steadily: [0-9.]+E-[0-9]+ after the last pass, each of the last 3 )"
        R"(passes at most 0\.5[0-9] of the one before; at that rate [0-9]+ more passe?s? )"
        R"(reache?s? the tolerance, 1\.00E-3: raise "Maximum number of iterations" \(Tools > )"
        R"(Options > General; now 20\) to ([0-9]+) or more\. Its last 10 passes: )");
    for (const char* mode : {"", "--mode 3"}) {
        SCOPED_TRACE(mode);
        const auto stopped = RunTool(e2e::Fixture("cooling_water"), mode, "still_falling");
        EXPECT_EQ(stopped.exitCode, 1) << stopped.out;
        const std::string log = ReadText(stopped.dir + "/runlog.txt");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, advice)) << log;
        const std::string raised = m[1];
        EXPECT_LE(std::stoi(raised), 24);
        const auto run = RunTool(
            e2e::CraftedFixture("cooling_water",
                                {{"\"\\GEN\",0,\"MITER\"", "\"\\GEN\",0,\"MITER\"," + raised}},
                                "raised_limit"),
            mode, "raised_limit");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(", converged\n"), std::string::npos) << run.out;
    }
    const auto few =
        RunTool(Edited("feed_line_product", "\"\\GEN\",0,\"MITER\"", "\"\\GEN\",0,\"MITER\",3"), "",
                "too_few_to_judge");
    EXPECT_EQ(few.exitCode, 1) << few.out;
    const std::string log = ReadText(few.dir + "/runlog.txt");
    EXPECT_NE(log.find("NOT reached after 3 iterations."), std::string::npos) << log;
    EXPECT_EQ(log.find("still fell"), std::string::npos) << log;
}

// What the case's message says of an error that still fell: the slowest fall of the last
// passes sets how many more it takes; a pass that did not fall, too few passes or a figure
// beyond the most the setting holds (32767) give nothing.
TEST(VerdictTest, StillFallingTextJudgesTheLastPasses) {
    const struct {
        const char* name;
        std::vector<double> errors;
        int32_t maxIter;
        const char* raiseTo;  // nullptr: nothing said
    } cases[] = {
        // 0.0125 x 0.5^4 = 7.8E-4 below 1E-3, x 0.5^3 = 1.6E-3 not.
        {"halving", {0.1, 0.05, 0.025, 0.0125}, 4, "8"},
        {"halving after a rise", {0.01, 0.1, 0.05, 0.025, 0.0125}, 20, "24"},
        // The slowest of the last falls, 0.8: 0.04 x 0.8^16 = 1.1E-3, x 0.8^17 = 9.0E-4.
        {"slowest fall governs", {1, 0.1, 0.05, 0.04}, 20, "37"},
        {"a rise among the last", {0.1, 0.05, 0.06, 0.03}, 20, nullptr},
        {"a pass that stood", {0.01, 0.01, 0.005, 0.0025}, 20, nullptr},
        {"three passes", {0.1, 0.05, 0.025}, 3, nullptr},
        {"at the most the setting holds", {0.1, 0.05, 0.025, 0.0125}, 32763, "32767"},
        {"beyond the most the setting holds", {0.1, 0.05, 0.025, 0.0125}, 32764, nullptr},
        {"not a number", {0.1, std::nan(""), 0.025, 0.0125}, 20, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = StillFallingText(c.errors, 1e-3, c.maxIter);
        if (!c.raiseTo) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_TRUE(text.starts_with("Its average error still fell steadily: ")) << text;
        EXPECT_TRUE(
            text.ends_with("now " + std::to_string(c.maxIter) + ") to " + c.raiseTo + " or more."))
            << text;
    }
}

// A message that every pass of a case logs again (a product's pressure reset while the run
// looks for a flow no pipe can carry) is logged once for the case with the count of its
// passes; each still counts as an error line, and the run fails as before.
TEST(VerdictTest, AMessageOfEveryPassIsLoggedOnceForTheCase) {
    const std::string project = e2e::CraftedFixture(
        "feed_line_product",
        {{"\"\\PIPE\",1,\"SCH\"", "\"\\PIPE\",1,\"SCH\",\"40\""},
         {"\"\\PIPE\",1,\"TFLOW\"", "\"\\PIPE\",1,\"TFLOW\",\"360000;\",0,\"t/h\""}},
        "repeated_message");
    const auto run = RunTool(project, "", "repeated_message");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        run.out, m,
        std::regex("Case 1: ([0-9]+) passes, .*, not converged\n(.*\n)*Run log: ([0-9]+) "
                   "error lines\n")))
        << run.out;
    const std::string passes = m[1];
    const std::string log = ReadText(run.dir + "/runlog.txt");
    for (const char* text :
         {"Error! Pressure for Product 1 below zero abs. Reset. (Product P1)",
          "Error! Inlet pressure for Product 1 below zero abs. Reset. (Product P1)"}) {
        const std::string line =
            std::string(text) + " (in " + passes + " passes, 1 to " + passes + ")\r\n";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(text, at + 1), std::string::npos) << "logged once: " << text;
        // After the case's last pass, before its case message.
        EXPECT_LT(log.find("Case 1 Iter = " + passes + ","), at);
        EXPECT_GT(log.find("Case 1 Error! Hydraulic solution NOT reached"), at);
    }
    // The two messages of every pass and the case message.
    EXPECT_EQ(std::stoi(m[3]), 2 * std::stoi(passes) + 1);
}

// A compressor whose curve the first passes leave (the flows find their way from the fresh
// estimates) converges well inside it: the error lines of those passes name the compressor,
// are counted and said, and the run is a clean one. Held at a flow beyond the curve, the last
// pass logs the same error, and the run is not clean although the case converged.
TEST(VerdictTest, ErrorLinesOfPassesLeftBehindDoNotFailTheRun) {
    auto run = RunTool(e2e::Fixture("compressor_curve"), "", "left_behind");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        run.out, m,
        std::regex("Case 1: ([0-9]+) passes, .*, converged\n.*\nRun log: ([1-9][0-9]*) "
                   "error lines \\(([0-9]+) in passes before convergence\\)\n")))
        << run.out;
    EXPECT_EQ(m[2], m[3]);
    const std::string log = ReadText(run.dir + "/runlog.txt");
    EXPECT_TRUE(std::regex_search(
        log, std::regex("Error! Curve interpolation above maximum: the flow lies at or beyond the "
                        "curve's last, [0-9.,]+ m3/h\\. Use maximum\\. \\(Compressor K1\\) "
                        "\\(in ")))
        << log;
    // Each error line says the passes that logged it: none is the last, and together they
    // are the lines counted.
    const std::regex gathered(
        "Error! .* \\(in (pass ([0-9]+)|([0-9]+) passes, [0-9]+ to ([0-9]+))\\)\r\n");
    int lines = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), gathered);
         it != std::sregex_iterator(); ++it) {
        const auto& g = *it;
        lines += g[3].matched ? std::stoi(g[3]) : 1;
        EXPECT_LT(std::stoi(g[2].matched ? g[2] : g[4]), std::stoi(m[1])) << g[0];
    }
    EXPECT_EQ(std::to_string(lines), m[3].str()) << log;
    EXPECT_NE(log.find("Case 1: " + m[3].str() + " error lines in passes before convergence.\r\n"),
              std::string::npos)
        << log;

    const std::string held =
        e2e::CraftedFixture("compressor_curve",
                            {{"\"\\PROD\",1,\"PRES\"", "\"\\PROD\",1,\"PRES\",\"\",0,\"kPag\""},
                             {"\"\\PIPE\",2,\"TFLOW\"", "\"\\PIPE\",2,\"TFLOW\",\"30\",0,\"t/h\""}},
                            "held_beyond_curve");
    run = RunTool(held, "", "held_beyond_curve");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find(", converged\n"), std::string::npos) << run.out;
    ASSERT_TRUE(
        std::regex_search(run.out, m, std::regex("Run log: ([0-9]+) error lines \\(([0-9]+) in")))
        << run.out;
    EXPECT_GT(std::stoi(m[1]), std::stoi(m[2])) << run.out;
}

// A finite but huge value that passes the input check overflows inside the run: the steps that
// overflow keep their old values, so the records hold finite numbers only, and the run is not
// called a solution. It solved no case, so the tool writes no solved project.
TEST(VerdictTest, OverflowFailsTheRunAndKeepsTheRecordsFinite) {
    // A flow of 1e300 t/h held on the suction line, the product's pressure left free.
    const std::string project = Edited(
        "pump_to_vessel", "\"\\PROD\",1,\"PRES\"",
        "\"\\PROD\",1,\"PRES\",\"\",0,\"kPag\"\r\n\"\\PIPE\",1,\"TFLOW\",\"1e300\",0,\"t/h\"");
    auto run = RunTool(project, "", "overflow");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_EQ(run.out.find(", converged"), std::string::npos) << run.out;
    EXPECT_NE(ReadText(run.dir + "/runlog.txt").find("= 6 : Overflow"), std::string::npos);
    EXPECT_FALSE(e2e::fs::exists(run.dir + "/pump_to_vessel.solved.hnx"));

    // The same run in this process, for its records.
    ScriptedHost host;
    ScopedHost scope(host);
    SetAppFolder(NOLV_APP_DIR);
    ASSERT_TRUE(LoadProjectWithoutWindow(project, ""));
    gDirData = e2e::OutDir("overflow_here") + "/";
    gResume = 0;
    const RunSummary here = Hydr_Sim(1);
    SetAppFolder("");
    EXPECT_FALSE(here.solved);
    for (int32_t i = 1; i <= nPipe; ++i) {
        EXPECT_TRUE(std::isfinite(test::LineElevationDrop(i))) << i;
        EXPECT_TRUE(std::isfinite(LineFlow(i))) << i;
    }
}

// A heat and mole balance alone (mode 2) over drum D1 whose lines carry flows that do not
// balance (3 t/h in, 10 t/h out): the HMB report's closures are errors, and the run fails
// though its run log holds none.
TEST(VerdictTest, BalanceReportErrorsFailTheBalanceRun) {
    ScriptedHost host;
    ScopedHost scope(host);
    netinv::FreshProject("verdict_drum_build");
    gKompNo.fill(0);
    gKompNo[1] = 17;  // propane
    gKompNo[2] = 23;  // n-hexane
    MethodFlash = "Nolv";
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    auto line = [](double w, double lf) {
        const int32_t l = netinv::TwoPhaseLine(0.1, 30, 0);
        test::SetLineFlow(l, w);
        test::SetLinePres(l, 500, 500);
        test::SetLineTemps(l, 60, 60);
        test::SetLineLiquid(l, lf, lf);
        test::SetLineHeatLossInput(l, "0");
        test::SetLineComposition(l, {0.5, 0.5});
        return l;
    };
    const int32_t feed = line(3, 0.7), vap = line(2.5, 0), liq = line(7.5, 1);
    test::SetLineFlashIn(feed, 1);
    netinv::Feed(feed, "500");
    netinv::Product(vap, "450");
    netinv::Product(liq, "450");
    VesselRec& v = gVessel[AddItem(Kind::Vessel)];
    v.Number = "D1";
    v.Pres.Calc = 500;
    v.LevH.Level.Input = v.LevM.Level.Input = v.LevL.Level.Input = "0";
    v.WSpec = -1;  // outlet flows from the balance
    v.VF.Calc = 0.25;
    v.LLF.Calc = 0.75;
    v.HLF.Calc = 0;
    v.NozIn[1].Line = feed;
    v.NozOut[1].Line = vap;
    v.NozOut[2].Line = liq;
    const std::string project = e2e::OutDir("verdict_drum_project") + "/drum.hnx";
    ASSERT_TRUE(WriteDataFile(project));

    const auto run = RunTool(project, "--mode 2", "verdict_drum");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("Runlog - Flash Results; Reports: 2 error lines.\nRun log: 0 error "
                           "lines\nReports: 2 error lines\n"),
              std::string::npos)
        << run.out;
    const std::string report = ReadText(run.dir + "/resultm.rtf");
    EXPECT_NE(report.find("Error! Vessel D1 mole balance differ by (%) = "), std::string::npos);
    EXPECT_NE(report.find("Error! Vessel D1 heat balance differ by (GJ/h) = "), std::string::npos);
    EXPECT_NE(ReadText(run.dir + "/runlog.txt").find("2 error lines in the HMB report.\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace nolv
