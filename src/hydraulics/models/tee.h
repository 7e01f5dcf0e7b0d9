#pragma once
// Tee model: the flow pattern from the signs of the three line flows, the combined,
// manifold and branch legs, their area and flow ratios, the junction loss coefficients and
// the non-recoverable drop at each connection. Connections 1 and 3 are the run, 2 the branch.

#include "model/tee_rec.h"

namespace nolv {

// Evaluates the tee at the current line flows and writes the results into the record.
void TeeW2(TeeRec& t);

}  // namespace nolv
