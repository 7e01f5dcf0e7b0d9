// The phase of each feed's line at its inlet end, balance after balance: a feed given its
// temperature (TP) near its fluid's boiling point can have no steady state when the pressure
// the network gives that end falls below the boiling point while the line carries liquid and
// rises above it while the line carries vapour.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "thermo/flash.h"

namespace nolv {

double BubblePointOf(const std::array<double, kMaxComp + 1>& x, const std::string& name, double tC,
                     double pG, FlashType ft, FlashFault* why, std::string* words) {
    StreamRec s;
    s.Name = name;
    s.Flags = 1;
    s.T = UnitsTFunc(tC, "C", "K");
    s.P = pG + Patm;
    s.LiqFracWt = 1;
    s.FT = static_cast<int16_t>(ft);
    s.XTotal = x;
    std::vector<RunLogEntry> said;
    if (!FlashQuietly(s, words ? &said : nullptr)) {
        // A flash that succeeded but said an error has no cause of its own.
        if (why)
            *why = LastFlashFault() != FlashFault::kNone ? LastFlashFault() : FlashFault::kNotFound;
        if (words) *words = FlashFailureWords(said);
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (why) *why = FlashFault::kNone;
    if (words) words->clear();
    return ft == kFlashTF ? s.P - Patm : UnitsTFunc(s.T, "K", "C");
}

double BubblePoint(int32_t j, double tC, double pG, FlashType ft, FlashFault* why,
                   std::string* words) {
    const PipeRec& p = LineAt(j);
    return BubblePointOf(p.XTot, HmbRightChars(p.Number, 8) + "_In", tC, pG, ft, why, words);
}

namespace {

// One feed line's inlet end as a balance flashed it: temperature (°C), pressure (kPag) and
// liquid weight fraction.
struct EndState {
    double t, p, lf;
    bool operator==(const EndState&) const = default;
};

// The states each feed's line inlet held in the balances of the case (elements 1..nFeed),
// the last kHeld of them, each different from the one before, and the case they belong to.
// The run's own (a part of its context).
struct FeedEnds {
    std::vector<std::vector<EndState>> ends;
    int32_t caseNo = 0;
};
// Those of balances outside any run (a test's).
FeedEnds gOutsideRun;

constexpr size_t kHeld = 8;
// Balances in a row whose phases must alternate before the end counts as turning over.
constexpr size_t kTurns = 4;

bool AllLiquid(double lf) {
    return lf >= 1 - 1e-9;
}
bool AllVapour(double lf) {
    return lf <= 1e-9;
}

// The words for feed i when its line's inlet turned over in the last kTurns balances, else "".
std::string TurnsOver(int32_t i, const std::vector<EndState>& ends) {
    if (ends.size() < kTurns) return {};
    const auto last = ends.end() - static_cast<std::ptrdiff_t>(kTurns);
    double pLiq = HUGE_VAL, pVap = -HUGE_VAL;  // the lowest a liquid held, the highest a vapour
    double gotAsLiq = 0, gotAsVap = 0;         // what the network gave the end after each phase
    for (auto e = last; e != ends.end(); ++e) {
        const bool liq = AllLiquid(e->lf);
        if (!liq && !AllVapour(e->lf)) return {};
        if (e->t != last->t) return {};
        if (e + 1 != ends.end() && AllLiquid((e + 1)->lf) == liq) return {};
        (liq ? pLiq : pVap) = liq ? std::min(pLiq, e->p) : std::max(pVap, e->p);
        if (e + 1 != ends.end()) (liq ? gotAsLiq : gotAsVap) = (e + 1)->p;
    }
    // A liquid below a vapour is no turn over a boiling point.
    if (!(pLiq > pVap)) return {};
    const FeedRec& f = gFeed[static_cast<size_t>(i)];
    const int32_t j = f.Noz.Line;
    const double t = last->t;
    const double boils = BubblePoint(j, t, 0, kFlashTF);
    const double below = BubblePoint(j, 0, gotAsLiq, kFlashPF);
    const auto pres = [](double p) { return ShownFigure(p, "kPag", UnitsPres); };
    const auto temp = [](double c) { return ShownFigure(c, "C", UnitsTemp); };
    std::string text =
        "Line " + LineAt(j).Number + " inlet (Feed " + f.Number + ") is given " + temp(t) + " (TP)";
    if (std::isfinite(boils)) text += ", where its fluid boils at " + pres(boils);
    text += ": as a liquid the network gives that end " + pres(gotAsLiq) + ", as a vapour " +
            pres(gotAsVap) +
            ", so its phase turns over from pass to pass and the case has no steady "
            "state. Keep that end in one phase";
    if (std::isfinite(below))
        text += ": below " + temp(below) + " it stays liquid at " + pres(gotAsLiq);
    if (std::isfinite(boils)) text += ", or give it a pressure above " + pres(boils);
    return text + ".";
}

}  // namespace

void NoteFeedEnds() {
    FeedEnds& held = RunPart(gOutsideRun);
    if (BalanceCase() != held.caseNo || held.ends.size() != static_cast<size_t>(nFeed) + 1) {
        held.ends.assign(static_cast<size_t>(nFeed) + 1, {});
        held.caseNo = BalanceCase();
    }
    for (int32_t i = 1; i <= nFeed; ++i) {
        const int32_t j = gFeed[static_cast<size_t>(i)].Noz.Line;
        if (j < 1 || j > nPipe) continue;
        const PipeRec& p = LineAt(j);
        std::vector<EndState>& ends = held.ends[static_cast<size_t>(i)];
        if (p.FTIn != kFlashTP && p.FTIn != kFlashNone) {
            ends.clear();
            continue;
        }
        const EndState now{p.TempIn, p.PresIn, p.LFIn};
        if (!ends.empty() && ends.back() == now) continue;
        if (ends.size() == kHeld) ends.erase(ends.begin());
        ends.push_back(now);
    }
}

void ForgetFeedEnds() {
    RunPart(gOutsideRun) = FeedEnds{};
}

std::string HWB_Unsettled() {
    const FeedEnds& held = RunPart(gOutsideRun);
    std::string why;
    for (int32_t i = 1; i < static_cast<int32_t>(held.ends.size()) && i <= nFeed; ++i) {
        const std::string t = TurnsOver(i, held.ends[static_cast<size_t>(i)]);
        if (!t.empty()) why += (why.empty() ? "" : " ") + t;
    }
    return why;
}

}  // namespace nolv
