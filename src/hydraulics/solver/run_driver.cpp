#include "hydraulics/solver/run_driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hydraulics/solver/final_results.h"
#include "hydraulics/solver/hydr_solve.h"
#include "hydraulics/solver/input_bounds.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/network_check.h"
#include "hydraulics/solver/property_update.h"
#include "hydraulics/solver/pump_vapour.h"
#include "hydraulics/solver/run_hooks.h"
#include "hydraulics/solver/solved_invariants.h"
#include "hydraulics/solver/sparse_solver.h"
#include "model/case_texts.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/read_faults.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/page_advice.h"
#include "platform/run_context.h"
#include "shared/beside_run.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/library_messages.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

std::string RunErrorText(double err) {
    return FormatPattern(err, "0.00E-##");
}

std::string StillFallingText(std::span<const double> errors, double tolerance, int32_t maxIter) {
    constexpr const char* kLimit = "Maximum number of iterations";
    const size_t n = errors.size();
    if (n < static_cast<size_t>(kSteadyPasses) || !(tolerance > 0)) return {};
    // The slowest fall of the last passes; any pass that did not fall is no steady fall.
    double slowest = 0;
    for (size_t k = n - static_cast<size_t>(kSteadyPasses) + 1; k < n; ++k) {
        const double before = errors[k - 1], after = errors[k];
        if (!(before > 0) || !std::isfinite(before) || !(after >= 0) || !(after < before))
            return {};
        slowest = std::max(slowest, after / before);
    }
    const double last = errors[n - 1];
    // The passes at that rate until a pass falls below the tolerance.
    const double passes = last < tolerance || slowest == 0
                              ? 1
                              : std::floor(std::log(tolerance / last) / std::log(slowest)) + 1;
    const SettingDomain* limit = FindSetting(kLimit);
    const double most = limit ? limit->row.hi : 0;
    if (!std::isfinite(passes) || !(maxIter + passes <= most)) return {};
    const int32_t more = static_cast<int32_t>(passes);
    return "Its average error still fell steadily: " + RunErrorText(last) +
           " after the last pass, each of the last " + IntText(kSteadyPasses - 1) +
           " passes at most " + FormatPattern(slowest, "0.00") +
           " of the one before; at that rate " + IntText(more) +
           (more == 1 ? " more pass reaches" : " more passes reach") + " the tolerance, " +
           RunErrorText(tolerance) + ": raise \"" + kLimit + "\" (Tools > Options > General; now " +
           IntText(maxIter) + ") to " + IntText(maxIter + more) + " or more.";
}

namespace {

// A project that lists components under a flash method with no component data of its own
// (None, or a name the program does not have) has had them refused at its load, an error
// said once per component ("Flash method does not support this operation"): the hydraulics
// never flash, but the run counts the error as the balance's runs do, which refuse it.
void LogFlashMethodWithoutComponents() {
    if (gKompNo[1] == 0) return;
    const SettingChoices* method = FindSettingChoices("MethodFlash");
    if (method && SettingChoiceIndex(*method, MethodFlash) > 0) return;
    RunLog("Error! Flash method \"" + MethodFlash +
           "\" does not support this operation: the project's components were not loaded.");
}

// An entry of a per-case text as a message says it: a number in the project's unit, "none"
// for an empty one, else as typed.
std::string CaseEntryText(const std::string& entry, std::string_view internal) {
    double v = 0;
    if (entry.empty()) return "none";
    if (!ParseNumber(entry, v)) return "\"" + entry + "\"";
    if (internal == "kJ/h") return ShownFigure(v, internal, UnitsHW);
    if (internal == "W/m2/K") return ShownFigure(v, internal, UnitsU);
    return ShownFigure(v, internal, "");
}

// A hydraulic run alone (mode 1) takes each line's temperatures and properties as given, the
// same in every case: a case whose entries differ from an earlier case's (of the run's list)
// only in what the balance alone reads (an exchanger's duty, say: one taken out of service)
// gives that case's results. The warning that says so, naming what it passes over; "" where
// no earlier case is one.
std::string SameInModeOneText(std::span<const int32_t> earlier, int32_t caseNo) {
    for (const int32_t other : earlier) {
        bool same = true;
        std::vector<std::string> passed;
        ForEachCaseText([&](const CaseTextRef& t) {
            if (!same) return;
            std::string a(TrimBlanks(GetCaseData(*t.text, caseNo)));
            std::string b(TrimBlanks(GetCaseData(*t.text, other)));
            if (IsNoEntryMark(a)) a.clear();
            if (IsNoEntryMark(b)) b.clear();
            double x = 0, y = 0;
            if (a == b || (ParseNumber(a, x) && ParseNumber(b, y) && x == y)) return;
            if (t.reader != Reader::Balance) {
                same = false;
                return;
            }
            const std::string* n = ItemNumber(t.kind, t.item);
            passed.push_back(std::string(KindTitle(t.kind)) + " " + (n ? *n : std::string()) + " " +
                             std::string(t.field) + " (" + CaseEntryText(a, t.internal) +
                             " against " + CaseEntryText(b, t.internal) + ")");
        });
        if (!same || passed.empty()) continue;
        return "Warning! Case " + IntText(caseNo) + " is the same as case " + IntText(other) +
               " in a hydraulic run (mode 1): it differs from it only in " + ListedNames(passed) +
               ", which mode 1 does not use, as it takes each line's temperatures and properties "
               "as given, the same in every case. A run of both (mode 3) uses " +
               (passed.size() == 1 ? "it." : "them.");
    }
    return {};
}

constexpr const char kNotReached[] = "Runlog - Problem solution NOT reached.";
// The reports: the hydraulics report, the balance report.
constexpr const char* kReports[] = {"resulth.rtf", "resultm.rtf"};
// Why a report was not put in place, where no fault of its file says it.
constexpr const char kReportCutShort[] = "a case of the report could not be written";
constexpr const char kReportNotEnded[] = "the report could not be ended";

// A step of the driver: a fault is logged and the next step runs.
constexpr StepGuard kDriverStep("Error! In Hydr_Sim = ", StepCatches::kIndexMemory);

// Why a case cannot go on when the update before its first pass did not make every step only
// that pass makes: the steps that failed, or an update cut short before it made them all.
std::string FirstPassStepsText(bool updated, const std::vector<std::string>& failed) {
    const std::string tail =
        " No later iteration makes them: the case would be solved on values that are not its "
        "own.";
    if (!updated)
        return "The property update of the first iteration was cut short by a fault before it "
               "made the steps only that iteration makes (the sizes, betas, valve openings and "
               "Cv typed for the case, the machines' curves)." +
               tail;
    return "Steps only the first iteration makes failed: " + ListedNames(failed, "and", 5) + "." +
           tail;
}

// A result file of the last run goes; one that cannot be deleted (still open in another
// program) is emptied instead, so this run never appends to the last run's text. Both go by
// the write rule: a file it refuses is noted and left as it is. False when the file stays.
bool ClearResultFile(const std::string& path) {
    try {
        if (FileDelete(path) || EmptyFile(path)) return true;
        NoteWriteFault(path, WriteRefusalText(errno));
    } catch (const std::bad_alloc&) {
        // No room to clear it is a file the run cannot write, as any other.
        NoteWriteFault(path, RtErrorDescription(kErrOutOfMemory));
    }
    return false;
}

std::string Num(int32_t n) {
    return IntText(n);
}

// How the verdict names a case that failed before the one whose words it gives.
std::string FailedCaseWords(const RunCaseSummary& c) {
    return "case " + Num(c.caseNo) + " NOT converged";
}

// The records of every kind but the drawing's symbols, as they stood before the run or when a
// case was reported. A run that solves no case puts back the first, so the project is as it
// was; one that ends inside a later case (Stop, a failed solve) the second, so the records hold
// one case's results and not the first case's beside the next one's.
class KeptRecords {
  public:
    // A copy that fails part way keeps nothing.
    void Take() {
        taken_ = false;
        Pairs([](auto& kept, auto& live) { CopyInto(kept, live); });
        taken_ = true;
    }
    bool Taken() const { return taken_; }
    // The kept records are copied back over the live ones, element by element, so a record
    // the caller holds stays where it was; the colours the run gave its items (those at fault)
    // stay. A copy that fails part way (no room) leaves a mix, which the caller must not take
    // for the project as it was. Once put back, nothing is kept.
    void Put() {
        if (!taken_) return;
        taken_ = false;
        Pairs([](auto& kept, auto& live) {
            for (size_t i = 0; i < kept.size() && i < live.size(); ++i)
                kept[i].Color = live[i].Color;
            live = kept;
        });
    }

