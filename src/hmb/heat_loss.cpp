// Heat lost by a line to its surroundings: the overall coefficient U and two ways to the loss,
// each adjusted from pass to pass so that it settles with the line's end temperatures; the loss
// a balance alone settles at; and the march along a line whose fluid changes phase on its way.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "hmb/hmb.h"
#include "hydraulics/models/flow_common.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

struct Ends {
    double up, dn, hUp;
};

Ends UpDown(const PipeRec& p) {
    if (p.Tot.Flow.Calc >= 0) return {p.TempIn, p.TempOut, p.HIn};
    return {p.TempOut, p.TempIn, p.HOut};
}

// 3.6 U A: kJ/h per K between the fluid and ambient.
double Conductance(const PipeRec& p) {
    return 3.6 * p.Geom.UI.Calc * kPi * p.Geom.ID.Calc * p.Geom.Len * p.Geom.QFac;
}

// The stream's enthalpy flow above ambient, 1000 |W| (Hup - HAmb), kJ/h (negative below it).
double StreamExcess(const PipeRec& p, const Ends& e) {
    return std::fabs(p.Tot.Flow.Calc) * 1000 * (e.hUp - p.HAmb);
}

}  // namespace

double Pipe_UValue(PipeRec& p, double& tSur) {
    const PipeGeomRec& g = p.Geom;
    if (!g.UI.Input.empty()) {
        tSur = 0;
        return StrVal(g.UI.Input);
    }
    const double id = g.ID.Calc;
    const double pr = Pr(p.Tot.Cp, p.Tot.Con, p.Tot.Visc);
    const double re = Re(p.Tot.Flow.Calc, id, g.IDH.Calc, p.Tot.Visc);
    double hi = id != 0 ? 0.027 * (p.Tot.Con / id) * std::pow(re, 0.8) * std::pow(pr, 0.333) : 0;
    if (hi == 0) hi = 500;
    const double hf = 2500;
    // A wall without thickness adds no resistance; an unknown outside diameter gives no
    // conductance, as a zero conductance does.
    double hw = 1e12;
    if (g.ODF != id) hw = id > 0 && g.ODF > 0 ? 2 * g.QPipK / (id * std::log(g.ODF / id)) : 0;
    if (hw == 0) hw = 1e-12;
    const double dins = g.ODF + 2 * g.QInsT;
    double hins = 1e12;
    if (g.QInsT > 1e-6)
        hins = id > 0 && g.ODF > 0 ? 2 * g.QInsK / (id * std::log(dins / g.ODF)) : 0;
    if (hins == 0) hins = 1e-12;
    const double ui = 1 / (1 / hi + 1 / hf + 1 / hw + 1 / hins);

    const Ends e = UpDown(p);
    const double ta = g.TAmb;
    double ts = g.TSur;
    if (ts == 0) ts = (e.up + e.dn + 2 * ta) / 4;
    const double scale = id != 0 ? dins / id : 0;
    double ho = 0;
    for (int it = 0; it < 1000; ++it) {
        const double tsk = ts + 273.15, tak = ta + 273.15;
        const double hr = g.QPip1 * 5.669e-8 * (tsk * tsk + tak * tak) * (tsk + tak) * scale;
        const double dc = MinD(0.6096, MaxD(dins, 0.001));
        const double tf = MaxD(1, ts + ta + 35.56);
        const double hc = 3.2980376 * std::pow(1 / dc, 0.2) * std::pow(1 / tf, 0.181) *
                          std::pow(std::fabs(ts - ta), 0.266) * std::sqrt(1 + 2.8566 * g.QAir) *
                          scale;
        ho = hr + hc;
        double next;
        if (e.dn == ta) {
            // No log-mean difference exists; the current estimate stands.
            RunLog("Warning! Outlet equals ambient temp in pipe U value calc.");
            break;
        } else if (e.dn - ta == e.up - ta) {
            next = ta + ui / (ui + ho) * (e.up - ta);
        } else if ((e.up - ta) / (e.dn - ta) > 0) {
            next = ta + ui / (ui + ho) * (e.up - e.dn) / std::log((e.up - ta) / (e.dn - ta));
        } else {
            next = (ho * ta + ui * (e.up + e.dn) / 2) / (ui + ho);
        }
        if (std::fabs(ts - next) < 0.01) break;
        ts = next;
    }
    if (ho == 0) ho = 1e-12;
    tSur = ts;
    return 1 / (1 / ui + 1 / ho);
}

