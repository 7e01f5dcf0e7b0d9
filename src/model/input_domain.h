#pragma once
// The declared domain of the numeric inputs a run reads, per item kind: the bounds of each and
// what crossing them means. A value no plant can hold (a negative resistance, a Cp/Cv below 1,
// a rating point without flow) refuses the run; one a plant can hold but the correlations were
// not made for (an efficiency the pump model clamps, a reducer without a cone) is run with a
// warning naming the item, the field and the value. Bounds that tie two fields together (a
// roughness against its bore, a nozzle against a level) are the relations of
// model/input_relations.h. The run's input check (hydraulics/solver/input_bounds.h) holds
// every item field to these rows and relations and to nothing else; an equipment dialog holds
// what it stores to the same check (ItemInputBreaches) and refuses what the run refuses, in
// the run's words (FieldSentence), so the two cannot disagree.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/kinds.h"

namespace nolv {

struct PipeRec;

enum class Crossing { Refuse, Warn };

// The runs that read a field from the project: every run, the hydraulics alone (mode 1 only:
// in modes 2 and 3 the balance works the field out, and the run's check passes over the row),
// or a run with the balance (modes 2 and 3).
enum class Reader { Every, HydraulicsAlone, Balance };

// Where a row is read: item i, its slot s (a fitting row, a nozzle; 1 for a field of its own),
// case c (1 for a field that is not per case), the cases of the run, and what the run has read
// of each line once (indexed by line; nothing known where empty): the inside diameter it takes
// (m; 0 for a line the run sizes), which only the run can look up in the pipe database, and
// the roughness it takes (m; NaN for none).
struct DomainAt {
    int32_t item = 1;
    int32_t slot = 1;
    int32_t caseNo = 1;
    std::span<const int32_t> cases;
    std::span<const double> lineDiameters;
    std::span<const double> lineRoughness;

