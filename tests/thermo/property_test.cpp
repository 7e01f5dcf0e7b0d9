// Mixture properties: enthalpy and entropy, liquid density and vapour Z, viscosities,
// conductivities and surface tension. The expected mixture values were worked step by step
// from the stated correlations in property_reference.py (plain Python, run once); the
// literature values quoted beside some of them show the correlations are used as intended.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/globals.h"
#include "shared/units.h"
#include "thermo/density.h"
#include "thermo/enthalpy.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"
#include "thermo/srk_eos.h"
#include "thermo/thermo_log.h"
#include "thermo/transport.h"
#include "thermo/water_transport.h"

namespace nolv {
namespace {

// A component from a row of the starter database (data/components.csv): name, CAS, formula,
// then the numeric fields from MW to HVap in record order.
KompRec Row(const std::string& row) {
    std::vector<std::string> f;
    std::stringstream ss(row);
    for (std::string t; std::getline(ss, t, ',');) f.push_back(t);
    KompRec k;
    k.Name = f[0];
    float* fields[] = {&k.MW,    &k.TFP,   &k.TBP,     &k.TC,    &k.PC,   &k.VC,
                       &k.ZC,    &k.Acc,   &k.LDenStd, &k.LDen,  &k.TDen, &k.DIPM,
                       &k.CpA,   &k.CpB,   &k.CpC,     &k.CpD,   &k.CpE,  &k.ViscType,
                       &k.ViscA, &k.ViscB, &k.ViscC,   &k.ViscD, &k.HVap};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = std::stof(f[3 + i]);
    return k;
}

const KompRec kHexane = Row(
    "N-HEXANE,110-54-3,C6H14,86.17536,177.88,341.86563,507.82,3044.1,0.36954916,0.26643246,0.3,"
    "664.4293,656.0122,298.15,0,73.42502,-0.0013802008,0.0011891344,-1.5227107e-06,5.923223e-10,"
    "4,-14.477834,1062.1218,1.9088408,-0.003983352,28850");
const KompRec kHeptane =
    Row("N-HEPTANE,142-82-5,C7H16,100.20194,182.601,371.55035,540.2,2735.73,0.42918456,0.2614138,"
        "0.349,689.4653,681.5351,298.15,0,80.10153,0.034554906,0.0012882429,-1.66838e-06,"
        "6.460337e-10,4,-22.74531,1472.9203,3.2185926,-0.0049664755,31770");
const KompRec kMethane =
    Row("METHANE,74-82-8,CH4,16.04246,90.6934,111.667206,190.564,4599.2,0.09862781,0.28629032,"
        "0.01142,0,422.49933,111.667206,0,37.980465,-0.0746223,3.0189814e-04,-2.8327375e-07,"
        "9.0710786e-11,3,-9.316692,438.69836,0.04544448,-1.472796e-04,8190");
const KompRec kWater =
    Row("WATER,7732-18-5,H2O,18.01528,273.15,373.1243,647.096,22064,0.055948038,0.22943845,0.3443,"
        "998.9672,997.025,298.15,1.85,36.542065,-0.03480434,1.168182e-04,-1.300382e-07,"
        "5.2547404e-11,3,-19.122553,3567.6738,0.029576296,-1.9744724e-05,40650");

// A component list 1..n (element 0 unused) with its zero interaction matrix.
struct Mix {
    std::vector<KompRec> komp;
    KijMatrix kij;
    explicit Mix(std::vector<KompRec> list) : kij(static_cast<int>(list.size())) {
        komp.push_back(KompRec{});
        for (auto& k : list) komp.push_back(k);
    }
    // Composition 1..n from the given fractions.
    std::vector<double> X(std::vector<double> f) const {
        f.insert(f.begin(), 0.0);
        return f;
    }
};

class PropertyTest : public ThermoLogTest {
  protected:
    void SetUp() override {
        ThermoLogTest::SetUp();
        savedMethod_ = MethodFlashH;
        savedPatm_ = Patm;
        Patm = 101.325;
    }
    void TearDown() override {
        MethodFlashH = savedMethod_;
        Patm = savedPatm_;
        ThermoLogTest::TearDown();
    }

