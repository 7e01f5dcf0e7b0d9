// Converged cases that no plant could give are failed naming the item, and sound networks that
// used to be refused solve: run by nolv-run on small fixtures.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/line_reads.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"

namespace nolv {
namespace {

using e2e::CraftedFixture;
using e2e::ReadText;
using e2e::RunTool;

std::string Named(std::string name) {
    for (char& ch : name)
        if (ch == ' ' || ch == '\'') ch = '_';
    return name;
}

TEST(SolvedInvariantsRunTest, BreachFailsTheCaseNamingTheItem) {
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* error;             // the start of the case's message
        const char* report = nullptr;  // a line of the report's warnings, when it has one
        const char* row = nullptr;     // a row of the report's summaries, when it has one
    } cases[] = {
        // The run sizes the inlet line below the typed bore: the orifice restricts nothing.
        {"orifice bore wider than its sized line",
         "orifice_rating",
         {{R"("\PIPE",1,"ID")", R"("\PIPE",1,"ID","",0,"m")"},
          {R"("\FO",1,"BORE")", R"("\FO",1,"BORE","0.2",0)"}},
         "Case 1 Error! Orifice FE-1 bore is invalid (200.0 mm): beta ",
         "Error! Flow orifice FE-1 bore fills its inlet line (beta "},
        // A drop typed against the flow the network drives: a valve the run sizes would raise
        // the pressure along its flow, and its summary row gives it no Cv or opening.
        {"sized valve with a pressure rise along its flow",
         "valve_rating",
         {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","",0,"t/h")"},
          {R"("\VALVE",1,"DP")", R"("\VALVE",1,"DP","-28",0,"kPag")"}},
         "Case 1 Error! Valve FV-1 makes energy: its pressure loss of -28.0 kPa in the direction "
         "of its flow (",
         "Warning! Valve FV-1 has negative dP in direction of flow.",
         "FV-1       Valve                       Control   Linear    -         -       -       "
         "Inlet   1.0     0.72    1.0       -28.0"},
        // A typed run coefficient of -50: the run regains 50 velocity heads of the combined
        // leg where the flow divides.
        {"tee whose typed run coefficient makes energy",
         "tee_loop",
         {{R"("\TEE",1,"KCM")", R"("\TEE",1,"KCM","-50",0)"}},
         "Case 1 Error! Tee T1 makes energy: its junction loss averaged over its combined flow ("},
        // The loop driven backwards: 80 mm run end and a long 150 mm branch combine into the
        // 150 mm line at connection 1. Beyond the equal run bores it was made for, the
        // combining branch correlation has the run drive the branch with more than it loses.
        {"combining tee whose narrow run end drives its branch",
         "tee_loop",
         {{R"("\TEE",1,"KCM")", R"("\TEE",1,"KCM","",0)"},
          {R"("\TEE",1,"KCB")", R"("\TEE",1,"KCB","",0)"},
          {R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES","200",0,"kPag")"},
          {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","500",0,"kPag")"},
          {R"("\PIPE",2,"ID")", R"("\PIPE",2,"ID","0.15",0.15,"m")"},
          {R"("\PIPE",2,"LEN")", R"("\PIPE",2,"LEN",5000,"m")"},
          {R"("\PIPE",3,"LEN")", R"("\PIPE",3,"LEN",10,"m")"}},
         "Case 1 Error! Tee T1 makes energy: its junction loss averaged over its combined flow ("},
    };
    for (const auto& c : cases) {
        const std::string name = Named(c.name);
        const auto run = RunTool(CraftedFixture(c.fixture, c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find("Runlog - Case 1 solution NOT reached: implausible results."),
                  std::string::npos)
            << c.name << "\n"
            << run.out;
        EXPECT_NE(ReadText(run.dir + "/runlog.txt").find(c.error), std::string::npos) << c.name;
        const std::string report = ReadText(run.dir + "/resulth.rtf");
        EXPECT_NE(report.find(c.error), std::string::npos) << c.name;
        if (c.report) {
            const size_t warnings = report.find("WARNINGS & ERRORS");
            ASSERT_NE(warnings, std::string::npos) << c.name;
            EXPECT_NE(report.find(c.report, warnings), std::string::npos) << c.name;
        }
        if (c.row) {
            EXPECT_NE(report.find(c.row), std::string::npos) << c.name << "\n" << report;
        }
    }
}

// Tees whose solved pressures satisfy the model solve, the tee model's correlations being
// left as they are. A dividing run regains pressure beyond its velocity head's share where
// the branch draws off little (a negative run coefficient): the streams trade energy, and
// together they lose. Slow flow in wide lines at 800 kPag, solved to the default tolerance,
// leaves a mass balance residual of about 1e-4 t/h at each connection: weighed against the
// connection pressures, it would look like a gain of 0.03 kPa across the tee, some hundred
// times what its flows lose.
TEST(SolvedInvariantsRunTest, SoundTeeNetworksSolve) {
    const std::vector<std::pair<std::string, std::string>> correlations = {
        {R"("\TEE",1,"KCM")", R"("\TEE",1,"KCM","",0)"},
        {R"("\TEE",1,"KCB")", R"("\TEE",1,"KCB","",0)"}};
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        bool runGains;  // the run path's loss is a gain beyond rounding
    } cases[] = {
        {"dividing run regaining pressure",
         {{R"("\PIPE",2,"ID")", R"("\PIPE",2,"ID","0.05",0.05,"m")"},
          {R"("\PIPE",3,"ID")", R"("\PIPE",3,"ID","0.15",0.15,"m")"}},
         true},
        {"slow flow at high pressure",
         {{R"("\GEN",0,"MSOS")", R"("\GEN",0,"MSOS",0.001)"},
          {R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES","800",0,"kPag")"},
          {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","799.998",0,"kPag")"},
          {R"("\PIPE",1,"ID")", R"("\PIPE",1,"ID","0.4",0.4,"m")"},
          {R"("\PIPE",2,"ID")", R"("\PIPE",2,"ID","0.4",0.4,"m")"},
          {R"("\PIPE",3,"ID")", R"("\PIPE",3,"ID","0.4",0.4,"m")"},
          {R"("\PIPE",4,"ID")", R"("\PIPE",4,"ID","0.4",0.4,"m")"}},
         false},
    };
    for (const auto& c : cases) {
        const std::string name = Named(c.name);
        auto lines = correlations;
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const auto run = RunTool(CraftedFixture("tee_loop", lines, name), "", name);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.out;
        ASSERT_TRUE(e2e::LoadSolved(run, name)) << c.name;
        const TeeRec& t = gTee[1];
        EXPECT_EQ(t.Type, -3) << c.name;
        if (c.runGains) {
            EXPECT_LT(t.KcM.Calc, 0) << c.name;
            EXPECT_LT(t.DPPerm[static_cast<size_t>(t.MNoz)], -0.01) << c.name;
        }
    }
}

