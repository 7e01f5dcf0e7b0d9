#include "model/misc_rec.h"

#include "model/globals.h"

namespace nolv {

void SetTemplate(MiscRec& r) {
    r = MiscRec{};
    r.Number = "X";
    r.Name = "Misc Equipment";
    r.Color = ColourOnStart;
    r.Ikon.LblY = 50;
    r.DP.Input = "0";
    r.RatFlow = 1;
    r.RatDen = 1000;
    r.MasBal = 1;
}

double MiscRatingResistance(double ratDP, double ratFlow, double ratDen, double meanDen) {
    if (ratFlow == 0 || meanDen == 0) return 0;
    return ratDP / (ratFlow * ratFlow) * ratDen / meanDen;
}

}  // namespace nolv
