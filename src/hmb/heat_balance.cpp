// The heat balance of the network: one row per line and one per stream that leaves a node,
// in the total enthalpies (H + KE) at both ends of every line. Ends fixed by their own
// conditions are flashed while the rows are built, and every end is marked with the flash
// type the later stream flash uses.

#include <cmath>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "thermo/stream_rec.h"

namespace nolv {

namespace {

constexpr StepGuard kHeatFault("Error in Heat MatrixSetup = ", StepCatches::kIndexMemory);

struct Rows {
    SparseMatrix& m;
    int32_t row = 0;
    void New() { ++row; }
    // AddCoef refuses a row past the system's order (logged by the caller's step).
    void Add(double v, int32_t col) { AddCoef(m, v, row, col); }
    void Rhs(double v) { m.Rhs(row) = v; }
};

double TotIn(const PipeRec& p) {
    return p.HIn + p.KEIn;
}
double TotOut(const PipeRec& p) {
    return p.HOut + p.KEOut;
}

// Flashes the inlet (or outlet) end of line j from its own conditions, unless the line holds
// no composition yet (the flow reaches it only from a vessel not split yet): the end keeps its
// state until the split upstream gives the line a fluid.
void FlashEnd(int32_t j, bool in) {
    if (!HoldsComposition(LineAt(j))) return;
    if (in)
        HWB_StreamIn(j);
    else
        HWB_StreamOut(j);
}

// The work machine m puts into each kilogram of the flow w (t/h) the balance carries through it,
// kJ/kg. Its power was found at its own suction flow W, and the work per unit of flow is that
// power over W, whatever flow the balance now carries. A balance whose flow runs the other way
// through it, or one on a project whose flow at the power is not known (a solved project
// loaded, W 0), spreads the power over its own flow.
template <class Rec>
double WorkPerFlow(const Rec& m, double w) {
    const double at = m.W != 0 && (m.W > 0) == (w > 0) ? m.W : w;
    return 3.6 * m.Pow * m.EffS.Calc / at;
}

// A valve-like item: H at the outlet end of its inlet line equals H at the inlet end of its
// outlet line, plus the work of a machine.
template <class Rec>
void TwoPort(Rows& r, const RecordArray<Rec>& recs, int32_t n, bool machine) {
    for (int32_t i = 1; i <= n; ++i) {
        ModelStep(kHeatFault, [&] {
            const Rec& it = recs.at(static_cast<size_t>(i));
            const int32_t lin = it.NozIn.Line, lout = it.NozOut.Line;
            r.New();
            r.Add(1, 2 * lin);
            r.Add(-1, 2 * lout - 1);
            double rhs = 0;
            if constexpr (requires {
                              it.Pow;
                              it.EffS.Calc;
                              it.W;
                          }) {
                const double w = LineW(lin);
                if (machine && w != 0) rhs = -WorkPerFlow(it, w);
            }
            r.Rhs(rhs);
            LineToWrite(lin).FTOut = 3;
            LineToWrite(lout).FTIn = 3;
        });
    }
}

// A duty given to an exchanger whose leaving end the user fixed by a flash type of its own
// (not PH): that end's state sets the outlet and the duty is not used. Said once a run, for
// a case whose entry gives a duty (an empty entry gives none), in the project's duty unit.
void DutyNotUsed(const HXRec& hx, double duty, const PipeRec& line, bool inletEnd) {
    const int32_t k = BalanceCase();
    const std::string entry =
        k > 0 ? GetCaseData(hx.Q.Input, k) : std::string(FirstEntry(hx.Q.Input));
    if (TrimBlanks(entry).empty() || IsNoEntryMark(TrimBlanks(entry))) return;
    const int ft = inletEnd ? line.FTIn : line.FTOut;
    HmbNote("Warning! HX " + hx.Number + " duty " + ShownFigure(duty, "kJ/h", UnitsHW) +
            " is not used: the " + (inletEnd ? "inlet" : "outlet") + " end of line " + line.Number +
            ", by which the flow leaves it, has flash type " + FlashTypeText(ft) +
            ", not PH, and that end's state sets the outlet.");
}

void Exchangers(Rows& r) {
    for (int32_t i = 1; i <= nHX; ++i) {
        ModelStep(kHeatFault, [&] {
            const HXRec& hx = gHX.at(static_cast<size_t>(i));
            const int32_t lin = hx.NozIn.Line, lout = hx.NozOut.Line;
            PipeRec& pin = LineToWrite(lin);
            PipeRec& pout = LineToWrite(lout);
            const double w = LineW(lin);
            const double duty = CaseEntry(hx.Q.Input, "HX", hx.Number, "duty");
            r.New();
            if (w >= 0) {
                r.Add(-1, 2 * lout - 1);
                if (pout.FTIn == 3 || pout.FTIn == 0) {
                    r.Add(1, 2 * lin);
                    r.Rhs(w != 0 ? -duty / w / 1000 : 0);
                    pout.FTIn = 3;
                } else {
                    DutyNotUsed(hx, duty, pout, true);
                    FlashEnd(lout, true);
                    r.Rhs(-TotIn(pout));
                }
                pin.FTOut = 3;
            } else {
                r.Add(1, 2 * lin);
                if (pin.FTOut == 3 || pin.FTOut == 0) {
                    r.Add(-1, 2 * lout - 1);
                    r.Rhs(w != 0 ? -duty / w / 1000 : 0);
                    pin.FTOut = 3;
                } else {
                    DutyNotUsed(hx, duty, pin, false);
                    FlashEnd(lin, false);
                    r.Rhs(TotOut(pin));
                }
                pout.FTIn = 3;
            }
        });
    }
}

// A junction or tee: every outgoing stream carries the flow-weighted mean of the incoming
// total enthalpies (the plain mean when no incoming line flows).
template <size_t N>
void Mixer(Rows& r, const std::array<PortRec, N>& in, const std::array<PortRec, N>& out,
           int32_t nNoz) {
    double wsum = 0, nin = 0;
    for (int32_t j = 1; j <= nNoz; ++j) {
        if (in[j].Line != 0 && LineW(in[j].Line) >= 0)
            wsum += std::fabs(LineW(in[j].Line)), nin += 1;
        if (out[j].Line != 0 && LineW(out[j].Line) < 0)
            wsum += std::fabs(LineW(out[j].Line)), nin += 1;
    }
    auto weight = [&](int32_t line) { return wsum != 0 ? std::fabs(LineW(line)) / wsum : 1 / nin; };
    auto row = [&](int32_t leavingVar, int32_t line, bool leavesByInlet) {
        r.New();
        for (int32_t j = 1; j <= nNoz; ++j) {
            const int32_t a = in[j].Line, b = out[j].Line;
            if (a != 0 && LineW(a) >= 0) {
                r.Add(weight(a), 2 * a);
                LineToWrite(a).FTOut = 3;
            }
            if (b != 0 && LineW(b) < 0) {
                r.Add(weight(b), 2 * b - 1);
                LineToWrite(b).FTIn = 3;
            }
        }
        r.Add(-1, leavingVar);
        (leavesByInlet ? LineToWrite(line).FTIn : LineToWrite(line).FTOut) = 3;
        r.Rhs(0);
    };
    for (int32_t j = 1; j <= nNoz; ++j)
        if (out[j].Line != 0 && LineW(out[j].Line) >= 0)
            row(2 * out[j].Line - 1, out[j].Line, true);
    for (int32_t j = 1; j <= nNoz; ++j)
        if (in[j].Line != 0 && LineW(in[j].Line) < 0) row(2 * in[j].Line, in[j].Line, false);
}

}  // namespace

int32_t Heat_MatrixSetup(SparseMatrix& m, const std::vector<double>* lossShare) {
    m.Reset(m.Order(), 8 * nPipe);
    Rows r{m};
    // A line end fixed from its own conditions (feed and vessel outlets), flashed unless told
    // not to; false when it was not flashed.
    auto fixedInlet = [&](int32_t line, bool flash) {
        PipeRec& p = LineToWrite(line);
        r.New();
        r.Add(1, 2 * line - 1);
        if (p.FTIn == 0) p.FTIn = 1;
        const bool flashed = flash && HWB_StreamIn(line);
        r.Rhs(TotIn(p));
        return flashed;
    };
    // A feed is where the network's energy comes from: nothing downstream can stand on an
    // enthalpy its flash did not give. (A vessel outlet is set again by the next split.)
    int32_t feedsNotFlashed = 0;
    for (int32_t i = 1; i <= nFeed; ++i)
        ModelStep(kHeatFault, [&] {
            const FeedRec& f = gFeed.at(static_cast<size_t>(i));
            if (!fixedInlet(f.Noz.Line, true)) {
                RunLog("Error! Feed " + f.Number + " flash failed, balance stopped.");
                ++feedsNotFlashed;
            }
        });
    for (int32_t i = 1; i <= nProd; ++i)
        ModelStep(kHeatFault,
                  [&] { LineToWrite(gProd.at(static_cast<size_t>(i)).Noz.Line).FTOut = 3; });
    const std::vector<char> held = HeldOutletLines();
    for (int32_t i = 1; i <= nVessel; ++i) {
        const VesselRec& v = gVessel[static_cast<size_t>(i)];
        for (int32_t z = 1; z <= 4; ++z)
            if (v.NozIn[z].Line != 0) LineToWrite(v.NozIn[z].Line).FTOut = 3;
        // An outlet that holds no composition yet (no split since the run began) has nothing
        // to flash: its end stays as it stands until the split sets it. One a vessel that
        // receives nothing holds keeps the state it holds.
        for (int32_t z = 1; z <= 4; ++z)
            if (const int32_t line = v.NozOut[z].Line; line != 0)
                ModelStep(kHeatFault, [&] {
                    const bool holds = !held.empty() && held.at(static_cast<size_t>(line));
                    fixedInlet(line, HoldsComposition(LineAt(line)) && !holds);
                });
    }
    TwoPort(r, gValve, nValve, false);
    TwoPort(r, gFO, nFO, false);
    TwoPort(r, gCheck, nCheck, false);
    TwoPort(r, gExpand, nExpand, false);
    TwoPort(r, gPump, nPump, true);
    TwoPort(r, gComp, nComp, true);
    Exchangers(r);
    TwoPort(r, gMisc, nMisc, false);
    for (int32_t i = 1; i <= nJunc; ++i)
        ModelStep(kHeatFault, [&] {
            const JuncRec& j = gJunc.at(static_cast<size_t>(i));
            Mixer(r, j.NozIn, j.NozOut, 4);
        });
    for (int32_t i = 1; i <= nTee; ++i)
        ModelStep(kHeatFault, [&] {
            const TeeRec& t = gTee.at(static_cast<size_t>(i));
            Mixer(r, t.NozIn, t.NozOut, 3);
        });
    for (int32_t i = 1; i <= nPipe; ++i) {
        ModelStep(kHeatFault, [&] {
            PipeRec& p = LineToWrite(i);
            const double w = p.Tot.Flow.Calc;
            r.New();
            if (p.Geom.Q.Input == "T") {
                if (w >= 0) {
                    p.FTOut = 1;
                    p.TempOut = p.TempIn;
                    FlashEnd(i, false);
                    r.Add(1, 2 * i);
                    r.Rhs(TotOut(p));
                } else {
                    p.FTIn = 1;
                    p.TempIn = p.TempOut;
                    FlashEnd(i, true);
                    r.Add(1, 2 * i - 1);
                    r.Rhs(TotIn(p));
                }
            } else if (lossShare && (*lossShare)[static_cast<size_t>(i)] >= 0) {
                // Loss = 1000 |W| f (Hup - HAmb), Hup = the upstream total less its KE.
                const double f = (*lossShare)[static_cast<size_t>(i)];
                if (w >= 0) {
                    r.Add(1 - f, 2 * i - 1);
                    r.Add(-1, 2 * i);
                    r.Rhs(-f * (p.KEIn + p.HAmb));
                } else {
                    r.Add(1, 2 * i - 1);
                    r.Add(-(1 - f), 2 * i);
                    r.Rhs(f * (p.KEOut + p.HAmb));
                }
            } else {
                r.Add(1, 2 * i - 1);
                r.Add(-1, 2 * i);
                r.Rhs(w != 0 ? p.Geom.Q.Calc / w / 1000 : 0);
            }
        });
    }
    m.CloseRows();
    return feedsNotFlashed;
}

}  // namespace nolv
