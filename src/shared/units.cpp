#include "shared/units.h"

#include <cmath>
#include <cstdint>

#include "platform/guarded_math.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"

namespace nolv {

std::string Units = "Metric";

std::string UnitsLen = "m", UnitsPres = "kPag", UnitsHead = "m", UnitsFlow = "kg/h",
            UnitsFlowVol = "m3/h", UnitsFlowVap = "m3/h", UnitsFlowVapStd = "Nm3/h", UnitsID = "mm",
            UnitsDen = "kg/m3", UnitsTemp = "C", UnitsVel = "m/s", UnitsdPL = "kPa/100m",
            UnitsPower = "kW", UnitsH = "kJ/kg", UnitsS = "kJ/kg/K", UnitsFlowMol = "kmol/h",
            UnitsHW = "GJ/h", UnitsSW = "kJ/h/K", UnitsU = "W/m2/K", UnitsCond = "W/m/K";

std::string CustUnitsLen = "m", CustUnitsPres = "kPag", CustUnitsHead = "m", CustUnitsFlow = "t/h",
            CustUnitsFlowVol = "m3/h", CustUnitsFlowVap = "m3/h", CustUnitsFlowVapStd = "Nm3/h",
            CustUnitsID = "m", CustUnitsDen = "kg/m3", CustUnitsTemp = "C", CustUnitsVel = "m/s",
            CustUnitsdPL = "kPa/100m", CustUnitsPower = "kW", CustUnitsH = "kJ/kg",
            CustUnitsS = "kJ/kg/K", CustUnitsFlowMol = "kmol/h", CustUnitsHW = "kJ/h",
            CustUnitsSW = "kJ/h/K", CustUnitsU = "W/m2/K", CustUnitsCond = "W/m/K";

double Patm = 101.325;

namespace {

using Q = UnitQty;

const std::array<UnitQtyInfo, kUnitQtyCount> kQtyTable = {{
    {Q::Len, "Len", "m", "ft", {"ft", "m"}, 2},
    {Q::Pres, "Pres", "kPag", "psig", {"barg", "kg/cm2g", "kPag", "Pag", "psig"}, 5},
    {Q::Head, "Head", "m", "ft", {"ft", "m"}, 2},
    {Q::Flow, "Flow", "kg/h", "lb/h", {"kg/h", "t/h", "t/d", "lb/h", "klb/h", "klb/d"}, 6},
    {Q::FlowVol, "FlowVol", "m3/h", "USGPM", {"USGPM", "m3/h"}, 2},
    {Q::FlowVap, "FlowVap", "m3/h", "ft3/min", {"ft3/min", "m3/h"}, 2},
    {Q::FlowVapStd,
     "FlowVapStd",
     "Nm3/h",
     "SCFM",
     {"Nm3/h", "kNm3/d", "Sm3/h", "kSm3/d", "SCFM", "SCFH", "10^3 SCFD", "MMSCFD"},
     8},
    {Q::ID, "ID", "mm", "in", {"in", "mm", "m"}, 3},
    {Q::Den, "Den", "kg/m3", "lb/ft3", {"kg/m3", "lb/ft3"}, 2},
    {Q::Temp, "Temp", "C", "F", {"C", "F"}, 2},
    {Q::Vel, "Vel", "m/s", "ft/s", {"ft/s", "m/s"}, 2},
    {Q::dPL, "dPL", "kPa/100m", "psi/100ft", {"kPa/100m", "bar/100m", "psi/100ft"}, 3},
    {Q::Power, "Power", "kW", "Hp", {"kW", "Hp"}, 2},
    {Q::H, "H", "kJ/kg", "Btu/lb", {"kJ/kg", "Btu/lb"}, 2},
    {Q::S, "S", "kJ/kg/K", "Btu/lb/F", {"kJ/kg/K", "Btu/lb/F"}, 2},
    {Q::FlowMol, "FlowMol", "kmol/h", "lbmol/h", {"kmol/h", "lbmol/h"}, 2},
    {Q::HW, "HW", "GJ/h", "MMBtu/h", {"kJ/h", "GJ/h", "Btu/h", "MMBtu/h"}, 4},
    {Q::SW, "SW", "kJ/h/K", "MMBtu/h/F", {}, 0},
    {Q::U, "U", "W/m2/K", "Btu/h/ft2/F", {"W/m2/K", "Btu/h/ft2/F"}, 2},
    {Q::Cond, "Cond", "W/m/K", "Btu/h/ft/F", {"W/m/K", "Btu/h/ft/F"}, 2},
}};

std::string* const kActive[kUnitQtyCount] = {
    &UnitsLen,     &UnitsPres,       &UnitsHead,  &UnitsFlow, &UnitsFlowVol,
    &UnitsFlowVap, &UnitsFlowVapStd, &UnitsID,    &UnitsDen,  &UnitsTemp,
    &UnitsVel,     &UnitsdPL,        &UnitsPower, &UnitsH,    &UnitsS,
    &UnitsFlowMol, &UnitsHW,         &UnitsSW,    &UnitsU,    &UnitsCond};

std::string* const kCustom[kUnitQtyCount] = {
    &CustUnitsLen,     &CustUnitsPres,       &CustUnitsHead,  &CustUnitsFlow, &CustUnitsFlowVol,
    &CustUnitsFlowVap, &CustUnitsFlowVapStd, &CustUnitsID,    &CustUnitsDen,  &CustUnitsTemp,
    &CustUnitsVel,     &CustUnitsdPL,        &CustUnitsPower, &CustUnitsH,    &CustUnitsS,
    &CustUnitsFlowMol, &CustUnitsHW,         &CustUnitsSW,    &CustUnitsU,    &CustUnitsCond};

struct Factor {
    std::string_view name;
    double factor;
};

// Tested in this order, first match wins. The constants are the system's own (ft/s uses
// 3.28084, not 1/0.3048): stored conversions depend on them.
constexpr Factor kFactors[] = {
    {"ft", 1 / 0.3048},
    {"in", 1000 / 25.4},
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
};

struct FlowFactor {
    std::string_view name;
    double factor;
    bool perBasis;  // volume or standard volume: divided by density or molecular weight
};

constexpr FlowFactor kFlowFactors[] = {
    {"t/h", 1, false},          {"kg/h", 1000, false},        {"lb/h", 2204.623, false},
    {"t/d", 24, false},         {"klb/h", 2.204623, false},   {"klb/d", 52.910952, false},
    {"m3/h", 1000, true},       {"m3/min", 16.666667, true},  {"m3/s", 0.27777778, true},
    {"m3/d", 24000, true},      {"USGPM", 4402.868, true},    {"bpd", 150959.69, true},
    {"ft3/h", 35314.663, true}, {"ft3/min", 588.5778, true},  {"ft3/s", 9.809629, true},
    {"ft3/d", 847551.91, true}, {"Nm3/h", 22410, true},       {"Sm3/h", 23640, true},
    {"kNm3/d", 537.84, true},   {"kSm3/d", 567.36, true},     {"SCFM", 13947.8, true},
    {"SCFH", 836866, true},     {"10^3 SCFD", 20084.8, true}, {"MMSCFD", 20.0848, true},
};

// During a run the message goes to the run log so it cannot halt the run with a modal box.
void ReportUnknownUnits(const std::string& unit) {
    std::string text = "Unknown units for " + unit;
    if (gRunning)
        RunLog(text);
    else
        host().MsgBox(text, MsgButtons::OK);
}

constexpr StepGuard kFactorFault("Error! In getting units = ");

}  // namespace

const std::array<UnitQtyInfo, kUnitQtyCount>& UnitQtyTable() {
    return kQtyTable;
}

std::string& ActiveUnits(UnitQty q) {
    return *kActive[static_cast<int>(q)];
}
std::string& CustUnits(UnitQty q) {
    return *kCustom[static_cast<int>(q)];
}

namespace {

// Every name with a factor of its own (the factor vocabulary first, then the flow names at
// a basis of 1), hashed once: reports look up a unit for every value they print.
class FactorIndex {
  public:
    FactorIndex() {
        for (const Factor& f : kFactors) Add(f.name, f.factor);
        for (const FlowFactor& f : kFlowFactors) Add(f.name, f.factor);
    }