double Pipe_QLossDirect(PipeRec& p) {
    const Ends e = UpDown(p);
    const double ta = p.Geom.TAmb;
    const double ua = Conductance(p);
    const double q = p.Geom.Q.Calc;
    // No line gives off more than its stream holds above ambient (or takes up more than it
    // lacks below it), however many transfer units it has: beyond that the outlet would pass
    // ambient, into enthalpies no flash can place.
    const double g = StreamExcess(p, e);
    auto held = [&](double r) { return Sgn(r) * MinD(std::fabs(r), std::fabs(g)); };
    if (std::fabs(g) < 1e-7) return 0;
    if (std::fabs(q) < 1e-6) return held(0.1 * ua * (e.up - ta));
    if (std::fabs(e.up - e.dn) < 1e-6 || (e.up - ta) / (e.up - e.dn) < 0)
        return held(ua * (e.up - ta));
    // Without a heat-transfer area no loss exists to adjust.
    if (ua == 0) return 0;

    double t = q / ua + ta;
    for (int it = 0; it < 1000; ++it) {
        const double next = e.up - (e.up - ta) * (1 - ExpSafe(-ua * (e.up - t) / q));
        if (std::fabs(t - next) < 0.001) break;
        t = next;
    }
    const double dT = t - e.dn;
    auto& mem = p.QIter;
    double r;
    // The secant needs two different losses with two different residuals: without them (a
    // pass that kept its loss but for rounding, a residual that did not move) it would stand
    // wherever it is, whatever the residual, so the profile's own step goes on instead. Once
    // the profile of the loss ends where the line does, within what a change of the loss by
    // its rounding moves it, the loss stands: the profile's step assumes a capacity rate from
    // the ends, which a stream condensing at one temperature does not have, and would move it
    // off its settled value pass after pass.
    if (mem[2] > 3.5 && std::fabs(dT) <= 1e-6 * std::fabs(e.up - e.dn)) {
        r = q;
    } else if (mem[2] > 3.5 && std::fabs(q - mem[0]) > 1e-6 * std::fabs(q) && dT != mem[1]) {
        r = q - dT * (q - mem[0]) / (dT - mem[1]);
    } else if ((e.up - ta) / (e.up - e.dn) > 0) {
        r = (e.up - ta) * q / (e.up - e.dn) * (1 - ExpSafe(-ua * (e.up - e.dn) / q));
    } else {
        r = 0;
    }
    r = held(Sgn(r) * MinD(std::fabs(r), std::fabs(ua * (e.up - ta))));
    mem[0] = q;
    mem[1] = dT;
    mem[2] += 1;
    return r;
}

double Pipe_QLossNTU(PipeRec& p, double& ntu) {
    const PipeGeomRec& geo = p.Geom;
    const Ends e = UpDown(p);
    const double ta = geo.TAmb;
    const double ua = Conductance(p);
    const double q = geo.Q.Calc;
    double f = geo.QNTU;
    ntu = f;
    const double g = StreamExcess(p, e);
    if (std::fabs(g) < 1e-7) return 0;

    const double ratio = (e.up - ta) / (e.dn - ta);
    // Ends placed symmetrically about ambient give no log-mean difference: no adjustment.
    if (e.dn - ta != e.up - ta && e.dn != ta && e.up != ta && std::fabs(ratio) != 1) {
        const double qlm = ua * (e.up - e.dn) / std::log(std::fabs(ratio));
        const double c = Sgn(g) * MinD(std::fabs(qlm), std::fabs(g));
        const double r = c - q;
        if (std::fabs(r) > 0.01 * std::fabs(q)) {
            auto& mem = p.QIter;
            if (mem[2] > 2.5) {
                f = r - mem[1] != 0 ? geo.QNTU - r * (geo.QNTU - mem[0]) / (r - mem[1]) : geo.QNTU;
                f = MaxD(geo.QNTU / 1.2, MinD(f, 1.2 * geo.QNTU));
            } else {
                f = std::fabs(q) > std::fabs(c) ? geo.QNTU / 1.05 : geo.QNTU * 1.05;
            }
            mem[0] = geo.QNTU;
            mem[1] = r;
            mem[2] += 1;
            f = MaxD(0.5, MinD(f, 2));
        }
    }
    ntu = f;
    return g * (1 - ExpSafe(-std::fabs(f * ua * (e.up - ta) / g)));
}

namespace {

// The phase a liquid weight fraction says: all vapour, all liquid, or both.
enum class Phase { Vapour, Liquid, Both };

Phase PhaseOf(double lf) {
    if (lf <= 0) return Phase::Vapour;
    if (lf >= 1) return Phase::Liquid;
    return Phase::Both;
}

// The march of a line's enthalpy along its inside area from the upstream end (see
// Pipe_QLossProfile): the state reached so far and the slope of the driving difference
// Ta - T against the enthalpy over the last step.
class ProfileMarch {
  public:
    struct State {
        double h, t, lf;
    };
    enum class Step { On, AtAmbient, NoState };

