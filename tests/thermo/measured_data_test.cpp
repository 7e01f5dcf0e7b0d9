// The thermodynamics against measured data, with the shipped component library and interaction
// coefficients (data/Lib): what the reference SRK of the other tests cannot judge, since it
// restates the same data. Each row says where its figure was measured and the tolerance the
// method earns there (SRK with one interaction coefficient per pair; ideal solubility for a
// freezing point); a row beyond it fails. docs/THERMO_DATA.md says where each coefficient comes
// from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flash_support.h"
#include "thermo/heat_of_fusion.h"
#include "thermo/k_values.h"

namespace nolv::test {
namespace {

constexpr double kWaterMw = 18.015;

// Mole fraction of a solute of molar mass mw at wt mass % in water.
double MoleFraction(double wt, double mw) {
    const double n = wt / mw;
    return n / (n + (100 - wt) / kWaterMw);
}

class MeasuredDataTest : public SrkFlashTest {};

// Bubble pressures of water with a solute: the liquid boils at the measured pressure at the
// measured temperature (points at 1 atm read off isobaric data).
struct BubbleRow {
    const char* solute;
    double x;     // of the solute
    double tC;    // C
    double pKpa;  // measured, kPa absolute
    double tol;   // relative
    const char* source;
};

TEST_F(MeasuredDataTest, BubblePressuresOfWaterWithAlcoholsAndAmmonia) {
    const double kEthanolTol = 0.25;  // its coefficient is fitted at 25 C: it loses ethanol's
                                      // volatility as the liquid warms (about -19 % at 85 C)
    const BubbleRow rows[] = {
        {"METHANOL", 0.10, 87.7, 101.325, 0.15, "Perry's Handbook, methanol-water at 1 atm"},
        {"METHANOL", 0.30, 78.0, 101.325, 0.15, "Perry's Handbook, methanol-water at 1 atm"},
        {"ETHANOL", 0.0966, 86.7, 101.325, kEthanolTol, "Carey and Lewis (1932) at 1 atm"},
        {"ETHANOL", 0.3273, 81.5, 101.325, kEthanolTol, "Carey and Lewis (1932) at 1 atm"},
        // The compilation's coefficient (fitted for the other cubic, above 60 C) on SRK.
        {"AMMONIA", MoleFraction(5.02, 17.031), 80.6, 101.325, 0.25,
         "aqua ammonia boiling at 1 atm, 5.02 wt % at 177 F"},
        {"AMMONIA", MoleFraction(8.49, 17.031), 72.8, 101.325, 0.25,
         "aqua ammonia boiling at 1 atm, 8.49 wt % at 163 F"},
    };
    for (const BubbleRow& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.solute << " x " << r.x << " at " << r.tC << " C (" << r.source << ")");
        LoadShipped({"WATER", r.solute});
        StreamRec s = Stream({1 - r.x, r.x}, r.tC + 273.15, 101.325, kFlashTF);
        s.LiqFracWt = 1;
        ASSERT_EQ(Flash(s), kFlashTrue);
        EXPECT_NEAR(s.P / r.pKpa, 1, r.tol) << "bubble pressure " << s.P << " kPa";
    }
}

// Solubility of gases in water: the Henry's constant phi P of the solute at infinite dilution
// in liquid water. Measured: the IAPWS correlation of the measurements (IAPWS G7-04,
// Fernandez-Prini, Alvarez and Harvey 2003). One coefficient a pair, fitted over 25-80 C,
// leaves the solubility at most about twice or half the measured one at either end (SRK's
// Henry's constant rises with temperature more slowly than water's does); with kij 0 it is
// wrong by factors of 3 to 50.
TEST_F(MeasuredDataTest, SolubilityOfGasesInWaterAt25And80C) {
    struct Row {
        const char* gas;
        double tC;
        double hKpa;
    };
    const Row rows[] = {{"METHANE", 25, 3.948e6},         {"METHANE", 80, 6.354e6},
                        {"CARBON DIOXIDE", 25, 1.656e5},  {"CARBON DIOXIDE", 80, 4.278e5},
                        {"HYDROGEN SULFIDE", 25, 5.40e4}, {"HYDROGEN SULFIDE", 80, 1.282e5}};
    const double kFactor = 2.1;
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.gas << " at " << r.tC << " C");
        LoadShipped({"WATER", r.gas});
        const double x[] = {0, 1 - 1e-9, 1e-9};
        std::vector<double> phi(gKomp.size());
        FugacityCoef(2, r.tC + 273.15, 101.325, x, "SRK", gKomp, gKij, phi);
        const double h = phi[2] * 101.325;
        EXPECT_LT(std::fabs(std::log(h / r.hKpa)), std::log(kFactor))
            << "Henry's constant " << h << " kPa, measured " << r.hKpa;
    }
}

