#include "hydraulics/solver/input_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/network_check.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/input_domain.h"
#include "model/input_relations.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

class InputBoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        gRunning = -1;
        gRunLog.clear();
        // A pipe database of one size: steel 4 inch in schedule 40.
        gPipeData.assign(2, PipeDataRec{});
        PipeDataRec& steel = gPipeData[1];
        steel.Mat = "Steel";
        steel.E = 4.57e-5;
        steel.Units = "mm";
        steel.Nom[1] = "4";
        steel.Sch[1] = "40";
        steel.OD[1] = 114.3;
        steel.IDTab[1][1] = 102.26;
        // feed -> L1 -> valve V1 -> L2 -> product, every port connected.
        int32_t l1 = AddItem(Kind::Pipe), l2 = AddItem(Kind::Pipe);
        gPipe[l1].Number = "L1";
        gPipe[l2].Number = "L2";
        int32_t f = AddItem(Kind::Feed);
        gFeed[f].Number = "F1";
        gFeed[f].Noz.Line = l1;
        int32_t v = AddItem(Kind::Valve);
        gValve[v].Number = "V1";
        gValve[v].NozIn.Line = l1;
        gValve[v].NozOut.Line = l2;
        int32_t p = AddItem(Kind::Prod);
        gProd[p].Number = "P1";
        gProd[p].Noz.Line = l2;
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        gPipeData = savedPipeData_;
        gCaseNo = savedCaseNo_;
        MaxIter = savedMaxIter_;
        soserror = savedTolerance_;
        gHydrDamp = savedDamping_;
    }
    std::vector<PipeDataRec> savedPipeData_ = gPipeData;
    std::string savedCaseNo_ = gCaseNo;
    int32_t savedMaxIter_ = MaxIter;
    double savedTolerance_ = soserror;
    double savedDamping_ = gHydrDamp;
    ScriptedHost host_;
    ScopedHost scope_{host_};
    // The test is one run: the warnings go to its context.
    OwnRun run_;
};

// Each value that no input dialog accepts refuses the run with one message naming the item,
// its number and the field, and paints the item like the other check faults.
TEST_F(InputBoundsTest, MeaninglessValueRefusesTheRun) {
    struct Case {
        std::function<void()> set;
        std::string message;
        std::function<int32_t()> colour;
    };
    auto line2 = [] { return gPipe[2].Color; };
    const Case cases[] = {
        {[] { gPipe[2].Geom.Len = -5; },
         "Error! Line L2 length is invalid (-5.0): its domain is 0.0 to below 1,000,000,000.0 m.",
         line2},
        {[] { gPipe[2].Geom.Len = 0; },
         "Error! Line L2 length is invalid (0.0): a line without fittings needs a length for its "
         "resistance.",
         line2},
        {[] { gPipe[2].Geom.Fac = -1; },
         "Error! Line L2 length factor is invalid (-1): its domain is above 0 and below 1E+09.",
         line2},
        {[] { gPipe[2].Geom.Fac = 0; },
         "Error! Line L2 length factor is invalid (0): its domain is above 0 and below 1E+09.",
         line2},
        {[] { gPipe[2].Geom.Dia.Input = "13"; },
         "Error! Line L2 size 13 schedule 40 is not in the pipe database.", line2},
        {[] { gPipe[2].Geom.Sch = "80"; },
         "Error! Line L2 size 4 schedule 80 is not in the pipe database.", line2},
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "1e300";
         },
         "Error! Line L2 inside diameter is invalid (1E+303): its domain is 0.001 to 10,000.0 mm.",
         line2},
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "0.1";
             gPipe[2].Geom.IDH.Input = "0";
         },
         "Error! Line L2 hydraulic diameter is invalid (0.0): its domain is 0.001 to 10,000.0 mm.",
         line2},
        // A material the database lacks keeps the diameter the line holds.
        {[] { gPipe[2].Geom.Mat = "Unobtainium"; },
         "Error! Line L2 inside diameter is invalid (0.0): its domain is 0.001 to 10,000.0 mm.",
         line2},
        {[] { gPipe[2].Geom.Eps.Input = "-0.001"; },
         "Error! Line L2 roughness is invalid (-1.0): its domain is 0.0 to below 1,000.0 mm.",
         line2},
        {[] { gPipe[2].Liq.ViscIn = 0; },
         "Error! Line L2 inlet liquid viscosity is invalid (0): its domain is above 0 and below "
         "1E+12 cP.",
         line2},
        {[] { gPipe[2].LFIn = 0; },
         "Error! Line L2 inlet vapour viscosity is invalid (0): its domain is above 0 and below "
         "1E+12 cP.",
         line2},
        {[] {
             gPipe[2].OutIn = 0;
             gPipe[2].LFOut = 0.5;
             gPipe[2].Vap.ViscOut = 0.01;
             gPipe[2].Vap.ZOut = 1;
         },
         "Error! Line L2 outlet vapour molecular weight is invalid (0): its domain is above 0.",
         line2},
        {[] { gFeed[1].Pin.Input = "1e30"; },
         "Error! Feed F1 pressure of case 1 is invalid (1E+30): its domain is up to 1,000,000.0 "
         "kPag.",
         [] { return gFeed[1].Color; }},
        {[] {
             gCaseNo = "1;2";
             gFeed[1].Pin.Input = "500;-200";
         },
         "Error! Feed F1 pressure of case 2 is invalid (-200.0): it lies at or below zero "
         "absolute, -101.325 kPag.",
         [] { return gFeed[1].Color; }},
        {[] { gProd[1].Pout.Input = "2e6"; },
         "Error! Product P1 pressure of case 1 is invalid (2,000,000.0): its domain is up to "
         "1,000,000.0 kPag.",
         [] { return gProd[1].Color; }},
        {[] { gPipe[2].Geom.Fit.Count[7] = -2; },
         "Error! Line L2 fitting 7 count is invalid (-2): its domain is 0 or above.", line2},
        {[] { gPipe[2].LFIn = 1.5; },
         "Error! Line L2 inlet liquid fraction is invalid (1.5): its domain is 0 to 1.", line2},
        {[] { gPipe[2].LFOut = -0.1; },
         "Error! Line L2 outlet liquid fraction is invalid (-0.1): its domain is 0 to 1.", line2},
        {[] { gPipe[2].Liq.DenIn = -1000; },
         "Error! Line L2 inlet liquid density is invalid (-1,000.0): its domain is above 0.0 and "
         "up to 25,000.0 kg/m3.",
         line2},
        {[] {
             gPipe[2].OutIn = 0;
             gPipe[2].LFOut = 0.5;
             gPipe[2].Vap.ViscOut = -0.01;
         },
         "Error! Line L2 outlet vapour viscosity is invalid (-0.01): its domain is above 0 and "
         "below 1E+12 cP.",
         line2},
        {[] { gValve[1].Elev = 1e300; },
         "Error! Valve V1 elevation is invalid (1E+300): its domain is above -100,000.0 and below "
         "100,000.0 m.",
         [] { return gValve[1].Color; }},
        {[] { gFeed[1].Noz.RelElev = -100000; },
         "Error! Feed F1 nozzle elevation is invalid (-100,000.0): its domain is above -100,000.0 "
         "and below 100,000.0 m.",
         [] { return gFeed[1].Color; }},

        // Levels stand within the bounds of elevations, in every case of the run.
        {[] { gFeed[1].Level.Level.Input = "1e7"; },
         "Error! Feed F1 level of case 1 is invalid (10,000,000.0): its domain is above -100,000.0 "
         "and below 100,000.0 m.",
         [] { return gFeed[1].Color; }},
        {[] {
             gCaseNo = "2;1";
             gProd[1].Level.Level.Input = "3;-2e5";
         },
         "Error! Product P1 level of case 2 is invalid (-200,000.0): its domain is above "
         "-100,000.0 and below 100,000.0 m.",
         [] { return gProd[1].Color; }},
        // A negative opening or Cv passes the flow of the positive one.
        {[] {
             gValve[1].Open.Input = "50;-20";
             gCaseNo = "1;2";
         },
         "Error! Valve V1 opening of case 2 is invalid (-20): its domain is 0 or above.",
         [] { return gValve[1].Color; }},
        {[] { gValve[1].Cv.Input = "-40"; },
         "Error! Valve V1 Cv is invalid (-40): its domain is above 0 and below 1E+09.",
         [] { return gValve[1].Color; }},
        // Temperatures at or below absolute zero that the line initialisation keeps.
        {[] { gPipe[2].TempIn = -273.5; },
         "Error! Line L2 inlet temperature is invalid (-273.5): its domain is above -273.15 C.",
         line2},
        {[] { gPipe[2].TempIn = -274; },
         "Error! Line L2 inlet temperature is invalid (-274.0): its domain is above -273.15 C.",
         line2},
        {[] {
             gPipe[2].OutIn = 0;
             gPipe[2].TempOut = -273.15;
         },
         "Error! Line L2 outlet temperature is invalid (-273.15): its domain is above -273.15 C.",
         line2},
        // The line functions take no diameter below a micrometre.
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "1e-9";
         },
         "Error! Line L2 inside diameter is invalid (0.000001): its domain is 0.001 to 10,000.0 "
         "mm.",
         line2},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        c.set();
        std::string msg;
        CheckNetwork(msg, 1);
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(c.colour(), ColourOnError) << c.message;
    }
}

