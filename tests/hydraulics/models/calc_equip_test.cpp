// The equipment calculators on an in-memory page: inputs typed as display texts, results
// against python3-fluids (values and how they were computed:
// tests/data/calc_equip/fluids_reference.py), refusals and what they leave stored.
#include "hydraulics/models/calc_equip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/models/pipe_dp.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/units.h"

namespace nolv {
namespace {

struct Cell {
    int row;
    std::string text;
};

class CalcEquipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        gDirLib = std::string(NOLV_SOURCE_DIR) + "/data/Lib/";
        PipeDB_Read();
        Units = "Metric";
        SetUnitSet(Units);
        host_.messages.clear();
    }
    // Shows the record, types the cells, calculates and (when asked to) shows again.
    template <class Show, class Calc>
    bool Run(CalcTable& page, Show show, Calc calc, const std::vector<Cell>& cells) {
        show(page);
        for (const Cell& c : cells) page.SetText(c.row, 2, c.text);
        const bool ok = calc(page);
        if (ok) show(page);
        return ok;
    }
    bool Pipe(const std::vector<Cell>& cells) { return Run(pipe_, PipeCalcShow, PipeCalc, cells); }
    bool Valve(const std::vector<Cell>& cells) {
        return Run(valve_, ValveCalcShow, ValveCalc, cells);
    }
    bool Orifice(const std::vector<Cell>& cells) {
        return Run(orifice_, OrificeCalcShow, OrificeCalc, cells);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (const auto& s : host_.messages) m.push_back(s.text);
        return m;
    }
    static double Num(const std::string& s) {
        double x = 0;
        EXPECT_TRUE(ParseNumber(s, x)) << s;
        return x;
    }

    CalcTable pipe_{kPipeCalcRows}, valve_{kValveCalcRows}, orifice_{kOrificeCalcRows};
    ScriptedHost host_;
    ScopedHost scoped_{host_};
};

// ---- Pipe ----

TEST_F(CalcEquipTest, PipeDefaultsGiveTheColebrookDropOfWaterInFourInchSchedule40) {
    ASSERT_TRUE(Pipe({}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(pipe_.Text(13, 2), "102.26");
    EXPECT_EQ(pipe_.Text(14, 2), "0.338217");
    EXPECT_NEAR(gToolPipe.DPL, 1.340686, 1.340686 * 1e-3);
    EXPECT_EQ(pipe_.Text(15, 1), "kPa/100m");
    for (int r = 16; r <= 21; ++r) EXPECT_EQ(pipe_.Text(r, 2), "0.0") << r;
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(pipe_.Text(r, 2), "-") << r;
    for (int r = 12; r <= 25; ++r) EXPECT_EQ(pipe_.ValueType(r), 0) << r;
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(pipe_.ValueType(r), 1) << r;
    EXPECT_EQ(pipe_.Text(6, 2), "10,000.0");
    EXPECT_EQ(pipe_.Text(11, 2), "0.0457");
}

TEST_F(CalcEquipTest, PipeSinglePhaseDropsMatchDarcyWeisbach) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        double vel, dp100;
    };
    const Case cases[] = {
        {"gas", {{3, "1000"}, {4, "20"}, {5, "0.015"}, {6, "0"}}, 1.691087, 0.511734},
        {"laminar oil", {{6, "1000"}, {7, "900"}, {8, "1000"}}, 0.037580, 11.499844},
    };
    for (const Case& c : cases) {
        NewProject();
        ASSERT_TRUE(Pipe(c.cells)) << c.name;
        EXPECT_TRUE(Messages().empty()) << c.name;
        EXPECT_NEAR(gToolPipe.VelAvg, c.vel, c.vel * 1e-5) << c.name;
        EXPECT_NEAR(gToolPipe.DPL, c.dp100, c.dp100 * 2e-3) << c.name;
        EXPECT_EQ(gToolPipe.SizDPL, 0) << c.name;
        EXPECT_EQ(gToolPipe.RegH1, "-") << c.name;
    }
}

TEST_F(CalcEquipTest, PipeTwoPhaseRowsEachEqualTheModelUnderTheirMethodAndSettingsComeBack) {
    MethodCompFlow = "Isothermal";
    MethodTwoPhaseFlow = "Lockhart-Martinelli";
    MethodDuklerHoldUp = "Hughmark";
    ASSERT_TRUE(Pipe({{3, "1000"}, {4, "20"}, {5, "0.015"}, {6, "9000"}, {7, "800"}, {8, "0.5"}}));
    EXPECT_EQ(MethodCompFlow, "Isothermal");
    EXPECT_EQ(MethodTwoPhaseFlow, "Lockhart-Martinelli");
    EXPECT_EQ(MethodDuklerHoldUp, "Hughmark");
    EXPECT_NEAR(gToolPipe.LFAvg, 0.9, 1e-12);

    struct Row {
        const char* method;
        const char* holdUp;
        double PipeRec::*slot;
    };
    const Row rows[] = {{"Homogeneous", "Hughmark", &PipeRec::DPL},
                        {"Lockhart-Martinelli", "Hughmark", &PipeRec::SizDPL},
                        {"Chisholm", "Hughmark", &PipeRec::SizVelMax},
                        {"Chenoweth-Martin", "Hughmark", &PipeRec::SizVelMin},
                        {"Dukler", "Hughmark", &PipeRec::SizVCMax},
                        {"Dukler", "GPSA", &PipeRec::SizVCMin},
                        {"Beggs-Brill", "GPSA", &PipeRec::DPElev}};
    PipeRec probe = gToolPipe;
    std::vector<double> seen;
    for (const Row& r : rows) {
        MethodCompFlow = "Incompressible";
        MethodTwoPhaseFlow = r.method;
        MethodDuklerHoldUp = r.holdUp;
        const double expect = PipeW2(probe, 0.10226, 0.10226, "dP100");
        EXPECT_GT(expect, 0) << r.method;
        EXPECT_DOUBLE_EQ(gToolPipe.*r.slot, expect) << r.method << " " << r.holdUp;
        seen.push_back(expect);
    }
    // The two holdups really differ, so the rows are not one call shown twice.
    EXPECT_NE(seen[4], seen[5]);
    EXPECT_NE(gToolPipe.RegH1, "-");
    EXPECT_NE(gToolPipe.RegV2, "-");
    EXPECT_NE(pipe_.Text(22, 2), "");
}

