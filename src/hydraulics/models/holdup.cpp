/*
 * Estimates how much of a two-phase line's bore is filled with liquid, and the resistance caused
 * by the change of density along the line. LiquidHoldup works out the no-slip liquid fraction and
 * mixture properties, hands them to the correlation its method name selects, and limits the result
 * to between the no-slip fraction and 1. DensityMomentumMethod calls it for the inlet and the
 * outlet under the slip methods, turns each holdup into a momentum density and takes the
 * difference. The alpha and beta functions give correction factors; DuklerBeta also closes the
 * GPSA iteration.
 */
#include "hydraulics/models/holdup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hydraulics/models/flow_common.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {
constexpr double kG = 9.81;
constexpr int kMaxPasses = 100;
// Relative change of the Reynolds number between the start and the end of a pass, 0.5 %, at which
// an iteration stops.
constexpr double kConvTol = 0.005;

// Dukler's chart: ln H = -c1 a + c2 a^1.5 - c3 a^2 at fixed Reynolds numbers, a = |ln lambda|.
struct HldCurve {
    double re, c1, c2, c3;
};
// Must stay in ascending order of re: Hld walks it from the front to find its bracket.
constexpr std::array<HldCurve, 10> kHldCurves{{
    {100, 0.67351, 0.50131, 0.11449},
    {500, 0.80818, 0.5848, 0.14626},
    {1000, 0.90812, 0.64967, 0.16832},
    {2500, 0.99372, 0.67327, 0.17685},
    {5000, 0.95338, 0.66076, 0.18857},
    {10000, 1.09848, 0.77078, 0.21854},
    {25000, 1.06714, 0.65313, 0.18875},
    {50000, 1.08188, 0.54125, 0.15445},
    {100000, 1.15775, 0.45099, 0.11988},
    {200000, 1.1886, 0.30442, 0.07711},
}};
// Above the last curve the chart ends on the homogeneous line ln H = -a at this Reynolds number.
constexpr double kHldHomRe = 1000000;

double HldCurveValue(const HldCurve& c, double a) {
    // At a = 0, all liquid, this is 0 and H is 1. For lambda = 0.1, a = 2.303, the curve at 1000
    // gives -0.714, so H is about 0.49.
    return -c.c1 * a + c.c2 * std::pow(a, 1.5) - c.c3 * a * a;
}

double Froude(double w, double rhoNs, double id) {
    const double v = Velocity(w, rhoNs, id);
    return Div(v * v, kG * id);
}
}  // namespace

double Hld(double lambda, double re) {
    double h = 0;
    ModelStep("Error! In Hld function = ", [&] {
        const double a = std::fabs(Log(lambda));
        // Below the first curve the chart is not extrapolated; Reynolds numbers under 100 read the
        // curve at 100.
        const double r = std::max(re, 100.0);
        double y;
        if (r <= kHldCurves.front().re) {
            y = HldCurveValue(kHldCurves.front(), a);
        } else if (r > kHldHomRe) {
            y = -a;
        } else {
            // Bracket lower < r <= upper, interpolated linearly in ln Re.
            size_t i = 1;
            while (i < kHldCurves.size() && r > kHldCurves[i].re) ++i;
            const double r1 = kHldCurves[i - 1].re;
            const double y1 = HldCurveValue(kHldCurves[i - 1], a);
            // Between the last curve and kHldHomRe the index has run past the array, and the
            // homogeneous line serves as the upper curve.
            const double r2 = i < kHldCurves.size() ? kHldCurves[i].re : kHldHomRe;
            const double y2 = i < kHldCurves.size() ? HldCurveValue(kHldCurves[i], a) : -a;
            // For Re = 750 the bracket is 500..1000 and the lower curve weighs ln(1000/750) / ln 2
            // = 0.415.
            y = y2 - (std::log(r2) - std::log(r)) * (y2 - y1) / (std::log(r2) - std::log(r1));
        }
        // ln H may not fall below ln lambda: the liquid never takes less room than without slip.
        if (y < -a) y = -a;
        h = ExpSafe(y);
    });
    return h;
}

