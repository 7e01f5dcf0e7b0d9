#include "shared/run_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/run_context.h"
#include "shared/files.h"

namespace nolv {

std::string gRunLog;
int16_t gRunning = 0;
std::string gRunLogFault;
std::string gDirData = "{commonappdata}\\Nolv\\Nolv_35\\";
RunLogItemRef gRunLogItem;

// What the run log keeps of a run: where it counts "Error!" lines (the tally of the innermost
// RunLogCounter) and the gathering of a case's passes (the innermost RunLogPasses), if one
// lives. Both belong to the calling thread's run (a part of its context).
struct RunLogRunState {
    RunLogTally* tally = nullptr;
    RunLogPasses* passes = nullptr;
};

namespace {

// The folder a command line gave for the result files; empty: gDirData's.
std::string gGivenDataFolder;

// After a failed flush the next try waits for another chunk, so logging stays cheap while
// the folder cannot be written.
size_t gNextFlush = kRunLogChunk;

// The state of the run log for work outside any run.
RunLogRunState gOutside;

RunLogRunState& RunLogState() {
    return RunPart(gOutside);
}

// The messages of this thread held back by a RunLogCapture, if one lives.
thread_local std::vector<RunLogEntry>* tCaptured = nullptr;

bool Flush() {
    if (gRunLog.empty()) return true;
    // Every message begins with its line break and the file's lines end with theirs: a chunk
    // after the first is written without its leading one, so the file has no blank lines.
    const std::string_view chunk = std::string_view(gRunLog).starts_with("\r\n")
                                       ? std::string_view(gRunLog).substr(2)
                                       : std::string_view(gRunLog);
    if (AppendTextLine(DataFolder(), "runlog.txt", std::string(chunk))) {
        gRunLog.clear();
        gRunLogFault.clear();
        gNextFlush = kRunLogChunk;
        return true;
    }
    gRunLogFault = WriteRefusalText(errno);
    if (gRunning) NoteWriteFault(RunLogPath(), gRunLogFault);
    gNextFlush = gRunLog.size() + kRunLogChunk;
    return false;
}

}  // namespace

std::string DataFolder() {
    if (const RunContext* const run = ThisRun(); run && !run->folder.empty()) return run->folder;
    return gGivenDataFolder.empty() ? ExpandDirVars(gDirData) : gGivenDataFolder;
}

void SetGivenDataFolder(const std::string& folder) {
    gGivenDataFolder = folder;
    if (!gGivenDataFolder.empty() && gGivenDataFolder.back() != '/') gGivenDataFolder += '/';
}

void NoteWriteFault(const std::string& path, const std::string& why) {
    RunLogTally* const tally = RunLogState().tally;
    if (!tally) return;
    std::vector<std::string>& faults = tally->writeFaults;
    const std::string fault = path + ": " + why;
    if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
}

std::string RunLogPath() {
    return DataFolder() + "runlog.txt";
}

namespace {

// The line holds the name as a word of its own ("Line L1" is not in "Line L12").
bool NamesItem(std::string_view line, std::string_view name) {
    for (size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
        const size_t after = at + name.size();
        if (after == line.size() || !std::isalnum(static_cast<unsigned char>(line[after])))
            return true;
    }
    return false;
}

}  // namespace

std::string ListedNames(const std::vector<std::string>& names, std::string_view conjunction,
                        size_t most) {
    std::string t;
    const size_t shown = std::min(names.size(), most);
    const std::string last = " " + std::string(conjunction) + " ";
    for (size_t k = 0; k < shown; ++k)
        t += (k == 0 ? "" : k + 1 == shown && shown == names.size() ? last : ", ") + names[k];
    if (shown < names.size()) t += last + std::to_string(names.size() - shown) + " more";
    return t;
}

std::string NameRunLogItem(const std::string& text, const RunLogItemRef& item) {
    if (!item.kind || !item.number || text.find("Error!") == std::string::npos) return text;
    const std::string name = std::string(item.kind) + " " + *item.number;
    std::string out;
    out.reserve(text.size() + name.size() + 3);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The line without its CR LF.
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        const std::string_view line = std::string_view(text).substr(start, stop - start);
        out.append(line);
        if (line.find("Error!") != std::string_view::npos && !NamesItem(line, name))
            out.append(" (").append(name).append(")");
        out.append(text, stop, end - stop);  // the CR
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

namespace {

// Puts one logged text into the buffer, flushing it first when it is full.
void AppendToLog(const std::string& text) {
    // A buffer smaller than at the failed flush was begun afresh by a new operation: it
    // flushes at the usual size again.
    if (gRunLog.size() + kRunLogChunk < gNextFlush) gNextFlush = kRunLogChunk;
    if (gRunLog.size() >= gNextFlush) Flush();
    gRunLog += "\r\n";
    gRunLog += text;
}

// Counts the "Error!" lines of a logged text into the tally, and the fault lines of guarded
// steps whose words lack the "!" ("Error in Heat MatrixSetup = 7 : Out of memory", "Error
// reading property data = 75 : ..."): a step was abandoned all the same.
void CountErrorLines(const std::string& text, RunLogTally* tally) {
    if (!tally) return;
    for (size_t at = text.find("Error!"); at != std::string::npos; at = text.find("Error!", at)) {
        const size_t end = text.find('\n', at);  // one count per line
        const std::string_view line = std::string_view(text).substr(at, end - at);
        ++tally->errorLines;
        if (line.starts_with("Error! In ") && line.find(" = ") != std::string_view::npos)
            ++tally->faultLines;
        at = end;
    }
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        if ((line.starts_with("Error in ") || line.starts_with("Error reading ")) &&
            line.find(" = ") != std::string_view::npos) {
            ++tally->errorLines;
            ++tally->faultLines;
        }
        start = end + 1;
    }
}

}  // namespace

void RunLog(const std::string& message) {
    if (tCaptured) {
        tCaptured->push_back({false, message});
        return;
    }
    std::string named;
    if (gRunning && gRunLogItem.kind && message.find("Error!") != std::string::npos)
        named = NameRunLogItem(message, gRunLogItem);
    const std::string& text = named.empty() ? message : named;
    if (!gRunning) {
        host().MsgBox(text + "\r\nPress OK to resume.", MsgButtons::OK, MsgIcon::None, kAppTitle);
        return;
    }
    const RunLogRunState& state = RunLogState();
    if (!state.passes || !state.passes->Gather(text)) AppendToLog(text);
    CountErrorLines(text, state.tally);
}

RunLogPasses::RunLogPasses() : state_(&RunLogState()), outer_(state_->passes) {
    state_->passes = this;
}

RunLogPasses::~RunLogPasses() {
    try {
        Close();
    } catch (const std::bad_alloc&) {
    }
    if (state_->passes == this) state_->passes = outer_;
}

bool RunLogPasses::Gather(const std::string& text) {
    if (!open_) return false;
    if (const auto at = index_.find(text); at != index_.end()) {
        Message& m = messages_[at->second];
        if (m.last != pass_) {
            m.last = pass_;
            ++m.passes;
        }
        return true;
    }
    // A message and its index entry are kept together or not at all (no room for either).
    messages_.push_back({text, pass_, pass_, 1});
    try {
        index_.emplace(text, messages_.size() - 1);
    } catch (...) {
        messages_.pop_back();
        throw;
    }
    return true;
}

void RunLogPasses::LogNow(const std::string& text) {
    const bool open = open_;
    open_ = false;
    RunLog(text);
    open_ = open;
}

void RunLogPasses::Close() {
    if (!open_) return;
    open_ = false;
    for (const Message& m : messages_) {
        if (!gRunning) break;
        AppendToLog(m.text + (m.passes == 1 ? " (in pass " + std::to_string(m.first) + ")"
                                            : " (in " + std::to_string(m.passes) + " passes, " +
                                                  std::to_string(m.first) + " to " +
                                                  std::to_string(m.last) + ")"));
    }
    messages_.clear();
    index_.clear();
}

void RunLogPasses::CloseHeldBack(const std::string& lead, const std::string& cause) {
    if (!open_) return;
    open_ = false;
    size_t errors = 0;
    for (const Message& m : messages_)
        if (m.text.find("Error!") != std::string::npos) ++errors;
    if (!messages_.empty() && gRunning)
        AppendToLog(lead + std::to_string(messages_.size()) + " messages of its passes (" +
                    std::to_string(errors) + " of them errors) are not listed: they follow from " +
                    cause + ".");
    messages_.clear();
    index_.clear();
}

RunLogCounter::RunLogCounter(RunLogTally& into) : state_(&RunLogState()), outer_(state_->tally) {
    state_->tally = &into;
}

RunLogCounter::~RunLogCounter() {
    state_->tally = outer_;
}

void RunLogOnce(const std::string& text) {
    if (tCaptured) {
        tCaptured->push_back({true, text});
        return;
    }
    RunContext* const run = gRunning ? ThisRun() : nullptr;
    if (!run || run->FirstTold("run log", text)) RunLog(text);
}

RunLogCapture::RunLogCapture(std::vector<RunLogEntry>& into) : outer_(tCaptured) {
    tCaptured = &into;
}

RunLogCapture::~RunLogCapture() {
    tCaptured = outer_;
}

void ReplayRunLog(const std::vector<RunLogEntry>& entries) {
    for (const RunLogEntry& e : entries) (e.once ? RunLogOnce : RunLog)(e.text);
}

void ShowRunLog(const std::string& caption) {
    std::string unwritten;
    if (!Flush()) unwritten.swap(gRunLog);
    gRunLog.clear();
    gNextFlush = kRunLogChunk;
    std::string folder = DataFolder();
    CreateFolders(folder);

    std::string shown;
    std::string bytes;
    // Only a log the run could write is read back: never a FIFO (which would wait for a
    // writer) or another user's file behind a link.
    std::string target;
    if (WritableTarget(folder + "runlog.txt", target) && ReadFileBytes(target, bytes)) {
        for (const std::string& line : SplitLines(Cp1252ToUtf8(bytes))) {
            shown += line;
            shown += "\r\n";
        }
    }
    if (!unwritten.empty()) shown += unwritten + "\r\n";
    host().ShowRunLogWindow(caption, RunLogShownText(shown));
}

std::string RunLogShownText(const std::string& text) {
    if (text.size() <= kRunLogWindowLimit) return text;
    const std::string head = std::string(kRunLogCutLine) + "\r\n";
    size_t start = text.size() - (kRunLogWindowLimit - head.size());
    // Begin at a whole line; a single line longer than the window is shown by its end.
    size_t lineStart = text.find('\n', start - 1);
    if (lineStart != std::string::npos && lineStart + 1 < text.size()) start = lineStart + 1;
    return head + text.substr(start);
}

bool AppendTextLine(const std::string& folder, const std::string& file, const std::string& text) {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    CreateFolders(dir);
    const int fd = OpenAppendFile(dir + file);
    FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "ab");
    if (!f) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::string bytes = Utf8ToCp1252(text);
    bytes += "\r\n";
    struct stat st {};
    const bool sized = ::fstat(::fileno(f), &st) == 0;
    int err = InjectedFileFault(FileOp::Write, dir + file);
    auto failed = [&err] {
        if (err == 0) err = errno != 0 ? errno : EIO;
    };
    if (err == 0 && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) failed();
    if (std::fflush(f) != 0) failed();
    if (err != 0 && sized) {
        // Part of the text may have reached the disk: cut the file back to its old end.
        [[maybe_unused]] int ignored = ::ftruncate(::fileno(f), st.st_size);
    }
    if (std::fclose(f) != 0) failed();
    errno = err;
    return err == 0;
}

}  // namespace nolv
