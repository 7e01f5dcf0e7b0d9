#pragma once
// The run log: one message sink for the whole system. While a logged operation runs
// (gRunning set) messages collect in gRunLog and go to runlog.txt in the data folder in
// chunks; at other times each message shows at once in a message box.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nolv {

// The run-log buffer: the messages since the last flush.
extern std::string gRunLog;
// Busy flag of a run, line flash or import (-1 true, 0 false).
extern int16_t gRunning;
// Data folder template (a setting, expanded with ExpandDirVars at each use); runlog.txt
// lives there. Held here so the shared layer needs nothing of the model.
extern std::string gDirData;
// The folder of the result files (runlog.txt, the reports), ending in "/": during a run the
// folder the run fixed at its start (RunContext::folder), else gDirData expanded, or the
// folder a command line gave (SetGivenDataFolder), taken as it stands.
std::string DataFolder();
// A folder the user gave for the result files: never expanded, so a "\" in it stays a
// character of its name. An empty text goes back to gDirData.
void SetGivenDataFolder(const std::string& folder);

// Why the last flush of the buffer failed (the system's reason); empty after a good flush.
extern std::string gRunLogFault;
// Notes a result file that could not be written, once per file and reason, in the tally of
// the innermost RunLogCounter (nothing outside one).
void NoteWriteFault(const std::string& path, const std::string& why);

// A buffer of this many characters or more is flushed before the next message.
inline constexpr size_t kRunLogChunk = 30000;

// The "Error!" lines an operation logged (during a run): each run holds its own.
struct RunLogTally {
    // "Error!" lines, and the fault lines of steps whose words lack the "!" ("Error in Heat
    // MatrixSetup = 7 : Out of memory").
    int64_t errorLines = 0;
    // Of those, the run-time faults of guarded steps ("Error! In <step> = <n> : <text>", "Error
    // in <step> = <n> : <text>"): the step was abandoned and its results kept their old values.
    int64_t faultLines = 0;
    // The result files the operation could not write (or was refused to write), each as
    // "<path>: <why>", in the order found. Any makes a run end with a file error.
    std::vector<std::string> writeFaults;
};

// The run log's own part of a run (run_log.cpp): the innermost counter and gathering.
struct RunLogRunState;

// While it lives, the "Error!" lines RunLog logs in the calling thread's run (outside one, in
// no run) count into `into`. Scopes nest: an inner one counts in place of the outer one until
// it ends. Without one, lines are not counted. It ends inside the run it began in.
class RunLogCounter {
  public:
    explicit RunLogCounter(RunLogTally& into);
    ~RunLogCounter();
    RunLogCounter(const RunLogCounter&) = delete;
    RunLogCounter& operator=(const RunLogCounter&) = delete;

  private:
    RunLogRunState* state_;
    RunLogTally* outer_;
};

// The item a run is evaluating, as its kind word and number ("Line", "L12"): while one is
// set, RunLog names it at the end of each "Error!" line of a text that does not name it
// already, as " (Line L12)". Set for the span of one item's evaluation by RunLogItem.
struct RunLogItemRef {
    const char* kind = nullptr;
    const std::string* number = nullptr;
};
extern RunLogItemRef gRunLogItem;

// Names an item in the run log's error lines for the lifetime of a scope; scopes nest (an
// item evaluated inside another's names the inner one) and restore the outer item.
class RunLogItem {
  public:
    RunLogItem(const char* kind, const std::string& number) noexcept : outer_(gRunLogItem) {
        gRunLogItem = {kind, &number};
    }
    ~RunLogItem() { gRunLogItem = outer_; }
    RunLogItem(const RunLogItem&) = delete;
    RunLogItem& operator=(const RunLogItem&) = delete;

  private:
    RunLogItemRef outer_;
};

// The text with the item named at the end of each of its "Error!" lines that does not name it
// already (the item's kind word, a blank and its number); the text itself without an item.
std::string NameRunLogItem(const std::string& text, const RunLogItemRef& item);

// Names in a message's sentence: "a", "a and b", "a, b and c" (`conjunction` in place of "and");
// past `most` names the rest are counted ("a, b and 3 more").
std::string ListedNames(const std::vector<std::string>& names, std::string_view conjunction = "and",
                        size_t most = SIZE_MAX);

