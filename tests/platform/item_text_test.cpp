#include "platform/item_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

// A reader over `text` that is handed `piece` bytes at a time (0: the whole text at once).
DataItemReader ReaderInPieces(const std::string& text, size_t piece) {
    if (piece == 0) return DataItemReader(text);
    auto at = std::make_shared<size_t>(0);
    return DataItemReader::FromCp1252Pieces([&text, piece, at](char* to, size_t room) {
        const size_t n = std::min({piece, room, text.size() - *at});
        text.copy(to, n, *at);
        *at += n;
        return n;
    });
}

TEST(DataItems, TokenizerReadsQuotedUnquotedAndEmptyItemsAcrossLineEnds) {
    // Items may run on over a line end; CR LF, LF and CR all end lines.
    DataItemReader in(
        "\"\\PIPE\",2,\"DP\", \"1.5;2\" junk,\"kPag\"\r\n,,7\n\"a,b\"\r-3.25E+02\r\n");
    EXPECT_EQ(in.Text(), "\\PIPE");
    EXPECT_EQ(in.Int16(), 2);
    EXPECT_EQ(in.Text(), "DP");
    EXPECT_EQ(in.Text(), "1.5;2");  // what follows the closing quote is dropped
    EXPECT_EQ(in.Text(), "kPag");
    EXPECT_EQ(in.Text(), "");  // empty items
    EXPECT_EQ(in.Int32(), 0);
    EXPECT_EQ(in.Int32(), 7);
    EXPECT_EQ(in.Text(), "a,b");  // a comma inside quotes belongs to the text
    EXPECT_DOUBLE_EQ(in.Float64(), -325.0);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_THROW(in.Text(), RtError);  // reading past the end fails the read
}

TEST(DataItems, CodePageBytesReadAsTheirConvertedText) {
    // The file's own bytes give the items of its converted text: texts with characters above
    // ASCII, escapes, numbers followed by such characters, the rest of a refused line.
    const std::string bytes =
        "\"\\PIPE\",1,\"NAME\",\"P\xE9-101 \x80\",\"<CHR34>\xB0"
        "C<CRLF>\x96\"\r\n"
        "12\xE9,\"\xFF\",3.5\r\n"
        "\"\\X\",2,\"\x9F\",r\xE9st,\"of\xA0line\"\r\n";
    enum Item { kText, kInt, kFloat, kRest };
    const Item items[] = {kText, kInt, kText, kText, kText, kInt, kText, kFloat, kText, kRest};
    DataItemReader raw = DataItemReader::FromCp1252(bytes);
    DataItemReader text(Cp1252ToUtf8(bytes));
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(i);
        switch (items[i]) {
            case kText:
                EXPECT_EQ(raw.Text(), text.Text());
                break;
            case kInt:
                EXPECT_EQ(raw.Int16(), text.Int16());
                break;
            case kFloat:
                EXPECT_EQ(raw.Float64(), text.Float64());
                break;
            case kRest:
                EXPECT_EQ(raw.RestOfLine(), text.RestOfLine());
                break;
        }
    }
    EXPECT_TRUE(raw.AtEnd());
    EXPECT_TRUE(text.AtEnd());
}

TEST(DataItems, RestOfLineAndBlankLines) {
    DataItemReader in("\"\\X\",1,\"K\",a,b\r\n\r\n\"next\"\r\n");
    EXPECT_EQ(in.Text(), "\\X");
    EXPECT_EQ(in.RestOfLine(), "1,\"K\",a,b");
    EXPECT_EQ(in.Text(), "");  // blank line reads as one empty item
    EXPECT_EQ(in.Text(), "next");
    EXPECT_TRUE(in.AtEnd());
}

TEST(DataItems, IntegersRoundHalfEvenAndRefuseOverflow) {
    DataItemReader in("2.5,3.5,-2.5,abc,32768,40000\r\n");
    EXPECT_EQ(in.Int16(), 2);
    EXPECT_EQ(in.Int16(), 4);
    EXPECT_EQ(in.Int16(), -2);
    EXPECT_EQ(in.Int16(), 0);  // no number reads as 0
    EXPECT_THROW(in.Int16(), RtError);
    EXPECT_EQ(in.Int32(), 40000);
}

