#include "hydraulics/models/pump.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class Pump : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
        gPumpSlope = -0.1;
        gPipe.assign(3, PipeRec{});
        nPipe = 2;
        gFeed.assign(2, FeedRec{});
        nFeed = 1;
        gVessel.assign(2, VesselRec{});
        nVessel = 1;
        p.NozIn.Line = 1;
        p.NozOut.Line = 2;
        p.Type = "Centrifugal";
        p.Suction = 1;
        p.Speed = 2950;
        p.SSSpeed = 9000;
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
        gPipe.assign(1, PipeRec{});
        gFeed.assign(1, FeedRec{});
        gVessel.assign(1, VesselRec{});
        nPipe = nFeed = nVessel = 0;
    }
    // Points given as numbers (already set up).
    void Curve(std::initializer_list<std::array<double, 4>> pts) {
        int i = 0;
        for (const auto& q : pts) {
            ++i;
            p.CurQ[i].Calc = q[0];
            p.CurH[i].Calc = q[1];
            p.CurEff[i].Calc = q[2];
            p.CurNPSH[i].Calc = q[3];
        }
        p.CurNP = i;
    }
    int16_t saved_ = 0;
    PumpRec p;
};

TEST_F(Pump, CurveInterpolation) {
    Curve({{{0, 100, 0, 2}}, {{50, 90, 0.6, 3}}, {{100, 60, 0.7, 5}}});
    struct Case {
        double x;
        int32_t n;
        double y, slope;
        const char* msg;
    };
    const Case cases[] = {
        {25, 3, 95, -0.2, nullptr},
        {75, 3, 75, -0.6, nullptr},
        {0, 3, 100, -0.2, nullptr},
        {100, 3, 60, 0,
         "Error! Curve interpolation above maximum: the flow lies at or beyond the curve's last, "
         "100.0 m3/h. Use maximum."},
        {-5, 3, 100, 0,
         "Error! Curve interpolation below minimum: the flow lies below the curve's first, 0.0 "
         "m3/h. Use minimum."},
        {25, 1, 0, 0, "Error! At least 2 point required for pump curve."},
        // Past the ten points of the record: a subscript fault, no read outside the curve.
        {25, 11, 0, 0, "Error! In y_lin = 9 : Subscript out of range"},
    };
    for (const Case& c : cases) {
        gRunLog.clear();
        double s = 99;
        EXPECT_NEAR(y_lin(c.x, 1, c.n, p.CurQ, p.CurH, s), c.y, 1e-12) << c.x << " n " << c.n;
        EXPECT_NEAR(s, c.slope, 1e-12) << c.x;
        if (c.msg) {
            EXPECT_EQ(gRunLog, std::string("\r\n") + c.msg);
        } else {
            EXPECT_TRUE(gRunLog.empty()) << gRunLog;
        }
    }
}