  private:
    std::string savedMethod_;
    double savedPatm_ = 0;
};

// A property a thread keeps by the constants it is made of (`here`, of the mixture whose
// second component is `k`): it agrees with a thread that never met it, and after each change of
// one constant of k in place it moves and still agrees with such a thread, bit for bit.
void ExpectFollowsConstantsChangedInPlace(
    const std::function<double()>& here, KompRec& k,
    const std::vector<std::function<void(KompRec&)>>& changes) {
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    auto fresh = [&] {
        double v = 0;
        std::thread([&] { v = here(); }).join();
        return v;
    };
    EXPECT_EQ(bits(here()), bits(fresh()));
    for (size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(c);
        const double before = here();
        changes[c](k);
        const double after = here();
        EXPECT_NE(bits(after), bits(before));
        EXPECT_EQ(bits(after), bits(fresh()));
    }
}

// ---- enthalpy and entropy

// Ideal-gas enthalpy of one component, kJ/kmol, written out term by term.
double Hig(const KompRec& k, double T) {
    return k.CpA * T + k.CpB * T * T / 2 + k.CpC * std::pow(T, 3) / 3 + k.CpD * std::pow(T, 4) / 4 +
           k.CpE * std::pow(T, 5) / 5;
}

TEST_F(PropertyTest, IdealEnthalpyOfVapourAndLiquid) {
    MethodFlashH = "ideal";  // compared upper-cased
    Mix m({kHexane, kHeptane});
    auto x = m.X({0.4, 0.6});
    const double T = 320;
    const double mw = 0.4 * kHexane.MW + 0.6 * kHeptane.MW;
    const double hv = (0.4 * Hig(kHexane, T) + 0.6 * Hig(kHeptane, T)) / mw;
    EXPECT_NEAR(Enthalpy(1, T, 100, x, m.komp, m.kij), hv, 1e-9 * hv);
    EXPECT_DOUBLE_EQ(Enthalpy(1, T, 100, x, m.komp, m.kij), Enthalpy(1, T, 5000, x, m.komp, m.kij));
    // Watson's latent heat from the normal boiling point
    auto watson = [&](const KompRec& k) {
        return k.HVap * std::pow((1 - T / k.TC) / (1 - static_cast<double>(k.TBP) / k.TC), 0.38);
    };
    const double hvap = 0.4 * watson(kHexane) + 0.6 * watson(kHeptane);
    EXPECT_NEAR(HeatOfVaporization(T, x, m.komp), hvap, 1e-9 * hvap);
    EXPECT_NEAR(Enthalpy(0, T, 100, x, m.komp, m.kij), hv - hvap / mw, 1e-9 * hv);
    // above its critical temperature a component has no latent heat: liquid = ideal gas
    Mix c1({kMethane});
    auto one = c1.X({1});
    EXPECT_EQ(HeatOfVaporization(250, one, c1.komp), 0);
    EXPECT_EQ(Enthalpy(0, 250, 100, one, c1.komp, c1.kij),
              Enthalpy(1, 250, 100, one, c1.komp, c1.kij));
    EXPECT_TRUE(TakeLog().empty());
}

// The SRK departures must agree with the fugacity coefficients of the same equation:
// H_R = -R T^2 d(sum x ln phi)/dT at constant P, S_R = (H_R - G_R)/T, G_R = R T sum x ln phi.
TEST_F(PropertyTest, SrkDeparturesAgreeWithFugacityCoefficients) {
    Mix m({kMethane, kHexane});
    auto x = m.X({0.3, 0.7});
    const double mw = 0.3 * kMethane.MW + 0.7 * kHexane.MW;
    auto gres = [&](int16_t phase, double T, double P) {
        std::vector<double> phi(m.komp.size());
        FugacityCoef(phase == 1 ? 1 : 2, T, P, x, "SRK", m.komp, m.kij, phi);
        return kRGas * T * (0.3 * std::log(phi[1]) + 0.7 * std::log(phi[2]));
    };
    struct Case {
        int16_t phase;
        double T, P;
    };
    for (Case c : {Case{0, 300, 2000}, Case{1, 450, 500}, Case{1, 400, 3000}}) {
        const double dT = 0.01;
        const double hres = -c.T * c.T *
                            (gres(c.phase, c.T + dT, c.P) / (c.T + dT) -
                             gres(c.phase, c.T - dT, c.P) / (c.T - dT)) /
                            (2 * dT);
        MethodFlashH = "IDEAL";
        const double hig = Enthalpy(1, c.T, c.P, x, m.komp, m.kij) * mw;
        MethodFlashH = "SRK";
        const double h = Enthalpy(c.phase, c.T, c.P, x, m.komp, m.kij) * mw;
        EXPECT_NEAR(h - hig, hres, 1e-5 * std::fabs(hres) + 1e-3) << c.T;
        // entropy: ideal-gas part at P written out, then the residual
        auto sPoly = [&](const KompRec& k) {
            return k.CpA * std::log(c.T) + k.CpB * c.T + k.CpC * c.T * c.T / 2 +
                   k.CpD * std::pow(c.T, 3) / 3 + k.CpE * std::pow(c.T, 4) / 4;
        };
        const double sig = 0.3 * sPoly(kMethane) + 0.7 * sPoly(kHexane) -
                           kRGas * (0.3 * std::log(0.3) + 0.7 * std::log(0.7)) -
                           kRGas * std::log(c.P / 101.325);
        const double sres = (hres - gres(c.phase, c.T, c.P)) / c.T;
        const double s = Entropy(c.phase, c.T, c.P, x, m.komp, m.kij) * mw;
        EXPECT_NEAR(s - sig, sres, 1e-5 * std::fabs(sres) + 1e-5) << c.T;
        // "IDEAL" changes only the enthalpy: its entropy carries the same departure
        MethodFlashH = "IDEAL";
        EXPECT_DOUBLE_EQ(Entropy(c.phase, c.T, c.P, x, m.komp, m.kij), s / mw);
    }
}

TEST_F(PropertyTest, Ws97TakesWaterFromIf97EvenWhenNotPure) {
    MethodFlashH = "WS97";
    Mix m({kWater, kMethane});
    auto pure = m.X({1, 0});
    EXPECT_EQ(Enthalpy(0, 300, 3000, pure, m.komp, m.kij), IF97(300, 3, 0, kIF97Enthalpy));
    EXPECT_EQ(Entropy(1, 500, 100, pure, m.komp, m.kij), IF97(500, 0.1, 1, kIF97Entropy));
    EXPECT_TRUE(TakeLog().empty());
    auto wet = m.X({0.99, 0.01});
    EXPECT_EQ(Enthalpy(0, 300, 3000, wet, m.komp, m.kij), IF97(300, 3, 0, kIF97Enthalpy));
    EXPECT_EQ(Entropy(0, 300, 3000, wet, m.komp, m.kij), IF97(300, 3, 0, kIF97Entropy));
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"Error! Stream not pure water with WS97 enthalpy method.",
                                        "Error! Stream not pure water with WS97 entropy method."}));
}

