#pragma once
// Small file-system services: folder templates, system folders, making folders, deleting
// result files, opening documents in their program, short path names.

#include <cstdint>
#include <string>

namespace nolv {

// Expands a folder template: "{app}", "{appdata}", "{localappdata}", "{commonappdata}" or
// "{commondocuments}" at the very beginning (exact spelling) becomes its folder; another
// "{" shows "Error! Invalid directory path variable." and keeps the template. "\" becomes
// "/", and the result always ends in "/". A system folder that cannot be had falls back to
// its per-user XDG default.
std::string ExpandDirVars(const std::string& path);

// The folder of an identifier (26, 28, 35, 46; see platform/folders.h) without trailing
// "/"; for an unknown identifier the message "The folder ID <id> is invalid or could not be
// created." and an empty text.
std::string GetFolderPath(int32_t folderId);

// Creates every missing level of a folder of the settings ("\" read as "/"). On failure one
// message box "Error = <n> : <d>" CR LF "Folder: <folder>"; returns false.
bool MakeFolder(const std::string& folder);

// The paths of the helpers below are taken as the system takes them: a folder template of
// the settings goes through ExpandDirVars first, a path the user gave stays as it is.

// Creates every missing level of the folder without any message, under the write rule's
// folder part (ReachFolder, platform/file_io.h): each level opened without following a link
// and made in the level above it; a symbolic link of another user on the way, the folder's own
// name included, is refused, never followed. False on failure (errno tells why,
// WriteRefusalText names such a link).
bool CreateFolders(const std::string& folder);

// Deletes the file if it exists, under the write rule (RemoveForRewrite, platform/file_io.h):
// a file of the user's own is removed, its mode, owner and group kept for the file written in
// its place; a permitted symbolic link stays, and the file it leads to is emptied instead
// (keeping its mode), so results appended later go where the link leads; a file of another
// user is refused and stays. On refusal or failure logs "Error! Deleting file. Close report in
// Word before running simulation." with the path and the reason through RunLog (without the
// advice when there was no room: "Out of memory") and returns false, errno telling why; true
// when the file is gone (or empty).
bool FileDelete(const std::string& path);

// The lock on a folder's result files for one run: while a holder lives, no other process
// writes runlog.txt, the reports or a solved project into the folder through a run, and the
// folder stays the one opened when the lock was taken (HeldFolder, platform/file_io.h): every
// result file is written into it, wherever its path leads meanwhile. Taken on "nolv.lock" in
// the folder (made with every missing level, under the write rule) with flock, which the
// system lets go when the process ends. The file is made exclusively (O_EXCL) when missing and
// never opened through a link (OpenOwnFile: one at its name is taken away and the file made in
// its place); another user's lock file refuses the lock, naming its owner. A lock file that was
// taken away from its name while the lock was being taken is not held: the file at the name is
// locked instead. Holders in one process share the lock, so a run inside a holder's span takes
// it again.
class ResultFolderLock {
  public:
    explicit ResultFolderLock(const std::string& folder);
    ~ResultFolderLock();
    ResultFolderLock(const ResultFolderLock&) = delete;
    ResultFolderLock& operator=(const ResultFolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    // Why it is not held: the lock file's path and the reason ("another run ...").
    const std::string& Fault() const { return fault_; }
    // Lets the lock go now, taking away the lock file when this holder alone holds it and
    // made it (one that stood there before stays): a run refused before it wrote anything
    // leaves nothing of its own in the folder.
    void Withdraw();

  private:
    void Release(bool withdraw);
    std::string key_;
    int fd_ = -1;
    std::string fault_;
};

// Opens an existing result file (report, run log) in its program through a file URL;
// "File not found. Run hydraulics/HMB to create file." when it does not exist, "Error! No
// file associated." when no program takes it (said when the desktop tells, maybe later).
// Executables, scripts and .desktop files are opened only after the user says Yes.
void FileOpenShell(const std::string& path);

// Opens a document attached to a line, with a message for each failure ("Error! File not
// found.", "Error! Cannot open file. ..."); same safety rules as FileOpenShell.
void OpenDocument(const std::string& path);

// The short form of a path: here the absolute, normalised path of an existing file or
// folder; "Error retrieving short file name." and an empty text when it does not exist.
std::string GetShortName(const std::string& path);

// The file URL of a local path ("file:///home/a%20b/x.pdf").
std::string FileUrl(const std::string& path);

}  // namespace nolv
