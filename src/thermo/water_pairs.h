#pragma once
// What SRK takes of water alone and of water with another component beyond Soave's constants
// and one kij: water's own alpha, fitted to its saturation pressure, and the side coefficients
// of a water pair (WaterPairCoef) at a temperature. tools/gen_propa/fit_water_kij.py fits both;
// docs/THERMO_DATA.md says from what.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

// Water's alpha in Mathias and Copeman's form: sqrt(alpha) = 1 + c1 s + c2 s^2 + c3 s^3 with
// s = 1 - sqrt(Tr) below the critical temperature, 1 + c1 s above it (the two meet with their
// slopes at Tr = 1). Fitted to water's saturation pressure (Wagner and Pruss) from 0 C to the
// critical point, which SRK then meets within 0.7 % (Soave's slope from the acentric factor
// gives 26 % low at 25 C, and a liquid heat capacity 15 % high).
inline constexpr std::array<double, 3> kWaterAlpha = {1.094905, -0.681753, 0.710814};

// The component is water (its name), whose alpha is kWaterAlpha's.
bool IsWaterRecord(const KompRec& k);

// sqrt(alpha) of water at the reduced temperature tr (held at 1e-9 and above, as Soave's is)
// and its slope d sqrt(alpha) / d s: the (m_i / 2) sqrt(Tr_i / alpha_i) of the departure
// functions takes the slope in m's place.
struct AlphaRoot {
    double root = 1;
    double slope = 0;
};
AlphaRoot WaterAlphaRoot(double tr);

// A water pair's terms at T: 1 - kij on the other side, the step to the water-rich side
// (kij_aq - kij_np), and T times the temperature derivative of each; outside says T lies
// outside tLow..tHigh, where each side goes on along its end's slope (the enthalpy without a
// step).
struct WaterPairAt {
    double oneMinusNp = 1;
    double lam = 0;
    double tdNp = 0;
    double tdLam = 0;
    bool outside = false;
};
WaterPairAt WaterPairTermsAt(const WaterPairCoef& c, double T);

// The mole fraction from which a stream counts as holding a component, for what the run says of
// water's pairs (a pair used outside its range, sour water).
constexpr double kWaterPairHeldShare = 1e-4;

// Sour water: a liquid mostly of water holding ammonia with hydrogen sulfide or carbon dioxide
// (each at a mole fraction of 1e-4 or more), which react in water to ammonium salts. The
// equation of state has no chemistry for the pair, so it overstates the liquid's vapour
// pressure. The words that say so after "liquid " ("holds AMMONIA with ..."), "" for any other
// liquid.
std::string SourWaterWords(std::span<const double> x, const std::vector<KompRec>& komp);

}  // namespace nolv
