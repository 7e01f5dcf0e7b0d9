#include "hydraulics/solver/case_findings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pump.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/models/standby.h"
#include "hydraulics/solver/input_bounds.h"
#include "hydraulics/solver/network_check.h"
#include "hydraulics/solver/pump_vapour.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// A figure in a finding, as the value boxes write it; one with a unit is in the project's
// unit (InShownUnit, ShownFigure). Where the words name the unit of the figure that follows
// ("dP/L exceeds maximum (kPa/100m) = "), they name the project's unit (UnitOf).
std::string Fig(double v) {
    return BoxFigure(v);
}
std::string Fig(double v, std::string_view internal, const std::string& shown) {
    return ShownValue(v, internal, shown);
}
std::string UnitOf(std::string_view internal, const std::string& shown) {
    return InShownUnit(0, internal, shown).unit;
}

// The least pressure ratio p2/p1 across an orifice's taps at which the expansion factors of
// gases hold (orifice plates, nozzles and venturis alike).
constexpr double kLeastGasOrificeRatio = 0.75;

const char* LevelWord(FindingLevel level) {
    switch (level) {
        case FindingLevel::Error:
            return "Error! ";
        case FindingLevel::Info:
            return "Info ! ";
        case FindingLevel::Warning:
            break;
    }
    return "Warning! ";
}

// The flow through an item runs against its pressure difference.
bool NegativeSense(const PortRec& in, double dp) {
    return Sgn(LineAt(in.Line).Tot.Flow.Calc) * Sgn(dp) == -1;
}
// The flow through a machine runs from its outlet to its inlet (beyond the solver's 0).
bool Backwards(const PortRec& in) {
    return LineAt(in.Line).Tot.Flow.Calc < -1e-6;
}
bool IdsDiffer(const PortRec& in, const PortRec& out) {
    return std::abs(LineAt(in.Line).Geom.ID.Calc - LineAt(out.Line).Geom.ID.Calc) > 0.01;
}
bool IsLine(int32_t idx) {
    return idx >= 1 && idx <= nPipe;
}
size_t At(int32_t item) {
    return static_cast<size_t>(item);
}

// Isothermal flow of a gas chokes at the isothermal sonic velocity: a line that leaves faster
// (the sonic velocity method, Adiabatic say, choking it later) has its exit on the branch of
// the isothermal equation past that point, a state no isothermal line reaches. Beyond the
// sonic velocity the line's own is an error already.
void IsothermalChokeCheck(const PipeRec& p, Findings& f) {
    if (MethodCompFlow != "Isothermal" || !(p.LFAvg < kLFGas)) return;
    const bool forward = p.Tot.Flow.Calc >= 0;
    const double v = std::abs(forward ? p.VelOut : p.VelIn);
    if (p.VelSonic != 0 && v > 1.001 * p.VelSonic) return;
    const double c = PipeSonicVelocity("Isothermal", p);
    if (!(v > 1.001 * c)) return;
    f.Warning("Line " + p.Number + (forward ? " outlet" : " inlet") +
              " velocity exceeds isothermal sonic velocity (" + UnitOf("m/s", UnitsVel) +
              ") = " + Fig(v, "m/s", UnitsVel) + "  " + Fig(c, "m/s", UnitsVel) +
              ": its exit lies past the point where isothermal flow chokes, which the sonic "
              "velocity method " +
              MethodVelSonic + " lets it pass.");
}

void LineChecks(const PipeRec& p, int32_t i, int32_t caseNo, Findings& f) {
    const std::string& n = p.Number;
    const double w = p.Tot.Flow.Calc;
    if (p.PresIn < -Patm || p.PresOut < -Patm)
        f.Error("Line " + n + " in/out abs pressure less than 0.");
    // A zero absolute upstream pressure leaves nothing to compare the drop with.
    const double pUp = Patm + (w >= 0 ? p.PresIn : p.PresOut);
    if (p.LFAvg != 1 && pUp != 0 && std::abs((p.PresIn - p.PresOut) / pUp) > 0.4)
        f.Warning("Line " + n + " pressure drop exceeds 40% of inlet.");
    if (std::abs(p.DPL) > p.SizDPL)
        f.Warning("Line " + n + " dP/L exceeds maximum (" + UnitOf("kPa/100m", UnitsdPL) +
                  ") = " + Fig(p.SizDPL, "kPa/100m", UnitsdPL));
    const std::string vel = "(" + UnitOf("m/s", UnitsVel) + ") = ";
    const auto v = [](double x) { return Fig(x, "m/s", UnitsVel); };
    // Without a density the velocity coefficients give no limit to compare with.
    if (p.Tot.DenAvg > 0) {
        const double vmax = VelCoef(p.SizVCMax, p.Tot.DenAvg);
        const double vmin = VelCoef(p.SizVCMin, p.Tot.DenAvg);
        if (std::abs(p.VelAvg) > vmax)
            f.Warning("Line " + n + " velocity coef exceeds maximum " + vel + v(vmax));
        // A line the case valves off carries only the shut valves' leak: slow by design.
        if (std::abs(p.VelAvg) < vmin && LineCutOff(i, caseNo).empty())
            f.Warning("Line " + n + " velocity coef less than minimum " + vel + v(vmin));
    }
    // Velocities are signed with the flow: a reverse flow is as fast as a forward one.
    const double vIn = std::abs(p.VelIn), vOut = std::abs(p.VelOut);
    if (vIn > p.SizVelMax)
        f.Warning("Line " + n + " inlet velocity exceeds maximum " + vel + v(vIn) + "  " +
                  v(p.SizVelMax));
    if (vOut > p.SizVelMax)
        f.Warning("Line " + n + " outlet velocity exceeds maximum " + vel + v(vOut) + "  " +
                  v(p.SizVelMax));
    if (p.VelSonic != 0 && vIn > 1.001 * p.VelSonic)
        f.Error("Line " + n + " inlet velocity exceeds sonic velocity " + vel + v(vIn) + "  " +
                    v(p.VelSonic),
                true);
    if (p.VelSonic != 0 && vOut > 1.001 * p.VelSonic)
        f.Error("Line " + n + " outlet velocity exceeds sonic velocity " + vel + v(vOut) + "  " +
                    v(p.VelSonic),
                true);
    IsothermalChokeCheck(p, f);
    if (p.Geom.Len - std::abs(p.ElevIn - p.ElevOut) < 0)
        f.Warning("Line " + n + " length less than elevation change.");
    // The case converges on the average change per unknown: a flow far below the network's
    // typical flows may still be moving by much of itself. A last step above 0.1 % of the
    // flow (and above the 1e-6 t/h under which a pass takes a flow as 0) is said, with its
    // size; a flow the last pass took to 0 moved by all of itself.
    if (p.FlowStep > 1e-6 && p.FlowStep > 0.001 * std::abs(w))
        f.Warning("Line " + n + " flow not settled, last iteration changed it by (%) = " +
                  Fig(w != 0 ? 100 * p.FlowStep / std::abs(w) : 100));
}

