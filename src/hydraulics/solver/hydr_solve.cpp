#include "hydraulics/solver/hydr_solve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/pressure_resets.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_phase.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

const std::string kBelowZero = " below zero abs. Reset.";

// Logs the fault of one step, naming the item it took over. Out of line: the steps
// themselves stay small enough to be inlined where every line and item of every pass runs one.
[[gnu::noinline]] void ReportPassFault(const char* kind, const std::string& item, int number,
                                       const std::string& description) {
    const RunLogItem named(kind, item);
    RunLog("Error! In Hydr Solve = " + IntText(number) + " : " + description);
}

// One step of the pass for the item of that kind word and number.
template <class Step>
void PassStep(const char* kind, const std::string& item, Step&& step) {
    try {
        step();
    } catch (const RtError& e) {
        ReportPassFault(kind, item, e.number(), e.description());
    } catch (const std::out_of_range&) {
        ReportPassFault(kind, item, kErrSubscript, RtErrorDescription(kErrSubscript));
    }
}

// What the last passes of a case moved most, and where they reached the pressure bound: a
// ring of the last kWatched passes, each holding the line whose flow moved most, the item
// whose pressure moved most and the first items whose pressures were reset.
constexpr int32_t kWatched = 10;
struct ItemRef {
    Kind kind = Kind::Pipe;
    int32_t index = 0;
};
struct WatchedPass {
    int32_t line = 0;
    double flowMove = 0;
    ItemRef moved;
    double pressureMove = 0;
    std::array<ItemRef, 4> resets{};
    int32_t nResets = 0;

    void Reset(Kind k, int32_t i) {
        for (int32_t r = 0; r < nResets; ++r)
            if (resets[static_cast<size_t>(r)].kind == k &&
                resets[static_cast<size_t>(r)].index == i)
                return;
        if (nResets < static_cast<int32_t>(resets.size()))
            resets[static_cast<size_t>(nResets++)] = {k, i};
    }
};
// A pressure whose moves from one pass to the next alternate in sign (a state the pass takes
// from the pressure it gave, such as a line that flashes at its inlet, overshooting as much
// the other way) takes a share of its move: where its moves shrink, or turn back, by a steady
// ratio r of the pass before's, the share that lands it on its fixed point, share / (1 - r).
// Ratios that are not steady (two in a row within a factor of 2 of each other) are noise of
// the flashes, which change no share. Each unknown's last move and ratio, and its share.
struct Relaxed {
    double move = 0;
    double ratio = 0;
    double share = 1;
};
// The least share a pressure takes of its move.
constexpr double kLeastShare = 0.05;
// Moves below this share of the absolute pressure tell no ratio.
constexpr double kResolvedMove = 1e-12;

// The method an item's pass took, by the phases it met: a valve's liquid FL test or its
// two-phase method, a line's single-phase or two-phase equations. Each change of method is kept
// with the liquid fractions on either side of it, and whether it undid the change before; and
// the figure each method gave it when last taken (a valve's drop, a line's static head), kPa.
struct MethodTrack {
    static constexpr size_t kMethods = 5;
    int8_t state = -1;  // the method of the last pass; -1 before the first
    double lf = 0;      // the liquid fraction that pass took it at
    int8_t from = 0, to = 0;
    double lfFrom = 0, lfTo = 0;
    int32_t lastChange = 0, changeBefore = 0;  // passes of the last two changes, 0 for none
    bool back = false;
    std::array<double, kMethods> figure{};
    std::array<bool, kMethods> given{};

    // The figure the last pass's method gave.
    void Give(double kPa) {
        if (state < 0 || static_cast<size_t>(state) >= kMethods) return;
        figure[static_cast<size_t>(state)] = kPa;
        given[static_cast<size_t>(state)] = true;
    }

    void Take(int8_t s, double f, int32_t pass) {
        if (state >= 0 && s != state) {
            back = lastChange > 0 && from == s && to == state;
            changeBefore = lastChange;
            lastChange = pass;
            from = state;
            to = s;
            lfFrom = lf;
            lfTo = f;
        }
        state = s;
        lf = f;
    }
    // Changed method and back within the last `window` passes of `passes`.
    bool Switching(int32_t passes, int32_t window) const {
        return back && changeBefore > 0 && passes - changeBefore < window;
    }
};
// The passes over which a method that changes and changes back names its item.
constexpr int32_t kSwitchWindow = 20;