// The declared domains: a value no plant holds refuses the run naming the item, the field and
// the bound, before any reset; the sound neighbours pass.
TEST_F(InputBoundsTest, ValueOutsideItsDeclaredDomainRefusesTheRun) {
    // L1 carries gas: the valve reads its gas factors and the line its Cp/Cv.
    auto gas = [] {
        PipeRec& p = gPipe[1];
        p.LFIn = p.LFOut = 0;
        p.Vap.ViscIn = p.Vap.ViscOut = 0.011;
        p.Vap.MWIn = p.Vap.MWOut = 16;
        p.Vap.ZIn = p.Vap.ZOut = 1;
        p.Vap.KIn = p.Vap.KOut = 1.3;
    };
    auto add = [](Kind k, const char* number) {
        const int32_t i = AddItem(k);
        WithKind(k, [&](Kind, auto& v, int32_t) {
            if constexpr (requires { v[0].Number; }) v[static_cast<size_t>(i)].Number = number;
        });
        return i;
    };
    const struct {
        std::function<void()> set;
        std::string message;  // "" passes
    } cases[] = {
        {[] {
             gPipe[2].Geom.Fit.Count[11] = 1;
             gPipe[2].Geom.Fit.K[11] = -50;
         },
         "Error! Line L2 fitting 11 K is invalid (-50): its domain is 0 to below 1E+09."},
        {[] {
             gPipe[2].Geom.Fit.Count[11] = 2;
             gPipe[2].Geom.Fit.LD[11] = -5000;
         },
         "Error! Line L2 fitting 11 L/D is invalid (-5000): its domain is 0 to below 1E+09."},
        {[] {
             gPipe[1].Geom.Fit.Count[3] = 1;
             gPipe[1].Geom.Fit.K1[3] = -800;
         },
         "Error! Line L1 fitting 3 K1 is invalid (-800): its domain is 0 to below 1E+09."},
        {[] {
             gPipe[1].Geom.Fit.Count[4] = 1;
             gPipe[1].Geom.Fit.Kinf[4] = -0.1;
         },
         "Error! Line L1 fitting 4 Kinf is invalid (-0.1): its domain is 0 to below 1E+09."},
        // A row without fittings adds nothing, whatever it holds.
        {[] {
             gPipe[2].Geom.Fit.Count[11] = 0;
             gPipe[2].Geom.Fit.K[11] = -50;
         },
         ""},
        {[=] {
             gas();
             gPipe[1].Vap.KIn = -1.3;
         },
         "Error! Line L1 inlet vapour Cp/Cv is invalid (-1.3): its domain is 1 to 100."},
        {[=] {
             gas();
             gPipe[1].OutIn = 0;
             gPipe[1].Vap.KOut = 0.5;
         },
         "Error! Line L1 outlet vapour Cp/Cv is invalid (0.5): its domain is 1 to 100."},
        {[=] {
             gas();
             gPipe[1].Vap.KIn = 0;
         },
         "Error! Line L1 inlet vapour Cp/Cv is invalid (0): its domain is 1 to 100."},
        // A liquid line's Cp/Cv is read by nothing.
        {[] { gPipe[1].Vap.KIn = 0; }, ""},
        {[=] {
             gas();
             gValve[1].XT = 0;
         },
         "Error! Valve V1 xT is invalid (0): its domain is above 0 and up to 1."},
        // FL is read where the liquid choked method may test the valve's liquid, whatever
        // its inlet holds now: not under 2Phase.
        {[] {
             MethodValveFlashLiq = "FL";
             gValve[1].FL = 1.2;
         },
         "Error! Valve V1 FL is invalid (1.2): its domain is above 0 and up to 1."},
        {[=] {
             gas();
             MethodValveFlashLiq = "FL";
             gValve[1].FL = 0;
         },
         "Error! Valve V1 FL is invalid (0): its domain is above 0 and up to 1."},
        {[=] {
             gas();
             MethodValveFlashLiq = "2Phase";
             gValve[1].FL = 1.2;
         },
         ""},
        // A typed Cv of 0: the results divide by it.
        {[] { gValve[1].Cv.Input = "0"; },
         "Error! Valve V1 Cv is invalid (0): its domain is above 0 and below 1E+09."},
        // One the piping factor cannot square: refused before the solve, as every box
        // refuses it, from the box's bound on.
        {[] { gValve[1].Cv.Input = "1E300"; },
         "Error! Valve V1 Cv is invalid (1E+300): its domain is above 0 and below 1E+09."},
        {[] { gValve[1].Cv.Input = "1E9"; },
         "Error! Valve V1 Cv is invalid (1E+09): its domain is above 0 and below 1E+09."},
        {[] { gValve[1].K = "-3"; },
         "Error! Valve V1 K is invalid (-3): its domain is 0 to below 1E+09."},
        {[=] {
             const int32_t h = add(Kind::HX, "E-1");
             gHX[h].RatDP = "-100";
             gHX[h].RatFlow = 100;
             gHX[h].RatDen = 1000;
         },
         "Error! Exchanger E-1 rated dP is invalid (-100): its domain is above 0 and below 1E+06 "
         "kPa."},
        {[=] {
             const int32_t h = add(Kind::HX, "E-1");
             gHX[h].RatDP = "100";
             gHX[h].RatFlow = 0;
             gHX[h].RatDen = 1000;
         },
         "Error! Exchanger E-1 rated flow is invalid (0.0): its domain is above 0.0 kg/h."},
        // Without a rating point its flow is not read.
        {[=] { add(Kind::HX, "E-1"); }, ""},
        {[=] { gCheck[add(Kind::Check, "CV-1")].LD = -100; },
         "Error! Check CV-1 L/D is invalid (-100): its domain is 0 to below 1E+09."},
        {[=] { gMisc[add(Kind::Misc, "M-1")].K = "-20"; },
         "Error! Misc M-1 K is invalid (-20): its domain is 0 to below 1E+09."},
        {[=] {
             gCaseNo = "1;2";
             gComp[add(Kind::Comp, "K-1")].PRat.Input = "1.5;-2";
         },
         "Error! Compressor K-1 pressure ratio of case 2 is invalid (-2): its domain is above 0 "
         "and below 10000."},
        {[=] { gPump[add(Kind::Pump, "P-1")].DP.Input = "-100"; },
         "Error! Pump P-1 pressure rise of case 1 is invalid (-100): its domain is 0 to below "
         "1E+06 kPa."},
        {[=] { gPump[add(Kind::Pump, "P-1")].DP.Input = "0;"; }, ""},
        {[=] { gPump[add(Kind::Pump, "P-1")].ActRPM = -1450; },
         "Error! Pump P-1 actual speed is invalid (-1450): its domain is 0 or above."},
        {[=] { gComp[add(Kind::Comp, "K-1")].CurDia = -0.2; },
         "Error! Compressor K-1 curve impeller diameter is invalid (-200.0): its domain is 0.0 mm "
         "or above."},
        {[=] { gExpand[add(Kind::Expand, "R-1")].Angle = 200; },
         "Error! Expander/Reducer R-1 angle is invalid (200): its domain is 0 to 180."},
        // Gas states no gas has, and a vapour within a kelvin of absolute zero.
        {[=] {
             gas();
             gPipe[1].Vap.ZIn = 200;
         },
         "Error! Line L1 inlet vapour compressibility is invalid (200): its domain is above 0 and "
         "up to 100."},
        {[=] {
             gas();
             gPipe[1].Vap.KIn = 1e30;
         },
         "Error! Line L1 inlet vapour Cp/Cv is invalid (1E+30): its domain is 1 to 100."},
        {[=] {
             gas();
             gPipe[1].TempIn = -273;
         },
         "Error! Line L1 inlet temperature is invalid (-273.0): the line carries vapour, and "
         "nothing is a vapour within 1 K of absolute zero (-272.15 C)."},
        // A liquid line may be colder.
        {[] { gPipe[1].TempIn = -273; }, ""},
        // A vessel nozzle stands above the vessel's bottom, where a line meets it.
        {[=] {
             VesselRec& v = gVessel[add(Kind::Vessel, "D-1")];
             v.NozOut[2].Line = 2;
             v.NozOut[2].RelElev = -10;
             v.LevL.Level.Input = "2";
         },
         "Error! Vessel D-1 outlet nozzle 2 elevation is invalid (-10.0): its domain is 0.0 to "
         "below 100,000.0 m."},
        {[=] { gVessel[add(Kind::Vessel, "D-1")].NozOut[2].RelElev = -10; }, ""},
        // A junction is one point: the nozzles a line meets have one elevation.
        {[=] {
             JuncRec& j = gJunc[add(Kind::Junc, "J1")];
             j.NozIn[1].Line = 1;
             j.NozOut[2].Line = 2;
             j.NozOut[2].RelElev = 50;
         },
         "Error! Junction J1 nozzle elevations disagree (inlet nozzle 1 0.0 m, outlet nozzle 2 "
         "50.0 m): a junction has one elevation."},
        {[=] {
             JuncRec& j = gJunc[add(Kind::Junc, "J1")];
             j.NozIn[1].Line = 1;
             j.NozOut[2].Line = 2;
             SetJuncElev(j, 50);
             j.NozIn[4].RelElev = 3;  // no line meets it
         },
         ""},
        // Roughness of half the bore or more.
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "0.1";
             gPipe[2].Geom.Eps.Input = "0.2";
         },
         "Error! Line L2 roughness is invalid (200.0): half the inside diameter is 50.0 mm."},
        {[] {
             gPipe[2].Geom.Sch = "ID";
             gPipe[2].Geom.ID.Input = "0.1";
             gPipe[2].Geom.Eps.Input = "0.049";
         },
         ""},
        // Below absolute zero is refused where the line initialisation would reset it.
        {[] { gPipe[2].TempIn = -300; },
         "Error! Line L2 inlet temperature is invalid (-300.0): its domain is above -273.15 C."},
        {[] { gPipe[2].TempIn = -1e9; },
         "Error! Line L2 inlet temperature is invalid (-1,000,000,000.0): its domain is above "
         "-273.15 C."},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        c.set();
        std::string msg;
        const bool ok = CheckInputBounds(msg, 1);
        EXPECT_EQ(ok, c.message.empty()) << c.message;
        EXPECT_EQ(msg, c.message);
    }
}

