#include "thermo/k_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/if97.h"
#include "thermo/property_fault.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

namespace {

// lnT: Log(T) where worked out before for the same T, else NaN (then worked out and kept): the
// K values of every component are taken at one temperature.
double Correlation(double T, const KompRec& k, double& lnT) {
    auto logT = [&] {
        if (std::isnan(lnT)) lnT = Log(T);
        return lnT;
    };
    return ExpSafe(k.AntA + Div(k.AntB, k.AntC + T) + k.AntD * logT() + k.AntE * T * T);
}

// VapourPressure with Log(T) kept in lnT as Correlation keeps it.
double VapourPressureAt(double T, const KompRec& k, double& lnT) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        if (KompNameIs(k, "WATER")) {
            if (T < kIF97Tc) return 1000 * IF97_Psat(T);
            return Correlation(T, k, lnT);
        }
        if (k.AntA != 0 && k.AntB != 0) return Correlation(T, k, lnT);
        if (k.PC != 0 && k.Acc != 0 && k.TC != 0) {
            const double p = k.PC * ExpSafe(5.373 * (1.0 + k.Acc) * (1 - Div(k.TC, T)));
            // Lasting data: said once a run for each component.
            RunLogOnce("Warning! Vapor pressure estimated. Component " +
                       std::string(TrimSpaces(k.Name.str())) + ".");
            return Finite(p);
        }
        RunLog("Error! Vapor pressure missing. Assume 1 bara.");
        return 100;
    });
}

}  // namespace

double VapourPressure(double T, const KompRec& k) {
    double lnT = std::numeric_limits<double>::quiet_NaN();
    return VapourPressureAt(T, k, lnT);
}

namespace {

enum class KMethod { Antoine, Srk, Other };

KMethod KMethodOf(std::string_view method) {
    thread_local KeywordMemo<KMethod> memo;
    return memo.Get(method, [](std::string_view m) {
        if (TrimmedUpperIs(m, "ANTOINE")) return KMethod::Antoine;
        if (TrimmedUpperIs(m, "SRK")) return KMethod::Srk;
        return KMethod::Other;
    });
}

// True where a[0..n) and b[0..n) hold the same bits (as memcmp, without its call: n is small).
bool SameBits(const double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i)
        if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i])) return false;
    return true;
}

// The SRK fugacity coefficients' logarithms at 1..n, each held to +-200 (the range of ExpSafe),
// and Z (at least 1e-9), in two parts: the mixture and its root (MixPhase), then the logarithms
// (FinishPhase). The last ones worked out at the state on each root are kept with their
// composition: a settled phase takes them as they are.
double MixPhase(int phase, double T, double P, std::span<const double> x,
                const std::vector<KompRec>& komp, const KijMatrix& kij, SrkKStep::Phase& p) {
    CheckComposition(x, komp);
    const int n = static_cast<int>(komp.size()) - 1;
    const size_t bytes = static_cast<size_t>(n) * sizeof(double);
    const SrkTerms* kept = KeptSrkTerms(T, P, komp, kij);
    const SrkTerms::Fugacities* last = kept ? &kept->fugacities[phase == 1 ? 0 : 1] : nullptr;
    std::memcpy(p.x.data() + 1, x.data() + 1, bytes);
    if (last && last->valid && SameBits(x.data() + 1, last->x.data() + 1, n)) {
        std::memcpy(p.lnPhi.data() + 1, last->lnPhi.data() + 1, bytes);
        p.known = true;
        p.Z = last->Z;
        return last->Z;
    }
    p.known = false;
    SrkMix m;
    if (kept)
        m.Set(*kept, x);
    else
        m.Set(T, P, x, komp, kij);
    p.A = m.A;
    p.B = m.B;
    std::memcpy(p.Bi.data() + 1, m.Bi.data() + 1, bytes);
    std::memcpy(p.S.data() + 1, m.S.data() + 1, bytes);
    p.Z = EOS_ZRoot(phase == 1 ? kPhaseVapour : kPhaseLiquid, m.A, m.B);
    return p.Z < 1e-9 ? 1e-9 : p.Z;
}

