// Flashes of the own method. Expected values come from flash_reference.py (an independent
// Rachford-Rice / SRK flash and python3-iapws, run once; its output is quoted beside each
// value).
#include "thermo/flash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "flash_support.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/units.h"
#include "thermo/enthalpy.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"
#include "thermo/srk_eos.h"

namespace nolv::test {
namespace {

bool Contains(const std::vector<std::string>& log, const std::string& text) {
    for (const auto& l : log)
        if (l == text) return true;
    return false;
}

// ---- Two-phase isothermal flash ----

TEST_F(FlashTest, IdealTwoPhaseMatchesRachfordRice) {
    Load({"BENZENE", "TOLUENE"});
    StreamRec s = Stream({0.4, 0.6}, 370.0, 101.325);
    ASSERT_EQ(Flash_TP(s, gKomp, gKij), 2);
    // reference: beta 0.2339487783, lf 0.772421373, x1 0.3487025564, y1 0.5679703976
    EXPECT_NEAR(s.VapFracMol, 0.2339487783, 1e-6);
    EXPECT_NEAR(s.LiqFracWt, 0.772421373, 1e-6);
    EXPECT_NEAR(s.XLLiq[1], 0.3487025564, 1e-6);
    EXPECT_NEAR(s.YVap[1], 0.5679703976, 1e-6);
    EXPECT_EQ(s.PhaseMargin, 0);
    EXPECT_DOUBLE_EQ(s.LLiqFracWt, s.LiqFracWt);
    EXPECT_EQ(s.HLiqFracWt, 0);
    EXPECT_EQ(s.XHLiq, s.XLLiq);
}

TEST_F(FlashTest, SingleIdealPhaseCarriesMarginAndIncipientPhase) {
    Load({"BENZENE", "TOLUENE"});
    struct Case {
        double T;
        bool vapour;
    };
    for (const Case c : {Case{400.0, true}, Case{340.0, false}}) {
        SCOPED_TRACE(c.T);
        StreamRec s = Stream({0.4, 0.6}, c.T, 101.325);
        ASSERT_EQ(Flash_TP(s, gKomp, gKij), 2);
        const double K1 = VapourPressure(c.T, gKomp[1]) / 101.325;
        const double K2 = VapourPressure(c.T, gKomp[2]) / 101.325;
        if (c.vapour) {
            const double sum = 0.4 / K1 + 0.6 / K2;
            EXPECT_EQ(s.VapFracMol, 1);
            EXPECT_EQ(s.VapFracWt, 1);
            EXPECT_EQ(s.LiqFracWt, 0);
            EXPECT_NEAR(s.PhaseMargin, 1 - sum, 1e-12);
            EXPECT_NEAR(s.XLLiq[1], 0.4 / K1 / sum, 1e-6);  // incipient liquid
        } else {
            const double sum = 0.4 * K1 + 0.6 * K2;
            EXPECT_EQ(s.VapFracMol, 0);
            EXPECT_EQ(s.LiqFracWt, 1);
            EXPECT_NEAR(s.PhaseMargin, sum - 1, 1e-12);
            EXPECT_NEAR(s.YVap[1], 0.4 * K1 / sum, 1e-6);  // incipient vapour
        }
    }
}

TEST_F(FlashTest, SrkTwoPhaseMatchesIndependentFlash) {
    Load({"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-HEXANE"});
    gKij(1, 5) = gKij(5, 1) = 0.03;
    // reference: beta 0.4087914767, lf 0.8004518633
    const double x[] = {0.1213890399, 0.09545887326, 0.2080437546, 0.2387684564, 0.3363398758};
    const double y[] = {0.8029369097, 0.1065675362, 0.06605509307, 0.02161995533, 0.002820505682};
    for (const char* method : {"SRK", "srk"}) {
        SCOPED_TRACE(method);
        MethodFlashK = method;
        for (double damp : {0.9, 1.0, 0.5}) {
            gXYDamp = damp;
            StreamRec s = Stream({0.4, 0.1, 0.15, 0.15, 0.2}, 280.0, 2500.0);
            ASSERT_EQ(Flash_TP(s, gKomp, gKij), 2);
            EXPECT_NEAR(s.VapFracMol, 0.4087914767, 2e-5);
            EXPECT_NEAR(s.LiqFracWt, 0.8004518633, 2e-5);
            for (int i = 1; i <= 5; ++i) {
                EXPECT_NEAR(s.XLLiq[i], x[i - 1], 2e-5) << i;
                EXPECT_NEAR(s.YVap[i], y[i - 1], 2e-5) << i;
            }
        }
    }
    EXPECT_TRUE(Logged().empty());
}

TEST_F(FlashTest, UnknownKMethodFailsTheFlash) {
    Load({"BENZENE", "TOLUENE"});
    MethodFlashK = "NRTL";
    StreamRec s = Stream({0.4, 0.6}, 370.0, 101.325);
    EXPECT_EQ(Flash_TP(s, gKomp, gKij), 0);
}

// A damping slows the substitution down but does not end it early: at a tenth of the step, or
// less, the split is that of the default damping to within a few times the flash's tolerance.
// Where the damping is so small that the compositions hardly move, or the damped step rounds to
// no change at all (1E-100, the least number above 0), the end is judged on the undamped change
// and Newton's method finishes the split from where the steps stop.
TEST_F(FlashTest, SmallDampingReachesTheSplit) {
    Load({"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-HEXANE"});
    MethodFlashK = "SRK";
    int16_t r = 0;
    auto flash = [&](double damp) {
        gXYDamp = damp;
        StreamRec s = Stream({0.4, 0.1, 0.15, 0.15, 0.2}, 280.0, 2500.0);
        r = Flash_TP(s, gKomp, gKij);
        return s;
    };
    const StreamRec ref = flash(kXYDampDefault);
    ASSERT_EQ(r, 2);
    for (double damp :
         {0.1, 0.03, 1e-3, 1e-6, 1e-17, 1e-100, std::numeric_limits<double>::denorm_min()}) {
        const StreamRec s = flash(damp);
        ASSERT_EQ(r, 2) << damp;
        EXPECT_NEAR(s.VapFracMol, ref.VapFracMol, 3e-6) << damp;
        for (int i = 1; i <= 5; ++i) {
            EXPECT_NEAR(s.XLLiq[i], ref.XLLiq[i], 3e-6) << damp << " " << i;
            EXPECT_NEAR(s.YVap[i], ref.YVap[i], 3e-6) << damp << " " << i;
        }
    }
    EXPECT_TRUE(Logged().empty());
}

// A lean gas at 8,301 kPaa near its critical point, with the shipped coefficients: its two
// phases open at 224.91 K, so close that the substitution's steps creep. Below, both stability
// trials creep towards the feed, which stays one vapour; above, the split. The vapour fractions
// are those of an SRK written apart (tests/thermo/reference, its tp()).
TEST_F(FlashTest, LeanGasNearItsCriticalPointSplitsAsTheEquationsDo) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    LoadShipped({"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE", "N-HEXANE"});
    const struct {
        double t, vf;
    } cases[] = {{224.85, 1.0},
                 {224.90, 1.0},
                 {224.92, 0.05786599710925028},
                 {224.97, 0.17133435095214916},
                 {225.02, 0.2327312031722658},
                 {225.28, 0.3635116876176995}};
    for (const auto& c : cases) {
        StreamRec s = Stream({0.85, 0.07, 0.04, 0.02, 0.012, 0.008}, c.t, 8301.325);
        const int16_t r = Flash_TP(s, gKomp, gKij);
        EXPECT_NE(r, 0) << c.t;
        EXPECT_NEAR(s.VapFracMol, c.vf, 1e-7) << c.t;
    }
    EXPECT_TRUE(Logged().empty());
}

// A composition that sums to nothing stops the flash at its normalisation with the fault of
// its first division: 0 / 0 is an overflow (6), 1 / 0 a division by zero (11).
TEST_F(FlashTest, CompositionSummingToNothingStopsTheIsothermalFlash) {
    struct Case {
        double z1, z2;
        const char* fault;
    };
    for (const Case c :
         {Case{0, 0, "Error! TP Flash error = 6 "}, Case{1, -1, "Error! TP Flash error = 11 "}}) {
        Load({"BENZENE", "TOLUENE"});
        StreamRec s = Stream({c.z1, c.z2}, 370.0, 101.325);
        EXPECT_EQ(Flash_TP(s, gKomp, gKij), 0);
        const std::vector<std::string> log = Logged();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind(c.fault, 0), 0u) << log[0];
    }
}

TEST_F(FlashTest, RachfordRiceStaysInsideItsBracket) {
    // One K far above and one far below 1: a plain Newton step from the middle overshoots.
    struct Case {
        double z1, K1, K2;
    };
    for (const Case c : {Case{0.5, 100.0, 0.01}, Case{0.3, 3.0, 0.2}, Case{0.99, 1.5, 1e-6}}) {
        const double z[] = {0, c.z1, 1 - c.z1};
        const double K[] = {0, c.K1, c.K2};
        const double b = RachfordRice(z, K, 2);
        double f = 0;
        for (int i = 1; i <= 2; ++i) f += z[i] * (K[i] - 1) / (1 - b + b * K[i]);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 1);
        EXPECT_NEAR(f, 0, 1e-9) << c.z1;
    }
}

// ---- Three-phase isothermal flash ----

TEST_F(FlashTest, ThreePhaseIdealEqualsTwoPhase) {
    Load({"BENZENE", "TOLUENE"});
    StreamRec two = Stream({0.4, 0.6}, 370.0, 101.325);
    StreamRec three = two;
    ASSERT_EQ(Flash_TP(two, gKomp, gKij), 2);
    ASSERT_EQ(Flash_TP3(three, gKomp, gKij), 2);
    EXPECT_NEAR(three.VapFracMol, two.VapFracMol, 1e-6);
    EXPECT_NEAR(three.LiqFracWt, two.LiqFracWt, 1e-6);
    EXPECT_NEAR(three.LLiqFracWt, two.LiqFracWt, 1e-6);
    EXPECT_EQ(three.HLiqFracMol, 0);
    EXPECT_EQ(three.PhaseMargin, 0);
    EXPECT_NEAR(three.YVap[1], two.YVap[1], 1e-6);
    EXPECT_NEAR(three.XLLiq[1], two.XLLiq[1], 1e-6);
}

TEST_F(FlashTest, ThreePhaseWaterHydrocarbonGasIsSelfConsistent) {
    Load({"WATER", "N-HEPTANE", "METHANE"});
    MethodFlashK = "SRK";
    for (const char* key : {"WATER", "water"}) {
        SCOPED_TRACE(key);
        gHeavyKomp = key;
        StreamRec s = Stream({0.4, 0.3, 0.3}, 350.0, 2000.0);
        ASSERT_EQ(Flash_TP3(s, gKomp, gKij), 2);
        ASSERT_GT(s.VapFracMol, 0.01);
        ASSERT_GT(s.LLiqFracMol, 0.01);
        ASSERT_GT(s.HLiqFracMol, 0.01);
        EXPECT_GT(s.XHLiq[1], 0.9);  // the heavy liquid is the water
        EXPECT_GT(s.XLLiq[2], 0.5);  // the light liquid the heptane
        EXPECT_GT(s.YVap[3], 0.5);   // the vapour the methane
        EXPECT_NEAR(s.VapFracMol + s.LLiqFracMol + s.HLiqFracMol, 1, 1e-12);
        EXPECT_NEAR(s.VapFracWt + s.LLiqFracWt + s.HLiqFracWt, 1, 1e-12);
        std::array<double, kMaxComp + 1> phiV{}, phiL{}, phiH{};
        FugacityCoef(1, s.T, s.P, s.YVap, "SRK", gKomp, gKij, phiV);
        FugacityCoef(2, s.T, s.P, s.XLLiq, "SRK", gKomp, gKij, phiL);
        FugacityCoef(3, s.T, s.P, s.XHLiq, "SRK", gKomp, gKij, phiH);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            const double fV = s.YVap[i] * phiV[i], fL = s.XLLiq[i] * phiL[i],
                         fH = s.XHLiq[i] * phiH[i];
            EXPECT_NEAR(fL / fV, 1, 1e-5);
            EXPECT_NEAR(fH / fV, 1, 1e-5);
            const double back =
                s.VapFracMol * s.YVap[i] + s.LLiqFracMol * s.XLLiq[i] + s.HLiqFracMol * s.XHLiq[i];
            EXPECT_NEAR(back, s.XTotal[i], 1e-9);
        }
    }
}

// The three-phase flash settles water, methane and n-hexane at each of these states into a
// split that adds up to its feed, every amount at 0 or above, the phases present at
// equilibrium. Where one step of the phase amounts drove two of them below 0 it took out the
// one driven furthest, not the first to reach 0, and left that one below 0 for good: the flash
// then stalled there and said it did not converge (thirds at 420 to 460 K; 1 % water, 1 %
// methane at 30 C and 6 bar, where the three-phase flash stopped a balance). At 30 C the
// feed is one liquid (the pure-water trial phase is unstable, its gradient 0.3 above 0), as
// the two-phase flash finds it.
TEST_F(FlashTest, ThreePhaseSplitAddsUpToItsFeed) {
    Load({"WATER", "METHANE", "N-HEXANE"});
    MethodFlashK = "SRK";
    struct Case {
        std::array<double, 3> z;
        double T, P;
    };
    const std::array<double, 3> thirds{1 / 3.0, 1 / 3.0, 1 / 3.0};
    const std::array<double, 3> wet{0.01, 0.01, 0.98};
    for (const Case& c :
         {Case{thirds, 420, 1244.57}, Case{thirds, 450, 2878.77}, Case{thirds, 455, 3310.59},
          Case{thirds, 460, 3807.18}, Case{thirds, 350, 2000}, Case{wet, 303.15, 601.325}}) {
        SCOPED_TRACE(testing::Message() << c.z[0] << " " << c.T << " K");
        StreamRec s = Stream({c.z[0], c.z[1], c.z[2]}, c.T, c.P);
        ASSERT_EQ(Flash_TP3(s, gKomp, gKij), 2);
        EXPECT_TRUE(Logged().empty());
        for (const double b : {s.VapFracMol, s.LLiqFracMol, s.HLiqFracMol}) EXPECT_GE(b, 0);
        const std::array<const std::array<double, kMaxComp + 1>*, 3> x{&s.YVap, &s.XLLiq, &s.XHLiq};
        const std::array<double, 3> amount{s.VapFracMol, s.LLiqFracMol, s.HLiqFracMol};
        std::array<std::array<double, kMaxComp + 1>, 3> phi{};
        for (int k = 0; k < 3; ++k)
            FugacityCoef(k + 1, s.T, s.P, *x[k], "SRK", gKomp, gKij, phi[k]);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            double back = 0, fRef = 0;
            for (int k = 0; k < 3; ++k) {
                back += amount[k] * (*x[k])[i];
                if (amount[k] <= 0) continue;
                const double f = (*x[k])[i] * phi[k][i];
                if (fRef == 0) fRef = f;
                EXPECT_NEAR(f / fRef, 1, 1e-4) << k;
            }
            EXPECT_NEAR(back, s.XTotal[i], 1e-6);
        }
        if (c.T > 304) continue;
        StreamRec two = Stream({c.z[0], c.z[1], c.z[2]}, c.T, c.P);
        ASSERT_EQ(Flash_TP(two, gKomp, gKij), 2);
        EXPECT_EQ(two.LiqFracWt, 1);
        EXPECT_EQ(s.LiqFracWt, 1);
        EXPECT_EQ(s.VapFracMol, 0);
        EXPECT_EQ(s.LiqFracMol, 1);
    }
}

