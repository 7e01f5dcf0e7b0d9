// Specification rows of the case and the user equations, with the equipment model rows at
// their places: group 3 of the assembly, kind by kind, item by item.

#include "hydraulics/solver/spec_rows.h"

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/matrix_setup.h"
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
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// A step of an equation row; a run-time fault leaves the step's values as they were.
constexpr StepGuard kEquationFault("Error! In equation function = ");

}  // namespace

double EquationFunc(const EqnRec& eq, int32_t& flowCol, double& flowCoef, int32_t& presCol,
                    double& presCoef) {
    const int32_t r0 = presCol;
    const double presIn = presCoef;
    double wv = flowCoef, pv = presCoef;
    double result = 0;
    if (!TrimBlanks(eq.EquipW).empty())
        ModelStep(kEquationFault, [&] { flowCol = EquipVarIndex(eq.EquipW, wv, pv, -1); });
    if (!TrimBlanks(eq.EquipP).empty()) {
        ModelStep(kEquationFault, [&] {
            presCol = 0;  // a location the item lacks leaves the slot on no unknown
            if (eq.PLoc < 0) {
                // Below the first location: never a line's or a neighbour's unknown. An item
                // of that number lacks the location; any other number is not found.
                double w = 0, p = 0;
                if (EquipVarIndex(eq.EquipP, w, p, 0) != 0) Raise(kErrSubscript);
                return;
            }
            const int32_t first = EquipVarIndex(eq.EquipP, wv, pv, eq.PLoc);
            presCol = first ? first + eq.PLoc : 0;
        });
    }
    const double c1 = eq.C1, c2 = eq.C2, c3 = eq.C3;
    ModelStep(kEquationFault, [&] {
        switch (eq.Number) {
            case 1:
                // W_own = C1 + C2·W_other, each flow as x/|W| at the previous flows (|W| taken
                // as 1 at no flow).
                presCol = r0;
                presCoef = presIn != 0 ? Div(1.0, std::fabs(presIn)) : 1.0;
                flowCoef = -c2 / (wv != 0 ? std::fabs(wv) : 1.0);
                result = c1;
                break;
            case 2:
                flowCol = r0;
                flowCoef = 1.0;
                presCoef = -c2;
                result = c1;
                break;
            case 3:
                presCoef = 1.0;
                flowCoef =
                    wv != 0 && c1 != 0
                        ? Div(Sgn(c1) * c2, Pow(std::fabs(c1), c3) * Pow(std::fabs(wv), 2 - c3))
                        : 1.0;
                result = c2 - Patm;
                break;
            case 4:
                presCoef = 1.0;
                flowCoef = wv != 0 && c1 != 0 && pv + c2 + Patm != 0
                               ? Div(Sgn(c1) * c2 * c2, Pow(std::fabs(c1), c3) * (pv + c2 + Patm) *
                                                            Pow(std::fabs(wv), 2 - c3))
                               : 1.0;
                result = c2 - Patm;
                break;
            case 5:
                flowCoef = -c2;
                result = c1;
                break;
            default:
                RunLog("Error! Equation number invalid.");
                result = 0;
        }
    });
    return result;
}

namespace {

// +1 at one unknown = the entry's value.
void FixedRow(Assembly& a, const std::string& entry, int32_t col) {
    if (entry.empty()) return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        a.Add(1.0, col);
        a.SetRhs(StrVal(entry));
    });
}

// Pin − Pout = the entry's value.
void DropRow(Assembly& a, const std::string& entry, int32_t base, int32_t i) {
    if (entry.empty()) return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        a.Add(1.0, Assembly::P1(base, i));
        a.Add(-1.0, Assembly::P2(base, i));
        a.SetRhs(StrVal(entry));
    });
}

// Equation row of a feed's or product's own pressure: flow slot first, then the pressure
// slot when it names another unknown.
void ItemEquationRow(Assembly& a, const FeedRec& f, int32_t presCol, double presCalc) {
    int32_t wc = a.LineCol(f.Noz.Line), pc = presCol;
    double wk = PortFlow(f.Noz.Line), pk = presCalc;
    const double rhs = EquationFunc(f.Eqn, wc, wk, pc, pk);
    a.Add(wk, wc);
    if (pc != wc) a.Add(pk, pc);
    a.SetRhs(rhs);
}

