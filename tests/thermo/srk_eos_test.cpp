#include "thermo/srk_eos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/rt_error.h"
#include "thermo/enthalpy.h"
#include "thermo/flash_support.h"
#include "thermo/k_values.h"
#include "thermo/srk_mix.h"
#include "thermo/thermo_fixture.h"
#include "thermo/water_pairs.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Constants of the shipped component table (32-bit floats).
KompRec Comp(const char* name, float tbp, float tc, float pc, float acc) {
    KompRec k;
    k.Name = name;
    k.TBP = tbp;
    k.TC = tc;
    k.PC = pc;
    k.Acc = acc;
    return k;
}
KompRec Butane() {
    return Comp("N-BUTANE", 272.6599f, 425.125f, 3796, 0.201f);
}
KompRec Methane() {
    return Comp("METHANE", 111.6672f, 190.564f, 4599.2f, 0.01142f);
}

using Comps = std::vector<KompRec>;
std::array<double, kMaxComp + 1> X(std::initializer_list<double> v) {
    std::array<double, kMaxComp + 1> x{};
    size_t i = 1;
    for (double d : v) x[i++] = d;
    return x;
}

class SrkTest : public ThermoTest {};

// Reference values of this file: tests/thermo/reference/srk_reference.py, an SRK written
// separately in Python (dimensional a and b, textbook fugacity form, numpy.roots for Z,
// scipy brentq for the saturation pressure), run once with /usr/bin/python3.

// n-butane at 350 K and 1000 kPa lies between its spinodals: the liquid and vapour roots.
TEST_F(SrkTest, ButaneRootsAt350K) {
    const Comps komp = {KompRec{}, Butane()};
    const KijMatrix kij(1);
    const auto x = X({1.0});
    const double T = 350, P = 1000;
    const double A = EOS_MixA(T, P, x, komp, kij);
    const double B = EOS_MixB(T, P, x, komp);
    const double zl = EOS_ZRoot(kPhaseLiquid, A, B);
    const double zv = EOS_ZRoot(kPhaseVapour, A, B);
    EXPECT_NEAR(zl * kRGas * T / P, 0.1276833111469871, 1e-8);  // m3/kmol
    EXPECT_NEAR(zv * kRGas * T / P, 2.3458927102413516, 1e-9);
    EXPECT_EQ(PhaseTest(kPhaseLiquid, T, P, x, "SRK", komp, kij), 0);
    EXPECT_EQ(PhaseTest(kPhaseVapour, T, P, x, "srk", komp, kij), 1);
    EXPECT_EQ(PhaseTest(kPhaseLiquid, T, P, x, "Antoine", komp, kij), 0);
    EXPECT_EQ(PhaseTest(kPhaseVapour, T, P, x, "ANTOINE", komp, kij), 1);
    EXPECT_EQ(PhaseTest(kPhaseVapour, T, P, x, "NRTL", komp, kij), 0);
    EXPECT_THAT(Logged(), IsEmpty());
}

// Far above the critical temperature the isotherm has no spinodal pair: the spinodal quartic
// has fewer than four real roots and either phase is classed as vapour.
TEST_F(SrkTest, SupercriticalIsVapour) {
    const Comps komp = {KompRec{}, Methane()};
    const KijMatrix kij(1);
    const auto x = X({1.0});
    const double T = 400, P = 5000;
    const double rt = kRGas * T;
    const double a = EOS_MixA(T, P, x, komp, kij) * rt * rt / P;
    const double b = EOS_MixB(T, P, x, komp) * rt / P;
    std::array<double, 5> re{}, im{};
    int count = 0;
    Quartic_Solve({-a * b * b * b, 0, rt * b * b + 3 * a * b, 2 * rt * b - 2 * a, rt}, re, im,
                  count);
    EXPECT_LT(count, 4);
    EXPECT_EQ(PhaseTest(kPhaseLiquid, T, P, x, "SRK", komp, kij), 1);
    EXPECT_EQ(PhaseTest(kPhaseVapour, T, P, x, "SRK", komp, kij), 1);
}