// A number item that holds no value a record may keep (a word for not-a-number or infinity, a
// comma that groups no thousands, a magnitude beyond the item's range) raises its fault with
// the item as written, past the item; an underflow reads as 0 and a thousands group is read.
TEST(DataItems, WordsCommasAndOverflowsAreFaultsOfTheItem) {
    DataItemReader in(
        "inf,-Infinity,nan,\"NAN(1)\",inf,1e-400,1e-400,1e400,\"1,500\",\"400,5\",\" 1.#INF\","
        "\"1,5\",3e38,4e38,40000,7\r\n");
    const struct {
        std::function<double()> read;
        NumberFault fault;  // None: read as `value`
        double value;
        const char* item;
    } items[] = {
        {[&] { return in.Float64(); }, NumberFault::NotFinite, 0, "inf"},
        {[&] { return in.Float64(); }, NumberFault::NotFinite, 0, "-Infinity"},
        {[&] { return in.Float32(); }, NumberFault::NotFinite, 0, "nan"},
        {[&] { return in.Float64(); }, NumberFault::NotFinite, 0, "NAN(1)"},
        {[&] { return in.Int16(); }, NumberFault::NotFinite, 0, "inf"},
        {[&] { return in.Float64(); }, NumberFault::None, 0, ""},
        {[&] { return in.Int32(); }, NumberFault::None, 0, ""},
        {[&] { return in.Float64(); }, NumberFault::OutOfRange, 0, "1e400"},
        {[&] { return in.Float64(); }, NumberFault::None, 1500, ""},
        {[&] { return in.Float64(); }, NumberFault::Comma, 0, "400,5"},
        {[&] { return in.Float64(); }, NumberFault::NotFinite, 0, " 1.#INF"},
        {[&] { return in.Float32(); }, NumberFault::Comma, 0, "1,5"},
        {[&] { return in.Float32(); }, NumberFault::None, 3e38f, ""},
        {[&] { return in.Float32(); }, NumberFault::OutOfRange, 0, "4e38"},
        {[&] { return in.Int16(); }, NumberFault::OutOfRange, 0, "40000"},
        {[&] { return in.Int16(); }, NumberFault::None, 7, ""},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.item);
        try {
            const double v = c.read();
            EXPECT_EQ(c.fault, NumberFault::None);
            EXPECT_EQ(v, c.value);
        } catch (const DataNumberFault& e) {
            EXPECT_EQ(e.fault(), c.fault);
            EXPECT_EQ(e.item(), c.item);
        }
    }
    EXPECT_TRUE(in.AtEnd());
}

TEST(DataItems, EscapesRoundTripAndNeverShiftItems) {
    const std::string note = "two\r\nlines with \"quotes\", and a comma\nand a bare LF";
    DataLineWriter w;
    w.Begin("\\PIPE", 1, "NOTES").Text(note).Text("after").End();
    EXPECT_EQ(w.text().find('\n'), w.text().size() - 1);  // one physical line
    DataItemReader in(w.text());
    EXPECT_EQ(in.Text(), "\\PIPE");
    EXPECT_EQ(in.Int16(), 1);
    EXPECT_EQ(in.Text(), "NOTES");
    EXPECT_EQ(in.Text(), "two\r\nlines with \"quotes\", and a comma\r\nand a bare LF");
    EXPECT_EQ(in.Text(), "after");
}

