// Vessel phase splits: the feeds of each vessel are mixed and flashed at the vessel pressure;
// vapour leaves by outlet 1, liquid by outlet 2 (light liquid when outlet 3 carries the heavy
// one). The same operation flashes every line stream at both ends.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/solver/hydr_solve.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "thermo/flash.h"
#include "thermo/komp_globals.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

// Writes one outlet: the phase's enthalpy (less the line's own kinetic energy) and PH when the
// phase is present, else the vessel temperature and TP; then the phase composition.
void WriteOutlet(int32_t line, bool present, double h, double tK,
                 const std::array<double, kMaxComp + 1>& x, int nK, double& err) {
    PipeRec& p = LineToWrite(line);
    if (present) {
        p.HIn = h - p.KEIn;
        p.FTIn = 3;
    } else {
        p.TempIn = UnitsTFunc(tK, "K", "C");
        p.FTIn = 1;
    }
    for (int k = 1; k <= nK; ++k) {
        err += 1e6 * std::fabs(p.XTot[k] - x[k]);
        p.XTot[k] = x[k];
    }
}

// How far from the vessel's temperature an outlet's phase may land when flashed on its own,
// relative to the absolute temperature: what two searches settle to (each stops within a
// millionth of its temperature), with room.
constexpr double kOutletTSpread = 1e-5;

// One outlet as the split writes it: its line, whether its phase is present, the phase's
// enthalpy and composition.
struct Outlet {
    int32_t line;
    bool present;
    double h;
    const std::array<double, kMaxComp + 1>* x;
};

// The outlets of one flash leave at the vessel's temperature, before their lines' own effects:
// each present phase flashed on its own, from its enthalpy at the vessel's pressure (as its
// line's inlet end will be), must land there. "" when they all do; else what the report says,
// naming every outlet's temperature (an absent phase's outlet takes the vessel's).
std::string OutletsApart(const StreamRec& vessel, const std::vector<Outlet>& outlets) {
    std::string each;
    bool apart = false;
    for (const Outlet& o : outlets) {
        double t = vessel.T;
        if (o.present) {
            StreamRec s;
            s.Name = HmbRightChars(LineAt(o.line).Number, 8) + "_In";
            s.Flags = 1;
            s.T = vessel.T;
            s.P = vessel.P;
            s.H = o.h;
            s.FT = kFlashPH;
            for (int k = 1; k <= kMaxComp; ++k) s.XTotal[k] = (*o.x)[k];
            t = Flash(s) != 0 ? s.T : std::numeric_limits<double>::quiet_NaN();
        }
        if (!(std::fabs(t - vessel.T) <= kOutletTSpread * vessel.T)) apart = true;
        each += (each.empty() ? "" : ", ") + LineAt(o.line).Number + " " +
                (std::isfinite(t) ? FormatPattern(UnitsTFunc(t, "K", UnitsTemp), "0.0##")
                                  : std::string("no state"));
    }
    if (!apart) return {};
    return " outlets leave at different temperatures (" + UnitsTemp + "): " + each +
           ", against the vessel's " +
           FormatPattern(UnitsTFunc(vessel.T, "K", UnitsTemp), "0.0##") +
           ": the phases of its flash do not stand on their own.";
}

// The mixed feed of one vessel as its split flashes it: the mole fractions and the enthalpy
// (with the feeds' kinetic energy); `mixed` false when no inlet gave a composition.
struct VesselFeed {
    std::array<double, kMaxComp + 1> z{};
    double h = 0;
    bool mixed = false;
};

// True when none of vessel v's inlet lines carries flow: it receives nothing.
bool ReceivesNothing(const VesselRec& v) {
    for (int z = 1; z <= 4; ++z)
        if (v.NozIn[z].Line != 0 && LineAt(v.NozIn[z].Line).Tot.Flow.Calc != 0) return false;
    return true;
}

// True when each of vessel v's outlet lines holds a fluid.
bool OutletsHold(const VesselRec& v) {
    for (int z = 1; z <= 4; ++z)
        if (v.NozOut[z].Line != 0 && !HoldsComposition(LineAt(v.NozOut[z].Line))) return false;
    return true;
}

