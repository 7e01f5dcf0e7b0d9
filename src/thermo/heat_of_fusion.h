#pragma once
// The heat of fusion of a library component, for the freezing point of a liquid.

#include "model/komp_rec.h"

namespace nolv {

// kJ/kmol at the component's normal melting point; 0 where the library holds none (a component
// of its own, a pseudo-component, or one whose solid the handbook does not give).
double HeatOfFusion(const KompRec& k);

// The interaction coefficient of water with k at temperature t (K) where ice forms from a
// brine, for water's activity there; NaN where the flash's own coefficient of the pair stands.
// The flash's coefficients of water with the alcohols are fitted to vapour and liquid above
// 0 C, where they give these brines too high a water activity at their freezing points; and
// one coefficient fitted to water-rich brines puts an alcohol-rich one's far too low, so below
// a knee the coefficient rises with the cold.
double IceLineKij(const KompRec& k, double t);

// The mole fraction of k in water of the richest measured freezing point its ice line holds, to
// which the line's figure stands above the ideal one; 0 where k has no ice line.
double IceLineRichestX(const KompRec& k);

}  // namespace nolv
