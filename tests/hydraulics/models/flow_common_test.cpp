#include "hydraulics/models/flow_common.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/globals.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// Collects RunLog messages in the buffer, as during a run.
class FlowCommon : public ::testing::Test {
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

TEST_F(FlowCommon, LiquidVolumeFractionAndMixing) {
    EXPECT_EQ(LVF(1, 1, 999), 1);
    EXPECT_EQ(LVF(0.5, 0, 999), 1);  // no vapour density: all liquid, not 0
    EXPECT_EQ(LVF(0, 1, 999), 0);
    EXPECT_EQ(LVF(0.5, 1, 0), 0);
    EXPECT_NEAR(LVF(0.5, 1, 999), 0.001, 1e-12);

    EXPECT_DOUBLE_EQ(DensityFunc(1, 2, 800), 800);
    EXPECT_DOUBLE_EQ(DensityFunc(0, 2, 800), 2);
    // No-slip density: total mass over total volume.
    const double lf = 0.3, rv = 5, rl = 700;
    EXPECT_NEAR(DensityFunc(lf, rv, rl), 1 / (lf / rl + (1 - lf) / rv), 1e-9);
    // Volume-weighted viscosity.
    const double x = LVF(lf, rv, rl);
    EXPECT_NEAR(Viscosity(lf, 0.01, 2, rv, rl), x * 2 + (1 - x) * 0.01, 1e-12);
    EXPECT_DOUBLE_EQ(LinMix(0.25, 4, 8), 5);
}

TEST_F(FlowCommon, GasDensityVelocityReynolds) {
    EXPECT_NEAR(VapDensity(1, 28.964, 0, 15), 1.2250, 5e-4);  // air at sea level
    EXPECT_EQ(VapDensity(0, 28.964, 0, 15), 0);
    EXPECT_EQ(VapDensity(1, 28.964, 0, -273.15), 0);

    EXPECT_NEAR(Velocity(36, 1000, 0.1), 1.2732, 1e-4);
    EXPECT_EQ(Velocity(-36, 1000, 0.1), Velocity(36, 1000, 0.1));
    EXPECT_EQ(Velocity(36, 0, 0.1), 0);
    EXPECT_EQ(Velocity(36, 1000, 0), 0);

    // 36 t/h of water (1 cP) in a 0.1 m bore: Re = 4 m / (pi D mu) = 127324.
    EXPECT_NEAR(Re(36, 0.1, 0.1, 1), 127324, 10);
    EXPECT_EQ(Re(-36, 0.1, 0.1, 1), Re(36, 0.1, 0.1, 1));
    EXPECT_EQ(Re(36, 0.1, 0.1, 0), 0);
    EXPECT_EQ(Re(36, 0, 0.1, 1), 0);
    // The hydraulic diameter scales the length, the bore the flow area.
    EXPECT_NEAR(Re(36, 0.1, 0.05, 1), Re(36, 0.1, 0.1, 1) / 2, 1e-6);
    EXPECT_TRUE(gRunLog.empty());
}

// Reference: fluids.friction.Colebrook(Re, eps/D) (python3-fluids 1.0.22, exact solution). The
// five fixed substitutions with ln 10 taken as 2.3026 stay within 1.3e-5 of it.
TEST_F(FlowCommon, FrictionFactorMatchesColebrook) {
    struct Case {
        double re, eps, d, f;
    };
    const Case cases[] = {
        {3000, 0, 0.1, 0.0435191887686},
        {10000, 1e-05, 0.1, 0.031037212201},
        {100000, 4.57e-05, 0.1023, 0.020106598951},
        {1e+06, 0.001, 1, 0.0199434658405},
        {1e+07, 1e-06, 0.1, 0.00899571174483},
        {50000, 0.001, 0.1, 0.0390816470207},
        {1e+08, 0, 0.5, 0.00594046635164},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PipeF(c.eps, c.d, c.re), c.f, 2e-5 * c.f) << c.re << " " << c.eps;
    }
}

TEST_F(FlowCommon, FrictionFactorLaminarAndTransition) {
    EXPECT_EQ(PipeF(1e-4, 0.1, 0), 0.018);
    EXPECT_EQ(PipeF(1e-4, 0, 1e5), 0.018);
    EXPECT_EQ(PipeF(1e-4, 0.1, 0.05), 640);
    EXPECT_DOUBLE_EQ(PipeF(1e-4, 0.1, 1000), 0.064);
    EXPECT_DOUBLE_EQ(PipeF(1e-4, 0.1, 2000), 0.032);
    const double f3000 = PipeF(1e-4, 0.1, 3000);
    EXPECT_NEAR(PipeF(1e-4, 0.1, 2500), (0.032 + f3000) / 2, 1e-12);
    // Continuous at both ends of the transition.
    EXPECT_NEAR(PipeF(1e-4, 0.1, 1999.999), 0.032, 1e-7);
    EXPECT_NEAR(PipeF(1e-4, 0.1, 2999.999), f3000, 1e-7);
    EXPECT_TRUE(gRunLog.empty());
}

