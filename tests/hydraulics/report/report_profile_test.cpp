// The walk of the pressure profile: circuits, exits of tees, the order in which the pipe line
// report lists the lines, and the page breaks of the section.

#include <vector>

#include "hydraulics/report/report_fixture.h"

namespace nolv::hreport_test {
namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ReportTest, PipeLineOrderFollowsTheCircuitsThenTheLinesNoCircuitReaches) {
    HReport r;
    ReportProfile(r);
    EXPECT_EQ(r.order, (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5}));

    // A line with nothing at either end is reached by no circuit: it still gets its column in
    // the pipe line report, after the others, and the template record never does.
    const int32_t loose = AddItem(Kind::Pipe);
    gPipe[loose].Number = "L99";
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
        for (int32_t i = 1; i <= 3; ++i) gPipe[i].Number = "L" + std::to_string(i);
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

// Rows per page from the font size and the margins: a new page header (without a new circuit
// heading) each time the count reaches the page.
TEST_F(ReportTest, ProfilePagesFollowFontAndMargin) {
    struct Case {
        int32_t font, margin;
        size_t headers;
    };
    // The plant's profile counts 4 circuit headings, 32 rows and 3 note advances. 49 lines a
    // page (8 points) break once, at the fourth circuit; 19 (20 points) break twice; a margin
    // of 6000 twips leaves no line, so every advance starts a page.
    for (const Case c : {Case{8, 680, 2}, Case{20, 680, 3}, Case{8, 6000, 40}}) {
        SCOPED_TRACE(c.font);
        RptFontSize = c.font;
        RptPaperMargin = c.margin;
        const std::string text = Section([](HReport& r) { ReportProfile(r); });
        EXPECT_EQ(Count(text, "PRESSURE PROFILE REPORT"), c.headers);
        EXPECT_EQ(Count(text, "Circuit "), 4u);
    }
}

}  // namespace
}  // namespace nolv::hreport_test
