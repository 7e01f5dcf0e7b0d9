#include "hydraulics/models/flow_common.h"

#include <cmath>
#include <string>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "shared/run_log.h"

namespace nolv {

namespace {
// pi as the models write it.
constexpr double kPi = 3.141592654;
// 4000 / (3.6 pi), rounded as the models use it.
constexpr double kReConst = 353.7;
// Roughness of commercial steel, m, for the steel-based fully turbulent factor.
constexpr double kEpsSteel = 4.57e-5;
// ln(10) as the models write it.
constexpr double kLn10 = 2.3026;

// Colebrook by five fixed substitutions, no convergence test.
double Colebrook5(double eps, double d, double re) {
    static thread_local LastValueMemo roughness;
    const double a = roughness.Get(eps, d, [&] { return Div(Div(eps, d), 3.7); });
    const double b = Div(Div(5.02, re), kLn10);
    double x = a + Div(14.0, re);
    for (int i = 0; i < 5; ++i) x = a - b * Log(x);
    const double s = -2.0 / kLn10 * Log(x);
    return Div(1.0, s * s);
}

// von Karman's rough-pipe law.
double RoughPipeF(double eps, double d) {
    const double s = Div(1.0, 2.0 / kLn10 * Log(Div(d, eps)) + 1.14);
    return Finite(s * s);
}
}  // namespace

void ModelFault(std::string_view prefix, const RtError& e) {
    std::string text(prefix);
    text += std::to_string(e.number());
    text += " : ";
    text += e.description();
    RunLog(text);
}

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

double LinMix(double x, double a, double b) { return x * b + (1 - x) * a; }

double Viscosity(double lf, double vapVisc, double liqVisc, double vapDen, double liqDen) {
    double r = 0;
    ModelStep("Error! In Viscosity function= ", [&] {
        const double x = LVF(lf, vapDen, liqDen);
        r = Finite(x * liqVisc + (1 - x) * vapVisc);
    });
    return r;
}

double VapDensity(double z, double mw, double presG, double tempC) {
    if (z <= 0 || tempC + 273.15 <= 0) return 0;
    double r = 0;
    ModelStep("Error! In vapor density = ", [&] {
        r = std::fabs(Div(Div(Div((Patm + presG) * mw, 8.314), tempC + 273.15), z));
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

double Re(double w, double id, double idh, double visc) {
    if (id == 0 || visc == 0) return 0;
    double r = 0;
    ModelStep("Error! In Re function= ",
              [&] { r = std::fabs(Div(Div(kReConst * w * idh, id * id), visc)); });
    return r;
}

double PipeF(double eps, double d, double re) {
    if (re == 0 || d == 0) return 0.018;
    if (re < 0.1) return 640;
    if (re < 2000) return 64 / re;
    // A fault leaves the value of a line whose friction is unknown.
    double f = 0.018;
    ModelStep("Error! In pipe f function = ", [&] {
        if (re < 3000) {
            const double fL = 64.0 / 2000;
            f = fL + (Colebrook5(eps, d, 3000) - fL) * (re - 2000) / 1000;
        } else {
            f = Colebrook5(eps, d, re);
        }
    });
    return f;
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
