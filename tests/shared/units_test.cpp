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

// Every name of both vocabularies with the system's own constants (some differ slightly from
// exact values on purpose: "ft/s" is 3.28084 while "ft" is 1/0.3048). Flow names use basis 1.
TEST_F(UnitsTest, EveryUnitNameHasItsFactor) {
    struct Case {
        const char* unit;
        double factor;
    };
    const Case cases[] = {
        {"ft", 3.280839895013123},
        {"in", 39.37007874015748},
        {"m", 1},
        {"mm", 1000},
        {"kg/m3", 1},
        {"lb/ft3", 0.062428},
        {"kPa/100m", 1},
        {"psi/100ft", 0.0442075},
        {"bar/100m", 0.01},
        {"m/s", 1},
        {"ft/s", 3.28084},
        {"m/min", 60},
        {"fpm", 196.8504},
        {"ft/min", 196.8504},
        {"km/h", 3.6},
        {"miles/h", 2.236936292},
        {"Cm/s", 1},
        {"Cft/s", 0.82},
        {"kPag", 1},
        {"kPa", 1},
        {"barg", 0.01},
        {"bar", 0.01},
        {"kg/cm2g", 0.0101972},
        {"kg/cm2", 0.0101972},
        {"mmHg", 7.5006},
        {"Pag", 1000},
        {"Pa", 1000},
        {"psig", 0.145038},
        {"psi", 0.145038},
        {"atm", 0.0098692327},
        {"inH2O", 4.014742},
        {"mmH2O", 101.97445},
        {"kmol/h", 1},
        {"lbmol/h", 2.204623},
        {"kW", 1},
        {"Hp", 1.341022},
        {"kJ/kg", 1},
        {"Btu/lb", 0.42992264},
        {"kJ/kg/K", 1},
        {"kJ/kg/C", 1},
        {"Btu/lb/F", 0.2388459},
        {"Btu/lb/R", 0.2388459},
        {"kJ/h", 1},
        {"GJ/h", 0.000001},
        {"Btu/h", 0.94781712},
        {"MMBtu/h", 0.00000094781712},
        {"kJ/h/K", 1},
        {"kJ/h/C", 1},
        {"Btu/h/F", 0.52656},
        {"Btu/h/R", 0.52656},
        {"W/m2/K", 1},
        {"Btu/h/ft2/F", 0.17611},
        {"W/m/K", 1},
        {"Btu/h/ft/F", 0.5778},
        {"", 1},
        {"   ", 1},
        {" ft ", 3.280839895013123},
        // flow names through FlowUnitFactor with basis 1
        {"t/h", 1},
        {"kg/h", 1000},
        {"lb/h", 2204.623},
        {"t/d", 24},
        {"klb/h", 2.204623},
        {"klb/d", 52.910952},
        {"m3/h", 1000},
        {"m3/min", 16.666667},
        {"m3/s", 0.27777778},
        {"m3/d", 24000},
        {"USGPM", 4402.868},
        {"bpd", 150959.69},
        {"ft3/h", 35314.663},
        {"ft3/min", 588.5778},
        {"ft3/s", 9.809629},
        {"ft3/d", 847551.91},
        {"Nm3/h", 22410},
        {"Sm3/h", 23640},
        {"kNm3/d", 537.84},
        {"kSm3/d", 567.36},
        {"SCFM", 13947.8},
        {"SCFH", 836866},
        {"10^3 SCFD", 20084.8},
        {"MMSCFD", 20.0848},
        {" kg/h ", 1000},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(UnitFactor(c.unit), c.factor) << c.unit;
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