// Reference: fluids.friction.von_Karman(eps/D) (1/sqrt f = -2 log10(eps/3.71 D)). The rough-pipe
// constant 1.14 in place of 2 log10(3.71) = 1.1387 makes up to 4e-4 of difference.
TEST_F(FlowCommon, FullyTurbulentFrictionFactor) {
    struct Case {
        double d, eps, f;
    };
    const Case cases[] = {{0.1023, 4.57e-05, 0.0162747978996},
                          {0.5, 0.0001, 0.0137221195727},
                          {0.0266, 1e-05, 0.0156699754064}};
    for (const Case& c : cases) EXPECT_NEAR(PipeFT(0, c.eps, c.d), c.f, 4e-4 * c.f) << c.d;
    // Steel-based: the roughness of commercial steel whatever the line's.
    EXPECT_NEAR(PipeFT(-1, 1e-3, 0.3), 0.012992361783932965, 4e-4 * 0.013);
    EXPECT_EQ(PipeFT(-1, 1e-3, 0.3), PipeFT(-1, 1e-6, 0.3));
    EXPECT_EQ(PipeFT(0, 0, 0.3), 0.0056);
    EXPECT_EQ(PipeFT(-1, 0, 0.3), 0.0056);
    EXPECT_EQ(PipeFT(0, 1e-4, 0), 0.0056);
}

// The factors that depend on the size alone are kept from call to call: a call on another
// roughness or another diameter, or the steel-based roughness, must not reuse them.
TEST_F(FlowCommon, FrictionFactorsFollowEveryCallsSize) {
    const double re = 1e5;
    const double f = PipeF(1e-4, 0.1, re), fT = PipeFT(0, 1e-4, 0.1);
    EXPECT_NE(PipeF(2e-4, 0.1, re), f);
    EXPECT_NE(PipeF(1e-4, 0.2, re), f);
    EXPECT_EQ(PipeF(1e-4, 0.1, re), f);
    EXPECT_NE(PipeFT(0, 2e-4, 0.1), fT);
    EXPECT_NE(PipeFT(0, 1e-4, 0.2), fT);
    EXPECT_NE(PipeFT(-1, 1e-4, 0.1), fT);
    EXPECT_EQ(PipeFT(0, 1e-4, 0.1), fT);
    // A call that faults keeps nothing: the next one faults and reports again.
    const double bad = PipeFT(0, -1e-4, 0.1);
    gRunLog.clear();
    EXPECT_EQ(PipeFT(0, -1e-4, 0.1), bad);
    EXPECT_NE(gRunLog.find("Error! In pipe fT function = 5 : "), std::string::npos);
    gRunLog.clear();
}

TEST_F(FlowCommon, NegativeRoughnessIsReportedNotPropagated) {
    const double f = PipeF(-1, 0.1, 1e5);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_EQ(gRunLog, "\r\nError! In pipe f function = 5 : Invalid procedure call or argument");
    gRunLog.clear();
    EXPECT_TRUE(std::isfinite(PipeFT(0, -1e-4, 0.1)));
    EXPECT_NE(gRunLog.find("Error! In pipe fT function = 5 : "), std::string::npos);
}

// Factors worked out ahead in step are the ones PipeF works out alone, bit for bit, with the
// same reports; a call whose arguments differ from every forecast in any one of them, or that
// would fault, is worked out by PipeF itself.
TEST_F(FlowCommon, FrictionFactorsWorkedAheadAreTheSame) {
    struct Call {
        double eps, d, re;
    };
    // The second forecast faults at different steps: a negative roughness that leaves no
    // logarithm at the first or the fifth substitution, a relative roughness that overflows,
    // and one of 3.7 (a roughness term of exactly 1) whose last logarithm is 0.
    const Call forecasts[][4] = {
        {{1e-4, 0.1, 1e5}, {0, 0.1, 2500}, {-1, 0.1, 1e5}, {1e-3, 0.2, 1e3}},
        {{-0.00172667, 0.1, 3000},
         {-0.0016594971438814487, 0.1, 3000},
         {1e300, 1e-10, 1e5},
         {3.7, 1, 1e5}}};
    const Call calls[] = {{1e-4, 0.1, 1e5},
                          {0, 0.1, 2500},
                          {-1, 0.1, 1e5},
                          {1e-3, 0.2, 1e3},
                          {0, 0.1, 2600},
                          {1e-4, 0.1, 1.5e5},
                          {1e-4, 0.2, 1e5},
                          {2e-4, 0.1, 1e5},
                          {0, 0.1, 3000},
                          {-0.00172667, 0.1, 3000},
                          {-0.0016594971438814487, 0.1, 3000},
                          {1e300, 1e-10, 1e5},
                          {3.7, 1, 1e5},
                          {3.7, 1, 1.1e5}};
    auto run = [&] {
        std::vector<uint64_t> bits;
        gRunLog.clear();
        for (const Call& c : calls)
            bits.push_back(std::bit_cast<uint64_t>(PipeF(c.eps, c.d, c.re)));
        return std::pair(bits, gRunLog);
    };
    PipeFAhead(nullptr, nullptr, nullptr, 0);
    const auto alone = run();
    for (const auto& forecast : forecasts) {
        double eps[4], d[4], re[4];
        for (int k = 0; k < 4; ++k)
            eps[k] = forecast[k].eps, d[k] = forecast[k].d, re[k] = forecast[k].re;
        for (int n = 1; n <= 4; ++n) {
            PipeFAhead(eps, d, re, n);
            EXPECT_EQ(run(), alone) << n;
        }
    }
    EXPECT_NE(alone.second.find("Error! In pipe f function = 5 : "), std::string::npos);
    EXPECT_NE(alone.second.find("Error! In pipe f function = 11 : "), std::string::npos);
    gRunLog.clear();
}

