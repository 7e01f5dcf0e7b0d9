/*
 * Resets a junction record and handles its elevation, which is written to all nozzles but read
 * back from one.
 */
#include "model/junc_rec.h"

#include "model/globals.h"

namespace nolv {

void SetTemplate(JuncRec& r) {
    // Must come first, since it discards everything r held.
    r = JuncRec{};
    r.Number = "J";
    r.Name = "Junction";
    r.Color = ColourOnStart;
    r.Ikon.LblY = 50;
}

double JuncElev(const JuncRec& r) {
    // With lines on inlet 3 and outlet 1, inlet 3's elevation is returned.
    for (const auto* ports : {&r.NozIn, &r.NozOut})
        for (size_t m = 1; m <= 4; ++m)
            if ((*ports)[m].Line != 0) return (*ports)[m].RelElev;
    return r.NozIn[1].RelElev;
}

void SetJuncElev(JuncRec& r, double elev) {
    for (int m = 1; m <= 4; ++m) {
        r.NozIn[m].RelElev = elev;
        r.NozOut[m].RelElev = elev;
    }
}

}  // namespace nolv