    double LineDiameter(int32_t line) const {
        return line >= 0 && static_cast<size_t>(line) < lineDiameters.size()
                   ? lineDiameters[static_cast<size_t>(line)]
                   : 0;
    }
};

// The line a row or relation reads at item `item`: a line of the project as LineAt reads it,
// or, at 0, the line template, which Tools > Equipment Defaults edits and whose dialog holds it
// to the rows as any line's. Any other index raises run-time fault 9.
const PipeRec& DomainLine(int32_t item);

struct InputDomain {
    Kind kind = Kind::Pipe;
    std::string_view field;  // as the messages name it
    double lo = 0;
    bool loIn = false;  // lo itself is inside
    double hi = 0;
    bool hiIn = false;
    Crossing crossing = Crossing::Refuse;
    // For a warning: what the run takes instead of a value below, and above, the bounds
    // ("" the value as it stands).
    std::string_view takenBelow;
    std::string_view takenAbove;
    // One value per slot (a fitting row, a nozzle: "fitting 3 K", "outlet nozzle 2
    // elevation"), or per case of the run.
    int32_t slotCount = 1;
    std::string_view slotName;
    bool perCase = false;
    Reader reader = Reader::Every;
    // The value's unit in the record ("" none); a dialog converts what it shows into it.
    std::string_view unit;
    // The value the run reads at `at`; none where it reads none (an empty entry, a curve
    // code, a rating field without a rating point, a nozzle without a line).
    std::optional<double> (*get)(const DomainAt& at) = nullptr;
    // Puts v in place as a project file would carry it (every case); a value a text field
    // cannot carry (NaN, Inf) is written as the file would spell it.
    void (*set)(int32_t i, int32_t s, double v) = nullptr;
    // For a field the run reads one number from for every case (the first entry of its text):
    // the text of item i it reads, null where it reads none. An entry for a later case that
    // differs is one the run passes by, and is warned.
    const std::string* (*text)(int32_t i) = nullptr;
};

// The densest liquid a plant holds is mercury's, about 13,600 kg/m3 (liquid metals at their
// melting points stay below 21,000): a liquid density above this is no liquid's.
inline constexpr double kMaxLiquidDensity = 25000;
inline constexpr double kAbsoluteZero = -273.15;  // C
// Bounds of the values a run takes from the project as they are.
inline constexpr double kMaxElevation = 1e5;      // m, either way
inline constexpr double kMaxLineLength = 1e9;     // m, also the bound of the length factor
inline constexpr double kMaxInsideDiameter = 10;  // m, the largest a sized line gets
inline constexpr double kMaxRoughness = 1;        // m
inline constexpr double kMaxPressure = 1e6;       // kPag; and above 0 kPa absolute
// Line temperatures beyond these the line initialisation resets to 25 C with a warning.
inline constexpr double kLineTempResetBelow = -274;  // C
inline constexpr double kLineTempResetAbove = 1e5;   // C

// Every declared domain, kind by kind in the kinds' order. A field may have two rows: the
// bound that refuses first, then the narrower one that warns; or one for each run that reads
// it (a line's ambient temperature), or for each side (a vessel's nozzles).
const std::vector<InputDomain>& InputDomains();

// A setting a run reads, declared as the fields are: its row (the setting as messages and
// the Options dialog name it, its bounds, its unit; `get` reads the global at any DomainAt,
// `set` puts a value in place), and whether only the runs that make passes read it (modes 1
// and 3). The run's input check refuses a value outside the row; the Options dialog refuses
// it at OK in the same words.
struct SettingDomain {
    InputDomain row;
    bool passes = false;
};

// Every declared setting, in the order the run checks them.
const std::vector<SettingDomain>& SettingDomains();

// A value no run reads but the drawing holds to bounds, declared as the fields are: a text
// symbol's relative text size ("relative text size"; none where it is 0, the sheet's own
// size), within what the sheet shows (model/symbol_rec.h). The symbol dialog refuses a size
// outside it in these words; the drawing draws one a file gives at the nearest bound.
const InputDomain& SymbolTextSizeDomain();

// The declared setting of that name ("Dampening factor"), or null.
const SettingDomain* FindSetting(std::string_view field);

// The rows of a kind's field, in the table's order (empty for a field no row declares): the
// item's own field, or with slot the field of its slots of that name ("fitting", "outlet
// nozzle").
std::vector<const InputDomain*> FindDomains(Kind kind, std::string_view field,
                                            std::string_view slot = {});

// True when v lies inside the row's bounds.
inline bool InsideDomain(const InputDomain& d, double v) {
    const bool aboveLo = d.loIn ? v >= d.lo : v > d.lo;
    const bool belowHi = d.hiIn ? v <= d.hi : v < d.hi;
    return aboveLo && belowHi;
}

// True when v lies above the row's upper bound (a warning's takenAbove applies).
inline bool AboveDomain(const InputDomain& d, double v) {
    return d.hiIn ? v > d.hi : v >= d.hi;
}

// How a dialog's box shows the values of a field: in the box's unit and with the box's
// digits. A value v in the record's unit shows as v * scale + offset, written by pattern.
struct ShownValues {
    std::string unit;  // the box's unit ("ft", "psig"); "" none
    double scale = 1;
    double offset = 0;
    std::string pattern;  // the box's number pattern ("#,##0.0########"); "" the shortest text
    // The field as the box names it, where the box edits the field of every slot of a name at
    // once (a junction's one elevation): "elevation"; "" the row's own name.
    std::string name;
    // The number the box shows a stored point (slot) as, where it shows them in another
    // order (a curve's points as the grid holds them); none: as stored.
    std::function<int32_t(int32_t)> point;

