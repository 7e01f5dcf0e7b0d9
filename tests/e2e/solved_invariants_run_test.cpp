// Converged cases that no plant could give are failed naming the item, and sound networks that
// used to be refused solve: run by nolv-run on small fixtures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "model/project.h"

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
         "Case 1 Error! Orifice FE-1 bore is invalid (0.2): beta ",
         "Error! Flow orifice FE-1 bore fills its inlet line (beta "},
        // A drop typed against the flow the network drives: a valve the run sizes would raise
        // the pressure along its flow, and its summary row gives it no Cv or opening.
        {"sized valve with a pressure rise along its flow",
         "valve_rating",
         {{R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","",0,"t/h")"},
          {R"("\VALVE",1,"DP")", R"("\VALVE",1,"DP","-28",0,"kPag")"}},
         "Case 1 Error! Valve FV-1 makes energy: its pressure loss of -28 kPa in the direction "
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
    EXPECT_LT(gPipe[1].Tot.Flow.Calc, 0);
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    const size_t warnings = report.find("WARNINGS & ERRORS");
    ASSERT_NE(warnings, std::string::npos);
    EXPECT_NE(report.find("Warning! Pump P-101 flow runs backwards.", warnings), std::string::npos);
}

// A standby pump: in case 2 the product stands above the pump's shut-off, the check valve in
// series with it (after it or before it) is shut and its leak runs back through the pump. The
// pump stands at shut-off: a note names it and the valve, and the run is clean. Without the
// check valve the flow truly runs back through the pump, which stays a failure.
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
         "Warning! Pump PA flow runs backwards."},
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
        EXPECT_EQ(report.find("flow runs backwards", warnings) == std::string::npos, c.clean);
        // In case 1 the pump runs forward, the note is not there.
        EXPECT_EQ(report.substr(0, case2).find("Info ! Pump PA"), std::string::npos);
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
    EXPECT_GT(gPipe[1].Tot.Flow.Calc, 0) << "the shut valve leaks";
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
            EXPECT_NEAR(gPipe[1].PresOut, c.pOut, 0.002 * drop) << name;
            EXPECT_NEAR(gPipe[1].Tot.Flow.Calc, std::stod(c.flow), 1e-9) << name;
        }
    }
}

// Beyond its capacity the same tube chokes: the case names the line, its flow and the most it
// passes from its feed. Reference: isothermal choking, f L/D = (1 - M^2)/M^2 + ln M^2 for the
// inlet Mach number M against sqrt(R T / M), with the Colebrook f at 1.5 t/h (0.02958), gives
// 0.63763 t/h.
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
        "of 1.5 t/h is beyond its capacity of about ";
    const size_t at = log.find(lead);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NEAR(std::stod(log.substr(at + lead.size())), 0.63763, 0.002);
    EXPECT_NE(log.find(" t/h from 2000 kPag upstream.", at), std::string::npos) << log;
}

// A case that ends without converging names what drove it: the items its last passes moved
// most, the items whose pressures fell below zero absolute, and then the line whose own drop
// took them there; not only the product or feed whose pressure was reset.
TEST(SolvedInvariantsRunTest, CaseThatDoesNotConvergeNamesWhatDroveIt) {
    const std::string fewPasses = R"("\GEN",0,"MITER",30)";
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> lines;
        std::vector<std::string> named;  // in the case's message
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
        {"valve xT 1e-6 on gas",
         "valve_rating",
         {{R"("\PIPE",1,"NAME")", R"("\PIPE",1,"NAME","L1","Gas line")"
                                  "\r\n"
                                  R"("\PIPE",1,"LF",0,0,0)"
                                  "\r\n"
                                  R"("\PIPE",1,"VAPVISC",0.011,0.011,0.011,"cP")"
                                  "\r\n"
                                  R"("\PIPE",1,"VAPMW",16,16,16)"
                                  "\r\n"
                                  R"("\PIPE",1,"VAPZ",1,1,1)"
                                  "\r\n"
                                  R"("\PIPE",1,"VAPK",1.3,1.3,1.3)"},
          {R"("\PIPE",2,"NAME")", R"("\PIPE",2,"NAME","L2","Gas line")"
                                  "\r\n"
                                  R"("\PIPE",2,"LF",0,0,0)"
                                  "\r\n"
                                  R"("\PIPE",2,"VAPVISC",0.011,0.011,0.011,"cP")"
                                  "\r\n"
                                  R"("\PIPE",2,"VAPMW",16,16,16)"
                                  "\r\n"
                                  R"("\PIPE",2,"VAPZ",1,1,1)"
                                  "\r\n"
                                  R"("\PIPE",2,"VAPK",1.3,1.3,1.3)"},
          {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","",0,"t/h")"},
          {R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","50",0)"},
          {R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","100",0)"},
          {R"("\VALVE",1,"XT")", R"("\VALVE",1,"XT",1E-6)"},
          {R"("\GEN",0,"MSOS")", R"("\GEN",0,"MSOS",1E-6)"}},
         {"the pressure moved most at Valve FV-1"}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> lines = c.lines;
        lines.emplace_back(R"("\GEN",0,"MITER")", fewPasses);
        const std::string name = Named(c.name);
        const auto run = RunTool(CraftedFixture(c.fixture, lines, name), "", name);
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        const size_t at = log.find("Hydraulic solution NOT reached after 30 iterations.");
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << log;
        const size_t from = log.rfind("\r\n", at) + 2;
        const std::string message = log.substr(from, log.find("\r\n", at) - from);
        for (const std::string& n : c.named)
            EXPECT_NE(message.find(n), std::string::npos) << c.name << "\n" << message;
    }
}

}  // namespace
}  // namespace nolv
