#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
    SetFileFaultHook(
        [](FileOp op, const std::string&) { return op == FileOp::Write ? ENOSPC : 0; });
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(target, "new contents"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(Slurp(target), "old contents");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "project.hnx");
}

// Temporaries of earlier saves cut short go with the next good save of the same file; other
// files' and names of another form stay, a name without the random part among them (a user's
// file, whatever process id its digits would be).
TEST_F(FileIoTest, GoodSaveRemovesStaleTemporaries) {
    const std::string target = Path("project.hnx");
    const char* stale[] = {"project.hnx.tmp999999999-abcdefgh", "project.hnx.tmp4194304-0a1b2c3d"};
    const char* kept[] = {"project.hnx.tmp1",
                          "project.hnx.tmpx12",
                          "project.hnx.tmp",
                          "other.hnx.tmp999999999-abcdefgh",
                          "project.hnx.tmp12345678901",
                          "project.hnx.tmp999999999",
                          "project.hnx.tmp4194304"};
    for (const char* n : stale) std::ofstream(Path(n)) << "partial";
    for (const char* n : kept) std::ofstream(Path(n)) << "keep";
    ASSERT_TRUE(WriteFileAtomic(target, "saved"));
    EXPECT_EQ(Slurp(target), "saved");
    for (const char* n : stale) EXPECT_FALSE(fs::exists(Path(n))) << n;
    for (const char* n : kept) EXPECT_TRUE(fs::exists(Path(n))) << n;
}

// A save's temporary name holds a random part no other process can foresee, drawn again when
// the name is taken (here a clash planted on the name's making), up to the last try; nothing
// at a name is removed for it.
TEST_F(FileIoTest, TemporaryNamesAreDrawnAfreshWhereOneIsTaken) {
    const std::string target = Path("project.hnx");
    const std::regex form("project\\.hnx\\.tmp" + std::to_string(::getpid()) + "-[0-9a-z]{8}");
    for (const int clashes : {0, 3, 63, 64}) {
        SCOPED_TRACE(clashes);
        std::vector<std::string> tried;
        SetFileFaultHook([&](FileOp op, const std::string& p) {
            if (op != FileOp::Make) return 0;
            tried.push_back(fs::path(p).filename().string());
            EXPECT_EQ(fs::path(p).parent_path(), dir_);
            return static_cast<int>(tried.size()) <= clashes ? EEXIST : 0;
        });
        errno = 0;
        const bool saved = WriteFileAtomic(target, "saved " + std::to_string(clashes));
        SetFileFaultHook({});
        // 64 names are tried: one made at the last, none after it.
        EXPECT_EQ(saved, clashes < 64);
        EXPECT_EQ(tried.size(), static_cast<size_t>(std::min(clashes + 1, 64)));
        if (!saved) {
            EXPECT_EQ(errno, EEXIST);
            EXPECT_EQ(Slurp(target), "saved 63");
        }
        for (const std::string& name : tried) EXPECT_TRUE(std::regex_match(name, form)) << name;
        std::vector<std::string> distinct = tried;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().filename(), "project.hnx");
    }
}

// Another user's file or folder at the name a save of this process would have had were its
// temporary name foreseeable (".tmp<pid>", in a shared folder with the sticky bit, where the
// user may not remove it): the save goes on and leaves them as they were. Needs root to give
// them away.
TEST_F(FileIoTest, NothingPlantedBesideAFileStopsItsSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    fs::permissions(dir_, fs::perms::all | fs::perms::sticky_bit);
    const std::string old = ".tmp" + std::to_string(::getpid());
    const std::string file = Path("resulth.rtf" + old), folder = Path("project.hnx" + old);
    std::ofstream(file, std::ios::binary) << "theirs";
    fs::create_directory(folder);
    for (const std::string& p : {file, folder}) ASSERT_EQ(::chown(p.c_str(), 4242, 4242), 0);
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomic(Path("project.hnx"), "saved"));
    PendingFile report(Path("resulth.rtf"), true, Durability::Rename);
    const int fd = OpenAppendFile(Path("resulth.rtf"));
    ASSERT_GE(fd, 0) << WriteRefusalText(errno);
    ASSERT_EQ(::write(fd, "report", 6), 6);
    ::close(fd);
    ASSERT_TRUE(report.Commit()) << WriteRefusalText(errno);
    EXPECT_EQ(Slurp(Path("project.hnx")), "saved");
    EXPECT_EQ(Slurp(Path("resulth.rtf")), "report");
    EXPECT_EQ(Slurp(file), "theirs");
    EXPECT_TRUE(fs::is_directory(folder));
}