// The choked ends of a case's passes, by line: the log of the end's absolute pressure and of
// its v / c as the pass before left them and as the one before that did, for the step of
// PipeChokedPout (ChokedEndExponent). The run's own; a new case starts afresh.
struct ChokedEnds {
    struct End {
        double lnP = NAN, lnRatio = NAN;  // the state the step is taken from
        double lnPBefore = NAN, lnRatioBefore = NAN;
        double exponent = 0.5;  // of the last step, kept where the two states tell nothing
        bool held = false;      // the end holds its pressure (ChokedEndStep)
    };
    int32_t caseNo = 0;
    std::vector<End> ends;
};
ChokedEnds gOutsideRun;

// A choked end holds its pressure once it runs at sonic within kChokedEndHeld (|ln v/c|), as a
// solved choked end does, or, where its fluid flashes (two phases at the end), once v / c turns
// either way of sonic within kChokedEndNoise without closing in (by less than half from one
// pass to the next): the flashes that give the velocity of such an end resolve it to about
// 1E-6 (its vapour to 1E-8 of the flow), and a step taken on that would never come to rest.
// Held, it lets go where v / c leaves that band.
constexpr double kChokedEndHeld = 1e-7;
constexpr double kChokedEndNoise = 1e-5;

// The exponent of the step of line's choked end from the state its pass before left: a row
// built again from the same state keeps the states it had.
double ChokedEndStep(int32_t caseNo, int32_t line) {
    ChokedEnds& kept = RunPart(gOutsideRun);
    if (kept.caseNo != caseNo || kept.ends.size() != static_cast<size_t>(nPipe) + 1) {
        kept.caseNo = caseNo;
        kept.ends.assign(static_cast<size_t>(nPipe) + 1, {});
    }
    const PipeRec& p = LineAt(line);
    const double lnP = std::log(Patm + (p.Tot.Flow.Calc >= 0 ? p.PresOut : p.PresIn));
    const double lnRatio = std::log(PipeChokedEndRatio(p));
    ChokedEnds::End& e = kept.ends[static_cast<size_t>(line)];
    if (!(lnP == e.lnP && lnRatio == e.lnRatio)) {
        e.lnPBefore = e.lnP;
        e.lnRatioBefore = e.lnRatio;
        e.lnP = lnP;
        e.lnRatio = lnRatio;
        e.exponent = ChokedEndExponent(e.lnP, e.lnRatio, e.lnPBefore, e.lnRatioBefore, e.exponent);
    }
    // An end that runs at sonic within what its flashes resolve holds its pressure: its
    // properties then stay as they are, and the passes come to rest.
    const double off = std::fabs(e.lnRatio);
    const bool flashes = IsTwoPhase(p.Tot.Flow.Calc >= 0 ? p.LFOut : p.LFIn);
    if (e.held)
        e.held = off < (flashes ? kChokedEndNoise : kChokedEndHeld);
    else
        e.held = off < kChokedEndHeld ||
                 (flashes && off < kChokedEndNoise && e.lnRatio * e.lnRatioBefore < 0 &&
                  off > 0.5 * std::fabs(e.lnRatioBefore));
    return e.held ? 0 : e.exponent;
}

// The row of a choked feed's or product's pressure at the leaving end of its line (unknown
// col): the choked end pressure (PipeChokedPout), found at the flow of the pass before, taken in
// proportion to the flow this pass solves. A choked end passes a mass flux in proportion to its
// absolute pressure, so the pass pairs the flow it solves with the end pressure that flow needs;
// held at the pressure of the flow before, a pass that moves the flow far gives its end a
// pressure no flow near it has, and the next pass a flow as far the other way. Where the pass
// before had no flow (or the line no unknown), the choked end pressure itself. The step toward
// the sonic end is as long as the end's own response lets it be (ChokedEndStep).
void ChokedEndRow(Assembly& a, int32_t col, int32_t line) {
    a.Add(1.0, col);
    const int32_t lineCol = a.LineCol(line);
    const double w = lineCol ? a.KeptLineFlow(line) : 0.0;
    const double pout = PipeChokedPout(LineAt(line), ChokedEndStep(a.caseNo(), line));
    if (w != 0) {
        // P + Patm = (Pchoked + Patm) W / W_before, with W = x / |W_before|.
        a.Add(-(pout + Patm) / (w * std::fabs(w)), lineCol);
        a.SetRhs(-Patm);
        return;
    }
    a.SetRhs(lineCol ? pout : 0.0);
    if (!lineCol) a.Add(0.0, 0);
}

