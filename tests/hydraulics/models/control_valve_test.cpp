#include "hydraulics/models/control_valve.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "hydraulics/models/restriction.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "platform/number_text.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

using ::testing::HasSubstr;

constexpr double kPatm = 101.325;

class ControlValveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {Patm, MethodValveDen, MethodValveFlashLiq, gPipe, gRunning};
        Patm = kPatm;
        gRunning = -1;
        gRunLog.clear();
    }
    void TearDown() override {
        Patm = saved_.patm;
        MethodValveDen = saved_.den;
        MethodValveFlashLiq = saved_.flash;
        gPipe = saved_.pipe;
        gRunning = saved_.running;
        gRunLog.clear();
    }

  private:
    struct Saved {
        double patm;
        std::string den, flash;
        RecordArray<PipeRec> pipe;
        int16_t running;
    } saved_;
};

// A valve's flow-condition block as ValveProperties leaves it. Pressures absolute (kPa) in,
// gauge in the record.
struct Conditions {
    double w;             // t/h
    double p1Abs, p2Abs;  // kPa
    double lf;
    double liqDen, vapDen;
    double k = 0, xT = 0.72, fl = 0.9;
    std::string method = "Homogeneous";
    double d1 = 0.1, d2 = 0.1;
    std::string dia = "Inlet line";
};

ValveRec MakeValve(const Conditions& c) {
    ValveRec v;
    v.Number = "CV-1";
    v.W = c.w;
    v.P1 = c.p1Abs - kPatm;
    v.P2 = c.p2Abs - kPatm;
    v.DP.Calc = c.p1Abs - c.p2Abs;
    v.LF = c.lf;
    v.LiqDen = c.liqDen;
    v.VapDen = c.vapDen;
    v.Den1 = c.lf >= 1 ? c.liqDen : c.vapDen;
    v.VapK = c.k;
    v.XT = c.xT;
    v.FL = c.fl;
    v.MDen = c.method;
    v.Size1 = c.d1;
    v.Size2 = c.d2;
    v.Dia = c.dia;
    return v;
}

std::string Inches(double m) {
    return ShortestText(m / 0.0254);
}

