// The walk of the pressure profile: circuits, exits of tees, the order in which the pipe line
// report lists the lines, and the page breaks of the section.

#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/report/report_fixture.h"
#include "platform/rt_error.h"

namespace nolv::hreport_test {
namespace {

TEST_F(ReportTest, PipeLineOrderFollowsTheCircuitsThenTheLinesNoCircuitReaches) {
    HReport r;
    ReportProfile(r);
    EXPECT_EQ(r.order, (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5}));

    // A line with nothing at either end is reached by no circuit: it still gets its column in
    // the pipe line report, after the others, and the template record never does.
    const int32_t loose = AddItem(Kind::Pipe);
    SetLineNumber(loose, "L99");
    HReport r2;
    ReportProfile(r2);
    EXPECT_EQ(r2.order.back(), loose);
    EXPECT_EQ(r2.order.size(), 15u);
    ReportPipeLines(r2);
    const std::string text = r2.w.Take();
    EXPECT_EQ(Count(text, "| L99 "), 2u);  // the line number row of both pages of its group
    EXPECT_EQ(Count(text, "Line number                  | L14 "), 2u);
}

// Two feeds on one line (a network the run refuses, but the report must not loop or print a
// line twice): the second feed's circuit ends after its own row.
TEST_F(ReportTest, ProfileNeverPrintsALineTwice) {
    const int32_t f2 = AddItem(Kind::Feed);
    gFeed[f2] = gFeed[1];
    gFeed[f2].Number = "F2";
    HReport r;
    ReportProfile(r);
    const std::string text = r.w.Take();
    EXPECT_EQ(Count(text, "\r\nL1   "), 1u);
    EXPECT_EQ(r.order.size(), 14u);
    const size_t circuit2 = text.find("Circuit Feed 2");
    ASSERT_NE(circuit2, std::string::npos);
    const size_t f2row = text.find("\r\nF2   ", circuit2);
    ASSERT_NE(f2row, std::string::npos);
    EXPECT_EQ(text.find("\r\n \\par \r\nCircuit Vessel 1 : 1", f2row),
              text.find("\r\n", f2row + 2));
}

// A tee leaves by the first free connection in its own order for the entry connection.
TEST_F(ReportTest, TeeExitDependsOnTheEntryConnection) {
    struct Case {
        int32_t in;
        int32_t exit;
    };
    for (const Case c : {Case{1, 3}, Case{2, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.in);
        NewProject();
        SetUnitSet(Units);
        ResizeKind(Kind::Pipe, 3);
        ResizeKind(Kind::Feed, 1);
        ResizeKind(Kind::Prod, 2);
        ResizeKind(Kind::Tee, 1);
        for (int32_t i = 1; i <= 3; ++i) SetLineNumber(i, "L" + std::to_string(i));
        gFeed[1].Noz.Line = 1;
        gTee[1].NozIn[c.in].Line = 1;
        // The two other connections lead on, each through its own line to a product.
        int32_t line = 2, prod = 1;
        for (int32_t k = 1; k <= 3; ++k) {
            if (k == c.in) continue;
            gTee[1].NozOut[k].Line = line;
            gTee[1].Pres[k] = 100 + k;
            gProd[prod++].Noz.Line = line++;
        }
        const int32_t exitLine = gTee[1].NozOut[c.exit].Line;
        HReport r;
        ReportProfile(r);
        ASSERT_EQ(r.order.size(), 3u);
        EXPECT_EQ(r.order[1], exitLine);
        // The other connection opens a tee circuit of its own, after the feed's.
        const std::string text = r.w.Take();
        const int32_t other = 6 - c.in - c.exit;
        EXPECT_NE(text.find("Circuit T-Piece 1 : " + std::to_string(other)), std::string::npos);
        EXPECT_EQ(text.find("Circuit T-Piece 1 : " + std::to_string(c.exit)), std::string::npos);
    }
}

// The page of the report against LibreOffice's layout of the same prologue (measured once on
// documents of numbered 150-character lines: the lines a page holds above the footer, and
// where such a line wraps), less the eight lines of a page header and the line in which the
// next page's break stands.
TEST_F(ReportTest, ReportPageFollowsPaperFontAndMargin) {
    struct Case {
        const char* paper;
        int32_t font, margin;
        int32_t lines, rowLines;
    };
    const Case cases[] = {
        {"A4", 6, 680, 75 - 9, 1},
        {"A4", 7, 680, 64 - 9, 1},
        {"A4", 8, 680, 56 - 9, 1},
        {"Letter", 7, 680, 66 - 9, 1},
        {"Letter", 8, 680, 58 - 9, 1},
        {"A4", 8, 1000, 52 - 9, 1},
        // 150 characters wrap from 9 points on A4 (the footer's rule too) and on Letter: a
        // wrapped header takes up to 15 lines.
        {"A4", 9, 680, 48 - 16, 2},
        {"Letter", 9, 680, 50 - 16, 2},
        {"A4", 8, 6000, 0, 3},  // no room below the header, 50 characters a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " " + std::to_string(c.font) + " pt, margin " +
                     std::to_string(c.margin));
        RptPaperSize = c.paper;
        RptFontSize = c.font;
        RptPaperMargin = c.margin;
        const RptPage page = ReportPage();
        EXPECT_EQ(page.lines, c.lines);
        EXPECT_EQ(page.rowLines, c.rowLines);
    }
    RptFontSize = 0;
    EXPECT_THROW(ReportPage(), RtError);
}

// The text lines of each page of the profile below its page header: a row that reaches the
// pressure columns takes rowLines lines, any other line one.
std::vector<int32_t> LinesPerPage(const std::string& text, int32_t rowLines) {
    std::vector<int32_t> pages;
    size_t at = text.find(" \\page ");
    while (at != std::string::npos) {
        const size_t next = text.find(" \\page ", at + 1);
        std::istringstream page(text.substr(at, next == std::string::npos ? next : next - at));
        int32_t lines = 0, header = 8;
        for (std::string line; std::getline(page, line);) {
            if (line.find("\\par ") == std::string::npos || header-- > 0) continue;
            lines += line.size() > 130 ? rowLines : 1;
        }
        pages.push_back(lines);
        at = next;
    }
    return pages;
}

// A page of the profile never holds more than fits below its header, also when a circuit
// heading opens it, and a page is only left when the next rows do not fit, so no page but the
// last is left short.
TEST_F(ReportTest, ProfilePagesHoldWhatFits) {
    AddCircuits(40);
    struct Case {
        const char* paper;
        int32_t font, margin;
    };
    for (const Case c : {Case{"A4", 8, 680}, Case{"Letter", 7, 680}, Case{"A4", 9, 680},
                         Case{"Letter", 8, 1440}}) {
        SCOPED_TRACE(std::string(c.paper) + " " + std::to_string(c.font) + " pt");
        RptPaperSize = c.paper;
        RptFontSize = c.font;
        RptPaperMargin = c.margin;
        const RptPage page = ReportPage();
        const std::vector<int32_t> lines =
            LinesPerPage(Section([](HReport& r) { ReportProfile(r); }), page.rowLines);
        ASSERT_GE(lines.size(), 3u);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i], page.lines) << "page " << i + 1;
            // Left only when a circuit heading or a row did not fit.
            if (i + 1 < lines.size()) {
                EXPECT_GT(lines[i], page.lines - 2 * page.rowLines - 3) << "page " << i + 1;
            }
        }
    }
    // Without room below the header every advance starts a page of its own.
    RptPaperMargin = 6000;
    const std::string text = Section([](HReport& r) { ReportProfile(r); });
    EXPECT_EQ(Count(text, " \\page "), 44u + 152u + 3u);
    // 4 + 40 circuits of 5 heading lines, 32 + 3 x 40 rows and 5 lines of notes, all written.
    EXPECT_EQ(Count(text, "\\par "), 8 * (44u + 152u + 3u) + 44 * 5 + 152 + 5);
}

}  // namespace
}  // namespace nolv::hreport_test