// Affinity laws worked by hand: flow ~ N D, head ~ (N D)^2, NPSH required ~ N^2 D^(2/3).
TEST_F(Pump, CurveSetupScalesBySpeedAndImpeller) {
    struct Case {
        double curRpm, actRpm, curDia, actDia, qf, hf, nf;
    };
    const double d23 = std::pow(0.8, 2.0 / 3.0);
    const Case cases[] = {
        {2950, 1475, 0, 0, 0.5, 0.25, 0.25},
        {0, 0, 0.25, 0.2, 0.8, 0.64, d23},
        {2950, 1475, 0.25, 0.2, 0.4, 0.16, 0.25 * d23},
        {2950, 0, 0.25, 0, 1, 1, 1},
        {0, 1475, 0, 0.2, 1, 1, 1},
    };
    const char* q[] = {"", "0", "40", "80"};
    const char* h[] = {"", "120", "110", "85"};
    const char* e[] = {"", "0", "0.65", "0.72"};
    const char* n[] = {"", "2", "3", "5"};
    for (int i = 1; i <= 3; ++i) {
        p.CurQ[i].Input = q[i];
        p.CurH[i].Input = h[i];
        p.CurEff[i].Input = e[i];
        p.CurNPSH[i].Input = n[i];
    }
    for (const Case& c : cases) {
        p.CurRPM = c.curRpm;
        p.ActRPM = c.actRpm;
        p.CurDia = c.curDia;
        p.ActDia = c.actDia;
        PumpCurveSetup(p);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_NEAR(p.CurQ[i].Calc, std::stod(q[i]) * c.qf, 1e-9) << c.actRpm << " " << i;
            EXPECT_NEAR(p.CurH[i].Calc, std::stod(h[i]) * c.hf, 1e-9) << c.actRpm << " " << i;
            EXPECT_EQ(p.CurEff[i].Calc, std::stod(e[i]));
        }
        // At the zero-flow point the flow ratio is unknown: only the speed's 4/3 power.
        const bool speed = c.actRpm != 0 && c.curRpm != 0;
        EXPECT_NEAR(p.CurNPSH[1].Calc, 2 * (speed ? std::pow(0.5, 4.0 / 3.0) : 1), 1e-9);
        for (int i = 2; i <= 3; ++i)
            EXPECT_NEAR(p.CurNPSH[i].Calc, std::stod(n[i]) * c.nf, 1e-9) << c.actDia << " " << i;
    }
    EXPECT_EQ(p.CurQ[4].Calc, 0);
}

TEST_F(Pump, PropertiesFollowTheFlowDirection) {
    gPipe[1].Tot.Flow.Calc = 20;
    gPipe[1].Tot.DenOut = 990;
    gPipe[1].VelOut = 1.5;
    gPipe[2].Tot.Flow.Calc = 20;
    gPipe[2].Tot.DenIn = 980;
    gPipe[2].VelIn = 2.5;
    p.Pin.Calc = 50;
    p.Pout.Calc = 400;
    PumpProperties(p);
    EXPECT_EQ(p.W, 20);
    EXPECT_EQ(p.PSuc, 50);
    EXPECT_EQ(p.SucDen, 990);
    EXPECT_EQ(p.SucVel, 1.5);

    gPipe[1].Tot.Flow.Calc = -20;
    gPipe[2].Tot.Flow.Calc = -19;
    PumpProperties(p);
    EXPECT_EQ(p.W, -19);
    EXPECT_EQ(p.PSuc, 400);
    EXPECT_EQ(p.SucDen, 980);
    EXPECT_EQ(p.SucVel, 2.5);

    p.NozOut.Line = 7;
    PumpProperties(p);
    EXPECT_EQ(gRunLog, "\r\nError! In pump properties sub= 9 : Subscript out of range");
}

TEST_F(Pump, SpecifiedRiseAndCurveLinearisation) {
    Curve({{{0, 100, 0, 2}}, {{50, 90, 0.6, 3}}, {{100, 60, 0.7, 5}}});
    p.SucDen = 1000;
    double c1 = 5;
    p.DP.Input = "150;C;c";
    EXPECT_EQ(PumpDP13(p, c1, 1), 150);
    EXPECT_EQ(c1, 0);

    // 25 t/h of water is 25 m3/h: 95 m on the curve, slope -0.2 m per m3/h.
    p.W = 25;
    for (int32_t cs : {2, 3}) {
        const double c0 = PumpDP13(p, c1, cs);
        const double dp0 = 95 * 9.81;
        EXPECT_NEAR(c0 - c1 * p.W * p.W, dp0, 1e-9);
        // Row slope d(c0 - c1 W|W|)/dW is the curve's slope plus the setting, in kPa per t/h.
        EXPECT_NEAR(-2 * c1 * p.W, 9.81 * (-0.2 + gPumpSlope), 1e-12);
    }
    // No flow: the shut-off rise of the curve and no W^2 term.
    p.W = 0;
    EXPECT_NEAR(PumpDP13(p, c1, 2), 981, 1e-9);
    EXPECT_EQ(c1, 0);
}

