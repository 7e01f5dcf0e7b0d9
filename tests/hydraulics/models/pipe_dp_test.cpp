#include "hydraulics/models/pipe_dp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/holdup.h"
#include "hydraulics/models/sonic.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class PipeDP : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;
        gRunLog.clear();
        Patm = 101.325;
        MethodCompFlow = "Isothermal";
        MethodTwoPhaseFlow = "Homogeneous";
        MethodDuklerHoldUp = "Hughmark";
        MethodDuklerF = 0;
        MethoddPAccel = "None";
        MethodFit = "Crane";
        MethodfT = -1;
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
    }
    int16_t saved_ = 0;
};

// A horizontal line of 100 m with uniform properties (viscosities in cP).
PipeRec Line(double w, double lf, double rhoL, double rhoG, double muL, double muG, double d,
             double eps) {
    PipeRec line;
    line.Tot.Flow.Calc = w;
    line.LFAvg = line.LFIn = line.LFOut = lf;
    line.Liq.DenAvg = line.Liq.DenIn = line.Liq.DenOut = rhoL;
    line.Liq.ViscAvg = line.Liq.ViscIn = line.Liq.ViscOut = muL;
    line.Vap.DenAvg = line.Vap.DenIn = line.Vap.DenOut = rhoG;
    line.Vap.ViscAvg = line.Vap.ViscIn = line.Vap.ViscOut = muG;
    line.Tot.DenAvg = line.Tot.DenIn = line.Tot.DenOut = DensityFunc(lf, rhoG, rhoL);
    line.Tot.Visc = Viscosity(lf, muG, muL, rhoG, rhoL);
    line.Geom.ID.Calc = line.Geom.IDH.Calc = d;
    line.Geom.Eps.Calc = eps;
    line.Geom.Len = 100;
    line.Geom.Fac = 1;
    return line;
}

PipeRec LiquidLine(double w, double rho, double mu, double d, double eps) {
    return Line(w, 1, rho, 0, mu, 0, d, eps);
}

// Reference: fluids.friction.one_phase_dP(m, rho, mu, D, roughness, L=100) (Darcy-Weisbach with
// the exact Colebrook friction factor). The rounded constants 353.7 and 6.254e-5 and the five
// Colebrook steps make up to 1.3e-4 of difference.
TEST_F(PipeDP, LiquidLineMatchesDarcyWeisbach) {
    struct Case {
        double w, rho, mu, d, eps, dp100;
    };
    const Case cases[] = {{36, 1000, 1, 0.1023, 4.57e-05, 14.13755036},
                          {0.72, 900, 50, 0.05, 4.57e-05, 7.243318299},  // laminar
                          {180, 700, 0.3, 0.2, 0.0001, 15.5410951}};
    for (const Case& c : cases) {
        PipeRec line = LiquidLine(c.w, c.rho, c.mu, c.d, c.eps);
        EXPECT_NEAR(PipeW2(line, c.d, c.d, "dP100"), c.dp100, 1.5e-4 * c.dp100) << c.w;
        // The resistance of the same 100 m gives the same drop.
        const double r = PipeW2(line, c.d, c.d, "W2");
        EXPECT_NEAR(r * c.w * c.w, c.dp100, 1.5e-4 * c.dp100);
        EXPECT_EQ(line.MTP, "Homogeneous");
        EXPECT_DOUBLE_EQ(line.DPFric, r * c.w * c.w);
        EXPECT_EQ(line.Tot.Hup, 1);
    }
    EXPECT_TRUE(gRunLog.empty());
}

