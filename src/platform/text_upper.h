#pragma once
// Upper-case texts for the system's keyword and name comparisons (ASCII letters only, so the
// result never depends on the process locale).

#include <string>
#include <string_view>

namespace nolv {

std::string UCase(std::string_view s);
// UCase(TrimSpaces(s)) == upper, without building a string; upper is already upper case.
bool TrimmedUpperIs(std::string_view s, std::string_view upper);

}  // namespace nolv
