#pragma once
// Which case's results the records hold, as the screen labels them.

#include <cstdint>
#include <string>

namespace nolv {

// The case the last run left its results from (0: none, or not known, as after opening a
// file). The run command sets it; File > Open and Close reset it.
extern int32_t gResultsCase;

// "Results of case 2 RATED" (with the case's description when it has one); empty when no
// case is known.
std::string ResultsCaseText();

}  // namespace nolv
