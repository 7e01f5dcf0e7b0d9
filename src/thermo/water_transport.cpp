#include "thermo/water_transport.h"

#include <cmath>
#include <string>

#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

void RangeWarning(const char* routine, double T, const char* upper) {
    RunLog(std::string("Warning (") + routine + "). Temperature (K) out of range: " + PlainText(T) +
           "; 273.15; " + upper);
}

// Viscosity coefficients H(i, j) of (1/Tbar - 1)^i (rhobar - 1)^j.
constexpr double kViscH[6][7] = {
    {0.5132047, 0.2151778, -0.2818107, 0.1778064, -0.0417661, 0, 0},
    {0.3205656, 0.7317883, -1.070786, 0.460504, 0, -0.01578386, 0},
    {0, 1.241044, -1.263184, 0.2340379, 0, 0, 0},
    {0, 1.476783, 0, -0.4924179, 0.1600435, 0, -0.003629481},
    {-0.7782567, 0, 0, 0, 0, 0, 0},
    {0.1885447, 0, 0, 0, 0, 0, 0},
};

}  // namespace

double tcontd97(double T, double rho) {
    if (T > 1073.15 || T < 273.15) RangeWarning("tcontd97", T, "1073.15");
    const double t = T / 647.26;
    const double r = rho / 317.7;
    const double lambda0 =
        std::sqrt(t) * (0.0102811 + t * (0.0299621 + t * (0.0156146 + t * -0.00422464)));
    const double lambda1 =
        -0.39707 + 0.400302 * r + 1.06 * ExpSafe(-0.171587 * (r + 2.39219) * (r + 2.39219));
    const double dT = std::fabs(t - 1) + 0.00308976;
    const double dT35 = Pow(dT, 0.6);
    const double Q = 2 + 0.0822994 / dT35;
    const double S = t >= 1 ? 1 / dT : 10.0932 / dT35;
    const double r5 = r * r * r * r * r;
    const double lambda2 =
        (0.0701309 / Pow(t, 10) + 0.011852) * Pow(r, 1.8) * ExpSafe(0.642857 * (1 - Pow(r, 2.8))) +
        0.00169937 * S * Pow(r, Q) * ExpSafe((Q / (1 + Q)) * (1 - Pow(r, 1 + Q))) +
        -1.02 * ExpSafe(-4.11717 * Pow(t, 1.5) + -6.17937 / r5);
    return Finite(lambda0 + lambda1 + lambda2);
}

double vistd97(double T, double rho) {
    if (T > 1173.15 || T < 273.15) RangeWarning("vistd97", T, "1173.15");
    const double t = T / 647.226;
    const double r = rho / 317.763;
    const double mu0 =
        std::sqrt(t) / (1 + 0.978197 / t + 0.579829 / (t * t) - 0.202354 / (t * t * t));
    const double a = 1 / t - 1;
    const double b = r - 1;
    double sum = 0;
    double ai = 1;
    for (const auto& row : kViscH) {
        double bj = 1;
        double inner = 0;
        for (double h : row) {
            inner += h * bj;
            bj *= b;
        }
        sum += inner * ai;
        ai *= a;
    }
    const double mu1 = ExpSafe(r * sum);
    return Finite(0.055071 * mu0 * mu1);
}

double IF97_SurfaceTension(double T) {
    if (T > 647.096 || T < 273.15) return 0;
    const double tau = 1 - T / 647.096;
    return 235.8 * Pow(tau, 1.256) * (1 - 0.625 * tau);
}

}  // namespace nolv
