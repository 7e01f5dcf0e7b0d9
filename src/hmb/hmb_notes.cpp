// What the balance leaves for its report (its warnings, the flows it carried), and the
// per-case values it reads as one number.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hmb/hmb_common.h"
#include "hydraulics/models/standby.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "model/pipe_rec.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

// What a vessel's split found: "" or what it found of its outlets, and the share of its feed it
// sent to its vapour outlet (NaN where the run split it not).
struct VesselSplitNote {
    std::string apart;
    double vapourShare = std::numeric_limits<double>::quiet_NaN();
};

// What the balance leaves for its report: the run's own (a part of its context).
struct BalanceRecords {
    std::vector<double> w;     // the lines' balanced flows, elements 1..nPipe; empty without
    std::vector<double> step;  // the lines' last flow steps then, alike
    std::string refused;
    std::vector<VesselSplitNote> splits;  // elements 1..nVessel
    std::vector<int32_t> outletsOfInlets;
    std::vector<int32_t> leaks;  // the lines FindLeakLines marked
};
// Those of balances outside any run (a test's, a dialog's).
BalanceRecords gOutsideRun;

BalanceRecords& Records() {
    return RunPart(gOutsideRun);
}

}  // namespace

void HmbNote(const std::string& text) {
    RunLogOnce(text);
    if (RunContext* const run = ThisRun()) run->Note(text);
}

std::vector<std::string> TakeHmbNotes() {
    RunContext* const run = ThisRun();
    return run ? run->TakeNotes() : std::vector<std::string>{};
}

bool HoldsComposition(const PipeRec& p) {
    for (size_t k = 1; k < p.XTot.size(); ++k)
        if (p.XTot[k] != 0) return true;
    return false;
}

double LineW(int32_t j) {
    return LineAt(j).Tot.Flow.Calc;
}

bool FlowsOfASolve() {
    return gFlowsCase > 0 || gResultsCase > 0;
}

double BalancedLineW(int32_t j) {
    const BalanceRecords& r = Records();
    if (r.w.size() == static_cast<size_t>(nPipe) + 1 && j >= 1 && j <= nPipe)
        return r.w[static_cast<size_t>(j)];
    return LineW(j);
}

double BalancedFlowSpread(int32_t j) {
    const BalanceRecords& r = Records();
    if (r.w.size() == static_cast<size_t>(nPipe) + 1 && j >= 1 && j <= nPipe)
        return r.step[static_cast<size_t>(j)] + std::fabs(LineW(j) - r.w[static_cast<size_t>(j)]);
    return LineAt(j).FlowStep;
}

void FindLeakLines() {
    std::vector<int32_t>& leaks = Records().leaks;
    leaks.clear();
    const int32_t caseNo = BalanceCase();
    if (!FlowsOfASolve() || caseNo <= 0) return;
    double most = 0;
    for (int32_t j = 1; j <= nPipe; ++j) most = std::max(most, std::fabs(LineW(j)));
    const double least = kMostFlowMiss * most;
    auto small = [least](int32_t j) { return std::fabs(LineW(j)) <= least; };
    // The lines the shut items cut off on one side carry their leak alone; only a flow the
    // balance cannot tell from none is walked for them.
    std::vector<int32_t> candidates;
    for (int32_t j = 1; j <= nPipe; ++j)
        if (LineW(j) != 0 && small(j)) candidates.push_back(j);
    const std::vector<char> cut = LinesCutOff(candidates, caseNo);
    std::vector<char> leak(static_cast<size_t>(nPipe) + 1, 0);
    for (size_t k = 0; k < candidates.size(); ++k)
        if (cut[k]) leak[static_cast<size_t>(candidates[k])] = 1;
    if (std::find(leak.begin(), leak.end(), 1) == leak.end()) return;
    // So do the lines that bring it to them, through items that carry no more than it: every
    // line of an item a leak line reaches, when none of its lines carries more than the balance
    // tells from none (the far side of a ring fed from one side, whose middle carries only what
    // leaks back through a shut standby supply). Feeds and products end the way.
    const std::vector<LineEndItems> ends = EveryLineEnds();
    std::vector<int32_t> todo;
    for (int32_t j = 1; j <= nPipe; ++j)
        if (leak[j]) todo.push_back(j);
    while (!todo.empty()) {
        const int32_t j = todo.back();
        todo.pop_back();
        for (const auto& [kind, i] :
             {ends[static_cast<size_t>(j)].from, ends[static_cast<size_t>(j)].to}) {
            if (i == 0 || kind == Kind::Feed || kind == Kind::Prod) continue;
            std::vector<int32_t> lines;
            bool carries = false;
            ForEachItemPort(kind, i, [&](PortSide, int32_t, const PortRec& port) {
                if (port.Line < 1 || port.Line > nPipe) return;
                lines.push_back(port.Line);
                carries = carries || !small(port.Line);
            });
            if (carries) continue;
            for (const int32_t l : lines)
                if (!leak[l] && LineW(l) != 0) {
                    leak[l] = 1;
                    todo.push_back(l);
                }
        }
    }
    for (int32_t j = 1; j <= nPipe; ++j)
        if (leak[j]) leaks.push_back(j);
}

