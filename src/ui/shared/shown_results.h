#pragma once
// Which case's results the records hold, as the screen and the printed drawing label them, and
// whether the dialogs may show them as results.

#include <cstdint>
#include <string>

#include "model/kinds.h"

namespace nolv {

// True after a run that ended without results of its own and could not put the project back
// as it was (no room for its copy): the records hold what that run left, so View > Results
// shows no tags and the dialogs show no calculated values until a run finishes a case or
// another project is loaded.
extern bool gResultsWithdrawn;

// True after a run that solved no case and left the project as it was (RunSummary::asBefore):
// the records hold the inputs and the results they held before it, which the status bar names
// as kept, until a run solves a case or another project is loaded.
extern bool gResultsKept;

// True while the records hold no run's results at all: a new project, or one opened that
// names no case of its results (gResultsCase 0), until a run solves a case or completes a
// balance. The records' calculated values are then the template's, not results.
extern bool gResultsNone;

// Whether the dialogs show the records' calculated values: not while the results are
// withdrawn or none are held.
bool ResultsShown();

// After a project is made or read: it holds results when its file names their case.
void NoteLoadedResults();

// "Results of case 2 RATED" (with the case's description when it has one), followed by
// ": NOT converged" when that case did not converge; empty when no case is known
// (gResultsCase 0).
std::string ResultsCaseText();

// What the records' results are: ResultsCaseText, or that the last run solved no case (with
// the results it kept, "Results of case 1 NORMAL, kept: the last run solved no case"). The
// status bar's panel 3 shows it when no hint or progress has its place, the printed drawing
// with result tags above the sheet.
std::string ShownResultsLabel();

// A calculated value's text as a dialog shows it: empty while the results are not shown.
std::string ResultText(const std::string& text);

// Item i of a kind, just added on the drawing (placed, drawn or pasted) while the records hold
// a run's results (gResultsCase), holds none of its own until a run solves a case
// (IkonRec::NoResults): its result tags are not shown.
void NoteAddedItem(Kind k, int32_t i);
// After a run that solved a case: every item holds that run's results.
void NoteItemsSolved();

}  // namespace nolv