    // A value in the record's unit as the box shows it, to six significant digits where it is
    // converted into another unit (digits no one typed); "NaN", "Inf" or "-Inf" for a value
    // that is not finite. The one form of a value a refusal or warning quotes.
    std::string Value(double v) const;
    // A bound in the record's unit as the box shows it; a bound converted into another unit
    // to six significant figures (1E+05 m as 328,084 ft).
    std::string Bound(double v) const;
    // A value and a bound it is said against, as Value and Bound show them, each with
    // significant digits added (up to 12) until the two texts stand in the order of the
    // numbers: a value just beyond a bound is not said beside the bound's own figure
    // ("-14.696 ... -14.69598 psig", not "-14.696 ... -14.696 psig").
    std::pair<std::string, std::string> ValueAndBound(double value, double bound) const;
    int32_t Point(int32_t k) const { return point ? point(k) : k; }
};

// How a box shows values the record holds in recordUnit: in shownUnit ("" the record's), by
// pattern. A temperature ("C") shows by its scale and offset; a difference of gauge pressures
// (a "kPa" rowUnit) names the absolute form of the unit. None when a unit has no factor.
std::optional<ShownValues> ShownIn(const std::string& recordUnit, const std::string& shownUnit,
                                   const std::string& pattern, std::string_view rowUnit);

// How a message of the run says values a field holds in record unit `unit`: in the unit the
// project's boxes show the quantity in (UnitsID for a diameter, roughness or thickness,
// UnitsLen for the other lengths, UnitsPres for pressures and their differences, UnitsTemp,
// UnitsFlow, UnitsFlowVol, UnitsDen, UnitsVel, UnitsCond), with the boxes' digits. None where
// the project has no unit for the quantity (a field without a unit): the run's own words.
std::optional<ShownValues> ProjectShows(std::string_view field, std::string_view unit);

// A per-case text of record values as the box shows it, its unit after: each number entry
// by shown.Value, the others as they stand ("-4.5288;;7.2519 psig").
std::string ShownCaseText(std::string_view text, const ShownValues& shown);

// How a dialog shows the values of unit `unit` (the record's unit, "" none) of a field and
// its slots' name; none where the run's own words serve.
using ShownLookup = std::function<std::optional<ShownValues>(
    std::string_view field, std::string_view slotName, std::string_view unit)>;

// The bounds as the messages say them, with the row's unit after the last: "1 or above",
// "above 0 and up to 1", "0 to 180", "up to 1E+06 kPag", "above -273.15 C". With shown, in
// the box's unit and digits: "above -328,084.0 and below 328,084.0 ft"; and given the value
// they are said against, each bound with digits enough to stand apart from it
// (ShownValues::ValueAndBound).
std::string DomainText(const InputDomain& d, const ShownValues* shown = nullptr,
                       const double* value = nullptr);

// The field as a message names it for slot s: "K", or "fitting 3 K" for a fitting row.
std::string DomainFieldName(const InputDomain& d, int32_t s);

// A value as a message shows it: its shortest text, "NaN", "Inf" or "-Inf".
std::string BreachValueText(double v);

// What a value v outside the row says, after its subject ("Line L1 fitting 3 K of case 2" in
// a run, the field in a dialog): "<subject> is invalid (v): its domain is <bounds>." for a
// refusing row, "<subject> is outside its domain, <bounds> (v)[: taken as ...]." for a
// warning one. The run adds "Error! " or "Warning! ". With shown, the value and the bounds
// are said as the box shows them. With caseText, the text the value was read from (the
// per-case text a one-value row reads, the text a file or a box gave): where its first entry
// is empty of several, the value is said as read from it ("the empty first entry of ;0.05,
// read as 0"); where it is empty and v is 0, so ("empty, read as 0"); where its first entry is no
// number as a whole and still reads as v, it is quoted ("\"abc\", read as 0").
std::string DomainBreachText(const InputDomain& d, std::string_view subject, double v,
                             const ShownValues* shown = nullptr,
                             const std::string* caseText = nullptr);

// A breach as a dialog says it about the box that edits the field: the run's words after the
// item, raised where they open with a word ("Inlet vapour Cp/Cv is invalid (0.5): its domain
// is 1 to 100."; "xT is invalid (0): ..." stays as it is).
std::string FieldSentence(std::string text);

}  // namespace nolv
