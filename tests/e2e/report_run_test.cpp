// The hydraulics report of real runs: nolv-run on every fixture that solves writes one whole
// RTF document: the prologue once, every case from its GENERAL section to its warnings, the
// groups balanced, and the driver's closing line last.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/line_reads.h"
#include "model/valve_rec.h"
#include "platform/host.h"

namespace nolv {
namespace {

// True when every RTF group opened is closed, never below the outermost, and only once at the
// very end (escaped braces and backslashes are text).
bool OneBalancedDocument(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i;  // an escaped character or the first letter of a control word
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0) return false;
            if (depth == 0 && rtf.find_first_not_of("\r\n", i + 1) != std::string::npos)
                return false;
        }
    }
    return depth == 0;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ReportRun, EveryFixtureRunWritesOneWholeDocument) {
    for (const char* fixture : {"feed_line_product", "check_valve_reverse", "gas_choke",
                                "parallel_lines", "pump_to_vessel", "tee_loop", "valve_rating"}) {
        SCOPED_TRACE(fixture);
        auto run = e2e::RunTool(e2e::Fixture(fixture), "", std::string("report_") + fixture);
        // The tee's run narrows from 0.15 to 0.08 m: its report's error fails the run.
        ASSERT_EQ(run.exitCode, std::string(fixture) == "tee_loop" ? 1 : 0) << run.out;
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        EXPECT_EQ(log.find("Error! Writing hydraulics report."), std::string::npos) << log;
        EXPECT_EQ(log.find("Unknown units"), std::string::npos) << log;
        const std::string rtf = e2e::ReadText(run.dir + "/resulth.rtf");
        EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
        EXPECT_EQ(Count(rtf, "{\\rtf1"), 1u);
        EXPECT_TRUE(rtf.ends_with("\r\nEnd of file }\r\n"));
        EXPECT_TRUE(OneBalancedDocument(rtf));
        // Every finished case has its GENERAL page and ends with its warnings.
        const size_t cases = Count(run.out, " passes, avg error ");
        EXPECT_GE(cases, 1u);
        EXPECT_EQ(Count(rtf, "GENERAL    "), cases);
        EXPECT_EQ(Count(rtf, "WARNINGS & ERRORS    "), cases);
        // Only 7-bit text: the document does not depend on a code page.
        for (unsigned char c : rtf) ASSERT_LT(c, 0x80);
    }
}