    ProfileMarch(const PipeRec& p, const LineProbe& at, double kLine, double hUp)
        : at_(at),
          kLine_(kLine),
          ta_(p.Geom.TAmb),
          hAmb_(p.HAmb),
          hUp_(hUp),
          pressureFalls_(p.PresIn != p.PresOut),
          mixture_(Components(p) > 1) {}

    void StartSlope(double tUp) {
        // The stream's between its upstream state and ambient.
        slope_ = hUp_ != hAmb_ ? std::min(-(ta_ - tUp) / (hAmb_ - hUp_), 0.0) : 0;
        if (!std::isfinite(slope_)) slope_ = 0;
    }

    // Takes s over the part dx of the line that ends at x. A step whose two ends lie in
    // different phases holds the dew or bubble point, where the driving difference bends: it is
    // taken again in kSplit parts (those again, `depth` times), so the bend costs accuracy in a
    // part of a part only. So is a step of a mixture over which the driving difference bends
    // within one phase (Bends): a trace that does not condense (steam with a little nitrogen)
    // keeps the fluid in two phases to the line's end, and its temperature falls ever faster as
    // the vapour that is left thins to the trace. A fluid of one component boils at one
    // temperature: its phases' own slopes change too slowly to be worth the probes.
    Step Advance(State& s, double x, double dx, int depth) {
        const State s0 = s;
        const double slope0 = slope_;
        const bool sloped0 = sloped_;
        const Step r = Straight(s, x, dx);
        sloped_ = true;
        if (r != Step::On || depth == 0) return r;
        if (PhaseOf(s.lf) == PhaseOf(s0.lf) && !(mixture_ && sloped0 && Bends(s0, s, slope0)))
            return r;
        s = s0;
        slope_ = slope0;
        sloped_ = sloped0;
        for (int k = 1; k <= kSplit; ++k) {
            const Step part = Advance(s, x - dx + dx * k / kSplit, dx / kSplit, depth - 1);
            if (part != Step::On) return part;
        }
        return Step::On;
    }

    static constexpr int kSplit = 8;

  private:
    // The driving difference bends over the step from s0 to s1: by the slope of the step before
    // (slope0) its end would lie more than kNearProbe, and more than kBend of the step's own
    // change of temperature, from where it does.
    bool Bends(const State& s0, const State& s1, double slope0) const {
        const double off = std::fabs((slope_ - slope0) * (s1.h - s0.h));
        return off > kNearProbe && off > kBend * std::fabs(s1.t - s0.t);
    }
    static constexpr double kBend = 0.25;
    // The components the line's fluid holds.
    static int Components(const PipeRec& p) {
        int n = 0;
        for (int k = 1; k <= kMaxComp; ++k) n += p.XTot[k] != 0;
        return n;
    }

    // One step as if the driving difference Ta - T followed the enthalpy and the place along
    // the line in a straight line over it: d = d0 + slope (h - h0) + r (x - x0) / dx, where r
    // is what the pressure's fall over the step does at the start's enthalpy (a boiling point
    // that drops, a gas that cools as it expands), from a probe there. Then dh/dx = K d has
    // the exact solution h1 = h0 + k (d0 (e^y - 1)/y + r (e^y - 1 - y)/y^2), y = k slope,
    // k = K dx; the slope is the one the fluid shows over the step, from up to three probes of
    // its end (one where the slope of the last step holds).
    Step Straight(State& s, double x, double dx) {
        const double k = kLine_ * dx;  // kJ/kg per K of driving difference over the step
        // (e^y - 1)/y and (e^y - 1 - y)/y^2: 1 and 1/2 at y = 0.
        auto grow = [](double y) { return std::fabs(y) < 1e-9 ? 1 + y / 2 : std::expm1(y) / y; };
        auto grow2 = [](double y) {
            return std::fabs(y) < 1e-3 ? 0.5 + y * (1.0 / 6 + y * (1.0 / 24 + y / 120))
                                       : (std::expm1(y) - y) / (y * y);
        };
        const double d0 = ta_ - s.t;
        double r = 0;
        if (pressureFalls_) {
            const LinePoint there = at_(s.h, x, s.t);
            if (!std::isfinite(there.t)) return Step::NoState;
            r = (ta_ - there.t) - d0;
        }
        auto endBy = [&](double slope) {
            const double y = slope * k;
            return s.h + k * (d0 * grow(y) + r * grow2(y));
        };
        // No step takes the fluid past its state at ambient: there the rest of the line holds
        // it.
        auto pastAmbient = [&](double h) { return (h - hAmb_) * (hUp_ - hAmb_) <= 0; };
        double h1 = endBy(slope_), tGuess = s.t;
        for (int probe = 1;; ++probe) {
            if (pastAmbient(h1)) {
                s = {hAmb_, ta_, s.lf};
                return Step::AtAmbient;
            }
            const LinePoint pt = at_(h1, x, tGuess);
            if (!std::isfinite(pt.t)) return Step::NoState;
            // A fluid warms as it takes up heat at one pressure: the driving difference never
            // grows with the enthalpy.
            if (const double sl = ((ta_ - pt.t) - d0 - r) / (h1 - s.h);
                h1 != s.h && std::isfinite(sl))
                slope_ = std::min(sl, 0.0);
            // The step's end by the slope the probe shows, and the fluid there by that slope
            // (dT/dh = -slope): close to the probe, it stands for a probe of its own.
            const double h2 = endBy(slope_);
            const double t2 = pt.t - slope_ * (h2 - h1);
            if (std::fabs(t2 - pt.t) <= kNearProbe) {
                if (pastAmbient(h2)) {
                    s = {hAmb_, ta_, s.lf};
                    return Step::AtAmbient;
                }
                s = {h2, t2, pt.lf};
                return Step::On;
            }
            if (probe == 3) {
                s = {h1, pt.t, pt.lf};
                return Step::On;
            }
            h1 = h2;
            tGuess = t2;
        }
    }

