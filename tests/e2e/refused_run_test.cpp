// Projects whose input or result is meaningless, run by nolv-run: each is refused before the
// solve, or fails after it, with an "Error!" line naming the item and the cause, and never
// exits as a clean run.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"

namespace nolv {
namespace {

using e2e::CraftedFixture;
using e2e::ReadText;
using e2e::RunTool;

constexpr const char kRefused[] = "Runlog - Problem solution NOT reached.";

TEST(RefusedRunTest, MeaninglessInputIsRefusedNamingItsItem) {
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::pair<std::string, std::string>> lines;
        const char* error;  // the run log's line
    } cases[] = {
        {"tank level",
         "feed_line_product",
         {{R"("\FEED",1,"TYPE")", R"("\FEED",1,"TYPE","Tank")"},
          {R"("\FEED",1,"LEVELH")", R"("\FEED",1,"LEVELH","1e7",0,"m",1000,"kg/m3","")"}},
         "Error! Feed F1 level of case 1 is invalid (10,000,000.0): its domain is above -100,000.0 "
         "and below 100,000.0 m."},
        {"vessel level",
         "pump_to_vessel",
         {{R"("\VESSEL",1,"LEVELH")", R"("\VESSEL",1,"LEVELH","5;1e7",0,"m",1000,"kg/m3","")"},
          {R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1;2")"}},
         "Error! Vessel D-1 heavy level of case 2 is invalid (10,000,000.0): its domain is 0.0 to "
         "below 100,000.0 m."},
        // A layer's level is its top's height above the vessel's bottom.
        {"vessel level below its bottom",
         "pump_to_vessel",
         {{R"("\VESSEL",1,"LEVELH")", R"("\VESSEL",1,"LEVELH","-2",0,"m",1000,"kg/m3","")"}},
         "Error! Vessel D-1 heavy level of case 1 is invalid (-2.0): its domain is 0.0 to below "
         "100,000.0 m."},
        {"valve opening below 0",
         "valve_rating",
         {{R"("\VALVE",1,"CV")", R"("\VALVE",1,"CV","100",0)"},
          {R"("\VALVE",1,"OPEN")", R"("\VALVE",1,"OPEN","-20",0)"}},
         "Error! Valve FV-1 opening of case 1 is invalid (-20): its domain is 0 or above."},
        {"orifice bore at the line's",
         "orifice_rating",
         {{R"("\FO",1,"BORE")", R"("\FO",1,"BORE","0.1",0)"}},
         "Error! Orifice FE-1 bore is invalid (100.0 mm): beta 1 in its inlet line."},
        {"orifice without holes",
         "orifice_rating",
         {{R"("\FO",1,"HOLES")", R"("\FO",1,"HOLES",0)"}},
         "Error! Orifice FE-1 holes is invalid (0): its domain is 1 to 32767."},
        {"orifice coefficient that shuts the line",
         "orifice_rating",
         {{R"("\FO",1,"CD")", R"("\FO",1,"CD","1e-9",0)"}},
         "Error! Orifice FE-1 discharge coefficient is invalid (1E-09): its domain is 0.01 or "
         "above."},
        {"orifice bore 0",
         "orifice_rating",
         {{R"("\FO",1,"BORE")", R"("\FO",1,"BORE","0",0)"}},
         "Error! Orifice FE-1 bore is invalid (0.0): its domain is above 0.0 mm."},
        {"orifice beta 1",
         "orifice_rating",
         {{R"("\FO",1,"BETA")", R"("\FO",1,"BETA","1",0)"}},
         "Error! Orifice FE-1 beta of case 1 is invalid (1): its domain is above 0 and below "
         "1."},
        // Of no type the orifice has no coefficient.
        {"orifice type blank",
         "orifice_rating",
         {{R"("\FO",1,"TYPE")", R"("\FO",1,"TYPE","")"}},
         "Error! Orifice FE-1 type is invalid (\"\"): its choices are Orifice, Quadrant, "
         "Nozzle "
         "or Venturi."},
        {"orifice type of no list",
         "orifice_rating",
         {{R"("\FO",1,"TYPE")", R"("\FO",1,"TYPE","Sparger")"}},
         "Error! Orifice FE-1 type is invalid (\"Sparger\"): its choices are Orifice, "
         "Quadrant, "
         "Nozzle or Venturi."},
        {"pump curve of more points than it holds",
         "pump_to_vessel",
         {{R"("\PUMP",1,"CURNP")", R"("\PUMP",1,"CURNP",50)"}},
         "Error! Pump P-101 curve point count is invalid (50): its domain is 0 to 10."},
        {"pump curve flows not ascending",
         "pump_to_vessel",
         {{R"("\PUMP",1,"DP")", R"("\PUMP",1,"DP","C",0,"kPag")"},
          {R"("\PUMP",1,"CURNP")", R"("\PUMP",1,"CURNP",3)"},
          {R"("\PUMP",1,"CURQ")", R"("\PUMP",1,"CURQ","0","100","50","","","","","","","","m3/h")"},
          {R"("\PUMP",1,"CURH")", R"("\PUMP",1,"CURH","60","50","40","","","","","","","","m")"}},
         "Error! Pump P-101 curve flow 3 is invalid (50.0 m3/h): the curve flows must ascend."},
        {"pump speed 0 for the NPSH estimate",
         "pump_to_vessel",
         {{R"("\PUMP",1,"NPSHRE")", R"("\PUMP",1,"NPSHRE",1,0,"rpm",9000)"}},
         "Error! Pump P-101 speed is invalid (0): its domain is above 0."},
        // A junction is one point: its nozzles have one elevation.
        {"junction nozzles at two elevations",
         "parallel_lines",
         {{R"("\JUNC",1,"NOZO",1)", R"("\JUNC",1,"NOZO",1,2,50,"m")"}},
         "Error! Junction J1 nozzle elevations disagree (inlet nozzle 1 0.0 m, outlet nozzle 1 "
         "50.0 m): a junction has one elevation."},
        // A vessel nozzle's elevation is its height above the vessel's bottom.
        {"vessel nozzle below the vessel",
         "pump_to_vessel",
         {{R"("\VESSEL",1,"NOZLO",1)",
           R"("\VESSEL",1,"NOZLO",1,3,-10,"m",0,"kPag",0,0,0,0,"kPag")"}},
         "Error! Vessel D-1 outlet nozzle 1 elevation is invalid (-10.0): its domain is 0.0 to "
         "below 100,000.0 m."},
        {"two lines L1",
         "parallel_lines",
         {{R"("\PIPE",2,"NAME")", R"("\PIPE",2,"NAME","L1","Water line")"}},
         "Error! Line number L1 is used twice (items 1 and 2)."},
        {"two junctions J1",
         "parallel_lines",
         {{R"("\JUNC",2,"NAME")", R"("\JUNC",2,"NAME","J1","Join")"}},
         "Error! Junction number J1 is used twice (items 1 and 2)."},
        {"case list",
         "feed_line_product",
         {{R"("\GEN",0,"CASENO")", R"("\GEN",0,"CASENO","1;nan;-3;1e9")"}},
         "Error! Run case number is invalid (nan)."},
        {"damping",
         "feed_line_product",
         {{R"("\GEN",0,"MHDAMP")", R"("\GEN",0,"MHDAMP",1.5)"}},
         "Error! Dampening factor is invalid (1.5): its domain is above 0 and up to 1."},
        {"damping 0",
         "feed_line_product",
         {{R"("\GEN",0,"MHDAMP")", R"("\GEN",0,"MHDAMP",0)"}},
         "Error! Dampening factor is invalid (0): its domain is above 0 and up to 1."},
        {"flash damping",
         "feed_line_product",
         {{R"("\GEN",0,"MXYDAMP")", R"("\GEN",0,"MXYDAMP",-0.5)"}},
         "Error! Flash dampening factor is invalid (-0.5): its domain is above 0 and up to 1."},
        {"tolerance",
         "feed_line_product",
         {{R"("\GEN",0,"MSOS")", R"("\GEN",0,"MSOS",0)"}},
         "Error! Maximum average error size is invalid (0): its domain is above 0."},
        {"passes",
         "feed_line_product",
         {{R"("\GEN",0,"MITER")", R"("\GEN",0,"MITER",-1)"}},
         "Error! Maximum number of iterations is invalid (-1): its domain is 1 to 32767."},
        // No atmosphere on the earth's surface: a slip of unit or digit.
        {"atmosphere of no place",
         "feed_line_product",
         {{R"("\GEN",0,"PATM")", R"("\GEN",0,"PATM",20,"kPag")"}},
         "Error! Atmospheric pressure is invalid (20): its domain is 30 to 110 kPa."},
        {"temperature below absolute zero",
         "feed_line_product",
         {{R"("\PIPE",1,"TEMP")", R"("\PIPE",1,"TEMP",-273.5,-273.5,-273.5,"C")"}},
         "Error! Line L1 inlet temperature is invalid (-273.5): its domain is above -273.15 "
         "C."},
        {"inside diameter too small",
         "feed_line_product",
         {{R"("\PIPE",1,"ID")", R"("\PIPE",1,"ID","1e-9",0,"m")"}},
         "Error! Line L1 inside diameter is invalid (0.000001): its domain is 0.001 to 10,000.0 "
         "mm."},
    };
    // The fixtures as they stand run clean.
    for (const char* fixture : {"orifice_rating", "pump_to_vessel", "parallel_lines"})
        EXPECT_EQ(RunTool(e2e::Fixture(fixture), "", std::string("sound_") + fixture).exitCode, 0)
            << fixture;
    for (const auto& c : cases) {
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ' || ch == '\'') ch = '_';
        const auto run = RunTool(CraftedFixture(c.fixture, c.lines, name), "", name);
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(kRefused), std::string::npos) << c.name << "\n" << run.out;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        EXPECT_NE(log.find("Check input.\r\n" + std::string(c.error) + "\r\n"), std::string::npos)
            << c.name << "\n"
            << log;
        EXPECT_EQ(log.find("Iter ="), std::string::npos) << c.name;
    }
}