  private:
    // `live` copied into `kept`. Room made for it is mapped at once, before the copy writes it
    // through (a line record is some 4.7 KB: a few hundred lines fault in hundreds of fresh
    // pages one by one otherwise).
    template <class R>
    static void CopyInto(RecordArray<R>& kept, const RecordArray<R>& live) {
        if (kept.capacity() < live.size()) {
            RecordArray<R> room;
            room.reserve(live.size());
            PrepareWrittenBlock(room.data(), live.size() * sizeof(R));
            kept.swap(room);
        }
        kept = live;
    }
    template <class F>
    void Pairs(F&& f) {
        f(pipe_, gPipe);
        f(feed_, gFeed);
        f(prod_, gProd);
        f(valve_, gValve);
        f(check_, gCheck);
        f(pump_, gPump);
        f(comp_, gComp);
        f(fo_, gFO);
        f(hx_, gHX);
        f(misc_, gMisc);
        f(expand_, gExpand);
        f(junc_, gJunc);
        f(tee_, gTee);
        f(vessel_, gVessel);
    }
    RecordArray<PipeRec> pipe_;
    RecordArray<FeedRec> feed_, prod_;
    RecordArray<ValveRec> valve_;
    RecordArray<CheckRec> check_;
    RecordArray<PumpRec> pump_;
    RecordArray<CompRec> comp_;
    RecordArray<FORec> fo_;
    RecordArray<HXRec> hx_;
    RecordArray<MiscRec> misc_;
    RecordArray<ExpandRec> expand_;
    RecordArray<JuncRec> junc_;
    RecordArray<TeeRec> tee_;
    RecordArray<VesselRec> vessel_;
    bool taken_ = false;
};

class Run {
  public:
    Run(int32_t mode, const ResultsFinal& resultsFinal, RecordsAfterNoCase after)
        : mode_(mode), resultsFinal_(resultsFinal), after_(after) {}

