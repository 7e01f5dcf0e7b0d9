// The HMB report: a golden report of a small network, the document frame over several cases,
// the closure rows and a report that cannot be written.

#include <cmath>
#include <cstdlib>
#include <functional>

#include "hmb_fixture.h"
#include "hydraulics/report/report_sections.h"
#include "model/hx_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "platform/worker_pool.h"
#include "shared/files.h"
#include "support/line_setup.h"

namespace nolv::test {
namespace {

class HmbReportTest : public HmbTest {
  protected:
    void SetUp() override {
        HmbTest::SetUp();
        globals_ = {gDataFile, gDirData, gCaseNo, gCaseDsc};
        savedTitle_ = gTitle;
        gDirData = tmp_.string() + "/";
        gTitle.Date = "12 Dec 26";
        gTitle.Project[0] = "Plant {A}";
        gDataFile = "C:\\Projects\\Unit {7}.hnx";
        Load({"METHANE", "PROPANE"});
    }
    void TearDown() override {
        gDataFile = globals_[0];
        gDirData = globals_[1];
        gCaseNo = globals_[2];
        gCaseDsc = globals_[3];
        gTitle = savedTitle_;
        HmbTest::TearDown();
    }
    std::vector<std::string> globals_;
    TitleRec savedTitle_;
    std::string Report() { return Slurp(tmp_ / "resultm.rtf"); }

