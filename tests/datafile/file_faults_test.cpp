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
#include "model/project.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "support/alloc_faults.h"
#include "support/fill_project.h"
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

// A read that finds no room (an allocation that fails, as under a limit on the address space)
// ends as an unreadable file does, wherever it runs out: false and said, and every kind's
// count within the records its array holds, so that nothing after it (the read's own index
// checks, the next read, the project's end) reaches a record the array never got. Each
// allocation of a read of a project with every kind fails in turn; the sanitizer build
// watches every block meanwhile.
TEST_F(FileFaultsTest, ReadThatRunsOutOfMemoryEndsAsUnreadable) {
    test::FillProject(7);
    const std::string path = (dir_ / "filled.hnx").string();
    ASSERT_TRUE(WriteDataFile(path));
    // A read as every read after the first makes it: the first one makes what later reads
    // keep (the sections' keyword tables, the conversions of repeated texts).
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, path));
    NewProject();
    int64_t total = 0;
    {
        const test::AllocationFaults counting;
        ASSERT_TRUE(ReadDataFile(false, path));
        total = counting.Count();
    }
    ASSERT_GT(total, 50);
    for (int64_t at = 1; at <= total; ++at) {
        NewProject();
        host_.messages.clear();
        bool read = true, failed = false;
        {
            const test::AllocationFaults failing(at);
            read = ReadDataFile(false, path);
            failed = failing.Failed();
        }
        ASSERT_TRUE(failed) << "allocation " << at;
        EXPECT_FALSE(read) << "allocation " << at;
        ASSERT_FALSE(host_.messages.empty()) << "allocation " << at;
        ForEachKind([at](Kind k, const auto& records, int32_t n) {
            EXPECT_EQ(records.size(), static_cast<size_t>(n) + 1)
                << KindWord(k) << ", allocation " << at;
        });
    }
    // The project reads whole again afterwards.
    NewProject();
    EXPECT_TRUE(ReadDataFile(false, path));
}

}  // namespace
}  // namespace nolv
