// What the balance leaves for its report (its warnings, the flows it carried), and the
// per-case values it reads as one number.

#include <cmath>

#include "hmb/hmb_common.h"
#include "platform/run_context.h"
#include "shared/case_text.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

std::vector<double> gBalancedW;     // elements 1..nPipe, empty without a record
std::vector<double> gBalancedStep;  // the lines' last flow steps then, alike
std::string gRefused;
std::vector<std::string> gOutletsApart;  // elements 1..nVessel, "" or what the split found

}  // namespace

void HmbNote(const std::string& text) {
    RunLogOnce(text);
    if (RunContext* const run = ThisRun()) run->Note(text);
}

std::vector<std::string> TakeHmbNotes() {
    RunContext* const run = ThisRun();
    return run ? run->TakeNotes() : std::vector<std::string>{};
}

double BalancedLineW(int32_t j) {
    if (gBalancedW.size() == static_cast<size_t>(nPipe) + 1 && j >= 1 && j <= nPipe)
        return gBalancedW[static_cast<size_t>(j)];
    return LineW(j);
}

double BalancedFlowSpread(int32_t j) {
    if (gBalancedW.size() == static_cast<size_t>(nPipe) + 1 && j >= 1 && j <= nPipe)
        return gBalancedStep[static_cast<size_t>(j)] +
               std::fabs(LineW(j) - gBalancedW[static_cast<size_t>(j)]);
    return LineRec(j).FlowStep;
}

void NoteBalanceRefused(const std::string& why) {
    gRefused = why;
}

const std::string& BalanceRefused() {
    return gRefused;
}

void RecordBalancedFlows() {
    gRefused.clear();
    gBalancedW.assign(static_cast<size_t>(nPipe) + 1, 0.0);
    gBalancedStep.assign(static_cast<size_t>(nPipe) + 1, 0.0);
    for (int32_t j = 1; j <= nPipe; ++j) {
        gBalancedW[static_cast<size_t>(j)] = LineW(j);
        gBalancedStep[static_cast<size_t>(j)] = LineRec(j).FlowStep;
    }
}

void NoteVesselOutlets(int32_t i, const std::string& apart) {
    if (i < 1) return;
    if (gOutletsApart.size() <= static_cast<size_t>(i))
        gOutletsApart.resize(static_cast<size_t>(i) + 1);
    gOutletsApart[static_cast<size_t>(i)] = apart;
}

const std::string& VesselOutletsApart(int32_t i) {
    static const std::string kNone;
    return i >= 1 && static_cast<size_t>(i) < gOutletsApart.size()
               ? gOutletsApart[static_cast<size_t>(i)]
               : kNone;
}

void ForgetBalancedFlows() {
    gOutletsApart.clear();
    gRefused.clear();
    gBalancedW.clear();
    gBalancedStep.clear();
}

double FirstCaseEntry(const std::string& text, const std::string& what) {
    const double v = StrVal(text);
    if (text.find(';') != std::string::npos)
        HmbNote("Warning! " + FirstEntryUsedText(what, text, v));
    return v;
}

}  // namespace nolv
