#pragma once
// Results of a finished case, from the flows and pressures the last pass left: line dP per
// 100 m, velocity, equivalent length, sizing proposal and flow regimes; orifice ratings;
// control-valve Cv, opening and permanent pressure drop; pump NPSH, typical curve and
// shut-off values. Called once per case, converged or not, before the case is reported.

#include <cstdint>

namespace nolv {

// A fault in a step is logged as "Error! In HydrResulFinalSub = " with its number and
// description, and the next step runs.
void HydrResulFinalSub(int32_t caseNo);

}  // namespace nolv