// At the reference saturation pressure the liquid and vapour fugacity coefficients agree;
// a little above it the liquid is the stable phase (K < 1), a little below the vapour.
TEST_F(SrkTest, ButaneSaturationByEqualFugacities) {
    const Comps komp = {KompRec{}, Butane()};
    const KijMatrix kij(1);
    const auto x = X({1.0});
    const double T = 350, psat = 957.3885495810821;
    std::array<double, kMaxComp + 1> phiV{}, phiL{};
    FugacityCoef(1, T, psat, x, "SRK", komp, kij, phiV);
    FugacityCoef(2, T, psat, x, "SRK", komp, kij, phiL);
    EXPECT_NEAR(phiV[1], 0.8449341491625636, 1e-9);
    EXPECT_NEAR(phiL[1] / phiV[1], 1.0, 1e-9);

    std::vector<double> K(2);
    for (double p : {psat * 1.01, psat * 0.99}) {
        ASSERT_EQ(KValues(T, p, x, x, "SRK", komp, kij, K), 2);
        EXPECT_EQ(K[1]<1, p> psat) << p;
    }
}

// A binary with an interaction coefficient: phase Z and fugacity coefficients.
TEST_F(SrkTest, BinaryWithKijMatchesReference) {
    const Comps komp = {KompRec{}, Methane(), Butane()};
    KijMatrix kij(2);
    kij(1, 2) = kij(2, 1) = 0.02;
    const auto xl = X({0.1, 0.9});
    const auto yv = X({0.8, 0.2});
    std::array<double, kMaxComp + 1> phiV{}, phiL{};
    EXPECT_NEAR(FugacityCoef(2, 300, 3000, xl, "SRK", komp, kij, phiL), 0.12647088302332132, 1e-10);
    EXPECT_NEAR(FugacityCoef(1, 300, 3000, yv, "SRK", komp, kij, phiV), 0.8682304775143417, 1e-10);
    EXPECT_NEAR(phiL[1], 5.981689004644072, 1e-8);
    EXPECT_NEAR(phiL[2], 0.09081283683609588, 1e-10);
    EXPECT_NEAR(phiV[1], 0.973093138148251, 1e-10);
    EXPECT_NEAR(phiV[2], 0.5849050564852083, 1e-10);

    std::vector<double> K(3);
    EXPECT_EQ(KValues(300, 3000, xl, yv, "SRK", komp, kij, K), 2);
    EXPECT_NEAR(K[1], 6.147087848165218, 1e-8);
    EXPECT_NEAR(K[2], 0.15526081682693138, 1e-9);

    // Without the coefficient the answer moves: the matrix is used.
    const KijMatrix none(2);
    FugacityCoef(2, 300, 3000, xl, "SRK", komp, none, phiL);
    EXPECT_GT(std::fabs(phiL[1] - 5.981689004644072), 0.05);
}

// The Z root's special cases: one real root, no positive root, an unknown phase.
TEST_F(SrkTest, ZRootCases) {
    // Supercritical: one real root, both phases take it.
    EXPECT_EQ(EOS_ZRoot(0, 0.05, 0.01), EOS_ZRoot(1, 0.05, 0.01));
    // A = 0, B = -0.5: z (z - 0.5)^2; the root 0 is not positive.
    EXPECT_NEAR(EOS_ZRoot(0, 0, -0.5), 0.5, 1e-9);
    // A = B = 0: z^2 (z - 1): the liquid root is 1 too.
    EXPECT_NEAR(EOS_ZRoot(0, 0, 0), 1.0, 1e-9);
    // B = -1.4, A = 5 / 1.4: z^3 - z^2 + 3.0114 z + 5 has one real root, in (-1, 0).
    EXPECT_EQ(EOS_ZRoot(0, 5 / 1.4, -1.4), 1e6);
    EXPECT_EQ(EOS_ZRoot(1, 5 / 1.4, -1.4), 0.0);
    EXPECT_THAT(Logged(), IsEmpty());
    EXPECT_EQ(EOS_ZRoot(2, 0.05, 0.01), 0.0);
    EXPECT_THAT(Logged(), ElementsAre("Error! Unknown phase for Z. Return 0."));
}

std::vector<double> Sorted(const std::array<double, 4>& r, int n) {
    std::vector<double> v(r.begin() + 1, r.begin() + 1 + n);
    std::sort(v.begin(), v.end());
    return v;
}