// NPSH available that the run worked out: typed, or from a source feed or vessel with liquid
// flowing forward into the pump (otherwise the run leaves 0, which compares with nothing).
bool NpshAvailableKnown(const PumpRec& p) {
    if (!FirstEntry(p.NPSHA.Input).empty()) return true;
    return (p.NPSHTank > 0 || p.NPSHVes > 0) && p.W >= 0 && p.SucDen > 0;
}

// A machine standing by: the leak of the shut items that cut it off runs through it, and
// it stands at no flow of its own, as its curves are read. A note names them; it is no machine
// running backwards or against its head. False when the machine does not stand by.
bool StandbyNote(Kind kind, int32_t i, int32_t caseNo, const std::string& machine,
                 const char* state, Findings& f) {
    const std::vector<ItemRef> shut = StandbyCutOff(kind, i, caseNo);
    if (shut.empty()) return false;
    f.Info(machine + " " + state + ": " + ShutItemsText(shut) +
           (shut.size() == 1 ? " in series with it is shut."
                             : " between it and the network are shut."));
    return true;
}

// The line of a pump's ports (its inlet first) that the case holds at no flow; 0 none.
int32_t HeldLine(const PumpRec& p, int32_t caseNo) {
    for (const int32_t line : {p.NozIn.Line, p.NozOut.Line})
        if (HeldAtNoFlow(line, caseNo)) return line;
    return 0;
}

// The case leaves a pump's rise to the network: its entry gives none.
bool RiseLeftToNetwork(const PumpRec& p, int32_t caseNo) {
    return TrimBlanks(GetCaseData(p.DP.Input, caseNo)).empty();
}

// A pump at no flow of its own: cut off by shut items, or on a line the case holds at no flow.
// A note says which, and what its rise is: one it makes against them ("is at shut-off"), none
// the case gives it ("is stopped (rise 0)"), or, beside a held line, none the case asks of it,
// the pressures on its two sides being the network's. False when the pump runs its flow.
bool PumpIdleNote(const PumpRec& p, int32_t i, int32_t caseNo, Findings& f) {
    const std::string e(TrimBlanks(GetCaseData(p.DP.Input, caseNo)));
    double rise = 0;
    const bool stopped = !e.empty() && !IsCurveCode(e) && ParseNumber(e, rise) && rise == 0;
    const std::string pump = "Pump " + p.Number;
    const char* state = stopped ? "is stopped (rise 0)" : "is at shut-off";
    if (StandbyNote(Kind::Pump, i, caseNo, pump, state, f)) return true;
    const int32_t held = HeldLine(p, caseNo);
    if (held == 0) return false;
    const std::string line = " the case holds its " +
                             std::string(held == p.NozIn.Line ? "inlet" : "outlet") + " line " +
                             LineAt(held).Number + " at no flow";
    if (RiseLeftToNetwork(p, caseNo))
        f.Info(pump + " stands by:" + line + ", and the " +
               ShownFigure(p.DP.Calc, "kPa", UnitsPres) +
               " between its ports is the network's pressures on its two sides, no rise of its "
               "own.");
    else
        f.Info(pump + " " + state + ":" + line + ".");
    return true;
}

bool CurveCannotReach(const PumpRec& p, int32_t i, int32_t caseNo);

void PumpChecks(const PumpRec& p, int32_t i, int32_t caseNo, Findings& f) {
    if (LineAt(p.NozIn.Line).LFAvg != 1 || LineAt(p.NozOut.Line).LFAvg != 1) {
        // How much vapour its suction line brings it, and from where ("its ..." as a sentence).
        std::string why = PumpSuctionVapourText(i);
        if (!why.empty()) why = " I" + why.substr(1);
        f.Error("Pump " + p.Number + " inlet or outlet has vapor fraction." + why, true);
    }
    // A pump whose curve cannot reach the network's heads is named for that (CurveBelowShutOff),
    // which says its flow runs back through it.
    if (!PumpIdleNote(p, i, caseNo, f) && !CurveCannotReach(p, i, caseNo)) {
        if (NegativeSense(p.NozIn, p.DP.Calc))
            f.Warning("Pump " + p.Number + " has negative head in direction of flow.", true);
        // A negative head under a backward flow is no negative head in the flow's
        // direction, and still no pump at work.
        if (Backwards(p.NozIn)) f.Warning("Pump " + p.Number + " flow runs backwards.", true);
    }
    if (NpshAvailableKnown(p) && p.NPSHA.Calc < p.NPSHR.Calc) {
        // In the project's length unit, as its NPSH page and the report show the two.
        f.Warning("Pump " + p.Number + " NPSH available less than required (" +
                      UnitOf("m", UnitsLen) + ") = " + Fig(p.NPSHA.Calc, "m", UnitsLen) + "  " +
                      Fig(p.NPSHR.Calc, "m", UnitsLen),
                  true);
    }
}

// The choked drop of a liquid valve under a liquid choked method other than "FL", which does
// not limit its flow there: worked out where the user typed the vapour pressure. The choked
// drop takes FL and the critical pressure, which such a method does not read: from either
// beyond its bounds (FL 5) it would be no valve's drop, and is not worked out. HUGE_VAL where
// none is.
double UnlimitedChokedDrop(const ValveRec& v) {
    if (v.MDen == "FL" || !(v.LF > kLFLiquid) || v.PsatFrom != kPvTyped) return HUGE_VAL;
    const bool bounded = ValveFLInBounds(v.FL) && v.PcritCalc + Patm > 0;
    return bounded ? ValveLiquidChokedDrop(v) : HUGE_VAL;
}

