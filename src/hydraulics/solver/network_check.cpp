#include "hydraulics/solver/network_check.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/input_bounds.h"
#include "hydraulics/solver/property_update.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/pipe_phase.h"
#include "model/project.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// A step of the check or the initialisation: a fault skips the step without a message.
constexpr StepGuard kQuiet = StepGuard::Quiet(StepCatches::kIndex);

// The line a port holds when it names a line of the network, else 0.
int32_t PortLine(const PortRec& p) {
    return p.Line >= 1 && p.Line <= nPipe ? p.Line : 0;
}

std::string LooseLineText(const PipeRec& l) {
    return "Error! Line " + l.Number + " inlet or outlet is not connected to equipment.";
}

// Marks in the lines' FreeIn/FreeOut flags every line end that some item's port holds (0) and
// leaves the others free (1). Unlike the check it stops at nothing.
void MarkHeldLineEnds() {
    for (int32_t i = 1; i <= nPipe; ++i) LineToWrite(i).FreeIn = LineToWrite(i).FreeOut = 1;
    auto holdsInletEnd = [](const PortRec& p) {
        if (const int32_t l = PortLine(p)) LineToWrite(l).FreeIn = 0;
    };
    auto holdsOutletEnd = [](const PortRec& p) {
        if (const int32_t l = PortLine(p)) LineToWrite(l).FreeOut = 0;
    };
    for (int32_t i = 1; i <= nFeed; ++i) holdsInletEnd(gFeed[static_cast<size_t>(i)].Noz);
    for (int32_t i = 1; i <= nProd; ++i) holdsOutletEnd(gProd[static_cast<size_t>(i)].Noz);
    ForEachKind(
        [&](Kind, auto& v, int32_t n) {
            if constexpr (requires { v[0].NozIn.Line; }) {
                for (int32_t i = 1; i <= n; ++i) {
                    holdsOutletEnd(v[static_cast<size_t>(i)].NozIn);
                    holdsInletEnd(v[static_cast<size_t>(i)].NozOut);
                }
            }
        },
        false);
    auto multiPort = [&](auto& v, int32_t n, size_t ports) {
        for (int32_t i = 1; i <= n; ++i) {
            for (size_t k = 1; k <= ports; ++k) {
                holdsOutletEnd(v[static_cast<size_t>(i)].NozIn[k]);
                holdsInletEnd(v[static_cast<size_t>(i)].NozOut[k]);
            }
        }
    };
    multiPort(gJunc, nJunc, 4);
    multiPort(gTee, nTee, 3);
    multiPort(gVessel, nVessel, 4);
}

// A port of an item that holds a line end: the item, and the side and slot of the port
// (ForEachItemPort's; slot -1 for a side of one port).
struct EndHolder {
    Kind kind;
    int32_t index;
    PortSide side;
    int32_t slot;
};

// The ports that hold each line's inlet end (items' outlets, feeds) and outlet end (items'
// inlets, products), by the line's index.
struct HeldEnds {
    std::vector<std::vector<EndHolder>> inlet, outlet;
};

HeldEnds EveryHeldEnd() {
    HeldEnds h;
    h.inlet.resize(static_cast<size_t>(std::max(nPipe, 0)) + 1);
    h.outlet.resize(h.inlet.size());
    ForEachKind(
        [&](Kind k, auto&, int32_t n) {
            for (int32_t i = 1; i <= n; ++i)
                ForEachItemPort(k, i, [&](PortSide side, int32_t slot, const PortRec& p) {
                    const int32_t l = PortLine(p);
                    if (l == 0) return;
                    const bool inletEnd =
                        side == PortSide::Out || (side == PortSide::Only && k == Kind::Feed);
                    (inletEnd ? h.inlet : h.outlet)[static_cast<size_t>(l)].push_back(
                        {k, i, side, slot});
                });
        },
        false);
    return h;
}

std::string HolderName(const EndHolder& h) {
    const std::string* number = ItemNumber(h.kind, h.index);
    return std::string(KindTitle(h.kind)) + " " + (number ? *number : IntText(h.index));
}

