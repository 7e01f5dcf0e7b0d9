#include "shared/run_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/run_context.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class RunLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nolv_runlog_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        savedDir_ = gDirData;
        gDirData = (dir_ / "data").string() + "/";
        gRunLog.clear();
        gRunning = 0;
    }
    void TearDown() override {
        gDirData = savedDir_;
        gRunLog.clear();
        gRunning = 0;
        fs::remove_all(dir_);
    }
    std::string LogFile() {
        std::string bytes;
        ReadFileBytes(RunLogPath(), bytes);
        return bytes;
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
    fs::path dir_;
    std::string savedDir_;
};

TEST_F(RunLogTest, OutsideARunShowsAMessageBox) {
    RunLog("x");
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "x\r\nPress OK to resume.");
    EXPECT_EQ(host_.messages[0].buttons, MsgButtons::OK);
    EXPECT_EQ(host_.messages[0].title, kAppTitle);
    EXPECT_EQ(gRunLog, "");
}

// While an item is being evaluated, each error line of a logged text names it, unless the
// line names it already; other lines, and texts logged outside the item's scope, stay as they
// are. The inner of two nested items is named, and the outer one again after the inner's end.
TEST_F(RunLogTest, ErrorLinesNameTheItemBeingEvaluated) {
    gRunning = -1;
    const std::string l12 = "L12", v3 = "V3";
    RunLog("Error! Before any item.");
    {
        const RunLogItem line("Line", l12);
        RunLog("Error! Zero density or ID in pipe dP function.");
        RunLog("Warning! Not an error.");
        RunLog("Error! Line L12 has it already.");
        RunLog("Error! Line L123 is another line.");
        RunLog("Error! Solution search ABORTED.\r\nError! Enthalpies not independent.");
        {
            const RunLogItem valve("Valve", v3);
            RunLog("Case 1 Error! In valve Cv function = 6 : Overflow");
        }
        RunLog("Error! Back on the line.");
    }
    RunLog("Error! After the item.");
    gRunning = 0;
    EXPECT_EQ(gRunLog,
              "\r\nError! Before any item."
              "\r\nError! Zero density or ID in pipe dP function. (Line L12)"
              "\r\nWarning! Not an error."
              "\r\nError! Line L12 has it already."
              "\r\nError! Line L123 is another line. (Line L12)"
              "\r\nError! Solution search ABORTED. (Line L12)\r\nError! Enthalpies not "
              "independent. (Line L12)"
              "\r\nCase 1 Error! In valve Cv function = 6 : Overflow (Valve V3)"
              "\r\nError! Back on the line. (Line L12)"
              "\r\nError! After the item.");
}

// Each operation's "Error!" lines count into its own tally: an inner counter takes the lines
// of its span and the outer one counts again after it; lines outside every counter, and the
// message boxes outside a run, count nowhere.
TEST_F(RunLogTest, ErrorLinesCountIntoTheTallyOfTheirOwnOperation) {
    gRunning = -1;
    RunLog("Error! Before any count.");
    RunLogTally first, second, inner;
    {
        const RunLogCounter counting(first);
        RunLog("Error! In Hydr_Sim = 6 : Overflow");
        RunLog("Warning! Not an error.");
        {
            const RunLogCounter nested(inner);
            RunLog("Error! One.\r\nError! In Flash = 11 : Division by zero");
        }
        RunLog("Error! Back in the first.");
        // A step's fault line whose words lack the "!" is a fault all the same.
        RunLog("Error in Heat MatrixSetup = 7 : Out of memory");
    }
    {
        const RunLogCounter counting(second);
        RunLog("Case 2 Error! Hydraulic solution NOT reached after 50 iterations.");
        RunLog("Error reading property data = 62 : Input past end of file\r\nError in the words");
        gRunning = 0;
        RunLog("Error! Shown in a box, not logged.");
    }
    EXPECT_EQ(first.errorLines, 3);
    EXPECT_EQ(first.faultLines, 2);
    EXPECT_EQ(inner.errorLines, 2);
    EXPECT_EQ(inner.faultLines, 1);
    EXPECT_EQ(second.errorLines, 2);
    EXPECT_EQ(second.faultLines, 1);
}