// The logarithms of a phase MixPhase left without them (into p.lnPhi), kept at the state.
void FinishPhase(int phase, double T, double P, const std::vector<KompRec>& komp,
                 const KijMatrix& kij, SrkKStep::Phase& p) {
    if (p.known) return;
    const int n = static_cast<int>(komp.size()) - 1;
    const size_t bytes = static_cast<size_t>(n) * sizeof(double);
    double Z = p.Z;
    const double zm1 = Z - 1;
    const double lnZB = Log(Z - p.B);
    const double aob = Div(p.A, p.B);
    const double lnBZ = Log(1 + Div(p.B, Z));
    const double twoOverA = Div(2.0, p.A);
    const double invB = Div(1.0, p.B);
    for (int i = 1; i <= n; ++i) {
        const double bi = p.Bi[i] * invB;
        const double v = Finite(bi * zm1 - lnZB + aob * (bi - p.S[i] * twoOverA) * lnBZ);
        p.lnPhi[i] = std::clamp(v, -200.0, 200.0);
    }
    if (Z < 1e-9) Z = 1e-9;
    p.known = true;
    const SrkTerms* kept = KeptSrkTerms(T, P, komp, kij);
    if (SrkTerms::Fugacities* last = kept ? &kept->fugacities[phase == 1 ? 0 : 1] : nullptr) {
        std::memcpy(last->x.data() + 1, p.x.data() + 1, bytes);
        std::memcpy(last->lnPhi.data() + 1, p.lnPhi.data() + 1, bytes);
        last->Z = Z;
        last->valid = true;
    }
}

double LnFugacityCoefSrk(int phase, double T, double P, std::span<const double> x,
                         const std::vector<KompRec>& komp, const KijMatrix& kij,
                         std::span<double> lnPhi) {
    CheckComposition(lnPhi, komp);
    SrkKStep::Phase p;
    const double Z = MixPhase(phase, T, P, x, komp, kij, p);
    FinishPhase(phase, T, P, komp, kij, p);
    const int n = static_cast<int>(komp.size()) - 1;
    std::memcpy(lnPhi.data() + 1, p.lnPhi.data() + 1, static_cast<size_t>(n) * sizeof(double));
    return Z;
}

// FugacityCoef with its method's name read.
double FugacityCoefOf(int phase, double T, double P, std::span<const double> x, KMethod method,
                      const std::vector<KompRec>& komp, const KijMatrix& kij,
                      std::span<double> phi) {
    CheckComposition(phi, komp);
    const int n = static_cast<int>(komp.size()) - 1;
    double Z = 0;
    if (method == KMethod::Antoine) {
        if (phase == 1) {
            for (int i = 1; i <= n; ++i) phi[i] = 1;
            Z = 1;
        } else {
            for (int i = 1; i <= n; ++i) phi[i] = Div(VapourPressure(T, komp[i]), P);
            Z = 0.001;
        }
    } else if (method == KMethod::Srk) {
        Z = LnFugacityCoefSrk(phase, T, P, x, komp, kij, phi);
        for (int i = 1; i <= n; ++i) phi[i] = std::exp(phi[i]);
    }
    for (int i = 1; i <= n; ++i) {
        if (phi[i] > 1e99) phi[i] = 1e99;
        if (phi[i] < 1e-99) phi[i] = 1e-99;
    }
    if (Z < 1e-9) Z = 1e-9;
    return Z;
}

}  // namespace

double FugacityCoef(int phase, double T, double P, std::span<const double> x,
                    std::string_view method, const std::vector<KompRec>& komp, const KijMatrix& kij,
                    std::span<double> phi) {
    return FugacityCoefOf(phase, T, P, x, KMethodOf(method), komp, kij, phi);
}

std::string_view StreamKMethod(double T, double P, std::span<const double> z,
                               const std::vector<KompRec>& komp) {
    if (T < kIF97Tc && P < 1000 * kIF97Pc && TrimmedUpperIs(MethodFlashH, "WS97") &&
        IsPureWater(z, komp))
        return "ANTOINE";
    return MethodFlashK;
}

