#include "thermo/density.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/component_memo.h"
#include "thermo/if97.h"
#include "thermo/property_fault.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"
#include "thermo/water_part.h"

namespace nolv {

namespace {

constexpr double kWaterMw = 18.015;  // kg/kmol

int Upper(const std::vector<KompRec>& komp) {
    return static_cast<int>(komp.size()) - 1;
}

std::string MissingParams(int i) {
    return "Error! Liquid density paramaters missing for component = " + std::to_string(i);
}

// Critical volume from the critical compressibility, m3/kmol (the stored VC is not used).
double CritVolume(const KompRec& k) {
    return Div(k.ZC * kRGas * k.TC, k.PC);
}

// The Rackett parameter that reproduces the component's reference density (LDen at TDen);
// ZC, TC and PC given. A function of the constants alone: kept on the thread for the
// component's place while they stay as they are (a reference temperature beyond the critical
// one is told each time, and not kept).
double RackettZ(int i, const KompRec& k) {
    thread_local ComponentMemo<double, 5> kept;
    static_assert(std::is_trivially_destructible_v<decltype(kept)>, "kept per thread");
    const ComponentMemo<double, 5>::Key key = {k.MW, k.LDen, k.PC, k.TC, k.TDen};
    if (const double* zra = kept.Find(i, key)) return *zra;
    double trd = ReducedTemp(k.TDen, k.TBP, k.TC);
    const bool beyond = trd > 1;
    if (beyond) {
        trd = 0.9999;
        RunLogOnce("Warning! Component Tstd den > Tc.");
    }
    const double zra = Pow((k.MW / static_cast<double>(k.LDen)) * k.PC / (kRGas * k.TC),
                           1 / (1 + Pow(1 - trd, 2.0 / 7.0)));
    kept.Keep(i, key, zra, !beyond);
    return zra;
}

// A component's critical volume (CritVolume) with its cube and sixth roots, for the mixing rule
// below. A function of the constants alone: kept on the thread for the component's place while
// they stay as they are.
struct CritRoots {
    double vc = 0, cr = 0, sr = 0;
};
CritRoots CritVolumeRoots(int i, const KompRec& k) {
    thread_local ComponentMemo<CritRoots, 3> kept;
    static_assert(std::is_trivially_destructible_v<decltype(kept)>, "kept per thread");
    const ComponentMemo<CritRoots, 3>::Key key = {k.ZC, k.TC, k.PC};
    if (const CritRoots* roots = kept.Find(i, key)) return *roots;
    CritRoots r;
    r.vc = CritVolume(k);
    r.cr = std::cbrt(r.vc);
    r.sr = Sqrt(r.cr);
    kept.Keep(i, key, r);
    return r;
}

// Li's mixing rule's factors of a pair of components, functions of their constants alone:
// 2 (Vci Vcj)^(1/6) / (Vci^(1/3) + Vcj^(1/3)) of the roots CritVolumeRoots gives (0 for a
// component without PC), and sqrt(Tci Tcj). Kept on the thread for the components' constants,
// each pair worked out where a mixture first holds both.
struct PairFactors {
    std::array<std::array<double, kMaxComp + 1>, kMaxComp + 1> f, sqrtTc;
    std::array<std::array<bool, kMaxComp + 1>, kMaxComp + 1> known;
};
PairFactors& PairFactorsOf(const std::vector<KompRec>& komp) {
    struct Kept {
        int n = -1;
        std::array<std::array<float, 3>, kMaxComp + 1> key{};
        PairFactors pairs;
    };
    thread_local Kept kept;
    static_assert(std::is_trivially_destructible_v<decltype(kept)>, "kept per thread");
    const int n = Upper(komp);
    bool same = kept.n == n;
    for (int i = 1; i <= n && same; ++i) {
        const std::array<float, 3> key = {komp[i].ZC, komp[i].TC, komp[i].PC};
        same = std::memcmp(kept.key[static_cast<size_t>(i)].data(), key.data(), sizeof key) == 0;
    }
    if (!same) {
        kept.n = n;
        for (int i = 1; i <= n; ++i) {
            kept.key[static_cast<size_t>(i)] = {komp[i].ZC, komp[i].TC, komp[i].PC};
            kept.pairs.known[static_cast<size_t>(i)].fill(false);
        }
    }
    return kept.pairs;
}

double MixtureLiqDensity(double T, double P, std::span<const double> x,
                         const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const int n = Upper(komp);
    if (n > kMaxComp) Raise(kErrSubscript);
    // Per component: critical volume and its cube and sixth roots for the interaction below.
    std::array<double, kMaxComp + 1> vc{}, cr{}, sr{};
    double vsum = 0;
    for (int i = 1; i <= n; ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        if (k.PC != 0) {
            const CritRoots r = CritVolumeRoots(i, k);
            vc[i] = r.vc;
            cr[i] = r.cr;
            sr[i] = r.sr;
        }
        if (k.ZC == 0 || k.TC == 0 || k.PC == 0) {
            RunLogOnce(MissingParams(i));
            continue;
        }
        vsum += x[i] * vc[i];
    }
    double zram = 0, tcm = 0, sumTP = 0, sumV = 0, omegam = 0;
    PairFactors& pairs = PairFactorsOf(komp);
    // The volume fractions, worked out where the first pair asks for them (a fault raises
    // there, as it would at that pair).
    std::array<double, kMaxComp + 1> phi;
    bool phiDone = false;
    for (int i = 1; i <= n; ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        if (k.LDen == 0 || k.TDen == 0 || k.ZC == 0 || k.TC == 0 || k.PC == 0) {
            RunLogOnce(MissingParams(i));
            continue;
        }
        zram += x[i] * RackettZ(i, k);
        const double vci = vc[i];
        const double phii = Div(x[i] * vci, vsum);
        if (!phiDone) {
            for (int j = 1; j <= n; ++j)
                if (x[j] != 0) phi[j] = Div(x[j] * vc[j], vsum);
            phiDone = true;
        }
        // Li's mixing rule with the Chueh-Prausnitz interaction,
        // 1 - kij = (2 (Vci Vcj)^(1/6) / (Vci^(1/3) + Vcj^(1/3)))^3.
        auto& f = pairs.f[static_cast<size_t>(i)];
        auto& tc = pairs.sqrtTc[static_cast<size_t>(i)];
        auto& known = pairs.known[static_cast<size_t>(i)];
        for (int j = 1; j <= n; ++j) {
            if (x[j] == 0) continue;
            if (!known[j]) {
                f[j] = 2 * sr[i] * sr[j] / (cr[i] + cr[j]);
                tc[j] = std::sqrt(static_cast<double>(k.TC) * komp[j].TC);
                known[j] = true;
            }
            tcm += phii * phi[j] * f[j] * f[j] * f[j] * tc[j];
        }
        sumTP += x[i] * k.TC / static_cast<double>(k.PC);
        sumV += x[i] * vci;
        omegam += x[i] * k.Acc;
    }
    const double tr = ReducedTemp(T, 0, CSng(tcm));
    const double pcm = Div(zram * kRGas * tcm, sumV);
    double V;
    if (tr >= 0.95) {
        // Near the pseudo-critical point the Rackett form fails; the SRK liquid root holds.
        SrkMix m;
        m.Set(T, P, x, komp, kij);
        V = EOS_ZRoot(0, m.A, m.B) * kRGas * T / P;
    } else {
        const double vs = kRGas * sumTP * Pow(zram, 1 + Pow(1 - tr, 2.0 / 7.0));
        const double lntr = Log(tr);
        const double tr6 = Pow(tr, 6);
        const double lnpr0 = 6.131437 - 6.306621 / tr - 1.55663 * lntr + 0.175184 * tr6;
        const double lnpr1 = 14.59501 - 15.01201 / tr - 12.652969 * lntr + 0.417 * tr6;
        const double psat = pcm * ExpSafe(lnpr0 + omegam * lnpr1);
        const double e = ExpSafe(4.79594 + 0.250047 * omegam + 1.14188 * omegam * omegam);
        const double tau = 1 - tr;
        const double bt = pcm * (-1 - 9.070217 * std::cbrt(tau) + 62.45326 * Pow(tau, 2.0 / 3.0) -
                                 135.1102 * tau + e * Pow(tau, 4.0 / 3.0));
        const double c = 0.0861488 + 0.0344483 * omegam;
        const double ratio = Div(bt + P, bt + psat);
        if (ratio > 0) {
            V = vs * (1 - c * Log(ratio));
        } else {
            RunLog("Error! Correcting liquid density for pressure.");
            V = vs;
        }
    }
    return Div(V, MolWeight_Mix(x, komp));
}

}  // namespace

double WaterLiquidDensityT(double T) {
    if (T > kIF97Tc) return kIF97Tc - 0.1;
    if (T < 273.15) return 273.16;
    return T;
}

double LiqDensity(double T, double P, std::span<const double> x, const std::vector<KompRec>& komp,
                  const KijMatrix& kij) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(x, komp);
        // Water's part by IF97 (water_part.h): the molar volume of the method's liquid plus
        // x_w (IF97's water less the method's own). Below IF97's lowest temperature water goes
        // on from IF97's there along the method's own volume; above water's critical
        // temperature it is held at IF97's there (WaterLiquidDensityT).
        double v;
        const LiquidWater water = WaterOf(x, komp);
        const double t = WaterLiquidDensityT(T);
        const double vw =
            water.w == 0 ? 0 : IF97(t, WaterPartPressure(t, P) / 1000, 0, kIF97Volume);
        if (water.w == 0 || vw == 0) {
            v = water.alone ? vw : MixtureLiqDensity(T, P, x, komp, kij);
        } else if (water.alone && !(T < t)) {
            v = vw;
        } else {
            const std::array<double, kMaxComp + 1> pure = PureWater(water.w);
            const double pureAtT = MixtureLiqDensity(T, P, pure, komp, kij);
            const double pureAtT0 = T < t ? MixtureLiqDensity(t, P, pure, komp, kij) : pureAtT;
            if (water.alone) {
                v = vw + pureAtT - pureAtT0;
            } else {
                const double mw = komp[water.w].MW, mwx = MolWeight_Mix(x, komp);
                v = Div(
                    MixtureLiqDensity(T, P, x, komp, kij) * mwx + water.x * mw * (vw - pureAtT0),
                    mwx);
            }
        }
        if (v != 0) return Finite(1 / v);
        RunLog("Error! Calculating liquid density.");
        return 0;
    });
}

double VapZ(double T, double P, std::span<const double> y, const std::vector<KompRec>& komp,
            const KijMatrix& kij) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(y, komp);
        double z;
        if (IsPureWater(y, komp)) {
            double t = T < 273.15 ? 273.16 : T;
            z = IF97(t, P / 1000, 1, kIF97Volume) * P * kWaterMw / (kRGas * t);
        } else {
            SrkMix m;
            m.Set(T, P, y, komp, kij);
            z = EOS_ZRoot(1, m.A, m.B);
        }
        // A zero factor would make an infinite vapour volume: take the ideal gas instead.
        if (!(z > 0)) {
            z = 1;
            RunLog("Error! Vapor Z unknown. Assume 1.");
        }
        return Finite(z);
    });
}

double MixLiqDensity(double w, double rho1, double rho2) {
    if (rho2 < 1e-12) return rho1;
    if (rho1 < 1e-12) return rho2;
    return 1 / (w / rho1 + (1 - w) / rho2);
}

}  // namespace nolv