    RunSummary Go() {
        if (mode_ == 2 || mode_ == 3) {
            if (host().Confirm("HMB will overwrite all compositions and properties. Continue ?",
                               "HMB overwrites all compositions and properties.") != MsgAnswer::Yes)
                return sum_;
        }
        sum_.started = true;
        // What the run counts, warns once and writes into is its own (run_), here and on the
        // helper threads; the next run starts afresh.
        const RunScope owning(&run_);
        // Result files made afresh are no more open than the project they come from.
        const NewFileModes modes(gDataFile);
        // The sweeps of what runs cut short left never take the project, whatever its name.
        const SparedFromSweeps project(gDataFile);
        // Up to the lock an allocation that fails ends the run by its exception, before it has
        // touched its folder; from there on every step is guarded, and the run ends as a run.
        // The run's "Error!" lines count into its own tally.
        const RunLogCounter counting(tally_);
        run_.folder = DataFolder();
        // One run at a time writes a folder's results: a second one is refused before it
        // touches any of them.
        lock_ = std::make_unique<ResultFolderLock>(run_.folder);
        if (!lock_->Held()) {
            sum_.refused = true;
            sum_.asBefore = true;
            sum_.writeFaults = {lock_->Fault()};
            ModelStep(kDriverStep, [&] {
                host().MsgBox("Error! The run is refused: " + lock_->Fault() + ".", MsgButtons::OK,
                              MsgIcon::Exclamation);
            });
            return sum_;
        }
        ModelStep(kDriverStep, [] { host().SetBusy(true); });
        gRunning = -1;
        gRunLog = "RunLog.";
        for (const char* name : kRunResultFiles)
            ModelStep(kDriverStep, [&] { ClearResultFile(run_.folder + name); });
        // A report is whole or absent: its cases go to a temporary file beside it, put in
        // place when the run ends. A kill leaves what was written with the system, so the
        // rename alone makes it whole; the disk takes it unwaited, and a power cut costs at
        // most this report, which the next run makes again. (The run log is a log: it may end
        // mid-run.)
        // A report whose temporary file could not be set up would be written at its own name
        // case by case: the run is refused, the report named.
        for (size_t k = 0; k < reports_.size(); ++k)
            if (!ModelStep(kDriverStep, [&] {
                    reports_[k] = std::make_unique<PendingFile>(run_.folder + kReports[k], true,
                                                                Durability::Rename);
                })) {
                reportsUnmade_ = true;
                NoteReportNotWritten(k, RtErrorDescription(kErrOutOfMemory));
            }
        // The project as it stands, put back when the run solves no case. Without room for the
        // copy the run could not keep that promise: it is refused before it changes anything.
        // A caller that drops the records after such a run needs no copy.
        flowsCaseBefore_ = gFlowsCase;
        resultsCaseBefore_ = gResultsCase;
        if (after_ == RecordsAfterNoCase::Kept && !ModelStep(kDriverStep, [&] {
                kept_.Take();
                keptCase_ = 0;
            })) {
            pending_ =
                "Error! No room to keep a copy of the project while the run changes it: the run "
                "is refused.";
            verdict_ = kNotReached;
            sum_.refused = true;
            sum_.asBefore = true;
            End();
            return sum_;
        }
        ModelStep(kDriverStep, [] { ResetColor(ColourOnError); });
        // A fault that leaves the run's steps (no room for a message of its own) ends them: it is
        // a fault of the driver, and the run ends as a run that did not reach its solution.
        if (!ModelStep(kDriverStep, [&] { Start(); })) {
            verdict_ = kNotReached;
            sum_.finished = false;
        }
        KeepReportedResults();
        End();
        return sum_;
    }

  private:
    bool Balance() const { return mode_ == 2 || mode_ == 3; }

    // A run that solved no case (refused, stopped or failed in its first case; in mode 2 a
    // balance not completed) changes nothing: the records go back to what they were before it,
    // inputs and the results they held. A run that ended inside a case after an earlier one was
    // reported: the records go back to that one's, kept when it was reported. Where they were
    // not kept whole (no room for the copy), the records hold no reported case, and the run
    // solved none it can stand for.
    void KeepReportedResults() {
        if (!sum_.solved) {
            if (after_ == RecordsAfterNoCase::Dropped) {
                // The caller reads nothing of the records: what it holds of the project is as
                // it was.
                gFlowsCase = flowsCaseBefore_;
                sum_.asBefore = true;
                return;
            }
            if (keptCase_ != 0 || !kept_.Taken()) return;
            if (ModelStep(kDriverStep, [&] { kept_.Put(); })) {
                gFlowsCase = flowsCaseBefore_;
                sum_.asBefore = true;
            }
            return;
        }
        if (mode_ == 2 || sum_.finished) return;
        if (sum_.resultsCase == 0 || recordsCase_ == sum_.resultsCase) return;
        if (keptCase_ == sum_.resultsCase && kept_.Taken() && ModelStep(kDriverStep, [&] {
                kept_.Put();
                gFlowsCase = sum_.resultsCase;
            }))
            return;
        sum_.resultsCase = 0;
        sum_.solved = false;
    }

    // What the run log says of a run that left the project as it was.
    std::string AsBeforeText() const {
        const std::string held = gResultsCase > 0
                                     ? "its inputs and the results of case " + Num(gResultsCase) +
                                           " it held are unchanged"
                                     : "its inputs are unchanged (it holds no results)";
        return std::string(mode_ == 2 ? "The balance was not completed"
                                      : "The run solved no case") +
               ": the project is as it was before the run; " + held + ".";
    }

    // Faults that leave old values behind: run-time faults of guarded steps and failed flashes
    // of the balance.
    int64_t StepFaults() const {
        return tally_.faultLines +
               (gRunHooks.HWB_FailedFlashes ? gRunHooks.HWB_FailedFlashes() : 0);
    }

    void Start() {
        RunLog("Check input.");
        // What the libraries' loads said before the run emptied its log (a damaged coefficient
        // file, a pseudo-component the project lacks): faults of the data this run uses.
        ModelStep(kDriverStep, [] {
            for (const std::string& text : LibraryMessages()) RunLog(text);
        });
        pending_.clear();
        // A result file the run may not write: the run writes no results at all.
        if (reportsUnmade_ || !tally_.writeFaults.empty()) {
            std::string files;
            for (const std::string& f : tally_.writeFaults)
                files += (files.empty() ? "" : "; ") + f;
            pending_ = "Error! Result files refused: " + files + ".";
            verdict_ = kNotReached;
            sum_.refused = true;
            return;
        }
        // Lines of the project's files the reader passed over: it is not what they say.
        if (const std::string ignored = LogReadFaults(); !ignored.empty()) {
            pending_ = "Error! " + ignored + ".";
            verdict_ = std::string(kNotReached) + " " + ignored + ".";
            sum_.refused = true;
            return;
        }
        if (Balance()) {
            if (!gRunHooks.HasBalance())
                pending_ = kNoBalanceText;
            else
                ModelStep(kDriverStep, [&] { gRunHooks.HWB_CheckInput(pending_); });
        }
        ModelStep(kDriverStep, [&] { CheckNetwork(pending_, mode_); });
        if (mode_ == 1) ModelStep(kDriverStep, [] { LogFlashMethodWithoutComponents(); });
        if (!pending_.empty()) {
            verdict_ = kNotReached;
            sum_.refused = true;
            return;
        }
        RunLog("Initialize variables.");
        if (Balance()) ModelStep(kDriverStep, [] { gRunHooks.HWB_SimStart(); });
        ModelStep(kDriverStep, [] {
            ResetEquipmentResistances();
            InitLines();
        });
        ModelStep(kDriverStep, [] { Hydr_UpdateProperties(1, 0); });
        if (mode_ == 2)
            BalanceRoad();
        else
            CaseLoop();
    }

