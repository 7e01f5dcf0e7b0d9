#include "thermo/pseudo_comp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "thermo/komp_db.h"
#include "thermo/thermo_fixture.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

PseudoRec Typed(float tbp, float den) {
    PseudoRec p;
    p.Input.TBP = tbp;
    p.Input.LDenStd = den;
    p.Input.Name = "CUT";
    return p;
}

class PseudoTest : public ThermoTest {};

// Estimates from the boiling point and density alone. Reference values: srk_reference.py,
// the Riazi-Daubert correlations for MW, TC, PC and HVap and the Lee-Kesler acentric factor
// as published, each stored value rounded to a 32-bit float; Cp at 300 K from the Kesler-Lee
// coefficients; the viscosity line from the API kinematic viscosity correlation and Rackett
// densities.
// The estimates were fitted to fractions boiling up to 850 K with molecular weights of 70 to
// 700: a weight or boiling point beyond them (given or estimated) is said, naming the cut.
TEST_F(PseudoTest, WeightsOutsideTheCorrelationsAreSaid) {
    struct Case {
        float tbp, den, mw;
        const char* warning;  // nullptr: none
    };
    const Case cases[] = {
        {450, 780, 1,
         "Warning! Pseudo-component CUT: MW 1.0 outside the 70 to 700 of the "
         "estimate's correlations."},
        {450, 780, 1000,
         "Warning! Pseudo-component CUT: MW 1000.0 outside the 70 to 700 of the "
         "estimate's correlations."},
        {900, 1000, 0,
         "Warning! Pseudo-component CUT: NBP 900.0 K above the 850 K of the "
         "estimate's correlations."},
        {450, 780, 0, nullptr},  // estimated 144.3
        {450, 780, 120, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mw);
        std::vector<PseudoRec> pseudo(1);
        pseudo.push_back(Typed(c.tbp, c.den));
        pseudo[1].Input.MW = c.mw;
        PseudoPropertyFunction(pseudo);
        const auto log = Logged();
        if (c.warning == nullptr)
            EXPECT_THAT(log, IsEmpty());
        else
            EXPECT_THAT(log, ::testing::Contains(std::string(c.warning)));
    }
}

TEST_F(PseudoTest, EstimatesMatchPublishedCorrelations) {
    struct Case {
        float tbp, den;
        double mw, tc, pc, acc, zc, vc, hvap, cp300, antA, antB, viscA, viscB;
    };
    const Case cases[] = {
        {450, 780, 144.33872985839844, 637.0745849609375, 2330.092041015625, 0.40569958090782166,
         0.25447070598602295, 0.5784489512443542, 39616.1484375, 220.54163466766477,
         14.574895858764648, -4052.321044921875, -4.117528438568115, 1207.8414306640625},
        {520, 860, 187.30270385742188, 720.6200561523438, 2113.716064453125, 0.47312209010124207,
         0.24900679290294647, 0.7057988047599792, 46765.125, 266.79200379829854, 14.879128456115723,
         -4894.3994140625, -4.89227819442749, 1767.3740234375},
    };
    std::vector<PseudoRec> pseudo(1);
    for (const Case& c : cases) pseudo.push_back(Typed(c.tbp, c.den));
    PseudoPropertyFunction(pseudo);
    EXPECT_THAT(Logged(), IsEmpty());
    EXPECT_THAT(host_.messages, IsEmpty());
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const KompRec& r = pseudo[k + 1].Calc;
        const double rel = 1e-6;
        EXPECT_NEAR(r.MW, c.mw, rel * c.mw) << k;
        EXPECT_NEAR(r.TC, c.tc, rel * c.tc) << k;
        EXPECT_NEAR(r.PC, c.pc, rel * c.pc) << k;
        EXPECT_NEAR(r.Acc, c.acc, rel * c.acc) << k;
        EXPECT_NEAR(r.ZC, c.zc, rel * c.zc) << k;
        EXPECT_NEAR(r.VC, c.vc, rel * c.vc) << k;
        EXPECT_NEAR(r.HVap, c.hvap, rel * c.hvap) << k;
        EXPECT_NEAR(r.CpA + r.CpB * 300 + r.CpC * 300 * 300, c.cp300, 1e-5 * c.cp300) << k;
        EXPECT_NEAR(r.AntA, c.antA, rel * std::fabs(c.antA)) << k;
        EXPECT_NEAR(r.AntB, c.antB, rel * std::fabs(c.antB)) << k;
        EXPECT_EQ(r.AntC, -43.0f);
        EXPECT_EQ(r.AntTMax, r.TC);
        EXPECT_EQ(r.LDen, c.den);
        EXPECT_EQ(r.TDen, 288.7f);
        EXPECT_EQ(r.Formula.Trimmed(), "CxHx");
        EXPECT_EQ(r.ViscType, 3.0f);
        // ln mu = A + B / T through the API kinematic viscosities at 100 F and 210 F
        EXPECT_NEAR(r.ViscA, c.viscA, 1e-5 * std::fabs(c.viscA)) << k;
        EXPECT_NEAR(r.ViscB, c.viscB, 1e-5 * c.viscB) << k;
    }
}

