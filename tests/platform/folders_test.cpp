#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace nolv {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and restores them afterwards.
class EnvGuard {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Folders, XdgVariablesAndTheirDefaults) {
    EnvGuard env;
    env.Set("HOME", "/home/tester");
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_DATA_HOME", "relative/ignored");
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(SystemFolder(kFolderAppData), "/home/tester/.config");
    EXPECT_EQ(SystemFolder(kFolderLocalAppData), "/home/tester/.local/share");
    EXPECT_EQ(SystemFolder(kFolderCommonAppData), "/home/tester/.local/share");
    EXPECT_EQ(SystemFolder(kFolderCommonDocuments), "/home/tester/Documents");
    EXPECT_EQ(SystemFolder(5), "");
    env.Set("XDG_CONFIG_HOME", "/cfg/");
    env.Set("XDG_DATA_HOME", "/data");
    EXPECT_EQ(SystemFolder(kFolderAppData), "/cfg");
    EXPECT_EQ(SystemFolder(kFolderCommonAppData), "/data");
}

TEST(Folders, DocumentsFromUserDirsFile) {
    fs::path cfg = fs::temp_directory_path() / ("nolv_cfg_" + std::to_string(::getpid()));
    fs::create_directories(cfg);
    std::ofstream(cfg / "user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EnvGuard env;
    env.Set("HOME", "/home/tester");
    env.Set("XDG_CONFIG_HOME", cfg.c_str());
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(DocumentsFolder(), "/home/tester/Dokumente");
    fs::remove_all(cfg);
}

TEST(Folders, AppFolderIsTheExecutablesDirectoryUnlessOverridden) {
    EXPECT_EQ(fs::path(AppFolder()), fs::canonical("/proc/self/exe").parent_path());
    SetAppFolder("C:\\prog\\nolv\\");
    EXPECT_EQ(AppFolder(), "C:/prog/nolv");
    SetAppFolder("");
    EXPECT_EQ(fs::path(AppFolder()), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace nolv
