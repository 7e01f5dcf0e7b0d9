#include <cmath>

#include "shared/run_log.h"
#include "thermo/if97.h"
#include "thermo/reguli_falsi.h"

namespace nolv {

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