// The temporaries saves cut short left, of this name and the user's own: every one no save
// holds its lock on, whatever process id its name holds (a process in a process-id space of
// its own, sharing the folder, has ids this one does not know, and a live id here tells
// nothing). A save in progress, in this process or another (whose lock goes with it), another
// name's, another form's (no random part: no save makes such a name, so it is a user's file,
// whether or not a process of its digits lives), a folder or a link at such a name, and
// another user's stay.
TEST_F(FileIoTest, StaleTemporariesGoByTheirLock) {
    const std::string target = Path("resultm.rtf");
    const std::string me = std::to_string(::getpid());
    PendingFile inProgress(target, true, Durability::Rename);
    ASSERT_GE(inProgress.Fd(), 0);
    std::string live;
    for (const auto& e : fs::directory_iterator(dir_)) live = e.path().filename().string();
    ASSERT_TRUE(live.starts_with("resultm.rtf.tmp" + me + "-")) << live;
    {
        // The save holds its lock on the file while it is written.
        const int fd = ::open(Path(live).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
        ::close(fd);
    }
    const char* const stale[] = {"resultm.rtf.tmp999999999-0a1b2c3d",
                                 "resultm.rtf.tmp4194304-zzzzzzzz",
                                 "resultm.rtf.tmp1-0a1b2c3d"};  // init's id, no lock
    const std::string ownStale = "resultm.rtf.tmp" + me + "-00000000";
    const char* const kept[] = {
        "resultm.rtf.tmp1",                    // no random part, a live process's id (init)
        "resultm.rtf.tmp999999998",            // no random part, no process of that id
        "resultm.rtf.tmp999999999-0A1B2C3D",   // not the form: capitals
        "resultm.rtf.tmp999999999-0a1b2c3",    // seven characters
        "resultm.rtf.tmp999999999-0a1b2c3d4",  // nine
        "resultm.rtf.tmp999999999_0a1b2c3d",   // another joint
        "resultm.rtf.tmp1234567890-0a1b2c3d",  // ten digits: no process id
        "resulth.rtf.tmp999999999-0a1b2c3d",   // another name
        "resultm.rtf.tmp-0a1b2c3d",
    };
    for (const char* n : stale) std::ofstream(Path(n)) << "partial";
    std::ofstream(Path(ownStale)) << "partial";
    for (const char* n : kept) std::ofstream(Path(n)) << "keep";
    fs::create_directory(Path("resultm.rtf.tmp999999997-0a1b2c3d"));
    fs::create_symlink(Path("resulth.rtf.tmp999999999-0a1b2c3d"),
                       Path("resultm.rtf.tmp999999996-0a1b2c3d"));
    const bool root = ::geteuid() == 0;
    if (root) {
        std::ofstream(Path("resultm.rtf.tmp999999995-0a1b2c3d")) << "theirs";
        ASSERT_EQ(::chown(Path("resultm.rtf.tmp999999995-0a1b2c3d").c_str(), 4242, 4242), 0);
    }
    // Another process writes a save under an id this one does not know: it holds the lock
    // until it ends.
    const std::string theirs = Path("resultm.rtf.tmp999999990-0a1b2c3d");
    std::ofstream(theirs) << "being written";
    int locked[2], done[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(done[1]);
        const int fd = ::open(theirs.c_str(), O_WRONLY | O_APPEND);
        char c = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        [[maybe_unused]] ssize_t n = ::write(locked[1], &c, 1);
        n = ::read(done[0], &c, 1);  // until the test closes its end
        ::_exit(0);
    }
    ::close(locked[1]);
    ::close(done[0]);
    char c = 0;
    ASSERT_EQ(::read(locked[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    RemoveStaleTemporaries(target);
    for (const char* n : stale) EXPECT_FALSE(fs::exists(Path(n))) << n;
    EXPECT_FALSE(fs::exists(Path(ownStale)));
    for (const char* n : kept) EXPECT_EQ(Slurp(Path(n)), "keep") << n;
    EXPECT_TRUE(fs::exists(Path(live)));
    EXPECT_EQ(Slurp(theirs), "being written");
    EXPECT_TRUE(fs::is_directory(Path("resultm.rtf.tmp999999997-0a1b2c3d")));
    EXPECT_TRUE(fs::is_symlink(Path("resultm.rtf.tmp999999996-0a1b2c3d")));
    if (root) {
        EXPECT_TRUE(fs::exists(Path("resultm.rtf.tmp999999995-0a1b2c3d")));
    }
    // Its lock goes with it, and so does its temporary at the next judging.
    ::close(done[1]);
    ::close(locked[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    RemoveStaleTemporaries(target);
    EXPECT_FALSE(fs::exists(theirs));
    EXPECT_TRUE(fs::exists(Path(live)));
}

// Under a low limit on open files ("ulimit -n 64") every stale temporary of a folder of
// thousands still goes: the sweep holds no more than one open at a time.
TEST_F(FileIoTest, StaleTemporariesAllGoUnderALowLimitOnOpenFiles) {
    const std::string target = Path("resulth.rtf");
    constexpr int kStale = 500;
    for (int k = 0; k < kStale; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "resulth.rtf.tmp999999999-%08x", k);
        std::ofstream(Path(name)) << "partial";
    }
    const pid_t sweeper = ::fork();
    ASSERT_GE(sweeper, 0);
    if (sweeper == 0) {
        const rlimit most{64, 64};
        ::_exit(::setrlimit(RLIMIT_NOFILE, &most) == 0 ? (RemoveStaleTemporaries(target), 0) : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(sweeper, &status, 0), sweeper);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    int left = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        left += e.path().filename().string().starts_with("resulth.rtf.tmp") ? 1 : 0;
    EXPECT_EQ(left, 0);
}

// A file spared from the sweeps (the project a run runs) stays while it is spared, though it
// stands at a temporary name of the form, unlocked, and so does one reached by a link; a
// save's commit, which sweeps its name too, leaves it as well. Once no one spares it, it goes.
TEST_F(FileIoTest, ASparedFileIsNeverTakenForAStaleTemporary) {
    const std::string target = Path("resulth.rtf");
    const std::string project = Path("resulth.rtf.tmp999999999-0a1b2c3d");
    const std::string linked = Path("resulth.rtf.tmp999999998-0a1b2c3d");
    std::ofstream(project) << "project";
    std::ofstream(linked) << "linked";
    fs::create_symlink(linked, Path("link.hnx"));
    {
        const SparedFromSweeps spared(project), again(project), byLink(Path("link.hnx"));
        RemoveStaleTemporaries(target);
        ASSERT_TRUE(WriteFileAtomic(target, "report"));
        EXPECT_EQ(Slurp(project), "project");
        EXPECT_EQ(Slurp(linked), "linked");
    }
    RemoveStaleTemporaries(target);
    EXPECT_FALSE(fs::exists(project));
    EXPECT_FALSE(fs::exists(linked));
}

// What a read takes is a regular file, never waited on: a FIFO (no writer), a device and a
// folder are refused with their reason; a limit on the bytes read holds at its edge.
TEST_F(FileIoTest, ReadsTakeRegularFilesOnlyAndHoldTheirLimit) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    for (const char* name : {"fifo", "zero"}) {
        std::string bytes = "untouched";
        EXPECT_FALSE(ReadFileBytes(Path(name), bytes)) << name;
        EXPECT_EQ(errno, EINVAL) << name;
        EXPECT_EQ(WriteRefusalText(EINVAL), "no regular file (a folder, device, FIFO or socket)");
        EXPECT_EQ(bytes, "untouched");
        FileReader reader;
        EXPECT_FALSE(reader.Open(Path(name))) << name;
    }
    std::ofstream(Path("ten.txt"), std::ios::binary) << "0123456789";
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path("ten.txt"), bytes, 10));
    EXPECT_EQ(bytes, "0123456789");
    bytes = "untouched";
    EXPECT_FALSE(ReadFileBytes(Path("ten.txt"), bytes, 9));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(bytes, "untouched");
}

// The program's own file is taken away from its name only while the name still holds it: one
// put in its place meanwhile stays.
TEST_F(FileIoTest, AnOwnFileIsRemovedOnlyWhileItsNameHoldsIt) {
    const std::string lock = Path("nolv.lock");
    bool made = false;
    const int fd = OpenOwnFile(lock, &made);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(made);
    EXPECT_TRUE(StillAtItsName(lock, fd));
    std::ofstream(Path("other")) << "put in its place";
    fs::rename(Path("other"), lock);
    EXPECT_FALSE(StillAtItsName(lock, fd));
    EXPECT_FALSE(RemoveOwnFile(lock, fd));
    EXPECT_EQ(Slurp(lock), "put in its place");
    ::close(fd);
    const int again = OpenOwnFile(lock, &made);
    ASSERT_GE(again, 0);
    EXPECT_FALSE(made);  // it stood there
    EXPECT_TRUE(RemoveOwnFile(lock, again));
    EXPECT_FALSE(fs::exists(lock));
    ::close(again);
}

// A save made piece by piece lands whole or not at all: a write that fails on a later piece
// (a disk that fills up during the save), a producer that gives up and one that throws all
// keep the old file and leave no temporary behind.
TEST_F(FileIoTest, StreamedSaveIsAllOrNothing) {
    const std::string target = Path("project.hnx");
    const struct {
        const char* name;
        int failOnPiece;  // the hook fails this write (1-based), 0 never
        bool giveUp;      // the producer returns false after its pieces
        bool throwAtEnd;  // the producer throws after its pieces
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
        if (c.throwAtEnd) {
            EXPECT_THROW(WriteFileAtomic(target, produce), std::runtime_error) << c.name;
        } else {
            saved = WriteFileAtomic(target, produce);
        }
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

// Text put through the reports' stream buffer reaches the file in the order it was put,
// whether a piece is short (held in the buffer) or as long as the buffer or longer (written
// as it stands); once a write fails, nothing more is written and the failure is kept.
TEST_F(FileIoTest, AppendedStreamKeepsTheOrderOfShortAndLongPieces) {
    const size_t kBuffer = 64 * 1024;
    std::vector<std::string> pieces;
    for (const size_t n : {size_t{10}, kBuffer, size_t{3}, kBuffer - 1, kBuffer + 7, size_t{1},
                           3 * kBuffer, size_t{0}, kBuffer / 2})
        pieces.push_back(std::string(n, static_cast<char>('a' + pieces.size())));
    std::string all;
    for (const std::string& p : pieces) all += p;
    for (const int failOnWrite : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(failOnWrite);
        const std::string path = Path("report" + std::to_string(failOnWrite) + ".rtf");
        int writes = 0;
        SetFileFaultHook([&](FileOp op, const std::string&) {
            return op == FileOp::Write && ++writes == failOnWrite ? ENOSPC : 0;
        });
        std::string atFailure;
        {
            const int fd = OpenAppendFile(path);
            ASSERT_GE(fd, 0);
            FdWriteBuf buf(fd, path);
            std::ostream out(&buf);
            for (const std::string& p : pieces) {
                out.write(p.data(), static_cast<std::streamsize>(p.size()));
                if (buf.Error() != 0 && atFailure.empty()) atFailure = Slurp(path) + "|";
            }
            EXPECT_EQ(buf.Close(), failOnWrite == 0);
            EXPECT_EQ(buf.Error(), failOnWrite == 0 ? 0 : ENOSPC);
        }
        const std::string written = Slurp(path);
        if (failOnWrite == 0) {
            EXPECT_TRUE(written == all);
        } else {
            EXPECT_EQ(atFailure, written + "|");
            EXPECT_LT(written.size(), all.size());
            EXPECT_EQ(all.compare(0, written.size(), written), 0);
        }
    }
}

// A project opened through a symbolic link: the save writes the file the link leads to (also
// through a chain of links or a relative one), beside that file, and the links stay links. A
// link whose file is not there, and links that loop, fail and leave everything as it was.
TEST_F(FileIoTest, SaveThroughALinkWritesItsFile) {
    fs::create_directories(dir_ / "real");
    const fs::path file = dir_ / "real" / "project.hnx";
    std::ofstream(file, std::ios::binary) << "old contents";
    fs::create_symlink(file, dir_ / "link.hnx");
    fs::create_symlink("real/project.hnx", dir_ / "relative.hnx");
    fs::create_symlink(dir_ / "link.hnx", dir_ / "chain.hnx");
    for (const char* name : {"link.hnx", "relative.hnx", "chain.hnx"}) {
        const std::string text = std::string("saved through ") + name;
        ASSERT_TRUE(WriteFileAtomic(Path(name), text)) << name;
        EXPECT_EQ(Slurp(file), text) << name;
        for (const char* link : {"link.hnx", "relative.hnx", "chain.hnx"})
            EXPECT_TRUE(fs::is_symlink(dir_ / link)) << name << " " << link;
    }
    for (const auto& e : fs::directory_iterator(dir_ / "real"))
        EXPECT_EQ(e.path().filename(), "project.hnx");

    fs::create_symlink(dir_ / "real" / "new.hnx", dir_ / "dangling.hnx");
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(Path("dangling.hnx"), "first save"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.hnx"));
    EXPECT_FALSE(fs::exists(dir_ / "real" / "new.hnx"));

    fs::create_symlink(dir_ / "loop2.hnx", dir_ / "loop1.hnx");
    fs::create_symlink(dir_ / "loop1.hnx", dir_ / "loop2.hnx");
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(Path("loop1.hnx"), "lost"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop1.hnx"));
}

// The write rule, the same for the safe save, an append (reports, run log) and the emptying of
// a result file: a link is followed only where it belongs to the user (or root) and leads to
// an existing regular file of the user that may be written; anything else is refused with its
// reason, and the thing at the link's end stays as it was (a device or FIFO is never
// replaced, emptied or waited on). The cases of another user need root, who gives links and
// files away with lchown and chown; a device node too.
TEST_F(FileIoTest, OneWriteRuleForEveryWriter) {
    const bool root = ::geteuid() == 0;
    constexpr uid_t kOther = 4242;
    fs::create_directories(dir_ / "home");
    auto file = [&](const std::string& name, const std::string& text) {
        const fs::path p = dir_ / "home" / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    };
    struct Case {
        const char* name;
        bool needsRoot;
        // Makes what the link "out/<name>" leads to; returns its path ("" for no link: the
        // name itself is made).
        std::function<std::string()> make;
        const char* why;  // the rule's reason; null: allowed
        // The link stands for a folder of the path: the file written is "out/<name>/f.txt".
        bool folder = false;
        // The link named in the reason, under dir_ ("" none).
        const char* named = "";
    };
    // A private folder holding "f.txt", for the links that stand for folders.
    auto privateFolder = [&](const std::string& name) {
        const fs::path d = dir_ / "home" / name;
        fs::create_directories(d);
        fs::permissions(d, fs::perms::owner_all);
        std::ofstream(d / "f.txt", std::ios::binary) << "old";
        return d.string();
    };
    const std::string kOthersLink = "through a symbolic link of another user";
    const Case cases[] = {
        {"own link to own file", false, [&] { return file("mine.txt", "old"); }, nullptr},
        {"link of root to own file", false, [&] { return file("rootlink.txt", "old"); },
         nullptr},  // the link is lchown'd to 0
        {"own link to nothing", false, [&] { return (dir_ / "home" / "none.txt").string(); },
         "a symbolic link that leads to no file"},
        {"own link to a FIFO", false,
         [&] {
             const std::string p = (dir_ / "home" / "fifo").string();
             ::mkfifo(p.c_str(), 0600);
             return p;
         },
         "a symbolic link to something that is no regular file"},
        {"own link to a folder", false,
         [&] {
             fs::create_directories(dir_ / "home" / "sub");
             return (dir_ / "home" / "sub").string();
         },
         "a symbolic link to something that is no regular file"},
        {"own link to a read-only file", false,
         [&] {
             const std::string p = file("readonly.txt", "old");
             ::chmod(p.c_str(), 0444);
             return p;
         },
         "Permission denied"},
        {"own link to a device", true,
         [&] {
             const std::string p = (dir_ / "home" / "zero").string();
             ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 5));
             return p;
         },
         "a symbolic link to something that is no regular file"},
        {"link of another user to own file", true, [&] { return file("thesis.txt", "old"); },
         "a symbolic link of another user"},
        {"link of another user to nothing", true,
         [&] { return (dir_ / "home" / "profile").string(); }, "a symbolic link of another user"},
        {"own link to a file of another user", true,
         [&] {
             const std::string p = file("theirs.txt", "old");
             (void)::chown(p.c_str(), kOther, kOther);
             return p;
         },
         "a symbolic link to a file of another user"},
        {"a FIFO in place of the file", false,
         [&] {
             ::mkfifo((dir_ / "out" / "a FIFO in place of the file").c_str(), 0600);
             return std::string();
         },
         "no regular file (a folder, device, FIFO or socket)"},
        {"own link as a folder of the path", false, [&] { return privateFolder("mine"); }, nullptr,
         true},
        {"link of another user as a folder of the path", true,
         [&] { return privateFolder("rootonly"); }, kOthersLink.c_str(), true,
         "out/link of another user as a folder of the path"},
        // The own link's text goes through a link of another user.
        {"own link through a folder link of another user", true,
         [&] {
             privateFolder("rootonly");
             fs::create_symlink(dir_ / "home" / "rootonly", dir_ / "home" / "theirs");
             EXPECT_EQ(::lchown((dir_ / "home" / "theirs").c_str(), kOther, kOther), 0);
             return (dir_ / "home" / "theirs" / "f.txt").string();
         },
         kOthersLink.c_str(), false, "home/theirs"},
    };
    using Writer = std::function<bool(const std::string&)>;
    const std::pair<const char*, Writer> writers[] = {
        {"save", [](const std::string& p) { return WriteFileAtomic(p, "new"); }},
        {"append",
         [](const std::string& p) {
             const int fd = OpenAppendFile(p);
             if (fd < 0) return false;
             const bool ok = ::write(fd, "new", 3) == 3;
             ::close(fd);
             return ok;
         }},
        {"empty", [](const std::string& p) { return EmptyFile(p); }},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root) continue;
        for (const auto& [writer, write] : writers) {
            SCOPED_TRACE(std::string(c.name) + ", " + writer);
            fs::remove_all(dir_ / "out");
            fs::remove_all(dir_ / "home");
            fs::create_directories(dir_ / "out");
            fs::create_directories(dir_ / "home");
            const std::string made = c.make();
            const std::string link = (dir_ / "out" / c.name).string();
            if (!made.empty()) {
                fs::create_symlink(made, link);
                const std::string name = c.name;
                if (name.starts_with("link of another user")) {
                    ASSERT_EQ(::lchown(link.c_str(), kOther, kOther), 0);
                }
                if (name.starts_with("link of root") && root) {
                    ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
                }
            }
            // The file written, and the file a write through the links would reach.
            const std::string path = c.folder ? link + "/f.txt" : link;
            const std::string target = c.folder ? made + "/f.txt" : made;
            const fs::path end = target.empty() ? fs::path(link) : fs::path(target);
            const fs::file_status before = fs::symlink_status(end);
            const std::string was = fs::is_regular_file(before) ? Slurp(end) : "";
            std::string reached;
            errno = 0;
            const bool allowed = WritableTarget(path, reached);
            const bool written = write(path);
            if (!c.why) {
                EXPECT_TRUE(allowed);
                EXPECT_EQ(reached, c.folder ? path : target);
                EXPECT_TRUE(written);
                EXPECT_TRUE(fs::is_symlink(link));
                continue;
            }
            const int err = errno;
            EXPECT_FALSE(allowed);
            EXPECT_FALSE(written);
            EXPECT_EQ(WriteRefusalText(err),
                      std::string(c.why) + (*c.named ? ": " + (dir_ / c.named).string() : ""));
            // Nothing was made, replaced or emptied at either end.
            EXPECT_EQ(fs::symlink_status(end).type(), before.type());
            if (fs::is_regular_file(before)) {
                EXPECT_EQ(Slurp(end), was);
            }
            if (!fs::exists(before)) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(end)));
            }
            if (!target.empty()) {
                EXPECT_TRUE(fs::is_symlink(link));
            }
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator(dir_ / "out"))
                left.push_back(e.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{c.name});  // no temporary file left
            // Nor beside the file at the end of the links.
            if (!target.empty()) {
                for (const auto& e : fs::directory_iterator(end.parent_path()))
                    EXPECT_TRUE(e.path() == end || e.is_directory() || e.is_symlink()) << e.path();
            }
        }
    }
}

