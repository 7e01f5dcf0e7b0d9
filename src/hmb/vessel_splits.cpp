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
#include "hmb/loop_hold.h"
#include "hydraulics/solver/hydr_solve.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/comp_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/vessel_rec.h"
#include "platform/run_context.h"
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
                (std::isfinite(t) ? ShownValue(t, "K", UnitsTemp) : std::string("no state"));
    }
    if (!apart) return {};
    return " outlets leave at different temperatures (" + InShownUnit(0, "K", UnitsTemp).unit +
           "): " + each + ", against the vessel's " + ShownValue(vessel.T, "K", UnitsTemp) +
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

// How a split treats the outlets of a vessel that receives nothing: in the passes of a combined
// run (kMark) their lines are marked held, so that neither end is flashed again while it
// receives nothing (HeldOutletLines); a balance alone (kKeep) keeps what they hold and flashes
// them as it finds them.
enum class IdleOutlets { kKeep, kMark };

// The feed of vessel v mixed from its inlets. With `unreachedQuiet`, an inlet whose line holds
// no composition yet (one the flow reaches only from a vessel not split yet) is left out
// without a word.
VesselFeed MixedFeed(const VesselRec& v, bool unreachedQuiet) {
    const int nK = KompUpper();
    VesselFeed feed;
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
    for (int k = 1; k <= nK; ++k) feed.z[static_cast<size_t>(k)] = zAmt[k] / zSum;
    feed.h = wf != 0 ? hSum : hSum / noFlow;
    feed.mixed = true;
    return feed;
}

// The heavy liquid outlet takes the denser of two liquids, by the densities the flash reports.
// Where the heavy component named in the options is the more in the lighter liquid, the two
// disagree: the balance notes it, naming both liquids' densities.
void NoteHeavyComponentAbove(const VesselRec& v, const StreamRec& s) {
    if (Flash3Phase == 0 || !(s.LLiqFracWt > 0) || !(s.HLiqFracWt > 0)) return;
    const int h = HeavyKey(s.XTotal, gKomp);
    if (h == 0 || !(s.XLLiq[static_cast<size_t>(h)] > s.XHLiq[static_cast<size_t>(h)])) return;
    const std::string unit = InShownUnit(0, "kg/m3", UnitsDen).unit;
    HmbNote("Warning! Vessel " + v.Number + " heavy component " +
            gKomp[static_cast<size_t>(h)].Name.Trimmed() +
            " is the more in its light liquid (line " + LineAt(v.NozOut[2].Line).Number + ", " +
            ShownValue(s.LLiqDen, "kg/m3", UnitsDen) + " " + unit +
            ") than in its heavy liquid (line " + LineAt(v.NozOut[3].Line).Number + ", " +
            ShownValue(s.HLiqDen, "kg/m3", UnitsDen) + " " + unit +
            "): the heavy liquid outlet takes the denser liquid.");
}

// A split into one phase sends the whole feed out by its outlet, its composition and its
// enthalpy (the flash's specification). The flash's phase may lack a little of it: one of its
// trials held a phase too small to tell from its search's own step (a liquid fed at its bubble
// point, a hair past it), which it dropped, and that phase's moles would go missing with it.
void CarryFeedInOnePhase(StreamRec& s) {
    if (s.VapFracWt >= 1) {
        s.YVap = s.XTotal;
        s.VapH = s.H;
    } else if (s.VapFracWt <= 0 && s.HLiqFracWt <= 0) {
        s.XLLiq = s.XTotal;
        s.XLiq = s.XTotal;
        s.LLiqH = s.H;
    } else if (s.VapFracWt <= 0 && s.LLiqFracWt <= 0) {
        s.XHLiq = s.XTotal;
        s.XLiq = s.XTotal;
        s.HLiqH = s.H;
    }
}

// Flashes the mixed feed of vessel i at its pressure, by its enthalpy or, where liqFrac is
// given, at that liquid weight fraction, and writes its phases into the outlet lines and its
// split fractions into the vessel. A failed flash leaves both as they were: false.
bool SplitFeed(int32_t i, VesselRec& v, StreamRec& s, const VesselFeed& feed, double& err,
               double liqFrac = std::numeric_limits<double>::quiet_NaN()) {
    const int nK = KompUpper();
    s.Flags = 1 | kStreamKeepSmallPhase;
    s.Name = HmbRightChars(v.Number, 8);
    s.T = 300;
    s.P = v.Pres.Calc + Patm;
    s.LiqFracWt = std::isfinite(liqFrac) ? liqFrac : 0;
    s.H = feed.h;
    s.S = 0;
    s.FT = std::isfinite(liqFrac) ? kFlashPF : kFlashPH;
    for (int k = 1; k <= nK; ++k) s.XTotal[k] = feed.z[static_cast<size_t>(k)];
    if (Flash(s) == 0) {
        CountFailedFlash();
        return false;
    }
    // The outlets carry the feed, a trace too: the phases' compositions are made to sum to it
    // at the flash's fractions, where the flash leaves them to its own tolerance (1e-6 of a
    // mole fraction, 0.1 % of a trace of 0.001).
    if (Flash3Phase == 0 && s.VapFracWt > 0 && s.LiqFracWt > 0) CarryFeed(s, gKomp);
    CarryFeedInOnePhase(s);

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
        NoteHeavyComponentAbove(v, s);
        outlets.push_back({v.NozOut[2].Line, s.LLiqFracWt > 0, s.LLiqH, &s.XLLiq});
        v.LLF.Calc = s.LLiqFracWt;
        outlets.push_back({v.NozOut[3].Line, s.HLiqFracWt > 0, s.HLiqH, &s.XHLiq});
        v.HLF.Calc = s.HLiqFracWt;
    }
    for (const Outlet& o : outlets) WriteOutlet(o.line, o.present, o.h, s.T, *o.x, nK, err);
    NoteVesselOutlets(i, OutletsApart(s, outlets), s.VapFracWt);
    return true;
}

