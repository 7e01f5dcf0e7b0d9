#include "ui/shared/shown_results.h"

#include "model/common_rec.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "platform/number_text.h"
#include "shared/case_text.h"

namespace nolv {

bool gResultsWithdrawn = false;
bool gResultsNone = false;
bool gResultsKept = false;

bool ResultsShown() {
    return !gResultsWithdrawn && !gResultsNone;
}

void NoteLoadedResults() {
    gResultsNone = gResultsCase <= 0;
}

std::string ResultsCaseText() {
    if (gResultsCase <= 0) return {};
    std::string text = "Results of case " + IntText(gResultsCase);
    const std::string dsc(TrimSpaces(GetCaseData(gCaseDsc, gResultsCase)));
    if (!dsc.empty()) text += " " + dsc;
    if (!gResultsConverged) text += ": NOT converged";
    return text;
}

std::string ShownResultsLabel() {
    constexpr const char kSolvedNone[] = "the last run solved no case";
    const std::string held = gResultsWithdrawn ? std::string() : ResultsCaseText();
    if (gResultsWithdrawn || (gResultsKept && held.empty()))
        return std::string("No results: ") + kSolvedNone + ".";
    if (gResultsKept) return held + ", kept: " + kSolvedNone + ".";
    return held;
}

std::string ResultText(const std::string& text) {
    return ResultsShown() ? text : std::string();
}

void NoteAddedItem(Kind k, int32_t i) {
    // Before any run no item holds results, and none is told apart.
    if (gResultsCase <= 0) return;
    if (i < 1 || i > KindCount(k)) return;
    if (IkonRec* ikon = ItemIkonToWrite(k, i)) ikon->NoResults = true;
}

void NoteItemsSolved() {
    for (Kind k : kAllKinds)
        for (int32_t i = 1; i <= KindCount(k); ++i)
            if (IkonRec* ikon = ItemIkonToWrite(k, i)) ikon->NoResults = false;
}

}  // namespace nolv
