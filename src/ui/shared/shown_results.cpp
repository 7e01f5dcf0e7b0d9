#include "ui/shared/shown_results.h"

#include "model/globals.h"
#include "platform/number_text.h"
#include "shared/case_text.h"

namespace nolv {

int32_t gResultsCase = 0;

std::string ResultsCaseText() {
    if (gResultsCase <= 0) return {};
    std::string text = "Results of case " + IntText(gResultsCase);
    const std::string dsc(TrimSpaces(GetCaseData(gCaseDsc, gResultsCase)));
    if (!dsc.empty()) text += " " + dsc;
    return text;
}

}  // namespace nolv