// A valve that chokes: its method limits its flow there, or its liquid drop reaches the
// choked drop a method that does not limit the flow passes (UnlimitedChokedDrop).
bool ValveChokes(const ValveRec& v) {
    return v.Choke == -1 || std::abs(v.DP.Calc) >= UnlimitedChokedDrop(v);
}

// The pump's curve is what its rise is taken from in the case: a C entry and a curve of two
// points or more.
bool RunsOnCurve(const PumpRec& p, int32_t caseNo) {
    return IsCurveCode(GetCaseData(p.DP.Input, caseNo)) && p.CurNP >= 2 && p.CurNP <= kCurvePts;
}

// The lowest and highest heads typed on a pump's curve (m).
std::pair<double, double> CurveHeads(const PumpRec& p) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int32_t k = 1; k <= p.CurNP; ++k) {
        const double h = StrVal(p.CurH[At(k)].Input);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    return {lo, hi};
}

// "(145.8 ft)": a pump's rise as a head, in the project's head unit.
std::string AsHead(const PumpRec& p, double rise) {
    return "(" + ShownFigure(HeadFromDP(rise, p.SucDen), "m", UnitsHead) + ")";
}

// A pump on its curve whose whole flow passes valves that choke: more head does not move more
// flow, and the valves burn what the curve gives beyond what the rest of the network takes. A
// curve typed in another unit (heads in ft in a box of m) runs so, with nothing else amiss.
// Every way from its outlet along the flows must meet a choked valve before a feed, product or
// vessel (a way back to the pump itself is none).
void CurveIntoChokedValves(const PumpRec& p, int32_t i, int32_t caseNo, Findings& f) {
    if (!RunsOnCurve(p, caseNo)) return;
    const int32_t out = p.NozOut.Line;
    if (!IsLine(out) || !(LineAt(out).Tot.Flow.Calc > kLeastFlow)) return;
    std::vector<int32_t> choked;
    const bool all = EveryWay(out, Kind::Pump, i, true, [&](Kind kind, int32_t at) {
        if (kind != Kind::Valve || !ValveChokes(gValve[At(at)])) return false;
        if (std::find(choked.begin(), choked.end(), at) == choked.end()) choked.push_back(at);
        return true;
    });
    if (!all || choked.empty()) return;
    std::vector<std::string> names;
    double drop = 0;
    for (const int32_t v : choked) {
        names.push_back(gValve[At(v)].Number);
        drop = std::max(drop, std::abs(gValve[At(v)].DP.Calc));
    }
    const auto [lo, hi] = CurveHeads(p);
    f.Warning("Pump " + p.Number + " runs on its curve into choked valves: all its flow passes " +
              ListedNames(names) + (choked.size() == 1 ? ", which chokes" : ", which choke") +
              " and drop" + (choked.size() == 1 ? "s " : " up to ") +
              ShownFigure(drop, "kPa", UnitsPres) + " of its rise of " +
              ShownFigure(p.DP.Calc, "kPa", UnitsPres) + " " + AsHead(p, p.DP.Calc) +
              ". Its curve's heads, " + Fig(lo, "m", UnitsHead) + " to " +
              ShownFigure(hi, "m", UnitsHead) +
              ", lie far above what the network takes: check them and their unit.");
}

// Its counterpart: a pump on its curve that gives less than the network asks at its flow
// (PumpBelowNetwork). A curve typed in another unit (heads in m in a box of ft) runs so.
void CurveBelowNetwork(const PumpRec& p, int32_t i, int32_t caseNo, Findings& f) {
    const PumpShortfall s = PumpBelowNetwork(i, caseNo);
    if (s.valves.empty()) return;
    std::vector<std::string> names;
    for (const int32_t v : s.valves) names.push_back("Valve " + gValve[At(v)].Number);
    const double asked = p.DP.Calc + s.made;
    const auto [lo, hi] = CurveHeads(p);
    const bool everywhere = HeadFromDP(asked, p.SucDen) > hi;
    f.Warning("Pump " + p.Number + " runs on its curve below what the network asks: at its flow " +
              "of " + ShownFigure(p.QAct, "m3/h", UnitsFlowVol) + " its curve gives a rise of " +
              ShownFigure(p.DP.Calc, "kPa", UnitsPres) + " " + AsHead(p, p.DP.Calc) +
              ", and the network asks " + ShownFigure(asked, "kPa", UnitsPres) + " " +
              AsHead(p, asked) + ", for which " + ListedNames(names, "or") +
              (names.size() == 1 ? " would have to make " : " would have to make up to ") +
              ShownFigure(s.made, "kPa", UnitsPres) + ". Its curve's heads, " +
              Fig(lo, "m", UnitsHead) + " to " + ShownFigure(hi, "m", UnitsHead) +
              (everywhere ? ", lie below what the network asks at any flow: check them and their "
                            "unit."
                          : "."));
}

// A pump on its curve, at work (neither standing by nor beside a line the case holds at no
// flow), whose flow the network drives back through it: below its curve's flows the run takes
// the head of the curve's first point, and even that is less than the network asks at no flow.
// A curve typed too low (heads in m in a box of ft), or a pump that cannot lift to the heads it
// feeds, runs so.
bool CurveCannotReach(const PumpRec& p, int32_t i, int32_t caseNo) {
    return RunsOnCurve(p, caseNo) && IsLine(p.NozIn.Line) && Backwards(p.NozIn) &&
           HeldLine(p, caseNo) == 0 && StandbyCutOff(Kind::Pump, i, caseNo).empty();
}

void CurveBelowShutOff(const PumpRec& p, int32_t i, int32_t caseNo, Findings& f) {
    if (!CurveCannotReach(p, i, caseNo)) return;
    const double first = p.CurH[1].Calc;
    const auto [lo, hi] = CurveHeads(p);
    const bool everywhere = first >= hi;
    f.Warning(
        "Pump " + p.Number + " cannot reach the network's heads: its curve gives " +
            ShownFigure(first, "m", UnitsHead) + " at its first flow of " +
            ShownFigure(p.CurQ[1].Calc, "m3/h", UnitsFlowVol) +
            ", less than the network asks at no flow, which drives " +
            ShownFigure(-LineAt(p.NozIn.Line).Tot.Flow.Calc, "t/h", UnitsFlow) +
            " back through it. Its curve's heads, " + Fig(lo, "m", UnitsHead) + " to " +
            ShownFigure(hi, "m", UnitsHead) +
            (everywhere ? ", lie below what the network asks at any flow: check them and their "
                          "unit, and the heads it feeds."
                        : "."),
        true);
}