bool WaterAloneAboveCritical(double T, std::span<const double> z,
                             const std::vector<KompRec>& komp) {
    return T >= kIF97Tc && TrimmedUpperIs(MethodFlashH, "WS97") && IsPureWater(z, komp);
}

bool OneFluidBeyondCriticalPoint(double T, double P, std::span<const double> z,
                                 const std::vector<KompRec>& komp) {
    CheckComposition(z, komp);
    for (size_t i = 1; i < komp.size(); ++i) {
        if (!(z[i] > kOneFluidShare)) continue;
        const bool if97 = KompNameIs(komp[i], "WATER") && TrimmedUpperIs(MethodFlashH, "WS97");
        const double tc = if97 ? kIF97Tc : komp[i].TC;
        const double pc = if97 ? 1000 * kIF97Pc : komp[i].PC;
        return (tc > 0 && T >= tc) || (pc > 0 && P >= pc);
    }
    return false;
}

int KValues(double T, double P, std::span<const double> x, std::span<const double> y,
            std::string_view method, const std::vector<KompRec>& komp, const KijMatrix& kij,
            std::vector<double>& K, double* lnK) {
    if (K.size() != komp.size()) {
        RunLog("Error! Incorrect array sizes for K values.");
        return 0;
    }
    const int n = static_cast<int>(komp.size()) - 1;
    const KMethod kind = KMethodOf(method);
    if (kind == KMethod::Antoine) {
        CheckComposition(x, komp);
        double tau = 0;
        double lnT = std::numeric_limits<double>::quiet_NaN();
        for (int i = 1; i <= n; ++i) {
            K[i] = Div(VapourPressureAt(T, komp[i], lnT), P);
            if (lnK) lnK[i] = std::log(K[i]);
            tau += x[i] * ReducedTemp(T, komp[i].TBP, komp[i].TC);
        }
        return tau > 1 ? 1 : 2;
    }
    if (kind == KMethod::Srk) {
        if (n > kMaxComp) Raise(kErrSubscript);
        // Set at 1..n: the logarithms of the fugacity coefficients. Each is held to +-200, so
        // K stays within exp(+-400).
        SrkKStep::Phase vap, liq;
        const double zv = MixPhase(1, T, P, y, komp, kij, vap);
        FinishPhase(1, T, P, komp, kij, vap);
        const double zl = MixPhase(2, T, P, x, komp, kij, liq);
        FinishPhase(2, T, P, komp, kij, liq);
        for (int i = 1; i <= n; ++i) {
            const double d = liq.lnPhi[i] - vap.lnPhi[i];
            K[i] = std::exp(d);
            if (lnK) lnK[i] = d;
        }
        return std::fabs(zv - zl) < kRootsAlikeZ || zv <= zl ? 1 : 2;
    }
    return 0;
}

int SrkKStep::Roots(double T, double P, std::span<const double> x, std::span<const double> y,
                    const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if (static_cast<int>(komp.size()) - 1 > kMaxComp) Raise(kErrSubscript);
    T_ = T;
    P_ = P;
    komp_ = &komp;
    kij_ = &kij;
    // Both mixtures and roots, the logarithms left to Take (KValues works each phase out in
    // turn: the same numbers, as neither phase reads the other's).
    const double zv = MixPhase(1, T, P, y, komp, kij, vap_);
    const double zl = MixPhase(2, T, P, x, komp, kij, liq_);
    return std::fabs(zv - zl) < kRootsAlikeZ || zv <= zl ? 1 : 2;
}

void SrkKStep::Take(std::vector<double>& K, double* lnK) {
    // The logarithms of the fugacity coefficients at 1..n, each held to +-200: K stays within
    // exp(+-400).
    FinishPhase(1, T_, P_, *komp_, *kij_, vap_);
    FinishPhase(2, T_, P_, *komp_, *kij_, liq_);
    const int n = static_cast<int>(komp_->size()) - 1;
    for (int i = 1; i <= n; ++i) {
        const double d = liq_.lnPhi[i] - vap_.lnPhi[i];
        K[i] = std::exp(d);
        if (lnK) lnK[i] = d;
    }
}

}  // namespace nolv