// Values a plant may hold but the models were not made for run, with one warning each that
// names the item, the field and the value, in the run log and for the report.
TEST_F(InputBoundsTest, ValueOutsideAWarningDomainIsNamed) {
    auto gas = [] {
        PipeRec& p = gPipe[1];
        p.LFIn = p.LFOut = 0;
        p.Vap.ViscIn = p.Vap.ViscOut = 0.011;
        p.Vap.MWIn = p.Vap.MWOut = 16;
        p.Vap.ZIn = p.Vap.ZOut = 1;
        p.Vap.KIn = p.Vap.KOut = 1.3;
    };
    auto add = [](Kind k, const char* number) {
        const int32_t i = AddItem(k);
        WithKind(k, [&](Kind, auto& v, int32_t) {
            if constexpr (requires { v[0].Number; }) v[static_cast<size_t>(i)].Number = number;
        });
        return i;
    };
    const struct {
        std::function<void()> set;
        std::string warning;
    } cases[] = {
        {[=] { gPump[add(Kind::Pump, "P-1")].EffP.Input = "0"; },
         "Warning! Pump P-1 efficiency of case 1 is outside its domain, 0.01 to 1 (0): taken as "
         "0.01."},
        // Below the least efficiency the model takes.
        {[=] { gPump[add(Kind::Pump, "P-1")].EffP.Input = "0.005"; },
         "Warning! Pump P-1 efficiency of case 1 is outside its domain, 0.01 to 1 (0.005): taken "
         "as 0.01."},
        {[=] { gPump[add(Kind::Pump, "P-1")].EffP.Input = "1.5"; },
         "Warning! Pump P-1 efficiency of case 1 is outside its domain, 0.01 to 1 (1.5): taken as "
         "1."},
        {[=] { gComp[add(Kind::Comp, "K-1")].EffS.Input = "2"; },
         "Warning! Compressor K-1 shaft efficiency is outside its domain, 0.01 to 1 (2): taken as "
         "1."},
        {[] { gFeed[1].DP.Input = "-300"; },
         "Warning! Feed F1 inlet loss of case 1 is outside its domain, 0 to 1E+06 kPa (-300)."},
        {[=] { gExpand[add(Kind::Expand, "R-1")].Angle = 0; },
         "Warning! Expander/Reducer R-1 angle is outside its domain, above 0 and up to 180 (0)."},
        {[] {
             PipeRec& p = gPipe[1];
             p.LFIn = 0;
             p.Vap.ViscIn = 0.011;
             p.Vap.MWIn = 1e6;
             p.Vap.ZIn = 1;
             p.Vap.KIn = 1.3;
         },
         "Warning! Line L1 inlet vapour molecular weight is outside its domain, above 0 and up "
         "to 1000 (1E+06)."},
        {[=] {
             VesselRec& v = gVessel[add(Kind::Vessel, "D-1")];
             v.NozOut[2].Line = 2;
             v.NozOut[2].RelElev = 40;
             v.LevL.Level.Input = "2";
         },
         "Warning! Vessel D-1 liquid outlet 2 elevation (40.0 m) is above its liquid level of case "
         "1 (2.0 m)."},
        // The vapour outlet (outlet nozzle 1) left at the bottom tangent under a 1 m level.
        {[=] {
             VesselRec& v = gVessel[add(Kind::Vessel, "D-1")];
             v.NozOut[1].Line = 2;
             v.NozOut[1].RelElev = 0;
             v.LevH.Level.Input = "1";
         },
         "Warning! Vessel D-1 vapour outlet 1 elevation (0.0 m) is below its liquid level of case "
         "1 (1.0 m)."},
        // The clamps and the states a gas seldom has are said, naming the item.
        {[=] { gFO[add(Kind::FO, "FE-1")].CD.Input = "5"; },
         "Warning! Orifice FE-1 discharge coefficient is outside its domain, 0.44 to 1 (5): taken "
         "as 1."},
        {[=] {
             gas();
             gPipe[1].Vap.ZIn = 50;
         },
         "Warning! Line L1 inlet vapour compressibility is outside its domain, 0.1 to 5 (50)."},
        {[=] {
             gas();
             gPipe[1].Vap.KIn = 30;
         },
         "Warning! Line L1 inlet vapour Cp/Cv is outside its domain, 1 to 5 (30)."},
        // A tank feed draws nothing from above its level; layers stand heavy under light.
        {[] {
             gFeed[1].Type = "Tank";
             gFeed[1].Level.Level.Input = "1";
             gFeed[1].Noz.RelElev = 2;
         },
         "Warning! Feed F1 nozzle elevation (2.0 m) is above its level of case 1 (1.0 m): the "
         "nozzle draws no liquid."},
        {[=] {
             VesselRec& v = gVessel[add(Kind::Vessel, "D-1")];
             v.LevH.Level.Input = "3";
             v.LevM.Level.Input = "0";
             v.LevL.Level.Input = "1";
         },
         "Warning! Vessel D-1 heavy level of case 1 (3.0 m) is above its light level (1.0 m): the "
         "layers' tops are out of order."},
        // A pump curve whose head rises with flow, where a case reads the rise from it.
        {[=] {
             PumpRec& p = gPump[add(Kind::Pump, "P-1")];
             p.DP.Input = "C";
             p.CurNP = 3;
             p.CurQ[1].Input = "0", p.CurQ[2].Input = "50", p.CurQ[3].Input = "100";
             p.CurH[1].Input = "40", p.CurH[2].Input = "50", p.CurH[3].Input = "30";
         },
         "Warning! Pump P-1 curve head rises with flow: 50.0 m at point 2, above 40.0 m at point "
         "1; the solve may settle on a reverse flow."},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        c.set();
        std::string msg;
        EXPECT_TRUE(CheckInputBounds(msg, 1)) << msg;
        ASSERT_EQ(InputWarnings().size(), 1u) << c.warning;
        EXPECT_EQ(InputWarnings()[0], c.warning);
        EXPECT_NE(gRunLog.find(c.warning), std::string::npos) << gRunLog;
    }
    // A refused check keeps no warnings.
    gPipe[2].Geom.Len = -1;
    std::string msg;
    EXPECT_FALSE(CheckInputBounds(msg, 1));
    EXPECT_TRUE(InputWarnings().empty());
}

