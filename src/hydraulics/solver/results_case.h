#pragma once
// Which case's results a finished run left in the records, kept with the project (gResultsCase,
// gResultsConverged) so a saved project names the case its results belong to.

#include <cstdint>

#include "hydraulics/solver/run_driver.h"

namespace nolv {

// After a run of the given mode: a hydraulic run (modes 1 and 3) notes the last case it
// reported and whether it converged, or no case when it reported none and its records are not
// the project's as it was (RunSummary::asBefore). A balance run (mode 2), a run declined at its
// question and one that left the project as it was change nothing.
void NoteResultsCase(const RunSummary& run, int32_t mode);

}  // namespace nolv