// The product stands higher than feed and pump together can push: the flow runs back through
// the pump, whose rise stays positive. A machine overpowered so makes no energy and the case
// stands, but the report names the pump.
TEST(SolvedInvariantsRunTest, PumpPushedBackwardsIsNamed) {
    const std::string project =
        CraftedFixture("pump_to_vessel",
                       {{R"("\PUMP",1,"DP")", R"("\PUMP",1,"DP","50",0,"kPag")"},
                        {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","600",0,"kPag")"}},
                       "pump_backwards");
    const auto run = RunTool(project, "", "pump_backwards");
    ASSERT_TRUE(e2e::LoadSolved(run, "pump_backwards"));
    EXPECT_LT(LineFlow(1), 0);
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    const size_t warnings = report.find("WARNINGS & ERRORS");
    ASSERT_NE(warnings, std::string::npos);
    EXPECT_NE(report.find("Warning! Pump P-101 flow runs backwards.", warnings), std::string::npos);
}

// A standby pump: in case 2 the product stands above the pump's shut-off, the check valve in
// series with it (after it or before it) is shut and its leak runs back through the pump. The
// pump stands at shut-off: a note names it and the valve, and the run is clean. Without the
// check valve the flow truly runs back through the pump, which stays a failure, the pump named
// as one whose curve cannot reach the network's heads.
TEST(SolvedInvariantsRunTest, StandbyPumpBehindAShutCheckValveIsAtShutOff) {
    const std::string check = R"("\CHECK",1,)";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        bool clean;
        const char* said;  // in case 2's warnings
    } cases[] = {
        {"check valve after the pump",
         {},
         true,
         "Info ! Pump PA is at shut-off: check valve NRV1 in series with it is shut."},
        {"check valve before the pump",
         {{R"("\PUMP",1,"CON")", R"("\PUMP",1,"CON",2,3)"},
          {check + "\"CON\"", check + "\"CON\",1,2"}},
         true,
         "Info ! Pump PA is at shut-off: check valve NRV1 in series with it is shut."},
        // Tripped in case 2: it makes no rise, and is said to be stopped, not at shut-off.
        {"pump stopped",
         {{R"("\PUMP",1,"DP")", R"("\PUMP",1,"DP","C;0",0,"kPag")"}},
         true,
         "Info ! Pump PA is stopped (rise 0): check valve NRV1 in series with it is shut."},
        {"no check valve",
         {{R"("\CHECK",0,"NUM")", R"("\MISC",0,"NUM",1)"},
          {check + "\"NAME\"", R"("\MISC",1,"NAME","X1","Strainer")"},
          {check + "\"CON\"", R"("\MISC",1,"NOZI",2,0,"m")"},
          {check + "\"LD\"", R"("\MISC",1,"NOZO",3,0,"m")"
                             "\r\n"
                             R"("\MISC",1,"K","2")"
                             "\r\n"
                             R"("\MISC",1,"DP","",0,"kPag")"}},
         false,
         "Warning! Pump PA cannot reach the network's heads: its curve gives 60.0 m at its first "
         "flow of 0.0 m3/h, less than the network asks at no flow, which drives "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "standby_" + Named(c.name);
        const auto run = RunTool(c.lines.empty() ? e2e::Fixture("standby_pump")
                                                 : CraftedFixture("standby_pump", c.lines, name),
                                 "", name);
        EXPECT_EQ(run.exitCode, c.clean ? 0 : 1) << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        EXPECT_EQ(log.find("Curve interpolation below minimum") == std::string::npos, c.clean)
            << log;
        const std::string report = ReadText(run.dir + "/resulth.rtf");
        const size_t case2 = report.find("Case 2 Hydraulic solution reached");
        ASSERT_NE(case2, std::string::npos) << run.out;
        const size_t warnings = report.find("WARNINGS & ERRORS", case2);
        ASSERT_NE(warnings, std::string::npos);
        EXPECT_NE(report.find(c.said, warnings), std::string::npos) << report.substr(warnings);
        EXPECT_EQ(report.find("back through it", warnings) == std::string::npos, c.clean);
        // In case 1 the pump runs forward, the note is not there.
        EXPECT_EQ(report.substr(0, case2).find("Info ! Pump PA"), std::string::npos);
    }
}

// The standby pump of a new user's cooling-water system held still by its suction line at no
// flow, its rise left to the network: the pressures on its two sides are no rise of its own, at
// no flow and no power. A note says so; its curve, which it does not run on, is not held
// against them.
TEST(SolvedInvariantsRunTest, StandbyPumpOnALineHeldAtNoFlowIsSaidToStandBy) {
    const auto run =
        RunTool(CraftedFixture("cooling_water", {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",30)"}},
                               "standby_held_line"),
                "", "standby_held_line");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(e2e::LoadSolved(run, "standby_held_line"));
    EXPECT_EQ(LineFlow(3), 0);
    EXPECT_GT(gPump[2].DP.Calc, 400);
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    const size_t warnings = report.find("WARNINGS & ERRORS");
    ASSERT_NE(warnings, std::string::npos);
    const std::string note =
        "Info ! Pump PB stands by: the case holds its inlet line L3 at no flow, and the " +
        BoxFigure(gPump[2].DP.Calc) +
        " kPa between its ports is the network's pressures on its two sides, no rise of its own.";
    EXPECT_NE(report.find(note, warnings), std::string::npos) << report.substr(warnings);
    EXPECT_EQ(report.find("Pump PB operating head", warnings), std::string::npos);
    EXPECT_EQ(report.find("Info ! Pump PA", warnings), std::string::npos);
}