// An unknown method fails both: never an SRK entropy beside a zero enthalpy.
TEST_F(PropertyTest, UnknownMethodFailsEnthalpyAndEntropyAlike) {
    MethodFlashH = "LK";
    Mix m({kHexane});
    auto x = m.X({1});
    EXPECT_EQ(Enthalpy(1, 400, 100, x, m.komp, m.kij), 0);
    EXPECT_EQ(Entropy(1, 400, 100, x, m.komp, m.kij), 0);
}

TEST_F(PropertyTest, MissingCpIsReportedForPresentComponentsOncePerRun) {
    MethodFlashH = "IDEAL";
    KompRec bare = kHeptane;
    bare.CpA = bare.CpB = bare.CpC = bare.CpD = bare.CpE = 0;
    Mix m({kHexane, bare});
    // absent: nothing to report, and the value is that of the rest
    auto absent = m.X({1, 0});
    EXPECT_NEAR(Enthalpy(1, 350, 100, absent, m.komp, m.kij), Hig(kHexane, 350) / kHexane.MW,
                1e-9 * Hig(kHexane, 350));
    EXPECT_TRUE(TakeLog().empty());
    auto present = m.X({0.5, 0.5});
    for (int k = 0; k < 3; ++k) Enthalpy(1, 350 + k, 100, present, m.komp, m.kij);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Error! No ideal Cp coefficients for comp = 2"});
}