TEST_F(CalcEquipTest, PipeLiquidFractionAtTheLimitsCountsAsSinglePhase) {
    // After a two-phase result the single-phase case clears every two-phase row.
    // 1 and 9999 kg/h of 10 t/h: LF exactly 0.0001 and 0.9999.
    for (const char* liq : {"1", "9999"}) {
        ASSERT_TRUE(
            Pipe({{3, "1000"}, {4, "20"}, {5, "0.015"}, {6, "9000"}, {7, "800"}, {8, "0.5"}}));
        ASSERT_GT(gToolPipe.DPElev, 0);
        const std::string vap = liq == std::string("1") ? "9999" : "1";
        ASSERT_TRUE(Pipe({{3, vap}, {6, liq}}));
        EXPECT_EQ(gToolPipe.LFAvg, liq == std::string("1") ? 0.0001 : 0.9999);
        EXPECT_GT(gToolPipe.DPL, 0) << liq;
        for (int r = 16; r <= 21; ++r) EXPECT_EQ(pipe_.Text(r, 2), "0.0") << liq << " row " << r;
        for (int r = 22; r <= 25; ++r) EXPECT_EQ(pipe_.Text(r, 2), "-") << liq << " row " << r;
    }
}

TEST_F(CalcEquipTest, PipeRefusalsStoreNothingOrOnlyTheFlowsAndProperties) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        bool result;
        const char* message;
        double liqFlow;  // stored afterwards, t/h
    };
    const Case cases[] = {
        {"direct ID",
         {{6, "5000"}, {10, "ID"}},
         false,
         "Error! Invalid diameter/schedule combination.\r\nField: Pipes - Pipe - Size",
         10},
        {"size unknown",
         {{6, "5000"}, {9, "4.1"}},
         false,
         "Error! Invalid diameter/schedule combination.\r\nField: Pipes - Pipe - Size",
         10},
        {"schedule case",
         {{6, "5000"}, {10, "xs"}},
         false,
         "Error! Invalid diameter/schedule combination.\r\nField: Pipes - Pipe - Size",
         10},
        {"liquid density empty",
         {{6, "5000"}, {7, ""}, {9, "6"}},
         true,
         "Error! Invalid density or viscosity.\r\nField: Pipes - Liquid - Density",
         5},
        {"gas without density",
         {{3, "5000"}, {4, "0"}, {5, "0.015"}, {6, "0"}, {9, "6"}},
         true,
         "Error! Invalid density or viscosity.\r\nField: Pipes - Vapor - Density",
         0},
        {"gas without viscosity",
         {{3, "5000"}, {4, "20"}, {5, ""}, {6, "0"}, {9, "6"}},
         true,
         "Error! Invalid density or viscosity.\r\nField: Pipes - Vapor - Viscosity",
         0},
    };
    for (const Case& c : cases) {
        NewProject();
        ASSERT_TRUE(Pipe({}));
        const PipeRec before = gToolPipe;
        host_.messages.clear();
        EXPECT_EQ(Pipe(c.cells), c.result) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(gToolPipe.Liq.Flow, c.liqFlow) << c.name;
        // Size, schedule and every result keep their values.
        EXPECT_EQ(gToolPipe.Geom.Dia.Calc, before.Geom.Dia.Calc) << c.name;
        EXPECT_EQ(gToolPipe.Geom.ID.Calc, before.Geom.ID.Calc) << c.name;
        EXPECT_EQ(gToolPipe.DPL, before.DPL) << c.name;
        EXPECT_EQ(gToolPipe.VelAvg, before.VelAvg) << c.name;
        if (!c.result) {
            EXPECT_EQ(pipe_.Text(6, 2), "5000") << c.name;  // as typed
        }
    }
}

TEST_F(CalcEquipTest, PipeEmptyRoughnessAndNegativeFlowsAreRead) {
    ASSERT_TRUE(Pipe({{6, "-7000"}, {11, ""}}));
    EXPECT_EQ(gToolPipe.Geom.Eps.Calc, 0.0000457);
    EXPECT_EQ(pipe_.Text(11, 2), "0.0457");
    EXPECT_EQ(pipe_.Text(6, 2), "7,000.0");
    ASSERT_TRUE(Pipe({{3, ""}, {6, ""}}));
    EXPECT_EQ(gToolPipe.LFAvg, 1);
    EXPECT_EQ(gToolPipe.VelAvg, 0);
}

// ---- Valve ----

