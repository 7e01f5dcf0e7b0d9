#pragma once
// Reading files (whole or in pieces) and safe replacing of files.

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <streambuf>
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

// The one rule for every file the program writes (a run's results, a saved project, the
// settings). Every symbolic link on the way to the file, among the folders of its path and of
// the links it follows, belongs to the user running the program (or to root). A name that is
// a symbolic link is written through only where the file it leads to exists, is a regular
// file and belongs to that user; a name that is no link must be a regular file or not exist
// yet. A device, FIFO, socket or folder is never written, replaced or emptied, and a file
// that is write-protected (no owner write bit, or the system denies writing), or that stands
// in a folder the user cannot write, is refused. Gives the file to write (the name itself or
// the link's file) in `target`; on refusal false, errno set and WriteRefusalText saying why
// (a link of another user on the way is named: "through a symbolic link of another user:
// /srv/shared/results").
bool WritableTarget(const std::string& path, std::string& target);
// The same rule for a folder that files are written into or that is made: every symbolic link
// on the way to it, its own name included, belongs to the user or root. False otherwise
// (errno, WriteRefusalText naming the link).
bool FolderLinksAllowed(const std::string& folder);
// Why the last write of this thread failed, for a message after the file's name: the rule's
// reason when WritableTarget refused it ("a symbolic link of another user"), else the
// system's text for err.
std::string WriteRefusalText(int err);
// Opens path for appending (a missing file is created with NewFileMode less the umask, or as
// the file RemoveForRewrite took away) under the write rule. The file opened is checked again once
// open (never a link, FIFO or device put in its place after the check). -1 on refusal or failure
// (errno, WriteRefusalText).
int OpenAppendFile(const std::string& path);
// Removes the file at path (not what a link there leads to) to write it afresh, as a run does
// with its result files: the permission bits, owner and group of a regular file removed go to
// the next file this process makes at that name (OpenAppendFile, WriteFileAtomic), so a report
// the user made private comes back private. False on failure (errno).
bool RemoveForRewrite(const std::string& path);

// While one lives, a file that OpenAppendFile or WriteFileAtomic makes afresh gets no
// permission bit that the file `source` lacks (less the umask, as always): the results of a
// private project are private too. A source that cannot be found sets no limit. Scopes nest,
// each within the one it is made in.
class NewFileModes {
  public:
    explicit NewFileModes(const std::string& source);
    ~NewFileModes();
    NewFileModes(const NewFileModes&) = delete;
    NewFileModes& operator=(const NewFileModes&) = delete;

  private:
    mode_t outer_;
};
// The permission bits a new file is made with now: 0666 within the live NewFileModes.
mode_t NewFileMode();

// Empties the file a name holds under the write rule (through a link: the file it leads to).
// False on refusal or failure (errno, WriteRefusalText).
bool EmptyFile(const std::string& path);

// An output stream buffer over a file it owns (from OpenAppendFile): text goes to the file in
// pieces of 64 KiB (a text written at once that is as long goes as it stands), and the first
// failed write's errno is kept (EFBIG, ENOSPC), after which nothing more is written. The file
// is closed by Close or at the end.
class FdWriteBuf : public std::streambuf {
  public:
    FdWriteBuf(int fd, std::string path);
    FdWriteBuf(const FdWriteBuf&) = delete;
    FdWriteBuf& operator=(const FdWriteBuf&) = delete;
    ~FdWriteBuf() override;
    // Writes what is held and closes the file; false when any write or the close failed.
    bool Close();
    // The errno of the first failure, 0 while none.
    int Error() const { return err_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    // Writes the bytes to the file; false (nothing written) once a write has failed.
    bool Put(const char* at, size_t left);
    // Writes what the buffer holds and empties it.
    bool Drain();
    int fd_;
    std::string path_;
    int err_ = 0;
    std::vector<char> buf_;
};

// Writes bytes to a temporary file beside path ("<path>.tmp<pid>") and renames it over path,
// so a failed write keeps the old file. Written under the write rule (WritableTarget): a path
// that is a permitted symbolic link saves the file the link leads to, beside it, and the link
// stays; the new file keeps the old one's permission bits (and its owner and group where the
// system allows); a file that is new gets NewFileMode less the umask. False on failure (errno tells
// why, WriteRefusalText the rule's reason). A successful save also removes the temporary files of
// earlier saves of the file that were cut short.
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
