// Equipment model rows: each tests whether it exists for the case; in assemble mode it calls
// the item's model and appends its linearised row.

#include <cmath>
#include <vector>

#include "hydraulics/models/check_hx_misc.h"
#include "hydraulics/models/compressor.h"
#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/expander.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pump.h"
#include "hydraulics/models/tee.h"
#include "hydraulics/solver/assembly.h"
#include "model/comp_rec.h"
#include "model/line_reads.h"
#include "model/valve_rec.h"
#include "platform/guarded_math.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

// An orifice's choke test result from this value on means choked flow.
constexpr double kChokedRatio = 1e-6;

// The last resistance a model gave for an item: what it returns when it faults.
double& LastR(std::vector<double>& cache, int32_t i) {
    if (cache.size() <= static_cast<size_t>(i)) cache.resize(static_cast<size_t>(i) + 1, 0.0);
    return cache[static_cast<size_t>(i)];
}

// The last resistances of work done outside any run (a test's rows).
LastResistances gOutsideRun;

// Pin − Pout − R·x(inlet line) = rhs.
template <class Rec>
void PressureDropRow(Assembly& a, int32_t base, int32_t i, const Rec& r, double res, double rhs) {
    a.Add(1.0, Assembly::P1(base, i));
    a.Add(-1.0, Assembly::P2(base, i));
    a.Add(-res, a.LineCol(r.NozIn.Line));
    a.SetRhs(rhs);
}

// The upstream port: the inlet when the inlet line flows forward (or not at all).
template <class Rec>
int32_t UpstreamCol(int32_t base, int32_t i, const Rec& r) {
    return Sgn(PortFlow(r.NozIn.Line)) >= 0 ? Assembly::P1(base, i) : Assembly::P2(base, i);
}

// Choked flow: P(upstream) + Patm = Rc·W·|W|.
template <class Rec>
void ChokedRow(Assembly& a, int32_t base, int32_t i, const Rec& r, double rc) {
    a.Add(1.0, UpstreamCol(base, i, r));
    a.Add(-rc, a.LineCol(r.NozIn.Line));
    a.SetRhs(-Patm);
}

// A model row: counted in either mode, built in assemble mode.
template <class Build>
void ModelRow(Assembly& a, Build&& build) {
    a.NewRow();
    if (a.assemble()) ModelStep(kAssemblyStep, build);
}

}  // namespace

void ValveModelRow(Assembly& a, int32_t i) {
    ValveRec& v = gValve[i];
    if ((v.Cv.Input.empty() && v.K.empty()) || CaseEntry(v.Open, a.caseNo()).empty()) return;
    ModelRow(a, [&] {
        const double crit = ValveCritical(v);
        if (!ValveChoked(crit))
            PressureDropRow(a, a.bases().valve, i, v, ValveCvW2(v), 0.0);
        else
            ChokedRow(a, a.bases().valve, i, v, ValveW2Choked(v, crit));
    });
}

void CheckModelRow(Assembly& a, int32_t i) {
    ModelRow(a, [&] {
        const CheckRec& c = gCheck[i];
        double& last = LastR(a.last().check, i);
        last = CheckW2(c, last);
        // The resistance sits on the outlet line: closed against reverse flow, the valve holds
        // the flow through it near zero.
        a.Add(1.0, Assembly::P1(a.bases().check, i));
        a.Add(-1.0, Assembly::P2(a.bases().check, i));
        a.Add(-last, a.LineCol(c.NozOut.Line));
        a.SetRhs(0.0);
    });
}

void PumpHeadRow(Assembly& a, int32_t i) {
    const PumpRec& p = gPump[i];
    if (CaseEntry(p.DP, a.caseNo()).empty()) return;
    ModelRow(a, [&] {
        double c1 = 0;
        const double c0 = PumpDP13(p, c1, a.caseNo());
        PressureDropRow(a, a.bases().pump, i, p, c1, -c0);
    });
}

void CompHeadRow(Assembly& a, int32_t i) {
    const CompRec& c = gComp[i];
    if (CaseEntry(c.DP, a.caseNo()).empty()) return;
    ModelRow(a, [&] {
        double c1 = 0;
        const double c0 = CompDP13(c, c1, a.caseNo());
        PressureDropRow(a, a.bases().comp, i, c, c1, -c0);
    });
}

void CompVolumeRow(Assembly& a, int32_t i) {
    const CompRec& c = gComp[i];
    if (CaseEntry(c.QAct, a.caseNo()).empty()) return;
    ModelRow(a, [&] {
        double c1 = 0;
        const double c0 = CompVolFlow(c, c1, a.caseNo());
        // W·|W| = c1·(P(upstream) + Patm).
        a.Add(1.0, a.LineCol(c.NozIn.Line));
        a.Add(-c1, UpstreamCol(a.bases().comp, i, c));
        a.SetRhs(c0);
    });
}

namespace {

// Exchanger and miscellaneous rating rows: a fixed drop when the case gives one, else the
// rating resistance; the static head between the nozzles on top.
template <class Rec, class Rating>
void RatingRow(Assembly& a, int32_t base, int32_t i, Rec& r, Rating&& rating) {
    const std::string dp = CaseEntry(r.DP, a.caseNo());
    if (dp.empty() && r.RatDP.empty()) return;
    ModelRow(a, [&] {
        if (!dp.empty()) {
            a.Add(1.0, Assembly::P1(base, i));
            a.Add(-1.0, Assembly::P2(base, i));
            a.SetRhs(StrVal(dp) + r.DPElev);
        } else {
            PressureDropRow(a, base, i, r, rating(), r.DPElev);
        }
    });
}

}  // namespace

