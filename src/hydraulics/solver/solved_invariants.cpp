#include "hydraulics/solver/solved_invariants.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/case_findings.h"
#include "hydraulics/solver/input_bounds.h"
#include "model/check_rec.h"
#include "model/expand_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/misc_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/check_reach.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// A pressure difference this small against the pressures around it is rounding.
constexpr double kRounding = 1e-6;
// A gas leaving this much faster than its sonic velocity is choked.
constexpr double kChokedBeyond = 1.03;

// A figure without a unit, as the value boxes write it; one with a unit goes through
// ShownFigure, in the project's unit.
std::string Fig(double v) {
    return BoxFigure(v);
}

int Dir(double w) {
    // Flows at or below the solver's least have no direction.
    return w > kLeastFlow ? 1 : (w < -kLeastFlow ? -1 : 0);
}

// What rounding leaves of a difference of two absolute pressures around p1 and p2 (kPag).
double Rounding(double p1, double p2) {
    return kRounding * (Patm + std::max(std::fabs(p1), std::fabs(p2)));
}

// ---- Where a two-port item's pressures come from ----

// An item of the network.
struct ItemRef {
    Kind kind = Kind::Pipe;
    int32_t index = 0;
};

// The line a port holds when it names a line of the network, else 0.
int32_t LineOfPort(const PortRec& p) {
    return p.Line >= 1 && p.Line <= nPipe ? p.Line : 0;
}

// The items whose ports hold each line (index 0 unused).
std::vector<std::vector<ItemRef>> ItemsOnLines() {
    std::vector<std::vector<ItemRef>> on(static_cast<size_t>(std::max(nPipe, 0)) + 1);
    ForEachKind(
        [&on](Kind k, auto& v, int32_t n) {
            for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i)
                ForEachPort(v[static_cast<size_t>(i)], [&](const PortRec& p) {
                    if (const int32_t l = LineOfPort(p))
                        on[static_cast<size_t>(l)].push_back({k, i});
                });
        },
        false);
    return on;
}

// A pressure the case gives item r of kind k ("Feed F1 pressure 1000 kPag"); empty where it
// gives none (an empty entry, an equation).
template <class R>
std::string Given(Kind k, const R& r, const SpecPair& s, const char* what, int32_t caseNo) {
    const std::string e(TrimBlanks(CaseEntry(s, caseNo)));
    if (e.empty() || e == "E" || e == "e") return {};
    return std::string(KindTitle(k)) + " " + r.Number + " " + what + " " +
           ShownFigure(StrVal(e), "kPag", UnitsPres);
}

// The pressure the case gives an item: of a two-port item or a product the one on the side
// of line `by` first. Check valves and reducers have none a case gives.
std::string GivenPressure(ItemRef at, int32_t by, int32_t caseNo) {
    const auto either = [](std::string first, std::string second) {
        return first.empty() ? second : first;
    };
    if (at.kind == Kind::Check || at.kind == Kind::Expand) return {};
    return WithKind(at.kind, [&](Kind k, auto& v, int32_t n) -> std::string {
        if (at.index < 1 || at.index > n) return {};
        const auto& r = v[static_cast<size_t>(at.index)];
        if constexpr (requires { r.Noz.Line; }) {
            if (k == Kind::Feed) return Given(k, r, r.Pin, "pressure", caseNo);
            return either(Given(k, r, r.Pin, "inlet pressure", caseNo),
                          Given(k, r, r.Pout, "pressure", caseNo));
        } else if constexpr (requires {
                                 r.NozIn.Line;
                                 r.Pin.Input;
                             }) {
            const std::string in = Given(k, r, r.Pin, "inlet pressure", caseNo);
            const std::string out = Given(k, r, r.Pout, "outlet pressure", caseNo);
            return r.NozOut.Line == by ? either(out, in) : either(in, out);
        } else if constexpr (requires { r.Pres.Input; }) {
            return Given(k, r, r.Pres, "pressure", caseNo);
        } else {
            return {};
        }
    });
}