struct PassWatch {
    std::array<WatchedPass, kWatched> ring{};
    int32_t passes = 0;
    std::vector<Relaxed> relaxed;            // by unknown
    std::vector<MethodTrack> lines, valves;  // by index
    std::vector<double> untaken;             // by line (Pass::untaken)

    WatchedPass& Begin() {
        WatchedPass& w = ring[static_cast<size_t>(passes++ % kWatched)];
        w = WatchedPass{};
        return w;
    }
};
// The run's watch (a part of its context); outside a run, that of the passes outside any.
PassWatch gOutsideRun;
PassWatch& Watch() {
    return RunPart(gOutsideRun);
}

struct Pass {
    const SparseMatrix& m;
    double& err;
    double reset;
    double damp;
    WatchedPass& watch;
    std::vector<Relaxed>& relaxed;
    // By line: the part of its outlet end's solved move the pass did not take (damped or
    // relaxed), kPa.
    std::vector<double>& untaken;

    double X(int32_t col) const { return m.Rhs(col); }

    // Line `line`'s outlet end takes p, of the solved x.
    void EndTaken(int32_t line, double p, double x) {
        if (line < 1 || static_cast<size_t>(line) >= untaken.size()) return;
        untaken[static_cast<size_t>(line)] = std::isfinite(x - p) ? x - p : 0;
    }

    // Takes item i's pressure, unknown col, over, adding the full step to the error; a pressure
    // inside the network (relax) takes the share of its move its oscillation leaves it (Relaxed).
    void Take(double& p, int32_t col, bool damped, Kind k, int32_t i, bool relax = false) {
        const double x = X(col);
        const double move = std::fabs(p - x);
        err += move;
        if (move > watch.pressureMove) {
            watch.pressureMove = move;
            watch.moved = {k, i};
        }
        double share = 1;
        if (relax && col >= 0 && static_cast<size_t>(col) < relaxed.size()) {
            Relaxed& r = relaxed[static_cast<size_t>(col)];
            const double moved = x - p;
            const double resolved = kResolvedMove * (std::fabs(p) + Patm);
            double ratio = 0;
            if (std::fabs(r.move) > resolved && std::fabs(moved) > resolved &&
                std::isfinite(moved)) {
                ratio = moved / r.move;
                const double steady = ratio / r.ratio;
                if (steady >= 0.5 && steady <= 2 && ratio < 1)
                    r.share = std::clamp(r.share / (1 - ratio), kLeastShare, 1.0);
            }
            r.ratio = ratio;
            r.move = std::isfinite(moved) ? moved : 0;
            share = r.share;
        }
        p += (damped ? damp : 1.0) * share * (x - p);
    }
};

