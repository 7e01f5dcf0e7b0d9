#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/rt_error.h"
#include "platform/short_text.h"

namespace nolv {

namespace {

FileFaultHook gFileFault;

// Bytes of a save handed to the disk at a time while the rest is still being made.
constexpr off_t kWritebackStep = 256 * 1024;

// A file descriptor closed at the end of its scope.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) Reset(std::exchange(o.fd_, -1));
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The reason the write rule gave for the last refusal of this thread, with its errno: held
// without a destructor (a thread's own state, platform/short_text.h), room for a path.
thread_local ShortText<4352> tRefusal;
thread_local int tRefusalErr = 0;

bool Refuse(int err, std::string_view why) {
    tRefusal.Assign(why, true);
    tRefusalErr = err;
    errno = err;
    return false;
}

// The system's own reason.
bool RefuseErrno(int err) {
    return Refuse(err, std::strerror(err));
}

// A refusal where a descriptor was to be given: -1.
int RefuseFd(int err, std::string_view why) {
    Refuse(err, why);
    return -1;
}

void ForgetRefusal() {
    tRefusal.Clear();
    tRefusalErr = 0;
}

bool OwnedOrRoot(uid_t uid) {
    return uid == ::geteuid() || uid == 0;
}

// The account name of a user, else "uid <n>".
std::string UserName(uid_t uid) {
    passwd pw{}, *found = nullptr;
    char buf[4096];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

std::string OthersFileText(uid_t uid) {
    return "a file of another user (" + UserName(uid) + ")";
}

// The non-empty names of a path, in order.
std::vector<std::string> Names(std::string_view text) {
    std::vector<std::string> names;
    for (size_t b = 0; b <= text.size();) {
        size_t e = text.find('/', b);
        if (e == std::string_view::npos) e = text.size();
        if (e > b) names.emplace_back(text.substr(b, e - b));
        b = e + 1;
    }
    return names;
}

// The folder part of a path ("" for a bare name, "/" for a name in the root) and its last name.
std::pair<std::string, std::string> SplitLast(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {"", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The text of a folder's parent, from the text of the folder.
std::string TextParent(const std::string& done) {
    if (done.empty() || done == ".." || done.ends_with("/.."))
        return done.empty() ? ".." : done + "/..";
    if (done == "/") return done;
    const size_t slash = done.find_last_of('/');
    return slash == std::string::npos ? "" : done.substr(0, slash == 0 ? 1 : slash);
}

// The key a folder is held under: its path made absolute, without empty or "." names (".."
// stays: only the system knows where it leads).
std::string FolderKey(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path[0] != '/') {
        std::error_code ec;
        path = std::filesystem::current_path(ec).string() + "/" + path;
    }
    std::string key;
    for (const std::string& n : Names(path))
        if (n != ".") key += "/" + n;
    return key.empty() ? "/" : key;
}

// The text of the symbolic link a descriptor (O_PATH, O_NOFOLLOW) stands for.
bool LinkText(int link, std::string& text) {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(link, "", buf.data(), buf.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) < buf.size()) {
            text.assign(buf.data(), static_cast<size_t>(n));
            return true;
        }
        buf.resize(buf.size() * 2);
    }
}

// Folders held open (HeldFolder), by key: the descriptor and its holders.
struct HeldEntry {
    int fd;
    int holders;
};
std::mutex gHeldMutex;
std::atomic<int> gHeldCount{0};
std::map<std::string, HeldEntry>& HeldFolders() {
    static std::map<std::string, HeldEntry> held;
    return held;
}

// A descriptor of its own for the folder held for this path, -1 when none is.
int HeldFolderFd(const std::string& folder) {
    if (gHeldCount.load() == 0) return -1;
    const std::string key = FolderKey(folder);
    const std::lock_guard<std::mutex> hold(gHeldMutex);
    const auto it = HeldFolders().find(key);
    return it == HeldFolders().end() ? -1 : ::fcntl(it->second.fd, F_DUPFD_CLOEXEC, 0);
}

// Goes through a path one name at a time from the folder `at` (whose text is `done`), opening
// each name without following a link, as the system would go through it: a folder becomes the
// next `at`, a symbolic link is followed by its text (from the folder it stands in, or from the
// root) only where it belongs to the user or root, ".." is the parent of the folder reached.
// With `make`, a missing folder is made (mkdir never follows a link). False on a link of
// another user (named), a loop, or a name that is missing or no folder (errno, the reason).
bool Walk(Fd& at, std::string& done, std::string_view path, bool make, int& links) {
    std::vector<std::string> rest;  // the names still to go, the next one at the back
    auto push = [&rest](std::string_view text) {
        const std::vector<std::string> names = Names(text);
        rest.insert(rest.end(), names.rbegin(), names.rend());
    };
    push(path);
    while (!rest.empty()) {
        const std::string name = std::move(rest.back());
        rest.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            Fd up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up) return RefuseErrno(errno);
            at = std::move(up);
            done = TextParent(done);
            continue;
        }
        const std::string here = Join(done, name);
        Fd next(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next && errno == ENOENT && make) {
            if (::mkdirat(at.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
                return RefuseErrno(errno);
            next.Reset(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!next) return RefuseErrno(errno);
        struct stat st {};
        if (::fstat(next.get(), &st) != 0) return RefuseErrno(errno);
        if (S_ISDIR(st.st_mode)) {
            at = std::move(next);
            done = here;
            continue;
        }
        if (!S_ISLNK(st.st_mode)) return RefuseErrno(ENOTDIR);
        if (!OwnedOrRoot(st.st_uid))
            return Refuse(EPERM, "through a symbolic link of another user: " + here);
        if (++links > 40) return Refuse(ELOOP, "a loop of symbolic links");
        std::string text;
        if (!LinkText(next.get(), text))
            return Refuse(errno, "a symbolic link that cannot be read: " + here);
        if (!text.empty() && text[0] == '/') {
            at.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!at) return RefuseErrno(errno);
            done = "/";
        }
        push(text);
    }
    return true;
}

// The folder at path under the rule: the one held for it, else opened (with `make`, made) now.
Fd OpenFolder(const std::string& folder, bool make) {
    if (const int held = HeldFolderFd(folder); held >= 0) return Fd(held);
    const bool absolute = !folder.empty() && folder[0] == '/';
    Fd at(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at) {
        RefuseErrno(errno);
        return {};
    }
    std::string done = absolute ? "/" : "";
    int links = 0;
    if (!Walk(at, done, folder, make, links)) return {};
    return at;
}

}  // namespace

// Where a file to write stands: its folder, held open, and its name there; what the name
// held when it was looked at; the path as the user sees it (through a link: the link's file).
struct FileSpot {
    Fd dir;
    std::string name;
    std::string shown;
    bool exists = false;
    bool linked = false;
    struct stat st {};
};

namespace {

constexpr const char kNoRegular[] = "no regular file (a folder, device, FIFO or socket)";
constexpr const char kLinkToNoRegular[] = "a symbolic link to something that is no regular file";

// Why what stands at a name that is no regular file is refused: another user's by its kind and
// owner, as another user's file is ("a FIFO of another user (bob)").
std::string NoRegularText(const struct stat& st) {
    if (st.st_uid == ::geteuid()) return kNoRegular;
    const char* const kind = S_ISDIR(st.st_mode)                          ? "a folder"
                             : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                             : S_ISSOCK(st.st_mode)                       ? "a socket"
                             : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                          : "no regular file";
    return std::string(kind) + " of another user (" + UserName(st.st_uid) + ")";
}

// Finds where a write of path lands: its folder opened under the rule, and a symbolic link at
// the name followed (by its text, from the folder it stands in) only where it belongs to the
// user or root. False on refusal (errno, the reason).
bool Resolve(const std::string& path, FileSpot& s) {
    auto [folder, name] = SplitLast(path);
    if (name.empty() || name == "." || name == "..") return Refuse(EISDIR, kNoRegular);
    s.dir = OpenFolder(folder, false);
    if (!s.dir) return false;
    s.shown = path;
    int links = 0;
    for (int hops = 0; hops < 40; ++hops) {
        s.name = name;
        if (::fstatat(s.dir.get(), name.c_str(), &s.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return RefuseErrno(errno);
            s.exists = false;
            return true;
        }
        s.exists = true;
        if (!S_ISLNK(s.st.st_mode)) return true;
        Fd link(::openat(s.dir.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat ls {};
        if (!link || ::fstat(link.get(), &ls) != 0) return RefuseErrno(errno);
        if (!S_ISLNK(ls.st_mode)) continue;  // put in place meanwhile: looked at again
        if (!OwnedOrRoot(ls.st_uid)) return Refuse(EPERM, "a symbolic link of another user");
        std::string text;
        if (!LinkText(link.get(), text))
            return Refuse(errno, "a symbolic link that cannot be read");
        std::filesystem::path next(text);
        if (next.is_relative()) next = std::filesystem::path(s.shown).parent_path() / next;
        std::string done = SplitLast(s.shown).first;
        s.shown = next.lexically_normal().string();
        s.linked = true;
        auto [textFolder, textName] = SplitLast(text);
        if (!text.empty() && text[0] == '/') {
            s.dir.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!s.dir) return RefuseErrno(errno);
            done = "/";
        }
        if (!Walk(s.dir, done, textFolder, false, links))
            return errno == ENOENT ? Refuse(ENOENT, "a symbolic link that leads to no file")
                                   : false;
        if (textName.empty() || textName == "." || textName == "..")
            return Refuse(EINVAL, kLinkToNoRegular);
        name = textName;
    }
    return Refuse(ELOOP, "a loop of symbolic links");
}

// The random part of a temporary name: kTempRandomChars of [0-9a-z], from the system's
// random source (else from the clock and a counter, mixed), so no other process foresees it.
constexpr size_t kTempRandomChars = 8;
std::string TempRandomPart() {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    uint8_t bytes[kTempRandomChars];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<uint64_t> counter{0};
        uint64_t x =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL) ^
            (static_cast<uint64_t>(::getpid()) << 40);
        for (uint8_t& b : bytes) {
            x ^= x >> 31;
            x *= 0xBF58476D1CE4E5B9ULL;
            x ^= x >> 27;
            b = static_cast<uint8_t>(x);
        }
    }
    std::string part(kTempRandomChars, '0');
    for (size_t i = 0; i < kTempRandomChars; ++i) part[i] = kChars[bytes[i] % 36];
    return part;
}

// A temporary name of a save of the name: "<name>.tmp<pid>-<random part>".
std::string TempName(const std::string& name) {
    return name + ".tmp" + std::to_string(::getpid()) + "-" + TempRandomPart();
}

// Whether the rule lets a write reach the spot. A regular file of another user at the name is
// refused, or (`othersReplaced`, a save) replaced by one of the user's own.
bool SpotWritable(const FileSpot& s, bool othersReplaced) {
    if (s.exists) {
        if (!S_ISREG(s.st.st_mode))
            return Refuse(EINVAL, s.linked ? kLinkToNoRegular : NoRegularText(s.st));
        if (s.st.st_uid != ::geteuid()) {
            if (s.linked) return Refuse(EPERM, "a symbolic link to a file of another user");
            if (!othersReplaced) return Refuse(EPERM, OthersFileText(s.st.st_uid));
        }
        // Replacing a protected file by a rename would need only the folder's permission and
        // would silently drop the protection; appending would ignore it for root.
        // Said as the system says a denied write.
        if ((s.st.st_mode & S_IWUSR) == 0) return RefuseErrno(EACCES);
        if (::faccessat(s.dir.get(), s.name.c_str(), W_OK, 0) != 0)
            return RefuseErrno(errno == EROFS ? EROFS : EACCES);
    } else if (s.linked) {
        return Refuse(ENOENT, "a symbolic link that leads to no file");
    }
    if (::faccessat(s.dir.get(), ".", W_OK, 0) != 0) {
        const int err = errno;
        return Refuse(err,
                      err == EROFS ? std::strerror(EROFS) : "in a folder that cannot be written");
    }
    // A save goes through its temporary name, the longest name written (all of its length is
    // fixed: the process's id and the random part).
    const long most = ::fpathconf(s.dir.get(), _PC_NAME_MAX);
    if (most > 0 && TempName(s.name).size() > static_cast<size_t>(most))
        return RefuseErrno(ENAMETOOLONG);
    return true;
}

// The permission bits a new file may have at most (NewFileModes).
std::atomic<mode_t> gNewFileMost{0666};

// Files removed to be written afresh (RemoveForRewrite), by their folder and name: what the
// new file at that name takes from the old one.
std::mutex gKeptMutex;
std::map<std::string, struct stat>& KeptIdentities() {
    static std::map<std::string, struct stat> kept;
    return kept;
}

std::string KeptKey(const FileSpot& s) {
    struct stat dir {};
    if (::fstat(s.dir.get(), &dir) != 0) return {};
    return std::to_string(dir.st_dev) + ":" + std::to_string(dir.st_ino) + "/" + s.name;
}

// The old file's identity for a new file at the spot, if one of the user's was removed to be
// written afresh.
bool KeptIdentity(const FileSpot& s, struct stat& old) {
    const std::lock_guard<std::mutex> hold(gKeptMutex);
    const auto it = KeptIdentities().find(KeptKey(s));
    if (it == KeptIdentities().end() || it->second.st_uid != ::geteuid()) return false;
    old = it->second;
    return true;
}

void ForgetIdentity(const FileSpot& s) {
    const std::lock_guard<std::mutex> hold(gKeptMutex);
    KeptIdentities().erase(KeptKey(s));
}

// The new file keeps the old one's group where the system lets it (the group of a member, any
// for root) and its permission bits, so a private file stays private. Only a file of the
// user's own hands these on.
void KeepIdentity(int fd, const struct stat& old) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

// The file opened for a write is the one the rule let through: a regular file of the user's
// own, the same one when it existed.
bool SameAsChecked(int fd, const FileSpot& s) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return RefuseErrno(errno);
    if (!S_ISREG(st.st_mode)) return Refuse(EINVAL, NoRegularText(st));
    if (s.exists && (st.st_dev != s.st.st_dev || st.st_ino != s.st.st_ino))
        return Refuse(EAGAIN, "replaced while it was opened");
    if (st.st_uid != ::geteuid())
        return Refuse(EPERM, s.linked ? "a symbolic link to a file of another user"
                                      : OthersFileText(st.st_uid));
    return true;
}

// Opens the file the rule lets a write of path reach, never following a link at its last
// step and never waiting on a FIFO. A file it makes gets the identity of one removed to be
// written afresh, else no more than NewFileMode. -1 on refusal (errno, WriteRefusalText).
int OpenChecked(const std::string& path, int flags) {
    ForgetRefusal();
    FileSpot s;
    if (!Resolve(path, s) || !SpotWritable(s, false)) return -1;
    flags |= O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Made here only when it did not stand there, so the identity it takes goes to no other.
    const bool makes = !s.exists && (flags & O_CREAT) != 0;
    int fd = ::openat(s.dir.get(), s.name.c_str(), makes ? flags | O_EXCL : flags, NewFileMode());
    const bool made = makes && fd >= 0;
    if (makes && fd < 0 && errno == EEXIST)
        fd = ::openat(s.dir.get(), s.name.c_str(), flags & ~O_CREAT);
    if (fd < 0) {
        const int err = errno;
        Refuse(err, err == ELOOP ? "a symbolic link put in its place" : std::strerror(err));
        return -1;
    }
    if (!SameAsChecked(fd, s)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (struct stat old{}; made && KeptIdentity(s, old)) {
        KeepIdentity(fd, old);
        ForgetIdentity(s);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The temporary files of saves in progress in this process, by folder and name: a stale
// temporary of this process's id that is not among them was left by an earlier process.
std::mutex gLiveTempsMutex;
std::set<std::string>& LiveTemps() {
    static std::set<std::string> live;
    return live;
}

std::string LiveTempKey(const FileSpot& s, const std::string& tmp) {
    struct stat dir {};
    if (::fstat(s.dir.get(), &dir) != 0) return {};
    return std::to_string(dir.st_dev) + ":" + std::to_string(dir.st_ino) + "/" + tmp;
}

// Whether `entry` is a temporary name of a save of `name` as saves make them: the name
// followed by ".tmp", a process id's digits, "-" and the random part. Any other name is no
// temporary of this program's, whatever it looks like (a user's "p.hnx.tmp123").
bool IsTempName(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".tmp";
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view rest = std::string_view(entry).substr(prefix.size());
    const size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0 || digits > 9 || digits == rest.size() || rest[digits] != '-') return false;
    const std::string_view random = rest.substr(digits + 1);
    return random.size() == kTempRandomChars &&
           random.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") ==
               std::string_view::npos;
}

// The files no judge of temporaries removes, whatever their names (SparedFromSweeps), by
// device and inode: a fixed room, so that sparing a file never needs memory.
struct SparedFile {
    dev_t dev = 0;
    ino_t ino = 0;
    int holders = 0;
};
std::mutex gSparedMutex;
std::array<SparedFile, 16> gSpared;

bool IsSpared(const struct stat& st) {
    const std::lock_guard<std::mutex> hold(gSparedMutex);
    return std::any_of(gSpared.begin(), gSpared.end(), [&st](const SparedFile& f) {
        return f.holders > 0 && f.dev == st.st_dev && f.ino == st.st_ino;
    });
}

// Whether the file at the name in the folder is the one open as fd.
bool AtItsName(int dir, const std::string& name, int fd) {
    struct stat at {
    }, open{};
    return ::fstatat(dir, name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           at.st_dev == open.st_dev && at.st_ino == open.st_ino;
}

// A save holds a lock on its temporary file from before anyone may judge it until the file
// goes (the system lets it go with the process, wherever that process runs): taken on the
// file just made, and kept only when no one judged it meanwhile (a judge takes the lock, and
// removes the file while it holds it). False when the file was judged: it is removed, if it
// still stands at its name, and the caller draws another name. A file system without locks
// leaves the file unlocked, and its temporaries are never judged stale.
bool LockWhileWritten(int dir, const std::string& name, int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL &&
        errno != EOPNOTSUPP) {
        if (AtItsName(dir, name, fd)) ::unlinkat(dir, name.c_str(), 0);
        return false;
    }
    return AtItsName(dir, name, fd);
}

// The temporary files of saves of the name that were cut short: the user's own regular files
// on which no save holds its lock (LockWhileWritten). Each is removed while the lock is taken
// by this judge, and only while its name still holds the file judged. The process id in the
// name tells nothing (a live process in another process-id space has ids of its own). Only
// names of the form saves make now (IsTempName) are judged: a name without the random part is
// no save's (a user's file, a project named so), and a file spared while a run uses it (the
// project being run) is never removed. A save in progress in this process is never opened to
// be judged (a file system that emulates the lock by process would let it go at the close).
void RemoveStaleTemps(const FileSpot& s) {
    const int fd = ::openat(s.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Closed however the walk ends: an allocation that fails on the way leaves by its
    // exception.
    const std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(fd), ::closedir);
    if (!d) {
        ::close(fd);
        return;
    }
    // The names first, then each file judged on its own, open only while it is: a folder of
    // thousands of them never holds more than one open (a low limit on open files, "ulimit -n
    // 64", would refuse the rest), and the folder is not changed while it is read.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d.get())) {
        std::string entry = e->d_name;
        if (!IsTempName(entry, s.name)) continue;
        {
            const std::lock_guard<std::mutex> hold(gLiveTempsMutex);
            if (LiveTemps().count(LiveTempKey(s, entry)) > 0) continue;
        }
        names.push_back(std::move(entry));
    }
    for (const std::string& entry : names) {
        // Looked at before it is opened (never a device, a FIFO or another user's file), and
        // the file opened is the one looked at.
        struct stat st {};
        if (::fstatat(s.dir.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || IsSpared(st))
            continue;
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        Fd file(::openat(s.dir.get(), entry.c_str(), O_RDONLY | flags));
        if (!file && errno == EACCES)
            file.Reset(::openat(s.dir.get(), entry.c_str(), O_WRONLY | flags));
        struct stat open {};
        if (!file || ::fstat(file.get(), &open) != 0 || open.st_dev != st.st_dev ||
            open.st_ino != st.st_ino || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (AtItsName(s.dir.get(), entry, file.get())) ::unlinkat(s.dir.get(), entry.c_str(), 0);
    }
}

// Pending files that take the appends to their path (PendingFile), by folder key and name.
std::mutex gPendingMutex;
std::map<std::string, PendingFile*>& AppendTakers() {
    static std::map<std::string, PendingFile*> takers;
    return takers;
}

std::string TakerKey(const std::string& path) {
    const auto [folder, name] = SplitLast(path);
    return FolderKey(folder) + "//" + name;
}

// Refuses a read of what is no regular file: EISDIR for a folder, EINVAL (named) for the rest.
std::FILE* NotRegular(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        RefuseErrno(EISDIR);
    else
        Refuse(EINVAL, kNoRegular);
    return nullptr;
}

// Opens a regular file to read it: in the folder held for its folder, if one is, else by its
// path. What stands at the name is looked at first, so a device is never opened and a FIFO
// never waited on; the open itself does not wait either. nullptr on failure (errno).
std::FILE* OpenRead(const std::string& path) {
    ForgetRefusal();
    const auto [folder, name] = SplitLast(path);
    const Fd dir(HeldFolderFd(folder));
    const int at = dir ? dir.get() : AT_FDCWD;
    const char* const where = dir ? name.c_str() : path.c_str();
    struct stat st {};
    if (::fstatat(at, where, &st, 0) != 0) return nullptr;
    if (!S_ISREG(st.st_mode)) return NotRegular(st);
    Fd fd(::openat(at, where, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return nullptr;
    if (::fstat(fd.get(), &st) != 0) return nullptr;
    if (!S_ISREG(st.st_mode)) return NotRegular(st);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd.get(), "rb");
    if (f) fd.release();
    return f;
}

}  // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) {
    std::swap(gFileFault, hook);
    return hook;
}

int InjectedFileFault(FileOp op, const std::string& path) {
    return gFileFault ? gFileFault(op, path) : 0;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, size_t most) {
    FILE* f = OpenRead(path);
    if (!f) return false;
    std::string data;
    int err = InjectedFileFault(FileOp::Read, path);
    // A file of known size is read in one piece; whatever was appended since the size was
    // taken comes after it.
    struct stat st {};
    if (err == 0 && ::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        if (static_cast<uint64_t>(st.st_size) > most) err = EFBIG;
        if (err == 0) {
            data.resize(static_cast<size_t>(st.st_size));
            data.resize(std::fread(data.data(), 1, data.size(), f));
        }
    }
    char buf[65536];
    size_t n = 0;
    while (err == 0 && !std::ferror(f) && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (n > most - std::min(most, data.size())) err = EFBIG;
        if (err == 0) data.append(buf, n);
    }
    if (err == 0 && std::ferror(f)) err = errno ? errno : EIO;
    std::fclose(f);
    errno = err;
    if (err != 0) return false;
    bytes = std::move(data);
    return true;
}

FileReader::~FileReader() {
    if (f_) std::fclose(f_);
}

bool FileReader::Open(const std::string& path) {
    if (f_) std::fclose(f_);
    f_ = OpenRead(path);
    err_ = 0;
    size_ = 0;
    if (!f_) return false;
    err_ = InjectedFileFault(FileOp::Read, path);
    struct stat st {};
    if (err_ == 0 && ::fstat(::fileno(f_), &st) != 0) err_ = errno ? errno : EIO;
    // A folder opens but cannot be read.
    if (err_ == 0 && S_ISDIR(st.st_mode)) err_ = EISDIR;
    if (err_ != 0) {
        std::fclose(f_);
        f_ = nullptr;
        errno = err_;
        return false;
    }
    size_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
}

size_t FileReader::Next(char* to, size_t most) {
    if (!f_ || err_ != 0) return 0;
    const size_t n = std::fread(to, 1, most, f_);
    if (n == 0 && std::ferror(f_)) err_ = errno ? errno : EIO;
    return n;
}

bool ReachFolder(const std::string& folder, bool make) {
    ForgetRefusal();
    return static_cast<bool>(OpenFolder(folder, make));
}

HeldFolder::HeldFolder(const std::string& folder, bool make) : key_(FolderKey(folder)) {
    ForgetRefusal();
    {
        const std::lock_guard<std::mutex> hold(gHeldMutex);
        if (auto it = HeldFolders().find(key_); it != HeldFolders().end()) {
            ++it->second.holders;
            held_ = true;
            return;
        }
    }
    Fd fd = OpenFolder(folder, make);
    if (!fd) return;
    const std::lock_guard<std::mutex> hold(gHeldMutex);
    auto [it, added] = HeldFolders().try_emplace(key_, HeldEntry{fd.get(), 1});
    if (added) {
        fd.release();
        ++gHeldCount;
    } else {
        ++it->second.holders;
    }
    held_ = true;
}

HeldFolder::~HeldFolder() {
    if (!held_) return;
    const std::lock_guard<std::mutex> hold(gHeldMutex);
    auto it = HeldFolders().find(key_);
    if (it == HeldFolders().end() || --it->second.holders > 0) return;
    ::close(it->second.fd);
    HeldFolders().erase(it);
    --gHeldCount;
}

bool WritableTarget(const std::string& path, std::string& target) {
    ForgetRefusal();
    FileSpot s;
    if (!Resolve(path, s) || !SpotWritable(s, false)) return false;
    target = s.linked ? s.shown : path;
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    FileSpot s;
    if (Resolve(path, s) && SpotWritable(s, false)) RemoveStaleTemps(s);
    ForgetRefusal();
}

SparedFromSweeps::SparedFromSweeps(const std::string& path) noexcept {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    const std::lock_guard<std::mutex> hold(gSparedMutex);
    int free = -1;
    for (int i = 0; i < static_cast<int>(gSpared.size()); ++i) {
        SparedFile& f = gSpared[static_cast<size_t>(i)];
        if (f.holders > 0 && f.dev == st.st_dev && f.ino == st.st_ino) {
            ++f.holders;
            slot_ = i;
            return;
        }
        if (f.holders == 0 && free < 0) free = i;
    }
    if (free < 0) return;
    gSpared[static_cast<size_t>(free)] = {st.st_dev, st.st_ino, 1};
    slot_ = free;
}

SparedFromSweeps::~SparedFromSweeps() {
    if (slot_ < 0) return;
    const std::lock_guard<std::mutex> hold(gSparedMutex);
    --gSpared[static_cast<size_t>(slot_)].holders;
}

std::string WriteRefusalText(int err) {
    if (!tRefusal.View().empty() && err == tRefusalErr) return std::string(tRefusal.View());
    // No room, as a failed allocation says it.
    if (err == ENOMEM) return RtErrorDescription(kErrOutOfMemory);
    return std::strerror(err);
}

int OpenAppendFile(const std::string& path) {
    {
        const std::lock_guard<std::mutex> hold(gPendingMutex);
        if (auto it = AppendTakers().find(TakerKey(path)); it != AppendTakers().end()) {
            const int fd = it->second->Fd();
            return fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        }
    }
    return OpenChecked(path, O_WRONLY | O_APPEND | O_CREAT);
}

bool RemoveForRewrite(const std::string& path) {
    ForgetRefusal();
    FileSpot s;
    if (!Resolve(path, s)) {
        // A folder of the path missing (or no folder): nothing to clear.
        if ((errno != ENOENT && errno != ENOTDIR) || s.linked) return false;
        ForgetRefusal();
        return true;
    }
    if (!s.exists && !s.linked) return true;
    if (!SpotWritable(s, false)) return false;
    if (s.linked) {
        // A result file the user linked elsewhere: the link stays and the file it leads to is
        // emptied in place (mode and owner kept), so the next results go where it leads.
        const int fd =
            ::openat(s.dir.get(), s.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return RefuseErrno(errno);
        const bool ok = SameAsChecked(fd, s) && (::ftruncate(fd, 0) == 0 || RefuseErrno(errno));
        const int err = errno;
        ::close(fd);
        errno = err;
        return ok;
    }
    if (::unlinkat(s.dir.get(), s.name.c_str(), 0) != 0) return RefuseErrno(errno);
    const std::lock_guard<std::mutex> hold(gKeptMutex);
    KeptIdentities()[KeptKey(s)] = s.st;
    return true;
}

NewFileModes::NewFileModes(const std::string& source) : outer_(gNewFileMost.load()) {
    struct stat st {};
    // The user keeps reading and writing the files; others get no more than the source gives.
    if (::stat(source.c_str(), &st) == 0) gNewFileMost = outer_ & (0600 | (st.st_mode & 0066));
}

NewFileModes::~NewFileModes() {
    gNewFileMost = outer_;
}

mode_t NewFileMode() {
    return gNewFileMost.load();
}

bool EmptyFile(const std::string& path) {
    const int fd = OpenChecked(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, 0) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

int OpenOwnFile(const std::string& path, bool* made) {
    ForgetRefusal();
    if (made) *made = false;
    FileSpot s;
    const auto [folder, name] = SplitLast(path);
    s.dir = OpenFolder(folder, false);
    if (!s.dir) return -1;
    s.name = name;
    s.shown = path;
    for (int tries = 0; tries < 8; ++tries) {
        s.exists = ::fstatat(s.dir.get(), name.c_str(), &s.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!s.exists && errno != ENOENT) return RefuseFd(errno, std::strerror(errno));
        if (s.exists && S_ISLNK(s.st.st_mode)) {
            // Another user's link is theirs, whoever could take it away (root can): refused,
            // its owner named, as another user's device or FIFO at the name is.
            if (!OwnedOrRoot(s.st.st_uid))
                return RefuseFd(EPERM,
                                "a symbolic link of another user (" + UserName(s.st.st_uid) + ")");
            // The user's own is never followed: taken away, and the file made in its place.
            if (::unlinkat(s.dir.get(), name.c_str(), 0) != 0 && errno != ENOENT)
                return RefuseFd(errno, std::strerror(errno));
            continue;
        }
        if (!SpotWritable(s, false)) return -1;
        const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        const int fd = ::openat(s.dir.get(), name.c_str(),
                                s.exists ? flags : flags | O_CREAT | O_EXCL, NewFileMode());
        if (fd < 0 && (errno == EEXIST || errno == ENOENT || errno == ELOOP)) continue;
        if (fd < 0) return RefuseFd(errno, std::strerror(errno));
        if (!SameAsChecked(fd, s)) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return -1;
        }
        if (made) *made = !s.exists;
        return fd;
    }
    return RefuseFd(EAGAIN, "replaced while it was opened");
}

bool StillAtItsName(const std::string& path, int fd) {
    const auto [folder, name] = SplitLast(path);
    const Fd dir = OpenFolder(folder, false);
    struct stat at {
    }, open{};
    return dir && ::fstatat(dir.get(), name.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &open) == 0 && at.st_dev == open.st_dev && at.st_ino == open.st_ino;
}

bool RemoveOwnFile(const std::string& path, int fd) {
    ForgetRefusal();
    const auto [folder, name] = SplitLast(path);
    const Fd dir = OpenFolder(folder, false);
    if (!dir) return false;
    if (!StillAtItsName(path, fd)) return RefuseErrno(ENOENT);
    if (::unlinkat(dir.get(), name.c_str(), 0) != 0) return RefuseErrno(errno);
    return true;
}

PendingFile::PendingFile(const std::string& path, bool takesAppends, Durability durability)
    : spot_(std::make_unique<FileSpot>()),
      path_(path),
      takesAppends_(takesAppends),
      durability_(durability) {
    ForgetRefusal();
    if (!Resolve(path, *spot_) || !SpotWritable(*spot_, true)) {
        err_ = errno;
        refusal_ = WriteRefusalText(err_);
        return;
    }
    if (takesAppends_) {
        takerKey_ = TakerKey(path_);
        const std::lock_guard<std::mutex> hold(gPendingMutex);
        AppendTakers()[takerKey_] = this;
    }
}

// Takes nothing it would have to make: the keys were made with what they stand for.
PendingFile::~PendingFile() {
    if (takesAppends_) {
        const std::lock_guard<std::mutex> hold(gPendingMutex);
        auto it = AppendTakers().find(takerKey_);
        if (it != AppendTakers().end() && it->second == this) AppendTakers().erase(it);
    }
    if (fd_ >= 0) ::close(fd_);
    if (!made_) return;
    if (!committed_) ::unlinkat(spot_->dir.get(), tmp_.c_str(), 0);
    const std::lock_guard<std::mutex> hold(gLiveTempsMutex);
    LiveTemps().erase(liveKey_);
}

int PendingFile::Fd() {
    if (fd_ >= 0) return fd_;
    if (err_ != 0) return RefuseFd(err_, refusal_);
    FileSpot& s = *spot_;
    // A file of the user's own hands on its identity; so does one removed to be written
    // afresh. Until it has it, the new file is private.
    struct stat kept {};
    const bool own = s.exists && s.st.st_uid == ::geteuid();
    keeps_ = !s.exists && KeptIdentity(s, kept);
    const mode_t mode = own || keeps_ ? 0600 : NewFileMode();
    // Made exclusively, never through a link, at a name no other process can foresee: a name
    // taken (by chance, or by anything put there) is left as it is, and another is drawn.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 64; ++tries) {
        tmp_ = TempName(s.name);
        if (const int planted =
                InjectedFileFault(FileOp::Make, Join(SplitLast(s.shown).first, tmp_));
            planted != 0) {
            errno = planted;
        } else {
            fd = ::openat(s.dir.get(), tmp_.c_str(), flags, mode);
        }
        if (fd >= 0 && !LockWhileWritten(s.dir.get(), tmp_, fd)) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        err_ = errno;
        refusal_ = std::strerror(err_);
        return RefuseFd(err_, std::strerror(err_));
    }
    made_ = true;
    try {
        liveKey_ = LiveTempKey(s, tmp_);
        const std::lock_guard<std::mutex> hold(gLiveTempsMutex);
        LiveTemps().insert(liveKey_);
    } catch (...) {
        // No room to note it as this process's own: it goes now, as if it was never made.
        liveKey_.clear();
        ::close(fd);
        ::unlinkat(s.dir.get(), tmp_.c_str(), 0);
        made_ = false;
        throw;
    }
    if (own || keeps_) KeepIdentity(fd, own ? s.st : kept);
    fd_ = fd;
    return fd_;
}

int64_t PendingFile::Size() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

bool PendingFile::Commit() {
    if (Fd() < 0) return false;
    ForgetRefusal();
    FileSpot& s = *spot_;
    const bool disk = durability_ == Durability::Disk;
    int err = 0;
    // A file kept on the disk has its data there before it takes the name (a power cut then
    // leaves the old file or the new one whole), and one fsync after the rename makes its
    // inode and the folder's new entry durable together: the commit waits once for the disk.
    if (disk) {
#if defined(__linux__)
        if (::sync_file_range(fd_, 0, 0,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            err = errno;
#else
        if (::fsync(fd_) != 0) err = errno;
#endif
    }
    // The name replaced is still the file the rule let through (or still free).
    if (err == 0) {
        struct stat now {};
        const bool stands = ::fstatat(s.dir.get(), s.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (stands != s.exists || (stands && (!S_ISREG(now.st_mode) || now.st_dev != s.st.st_dev ||
                                              now.st_ino != s.st.st_ino))) {
            Refuse(EAGAIN, "replaced while it was written");
            err = EAGAIN;
        }
    }
    if (err == 0 && ::renameat(s.dir.get(), tmp_.c_str(), s.dir.get(), s.name.c_str()) != 0)
        err = errno;
    const bool renamed = err == 0;
    if (renamed && disk && ::fsync(fd_) != 0) err = errno;
    if (::close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    if (renamed) {
        committed_ = true;
        if (keeps_) ForgetIdentity(s);
        RemoveStaleTemps(s);
    }
    if (err != 0) {
        err_ = err;
        refusal_ = WriteRefusalText(err);
        errno = err;
        return false;
    }
    return true;
}

FdWriteBuf::FdWriteBuf(int fd, std::string path)
    : fd_(fd), path_(std::move(path)), buf_(64 * 1024) {
    setp(buf_.data(), buf_.data() + buf_.size());
}

FdWriteBuf::~FdWriteBuf() {
    Close();
}

bool FdWriteBuf::Put(const char* at, size_t left) {
    if (err_ == 0 && left > 0) err_ = InjectedFileFault(FileOp::Write, path_);
    while (err_ == 0 && left > 0) {
        const ssize_t n = ::write(fd_, at, left);
        if (n < 0) {
            if (errno != EINTR) err_ = errno != 0 ? errno : EIO;
            continue;
        }
        at += n;
        left -= static_cast<size_t>(n);
    }
    return err_ == 0;
}

bool FdWriteBuf::Drain() {
    const bool ok = Put(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
}

FdWriteBuf::int_type FdWriteBuf::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FdWriteBuf::xsputn(const char* s, std::streamsize n) {
    // A text as long as the buffer goes to the file as it stands, after what the buffer holds:
    // copied into the buffer first, its bytes would only be moved once more.
    if (n >= static_cast<std::streamsize>(buf_.size()))
        return Drain() && Put(s, static_cast<size_t>(n)) ? n : 0;
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr() && !Drain()) break;
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
        std::memcpy(pptr(), s + done, static_cast<size_t>(room));
        pbump(static_cast<int>(room));
        done += room;
    }
    return done;
}

int FdWriteBuf::sync() {
    return Drain() ? 0 : -1;
}

bool FdWriteBuf::Close() {
    if (fd_ < 0) return err_ == 0;
    Drain();
    if (::close(fd_) != 0 && err_ == 0) err_ = errno != 0 ? errno : EIO;
    fd_ = -1;
    return err_ == 0;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    return WriteFileAtomic(path, [bytes](const ByteSink& put) { return put(bytes); });
}

bool WriteFileAtomic(const std::string& path,
                     const std::function<bool(const ByteSink& put)>& produce) {
    PendingFile file(path);
    const int fd = file.Fd();
    if (fd < 0) return false;
    int err = 0;
    auto failed = [&err] {
        if (err == 0) err = errno != 0 ? errno : EIO;
    };
    off_t written = 0, handedOn = 0;
    const ByteSink put = [&](std::string_view piece) {
        if (err == 0) err = InjectedFileFault(FileOp::Write, path);
        while (err == 0 && !piece.empty()) {
            const ssize_t n = ::write(fd, piece.data(), piece.size());
            if (n < 0) {
                if (errno != EINTR) failed();
                continue;
            }
            piece.remove_prefix(static_cast<size_t>(n));
            written += n;
        }
#if defined(__linux__)
        // What is written goes to the disk now, while the rest is still being made: the
        // fsync at the end then waits for the last piece only. Only a start; a failure shows
        // at the fsync.
        if (err == 0 && written - handedOn >= kWritebackStep) {
            ::sync_file_range(fd, handedOn, written - handedOn, SYNC_FILE_RANGE_WRITE);
            handedOn = written;
        }
#endif
        return err == 0;
    };
    // A producer that throws leaves the old file: the pending file goes with the exception.
    const bool made = produce(put);
    if (!made && err == 0) err = EIO;
    if (err != 0) {
        errno = err;
        return false;
    }
    return file.Commit();
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0, n = text.size(), b = 0;
    while (i < n) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(b, i - b));
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            b = ++i;
        } else {
            ++i;
        }
    }
    if (b < n) lines.emplace_back(text.substr(b));
    return lines;
}

}  // namespace nolv
