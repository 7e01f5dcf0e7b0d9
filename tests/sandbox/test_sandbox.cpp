// Every test binary runs with its own data, settings and documents folders: a test that
// reaches a user folder without setting it (a run log flushed to the default data folder,
// settings saved by a dialog) writes into a folder of its own under TMPDIR, never into the
// user's real ones, and works with a HOME that cannot be written. The nolv-run processes the
// end-to-end tests start inherit the same folders. Removed when the binary ends.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

struct Sandbox {
    fs::path root;

    Sandbox() {
        std::error_code ec;
        root = fs::temp_directory_path(ec) / ("nolv_test_user_" + std::to_string(::getpid()));
        if (ec) return;
        const struct {
            const char* variable;
            const char* folder;
        } folders[] = {{"XDG_DATA_HOME", "data"},
                       {"XDG_CONFIG_HOME", "config"},
                       {"XDG_CACHE_HOME", "cache"},
                       {"XDG_STATE_HOME", "state"},
                       {"XDG_DOCUMENTS_DIR", "documents"}};
        for (const auto& f : folders) {
            const fs::path dir = root / f.folder;
            fs::create_directories(dir, ec);
            ::setenv(f.variable, dir.c_str(), 1);
        }
    }
    ~Sandbox() {
        std::error_code ec;
        // A child process (fork without exec) leaves the folder to its parent.
        if (!root.empty() && root.filename() == "nolv_test_user_" + std::to_string(::getpid()))
            fs::remove_all(root, ec);
    }
};

const Sandbox gSandbox;

}  // namespace
