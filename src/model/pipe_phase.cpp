#include "model/pipe_phase.h"

#include <cmath>

#include "model/pipe_rec.h"
#include "platform/rt_error.h"

namespace nolv {

namespace {
// Halves first: the mean of two finite values is finite, however large they are.
double Mean(double a, double b) {
    return a / 2 + b / 2;
}

// Mean of the ends that carry the phase; 0 when neither does.
double PhaseMean(bool in, double vIn, bool out, double vOut) {
    if (in && out) return Mean(vIn, vOut);
    if (in) return vIn;
    if (out) return vOut;
    return 0;
}
}  // namespace

void PipeOutletAsInlet(PipeRec& p) {
    p.TempOut = p.TempIn;
    p.LFOut = p.LFIn;
    p.Liq.DenOut = p.Liq.DenIn;
    p.Liq.ViscOut = p.Liq.ViscIn;
    p.Vap.ViscOut = p.Vap.ViscIn;
    p.Vap.MWOut = p.Vap.MWIn;
    p.Vap.ZOut = p.Vap.ZIn;
    p.Vap.KOut = p.Vap.KIn;
    p.XOut = p.XIn;
    p.YOut = p.YIn;
}

void PipePhaseAverages(PipeRec& p) {
    p.TempAvg = Mean(p.TempOut, p.TempIn);
    p.PresAvg = Mean(p.PresOut, p.PresIn);
    p.LFAvg = Mean(p.LFOut, p.LFIn);

    const bool vin = p.LFIn < 1, vout = p.LFOut < 1;
    PipeVapRec& v = p.Vap;
    v.ViscAvg = PhaseMean(vin, v.ViscIn, vout, v.ViscOut);
    v.MWAvg = PhaseMean(vin, v.MWIn, vout, v.MWOut);
    v.ZAvg = PhaseMean(vin, v.ZIn, vout, v.ZOut);
    v.KAvg = PhaseMean(vin, v.KIn, vout, v.KOut);
    v.ConAvg = PhaseMean(vin, v.ConIn, vout, v.ConOut);
    v.CpAvg = PhaseMean(vin, v.CpIn, vout, v.CpOut);

    const bool lin = p.LFIn > 0, lout = p.LFOut > 0;
    PipeLiqRec& l = p.Liq;
    l.DenAvg = PhaseMean(lin, l.DenIn, lout, l.DenOut);
    l.ViscAvg = PhaseMean(lin, l.ViscIn, lout, l.ViscOut);
    l.SurAvg = PhaseMean(lin, l.SurIn, lout, l.SurOut);
    l.ConAvg = PhaseMean(lin, l.ConIn, lout, l.ConOut);
    l.CpAvg = PhaseMean(lin, l.CpIn, lout, l.CpOut);
    l.MWAvg = PhaseMean(lin, l.MWIn, lout, l.MWOut);
}

void PipePhaseFlows(PipeRec& p) {
    const double w = p.Tot.Flow.Calc;
    const double liq = p.LFAvg * w, vap = (1 - p.LFAvg) * w;
    // An overflow keeps both flows as they were.
    if (!std::isfinite(liq) || !std::isfinite(vap)) Raise(kErrOverflow);
    p.Liq.Flow = liq;
    p.Vap.Flow = vap;
}

}  // namespace nolv