// Freezing points: where the first solid forms on cooling the liquid. Hydrocarbon liquids from
// the measured cryoscopic constant of the main component (CRC: benzene 5.12, p-xylene 4.3,
// cyclohexane 20.0 K kg/mol; the dilute law, close at these shares); water brines from tables
// of their freezing points. 3 K is what ideal solubility with the component's own heat of
// fusion earns where the liquid is near ideal, and SRK's water activity in the brines. A brine
// is held frozen nowhere above its measured point (beyond half the table's rounding): a liquid
// there is refused.
TEST_F(MeasuredDataTest, FreezingPointsOfLiquids) {
    struct Row {
        const char* main;
        const char* other;
        double x;         // of the first
        double tC;        // measured
        double rounding;  // of the source's figure; NaN: not a bound (the dilute law)
        const char* source;
    };
    auto cryo = [](double tm, double kf, double x, double mwMain) {
        return tm - kf * (1 - x) / (x * mwMain / 1000);
    };
    constexpr double kNoBound = std::numeric_limits<double>::quiet_NaN();
    auto water = [](double wt, double mw) { return 1 - MoleFraction(wt, mw); };
    const Row rows[] = {
        {"BENZENE", "TOLUENE", 0.95, cryo(5.53, 5.12, 0.95, 78.11), kNoBound,
         "cryoscopic constant"},
        {"P-XYLENE", "M-XYLENE", 0.90, cryo(13.3, 4.3, 0.90, 106.17), kNoBound,
         "cryoscopic constant"},
        {"CYCLOHEXANE", "N-HEXANE", 0.95, cryo(6.7, 20.0, 0.95, 84.16), kNoBound,
         "cryoscopic constant"},
        {"WATER", "ETHYLENE GLYCOL", water(50, 62.068), -36.8, 0.1, "CRC, 50 wt %"},
        {"WATER", "ETHYLENE GLYCOL", water(60, 62.068), -51.2, 0.1, "CRC, 60 wt %"},
        {"WATER", "METHANOL", water(30, 32.042), -25.9, 0.1, "CRC, 30 wt %"},
        {"WATER", "METHANOL", water(20, 32.042), -15.5, 0.1, "Engineering ToolBox, 20 wt %"},
        {"WATER", "METHANOL", water(40, 32.042), -39.8, 0.1, "Engineering ToolBox, 40 wt %"},
        {"WATER", "ETHANOL", water(29.9, 46.069), -18.9, 0.1, "Lange's Handbook, 29.9 wt %"},
        {"WATER", "ETHANOL", water(16.5, 46.069), -9, 1, "Engineering ToolBox, 20 vol %"},
        {"WATER", "ETHANOL", water(34.5, 46.069), -23, 1, "Engineering ToolBox, 40 vol %"},
        {"WATER", "ETHANOL", water(54.3, 46.069), -37, 1, "Engineering ToolBox, 60 vol %"},
        {"WATER", "ETHANOL", water(64.9, 46.069), -48, 1, "Engineering ToolBox, 70 vol %"},
        {"WATER", "ETHANOL", water(87.7, 46.069), -73, 1, "Engineering ToolBox, 90 vol %"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.main << " " << r.x << " / " << r.other << " (" << r.source << ")");
        LoadShipped({r.main, r.other});
        const double x[] = {0, r.x, 1 - r.x};
        const LiquidFreezing f = LiquidFreezingPoint(x, gKomp, gKij);
        ASSERT_EQ(f.comp, 1);
        EXPECT_NEAR(f.t - 273.15, r.tC, 3);
        if (!std::isnan(r.rounding)) {
            EXPECT_LE(f.t - 273.15, r.tC + r.rounding / 2 + 0.02);
        }
    }
}

// Each row of a table of tools/gen_propa beside its header: its first cell (unquoted) and the
// cells after it (split at every comma: the tests read only those before a quoted text).
void ForEachRow(
    const std::string& file,
    const std::function<void(const std::string&, const std::vector<std::string>&)>& row) {
    std::ifstream f(std::string(NOLV_SOURCE_DIR) + "/tools/gen_propa/" + file);
    ASSERT_TRUE(f.good()) << file;
    for (std::string line; std::getline(f, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("Name", 0) == 0) continue;
        std::string name;
        size_t at = 0;
        if (line[0] == '"') {
            at = line.find('"', 1);
            name = line.substr(1, at - 1);
            ++at;
        } else {
            at = line.find(',');
            name = line.substr(0, at);
        }
        std::vector<std::string> cells;
        for (size_t next = at; next != std::string::npos;) {
            const size_t from = next + 1;
            next = line.find(',', from);
            cells.push_back(line.substr(from, next == std::string::npos ? next : next - from));
        }
        row(name, cells);
    }
}

// The figures the freezing points take are those of their tables, row by row (the heats of
// fusion the handbook's; water's coefficients on the ice line those fit_water_kij.py wrote),
// and a component a table has no figure for has none.
TEST(HeatOfFusionTest, IsTheTablesFigures) {
    int rows = 0;
    // Name (quoted where it holds a comma), CAS, TFP, Hfus, source.
    ForEachRow("heats-of-fusion.csv", [&](const std::string& name, const auto& cells) {
        ASSERT_GE(cells.size(), 3u) << name;
        KompRec k;
        k.Name = name;
        EXPECT_EQ(HeatOfFusion(k), cells[2].empty() ? 0.0 : std::stod(cells[2])) << name;
        ++rows;
    });
    EXPECT_GT(rows, 0);
    int pairs = 0;
    // WATER, the other, kij, rise_per_K, knee_K, richest_x, source.
    ForEachRow("ice-line-kij.csv", [&](const std::string& name, const auto& cells) {
        ASSERT_EQ(name, "WATER");
        ASSERT_GE(cells.size(), 5u);
        KompRec k;
        k.Name = cells[0];
        const double kij = std::stod(cells[1]), rise = std::stod(cells[2]);
        const double knee = std::stod(cells[3]);
        for (const double below : {-5.0, 0.0, 10.0, 40.0})
            EXPECT_NEAR(IceLineKij(k, knee - below), kij + rise * std::max(0.0, below), 1e-12)
                << cells[0] << " " << below << " K below the knee";
        EXPECT_EQ(IceLineRichestX(k), std::stod(cells[4])) << cells[0];
        ++pairs;
    });
    EXPECT_GT(pairs, 0);
    KompRec own;
    own.Name = "MY OWN COMPONENT";
    EXPECT_EQ(HeatOfFusion(own), 0.0);
    EXPECT_TRUE(std::isnan(IceLineKij(own, 250)));
    EXPECT_EQ(IceLineRichestX(own), 0.0);
}

}  // namespace
}  // namespace nolv::test
