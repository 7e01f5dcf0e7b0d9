#include "thermo/if97.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/rt_error.h"
#include "thermo/if97_reference.inc"
#include "thermo/thermo_log.h"

namespace nolv {
namespace {

using IF97Test = ThermoLogTest;

// Relative agreement, with an absolute floor for values near zero (entropies and internal
// energies near the triple point).
void ExpectRel(double got, double want, double rel, const std::string& what) {
    EXPECT_NEAR(got, want, rel * std::max(std::fabs(want), 1.0)) << what;
}

struct VerifyCase {
    int region;
    double T;
    double X;  // pressure, MPa (density in region 3)
    // v (p in region 3), h, u, s, cp, w as printed in the standard's verification tables
    double v, h, u, s, cp, w;
};

double Region(int region, double T, double X, int16_t sel) {
    switch (region) {
        case 1:
            return IF97_Region1(T, X, sel);
        case 2:
            return IF97_Region2(T, X, sel);
        case 3:
            return IF97_Region3(T, X, sel);
        default:
            return IF97_Region5(T, X, sel);
    }
}

// The published computer-program verification values (nine significant digits). Region 5 is
// the 1997 residual equation; its table is the one of that release.
TEST(IF97Verify, RegionTablesOfTheStandard) {
    const VerifyCase cases[] = {
        {1, 300, 3, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1,
         0.150773921e4},
        {1, 300, 80, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1,
         0.163469054e4},
        {1, 500, 3, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1,
         0.124071337e4},
        {2, 300, 0.0035, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1,
         0.427920172e3},
        {2, 700, 0.0035, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1,
         0.644289068e3},
        {2, 700, 30, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2,
         0.480386523e3},
        {3, 650, 500, 0.255837018e2, 0.186343019e4, 0.181226279e4, 0.405427273e1, 0.138935717e2,
         0.502005554e3},
        {3, 650, 200, 0.222930643e2, 0.237512401e4, 0.226365868e4, 0.485438792e1, 0.446579342e2,
         0.383444594e3},
        {3, 750, 500, 0.783095639e2, 0.225868845e4, 0.210206932e4, 0.446971906e1, 0.634165359e1,
         0.760696041e3},
        {5, 1500, 0.5, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1,
         0.917071933e3},
        {5, 1500, 8, 0.865156616e-1, 0.520609634e4, 0.451397105e4, 0.836546724e1, 0.264453866e1,
         0.919708859e3},
        {5, 2000, 8, 0.115743146, 0.658380291e4, 0.565785774e4, 0.915671044e1, 0.285306750e1,
         0.105435806e4},
    };
    for (const VerifyCase& c : cases) {
        std::string at = "region " + std::to_string(c.region) + " T=" + std::to_string(c.T) +
                         " X=" + std::to_string(c.X);
        int16_t first = c.region == 3 ? kIF97Pressure : kIF97Volume;
        ExpectRel(Region(c.region, c.T, c.X, first), c.v, 6e-9, at + " v/p");
        ExpectRel(Region(c.region, c.T, c.X, kIF97Enthalpy), c.h, 6e-9, at + " h");
        ExpectRel(Region(c.region, c.T, c.X, kIF97InternalEnergy), c.u, 6e-9, at + " u");
        ExpectRel(Region(c.region, c.T, c.X, kIF97Entropy), c.s, 6e-9, at + " s");
        ExpectRel(Region(c.region, c.T, c.X, kIF97Cp), c.cp, 6e-9, at + " cp");
        ExpectRel(Region(c.region, c.T, c.X, kIF97SoundSpeed), c.w, 6e-9, at + " w");
    }
    // The isochoric heat capacity is printed for one state per region only.
    ExpectRel(IF97_Region3(650, 500, kIF97Cv), 3.191317871889138, 1e-9, "region 3 cv");
}

TEST(IF97Verify, SaturationAndB23) {
    ExpectRel(IF97_Psat(300), 0.353658941e-2, 6e-9, "psat 300");
    ExpectRel(IF97_Psat(500), 0.263889776e1, 6e-9, "psat 500");
    ExpectRel(IF97_Psat(600), 0.123443146e2, 6e-9, "psat 600");
    // The saturation-temperature table read backwards (the system has no Tsat(p) routine):
    // the pressure at each tabulated temperature. Nine digits of T give about 1e-8 in p.
    ExpectRel(IF97_Psat(0.372755919e3), 0.1, 5e-8, "Tsat 0.1 MPa");
    ExpectRel(IF97_Psat(0.453035632e3), 1, 5e-8, "Tsat 1 MPa");
    ExpectRel(IF97_Psat(0.584149488e3), 10, 5e-8, "Tsat 10 MPa");
    ExpectRel(IF97_Psat(647.096), 22.064, 1e-8, "psat at the critical point");
    EXPECT_EQ(IF97_Psat(647.1), 0);
    EXPECT_GT(IF97_Psat(260), 0);  // extrapolated below the triple point
    EXPECT_LT(IF97_Psat(260), IF97_Psat(273.15));
    ExpectRel(IF97_B23(623.15), 0.165291643e2, 6e-9, "B23");
    ExpectRel(IF97_B23(700), 30.4772, 1e-5, "B23 at 700 K");
}

struct RefState {
    int region;
    double T;
    double X;
    double val[8];  // selectors 1..8; region 3 carries the pressure in place of v
};

const RefState kRefStates[] = {IF97_REF_STATES};
const double kRefPsat[][2] = {IF97_REF_PSAT};

// A sweep of regions 1, 2 and 3 and of the saturation line against python3-iapws.
TEST(IF97Verify, SweepAgainstReferenceImplementation) {
    ASSERT_GT(std::size(kRefStates), 100u);
    for (const RefState& r : kRefStates) {
        for (int16_t sel = 1; sel <= 8; ++sel) {
            int16_t s = r.region == 3 && sel == kIF97Volume ? int16_t{kIF97Pressure} : sel;
            std::string at = "region " + std::to_string(r.region) + " T=" + std::to_string(r.T) +
                             " X=" + std::to_string(r.X) + " selector " + std::to_string(s);
            ExpectRel(Region(r.region, r.T, r.X, s), r.val[sel - 1], 1e-9, at);
        }
    }
    for (const auto& p : kRefPsat) ExpectRel(IF97_Psat(p[0]), p[1], 1e-9, "psat");
}

TEST(IF97Verify, UnknownSelectorsGiveZero) {
    for (int16_t sel : {0, 10, -1}) {
        EXPECT_EQ(IF97_Region1(300, 3, sel), 0);
        EXPECT_EQ(IF97_Region2(700, 1, sel), 0);
        EXPECT_EQ(IF97_Region5(1500, 1, sel), 0);
        EXPECT_EQ(IF97_Region3(650, 500, sel), 0);
    }
    EXPECT_EQ(IF97_Region1(300, 3, kIF97Pressure), 0);
    EXPECT_EQ(IF97_Region3(650, 500, kIF97Volume), 0);
}

TEST(IF97Verify, NonPositivePressureIsAFault) {
    EXPECT_THROW(IF97_Region2(500, 0, kIF97Enthalpy), RtError);
    EXPECT_THROW(IF97_Region5(1500, -1, kIF97Enthalpy), RtError);
}

struct DispatchCase {
    double T, P;
    int16_t phase, selector;
    double want;  // 0 expects exactly 0
    double rel;
    std::vector<std::string> log;
};

// The entry chooses the equation by phase and temperature, holds the state to the ranges
// and reports what it changed.
TEST_F(IF97Test, EntryChoosesRegionAndClampsWithMessages) {
    const double r1at100 = IF97_Region1(400, 100, kIF97Enthalpy);
    const double r5clamped = IF97_Region5(2273.15, 10, kIF97Enthalpy);
    const double r1at273 = IF97_Region1(273.15, 1, kIF97Enthalpy);
    const DispatchCase cases[] = {
        {300, 3, 0, kIF97Enthalpy, 115.331273, 1e-8, {}},
        {300, 3, 0, kIF97Volume, 0.00100215168, 1e-8, {}},
        {300, 3, 0, kIF97SoundSpeed, 1507.73921, 1e-8, {}},
        {300, 0.0035, 1, kIF97Entropy, 8.52238967, 1e-8, {}},
        // below the B23 pressure at 700 K (30.4772 MPa) the vapour stays in region 2
        {700, 30, 1, kIF97Volume, 0.00542946619, 1e-8, {}},
        {1500, 0.5, 1, kIF97Enthalpy, 5219.76332, 1e-8, {}},
        {1500, 0.5, 1, kIF97Volume, 1.38455354, 1e-8, {}},
        {400,
         150,
         0,
         kIF97Enthalpy,
         r1at100,
         1e-14,
         {"Error! IF97 pressure limited to max. 100 MPa: P(MPaa) = 150"}},
        {2500,
         20.123456,
         1,
         kIF97Enthalpy,
         r5clamped,
         1e-14,
         {"Error! IF97 temperature limited to R5 max. 2273.15 K: T(K) = 2500",
          "Error! IF97 pressure limited to R5 max. 10 MPa: P(MPaa) = 20.1235"}},
        // the limit is named; the pressure has decimals enough to lie beyond it
        {1500,
         50,
         1,
         kIF97Enthalpy,
         IF97_Region5(1500, 10, kIF97Enthalpy),
         1e-14,
         {"Error! IF97 pressure limited to R5 max. 10 MPa: P(MPaa) = 50"}},
        {1500,
         10.000001,
         1,
         kIF97Enthalpy,
         IF97_Region5(1500, 10, kIF97Enthalpy),
         1e-14,
         {"Error! IF97 pressure limited to R5 max. 10 MPa: P(MPaa) = 10.000001"}},
        {1500, 10, 1, kIF97Enthalpy, IF97_Region5(1500, 10, kIF97Enthalpy), 1e-14, {}},
        {250, 1, 0, kIF97Enthalpy, r1at273, 1e-14, {}},
        {1100,
         1,
         0,
         kIF97Enthalpy,
         0,
         0,
         {"Error! IF97 Temp, Pres or Phase out of range. T(K)=1100; P(MPaa)= 1"}},
        {300,
         1,
         2,
         kIF97Enthalpy,
         0,
         0,
         {"Error! IF97 Temp, Pres or Phase out of range. T(K)=300; P(MPaa)= 1"}},
        {300, 3, 0, 0, 0, 0, {}},
        {300, 3, 0, 10, 0, 0, {}},
        {700, 1, 0, 0, 0, 0, {}},  // region 3, unknown selector: no search, no message
    };
    for (const DispatchCase& c : cases) {
        std::string at = "T=" + std::to_string(c.T) + " P=" + std::to_string(c.P) + " phase " +
                         std::to_string(c.phase) + " selector " + std::to_string(c.selector);
        double got = IF97(c.T, c.P, c.phase, c.selector);
        if (c.want == 0) {
            EXPECT_EQ(got, 0) << at;
        } else {
            ExpectRel(got, c.want, c.rel, at);
        }
        EXPECT_EQ(TakeLog(), c.log) << at;
    }
}

// Above the B23 pressure the vapour and, above 623.15 K, the liquid go to region 3 through
// the volume search.
TEST_F(IF97Test, EntryUsesRegion3AboveB23) {
    double v = IF97(700, 31, 1, kIF97Volume);
    EXPECT_NEAR(v, 0.0049964, 2e-6);
    ExpectRel(IF97_Region3(700, 1 / v, kIF97Pressure), 31, 1e-12, "p at the found volume");
    // near the critical point, where the isotherm is flat
    double h = IF97(650, 25.5837018, 1, kIF97Enthalpy);
    EXPECT_NEAR(h, 1863.43019, 1e-3);
    EXPECT_TRUE(TakeLog().empty());
}

// The volume search against python3-iapws: the pressure at a known density is handed back
// and the search must return that density to the precision of the other regions.
TEST_F(IF97Test, Region3VolumeSearchFindsTheReferenceDensity) {
    struct Case {
        double T, rho, P;
        int16_t phase;
    };
    const Case cases[] = {
        // P from iapws.iapws97._Region3(rho, T)["P"]
        {650, 500, 25.583701818521945, 1},
        {650, 200, 22.29306425661084, 1},
        {750, 500, 78.3095639169169, 0},
        {700, 600, 76.08346567221008, 0},
        {800, 300, 62.1478141969028, 1},
        {630, 700, 60.59233717667269, 0},
        // the saturated vapour and liquid below the critical point (IAPWS97(P, x=0 and 1)),
        // where the isotherm's loop is narrow
        {638.8959115457051, 170.69865893540316, 20.00000000000001, 1},
        {638.8959115457051, 490.52135042553215, 19.99999999999797, 0},
        {647.0437512258814, 300.9894899696745, 22.0500000000001, 1},
        {647.0437512258814, 342.73221631258554, 22.050000000000093, 0},
        {647.0922704042565, 316.382858734207, 22.063000000000105, 1},
        {647.0922704042565, 327.76806463227, 22.062999999999615, 0},
    };
    for (const Case& c : cases) {
        std::string at = "T=" + std::to_string(c.T) + " rho=" + std::to_string(c.rho);
        double v = IF97_Region3Volume(c.T, c.P, c.phase);
        EXPECT_NEAR(v * c.rho, 1, 1e-9) << at;
        ExpectRel(IF97_Region3(c.T, 1 / v, kIF97Pressure), c.P, 1e-12, at + " residual");
    }
    EXPECT_TRUE(TakeLog().empty());
}

// The saturation temperature of a pressure by the region 4 equation (iapws.iapws97._TSat_P),
// 0 outside the triple-point to critical pressures.
TEST_F(IF97Test, SaturationTemperatureOfAPressure) {
    struct Case {
        double P, T;
    };
    const Case cases[] = {
        {0.000611213, 273.150007262}, {0.1, 372.755918611},    {1, 453.035632391},
        {10, 584.149487999},          {16.529, 623.149190448}, {22, 646.856565225},
        {22.063, 647.092270404},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(IF97_Tsat(c.P), c.T, 1e-8) << c.P;
        EXPECT_NEAR(IF97_Psat(IF97_Tsat(c.P)), c.P, 1e-9 * c.P) << c.P;
    }
    for (double P : {0.0006, 22.065, -1.0, std::nan("")}) EXPECT_EQ(IF97_Tsat(P), 0) << P;
    EXPECT_TRUE(TakeLog().empty());
}

// A pressure that region 3 cannot reach between 112 and 775 kg/m3 stops the search at a
// bound of that range: the failure is reported, never the bound as a volume.
TEST_F(IF97Test, Region3SearchThatStallsAtABoundFails) {
    const std::string msg = "Steam 97, region 3 volume did not converge.";
    // liquid at 700 K and 1 MPa is far below every region 3 pressure of that isotherm
    EXPECT_EQ(IF97_Region3Volume(700, 1, 0), 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{msg});
    EXPECT_EQ(IF97(700, 1, 0, kIF97Volume), 0);
    EXPECT_EQ(IF97(700, 1, 0, kIF97Enthalpy), 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{msg, msg}));
    // and above the pressure of the densest state of the range (121.4 MPa at 630 K)
    EXPECT_EQ(IF97_Region3Volume(630, 130, 0), 0);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{msg});
}

}  // namespace
}  // namespace nolv