// Reference: fluids.compressible.isothermal_gas(rho1, fd, P1, P2, L, D) solved for the mass
// flow, with fd = fluids.friction.friction_factor at the flow's own Reynolds number (iterated
// to agreement); the resistance times W^2 must give back P1 - P2.
TEST_F(PipeDP, IsothermalGasMatchesTheIsothermalFlowEquation) {
    struct Case {
        double p1, p2, len, d, eps, rho1, rho2, mu, w;
    };
    const Case cases[] = {
        {1000, 500, 1000, 0.1, 4.57e-05, 7.082138603, 3.866857644, 0.011, 5.100020706},
        {200, 20, 200, 0.05, 4.57e-05, 3.61910797, 1.457191652, 0.018, 0.7421638597},
        {5000, 4800, 5000, 0.3, 4.57e-05, 39.58376591, 38.03186455, 0.012, 67.58363968},
    };
    for (const Case& c : cases) {
        PipeRec line = Line(c.w, 0, 0, (c.rho1 + c.rho2) / 2, 0, c.mu, c.d, c.eps);
        line.Tot.DenIn = c.rho1;
        line.Tot.DenOut = c.rho2;
        line.Geom.Len = c.len;
        const double r = PipeW2(line, c.d, c.d, "W2");
        EXPECT_NEAR(r * c.w * c.w, c.p1 - c.p2, 2e-4 * (c.p1 - c.p2)) << c.p1;
        EXPECT_EQ(line.MTP, "Isothermal");
        EXPECT_GT(line.DPAccel, 0);
        EXPECT_NEAR(line.DPAccel + line.DPFric, r * c.w * c.w, 1e-9);
        EXPECT_EQ(line.Tot.Hup, 0);
        // Flowing the other way with the ends swapped: the same resistance, negative drops.
        PipeRec rev = line;
        rev.Tot.Flow.Calc = -c.w;
        std::swap(rev.Tot.DenIn, rev.Tot.DenOut);
        EXPECT_NEAR(PipeW2(rev, c.d, c.d, "W2"), r, 1e-12 * r);
        EXPECT_LT(rev.DPFric, 0);
        EXPECT_LT(rev.DPAccel, 0);
    }
}

// Reference: fluids.two_phase.Beggs_Brill(m, x, rhol, rhog, mul, mug, sigma, P, D, angle=0,
// roughness, L=100, acceleration=False), horizontal. The cases lie where the line's holdup
// rules pick the published regime: intermittent, segregated, intermittent, transition,
// distributed, distributed. Differences: g 9.81 and the rounded constants.
TEST_F(PipeDP, BeggsBrillMatchesPublishedCorrelation) {
    MethodTwoPhaseFlow = "Beggs-Brill";
    struct Case {
        double w, lf, rhoL, rhoG, muL, muG, d, eps, dp100;
    };
    const Case cases[] = {
        {7.2, 0.98, 800, 20, 1, 0.015, 0.1, 4.57e-05, 2.370619655},
        {1.08, 0.95, 1000, 2, 1, 0.012, 0.1, 4.57e-05, 0.5033818756},
        {28.8, 0.9, 700, 30, 0.5, 0.012, 0.1, 4.57e-05, 60.12410041},
        {5.4, 0.99, 900, 10, 2, 0.012, 0.15, 4.57e-05, 0.1963787987},
        {2.16, 0.9, 915, 2.67, 0.18, 0.014, 0.05, 0, 68.61950927},
        {18, 0.998, 900, 10, 2, 0.012, 0.05, 4.57e-05, 267.5596114},
    };
    for (const Case& c : cases) {
        PipeRec line = Line(c.w, c.lf, c.rhoL, c.rhoG, c.muL, c.muG, c.d, c.eps);
        EXPECT_NEAR(PipeW2(line, c.d, c.d, "dP100"), c.dp100, 3e-4 * c.dp100) << c.w;
        PipeW2(line, c.d, c.d, "W2");
        EXPECT_EQ(line.MTP, "Beggs-Brill");
        EXPECT_EQ(line.Geom.DukDen, 1);
        const double lambda = LVF(c.lf, c.rhoG, c.rhoL);
        EXPECT_GE(line.Tot.Hup, lambda);
        EXPECT_DOUBLE_EQ(line.Geom.DukF, BeggsBrillAlpha(lambda, line.Tot.Hup));
    }
    EXPECT_TRUE(gRunLog.empty());
}

