#include "model/junc_rec.h"

#include "model/globals.h"

namespace nolv {

void SetTemplate(JuncRec& r) {
    r = JuncRec{};
    r.Number = "J";
    r.Name = "Junction";
    r.Color = ColourOnStart;
    r.Ikon.LblY = 50;
}

void SetJuncElev(JuncRec& r, double elev) {
    for (int m = 1; m <= 4; ++m) {
        r.NozIn[m].RelElev = elev;
        r.NozOut[m].RelElev = elev;
    }
}

}  // namespace nolv