// A pump's or compressor's curve and where the case runs it, as the curve findings read them.
struct MachineCurve {
    std::string machine;  // "Pump PA", "Compressor K1"
    int32_t np;
    const CurvePts& q;  // m3/h (at the inlet for a compressor)
    const CurvePts& h;  // m
    // The typical curve the run makes at every case 1 (a pump's), not a curve of its own.
    bool generated;
    bool standby;
    double qAct, hAct;  // the operating flow (m3/h) and head (m)
    const std::string& dp;
    // The per-case texts that may take their value from the curve, and their names.
    std::vector<const std::string*> fromCurve;
    const char* fromCurveNames;
};

// A pump standing by, its curve read at no flow of its own: cut off by shut items, or beside a
// line the case holds at no flow with no rise asked of it.
MachineCurve CurveOf(const PumpRec& p, int32_t caseNo) {
    return {"Pump " + p.Number,
            p.CurNP,
            p.CurQ,
            p.CurH,
            p.CurC1 == 1,
            p.Standby || (HeldLine(p, caseNo) != 0 && RiseLeftToNetwork(p, caseNo)),
            p.QAct,
            p.HAct,
            p.DP.Input,
            {&p.DP.Input, &p.EffP.Input, &p.NPSHR.Input},
            "dP, efficiency and NPSHR are"};
}

MachineCurve CurveOf(const CompRec& c) {
    return {"Compressor " + c.Number,
            c.CurNP,
            c.CurQ,
            c.CurH,
            false,
            c.Standby,
            c.QAct.Calc,
            c.HAct,
            c.DP.Input,
            {&c.DP.Input, &c.EffC.Input},
            "dP and efficiency are"};
}

bool OwnCurve(const MachineCurve& m) {
    return m.np >= 2 && m.np <= kCurvePts && !m.generated;
}

// A curve of the machine's own (two points or more; not the typical curve the run makes at
// every case 1) that the case takes nothing from: no C in any of the texts that may read it.
void CurveUnusedNote(const MachineCurve& m, int32_t caseNo, Findings& f) {
    if (!OwnCurve(m)) return;
    for (const std::string* t : m.fromCurve)
        if (IsCurveCode(GetCaseData(*t, caseNo))) return;
    f.Info(m.machine + " curve not used: its " + m.fromCurveNames + " not C in this case.");
}

// How far a head may lie off the curve at its flow before a rise not taken from the curve is
// said to disagree with it: a share of the curve's head.
constexpr double kHeadOffCurve = 0.05;

// A rise not taken from the curve, against the curve at the operating flow.
void OffCurveCheck(const MachineCurve& m, int32_t caseNo, Findings& f) {
    if (m.standby || !OwnCurve(m) || IsCurveCode(GetCaseData(m.dp, caseNo))) return;
    const double q = m.qAct, h = m.hAct;
    double hc = 0, slope = 0;
    const CurveSpan span = CurveAt(q, 1, m.np, m.q, m.h, hc, slope);
    const double qLast = m.q[static_cast<size_t>(m.np)].Calc;
    if (span == CurveSpan::Below || (span == CurveSpan::Above && q > qLast)) {
        const ShownQuantity qs = InShownUnit(q, "m3/h", UnitsFlowVol);
        f.Warning(m.machine + " operating flow (" + qs.unit + ") = " + Fig(qs.value) +
                  " lies outside its curve's flows, " +
                  Fig(InShownUnit(m.q[1].Calc, "m3/h", UnitsFlowVol).value) + " to " +
                  Fig(InShownUnit(qLast, "m3/h", UnitsFlowVol).value) + ".");
        return;
    }
    if (!(std::abs(h - hc) > kHeadOffCurve * std::abs(hc))) return;
    const double off = hc != 0 ? 100 * std::abs(h - hc) / std::abs(hc) : 100;
    const ShownQuantity hs = InShownUnit(h, "m", UnitsHead);
    f.Warning(m.machine + " operating head lies " + FormatPattern(off, "0.0") + " % " +
              (h > hc ? "above" : "below") + " its curve at " +
              ShownFigure(q, "m3/h", UnitsFlowVol) + " (" + hs.unit + ") = " + Fig(hs.value) +
              "  " + Fig(InShownUnit(hc, "m", UnitsHead).value));
}

// A rise taken from the curve at a flow beyond the curve's flows (ahead of the machine, not
// backwards through it, which CurveBelowShutOff says): the run takes the end point's head at
// every flow past it, and the y_lin messages of the passes name only the curve's end. The
// operating flow against the curve's flows, in the project's unit: curve flows typed in
// another unit (gpm figures in a box of m3/h, a hundredth of what was meant) run so, and so
// does a pump whose suction line carries vapour (`vapour`), whose volume flow swells.
void CurveFlowBeyond(const MachineCurve& m, int32_t caseNo, bool vapour, Findings& f) {
    if (m.standby || !OwnCurve(m) || !IsCurveCode(GetCaseData(m.dp, caseNo))) return;
    const double q = m.qAct;
    const double first = m.q[1].Calc, last = m.q[static_cast<size_t>(m.np)].Calc;
    const bool above = q > last;
    if (!above && !(q >= 0 && q < first)) return;
    const double end = above ? last : first;
    f.Warning(
        m.machine + " runs beyond its curve: its flow of " + ShownFigure(q, "m3/h", UnitsFlowVol) +
        " lies " + (above ? "above" : "below") + " the curve's " + (above ? "last" : "first") +
        " flow, " + ShownFigure(end, "m3/h", UnitsFlowVol) +
        ", and the run takes that point's head, " +
        ShownFigure(above ? m.h[static_cast<size_t>(m.np)].Calc : m.h[1].Calc, "m", UnitsHead) +
        ", there. " +
        (vapour ? "Its suction line carries vapour, which swells its volume flow."
                : "Check the curve's flows and their unit."));
}

