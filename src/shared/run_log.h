#pragma once
// The run log: one message sink for the whole system. While a logged operation runs
// (gRunning set) messages collect in gRunLog and go to runlog.txt in the data folder in
// chunks; at other times each message shows at once in a message box.

#include <cstdint>
#include <string>

namespace nolv {

// The run-log buffer: the messages since the last flush.
extern std::string gRunLog;
// Busy flag of a run, line flash or import (-1 true, 0 false).
extern int16_t gRunning;
// Data folder template (a setting, expanded with ExpandDirVars at each use); runlog.txt
// lives there. Held here so the shared layer needs nothing of the model.
extern std::string gDirData;

// "Error!" lines logged (during a run) since the last reset; a run resets it at its start.
extern int64_t gRunLogErrorLines;
// Of those, the run-time faults of guarded steps ("Error! In <step> = <n> : <text>"): the step
// was abandoned and its results kept their old values.
extern int64_t gRunLogFaultLines;
// Why the last flush of the buffer failed (the system's reason); empty after a good flush.
extern std::string gRunLogFault;

// A buffer of this many characters or more is flushed before the next message.
inline constexpr size_t kRunLogChunk = 30000;

// Logs (during a run) or shows (otherwise: the text, CR LF, "Press OK to resume.") one
// message. A failed flush keeps the buffer; it is tried again at the next flush.
void RunLog(const std::string& text);
// Flushes the buffer, reads the log file back (up to and including the line that reaches
// 30,000 characters) and shows it through Host::ShowRunLogWindow with the caption; when the
// flush failed, the unwritten messages are shown after the file's text. Leaves gRunLog empty.
void ShowRunLog(const std::string& caption);
// The log file: the expanded data folder followed by "runlog.txt".
std::string RunLogPath();
// Makes the folder (all missing levels, quietly), appends text and CR LF to folder + file (in
// Windows-1252; a missing file is created). The folder ends in "/" (or "\"). False on failure
// (errno tells why); a failed append leaves the file as it was, never cut inside the text.
bool AppendTextLine(const std::string& folder, const std::string& file, const std::string& text);

}  // namespace nolv
