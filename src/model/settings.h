#pragma once
// The folder file (Nolv.cfg, read only) and the settings file (Nolv.ini): one section
// "Defaults" of profile keys that override the new-project defaults.

#include <cstdint>
#include <string>
#include <vector>

namespace nolv {

// Reads one group of keys from the profile file at fileName into the settings globals:
// "files" (the three folder templates), "once" (the main window's state and placement,
// passed to Host) or "every" (units, limits, methods, page, colours, view flags ...). A
// missing file, section, key or empty value keeps the default in force; a value that does
// not convert shows "Error! Reading ini file failed." and reading goes on. Any other group
// text (case-sensitive) reads nothing.
void ReadIni(const std::string& fileName, const std::string& group);

// Writes one group into section "Defaults" of folder + fileName: "exit" (window placement
// from Host), "view", "save", "custom", "drawsize" or "files". The folder is made first;
// other keys and sections of the file stay as they were. Any other group writes nothing.
void WriteIni(const std::string& folder, const std::string& fileName, const std::string& group);

// The view flags (which quantities the result tags show), in one fixed order: kept across a
// reset of the project, which the choice outlives within a session.
std::vector<int32_t> ViewFlagValues();
void SetViewFlagValues(const std::vector<int32_t>& values);

// True when target is the variable of a key of the "every" group: a setting the settings file
// owns, which every start and File > Close read back after the defaults.
bool IsEverySetting(const void* target);

}  // namespace nolv