// The given pressure nearest to one side of a two-port item, going from the line at that port
// through the network item by item, never through the item itself (its own given pressure on
// that side first): "Feed F1 pressure 1000 kPag"; empty when that side reaches none.
template <class R>
std::string NearestGivenPressure(ItemRef self, const R& r, bool outlet, int32_t caseNo) {
    const std::string own = Given(self.kind, r, outlet ? r.Pout : r.Pin,
                                  outlet ? "outlet pressure" : "inlet pressure", caseNo);
    const int32_t line = LineOfPort(outlet ? r.NozOut : r.NozIn);
    if (!own.empty() || line == 0) return own;
    const std::vector<std::vector<ItemRef>> on = ItemsOnLines();
    std::set<std::pair<Kind, int32_t>> seen{{self.kind, self.index}};
    std::deque<std::pair<ItemRef, int32_t>> todo;
    const auto visit = [&](int32_t by) {
        for (const ItemRef& next : on[static_cast<size_t>(by)])
            if (seen.insert({next.kind, next.index}).second) todo.emplace_back(next, by);
    };
    visit(line);
    while (!todo.empty()) {
        const ItemRef at = todo.front().first;
        const int32_t by = todo.front().second;
        todo.pop_front();
        if (std::string g = GivenPressure(at, by, caseNo); !g.empty()) return g;
        WithKind(at.kind, [&](Kind, auto& v, int32_t) {
            ForEachPort(v[static_cast<size_t>(at.index)], [&](const PortRec& p) {
                if (const int32_t l = LineOfPort(p)) visit(l);
            });
        });
    }
    return {};
}

// " Its inlet pressure is 826 kPag (nearest given: Feed F1 pressure 1000 kPag), its outlet
// pressure 1000 kPag (nearest given: ...)." for a two-port item, so the value behind a
// negative loss can be found.
template <class R>
std::string PressuresSaid(ItemRef self, const R& r, int32_t caseNo) {
    const auto from = [&](bool outlet) {
        const std::string g = NearestGivenPressure(self, r, outlet, caseNo);
        return g.empty() ? std::string(" (no pressure given on that side)")
                         : " (nearest given: " + g + ")";
    };
    return " Its inlet pressure is " + ShownFigure(r.Pin.Calc, "kPag", UnitsPres) + from(false) +
           ", its outlet pressure " + ShownFigure(r.Pout.Calc, "kPag", UnitsPres) + from(true) +
           ".";
}

// Whether a record has an inlet and an outlet port (a two-port item's).
template <class R>
constexpr bool kTwoPortRecord = requires(R r) {
    r.NozIn.Line;
    r.NozOut.Line;
};

// The flow through a two-port item: that of its inlet line, from its inlet to its outlet
// when positive.
double ThroughFlow(ItemRef at) {
    return WithKind(at.kind, [&](Kind, auto& v, int32_t n) -> double {
        if constexpr (kTwoPortRecord<std::decay_t<decltype(v[0])>>) {
            if (at.index >= 1 && at.index <= n) {
                const auto& r = v[static_cast<size_t>(at.index)];
                // The check valve's resistance sits on its outlet line.
                return PortFlow(at.kind == Kind::Check ? r.NozOut.Line : r.NozIn.Line);
            }
        }
        return 0.0;
    });
}