// Escapes next to stray brackets, cut-off escapes and escapes that a replacement might seem to
// complete: only whole escapes turn back, each once.
TEST(DataItems, UnescapeTakesOnlyWholeEscapes) {
    const struct {
        const char* in;
        const char* want;
    } cases[] = {
        {"plain", "plain"},
        {"<CRLF><CHR34>", "\r\n\""},
        {"<<CRLF>>", "<\r\n>"},
        {"<CR<CRLF>LF>", "<CR\r\nLF>"},
        {"<CHR<CHR34>34>", "<CHR\"34>"},
        {"a<b<CRLF", "a<b<CRLF"},
        {"end <CHR34", "end <CHR34"},
        {"<crlf>", "<crlf>"},
        {"<", "<"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnescapeDataText(c.in), c.want) << c.in;
    EXPECT_EQ(EscapeDataText("\"a\"\r\n"), "<CHR34>a<CHR34><CRLF>");
}

TEST(DataItems, NumbersRoundTripAtTheirPrecision) {
    const float floats[] = {0.1f, 1e-7f, 3.4028235e38f, -123456.789f, 0.0f};
    const double doubles[] = {0.1, 1.0 / 3.0, 6.254e-5, -1e300, 4.57e-5};
    DataLineWriter w;
    w.Begin("\\T", 0, "F");
    for (float f : floats) w.Float32(f);
    for (double d : doubles) w.Float64(d);
    w.End();
    EXPECT_EQ(w.text().find(' '), std::string::npos);
    DataItemReader in(w.text());
    in.Text();
    in.Int16();
    in.Text();
    for (float f : floats) EXPECT_EQ(in.Float32(), f);
    for (double d : doubles) EXPECT_EQ(in.Float64(), d);
}

// Whole-number items (most of a file) read exactly as the C library reads them, sign of zero
// and float rounding included, next to texts that only look like them.
TEST(DataItems, NumberItemsReadAsTheLibraryReadsThem) {
    const char* texts[] = {"0",          "-0",         "7",        "007", "-42",        "123456789",
                           "-999999999", "1234567890", "16777217", "+5",  " 12",        "12 ",
                           "1e3",        "-",          "0x10",     "1.5", "99999999999"};
    for (const char* t : texts) {
        const std::string line = std::string("\"") + t + "\",\"" + t + "\"\r\n";
        DataItemReader in(line);
        const double d = in.Float64();
        const float f = in.Float32();
        const char* digits = t + (t[0] == ' ' ? 1 : 0) + (t[0] == '+' ? 1 : 0);
        double wantD = std::strtod(digits, nullptr);
        float wantF = std::strtof(digits, nullptr);
        if (std::string_view(t) == "0x10") wantD = wantF = 0;  // no hexadecimal in a file
        EXPECT_EQ(d, wantD) << t;
        EXPECT_EQ(std::signbit(d), std::signbit(wantD)) << t;
        EXPECT_EQ(f, wantF) << t;
        EXPECT_EQ(std::signbit(f), std::signbit(wantF)) << t;
    }
}

// Zeros, small whole numbers and the values around where the shortest text turns to exponent
// form.
TEST(DataItems, NumberTextsOfRoundValues) {
    const struct {
        double v;
        const char* d;
        const char* f;
    } cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1.0, "1", "1"},
        {-5.0, "-5", "-5"},
        {9999.0, "9999", "9999"},
        {10000.0, "10000", "10000"},
        {100000.0, "1E+05", "1E+05"},
        {1e15, "1E+15", "1E+15"},
        {0.5, "0.5", "0.5"},
        {123456.0, "123456", "123456"},
        {-1000.0, "-1000", "-1000"},
    };
    for (const auto& c : cases) {
        DataLineWriter w;
        w.Float64(c.v).Float32(static_cast<float>(c.v)).End();
        EXPECT_EQ(w.text(), std::string(c.d) + "," + c.f + "\r\n") << c.v;
    }
}

// The same lines come out whole, handed over in pieces of any size, and around a look at the
// text between lines (the writer goes on after the text as the caller left it).
TEST(DataItems, WrittenLinesAlikeWholeInPiecesAndAfterALook) {
    const std::string longText(300, 'x');
    auto lines = [&](DataLineWriter& w, int from, int to) {
        for (int i = from; i < to; ++i) {
            w.Begin("\\PIPE", i / 3, i % 2 ? "LEN" : "NOTES").Text(i % 5 ? "m" : "a\"b\r\nc");
            w.Int(-i).Float64(i * 0.1).Float32(static_cast<float>(i) / 3).Flag(i % 2);
            if (i % 7 == 0) w.Text(longText);
            if (i % 4 == 0) w.Line().Text("x").Float64(1e300);
            w.End();
        }
    };
    DataLineWriter whole;
    whole.TagLine("v1");
    lines(whole, 0, 60);
    const std::string want = whole.text();
    ASSERT_EQ(want.substr(0, 6), "\"v1\"\r\n");
    for (size_t chunk : {size_t{1}, size_t{50}, size_t{1000}, size_t{1} << 20}) {
        std::string joined;
        size_t pieces = 0;
        DataLineWriter w;
        w.FlushEvery(chunk, [&](std::string& piece) {
            ASSERT_TRUE(piece.ends_with("\r\n")) << chunk;
            joined += piece;
            ++pieces;
        });
        w.TagLine("v1");
        lines(w, 0, 60);
        w.Flush();
        EXPECT_EQ(joined, want) << chunk;
        EXPECT_GE(pieces, chunk == 1 ? 61u : 1u) << chunk;
    }
    DataLineWriter looked;
    looked.TagLine("v1");
    lines(looked, 0, 30);
    EXPECT_EQ(looked.text(), want.substr(0, looked.text().size()));
    lines(looked, 30, 60);
    EXPECT_EQ(looked.text(), want);
    std::string& taken = looked.text();
    taken += "added\r\n";
    EXPECT_EQ(looked.text(), want + "added\r\n");
    looked.TagLine("end");
    EXPECT_EQ(looked.text(), want + "added\r\n\"end\"\r\n");
}

