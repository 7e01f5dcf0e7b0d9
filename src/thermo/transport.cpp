#include "thermo/transport.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/component_memo.h"
#include "thermo/if97.h"
#include "thermo/property_fault.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"
#include "thermo/water_part.h"
#include "thermo/water_transport.h"

namespace nolv {

namespace {

constexpr double kWaterTc = 647.096;  // K

int Upper(const std::vector<KompRec>& komp) {
    return static_cast<int>(komp.size()) - 1;
}

double RaiseToTriplePoint(double T) {
    return T < 273.15 ? 273.16 : T;
}

// Density of water or steam from IF97 at the limited temperature; 0 when IF97 fails.
double WaterDensity(double T, double P, int16_t phase) {
    double v = IF97(T, P / 1000, phase, kIF97Volume);
    return v != 0 ? 1 / v : 0;
}

// Yoon-Thodos low-pressure viscosity of one component, cP; 0 when it lacks the data.
double DiluteGasViscosity(double T, const KompRec& k) {
    const double tr = ReducedTemp(T, k.TBP, k.TC);
    if (k.TC == 0 || k.MW == 0 || k.PC == 0 || k.ZC == 0) return 0;
    // Critical pressure in bar, as the correlation was fitted.
    const double xi = std::cbrt(std::sqrt(static_cast<double>(k.TC))) /
                      std::sqrt(static_cast<double>(k.MW)) / Pow(k.PC / 100.0, 2.0 / 3.0);
    if (KompNameIs(k, "HELIUM-4")) {
        return (52.57 * Pow(tr, 0.656) + 1 - 18.9 * ExpSafe(-1.144 * tr) +
                17.9 * ExpSafe(-5.182 * tr)) *
               1e-5 / xi;
    }
    if (KompNameIs(k, "HYDROGEN")) {
        return (47.65 * Pow(tr, 0.657) + 1 - 20 * ExpSafe(-0.858 * tr) +
                19 * ExpSafe(-3.995 * tr)) *
               1e-5 / xi;
    }
    if (KompNameIs(k, "WATER")) {
        // Steam in a mixture: its low-pressure viscosity, at 100 kPa.
        const double t = RaiseToTriplePoint(T);
        const double v = IF97(t, 0.1, 1, kIF97Volume);
        return v != 0 ? vistd97(t, 1 / v) : 0;
    }
    return (46.1 * Pow(tr, 0.618) + 1 - 20.4 * ExpSafe(-0.449 * tr) + 19.4 * ExpSafe(-4.058 * tr)) *
           1e-5 / xi;
}

// A water or steam transport property at t from its density in the given phase; the fallback,
// logged, when the density is unknown.
double WaterTransport(double (*property)(double, double), double t, double P, int16_t phase,
                      const char* unknown, double fallback) {
    const double rho = WaterDensity(t, P, phase);
    if (rho > 0) return property(t, rho);
    RunLog(unknown);
    return fallback;
}

// Miller's factor of a component for the surface tension, from its normal boiling point and
// critical point. A function of the constants alone: kept on the thread for the component's
// place while they stay as they are (a critical temperature estimated is told each time, and
// not kept).
double MillerFactor(int i, const KompRec& k) {
    thread_local ComponentMemo<double, 3> kept;
    static_assert(std::is_trivially_destructible_v<decltype(kept)>, "kept per thread");
    const ComponentMemo<double, 3>::Key key = {k.TBP, k.TC, k.PC};
    if (const double* q = kept.Find(i, key)) return *q;
    const double trb = ReducedTemp(k.TBP, k.TBP, k.TC);
    const double q = 0.1207 * (1 + Div(trb * Log(k.PC / 101.325), 1 - trb)) - 0.281;
    kept.Keep(i, key, q, k.TC != 0);
    return q;
}

// The liquid viscosity of the method, cP: the cube roots of the components' own mole averaged
// (water's by its correlation, as any other's), Kouzel's pressure factor on the mixture.
double MethodLiqViscosity(double T, double P, std::span<const double> x,
                          const std::vector<KompRec>& komp) {
    double sum = 0;
    for (int i = 1; i <= Upper(komp); ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        double mu;
        if (k.ViscType == 3) {
            mu = ExpSafe(k.ViscA + k.ViscB / T + k.ViscC * T + k.ViscD * T * T);
        } else if (k.ViscType == 4) {
            mu = ExpSafe(k.ViscA + k.ViscB / T + k.ViscC * Log(T) + k.ViscD * T);
        } else {
            mu = 1;
            RunLogOnce("Error! Liquid viscosity paramaters missing. Assume 1.0.");
        }
        sum += x[i] * std::cbrt(mu);
    }
    double mu = sum * sum * sum;
    // Kouzel: gauge pressure in thousands of psi.
    const double e = ((P - Patm) / 6.895 / 1000) * (-0.0102 + 0.04042 * Pow(mu, 0.181));
    if (e >= 100) {
        RunLog("Error! Liquid viscosity reduce to prevent overflow.");
        return Finite(mu * 1e100);
    }
    return Finite(mu * Pow(10, e));
}

// The liquid thermal conductivity of the method, W/(m K), from the mole-average boiling point.
double MethodLiqConductivity(double T, std::span<const double> x,
                             const std::vector<KompRec>& komp) {
    double tb = 0;
    for (int i = 1; i <= Upper(komp); ++i) tb += x[i] * komp[i].TBP;
    return Finite(Pow(tb, 0.2904) * (0.02551 - 1.982e-5 * T));
}

// The surface tension of the method, dyn/cm: Brock and Bird's with Miller's factor, at the
// mole averages of the critical constants; 0.001 at or above their critical temperature.
double MethodSurfaceTension(double T, std::span<const double> x, const std::vector<KompRec>& komp) {
    double tcm = 0, pcm = 0, qm = 0;
    for (int i = 1; i <= Upper(komp); ++i) {
        if (x[i] == 0) continue;
        const KompRec& k = komp[i];
        tcm += x[i] * k.TC;
        pcm += x[i] * k.PC;
        qm += x[i] * MillerFactor(i, k);
    }
    const double tr = ReducedTemp(T, 0, CSng(tcm));
    if (tr >= 1 || qm <= 0) return 0.001;
    return Finite(Pow(pcm / 101.325, 2.0 / 3.0) * std::cbrt(tcm) * qm * Pow(1 - tr, 11.0 / 9.0));
}

// A liquid property with water's part by IAPWS (water_part.h): `own` water's by IAPWS at `t`,
// the temperature IAPWS's range holds for `T`; `method` the method's of a composition at a
// temperature. The method's figure of the liquid at T times IAPWS's water over the method's own,
// to the power of water's share: IAPWS's where the liquid is water alone, the method's where it
// holds none. Below IAPWS's lowest temperature water's figure goes on from IAPWS's there along
// the method's own (its ratio to the method's water held); above water's critical temperature it
// is held at IAPWS's there. The method's alone where its water has no figure.
template <class Method>
double WithWatersPart(double T, double t, std::span<const double> x, const LiquidWater& water,
                      double own, Method&& method) {
    const bool below = T < t;
    if (water.alone && !below) return own;
    const std::array<double, kMaxComp + 1> pure = PureWater(water.w);
    const double pureAtT = method(T, pure);
    const double pureAtT0 = below ? method(t, pure) : pureAtT;
    if (!(pureAtT0 > 0) || !(own > 0)) return water.alone ? own : method(T, x);
    if (water.alone) return Finite(own * pureAtT / pureAtT0);
    return Finite(method(T, x) * Pow(own / pureAtT0, water.x));
}

}  // namespace

double LiqViscosity(double T, double P, std::span<const double> x,
                    const std::vector<KompRec>& komp) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(x, komp);
        const LiquidWater water = WaterOf(x, komp);
        if (water.w == 0) return MethodLiqViscosity(T, P, x, komp);
        const double t = T > kWaterTc ? kWaterTc - 0.01 : RaiseToTriplePoint(T);
        const double own = WaterTransport(vistd97, t, WaterPartPressure(t, P), 0,
                                          "Error! Water liq visc unknown. Assume 1.0.", 1.0);
        return WithWatersPart(T, t, x, water, own, [&](double at, std::span<const double> c) {
            return MethodLiqViscosity(at, P, c, komp);
        });
    });
}

