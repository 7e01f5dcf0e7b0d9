#pragma once
// Whole-file reading and safe replacing of files.

#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// Reads a file's bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Writes bytes to a temporary file beside path and renames it over path, so a failed write
// keeps the old file. A file that is write-protected (read-only) is never replaced. False on
// failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// Splits text into lines at CR LF, LF or CR (a final line end gives no empty last line).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace nolv
