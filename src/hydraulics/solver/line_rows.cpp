// Line rows (one per line: the pressures at its two ends, its friction and static head) and
// balance rows (one per two-port item, tee, junction and vessel without split option).

#include <algorithm>
#include <cmath>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/solver/assembly.h"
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
#include "shared/run_log.h"

namespace nolv {

namespace {

constexpr double kGravityKPa = 9.81 / 1000;  // kPa per m of head per kg/m3

// One place where a line meets an item, in the order the items are scanned.
struct LineEnd {
    int32_t col;            // the item pressure at this end
    double coef;            // +1 at the line's inlet end, -1 at its outlet end
    double elev;            // elevation of that end
    const PortRec* vessel;  // the vessel nozzle, when the end is on a vessel
};

// For every line, its ends in scan order: feeds (the first one only), products (the first
// one only), the two-port kinds (outlet port before inlet port, one of the two per item),
// tees, junctions and vessels (outlet before inlet at each connection).
// The lists are emptied, not freed: the passes of a case refill them without allocating.
void CollectLineEnds(const UnknownBases& b, std::vector<std::vector<LineEnd>>& ends) {
    for (std::vector<LineEnd>& e : ends) e.clear();
    ends.resize(static_cast<size_t>(nPipe) + 1);
    auto valid = [](int32_t line) { return line >= 1 && line <= nPipe; };

    std::vector<char> seen(static_cast<size_t>(nPipe) + 1, 0);
    for (int32_t j = 1; j <= nFeed; ++j) {
        const FeedRec& f = gFeed[j];
        const int32_t l = f.Noz.Line;
        if (valid(l) && !seen[l]) {
            seen[l] = 1;
            ends[l].push_back({Assembly::P2(b.feed, j), 1.0, f.Elev + f.Noz.RelElev, nullptr});
        }
    }
    std::fill(seen.begin(), seen.end(), 0);
    for (int32_t j = 1; j <= nProd; ++j) {
        const FeedRec& f = gProd[j];
        const int32_t l = f.Noz.Line;
        if (valid(l) && !seen[l]) {
            seen[l] = 1;
            ends[l].push_back({Assembly::P1(b.prod, j), -1.0, f.Elev + f.Noz.RelElev, nullptr});
        }
    }

    auto twoPort = [&](const auto& arr, int32_t count, int32_t base, auto elevOut, auto elevIn) {
        for (int32_t j = 1; j <= count; ++j) {
            const auto& r = arr[j];
            // On a line that holds both ports only the outlet port counts.
            if (valid(r.NozOut.Line))
                ends[r.NozOut.Line].push_back({Assembly::P2(base, j), 1.0, elevOut(r), nullptr});
            if (valid(r.NozIn.Line) && r.NozIn.Line != r.NozOut.Line)
                ends[r.NozIn.Line].push_back({Assembly::P1(base, j), -1.0, elevIn(r), nullptr});
        }
    };
    auto itemElev = [](const auto& r) { return r.Elev; };
    auto outElev = [](const auto& r) { return r.NozOut.RelElev; };
    auto inElev = [](const auto& r) { return r.NozIn.RelElev; };
    twoPort(gValve, nValve, b.valve, itemElev, itemElev);
    twoPort(gCheck, nCheck, b.check, itemElev, itemElev);
    twoPort(gPump, nPump, b.pump, itemElev, itemElev);
    twoPort(gComp, nComp, b.comp, itemElev, itemElev);
    twoPort(gHX, nHX, b.hx, outElev, inElev);
    twoPort(gFO, nFO, b.fo, itemElev, itemElev);
    twoPort(gMisc, nMisc, b.misc, outElev, inElev);
    twoPort(gExpand, nExpand, b.expand, itemElev, itemElev);

    for (int32_t j = 1; j <= nTee; ++j) {
        const TeeRec& t = gTee[j];
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t col = b.tee + 3 * (j - 1) + k;
            if (valid(t.NozOut[k].Line))
                ends[t.NozOut[k].Line].push_back({col, 1.0, t.Elev, nullptr});
            if (valid(t.NozIn[k].Line))
                ends[t.NozIn[k].Line].push_back({col, -1.0, t.Elev, nullptr});
        }
    }
    for (int32_t j = 1; j <= nJunc; ++j) {
        const JuncRec& r = gJunc[j];
        for (int32_t k = 1; k <= 4; ++k) {
            if (valid(r.NozOut[k].Line))
                ends[r.NozOut[k].Line].push_back({b.junc + j, 1.0, r.NozOut[k].RelElev, nullptr});
            if (valid(r.NozIn[k].Line))
                ends[r.NozIn[k].Line].push_back({b.junc + j, -1.0, r.NozIn[k].RelElev, nullptr});
        }
    }
    for (int32_t j = 1; j <= nVessel; ++j) {
        const VesselRec& v = gVessel[j];
        for (int32_t k = 1; k <= 4; ++k) {
            if (valid(v.NozOut[k].Line))
                ends[v.NozOut[k].Line].push_back(
                    {b.vessel + j, 1.0, v.Elev + v.NozOut[k].RelElev, &v.NozOut[k]});
            if (valid(v.NozIn[k].Line))
                ends[v.NozIn[k].Line].push_back(
                    {b.vessel + j, -1.0, v.Elev + v.NozIn[k].RelElev, &v.NozIn[k]});
        }
    }
}

// The line rows and node rows append most of a pass's coefficients. Both are flattened: their
// appends then share the row's entry and exit instead of making a call each.
[[gnu::flatten]] void LineRow(Assembly& a, int32_t i, const std::vector<LineEnd>& ends) {
    PipeRec& p = gPipe[i];
    const RunLogItem item("Line", p.Number);
    const double w = p.Tot.Flow.Calc;
    double s = 0, h = 0, rn = 0;
    for (const LineEnd& e : ends) {
        a.Add(e.coef, e.col);
        if (e.coef > 0) {
            p.ElevIn = e.elev;
            if (e.vessel) {
                // Leaving a vessel: the nozzle's pressure below the top and its entrance loss.
                s -= e.vessel->RelPres;
                h += e.vessel->DPLevel;
                if (Sgn(w) >= 0) rn = e.vessel->RNoz;
            }
        } else {
            p.ElevOut = e.elev;
            if (e.vessel) {
                s += e.vessel->RelPres;
                h += e.vessel->DPLevel;
                if (Sgn(w) < 0) rn = e.vessel->RNoz;
            }
        }
    }
    const double r = PipeW2(p, p.Geom.ID.Calc, p.Geom.IDH.Calc, "W2");
    a.Add(-(r + rn), a.LineCol(i));

    const double rho = p.Tot.DenElev - p.Geom.DAmb;
    // Worked on a copy: an overflow leaves the line's last head as it was.
    double dpElev = Finite((p.ElevOut - p.ElevIn) * rho * kGravityKPa);
    if (p.LFAvg > 0 && p.LFAvg < 1) {
        // Two-phase: the net rise counts only with the flow's sign; the climbs always do.
        if (Sgn(w) * Sgn(dpElev) <= 0) dpElev = 0;
        dpElev = Finite(dpElev + Sgn(w) * p.SElev * rho * kGravityKPa);
    }
    p.DPElev = dpElev;
    a.SetRhs(s + p.DPElev + h);
}

// +1/|W| for an inflow, -1/|W| for an outflow (±1 at no flow): the mass balance at the
// previous flows.
void FlowTerm(Assembly& a, int32_t line, double sign) {
    if (line == 0) return;
    const int32_t col = a.LineCol(line);
    if (col == 0) {
        a.Add(sign, 0);
        return;
    }
    const double w = a.KeptLineFlow(line);
    a.Add(w != 0 ? sign / std::fabs(w) : sign, col);
}

template <class Rec>
void ThroughRows(Assembly& a, const RecordArray<Rec>& arr, int32_t count) {
    for (int32_t j = 1; j <= count; ++j) {
        a.NewRow();
        if (!a.assemble()) continue;
        ModelStep(kAssemblyStep, [&] {
            a.Add(1.0, a.LineCol(arr[j].NozIn.Line));
            a.Add(-1.0, a.LineCol(arr[j].NozOut.Line));
        });
    }
}

template <class Rec>
[[gnu::flatten]] void NodeRow(Assembly& a, const Rec& r, int32_t ports) {
    a.NewRow();
    if (!a.assemble()) return;
    ModelStep(kAssemblyStep, [&] {
        for (int32_t k = 1; k <= ports; ++k) {
            FlowTerm(a, r.NozIn[k].Line, 1.0);
            FlowTerm(a, r.NozOut[k].Line, -1.0);
        }
    });
}

}  // namespace