// What the run says of its input speaks the project's units, with the digits its boxes show:
// a level typed as 6.56 ft is held as 1.9994880000000002 m and said as 6.56 ft, and as
// 1.999488 m in a metric project; a one-value text's entries as its box shows them.
TEST_F(InputBoundsTest, InputMessagesSpeakTheProjectsUnits) {
    struct Case {
        const char* units;
        std::function<void()> set;
        const char* said;
        bool refused;
    };
    const auto vessel = [] {
        const int32_t i = AddItem(Kind::Vessel);
        gVessel[static_cast<size_t>(i)].Number = "D-1";
        return &gVessel[static_cast<size_t>(i)];
    };
    const auto nozzleUnderLevel = [vessel] {
        VesselRec* v = vessel();
        v->NozOut[1].Line = 2;
        v->NozOut[1].RelElev = 0.9144;
        v->LevH.Level.Input = "1.9994880000000002";
    };
    const Case cases[] = {
        {"British", nozzleUnderLevel,
         "Warning! Vessel D-1 vapour outlet 1 elevation (3.0 ft) is below its liquid level of "
         "case 1 (6.56 ft).",
         false},
        {"Metric", nozzleUnderLevel,
         "Warning! Vessel D-1 vapour outlet 1 elevation (0.9144 m) is below its liquid level of "
         "case 1 (1.999488 m).",
         false},
        {"British",
         [vessel] {
             VesselRec* v = vessel();
             v->NozOut[2].Line = 2;
             v->NozOut[2].RelElev = -0.3048;
         },
         "Error! Vessel D-1 outlet nozzle 2 elevation is invalid (-1.0): its domain is 0.0 to "
         "below 328,084.0 ft.",
         true},
        {"British", [] { gValve[1].Psat.Input = "-31.225;50"; },
         "Warning! Valve V1 saturation pressure has one entry per case (-4.52881;7.2519 psig): "
         "the first, -4.52881, is used in every case.",
         false},
        {"Metric", [] { gValve[1].Psat.Input = "-31.225;50"; },
         "Warning! Valve V1 saturation pressure has one entry per case (-31.225;50.0 kPag): the "
         "first, -31.225, is used in every case.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TearDown();
        SetUp();
        Units = c.units;
        SetUnitSet(Units);
        c.set();
        std::string msg;
        EXPECT_EQ(CheckInputBounds(msg, 1), !c.refused) << msg;
        if (c.refused)
            EXPECT_EQ(msg, c.said);
        else
            EXPECT_EQ(InputWarnings(), std::vector<std::string>{c.said});
    }
    Units = "Metric";
    SetUnitSet(Units);
}

// A value a refusal or a warning quotes: in the box's unit and pattern, converted into it to
// six significant digits (digits no one typed), in its own unit with the digits it was given,
// and with more where six would read as the bound it crosses.
TEST(ShownValuesTest, AQuotedValueShowsSixDigitsOrEnoughToTellItFromItsBound) {
    const ShownValues psig = *ShownIn("kPag", "psig", "#,##0.0########", "kPag");
    const ShownValues kpag = *ShownIn("kPag", "", "#,##0.0########", "kPag");
    const ShownValues tenths = *ShownIn("kPag", "", "0.0", "kPag");
    EXPECT_EQ(psig.Value(-31.225), "-4.52881");
    EXPECT_EQ(psig.Value(1234567.125), "179,059.0");
    EXPECT_EQ(kpag.Value(-93.501898414), "-93.501898414");
    EXPECT_EQ(kpag.Value(1234567.125), "1,234,567.125");
    EXPECT_EQ(kpag.Value(0.5), "0.5");
    EXPECT_EQ(tenths.Value(1e-6), "1E-06");  // the pattern would show it as 0.0
    InputDomain d;
    d.field = "inlet pressure";
    d.lo = -kMaxPressure;
    d.loIn = true;
    d.hi = kMaxPressure;
    d.unit = "kPag";
    EXPECT_EQ(DomainBreachText(d, "Inlet pressure", 1000000.04, &kpag),
              "Inlet pressure is invalid (1,000,000.04): its domain is -1,000,000.0 to below "
              "1,000,000.0 kPag.");
    EXPECT_EQ(DomainBreachText(d, "Inlet pressure", 1000000, &kpag),
              "Inlet pressure is invalid (1,000,000.0): its domain is -1,000,000.0 to below "
              "1,000,000.0 kPag.");
}

// A vessel's vapour outlet (outlet nozzle 1) is warned from just below the highest level the
// case gives; at the level, without a line or without a level it is not.
TEST_F(InputBoundsTest, VapourOutletIsWarnedFromJustBelowTheLevel) {
    const struct {
        const char* name;
        double relElev;
        const char* level;
        int32_t line;
        bool warned;
    } cases[] = {
        {"at the level", 1.5, "0;1.5", 2, false},
        {"just below it", 1.499, "0;1.5", 2, true},
        {"no line", 0, "0;1.5", 0, false},
        {"levels at the tangent", 0, "", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int32_t i = AddItem(Kind::Vessel);
        VesselRec& v = gVessel[static_cast<size_t>(i)];
        v.Number = "D-1";
        v.NozOut[1].Line = c.line;
        v.NozOut[1].RelElev = c.relElev;
        v.LevM.Level.Input = c.level;
        gCaseNo = "2";
        std::string msg;
        EXPECT_TRUE(CheckInputBounds(msg, 1)) << msg;
        const std::string warning =
            "Warning! Vessel D-1 vapour outlet 1 elevation (1.499 m) is "
            "below its liquid level of case 2 (1.5 m).";
        EXPECT_EQ(InputWarnings(),
                  c.warned ? std::vector<std::string>{warning} : std::vector<std::string>{});
    }
}

// A machine's curve efficiencies, where a case reads its efficiency from the curve: what the
// curve gives is taken within 0.01 to 1, as a typed efficiency is, so each point outside is
// warned at the edge of that range, point by point.
TEST_F(InputBoundsTest, CurveEfficienciesOutsideTheTakenRangeAreWarned) {
    struct Case {
        Kind kind;
        const char* effCode;  // the efficiency text of the case
        const char* e1;
        const char* e2;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {Kind::Pump,
         "C",
         "0.005",
         "0.005",
         {"Warning! Pump P-1 curve point 1 efficiency is outside its domain, 0.01 to 1 (0.005).",
          "Warning! Pump P-1 curve point 2 efficiency is outside its domain, 0.01 to 1 (0.005)."}},
        {Kind::Pump, "C", "0.01", "1", {}},
        {Kind::Pump,
         "0.7;C",
         "0.0099",
         "1.0001",
         {"Warning! Pump P-1 curve point 1 efficiency is outside its domain, 0.01 to 1 (0.0099).",
          "Warning! Pump P-1 curve point 2 efficiency is outside its domain, 0.01 to 1 "
          "(1.0001)."}},
        // A curve no case reads its efficiency from says nothing of it.
        {Kind::Pump, "0.7", "0.005", "0.005", {}},
        {Kind::Comp,
         "C",
         "0.5",
         "0",
         {"Warning! Compressor K-1 curve point 2 efficiency is outside its domain, 0.01 to 1 "
          "(0)."}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        gCaseNo = "1;2";
        const int32_t i = AddItem(c.kind);
        WithKind(c.kind, [&](Kind, auto& v, int32_t) {
            if constexpr (requires { v[0].CurEff; }) {
                auto& m = v[static_cast<size_t>(i)];
                m.Number = c.kind == Kind::Pump ? "P-1" : "K-1";
                m.CurNP = 2;
                m.CurQ[1].Input = "0", m.CurQ[2].Input = "100";
                m.CurH[1].Input = "50", m.CurH[2].Input = "40";
                m.CurEff[1].Input = c.e1, m.CurEff[2].Input = c.e2;
                m.CurEff[3].Input = "0.001";  // beyond the curve's points
            }
        });
        if (c.kind == Kind::Pump)
            gPump[static_cast<size_t>(i)].EffP.Input = c.effCode;
        else
            gComp[static_cast<size_t>(i)].EffC.Input = c.effCode;
        std::string msg;
        EXPECT_TRUE(CheckInputBounds(msg, 1)) << msg;
        EXPECT_EQ(InputWarnings(), c.warnings) << c.e1 << " " << c.e2;
    }
}

// A field the run reads one value of for every case, its text's first entry: a first entry
// left empty (or "N") is said as empty, with what the run reads of it, never as "the first,
// , is used"; a later entry left empty after a given first is passed by as a differing one
// is; a refusal says the value came of it.
TEST_F(InputBoundsTest, EmptyFirstEntryOfAOneValueTextIsSaidAsSuch) {
    const int32_t p = AddItem(Kind::Pump);
    gPump[p].Number = "P-1";
    gPump[p].NPSHTank = 1;
    const struct {
        std::function<void()> set;
        std::vector<std::string> warnings;
    } cases[] = {
        // The NPSH available typed for case 2 only: none typed, estimated in every case.
        {[=] { gPump[p].NPSHA.Input = ";5"; },
         {"Warning! Pump P-1 NPSH available has one entry per case (;5.0 m): the first, empty, is "
          "used in every case: none is typed."}},
        {[=] { gPump[p].NPSHA.Input = "N;5"; },
         {"Warning! Pump P-1 NPSH available has one entry per case (N;5.0 m): the first, empty, is "
          "used in every case: none is typed."}},
        // Typed for case 1 only: estimated in case 2 by the text, 5 by the run.
        {[=] { gPump[p].NPSHA.Input = "5;"; },
         {"Warning! Pump P-1 NPSH available has one entry per case (5.0; m): the first, 5.0, is "
          "used "
          "in every case."}},
        {[=] { gPump[p].NPSHA.Input = "5;5;N"; },
         {"Warning! Pump P-1 NPSH available has one entry per case (5.0;5.0;N m): the first, 5.0, "
          "is used in every case."}},
        {[=] { gPump[p].NPSHA.Input = "5;5"; }, {}},
        {[=] { gPump[p].NPSHA.Input = ";"; }, {}},
        {[=] { gPump[p].NPSHA.Input = "5;6"; },
         {"Warning! Pump P-1 NPSH available has one entry per case (5.0;6.0 m): the first, 5.0, is "
          "used "
          "in every case."}},
        // The vapour pressures and omegas of the flashing models: an empty first entry is none
        // typed (the valve's FL test then takes its liquid's own), never 0 kPag.
        {[] { gValve[1].Psat.Input = ";50"; },
         {"Warning! Valve V1 saturation pressure has one entry per case (;50.0 kPag): the first, "
          "empty, is used in every case: none is typed."}},
        {[] { gPipe[1].Omega.Input = "N;2"; },
         {"Warning! Line L1 omega has one entry per case (N;2): the first, empty, is used in "
          "every case: none is typed."}},
        {[] { gPipe[1].Psat.Input = "60;50"; },
         {"Warning! Line L1 saturation pressure has one entry per case (60.0;50.0 kPag): the "
          "first, 60.0, is used in every case."}},
        // A text whose empty first entry the run reads as 0.
        {[=] { gPump[p].EffS.Input = ";0.9"; },
         {"Warning! Pump P-1 shaft efficiency is outside its domain, 0.01 to 1 (the empty first "
          "entry of ;0.9, read as 0): taken as 0.01.",
          "Warning! Pump P-1 shaft efficiency has one entry per case (;0.9): the first, empty, is "
          "read as 0 and used in every case."}},
    };
    for (const auto& c : cases) {
        gPump[p].NPSHA.Input.clear();
        gPump[p].EffS.Input.clear();
        gValve[1].Psat.Input.clear();
        gPipe[1].Omega.Input.clear();
        gPipe[1].Psat.Input.clear();
        c.set();
        const OwnRun run;
        std::string msg;
        EXPECT_TRUE(CheckInputBounds(msg, 1)) << msg;
        EXPECT_EQ(InputWarnings(), c.warnings);
    }
    // An inside diameter whose first entry is empty is refused as read from it, not as a 0
    // the user typed.
    gPipe[1].Geom.Sch = "ID";
    gPipe[1].Geom.ID.Input = ";0.05";
    std::string msg;
    EXPECT_FALSE(CheckInputBounds(msg, 1));
    EXPECT_EQ(msg,
              "Error! Line L1 inside diameter is invalid (the empty first entry of ;0.05, read as "
              "0.0): its domain is 0.001 to 10,000.0 mm.");
}

// The warnings are the checking run's own: the next run starts without them, whatever ends it
// before its own check, and a check outside a run only logs them.
TEST_F(InputBoundsTest, InputWarningsAreTheRunsOwn) {
    gValve[1].Cv.Input = "1E+08";
    const std::string warning =
        "Warning! Valve V1 Cv is outside its domain, above 0 and up to 1E+06 (1E+08).";
    std::string msg;
    ASSERT_TRUE(CheckInputBounds(msg, 1)) << msg;
    EXPECT_EQ(InputWarnings(), std::vector<std::string>{warning});
    {
        const OwnRun next;
        EXPECT_TRUE(InputWarnings().empty());
    }
    {
        const RunScope none(nullptr);
        gRunLog.clear();
        ASSERT_TRUE(CheckInputBounds(msg, 1)) << msg;
        EXPECT_TRUE(InputWarnings().empty());
        EXPECT_NE(gRunLog.find(warning), std::string::npos) << gRunLog;
    }
    EXPECT_EQ(InputWarnings(), std::vector<std::string>{warning});
}

// The check a dialog holds one item to: the run's rows and relations, in the run's words after
// the item, each slot at the first case that breaches it, of that item alone; warnings kept
// apart from refusals.
TEST_F(InputBoundsTest, OneItemsBreachesAreTheRunsInItsWords) {
    gValve[1].Cv.Input = "1E+08";
    gValve[1].Elev = 1e300;
    gValve[1].Open.Input = "50;-20";
    gPipe[1].Geom.Len = -1;  // another item's breach is not the valve's
    const std::vector<ItemBreach> found = ItemInputBreaches(Kind::Valve, 1, std::array{1, 2});
    std::vector<std::string> said;
    for (const ItemBreach& b : found)
        said.push_back((b.crossing == Crossing::Refuse ? "refused " : "warned ") +
                       std::string(b.field) + ": " + FieldSentence(b.text));
    EXPECT_EQ(said, (std::vector<std::string>{
                        "refused elevation: Elevation is invalid (1E+300): its domain is above "
                        "-1E+05 and below 1E+05 m.",
                        "warned Cv: Cv is outside its domain, above 0 and up to 1E+06 (1E+08).",
                        "refused opening: Opening of case 2 is invalid (-20): its domain is 0 or "
                        "above.",
                    }));
    // The run says the same after the item.
    gPipe[1].Geom.Len = 10;
    gValve[1].Open.Input = "50";
    gValve[1].Elev = 0;
    std::string msg;
    EXPECT_TRUE(CheckInputBounds(msg, 1)) << msg;
    ASSERT_EQ(InputWarnings().size(), 1u);
    EXPECT_EQ(InputWarnings()[0],
              "Warning! Valve V1 Cv is outside its domain, above 0 and up to 1E+06 (1E+08).");
}

// The rows read a line by its index as LineAt does, and the line template at 0, which Tools >
// Equipment Defaults holds to the rows as any line; any other index is no line.
TEST_F(InputBoundsTest, TheRowsReadALineOrTheTemplateAndNothingElse) {
    EXPECT_EQ(&DomainLine(0), &gPipe[0]);
    EXPECT_EQ(&DomainLine(nPipe), &gPipe[static_cast<size_t>(nPipe)]);
    for (const int32_t beyond : {-1, nPipe + 1}) {
        try {
            DomainLine(beyond);
            ADD_FAILURE() << beyond << " read as a line";
        } catch (const RtError& e) {
            EXPECT_EQ(e.number(), 9) << beyond;
        }
    }
    gPipe[0].Geom.Len = -1;
    const std::vector<ItemBreach> found = ItemInputBreaches(Kind::Pipe, 0, std::array{1});
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().field, "length");
}

// Orifices, pumps, compressors and vessels: the values their models read from the project, in
// every case where the model reads them.
TEST_F(InputBoundsTest, OrificeMachineAndVesselValuesRefuseTheRun) {
    struct Case {
        std::function<void(FORec&, PumpRec&, VesselRec&, CompRec&)> set;
        std::string message;
        int32_t (*colour)();
    };
    const auto orifice = [] { return gFO[1].Color; };
    const auto pump = [] { return gPump[1].Color; };
    const Case cases[] = {
        // A bore sets beta: sqrt(holes) x bore over the inlet line's 0.1 m.
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) { o.Bore.Input = "0"; },
         "Error! Orifice O1 bore is invalid (0.0): its domain is above 0.0 mm.", orifice},
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) {
             o.Bore.Input = "0.05";
             o.Holes = 0;
         },
         "Error! Orifice O1 holes is invalid (0): its domain is 1 to 32767.", orifice},
        // Beyond what the file's 16-bit count keeps, however small the holes.
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) {
             o.Bore.Input = "0.0001";
             o.Holes = 40000;
         },
         "Error! Orifice O1 holes is invalid (40000): its domain is 1 to 32767.", orifice},
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) {
             o.Bore.Input = "0.05";
             o.Holes = 4;
         },
         "Error! Orifice O1 bore is invalid (50.0 mm): beta 1 in its inlet line.", orifice},
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) { o.Bore.Input = "0.2"; },
         "Error! Orifice O1 bore is invalid (200.0 mm): beta 2 in its inlet line.", orifice},
        // A typed beta wins over the bore, in each case.
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) {
             gCaseNo = "1;2";
             o.Bore.Input = "0.05";
             o.Beta.Input = "0.5;1";
         },
         "Error! Orifice O1 beta of case 2 is invalid (1): its domain is above 0 and below 1.",
         orifice},
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) { o.Beta.Input = "0"; },
         "Error! Orifice O1 beta of case 1 is invalid (0): its domain is above 0 and below 1.",
         orifice},
        {[](FORec& o, PumpRec&, VesselRec&, CompRec&) { o.Beta.Input = "-0.3"; },
         "Error! Orifice O1 beta of case 1 is invalid (-0.3): its domain is above 0 and below 1.",
         orifice},
        // More points than the curve holds, whether or not a case reads it.
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) { p.CurNP = 50; },
         "Error! Pump P-101 curve point count is invalid (50): its domain is 0 to 10.", pump},
        // A curve that a case reads (rise, efficiency or NPSH required).
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) {
             p.DP.Input = "C";
             p.CurNP = 1;
         },
         "Error! Pump P-101 curve point count is invalid (1): its domain is 2 to 10.", pump},
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) {
             p.DP.Input = "c";
             p.CurQ[3].Input = "20";
         },
         "Error! Pump P-101 curve flow 3 is invalid (20.0 m3/h): the curve flows must ascend.",
         pump},
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) {
             gCaseNo = "1;2";
             p.EffP.Input = "0.7;C";
             p.CurQ[2].Input = "0";
         },
         "Error! Pump P-101 curve flow 2 is invalid (0.0 m3/h): the curve flows must ascend.",
         pump},
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) {
             p.NPSHR.Input = "C";
             p.CurQ[3].Input = "50";
         },
         "Error! Pump P-101 curve flow 3 is invalid (50.0 m3/h): the curve flows must ascend.",
         pump},
        // NPSH required estimated where a case gives none.
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) {
             gCaseNo = "1;2";
             p.NPSHR.Input = "3;";
             p.Speed = 0;
         },
         "Error! Pump P-101 speed is invalid (0): its domain is above 0.", pump},
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) { p.SSSpeed = -9000; },
         "Error! Pump P-101 suction specific speed is invalid (-9000): its domain is above 0.",
         pump},
        {[](FORec&, PumpRec& p, VesselRec&, CompRec&) { p.Suction = 0; },
         "Error! Pump P-101 suction eyes is invalid (0): its domain is 1 or above.", pump},
        // The compressor's curve alike, read for its rise or its efficiency.
        {[](FORec&, PumpRec&, VesselRec&, CompRec& k) { k.CurNP = 11; },
         "Error! Compressor K1 curve point count is invalid (11): its domain is 0 to 10.",
         [] { return gComp[1].Color; }},
        {[](FORec&, PumpRec&, VesselRec&, CompRec& k) {
             k.EffC.Input = "C";
             k.CurQ[2].Input = "-5";
         },
         "Error! Compressor K1 curve flow 2 is invalid (-5.0 m3/h): the curve flows must ascend.",
         [] { return gComp[1].Color; }},
        {[](FORec&, PumpRec&, VesselRec& v, CompRec&) { v.LevH.Level.Input = "1e7"; },
         "Error! Vessel D1 heavy level of case 1 is invalid (10,000,000.0): its domain is 0.0 to "
         "below 100,000.0 m.",
         [] { return gVessel[1].Color; }},
        {[](FORec&, PumpRec&, VesselRec& v, CompRec&) { v.LevL.Level.Input = "-1e5"; },
         "Error! Vessel D1 light level of case 1 is invalid (-100,000.0): its domain is 0.0 to "
         "below 100,000.0 m.",
         [] { return gVessel[1].Color; }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        gPipe[1].Geom.Sch = "ID";
        gPipe[1].Geom.ID.Input = "0.1";
        FORec& o = gFO[AddItem(Kind::FO)];
        o.Number = "O1";
        o.NozIn.Line = 1;
        o.NozOut.Line = 2;
        o.Holes = 1;
        PumpRec& p = gPump[AddItem(Kind::Pump)];
        p.Number = "P-101";
        p.CurNP = 3;
        p.CurQ[1].Input = "0";
        p.CurQ[2].Input = "50";
        p.CurQ[3].Input = "100";
        VesselRec& v = gVessel[AddItem(Kind::Vessel)];
        v.Number = "D1";
        CompRec& k = gComp[AddItem(Kind::Comp)];
        k.Number = "K1";
        k.CurNP = 2;
        k.CurQ[1].Input = "0";
        k.CurQ[2].Input = "500";
        c.set(o, p, v, k);
        std::string msg;
        EXPECT_FALSE(CheckInputBounds(msg));
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(c.colour(), ColourOnError) << c.message;
    }
}

