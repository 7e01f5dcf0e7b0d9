// nolv-run loads a project as the desktop program does: the project's unit set is the one its
// reports use, the project is known by its whole path, and a file that cannot be used is
// named with its reason, without the usage text of a wrong command line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "hydraulics/solver/run_driver.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "shared/files.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::RunTool;

TEST(ToolLoad, ProjectKeepsItsUnitSetAndItsPath) {
    const std::string project = e2e::CraftedFixture(
        "feed_line_product", {{"\"\\GEN\",0,\"UNITS\"", "\"\\GEN\",0,\"UNITS\",\"British\""}},
        "british");
    // Given as a roundabout relative path, known by its whole normal one.
    const fs::path here = fs::current_path();
    const fs::path parent = fs::path(project).parent_path();
    const std::string relative =
        (fs::relative(parent, here) / ".." / parent.filename() / "british.hnx").string();
    auto run = RunTool(relative, "", "british");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string rtf = ReadText(run.dir + "/resulth.rtf");
    EXPECT_NE(rtf.find("FILE NAME  : " + project + " \\par"), std::string::npos);
    EXPECT_NE(rtf.find("\r\n" + project + "\\par}"), std::string::npos);  // the footer
    // The profile's units row in the British set.
    EXPECT_NE(rtf.find("lb/h        lb/ft3  cP     in"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("kg/h"), std::string::npos);
    EXPECT_EQ(rtf.find("kPag"), std::string::npos);
    EXPECT_NE(ReadText(run.dir + "/british.solved.hnx").find("\"UNITS\",\"British\""),
              std::string::npos);
}

TEST(ToolLoad, FileFaultsSayWhyWithoutTheUsage) {
    const std::string project = e2e::Fixture("feed_line_product");
    const struct {
        const char* name;
        std::string project, args;
        std::function<void(const std::string& dir)> prepare;
        std::string message;
    } cases[] = {
        {"project is a folder", fs::path(project).parent_path().string(), "", {}, "is not a file"},
        {"project missing", "/nonexistent/project.hnx", "", {}, "file not found"},
        {"output under a file",
         project,
         "--out " + project + "/out",
         {},
         "cannot make folder " + project + "/out"},
        // A folder where the solved project goes: the safe save cannot put its file there.
        {"solved project cannot be written", project, "",
         [](const std::string& dir) {
             fs::create_directories(dir + "/feed_line_product.solved.hnx");
         },
         "cannot write "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = RunTool(c.project, c.args, "fault", c.prepare);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("nolv-run: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
    }
    // A wrong command line still shows how to write it.
    auto usage = RunTool(project, "--mode 4", "fault");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("usage: nolv-run PROJECT"), std::string::npos) << usage.err;
}

// A project the user may not read (root reads everything).
TEST(ToolLoad, UnreadableProjectSaysWhy) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    const std::string project = e2e::CraftedFixture("feed_line_product", {}, "locked");
    ::chmod(project.c_str(), 0);
    auto run = RunTool(project, "", "locked");
    ::chmod(project.c_str(), 0644);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot be read: Permission denied"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
}

// The paths of the command line are taken as they stand: a "\" is a character of a name there,
// as the file system has it (only the settings' folder texts are written with "\").
TEST(ToolLoad, CommandLinePathsAreTakenAsTheyStand) {
    const std::string base = e2e::OutDir("backslash");
    fs::create_directories(base + "/p\\q");
    const std::string project = base + "/p\\q/v\\w.hnx";
    fs::copy_file(e2e::Fixture("valve_rating"), project);
    const std::string settings = base + "/s\\t.ini";
    std::ofstream(settings, std::ios::binary) << "[Defaults]\r\nMethodFit=2K\r\n";
    const std::string out = base + "/o\\x";
    auto run = RunTool(project, "--settings " + settings + " --out " + out, "backslash_run");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* name : {"resulth.rtf", "runlog.txt", "v\\w.solved.hnx"})
        EXPECT_TRUE(fs::is_regular_file(out + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(base + "/o")) << "written under o/x";
    EXPECT_NE(ReadText(out + "/v\\w.solved.hnx").find("\"\\GEN\",0,\"MFIT\",\"2K\""),
              std::string::npos);
}

// A project whose file has lines the reader passed over is refused before the solve, by the
// tool and by the desktop's run alike, with each line named in the run log as an "Error!"
// line and the count in the verdict.
TEST(ToolLoad, LinesPassedOverRefuseTheRun) {
    const struct {
        const char* name;
        std::string from, to;
        std::string logged;  // after "Error! <project>: "
    } cases[] = {
        {"unknown keyword", "\"\\PIPE\",2,\"LEN\"", "\"\\PIPE\",2,\"LXN\",30,\"m\"",
         "Line = 18 ignored : Key for equipment \\PIPE not recognized. Input = LXN"},
        {"number out of range", "\"\\FEED\",1,\"PRES\"",
         "\"\\FEED\",1,\"PRES\",\"1e400\",0,\"kPag\"",
         "Line = 24 refused : \\FEED 1 (F1) PRES holds a number out of range in every case. "
         "Input = 1e400"},
        {"a word for no number", "\"\\VALVE\",1,\"OPEN\"", "\"\\VALVE\",1,\"OPEN\",\"50;nan\",0",
         "Line = 35 refused : \\VALVE 1 (FV-1) OPEN holds a word for not-a-number or infinity in "
         "case 2. Input = 50;nan"},
        {"a decimal comma", "\"\\FEED\",1,\"PRES\"", "\"\\FEED\",1,\"PRES\",\"400,5\",0,\"kPag\"",
         "Line = 24 refused : \\FEED 1 (F1) PRES holds a comma that is no thousands separator in "
         "every case. Input = 400,5"},
        {"a number item inf", "\"\\FEED\",1,\"NOZL\"",
         "\"\\FEED\",1,\"NOZL\",1,-inf,\"m\",0,0,0,0,\"kPag\"",
         "Line = 23 ignored : \\FEED 1 (F1) NOZL holds a word for not-a-number or infinity. Input "
         "= -inf"},
        {"a line short of its unit label", "\"\\PIPE\",2,\"LEN\"", "\"\\PIPE\",2,\"LEN\",50",
         "Line = 18 refused : \\PIPE 2 (L2) LEN lacks its unit label \"m\"."},
        {"fractions beyond a stream's components", "\"\\PIPE\",2,\"LEN\"",
         "\"\\PIPE\",2,\"COMP3\",0,0.5,0,0,0,0,0,0,0,0",
         "Line = 18 ignored : \\PIPE L2 COMP3 names components beyond the 30 a stream holds: their "
         "fractions were dropped (1 composition line of the file)."},
    };
    const std::string verdict = "Runlog - Problem solution NOT reached. 1 project lines ignored.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project =
            e2e::CraftedFixture("valve_rating", {{c.from, c.to}}, "passed_over");
        auto run = RunTool(project, "", "passed_over_run");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, verdict + "\nRun log: 2 error lines\nReports: 0 error lines\n");
        const std::string log = ReadText(run.dir + "/runlog.txt");
        EXPECT_NE(log.find("\r\nError! " + project + ": " + c.logged + "\r\n"), std::string::npos)
            << log;
        EXPECT_NE(log.find("\r\nError! 1 project lines ignored.\r\n"), std::string::npos) << log;
        // Told while loading, without a button to press.
        EXPECT_NE(run.err.find("1 project lines ignored."), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Press OK"), std::string::npos) << run.err;
        // No solved project: it would leave the passed-over line out and run clean.
        EXPECT_FALSE(fs::exists(run.dir + "/passed_over.solved.hnx"));
        EXPECT_NE(run.err.find("no solved project written"), std::string::npos) << run.err;

        // The desktop program loads and runs the same way.
        ScriptedHost host;
        ScopedHost scope(host);
        SetAppFolder(NOLV_APP_DIR);
        ASSERT_TRUE(LoadProjectWithoutWindow(project, ""));
        gDirData = e2e::OutDir("passed_over_desktop") + "/";
        gResume = 0;
        EXPECT_EQ(Hydr_Sim(1).verdict, verdict);
        SetAppFolder("");
    }
}