// "the outlet of Exchanger E2", "inlet 2 of Junction J2", "Feed F1".
std::string HolderPort(const EndHolder& h) {
    if (h.side == PortSide::Only) return HolderName(h);
    return std::string(h.side == PortSide::In ? "inlet" : "outlet") +
           (h.slot >= 0 ? " " + IntText(h.slot) : std::string()) + " of " + HolderName(h);
}

// The same in a sentence: "the outlet of Exchanger E2", "inlet 2 of Junction J2".
std::string TheHolderPort(const EndHolder& h) {
    return h.side == PortSide::Only || h.slot >= 0 ? HolderPort(h) : "the " + HolderPort(h);
}

// A two-port item connected backwards: its inlet holds the outlet end of a line whose outlet
// end another item's inlet holds too, and its outlet the inlet end of a line whose inlet end
// another item's outlet (or a feed) holds too. The fault is the item's, not the lines': its
// message, empty for an item not so connected.
std::string BackwardsText(const EndHolder& x, const HeldEnds& held) {
    if (x.side == PortSide::Only || x.slot >= 0) return {};
    int32_t in = 0, out = 0;
    ForEachItemPort(x.kind, x.index, [&](PortSide side, int32_t, const PortRec& p) {
        (side == PortSide::In ? in : out) = PortLine(p);
    });
    if (in == 0 || out == 0 || in == out) return {};
    const auto other = [&](const std::vector<EndHolder>& holders) -> const EndHolder* {
        for (const EndHolder& h : holders)
            if (h.kind != x.kind || h.index != x.index) return &h;
        return nullptr;
    };
    const EndHolder* before = other(held.inlet[static_cast<size_t>(out)]);
    const EndHolder* after = other(held.outlet[static_cast<size_t>(in)]);
    if (!before || !after) return {};
    const std::string& a = LineAt(out).Number;
    const std::string& b = LineAt(in).Number;
    const auto at = [](const EndHolder& h) { return TheHolderPort(h); };
    return "Error! " + HolderName(x) + " is connected backwards: its outlet takes line " + a +
           ", which starts at " + at(*before) + ", and its inlet line " + b + ", which ends at " +
           at(*after) + ". Its inlet should take " + a + " and its outlet " + b + ".";
}

// The check's state: the first fault wins.
struct Checker {
    std::string& msg;
    bool failed = false;
    // The fault is an item without a line on a port: a line end near it may hang loose.
    bool portMissing = false;

    template <class R>
    void Fail(R& item, const std::string& text) {
        msg = text;
        item.Color = ColourOnError;
        failed = true;
    }
    template <class R>
    void MissingPort(R& item, const std::string& text) {
        Fail(item, text);
        portMissing = true;
    }
    // The item's port holds the outlet end of line i (an inlet port); a second claim on the
    // same end is a fault: of an item among its holders that is connected backwards, where
    // one is, else of the line, naming the items that hold the end.
    void ClaimOutletEnd(int32_t i) {
        if (i == 0 || failed) return;
        PipeRec& l = LineToWrite(i);
        if (l.FreeOut == 0) {
            Clash(i, false);
            return;
        }
        l.FreeOut = 0;
    }
    void ClaimInletEnd(int32_t i) {
        if (i == 0 || failed) return;
        PipeRec& l = LineToWrite(i);
        if (l.FreeIn == 0) {
            Clash(i, true);
            return;
        }
        l.FreeIn = 0;
    }
    void Clash(int32_t i, bool inletEnd) {
        PipeRec& l = LineToWrite(i);
        HeldEnds held;
        ModelStep(kQuiet, [&] { held = EveryHeldEnd(); });
        const size_t at = static_cast<size_t>(i);
        const std::vector<EndHolder> none;
        const std::vector<EndHolder>& holders =
            at < held.inlet.size() ? (inletEnd ? held.inlet : held.outlet)[at] : none;
        for (const EndHolder& h : holders) {
            if (std::string backwards = BackwardsText(h, held); !backwards.empty()) {
                msg = backwards;
                SetItemColour(h.kind, h.index, ColourOnError);
                failed = true;
                return;
            }
        }
        std::vector<std::string> names;
        for (const EndHolder& h : holders) names.push_back(TheHolderPort(h));
        Fail(l, "Error! Line " + l.Number + (inletEnd ? " inlet" : " outlet") +
                    " is connected to more than one item" +
                    (names.size() > 1 ? ": " + ListedNames(names) : std::string()) + ".");
    }