void LineRows(Assembly& a) {
    static std::vector<std::vector<LineEnd>> ends;
    static std::vector<double> flows;
    if (a.assemble()) {
        bool collected = false;
        ModelStep(kAssemblyStep, [&] {
            CollectLineEnds(a.bases(), ends);
            collected = true;
        });
        if (!collected) ends.clear();  // a fault half-way leaves no line any end
        flows.assign(static_cast<size_t>(nPipe) + 1, 0.0);
        a.KeepLineFlows(&flows);
    }
    for (int32_t i = 1; i <= nPipe; ++i) {
        a.NewRow();
        if (!a.assemble()) continue;
        // The friction factors of the next few lines are worked out together: one line's
        // substitutions wait on each other, those of different lines overlap.
        if ((i - 1) % kPipeFAheadLanes == 0)
            PipeW2Ahead(&gPipe[static_cast<size_t>(i)], std::min(kPipeFAheadLanes, nPipe - i + 1));
        flows[static_cast<size_t>(i)] = gPipe[static_cast<size_t>(i)].Tot.Flow.Calc;
        ModelStep(kAssemblyStep, [&] {
            static const std::vector<LineEnd> none;
            LineRow(a, i, static_cast<size_t>(i) < ends.size() ? ends[i] : none);
        });
    }
}