void CompressorChecks(const CompRec& k, int32_t i, int32_t caseNo, Findings& f) {
    // The machine's own nozzles: the end of its inlet line at its suction and of its outlet line
    // at its discharge. A discharge line that cools along its length may condense beyond the
    // machine, which still takes and gives a dry gas.
    if (LineAt(k.NozIn.Line).LFOut != 0 || LineAt(k.NozOut.Line).LFIn != 0)
        f.Error("Compressor " + k.Number + " inlet or outlet has liquid fraction.", true);
    if (StandbyNote(Kind::Comp, i, caseNo, "Compressor " + k.Number, "stands by", f)) return;
    if (NegativeSense(k.NozIn, k.DP.Calc))
        f.Warning("Compressor " + k.Number + " has negative head in direction of flow.");
    if (Backwards(k.NozIn)) f.Warning("Compressor " + k.Number + " flow runs backwards.", true);
}

// A liquid valve's drop against the choked drop of IEC 60534-2-1, FL^2 (P1 - FF Pv). The
// liquid choked method "FL" chokes the flow there, whatever the outlet holds, at the vapour
// pressure typed or given by the liquid's composition; without one at none (0 absolute, the
// bound that passes the most), which is said with the reason; and a valve whose inlet carries
// vapour at the choked flow of its liquid alone, where its two-phase method would pass more.
// Under any other method the flow is not limited, which is said where the user gave the vapour
// pressure (and FL within its bounds, for the choked drop).
// A line whose composition is all zeros in a project that lists components: a composition
// typed as none, which no method that needs one can take.
bool ZeroComposition(int32_t line) {
    if (!IsLine(line) || gKompNo[1] == 0) return false;
    const PipeRec& p = LineAt(line);
    return std::all_of(p.XTot.begin() + 1, p.XTot.end(), [](double x) { return x == 0; });
}

void LiquidChokeChecks(const ValveRec& v, Findings& f) {
    const bool flows = std::abs(v.W) > 1e-9 && !ValveDropAgainstFlow(v);
    if (ValveHeldAtLiquidChoke(v) && flows) {
        f.Warning("Valve " + v.Number + " flow is choked at the choked flow of its liquid alone (" +
                  ShownFigure(std::abs(v.W), "t/h", UnitsFlow, Fig) +
                  ") by IEC 60534-2-1 at its vapour pressure " +
                  ShownFigure(std::min(v.PvLiquid, v.P1), "kPag", UnitsPres, Fig) + ", " +
                  ValveVapourSourceText(v.PvLiquidFrom) + ": its inlet carries vapour, and the " +
                  v.MDen + " method alone would pass more.");
        return;
    }
    // A liquid the flash itself finds frozen at the valve's inlet is no state of the fluid: said
    // as an error, as any state the flash refuses, whatever flow the valve is given.
    if (v.PvLiquidFrom == kPvFrozen && flows)
        f.Error("Valve " + v.Number +
                    " inlet liquid is frozen: its flow, tested for choking at a vapour pressure "
                    "of 0 absolute (the most the valve can pass), is no state of the fluid, "
                    "for " +
                    (v.PsatWhy.empty() ? std::string(kNoVapourPressureWhy) : v.PsatWhy) + ".",
                true);
    else if (v.PsatFrom == kPvMissing && v.MDen == "FL" && flows && ZeroComposition(v.NozIn.Line))
        f.Error("Valve " + v.Number +
                    " liquid flow cannot be tested for choking: the FL test needs the liquid's "
                    "vapour pressure, none is typed, and the composition of its inlet line " +
                    LineAt(v.NozIn.Line).Number +
                    " is all zeros, though the project lists its components. Give the line its "
                    "composition, or the valve its vapour pressure.",
                true);
    else if (v.PvLiquidFrom == kPvNoLiquid && flows)
        f.Warning("Valve " + v.Number + " inlet fluid is no liquid for the FL test: " +
                  (v.PsatWhy.empty() ? std::string(kNoVapourPressureWhy) : v.PsatWhy) +
                  ". The valve passes it as a gas (" + v.MDen + ") at its inlet density, " +
                  ShownFigure(v.Den1, "kg/m3", UnitsDen) + ".");
    else if (v.PsatFrom == kPvMissing && v.MDen == "FL" && flows)
        f.Warning("Valve " + v.Number +
                  " liquid flow is tested for choking at a vapour pressure of 0 absolute, the "
                  "most the valve can pass: the FL test needs the liquid's vapour pressure, "
                  "and " +
                  (v.PsatWhy.empty() ? std::string(kNoVapourPressureWhy) : v.PsatWhy) + ".");
    // The method's bubble point above what a stable liquid of its components boils at: the
    // test takes the sum, and says which pair the method split.
    // What the fluid says of the figure it gave (a stable liquid's most, sour water): said.
    if (!v.PvNote.empty() && VapourPressureKnown(v.PvLiquidFrom) && flows)
        f.Warning("Valve " + v.Number + " vapour pressure is taken as " +
                  ShownFigure(v.PvLiquid, "kPag", UnitsPres) + ", " +
                  ValveVapourSourceText(v.PvLiquidFrom) + ": " + v.PvNote + ".");
    if (v.MDen == "FL") {
        if (!flows) return;
        const std::string source = ValveVapourSourceText(v.PsatFrom);
        // FF's ratio of the vapour pressure to the critical pressure reaches 1 there: said,
        // never taken in silence.
        if (ValveVapourAtCritical(v))
            f.Warning("Valve " + v.Number + " vapour pressure (" +
                      ShownFigure(v.Psat.Calc, "kPag", UnitsPres) + ", " + source +
                      ") lies at or above its critical pressure (" +
                      ShownFigure(v.PcritCalc, "kPag", UnitsPres) +
                      "), where no liquid boils: the FL test takes FF of IEC 60534-2-1 at their "
                      "ratio of 1, at most.");
        if (v.Psat.Calc > v.P1)  // the liquid would have flashed before the valve
            f.Warning("Valve " + v.Number + " liquid at its inlet (" +
                      ShownFigure(v.P1, "kPag", UnitsPres) + ") lies below its vapour pressure (" +
                      ShownFigure(v.Psat.Calc, "kPag", UnitsPres) + ", " + source +
                      "): it cannot reach the valve as a liquid; the FL test takes the "
                      "vapour pressure as the inlet pressure.");
        if (v.Choke != -1) return;
        const bool above = v.Psat.Calc > v.P1;
        f.Warning(
            "Valve " + v.Number + " liquid flow is choked: its drop (" +
            ShownFigure(std::abs(v.DP.Calc), "kPa", UnitsPres) +
            ") reaches its choked drop by IEC 60534-2-1 (" +
            ShownFigure(ValveLiquidChokedDrop(v), "kPa", UnitsPres) + ") at the vapour pressure " +
            (above ? "taken as its inlet pressure, " + ShownFigure(v.P1, "kPag", UnitsPres) + "."
                   : ShownFigure(v.Psat.Calc, "kPag", UnitsPres) + ", " + source + "."));
        return;
    }
    if (!(v.LF > kLFLiquid) || v.PsatFrom != kPvTyped || !flows) return;
    const std::string method =
        "the control valve liquid choked method, " + MethodValveFlashLiq + ", ";
    const double choked = UnlimitedChokedDrop(v);
    if (std::abs(v.DP.Calc) >= choked) {
        f.Warning("Valve " + v.Number + " liquid drop (" +
                  ShownFigure(std::abs(v.DP.Calc), "kPa", UnitsPres) +
                  ") reaches its choked drop by IEC 60534-2-1 (" +
                  ShownFigure(choked, "kPa", UnitsPres) + ") at the vapour pressure " +
                  ShownFigure(v.Psat.Calc, "kPag", UnitsPres) + ", and " + method +
                  "does not limit its flow (FL does).");
    } else if (v.Psat.Calc > v.P2) {
        // Its saturation pressure above the outlet's: the liquid flashes in the valve.
        f.Warning("Valve " + v.Number + " liquid flashes: its saturation pressure (" +
                  ShownFigure(v.Psat.Calc, "kPag", UnitsPres) +
                  ") lies above its outlet pressure (" + ShownFigure(v.P2, "kPag", UnitsPres) +
                  "), and " + method + "does not test the flow for choking.");
    }
}