    // Two items of a kind with one number cannot be told apart in the report or in any
    // message that names them; both are painted.
    template <class Vec>
    void Numbers(Vec& v, int32_t n, std::string_view what) {
        if (failed) return;
        std::unordered_map<std::string_view, int32_t> seen;
        seen.reserve(static_cast<size_t>(n));
        for (int32_t i = 1; i <= n; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            const auto [at, first] = seen.emplace(TrimSpaces(r.Number), i);
            if (first) continue;
            v[static_cast<size_t>(at->second)].Color = ColourOnError;
            Fail(r, "Error! " + std::string(what) + " number " + std::string(at->first) +
                        " is used twice (items " + IntText(at->second) + " and " + IntText(i) +
                        ").");
            return;
        }
    }

    template <class Vec>
    void TwoPort(Vec& v, int32_t n, const std::string& lead, const std::string& missingTail) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            int32_t in = PortLine(r.NozIn), out = PortLine(r.NozOut);
            ClaimOutletEnd(in);
            ClaimInletEnd(out);
            if (failed) return;
            if (in == 0 || out == 0)
                MissingPort(r, lead + r.Number + missingTail);
            else if (in == out)
                Fail(r, lead + r.Number + " has same inlet and outlet line.");
        }
    }

    template <class Vec>
    void MultiPort(Vec& v, int32_t n, int32_t ports, const std::string& lead, bool vessel,
                   int32_t mode) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            int32_t count = 0;
            for (int32_t k = 1; k <= ports; ++k) {
                int32_t in = PortLine(r.NozIn[static_cast<size_t>(k)]);
                int32_t out = PortLine(r.NozOut[static_cast<size_t>(k)]);
                if (in != 0) {
                    ClaimOutletEnd(in);
                    ++count;
                }
                if (out != 0) {
                    ++count;
                    ClaimInletEnd(out);
                }
                if (failed) return;
                if (in != 0) {
                    for (int32_t m = 1; m <= ports; ++m) {
                        if (PortLine(r.NozOut[static_cast<size_t>(m)]) == in) {
                            Fail(r, lead + r.Number + " has same inlet and outlet line.");
                            return;
                        }
                    }
                }
            }
            if (count < 2) {
                MissingPort(r, lead + r.Number + " has less than 2 lines.");
                return;
            }
            if constexpr (requires { r.WSpec; }) {
                if (vessel && mode == 1 && r.WSpec != 0)
                    RunLog("Warning! Vessel " + r.Number +
                           " flow ratios specified, but HWB is not run: the run splits its "
                           "flow by the fractions it holds, vapour " +
                           BoxFigure(r.VF.Calc) + ", light liquid " + BoxFigure(r.LLF.Calc) +
                           ", heavy liquid " + BoxFigure(r.HLF.Calc) + ".");
            }
        }
    }
};

}  // namespace