// Lines started from a record head and a keyword item made beforehand are the lines Begin
// makes: plain and escaped section words and keywords, a record after another, a Begin of
// another section in between.
TEST(DataItems, KeyedLinesAreTheLinesBeginMakes) {
    const struct {
        const char* section;
        int32_t record;
        std::vector<const char*> keywords;
    } records[] = {
        {"\\PIPE", 0, {"NUM"}},
        {"\\PIPE", 1, {"NAME", "K\"Q", "LEN"}},
        {"\\PIPE", 2, {"NAME", "A\r\nB"}},
        {"\\\"Q", 2, {"K", "L"}},
        {"\\NODE", 2, {"K"}},
        {"\\NODE", -7, {"K", "K"}},
        {"\\WORD_OF_18_CHARS_", -2147483647 - 1, {"K", "L"}},
        {"\\WORD_OF_19_CHARS__", 2147483647, {"K"}},
    };
    DataLineWriter begun, keyed;
    for (const auto& r : records) {
        keyed.RecordHead(r.section, r.record);
        for (const char* k : r.keywords) {
            begun.Begin(r.section, r.record, k).Int(1);
            keyed.KeyedLine(DataLineWriter::KeywordItem(k)).Int(1);
        }
        begun.Begin("\\GEN", 0, "X").End();
        keyed.Begin("\\GEN", 0, "X").End();
        keyed.RecordHead(r.section, r.record);
        begun.Begin(r.section, r.record, "Y").End();
        keyed.KeyedLine(DataLineWriter::KeywordItem("Y")).End();
    }
    EXPECT_EQ(keyed.text(), begun.text());
    EXPECT_NE(begun.text().find("\"\\<CHR34>Q\",2,\"L\",1\r\n"), std::string::npos);
    EXPECT_NE(begun.text().find("\"\\PIPE\",1,\"K<CHR34>Q\",1\r\n"), std::string::npos);
    EXPECT_NE(begun.text().find("\"\\WORD_OF_18_CHARS_\",-2147483648,\"L\",1\r\n"),
              std::string::npos);
    EXPECT_NE(begun.text().find("\"\\WORD_OF_19_CHARS__\",2147483647,\"Y\"\r\n"),
              std::string::npos);
}

// Texts made once as items (the labels of a keyword table) write as Text() writes them, at a
// line's start and after other items.
TEST(DataItems, MadeItemsAreTheTextsTextWrites) {
    DataLineWriter plain, made;
    for (const char* t : {"kPag", "", "K\"Q", "A\r\nB",
                          "\xC2\xB0"
                          "C"}) {
        const std::string item = DataLineWriter::KeywordItem(t);
        plain.Text(t).Int(2).Text(t);
        made.MadeItem(item).Int(2).MadeItem(item);
        plain.End();
        made.End();
    }
    EXPECT_EQ(made.text(), plain.text());
    EXPECT_NE(plain.text().find("\"kPag\",2,\"kPag\"\r\n"), std::string::npos);
}

// A file read in pieces of any size gives the items of the whole text: line ends (a CR LF
// pair split between two pieces too), quoted items with separators in them, code-page
// characters, the rest of a line and the end of the text.
TEST(DataItems, PiecesReadAsTheWholeText) {
    const std::string bytes =
        "\"NOLV_3.5\"\r\n\"\\PIPE\",12,\"NAME\",\"a, \xE9t\xE9\",-3.25\r\n"
        "\"\\PIPE\",12,\"NOTES\",1,2,rest of, the line\r\n\n\"\\JUNC\",7,\"X\",\"q\"x,9\r\r\n  "
        "\r\n";
    auto readAll = [](DataItemReader& in) {
        std::vector<std::string> got;
        got.push_back(in.Text());
        for (int line = 0; line < 2; ++line) {
            got.push_back(in.Text());
            got.push_back(std::to_string(in.Int16()));
            got.push_back(in.Text());
            got.push_back(in.Text());
            got.push_back(ShortestText(in.Float64()));
        }
        got.push_back(in.RestOfLine());
        got.push_back(in.Text());  // blank line
        got.push_back(in.Text());
        got.push_back(std::to_string(in.Int32()));
        got.push_back(in.Text());
        got.push_back(in.Text());
        got.push_back(std::to_string(in.Int16()));
        got.push_back(in.AtEndOfText() ? "end" : "more");
        return got;
    };
    DataItemReader whole = DataItemReader::FromCp1252(bytes);
    const std::vector<std::string> want = readAll(whole);
    EXPECT_EQ(want[4], "a, \u00E9t\u00E9");
    EXPECT_EQ(want[11], "rest of, the line");
    for (size_t piece : {1, 2, 3, 5, 7, 64}) {
        size_t at = 0;
        DataItemReader in = DataItemReader::FromCp1252Pieces([&](char* to, size_t room) {
            const size_t n = std::min({piece, room, bytes.size() - at});
            bytes.copy(to, n, at);
            at += n;
            return n;
        });
        EXPECT_EQ(readAll(in), want) << piece;
    }
}