TEST_F(CalcEquipTest, ValveDefaultsSizeTheLiquidValve) {
    MethodValveDen = "Homogeneous";
    ASSERT_TRUE(Valve({}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_NEAR(gToolValve.Cv.Calc, 8.7432, 8.7432 * 0.003);  // IEC 60534 liquid, no FR
    // The page as shown, the liquid choked method's inputs among them: the template's FL, and
    // no vapour pressure nor critical pressure typed (no test of the liquid's choking).
    for (const auto& [row, text] :
         {std::pair{3, "0.0"}, std::pair{6, "10,000.0"}, std::pair{11, "0.9"}, std::pair{12, ""},
          std::pair{13, ""}, std::pair{15, "8.7563"}, std::pair{16, "1.0"},
          std::pair{17, "Homogeneous"}, std::pair{18, "No"}})
        EXPECT_EQ(valve_.Text(row, 2), text) << row;
    for (int r = 1; r <= 13; ++r) EXPECT_EQ(valve_.ValueType(r), 1) << r;
    for (int r = 14; r <= 18; ++r) EXPECT_EQ(valve_.ValueType(r), 0) << r;
}

// IEC 60534-2-1's liquid examples sized as the network's valves size them: water at 363 K
// (965.4 kg/m3, vapour pressure 70.1 kPa, critical 22120 kPa), 360 m3/h from 680 to 220 kPa
// absolute. Under the liquid choked method "FL" the ball valve (FL 0.6) is choked: its drop
// of 460 kPa is beyond FL^2 (P1 - FF Pv) = 220.97 kPa, and it needs
// C = W / (N6 FL sqrt((P1 - FF Pv) rho)) = 275.63 (N6 2.73 for kg/h, kPa, kg/m3; the
// standard's volumetric form with N1 0.0865 gives 275.09). The globe valve (FL 0.9) is not:
// 220.97 is below 0.81 (613.81) = 497.19 kPa, and it needs W / (N6 sqrt(460 rho)) = 191.04.
// Under "2Phase" the ball valve is sized on its whole drop, 191.04, and not choked. Figures by
// hand from the standard's equations.
TEST_F(CalcEquipTest, LiquidValveChokesAsIecSaysUnderTheLiquidChokedMethod) {
    MethodValveDen = "Homogeneous";
    struct Case {
        const char* method;
        const char* fl;
        double cv;
        int choke;
        const char* density;
    };
    const Case cases[] = {{"FL", "0.6", 275.6295, -1, "FL"},
                          {"FL", "0.9", 191.0357, 0, "FL"},
                          {"2Phase", "0.6", 191.0357, 0, "Homogeneous"}};
    for (const Case& c : cases) {
        MethodValveFlashLiq = c.method;
        ASSERT_TRUE(Valve({{3, "0"},
                           {6, "347544"},
                           {7, "965.4"},
                           {8, "578.675"},
                           {9, "460"},
                           {11, c.fl},
                           {12, "-31.225"},
                           {13, "22018.675"}}));
        EXPECT_TRUE(Messages().empty()) << c.method << " " << c.fl;
        EXPECT_NEAR(gToolValve.Cv.Calc, c.cv, c.cv * 1e-5) << c.method << " " << c.fl;
        EXPECT_EQ(gToolValve.Choke, c.choke) << c.method << " " << c.fl;
        EXPECT_EQ(valve_.Text(17, 2), c.density);
        EXPECT_EQ(valve_.Text(18, 2), c.choke ? "Yes" : "No");
        EXPECT_EQ(valve_.Text(12, 2), "-31.225");
    }
    // Choked, the Cv goes with 1 / FL however small FL is, as the standard's C = W / (N6 FL
    // sqrt((P1 - FF Pv) rho)) does, though FL^2 underflows.
    MethodValveFlashLiq = "FL";
    double cvFL = 0;
    for (const char* fl : {"0.8", "1E-6", "1E-300"}) {
        ASSERT_TRUE(Valve({{3, "0"},
                           {6, "347544"},
                           {7, "965.4"},
                           {8, "578.675"},
                           {9, "460"},
                           {11, fl},
                           {12, "-31.225"},
                           {13, "22018.675"}}));
        EXPECT_TRUE(Messages().empty()) << fl;
        ASSERT_EQ(gToolValve.Choke, -1) << fl;
        if (cvFL == 0) cvFL = gToolValve.Cv.Calc * 0.8;
        EXPECT_NEAR(gToolValve.Cv.Calc * std::stod(fl), cvFL, cvFL * 1e-9) << fl;
    }
    EXPECT_NEAR(cvFL, 275.6295 * 0.6, 275.6295 * 0.6 * 1e-5);
    MethodValveFlashLiq = "2Phase";
}

TEST_F(CalcEquipTest, GasValveCvMatchesIecSizingAndChokes) {
    struct Case {
        const char* dp;
        double cv;
        int choke;
    };
    for (const Case& c : {Case{"200", 40.1049, 0}, Case{"800", 27.6720, -1}}) {
        ASSERT_TRUE(
            Valve({{3, "5000"}, {4, "12.362835"}, {5, "1.4"}, {6, "0"}, {9, c.dp}, {10, "0.72"}}));
        EXPECT_TRUE(Messages().empty());
        EXPECT_NEAR(gToolValve.Cv.Calc, c.cv, c.cv * 0.01) << c.dp;
        EXPECT_EQ(gToolValve.Choke, c.choke) << c.dp;
        EXPECT_LT(gToolValve.Y, 1) << c.dp;
    }
}

TEST_F(CalcEquipTest, ValveRefusalsAndChecks) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {"outlet below zero",
         {{8, "100"}, {9, "250"}},
         false,
         "Error! Outlet pressure less than zero absolute."},
        {"outlet exactly zero",
         {{8, "0"}, {9, "101.325"}},
         false,
         "Error! Outlet pressure less than zero absolute."},
        {"pressure rise across the valve",
         {{8, "100"}, {9, "-28"}},
         true,
         "Error! Valve pressure drop less than zero.\r\nField: Valves - Pressure - Drop"},
        {"vapour density 0",
         {{3, "100"}, {4, "0"}, {5, "1.3"}},
         true,
         "Error! Invalid vapor density or Cp/Cv.\r\nField: Valves - Vapor - Density"},
        {"vapour Cp/Cv 0",
         {{3, "100"}, {4, "5"}, {5, ""}},
         true,
         "Error! Invalid vapor density or Cp/Cv.\r\nField: Valves - Vapor - Cp/Cv"},
        {"liquid density 0",
         {{7, ""}},
         true,
         "Error! Invalid liquid density.\r\nField: Valves - Liquid - Density"},
        {"gas without xT",
         {{3, "100"}, {4, "5"}, {5, "1.3"}, {10, ""}},
         true,
         "Error! Invalid valve xT.\r\nField: Valves - Valve - xT"},
        // What the liquid choked method reads of a liquid, at and just beyond its bounds,
        // each refused in its own words.
        {"liquid FL 0",
         {{11, "0"}, {12, "100"}},
         true,
         "Error! Invalid valve FL.\r\nField: Valves - Valve - FL"},
        {"liquid FL negative",
         {{11, "-0.6"}, {12, "100"}},
         true,
         "Error! Invalid valve FL.\r\nField: Valves - Valve - FL"},
        {"liquid FL above 1",
         {{11, "1.0000001"}, {12, "100"}},
         true,
         "Error! Invalid valve FL.\r\nField: Valves - Valve - FL"},
        {"vapour pressure below zero absolute",
         {{12, "-101.326"}},
         true,
         "Error! Invalid vapor pressure.\r\nField: Valves - Liquid - Vapor pres"},
        {"critical pressure at zero absolute",
         {{12, "100"}, {13, "-101.325"}},
         true,
         "Error! Invalid critical pressure.\r\nField: Valves - Liquid - Critical pres"},
    };
    for (const Case& c : cases) {
        NewProject();
        MethodValveDen = "HEMOmega";
        MethodValveFlashLiq = "FL";
        ASSERT_TRUE(Valve({}));
        const double cv = gToolValve.Cv.Calc;
        ASSERT_GT(cv, 0);
        host_.messages.clear();
        EXPECT_EQ(Valve(c.cells), c.result) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        if (c.result) {
            // The inputs are stored and shown again; no result stays beside them, on the
            // page or in the project.
            EXPECT_EQ(gToolValve.Cv.Calc, 0) << c.name;
            EXPECT_EQ(gToolValve.MDen, "") << c.name;
            for (int r : {15, 16, 17, 18}) EXPECT_EQ(valve_.Text(r, 2), "") << c.name << r;
            EXPECT_EQ(gToolValve.P1, StrVal(valve_.Text(8, 2))) << c.name;
        } else {
            // Refused before anything is read: the record is as it was.
            EXPECT_EQ(gToolValve.Cv.Calc, cv) << c.name;
            EXPECT_EQ(gToolValve.P1, 1000) << c.name;
        }
    }
    // At the bounds themselves the liquid is sized: FL 1 and one just above 0, a vapour
    // pressure of zero absolute, a critical pressure just above zero absolute.
    for (const std::vector<Cell>& cells :
         {std::vector<Cell>{{12, "100"}, {11, "1"}}, std::vector<Cell>{{12, "100"}, {11, "1E-300"}},
          std::vector<Cell>{{12, "-101.325"}},
          std::vector<Cell>{{12, "-101.325"}, {13, "-101.3"}}}) {
        NewProject();
        MethodValveFlashLiq = "FL";
        host_.messages.clear();
        ASSERT_TRUE(Valve(cells));
        EXPECT_TRUE(Messages().empty()) << cells.back().text;
        EXPECT_EQ(gToolValve.MDen, "FL") << cells.back().text;
        EXPECT_GT(gToolValve.Cv.Calc, 0) << cells.back().text;
    }
    // A calculation after a refusal fills the results again.
    NewProject();
    MethodValveFlashLiq = "FL";
    ASSERT_TRUE(Valve({{11, "1.5"}, {12, "100"}}));
    ASSERT_TRUE(Valve({{11, "0.9"}}));
    EXPECT_EQ(valve_.Text(15, 2), FormatNum(gToolValve.Cv.Calc, 6, 20));
    EXPECT_GT(gToolValve.Cv.Calc, 0);
    MethodValveFlashLiq = "2Phase";
}