// Under a limit on the size of a file the tool writes, a write that goes past it fails as any
// failed write does: the tool names every file it could not write, the run log among them
// whatever else failed, and ends with status 2, its own output whole. The report it could not
// write is absent, not cut short. A run log it could not
// write is not said to hold its error lines.
TEST(ToolLoad, AFileSizeLimitIsAWriteError) {
    const struct {
        const char* fixture;
        long long limit;
        bool logWritten;
    } cases[] = {
        {"valve_rating", 16 * 1024, true},
        // A run log longer than the limit, lost with the report and the solved project.
        {"gas_choke", 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto run = RunTool(e2e::Fixture(c.fixture), "", "size_limit", {}, c.limit);
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.out.find("Case 1: "), std::string::npos) << run.out;
        std::vector<std::string> named = {"resulth.rtf", std::string(c.fixture) + ".solved.hnx"};
        if (!c.logWritten) named.push_back("runlog.txt");
        for (const std::string& name : named)
            EXPECT_NE(run.err.find("nolv-run: cannot write " + run.dir + "/" + name +
                                   ": File too large\n"),
                      std::string::npos)
                << name << "\n"
                << run.err;
        EXPECT_EQ(run.err.find("runlog.txt") == std::string::npos, c.logWritten) << run.err;
        // The report's error line, and the solved project's save that failed: an error line
        // of the run too, in its log where the log is written.
        const std::string said = c.logWritten ? "\nRun log: 2 error lines\n"
                                              : "\nRun log: not fully written (2 error lines)\n";
        EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
        EXPECT_EQ(ReadText(run.dir + "/runlog.txt").empty(), !c.logWritten);
        if (c.logWritten) {
            EXPECT_NE(ReadText(run.dir + "/runlog.txt")
                          .find("Error! The solved project was not written: " + run.dir + "/" +
                                c.fixture + ".solved.hnx: File too large."),
                      std::string::npos)
                << ReadText(run.dir + "/runlog.txt");
        }
        // A report is whole or absent, and no temporary file stays behind.
        for (const auto& e : fs::directory_iterator(run.dir)) {
            const std::string left = e.path().filename().string();
            EXPECT_TRUE(left == "runlog.txt" || left == "nolv.lock") << left;
        }
    }
}