// The messages of a case's passes: each text once, when the passes end, with the passes that
// logged it, in the order first met; the pass's own lines in their place. Every message counts
// into the tally when it is logged, so the last pass's error lines are still told apart.
TEST_F(RunLogTest, APassesScopeLogsEachMessageOnceWithItsPasses) {
    gRunning = -1;
    RunLogTally tally;
    const RunLogCounter counting(tally);
    const std::string l4 = "L4";
    int64_t beforeLast = 0;
    {
        RunLogPasses passes;
        for (int p = 1; p <= 20; ++p) {
            passes.NextPass();
            beforeLast = tally.errorLines;
            {
                const RunLogItem line("Line", l4);
                RunLog("Error! Nominal pipe size not found in database (too large or small)");
            }
            if (p == 3) RunLog("Warning! Once.");
            if (p % 2 == 0) RunLog("Error! In Hydr Solve = 6 : Overflow");
            passes.LogNow("Case 1 Iter = " + std::to_string(p));
        }
        passes.Close();
        RunLog("Case 1 Error! Hydraulic solution NOT reached after 20 iterations.");
    }
    RunLog("Error! After the passes.");
    std::string iterations;
    for (int p = 1; p <= 20; ++p) iterations += "\r\nCase 1 Iter = " + std::to_string(p);
    EXPECT_EQ(gRunLog, iterations +
                           "\r\nError! Nominal pipe size not found in database (too large or "
                           "small) (Line L4) (in 20 passes, 1 to 20)"
                           "\r\nError! In Hydr Solve = 6 : Overflow (in 10 passes, 2 to 20)"
                           "\r\nWarning! Once. (in pass 3)"
                           "\r\nCase 1 Error! Hydraulic solution NOT reached after 20 iterations."
                           "\r\nError! After the passes.");
    EXPECT_EQ(tally.errorLines, 20 + 10 + 2);
    EXPECT_EQ(tally.faultLines, 10);
    EXPECT_EQ(tally.errorLines - beforeLast, 2 + 2) << "the last pass's two, then the two after";

    // A run that ends inside the passes (Stop, a failed solve) logs what they gathered when
    // the scope ends, before the run's closing message.
    gRunLog.clear();
    {
        RunLogPasses passes;
        passes.NextPass();
        RunLog("Error! Gathered.");
        passes.NextPass();
        RunLog("Error! Gathered.");
    }
    RunLog("Case 1 Error! Hydraulic Simulation - User Cancelled.");
    EXPECT_EQ(gRunLog,
              "\r\nError! Gathered. (in 2 passes, 1 to 2)"
              "\r\nCase 1 Error! Hydraulic Simulation - User Cancelled.");
    gRunning = 0;
}