// "a", a line of `length` bytes "x", "b", each line ended by CR LF, handed to a reader 1 KB at
// a time: 0 when the three items read back, 1 when the long line was refused having taken no
// more of it than the bound and its line end, 2 for anything else.
int ReadLongLine(size_t length) {
    const std::string tail = "\r\n\"b\"\r\n";
    const size_t total = 3 + length + tail.size();
    size_t at = 0;
    DataItemReader in = DataItemReader::FromCp1252Pieces(
        [&](char* to, size_t room) {
            const size_t n = std::min<size_t>({1024, room, total - at});
            for (size_t k = 0; k < n; ++k, ++at)
                to[k] = at < 3 ? "a\r\n"[at] : at < 3 + length ? 'x' : tail[at - 3 - length];
            return n;
        },
        1024);
    try {
        const bool good =
            in.Text() == "a" && in.Text().size() == length && in.Text() == "b" && in.AtEnd();
        return good ? 0 : 2;
    } catch (const DataLineTooLong&) {
        return at <= 3 + kMaxDataLineBytes + 2 ? 1 : 2;
    }
}

// A long line read in small pieces: each piece is looked through once (a line of the greatest
// length, in pieces of 1 KB, reads well within the time limit), and a line one byte longer is
// refused as soon as that much of it has been read, whatever follows.
TEST(DataItems, LongLinesAreReadOnceAndRefusedPastTheBound) {
    const struct {
        const char* name;
        size_t length;
        int outcome;
    } cases[] = {
        {"longest line", kMaxDataLineBytes, 0},
        {"one byte more", kMaxDataLineBytes + 1, 1},
        {"far longer", size_t{64} << 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In a child process, which the alarm ends if the reading hangs.
        EXPECT_EXIT(
            {
                ::alarm(20);
                std::exit(ReadLongLine(c.length));
            },
            ::testing::ExitedWithCode(c.outcome), "");
    }
}

// A number item standing plain (read at once) gives exactly what the same text in quotes gives
// (read the general way): the value to the last bit and the sign of zero, the same fault out
// of range, and the same item after it, whatever separator ends it.
TEST(DataItems, PlainNumberItemsReadAsTheGeneralReading) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "7",
                                      "-42",
                                      "007",
                                      "123456789",
                                      "-999999999",
                                      "1234567890",
                                      "32767",
                                      "32768",
                                      "-32768",
                                      "-32769",
                                      "16777215",
                                      "16777216",
                                      "16777217",
                                      "0.5",
                                      "-0.0",
                                      "62.4",
                                      "0.1",
                                      "0.3",
                                      "1.",
                                      ".5",
                                      "1.5E+02",
                                      "123456789.123456",
                                      "1.23456789012345",
                                      "9.99999999999999",
                                      "0.000000000000001",
                                      "1.2345678901234567",
                                      "12.5x",
                                      "4.57E-05",
                                      "-",
                                      "-.5",
                                      "1..2",
                                      "18446744073709551617",
                                      "-98765432109876543210987",
                                      "1.84467440737095516170001"};
    std::mt19937_64 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::string t = (random() % 4 == 0) ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 17);
        const int point = static_cast<int>(random() % (digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point && k > 0) t += '.';
            t += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(t);
    }
    enum Kind { kF64, kF32, kI16, kI32 };
    // The item's value as bits, or "fault".
    auto read = [](DataItemReader& in, Kind kind) -> std::string {
        try {
            switch (kind) {
                case kF64: {
                    const double d = in.Float64();
                    uint64_t bits;
                    std::memcpy(&bits, &d, sizeof bits);
                    return std::to_string(bits);
                }
                case kF32: {
                    const float f = in.Float32();
                    uint32_t bits;
                    std::memcpy(&bits, &f, sizeof bits);
                    return std::to_string(bits);
                }
                case kI16:
                    return std::to_string(in.Int16());
                case kI32:
                    return std::to_string(in.Int32());
            }
        } catch (const RtError&) {
        }
        return "fault";
    };
    const char* separators[] = {",", "\r\n", "\n", "\r"};
    size_t n = 0;
    for (const std::string& t : texts) {
        for (Kind kind : {kF64, kF32, kI16, kI32}) {
            const char* sep = separators[n++ % std::size(separators)];
            DataItemReader plain(t + sep + "next\r\n");
            DataItemReader quoted("\"" + t + "\"" + sep + "next\r\n");
            EXPECT_EQ(read(plain, kind), read(quoted, kind)) << t << " kind " << kind;
            EXPECT_EQ(plain.RestOfLine(), quoted.RestOfLine()) << t;
            ASSERT_EQ(plain.AtEnd(), quoted.AtEnd()) << t;
            if (!plain.AtEnd()) {
                EXPECT_EQ(plain.Text(), quoted.Text()) << t;
            }
        }
    }
    // The last item of the text.
    DataItemReader last("12");
    EXPECT_EQ(last.Float64(), 12.0);
    EXPECT_TRUE(last.AtEnd());
}

