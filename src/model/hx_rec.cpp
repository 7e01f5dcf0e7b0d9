#include "model/hx_rec.h"

#include <cmath>

#include "model/globals.h"

namespace nolv {

void SetTemplate(HXRec& r) {
    r = HXRec{};
    r.Number = "E";
    r.Name = "Exchanger";
    r.Color = ColourOnStart;
    r.Type = "S-T";
    r.Side = "Tube";
    r.Ikon.LblY = 50;
    r.DP.Input = "50";
    r.RatFlow = 1;
    r.RatDen = 1000;
}

// A zero rating flow or mean density leaves no rating to scale: no drop rather than inf.
double HXRatingDP(double ratDP, double ratFlow, double ratDen, double meanDen, double w) {
    if (ratFlow == 0 || meanDen == 0) return 0;
    const double mag = ratDP * std::pow(std::fabs(w / ratFlow), 1.8) * ratDen / meanDen;
    return w < 0 ? -mag : mag;
}

double HXRatingResistance(double ratDP, double ratFlow, double ratDen, double meanDen, double w) {
    if (ratFlow == 0 || meanDen == 0) return 0;
    const double aw = std::fabs(w);
    if (aw < 1E-6) return ratDP * std::pow(1 / ratFlow, 2.0) * ratDen / meanDen;
    return ratDP * std::pow(1 / std::fabs(ratFlow), 1.8) * std::pow(1 / aw, 0.2) * ratDen / meanDen;
}

}  // namespace nolv
