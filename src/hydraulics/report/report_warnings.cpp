// WARNINGS & ERRORS: the results of the case checked against design limits and plausibility
// rules, one message per finding; some findings also mark the item in the error colour.

#include <cmath>
#include <string>

#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pump.h"
#include "hydraulics/report/report_sections.h"
#include "hydraulics/solver/input_bounds.h"
#include "hydraulics/solver/network_check.h"
#include "model/globals.h"
#include "model/project.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/rtf_text.h"
#include "shared/units.h"

namespace nolv {

namespace {

std::string Fig(double v) {
    return FormatPattern(v, "########0.0###");
}

// Above this liquid fraction the restriction models take a flow as liquid.
constexpr double kLiquidAtRestriction = 0.9999;
// The least pressure ratio p2/p1 across an orifice's taps at which the expansion factors of
// gases hold (orifice plates, nozzles and venturis alike).
constexpr double kLeastGasOrificeRatio = 0.75;

// The findings, one paragraph each, laid out on the report's pages: a message that does not
// fit below what the page holds starts a new page under the section's header, as the rows of
// the other sections do.
class Checks {
  public:
    explicit Checks(HReport& r) : r_(r), w_(r.w), page_(ReportPage()) {}

    // The section's header, then an empty line.
    void Start() {
        r_.Header(kSection);
        counter_ = 0;
        Par();
    }
    // Ends the paragraph that is open: a message's, or an empty line.
    void Par() {
        if (!open_) Advance(1);
        w_.Par();
        open_ = false;
    }
    void Message(const std::string& text) {
        // The paragraph mark stands before the message: it ends what is open, an empty line
        // when no message is.
        if (!open_) Advance(1);
        const int32_t lines = page_.LinesOf(Utf8Length(text));
        if (Fits(lines)) {
            w_.Rtf(kRptPar);
        } else {
            w_.Par();
            NewPage();
        }
        counter_ += lines;
        w_.Text(text);
        w_.EndLine();
        open_ = true;
        // A finding of an error makes the run a failed one, though it is not in the run log.
        if (text.starts_with("Error!")) ++r_.errorLines;
    }
    void Item(const char* prefix, const std::string& number, const char* suffix) {
        Message(std::string(prefix) + number + suffix);
    }

    void Line(PipeRec& p);
    // The flow through an item runs against its pressure difference.
    static bool NegativeSense(const PortRec& in, double dp) {
        return Sgn(PipeAt(in.Line).Tot.Flow.Calc) * Sgn(dp) == -1;
    }
    // The flow through a machine runs from its outlet to its inlet (beyond the solver's 0).
    static bool Backwards(const PortRec& in) { return PipeAt(in.Line).Tot.Flow.Calc < -1e-6; }
    static bool IdsDiffer(const PortRec& in, const PortRec& out) {
        return std::abs(PipeAt(in.Line).Geom.ID.Calc - PipeAt(out.Line).Geom.ID.Calc) > 0.01;
    }

  private:
    static constexpr const char* kSection = "WARNINGS & ERRORS";

    // A page holds at least one paragraph, however long.
    bool Fits(int32_t lines) const { return counter_ == 0 || counter_ + lines <= page_.lines; }
    void NewPage() {
        r_.Header(kSection);
        counter_ = 0;
    }
    // Before `lines` text lines are written where no paragraph is open.
    void Advance(int32_t lines) {
        if (!Fits(lines)) NewPage();
        counter_ += lines;
    }

