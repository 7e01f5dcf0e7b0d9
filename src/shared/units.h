#pragma once
// Display units. Every quantity is held in one internal unit (m, kPa gauge, C, t/h, kg/m3 ...);
// dialogs, tags and reports show it in the display unit the active unit set chooses. A unit
// name u has a factor f(u): display value = internal value * f(u). Temperatures need an
// offset and go through UnitsTFunc instead.

#include <array>
#include <string>
#include <string_view>

namespace nolv {

// The 20 display quantities, in the order of the active and custom unit texts.
enum class UnitQty {
    Len,
    Pres,
    Head,
    Flow,
    FlowVol,
    FlowVap,
    FlowVapStd,
    ID,
    Den,
    Temp,
    Vel,
    dPL,
    Power,
    H,
    S,
    FlowMol,
    HW,
    SW,
    U,
    Cond,
};
inline constexpr int kUnitQtyCount = 20;

struct UnitQtyInfo {
    UnitQty qty;
    std::string_view name;     // "Len", "Pres" ... (the suffix of Units* and CustUnits*)
    std::string_view metric;   // unit of the "Metric" set
    std::string_view british;  // unit of the "British" set
    // Names the units dialog offers for the custom set, in its order (empty for SW).
    std::array<std::string_view, 8> offered;
    int nOffered;
};
// One row per quantity, in UnitQty order.
const std::array<UnitQtyInfo, kUnitQtyCount>& UnitQtyTable();

// Active unit-set name: "Metric", "British" or "Custom" (a setting; SetUnitSet normalises it).
extern std::string Units;

// Active display units, set only by SetUnitSet.
extern std::string UnitsLen, UnitsPres, UnitsHead, UnitsFlow, UnitsFlowVol, UnitsFlowVap,
    UnitsFlowVapStd, UnitsID, UnitsDen, UnitsTemp, UnitsVel, UnitsdPL, UnitsPower, UnitsH, UnitsS,
    UnitsFlowMol, UnitsHW, UnitsSW, UnitsU, UnitsCond;

// Units of the custom set (settings; the settings file stores them, the units dialog edits
// them). Defaults are the new-project defaults.
extern std::string CustUnitsLen, CustUnitsPres, CustUnitsHead, CustUnitsFlow, CustUnitsFlowVol,
    CustUnitsFlowVap, CustUnitsFlowVapStd, CustUnitsID, CustUnitsDen, CustUnitsTemp, CustUnitsVel,
    CustUnitsdPL, CustUnitsPower, CustUnitsH, CustUnitsS, CustUnitsFlowMol, CustUnitsHW,
    CustUnitsSW, CustUnitsU, CustUnitsCond;

// Local atmospheric pressure, kPa absolute: the offset between gauge and absolute pressure
// names (absolute = gauge + Patm). A setting; the input check of gauge pressures reads it.
extern double Patm;

// The active and the custom unit text of a quantity.
std::string& ActiveUnits(UnitQty q);
std::string& CustUnits(UnitQty q);

// Factor of a unit name (blanks around it ignored; exact, case-sensitive). Names outside the
// factor vocabulary go to FlowUnitFactor with a basis of 1. 0 for an unknown name (after
// telling the user "Unknown units for <name>") or after an arithmetic fault.
double UnitFactor(std::string_view unit);

// Factor of a mass, volume or standard-volume flow name for internal t/h. basis is the density
// (kg/m3) for volume flows and the molecular weight for standard volume flows; a basis of
// exactly 0 gives 1 for those. 0 for an unknown name or after an arithmetic fault.
double FlowUnitFactor(const std::string& unit, double basis);

// A temperature in another temperature unit ("C", "K", "F", "R"; exact names). Any other name
// on either side returns the value unchanged.
double UnitsTFunc(double value, std::string_view fromUnit, std::string_view toUnit);

// The absolute pressure name of a gauge name: "kPag" -> "kPa", "kg/cm2g" -> "kg/cm2". A name
// without a trailing "g" (or "G") is returned unchanged, and so is "mmHg", whose "g" is part
// of the name.
std::string UnitsAbs(const std::string& gaugeUnit);

// A value as a message of the program's own says it: v, held in internal unit `internal`
// ("m", "kPag", "kPa", "kPaa", "C", "K", "kJ/h" ...), in `shown`, the unit the project's boxes
// show the quantity in (UnitsLen, UnitsPres ...), and the unit it is then in. A difference of
// gauge pressures ("kPa") is named in the absolute form of a gauge unit ("psi" for "psig"), an
// absolute pressure ("kPaa", a stream's) in that form with an "a" ("psia"); a temperature
// converts with its offset. An empty `shown`, or a unit without a factor on either side,
// leaves v as held, in `internal`.
struct ShownQuantity {
    double value = 0;
    std::string unit;
};
ShownQuantity InShownUnit(double v, std::string_view internal, const std::string& shown);
// That value as a value box writes it (BoxFigure), then its unit: "25.7 psi", "34,702.4 lb/h".
// The one form of a figure with a unit in the program's own words: the run log, the findings,
// the balance's notes and the report's messages. A temperature is said to the resolution of
// its held value's significant digits (273.149994 K, a Single's 273.15, is 0.0 C, not
// -6.10352E-06 C).
std::string ShownFigure(double v, std::string_view internal, const std::string& shown);
// The figure alone, where the words name its unit before it ("(ft/s) = 12.7").
std::string ShownValue(double v, std::string_view internal, const std::string& shown);
// The same written by the number pattern `pattern` (FormatPattern), or by `figure`, where a
// message needs a form of its own (a flow too small for the boxes' decimals).
std::string ShownFigure(double v, std::string_view internal, const std::string& shown,
                        std::string_view pattern);
std::string ShownFigure(double v, std::string_view internal, const std::string& shown,
                        std::string (*figure)(double));

// Fills the 20 active units from the set named by setName ("British", "Custom", anything else
// Metric), normalises setName in place, stores it in Units and shows it on status panel 1.
// Callers pass Units itself.
void SetUnitSet(std::string& setName);

}  // namespace nolv
