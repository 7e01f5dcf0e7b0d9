#pragma once
// The folder file (Nolv.cfg, read only) and the settings file (Nolv.ini): one section
// "Defaults" of profile keys that override the new-project defaults.

#include <cstdint>
#include <string>
#include <vector>

namespace nolv {

// What a reading of a settings or folder file could not take: the file, the key and its value
// (both empty when the file as a whole cannot be read), and why.
struct SettingsFault {
    std::string file, key, value, why;
};

// Reads one group of keys from the profile file at fileName into the settings globals:
// "files" (the three folder templates), "once" (the main window's state and placement,
// passed to Host) or "every" (units, limits, methods, page, colours, view flags ...). A
// missing file, section, key or empty value keeps the default in force. A number is read by
// the rule of a number typed into a dialog: the whole value one number, a comma only grouping
// thousands ("0,5" is no number, never 5); an iteration limit is whole; a method is one of its
// choices as the run reads it (SettingChoiceFields), kept in the choice's spelling. A value
// that does not convert or names no choice, and a file that stands at the name but cannot be
// read (no regular file, a read error, larger than kMaxIniFileBytes), keep the defaults in
// force: each shows "Error! Reading ini file failed." with the key and value, or the file and
// why, and reading goes on; with `faults` given they are put there instead of shown. Any
// other group text (case-sensitive) reads nothing.
void ReadIni(const std::string& fileName, const std::string& group,
             std::vector<SettingsFault>* faults = nullptr);
// Reads the settings file given for a run as ReadIni reads its group "every". A file in which
// no key of section "Defaults" can be read (none there, or a text in another encoding, such as
// UTF-16) is a fault of the file as a whole: the run would take every default in place of the
// settings it was given.
void ReadRunSettings(const std::string& fileName, std::vector<SettingsFault>* faults);
// The keys of section "Defaults" of a settings file that no reading of the settings knows (a
// misspelled "Patn"), in the file's order: each setting they were meant for keeps its default.
// Empty for a file that cannot be read.
std::vector<std::string> UnknownSettingsKeys(const std::string& fileName);
// A fault as one line: "FILE: KEY = VALUE: why", or "FILE: why" for the file as a whole.
std::string SettingsFaultText(const SettingsFault& fault);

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
