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

namespace {

// Beyond the fitted range each side goes on along its end's slope: the coefficient and its first
// derivative stay continuous there, so the enthalpy has neither a step nor a bump at the
// range's ends (a slope that dies away over some kelvin puts its heat of solution there as a
// heat capacity: 1 mol % acetone's 13 % above water's over 15 K at 50 C).
struct Side {
    double k = 0;
    double dkdT = 0;  // per kelvin
};

Side SideAt(const std::array<double, 3>& c, double T, double tLow, double tHigh) {
    const double end = std::clamp(T, tLow, tHigh);
    const double t = (end - 298.15) / 100;
    const Side s{c[0] + t * (c[1] + t * c[2]), (c[1] + 2 * t * c[2]) / 100};
    return {s.k + s.dkdT * (T - end), s.dkdT};
}

}  // namespace

WaterPairAt WaterPairTermsAt(const WaterPairCoef& c, double T) {
    WaterPairAt at;
    at.outside = T < c.tLow || T > c.tHigh;
    const Side np = SideAt(c.np, T, c.tLow, c.tHigh), aq = SideAt(c.aq, T, c.tLow, c.tHigh);
    at.oneMinusNp = 1 - np.k;
    at.lam = aq.k - np.k;
    at.tdNp = T * np.dkdT;
    at.tdLam = T * (aq.dkdT - np.dkdT);
    return at;
}

std::string SourWaterWords(std::span<const double> x, const std::vector<KompRec>& komp) {
    int water = 0, ammonia = 0, acid = 0;
    const size_t n = std::min(x.size(), komp.size());
    // Water first: most liquids hold none, and the names are not asked then.
    for (size_t i = 1; i < n; ++i)
        if (x[i] >= 0.5 && IsWaterRecord(komp[i])) water = static_cast<int>(i);
    if (water == 0) return {};
    for (size_t i = 1; i < n; ++i) {
        const KompRec& k = komp[i];
        if (TrimmedUpperIs(k.Name.str(), "AMMONIA") && x[i] >= kWaterPairHeldShare)
            ammonia = static_cast<int>(i);
        if ((TrimmedUpperIs(k.Name.str(), "HYDROGEN SULFIDE") ||
             TrimmedUpperIs(k.Name.str(), "CARBON DIOXIDE")) &&
            x[i] >= kWaterPairHeldShare && (acid == 0 || x[i] > x[static_cast<size_t>(acid)]))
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