TEST_F(RunLogTest, DuringARunFlushesAtThirtyThousandCharacters) {
    gRunning = -1;
    gRunLog = std::string(29999, 'a');
    RunLog("m1");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(gRunLog.size(), 29999u + 4);
    EXPECT_FALSE(fs::exists(RunLogPath()));

    gRunLog = std::string(30000, 'b');
    RunLog("m2");
    EXPECT_EQ(gRunLog, "\r\nm2");
    EXPECT_EQ(LogFile(), std::string(30000, 'b') + "\r\n");
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(RunLogTest, ShowRunLogShowsTheLastPartOfALongLogUnderACutLine) {
    gRunning = -1;
    gRunLog = "RunLog.";
    const std::string line(99, 'x');  // with "\r\n": 101 bytes in the buffer per message
    for (int i = 0; i < 400; ++i) RunLog(line + std::to_string(i % 10));
    RunLog("Problem solution NOT reached.");
    gRunning = 0;
    ShowRunLog("Runlog - Problem solution NOT reached.");
    EXPECT_EQ(gRunLog, "");
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    const auto& [caption, text] = host_.runLogWindows[0];
    EXPECT_EQ(caption, "Runlog - Problem solution NOT reached.");
    // The file holds every message, one per line, in order.
    std::string file = LogFile();
    std::vector<std::string> lines = SplitLines(file);
    std::vector<std::string> nonEmpty;
    for (auto& l : lines)
        if (!l.empty()) nonEmpty.push_back(l);
    ASSERT_EQ(nonEmpty.size(), 402u);
    EXPECT_EQ(nonEmpty.front(), "RunLog.");
    EXPECT_EQ(nonEmpty.back(), "Problem solution NOT reached.");
    // The window shows the cut line, then whole lines up to the file's end with the verdict.
    const std::string head = std::string(kRunLogCutLine) + "\r\n";
    ASSERT_LE(text.size(), kRunLogWindowLimit);
    EXPECT_GT(text.size(), kRunLogWindowLimit - 103);
    ASSERT_EQ(text.compare(0, head.size(), head), 0);
    const std::string tail = text.substr(head.size());
    EXPECT_EQ(file.compare(file.size() - tail.size(), tail.size(), tail), 0);
    EXPECT_EQ(file[file.size() - tail.size() - 1], '\n');
    EXPECT_EQ(tail.substr(tail.size() - 31), "Problem solution NOT reached.\r\n");
    EXPECT_TRUE(host_.messages.empty());
}

TEST(ListedNames, JoinsNamesAsASentenceCountingThosePastTheMost) {
    const struct {
        std::vector<std::string> names;
        const char* conjunction;
        size_t most;
        const char* listed;
    } cases[] = {
        {{}, "and", SIZE_MAX, ""},
        {{"a"}, "and", SIZE_MAX, "a"},
        {{"a", "b"}, "and", SIZE_MAX, "a and b"},
        {{"a", "b", "c"}, "or", SIZE_MAX, "a, b or c"},
        {{"a", "b", "c"}, "and", 3, "a, b and c"},
        {{"a", "b", "c", "d"}, "and", 2, "a, b and 2 more"},
        {{"a", "b"}, "and", 1, "a and 1 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListedNames(c.names, c.conjunction, c.most), c.listed) << c.listed;
}

TEST(RunLogShownText, KeepsShortLogsAndCutsLongOnesAtALineStart) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string head = std::string(kRunLogCutLine) + "\r\n";
    const std::string exact(kRunLogWindowLimit, 'a');
    // Exactly what fits, beginning right after a line end: nothing of it is lost.
    const std::string keep = std::string(kRunLogWindowLimit - head.size() - 7, 'k') + "\r\nend\r\n";
    const std::string oneLong(kRunLogWindowLimit + 10, 'z');
    const Case cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {exact, exact},  // at the limit: all of it
        {"first\r\n" + std::string(kRunLogWindowLimit, 'm') + "\r\nend\r\n",  // cut inside a line
         head + "end\r\n"},
        {std::string(200, 'd') + "\r\n" + keep, head + keep},
        {oneLong, head + oneLong.substr(oneLong.size() - (kRunLogWindowLimit - head.size()))},
    };
    for (const Case& c : cases) {
        std::string shown = RunLogShownText(c.text);
        EXPECT_EQ(shown, c.shown) << c.text.substr(0, 20);
        EXPECT_LE(shown.size(), kRunLogWindowLimit);
    }
}

TEST_F(RunLogTest, ShowRunLogWithoutAFileShowsAnEmptyWindow) {
    ShowRunLog("Runlog - Import properties");
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    EXPECT_EQ(host_.runLogWindows[0].second, "");
    EXPECT_EQ(gRunLog, "");
}

// A text is logged once in a run, and again in the next run, whether or not the log was
// shown in between (an operation cut short shows none); a run nested in another (the phase
// dialog's flash during nothing else, a test's own) tells it afresh. Without a run every call
// logs it, and outside a logged operation every call shows its message.
TEST_F(RunLogTest, RunLogOnceLogsEachTextOncePerRun) {
    gRunning = -1;
    {
        const OwnRun run;
        RunLogOnce("a");
        RunLogOnce("b");
        RunLogOnce("a");
        RunLog("a");  // the plain form is never held back
        EXPECT_EQ(gRunLog, "\r\na\r\nb\r\na");
        gRunLog.clear();
        {
            const OwnRun inner;
            RunLogOnce("a");
            RunLogOnce("a");
            EXPECT_EQ(gRunLog, "\r\na");
        }
        RunLogOnce("a");
        RunLogOnce("b");
        EXPECT_EQ(gRunLog, "\r\na");
    }
    gRunLog.clear();
    {
        const OwnRun next;  // no ShowRunLog since the last run
        RunLogOnce("a");
        RunLogOnce("a");
        EXPECT_EQ(gRunLog, "\r\na");
    }
    gRunLog.clear();
    RunLogOnce("a");
    RunLogOnce("a");
    EXPECT_EQ(gRunLog, "\r\na\r\na");
    gRunning = 0;
    {
        const OwnRun run;
        RunLogOnce("c");
        RunLogOnce("c");
    }
    EXPECT_EQ(host_.messages.size(), 2u);
}

// Each run counts its "Error!" lines into its own counter: a counter of an outer run does not
// count what a run inside it logs, and counts again when that run ends.
TEST_F(RunLogTest, EachRunCountsIntoItsOwnTally) {
    gRunning = -1;
    RunLogTally outer, inner;
    {
        const OwnRun first;
        const RunLogCounter counting(outer);
        RunLog("Error! One.");
        {
            const OwnRun second;
            RunLog("Error! Counted nowhere.");
            const RunLogCounter nested(inner);
            RunLog("Error! In Flash = 11 : Division by zero");
        }
        RunLog("Error! Two.");
    }
    RunLog("Error! After both.");
    EXPECT_EQ(outer.errorLines, 2);
    EXPECT_EQ(outer.faultLines, 0);
    EXPECT_EQ(inner.errorLines, 1);
    EXPECT_EQ(inner.faultLines, 1);
}

TEST_F(RunLogTest, AFailedFlushLosesNothing) {
    // The data folder cannot be made: a file stands where its parent should be.
    fs::create_directories(dir_);
    { std::ofstream(dir_ / "blocker") << "x"; }
    gDirData = (dir_ / "blocker" / "data").string() + "/";
    gRunning = -1;
    gRunLog = std::string(30000, 'c');
    RunLog("kept");
    EXPECT_EQ(gRunLog, std::string(30000, 'c') + "\r\nkept");
    EXPECT_TRUE(host_.messages.empty());

    // The folder becomes writable again: the next flush writes everything.
    gDirData = (dir_ / "data").string() + "/";
    gRunLog += std::string(30000, 'd');
    RunLog("next");
    EXPECT_EQ(LogFile(), std::string(30000, 'c') + "\r\nkept" + std::string(30000, 'd') + "\r\n");
    EXPECT_EQ(gRunLog, "\r\nnext");

    // When the last flush fails, the window still shows the unwritten messages.
    gDirData = (dir_ / "blocker" / "data").string() + "/";
    gRunning = 0;
    ShowRunLog("Thermodynamic flash results");
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    EXPECT_EQ(host_.runLogWindows[0].second, "\r\nnext\r\n");
    EXPECT_EQ(gRunLog, "");
}

TEST_F(RunLogTest, ANewLogAfterAFailedFlushFlushesAtTheUsualSize) {
    fs::create_directories(dir_);
    { std::ofstream(dir_ / "blocker") << "x"; }
    gDirData = (dir_ / "blocker" / "data").string() + "/";
    gRunning = -1;
    gRunLog = std::string(30000, 'c');
    RunLog("lost with the aborted operation");

    // The next operation starts its own log without ShowRunLog having run in between.
    gDirData = (dir_ / "data").string() + "/";
    gRunLog = "RunLog.";
    RunLog(std::string(29993, 'e'));  // the buffer now holds 30,002 characters
    RunLog("m");
    EXPECT_EQ(gRunLog, "\r\nm");
    EXPECT_EQ(LogFile(), "RunLog.\r\n" + std::string(29993, 'e') + "\r\n");
}

TEST_F(RunLogTest, AppendTextLineCreatesTheFolderAndAppends) {
    std::string folder = (dir_ / "a" / "b" / "c").string() + "/";
    ASSERT_TRUE(AppendTextLine(folder, "out.rtf", "one"));
    ASSERT_TRUE(AppendTextLine(folder, "out.rtf", "t\u00B0}"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(folder + "out.rtf", bytes));
    EXPECT_EQ(bytes, "one\r\nt\xB0}\r\n");
}

}  // namespace
}  // namespace nolv