TEST_F(PropertyTest, VapourCpCvFromTheEnthalpyRise) {
    MethodFlashH = "IDEAL";
    KompRec gas = kMethane;
    gas.CpA = 29.1f;  // a constant heat capacity, kJ/(kmol K)
    gas.CpB = gas.CpC = gas.CpD = gas.CpE = 0;
    Mix m({gas});
    auto y = m.X({1});
    EXPECT_NEAR(VapCpCv(300, 100, y, m.komp, m.kij), 29.1 / (29.1 - 8.314), 1e-5);
    m.komp[1].CpA = 8.3f;  // not above R: no ratio
    EXPECT_EQ(VapCpCv(300, 100, y, m.komp, m.kij), 0);
}

// ---- densities

TEST_F(PropertyTest, LiquidDensityByRackettWithPressureCorrection) {
    Mix m({kHexane, kHeptane});
    // worked case: 652.47121 kg/m3 at 320 K and 500 kPa
    EXPECT_NEAR(LiqDensity(320, 500, m.X({0.4, 0.6}), m.komp, m.kij), 652.47121, 1e-4);
    // the Rackett parameter is fitted to the reference density: pure hexane at its TDen and
    // 1 atm gives it back but for the small compression above the vapour pressure
    Mix hex({kHexane});
    const double rho0 = LiqDensity(298.15, 101.325, hex.X({1}), hex.komp, hex.kij);
    EXPECT_NEAR(rho0, 656.1218421, 1e-4);
    EXPECT_NEAR(rho0, kHexane.LDen, 0.0005 * kHexane.LDen);
    // more pressure, more density
    EXPECT_GT(LiqDensity(298.15, 10000, hex.X({1}), hex.komp, hex.kij), rho0 * 1.005);
    EXPECT_TRUE(TakeLog().empty());
    // a reference density above the critical temperature is taken just below it, with a
    // warning once per run
    KompRec hot = kHexane;
    hot.TDen = 520;
    Mix h({hot});
    const double rhoHot = LiqDensity(298.15, 101.325, h.X({1}), h.komp, h.kij);
    LiqDensity(300, 101.325, h.X({1}), h.komp, h.kij);
    KompRec edge = kHexane;
    edge.TDen = 0.9999f * edge.TC;
    Mix e({edge});
    EXPECT_NEAR(rhoHot, LiqDensity(298.15, 101.325, e.X({1}), e.komp, e.kij), 0.01);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Warning! Component Tstd den > Tc."});
}

// The critical volumes the mixing rule takes are kept on the thread for each component's place
// (density.cpp, CritVolumeRoots): constants changed at the same place give the density a thread
// that never met the old ones gives, bit for bit.
TEST_F(PropertyTest, LiquidDensityFollowsConstantsChangedInPlace) {
    Mix m({kHexane, kHeptane});
    const auto x = m.X({0.4, 0.6});
    ExpectFollowsConstantsChangedInPlace([&] { return LiqDensity(320, 500, x, m.komp, m.kij); },
                                         m.komp[2],
                                         {
                                             [](KompRec& k) { k.ZC *= 1.02f; },
                                             [](KompRec& k) { k.TC += 5; },
                                             [](KompRec& k) { k.PC *= 1.1f; },
                                         });
}

TEST_F(PropertyTest, LiquidDensityNearThePseudoCriticalTakesTheSrkRoot) {
    Mix hex({kHexane});
    auto x = hex.X({1});
    // the pseudo-critical temperature of a pure component is its own
    const double tSrk = 0.95 * kHexane.TC + 0.01;
    const double want = kHexane.MW / (EOS_ZRoot(0, EOS_MixA(tSrk, 5000, x, hex.komp, hex.kij),
                                                EOS_MixB(tSrk, 5000, x, hex.komp)) *
                                      kRGas * tSrk / 5000);
    EXPECT_NEAR(LiqDensity(tSrk, 5000, x, hex.komp, hex.kij), want, 1e-9 * want);
    // just below, the Rackett value: a different equation, so the two sides differ
    const double below = LiqDensity(0.95 * kHexane.TC - 0.01, 5000, x, hex.komp, hex.kij);
    EXPECT_GT(std::fabs(below - want), 1.0);
}