TEST_F(FlashTest, ThreePhaseSinglePhaseKeepsItsMargin) {
    Load({"BENZENE", "TOLUENE"});
    struct Case {
        double T;
        bool vapour;
    };
    for (const Case c : {Case{420.0, true}, Case{340.0, false}}) {
        SCOPED_TRACE(c.T);
        StreamRec s = Stream({0.4, 0.6}, c.T, 101.325);
        ASSERT_EQ(Flash_TP3(s, gKomp, gKij), 2);
        EXPECT_EQ(s.VapFracMol, c.vapour ? 1 : 0);
        EXPECT_EQ(s.VapFracWt, c.vapour ? 1 : 0);
        EXPECT_EQ(s.LiqFracWt, c.vapour ? 0 : 1);
        EXPECT_NEAR(s.LiqFracMol + s.VapFracMol, 1, 1e-12);
        // The margin says on which side of the two-phase region the stream lies.
        if (c.vapour)
            EXPECT_GT(s.PhaseMargin, 0);
        else
            EXPECT_LT(s.PhaseMargin, 0);
    }
}

TEST_F(FlashTest, ThreePhaseWithoutHeavyKeyGivesOneLiquid) {
    Load({"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-HEXANE"});
    gKij(1, 5) = gKij(5, 1) = 0.03;
    MethodFlashK = "SRK";
    StreamRec s = Stream({0.4, 0.1, 0.15, 0.15, 0.2}, 280.0, 2500.0);
    ASSERT_EQ(Flash_TP3(s, gKomp, gKij), 2);
    EXPECT_NEAR(s.VapFracMol, 0.4087914767, 2e-5);  // as the two-phase reference
    EXPECT_NEAR(s.LiqFracWt, 0.8004518633, 2e-5);
    EXPECT_EQ(s.HLiqFracMol, 0);
}

// ---- Searches on enthalpy, entropy and liquid fraction, through the flash entry ----

TEST_F(FlashTest, LiquidFractionSearchesMatchRachfordRice) {
    Load({"BENZENE", "TOLUENE"});
    struct Case {
        int16_t ft;
        double lf;
        double T, P;  // start values (P is the answer's place for TF)
        double want;  // T for PF, P for TF
        double wantBeta;
    };
    // reference: bubble 368.3359913 K, dew 374.6902358 K at 101.325 kPa; PF LF = 0.3:
    // 373.1241574 K, beta 0.7067249476; TF LF = 0.5 at 370 K: 95.83224982 kPa, beta 0.508559616
    const Case cases[] = {
        {kFlashPF, 1.0, 300.0, 101.325, 368.3359913, 0.0},
        {kFlashPF, 0.0, 300.0, 101.325, 374.6902358, 1.0},
        {kFlashPF, 0.3, 380.0, 101.325, 373.1241574, 0.7067249476},
        {kFlashTF, 0.5, 370.0, 200.0, 95.83224982, 0.508559616},
    };
    for (int32_t three : {0, -1})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.want);
            SCOPED_TRACE(three);
            Flash3Phase = three;
            StreamRec s = Stream({0.4, 0.6}, c.T, c.P, c.ft);
            s.LiqFracWt = c.lf;
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(c.ft == kFlashPF ? s.T : s.P, c.want, c.ft == kFlashPF ? 0.01 : 0.02);
            EXPECT_EQ(s.LiqFracWt, c.lf);
            EXPECT_NEAR(s.VapFracMol, c.wantBeta, 2e-4);
        }
}

TEST_F(FlashTest, FractionSearchThatFindsNothingKeepsTheStream) {
    Load({"METHANE", "PROPANE"});
    // A gas beyond its cricondentherm: no pressure from 1E-6 to 50,000 kPaa condenses it,
    // though propane lies below its critical temperature.
    StreamRec s = Stream({0.99, 0.01}, 300.0, 200.0, kFlashTF);
    s.LiqFracWt = 0;
    s.H = 123;
    const StreamRec before = s;
    EXPECT_EQ(Flash_TF(s, gKomp, gKij), 0);
    const auto log = Logged();
    EXPECT_TRUE(Contains(log, "Error! TF Flash fraction not found (P unchanged). Stream S1."))
        << ::testing::PrintToString(log);
    EXPECT_TRUE(Contains(log, "Error! Failed convergence in TF Flash. Keep original stream S1."));
    EXPECT_EQ(s.P, before.P);
    EXPECT_EQ(s.H, 123);
    EXPECT_EQ(s.YVap, before.YVap);
}

// Above the critical temperature of every component no pressure gives a liquid: the fraction
// search says so rather than blaming the pressure range.
TEST_F(FlashTest, FractionSearchAboveTheCriticalTemperatureSaysSo) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Case {
        std::initializer_list<const char*> comps;
        std::initializer_list<double> z;
        double T;
        const char* why;
    };
    const Case cases[] = {
        {{"METHANE"}, {1.0}, 250, "T above critical"},
        {{"METHANE", "NITROGEN"}, {0.5, 0.5}, 250, "T above critical"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Load(c.comps);
        StreamRec s = Stream(c.z, c.T, 200.0, kFlashTF);
        s.LiqFracWt = 0.5;
        EXPECT_EQ(Flash(s), kFlashFalse);
        const auto log = Logged();
        EXPECT_TRUE(Contains(
            log, std::string("Error! TF Flash fraction not found (") + c.why + "). Stream S1."))
            << ::testing::PrintToString(log);
    }
}

// Carbon dioxide above its critical pressure has no two phases at any temperature: the
// fraction search fails and gives the stream back, never a split of its own making.
TEST_F(FlashTest, FractionSearchWithoutTwoPhasesFails) {
    Load({"CARBON DIOXIDE"});
    for (const char* k : {"ANTOINE", "SRK"}) {
        SCOPED_TRACE(k);
        MethodFlashK = k;
        StreamRec s = Stream({1.0}, 280.0, 9000.0, kFlashPF);
        s.LiqFracWt = 0.5;
        const StreamRec before = s;
        EXPECT_EQ(Flash(s), kFlashFalse);
        const auto log = Logged();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "Error! Stream S1 flash failed. NOLV flash failed.");
        EXPECT_EQ(s.T, before.T);
        EXPECT_EQ(s.LiqFracWt, 0.5);
        EXPECT_EQ(s.VapFracMol, before.VapFracMol);
        EXPECT_EQ(s.LiqDen, 0);
    }
}

// One component beyond its critical point (at or above its critical pressure or temperature)
// has no two phases, under every K-value and enthalpy method, looking for two phases or three:
// a fraction flash fails as it does where the K values find one phase and gives the stream
// back, never a split of its own making (the vapour pressure of "ANTOINE", extrapolated past
// the critical point, boiled water at 22.6 MPa into two phases of one density). Just short of
// that point the same flash splits.
TEST_F(FlashTest, OneFluidSplitsOnlyShortOfItsCriticalPoint) {
    struct Fluid {
        const char* comp;
        const char* h;
    };
    const Fluid fluids[] = {{"WATER", "WS97"}, {"WATER", "IDEAL"}, {"CARBON DIOXIDE", "IDEAL"}};
    for (const Fluid& f : fluids)
        for (const char* k : {"ANTOINE", "SRK"})
            for (const int32_t three : {0, -1}) {
                Load({f.comp});
                MethodFlashK = k;
                MethodFlashH = f.h;
                Flash3Phase = three;
                const double Tc = gKomp[1].TC, Pc = gKomp[1].PC;
                const std::string method =
                    std::string(f.comp) + " " + k + "/" + f.h + " three " + std::to_string(three);
                // PF; for water 22.6, 25.1 and 40.1 MPa above
                for (const double pr : {0.99, 1.0, 1.024, 1.14, 1.82})
                    for (const double lf : {0.0, 0.5, 1.0}) {
                        SCOPED_TRACE(::testing::Message()
                                     << method << " PF P/Pc " << pr << " LF " << lf);
                        StreamRec s = Stream({1.0}, 0.9 * Tc, pr * Pc, kFlashPF);
                        s.LiqFracWt = lf;
                        if (pr < 1) {
                            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
                            EXPECT_LT(s.T, Tc);
                            EXPECT_EQ(s.LiqFracWt, lf);
                            if (lf == 0.5) {
                                EXPECT_GT(s.VapH, s.LLiqH);
                            }
                            continue;
                        }
                        EXPECT_EQ(Flash(s), kFlashFalse);
                        EXPECT_THAT(Logged(), ::testing::Contains(
                                                  "Error! PF Flash fraction not found (single "
                                                  "phase only). Stream S1."));
                        EXPECT_EQ(s.T, 0.9 * Tc);
                        EXPECT_EQ(s.LiqFracWt, lf);
                    }
                // TF just below and just above the critical temperature (where a three-phase
                // search under "ANTOINE" found water boiling at 21.99 MPa), and well above it
                // (where a pressure above the critical one would boil it).
                for (const double dT : {-0.5, 0.2, 0.02 * Tc}) {
                    SCOPED_TRACE(::testing::Message() << method << " TF Tc + " << dT);
                    StreamRec s = Stream({1.0}, Tc + dT, 0.5 * Pc, kFlashTF);
                    s.LiqFracWt = 0.5;
                    if (dT < 0) {
                        ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
                        EXPECT_LT(s.P, Pc);
                        EXPECT_GT(s.VapH, s.LLiqH);
                        continue;
                    }
                    EXPECT_EQ(Flash(s), kFlashFalse);
                    EXPECT_EQ(s.P, 0.5 * Pc);
                    Logged();
                }
            }
}

// An enthalpy inside the jump the method makes where one component's vapour pressure
// correlation reaches its pressure below its critical temperature: short of the critical
// pressure the fluid boils there, at or above it no state has that enthalpy and the search
// fails.
TEST_F(FlashTest, EnthalpyJumpOfOneFluidSplitsOnlyBelowItsCriticalPressure) {
    // The vapour pressure of acetylene at its critical temperature is 1.9 % above its PC.
    Load({"ACETYLENE"});
    const double Tc = gKomp[1].TC, Pc = gKomp[1].PC;
    ASSERT_GT(VapourPressure(Tc, gKomp[1]), 1.01 * Pc);
    const std::array<double, kMaxComp + 1> z{0, 1.0};
    for (const double pr : {0.99, 1.0, 1.005}) {
        SCOPED_TRACE(pr);
        const double P = pr * Pc;
        // where the correlation boils it
        double lo = 0.9 * Tc, hi = Tc;
        while (hi - lo > 1e-9)
            (VapourPressure((lo + hi) / 2, gKomp[1]) < P ? lo : hi) = (lo + hi) / 2;
        StreamRec s = Stream({1.0}, 0.9 * Tc, P, kFlashPH);
        s.H = (Enthalpy(0, lo, P, z, gKomp, gKij) + Enthalpy(1, lo, P, z, gKomp, gKij)) / 2;
        if (pr < 1) {
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(s.T, lo, 1e-3);
            EXPECT_NEAR(s.VapFracWt, 0.5, 0.01);
            continue;
        }
        EXPECT_EQ(Flash(s), kFlashFalse);
        EXPECT_EQ(Logged(), (std::vector<std::string>{
                                "Error! PH Flash enthalpy not found (single phase only). Stream "
                                "S1.",
                                "Error! Stream S1 flash failed. NOLV flash failed."}));
        EXPECT_EQ(s.T, 0.9 * Tc);
    }
}

// A mixture knows no critical pressure of one component: methane and n-hexane split under SRK
// at 8 MPa, above the critical pressure of either.
TEST_F(FlashTest, MixtureSplitsAboveTheCriticalPressureOfEachComponent) {
    Load({"METHANE", "N-HEXANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    ASSERT_LT(std::max(gKomp[1].PC, gKomp[2].PC), 8000);
    StreamRec s = Stream({0.5, 0.5}, 300, 8000, kFlashPF);
    s.LiqFracWt = 0.5;
    ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
    EXPECT_EQ(s.LiqFracWt, 0.5);
    EXPECT_GT(s.LiqDen, 1.5 * s.VapDen);
}

// An enthalpy or entropy beyond what 50 to 5000 K can give fails with the range message,
// said once: what the trial points on the way said (the water and steam equations held at
// their own limit at each of them) is not said.
TEST_F(FlashTest, PropertySearchOutsideItsRangeFails) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    struct Case {
        int16_t ft;
        double spec;
        const char* msg;
    };
    for (const Case c :
         {Case{kFlashPH, 1e9, "PH"}, Case{kFlashPH, 1e7, "PH"}, Case{kFlashPS, 1e6, "PS"}}) {
        SCOPED_TRACE(c.spec);
        StreamRec s = Stream({1.0}, 400, 1000, c.ft);
        (c.ft == kFlashPH ? s.H : s.S) = c.spec;
        EXPECT_EQ(Flash(s), kFlashFalse);
        EXPECT_EQ(Logged(), (std::vector<std::string>{
                                std::string("Error! ") + c.msg +
                                    " flash temperature outside max/min range. Stream S1.",
                                "Error! Stream S1 flash failed. NOLV flash failed."}));
        EXPECT_EQ(s.T, 400);
    }
    // A lasting fault of the data is still told.
    Load({"WATER"});
    MethodFlashH = "IDEAL";
    gKomp[1].HVap = 0;
    StreamRec s = Stream({1.0}, 400, 1000, kFlashPH);
    s.H = 1e9;
    EXPECT_EQ(Flash(s), kFlashFalse);
    EXPECT_THAT(Logged(), ::testing::ElementsAre("Error! Missing heat of vaporization.",
                                                 "Error! PH flash temperature outside max/min "
                                                 "range. Stream S1.",
                                                 "Error! Stream S1 flash failed. NOLV flash "
                                                 "failed."));
}

// The properties of one state are said once each, though several of them give the same
// message (steam beyond the 2273.15 K of the water and steam equations).
TEST_F(FlashTest, MessagesOfOneStateAreSaidOnce) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    StreamRec s = Stream({1.0}, 2500, 1000);
    EXPECT_EQ(Flash(s), kFlashTrue);
    EXPECT_THAT(Logged(),
                ::testing::ElementsAre(
                    "Error! IF97 temperature limited to R5 max. 2273.15 K: T(K) = 2500",
                    "Warning (vistd97). Temperature (K) out of range: 2500; 273.15; 1173.15",
                    "Error! IF97 temperature limited to R5 max. 2273.15 K: T(K) = 2501",
                    "Warning (tcontd97). Temperature (K) out of range: 2500; 273.15; 1073.15"));
}