// Cubic roots against numpy.roots (srk_reference.py). The trigonometric branch works with
// pi to ten digits, so three real roots carry errors of a few 1e-9.
TEST_F(SrkTest, CubicRootsMatchNumpy) {
    struct Case {
        std::array<double, 4> c;  // c[k] multiplies v^k
        std::vector<double> roots;
    };
    const Case cases[] = {
        {{24, -22, -4, 2}, {-3, 1, 4}},  // three real roots, q > 0
        {{-8, 0, 0, 1}, {2, 2, 2}},      // one real root (complex pair -1 +- 1.732i)
        {{-8, 12, -6, 1}, {2, 2, 2}},    // triple root; numpy gives 2 +- 1e-5
        {{6, -11, 6, -1}, {1, 2, 3}},    // negative leading coefficient
    };
    for (const Case& c : cases) {
        std::array<double, 4> r{};
        int n = 0;
        Cubic_Solve(c.c, r, n);
        ASSERT_EQ(n, 3);
        const std::vector<double> got = Sorted(r, 3);
        for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.roots[k], 1e-8) << k;
    }
    std::array<double, 4> r{1, 1, 1, 1};
    int n = 5;
    Cubic_Solve({1, 2, 3, 0}, r, n);
    EXPECT_EQ(n, 0);
    EXPECT_THAT(r, ElementsAre(0, 0, 0, 0));
}