// A record line's head read at once gives the three items the item-by-item reading gives; any
// other form is left whole to that reading.
TEST(DataItems, PlainLineHeadsReadAsTheirThreeItems) {
    const struct {
        const char* line;
        bool plain;
    } cases[] = {
        {"\"\\PIPE\",17,\"NAME\",\"L17\"\r\n", true},
        {"\"\\PIPE\",00017,\"NAME\",x\r\n", true},
        {"\"\\PIPE\",0,\"\",x\r\n", true},
        {"\"\\PIPE\",99999,\"K\",x\r\n", true},
        {"\"\\PIPE\",123456,\"NAME\",x\r\n", false},
        {"\"\\PIPE\",12345678901234567890123,\"NAME\",x\r\n", false},
        {"\"\\PIPE\", 17,\"NAME\",x\r\n", false},
        {"\"\\PIPE\",17,\"NAME\"\r\nx\r\n", false},
        {"\"\\PIPE\",17,NAME,x\r\n", false},
        {"\"\\PI<CRLF>PE\",17,\"NAME\",x\r\n", false},
        {"\"\\PIPE\",17,\"NA<CHR34>ME\",x\r\n", false},
        {"\"\\P\xE9\",1,\"K\",x\r\n", false},
        {"\"PIPE\",1,\"K\",x\r\n", false},
        {"\"\\PIPE\",,\"K\",x\r\n", false},
        {"\"\\PIPE\",-1,\"K\",x\r\n", false},
        {"\"\\PIPE\",1,\"K\"junk,x\r\n", false},
        {"\"\\PIPE\"junk,1,\"K\",x\r\n", false},
        {"\"\\PIPE\",1,\"K", false},
        {"\"\\PIPE\"", false},
        {" \"\\PIPE\",1,\"K\",x\r\n", false},
    };
    for (const auto& c : cases) {
        DataItemReader head = DataItemReader::FromCp1252(c.line);
        DataItemReader items = DataItemReader::FromCp1252(c.line);
        std::string_view word, keyword;
        int32_t record = -1;
        ASSERT_EQ(head.PlainHead(word, record, keyword), c.plain) << c.line;
        if (c.plain) {
            EXPECT_EQ(word, items.Text()) << c.line;
            EXPECT_EQ(record, std::stoi(items.Text())) << c.line;
            EXPECT_EQ(keyword, items.Text()) << c.line;
        }
        EXPECT_EQ(head.Text(), items.Text()) << c.line;
        EXPECT_EQ(head.RestOfLine(), items.RestOfLine()) << c.line;
    }
}