void CheckNetwork(std::string& msg, int32_t mode) {
    Checker c{msg};
    for (int32_t i = 1; i <= nPipe; ++i) {
        LineToWrite(i).FreeIn = 1;
        LineToWrite(i).FreeOut = 1;
    }
    ForEachKind(
        [&](Kind k, auto& v, int32_t n) {
            if constexpr (requires { v[0].Number; }) c.Numbers(v, n, KindTitle(k));
        },
        false);
    for (int32_t i = 1; i <= nFeed && !c.failed; ++i) {
        FeedRec& r = gFeed[static_cast<size_t>(i)];
        int32_t l = PortLine(r.Noz);
        if (l != 0)
            c.ClaimInletEnd(l);
        else
            c.MissingPort(r, "Error! Feed " + r.Number + " has no outlet line.");
    }
    for (int32_t i = 1; i <= nProd && !c.failed; ++i) {
        FeedRec& r = gProd[static_cast<size_t>(i)];
        int32_t l = PortLine(r.Noz);
        if (l != 0)
            c.ClaimOutletEnd(l);
        else
            c.MissingPort(r, "Error! Product " + r.Number + " has no inlet line.");
    }
    // The items of two ports, kind by kind, then those of more.
    ForEachKind(
        [&](Kind k, auto& v, int32_t n) {
            if constexpr (requires { v[0].NozIn.Line; }) {
                const std::string tail =
                    k == Kind::Expand ? " has no inlet/outlet." : " has no inlet/outlet line.";
                if (!c.failed) c.TwoPort(v, n, "Error! " + std::string(KindTitle(k)) + " ", tail);
            }
        },
        false);
    if (!c.failed) c.MultiPort(gJunc, nJunc, 4, "Error! Junction ", false, mode);
    if (!c.failed) c.MultiPort(gTee, nTee, 3, "Error! Tee ", false, mode);
    if (!c.failed) c.MultiPort(gVessel, nVessel, 4, "Error! Vessel ", true, mode);
    if (c.failed) {
        // An end dragged off an item leaves the item without its line and the line with a
        // loose end: every such line is named and painted beside the item.
        if (c.portMissing) {
            ModelStep(kQuiet, MarkHeldLineEnds);
            for (int32_t i = 1; i <= nPipe; ++i) {
                PipeRec& l = LineToWrite(i);
                if (l.FreeIn == 1 || l.FreeOut == 1) {
                    msg += "\r\n" + LooseLineText(l);
                    l.Color = ColourOnError;
                }
            }
        }
        return;
    }
    for (int32_t i = 1; i <= nPipe; ++i) {
        PipeRec& l = LineToWrite(i);
        if (l.FreeIn == 1 || l.FreeOut == 1) {
            c.Fail(l, LooseLineText(l));
            return;
        }
    }
    // Counted here, never taken from the last count of the screen.
    if (CurrentBases().total == 0) {
        msg = "Error! No equipment.";
    } else if (nFeed + nProd == 0) {
        msg =
            "Error! At least one Feed/Product required.\r\n"
            "Info ! For purely recycle circuit, add Feed and do NOT specify flow as zero.";
    } else {
        CheckInputBounds(msg, mode);
    }
}

namespace {

// The line ends whose temperatures InitLines reset: the run's own (a part of its context).
struct LineTempResetList {
    std::vector<LineTempReset> ends;
};
// Those of work done outside any run (a test's InitLines).
LineTempResetList gOutsideRun;

std::vector<LineTempReset>& RunLineTempResets() {
    return RunPart(gOutsideRun).ends;
}

}  // namespace

const std::vector<LineTempReset>& LineTempResets() {
    return RunLineTempResets();
}

void StartFromNoFlow() {
    for (int32_t i = 1; i <= nPipe; ++i) {
        PipeRec& p = LineToWrite(i);
        p.Tot.Flow.Calc = 0;
        p.FlowStep = 0;
        PipePhaseFlows(p);
    }
}