double Hlh(double lambda, double re, double fr) {
    double h = 0;
    ModelStep("Error! In Hlh function = ", [&] {
        const double z = Div(Pow(re, 0.1667) * Pow(fr, 0.125), Pow(lambda, 0.25));
        double k;
        // Without flow z has no logarithm; k = 1 makes the holdup equal to lambda.
        if (z == 0) {
            k = 1;
        } else if (z < 8) {
            k = ExpSafe(-1.624 + 1.989 * Log(z) - 0.471 * z + 0.0155 * z * z);
        } else {
            // The two fits nearly meet at z = 8, with k = 0.768 from the first and 0.765 here.
            k = ExpSafe(-0.455 + 0.0898 * Log(z));
        }
        // Beyond z of about 159 the fit exceeds 1, which would put the holdup below lambda. With
        // lambda = 0.2 and k = 0.77 the next step gives 1 - 0.8 * 0.77 = 0.384.
        k = std::min(k, 1.0);
        // The lower limit first, so that a lambda above 1 still ends at 1.
        h = std::min(std::max(1 - (1 - lambda) * k, lambda), 1.0);
    });
    return h;
}

// Depends on the gas velocity alone, in m/s: 1 for gas at rest, about 0.165 at 5 m/s. It has no
// ModelStep, so a fault goes to the caller's.
double Hlf(double vsg) {
    return Div(1.0, 1 + 1.0151 * vsg);
}

double HLM(double x) {
    // No liquid gradient means no liquid; the formula tends to 0 there but would divide by 0. At x
    // = 1 it gives 1 / sqrt(23) = 0.209.
    if (x == 0) return 0;
    double h = 0;
    ModelStep("Error! In HLM function = ",
              [&] { h = Div(1.0, Sqrt(Finite(1 + Div(21.0, x) + Div(1.0, x * x)))); });
    return h;
}

double HBB(double lambda, double fr) {
    double h = 0;
    ModelStep("Error! In HBB function = ", [&] {
        // Without flow the powers of fr below would divide by 0, so the no-slip fraction stands.
        if (fr <= 0) {
            h = lambda;
            return;
        }
        // The floor applies only to the pattern limits, whose negative powers grow steeply as
        // lambda nears 0. The holdups below take lambda itself.
        const double l = lambda <= 0.001 ? 0.001 : lambda;
        const double l1 = 316 * Pow(l, 0.302);
        const double l2 = 0.0009252 * Pow(l, -2.4684);
        const double l3 = 0.1 * Pow(l, -1.4516);
        const double l4 = 0.5 * Pow(l, -6.738);
        // Holdups of a horizontal pipe in segregated, intermittent and distributed flow, in this
        // order; the chain below picks one or blends two.
        const double hs = Div(0.98 * Pow(lambda, 0.4846), Pow(fr, 0.0868));
        const double hi = Div(0.845 * Pow(lambda, 0.5351), Pow(fr, 0.0173));
        const double hd = Div(1.065 * Pow(lambda, 0.5824), Pow(fr, 0.0609));
        const double l1s = 0.75 * l1;
        if (fr < l1s && fr < l2) {
            h = hs;
        } else if (fr < l1s && fr < l3) {
            // Here l2 <= fr < l3, because the first test failed, so the divisor is positive. For
            // lambda = 0.1 and fr = 1, l2 = 0.272 and l3 = 2.83 give a = 0.715, and h = 0.715 *
            // 0.321 + 0.285 * 0.247 = 0.30.
            const double a = Div(l3 - fr, l3 - l2);
            h = a * hs + (1 - a) * hi;
        } else if (fr < l1 && fr < l3) {
            const double a = Div(l1 - fr, l1 - l1s);
            h = a * hs + (1 - a) * hd;
        } else if (fr < l1s && fr < 0.75 * l4) {
            h = hi;
        } else if (fr < l1s && fr < l4) {
            const double a = Div(l4 - fr, l4 - 0.75 * l4);
            h = a * hi + (1 - a) * hd;
        } else if (fr < l1 && fr < l4) {
            // Blends over the last quarter below l1: a is 1 at 0.75 * l1 and 0 at l1, so the
            // holdup meets the distributed value without a jump.
            const double a = Div(l1 - fr, l1 - l1s);
            h = a * hi + (1 - a) * hd;
        } else {
            h = hd;
        }
    });
    return h;
}

