/*
 * Checks the compressor calculations from pressure rise and head up to the coefficients of the
 * linearised flow equations. A compressor sits between two lines held in the global pipe table,
 * and CompProperties picks its suction state from whichever line is upstream. Head, curve and
 * volume flow functions then work from that state, or from values a test sets directly. Pressures
 * are gauge in kPa, with Patm added where a ratio is needed. Faults do not throw: they leave a
 * line in the global run log, which the tests compare exactly.
 */
#include "hydraulics/models/compressor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "hydraulics/models/pump.h"
#include "model/comp_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class Comp : public ::testing::Test {
  protected:
    // The functions read globals, so each test starts from the same atmosphere, curve slope and
    // empty log. The pipe table gets three elements because lines are numbered from 1 and slot 0
    // is not used.
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
        gCompSlope = -10;
        gPipe.assign(3, PipeRec{});
        nPipe = 2;
        c.NozIn.Line = 1;
        c.NozOut.Line = 2;
        c.Type = "Centrifugal";
    }
    // The globals outlive the fixture, so the run flag, log and pipe table are put back for the
    // tests that follow.
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
        gPipe.assign(1, PipeRec{});
        nPipe = 0;
    }
    int16_t saved_ = 0;
    CompRec c;
};

// Reference: python3-fluids 1.0.22, fluids.compressible.isentropic_work_compression(T1, k,
// P1=P1, P2=P2, eta=1) and isothermal_work_compression(P1, P2, T1) in J/mol for air (MW
// 28.96 g/mol, Z = 1) divided by MW and 9.81 to give metres; the suction density
// P1 MW / (R T1) with R = 8.314462618.
TEST_F(Comp, HeadAgainstIdealGasWorkAndItsInverse) {
    struct Case {
        double pSuc, pDis, den, k, hIsentropic, hIsothermal;
    };
    // The densities belong to absolute suction pressures: 400 + 101.325 = 501.325 kPa with 5.8205
    // kg/m3 is air at 300 K. The other two rows work out at 320 K and 290 K.
    const Case cases[] = {
        {400, 900, 5.8205293061951835, 1.4, 6716.036299999646, 6074.128935892983},
        {100, 500, 2.19135178508779, 1.3, 11657.477243124122, 10247.531849605626},
        {50, 150, 1.8175110383552269, 1.15, 4451.356293987323, 4305.703326708145},
    };
    // CompHead must undo CompHead2, so each head is turned back into its pressure rise. At k = 1
    // the isentropic form would divide by k - 1 = 0, and the isothermal work is expected instead.
    for (const Case& t : cases) {
        const double h = CompHead2(1, t.pDis, t.pSuc, t.den, t.k);
        EXPECT_NEAR(h, t.hIsentropic, 1e-9 * t.hIsentropic) << t.k;
        EXPECT_NEAR(CompHead(1, h, t.pSuc, t.den, t.k), t.pDis - t.pSuc, 1e-9 * t.pDis);
        const double hT = CompHead2(1, t.pDis, t.pSuc, t.den, 1);
        EXPECT_NEAR(hT, t.hIsothermal, 1e-9 * t.hIsothermal) << t.k;
        EXPECT_NEAR(CompHead(1, hT, t.pSuc, t.den, 1), t.pDis - t.pSuc, 1e-9 * t.pDis);
        // k = 0 rises isothermally; it has no head.
        EXPECT_NEAR(CompHead(1, hT, t.pSuc, t.den, 0), t.pDis - t.pSuc, 1e-9 * t.pDis);
        EXPECT_EQ(CompHead2(1, t.pDis, t.pSuc, t.den, 0), 0);
        // Reversed flow: a negative head.
        EXPECT_NEAR(CompHead2(-1, t.pDis, t.pSuc, t.den, t.k), -h, 1e-9 * h);
    }
    // Zero density gives zero head without a log entry, unlike the impossible discharge pressure
    // in the next test.
    EXPECT_EQ(CompHead2(1, 900, 400, 0, 1.4), 0);
    EXPECT_TRUE(gRunLog.empty());
}