// Inputs no state can have are refused before any flash: a liquid fraction outside 0 to 1
// where the flash type uses it, and a negative mole fraction.
TEST_F(FlashTest, ImpossibleInputsAreRefused) {
    Load({"BENZENE", "TOLUENE"});
    struct Case {
        int16_t ft;
        double lf, z1, z2;
        const char* failure;  // nullptr: flashed
    };
    const Case cases[] = {
        {kFlashPF, 1.5, 0.4, 0.6, "Liquid fraction outside 0 to 1."},
        {kFlashTF, -0.5, 0.4, 0.6, "Liquid fraction outside 0 to 1."},
        {kFlashPF, NAN, 0.4, 0.6, "Liquid fraction outside 0 to 1."},
        {kFlashTP, 1.5, 0.4, 0.6, nullptr},  // TP does not use the fraction
        {kFlashTP, 0, 1.2, -0.2, "Input composition has a negative mole fraction."},
        {kFlashPF, 0.5, -0.1, 1.1, "Input composition has a negative mole fraction."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ft << " " << c.lf << " " << c.z1);
        StreamRec s = Stream({c.z1, c.z2}, 370, 101.325, c.ft);
        s.LiqFracWt = c.lf;
        const int16_t r = Flash(s);
        if (c.failure == nullptr) {
            EXPECT_EQ(r, kFlashTrue);
            continue;
        }
        EXPECT_EQ(r, kFlashFalse);
        EXPECT_EQ(Logged(), std::vector<std::string>{
                                std::string("Error! Stream S1 flash failed. ") + c.failure});
        EXPECT_EQ(s.VapFracMol, 0);
    }
}

// A component record damaged past any substance is refused by every flash, with the record
// and the constant named.
TEST_F(FlashTest, ImplausibleComponentRecordIsRefused) {
    struct Case {
        float KompRec::*field;
        float value;
        const char* fault;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {&KompRec::LDen, inf, "liquid density is not a finite number."},
        {&KompRec::AntB, -inf, "vapour pressure coefficient B is not a finite number."},
        {&KompRec::CpA, inf, "Cp coefficient A is not a finite number."},
        {&KompRec::MW, 1e30f, "molecular weight 1E+30 outside 1 to 10000 kg/kmol."},
        {&KompRec::HVap, -3e4f, "heat of vaporisation -30000 outside 1 to 1000000 kJ/kmol."},
        {&KompRec::Acc, -5, "acentric factor -5 outside -0.5 to 3."},
        {&KompRec::LDen, 14104, nullptr},  // dense, but a liquid can be so dense
        // vapour-pressure constants must give about 1 atm at the boiling point (353.22 K)
        {&KompRec::AntA, 1e6f,
         "vapour pressure at the normal boiling point 353.21878 K is beyond 1E+308 kPa, outside "
         "50.6625 to 202.65 kPa."},
        {&KompRec::AntA, -1e3f,
         "vapour pressure at the normal boiling point 353.21878 K is 0 kPa, outside 50.6625 to "
         "202.65 kPa."},
        // constants that contradict each other
        {&KompRec::TC, 340,
         "critical temperature 340 K not above the normal boiling point "
         "353.21878 K."},
        {&KompRec::TDen, 600,
         "critical temperature 562.02 K not above the liquid density "
         "temperature 600 K."},
        {&KompRec::TFP, 562.02f,
         "critical temperature 562.02 K not above the freezing point "
         "562.02 K."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Load({"BENZENE", "TOLUENE"});
        gKomp[1].Number = 120;
        gKomp[1].*c.field = c.value;
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
        const int16_t r = Flash(s);
        if (c.fault == nullptr) {
            EXPECT_EQ(r, kFlashTrue);
            continue;
        }
        EXPECT_EQ(r, kFlashFalse);
        EXPECT_EQ(Logged(), std::vector<std::string>{
                                std::string("Error! Stream S1 flash failed. Component BENZENE "
                                            "(record 120): ") +
                                c.fault});
    }
    // A record found sound, damaged in place before the next flash, is refused by it, and
    // flashes again once mended.
    Load({"BENZENE", "TOLUENE"});
    StreamRec s = Stream({0.4, 0.6}, 370, 101.325);
    EXPECT_EQ(Flash(s), kFlashTrue);
    const float acc = gKomp[2].Acc;
    gKomp[2].Acc = std::nextafter(3.0f, 4.0f);
    s = Stream({0.4, 0.6}, 370, 101.325);
    EXPECT_EQ(Flash(s), kFlashFalse);
    ASSERT_EQ(Logged().size(), 1u);
    gKomp[2].Acc = acc;
    s = Stream({0.4, 0.6}, 370, 101.325);
    EXPECT_EQ(Flash(s), kFlashTrue);
    EXPECT_THAT(Logged(), ::testing::IsEmpty());
}

// An interaction coefficient no pair of components has is refused by every flash, with the
// pair named; the ends of the range are used.
TEST_F(FlashTest, ImplausibleKijIsRefused) {
    Load({"METHANE", "PROPANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Case {
        double kij;
        const char* fault;  // nullptr: flashed
    };
    const Case cases[] = {
        {1e30, "Kij of METHANE and PROPANE = 1E+30, outside -1 to 1."},
        {-50, "Kij of METHANE and PROPANE = -50, outside -1 to 1."},
        {NAN, "Kij of METHANE and PROPANE is not a finite number."},
        {1, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kij);
        gKij(1, 2) = gKij(2, 1) = c.kij;
        StreamRec s = Stream({0.5, 0.5}, 300, 1000);
        const int16_t r = Flash(s);
        if (c.fault == nullptr) {
            EXPECT_EQ(r, kFlashTrue);
            EXPECT_LT(std::fabs(s.H), 2000);
            EXPECT_THAT(Logged(), ::testing::IsEmpty());
            continue;
        }
        EXPECT_EQ(r, kFlashFalse);
        EXPECT_EQ(Logged(), std::vector<std::string>{
                                std::string("Error! Stream S1 flash failed. ") + c.fault});
        EXPECT_EQ(s.H, 0);
    }
}

// The ideal-gas enthalpy integrates each component's heat capacity polynomial. At the state a
// flash ends on, a heat capacity no molecule can have (not positive, or above 3 R per atom)
// fails the flash; one beyond the temperatures of its data (50 to 1000 K) is told once per
// run. A constant heat capacity (a monatomic gas) and the water and steam equations have no
// such limit.
TEST_F(FlashTest, IdealGasHeatCapacityBeyondItsData) {
    const std::string warnMethane =
        "Warning! Ideal gas Cp of METHANE used beyond the temperatures of its data (50 to 1000 "
        "K).";
    struct Case {
        const char* comp;
        const char* hMethod;
        int16_t ft;
        double T, H;        // H for a PH flash (T its start)
        const char* fault;  // nullptr: flashed
        const char* warning;
    };
    const Case cases[] = {
        {"METHANE", "IDEAL", kFlashTP, 900, 0, nullptr, nullptr},
        {"METHANE", "SRK", kFlashTP, 1500, 0, nullptr, warnMethane.c_str()},
        // the polynomial gives 3,506 kJ/kmol/K at 3000 C, methane at most 13.5 R = 112
        {"METHANE", "IDEAL", kFlashTP, 3273.15, 0,
         "Ideal gas Cp of METHANE at 3273.15 K is 3506.301 kJ/kmol/K, above the 124.7 of 3 R "
         "per atom.",
         nullptr},
        // a search that ends there fails alike
        {"METHANE", "IDEAL", kFlashPH, 900, 120979.5, "above the 124.7 of 3 R per atom.", nullptr},
        {"ARGON", "IDEAL", kFlashTP, 5000, 0, nullptr, nullptr},
        {"WATER", "WS97", kFlashTP, 1050, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.comp << " " << c.T << " " << c.ft);
        Load({c.comp});
        MethodFlashH = c.hMethod;
        NewRun();
        for (int twice = 0; twice < 2; ++twice) {
            StreamRec s = Stream({1.0}, c.T, 1000, c.ft);
            s.H = c.H;
            const int16_t r = Flash(s);
            const auto log = Logged();
            if (c.fault != nullptr) {
                EXPECT_EQ(r, kFlashFalse);
                ASSERT_FALSE(log.empty());
                EXPECT_THAT(log.back(),
                            ::testing::StartsWith("Error! Stream S1 flash failed. Ideal gas Cp "
                                                  "of METHANE at 3273.1"));
                EXPECT_THAT(log.back(), ::testing::EndsWith(c.fault));
                EXPECT_EQ(s.H, c.H);
                continue;
            }
            EXPECT_EQ(r, kFlashTrue);
            if (c.warning != nullptr && twice == 0)
                EXPECT_EQ(log, std::vector<std::string>{c.warning});
            else
                EXPECT_THAT(log, ::testing::IsEmpty());
        }
    }
    // A polynomial that turns negative: the heat capacity is not positive there.
    Load({"METHANE"});
    MethodFlashH = "IDEAL";
    gKomp[1].CpA = -40;
    StreamRec s = Stream({1.0}, 100, 1000);
    EXPECT_EQ(Flash(s), kFlashFalse);
    EXPECT_EQ(Logged(), std::vector<std::string>{
                            "Error! Stream S1 flash failed. Ideal gas Cp of METHANE at 100.0 K is "
                            "-44.717 kJ/kmol/K, not above 0."});
}

TEST_F(FlashTest, WaterEnthalpyAndEntropySearchesMatchIapws) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    struct Case {
        int16_t ft;
        double P, spec, T, vapWt;
    };
    // reference (IAPWS97): PH 1000 kPa 2000 kJ/kg: 453.03563 K, x 0.61422489;
    // PH 1000 kPa 3000: 549.12175 K vapour; PH 5000 kPa 500: 391.4572 K liquid;
    // PS 1000 kPa 5 kJ/kg/K: 453.03563 K, x 0.64354841; PS 200 kPa 7.5: 471.248 K vapour
    // and IAPWS-IF97's own check values of region 2: h(700 K, 3.5 kPa) = 3335.68375 kJ/kg,
    // s(700 K, 3.5 kPa) = 10.1749996 kJ/kg/K (the liquid equations have no state there).
    const Case cases[] = {
        {kFlashPH, 1000, 2000, 453.03563, 0.61422489},
        {kFlashPH, 1000, 3000, 549.12175, 1},
        {kFlashPH, 3.5, 3335.68375, 700, 1},
        {kFlashPS, 3.5, 10.1749996, 700, 1},
        {kFlashPH, 5000, 500, 391.4572, 0},
        {kFlashPS, 1000, 5, 453.03563, 0.64354841},
        {kFlashPS, 200, 7.5, 471.248, 1},
    };
    for (int32_t three : {0, -1})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.spec);
            SCOPED_TRACE(three);
            Flash3Phase = three;
            StreamRec s = Stream({1.0}, 300.0, c.P, c.ft);
            (c.ft == kFlashPH ? s.H : s.S) = c.spec;
            ASSERT_EQ(Flash(s), kFlashTrue);
            EXPECT_THAT(Logged(), ::testing::IsEmpty());
            EXPECT_NEAR(s.T, c.T, 0.01);
            EXPECT_NEAR(s.VapFracWt, c.vapWt, 1e-3);
            // The specified quantity stays, the other one is computed.
            EXPECT_EQ(c.ft == kFlashPH ? s.H : s.S, c.spec);
            EXPECT_NE(c.ft == kFlashPH ? s.S : s.H, 0);
        }
}

// A PH search for water whose enthalpy lies at the foot of the water and steam equations (liquid
// at 273.15 K, 1051.325 kPa): from any start it lands there, a few 1e-6 kJ/kg above it at
// 273.1500007 K; an enthalpy below it has no state and fails as out of range. Started 3.65 K
// above, the search once crept across the plateau the equations keep below 273.15 K and gave up
// after 1000 trials.
TEST_F(FlashTest, WaterSearchLandsAtTheFootOfTheEquations) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    const double p = 1051.325;
    StreamRec foot = Stream({1.0}, 273.15, p);
    ASSERT_EQ(Flash(foot), kFlashTrue);
    struct Case {
        double above;  // kJ/kg above the foot
        double T;      // 0: no state
    };
    const Case cases[] = {{2.8211e-6, 273.1500007}, {0, 273.15}, {-0.5, 0}};
    for (const double start : {276.8, 300.0, 458.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(start) + " K, " + std::to_string(c.above));
            gRunLog.clear();
            StreamRec s = Stream({1.0}, start, p, kFlashPH);
            s.H = foot.H + c.above;
            if (c.T == 0) {
                EXPECT_EQ(Flash(s), kFlashFalse);
                EXPECT_THAT(Logged(), ::testing::Contains(
                                          "Error! PH flash temperature outside max/min range. "
                                          "Stream S1."));
                continue;
            }
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(s.T, c.T, 1e-7);
            EXPECT_EQ(s.LiqFracWt, 1);
        }
}

// Water alone under the WS97 enthalpies boils where IF97's saturation line says, whatever the
// K-value method, so that its phase agrees with its enthalpy and with the PF, TF and PH
// flashes (SRK's own saturation of water, with water's own alpha, lies within 0.7 % of IF97's
// pressure). Steam 1 K above saturation at 1 atm and water 1.15 K below it at 10 MPa, and the
// searches on their enthalpies (IF97: 2677.66 and 1400.86 kJ/kg). Under another enthalpy
// method the K values decide, and SRK's (105.15 kPaa at 374.15 K) make the 1 atm state steam.
TEST_F(FlashTest, WaterUnderWs97FollowsTheIf97SaturationLine) {
    Load({"WATER"});
    struct Case {
        const char* k;
        const char* h;
        int16_t ft;
        double T, P, H;  // T the start of a PH search
        double wantT, vap, wantH;
    };
    const Case cases[] = {
        {"SRK", "WS97", kFlashTP, 374.15, 101.325, 0, 374.15, 1, 2677.66},
        {"SRK", "WS97", kFlashTP, 583, 10000, 0, 583, 0, 1400.86},
        {"SRK", "WS97", kFlashPH, 300, 101.325, 2677.66, 374.15, 1, 2677.66},
        {"SRK", "WS97", kFlashPH, 300, 10000, 1400.86, 583, 0, 1400.86},
        {"ANTOINE", "WS97", kFlashTP, 374.15, 101.325, 0, 374.15, 1, 2677.66},
        {"ANTOINE", "WS97", kFlashPH, 300, 10000, 1400.86, 583, 0, 1400.86},
        {"SRK", "SRK", kFlashTP, 374.15, 101.325, 0, 374.15, 1, NAN},
    };
    for (int32_t three : {0, -1})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.k << "/" << c.h << " ft " << c.ft << " P " << c.P
                                              << " three " << three);
            MethodFlashK = c.k;
            MethodFlashH = c.h;
            Flash3Phase = three;
            StreamRec s = Stream({1.0}, c.T, c.P, c.ft);
            s.H = c.H;
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(s.T, c.wantT, 2e-3);
            EXPECT_EQ(s.VapFracWt, c.vap);
            if (!std::isnan(c.wantH)) {
                EXPECT_NEAR(s.H, c.wantH, 0.01);
            }
        }
    // Above the critical pressure water has no saturation line: no fraction is found.
    MethodFlashK = "SRK";
    MethodFlashH = "WS97";
    Flash3Phase = 0;
    StreamRec s = Stream({1.0}, 323.15, 30000, kFlashPF);
    s.LiqFracWt = 0.5;
    EXPECT_EQ(Flash(s), kFlashFalse);
}