// The iteration settings and the run-case list of a run that iterates: values that make no
// pass, never stop, never move the flows or name no case are refused before anything runs.
// The balance alone iterates no case.
TEST_F(InputBoundsTest, IterationSettingsAndRunCasesRefuseTheRun) {
    const struct {
        std::function<void()> set;
        std::string message;
    } cases[] = {
        {[] { MaxIter = 0; },
         "Error! Maximum number of iterations is invalid (0): its domain is 1 to 32767."},
        {[] { MaxIter = -5; },
         "Error! Maximum number of iterations is invalid (-5): its domain is 1 to 32767."},
        {[] { soserror = 0; },
         "Error! Maximum average error size is invalid (0): its domain is above 0."},
        {[] { soserror = -0.001; },
         "Error! Maximum average error size is invalid (-0.001): its domain is above 0."},
        {[] { gHydrDamp = 0; },
         "Error! Dampening factor is invalid (0): its domain is above 0 and up to 1."},
        {[] { gHydrDamp = 1.5; },
         "Error! Dampening factor is invalid (1.5): its domain is above 0 and up to 1."},
        {[] { gHydrDamp = std::nan(""); },
         "Error! Dampening factor is invalid (NaN): its domain is above 0 and up to 1."},
        {[] { gCaseNo = "1;nan;-3;1e9"; }, "Error! Run case number is invalid (nan)."},
        {[] { gCaseNo = "1; -3"; }, "Error! Run case number is invalid (-3)."},
        {[] { gCaseNo = "1e9"; }, "Error! Run case number is invalid (1e9)."},
        {[] { gCaseNo = "2.5"; }, "Error! Run case number is invalid (2.5)."},
        {[] { gCaseNo = std::string(1, '0'); }, "Error! Run case number is invalid (0)."},
        {[] { gCaseNo = "40000"; }, "Error! Run case number is invalid (40000)."},
        {[] { gCaseNo = "1;;2"; }, "Error! Run case number is invalid ()."},
    };
    for (const auto& c : cases) {
        for (int32_t mode : {1, 3}) {
            TearDown();
            SetUp();
            c.set();
            std::string msg;
            CheckNetwork(msg, mode);
            EXPECT_EQ(msg, c.message) << mode;
        }
        TearDown();
        SetUp();
        c.set();
        std::string msg = "kept";
        CheckNetwork(msg, 2);
        EXPECT_EQ(msg, "kept") << c.message;
    }
}