LeaksAsNoFlow::LeaksAsNoFlow() {
    for (const int32_t j : Records().leaks) {
        if (j < 1 || j > nPipe) continue;
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        kept_.push_back({j, p.Tot.Flow.Calc, p.Liq.Flow, p.Vap.Flow});
        p.Tot.Flow.Calc = 0;
        p.Liq.Flow = p.Vap.Flow = 0;
    }
}

LeaksAsNoFlow::~LeaksAsNoFlow() {
    for (const Kept& k : kept_) {
        if (k.line > nPipe) continue;
        PipeRec& p = gPipe[static_cast<size_t>(k.line)];
        p.Tot.Flow.Calc = k.w;
        p.Liq.Flow = k.liq;
        p.Vap.Flow = k.vap;
    }
}

void NoteBalanceRefused(const std::string& why) {
    Records().refused = why;
}

const std::string& BalanceRefused() {
    return Records().refused;
}

void RecordBalancedFlows() {
    BalanceRecords& r = Records();
    r.refused.clear();
    // Both made whole before either is kept: the readers trust step wherever w is whole.
    std::vector<double> w(static_cast<size_t>(nPipe) + 1, 0.0), step(w.size(), 0.0);
    for (int32_t j = 1; j <= nPipe; ++j) {
        w[static_cast<size_t>(j)] = LineW(j);
        step[static_cast<size_t>(j)] = LineAt(j).FlowStep;
    }
    r.step = std::move(step);
    r.w = std::move(w);
}

void NoteVesselOutlets(int32_t i, const std::string& apart, double vapourShare) {
    if (i < 1) return;
    std::vector<VesselSplitNote>& splits = Records().splits;
    if (splits.size() <= static_cast<size_t>(i)) splits.resize(static_cast<size_t>(i) + 1);
    splits[static_cast<size_t>(i)] = {apart, vapourShare};
}

namespace {
// What the last split of vessel i noted; the default (no split) where none.
const VesselSplitNote& VesselSplit(int32_t i) {
    static const VesselSplitNote kNone;
    const std::vector<VesselSplitNote>& splits = Records().splits;
    return i >= 1 && static_cast<size_t>(i) < splits.size() ? splits[static_cast<size_t>(i)]
                                                            : kNone;
}
}  // namespace

double VesselSplitShare(int32_t i) {
    return VesselSplit(i).vapourShare;
}

const std::string& VesselOutletsApart(int32_t i) {
    return VesselSplit(i).apart;
}

void NoteOutletsOfInlets(std::vector<int32_t> lines) {
    Records().outletsOfInlets = std::move(lines);
}

const std::vector<int32_t>& OutletsOfInlets() {
    return Records().outletsOfInlets;
}

void ForgetBalancedFlows() {
    Records() = BalanceRecords{};
}

int32_t BalanceCase() {
    return gFlowsCase > 0 ? gFlowsCase : gResultsCase;
}

double CaseEntry(const std::string& text, std::string_view kind, const std::string& number,
                 std::string_view what) {
    if (const int32_t k = BalanceCase(); k > 0) return StrVal(GetCaseData(text, k));
    const double v = StrVal(text);
    if (text.find(';') != std::string::npos) {
        const std::string named = std::string(kind) + " " + number + " " + std::string(what);
        HmbNote("Warning! " + FirstEntryUsedText(named, text, v));
    }
    return v;
}

}  // namespace nolv
