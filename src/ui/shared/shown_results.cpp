#include "ui/shared/shown_results.h"

#include "model/globals.h"
#include "platform/number_text.h"
#include "shared/case_text.h"

namespace nolv {

bool gResultsWithdrawn = false;

std::string ResultsCaseText() {
    if (gResultsCase <= 0) return {};
    std::string text = "Results of case " + IntText(gResultsCase);
    const std::string dsc(TrimSpaces(GetCaseData(gCaseDsc, gResultsCase)));
    if (!dsc.empty()) text += " " + dsc;
    if (!gResultsConverged) text += ": NOT converged";
    return text;
}

std::string ShownResultsLabel() {
    if (gResultsWithdrawn) return "No results: the last run solved no case.";
    return ResultsCaseText();
}

std::string ResultText(const std::string& text) {
    return gResultsWithdrawn ? std::string() : text;
}

}  // namespace nolv