// Heads that repeat the one before up to the keyword are not read again: every line still
// gives the items the item-by-item reading gives, whether its head differs from the last by the
// record number (one that begins as the last one does), the section word, a head read item by
// item in between, or a head longer than the reader keeps; heads of every length the reader
// keeps, and keywords after a repeated head that hold a comma, a null, a byte above ASCII or a
// line end, or that never close; read whole or in pieces.
TEST(DataItems, RepeatedLineHeadsReadAsTheirThreeItems) {
    std::string text =
        "\"\\PIPE\",12,\"NAME\",\"L12\"\r\n"
        "\"\\PIPE\",12,\"BEND\",3\r\n"
        "\"\\PIPE\",123,\"NAME\",\"L123\"\r\n"
        "\"\\PIPE\",1,\"NAME\",x\r\n"
        "\"\\PIPE\",12,\"XY\",1\r\n"
        "\"\\PIPX\",12,\"XY\",2\r\n"
        "\"\\PIPX\", 12,\"XY\",3\r\n"
        "\"\\PIPX\",12,\"XY\",4\r\n"
        "\"\\PIPX\",12,\"X<CHR34>\",5\r\n"
        "\"\\PIPX\",12,\"Z\"\r\n"
        "\"\\A_SECTION_WORD_OF_SOME_LENGTH\",7,\"K\",6\r\n"
        "\"\\A_SECTION_WORD_OF_SOME_LENGTH\",7,\"L\",7\r\n"
        "\"\\PIPX\",12,\"XY\",8\r\n"
        "\"\\\",1,\"K\",1\r\n"
        "\"\\\",1,\"L\",2\r\n"
        "\"\\SECTIONWORD\",12,\"K\",1\r\n"
        "\"\\SECTIONWORD\",12,\"L\",2\r\n"
        "\"\\PIPE\",5,\"NAME\",1\r\n"
        "\"\\PIPE\",5,\"A,B\",2\r\n"
        "\"\\PIPE\",5,\"\xE9T\",4\r\n"
        "\"\\PIPE\",5,\"A";
    text += std::string(1, '\0') + "B\",3\r\n";
    text += "\"\\PIPE\",5,\"LONG\rX\",5\r\n\"\\PIPE\",5,\"UNCLOSED";
    // Each line as "word|record|keyword|rest", from the head read at once where it can be.
    auto lines = [](DataItemReader& in, bool plain) {
        std::vector<std::string> got;
        while (!in.AtEnd()) {
            std::string_view word, keyword;
            int32_t record = -1;
            std::string line;
            if (plain && in.PlainHead(word, record, keyword))
                line =
                    std::string(word) + "|" + std::to_string(record) + "|" + std::string(keyword);
            else {
                line = in.Text() + "|";
                line += std::to_string(in.Int32()) + "|";
                line += in.Text();
            }
            got.push_back(line + "|" + in.RestOfLine());
        }
        return got;
    };
    DataItemReader items(text);
    const std::vector<std::string> want = lines(items, false);
    ASSERT_EQ(want.size(), 23u);
    EXPECT_EQ(want[2], "\\PIPE|123|NAME|\"L123\"");
    EXPECT_EQ(want[18], "\\PIPE|5|A,B|2");
    EXPECT_EQ(want[20], std::string("\\PIPE|5|A") + '\0' + "B|3");
    for (size_t piece : {0, 1, 3, 16}) {
        DataItemReader in = ReaderInPieces(text, piece);
        // Pieces are read as the code page, whose byte above ASCII gives another text.
        DataItemReader cp = DataItemReader::FromCp1252(text);
        EXPECT_EQ(lines(in, true), piece == 0 ? want : lines(cp, false)) << piece;
    }
}

// Lone digits, read without the general number reading, end at every separator and leave the
// reader where the general reading would, also when a piece ends between CR and LF.
TEST(DataItems, LoneDigitsReadAsTheirItems) {
    const std::string text = "1,2\r\n3\r4\n5,6\r\n\"x\",7\r\n8";
    auto readAll = [](DataItemReader& in) {
        std::vector<std::string> got;
        got.push_back(std::to_string(in.Int16()));
        got.push_back(std::to_string(in.Int32()));
        got.push_back(ShortestText(in.Float32()));
        got.push_back(ShortestText(in.Float64()));
        got.push_back(std::to_string(in.Int16()));
        got.push_back(in.RestOfLine());
        got.push_back(in.Text());
        got.push_back(std::to_string(in.Int32()));
        got.push_back(ShortestText(in.Float64()));
        got.push_back(in.AtEnd() ? "end" : "more");
        return got;
    };
    const std::vector<std::string> want = {"1", "2", "3", "4", "5", "6", "x", "7", "8", "end"};
    for (size_t piece : {0, 1, 2, 3}) {
        DataItemReader in = ReaderInPieces(text, piece);
        EXPECT_EQ(readAll(in), want) << piece;
    }
}