// The new file keeps the old one's permission bits, so a private file stays private, and its
// group (which only a member or root may give); a new file gets the usual ones.
TEST_F(FileIoTest, SaveKeepsTheFilesModeAndGroup) {
    const std::string target = Path("project.hnx");
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::group_write}) {
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "old contents";
        fs::permissions(target, mode);
        ASSERT_TRUE(WriteFileAtomic(target, "saved"));
        EXPECT_EQ(fs::status(target).permissions(), mode);
        EXPECT_EQ(Slurp(target), "saved");
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), 0, 4322), 0);
        ASSERT_TRUE(WriteFileAtomic(target, "saved again"));
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileAtomic(Path("fresh.hnx"), "new"));
    ::umask(mask);
    EXPECT_EQ(fs::status(Path("fresh.hnx")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// A regular file of another user at the name (world-writable, in a folder the user may write):
// appending, emptying and clearing it are refused, naming its owner, and leave it as it was;
// a save replaces it with a file of the user's own, with a new file's mode, so nothing of the
// user's ends up owned by or open to the other user. Needs root to give the file away.
TEST_F(FileIoTest, AnotherUsersFileIsNeverWrittenIntoNorItsIdentityTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    const std::string target = Path("resulth.rtf");
    auto plant = [&] {
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "theirs";
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    };
    using Writer = std::function<bool()>;
    const std::pair<const char*, Writer> refused[] = {
        {"check",
         [&] {
             std::string reached;
             return WritableTarget(target, reached);
         }},
        {"append",
         [&] {
             const int fd = OpenAppendFile(target);
             if (fd >= 0) ::close(fd);
             return fd >= 0;
         }},
        {"empty", [&] { return EmptyFile(target); }},
        {"clear", [&] { return RemoveForRewrite(target); }},
    };
    for (const auto& [name, write] : refused) {
        SCOPED_TRACE(name);
        plant();
        errno = 0;
        EXPECT_FALSE(write());
        EXPECT_EQ(WriteRefusalText(errno), "a file of another user (uid 4321)");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(Slurp(target), "theirs");
    }
    plant();
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileAtomic(target, "mine"));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(Slurp(target), "mine");
}

// The save's temporary file is made, never opened through a link: a link at the name older
// saves used (".tmp<pid>") is neither followed nor needed, and the file it points to stays as it
// was.
TEST_F(FileIoTest, TemporaryFileIsNeverReachedThroughALink) {
    const std::string target = Path("project.hnx");
    const std::string victim = Path("victim.txt");
    std::ofstream(victim, std::ios::binary) << "precious";
    fs::create_symlink(victim, target + ".tmp" + std::to_string(::getpid()));
    ASSERT_TRUE(WriteFileAtomic(target, "saved"));
    EXPECT_EQ(Slurp(target), "saved");
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
}

// A link to a file whose folder the user may not write: the save fails (a temporary file
// cannot be made beside the file) and the file stays as it was.
TEST_F(FileIoTest, LinkIntoAReadOnlyFolderFailsAndKeepsTheFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directories(dir_ / "locked");
    const fs::path file = dir_ / "locked" / "project.hnx";
    std::ofstream(file, std::ios::binary) << "old contents";
    fs::create_symlink(file, dir_ / "link.hnx");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(Path("link.hnx"), "new contents"));
    EXPECT_EQ(errno, EACCES);
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
    EXPECT_EQ(Slurp(file), "old contents");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.hnx"));
}

// A file on a read-only file system: the save fails with the system's own reason, not as if
// the user had protected the file. The file system is a tmpfs mounted read-only in a mount
// namespace of a child process of its own (skipped where the system allows none).
TEST_F(FileIoTest, ReadOnlyFileSystemIsToldAsSuch) {
    const fs::path mount = dir_ / "ro";
    fs::create_directories(mount);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        auto put = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
        if (uid == 0 ? ::unshare(CLONE_NEWNS) != 0 : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(77);
        if (uid != 0) {
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Nothing mounted here is seen outside the child.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mount.c_str(), "tmpfs", 0, nullptr) != 0)
            ::_exit(77);
        const std::string file = (mount / "project.hnx").string();
        std::ofstream(file, std::ios::binary) << "old contents";
        if (::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(77);
        errno = 0;
        const bool saved = WriteFileAtomic(file, "new contents");
        ::_exit(!saved && errno == EROFS && Slurp(file) == "old contents" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for this process";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace nolv
