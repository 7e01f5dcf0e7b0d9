#include "shared/unit_convert.h"

#include <cmath>

#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Factors of a conversion, taken once. A unit without a factor (0) fails the first number
// that needs converting; texts without numbers still convert.
struct Factors {
    double to = 1, from = 1;

    Factors(std::string_view fromUnit, std::string_view toUnit)
        : to(UnitFactor(toUnit)), from(UnitFactor(fromUnit)) {}

    double Apply(double x) const {
        // A to-unit without a factor would silently turn every number into 0.
        if (to == 0) Raise(kErrInvalidCall);
        return Div(Finite(x * to), from);
    }
};

// "#,##0.0" with one "#" more for each decimal beyond the first.
std::string GroupedPattern(int32_t decimals) {
    std::string p = "#,##0.0";
    if (decimals > 1) p.append(static_cast<size_t>(decimals - 1), '#');
    return p;
}

// The code letters a per-case entry may hold instead of a number; 0 when the entry is none.
char CodeLetter(std::string_view trimmed) {
    if (trimmed.size() != 1) return 0;
    char c = static_cast<char>(trimmed[0] & ~0x20);  // upper case of a letter
    return (c == 'C' || c == 'E' || c == 'V' || c == 'T') ? c : 0;
}

constexpr StepGuard kConvertFault("Error! In converting units = ");

// Walks the entries of a per-case text, writes each number with writeNumber(entry, k) (k its
// place, from 1) and joins them with ";". Empty entries, "N" entries and code letters keep
// their place.
template <class WriteNumber>
std::string MapEntries(std::string_view text, WriteNumber writeNumber) {
    int32_t count = CaseFieldInt(text, 0);
    std::string out;
    for (int32_t i = 1; i <= count; ++i) {
        if (i > 1) out += ';';
        std::string entry = GetCaseData(text, i);
        std::string_view trimmed = TrimBlanks(entry);
        if (trimmed.empty() || IsNoEntryMark(trimmed)) continue;
        if (char c = CodeLetter(trimmed)) {
            out += c;
            continue;
        }
        out += writeNumber(entry, i);
    }
    return out;
}

}  // namespace

std::optional<std::string> ConvertUnitsText(std::string_view text, std::string_view fromUnit,
                                            std::string_view toUnit, int32_t mode) {
    using Text = std::optional<std::string>;
    return ModelStepValue(kConvertFault, Text(), [&]() -> Text {
        if (mode >= 0) {
            Factors f(fromUnit, toUnit);
            std::string pattern = GroupedPattern(mode);
            return MapEntries(text, [&](const std::string& entry, int32_t) {
                double x = f.Apply(StrVal(entry));
                return mode >= 1 ? FormatPattern(x, pattern) : PlainText(x);
            });
        }
        if (mode == -2 || mode == -3) {
            CaseEntryFault refused;
            std::optional<std::string> r = CaseTextFromFileForm(text, mode == -3, refused);
            if (!r)
                Raise(refused.fault == NumberFault::OutOfRange ? kErrOverflow : kErrTypeMismatch);
            return r;
        }
        if (mode != -1) Raise(kErrInvalidCall);
        return MapEntries(text, [&](const std::string& entry, int32_t) {
            double x = 0;
            if (!ParseTypedNumber(entry, x)) Raise(kErrTypeMismatch);
            return PlainText(x);
        });
    });
}

std::optional<std::string> ConvertShownText(std::string_view text, std::string_view fromUnit,
                                            std::string_view toUnit) {
    using Text = std::optional<std::string>;
    return ModelStepValue(kConvertFault, Text(), [&]() -> Text {
        Factors f(fromUnit, toUnit);
        return MapEntries(text, [&](const std::string& entry, int32_t) {
            return BoxFigure(f.Apply(StrVal(entry)));
        });
    });
}

std::optional<std::string> CaseTextFromFileForm(std::string_view text, bool decimalComma,
                                                CaseEntryFault& refused, std::string* partEntry) {
    refused = {};
    bool part = false;
    std::string out = MapEntries(text, [&](const std::string& entry, int32_t k) {
        double x = 0;
        if (refused.fault != NumberFault::None) return std::string();
        if (const NumberFault f = ReadFileNumber(entry, x, decimalComma); f != NumberFault::None) {
            refused.entry = k;
            refused.fault = f;
            return std::string();
        }
        if (partEntry && !part && HoldsMoreThanNumber(entry, decimalComma)) {
            part = true;
            *partEntry = std::string(TrimBlanks(entry));
        }
        return PlainText(x);
    });
    if (refused.fault == NumberFault::None) return out;
    refused.entries = CaseFieldInt(text, 0);
    return std::nullopt;
}

std::optional<std::string> ConvertNumText(std::string_view text, int32_t mode) {
    return ConvertUnitsText(text, {}, {}, mode);
}

std::optional<std::string> ConvertCaseUnits(std::string_view text, std::string_view fromUnit,
                                            std::string_view toUnit, int32_t digits) {
    return ModelStepValue(kConvertFault, std::optional<std::string>(), [&] {
        Factors f(fromUnit, toUnit);
        return MapEntries(text, [&](const std::string& entry, int32_t) {
            return FormatNum(f.Apply(StrVal(entry)), digits, 9);
        });
    });
}

std::optional<std::string> ConvertUnits(double value, std::string_view fromUnit,
                                        std::string_view toUnit, int32_t decimals) {
    return ModelStepValue(kConvertFault, std::optional<std::string>(), [&] {
        Factors f(fromUnit, toUnit);
        return FormatPattern(f.Apply(value), GroupedPattern(decimals));
    });
}

std::optional<std::string> ConvertShown(double value, std::string_view fromUnit,
                                        std::string_view toUnit) {
    return ModelStepValue(kConvertFault, std::optional<std::string>(), [&] {
        Factors f(fromUnit, toUnit);
        return BoxFigure(f.Apply(value));
    });
}

std::string ConvertUnitsFmt(double value, std::string_view fromUnit, std::string_view toUnit,
                            int32_t digits) {
    return ModelStepValue(kConvertFault, std::string("0"), [&] {
        Factors f(fromUnit, toUnit);
        return FormatNum(f.Apply(value), digits, 9);
    });
}

double ValueInUnits(std::string_view text, std::string_view fromUnit, std::string_view toUnit,
                    double defaultValue) {
    if (TrimBlanks(text).empty()) return defaultValue;
    double to = UnitFactor(toUnit), from = UnitFactor(fromUnit);
    if (to == 0 || from == 0) return defaultValue;
    double x = StrVal(text) * to / from;
    return std::isfinite(x) ? x : defaultValue;
}

}  // namespace nolv