// Result files the user made links of stay links: the run writes into the files they lead to,
// which keep their permission bits.
TEST(ToolLoad, ResultFilesAreWrittenThroughTheirLinks) {
    const std::string targets = e2e::OutDir("linked_targets");
    const char* const names[] = {"resulth.rtf", "runlog.txt", "resultm.rtf",
                                 "valve_rating.solved.hnx"};
    auto run = RunTool(e2e::Fixture("valve_rating"), "", "linked", [&](const std::string& dir) {
        for (const char* name : names) {
            const std::string target = targets + "/" + name;
            std::ofstream(target, std::ios::binary) << "last run";
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
            fs::create_symlink(target, dir + "/" + name);
        }
    });
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_symlink(run.dir + "/" + name));
        EXPECT_EQ(fs::status(targets + "/" + name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(ReadText(targets + "/resulth.rtf").rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(ReadText(targets + "/runlog.txt").rfind("RunLog.", 0), 0u);
    EXPECT_EQ(ReadText(targets + "/resultm.rtf"), "");  // a hydraulics run leaves it empty
    EXPECT_EQ(ReadText(targets + "/valve_rating.solved.hnx").rfind("\"NOLV_", 0), 0u);
}

// The write rule at work in a run, with real links in the output folder: a link is followed
// only where it belongs to the user (or root) and leads to an existing regular file of the
// user that may be written. Anything else ends the run with status 2 before a result is
// written, the file and the reason said, and what the link leads to stays as it was (not
// made, not emptied, a device or FIFO not replaced). A second user's links need root, who
// gives them away with lchown.
TEST(ToolLoad, ResultFilesNeverFollowAnotherUsersOrABrokenLink) {
    const bool root = ::geteuid() == 0;
    constexpr uid_t kOther = 4242;
    const std::string home = e2e::OutDir("link_home");
    struct Case {
        const char* name;
        bool needsRoot;
        const char* file;                   // the result file the link stands for
        std::function<std::string()> make;  // makes what the link leads to, gives its path
        bool othersLink;
        const char* why;
    };
    auto regular = [&](const char* name, mode_t mode) {
        return [&home, name, mode] {
            const std::string p = home + "/" + name;
            std::ofstream(p, std::ios::binary) << "precious";
            ::chmod(p.c_str(), mode);
            return p;
        };
    };
    const Case cases[] = {
        {"another user's link to my file", true, "resulth.rtf", regular("thesis.txt", 0600), true,
         "a symbolic link of another user"},
        {"another user's link to my missing file", true, "runlog.txt",
         [&] { return home + "/.profile"; }, true, "a symbolic link of another user"},
        {"another user's link for the solved project", true, "valve_rating.solved.hnx",
         regular("notes.txt", 0600), true, "a symbolic link of another user"},
        {"dangling report", false, "resulth.rtf", [&] { return home + "/missing.rtf"; }, false,
         "a symbolic link that leads to no file"},
        {"dangling solved project", false, "valve_rating.solved.hnx",
         [&] { return home + "/missing.hnx"; }, false, "a symbolic link that leads to no file"},
        {"run log to a FIFO", false, "runlog.txt",
         [&] {
             const std::string p = home + "/fifo";
             ::mkfifo(p.c_str(), 0600);
             return p;
         },
         false, "a symbolic link to something that is no regular file"},
        {"solved project to a device", true, "valve_rating.solved.hnx",
         [&] {
             const std::string p = home + "/zero";
             ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 5));
             return p;
         },
         false, "a symbolic link to something that is no regular file"},
        {"report to a read-only file", false, "resulth.rtf", regular("readonly.rtf", 0444), false,
         "Permission denied"},
        {"solved project to a read-only file", false, "valve_rating.solved.hnx",
         regular("readonly.hnx", 0444), false, "Permission denied"},
        {"report to another user's file", true, "resultm.rtf",
         [&] {
             const std::string p = regular("theirs.rtf", 0666)();
             (void)::chown(p.c_str(), kOther, kOther);
             return p;
         },
         false, "a symbolic link to a file of another user"},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root) continue;
        SCOPED_TRACE(c.name);
        fs::remove_all(home);
        fs::create_directories(home);
        const std::string target = c.make();
        const fs::file_type kind = fs::symlink_status(target).type();
        auto run =
            RunTool(e2e::Fixture("valve_rating"), "", "link_rule", [&](const std::string& dir) {
                const std::string link = dir + "/" + c.file;
                fs::create_symlink(target, link);
                if (c.othersLink) {
                    ASSERT_EQ(::lchown(link.c_str(), kOther, kOther), 0);
                }
            });
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.err.find(run.dir + "/" + c.file + ": " + c.why), std::string::npos)
            << run.err;
        EXPECT_EQ(fs::symlink_status(target).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(ReadText(target), "precious");
        }
        EXPECT_TRUE(fs::is_symlink(run.dir + "/" + c.file));
        // Nothing of the run went elsewhere either.
        for (const auto& e : fs::directory_iterator(home)) EXPECT_EQ(e.path().string(), target);
    }
}

// The output folder goes by the write rule too: a symbolic link of another user on the way to
// it, the folder's own name or one of its folders, is refused and named before anything is
// made or written, by the tool (status 2) and by the desktop's run alike, and the private
// folder it leads to stays as it was. The user's own link is followed. Needs root, who gives
// the link away with lchown.
TEST(ToolLoad, OutputFolderNeverGoesThroughAnotherUsersLink) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
    constexpr uid_t kOther = 4242;
    const std::string base = e2e::OutDir("folder_links");
    const std::string rootonly = base + "/rootonly";
    const struct {
        const char* name;
        const char* link;  // under base, to rootonly
        const char* out;   // the output folder, under base
        bool others;
    } cases[] = {
        {"--out itself another user's link", "results", "results", true},
        {"another user's link as a folder of --out", "shared", "shared/results", true},
        {"--out the user's own link", "mine", "mine", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(rootonly);
        fs::create_directories(rootonly);
        fs::permissions(rootonly, fs::perms::owner_all);
        const std::string kept = rootonly + "/resultm.rtf";
        std::ofstream(kept, std::ios::binary) << "precious";
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
        const std::string link = base + "/" + c.link;
        fs::remove(link);
        fs::create_symlink(rootonly, link);
        if (c.others) {
            ASSERT_EQ(::lchown(link.c_str(), kOther, kOther), 0);
        }
        const std::string out = base + "/" + c.out;
        auto run = RunTool(e2e::Fixture("valve_rating"), "--out " + out, "folder_links_run");
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(rootonly))
            left.push_back(e.path().filename().string());
        if (!c.others) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(e2e::ReadText(rootonly + "/runlog.txt").rfind("RunLog.", 0), 0u);
            continue;
        }
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_NE(run.err.find("nolv-run: cannot make folder " + out +
                               ": through a symbolic link of another user: " + link + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(left, std::vector<std::string>{"resultm.rtf"});
        EXPECT_EQ(e2e::ReadText(kept), "precious");

        // The desktop's run into the same folder: refused in a box that names the link.
        ScriptedHost host;
        ScopedHost scope(host);
        SetAppFolder(NOLV_APP_DIR);
        ASSERT_TRUE(LoadProjectWithoutWindow(e2e::Fixture("valve_rating"), ""));
        gDirData = out + "/";
        gResume = 0;
        const RunSummary s = Hydr_Sim(1);
        SetAppFolder("");
        EXPECT_TRUE(s.refused);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.back().text,
                  "Error! The run is refused: " + out +
                      "/nolv.lock: through a symbolic link of another user: " + link + ".");
        EXPECT_EQ(e2e::ReadText(kept), "precious");
        EXPECT_FALSE(fs::exists(rootonly + "/nolv.lock"));
    }
}

