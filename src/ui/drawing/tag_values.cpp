#include "ui/drawing/tag_values.h"

#include "shared/format_num.h"
#include "shared/unit_convert.h"
#include "shared/units.h"

namespace nolv {

std::string TagCaseText(std::string_view text, const std::string& from, const std::string& to) {
    return ConvertCaseUnits(text, from, to, 3).value_or("");
}

std::string TagCaseFixed(std::string_view text, const std::string& from, const std::string& to) {
    return ConvertUnitsText(text, from, to, 3).value_or("");
}

std::string Tag3(double value, const std::string& from, const std::string& to) {
    return ConvertUnitsFmt(value, from, to, 3);
}

std::string TagGrouped(double value, const std::string& from, const std::string& to,
                       int32_t decimals) {
    return ConvertUnits(value, from, to, decimals).value_or("");
}

std::string TagPattern(double value, const std::string& from, const std::string& to,
                       std::string_view pattern) {
    const double f0 = from.empty() ? 1.0 : UnitFactor(from);
    const double f1 = to.empty() ? 1.0 : UnitFactor(to);
    if (f0 == 0) Raise(kErrDivByZero);
    return FormatPattern(value * f1 / f0, pattern);
}

double TagOneNumber(std::string_view text) {
    double v = 0;
    if (!ParseNumber(text, v)) Raise(kErrTypeMismatch);
    return v;
}

}  // namespace nolv
