#pragma once
// Reading and writing the project data file.

#include <cstdint>
#include <string>
#include <string_view>

namespace nolv {

// Current version tag written on line 1.
inline constexpr std::string_view kDataFileTag = "NOLV_3.5";

// Reads a project data file into the project in memory (it overlays, it never clears).
// importMode: records are found by name (FindEquipIndex); targetLine: in import mode the one
// line that \PIPE lines may fill, or -1. Returns true when the file was read to its end.
bool ReadDataFile(bool importMode, const std::string& fileName, int32_t targetLine = -1);

// The record index of one data line, or -1 (import mode: no such record, or a locked line).
int32_t FindEquipIndex(const std::string& section, const std::string& recordText,
                       const std::string& keyword, bool importMode, const std::string& fileName,
                       int32_t targetLine);

// The whole project as the text of a data file (UTF-8, CR LF).
std::string WriteDataText();

// Writes the project to fileName through a temporary file; the old file is replaced only when
// the write succeeded. On failure shows "Error writing file = ..." and returns false.
bool WriteDataFile(const std::string& fileName);

// Hook run after every complete read (the upgrade of older files).
void UpgradeOldFile(double version, bool importMode);

}  // namespace nolv
