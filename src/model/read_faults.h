#pragma once
// What the data-file reader passed over in the files the open project was read from (the
// template and the project file): lines it ignored and values it could not keep. The project
// in memory then differs from its file, so a run is refused while any is held. A read collects
// them in its own context and hands them over here when it ends. NewProject clears them, and so
// does a complete save (the file then holds the project as it is).

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// One text per line or value, naming the file, the line and the cause; no "Error!" prefix.
extern std::vector<std::string> gReadFaults;
// Numbers of those files read by their leading number alone ("4O0" as 4, "abc" as 0), kept
// for older files: one text each, naming the file, the line, the record, the field and the
// text; no "Warning!" prefix. A run says them and goes on. Cleared with the faults.
extern std::vector<std::string> gReadWarnings;
// The texts of those \GEN numbers by keyword ("MXYDAMP" "abc"): the refusal of a setting
// read from one quotes it (GenReadText). Cleared with the faults.
extern std::map<std::string, std::string, std::less<>> gGenReadTexts;
// The text of the \GEN keyword in gGenReadTexts, or null.
const std::string* GenReadText(std::string_view keyword);
// Clears the faults, warnings and texts held (a new project, a complete save).
void ClearReadFaults();

// "<n> project lines ignored" for n faults.
std::string ReadFaultsCountText(size_t n);
// Logs each warning held as a "Warning!" line and each fault held as an "Error!" line
// (RunLog), and gives ReadFaultsCountText of the faults' number; empty when no fault is held.
std::string LogReadFaults();

}  // namespace nolv