// The other two-port items in series with `self` (its branch, up to the junctions, tees,
// vessels, feeds and products at its ends) whose flow runs against the way they are drawn
// too: "Exchanger E2".
std::vector<std::string> ReversedInBranch(ItemRef self) {
    const std::vector<std::vector<ItemRef>> on = ItemsOnLines();
    std::set<std::pair<Kind, int32_t>> seen{{self.kind, self.index}};
    std::vector<ItemRef> todo{self};
    std::vector<std::string> reversed;
    for (size_t next = 0; next < todo.size(); ++next) {
        const ItemRef at = todo[next];
        WithKind(at.kind, [&](Kind, auto& v, int32_t) {
            if constexpr (kTwoPortRecord<std::decay_t<decltype(v[0])>>) {
                const auto& r = v[static_cast<size_t>(at.index)];
                for (const int32_t l : {LineOfPort(r.NozIn), LineOfPort(r.NozOut)})
                    if (l != 0)
                        for (const ItemRef& it : on[static_cast<size_t>(l)])
                            if (seen.insert({it.kind, it.index}).second &&
                                WithKind(it.kind, [](Kind, auto& w, int32_t) {
                                    return kTwoPortRecord<std::decay_t<decltype(w[0])>>;
                                }))
                                todo.push_back(it);
            }
        });
        if (next > 0 && Dir(ThroughFlow(at)) < 0)
            if (const std::string* n = ItemNumber(at.kind, at.index))
                reversed.push_back(std::string(KindTitle(at.kind)) + " " + *n);
    }
    return reversed;
}

// Where a passive item's flow runs from its outlet to its inlet while the case gives its
// pressure drop (a drop from inlet to outlet, whichever way the flow runs): that is what makes
// the energy, and the branch was likely drawn against its flow. " Its flow runs from its outlet
// to its inlet, ...". Empty otherwise.
template <class R>
std::string DrawnAgainstFlow(ItemRef self, const R& r, double w, int32_t caseNo) {
    if constexpr (!requires { r.DP.Input; }) {
        return {};
    } else {
        const std::string e(TrimBlanks(CaseEntry(r.DP, caseNo)));
        double drop = 0;
        if (Dir(w) >= 0 || !ParseNumber(e, drop)) return {};
        std::string t =
            " Its flow runs from its outlet to its inlet, against the way it is "
            "drawn, and the case gives its pressure drop from inlet to outlet as " +
            ShownFigure(drop, "kPa", UnitsPres) + ".";
        const std::vector<std::string> also = ReversedInBranch(self);
        if (!also.empty())
            t += " Its branch runs against its drawing at " + ListedNames(also) + " too.";
        return t;
    }
}

// What a breach adds to its message: nothing.
struct NothingMore {
    std::string operator()() const { return {}; }
};

struct Scan : FirstBreach {
    int32_t caseNo = 1;

    // A loss of `loss` kPa in the direction of flow w (t/h) must not be negative; `more` adds
    // to the message of a breach.
    template <class R, class More = NothingMore>
    void Loss(R& item, std::string_view kind, std::string_view what, double loss, double w,
              double tol, More more = {}) {
        const int d = Dir(w);
        if (failed || d == 0 || !NoteCheckRead(CheckStage::Solved, kind, what, d * loss < -tol))
            return;
        Fail(item, std::string(kind) + " " + item.Number + " makes energy: its " +
                       std::string(what) + " of " + ShownFigure(d * loss, "kPa", UnitsPres) +
                       " in the direction of its flow (" + ShownFigure(w, "t/h", UnitsFlow) +
                       ") is negative." + more());
    }

    template <class R>
    void Expansion(R& item, std::string_view kind, double y, double w) {
        if (failed || Dir(w) == 0 ||
            !NoteCheckRead(CheckStage::Solved, kind, "expansion factor", !(y > 0 && y <= 1 + 1e-9)))
            return;
        Fail(item, std::string(kind) + " " + item.Number + " expansion factor is outside (0, 1] (" +
                       Fig(y) + ").");
    }

