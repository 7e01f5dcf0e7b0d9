#include "model/pipe_phase.h"

namespace nolv {

namespace {
// Mean of the ends that carry the phase; 0 when neither does.
double PhaseMean(bool in, double vIn, bool out, double vOut) {
    if (in && out) return (vIn + vOut) / 2;
    if (in) return vIn;
    if (out) return vOut;
    return 0;
}
}  // namespace

void PipePhaseAverages(PipeRec& p) {
    p.TempAvg = (p.TempOut + p.TempIn) / 2;
    p.PresAvg = (p.PresOut + p.PresIn) / 2;
    p.LFAvg = (p.LFOut + p.LFIn) / 2;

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
    p.Liq.Flow = p.LFAvg * w;
    p.Vap.Flow = (1 - p.LFAvg) * w;
}

}  // namespace nolv