// Splits vessel i. With `unreachedQuiet`, an inlet whose line holds no composition yet (one the
// flow reaches only from a vessel not split yet) is left out without a word.
VesselFeed SplitVessel(int32_t i, VesselRec& v, StreamRec& s, double& err,
                       bool unreachedQuiet = false) {
    const int nK = KompUpper();
    VesselFeed feed;
    // A vessel that receives nothing holds: its outlets carry nothing and keep what they hold
    // (what last left it), so what they weigh, and the pressures their heads give, stay where
    // nothing flows. Flashed afresh, what its idle inlets hold (a phase the vessel upstream
    // lacks, on the edge of forming) would move them from pass to pass. Outlets that hold no
    // fluid yet take what the idle inlets hold, brought to its pressure.
    if (ReceivesNothing(v) && OutletsHold(v)) return feed;
    // Only inlets that flow in and carry a composition are mixed, so their weights sum to one.
    std::array<bool, 5> use{};
    double wf = 0;
    for (int z = 1; z <= 4; ++z) {
        const int32_t line = v.NozIn[z].Line;
        if (line == 0) continue;
        const PipeRec& p = LineAt(line);
        const double w = p.Tot.Flow.Calc;
        if (w < 0 || MolWeight_Mix(p.XTot, gKomp) <= 0) {
            if (!(unreachedQuiet && w >= 0 && !HoldsComposition(p)))
                RunLog("Error! Vessel feed or Mw invalid for HWB. Vessel = " + v.Number);
            continue;
        }
        use[z] = true;
        wf += w;
    }
    std::array<double, kMaxComp + 1> zAmt{};
    double zSum = 0, hSum = 0;
    int noFlow = 0;
    for (int z = 1; z <= 4; ++z) {
        if (!use[z]) continue;
        const PipeRec& p = LineAt(v.NozIn[z].Line);
        const double w = p.Tot.Flow.Calc;
        const double mw = MolWeight_Mix(p.XTot, gKomp);
        for (int k = 1; k <= nK; ++k) {
            const double m = wf != 0 ? p.XTot[k] * w / mw : p.XTot[k];
            zAmt[k] += m;
            zSum += m;
        }
        if (wf != 0) {
            hSum += (p.HOut + p.KEOut) * w / wf;
        } else {
            hSum += p.HOut;
            ++noFlow;
        }
    }
    if (zSum == 0) {
        RunLog("Error! Vessel feed composition invalid. Vessel = " + v.Number);
        return feed;
    }
    s.Flags = 1;
    s.Name = HmbRightChars(v.Number, 8);
    s.T = 300;
    s.P = v.Pres.Calc + Patm;
    s.LiqFracWt = 0;
    s.H = wf != 0 ? hSum : hSum / noFlow;
    s.S = 0;
    s.FT = kFlashPH;
    for (int k = 1; k <= nK; ++k) s.XTotal[k] = zAmt[k] / zSum;
    feed.mixed = true;
    feed.h = s.H;
    feed.z = s.XTotal;
    if (Flash(s) == 0) {
        CountFailedFlash();
        return feed;
    }
    // The outlets carry the feed, a trace too: the phases' compositions are made to sum to it
    // at the flash's fractions, where the flash leaves them to its own tolerance (1e-6 of a
    // mole fraction, 0.1 % of a trace of 0.001).
    if (Flash3Phase == 0 && s.VapFracWt > 0 && s.LiqFracWt > 0) CarryFeed(s, gKomp);

    std::vector<Outlet> outlets = {{v.NozOut[1].Line, s.LiqFracWt < 1, s.VapH, &s.YVap}};
    v.VF.Calc = s.VapFracWt;
    if (v.NozOut[3].Line == 0) {
        const double lw = s.LLiqFracWt + s.HLiqFracWt;
        const double h = lw != 0 ? (s.LLiqH * s.LLiqFracWt + s.HLiqH * s.HLiqFracWt) / lw : 0;
        outlets.push_back({v.NozOut[2].Line, s.LiqFracWt > 0, h, &s.XLiq});
        v.LLF.Calc = lw;
        v.HLF.Calc = 0;
    } else {
        // A flash of two phases gives no heavy liquid: the outlet for it carries nothing.
        if (Flash3Phase == 0)
            HmbNote("Warning! Vessel " + v.Number + " heavy liquid outlet (line " +
                    LineAt(v.NozOut[3].Line).Number +
                    ") carries nothing: the flash has two phases (three-phase flash off).");
        outlets.push_back({v.NozOut[2].Line, s.LLiqFracWt > 0, s.LLiqH, &s.XLLiq});
        v.LLF.Calc = s.LLiqFracWt;
        outlets.push_back({v.NozOut[3].Line, s.HLiqFracWt > 0, s.HLiqH, &s.XHLiq});
        v.HLF.Calc = s.HLiqFracWt;
    }
    for (const Outlet& o : outlets) WriteOutlet(o.line, o.present, o.h, s.T, *o.x, nK, err);
    NoteVesselOutlets(i, OutletsApart(s, outlets));
    return feed;
}

// The vessels of a group named as the run log names them: "Vessel D1", "Vessels D1 and D2",
// "Vessels D1, D2 and D3".
std::string VesselsNamed(const std::vector<int32_t>& vessels) {
    std::string names;
    for (size_t k = 0; k < vessels.size(); ++k)
        names += (k == 0                    ? ""
                  : k + 1 == vessels.size() ? " and "
                                            : ", ") +
                 gVessel[static_cast<size_t>(vessels[k])].Number;
    return (vessels.size() == 1 ? "Vessel " : "Vessels ") + names;
}