// Reference: the separated-flow gradient of fluids.two_phase.Lockhart_Martinelli (phi_l^2 =
// 1 + C/X + 1/X^2, C = 5, 12, 10, 20 by the phases' flow states, Re 2000), with the liquid-alone
// and gas-alone drops of fluids.friction.one_phase_dP (Colebrook) in place of its Blasius
// friction factor; the first case (both laminar) is Lockhart_Martinelli itself.
TEST_F(PipeDP, ChisholmConstantMatchesLockhartMartinelliGradient) {
    MethodTwoPhaseFlow = "Chisholm";
    struct Case {
        double w, lf, rhoL, rhoG, muL, muG, d, eps, dp100;
    };
    const Case cases[] = {
        {0.18, 0.99, 900, 5, 100, 0.01, 0.1, 4.57e-05, 0.239239059},   // laminar / laminar
        {1.8, 0.95, 900, 5, 50, 0.012, 0.1, 4.57e-05, 3.092922479},    // laminar / turbulent
        {10.8, 0.9997, 1000, 5, 1, 0.01, 0.1, 4.57e-05, 1.829250007},  // turbulent / laminar
        {10.8, 0.95, 1000, 10, 1, 0.012, 0.1, 4.57e-05, 16.65792126},  // X > 1
        {21.6, 0.99, 800, 30, 1, 0.012, 0.08, 4.57e-05, 46.61110236},
        {10.8, 0.7, 1000, 10, 1, 0.012, 0.1, 4.57e-05, 75.38113758},  // X < 1: gas side
    };
    for (const Case& c : cases) {
        PipeRec line = Line(c.w, c.lf, c.rhoL, c.rhoG, c.muL, c.muG, c.d, c.eps);
        EXPECT_NEAR(PipeW2(line, c.d, c.d, "dP100"), c.dp100, 2e-4 * c.dp100) << c.w;
        PipeW2(line, c.d, c.d, "W2");
        EXPECT_EQ(line.MTP, "Chisholm");
        EXPECT_GT(line.Geom.LMX, 0);
        EXPECT_GT(line.Liq.LMPsi, 1);
        EXPECT_GT(line.Vap.LMPsi2, 1);
        EXPECT_GE(line.Tot.Hup, LVF(c.lf, c.rhoG, c.rhoL));
    }
}

