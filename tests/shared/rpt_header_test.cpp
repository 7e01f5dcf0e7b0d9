#include "shared/rpt_header.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shared/rtf_text.h"

namespace nolv {
namespace {

std::string B(size_t n) {
    return std::string(n, ' ');
}

const std::string kRule = std::string(150, '=') + " \\par \r\n";
const std::string kNotice1 = "This information is confidential, and shall";  // 43 characters
const std::string kNotice2 = "not be reproduced by any means without the";   // 42
const std::string kNotice3 = "written permission of ";                       // 22

std::tm Clock(int year, int mon, int day, int hour, int min) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    return t;
}

std::string Header(const RptTitle& t, std::string_view section, std::string_view caseLine,
                   std::string_view prefix, const std::tm& now) {
    std::ostringstream out;
    RptHeader(out, t, section, caseLine, prefix, now);
    return out.str();
}

// All title fields blank, first page: the columns are counted by hand (1-based): notices at
// 50, "Page:"/"Proj:"/"By  :"/"Date:" at 129, "Chkd/Apvd:" at 124, values at 135, "/ " at 142.
TEST(RptHeader, BlankTitleFirstPage) {
    // clang-format off
    const std::string expected =
        kRule +
        B(49) + kNotice1 + B(36) + "Page: \\chpgn " + " \\par \r\n" +
        B(49) + kNotice2 + B(37) + "Proj: " + B(12) + " \\par \r\n" +
        B(49) + kNotice3 + "." + B(56) + "By  : " + B(10) + " \\par \r\n" +
        B(123) + "Chkd/Apvd: " + B(6) + " / " + B(6) + " \\par \r\n" +
        "CASE 1 NORMAL" + B(36) + "GENERAL" + B(72) + "Date: " + "5 Mar 24, 09:07" +
        " \\par \r\n" +
        kRule + " \\par \r\n";
    // clang-format on
    EXPECT_EQ(Header(RptTitle{}, "GENERAL", "CASE 1 NORMAL", "", Clock(2024, 3, 5, 9, 7)),
              expected);
}

// A later page: the prefix line first; RTF control characters and a non-ASCII letter in the
// title are escaped without moving the columns; long texts are cut to their columns.
TEST(RptHeader, LaterPageWithEscapedAndCutTitles) {
    RptTitle t;
    t.Project[0] = "Caf\xC3\xA9 {Unit} C:\\data";  // 19 characters
    t.Project[1] = std::string(45, 'x');           // cut to 40
    t.Project[2] = "Line 3";
    t.Project[3] = "";
    t.Company = "  Acme & Sons  ";
    t.Num = "P-100";
    t.Eng = "J. Smith";
    t.Chkd = "ABCDEFGHIJ";  // cut to 6
    t.Apr = "Z}";
    t.Date = "1 Jan 24";  // a stored date wins over the clock, padded to 12
    const std::string caseLine = "CASE 12 " + std::string(40, 'd');  // cut to 40
    const std::string section = std::string(59, 's') + "ST";         // cut to 60

    // clang-format off
    const std::string expected =
        std::string(" \\page \r\n") + kRule +
        "Caf\\u233? \\{Unit\\} C:\\\\data" + B(21) + B(9) + kNotice1 + B(36) +
        "Page: \\chpgn " + " \\par \r\n" +
        std::string(40, 'x') + B(9) + kNotice2 + B(37) + "Proj: P-100" + B(7) + " \\par \r\n" +
        "Line 3" + B(34) + B(9) + kNotice3 + "Acme & Sons." + B(45) + "By  : J. Smith" + B(2) +
        " \\par \r\n" +
        B(123) + "Chkd/Apvd: ABCDEF / Z\\}" + B(4) + " \\par \r\n" +
        "CASE 12 " + std::string(32, 'd') + B(9) + std::string(59, 's') + "S" + B(19) +
        "Date: 1 Jan 24" + B(4) + " \\par \r\n" +
        kRule + " \\par \r\n";
    // clang-format on
    EXPECT_EQ(Header(t, section, caseLine, " \\page ", Clock(2030, 12, 31, 23, 59)), expected);
}

TEST(RptHeader, DateFromTheClock) {
    EXPECT_EQ(RptHeaderDate(Clock(2024, 3, 5, 9, 7)), "5 Mar 24, 09:07");
    EXPECT_EQ(RptHeaderDate(Clock(2009, 12, 31, 23, 59)), "31 Dec 09, 23:59");
    EXPECT_EQ(RptHeaderDate(Clock(2000, 1, 10, 0, 0)), "10 Jan 00, 00:00");

    RptTitle t;
    t.Date = "            ";  // blanks only: the clock
    std::string h = Header(t, "S", "C", "", Clock(2024, 7, 1, 14, 30));
    EXPECT_NE(h.find("Date: 1 Jul 24, 14:30 \\par \r\n"), std::string::npos);
}

TEST(RptHeader, FailedStreamIsLeftFailed) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    RptHeader(out, RptTitle{}, "GENERAL", "CASE 1", "", Clock(2024, 1, 1, 0, 0));
    EXPECT_TRUE(out.bad());
    EXPECT_TRUE(out.str().empty());
}

TEST(RtfText, EscapesControlCharactersAndNonAscii) {
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {
        {"plain 1-2 (a) & b", "plain 1-2 (a) & b"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"\xC3\xA9t\xC3\xA9", "\\u233?t\\u233?"},  // é
        {"\xE2\x82\xAC"
         "5",
         "\\u8364?5"},                                // € (8364)
        {"\xEF\xBC\xA1", "\\u-223?"},                 // U+FF21 as signed 16-bit
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},  // U+1F600 as a surrogate pair
        {"a\tb", "a\\tab b"},
        {"a\r\nb", "a??b"},  // no line break in a column
        {"x\xFFy", "x?y"},   // invalid UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(RtfText(c.in), c.out) << c.in;
}

TEST(RtfText, CharacterCounting) {
    EXPECT_EQ(Utf8Length("Caf\xC3\xA9"), 4u);
    EXPECT_EQ(Utf8Left("Caf\xC3\xA9s", 4), "Caf\xC3\xA9");
    EXPECT_EQ(Utf8Left("ab", 5), "ab");
}

}  // namespace
}  // namespace nolv