    void BalanceRoad() {
        pending_.clear();
        ModelStep(kDriverStep, [&] { gRunHooks.HWB_CheckFlows(pending_); });
        // A case that stands still has nothing to balance: its report says so, and the run
        // ends as a balance does.
        const bool still = pending_.starts_with(kStandsStillLead);
        if (!pending_.empty() && !still) {
            verdict_ = kNotReached;
            return;
        }
        if (still) {
            RunLog(pending_);
            pending_ = "End Of Flash Results.";
            Balanced();
            return;
        }
        double err = 0;
        pending_ = "End Of Flash Results.";
        // The balance changes no flow: it takes those the lines hold.
        if (gResultsCase > 0)
            RunLog("The balance takes the line flows of case " + IntText(gResultsCase) +
                   (gResultsConverged ? "" : " (NOT converged)") +
                   ", whose results the lines hold.");
        else
            RunLog(
                "The balance takes the line flows the lines hold: no hydraulics run has solved "
                "a case.");
        int32_t rc = 0;
        if (gRunHooks.HWB_BalanceAndSplit) {
            ModelStep(kDriverStep, [&] { rc = gRunHooks.HWB_BalanceAndSplit(err, true); });
        } else {
            RunLog("Mole and Heat balance (Iter = 1).");
            const auto& balance = gRunHooks.MolHeatBalanceAlone ? gRunHooks.MolHeatBalanceAlone
                                                                : gRunHooks.MolHeatBalance;
            ModelStep(kDriverStep, [&] { rc = balance(err) == 0 ? 0 : kBalanceStepFailed; });
            if (rc == 0 && nVessel > 0) {
                RunLog("Flash vessels.");
                ModelStep(kDriverStep, [&] {
                    rc = gRunHooks.HWB_VesselSplits(err, 2) == 0 ? 0 : kSplitStepFailed;
                });
                if (rc == 0) {
                    RunLog("Mole and Heat balance (Iter = 2).");
                    ModelStep(kDriverStep,
                              [&] { rc = balance(err) == 0 ? 0 : kBalanceStepFailed; });
                }
            }
        }
        if (rc != 0) {
            verdict_ = rc == kSplitStepFailed ? "Runlog - Vessel flash failed."
                                              : "Runlog - Mole and Heat balance failed.";
            return;
        }
        RunLog("Flash streams.");
        ModelStep(kDriverStep, [&] { rc = gRunHooks.HWB_VesselSplits(err, 1); });
        if (rc != 0) {
            verdict_ = "Runlog - Stream flash failed.";
            return;
        }
        ModelStep(kDriverStep, [&] { RunLog("HMB Error = " + RunErrorText(err)); });
        Balanced();
    }

    // The end of a balance alone: its report and verdict.
    void Balanced() {
        verdict_ = "Runlog - Flash Results";
        int64_t errors = 0;
        if (!ModelStep(kDriverStep, [&] { errors = gRunHooks.HWB_Report(0, kReports[1]); }))
            reportCut_[1] = true;
        LogReportErrors("", "HMB", errors);
        sum_.finished = true;
        sum_.solved = true;
    }

    // Mode 3, pass 2 on: the balance inside the pass. False when the run ends.
    bool BalanceInPass(double& err, const std::string& c, int32_t p, RunLogPasses& passes) {
        pending_.clear();
        ModelStep(kDriverStep, [&] { gRunHooks.HWB_CheckFlows(pending_); });
        if (!pending_.empty()) {
            RunLog("Case " + c +
                   (pending_.starts_with(kStandsStillLead) ? " Skip HWB. "
                                                           : " Skip HWB, check failed. ") +
                   pending_);
            pending_.clear();
            return true;
        }
        passes.LogNow("Case " + c + " Iter = " + Num(p) + ", Mole and Heat balance.");
        int32_t rc = 0;
        if (gRunHooks.HWB_BalanceAndSplit) {
            ModelStep(kDriverStep, [&] { rc = gRunHooks.HWB_BalanceAndSplit(err, false); });
        } else {
            ModelStep(kDriverStep,
                      [&] { rc = gRunHooks.MolHeatBalance(err) == 0 ? 0 : kBalanceStepFailed; });
            if (rc == 0)
                ModelStep(kDriverStep, [&] {
                    rc = gRunHooks.HWB_VesselSplits(err, 2) == 0 ? 0 : kSplitStepFailed;
                });
        }
        if (rc == kSplitStepFailed) return Fail("Case " + c + " Error! Vessel flash failed.");
        if (rc != 0) return Fail("Case " + c + " Error! Mole and Heat balance failed.");
        if (p >= 3) {
            ModelStep(kDriverStep, [&] { rc = gRunHooks.HWB_VesselSplits(err, 1); });
            if (rc != 0) return Fail("Case " + c + " Error! Flash failed.");
        }
        return true;
    }

    bool Fail(const std::string& msg) {
        verdict_ = kNotReached;
        pending_ = msg;
        return false;
    }

    // A resumed run (every run with the balance, and Resume) starts from the flows the lines
    // hold. Where the project holds no solved case and no case of this run has been solved,
    // those are no solve's results.
    bool HeldFlowsAreNoResults() const {
        return gResume != 0 && mode_ != 2 && resultsCaseBefore_ == 0 && flowsCaseBefore_ == 0 &&
               sum_.cases.empty();
    }

