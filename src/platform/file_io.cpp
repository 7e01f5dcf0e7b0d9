#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace nolv {

namespace {

FileFaultHook gFileFault;

// Bytes of a save handed to the disk at a time while the rest is still being made.
constexpr off_t kWritebackStep = 256 * 1024;

// "<name>.tmp<digits>" beside path, left by a save whose process is gone.
void RemoveStaleTemps(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + ".tmp";
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        // A save in progress in a live process keeps its file.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        std::filesystem::remove(e.path(), ec);
    }
}

}  // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) {
    std::swap(gFileFault, hook);
    return hook;
}

int InjectedFileFault(FileOp op, const std::string& path) {
    return gFileFault ? gFileFault(op, path) : 0;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    int err = InjectedFileFault(FileOp::Read, path);
    // A file of known size is read in one piece; whatever was appended since the size was
    // taken comes after it.
    struct stat st {};
    if (err == 0 && ::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        data.resize(static_cast<size_t>(st.st_size));
        data.resize(std::fread(data.data(), 1, data.size(), f));
    }
    char buf[65536];
    size_t n = 0;
    while (err == 0 && !std::ferror(f) && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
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
    f_ = std::fopen(path.c_str(), "rb");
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

namespace {

// The reason the write rule gave for the last refusal of this thread, with its errno.
thread_local std::string tRefusal;
thread_local int tRefusalErr = 0;

bool Refuse(int err, std::string why) {
    tRefusal = std::move(why);
    tRefusalErr = err;
    errno = err;
    return false;
}

void ForgetRefusal() {
    tRefusal.clear();
    tRefusalErr = 0;
}

bool OwnedOrRoot(uid_t uid) {
    return uid == ::geteuid() || uid == 0;
}

// Goes through the names of a path one at a time as the system does, every name but the last
// (the last too when `last`), and checks each symbolic link met on the way, in the path or in
// the text of a link it follows: it must belong to the user or root, so no link of another
// user leads a write into another folder. A name that does not exist ends the walk. False on
// such a link, naming it, or on a loop (errno, the rule's reason).
bool LinksOnTheWayOwned(const std::string& path, bool last) {
    std::vector<std::string> rest;  // the names still to go, the next one at the back
    auto push = [&rest](const std::string& text, bool withLast) {
        std::vector<std::string> names;
        for (size_t b = 0; b <= text.size();) {
            size_t e = text.find('/', b);
            if (e == std::string::npos) e = text.size();
            if (e > b) names.push_back(text.substr(b, e - b));
            b = e + 1;
        }
        if (!withLast && !names.empty()) names.pop_back();
        rest.insert(rest.end(), names.rbegin(), names.rend());
    };
    // The folders gone through so far, none of them a link: ".." is their parent.
    std::string done = !path.empty() && path[0] == '/' ? "/" : "";
    push(path, last);
    int links = 0;
    while (!rest.empty()) {
        const std::string name = std::move(rest.back());
        rest.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            const size_t slash = done.find_last_of('/');
            if (done.empty() || done == ".." || done.ends_with("/.."))
                done += done.empty() ? ".." : "/..";
            else if (done != "/")
                done = slash == std::string::npos ? "" : done.substr(0, slash == 0 ? 1 : slash);
            continue;
        }
        const std::string at = done.empty() ? name : done == "/" ? "/" + name : done + "/" + name;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return true;  // nothing further can lead elsewhere
        if (!S_ISLNK(st.st_mode)) {
            done = at;
            continue;
        }
        if (!OwnedOrRoot(st.st_uid))
            return Refuse(EPERM, "through a symbolic link of another user: " + at);
        if (++links > 40) return Refuse(ELOOP, "a loop of symbolic links");
        std::error_code ec;
        const std::string text = std::filesystem::read_symlink(at, ec).string();
        if (ec) return Refuse(ec.value(), "a symbolic link that cannot be read: " + at);
        if (!text.empty() && text[0] == '/') done = "/";
        push(text, true);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The checks on the file a write would reach (st: its lstat, when it exists).
bool TargetWritable(const std::string& target, bool exists, const struct stat& st, bool linked) {
    if (exists) {
        if (!S_ISREG(st.st_mode))
            return Refuse(EINVAL, linked ? "a symbolic link to something that is no regular file"
                                         : "no regular file (a folder, device, FIFO or socket)");
        if (linked && st.st_uid != ::geteuid())
            return Refuse(EPERM, "a symbolic link to a file of another user");
        // Replacing a protected file by a rename would need only the folder's permission and
        // would silently drop the protection; appending would ignore it for root.
        // Said as the system says a denied write.
        if ((st.st_mode & S_IWUSR) == 0) return Refuse(EACCES, std::strerror(EACCES));
        if (::access(target.c_str(), W_OK) != 0) {
            const int err = errno == EROFS ? EROFS : EACCES;
            return Refuse(err, std::strerror(err));
        }
    } else if (linked) {
        return Refuse(ENOENT, "a symbolic link that leads to no file");
    }
    if (::access(FolderOf(target).c_str(), W_OK) != 0) {
        const int err = errno;
        return Refuse(err,
                      err == EROFS ? std::strerror(EROFS) : "in a folder that cannot be written");
    }
    return true;
}

// The permission bits a new file may have at most (NewFileModes).
std::atomic<mode_t> gNewFileMost{0666};

// Files removed to be written afresh (RemoveForRewrite), by their normal path: what the new
// file at that name takes from the old one.
std::mutex gKeptMutex;
std::map<std::string, struct stat>& KeptIdentities() {
    static std::map<std::string, struct stat> kept;
    return kept;
}

std::string KeptKey(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

// The old file's identity for a new file at path, if one was removed to be written afresh.
bool KeptIdentity(const std::string& path, struct stat& old) {
    const std::lock_guard<std::mutex> hold(gKeptMutex);
    const auto it = KeptIdentities().find(KeptKey(path));
    if (it == KeptIdentities().end()) return false;
    old = it->second;
    return true;
}

void ForgetIdentity(const std::string& path) {
    const std::lock_guard<std::mutex> hold(gKeptMutex);
    KeptIdentities().erase(KeptKey(path));
}

// Creates the temporary file of a save, never through a link: a name left at that place (by a
// save of an earlier process with the same id, or planted) is removed, not followed. A file
// that replaces an existing one is private until it gets that file's owner and mode.
int CreateTemp(const std::string& tmp, bool replaces) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const mode_t mode = replaces ? 0600 : NewFileMode();
    int fd = ::open(tmp.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(tmp.c_str()) == 0)
        fd = ::open(tmp.c_str(), flags, mode);
    return fd;
}

// The new file keeps the old one's owner and group where the system lets it (the group of a
// member, any owner for root) and its permission bits, so a private file stays private.
void KeepIdentity(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

bool FolderLinksAllowed(const std::string& folder) {
    ForgetRefusal();
    return LinksOnTheWayOwned(folder, true);
}

bool WritableTarget(const std::string& path, std::string& target) {
    ForgetRefusal();
    std::string at = path;
    bool linked = false;
    for (int hops = 0; hops < 40; ++hops) {
        // The folders on the way to this name: no link of another user among them.
        if (!LinksOnTheWayOwned(at, false)) return false;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return Refuse(errno, std::strerror(errno));
            if (!TargetWritable(at, false, st, linked)) return false;
            target = std::move(at);
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!TargetWritable(at, true, st, linked)) return false;
            target = std::move(at);
            return true;
        }
        if (!OwnedOrRoot(st.st_uid)) return Refuse(EPERM, "a symbolic link of another user");
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) return Refuse(ec.value(), "a symbolic link that cannot be read");
        if (next.is_relative()) next = std::filesystem::path(at).parent_path() / next;
        at = next.lexically_normal().string();
        linked = true;
    }
    return Refuse(ELOOP, "a loop of symbolic links");
}

std::string WriteRefusalText(int err) {
    if (!tRefusal.empty() && err == tRefusalErr) return tRefusal;
    return std::strerror(err);
}

namespace {

// The file opened for a write is the one the rule let through: a regular file, the same one
// when it existed, and the user's own when a link led to it.
bool SameAsChecked(int fd, bool existed, const struct stat& checked, bool linked) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Refuse(errno, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Refuse(EINVAL, "no regular file");
    if (existed && (st.st_dev != checked.st_dev || st.st_ino != checked.st_ino))
        return Refuse(EAGAIN, "replaced while it was opened");
    if (linked && st.st_uid != ::geteuid())
        return Refuse(EPERM, "a symbolic link to a file of another user");
    return true;
}

// Opens the file the rule lets a write of path reach, never following a link at its last
// step and never waiting on a FIFO. A file it makes gets the identity of one removed to be
// written afresh, else no more than NewFileMode. -1 on refusal (errno, WriteRefusalText).
int OpenChecked(const std::string& path, int flags) {
    std::string target;
    if (!WritableTarget(path, target)) return -1;
    struct stat checked {};
    const bool existed = ::stat(target.c_str(), &checked) == 0;
    flags |= O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Made here only when it did not stand there, so the identity it takes goes to no other.
    const bool makes = !existed && (flags & O_CREAT) != 0;
    int fd = ::open(target.c_str(), makes ? flags | O_EXCL : flags, NewFileMode());
    const bool made = makes && fd >= 0;
    if (makes && fd < 0 && errno == EEXIST) fd = ::open(target.c_str(), flags, NewFileMode());
    if (fd < 0) {
        const int err = errno;
        Refuse(err, err == ELOOP ? "a symbolic link put in its place" : std::strerror(err));
        return -1;
    }
    if (!SameAsChecked(fd, existed, checked, target != path)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (struct stat old{}; made && KeptIdentity(target, old)) {
        KeepIdentity(fd, old);
        ForgetIdentity(target);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int OpenAppendFile(const std::string& path) {
    return OpenChecked(path, O_WRONLY | O_APPEND | O_CREAT);
}

bool RemoveForRewrite(const std::string& path) {
    struct stat st {};
    const bool regular = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (::unlink(path.c_str()) != 0) return false;
    if (regular) {
        const std::lock_guard<std::mutex> hold(gKeptMutex);
        KeptIdentities()[KeptKey(path)] = st;
    }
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
    std::string target;
    if (!WritableTarget(path, target)) return false;
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    std::string tmp = target + ".tmp" + std::to_string(::getpid());
    const int fd = CreateTemp(tmp, replaces);
    if (fd < 0) return false;
    // A new file at a name whose file was removed to be written afresh is that file again.
    struct stat kept {};
    const bool keeps = !replaces && KeptIdentity(target, kept);
    if (replaces || keeps) KeepIdentity(fd, replaces ? old : kept);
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
    bool made = false;
    try {
        made = produce(put);
    } catch (...) {
        ::close(fd);
        std::remove(tmp.c_str());
        throw;
    }
    if (!made && err == 0) err = EIO;
    if (::fsync(fd) != 0) failed();
    if (::close(fd) != 0) failed();
    // The name replaced is still the file the rule let through (or still free).
    if (err == 0) {
        struct stat now {};
        const bool stands = ::lstat(target.c_str(), &now) == 0;
        if (stands != replaces || (stands && (!S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
                                              now.st_ino != old.st_ino))) {
            Refuse(EAGAIN, "replaced while it was written");
            err = EAGAIN;
        }
    }
    if (err == 0 && std::rename(tmp.c_str(), target.c_str()) != 0) failed();
    if (err == 0) {
        if (keeps) ForgetIdentity(target);
        RemoveStaleTemps(target);
        return true;
    }
    std::remove(tmp.c_str());
    errno = err;
    return false;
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
