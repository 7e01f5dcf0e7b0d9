// The phases a vessel's outlets carry: two liquids by their densities, and a subcooled brine
// one liquid.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_support.h"

namespace nolv::test {
namespace {

class VesselPhasesTest : public FlashTest {
  protected:
    void SetUp() override {
        FlashTest::SetUp();
        MethodFlashK = "SRK";
        MethodFlashH = "SRK";
    }
};

// Water with an aromatic or an alkane at 40 C, three ratios: the heavy liquid is the denser by
// the densities the flash reports, and water's (the heavy component named) in every case.
TEST_F(VesselPhasesTest, TwoLiquidsLeaveByTheirDensities) {
    Flash3Phase = 1;
    gHeavyKomp = "WATER";
    for (const char* oil : {"BENZENE", "TOLUENE", "P-XYLENE", "N-HEXANE", "N-HEPTANE"}) {
        Load({"WATER", oil});
        for (const double water : {0.2, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(oil) + " water " + std::to_string(water));
            StreamRec s = Stream({water, 1 - water}, 313.15, 601.325);
            ASSERT_EQ(Flash(s), kFlashTrue) << RawLog();
            ASSERT_GT(s.LLiqFracWt, 0.01);
            ASSERT_GT(s.HLiqFracWt, 0.01);
            EXPECT_GT(s.HLiqDen, s.LLiqDen);
            EXPECT_GT(s.XHLiq[1], 0.99);
            EXPECT_LT(s.XLLiq[1], 0.1);
        }
    }
}

// Water 0.8 with methanol 0.2, a subcooled liquid, through the band of pressures (some 30 kPa
// wide, moving with the temperature) where neither substitution settled: one liquid at every
// step of 10 kPa from 800 to 1,100 kPag, 10 to 20 C.
TEST_F(VesselPhasesTest, WaterMethanolLiquidIsOneLiquidAcrossThePressures) {
    Load({"WATER", "METHANOL"});
    for (const double t : {283.15, 288.15, 293.15})
        for (double pg = 800; pg <= 1100; pg += 10) {
            SCOPED_TRACE(::testing::Message() << t << " K " << pg << " kPag");
            StreamRec s = Stream({0.8, 0.2}, t, pg + 101.325);
            ASSERT_EQ(Flash(s), kFlashTrue) << RawLog();
            EXPECT_EQ(s.VapFracMol, 0);
        }
}

}  // namespace
}  // namespace nolv::test
