#pragma once
// User equations of feeds, products and lines.

#include <cstdint>

#include "model/common_rec.h"

namespace nolv {

// Fills the two slots of an equation row, each a column and a coefficient: the flow slot (a
// line's unknown) and the pressure slot (an item pressure, or for form 1 the own line). The
// caller sets both to the row's own unknowns and values; EquipW and EquipP replace them with
// the named line's and item's. Returns the right-hand side. A name that resolves to no unknown
// leaves column 0, which the assembly refuses.
double EquationFunc(const EqnRec& eq, int32_t& flowCol, double& flowCoef, int32_t& presCol,
                    double& presCoef);

}  // namespace nolv
