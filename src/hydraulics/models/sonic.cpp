#include "hydraulics/models/sonic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hydraulics/models/flow_common.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "shared/run_log.h"

namespace nolv {

namespace {
constexpr std::string_view kSonicFault = "Error! In pipe sonic velocity = ";
// Sonic velocity when none can be had, m/s.
constexpr double kNoSonic = 5000;
// Choke test margins on the sonic velocity.
constexpr double kChokeLow = 0.97;
constexpr double kChokeHigh = 1.03;

bool Forward(const PipeRec& line) {
    return line.Tot.Flow.Calc >= 0;
}
}  // namespace

double PipeSonicVelocity(std::string_view method, const PipeRec& line) {
    double c = kNoSonic;
    const double t = line.TempAvg + 273.1;
    const auto isothermal = [&] {
        if (line.Vap.MWAvg > 0) {
            ModelStep(kSonicFault, [&] {
                c = Sqrt(std::fabs(Finite(Div(8314 * line.Vap.ZAvg * t, line.Vap.MWAvg))));
            });
        }
    };
    if (method == "Adiabatic") {
        if (line.Vap.MWAvg > 0) {
            ModelStep(kSonicFault, [&] {
                c = Sqrt(std::fabs(
                    Finite(Div(8314 * line.Vap.ZAvg * line.Vap.KAvg * t, line.Vap.MWAvg))));
            });
        }
    } else if (method == "Isothermal") {
        isothermal();
    } else if (method == "HEMOmega") {
        const double ps = Patm + line.Psat.Calc;
        const double dIn = line.Tot.DenIn, dOut = line.Tot.DenOut;
        if (line.Omega.Calc > 0 && ps > 0 && dOut > 0 && dIn > 0) {
            ModelStep(kSonicFault, [&] {
                if (Forward(line)) {
                    c = Finite(dIn / dOut * Div(Patm + line.PresOut, ps) *
                               Sqrt(ps * 1000 / line.Omega.Calc / dIn));
                } else {
                    c = Finite(dOut / dIn * Div(Patm + line.PresIn, ps) *
                               Sqrt(ps * 1000 / line.Omega.Calc / dOut));
                }
            });
        } else {
            isothermal();
        }
    } else {
        RunLog("Error! Unknown sonic velocity method.");
    }
    return c;
}

double PipeChokedCapacity(std::string_view method, const PipeRec& line) {
    const PipeGeomRec& g = line.Geom;
    const bool fwd = Forward(line);
    const double p1 = Patm + (fwd ? line.PresIn : line.PresOut);
    const double t = line.TempAvg + 273.15, mw = line.Vap.MWAvg;
    const double z = line.Vap.ZAvg > 0 ? line.Vap.ZAvg : 1.0;
    const double k = method == "Adiabatic" ? line.Vap.KAvg : 1.0;
    if (line.LFAvg >= kLFGas || !(p1 > 0 && t > 0 && mw > 0 && k >= 1 && g.ID.Calc > 0)) return 0;
    // Friction of the whole line as a number of velocity heads.
    const double kLine = PipeK(MethodFit, g.IDH.Calc > 0 ? g.IDH.Calc : g.ID.Calc, g.Len,
                               g.Fit.FitLD, g.Fit.FitK, g.F, g.FT);
    if (!(kLine > 0) || !std::isfinite(kLine)) return 0;
    // Velocity heads from an upstream Mach number m to the sonic end.
    const auto toSonic = [k](double m) {
        const double m2 = m * m;
        if (k == 1) return (1 - m2) / m2 + std::log(m2);
        return (1 - m2) / (k * m2) +
               (k + 1) / (2 * k) * std::log((k + 1) * m2 / (2 + (k - 1) * m2));
    };
    // toSonic falls from infinity at m -> 0 to 0 at m = 1.
    double lo = 1e-9, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (toSonic(mid) > kLine ? lo : hi) = mid;
    }
    const double rho = p1 * mw / (z * 8.314462618 * t);  // kg/m3 (kPa, kg/kmol, K)
    const double c = std::sqrt(k * z * 8314.462618 * t / mw);
    const double area = 0.25 * std::numbers::pi * g.ID.Calc * g.ID.Calc;
    return 3.6 * rho * lo * c * area;
}

bool PipeChokeTest(const PipeRec& line, double q, double r) {
    const bool fwd = Forward(line);
    const double v = fwd ? line.VelOut : line.VelIn;
    const double xl = fwd ? line.LFOut : line.LFIn;
    const double c = line.VelSonic;
    // Without a sonic velocity nothing says the line is choked.
    if (!(c > 0)) return false;
    if (kChokeLow * c >= v || xl >= kLFLiquid) return false;
    return q > kChokeHigh * r || v > kChokeHigh * c;
}

bool PipeChokeHeld(const PipeRec& line, double q, double r) {
    const double xl = Forward(line) ? line.LFOut : line.LFIn;
    return line.VelSonic > 0 && xl < kLFLiquid && q > kChokeHigh * r;
}

double PipeChokedEndRatio(const PipeRec& line) {
    const double v = Forward(line) ? line.VelOut : line.VelIn;
    const double c = line.VelSonic;
    return c > 0 && v > 0 ? v / c : 0;
}

double PipeChokedPout(const PipeRec& line, double exponent) {
    const double p = Forward(line) ? line.PresOut : line.PresIn;
    const double ratio = PipeChokedEndRatio(line);
    // No sonic velocity or no flow at the end: the end keeps its own pressure.
    if (!(ratio > 0)) return p;
    return (p + Patm) * (exponent == 0.5 ? std::sqrt(ratio) : std::pow(ratio, exponent)) - Patm;
}

double ChokedEndExponent(double lnP, double lnRatio, double lnPBefore, double lnRatioBefore,
                         double kept) {
    // The steepest end taken: a step no smaller than a twentieth.
    constexpr double kSteepest = 20;
    const double dp = lnP - lnPBefore;
    if (!std::isfinite(dp) || !std::isfinite(lnRatio - lnRatioBefore)) return 0.5;
    if (std::fabs(dp) < kChokedEndResolution) return kept;
    const double k = -(lnRatio - lnRatioBefore) / dp;
    return k > 2 ? 1 / std::min(k, kSteepest) : 0.5;
}

double PipeY1(double p1, double p2, double omega, double rs) {
    constexpr std::string_view kFault = "Error! In pipe Y1 function= ";
    const double w = std::fabs(omega - 1) < 0.001 ? 1.001 : omega;
    double r = 1;
    ModelStep(kFault, [&] {
        if (p2 < p1) {
            if (Patm + p1 != 0) r = Div(Patm + p2, Patm + p1);
        } else {
            if (Patm + p2 != 0) r = Div(Patm + p1, Patm + p2);
        }
    });
    r = std::clamp(r, 0.0001, 1.0);
    double y = 0;
    if (std::fabs(1 - r) >= 0.0001 && rs != 0 && rs > r) {
        ModelStep(kFault, [&] {
            y = Finite((1 - rs) / (1 - r) + Div((rs - r) / (1 - r), 1 - w) +
                       Div(w, (1 - w) * (1 - w)) * Div(rs, 1 - r) * Log(Div((1 - w) * r, rs) + w));
        });
    } else {
        y = 1;
    }
    return std::clamp(y, 0.001, 1.0);
}

}  // namespace nolv