double DuklerAlpha(double lambda) {
    double alpha = 0;
    ModelStep("Error! In Dukler alpha function= ", [&] {
        const double y = -Log(lambda);
        const double y2 = y * y;
        // 1 for all liquid, where y = 0. For lambda = 0.1, y = 2.303 and the divisor is 1.624,
        // which gives 2.42.
        alpha = 1 + Div(y, 1.281 - 0.478 * y + 0.444 * y2 - 0.094 * y2 * y + 0.00843 * y2 * y2);
    });
    return alpha;
}

double DuklerBeta(double lambda, double h, double liqDen, double vapDen, double rhoNs) {
    double beta = 0;
    ModelStep("Error! In Dukler beta function = ", [&] {
        double rk;
        // The ends are taken apart because the general form divides by h and by 1 - h.
        if (h == 1) {
            rk = liqDen;
        } else if (h == 0) {
            rk = vapDen;
        } else {
            rk = Finite(Div(liqDen * lambda * lambda, h) +
                        Div(vapDen * (1 - lambda) * (1 - lambda), 1 - h));
        }
        // When h equals lambda, rk reduces to the no-slip density and beta is 1; slip moves it
        // away from 1.
        beta = rhoNs > 0 ? Div(rk, rhoNs) : 1;
    });
    return beta;
}

double BeggsBrillAlpha(double lambda, double h) {
    double alpha = 0;
    ModelStep("Error! In Beggs-Brill alpha function= ", [&] {
        const double y = h > 0 ? Div(lambda, h * h) : 1;
        double s;
        // The general fit has a divisor that passes through 0 near y = 1.017, so this range has
        // its own form. At y = 1.1 it gives a factor of 2.2 * 1.1 - 1.2 = 1.22.
        if (y > 1 && y < 1.2) {
            s = Log(2.2 * y - 1.2);
        } else {
            const double t = Log(y);
            const double t2 = t * t;
            s = Div(t, -0.0523 + 3.182 * t - 0.8725 * t2 + 0.01853 * t2 * t2);
        }
        alpha = ExpSafe(s);
    });
    return alpha;
}

double DensityMomentum(double x, double h, double vapDen, double liqDen) {
    // These two returns also keep h, 1 - h and both densities from being zero divisors below.
    if (h == 0 || liqDen == 0) return vapDen;
    if (h == 1 || vapDen == 0) return liqDen;
    double r = 0;
    ModelStep("Error! In density momentum function = ", [&] {
        // Each phase carries momentum at its own velocity. With x = 0.5, h = 0.1 and densities 800
        // and 10, the terms are 0.0031 and 0.0278, and the result is 32.4 kg/m3.
        r = Div(1.0, Finite(Div(x * x, liqDen * h) + Div((1 - x) * (1 - x), vapDen * (1 - h))));
    });
    return r;
}

