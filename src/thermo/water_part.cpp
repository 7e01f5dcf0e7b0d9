#include "thermo/water_part.h"

#include <algorithm>

#include "thermo/if97.h"
#include "thermo/srk_eos.h"

namespace nolv {

LiquidWater WaterOf(std::span<const double> x, const std::vector<KompRec>& komp) {
    LiquidWater water;
    bool others = false;
    for (size_t i = 1; i < komp.size() && i < x.size(); ++i) {
        if (x[i] == 0) continue;
        if (water.w == 0 && KompNameIs(komp[i], "WATER")) {
            water.w = i;
            water.x = x[i];
        } else {
            others = true;
        }
    }
    water.alone = water.w != 0 && !others;
    return water;
}

std::array<double, kMaxComp + 1> PureWater(size_t w) {
    std::array<double, kMaxComp + 1> x{};
    if (w < x.size()) x[w] = 1;
    return x;
}

double WaterPartPressure(double T, double P) {
    return std::max(P, 1000 * IF97_Psat(T));
}

}  // namespace nolv
