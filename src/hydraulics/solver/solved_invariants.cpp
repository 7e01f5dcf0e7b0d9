#include "hydraulics/solver/solved_invariants.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/input_bounds.h"
#include "model/globals.h"
#include "model/project.h"
#include "platform/check_reach.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

// Flows at or below this (t/h) are the solver's zero: they have no direction.
constexpr double kNoFlow = 1e-6;
// A pressure difference this small against the pressures around it is rounding.
constexpr double kRounding = 1e-6;
// A gas leaving this much faster than its sonic velocity is choked.
constexpr double kChokedBeyond = 1.03;

std::string Fig(double v) {
    if (std::isfinite(v)) return GeneralText(v, 6);
    return std::isnan(v) ? "NaN" : v > 0 ? "Inf" : "-Inf";
}

int Dir(double w) {
    return w > kNoFlow ? 1 : (w < -kNoFlow ? -1 : 0);
}

// What rounding leaves of a difference of two absolute pressures around p1 and p2 (kPag).
double Rounding(double p1, double p2) {
    return kRounding * (Patm + std::max(std::fabs(p1), std::fabs(p2)));
}

struct Scan : FirstBreach {
    // A loss of `loss` kPa in the direction of flow w (t/h) must not be negative.
    template <class R>
    void Loss(R& item, std::string_view kind, std::string_view what, double loss, double w,
              double tol) {
        const int d = Dir(w);
        if (failed || d == 0 || !NoteCheckRead(CheckStage::Solved, kind, what, d * loss < -tol))
            return;
        Fail(item, std::string(kind) + " " + item.Number + " makes energy: its " +
                       std::string(what) + " of " + Fig(d * loss) +
                       " kPa in the direction of its flow (" + Fig(w) + " t/h) is negative.");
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
    template <class Vec, class Head>
    void TwoPort(Vec& v, int32_t n, std::string_view kind, Head head) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            Loss(r, kind, "pressure loss", r.Pin.Calc - r.Pout.Calc - head(r),
                 LineFlow(r.NozIn.Line), Rounding(r.Pin.Calc, r.Pout.Calc));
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
        const double wc = LineFlow(t.CLine);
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
                        Fig(t.DPPerm[static_cast<size_t>(at.first)]) + " kPa at " +
                        Fig(std::fabs(LineFlow(at.second))) + " t/h";
        Fail(t, "Tee " + t.Number + " makes energy: its junction loss averaged over its " +
                    "combined flow (" + Fig(std::fabs(wc)) + " t/h) is " + Fig(mean) + " kPa (" +
                    said + ").");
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
    Scan s{{msg}};
    for (int32_t i = 1; i <= nPipe && !s.failed; ++i) s.Line(gPipe[static_cast<size_t>(i)]);
    const auto none = [](const auto&) { return 0.0; };
    const auto head = [](const auto& r) { return r.DPElev; };
    s.TwoPort(gValve, nValve, "Valve", none);
    for (int32_t i = 1; i <= nValve && !s.failed; ++i) {
        ValveRec& v = gValve[static_cast<size_t>(i)];
        // A valve shut by its opening leaks through the closed-valve resistance: its rating,
        // and so its expansion factor, is not worked out.
        if (v.OpenCv != 0) s.Expansion(v, "Valve", v.Y, LineFlow(v.NozIn.Line));
    }
    for (int32_t i = 1; i <= nCheck && !s.failed; ++i) {
        // The check valve's resistance sits on its outlet line.
        CheckRec& k = gCheck[static_cast<size_t>(i)];
        s.Loss(k, "Check", "pressure loss", k.Pin.Calc - k.Pout.Calc, LineFlow(k.NozOut.Line),
               Rounding(k.Pin.Calc, k.Pout.Calc));
    }
    s.TwoPort(gFO, nFO, "Orifice", none);
    for (int32_t i = 1; i <= nFO && !s.failed; ++i) {
        FORec& o = gFO[static_cast<size_t>(i)];
        // The input check weighs a typed bore against a given line; a sized line is known
        // only now.
        const double beta = TypedBoreBeta(o, caseNo);
        if (beta > 0 &&
            NoteCheckRead(CheckStage::Solved, "Orifice", "typed bore in its inlet line", beta >= 1))
            s.Fail(o, "Orifice " + o.Number + " bore is invalid (" + Fig(StrVal(o.Bore.Input)) +
                          "): beta " + Fig(beta) + " in its inlet line.");
        s.Expansion(o, "Orifice", o.Y, LineFlow(o.NozIn.Line));
    }
    s.TwoPort(gHX, nHX, "Exchanger", head);
    s.TwoPort(gMisc, nMisc, "Misc", head);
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

std::string ChokedLineText() {
    for (int32_t i = 1; i <= nPipe; ++i) {
        const PipeRec& p = gPipe[static_cast<size_t>(i)];
        const double w = p.Tot.Flow.Calc;
        const double v = std::fabs(w >= 0 ? p.VelOut : p.VelIn);
        if (p.LFAvg >= kLFGas || !(p.VelSonic > 0) || !(v > kChokedBeyond * p.VelSonic)) continue;
        const double cap = PipeChokedCapacity(MethodVelSonic, p);
        if (!(cap > 0) || std::fabs(w) <= cap) continue;
        return "Line " + p.Number + " is choked: its flow of " + Fig(std::fabs(w)) +
               " t/h is beyond its capacity of about " + Fig(cap) + " t/h from " +
               Fig(w >= 0 ? p.PresIn : p.PresOut) + " kPag upstream.";
    }
    return {};
}

}  // namespace nolv