TEST_F(Comp, HeadSignsAndFaults) {
    // 1000 m of air from atmospheric pressure.
    const double x = 1 + 1000 * 9.81 * 1.2 * 0.4 / 1000 / 101.325 / 1.4;
    // x is 1.03319, and 3.5 is k / (k - 1) = 1.4 / 0.4, so the rise is 101.325 * 0.1211, about
    // 12.27 kPa.
    EXPECT_NEAR(CompHead(1, 1000, 0, 1.2, 1.4), 101.325 * (std::pow(x, 3.5) - 1), 1e-9);
    EXPECT_NEAR(CompHead(1, 1000, 0, 1.2, 1.4), 12.27, 0.01);
    EXPECT_EQ(CompHead(0, 1000, 0, 1.2, 1.4), CompHead(1, 1000, 0, 1.2, 1.4));
    // Against the flow the sign of the head flips, and so does the result.
    const double back = CompHead(-1, 1000, 0, 1.2, 1.4);
    // About 11.29 kPa, not 12.27: the rise is not linear in the head, so flipping both signs does
    // not return the forward value.
    EXPECT_GT(back, 0);
    EXPECT_EQ(back, -CompHead(1, -1000, 0, 1.2, 1.4));
    EXPECT_TRUE(gRunLog.empty());

    // A discharge below absolute zero has no head.
    EXPECT_EQ(CompHead2(1, -200, 0, 1.2, 1.4), 0);
    // The discharge is -200 + 101.325 = -98.675 kPa absolute, and a negative pressure ratio has no
    // real fractional power.
    EXPECT_EQ(gRunLog, "\r\nError! In comp head function = 5 : Invalid procedure call or argument");
}

TEST_F(Comp, CurveSetupAndRise) {
    const char* q[] = {"", "500", "1000", "1500"};
    const char* h[] = {"", "5500", "5000", "4000"};
    for (int i = 1; i <= 3; ++i) {
        c.CurQ[i].Input = q[i];
        c.CurH[i].Input = h[i];
        c.CurEff[i].Input = "0.7";
    }
    c.CurNP = 3;
    struct Case {
        double curDia, actDia, curRpm, actRpm, qf, hf;
    };
    // Flow scales with the product of the diameter and speed ratios, head with its square. The
    // last row gives 0.9 * 1.1 = 0.99. A pair that holds a zero counts as ratio 1, and efficiency
    // is not scaled.
    const Case cases[] = {{0.5, 0.45, 0, 0, 0.9, 0.81},
                          {0.5, 0, 0, 0, 1, 1},
                          {0, 0, 10000, 9000, 0.9, 0.81},
                          {0.5, 0.45, 10000, 11000, 0.99, 0.99 * 0.99}};
    for (const Case& t : cases) {
        c.CurDia = t.curDia;
        c.ActDia = t.actDia;
        c.CurRPM = t.curRpm;
        c.ActRPM = t.actRpm;
        // Each run starts again from the Input texts, so the factors of successive cases do not
        // pile up.
        CompCurveSetup(c);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(c.CurQ[i].Calc, std::stod(q[i]) * t.qf, 1e-9);
            EXPECT_NEAR(c.CurH[i].Calc, std::stod(h[i]) * t.hf, 1e-9);
            EXPECT_EQ(c.CurEff[i].Calc, 0.7);
        }
    }
    // Returns the curve to its entered points, which the rise below is worked out from.
    c.CurDia = c.ActDia = c.CurRPM = c.ActRPM = 0;
    CompCurveSetup(c);

    double c1 = 9;
    c.DP.Input = "200;c";
    // The last argument picks the entry between semicolons: 1 takes the fixed 200, 2 takes c, the
    // curve. A fixed rise does not depend on flow, so c1 is cleared.
    EXPECT_EQ(CompDP13(c, c1, 1), 200);
    EXPECT_EQ(c1, 0);
    // 7.5 t/h at 7.5 kg/m3 is 1000 m3/h: 5000 m on the curve, falling 2 m per m3/h.
    c.W = 7.5;
    c.SucDen = 7.5;
    c.PSuc = 300;
    c.SucK = 1.3;
    const double c0 = CompDP13(c, c1, 2);
    // The rise is expressed as c0 - c1 W^2 and must meet the curve at the current flow.
    EXPECT_NEAR(c0 - c1 * c.W * c.W, CompHead(1, 5000, 300, 7.5, 1.3), 1e-9);
    // The tangent is matched too. Density cancels between head to pressure and volume to mass
    // flow, leaving 9.81 * (-2 - 10) = -117.72, so c1 = 117.72 / 15 = 7.848. gCompSlope steepens
    // the curve's own slope.
    EXPECT_NEAR(-2 * c1 * c.W, 9.81 * (-2 + gCompSlope), 1e-9);
    EXPECT_TRUE(gRunLog.empty());
}