    // Passive two-port items: the drop between the ports less the static head between them.
    // `cause(i)` adds what makes item i's flow run so, where known.
    template <class Vec, class Head, class Cause = std::string (*)(int32_t)>
    void TwoPort(
        Kind k, Vec& v, int32_t n, std::string_view kind, Head head,
        Cause cause = [](int32_t) { return std::string(); }) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            const double w = PortFlow(r.NozIn.Line);
            Loss(r, kind, "pressure loss", r.Pin.Calc - r.Pout.Calc - head(r), w,
                 Rounding(r.Pin.Calc, r.Pout.Calc), [&] {
                     const std::string against = DrawnAgainstFlow({k, i}, r, w, caseNo);
                     return (against.empty() ? PressuresSaid({k, i}, r, caseNo) : against) +
                            cause(i);
                 });
        }
    }

    void Line(PipeRec& p) {
        const double w = p.Tot.Flow.Calc;
        Loss(p, "Line", "friction loss", p.DPFric, w, Rounding(p.PresIn, p.PresOut) * 1e-3);
        // Only the omega method works out an expansion factor of the line.
        if (p.MTP == "HEMOmega") Expansion(p, "Line", p.Yw, w);
    }

    // Tees. The model refers both junction losses to the combined leg's velocity head q_C:
    // where the flow divides, the total pressure (the pressure plus its leg's velocity head)
    // falls by Kc·q_C from the combined leg to the manifold (branch) leg; where the flows
    // combine, by as much from that leg to the combined one. That loss, DPPerm at the leg's
    // connection, is the friction of the path; the rest of a leg's pressure change trades
    // velocity head for pressure, as the run regains pressure where the flow divides. One
    // path may gain, since the streams trade energy in the tee: a dividing run's Kc_M can fall
    // below 0 while the branch draws off less than 0.4 of the flow, a combining branch's
    // while the run drives it. What the flows lose together, each path's loss weighted by its
    // flow, cannot be negative. The losses are weighed, not the solved pressures: these meet
    // the model only to the solver's tolerance, and a mass balance residual of 1e-4 t/h at
    // hundreds of kPag outweighs what slow flow loses in a wide tee.
    void Tee(TeeRec& t) {
        const double wc = PortFlow(t.CLine);
        if (Dir(wc) == 0) return;
        // The legs that carry a connection: the manifold's, then the branch's.
        const std::pair<const char*, std::pair<int32_t, int32_t>> legs[] = {
            {"manifold", {t.MNoz, t.MLine}}, {"branch", {t.BNoz, t.BLine}}};
        const auto connected = [](int32_t noz, int32_t line) {
            return line != 0 && noz >= 1 && noz <= 3;
        };
        double lost = 0;
        for (const auto& [name, at] : legs)
            if (connected(at.first, at.second))
                lost += std::fabs(LineFlow(at.second)) * t.DPPerm[static_cast<size_t>(at.first)];
        const double mean = lost / std::fabs(wc);
        double pMax = 0;
        for (size_t k = 1; k <= 3; ++k) pMax = std::max(pMax, std::fabs(t.Pres[k]));
        if (failed || !NoteCheckRead(CheckStage::Solved, "Tee", "junction loss of its flows",
                                     mean < -Rounding(pMax, 0)))
            return;
        // The message is made for a breach only.
        std::string said;
        for (const auto& [name, at] : legs)
            if (connected(at.first, at.second))
                said += std::string(said.empty() ? "" : ", ") + name + " " +
                        ShownFigure(t.DPPerm[static_cast<size_t>(at.first)], "kPa", UnitsPres) +
                        " at " + ShownFigure(std::fabs(LineFlow(at.second)), "t/h", UnitsFlow);
        Fail(t, "Tee " + t.Number + " makes energy: its junction loss averaged over its " +
                    "combined flow (" + ShownFigure(std::fabs(wc), "t/h", UnitsFlow) + ") is " +
                    ShownFigure(mean, "kPa", UnitsPres) + " (" + said + ").");
    }

    void Nozzles(VesselRec& v) {
        for (size_t k = 1; k <= 4 && !failed; ++k) {
            // The outlet nozzles' flows leave the vessel, the inlet nozzles' enter it: the
            // loss is DPInlet in the flow's direction either way.
            for (const PortRec* n : {&v.NozOut[k], &v.NozIn[k]})
                if (n->Line != 0)
                    Loss(v, "Vessel", "nozzle loss", n->DPInlet, LineFlow(n->Line),
                         Rounding(v.Pres.Calc, 0) * 1e-3);
        }
    }
};

}  // namespace