// The standby pump laid out as plants have it: a drain point (a junction of two lines) between
// the pump and its check valve, or a shut hand bypass across the check valve. Each layout is
// the plain one's hydraulically (the 5 m discharge line and the 50 m header cut where the
// junctions sit), so the case it stands by in and the case it runs in give the plain layout's
// figures, whichever case comes first. Its discharge at shut-off: 100 kPag + 1000 kg/m3 x 9.81
// x 60 m (the curve's head at no flow) = 688.6 kPag, by hand.
TEST(SolvedInvariantsRunTest, StandbyPumpLaidOutAsPlantsAreSolvesAsThePlainOne) {
    const auto pipe = [](int n, const char* name, const char* len) {
        const std::string at = "\"\\PIPE\"," + std::to_string(n) + ",";
        return std::vector<std::pair<std::string, std::string>>{
            {at + "\"NAME\"", at + "\"NAME\",\"" + name + "\",\"\""},
            {at + "\"SCH\"", at + "\"SCH\",\"ID\""},
            {at + "\"ID\"", at + "\"ID\",\"0.1\",0.1,\"m\""},
            {at + "\"LEN\"", at + "\"LEN\"," + len + ",\"m\""},
            {at + "\"EPS\"", at + "\"EPS\",\"4.57E-05\",0,\"m\""}};
    };
    const auto join = [](std::vector<std::vector<std::pair<std::string, std::string>>> parts) {
        std::vector<std::pair<std::string, std::string>> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* note;  // of the case the pump stands by in
    } layouts[] = {
        {"plain", {}, "Info ! Pump PA is at shut-off: check valve NRV1 in series with it is shut."},
        {"drain point",
         join({{{R"("\PIPE",0,"NUM")", R"("\PIPE",0,"NUM",4)"},
                {R"("\PIPE",2,"LEN")", R"("\PIPE",2,"LEN",2.5,"m")"},
                {R"("\CHECK",1,"CON")", R"("\CHECK",1,"CON",4,3)"},
                {R"("\JUNC",0,"NUM")", R"("\JUNC",0,"NUM",1)"},
                {R"("\JUNC",1,"NAME")", R"("\JUNC",1,"NAME","J1","Drain")"},
                {R"("\JUNC",1,"NOZI")", R"("\JUNC",1,"NOZI",1,2,0,"m")"},
                {R"("\JUNC",1,"NOZO")", R"("\JUNC",1,"NOZO",1,4,0,"m")"}},
               pipe(4, "L4", "2.5")}),
         "Info ! Pump PA is at shut-off: check valve NRV1 in series with it is shut."},
        {"shut hand bypass",
         join({{{R"("\PIPE",0,"NUM")", R"("\PIPE",0,"NUM",7)"},
                {R"("\PIPE",2,"LEN")", R"("\PIPE",2,"LEN",4,"m")"},
                {R"("\PIPE",3,"LEN")", R"("\PIPE",3,"LEN",49,"m")"},
                {R"("\CHECK",1,"CON")", R"("\CHECK",1,"CON",4,5)"},
                {R"("\JUNC",0,"NUM")", R"("\JUNC",0,"NUM",2)"},
                {R"("\JUNC",1,"NAME")", R"("\JUNC",1,"NAME","J1","Split")"},
                {R"("\JUNC",1,"NOZI",1)", R"("\JUNC",1,"NOZI",1,2,0,"m")"},
                {R"("\JUNC",1,"NOZO",1)", R"("\JUNC",1,"NOZO",1,4,0,"m")"},
                {R"("\JUNC",1,"NOZO",2)", R"("\JUNC",1,"NOZO",2,6,0,"m")"},
                {R"("\JUNC",2,"NAME")", R"("\JUNC",2,"NAME","J2","Join")"},
                {R"("\JUNC",2,"NOZI",1)", R"("\JUNC",2,"NOZI",1,5,0,"m")"},
                {R"("\JUNC",2,"NOZI",2)", R"("\JUNC",2,"NOZI",2,7,0,"m")"},
                {R"("\JUNC",2,"NOZO",1)", R"("\JUNC",2,"NOZO",1,3,0,"m")"},
                {R"("\VALVE",0,"NUM")", R"("\VALVE",0,"NUM",1)"},
                {R"("\VALVE",1,"NAME")", R"("\VALVE",1,"NAME","HV1","Bypass")"},
                {R"("\VALVE",1,"CON")", R"("\VALVE",1,"CON",6,7)"},
                {R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","100",0)"},
                {R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","0",0)"},
                {R"("\VALVE",1,"TYPE")", R"("\VALVE",1,"TYPE","Linear")"}},
               pipe(4, "L4", "1"),
               pipe(5, "L5", "1"),
               pipe(6, "L6", "1"),
               pipe(7, "L7", "1")}),
         "Info ! Pump PA is at shut-off: check valve NRV1 and valve HV1 between it and the "
         "network are shut."},
    };
    // The figures of the last case run: the pump's and the check valve's pressures, the
    // product's inlet pressure, and the flows of the suction line and of the line to the
    // product.
    struct Figures {
        double pumpIn, pumpOut, checkIn, checkOut, prodIn, suction, toProduct;
    };
    std::map<std::string, Figures> plain;
    for (const char* order : {"1;2", "2;1"}) {
        const bool standbyLast = std::string(order) == "1;2";
        for (const auto& l : layouts) {
            SCOPED_TRACE(std::string(l.name) + ", cases " + order);
            const std::string name = "standby_layout_" + Named(l.name) + (standbyLast ? "" : "_r");
            auto lines = l.lines;
            lines.push_back(
                {R"("\GEN",0,"CASENO")", std::string(R"("\GEN",0,"CASENO",")") + order + "\""});
            const auto run = RunTool(CraftedFixture("standby_pump", lines, name), "", name);
            EXPECT_EQ(run.exitCode, 0) << run.out;
            const std::string log = ReadText(run.dir + "/runlog.txt");
            EXPECT_EQ(log.find("Curve interpolation"), std::string::npos) << log;
            const std::string report = ReadText(run.dir + "/resulth.rtf");
            const size_t case2 = report.find("Case 2 Hydraulic solution reached");
            ASSERT_NE(case2, std::string::npos) << run.out;
            // Case 2 stands by: its note is in its own warnings, which end at the next case.
            const size_t warnings = report.find("WARNINGS & ERRORS", case2);
            ASSERT_NE(warnings, std::string::npos);
            const std::string standby = report.substr(
                warnings, report.find("Hydraulic solution reached", warnings) - warnings);
            EXPECT_NE(standby.find(l.note), std::string::npos) << standby;
            EXPECT_EQ(standby.find("flow runs backwards"), std::string::npos);
            // The case it runs in has no note.
            const size_t note = report.find("Info ! Pump PA");
            EXPECT_EQ(report.find("Info ! Pump PA", note + 1), std::string::npos);
            ASSERT_TRUE(e2e::LoadSolved(run, name));
            const Figures f{gPump[1].Pin.Calc,   gPump[1].Pout.Calc, gCheck[1].Pin.Calc,
                            gCheck[1].Pout.Calc, gProd[1].Pin.Calc,  LineFlow(1),
                            LineFlow(3)};
            if (standbyLast) {
                EXPECT_NEAR(f.pumpOut, 688.6, 1e-3);
                EXPECT_NEAR(f.checkOut, 800, 1e-3);
                // The leaks of the shut items, back through the pump.
                EXPECT_LT(f.suction, 0);
                EXPECT_GT(f.suction, -0.01);
            } else {
                EXPECT_GT(f.suction, 50);
            }
            if (std::string(l.name) == "plain") {
                plain[order] = f;
                continue;
            }
            const Figures& p = plain[order];
            for (const auto& [now, was] : {std::pair{f.pumpIn, p.pumpIn},
                                           {f.pumpOut, p.pumpOut},
                                           {f.checkIn, p.checkIn},
                                           {f.checkOut, p.checkOut},
                                           {f.prodIn, p.prodIn}})
                EXPECT_NEAR(now, was, 1e-3);
            // A running pump's flow to the tolerance of the sound corpus; the leaks differ by
            // the shut bypass's own.
            const double flowTol = standbyLast ? 0.01 : 1e-5 * std::fabs(p.suction);
            EXPECT_NEAR(f.suction, p.suction, flowTol);
            EXPECT_NEAR(f.toProduct, p.toProduct, flowTol);
        }
    }
}

