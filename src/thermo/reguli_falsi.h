#pragma once
// One step of the one-dimensional root search of the thermodynamics. The whole search state
// lives in the caller: set X to the start value and Bracketed, X1, X2, F1, F2 to 0; then
// repeatedly evaluate the residual at X into F, call, and apply the caller's own stopping rule
// to the returned step and to F.
//
// Method (once bracketed): 1 bisection, 2 parabola through the bracket with bisection
// fallback, else regula falsi. SearchMode (before a sign change): 1 ratio step with back-off,
// 2 steps alternating outward around the start, else geometric continuation.

#include <cstdint>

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

}  // namespace nolv