TEST_F(PropertyTest, LiquidDensityOfWaterFromIf97WithinItsLimits) {
    Mix m({kWater, kHexane});
    auto w = m.X({1, 0});
    EXPECT_NEAR(LiqDensity(300, 3000, w, m.komp, m.kij), 1 / 0.00100215168, 1e-5);
    EXPECT_EQ(LiqDensity(700, 30000, w, m.komp, m.kij), 1 / IF97(646.996, 30, 0, kIF97Volume));
    // below IF97's lowest temperature it goes on from IF97's there along the method's own
    // volume (as a brine's water does): without a step, a few tenths of a per cent off at 270 K
    const double lowest = 1 / IF97(273.16, 1, 0, kIF97Volume);
    EXPECT_NEAR(LiqDensity(273.1599999, 1000, w, m.komp, m.kij), lowest, 1e-6 * lowest);
    EXPECT_NEAR(LiqDensity(270, 1000, w, m.komp, m.kij), lowest, 0.005 * lowest);
    // below its saturation pressure the liquid is held on its saturation line (IF97's liquid
    // equations leave their range beyond it: region 3 at 640 K finds no liquid at 100 kPa)
    EXPECT_EQ(LiqDensity(640, 100, w, m.komp, m.kij),
              1 / IF97(640, IF97_Psat(640), 0, kIF97Volume));
    EXPECT_GT(LiqDensity(640, 100, w, m.komp, m.kij), 400);
    EXPECT_TRUE(TakeLog().empty());
}

// Components that are not in the phase take no part, whatever data they lack; a present one
// without data is reported once per run.
TEST_F(PropertyTest, LiquidDensityIgnoresAbsentComponentsWithoutData) {
    KompRec bare;
    bare.Name = "UNKNOWN";
    Mix m({kHexane, bare});
    Mix hex({kHexane});
    EXPECT_EQ(LiqDensity(320, 500, m.X({1, 0}), m.komp, m.kij),
              LiqDensity(320, 500, hex.X({1}), hex.komp, hex.kij));
    EXPECT_TRUE(TakeLog().empty());
    auto present = m.X({0.9, 0.1});
    double rho = LiqDensity(320, 500, present, m.komp, m.kij);
    LiqDensity(321, 500, present, m.komp, m.kij);
    EXPECT_GT(rho, 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{
                             "Error! Liquid density paramaters missing for component = 2"});
}

TEST_F(PropertyTest, VapourZOfWaterFromIf97OfMixturesFromSrk) {
    Mix m({kWater, kMethane});
    auto pure = m.X({1, 0});
    const double zWater = IF97(400, 0.1, 1, kIF97Volume) * 100 * 18.015 / (kRGas * 400);
    EXPECT_NEAR(VapZ(400, 100, pure, m.komp, m.kij), zWater, 1e-12);
    EXPECT_NEAR(zWater, 0.989, 0.001);  // steam at 1 bar and 400 K is nearly ideal
    auto wet = m.X({0.998, 0.002});
    const double zSrk =
        EOS_ZRoot(1, EOS_MixA(400, 100, wet, m.komp, m.kij), EOS_MixB(400, 100, wet, m.komp));
    EXPECT_EQ(VapZ(400, 100, wet, m.komp, m.kij), zSrk);
}

TEST(MixLiquids, DensityViscosityConductivity) {
    EXPECT_NEAR(MixLiqDensity(0.5, 500, 1000), 666.6667, 1e-4);
    EXPECT_EQ(MixLiqDensity(0.3, 700, 0), 700);
    EXPECT_EQ(MixLiqDensity(0.3, 0, 900), 900);
    EXPECT_DOUBLE_EQ(MixLiqViscosity(0.5, 1, 8), 3.375);
    EXPECT_EQ(MixLiqConductivity(0.4, 0, 0.12), 0.12);
    EXPECT_EQ(MixLiqConductivity(0.4, 0.15, 0), 0.15);
    EXPECT_NEAR(MixLiqConductivity(0.5, 0.1, 0.2), 1 / std::sqrt(0.5 / 0.01 + 0.5 / 0.04), 1e-15);
}

