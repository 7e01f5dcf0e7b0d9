#include <cmath>

#include "shared/run_log.h"
#include "thermo/if97.h"

namespace nolv {

namespace {
// One step of the regula-falsi search as the volume search uses it (method 0, search mode 0).
// Local until the shared root search of the flash searches is in the tree.
double ReguliFalsi(int16_t& Method, int16_t& SearchMode, int16_t& Bracketed, double& X, double& X1,
                   double& X2, double& F, double& F1, double& F2, double& StepFactor) {
    (void)SearchMode;
    if (std::fabs(F) < 1e-6) {
        Bracketed = 1;
        F = 0;
        return 0;
    }
    if (Bracketed == 0 && F1 == 0) {
        double step = X1 - X;
        X1 = X2 = X;
        F1 = F2 = F;
        X = F > 0 ? X * StepFactor : X / StepFactor;
        return step;
    }
    if (Bracketed == 0 && F1 * F >= 0) {
        double step = X1 - X;
        double r = X / X1;
        X1 = X;
        F1 = F;
        X = X * r;
        return step;
    }
    if (Bracketed == 0) {
        double step = X1 - X;
        Bracketed = 1;
        X2 = X;
        F2 = F;
        X = (X2 + X1) / 2;
        return step;
    }
    if (std::fabs(X - X2) < 1e-6 || std::fabs(X - X1) < 1e-6) return 0;
    double step;
    if (F * F1 > 0) {
        step = X1 - X;
        X1 = X;
        F1 = F;
    } else {
        step = X2 - X;
        X2 = X;
        F2 = F;
    }
    (void)Method;
    X = X1 - (X2 - X1) * F1 / (F2 - F1);
    return step;
}
}  // namespace

double IF97_Region3Volume(double T, double P, int16_t phase) {
    constexpr double kVMin = 0.00129;  // m3/kg, about 775 kg/m3
    constexpr double kVMax = 0.00893;  // m3/kg, about 112 kg/m3
    double v;
    if (T > 647.096) {
        v = 1.0 / 322.0;
    } else {
        v = phase == 1 ? 0.008827 : 0.001738;
    }
    int16_t method = 0;
    int16_t searchMode = 0;
    int16_t bracketed = 0;
    double x1 = 0, x2 = 0, f1 = 0, f2 = 0;
    double stepFactor = 1.1;
    for (int it = 0; it < 100; ++it) {
        if (v < kVMin) v = kVMin;
        if (v > kVMax) v = kVMax;
        double r = IF97_Region3(T, 1 / v, kIF97Pressure) - P;
        double dx = ReguliFalsi(method, searchMode, bracketed, v, x1, x2, r, f1, f2, stepFactor);
        if (std::fabs(dx / (v + 1)) < 1e-6) {
            // A search that never saw the residual change sign stopped against a bound of the
            // density range: there is no root there, and the bound is not the answer.
            if (bracketed == 0) break;
            return v;
        }
    }
    RunLog("Steam 97, region 3 volume did not converge.");
    return 0;
}

}  // namespace nolv
