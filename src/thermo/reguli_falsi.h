#pragma once
// One step of the one-dimensional root search of the thermodynamics. The whole search state
// lives in the caller: set X to the start value and Bracketed, X1, X2, F1, F2 to 0; then
// repeatedly evaluate the residual at X into F, call, and apply the caller's own stopping rule
// to the returned step and to F.
//
// Method (once bracketed): 1 bisection, 2 parabola through the bracket with bisection
// fallback, else regula falsi. SearchMode (before a sign change): 1 ratio step with back-off,
// 2 steps alternating outward around the start, else geometric continuation.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace nolv {

// Returns the step (the remembered point given up or replaced minus the point just evaluated),
// or 0 when converged on the residual or at a bracket end. A fault in one statement is logged
// and that statement skipped.
double ReguliFalsi(int16_t& Method, int16_t& SearchMode, int16_t& Bracketed, double& X, double& X1,
                   double& X2, double& F, double& F1, double& F2, double& StepFactor);

// The state of one search, held together: set x (and the settings), then repeatedly evaluate
// the residual at x into f and take a Step.
struct RootSearch {
    int16_t method = 2, mode = 0, bracketed = 0;
    double x = 0, x1 = 0, x2 = 0, f = 0, f1 = 0, f2 = 0, factor = 1.05;
    double Step() { return ReguliFalsi(method, mode, bracketed, x, x1, x2, f, f1, f2, factor); }
};

// A root of g between a and b, ga = g(a) and gb = g(b) of opposite signs, by false position
// with the end kept twice running halved in weight (Illinois), a step that leaves the bracket
// taken at its middle; until g is 0 or the bracket is no wider than absTol + relTol |x|. The
// end of the smaller residual; NaN where g is not finite.
template <class G>
double FalsePosition(G&& g, double a, double ga, double b, double gb, double absTol, double relTol,
                     int maxSteps = 200) {
    int kept = 0;  // the end kept by the last step: 1 a, 2 b
    for (int it = 0; it < maxSteps; ++it) {
        double x = (ga * b - gb * a) / (ga - gb);
        if (!(x > std::min(a, b) && x < std::max(a, b))) x = (a + b) / 2;
        const double gx = g(x);
        if (!std::isfinite(gx)) return std::numeric_limits<double>::quiet_NaN();
        if (gx == 0) return x;
        if ((gx > 0) == (ga > 0)) {
            a = x;
            ga = gx;
            if (kept == 1) gb /= 2;
            kept = 1;
        } else {
            b = x;
            gb = gx;
            if (kept == 2) ga /= 2;
            kept = 2;
        }
        if (std::fabs(b - a) <= absTol + relTol * std::fabs(x)) break;
    }
    return std::fabs(ga) < std::fabs(gb) ? a : b;
}

}  // namespace nolv
