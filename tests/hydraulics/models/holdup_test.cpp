/*
 * Checks liquid holdup in two-phase pipe flow, together with the slip corrections, momentum
 * density and acceleration resistance that go with it. The common reference is lambda, the no-slip
 * liquid fraction from LVF: it is the lower bound for the holdup methods, the exact answer of the
 * homogeneous one and the fallback for inputs that are not two-phase. The fixture sets gRunning
 * and empties gRunLog before each test, so an empty log at the end of a test means the models
 * reported nothing.
 */
#include "hydraulics/models/holdup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hydraulics/models/flow_common.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class Holdup : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        // With -1 the models write their messages to gRunLog, where a test can read them.
        gRunning = -1;
        gRunLog.clear();
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
    }
    int16_t saved_ = 0;
};

const char* const kMethods[] = {"GPSA",        "Hughmark", "Flanigan",   "Lockhart-Martinelli",
                                "Beggs-Brill", "Liquid",   "Homogeneous"};

TEST_F(Holdup, StaysBetweenNoSlipFractionAndOne) {
    struct Case {
        double w, x, rhoL, muL, rhoG, muG, d;
    };
    const Case cases[] = {
        {20, 0.9, 800, 1, 10, 0.012, 0.1},     {2, 0.5, 1000, 1, 1.2, 0.018, 0.05},
        {200, 0.99, 700, 0.5, 30, 0.012, 0.2}, {0.5, 0.2, 900, 20, 5, 0.01, 0.1},
        {50, 0.05, 1000, 1, 1.2, 0.018, 0.3},  {-20, 0.9, 800, 1, 10, 0.012, 0.1},
    };
    for (const Case& c : cases) {
        // Both sides of the exact comparisons below go through LVF, so they hold to the last bit
        // and need no tolerance.
        const double lambda = LVF(c.x, c.rhoG, c.rhoL);
        for (const char* m : kMethods) {
            const double h =
                LiquidHoldup(m, c.d, c.d, 4.57e-5, c.w, c.x, c.rhoL, c.muL, c.rhoG, c.muG);
            EXPECT_GE(h, lambda) << m << " " << c.w;
            EXPECT_LE(h, 1.0) << m << " " << c.w;
        }
        EXPECT_EQ(
            LiquidHoldup("Homogeneous", c.d, c.d, 4.57e-5, c.w, c.x, c.rhoL, c.muL, c.rhoG, c.muG),
            lambda);
        EXPECT_EQ(LiquidHoldup("Liquid", c.d, c.d, 4.57e-5, c.w, c.x, c.rhoL, c.muL, c.rhoG, c.muG),
                  1);
        // Gas moving faster than the liquid: the slip methods hold up more liquid.
        if (c.w > 0 && lambda > 0.01) {
            // With x as the gas mass fraction, only the fourth and fifth cases get here, with
            // lambda about 0.0217 and 0.0223. The first three lie below 0.01 and the last has
            // reverse flow.
            EXPECT_GT(
                LiquidHoldup("Hughmark", c.d, c.d, 4.57e-5, c.w, c.x, c.rhoL, c.muL, c.rhoG, c.muG),
                lambda);
        }
    }
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Holdup, NoSlipFractionOutsideTwoPhaseInputs) {
    struct Case {
        double x, rhoL, muL, rhoG, muG;
    };
    // Each case spoils one input: x at either end, or one density or viscosity at zero. Even
    // "Liquid", which otherwise gives 1, must then return LVF. EXPECT_EQ fails on NaN, so LVF
    // itself has to cope with a zero density.
    const Case cases[] = {{0, 800, 1, 10, 0.012},  {1, 800, 1, 10, 0.012}, {0.5, 800, 0, 10, 0.012},
                          {0.5, 800, 1, 0, 0.012}, {0.5, 800, 1, 10, 0},   {0.5, 0, 1, 10, 0.012}};
    for (const Case& c : cases) {
        for (const char* m : kMethods) {
            EXPECT_EQ(LiquidHoldup(m, 0.1, 0.1, 4.57e-5, 20, c.x, c.rhoL, c.muL, c.rhoG, c.muG),
                      LVF(c.x, c.rhoG, c.rhoL))
                << m << " x=" << c.x;
        }
    }
}

