#include "shared/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// Unit globals, the run flag and the log buffer are process state: every test puts them back.
class UnitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < kUnitQtyCount; ++i) {
            savedActive_.push_back(ActiveUnits(static_cast<UnitQty>(i)));
            savedCustom_.push_back(CustUnits(static_cast<UnitQty>(i)));
        }
        savedUnits_ = Units;
        savedRunning_ = gRunning;
        savedLog_ = gRunLog;
        gRunning = 0;
    }
    void TearDown() override {
        for (int i = 0; i < kUnitQtyCount; ++i) {
            ActiveUnits(static_cast<UnitQty>(i)) = savedActive_[i];
            CustUnits(static_cast<UnitQty>(i)) = savedCustom_[i];
        }
        Units = savedUnits_;
        gRunning = savedRunning_;
        gRunLog = savedLog_;
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};

  private:
    std::vector<std::string> savedActive_, savedCustom_;
    std::string savedUnits_, savedLog_;
    int16_t savedRunning_ = 0;
};

// Every name of both vocabularies against the published factor (NIST Special Publication 811,
// 2008, appendix B; the gas constant of CODATA 2018 for the molar volumes), each to the bound
// its constant holds it: kFigures, the six figures or more most constants are written to; a
// wider bound names where the system's own constant sits further off. Per SI unit: a value in
// the unit is the value in m, kPa, kJ/kg ... times the factor. Flow names use basis 1 (per t/h;
// a density of 1 kg/m3, a molecular weight of 1).
TEST_F(UnitsTest, EveryUnitNameHasItsPublishedFactor) {
    // SP 811: ft 0.3048 m, in 0.0254 m, mile 1609.344 m, lb 0.45359237 kg (exact); psi
    // 6.894757 kPa; kgf/cm2 98.0665 kPa; mmHg 133.3224 Pa; atm 101.325 kPa; inH2O (39.2 F)
    // 249.082 Pa; cmH2O (4 C) 98.0638 Pa; hp 745.6999 W; Btu (IT) 1.05505585262 kJ; Btu/lb
    // 2.326 kJ/kg; Btu/(lb F) 4.1868 kJ/(kg K); Btu/(h ft2 F) 5.678263 W/(m2 K);
    // Btu ft/(h ft2 F) 1.730735 W/(m K); lb/ft3 16.01846 kg/m3; US gallon 3.785412 L; barrel
    // (oil) 158.9873 L; ft3 28.31685 L. R = 8.314462618 kJ/(kmol K).
    const double ft = 0.3048, lb = 0.45359237, btu = 1.05505585262, ft3 = 0.02831685;
    const double lbFt3 = 16.01846, r = 8.314462618;
    // Molar volumes, m3/kmol: at 0 C, at 15 C and at 60 F, each at 101.325 kPa.
    const double vN = r * 273.15 / 101.325, vS = r * 288.15 / 101.325,
                 v60F = r * (60 + 459.67) / 1.8 / 101.325;
    constexpr double kFigures = 5e-6;
    struct Case {
        const char* unit;
        double published;
        double within;  // relative
    };
    const Case cases[] = {
        {"m", 1, 0},
        {"ft", 1 / ft, kFigures},
        {"in", 1 / 0.0254, kFigures},
        {"mm", 1000, 0},
        {"kg/m3", 1, 0},
        {"lb/ft3", 1 / lbFt3, kFigures},
        {"kPa/100m", 1, 0},
        {"psi/100ft", ft / 6.894757, kFigures},
        {"bar/100m", 0.01, 0},
        {"m/s", 1, 0},
        {"ft/s", 1 / ft, kFigures},
        {"m/min", 60, 0},
        {"fpm", 60 / ft, kFigures},
        {"ft/min", 60 / ft, kFigures},
        {"km/h", 3.6, 0},
        {"miles/h", 3600 / 1609.344, kFigures},
        // An erosional velocity constant, m/s (kg/m3)^0.5 to ft/s (lb/ft3)^0.5: two figures.
        {"Cm/s", 1, 0},
        {"Cft/s", 1 / ft / std::sqrt(lbFt3), 5e-4},
        {"kPag", 1, 0},
        {"kPa", 1, 0},
        {"barg", 0.01, 0},
        {"bar", 0.01, 0},
        {"kg/cm2g", 1 / 98.0665, kFigures},
        {"kg/cm2", 1 / 98.0665, kFigures},
        {"mmHg", 1 / 0.1333224, kFigures},
        {"Pag", 1000, 0},
        {"Pa", 1000, 0},
        {"psig", 1 / 6.894757, kFigures},
        {"psi", 1 / 6.894757, kFigures},
        {"atm", 1 / 101.325, kFigures},
        {"inH2O", 1 / 0.249082, kFigures},
        {"mmH2O", 1 / 0.00980638, kFigures},
        {"kmol/h", 1, 0},
        {"lbmol/h", 1 / lb, kFigures},
        {"kW", 1, 0},
        {"Hp", 1 / 0.7456999, kFigures},
        {"kJ/kg", 1, 0},
        {"Btu/lb", 1 / 2.326, kFigures},
        {"kJ/kg/K", 1, 0},
        {"kJ/kg/C", 1, 0},
        {"Btu/lb/F", 1 / 4.1868, kFigures},
        {"Btu/lb/R", 1 / 4.1868, kFigures},
        {"kJ/h", 1, 0},
        {"GJ/h", 1e-6, kFigures},
        {"Btu/h", 1 / btu, kFigures},
        {"MMBtu/h", 1e-6 / btu, kFigures},
        {"kJ/h/K", 1, 0},
        {"kJ/h/C", 1, 0},
        // Five figures, the last cut: 0.52656 for 0.526565.
        {"Btu/h/F", 1 / btu / 1.8, 1e-5},
        {"Btu/h/R", 1 / btu / 1.8, 1e-5},
        {"W/m2/K", 1, 0},
        {"Btu/h/ft2/F", 1 / 5.678263, kFigures},
        {"W/m/K", 1, 0},
        // Four figures: 0.5778 for 0.577789.
        {"Btu/h/ft/F", 1 / 1.730735, 2e-5},
        {"", 1, 0},
        {"   ", 1, 0},
        {" ft ", 1 / ft, kFigures},
        // Flow names through FlowUnitFactor with basis 1.
        {"t/h", 1, 0},
        {"kg/h", 1000, 0},
        {"lb/h", 1000 / lb, kFigures},
        {"t/d", 24, 0},
        {"klb/h", 1 / lb, kFigures},
        {"klb/d", 24 / lb, kFigures},
        {"m3/h", 1000, 0},
        {"m3/min", 1000.0 / 60, kFigures},
        {"m3/s", 1000.0 / 3600, kFigures},
        {"m3/d", 24000, 0},
        {"USGPM", 1000.0 / 60 / 3.785412e-3, kFigures},
        // The system's barrel is 158.983 L.
        {"bpd", 24000 / 0.1589873, 3e-5},
        {"ft3/h", 1000 / ft3, kFigures},
        {"ft3/min", 1000 / 60.0 / ft3, kFigures},
        {"ft3/s", 1000 / 3600.0 / ft3, kFigures},
        {"ft3/d", 24000 / ft3, kFigures},
        // The system's molar volumes are 22.41 and 23.64 m3/kmol and 379.6 ft3/lbmol.
        {"Nm3/h", 1000 * vN, 2.5e-4},
        {"Sm3/h", 1000 * vS, 2.5e-4},
        {"kNm3/d", 24 * vN, 2.5e-4},
        {"kSm3/d", 24 * vS, 2.5e-4},
        {"SCFM", 1000 * v60F / ft3 / 60, 3.5e-4},
        {"SCFH", 1000 * v60F / ft3, 3.5e-4},
        {"10^3 SCFD", 24 * v60F / ft3, 3.5e-4},
        {"MMSCFD", 0.024 * v60F / ft3, 3.5e-4},
        {" kg/h ", 1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(UnitFactor(c.unit), c.published, c.within * c.published + 1e-12 * c.published)
            << c.unit;
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(UnitsTest, FlowFactorDividesVolumeNamesByTheBasis) {
    EXPECT_DOUBLE_EQ(FlowUnitFactor("m3/h", 0), 1);  // no basis: no division
    EXPECT_DOUBLE_EQ(FlowUnitFactor("m3/h", 500), 2);
    EXPECT_DOUBLE_EQ(FlowUnitFactor("Nm3/h", 0), 1);
    EXPECT_DOUBLE_EQ(FlowUnitFactor("Nm3/h", 28), 22410.0 / 28);  // 800.357142...
    EXPECT_DOUBLE_EQ(FlowUnitFactor("USGPM", -2), -2201.434);
    EXPECT_DOUBLE_EQ(FlowUnitFactor("lb/h", 500), 2204.623);  // mass flows ignore the basis
    EXPECT_DOUBLE_EQ(FlowUnitFactor("lb/h", 0), 2204.623);
}

// Names outside both tables (wrong case, temperatures, the British UA unit) give 0 and tell
// the user once, with the name as passed.
TEST_F(UnitsTest, UnknownNameGivesZeroAndOneMessage) {
    const char* names[] = {"FT", "C", "MMBtu/h/F", " xx "};
    for (const char* n : names) {
        host_.messages.clear();
        EXPECT_EQ(UnitFactor(n), 0) << n;
        ASSERT_EQ(host_.messages.size(), 1u) << n;
        EXPECT_EQ(host_.messages[0].text, std::string("Unknown units for ") + n);
        EXPECT_EQ(host_.messages[0].buttons, MsgButtons::OK);
    }
    host_.messages.clear();
    EXPECT_EQ(FlowUnitFactor("kg/s", 800), 0);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Unknown units for kg/s");
}

TEST_F(UnitsTest, UnknownNameDuringARunGoesToTheLogNotToABox) {
    gRunning = -1;
    gRunLog = "RunLog.";
    EXPECT_EQ(UnitFactor("FT"), 0);
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(gRunLog, "RunLog.\r\nUnknown units for FT");
}

TEST_F(UnitsTest, OverflowOfATinyBasisIsLoggedAndGivesZero) {
    gRunning = -1;
    gRunLog.clear();
    EXPECT_EQ(FlowUnitFactor("Nm3/h", 1e-306), 0);
    EXPECT_EQ(gRunLog, "\r\nError! In getting units = 6 : Overflow");
    EXPECT_TRUE(host_.messages.empty());
}

// Reference values by hand from the conversion rules (C = (F - 32) / 1.8, K = C + 273.15,
// R = F + 459.67).
TEST_F(UnitsTest, TemperatureConversionsBetweenAllFourUnits) {
    struct Case {
        double value;
        const char *from, *to;
        double expected;
    };
    const Case cases[] = {
        {100, "C", "F", 212},
        {100, "C", "K", 373.15},
        {100, "C", "R", 671.67},
        {100, "C", "C", 100},
        {300, "K", "C", 26.85},
        {300, "K", "F", 80.33},
        {300, "K", "R", 540},
        {0, "F", "R", 459.67},
        {212, "F", "C", 100},
        {212, "F", "K", 373.15},
        {671.67, "R", "C", 100},
        {540, "R", "K", 300},
        {459.67, "R", "F", 0},
        {-40, "C", "F", -40},
        // names outside the four, lower case included, leave the value unchanged
        {100, "c", "F", 100},
        {100, "C", "k", 100},
        {100, "C", " F", 100},
        {100, "", "K", 100},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(UnitsTFunc(c.value, c.from, c.to), c.expected, 1e-9)
            << c.value << " " << c.from << " -> " << c.to;
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(UnitsTest, AbsoluteNameOfAGaugeName) {
    struct Case {
        const char *gauge, *absolute;
    };
    const Case cases[] = {
        {"kPag", "kPa"}, {"barg", "bar"},       {"psig", "psi"},
        {"Pag", "Pa"},   {"kg/cm2g", "kg/cm2"},  // the "g" of "kg" is not the gauge marker
        {"KPAG", "KPA"},                         // the marker is found whatever its case
        {"kPa", "kPa"},                          // already absolute: unchanged
        {"bar", "bar"},  {"mmHg", "mmHg"},       // a unit whose own name ends in g
        {"", ""},        {"kg", "kg"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitsAbs(c.gauge), c.absolute) << c.gauge;
}

// A figure of a message in the unit the project shows the quantity in: a difference of gauge
// pressures named in the absolute form, a temperature with its offset; a unit without a
// factor, or none asked for, leaves it as held.
TEST_F(UnitsTest, AFigureInTheProjectsUnit) {
    struct Case {
        double v;
        const char *internal, *shown;
        double value;
        const char* unit;
    } cases[] = {
        {0.9144, "m", "ft", 3.0, "ft"},
        {1.999488, "m", "ft", 6.56, "ft"},
        {100, "kPag", "psig", 14.5038, "psig"},
        {100, "kPa", "psig", 14.5038, "psi"},
        {100, "kPa", "kPag", 100, "kPa"},
        {100, "C", "F", 212, "F"},
        {7225618.574, "kJ/h", "GJ/h", 7.225618574, "GJ/h"},
        {2, "m", "", 2, "m"},
        {2, "m", "m", 2, "m"},
        {2, "m", "furlong", 2, "m"},
        {2, "m", "F", 2, "m"},
        // An absolute pressure (a stream's) in the gauge unit's absolute form, "a" after it.
        {101.325, "kPaa", "psig", 14.6959, "psia"},
        {200, "kPaa", "barg", 2, "bara"},
        {200, "kPaa", "kPag", 200, "kPaa"},
        {200, "kPaa", "", 200, "kPaa"},
        {373.15, "K", "F", 212, "F"},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        const ShownQuantity q = InShownUnit(c.v, c.internal, c.shown);
        EXPECT_NEAR(q.value, c.value, 1e-4 * std::fabs(c.value)) << c.internal << " " << c.shown;
        EXPECT_EQ(q.unit, c.unit) << c.internal << " " << c.shown;
    }
}

// A figure with its unit in the program's own words: in the project's unit, as a box writes it.
TEST_F(UnitsTest, AFigureWithItsUnitAsTheBoxesWriteIt) {
    const struct {
        double v;
        const char *internal, *shown, *want;
    } cases[] = {
        {-4956000, "kJ/h", "MMBtu/h", "-4.69738 MMBtu/h"},
        {2267.96, "t/h", "lb/h", "5,000,000 lb/h"},
        {133421, "kPaa", "psig", "19,351.1 psia"},
        {418.991, "kJ/kg", "Btu/lb", "180.134 Btu/lb"},
        {5.76e7, "kPa", "psig", "8,354,190 psi"},
        {418.991, "kJ/kg", "kJ/kg", "418.991 kJ/kg"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownFigure(c.v, c.internal, c.shown), c.want);
    // A temperature held as a Single (273.15 as 273.149994) is said to its own digits; one that
    // is no number stays one, in its unit, converted by nothing that could fault.
    EXPECT_EQ(ShownFigure(static_cast<float>(273.15), "K", "C"), "0.0 C");
    EXPECT_EQ(ShownFigure(static_cast<float>(216.59), "K", "F"), "-69.808 F");
    EXPECT_EQ(ShownFigure(std::nan(""), "K", "F"), "NaN F");
    EXPECT_EQ(ShownFigure(-HUGE_VAL, "kPaa", "psig"), "-Inf psia");
    EXPECT_TRUE(host_.messages.empty()) << "nothing to tell the user";
}

TEST_F(UnitsTest, SetUnitSetFillsTheActiveUnitsAndTheStatusBar) {
    const std::vector<std::string> metric = {"m",      "kPag",     "m",      "kg/h",   "m3/h",
                                             "m3/h",   "Nm3/h",    "mm",     "kg/m3",  "C",
                                             "m/s",    "kPa/100m", "kW",     "kJ/kg",  "kJ/kg/K",
                                             "kmol/h", "GJ/h",     "kJ/h/K", "W/m2/K", "W/m/K"};
    const std::vector<std::string> british = {
        "ft",       "psig",    "ft",      "lb/h",      "USGPM",       "ft3/min",   "SCFM",
        "in",       "lb/ft3",  "F",       "ft/s",      "psi/100ft",   "Hp",        "Btu/lb",
        "Btu/lb/F", "lbmol/h", "MMBtu/h", "MMBtu/h/F", "Btu/h/ft2/F", "Btu/h/ft/F"};
    auto active = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kUnitQtyCount; ++i) v.push_back(ActiveUnits(static_cast<UnitQty>(i)));
        return v;
    };

    Units = "British";
    SetUnitSet(Units);
    EXPECT_EQ(Units, "British");
    EXPECT_EQ(active(), british);
    EXPECT_EQ(UnitsFlowVol, "USGPM");
    EXPECT_EQ(host_.StatusbarGet(1), "British");

    // Set names are exact: lower case and unknown names select Metric and say so.
    for (const char* name : {"british", "custom", "Imperial", ""}) {
        Units = name;
        SetUnitSet(Units);
        EXPECT_EQ(Units, "Metric") << name;
        EXPECT_EQ(active(), metric) << name;
        EXPECT_EQ(host_.StatusbarGet(1), "Metric") << name;
    }
}

TEST_F(UnitsTest, CustomSetTakesTheCustomUnits) {
    for (int i = 0; i < kUnitQtyCount; ++i)
        CustUnits(static_cast<UnitQty>(i)) = "custom" + std::to_string(i);
    CustUnitsPres = "barg";
    Units = "Custom";
    SetUnitSet(Units);
    EXPECT_EQ(Units, "Custom");
    EXPECT_EQ(UnitsPres, "barg");
    EXPECT_EQ(UnitsLen, "custom0");
    EXPECT_EQ(UnitsFlowMol, "custom15");
    EXPECT_EQ(UnitsCond, "custom19");
    EXPECT_EQ(host_.StatusbarGet(1), "Custom");
}

// The units dialog offers these lists; every offered name must convert (temperatures
// through UnitsTFunc), and each set's own units too, or a dialog would show a zero factor.
TEST_F(UnitsTest, EveryOfferedAndSetUnitHasAFactor) {
    for (const UnitQtyInfo& q : UnitQtyTable()) {
        std::vector<std::string_view> names(q.offered.begin(), q.offered.begin() + q.nOffered);
        names.push_back(q.metric);
        if (q.qty != UnitQty::SW) names.push_back(q.british);  // its British name has none
        for (std::string_view n : names) {
            if (q.qty == UnitQty::Temp)
                EXPECT_TRUE(n == "C" || n == "F") << n;
            else
                EXPECT_GT(UnitFactor(std::string(n)), 0) << q.name << " " << n;
        }
    }
    EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
}  // namespace nolv
