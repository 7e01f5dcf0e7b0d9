#pragma once
// Reducers and expanders between two lines of different bore, and the entrance of a line at
// a nozzle of a feed, product or vessel. Upstream and downstream follow the inlet line's
// flow: 0 or more runs from the inlet line (its outlet end) to the outlet line (its inlet end).

#include <cstdint>

#include "model/expand_rec.h"

namespace nolv {

// Resistance (dP = R * W^2): a contraction's velocity-pressure gain plus its cone loss,
// corrected by the omega expansion factor; an expansion's momentum balance (negative: the
// pressure rises). Writes Type, K and DPPerm. A missing diameter or density is a fault
// reported with the model's prefix, and rPrev (the solver's last resistance) is returned.
double ExpanderW2(ExpandRec& e, double rPrev = 0);
// -1 when the flow through the item is choked at its upstream end, else 0. Evaluates
// ExpanderW2 (with its writes). Without a sonic velocity the item is not choked.
int32_t ExpanderChokeTest(ExpandRec& e);
// The upstream pressure, kPag, that a choked item imposes; writes DPPerm. Without a sonic
// velocity the fault is reported and the current upstream pressure is returned.
double ExpanderW2Choked(ExpandRec& e);
// Expansion factor of a restriction by the omega method, 0.001..1: diameter ratio beta,
// upstream, downstream and saturation pressures in kPag.
double ReducerYw1(double beta, double omega, double p1, double p2, double ps);
// Resistance of a line's entrance at a nozzle: one velocity head of the line, corrected for
// expansion. 0 when the diameter or the nozzle density is 0.
double PipeInletW2(double id, double pNoz, double pEnd, double denNoz, double denEnd);

}  // namespace nolv
