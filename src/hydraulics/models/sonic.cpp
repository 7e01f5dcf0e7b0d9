#include "hydraulics/models/sonic.h"

#include <algorithm>
#include <cmath>

#include "hydraulics/models/flow_common.h"
#include "model/globals.h"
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

double PipeChokedPout(const PipeRec& line) {
    const bool fwd = Forward(line);
    const double p = fwd ? line.PresOut : line.PresIn;
    const double v = fwd ? line.VelOut : line.VelIn;
    const double c = line.VelSonic;
    // No sonic velocity or no flow at the end: the end keeps its own pressure.
    if (!(c > 0) || !(v > 0)) return p;
    return (p + Patm) * std::sqrt(v / c) - Patm;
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