// A valve choked at a flow below the least the solver carries passes none: said with the
// choked flow of its method (under "FL" that of IEC 60534-2-1 at its FL).
void ChokedBelowLeastFlowCheck(const ValveRec& v, Findings& f) {
    if (v.Choke != -1 || std::abs(v.W) > 1e-9) return;
    const std::string by = v.MDen == "FL" ? " by IEC 60534-2-1 at FL " + GeneralText(v.FL) : "";
    f.Warning("Valve " + v.Number + " is choked at a flow below the least the network solver " +
              "carries (" + ShownFigure(kLeastFlow, "t/h", UnitsFlow) + "): its choked flow" + by +
              " is " + ShownFigure(ValveChokedFlow(v), "t/h", UnitsFlow) + ", and it passes none.");
}

void ValveChecks(const ValveRec& v, int32_t caseNo, Findings& f) {
    ChokedBelowLeastFlowCheck(v, f);
    if (NegativeSense(v.NozIn, v.DP.Calc))
        f.Warning("Valve " + v.Number + " has negative dP in direction of flow.", true);
    if (v.OpenCv > 100 || ValveBeyondFullOpen(v, caseNo))
        f.Warning("Valve " + v.Number + " more than 100 % open.", true);
    LiquidChokeChecks(v, f);
}

// The permanent pressure drop (DPPerm, from the valve's reference line) takes one density for
// the reference line and the valve's inlet line.
void ValvePermanentDropCheck(const ValveRec& v, Findings& f) {
    if (IsLine(v.RefLine) && IsLine(v.NozIn.Line)) {
        const double rho = LineAt(v.RefLine).Tot.DenAvg;
        if (std::abs(rho - LineAt(v.NozIn.Line).Tot.DenAvg) > 0.03 * rho)
            f.Warning("Valve " + v.Number + " permanent dP calc requires constant density.");
    }
}

void CheckValveChecks(const CheckRec& k, Findings& f) {
    if (NegativeSense(k.NozIn, k.DP.Calc))
        f.Warning("Check valve " + k.Number + " has negative dP in direction of flow.");
    if (IdsDiffer(k.NozIn, k.NozOut))
        f.Warning("Check valve " + k.Number + " inlet and outlet pipe IDs differ.");
}

void OrificeChecks(const FORec& o, int32_t caseNo, Findings& f) {
    if (NegativeSense(o.NozIn, o.DP.Calc))
        f.Warning("Flow orifice " + o.Number + " has negative dP in direction of flow.", true);
    if (IdsDiffer(o.NozIn, o.NozOut))
        f.Warning("Flow orifice " + o.Number + " inlet and outlet pipe IDs differ.");
    // A gas's expansion factor holds down to a pressure ratio of 0.75 across the taps; the
    // omega method has its own.
    if (o.LF <= kLFLiquid && o.MDen != "HEMOmega" && std::abs(o.W) > 1e-9) {
        const double ratio = OrificeRf(o.Type, o.BetaO, o.DP.Calc, o.P1);
        if (ratio < kLeastGasOrificeRatio)
            f.Warning("Flow orifice " + o.Number + " pressure ratio p2/p1 " + Fig(ratio) +
                      " is below " + Fig(kLeastGasOrificeRatio) +
                      ", where its gas expansion correlation holds.");
    }
    // A sized line may come out narrower than the typed bore: the orifice is then no
    // restriction at all, whatever beta and drop the summary shows.
    if (const double beta = TypedBoreBeta(o, caseNo); beta >= 1)
        f.Error("Flow orifice " + o.Number + " bore fills its inlet line (beta " + Fig(beta) + ").",
                true);
}

void VesselChecks(const VesselRec& v, Findings& f) {
    const double l = v.LevL.Level.Calc, m = v.LevM.Level.Calc, h = v.LevH.Level.Calc;
    if (v.LevM.Den > 0 && m < h)
        f.Warning("Vessel " + v.Number + " - Medium level below Heavy level.");
    if (v.LevL.Den > 0 && (l < m || l < h))
        f.Warning("Vessel " + v.Number + " - Light level below Medium/Heavy level.");
}

