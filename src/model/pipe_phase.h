#pragma once

// Rules of the phase property blocks of a line that the property update applies before each
// pass.

namespace nolv {

struct PipeRec;

// A line whose outlet is as its inlet (OutIn): the outlet end takes the inlet's temperature,
// liquid fraction, phase properties and compositions (its pressure is the solver's).
void PipeOutletAsInlet(PipeRec& p);

// The end means TempAvg, PresAvg and LFAvg, then the liquid averages over the ends that carry
// liquid (liquid fraction above 0) and the vapour averages (all but the density) over the
// ends that carry vapour (liquid fraction below 1): the mean of both ends, the one end's
// value, or 0 when no end has the phase.
void PipePhaseAverages(PipeRec& p);

// The phase flows from the total flow: Liq.Flow = LFAvg x W, Vap.Flow = (1 - LFAvg) x W;
// fault 6 (both kept) when either overflows.
void PipePhaseFlows(PipeRec& p);

}  // namespace nolv