// A vessel that receives nothing holds: its outlets carry nothing and keep what they hold (what
// last left it), so what they weigh, and the pressures their heads give, stay where nothing
// flows. Flashed afresh, what its idle inlets hold (a phase the vessel upstream lacks, on the
// edge of forming) would move them from pass to pass; and so would what its outlets hold,
// flashed again at each pass's pressure where it stands at a bubble point that the head it gives
// as a liquid, and not as two phases, carries back and forth (IdleOutlets::kMark). Outlets that
// hold no fluid yet take what the idle inlets hold, brought to its pressure. True when vessel v
// holds.
bool HoldsIdle(const VesselRec& v, IdleOutlets idle) {
    const bool holds = ReceivesNothing(v) && OutletsHold(v);
    if (idle == IdleOutlets::kMark) MarkOutletsHeld(v, holds);
    return holds;
}

// Splits vessel i: its feed mixed from its inlets (MixedFeed) and split (SplitFeed), unless it
// holds (HoldsIdle). The feed it split, not mixed when it split none.
VesselFeed SplitVessel(int32_t i, VesselRec& v, StreamRec& s, double& err,
                       IdleOutlets idle = IdleOutlets::kKeep, bool unreachedQuiet = false) {
    if (HoldsIdle(v, idle)) return {};
    const VesselFeed feed = MixedFeed(v, unreachedQuiet);
    if (feed.mixed) SplitFeed(i, v, s, feed, err);
    return feed;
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

// The least cosine between a loop's last two steps of a vessel's feed for them to go one way,
// and the most a round carries the feed on along them, as a multiple of the plain round's step:
// a round of a recycle of 1000 times its make-up (which takes 0.999 of the way round) still
// gets there.
constexpr double kFeedOneWay = 0.99;
constexpr double kMostFeedCarried = 1000;

// A vessel's feed round a loop from round to round: the feed it split in the last two rounds
// (in1, the last; in2), the feed that mixed from the inlets in the last round (out1, what in2
// gave), the rounds since one was carried on, the share of its step the loop kept in the
// last round (NaN where the rounds did not measure one), and the share the rounds last measured,
// which a carry does not change (NaN where the last measure found no one way).
struct FeedCarry {
    VesselFeed in1, in2, out1;
    int32_t seen = 0;
    int32_t plain = 0;
    double share = std::numeric_limits<double>::quiet_NaN();
    double measured = std::numeric_limits<double>::quiet_NaN();
};
// How far two rounds' shares may lie apart, as a part of what the loop leaves of a step
// (1 - s), for the rounds to take the same way: a feed is carried on only along a way the loop
// keeps to.
constexpr double kSteadyShare = 0.1;

// The feed's scaled components as FeedMove counts them, the mole fractions by 1e6 and the
// enthalpy by 1/100 (kJ/kg), but for the component `main`: what it holds is 1 less the others,
// and a mole fraction near 1 moves in steps of its rounding (1e-16, 1e-10 scaled), which a
// loop's last rounds may take a few of a round.
template <class F>
void ForScaled(const VesselFeed& a, int main, F&& f) {
    const int nK = KompUpper();
    for (int k = 1; k <= nK; ++k)
        if (k != main) f(k, 1e6 * a.z[static_cast<size_t>(k)]);
    f(0, a.h / 100);
}

// The component a feed holds most of.
int MainComponent(const VesselFeed& a) {
    int main = 1;
    for (int k = 2; k <= KompUpper(); ++k)
        if (a.z[static_cast<size_t>(k)] > a.z[static_cast<size_t>(main)]) main = k;
    return main;
}

// The feed vessel k of a loop splits this round, from the feed mixed from its inlets. Round after
// round the loop's balance takes each feed a like share nearer where it settles; where its last
// two steps go one way, the second a share s of the first, and the round before kept the same
// share (within kSteadyShare), the feed is carried on along that way by the secant of those
// rounds (s / (1 - s) of the step after plain rounds, at most kMostFeedCarried times it, no mole
// fraction past half its way to 0, the enthalpy no further than `most` kJ/kg from the feed
// split last), and the rounds after are plain ones until the share is measured again. The loop
// settles at the same feeds: there a round moves none.
VesselFeed CarriedFeed(FeedCarry& c, const VesselFeed& mixed, double most) {
    if (!mixed.mixed) {
        c = FeedCarry{};
        return mixed;
    }
    VesselFeed next = mixed;
    if (c.seen >= 2 && c.plain >= 2 && c.in1.mixed && c.in2.mixed && c.out1.mixed) {
        // g_b = mixed - in1 (the last step), g_a = out1 - in2, dF = in1 - in2.
        std::array<double, kMaxComp + 1> gb{}, ga{}, df{}, base{};
        const int main = MainComponent(c.in1);
        ForScaled(mixed, main, [&](int k, double v) { gb[static_cast<size_t>(k)] = v; });
        ForScaled(c.in1, main, [&](int k, double v) {
            gb[static_cast<size_t>(k)] -= v;
            df[static_cast<size_t>(k)] = v;
            base[static_cast<size_t>(k)] = v;
        });
        ForScaled(c.out1, main, [&](int k, double v) { ga[static_cast<size_t>(k)] = v; });
        ForScaled(c.in2, main, [&](int k, double v) {
            ga[static_cast<size_t>(k)] -= v;
            df[static_cast<size_t>(k)] -= v;
        });
        // The main component moves as the others do, the other way.
        const auto m = static_cast<size_t>(main);
        for (size_t k = 1; k <= static_cast<size_t>(KompUpper()); ++k)
            if (k != m) gb[m] -= gb[k];
        base[m] = 1e6 * c.in1.z[m];
        double dd = 0, dg = 0, gg = 0, den = 0;
        for (size_t k = 0; k <= static_cast<size_t>(KompUpper()); ++k) {
            if (k == m) continue;
            dd += df[k] * df[k];
            dg += df[k] * gb[k];
            gg += gb[k] * gb[k];
            den += df[k] * (ga[k] - gb[k]);
        }
        double a = den > 0 ? dd / den : 0;
        const bool oneWay = dd > 0 && gg > 0 && dg / std::sqrt(dd * gg) > kFeedOneWay && a > 1;
        const double share = oneWay ? 1 - 1 / a : std::numeric_limits<double>::quiet_NaN();
        const bool steady = std::fabs(share - c.share) <= kSteadyShare * (1 - share);
        c.share = share;
        c.measured = share;
        if (oneWay && steady) {
            a = std::min(a, kMostFeedCarried);
            if (gb[0] != 0) a = std::min(a, most / std::fabs(100 * gb[0]));
            for (size_t k = 1; k <= static_cast<size_t>(KompUpper()); ++k)
                if (gb[k] < 0) a = std::min(a, base[k] / -gb[k] / 2);
            VesselFeed carried = c.in1;
            carried.h += a * gb[0] * 100;
            for (size_t k = 1; k <= static_cast<size_t>(KompUpper()); ++k)
                carried.z[k] += a * gb[k] / 1e6;
            if (a > 1) {
                next = carried;
                c.plain = 0;
                c.share = std::numeric_limits<double>::quiet_NaN();
            }
        }
    }
    c.in2 = c.in1;
    c.out1 = mixed;
    c.in1 = next;
    ++c.seen;
    ++c.plain;
    return next;
}

// How far each vessel's feed enthalpy moved over the rounds of the last pass of a case of a
// combined run (kJ/kg, elements 1..nVessel), and the passes the case had made when that pass's
// balance began (the run's own, a part of its context).
struct PassMoves {
    int32_t pass = -1;
    std::vector<double> h;
    std::vector<ShareHold> holds;  // per loop, by its first vessel
    std::string noSteadyState;     // what a hold found, until the run's driver takes it
};
PassMoves gMovesOutsideRun;

PassMoves& Moves() {
    return RunPart(gMovesOutsideRun);
}

// What the passes hold of a loop's splits (HoldLoopShare): per vessel, the liquid fraction its
// split is flashed at (NaN: its feed's own, by its enthalpy); and what the rounds found: whether
// its flash failed, and, where flashed at a fraction held, its feed's enthalpy less that of the
// flash (kJ/kg).
struct LoopSplitsHeld {
    std::vector<double> liqFrac;
    std::vector<char> failed;
    std::vector<double> gap;
};

// Vessels that feed each other round a loop: split in the order the flow reaches them, each
// followed by a balance, round after round until no vessel's feed moves by the run's tolerance
// (soserror) from one round to the next; at most MaxIter rounds (3 at least). Each feed is
// carried on along its last steps (CarriedFeed), a carry counting as the round's move, and the
// loop settles from the third round on, the first that can measure the share of its step a
// round keeps: a plain round's move is only the part 1 - s of the way still to go, so a feed the
// rounds take a share s of the way moves by its move over 1 - s. A round's move is that of the
// feed and of what the pass's error counts of it (its outlets, its balance's energies), the
// larger. The first round leaves out inlets the loop has not reached yet. Says how many rounds it
// took, or that the feeds did not settle (an error). 0, or kBalanceStepFailed.
//
// In the passes of a combined run (lastMoves given: how far each vessel's feed enthalpy moved
// over the last pass's rounds, 0 where no pass before had rounds), the flows the rounds carry
// are a pass's, which may not close yet: the steady state of a loop on flows that do not hold
// their mass lies where no state of the plant does (a hot-oil loop whose drum received 41 t/h and
// gave 6.4 was carried to its whole feed boiled off, and its bleed ran backwards ever after).
// Beyond its first three rounds, a pass moves each feed's enthalpy no further than the last pass
// moved it, its carries included, and the rounds end when that is spent: the passes that follow
// take it on from there.
int32_t SettleLoop(const VesselGroup& g, double& err, IdleOutlets idle,
                   const std::function<bool()>& balance, const std::vector<double>* lastMoves,
                   LoopSplitsHeld& held) {
    held.failed.assign(g.vessels.size(), 0);
    held.gap.assign(g.vessels.size(), std::numeric_limits<double>::quiet_NaN());
    held.liqFrac.resize(g.vessels.size(), std::numeric_limits<double>::quiet_NaN());
    const std::string who = VesselsNamed(g.vessels) +
                            (g.vessels.size() == 1 ? " feeds itself" : " feed each other") +
                            " round a loop";
    const int32_t most = std::max<int32_t>(MaxIter, 3);
    const size_t n = g.vessels.size();
    std::vector<VesselFeed> first(n), last(n);
    std::vector<FeedCarry> carry(n);
    // What each feed's enthalpy may still move in this pass, kJ/kg.
    std::vector<double> room(n, HUGE_VAL);
    for (size_t k = 0; k < n && lastMoves; ++k) room[k] = (*lastMoves)[g.vessels[k]];
    double moved = 0;
    StreamRec s;
    for (int32_t round = 1; round <= most; ++round) {
        moved = 0;
        for (size_t k = 0; k < n; ++k) {
            const int32_t i = g.vessels[k];
            VesselRec& v = gVessel[static_cast<size_t>(i)];
            VesselFeed feed;
            const double before = err;
            if (!HoldsIdle(v, idle)) {
                const VesselFeed mixed = MixedFeed(v, round == 1);
                if (round == 1) first[k] = mixed;
                feed = CarriedFeed(carry[k], mixed, round >= 3 ? room[k] : 0);
                if (round >= 3 && feed.mixed && last[k].mixed)
                    room[k] -= std::fabs(feed.h - last[k].h);
                held.failed[k] = feed.mixed && !SplitFeed(i, v, s, feed, err, held.liqFrac[k]);
                if (feed.mixed && !held.failed[k] && std::isfinite(held.liqFrac[k]))
                    held.gap[k] = feed.h - s.H;
            } else {
                carry[k] = FeedCarry{};
            }
            const double feedMove = FeedMove(feed, last[k]);
            last[k] = feed;
            if (!balance()) return kBalanceStepFailed;
            // A move that is no number keeps the loop from settling. Where the rounds measured
            // the share of a step the loop keeps, s, the move counts with what the rounds still
            // have to go at that share: d / (1 - s).
            double d = std::max(feedMove, err - before);
            if (const double kept = carry[k].measured; kept > 0 && kept < 1) d /= 1 - kept;
            if (round > 1 && !(d <= moved)) moved = d;
        }
        if (lastMoves)
            for (size_t k = 0; k < n; ++k)
                Moves().h[g.vessels[k]] =
                    first[k].mixed && last[k].mixed ? std::fabs(last[k].h - first[k].h) : 0;
        if (round > 2 && moved < soserror) {
            RunLog(who + (n == 1 ? ": its feed" : ": their feeds") + " settled in " +
                   IntText(round) + " rounds.");
            return 0;
        }
        if (round > 2 && std::none_of(room.begin(), room.end(), [](double r) { return r > 0; }))
            return 0;
    }
    const std::string how = std::isfinite(moved)
                                ? "the last moved " + std::string(n == 1 ? "it" : "them") + " by " +
                                      FormatPattern(moved, "0.00E-##") + " against the tolerance " +
                                      FormatPattern(soserror, "0.00E-##")
                                : "in the last a feed found or lost the composition it mixes";
    // In the passes of a combined run the next pass goes on from where the rounds end, and the
    // case's convergence test counts what they still move: only a balance alone ends here.
    RunLog(std::string(lastMoves ? "" : "Error! ") + who +
           (n == 1 ? ": its feed" : ": their feeds") + " did not settle in " + IntText(most) +
           " rounds (" + how + (lastMoves ? "); the next pass goes on from there." : ")."));
    return 0;
}

// The fraction of vessel v's split to its outlet z (1 vapour, 2 liquid, 3 heavy liquid).
double& SplitFraction(VesselRec& v, int z) {
    return z == 1 ? v.VF.Calc : z == 2 ? v.LLF.Calc : v.HLF.Calc;
}

// The share of the flow into vessel v that the lines of its outlets `round` carry; NaN where
// nothing flows in.
double FlowShare(const VesselRec& v, const std::array<char, 4>& round) {
    double in = 0, out = 0;
    for (int z = 1; z <= 4; ++z)
        if (v.NozIn[z].Line != 0) in += std::max(0.0, LineAt(v.NozIn[z].Line).Tot.Flow.Calc);
    for (int z = 1; z <= 3; ++z)
        if (round[static_cast<size_t>(z)] && v.NozOut[z].Line != 0)
            out += std::max(0.0, LineAt(v.NozOut[z].Line).Tot.Flow.Calc);
    return in > 0 ? out / in : std::numeric_limits<double>::quiet_NaN();
}

// Sets the fractions of vessel v's split so that `share` goes to its outlets `round` and the
// rest to its other outlets, each side in the proportions its split gave (evenly over the
// outlets with a line where it gave that side nothing).
void SetSplitShare(VesselRec& v, const std::array<char, 4>& round, double share) {
    for (const bool side : {true, false}) {
        const double want = side ? share : 1 - share;
        double had = 0;
        int lines = 0;
        for (int z = 1; z <= 3; ++z) {
            if ((round[static_cast<size_t>(z)] != 0) != side || v.NozOut[z].Line == 0) continue;
            had += SplitFraction(v, z);
            ++lines;
        }
        for (int z = 1; z <= 3; ++z) {
            if ((round[static_cast<size_t>(z)] != 0) != side || v.NozOut[z].Line == 0) continue;
            double& f = SplitFraction(v, z);
            f = had > 0 ? f * want / had : want / lines;
        }
    }
}

// The latent heat of a feed of mole fractions z at pressure pAbs (kPa): the enthalpy of its
// dew point less that of its bubble point, kJ/kg; NaN where either flash fails.
double LatentHeat(const std::array<double, kMaxComp + 1>& z, double pAbs) {
    std::array<double, 2> h{};
    for (int k = 0; k < 2; ++k) {
        StreamRec s;
        s.Flags = 1;
        s.Name = "Latent";
        s.T = 300;
        s.P = pAbs;
        s.FT = kFlashPF;
        s.LiqFracWt = k;
        for (int c = 1; c <= kMaxComp; ++c) s.XTotal[c] = z[static_cast<size_t>(c)];
        if (Flash(s) == 0) return std::numeric_limits<double>::quiet_NaN();
        h[static_cast<size_t>(k)] = s.H;
    }
    return h[0] - h[1];
}

// The share a hold starts from where loop g carries nothing round: the circulation that the
// least of the duties on its way round needs to boil or condense it (the duty over the latent
// heat of the feed of vessel `at` at its pressure) against the flow that enters the loop. NaN
// where no duty lies on the way round or nothing enters.
double StartShare(const VesselGroup& g, const LoopWays& ways, size_t at, double& latent) {
    const VesselRec& v = gVessel[static_cast<size_t>(g.vessels[at])];
    const VesselFeed feed = MixedFeed(v, true);
    latent = feed.mixed ? LatentHeat(feed.z, v.Pres.Calc + Patm) : 0;
    double duty = HUGE_VAL;
    for (int32_t i = 1; i <= nHX; ++i) {
        const HXRec& hx = gHX[static_cast<size_t>(i)];
        const int32_t line = hx.NozIn.Line;
        if (line < 1 || static_cast<size_t>(line) >= ways.passed.size() ||
            !ways.passed[static_cast<size_t>(line)])
            continue;
        const double q = std::fabs(CaseEntry(hx.Q.Input, "HX", hx.Number, "duty"));
        if (q > 0) duty = std::min(duty, q);
    }
    double enters = 0;
    for (int32_t w : g.vessels) {
        const VesselRec& u = gVessel[static_cast<size_t>(w)];
        for (int z = 1; z <= 4; ++z) {
            const int32_t line = u.NozIn[z].Line;
            if (line != 0 && !ways.passed[static_cast<size_t>(line)])
                enters += std::max(0.0, LineAt(line).Tot.Flow.Calc);
        }
    }
    if (!(latent > 0) || !std::isfinite(duty) || !(enters > 0))
        return std::numeric_limits<double>::quiet_NaN();
    const double round = duty / latent / 1000;  // t/h
    return round / (round + enters);
}

// The hold of loop g for this pass: what the last pass left, or a fresh one where that pass
// was not the one before.
ShareHold& HoldOf(const VesselGroup& g, int32_t passes) {
    PassMoves& moves = Moves();
    if (moves.holds.size() != static_cast<size_t>(nVessel) + 1)
        moves.holds.assign(static_cast<size_t>(nVessel) + 1, ShareHold{});
    ShareHold& h = moves.holds[static_cast<size_t>(g.vessels.front())];
    if (h.pass < 0 || passes != h.pass + 1) h = ShareHold{};
    h.pass = passes;
    return h;
}

// The way loop g goes round, vessel by vessel (the held one, `at`, left out): 0 where a vessel
// sends nothing round, 2 where it sends all of its feed, 1 where it sends a part. A receiver
// whose feed begins to boil leaves the way it went (2 to 1).
std::vector<char> LoopBranch(const VesselGroup& g, const LoopWays& ways, size_t at) {
    std::vector<char> branch(g.vessels.size(), 0);
    for (size_t k = 0; k < g.vessels.size(); ++k) {
        if (k == at) continue;
        const double s = SplitShare(gVessel[static_cast<size_t>(g.vessels[k])], ways.outlets[k]);
        branch[k] = s <= 0 ? 0 : s >= 1 ? 2 : 1;
    }
    return branch;
}

// What the passes found beyond the loop's way at the share held: the flashes that failed, or
// the split of the first vessel that left the way it went.
std::string OffBranchText(const VesselGroup& g, const LoopWays& ways, const std::vector<char>& from,
                          const std::vector<char>& now, bool failed) {
    if (failed) return "flashes on the loop fail";
    for (size_t k = 0; k < g.vessels.size() && k < from.size() && k < now.size(); ++k) {
        if (from[k] == now[k]) continue;
        const VesselRec& v = gVessel[static_cast<size_t>(g.vessels[k])];
        const char* was = from[k] == 2 ? "all" : from[k] == 0 ? "none" : "a part";
        return "Vessel " + v.Number + " sends " +
               FormatPattern(SplitShare(v, ways.outlets[k]), "0.000000") +
               " of its feed round, not " + was;
    }
    return "the loop leaves the way it went round";
}

// The flow into vessel v, t/h.
double FlowInto(const VesselRec& v) {
    double in = 0;
    for (int z = 1; z <= 4; ++z)
        if (v.NozIn[z].Line != 0) in += std::max(0.0, LineAt(v.NozIn[z].Line).Tot.Flow.Calc);
    return in;
}

// The duties and machines on loop g's way round, in words: "Exchanger EVAP (3.1 GJ/h),
// Exchanger COND (-5.52 GJ/h) and Compressor K1".
std::string ItemsRound(const LoopWays& ways) {
    auto on = [&](int32_t line) {
        return line >= 1 && static_cast<size_t>(line) < ways.passed.size() &&
               ways.passed[static_cast<size_t>(line)];
    };
    std::vector<std::string> items;
    for (int32_t i = 1; i <= nHX; ++i) {
        const HXRec& hx = gHX[static_cast<size_t>(i)];
        const double q = CaseEntry(hx.Q.Input, "HX", hx.Number, "duty");
        if (on(hx.NozIn.Line) && q != 0)
            items.push_back("Exchanger " + hx.Number + " (" + ShownFigure(q, "kJ/h", UnitsHW) +
                            ")");
    }
    for (int32_t i = 1; i <= nComp; ++i)
        if (on(gComp[static_cast<size_t>(i)].NozIn.Line))
            items.push_back("Compressor " + gComp[static_cast<size_t>(i)].Number);
    for (int32_t i = 1; i <= nPump; ++i)
        if (on(gPump[static_cast<size_t>(i)].NozIn.Line))
            items.push_back("Pump " + gPump[static_cast<size_t>(i)].Number);
    return ListedNames(items);
}

// What a hold that found no steady state says: the shares judged and what their residuals come
// to, where the loop leaves its way, and the items that set its energy.
std::string NoSteadyStateText(const VesselGroup& g, const LoopWays& ways, const ShareHold& h,
                              const VesselRec& held, double cRoot) {
    const std::string hw = UnitsHW;
    const bool short_ = h.rLast < 0;
    auto share = [](double x) { return FormatPattern(x, "0.0000"); };
    auto energy = [&](double e) { return ShownFigure(std::fabs(e), "kJ/h", hw); };
    std::string text =
        VesselsNamed(g.vessels) + " have no steady state the passes reach: at " +
        IntText(h.judged) + " shares from " + share(h.xFirst) + " to " + share(h.x) +
        " of its feed that Vessel " + held.Number + " was held to send round, the feed held " +
        energy(h.eFirst) + " to " + energy(h.eLast) + (short_ ? " less" : " more") +
        " than its split at that share takes (" + FormatPattern(std::fabs(h.rFirst), "0.000") +
        " to " + FormatPattern(std::fabs(h.rLast), "0.000") +
        " of its latent heat), never crossing zero; " +
        (std::isfinite(cRoot) && cRoot > 0 &&
                 (cRoot - h.cLast) * (h.xWall / (1 - h.xWall) - h.cLast) > 0
             ? "by the line through the last two it would close only at " +
                   share(cRoot / (1 + cRoot))
             : std::string("the last two move it away from closing")) +
        ", and at " + share(h.xWall) + " " + h.wallWhy + ". ";
    return text + "The duties and machines on the way round (" + ItemsRound(ways) + ") " +
           (short_ ? "take more energy from the loop than they give it"
                   : "give the loop more energy than they take from it") +
           ": change a duty, or let the loop's flow leave or enter it in another way.";
}

// Starts the hold of loop g where the pass calls for one (HoldLoopShare): the vessel, the share
// it starts from, what it starts with, and the run log's line. False where no hold starts.
bool StartLoopHold(const VesselGroup& g, const LoopWays& ways, ShareHold& h,
                   const LoopSplitsHeld& held) {
    const size_t n = g.vessels.size();
    auto vessel = [&](size_t k) -> VesselRec& {
        return gVessel[static_cast<size_t>(g.vessels[k])];
    };
    // One outlet round, the vapour's or the liquid's, and no heavy liquid.
    auto holdable = [&](size_t k) {
        const std::array<char, 4>& round = ways.outlets[k];
        return round[1] + round[2] == 1 && !round[3] && vessel(k).NozOut[3].Line == 0;
    };
    double xf = 1, xs = 1;
    std::vector<double> asked(n), carried(n);
    for (size_t k = 0; k < n; ++k) {
        asked[k] = SplitShare(vessel(k), ways.outlets[k]);
        carried[k] = FlowShare(vessel(k), ways.outlets[k]);
        xs *= asked[k];
        xf *= carried[k];
    }
    const auto failed = std::find(held.failed.begin(), held.failed.end(), 1);
    const bool runsAway = RunsAway(h, xs - xf);
    size_t at = n;
    std::string why;
    double x = std::numeric_limits<double>::quiet_NaN();
    if (xf == 0 && failed != held.failed.end()) {
        at = static_cast<size_t>(failed - held.failed.begin());
        if (!holdable(at)) return false;
        x = StartShare(g, ways, at, h.latent);
        why = " carry nothing round their loop while " + std::string(n == 1 ? "its" : "their") +
              " duties fall on what enters it";
    } else if (runsAway) {
        // The vessel whose split asks furthest from what its flows carry.
        for (size_t k = 0; k < n; ++k)
            if (holdable(k) && !held.failed[k] &&
                (at == n || std::fabs(asked[k] - carried[k]) > std::fabs(asked[at] - carried[at])))
                at = k;
        if (at == n) return false;
        const VesselFeed feed = MixedFeed(vessel(at), true);
        h.latent = feed.mixed ? LatentHeat(feed.z, vessel(at).Pres.Calc + Patm) : 0;
        if (!(h.latent > 0)) return false;
        x = xf;
        why =
            " run away from the share their flows carry round their loop (the gap between "
            "it and what their splits ask doubled " +
            IntText(h.growing) + " times over in passes running)";
    } else {
        return false;
    }
    double others = 1;
    for (size_t k = 0; k < n; ++k)
        if (k != at) others *= SplitShare(vessel(k), ways.outlets[k]);
    if (!StartHold(h, at, ways.outlets[at][1] ? 1 : 2, x, others)) return false;
    h.failedAt = HWB_FailedFlashes();
    h.startBranch = LoopBranch(g, ways, at);
    RunLog(VesselsNamed(g.vessels) + why + ": the passes hold the share Vessel " +
           vessel(at).Number + " sends round, from " + FormatPattern(h.x, "0.0000") +
           ", until its split asks for it.");
    return true;
}

// A loop whose duties fall on its circulation stands still only where the vessel that boils
// (or condenses) its flow sends round the share the flows carry. With fixed duties and a
// machine whose work grows with the flow, the larger the circulation, the nearer the suction
// drum's feed comes to its dew point: its split asks for more the more the flows carry, and
// the passes, each handing the hydraulics what the splits ask, run from that share to nothing
// round or all. The passes hold one vessel's share instead where a pass finds loop g carrying
// nothing round while one of its vessels' flash fails on the duty that then falls on what
// enters alone (that vessel, from the circulation the loop's least duty needs: StartShare), or
// where the gap between what the loop's splits ask and what its flows carry has grown
// kRunAway times, one way, kRunAwayPasses times over in passes running (the vessel whose split asks
// furthest from its flows, from the flows' share). The vessel is flashed at the share held
// (its outlets the phases of that flash, never its feed carried into one phase's outlet), and
// its residual, its feed's enthalpy less the flash's over the latent heat, judges the share
// once the flows carry it and the residual settles (the loop's other vessels split as their
// own flashes ask, pass after pass). The share then moves by the secant of the last two
// judged, kept within the bracket the residuals' signs give (halved where the secant leaves
// it; until both ends are known, widened by the residual, at most a quarter of the
// circulation). The residual, weighed by the latent heat, counts in the pass's error: the
// case converges only where the vessel's own flash would split as held. The steps (start,
// judge, step, wall) are loop_hold.h's; this joins them to the loop's records.
void HoldLoopShare(const VesselGroup& g, ShareHold& h, const LoopSplitsHeld& held, double& err) {
    const LoopWays ways = LoopRound(g);
    if (!ways.allSplit) return;
    const size_t n = g.vessels.size();
    auto vessel = [&](size_t k) -> VesselRec& {
        return gVessel[static_cast<size_t>(g.vessels[k])];
    };
    if (!h.held) {
        if (!StartLoopHold(g, ways, h, held)) return;
    } else {
        const double r = held.gap[h.at] / h.latent;
        const int64_t failed = HWB_FailedFlashes();
        const std::vector<char> branch = LoopBranch(g, ways, h.at);
        const bool failedNow = failed > h.failedAt;
        const bool off = failedNow || (!h.branch.empty() && branch != h.branch);
        h.failedAt = failed;
        const PassAtShare pass{r, FlowShare(vessel(h.at), ways.outlets[h.at]),
                               FlowInto(vessel(h.at)), off, branch != h.startBranch};
        // Where the loop has no steady state on its way, the hold stays at the last share
        // judged and the case's message says why.
        auto noSteadyState = [&] {
            double cRoot = 0;
            if (!NoSteadyStateOnWay(h, cRoot)) return false;
            Moves().noSteadyState = NoSteadyStateText(g, ways, h, vessel(h.at), cRoot);
            return true;
        };
        switch (JudgeHeldPass(h, pass)) {
            case HeldPass::kDrains:
                // The other vessels split again as they did where the hold started (a receiver
                // whose flash then fails would keep the split it vented at, and the loop would
                // drain on it, never judging a share).
                WallAtStart(h, r, OffBranchText(g, ways, h.startBranch, branch, false));
                for (size_t k = 0; k < n; ++k)
                    if (k != h.at && h.startBranch[k] != 1)
                        SetSplitShare(vessel(k), ways.outlets[k],
                                      h.startBranch[k] == 2 ? 1.0 : 0.0);
                break;
            case HeldPass::kBeyondWay:
                NoteWall(h, h.x, OffBranchText(g, ways, h.branch, branch, failedNow));
                if (!noSteadyState()) BackFromWall(h);
                break;
            case HeldPass::kJudged:
                if (!off && h.branch.empty()) h.branch = branch;
                if (off || !noSteadyState()) StepShare(h, r);
                break;
            case HeldPass::kWait:
                break;
        }
        // The residual, weighed by the latent heat, counts in the pass's error.
        err += (std::isfinite(r) ? std::fabs(r) : 1.0) * h.latent / 100;
    }
    SetSplitShare(vessel(h.at), ways.outlets[h.at], h.x);
}

}  // namespace