// A 1-inch valve between 0.1 m lines that must pass 60 t/h of water: the reducers around it
// take more than its whole pressure drop, so no Cv passes the flow. Whether its Cv is sized,
// given, or its opening given, the report shows a valve that would have to open beyond its
// stroke: the warning, opening columns that agree with it, and neither in the report nor in
// the solved project a negative Fp^2. Where the drop runs against the flow the valve is not
// rated at all (the case fails naming it): no Cv or opening, and Fp^2 1.
TEST(ReportRun, ValveThatNoOpeningLetsPassIsMoreThanFullyOpen) {
    const struct {
        const char* name;
        std::string cv, open, product;
        const char* cells;   // Cv full, %, lift, size and Fp^2 of the valve summary
        bool beyond = true;  // the valve would have to open beyond its stroke
    } cases[] = {
        {"sized", "\"CV\",\"\",0", "\"OPEN\",\"\",0", "100",
         "-         >100.0  >100.0  1       0.0 "},
        {"given Cv", "\"CV\",\"20\",0", "\"OPEN\",\"\",0", "100",
         "20.0      >100.0  >100.0  1       0.0 "},
        {"given opening", "\"CV\",\"\",0", "\"OPEN\",\"70\",0", "100",
         "-         >100.0  >100.0  1       0.0 "},
        {"drop against the flow", "\"CV\",\"\",0", "\"OPEN\",\"\",0", "600",
         "-         -       -       1       1.0 ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string valve = "\"\\VALVE\",1,";
        const std::string project = e2e::CraftedFixture(
            "valve_rating",
            {{valve + "\"DIA\"", valve + "\"DIA\",\"1\""},
             {valve + "\"CV\"", valve + c.cv},
             {valve + "\"OPEN\"", valve + c.open},
             {"\"\\PROD\",1,\"PRES\"", "\"\\PROD\",1,\"PRES\",\"" + c.product + "\",0,\"kPag\""}},
            "valve_too_small");
        auto run = e2e::RunTool(project, "", "valve_too_small");
        ASSERT_TRUE(run.out.find("converged") != std::string::npos) << run.out;
        const std::string rtf = e2e::ReadText(run.dir + "/resulth.rtf");
        EXPECT_EQ(rtf.find("Warning! Valve FV-1 more than 100 % open.") != std::string::npos,
                  c.beyond);
        const size_t row =
            rtf.find("\r\nFV-1       Valve                       Control   Linear    ");
        ASSERT_NE(row, std::string::npos) << rtf;
        EXPECT_EQ(rtf.substr(row + 2 + 59, std::string(c.cells).size()), c.cells);  // column 60 on
        ScriptedHost host;
        ScopedHost scope(host);
        ASSERT_TRUE(e2e::LoadSolved(run, "valve_too_small"));
        EXPECT_EQ(gValve[1].Fp2, c.beyond ? 0 : 1);
    }
}

// Two branches between junctions, one of them 1e8 m long, at the usual tolerance 0.001 on
// the average change per unknown: the case converges while the long branch's few kg/h still
// move by some per cent a pass. The report names that line, and only that one, with the size
// of its last step, which bounds how far it is from the flow a tight tolerance finds; at that
// tolerance the warning is gone.
TEST(ReportRun, LineWhoseSmallFlowHasNotSettledIsNamed) {
    const std::string loose =
        e2e::CraftedFixture("parallel_lines",
                            {{"\"\\GEN\",0,\"MSOS\"", "\"\\GEN\",0,\"MSOS\",0.001"},
                             {"\"\\PIPE\",3,\"LEN\"", "\"\\PIPE\",3,\"LEN\",1e8,\"m\""}},
                            "long_branch");
    auto run = e2e::RunTool(loose, "", "long_branch");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string rtf = e2e::ReadText(run.dir + "/resulth.rtf");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        rtf, m,
        std::regex("Warning! Line L3 flow not settled, last iteration changed it by "
                   "\\(%\\) = ([0-9.]+)\r\n")))
        << rtf;
    const double said = std::stod(m[1]);
    EXPECT_EQ(Count(rtf, "not settled"), 1u);
    ScriptedHost host;
    ScopedHost scope(host);
    ASSERT_TRUE(e2e::LoadSolved(run, "long_branch"));
    const double w = LineFlow(3);

    const std::string tight =
        e2e::CraftedFixture("parallel_lines",
                            {{"\"\\GEN\",0,\"MSOS\"", "\"\\GEN\",0,\"MSOS\",1e-13"},
                             {"\"\\GEN\",0,\"MITER\"", "\"\\GEN\",0,\"MITER\",500"},
                             {"\"\\PIPE\",3,\"LEN\"", "\"\\PIPE\",3,\"LEN\",1e8,\"m\""}},
                            "long_branch");
    run = e2e::RunTool(tight, "", "long_branch_tight");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(e2e::ReadText(run.dir + "/resulth.rtf").find("not settled"), std::string::npos);
    ASSERT_TRUE(e2e::LoadSolved(run, "long_branch"));
    const double off = 100 * std::fabs(w - LineFlow(3)) / LineFlow(3);
    EXPECT_GT(off, 1);  // the loose case was indeed off by per cents
    EXPECT_LT(off, 1.5 * said);
}

