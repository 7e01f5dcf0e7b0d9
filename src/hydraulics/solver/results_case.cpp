#include "hydraulics/solver/results_case.h"

#include "model/common_rec.h"
#include "model/globals.h"

namespace nolv {

void NoteResultsCase(const RunSummary& run, int32_t mode) {
    // A run that left the project as it was leaves the case its records hold too.
    if (!run.started || mode == 2 || run.asBefore) return;
    if (run.cases.empty()) {
        gResultsCase = 0;
        gResultsConverged = 0;
        return;
    }
    gResultsCase = run.resultsCase;
    gResultsConverged = run.cases.back().converged ? kTrue : kFalse;
}

}  // namespace nolv
