#include "hydraulics/models/flow_common.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "shared/run_log.h"

namespace nolv {

namespace {
// 4000 / (3.6 pi), rounded as the models use it.
constexpr double kReConst = 353.7;
// Roughness of commercial steel, m, for the steel-based fully turbulent factor.
constexpr double kEpsSteel = 4.57e-5;
// ln(10) as the models write it.
constexpr double kLn10 = 2.3026;

// Guarded arithmetic for a single friction factor: a fault raises.
struct RaisingOps {
    static double Div(int, double a, double b) { return nolv::Div(a, b); }
    static double Log(int, double x) { return nolv::Log(x); }
};

// The same arithmetic, unguarded, for lanes worked in step. A guarded operation that would
// raise leaves an infinity or a NaN here, which every later step of Colebrook's substitutions
// carries on to the factor (a - b * log x, with b > 0, turns an infinite x into a NaN within two
// steps), or which the last division 1 / s^2 turns into 0: a lane's factor is that of the
// guarded working exactly when it is finite and not 0 (see ColebrookLaneOk).
struct PlainOps {
    static double Div(int, double a, double b) { return a / b; }
    static double Log(int, double x) { return std::log(x); }
};

// True when a factor worked out with PlainOps met no fault: 1 / s^2 of a finite s is never 0.
bool ColebrookLaneOk(double f) {
    return std::isfinite(f) && f != 0;
}

// Relative roughness term of Colebrook's equation.
template <class Ops>
double ColebrookRoughness(Ops& ops, int k, double eps, double d) {
    return ops.Div(k, ops.Div(k, eps, d), 3.7);
}

// Colebrook by five fixed substitutions, no convergence test, for N lanes in step: the
// substitutions of one lane wait on each other, those of different lanes overlap.
template <int N, class Ops>
void ColebrookLanes(Ops& ops, const double* a, const double* re, double* f) {
    double b[N], x[N];
    for (int k = 0; k < N; ++k) {
        b[k] = ops.Div(k, ops.Div(k, 5.02, re[k]), kLn10);
        x[k] = a[k] + ops.Div(k, 14.0, re[k]);
    }
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < N; ++k) x[k] = a[k] - b[k] * ops.Log(k, x[k]);
    for (int k = 0; k < N; ++k) {
        const double s = -2.0 / kLn10 * ops.Log(k, x[k]);
        f[k] = ops.Div(k, 1.0, s * s);
    }
}

// Friction factors worked out ahead by PipeFAhead, by their arguments' bits.
struct AheadFactors {
    int n = 0;
    uint64_t eps[kPipeFAheadLanes], d[kPipeFAheadLanes], re[kPipeFAheadLanes];
    double f[kPipeFAheadLanes];
};
thread_local AheadFactors gAhead;
static_assert(std::is_trivially_destructible_v<AheadFactors>, "kept per thread");

double Colebrook5(double eps, double d, double re) {
    const auto ke = std::bit_cast<uint64_t>(eps), kd = std::bit_cast<uint64_t>(d),
               kr = std::bit_cast<uint64_t>(re);
    for (int k = 0; k < gAhead.n; ++k)
        if (gAhead.re[k] == kr && gAhead.d[k] == kd && gAhead.eps[k] == ke) return gAhead.f[k];
    static thread_local LastValueMemo roughness;
    RaisingOps ops;
    const double a = roughness.Get(eps, d, [&] { return ColebrookRoughness(ops, 0, eps, d); });
    double f = 0;
    ColebrookLanes<1>(ops, &a, &re, &f);
    return f;
}

// Reynolds number from which PipeF takes Colebrook's equation, and below which it takes it at
// this number (interpolating from the laminar factor).
constexpr double kReLaminar = 2000;
constexpr double kReColebrook = 3000;

// von Karman's rough-pipe law.
double RoughPipeF(double eps, double d) {
    const double s = Div(1.0, 2.0 / kLn10 * Log(Div(d, eps)) + 1.14);
    return Finite(s * s);
}
}  // namespace

double LVF(double lf, double vapDen, double liqDen) {
    if (lf >= 1 || vapDen <= 0) return 1;
    if (lf <= 0 || liqDen <= 0) return 0;
    double r = 0;
    ModelStep("Error! In LVF function = ",
              [&] { r = Div(lf * vapDen, Finite(lf * vapDen + (1 - lf) * liqDen)); });
    return r;
}

double DensityFunc(double lf, double vapDen, double liqDen) {
    double r = 0;
    ModelStep("Error! In density function = ",
              [&] { r = Finite(LinMix(LVF(lf, vapDen, liqDen), vapDen, liqDen)); });
    return r;
}

