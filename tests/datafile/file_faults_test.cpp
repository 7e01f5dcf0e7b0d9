// Project files that cannot be read or written say why.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <sstream>

#include "datafile/data_file.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class FileFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nolv_file_faults_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        NewProject();
    }
    void TearDown() override {
        SetFileFaultHook({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(FileFaultsTest, UnreadableProjectIsNotCalledMissing) {
    const std::string denied = (dir_ / "denied.hnx").string();
    std::ofstream(denied) << "\"NOLV_3.5\"\r\n";
    SetFileFaultHook([&](FileOp op, const std::string& p) {
        return op == FileOp::Read && p == denied ? EACCES : 0;
    });
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {(dir_ / "missing.hnx").string(), "Error - File does not exist !"},
        {"", "Error - File does not exist !"},
        {denied, "Error - File cannot be read: Permission denied !"},
        {dir_.string(), "Error - File cannot be read: Is a directory !"},
    };
    for (const auto& c : cases) {
        host_.messages.clear();
        EXPECT_FALSE(ReadDataFile(false, c.path)) << c.path;
        ASSERT_FALSE(host_.messages.empty()) << c.path;
        EXPECT_EQ(host_.messages.back().text, c.message);
    }
}

// A save that fails says why and leaves the old file as it was, without a temporary file: a
// full disk, and a piece of the text that finds no room (an address-space limit), which is
// said as such.
TEST_F(FileFaultsTest, FailedSaveNamesTheReason) {
    const std::string path = (dir_ / "full.hnx").string();
    const struct {
        const char* name;
        std::function<int(FileOp, const std::string&)> hook;
        int err;
        const char* reason;
        const char* message;
    } cases[] = {
        {"disk full",
         [](FileOp op, const std::string&) { return op == FileOp::Write ? ENOSPC : 0; }, ENOSPC,
         "No space left on device",
         "Error writing file = 75 : Path/File access error (No space left on device). Press OK "
         "to clear."},
        {"no room",
         [](FileOp op, const std::string&) -> int {
             if (op == FileOp::Write) throw std::bad_alloc();
             return 0;
         },
         ENOMEM, "Out of memory", "Error writing file = 7 : Out of memory. Press OK to clear."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "old";
        SetFileFaultHook(c.hook);
        const DataFileWrite done = WriteDataFileAlone(path);
        EXPECT_FALSE(done.ok);
        EXPECT_EQ(done.err, c.err);
        EXPECT_EQ(done.reason, c.reason);
        EXPECT_FALSE(FinishDataFileWrite(done));
        ASSERT_FALSE(host_.messages.empty());
        EXPECT_EQ(host_.messages.back().text, c.message);
        std::ifstream f(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "old");
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename(), "full.hnx");
    }
}

// A project far larger than one piece of the streamed save and read: the file holds exactly
// the project's text in the file's code page and reads back to it (names with characters
// outside ASCII throughout), and a disk that fills up part way keeps the old file.
TEST_F(FileFaultsTest, LargeProjectSavesWholeOrNotAtAll) {
    ResizeKind(Kind::Pipe, 600);
    for (int32_t i = 1; i <= 600; ++i) {
        test::SetLineNumber(i, "L" + std::to_string(i));
        test::SetLineName(i, "Kühlwasser \"Süd\" " + std::to_string(i) + " °C");
    }
    const std::string text = WriteDataText();
    ASSERT_GT(text.size(), 1000000u);  // several pieces
    const std::string path = (dir_ / "large.hnx").string();
    auto slurp = [&path] {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    ASSERT_TRUE(WriteDataFile(path));
    EXPECT_EQ(slurp(), Utf8ToCp1252(text));
    // Read back (in pieces as well), the project gives the same text.
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_EQ(WriteDataText(), text);

    int pieces = 0;
    SetFileFaultHook([&pieces](FileOp op, const std::string&) {
        return op == FileOp::Write && ++pieces == 2 ? ENOSPC : 0;
    });
    test::SetLineName(1, "changed");
    EXPECT_FALSE(WriteDataFile(path));
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back().text,
              "Error writing file = 75 : Path/File access error (No space left on device). Press "
              "OK to clear.");
    EXPECT_EQ(slurp(), Utf8ToCp1252(text));
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "large.hnx");
}

}  // namespace
}  // namespace nolv