// Reverse flow against a falling negative head: the row still gives the curve's rise at
// the current flow.
TEST_F(Pump, LinearisationReproducesTheRiseInReverse) {
    Curve({{{0, -10, 0, 0}}, {{50, -20, 0, 0}}});
    p.SucDen = 1000;
    p.DP.Input = "C";
    p.W = -10;
    double c1 = 0;
    const double c0 = PumpDP13(p, c1, 1);
    EXPECT_GT(c1, 0);
    EXPECT_NEAR(c0 - c1 * p.W * std::fabs(p.W), -10 * 9.81, 1e-9);
}

TEST_F(Pump, Efficiency) {
    Curve({{{0, 100, 0, 2}}, {{50, 90, 0.6, 3}}, {{100, 60, 0.7, 5}}});
    struct Case {
        const char* type;
        const char* text;
        double q, eff;
    };
    const Case cases[] = {
        {"Centrifugal", "", 100, 0.8 * (1 - 1.0 / 6)},
        {"Centrifugal", "", -100, 0.8 * (1 - 1.0 / 6)},
        {"Sundyne", "", 10, 0.55 * (1 - 1.0 / 6)},
        {"Reciprocating", "", 10, 0.95},
        {"centrifugal", "", 100, 0.6},
        {"Centrifugal", "1.5", 100, 1},
        {"Centrifugal", "0", 100, 0.01},
        {"Centrifugal", "0.72", 100, 0.72},
        {"Centrifugal", "C", 75, 0.65},
        {"Centrifugal", "c", 75, 0.65},
        {"Centrifugal", " C ", 25, 0.3},
        {"Centrifugal", "C", 0, 0.01},
    };
    for (const Case& c : cases) {
        p.Type = c.type;
        p.EffP.Input = c.text;
        p.QAct = c.q;
        EXPECT_NEAR(PumpEff(p, 1), c.eff, 1e-12) << c.type << " '" << c.text << "'";
    }
    p.EffP.Input = "0.5;0.6";
    EXPECT_EQ(PumpEff(p, 2), 0.6);
    EXPECT_EQ(PumpEff(p, 5), 0.6);
}

TEST_F(Pump, DriverEfficiency) {
    p.EffP.Calc = 0.8;
    EXPECT_EQ(PumpEffShaft(p), 1);
    // One number for every case.
    p.EffS.Input = "0.9;0.8";
    EXPECT_EQ(PumpEffShaft(p), 0.9);
    p.EffS.Input = "2";
    EXPECT_EQ(PumpEffShaft(p), 1);

    p.EffS.Input = "";
    p.Type = "Reciprocating";
    // No rise: the smallest driver, 0.99 - 0.66 / 0.42^0.45.
    EXPECT_NEAR(PumpEffShaft(p), 0.99 - 0.66 / std::pow(0.42, 0.45), 1e-12);
    EXPECT_NEAR(PumpEffShaft(p), 0.0148, 1e-4);
    // A large driver: five substitutions settle on the fixed point of the size correlation.
    p.Pin.Calc = 0;
    p.Pout.Calc = 5000;
    p.QAct = 200;
    const double es = PumpEffShaft(p);
    const double hp = 5000 * 200 / 0.8 / es / 3600 * 1.341;
    EXPECT_NEAR(es, 0.99 - 0.66 / std::pow(hp, 0.45), 1e-6);
    EXPECT_GT(es, 0.9);
}

TEST_F(Pump, NPSHRequired) {
    Curve({{{0, 100, 0, 2}}, {{50, 90, 0.6, 3}}, {{100, 60, 0.7, 5}}});
    p.QAct = 100;
    // (2950 sqrt(440.29) / 9000)^(4/3) / 3.2808, per suction eye.
    EXPECT_NEAR(PumpNPSHR(p, 1), 3.99, 0.005);
    p.Suction = 2;
    EXPECT_NEAR(PumpNPSHR(p, 1), 2.51, 0.005);
    p.NPSHR.Input = "4.5;c";
    EXPECT_EQ(PumpNPSHR(p, 1), 4.5);
    p.QAct = 75;
    EXPECT_NEAR(PumpNPSHR(p, 2), 4, 1e-12);
    EXPECT_TRUE(gRunLog.empty());

    p.NPSHR.Input = "";
    p.Suction = 0;
    EXPECT_EQ(PumpNPSHR(p, 1), 0);
    EXPECT_EQ(gRunLog, "\r\nError! In pump NPSHR function = 11 : Division by zero");
}

