#pragma once
// The run driver: the single entry of a simulation run. It checks the input and the network,
// initialises the lines, then either takes the heat-and-mole-balance road (mode 2) or solves
// every run case pass by pass until the average change per unknown falls below the tolerance
// (modes 1 and 3), finishes, logs and reports each case, and at the end closes both report
// files and shows the run log.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace nolv {

// What a run did, for callers that are not the main window (nolv-run, tests, benchmarks).
struct RunCaseSummary {
    int32_t caseNo = 0;
    int32_t passes = 0;          // passes made
    double avgError = 0;         // average error per unknown of the last pass
    bool converged = false;      // within the tolerance, and no step of the last pass failed
    int64_t lastPassFaults = 0;  // last pass's run-time faults and failed balance flashes
    // Converged: the "Error!" lines of the passes before the last, which the iteration left
    // behind (a model step outside its range while the flows found their way).
    int64_t errorLinesBeforeConvergence = 0;
};
struct RunSummary {
    bool started = false;   // false: declined at the confirmation question
    bool finished = false;  // every case finished (modes 1, 3) or the balance road completed
    // The caption of the run-log window: the words of the last case (or of what ended the
    // run), each earlier case that failed ("; case 1 NOT converged"), the reports' error lines.
    std::string verdict;
    std::vector<RunCaseSummary> cases;  // the finished cases, in run order
    int64_t errorLines = 0;             // "Error!" lines in the run's log
    // Of those, the lines of passes that converged cases left behind: they do not make the
    // run a failed one, while the set-up's, a last pass's, the final results' and the
    // reports' do.
    int64_t errorLinesBeforeConvergence = 0;
    // "Error!" lines the reports wrote among their findings (a line above sonic velocity, a
    // vessel whose moles do not balance): any makes the run a failed one.
    int64_t reportErrorLines = 0;
    std::string logFault;  // why the run log could not be written; empty when it was
    // The input, the network or the result files refused the run before any solve: nothing
    // was solved, and no solved project may stand for the project.
    bool refused = false;
    // The records hold results of this run: a case went through its passes (modes 1, 3) or
    // the balance alone completed (mode 2). Without, they hold the starting estimates.
    bool solved = false;
    // Result files that could not be written or were refused ("<path>: <why>"), the lock of
    // the folder's results when another run held it.
    std::vector<std::string> writeFaults;
    // The run solved no case (refused, stopped or failed in its first case; in mode 2 the
    // balance not completed) and the records are back as they stood before it, inputs and the
    // results they held, only the colours it gave the items at fault kept: the project is as it
    // was, and the run log says so (a run refused for want of room for that copy changed
    // nothing). False where a case's copy could not be kept whole: the records then hold what
    // the run left in them. A run whose caller drops the records after it (RecordsAfterNoCase)
    // puts nothing back: its records hold what the run left in them, which the caller never
    // reads.
    bool asBefore = false;
    // The case whose results the records hold when the run has ended: the last case reported
    // (a run that ends inside a later case puts that case's records back), 0 when no case
    // was reported.
    int32_t resultsCase = 0;
};

// The result files a run writes into its folder besides a solved project: the hydraulics
// report, the run log and the balance report.
inline constexpr const char* kRunResultFiles[] = {"resulth.rtf", "runlog.txt", "resultm.rtf"};

// A clean run: every case finished and converged, no "Error!" line in the run log but those
// the passes before a convergence left, none among the reports' findings, and the run log
// written. Anything else is a failed run (nolv-run exits 1).
bool RunClean(const RunSummary& run);

// Runs mode 1 (hydraulics), 2 (heat and mole balance) or 3 (both). The caller sets gResume
// (and gDirty) first. Messages go through RunLog; the run-log window through Host.
// resultsFinal, when given, is called on the calling thread once the records hold the results
// the run ends with (the last case solved, before its reports), with the summary as it then
// stands (that case counted and its results case set); from then on the run only reads the
// records. The work it returns, if any (a save of them), is done while the reports are
// written, on a thread of its own under the run (BesideRun, shared/beside_run.h): its messages
// go into the run log after the reports', and the run waits for it before it ends; an
// exception it throws is a fault of the driver's step. Not called when the run ends before its
// last case is solved, nor in mode 2. An allocation that fails before the run holds its
// folder's lock ends it by its std::bad_alloc, before it touched a result file; from there on a
// fault of any step (no room included) is an "Error!" line of the run, which ends as a run: its
// reports whole or absent, its log's lines counted.
using ResultsFinal = std::function<std::function<void()>(const RunSummary&)>;
// What the caller does with the records after a run that solves no case. Keeps them (the
// desktop): the run takes a copy of them before it changes them and puts it back, so the
// project is as it was (RunSummary::asBefore). Drops them unread (nolv-run, which then writes
// nothing from them): the run takes no copy, a copy as large as the project that only such a
// run would read; the project the caller holds (its file) is as it was all the same, and the
// run says so as the other does.
enum class RecordsAfterNoCase { Kept, Dropped };
RunSummary Hydr_Sim(int32_t mode, const ResultsFinal& resultsFinal = {},
                    RecordsAfterNoCase after = RecordsAfterNoCase::Kept);

// The average error in the run log's format ("0.00E-##": 0.00567 gives 5.67E-3).
std::string RunErrorText(double err);

// A case that stopped at its iteration limit while its average error still fell steadily
// (each of its last kSteadyPasses passes below the one before): how many more passes reach the
// tolerance at the slowest of those rates, and the setting to raise, with the figure to raise it
// to ("Its average error still fell steadily: ..."). errors holds the case's average errors pass
// by pass, maxIter the limit it stopped at. Empty where the error did not fall steadily, or
// where the passes it would take lie beyond the most the setting holds.
inline constexpr int32_t kSteadyPasses = 4;
std::string StillFallingText(std::span<const double> errors, double tolerance, int32_t maxIter);

}  // namespace nolv
