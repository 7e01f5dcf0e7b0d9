#include "thermo/enthalpy.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/run_log.h"
#include "thermo/if97.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

namespace {

enum class HMethod { Ideal, WS97, SRK, Unknown };

HMethod EnthalpyMethod() {
    thread_local KeywordMemo<HMethod> memo;
    return memo.Get(MethodFlashH, [](std::string_view name) {
        const std::string m = UCase(name);
        if (m == "IDEAL") return HMethod::Ideal;
        if (m == "WS97") return HMethod::WS97;
        if (m == "SRK") return HMethod::SRK;
        return HMethod::Unknown;
    });
}

int Upper(const std::vector<KompRec>& komp) {
    return static_cast<int>(komp.size()) - 1;
}

// Ideal-gas enthalpy of the mixture, kJ/kmol (zero at 0 K). said: set where a component's is
// told to be 0.
double IdealGasEnthalpy(double T, std::span<const double> x, const std::vector<KompRec>& komp,
                        bool* said = nullptr) {
    double h = 0;
    for (int i = 1; i <= Upper(komp); ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        double hi =
            T *
            (k.CpA + T * (k.CpB / 2.0 + T * (k.CpC / 3.0 + T * (k.CpD / 4.0 + T * k.CpE / 5.0))));
        if (hi == 0) {
            RunLogOnce("Error! No ideal Cp coefficients for comp = " + std::to_string(i));
            if (said) *said = true;
        }
        h += x[i] * hi;
    }
    return h;
}

// sum x_i ln x_i over the fractions above 0 at 1..n. A function of the composition alone: the
// last one's is kept on the thread (the two ends of a line, and a PH flash's trials, hold the
// same liquid).
double MixingSum(std::span<const double> x, int n) {
    struct Kept {
        int n = -1;
        std::array<double, kMaxComp + 1> x{};
        double sum = 0;
    };
    thread_local Kept kept;
    static_assert(std::is_trivially_destructible_v<decltype(kept)>, "kept per thread");
    const bool keep = n >= 0 && n <= kMaxComp;
    if (keep && kept.n == n &&
        std::memcmp(kept.x.data() + 1, x.data() + 1, static_cast<size_t>(n) * sizeof(double)) == 0)
        return kept.sum;
    double mix = 0;
    for (int i = 1; i <= n; ++i)
        if (x[i] > 0) mix += x[i] * Log(x[i]);
    if (keep) {
        std::memcpy(kept.x.data() + 1, x.data() + 1, static_cast<size_t>(n) * sizeof(double));
        kept.sum = mix;
        kept.n = n;
    }
    return mix;
}

}  // namespace

double HeatOfVaporization(double T, std::span<const double> x, const std::vector<KompRec>& komp) {
    CheckComposition(x, komp);
    double hv = 0;
    for (int i = 1; i <= Upper(komp); ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        double tr = ReducedTemp(T, k.TBP, k.TC);
        if (tr >= 1) continue;  // above its critical temperature a component has no latent heat
        if (k.HVap == 0) {
            RunLogOnce("Error! Missing heat of vaporization.");
            continue;
        }
        double trb = ReducedTemp(k.TBP, k.TBP, k.TC);
        hv += x[i] * k.HVap * Pow(Div(1 - tr, 1 - trb), 0.38);
    }
    return hv;
}

double Enthalpy(int16_t phase, double T, double P, std::span<const double> x,
                const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const HMethod method = EnthalpyMethod();
    if (method == HMethod::Unknown) return 0;
    CheckComposition(x, komp);
    // SRK's answer for a state and composition asked before while the flash keeps its terms
    // (a PH flash's answer is its last trial's state).
    double kept = 0;
    if (method == HMethod::SRK && KeptEnthalpy(phase, T, P, x, komp, kij, kept)) return kept;
    const double mw = MolWeight_Mix(x, komp);
    bool said = false;
    const double hig = IdealGasEnthalpy(T, x, komp, &said);
    switch (method) {
        case HMethod::Ideal: {
            double dep = phase == 0 ? -HeatOfVaporization(T, x, komp) : 0;
            return Div(hig + dep, mw);
        }
        case HMethod::WS97:
            if (!IsPureWater(x, komp))
                RunLog("Error! Stream not pure water with WS97 enthalpy method.");
            return IF97(T, P / 1000, phase, kIF97Enthalpy);
        default: {
            const SrkDeparture d = DepartureOf(phase, T, P, x, komp, kij);
            const double B = d.B, Z = d.Z;
            double dep = kRGas * T * (Z - 1 - Div(d.sums.sumH, B) * Log(Div(B, Z) + 1));
            const double h = Finite(Div(hig + dep, mw));
            if (method == HMethod::SRK && !said) KeepEnthalpy(phase, T, P, x, komp, kij, h);
            return h;
        }
    }
}

double Entropy(int16_t phase, double T, double P, std::span<const double> x,
               const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const HMethod method = EnthalpyMethod();
    if (method == HMethod::Unknown) return 0;
    CheckComposition(x, komp);
    if (method == HMethod::WS97) {
        if (!IsPureWater(x, komp)) RunLog("Error! Stream not pure water with WS97 entropy method.");
        return IF97(T, P / 1000, phase, kIF97Entropy);
    }
    // "IDEAL" changes only the enthalpy: its entropy carries the SRK departure too.
    const double lnT = Log(T);
    double sig = 0;
    for (int i = 1; i <= Upper(komp); ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        sig += x[i] * (k.CpA * lnT +
                       T * (k.CpB + T * (k.CpC / 2.0 + T * (k.CpD / 3.0 + T * k.CpE / 4.0))));
    }
    sig -= kRGas * MixingSum(x, Upper(komp));
    const SrkDeparture d = DepartureOf(phase, T, P, x, komp, kij);
    const double B = d.B, Z = d.Z;
    double dep = kRGas * (Log(Z - B) - Div(d.sums.sumS, B) * Log(Div(B, Z) + 1) - Log(P / 101.325));
    return Finite(Div(sig + dep, MolWeight_Mix(x, komp)));
}

double HeatCapacityStep(int16_t phase, double T, double P) {
    if (EnthalpyMethod() == HMethod::WS97 &&
        (IF97_RegionOf(T + 1, P / 1000, phase) != IF97_RegionOf(T, P / 1000, phase) ||
         (T <= kIF97TMax && T + 1 > kIF97TMax)))
        return -1;
    return 1;
}

double EnthalpyMethodTMin() {
    return EnthalpyMethod() == HMethod::WS97 ? kIF97TMin : 0;
}

double VapCpCv(double T, double P, std::span<const double> y, const std::vector<KompRec>& komp,
               const KijMatrix& kij) {
    const double dT = HeatCapacityStep(1, T, P);
    double cp = (Enthalpy(1, T + dT, P, y, komp, kij) - Enthalpy(1, T, P, y, komp, kij)) / dT *
                MolWeight_Mix(y, komp);
    if (cp > kRGas) return cp / (cp - kRGas);
    return 0;
}

}  // namespace nolv
