#pragma once
// Before a run: values that no input dialog accepts (a negative length, a liquid fraction
// outside 0..1, an elevation beyond +-100,000 m, a non-positive atmospheric pressure...) can
// still come from a project file, and some that a dialog takes leave a line without
// resistance or diameter (a length of 0 without fittings, a size the pipe database lacks); a
// run on them gives a meaningless result, so it is refused.

#include <cstdint>
#include <string>

namespace nolv {

// Bounds of the values a run takes from the project as they are.
inline constexpr double kMaxLineLength = 1e9;      // m, also the bound of the length factor
inline constexpr double kMaxInsideDiameter = 10;   // m, the largest a sized line gets
inline constexpr double kMaxRoughness = 1;         // m
inline constexpr double kMaxPressure = 1e6;        // kPag; and above 0 kPa absolute

// False when a value is out of its bounds: msg names the first such item, its number and the
// field, and the item is painted in ColourOnError. msg is left alone otherwise. The fluid
// properties a line's phases need (viscosities) must be above 0 in run mode 1, where nothing
// but the project gives them; the feed and product pressures of every case in gCaseNo must be
// plausible.
bool CheckInputBounds(std::string& msg, int32_t mode = 1);

}  // namespace nolv
