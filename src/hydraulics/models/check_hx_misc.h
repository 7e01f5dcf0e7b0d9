#pragma once
// Resistances of check valves, exchanger sides and miscellaneous equipment (dP = R * W^2,
// R in kPa per (t/h)^2). None writes the record.
//
// A model fault (a run-time error, or a missing rating flow, density or diameter that would
// leave the item without resistance) is reported with the model's prefix and the model
// returns rPrev: the solver passes the resistance it used before, so a fault never opens a
// wide-open item.

#include "model/check_rec.h"
#include "model/hx_rec.h"
#include "model/misc_rec.h"

namespace nolv {

// Check valve: its L/D times the inlet line's fully turbulent friction factor on the inlet
// line; closed (1e9) against reverse flow.
double CheckW2(const CheckRec& c, double rPrev = 0);
// Exchanger side scaled from its rating point with a flow exponent of 1.8.
double ExchangerW2(const HXRec& hx, double rPrev = 0);
// Miscellaneous item from its K and L/D on the upstream line.
double MiscKW2(const MiscRec& m, double rPrev = 0);
// Miscellaneous item scaled from its rating point with the square law.
double MiscRatingW2(const MiscRec& m, double rPrev = 0);

}  // namespace nolv