// ---- transport properties

TEST_F(PropertyTest, LiquidViscosityBlendAndPressureCorrection) {
    Mix m({kHexane, kHeptane});
    auto x = m.X({0.4, 0.6});
    EXPECT_NEAR(LiqViscosity(320, 500, x, m.komp), 0.2828089267, 1e-9);
    EXPECT_NEAR(LiqViscosity(320, Patm, x, m.komp), 0.2819839227, 1e-9);  // 10^0
    // no equation: 1 cP in the blend, reported once per run
    KompRec bare = kHeptane;
    bare.ViscType = 0;
    Mix b({kHexane, bare});
    auto xb = b.X({0.4, 0.6});
    LiqViscosity(320, Patm, xb, b.komp);
    const double mu = LiqViscosity(320, Patm, xb, b.komp);
    const double hex = std::exp(kHexane.ViscA + kHexane.ViscB / 320.0 +
                                kHexane.ViscC * std::log(320.0) + kHexane.ViscD * 320.0);
    EXPECT_NEAR(mu, std::pow(0.4 * std::cbrt(hex) + 0.6, 3), 1e-12);
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"Error! Liquid viscosity paramaters missing. Assume 1.0."});
}

TEST_F(PropertyTest, VapourViscosityYoonThodosWithDenseGasTerm) {
    Mix m({kMethane, kHexane});
    auto y = m.X({0.9, 0.1});
    EXPECT_NEAR(VapViscosity(400, 1000, y, 8.0, m.komp), 0.01322670314, 1e-10);
    EXPECT_NEAR(VapViscosity(400, 1000, y, 0.0, m.komp), 0.0130286571, 1e-10);  // dilute
    // methane alone at 400 K: about 0.0141 cP in the literature
    Mix c1({kMethane});
    EXPECT_NEAR(VapViscosity(400, 100, c1.X({1}), 0.0, c1.komp), 0.0141, 0.0005);
    EXPECT_TRUE(TakeLog().empty());
}

// The critical-volume sum divides by PC and MW: a component of the list that is not in the
// vapour must not turn that into a fault for the whole mixture.
TEST_F(PropertyTest, VapourViscosityIgnoresAbsentComponentsWithoutData) {
    KompRec bare;
    bare.Name = "UNKNOWN";
    Mix m({kMethane, kHexane, bare});
    Mix two({kMethane, kHexane});
    EXPECT_EQ(VapViscosity(400, 1000, m.X({0.9, 0.1, 0}), 8.0, m.komp),
              VapViscosity(400, 1000, two.X({0.9, 0.1}), 8.0, two.komp));
    EXPECT_TRUE(TakeLog().empty());
    // without ZC: 0.01 cP and the message, and nothing in the critical volume
    KompRec noZc = kHexane;
    noZc.ZC = 0;
    Mix z({kMethane, noZc});
    EXPECT_GT(VapViscosity(400, 1000, z.X({0.9, 0.1}), 8.0, z.komp), 0);
    VapViscosity(401, 1000, z.X({0.9, 0.1}), 8.0, z.komp);
    EXPECT_EQ(TakeLog(),
              std::vector<std::string>{"Error! Vapor visc parameters missing. Assume 0.01 cP."});
    // a present component without PC is still a fault of the mixture
    KompRec noPc = kHexane;
    noPc.PC = 0;
    Mix p({kMethane, noPc});
    EXPECT_EQ(VapViscosity(400, 1000, p.X({0.9, 0.1}), 8.0, p.komp), 0);
    auto log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("Error! Err = ", 0), 0u);
}

TEST_F(PropertyTest, SteamInAMixtureTakesItsLowPressureViscosity) {
    Mix m({kWater, kMethane});
    const double mu = VapViscosity(500, 5000, m.X({0.5, 0.5}), 0.0, m.komp);
    // Herning-Zipperer with the water term at 100 kPa whatever the stream pressure
    const double muW = vistd97(500, 1 / IF97(500, 0.1, 1, kIF97Volume));
    Mix c1({kMethane});
    const double muM = VapViscosity(500, 5000, c1.X({1}), 0.0, c1.komp);
    const double sw = std::sqrt(static_cast<double>(kWater.MW));
    const double sm = std::sqrt(static_cast<double>(kMethane.MW));
    EXPECT_NEAR(mu, (0.5 * muW * sw + 0.5 * muM * sm) / (0.5 * sw + 0.5 * sm), 1e-12);
    EXPECT_EQ(mu, VapViscosity(500, 200, m.X({0.5, 0.5}), 0.0, m.komp));
}

