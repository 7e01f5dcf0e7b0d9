// The run log on a disk that fills up: real devices and limits, no stand-ins.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_io.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A device is no file to append to (the write rule): /dev/full is not even opened, and the
// caller learns why; a full disk's ENOSPC is told as the system says it.
TEST(RunLogFaults, AppendToADeviceIsRefusedAndAFullDiskSaysWhy) {
    errno = 0;
    EXPECT_FALSE(AppendTextLine("/dev/", "full", "a line"));
    EXPECT_EQ(WriteRefusalText(errno), "no regular file (a folder, device, FIFO or socket)");

    const fs::path dir =
        fs::temp_directory_path() / ("nolv_runlog_full_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SetFileFaultHook(
        [](FileOp op, const std::string&) { return op == FileOp::Write ? ENOSPC : 0; });
    errno = 0;
    EXPECT_FALSE(AppendTextLine(dir.string(), "runlog.txt", "a line"));
    const int err = errno;
    SetFileFaultHook({});
    EXPECT_EQ(WriteRefusalText(err), "No space left on device");
    EXPECT_EQ(Slurp(dir / "runlog.txt"), "");
    fs::remove_all(dir);
}

// A file-size limit cuts a write part way, as a full disk does: the append takes back what
// got through, so the file never ends inside a message, and the caller learns why.
TEST(RunLogFaults, CutWriteLeavesNoPartLine) {
    const fs::path dir =
        fs::temp_directory_path() / ("nolv_runlog_cut_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string folder = dir.string() + "/";
    ASSERT_TRUE(AppendTextLine(folder, "runlog.txt", "RunLog."));
    const std::string before = Slurp(dir / "runlog.txt");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = before.size() + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    errno = 0;
    const bool ok = AppendTextLine(folder, "runlog.txt", std::string(100, 'x'));
    const int err = errno;
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(Slurp(dir / "runlog.txt"), before);
    fs::remove_all(dir);
}

// A run whose log cannot be written says why, and the window still shows every message.
TEST(RunLogFaults, UnwrittenLogIsReportedAndShown) {
    ScriptedHost host;
    ScopedHost scope(host);
    const std::string saved = gDirData;
    gDirData =
        (fs::temp_directory_path() / ("nolv_runlog_full_" + std::to_string(::getpid()))).string() +
        "/";
    SetFileFaultHook([](FileOp op, const std::string& p) {
        return op == FileOp::Write && p.ends_with("runlog.txt") ? ENOSPC : 0;
    });
    gRunning = -1;
    gRunLog = "RunLog.";
    RunLogTally tally;
    {
        const RunLogCounter counting(tally);
        RunLog("Case 1 Error! In Hydr Solve = 6 : Overflow");
        RunLog("Error! Pipe database missing for line 2");
        RunLog(
            "Error! Inlet pressure for Compressor 1 below zero abs. Reset.\r\nError! In LVF "
            "function = 11 : Division by zero");
        gRunning = 0;
        ShowRunLog("caption");
    }
    SetFileFaultHook({});
    EXPECT_EQ(gRunLogFault, "No space left on device");
    ASSERT_EQ(host.runLogWindows.size(), 1u);
    EXPECT_NE(host.runLogWindows[0].second.find("Error! Pipe database missing for line 2"),
              std::string::npos);
    // Every "Error!" line counts; the faults of guarded steps are counted apart.
    EXPECT_EQ(tally.errorLines, 4);
    EXPECT_EQ(tally.faultLines, 2);
    fs::remove_all(gDirData);
    gDirData = saved;
    gRunLogFault.clear();
}

}  // namespace
}  // namespace nolv
