#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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

std::string HomeFolder() {
    const char* h = std::getenv("HOME");
    if (h && h[0]) return NoTrailingSlash(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return NoTrailingSlash(pw->pw_dir);
    return "/tmp";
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