// The separated-flow curve fits of the Lockhart-Martinelli method, one per flow state of the
// phases. Reference values evaluated once by hand (Python) from the published curve fits with
// the line's own Reynolds number, Colebrook and resistance forms.
TEST_F(PipeDP, LockhartMartinelliCurveFitsByFlowState) {
    MethodTwoPhaseFlow = "Lockhart-Martinelli";
    struct Case {
        double w, lf, rhoL, rhoG, muL, muG, d, x, psiL, psiG, dp100;
    };
    const Case cases[] = {
        {0.18, 0.99, 900, 5, 100, 0.01, 0.1, 74.162, 1.41252, 7492.15, 0.3164921387},  // lam/lam
        {1.8, 0.95, 900, 5, 50, 0.012, 0.1, 6.4764, 3.09381, 135.384, 3.325985304},    // lam/turb
        {10.8, 0.9997, 1000, 5, 1, 0.01, 0.1, 153.01, 1.2693, 29907.6, 2.179200848},   // turb/lam
        {10.8, 0.95, 1000, 10, 1, 0.012, 0.1, 2.1234, 9.3677, 34.3473, 14.66410554},   // turb/turb
        {10.8, 0.7, 1000, 10, 1, 0.012, 0.1, 0.28497, 60.6045, 6.40281, 71.17614585},  // gas side
    };
    for (const Case& c : cases) {
        PipeRec line = Line(c.w, c.lf, c.rhoL, c.rhoG, c.muL, c.muG, c.d, 4.57e-5);
        EXPECT_NEAR(PipeW2(line, c.d, c.d, "dP100"), c.dp100, 1e-8 * c.dp100) << c.w;
        PipeW2(line, c.d, c.d, "W2");
        EXPECT_EQ(line.MTP, "Lockhart-Martinelli");
        EXPECT_NEAR(line.Geom.LMX, c.x, 1e-4 * c.x) << c.w;
        EXPECT_NEAR(line.Liq.LMPsi, c.psiL, 1e-5 * c.psiL) << c.w;
        EXPECT_NEAR(line.Vap.LMPsi2, c.psiG, 1e-5 * c.psiG) << c.w;
    }
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

// Chenoweth-Martin where the multiplier takes the fitted exponent (1e-5 <= lambda <= 0.1) and
// where lambda is below 1e-5. Reference values evaluated once by hand (Python) from the
// published exponent polynomial with the line's own Reynolds number and Colebrook forms.
TEST_F(PipeDP, ChenowethMartinExponent) {
    MethodTwoPhaseFlow = "Chenoweth-Martin";
    struct Case {
        double w, lf, rhoL, rhoG, muL, muG, d, x, psi, dp100;
    };
    const Case cases[] = {
        {20, 0.5, 800, 10, 1, 0.012, 0.1, 62.1636, 34.2335, 226.8136304},      // E 0.856
        {5, 0.2, 1000, 1.2, 1, 0.018, 0.1, 510.815, 526.457, 227.1699116},     // E 1.005
        {50, 0.05, 900, 20, 0.5, 0.012, 0.15, 38.9096, 50.9472, 203.0846334},  // E 1.074
        {20, 0.001, 1000, 1, 1, 0.012, 0.1, 777.045, 814.507, 4317.20177},     // lambda 1e-6
    };
    for (const Case& c : cases) {
        PipeRec line = Line(c.w, c.lf, c.rhoL, c.rhoG, c.muL, c.muG, c.d, 4.57e-5);
        EXPECT_NEAR(PipeW2(line, c.d, c.d, "dP100"), c.dp100, 1e-8 * c.dp100) << c.w;
        PipeW2(line, c.d, c.d, "W2");
        EXPECT_NEAR(line.Geom.LMX, c.x, 1e-5 * c.x) << c.w;
        EXPECT_NEAR(line.Liq.LMPsi, c.psi, 1e-5 * c.psi) << c.w;
        EXPECT_DOUBLE_EQ(line.Tot.Hup, LVF(c.lf, c.rhoG, c.rhoL));
    }
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(PipeDP, BranchSelection) {
    struct Case {
        const char* comp;
        const char* twoPhase;
        double lf;
        const char* mtp;
    };
    const Case cases[] = {
        {"Isothermal", "Dukler", 0, "Isothermal"},
        {"Incompressible", "Homogeneous", 0, "Homogeneous"},
        {"HEMOmega", "Homogeneous", 0, "HEMOmega"},
        {"Isothermal", "Dukler", 0.5, "Dukler"},
        {"HEMOmega", "Beggs-Brill", 0.5, "Beggs-Brill"},
        {"Isothermal", "Lockhart-Martinelli", 0.5, "Lockhart-Martinelli"},
        {"Isothermal", "Chisholm", 0.5, "Chisholm"},
        {"Isothermal", "Chenoweth-Martin", 0.5, "Chenoweth-Martin"},
        {"Isothermal", "HEMOmega", 0.5, "HEMOmega"},
        {"Isothermal", "Homogeneous", 0.5, "Homogeneous"},
        {"Isothermal", "lockhart-martinelli", 0.5, "Homogeneous"},  // texts compare exactly
        {"Isothermal", "Dukler", 1, "Homogeneous"},
        {"Isothermal", "Chisholm", 0.9999, "Homogeneous"},  // neither two-phase nor gas
        {"Isothermal", "Chisholm", 0.0001, "Homogeneous"},
        {"HEMOmega", "Chisholm", 0.0001, "Homogeneous"},
    };
    for (const Case& c : cases) {
        MethodCompFlow = c.comp;
        MethodTwoPhaseFlow = c.twoPhase;
        PipeRec line = Line(20, c.lf, 800, 10, 1, 0.012, 0.1, 4.57e-5);
        line.PresIn = 500;
        line.PresOut = 400;
        line.Omega.Calc = 2;
        line.Rs = 0.9;
        const double r = PipeW2(line, 0.1, 0.1, "W2");
        EXPECT_GT(r, 0) << c.comp << " " << c.twoPhase << " " << c.lf;
        EXPECT_EQ(line.MTP, c.mtp) << c.comp << " " << c.twoPhase << " " << c.lf;
    }
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(PipeDP, OutputsOfEachBranchStartFresh) {
    PipeRec line = Line(20, 0.9, 800, 10, 1, 0.012, 0.1, 4.57e-5);
    MethodTwoPhaseFlow = "Dukler";
    PipeW2(line, 0.1, 0.1, "W2");
    EXPECT_GT(line.Geom.DukDen, 0);
    EXPECT_GT(line.Geom.DukF, 1);
    EXPECT_DOUBLE_EQ(line.Geom.DukF, DuklerAlpha(LVF(0.9, 10, 800)));
    EXPECT_NEAR(line.Re, line.Geom.DukDen * Re(20, 0.1, 0.1, line.Tot.Visc), 1e-6);
    // A homogeneous pass leaves nothing of the Dukler values behind.
    MethodTwoPhaseFlow = "Homogeneous";
    PipeW2(line, 0.1, 0.1, "W2");
    EXPECT_EQ(line.Geom.DukDen, 0);
    EXPECT_EQ(line.Geom.DukF, 0);
    EXPECT_EQ(line.Geom.LMX, 0);
    EXPECT_EQ(line.Yw, 1);
    EXPECT_DOUBLE_EQ(line.Tot.Hup, LVF(0.9, 10, 800));
}

TEST_F(PipeDP, PerHundredMetresWritesNothing) {
    PipeRec line = Line(20, 0.9, 800, 10, 1, 0.012, 0.1, 4.57e-5);
    MethodTwoPhaseFlow = "Lockhart-Martinelli";
    line.MTP = "before";
    line.Tot.Hup = 0.123;
    line.DPFric = 7;
    line.Re = 9;
    line.Yw = 0.5;
    line.Geom.Fit.FitK = 50;  // fittings do not enter the straight 100 m
    const PipeRec before = line;
    const double dp = PipeW2(line, 0.1, 0.1, "dP100");
    EXPECT_GT(dp, 0);
    EXPECT_EQ(line.MTP, "before");
    EXPECT_EQ(line.Tot.Hup, 0.123);
    EXPECT_EQ(line.DPFric, 7);
    EXPECT_EQ(line.Re, 9);
    EXPECT_EQ(line.Yw, 0.5);
    EXPECT_EQ(line.Liq.LMPsi, before.Liq.LMPsi);
    line.Geom.Fit.FitK = 0;
    EXPECT_EQ(PipeW2(line, 0.1, 0.1, "dP100"), dp);
}

TEST_F(PipeDP, FittingsDesignFactorAndAcceleration) {
    PipeRec line = LiquidLine(36, 1000, 1, 0.1, 4.57e-5);
    const double r0 = PipeW2(line, 0.1, 0.1, "W2");
    line.Geom.Fit.FitK = 3;
    const double r1 = PipeW2(line, 0.1, 0.1, "W2");
    EXPECT_NEAR(r1 - r0, 6.254e-5 * 3 / 1000 / 1e-4, 1e-12);
    line.Geom.Fac = 2;
    EXPECT_NEAR(PipeW2(line, 0.1, 0.1, "W2"), 2 * r1, 1e-12);
    EXPECT_NEAR(PipeW2(line, 0.1, 0.1, "dP100"), 2 * r0 * 36 * 36, 1e-9);
    // The acceleration term from the end densities carries no design factor.
    MethoddPAccel = "Homogeneous";
    line.Tot.DenOut = 900;
    const double ra = 2 * 6.254e-5 / 1e-4 * (1.0 / 900 - 1.0 / 1000);
    EXPECT_NEAR(PipeW2(line, 0.1, 0.1, "W2"), 2 * r1 + ra, 1e-12);
    EXPECT_NEAR(line.DPAccel, ra * 36 * 36, 1e-9);
}

TEST_F(PipeDP, ChenowethMartinAndOmega) {
    // Liquid volume fraction above 0.1: the total flow as liquid times lambda^-0.8597.
    MethodTwoPhaseFlow = "Chenoweth-Martin";
    PipeRec line = Line(20, 0.99, 800, 10, 1, 0.012, 0.1, 4.57e-5);
    PipeRec liquid = LiquidLine(20, 800, 1, 0.1, 4.57e-5);
    const double lambda = LVF(0.99, 10, 800);
    ASSERT_GT(lambda, 0.1);
    EXPECT_NEAR(PipeW2(line, 0.1, 0.1, "dP100"),
                PipeW2(liquid, 0.1, 0.1, "dP100") * std::pow(lambda, -0.8597), 1e-9);
    PipeW2(line, 0.1, 0.1, "W2");
    EXPECT_DOUBLE_EQ(line.Liq.LMPsi, std::pow(lambda, -0.8597));
    EXPECT_DOUBLE_EQ(line.Tot.Hup, lambda);

    // Omega: the homogeneous friction on the upstream density over the mean density factor.
    MethodCompFlow = "HEMOmega";
    PipeRec gas = Line(20, 0, 0, 10, 0, 0.012, 0.1, 4.57e-5);
    gas.Tot.DenIn = 12;
    gas.Tot.DenOut = 8;
    gas.PresIn = 500;
    gas.PresOut = 200;
    gas.Omega.Calc = 3;
    gas.Rs = 0.9;
    const double y = PipeY1(500, 200, 3, 0.9);
    ASSERT_LT(y, 1);
    PipeRec homog = gas;
    homog.Tot.DenAvg = 12;
    MethodCompFlow = "Incompressible";
    const double rHom = PipeW2(homog, 0.1, 0.1, "W2");
    MethodCompFlow = "HEMOmega";
    const double ra = 6.254e-5 * 2 * std::log(12.0 / 8) / (1e-4 * y * 12);
    EXPECT_NEAR(PipeW2(gas, 0.1, 0.1, "W2"), rHom / y + ra, 1e-9 * rHom);
    EXPECT_DOUBLE_EQ(gas.Yw, y);
}

// Friction factors worked out ahead for a group of lines leave every result and report of
// the lines' own calls as they are without it, whatever the branch, flow state or fault.
TEST_F(PipeDP, WorkingAheadChangesNoResult) {
    const PipeRec group[] = {
        LiquidLine(36, 1000, 1, 0.1, 4.57e-5),          LiquidLine(0.5, 1000, 1, 0.1, 4.57e-5),
        LiquidLine(0.02, 1000, 1, 0.1, 4.57e-5),        LiquidLine(36, 1000, 1, 0.1, -1),
        Line(20, 0.5, 800, 10, 1, 0.012, 0.1, 4.57e-5), Line(20, 0, 0, 10, 0, 0.012, 0.05, 1e-4),
        LiquidLine(36, 1000, 0, 0.1, 4.57e-5),          LiquidLine(36, 0, 1, 0.1, 4.57e-5),
    };
    constexpr int n = sizeof group / sizeof group[0];
    struct Outcome {
        double r, f, re, fL, fG;
        std::string log;
        bool operator==(const Outcome&) const = default;
    };
    auto run = [&](bool ahead) {
        std::vector<Outcome> out;
        for (int at = 0; at < n; at += kPipeFAheadLanes) {
            const int m = std::min(kPipeFAheadLanes, n - at);
            std::vector<PipeRec> lines(group + at, group + at + m);
            if (ahead)
                PipeW2Ahead(lines.data(), m);
            else
                PipeFAhead(nullptr, nullptr, nullptr, 0);
            for (PipeRec& l : lines) {
                gRunLog.clear();
                const double r = PipeW2(l, l.Geom.ID.Calc, l.Geom.IDH.Calc, "W2");
                out.push_back({r, l.Geom.F, l.Re, l.Liq.LMF, l.Vap.LMF, gRunLog});
            }
        }
        return out;
    };
    for (const char* twoPhase : {"Homogeneous", "Lockhart-Martinelli", "Dukler"}) {
        MethodTwoPhaseFlow = twoPhase;
        for (const char* comp : {"Isothermal", "HEMOmega"}) {
            MethodCompFlow = comp;
            const auto alone = run(false);
            const auto ahead = run(true);
            ASSERT_EQ(ahead.size(), alone.size());
            for (size_t k = 0; k < alone.size(); ++k) {
                EXPECT_EQ(std::bit_cast<uint64_t>(ahead[k].r), std::bit_cast<uint64_t>(alone[k].r))
                    << twoPhase << " " << comp << " line " << k;
                EXPECT_EQ(ahead[k], alone[k]) << twoPhase << " " << comp << " line " << k;
            }
            EXPECT_NE(alone[3].log.find("Error! In pipe f function = 5"), std::string::npos);
        }
    }
    gRunLog.clear();
}

TEST_F(PipeDP, GuardsAndZeroFlow) {
    PipeRec line = LiquidLine(36, 0, 1, 0.1, 4.57e-5);
    line.MTP = "kept";
    EXPECT_EQ(PipeW2(line, 0.1, 0.1, "W2"), 0);
    EXPECT_EQ(gRunLog, "\r\nError! Zero density or ID in pipe dP function.");
    EXPECT_EQ(line.MTP, "kept");
    gRunLog.clear();
    line = LiquidLine(36, 1000, 1, 0.1, 4.57e-5);
    EXPECT_EQ(PipeW2(line, 0.1, 0.9e-6, "dP100"), 0);
    EXPECT_EQ(gRunLog, "\r\nError! Zero density or ID in pipe dP function.");
    gRunLog.clear();
    line = Line(20, 0.5, 800, 10, 1, 0, 0.1, 4.57e-5);
    EXPECT_EQ(PipeW2(line, 0.1, 0.1, "W2"), 0);
    EXPECT_EQ(gRunLog, "\r\nError! Zero phase density/visc in 2-phase pipe dP function.");
    gRunLog.clear();
    // No flow: no drop per 100 m, but a resistance with the friction factor of Re = 0.
    line = LiquidLine(0, 1000, 1, 0.1, 4.57e-5);
    EXPECT_EQ(PipeW2(line, 0.1, 0.1, "dP100"), 0);
    EXPECT_GT(PipeW2(line, 0.1, 0.1, "W2"), 0);
    EXPECT_EQ(line.Geom.F, 0.018);
    EXPECT_EQ(line.DPFric, 0);
    EXPECT_TRUE(gRunLog.empty());
}

}  // namespace
}  // namespace nolv
