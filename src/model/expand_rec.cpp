#include "model/expand_rec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "model/globals.h"
#include "platform/guarded_math.h"

namespace nolv {

void SetTemplate(ExpandRec& r) {
    r = ExpandRec{};
    r.Number = "R";
    r.Name = "Reducer";
    r.Color = ColourOnStart;
    r.Type = 1;
    r.Ikon.LblY = 50;
    r.Angle = 180;
    r.DP.Input = "0";
}

int32_t ExpandTypeCode(double d1, double d2, int s) {
    const int sign = Sgn(s);
    if (d2 < d1 - 0.0001) return sign;
    if (d2 > d1 + 0.0001) return 2 * sign;
    return 0;
}

double ExpandK(int32_t code, double d1, double d2, double angleDeg) {
    const double big = std::max(d1, d2);
    if (code == 0 || big <= 0) return 0;
    const double beta = std::min(d1, d2) / big;
    const double area = 1 - beta * beta;
    if (std::abs(code) == 2) return area * area;
    if (std::abs(code) != 1) return 0;
    const double s = std::sin(angleDeg * std::numbers::pi / 360);
    if (angleDeg <= 45) return 0.8 * s * area;
    return 0.5 * std::sqrt(std::max(s, 0.0)) * area;
}

double ExpandDPPerm(int32_t code, double k, double w, double invDen, double dSmall) {
    if (code == 0 || dSmall == 0) return 0;
    return k * 6.2544E-5 * w * w * invDen / (dSmall * dSmall * dSmall * dSmall);
}

}  // namespace nolv
