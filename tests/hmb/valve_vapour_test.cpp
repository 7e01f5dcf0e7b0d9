// The vapour pressure of a line's liquid that a control valve's FL test takes where none is
// typed: water alone by IAPWS-IF97, any other composition by its bubble point, none where the
// line holds no composition or no liquid can be.

#include <gtest/gtest.h>

#include <cmath>

#include "hmb/hmb_fixture.h"
#include "platform/run_context.h"
#include "support/line_setup.h"
#include "thermo/k_values.h"

namespace nolv::test {
namespace {

class ValveVapourTest : public HmbTest {};

// Water at 120 C: 198.665 kPa absolute, python3-iapws's _PSat_T(393.15). Above its critical
// temperature (373.946 C) water is no liquid and has none.
TEST_F(ValveVapourTest, WaterAloneTakesItsSaturationPressure) {
    Load({"WATER"});
    const int32_t j = Line(10, 120, 500);
    const FluidVapourPressure f = LiquidVapourPressure(j, 120);
    EXPECT_EQ(f.from, kPvWater);
    EXPECT_NEAR(f.p, 198.665 - Patm, 0.005);
    EXPECT_TRUE(std::isnan(LiquidVapourPressure(j, 374).p));
    EXPECT_EQ(LiquidVapourPressure(j, 374).from, kPvMissing);
}

// Propane and n-butane, half and half by moles, at 20 C under Raoult's law (MethodFlashK
// ANTOINE, ideal-gas enthalpies): the bubble point is the mole average of the components'
// vapour pressures.
TEST_F(ValveVapourTest, AMixtureTakesItsBubblePoint) {
    MethodFlashK = "ANTOINE";
    MethodFlashH = "IDEAL";
    Load({"PROPANE", "N-BUTANE"});
    const int32_t j = Line(10, 20, 500, {0.5, 0.5});
    const double t = 293.15;
    const double raoult = 0.5 * VapourPressure(t, gKomp[1]) + 0.5 * VapourPressure(t, gKomp[2]);
    ASSERT_GT(raoult, 400);  // some 5 bar: a liquid at the line's pressure
    const FluidVapourPressure f = LiquidVapourPressure(j, 20);
    EXPECT_EQ(f.from, kPvBubble);
    EXPECT_NEAR(f.p + Patm, raoult, raoult * 1e-4);
    // Asked again within a run, which keeps its answers, for another composition or
    // temperature: the answer follows it.
    const OwnRun run;
    ASSERT_EQ(LiquidVapourPressure(j, 20).p, f.p);
    SetLineComposition(j, {0.9, 0.1});
    EXPECT_GT(LiquidVapourPressure(j, 20).p, f.p);
    EXPECT_GT(LiquidVapourPressure(j, 40).p, LiquidVapourPressure(j, 20).p);
}

TEST_F(ValveVapourTest, NoCompositionNoLineGiveNone) {
    Load({"WATER"});
    const int32_t j = Line(10, 120, 500);
    SetLineComposition(j, {0});
    for (int32_t line : {j, 0, j + 1}) {
        const FluidVapourPressure f = LiquidVapourPressure(line, 120);
        EXPECT_TRUE(std::isnan(f.p)) << line;
        EXPECT_EQ(f.from, kPvMissing) << line;
    }
}

}  // namespace
}  // namespace nolv::test