TEST_F(Comp, PropertiesFollowTheFlowDirection) {
    gPipe[1].Tot.Flow.Calc = 5;
    gPipe[1].Tot.DenOut = 4;
    gPipe[1].Vap.KOut = 1.3;
    gPipe[2].Tot.Flow.Calc = 5;
    gPipe[2].Tot.DenIn = 9;
    gPipe[2].Vap.KIn = 1.25;
    c.Pin.Calc = 200;
    c.Pout.Calc = 600;
    CompProperties(c);
    EXPECT_EQ(c.W, 5);
    EXPECT_EQ(c.PSuc, 200);
    EXPECT_EQ(c.PDis, 600);
    EXPECT_EQ(c.SucDen, 4);
    EXPECT_EQ(c.SucK, 1.3);
    gPipe[1].Tot.Flow.Calc = -5;
    gPipe[2].Tot.Flow.Calc = -5;
    CompProperties(c);
    EXPECT_EQ(c.W, -5);
    EXPECT_EQ(c.PSuc, 600);
    EXPECT_EQ(c.PDis, 200);
    EXPECT_EQ(c.SucDen, 9);
    EXPECT_EQ(c.SucK, 1.25);
}

TEST_F(Comp, SpecifiedInletVolumeFlow) {
    double c1 = 3;
    EXPECT_EQ(CompVolFlow(c, c1, 1), 0);
    EXPECT_EQ(c1, 0);
    // At the mass flow that carries 1000 m3/h the row W|W| = c1 (P + Patm) holds.
    c.QAct.Input = "800;1000";
    c.SucDen = 6;
    c.W = 6;
    c.PSuc = 400;
    const double c0 = CompVolFlow(c, c1, 2);
    // 36 = c1 * (400 + 101.325) gives c1 = 0.0718. The gauge part c1 * 400 is 28.72, and c0
    // carries the atmospheric share of 7.28.
    EXPECT_NEAR(c0 + c1 * c.PSuc, c.W * c.W, 1e-9);
    EXPECT_NEAR(c0, Patm * c1, 1e-12);

    // Absolute suction pressure becomes zero, the divisor of c1. The fault is logged and both
    // coefficients come back as zero.
    c.PSuc = -Patm;
    EXPECT_EQ(CompVolFlow(c, c1, 2), 0);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(gRunLog, "\r\nError! In Comp Vol Flow function = 11 : Division by zero");
}

