#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/file_io.h"

namespace nolv {

namespace {

std::string gAppOverride;

std::string NoTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// An XDG variable counts only when set to an absolute path.
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v && v[0] == '/') return NoTrailingSlash(v);
    return {};
}

// Value of XDG_DOCUMENTS_DIR in user-dirs.dirs ("$HOME/..." or an absolute path).
std::string UserDirsDocuments() {
    std::string bytes;
    if (!ReadFileBytes(ConfigHome() + "/user-dirs.dirs", bytes)) return {};
    for (const std::string& line : SplitLines(bytes)) {
        std::string_view l(line);
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
        if (l.substr(0, key.size()) != key) continue;
        l.remove_prefix(key.size());
        if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
        std::string v(l);
        if (v.rfind("$HOME", 0) == 0) v = HomeFolder() + v.substr(5);
        if (!v.empty() && v[0] == '/') return NoTrailingSlash(v);
    }
    return {};
}

}  // namespace

std::string AppFolder() {
    if (!gAppOverride.empty()) return gAppOverride;
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

void SetAppFolder(const std::string& folder) {
    gAppOverride = NoTrailingSlash(SlashPath(folder));
}

namespace {

// A folder that only this user may enter: a real folder (no link), the user's own, with no
// permission for group or others.
bool OwnPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// The home of a user without HOME and without an account entry: "nolv-home-<uid>" in the
// temporary folder, made private where it is missing; when that name holds anything but a
// private folder of the user (another user came first, a link), a fresh private folder of this
// process. Never a folder another user can reach into.
// The folder PrivateHome made for this process, once made.
std::mutex gFreshMutex;
std::string gFresh;

std::string PrivateHome() {
    const char* t = std::getenv("TMPDIR");
    const std::string tmp = t && t[0] == '/' ? NoTrailingSlash(t) : std::string("/tmp");
    const std::string own = tmp + "/nolv-home-" + std::to_string(::geteuid());
    ::mkdir(own.c_str(), 0700);  // never follows a link at the name
    if (OwnPrivateFolder(own)) return own;
    const std::lock_guard<std::mutex> hold(gFreshMutex);
    if (gFresh.empty() || !OwnPrivateFolder(gFresh)) {
        // Where none can be made, the name stays one that does not exist, in a folder the user
        // cannot write: results fail to be written there, and nothing goes elsewhere.
        gFresh = own + "-XXXXXX";
        ::mkdtemp(gFresh.data());
    }
    return gFresh;
}

}  // namespace

std::string HomeFolder() {
    const char* h = std::getenv("HOME");
    if (h && h[0]) return NoTrailingSlash(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return NoTrailingSlash(pw->pw_dir);
    return PrivateHome();
}

bool HomeFolderIsFresh() {
    const std::lock_guard<std::mutex> hold(gFreshMutex);
    return !gFresh.empty();
}

std::string ConfigHome() {
    std::string v = AbsoluteEnv("XDG_CONFIG_HOME");
    return v.empty() ? HomeFolder() + "/.config" : v;
}

std::string DataHome() {
    std::string v = AbsoluteEnv("XDG_DATA_HOME");
    return v.empty() ? HomeFolder() + "/.local/share" : v;
}

std::string DocumentsFolder() {
    std::string v = AbsoluteEnv("XDG_DOCUMENTS_DIR");
    if (v.empty()) v = UserDirsDocuments();
    return v.empty() ? HomeFolder() + "/Documents" : v;
}

std::string SystemFolder(int32_t id) {
    switch (id) {
        case kFolderAppData:
            return ConfigHome();
        case kFolderLocalAppData:
        case kFolderCommonAppData:
            return DataHome();
        case kFolderCommonDocuments:
            return DocumentsFolder();
        default:
            return {};
    }
}

std::string SlashPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace nolv
