// nolv-run loads a project as the desktop program does: the project's unit set is the one its
// reports use, the project is known by its whole path, and a file that cannot be used is
// named with its reason, without the usage text of a wrong command line.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"
#include "hydraulics/solver/run_driver.h"
#include "platform/host.h"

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
         "Line = 24 refused : \\FEED 1 (F1) PRES holds a number out of range. Input = 1e400"},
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
// failed write does: the tool says which file and ends with status 2, its own output whole.
TEST(ToolLoad, AFileSizeLimitIsAWriteError) {
    auto run = RunTool(e2e::Fixture("valve_rating"), "", "size_limit", {}, 16 * 1024);
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("Case 1: "), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("nolv-run: cannot write " + run.dir + "/valve_rating.solved.hnx"),
              std::string::npos)
        << run.err;
}

// Result files the user made links of stay links: the run writes into the files they lead to,
// which keep their permission bits.
TEST(ToolLoad, ResultFilesAreWrittenThroughTheirLinks) {
    const std::string targets = e2e::OutDir("linked_targets");
    const char* const names[] = {"resulth.rtf", "runlog.txt", "resultm.rtf"};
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
}

}  // namespace
}  // namespace nolv
