#pragma once
// A folder every user may enter, for tests that act as a second user (root starting a child as
// another uid): the test's own folders under TMPDIR, its build and its checkout may lie in a
// folder only their owner may enter (root's home is 0700 on Debian, so is a folder made by
// mktemp), where that user cannot reach a program, a project or an output folder.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace nolv::test {

namespace shared_root_detail {

namespace fs = std::filesystem;

// Why another user cannot pass through every level of the folder ("" when it can).
inline std::string Closed(const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) return folder.string() + ": " + ec.message();
    for (fs::path p = real;; p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return p.string() + " cannot be looked at";
        if ((st.st_mode & S_IXOTH) == 0) return p.string() + " is closed to other users";
        if (p == p.root_path()) return {};
    }
}

struct Root {
    fs::path path;
    std::string why;
    pid_t owner = ::getpid();

    Root() {
        std::vector<fs::path> candidates;
        std::error_code ec;
        const fs::path tmp = fs::temp_directory_path(ec);
        if (!ec) candidates.push_back(tmp);
        for (const char* p : {"/tmp", "/var/tmp", "/dev/shm"}) candidates.emplace_back(p);
        for (const fs::path& c : candidates) {
            const std::string closed = Closed(c);
            if (!closed.empty()) {
                why += (why.empty() ? "" : "; ") + closed;
                continue;
            }
            const fs::path made = c / ("nolv_shared_" + std::to_string(owner));
            fs::remove_all(made, ec);
            if (!fs::create_directory(made, ec) || ::chmod(made.c_str(), 0755) != 0) {
                why += (why.empty() ? "" : "; ") + made.string() + " cannot be made";
                continue;
            }
            path = made;
            why.clear();
            return;
        }
        why = "no temporary folder that other users may enter: " + why;
    }
    ~Root() {
        // A child process (fork without exec) leaves the folder to its parent.
        std::error_code ec;
        if (!path.empty() && ::getpid() == owner) fs::remove_all(path, ec);
    }
};

inline const Root& TheRoot() {
    static const Root root;
    return root;
}

}  // namespace shared_root_detail

// This process's folder that every user may enter (0755, removed when the process ends), or
// an empty path when there is no such place; SharedRootMissing then says why.
inline const std::filesystem::path& SharedRoot() {
    return shared_root_detail::TheRoot().path;
}
inline const std::string& SharedRootMissing() {
    return shared_root_detail::TheRoot().why;
}

// A fresh folder of that name under the shared root that every user may enter (0755), or
// one with the sticky bit that every user may write into (01777).
inline std::string SharedDir(const std::string& name, bool everyoneWrites = false) {
    namespace fs = std::filesystem;
    const fs::path d = SharedRoot() / name;
    std::error_code ec;
    fs::remove_all(d, ec);
    fs::create_directories(d, ec);
    ::chmod(d.c_str(), everyoneWrites ? 01777 : 0755);
    return d.string();
}

}  // namespace nolv::test