// Typed values are kept and feed the estimates that depend on them; partial sets of the
// grouped coefficients are estimated whole.
TEST_F(PseudoTest, GivenValuesAreKeptAndUsed) {
    std::vector<PseudoRec> base(2, PseudoRec{});
    base[1] = Typed(450, 780);
    std::vector<PseudoRec> plain = base;
    PseudoPropertyFunction(plain);

    std::vector<PseudoRec> given = base;
    KompRec& in = given[1].Input;
    in.MW = 150;
    in.TC = 650;
    in.Formula = "C10H22";
    in.CpA = 5;     // CpB missing: all five estimated
    in.LDen = 700;  // TDen missing: the standard density at 288.7 K
    in.AntA = 14;
    in.AntB = -4000;
    in.AntC = -50;
    in.AntTMax = 600;
    PseudoPropertyFunction(given);
    const KompRec& g = given[1].Calc;
    const KompRec& p = plain[1].Calc;
    EXPECT_EQ(g.MW, 150.0f);
    EXPECT_EQ(g.TC, 650.0f);
    EXPECT_EQ(g.Formula.Trimmed(), "C10H22");
    EXPECT_EQ(g.PC, p.PC);  // the estimate of PC does not use MW or TC
    EXPECT_EQ(g.HVap, p.HVap);
    EXPECT_NE(g.Acc, p.Acc);  // the typed TC feeds the acentric factor
    EXPECT_NE(g.VC, p.VC);
    EXPECT_NE(g.CpA, 5.0f);
    EXPECT_EQ(g.LDen, 780.0f);
    EXPECT_EQ(g.TDen, 288.7f);
    EXPECT_EQ(g.AntA, 14.0f);
    EXPECT_EQ(g.AntC, -50.0f);
    EXPECT_EQ(g.AntTMax, 600.0f);
    EXPECT_EQ(given[1].Input.CpA, 5.0f);
}

// Bad input: the three messages (and the weight a boiling point of 250 K gives, below the
// correlations' range), and the estimation goes on.
TEST_F(PseudoTest, BadInputMessages) {
    std::vector<PseudoRec> pseudo(4, PseudoRec{});
    pseudo[0].Calc.Name = "TEMPLATE";
    pseudo[1] = Typed(250, 700);
    pseudo[2] = Typed(400, 0.5f);
    pseudo[3] = Typed(0, 500);
    PseudoPropertyFunction(pseudo);
    EXPECT_THAT(Logged(),
                ElementsAre("Error! NBP below 300K and outside correlation range.",
                            "Warning! Pseudo-component CUT: MW 49.73 outside the 70 to 700 of "
                            "the estimate's correlations.",
                            "Error! NBP below 300K and outside correlation range."));
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0].text, "Error! Std liq density < 1. Assume 700 kg/m3.");
    EXPECT_EQ(host_.messages[1].text, "Error! Normal boiling point < 1. Assume 400 K.");
    EXPECT_GT(pseudo[1].Calc.TC, 250.0f);
    EXPECT_EQ(pseudo[2].Calc.LDenStd, 700.0f);
    EXPECT_EQ(pseudo[2].Input.LDenStd, 0.5f);
    EXPECT_EQ(pseudo[3].Calc.TBP, 400.0f);
    // Density 500 at 400 K: Kw above 15 is held at 15 (the Cp estimate shows it).
    std::vector<PseudoRec> capped(2, PseudoRec{});
    capped[1] = pseudo[3];
    PseudoPropertyFunction(capped);
    EXPECT_EQ(capped[1].Calc.MW, pseudo[3].Calc.MW);
    EXPECT_EQ(pseudo[0].Calc.Name.Trimmed(), "TEMPLATE");
}

// A failing step is reported and leaves its fields; nothing of one record's estimate
// depends on the record before it.
TEST_F(PseudoTest, FaultsStayWithTheirStepAndRecord) {
    std::vector<PseudoRec> pseudo(3, PseudoRec{});
    pseudo[1] = Typed(450, 780);
    pseudo[1].Input.TC = 43;  // 1 / (TC - 43) of the vapour-pressure curve divides by zero
    pseudo[1].Calc.AntB = 123;
    pseudo[2] = Typed(520, 860);
    PseudoPropertyFunction(pseudo);
    const auto log = Logged();
    ASSERT_FALSE(log.empty());
    EXPECT_THAT(log,
                testing::Contains("Error! In Pseudo property function = 11 : Division by zero"));
    EXPECT_EQ(pseudo[1].Calc.AntB, 123.0f);
    EXPECT_EQ(pseudo[1].Calc.TC, 43.0f);

    std::vector<PseudoRec> alone(2, PseudoRec{});
    alone[1] = Typed(520, 860);
    PseudoPropertyFunction(alone);
    EXPECT_EQ(EncodeKompRec(alone[1].Calc), EncodeKompRec(pseudo[2].Calc));

    std::vector<PseudoRec> empty(1, PseudoRec{});
    empty[0].Input.TBP = 1;
    PseudoPropertyFunction(empty);
    EXPECT_EQ(empty[0].Calc.TBP, 0.0f);
}

}  // namespace
}  // namespace nolv::test
