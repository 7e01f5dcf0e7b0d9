#pragma once
// Before a run: values that no input dialog accepts (a negative length, a liquid fraction
// outside 0..1, an elevation beyond +-100,000 m, a non-positive atmospheric pressure...) can
// still come from a project file; a run on them gives a meaningless result, so it is refused.

#include <string>

namespace nolv {

// False when a value is out of its bounds: msg names the first such item, its number and the
// field, and the item is painted in ColourOnError. msg is left alone otherwise.
bool CheckInputBounds(std::string& msg);

}  // namespace nolv
