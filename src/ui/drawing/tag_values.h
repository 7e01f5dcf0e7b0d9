#pragma once
// Value texts of the tags' lines, in the display units. Numbers use "." and "," whatever the
// desktop's locale. A conversion that fails has been logged by the unit routines and gives
// their substitute text.

#include <cstdint>
#include <string>
#include <string_view>

namespace nolv {

// Every entry of a per-case text converted, FormatNum with 3 digits; "" after a failure.
std::string TagCaseText(std::string_view text, const std::string& from, const std::string& to);
// Every entry converted, "#,##0.0##"; "" after a failure.
std::string TagCaseFixed(std::string_view text, const std::string& from, const std::string& to);
// The value converted, FormatNum with 3 digits in at most 9 characters; "0" after a failure.
std::string Tag3(double value, const std::string& from, const std::string& to);
// The value converted, "#,##0.0" (decimals 1) or "#,##0.0##" (decimals 3); "" after a failure.
std::string TagGrouped(double value, const std::string& from, const std::string& to,
                       int32_t decimals);
// value * UnitFactor(to) / UnitFactor(from) in a number pattern; fault 11 when the internal
// unit has no factor.
std::string TagPattern(double value, const std::string& from, const std::string& to,
                       std::string_view pattern);
// A text read as one number (blanks around it allowed); fault 13 when it is not one.
double TagOneNumber(std::string_view text);
// The trimmed number of item idx of an array; fault 9 when idx names no record.
template <class V>
std::string TagNumberOf(const V& v, int32_t idx);

}  // namespace nolv

#include "platform/number_text.h"
#include "platform/rt_error.h"

namespace nolv {
template <class V>
std::string TagNumberOf(const V& v, int32_t idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= v.size()) Raise(kErrSubscript);
    return std::string(TrimSpaces(v[static_cast<size_t>(idx)].Number));
}
}  // namespace nolv
