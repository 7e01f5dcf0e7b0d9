// The report line writer: column stops, escaped texts that keep their columns, number items.

#include "shared/rpt_writer.h"

#include <gtest/gtest.h>

namespace nolv {
namespace {

TEST(RptWriter, ColumnStops) {
    RptWriter w;
    w.Text("abc").Tab(6).Text("x").Tab(7).Text("y");
    EXPECT_EQ(w.Str(), "abc  xy");
    EXPECT_EQ(w.Column(), 8);
    // Past the stop: a line end (no paragraph mark) and blanks to the stop on the next line.
    w.Tab(3).Text("z");
    EXPECT_EQ(w.Str(), "abc  xy\r\n  z");
    w.Par();
    EXPECT_EQ(w.Str(), "abc  xy\r\n  z \\par \r\n");
    EXPECT_EQ(w.Column(), 1);
    // RTF markup takes no column.
    w.Rtf("\\chpgn ").Tab(3).Text("p");
    EXPECT_EQ(w.Take(), "abc  xy\r\n  z \\par \r\n\\chpgn   p");
    EXPECT_EQ(w.Str(), "");
    EXPECT_EQ(w.Column(), 4);
}

// The report's own plain texts go in as Text would write them, columns and all.
TEST(RptWriter, PlainTextsAsText) {
    for (const char* t : {"", "| ", "-1,234.5", "1.5E-7", "###", " Accel'n"}) {
        SCOPED_TRACE(t);
        RptWriter plain, text;
        plain.Tab(3).Plain(t).Tab(12).Plain("|");
        text.Tab(3).Text(t).Tab(12).Text("|");
        EXPECT_EQ(plain.Str(), text.Str());
        EXPECT_EQ(plain.Column(), text.Column());
    }
}

// The text stays whole however it grows, and whenever it is read, handed over or dropped.
TEST(RptWriter, LongTextsStayWhole) {
    RptWriter w;
    std::string expected;
    const std::string line = "x\\{       12.5 \\par \r\n";
    for (int i = 1; i <= 5000; ++i) {
        w.Text("x{").Tab(10).Plain("12.5").Par();
        expected += line;
        if (i % 700 == 0) {
            EXPECT_EQ(w.Str(), expected);
        }
        if (i % 1900 == 0) {
            EXPECT_EQ(w.Take(), expected);
            expected.clear();
        }
        if (i % 1300 == 0) {
            w.Clear();
            expected.clear();
        }
        ASSERT_EQ(w.Size(), expected.size());
    }
    EXPECT_EQ(w.Str(), expected);
}

// Texts of every short length go in whole, and so do blanks of every width up to a stop.
TEST(RptWriter, TextsAndBlanksOfEveryLength) {
    const std::string chars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
    RptWriter w;
    std::string expected;
    for (size_t n = 0; n <= chars.size(); ++n) {
        w.Plain(chars.substr(0, n));
        const size_t blanks = (n * 7) % 41;
        w.Tab(w.Column() + static_cast<int32_t>(blanks));
        expected += chars.substr(0, n) + std::string(blanks, ' ');
    }
    EXPECT_EQ(w.Str(), expected);
}

TEST(RptWriter, EscapedTextsKeepTheirColumns) {
    struct Case {
        std::string text;
        size_t cut;
        std::string written;
    };
    const Case cases[] = {
        {"a{b}\\c", 99, "a\\{b\\}\\\\c     |"},
        {"caf\xC3\xA9 \xE2\x82\xAC", 99, "caf\\u233? \\u8364?     |"},
        // The cut counts characters, so it never splits one or its escape.
        {"\xC3\xA9t\xC3\xA9 long name", 3, "\\u233?t\\u233?        |"},
        {"tab\there", 99, "tab\\tab here   |"},
        // What stands past the cut is not looked at.
        {"plain{\xC3\xA9}", 5, "plain      |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RptWriter w;
        w.Text(c.text, c.cut).Tab(12).Text("|");
        EXPECT_EQ(w.Str(), c.written);
    }
}

TEST(RptWriter, NumberItems) {
    struct Case {
        double v;
        const char* text;
    };
    for (const Case c : {Case{1.25, " 1.25 "}, Case{1, " 1 "}, Case{-3, "-3 "}, Case{0.5, " 0.5 "},
                         Case{-0.25, "-0.25 "}, Case{0, " 0 "}, Case{1e20, " 1E+20 "}}) {
        RptWriter w;
        w.Num(c.v);
        EXPECT_EQ(w.Str(), c.text) << c.v;
        EXPECT_EQ(w.Column(), 1 + static_cast<int32_t>(std::string(c.text).size()));
    }
    RptWriter w;
    w.Int(2950).Int(-1);
    EXPECT_EQ(w.Str(), " 2950 -1 ");
}

}  // namespace
}  // namespace nolv