    // How a case's passes ended, for its verdict.
    struct CasePasses {
        RunCaseSummary cs;
        bool stale = false;         // within the tolerance, but steps of the last pass failed
        int64_t errorsAtStart = 0;  // the run's "Error!" lines when the case began
        int64_t errorsBeforeLastPass = 0;  // and when its last pass began
        std::vector<double> errors;        // the average error of each pass
        // What the balance found of a loop without a steady state ("" none): the passes end.
        std::string noSteadyState;
        // The duty the last pass's failed flashes were traced to ("" none): HoldBackFollowers.
        std::string dutyCause;
    };

    void CaseLoop() {
        const std::vector<int32_t> caseNos = CaseFieldInts(gCaseNo);
        for (size_t at = 0; at < caseNos.size(); ++at) {
            const int32_t i = static_cast<int32_t>(at) + 1;
            const int32_t caseNo = caseNos[at];
            recordsCase_ = 0;  // the records go on to this case
            const std::string c = Num(caseNo);
            if (!SpecsMatchVariables(caseNo, c)) return;
            RunLog("Case " + c + " Hydraulics - Start Iteration.");

            CasePasses run;
            run.cs.caseNo = caseNo;
            if (!Passes(c, run)) return;
            RunCaseSummary& cs = run.cs;
            ModelStep(kDriverStep, [&] { HydrResulFinalSub(caseNo); });
            // A converged state with pressures no plant holds (a flow forced through a shut
            // check valve) is no solution. (After the final results, which repaint lines.)
            // Nor is one where a passive item makes energy or a machine runs backwards.
            std::string implausible, reason;
            if (cs.converged) {
                ModelStep(kDriverStep, [&] { CheckSolvedPressures(implausible); });
                reason = "implausible pressures.";
                if (implausible.empty()) {
                    ModelStep(kDriverStep, [&] { CheckSolvedDissipation(implausible, caseNo); });
                    reason = "implausible results.";
                }
                cs.converged = implausible.empty();
            }
            switches_.clear();
            const std::string caseMsg = CaseVerdict(c, run, implausible, reason);
            RunLog(caseMsg);
            for (const std::string& t : switches_) RunLog(t);
            if (mode_ == 1)
                ModelStep(kDriverStep, [&] {
                    const std::string same =
                        SameInModeOneText(std::span(caseNos).first(at), caseNo);
                    if (!same.empty()) RunLog(same);
                });
            if (cs.converged) {
                cs.errorLinesBeforeConvergence = run.errorsBeforeLastPass - run.errorsAtStart;
                if (cs.errorLinesBeforeConvergence > 0)
                    RunLog("Case " + c + ": " + IntText(cs.errorLinesBeforeConvergence) +
                           " error lines in passes before convergence.");
                sum_.errorLinesBeforeConvergence += cs.errorLinesBeforeConvergence;
            }
            if (gRunHooks.Hydr_MarkFindings)
                ModelStep(kDriverStep, [&] { gRunHooks.Hydr_MarkFindings(i); });
            sum_.cases.push_back(cs);
            sum_.solved = true;
            sum_.resultsCase = caseNo;
            recordsCase_ = caseNo;
            if (at + 1 == caseNos.size() && resultsFinal_) Beside();
            Report(i, c, caseMsg);
            if (at + 1 < caseNos.size())
                ModelStep(kDriverStep, [&] {
                    kept_.Take();
                    keptCase_ = caseNo;
                });
            pending_.clear();
        }
        sum_.finished = true;
    }

    // The case's count of specifications against its variables. False (the run ends) when
    // they differ or are too many.
    bool SpecsMatchVariables(int32_t caseNo, const std::string& c) {
        ModelStep(kDriverStep, [&] { CountSpecs(caseNo); });
        // The count's words, and where the network lacks or repeats a specification.
        std::string where;
        if (nSpec != nVar) ModelStep(kDriverStep, [&] { where = SpecsWhereText(caseNo); });
        if (nSpec < nVar)
            return Fail("Case " + c +
                        " Error! Number of Specs less than Variables.\r\n"
                        "Error! Increase number of independent specifications." +
                        where);
        if (nSpec > nVar)
            return Fail("Case " + c +
                        " Error! Number of Specs more than Variables.\r\n"
                        "Error! Reduce number of independent specifications." +
                        where);
        if (nSpec > 8000)
            return Fail("Case " + c +
                        " Error! Number of Specs too large (8000 max).\r\n"
                        "Error! Reduce size of simulation.");
        return true;
    }

