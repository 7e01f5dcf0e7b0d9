// The checks of a solved case's results have one home (ResultChecks): a row goes to the
// report, the run log or both by its places alone, in a whole run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/case_findings.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/line_reads.h"
#include "model/pump_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

// A check of a line's erosional velocity, v = C / sqrt(rho) with C = 30 (kg/m3)^0.5 m/s, as a
// user may ask for one: the fixture's 36 t/h of water in its 0.1 m line (1.27 m/s) exceed it.
void ErosionalVelocity(int32_t i, int32_t, Findings& f) {
    const double den = test::LineDensityAvg(i);
    if (den > 0 && std::abs(test::LineVelocityAvg(i)) > 30 / std::sqrt(den))
        f.Warning("Line " + LineNumber(i) + " average velocity exceeds erosional velocity.", true);
}

class CaseFindingsRun : public ::testing::Test {
  protected:
    void SetUp() override { InstallHydrReport(); }
    void TearDown() override {
        gRunHooks = saved_;
        gRunning = 0;
        gRunLog.clear();
    }
    RunHooks saved_ = gRunHooks;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(CaseFindingsRun, ARowReachesTheReportAndTheLogByItsPlaces) {
    const std::string finding = "Warning! Line L1 average velocity exceeds erosional velocity.";
    const struct {
        const char* name;
        uint8_t places;
    } cases[] = {{"both", kToBoth}, {"report", kToReport}, {"log", kToLog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedResultCheck added({Kind::Pipe, c.places, ErosionalVelocity});
        ASSERT_TRUE(e2e::LoadForRun("feed_line_product", std::string("findings_") + c.name));
        gCaseNo = "1";
        const RunSummary s = Hydr_Sim(1);
        ASSERT_EQ(s.cases.size(), 1u);
        ASSERT_TRUE(s.cases[0].converged);
        const std::string log = e2e::ReadText(gDirData + "runlog.txt");
        const std::string report = e2e::ReadText(gDirData + "resulth.rtf");
        // In the log once, with the case's results: after its passes, before its verdict.
        const size_t at = log.find(finding);
        EXPECT_EQ(at != std::string::npos, (c.places & kToLog) != 0) << log;
        if (at != std::string::npos) {
            EXPECT_EQ(log.find(finding, at + 1), std::string::npos);
            EXPECT_LT(log.rfind("Case 1 Iter = ", at), at);
            EXPECT_GT(log.find("Case 1 Hydraulic solution reached after ", at), at);
        }
        // In the report's warnings, among the lines' findings, with the line's error colour.
        const size_t section = report.find("WARNINGS & ERRORS");
        ASSERT_NE(section, std::string::npos);
        const size_t inReport = report.find(" \\par " + finding, section);
        EXPECT_EQ(inReport != std::string::npos, (c.places & kToReport) != 0);
        EXPECT_EQ(LineColor(1) == ColourOnError, (c.places & kToReport) != 0);
    }
}

// A machine with a curve whose rise is left to the network (a flow fixed on its suction line):
// the run log says the curve is not used, and both the log and the report say the head the
// machine works at lies off it. The pump's curve, 0 m3/h at 60 m to 50 m3/h at 55 m, gives
// 56.4 m at its 36 t/h of water (36 m3/h); the compressor's, 3000 m3/h at 9500 m to 4000 m3/h
// at 7500 m, 9500 - 2 (Q - 3000) m at the inlet flow Q its 12 t/h of gas takes, where the
// head between its pressures is some 7 % lower. Taken from the curve ("C"), the rise is on it
// and neither is said.
TEST_F(CaseFindingsRun, AMachineCurveTheCaseDoesNotUseIsSaid) {
    const struct {
        const char* fixture;
        const char* unused;
        const char* off;
        void (*set)(const char* rise);
        double (*curveHead)();  // at the operating flow, by hand
    } machines[] = {
        {"pump_to_vessel",
         "Info ! Pump P-101 curve not used: its dP, efficiency and NPSHR are not C in this case.",
         "Warning! Pump P-101 operating head lies ",
         [](const char* rise) {
             PumpRec& p = gPump[1];
             p.DP.Input = rise;
             if (*rise == 0) test::SetLineFlowInput(1, "36");
             p.CurNP = 3;
             p.CurQ[1].Input = "0", p.CurQ[2].Input = "50", p.CurQ[3].Input = "200";
             p.CurH[1].Input = "60", p.CurH[2].Input = "55", p.CurH[3].Input = "20";
         },
         [] { return 56.4; }},
        {"compressor_curve",
         "Info ! Compressor K1 curve not used: its dP and efficiency are not C in this case.",
         "Warning! Compressor K1 operating head lies ",
         [](const char* rise) {
             gComp[1].DP.Input = rise;
             if (*rise == 0) test::SetLineFlowInput(1, "12");
         },
         [] { return 9500 - 2 * (gComp[1].QAct.Calc - 3000); }},
    };
    for (const auto& m : machines) {
        for (const char* rise : {"", "C"}) {
            SCOPED_TRACE(std::string(m.fixture) + " " + rise);
            ASSERT_TRUE(e2e::LoadForRun(m.fixture, std::string(m.fixture) + "_curve_" + rise));
            gCaseNo = "1";
            m.set(rise);
            const RunSummary s = Hydr_Sim(1);
            ASSERT_EQ(s.cases.size(), 1u);
            ASSERT_TRUE(s.cases[0].converged);
            EXPECT_TRUE(RunClean(s));
            const std::string log = e2e::ReadText(gDirData + "runlog.txt");
            const std::string report = e2e::ReadText(gDirData + "resulth.rtf");
            const bool said = *rise == 0;
            EXPECT_EQ(log.find(m.unused) != std::string::npos, said) << log;
            EXPECT_EQ(report.find("curve not used"), std::string::npos);
            for (const std::string* text : {&log, &report}) {
                const size_t at = text->find(m.off);
                ASSERT_EQ(at != std::string::npos, said) << *text;
                if (!said) continue;
                const std::string line = text->substr(at, text->find_first_of("\r\\", at) - at);
                EXPECT_NE(line.find(" % below its curve at "), std::string::npos) << line;
                const std::string head = "  " + BoxFigure(m.curveHead());
                EXPECT_TRUE(line.ends_with(head)) << line << " against" << head;
            }
        }
    }
}

// A case whose every product is fixed at 0 t/h: feed, pump on its curve (60 m at no flow),
// vessel and product. The figures are right (no line carries flow, the pump at its shut-off
// head) and the case says it carries no flow, in the run log after the passes and in the
// report after the lines' findings; the run is clean. Fixed at 36 t/h it says nothing of it.
TEST_F(CaseFindingsRun, ACaseThatCarriesNoFlowSaysSo) {
    const std::string info = "Info ! No line carries flow in case 1: the network stands still.";
    for (const char* flow : {"0", "36"}) {
        SCOPED_TRACE(flow);
        ASSERT_TRUE(e2e::LoadForRun("pump_to_vessel", std::string("still_") + flow));
        gCaseNo = "1";
        PumpRec& p = gPump[1];
        p.DP.Input = "C";
        p.CurNP = 3;
        p.CurQ[1].Input = "0", p.CurQ[2].Input = "50", p.CurQ[3].Input = "200";
        p.CurH[1].Input = "60", p.CurH[2].Input = "55", p.CurH[3].Input = "20";
        test::SetLineFlowInput(3, flow);
        gProd[1].Pout.Input.clear();
        const RunSummary s = Hydr_Sim(1);
        ASSERT_EQ(s.cases.size(), 1u);
        ASSERT_TRUE(s.cases[0].converged);
        EXPECT_TRUE(RunClean(s));
        const bool still = std::string(flow) == "0";
        for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(LineFlow(j) == 0, still) << j;
        if (still) {
            EXPECT_NEAR(p.HAct, 60, 1e-6) << "shut-off head";
        }
        const std::string log = e2e::ReadText(gDirData + "runlog.txt");
        const std::string report = e2e::ReadText(gDirData + "resulth.rtf");
        const size_t at = log.find(info);
        ASSERT_EQ(at != std::string::npos, still) << log;
        const size_t section = report.find("WARNINGS & ERRORS");
        ASSERT_NE(section, std::string::npos);
        EXPECT_EQ(report.find(" \\par " + info, section) != std::string::npos, still)
            << report.substr(section);
        if (!still) continue;
        EXPECT_EQ(log.find(info, at + 1), std::string::npos);
        EXPECT_LT(log.rfind("Case 1 Iter = ", at), at);
        EXPECT_GT(log.find("Case 1 Hydraulic solution reached after ", at), at);
    }
}

// Its counterpart: a transfer pump on its curve from a sump at 50 kPag, through a level valve
// the run rates (no Cv), to a tank 10 m up at 300 kPag, 60 t/h of water typed. The network asks
// 250 kPa, 98.1 kPa of static head and the friction of 110 m of 0.1 m line (45.8 kPa by
// Colebrook, f 0.0185 at Re 212,000): 393.9 kPa, 40.1 m. Heads typed as ft figures into a box of
// m (60 ft stored as 18.288 m) give 16.3 m at 60 m3/h, and the valve would make the rest: the
// warning names the pump with both figures and the heads as below the network's at any flow, and
// the valve's verdict the pump it makes up for. A curve a little short (35 m at the flow, 45 m
// at none) is named without the hint; the curve in m says nothing, and the case is solved.
TEST(CaseFindingsRunTest, APumpCurveBelowWhatTheNetworkAsksIsSaid) {
    const struct {
        const char* name;
        const char* heads;
        bool said;
        bool hint;  // "check them and their unit"
    } cases[] = {
        {"heads typed as ft figures", R"("18.288","17.374","15.24","12.192")", true, true},
        {"a little short", R"("45","40","30","20")", true, false},
        {"heads in m", R"("60","57","50","40")", false, false},
    };
    const std::string lead =
        "Warning! Pump PA runs on its curve below what the network asks: at "
        "its flow of 60.0 m3/h its curve gives a rise of ";
    const std::string verdict = "Error! Valve LV1 makes energy: ";
    const std::string upFor =
        " It makes up for Pump PA, whose curve gives less than the network "
        "asks at its flow, as its warning says.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        const auto run =
            e2e::RunTool(e2e::CraftedFixture(
                             "pump_to_level_valve",
                             {{R"("\PUMP",1,"CURH")", std::string(R"("\PUMP",1,"CURH",)") +
                                                          c.heads + R"(,"","","","","","","m")"}},
                             name),
                         "", name);
        EXPECT_EQ(run.exitCode, c.said ? 1 : 0) << run.out;
        const std::string log = e2e::ReadText(run.dir + "/runlog.txt");
        const std::string report = e2e::ReadText(run.dir + "/resulth.rtf");
        const size_t at = log.find(lead);
        ASSERT_EQ(at != std::string::npos, c.said) << log;
        EXPECT_EQ(report.find(lead) != std::string::npos, c.said);
        if (!c.said) continue;
        const std::string said = log.substr(at, log.find("\r\n", at) - at);
        const size_t asks = said.find(", and the network asks ");
        ASSERT_NE(asks, std::string::npos) << said;
        EXPECT_NEAR(std::stod(said.substr(asks + 23)), 393.9, 0.5) << said;
        EXPECT_NE(said.find(" kPa (40.1"), std::string::npos) << said;
        EXPECT_NE(said.find(", for which Valve LV1 would have to make "), std::string::npos);
        EXPECT_EQ(said.find("check them and their unit") != std::string::npos, c.hint) << said;
        const size_t v = log.find(verdict, at);
        ASSERT_NE(v, std::string::npos) << log;
        EXPECT_NE(log.find(upFor, v), std::string::npos) << log.substr(v);
    }
}

// A new user's cooling-water system whose pump curves were typed in ft into boxes of m (55 m as
// 180): the duty pump runs far up its curve, and all its flow passes the three temperature
// control valves, which choke. The run ends clean but for warnings; one says the pump runs into
// choked valves, with their drop, its rise and the curve's heads, in the report and the run
// log. Under a liquid choked method that does not limit the flow, the valves' drops reach their
// choked drops all the same. Where one way runs through a valve that does not choke, or the
// heads are in m, nothing is said.
TEST(CaseFindingsRunTest, APumpRunningIntoChokedValvesIsSaid) {
    const std::string intoChoked =
        "Warning! Pump PA runs on its curve into choked valves: all its flow passes TV1, TV2 and "
        "TV3, which choke and drop up to ";
    const std::string heads =
        ". Its curve's heads, 108.0 to 180.0 m, lie far above what the network takes: check them "
        "and their unit.";
    std::vector<std::pair<std::string, std::string>> feet = {
        {R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",100)"}};
    for (const char* pump : {"1", "2"})
        feet.emplace_back(std::string(R"("\PUMP",)") + pump + R"(,"CURH")",
                          std::string(R"("\PUMP",)") + pump +
                              R"(,"CURH","180","171","148","108","","","","","","","m")");
    auto with = [](std::vector<std::pair<std::string, std::string>> lines, const char* start,
                   const char* line) {
        lines.emplace_back(start, line);
        return lines;
    };
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        bool said;
        const char* also = "";  // in the report besides
    } cases[] = {
        {"heads in ft", feet, true},
        {"heads in ft, a method that does not limit the flow",
         with(feet, R"("\GEN",0,"MCVFL")", R"("\GEN",0,"MCVFL","2Phase")"), true},
        // TV1 and TV2 choke, TV3 opened wider does not.
        {"heads in ft, one valve wider",
         with(feet, R"("\VALVE",3,"CV")", R"("\VALVE",3,"CV","400",0)"), false,
         "Warning! Valve TV2 liquid flow is choked"},
        {"heads in m", {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",100)"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ' || ch == ',') ch = '_';
        const auto run =
            e2e::RunTool(e2e::CraftedFixture("cooling_water", c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(e2e::ReadText(run.dir + "/resulth.rtf").find(c.also), std::string::npos);
        for (const char* file : {"/resulth.rtf", "/runlog.txt"}) {
            const std::string text = e2e::ReadText(run.dir + file);
            const size_t at = text.find(intoChoked);
            ASSERT_EQ(at != std::string::npos, c.said) << file << "\n" << text;
            if (!c.said) continue;
            const std::string line = text.substr(at, text.find_first_of("\r\\", at) - at);
            EXPECT_TRUE(line.ends_with(heads)) << line;
            EXPECT_NE(line.find(" kPa of its rise of "), std::string::npos) << line;
        }
    }
}

// A test's rows stand only while their guards live: each guard takes out its own row, whichever
// goes first, and leaves the table as it found it.
TEST(ScopedResultCheckTest, EachGuardTakesOutItsOwnRow) {
    const auto rows = [] {
        std::vector<std::tuple<Kind, uint8_t, void (*)(int32_t, int32_t, Findings&)>> r;
        for (const ResultCheck& c : ResultChecks()) r.emplace_back(c.kind, c.places, c.check);
        return r;
    };
    const auto table = rows();
    auto first =
        std::make_unique<ScopedResultCheck>(ResultCheck{Kind::Pipe, kToLog, ErosionalVelocity});
    {
        const ScopedResultCheck second({Kind::Valve, kToReport, ErosionalVelocity});
        ASSERT_EQ(ResultChecks().size(), table.size() + 2);
        first.reset();
        ASSERT_EQ(ResultChecks().size(), table.size() + 1);
        EXPECT_EQ(ResultChecks().back().kind, Kind::Valve) << "the later row stays";
    }
    EXPECT_EQ(rows(), table);
}

}  // namespace
}  // namespace nolv
