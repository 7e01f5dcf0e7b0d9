#pragma once
// Conversion of values and per-case texts between display units and internal units. A number
// x in unit A is x * f(B) / f(A) in unit B (f: UnitFactor). Temperatures are not converted
// here; use UnitsTFunc.
//
// A failed conversion is nullopt, never an empty text: an empty per-case text means "not
// specified", so a caller that stored a failure as "" would erase the user's value. The
// failure has already been logged ("Error! In converting units = ...") through RunLog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/number_text.h"

namespace nolv {

// Modes of ConvertUnitsText.
//   1 or more: converted, grouped with one up to `mode` decimals (9: "#,##0.0########");
//   0: converted, plain number text (the stored form);
//  -1: not converted; each entry read strictly in display format as a typed number
//      ("1,234.5"; ParseTypedNumber) and written plain; an entry that is not a number fails
//      the whole text;
//  -2: not converted; each entry read as a number of a project file (ReadFileNumber:
//      "1,500" groups thousands, "400,5" or "nan" fails the whole text);
//  -3: not converted; the same with "," as the decimal point and "." passed over (texts
//      written with a decimal comma).
// Empty entries and "N" entries (IsNoEntryMark) are empty (the positions are kept), the code
// letters C, E, V, T (either case) are written in upper case, and in modes other than -1 any
// other text is read for its leading number (0 when none). Every written number uses "."
// whatever the locale. Fails when a number has to be converted and a unit has no factor.
std::optional<std::string> ConvertUnitsText(std::string_view text, std::string_view fromUnit,
                                            std::string_view toUnit, int32_t mode);

// A per-case text as a box shows it: each number converted and written as a figure
// (BoxFigure: six significant digits, grouped); empty entries and code letters as in
// ConvertUnitsText. Fails as ConvertUnitsText does.
std::optional<std::string> ConvertShownText(std::string_view text, std::string_view fromUnit,
                                            std::string_view toUnit);

// ConvertUnitsText with both units empty: only rewrites the numbers.
std::optional<std::string> ConvertNumText(std::string_view text, int32_t mode);

// The entry of a per-case text of a project file that holds no number a case may take.
struct CaseEntryFault {
    int32_t entry = 0;    // its place, from 1
    int32_t entries = 0;  // the count of entries of the text
    NumberFault fault = NumberFault::None;
};
// A per-case text of a project file in its form in memory: ConvertNumText with code -2, or -3
// with decimalComma. nullopt when an entry holds a fault of ReadFileNumber, the first such
// entry then in `refused`; nothing is logged. With partEntry given, the first entry read by
// its leading number alone (HoldsMoreThanNumber: "4O0" as 4, "abc" as 0), trimmed, is put
// there (left as it was when there is none).
std::optional<std::string> CaseTextFromFileForm(std::string_view text, bool decimalComma,
                                                CaseEntryFault& refused,
                                                std::string* partEntry = nullptr);

// Each number of a per-case text converted and written by FormatNum(x, digits, 9) (the short
// form of the drawing's tags); empty entries and code letters as in ConvertUnitsText.
std::optional<std::string> ConvertCaseUnits(std::string_view text, std::string_view fromUnit,
                                            std::string_view toUnit, int32_t digits);

// A value converted and written grouped with one up to `decimals` decimals ("1,234.5").
std::optional<std::string> ConvertUnits(double value, std::string_view fromUnit,
                                        std::string_view toUnit, int32_t decimals);
// A value converted and written as a figure (BoxFigure); nullopt after a (logged) failure.
std::optional<std::string> ConvertShown(double value, std::string_view fromUnit,
                                        std::string_view toUnit);

// FormatNum(value converted, digits, 9), for display only: "0" after a (logged) failure.
std::string ConvertUnitsFmt(double value, std::string_view fromUnit, std::string_view toUnit,
                            int32_t digits);

// StrVal(text) converted; the default, unconverted, when the text is blank. When a unit has
// no factor the user has been told ("Unknown units for ...") and the default is returned.
double ValueInUnits(std::string_view text, std::string_view fromUnit, std::string_view toUnit,
                    double defaultValue);

}  // namespace nolv
