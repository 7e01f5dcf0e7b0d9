#pragma once
// What the data-file reader passed over in the files the open project was read from (the
// template and the project file): lines it ignored and values it could not keep. The project
// in memory then differs from its file, so a run is refused while any is held. A read collects
// them in its own context and hands them over here when it ends. NewProject clears them, and so
// does a complete save (the file then holds the project as it is).

#include <cstddef>
#include <string>
#include <vector>

namespace nolv {

// One text per line or value, naming the file, the line and the cause; no "Error!" prefix.
extern std::vector<std::string> gReadFaults;

// "<n> project lines ignored" for n faults.
std::string ReadFaultsCountText(size_t n);
// Logs each fault held as an "Error!" line (RunLog) and gives ReadFaultsCountText of their
// number; empty, logging nothing, when none is held.
std::string LogReadFaults();

}  // namespace nolv