// An empty text, read at once, ends at every separator as any other text does, and leaves a
// text already in the field as the item gives it.
TEST(DataItems, EmptyTextsEndAtEverySeparator) {
    for (const char* sep : {",", "\r\n", "\r", "\n", ""}) {
        for (size_t piece : {0, 1, 2}) {
            const std::string text = std::string("\"\"") + sep + "\"y\"" + sep + "\"\"" + sep;
            DataItemReader in = ReaderInPieces(text, piece);
            std::string field = "kept";
            in.Text(field);
            EXPECT_EQ(field, "") << piece;
            if (!*sep) continue;  // nothing follows the last item
            EXPECT_EQ(in.Text(), "y") << piece;
            in.Text(field = "kept");
            EXPECT_EQ(field, "") << piece;
            EXPECT_TRUE(in.AtEnd()) << piece;
        }
    }
}

// A quoted item, read as a text or passed over as a label, ends where the item reading ends it
// and leaves the reader before the next item, whatever it holds (an escape, a null, a byte of
// the code page, a comma, a line end before its closing quote, bytes after it), whole or in
// pieces.
TEST(DataItems, QuotedItemsEndAtTheirSeparator) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string item;  // as Text() reads it
        size_t next;       // where the next item begins
    } cases[] = {
        {"\"kPag\",1"s, "kPag", 7},       {"\"kPag\"\r\n1"s, "kPag", 8},
        {"\"kPag\"\r1"s, "kPag", 7},      {"\"kPag\"\n1"s, "kPag", 7},
        {"\"kPag\""s, "kPag", 6},         {"\"a,b\",1"s, "a,b", 6},
        {"\"a<CHR34>b\",1"s, "a\"b", 12}, {"\"a<b\",1"s, "a<b", 6},
        {"\"a\0b\",1"s, "a\0b"s, 6},      {"\"caf\xE9\",1"s, "caf\u00E9", 7},
        {"\"kPag\"junk,1"s, "kPag", 11},  {"\"kPag\" ,1"s, "kPag", 8},
        {"\"open\r\n1"s, "open", 7},      {"\"open"s, "open", 5},
        {" \"kPag\",1"s, "kPag", 8},
    };
    for (const auto& c : cases) {
        for (size_t piece : {0, 1, 3}) {
            auto reader = [&] {
                return piece == 0 ? DataItemReader::FromCp1252(c.text)
                                  : ReaderInPieces(c.text, piece);
            };
            DataItemReader text = reader();
            EXPECT_EQ(text.Text(), c.item) << c.text << " " << piece;
            EXPECT_EQ(text.Offset(), c.next) << c.text << " " << piece;
            DataItemReader label = reader();
            label.Skip();
            EXPECT_EQ(label.Offset(), c.next) << c.text << " " << piece;
            EXPECT_EQ(label.AtLineStart(), text.AtLineStart()) << c.text << " " << piece;
        }
    }
}

// Texts compare as the library compares them, at every length and wherever they differ.
TEST(DataItems, SameTextComparesEveryByte) {
    const std::string base = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop";
    for (size_t n = 0; n <= 40; ++n) {
        const std::string a = base.substr(0, n);
        EXPECT_TRUE(SameText(a, std::string(a))) << n;
        EXPECT_FALSE(SameText(a, base.substr(0, n + 1))) << n;
        for (size_t k = 0; k < n; ++k) {
            std::string b = a;
            b[k] = '#';
            EXPECT_FALSE(SameText(a, b)) << n << " " << k;
        }
    }
}

// The head of a record line is made once per record: lines of one record, of the next record,
// of another section with the same number, and a section word that needs escaping all come out
// as their items would.
TEST(DataItems, RecordLineHeadsFollowSectionAndRecord) {
    DataLineWriter w;
    w.Begin("\\A", 1, "K").Int(1);
    w.Begin("\\A", 1, "L").End();
    w.Begin("\\B", 1, "K").End();
    w.Begin("\\B", 2, "K\"Q").End();
    w.Begin("\\\"Q", 2, "K").End();
    w.Begin("\\B", 2, "K").Text("x").End();
    EXPECT_EQ(w.text(),
              "\"\\A\",1,\"K\",1\r\n\"\\A\",1,\"L\"\r\n\"\\B\",1,\"K\"\r\n"
              "\"\\B\",2,\"K<CHR34>Q\"\r\n\"\\<CHR34>Q\",2,\"K\"\r\n\"\\B\",2,\"K\",\"x\"\r\n");
}

}  // namespace
}  // namespace nolv