std::string HWB_TakeNoSteadyState() {
    std::string text;
    text.swap(Moves().noSteadyState);
    return text;
}

std::string VesselsNamed(const std::vector<int32_t>& vessels) {
    std::string names;
    for (size_t k = 0; k < vessels.size(); ++k)
        names += (k == 0                    ? ""
                  : k + 1 == vessels.size() ? " and "
                                            : ", ") +
                 gVessel[static_cast<size_t>(vessels[k])].Number;
    return (vessels.size() == 1 ? "Vessel " : "Vessels ") + names;
}

int32_t HWB_BalanceAndSplit(double& err, bool alone) {
    int32_t iter = 0;
    // A balance, logged as the balance alone logs its steps; true when it completed.
    auto balance = [&](bool say) {
        if (alone && say) RunLog("Mole and Heat balance (Iter = " + IntText(++iter) + ").");
        return (alone ? MolHeatBalanceSettled(err) : MolHeatBalance(err)) == 0;
    };
    // The rounds of a loop within a pass of a combined run keep the lines' heat losses of the
    // pass's first balance: each is a step of the passes' own settling of the loss from the ends
    // the last pass flashed, which the rounds do not flash again.
    const std::function<bool()> roundBalance = [&] {
        return (alone ? MolHeatBalanceSettled(err) : MolHeatBalanceKeepingLosses(err)) == 0;
    };
    const IdleOutlets idle = alone ? IdleOutlets::kKeep : IdleOutlets::kMark;
    const int32_t passes = alone ? -1 : CasePassesMade();
    StartHeldOutlets(passes);
    const std::vector<std::vector<VesselGroup>> levels = VesselLevels();
    // How far the loops' feeds moved over the rounds of this case's last pass, which bounds how
    // far this pass's rounds move them.
    std::vector<double> lastMoves;
    if (!alone) {
        PassMoves& moves = Moves();
        const auto nv = static_cast<size_t>(nVessel) + 1;
        lastMoves.assign(nv, 0.0);
        if (moves.pass >= 0 && passes == moves.pass + 1 && moves.h.size() == nv)
            lastMoves = moves.h;
        moves.pass = passes;
        moves.h.assign(nv, 0.0);
    }
    if (!alone && std::any_of(levels.begin(), levels.end(), [](const auto& level) {
            return std::any_of(level.begin(), level.end(),
                               [](const VesselGroup& g) { return g.loop; });
        }))
        CarryFlowsOn(CasePassesMade(), err);
    const LeaksAsNoFlow leaks;
    if (!balance(true)) return kBalanceStepFailed;
    for (size_t l = 0; l < levels.size(); ++l) {
        if (alone) RunLog("Flash vessels.");
        StreamRec s;
        bool loops = false;
        for (const VesselGroup& g : levels[l]) {
            loops = loops || g.loop;
            if (!g.loop)
                for (int32_t i : g.vessels)
                    SplitVessel(i, gVessel[static_cast<size_t>(i)], s, err, idle);
        }
        for (const VesselGroup& g : levels[l]) {
            if (!g.loop) continue;
            LoopSplitsHeld held;
            ShareHold* hold = alone ? nullptr : &HoldOf(g, passes);
            if (hold && hold->held) {
                held.liqFrac.assign(g.vessels.size(), std::numeric_limits<double>::quiet_NaN());
                held.liqFrac[hold->at] = hold->outlet == 1 ? 1 - hold->x : hold->x;
            }
            if (SettleLoop(g, err, idle, roundBalance, alone ? nullptr : &lastMoves, held) != 0)
                return kBalanceStepFailed;
            if (hold) HoldLoopShare(g, *hold, held, err);
        }
        // The last split is balanced by the passes that follow it in a combined run.
        if (!loops && (alone || l + 1 < levels.size()) && !balance(true)) return kBalanceStepFailed;
    }
    return 0;
}

int32_t HWB_VesselSplits(double& err, int32_t mode) {
    const LeaksAsNoFlow leaks;
    if (mode & 1) {
        FlashAllLineStreams();
        HoldMarkedOutlets();
    }
    if (mode & 2) {
        StreamRec s;
        for (int32_t i = 1; i <= nVessel; ++i)
            SplitVessel(i, gVessel[static_cast<size_t>(i)], s, err);
    }
    return 0;
}

}  // namespace nolv
