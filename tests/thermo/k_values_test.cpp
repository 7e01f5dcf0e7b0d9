#include "thermo/k_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "thermo/komp_db.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"
#include "thermo/thermo_fixture.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

KompRec Comp(const char* name, float tbp, float tc, float pc, float acc) {
    KompRec k;
    k.Name = name;
    k.TBP = tbp;
    k.TC = tc;
    k.PC = pc;
    k.Acc = acc;
    return k;
}

std::array<double, kMaxComp + 1> X(std::initializer_list<double> v) {
    std::array<double, kMaxComp + 1> x{};
    size_t i = 1;
    for (double d : v) x[i++] = d;
    return x;
}

class KValuesTest : public ThermoTest {};

// Without vapour-pressure coefficients the K values are Wilson's, with a warning per
// component once a run. Reference: srk_reference.py (Wilson's equation with the table's
// constants).
TEST_F(KValuesTest, WilsonEstimateWithoutCoefficients) {
    NewRun();  // a run of its own
    const std::vector<KompRec> komp = {KompRec{},
                                       Comp("PROPANE", 231.036f, 369.89f, 4251.2f, 0.1521f),
                                       Comp("N-BUTANE", 272.6599f, 425.125f, 3796, 0.201f)};
    const KijMatrix kij(2);
    std::vector<double> K(3);
    EXPECT_EQ(KValues(320, 500, X({0.5, 0.5}), X({0.5, 0.5}), "antoine", komp, kij, K), 2);
    EXPECT_NEAR(K[1], 3.238959646259067, 1e-12);
    EXPECT_NEAR(K[2], 0.9113690078407047, 1e-12);
    EXPECT_THAT(Logged(), ElementsAre("Warning! Vapor pressure estimated. Component PROPANE.",
                                      "Warning! Vapor pressure estimated. Component N-BUTANE."));
    // Later evaluations in the run say nothing more.
    for (double T : {300.0, 330.0})
        EXPECT_EQ(KValues(T, 500, X({0.5, 0.5}), X({0.5, 0.5}), "antoine", komp, kij, K), 2);
    EXPECT_THAT(Logged(), ::testing::IsEmpty());

    // Without an acentric factor there is no estimate: 100 kPa and the error.
    KompRec bare = komp[1];
    bare.Acc = 0;
    EXPECT_EQ(VapourPressure(320, bare), 100.0);
    EXPECT_THAT(Logged(), ElementsAre("Error! Vapor pressure missing. Assume 1 bara."));
}

// The phase hints of both methods, and the refusals.
TEST_F(KValuesTest, PhaseHintsAndRefusals) {
    const std::vector<KompRec> komp = {KompRec{},
                                       Comp("METHANE", 111.6672f, 190.564f, 4599.2f, 0.01142f),
                                       Comp("N-BUTANE", 272.6599f, 425.125f, 3796, 0.201f)};
    const KijMatrix kij(2);
    std::vector<double> K(3);
    struct Case {
        const char* what;
        const char* method;
        double T, P;
        std::array<double, kMaxComp + 1> x, y;
        int hint;
    };
    const Case cases[] = {
        {"all-zero liquid: tau 0", "ANTOINE", 300, 1000, X({0, 0}), X({0.5, 0.5}), 2},
        {"tau above 1", "ANTOINE", 300, 1000, X({0.9, 0.1}), X({0.5, 0.5}), 1},
        {"tau below 1", "ANTOINE", 300, 1000, X({0.1, 0.9}), X({0.5, 0.5}), 2},
        {"two SRK roots", "SRK", 300, 1000, X({0.02, 0.98}), X({0.8, 0.2}), 2},
        {"supercritical: one SRK root", "SRK", 500, 1000, X({0.5, 0.5}), X({0.5, 0.5}), 1},
        {"Z of vapour below liquid's", "SRK", 300, 1000, X({0.8, 0.2}), X({0.02, 0.98}), 1},
    };
    for (const Case& c : cases) {
        std::fill(K.begin(), K.end(), -1.0);
        EXPECT_EQ(KValues(c.T, c.P, c.x, c.y, c.method, komp, kij, K), c.hint) << c.what;
        EXPECT_GT(K[1], 0) << c.what;
        EXPECT_GT(K[2], 0) << c.what;
        Logged();
    }

    std::vector<double> wrong(2, -1.0);
    EXPECT_EQ(KValues(300, 1000, X({0.5, 0.5}), X({0.5, 0.5}), "SRK", komp, kij, wrong), 0);
    EXPECT_THAT(wrong, ElementsAre(-1.0, -1.0));
    EXPECT_THAT(Logged(), ElementsAre("Error! Incorrect array sizes for K values."));
    std::fill(K.begin(), K.end(), -1.0);
    EXPECT_EQ(KValues(300, 1000, X({0.5, 0.5}), X({0.5, 0.5}), "PR", komp, kij, K), 0);
    EXPECT_THAT(K, ElementsAre(-1.0, -1.0, -1.0));

    // Another method leaves the row and gives Z = 1e-9.
    std::array<double, kMaxComp + 1> phi{};
    phi[1] = 7;
    EXPECT_EQ(FugacityCoef(1, 300, 1000, X({0.5, 0.5}), "PR", komp, kij, phi), 1e-9);
    EXPECT_EQ(phi[1], 7.0);
}