    // The passes of case `c` until one meets the tolerance or MaxIter are made. False when
    // the run ends inside them (a failed solve or balance, the Stop command).
    bool Passes(const std::string& c, CasePasses& run) {
        RunCaseSummary& cs = run.cs;
        const int32_t caseNo = cs.caseNo;
        const int32_t minPass = mode_ == 3 ? 2 : 1;
        run.errorsAtStart = tally_.errorLines;
        run.errorsBeforeLastPass = run.errorsAtStart;
        StartCasePasses();
        // What the passes log again and again goes into the log once.
        RunLogPasses passes;
        for (int32_t p = 1; p <= MaxIter; ++p) {
            passes.NextPass();
            double err = 0;
            const int64_t faultsBefore = StepFaults();
            run.errorsBeforeLastPass = tally_.errorLines;
            // Each balance takes the machines' work at what the pass before it solved: the
            // update of that pass found it a solve earlier (before any pressure was solved, for
            // the first balance), and a balance on that work left a machine's heat balance open
            // by what two passes moved of it, more than a converged case's last pass moves.
            if (mode_ == 3 && p >= 2)
                ModelStep(kDriverStep, [&] { UpdateMachinesOnSolve(caseNo); });
            if (mode_ == 3 && p >= 2 && !BalanceInPass(err, c, p, passes)) return false;
            // The duty this pass's failed flashes were traced to, if any.
            if (mode_ == 3 && p >= 2 && gRunHooks.HWB_TakeDutyCause)
                ModelStep(kDriverStep, [&] { run.dutyCause = gRunHooks.HWB_TakeDutyCause(); });
            if (mode_ == 3 && p >= 2 && gRunHooks.HWB_TakeNoSteadyState)
                ModelStep(kDriverStep,
                          [&] { run.noSteadyState = gRunHooks.HWB_TakeNoSteadyState(); });
            std::vector<std::string> notMade;
            const bool updated =
                ModelStep(kDriverStep, [&] { notMade = Hydr_UpdateProperties(p, caseNo); });
            // What only the first pass sets, no later pass sets again: without it every pass
            // would solve another network than the case's.
            if (p == 1 && (!updated || !notMade.empty()))
                return Fail("Case " + c + " Error! " + FirstPassStepsText(updated, notMade) +
                            " Search ABORTED.");
            int32_t rc = 0;
            ModelStep(kDriverStep, [&] { rc = Hydr_Solve(err, caseNo); });
            if (rc != 0 && rc != kSolveNoRoom && p == 1 && HeldFlowsAreNoResults()) {
                // The flows the lines held are no solve's (a pass that failed, saved with the
                // project by an older release; estimates): the network as drawn is solved from
                // no flow, as a project never run starts.
                passes.LogNow("Case " + c +
                              ": the first pass finds the specifications not independent at the "
                              "flows the lines held, which no solve gave (the project holds no "
                              "solved case): it starts again from no flow.");
                ModelStep(kDriverStep, [] { StartFromNoFlow(); });
                err = 0;
                ModelStep(kDriverStep, [&] { Hydr_UpdateProperties(p, caseNo); });
                ModelStep(kDriverStep, [&] { rc = Hydr_Solve(err, caseNo); });
            }
            gFlowsCase = caseNo;
            // A solve that ran out of memory says nothing of the specifications.
            if (rc == kSolveNoRoom)
                return Fail("Case " + c +
                            " Error! Out of memory solving the network's equations. Search "
                            "ABORTED.");
            if (rc != 0) {
                // A line beyond its capacity is the cause to tell, when there is one; else
                // where the specifications are not independent (one part of the network
                // over-determined and another under-determined, their counts cancelling).
                std::string choked, where;
                ModelStep(kDriverStep, [&] { choked = ChokedLineText(caseNo); });
                HoldBackFollowers(passes, c, caseNo, run.dutyCause);
                if (choked.empty()) ModelStep(kDriverStep, [&] { where = SpecsWhereText(caseNo); });
                if (choked.empty() && where.empty() && gRunHooks.ClosedLoops)
                    ModelStep(kDriverStep, [&] {
                        if (std::string closed = gRunHooks.ClosedLoops(); !closed.empty())
                            where = " " + closed;
                    });
                return Fail("Case " + c + " Error! " +
                            (choked.empty()
                                 ? "Specifications not independent. Search ABORTED." + where
                                 : choked));
            }
            if (nVar != 0) err /= nVar;
            cs.passes = p;
            cs.avgError = err;
            run.errors.push_back(err);
            cs.lastPassFaults = StepFaults() - faultsBefore;
            ModelStep(kDriverStep, [&] {
                std::string text =
                    "Case " + c + " Iter = " + Num(p) + ", Avg error = " + RunErrorText(err);
                host().StatusbarText(3, text);
                passes.LogNow(text);
            });
            // A loop without a steady state: more passes would only run on round it.
            if (!run.noSteadyState.empty()) break;
            if (err < soserror && p > minPass) {
                // A pass whose steps failed kept old values: its small change proves nothing.
                run.stale = cs.lastPassFaults > 0;
                cs.converged = !run.stale;
                break;
            }
            // The one place where pending window events (the Stop command) run.
            gStop.clear();
            ModelStep(kDriverStep, [] { host().DoEvents(); });
            if (gStop == "Stop") {
                gStop.clear();
                verdict_ = "Runlog -  Problem solution NOT reached.";
                pending_ = "Case " + c + " Error! Hydraulic Simulation - User Cancelled.";
                return false;
            }
        }
        if (!cs.converged)
            HoldBackFollowers(passes, c, caseNo,
                              run.noSteadyState.empty()
                                  ? run.dutyCause
                                  : "the loop the case's message names, which has no steady state");
        passes.Close();
        return true;
    }

    // A case that found no solution because a typed flow lies beyond what a line carries, or
    // because the flashes of its last pass failed after a duty no state of the flow it heats
    // reaches (dutyCause, as the balance named it): the resets, failed flashes and other
    // messages its passes gathered follow from it, and are counted in one line that names the
    // cause instead of listed.
    void HoldBackFollowers(RunLogPasses& passes, const std::string& c, int32_t caseNo,
                           const std::string& dutyCause) {
        int32_t typed = 0;
        ModelStep(kDriverStep, [&] { typed = ChokingTypedFlowLine(caseNo); });
        if (typed >= 1 && typed <= nPipe)
            passes.CloseHeldBack("Case " + c + ": ",
                                 "the flow typed on Line " + gPipe[typed].Number +
                                     ", beyond what a line it runs through carries");
        else if (!dutyCause.empty())
            passes.CloseHeldBack("Case " + c + ": ", dutyCause);
    }