// Another user's regular files at the result names of a shared (1777) folder, world-writable,
// and the private project of a user with umask 077: whether root or a second user runs it, the
// run is refused before anything is written, every such file named with its owner, and each
// stays as it was, its owner's, with its mode and text (nothing of the run in it, nothing of
// it given away). Another user's lock file, FIFO, folder or symbolic link at the lock's name
// there refuses the run, naming its kind and owner (root, who could take the link away, too). Needs
// root, who makes the other user's files and starts the second user's run.
TEST(ToolLoad, AnotherUsersFilesAtResultNamesAreRefusedAndNamed) {
    if (const std::string why = e2e::OtherUserCannotRun(); !why.empty()) GTEST_SKIP() << why;
    constexpr uid_t kOther = 4242, kSecond = 4243;
    const std::string project = e2e::SharedCopy(e2e::Fixture("valve_rating"), "their_names.hnx");
    const char* const theirs[] = {"resulth.rtf", "runlog.txt", "their_names.solved.hnx"};
    for (const uid_t runner : {uid_t{0}, kSecond}) {
        SCOPED_TRACE(runner == 0 ? "run by root" : "run by a second user");
        ASSERT_EQ(::chown(project.c_str(), runner, runner), 0);
        ASSERT_EQ(::chmod(project.c_str(), 0600), 0);
        auto plant = [&](const std::string& dir, const char* name) {
            const std::string p = dir + "/" + name;
            std::ofstream(p, std::ios::binary) << "theirs";
            ASSERT_EQ(::chown(p.c_str(), kOther, kOther), 0);
            ASSERT_EQ(::chmod(p.c_str(), 0666), 0);
        };
        auto shared = [](const std::string& dir) { ASSERT_EQ(::chmod(dir.c_str(), 01777), 0); };
        auto unchanged = [&](const std::string& p) {
            struct stat st {};
            ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
            EXPECT_EQ(st.st_uid, kOther) << p;
            EXPECT_EQ(st.st_mode & 07777, 0666u) << p;
            EXPECT_EQ(ReadText(p), "theirs") << p;
        };
        e2e::ToolLaunch launch;
        launch.user = runner;
        launch.prepare = [&](const std::string& dir) {
            shared(dir);
            for (const char* name : theirs) plant(dir, name);
        };
        const mode_t mask = ::umask(077);
        auto run = e2e::RunToolWith(project, "", "their_names_run", launch);
        ::umask(mask);
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        for (const char* name : theirs) {
            EXPECT_NE(run.err.find("nolv-run: cannot write " + run.dir + "/" + name +
                                   ": a file of another user (uid 4242)\n"),
                      std::string::npos)
                << name << "\n"
                << run.err;
            unchanged(run.dir + "/" + name);
        }
        // Nothing of the refused run stays, its lock file neither, which would refuse the
        // folder's next run.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(run.dir))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"resulth.rtf", "runlog.txt",
                                                  "their_names.solved.hnx"}));

        // Whatever of theirs stands at the lock's name, its kind and owner are said.
        for (const char* kind : {"file", "FIFO", "folder", "symbolic link"}) {
            SCOPED_TRACE(kind);
            const std::string what = kind;
            launch.prepare = [&](const std::string& dir) {
                shared(dir);
                const std::string lock = dir + "/nolv.lock";
                if (what == "file") plant(dir, "nolv.lock");
                if (what == "FIFO") ::mkfifo(lock.c_str(), 0666);
                if (what == "folder") fs::create_directory(lock);
                if (what == "symbolic link") fs::create_symlink(dir + "/their_target", lock);
                ASSERT_EQ(::lchown(lock.c_str(), kOther, kOther), 0);
            };
            auto locked = e2e::RunToolWith(project, "", "their_lock_run", launch);
            EXPECT_EQ(locked.exitCode, 2) << locked.out << locked.err;
            EXPECT_EQ(locked.err, "nolv-run: the run is refused: " + locked.dir + "/nolv.lock: a " +
                                      what + " of another user (uid 4242)\n");
            struct stat st {};
            ASSERT_EQ(::lstat((locked.dir + "/nolv.lock").c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, kOther);
            if (what == "file") unchanged(locked.dir + "/nolv.lock");
            EXPECT_FALSE(fs::exists(locked.dir + "/runlog.txt"));
        }
    }
}