double LinMix(double x, double a, double b) {
    return x * b + (1 - x) * a;
}

double Viscosity(double lf, double vapVisc, double liqVisc, double vapDen, double liqDen) {
    double r = 0;
    ModelStep("Error! In Viscosity function= ", [&] {
        const double x = LVF(lf, vapDen, liqDen);
        r = Finite(x * liqVisc + (1 - x) * vapVisc);
    });
    return r;
}

double Velocity(double w, double den, double id) {
    if (den <= 0 || id <= 0) return 0;
    double r = 0;
    ModelStep("Error! In velocity function= ",
              [&] { r = std::fabs(Div(Div(w / 3.6, den) * 4 / kPi, id * id)); });
    return r;
}

double ReRaising(double w, double id, double idh, double visc) {
    if (id == 0 || visc == 0) return 0;
    return std::fabs(Div(Div(kReConst * w * idh, id * id), visc));
}

double Re(double w, double id, double idh, double visc) {
    double r = 0;
    ModelStep("Error! In Re function= ", [&] { r = ReRaising(w, id, idh, visc); });
    return r;
}

double PipeF(double eps, double d, double re) {
    if (re == 0 || d == 0) return 0.018;
    if (re < 0.1) return 640;
    if (re < kReLaminar) return 64 / re;
    // A fault leaves the value of a line whose friction is unknown.
    double f = 0.018;
    ModelStep("Error! In pipe f function = ", [&] {
        if (re < kReColebrook) {
            const double fL = 64.0 / kReLaminar;
            f = fL + (Colebrook5(eps, d, kReColebrook) - fL) * (re - kReLaminar) / 1000;
        } else {
            f = Colebrook5(eps, d, re);
        }
    });
    return f;
}

void PipeFAhead(const double* eps, const double* d, const double* re, int n) {
    constexpr int N = kPipeFAheadLanes;
    gAhead.n = 0;
    double le[N], ld[N], lr[N], a[N], f[N];
    for (int k = 0; k < N; ++k) {
        // Lanes past n and lanes that PipeF answers without Colebrook work a harmless case.
        const bool wanted = k < n && d[k] != 0 && re[k] >= kReLaminar;
        le[k] = wanted ? eps[k] : 0;
        ld[k] = wanted ? d[k] : 1;
        lr[k] = wanted ? (re[k] < kReColebrook ? kReColebrook : re[k]) : kReColebrook;
    }
    PlainOps ops;
    for (int k = 0; k < N; ++k) a[k] = ColebrookRoughness(ops, k, le[k], ld[k]);
    ColebrookLanes<N>(ops, a, lr, f);
    for (int k = 0; k < n; ++k) {
        if (!ColebrookLaneOk(f[k]) || d[k] == 0 || !(re[k] >= kReLaminar)) continue;
        const int at = gAhead.n++;
        gAhead.eps[at] = std::bit_cast<uint64_t>(le[k]);
        gAhead.d[at] = std::bit_cast<uint64_t>(ld[k]);
        gAhead.re[at] = std::bit_cast<uint64_t>(lr[k]);
        gAhead.f[at] = f[k];
    }
}

double PipeFT(int32_t steelBased, double eps, double d) {
    if (eps == 0 || d == 0) return 0.0056;
    double f = 0.0056;
    static thread_local LastValueMemo rough;
    ModelStep("Error! In pipe fT function = ", [&] {
        const double e = steelBased != 0 ? kEpsSteel : eps;
        f = rough.Get(e, d, [&] { return RoughPipeF(e, d); });
    });
    return f;
}

double PipeK(std::string_view method, double d, double len, double fitLD, double fitK, double f,
             double fT) {
    if (d == 0) return 0;
    double k = 0;
    ModelStep("Error! In pipe K function= ", [&] {
        const double fFit = method == "EL" ? f : fT;
        k = Finite(fFit * fitLD + fitK + f * Div(len, d));
    });
    return k;
}

double FittingW2K(int32_t dir, double d1, double d2, double den1, double den2, double k) {
    if (den1 <= 0 || den2 <= 0) return 0;
    // A bore of 0 leaves no flow area: no flow possible.
    double r = kRClosed;
    ModelStep("Error! In fitting W2 K function = ", [&] {
        const double d = dir >= 0 ? d1 : d2;
        const double den = dir >= 0 ? den1 : den2;
        r = Div(Div(kRFromK * k, den), d * d * d * d);
    });
    return r;
}

}  // namespace nolv