void FeedRows(Assembly& a, int32_t i) {
    const FeedRec& f = gFeed[i];
    const int32_t base = a.bases().feed;
    const std::string pin = CaseEntry(f.Pin, a.caseNo());
    if (pin == "E") {
        a.NewRow();
        if (a.assemble())
            ModelStep(kAssemblyStep,
                      [&] { ItemEquationRow(a, f, Assembly::P1(base, i), f.Pin.Calc); });
    } else {
        FixedRow(a, pin, Assembly::P1(base, i));
    }
    const std::string dp = CaseEntry(f.DP, a.caseNo());
    if (dp.empty()) return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        if (f.Choke == 0) {
            // Pout = Pin − DP + head − RNoz·W·|W| (the head is negative for feeds).
            a.Add(1.0, Assembly::P1(base, i));
            a.Add(-1.0, Assembly::P2(base, i));
            a.Add(-f.Noz.RNoz, a.LineCol(f.Noz.Line));
            a.SetRhs(StrVal(dp) + f.Noz.DPLevel);
        } else {
            ChokedEndRow(a, Assembly::P2(base, i), f.Noz.Line);
        }
    });
}

void ProductRows(Assembly& a, int32_t i) {
    const FeedRec& f = gProd[i];
    const int32_t base = a.bases().prod;
    const std::string pout = CaseEntry(f.Pout, a.caseNo());
    if (pout == "E") {
        a.NewRow();
        if (a.assemble())
            ModelStep(kAssemblyStep,
                      [&] { ItemEquationRow(a, f, Assembly::P2(base, i), f.Pout.Calc); });
    } else {
        FixedRow(a, pout, Assembly::P2(base, i));
    }
    FixedRow(a, CaseEntry(f.Pin, a.caseNo()), Assembly::P1(base, i));
    const std::string dp = CaseEntry(f.DP, a.caseNo());
    if (dp.empty()) return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        if (f.Choke != 0) {
            ChokedEndRow(a, Assembly::P1(base, i), f.Noz.Line);
            return;
        }
        a.Add(1.0, Assembly::P1(base, i));
        a.Add(-1.0, Assembly::P2(base, i));
        if (dp == "E") {
            // Pin − Pout = C1 + head + (C2 + RNoz)·W·|W|.
            int32_t wc = a.LineCol(f.Noz.Line), pc = 0;
            double wk = PortFlow(f.Noz.Line), pk = 0;
            const double rhs = EquationFunc(f.Eqn, wc, wk, pc, pk);
            a.Add(wk - f.Noz.RNoz, wc);
            a.SetRhs(rhs + f.Noz.DPLevel);
        } else {
            // Pout = Pin − DP − head − RNoz·W·|W| (the head is positive for products).
            a.Add(-f.Noz.RNoz, a.LineCol(f.Noz.Line));
            a.SetRhs(StrVal(dp) + f.Noz.DPLevel);
        }
    });
}

// Pin and Pout of a two-port item fixed by the case.
template <class Rec>
void PortRows(Assembly& a, const Rec& r, int32_t base, int32_t i) {
    FixedRow(a, CaseEntry(r.Pin, a.caseNo()), Assembly::P1(base, i));
    FixedRow(a, CaseEntry(r.Pout, a.caseNo()), Assembly::P2(base, i));
}

void CompRatioRow(Assembly& a, int32_t i) {
    const std::string e = CaseEntry(gComp[i].PRat, a.caseNo());
    if (e.empty()) return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        // (Pout + Patm) = ratio · (Pin + Patm).
        const double v = StrVal(e);
        a.Add(-v, Assembly::P1(a.bases().comp, i));
        a.Add(1.0, Assembly::P2(a.bases().comp, i));
        a.SetRhs((v - 1) * Patm);
    });
}

// W(outlet) = f · the sum of the inflows, at the previous flows.
void SplitRow(Assembly& a, const VesselRec& v, int32_t outNoz, double f) {
    const int32_t outLine = v.NozOut[static_cast<size_t>(outNoz)].Line;
    if (outLine == 0) return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t j = v.NozIn[k].Line;
            if (j == 0) continue;
            const double w = LineFlow(j);
            a.Add(w != 0 ? f / std::fabs(w) : 1.0, a.LineCol(j));
        }
        const double w = LineFlow(outLine);
        a.Add(w != 0 ? -1.0 / std::fabs(w) : -1.0, a.LineCol(outLine));
        a.SetRhs(0.0);
    });
}

