#include "hydraulics/solver/solved_invariants.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/assembly.h"
#include "model/globals.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

// Flows at or below this (t/h) are the solver's zero: they have no direction.
constexpr double kNoFlow = 1e-6;
// Velocity head in kPa of a flow W (t/h) of density rho (kg/m3) in a bore d (m): k W^2/(rho d^4).
constexpr double kVelHead = 6.254e-05;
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

struct Scan {
    std::string& msg;
    double pumpFlowFloor = kNoFlow;  // below this a pump or compressor flow has no direction
    bool failed = false;

    template <class R>
    void Fail(R& item, const std::string& text) {
        if (failed) return;
        msg = "Error! " + text;
        item.Color = ColourOnError;
        failed = true;
    }

    // A loss of `loss` kPa in the direction of flow w (t/h) must not be negative.
    template <class R>
    void Loss(R& item, std::string_view kind, std::string_view what, double loss, double w,
              double tol) {
        const int d = Dir(w);
        if (failed || d == 0 || d * loss >= -tol) return;
        Fail(item, std::string(kind) + " " + item.Number + " makes energy: its " +
                       std::string(what) + " of " + Fig(d * loss) +
                       " kPa in the direction of its flow (" + Fig(w) + " t/h) is negative.");
    }

    template <class R>
    void Expansion(R& item, std::string_view kind, double y, double w) {
        if (failed || Dir(w) == 0 || (y > 0 && y <= 1 + 1e-9)) return;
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

    // A machine passes its flow forward and raises the pressure in that direction.
    template <class Vec>
    void Machines(Vec& v, int32_t n, std::string_view kind) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            const double w = LineFlow(r.NozIn.Line);
            const double rise = r.Pout.Calc - r.Pin.Calc;
            if (w < -pumpFlowFloor)
                Fail(r, std::string(kind) + " " + r.Number + " flow runs backwards (" + Fig(w) +
                            " t/h, rise " + Fig(rise) + " kPa).");
            else if (w > pumpFlowFloor && rise < -Rounding(r.Pin.Calc, r.Pout.Calc))
                Fail(r, std::string(kind) + " " + r.Number +
                            " has negative head in the direction of its flow (rise " + Fig(rise) +
                            " kPa at " + Fig(w) + " t/h).");
        }
    }

    void Line(PipeRec& p) {
        const double w = p.Tot.Flow.Calc;
        Loss(p, "Line", "friction loss", p.DPFric, w, Rounding(p.PresIn, p.PresOut) * 1e-3);
        // Only the omega method works out an expansion factor of the line.
        if (p.MTP == "HEMOmega") Expansion(p, "Line", p.Yw, w);
    }

    // Tees: the flows of mechanical energy (pressure and velocity head) into the tee exceed
    // those out of it; a single leg may gain from the other.
    void Tee(TeeRec& t) {
        double dissipated = 0, scale = 0, pMax = 0;
        for (size_t k = 1; k <= 3; ++k) {
            int32_t line = t.NozIn[k].Line;
            double sign = 1;  // a line ending at the tee flows into it
            if (line == 0) {
                line = t.NozOut[k].Line;
                sign = -1;
            }
            if (line < 1 || line > nPipe) continue;
            const PipeRec& p = gPipe[static_cast<size_t>(line)];
            const double w = p.Tot.Flow.Calc, d = p.Geom.ID.Calc;
            const double vh =
                t.CDen > 0 && d > 0 ? kVelHead * w * w / (t.CDen * d * d * d * d) : 0.0;
            if (!std::isfinite(vh)) return;
            dissipated += sign * w * (t.Pres[k] + vh);
            scale += std::fabs(w);
            pMax = std::max({pMax, std::fabs(t.Pres[k]), vh});
        }
        if (scale <= kNoFlow || dissipated >= -scale * Rounding(pMax, 0)) return;
        Fail(t, "Tee " + t.Number + " makes energy: the energy of its flows rises by " +
                    Fig(-dissipated / scale) + " kPa on average across it.");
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

// A flow through a machine this far below the network's largest is the leak of a shut valve.
double MachineFlowFloor() {
    double wMax = 0;
    for (int32_t i = 1; i <= nPipe; ++i)
        wMax = std::max(wMax, std::fabs(gPipe[static_cast<size_t>(i)].Tot.Flow.Calc));
    return std::max(kNoFlow, 1e-4 * wMax);
}

}  // namespace

bool CheckSolvedDissipation(std::string& msg, int32_t caseNo) {
    Scan s{msg, MachineFlowFloor()};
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
        if (beta >= 1)
            s.Fail(o, "Orifice " + o.Number + " bore is invalid (" + Fig(StrVal(o.Bore.Input)) +
                          "): beta " + Fig(beta) + " in its inlet line.");
        s.Expansion(o, "Orifice", o.Y, LineFlow(o.NozIn.Line));
    }
    s.TwoPort(gHX, nHX, "Exchanger", head);
    s.TwoPort(gMisc, nMisc, "Misc", head);
    for (int32_t i = 1; i <= nExpand && !s.failed; ++i) {
        // The velocity heads a reducer trades for pressure are no loss; its K is.
        ExpandRec& e = gExpand[static_cast<size_t>(i)];
        if (e.Type != 0 && e.K < 0)
            s.Fail(e, "Expander/Reducer " + e.Number + " makes energy: its loss coefficient is " +
                          Fig(e.K) + ".");
    }
    for (int32_t i = 1; i <= nTee && !s.failed; ++i) s.Tee(gTee[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nVessel && !s.failed; ++i) s.Nozzles(gVessel[static_cast<size_t>(i)]);
    s.Machines(gPump, nPump, "Pump");
    s.Machines(gComp, nComp, "Compressor");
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