using Lines = std::vector<std::pair<std::string, std::string>>;

// The compressor_curve network with a check valve NRV1 on K1's discharge (L2, 5 m) before a
// 45 m header L3 to the product, at 950 kPag in case 1 and 1500 kPag in case 2: the
// standby_pump network's layout.
Lines CompressorBehindCheckValve() {
    return {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",200)"},
            {R"("\PIPE",0,"NUM")", R"("\PIPE",0,"NUM",3)"},
            {R"("\PIPE",2,"LEN")", R"("\PIPE",2,"LEN",5,"m")"},
            {R"("\PIPE",3,"NAME")", R"("\PIPE",3,"NAME","L3","Header")"},
            {R"("\PIPE",3,"SCH")", R"("\PIPE",3,"SCH","ID")"},
            {R"("\PIPE",3,"ID")", R"("\PIPE",3,"ID","0.15",0.15,"m")"},
            {R"("\PIPE",3,"LEN")", R"("\PIPE",3,"LEN",45,"m")"},
            {R"("\PIPE",3,"EPS")", R"("\PIPE",3,"EPS","4.57E-05",0,"m")"},
            {R"("\PROD",1,"NOZL")", R"("\PROD",1,"NOZL",3,0,"m",0,0,0,0,"kPag")"},
            {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","950;1500",0,"kPag")"},
            {R"("\CHECK",0,"NUM")", R"("\CHECK",0,"NUM",1)"},
            {R"("\CHECK",1,"NAME")", R"("\CHECK",1,"NAME","NRV1","Check")"},
            {R"("\CHECK",1,"CON")", R"("\CHECK",1,"CON",2,3)"},
            {R"("\CHECK",1,"LD")", R"("\CHECK",1,"LD",100)"}};
}
// The pressure ratio of K1's first curve point (12000 m) for its gas, by hand (below).
constexpr double kRatio12000 = 2.036213;

// Compressors stand by as pumps do. K1 alone behind its check valve (the compressor_curve
// network with a check valve on its discharge) and two compressors in parallel, each behind
// its check valve (standby_compressors: the weaker K2 stands by at 950 kPag, both run at 700
// kPag). A compressor standing by holds the pressure ratio of its curve's first head (its
// lowest flow) from its suction: for an ideal gas (M 16, 20 C, k 1.3, Z 1) the ratio
// (1 + H g (M / R T) (k - 1) / k / 1000)^(k / (k - 1)) is the same at any suction pressure:
// 2.036213 at 12000 m and 1.664861 at 8400 m (by hand, R 8.314462618; the program's R of 8.314
// puts it 5e-5 higher). K1 beside the standing-by K2 gives the figures of K1 alone, less the
// leak of 2.5e-4 t/h back through K2.
TEST(SolvedInvariantsRunTest, StandbyCompressorsSolveAsOneAlone) {
    const Lines alone = CompressorBehindCheckValve();
    constexpr double kRatio8400 = 1.664861;
    const auto standbyCases = [](const std::string& report, const std::string& note) {
        std::string cases;
        for (size_t at = 0; (at = report.find(note, at)) != std::string::npos; ++at) {
            const size_t title = report.rfind("Hydraulic solution reached", at);
            cases += report.substr(report.rfind("Case ", title), 6);
        }
        return cases;
    };

    // K1 alone: stands by in case 2 (1500 kPag), runs in case 1, either coming first.
    double k1In = 0, k1Out = 0, k1Flow = 0;
    for (const char* order : {"1;2", "2;1"}) {
        SCOPED_TRACE(std::string("alone, cases ") + order);
        const std::string name = std::string("standby_k1_alone") + (order[0] == '1' ? "" : "_r");
        auto lines = alone;
        lines.push_back(
            {R"("\GEN",0,"CASENO")", std::string(R"("\GEN",0,"CASENO",")") + order + "\""});
        const auto run = RunTool(CraftedFixture("compressor_curve", lines, name), "", name);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.out.find("not converged"), std::string::npos) << run.out;
        const std::string report = ReadText(run.dir + "/resulth.rtf");
        EXPECT_EQ(standbyCases(report,
                               "Info ! Compressor K1 stands by: check valve NRV1 in "
                               "series with it is shut."),
                  "Case 2");
        EXPECT_EQ(report.find("Compressor K1 flow runs backwards"), std::string::npos);
        ASSERT_TRUE(e2e::LoadSolved(run, name));
        if (order[0] == '1') {
            EXPECT_NEAR(gComp[1].PRat.Calc, kRatio12000, 2e-4);
            EXPECT_LT(gCheck[1].Pin.Calc, gCheck[1].Pout.Calc);
        } else {
            k1In = gComp[1].Pin.Calc;
            k1Out = gComp[1].Pout.Calc;
            k1Flow = LineFlow(3);
            EXPECT_GT(k1Flow, 5);
        }
    }

    // Two in parallel: K2 stands by in cases 1 and 3, both run in case 2.
    const auto run = RunTool(e2e::Fixture("standby_compressors"), "", "standby_compressors");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out.find("not converged"), std::string::npos) << run.out;
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    EXPECT_EQ(standbyCases(report,
                           "Info ! Compressor K2 stands by: check valve NRV2 in series "
                           "with it is shut."),
              "Case 1Case 3");
    EXPECT_EQ(report.find("Info ! Compressor K1"), std::string::npos);
    EXPECT_EQ(report.find("flow runs backwards"), std::string::npos);
    ASSERT_TRUE(e2e::LoadSolved(run, "standby_compressors"));
    EXPECT_NEAR(gComp[2].PRat.Calc, kRatio8400, 2e-4);
    EXPECT_LT(LineFlow(6), 0);
    EXPECT_GT(LineFlow(6), -1e-3);
    EXPECT_NEAR(gComp[1].Pin.Calc, k1In, 0.01);
    EXPECT_NEAR(gComp[1].Pout.Calc, k1Out, 0.01);
    EXPECT_NEAR(LineFlow(3), k1Flow, 1e-3);
    EXPECT_NEAR(LineFlow(5), k1Flow, 1e-3);
}

