// The frame of the hydraulics report: which sections a case's report code selects, the case
// title and prologue of a run, the footer path, the failure path and the escaping of texts.

#include <unistd.h>

#include <cstring>
#include <new>
#include <regex>

#include "hydraulics/report/report_fixture.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/run_log.h"

namespace nolv::hreport_test {
namespace {

// A fresh data folder for the report file.
class ReportFileTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        dir_ = (fs::temp_directory_path() / ("nolv_hreport_frame_" + std::to_string(::getpid())))
                   .string() +
               "/";
        fs::remove_all(dir_);
        gDirData = dir_;
        gRunning = -1;
        gRunLog.clear();
    }
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
        fs::remove_all(dir_);
    }
    std::string Report() const { return ReadText(dir_ + "resulth.rtf"); }

    std::string dir_;
};

// The section titles of a text, in order (the header line holds the title at column 50).
std::vector<std::string> Sections(const std::string& text) {
    std::vector<std::string> out;
    static const std::regex header("\r\nCASE[^\r]{45}([A-Z][A-Z &-]+[A-Z]) +Date:");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), header);
         it != std::sregex_iterator(); ++it) {
        std::string s = (*it)[1];
        if (out.empty() || out.back() != s) out.push_back(s);
    }
    return out;
}

TEST_F(ReportTest, ReportCodeSelectsTheSections) {
    const std::vector<std::string> summaries = {
        "FEED SUMMARY",    "PRODUCT SUMMARY",      "ORIFICE SUMMARY",    "VALVE SUMMARY",
        "PUMP SUMMARY",    "PUMP NPSH AND CURVES", "COMPRESSOR SUMMARY", "COMPRESSOR CURVES",
        "T-PIECE SUMMARY", "VESSEL SUMMARY"};
    auto with = [](std::vector<std::string> v, const std::vector<std::string>& more) {
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    std::vector<std::string> all = {"GENERAL", "PRESSURE PROFILE REPORT", "PIPE LINE REPORT"};
    all = with(with(all, summaries), {"WARNINGS & ERRORS"});
    struct Case {
        const char* entry;  // the case's entry of gCaseRpt
        std::vector<std::string> sections;
    };
    const Case cases[] = {
        {"-1", {"GENERAL"}},
        {"0", all},
        {"", {"GENERAL", "PRESSURE PROFILE REPORT", "WARNINGS & ERRORS"}},
        {"2", {"GENERAL", "WARNINGS & ERRORS"}},
        {"3", {"GENERAL", "PRESSURE PROFILE REPORT", "PIPE LINE REPORT", "WARNINGS & ERRORS"}},
        {"4", with(with({"GENERAL"}, summaries), {"WARNINGS & ERRORS"})},
        // 16-bit two's complement: -2 has every bit but the lowest.
        {"-2", with(with({"GENERAL"}, summaries), {"WARNINGS & ERRORS"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.entry + "'");
        gCaseRpt = std::string(c.entry) + ";1";
        const int32_t code = MappedReportCode(CaseFieldInt(gCaseRpt, 1));
        const std::string text = "\r\n" + Section([&](HReport& r) { ReportCase(r, code, true); });
        EXPECT_EQ(Sections(text), c.sections);
    }
}

TEST_F(ReportFileTest, RunListNamesTheCasesAndOnlyTheFirstCarriesThePrologue) {
    gCaseNo = "2;3";
    gCaseDsc = "NORMAL;RATED;MINIMUM";
    gCaseRpt = "0;2;-1";
    Hydr_ReportRTF(1, "resulth.rtf");
    const std::string first = Report();
    Hydr_ReportRTF(2, "resulth.rtf");
    const std::string both = Report();
    EXPECT_EQ(gRunLog, "");

    // Case 2 is the first of the run: prologue, no page break before its first header, and
    // its report code is the second entry (2: GENERAL and warnings).
    EXPECT_EQ(first.rfind("{\\rtf1\\ansi\\deff0", 0), 0u);
    EXPECT_NE(first.find("\\par}\r\n=====", 0), std::string::npos);
    EXPECT_EQ(Sections(first), (std::vector<std::string>{"GENERAL", "WARNINGS & ERRORS"}));
    EXPECT_NE(first.find("\r\nCASE 2 RATED  "), std::string::npos);
    // Case 3 starts a new page, carries no second prologue and gets GENERAL alone.
    const std::string second = both.substr(first.size());
    EXPECT_EQ(second.rfind(" \\page \r\n=====", 0), 0u);
    EXPECT_EQ(second.find("\\rtf1"), std::string::npos);
    EXPECT_EQ(Sections(second), std::vector<std::string>{"GENERAL"});
    EXPECT_NE(second.find("\r\nCASE 3 MINIMUM  "), std::string::npos);
}

TEST_F(ReportTest, PrologueFollowsPaperMarginAndFontSettings) {
    struct Case {
        const char* paper;
        int32_t margin, font;
        const char *line3, *line4;
    };
    const Case cases[] = {
        {"A4", 680, 8, "\\paperw016840\\paperh011907\\margl680\\margr680\\margt680\\margb680 ",
         "\\pard\\plain\\f0\\fs16\\footery680"},
        {"Letter", 1000, 10,
         "\\paperw015840\\paperh012240\\margl1000\\margr1000\\margt1000\\margb1000 ",
         "\\pard\\plain\\f0\\fs20\\footery1000"},
        // The paper name is compared exactly.
        {"letter", 680, 7, "\\paperw016840\\paperh011907\\margl680",
         "\\pard\\plain\\f0\\fs14\\footery680"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        RptPaperSize = c.paper;
        RptPaperMargin = c.margin;
        RptFontSize = c.font;
        std::vector<std::string> lines;
        std::istringstream s(ReportPrologue());
        for (std::string l; std::getline(s, l);) lines.push_back(l);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[2].rfind(c.line3, 0), 0u) << lines[2];
        EXPECT_EQ(lines[3], std::string(c.line4) + "\r");
        EXPECT_EQ(lines[4], std::string("{\\footer\\pard\\plain\\ql\\f0\\fs") +
                                IntText(2 * c.font) + " " + std::string(150, '=') + "\\par\r");
    }
}

// The footer's path is cut to 128 characters before it is escaped: a cut after escaping could
// split "\\" and leave a lone backslash that swallows the "\par" closing the footer.
TEST_F(ReportTest, FooterPathIsCutBeforeItIsEscaped) {
    struct Case {
        std::string path;
        std::string footer;  // the sixth prologue line
    };
    const std::string sixty(60, '\\'), tail80 = std::string(20, 'a');
    const Case cases[] = {
        {"", "\\par}"},
        {"C:\\Plant\\{new}\\Unit.hnx", "C:\\\\Plant\\\\\\{new\\}\\\\Unit.hnx\\par}"},
        // 80 characters with 60 backslashes: whole, 140 characters when escaped.
        {sixty + tail80, std::string(120, '\\') + tail80 + "\\par}"},
        // 130 characters: the last two go; the escaped "\\" pairs stay whole.
        {std::string(127, 'x') + "\\\\y", std::string(127, 'x') + "\\\\\\par}"},
        {"/home/ren\xC3\xA9/plan.hnx", "/home/ren\\u233?/plan.hnx\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gDataFile = c.path;
        const std::string p = ReportPrologue();
        EXPECT_EQ(p.substr(p.rfind('\n') + 1), c.footer);
    }
    // GENERAL prints the whole path, escaped.
    gDataFile = sixty + tail80;
    const std::string general = Section([](HReport& r) { ReportGeneral(r, true); });
    EXPECT_NE(general.find("FILE NAME  : " + std::string(120, '\\') + tail80 + " \\par \r\n"),
              std::string::npos);
}

// Project texts are escaped wherever they are printed, and the columns after them still line
// up: an escape takes the place of one character.
TEST_F(ReportTest, ProjectTextsAreEscapedAndKeepTheirColumns) {
    SetLineName(1,
                "Cr\xC3\xBB"
                "de {hot}\\");  // 12 characters on the page
    gFeed[1].Number = "F{1}";
    gTitle.Project[0] = "Unit \\ 2";
    const std::string text = Section([](HReport& r) { ReportProfile(r); });
    EXPECT_NE(text.find("Unit \\\\ 2  "), std::string::npos);
    const size_t row = text.find("\r\nL1         Cr\\u251?de \\{hot\\}\\\\");
    ASSERT_NE(row, std::string::npos);
    // The flow column still starts at column 38 on the page: 12 visible name characters from
    // column 12, then 14 blanks up to column 38.
    const std::string line = text.substr(row + 2, text.find('\r', row + 2) - row - 2);
    const size_t nameEnd = line.find("\\\\") + 2;
    EXPECT_EQ(line.substr(nameEnd, 15), std::string(14, ' ') + "3");
    EXPECT_EQ(line.substr(nameEnd + 14, 6), "36,000");
    EXPECT_NE(text.find("\r\nF\\{1\\}       Crude from tank"), std::string::npos);
}

// A case writes the same page header for many pages; each header must still follow every
// field it is made from when one of them changes between pages.
TEST_F(ReportTest, PageHeadersFollowEachChangeOfWhatTheyShow) {
    HReport r;
    r.caseTitle = "CASE 1 NORMAL";
    r.title.Project[0] = "Plant A";
    r.now.tm_year = 124;
    r.now.tm_mday = 5;
    r.now.tm_hour = 9;
    std::ostringstream want;
    auto page = [&](std::string_view section, std::string_view pageBreak) {
        r.Header(section, pageBreak);
        RptHeader(want, r.title, section, r.caseTitle, pageBreak, r.now);
    };
    page("GENERAL", {});
    page("PIPE LINE REPORT", kRptPage);
    page("PIPE LINE REPORT", kRptPage);
    page("PIPE LINE REPORT", {});
    r.title.Project[0] = "Plant B";
    page("PIPE LINE REPORT", {});
    r.title.Chkd = "AB";
    page("PIPE LINE REPORT", {});
    r.caseTitle = "CASE 2 RATED";
    page("PIPE LINE REPORT", {});
    r.now.tm_min = 1;
    page("PIPE LINE REPORT", {});
    r.now.tm_hour = 10;
    page("PIPE LINE REPORT", {});
    r.title.Date = "1 Jan 24";
    page("PIPE LINE REPORT", {});
    EXPECT_EQ(r.w.Str(), want.str());
}

// A report file another program holds (here: a folder in its place) loses that case only:
// the run log says why, and the next case is written when the file can be opened again.
TEST_F(ReportFileTest, UnwritableFileLogsTheFaultAndLaterCasesStillWrite) {
    fs::create_directories(dir_ + "resulth.rtf");
    RunLogTally tally;
    {
        const RunLogCounter counting(tally);
        Hydr_ReportRTF(1, "resulth.rtf");
    }
    const std::string fault =
        dir_ + "resulth.rtf: no regular file (a folder, device, FIFO or socket)";
    EXPECT_EQ(gRunLog,
              "\r\nError! Writing hydraulics report. Close report in Word before running "
              "simulation. " +
                  fault + ".");
    EXPECT_EQ(tally.writeFaults, std::vector<std::string>{fault});
    fs::remove(dir_ + "resulth.rtf");
    gRunLog.clear();
    // The first case that reaches the file opens the document, so the run still ends with a
    // whole document.
    Hydr_ReportRTF(2, "resulth.rtf");
    EXPECT_EQ(gRunLog, "");
    EXPECT_EQ(Report().rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(Report().find("\r\nCASE 2 RATED  "), std::string::npos);
}

// A report the disk cannot take whole (full disk, a size limit), or whose text finds no room
// (an address-space limit): what was written stays, and the run log and the run's write
// faults name the file and the reason, so the run does not put it in place. No room is no
// report held open elsewhere: its words give no advice to close it.
TEST_F(ReportFileTest, WriteFailureNamesTheFileAndTheReason) {
    for (const int err : {ENOSPC, EFBIG, ENOMEM}) {
        SCOPED_TRACE(err);
        gRunLog.clear();
        fs::remove(dir_ + "resulth.rtf");
        SetFileFaultHook([err](FileOp op, const std::string& path) {
            return op == FileOp::Write && path.ends_with("resulth.rtf") && err != ENOMEM ? err : 0;
        });
        RunLogTally tally;
        {
            const RunLogCounter counting(tally);
            if (err == ENOMEM) {
                AppendReport("resulth.rtf",
                             "Error! Writing hydraulics report. Close report in Word before "
                             "running simulation.",
                             [](HReport& r, bool) {
                                 r.w.Text("made before").Par();
                                 throw std::bad_alloc();
                             });
            } else {
                Hydr_ReportRTF(1, "resulth.rtf");
            }
        }
        SetFileFaultHook({});
        const std::string fault =
            dir_ + "resulth.rtf: " + (err == ENOMEM ? "Out of memory" : std::strerror(err));
        const std::string lead = err == ENOMEM ? "Error! Writing hydraulics report. "
                                               : "Error! Writing hydraulics report. Close report "
                                                 "in Word before running simulation. ";
        EXPECT_NE(gRunLog.find(lead + fault + "."), std::string::npos) << gRunLog;
        EXPECT_EQ(tally.writeFaults, std::vector<std::string>{fault});
    }
    gRunLog.clear();
}

// A fault inside a section ends the case's report; what was written stays.
TEST_F(ReportFileTest, FaultInsideASectionKeepsTheTextBeforeIt) {
    gPump[1].NPSHVes = 5;  // no such vessel
    gPump[1].NPSHTank = 0;
    Hydr_ReportRTF(1, "resulth.rtf");
    EXPECT_NE(gRunLog.find("Error! Writing hydraulics report."), std::string::npos);
    const std::string text = Report();
    EXPECT_NE(text.find("PUMP NUMBER:  P-101"), std::string::npos);
    EXPECT_EQ(text.find("COMPRESSOR SUMMARY"), std::string::npos);
}

TEST_F(ReportFileTest, MissingDataFolderIsMade) {
    gDirData = dir_ + "deeper/data/";
    Hydr_ReportRTF(1, "resulth.rtf");
    EXPECT_EQ(gRunLog, "");
    EXPECT_TRUE(fs::is_regular_file(dir_ + "deeper/data/resulth.rtf"));
}

}  // namespace
}  // namespace nolv::hreport_test