// IEC 60534-2-1 worked examples as sized by fluids.control_valve.size_control_valve_l/_g
// (/usr/bin/python3, fluids 1.0.22), Kv turned into Cv with fluids.control_valve.Kv_to_Cv.
// Liquid: water, rho 965.4, Psat 70.1 kPa, Pc 22120 kPa, Q 0.1 m3/s, P1 680 kPa, FL 0.9.
// Gas: CO2 (MW 44.01, k 1.30, Z 0.988, 433 K, Q 38/36 Nm3/s at 273.15 K), P1 680 kPa, xT 0.60;
// argon (MW 39.95, k 1.67, 320 K, 0.46 Nm3/h), P1 280 kPa, P2 130 kPa, xT 0.8, 15 mm.
// Mass flows and densities from the same data: rho1 = P1 MW / (Z R T), W = Q rho_std.
//
// Deliberate differences, in the tolerances:
// - the flow constant 0.00273 (t/h, kPa, kg/m3) against IEC's N1 sqrt(rho0) = 0.0027354 for
//   liquids (Cv 0.2 % higher) and against the standard-volume form with N9 = 24.6 that fluids
//   sizes gases with (Cv 0.27 % higher);
// - the choked limit and Y use FL and xT, not the piping-corrected FLP/Fp and xTP, and Fp
//   comes from the closed form of the rated Cv: the gas valve with reducers is 0.6 % apart;
//   the choked liquid valve with reducers takes FL 0.9 where IEC takes FLP/Fp = 0.870, a
//   7 % larger choked drop and a Cv 4.4 % below the reference;
// - no Reynolds number factor: the argon valve runs laminar, where IEC raises the turbulent C
//   in steps of 30 % until C/FR is below it (one step here); the model keeps the turbulent C,
//   so the reference is fluids' Cv / 1.3.
TEST_F(ControlValveTest, IecSizingExamples) {
    const double wWater = 0.1 * 965.4 * 3.6;
    const double wCO2 = 38.0 / 36.0 * 1.9635076202109372 * 3.6;
    const double rhoCO2 = 8.41358826696102;
    const double wAr = 0.46 / 3600 * 1.7823705845813893 * 3.6;
    const double rhoAr = 4.20427051103978;
    const double rsWater = 70.1 / 680, pvpcWater = 70.1 / 22120;
    struct Case {
        const char* name;
        Conditions c;
        double rs, pvpc;
        double cvRef;
        double tol;  // relative
        bool choked;
    };
    const Case cases[] = {
        {"liquid, not choked",
         {wWater, 680, 220, 1, 965.4, 0, 0, 0.72, 0.9, "Homogeneous", 0.15, 0.15},
         0,
         0,
         190.75114291377395,
         0.0025,
         false},
        {"flashing liquid, choked",
         {wWater, 680, 50, 1, 965.4, 0, 0, 0.72, 0.9, "FL", 0.08, 0.08},
         rsWater,
         pvpcWater,
         183.47924609711455,
         0.0025,
         true},
        {"flashing liquid, choked, reducers",
         {wWater, 680, 50, 1, 965.4, 0, 0, 0.72, 0.9, "FL", 0.1, 0.09, Inches(0.08)},
         rsWater,
         pvpcWater,
         205.46866289369044,
         0.05,
         true},
        {"gas, not choked",
         {wCO2, 680, 310, 0, 0, rhoCO2, 1.3, 0.6, 0.85, "Homogeneous", 0.05, 0.05},
         0,
         0,
         72.4320026948157,
         0.003,
         false},
        {"gas, not choked, reducers",
         {wCO2, 680, 310, 0, 0, rhoCO2, 1.3, 0.6, 0.85, "Homogeneous", 0.08, 0.1, Inches(0.05)},
         0,
         0,
         83.91736479804639,
         0.007,
         false},
        {"gas, choked",
         {wCO2, 680, 150, 0, 0, rhoCO2, 1.3, 0.6, 0.85, "SumOfCv", 0.05, 0.05},
         0,
         0,
         72.41703984771235,
         0.003,
         true},
        {"gas, laminar",
         {wAr, 280, 130, 0, 0, rhoAr, 1.67, 0.8, 0.98, "Homogeneous", 0.015, 0.015},
         0,
         0,
         0.019074209873732716 / 1.3,
         0.003,
         false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ValveRec v = MakeValve(t.c);
        v.Rs = t.rs;
        v.PvPc = t.pvpc;
        const double cv = ValveCv(v, 1);
        EXPECT_NEAR(cv / t.cvRef, 1, t.tol) << "Cv " << cv << " reference " << t.cvRef;
        EXPECT_EQ(v.Choke, t.choked ? -1 : 0);
        // The resistance at that Cv, fully open, gives back the drop it was sized for.
        v.Cv.Calc = cv;
        v.OpenCv = 100;
        const double dps = t.choked ? v.Xc * t.c.p1Abs : v.DP.Calc;
        EXPECT_NEAR(ValveCvW2(v) * v.W * v.W / dps, 1, 1e-9);
    }
    EXPECT_EQ(gRunLog, "");
}

// Liquid critical pressure ratio factor FF = 0.96 - 0.28 sqrt(Pv/Pc) from
// fluids.control_valve.FF_critical_pressure_ratio_l(0.1, 1.0) = 0.8714562255152853: the
// choked drop ratio of a flashing liquid is FL^2 (1 - FF Pv/P1).
TEST_F(ControlValveTest, CriticalRatios) {
    EXPECT_NEAR(ValveIsCritical("FL", 100, 900, 10, 1, 0, 0.72, 0, 0.2, 0.1, 0.9),
                -0.81 * (1 - 0.8714562255152853 * 0.2), 1e-12);
    EXPECT_NEAR(ValveIsCritical("FL", 100, 900, 10, 1, 0, 0.72, 0, 0.2, 0.1, 0.9), -0.66882, 5e-6);
    // Gas: k xT / 1.4, critical from that ratio of the absolute inlet pressure on.
    const double p1 = 1000 - kPatm;
    EXPECT_NEAR(ValveIsCritical("Homogeneous", 800, p1, 5, 0, 1.4, 0.72, 0, 0, 0, 0.9), 0.72,
                1e-12);
    EXPECT_NEAR(ValveIsCritical("Homogeneous", 500, p1, 5, 0, 1.4, 0.72, 0, 0, 0, 0.9), -0.72,
                1e-12);
    EXPECT_NEAR(ValveIsCritical("SumOfCv", -720, p1, -5, 0.5, 1.3, 0.6, 0, 0, 0, 0.9),
                1.3 * 0.6 / 1.4, 1e-12);  // reverse flow counts by magnitude
    // Not applicable: liquids (but "FL"), drop against the flow.
    EXPECT_EQ(ValveIsCritical("Homogeneous", 800, p1, 5, 1, 1.4, 0.72, 0, 0, 0, 0.9), 0);
    EXPECT_EQ(ValveIsCritical("HEMOmega", 800, p1, 5, 1, 1.4, 0.72, 5, 1, 0, 0.9), 0);
    EXPECT_EQ(ValveIsCritical("Homogeneous", 800, p1, -5, 0, 1.4, 0.72, 0, 0, 0, 0.9), 0);
    // Omega method: xT / 0.84 (1 - Rc) with the valve's contraction.
    const double rc = OrificeRc("HEMOmega", "VALVE", 0, 1.3, 5, 1, 0);
    EXPECT_NEAR(ValveIsCritical("HEMOmega", 900, p1, 5, 0.5, 1.3, 0.72, 5, 1, 0, 0.9),
                0.72 / 0.84 * (1 - rc), 1e-12);

    EXPECT_NEAR(ValveRf(0.5, 0.72), 0.41667, 5e-6);
    EXPECT_EQ(ValveRf(0.5, 0), 1);
    EXPECT_EQ(ValveRf(1, 0.72), 0);
    EXPECT_EQ(ValveRf(-1, 0.72), 1);
    EXPECT_NEAR(ValveDPP(-450, 900 - kPatm), 0.5, 1e-15);
    EXPECT_NEAR(ValveDPP(1, -kPatm), 1e6, 1e-6);  // absolute 0 taken as 1e-6
}

TEST_F(ControlValveTest, ExpansionFactor) {
    const double p1 = 1000 - kPatm;
    // IEC: 1 - x / (3 Fgamma xT), Fgamma = k / 1.4.
    EXPECT_NEAR(ValveY1("Homogeneous", 360, p1, 5, 0, 1.4, 0.72, 0, 0, 0, 0.9), 0.83333, 5e-6);
    EXPECT_NEAR(ValveY1("Homogeneous", 300, p1, 5, 0, 1.3, 0.6, 0, 0, 0, 0.9),
                1 - 0.3 / (3 * 1.3 / 1.4 * 0.6), 1e-12);
    EXPECT_DOUBLE_EQ(ValveY1("Homogeneous", 720, p1, 5, 0, 1.4, 0.72, 0, 0, 0, 0.9), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(ValveY1("Homogeneous", 900, p1, 5, 0, 1.4, 0.72, 0, 0, 0, 0.9), 2.0 / 3.0);
    EXPECT_EQ(ValveY1("Homogeneous", 360, p1, 5, 1, 1.4, 0.72, 0, 0, 0, 0.9), 1);
    EXPECT_EQ(ValveY1("FL", 360, p1, 5, 0.5, 1.4, 0.72, 0, 0, 0, 0.9), 1);
    EXPECT_EQ(ValveY1("Homogeneous", 360, p1, 5, 0, 0, 0.72, 0, 0, 0, 0.9), 1);
    // Omega method: the omega expansibility at the vena-contracta ratio.
    const double eta = ValveRf(0.36, 0.72);
    EXPECT_DOUBLE_EQ(ValveY1("HEMOmega", 360, p1, 5, 0.5, 1.3, 0.72, 2, 1, 0, 0.9),
                     OrificeY1("HEMOmega", "VALVE", 0, 0.5, 0, eta, 1.3, 2, 1));
}

// Piping geometry factor of IEC 60534-2-1: Fp^2 = 1 / (1 + sum(K) / N2 (C / d^2)^2), N2 = 0.00214
// (Cv, d in mm), sum(K) from fluids.control_valve.loss_coefficient_piping(d, D1, D2):
// 0.8514390482556609 (50.8 mm in 102.3 mm lines), 0.6580810546875 (50 mm between 80 and 100
// mm), 0.3235432403597016 (80 mm between 100 and 90 mm). Same form: tolerance 1e-12.
TEST_F(ControlValveTest, PipingGeometryFactor) {
    struct Case {
        double cv, d, d1, d2, sumK;
    };
    const Case cases[] = {
        {100, 0.0508, 0.1023, 0.1023, 0.8514390482556609},
        {84, 0.05, 0.08, 0.1, 0.6580810546875},
        {200, 0.08, 0.1, 0.09, 0.3235432403597016},
    };
    for (const Case& c : cases) {
        const double dmm = c.d * 1000;
        const double ref = 1 / (1 + c.sumK / 0.00214 * std::pow(c.cv / (dmm * dmm), 2));
        EXPECT_NEAR(ValveFp(c.cv, c.d1, c.d2, Inches(c.d)), ref, 1e-12) << c.d;
    }
    EXPECT_NEAR(ValveFp(100, 0.1023, 0.1023, "2"), 0.62601, 5e-6);
    EXPECT_DOUBLE_EQ(ValveFp(100, 0.1023, 0.1023, "Inlet line"), 1);
    EXPECT_DOUBLE_EQ(ValveFp(100, 0.1023, 0.1023, ""), 1);  // an empty size is the line's
    EXPECT_DOUBLE_EQ(ValveFp(100, 0.0254, 0.0254, " 1 "), 1);
    EXPECT_DOUBLE_EQ(ValveSizeM("3/4", 0.1), 0.01905);
    EXPECT_DOUBLE_EQ(ValveSizeM("1/8", 0.1), 0.003175);
    EXPECT_DOUBLE_EQ(ValveSizeM("1.5", 0.1), 0.0381);
    EXPECT_EQ(gRunLog, "");
    // A size of 0 m cannot be evaluated: reported, and the valve counts as closed.
    EXPECT_EQ(ValveFp(100, 0.1, 0.1, "x"), 0);
    EXPECT_THAT(gRunLog, HasSubstr("Error! In valve Fp function = 11 : "));
}

// K to Cv: fluids.fittings.K_to_Cv(K, D) gives 59.66951825317161 (K 4, 2 in),
// 462.4396913414627 (K 1, 0.1 m) and 9.434579228250696 (K 10, 1 in); the constant 29.9 makes
// the Cv 0.2 % higher than the exact 29.84.
TEST_F(ControlValveTest, CvFromK) {
    EXPECT_NEAR(ValveK(4, "2", 0.1) / 59.66951825317161, 1, 0.0025);
    EXPECT_NEAR(ValveK(1, "Inlet line", 0.1) / 462.4396913414627, 1, 0.0025);
    EXPECT_NEAR(ValveK(1, "", 0.1) / 462.4396913414627, 1, 0.0025);
    EXPECT_NEAR(ValveK(10, "1", 0.1) / 9.434579228250696, 1, 0.0025);
    EXPECT_NEAR(ValveK(4, "2", 0.1), 59.8, 1e-9);
    EXPECT_EQ(ValveK(0, "2", 0.1), 1e6);
    EXPECT_EQ(ValveK(-1, "2", 0.1), 1e6);
}

TEST_F(ControlValveTest, Characteristics) {
    struct Case {
        const char* type;
        const char* opening;
        double pctCv;
    };
    const Case cases[] = {
        {"Linear", "37.5", 37.5},
        {"Equal percentage", "0", 0},
        {"Equal percentage", "50", 15.9215},
        {"Equal percentage", "100", 100},
        {"Quick opening", "20", 60},
        {"Quick opening", "10", 30},
        {"Quick opening", "50", 97.746},
        {"Quick opening", "100", 100},
        {"Quick opening", "", 0},
        {"quick opening", "50", 50},  // texts compared exactly: linear
        {"Parabolic", "50", 50},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ValveCharacteristic(c.type, c.opening), c.pctCv, 5e-5)
            << c.type << " " << c.opening;
    // The inverse gives back the stroke.
    for (const char* type : {"Linear", "Equal percentage", "Quick opening"}) {
        for (double stroke : {5.0, 20.0, 35.0, 50.0, 80.0, 100.0}) {
            const double pct = ValveCharacteristic(type, ShortestText(stroke));
            EXPECT_NEAR(ValveCharInverse(type, pct), stroke, 1e-9) << type << " " << stroke;
        }
    }
    EXPECT_NEAR(ValveCharInverse("Quick opening", 60), 20, 1e-12);
    EXPECT_NEAR(ValveCharInverse("Quick opening", 100.322), 100, 1e-12);
    // Outside the characteristic: 0, silently.
    EXPECT_EQ(ValveCharInverse("Equal percentage", -5), 0);
    EXPECT_EQ(ValveCharInverse("Quick opening", 101), 0);
    EXPECT_EQ(ValveCharInverse("Equal percentage", 0), 0);
    EXPECT_EQ(gRunLog, "");
}

TEST_F(ControlValveTest, ResistanceSentinels) {
    Conditions c{100, 1000, 900, 1, 900, 0};
    ValveRec v = MakeValve(c);
    v.Cv.Calc = 50;
    v.OpenCv = 0;
    EXPECT_EQ(ValveCvW2(v), 1e8);  // closed, but finite
    v.OpenCv = 50;
    v.Cv.Calc = 0;
    EXPECT_EQ(ValveCvW2(v), 1e8);
    v.Cv.Calc = 50;
    // Liquid: dP = W^2 / (0.00273 Cv')^2 / rho.
    EXPECT_NEAR(ValveCvW2(v), 1 / std::pow(0.00273 * 25, 2) / 900, 1e-12);
    EXPECT_EQ(ValveW2Choked(v, 0), 1e9);
    EXPECT_EQ(ValveW2Choked(v, -0.5), 1e9);
    // At the choked flow W^2 = xc (P_up + Patm) / R the absolute inlet pressure is R_ch W|W|.
    const double rch = ValveW2Choked(v, 0.5);
    const double w2Choked = 0.5 * 1000 / ValveCvW2(v);
    EXPECT_NEAR(rch * v.W * std::sqrt(w2Choked), 1000, 1e-9);
    v.W = -100;
    EXPECT_NEAR(ValveW2Choked(v, 0.5), -rch, 1e-12);
    v.W = 0;
    EXPECT_EQ(ValveW2Choked(v, 0.5), 1e9);
}

// Rating: the Cv the flow needs, the opening for each characteristic, and the warning when a
// given Cv and opening disagree with the solution.
TEST_F(ControlValveTest, RatingAndOpening) {
    Conditions c{50, 800, 600, 1, 950, 0};
    ValveRec v = MakeValve(c);
    const double cvFull = ValveCv(v, 1);
    EXPECT_NEAR(cvFull, 50 / (0.00273 * std::sqrt(200 * 950)), 1e-9);
    EXPECT_EQ(v.Choke, 0);
    EXPECT_EQ(v.Y, 1);
    EXPECT_EQ(v.Fp2, 1);
    // A valve of Cv 3 x that needs a third of its Cv: the stroke per characteristic.
    const double pct = 100 * cvFull / (3 * cvFull);
    for (const char* type : {"Linear", "Equal percentage", "Quick opening"}) {
        const double stroke = ValveCharInverse(type, pct);
        EXPECT_NEAR(ValveCharacteristic(type, ShortestText(stroke)), pct, 1e-9) << type;
    }
    EXPECT_NEAR(ValveCharInverse("Equal percentage", pct), 100 * (1 + std::log(pct / 100) / 3.675),
                1e-9);
    EXPECT_NEAR(ValveCharInverse("Quick opening", pct), pct / 3, 1e-12);

    // Given Cv and opening that match: no warning; 1 % off: the warning.
    v.Cv.Input = ShortestText(3 * cvFull);
    v.Open.Input = "50;60";
    v.OpenCv = pct;
    ValveCv(v, 2);
    EXPECT_EQ(gRunLog, "");
    v.Cv.Input = ShortestText(3 * cvFull * 1.01);
    ValveCv(v, 2);
    EXPECT_EQ(gRunLog, "\r\nWarning! Valve CV-1 Cv Calculated differ from Input.");
    gRunLog.clear();
    v.Open.Input = "";
    ValveCv(v, 1);
    EXPECT_EQ(gRunLog, "");
    // A valve size that leaves Fp undefined is reported, and the valve is still rated, as
    // without reducers.
    ValveRec bad = MakeValve(c);
    bad.Dia = "x";
    EXPECT_NEAR(ValveCv(bad, 1), cvFull, 1e-9);
    EXPECT_EQ(bad.Fp2, 1);
    EXPECT_THAT(gRunLog, HasSubstr("Error! In valve Fp function = 11 : "));
    EXPECT_THAT(gRunLog, HasSubstr("Error! In valve Cv function = 11 : "));
    gRunLog.clear();
    // A 1-inch valve between 0.1 m lines passing 60 t/h on 200 kPa: its reducers alone take
    // more than that drop, so no Cv passes the flow. Cv 0 and Fp^2 0, the limit of an ever
    // larger Cv, never a negative Fp^2.
    Conditions small{60, 800, 600, 1, 950, 0};
    small.dia = "1";
    ValveRec tight = MakeValve(small);
    EXPECT_EQ(ValveCv(tight, 1), 0);
    EXPECT_EQ(tight.Fp2, 0);
    EXPECT_EQ(gRunLog, "");
    // A pressure rise along the flow is no rating at all, whatever the reducers: no Cv, Y and
    // Fp^2 1, and no word on a given Cv; a flow and drop both reversed are rated as forwards.
    for (const char* dia : {"Inlet line", "1"}) {
        for (const double w : {50.0, -50.0}) {
            SCOPED_TRACE(std::string(dia) + " " + ShortestText(w));
            Conditions up{w, 800, 600, 1, 950, 0};
            up.dia = dia;
            ValveRec rise = MakeValve(up);
            rise.DP.Calc = w > 0 ? -200 : 200;
            rise.Cv.Input = "100";
            rise.Open.Input = "50";
            rise.OpenCv = 50;
            EXPECT_TRUE(ValveDropAgainstFlow(rise));
            EXPECT_EQ(ValveCv(rise, 1), 0);
            EXPECT_EQ(rise.Y, 1);
            EXPECT_EQ(rise.Fp2, 1);
            EXPECT_EQ(rise.Choke, 0);
        }
    }
    EXPECT_EQ(gRunLog, "");
    ValveRec back = MakeValve(c);
    back.W = -back.W;
    back.DP.Calc = -back.DP.Calc;
    EXPECT_FALSE(ValveDropAgainstFlow(back));
    EXPECT_NEAR(ValveCv(back, 1), cvFull, 1e-9);
    // No flow: Cv 0, Y and Fp2 1, not choked, no warning.
    v.Open.Input = "50";
    v.W = 0;
    v.Choke = -1;
    EXPECT_EQ(ValveCv(v, 1), 0);
    EXPECT_EQ(v.Y, 1);
    EXPECT_EQ(v.Fp2, 1);
    EXPECT_EQ(v.Choke, 0);
    EXPECT_EQ(gRunLog, "");
}

// Two lines meeting a valve: line 1 at the inlet port, line 2 at the outlet port.
void TwoLines(double flow, double lf1, double lf2) {
    gPipe.assign(3, PipeRec{});
    nPipe = 2;
    for (int i = 1; i <= 2; ++i) {
        PipeRec& p = gPipe[i];
        p.Tot.Flow.Calc = flow;
        p.Tot.DenIn = 100 * i + 1;
        p.Tot.DenOut = 100 * i + 2;
        p.TempIn = 10 * i + 1;
        p.TempOut = 10 * i + 2;
        p.PresIn = 500;
        p.PresOut = 400;
        p.Vap.DenIn = 10 * i + 3;
        p.Vap.DenOut = 10 * i + 4;
        p.Liq.DenIn = 900;
        p.Liq.DenOut = 800;
        p.Liq.ViscIn = 1;
        p.Liq.ViscOut = 2;
        p.Vap.ViscIn = 0.01;
        p.Vap.ViscOut = 0.02;
        p.Vap.MWIn = p.Vap.MWOut = 20;
        p.Vap.KIn = 1.2;
        p.Vap.KOut = 1.3;
        p.Vap.ZIn = p.Vap.ZOut = 0.9;
        p.Geom.ID.Calc = 0.1 * i;
    }
    gPipe[1].LFIn = gPipe[1].LFOut = lf1;
    gPipe[2].LFIn = gPipe[2].LFOut = lf2;
}

TEST_F(ControlValveTest, PropertiesFollowTheFlow) {
    MethodValveDen = "Homogeneous";
    MethodValveFlashLiq = "2Phase";
    ValveRec v;
    v.NozIn.Line = 1;
    v.NozOut.Line = 2;
    v.Pin.Calc = 600;
    v.Pout.Calc = 550;
    v.Thick = 0.1;

    TwoLines(30, 0.5, 0.5);
    ValveProperties(v);
    EXPECT_EQ(v.W, 30);
    EXPECT_EQ(v.P1, 600);
    EXPECT_EQ(v.P2, 550);
    EXPECT_EQ(v.Den1, 102);  // line 1's outlet end
    EXPECT_EQ(v.VapDen, 14);
    EXPECT_EQ(v.Size1, 0.1);  // no nominal sizes: the inside diameters
    EXPECT_EQ(v.Size2, 0.2);
    EXPECT_DOUBLE_EQ(v.LiqDen, 850);  // line 1 out (800) and line 2 in (900)
    EXPECT_DOUBLE_EQ(v.VapK, 1.25);
    EXPECT_EQ(v.MDen, "Homogeneous");
    EXPECT_EQ(v.Nds, 1);

    // Reverse flow: the outlet-side line's inlet end is upstream, W negative.
    TwoLines(-30, 0.5, 0.5);
    ValveProperties(v);
    EXPECT_EQ(v.W, -30);
    EXPECT_EQ(v.P1, 550);
    EXPECT_EQ(v.P2, 600);
    EXPECT_EQ(v.Den1, 201);  // line 2's inlet end
    EXPECT_EQ(v.VapDen, 23);

    // Nominal sizes of both lines are used as the sizes.
    TwoLines(30, 1, 1);
    gPipe[1].Geom.Dia.Calc = "3/4";
    gPipe[2].Geom.Dia.Calc = "4";
    ValveProperties(v);
    EXPECT_DOUBLE_EQ(v.Size1, 0.01905);
    EXPECT_DOUBLE_EQ(v.Size2, 0.1016);

    // Omega method: single phase falls back to homogeneous; two-phase keeps it.
    MethodValveDen = "HEMOmega";
    for (auto [lf1, lf2, method] :
         {std::tuple{1.0, 1.0, "Homogeneous"}, std::tuple{0.0, 0.0, "Homogeneous"},
          std::tuple{0.0, 0.5, "Homogeneous"}, std::tuple{0.6, 0.5, "HEMOmega"}}) {
        TwoLines(30, lf1, lf2);
        ValveProperties(v);
        EXPECT_EQ(v.MDen, method) << lf1 << " " << lf2;
    }
    EXPECT_NEAR(v.Nds, OrificeN("HEMOmega", 0.1, 0.6), 1e-15);

    // The liquid choked method "FL" takes a liquid inlet at its vapour pressure, typed or given
    // by its fluid, whatever the outlet holds (in a hydraulics run the outlet line is typed
    // liquid). Without one the liquid is tested at 0 kPa absolute (kPvMissing), the bound at
    // which it passes the most, its outlet flashing or not. An inlet that carries vapour, or the
    // method "2Phase", keeps the density method and takes the inlet pressure for omega; under
    // "FL" the liquid of such an inlet keeps its own vapour pressure for the bound of its flow
    // (PvLiquid, ValveCritical), which an inlet without liquid has none of.
    MethodValveDen = "Homogeneous";
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* flashLiq;
        const char* psat;
        double fluid;  // what the fluid gives, kPag (NaN none)
        double lf1, lf2;
        const char* method;
        double psatCalc;  // 600: the inlet pressure
        int32_t from;
        double pvLiquid;  // NaN: none
    };
    const double zero = -kPatm;
    for (const Case& c :
         {Case{"FL", "", none, 1.0, 0.98, "FL", zero, kPvMissing, zero},
          Case{"FL", "", none, 1.0, 1.0, "FL", zero, kPvMissing, zero},
          Case{"FL", "", 70, 1.0, 1.0, "FL", 70, kPvBubble, 70},
          Case{"FL", "", 70, 1.0, 0.9, "FL", 70, kPvBubble, 70},
          Case{"FL", "90", 70, 1.0, 1.0, "FL", 90, kPvTyped, 90},
          Case{"FL", "-101.325", none, 1.0, 1.0, "FL", -101.325, kPvTyped, -101.325},
          Case{"FL", "90", 70, 0.9999, 0.9, "Homogeneous", 90, kPvTyped, 90},
          Case{"FL", "", 70, 0.9999, 0.9, "Homogeneous", 600, kPvInlet, 70},
          Case{"FL", "", none, 0.5, 0.4, "Homogeneous", 600, kPvInlet, zero},
          Case{"FL", "", 70, 0.0, 0.0, "Homogeneous", 600, kPvInlet, none},
          Case{"2Phase", "90", 70, 1.0, 1.0, "Homogeneous", 90, kPvTyped, none},
          Case{"2Phase", "", 70, 1.0, 0.98, "Homogeneous", 600, kPvInlet, none}}) {
        MethodValveFlashLiq = c.flashLiq;
        v.Psat.Input = c.psat;
        TwoLines(30, c.lf1, c.lf2);
        int asked = 0;
        ValveProperties(v, [&](int32_t, double) {
            ++asked;
            FluidVapourPressure f;
            f.p = c.fluid;
            f.from = std::isnan(c.fluid) ? kPvMissing : kPvBubble;
            return f;
        });
        const std::string at = std::string(c.flashLiq) + " '" + c.psat + "' " +
                               std::to_string(c.lf1) + " " + std::to_string(c.lf2);
        EXPECT_EQ(v.MDen, c.method) << at;
        EXPECT_EQ(v.Psat.Calc, c.psatCalc) << at;
        EXPECT_EQ(v.PsatFrom, c.from) << at;
        if (std::isnan(c.pvLiquid))
            EXPECT_TRUE(std::isnan(v.PvLiquid)) << at;
        else
            EXPECT_EQ(v.PvLiquid, c.pvLiquid) << at;
        // The fluid is asked only where a liquid is tested or bounded and nothing is typed.
        EXPECT_EQ(asked, c.psat[0] == 0 && !std::isnan(c.pvLiquid) ? 1 : 0) << at;
    }
    // A valve its case's pass before tested as a liquid (keepLiquid) keeps the FL test while its
    // inlet holds more than 0.999 liquid (kLFLiquidKept), and only then.
    MethodValveFlashLiq = "FL";
    v.Psat.Input.clear();
    for (const auto& [lf, keep, method] :
         {std::tuple{0.9995, false, "Homogeneous"}, std::tuple{0.9995, true, "FL"},
          std::tuple{0.99901, true, "FL"}, std::tuple{0.999, true, "Homogeneous"},
          std::tuple{0.9, true, "Homogeneous"}}) {
        TwoLines(30, lf, 0.9);
        ValveProperties(
            v,
            [](int32_t, double) {
                FluidVapourPressure pv;
                pv.p = 70;
                pv.from = kPvBubble;
                return pv;
            },
            keep);
        EXPECT_EQ(v.MDen, method) << lf << " " << keep;
        EXPECT_EQ(v.PsatFrom, std::string(method) == "FL" ? kPvBubble : kPvInlet) << lf;
    }
    // Without thermodynamics linked in, nothing gives a vapour pressure: tested at none.
    v.Psat.Input.clear();
    MethodValveFlashLiq = "FL";
    TwoLines(30, 1, 1);
    ValveProperties(v);
    EXPECT_EQ(v.PsatFrom, kPvMissing);
    EXPECT_EQ(v.Psat.Calc, -kPatm);
    EXPECT_EQ(v.MDen, "FL");
    // The fluid is asked for the upstream line at its end at the valve: the outlet-side line's
    // inlet end under reverse flow.
    int32_t askedLine = 0;
    double askedT = 0;
    auto record = [&](int32_t line, double tC) {
        askedLine = line;
        askedT = tC;
        FluidVapourPressure pv;
        pv.p = 50;
        pv.from = kPvWater;
        return pv;
    };
    ValveProperties(v, record);
    EXPECT_EQ(askedLine, 1);
    EXPECT_EQ(askedT, 12);  // line 1's outlet end
    TwoLines(-30, 1, 1);
    ValveProperties(v, record);
    EXPECT_EQ(askedLine, 2);
    EXPECT_EQ(askedT, 21);  // line 2's inlet end
    EXPECT_EQ(v.Psat.Calc, 50);
    EXPECT_EQ(v.PsatFrom, kPvWater);
    EXPECT_EQ(v.MDen, "FL");

    // Outlet at 50 % of the absolute inlet pressure: LF taken at 70 %.
    TwoLines(30, 1, 0.9);
    v.Pin.Calc = 1000 - kPatm;
    v.Pout.Calc = 500 - kPatm;
    ValveProperties(v);
    EXPECT_NEAR(v.LF, 0.94, 1e-12);
    // Across 70 % the fraction runs on without a jump, to the downstream end at the valve,
    // whichever way the flow runs: a downstream line that flashes on along its length (0.9 at
    // the valve, 0.6 at its far end) gives its far end no part in it.
    for (const double flow : {30.0, -30.0}) {
        TwoLines(flow, 1, 1);
        PipeRec& down = gPipe[flow > 0 ? 2 : 1];
        (flow > 0 ? down.LFIn : down.LFOut) = 0.9;
        (flow > 0 ? down.LFOut : down.LFIn) = 0.6;
        for (const double outAbs : {699.999, 700.001, 800.0, 999.0}) {
            (flow > 0 ? v.Pin : v.Pout).Calc = 1000 - kPatm;
            (flow > 0 ? v.Pout : v.Pin).Calc = outAbs - kPatm;
            ValveProperties(v);
            EXPECT_NEAR(v.LF, 0.9, 1e-5) << flow << " " << outAbs;
        }
    }
    // A vapour density of 0 is estimated from Z, MW, pressure and temperature of the end.
    TwoLines(30, 0.5, 0.5);
    gPipe[1].Vap.DenOut = 0;
    ValveProperties(v);
    EXPECT_NEAR(v.VapDen, (400 + kPatm) * 20 / 8.314 / (12 + 273.15) / 0.9, 1e-9);
    EXPECT_EQ(gRunLog, "");
}

// A fluid that no pressure splits at its temperature (above its critical temperature) is no
// liquid for the FL test, whatever its line holds: where none is typed, the valve passes it by
// its gas method (HEMOmega, which has no two phases to work on, as Homogeneous) at the density
// of its inlet end, with the Cp/Cv of that end's vapour, and takes the inlet pressure for omega.
// It chokes where a gas does, at Cp/Cv xT / 1.4 of the inlet pressure, with Y 2/3, whatever the
// liquid test would have passed. A vapour pressure typed keeps the liquid test.
TEST_F(ControlValveTest, AFluidNoPressureSplitsIsPassedAsAGas) {
    MethodValveFlashLiq = "FL";
    ValveRec v;
    v.NozIn.Line = 1;
    v.NozOut.Line = 2;
    v.Pin.Calc = 8000;
    v.Pout.Calc = 2000;
    v.Thick = 0.1;
    v.XT = 0.72;
    v.FL = 0.9;
    auto noLiquid = [](int32_t, double) {
        FluidVapourPressure f;
        f.from = kPvNoLiquid;
        f.why = "none is typed nor given by its inlet line L1: no pressure splits its fluid";
        return f;
    };
    for (const char* method : {"Homogeneous", "SumOfCv", "HEMOmega"}) {
        SCOPED_TRACE(method);
        MethodValveDen = method;
        TwoLines(30, 1, 1);
        ValveProperties(v, noLiquid);
        EXPECT_EQ(v.MDen, std::string(method) == "HEMOmega" ? "Homogeneous" : method);
        EXPECT_EQ(v.LF, 0);
        EXPECT_EQ(v.VapDen, v.Den1);
        EXPECT_EQ(v.Den1, 102);
        EXPECT_EQ(v.VapK, 1.3);  // line 1's outlet end
        EXPECT_EQ(v.PvLiquidFrom, kPvNoLiquid);
        EXPECT_EQ(v.PsatWhy, noLiquid(1, 0).why);
        EXPECT_EQ(v.PsatFrom, kPvInlet);
        EXPECT_EQ(v.Psat.Calc, v.P1);
        // 6000 kPa of 8101.325: beyond 1.3 x 0.72 / 1.4 = 0.6686, choked as a gas.
        v.W = 30;
        v.DP.Calc = 6000;
        const double xc = ValveCritical(v);
        EXPECT_NEAR(xc, 1.3 * 0.72 / 1.4, 1e-12);
        EXPECT_EQ(ValveY1(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT, v.Omega.Calc, v.Rs,
                          v.PvPc, v.FL),
                  2.0 / 3.0);
    }
    MethodValveDen = "Homogeneous";
    v.Psat.Input = "3000";
    TwoLines(30, 1, 1);
    ValveProperties(v, noLiquid);
    EXPECT_EQ(v.MDen, "FL");
    EXPECT_EQ(v.PsatFrom, kPvTyped);
    v.Psat.Input.clear();
    MethodValveFlashLiq = "2Phase";
}

// Under the liquid choked method FL, a trace of vapour at the inlet never lets a valve pass
// more than the same liquid choked: water at 800 kPa absolute, its vapour pressure 476.1 kPa,
// through a valve whose inlet carries 0.05 % vapour (Homogeneous, whose gas criterion k xT /
// 1.4 would let it drop 67 % of its inlet pressure) is choked at the flow of its liquid alone,
// FL sqrt((1 - FF rs)(P1 + Patm) / R_L); with 10 % vapour its own criterion chokes it lower;
// under "2Phase" nothing bounds it.
TEST_F(ControlValveTest, ATraceOfVapourPassesNoMoreThanTheLiquidChoked) {
    MethodValveFlashLiq = "FL";
    const double pc = 22064 - kPatm;
    auto valve = [&](double lf, const std::string& method) {
        Conditions c{100, 800, 150, lf, 917, 4.2, 1.3};
        c.method = method;
        ValveRec v = MakeValve(c);
        v.Den1 = 1 / (lf / 917 + (1 - lf) / 4.2);
        v.Cv.Calc = 100;
        v.OpenCv = 100;
        v.PvLiquid = v.Psat.Calc = 476.1 - kPatm;
        v.PcritCalc = pc;
        v.PvPc = ValveVapourOverCritical(v);
        v.Rs = ValveSaturationRatio(v);
        return v;
    };
    const ValveRec liquid = valve(1, "FL");
    const double ff = 0.96 - 0.28 * std::sqrt(476.1 / 22064);
    const double wLiquid = 0.9 * std::sqrt((800 - ff * 476.1) / ValveCvW2(liquid));
    ASSERT_NEAR(ValveChokedFlow(liquid), wLiquid, wLiquid * 1e-12);
    auto choked = [](ValveRec v) {
        const double crit = ValveCritical(v);
        v.Choke = ValveChoked(crit) ? -1 : 0;
        return std::tuple{crit, std::sqrt(std::fabs(crit) * 800 / ValveCvW2(v)),
                          ValveHeldAtLiquidChoke(v)};
    };
    // A trace: held at the liquid's choked flow, in the row the solver writes too.
    ValveRec trace = valve(0.9995, "Homogeneous");
    const auto [crit, w, held] = choked(trace);
    EXPECT_TRUE(ValveChoked(crit));
    EXPECT_TRUE(held);
    EXPECT_NEAR(w, wLiquid, wLiquid * 1e-9);
    // The choked row: the absolute inlet pressure passes that flow.
    ValveRec atChoke = trace;
    atChoke.W = w;
    EXPECT_NEAR(ValveW2Choked(atChoke, crit) * w * w, 800, 1e-9);
    // Without the bound its own criterion would have passed a larger flow.
    EXPECT_GT(std::sqrt(1.3 * 0.72 / 1.4 * 800 / ValveCvW2(trace)), wLiquid);
    // Much vapour: its own criterion chokes first, at less.
    const auto [critWet, wWet, heldWet] = choked(valve(0.9, "Homogeneous"));
    EXPECT_TRUE(ValveChoked(critWet));
    EXPECT_FALSE(heldWet);
    EXPECT_LT(wWet, wLiquid);
    // Under 2Phase, and without a liquid vapour pressure, the method alone decides.
    MethodValveFlashLiq = "2Phase";
    EXPECT_EQ(ValveCritical(trace),
              ValveIsCritical(trace.MDen, trace.DP.Calc, trace.P1, trace.W, trace.LF, trace.VapK,
                              trace.XT, trace.Omega.Calc, trace.Rs, trace.PvPc, trace.FL));
    MethodValveFlashLiq = "FL";
    trace.PvLiquid = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(std::get<2>(choked(trace)));
}

// The critical pressure is the fluid's own wherever none is typed: a fluid that gives its own
// (water's, 22064 kPa absolute) gives it to a valve with none typed, a typed vapour pressure
// or not, never over a typed one (a typed 5000 kPag too); each says where from. FF takes the vapour
// pressure the choked drop takes: one typed above the inlet pressure is taken as the inlet's (IEC
// 60534-2-1 with Pv = P1), and so is its ratio to the critical pressure. A liquid without a vapour
// pressure keeps the words of why.
TEST_F(ControlValveTest, CriticalPressureAndFFFollowTheVapourPressure) {
    MethodValveDen = "Homogeneous";
    MethodValveFlashLiq = "FL";
    ValveRec v;
    v.NozIn.Line = 1;
    v.NozOut.Line = 2;
    v.Pin.Calc = 600;
    v.Pout.Calc = 550;
    const double water = 22064 - kPatm;
    auto fluid = [&](int32_t, double) {
        FluidVapourPressure f;
        f.p = 500;
        f.from = kPvWater;
        f.pc = water;
        f.pcFrom = kPcWater;
        return f;
    };
    struct Case {
        const char* psat;
        double pcrit;
        double pc;  // the pass's
        int32_t from;
    };
    for (const Case& c :
         {Case{"", kValvePcritNone, water, kPcWater}, Case{"", 5000.5, 5000.5, kPcTyped},
          Case{"", 5000, 5000, kPcTyped}, Case{"500", kValvePcritNone, water, kPcWater}}) {
        SCOPED_TRACE(std::string(c.psat) + " " + std::to_string(c.pcrit));
        v.Psat.Input = c.psat;
        v.Pcrit = c.pcrit;
        TwoLines(30, 1, 1);
        ValveProperties(v, fluid);
        EXPECT_EQ(v.PcritCalc, c.pc);
        EXPECT_EQ(v.PcritFrom, c.from);
        EXPECT_DOUBLE_EQ(ValveVapourOverCritical(v), (500 + kPatm) / (c.pc + kPatm));
        EXPECT_FALSE(ValveVapourAtCritical(v));
    }
    // Typed above the inlet: the test's vapour pressure is the inlet's, for FF too.
    v.Psat.Input = "700";
    v.Pcrit = kValvePcritNone;
    ValveProperties(v, fluid);
    ASSERT_EQ(v.Psat.Calc, 700);
    EXPECT_EQ(ValveTestVapourPressure(v), 600);
    v.PvPc = ValveVapourOverCritical(v);
    EXPECT_DOUBLE_EQ(v.PvPc, (600 + kPatm) / (water + kPatm));
    v.FL = 0.9;
    const double ff = 0.96 - 0.28 * std::sqrt((600 + kPatm) / (water + kPatm));
    EXPECT_NEAR(ValveLiquidChokedDrop(v), 0.81 * (1 - ff) * (600 + kPatm), 1e-9);
    // At and above a typed critical pressure: said by the finding, FF at the ratio 1.
    v.Pcrit = 5000;
    v.Psat.Input = "5000";
    ValveProperties(v, fluid);
    EXPECT_TRUE(ValveVapourAtCritical(v));
    v.Pin.Calc = 6000;
    ValveProperties(v, fluid);
    EXPECT_EQ(ValveVapourOverCritical(v), 1);
    // No vapour pressure: why, as the fluid says it; nothing carried over from a pass before.
    v.Psat.Input.clear();
    v.Pcrit = kValvePcritNone;
    ValveProperties(v, [](int32_t, double) {
        FluidVapourPressure f;
        f.why = "none is typed nor given by its inlet line L1, which holds water alone";
        return f;
    });
    EXPECT_EQ(v.PsatFrom, kPvMissing);
    EXPECT_EQ(v.PsatWhy, "none is typed nor given by its inlet line L1, which holds water alone");
    EXPECT_EQ(v.PcritCalc, kValvePcritDefault);
    ValveProperties(v, fluid);
    EXPECT_EQ(v.PsatWhy, "");
}

}  // namespace
}  // namespace nolv
