#include "shared/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace nolv {

namespace fs = std::filesystem;

namespace {

void Message(const std::string& text) {
    host().MsgBox(text, MsgButtons::OK, MsgIcon::None, kAppTitle);
}

// Hands the file to its program; the failure is said whenever the desktop tells it.
void OpenOrSay(const std::string& path) {
    host().OpenUrl(FileUrl(path), [](bool opened) {
        if (!opened) Message("Error! No file associated.");
    });
}

struct DirVar {
    std::string_view name;
    int32_t id;  // 0: the program folder
};

constexpr DirVar kDirVars[] = {
    {"{app}", 0},
    {"{appdata}", kFolderAppData},
    {"{localappdata}", kFolderLocalAppData},
    {"{commonappdata}", kFolderCommonAppData},
    {"{commondocuments}", kFolderCommonDocuments},
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Programs, scripts and launchers: opening them may run them.
bool MayRun(const std::string& path) {
    static constexpr std::string_view kExt[] = {
        ".desktop", ".sh",  ".bash", ".zsh", ".ksh", ".csh", ".fish", ".py",  ".pl",
        ".rb",      ".php", ".lua",  ".tcl", ".js",  ".jar", ".run",  ".bin", ".appimage",
        ".exe",     ".com", ".bat",  ".cmd", ".msi", ".vbs", ".ps1",  ".elf", ".so"};
    std::string ext = Lower(fs::path(path).extension().string());
    for (std::string_view e : kExt)
        if (ext == e) return true;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) return true;
    char head[4] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        size_t n = std::fread(head, 1, 4, f);
        std::fclose(f);
        if (n >= 2 && head[0] == '#' && head[1] == '!') return true;
        if (n == 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
            return true;
    }
    return false;
}

// Asks before a program or script is handed to the desktop; true to go on.
bool ConfirmOpen(const std::string& path) {
    if (!MayRun(path)) return true;
    return host().MsgBox(
               "The file " + path + " is a program or a script: opening it may run it.\r\nOpen it?",
               MsgButtons::YesNo, MsgIcon::Exclamation, kAppTitle) == MsgAnswer::Yes;
}

bool IsRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string ExpandDirVars(const std::string& path) {
    std::string out;
    bool done = false;
    for (const DirVar& v : kDirVars) {
        if (path.compare(0, v.name.size(), v.name) != 0) continue;
        std::string folder = v.id == 0 ? AppFolder() : GetFolderPath(v.id);
        if (folder.empty()) folder = DataHome();
        if (folder == "/") folder.clear();
        out = folder + path.substr(v.name.size());
        done = true;
        break;
    }
    if (!done) {
        if (!path.empty() && path[0] == '{') Message("Error! Invalid directory path variable.");
        out = path;
    }
    out = SlashPath(out);
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::string GetFolderPath(int32_t folderId) {
    std::string f = SystemFolder(folderId);
    if (f.empty())
        Message("The folder ID " + std::to_string(folderId) +
                " is invalid or could not be created.");
    return f;
}

bool CreateFolders(const std::string& dir) {
    if (dir.empty()) {
        errno = ENOENT;
        return false;
    }
    // Each level opened without following a link and made in the level above it: no symbolic
    // link of another user on the way, neither one that stands there already (a folder that
    // only seems the user's) nor one put in place of a level while it was made.
    return ReachFolder(dir, true);
}

bool MakeFolder(const std::string& folder) {
    errno = 0;
    // A folder of the settings, which may be written with "\".
    if (CreateFolders(SlashPath(folder))) return true;
    int n = RtErrorFromErrno(errno ? errno : ENOTDIR, true);
    Message("Error = " + std::to_string(n) + " : " + RtErrorDescription(n) +
            "\r\nFolder: " + folder);
    return false;
}

bool FileDelete(const std::string& p) {
    // Deleting is writing: the write rule decides, so a file that may not be written is not
    // removed either, and a device, FIFO or socket at the name stays as it is. A result file
    // the user linked elsewhere is emptied where the link leads; a file of the user's own is
    // removed and its mode kept for the file written in its place. Nothing there is nothing to
    // delete.
    if (RemoveForRewrite(p)) return true;
    const int err = errno;
    const std::string why = WriteRefusalText(err);
    // No room is no file held open elsewhere: the advice would send the user astray.
    RunLog(std::string("Error! Deleting file. ") +
           (err == ENOMEM ? "" : "Close report in Word before running simulation. ") + p + ": " +
           why + ".");
    errno = err;
    return false;
}

namespace {

// The locks this process holds, by folder: the lock file, how many holders share it, the
// folder held open while it is held, and whether the first holder made the lock file.
struct HeldLock {
    int fd;
    int holders;
    std::unique_ptr<HeldFolder> folder;
    bool made;
};
std::map<std::string, HeldLock>& HeldLocks() {
    static std::map<std::string, HeldLock> held;
    return held;
}

}  // namespace

ResultFolderLock::ResultFolderLock(const std::string& folder) {
    key_ = folder;
    if (!key_.empty() && key_.back() != '/') key_ += '/';
    auto& held = HeldLocks();
    if (auto it = held.find(key_); it != held.end()) {
        ++it->second.holders;
        fd_ = it->second.fd;
        return;
    }
    const std::string path = key_ + "nolv.lock";
    // The folder is opened once, made where missing, and held while the lock is: every result
    // file of the run is written into it, wherever its path leads meanwhile.
    auto hold = std::make_unique<HeldFolder>(key_, true);
    if (!hold->Held()) {
        fault_ = path + ": " + WriteRefusalText(errno);
        return;
    }
    // A lock on a file that another run took away from the name meanwhile (a refused run
    // takes away the lock file it made) would lock nothing: the file at the name is locked.
    for (int tries = 0; tries < 8; ++tries) {
        bool made = false;
        const int fd = OpenOwnFile(path, &made);
        if (fd < 0) {
            fault_ = path + ": " + WriteRefusalText(errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            fault_ =
                path + ": " +
                (err == EWOULDBLOCK ? std::string("another run is writing its results into this "
                                                  "folder; try again when it has ended")
                                    : std::string(std::strerror(err)));
            return;
        }
        try {
            if (StillAtItsName(path, fd)) {
                held.emplace(key_, HeldLock{fd, 1, std::move(hold), made});
                fd_ = fd;
                return;
            }
        } catch (...) {
            // No room to hold it: the lock is not taken, and a lock file it made goes.
            if (made) {
                try {
                    RemoveOwnFile(path, fd);
                } catch (...) {
                }
            }
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    fault_ = path + ": replaced while it was opened";
}

ResultFolderLock::~ResultFolderLock() {
    Release(false);
}

void ResultFolderLock::Withdraw() {
    Release(true);
}

void ResultFolderLock::Release(bool withdraw) {
    if (fd_ < 0) return;
    fd_ = -1;
    auto& held = HeldLocks();
    auto it = held.find(key_);
    if (it == held.end()) return;
    if (withdraw && it->second.holders == 1 && it->second.made)
        RemoveOwnFile(key_ + "nolv.lock", it->second.fd);
    if (--it->second.holders > 0) return;
    ::close(it->second.fd);  // lets the lock go
    held.erase(it);
}

std::string FileUrl(const std::string& path) {
    std::string abs = fs::absolute(fs::path(SlashPath(path))).lexically_normal().string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : abs) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

void FileOpenShell(const std::string& path) {
    std::string p = SlashPath(path);
    if (!IsRegularFile(p)) {
        Message("File not found. Run hydraulics/HMB to create file.");
        return;
    }
    if (!ConfirmOpen(p)) return;
    OpenOrSay(p);
}

void OpenDocument(const std::string& path) {
    host().DoEvents();
    std::string p = SlashPath(path);
    if (p.empty() || !IsRegularFile(p)) {
        Message("Error! File not found.");
        return;
    }
    if (::access(p.c_str(), R_OK) != 0) {
        Message("Error! Access denied.");
        return;
    }
    if (!ConfirmOpen(p)) return;
    OpenOrSay(p);
}

std::string GetShortName(const std::string& path) {
    std::string p = SlashPath(path);
    std::error_code ec;
    if (p.empty() || !fs::exists(p, ec)) {
        Message("Error retrieving short file name.");
        return {};
    }
    return fs::absolute(fs::path(p)).lexically_normal().string();
}

}  // namespace nolv