void InitLines() {
    const bool fresh = gResume == 0;
    InputValueMemo roughness;
    std::vector<LineTempReset>& resets = RunLineTempResets();
    resets.clear();
    for (int32_t i = 1; i <= nPipe; ++i) {
        PipeRec& p = LineToWrite(i);
        if (fresh) p.Re = 0;
        ModelStep(kQuiet, [&] {
            if (p.PresIn > 1e6 || Patm + p.PresIn <= 0) {
                p.PresIn = 10000;
                RunLog("Warning! Inlet presssure for line " + IntText(i) + " reset.");
            }
        });
        ModelStep(kQuiet, [&] {
            if (p.PresOut > 1e6 || Patm + p.PresOut <= 0) {
                p.PresOut = 10000;
                RunLog("Warning! Outlet presssure for line " + IntText(i) + " reset.");
            }
        });
        ModelStep(kQuiet, [&] {
            if (p.TempIn > kLineTempResetAbove || p.TempIn < kLineTempResetBelow) {
                p.TempIn = 25;
                resets.push_back({i, true});
                RunLog("Warning! Inlet temperature for line " + IntText(i) + " reset.");
            }
        });
        ModelStep(kQuiet, [&] {
            if (p.TempOut > kLineTempResetAbove || p.TempOut < kLineTempResetBelow) {
                p.TempOut = 25;
                resets.push_back({i, false});
                RunLog("Warning! Outlet temperature for line " + IntText(i) + " reset.");
            }
        });
        if (fresh) {
            p.PresIn = 10000;
            p.PresOut = 10000;
        }
        if (p.OutIn != 0) {
            PipeOutletAsInlet(p);
            if (fresh) p.PresOut = p.PresIn;
        }
        if (fresh) {
            // The flow at which rho v^2 is 100 Pa.
            ModelStep(kQuiet, [&] {
                double id = p.Geom.ID.Calc, rho = p.Tot.DenAvg;
                p.Tot.Flow.Calc =
                    id != 0 && rho != 0 ? Finite(10 * id * id * Sqrt(rho) / 0.3537) : 10;
            });
        }
        ModelStep(kQuiet, [&] { PipePhaseFlows(p); });
        ModelStep(kQuiet, [&] {
            int32_t idx = PipeDataFind(p.Geom.Mat);
            if (idx == 0) {
                idx = 1;
                RunLog("Error! Pipe database missing for line " + IntText(i));
            }
            p.Geom.MatIdx = idx;
        });
        ModelStep(kQuiet, [&] {
            p.Geom.Eps.Calc = p.Geom.Eps.Input.empty()
                                  ? gPipeData.at(static_cast<size_t>(p.Geom.MatIdx)).E
                                  : roughness(p.Geom.Eps.Input);
        });
        if (!(gResume != 0 && p.Re != 0 && p.Geom.FT != 0)) p.Geom.FT = 0.015;
    }
    if (!fresh) return;
    for (int32_t i = 1; i <= nFeed; ++i) {
        FeedRec& r = gFeed[static_cast<size_t>(i)];
        r.Pin.Calc = 10000;
        r.Noz.DPInlet = r.Noz.RNoz = 0;
    }
    for (int32_t i = 1; i <= nProd; ++i) {
        FeedRec& r = gProd[static_cast<size_t>(i)];
        r.Pout.Calc = 10000;
        r.Noz.DPInlet = r.Noz.RNoz = 0;
    }
    for (int32_t i = 1; i <= nFO; ++i) {
        FORec& r = gFO[static_cast<size_t>(i)];
        r.Pin.Calc = r.Pout.Calc = r.DP.Calc = 0;
    }
    for (int32_t i = 1; i <= nValve; ++i) {
        ValveRec& r = gValve[static_cast<size_t>(i)];
        r.Pin.Calc = r.Pout.Calc = r.DP.Calc = 0;
    }
    for (int32_t i = 1; i <= nComp; ++i) {
        CompRec& r = gComp[static_cast<size_t>(i)];
        r.Pin.Calc = r.Pout.Calc = 0;
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        VesselRec& r = gVessel[static_cast<size_t>(i)];
        r.Pres.Calc = 10000;
        for (int32_t k = 1; k <= 4; ++k) {
            r.NozIn[static_cast<size_t>(k)].DPInlet = r.NozIn[static_cast<size_t>(k)].RNoz = 0;
            r.NozOut[static_cast<size_t>(k)].DPInlet = r.NozOut[static_cast<size_t>(k)].RNoz = 0;
        }
    }
}

}  // namespace nolv