    // The factor of a trimmed name; false when the name has none.
    bool Find(std::string_view name, double& factor) const {
        for (size_t i = Hash(name);; i = (i + 1) & kMask) {
            const Slot& s = slots_[i];
            if (!s.used) return false;
            if (Same(s.name, name)) {
                factor = s.factor;
                return true;
            }
        }
    }

  private:
    static constexpr size_t kSlots = 256, kMask = kSlots - 1;
    struct Slot {
        std::string_view name;
        double factor = 0;
        bool used = false;
    };

    // Names are a few characters: compared in place rather than through memcmp.
    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // Length, first, middle and last character tell the names apart well enough.
    static size_t Hash(std::string_view name) {
        if (name.empty()) return 0;
        auto at = [&](size_t i) {
            return static_cast<size_t>(static_cast<unsigned char>(name[i]));
        };
        return (name.size() * 61 + at(0) * 7 + at(name.size() / 2) * 3 + at(name.size() - 1)) &
               kMask;
    }

    // The first entry of a name wins, as in the order the names are tested.
    void Add(std::string_view name, double factor) {
        for (size_t i = Hash(name);; i = (i + 1) & kMask) {
            Slot& s = slots_[i];
            if (s.used && s.name == name) return;
            if (!s.used) {
                s = {name, factor, true};
                return;
            }
        }
    }

