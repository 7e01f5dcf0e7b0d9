#include "shared/run_log.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "shared/files.h"

namespace nolv {

std::string gRunLog;
int16_t gRunning = 0;
std::string gDirData = "{commonappdata}\\Nolv\\Nolv_35\\";

namespace {

// After a failed flush the next try waits for another chunk, so logging stays cheap while
// the folder cannot be written.
size_t gNextFlush = kRunLogChunk;

bool Flush() {
    if (gRunLog.empty()) return true;
    if (AppendTextLine(ExpandDirVars(gDirData), "runlog.txt", gRunLog)) {
        gRunLog.clear();
        gNextFlush = kRunLogChunk;
        return true;
    }
    gNextFlush = gRunLog.size() + kRunLogChunk;
    return false;
}

}  // namespace

std::string RunLogPath() {
    return ExpandDirVars(gDirData) + "runlog.txt";
}

void RunLog(const std::string& text) {
    if (!gRunning) {
        host().MsgBox(text + "\r\nPress OK to resume.", MsgButtons::OK, MsgIcon::None, kAppTitle);
        return;
    }
    // A buffer smaller than at the failed flush was begun afresh by a new operation: it
    // flushes at the usual size again.
    if (gRunLog.size() + kRunLogChunk < gNextFlush) gNextFlush = kRunLogChunk;
    if (gRunLog.size() >= gNextFlush) Flush();
    gRunLog += "\r\n";
    gRunLog += text;
}

void ShowRunLog(const std::string& caption) {
    std::string unwritten;
    if (!Flush()) unwritten.swap(gRunLog);
    gRunLog.clear();
    gNextFlush = kRunLogChunk;
    std::string folder = ExpandDirVars(gDirData);
    CreateFolders(folder);

    std::string shown;
    std::string bytes;
    if (ReadFileBytes(folder + "runlog.txt", bytes)) {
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
    std::string dir = SlashPath(folder);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    CreateFolders(dir);
    FILE* f = std::fopen((dir + SlashPath(file)).c_str(), "ab");
    if (!f) return false;
    std::string bytes = Utf8ToCp1252(text);
    bytes += "\r\n";
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace nolv