// The longest name a run writes is the solved project's temporary name
// ("<name>.solved.hnx.tmp<pid>"): a project whose solved project's name fits the folder but
// whose temporary name does not is refused before the run, naming the file, and nothing is run.
TEST(ToolLoad, ANameTooLongForItsTemporaryNameIsRefusedBeforeTheRun) {
    const std::string name(244, 'p');  // "<name>.solved.hnx" is 255 bytes long
    const std::string project = e2e::CraftedFixture("valve_rating", {}, name);
    auto run = RunTool(project, "", "long_name_run");
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_EQ(run.err, "nolv-run: cannot write " + run.dir + "/" + name +
                           ".solved.hnx: File name too long\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(run.dir)) << "the refused run left its lock file";
}

// The settings a run reads are the user's or none: a value it cannot read (a decimal comma, a
// word, a number beyond its type, an iteration limit that is not whole, a method outside its
// list) or a settings file it cannot read, or reads no key of, ends it with status 2 before
// anything is written, naming the file, the key and why; what it can read it runs with. A
// thousands comma reads as one: the atmosphere's 101,325 kPa is then the run's own check's to
// refuse.
TEST(ToolLoad, SettingsAreReadOrTheRunIsRefused) {
    const std::string base = e2e::OutDir("settings_files");
    std::string utf16 = "\xFF\xFE";  // UTF-16LE, its byte-order mark first
    for (char ch : std::string("[Defaults]\r\nPatm=80\r\n")) utf16 += {ch, '\0'};
    const struct {
        const char* name;
        std::string text;  // after "[Defaults]", or the whole file
        int exit;
        std::string said;  // after "<file>: " on stderr, or in the run log
        bool whole = false;
    } cases[] = {
        {"a site at altitude", "Patm=80", 0, ""},
        // A key no reading knows runs on the default, said (keys compare in any case).
        {"a misspelled key", "Patn=80\r\nMAXITER=20\r\nTop=10", 0,
         ": keys not recognised, their settings keep the defaults: Patn"},
        {"a decimal comma", "soserror=0,0001", 2,
         "soserror = 0,0001: a comma that is no thousands separator"},
        {"a decimal comma in a damping", "gHydrDamp=0,5", 2,
         "gHydrDamp = 0,5: a comma that is no thousands separator"},
        {"a count that is not whole", "MaxIter=1.5", 2, "MaxIter = 1.5: not a whole number"},
        {"a count beyond 16 bits", "MaxIter=32768", 2, "MaxIter = 32768: a number out of range"},
        {"a word", "Patm=abc", 2, "Patm = abc: a word that is no number"},
        {"not a number", "Patm=nan", 2, "Patm = nan: a word for not-a-number or infinity"},
        {"beyond a double", "soserror=1e400", 2, "soserror = 1e400: a number out of range"},
        {"more than a settings file holds", "Patm=80\r\n" + std::string(kMaxIniFileBytes, ';'), 2,
         "File too large"},
        {"a thousands comma", "Patm=101,325", 1, "Atmospheric pressure"},
        {"a method outside its list", "MethodValveFlashLiq=fl", 2,
         "MethodValveFlashLiq = fl: not one of its choices, 2Phase or FL"},
        {"a file in UTF-16", utf16, 2,
         "no key of a section [Defaults] can be read in it (settings files are Windows-1252 or "
         "UTF-8 text)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string settings = base + "/Nolv.ini";
        std::ofstream(settings, std::ios::binary | std::ios::trunc)
            << (c.whole ? c.text : "[Defaults]\r\n" + c.text + "\r\n");
        auto run =
            RunTool(e2e::Fixture("feed_line_product"), "--settings " + settings, "settings_run");
        EXPECT_EQ(run.exitCode, c.exit) << run.out << run.err;
        if (c.exit == 2) {
            EXPECT_EQ(run.err, "nolv-run: cannot read settings " + settings + ": " + c.said + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(fs::is_empty(run.dir)) << "written before the refusal";
        } else if (c.exit == 1) {
            EXPECT_NE(ReadText(run.dir + "/runlog.txt").find(c.said), std::string::npos);
        } else if (!c.said.empty()) {
            EXPECT_EQ(run.err, "nolv-run: settings " + settings + c.said + "\n");
            EXPECT_EQ(ReadText(run.dir + "/feed_line_product.solved.hnx").find("\"PATM\",80,"),
                      std::string::npos);
        } else {
            EXPECT_EQ(run.err, "");
            EXPECT_NE(ReadText(run.dir + "/feed_line_product.solved.hnx").find("\"PATM\",80,"),
                      std::string::npos);
        }
    }
}

// An empty value (a script's unset variable) is no value: refused as a missing one, with the
// usage, before anything is written, never taken as the default folder or settings.
TEST(ToolLoad, AnEmptyValueIsNoValue) {
    const struct {
        const char* option;
        const char* said;
    } cases[] = {{"--out", "nolv-run: --out takes a folder\n"},
                 {"--settings", "nolv-run: --settings takes a file\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        e2e::ToolLaunch launch;
        launch.more = {c.option, ""};
        launch.noOut = true;
        auto run = e2e::RunToolWith(e2e::Fixture("feed_line_product"), "", "empty_value", launch);
        EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
        EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: nolv-run PROJECT"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A project that stands at a result name of its output folder, by its own name or through a
// link, would be written over by its own run: refused, naming the file, before anything is
// written; the project stays as it was.
TEST(ToolLoad, AProjectAtAResultNameIsRefused) {
    const std::string text = ReadText(e2e::Fixture("feed_line_product"));
    for (const char* name : {"runlog.txt", "resulth.rtf", "resultm.rtf"}) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(name) + (linked ? " (a link to the project)" : ""));
            const std::string dir = e2e::OutDir("own_name");
            const std::string elsewhere = e2e::OutDir("own_name_project") + "/p.hnx";
            const std::string project = linked ? elsewhere : dir + "/" + name;
            auto run = RunTool(project, "--out " + dir, "own_name", [&](const std::string&) {
                std::ofstream(linked ? elsewhere : project, std::ios::binary) << text;
                if (linked) fs::create_symlink(elsewhere, dir + "/" + name);
            });
            EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
            EXPECT_EQ(run.err, "nolv-run: cannot write " + dir + "/" + name +
                                   ": it is the project being run\n");
            EXPECT_EQ(ReadText(project), text);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        }
    }
}

// A read that finds no room (a limit on the address space) ends as any unreadable project
// does: exit 2, said, nothing written, never a crash. A project whose count of lines the
// limit cannot hold, run under a sweep of limits from one too small to start in to one that
// runs it (in the normal build: the sanitizer build's shadow memory takes no such limit; it
// fails chosen allocations of the reader instead, FileFaultsTest).
TEST(ToolLoad, AReadThatRunsOutOfMemoryEndsAsAnUnreadableProject) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build takes no limit on its address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer build takes no limit on its address space";
#endif
#endif
    const std::string project = e2e::CraftedFixture(
        "pump_to_vessel", {{"\"\\PIPE\",0,\"NUM\",", "\"\\PIPE\",0,\"NUM\",9999"}}, "pipes_9999");
    int refused = 0, ran = 0;
    for (long long mb = 16; mb <= 128; mb += 8) {
        SCOPED_TRACE(std::to_string(mb) + " MB");
        e2e::ToolLaunch launch;
        launch.addressLimit = mb << 20;
        auto run = e2e::RunToolWith(project, "", "address_limit", launch);
        ASSERT_EQ(run.signal, 0) << run.out << run.err;
        if (run.exitCode == 2) {
            ++refused;
            const bool said = run.err.find("cannot read project") != std::string::npos ||
                              run.err.find("out of memory") != std::string::npos;
            EXPECT_TRUE(said) << run.err;
            EXPECT_TRUE(fs::is_empty(run.dir)) << run.err;
        } else {
            ++ran;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(ran, 0);
}

// A user without HOME and without an account entry, whose private folder's name in the
// temporary folder is taken: the results go to a folder made for the run, and the tool says
// which. Needs root to run as a user without an account.
TEST(ToolLoad, ResultsInAFolderMadeForTheRunAreSaidWhere) {
    if (const std::string why = e2e::OtherUserCannotRun(); !why.empty()) GTEST_SKIP() << why;
    constexpr uid_t kNobody = 4244;
    const std::string project = e2e::SharedCopy(e2e::Fixture("valve_rating"), "homeless.hnx");
    const std::string tmp = test::SharedDir("homeless_tmp", true);
    // Another user came first.
    fs::create_directories(tmp + "/nolv-home-" + std::to_string(kNobody));
    e2e::ToolLaunch launch;
    launch.user = kNobody;
    launch.noOut = true;
    launch.unset = {"HOME", "XDG_DATA_HOME"};
    launch.set = {{"TMPDIR", tmp}};
    auto run = e2e::RunToolWith(project, "", "homeless_run", launch);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string lead = "Results in " + tmp + "/nolv-home-" + std::to_string(kNobody) + "-";
    ASSERT_EQ(run.out.rfind(lead, 0), 0u) << run.out;
    const std::string folder = run.out.substr(11, run.out.find('\n') - 11);
    EXPECT_TRUE(folder.ends_with("/.local/share/Nolv/Nolv_35/")) << folder;
    EXPECT_EQ(ReadText(folder + "runlog.txt").rfind("RunLog.", 0), 0u);
    EXPECT_TRUE(fs::exists(folder + "homeless.solved.hnx"));
}

// Result files made afresh are no more open than the project they come from (within the
// umask), and a result file the user has given a mode keeps it through the next run, although
// the run removes it and writes it anew.
TEST(ToolLoad, ResultFilesKeepTheirModeAndThatOfTheProject) {
    const std::string project = e2e::CraftedFixture("valve_rating", {}, "private");
    fs::permissions(project, fs::perms::owner_read | fs::perms::owner_write);
    const mode_t mask = ::umask(022);
    const std::string dir = e2e::OutDir("private_results");
    const char* const names[] = {"resulth.rtf", "runlog.txt", "private.solved.hnx", "nolv.lock"};
    auto modes = [&] {
        std::vector<unsigned> m;
        for (const char* name : names) {
            struct stat st {};
            m.push_back(::stat((dir + "/" + name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0);
        }
        return m;
    };
    auto first = RunTool(project, "--out " + dir, "private_run");
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(modes(), (std::vector<unsigned>{0600, 0600, 0600, 0600}));
    {
        // The desktop's run of the project (without a report writer here): its run log and
        // lock are private too.
        ScriptedHost host;
        ScopedHost scope(host);
        SetAppFolder(NOLV_APP_DIR);
        ASSERT_TRUE(LoadProjectWithoutWindow(project, ""));
        gDirData = e2e::OutDir("private_desktop") + "/";
        gResume = 0;
        EXPECT_TRUE(RunClean(Hydr_Sim(1)));
        SetAppFolder("");
        for (const char* name : {"runlog.txt", "nolv.lock"})
            EXPECT_EQ(fs::status(gDirData + name).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << name;
    }
    // The user opens the report to the group, the project to everyone.
    ::chmod((dir + "/resulth.rtf").c_str(), 0640);
    ::chmod((dir + "/runlog.txt").c_str(), 0604);
    fs::permissions(project, fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    auto second = RunTool(project, "--out " + dir, "private_run");
    ::umask(mask);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(modes(), (std::vector<unsigned>{0640, 0604, 0600, 0600}));
}

// A run that solved no case (refused at the count of specifications) writes no solved project,
// which would hold the starting estimates; it says so.
TEST(ToolLoad, ARunThatSolvedNoCaseWritesNoSolvedProject) {
    const std::string project = e2e::CraftedFixture(
        "valve_rating", {{"\"\\PROD\",1,\"PRES\"", "\"\\PROD\",1,\"PRES\",\"\",0,\"kPag\""}},
        "unsolved");
    auto run = RunTool(project, "", "unsolved_run");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(ReadText(run.dir + "/runlog.txt").find("Error! Number of Specs less than Variables."),
              std::string::npos);
    EXPECT_FALSE(fs::exists(run.dir + "/unsolved.solved.hnx"));
    EXPECT_NE(run.err.find("nolv-run: no case was solved; no solved project written"),
              std::string::npos)
        << run.err;
}

// What runs cut short left goes with the next complete run into the folder, a run that solved
// or one its check refused: the temporary files of every result name (a killed balance run's
// report among them, up to that report's whole size) on which no save holds its lock,
// whatever process id their name holds. A save in progress in another process (here this
// test, holding the lock under an id the run does not know), a name without the random part
// (no save's, whatever process its digits name) and another name's (another project's solved
// project) stay.
TEST(ToolLoad, ACompleteRunRemovesWhatRunsCutShortLeft) {
    const std::string unsolved = e2e::CraftedFixture(
        "feed_line_product", {{"\"\\PROD\",1,\"PRES\"", "\"\\PROD\",1,\"PRES\",\"\",0,\"kPag\""}},
        "cut_short");
    for (const std::string& project : {e2e::Fixture("feed_line_product"), unsolved}) {
        SCOPED_TRACE(project);
        const std::string mine = fs::path(project).stem().string() + ".solved.hnx",
                          other = project == unsolved ? "feed_line_product.solved.hnx"
                                                      : "cut_short.solved.hnx";
        const std::string stale[] = {"resultm.rtf.tmp999999999-0a1b2c3d",
                                     "resulth.rtf.tmp999999998-zz00zz00",
                                     "resultm.rtf.tmp1-0a1b2c3d",  // a live id, no lock
                                     mine + ".tmp999999999-abcdefgh"};
        const std::string kept[] = {"resulth.rtf.tmp990000000-0a1b2c3d",  // locked
                                    "resultm.rtf.tmp1",          // no random part, a live id
                                    "resulth.rtf.tmp999999997",  // no random part, no process
                                    mine + ".tmp999999996",
                                    other + ".tmp999999999-abcdefgh",
                                    "notes.txt.tmp999999999-0a1b2c3d"};
        int locked = -1;
        auto run = RunTool(project, "", "cut_short_run", [&](const std::string& dir) {
            for (const std::string& n : stale) std::ofstream(dir + "/" + n) << "partial";
            for (const std::string& n : kept) std::ofstream(dir + "/" + n) << "keep";
            locked = ::open((dir + "/" + kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(locked, LOCK_EX), 0);
        });
        ::close(locked);
        EXPECT_EQ(run.exitCode, project == unsolved ? 1 : 0) << run.out << run.err;
        for (const std::string& n : stale) EXPECT_FALSE(fs::exists(run.dir + "/" + n)) << n;
        for (const std::string& n : kept) EXPECT_EQ(ReadText(run.dir + "/" + n), "keep") << n;
    }
}

// A run removes only what is its own. A file the run was handed, named as a temporary of one of
// the run's result names in its --out folder (even one of the form saves make, on which no save
// holds a lock): the project, or the settings file beside a project "p.hnx"; and a user's file
// beside the results named as the solved project's temporary without the random part, stay as
// they were, in modes 1 and 3 and in a run its check refuses.
TEST(ToolLoad, ARunRemovesOnlyWhatIsItsOwn) {
    const std::string unsolved = e2e::CraftedFixture(
        "separator_balance", {{"\"\\PROD\",1,\"PRES\"", "\"\\PROD\",1,\"PRES\",\"\",0,\"kPag\""}},
        "refused");
    struct Row {
        std::string name, mode, fixture;
        int exitCode;
        bool settings = false;  // the name is the settings file's, not the project's
    };
    const Row rows[] = {
        {"resulth.rtf.tmp99999", "1", e2e::Fixture("separator_balance"), 0},
        {"runlog.txt.tmp99999", "1", e2e::Fixture("separator_balance"), 0},
        {"resultm.rtf.tmp99999", "3", e2e::Fixture("separator_balance"), 0},
        {"resulth.rtf.tmp99999", "3", e2e::Fixture("separator_balance"), 0},
        {"resultm.rtf.tmp999999999-0a1b2c3d", "3", e2e::Fixture("separator_balance"), 0},
        {"runlog.txt.tmp99999", "1", unsolved, 1},
        {"p.hnx", "1", e2e::Fixture("separator_balance"), 0},
        {"runlog.txt.tmp99999-settings", "1", e2e::Fixture("separator_balance"), 0, true},
        {"resulth.rtf.tmp1-0a1b2c3d", "3", e2e::Fixture("separator_balance"), 0, true},
        {"resultm.rtf.tmp12-settings", "3", e2e::Fixture("separator_balance"), 0, true},
        {"p.solved.hnx.tmp123-settings", "1", e2e::Fixture("separator_balance"), 0, true},
        {"runlog.txt.tmp99999-settings", "1", unsolved, 1, true},
    };
    int k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + (row.settings ? " (settings)" : "") + " in mode " + row.mode +
                     " of " + row.fixture);
        const std::string dir = e2e::OutDir("own_only_" + std::to_string(++k));
        fs::create_directories(dir);
        const std::string project = dir + "/" + (row.settings ? "p.hnx" : row.name);
        fs::copy_file(row.fixture, project);
        const std::string text = ReadText(project);
        std::string args = "--mode " + row.mode + " --out " + dir;
        const std::string settings = dir + "/" + row.name;
        const std::string settingsText = "[Defaults]\r\nMaxIter=20\r\n";
        if (row.settings) {
            std::ofstream(settings, std::ios::binary) << settingsText;
            args += " --settings " + settings;
        }
        const std::string user =
            dir + "/" + fs::path(project).stem().string() + ".solved.hnx.tmp999999998";
        std::ofstream(user) << "the user's";
        auto run = RunTool(project, args, "own_only_run");
        EXPECT_EQ(run.exitCode, row.exitCode) << run.out << run.err;
        EXPECT_EQ(ReadText(project), text);
        if (row.settings) {
            EXPECT_EQ(ReadText(settings), settingsText);
        }
        EXPECT_EQ(ReadText(user), "the user's");
    }
}

// A project that lists components under a flash method without component data of its own (a
// name the program does not have, "None") has its components refused at the load, said once per
// component; a run in any mode counts that as an error (the balance's modes refuse it), and a
// method written in another case or with blanks around it is the method.
TEST(ToolLoad, AFlashMethodWithoutComponentDataIsAnErrorOfEveryMode) {
    struct Row {
        const char* method;
        const char* mode;
        int exitCode;
    };
    const Row rows[] = {
        {"abc", "1", 1}, {"abc", "3", 1}, {"PPP", "1", 1}, {"None", "1", 1}, {" nOLv ", "1", 0}};
    int k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.method) + " in mode " + row.mode);
        const std::string project =
            e2e::CraftedFixture("separator_balance",
                                {{"\"\\GEN\",0,\"MFLASH\"",
                                  std::string("\"\\GEN\",0,\"MFLASH\",\"") + row.method + "\""}},
                                "flash_method_" + std::to_string(++k));
        auto run = RunTool(project, std::string("--mode ") + row.mode, "flash_method_run");
        EXPECT_EQ(run.exitCode, row.exitCode) << run.out << run.err;
        const std::string log = ReadText(run.dir + "/runlog.txt");
        if (row.exitCode == 0) {
            EXPECT_EQ(run.err.find("Error!"), std::string::npos) << run.err;
            continue;
        }
        EXPECT_NE(run.err.find("Error!"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Run log: 0 error lines"), std::string::npos) << run.out;
        if (std::string(row.mode) == "1") {
            EXPECT_NE(log.find(std::string("Error! Flash method \"") + row.method +
                               "\" does not support this operation"),
                      std::string::npos)
                << log;
        }
    }
}

// A fault found while the project's component data are loaded (a coefficient file refused
// or damaged, a pseudo-component the project lacks) is said at the load, before the run
// empties its log: the run logs it again as its own, counts it and ends exit 1 in every mode.
TEST(ToolLoad, FaultsOfTheComponentDataAreFaultsOfTheRun) {
    const std::string program = e2e::ProgramFolder("component_data_program");
    const std::string kijPath = fs::path(program).parent_path().string() + "/Lib/propkij.lib";
    const std::string shipped = ReadText(std::string(NOLV_APP_DIR) + "/Lib/propkij.lib");
    // The shipped file with its end record, and one more record ahead of it (a pair of the
    // project's, pentane and hexane, which the file lacks).
    const size_t end = shipped.rfind("\"\\END\",");
    ASSERT_NE(end, std::string::npos);
    const int records = std::stoi(shipped.substr(end + 7));
    const std::string withNan = shipped.substr(0, end) + "\"\\KIJ\",20,23,nan,\"x\"\r\n\"\\END\"," +
                                std::to_string(records + 1) + "\r\n";
    std::string noise;
    for (uint32_t x = 7; noise.size() < 40000;) {
        x = x * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(x >> 16));
    }
    const std::string fixture = "c5c6_bubble_point_fl_valve";
    struct Case {
        const char* what;
        std::string kij;         // propkij.lib
        const char* components;  // the project's list, when not its own
        std::string said;        // the fault, on an "Error!" line of the run log
    };
    const Case cases[] = {
        {"a refused coefficient", withNan, nullptr,
         "line " + std::to_string(records + 1) +
             ": Kij of components 20 and 23 is not a finite number (nan)."},
        {"an empty file", "", nullptr, "the file holds no record"},
        {"a file cut at a record's end", shipped.substr(0, end), nullptr,
         "the file ends without its \\END record"},
        {"bytes of no text", noise, nullptr, "Kij key not recognized"},
        {"a pseudo-component the project lacks", shipped, "20,23,9004",
         "Pseudo-component 9004 is not defined."},
    };
    // Mode 2 balances a solved project.
    const auto solved = RunTool(e2e::Fixture(fixture), "--mode 1", "component_data_solved");
    ASSERT_EQ(solved.exitCode, 0) << solved.out << solved.err;
    int k = 0;
    for (const Case& c : cases) {
        std::ofstream(kijPath, std::ios::binary) << c.kij;
        for (const char* mode : {"1", "2", "3"}) {
            SCOPED_TRACE(std::string(c.what) + " in mode " + mode);
            std::string project = std::string(mode) == "2"
                                      ? solved.dir + "/" + fixture + ".solved.hnx"
                                      : e2e::Fixture(fixture);
            if (c.components) {
                // The project with the list given in place of its own.
                std::string text = ReadText(project);
                const std::string head = "\"\\GEN\",0,\"COMP0\",";
                const size_t from = text.find(head);
                ASSERT_NE(from, std::string::npos);
                text.replace(from, text.find('\r', from) - from,
                             head + c.components + ",0,0,0,0,0,0,0");
                project = e2e::OutDir("component_data_" + std::to_string(++k)) + "/p.hnx";
                std::ofstream(project, std::ios::binary) << text;
            }
            e2e::ToolLaunch launch;
            launch.program = program;
            const auto run = e2e::RunToolWith(project, std::string("--mode ") + mode,
                                              "component_data_run", launch);
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            // Said at the load, and again in the run's own log, on an error line it counts.
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
            const std::string log = ReadText(run.dir + "/runlog.txt");
            const size_t at = log.find(c.said);
            ASSERT_NE(at, std::string::npos) << log;
            EXPECT_NE(log.rfind("Error!", at), std::string::npos);
            EXPECT_LT(at - log.rfind("Error!", at), 200u) << log;
            EXPECT_EQ(run.out.find("Run log: 0 error lines"), std::string::npos) << run.out;
        }
    }
}

// A second run into an output folder whose results another run is writing is refused at
// once, with the reason, and leaves that run's files alone.
TEST(ToolLoad, ASecondRunIntoTheSameFolderIsRefused) {
    const std::string dir = e2e::OutDir("locked_folder");
    fs::create_directories(dir);
    std::ofstream(dir + "/runlog.txt", std::ios::binary) << "the other run's log";
    {
        ResultFolderLock other(dir);  // the other run, in this process
        ASSERT_TRUE(other.Held());
        auto run = RunTool(e2e::Fixture("valve_rating"), "--out " + dir, "locked_folder_run");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("nolv-run: the run is refused: " + dir +
                               "/nolv.lock: another run is writing its results into this folder"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(ReadText(dir + "/runlog.txt"), "the other run's log");
        EXPECT_FALSE(fs::exists(dir + "/valve_rating.solved.hnx"));
    }
    // Once it has ended, the folder is free again.
    auto run = RunTool(e2e::Fixture("valve_rating"), "--out " + dir, "locked_folder_run");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace nolv
