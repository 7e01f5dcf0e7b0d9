#pragma once
// The thresholds by which the flashes and the property routines count a stream as one
// component, and by which a flash's answer is a state of the fluid: each once, with its reason.
//
// "One component" has three meanings, kept apart by name:
// - the one component of a search (OneSearchComponent, flash_search.cpp): every other
//   component together below kSearchTraceShare, so that the fluid boils at one temperature
//   (pressure) as far as the search can tell; the traces still go where their K send them;
// - one fluid (kOneFluidShare): a component above that share has the critical point and, for
//   water, the equations (IF97) of that component alone;
// - the main component (kMainComponentShare): the one above half the moles, whose critical
//   point a warning compares a split with.

namespace nolv {

// One fluid: above this share of the moles a component's own critical point bounds the
// stream's two phases (OneFluidBeyondCriticalPoint), and water is "water alone" (IsPureWater:
// IAPWS-IF97's properties, and its saturation line under the WS97 enthalpy method).
inline constexpr double kOneFluidShare = 0.999;

// The main component: above half the moles. Under Raoult's law a split at or beyond its
// critical point is the method's making (the vapour pressure correlation taken past it).
inline constexpr double kMainComponentShare = 0.5;

// The one component of a search: the others together at or below this share of the moles. The
// isothermal flash settles each mole fraction to 1e-6 (absolute): a trace of that size is not
// resolved by it, and its share of each phase, which decides the fraction within the fluid's
// boiling range (some 1e-9 of the temperature wide for propane with 1e-9 n-butane), is left
// where the substitution's first steps put it. The search takes such a fluid where its main
// component boils; the traces are shared between the phases by their K there.
inline constexpr double kSearchTraceShare = 1e-6;

// A state of the fluid (NoStateOfTheFluid). The phases of an answer are alike where each
// component's fractions in the two lie within kPhasesAlikeShare of their sum, and the roots of
// the equation of state of the two within kRootsAlikeZ of each other: the trivial root of the K
// values. The K values tell one phase by the same kRootsAlikeZ (KValues).
inline constexpr double kPhasesAlikeShare = 1e-6;
inline constexpr double kRootsAlikeZ = 1e-4;
// A vapour denser than its liquid beyond this share is no state: near the critical point both
// densities may come from one equation (IF97's for water) on the same side of its saturation
// line, and differ by round-off there.
inline constexpr double kVapourDenserShare = 1e-3;

// The least entropy of fusion, kJ/(kmol K), that a liquid's freezing point is lowered by
// (LiquidFreezingPoint), the library holding no heat of fusion: below that of every molecular
// solid it holds (oxygen's 8.2, cyclohexane's 9.4; water's is 22, benzene's 35), so that the
// freezing point by ideal solubility lies at or below the fluid's own. A liquid is refused as
// frozen only below it.
inline constexpr double kFusionEntropyLeast = 7;

}  // namespace nolv