// How far a vessel's feed moved from one round to the next, as the run's average error counts
// a split's change: 1e6 per unit of mole fraction (summed over the components) and 1 per
// 100 kJ/kg of enthalpy. A feed that lost or found its mixture has moved without bound.
double FeedMove(const VesselFeed& a, const VesselFeed& b) {
    if (a.mixed != b.mixed) return HUGE_VAL;
    double dz = 0;
    for (int k = 1; k <= kMaxComp; ++k) dz += std::fabs(a.z[k] - b.z[k]);
    return 1e6 * dz + std::fabs(a.h - b.h) / 100;
}

// Vessels that feed each other round a loop: split in the order the flow reaches them, each
// followed by a balance, round after round until no vessel's feed moves by the run's tolerance
// (soserror) from one round to the next; at most MaxIter rounds (2 at least). The first round
// leaves out inlets the loop has not reached yet. Says how many rounds it took, or that the
// feeds did not settle (an error). 0, or kBalanceStepFailed.
int32_t SettleLoop(const VesselGroup& g, double& err, const std::function<bool()>& balance) {
    const std::string who = VesselsNamed(g.vessels) +
                            (g.vessels.size() == 1 ? " feeds itself" : " feed each other") +
                            " round a loop";
    const int32_t most = std::max<int32_t>(MaxIter, 2);
    std::vector<VesselFeed> last(g.vessels.size());
    double moved = 0;
    StreamRec s;
    for (int32_t round = 1; round <= most; ++round) {
        moved = 0;
        for (size_t k = 0; k < g.vessels.size(); ++k) {
            const int32_t i = g.vessels[k];
            const VesselFeed feed =
                SplitVessel(i, gVessel[static_cast<size_t>(i)], s, err, round == 1);
            // A move that is no number keeps the loop from settling.
            if (const double d = FeedMove(feed, last[k]); round > 1 && !(d <= moved)) moved = d;
            last[k] = feed;
            if (!balance()) return kBalanceStepFailed;
        }
        if (round > 1 && moved < soserror) {
            RunLog(who + (g.vessels.size() == 1 ? ": its feed" : ": their feeds") + " settled in " +
                   IntText(round) + " rounds.");
            return 0;
        }
    }
    const std::string how = std::isfinite(moved)
                                ? "the last moved " +
                                      std::string(g.vessels.size() == 1 ? "it" : "them") + " by " +
                                      FormatPattern(moved, "0.00E-##") + " against the tolerance " +
                                      FormatPattern(soserror, "0.00E-##")
                                : "in the last a feed found or lost the composition it mixes";
    RunLog("Error! " + who + (g.vessels.size() == 1 ? ": its feed" : ": their feeds") +
           " did not settle in " + IntText(most) + " rounds (" + how + ").");
    return 0;
}

}  // namespace

int32_t HWB_BalanceAndSplit(double& err, bool alone) {
    int32_t iter = 0;
    // A balance, logged as the balance alone logs its steps; true when it completed.
    auto balance = [&](bool say) {
        if (alone && say) RunLog("Mole and Heat balance (Iter = " + IntText(++iter) + ").");
        return (alone ? MolHeatBalanceSettled(err) : MolHeatBalance(err)) == 0;
    };
    const std::function<bool()> quiet = [&] { return balance(false); };
    const std::vector<std::vector<VesselGroup>> levels = VesselLevels();
    if (!alone && std::any_of(levels.begin(), levels.end(), [](const auto& level) {
            return std::any_of(level.begin(), level.end(),
                               [](const VesselGroup& g) { return g.loop; });
        }))
        CarryFlowsOn(CasePassesMade(), err);
    if (!balance(true)) return kBalanceStepFailed;
    for (size_t l = 0; l < levels.size(); ++l) {
        if (alone) RunLog("Flash vessels.");
        StreamRec s;
        bool loops = false;
        for (const VesselGroup& g : levels[l]) {
            loops = loops || g.loop;
            if (!g.loop)
                for (int32_t i : g.vessels) SplitVessel(i, gVessel[static_cast<size_t>(i)], s, err);
        }
        for (const VesselGroup& g : levels[l])
            if (g.loop && SettleLoop(g, err, quiet) != 0) return kBalanceStepFailed;
        // The last split is balanced by the passes that follow it in a combined run.
        if (!loops && (alone || l + 1 < levels.size()) && !balance(true)) return kBalanceStepFailed;
    }
    return 0;
}

int32_t HWB_VesselSplits(double& err, int32_t mode) {
    if (mode & 1) FlashAllLineStreams();
    if (mode & 2) {
        StreamRec s;
        for (int32_t i = 1; i <= nVessel; ++i)
            SplitVessel(i, gVessel[static_cast<size_t>(i)], s, err);
    }
    return 0;
}

}  // namespace nolv
