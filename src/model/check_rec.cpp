#include "model/check_rec.h"

#include "model/globals.h"

namespace nolv {

void SetTemplate(CheckRec& r) {
    r = CheckRec{};
    r.Number = "Z";
    r.Name = "Check";
    r.Color = ColourOnStart;
    r.Ikon = IkonRec{};
    r.Ikon.LblY = 50;
    r.LD = 100;
}

}  // namespace nolv