// A fraction search of water near its triple point, started far above it: its saturation
// pressure lies closer to the lowest pressure the search takes than the highest lies to the
// start, and the search goes on along the low side when the high one runs out.
TEST_F(FlashTest, WaterFractionSearchNearTheTriplePoint) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    FlashResume = 0;  // TF starts at 200 kPa
    for (double T : {273.15, 273.16, 275.0})
        for (double lf : {0.0, 0.5, 1.0}) {
            SCOPED_TRACE(::testing::Message() << T << " LF " << lf);
            StreamRec s = Stream({1.0}, T, 101.325, kFlashTF);
            s.LiqFracWt = lf;
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(s.P, 1000 * IF97_Psat(T), 1e-9);
            EXPECT_EQ(s.LiqFracWt, lf);
        }
}

// A search started close above its state, with water boiling a few kelvin below: the
// interpolation between a liquid and a vapour trial creeps along the vapour end, and the
// search must still reach the state (steam 6.5 K above saturation at 396 kPa), not stop
// there and put the steam on its saturation line.
TEST_F(FlashTest, SearchStartedNearItsStateAboveABoilingJump) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    const double T = 422.95, P = 396.1089;
    for (int16_t ft : {kFlashPH, kFlashPS}) {
        SCOPED_TRACE(ft);
        StreamRec s = Stream({1.0}, 423, P, ft);
        (ft == kFlashPH ? s.H : s.S) =
            IF97(T, P / 1000, 1, ft == kFlashPH ? kIF97Enthalpy : kIF97Entropy);
        ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
        EXPECT_NEAR(s.T, T, 1e-3);
        EXPECT_EQ(s.VapFracWt, 1);
    }
}

// Near the critical point the saturated liquid and vapour enthalpies lie close and move fast
// with temperature: the quality follows them at the pressure.
TEST_F(FlashTest, NearCriticalSteamQualityFollowsTheSaturatedEnthalpies) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    struct Case {
        double P, Tsat, H, x;
    };
    // reference (IAPWS97(P, x=0) and (P, x=1)): Tsat and h' + x (h" - h')
    const Case cases[] = {
        {22000, 646.856565, 2057.48293, 0.25},  {22000, 646.856565, 2128.615488, 0.75},
        {22050, 647.043751, 2071.473307, 0.25}, {22050, 647.043751, 2106.522939, 0.75},
        {22063, 647.092270, 2082.747149, 0.25}, {22063, 647.092270, 2092.276257, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.P << " " << c.x);
        StreamRec s = Stream({1.0}, 600, c.P, kFlashPH);
        s.H = c.H;
        ASSERT_EQ(Flash(s), kFlashTrue);
        EXPECT_THAT(Logged(), ::testing::IsEmpty());
        EXPECT_NEAR(s.T, c.Tsat, 1e-3);
        EXPECT_NEAR(s.VapFracWt, c.x, 1e-5);
        EXPECT_NEAR(s.LiqFracWt, 1 - c.x, 1e-5);
    }
}

// PF and TF of water near the critical point: the state is the saturated mixture at the
// specified fraction, its enthalpy that of the saturated liquid and vapour in those shares.
TEST_F(FlashTest, NearCriticalFractionFlashesGiveTheSaturatedMixture) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    struct Case {
        int16_t ft;
        double spec;  // P (kPa) for PF, T (K) for TF
        double sat;   // Tsat (K) for PF, Psat (kPa) for TF
        double hL, hV;
    };
    // reference (IAPWS97(P=..., x=0) and (x=1); for TF at P = _PSat_T(T), the saturation
    // pressure of the standard's region 4 equation): Tsat or Psat, h', h"
    const Case cases[] = {
        {kFlashPF, 21500, 644.9451095663819, 1932.8096143310077, 2282.184915662969},
        {kFlashPF, 22000, 646.8565652247645, 2021.9166507846428, 2164.181767606496},
        {kFlashPF, 22050, 647.0437512258814, 2053.9484910254123, 2124.0477548905224},
        {kFlashPF, 22063, 647.0922704042565, 2077.9825956894692, 2097.0408106050754},
        {kFlashTF, 646.0, 21773.833727631438, 1967.5920182743835, 2236.275310984245},
        {kFlashTF, 646.5, 21905.367895750103, 1992.68167638359, 2202.8031386942403},
        {kFlashTF, 647.0, 22038.291942536045, 2043.3057080859378, 2136.967607792588},
        {kFlashTF, 647.09, 22062.39129644765, 2075.510264106539, 2099.6656395643395},
    };
    for (const Case& c : cases)
        for (double lf : {0.1, 0.5, 0.9}) {
            SCOPED_TRACE(::testing::Message() << c.spec << " LF " << lf);
            StreamRec s = c.ft == kFlashPF ? Stream({1.0}, 600, c.spec, c.ft)
                                           : Stream({1.0}, c.spec, 20000, c.ft);
            s.LiqFracWt = lf;
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(c.ft == kFlashPF ? s.T : s.P, c.sat,
                        c.ft == kFlashPF ? 1e-6 : 1e-6 * c.sat);
            EXPECT_EQ(s.LiqFracWt, lf);
            EXPECT_NEAR(s.H, lf * c.hL + (1 - lf) * c.hV, 2e-3);
            EXPECT_NEAR(s.LLiqH, c.hL, 2e-3);
            EXPECT_NEAR(s.VapH, c.hV, 2e-3);
            // The enthalpy search finds the same state again.
            StreamRec ph = Stream({1.0}, 600, s.P, kFlashPH);
            ph.H = s.H;
            ASSERT_EQ(Flash(ph), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(ph.LiqFracWt, lf, 1e-5);
            EXPECT_NEAR(ph.T, s.T, 1e-6);
        }
}

// Water has no state below 273.15 K in its equations: a flash that would end there fails
// with the temperature said, rather than give the values of 273.15 K (and a heat capacity of
// 0) to a colder liquid. At 273.15 K itself the liquid is whole.
TEST_F(FlashTest, WaterBelowItsEquationsFailsTheFlash) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    struct Case {
        int16_t ft;
        double T, P, spec;  // spec: H for PH, the liquid fraction for TF
        const char* failure;
    };
    const Case cases[] = {
        // in the project's temperature unit (C)
        {kFlashTP, 272, 101.325, 0,
         "Temperature -1.15 C below the water and steam equations "
         "(0.0 C)."},
        {kFlashTP, 250, 5000, 0,
         "Temperature -23.15 C below the water and steam equations "
         "(0.0 C)."},
        {kFlashTP, 260, 0.1, 0,
         "Temperature -13.15 C below the water and steam equations "
         "(0.0 C)."},
        {kFlashTF, 270, 0.5, 0.5,
         "Temperature -3.15 C below the water and steam equations "
         "(0.0 C)."},
        // as many decimals as tell it from the limit
        {kFlashTP, 273.1499, 101.325, 0,
         "Temperature -0.0001 C below the water and steam equations "
         "(0.0 C)."},
        // below the enthalpy of 273.15 K: no state gives it
        {kFlashPH, 300, 101.325, -5, "NOLV flash failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ft << " " << c.T << " " << c.spec);
        StreamRec s = Stream({1.0}, c.T, c.P, c.ft);
        s.H = c.spec;
        s.LiqFracWt = c.spec;
        EXPECT_EQ(Flash(s), kFlashFalse);
        const auto log = Logged();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), std::string("Error! Stream S1 flash failed. ") + c.failure);
        EXPECT_EQ(s.LiqCp, 0);
    }
    // reference (IAPWS97): h(273.15 K, 101.325 kPa) = 0.0610119619 kJ/kg, cp 4.21943034
    for (int16_t ft : {kFlashTP, kFlashPH}) {
        SCOPED_TRACE(ft);
        StreamRec s = Stream({1.0}, 273.15, 101.325, ft);
        s.H = 0.0610119619122331;
        ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
        EXPECT_NEAR(s.T, 273.15, 1e-3);
        EXPECT_NEAR(s.LiqCp, 4.2194, 0.02);
    }
}

// Water held as liquid above its critical temperature (under an enthalpy method other than
// WS97 the vapour pressure's correlation, extrapolated, keeps it liquid at 25 MPa) takes the
// density of 0.1 K below that temperature (514.7 kg/m3 where IF97 gives 450.8 at 653.15 K):
// the stream is told once in a run, with its temperature and that of its density; another
// stream, or the next run, is told again.
TEST_F(FlashTest, LiquidWaterAboveItsCriticalTemperatureIsTold) {
    Load({"WATER"});
    MethodFlashH = "SRK";
    auto told = [](const char* name, const char* t) {
        return std::string("Warning! Stream ") + name + " liquid at " + t +
               " C, above the critical temperature of water (373.946 C): its density is taken "
               "at 373.846 C.";
    };
    StreamRec s = Stream({1.0}, 653.15, 25000);
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(s.LiqFracWt, 1);
    EXPECT_NEAR(s.LiqDen, 1 / IF97(646.996, 25, 0, kIF97Volume), 1e-9);
    EXPECT_NEAR(s.LiqDen, 514.7, 0.05);
    EXPECT_EQ(Logged(), std::vector<std::string>{told("S1", "380.0")});
    s = Stream({1.0}, 653.5, 25000);
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(s.LiqFracWt, 1);
    EXPECT_THAT(Logged(), ::testing::IsEmpty());
    StreamRec other = Stream({1.0}, 653.5, 25000);
    other.Name = "S2";
    ASSERT_EQ(Flash(other), kFlashTrue);
    EXPECT_EQ(Logged(), std::vector<std::string>{told("S2", "380.35")});
    NewRun();
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(Logged(), std::vector<std::string>{told("S1", "380.35")});
}

