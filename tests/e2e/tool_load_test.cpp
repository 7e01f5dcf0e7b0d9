// nolv-run loads a project as the desktop program does: the project's unit set is the one its
// reports use, the project is known by its whole path, and a file that cannot be used is
// named with its reason, without the usage text of a wrong command line.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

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

}  // namespace
}  // namespace nolv
