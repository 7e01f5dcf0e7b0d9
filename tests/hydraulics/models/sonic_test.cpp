#include "hydraulics/models/sonic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "model/globals.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class Sonic : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
    }
    int16_t saved_ = 0;
};

PipeRec GasLine(double tempC, double k, double mw) {
    PipeRec line;
    line.TempAvg = tempC;
    line.Vap.KAvg = k;
    line.Vap.MWAvg = mw;
    line.Vap.ZAvg = 1;
    return line;
}

// Reference: fluids.core.c_ideal_gas(T, k, MW) = sqrt(k R T / MW) (python3-fluids 1.0.22). The
// line takes T as degC + 273.1 and R as 8314, which makes up to 1.3e-4 of difference.
TEST_F(Sonic, IdealGasSonicVelocity) {
    struct Case {
        double tempC, k, mw, c;
    };
    const Case cases[] = {{26.85, 1.4, 28.964, 347.2261847},
                          {100, 1.3, 16.043, 501.4038911},
                          {-23.15, 1, 44.01, 217.3258629}};
    for (const Case& c : cases) {
        const PipeRec line = GasLine(c.tempC, c.k, c.mw);
        EXPECT_NEAR(PipeSonicVelocity("Adiabatic", line), c.c, 1.5e-4 * c.c) << c.mw;
        // Isothermal: k = 1.
        EXPECT_NEAR(PipeSonicVelocity("Isothermal", line), c.c / std::sqrt(c.k), 1.5e-4 * c.c);
    }
    EXPECT_TRUE(gRunLog.empty());
}

TEST_F(Sonic, FallbacksAndUnknownMethod) {
    PipeRec line = GasLine(26.85, 1.4, 28.964);
    EXPECT_EQ(PipeSonicVelocity("adiabatic", line), 5000);
    EXPECT_EQ(gRunLog, "\r\nError! Unknown sonic velocity method.");
    gRunLog.clear();
    line.Vap.MWAvg = 0;
    EXPECT_EQ(PipeSonicVelocity("Adiabatic", line), 5000);
    EXPECT_EQ(PipeSonicVelocity("HEMOmega", line), 5000);
    EXPECT_TRUE(gRunLog.empty());
    // Omega model without an omega: the isothermal gas value.
    line.Vap.MWAvg = 28.964;
    line.Tot.DenIn = line.Tot.DenOut = 500;
    line.Psat.Calc = 200;
    EXPECT_EQ(PipeSonicVelocity("HEMOmega", line), PipeSonicVelocity("Isothermal", line));
}

TEST_F(Sonic, OmegaModelFollowsTheLeavingEnd) {
    PipeRec fwd;
    fwd.Omega.Calc = 4;
    fwd.Psat.Calc = 300;
    fwd.Tot.Flow.Calc = 10;
    fwd.Tot.DenIn = 600;
    fwd.Tot.DenOut = 150;
    fwd.PresIn = 500;
    fwd.PresOut = 100;
    const double ps = 401.325;
    EXPECT_NEAR(PipeSonicVelocity("HEMOmega", fwd),
                600.0 / 150 * (101.325 + 100) / ps * std::sqrt(ps * 1000 / 4 / 600), 1e-9);
    // The same line drawn the other way round gives the same velocity.
    PipeRec rev = fwd;
    rev.Tot.Flow.Calc = -10;
    std::swap(rev.Tot.DenIn, rev.Tot.DenOut);
    std::swap(rev.PresIn, rev.PresOut);
    EXPECT_DOUBLE_EQ(PipeSonicVelocity("HEMOmega", rev), PipeSonicVelocity("HEMOmega", fwd));
}

// PipeChokeTest, and PipeChokeHeld: a choke found holds in the next pass whatever its velocity,
// while the leaving end holds vapour and the drop exceeds 103 % of the specified one.
TEST_F(Sonic, ChokeTest) {
    struct Case {
        double v, c, xl, q, r;
        bool choked, held;
        const char* what;
    };
    const Case cases[] = {
        {97, 100, 0, 1000, 1, false, true, "at 97 % of sonic"},
        {20, 100, 0.5, 200, 100, false, true, "far below sonic, drop above 103 %"},
        {110, 100, 0.9999, 1000, 1, false, false, "liquid at the leaving end"},
        {110, 100, 0.9998, 1000, 1, true, true, "a trace of vapour at the leaving end"},
        {110, 100, 0.5, 0, 1, true, false, "above 103 % of sonic"},
        {100, 100, 0.5, 104, 100, true, true, "near sonic, drop above 103 % of the specified"},
        {100, 100, 0.5, 103, 100, false, false, "near sonic, drop within 103 %"},
        {50, 0, 0.5, 1000, 1, false, false, "no sonic velocity"},
    };
    for (const Case& c : cases) {
        PipeRec line;
        line.VelSonic = c.c;
        line.Tot.Flow.Calc = 5;
        line.VelOut = c.v;
        line.LFOut = c.xl;
        line.VelIn = 0;  // the inlet end is not the leaving end
        line.LFIn = 1;
        EXPECT_EQ(PipeChokeTest(line, c.q, c.r), c.choked) << c.what;
        EXPECT_EQ(PipeChokeHeld(line, c.q, c.r), c.held) << c.what;
        // Reverse flow: the inlet end leaves.
        std::swap(line.VelIn, line.VelOut);
        std::swap(line.LFIn, line.LFOut);
        line.Tot.Flow.Calc = -5;
        EXPECT_EQ(PipeChokeTest(line, c.q, c.r), c.choked) << c.what << " (reverse)";
        EXPECT_EQ(PipeChokeHeld(line, c.q, c.r), c.held) << c.what << " (reverse)";
    }
}

