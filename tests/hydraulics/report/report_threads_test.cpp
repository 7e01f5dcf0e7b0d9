// The pipe line report of a network large enough to be written on several threads: the text,
// the messages of the run log and what reaches the file are those of one thread.

#include <unistd.h>

#include "hydraulics/report/report_fixture.h"
#include "model/line_reads.h"
#include "platform/worker_pool.h"
#include "shared/files.h"
#include "shared/run_log.h"
#include "support/line_setup.h"

namespace nolv::hreport_test {
namespace {

class ReportThreadsTest : public ReportTest {
  protected:
    // 90 lines (23 groups of four) made from the fixture's, each with values of its own.
    void SetUp() override {
        ReportTest::SetUp();
        constexpr int32_t kLines = 90;
        const int32_t own = nPipe;
        ResizeKind(Kind::Pipe, kLines);
        for (int32_t i = own + 1; i <= kLines; ++i) {
            test::CopyLine(i, 1 + i % own);
            test::SetLineNumber(i, "X" + std::to_string(i));
            test::SetLinePres(i, LinePresIn(i) + i * 1.37, LinePresOut(i));
            test::SetLineLength(i, 10 + i / 3.0);
        }
        gRunning = -1;
        gRunLog.clear();
        SetSpreadSmallWork(true);
    }
    void TearDown() override {
        SetWorkerThreads(0);
        SetSpreadSmallWork(false);
        gRunning = 0;
        gRunLog.clear();
    }
    // The pipe line report of every line on `threads` threads, and the run log it left.
    std::pair<std::string, std::string> PipeLines(int32_t threads) {
        SetWorkerThreads(threads);
        gRunLog.clear();
        std::string text = Section([](HReport& r) {
            for (int32_t i = 1; i <= nPipe; ++i) r.order.push_back(i);
            ReportPipeLines(r);
        });
        return {text, gRunLog};
    }
};

TEST_F(ReportThreadsTest, FourThreadsWriteWhatOneWrites) {
    const auto one = PipeLines(1);
    ASSERT_NE(one.first.find("| X90"), std::string::npos);
    EXPECT_EQ(PipeLines(4), one);
}

// A unit without a factor is told at every value it converts: the messages come in the
// order of the lines, as one thread logs them.
TEST_F(ReportThreadsTest, MessagesKeepTheOrderOfTheLines) {
    UnitsLen = "furlong";
    for (int32_t i = 1; i <= nPipe; ++i) test::SetLineLength(i, i);  // no two texts alike
    const auto one = PipeLines(1);
    ASSERT_NE(one.second.find("Unknown units for furlong"), std::string::npos);
    EXPECT_EQ(PipeLines(4), one);
}

// The report file of a case written through the sink: byte for byte the one thread's.
TEST_F(ReportThreadsTest, ReportFileIsTheOneThreadsFile) {
    gDirData = (fs::temp_directory_path() / ("nolv_hreport_threads_" + std::to_string(::getpid())))
                   .string() +
               "/";
    gCaseRpt = "0;0";
    auto file = [](int32_t threads) {
        SetWorkerThreads(threads);
        fs::remove_all(gDirData);
        Hydr_ReportRTF(1, "resulth.rtf");
        return ReadText(ExpandDirVars(gDirData) + "resulth.rtf");
    };
    const std::string one = file(1);
    const std::string four = file(4);
    fs::remove_all(gDirData);
    ASSERT_GT(one.size(), 200000u);
    // The page headers carry the minute of the clock.
    auto undated = [](std::string s) {
        for (size_t at = s.find("Date: "); at != std::string::npos; at = s.find("Date: ", at + 1))
            s.replace(at, s.find(" \\par", at) - at, "Date:");
        return s;
    };
    EXPECT_EQ(undated(four), undated(one));
}

}  // namespace
}  // namespace nolv::hreport_test