TEST_F(PropertyTest, WaterAndSteamTransportFromTheIapwsRoutines) {
    Mix m({kWater});
    auto w = m.X({1});
    const double rhoL = 1 / IF97(298.15, 0.101325, 0, kIF97Volume);
    EXPECT_EQ(LiqViscosity(298.15, 101.325, w, m.komp), vistd97(298.15, rhoL));
    EXPECT_NEAR(LiqViscosity(298.15, 101.325, w, m.komp), 0.8900, 0.0005);
    EXPECT_NEAR(LiqConductivity(298.15, 101.325, w, m.komp), 0.6075, 0.0005);
    // no pressure correction for water: 50 bar changes the viscosity only through density
    EXPECT_NEAR(LiqViscosity(298.15, 5000, w, m.komp), 0.889, 0.002);
    const double rhoV = 1 / IF97(373.15, 0.101325, 1, kIF97Volume);
    EXPECT_EQ(VapViscosity(373.15, 101.325, w, 0.0, m.komp), vistd97(373.15, rhoV));
    EXPECT_EQ(VapConductivity(373.15, 101.325, w, m.komp), tcontd97(373.15, rhoV));
    // liquid held below the critical temperature
    EXPECT_EQ(LiqViscosity(700, 30000, w, m.komp),
              vistd97(647.086, 1 / IF97(647.086, 30, 0, kIF97Volume)));
    EXPECT_TRUE(TakeLog().empty());
    // below its saturation pressure the liquid is held on its saturation line
    const double rhoSat = 1 / IF97(640, IF97_Psat(640), 0, kIF97Volume);
    EXPECT_EQ(LiqViscosity(640, 100, w, m.komp), vistd97(640, rhoSat));
    EXPECT_EQ(LiqConductivity(640, 100, w, m.komp), tcontd97(640, rhoSat));
    EXPECT_TRUE(TakeLog().empty());
}

// A liquid's water takes its part of the density, viscosity, conductivity and surface tension
// from IAPWS and the rest from the method: water alone is IAPWS's, a trace of hexane or methane
// moves each by its own share, smoothly across 0.999 of water (no step to the method's own
// water, which made sour water's surface tension 42 % high), and a liquid without water is the
// method's as it was. 1 % hydrocarbon keeps each within a few per cent of water's, at 5 to
// 150 C and below 0 C, where IAPWS's liquid is held at its lowest temperature and so is the
// method's water it is set against.
TEST_F(PropertyTest, WatersPartOfALiquidIsIapwss) {
    Mix m({kWater, kHexane});
    using Prop = std::function<double(double T, double P, const std::vector<double>& x)>;
    const std::pair<const char*, Prop> props[] = {
        {"density",
         [&](double T, double P, const std::vector<double>& x) {
             return LiqDensity(T, P, x, m.komp, m.kij);
         }},
        {"viscosity", [&](double T, double P,
                          const std::vector<double>& x) { return LiqViscosity(T, P, x, m.komp); }},
        {"conductivity",
         [&](double T, double P, const std::vector<double>& x) {
             return LiqConductivity(T, P, x, m.komp);
         }},
        {"surface tension",
         [&](double T, double P, const std::vector<double>& x) {
             return SurfaceTension(T, P, x, m.komp);
         }},
    };
    for (const auto& [name, prop] : props) {
        for (const double T : {263.15, 278.15, 333.15, 423.15}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(T));
            const double P = 1000;
            const double own = prop(T, P, m.X({1, 0}));
            ASSERT_GT(own, 0);
            // Shares of water on either side of 0.999, falling: each step moves the figure by no
            // more than a few times its share's step allows, never by a jump.
            double last = own;
            for (const double xw : {0.9999, 0.9991, 0.999, 0.9989, 0.99}) {
                const double got = prop(T, P, m.X({xw, 1 - xw}));
                EXPECT_NEAR(got, own, 5 * (1 - xw) * own) << xw;
                EXPECT_LE(std::fabs(got - last), 10 * std::fabs(got - own) + 1e-12 * own) << xw;
                last = got;
            }
        }
    }
    // Without water the method's alone, whatever IAPWS says.
    Mix hc({kHexane, kHeptane});
    EXPECT_NEAR(LiqConductivity(320, 500, hc.X({0.4, 0.6}), hc.komp), 0.105877722, 1e-9);
    // Water alone is IAPWS's: IF97's density and surface tension.
    EXPECT_EQ(LiqDensity(300, 3000, m.X({1, 0}), m.komp, m.kij), 1 / IF97(300, 3, 0, kIF97Volume));
    EXPECT_EQ(SurfaceTension(300, 0, m.X({1, 0}), m.komp), IF97_SurfaceTension(300));
}

