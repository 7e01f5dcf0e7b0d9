// The vapour pressure a choked liquid valve takes for its FL test, against measured data, on
// corpus projects whose flow the interaction coefficients move (docs/THERMO_DATA.md, "Moved
// corpus figures against measured data"). The corpus test holds these runs to their own earlier
// figures; this one holds what decides them to the measurements, so a coefficient or a change
// of the valve's vapour pressure that carries them away from the measured liquid fails here
// even when the corpus's figures are renewed with it.
//
// Water with a trace: the solute's share of the liquid's vapour pressure, Pv - (1 - x) p_w, is
// held to x kH (a gas, by its measured Henry's constant) or x gamma p_m (methanol, by its measured
// activity coefficient in dilute water), within a factor. p_w is water's vapour pressure by the
// IAPWS (Wagner and Pruss) equation. Propane with n-butane: the bubble pressure itself, against
// Raoult's law with the measured pure vapour pressures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/e2e_support.h"
#include "model/valve_rec.h"
#include "shared/units.h"

namespace nolv {
namespace {

struct Row {
    const char* corpus;
    const char* project;  // its valve is gValve[1]
    double x;             // mole fraction of the solute; 0 for the hydrocarbon liquids
    double pw;            // water's own vapour pressure at the run's temperature, kPa
    double share;         // the measured-based share of the solute, or the whole Pv, kPa
    double low, high;     // the ratio of the program's figure to it that the method earns
    const char* source;
};

// Methanol's activity coefficient in dilute water: 2.16 from x 0.02, y 0.134 at 96.4 C and 1 atm
// (Perry's Handbook, methanol-water at 1 atm), with methanol's vapour pressure by the DIPPR
// equation of Perry's table 2-8: 314.4 kPa at 96.4 C, 637.7 at 120 C, 1385.9 at 150 C. Its
// infinitely dilute value at 120-150 C is not measured here: a third either way.
constexpr double kMethanolGamma = 2.16;
constexpr double kFactor = 1.35;

const Row kRows[] = {
    // kH 234170 kPa at 40 C (IAPWS G7-04), Poynting with 33 cm3/mol.
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", 0.001, 7.385, 234.86, 1 / kFactor, kFactor,
     "carbon dioxide, IAPWS G7-04"},
    // kH 3.6414e6 kPa at 200 C (IAPWS G7-04), without its Poynting factor (about 1.05 at 5 MPa
    // with 37 cm3/mol): the coefficients of water's pairs follow the gas to 250 C.
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", 0.001, 1554.94, 3641.4, 1 / kFactor, kFactor,
     "methane at 200 C, IAPWS G7-04"},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", 0.001, 198.671, 0.001 * kMethanolGamma * 637.7,
     1 / kFactor, kFactor, "methanol at 120 C"},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", 0.002, 476.159,
     0.002 * kMethanolGamma * 1385.9, 1 / kFactor, kFactor, "methanol at 150 C"},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", 0.0009, 476.159,
     0.0009 * kMethanolGamma * 1385.9, 1 / kFactor, kFactor, "methanol at 150 C, below 0.1 %"},
    // NIST Chemistry WebBook: propane 1079.0 kPa at 30 C and 1369.4 at 40 C, n-butane 283.4 and
    // 379.3. The measured mixture lies slightly below Raoult's law (Seong, Yoo and Lim 2008;
    // Kayukawa, Fujii and Higashi 2005); SRK with the shipped constants is about 1 % off on
    // propane's own vapour pressure.
    {"sound-corpus-3", "h03_C3C4_60_40_30C_SRK_choked_rate", 0, 0, 0.6 * 1079.0 + 0.4 * 283.4, 0.96,
     1.01, "propane 0.6 / n-butane 0.4 at 30 C, Raoult"},
    {"sound-corpus-3", "a04_propane_butane_40C", 0, 0, 0.5 * 1369.4 + 0.5 * 379.3, 0.96, 1.01,
     "propane 0.5 / n-butane 0.5 at 40 C, Raoult"},
};

TEST(ValveVapourPressureMeasured, ChokedValvesTakeTheMeasuredLiquidsVapourPressure) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(::testing::Message()
                     << r.corpus << "/" << r.project << " (" << r.source << ")");
        const std::string project =
            std::string(NOLV_TEST_DATA) + "/" + r.corpus + "/" + r.project + ".hnx";
        const e2e::ToolRun run =
            e2e::RunTool(project, "--mode 1", std::string("measured_pv_") + r.project);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_TRUE(e2e::LoadSolved(run, r.project));
        ASSERT_NE(gValve[1].Choke, 0) << "the valve is no longer choked";
        const double pv = gValve[1].Psat.Calc + Patm;
        const double share = pv - (1 - r.x) * r.pw;
        EXPECT_GE(share / r.share, r.low) << "vapour pressure " << pv << " kPa absolute";
        EXPECT_LE(share / r.share, r.high) << "vapour pressure " << pv << " kPa absolute";
    }
}

}  // namespace
}  // namespace nolv