// Studies the run takes as they stand, with a word in the report's warnings on what it took
// and why: an entry for a later case of a field read once for every case, a liquid valve past
// its choked drop under a method that does not choke it, a gas orifice below the pressure ratio its
// expansion factor holds to, a line near absolute zero, a compressibility no gas has.
TEST(ReportRun, WarningsSayWhatTheRunTookAndWhy) {
    const std::string gas =
        "\"\\PIPE\",0,\"LF\",0,0,0\r\n\"\\PIPE\",0,\"VAPVISC\",0.011,0.011,0.011,\"cP\"\r\n"
        "\"\\PIPE\",0,\"VAPMW\",16,16,16\r\n\"\\PIPE\",0,\"VAPZ\",1,1,1\r\n"
        "\"\\PIPE\",0,\"VAPK\",1.3,1.3,1.3";
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* warning;
    } cases[] = {
        {"inside diameter per case",
         "feed_line_product",
         {{R"("\PIPE",1,"ID")", R"("\PIPE",1,"ID","0.1;0.05",0.1,"m")"}},
         "Warning! Line L1 inside diameter has one entry per case (100.0;50.0 mm): the first, "
         "100.0, is used in every case."},
        {"roughness per case",
         "feed_line_product",
         {{R"("\PIPE",1,"EPS")", R"("\PIPE",1,"EPS","4.57E-05;0.03",0,"m")"}},
         "Warning! Line L1 roughness has one entry per case (0.0457;30.0 mm): the first, 0.0457, "
         "is used in every case."},
        {"liquid valve past its choked drop",
         "valve_rating",
         {{R"("\VALVE",1,"PSAT")", R"("\VALVE",1,"PSAT","374.8",0,"kPag")"}},
         " at the vapour pressure 374.8 kPag, and the control valve liquid choked method, 2Phase, "
         "does not limit its flow (FL does)."},
        {"gas orifice far below its ratio",
         "orifice_rating",
         {{R"("\PIPE",0,"LF")", gas}},
         "Warning! Flow orifice FE-1 pressure ratio p2/p1 0."},
        {"line near absolute zero",
         "feed_line_product",
         {{R"("\PIPE",1,"TEMP")", R"("\PIPE",1,"TEMP",-272,-272,-272,"C")"}},
         "Warning! Line L1 inlet temperature is outside its domain, -268.93 C or above (-272.0)."},
        {"compressibility no gas has",
         "feed_line_product",
         {{R"("\PIPE",1,"LF")", R"("\PIPE",1,"LF",0,0,0)"},
          {R"("\PIPE",1,"VAPZ")", R"("\PIPE",1,"VAPZ",0.01,0.01,0.01)"},
          {R"("\PIPE",1,"VAPMW")", R"("\PIPE",1,"VAPMW",16,16,16)"},
          {R"("\PIPE",1,"VAPK")", R"("\PIPE",1,"VAPK",1.3,1.3,1.3)"},
          {R"("\PIPE",1,"VAPVISC")", R"("\PIPE",1,"VAPVISC",0.011,0.011,0.011,"cP")"},
          {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","1;",0,"t/h")"}},
         "Warning! Line L1 inlet vapour compressibility is outside its domain, 0.1 to 5 (0.01)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        // The fixture as it stands says none of it.
        const auto plain = e2e::RunTool(e2e::Fixture(c.fixture), "", name + "_plain");
        EXPECT_EQ(e2e::ReadText(plain.dir + "/resulth.rtf").find(c.warning), std::string::npos);
        const auto run = e2e::RunTool(e2e::CraftedFixture(c.fixture, c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        const std::string rtf = e2e::ReadText(run.dir + "/resulth.rtf");
        const size_t warnings = rtf.find("WARNINGS & ERRORS");
        ASSERT_NE(warnings, std::string::npos);
        EXPECT_NE(rtf.find(c.warning, warnings), std::string::npos) << rtf.substr(warnings);
    }
}

// The balance check itself catches a document left open or closed twice.
TEST(ReportRun, BalanceCheckCatchesBrokenDocuments) {
    EXPECT_TRUE(OneBalancedDocument("{\\rtf1 a \\{ b \\} \\\\ {\\b c}\r\nEnd of file }\r\n"));
    EXPECT_FALSE(OneBalancedDocument("{\\rtf1 a {\\b c}\r\n"));
    EXPECT_FALSE(OneBalancedDocument("End of file }\r\n"));
    EXPECT_FALSE(OneBalancedDocument("{\\rtf1 a}\r\n{b}\r\n"));
}

}  // namespace
}  // namespace nolv