// The shipped vapour-pressure coefficients give about one atmosphere at each component's
// normal boiling point (where the boiling point lies in the equation's range).
TEST_F(KValuesTest, ShippedCoefficientsBoilAtOneAtmosphere) {
    UseShippedLib();
    KompRec count;
    Komp_GetRecord(-1, count);
    int checked = 0;
    for (int32_t r = 2; r <= count.Number; ++r) {
        KompRec k;
        Komp_GetRecord(r, k);
        if (k.AntA == 0 || k.TBP < k.AntTMin || k.TBP > k.AntTMax) continue;
        if (KompNameIs(k, "WATER")) continue;  // IF97 below the critical point
        EXPECT_NEAR(VapourPressure(k.TBP, k) / 101.325, 1.0, 0.03) << k.Name.Trimmed();
        ++checked;
    }
    EXPECT_GT(checked, 40);
    EXPECT_THAT(Logged(), IsEmpty());
}

// Water: its own coefficients at and above the critical temperature; IAPWS-IF97 below it.
TEST_F(KValuesTest, WaterVapourPressure) {
    KompRec w = Comp(" Water ", 373.1243f, 647.096f, 22064, 0.3443f);
    w.AntA = static_cast<float>(std::log(500.0));
    w.AntC = 1;
    EXPECT_NEAR(VapourPressure(700, w), 500, 1e-3);
    EXPECT_NEAR(VapourPressure(373.15, w), 101.418, 0.001);  // 1000 x IF97 0.101418 MPa
    EXPECT_THAT(Logged(), IsEmpty());
}

// Faults: the vapour pressure traps its own and gives 0 (a fugacity coefficient of 1e-99
// after the clamp); coefficients beyond 1e99 are held there.
TEST_F(KValuesTest, VapourPressureFaultsAndClamps) {
    KompRec k = Comp("X", 300, 500, 4000, 0.2f);
    k.AntA = 10;
    k.AntB = -3000;
    k.AntC = -300;  // C + T = 0 at 300 K
    EXPECT_EQ(VapourPressure(300, k), 0.0);
    EXPECT_THAT(Logged(), ElementsAre("Error! Err = 11 : Division by zero"));

    const std::vector<KompRec> komp = {KompRec{}, k};
    const KijMatrix kij(1);
    std::array<double, kMaxComp + 1> phi{};
    EXPECT_EQ(FugacityCoef(2, 300, 1000, X({1}), "ANTOINE", komp, kij, phi), 0.001);
    EXPECT_EQ(phi[1], 1e-99);
    Logged();
    k.AntC = 0;
    const std::vector<KompRec> komp2 = {KompRec{}, k};
    FugacityCoef(2, 400, 1e-120, X({1}), "ANTOINE", komp2, kij, phi);
    EXPECT_EQ(phi[1], 1e99);
}

// The SRK step in two parts (SrkKStep: roots first, K values later, the compositions changed in
// between) gives KValues' hint, K and ln K bit for bit, with the state's terms kept and without;
// and a mixture's kept roots (MixtureRoots) are EOS_ZRoot's on SrkMix::Set's A and B.
TEST_F(KValuesTest, SrkStepInPartsIsKValues) {
    const std::vector<KompRec> komp = {KompRec{},
                                       Comp("PROPANE", 231.036f, 369.89f, 4251.2f, 0.1521f),
                                       Comp("N-BUTANE", 272.6599f, 425.125f, 3796, 0.201f),
                                       Comp("N-PENTANE", 309.21f, 469.7f, 3370, 0.251f)};
    KijMatrix kij(3);
    kij(1, 2) = kij(2, 1) = 0.0033;
    struct Case {
        double T, P;
        std::array<double, kMaxComp + 1> x, y;
    };
    const Case cases[] = {
        {303.15, 1540, X({0.2, 0.3, 0.5}), X({0.2, 0.3, 0.5})},  // one root, one liquid
        {330, 800, X({0.15, 0.3, 0.55}), X({0.45, 0.35, 0.2})},  // two phases
        {420, 300, X({0.3, 0.3, 0.4}), X({0.6, 0.3, 0.1})},      // a vapour
        {250, 50, X({0.05, 0.15, 0.8}), X({0.7, 0.25, 0.05})},   // cold, low pressure
    };
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (const bool keep : {false, true}) {
        std::optional<SrkTermsKept> kept;
        if (keep) kept.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "T " << c.T << " keep " << keep);
            std::vector<double> K(4), K2(4);
            std::array<double, kMaxComp + 1> lnK{}, lnK2{};
            const int hint = KValues(c.T, c.P, c.x, c.y, "SRK", komp, kij, K, lnK.data());
            std::array<double, kMaxComp + 1> x = c.x, y = c.y;
            SrkKStep step;
            EXPECT_EQ(step.Roots(c.T, c.P, x, y, komp, kij), hint);
            x.fill(0.25);
            y.fill(0.5);
            step.Take(K2, lnK2.data());
            for (int i = 1; i <= 3; ++i) {
                EXPECT_EQ(bits(K2[i]), bits(K[i])) << i;
                EXPECT_EQ(bits(lnK2[i]), bits(lnK[i])) << i;
            }
            for (const auto& w : {c.x, c.y}) {
                // Twice: the second is the kept one where the terms are kept.
                for (int again = 0; again < 2; ++again) {
                    const SrkMixRoots r = MixtureRoots(c.T, c.P, w, komp, kij);
                    SrkMix m;
                    m.Set(c.T, c.P, w, komp, kij);
                    EXPECT_EQ(bits(r.A), bits(m.A));
                    EXPECT_EQ(bits(r.B), bits(m.B));
                    EXPECT_EQ(bits(r.Z[kPhaseLiquid]), bits(EOS_ZRoot(kPhaseLiquid, m.A, m.B)));
                    EXPECT_EQ(bits(r.Z[kPhaseVapour]), bits(EOS_ZRoot(kPhaseVapour, m.A, m.B)));
                }
            }
        }
    }
}

}  // namespace
}  // namespace nolv::test