    Slot slots_[kSlots];
};

}  // namespace

double UnitFactor(std::string_view unit) {
    static const FactorIndex index;
    double factor = 0;
    const bool padded = !unit.empty() && (unit.front() == ' ' || unit.back() == ' ');
    if (index.Find(padded ? TrimSpaces(unit) : unit, factor)) return factor;
    return FlowUnitFactor(std::string(unit), 1);
}

double FlowUnitFactor(const std::string& unit, double basis) {
    std::string_view name = TrimSpaces(unit);
    for (const FlowFactor& f : kFlowFactors) {
        if (f.name != name) continue;
        if (!f.perBasis || basis == 0) return f.perBasis ? 1 : f.factor;
        return ModelStepValue(kFactorFault, 0.0, [&] { return Div(f.factor, basis); });
    }
    ReportUnknownUnits(unit);
    return 0;
}

double UnitsTFunc(double value, std::string_view fromUnit, std::string_view toUnit) {
    auto unitIndex = [](std::string_view u) {
        if (u == "C") return 0;
        if (u == "K") return 1;
        if (u == "F") return 2;
        if (u == "R") return 3;
        return -1;
    };
    int from = unitIndex(fromUnit), to = unitIndex(toUnit);
    if (from < 0 || to < 0 || from == to) return value;
    // Through C, the way the table of conversions reads.
    double c = 0;
    switch (from) {
        case 0:
            c = value;
            break;
        case 1:
            c = value - 273.15;
            break;
        case 2:
            c = (value - 32) / 1.8;
            break;
        default:
            c = (value - 459.67 - 32) / 1.8;
            break;
    }
    double r = 0;
    switch (to) {
        case 0:
            r = c;
            break;
        case 1:
            r = from == 3 ? value / 1.8 : c + 273.15;
            break;
        case 2:
            r = from == 3 ? value - 459.67 : c * 1.8 + 32;
            break;
        default:
            r = from == 1 ? value * 1.8 : from == 2 ? value + 459.67 : c * 1.8 + 32 + 459.67;
            break;
    }
    if (!std::isfinite(r)) {
        RtError e(kErrOverflow);
        host().MsgBox("Error in UnitsTFunc= " + IntText(e.number()) + " : " + e.description() +
                          ". Press OK to resume.",
                      MsgButtons::OK);
        return value;
    }
    return r;
}

std::string UnitsAbs(const std::string& gaugeUnit) {
    // The absolute name drops the gauge marker, a final "g". mmHg is a unit of its own whose
    // "g" is no marker; dropping it would give a name without a factor.
    if (gaugeUnit.size() < 3 || gaugeUnit == "mmHg") return gaugeUnit;
    char last = gaugeUnit.back();
    if (last != 'g' && last != 'G') return gaugeUnit;
    return gaugeUnit.substr(0, gaugeUnit.size() - 1);
}

namespace {

bool IsTemperature(std::string_view u) {
    return u == "C" || u == "F" || u == "K" || u == "R";
}

}  // namespace

ShownQuantity InShownUnit(double v, std::string_view internal, const std::string& shown) {
    const std::string held(internal);
    if (shown.empty() || shown == held) return {v, held};
    // A value that is no number stays one; only its unit is named (no conversion to fault).
    if (!std::isfinite(v)) return {v, InShownUnit(0, internal, shown).unit};
    if (internal == "kPaa") {
        // Absolute: the gauge unit's factor, and its name without the gauge marker.
        const std::string abs = UnitsAbs(shown);
        const double to = UnitFactor(shown);
        if (abs == shown || !(to > 0)) return {v, held};
        return {v * to / UnitFactor("kPa"), abs + "a"};
    }
    if (IsTemperature(internal) || IsTemperature(shown)) {
        if (!IsTemperature(internal) || !IsTemperature(shown)) return {v, held};
        return {UnitsTFunc(v, internal, shown), shown};
    }
    const double from = UnitFactor(internal), to = UnitFactor(shown);
    if (!(from > 0) || !(to > 0)) return {v, held};
    const bool gauge = shown.size() > 1 && shown.back() == 'g';
    return {v * to / from, internal == "kPa" && gauge ? UnitsAbs(shown) : shown};
}

namespace {

// q's value held to the resolution of v's significant digits where an offset came between
// them (a temperature).
std::string ShownDigits(double v, std::string_view internal, const ShownQuantity& q) {
    double x = q.value;
    if (IsTemperature(internal) && q.unit != internal && std::isfinite(v) && v != 0 &&
        std::isfinite(x)) {
        const double step =
            std::pow(10.0, std::floor(std::log10(std::fabs(v))) - (kFigureDigits - 1));
        x = std::round(x / step) * step;
    }
    return BoxFigure(x);
}

}  // namespace

std::string ShownFigure(double v, std::string_view internal, const std::string& shown) {
    const ShownQuantity q = InShownUnit(v, internal, shown);
    return ShownDigits(v, internal, q) + " " + q.unit;
}

std::string ShownValue(double v, std::string_view internal, const std::string& shown) {
    return ShownDigits(v, internal, InShownUnit(v, internal, shown));
}

std::string ShownFigure(double v, std::string_view internal, const std::string& shown,
                        std::string_view pattern) {
    const ShownQuantity q = InShownUnit(v, internal, shown);
    return FormatPattern(q.value, pattern) + " " + q.unit;
}

std::string ShownFigure(double v, std::string_view internal, const std::string& shown,
                        std::string (*figure)(double)) {
    const ShownQuantity q = InShownUnit(v, internal, shown);
    return figure(q.value) + " " + q.unit;
}

void SetUnitSet(std::string& setName) {
    if (setName == "British") {
        for (const UnitQtyInfo& q : kQtyTable) ActiveUnits(q.qty) = q.british;
    } else if (setName != "Custom") {
        setName = "Metric";
        for (const UnitQtyInfo& q : kQtyTable) ActiveUnits(q.qty) = q.metric;
    } else {
        for (const UnitQtyInfo& q : kQtyTable) ActiveUnits(q.qty) = CustUnits(q.qty);
    }
    Units = setName;
    host().StatusbarText(1, Units);
}

}  // namespace nolv
