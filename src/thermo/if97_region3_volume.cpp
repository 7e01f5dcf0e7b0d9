#include <cmath>

#include "shared/run_log.h"
#include "thermo/if97.h"

namespace nolv {

double IF97_Region3Volume(double T, double P, int16_t phase) {
    constexpr double kVMin = 0.00129;  // m3/kg, about 775 kg/m3
    constexpr double kVMax = 0.00893;  // m3/kg, about 112 kg/m3
    constexpr double kStep = 1.1;
    constexpr int kMaxSteps = 100;
    auto clamp = [&](double v) { return v < kVMin ? kVMin : v > kVMax ? kVMax : v; };
    auto residual = [&](double v) { return IF97_Region3(T, 1 / v, kIF97Pressure) - P; };
    auto failed = [] {
        RunLog("Steam 97, region 3 volume did not converge.");
        return 0.0;
    };

    // Bracket the root: geometric steps from the start toward it, within the range. The
    // start picks the branch (liquid-like or vapour-like) of an isotherm below the critical
    // temperature.
    const double vStart = clamp(T > 647.096 ? 1.0 / 322.0 : phase == 1 ? 0.008827 : 0.001738);
    double va = vStart;
    double ra = residual(va);
    if (ra == 0) return va;
    double vb = va, rb = ra;
    bool bracketed = false;
    if (T < 647.096) {
        // Below the critical temperature the isotherm has a loop whose roots lie close
        // together near the critical point: a fixed step can pass over the branch's own root
        // into the other's. Newton steps from the start approach it from outside instead (the
        // vapour branch is concave, the liquid branch convex); a step that changes the sign
        // brackets a root.
        double rho = 1 / va, f = 0, slope = 0;
        f = IF97_Region3PressureSlope(T, rho, slope) - P;
        for (int it = 0; it < kMaxSteps && !bracketed; ++it) {
            if (!(slope > 0)) break;  // past a spinodal: no root on this branch
            const double next = 1 / clamp(1 / (rho - f / slope));
            if (next == rho) break;  // held at a bound of the range
            double nextSlope = 0;
            const double fn = IF97_Region3PressureSlope(T, next, nextSlope) - P;
            if (fn == 0) return 1 / next;
            if ((fn > 0) != (f > 0)) {
                va = 1 / rho;
                ra = f;
                vb = 1 / next;
                rb = fn;
                bracketed = true;
            } else if (std::fabs(next - rho) <= 1e-13 * next) {
                return 1 / next;
            }
            rho = next;
            f = fn;
            slope = nextSlope;
        }
        if (!bracketed) {
            va = vStart;
            ra = residual(va);
        }
    }
    for (int it = 0; it < kMaxSteps && !bracketed; ++it) {
        vb = clamp(ra > 0 ? va * kStep : va / kStep);
        // Stopped against a bound of the range without a change of sign: no root there, and
        // the bound is not the answer.
        if (vb == va) return failed();
        rb = residual(vb);
        if (rb == 0) return vb;
        if ((ra > 0) != (rb > 0)) {
            bracketed = true;
        } else {
            va = vb;
            ra = rb;
        }
    }
    if (!bracketed) return failed();

    // Newton on the density, kept inside the bracket by bisection.
    double lo = 1 / va, flo = ra, hi = 1 / vb;
    if (lo > hi) {
        std::swap(lo, hi);
        flo = rb;
    }
    double rho = (lo + hi) / 2, dOld = hi - lo, d = dOld;
    for (int it = 0; it < kMaxSteps; ++it) {
        double slope = 0;
        const double f = IF97_Region3PressureSlope(T, rho, slope) - P;
        if (f == 0) return 1 / rho;
        if ((f > 0) == (flo > 0)) {
            lo = rho;
            flo = f;
        } else {
            hi = rho;
        }
        const double newton = rho - f / slope;
        // Bisect where Newton leaves the bracket or does not halve the step.
        if (!(slope != 0) || !(newton > lo && newton < hi) ||
            std::fabs(2 * f) > std::fabs(dOld * slope)) {
            dOld = d;
            d = (hi - lo) / 2;
            rho = lo + d;
        } else {
            dOld = d;
            d = rho - newton;
            rho = newton;
        }
        if (std::fabs(d) <= 1e-13 * rho || hi - lo <= 1e-13 * rho) return 1 / rho;
    }
    return failed();
}

}  // namespace nolv
