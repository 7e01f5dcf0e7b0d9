#include "platform/folders.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "sandbox/shared_root.h"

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

// A user with no HOME and no account entry gets a home only that user may enter, in the
// temporary folder: made private where it is missing, and never one that another user made
// first or a link put at its name. Needs root, who becomes a user without an entry in a child.
TEST(Folders, WithoutHomeOrAccountTheHomeIsPrivate) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become a user without an account entry";
    if (test::SharedRoot().empty()) GTEST_SKIP() << test::SharedRootMissing();
    uid_t uid = 54321;
    while (::getpwuid(uid)) ++uid;
    // The user's temporary folder, which that user must reach.
    const fs::path tmp = test::SharedDir("nolv_home", true);
    const fs::path own = tmp / ("nolv-home-" + std::to_string(uid));
    // What stands at the user's name before: nothing, a folder of another user, that user's
    // link to it.
    const struct {
        const char* name;
        std::function<void()> plant;
        bool atItsName;  // the home is the one at the user's name
    } cases[] = {
        {"nothing there", [] {}, true},
        {"another user's folder",
         [&] {
             fs::create_directories(own);
             fs::permissions(own, fs::perms::all);
             ASSERT_EQ(::chown(own.c_str(), 4242, 4242), 0);
         },
         false},
        {"another user's link",
         [&] {
             fs::create_directories(tmp / "theirs");
             fs::permissions(tmp / "theirs", fs::perms::owner_all);
             fs::create_symlink(tmp / "theirs", own);
             ASSERT_EQ(::lchown(own.c_str(), 4242, 4242), 0);
             ASSERT_EQ(::chown((tmp / "theirs").c_str(), uid, uid), 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(own);
        fs::remove_all(own);
        fs::remove_all(tmp / "theirs");
        c.plant();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ::unsetenv("HOME");
            ::unsetenv("XDG_DATA_HOME");
            ::setenv("TMPDIR", tmp.c_str(), 1);
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(1);
            const std::string said = HomeFolder() + "\n" + DataHome();
            const bool written =
                ::write(fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(fds[1]);
        std::string said;
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            said.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string home = said.substr(0, said.find('\n'));
        EXPECT_EQ(said.substr(said.find('\n') + 1), home + "/.local/share");
        EXPECT_EQ(home == own.string(), c.atItsName) << home;
        EXPECT_EQ(fs::path(home).parent_path(), tmp) << home;
        struct stat st {};
        ASSERT_EQ(::lstat(home.c_str(), &st), 0) << home;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, uid);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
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