// After a converged case every pressure of the network lies within the bound either way; the
// first one beyond it names its item, and a check valve that a forced reverse flow holds shut
// is named before the pressures its drop throws out.
TEST_F(InputBoundsTest, SolvedPressureBeyondTheBoundNamesItsItem) {
    const struct {
        std::function<void()> set;
        std::string message;
        int32_t (*colour)();
    } cases[] = {
        {[] { gProd[1].Pout.Calc = 4e11; },
         "Error! Product P1 pressure is implausible (4E+11 kPag).", [] { return gProd[1].Color; }},
        {[] { gValve[1].Pin.Calc = std::nan(""); },
         "Error! Valve V1 inlet pressure is implausible (NaN kPag).",
         [] { return gValve[1].Color; }},
        {[] { gPipe[2].PresOut = -2e6; },
         "Error! Line L2 outlet pressure is implausible (-2,000,000 kPag).",
         [] { return gPipe[2].Color; }},
        {[] { gTee[1].Pres[2] = 1.5e6; },
         "Error! Tee T1 pressure 2 is implausible (1,500,000 kPag).", [] { return gTee[1].Color; }},
        {[] { gVessel[1].Pres.Calc = 2e7; },
         "Error! Vessel D1 pressure is implausible (20,000,000 kPag).",
         [] { return gVessel[1].Color; }},
        {[] {
             gPipe[1].Tot.Flow.Calc = -20;
             gCheck[1].DP.Calc = -4.00000123e11;
             gCheck[1].Pout.Calc = 4e11;
             gProd[1].Pout.Calc = 4e11;
         },
         "Error! Check NRV-1 pressure drop is implausible (-4E+11 kPa): a reverse "
         "flow is forced through it.",
         [] { return gCheck[1].Color; }},
        // With a forward flow the valve holds nothing back: its pressures are named as any
        // item's.
        {[] {
             gPipe[1].Tot.Flow.Calc = 20;
             gCheck[1].DP.Calc = -4e11;
             gCheck[1].Pout.Calc = 4e11;
         },
         "Error! Check NRV-1 outlet pressure is implausible (4E+11 kPag).",
         [] { return gCheck[1].Color; }},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        gTee[AddItem(Kind::Tee)].Number = "T1";
        gVessel[AddItem(Kind::Vessel)].Number = "D1";
        CheckRec& k = gCheck[AddItem(Kind::Check)];
        k.Number = "NRV-1";
        k.NozIn.Line = 1;
        // At the bound either way: plausible.
        gFeed[1].Pin.Calc = kMaxPressure;
        gPipe[1].PresIn = -kMaxPressure;
        std::string msg = "kept";
        EXPECT_TRUE(CheckSolvedPressures(msg));
        EXPECT_EQ(msg, "kept");
        c.set();
        EXPECT_FALSE(CheckSolvedPressures(msg));
        EXPECT_EQ(msg, c.message);
        EXPECT_EQ(c.colour(), ColourOnError) << c.message;
    }
}