// A fixed flow through a check valve against its direction: the valve's shut resistance
// converges to pressures beyond all bounds, and the case fails naming the valve in its log,
// its verdict and its report.
TEST(RefusedRunTest, FlowForcedThroughAShutCheckValveFailsTheCase) {
    const std::string project =
        CraftedFixture("check_valve_reverse",
                       {{R"("\PROD",1,"PRES")", R"("\PROD",1,"PRES","",0,"kPag")"},
                        {R"("\PIPE",1,"TFLOW")", R"("\PIPE",1,"TFLOW","-10",0,"t/h")"}},
                       "forced_reverse");
    const auto run = RunTool(project, "", "forced_reverse");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("Runlog - Case 1 solution NOT reached: implausible pressures."),
              std::string::npos)
        << run.out;
    const std::string error =
        "Case 1 Error! Check NRV-1 pressure drop is implausible (-1E+11 kPa): a "
        "reverse flow is forced through it.";
    EXPECT_NE(ReadText(run.dir + "/runlog.txt").find(error + "\r\n"), std::string::npos);
    EXPECT_NE(ReadText(run.dir + "/resulth.rtf").find(error), std::string::npos);
}

// A temperature above the bound is put back to 25 C for the whole run: the report's warnings
// say so for the line, not only the run log.
TEST(RefusedRunTest, ResetTemperatureIsAmongTheReportsWarnings) {
    const std::string project = CraftedFixture(
        "feed_line_product", {{R"("\PIPE",1,"TEMP")", R"("\PIPE",1,"TEMP",2e5,2e5,2e5,"C")"}},
        "reset_temperature");
    const auto run = RunTool(project, "", "reset_temperature");
    EXPECT_NE(
        ReadText(run.dir + "/runlog.txt").find("Warning! Inlet temperature for line 1 reset."),
        std::string::npos);
    const std::string report = ReadText(run.dir + "/resulth.rtf");
    const size_t warnings = report.find("WARNINGS & ERRORS");
    ASSERT_NE(warnings, std::string::npos);
    EXPECT_NE(report.find("Warning! Line L1 inlet temperature reset.", warnings),
              std::string::npos);
    EXPECT_NE(report.find("Warning! Line L1 outlet temperature reset.", warnings),
              std::string::npos);
}

}  // namespace
}  // namespace nolv