TEST_F(Pump, NPSHAvailable) {
    p.W = 30;
    p.PSuc = 80;
    p.SucDen = 1000;
    p.SucVel = 2;
    p.VapCredit = 10;
    p.Cont = 1;
    gFeed[1].Pin.Calc = 50;
    gVessel[1].Pres.Calc = 40;
    gVessel[1].NozOut[3].RelPres = 15;
    // 80 kPag at the suction against a source saturated at 50 - 10 kPag, velocity head 2^2/2g.
    const double fromTank = (80 - 40) / 9.81 + 4 / (2 * 9.81) - 1;
    struct Case {
        int32_t tank, ves, noz;
        double w, npsha, ptop;
    };
    const Case cases[] = {
        {1, 0, 0, 30, fromTank, 50},
        {1, 0, 0, 0, fromTank, 50},
        {0, 1, 3, 30, fromTank - 5 / 9.81, 40},
        {1, 0, 0, -30, 0, 0},
        {0, 1, 3, -30, 0, 0},
        {0, 0, 0, 30, 0, 0},
    };
    for (const Case& c : cases) {
        p.NPSHTank = c.tank;
        p.NPSHVes = c.ves;
        p.NPSHNoz = c.noz;
        p.W = c.w;
        p.PTop = 99;
        EXPECT_NEAR(PumpNPSHA(p), c.npsha, 1e-12) << c.tank << c.ves << c.w;
        EXPECT_EQ(p.PTop, c.ptop);
    }
    EXPECT_TRUE(gRunLog.empty());

    // A given value: one number for every case, the text's first entry. An empty (or "N")
    // first entry is none typed: estimated from the source as an empty text is.
    p.NPSHTank = 1;
    p.NPSHVes = 0;
    p.W = 30;
    for (const auto& [text, npsha, ptop] :
         {std::tuple{"5;6", 5.0, 0.0}, std::tuple{"5;", 5.0, 0.0}, std::tuple{" 0 ;5", 0.0, 0.0},
          std::tuple{";5", fromTank, 50.0}, std::tuple{" ;5", fromTank, 50.0},
          std::tuple{"N;5", fromTank, 50.0}}) {
        p.NPSHA.Input = text;
        EXPECT_NEAR(PumpNPSHA(p), npsha, 1e-12) << text;
        EXPECT_EQ(p.PTop, ptop) << text;
    }

    // Sources outside their arrays are subscript faults, never reads past them.
    p.NPSHA.Input = "";
    p.W = 30;
    for (const auto& [tank, ves, noz] :
         {std::array{0, 1, 5}, std::array{2, 0, 0}, std::array{0, 3, 1}}) {
        gRunLog.clear();
        p.NPSHTank = tank;
        p.NPSHVes = ves;
        p.NPSHNoz = noz;
        EXPECT_EQ(PumpNPSHA(p), 0);
        EXPECT_EQ(gRunLog, "\r\nError! In pump NPSHA function = 9 : Subscript out of range");
    }
}

