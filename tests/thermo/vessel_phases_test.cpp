// The phases a vessel's outlets carry: two liquids by their densities, a dissolved gas's vapour
// kept however small where the equations hold it, and a subcooled brine one liquid.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_support.h"

namespace nolv::test {
namespace {

class VesselPhasesTest : public SrkFlashTest {};

// Two liquids leave by their densities as the flash reports them, whichever holds the heavy
// component named (water): water beside an aromatic or an alkane at 40 C and 6 bar, the denser
// liquid water's; beside liquid chlorine at 40 C and 20 bar, the denser liquid chlorine's,
// water in the light one; and beside carbon dioxide and hydrogen sulphide at 10 C, dense gases
// liquid under pressure whose trial the flash takes on the vapour's root, the denser water's.
TEST_F(VesselPhasesTest, TwoLiquidsLeaveByTheirDensities) {
    Flash3Phase = 1;
    gHeavyKomp = "WATER";
    struct Case {
        const char* other;
        double t, p;  // K, kPa abs
        bool waterHeavy;
    };
    const Case cases[] = {
        {"BENZENE", 313.15, 601.325, true},       {"TOLUENE", 313.15, 601.325, true},
        {"P-XYLENE", 313.15, 601.325, true},      {"N-HEXANE", 313.15, 601.325, true},
        {"N-HEPTANE", 313.15, 601.325, true},     {"CHLORINE", 313.15, 2000, false},
        {"CARBON DIOXIDE", 283.15, 10000, true},  {"HYDROGEN SULFIDE", 283.15, 5000, true},
        {"HYDROGEN SULFIDE", 283.15, 2000, true},
    };
    for (const Case& c : cases) {
        Load({"WATER", c.other});
        for (const double water : {0.2, 0.5, 0.8}) {
            SCOPED_TRACE(std::string(c.other) + " water " + std::to_string(water) + " at " +
                         std::to_string(c.p) + " kPa");
            StreamRec s = Stream({water, 1 - water}, c.t, c.p);
            ASSERT_EQ(Flash(s), kFlashTrue) << RawLog();
            ASSERT_GT(s.LLiqFracWt, 0.01);
            ASSERT_GT(s.HLiqFracWt, 0.01);
            EXPECT_GT(s.HLiqDen, s.LLiqDen);
            const size_t heavy = c.waterHeavy ? 1 : 2, light = 3 - heavy;
            EXPECT_GT(s.XHLiq[heavy], 0.9);
            EXPECT_GT(s.XLLiq[light], 0.9);
        }
    }
}

// A gas dissolved in an oil or in water, 1 % below and above its bubble pressure (the flash's
// own, by TF): below it the vapour forms, of less than 1e-4 of the mass but a few per cent of
// the gas, and a vessel's PH flash of the same enthalpy (kStreamKeepSmallPhase) keeps it, its
// moles and the liquid's making up the feed; above it there is none.
TEST_F(VesselPhasesTest, DissolvedGasVapourIsKeptNearItsBubblePoint) {
    struct Row {
        const char *liquid, *gas;
        double share, t;  // mole fraction of the gas, K
    };
    const Row rows[] = {
        {"N-DODECANE", "NITROGEN", 0.008, 371.01},
        {"N-DODECANE", "CARBON DIOXIDE", 0.02, 371.01},
        {"N-DODECANE", "METHANE", 0.01, 333.15},
        {"WATER", "CARBON DIOXIDE", 1e-3, 313.15},
    };
    for (const Row& r : rows) {
        LoadShipped({r.liquid, r.gas});
        StreamRec b = Stream({1 - r.share, r.share}, r.t, 1000, kFlashTF);
        b.LiqFracWt = 1;
        ASSERT_EQ(Flash(b), kFlashTrue) << r.liquid << " " << r.gas << "\n" << RawLog();
        const double pb = b.P;
        for (const double by : {0.99, 1.01}) {
            SCOPED_TRACE(std::string(r.gas) + " in " + r.liquid + " at " + std::to_string(by) +
                         " of its bubble pressure " + std::to_string(pb));
            StreamRec tp = Stream({1 - r.share, r.share}, r.t, pb * by);
            ASSERT_EQ(Flash(tp), kFlashTrue) << RawLog();
            StreamRec ph = Stream({1 - r.share, r.share}, 300, pb * by, kFlashPH);
            ph.Flags = kStreamKeepSmallPhase;
            ph.H = tp.H;
            ASSERT_EQ(Flash(ph), kFlashTrue) << RawLog();
            if (by > 1) {
                EXPECT_EQ(tp.VapFracMol, 0);
                EXPECT_EQ(ph.VapFracMol, 0);
                continue;
            }
            EXPECT_GT(tp.VapFracMol, 0);
            EXPECT_LT(tp.VapFracWt, 1e-4);
            EXPECT_NEAR(ph.T, r.t, 1e-4);
            EXPECT_NEAR(ph.VapFracMol, tp.VapFracMol, 1e-3 * tp.VapFracMol);
            const double gas = ph.VapFracMol * ph.YVap[2] + (1 - ph.VapFracMol) * ph.XLLiq[2];
            // To the flash's own tolerance; a vapour dropped takes a few per cent of the gas.
            EXPECT_NEAR(gas, r.share, 1e-4 * r.share);
        }
    }
}

// A propane / n-butane liquid a hundredth of a kJ/kg above its bubble point's enthalpy holds a
// vapour of some 3e-5 of its mass that a few millikelvin take away, less than the search can
// tell its temperature by: a vessel's flash gives it no phase (kStreamKeepSmallPhase keeps
// only what stands that step either side). So does the liquid at its bubble point itself.
TEST_F(VesselPhasesTest, BoilingLiquidKeepsNoVapourOfTheSearchsOwnStep) {
    LoadShipped({"PROPANE", "N-BUTANE"});
    for (const double z : {0.2, 0.6, 0.9})
        for (const double t : {263.15, 313.15, 343.15}) {
            SCOPED_TRACE(::testing::Message() << "propane " << z << " at " << t << " K");
            StreamRec b = Stream({z, 1 - z}, t, 1000, kFlashTF);
            b.LiqFracWt = 1;
            ASSERT_EQ(Flash(b), kFlashTrue) << RawLog();
            for (const double dh : {0.0, 0.01}) {
                StreamRec ph = Stream({z, 1 - z}, 300, b.P, kFlashPH);
                ph.Flags = kStreamKeepSmallPhase;
                ph.H = b.H + dh;
                ASSERT_EQ(Flash(ph), kFlashTrue) << RawLog();
                EXPECT_EQ(ph.VapFracMol, 0) << dh << " kJ/kg above";
                EXPECT_NEAR(ph.T, t, 1e-2);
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