double LiquidHoldup(std::string_view method, double id, double idh, double eps, double w, double x,
                    double liqDen, double liqVisc, double vapDen, double vapVisc) {
    constexpr std::string_view kFault = "Error! In liquid holdup function = ";
    double lambda = 0, rhoNs = 0, muNs = 0;
    ModelStep(kFault, [&] {
        lambda = LVF(x, vapDen, liqDen);
        rhoNs = DensityFunc(x, vapDen, liqDen);
        muNs = Viscosity(x, vapVisc, liqVisc, vapDen, liqDen);
    });
    // Stands as the answer for a single-phase line or when a density or viscosity is missing.
    double h = lambda;
    bool unconverged = false;
    if (liqDen > 0 && liqVisc > 0 && vapDen > 0 && vapVisc > 0 && x != 0 && x != 1) {
        ModelStep(kFault, [&] {
            if (method == "GPSA") {
                // Dukler: the holdup and the Reynolds number with the slip density agree.
                double beta = 1;
                const double reNs = Re(w, id, idh, muNs);
                // Stays true unless a pass meets the tolerance; h then keeps the value of the last
                // pass.
                unconverged = true;
                for (int pass = 0; pass < kMaxPasses; ++pass) {
                    // Each pass starts from the beta the previous one ended with: Reynolds number
                    // to holdup, holdup to beta, beta to a new Reynolds number.
                    const double re1 = beta * reNs;
                    h = Hld(lambda, re1);
                    beta = DuklerBeta(lambda, h, liqDen, vapDen, rhoNs);
                    const double re2 = beta * reNs;
                    if (re2 == 0 || std::fabs(Div(re2 - re1, re2)) < kConvTol) {
                        unconverged = false;
                        break;
                    }
                }
            } else if (method == "Hughmark") {
                // The Reynolds number takes the holdup-weighted viscosity.
                double mu = muNs;
                // Outside the loop because only the viscosity changes from pass to pass.
                const double fr = Froude(w, rhoNs, id);
                unconverged = true;
                for (int pass = 0; pass < kMaxPasses; ++pass) {
                    const double re1 = Re(w, id, idh, mu);
                    h = Hlh(lambda, re1, fr);
                    mu = h * liqVisc + (1 - h) * vapVisc;
                    const double re2 = Re(w, id, idh, mu);
                    if (re2 == 0 || std::fabs(Div(re2 - re1, re2)) < kConvTol) {
                        unconverged = false;
                        break;
                    }
                }
            } else if (method == "Flanigan") {
                h = Hlf(Velocity((1 - x) * w, vapDen, id));
            } else if (method == "Lockhart-Martinelli") {
                const double fL = PipeF(eps, idh, Re(x * w, id, idh, liqVisc));
                const double fG = PipeF(eps, idh, Re((1 - x) * w, id, idh, vapVisc));
                // Square root of the liquid's gradient over the gas's, each flowing alone; bore
                // and total flow cancel, leaving the weight fractions, factors and densities.
                const double xlm =
                    Sqrt(Div(Div(x * x * fL * vapDen, fG), (1 - x) * (1 - x) * liqDen));
                h = HLM(xlm);
            } else if (method == "Beggs-Brill") {
                h = HBB(lambda, Froude(w, rhoNs, id));
            } else if (method == "Liquid") {
                h = 1;
            } else {
                // An unknown method name is not reported; it means no slip.
                h = lambda;
            }
        });
    }
    if (unconverged) RunLog("Error! Liquid holdup for line did not converge.");
    // Some correlations, such as Hlf and HLM, don't know lambda and can fall below it. The liquid
    // can't be given less room than at equal velocities.
    if (h < lambda) h = lambda;
    if (h > 1) h = 1;
    return h;
}

double DensityMomentumMethod(std::string_view method, const PipeRec& line, double id, double idh) {
    if (method == "None") return 0;
    const PipeTotRec& tot = line.Tot;
    if (method == "Log") {
        if (tot.DenAvg > 0 && tot.DenIn > 0 && tot.DenOut > 0 && id > 0) {
            // The factor 2 turns a momentum change into velocity heads. The logarithm over the
            // average density approximates 1 / DenOut - 1 / DenIn.
            return std::fabs(Finite(2 * kRFromK / (id * id * id * id) / tot.DenAvg *
                                    Log(tot.DenIn / tot.DenOut)));
        }
        return 0;
    }
    double rho1, rho2;
    // Only these methods use slip here. Others, "Beggs-Brill" and "Flanigan" included, take the
    // given mixture densities.
    if (method == "Hughmark" || method == "GPSA" || method == "Lockhart-Martinelli") {
        const PipeLiqRec& liq = line.Liq;
        const PipeVapRec& vap = line.Vap;
        const double hIn = LiquidHoldup(method, id, idh, line.Geom.Eps.Calc, tot.Flow.Calc,
                                        line.LFIn, liq.DenIn, liq.ViscIn, vap.DenIn, vap.ViscIn);
        const double hOut =
            LiquidHoldup(method, id, idh, line.Geom.Eps.Calc, tot.Flow.Calc, line.LFOut, liq.DenOut,
                         liq.ViscOut, vap.DenOut, vap.ViscOut);
        rho1 = DensityMomentum(line.LFIn, hIn, vap.DenIn, liq.DenIn);
        rho2 = DensityMomentum(line.LFOut, hOut, vap.DenOut, liq.DenOut);
    } else {
        rho1 = tot.DenIn;
        rho2 = tot.DenOut;
    }
    if (rho1 > 0 && rho2 > 0 && id > 0) {
        // A magnitude, whether the fluid speeds up or slows down. For a 0.1 m bore and densities
        // 10 to 8 this is 1.2508 * 0.025 = 0.0313; "Log" with an average of 9 gives 0.0310.
        return std::fabs(Finite(2 * kRFromK / (id * id * id * id) * (1 / rho2 - 1 / rho1)));
    }
    return 0;
}

}  // namespace nolv