double VapViscosity(double T, double P, std::span<const double> y, double rhoV,
                    const std::vector<KompRec>& komp) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(y, komp);
        if (IsPureWater(y, komp)) {
            return WaterTransport(vistd97, RaiseToTriplePoint(T), P, 1,
                                  "Error! Steam visc unknown. Assume 0.01.", 0.01);
        }
        double num = 0, den = 0, mm = 0, tcm = 0, pcm = 0, vm = 0;
        for (int i = 1; i <= Upper(komp); ++i) {
            if (y[i] == 0) continue;
            const KompRec& k = komp[i];
            double mu = DiluteGasViscosity(T, k);
            if (mu == 0) {
                mu = 0.01;
                if (y[i] > 0) RunLogOnce("Error! Vapor visc parameters missing. Assume 0.01 cP.");
            }
            const double sqrtMw = Sqrt(k.MW);
            num += y[i] * mu * sqrtMw;
            den += y[i] * sqrtMw;
            mm += y[i] * k.MW;
            tcm += y[i] * k.TC;
            pcm += y[i] * k.PC;
            vm += y[i] * Div(Div(kRGas * k.ZC * k.TC, k.PC), k.MW);
        }
        const double mu0 = Div(num, den);
        const double xim = Div(Pow(tcm, 1.0 / 6.0), Sqrt(mm) * Pow(pcm / 100, 2.0 / 3.0));
        const double rhor = rhoV * vm;
        const double dense = 1.08e-4 * (ExpSafe(1.439 * rhor) - ExpSafe(-1.11 * Pow(rhor, 1.858)));
        return Finite(mu0 + Div(dense, xim));
    });
}