TEST_F(Comp, Efficiencies) {
    c.CurNP = 2;
    c.CurQ[1].Calc = 1000;
    c.CurQ[2].Calc = 2000;
    c.CurEff[1].Calc = 0.7;
    c.CurEff[2].Calc = 0.8;
    struct Case {
        const char* type;
        const char* text;
        double q, eff;
    };
    // 1699 m3/h enters the correlations as 1000, and its sign is ignored. At zero flow the
    // correlation has no value, so 0.01 is expected. An entered number replaces the correlation,
    // and C in either case reads the curve, where 1500 lies midway between 0.7 and 0.8.
    const Case cases[] = {
        {"Centrifugal", "", 1699, 0.768 - 3.55 / std::sqrt(1000.0)},
        {"Centrifugal", "", -1699, 0.768 - 3.55 / std::sqrt(1000.0)},
        {"Centrifugal", "", 0, 0.01},
        {"Axial", "", 1699, 0.85 - 1.6 / std::pow(1000.0, 0.35)},
        {"Screw", "", 10, 0.95},
        {"Reciprocating", "", 10, 0.95},
        {"Blower", "", 10, 0.7},
        {"Centrifugal", "0.82", 10, 0.82},
        {"Centrifugal", "C", 1500, 0.75},
        {"Centrifugal", "c", 1500, 0.75},
    };
    for (const Case& t : cases) {
        c.Type = t.type;
        c.EffC.Input = t.text;
        c.QAct.Calc = t.q;
        EXPECT_NEAR(CompEff(c, 1), t.eff, 1e-12) << t.type << " " << t.q;
    }

    struct Shaft {
        const char* type;
        double pin, pout, eff;
    };
    // For reciprocating machines the absolute pressure ratio decides, larger over smaller: 3 in
    // the first row, 2 in the second although the pressure falls. The rows at 1.5 and 1.8 follow a
    // straight line, 0.13 * 1.8 + 0.57 = 0.804. The other types have fixed values.
    const Shaft shafts[] = {
        {"Reciprocating", 0, 2 * 101.325, 0.926 - 0.5 / std::pow(3.0, 2.4)},
        {"Reciprocating", 101.325, 0, 0.926 - 0.5 / std::pow(2.0, 2.4)},
        {"Reciprocating", 0, 0.5 * 101.325, 0.13 * 1.5 + 0.57},
        {"Reciprocating", 0, 0.8 * 101.325, 0.804},
        {"Centrifugal", 0, 100, 0.97},
        {"Axial", 0, 100, 0.97},
        {"Screw", 0, 100, 0.7},
        {"Blower", 0, 100, 1},
    };
    for (const Shaft& s : shafts) {
        c.Type = s.type;
        c.Pin.Calc = s.pin;
        c.Pout.Calc = s.pout;
        EXPECT_NEAR(CompEffShaft(c), s.eff, 1e-9) << s.type << " " << s.pout;
    }
    c.EffS.Input = "0.9;0.5";
    // An entered efficiency wins over the type, which is still Blower and would give 1.
    EXPECT_EQ(CompEffShaft(c), 0.9);
    EXPECT_TRUE(gRunLog.empty());
}

TEST_F(Comp, TypicalCurve) {
    SetTypicalCompCurve();
    c.QAct.Calc = 1000;
    c.HAct = 5000;
    c.EffC.Calc = 0.75;
    std::array<double, 11> q{}, h{}, e{};
    // The curve is scaled from the rated point, which lands at index 7 with its flow, head and
    // efficiency unchanged. The last point has 1.3 times the flow and 0.65 times both head and
    // efficiency. Index 0 stays zero, and index 1 is the curve's start at no flow.
    CompTypicalCurve(c, q, h, e);
    const std::array<double, 11> q0{0, 0, 300, 500, 700, 800, 900, 1000, 1100, 1200, 1300};
    const std::array<double, 11> h0{0, 5500, 5500, 5500, 5450, 5350, 5250, 5000, 4500, 4000, 3250};
    const std::array<double, 11> e0{0,     0,    0.225, 0.375, 0.525, 0.6,
                                    0.675, 0.75, 0.675, 0.6,   0.4875};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(q[i], q0[i], 1e-9) << i;
        EXPECT_NEAR(h[i], h0[i], 1e-9) << i;
        EXPECT_NEAR(e[i], e0[i], 1e-12) << i;
    }
}

}  // namespace
}  // namespace nolv