    HReport& r_;
    RptWriter& w_;
    RptPage page_;
    int32_t counter_ = 0;  // text lines below the page header
    bool open_ = false;    // a message's paragraph is open
};

void Checks::Line(PipeRec& p) {
    const std::string& n = p.Number;
    const double w = p.Tot.Flow.Calc;
    if (p.PresIn < -Patm || p.PresOut < -Patm)
        Item("Error! Line ", n, " in/out abs pressure less than 0.");
    // A zero absolute upstream pressure leaves nothing to compare the drop with.
    const double pUp = Patm + (w >= 0 ? p.PresIn : p.PresOut);
    if (p.LFAvg != 1 && pUp != 0 && std::abs((p.PresIn - p.PresOut) / pUp) > 0.4)
        Item("Warning! Line ", n, " pressure drop exceeds 40% of inlet.");
    if (std::abs(p.DPL) > p.SizDPL)
        Message("Warning! Line " + n + " dP/L exceeds maximum (kPa/100m) = " + Fig(p.SizDPL));
    // Without a density the velocity coefficients give no limit to compare with.
    if (p.Tot.DenAvg > 0) {
        const double vmax = VelCoef(p.SizVCMax, p.Tot.DenAvg);
        const double vmin = VelCoef(p.SizVCMin, p.Tot.DenAvg);
        if (std::abs(p.VelAvg) > vmax)
            Message("Warning! Line " + n + " velocity coef exceeds maximum (m/s) = " + Fig(vmax));
        if (std::abs(p.VelAvg) < vmin)
            Message("Warning! Line " + n + " velocity coef less than minimum (m/s) = " + Fig(vmin));
    }
    // Velocities are signed with the flow: a reverse flow is as fast as a forward one.
    const double vIn = std::abs(p.VelIn), vOut = std::abs(p.VelOut);
    if (vIn > p.SizVelMax)
        Message("Warning! Line " + n + " inlet velocity exceeds maximum (m/s) = " + Fig(vIn) +
                "  " + Fig(p.SizVelMax));
    if (vOut > p.SizVelMax)
        Message("Warning! Line " + n + " outlet velocity exceeds maximum (m/s) = " + Fig(vOut) +
                "  " + Fig(p.SizVelMax));
    if (p.VelSonic != 0 && vIn > 1.001 * p.VelSonic) {
        Message("Error! Line " + n + " inlet velocity exceeds sonic velocity (m/s) = " + Fig(vIn) +
                "  " + Fig(p.VelSonic));
        p.Color = ColourOnError;
    }
    if (p.VelSonic != 0 && vOut > 1.001 * p.VelSonic) {
        Message("Error! Line " + n + " outlet velocity exceeds sonic velocity (m/s) = " +
                Fig(vOut) + "  " + Fig(p.VelSonic));
        p.Color = ColourOnError;
    }
    if (p.Geom.Len - std::abs(p.ElevIn - p.ElevOut) < 0)
        Item("Warning! Line ", n, " length less than elevation change.");
    // The case converges on the average change per unknown: a flow far below the network's
    // typical flows may still be moving by much of itself. A last step above 0.1 % of the
    // flow (and above the 1e-6 t/h under which a pass takes a flow as 0) is said, with its
    // size; a flow the last pass took to 0 moved by all of itself.
    if (p.FlowStep > 1e-6 && p.FlowStep > 0.001 * std::abs(w))
        Message("Warning! Line " + n + " flow not settled, last iteration changed it by (%) = " +
                Fig(w != 0 ? 100 * p.FlowStep / std::abs(w) : 100));
}

// NPSH available that the run worked out: typed, or from a source feed or vessel with liquid
// flowing forward into the pump (otherwise the run leaves 0, which compares with nothing).
bool NpshAvailableKnown(const PumpRec& p) {
    if (!TrimBlanks(p.NPSHA.Input).empty()) return true;
    return (p.NPSHTank > 0 || p.NPSHVes > 0) && p.W >= 0 && p.SucDen > 0;
}

// The line at a tee connection: the one that ends or the one that starts there.
int32_t TeeLine(const TeeRec& t, int32_t k) {
    return t.NozIn[k].Line != 0 ? t.NozIn[k].Line : t.NozOut[k].Line;
}

}  // namespace

void ReportWarnings(HReport& r) {
    Checks c(r);
    c.Start();
    for (int32_t i = 1; i <= nPipe; ++i) c.Line(gPipe[i]);
    // The whole run took 25 C in place of these temperatures.
    for (const LineTempReset& t : LineTempResets())
        if (t.line >= 1 && t.line <= nPipe)
            c.Item("Warning! Line ", gPipe[t.line].Number,
                   t.inlet ? " inlet temperature reset." : " outlet temperature reset.");
    // Inputs the run took although the correlations were not made for them.
    for (const std::string& w : InputWarnings()) c.Message(w);
    c.Par();

    for (int32_t i = 1; i <= nFeed; ++i)
        if (gFeed[i].Choke == -1) {
            c.Item("Warning! Choked flow through Feed ", gFeed[i].Number, "");
            gFeed[i].Color = ColourOnError;
        }
    for (int32_t i = 1; i <= nProd; ++i)
        if (gProd[i].Choke == -1) {
            c.Item("Warning! Choked flow through Product ", gProd[i].Number, "");
            gProd[i].Color = ColourOnError;
        }
    for (int32_t i = 1; i <= nPump; ++i) {
        PumpRec& p = gPump[i];
        if (PipeAt(p.NozIn.Line).LFAvg != 1 || PipeAt(p.NozOut.Line).LFAvg != 1) {
            c.Item("Error! Pump ", p.Number, " inlet or outlet has vapor fraction.");
            p.Color = ColourOnError;
        }
        // A standby pump: the leak of a shut check valve in series runs back through it, and
        // it stands at shut-off, as its curve is read.
        if (const int32_t shut = ShutCheckInSeries(p); shut != 0) {
            c.Message("Info ! Pump " + p.Number + " is at shut-off: check valve " +
                      gCheck[shut].Number + " in series with it is shut.");
        } else {
            if (Checks::NegativeSense(p.NozIn, p.DP.Calc)) {
                c.Item("Warning! Pump ", p.Number, " has negative head in direction of flow.");
                p.Color = ColourOnError;
            }
            // A negative head under a backward flow is no negative head in the flow's
            // direction, and still no pump at work.
            if (Checks::Backwards(p.NozIn)) {
                c.Item("Warning! Pump ", p.Number, " flow runs backwards.");
                p.Color = ColourOnError;
            }
        }
        if (NpshAvailableKnown(p) && p.NPSHA.Calc < p.NPSHR.Calc) {
            c.Message("Warning! Pump " + p.Number + " NPSH available less than required (m) = " +
                      Fig(p.NPSHA.Calc) + "  " + Fig(p.NPSHR.Calc));
            p.Color = ColourOnError;
        }
    }
    for (int32_t i = 1; i <= nComp; ++i) {
        CompRec& k = gComp[i];
        if (PipeAt(k.NozIn.Line).LFAvg != 0 || PipeAt(k.NozOut.Line).LFAvg != 0) {
            c.Item("Error! Compressor ", k.Number, " inlet or outlet has liquid fraction.");
            k.Color = ColourOnError;
        }
        if (Checks::NegativeSense(k.NozIn, k.DP.Calc))
            c.Item("Warning! Compressor ", k.Number, " has negative head in direction of flow.");
        if (Checks::Backwards(k.NozIn)) {
            c.Item("Warning! Compressor ", k.Number, " flow runs backwards.");
            k.Color = ColourOnError;
        }
    }
    for (int32_t i = 1; i <= nValve; ++i) {
        ValveRec& v = gValve[i];
        if (Checks::NegativeSense(v.NozIn, v.DP.Calc)) {
            c.Item("Warning! Valve ", v.Number, " has negative dP in direction of flow.");
            v.Color = ColourOnError;
        }
        if (v.OpenCv > 100 || ValveBeyondFullOpen(v, r.caseNo)) {
            c.Item("Warning! Valve ", v.Number, " more than 100 % open.");
            v.Color = ColourOnError;
        }
        // A liquid whose given saturation pressure lies above the outlet's flashes in the
        // valve; only the flashing-liquid method tests a liquid's flow for choking.
        if (v.LF > kLiquidAtRestriction && v.MDen != "FL" && !TrimBlanks(v.Psat.Input).empty() &&
            v.Psat.Calc > v.P2)
            c.Message("Warning! Valve " + v.Number + " liquid flashes: its saturation pressure (" +
                      Fig(v.Psat.Calc) + " kPag) lies above its outlet pressure (" + Fig(v.P2) +
                      " kPag), and its method, " + v.MDen +
                      ", does not test the flow for choking.");
    }
    for (int32_t i = 1; i <= nCheck; ++i) {
        const CheckRec& k = gCheck[i];
        if (Checks::NegativeSense(k.NozIn, k.DP.Calc))
            c.Item("Warning! Check valve ", k.Number, " has negative dP in direction of flow.");
        if (Checks::IdsDiffer(k.NozIn, k.NozOut))
            c.Item("Warning! Check valve ", k.Number, " inlet and outlet pipe IDs differ.");
    }
    for (int32_t i = 1; i <= nFO; ++i) {
        FORec& o = gFO[i];
        if (Checks::NegativeSense(o.NozIn, o.DP.Calc)) {
            c.Item("Warning! Flow orifice ", o.Number, " has negative dP in direction of flow.");
            o.Color = ColourOnError;
        }
        if (Checks::IdsDiffer(o.NozIn, o.NozOut))
            c.Item("Warning! Flow orifice ", o.Number, " inlet and outlet pipe IDs differ.");
        // A gas's expansion factor holds down to a pressure ratio of 0.75 across the taps; the
        // omega method has its own.
        if (o.LF <= kLiquidAtRestriction && o.MDen != "HEMOmega" && std::abs(o.W) > 1e-9) {
            const double ratio = OrificeRf(o.Type, o.BetaO, o.DP.Calc, o.P1);
            if (ratio < kLeastGasOrificeRatio)
                c.Message("Warning! Flow orifice " + o.Number + " pressure ratio p2/p1 " +
                          Fig(ratio) + " is below " + Fig(kLeastGasOrificeRatio) +
                          ", where its gas expansion correlation holds.");
        }
        // A sized line may come out narrower than the typed bore: the orifice is then no
        // restriction at all, whatever beta and drop the summary shows.
        const double beta = TypedBoreBeta(o, r.caseNo);
        if (beta >= 1) {
            c.Message("Error! Flow orifice " + o.Number + " bore fills its inlet line (beta " +
                      Fig(beta) + ").");
            o.Color = ColourOnError;
        }
    }
    for (int32_t i = 1; i <= nHX; ++i) {
        HXRec& h = gHX[i];
        if (Checks::NegativeSense(h.NozIn, h.DP.Calc)) {
            c.Item("Warning! Exchanger ", h.Number, " has negative dP in direction of flow.");
            h.Color = ColourOnError;
        }
    }
    for (int32_t i = 1; i <= nMisc; ++i) {
        const MiscRec& m = gMisc[i];
        if (Checks::NegativeSense(m.NozIn, m.DP.Calc))
            c.Item("Warning! Miscellaneous equip ", m.Number,
                   " has negative dP in direction of flow.");
        if (Checks::IdsDiffer(m.NozIn, m.NozOut))
            c.Item("Warning! Miscellaneous equip ", m.Number, " inlet and outlet pipe IDs differ.");
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        const VesselRec& v = gVessel[i];
        const double l = v.LevL.Level.Calc, m = v.LevM.Level.Calc, h = v.LevH.Level.Calc;
        if (v.LevM.Den > 0 && m < h)
            c.Item("Warning! Vessel ", v.Number, " - Medium level below Heavy level.");
        if (v.LevL.Den > 0 && (l < m || l < h))
            c.Item("Warning! Vessel ", v.Number, " - Light level below Medium/Heavy level.");
    }
    for (int32_t i = 1; i <= nExpand; ++i)
        if (gExpand[i].Choke == -1) {
            c.Item("Warning! Choked flow through expander ", gExpand[i].Number, "");
            gExpand[i].Color = ColourOnError;
        }
    for (int32_t i = 1; i <= nTee; ++i) {
        const TeeRec& t = gTee[i];
        const int32_t a = TeeLine(t, 1), b = TeeLine(t, 3);
        if (a != 0 && b != 0 && std::abs(PipeAt(a).Geom.ID.Calc - PipeAt(b).Geom.ID.Calc) > 0.01)
            c.Item("Error! Tee ", t.Number, " manifold pipe IDs differ.");
    }
    c.Par();
}

}  // namespace nolv