// The line at a tee connection: the one that ends or the one that starts there.
int32_t TeeLine(const TeeRec& t, int32_t k) {
    return t.NozIn[k].Line != 0 ? t.NozIn[k].Line : t.NozOut[k].Line;
}

void TeeChecks(const TeeRec& t, Findings& f) {
    const int32_t a = TeeLine(t, 1), b = TeeLine(t, 3);
    if (a != 0 && b != 0 && std::abs(LineAt(a).Geom.ID.Calc - LineAt(b).Geom.ID.Calc) > 0.01)
        f.Error("Tee " + t.Number + " manifold pipe IDs differ.");
}

}  // namespace

void Findings::Add(FindingLevel level, const std::string& what, bool colour) {
    take_({LevelWord(level) + what, level, kind_, item_, colour, places_});
}

namespace {

// The table and the rows tests add to it.
std::vector<ResultCheck>& Table() {
    static std::vector<ResultCheck> checks = {
        {Kind::Pipe, kToReport,
         [](int32_t i, int32_t caseNo, Findings& f) { LineChecks(LineAt(i), i, caseNo, f); }},
        {Kind::Feed, kToReport,
         [](int32_t i, int32_t, Findings& f) {
             if (gFeed[At(i)].Choke == -1)
                 f.Warning("Choked flow through Feed " + gFeed[At(i)].Number, true);
         }},
        {Kind::Prod, kToReport,
         [](int32_t i, int32_t, Findings& f) {
             if (gProd[At(i)].Choke == -1)
                 f.Warning("Choked flow through Product " + gProd[At(i)].Number, true);
         }},
        {Kind::Pump, kToReport,
         [](int32_t i, int32_t caseNo, Findings& f) { PumpChecks(gPump[At(i)], i, caseNo, f); }},
        {Kind::Pump, kToLog,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveUnusedNote(CurveOf(gPump[At(i)], caseNo), caseNo, f);
         }},
        {Kind::Pump, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             OffCurveCheck(CurveOf(gPump[At(i)], caseNo), caseNo, f);
         }},
        {Kind::Pump, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveFlowBeyond(CurveOf(gPump[At(i)], caseNo), caseNo,
                             !PumpSuctionVapourText(i).empty(), f);
         }},
        {Kind::Pump, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveIntoChokedValves(gPump[At(i)], i, caseNo, f);
         }},
        {Kind::Pump, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveBelowNetwork(gPump[At(i)], i, caseNo, f);
         }},
        {Kind::Pump, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveBelowShutOff(gPump[At(i)], i, caseNo, f);
         }},
        {Kind::Comp, kToReport,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CompressorChecks(gComp[At(i)], i, caseNo, f);
         }},
        {Kind::Comp, kToLog,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveUnusedNote(CurveOf(gComp[At(i)]), caseNo, f);
         }},
        {Kind::Comp, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             OffCurveCheck(CurveOf(gComp[At(i)]), caseNo, f);
         }},
        {Kind::Comp, kToBoth,
         [](int32_t i, int32_t caseNo, Findings& f) {
             CurveFlowBeyond(CurveOf(gComp[At(i)]), caseNo, false, f);
         }},
        {Kind::Valve, kToReport,
         [](int32_t i, int32_t caseNo, Findings& f) { ValveChecks(gValve[At(i)], caseNo, f); }},
        {Kind::Valve, kToLog,
         [](int32_t i, int32_t, Findings& f) { ValvePermanentDropCheck(gValve[At(i)], f); }},
        {Kind::Check, kToReport,
         [](int32_t i, int32_t, Findings& f) { CheckValveChecks(gCheck[At(i)], f); }},
        {Kind::FO, kToReport,
         [](int32_t i, int32_t caseNo, Findings& f) { OrificeChecks(gFO[At(i)], caseNo, f); }},
        {Kind::HX, kToReport,
         [](int32_t i, int32_t, Findings& f) {
             const HXRec& h = gHX[At(i)];
             if (NegativeSense(h.NozIn, h.DP.Calc))
                 f.Warning("Exchanger " + h.Number + " has negative dP in direction of flow.",
                           true);
         }},
        {Kind::Misc, kToReport,
         [](int32_t i, int32_t, Findings& f) {
             const MiscRec& m = gMisc[At(i)];
             if (NegativeSense(m.NozIn, m.DP.Calc))
                 f.Warning("Miscellaneous equip " + m.Number +
                           " has negative dP in direction of flow.");
             if (IdsDiffer(m.NozIn, m.NozOut))
                 f.Warning("Miscellaneous equip " + m.Number +
                           " inlet and outlet pipe IDs differ.");
         }},
        {Kind::Vessel, kToReport,
         [](int32_t i, int32_t, Findings& f) { VesselChecks(gVessel[At(i)], f); }},
        {Kind::Expand, kToReport,
         [](int32_t i, int32_t, Findings& f) {
             if (gExpand[At(i)].Choke == -1)
                 f.Warning("Choked flow through expander " + gExpand[At(i)].Number, true);
         }},
        {Kind::Tee, kToReport, [](int32_t i, int32_t, Findings& f) { TeeChecks(gTee[At(i)], f); }},
    };
    return checks;
}

bool SameRow(const ResultCheck& a, const ResultCheck& b) {
    return a.kind == b.kind && a.places == b.places && a.check == b.check;
}

}  // namespace

const std::vector<ResultCheck>& ResultChecks() {
    return Table();
}

ScopedResultCheck::ScopedResultCheck(const ResultCheck& row) : row_(row) {
    Table().push_back(row);
}

ScopedResultCheck::~ScopedResultCheck() {
    std::vector<ResultCheck>& t = Table();
    const auto own = std::find_if(t.rbegin(), t.rend(),
                                  [this](const ResultCheck& c) { return SameRow(c, row_); });
    if (own != t.rend()) t.erase(std::next(own).base());
}

std::vector<Kind> FindingKinds() {
    std::vector<Kind> kinds;
    for (const ResultCheck& c : ResultChecks())
        if (std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end()) kinds.push_back(c.kind);
    return kinds;
}