    // How far (K) the end of a step may lie from its probe, along the slope the probe shows,
    // and be taken without a probe of its own.
    static constexpr double kNearProbe = 1e-3;

    const LineProbe& at_;
    const double kLine_, ta_, hAmb_, hUp_;
    const bool pressureFalls_;  // the ends' pressures differ
    double slope_ = 0;
    const bool mixture_;   // the fluid holds more than one component
    bool sloped_ = false;  // a step has set slope_ (else it is StartSlope's estimate)
};

}  // namespace

EndPhases LineEndPhases(const PipeRec& p) {
    const Phase in = PhaseOf(p.LFIn), out = PhaseOf(p.LFOut);
    if (in != out) return EndPhases::Apart;
    return in == Phase::Both ? EndPhases::Two : EndPhases::One;
}

std::optional<MarchedLoss> Pipe_QLossProfile(const PipeRec& p, const LineProbe& at) {
    const Ends e = UpDown(p);
    const double m = 1000 * std::fabs(p.Tot.Flow.Calc);
    const double ua = Conductance(p);
    if (m == 0 || ua == 0) return MarchedLoss{ShareOfExcess(p, 0), false};
    // Steps of the march; each is exact where the driving difference follows the enthalpy in a
    // straight line, so only the bends (a dew or bubble point) cost accuracy, and the steps
    // that hold one are split.
    constexpr int kSteps = 16;
    const LinePoint up = at(e.hUp, 0, e.up);
    if (!std::isfinite(up.t)) return std::nullopt;
    const Phase first = PhaseOf(up.lf);
    bool changes = first == Phase::Both;
    ProfileMarch march(p, at, ua / m, e.hUp);
    march.StartSlope(up.t);
    ProfileMarch::State s{e.hUp, up.t, up.lf};
    for (int step = 1; step <= kSteps; ++step) {
        const ProfileMarch::Step r =
            march.Advance(s, static_cast<double>(step) / kSteps, 1.0 / kSteps, 2);
        if (r == ProfileMarch::Step::NoState) return std::nullopt;
        changes = changes || PhaseOf(s.lf) != first;
        if (r == ProfileMarch::Step::AtAmbient) break;
    }
    return MarchedLoss{ShareOfExcess(p, m * (e.hUp - s.h)), changes};
}

SettledLoss ShareOfExcess(const PipeRec& p, double loss) {
    const double g = StreamExcess(p, UpDown(p));
    if (p.Tot.Flow.Calc == 0 || Conductance(p) == 0 || std::fabs(g) < 1e-7) return {0, 0};
    const double share = MaxD(0, MinD(loss / g, 1 - 1e-9));
    return {share, share * g};
}

SettledLoss Pipe_QLossSettled(const PipeRec& p, double q) {
    const double w = p.Tot.Flow.Calc;
    const Ends e = UpDown(p);
    const double ta = p.Geom.TAmb;
    const double ua = Conductance(p);
    const double g = StreamExcess(p, e);
    if (w == 0 || ua == 0 || std::fabs(g) < 1e-7) return {0, 0};
    const double dUp = e.up - ta, dLine = e.up - e.dn;
    double loss;
    if (q != 0 && std::fabs(dLine) < 1e-6) {
        // The fluid keeps its temperature (it boils or condenses): the whole line sees the
        // upstream difference.
        loss = ua * dUp;
    } else if (q != 0 && dLine / dUp > 0 && q / dLine > 0) {
        // Capacity rate of the line's own ends.
        const double c = q / dLine;
        loss = c * dUp * (1 - ExpSafe(-ua / c));
    } else {
        // No loss yet, or ends that no profile toward ambient joins: the capacity rate between
        // the upstream state and ambient.
        loss = g * (1 - ExpSafe(-ua * dUp / g));
    }
    return ShareOfExcess(p, loss);
}

}  // namespace nolv