bool CheckSolvedDissipation(std::string& msg, int32_t caseNo) {
    Scan s{{msg}, caseNo};
    for (int32_t i = 1; i <= nPipe && !s.failed; ++i) s.Line(gPipe[static_cast<size_t>(i)]);
    const auto none = [](const auto&) { return 0.0; };
    const auto head = [](const auto& r) { return r.DPElev; };
    s.TwoPort(Kind::Valve, gValve, nValve, "Valve", none, [&](int32_t v) {
        // A pump's curve below what the network asks is what the valve makes up for.
        std::vector<std::string> pumps;
        for (int32_t k = 1; k <= nPump; ++k) {
            const std::vector<int32_t> at = PumpBelowNetwork(k, caseNo).valves;
            if (std::find(at.begin(), at.end(), v) != at.end())
                pumps.push_back("Pump " + gPump[static_cast<size_t>(k)].Number);
        }
        if (pumps.empty()) return std::string();
        return " It makes up for " + ListedNames(pumps) +
               ", whose curve gives less than the network asks at its flow, as its warning says.";
    });
    for (int32_t i = 1; i <= nValve && !s.failed; ++i) {
        ValveRec& v = gValve[static_cast<size_t>(i)];
        // A valve shut by its opening leaks through the closed-valve resistance: its rating,
        // and so its expansion factor, is not worked out.
        if (v.OpenCv != 0) s.Expansion(v, "Valve", v.Y, PortFlow(v.NozIn.Line));
    }
    for (int32_t i = 1; i <= nCheck && !s.failed; ++i) {
        // The check valve's resistance sits on its outlet line.
        CheckRec& k = gCheck[static_cast<size_t>(i)];
        s.Loss(k, "Check", "pressure loss", k.Pin.Calc - k.Pout.Calc, PortFlow(k.NozOut.Line),
               Rounding(k.Pin.Calc, k.Pout.Calc), [&] {
                   return PressuresSaid({Kind::Check, i}, k, caseNo);
               });
    }
    s.TwoPort(Kind::FO, gFO, nFO, "Orifice", none);
    for (int32_t i = 1; i <= nFO && !s.failed; ++i) {
        FORec& o = gFO[static_cast<size_t>(i)];
        // The input check weighs a typed bore against a given line; a sized line is known
        // only now.
        const double beta = TypedBoreBeta(o, caseNo);
        if (beta > 0 &&
            NoteCheckRead(CheckStage::Solved, "Orifice", "typed bore in its inlet line", beta >= 1))
            s.Fail(o, "Orifice " + o.Number + " bore is invalid (" +
                          ShownFigure(StrVal(o.Bore.Input), "m", UnitsID) + "): beta " + Fig(beta) +
                          " in its inlet line.");
        s.Expansion(o, "Orifice", o.Y, PortFlow(o.NozIn.Line));
    }
    s.TwoPort(Kind::HX, gHX, nHX, "Exchanger", head);
    s.TwoPort(Kind::Misc, gMisc, nMisc, "Misc", head);
    for (int32_t i = 1; i <= nExpand && !s.failed; ++i) {
        // The velocity heads a reducer trades for pressure are no loss; its K is.
        ExpandRec& e = gExpand[static_cast<size_t>(i)];
        if (e.Type != 0 &&
            NoteCheckRead(CheckStage::Solved, "Expander/Reducer", "loss coefficient", e.K < 0))
            s.Fail(e, "Expander/Reducer " + e.Number + " makes energy: its loss coefficient is " +
                          Fig(e.K) + ".");
    }
    for (int32_t i = 1; i <= nTee && !s.failed; ++i) s.Tee(gTee[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nVessel && !s.failed; ++i) s.Nozzles(gVessel[static_cast<size_t>(i)]);
    return !s.failed;
}

namespace {

// The flow case caseNo types on line j (t/h); NaN where it types none (an empty entry, a flow
// from a vessel split "V" or from an equation "E").
double TypedFlow(int32_t j, int32_t caseNo) {
    const std::string& text = gPipe[static_cast<size_t>(j)].Tot.Flow.Input;
    double w = 0;
    if (TrimBlanks(text).empty() || !ParseNumber(TrimBlanks(GetCaseData(text, caseNo)), w))
        return std::nan("");
    return w;
}

// A gas line beyond its capacity, and the line whose typed flow alone lies beyond that
// capacity and runs through it (0 none): the line itself, or one of the lines the flows reach
// from it, ahead or behind; of several, the one of the largest typed flow.
struct ChokedLine {
    int32_t line = 0;
    double cap = 0;
    int32_t typed = 0;
    double typedFlow = 0;
};

ChokedLine ChokedAt(int32_t i, int32_t caseNo) {
    const PipeRec& p = gPipe[static_cast<size_t>(i)];
    const double w = p.Tot.Flow.Calc;
    const double v = std::fabs(w >= 0 ? p.VelOut : p.VelIn);
    if (p.LFAvg >= kLFGas || !(p.VelSonic > 0) || !(v > kChokedBeyond * p.VelSonic)) return {};
    const double cap = PipeChokedCapacity(MethodVelSonic, p);
    if (!(cap > 0) || std::fabs(w) <= cap) return {};
    ChokedLine c{i, cap};
    const auto consider = [&](int32_t j) {
        const double t = std::fabs(TypedFlow(j, caseNo));
        if (t > cap && t > c.typedFlow) c.typed = j, c.typedFlow = t;
    };
    consider(i);
    if (c.typed == i) return c;
    const auto lines = [&](Kind kind, int32_t at) {
        ForEachItemPort(kind, at, [&](PortSide, int32_t, const PortRec& port) {
            if (LineOfPort(port) != 0) consider(port.Line);
        });
        return false;
    };
    EveryWay(i, Kind::Pipe, 0, true, lines);
    EveryWay(i, Kind::Pipe, 0, false, lines);
    return c;
}

// The choked line a case's verdict names: one whose own typed flow is beyond its capacity
// first, then one a typed flow beyond its capacity runs through, then the first.
ChokedLine FindChokedLine(int32_t caseNo) {
    ChokedLine first, through;
    for (int32_t i = 1; i <= nPipe; ++i) {
        const ChokedLine c = ChokedAt(i, caseNo);
        if (c.line == 0) continue;
        if (c.typed == i) return c;
        if (first.line == 0) first = c;
        if (c.typed != 0 && through.line == 0) through = c;
    }
    return through.line != 0 ? through : first;
}

}  // namespace

std::string ChokedLineText(int32_t caseNo) {
    const ChokedLine c = FindChokedLine(caseNo);
    if (c.line == 0) return {};
    const PipeRec& p = gPipe[static_cast<size_t>(c.line)];
    const double w = p.Tot.Flow.Calc;
    const std::string tail =
        " beyond its capacity of about " + ShownFigure(c.cap, "t/h", UnitsFlow) + " from " +
        ShownFigure(w >= 0 ? p.PresIn : p.PresOut, "kPag", UnitsPres) + " upstream";
    std::string t = "Line " + p.Number + " is choked: its flow of " +
                    ShownFigure(std::fabs(w), "t/h", UnitsFlow);
    if (c.typed == c.line) return t + ", as typed, is" + tail + ": check that figure and its unit.";
    t += " is" + tail + ".";
    if (c.typed != 0)
        t += " The flow typed on Line " + gPipe[static_cast<size_t>(c.typed)].Number + ", " +
             ShownFigure(c.typedFlow, "t/h", UnitsFlow) +
             ", runs through it and is beyond that alone: check that figure and its unit.";
    return t;
}

int32_t ChokingTypedFlowLine(int32_t caseNo) {
    return FindChokedLine(caseNo).typed;
}

}  // namespace nolv
