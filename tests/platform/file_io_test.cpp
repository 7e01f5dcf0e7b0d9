#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace nolv {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nolv_file_io_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        SetFileFaultHook({});
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// A read failure keeps the system's reason, so a caller can tell a missing file from one that
// cannot be read.
TEST_F(FileIoTest, ReadFailuresTellWhy) {
    std::ofstream(Path("there.txt")) << "text";
    SetFileFaultHook([&](FileOp op, const std::string& p) {
        return op == FileOp::Read && p == Path("there.txt") ? EACCES : 0;
    });
    const struct {
        std::string path;
        int err;
    } cases[] = {
        {Path("missing.txt"), ENOENT},
        {Path("missing/deeper.txt"), ENOENT},
        {dir_.string(), EISDIR},
        {Path("there.txt"), EACCES},
    };
    for (const auto& c : cases) {
        std::string bytes = "untouched";
        errno = 0;
        EXPECT_FALSE(ReadFileBytes(c.path, bytes)) << c.path;
        EXPECT_EQ(errno, c.err) << c.path;
        EXPECT_EQ(bytes, "untouched") << c.path;
    }
    SetFileFaultHook({});
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(Path("there.txt"), bytes));
    EXPECT_EQ(bytes, "text");
}

// A full disk during a save: the old file stays whole, no temporary file is left, and the
// reason reaches the caller.
TEST_F(FileIoTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
    const std::string target = Path("project.hnx");
    std::ofstream(target, std::ios::binary) << "old contents";
    SetFileFaultHook([](FileOp op, const std::string&) { return op == FileOp::Write ? ENOSPC : 0; });
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(target, "new contents"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(Slurp(target), "old contents");
    for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "project.hnx");
}

// Temporaries of earlier saves cut short (their process is gone) go with the next good save of
// the same file; a live process's temporary, other files' and other names stay.
TEST_F(FileIoTest, GoodSaveRemovesStaleTemporaries) {
    const std::string target = Path("project.hnx");
    const char* stale[] = {"project.hnx.tmp999999999", "project.hnx.tmp4194304"};
    const char* kept[] = {"project.hnx.tmp1", "project.hnx.tmpx12", "project.hnx.tmp",
                          "other.hnx.tmp999999999", "project.hnx.tmp12345678901"};
    for (const char* n : stale) std::ofstream(Path(n)) << "partial";
    for (const char* n : kept) std::ofstream(Path(n)) << "keep";
    ASSERT_TRUE(WriteFileAtomic(target, "saved"));
    EXPECT_EQ(Slurp(target), "saved");
    for (const char* n : stale) EXPECT_FALSE(fs::exists(Path(n))) << n;
    for (const char* n : kept) EXPECT_TRUE(fs::exists(Path(n))) << n;
}

// A save made piece by piece lands whole or not at all: a write that fails on a later piece
// (a disk that fills up during the save), a producer that gives up and one that throws all
// keep the old file and leave no temporary behind.
TEST_F(FileIoTest, StreamedSaveIsAllOrNothing) {
    const std::string target = Path("project.hnx");
    const struct {
        const char* name;
        int failOnPiece;   // the hook fails this write (1-based), 0 never
        bool giveUp;       // the producer returns false after its pieces
        bool throwAtEnd;   // the producer throws after its pieces
        bool saved;
        int err;
    } cases[] = {
        {"whole", 0, false, false, true, 0},
        {"disk full on the third piece", 3, false, false, false, ENOSPC},
        {"producer gives up", 0, true, false, false, EIO},
        {"producer throws", 0, false, true, false, 0},
    };
    for (const auto& c : cases) {
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "old contents";
        int pieces = 0;
        SetFileFaultHook([&](FileOp op, const std::string&) {
            return op == FileOp::Write && ++pieces == c.failOnPiece ? ENOSPC : 0;
        });
        int accepted = 0;
        auto produce = [&](const ByteSink& put) {
            for (const char* piece : {"one,", "two,", "three,", "four"}) {
                if (!put(piece)) break;  // stops as soon as the disk says no
                ++accepted;
            }
            if (c.throwAtEnd) throw std::runtime_error("formatting failed");
            return !c.giveUp;
        };
        errno = 0;
        bool saved = false;
        if (c.throwAtEnd)
            EXPECT_THROW(WriteFileAtomic(target, produce), std::runtime_error) << c.name;
        else
            saved = WriteFileAtomic(target, produce);
        EXPECT_EQ(saved, c.saved) << c.name;
        if (!c.saved && c.err != 0) {
            EXPECT_EQ(errno, c.err) << c.name;
        }
        if (c.failOnPiece) {
            EXPECT_EQ(accepted, c.failOnPiece - 1) << c.name;
        }
        EXPECT_EQ(Slurp(target), c.saved ? "one,two,three,four" : "old contents") << c.name;
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename(), "project.hnx") << c.name;
    }
}

}  // namespace
}  // namespace nolv
