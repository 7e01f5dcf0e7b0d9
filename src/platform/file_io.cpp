#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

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

// A file the user protected against writing. Replacing it by a rename would need only the
// folder's permission and would silently drop the protection, so it is never replaced. Why it
// cannot be written (errno): EACCES for the protection, else what the system says (EROFS on a
// read-only file system).
bool WriteProtected(const std::string& path, const struct stat& st) {
    if ((st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return true;
    }
    return ::access(path.c_str(), W_OK) != 0;
}

// The file a save of path replaces: path itself or, through symbolic links, the file they lead
// to, which need not exist yet. Replacing the link instead would leave the real file as it was.
// False (errno set) when the links loop or cannot be read.
bool SaveTarget(const std::string& path, std::string& target) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = std::move(at);  // a plain file, or none yet
            return true;
        }
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        if (next.is_relative()) next = std::filesystem::path(at).parent_path() / next;
        at = next.string();
    }
    errno = ELOOP;
    return false;
}

// Creates the temporary file of a save, never through a link: a name left at that place (by a
// save of an earlier process with the same id, or planted) is removed, not followed. A file
// that replaces an existing one is private until it gets that file's owner and mode.
int CreateTemp(const std::string& tmp, bool replaces) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const mode_t mode = replaces ? 0600 : 0666;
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

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    return WriteFileAtomic(path, [bytes](const ByteSink& put) { return put(bytes); });
}

bool WriteFileAtomic(const std::string& path,
                     const std::function<bool(const ByteSink& put)>& produce) {
    std::string target;
    if (!SaveTarget(path, target)) return false;
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    if (replaces && WriteProtected(target, old)) return false;
    std::string tmp = target + ".tmp" + std::to_string(::getpid());
    const int fd = CreateTemp(tmp, replaces);
    if (fd < 0) return false;
    if (replaces) KeepIdentity(fd, old);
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
    if (err == 0 && std::rename(tmp.c_str(), target.c_str()) != 0) failed();
    if (err == 0) {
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
