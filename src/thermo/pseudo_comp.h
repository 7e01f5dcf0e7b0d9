#pragma once
// Pseudo-components: petroleum fractions given by their normal boiling point and standard
// liquid density, every other property estimated by published correlations unless typed.

#include <vector>

#include "model/komp_rec.h"

namespace nolv {

// Rebuilds the Calc half of records 1..upper bound from their Input half; record 0 (the
// template) is not touched.
void PseudoPropertyFunction(std::vector<PseudoRec>& pseudo);

}  // namespace nolv