TEST_F(FlowCommon, LineResistanceCoefficient) {
    const double f = 0.02, fT = 0.015;
    EXPECT_EQ(PipeK("Crane", 0, 100, 30, 2, f, fT), 0);
    EXPECT_DOUBLE_EQ(PipeK("Crane", 0.1, 100, 30, 2, f, fT), fT * 30 + 2 + f * 1000);
    EXPECT_DOUBLE_EQ(PipeK("2K", 0.1, 100, 30, 2, f, fT), fT * 30 + 2 + f * 1000);
    EXPECT_DOUBLE_EQ(PipeK("EL", 0.1, 100, 30, 2, f, fT), f * 30 + 2 + f * 1000);
    EXPECT_DOUBLE_EQ(PipeK("el", 0.1, 100, 30, 2, f, fT), fT * 30 + 2 + f * 1000);  // exact text
    EXPECT_DOUBLE_EQ(PipeK("EL", 0.1, 100, 30, 2, f, f), PipeK("Crane", 0.1, 100, 30, 2, f, f));
}

// 2-K fittings: the fitting total of the "2K" method through the line's K. Reference:
// fluids.fittings.Hooper2K(Di=4.026 in, Re=127324, K1=800, Kinfty=0.25) = 0.318380, for one
// 90-degree standard elbow; two of them plus 100 m of straight line.
TEST_F(FlowCommon, TwoKFittingsFollowHooper) {
    PipeFitRec fit;
    fit.Count[1] = 2;
    fit.K1[1] = 800;
    fit.Kinf[1] = 0.25;
    fit.Fit5[1] = 1;
    const double re = 127324, dIn = 4.026, d = dIn * 0.0254;
    PipeFitTotals(fit, "2K", re, dIn);
    const double f = 0.018, fT = 0.017;
    const double hooper = 0.3183795566323219;
    EXPECT_EQ(fit.FitLD, 0);
    EXPECT_NEAR(PipeK("2K", d, 100, fit.FitLD, fit.FitK, f, fT), 2 * hooper + f * 100 / d, 1e-9);
}

TEST_F(FlowCommon, FixedKElementBetweenLines) {
    // R = 6.254e-5 K / (rho D^4) on the upstream side.
    EXPECT_NEAR(FittingW2K(1, 0.1, 0.2, 1000, 500, 2), 6.254e-5 * 2 / 1000 / 1e-4, 1e-15);
    EXPECT_EQ(FittingW2K(1, 0.1, 0.5, 1000, 1, 2), FittingW2K(1, 0.1, 0.2, 1000, 500, 2));
    EXPECT_NEAR(FittingW2K(-1, 0.1, 0.2, 1000, 500, 2), 6.254e-5 * 2 / 500 / 0.0016, 1e-15);
    EXPECT_EQ(FittingW2K(-1, 0.3, 0.2, 1, 500, 2), FittingW2K(-1, 0.1, 0.2, 1000, 500, 2));
    EXPECT_EQ(FittingW2K(1, 0.1, 0.2, 0, 500, 2), 0);
    EXPECT_EQ(FittingW2K(-1, 0.1, 0.2, 1000, 0, 2), 0);
    EXPECT_TRUE(gRunLog.empty());
    // A bore of 0 has no flow area: reported, and no flow passes.
    EXPECT_EQ(FittingW2K(1, 0, 0.2, 1000, 500, 2), kRClosed);
    EXPECT_EQ(gRunLog, "\r\nError! In fitting W2 K function = 11 : Division by zero");
}

}  // namespace
}  // namespace nolv
