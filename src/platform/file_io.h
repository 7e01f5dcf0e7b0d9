#pragma once
// Reading files (whole or in pieces) and safe replacing of files.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// Reads a file's bytes; false when it cannot be opened or read (errno tells why: ENOENT for a
// missing file).
bool ReadFileBytes(const std::string& path, std::string& bytes);
// A file read piece by piece, so a large file is never held whole. Open fails as
// ReadFileBytes does (errno tells why); Next puts up to `most` bytes at `to` and gives how many,
// 0 at the end of the file or on a failure, which Error() then gives (an errno value, else 0).
class FileReader {
  public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();
    bool Open(const std::string& path);
    size_t Next(char* to, size_t most);
    int Error() const { return err_; }
    // Size of the file when it was opened.
    size_t Size() const { return size_; }

  private:
    std::FILE* f_ = nullptr;
    int err_ = 0;
    size_t size_ = 0;
};

// Writes bytes to a temporary file beside path ("<path>.tmp<pid>") and renames it over path,
// so a failed write keeps the old file. A path that is a symbolic link saves the file the link
// leads to, beside it, and the link stays; the new file keeps the old one's permission bits
// (and its owner and group where the system allows). A file that is write-protected
// (read-only) is never replaced. False on failure (errno tells why). A successful save also
// removes the temporary files of earlier saves of the file that were cut short.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// The same safe replace for contents made piece by piece, so a large file is never held whole
// in memory: `produce` hands each piece to `put` as it is made. A false `put` (the write
// failed) tells the producer it may stop; a producer that returns false or throws (the
// exception goes on to the caller) leaves the old file as it was.
using ByteSink = std::function<bool(std::string_view piece)>;
bool WriteFileAtomic(const std::string& path,
                     const std::function<bool(const ByteSink& put)>& produce);

// Fault injection for tests: the hook is asked before each read of a file's contents and
// before each piece written; a non-zero errno value makes that operation fail with it, as a
// denied read or a full disk would. An empty hook (the default) injects nothing. Returns the
// previous hook.
enum class FileOp { Read, Write };
using FileFaultHook = std::function<int(FileOp op, const std::string& path)>;
FileFaultHook SetFileFaultHook(FileFaultHook hook);
// The hook's answer for the operation, 0 without a hook.
int InjectedFileFault(FileOp op, const std::string& path);
// Splits text into lines at CR LF, LF or CR (a final line end gives no empty last line).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace nolv