TEST_F(PropertyTest, MixtureConductivities) {
    Mix liq({kHexane, kHeptane});
    EXPECT_NEAR(LiqConductivity(320, 500, liq.X({0.4, 0.6}), liq.komp), 0.105877722, 1e-9);
    Mix gas({kMethane, kHexane});
    auto y = gas.X({0.9, 0.1});
    EXPECT_NEAR(VapConductivity(400, 1000, y, gas.komp), 0.04167978441, 1e-10);
    // below 260 K the formula is held at 260 K
    EXPECT_NEAR(VapConductivity(200, 1000, y, gas.komp), 0.02508458445, 1e-10);
    EXPECT_EQ(VapConductivity(200, 1000, y, gas.komp), VapConductivity(260, 1000, y, gas.komp));
}

TEST_F(PropertyTest, SurfaceTensionOfWaterAndOfHydrocarbons) {
    Mix w({kWater, kHexane});
    EXPECT_NEAR(SurfaceTension(298.15, 0, w.X({1, 0}), w.komp), 71.972, 0.0005);
    EXPECT_EQ(SurfaceTension(700, 0, w.X({1, 0}), w.komp), IF97_SurfaceTension(646.996));
    // Brock-Bird with Miller's factor: hexane at 25 C, 17.89 dyn/cm measured
    Mix hex({kHexane});
    EXPECT_NEAR(SurfaceTension(298.15, 0, hex.X({1}), hex.komp), 17.93394498, 1e-7);
    Mix m({kHexane, kHeptane});
    EXPECT_NEAR(SurfaceTension(320, 0, m.X({0.4, 0.6}), m.komp), 16.8363596, 1e-6);
    // above the pseudo-critical temperature
    EXPECT_EQ(SurfaceTension(530, 0, hex.X({1}), hex.komp), 0.001);
    // an absent component with TBP = TC (a zero divisor) takes no part
    KompRec odd = kHeptane;
    odd.TBP = odd.TC;
    Mix o({kHexane, odd});
    EXPECT_EQ(SurfaceTension(298.15, 0, o.X({1, 0}), o.komp),
              SurfaceTension(298.15, 0, hex.X({1}), hex.komp));
    EXPECT_TRUE(TakeLog().empty());
}

// Miller's factor of each component is kept on the thread for its place (transport.cpp,
// MillerFactor): constants changed at the same place give the surface tension a thread that
// never met the old ones gives, bit for bit; an estimated critical temperature is told at every
// evaluation.
TEST_F(PropertyTest, SurfaceTensionFollowsConstantsChangedInPlace) {
    Mix m({kHexane, kHeptane});
    const auto x = m.X({0.4, 0.6});
    auto here = [&] { return SurfaceTension(320, 0, x, m.komp); };
    ExpectFollowsConstantsChangedInPlace(here, m.komp[2],
                                         {
                                             [](KompRec& k) { k.TBP += 5; },
                                             [](KompRec& k) { k.TC += 5; },
                                             [](KompRec& k) { k.PC *= 1.1f; },
                                         });
    EXPECT_TRUE(TakeLog().empty());
    m.komp[2].TC = 0;
    here();
    here();
    EXPECT_EQ(TakeLog(), std::vector<std::string>(2, "Warning! Critical temperature estimated."));
}

}  // namespace
}  // namespace nolv