void ItemFindings(Kind kind, int32_t item, int32_t caseNo, uint8_t places,
                  const FindingSink& take) {
    for (const ResultCheck& c : ResultChecks())
        if (c.kind == kind && (c.places & places) != 0) {
            Findings f(kind, item, c.places, take);
            c.check(item, caseNo, f);
        }
}

void ForEachFinding(int32_t caseNo, uint8_t places, const FindingSink& take) {
    for (Kind kind : FindingKinds()) {
        for (int32_t i = 1, n = KindCount(kind); i <= n; ++i)
            ItemFindings(kind, i, caseNo, places, take);
        if (kind != Kind::Pipe || (places & kToReport) == 0) continue;
        // The run's own findings about its input follow the lines' in the report; the run log
        // has them already, as the run found them.
        // The whole run took 25 C in place of these temperatures.
        for (const LineTempReset& t : LineTempResets())
            if (IsLine(t.line))
                take({"Warning! Line " + LineAt(t.line).Number +
                          (t.inlet ? " inlet temperature reset." : " outlet temperature reset."),
                      FindingLevel::Warning, Kind::Pipe, t.line, false, kToReport});
        // Inputs the run took although the correlations were not made for them.
        for (const std::string& w : InputWarnings())
            take({w, FindingLevel::Warning, Kind::Pipe, 0, false, kToReport});
        if (const std::string still = NoFlowFinding(caseNo); !still.empty())
            take({still, FindingLevel::Info, Kind::Pipe, 0, false, kToReport});
    }
}

bool EveryWay(int32_t from, Kind selfKind, int32_t self, bool ahead,
              const std::function<bool(Kind, int32_t)>& stop) {
    if (!IsLine(from)) return false;
    const std::vector<LineEndItems> ends = EveryLineEnds();
    std::vector<char> seen(ends.size(), 0);
    std::vector<int32_t> todo{from};
    seen[At(from)] = 1;
    bool reached = false;
    for (size_t next = 0; next < todo.size(); ++next) {
        const int32_t l = todo[next];
        const bool forward = LineAt(l).Tot.Flow.Calc >= 0;
        const auto [kind, index] = forward == ahead ? ends[At(l)].to : ends[At(l)].from;
        if (index == 0 || kind == Kind::Feed || kind == Kind::Prod || kind == Kind::Vessel) {
            reached = true;
            continue;
        }
        if ((kind == selfKind && index == self) || stop(kind, index)) continue;
        // On through the lines the flow leaves the item by (ahead) or enters it by (behind).
        ForEachItemPort(kind, index, [&](PortSide side, int32_t, const PortRec& port) {
            if (!IsLine(port.Line) || seen[At(port.Line)]) return;
            const double f = LineAt(port.Line).Tot.Flow.Calc;
            const bool leaves = (side == PortSide::Out && f > kLeastFlow) ||
                                (side == PortSide::In && f < -kLeastFlow);
            const bool enters = (side == PortSide::In && f > kLeastFlow) ||
                                (side == PortSide::Out && f < -kLeastFlow);
            if (ahead ? leaves : enters) {
                seen[At(port.Line)] = 1;
                todo.push_back(port.Line);
            }
        });
    }
    return !reached;
}

PumpShortfall PumpBelowNetwork(int32_t pump, int32_t caseNo) {
    if (pump < 1 || pump > nPump) return {};
    const PumpRec& p = gPump[At(pump)];
    if (!RunsOnCurve(p, caseNo)) return {};
    const int32_t in = p.NozIn.Line, out = p.NozOut.Line;
    if (!IsLine(in) || !IsLine(out) || !(LineAt(out).Tot.Flow.Calc > kLeastFlow)) return {};
    // Beyond the curve's flows the curve gives no head of its own: the flow is at fault there.
    const double qFirst = p.CurQ[1].Calc, qLast = p.CurQ[At(p.CurNP)].Calc;
    if (!(p.QAct >= std::min(qFirst, qLast) && p.QAct <= std::max(qFirst, qLast))) return {};
    PumpShortfall s;
    // A valve whose drop the case leaves to the network, its flow the way it is drawn: one
    // drawn against its flow, or given its drop, makes energy for reasons of its own.
    const auto making = [&](Kind kind, int32_t at) {
        if (kind != Kind::Valve) return false;
        const ValveRec& v = gValve[At(at)];
        if (!TrimBlanks(GetCaseData(v.DP.Input, caseNo)).empty()) return false;
        const double w = LineAt(v.NozIn.Line).Tot.Flow.Calc;
        const double loss = v.Pin.Calc - v.Pout.Calc;
        // Beyond what rounding leaves of two absolute pressures.
        const double rounding =
            1e-6 * (Patm + std::max(std::abs(v.Pin.Calc), std::abs(v.Pout.Calc)));
        if (w > kLeastFlow && loss < -rounding) {
            if (std::find(s.valves.begin(), s.valves.end(), at) == s.valves.end())
                s.valves.push_back(at);
            s.made = std::max(s.made, -loss);
        }
        return false;
    };
    EveryWay(out, Kind::Pump, pump, true, making);
    EveryWay(in, Kind::Pump, pump, false, making);
    return s;
}

bool NoLineCarriesFlow() {
    for (int32_t j = 1; j <= nPipe; ++j)
        if (LineAt(j).Tot.Flow.Calc != 0) return false;
    return nPipe > 0;
}

std::string NoFlowFinding(int32_t caseNo) {
    if (!NoLineCarriesFlow()) return {};
    return LevelWord(FindingLevel::Info) +
           ("No line carries flow in case " + IntText(caseNo) + ": the network stands still.");
}

void LogItemFindings(Kind kind, int32_t item, int32_t caseNo) {
    const auto logged = [kind](const ResultCheck& c) {
        return c.kind == kind && (c.places & kToLog) != 0;
    };
    if (std::ranges::none_of(ResultChecks(), logged)) return;
    static const std::string kNoNumber;
    const std::string* number = ItemNumber(kind, item);
    const RunLogItem named(KindTitle(kind).data(), number != nullptr ? *number : kNoNumber);
    ItemFindings(kind, item, caseNo, kToLog, [](const CaseFinding& f) { RunLog(f.text); });
}

}  // namespace nolv
