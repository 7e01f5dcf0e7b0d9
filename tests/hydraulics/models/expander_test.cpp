#include "hydraulics/models/expander.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

constexpr double kVh = 6.2544e-5;

// Line 1 arrives at the item's inlet, line 2 leaves its outlet.
class Expander : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
        gPipe.assign(3, PipeRec{});
        nPipe = 2;
        e.NozIn.Line = 1;
        e.NozOut.Line = 2;
        e.Angle = 180;
        Liquid(1, 0.2);
        Liquid(2, 0.1);
        Flow(100);
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
        gPipe.assign(1, PipeRec{});
        nPipe = 0;
    }
    static void Liquid(int i, double id) {
        PipeRec& l = gPipe[i];
        l.Geom.ID.Calc = id;
        l.Tot.DenIn = l.Tot.DenOut = l.Liq.DenIn = l.Liq.DenOut = 1000;
        l.Vap.DenIn = l.Vap.DenOut = 0;
        l.LFIn = l.LFOut = 1;
    }
    static void Flow(double w) { gPipe[1].Tot.Flow.Calc = gPipe[2].Tot.Flow.Calc = w; }
    static double D4(double d) { return d * d * d * d; }
    int16_t saved_ = 0;
    ExpandRec e;
};

// Crane's conical contraction K on the small bore. Reference: python3-fluids 1.0.22,
// fluids.fittings.contraction_conical_Crane(Di1, Di2, angle=...). At exactly 45 degrees the
// model keeps the 0.8 sin form (the reference switches there), computed by hand.
TEST_F(Expander, ContractionAgainstCrane) {
    struct Case {
        double d1, d2, angle, k;
    };
    const Case cases[] = {
        {0.2, 0.1, 30, 0.15529142706151244},
        {0.2, 0.1, 60, 0.2651650429449553},
        {0.2, 0.1, 180, 0.375},
        {0.3, 0.25, 10, 0.02130473711609421},
        {0.0779, 0.0525, 180, 0.2729017979998056},
        {0.2, 0.1, 45, 0.8 * std::sin(22.5 * std::numbers::pi / 180) * 0.75},
    };
    for (const Case& c : cases) {
        Liquid(1, c.d1);
        Liquid(2, c.d2);
        e.Angle = c.angle;
        // Water: omega 0, so no expansion correction.
        const double r = ExpanderW2(e);
        EXPECT_EQ(e.Type, 1);
        EXPECT_NEAR(e.K, c.k, 1e-12) << c.d1 << " " << c.angle;
        const double v = 1.0 / 1000;
        EXPECT_NEAR(r, kVh * v * (1 / D4(c.d2) - 1 / D4(c.d1) + c.k / D4(c.d2)), 1e-15);
        EXPECT_NEAR(e.DPPerm, c.k * kVh * v / D4(c.d2) * 100 * 100, 1e-12);
    }
    // The worked case: 0.2 m into 0.1 m through a 30 degree cone.
    Liquid(1, 0.2);
    Liquid(2, 0.1);
    e.Angle = 30;
    EXPECT_NEAR(ExpanderW2(e), 6.835e-4, 5e-7);
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

// Borda-Carnot on the small bore. Reference: python3-fluids 1.0.22,
// fluids.fittings.diffuser_sharp(Di1, Di2).
TEST_F(Expander, SuddenExpansionAgainstBordaCarnot) {
    struct Case {
        double d1, d2, k;
    };
    const Case cases[] = {
        {0.1, 0.2, 0.5625}, {0.05, 0.15, 0.7901234567901234}, {0.2, 0.25, 0.1295999999999999}};
    for (const Case& c : cases) {
        // The item drawn as a reducer, the flow running back from the small line.
        Liquid(1, c.d2);
        Liquid(2, c.d1);
        Flow(-100);
        const double r = ExpanderW2(e);
        EXPECT_EQ(e.Type, -2);
        EXPECT_NEAR(e.K, c.k, 1e-12);
        EXPECT_NEAR(e.DPPerm, c.k * kVh / 1000 / D4(c.d1) * 100 * 100, 1e-12);
        // Momentum balance: the pressure rises by 2 b^2 (1 - b^2) velocity pressures of the
        // small line.
        const double b2 = (c.d1 / c.d2) * (c.d1 / c.d2);
        EXPECT_NEAR(r, -2 * b2 * (1 - b2) * kVh / 1000 / D4(c.d1), 1e-15);
    }
    Liquid(1, 0.2);
    Liquid(2, 0.1);
    EXPECT_NEAR(ExpanderW2(e), -2.345e-4, 5e-8);
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Expander, NoSizeChangeOrNoFlow) {
    e.K = e.DPPerm = 5;
    Flow(0);
    EXPECT_EQ(ExpanderW2(e, 3), 0);
    EXPECT_EQ(e.Type, 0);
    EXPECT_EQ(e.K, 0);
    EXPECT_EQ(e.DPPerm, 0);
    Flow(100);
    Liquid(2, 0.19995);
    EXPECT_EQ(ExpanderW2(e, 3), 0);
    EXPECT_EQ(e.Type, 0);
    EXPECT_TRUE(gRunLog.empty());
    // A line without a bore is a fault; the last resistance stays.
    Liquid(2, 0);
    EXPECT_EQ(ExpanderW2(e, 3), 3);
    EXPECT_EQ(gRunLog, "\r\nError! In Expander/Reducer W2 function = 11 : Division by zero");
}

// Reference: the omega-model mass flux of a nozzle with approach, G^2 = 2 int v dP /
// (v_t^2 - b^4 v_0^2), with v/v0 = omega (P0/P - 1) + 1 integrated numerically
// (scipy.integrate.quad 1.10.1) and divided by the incompressible flux.
TEST_F(Expander, OmegaExpansionFactorAgainstIntegration) {
    struct Case {
        double beta, omega, eta, y;
    };
    const Case cases[] = {
        {0.5, 2.0, 0.7, 0.6176034190026495},
        {0.0, 5.0, 0.5, 0.2853590236487408},
        {0.7, 0.5, 0.6, 0.7500982973677932},
        {0.3, 10.0, 0.9, 0.5852221629704447},
    };
    const double p1 = 400;
    for (const Case& c : cases) {
        const double p2 = c.eta * (p1 + Patm) - Patm;
        EXPECT_NEAR(ReducerYw1(c.beta, c.omega, p1, p2, p1), c.y, 1e-12) << c.beta;
    }
    EXPECT_EQ(ReducerYw1(0.5, 2, p1, p1, p1), 1);
    EXPECT_EQ(ReducerYw1(1, 2, p1, 100, p1), 1);
    EXPECT_EQ(ReducerYw1(0.5, 0, p1, 100, p1), 1);
    // Pressure rising in the flow direction: no expansion.
    EXPECT_NEAR(ReducerYw1(0.5, 2, 100, 400, 100), 1, 1e-12);
    // Never below 0.001.
    EXPECT_EQ(ReducerYw1(0, 100, p1, -Patm, p1), 0.001);
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Expander, PipeInlet) {
    EXPECT_EQ(PipeInletW2(0, 300, 200, 800, 800), 0);
    EXPECT_EQ(PipeInletW2(0.1, 300, 200, 0, 800), 0);
    EXPECT_NEAR(PipeInletW2(0.1, 300, 200, 800, 800), kVh / 1e-4 / 800, 1e-15);
    // A flashing entrance: omega 3.01325 from the two densities, eta 0.750825; Y by the
    // integration of the omega model above (beta 0) is 0.6025708847882447.
    const double y = 0.6025708847882447;
    EXPECT_NEAR(PipeInletW2(0.1, 300, 200, 800, 400), kVh / 1e-4 / (y * y) / 800, 1e-12);
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Expander, ChokeTest) {
    // Gas in a contraction from 0.2 m to 0.1 m.
    for (int i : {1, 2}) {
        gPipe[i].LFIn = gPipe[i].LFOut = 0;
        gPipe[i].Vap.DenIn = gPipe[i].Vap.DenOut = 5;
        gPipe[i].Tot.DenIn = gPipe[i].Tot.DenOut = 5;
        gPipe[i].Liq.DenIn = gPipe[i].Liq.DenOut = 0;
    }
    gPipe[1].VelSonic = 300;
    e.Pin.Calc = e.Pout.Calc = 500;
    const double dpModel = ExpanderW2(e) * 100 * 100;
    ASSERT_GT(dpModel, 0);
    struct Case {
        double v, lf, dpSolved;
        int32_t choke;
    };
    const Case cases[] = {
        {0.96 * 300, 0, 10 * dpModel, 0},      {0.99 * 300, 0, 1.02 * dpModel, 0},
        {0.99 * 300, 0, 1.04 * dpModel, -1},   {1.05 * 300, 0.5, 0, -1},
        {1.05 * 300, 0.9999, 10 * dpModel, 0},
    };
    for (const Case& c : cases) {
        gPipe[1].VelOut = c.v;
        gPipe[1].LFOut = c.lf;
        e.DP.Calc = c.dpSolved;
        EXPECT_EQ(ExpanderChokeTest(e), c.choke) << c.v << " " << c.lf;
    }
    // Reverse flow looks at the outlet line's inlet end.
    Flow(-100);
    gPipe[2].VelIn = 1.05 * 300;
    gPipe[2].VelSonic = 300;
    EXPECT_EQ(ExpanderChokeTest(e), -1);
    gPipe[2].VelSonic = 0;
    EXPECT_EQ(ExpanderChokeTest(e), 0);
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(Expander, ChokedUpstreamPressure) {
    gPipe[1].VelOut = 400;
    gPipe[1].VelSonic = 100;
    gPipe[1].Tot.DenOut = 4;
    gPipe[2].VelIn = 100;
    e.Pin.Calc = 300;
    e.Pout.Calc = 250;
    EXPECT_NEAR(ExpanderW2Choked(e), (Patm + 300) * 2 - Patm, 1e-12);
    EXPECT_NEAR(e.DPPerm, 50 + (400.0 * 400 - 100 * 100) * 4 / 2000, 1e-12);

    Flow(-10);
    gPipe[2].VelIn = 25;
    gPipe[2].VelSonic = 100;
    gPipe[2].Tot.DenIn = 4;
    gPipe[1].VelOut = 400;
    EXPECT_NEAR(ExpanderW2Choked(e), (Patm + 250) * 0.5 - Patm, 1e-12);
    EXPECT_EQ(e.DPPerm, 0);  // -50 + (625 - 160000) * 4 / 2000 < 0
    EXPECT_TRUE(gRunLog.empty());

    // Without a sonic velocity the upstream pressure stays as it is.
    gPipe[2].VelSonic = 0;
    EXPECT_EQ(ExpanderW2Choked(e), 250);
    EXPECT_EQ(gRunLog, "\r\nError! In Expander/Reducer W2 choked function = 11 : Division by zero");
}

}  // namespace
}  // namespace nolv
