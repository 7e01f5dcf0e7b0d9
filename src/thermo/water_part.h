#pragma once
// Water's part of a liquid by IAPWS: where a liquid holds water, its density, viscosity,
// thermal conductivity and surface tension take water's share from IAPWS-IF97 and IAPWS's
// transport equations in place of the method's own figure of pure water, and the rest from the
// method, as the vapour pressure the FL test takes does: smoothly in the composition, IAPWS's
// figure where the liquid is water alone (no step where water's share crosses a threshold).

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// The water a liquid x (1..n) holds: its index among the components (0 where it holds none),
// its mole fraction and whether it holds nothing else.
struct LiquidWater {
    size_t w = 0;
    double x = 0;
    bool alone = false;
};
LiquidWater WaterOf(std::span<const double> x, const std::vector<KompRec>& komp);

// The composition of water alone, component w.
std::array<double, kMaxComp + 1> PureWater(size_t w);

// The pressure (kPa absolute) at which water's part of a liquid at T (K) and P is taken: P, but
// no less than water's saturation pressure by IF97 (a liquid that boils below water does not
// take water's liquid beyond its saturation line, where IF97's liquid equation leaves its range).
double WaterPartPressure(double T, double P);

}  // namespace nolv