// Quartic roots against numpy.roots: real parts and imaginary parts of each pair.
TEST_F(SrkTest, QuarticRootsMatchNumpy) {
    struct Case {
        std::array<double, 5> c;
        int count;
        std::vector<std::pair<double, double>> roots;  // sorted by real, then imaginary part
    };
    const Case cases[] = {
        {{24, -50, 35, -10, 1}, 4, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {{-7, 5, -1, 3, 2},
         2,
         {{-2.39747721, 0}, {0.00460488, -1.28198253}, {0.00460488, 1.28198253}, {0.88826744, 0}}},
        // biquadratic (no odd powers): the resolvent gives W = 0 up to rounding
        {{4, 0, 5, 0, 1}, 0, {{0, -2}, {0, -1}, {0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        std::array<double, 5> re{}, im{};
        int n = -1;
        Quartic_Solve(c.c, re, im, n);
        EXPECT_EQ(n, c.count);
        std::vector<std::pair<double, double>> got;
        for (int k = 1; k <= 4; ++k) got.emplace_back(re[k], im[k]);
        std::sort(got.begin(), got.end(), [](auto a, auto b) {
            if (std::fabs(a.first - b.first) > 1e-6) return a.first < b.first;
            return a.second < b.second;
        });
        // Pure imaginary roots: sort by the imaginary part alone.
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k].first, c.roots[k].first, 1e-7) << k;
            EXPECT_NEAR(std::fabs(got[k].second), std::fabs(c.roots[k].second), 1e-7) << k;
        }
    }
    std::array<double, 5> re{}, im{};
    int n = 9;
    Quartic_Solve({1, 2, 3, 4, 0}, re, im, n);
    EXPECT_EQ(n, 0);
    EXPECT_THAT(re, ElementsAre(0, 0, 0, 0, 0));
    EXPECT_THAT(Logged(), ElementsAre("Error! Not quartic equation."));
}

// Missing critical data: estimates and defaults with their message at every evaluation.
TEST_F(SrkTest, MissingCriticalDataIsEstimatedWithMessages) {
    EXPECT_NEAR(350 / ReducedTemp(350, 350, 0), 526.05, 0.005);
    EXPECT_NEAR(ReducedTemp(350, 0, 0), 0.7, 1e-15);
    EXPECT_NEAR(ReducedPres(1000, 0), 0.2, 1e-15);
    EXPECT_THAT(Logged(), ElementsAre("Warning! Critical temperature estimated.",
                                      "Error! Critical temperature missing. Assume 500 K.",
                                      "Error! Unknown critical pressure. Assume 50 bara."));

    // Edmister with the critical pressure in bar.
    KompRec k = Comp("X", 272.6599f, 425.125f, 3796, 0);
    const double w = 3.0 / 7.0 * std::log10(37.96f) * 272.6599f / (425.125f - 272.6599f) - 1;
    EXPECT_NEAR(EOS_SlopeM(k), 0.48 + 1.574 * w - 0.176 * w * w, 1e-7);
    k.TC = 0;
    EXPECT_NEAR(EOS_SlopeM(k), 0.48 + 1.574 * 0.3 - 0.176 * 0.09, 1e-12);
    EXPECT_THAT(Logged(), ElementsAre("Warning! Accentric factor estimated.",
                                      "Error! Accentric factor missing. Assume 0.3"));

    // Far above the critical temperature the alpha function is held at 1e-18.
    const KompRec h = Comp("H", 20, 33, 1300, -0.2f);
    EXPECT_EQ(EOS_Alpha(1e5, h), 1e-18);
    EXPECT_EQ(Log10Safe(0), 1e-12);
    EXPECT_EQ(Log10Safe(-3), 1e-12);
    EXPECT_NEAR(Log10Safe(1000), 3, 1e-15);
}

TEST_F(SrkTest, MixtureHelpers) {
    Comps komp = {KompRec{}, Comp(" water ", 0, 0, 0, 0), Methane()};
    komp[1].MW = 18.015f;
    komp[2].MW = 16.043f;
    EXPECT_NEAR(MolWeight_Mix(X({0.25, 0.75}), komp), 0.25 * 18.015f + 0.75 * 16.043f, 1e-12);
    EXPECT_FALSE(IsPureWater(X({0.999, 0.001}), komp));
    EXPECT_TRUE(IsPureWater(X({0.9991, 0.0009}), komp));
    EXPECT_FALSE(IsPureWater(X({0.0, 1.0}), komp));
}

// Faults reach the caller as RtError; nothing returns inf or NaN.
TEST_F(SrkTest, FaultsRaiseInsteadOfNaN) {
    const Comps komp = {KompRec{}, Butane()};
    const KijMatrix kij(1);
    std::array<double, kMaxComp + 1> phi{};
    const auto none = X({0.0});
    // An empty composition: B = 0.
    EXPECT_THROW(FugacityCoef(1, 350, 1000, none, "SRK", komp, kij, phi), RtError);
    // A composition array shorter than the component list.
    const std::vector<double> shortX(1, 1.0);
    EXPECT_THROW(EOS_MixB(350, 1000, shortX, komp), RtError);
    // Matrix smaller than the component list.
    EXPECT_THROW(EOS_MixA(350, 1000, X({1.0}), komp, KijMatrix(0)), RtError);
    // A negative temperature has no reduced square root.
    EXPECT_THROW(EOS_Alpha(-1, Butane()), RtError);
    EXPECT_THROW(EOS_ZRoot(1, 1e300, 1e300), RtError);
}

// Within a flash the SRK terms of a state, and the fugacity coefficients of a composition met
// again there, are kept and reused: every routine that takes them gives the bits it gives
// without them, at states met again after others pushed them out, for compositions that
// differ in their last bit, for rows of kij that are all 0 and rows that are not, and for
// component data changed between two flashes or handed over in another array.
class KeptSrkTermsTest : public FlashTest {
  protected:
    // Every value the kept terms serve, over states and compositions: a composition asked again
    // on either root, a bit off and after another (the fugacities and the departure functions
    // kept with a state's terms: DepartureOf).
    static std::vector<double> Values(const std::vector<KompRec>& komp, const KijMatrix& kij) {
        std::vector<double> v;
        const auto x1 = X({0.4, 0.3, 0.2, 0.1});
        const auto x1b = [&x1] {
            auto x = x1;
            x[4] = std::nextafter(x[4], 1.0);
            return x;
        }();
        const auto x2 = X({0.05, 0.15, 0.3, 0.5});
        const double states[][2] = {{250, 2000}, {300, 2000}, {300, 4000}, {350, 500},
                                    {400, 3000}, {250, 2000}, {300, 2000}};
        for (const auto& [T, P] : states) {
            for (const auto* x : {&x1, &x1, &x1b, &x2, &x1}) {
                std::array<double, kMaxComp + 1> phi{};
                for (int phase : {1, 2}) {
                    v.push_back(FugacityCoef(phase, T, P, *x, "SRK", komp, kij, phi));
                    v.insert(v.end(), phi.begin() + 1, phi.begin() + 5);
                }
                for (int16_t phase : {0, 1}) {
                    v.push_back(Enthalpy(phase, T, P, *x, komp, kij));
                    v.push_back(Entropy(phase, T, P, *x, komp, kij));
                }
                v.push_back(EOS_MixA(T, P, *x, komp, kij));
                v.push_back(EOS_MixB(T, P, *x, komp));
                v.push_back(PhaseTest(0, T, P, *x, "SRK", komp, kij));
            }
        }
        return v;
    }
    static bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 8) == 0;
    }
};