TEST_F(Pump, ShutOff) {
    p.SucDen = 1000;
    p.Elev = 1;
    p.PTopMax = 100;
    p.LevelMax = 3;
    p.DPZMargin = 1.1;
    p.DPZRatio = 1.25;
    p.DPZMethod = "dPcalc";
    p.DP.Calc = 200;
    gFeed[1].Elev = 5;
    gVessel[1].Elev = 2;
    gVessel[1].NozOut[2].RelPres = 20;

    p.NPSHTank = 1;
    PumpShutOff(p);
    EXPECT_NEAR(p.PSucMax, 100 + 9.81 * 7, 1e-9);
    EXPECT_NEAR(p.DPZero, 275, 1e-9);
    EXPECT_NEAR(p.PShutOff, 375 + 9.81 * 7, 1e-9);

    p.NPSHTank = 0;
    p.NPSHVes = 1;
    p.NPSHNoz = 2;
    PumpShutOff(p);
    EXPECT_NEAR(p.PSucMax, 120 + 9.81 * 4, 1e-9);

    // Curve basis: the head of the first point, with a warning when it is not at zero flow.
    p.DPZMethod = "Curve";
    Curve({{{0, 120, 0, 0}}, {{50, 100, 0, 0}}});
    PumpShutOff(p);
    EXPECT_NEAR(p.DPZero, 1.1 * 9.81 * 120, 1e-9);
    EXPECT_TRUE(gRunLog.empty());
    p.CurQ[1].Calc = 10;
    PumpShutOff(p);
    EXPECT_NEAR(p.DPZero, 1.1 * 9.81 * 120, 1e-9);
    EXPECT_EQ(gRunLog,
              "\r\nWarning! In pump shut off. Pump curve missing or lowest point not zero flow.");

    gRunLog.clear();
    p.CurQ[1].Calc = 0;
    p.NPSHNoz = 9;
    PumpShutOff(p);
    EXPECT_EQ(p.PSucMax, 0);
    EXPECT_NEAR(p.PShutOff, p.DPZero, 1e-12);
    EXPECT_EQ(gRunLog, "\r\nError! In pump shut off function = 9 : Subscript out of range");
}

TEST_F(Pump, TypicalCurve) {
    SetTypicalPumpCurve();
    p.QAct = 50;
    p.HAct = 80;
    p.EffP.Calc = 0.7;
    p.NPSHR.Calc = 3;
    std::array<double, 11> q{}, h{}, e{}, n{};
    PumpTypicalCurve(p, q, h, e, n);
    const std::array<double, 11> q0{0, 0, 10, 20, 30, 40, 45, 50, 55, 60, 65};
    const std::array<double, 11> h0{0, 96, 95.2, 94.4, 92, 88, 84, 80, 76, 70.4, 64};
    const std::array<double, 11> e0{0,     0,   0.28,  0.455, 0.595, 0.665,
                                    0.686, 0.7, 0.686, 0.665, 0.63};
    const std::array<double, 11> n0{0, 1.35, 1.35, 1.5, 1.8, 2.25, 2.55, 3, 3.6, 4.5, 5.4};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(q[i], q0[i], 1e-12) << i;
        EXPECT_NEAR(h[i], h0[i], 1e-12) << i;
        EXPECT_NEAR(e[i], e0[i], 1e-12) << i;
        EXPECT_NEAR(n[i], n0[i], 1e-12) << i;
    }
}

TEST_F(Pump, PowerAndHeadConversions) {
    EXPECT_NEAR(PowerSigned(36, 100, 0.8, 0.8), 36 * 981.0 / 3600 / 0.64, 1e-9);
    EXPECT_NEAR(PowerSigned(-36, 100, 0.8, 0.8), -36 * 981.0 / 3600 * 0.64, 1e-9);
    EXPECT_NEAR(PowerSigned(-36, -100, 0.8, 0.8), 36 * 981.0 / 3600 / 0.64, 1e-9);
    EXPECT_NEAR(HydPower(100, 360, 0.8, 0.5), 25, 1e-12);
    EXPECT_EQ(HydPower(100, 360, 0, 0.5), 0);
    EXPECT_NEAR(HeadFromDP(981, 1000), 100, 1e-12);
    EXPECT_EQ(HeadFromDP(981, 0), 0);
    EXPECT_NEAR(DPFromHead(HeadFromDP(123.4, 870), 870), 123.4, 1e-12);
}

}  // namespace
}  // namespace nolv
