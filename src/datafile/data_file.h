#pragma once
// Reading and writing the project data file.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace nolv {

// Current version tag written on line 1.
inline constexpr std::string_view kDataFileTag = "NOLV_3.6";

// Reads a project data file into the project in memory (it overlays, it never clears).
// importMode: records are found by name (FindEquipIndex); targetLine: in import mode the one
// line that \PIPE lines may fill (the file's other lines are then passed over), or -1.
// Returns true when the file was read to its end.
bool ReadDataFile(bool importMode, const std::string& fileName, int32_t targetLine = -1);

// The record index of one data line, or -1 (import mode: no such record, or a locked line).
int32_t FindEquipIndex(const std::string& section, const std::string& recordText,
                       const std::string& keyword, bool importMode, const std::string& fileName,
                       int32_t targetLine);

// The whole project as the text of a data file (UTF-8, CR LF).
std::string WriteDataText();

// The template project as shipped in the program folder: the project as WriteDataText gives
// it, less the \GEN settings of the settings file's "every" group. The template is read after
// the settings file at every start and File > Close, so it must not put back the defaults over
// what the user saved.
std::string WriteTemplateText();

// Writes the project to fileName through a temporary file; the old file is replaced only when
// the write succeeded. On failure shows "Error writing file = ..." and returns false.
bool WriteDataFile(const std::string& fileName);

// WriteDataFile in two halves, for a save on a thread of its own while the caller goes on
// reading the records (nothing may change them meanwhile). The first writes the file and
// touches nothing else; the second, on the caller's thread, does the rest: what the project
// now holds of its file, or the failure's message and errno. Any fault of the first is a
// failed write, one that finds no room for the text included (reason "Out of memory", ENOMEM):
// the old file stays as it was and no temporary file is left.
struct DataFileWrite {
    bool ok = false;
    size_t bytes = 0;     // the file's size, when written
    int err = 0;          // errno of a failure
    std::string reason;   // of a failure: the write rule's words, or the system's
    std::string message;  // of a failure: "Error writing file = ..."
};
DataFileWrite WriteDataFileAlone(const std::string& fileName);
bool FinishDataFileWrite(const DataFileWrite& done);

// Records an import read lines into: section word ("\\PIPE") -> record indexes.
using ImportedRecords = std::map<std::string, std::set<int32_t>>;

// Turns the values of an older file (version 1.2 .. 3.3) into their current forms, after a
// complete read. After an open it converts the whole project; after an import (imported set)
// only the records the import filled, and the project's settings stay as they are.
void UpgradeOldFile(double version, const ImportedRecords* imported = nullptr);

// Index (1..10) of the last point of line i of a file older than 3.0: the first point that
// lies on the line's end box corner.
int32_t LineLabelBend(int32_t i);

}  // namespace nolv