// A critical pressure left empty is none typed, as the valve dialog's empty box: the liquid is
// tested at the default one (no fluid here to know its own), and the box stays empty.
TEST_F(CalcEquipTest, ValveCriticalPressureLeftEmptyIsNoneTyped) {
    MethodValveFlashLiq = "FL";
    ASSERT_TRUE(Valve({{12, "100"}, {13, "5000"}}));
    const double typed = gToolValve.Cv.Calc;
    ASSERT_GT(typed, 0);
    host_.messages.clear();
    ASSERT_TRUE(Valve({{13, " "}}));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_FALSE(ValvePcritTyped(gToolValve));
    EXPECT_EQ(gToolValve.PcritCalc, kValvePcritDefault);
    EXPECT_EQ(gToolValve.Cv.Calc, typed);
    EXPECT_EQ(valve_.Text(13, 2), "");
    MethodValveFlashLiq = "2Phase";
}

// Under the liquid choked method the page's liquid is tested with its typed vapour pressure:
// one above the inlet pressure is warned (the test takes the inlet's, in FF too: FF =
// 0.96 - 0.28 sqrt(P1 / Pc)), and without one the liquid is tested at none, 0 absolute (the
// choked drop FL^2 (P1 + Patm), the largest), which the results say.
TEST_F(CalcEquipTest, LiquidTestTakesItsVapourPressureAtOrBelowTheInlet) {
    MethodValveDen = "Homogeneous";
    MethodValveFlashLiq = "FL";
    const std::vector<Cell> iec = {{3, "0"},   {6, "347544"}, {7, "965.4"},     {8, "578.675"},
                                   {9, "460"}, {11, "0.6"},   {13, "22018.675"}};
    std::vector<Cell> cells = iec;
    cells.push_back({12, ""});
    ASSERT_TRUE(Valve(cells));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(valve_.Text(17, 2), "FL");
    EXPECT_EQ(valve_.Text(18, 2), "Yes (at no vapor pressure)");
    // (Rs is held at 1E-6 at least: the share 1 - FF Rs lies within 1E-6 of 1.)
    const double atNone = 347.544 / (0.00273 * std::sqrt(0.36 * (578.675 + Patm) * 965.4));
    EXPECT_NEAR(gToolValve.Cv.Calc, atNone, atNone * 1e-6);
    // Above the inlet: warned, choked at FL^2 (1 - FF) P1 with FF of P1, however far above
    // (FF of the typed 5000 kPag gave a Cv 29 % small).
    const double ff = 0.96 - 0.28 * std::sqrt((578.675 + Patm) / (22018.675 + Patm));
    const double dp = 0.36 * (1 - ff) * (578.675 + Patm);
    for (const char* above : {"578.676", "5000"}) {
        host_.messages.clear();
        cells.back().text = above;
        ASSERT_TRUE(Valve(cells));
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  "Warning! The liquid at the valve's inlet is below its vapor "
                                  "pressure: its choked drop takes the vapor pressure as the "
                                  "inlet pressure."});
        EXPECT_EQ(valve_.Text(18, 2), "Yes");
        EXPECT_NEAR(gToolValve.Cv.Calc, 347.544 / (0.00273 * std::sqrt(dp * 965.4)), 1e-6) << above;
    }
    // At the inlet pressure itself: no word.
    host_.messages.clear();
    cells.back().text = "578.675";
    ASSERT_TRUE(Valve(cells));
    EXPECT_TRUE(Messages().empty());
    // At or above the critical pressure, typed or the default one (5000 kPag), as a valve of
    // the network whatever gives its vapour pressure: sized with FF at their ratio of 1 (0.68),
    // and warned, never refused.
    for (const auto& [psat, pc] :
         {std::pair{"5000", ""}, std::pair{"5000.001", ""}, std::pair{"4000", "3000"}}) {
        std::vector<Cell> at = iec;
        for (Cell& c : at) {
            if (c.row == 8) c.text = "6000";
            if (c.row == 9) c.text = "5000";
            if (c.row == 13) c.text = pc;
        }
        at.push_back({12, psat});
        host_.messages.clear();
        ASSERT_TRUE(Valve(at)) << psat;
        // Against the default critical pressure the warning names it and the box to type.
        const std::string said = *pc ? "Warning! The vapor pressure lies at or above the critical "
                                       "pressure, where no liquid boils: FF of IEC 60534-2-1 "
                                       "takes their ratio as 1."
                                     : "Warning! The vapor pressure (5,000.0 kPag) lies at or "
                                       "above the critical pressure the FL test takes, 5,000.0 "
                                       "kPag, the default";
        ASSERT_EQ(Messages().size(), 1u) << psat;
        EXPECT_EQ(Messages()[0].rfind(said, 0), 0u) << Messages()[0];
        EXPECT_EQ(valve_.Text(18, 2), "Yes") << psat;
        const double choked = 0.36 * (6000 + Patm - 0.68 * (StrVal(psat) + Patm));
        EXPECT_NEAR(gToolValve.Cv.Calc, 347.544 / (0.00273 * std::sqrt(choked * 965.4)), 1e-6)
            << psat;
    }
    MethodValveFlashLiq = "2Phase";
}

