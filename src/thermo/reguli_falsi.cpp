#include "thermo/reguli_falsi.h"

#include <algorithm>
#include <cmath>

#include "platform/guarded_math.h"
#include "shared/model_step.h"

namespace nolv {

namespace {

// Runs one statement; a fault is logged and the statement skipped.
constexpr StepGuard kStatement("Error! In Reguli-Falsi. Err = ");

}  // namespace

double ReguliFalsi(int16_t& Method, int16_t& SearchMode, int16_t& Bracketed, double& X, double& X1,
                   double& X2, double& F, double& F1, double& F2, double& StepFactor) {
    double step = 0;
    if (std::fabs(F) < 1e-6) {
        Bracketed = 1;
        F = 0;
        return 0;
    }
    if (Bracketed == 0 && F1 == 0) {
        step = X1 - X;
        X1 = X2 = X;
        F1 = F2 = F;
        ModelStep(kStatement, [&] { X = F > 0 ? Finite(X * StepFactor) : Div(X, StepFactor); });
        return step;
    }
    if (Bracketed == 0 && F1 * F >= 0) {
        step = X1 - X;
        if (SearchMode == 1) {
            double r = 0;
            ModelStep(kStatement, [&] { r = Div(X, X1); });
            X1 = X;
            // The last move made the residual worse: back off.
            if (std::fabs(F1) < std::fabs(F))
                ModelStep(kStatement, [&] { X = Div(X, Sqrt(r)); });
            else
                ModelStep(kStatement, [&] { X = Finite(X * r); });
            F1 = F;
        } else if (SearchMode == 2) {
            X1 = X2;
            X2 = X;
            F1 = F2;
            F2 = F;
            ModelStep(kStatement,
                      [&] { X = X1 > X2 ? Finite(X1 * StepFactor) : Div(X1, StepFactor); });
        } else {
            double r = 0;
            ModelStep(kStatement, [&] { r = Div(X, X1); });
            X1 = X;
            F1 = F;
            ModelStep(kStatement, [&] { X = Finite(X * r); });
        }
        return step;
    }
    if (Bracketed == 0) {
        step = X1 - X;
        Bracketed = 1;
        X2 = X;
        F2 = F;
        X = (X2 + X1) / 2;
        return step;
    }
    if (std::fabs(X - X2) < 1e-6 || std::fabs(X - X1) < 1e-6) return 0;

    double a = 0, b = 0, c = 0;
    if (F * F1 > 0) {
        ModelStep(kStatement, [&] { a = Finite(Div(F - F2, X - X2) - Div(F - F1, X - X1)); });
        ModelStep(kStatement, [&] { b = Finite(-(F - F1) * Div(X - X2, X - X1) - 2 * X * a); });
        ModelStep(kStatement, [&] { c = Finite(-F * (X - X2) - b * X - a * X * X); });
        step = X1 - X;
        X1 = X;
        F1 = F;
    } else {
        ModelStep(kStatement, [&] { a = Finite(Div(F - F1, X - X1) - Div(F - F2, X - X2)); });
        ModelStep(kStatement, [&] { b = Finite(-(F - F2) * Div(X - X1, X - X2) - 2 * X * a); });
        ModelStep(kStatement, [&] { c = Finite(-F * (X - X1) - b * X - a * X * X); });
        step = X2 - X;
        X2 = X;
        F2 = F;
    }

    if (Method == 1) {
        X = (X2 + X1) / 2;
    } else if (Method == 2) {
        X = (X2 + X1) / 2;
        if (a != 0) {
            const double D = b * b - 4 * a * c;
            if (D >= 0) {
                double r1 = 0, r2 = 0;
                ModelStep(kStatement, [&] { r1 = Div(-b + std::sqrt(D), 2 * a); });
                ModelStep(kStatement, [&] { r2 = Div(-b - std::sqrt(D), 2 * a); });
                const double lo = std::min(X1, X2), hi = std::max(X1, X2);
                if (r1 > lo && r1 < hi)
                    X = r1;
                else if (r2 > lo && r2 < hi)
                    X = r2;
            }
        } else if (b != 0) {
            ModelStep(kStatement, [&] { X = Div(-c, b); });
        }
    } else {
        ModelStep(kStatement, [&] { X = Finite(X1 - (X2 - X1) * Div(F1, F2 - F1)); });
    }
    return step;
}

}  // namespace nolv
