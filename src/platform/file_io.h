#pragma once
// Reading files (whole or in pieces) and safe replacing of files.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// Reads a regular file's bytes, never waiting at the open (a FIFO at the name is refused, not
// waited on); at most `most` bytes. False when it cannot be opened or read, or is no regular
// file, or holds more than `most` bytes (errno tells why: ENOENT for a missing file, EISDIR for
// a folder, EINVAL for a FIFO, device or socket, which WriteRefusalText words, EFBIG for more
// than `most`).
bool ReadFileBytes(const std::string& path, std::string& bytes, size_t most = SIZE_MAX);
// A library file of the program (the pipe database, the component database, its interaction
// coefficients) holds some kilobytes, at most about two megabytes: a larger file is no such file,
// and reading it is refused (ReadFileBytes' `most`).
inline constexpr size_t kMaxLibraryFileBytes = size_t{4} << 20;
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
// settings). Every folder of the path is opened once, one name at a time, without following a
// link, and every later create, rename and delete is made in the folder held open, so a
// folder swapped for a link while the file is written changes nothing. A symbolic link on the
// way to the file, among the folders of its path and of the links it follows, is followed
// only where it belongs to the user running the program (or to root). A name that is a
// symbolic link is written through only where the file it leads to exists, is a regular file
// and belongs to that user; a name that is no link must be a regular file or not exist yet. A
// device, FIFO, socket or folder is never written, replaced or emptied, and a file that is
// write-protected (no owner write bit, or the system denies writing), or that stands in a
// folder the user cannot write, is refused; so is a name whose save would need a temporary
// name ("<name>.tmp<pid>-<random>") longer than the folder allows. WritableTarget refuses a regular
// file of another user at the name as well ("a file of another user (bob)"): a run's result
// names and every append or emptying go by it. Gives the file to write (the name itself or the
// link's file) in `target`; on refusal false, errno set and WriteRefusalText saying why (a
// link of another user on the way is named: "through a symbolic link of another user:
// /srv/shared/results").
bool WritableTarget(const std::string& path, std::string& target);
// The folder part of the rule for a folder that files are written into: every level opened
// without following a link, every symbolic link on the way to it, its own name included,
// belonging to the user or root. With `make`, every missing level is made on the way (never
// through a link). False otherwise (errno, WriteRefusalText naming such a link; ENOENT for a
// missing level without `make`).
bool ReachFolder(const std::string& folder, bool make);
// While one lives, the folder stays the one opened under the rule when it was made: every file
// the program reads or writes by a path whose folder is this one (the results of a run, its
// lock, the solved project, the settings) is opened, made, renamed and removed in the folder
// held, wherever the folder's path leads meanwhile. Made with `make`, missing levels are made.
// Holders of one folder (the same path) nest and share the first one's folder.
class HeldFolder {
  public:
    HeldFolder(const std::string& folder, bool make);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    // False when the folder could not be opened under the rule (then errno and
    // WriteRefusalText of the construction tell why, and nothing is held).
    bool Held() const { return held_; }

  private:
    std::string key_;
    bool held_ = false;
};
// Why the last write (or ReadFileBytes) of this thread failed, for a message after the file's
// name: the rule's reason when WritableTarget refused it ("a symbolic link of another user"),
// else the system's text for err ("Out of memory" for ENOMEM, as a failed allocation says it).
std::string WriteRefusalText(int err);
// Opens path for appending (a missing file is created with NewFileMode less the umask, or as
// the file RemoveForRewrite took away) under the write rule. The file opened is checked again once
// open (never a link, FIFO or device put in its place after the check). While a PendingFile of
// path takes appends, its temporary file is opened instead. -1 on refusal or failure (errno,
// WriteRefusalText).
int OpenAppendFile(const std::string& path);
// Clears a result file to write it afresh, under the write rule (WritableTarget): a file that
// is no link is removed, and its permission bits, owner and group go to the next file this
// process makes at that name (OpenAppendFile, WriteFileAtomic, PendingFile), so a report the
// user made private comes back private; through a permitted link the file it leads to is
// emptied in place and the link stays. Nothing at the name (or a folder of the path missing)
// is nothing to clear: true. False on refusal or failure (errno, WriteRefusalText).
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
// Opens a file of the program's own (a lock) for writing, never through a link at its name: a
// symbolic link of the user's own (or root's) there is taken away and the file made in its
// place, one of another user refused with its owner named (for root too); a missing file is made
// exclusively (O_EXCL) with NewFileMode less the umask; an existing one must be a regular file
// of the user's own that may be written (refused as WritableTarget refuses, another user's
// file naming its owner). The folder goes by the rule. -1 on refusal or failure (errno,
// WriteRefusalText). With `made` given, it tells whether the file was made by this call.
int OpenOwnFile(const std::string& path, bool* made = nullptr);
// Whether the name still holds the file open as fd (no other file, link or nothing put there
// since), in the folder the rule reaches (the one held, while one is).
bool StillAtItsName(const std::string& path, int fd);
// Removes the file open as fd from its name, only while the name still holds it (a file put
// in its place stays). False otherwise (errno, WriteRefusalText).
bool RemoveOwnFile(const std::string& path, int fd);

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

// Where a file to write stands: its folder held open and its name there (file_io.cpp).
struct FileSpot;