// `word` names the item by its place in the reset messages, `kind` by its number at their end.
template <class Rec, class Drop>
void TakeTwoPort(Pass& s, RecordArray<Rec>& arr, int32_t count, int32_t base, bool damped,
                 const std::string& word, Kind k, Drop&& drop) {
    const char* kind = KindTitle(k).data();
    for (int32_t i = 1; i <= count; ++i) {
        Rec& r = arr[i];
        PassStep(kind, r.Number, [&] {
            s.Take(r.Pin.Calc, Assembly::P1(base, i), damped, k, i, true);
            s.Take(r.Pout.Calc, Assembly::P2(base, i), damped, k, i, true);
            RestoreColour(r.Color);
            if (ResetPressure(r.Pin.Calc, s.reset, &r.Color, kind, r.Number, [&] {
                    return "Error! Inlet pressure for " + word + " " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(k, i);
            if (ResetPressure(r.Pout.Calc, s.reset, &r.Color, kind, r.Number, [&] {
                    return "Error! Outlet pressure for " + word + " " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(k, i);
            r.DP.Calc = drop(r);
            if (r.NozIn.Line != 0) LineToWrite(r.NozIn.Line).PresOut = r.Pin.Calc;
            if (r.NozOut.Line != 0) LineToWrite(r.NozOut.Line).PresIn = r.Pout.Calc;
            s.EndTaken(r.NozIn.Line, r.Pin.Calc, s.X(Assembly::P1(base, i)));
        });
    }
}

void TakeFeeds(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nFeed; ++i) {
        FeedRec& f = gFeed[i];
        PassStep("Feed", f.Number, [&] {
            s.Take(f.Pin.Calc, Assembly::P1(base, i), false, Kind::Feed, i);
            s.Take(f.Pout.Calc, Assembly::P2(base, i), false, Kind::Feed, i);
            RestoreColour(f.Color);
            if (ResetPressure(f.Pin.Calc, s.reset, &f.Color, "Feed", f.Number, [&] {
                    return "Error! Pressure for Feed " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(Kind::Feed, i);
            if (ResetPressure(f.Pout.Calc, s.reset, &f.Color, "Feed", f.Number, [&] {
                    return "Error! Outlet pressure for Feed " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(Kind::Feed, i);
            const double w = PortFlow(f.Noz.Line);
            f.Noz.DPInlet = f.Noz.RNoz * w * std::fabs(w);
            f.Noz.Pres = f.Pin.Calc - f.Noz.DPLevel;
            f.DP.Calc = f.Noz.Pres - f.Pout.Calc - f.Noz.DPInlet;
            if (f.Noz.Line != 0) LineToWrite(f.Noz.Line).PresIn = f.Pout.Calc;
        });
    }
}

// A feed whose pressure the network gives keeps the drop the pass solved along its line: where
// the line's other end (a valve, a vessel) took only a share of its move, a feed taking the whole
// of its own would put a drop or rise on the line that no flow makes, and a liquid at its bubble
// point flashes on it (a false drop of a few kPa boils off a trace, a false rise leaves it all
// liquid; a valve downstream then turns between its liquid test and its two-phase method). A
// pressure typed or given by an equation is never moved, nor one the shift would take below the
// reset.
void FeedsFollowTheirLines(Pass& s, int32_t caseNo) {
    for (int32_t i = 1; i <= nFeed; ++i) {
        FeedRec& f = gFeed[i];
        const int32_t line = f.Noz.Line;
        if (line < 1 || static_cast<size_t>(line) >= s.untaken.size()) continue;
        const double shift = s.untaken[static_cast<size_t>(line)];
        if (shift == 0 || !CaseEntry(f.Pin, caseNo).empty()) continue;
        if (f.Pin.Calc - shift < s.reset || f.Pout.Calc - shift < s.reset) continue;
        f.Pin.Calc -= shift;
        f.Pout.Calc -= shift;
        f.Noz.Pres -= shift;
        LineToWrite(line).PresIn = f.Pout.Calc;
    }
}

void TakeProducts(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nProd; ++i) {
        FeedRec& f = gProd[i];
        PassStep("Product", f.Number, [&] {
            s.Take(f.Pin.Calc, Assembly::P1(base, i), false, Kind::Prod, i);
            s.Take(f.Pout.Calc, Assembly::P2(base, i), false, Kind::Prod, i);
            RestoreColour(f.Color);
            if (ResetPressure(f.Pout.Calc, s.reset, &f.Color, "Product", f.Number, [&] {
                    return "Error! Pressure for Product " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(Kind::Prod, i);
            if (ResetPressure(f.Pin.Calc, s.reset, &f.Color, "Product", f.Number, [&] {
                    return "Error! Inlet pressure for Product " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(Kind::Prod, i);
            const double w = PortFlow(f.Noz.Line);
            f.Noz.DPInlet = f.Noz.RNoz * w * std::fabs(w);
            f.Noz.Pres = f.Pout.Calc + f.Noz.DPLevel;
            f.DP.Calc = f.Pin.Calc - f.Noz.Pres - f.Noz.DPInlet;
            if (f.Noz.Line != 0) LineToWrite(f.Noz.Line).PresOut = f.Pin.Calc;
        });
    }
}

void TakeTees(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nTee; ++i) {
        TeeRec& t = gTee[i];
        PassStep("Tee", t.Number, [&] { RestoreColour(t.Color); });
        for (int32_t j = 1; j <= 3; ++j) {
            PassStep("Tee", t.Number, [&] {
                double& p = t.Pres[static_cast<size_t>(j)];
                s.Take(p, base + 3 * (i - 1) + j, false, Kind::Tee, i, true);
                if (ResetPressure(p, s.reset, &t.Color, "Tee", t.Number, [&] {
                        return "Error! Pressure for T " + IntText(i) + " nozzle " + IntText(j) +
                               kBelowZero;
                    }))
                    s.watch.Reset(Kind::Tee, i);
                if (t.NozOut[j].Line != 0) LineToWrite(t.NozOut[j].Line).PresIn = p;
                if (t.NozIn[j].Line != 0) LineToWrite(t.NozIn[j].Line).PresOut = p;
                s.EndTaken(t.NozIn[j].Line, p, s.X(base + 3 * (i - 1) + j));
            });
        }
    }
}

void TakeJunctions(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nJunc; ++i) {
        JuncRec& r = gJunc[i];
        PassStep("Junction", r.Number, [&] {
            s.Take(r.Pres.Calc, base + i, false, Kind::Junc, i, true);
            RestoreColour(r.Color);
            if (ResetPressure(r.Pres.Calc, s.reset, &r.Color, "Junction", r.Number, [&] {
                    return "Error! Pressure for Junction " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(Kind::Junc, i);
            for (int32_t j = 1; j <= 4; ++j) {
                if (r.NozOut[j].Line != 0) LineToWrite(r.NozOut[j].Line).PresIn = r.Pres.Calc;
                if (r.NozIn[j].Line != 0) LineToWrite(r.NozIn[j].Line).PresOut = r.Pres.Calc;
                s.EndTaken(r.NozIn[j].Line, r.Pres.Calc, s.X(base + i));
            }
        });
    }
}

void TakeVessels(Pass& s, int32_t base) {
    for (int32_t i = 1; i <= nVessel; ++i) {
        VesselRec& v = gVessel[i];
        PassStep("Vessel", v.Number, [&] {
            s.Take(v.Pres.Calc, base + i, false, Kind::Vessel, i, true);
            double balance = 0;
            for (int32_t j = 1; j <= 4; ++j) {
                if (v.NozIn[j].Line != 0) balance += LineFlow(v.NozIn[j].Line);
                if (v.NozOut[j].Line != 0) balance -= LineFlow(v.NozOut[j].Line);
            }
            s.err += 10 * std::fabs(balance);
            RestoreColour(v.Color);
            if (ResetPressure(v.Pres.Calc, s.reset, &v.Color, "Vessel", v.Number, [&] {
                    return "Error! Pressure for Vessel " + IntText(i) + kBelowZero;
                }))
                s.watch.Reset(Kind::Vessel, i);
        });
        const double top = v.Pres.Calc;
        // Outlet nozzles (sign -1) feed their line's inlet end, inlet nozzles (+1) take their
        // line's outlet end: the level head and the entrance loss act with the nozzle's sign.
        auto nozzle = [&](PortRec& n, int sign, double PipeRec::*end) {
            if (n.Line == 0) {
                n.DPInlet = 0;
                n.Pres = 0;
                return;
            }
            const double w = LineFlow(n.Line);
            const double d = n.RNoz * w * std::fabs(w);
            s.err += std::fabs(n.DPInlet - d);
            n.DPInlet = d;
            n.Pres = top + sign * n.DPLevel + n.RelPres;
            double& pEnd = LineToWrite(n.Line).*end;
            pEnd = n.Pres + sign * n.DPInlet;
            if (ResetPressure(pEnd, s.reset, nullptr, "Vessel", v.Number, [&] {
                    return "Error! Vessel " + IntText(i) +
                           " outlet pressure below zero abs. Reset.";
                }))
                s.watch.Reset(Kind::Vessel, i);
        };
        for (int32_t j = 1; j <= 4; ++j) {
            PassStep("Vessel", v.Number, [&] { nozzle(v.NozOut[j], -1, &PipeRec::PresIn); });
            PassStep("Vessel", v.Number, [&] { nozzle(v.NozIn[j], +1, &PipeRec::PresOut); });
            s.EndTaken(v.NozIn[j].Line, top, s.X(base + i));
        }
    }
}

// The system of the last pass and its analysis: the passes of a case share one pattern, so
// its storage and analysis serve every pass; a system with another pattern is analysed anew.
struct PassSystem {
    SparseMatrix m;
    SolveAnalysis analysis;
};
PassSystem& LastPass() {
    static PassSystem last;
    return last;
}

// A line's equations by its mean liquid fraction: gas and liquid lines take single-phase
// friction below kLFGas and from kLFLiquid on; any liquid and vapour together take the two-phase
// static head, which regains nothing where the line falls. A line with no rise or fall has no
// such head: its equations change only at kLFGas and kLFLiquid.
// 0 gas, 1 gas with a trace of liquid, 2 two-phase, 3 liquid with a trace of vapour, 4 liquid.
bool LineHasHead(const PipeRec& p) {
    return p.ElevOut != p.ElevIn || p.SElev != 0;
}
int8_t LineMethod(const PipeRec& p) {
    const double lf = p.LFAvg;
    const bool head = LineHasHead(p);
    if (lf <= kLFGas) return head && lf > 0 ? 1 : 0;
    if (lf < kLFLiquid) return 2;
    return head && lf < 1 ? 3 : 4;
}
// The liquid fraction at a valve's inlet, in its flow's direction.
double ValveInletLF(const ValveRec& v) {
    const int32_t line = v.W >= 0 ? v.NozIn.Line : v.NozOut.Line;
    if (line < 1 || line > nPipe) return 1;
    const PipeRec& p = gPipe[line];
    return v.W >= 0 ? p.LFOut : p.LFIn;
}

void TrackMethods(PassWatch& watch) {
    watch.lines.resize(static_cast<size_t>(std::max(nPipe, 0)) + 1);
    watch.valves.resize(static_cast<size_t>(std::max(nValve, 0)) + 1);
    // The head the pass's rows took for each line is its method's.
    for (int32_t i = 1; i <= nPipe; ++i) {
        MethodTrack& t = watch.lines[static_cast<size_t>(i)];
        t.Take(LineMethod(gPipe[i]), gPipe[i].LFAvg, watch.passes);
        t.Give(gPipe[i].DPElev);
    }
    for (int32_t i = 1; i <= nValve; ++i) {
        const ValveRec& v = gValve[i];
        watch.valves[static_cast<size_t>(i)].Take(v.MDen == "FL" ? 1 : 0, ValveInletLF(v),
                                                  watch.passes);
    }
}

}  // namespace

std::vector<std::string> MethodSwitchTexts() {
    const PassWatch& watch = Watch();
    std::vector<std::string> texts;
    auto fraction = [](double v) { return GeneralText(v, 5); };
    auto between = [&](const MethodTrack& t) {
        return fraction(std::min(t.lfFrom, t.lfTo)) + " and " +
               fraction(std::max(t.lfFrom, t.lfTo));
    };
    const std::string tail = ": no steady state holds there.";
    auto kPa = [](double v) { return ShownFigure(v, "kPa", UnitsPres); };
    for (int32_t i = 1; i <= nValve && static_cast<size_t>(i) < watch.valves.size(); ++i) {
        const MethodTrack& t = watch.valves[static_cast<size_t>(i)];
        if (!t.Switching(watch.passes, kSwitchWindow)) continue;
        const ValveRec& v = gValve[i];
        // The test holds above kLFLiquid; a valve it held keeps it down to kLFLiquidKept.
        const double bound =
            std::min(t.lfFrom, t.lfTo) <= kLFLiquidKept ? kLFLiquidKept : kLFLiquid;
        const std::string other = v.MDen != "FL" ? v.MDen : MethodValveDen;
        // The drops either method gave it at the pass's flow.
        const std::string drops = t.given[0] && t.given[1]
                                      ? " (a drop of " + kPa(t.figure[1]) + " by the FL test, " +
                                            kPa(t.figure[0]) + " by the two-phase method)"
                                      : "";
        texts.push_back("Valve " + v.Number +
                        " switches between the liquid FL test and the two-phase method (" + other +
                        ") from pass to pass as its inlet liquid fraction moves between " +
                        between(t) + ", across " + fraction(bound) + drops + tail);
    }
    static constexpr double kBounds[] = {0, kLFGas, kLFLiquid, 1};
    for (int32_t i = 1; i <= nPipe && static_cast<size_t>(i) < watch.lines.size(); ++i) {
        const MethodTrack& t = watch.lines[static_cast<size_t>(i)];
        if (!t.Switching(watch.passes, kSwitchWindow)) continue;
        const PipeRec& p = gPipe[i];
        // Without a rise or fall the line's equations change at kLFGas and kLFLiquid only.
        const bool head = LineHasHead(p);
        const int8_t lo = std::min(t.from, t.to), hi = std::max(t.from, t.to);
        std::string crossed;
        for (int8_t k = lo; k < hi; ++k) {
            if (!head && (k == 0 || k == 3)) continue;
            crossed += (crossed.empty() ? "" : " and ") + fraction(kBounds[k]);
        }
        // Where it comes and goes, the static head of any liquid and vapour together: a fall
        // along the flow regains none.
        const bool falls = Sgn(p.Tot.Flow.Calc) * (p.ElevOut - p.ElevIn) < 0;
        // What it regains as single-phase, where that side was taken.
        const size_t single = lo == 0 ? 0 : 4;
        const std::string regained = t.given[single] && t.figure[single] < 0
                                         ? ", as " + std::string(single == 0 ? "gas" : "liquid") +
                                               " " + kPa(-t.figure[single])
                                         : "";
        const std::string why =
            head && falls && (lo == 0 || hi == 4)
                ? " (as two-phase it regains no head where it falls" + regained + ")"
                : "";
        texts.push_back("Line " + p.Number +
                        " switches between single-phase and two-phase flow from pass to pass as "
                        "its liquid fraction moves between " +
                        between(t) + ", across " + crossed + why + tail);
    }
    return texts;
}

std::string PassDriversText() {
    const PassWatch& watch = Watch();
    const int32_t n = std::min(watch.passes, kWatched);
    if (n == 0) return {};
    WatchedPass most;
    WatchedPass reached;
    for (int32_t k = 0; k < n; ++k) {
        const WatchedPass& p = watch.ring[static_cast<size_t>(k)];
        if (p.flowMove > most.flowMove) most.flowMove = p.flowMove, most.line = p.line;
        if (p.pressureMove > most.pressureMove)
            most.pressureMove = p.pressureMove, most.moved = p.moved;
        for (int32_t r = 0; r < p.nResets; ++r)
            reached.Reset(p.resets[static_cast<size_t>(r)].kind,
                          p.resets[static_cast<size_t>(r)].index);
    }
    auto name = [](ItemRef r) {
        if (r.index >= 1 && r.index <= KindCount(r.kind))
            if (const std::string* number = ItemNumber(r.kind, r.index))
                return std::string(KindTitle(r.kind)) + " " + *number;
        return std::string();
    };
    auto fig = [](double v, std::string_view internal, const std::string& shown) {
        return ShownFigure(v, internal, shown);
    };
    std::string t = "Its last " + IntText(n) + " passes:";
    const size_t bare = t.size();
    auto part = [&t, bare](const std::string& s) { t += (t.size() > bare ? "; " : " ") + s; };
    if (most.flowMove > 0 && most.line >= 1 && most.line <= nPipe)
        part("the flow moved most in Line " + LineAt(most.line).Number + " (by up to " +
             fig(most.flowMove, "t/h", UnitsFlow) + ")");
    if (most.pressureMove > 0)
        part("the pressure moved most at " + name(most.moved) + " (by up to " +
             fig(most.pressureMove, "kPa", UnitsPres) + ")");
    if (reached.nResets > 0) {
        std::string at;
        for (int32_t r = 0; r < reached.nResets; ++r)
            at += (r ? ", " : "") + name(reached.resets[static_cast<size_t>(r)]);
        part("pressures fell below zero absolute at " + at);
        // What the lines' own drops make of the pressures there: the largest of them.
        int32_t line = 0;
        double drop = 0;
        for (int32_t i = 1; i <= nPipe; ++i) {
            const PipeRec& p = gPipe[i];
            const double d = p.DPFric + p.DPAccel + p.DPElev;
            if (std::fabs(d) > std::fabs(drop)) drop = d, line = i;
        }
        if (line != 0)
            part("the largest pressure change along a line is Line " + LineAt(line).Number +
                 "'s (" + fig(drop, "kPa", UnitsPres) + ")");
    }
    return t.size() > bare ? t + "." : std::string();
}

int32_t CasePassesMade() {
    return Watch().passes;
}

const SolveAnalysis& PassAnalysis() {
    return LastPass().analysis;
}

void StartCasePasses() {
    LastPass().analysis.Restart();
    for (int32_t i = 1; i <= nPipe; ++i) gPipe[i].FlowStep = 0;
    Watch() = PassWatch{};
}

int32_t Hydr_Solve(double& errSum, int32_t caseNo) {
    SparseMatrix& m = LastPass().m;
    Matrix_Setup(kSetupAssemble, caseNo, m);
    const int32_t code = SolveMatrix(m, LastPass().analysis);
    if (code != kSolveOk) return code;

    const UnknownBases b = CurrentBases();
    PassWatch& watch = Watch();
    if (watch.relaxed.size() != static_cast<size_t>(m.Order()) + 1)
        watch.relaxed.assign(static_cast<size_t>(m.Order()) + 1, {});
    watch.untaken.assign(static_cast<size_t>(std::max(nPipe, 0)) + 1, 0.0);
    Pass s{m, errSum, PressureResetValue(), gHydrDamp, watch.Begin(), watch.relaxed, watch.untaken};
    TrackMethods(watch);

    for (int32_t i = 1; i <= nPipe; ++i) {
        PipeRec& p = gPipe[i];
        PassStep("Line", p.Number, [&] {
            const double x = s.X(b.line + i);
            // A solved flow below the least the solver carries is none: the step is measured
            // to what the pass takes.
            double wf = Sgn(x) * std::sqrt(std::fabs(x));
            if (std::fabs(wf) < kLeastFlow) wf = 0;
            double& w = p.Tot.Flow.Calc;
            p.FlowStep = std::fabs(w - wf);
            s.err += 10 * p.FlowStep;
            if (p.FlowStep > s.watch.flowMove) {
                s.watch.flowMove = p.FlowStep;
                s.watch.line = i;
            }
            w += s.damp * (wf - w);
            if (std::fabs(w) < kLeastFlow) w = 0;
            PipePhaseFlows(p);
        });
    }

    TakeFeeds(s, b.feed);
    TakeProducts(s, b.prod);
    auto drop = [](const auto& r) { return r.Pin.Calc - r.Pout.Calc; };
    auto rise = [](const auto& r) { return r.Pout.Calc - r.Pin.Calc; };
    auto dropLessHead = [](const auto& r) { return r.Pin.Calc - r.Pout.Calc - r.DPElev; };
    TakeTwoPort(s, gValve, nValve, b.valve, true, "Valve", Kind::Valve, drop);
    TakeTwoPort(s, gCheck, nCheck, b.check, false, "Check", Kind::Check, drop);
    TakeTwoPort(s, gPump, nPump, b.pump, true, "Pump", Kind::Pump, rise);
    TakeTwoPort(s, gComp, nComp, b.comp, true, "Compressor", Kind::Comp, rise);
    TakeTwoPort(s, gHX, nHX, b.hx, false, "Exchanger", Kind::HX, dropLessHead);
    TakeTwoPort(s, gFO, nFO, b.fo, true, "Orifice", Kind::FO, drop);
    TakeTwoPort(s, gMisc, nMisc, b.misc, false, "Misc", Kind::Misc, dropLessHead);
    TakeTwoPort(s, gExpand, nExpand, b.expand, false, "Expander", Kind::Expand, drop);
    TakeTees(s, b.tee);
    TakeJunctions(s, b.junc);
    TakeVessels(s, b.vessel);
    FeedsFollowTheirLines(s, caseNo);
    // The drop each valve's method gave at the pass's flow: the solved one, before any share.
    for (int32_t i = 1; i <= nValve; ++i)
        watch.valves[static_cast<size_t>(i)].Give(s.X(Assembly::P1(b.valve, i)) -
                                                  s.X(Assembly::P2(b.valve, i)));
    return kSolveOk;
}

}  // namespace nolv