double LiqConductivity(double T, double P, std::span<const double> x,
                       const std::vector<KompRec>& komp) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(x, komp);
        const LiquidWater water = WaterOf(x, komp);
        if (water.w == 0) return MethodLiqConductivity(T, x, komp);
        const double t = T > kWaterTc ? kWaterTc - 0.1 : RaiseToTriplePoint(T);
        const double own = WaterTransport(tcontd97, t, WaterPartPressure(t, P), 0,
                                          "Error! Water conductivity unknown. Assume 1.0.", 1.0);
        return WithWatersPart(T, t, x, water, own, [&](double at, std::span<const double> c) {
            return MethodLiqConductivity(at, c, komp);
        });
    });
}

double VapConductivity(double T, double P, std::span<const double> y,
                       const std::vector<KompRec>& komp) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(y, komp);
        if (IsPureWater(y, komp)) {
            return WaterTransport(tcontd97, RaiseToTriplePoint(T), P, 1,
                                  "Error! Steam conductivity unknown. Assume 0.1.", 0.1);
        }
        double m = 0;
        for (int i = 1; i <= Upper(komp); ++i) m += y[i] * komp[i].MW;
        const double t = T < 260 ? 260 : T;
        const double inv = Div(1, m);
        return Finite((0.00574 * inv * inv + 1.3047e-4 * inv + 1.0208e-4) * (t - 255.4) +
                      1.9891 * inv * inv + 0.42624 * inv + 0.00231);
    });
}

double SurfaceTension(double T, double /*P*/, std::span<const double> x,
                      const std::vector<KompRec>& komp) {
    return ModelStepValue(kPropertyFault, 0.0, [&]() -> double {
        CheckComposition(x, komp);
        const LiquidWater water = WaterOf(x, komp);
        if (water.w == 0) return MethodSurfaceTension(T, x, komp);
        const double t = T > kWaterTc ? kWaterTc - 0.1 : RaiseToTriplePoint(T);
        return WithWatersPart(T, t, x, water, IF97_SurfaceTension(t),
                              [&](double at, std::span<const double> c) {
                                  return MethodSurfaceTension(at, c, komp);
                              });
    });
}

double MixLiqViscosity(double x, double mu1, double mu2) {
    // The cube root of a zero is that zero (a stream of one liquid has no second one).
    double s = x * std::cbrt(mu1) + (1 - x) * (mu2 == 0 ? mu2 : std::cbrt(mu2));
    return s * s * s;
}

double MixLiqConductivity(double w, double lambda1, double lambda2) {
    if (lambda2 < 1e-12) return lambda1;
    if (lambda1 < 1e-12) return lambda2;
    return 1 / std::sqrt(w / (lambda1 * lambda1) + (1 - w) / (lambda2 * lambda2));
}

}  // namespace nolv