// Every pressure of every kind is scanned: one beyond the bound names its item and field,
// whichever kind holds it.
TEST_F(InputBoundsTest, SolvedPressuresOfEveryKindAreScanned) {
    struct Field {
        Kind kind;
        std::string field;
        std::function<void(int32_t)> set;  // puts 2E+06 in item i's field
    };
    std::vector<Field> fields = {
        {Kind::Feed, "pressure", [](int32_t i) { gFeed[i].Pin.Calc = 2e6; }},
        {Kind::Feed, "outlet pressure", [](int32_t i) { gFeed[i].Pout.Calc = 2e6; }},
        {Kind::Prod, "inlet pressure", [](int32_t i) { gProd[i].Pin.Calc = 2e6; }},
        {Kind::Prod, "pressure", [](int32_t i) { gProd[i].Pout.Calc = 2e6; }},
        {Kind::Junc, "pressure", [](int32_t i) { gJunc[i].Pres.Calc = 2e6; }},
        {Kind::Pipe, "inlet pressure", [](int32_t i) { gPipe[i].PresIn = 2e6; }},
    };
    for (const Kind k : {Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp, Kind::FO, Kind::HX,
                         Kind::Misc, Kind::Expand})
        for (const bool in : {true, false})
            fields.push_back({k, in ? "inlet pressure" : "outlet pressure", [k, in](int32_t i) {
                                  WithKind(k, [&](Kind, auto& v, int32_t) {
                                      if constexpr (requires { v[0].Pin.Calc; })
                                          (in ? v[i].Pin.Calc : v[i].Pout.Calc) = 2e6;
                                  });
                              }});
    for (size_t k = 1; k <= 3; ++k)
        fields.push_back({Kind::Tee, "pressure " + std::to_string(k),
                          [k](int32_t i) { gTee[i].Pres[k] = 2e6; }});
    for (const Field& f : fields) {
        TearDown();
        SetUp();
        const int32_t i = AddItem(f.kind);
        WithKind(f.kind, [&](Kind, auto& v, int32_t) {
            if constexpr (requires { v[0].Number; }) v[i].Number = "X9";
        });
        f.set(i);
        std::string msg;
        EXPECT_FALSE(CheckSolvedPressures(msg));
        EXPECT_EQ(msg, "Error! " + std::string(KindTitle(f.kind)) + " X9 " + f.field +
                           " is implausible (2,000,000 kPag).");
    }
}