TEST_F(Sonic, ChokedPressure) {
    PipeRec line;
    line.Tot.Flow.Calc = 5;
    line.PresOut = 200;
    line.VelOut = 100;
    line.VelSonic = 100;
    EXPECT_DOUBLE_EQ(PipeChokedPout(line), 200);
    line.VelOut = 25;
    EXPECT_DOUBLE_EQ(PipeChokedPout(line), (200 + 101.325) / 2 - 101.325);
    line.Tot.Flow.Calc = -5;
    line.PresIn = 50;
    line.VelIn = 100;
    EXPECT_DOUBLE_EQ(PipeChokedPout(line), 50);
    // No sonic velocity or no velocity: the end keeps its pressure, never 0 kPa absolute.
    line.VelSonic = 0;
    EXPECT_EQ(PipeChokedPout(line), 50);
    line.VelSonic = 100;
    line.VelIn = 0;
    EXPECT_EQ(PipeChokedPout(line), 50);
}

// The step of a choked end's pressure toward sonic: 1/2 where v / c falls no faster than the
// square of the pressure rises (a gas: v / c as 1 / P), 1/k where it falls as the k-th power (an
// end that flashes, k 4 here), which lands the end of a power law on sonic at once, never below
// a twentieth; the step found before where two states lie too close to tell. A flashing end
// that the step of 1/2 overshoots either way settles under 1/k.
TEST_F(Sonic, ChokedEndStepFollowsTheEndsResponse) {
    const double lnP = std::log(500.0), before = std::log(400.0);
    auto ratioAt = [](double k, double lnPressure) { return -k * (lnPressure - std::log(450.0)); };
    EXPECT_DOUBLE_EQ(ChokedEndExponent(lnP, ratioAt(1, lnP), before, ratioAt(1, before)), 0.5);
    EXPECT_DOUBLE_EQ(ChokedEndExponent(lnP, ratioAt(2, lnP), before, ratioAt(2, before)), 0.5);
    EXPECT_NEAR(ChokedEndExponent(lnP, ratioAt(4, lnP), before, ratioAt(4, before)), 0.25, 1e-12);
    EXPECT_NEAR(ChokedEndExponent(lnP, ratioAt(50, lnP), before, ratioAt(50, before)), 0.05, 1e-12);
    EXPECT_EQ(ChokedEndExponent(lnP, 0.1, lnP + 1e-7, 0.2, 0.3), 0.3);
    // The end of v / c = (P / 450)^-4 from 400 kPa absolute: 1/2 runs either way of 450 for
    // ever; 1/4 lands on it.
    PipeRec line;
    line.Tot.Flow.Calc = 5;
    line.VelSonic = 100;
    auto step = [&](double p, double exponent) {
        line.PresOut = p - Patm;
        line.VelOut = 100 * std::pow(p / 450, -4);
        return PipeChokedPout(line, exponent) + Patm;
    };
    double half = 400;
    for (int pass = 0; pass < 20; ++pass) half = step(half, 0.5);
    EXPECT_GT(std::fabs(half - 450), 40);
    EXPECT_NEAR(step(400, 0.25), 450, 1e-9);
}

// Reference: the mean of rho/rho1 over the normalised pressure from r to 1, liquid above Rs
// and omega-model flashing below (rho/rho1 = 1 / (w (Rs/eta - 1) + 1)), integrated numerically
// with scipy.integrate.quad.
TEST_F(Sonic, OmegaMeanDensityFactor) {
    struct Case {
        double p1, p2, w, rs, y;
    };
    const Case cases[] = {{500, 100, 5, 0.8, 0.5774859279},
                          {1000, 0, 0.5, 0.9, 0.7087308006},
                          {300, 200, 20, 0.95, 0.4978449885},
                          {900, -50, 2.5, 0.5, 0.711068259}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PipeY1(c.p1, c.p2, c.w, c.rs), c.y, 1e-8) << c.p1;
        EXPECT_NEAR(PipeY1(c.p2, c.p1, c.w, c.rs), c.y, 1e-8) << "ends swapped";
    }
    EXPECT_EQ(PipeY1(300, 300, 5, 0.8), 1);  // equal pressures
    EXPECT_EQ(PipeY1(500, 100, 5, 0), 1);
    EXPECT_EQ(PipeY1(500, 100, 5, 0.3), 1);  // flashes below the outlet pressure
    EXPECT_EQ(PipeY1(500, 100, 1, 0.8), PipeY1(500, 100, 1.001, 0.8));
    EXPECT_GE(PipeY1(1e6, -101.3, 100, 0.999), 0.001);
    EXPECT_TRUE(gRunLog.empty());
}

}  // namespace
}  // namespace nolv