void BalanceRows(Assembly& a) {
    ThroughRows(a, gValve, nValve);
    ThroughRows(a, gCheck, nCheck);
    ThroughRows(a, gPump, nPump);
    ThroughRows(a, gComp, nComp);
    ThroughRows(a, gHX, nHX);
    ThroughRows(a, gFO, nFO);
    for (int32_t j = 1; j <= nMisc; ++j) {
        a.NewRow();
        if (!a.assemble()) continue;
        ModelStep(kAssemblyStep, [&] {
            // Volumes balance (m3/h equal at both ports) or the outlet mass is MasBal times the
            // inlet's; each side makes its own test of the option and its density.
            const MiscRec& m = gMisc[j];
            const int32_t in = m.NozIn.Line, out = m.NozOut.Line;
            const double denIn = a.LineCol(in) ? gPipe[in].Tot.DenOut : 0;
            const double denOut = a.LineCol(out) ? gPipe[out].Tot.DenIn : 0;
            const double cin =
                m.VolBal != 0 && denIn != 0 ? std::pow(1000 / denIn, 2) : m.MasBal * m.MasBal;
            const double cout = m.VolBal != 0 && denOut != 0 ? -std::pow(1000 / denOut, 2) : -1.0;
            a.Add(cin, a.LineCol(in));
            a.Add(cout, a.LineCol(out));
        });
    }
    for (int32_t j = 1; j <= nTee; ++j) NodeRow(a, gTee[j], 3);
    for (int32_t j = 1; j <= nJunc; ++j) NodeRow(a, gJunc[j], 4);
    ThroughRows(a, gExpand, nExpand);
    for (int32_t j = 1; j <= nVessel; ++j)
        if (gVessel[j].WSpec == 0) NodeRow(a, gVessel[j], 4);
}

}  // namespace nolv