// How far a committed file is kept. Disk: on the disk when Commit returns, data, inode and
// the folder's entry, and whole (old or new) after a power cut during the commit: the user's
// work (a saved or solved project, the settings). Rename: whole or absent after the process is
// killed at any moment (the rename alone does it: what was written stays with the system,
// which writes it to the disk in its own time, unwaited); a power cut may cost it: a file the
// next run makes again (a report).
enum class Durability { Disk, Rename };

// A file written whole or not at all: what is written goes to a temporary file beside it
// ("<name>.tmp<pid>-<random>" in the folder held open: eight random letters and digits no
// other process can foresee, made exclusively and never through a link, another drawn when
// the name is taken, and locked while it is written), and Commit renames it over the name. Under
// the write rule (WritableTarget), except that a regular file of another user at the name is
// replaced by one of the user's own: a permitted symbolic link saves the file the link leads to,
// beside it, and the link stays; the new file keeps the old one's permission bits, owner and group
// when the old one is the user's own (or those RemoveForRewrite kept for the name); any other new
// file gets NewFileMode less the umask. A file never committed leaves the name as it was and
// its temporary file goes.
class PendingFile {
  public:
    // With `takesAppends`, OpenAppendFile of path opens the temporary file while this lives,
    // so a writer that appends to the file by its name part by part (a report, case by case)
    // writes it here.
    explicit PendingFile(const std::string& path, bool takesAppends = false,
                         Durability durability = Durability::Disk);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // The temporary file (made at the first call), open for appending; -1 on refusal or
    // failure (errno, WriteRefusalText).
    int Fd();
    // Bytes written so far (0 while the temporary file is not made).
    int64_t Size() const;
    // The path the file is written for.
    const std::string& Path() const { return path_; }
    // Renames the temporary file over the name, keeping what is written as the Durability
    // says, after a check that the name still holds what the rule let through (else EAGAIN,
    // "replaced while it was written"). Also removes the temporary files of earlier writes of
    // the name that were cut short (RemoveStaleTemporaries). False on failure (errno,
    // WriteRefusalText): the name stays as it was, but for a Disk file whose last sync failed
    // after the rename (the name then holds the new file, not known to be on the disk).
    bool Commit();

  private:
    std::unique_ptr<FileSpot> spot_;
    std::string path_;
    std::string tmp_;  // the temporary file's name, once made
    // Its keys among the files that take appends and among this process's live temporaries,
    // made when they are entered, so that the destructor makes nothing.
    std::string takerKey_, liveKey_;
    int fd_ = -1;
    int err_ = 0;          // why it cannot be written, once known
    std::string refusal_;  // the rule's reason for err_
    bool takesAppends_;
    Durability durability_;
    bool made_ = false;   // the temporary file was made
    bool keeps_ = false;  // it took the identity RemoveForRewrite kept for the name
    bool committed_ = false;
};

// Removes the temporary files that saves of the file at path (through a permitted link: of the
// file it leads to) left when they were cut short: "<name>.tmp<pid>-<random>" on which no save
// holds its lock (a PendingFile locks its temporary file while it is written, and the system
// lets the lock go with the process, wherever it runs); the user's own regular files only, each
// removed while this call holds its lock, never a file spared (SparedFromSweeps). Nothing else
// is touched: a name of another form ("<name>.tmp<pid>" alone) is no temporary of a save; a
// path the write rule refuses is left alone.
void RemoveStaleTemporaries(const std::string& path);

// While one lives, the file at path (a link followed) is never removed as a temporary left by a
// save, whatever its name: a run spares the project it runs, which may stand at such a name in
// its output folder. Takes no memory; up to 16 files are spared at once (a further one is not).
class SparedFromSweeps {
  public:
    explicit SparedFromSweeps(const std::string& path) noexcept;
    ~SparedFromSweeps();
    SparedFromSweeps(const SparedFromSweeps&) = delete;
    SparedFromSweeps& operator=(const SparedFromSweeps&) = delete;

  private:
    int slot_ = -1;
};

// Writes bytes as a PendingFile of path and commits it, so a failed write keeps the old file.
// False on failure (errno tells why, WriteRefusalText the rule's reason).
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// The same safe replace for contents made piece by piece, so a large file is never held whole
// in memory: `produce` hands each piece to `put` as it is made. A false `put` (the write
// failed) tells the producer it may stop; a producer that returns false or throws (the
// exception goes on to the caller) leaves the old file as it was.
using ByteSink = std::function<bool(std::string_view piece)>;
bool WriteFileAtomic(const std::string& path,
                     const std::function<bool(const ByteSink& put)>& produce);

// Fault injection for tests: the hook is asked before each read of a file's contents, before
// each piece written and before each temporary file is made (Make, with the temporary file's
// path beside the file it is for); a non-zero errno value makes that operation fail with it,
// as a denied read, a full disk or a name already taken would. An empty hook (the default)
// injects nothing. Returns the previous hook.
enum class FileOp { Read, Write, Make };
using FileFaultHook = std::function<int(FileOp op, const std::string& path)>;
FileFaultHook SetFileFaultHook(FileFaultHook hook);
// The hook's answer for the operation, 0 without a hook.
int InjectedFileFault(FileOp op, const std::string& path);
// Splits text into lines at CR LF, LF or CR (a final line end gives no empty last line).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace nolv