    // The verdict of case `c` (verdict_) and its message: reached, implausible, faults in the
    // last pass, or not reached within MaxIter.
    std::string CaseVerdict(const std::string& c, const CasePasses& run,
                            const std::string& implausible, const std::string& reason) {
        const RunCaseSummary& cs = run.cs;
        if (cs.converged) {
            verdict_ =
                "Runlog - Case " + c + " solution reached after " + Num(cs.passes) + " iterations.";
            return "Case " + c + " Hydraulic solution reached after " + Num(cs.passes) +
                   " iterations.";
        }
        // A pump that takes vapour runs off its curve's liquid heads: what its failure may
        // follow from is said after the case's own words.
        std::string vapour;
        ModelStep(kDriverStep, [&] { vapour = PumpsTakingVapourText(); });
        if (!vapour.empty()) vapour.insert(0, " ");
        if (!implausible.empty()) {
            verdict_ = "Runlog - Case " + c + " solution NOT reached: " + reason;
            return "Case " + c + " " + implausible + vapour;
        }
        if (!run.noSteadyState.empty()) {
            verdict_ = "Runlog - Case " + c + " solution NOT reached: a loop has no steady state.";
            return "Case " + c + " Error! Hydraulic solution NOT reached after " + Num(cs.passes) +
                   " iterations: " + run.noSteadyState;
        }
        if (run.stale) {
            verdict_ =
                "Runlog - Case " + c + " solution NOT reached: faults in the last iteration.";
            return "Case " + c +
                   " Error! Hydraulic solution NOT reached: " + IntText(cs.lastPassFaults) +
                   " faults in iteration " + Num(cs.passes) + ".";
        }
        const std::string n = Num(MaxIter < 1 ? 0 : MaxIter);
        verdict_ = "Runlog - Case " + c + " solution NOT reached after " + n + " iterations.";
        std::string caseMsg =
            "Case " + c + " Error! Hydraulic solution NOT reached after " + n + " iterations.";
        // Stopped while the error still fell as it had: what to raise comes first.
        std::string falling;
        ModelStep(kDriverStep, [&] { falling = StillFallingText(run.errors, soserror, MaxIter); });
        if (!falling.empty()) caseMsg += " " + falling;
        std::string unsettled, choked, drivers;
        if (mode_ == 3 && gRunHooks.HWB_Unsettled)
            ModelStep(kDriverStep, [&] { unsettled = gRunHooks.HWB_Unsettled(); });
        if (!unsettled.empty()) caseMsg += " " + unsettled;
        ModelStep(kDriverStep, [&] { choked = ChokedLineText(run.cs.caseNo); });
        if (!choked.empty()) caseMsg += " " + choked;
        ModelStep(kDriverStep, [&] { drivers = PassDriversText(); });
        if (!drivers.empty()) caseMsg += " " + drivers;
        caseMsg += vapour;
        // Each item whose method changes and changes back over the last passes, a line each,
        // after the verdict.
        ModelStep(kDriverStep, [&] {
            for (const std::string& t : MethodSwitchTexts())
                switches_.push_back("Case " + c + ": " + t);
        });
        return caseMsg;
    }

    void Report(int32_t pos, const std::string& c, const std::string& caseMsg) {
        gStop = caseMsg;
        int64_t errors = 0;
        if (gRunHooks.Hydr_ReportRTF) {
            if (!ModelStep(kDriverStep,
                           [&] { errors = gRunHooks.Hydr_ReportRTF(pos, kReports[0]); }))
                reportCut_[0] = true;
        } else if (!noReportLogged_) {
            RunLog(kNoReportText);
            noReportLogged_ = true;
        }
        gStop.clear();
        LogReportErrors("Case " + c + ": ", "hydraulics", errors);
        if (mode_ == 3) {
            errors = 0;
            if (!ModelStep(kDriverStep, [&] { errors = gRunHooks.HWB_Report(pos, kReports[1]); }))
                reportCut_[1] = true;
            LogReportErrors("Case " + c + ": ", "HMB", errors);
        }
    }

    // A report's error lines go to the run's summary, and the run log tells where they are:
    // they fail the run, and the run log's own error lines do not show them.
    void LogReportErrors(const std::string& lead, const char* report, int64_t n) {
        sum_.reportErrorLines += n;
        if (n > 0) RunLog(lead + IntText(n) + " error lines in the " + report + " report.");
    }

    // The records are final: the caller is told, and the work it gives is started beside the
    // last reports.
    void Beside() {
        ModelStep(kDriverStep, [&] {
            std::function<void()> work = resultsFinal_(sum_);
            if (work) beside_ = std::make_unique<BesideRun>(std::move(work));
        });
    }

    void End() {
        // The closing line ends the document the first case's prologue opened, and the report
        // goes in place whole, its closing line written and flushed; a run that reported no
        // case leaves no report rather than a broken document, and one that failed to write a
        // report (a case's step cut short, its closing line or its rename failed, or any step
        // of this) leaves none either, and names it.
        for (size_t k = 0; k < reports_.size(); ++k) {
            std::unique_ptr<PendingFile>& report = reports_[k];
            if (!report) continue;
            bool put = false;
            const bool ended = ModelStep(kDriverStep, [&] {
                if (report->Size() == 0 && !reportCut_[k]) {
                    put = true;
                    return;
                }
                if (reportCut_[k] || WriteFaultNoted(report->Path())) return;
                if (!AppendTextLine(run_.folder, kReports[k], "End of file }")) {
                    NoteWriteFault(report->Path(), WriteRefusalText(errno));
                    return;
                }
                put = report->Commit();
                if (!put) NoteWriteFault(report->Path(), WriteRefusalText(errno));
            });
            report.reset();
            if (put) continue;
            if (reportCut_[k] || !ended)
                NoteReportNotWritten(k, reportCut_[k] ? kReportCutShort : kReportNotEnded);
        }
        // What runs cut short left of the result files goes (the reports' temporary files,
        // up to their whole size).
        for (const char* name : kRunResultFiles)
            ModelStep(kDriverStep, [&] { RemoveStaleTemporaries(run_.folder + name); });
        // The work beside the reports ends inside the run, before its closing words: its
        // messages are the run's.
        if (beside_) ModelStep(kDriverStep, [&] { beside_->Join(); });
        ModelStep(kDriverStep, [] { host().SetBusy(false); });
        ModelStep(kDriverStep, [&] {
            if (!pending_.empty()) RunLog(pending_);
        });
        ModelStep(kDriverStep, [&] {
            if (sum_.asBefore) RunLog(AsBeforeText());
        });
        ModelStep(kDriverStep, [&] {
            const std::string earlier = EarlierFailures();
            sum_.verdict = Verdict(earlier);
            // A verdict that tells more than the last case's words closes the log too.
            if (!earlier.empty()) RunLog(sum_.verdict);
        });
        if (sum_.verdict.empty()) sum_.verdict.swap(verdict_);
        // The log's last lines go to its file while the run still counts them: a fault of the
        // step is an error line of the run, written by a second try (which a second fault
        // leaves to the log's write fault).
        if (!ModelStep(kDriverStep, [&] { ShowRunLog(sum_.verdict); }))
            ModelStep(kDriverStep, [&] { ShowRunLog(sum_.verdict); });
        gRunning = 0;
        // Taken without copies: nothing here may find no room.
        sum_.errorLines = tally_.errorLines;
        sum_.logFault.swap(gRunLogFault);
        gRunLogFault.clear();
        // Lines the log found no room to write: it is not fully written.
        if (!gRunLog.empty() && sum_.logFault.empty())
            sum_.logFault = RtErrorDescription(kErrOutOfMemory);
        sum_.writeFaults.swap(tally_.writeFaults);
        pending_.clear();
        verdict_.clear();
        gRunLog.clear();
    }

