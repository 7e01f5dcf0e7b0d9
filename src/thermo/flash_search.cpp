// Flashes that fix a quantity other than temperature or pressure: a one-dimensional search on
// temperature (PH, PS, PF) or pressure (TF) with the bracketing root search, one isothermal
// flash per trial point.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/density.h"
#include "thermo/enthalpy.h"
#include "thermo/flash.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"
#include "thermo/komp_check.h"
#include "thermo/reguli_falsi.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

namespace {

constexpr int kMaxTrials = 1000;
// The residual of the specification beyond which a search that ended has met its value only
// across a jump of the property (or of the fraction): the phases are shared between the
// trials either side of it.
constexpr double kJumpResidual = 1e-4;
// The residual within which a fraction search has found its fraction: the root search's own
// zero (ReguliFalsi).
constexpr double kFracDone = 1e-6;
// The width of a bracket, relative to its place, below which a fraction search takes the
// fraction as jumping inside it: a few hundred times the round-off of its place.
constexpr double kJumpWidth = 1e-13;
// The residual of a search for a bubble or dew point is the logarithm of its sum this many
// times: the root search's own zero (1e-6) stands for 1e-9 of it.
constexpr double kEdgeScale = 1e3;
// The residual of a PH or PS search is the property's miss this many times: the root search's
// own zero (1e-6) stands for 1e-7 kJ/kg (kJ/(kg K)). A miss of 1e-6 kJ/kg is a band in which a
// search resumed from the last pass's temperature stays put, and moves a two-phase line's liquid
// fraction by some 3e-9 and a run's pressures by 1e-7 kPa from pass to pass: a floor above the
// run's tolerance of 1e-8 that the passes never got below. Not finer: a band of 1e-8 kJ/kg
// lets a vessel round a loop follow the few 1e-9 kJ/kg by which the balance's first heat losses
// of a pass and those its rounds keep part, 2e-10 of a mole fraction that the error counts a
// million times, pass after pass.
constexpr double kPropScale = 10;
// The step of temperature, relative to it, within which a PH or PS search's answer is its own:
// the search stops on a step below a millionth of it, and a step before the root it may stand
// that much off; with room.
constexpr double kSearchTBand = 1e-5;
// The margin of one phase from the other side (StreamRec::PhaseMargin: the sum z K - 1 of a
// liquid, 1 - sum z / K of a vapour, 1 where one root leaves no other phase) beyond which a step
// of kSearchTBand cannot form the other phase.
constexpr double kClearMargin = 1e-2;
// The change of pressure, relative to it, within which a phase handed to a search stands: the
// sums of z K that tell its margin move by about as much, a tenth of kClearMargin (the stability
// test's kept liquids stand for states 5 % less pressed).
constexpr double kPhasesPBand = 1e-3;

int16_t Isothermal(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return Flash3Phase != 0 ? Flash_TP3(s, komp, kij) : Flash_TP(s, komp, kij);
}

// w clamped to 0 or 1 near its ends.
double SnapShare(double w) {
    if (!(w <= 1 - kLeastPhaseShare)) w = 1;
    if (!(w >= kLeastPhaseShare)) w = 0;
    return w;
}

std::string Tail(const StreamRec& s) {
    return s.Name.Trimmed() + ".";
}

// True when the stream's temperature is at or above the critical temperature of every
// component it holds (each one given): no pressure makes a liquid of it.
bool AboveEveryCritical(const StreamRec& s, const std::vector<KompRec>& komp) {
    bool any = false;
    for (size_t i = 1; i < komp.size() && i < s.XTotal.size(); ++i) {
        if (!(s.XTotal[i] > 0)) continue;
        if (!(komp[i].TC > 0 && s.T >= komp[i].TC)) return false;
        any = true;
    }
    return any;
}

// Moves the messages about lasting data (RunLogOnce) of a trial point's log into `lasting`,
// each text once.
void KeepLasting(std::vector<RunLogEntry>& trial, std::vector<RunLogEntry>& lasting) {
    std::erase_if(trial, [&](RunLogEntry& e) {
        if (!e.once) return false;
        if (std::none_of(lasting.begin(), lasting.end(),
                         [&](const RunLogEntry& l) { return l.text == e.text; }))
            lasting.push_back(std::move(e));
        return true;
    });
}

// The one component of a search (its index): the component that holds most of the stream's
// moles where the others together weigh no more than kSearchTraceShare in where it boils: the
// sum of their fractions times |K - 1|, K their vapour pressures over its own at the stream's
// temperature (Raoult's). 0 where there is none. `traces` tells whether the stream holds any
// other component at all.
int OneSearchComponent(const StreamRec& s, const std::vector<KompRec>& komp,
                       bool* traces = nullptr) {
    const size_t n = std::min(komp.size(), s.XTotal.size());
    size_t main = 0;
    for (size_t i = 1; i < n; ++i)
        if (s.XTotal[i] > 0 && (main == 0 || s.XTotal[i] > s.XTotal[main])) main = i;
    if (traces) *traces = false;
    if (main == 0) return 0;
    double weight = 0;
    bool others = false;
    for (size_t i = 1; i < n && weight <= kSearchTraceShare; ++i) {
        if (i == main || s.XTotal[i] == 0) continue;
        others = true;
        // A component above the share weighs more whatever its K (none is 1 but by chance).
        if (s.XTotal[i] > kSearchTraceShare) {
            weight = std::numeric_limits<double>::infinity();
            break;
        }
        std::vector<RunLogEntry> quiet;
        const RunLogCapture capture(quiet);
        const double own = VapourPressure(s.T, komp[main]);
        const double k = own > 0 ? VapourPressure(s.T, komp[i]) / own : 0;
        weight += s.XTotal[i] * (std::isfinite(k) ? std::fabs(k - 1) : 1e300);
    }
    if (traces) *traces = others;
    return weight <= kSearchTraceShare ? static_cast<int>(main) : 0;
}

// The logarithm of K of component i of a fluid of that component alone at (T, P), by the
// stream's K-value method; NaN where the method does not tell its phases apart there (one root
// of the equation of state: its K is 1 whatever the state).
double LnKOfOne(double T, double P, int i, const StreamRec& s, const std::vector<KompRec>& komp,
                const KijMatrix& kij) {
    std::vector<double> K(komp.size(), 0.0);
    const std::string_view method = StreamKMethod(T, P, s.XTotal, komp);
    if (KValues(T, P, s.XTotal, s.XTotal, method, komp, kij, K) != 2 || !(K[i] > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(K[i]);
}

// Where a fluid of component i alone boils by its K-value method: the temperature at the
// stream's pressure (onPressure false) or the pressure at its temperature (true) where its K is
// 1, found between a and b (a search's bracket, one phase either side) to round-off. NaN where
// the ends do not lie either side of it with the phases told apart.
double SaturationOfOne(const StreamRec& s, int i, bool onPressure, double a, double b,
                       const std::vector<KompRec>& komp, const KijMatrix& kij) {
    if (!(a > 0 && b > 0 && std::isfinite(a) && std::isfinite(b)))
        return std::numeric_limits<double>::quiet_NaN();
    auto g = [&](double x) {
        return onPressure ? LnKOfOne(s.T, x, i, s, komp, kij) : LnKOfOne(x, s.P, i, s, komp, kij);
    };
    double ga = g(a), gb = g(b);
    if (!(ga * gb <= 0)) return std::numeric_limits<double>::quiet_NaN();
    if (ga == 0) return a;
    if (gb == 0) return b;
    return FalsePosition(g, a, ga, b, gb, 0, 4 * std::numeric_limits<double>::epsilon());
}

// A split of one component beyond its critical point (OneFluidBeyondCriticalPoint), which has
// no two phases: the feed and the vapour of the answer are both that fluid. A vapour made of the
// feed's traces is the mixture's own (water with 5e-5 of hydrogen boils near 33 MPa under SRK
// with no interaction coefficient, its vapour almost wholly hydrogen).
bool SplitBeyondCriticalPoint(const StreamRec& s, const std::vector<KompRec>& komp) {
    if (!OneFluidBeyondCriticalPoint(s.T, s.P, s.XTotal, komp)) return false;
    for (size_t i = 1; i < komp.size() && i < s.XTotal.size(); ++i)
        if (s.XTotal[i] > kOneFluidShare) return s.YVap[i] > kOneFluidShare;
    return true;
}

using PhaseProp = double (*)(int16_t, double, double, std::span<const double>,
                             const std::vector<KompRec>&, const KijMatrix&);

struct PropSearch {
    const char* tag;       // "PH" or "PS"
    const char* quantity;  // "enthalpy" or "entropy"
    PhaseProp prop;
    double StreamRec::*spec;
    double stepFactor;
    bool overT;  // the property's slope is the heat capacity over T (entropy)
};

constexpr int kMaxProbes = 5;
// The most trials that refine a search's answer across its last bracket (Polish).
constexpr int kMaxPolish = 6;

// A trial of the search: its temperature, its residual and its phases (PropertySearch::Phases).
struct Point {
    double x = 0, f = 0;
    int phases = 0;
};

// The jump's side a trial fell on: the property, VapFracWt and LLiqFracWt of the last trial
// on that side.
struct Side {
    double prop = 0;
    double vf = 0;
    double lf = 0;
};

// A PH or PS flash: the search on temperature for the specified enthalpy or entropy, one
// object per flash.
class PropertySearch {
  public:
    PropertySearch(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij,
                   const PropSearch& ps)
        : s_(s), komp_(komp), kij_(kij), ps_(ps), tag_(ps.tag) {}

    int16_t Run() {
        try {
            root_.x = FlashResume != 0 ? s_.T : 300;
            if (!(root_.x >= 50)) root_.x = 50;
            if (root_.x > 5000) root_.x = 5000;
            root_.factor = ps_.stepFactor;
            TakeHandedPhases();
            spec_ = s_.*ps_.spec;
            if (!std::isfinite(spec_)) {
                RunLog("Error! " + tag_ + " Flash specification is not a number. Stream " +
                       Tail(s_));
                return 0;
            }
            Search();
            // Lasting faults of the data are told whatever the end; the range message alone
            // says why a search ran out of its range.
            ReplayRunLog(lasting_);
            if (!outside_) ReplayRunLog(trialLog_);
            trialLog_.clear();
            if (outside_)
                RunLog("Error! " + tag_ + " flash temperature outside max/min range. Stream " +
                       Tail(s_));
            s_.T = std::max(root_.x, tMin_);
            const bool shared = std::fabs(root_.f) > kJumpResidual * kPropScale;
            if (shared) ShareAcrossJump();
            SettleFractions(!shared && (s_.Flags & kStreamKeepSmallPhase) != 0 &&
                            SmallPhaseStands());
            if (!shared) LeavePhases();
            if (iter_ > kMaxTrials) {
                RunLog("Error! Failed convergence in " + tag_ + " Flash. Stream " + Tail(s_));
                return 0;
            }
            // The specified value lies beyond the temperature range: no state matches it.
            if (outside_) return 0;
            // A jump of the property between two phases of a fluid that has none (one
            // component beyond its critical point) is the method's making, not the fluid's: no
            // state has a value inside it.
            if (s_.VapFracWt > 0 && s_.VapFracWt < 1 && SplitBeyondCriticalPoint(s_, komp_)) {
                RunLog("Error! " + tag_ + " Flash " + ps_.quantity +
                       " not found (single phase only). Stream " + Tail(s_));
                return 0;
            }
            return r_;
        } catch (const RtError& e) {
            ReplayRunLog(lasting_);
            ReplayRunLog(trialLog_);
            RunLog("Error! " + tag_ + " Flash error = " + IntText(e.number()) + " : " +
                   e.description());
            return 0;
        }
    }

  private:
    // The trials until the property matches, the step vanishes or the temperature leaves
    // its range (outside_).
    void Search() {
        // No trial colder than the enthalpy method's states (water's equations would give
        // the values of their lowest temperature there, a plateau the search would take).
        tMin_ = EnthalpyMethodTMin();
        for (iter_ = 1; iter_ <= kMaxTrials; ++iter_) {
            // A point below them is taken at their edge, and the search goes on from there:
            // left below, it would creep across the plateau the edge's values make.
            root_.x = std::max(root_.x, tMin_);
            s_.T = root_.x;
            // What a trial point says holds for that point only: the messages of the last
            // one are said when the search ends.
            trialLog_.clear();
            const double hc = Trial();
            KeepLasting(trialLog_, lasting_);
            root_.f = Finite(spec_ - hc) * kPropScale;
            phases_ = Phases();
            (root_.f >= 0 ? low_ : high_) = {hc, s_.VapFracWt, s_.LLiqFracWt};
            // Still above the specification at the edge: no state of the method matches it.
            if (root_.x <= tMin_ && root_.f <= -1e-6 * kPropScale) {
                outside_ = true;
                break;
            }
            if (std::fabs(root_.f) >= 1e-6 && Probed()) continue;
            const Point from = Here();
            const bool bracketed = root_.bracketed != 0;
            const double step = root_.Step();
            if (root_.f == 0) break;
            if (!bracketed) Reach(from);
            if (std::fabs(Div(step, root_.x)) < 1e-6) {
                // A small step inside a wide bracket: the interpolation creeps along one end
                // of a jump of the property (a phase boiling off between the ends), and would
                // stop far from the state; the bracket is halved instead.
                if (root_.bracketed != 0 &&
                    std::fabs(root_.x1 - root_.x2) > 1e-6 * std::fabs(root_.x)) {
                    root_.x = (root_.x1 + root_.x2) / 2;
                    continue;
                }
                Polish();
                break;
            }
            if (root_.x > 5000 || !(root_.x >= 50)) {
                outside_ = true;
                break;
            }
        }
    }

    // The search ends on a step below a millionth of the temperature, which may leave the
    // property short of its residual's zero by as much as its slope over that step: in two
    // phases, where the slope holds the heat of boiling, some 1e-4 kJ/kg and 1e-7 of the
    // liquid fraction, a miss that moves from pass to pass with the number of trials the
    // search takes and carries into the pressures and a vessel's outlets. Across so narrow a
    // bracket the property of a mixture is smooth: false position inside it meets the
    // property asked, each trial halving the miss at least, until it is met. A fluid of one
    // component, whose property jumps where it boils, or a miss that does not halve, ends the
    // search: the trial of the least miss is the answer.
    void Polish() {
        if (root_.bracketed == 0 || std::fabs(root_.f) < 1e-6 || OneSearchComponent(s_, komp_) != 0)
            return;
        // The bracket, with the last trial in it (the step may have left it out).
        double a = root_.x1, fa = root_.f1, b = root_.x2, fb = root_.f2;
        if (!(fa * fb < 0)) return;
        const double x0 = s_.T, f0 = root_.f;
        if (x0 > std::min(a, b) && x0 < std::max(a, b)) {
            if ((f0 > 0) == (fa > 0)) {
                a = x0;
                fa = f0;
            } else {
                b = x0;
                fb = f0;
            }
        }
        root_.x = x0;
        double best = std::fabs(f0);
        // The trial of the least miss, whole, with what it said.
        struct Kept {
            StreamRec s;
            double x, f;
            int phases;
            int16_t r;
            std::vector<RunLogEntry> log;
        } kept{s_, x0, f0, phases_, r_, trialLog_};
        // A trial met is the root's zero; one that does not halve the miss ends the search (no
        // number, to false position).
        auto trial = [&](double x) {
            s_.T = x;
            trialLog_.clear();
            const double hc = Trial();
            KeepLasting(trialLog_, lasting_);
            root_.x = x;
            root_.f = Finite(spec_ - hc) * kPropScale;
            phases_ = Phases();
            (root_.f >= 0 ? low_ : high_) = {hc, s_.VapFracWt, s_.LLiqFracWt};
            ++iter_;
            const double miss = std::fabs(root_.f);
            if (miss < std::fabs(kept.f)) kept = {s_, x, root_.f, phases_, r_, trialLog_};
            if (miss < 1e-6) return 0.0;
            if (!(miss <= best / 2)) return std::numeric_limits<double>::quiet_NaN();
            best = miss;
            return root_.f;
        };
        FalsePosition(trial, a, fa, b, fb, 0, 4 * std::numeric_limits<double>::epsilon(),
                      kMaxPolish);
        if (root_.x != kept.x) {
            s_ = kept.s;
            root_.x = kept.x;
            root_.f = kept.f;
            phases_ = kept.phases;
            r_ = kept.r;
            trialLog_ = std::move(kept.log);
        }
    }

    // A start within a few kelvin of the state (a flash resumed from a stream's last state)
    // is met in fewer trials than the search's steps take: where the first trial holds one
    // phase, the second is a probe where the line of the phase's own slope there meets the
    // specification. A probe that falls short in the same phase, with the residual at least
    // halved, is followed by another along the same slope; two points of one phase either side
    // of the state are a bracket, and the search goes on from the point where the line through
    // them meets it, as from a bracket of its own steps. A probe that gains too little is the
    // search's new start. One that meets another phase is forgotten and the search steps on
    // from its first trial: across a bubble or dew point the property bends, and where the
    // search then ends is left to its own steps. True when the next trial is set.
    bool Probed() {
        const bool onePhase = OnePhase();
        if (iter_ == 1) {
            const double t = onePhase ? ProbeAt() : 0;
            if (!(t > 0)) return false;
            probeFrom_ = {Here(), s_.VapFracWt, low_, high_};
            last_ = probeFrom_.point;
            probes_ = 1;
            root_.x = t;
            return true;
        }
        if (probes_ == 0) return false;
        if (!onePhase || s_.VapFracWt != probeFrom_.vf) {
            probes_ = 0;
            root_.x = probeFrom_.point.x;
            root_.f = probeFrom_.point.f;
            phases_ = probeFrom_.point.phases;
            low_ = probeFrom_.low;
            high_ = probeFrom_.high;
            return false;
        }
        if ((last_.f > 0) != (root_.f > 0)) {
            probes_ = 0;
            root_.bracketed = 1;
            root_.x1 = last_.x;
            root_.f1 = last_.f;
            root_.x2 = root_.x;
            root_.f2 = root_.f;
            // In one phase the property is smooth across so narrow a bracket: the line through
            // its ends meets the specification closer than their middle.
            root_.x = Secant(root_.x1, root_.f1, root_.x2, root_.f2);
            return true;
        }
        const double t = root_.x + root_.f / kPropScale / probeSlope_;
        if (probes_ >= kMaxProbes || !(std::fabs(root_.f) <= std::fabs(last_.f) / 2) ||
            !(std::fabs(t - root_.x) < (ps_.stepFactor - 1) * root_.x) || !InSearchedRange(t)) {
            probes_ = 0;
            return false;
        }
        last_ = Here();
        ++probes_;
        root_.x = t;
        return true;
    }

    // The probe's temperature after the first trial, or 0 where the search's own first step is
    // no longer (no heat capacity, or a start far from the state) or the probe would leave the
    // searched range. The phase's own slope is taken where it is steeper than half the
    // stream's ideal-gas heat capacity (over T for entropy), else that half: the probe never
    // falls farther than twice the way by the ideal gas.
    double ProbeAt() {
        double cp = 0;
        for (size_t i = 1; i < komp_.size() && i < s_.XTotal.size(); ++i)
            if (s_.XTotal[i] > 0) cp += s_.XTotal[i] * IdealGasCp(s_.T, komp_[i]);
        const double mw = MolWeight_Mix(s_.XTotal, komp_);
        double ideal = mw > 0 ? cp / mw : 0;  // kJ/(kg K)
        if (ps_.overT) ideal /= s_.T;
        if (!(ideal > 0) || !std::isfinite(ideal)) return 0;
        // The slope handed with the phase, where that phase stands here unflashed.
        const bool handed = slope_.handed && PhasesStand();
        const double own = handed ? slope_.value : PhaseSlope();
        if (!handed) slope_ = {own, s_.T, false};
        probeSlope_ = own > ideal / 2 && std::isfinite(own) ? own : ideal / 2;
        const double dt = root_.f / kPropScale / probeSlope_;
        if (!(std::fabs(dt) < (ps_.stepFactor - 1) * root_.x)) return 0;
        const double t = root_.x + dt;
        return InSearchedRange(t) ? t : 0;
    }

    // The slope of the property of the one phase the trial holds, per kelvin, over a small step
    // inside the phase's equation; 0 where it cannot be taken. What the step's state would say
    // of itself is no message of this stream's.
    double PhaseSlope() const {
        const int16_t phase = s_.VapFracWt == 1 ? 1 : 0;
        const auto& x = phase == 1 ? s_.YVap : s_.XLLiq;
        const double dT = 1e-3 * HeatCapacityStep(phase, s_.T, s_.P);
        std::vector<RunLogEntry> discarded;
        const RunLogCapture capture(discarded);
        try {
            return (ps_.prop(phase, s_.T + dT, s_.P, x, komp_, kij_) - lastProp_) / dT;
        } catch (const RtError&) {
            return 0;
        }
    }

    bool InSearchedRange(double t) const { return t >= std::max(tMin_, 50.0) && t <= 5000; }

    // The phases of the last trial: 0 liquid, 1 liquid and vapour, 2 vapour, 3 more where a
    // heavy liquid is among them.
    int Phases() const {
        const int light = s_.VapFracWt == 0 ? 0 : s_.VapFracWt == 1 ? 2 : 1;
        return light + (s_.HLiqFracWt > 0 ? 3 : 0);
    }

    Point Here() const { return {root_.x, root_.f, phases_}; }

    static double Secant(double x1, double f1, double x2, double f2) {
        return x1 - f1 * (x2 - x1) / (f2 - f1);
    }

    // A search far from the state, in one run of phases, goes on where the line through its
    // last two points meets the specification (a little beyond it, so the next point brackets
    // the state rather than falls short again), up to two of its own steps away; a bracket
    // just made of two points of the same phases goes on from that line's point instead of
    // its middle. Elsewhere the search takes its own step, whatever the one before: a move
    // made short by that line is no measure for the steps after it. The least move is ten
    // times the search's end on the step, which reads a shorter one as the search's end.
    // `from` is the point the search's step was taken from.
    void Reach(const Point& from) {
        const std::optional<Point> before = std::exchange(before_, from);
        const bool known = before && before->phases == from.phases && before->x != from.x;
        if (root_.bracketed != 0) {
            if (!known || root_.x1 != before->x) return;
            const double t = Secant(root_.x1, root_.f1, root_.x2, root_.f2);
            if (t > std::min(root_.x1, root_.x2) && t < std::max(root_.x1, root_.x2)) root_.x = t;
            return;
        }
        root_.x = from.f > 0 ? from.x * ps_.stepFactor : from.x / ps_.stepFactor;
        if (!known || (before->f > 0) != (from.f > 0) ||
            !(std::fabs(from.f) < std::fabs(before->f)))
            return;
        double reach = 1.05 * (Secant(before->x, before->f, from.x, from.f) - from.x);
        if (!((reach > 0) == (from.f > 0)) || !std::isfinite(reach)) return;
        if (std::fabs(reach) < 1e-5 * from.x) reach = std::copysign(1e-5 * from.x, reach);
        const double most = ps_.stepFactor * ps_.stepFactor;
        const double t = std::clamp(from.x + reach, from.x / most, from.x * most);
        if (InSearchedRange(t)) root_.x = t;
    }

    // The isothermal flash at the stream's temperature and the property of its phases, its
    // messages kept in trialLog_. Within kSearchTBand of the last flash that left one phase
    // clear of its edge (PhasesStand), its phases stand without a flash of their own.
    double Trial() {
        RunLogCapture capture(trialLog_);
        if (PhasesStand()) {
            s_.PhaseMargin = flashed_.margin;
        } else {
            r_ = Isothermal(s_, komp_, kij_);
            KeepFlashed();
        }
        // Only the phases present: a phase the state lacks may lie where its equation has no
        // solution (liquid water in superheated steam).
        double hc = 0;
        if (s_.VapFracWt > 0) hc += ps_.prop(1, s_.T, s_.P, s_.YVap, komp_, kij_) * s_.VapFracWt;
        if (s_.LLiqFracWt > 0) hc += ps_.prop(0, s_.T, s_.P, s_.XLLiq, komp_, kij_) * s_.LLiqFracWt;
        if (s_.HLiqFracWt > 0) hc += ps_.prop(0, s_.T, s_.P, s_.XHLiq, komp_, kij_) * s_.HLiqFracWt;
        lastProp_ = hc;
        return hc;
    }

    // True where the stream holds one phase: all liquid of one slot, or all vapour.
    bool OnePhase() const { return (s_.VapFracWt == 0 || s_.VapFracWt == 1) && s_.HLiqFracWt == 0; }

    // True where the stream holds one phase of the two-phase flash whose margin
    // (StreamRec::PhaseMargin) lies at least kClearMargin from the other side.
    bool OneClearPhase() const {
        const double margin = s_.VapFracWt == 0 ? -s_.PhaseMargin : s_.PhaseMargin;
        return Flash3Phase == 0 && OnePhase() && margin >= kClearMargin;
    }

    // Notes the isothermal flash just taken: where it said nothing and left one phase of the
    // two-phase flash with its margin (StreamRec::PhaseMargin) at least kClearMargin from the
    // other side, its phases stand for trials within kSearchTBand of its temperature.
    void KeepFlashed() {
        flashed_.stands = r_ != 0 && trialLog_.empty() && OneClearPhase();
        flashed_.T = s_.T;
        flashed_.P = s_.P;
        flashed_.margin = s_.PhaseMargin;
        flashed_.vapour = s_.VapFracWt == 1;
        slope_.handed = false;
    }

    // The phase a resuming caller handed the stream with the state of the flash that found it
    // (StreamRec::PhasesT): it stands as the search's last flash where it is one phase of the
    // two-phase flash clear of the other side, as KeepFlashed would keep it.
    void TakeHandedPhases() {
        flashed_.stands = false;
        if (s_.PhasesP > 0 && s_.PhasesT > 0 && FlashResume != 0) {
            flashed_ = {s_.PhasesR != 0 && OneClearPhase(), s_.PhasesT, s_.PhasesP, s_.PhaseMargin,
                        s_.VapFracWt == 1};
            r_ = s_.PhasesR;
            if (flashed_.stands && s_.FT == kFlashPH && s_.PhasesSlope > 0)
                slope_ = {s_.PhasesSlope, s_.PhasesT, true};
        }
        s_.PhasesT = s_.PhasesP = s_.PhasesSlope = 0;
        s_.PhasesR = 0;
    }

    // Leaves on the stream the state of the flash whose phase its answer holds (StreamRec::
    // PhasesT): where that flash stands (KeepFlashed) and the answer is its one phase within
    // kSearchTBand of its temperature.
    void LeavePhases() {
        if (!PhasesStand() || !OnePhase() || (s_.VapFracWt == 1) != flashed_.vapour) return;
        s_.PhasesT = flashed_.T;
        s_.PhasesP = flashed_.P;
        s_.PhasesR = r_;
        if (s_.FT == kFlashPH && slope_.value > 0 &&
            std::fabs(slope_.T - flashed_.T) <= kSearchTBand * flashed_.T)
            s_.PhasesSlope = slope_.value;
    }

    // True where the trial's temperature lies within kSearchTBand of the last flash's, whose
    // phases stand there (KeepFlashed), and its pressure within kPhasesPBand: the K values move
    // by some (heat of vaporisation over RT) times that band, below 5e-4 for any liquid this side
    // of its critical point, and by the pressure's change, and so close no margin of
    // kClearMargin; the search cannot tell temperatures that near apart.
    bool PhasesStand() const {
        return flashed_.stands && std::fabs(s_.T - flashed_.T) <= kSearchTBand * flashed_.T &&
               std::fabs(s_.P - flashed_.P) <= kPhasesPBand * flashed_.P;
    }

    // A jump of the property at one temperature (a pure component boiling): share the phases
    // between the two sides in proportion to the property.
    void ShareAcrossJump() {
        // Liquid on both sides: the jump is a liquid phase of next to nothing that one side holds
        // and the other does not (the three-phase flash drops one below kFracTol of the moles).
        // The sides' slots need not hold the same liquids, so no share of them makes up the
        // feed: the last trial stands, one state whose property lies within the jump.
        if (low_.vf == 0 && high_.vf == 0) return;
        if (low_.vf == 0 && high_.vf == 1) {
            // Liquid below the jump and vapour above it: the shares follow the saturated
            // liquid and vapour at the boiling temperature, not the last trial points on
            // either side, which near the critical point lie far from saturation. Water and
            // steam boil where the saturation line of the pressure says.
            double tSat = root_.x;
            if (UCase(MethodFlashH) == "WS97") {
                if (const double t = IF97_Tsat(s_.P / 1000); t > 0) tSat = t;
            } else if (const int one = OneSearchComponent(s_, komp_); one != 0) {
                // A fluid of one component boils where its K is 1, which the bracket holds.
                const double t = SaturationOfOne(s_, one, false, root_.x1, root_.x2, komp_, kij_);
                if (std::isfinite(t)) tSat = t;
            }
            low_.prop = ps_.prop(0, tSat, s_.P, low_.lf > 0 ? s_.XLLiq : s_.XHLiq, komp_, kij_);
            high_.prop = ps_.prop(1, tSat, s_.P, s_.YVap, komp_, kij_);
            s_.T = tSat;  // the phases' properties belong there too
        }
        double w = 0;
        if (std::fabs(high_.prop - low_.prop) > 1e-4)
            w = (spec_ - low_.prop) / (high_.prop - low_.prop);
        w = SnapShare(w);
        s_.VapFracWt = low_.vf + (high_.vf - low_.vf) * w;
        s_.LLiqFracWt = low_.lf + (high_.lf - low_.lf) * w;
        s_.HLiqFracWt = 1 - s_.VapFracWt - s_.LLiqFracWt;
        // The compositions are the last trial's: between its fractions and the shares a
        // trace would be lost (a near-pure fluid boils off within the bracket).
        bool traces = false;
        OneSearchComponent(s_, komp_, &traces);
        if (Flash3Phase == 0 && s_.VapFracWt > kLeastPhaseShare &&
            s_.VapFracWt < 1 - kLeastPhaseShare && traces)
            CarryFeed(s_, komp_);
    }

    // True when each phase of the last trial that holds less than kLeastPhaseShare of the mass
    // is still held by the isothermal flash kSearchTBand of the temperature below and above the
    // answer's: no step the search could not tell from its answer loses it. A liquid fed at its
    // bubble point takes a vapour of some 1e-5 of its mass at the temperature where the search
    // stops, a hair past the point, that is gone a step before it; a gas dissolved in an oil
    // below its bubble pressure forms its vapour whatever that step. False where there is no
    // such phase.
    bool SmallPhaseStands() const {
        auto small = [](double wt) { return wt > 0 && wt < kLeastPhaseShare; };
        auto smallOf = [&](const StreamRec& s) {
            return std::array<bool, 3>{small(s.VapFracWt), small(s.LLiqFracWt),
                                       small(s.HLiqFracWt)};
        };
        const std::array<bool, 3> held = smallOf(s_);
        if (held == std::array<bool, 3>{}) return false;
        std::vector<RunLogEntry> quiet;
        const RunLogCapture capture(quiet);
        for (const double by : {-kSearchTBand, kSearchTBand}) {
            StreamRec t = s_;
            t.Flags = 0;
            t.T = s_.T * (1 + by);
            try {
                if (Isothermal(t, komp_, kij_) == 0) return false;
            } catch (const RtError&) {
                return false;
            }
            const std::array<double, 3> wt = {t.VapFracWt, t.LLiqFracWt, t.HLiqFracWt};
            for (size_t k = 0; k < 3; ++k)
                if (held[k] && !(wt[k] > 0)) return false;
        }
        return true;
    }

    // The mole fractions of the mass fractions; a phase below kLeastPhaseShare is none, one
    // within it of the whole is all, unless `keepSmall` (SmallPhaseStands): then a trial's own
    // phases stand as its flash found them.
    void SettleFractions(bool keepSmall) {
        const double least = keepSmall ? 0 : kLeastPhaseShare;
        const double mwT = MolWeight_Mix(s_.XTotal, komp_);
        auto molFrac = [&](double& wt, double& mol, const std::array<double, kMaxComp + 1>& phase) {
            if (!(wt > 0) || wt < least) {
                wt = 0;
                mol = 0;
            } else if (1 - wt < least) {
                wt = 1;
                mol = 1;
            } else {
                mol = Div(mwT * wt, MolWeight_Mix(phase, komp_));
            }
        };
        StreamRec& s = s_;
        molFrac(s.LLiqFracWt, s.LLiqFracMol, s.XLLiq);
        molFrac(s.HLiqFracWt, s.HLiqFracMol, s.XHLiq);
        s.LiqFracWt = s.LLiqFracWt + s.HLiqFracWt;
        s.LiqFracMol = s.LLiqFracMol + s.HLiqFracMol;
        if (!(s.LiqFracWt < 1) || 1 - s.LiqFracWt < least) {
            s.VapFracWt = 0;
            s.VapFracMol = 0;
            s.LLiqFracWt = Div(s.LLiqFracWt, s.LiqFracWt);
            s.HLiqFracWt = Div(s.HLiqFracWt, s.LiqFracWt);
            s.LLiqFracMol = Div(s.LLiqFracMol, s.LiqFracMol);
            s.HLiqFracMol = Div(s.HLiqFracMol, s.LiqFracMol);
            s.LiqFracWt = 1;
            s.LiqFracMol = 1;
        } else if (!(s.LiqFracWt > 0) || s.LiqFracWt < least) {
            s.VapFracWt = 1;
            s.VapFracMol = 1;
            s.LiqFracWt = s.LLiqFracWt = s.HLiqFracWt = 0;
            s.LiqFracMol = s.LLiqFracMol = s.HLiqFracMol = 0;
        } else {
            s.VapFracWt = 1 - s.LiqFracWt;
            s.VapFracMol = 1 - s.LiqFracMol;
        }
    }

    StreamRec& s_;
    const std::vector<KompRec>& komp_;
    const KijMatrix& kij_;
    const PropSearch& ps_;
    const std::string tag_;
    double spec_ = 0;
    double tMin_ = 0;
    RootSearch root_;
    struct {
        Point point;
        double vf = 0;
        Side low, high;
    } probeFrom_;            // the first trial and the sides it left, while the probes go on
    Point last_;             // the last point of the probes before the one just taken
    double probeSlope_ = 0;  // the slope the probes follow, per kelvin
    struct {
        double value = 0;          // PhaseSlope, per kelvin
        double T = 0;              // where it was taken
        bool handed = false;       // with the phase the search was handed, which still stands
    } slope_;                      // the phase's own slope the probe took
    int probes_ = 0;               // the probes taken, while they go on
    int phases_ = 0;               // of the point the search stands on (Phases)
    std::optional<Point> before_;  // the point the search's last step was taken from
    double lastProp_ = 0;          // the property of the last trial
    Side low_, high_;              // at or below the specification, and above it
    std::vector<RunLogEntry> trialLog_, lasting_;
    struct {
        bool stands = false;  // its phases stand near it (KeepFlashed)
        double T = 0, P = 0;
        double margin = 0;
        bool vapour = false;  // its one phase is a vapour
    } flashed_;               // the last isothermal flash of the search
    int16_t r_ = 0;
    int iter_ = 0;
    bool outside_ = false;
};

// The pressures, kPa absolute, of a TF search's trials.
bool InTFRange(double p) {
    return p >= kTFPressureLeast && p <= kTFPressureMost;
}

// A PF or TF flash: the search on temperature (PF) or pressure (TF) for the specified liquid
// mass fraction, one object per flash.
class FractionSearch {
  public:
    FractionSearch(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij,
                   bool onPressure)
        : s_(s), komp_(komp), kij_(kij), onPressure_(onPressure), tag_(onPressure ? "TF" : "PF") {}

    int16_t Run() {
        const StepGuard guard(onPressure_ ? "Error! TF Flash error = "
                                          : "Error! PF Flash error = ");
        return ModelStepValue(guard, int16_t{0}, [&]() -> int16_t {
            saved_ = s_;
            LF_ = saved_.LiqFracWt;
            if (!(LF_ >= 0 && LF_ <= 1)) {
                RunLog("Error! " + tag_ + " Flash liquid fraction outside 0 to 1. Stream " +
                       Tail(s_));
                return 0;
            }
            one_ = OneSearchComponent(s_, komp_, &traces_);
            // A bubble or dew point of the mixture is found by the sums of its phases, which
            // run smoothly across it however small its traces (Residual): a fluid of one
            // component there is one that holds no other.
            if ((LF_ == 0 || LF_ == 1) && traces_) one_ = 0;
            // The sums of one liquid and a vapour: of the two-phase flash.
            edge_ = one_ != 0 || Flash3Phase != 0 ? 0 : LF_ == 1 ? 1 : LF_ == 0 ? -1 : 0;
            root_.x = FlashResume != 0 ? Searched() : (onPressure_ ? 200 : 300);
            root_.mode = 2;
            root_.factor = onPressure_ ? 1.2 : 1.05;
            start_ = root_.x;
            // The liquid of a bubble point is the feed: below its freezing point at the
            // temperature given, no pressure makes a state of it.
            bool found = !FeedFrozen() && Search();
            // A bubble or dew point that the search's steps from its start missed is bracketed
            // from the side of one phase.
            if (!found && (edge_ != 0 || OneAtItsEdge()) && failKind_ != FlashFault::kFrozen)
                found = FromOnePhase();
            Replay();
            if (!found) {
                NoteFlashFault(failKind_, failWhy_);
                NoteFlashBoilsAt(boilsAt_);
                if (!failWhy_.empty())
                    RunLog("Error! " + tag_ + " Flash fraction not found (" + failWhy_ +
                           "). Stream " + Tail(s_));
                RunLog("Error! Failed convergence in " + tag_ + " Flash. Keep original stream " +
                       Tail(s_));
                s_ = saved_;
                return 0;
            }
            SetFractions();
            return r_;
        });
    }

  private:
    double& Searched() { return onPressure_ ? s_.P : s_.T; }

    // The trials until the fraction matches; false when the search gives up (each way of
    // giving up logs its cause). A step below the search's tolerance ends it where the
    // residual is within kFracDone of the fraction; short of that the bracket is narrowed
    // (Narrowed), or for a fluid of one component the stream put where it boils (Boiled).
    bool Search() {
        for (int iter = 1; iter <= kMaxTrials; ++iter) {
            Searched() = root_.x;
            root_.f = Evaluate();
            const double step = root_.Step();
            KeepInRange();
            if (std::fabs(step) < 0.1 && root_.bracketed == 0) {
                if (root_.mode == 2) {
                    root_.mode = 0;
                    continue;
                }
                // Above the critical temperature of every component no pressure makes a
                // liquid: said as such, whichever way the search stopped.
                if (onPressure_ && AboveEveryCritical(s_, komp_))
                    return NotFound(FlashFault::kSinglePhase, "T above critical");
                return NotFound(FlashFault::kNotFound,
                                std::string(onPressure_ ? "P" : "T") + " unchanged");
            }
            if (std::fabs(step) < (onPressure_ ? 0.01 : 0.005) || root_.f == 0) {
                // A fluid of one component boils at one temperature (pressure): its search
                // ends where its K is 1.
                if (one_ != 0) return Boiled();
                if (std::fabs(root_.f) <= kFracDone) return Converged();
                return Narrowed();
            }
            if (LeftRange()) return false;
        }
        return false;
    }

    // The vapour mole fraction the specified liquid mass fraction makes with the last flash's
    // phases, less the flash's (the other way round for TF). At a bubble or dew point of a
    // mixture whose phases the K values tell apart, the logarithm of the sum of z K (bubble
    // point) or of z / K (dew point) stands for the flash's side of it, times kEdgeScale: it
    // runs on smoothly where the phases begin to split, where the vapour fraction bends (a
    // light and a heavy component: the search would stop short), and it is 0 exactly where
    // Raoult's law, or the equation of state, puts the point.
    double Residual() const {
        if (edge_ != 0 && r_ == 2) {
            // The phase the feed forms there, settled from the flash's to round-off: the
            // flash leaves it to its tolerance, which moves the sum by as much.
            const double sum =
                IncipientSum(s_, edge_ > 0, edge_ > 0 ? s_.YVap : s_.XLLiq, komp_, kij_);
            if (sum > 0 && std::isfinite(sum)) {
                // 0 at the bubble point and 1 at the dew point, rising with the vapour.
                const double side = edge_ > 0 ? std::log(sum) : 1 - std::log(sum);
                const double target = edge_ > 0 ? 0 : 1;
                return kEdgeScale * (onPressure_ ? side - target : target - side);
            }
        }
        double target = 1 - LF_;
        if (LF_ != 0 && LF_ != 1) {
            target =
                Div((1 - LF_) * MolWeight_Mix(s_.XTotal, komp_), MolWeight_Mix(s_.YVap, komp_));
            if (target > 1) target = 1;
            if (target < 0) target = 0;
        }
        const double side = s_.VapFracMol + s_.PhaseMargin;
        return onPressure_ ? side - target : target - side;
    }

    // The next trial within the searched range.
    void KeepInRange() {
        // The search alternating around its start left the pressures on one side (x1, the
        // point it went on from): it goes on along the other side alone, from x2, the point
        // just taken there (water's saturation near its triple point lies close to the lowest
        // pressure, farther below the start than the highest lies above it).
        if (onPressure_ && root_.mode == 2 && root_.bracketed == 0 && !InTFRange(root_.x)) {
            root_.mode = 0;
            root_.x = root_.x2 < root_.x1 ? root_.x2 / root_.factor : root_.x2 * root_.factor;
            root_.x1 = root_.x2;
            root_.f1 = root_.f2;
        }
        if (!onPressure_) {
            if (root_.x < 50) {
                root_.x = 50;
                atMin_ = true;
            } else if (root_.x > 1000) {
                root_.x = 1000;
                atMax_ = true;
            }
        }
    }

    // The search has stopped on the fraction: true when the last flash has two phases and is a
    // state of the fluid (NoStateOfTheFluid).
    bool Converged() {
        if (root_.x != root_.x1 && (root_.f - root_.f1) / (root_.x - root_.x1) > 0) {
            RunLog(onPressure_ ? "Warning! TF Flash in retrograde region. Change starting "
                                 "temp. Stream " +
                                     Tail(s_)
                               : "Warning! PF Flash in retrograde region. Reduce starting "
                                 "pres to 1 atm. Stream " +
                                     Tail(s_));
        }
        // A last flash that did not settle gives no answer at all.
        if (r_ == 0)
            return NotFound(FlashFault::kNotFound,
                            "the isothermal flash did not converge at " + Where());
        // One phase only at the end of the search: the stream has no two phases here, and a
        // fraction between them would be invented, unless the search stopped on where the
        // phase test renames one phase (AcrossOnePhase). One component beyond its critical
        // point has none, whatever the K values say.
        if (SplitBeyondCriticalPoint(s_, komp_))
            return NotFound(FlashFault::kSinglePhase, "single phase only");
        if (r_ < 2) {
            if (twoPhase_.phases == 2 && !across_) return AcrossOnePhase();
            return NotFound(FlashFault::kSinglePhase, "single phase only");
        }
        FlashFault kind = FlashFault::kNone;
        if (const std::string why = NoStateOfTheFluid(s_, komp_, kij_, &kind); !why.empty())
            return NotFound(kind, "no state of the fluid at " + Where() + ": " + why);
        return true;
    }

    // The search stopped on one phase that the K values cannot split (their trivial root),
    // whose phase the phase test names. Near a critical point that name flips within the one
    // phase (a lean gas at 8300 kPaa is a liquid to it at 220 K, a vapour at 222.5 K, and boils
    // at 225.27 K), and the search's bracket may hold the flip instead of the fraction. The
    // fraction lies between the last trial of two phases and the end of the bracket whose
    // residual has the other sign: that bracket is halved, a trial of one phase inside it
    // taking that end's side (the one phase lies on one side of the two), until the residual of
    // a trial of two phases is within kFracDone (Converged) or the bracket is no wider than
    // kJumpWidth of its place (Jumped).
    bool AcrossOnePhase() {
        across_ = true;
        const Point two = twoPhase_;
        double a = root_.x, fa = root_.f;
        for (const auto& [x, f] : {std::pair{root_.x, root_.f}, std::pair{root_.x1, root_.f1},
                                   std::pair{root_.x2, root_.f2}})
            if ((f > 0) != (two.f > 0) &&
                (!((fa > 0) != (two.f > 0)) || std::fabs(x - two.x) < std::fabs(a - two.x))) {
                a = x;
                fa = f;
            }
        if ((fa > 0) == (two.f > 0)) return NotFound(FlashFault::kSinglePhase, "single phase only");
        double b = two.x;
        for (int k = 0; k < kMaxTrials; ++k) {
            if (!(std::fabs(b - a) > kJumpWidth * std::max(std::fabs(a), std::fabs(b)))) break;
            const double m = (a + b) / 2;
            Searched() = m;
            double f = Evaluate();
            const bool split = r_ == 2 && s_.VapFracWt > 0 && s_.VapFracWt < 1;
            root_.x = root_.x1 = m;
            root_.f = root_.f1 = f;
            if (split && std::fabs(f) <= kFracDone) return Converged();
            if (!split) f = fa;
            if ((f > 0) == (fa > 0))
                a = m;
            else
                b = m;
        }
        Searched() = b;
        root_.x = b;
        root_.f = Evaluate();
        return Jumped();
    }

    // The bracket the root search stopped on narrowed by false position (its stale end's
    // residual halved, Illinois), or by halves where that does not halve it within two steps,
    // until the residual is within kFracDone or the bracket is no wider than kJumpWidth of its
    // place: the fraction jumps there (Jumped). The root search's own steps stop 1e-6 from a
    // bracket end, which a near-pure mixture's boiling range, or a jump, lies within.
    bool Narrowed() {
        double a = root_.x1, fa = root_.f1, b = root_.x2, fb = root_.f2;
        if (root_.bracketed == 0 || !(fa * fb < 0)) return Converged();
        int stale = 0;        // the end kept by the last step: -1 a, 1 b
        int sinceHalved = 0;  // steps since the bracket last halved
        double width = std::fabs(b - a);
        for (int k = 0; k < kMaxTrials; ++k) {
            if (!(std::fabs(b - a) > kJumpWidth * std::max(std::fabs(a), std::fabs(b)))) break;
            double m = (fa * b - fb * a) / (fa - fb);
            if (sinceHalved >= 2 || !(m > std::min(a, b) && m < std::max(a, b))) m = (a + b) / 2;
            Searched() = m;
            const double f = Evaluate();
            root_.x = root_.x1 = m;
            root_.f = root_.f1 = f;
            if (std::fabs(f) <= kFracDone) return Converged();
            if ((f > 0) == (fa > 0)) {
                a = m;
                fa = f;
                if (stale == -1) fb /= 2;
                stale = -1;
            } else {
                b = m;
                fb = f;
                if (stale == 1) fa /= 2;
                stale = 1;
            }
            if (std::fabs(b - a) <= width / 2) {
                width = std::fabs(b - a);
                sinceHalved = 0;
            } else {
                ++sinceHalved;
            }
        }
        return Jumped();
    }

    // A fluid of one component (traces aside, OneSearchComponent): the stream is put where that
    // component boils, by its K-value method, within the search's bracket or close about where
    // it stopped (left there when neither holds such a point).
    bool Boiled() {
        jumped_ = true;
        double at = std::numeric_limits<double>::quiet_NaN();
        if (root_.bracketed != 0 && root_.x1 != root_.x2)
            at = SaturationOfOne(s_, one_, onPressure_, root_.x1, root_.x2, komp_, kij_);
        // A search that met the point itself (at a bubble or dew point the residual is K - 1,
        // 0 where it boils) may hold no bracket around it: one of 1e-4 of its place either side.
        if (!std::isfinite(at)) {
            const double x = Searched();
            at =
                SaturationOfOne(s_, one_, onPressure_, x * (1 - 1e-4), x * (1 + 1e-4), komp_, kij_);
        }
        if (std::isfinite(at)) {
            Searched() = at;
            // Traces go where their K send them at that point (SetFractions): the phases are
            // flashed there.
            if (traces_) r_ = Trial();
        }
        return Converged();
    }

    // The fraction jumps across a bracket no wider than kJumpWidth of its place. Between a
    // liquid and a vapour of one phase each, a mixture boils within the bracket (a trace in a
    // fluid of one component): its state there is that of the shares. Any other jump (from two
    // phases to one that the K values cannot split, as where the equation of state keeps one
    // root of the liquid) has no state of the fluid in it.
    bool Jumped() {
        jumped_ = true;
        const bool boils = (low_.vf == 0 && high_.vf == 1) || (low_.vf == 1 && high_.vf == 0);
        if (!boils) {
            // A search that went on into where its liquid freezes ends on the freezing: the
            // liquid of the last trial of two phases, on that side of the jump.
            const auto& [t, x] = twoPhaseLiquid_;
            if (const LiquidFreezing f = FrozenBelow(x, t, komp_, kij_);
                twoPhase_.phases == 2 && f.comp != 0)
                return NotFound(FlashFault::kFrozen,
                                "no state of the fluid at " + Where() + ": its liquid at " +
                                    ShownFigure(t, "K", UnitsTemp) + " lies below " +
                                    FreezingPointWords(f, x, komp_) +
                                    ", and the equations hold no solid");
            return NotFound(FlashFault::kNoState,
                            "no state of the fluid: its phases jump from "
                            "two to one at " +
                                Where());
        }
        return Converged();
    }

    // The isothermal flash of a trial point, its messages kept: a trial that the search passes
    // by is no fault of the flash (a substitution that does not settle at a point far from the
    // answer). Those about lasting data are said once whatever the end, those of the last trial
    // with the search's end (Replay).
    int16_t Trial() {
        trialLog_.clear();
        int16_t r = 0;
        {
            RunLogCapture capture(trialLog_);
            r = Isothermal(s_, komp_, kij_);
        }
        KeepLasting(trialLog_, lasting_);
        return r;
    }

    // The trial at the searched value the stream holds: its residual, with the side it falls on
    // (low_, high_) and, where it holds two phases, the last such trial (twoPhase_).
    double Evaluate() {
        r_ = Trial();
        const double f = Residual();
        (f >= 0 ? low_ : high_) = {0, s_.VapFracWt, s_.LLiqFracWt};
        if (r_ == 2 && s_.VapFracWt > 0 && s_.VapFracWt < 1) {
            twoPhase_ = {Searched(), f, 2};
            twoPhaseLiquid_ = {s_.T, s_.XLLiq};
            NoteBoils();
        }
        return f;
    }

    // A search for a bubble point on pressure keeps the highest pressure at which a trial held
    // the feed in two phases that are a state of the fluid: where it finds no bubble point, the
    // liquid still boils at or above it (NoteFlashBoilsAt).
    void NoteBoils() {
        if (!onPressure_ || LF_ != 1 || !(s_.P > boilsAt_)) return;
        if (!NoStateOfTheFluid(s_, komp_, kij_).empty()) return;
        boilsAt_ = s_.P;
    }

    // Says what the trials kept (Trial), once.
    void Replay() {
        ReplayRunLog(lasting_);
        ReplayRunLog(trialLog_);
        lasting_.clear();
        trialLog_.clear();
    }

    // The search gives up: its cause, which Run notes for the caller (NoteFlashFault) and logs,
    // "fraction not found (" + why + ")", where no other way finds the fraction. False.
    bool NotFound(FlashFault kind, const std::string& why) {
        failKind_ = kind;
        failWhy_ = why;
        return false;
    }

    // True (and the cause noted) where a TF search for a bubble point has a feed frozen at its
    // temperature.
    bool FeedFrozen() {
        if (!onPressure_ || LF_ != 1) return false;
        const LiquidFreezing f = FrozenBelow(s_.XTotal, s_.T, komp_, kij_);
        if (f.comp == 0) return false;
        NotFound(FlashFault::kFrozen, "no state of the fluid: its liquid at " +
                                          ShownFigure(s_.T, "K", UnitsTemp) + " lies below " +
                                          FreezingPointWords(f, s_.XTotal, komp_) +
                                          ", and the equations hold no solid");
        return true;
    }

    // A bubble (dew) point bracketed from the side of one phase, the liquid (vapour): from the
    // start, the searched value is stepped towards the two phases (or, where the start has two,
    // towards the one) by a factor (2 in pressure, 1.05 in temperature) within the search's
    // range until the residual changes its sign, and the bracket is then halved (in the
    // logarithm of the pressure) until the residual is within kFracDone (Converged) or the
    // bracket is no wider than kJumpWidth of its place (Jumped). The search's own steps may
    // leave the range or stop on a jump from a start far from the point (water with a trace of
    // methanol at 276 K boils at 0.76 kPaa; the steps from 1 atm left the range below 0.5).
    bool FromOnePhase() {
        const bool one = edge_ == 0;
        s_ = saved_;
        low_ = high_ = {};
        twoPhase_ = {};
        jumped_ = across_ = atMin_ = atMax_ = false;
        root_ = {};
        const double lo = onPressure_ ? kTFPressureLeast : 50;
        const double hi = onPressure_ ? kTFPressureMost : 1000;
        const double factor = onPressure_ ? 2 : 1.05;
        // The sign of the residual in one phase, and the way from it towards two: a liquid
        // boils with falling pressure and rising temperature, a vapour condenses the other way.
        const bool bubble = one ? LF_ == 1 : edge_ > 0;
        const double oneSign = onPressure_ == bubble ? -1 : 1;
        const bool twoUp = onPressure_ != bubble;
        auto eval = [&](double x) {
            Searched() = x;
            return Evaluate();
        };
        double a = std::clamp(start_, lo, hi);
        double fa = eval(a);
        const bool startOne = (fa > 0) == (oneSign > 0);
        double b = a, fb = fa;
        // March from the start until the sign changes.
        const bool up = startOne == twoUp;
        for (;;) {
            if ((up && b >= hi) || (!up && b <= lo)) {
                // Stepped from two phases' side towards one phase's across the whole range
                // without a trial of two phases: none splits the fluid there.
                if (!startOne && twoPhase_.phases == 0)
                    return NotFound(FlashFault::kSinglePhase, "single phase only");
                // Two phases still at the end of the range: said as such, not as the search's
                // own steps stopped ("P unchanged").
                if (!startOne && onPressure_ && failKind_ == FlashFault::kNotFound)
                    return NotFound(FlashFault::kNotFound, RangeLeft(up));
                return NotFound(failKind_, failWhy_);
            }
            const double next = std::clamp(up ? b * factor : b / factor, lo, hi);
            const double fn = eval(next);
            if ((fn > 0) != (fa > 0)) {
                b = next;
                fb = fn;
                break;
            }
            a = b = next;
            fa = fb = fn;
        }
        // A fluid of one component boils where its K is 1, within the bracket (Boiled).
        if (one) {
            root_.bracketed = 1;
            root_.x1 = a;
            root_.x2 = b;
            root_.x = b;
            root_.f = fb;
            Searched() = b;
            return Boiled();
        }
        if (std::fabs(fb) <= kFracDone) return Converged();
        for (int k = 0; k < kMaxTrials; ++k) {
            if (!(std::fabs(b - a) > kJumpWidth * std::max(std::fabs(a), std::fabs(b)))) break;
            const double m = onPressure_ ? std::sqrt(a * b) : (a + b) / 2;
            const double f = eval(m);
            root_.x1 = root_.x;
            root_.f1 = root_.f;
            root_.x = m;
            root_.f = f;
            if (std::fabs(f) <= kFracDone) return Converged();
            if ((f > 0) == (fa > 0)) {
                a = m;
                fa = f;
            } else {
                b = m;
                fb = f;
            }
        }
        root_.x = b;
        root_.f = eval(b);
        return Jumped();
    }

    // A fluid of one component (OneSearchComponent) at its bubble or dew point, which the
    // search's steps from its start may miss as they miss a mixture's (an aromatic at -20 C
    // boils at 0.03 kPaa): bracketed from the side of one phase too.
    bool OneAtItsEdge() const { return one_ != 0 && Flash3Phase == 0 && (LF_ == 0 || LF_ == 1); }

    // The stream's temperature (PF) or pressure (TF) as a message says it.
    std::string Where() const {
        return onPressure_ ? ShownFigure(s_.P, "kPaa", UnitsPres)
                           : ShownFigure(s_.T, "K", UnitsTemp);
    }

    // Why a TF search that left its range at its top (high) or foot found no pressure: a bubble
    // point of a liquid that still boils at the top, or boils at none down to the foot; a dew
    // point of a vapour that no pressure up to the top condenses (beyond its cricondentherm) or
    // that still condenses at the foot; any other fraction that no pressure between gives.
    std::string RangeLeft(bool high) const {
        const std::string top = ShownFigure(kTFPressureMost, "kPaa", UnitsPres);
        const std::string foot = ShownFigure(kTFPressureLeast, "kPaa", UnitsPres);
        if (LF_ == 1)
            return high ? "its liquid still boils at " + top + ", the highest pressure searched"
                        : "its liquid boils at no pressure down to " + foot +
                              ", the lowest searched";
        if (LF_ == 0)
            return high ? "no pressure up to " + top +
                              ", the highest searched, condenses its vapour (it lies beyond its "
                              "cricondentherm)"
                        : "its vapour still condenses at " + foot + ", the lowest searched";
        return "no pressure from " + foot + " to " + top + " gives its liquid fraction";
    }

    // True (and logged) when the trials have left the range the search may take.
    bool LeftRange() {
        if (onPressure_ && !InTFRange(root_.x)) {
            const bool above = AboveEveryCritical(s_, komp_);
            NotFound(above ? FlashFault::kSinglePhase : FlashFault::kNotFound,
                     above ? "T above critical" : RangeLeft(root_.x > kTFPressureMost));
            return true;
        }
        if (!onPressure_ && atMin_ && atMax_) {
            NotFound(FlashFault::kNotFound, "Tmin>T>Tmax");
            return true;
        }
        return false;
    }

    // The phase fractions of the specification on the last flash's phases.
    void SetFractions() {
        StreamRec& s = s_;
        // The fractions follow from the specification; T (or P) is that of the last flash,
        // but water and steam boil where their saturation line says: the phases' properties
        // are taken there (near the critical point they move fast with either).
        if (UCase(MethodFlashH) == "WS97" && IsPureWater(s.XTotal, komp_)) {
            if (!onPressure_) {
                if (const double t = IF97_Tsat(s.P / 1000); t > 0) s.T = t;
            } else if (const double p = IF97_Psat(s.T); p > 0) {
                s.P = 1000 * p;
            }
        }
        s.LiqFracWt = LF_;
        s.VapFracWt = 1 - LF_;
        const bool shared = jumped_ || std::fabs(root_.f) > kJumpResidual;
        // Shares between the trials either side of a jump, and the one phase of a bubble or dew
        // point (whose last flash may hold a little of the other where the fluid boils within
        // a narrow range): the phases are made to carry the feed, a trace too.
        if ((shared || edge_ != 0) && traces_ && Flash3Phase == 0) CarryFeed(s, komp_);
        const double mwT = MolWeight_Mix(s.XTotal, komp_);
        s.VapFracMol = Div(mwT * s.VapFracWt, MolWeight_Mix(s.YVap, komp_));
        if (s.VapFracMol > 1 - kLeastPhaseShare) s.VapFracMol = 1;
        if (s.VapFracMol < kLeastPhaseShare) s.VapFracMol = 0;
        s.LiqFracMol = 1 - s.VapFracMol;
        if (shared) {
            double w = 0;
            if (std::fabs(high_.vf - low_.vf) > 1e-4)
                w = (s.VapFracWt - low_.vf) / (high_.vf - low_.vf);
            w = SnapShare(w);
            s.LLiqFracWt = low_.lf + (high_.lf - low_.lf) * w;
        }
        s.HLiqFracWt = s.LiqFracWt - s.LLiqFracWt;
        if (s.HLiqFracWt < kLeastPhaseShare) {
            s.LLiqFracWt = s.LiqFracWt;
            s.HLiqFracWt = 0;
            s.LLiqFracMol = Div(mwT * s.LLiqFracWt, MolWeight_Mix(s.XLLiq, komp_));
            s.HLiqFracMol = 0;
        } else if (s.LLiqFracWt < kLeastPhaseShare) {
            s.LLiqFracWt = 0;
            s.HLiqFracWt = s.LiqFracWt;
            s.LLiqFracMol = 0;
            s.HLiqFracMol = Div(mwT * s.HLiqFracWt, MolWeight_Mix(s.XHLiq, komp_));
        } else {
            s.LLiqFracMol = Div(mwT * s.LLiqFracWt, MolWeight_Mix(s.XLLiq, komp_));
            s.HLiqFracMol = s.LiqFracMol - s.LLiqFracMol;
        }
    }

    StreamRec& s_;
    const std::vector<KompRec>& komp_;
    const KijMatrix& kij_;
    const bool onPressure_;
    const std::string tag_;
    StreamRec saved_;      // restored when the search gives up
    double LF_ = 0;        // the specified liquid mass fraction
    int one_ = 0;          // the one component of the search (OneSearchComponent)
    bool traces_ = false;  // the stream holds a component besides it
    Point twoPhase_;       // the last trial of two phases (phases 2; 0 before one)
    std::pair<double, std::array<double, kMaxComp + 1>> twoPhaseLiquid_{};  // its T and liquid
    bool across_ = false;                          // AcrossOnePhase has run
    double start_ = 0;                             // the search's start
    FlashFault failKind_ = FlashFault::kNotFound;  // why the search gave up (NotFound); no
    std::string failWhy_;                          // words where its trials ran out
    int edge_ = 0;         // of a mixture: 1 at its bubble point (LF 1), -1 at its dew point (LF 0)
    bool jumped_ = false;  // the search ended on a jump of the fraction (Boiled, Jumped)
    RootSearch root_;
    Side low_, high_;                     // at or below the specification, and above it
    bool atMin_ = false, atMax_ = false;  // a PF trial held at 50 K, at 1000 K
    int16_t r_ = 0;
    std::vector<RunLogEntry> trialLog_, lasting_;  // Trial

    // The highest pressure of a trial that held the feed boiling (NoteBoils).
    double boilsAt_ = -HUGE_VAL;
};

}  // namespace

void CarryFeed(StreamRec& s, const std::vector<KompRec>& komp) {
    const int n = static_cast<int>(std::min(komp.size(), s.XTotal.size())) - 1;
    const auto& z = s.XTotal;
    std::array<double, kMaxComp + 1> K{};
    for (int i = 1; i <= n; ++i) {
        if (z[i] == 0) continue;
        if (!(s.XLLiq[i] > 0) || !(s.YVap[i] >= 0)) return;
        K[i] = s.YVap[i] / s.XLLiq[i];
        if (!std::isfinite(K[i])) return;
    }
    const double mwZ = MolWeight_Mix(z, komp);
    // The vapour's moles of its mass share follow its molecular weight, which the new
    // compositions move a little: a few rounds settle both.
    for (int round = 0; round < 3; ++round) {
        double beta = s.VapFracWt;
        if (beta > 0 && beta < 1)
            beta = std::clamp(Div(s.VapFracWt * mwZ, MolWeight_Mix(s.YVap, komp)), 0.0, 1.0);
        // The K of the phases keep their ratios, the volatilities of the components; their
        // scale c is the one whose Rachford-Rice root is beta: sum z (c K - 1) / (1 + beta
        // (c K - 1)) = 0, rising with c from below 0 (c = 0) to above it. Its compositions sum
        // to 1 each, and their sum at beta is the feed.
        double u = 0, lo = -700, hi = 700;  // u = ln c
        for (int it = 0; it < 200; ++it) {
            const double c = std::exp(u);
            double g = 0, dg = 0;
            for (int i = 1; i <= n; ++i) {
                if (z[i] == 0) continue;
                const double d = 1 + beta * (c * K[i] - 1);
                g += z[i] * (c * K[i] - 1) / d;
                dg += z[i] * c * K[i] / (d * d);  // d g / d u
            }
            if (g == 0) break;
            if (g > 0)
                hi = u;
            else
                lo = u;
            const double next = dg > 0 ? u - g / dg : (lo + hi) / 2;
            const double was = u;
            u = next > lo && next < hi ? next : (lo + hi) / 2;
            if (std::fabs(u - was) <= 1e-15) break;
        }
        const double c = std::exp(u);
        double sx = 0, sy = 0;
        std::array<double, kMaxComp + 1> x{}, y{};
        for (int i = 1; i <= n; ++i) {
            if (z[i] == 0) continue;
            K[i] *= c;
            x[i] = z[i] / (1 + beta * (K[i] - 1));
            y[i] = K[i] * x[i];
            sx += x[i];
            sy += y[i];
        }
        if (!(sx > 0) || !(sy > 0)) return;
        for (int i = 1; i <= n; ++i) {
            s.XLLiq[i] = x[i] / sx;
            s.YVap[i] = y[i] / sy;
            if (Flash3Phase == 0) s.XHLiq[i] = s.XLiq[i] = s.XLLiq[i];
        }
    }
}

std::string NoStateOfTheFluid(const StreamRec& s, const std::vector<KompRec>& komp,
                              const KijMatrix& kij, FlashFault* kind) {
    if (kind) *kind = FlashFault::kNoState;
    const int n = static_cast<int>(std::min(komp.size(), s.XTotal.size())) - 1;
    // What the property routines would say of a phase they are asked about here is said,
    // where it holds, by the properties of the state the flash gives.
    std::vector<RunLogEntry> quiet;
    RunLogCapture capture(quiet);
    // Alike: each component's fractions within kPhasesAlikeShare of their sum, and, by the
    // equation of state of the K values, the roots of the two within kRootsAlikeZ (as KValues
    // tells phases apart). Raoult's law has no such root: its K are the components' own.
    double apart = 0;
    for (int i = 1; i <= n; ++i)
        if (const double sum = s.XLLiq[i] + s.YVap[i]; sum > 0)
            apart = std::max(apart, std::fabs(s.XLLiq[i] - s.YVap[i]) / sum);
    if (apart <= kPhasesAlikeShare &&
        TrimmedUpperIs(StreamKMethod(s.T, s.P, s.XTotal, komp), "SRK")) {
        SrkMix l, v;
        l.Set(s.T, s.P, s.XLLiq, komp, kij);
        v.Set(s.T, s.P, s.YVap, komp, kij);
        const double zl = EOS_ZRoot(kPhaseLiquid, l.A, l.B);
        const double zv = EOS_ZRoot(kPhaseVapour, v.A, v.B);
        if (std::fabs(zv - zl) < kRootsAlikeZ)
            return "its phases are alike, the trivial root of the K values";
    }
    const double vapZ = VapZ(s.T, s.P, s.YVap, komp, kij);
    const double vapDen = Div(s.P * MolWeight_Mix(s.YVap, komp), vapZ * kRGas * s.T);
    const double liqDen = LiqDensity(s.T, s.P, s.XLLiq, komp, kij);
    // Beyond a thousandth: near the critical point both densities may come from one
    // equation (IF97's for water) on the same side of its saturation line.
    if (liqDen > 0 && vapDen > liqDen * (1 + kVapourDenserShare))
        return "its vapour (" + ShownFigure(vapDen, "kg/m3", UnitsDen) +
               ") is denser than its liquid (" + ShownFigure(liqDen, "kg/m3", UnitsDen) + ")";
    if (const LiquidFreezing f = FrozenBelow(s.XLLiq, s.T, komp, kij); f.comp != 0) {
        if (kind) *kind = FlashFault::kFrozen;
        return "its liquid at " + ShownFigure(s.T, "K", UnitsTemp) + " lies below " +
               FreezingPointWords(f, s.XLLiq, komp) + ", and the equations hold no solid";
    }
    if (kind) *kind = FlashFault::kNone;
    return {};
}

int16_t Flash_PH(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return PropertySearch(s, komp, kij, {"PH", "enthalpy", &Enthalpy, &StreamRec::H, 1.05, false})
        .Run();
}

int16_t Flash_PS(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return PropertySearch(s, komp, kij, {"PS", "entropy", &Entropy, &StreamRec::S, 1.1, true})
        .Run();
}

int16_t Flash_PF(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return FractionSearch(s, komp, kij, false).Run();
}

int16_t Flash_TF(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    const SrkTermsKept kept;
    return FractionSearch(s, komp, kij, true).Run();
}

}  // namespace nolv