void LineSpecRow(Assembly& a, int32_t i) {
    const PipeRec& p = gPipe[i];
    const std::string e = CaseEntry(p.Tot.Flow, a.caseNo());
    if (e.empty() || e == "V") return;
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        const int32_t own = a.LineCol(i);
        if (e == "E") {
            int32_t wc = own, pc = own;
            double wk = p.Tot.Flow.Calc, pk = p.Tot.Flow.Calc;
            const double rhs = EquationFunc(p.Eqn, wc, wk, pc, pk);
            a.Add(pk, pc);
            if (wc != pc) a.Add(wk, wc);
            a.SetRhs(rhs);
        } else {
            const double v = StrVal(e);
            a.Add(1.0, own);
            a.SetRhs(v * std::fabs(v));
        }
    });
}

}  // namespace

void SpecificationRows(Assembly& a) {
    const UnknownBases& b = a.bases();
    const int32_t c = a.caseNo();
    for (int32_t i = 1; i <= nFeed; ++i) {
        const RunLogItem item(KindTitle(Kind::Feed).data(), gFeed[i].Number);
        FeedRows(a, i);
    }
    for (int32_t i = 1; i <= nProd; ++i) {
        const RunLogItem item(KindTitle(Kind::Prod).data(), gProd[i].Number);
        ProductRows(a, i);
    }
    for (int32_t i = 1; i <= nValve; ++i) {
        const ValveRec& v = gValve[i];
        const RunLogItem item(KindTitle(Kind::Valve).data(), v.Number);
        DropRow(a, CaseEntry(v.DP, c), b.valve, i);
        PortRows(a, v, b.valve, i);
        ValveModelRow(a, i);
    }
    for (int32_t i = 1; i <= nCheck; ++i) {
        const RunLogItem item(KindTitle(Kind::Check).data(), gCheck[i].Number);
        CheckModelRow(a, i);
    }
    for (int32_t i = 1; i <= nPump; ++i) {
        const RunLogItem item(KindTitle(Kind::Pump).data(), gPump[i].Number);
        PumpHeadRow(a, i);
        PortRows(a, gPump[i], b.pump, i);
    }
    for (int32_t i = 1; i <= nComp; ++i) {
        const RunLogItem item(KindTitle(Kind::Comp).data(), gComp[i].Number);
        CompHeadRow(a, i);
        PortRows(a, gComp[i], b.comp, i);
        CompRatioRow(a, i);
        CompVolumeRow(a, i);
    }
    for (int32_t i = 1; i <= nHX; ++i) {
        const RunLogItem item(KindTitle(Kind::HX).data(), gHX[i].Number);
        HXModelRow(a, i);
        PortRows(a, gHX[i], b.hx, i);
    }
    for (int32_t i = 1; i <= nFO; ++i) {
        const RunLogItem item(KindTitle(Kind::FO).data(), gFO[i].Number);
        DropRow(a, CaseEntry(gFO[i].DP, c), b.fo, i);
        PortRows(a, gFO[i], b.fo, i);
        OrificeFlangeRow(a, i);
        OrificeBoreRow(a, i);
    }
    for (int32_t i = 1; i <= nMisc; ++i) {
        const RunLogItem item(KindTitle(Kind::Misc).data(), gMisc[i].Number);
        MiscRatingRow(a, i);
        PortRows(a, gMisc[i], b.misc, i);
        MiscKRow(a, i);
    }
    for (int32_t i = 1; i <= nExpand; ++i) {
        const RunLogItem item(KindTitle(Kind::Expand).data(), gExpand[i].Number);
        ExpanderModelRow(a, i);
    }
    for (int32_t i = 1; i <= nTee; ++i) {
        const RunLogItem item(KindTitle(Kind::Tee).data(), gTee[i].Number);
        TeeLegRows(a, i);
    }
    for (int32_t i = 1; i <= nJunc; ++i) {
        const RunLogItem item(KindTitle(Kind::Junc).data(), gJunc[i].Number);
        FixedRow(a, CaseEntry(gJunc[i].Pres, c), b.junc + i);
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        const VesselRec& v = gVessel[i];
        const RunLogItem item(KindTitle(Kind::Vessel).data(), v.Number);
        FixedRow(a, CaseEntry(v.Pres, c), b.vessel + i);
        if (v.WSpec != 0) {
            SplitRow(a, v, 1, v.VF.Calc);
            SplitRow(a, v, 2, v.LLF.Calc);
            SplitRow(a, v, 3, v.HLF.Calc);
        }
    }
    for (int32_t i = 1; i <= nPipe; ++i) {
        const RunLogItem item(KindTitle(Kind::Pipe).data(), gPipe[i].Number);
        LineSpecRow(a, i);
    }
}

}  // namespace nolv