TEST_F(Holdup, DuklerChartEnds) {
    const double lambda = 0.2;
    // Below the lowest Reynolds number of the chart the holdup is held constant, not extrapolated.
    EXPECT_EQ(Hld(lambda, 10), Hld(lambda, 100));
    EXPECT_NEAR(Hld(lambda, 2e6), lambda, 1e-12);  // homogeneous line
    EXPECT_NEAR(Hld(lambda, 1e6), lambda, 1e-12);
    // Continuous through the table's Reynolds numbers, never below lambda.
    for (double re : {500.0, 2500.0, 25000.0, 200000.0}) {
        // At 25000 the two points are only 5e-5 apart in Reynolds number, so the slope of the
        // curve stays within 1e-8 while a jump between table rows would not.
        EXPECT_NEAR(Hld(lambda, re * (1 - 1e-9)), Hld(lambda, re * (1 + 1e-9)), 1e-8) << re;
        EXPECT_GE(Hld(lambda, re), lambda);
    }
    // The slip, and with it the holdup, falls as the Reynolds number rises.
    EXPECT_GT(Hld(lambda, 100), Hld(lambda, 10000));
    EXPECT_GT(Hld(lambda, 10000), Hld(lambda, 200000));
}

TEST_F(Holdup, RatiosAndMomentumDensity) {
    EXPECT_NEAR(BeggsBrillAlpha(0.25, 0.5), 1, 1e-12);  // lambda / H^2 = 1
    // Both sides of 1.2 meet closely.
    EXPECT_NEAR(BeggsBrillAlpha(1.2 * 0.25 - 1e-9, 0.5), BeggsBrillAlpha(1.2 * 0.25, 0.5), 2e-3);
    EXPECT_EQ(DuklerBeta(0.3, 0.5, 800, 10, 0), 1);
    // The last argument is the mixture density, here 240 + 7 = 247; the zero in the line above
    // takes the guard against dividing by it.
    EXPECT_NEAR(DuklerBeta(0.3, 0.3, 800, 10, 0.3 * 800 + 0.7 * 10), 1, 1e-12);  // no slip
    EXPECT_GT(DuklerAlpha(0.01), DuklerAlpha(0.3));
    EXPECT_NEAR(DuklerAlpha(1), 1, 1e-12);
    // At holdup 0 or 1 one phase has no flow area, so the density of the other is returned
    // whatever x is.
    EXPECT_EQ(DensityMomentum(0.5, 0, 10, 800), 10);
    EXPECT_EQ(DensityMomentum(0.5, 1, 10, 800), 800);
    // No slip (H = lambda): the momentum density is the homogeneous density.
    const double x = 0.9, lambda = LVF(x, 10, 800);
    EXPECT_NEAR(DensityMomentum(x, lambda, 10, 800), DensityFunc(x, 10, 800), 1e-9);
    EXPECT_TRUE(gRunLog.empty());
}

TEST_F(Holdup, AccelerationResistance) {
    PipeRec line;
    line.Tot.Flow.Calc = 20;
    line.Tot.DenAvg = 1000;
    line.Tot.DenIn = line.Tot.DenOut = 1000;
    line.LFIn = line.LFOut = 1;
    line.Liq.DenIn = line.Liq.DenOut = 1000;
    line.Liq.ViscIn = line.Liq.ViscOut = 1;
    // With equal inlet and outlet densities nothing accelerates, so the slip methods must give
    // exactly 0 too.
    for (const char* m : {"None", "Log", "Homogeneous", "Hughmark", "GPSA", "Lockhart-Martinelli"})
        EXPECT_EQ(DensityMomentumMethod(m, line, 0.1, 0.1), 0) << m;

    // A flashing line: density falls from 50 to 20 kg/m3.
    line.Tot.DenIn = 50;
    line.Tot.DenOut = 20;
    line.Tot.DenAvg = 35;
    // 1e-4 is the fourth power of the 0.1 m diameter, so k is 1.2508. The homogeneous term is then
    // k * 0.03 = 0.0375 and the log term k / 35 * 0.916 = 0.0327.
    const double k = 2 * 6.254e-5 / 1e-4;
    EXPECT_EQ(DensityMomentumMethod("None", line, 0.1, 0.1), 0);
    EXPECT_NEAR(DensityMomentumMethod("Log", line, 0.1, 0.1), k / 35 * std::log(50.0 / 20), 1e-12);
    EXPECT_NEAR(DensityMomentumMethod("Homogeneous", line, 0.1, 0.1), k * (1.0 / 20 - 1.0 / 50),
                1e-12);
    // Drawn the other way round the term keeps its size.
    std::swap(line.Tot.DenIn, line.Tot.DenOut);
    EXPECT_NEAR(DensityMomentumMethod("Homogeneous", line, 0.1, 0.1), k * (1.0 / 20 - 1.0 / 50),
                1e-12);
    // A zero diameter would divide by zero in k; the term is dropped instead.
    EXPECT_EQ(DensityMomentumMethod("Homogeneous", line, 0, 0), 0);
    line.Tot.DenOut = 0;
    EXPECT_EQ(DensityMomentumMethod("Log", line, 0.1, 0.1), 0);
}

}  // namespace
}  // namespace nolv