    // Two feeds mixed at a split into a drum whose vapour and liquid leave through a tee and a
    // valve: five lines, so the table has a second block of one line.
    static void Network() {
        const int32_t a = Line(3, 40, 1500, {0.8, 0.2}), b = Line(1, 35, 1500, {0.2, 0.8});
        const int32_t mix = Line(4, 38.5, 1450, {0.65, 0.35});
        const int32_t vap = Line(3, 38, 1400, {0.9, 0.1}), liq = Line(1, 38, 1400, {0.1, 0.9});
        Feed(a);
        Feed(b);
        Split({a, b}, {mix});
        Vessel({mix}, {vap, liq}, 1400);
        Prod(vap);
        Prod(liq);
        for (int32_t j = 1; j <= nPipe; ++j) {
            PipeRec& p = P(j);
            p.Tot.MW = 16.04 * p.XTot[1] + 44.1 * p.XTot[2];
            p.HIn = -50.5 + j;
            p.HOut = -51.25 + j;
            p.KEIn = p.KEOut = 0.125;
            p.SIn = p.SOut = -1.5;
            p.LFIn = j == 5 ? 1 : 0;
            p.LFOut = j == 5 ? 1 : 0;
            p.FTIn = 1;
            p.FTOut = 3;
            p.Geom.Q.Calc = 1000 * p.Tot.Flow.Calc * (p.HIn - p.HOut);  // the lines close
        }
        P(a).Name = "Feed {gas}";
        P(vap).Name = "A very long line name that is cut";
    }
};

TEST_F(HmbReportTest, GoldenReport) {
    Network();
    HWB_Report(0, "resultm.rtf");
    std::string text = Report();
    const std::string golden = std::string(NOLV_TEST_DATA) + "/hmb/hmb_report.rtf";
    if (std::getenv("NOLV_UPDATE_GOLDEN")) Spit(golden, text);
    EXPECT_EQ(text, Slurp(golden));
    EXPECT_TRUE(gRunLog.empty()) << gRunLog;
}

TEST_F(HmbReportTest, CasesShareOneDocument) {
    Network();
    gCaseNo = "1;2;3";
    gCaseDsc = "NORMAL;RATED;{LOW}";
    for (int32_t pos = 1; pos <= 3; ++pos) HWB_Report(pos, "resultm.rtf");
    const std::string text = Report();
    EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(text.find("{\\rtf1", 1), std::string::npos);
    const std::string rule = std::string(150, '=') + " \\par \r\n";
    int32_t k = 0;
    for (const char* title : {"CASE 1 NORMAL", "CASE 2 RATED", "CASE 3 \\{LOW\\}"}) {
        SCOPED_TRACE(title);
        const size_t at = text.find(title);
        ASSERT_NE(at, std::string::npos);
        // The first page header of each report: the first one follows the prologue, later
        // ones start a new page.
        const size_t header = text.rfind(rule, at);
        ASSERT_NE(header, std::string::npos);
        EXPECT_NE(text.substr(at, text.find("\r\n", at) - at).find("HEAT AND MOLE BALANCE "),
                  std::string::npos);
        const std::string before = text.substr(header - 9, 9);
        if (++k == 1)
            EXPECT_TRUE(before.ends_with("\\par}\r\n")) << before;
        else
            EXPECT_EQ(before, " \\page \r\n");
    }
}

TEST_F(HmbReportTest, ClosureRows) {
    Network();
    const int32_t tee = AddItem(Kind::Tee);  // nothing connected
    HWB_Report(0, "resultm.rtf");
    const std::string text = Report();
    const double mwA = 16.04 * 0.8 + 44.1 * 0.2, mwB = 16.04 * 0.2 + 44.1 * 0.8,
                 mwMix = 16.04 * 0.65 + 44.1 * 0.35;
    // The moles that come in and go out: the relative difference of the totals, in per cent.
    const double in = 3 / mwA + 1 / mwB, out = 4 / mwMix;
    const std::string split = "Split " + gJunc[1].Number;
    const std::string mole =
        " mole balance differ by (%) = " + FormatPattern(100 * std::fabs(out - in) / in, "0.0###") +
        "\r\n";
    EXPECT_NE(text.find(" \\par " + split + mole), std::string::npos);
    EXPECT_NE(text.find(" \\par Error! " + split + mole), std::string::npos);
    // Heat, kJ/h: line 3 leaves at -47.375 kJ/kg x 4 t/h; lines 1 and 2 arrive at -50.125 x 3
    // and -49.125 x 1: 10,000 kJ/h, said in the project's duty unit (GJ/h).
    const double q = std::fabs(-47.375 * 4 - (-50.125 * 3 + -49.125 * 1)) * 1000;
    EXPECT_NEAR(q, 10000, 1e-6);
    EXPECT_NE(text.find(" \\par " + split + " heat balance differ by (GJ/h) = 0.01\r\n"),
              std::string::npos);
    // An item with nothing connected closes exactly, with no error rows; the section ends
    // with an empty paragraph.
    const std::string t = "Tee " + gTee[static_cast<size_t>(tee)].Number;
    EXPECT_TRUE(text.ends_with(" \\par " + t + " mole balance differ by (%) = 0.0\r\n \\par " + t +
                               " heat balance differ by (GJ/h) = 0.0\r\n \\par \r\n"))
        << text.substr(text.size() - 300);
}

// Rows per page follow the paper and the font: on A4 at 9 points a page holds 32 text lines
// below its header, and a table row of the report's width wraps onto two of them, so 16 rows.
// A block of 20 components (6 heading rows, 20 composition rows, 11 rows from the total to the
// flash types, which stay together) takes three pages: 6 + 10 rows, 10 rows, 11 rows. Every
// row after a page break counts on its page.
TEST_F(HmbReportTest, RowsPerPageFollowThePaperAndTheFont) {
    const int32_t savedFont = RptFontSize;
    const std::string savedPaper = RptPaperSize;
    RptFontSize = 9;
    RptPaperSize = "A4";
    const RptPage page = ReportPage();
    ASSERT_EQ(page.lines, 32);
    ASSERT_EQ(page.rowLines, 2);
    gKomp.assign(1, KompRec{});
    for (int k = 1; k <= 20; ++k) gKomp.push_back(TableComponent("METHANE"));
    gKij.Resize(KompUpper());
    Feed(Line(2, 20, 500, {0.5, 0.5}));
    Prod(1);
    HWB_Report(0, "resultm.rtf");
    RptFontSize = savedFont;
    RptPaperSize = savedPaper;
    const std::string text = Report();
    // The table's rows on each page: its rules and the rows with columns.
    std::vector<int32_t> rows;
    size_t at = text.find(" \\page \r\n");
    while (at != std::string::npos) {
        const size_t next = text.find(" \\page \r\n", at + 1);
        const std::string pageText = text.substr(at, next == std::string::npos ? next : next - at);
        at = next;
        if (pageText.find("HEAT AND MOLE BALANCE REPORT") == std::string::npos) continue;
        int32_t n = 0;
        for (size_t l = 0; l < pageText.size();) {
            size_t e = pageText.find("\r\n", l);
            if (e == std::string::npos) e = pageText.size();
            const std::string line = pageText.substr(l, e - l);
            if (line.find("| ") != std::string::npos || line.rfind("---", 0) == 0) ++n;
            l = e + 2;
        }
        rows.push_back(n);
    }
    EXPECT_EQ(rows, (std::vector<int32_t>{16, 10, 11}));
    // The total row opens the last page.
    const size_t total = text.find("   Total");
    ASSERT_NE(total, std::string::npos);
    EXPECT_EQ(text.rfind("HEAT AND MOLE BALANCE REPORT"),
              text.rfind("HEAT AND MOLE BALANCE REPORT", total));
}

// The header says whose flows were balanced: the report's own case, else the case of the
// session's last hydraulic solution, else the flows as the lines hold them.
TEST_F(HmbReportTest, HeaderSaysWhoseFlowsWereBalanced) {
    Network();
    gCaseNo = "1;2";
    gCaseDsc = "NORMAL;RATED";
    struct Case {
        int32_t pos, flowsCase;
        const char* says;
    };
    const Case cases[] = {
        {2, 1, "FLOWS     : Case 2 RATED \\par "},
        {0, 2, "FLOWS     : Case 2 RATED (the last hydraulic solution) \\par "},
        {0, 0,
         "FLOWS     : as the lines hold them (no case solved since the project was "
         "opened) \\par "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        fs::remove(tmp_ / "resultm.rtf");
        gFlowsCase = c.flowsCase;
        HWB_Report(c.pos, "resultm.rtf");
        EXPECT_NE(Report().find(c.says), std::string::npos) << Report().substr(0, 1500);
    }
    gFlowsCase = 0;
}

// After the balance every line and every item joining two lines must close; a breach is an
// error row naming it. Feed (water at 20 C) -> L1 losing 3600 kJ/h -> exchanger -> L2 ->
// pump 10 kW at 50 % -> L3 -> valve -> L4 -> product, 10 t/h.
TEST_F(HmbReportTest, BreachesOfTheBalanceAreErrorRows) {
    Load({"WATER"});
    struct Case {
        const char* name;
        std::function<void()> breakIt;  // after the balance
        const char* row;                // nullptr: none
        double w4 = 10;                 // the flows the balance is given
    };
    const Case cases[] = {
        {"balanced", [] {}, nullptr},
        // A later hydraulic pass moves the flows within its tolerance: the balance's flows
        // are the ones its energies close with.
        {"flows moved after the balance",
         [] {
             for (int32_t j = 1; j <= nPipe; ++j) P(j).Tot.Flow.Calc *= 1.001;
         },
         nullptr},
        {"line end changed after the balance", [] { P(2).HOut += 0.5; },
         "Error! Line L2 heat balance differ by (GJ/h) = 0.005"},
        {"loss not the line's", [] { P(1).Geom.Q.Calc = 0; },
         "Error! Line L1 heat balance differ by (GJ/h) = 0.0036"},
        {"exchanger duty", [] { gHX[1].Q.Calc += 1000; },
         "Error! HX E1 heat balance differ by (GJ/h) = 0.001"},
        {"pump work", [] { gPump[1].Pow = 11; },
         "Error! Pump P1 heat balance differ by (GJ/h) = 0.0018"},
        {"valve passes more than it gets", [] {},
         "Error! Valve V1 mole balance differ by (%) = 10.0", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        MethodFlash = "NOLV";
        MethodFlashH = "WS97";
        gDirData = tmp_.string() + "/";
        fs::remove(tmp_ / "resultm.rtf");
        Feed(Line(10, 20, 500));
        for (int k = 0; k < 3; ++k) Line(10, 20, 500);
        P(1).Geom.Q.Input = "3600";
        const int32_t h = TwoPort(Kind::HX, gHX, 1, 2);
        gHX[h].Q.Input = "36000";
        gHX[h].Number = "E1";
        const int32_t p = TwoPort(Kind::Pump, gPump, 2, 3);
        gPump[p].Pow = 10;
        gPump[p].EffS.Calc = 0.5;
        gPump[p].Number = "P1";
        gValve[Valve(3, 4)].Number = "V1";
        Prod(4);
        P(4).Tot.Flow.Calc = c.w4;
        double err = 0;
        ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;
        for (int32_t j = 1; j <= nPipe; ++j) P(j).Tot.MW = 18.015;
        Logged();
        c.breakIt();
        const int64_t errorLines = HWB_Report(0, "resultm.rtf");
        const std::string text = Report();
        if (c.row == nullptr) {
            EXPECT_EQ(text.find("Error!"), std::string::npos);
            EXPECT_EQ(errorLines, 0);
        } else {
            EXPECT_NE(text.find(std::string(" \\par ") + c.row + "\r\n"), std::string::npos)
                << text.substr(text.rfind("HMB WARNINGS"));
            EXPECT_GT(errorLines, 0);
        }
    }
}

// A split measures its closure on what flows through it, whichever way its lines run. Feed ->
// L4 (10 t/h) -> J2, whose drawn inlet L3 runs backwards (9.98 t/h out to J1, which also takes
// L1's 2 t/h and passes both on through L2) and whose outlet L5 carries the rest, 0.02 t/h
// and a miss planted at `beyond` times the most its flows may miss by: 0.1 % of the 10 t/h
// through it where the last steps are large (1E+300 t/h, the cap), half the figure's last
// digit (5e-7 of it) where no solve gave the flows. Just within, J2 closes clean, though the
// row still prints the miss per cent of the moles its drawn inlets bring (0.02 t/h); just
// beyond, it is an error.
TEST_F(HmbReportTest, AnInletRunningBackwardsIsMeasuredOnWhatFlowsThrough) {
    for (const double step : {1e300, 0.0}) {
        const double most = step > 0 ? 1e-3 : 0.5e-6;  // of the throughput
        for (const double beyond : {0.99, 1.01}) {
            SCOPED_TRACE(std::to_string(step) + " t/h steps, " + std::to_string(beyond));
            NewProject();
            gDirData = tmp_.string() + "/";
            fs::remove(tmp_ / "resultm.rtf");
            // Outlets carrying (10 + m) t/h: a miss of m / (10 + m) of the throughput.
            const double m = 10 * beyond * most / (1 - beyond * most);
            const int32_t l1 = Line(2), l2 = Line(11.98), l3 = Line(-9.98), l4 = Line(10),
                          l5 = Line(0.02 + m);
            Feed(l1);
            Feed(l4);
            gJunc[Split({l1}, {l2, l3})].Number = "J1";
            gJunc[Split({l3, l4}, {l5})].Number = "J2";
            Prod(l2);
            Prod(l5);
            for (int32_t j = 1; j <= nPipe; ++j) {
                SetLineComposition(j, {0.5, 0.5});
                P(j).Tot.MW = 30.07;
                P(j).HIn = P(j).HOut = -50;
                P(j).FlowStep = step;
            }
            const int64_t errorLines = HWB_Report(0, "resultm.rtf");
            const std::string text = Report();
            const std::string warnings = text.substr(text.rfind("HMB WARNINGS"));
            EXPECT_NE(warnings.find(" \\par Split J2 mole balance differ by (%) = " +
                                    FormatPattern(100 * m / 0.02, "0.0###") + "\r\n"),
                      std::string::npos)
                << warnings;
            EXPECT_EQ(warnings.find("Error! Split J1"), std::string::npos) << warnings;
            EXPECT_EQ(warnings.find("Error! Split J2 mole balance") != std::string::npos,
                      beyond > 1)
                << warnings;
            EXPECT_EQ(errorLines > 0, beyond > 1);
        }
    }
}

TEST_F(HmbReportTest, LineWithoutMoleWeightHasNoMoleFlow) {
    Feed(Line(2));
    Prod(1);
    P(1).Tot.MW = 0;
    HWB_Report(0, "resultm.rtf");
    const std::string text = Report();
    const size_t row = text.find(" Mole Flow");
    ASSERT_NE(row, std::string::npos);
    const std::string line = text.substr(row, text.find("\r\n", row) - row);
    EXPECT_TRUE(line.ends_with("| " + std::string(" \\par "))) << line;
}

// During a run a long table is written on several threads: the file and the run log's
// messages (a unit without a factor, told at every value it converts) are those of one thread.
TEST_F(HmbReportTest, ThreadsWriteWhatOneWrites) {
    for (int32_t j = 1; j <= 41; ++j) {
        P(Line(1 + j / 7.0, 20 + j, 500 - j, {j / 50.0, 1 - j / 50.0})).Tot.MW = 20 + j / 4.0;
        P(j).Number = "L" + std::to_string(j);
    }
    const std::string flowUnit = UnitsFlow;
    UnitsFlow = "furlong";
    gRunning = -1;
    SetSpreadSmallWork(true);
    auto report = [&](int32_t threads) {
        SetWorkerThreads(threads);
        gRunLog.clear();
        fs::remove(tmp_ / "resultm.rtf");
        HWB_Report(0, "resultm.rtf");
        std::string text = Report();
        // The page headers carry the minute of the clock.
        for (size_t at = text.find("Date: "); at != std::string::npos;
             at = text.find("Date: ", at + 1))
            text.replace(at, text.find(" \\par", at) - at, "Date:");
        return std::pair{text, gRunLog};
    };
    const auto one = report(1);
    const auto four = report(4);
    SetWorkerThreads(0);
    SetSpreadSmallWork(false);
    gRunning = 0;
    UnitsFlow = flowUnit;
    ASSERT_NE(one.first.find("| L41"), std::string::npos);
    ASSERT_NE(one.second.find("Unknown units for furlong"), std::string::npos);
    EXPECT_EQ(four, one);
}

TEST_F(HmbReportTest, UnwritableFileIsLogged) {
    Feed(Line(2));
    Prod(1);
    fs::create_directories(tmp_ / "resultm.rtf");
    HWB_Report(0, "resultm.rtf");
    EXPECT_EQ(Logged(), std::vector<std::string>{
                            "Error! Writing HMB report. Close report in Word before running "
                            "simulation. " +
                            (tmp_ / "resultm.rtf").string() +
                            ": no regular file (a folder, device, FIFO or socket)."});
    // A full disk: the same words, the system's reason.
    fs::remove(tmp_ / "resultm.rtf");
    gRunLog.clear();
    SetFileFaultHook([](FileOp op, const std::string& path) {
        return op == FileOp::Write && path.ends_with("resultm.rtf") ? ENOSPC : 0;
    });
    RunLogTally tally;
    {
        const RunLogCounter counting(tally);
        HWB_Report(0, "resultm.rtf");
    }
    SetFileFaultHook({});
    const std::string fault = (tmp_ / "resultm.rtf").string() + ": No space left on device";
    EXPECT_EQ(Logged(), std::vector<std::string>{
                            "Error! Writing HMB report. Close report in Word before running "
                            "simulation. " +
                            fault + "."});
    EXPECT_EQ(tally.writeFaults, std::vector<std::string>{fault});
}

}  // namespace
}  // namespace nolv::test
