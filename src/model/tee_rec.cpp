#include "model/tee_rec.h"

#include <cmath>

#include "model/globals.h"

namespace nolv {

void SetTemplate(TeeRec& r) {
    r = TeeRec{};
    r.Number = "T";
    r.Name = "Tee";
    r.Color = ColourOnStart;
    r.Ikon.LblY = 50;
}

double TeeSpacingTerm(double spacing, double qqcB) {
    if (spacing <= 0 || spacing > 30) return 0;
    return 0.5 * qqcB * std::exp(-0.16 * spacing);
}

double TeeDPPerm(double kc, double wc, double rhoc, double dc) {
    if (rhoc == 0 || dc == 0) return 0;
    return kc * 6.254E-5 * wc * wc / (rhoc * dc * dc * dc * dc);
}

std::string TeeTypeText(int32_t type) {
    switch (type) {
        case 1:
            return " : Mix 1/3 and 2";
        case 2:
            return " : Mix 1 and 3";
        case -3:
            return " : Split 1/3";
        case -4:
            return " : Split 2";
        default:
            return "Unknown";
    }
}

}  // namespace nolv
