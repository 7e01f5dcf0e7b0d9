#pragma once
// The thresholds by which the flashes and the property routines count a stream as one
// component, and by which a flash's answer is a state of the fluid: each once, with its reason.
//
// "One component" has three meanings, kept apart by name:
// - the one component of a search for a fraction (OneSearchComponent, flash_search.cpp): the
//   others' weight in its boiling point at most kSearchTraceShare, so that the fluid boils at
//   one temperature (pressure) as far as the search can tell; the traces still go where their
//   K send them;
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

// The one component of a search for a fraction between its bubble and dew points: the others
// weigh at most this share in where it boils (their fractions times |K - 1|, OneSearchComponent).
// They spread its boiling over a range about a tenth of their weight wide, relative to its
// place, and the search, whose bracket closes at 1e-13 of its place (kJumpWidth), meets a
// fraction to 1e-6 (kFracDone) only across a range wider than 1e-7 of it: below that the
// fraction jumps within the bracket (1e-8 to 3e-7 of n-butane, ethane or methane in propane
// failed). The search takes such a fluid where its main component boils, at most a tenth of the
// traces' weight from where the mixture does; they are shared between the phases by their K
// there. A bubble or dew point is searched by the sums of its phases, traces and all.
inline constexpr double kSearchTraceShare = 1e-5;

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

// The least share of a stream, by mass, that a phase of a search's answer holds (a share
// interpolated between the trials either side of a jump, or a trial's own), or of an answer read
// from another program that rounds its fractions: below it the phase is none, within it of the
// whole the phase is all. It is also the least share of each of two liquids that counts as a
// split into two liquids (a probe of the three-phase flash).
inline constexpr double kLeastPhaseShare = 1e-4;

// The least entropy of fusion, kJ/(kmol K), that a liquid's freezing point is lowered by
// (LiquidFreezingPoint) for a component whose heat of fusion the library does not hold: below
// that of every molecular solid it holds (oxygen's 8.1, cyclohexane's 9.6; water's is 22,
// benzene's 35), so that its freezing point by ideal solubility lies at or below the fluid's own.
inline constexpr double kFusionEntropyLeast = 7;

}  // namespace nolv