TEST_F(CalcEquipTest, ValveWithoutFlowNeedsNoPropertiesAndGivesCvZero) {
    MethodValveDen = "SumOfCv";
    ASSERT_TRUE(Valve({{3, "0"}, {4, ""}, {5, ""}, {6, "0"}, {7, ""}}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(valve_.Text(15, 2), "0");
    EXPECT_EQ(valve_.Text(16, 2), "1.0");
    EXPECT_EQ(valve_.Text(17, 2), "SumOfCv");
    ASSERT_TRUE(Valve({{6, "-3000"}, {7, "1000"}}));
    EXPECT_EQ(valve_.Text(6, 2), "3,000.0");
}

// ---- Orifice ----

TEST_F(CalcEquipTest, LiquidOrificeMatchesIso5167FlangeTaps) {
    struct Case {
        const char* flow;  // kg/h
        const char* dp;    // permanent, kPa
        double beta, flange;
    };
    const Case cases[] = {{"10000", "10", 0.34845, 11.5859},
                          {"50000", "20", 0.58929, 31.2751},
                          {"100000", "50", 0.64258, 86.2321}};
    for (const Case& c : cases) {
        ASSERT_TRUE(
            Orifice({{7, c.flow}, {8, "1000"}, {9, "1"}, {10, "1000"}, {11, c.dp}, {12, "100"}}));
        EXPECT_TRUE(Messages().empty()) << c.flow;
        EXPECT_NEAR(gToolFO.Beta.Calc, c.beta, c.beta * 0.01) << c.flow;
        EXPECT_NEAR(gToolFO.DPF.Calc, c.flange, c.flange * 0.03) << c.flow;
        EXPECT_NEAR(gToolFO.Bore.Calc, gToolFO.Beta.Calc * 0.1, 1e-6) << c.flow;
        EXPECT_EQ(orifice_.Text(21, 2), "No") << c.flow;
    }
}

TEST_F(CalcEquipTest, OrificeWithoutFlowOrDropIsFullBore) {
    for (const std::vector<Cell>& cells :
         {std::vector<Cell>{{3, "0"}, {7, "0"}}, std::vector<Cell>{{11, "0"}}}) {
        NewProject();
        ASSERT_TRUE(Orifice(cells));
        EXPECT_EQ(orifice_.Text(17, 2), "1.0");
        EXPECT_EQ(orifice_.Text(18, 2), "100.0");
        EXPECT_EQ(orifice_.Text(19, 2), "1.00");
        EXPECT_EQ(orifice_.Text(20, 2), "1.0");
        EXPECT_EQ(orifice_.Text(21, 2), "No");
        EXPECT_EQ(orifice_.Text(22, 2), "0.0");
    }
}

TEST_F(CalcEquipTest, OrificeReadsTypeHolesAndDefaults) {
    ASSERT_TRUE(Orifice({{12, ""}, {13, "  venturi "}, {14, "2.5"}}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(gToolFO.ID1, 0.1);
    EXPECT_EQ(gToolFO.ID2, 0.1);
    EXPECT_EQ(orifice_.Text(12, 2), "100.0");
    EXPECT_EQ(gToolFO.Type, "venturi");
    EXPECT_EQ(gToolFO.Holes, 2);
    ASSERT_TRUE(Orifice({{14, "3.5"}}));
    EXPECT_EQ(gToolFO.Holes, 4);
    ASSERT_TRUE(Orifice({{14, "32767"}}));  // the most a project keeps
    EXPECT_EQ(gToolFO.Holes, 32767);
}

TEST_F(CalcEquipTest, OrificeRefusalsAndChecks) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {"outlet below zero",
         {{10, "5"}, {11, "120"}},
         false,
         "Error! Outlet pressure less than zero absolute."},
        {"vapour viscosity 0",
         {{3, "100"}, {4, "5"}, {5, "0"}, {6, "1.3"}},
         true,
         "Error! Invalid vapor density, viscosity or Cp/Cv.\r\nField: Orifices - Vapor - "
         "Viscosity"},
        {"liquid viscosity 0",
         {{9, "0"}},
         true,
         "Error! Invalid liquid density or viscosity.\r\nField: Orifices - Liquid - Viscosity"},
        // The holes are held to the orifice's own row, before anything is stored.
        {"no holes",
         {{14, "0"}},
         false,
         "Error! Holes is invalid (0): its domain is 1 to 32767.\r\nField: Orifices - Orifice - Nr "
         "Holes"},
        {"holes blank",
         {{14, " "}},
         false,
         "Value required.\r\nField: Orifices - Orifice - Nr Holes"},
        {"holes beyond 16 bits",
         {{14, "32768"}},
         false,
         "Error! Holes is invalid (32768): its domain is 1 to 32767.\r\nField: Orifices - Orifice "
         "- Nr "
         "Holes"},
        {"holes 40000",
         {{14, "40000"}},
         false,
         "Error! Holes is invalid (40000): its domain is 1 to 32767.\r\nField: Orifices - Orifice "
         "- Nr "
         "Holes"},
        {"holes rounding beyond",
         {{14, "32767.5"}},
         false,
         "Error! Holes is invalid (32767.5): its domain is 1 to 32767.\r\nField: Orifices - "
         "Orifice - Nr "
         "Holes"},
        {"unknown type",
         {{13, "Plate"}},
         true,
         "Error! Unknown orifice type.\r\nField: Orifices - Orifice - Type"},
    };
    for (const Case& c : cases) {
        NewProject();
        MethodOrificeDen = "HEMOmega";
        ASSERT_TRUE(Orifice({}));
        const FORec before = gToolFO;
        host_.messages.clear();
        EXPECT_EQ(Orifice(c.cells), c.result) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(gToolFO.Beta.Calc, before.Beta.Calc) << c.name;
        EXPECT_EQ(gToolFO.DPF.Calc, before.DPF.Calc) << c.name;
        EXPECT_EQ(gToolFO.MDen, "Homogeneous") << c.name;
        if (!c.result) {
            EXPECT_EQ(gToolFO.Holes, before.Holes) << c.name;
            EXPECT_EQ(gToolFO.P1, before.P1) << c.name;
            for (const Cell& typed : c.cells) EXPECT_EQ(orifice_.Text(typed.row, 2), typed.text);
        }
    }
}

// A drop too small for any plate in the pipe at the flow (the bore it needs reaches the pipe's:
// 0.001 kPa in 100 mm, or 10 kPa in a 10 mm pipe, at 10 t/h of water) finds no orifice: said
// once, and the results are those of no drop, as for a drop of 0. One the model sizes is shown
// with no word.
TEST_F(CalcEquipTest, OrificeTooSmallADropIsSaidAndShownAsTheFullBore) {
    const std::string said =
        "Warning! No orifice makes so small a drop at this flow in this pipe: the bore it needs "
        "reaches the pipe's. Shown as no orifice (Beta 1.0, the pipe's bore).";
    struct Case {
        const char* drop;  // kPa
        const char* pipe;  // mm
        bool made;
    };
    const Case cases[] = {{"0.001", "100", false}, {"10", "10", false}, {"0.1", "100", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drop) + " kPa in " + c.pipe + " mm");
        NewProject();
        host_.messages.clear();
        ASSERT_TRUE(Orifice({{11, c.drop}, {12, c.pipe}}));
        const double pipe = Num(c.pipe) / 1000;
        EXPECT_EQ(gToolFO.ID1, pipe);
        EXPECT_EQ(gToolFO.DP.Calc, Num(c.drop));
        if (c.made) {
            EXPECT_TRUE(Messages().empty());
            EXPECT_GT(gToolFO.Beta.Calc, 0.7);
            EXPECT_LT(gToolFO.Beta.Calc, 0.9);
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{said});
        EXPECT_EQ(gToolFO.Beta.Calc, 1);
        EXPECT_EQ(gToolFO.Bore.Calc, pipe);
        EXPECT_EQ(gToolFO.CD.Calc, 1);
        EXPECT_EQ(gToolFO.Y, 1);
        EXPECT_EQ(gToolFO.Choke, 0);
        EXPECT_EQ(gToolFO.DPF.Calc, 0);
        EXPECT_EQ(orifice_.Text(17, 2), "1.0");
        EXPECT_EQ(orifice_.Text(18, 2), c.pipe + std::string(".0"));
    }
}

// Under the liquid choked method a vapour pressure at or above the critical pressure holds FF's
// ratio Pv/Pc at 1: with none typed the test takes the default (5,000 kPag), for 6,000 and for
// 30,000 kPag alike. Said, naming the default, where the report says it; a critical pressure
// typed above the vapour pressure gives the liquid's own ratio, without a word.
TEST_F(CalcEquipTest, ValveSaysTheDefaultCriticalPressureHeldItsTest) {
    MethodValveFlashLiq = "FL";
    const auto said = [](const char* pv) {
        return std::string("Warning! The vapor pressure (") + pv +
               " kPag) lies at or above the critical pressure the FL test takes, 5,000.0 kPag, "
               "the default, none typed: FF takes their ratio as 1, and any higher vapor "
               "pressure gives the same Cv. Type the liquid's critical pressure.\r\nField: "
               "Valves - Liquid - Critical pres";
    };
    for (const auto& [pv, shown] : {std::pair{"6000", "6,000.0"}, std::pair{"30000", "30,000.0"}}) {
        host_.messages.clear();
        ASSERT_TRUE(Valve({{8, "40000"}, {9, "30000"}, {12, pv}}));
        EXPECT_EQ(Messages(), std::vector<std::string>{said(shown)});
        EXPECT_FALSE(ValvePcritTyped(gToolValve));
        EXPECT_EQ(gToolValve.PvPc, 1);
        EXPECT_GT(gToolValve.Cv.Calc, 0);
    }
    host_.messages.clear();
    ASSERT_TRUE(Valve({{12, "30000"}, {13, "40000"}}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(gToolValve.Pcrit, 40000);
    EXPECT_LT(gToolValve.PvPc, 1);
    MethodValveFlashLiq = "2Phase";
}

// A page shows six significant digits of each figure; a cell not typed into keeps the record's
// value, not the digits it shows: in British units 10 t/h shows as 22,046.2 lb/h and stays
// 10 t/h through a calculation, while a typed cell takes what was typed.
TEST_F(CalcEquipTest, CellsNotTypedIntoKeepTheRecordsValues) {
    Units = "British";
    SetUnitSet(Units);
    const ValveRec v = gToolValve;
    const FORec o = gToolFO;
    ASSERT_TRUE(Valve({}));
    EXPECT_EQ(valve_.Text(6, 2), "22,046.2");
    EXPECT_EQ(valve_.Text(8, 2), "145.038");
    EXPECT_EQ(gToolValve.W, v.W);
    EXPECT_EQ(gToolValve.P1, v.P1);
    EXPECT_EQ(gToolValve.LiqDen, v.LiqDen);
    ASSERT_TRUE(Orifice({{12, "4"}}));
    EXPECT_EQ(gToolFO.W, o.W);
    EXPECT_EQ(gToolFO.DP.Calc, o.DP.Calc);
    EXPECT_DOUBLE_EQ(gToolFO.ID1, 4 * 0.0254);
    ASSERT_TRUE(Valve({{6, "22046.2"}}));
    EXPECT_DOUBLE_EQ(gToolValve.W, 22046.2 * UnitFactor("t/h") / UnitFactor("lb/h"));
    Units = "Metric";
    SetUnitSet(Units);
}

// Where the user's locale groups thousands with ".", a number typed with a "." followed by
// three digits (the orifice's drop "1.500", the valve's critical pressure "5.000") is refused
// naming its cell, with both readings, before anything is stored; a cell the page wrote itself
// ("1,000.0", "0.72") and a plain decimal ("1.5", "0.500") pass.
TEST_F(CalcEquipTest, AGroupDotTypedUnderADotGroupingLocaleIsRefusedNamingTheCell) {
    MethodValveFlashLiq = "FL";
    ASSERT_TRUE(Orifice({{11, "12.125"}}));  // typed while the locale groups with ","
    gLocaleGroupsWithDot = true;
    host_.messages.clear();
    ASSERT_TRUE(Orifice({}));  // shown as the page wrote it: not the user's typing
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const FORec orifice = gToolFO;
    host_.messages.clear();
    EXPECT_FALSE(Orifice({{11, "1.500"}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Unclear number 1.500: \".\" is the decimal point here, so it reads "
                              "as 1.5. Type 1.5, or 1500 without the dot.\r\nField: Orifices - "
                              "Pres - Drop (permanent)"});
    EXPECT_EQ(gToolFO.DP.Calc, orifice.DP.Calc);
    host_.messages.clear();
    const ValveRec valve = gToolValve;
    EXPECT_FALSE(Valve({{12, "100"}, {13, "5.000"}}));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Field: Valves - Liquid - Critical pres"), std::string::npos);
    EXPECT_EQ(gToolValve.Psat.Input, valve.Psat.Input);
    host_.messages.clear();
    EXPECT_TRUE(Orifice({{11, "1.5"}, {14, "1"}}));
    EXPECT_TRUE(Valve({{12, "0.500"}}));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(gToolFO.DP.Calc, 1.5);
    gLocaleGroupsWithDot = false;
    MethodValveFlashLiq = "2Phase";
}

// ---- All pages ----

// A drop is a difference of pressures: its row names the absolute form of the project's
// gauge unit. The Number and Description go to the project file with the page's last inputs:
// a character its code page lacks is refused before anything is read.
TEST_F(CalcEquipTest, DropsNameTheirUnitAndTextsTheFileCannotHoldAreRefused) {
    const std::pair<const char*, const char*> sets[] = {{"Metric", "kPa"}, {"British", "psi"}};
    for (const auto& [set, drop] : sets) {
        Units = set;
        SetUnitSet(Units);
        ValveCalcShow(valve_);
        OrificeCalcShow(orifice_);
        EXPECT_EQ(valve_.Text(8, 1), UnitsPres) << set;
        EXPECT_EQ(valve_.Text(9, 1), drop) << set;
        EXPECT_EQ(orifice_.Text(10, 1), UnitsPres) << set;
        EXPECT_EQ(orifice_.Text(11, 1), drop) << set;
        EXPECT_EQ(orifice_.Text(22, 1), drop) << set;  // the flange taps' difference
    }
    Units = "Metric";
    SetUnitSet(Units);
    const std::string refusal =
        "Invalid text entry (\u6CF5 not in the project file's character set, Windows-1252).";
    struct Page {
        const char* name;
        std::function<bool(const std::vector<Cell>&)> calc;
        std::function<std::string()> number;
    };
    const Page pages[] = {
        {"pipe", [this](const std::vector<Cell>& c) { return Pipe(c); },
         [] { return gToolPipe.Number + "|" + gToolPipe.Name; }},
        {"valve", [this](const std::vector<Cell>& c) { return Valve(c); },
         [] { return gToolValve.Number + "|" + gToolValve.Name; }},
        {"orifice", [this](const std::vector<Cell>& c) { return Orifice(c); },
         [] { return gToolFO.Number + "|" + gToolFO.Name; }},
    };
    for (const Page& p : pages) {
        for (int row : {1, 2}) {
            SCOPED_TRACE(std::string(p.name) + " row " + std::to_string(row));
            const std::string before = p.number();
            host_.messages.clear();
            EXPECT_FALSE(p.calc({{row, "FV-\u6CF5"}}));
            const std::string page = p.name == std::string("pipe")    ? "Pipes"
                                     : p.name == std::string("valve") ? "Valves"
                                                                      : "Orifices";
            EXPECT_EQ(Messages(), std::vector<std::string>{refusal + "\r\nField: " + page + " - " +
                                                           (row == 1 ? "Number" : "Description")});
            EXPECT_EQ(p.number(), before);
            host_.messages.clear();
            EXPECT_TRUE(p.calc({{row, "FV-1 \u00B0C"}}));
            EXPECT_NE(p.number().find("FV-1 \u00B0C"), std::string::npos);
        }
    }
}

// ---- Clipboard text ----

TEST_F(CalcEquipTest, PageTextSeparatesCellsByTabAndRowsByCarriageReturnOnly) {
    CalcTable t(2);
    t.SetText(0, 0, "Description");
    t.SetText(0, 1, "Units");
    t.SetText(0, 2, "Value");
    t.SetText(1, 0, "Number");
    t.SetText(1, 2, "L");
    EXPECT_EQ(CalcCellsText(t, 2, 3), "Description\tUnits\tValue\rNumber\t\tL");
}

}  // namespace
}  // namespace nolv