// A machine cut off by shut items stands by whichever way their leak runs through it. A vent
// beyond the discharge's check valve (a junction J1 on L2, then 1 m lines through a shut hand
// valve HV1 to a product at 0 kPag) lets out more than the check valve lets back, so the leak
// runs forward through the machine, below the first flow of a curve that starts at its minimum
// (the pump's at 20 m3/h) or surge flow (the compressor's at 1000 m3/h). And a consumer on the
// junction whose line the case holds at no flow takes nothing: the machine behind the shut
// check valve still stands by. Each holds its curve's first head from its suction: the pump
// 100 kPag + 1000 kg/m3 x 9.81 x 60 m = 688.6 kPag, the compressor the ratio of 12000 m.
TEST(SolvedInvariantsRunTest, StandbyWhicheverWayTheLeakRuns) {
    const auto pipe = [](int n, const char* len) {
        const std::string at = "\"\\PIPE\"," + std::to_string(n) + ",";
        return Lines{{at + "\"NAME\"", at + "\"NAME\",\"L" + std::to_string(n) + "\",\"\""},
                     {at + "\"SCH\"", at + "\"SCH\",\"ID\""},
                     {at + "\"ID\"", at + "\"ID\",\"0.1\",0.1,\"m\""},
                     {at + "\"LEN\"", at + "\"LEN\"," + len + ",\"m\""},
                     {at + "\"EPS\"", at + "\"EPS\",\"4.57E-05\",0,\"m\""}};
    };
    const auto join = [](std::vector<Lines> parts) {
        Lines all;
        for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // J1 on L2 (machine to J1), L4 on to the check valve, L5 to the second product's way.
    const Lines junction = join({{{R"("\CHECK",1,"CON")", R"("\CHECK",1,"CON",4,3)"},
                                  {R"("\JUNC",0,"NUM")", R"("\JUNC",0,"NUM",1)"},
                                  {R"("\JUNC",1,"NAME")", R"("\JUNC",1,"NAME","J1","Drain")"},
                                  {R"("\JUNC",1,"NOZI",1)", R"("\JUNC",1,"NOZI",1,2,0,"m")"},
                                  {R"("\JUNC",1,"NOZO",1)", R"("\JUNC",1,"NOZO",1,4,0,"m")"},
                                  {R"("\JUNC",1,"NOZO",2)", R"("\JUNC",1,"NOZO",2,5,0,"m")"},
                                  {R"("\PROD",0,"NUM")", R"("\PROD",0,"NUM",2)"},
                                  {R"("\PROD",2,"NAME")", R"("\PROD",2,"NAME","P2","Vent")"},
                                  {R"("\PROD",2,"DP")", R"("\PROD",2,"DP","0",0,"kPag")"}},
                                 pipe(4, "1"),
                                 pipe(5, "1")});
    const Lines vent = join({junction,
                             {{R"("\PIPE",0,"NUM")", R"("\PIPE",0,"NUM",6)"},
                              {R"("\VALVE",0,"NUM")", R"("\VALVE",0,"NUM",1)"},
                              {R"("\VALVE",1,"NAME")", R"("\VALVE",1,"NAME","HV1","Vent")"},
                              {R"("\VALVE",1,"CON")", R"("\VALVE",1,"CON",5,6)"},
                              {R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","100",0)"},
                              {R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","0",0)"},
                              {R"("\VALVE",1,"TYPE")", R"("\VALVE",1,"TYPE","Linear")"},
                              {R"("\PROD",2,"NOZL")", R"("\PROD",2,"NOZL",6,0,"m",0,0,0,0,"kPag")"},
                              {R"("\PROD",2,"PRES")", R"("\PROD",2,"PRES","0",0,"kPag")"}},
                             pipe(6, "1")});
    // The consumer takes 5 t/h in case 1 and nothing in case 2, its pressure the network's.
    const Lines consumer =
        join({junction,
              {{R"("\PIPE",0,"NUM")", R"("\PIPE",0,"NUM",5)"},
               {R"("\PIPE",5,"TFLOW")", R"("\PIPE",5,"TFLOW","5;0",0,"t/h")"},
               {R"("\PROD",2,"NOZL")", R"("\PROD",2,"NOZL",5,0,"m",0,0,0,0,"kPag")"},
               {R"("\PROD",2,"PRES")", R"("\PROD",2,"PRES","",0,"kPag")"}}});
    const Lines minimumFlow = {
        {R"("\PUMP",1,"CURQ")",
         R"("\PUMP",1,"CURQ","20","100","200","300","","","","","","","m3/h")"}};
    const Lines case2 = {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","2")"}};
    const struct {
        const char* name;
        const char* fixture;
        Lines lines;
        const char* note;
        bool forward;  // the leak runs forward through the machine
    } cases[] = {
        {"pump with a vent beyond its check valve", "standby_pump",
         join({vent, minimumFlow, case2}),
         "Info ! Pump PA is at shut-off: check valve NRV1 and valve HV1 between it and the "
         "network are shut.",
         true},
        {"compressor with a vent beyond its check valve", "compressor_curve",
         join({CompressorBehindCheckValve(), vent, case2}),
         "Info ! Compressor K1 stands by: check valve NRV1 and valve HV1 between it and the "
         "network are shut.",
         true},
        {"pump with a consumer held at no flow", "standby_pump",
         join({consumer, minimumFlow, case2}),
         "Info ! Pump PA is at shut-off: check valve NRV1 in series with it is shut.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "standby_" + Named(c.name);
        const auto run = RunTool(CraftedFixture(c.fixture, c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 0) << run.out << ReadText(run.dir + "/runlog.txt");
        const std::string report = ReadText(run.dir + "/resulth.rtf");
        EXPECT_NE(report.find(c.note), std::string::npos) << report;
        EXPECT_EQ(report.find("flow runs backwards"), std::string::npos);
        ASSERT_TRUE(e2e::LoadSolved(run, name));
        EXPECT_EQ(LineFlow(1) > 0, c.forward) << LineFlow(1);
        EXPECT_LT(std::fabs(LineFlow(1)), 0.01);
        if (std::string(c.fixture) == "standby_pump") {
            EXPECT_NEAR(gPump[1].Pout.Calc, 688.6, 1e-3);
        } else {
            EXPECT_NEAR(gComp[1].PRat.Calc, kRatio12000, 2e-4);
        }
    }
}

// A valve that the case shuts leaks through its closed resistance: it is no valve beyond its
// full opening, in the summary or the warnings.
TEST(SolvedInvariantsRunTest, ShutValveIsNotReportedBeyondFullOpening) {
    const std::string project =
        CraftedFixture("valve_rating",
                       {{R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","100",0)"},
                        {R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","0",0)"},
                        {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","",0,"t/h")"}},
                       "shut_valve");
    const auto run = RunTool(project, "", "shut_valve");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(e2e::LoadSolved(run, "shut_valve"));
    EXPECT_GT(LineFlow(1), 0) << "the shut valve leaks";
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    EXPECT_NE(report.find("VALVE SUMMARY"), std::string::npos);
    EXPECT_EQ(report.find(">100.0"), std::string::npos);
    EXPECT_EQ(report.find("more than 100 % open"), std::string::npos);
}

// Natural gas at a fixed flow through a narrow tube from a fixed feed to a product of free
// pressure. The first pass, at the starting flow of 10 t/h, found the tube's outlet above the
// sonic velocity and choked the product's end, which left the product's free pressure without
// an equation. Reference outlet pressures: isothermal flow of an ideal gas (MW 16, 20 C,
// 0.011 cP, roughness 4.57e-5 m) with Darcy friction, p1^2 - p2^2 = G^2 R T / M
// (f L / D + 2 ln(p1 / p2)), Colebrook friction, solved by fixed-point iteration in Python
// (the adiabatic Fanno solution agrees to 0.03 kPa at these Mach numbers).
TEST(SolvedInvariantsRunTest, GasThroughANarrowTubeSolves) {
    const struct {
        const char* flow;  // t/h
        const char* feed;  // kPag
        const char* id;    // m
        double pOut;       // kPag, outlet of the tube
        bool allMethods;   // else the isothermal equation alone: the homogeneous model's mean
                           // density is 2 % off the drop where the gas expands by half
    } cases[] = {
        {"0.05", "2000", "0.01", 1996.571664, true}, {"0.001", "20", "0.005", 18.869033, true},
        {"0.2", "5000", "0.008", 4926.576745, true}, {"0.3", "2000", "0.011", 1923.408194, true},
        {"0.6", "2000", "0.01", 1221.138159, false},  // near its capacity (0.6376 t/h)
    };
    for (const char* method : {"Isothermal", "Homogeneous", "HEMOmega"}) {
        for (const auto& c : cases) {
            if (!c.allMethods && std::string(method) != "Isothermal") continue;
            const std::string name =
                Named(std::string("gas ") + method + " " + c.flow + " " + c.feed + " " + c.id);
            const std::string project = CraftedFixture(
                "gas_small_tube",
                {{R"("\GEN",0,"MCOMP")", std::string(R"("\GEN",0,"MCOMP",")") + method + "\""},
                 {R"("\PIPE",1,"TFLOW")",
                  std::string(R"("\PIPE",1,"TFLOW",")") + c.flow + R"(",0,"t/h")"},
                 {R"("\PIPE",1,"ID")",
                  std::string(R"("\PIPE",1,"ID",")") + c.id + "\"," + c.id + R"(,"m")"},
                 {R"("\FEED",1,"PRES")",
                  std::string(R"("\FEED",1,"PRES",")") + c.feed + R"(",0,"kPag")"}},
                name);
            const auto run = RunTool(project, "", name);
            ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.out;
            ASSERT_TRUE(e2e::LoadSolved(run, name)) << name;
            const double drop = std::stod(c.feed) - c.pOut;
            EXPECT_NEAR(LinePresOut(1), c.pOut, 0.002 * drop) << name;
            EXPECT_NEAR(LineFlow(1), std::stod(c.flow), 1e-9) << name;
        }
    }
}

// Beyond its capacity the same tube chokes: the case names the line, its flow and the most it
// passes from its feed. Reference: isothermal choking, f L/D = (1 - M^2)/M^2 + ln M^2 for the
// inlet Mach number M against sqrt(R T / M), with the Colebrook f at 1.5 t/h (0.02958), gives
// 0.63763 t/h (637.63 kg/h, the metric project says it so).
TEST(SolvedInvariantsRunTest, GasLineBeyondItsCapacityIsNamed) {
    const std::string project = CraftedFixture(
        "gas_small_tube", {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","1.5",0,"t/h")"}},
        "gas_beyond_capacity");
    const auto run = RunTool(project, "", "gas_beyond_capacity");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const std::string log = ReadText(run.dir + "/runlog.txt");
    EXPECT_EQ(log.find("Specifications not independent"), std::string::npos) << log;
    const std::string lead =
        "Error! Hydraulic solution NOT reached after 50 iterations. Line L1 is choked: its flow "
        "of 1,500.0 kg/h, as typed, is beyond its capacity of about ";
    const size_t at = log.find(lead);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NEAR(std::stod(log.substr(at + lead.size())), 637.63, 2);
    EXPECT_NE(log.find(" kg/h from 2,000.0 kPag upstream: check that figure and its unit.", at),
              std::string::npos)
        << log;
}

// A gas header (0.05 m, 100 m from 1000 kPag, about 3,029 kg/h of methane) to two users whose
// flows are typed. One user's flow typed ten or a thousand times over is the cause the case
// names: the header it chokes and the line it was typed on (itself choked where it is), and the
// resets and failures its passes logged are counted in one line that names it, not listed. Two
// flows that only together lie beyond the header name the header alone, and the passes'
// messages stay listed; flows the header carries give a solution.
TEST(SolvedInvariantsRunTest, ATypedFlowBeyondALineItRunsThroughIsNamed) {
    const struct {
        const char* name;
        const char* user1;
        const char* user2;
        int exitCode;
        const char* said;  // in the case's verdict ("" none)
        bool heldBack;
    } cases[] = {
        {"sound", "0.5", "0.5", 0, "", false},
        {"one typed ten times over", "6", "0.5", 1,
         "Line L1 is choked: its flow of 6,500.0 kg/h is beyond its capacity of about 3,029", true},
        {"one typed a thousand times over", "500", "0.5", 1,
         "Line L2 is choked: its flow of 500,000.0 kg/h, as typed, is beyond its capacity", true},
        {"two together beyond", "3", "3", 1,
         "Line L1 is choked: its flow of 6,000.0 kg/h is beyond its capacity of about 3,028",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = std::string("typed_") + c.user1 + "_" + c.user2;
        const auto run = RunTool(
            CraftedFixture("gas_header_users",
                           {{R"("\PIPE",2,"TFLOW")",
                             std::string(R"("\PIPE",2,"TFLOW",")") + c.user1 + R"(",0,"t/h")"},
                            {R"("\PIPE",3,"TFLOW")",
                             std::string(R"("\PIPE",3,"TFLOW",")") + c.user2 + R"(",0,"t/h")"}},
                           name),
            "", name);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        const std::string typed =
            " The flow typed on Line L2, 6,000.0 kg/h, runs through it and is beyond that alone: "
            "check that figure and its unit.";
        EXPECT_EQ(log.find(typed) != std::string::npos, std::string(c.user1) == "6") << log;
        const bool held =
            log.find(
                "Case 1: 5 messages of its passes (5 of them errors) are not listed: they "
                "follow from the flow typed on Line L2, beyond what a line it runs through "
                "carries.") != std::string::npos;
        EXPECT_EQ(held, c.heldBack) << log;
        EXPECT_EQ(log.find("below zero abs. Reset.") != std::string::npos,
                  c.exitCode == 1 && !c.heldBack)
            << log;
    }
}

// The rated valve of valve_rating (Cv 50, full open) passing methane-like gas, changed by
// `more`.
std::vector<std::pair<std::string, std::string>> GasValve(
    std::vector<std::pair<std::string, std::string>> more) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const char* l : {"1", "2"}) {
        const std::string head = std::string(R"("\PIPE",)") + l;
        lines.emplace_back(head + R"(,"NAME")", head + R"(,"NAME","L)" + l + R"(","Gas line")" +
                                                    "\r\n" + head + R"(,"LF",0,0,0)" + "\r\n" +
                                                    head + R"(,"VAPVISC",0.011,0.011,0.011,"cP")" +
                                                    "\r\n" + head + R"(,"VAPMW",16,16,16)" +
                                                    "\r\n" + head + R"(,"VAPZ",1,1,1)" + "\r\n" +
                                                    head + R"(,"VAPK",1.3,1.3,1.3)");
    }
    lines.emplace_back(R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","",0,"t/h")");
    lines.emplace_back(R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","50",0)");
    lines.emplace_back(R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","100",0)");
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A gas valve chokes at the ratio its xT gives, however small: at xT 1E-6 and 1E-8 (from 500
// kPag, a drop of 400 kPa) its flow is the choked one, W = N6 Cv Y sqrt(xc P1 rho1) with
// xc = k xT / 1.4 and Y 2/3, so the two flows stand as the roots of their xT, 10 to 1; at
// 1E-30 the choked flow lies below the least the solver carries, and the report says so.
TEST(SolvedInvariantsRunTest, GasValveChokesAtASmallXTsSmallFlow) {
    std::vector<double> flows;
    for (const char* xt : {"1E-6", "1E-8", "1E-30"}) {
        const std::string name = std::string("gas_valve_xt_") + xt;
        const auto run =
            RunTool(CraftedFixture(
                        "valve_rating",
                        GasValve({{R"("\VALVE",1,"XT")", std::string(R"("\VALVE",1,"XT",)") + xt},
                                  {R"("\GEN",0,"MSOS")", R"("\GEN",0,"MSOS",1E-12)"}}),
                        name),
                    "", name);
        EXPECT_EQ(run.exitCode, 0) << xt << "\n" << run.out;
        ASSERT_TRUE(e2e::LoadSolved(run, name)) << xt;
        EXPECT_EQ(gValve[1].Choke, -1) << xt;
        flows.push_back(LineFlow(1));
        const std::string rtf = ReadText(run.dir + "/resulth.rtf");
        const bool below = std::string(xt) == "1E-30";
        EXPECT_EQ(rtf.find("Warning! Valve FV-1 is choked at a flow below the least the network "
                           "solver carries (0.001 kg/h): its choked flow is ") != std::string::npos,
                  below)
            << xt << rtf;
    }
    ASSERT_EQ(flows.size(), 3U);
    EXPECT_GT(flows[1], 1e-4);
    EXPECT_NEAR(flows[0] / flows[1], 10, 1e-4);
    EXPECT_EQ(flows[2], 0);
}

// The branch of cooler E2 and its temperature control valve TV2 drawn from the return header
// back to the supply header: its flow runs from each item's outlet to its inlet. A drop the case
// gives an item holds from inlet to outlet as drawn, so along the flow it is a gain: the case
// fails naming the item, the sign of its flow and its given drop, and the other items of its
// branch drawn against the flow; the given pressures far off at both ends are not the cause.
TEST(SolvedInvariantsRunTest, BranchDrawnAgainstItsFlowIsNamed) {
    const std::vector<std::pair<std::string, std::string>> backwards = {
        {R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",100)"},
        {R"("\VALVE",2,"CON")", R"("\VALVE",2,"CON",14,13)"},
        {R"("\HX",2,"NOZI")", R"("\HX",2,"NOZI",13,0,"m")"},
        {R"("\HX",2,"NOZO")", R"("\HX",2,"NOZO",12,0,"m")"},
        {R"("\JUNC",3,"NOZO",2)", R"("\JUNC",3,"NOZI",2,12,0.0,"m")"},
        {R"("\JUNC",3,"NOZO",3)", R"("\JUNC",3,"NOZO",2,15,0.0,"m")"},
        {R"("\JUNC",4,"NOZI",2)", R"("\JUNC",4,"NOZO",2,14,0.0,"m")"},
        {R"("\JUNC",4,"NOZI",3)", R"("\JUNC",4,"NOZI",2,17,0.0,"m")"}};
    std::vector<std::pair<std::string, std::string>> typedDrops = backwards;
    for (const char* v : {"1", "2", "3"}) {
        const std::string at = std::string(R"("\VALVE",)") + v + ",";
        typedDrops.emplace_back(at + R"("DP")", at + R"("DP","70",0,"kPag")");
        typedDrops.emplace_back(at + R"("CV")", at + R"("CV","",0)");
        typedDrops.emplace_back(at + R"("OPEN")", at + R"("OPEN","",0)");
    }
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* said;   // the case's message from its start
        const char* cause;  // and from the flow's figure to its end
    } cases[] = {
        {"valves on their drops", typedDrops,
         "Case 1 Error! Valve TV2 makes energy: its pressure loss of -70.0 kPa in the direction of "
         "its flow (-",
         ") is negative. Its flow runs from its outlet to its inlet, against the way it is drawn, "
         "and the case gives its pressure drop from inlet to outlet as 70.0 kPa. Its branch runs "
         "against its drawing at Exchanger E2 too.\r\n"},
        {"valves on their Cv", backwards,
         "Case 1 Error! Exchanger E2 makes energy: its pressure loss of -40.0 kPa in the direction "
         "of its flow (-",
         ") is negative. Its flow runs from its outlet to its inlet, against the way it is drawn, "
         "and the case gives its pressure drop from inlet to outlet as 40.0 kPa. Its branch runs "
         "against its drawing at Valve TV2 too.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "backwards_" + Named(c.name);
        const auto run = RunTool(CraftedFixture("cooling_water", c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 1) << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        const size_t at = log.find(c.said);
        ASSERT_NE(at, std::string::npos) << log;
        const std::string message = log.substr(at, log.find("\r\n", at) + 2 - at);
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        EXPECT_EQ(message.find("nearest given"), std::string::npos) << message;
    }
}

// A case that ends without converging names what drove it: the items its last passes moved
// most, the items whose pressures fell below zero absolute, and then the line whose own drop
// took them there; not only the product or feed whose pressure was reset.
TEST(SolvedInvariantsRunTest, CaseThatDoesNotConvergeNamesWhatDroveIt) {
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<std::string> named;  // in the case's message
        int passes = 30;                 // the case's limit
    } cases[] = {
        {"line of 1e8 m at a fixed flow",
         "feed_line_product",
         {{R"("\PIPE",1,"LEN")", R"("\PIPE",1,"LEN",1E8,"m")"},
          {R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1")"}},
         {"Case 1 Error! Hydraulic solution NOT reached after 30 iterations. Its last 10 passes:",
          "pressures fell below zero absolute at Product P1",
          "the largest pressure change along a line is Line L1's"}},
        {"product 99,999 m below its feed",
         "feed_line_product",
         {{R"("\PROD",1,"ELEV")", R"("\PROD",1,"ELEV",-99999,"m")"},
          {R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES","",0,"kPag")"},
          {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","100",0,"kPag")"},
          {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","36",0,"t/h")"},
          {R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1")"}},
         {"pressures fell below zero absolute at Feed F1",
          "the largest pressure change along a line is Line L1's"}},
        {"case 2 at 1e12 tonnes an hour",
         "feed_line_product",
         {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","36;1e12",0,"t/h")"},
          {R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","",0,"kPag")"}},
         {"Case 2 Error! Hydraulic solution NOT reached",
          "the largest pressure change along a line is Line L1's"}},
        {"tee coefficient 1e5",
         "tee_loop",
         {{R"("\TEE",1,"KCM")", R"("\TEE",1,"KCM","1e5",0)"}},
         {"the pressure moved most at Tee T1", "pressures fell below zero absolute at Tee T1"}},
        // A choked gas valve whose inlet pressure its choked flow sets: the pressure settles
        // by halves of its ratio to the choked one, slower than 15 passes reach 1E-10.
        {"choked gas valve setting its inlet pressure",
         "valve_rating",
         GasValve({{R"("\FEED",1,"PRES")", R"("\FEED",1,"PRES","",0,"kPag")"},
                   {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","60",0,"t/h")"},
                   {R"("\VALVE",1,"XT")", R"("\VALVE",1,"XT",0.72)"}}),
         {"the pressure moved most at Valve FV-1"},
         15},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> lines = c.lines;
        const std::string passes = std::to_string(c.passes);
        lines.emplace_back(R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",)" + passes);
        const std::string name = Named(c.name);
        const auto run = RunTool(CraftedFixture(c.fixture, lines, name), "", name);
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        const size_t at =
            log.find("Hydraulic solution NOT reached after " + passes + " iterations.");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << log;
        const size_t from = log.rfind("\r\n", at) + 2;
        const std::string message = log.substr(from, log.find("\r\n", at) - from);
        for (const std::string& n : c.named)
            EXPECT_NE(message.find(n), std::string::npos) << c.name << "\n" << message;
    }
}

}  // namespace
}  // namespace nolv
