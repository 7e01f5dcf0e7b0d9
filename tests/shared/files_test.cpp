#include "shared/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/folders.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nolv_files_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        gRunning = 0;
    }
    void TearDown() override {
        SetAppFolder("");
        fs::remove_all(dir_);
    }
    std::string Make(const std::string& name, const std::string& text = "x") {
        std::string p = (dir_ / name).string();
        std::ofstream(p) << text;
        return p;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : host_.messages) t.push_back(m.text);
        return t;
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
    fs::path dir_;
};

TEST_F(FilesTest, ExpandDirVarsOnEveryVariable) {
    SetAppFolder("/opt/nolv");
    struct Case {
        const char* tmpl;
        std::string want;
    } cases[] = {
        {"{app}\\Lib\\", "/opt/nolv/Lib/"},
        {"{app}", "/opt/nolv/"},
        {"{appdata}\\Nolv", ConfigHome() + "/Nolv/"},
        {"{localappdata}\\Nolv\\", DataHome() + "/Nolv/"},
        {"{commonappdata}\\Nolv\\Nolv_35\\", DataHome() + "/Nolv/Nolv_35/"},
        {"{commondocuments}\\Nolv", DocumentsFolder() + "/Nolv/"},
        {"/data/projects", "/data/projects/"},
        {"/data/projects/", "/data/projects/"},
        {"x {app}", "x {app}/"},  // a variable counts only at the very beginning
        {"", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandDirVars(c.tmpl), c.want) << c.tmpl;
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(FilesTest, UnknownVariableIsShownAndKept) {
    SetAppFolder("/opt/nolv");
    EXPECT_EQ(ExpandDirVars("{App}\\Lib\\"), "{App}/Lib/");
    EXPECT_EQ(ExpandDirVars("{temp}"), "{temp}/");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Error! Invalid directory path variable.",
                                                 "Error! Invalid directory path variable."}));
}

TEST_F(FilesTest, SystemFolderFallsBackToTheUserDefaultNotTheRoot) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    std::string saved = oldData ? oldData : "";
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ExpandDirVars("{commonappdata}\\Nolv\\"), HomeFolder() + "/.local/share/Nolv/");
    if (oldData) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    EXPECT_EQ(GetFolderPath(99), "");
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"The folder ID 99 is invalid or could not be created."}));
}

TEST_F(FilesTest, MakeFolderCreatesMissingLevelsOrSaysWhyNot) {
    std::string deep = (dir_ / "a" / "b" / "c").string() + "\\";
    fs::create_directories(dir_ / "a");
    EXPECT_TRUE(MakeFolder(deep));
    EXPECT_TRUE(fs::is_directory(dir_ / "a" / "b" / "c"));
    EXPECT_TRUE(MakeFolder(deep));  // existing: nothing to do, nothing shown
    EXPECT_TRUE(host_.messages.empty());

    std::string file = Make("plain");
    EXPECT_FALSE(MakeFolder(file + "/sub/"));
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Error = 76 : Path not found\r\nFolder: " + file + "/sub/");
}

TEST_F(FilesTest, FileDeleteReportsWhetherTheFileIsGone) {
    std::string p = Make("resulth.rtf");
    EXPECT_TRUE(FileDelete(p));
    EXPECT_FALSE(fs::exists(p));
    EXPECT_TRUE(FileDelete(p));  // missing: nothing to do, nothing shown
    EXPECT_TRUE(host_.messages.empty());

    fs::create_directories(dir_ / "folder.rtf");
    const std::string folder = (dir_ / "folder.rtf").string();
    const std::string said =
        "Error! Deleting file. Close report in Word before running "
        "simulation. " +
        folder + ": no regular file (a folder, device, FIFO or socket).";
    EXPECT_FALSE(FileDelete(folder));
    EXPECT_EQ(Texts(), (std::vector<std::string>{said + "\r\nPress OK to resume."}));
    // During a run the same failure goes to the log, not to a box.
    gRunning = -1;
    gRunLog.clear();
    EXPECT_FALSE(FileDelete(folder));
    gRunning = 0;
    EXPECT_EQ(gRunLog, "\r\n" + said);
    gRunLog.clear();
    EXPECT_EQ(host_.messages.size(), 1u);
}

