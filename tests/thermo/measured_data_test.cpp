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
#include <map>
#include <string>
#include <vector>

#include "flash_support.h"
#include "thermo/heat_of_fusion.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"

namespace nolv::test {
namespace {

constexpr double kWaterMw = 18.015;

// Mole fraction of a solute of molar mass mw at wt mass % in water.
double MoleFraction(double wt, double mw) {
    const double n = wt / mw;
    return n / (n + (100 - wt) / kWaterMw);
}

// Water's saturation pressure, kPa (IF97).
double WaterVapourPressure(double T) {
    return IF97_Psat(T) * 1000;
}

// One row of a table of tools/gen_propa: its cells split at commas outside double quotes.
std::vector<std::string> CsvCells(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The rows of a table of tools/gen_propa below its header, by column name.
std::vector<std::map<std::string, std::string>> CsvRows(const std::string& file) {
    std::ifstream f(std::string(NOLV_SOURCE_DIR) + "/tools/gen_propa/" + file);
    EXPECT_TRUE(f.good()) << file;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> head;
    for (std::string line; std::getline(f, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = CsvCells(line);
        if (head.empty()) {
            head = cells;
            continue;
        }
        std::map<std::string, std::string>& row = rows.emplace_back();
        for (size_t k = 0; k < head.size() && k < cells.size(); ++k) row[head[k]] = cells[k];
    }
    return rows;
}

// The phases of water with one other component at (T, P), by the three-phase flash of four
// parts water to one: x of the other in the water-rich liquid, and x of water in the other phase
// (a gas where there is one, else the other liquid). NaN where there are not two phases.
struct TwoSides {
    double otherInWater = std::numeric_limits<double>::quiet_NaN();
    double waterInOther = std::numeric_limits<double>::quiet_NaN();
};

class MeasuredDataTest : public SrkFlashTest {
  protected:
    TwoSides SidesAt(double T, double P) {
        Flash3Phase = 1;
        StreamRec s = Stream({0.8, 0.2}, T, P);
        TwoSides out;
        if (Flash(s) != kFlashTrue) return out;
        struct Phase {
            double frac;
            const std::array<double, kMaxComp + 1>& x;
        };
        const Phase liquids[] = {{s.LLiqFracWt, s.XLLiq}, {s.HLiqFracWt, s.XHLiq}};
        const Phase* rich = nullptr;
        const Phase* other = nullptr;
        for (const Phase& ph : liquids) {
            if (!(ph.frac > 0)) continue;
            if (!rich || ph.x[1] > rich->x[1]) rich = &ph;
        }
        for (const Phase& ph : liquids)
            if (ph.frac > 0 && &ph != rich) other = &ph;
        const Phase vapour{s.VapFracWt, s.YVap};
        if (s.VapFracWt > 0) other = &vapour;
        if (rich && other) {
            out.otherInWater = rich->x[2];
            out.waterInOther = other->x[1];
        }
        return out;
    }
    // The liquid x (of the other) boils at (T, its bubble pressure).
    double BubblePressure(double x, double T) {
        StreamRec s = Stream({1 - x, x}, T, 101.325, kFlashTF);
        s.LiqFracWt = 1;
        return Flash(s) == kFlashTrue ? s.P : std::numeric_limits<double>::quiet_NaN();
    }
};

bool IsGasOfG704(const std::string& name) {
    for (const char* g : {"HELIUM-4", "ARGON", "HYDROGEN", "NITROGEN", "OXYGEN", "CARBON MONOXIDE",
                          "CARBON DIOXIDE", "HYDROGEN SULFIDE", "METHANE", "ETHANE"})
        if (name == g) return true;
    return false;
}

// The water a gas holds is measured with more scatter than the method's error: sources differ
// by 20 to 40 % at the same state, and rows of one source by as much. At 25-150 C and 1-30 MPa
// each source's rows are held within 30 % by their median (of three rows or more), and each
// row within this factor.
constexpr double kGasWaterScatter = 1.6;
constexpr size_t kLeastRowsOfASource = 3;

bool GasWaterRegion(const std::string& name, const std::string& quantity, double tC, double pKpa) {
    return (IsGasOfG704(name) || name == "PROPANE") && quantity == "water in the other phase" &&
           tC >= 25 && tC <= 150 && pKpa >= 1000 && pKpa <= 30000;
}

// The factor within which the method is held to a measured figure (the fit's own kept-out ones,
// tools/gen_propa/kij-water-checks.csv): a hydrocarbon liquid's water within 2, a hydrocarbon
// in water within 3; the water a gas holds at 25-150 C and 1-30 MPa as kGasWaterScatter says (2
// beyond); a gas's Henry's constant and its solubility within 30 %; bubble pressures at 1 atm
// within 10 % (methanol) or 20 %; a freezing point within 2 K (as a factor on kelvins).
double Tolerance(const std::string& name, const std::string& quantity, double tC, double pKpa) {
    const bool gas = IsGasOfG704(name) || name == "PROPANE";
    if (quantity == "water in the other phase") {
        if (!gas) return 2;
        return GasWaterRegion(name, quantity, tC, pKpa) ? kGasWaterScatter : 2;
    }
    if (quantity == "other in the water-rich liquid") return gas ? 1.3 : 3;
    if (quantity == "Henry's constant, kPa") return IsGasOfG704(name) ? 1.3 : 3;
    if (quantity == "bubble pressure, kPa") return name == "METHANOL" ? 1.1 : 1.2;
    if (quantity == "freezing point, K") return 1 + 2 / 273.15;
    ADD_FAILURE() << "no tolerance for " << quantity;
    return 1;
}

// Each pair of water with another component against the measured figures its fit kept out:
// the other liquid and the other phase of both sides, dissolved gases, bubble points and
// freezing points, computed here by the program's own flash (the fit works them out with an
// SRK of its own in Python; its figure is not the judge).
TEST_F(MeasuredDataTest, EveryWaterPairMeetsTheMeasuredFiguresItWasNotFittedTo) {
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    const auto rows = CsvRows("kij-water-checks.csv");
    ASSERT_FALSE(rows.empty());
    std::string loaded;
    std::map<std::string, std::vector<double>> bySource;  // gas and source: ln(got / measured)
    for (const auto& r : rows) {
        const std::string& name = r.at("Name2");
        const std::string& q = r.at("quantity");
        const double tC = r.at("T_C").empty() ? 0 : std::stod(r.at("T_C"));
        const double p = r.at("P_kPa").empty() ? 0 : std::stod(r.at("P_kPa"));
        const double measured = std::stod(r.at("measured"));
        SCOPED_TRACE(::testing::Message()
                     << name << ": " << q << " at " << tC << " C, " << p << " kPa, x " << r.at("x")
                     << " (" << r.at("source") << ")");
        if (loaded != name) {
            LoadShipped({"WATER", name});
            loaded = name;
        }
        const double T = tC + 273.15;
        double got = std::numeric_limits<double>::quiet_NaN();
        if (q == "other in the water-rich liquid") {
            got = SidesAt(T, p).otherInWater;
        } else if (q == "water in the other phase") {
            got = SidesAt(T, p).waterInOther;
        } else if (q == "Henry's constant, kPa") {
            const double at = std::max(WaterVapourPressure(T), 101.325);
            const double x[] = {0, 1 - 1e-10, 1e-10};
            std::vector<double> phi(gKomp.size());
            FugacityCoef(2, T, at, x, "SRK", gKomp, gKij, phi);
            got = phi[2] * at;
        } else if (q == "bubble pressure, kPa") {
            got = BubblePressure(std::stod(r.at("x")), T);
        } else if (q == "freezing point, K") {
            const double x[] = {0, 1 - std::stod(r.at("x")), std::stod(r.at("x"))};
            got = LiquidFreezingPoint(x, gKomp, gKij).t;
        }
        const double factor = Tolerance(name, q, tC, p);
        if (!(got > 0)) {
            ADD_FAILURE() << "no figure";
            continue;
        }
        if (GasWaterRegion(name, q, tC, p))
            bySource[name + ", " + r.at("source")].push_back(std::log(got / measured));
        EXPECT_LT(std::fabs(std::log(got / measured)), std::log(factor))
            << got << " for " << measured << " measured (within a factor " << factor << ")";
    }
    ASSERT_FALSE(bySource.empty());
    for (auto& [source, logs] : bySource) {
        std::sort(logs.begin(), logs.end());
        const size_t n = logs.size();
        if (n < kLeastRowsOfASource) continue;
        const double median = n % 2 ? logs[n / 2] : (logs[n / 2 - 1] + logs[n / 2]) / 2;
        EXPECT_LT(std::fabs(median), std::log(1.3))
            << "water in the gas, " << source << ": the median of " << n << " rows lies a factor "
            << std::exp(median) << " from the measured";
    }
}

// IAPWS G7-04 (Fernandez-Prini, Alvarez and Harvey 2003), the correlation of the measured
// Henry's constants of these gases in water to near its critical point: ln(kH / p_w) =
// A / Tr + B tau^0.355 / Tr + C Tr^-0.41 exp(tau), Tr = T / 647.096 K, tau = 1 - Tr.
double G704(const std::string& gas, double T) {
    struct Row {
        const char* gas;
        double a, b, c;
    };
    static const Row rows[] = {{"HELIUM-4", -3.52839, 7.12983, 4.47770},
                               {"ARGON", -8.40954, 4.29587, 10.52779},
                               {"HYDROGEN", -4.73284, 6.08954, 6.06066},
                               {"NITROGEN", -9.67578, 4.72162, 11.70585},
                               {"OXYGEN", -9.44833, 4.43822, 11.42005},
                               {"CARBON MONOXIDE", -10.52862, 5.13259, 12.01421},
                               {"CARBON DIOXIDE", -8.55445, 4.01195, 9.52345},
                               {"HYDROGEN SULFIDE", -4.51499, 5.23538, 4.42126},
                               {"METHANE", -10.44708, 4.66491, 12.12986},
                               {"ETHANE", -19.67563, 4.51222, 20.62567}};
    const double tr = T / 647.096, tau = 1 - tr;
    for (const Row& r : rows)
        if (gas == r.gas)
            return WaterVapourPressure(T) * std::exp(r.a / tr + r.b * std::pow(tau, 0.355) / tr +
                                                     r.c * std::pow(tr, -0.41) * std::exp(tau));
    ADD_FAILURE() << gas;
    return 0;
}

// A gas dissolved in water boils out at the pressure its measured solubility gives, from 0 to
// 250 C, for every gas G7-04 holds: a liquid holding as much gas as twice water's vapour
// pressure can carry (x kH = 2 p_w), its bubble pressure (1 - x) p_w + x kH (the vapour taken
// ideal: the method's own vapour lies within a few per cent there).
TEST_F(MeasuredDataTest, GasesBoilOutOfWaterAtTheirMeasuredSolubility) {
    MethodFlashK = "SRK";
    for (const char* gas :
         {"HELIUM-4", "ARGON", "HYDROGEN", "NITROGEN", "OXYGEN", "CARBON MONOXIDE",
          "CARBON DIOXIDE", "HYDROGEN SULFIDE", "METHANE", "ETHANE"}) {
        LoadShipped({"WATER", gas});
        for (double tC = 0; tC <= 250; tC += 25) {
            SCOPED_TRACE(::testing::Message() << gas << " at " << tC << " C");
            const double T = tC + 273.15, pw = WaterVapourPressure(T), kh = G704(gas, T);
            const double x = 2 * pw / kh;
            const double expected = (1 - x) * pw + x * kh;
            const double got = BubblePressure(x, T);
            EXPECT_LT(std::fabs(std::log(got / expected)), std::log(1.3))
                << got << " kPa for " << expected << " by G7-04";
        }
    }
}

// Liquids that mix with water in every proportion are one liquid at every composition from 0
// to 100 C (under pressure enough to keep them liquid).
TEST_F(MeasuredDataTest, LiquidsThatMixWithWaterStayOneLiquid) {
    MethodFlashK = "SRK";
    for (const char* other : {"METHANOL", "ETHANOL", "1-PROPANOL", "ISOPROPANOL", "ACETONE",
                              "ACETIC ACID", "ETHYLENE GLYCOL", "AMMONIA"}) {
        LoadShipped({"WATER", other});
        const double p = std::string(other) == "AMMONIA" ? 10000 : 2000;
        for (double tC = 0; tC <= 100; tC += 25)
            for (double x = 0.02; x < 1; x += 0.08) {
                SCOPED_TRACE(::testing::Message() << other << " x " << x << " at " << tC << " C");
                Flash3Phase = 1;
                StreamRec s = Stream({1 - x, x}, tC + 273.15, p);
                ASSERT_EQ(Flash(s), kFlashTrue) << ::testing::PrintToString(Logged());
                EXPECT_EQ(s.VapFracWt, 0);
                EXPECT_TRUE(s.LLiqFracWt == 0 || s.HLiqFracWt == 0)
                    << "two liquids: " << s.LLiqFracWt << " (x " << s.XLLiq[2] << ") and "
                    << s.HLiqFracWt << " (x " << s.XHLiq[2] << ")";
            }
    }
}

// Freezing points: where the first solid forms on cooling the liquid. Hydrocarbon liquids from
// the measured cryoscopic constant of the main component (CRC: benzene 5.12, p-xylene 4.3,
// cyclohexane 20.0 K kg/mol; the dilute law, close at these shares): within 3 K, what ideal
// solubility with the component's own heat of fusion earns where the liquid is near ideal.
// Water brines against the tables of their freezing points the ice line and glycol's
// coefficient stand on (CRC for methanol and glycol, Lange's Handbook for ethanol,
// tools/gen_propa/measured/freezing-points-aqueous.csv): held frozen nowhere above a measured
// point (beyond half the table's rounding), and less than 2 K below it, so that a brine 2 K
// above its point runs and one 2 K below is refused.
TEST_F(MeasuredDataTest, FreezingPointsOfLiquids) {
    auto cryo = [](double tm, double kf, double x, double mwMain) {
        return tm - kf * (1 - x) / (x * mwMain / 1000);
    };
    const struct {
        const char* main;
        const char* other;
        double x;
        double tC;
    } hydrocarbons[] = {
        {"BENZENE", "TOLUENE", 0.95, cryo(5.53, 5.12, 0.95, 78.11)},
        {"P-XYLENE", "M-XYLENE", 0.90, cryo(13.3, 4.3, 0.90, 106.17)},
        {"CYCLOHEXANE", "N-HEXANE", 0.95, cryo(6.7, 20.0, 0.95, 84.16)},
    };
    for (const auto& r : hydrocarbons) {
        SCOPED_TRACE(::testing::Message() << r.main << " " << r.x << " / " << r.other);
        LoadShipped({r.main, r.other});
        const double x[] = {0, r.x, 1 - r.x};
        const LiquidFreezing f = LiquidFreezingPoint(x, gKomp, gKij);
        ASSERT_EQ(f.comp, 1);
        EXPECT_NEAR(f.t - 273.15, r.tC, 3);
    }
    const struct {
        const char* other;
        double mw;
        const char* source;
    } brines[] = {{"METHANOL", 32.042, "CRC Handbook"},
                  {"ETHANOL", 46.069, "Lange's Handbook"},
                  {"ETHYLENE GLYCOL", 62.068, "CRC Handbook"}};
    int held = 0;
    for (const auto& b : brines) {
        LoadShipped({"WATER", b.other});
        for (const auto& r : CsvRows("measured/freezing-points-aqueous.csv")) {
            if (r.at("component") != b.other || r.at("source").rfind(b.source, 0) != 0) continue;
            const std::string& text = r.at("freezing_point_C");
            const size_t dot = text.find('.');
            const double rounding =
                dot == std::string::npos ? 1 : std::pow(10.0, -double(text.size() - dot - 1));
            const double tC = std::stod(text), wt = std::stod(r.at("mass_pct"));
            SCOPED_TRACE(::testing::Message()
                         << b.other << " " << wt << " wt % (" << b.source << ", " << tC << " C)");
            const double x[] = {0, 1 - MoleFraction(wt, b.mw), MoleFraction(wt, b.mw)};
            const LiquidFreezing f = LiquidFreezingPoint(x, gKomp, gKij);
            ASSERT_EQ(f.comp, 1);
            EXPECT_LE(f.t - 273.15, tC + std::max(rounding, 0.01) / 2 + 0.02);
            EXPECT_GT(f.t - 273.15, tC - 2);
            ++held;
        }
    }
    EXPECT_GT(held, 0);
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