TEST_F(KeptSrkTermsTest, KeptTermsGiveTheBitsOfFreshOnes) {
    Load({"METHANE", "PROPANE", "N-BUTANE", "N-HEXANE"});
    MethodFlashH = "SRK";
    // Rows 1, 2 and 4 hold a coefficient, row 3 none.
    gKij(1, 2) = gKij(2, 1) = 0.02;
    gKij(1, 4) = gKij(4, 1) = 0.04;
    const std::vector<double> fresh = Values(gKomp, gKij);
    {
        const SrkTermsKept kept;
        EXPECT_TRUE(SameBits(Values(gKomp, gKij), fresh));
    }
    // Data changed in place after a flash, and another array within one.
    gKomp[3].TC += 10;
    const std::vector<double> changed = Values(gKomp, gKij);
    EXPECT_FALSE(SameBits(changed, fresh));
    std::vector<KompRec> other = gKomp;
    other[2].Acc *= 1.5f;
    const std::vector<double> otherFresh = Values(other, gKij);
    {
        const SrkTermsKept kept;
        EXPECT_TRUE(SameBits(Values(gKomp, gKij), changed));
        EXPECT_TRUE(SameBits(Values(other, gKij), otherFresh));
        EXPECT_TRUE(SameBits(Values(gKomp, gKij), changed));
    }
    EXPECT_THAT(Logged(), IsEmpty());
}

// A component without its acentric factor is estimated, and told so, at every evaluation
// within a flash as outside one.
TEST_F(KeptSrkTermsTest, MissingConstantsAreToldAtEveryEvaluation) {
    Load({"METHANE", "N-BUTANE"});
    gKomp[2].Acc = 0;
    std::array<double, kMaxComp + 1> phi{};
    auto twice = [&] {
        for (int k = 0; k < 2; ++k)
            FugacityCoef(2, 300, 1000, X({0.5, 0.5}), "SRK", gKomp, gKij, phi);
        return Logged();
    };
    const auto outside = twice();
    EXPECT_EQ(outside.size(), 2u);
    const SrkTermsKept kept;
    EXPECT_EQ(twice(), outside);
}

TEST_F(KeptSrkTermsTest, KeptTermsGiveTheBitsOfFreshOnesWithWaterPairs) {
    Load({"WATER", "METHANE", "N-HEXANE", "METHANOL"});
    MethodFlashH = "SRK";
    KijMatrix kij(4);
    kij(2, 3) = kij(3, 2) = 0.03;
    WaterPairCoef c;
    c.aq = {-0.3, 0.25, -0.02};
    c.np = {0.5, 0.02, 0.04};
    c.tLow = 273.15;
    c.tHigh = 373.15;  // the states at 400 K lie outside
    ASSERT_TRUE(kij.SetWaterPair(1, 2, c));
    c.aq = {-0.27, 0.18, -0.03};
    ASSERT_TRUE(kij.SetWaterPair(1, 3, c));
    c.aq = {-0.1, 0.03, 0};
    c.np = {-0.06, 0.02, 0};
    ASSERT_TRUE(kij.SetWaterPair(1, 4, c));
    const std::vector<double> fresh = Values(gKomp, kij);
    const SrkTermsKept kept;
    EXPECT_TRUE(SameBits(Values(gKomp, kij), fresh));
}

