#include "hydraulics/models/line_sizing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/models/pipe_dp.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/host.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {
constexpr std::string_view kFault = "Error! In ID from Flow = ";
constexpr double kDMax = 10;
constexpr double kDMin = 0.001;
constexpr int kDPSteps = 4;
constexpr double kDPExponent = 0.2;  // dP varies about as D^-5
// 4 / (3.6 pi): t/h, kg/m3 and m/s to a diameter in m, D = sqrt(k W / (rho v)).
constexpr double kVelDiameter = 0.3537;

double VelocityDiameter(double w, double rho, double v) {
    return Sqrt(std::fabs(Div(kVelDiameter * w, rho * v)));
}
}  // namespace

double IDfromFlow(PipeRec& line) {
    const double w = line.Tot.Flow.Calc;
    const double rho = line.Tot.DenAvg;
    double d = 0;
    if (line.SizOpt != "Min") {
        double dDP = 0, dVel = 0, dCoef = 0;
        if (line.SizDPL != 0) {
            double dd = line.Geom.ID.Calc;
            for (int step = 0; step < kDPSteps; ++step) {
                ModelStep(kFault, [&] {
                    const double dp = PipeW2(line, dd, dd, "dP100");
                    dd = Finite(Pow(Div(dp, line.SizDPL), kDPExponent) * dd);
                });
                if (dd > kDMax) {
                    dd = kDMax;
                } else if (dd < kDMin) {
                    dd = kDMin;
                }
            }
            dDP = dd;
        }
        if (line.SizVelMax != 0 && rho > 0) {
            ModelStep(kFault, [&] { dVel = VelocityDiameter(w, rho, line.SizVelMax); });
        }
        if (line.SizVCMax != 0 && rho > 0) {
            ModelStep(kFault,
                      [&] { dCoef = VelocityDiameter(w, rho, VelCoef(line.SizVCMax, rho)); });
        }
        d = std::max({dDP, dVel, dCoef});
    } else {
        double dVel = kDMax, dCoef = kDMax;
        if (line.SizVelMin != 0 && rho > 0) {
            ModelStep(kFault, [&] { dVel = VelocityDiameter(w, rho, line.SizVelMin); });
        }
        if (line.SizVCMin != 0 && rho > 0) {
            ModelStep(kFault,
                      [&] { dCoef = VelocityDiameter(w, rho, VelCoef(line.SizVCMin, rho)); });
        }
        d = std::min(dVel, dCoef);
    }
    if (d >= kDMax) {
        RunLog("Line size out of range. Review input. Use 10 m max.");
        return kDMax;
    }
    if (d < kDMin) {
        RunLog("Line size below minimum. Review input. Use 1 mm min.");
        return kDMin;
    }
    return d;
}

void LineSizePick(PipeRec& line) {
    line.SizeLarge.clear();
    line.DPLLarge = 0;
    line.VelLarge = 0;
    line.SizeSmall.clear();
    line.DPLSmall = 0;
    line.VelSmall = 0;
    const std::string& sch = line.Geom.Sch;
    if (sch.empty() || sch == "ID") return;
    const std::string& mat = line.Geom.Mat;
    const double id = line.Geom.ID.Calc;

    const std::string large = PipeDiaFromID(mat, 1.01 * id, sch, "m", "Larger", 0);
    const double dLarge = PipeIDFromDia("ID", mat, large, sch, "m");
    if (dLarge != 0) {
        line.SizeLarge = large;
        line.DPLLarge = PipeW2(line, dLarge, dLarge, "dP100");
        line.VelLarge = Velocity(line.Tot.Flow.Calc, line.Tot.DenAvg, dLarge);
    }
    const std::string small = PipeDiaFromID(mat, 0.99 * id, sch, "m", "Smaller", -1);
    const double dSmall = PipeIDFromDia("ID", mat, small, sch, "m");
    if (dSmall != 0) {
        line.SizeSmall = small;
        line.DPLSmall = PipeW2(line, dSmall, dSmall, "dP100");
        line.VelSmall = Velocity(line.Tot.Flow.Calc, line.Tot.DenAvg, dSmall);
    }
}

void PipeSetDia(int32_t mode) {
    if (mode != 0 && mode != -1) return;
    const char* question = mode == 0 ? "Clear all pipe diameters to size them in the next run ?"
                                     : "Set all pipe diameters to current calculated sizes ?";
    if (host().MsgBox(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    bool changed = false;
    ModelStep("Error! In pipe set dia function= ", [&] {
        const int32_t n = LinesHeld();
        for (int32_t i = 1; i <= n; ++i) {
            TextPair& dia = gPipe[i].Geom.Dia;
            const std::string& target = mode == 0 ? std::string() : dia.Calc;
            if (dia.Input != target) {
                dia.Input = target;
                changed = true;
            }
        }
    });
    // The inputs changed: the project needs saving.
    if (changed) gDirty = -1;
}

}  // namespace nolv