// The equations hold no solid: liquid carbon dioxide let down from 6000 kPa to 1 atm, at
// -88 C with 38 % of its mass liquid, lies below the freezing point of the component that makes
// up the liquid, and the stream is told, naming the component and both temperatures, once in a
// run; a liquid that holds the component as its lesser part is told nothing.
TEST_F(FlashTest, LiquidBelowItsMainComponentsFreezingPointIsTold) {
    Load({"CARBON DIOXIDE", "PROPANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    StreamRec feed = Stream({1, 0}, 293.15, 6000);
    ASSERT_EQ(Flash(feed), kFlashTrue);
    ASSERT_EQ(feed.LiqFracWt, 1);
    Logged();
    StreamRec s = Stream({1, 0}, 300, 101.325, kFlashPH);
    s.H = feed.H;
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_NEAR(s.T - 273.15, -88.0, 0.5);
    EXPECT_NEAR(s.LiqFracWt, 0.376, 0.01);
    const std::string told = "Warning! Stream S1 liquid at " + ShownFigure(s.T, "K", "C") +
                             ", below the freezing point of CARBON DIOXIDE (-56.561 C): the "
                             "equations hold no solid phase.";
    EXPECT_EQ(Logged(), std::vector<std::string>{told});
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_THAT(Logged(), ::testing::IsEmpty());
    NewRun();
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(Logged(), std::vector<std::string>{told});
    // 30 % carbon dioxide in liquid propane at the same temperature: propane freezes at 85 K.
    StreamRec mix = Stream({0.3, 0.7}, s.T, 1000);
    mix.Name = "S2";
    ASSERT_EQ(Flash(mix), kFlashTrue);
    ASSERT_EQ(mix.LiqFracWt, 1);
    EXPECT_THAT(Logged(), ::testing::IsEmpty());
}

// Water alone under WS97 above its critical temperature is one phase, IF97's, whatever the
// K-value method and the number of phases the flash looks for: 653.15 K at 25 MPa has IF97's
// density, 450.8 kg/m3 (as vapour, on the side of the equations that holds above 647.096 K),
// and is told nothing.
TEST_F(FlashTest, SupercriticalWaterAloneUnderWs97IsIf97sOnePhase) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    const double den = 1 / IF97(653.15, 25, 1, kIF97Volume);
    ASSERT_NEAR(den, 450.8, 0.05);
    for (const char* k : {"ANTOINE", "SRK"})
        for (const int16_t three : {0, -1})
            for (const int16_t ft : {kFlashTP, kFlashPH}) {
                SCOPED_TRACE(::testing::Message() << k << " three " << three << " ft " << ft);
                MethodFlashK = k;
                Flash3Phase = three;
                StreamRec s = Stream({1.0}, ft == kFlashTP ? 653.15 : 600, 25000, ft);
                s.H = IF97(653.15, 25, 1, kIF97Enthalpy);
                ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
                EXPECT_NEAR(s.T, 653.15, 1e-3);
                EXPECT_EQ(s.VapFracWt, 1);
                EXPECT_EQ(s.LiqFracWt, 0);
                EXPECT_NEAR(s.VapDen, den, 1e-3 * den);
                EXPECT_THAT(Logged(), ::testing::IsEmpty());
            }
}

// A specification that is no number is refused by the flash and by the searches themselves.
TEST_F(FlashTest, SpecificationThatIsNoNumberIsRefused) {
    Load({"METHANE"});
    struct Case {
        int16_t ft;
        double StreamRec::*field;
        const char* failure;
    };
    const Case cases[] = {
        {kFlashPH, &StreamRec::H, "Enthalpy is not a number."},
        {kFlashPS, &StreamRec::S, "Entropy is not a number."},
        {kFlashPF, &StreamRec::LiqFracWt, "Liquid fraction outside 0 to 1."},
        {kFlashTF, &StreamRec::LiqFracWt, "Liquid fraction outside 0 to 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        StreamRec s = Stream({1.0}, 150, 1000, c.ft);
        s.*c.field = NAN;
        EXPECT_EQ(Flash(s), kFlashFalse);
        EXPECT_EQ(Logged(), std::vector<std::string>{
                                std::string("Error! Stream S1 flash failed. ") + c.failure});
        // The searches on their own.
        StreamRec d = Stream({1.0}, 150, 1000, c.ft);
        d.*c.field = NAN;
        const auto search = c.ft == kFlashPH   ? Flash_PH
                            : c.ft == kFlashPS ? Flash_PS
                            : c.ft == kFlashPF ? Flash_PF
                                               : Flash_TF;
        EXPECT_EQ(search(d, gKomp, gKij), 0);
        EXPECT_EQ(d.T, 150);
        EXPECT_FALSE(Logged().empty());
    }
}

// A search resumed near its end (as the balance resumes a line end's flash from its last
// state) ends at the state of the enthalpy or entropy asked for, whether its first trials
// bracket it in one phase, lie on both sides of a bubble or dew point, or start inside two
// phases; and so does one resumed far from it, across the boiling range either way.
TEST_F(FlashTest, ResumedSearchEndsAtTheStateItsEnthalpyOrEntropyBelongsTo) {
    Load({"BENZENE", "TOLUENE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    FlashResume = -1;
    struct Case {
        double tState, tStart;
        const char* what;
    };
    // The mixture boils from about 365 K to 371 K at 1 atm.
    const Case cases[] = {
        {330, 331.5, "liquid, from above"},
        {330, 328, "liquid, from below"},
        {420, 419.7, "vapour, from below"},
        {420, 424, "vapour, from above"},
        {364.5, 363, "liquid; the probe falls into two phases"},
        {373, 375, "vapour; the probe falls into two phases"},
        {368, 367.8, "two phases, from below"},
        {368, 369, "two phases, from above"},
        {330, 330.000001, "within the search's tolerance at once"},
        {368, 330, "two phases, from a far liquid"},
        {368, 420, "two phases, from a far vapour"},
        {420, 340, "vapour, from a far liquid"},
        {330, 400, "liquid, from a far vapour"},
        {600, 450, "vapour, from far below in the vapour"},
    };
    for (const Case& c : cases) {
        for (const bool entropy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (entropy ? " (PS)" : " (PH)"));
            StreamRec ref = Stream({0.5, 0.5}, c.tState, 101.325);
            ASSERT_EQ(Flash(ref), kFlashTrue);
            StreamRec s = Stream({0.5, 0.5}, c.tStart, 101.325, entropy ? kFlashPS : kFlashPH);
            s.H = ref.H;
            s.S = ref.S;
            ASSERT_NE((entropy ? Flash_PS : Flash_PH)(s, gKomp, gKij), 0)
                << ::testing::PrintToString(Logged());
            // The search ends within 1e-6 of the enthalpy (kJ/kg) or entropy (kJ/(kg K)):
            // within 1e-6 K and 3e-4 K of the state here.
            EXPECT_NEAR(s.T, c.tState, entropy ? 5e-4 : 1e-4);
            EXPECT_NEAR(s.VapFracMol, ref.VapFracMol, 1e-5);
            EXPECT_NEAR(s.XLLiq[1], ref.XLLiq[1], 1e-5);
        }
    }
}

// A resuming caller hands a PH search the one phase its last answer held, with the state of the
// flash that found it: the search takes it only where its state lies within its own band of
// that flash's, and only a phase clear of the other side; an answer leaves such a phase only
// where its margin is clear. Each handed answer equals the search's own from scratch.
TEST_F(SrkFlashTest, HandedPhaseStandsOnlyWhereTheSearchCannotTellTheStatesApart) {
    Load({"BENZENE", "TOLUENE"});
    FlashResume = -1;
    const double P = 101.325;
    // The PH search's answer at the state of T (K) and p, started from `start`, handed the
    // phase of the answer `hand` where given.
    auto answer = [&](double T, double p, double start, const StreamRec* hand) {
        StreamRec at = Stream({0.5, 0.5}, T, p);
        EXPECT_EQ(Flash(at), kFlashTrue);
        StreamRec s = Stream({0.5, 0.5}, start, p, kFlashPH);
        s.H = at.H;
        if (hand) {
            for (auto f : {&StreamRec::VapFracWt, &StreamRec::VapFracMol, &StreamRec::LiqFracWt,
                           &StreamRec::LiqFracMol, &StreamRec::LLiqFracWt, &StreamRec::LLiqFracMol,
                           &StreamRec::PhaseMargin, &StreamRec::PhasesT, &StreamRec::PhasesP,
                           &StreamRec::PhasesSlope})
                s.*f = hand->*f;
            s.PhasesR = hand->PhasesR;
            s.XLLiq = s.XHLiq = hand->XLLiq;
            s.YVap = hand->YVap;
        }
        EXPECT_NE(Flash_PH(s, gKomp, gKij), 0) << ::testing::PrintToString(Logged());
        return s;
    };
    // The mixture boils from about 365 K to 371 K at 1 atm.
    // Each started a step within the band off its state: its probe's slope goes with its phase.
    const StreamRec liquid = answer(330, P, 330.002, nullptr),
                    vapour = answer(420, P, 420.003, nullptr);
    ASSERT_GT(liquid.PhasesP, 0);
    ASSERT_GT(vapour.PhasesP, 0);
    EXPECT_NEAR(liquid.PhasesT, 330, 330 * 1e-5);
    ASSERT_GT(liquid.PhasesSlope, 0);
    // A slope handed with the phase that no longer fits costs the search trials, not its answer.
    StreamRec steep = liquid;
    steep.PhasesSlope *= 3;
    struct Case {
        const StreamRec& hand;
        double T, p;
        bool taken;  // the handed phase's margin stands in the answer
        const char* what;
    };
    const Case cases[] = {
        {liquid, 330.001, P * (1 + 5e-4), true, "liquid, within the band"},
        {liquid, 331, P, false, "liquid, beyond the band in temperature"},
        {liquid, 330.001, P * 1.01, false, "liquid, beyond the band in pressure"},
        {steep, 330.002, P, false, "liquid, with a slope three times its own"},
        {liquid, 368, P, false, "into two phases"},
        {vapour, 420.002, P, true, "vapour, within the band"},
        {vapour, 330, P, false, "a vapour handed to a liquid's state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StreamRec fresh = answer(c.T, c.p, c.hand.T, nullptr);
        const StreamRec handed = answer(c.T, c.p, c.hand.T, &c.hand);
        EXPECT_NEAR(handed.T, fresh.T, 1e-6);
        EXPECT_EQ(handed.VapFracWt, fresh.VapFracWt);
        // Each phase the answer holds as the search's own; the incipient one beside a single
        // phase is the handed answer's, within the band of this one's.
        const bool one = fresh.VapFracWt == 0 || fresh.VapFracWt == 1;
        EXPECT_NEAR(handed.XLLiq[1], fresh.XLLiq[1], one && fresh.VapFracWt == 1 ? 1e-4 : 1e-12);
        EXPECT_NEAR(handed.YVap[1], fresh.YVap[1], one && fresh.VapFracWt == 0 ? 1e-4 : 1e-12);
        EXPECT_EQ(handed.PhaseMargin == c.hand.PhaseMargin, c.taken);
    }
    // Within the band a handed phase whose margin lies close to the other side, or under the
    // three-phase flash, is not taken: a liquid handed as a vapour shows it.
    StreamRec wrong = liquid;
    wrong.VapFracWt = wrong.VapFracMol = 1;
    wrong.LiqFracWt = wrong.LiqFracMol = wrong.LLiqFracWt = wrong.LLiqFracMol = 0;
    wrong.YVap = liquid.XLLiq;
    const struct {
        double margin;
        int32_t threePhase;
    } refused[] = {{5e-3, 0}, {0.5, 1}};
    for (const auto& t : refused) {
        wrong.PhaseMargin = t.margin;
        Flash3Phase = t.threePhase;
        EXPECT_EQ(answer(330, P, 330, &wrong).VapFracWt, 0) << t.margin << " " << t.threePhase;
    }
    Flash3Phase = 0;
    // Near its bubble point a liquid's margin is not clear: its answer hands nothing on.
    StreamRec bubble = Stream({0.5, 0.5}, 360, P, kFlashPF);
    bubble.LiqFracWt = 1;
    ASSERT_NE(Flash_PF(bubble, gKomp, gKij), 0);
    const StreamRec edge = answer(bubble.T - 0.05, P, bubble.T - 0.05, nullptr);
    ASSERT_EQ(edge.VapFracWt, 0);
    ASSERT_GT(edge.PhaseMargin, -1e-2);
    EXPECT_EQ(edge.PhasesP, 0);
}

// In two phases a step of a millionth of the temperature moves the enthalpy by the heat of
// boiling over it: a search resumed from each pass's last state, ending on such a step, missed
// its enthalpy by up to 1.4e-4 kJ/kg and its liquid fraction by 1e-7, as many ways as it had
// starts, which a line's pressure drop and a drum's outlets carried from pass to pass. From any
// start it meets the enthalpy (entropy) to its residual, and lands on one state.
TEST_F(SrkFlashTest, TwoPhaseSearchMeetsItsPropertyFromEveryStart) {
    Load({"N-PENTANE", "N-HEXANE"});
    FlashResume = -1;
    const double tState = 334.97, p = 163.38;
    StreamRec ref = Stream({0.6, 0.4}, tState, p);
    ASSERT_EQ(Flash(ref), kFlashTrue);
    ASSERT_GT(ref.VapFracWt, 0.05);
    ASSERT_LT(ref.VapFracWt, 0.95);
    for (const bool entropy : {false, true}) {
        SCOPED_TRACE(entropy ? "PS" : "PH");
        double lfLeast = 1, lfMost = 0;
        for (const double dt :
             {-3.0, -0.4, -0.02, -3e-4, -2e-5, -3e-6, 1e-6, 7e-6, 4e-5, 2e-4, 0.01, 0.5, 4.0}) {
            SCOPED_TRACE(dt);
            StreamRec s = Stream({0.6, 0.4}, tState + dt, p, entropy ? kFlashPS : kFlashPH);
            s.H = ref.H;
            s.S = ref.S;
            ASSERT_NE((entropy ? Flash_PS : Flash_PH)(s, gKomp, gKij), 0)
                << ::testing::PrintToString(Logged());
            StreamRec at = Stream({0.6, 0.4}, s.T, p);
            ASSERT_EQ(Flash(at), kFlashTrue);
            // The residual's zero: 1e-7 kJ/kg (kJ/(kg K)).
            if (entropy)
                EXPECT_NEAR(at.S, ref.S, 2e-7);
            else
                EXPECT_NEAR(at.H, ref.H, 2e-7);
            EXPECT_EQ(s.LiqFracWt, at.LiqFracWt);
            lfLeast = std::min(lfLeast, s.LiqFracWt);
            lfMost = std::max(lfMost, s.LiqFracWt);
        }
        // The entropy's zero is the wider in temperature, by the temperature itself.
        EXPECT_LT(lfMost - lfLeast, entropy ? 1e-7 : 1e-9);
    }
}

// Steam within 1 K of the 2273.15 K where its equations end: the heat capacity is taken over
// the step below, as at a change of region, with no message for a state inside the range.
TEST_F(FlashTest, SteamHeatCapacityBelowTheTopOfItsRange) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    // reference (IAPWS97 region 5, h(T) - h(T - 1)); K = cp M / (cp M - R)
    struct Case {
        double T, P, cp;
    };
    const Case cases[] = {
        {2272.5, 100, 2.930464896995545},
        {2273.0, 1000, 2.9315411784209573},
        {2273.15, 100, 2.930665352975666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        StreamRec s = Stream({1.0}, c.T, c.P);
        ASSERT_EQ(Flash(s), kFlashTrue);
        // (The transport properties' own ranges end lower and say so.)
        for (const std::string& line : Logged())
            EXPECT_EQ(line.find("IF97"), std::string::npos) << line;
        EXPECT_NEAR(s.VapCp, c.cp, 2e-3);
        const double cpMol = c.cp * gKomp[1].MW;
        EXPECT_NEAR(s.VapK, cpMol / (cpMol - 8.314), 2e-3);
    }
}

// A coefficient out of its range refuses a flash only where the stream holds both of its
// components; one that is no number refuses every flash (the mixing sums take every pair).
TEST_F(FlashTest, KijCountsOnlyBetweenComponentsPresent) {
    Load({"METHANE", "PROPANE", "N-BUTANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Case {
        double kij, zButane;
        bool flashed;
    };
    const Case cases[] = {
        {5, 0, true},
        {-50, 0, true},
        {5, 0.1, false},
        {NAN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kij << " " << c.zButane);
        gKij(1, 3) = gKij(3, 1) = c.kij;
        StreamRec s = Stream({0.5, 0.5 - c.zButane, c.zButane}, 300, 1000);
        EXPECT_EQ(Flash(s), c.flashed ? kFlashTrue : kFlashFalse);
        const auto log = Logged();
        if (c.flashed) {
            EXPECT_THAT(log, ::testing::IsEmpty());
        } else {
            EXPECT_EQ(log.size(), 1u);
        }
    }
}

// Steam at 1073 K and 50 MPa lies in region 2; 1 K above it region 5 would begin, whose
// pressures end at 10 MPa: the heat capacity is taken over the step below.
TEST_F(FlashTest, SteamHeatCapacityStaysInsideItsRegion) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    // reference (IAPWS97): h(1073 K) - h(1072 K) at 50 MPa = 2.98251413 kJ/kg/K, and the
    // ratio with the ideal-gas Cv 1.18306327; at 1070 K (h(1071) - h(1070)) 1.18278442
    for (double T : {1073.0, 1073.15, 1070.0}) {
        SCOPED_TRACE(T);
        StreamRec s = Stream({1.0}, T, 50000);
        ASSERT_EQ(Flash(s), kFlashTrue);
        EXPECT_THAT(Logged(), ::testing::IsEmpty());
        EXPECT_NEAR(s.VapK, T == 1070.0 ? 1.18278442 : 1.18306327, 2e-4);
        EXPECT_NEAR(s.VapCp, T == 1070.0 ? 2.98636005 : 2.98251413, 2e-3);
    }
}

TEST_F(FlashTest, SrkEnthalpyAndEntropySearchesReturnToTheIsothermalState) {
    Load({"METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-HEXANE"});
    gKij(1, 5) = gKij(5, 1) = 0.03;
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    for (int32_t three : {0, -1}) {
        SCOPED_TRACE(three);
        Flash3Phase = three;
        StreamRec tp = Stream({0.4, 0.1, 0.15, 0.15, 0.2}, 280.0, 2500.0);
        ASSERT_EQ(Flash(tp), kFlashTrue);
        ASSERT_GT(tp.VapFracMol, 0.3);
        for (int16_t ft : {kFlashPH, kFlashPS}) {
            SCOPED_TRACE(ft);
            StreamRec s = Stream({0.4, 0.1, 0.15, 0.15, 0.2}, 240.0, 2500.0, ft);
            s.H = tp.H;
            s.S = tp.S;
            ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
            EXPECT_NEAR(s.T, 280.0, 1e-3);
            EXPECT_NEAR(s.VapFracMol, tp.VapFracMol, 1e-5);
            EXPECT_NEAR(s.H, tp.H, 1e-3);
            EXPECT_NEAR(s.S, tp.S, 1e-5);
        }
    }
}

TEST_F(FlashTest, EnthalpySearchStartsInsideItsRange) {
    Load({"WATER"});
    MethodFlashH = "WS97";
    // Whatever the start, the search reaches the same answer from the clamped start value.
    for (double T0 : {7000.0, 20.0}) {
        SCOPED_TRACE(T0);
        for (int32_t resume : {-1, 0}) {
            FlashResume = resume;
            StreamRec s = Stream({1.0}, T0, 1000, kFlashPH);
            s.H = 3000;
            ASSERT_NE(Flash_PH(s, gKomp, gKij), 0);
            EXPECT_NEAR(s.T, 549.12175, 0.01);
        }
    }
}

// ---- Flash entry ----

TEST_F(FlashTest, EntryChecksTheInput) {
    Load({"BENZENE", "TOLUENE"});
    struct Case {
        double z1, z2;
        bool loaded;
        const char* failure;  // nullptr: the flash succeeds
    };
    const Case cases[] = {
        {0.4, 0.5995, true, nullptr},
        {0.4, 0.598, true, "Input composition <> 1 or No components defined."},
        {0.4, 0.6, false, "No components defined."},
        {0.0, 0.0, false, "Input composition <> 1 or No components defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z2);
        if (!c.loaded) gKomp.assign(1, KompRec{});
        StreamRec s = Stream({c.z1, c.z2}, 370, 101.325);
        const StreamRec before = s;
        const int16_t r = Flash(s);
        const auto log = Logged();
        if (c.failure == nullptr) {
            EXPECT_EQ(r, kFlashTrue);
            EXPECT_EQ(s.XTotal, before.XTotal);  // not normalised
            EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
        } else {
            EXPECT_EQ(r, kFlashFalse);
            EXPECT_EQ(log, std::vector<std::string>{std::string("Error! Stream S1 flash failed. ") +
                                                    c.failure});
            EXPECT_EQ(s.VapFracMol, before.VapFracMol);
        }
    }
}

// A temperature or pressure that the flash type specifies outside the flash's range fails the
// flash (a state clamped into the range is another state); a search's start value is brought
// inside with its message and the search goes on.
TEST_F(FlashTest, EntryRefusesStatesOutsideItsRangeAndClampsStartValues) {
    Load({"BENZENE", "TOLUENE"});
    const std::string tRange =
        "Error! Stream S1 flash failed. Temperature out of range (-263.15 to "
        "9,726.9 C).";
    const std::string pRange =
        "Error! Stream S1 flash failed. Pressure out of range (0.01 to "
        "100,000.0 kPaa).";
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int16_t ft;
        double T, P;
        const char* log;  // the one message
        bool flashed;
    };
    const Case cases[] = {
        {kFlashTP, 5, 101.325, tRange.c_str(), false},
        {kFlashTP, 0, 101.325, tRange.c_str(), false},
        {kFlashNone, NAN, 101.325, tRange.c_str(), false},
        {kFlashTP, inf, 101.325, tRange.c_str(), false},
        {kFlashTP, 20000, 101.325, tRange.c_str(), false},
        {kFlashTF, -inf, 200, tRange.c_str(), false},
        {kFlashTP, 370, 200000, pRange.c_str(), false},
        {kFlashTP, 370, 0, pRange.c_str(), false},
        {kFlashPH, 370, NAN, pRange.c_str(), false},
        {kFlashTP, 400, 0.01, nullptr, true},  // the range's own end
        {kFlashPH, 5, 101.325, "Error! Stream S1 temperature out of range. Reset to 10 K.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ft << " " << c.T << " " << c.P);
        StreamRec s = Stream({0.4, 0.6}, c.T, c.P, c.ft);
        s.H = 150;
        s.LiqFracWt = 0.5;
        const StreamRec before = s;
        EXPECT_EQ(Flash(s), c.flashed ? kFlashTrue : kFlashFalse);
        const auto log = Logged();
        if (c.log == nullptr) {
            EXPECT_THAT(log, ::testing::IsEmpty());
        } else {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front(), c.log);
            if (!c.flashed) {
                EXPECT_EQ(log.size(), 1u);
            }
        }
        if (!c.flashed) {
            // Nothing of the stream is changed, the value out of range included.
            EXPECT_EQ(std::isnan(s.T), std::isnan(before.T));
            if (!std::isnan(before.T)) {
                EXPECT_EQ(s.T, before.T);
            }
            if (!std::isnan(before.P)) {
                EXPECT_EQ(s.P, before.P);
            }
            EXPECT_EQ(s.VapFracMol, 0);
            EXPECT_EQ(s.Mw, 0);
        }
    }
}

TEST_F(FlashTest, EntryChoosesTheMethod) {
    Load({"BENZENE", "TOLUENE"});
    struct Case {
        const char* method;
        int16_t ft;
        const char* failure;
    };
    const Case cases[] = {
        {"nolv", 1, nullptr},
        {"Nolv", 0, nullptr},
        {"PPP", 1, "Flash method not supported."},
        {"NONE", 1, "Flash method not supported."},
        {"NOLV", 6, "NOLV flash failed."},
        {"NOLV", -1, "NOLV flash failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        MethodFlash = c.method;
        StreamRec s = Stream({0.4, 0.6}, 370, 101.325, c.ft);
        const int16_t r = Flash(s);
        const auto log = Logged();
        if (c.failure == nullptr) {
            EXPECT_EQ(r, kFlashTrue);
            EXPECT_NEAR(s.VapFracMol, 0.2339487783, 1e-6);
            EXPECT_GT(s.LiqDen, 500);
            EXPECT_GT(s.VapDen, 1);
            EXPECT_NEAR(s.Mw, 0.4 * gKomp[1].MW + 0.6 * gKomp[2].MW, 1e-9);
        } else {
            EXPECT_EQ(r, kFlashFalse);
            EXPECT_EQ(log.back(), std::string("Error! Stream S1 flash failed. ") + c.failure);
        }
    }
}

TEST_F(FlashTest, AllVapourResultHasNoLiquidValues) {
    Load({"BENZENE", "TOLUENE"});
    StreamRec s = Stream({0.4, 0.6}, 420, 101.325);
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(s.VapFracWt, 1);
    for (double v : {s.LiqFracWt, s.LiqDen, s.LiqVisc, s.LiqCp, s.LLiqDen, s.HLiqDen, s.LiqMw})
        EXPECT_EQ(v, 0);
    EXPECT_GT(s.VapCp, 0);
    // The total-liquid composition is the incipient liquid.
    EXPECT_EQ(s.XLiq[1], s.XLLiq[1]);
    EXPECT_GT(s.XLiq[2], 0.6);
}

TEST_F(FlashTest, FailedFlashGivesTheStreamBack) {
    Load({"BENZENE", "TOLUENE"});
    // The two-phase flash fails only after it has written its fractions and compositions
    // (an unknown K-value method); the fraction search fails after many trial flashes (above
    // the critical temperature of both).
    struct Case {
        const char* kMethod;
        int16_t ft;
        double T, P;
    };
    for (const Case c : {Case{"NRTL", kFlashTP, 370, 101.325}, Case{"SRK", kFlashTF, 650, 200}}) {
        SCOPED_TRACE(c.kMethod);
        MethodFlashK = c.kMethod;
        StreamRec s = Stream({0.4, 0.6}, c.T, c.P, c.ft);
        s.LiqFracWt = 0.5;
        s.VapFracMol = 0.25;
        s.H = 77;
        s.YVap[1] = 0.125;
        const StreamRec before = s;
        EXPECT_EQ(Flash(s), kFlashFalse);
        EXPECT_EQ(Logged().back(), "Error! Stream S1 flash failed. NOLV flash failed.");
        EXPECT_EQ(s.T, before.T);
        EXPECT_EQ(s.P, before.P);
        EXPECT_EQ(s.VapFracMol, 0.25);
        EXPECT_EQ(s.LiqFracWt, 0.5);
        EXPECT_EQ(s.PhaseMargin, 0);
        EXPECT_EQ(s.H, 77);
        EXPECT_EQ(s.YVap, before.YVap);
        EXPECT_EQ(s.XLLiq, before.XLLiq);
    }
}

// ---- Edges of composition space: bubble and dew points, one component, traces ----
// Expected values come from tests/thermo/reference/flash_edge_reference.py (an own SRK with the
// program's constants, and Raoult's law by hand with python3-iapws for water).

// The largest miss of the phases' sum (1 - beta) x + beta y against the feed z, relative to z,
// over the components, beta the stream's vapour mole fraction.
double FeedMiss(const StreamRec& s, int n) {
    double most = 0;
    for (int i = 1; i <= n; ++i)
        most = std::max(most, std::fabs((1 - s.VapFracMol) * s.XLLiq[i] + s.VapFracMol * s.YVap[i] -
                                        s.XTotal[i]) /
                                  s.XTotal[i]);
    return most;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Under "ANTOINE" K = Psat / P, so a liquid's bubble point is sum x Psat and its dew point
// 1 / sum(y / Psat). Water and n-decane, a light and a heavy component, at 60 C: the search
// stopped 0.03 kPa short of the bubble point (19.7921 kPaa against 19.7615) from the start the
// valve gives it (1 atm, resumed), where the vapour fraction bends at the point. From any
// start, resumed or not, it now lands within 1e-9 of the point, and so do propane and n-butane
// at 30 C, and the bubble temperature at 20 kPaa.
TEST_F(FlashTest, RaoultBubbleAndDewPointsAreExact) {
    MethodFlashK = "ANTOINE";
    MethodFlashH = "SRK";
    struct Case {
        const char* light;
        const char* heavy;
        double z, t, bubble, dew;
    };
    const Case cases[] = {
        // Raoult water 0.99 decane bubble kPaa = 19.76146507121976, dew = 17.77848845963463
        {"WATER", "N-DECANE", 0.99, 333.15, 19.76146507121976, 17.77848845963463},
        // Raoult water 0.998 decane bubble kPaa = 19.90893455398695, dew = 19.47107184529146
        {"WATER", "N-DECANE", 0.998, 333.15, 19.90893455398695, 19.47107184529146},
        // Raoult propane 0.6 butane bubble kPaa = 761.7413841431303, dew = 509.019408888442
        {"PROPANE", "N-BUTANE", 0.6, 303.15, 761.7413841431303, 509.019408888442},
    };
    for (const Case& c : cases) {
        Load({c.light, c.heavy});
        for (const int32_t resume : {0, -1})
            for (const double p0 : {10.0, 50.0, 101.325, 200.0, 1000.0})
                for (const double lf : {1.0, 0.0}) {
                    SCOPED_TRACE(::testing::Message() << c.light << " " << c.z << " resume "
                                                      << resume << " from " << p0 << " LF " << lf);
                    FlashResume = resume;
                    StreamRec s = Stream({c.z, 1 - c.z}, c.t, p0, kFlashTF);
                    s.LiqFracWt = lf;
                    ASSERT_EQ(Flash(s), kFlashTrue) << Joined(Logged());
                    const double want = lf == 1 ? c.bubble : c.dew;
                    EXPECT_NEAR(s.P, want, 2e-9 * want);
                    EXPECT_EQ(LastFlashFault(), FlashFault::kNone);
                }
    }
    // Raoult water 0.99 decane bubble T at 20 kPaa = 333.40944659432165
    Load({"WATER", "N-DECANE"});
    for (const double t0 : {280.0, 333.0, 400.0}) {
        StreamRec s = Stream({0.99, 0.01}, t0, 20, kFlashPF);
        s.LiqFracWt = 1;
        ASSERT_EQ(Flash(s), kFlashTrue) << Joined(Logged());
        EXPECT_NEAR(s.T, 333.40944659432165, 3e-8);
    }
}

// Liquid water with 0.2 % n-decane at 60 C under SRK has no bubble point: with the program's
// own constants ln(sum x K) stays near +28 to +31 (28.559 at 20 kPaa, 31.138 at 500, 31.152
// at 2250), and at 2292.253 kPaa the liquid's cubic falls to one root, where vapour and liquid
// are one fluid (K = 1). The TF search took that jump for a bubble point (2308 kPaa, the
// valve's 2201.82 kPag); from its own start, and resumed from either side of where the cubic
// loses its root, it now fails, its cause a search that found no state of the fluid, and the
// stream is given back. So at 0.11 % decane.
TEST_F(FlashTest, BubblePointSearchRefusesTheTrivialRoot) {
    Load({"WATER", "N-DECANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    for (const double xw : {0.998, 0.9989})
        for (const int32_t resume : {0, -1})
            for (const double p0 : {200.0, 2292.0, 2292.5}) {
                SCOPED_TRACE(::testing::Message()
                             << xw << " resume " << resume << " from " << p0 << " kPaa");
                FlashResume = resume;
                StreamRec s = Stream({xw, 1 - xw}, 333.15, p0, kFlashTF);
                s.LiqFracWt = 1;
                EXPECT_EQ(Flash(s), kFlashFalse);
                EXPECT_EQ(LastFlashFault(), FlashFault::kNoState);
                EXPECT_THAT(Joined(Logged()),
                            ::testing::HasSubstr(
                                "Error! TF Flash fraction not found (no state of the fluid"));
                EXPECT_EQ(s.P, p0);
                EXPECT_EQ(s.LiqFracWt, 1);
            }
}

// The test of a search's answer, on states planted either side of where the liquid's cubic of
// water 0.998 / n-decane 0.002 at 60 C loses its second root (2292.253 kPaa): both phases of
// the feed's composition are one fluid only where the cubic has one root (the trivial root of
// the K values); below it, the liquid and vapour roots tell them apart. A vapour denser than
// its liquid (n-decane over liquid methane at 150 K), and a liquid of water at 250 K (below its
// freezing point: the equations hold no ice), are no state either; a bubble point of propane and
// n-butane is one.
TEST_F(FlashTest, NoStateOfTheFluidNamesWhatIsWrong) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    auto planted = [](std::initializer_list<double> x, std::initializer_list<double> y, double t,
                      double p) {
        StreamRec s = Stream(x, t, p, kFlashTF);
        int i = 1;
        for (const double v : x) s.XLLiq[i++] = v;
        i = 1;
        for (const double v : y) s.YVap[i++] = v;
        return s;
    };
    Load({"WATER", "N-DECANE"});
    EXPECT_EQ(
        NoStateOfTheFluid(planted({0.998, 0.002}, {0.998, 0.002}, 333.15, 2340.1), gKomp, gKij),
        "");
    EXPECT_EQ(
        NoStateOfTheFluid(planted({0.998, 0.002}, {0.998, 0.002}, 333.15, 2340.3), gKomp, gKij),
        "its phases are alike, the trivial root of the K values");
    EXPECT_THAT(
        NoStateOfTheFluid(planted({1, 0}, {0.999, 0.001}, 250, 101.325), gKomp, gKij),
        ::testing::HasSubstr("its liquid at -23.15 C lies below the freezing point of WATER (0.0 "
                             "C), and the equations hold no solid"));
    Load({"METHANE", "N-DECANE"});
    EXPECT_THAT(NoStateOfTheFluid(planted({1, 0}, {0, 1}, 150, 3000), gKomp, gKij),
                ::testing::HasSubstr("is denser than its liquid"));
    Load({"PROPANE", "N-BUTANE"});
    StreamRec bubble = Stream({0.6, 0.4}, 303.15, 500, kFlashTF);
    bubble.LiqFracWt = 1;
    ASSERT_EQ(Flash(bubble), kFlashTrue);
    EXPECT_EQ(NoStateOfTheFluid(bubble, gKomp, gKij), "");
}

// Water with a trace of methane (0.09 % or 1 %) or of carbon dioxide (0.2 %) at its bubble
// point at 1101.325 kPaa: no bubble point exists where water is a liquid (SRK's sum x K stays
// above 3.38 from 273 to 470 K; Henry's law needs 36-58 bar for the methane alone). The PF
// search went on down to where a methane-rich liquid forms under ice-cold water (-203.57 C,
// -213.93 C, -159.56 C, exit 0); it now fails, its cause the liquid it ends on, water far below
// its freezing point (a jump of the phases there, or the fraction not found, before). At 150 C
// water with 0.09 % methane has its bubble point, where the own SRK puts it (SRK water 0.9991
// methane bubble kPaa at 423.15 K = 6461.940162534135, no coefficients); the search stopped
// 6.7 kPa short of it.
TEST_F(FlashTest, BubblePointOfWaterWithAGasTrace) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Case {
        const char* gas;
        double z;
        FlashFault fault;
    };
    for (const Case& c :
         {Case{"METHANE", 0.0009, FlashFault::kFrozen}, Case{"METHANE", 0.01, FlashFault::kFrozen},
          Case{"CARBON DIOXIDE", 0.002, FlashFault::kFrozen},
          Case{"NITROGEN", 0.002, FlashFault::kFrozen}}) {
        SCOPED_TRACE(::testing::Message() << c.gas << " " << c.z);
        Load({"WATER", c.gas});
        StreamRec s = Stream({1 - c.z, c.z}, 300, 1101.325, kFlashPF);
        s.LiqFracWt = 1;
        EXPECT_EQ(Flash(s), kFlashFalse);
        EXPECT_EQ(LastFlashFault(), c.fault);
        EXPECT_EQ(s.T, 300);
        Logged();
    }
    Load({"WATER", "METHANE"});
    StreamRec s = Stream({0.9991, 0.0009}, 423.15, 1000, kFlashTF);
    s.LiqFracWt = 1;
    ASSERT_EQ(Flash(s), kFlashTrue) << Joined(Logged());
    EXPECT_NEAR(s.P, 6461.940162534135, 1e-6 * 6461.940162534135);
}

// The cause of a failed flash tells a caller one failure from another: a composition that sums
// to 0.5 is refused before any flash, carbon dioxide 10 K above its critical temperature has no
// liquid at any pressure (one phase only), and a flash that succeeds has no cause.
TEST_F(FlashTest, FlashFaultNamesTheCause) {
    Load({"CARBON DIOXIDE", "NITROGEN"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    StreamRec half = Stream({0.25, 0.25}, 300, 5000, kFlashTF);
    half.LiqFracWt = 1;
    EXPECT_EQ(Flash(half), kFlashFalse);
    EXPECT_EQ(LastFlashFault(), FlashFault::kInput);
    Load({"CARBON DIOXIDE"});
    StreamRec hot = Stream({1.0}, 314.13, 5000, kFlashTF);
    hot.LiqFracWt = 1;
    EXPECT_EQ(Flash(hot), kFlashFalse);
    EXPECT_EQ(LastFlashFault(), FlashFault::kSinglePhase);
    StreamRec cold = Stream({1.0}, 280, 5000, kFlashTF);
    cold.LiqFracWt = 1;
    EXPECT_EQ(Flash(cold), kFlashTrue) << Joined(Logged());
    EXPECT_EQ(LastFlashFault(), FlashFault::kNone);
    Logged();
}

// A fluid of one component boils at one temperature for its pressure: its PF result lies on
// its saturation line by its K-value method, where the own SRK's fugacities are equal or its
// vapour pressure correlation gives the pressure (the search stopped up to 2.6 mK above it,
// wherever its start left it), with the enthalpy its liquid fraction sets. The PH flash at that
// enthalpy, from any start, comes back to the same temperature and liquid fraction; the PF at
// liquid fractions 0 and 1, and the TF at that temperature, to the same line.
TEST_F(FlashTest, OneComponentBoilsWhereItsKIsOne) {
    MethodFlashH = "SRK";
    struct Case {
        const char* comp;
        const char* k;
        double p, tSat;
    };
    const Case cases[] = {
        // PROPANE Tsat at 601.325 kPaa SRK = 280.9226483358239, ANTOINE = 281.11224491584596
        {"PROPANE", "SRK", 601.325, 280.9226483358239},
        {"PROPANE", "ANTOINE", 601.325, 281.11224491584596},
        // PROPANE Tsat at 1601.325 kPaa SRK = 319.44417624480604, ANTOINE = 320.019682411931
        {"PROPANE", "SRK", 1601.325, 319.44417624480604},
        {"PROPANE", "ANTOINE", 1601.325, 320.019682411931},
        // AMMONIA Tsat at 601.325 kPaa SRK = 282.56501466445735, ANTOINE = 282.57735335429345
        {"AMMONIA", "SRK", 601.325, 282.56501466445735},
        {"AMMONIA", "ANTOINE", 601.325, 282.57735335429345},
        // AMMONIA Tsat at 1601.325 kPaa SRK = 313.8144213747537, ANTOINE = 314.33424353421583
        {"AMMONIA", "SRK", 1601.325, 313.8144213747537},
        {"AMMONIA", "ANTOINE", 1601.325, 314.33424353421583},
        // CARBON DIOXIDE Tsat at 601.325 kPaa SRK = 220.05353942821017,
        // ANTOINE = 220.03106374637807
        {"CARBON DIOXIDE", "SRK", 601.325, 220.05353942821017},
        {"CARBON DIOXIDE", "ANTOINE", 601.325, 220.03106374637807},
        // CARBON DIOXIDE Tsat at 1601.325 kPaa SRK = 246.4852292925221,
        // ANTOINE = 246.55453309158347
        {"CARBON DIOXIDE", "SRK", 1601.325, 246.4852292925221},
        {"CARBON DIOXIDE", "ANTOINE", 1601.325, 246.55453309158347},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.comp << " " << c.k << " " << c.p << " kPaa");
        Load({c.comp});
        MethodFlashK = c.k;
        double h = 0;
        for (const double t0 : {200.0, 250.0, 300.0, 350.0}) {
            StreamRec pf = Stream({1.0}, t0, c.p, kFlashPF);
            pf.LiqFracWt = 0.5;
            ASSERT_EQ(Flash(pf), kFlashTrue) << Joined(Logged());
            EXPECT_NEAR(pf.T, c.tSat, 1e-9);
            EXPECT_NEAR(pf.H, 0.5 * pf.VapH + 0.5 * pf.LLiqH, 1e-12 * std::fabs(pf.VapH));
            if (t0 == 200) h = pf.H;
            EXPECT_NEAR(pf.H, h, 1e-9);
            StreamRec ph = Stream({1.0}, t0, c.p, kFlashPH);
            ph.H = h;
            ASSERT_EQ(Flash(ph), kFlashTrue) << Joined(Logged());
            EXPECT_NEAR(ph.T, c.tSat, 1e-9);
            EXPECT_NEAR(ph.LiqFracWt, 0.5, 1e-9);
        }
        for (const double lf : {0.0, 1.0}) {
            StreamRec pf = Stream({1.0}, 300, c.p, kFlashPF);
            pf.LiqFracWt = lf;
            ASSERT_EQ(Flash(pf), kFlashTrue) << Joined(Logged());
            EXPECT_NEAR(pf.T, c.tSat, 1e-9);
        }
        StreamRec tf = Stream({1.0}, c.tSat, 300, kFlashTF);
        tf.LiqFracWt = 0.5;
        ASSERT_EQ(Flash(tf), kFlashTrue) << Joined(Logged());
        EXPECT_NEAR(tf.P, c.p, 1e-8 * c.p);
    }
    // PROPANE Psat at 300.0 K SRK = 1008.7517751890312, ANTOINE = 998.9244401783599
    Load({"PROPANE"});
    for (const auto& [k, p] :
         {std::pair{"SRK", 1008.7517751890312}, {"ANTOINE", 998.9244401783599}}) {
        MethodFlashK = k;
        StreamRec tf = Stream({1.0}, 300, 200, kFlashTF);
        tf.LiqFracWt = 0.3;
        ASSERT_EQ(Flash(tf), kFlashTrue) << Joined(Logged());
        EXPECT_NEAR(tf.P, p, 1e-9 * p) << k;
    }
}

// Propane with a trace of n-butane boils over a few hundredths of a kelvin (0.9999: 6 mK), less
// than a PH search's last steps: the search shared the phases between its last trials and kept
// the compositions of one of them, and the split lost the trace (0.35 % of the butane at 0.999,
// 4.5 % at 0.9999). The phases the PH flash gives now carry their feed to round-off wherever the
// search ends, and CarryFeed makes any split carry it, changing a converged one only within the
// flash's tolerance; a second call changes nothing, and a phase alone is the feed.
TEST_F(FlashTest, NearPureSplitsCarryTheirTrace) {
    Load({"PROPANE", "N-BUTANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    for (const double xp : {0.999, 0.9991, 0.9999}) {
        StreamRec feed = Stream({xp, 1 - xp}, 300, 1491.325, kFlashPF);
        feed.LiqFracWt = 0.3;
        ASSERT_EQ(Flash(feed), kFlashTrue);
        for (const int32_t resume : {0, -1})
            for (double dh = -1; dh <= 1; dh += 0.1) {
                SCOPED_TRACE(::testing::Message() << xp << " resume " << resume << " dh " << dh);
                FlashResume = resume;
                StreamRec s = Stream({xp, 1 - xp}, 316.2, 1481.325, kFlashPH);
                s.H = feed.H + dh;
                ASSERT_EQ(Flash(s), kFlashTrue) << Joined(Logged());
                ASSERT_GT(s.VapFracWt, 0);
                ASSERT_LT(s.VapFracWt, 1);
                // The flash's own tolerance: 1e-6 of a mole fraction, damped (up to 5e-5 of a
                // trace of 0.001).
                EXPECT_LT(FeedMiss(s, 2), 1e-4);
                StreamRec carried = s;
                CarryFeed(carried, gKomp);
                for (int i = 1; i <= 2; ++i) {
                    EXPECT_NEAR(carried.XLLiq[i], s.XLLiq[i], 1e-6);
                    EXPECT_NEAR(carried.YVap[i], s.YVap[i], 1e-6);
                }
                carried.VapFracMol = carried.VapFracWt * MolWeight_Mix(carried.XTotal, gKomp) /
                                     MolWeight_Mix(carried.YVap, gKomp);
                EXPECT_LT(FeedMiss(carried, 2), 1e-12);
                StreamRec again = carried;
                CarryFeed(again, gKomp);
                for (int i = 1; i <= 2; ++i) {
                    EXPECT_NEAR(again.XLLiq[i], carried.XLLiq[i], 1e-15);
                    EXPECT_NEAR(again.YVap[i], carried.YVap[i], 1e-15);
                }
            }
    }
    StreamRec liquid = Stream({0.999, 0.001}, 316, 1481.325, kFlashTP);
    liquid.XLLiq[1] = 0.998;
    liquid.XLLiq[2] = 0.002;
    liquid.YVap[1] = 0.9995;
    liquid.YVap[2] = 0.0005;
    liquid.VapFracWt = 0;
    StreamRec vapour = liquid;
    vapour.VapFracWt = 1;
    CarryFeed(liquid, gKomp);
    CarryFeed(vapour, gKomp);
    EXPECT_DOUBLE_EQ(liquid.XLLiq[2], 0.001);
    EXPECT_DOUBLE_EQ(vapour.YVap[2], 0.001);
    Logged();
}

// Under "ANTOINE" the vapour pressure correlation is taken past the critical point, where a
// component has no two phases: carbon dioxide with 0.2 % nitrogen at 28 C and 9101 kPaa, above
// CO2's critical pressure (7377.3 kPaa), splits into vapour and liquid, which the stream is
// told once in a run (the next run is told again); SRK keeps it one liquid, and says nothing.
TEST_F(FlashTest, AntoineSplitBeyondTheCriticalPressureIsTold) {
    Load({"CARBON DIOXIDE", "NITROGEN"});
    MethodFlashH = "SRK";
    MethodFlashK = "ANTOINE";
    const char* told =
        "Warning! Stream S1 splits into vapour and liquid at 9,101.33 kPaa, at or above "
        "the critical pressure of CARBON DIOXIDE (7,377.3 kPaa), which makes up 99.8 "
        "% of its moles";
    for (int run = 0; run < 2; ++run) {
        NewRun();
        for (int again = 0; again < 2; ++again) {
            StreamRec s = Stream({0.998, 0.002}, 301.15, 9101.325, kFlashTP);
            ASSERT_EQ(Flash(s), kFlashTrue);
            EXPECT_GT(s.VapFracWt, 0);
            EXPECT_LT(s.VapFracWt, 1);
            if (again == 0)
                EXPECT_THAT(Joined(Logged()), ::testing::HasSubstr(told));
            else
                EXPECT_TRUE(Logged().empty());
        }
    }
    MethodFlashK = "SRK";
    StreamRec s = Stream({0.998, 0.002}, 301.15, 9101.325, kFlashTP);
    ASSERT_EQ(Flash(s), kFlashTrue);
    EXPECT_EQ(s.LiqFracWt, 1);
    EXPECT_TRUE(Logged().empty());
}

// Water 0.8 / methanol 0.2 at 10 C under SRK with no interaction coefficient, whose bubble point
// the own SRK puts at 6.237117508853176 kPaa (reference/plant_liquids_reference.py): the
// two-phase flash did not converge from 951 to 1021 kPaa and above took a methanol-rich second
// liquid for its vapour (vapour fraction 0.2505, "vapour" 637.5 kg/m3); the three-phase flash
// ran out of passes at 1001 and 1021 kPaa; the TF search for the bubble point failed from 101.325
// and 201.325 kPaa ("phases jump from two to one"). Now the liquid is one liquid at every
// pressure (the three-phase flash keeps its two liquids apart), and the bubble point is found
// from every start.
TEST_F(FlashTest, WaterWithMethanolIsOneLiquidWithItsBubblePoint) {
    Load({"WATER", "METHANOL"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    for (const double p : {201.325, 951.325, 1001.325, 1021.325, 1051.325, 2101.325}) {
        SCOPED_TRACE(p);
        Flash3Phase = 0;
        StreamRec s = Stream({0.8, 0.2}, 283.15, p);
        ASSERT_EQ(Flash(s), kFlashTrue) << Joined(Logged());
        EXPECT_EQ(s.VapFracMol, 0);
        EXPECT_EQ(s.LiqFracWt, 1);
        // Without a coefficient the equations split the liquid in two (below), which the
        // two-phase flash takes as one, at most on the edge of a second phase.
        EXPECT_LE(s.PhaseMargin, 0);
        EXPECT_EQ(s.XLLiq[1], 0.8);
        Flash3Phase = -1;
        StreamRec three = Stream({0.8, 0.2}, 283.15, p);
        ASSERT_EQ(Flash(three), kFlashTrue) << Joined(Logged());
        EXPECT_EQ(three.VapFracMol, 0);
        EXPECT_GT(three.LLiqFracWt, 0.1);
        EXPECT_GT(three.HLiqFracWt, 0.1);
    }
    Flash3Phase = 0;
    for (const double p0 : {2.0, 10.0, 101.325, 201.325, 1101.325, 20000.0}) {
        SCOPED_TRACE(p0);
        StreamRec s = Stream({0.8, 0.2}, 283.15, p0, kFlashTF);
        s.LiqFracWt = 1;
        ASSERT_EQ(Flash(s), kFlashTrue) << Joined(Logged());
        EXPECT_NEAR(s.P, 6.237117508853176, 1e-9 * 6.237117508853176);
        EXPECT_THAT(Joined(Logged()), ::testing::Not(::testing::HasSubstr("Error!")));
    }
}

// Water with a trace of methane and no interaction coefficient (a pair the library holds none
// for): the vapour of its bubble point is nearly all methane, which a trial vapour from the
// feed's K values (89 % water at 2 MPa) never reaches. The TP flash took the liquid at 20 C with
// 1e-5 of methane as stable from 2,137 kPaa up, 45 kPa short of its bubble point, and the TF
// search ended on "its phases jump from two to one at 2,137.28 kPaa". The bubble points are the
// reference SRK's (reference/plant_liquids_reference.py with no coefficients), found from 1 atm
// and from 30 MPa; a little below each the TP flash keeps the methane-rich vapour, a little
// above it the liquid is one phase.
TEST_F(FlashTest, TraceOfMethaneInWaterBoilsWhereItsOwnVapourForms) {
    Load({"WATER", "METHANE"});
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    struct Row {
        double share, t, bubble;
    };
    const Row rows[] = {
        {1e-5, 283.15, 2163.5596484023945},   {1e-5, 293.15, 1488.815745985037},
        {1.5e-5, 283.15, 3392.6169612364724}, {1.5e-5, 293.15, 2292.9897915460406},
        {3e-5, 283.15, 7973.75026563511},     {3e-5, 293.15, 5014.512322096256},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.share << " methane at " << r.t << " K");
        for (const double start : {101.325, 30000.0}) {
            StreamRec s = Stream({1 - r.share, r.share}, r.t, start, kFlashTF);
            s.LiqFracWt = 1;
            ASSERT_EQ(Flash(s), kFlashTrue) << "from " << start << "\n" << Joined(Logged());
            EXPECT_NEAR(s.P, r.bubble, 1e-8 * r.bubble) << "from " << start;
        }
        StreamRec below = Stream({1 - r.share, r.share}, r.t, 0.99 * r.bubble);
        ASSERT_EQ(Flash(below), kFlashTrue) << Joined(Logged());
        EXPECT_GE(below.PhaseMargin, 0);
        EXPECT_GT(below.YVap[2], 0.99);
        StreamRec above = Stream({1 - r.share, r.share}, r.t, 1.01 * r.bubble);
        ASSERT_EQ(Flash(above), kFlashTrue) << Joined(Logged());
        EXPECT_LT(above.PhaseMargin, 0);
        EXPECT_EQ(above.VapFracMol, 0);
    }
}

// The stability test's answers kept from flash to flash (flash_tp.cpp, StableLiquids, and the
// run's table of feeds near those, NearStableLiquids): a flash in a sequence on one thread of a
// run answers bit for bit as the same flash alone on a thread of its own outside any run,
// whatever the flashes before it found stable: colder and more pressed states of a cold liquid
// (ethane in n-decane, kept at the first), a less pressed one below the bubble point, a change of
// the interaction coefficient at the same address, feeds off a kept one by a bit to 1e-7 of a
// fraction, colder and more pressed, less so than half the kept state's margins, and below their
// bubble point, and water with a trace of methane either side of its bubble point, whose
// vapour only the test finds.
TEST_F(SrkFlashTest, KeptStableLiquidsAnswerAsTheTestAlone) {
    struct Step {
        double t, p;
        double kij;        // of the pair, set in place before the flash
        bool vapour;       // a vapour forms (its margin at least 0), beside the liquid or in it
        double shift = 0;  // moved from the second component's fraction to the first's
    };
    struct Sequence {
        std::array<const char*, 2> names;
        std::array<double, 2> z;
        std::vector<Step> steps;
    };
    const double bubble = 1488.815745985037;  // 1e-5 of methane in water at 20 C
    const Sequence sequences[] = {
        {{"ETHANE", "N-DECANE"},
         {0.05, 0.95},
         {{250, 2500, 0, false},
          {250, 2900, 0, false},
          {245, 3000, 0, false},
          {251, 2450, 0, false},
          {250, 50, 0, true},
          {250, 2900, 0.3, false},
          {250, 2900, 0, false},
          {250, 2500, 0, false, 1e-17},
          {249, 2600, 0, false, 5e-14},
          {250, 2500, 0, false, 1e-12},
          {250.6, 2440, 0, false, 1e-12},
          {251.2, 2380, 0, false, 1e-12},
          {250, 50, 0, true, 1e-12},
          {250, 2500, 0, false, 5e-11},
          {250, 2500, 0, false, 5e-9}}},
        {{"WATER", "METHANE"},
         {1 - 1e-5, 1e-5},
         {{293.15, 1.01 * bubble, 0, false},
          {293.15, 0.99 * bubble, 0, true},
          {293.15, 1.02 * bubble, 0, false}}},
    };
    auto sameBits = [](double a, double b) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    for (const Sequence& q : sequences) {
        Load({q.names[0], q.names[1]});
        const OwnRun run;
        for (const Step& step : q.steps) {
            SCOPED_TRACE(::testing::Message()
                         << q.names[0] << " at " << step.t << " K, " << step.p << " kPaa, kij "
                         << step.kij << ", shift " << step.shift);
            gKij(1, 2) = gKij(2, 1) = step.kij;
            StreamRec s = Stream({q.z[0] + step.shift, q.z[1] - step.shift}, step.t, step.p);
            StreamRec alone = s;
            const int16_t r = Flash_TP(s, gKomp, gKij);
            int16_t rAlone = -1;
            std::thread([&] { rAlone = Flash_TP(alone, gKomp, gKij); }).join();
            EXPECT_EQ(r, rAlone);
            EXPECT_TRUE(sameBits(s.VapFracMol, alone.VapFracMol))
                << s.VapFracMol << " against " << alone.VapFracMol;
            EXPECT_TRUE(sameBits(s.PhaseMargin, alone.PhaseMargin));
            for (int i = 1; i <= 2; ++i) {
                EXPECT_TRUE(sameBits(s.XLLiq[i], alone.XLLiq[i])) << i;
                EXPECT_TRUE(sameBits(s.YVap[i], alone.YVap[i])) << i;
            }
            EXPECT_EQ(s.PhaseMargin >= 0, step.vapour) << s.PhaseMargin;
        }
    }
}

// A liquid of one root is its own vapour: where the substitution settles on one root and no
// vapour, YVap is the liquid bit for bit and the margin -1, and the liquid the feed normalised.
// A liquid below its bubble point whose K values keep two roots keeps the vapour they settle on
// (propane, n-butane and n-pentane at 303.15 K and 1540 kPaa: a vapour that does not form, with
// a margin of its own). Each answer, and a PH search's, is the same bit for bit on a thread
// that has flashed the feed before (its stability kept, StableLiquids) and on a new one.
TEST_F(SrkFlashTest, OneRootLiquidIsItsOwnVapour) {
    struct Case {
        std::vector<const char*> names;
        std::vector<double> z;
        double t, p;
        bool oneRoot;
    };
    // A feed whose fractions sum to 1, and one that normalising moves by a bit twice.
    const std::vector<const char*> c2c10 = {"ETHANE", "N-DECANE"};
    const std::vector<const char*> c3c5 = {"PROPANE", "N-BUTANE", "N-PENTANE"};
    const Case cases[] = {
        {c2c10, {0.05, 0.95}, 249, 2600, true},
        {c2c10, {0.03006, 0.9699400000000001}, 249, 2600, true},
        {c2c10, {0.05, 0.95}, 230, 9000, true},
        {c3c5, {0.4, 0.3, 0.3}, 303.15, 2000, true},
        {c3c5, {0.4, 0.3, 0.3}, 303.15, 1540, false},
    };
    auto sameBits = [](double a, double b) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    auto sameAnswer = [&](const StreamRec& a, const StreamRec& b) {
        bool same = sameBits(a.PhaseMargin, b.PhaseMargin);
        for (const auto f : {&StreamRec::VapFracWt, &StreamRec::LiqFracWt, &StreamRec::LLiqFracWt,
                             &StreamRec::HLiqFracWt, &StreamRec::VapFracMol, &StreamRec::LiqFracMol,
                             &StreamRec::LLiqFracMol, &StreamRec::HLiqFracMol})
            same &= sameBits(a.*f, b.*f);
        for (int i = 1; i <= kMaxComp; ++i)
            same &= sameBits(a.XLLiq[i], b.XLLiq[i]) && sameBits(a.XHLiq[i], b.XHLiq[i]) &&
                    sameBits(a.YVap[i], b.YVap[i]);
        return same;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.names[0] << " " << c.z[0] << " at " << c.t << " K, " << c.p << " kPaa");
        gKomp.assign(1, KompRec{});
        for (const char* n : c.names) gKomp.push_back(TableComponent(n));
        gKij.Resize(KompUpper());
        const int n = static_cast<int>(c.z.size());
        StreamRec fresh{}, kept{};
        int16_t rFresh = -1, rKept = -1;
        auto stream = [&](double t, double p) {
            StreamRec s = Stream({}, t, p);
            for (int i = 1; i <= n; ++i) s.XTotal[i] = c.z[i - 1];
            return s;
        };
        std::thread([&] {
            fresh = stream(c.t, c.p);
            rFresh = Flash_TP(fresh, gKomp, gKij);
        }).join();
        std::thread([&] {
            // Found stable a little warmer and less pressed first.
            StreamRec first = stream(c.t + 2, c.p * 0.97);
            Flash_TP(first, gKomp, gKij);
            kept = stream(c.t, c.p);
            rKept = Flash_TP(kept, gKomp, gKij);
        }).join();
        EXPECT_EQ(rFresh, c.oneRoot ? 1 : 2) << Joined(Logged());
        EXPECT_EQ(rKept, rFresh);
        EXPECT_TRUE(sameAnswer(fresh, kept));
        EXPECT_EQ(fresh.VapFracMol, 0);
        double apart = 0;
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(fresh.XLLiq[i], c.z[i - 1], 1e-15) << i;
            apart = std::max(apart, std::fabs(fresh.YVap[i] - fresh.XLLiq[i]));
        }
        if (c.oneRoot) {
            EXPECT_EQ(apart, 0);
            EXPECT_EQ(fresh.PhaseMargin, -1);
        } else {
            EXPECT_GT(apart, 0.01);
            EXPECT_GT(fresh.PhaseMargin, -1);
            EXPECT_LT(fresh.PhaseMargin, 0);
        }
    }

    // PH searches resumed at the state (ending on their first trial) and a kelvin off (a probe
    // after it), on a thread that has flashed the feed and on a new one.
    Load({"ETHANE", "N-DECANE"});
    FlashResume = 1;
    for (const double start : {249.0, 248.0}) {
        SCOPED_TRACE(::testing::Message() << "PH from " << start << " K");
        StreamRec state = Stream({0.05, 0.95}, 249, 2600, kFlashPH);
        state.H = Enthalpy(0, 249, 2600, state.XTotal, gKomp, gKij);
        state.T = start;
        StreamRec onKept = state, alone = state;
        int16_t rKept = -1, rAlone = -1;
        std::thread([&] {
            StreamRec first = Stream({0.05, 0.95}, 250, 2500);
            Flash_TP(first, gKomp, gKij);
            rKept = Flash_PH(onKept, gKomp, gKij);
        }).join();
        std::thread([&] { rAlone = Flash_PH(alone, gKomp, gKij); }).join();
        ASSERT_GT(rAlone, 0) << Joined(Logged());
        EXPECT_EQ(rKept, rAlone);
        EXPECT_NEAR(alone.T, 249, 1e-4);
        EXPECT_TRUE(sameBits(onKept.T, alone.T)) << onKept.T << " against " << alone.T;
        EXPECT_TRUE(sameAnswer(onKept, alone));
    }
}

// A stream holding water and another component beyond the temperatures their coefficients were
// fitted over is told so, once, naming the pair and the range; within it nothing is said. A
// liquid of water holding ammonia with hydrogen sulfide (sour water) is told that the equations
// have no chemistry for the pair; without the acid gas nothing is said.
TEST_F(SrkFlashTest, WaterPairsOutsideTheirDataAndSourWaterAreTold) {
    LoadShipped({"WATER", "TOLUENE"});
    const WaterPairCoef* c = gKij.WaterPair(2);
    ASSERT_NE(c, nullptr);
    StreamRec within = Stream({0.9, 0.1}, (c->tLow + c->tHigh) / 2, 2000);
    ASSERT_EQ(Flash(within), kFlashTrue);
    EXPECT_THAT(Joined(Logged()), ::testing::Not(::testing::HasSubstr("is fitted to data")));
    StreamRec beyond = Stream({0.9, 0.1}, c->tHigh + 20, 5000);
    ASSERT_EQ(Flash(beyond), kFlashTrue);
    EXPECT_THAT(
        Joined(Logged()),
        ::testing::HasSubstr("Warning! Stream S1 at " + ShownFigure(beyond.T, "K", UnitsTemp) +
                             ": the interaction of WATER and TOLUENE is fitted to data "
                             "from " +
                             ShownValue(c->tLow, "K", UnitsTemp) + " to " +
                             ShownFigure(c->tHigh, "K", UnitsTemp) +
                             "; outside, it follows the nearer end's slope."));

    LoadShipped({"WATER", "AMMONIA", "HYDROGEN SULFIDE"});
    StreamRec sour = Stream({0.95, 0.04, 0.01}, 313.15, 1000);
    ASSERT_EQ(Flash(sour), kFlashTrue);
    EXPECT_THAT(Joined(Logged()),
                ::testing::HasSubstr("Warning! Stream S1 liquid holds AMMONIA with HYDROGEN "
                                     "SULFIDE in water, which react to ammonium salts: the "
                                     "equation of state has no chemistry for the pair"));
    StreamRec sweet = Stream({0.95, 0.05, 0}, 313.15, 1000);
    ASSERT_EQ(Flash(sweet), kFlashTrue);
    EXPECT_THAT(Joined(Logged()), ::testing::Not(::testing::HasSubstr("ammonium salts")));
}

}  // namespace
}  // namespace nolv::test