// Water's pairs mix by its mole fraction (a_wj = sqrt(a_w a_j)(1 - kij_np - (kij_aq - kij_np)
// x_w)) with coefficients that move with temperature: the fugacity coefficients must still be
// the derivatives of one residual Gibbs energy, and the departure sums its temperature
// derivative, or flashes and heat balances part ways. Checked by differences of the mixture's
// own A at compositions and temperatures inside the pairs' range, past its ends where the
// coefficients level off, and beyond (where they are held); and the departure has no step at
// either end, where a coefficient held flat from the end itself stepped the enthalpy.
TEST_F(SrkTest, WaterPairsMixAsOneGibbsEnergy) {
    const Comps komp = {KompRec{}, Comp("WATER", 373.124f, 647.096f, 22064, 0.3443f), Methane(),
                        Comp("N-HEXANE", 341.86f, 507.82f, 3034, 0.3013f)};
    KijMatrix kij(3);
    kij(2, 3) = kij(3, 2) = 0.03;
    WaterPairCoef c;
    c.aq = {-0.34, 0.27, -0.012};
    c.np = {0.5, 0.037, -0.013};
    c.tLow = 273.15;
    c.tHigh = 423.15;
    ASSERT_TRUE(kij.SetWaterPair(1, 2, c));
    c.aq = {-0.27, 0.18, -0.032};
    c.np = {0.5, 0.0, 0.051};
    ASSERT_TRUE(kij.SetWaterPair(1, 3, c));
    // G_res / RT of n moles of liquid x at (T, P).
    auto gRes = [&](const std::array<double, kMaxComp + 1>& n, double T, double P) {
        double sum = 0;
        for (int i = 1; i <= 3; ++i) sum += n[i];
        std::array<double, kMaxComp + 1> x{};
        for (int i = 1; i <= 3; ++i) x[i] = n[i] / sum;
        const double A = EOS_MixA(T, P, x, komp, kij), B = EOS_MixB(T, P, x, komp);
        const double Z = EOS_ZRoot(0, A, B);
        return sum * (Z - 1 - std::log(Z - B) - A / B * std::log(1 + B / Z));
    };
    for (const auto& [x, T] :
         {std::pair{X({0.95, 0.03, 0.02}), 320.0}, std::pair{X({0.4, 0.3, 0.3}), 360.0},
          std::pair{X({0.01, 0.2, 0.79}), 300.0}, std::pair{X({0.7, 0.2, 0.1}), 450.0},
          std::pair{X({0.95, 0.03, 0.02}), 268.0}, std::pair{X({0.4, 0.3, 0.3}), 428.0}}) {
        SCOPED_TRACE(::testing::Message() << "x_w " << x[1] << " at " << T << " K");
        const double P = 5000;
        std::array<double, kMaxComp + 1> phi{};
        FugacityCoef(2, T, P, x, "SRK", komp, kij, phi);
        for (int i = 1; i <= 3; ++i) {
            auto up = x, down = x;
            const double h = 1e-6;
            up[i] += h;
            down[i] -= h;
            EXPECT_NEAR(std::log(phi[i]), (gRes(up, T, P) - gRes(down, T, P)) / (2 * h), 2e-6)
                << "component " << i;
        }
        // a - T da/dT and -T da/dT (times P / (RT)^2) against differences of a(T).
        auto a = [&](double t) { return EOS_MixA(t, P, x, komp, kij) * t * t; };
        const double h = 1e-3, dadT = (a(T + h) - a(T - h)) / (2 * h);
        const SrkDepartureSums sums = DepartureSums(T, P, x, komp, kij);
        EXPECT_NEAR(sums.sumH, (a(T) - T * dadT) / (T * T), 1e-6 * std::fabs(sums.sumH));
        EXPECT_NEAR(sums.sumS, -T * dadT / (T * T), 1e-6 * std::fabs(sums.sumH));
    }
    for (const double end : {c.tLow, c.tHigh}) {
        const std::array<double, kMaxComp + 1> x = X({0.95, 0.03, 0.02});
        const SrkDepartureSums in = DepartureSums(end, 5000, x, komp, kij),
                               out = DepartureSums(end * (1 + (end == c.tLow ? -1 : 1) * 1e-9),
                                                   5000, x, komp, kij);
        EXPECT_NEAR(out.sumH, in.sumH, 1e-7 * std::fabs(in.sumH)) << "at " << end << " K";
    }
}

}  // namespace
}  // namespace nolv::test