// A nozzle of a multi-port item is named by its number; the first fault found is the one told.
TEST_F(InputBoundsTest, NozzleElevationOfAMultiPortItemNamesTheNozzle) {
    int32_t j = AddItem(Kind::Junc);
    gJunc[j].Number = "J1";
    gJunc[j].NozIn[3].Line = 1;
    gJunc[j].NozIn[3].RelElev = -2e5;
    gJunc[j].NozOut[1].Line = 2;
    gJunc[j].NozOut[1].RelElev = 3e5;
    std::string msg;
    EXPECT_FALSE(CheckInputBounds(msg));
    EXPECT_EQ(msg,
              "Error! Junction J1 inlet nozzle 3 elevation is invalid (-200,000.0): its domain is "
              "above -100,000.0 and below 100,000.0 m.");
    EXPECT_EQ(gJunc[j].Color, ColourOnError);
}

TEST_F(InputBoundsTest, AtmosphericPressureIsOneOfTheEarthsSurface) {
    for (const double patm : {0.0, -101.325, 29.9, 110.5}) {
        Patm = patm;
        for (const int32_t mode : {1, 2}) {
            std::string msg;
            CheckNetwork(msg, mode);
            EXPECT_EQ(msg, "Error! Atmospheric pressure is invalid (" + ShortestText(patm) +
                               "): its domain is 30 to 110 kPa.");
        }
    }
    Patm = 101.325;
}

// Values at the edges of what the dialogs accept still run: a line without length has the
// resistance of its fittings, a phase the line does not carry needs no properties, and in a
// run with the balance the properties come from the flashes.
TEST_F(InputBoundsTest, EdgeValuesPass) {
    gPipe[1].Geom.Len = 0;
    gPipe[1].Geom.Fit.Count[7] = 2;  // elbows
    gPipe[1].LFIn = 0;
    gPipe[1].Vap.ViscIn = 0.011;
    gPipe[1].Vap.MWIn = 16;
    gPipe[1].Vap.ZIn = 1;
    gPipe[1].Vap.KIn = 1;
    gPipe[1].LFOut = 1;
    gPipe[2].Geom.Fit.Count[3] = 0;
    gPipe[2].Geom.Sch = "ID";
    gPipe[2].Geom.ID.Input = "10";
    gPipe[2].Geom.Eps.Input = "0";
    gValve[1].Elev = 99999;
    gFeed[1].Noz.RelElev = -99999;
    gFeed[1].Pin.Input = "1000000";
    gProd[1].Pout.Input = "-101.3;E";
    gFeed[1].Level.Level.Input = "99999";
    gValve[1].Open.Input = "0;150";
    gValve[1].Cv.Input = "0.00001";
    // Within a kelvin of absolute zero a line end may carry liquid only.
    gPipe[1].TempIn = kLeastVapourTemperature + 0.01;
    gPipe[2].TempIn = -273.1;
    // Above the reset bound: the line initialisation puts 25 C in its place.
    gPipe[1].OutIn = 0;
    gPipe[1].TempOut = 2e5;
    gPipe[2].Geom.IDH.Input = "1e-6";
    gCaseNo = " 1 ; 2 ";
    MaxIter = 1;
    soserror = 1e-30;
    gHydrDamp = 1;
    std::string msg = "kept";
    CheckNetwork(msg, 1);
    EXPECT_EQ(msg, "kept");
    gPipe[2].Liq.ViscIn = 0;
    CheckNetwork(msg, 3);
    EXPECT_EQ(msg, "kept");
    // Items checked apart from the network they would need: a thin plate of its beta, a kept
    // beta, and a bore that leaves just under the line's area.
    int32_t o = AddItem(Kind::FO);
    gFO[o].NozIn.Line = 1;
    gFO[o].Holes = 0;
    gFO[o].Beta.Input = "0.999;C";
    o = AddItem(Kind::FO);
    gFO[o].NozIn.Line = 2;
    gFO[o].Holes = 4;
    gFO[o].Bore.Input = "4.999";
    // A curve no case reads may be in any order; NPSH required given needs no speed.
    const int32_t p = AddItem(Kind::Pump);
    gPump[p].CurNP = 10;
    gPump[p].CurQ[1].Input = "100";
    gPump[p].NPSHR.Input = "3";
    gPump[p].Speed = 0;
    EXPECT_TRUE(CheckInputBounds(msg, 3));
    EXPECT_EQ(msg, "kept");
}

}  // namespace
}  // namespace nolv
