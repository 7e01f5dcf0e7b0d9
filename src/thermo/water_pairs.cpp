#include "thermo/water_pairs.h"

#include <algorithm>
#include <cmath>

#include "platform/text_upper.h"

namespace nolv {

bool IsWaterRecord(const KompRec& k) {
    return TrimmedUpperIs(k.Name.str(), "WATER");
}

AlphaRoot WaterAlphaRoot(double tr) {
    const auto [c1, c2, c3] = kWaterAlpha;
    const double s = 1 - std::sqrt(tr);
    AlphaRoot a;
    if (tr < 1) {
        a.root = 1 + s * (c1 + s * (c2 + s * c3));
        a.slope = c1 + s * (2 * c2 + s * 3 * c3);
    } else {
        a.root = 1 + c1 * s;
        a.slope = c1;
    }
    if (a.root < 1e-9) a.root = 1e-9;
    return a;
}

WaterPairAt WaterPairTermsAt(const WaterPairCoef& c, double T) {
    WaterPairAt at;
    at.outside = T < c.tLow || T > c.tHigh;
    const double held = std::clamp(T, c.tLow, c.tHigh);
    const double t = (held - 298.15) / 100;
    const double np = c.np[0] + t * (c.np[1] + t * c.np[2]);
    const double aq = c.aq[0] + t * (c.aq[1] + t * c.aq[2]);
    at.oneMinusNp = 1 - np;
    at.lam = aq - np;
    if (!at.outside) {
        // T dk/dT = (T / 100) dk/dt.
        const double dNp = c.np[1] + 2 * t * c.np[2];
        const double dAq = c.aq[1] + 2 * t * c.aq[2];
        at.tdNp = T / 100 * dNp;
        at.tdLam = T / 100 * (dAq - dNp);
    }
    return at;
}

std::string SourWaterWords(std::span<const double> x, const std::vector<KompRec>& komp) {
    constexpr double kHeld = 1e-4;
    int water = 0, ammonia = 0, acid = 0;
    const size_t n = std::min(x.size(), komp.size());
    // Water first: most liquids hold none, and the names are not asked then.
    for (size_t i = 1; i < n; ++i)
        if (x[i] >= 0.5 && IsWaterRecord(komp[i])) water = static_cast<int>(i);
    if (water == 0) return {};
    for (size_t i = 1; i < n; ++i) {
        const KompRec& k = komp[i];
        if (TrimmedUpperIs(k.Name.str(), "AMMONIA") && x[i] >= kHeld) ammonia = static_cast<int>(i);
        if ((TrimmedUpperIs(k.Name.str(), "HYDROGEN SULFIDE") ||
             TrimmedUpperIs(k.Name.str(), "CARBON DIOXIDE")) &&
            x[i] >= kHeld && (acid == 0 || x[i] > x[static_cast<size_t>(acid)]))
            acid = static_cast<int>(i);
    }
    if (ammonia == 0 || acid == 0) return {};
    return "holds " + komp[static_cast<size_t>(ammonia)].Name.Trimmed() + " with " +
           komp[static_cast<size_t>(acid)].Name.Trimmed() +
           " in water, which react to ammonium salts: the equation of state has no chemistry "
           "for the pair, so it overstates the liquid's vapour pressure and the pair's shares of "
           "its vapour.";
}

}  // namespace nolv
