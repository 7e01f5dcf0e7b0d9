// One heat and mole balance over the network: the mole balance solved per component, the heat
// loss of every line, the heat balance, and the exchanger duties.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/solver/min_degree.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"
#include "shared/format_num.h"
#include "thermo/komp_globals.h"

namespace nolv {

namespace {

constexpr StepGuard kBalanceFault("Error! In MolHeatBalance = ", StepCatches::kIndexMemory);

void SolveFailed(int32_t code, const char* what) {
    RunLog("Error! Solution search ABORTED. Return Code " + IntText(code) + ".\r\n" + what);
}

// The fluid along line j, probed by flashes.
LineProbe LineProbeOf(int32_t j) {
    return [j](double h, double x, double t0) { return HWB_LineAt(j, h, x, t0); };
}

// How far (K) the fluid halfway along a line, by enthalpy, may lie from halfway between the
// ends' temperatures before its loss is marched along the line: a temperature that does not
// follow the enthalpy in a straight line (a phase boiling off on the way) has no one capacity
// rate.
constexpr double kProfileBend = 0.01;

// True when the fluid halfway along line p, by enthalpy, lies more than kProfileBend off
// halfway between its ends' temperatures (as last flashed); one probe.
bool ProfileBends(const PipeRec& p, const LineProbe& at) {
    if (p.TempIn == p.TempOut) return false;
    const double mid = (p.TempIn + p.TempOut) / 2;
    return std::fabs(at((p.HIn + p.HOut) / 2, 0.5, mid).t - mid) > kProfileBend;
}

void HeatLossSettings(int32_t j) {
    PipeRec& p = LineToWrite(j);
    PipeGeomRec& g = p.Geom;
    if (!g.Q.Input.empty()) {
        g.UI.Calc = 0;
        g.TSur = 0;
        g.QNTU = 1;
        g.Q.Calc = 0;
        if (g.Q.Input != "T" && std::fabs(p.Tot.Flow.Calc) > 1e-6)
            g.Q.Calc = CaseEntry(g.Q.Input, "Line", p.Number, "heat loss");
        p.HAmb = 0;
        return;
    }
    double tSur = 0;
    g.UI.Calc = Pipe_UValue(p, tSur);
    g.TSur = tSur;
    // Both methods hold the loss within the stream's enthalpy above ambient.
    HWB_StreamAmb(j);
    // A fluid that changes phase along the line (its ends lie apart, or hold two phases whose
    // temperature bends away from a straight line between them) has no one capacity rate for
    // either method to settle on: where the march along it finds the change, it gives the loss.
    const LineProbe at = LineProbeOf(j);
    const EndPhases ends = LineEndPhases(p);
    if (ends == EndPhases::Apart || (ends == EndPhases::Two && ProfileBends(p, at))) {
        if (const auto m = Pipe_QLossProfile(p, at); m && m->phaseChange) {
            g.Q.Calc = m->loss.loss;
            return;
        }
    }
    if (MethodQLoss == "Direct") {
        g.Q.Calc = Pipe_QLossDirect(p);
    } else {
        double ntu = g.QNTU;
        g.Q.Calc = Pipe_QLossNTU(p, ntu);
        g.QNTU = ntu;
    }
}

// The order of a balance system's rows: minimum degree on the first pattern of its size, kept
// for the patterns after. Lines at tees and junctions turn round while the hydraulics settle,
// and each pass that turns one makes a pattern no solve had before (a mixing row names the ends
// that flow into its node): the 42 x 42 hydrocarbon grid's run made six fresh orders of each
// system, 0.18 G instructions, where factorising with the kept order costs 0.02 G more. Any
// order of the rows is one the factoriser can take (it picks each row's pivot as it comes); only
// the fill differs.
RowOrdering KeptRowOrder() {
    auto last = std::make_shared<std::vector<int32_t>>();
    return [last](const SparseMatrix& m, const std::vector<int32_t>& rowOfCol) {
        if (last->size() != static_cast<size_t>(m.Order()))
            *last = MinimumDegreeOrder(PairedGraph(m, rowOfCol));
        return *last;
    };
}

// The balance's two systems and their analyses, kept from one balance to the next: the rows
// of the mole balance serve every component, and the passes of a run share the patterns, so a
// solve after the first replays the analysed factorisation on the new values. The run's own
// (a part of its context): a run's first balance pairs and orders on its own values, so what
// it gives depends on no earlier run.
struct BalanceSystems {
    SparseMatrix mole, heat;
    SolveAnalysis moleAnalysis{KeptRowOrder()}, heatAnalysis{KeptRowOrder()};
};
// Those of balances outside any run (a test's, a benchmark's).
BalanceSystems gOutsideRun;

BalanceSystems& Systems() {
    return RunPart(gOutsideRun);
}

// Settings of a calculated loss that a standalone balance settles: U and the enthalpy at
// ambient now, the loss from the line's flashed ends later.
void SettledLossStart(int32_t j) {
    PipeRec& p = LineToWrite(j);
    double tSur = 0;
    p.Geom.UI.Calc = Pipe_UValue(p, tSur);
    p.Geom.TSur = tSur;
    p.Geom.Q.Calc = 0;
    if (p.Tot.Flow.Calc != 0) HWB_StreamAmb(j);
}

// What one pass of settling found of a line's loss.
struct SettleStep {
    bool settled = true;  // the loss of the last heat solve is within a small fraction of it
    double moved = 0;     // how far (K) the change of loss moves the downstream end
};

// The settled loss of line j from its ends as the last heat solve left them. A line whose ends
// lie in different phases, or whose fluid bends away from a straight line between its ends, is
// marked `marched` and from then on takes its loss from the march along it (Pipe_QLossProfile).
SettleStep SettleLoss(int32_t j, double& share, char& marched) {
    PipeRec& p = LineToWrite(j);
    const double w = p.Tot.Flow.Calc;
    if (w == 0) return {};
    HWB_StreamIn(j);
    HWB_StreamOut(j);
    double tSur = 0;
    p.Geom.UI.Calc = Pipe_UValue(p, tSur);
    p.Geom.TSur = tSur;
    const double q = p.Geom.Q.Calc;
    const LineProbe at = LineProbeOf(j);
    if (!marched) marched = LineEndPhases(p) == EndPhases::Apart || ProfileBends(p, at);
    std::optional<SettledLoss> s;
    if (marched)
        if (const auto m = Pipe_QLossProfile(p, at)) s = m->loss;
    if (!s) s = Pipe_QLossSettled(p, q);
    share = s->share;
    // The downstream end's heat capacity, of its phases by their shares.
    const bool fwd = w >= 0;
    const double lf = fwd ? p.LFOut : p.LFIn;
    const double cp =
        lf * (fwd ? p.Liq.CpOut : p.Liq.CpIn) + (1 - lf) * (fwd ? p.Vap.CpOut : p.Vap.CpIn);
    const double dq = std::fabs(s->loss - q);
    const double moved = cp > 0 ? dq / (1000 * std::fabs(w) * cp) : (dq > 0 ? HUGE_VAL : 0);
    return {dq <= 1e-5 * std::fabs(q) + 1e-3, moved};
}

// How far (K) a line's downstream end may still move from pass to pass, by the change of its
// loss, and the loss count as settled: the tolerance to which its U is found (the outer
// surface temperature).
constexpr double kSettledMove = 0.01;

constexpr int kMaxSettlePasses = 30;

// The guarded steps of one balance: a step that raises a run-time fault is logged and marks
// the balance failed, and the balance goes on with what it has.
struct BalanceSteps {
    int32_t result = 0;
    template <class F>
    void operator()(F&& f) {
        if (!ModelStep(kBalanceFault, f)) result = -1;
    }
};

// The mole balance, solved per component on one set of coefficients, and the compositions of
// the lines it carries normalised (the boundary lines keep theirs). False when a solve fails.
bool BalanceMoles(BalanceSteps& step) {
    const int32_t n = nPipe;
    const int nK = KompUpper();
    BalanceSystems& sys = Systems();
    SparseMatrix& m = sys.mole;
    m.Reset(n, 4 * n);
    std::vector<char> boundary(static_cast<size_t>(n) + 1, 0);
    std::vector<double> sum(static_cast<size_t>(n) + 1, 0.0);
    step([&] { boundary = HWB_BoundaryLines(); });

    step([&] { Mole_MatrixSetup(0, m); });
    for (int k = 1; k <= nK; ++k) {
        step([&] { Mole_MatrixSetup(k, m); });
        // Every component's system has the coefficients of the first: its right-hand side
        // alone is eliminated again.
        const int32_t code =
            k == 1 ? sys.moleAnalysis.SolveKeepingRhsRecord(m) : sys.moleAnalysis.SolveRhs(m);
        if (code != kSolveOk) {
            SolveFailed(code, "Error! Mole compositions not independent.");
            return false;
        }
        const double mw = gKomp[static_cast<size_t>(k)].MW;
        for (int32_t j = 1; j <= n; ++j) {
            PipeRec& p = gPipe[static_cast<size_t>(j)];
            if (!boundary[j]) {
                if (mw == 0) {
                    p.XTot[k] = 0;
                    RunLog("Error! Zero mole weight for comp " + IntText(k));
                } else {
                    p.XTot[k] = m.Rhs(j) / mw;
                }
            }
            sum[j] += p.XTot[k];
        }
    }
    for (int32_t j = 1; j <= n; ++j) {
        if (boundary[j]) continue;
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        for (int k = 1; k <= nK; ++k) p.XTot[k] = sum[j] != 0 ? p.XTot[k] / sum[j] : 0;
    }
    return true;
}

// The streams as the balance carried them, the vessels' splits among them, meet the water and
// steam equations next: each must be water alone where the methods take water alone. False
// (the fault logged) when one is not.
bool StreamsFitTheMethods(BalanceSteps& step) {
    if (!WaterAloneRequired()) return true;
    std::string fault;
    for (int32_t j = 1; j <= nPipe && fault.empty(); ++j)
        step([&] { fault = WaterAloneFault(j, CheckStage::Balance); });
    if (fault.empty()) return true;
    RunLog(fault);
    return false;
}

// Each line's heat loss set up for the heat balance. The result, per line (empty when no line
// needs one): >= 0 where the loss is settled here (a standalone balance) or kept as the share of
// its stream's excess over ambient that the last balance's loss is (keepLosses); -1 elsewhere.
std::vector<double> LossShares(bool settle, bool keepLosses, BalanceSteps& step) {
    const int32_t n = nPipe;
    std::vector<double> share;
    if (settle || keepLosses) share.assign(static_cast<size_t>(n) + 1, -1.0);
    for (int32_t j = 1; j <= n; ++j) {
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        // A line the flow reaches only from a vessel not split yet holds no fluid to flash: no
        // loss is calculated for it until the split upstream gives it one.
        if (p.Geom.Q.Input.empty() && !HoldsComposition(p)) {
            p.Geom.Q.Calc = 0;
            continue;
        }
        if (settle && p.Geom.Q.Input.empty()) {
            share[j] = 0;
            step([&] { SettledLossStart(j); });
        } else if (!keepLosses) {
            step([&] { HeatLossSettings(j); });
        } else if (p.Geom.Q.Input.empty()) {
            // Kept as a share of the upstream excess, the loss follows the balance's enthalpy
            // as the method's loss would, and is the method's where the balance moves nothing.
            step([&] { share[j] = ShareOfExcess(p, p.Geom.Q.Calc).share; });
        }
    }
    return share;
}

// One more pass of settling the losses that a standalone balance settles; true when every one
// has settled. `moved`: the most the pass moved a downstream end, K.
bool SettlePass(std::vector<double>& share, std::vector<char>& marched, double& moved,
                BalanceSteps& step) {
    bool settled = true;
    moved = 0;
    for (int32_t j = 1; j <= nPipe; ++j) {
        if (share[j] < 0) continue;
        step([&] {
            const SettleStep st = SettleLoss(j, share[j], marched[j]);
            settled = settled && st.settled;
            moved = std::max(moved, st.moved);
        });
    }
    return settled;
}

// The heat balance: the energies of the lines' ends solved, their losses from the shares where
// a share is kept, and in a standalone balance solved again until the settled losses stand.
// `entry` gets the energies as the first set-up left them (the ends it flashes included), against
// which the balance's change is measured. False when a feed could not be flashed or a solve fails.
bool BalanceHeat(std::vector<double>& share, bool settle, std::vector<double>& entry,
                 BalanceSteps& step) {
    const int32_t n = nPipe;
    SparseMatrix& h = Systems().heat;
    h.Reset(2 * n, 8 * n);
    const bool anySettled =
        settle && std::any_of(share.begin(), share.end(), [](double f) { return f >= 0; });
    std::vector<char> marched(share.size(), 0);
    double moved = 0;  // the most a pass of settling moved a downstream end, K
    entry.assign(2 * static_cast<size_t>(n) + 1, 0.0);
    for (int pass = 0;; ++pass) {
        int32_t feedsNotFlashed = 0;
        step([&] { feedsNotFlashed = Heat_MatrixSetup(h, share.empty() ? nullptr : &share); });
        if (feedsNotFlashed > 0) return false;
        if (pass == 0) step([] { NoteFeedEnds(); });
        const int32_t code = SolveMatrix(h, Systems().heatAnalysis);
        if (code != kSolveOk) {
            SolveFailed(code, "Error! Enthalpies not independent.");
            return false;
        }
        for (int32_t j = 1; pass == 0 && j <= n; ++j) {
            const PipeRec& p = gPipe[static_cast<size_t>(j)];
            entry[2 * j - 1] = p.HIn + p.KEIn;
            entry[2 * j] = p.HOut + p.KEOut;
        }
        for (int32_t j = 1; j <= n; ++j) {
            PipeRec& p = gPipe[static_cast<size_t>(j)];
            const double e1 = h.Rhs(2 * j - 1), e2 = h.Rhs(2 * j);
            p.HIn = e1 - p.KEIn;
            p.HOut = e2 - p.KEOut;
            if (p.Geom.Q.Input == "T" || (!share.empty() && share[j] >= 0))
                p.Geom.Q.Calc = 1000 * p.Tot.Flow.Calc * (e1 - e2);
        }
        if (!anySettled) return true;
        if (pass == kMaxSettlePasses) {
            // Passes that still move an end (not those that go round within U's own
            // tolerance) have not settled the loss.
            if (!(moved <= kSettledMove))
                RunLog("Warning! Heat loss to ambient not settled in " + IntText(kMaxSettlePasses) +
                       " passes.");
            return true;
        }
        if (SettlePass(share, marched, moved, step)) return true;
    }
}

// How far the heat balance moved the lines' energies from where its first set-up left them:
// the sum over the line ends of the change, kJ/kg, over 100.
double EnergyChange(const std::vector<double>& entry) {
    const SparseMatrix& h = Systems().heat;
    double change = 0;
    for (int32_t j = 1; j <= nPipe; ++j)
        change += std::fabs(entry[2 * j - 1] - h.Rhs(2 * j - 1)) / 100 +
                  std::fabs(entry[2 * j] - h.Rhs(2 * j)) / 100;
    return change;
}

// Each exchanger's duty from the energies of its two lines.
void ExchangerDuties(BalanceSteps& step) {
    for (int32_t i = 1; i <= nHX; ++i) {
        step([&] {
            HXRec& hx = gHX.at(static_cast<size_t>(i));
            const PipeRec& a = LineAt(hx.NozIn.Line);
            const PipeRec& b = LineAt(hx.NozOut.Line);
            hx.Q.Calc = 1000 * a.Tot.Flow.Calc * ((b.HIn + b.KEIn) - (a.HOut + a.KEOut));
        });
    }
}

// One balance: the moles, the streams' check, the losses, the heat, the change it made (added
// to err) and the exchangers' duties. 0, or -1 when a step failed (a solve, a check, a fault).
int32_t Balance(double& err, bool settle, bool keepLosses) {
    BalanceSteps step;
    if (!BalanceMoles(step) || !StreamsFitTheMethods(step)) return -1;
    std::vector<double> share = LossShares(settle, keepLosses, step);
    std::vector<double> entry;
    if (!BalanceHeat(share, settle, entry, step)) return -1;
    err += EnergyChange(entry);
    ExchangerDuties(step);
    return step.result;
}

// A balance that fails leaves the lines' compositions as it found them: what it solved
// before the failure belongs to no balanced state. Of a composition the balance writes the
// fractions of the project's components alone (BalanceMoles), and only those are kept: the
// whole arrays of every line came to a megabyte of fresh pages a balance on the large grids.
int32_t BalanceOrKeep(double& err, bool settle, bool keepLosses = false) {
    const int32_t lines = std::max(0, std::min(nPipe, static_cast<int32_t>(gPipe.size()) - 1));
    const auto width = static_cast<size_t>(std::clamp(KompUpper(), 0, kMaxComp));
    std::vector<double> kept(static_cast<size_t>(lines) * width);
    for (int32_t j = 1; j <= lines; ++j) {
        const auto& x = gPipe[static_cast<size_t>(j)].XTot;
        std::copy_n(x.begin() + 1, width, kept.begin() + static_cast<ptrdiff_t>((j - 1) * width));
    }
    const int32_t rc = Balance(err, settle, keepLosses);
    RecordBalancedFlows();
    if (rc != 0)
        for (int32_t j = 1; j <= lines; ++j)
            std::copy_n(kept.begin() + static_cast<ptrdiff_t>((j - 1) * width), width,
                        gPipe[static_cast<size_t>(j)].XTot.begin() + 1);
    return rc;
}

}  // namespace

int32_t MolHeatBalance(double& err) {
    return BalanceOrKeep(err, false);
}

int32_t MolHeatBalanceKeepingLosses(double& err) {
    return BalanceOrKeep(err, false, true);
}

int32_t MolHeatBalanceSettled(double& err) {
    return BalanceOrKeep(err, true);
}

void InstallHmb() {
    gRunHooks.HWB_CheckInput = HWB_CheckInput;
    gRunHooks.HWB_CheckFlows = HWB_CheckFlows;
    gRunHooks.HWB_SimStart = HWB_SimStart;
    gRunHooks.MolHeatBalance = MolHeatBalance;
    gRunHooks.MolHeatBalanceAlone = MolHeatBalanceSettled;
    gRunHooks.HWB_VesselSplits = HWB_VesselSplits;
    gRunHooks.HWB_BalanceAndSplit = HWB_BalanceAndSplit;
    gRunHooks.HWB_Report = HWB_Report;
    gRunHooks.HWB_FailedFlashes = HWB_FailedFlashes;
    gRunHooks.HWB_TakeDutyCause = HWB_TakeDutyCause;
    gRunHooks.HWB_TakeNoSteadyState = HWB_TakeNoSteadyState;
    gRunHooks.HWB_Unsettled = HWB_Unsettled;
    gRunHooks.ClosedLoops = ClosedLoopsText;
    gRunHooks.LiquidVapourPressure = LiquidVapourPressure;
}

}  // namespace nolv
