// Flashes that fix a quantity other than temperature or pressure: a one-dimensional search on
// temperature (PH, PS, PF) or pressure (TF) with the bracketing root search, one isothermal
// flash per trial point.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/enthalpy.h"
#include "thermo/flash.h"
#include "thermo/if97.h"
#include "thermo/k_values.h"
#include "thermo/komp_check.h"
#include "thermo/reguli_falsi.h"
#include "thermo/srk_eos.h"
#include "thermo/srk_mix.h"

namespace nolv {

namespace {

constexpr int kMaxTrials = 1000;
constexpr double kFracTol = 1e-4;

int16_t Isothermal(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return Flash3Phase != 0 ? Flash_TP3(s, komp, kij) : Flash_TP(s, komp, kij);
}

// w clamped to 0 or 1 near its ends.
double SnapShare(double w) {
    if (!(w <= 1 - kFracTol)) w = 1;
    if (!(w >= kFracTol)) w = 0;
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
            if (std::fabs(root_.f) > 1e-4) ShareAcrossJump();
            SettleFractions();
            if (iter_ > kMaxTrials) {
                RunLog("Error! Failed convergence in " + tag_ + " Flash. Stream " + Tail(s_));
                return 0;
            }
            // The specified value lies beyond the temperature range: no state matches it.
            if (outside_) return 0;
            // A jump of the property between two phases of a fluid that has none (one
            // component beyond its critical point) is the method's making, not the fluid's: no
            // state has a value inside it.
            if (s_.VapFracWt > 0 && s_.VapFracWt < 1 &&
                OneFluidBeyondCriticalPoint(s_.T, s_.P, s_.XTotal, komp_)) {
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
            root_.f = Finite(spec_ - hc);
            phases_ = Phases();
            (root_.f >= 0 ? low_ : high_) = {hc, s_.VapFracWt, s_.LLiqFracWt};
            // Still above the specification at the edge: no state of the method matches it.
            if (root_.x <= tMin_ && root_.f <= -1e-6) {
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
                break;
            }
            if (root_.x > 5000 || !(root_.x >= 50)) {
                outside_ = true;
                break;
            }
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
        const bool onePhase = (s_.VapFracWt == 0 || s_.VapFracWt == 1) && s_.HLiqFracWt == 0;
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
        const double t = root_.x + root_.f / probeSlope_;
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
        const double own = PhaseSlope();
        probeSlope_ = own > ideal / 2 && std::isfinite(own) ? own : ideal / 2;
        const double dt = root_.f / probeSlope_;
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
    // messages kept in trialLog_.
    double Trial() {
        RunLogCapture capture(trialLog_);
        r_ = Isothermal(s_, komp_, kij_);
        // Only the phases present: a phase the state lacks may lie where its equation has no
        // solution (liquid water in superheated steam).
        double hc = 0;
        if (s_.VapFracWt > 0) hc += ps_.prop(1, s_.T, s_.P, s_.YVap, komp_, kij_) * s_.VapFracWt;
        if (s_.LLiqFracWt > 0) hc += ps_.prop(0, s_.T, s_.P, s_.XLLiq, komp_, kij_) * s_.LLiqFracWt;
        if (s_.HLiqFracWt > 0) hc += ps_.prop(0, s_.T, s_.P, s_.XHLiq, komp_, kij_) * s_.HLiqFracWt;
        lastProp_ = hc;
        return hc;
    }

    // A jump of the property at one temperature (a pure component boiling): share the phases
    // between the two sides in proportion to the property.
    void ShareAcrossJump() {
        if (low_.vf == 0 && high_.vf == 1) {
            // Liquid below the jump and vapour above it: the shares follow the saturated
            // liquid and vapour at the boiling temperature, not the last trial points on
            // either side, which near the critical point lie far from saturation. Water and
            // steam boil where the saturation line of the pressure says.
            double tSat = root_.x;
            if (UCase(MethodFlashH) == "WS97")
                if (const double t = IF97_Tsat(s_.P / 1000); t > 0) tSat = t;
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
    }

    // The mole fractions of the mass fractions; a phase below kFracTol is none, one within
    // it of the whole is all.
    void SettleFractions() {
        const double mwT = MolWeight_Mix(s_.XTotal, komp_);
        auto molFrac = [&](double& wt, double& mol, const std::array<double, kMaxComp + 1>& phase) {
            if (wt < kFracTol) {
                wt = 0;
                mol = 0;
            } else if (1 - wt < kFracTol) {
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
        if (1 - s.LiqFracWt < kFracTol) {
            s.VapFracWt = 0;
            s.VapFracMol = 0;
            s.LLiqFracWt = Div(s.LLiqFracWt, s.LiqFracWt);
            s.HLiqFracWt = Div(s.HLiqFracWt, s.LiqFracWt);
            s.LLiqFracMol = Div(s.LLiqFracMol, s.LiqFracMol);
            s.HLiqFracMol = Div(s.HLiqFracMol, s.LiqFracMol);
            s.LiqFracWt = 1;
            s.LiqFracMol = 1;
        } else if (s.LiqFracWt < kFracTol) {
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
    } probeFrom_;                  // the first trial and the sides it left, while the probes go on
    Point last_;                   // the last point of the probes before the one just taken
    double probeSlope_ = 0;        // the slope the probes follow, per kelvin
    int probes_ = 0;               // the probes taken, while they go on
    int phases_ = 0;               // of the point the search stands on (Phases)
    std::optional<Point> before_;  // the point the search's last step was taken from
    double lastProp_ = 0;          // the property of the last trial
    Side low_, high_;              // at or below the specification, and above it
    std::vector<RunLogEntry> trialLog_, lasting_;
    int16_t r_ = 0;
    int iter_ = 0;
    bool outside_ = false;
};

// The pressures, kPa absolute, of a TF search's trials.
bool InTFRange(double p) {
    return p >= 0.5 && p <= 50000;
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
            root_.x = FlashResume != 0 ? Searched() : (onPressure_ ? 200 : 300);
            root_.mode = 2;
            root_.factor = onPressure_ ? 1.2 : 1.05;
            if (!Search()) {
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
    // giving up logs its cause).
    bool Search() {
        for (int iter = 1; iter <= kMaxTrials; ++iter) {
            Searched() = root_.x;
            r_ = Isothermal(s_, komp_, kij_);
            root_.f = Residual();
            (root_.f >= 0 ? low_ : high_) = {0, s_.VapFracWt, s_.LLiqFracWt};
            const double step = root_.Step();
            KeepInRange();
            if (std::fabs(step) < 0.1 && root_.bracketed == 0) {
                if (root_.mode == 2) {
                    root_.mode = 0;
                    continue;
                }
                RunLog("Error! " + tag_ + " Flash fraction not found (" +
                       (onPressure_ ? "P" : "T") + " unchanged). Stream " + Tail(s_));
                return false;
            }
            if (std::fabs(step) < (onPressure_ ? 0.01 : 0.005) || root_.f == 0) return Converged();
            if (LeftRange()) return false;
        }
        return false;
    }

    // The vapour mole fraction the specified liquid mass fraction makes with the last flash's
    // phases, less the flash's (the other way round for TF).
    double Residual() const {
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

    // The search has stopped on the fraction: true when the last flash has two phases.
    bool Converged() const {
        if (root_.x != root_.x1 && (root_.f - root_.f1) / (root_.x - root_.x1) > 0) {
            RunLog(onPressure_ ? "Warning! TF Flash in retrograde region. Change starting "
                                 "temp. Stream " +
                                     Tail(s_)
                               : "Warning! PF Flash in retrograde region. Reduce starting "
                                 "pres to 1 atm. Stream " +
                                     Tail(s_));
        }
        // One phase only at the end of the search: the stream has no two phases here, and a
        // fraction between them would be invented. One component beyond its critical point
        // has none, whatever the K values say.
        if (r_ < 2 || OneFluidBeyondCriticalPoint(s_.T, s_.P, s_.XTotal, komp_)) {
            RunLog("Error! " + tag_ + " Flash fraction not found (single phase only). Stream " +
                   Tail(s_));
            return false;
        }
        return true;
    }

    // True (and logged) when the trials have left the range the search may take.
    bool LeftRange() const {
        if (onPressure_ && !InTFRange(root_.x)) {
            RunLog("Error! TF Flash fraction not found (" +
                   std::string(AboveEveryCritical(s_, komp_) ? "T above critical" : "Pmin>P>Pmax") +
                   "). Stream " + Tail(s_));
            return true;
        }
        if (!onPressure_ && atMin_ && atMax_) {
            RunLog("Error! PF Flash fraction not found (Tmin>T>Tmax). Stream " + Tail(s_));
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
        const double mwT = MolWeight_Mix(s.XTotal, komp_);
        s.VapFracMol = Div(mwT * s.VapFracWt, MolWeight_Mix(s.YVap, komp_));
        if (s.VapFracMol > 0.9999) s.VapFracMol = 1;
        if (s.VapFracMol < 1e-4) s.VapFracMol = 0;
        s.LiqFracMol = 1 - s.VapFracMol;
        if (std::fabs(root_.f) > 1e-4) {
            double w = 0;
            if (std::fabs(high_.vf - low_.vf) > 1e-4)
                w = (s.VapFracWt - low_.vf) / (high_.vf - low_.vf);
            w = SnapShare(w);
            s.LLiqFracWt = low_.lf + (high_.lf - low_.lf) * w;
        }
        s.HLiqFracWt = s.LiqFracWt - s.LLiqFracWt;
        if (s.HLiqFracWt < kFracTol) {
            s.LLiqFracWt = s.LiqFracWt;
            s.HLiqFracWt = 0;
            s.LLiqFracMol = Div(mwT * s.LLiqFracWt, MolWeight_Mix(s.XLLiq, komp_));
            s.HLiqFracMol = 0;
        } else if (s.LLiqFracWt < kFracTol) {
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
    StreamRec saved_;  // restored when the search gives up
    double LF_ = 0;    // the specified liquid mass fraction
    RootSearch root_;
    Side low_, high_;                     // at or below the specification, and above it
    bool atMin_ = false, atMax_ = false;  // a PF trial held at 50 K, at 1000 K
    int16_t r_ = 0;
};

}  // namespace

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
