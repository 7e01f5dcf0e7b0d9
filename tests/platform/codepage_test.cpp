#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace nolv {
namespace {

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, KnownCharactersBothWays) {
    struct Case {
        const char* cp;
        const char* utf8;
    } cases[] = {
        {"\x80", "\u20AC"},  // euro sign
        {"\xB0"
         "C",
         "\u00B0"
         "C"},               // degree sign
        {"\x96", "\u2013"},  // en dash
        {"\xE9t\xE9", "\u00E9t\u00E9"},
        {"\x9F", "\u0178"},
        {"m3/h", "m3/h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp);
    }
}

TEST(Codepage, OutsideTheCodePageBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("a\u03B1b"), "a?b");           // Greek alpha
    EXPECT_EQ(Utf8ToCp1252("\U0001F600"), "?");           // one character, one "?"
    EXPECT_EQ(Utf8ToCp1252("x\xFFy"), "x?y");             // invalid byte
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "??");            // cut sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");            // overlong form
    EXPECT_EQ(Utf8ToCp1252("a\xE0\x80\xAF"), "a???");     // overlong "/" is no slash
    EXPECT_EQ(Utf8ToCp1252("\xF0\x80\x81\xA9"), "????");  // overlong e-acute
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "???");       // lone surrogate
}

TEST(Codepage, LongTextsConvertAsTheirPieces) {
    // Plain ASCII runs of every length around the eight-byte runs the conversion takes whole,
    // each followed by one piece: the long text converts as its pieces one by one.
    struct Piece {
        const char* utf8;
        const char* cp;
    } pieces[] = {
        {"\u20AC", "\x80"}, {"\u00E9", "\xE9"}, {"\u0178", "\x9F"}, {"\u03B1", "?"},
        {"\xE2\x82", "??"}, {"\xFF", "?"},      {"\xC0\xAF", "??"}, {"", ""},
    };
    std::string utf8, cp;
    int turn = 0;
    for (int run = 0; run < 40; ++run)
        for (const Piece& p : pieces) {
            const std::string plain(static_cast<size_t>((run + turn++) % 19), 'a' + run % 26);
            utf8 += plain + p.utf8;
            cp += plain + p.cp;
        }
    EXPECT_EQ(Utf8ToCp1252(utf8), cp);
    std::string inPlace = utf8;
    Utf8ToCp1252InPlace(inPlace);
    EXPECT_EQ(inPlace, cp);

    // The other way every byte of the code page, between runs of every length.
    std::string bytes, expected;
    for (int b = 0; b < 256; ++b) {
        const std::string plain(static_cast<size_t>(b % 17), 'x');
        const std::string one(1, static_cast<char>(b));
        bytes += plain + one;
        expected += plain + Cp1252ToUtf8(one);
    }
    EXPECT_EQ(Cp1252ToUtf8(bytes), expected);
    EXPECT_EQ(Utf8ToCp1252(expected), bytes);

    // A long plain text (a written file) with its first character above ASCII at any place
    // of the blocks the plain text is passed over in.
    for (size_t at = 0; at < 200; ++at) {
        std::string text(at, 'p');
        text += "\u00E9" + std::string(70, 'q');
        Utf8ToCp1252InPlace(text);
        EXPECT_EQ(text, std::string(at, 'p') + "\xE9" + std::string(70, 'q')) << at;
    }
}

// The characters a text holds that the code page lacks, each once: what the file would
// hold as "?". The code page's own letters above ASCII (the euro, the degree sign, the
// typographic quotes) are no such characters.
TEST(Codepage, MissingCharactersAreNamedOnce) {
    struct Case {
        const char* utf8;
        const char* missing;
    } cases[] = {
        {"Tank T-101", ""},
        {"\u20AC 5 \u00B0C \u201Cdry\u201D \u00E9", ""},
        {"Tank \u6F22\u5B57 \u6F22", "\u6F22\u5B57"},
        {"\u03C9 = 0.5 \u2264 1", "\u03C9\u2264"},
        {"pump \U0001F600", "\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252Missing(c.utf8), c.missing) << c.utf8;
        // Exactly those become "?".
        EXPECT_EQ(Cp1252Missing(c.utf8).empty(),
                  Cp1252ToUtf8(Utf8ToCp1252(c.utf8)) == std::string(c.utf8))
            << c.utf8;
    }
}

}  // namespace
}  // namespace nolv
