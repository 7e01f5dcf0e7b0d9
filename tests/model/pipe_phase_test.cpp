#include "model/pipe_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/pipe_rec.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

// End values near the top of the double range still average to finite values.
TEST(PipePhase, AveragesOfHugeEndsStayFinite) {
    const double big = std::numeric_limits<double>::max();
    PipeRec p;
    p.TempIn = p.TempOut = big;
    p.PresIn = -big;
    p.PresOut = -big;
    p.LFIn = p.LFOut = 0.5;
    p.Liq.DenIn = p.Liq.DenOut = 9.99e307;
    p.Vap.MWIn = 1e308;
    p.Vap.MWOut = 1e308;
    PipePhaseAverages(p);
    EXPECT_EQ(p.TempAvg, big);
    EXPECT_EQ(p.PresAvg, -big);
    EXPECT_EQ(p.Liq.DenAvg, 9.99e307);
    EXPECT_EQ(p.Vap.MWAvg, 1e308);
    p.TempIn = 20;
    p.TempOut = 21;
    PipePhaseAverages(p);
    EXPECT_EQ(p.TempAvg, 20.5);
}

// Phase flows that would overflow raise and keep the last flows.
TEST(PipePhase, OverflowingFlowsKeepTheLastValues) {
    PipeRec p;
    p.Liq.Flow = 3;
    p.Vap.Flow = 1;
    p.LFAvg = 1e308;
    p.Tot.Flow.Calc = 10;
    EXPECT_THROW(PipePhaseFlows(p), RtError);
    EXPECT_EQ(p.Liq.Flow, 3);
    EXPECT_EQ(p.Vap.Flow, 1);
    p.LFAvg = 0.25;
    PipePhaseFlows(p);
    EXPECT_EQ(p.Liq.Flow, 2.5);
    EXPECT_EQ(p.Vap.Flow, 7.5);
}

}  // namespace
}  // namespace nolv