void HXModelRow(Assembly& a, int32_t i) {
    HXRec& h = gHX[i];
    RatingRow(a, a.bases().hx, i, h, [&] {
        double& last = LastR(a.last().hx, i);
        return last = ExchangerW2(h, last);
    });
}

void MiscRatingRow(Assembly& a, int32_t i) {
    MiscRec& m = gMisc[i];
    RatingRow(a, a.bases().misc, i, m, [&] {
        double& last = LastR(a.last().miscRating, i);
        return last = MiscRatingW2(m, last);
    });
}

void MiscKRow(Assembly& a, int32_t i) {
    const MiscRec& m = gMisc[i];
    if (m.K.empty() && m.LD.empty()) return;
    ModelRow(a, [&] {
        double& last = LastR(a.last().miscK, i);
        last = MiscKW2(m, last);
        PressureDropRow(a, a.bases().misc, i, m, last, m.DPElev);
    });
}

void OrificeFlangeRow(Assembly& a, int32_t i) {
    const FORec& o = gFO[i];
    const std::string dpf = CaseEntry(o.DPF, a.caseNo());
    if (dpf.empty()) return;
    ModelRow(a, [&] {
        // The flange-tap difference turned into the drop between the pipe taps.
        const double r = OrificeDPRatio(o.Type, o.BetaO);
        a.Add(1.0, Assembly::P1(a.bases().fo, i));
        a.Add(-1.0, Assembly::P2(a.bases().fo, i));
        a.SetRhs(StrVal(dpf) * r);
    });
}

void OrificeBoreRow(Assembly& a, int32_t i) {
    const FORec& o = gFO[i];
    if (CaseEntry(o.Beta, a.caseNo()).empty() && o.Bore.Input.empty()) return;
    ModelRow(a, [&] {
        const double d = OrificeBore(o.Holes, o.Beta.Calc, o.ID1);
        const double t = OrificeTD(o, d);
        const double crit = OrificeIsCritical(o.MDen, o.Type, t, o.Beta.Calc, o.BetaO, o.DP.Calc,
                                              o.P1, o.W, o.LF, o.VapK, o.Omega.Calc, o.Rs);
        if (crit < kChokedRatio)
            PressureDropRow(a, a.bases().fo, i, o, OrificeW2(o), 0.0);
        else
            ChokedRow(a, a.bases().fo, i, o, OrificeW2Choked(o, crit));
    });
}

void ExpanderModelRow(Assembly& a, int32_t i) {
    ModelRow(a, [&] {
        ExpandRec& e = gExpand[i];
        if (e.Choke == 0) {
            double& last = LastR(a.last().expand, i);
            last = ExpanderW2(e, last);
            PressureDropRow(a, a.bases().expand, i, e, last, 0.0);
        } else {
            // Choked: the upstream port takes the pressure the model gives.
            const double p = ExpanderW2Choked(e);
            a.Add(1.0, UpstreamCol(a.bases().expand, i, e));
            a.SetRhs(p);
        }
    });
}

namespace {

// Velocity-head factor: W²/(ρ·D⁴) with W in t/h, ρ in kg/m3, D in m gives kPa.
constexpr double kVelHead = 6.254e-05;

int32_t TeeCol(const Assembly& a, int32_t i, int32_t conn) {
    return conn >= 1 && conn <= 3 ? a.bases().tee + 3 * (i - 1) + conn : 0;
}

// Leg row: −P(combined) + P(leg) with the velocity heads of both legs and the leg's loss.
void TeeLegRow(Assembly& a, int32_t i, int32_t legNoz, int32_t legLine, double kc) {
    const TeeRec& t = gTee[i];
    const int s = Sgn(t.Type);
    a.Add(-1.0, TeeCol(a, i, t.CNoz));
    a.Add(1.0, TeeCol(a, i, legNoz));
    if (t.CDen > 0) {
        const double dc = a.LineCol(t.CLine) ? LineInsideDiameter(t.CLine) : 0.0;
        a.Add(Div((s * kc + 1) * -Sgn(PortFlow(t.CLine)) * kVelHead, t.CDen * std::pow(dc, 4)),
              a.LineCol(t.CLine));
        if (legLine != 0) {
            const double dl = a.LineCol(legLine) ? LineInsideDiameter(legLine) : 0.0;
            a.Add(Div(Sgn(PortFlow(legLine)) * kVelHead, t.CDen * std::pow(dl, 4)),
                  a.LineCol(legLine));
        }
    }
    a.SetRhs(0.0);
}

}  // namespace

void TeeLegRows(Assembly& a, int32_t i) {
    if (a.assemble()) ModelStep(kAssemblyStep, [&] { TeeW2(gTee[i]); });
    ModelRow(a, [&] { TeeLegRow(a, i, gTee[i].MNoz, gTee[i].MLine, gTee[i].KcM.Calc); });
    ModelRow(a, [&] { TeeLegRow(a, i, gTee[i].BNoz, gTee[i].BLine, gTee[i].KcB.Calc); });
}

LastResistances& RunLastResistances() {
    return RunPart(gOutsideRun);
}

void ResetEquipmentResistances() {
    RunLastResistances() = LastResistances{};
}

}  // namespace nolv
