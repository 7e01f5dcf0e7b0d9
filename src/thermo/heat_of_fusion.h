#pragma once
// The heat of fusion of a library component, for the freezing point of a liquid.

#include "model/komp_rec.h"

namespace nolv {

// kJ/kmol at the component's normal melting point; 0 where the library holds none (a component
// of its own, a pseudo-component, or one whose solid the handbook does not give).
double HeatOfFusion(const KompRec& k);

}  // namespace nolv