    // The cases reported before the one whose words the verdict gives (every reported case
    // when the run ended inside a later one) that failed: "; case 1 NOT converged" for each,
    // in run order. Empty when none failed.
    std::string EarlierFailures() const {
        size_t earlier = sum_.cases.size();
        if (sum_.finished && earlier > 0) --earlier;
        std::string failed;
        for (size_t k = 0; k < earlier; ++k)
            if (!sum_.cases[k].converged) failed += "; " + FailedCaseWords(sum_.cases[k]);
        return failed;
    }

    // The run's verdict: the caption of the run-log window and nolv-run's verdict line. The
    // words of what ended the run (the last case's, or the failure's), then the earlier cases
    // that failed, then, where every case was reached, the run log's error lines that fail the
    // run, then the error lines the reports hold, as nolv-run's summary counts them.
    std::string Verdict(const std::string& earlierFailures) const {
        std::string v = verdict_;
        if (!earlierFailures.empty()) {
            if (v.ends_with('.')) v.pop_back();
            v += earlierFailures + ".";
        }
        // Words of success over a run that its own error lines fail (those of passes before a
        // case converged aside) say them too, as the reports' below.
        const int64_t logged = tally_.errorLines - sum_.errorLinesBeforeConvergence;
        const bool reached =
            sum_.finished && std::ranges::all_of(sum_.cases, &RunCaseSummary::converged);
        if (reached && logged > 0)
            v += std::string(v.ends_with('.') ? " " : "; ") + "Run log: " + IntText(logged) +
                 " error lines.";
        if (sum_.reportErrorLines > 0)
            v += std::string(v.ends_with('.') ? " " : "; ") +
                 "Reports: " + IntText(sum_.reportErrorLines) + " error lines.";
        return v;
    }

    // Whether a write of the file failed or was refused during the run.
    bool WriteFaultNoted(const std::string& path) const {
        const std::string lead = path + ": ";
        return std::any_of(tally_.writeFaults.begin(), tally_.writeFaults.end(),
                           [&lead](const std::string& f) { return f.starts_with(lead); });
    }

    // A report the run could not write, named among the run's write faults (once) with the
    // reason given, unless a fault of its file is noted already. A second try where the first
    // found no room: the file is named wherever it can be.
    void NoteReportNotWritten(size_t k, const std::string_view why) {
        for (int tries = 0; tries < 2; ++tries)
            if (ModelStep(kDriverStep, [&] {
                    const std::string path = run_.folder + kReports[k];
                    if (!WriteFaultNoted(path)) NoteWriteFault(path, std::string(why));
                }))
                return;
    }

    int32_t mode_;
    const ResultsFinal& resultsFinal_;
    const RecordsAfterNoCase after_;
    std::unique_ptr<ResultFolderLock> lock_;
    // The reports (kReports), each written to its temporary file while the run lives.
    std::array<std::unique_ptr<PendingFile>, 2> reports_;
    bool reportsUnmade_ = false;  // a report's temporary file could not be set up
    // A report's step of a case that ended by a fault: it lacks that case's pages.
    std::array<bool, 2> reportCut_{};
    RunContext run_;
    std::string pending_, verdict_;
    // The method switches CaseVerdict found in a case that did not converge (MethodSwitchTexts).
    std::vector<std::string> switches_;
    bool noReportLogged_ = false;
    RunLogTally tally_;
    RunSummary sum_;
    KeptRecords kept_;
    int32_t keptCase_ = 0;           // the case whose records kept_ holds, 0 those before the run
    int32_t flowsCaseBefore_ = 0;    // gFlowsCase before the run
    int32_t resultsCaseBefore_ = 0;  // gResultsCase before the run
    int32_t recordsCase_ = 0;        // the case whose results the records hold as it was reported
    // Declared last, so gone first: a run that ends by an exception waits for the work before
    // what it may use goes.
    std::unique_ptr<BesideRun> beside_;
};

}  // namespace

RunSummary Hydr_Sim(int32_t mode, const ResultsFinal& resultsFinal, RecordsAfterNoCase after) {
    return Run(mode, resultsFinal, after).Go();
}

bool RunClean(const RunSummary& run) {
    bool clean = run.finished && run.errorLines == run.errorLinesBeforeConvergence &&
                 run.reportErrorLines == 0 && run.logFault.empty();
    for (const RunCaseSummary& c : run.cases) clean = clean && c.converged;
    return clean;
}

}  // namespace nolv