// Logs (during a run) or shows (otherwise: the text, CR LF, "Press OK to resume.") one
// message. A failed flush keeps the buffer; it is tried again at the next flush.
void RunLog(const std::string& text);
// RunLog for a message about lasting data (a component without some property): during a
// run each such text is logged once in the run (RunContext::FirstTold), not at every
// evaluation; outside a run (no context, or gRunning clear) it is logged every time.
void RunLogOnce(const std::string& text);

// A message of RunLog (once false) or RunLogOnce (once true) held back by a RunLogCapture.
struct RunLogEntry {
    bool once = false;
    std::string text;
};
// While it lives, RunLog and RunLogOnce of the thread that made it append to `into` instead of
// logging: work done on a helper thread keeps its messages, and its owner hands them to the
// log with ReplayRunLog in the order a single thread would have logged them.
class RunLogCapture {
  public:
    explicit RunLogCapture(std::vector<RunLogEntry>& into);
    ~RunLogCapture();
    RunLogCapture(const RunLogCapture&) = delete;
    RunLogCapture& operator=(const RunLogCapture&) = delete;

  private:
    std::vector<RunLogEntry>* outer_;
};
// Logs held-back messages in their order, each through RunLog or RunLogOnce.
void ReplayRunLog(const std::vector<RunLogEntry>& entries);

// The messages of one case's passes: while it lives (during a run, on the run's thread),
// RunLog gathers each text instead of logging it, so a text that every pass logs again goes
// into the log once: when the passes end, each gathered text is logged, in the order first
// met, followed by the passes that logged it (" (in pass 3)", " (in 20 passes, 1 to 20)"), by
// Close or at the end of the scope, whichever comes first. Each message still counts into the
// tally when RunLog is called, so the run's error lines (one per message logged, as the
// passes say) and those of its last pass stay truthful.
class RunLogPasses {
  public:
    RunLogPasses();
    ~RunLogPasses();
    RunLogPasses(const RunLogPasses&) = delete;
    RunLogPasses& operator=(const RunLogPasses&) = delete;

    // The messages from here on are those of the next pass (the first call begins pass 1).
    void NextPass() noexcept { ++pass_; }
    // Logs a text of the pass's own at once, in its place (the pass's progress line).
    void LogNow(const std::string& text);
    // Logs the gathered texts and ends the gathering.
    void Close();
    // Ends the gathering where the passes' messages follow from one cause the case has found:
    // in place of the gathered texts, one line that counts them and names the cause, lead +
    // "27 messages of its passes (25 of them errors) are not listed: they follow from " +
    // cause + ".". Without gathered texts nothing is logged. Their error lines stay counted in
    // the tally.
    void CloseHeldBack(const std::string& lead, const std::string& cause);
    // Called by RunLog with a text to log: true when gathered.
    bool Gather(const std::string& text);

  private:
    struct Message {
        std::string text;
        int32_t first = 0, last = 0, passes = 0;
    };
    std::vector<Message> messages_;
    std::unordered_map<std::string, size_t> index_;
    int32_t pass_ = 0;
    bool open_ = true;
    RunLogRunState* state_;
    RunLogPasses* outer_;
};
// Flushes the buffer, reads the log file back and shows it through Host::ShowRunLogWindow with
// the caption (cut by RunLogShownText); when the flush failed, the unwritten messages are shown
// after the file's text. Leaves gRunLog empty.
void ShowRunLog(const std::string& caption);
// The run-log window holds at most this many characters.
inline constexpr size_t kRunLogWindowLimit = 30000;
// First line of a log that was too long for the window.
inline constexpr const char kRunLogCutLine[] =
    "(The beginning of this run log is not shown here; View RunLog opens the whole file.)";
// A log as the window shows it: a longer log by its last lines (the verdict comes last) under
// kRunLogCutLine, so the whole text stays within kRunLogWindowLimit.
std::string RunLogShownText(const std::string& text);
// The log file: DataFolder() followed by "runlog.txt".
std::string RunLogPath();
// Makes the folder (all missing levels, quietly), appends text and CR LF to folder + file (in
// Windows-1252; a missing file is created). The folder is a path as the system takes it (one
// from DataFolder); a "/" is put after it when it lacks one. False on failure (errno tells
// why); a failed append leaves the file as it was, never cut inside the text.
bool AppendTextLine(const std::string& folder, const std::string& file, const std::string& text);

}  // namespace nolv