// A result file that is a link to a file elsewhere: the link stays, and the file it leads to is
// emptied in place, keeping its mode. A link that leads nowhere is refused (the write rule)
// and stays, with nothing made where it leads.
TEST_F(FilesTest, FileDeleteKeepsALinkAndEmptiesItsFile) {
    const std::string target = Make("kept.rtf", "last run");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const std::string link = (dir_ / "resulth.rtf").string();
    fs::create_symlink(target, link);
    EXPECT_TRUE(FileDelete(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(host_.messages.empty());
    const std::string dangling = (dir_ / "runlog.txt").string();
    fs::create_symlink(dir_ / "not_yet.txt", dangling);
    EXPECT_FALSE(FileDelete(dangling));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(dir_ / "not_yet.txt"));
    EXPECT_EQ(
        Texts(),
        (std::vector<std::string>{
            "Error! Deleting file. Close report in Word before running simulation. " + dangling +
            ": a symbolic link that leads to no file.\r\nPress OK to "
            "resume."}));
}

// A folder's lock is a file of the folder's own: a symbolic link at its name is never
// followed but put aside for the lock file, so two folders whose lock names lead to one file
// do not refuse each other, and the file they led to stays as it was.
TEST_F(FilesTest, TheLockIsNeverTakenThroughALink) {
    const std::string shared = Make("shared.lock", "kept");
    for (const char* d : {"one", "two"}) {
        fs::create_directories(dir_ / d);
        fs::create_symlink(shared, dir_ / d / "nolv.lock");
    }
    const ResultFolderLock one((dir_ / "one").string());
    const ResultFolderLock two((dir_ / "two").string());
    EXPECT_TRUE(one.Held()) << one.Fault();
    EXPECT_TRUE(two.Held()) << two.Fault();
    for (const char* d : {"one", "two"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / d / "nolv.lock"))) << d;
    EXPECT_EQ(fs::file_size(shared), 4u);
}

// A run refused before it writes anything withdraws its lock: the lock file goes where this
// run made it, and stays where it stood before or another holder in the process still holds
// the lock. The folder is free at once either way.
TEST_F(FilesTest, AWithdrawnLockLeavesOnlyWhatStoodThere) {
    const struct {
        const char* name;
        bool stoodThere;
        bool nested;
        bool left;
    } cases[] = {
        {"made by the run", false, false, false},
        {"there before", true, false, true},
        {"held twice", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        fs::create_directories(folder);
        if (c.stoodThere) std::ofstream(folder / "nolv.lock") << "";
        ResultFolderLock lock(folder.string());
        ASSERT_TRUE(lock.Held()) << lock.Fault();
        {
            std::unique_ptr<ResultFolderLock> inner;
            if (c.nested) inner = std::make_unique<ResultFolderLock>(folder.string());
            lock.Withdraw();
            EXPECT_FALSE(lock.Held());
            EXPECT_EQ(fs::exists(folder / "nolv.lock"), c.left);
        }
        const ResultFolderLock next(folder.string());
        EXPECT_TRUE(next.Held()) << next.Fault();
    }
}

TEST_F(FilesTest, OpeningGoesThroughAFileUrl) {
    std::string doc = Make("my report #1.rtf");
    FileOpenShell(doc);
    OpenDocument(doc);
    std::string url = "file://" + dir_.string() + "/my%20report%20%231.rtf";
    EXPECT_EQ(host_.opened, (std::vector<std::string>{url, url}));
    EXPECT_EQ(host_.doEvents, 1);
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(FilesTest, OpeningFailures) {
    struct Case {
        bool shell;  // FileOpenShell, else OpenDocument
        std::string path;
        const char* message;
    } cases[] = {
        {true, (dir_ / "none.rtf").string(), "File not found. Run hydraulics/HMB to create file."},
        {true, dir_.string(), "File not found. Run hydraulics/HMB to create file."},
        {false, "", "Error! File not found."},
        {false, (dir_ / "none.pdf").string(), "Error! File not found."},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        c.shell ? FileOpenShell(c.path) : OpenDocument(c.path);
        ASSERT_EQ(host_.messages.size(), 1u) << c.path;
        EXPECT_EQ(host_.messages[0].text, c.message);
    }
    EXPECT_TRUE(host_.opened.empty());

    host_.messages.clear();
    host_.openResult = false;
    OpenDocument(Make("a.pdf"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Error! No file associated."}));
}

TEST_F(FilesTest, ProgramsAndScriptsOpenOnlyAfterYes) {
    std::string exe = Make("tool.bin.data");
    fs::permissions(exe, fs::perms::owner_exec, fs::perm_options::add);
    std::vector<std::string> risky = {Make("setup.sh"), Make("app.desktop"),
                                      Make("notes.txt", "#!/bin/sh\nrm -rf ~\n"), exe,
                                      Make("RUN.PY")};
    for (const std::string& p : risky) {
        host_.messages.clear();
        host_.opened.clear();
        host_.script = {MsgAnswer::No};
        OpenDocument(p);
        ASSERT_EQ(host_.messages.size(), 1u) << p;
        EXPECT_EQ(host_.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(host_.opened.empty()) << p;
        host_.script = {MsgAnswer::Yes};
        FileOpenShell(p);
        EXPECT_EQ(host_.opened.size(), 1u) << p;
    }
}

TEST_F(FilesTest, GetShortName) {
    std::string p = Make("x.txt");
    EXPECT_EQ(GetShortName((dir_ / "." / "x.txt").string()), p);
    EXPECT_EQ(GetShortName((dir_ / "y.txt").string()), "");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Error retrieving short file name."}));
}

}  // namespace
}  // namespace nolv
