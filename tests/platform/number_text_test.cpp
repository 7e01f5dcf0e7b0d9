/*
 * Checks conversions between text and numbers in both directions, mostly by running tables of
 * inputs beside the exact result expected. The readers differ in strictness: one takes whatever
 * number leads the text, others accept or refuse the text as a whole and report that through a
 * result beside the value. The formatters are held to exact strings, because rounding, zeros,
 * signs and exponent width are all part of the result. Conversions that raise an error go through
 * one helper that turns the exception into its number. The last tests tie both directions together
 * by reading formatted values back, and repeat a few conversions under another process locale.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/rt_error.h"

namespace nolv {
namespace {

// Returns 0 when the call finishes normally, so a missing error shows up as a mismatch with the
// expected number. Exceptions other than RtError pass through and fail the test. The parameter is
// a plain function pointer, so only lambdas without captures can be handed in.
int ErrorOf(void (*f)()) {
    try {
        f();
    } catch (const RtError& e) {
        return e.number();
    }
    return 0;
}

// Blanks are skipped even inside the number, so "1 2 3" gives 123 and "- 5" gives -5. An exponent
// counts only once it has digits: "1e+" stops after the 1. A comma ends the number, and a value
// too small for a double becomes 0 instead of raising an error.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},           {"abc", 0},   {"12abc", 12},    {" 1 2 3", 123}, {"\t-4.5\n", -4.5},
        {"+7", 7},         {".5", 0.5},  {"-.25x", -0.25}, {"1.2.3", 1.2},  {"1e3", 1000},
        {"2.5E-2", 0.025}, {"1D2", 100}, {"1e", 1},        {"1e+", 1},      {"1,000", 1},
        {"--1", 0},        {".", 0},     {"- 5", -5},      {"1e-400", 0},   {"0.1", 0.1},
    };
    for (const Case& c : cases) EXPECT_EQ(Val(c.text), c.want) << c.text;
}

TEST(Val, OverflowRaisesSix) {
    EXPECT_EQ(ErrorOf([] { Val("1e400"); }), kErrOverflow);
    // The exponent 305 alone is within range; the digits push the value to about -1.2e310, so the
    // limit must apply to the whole number.
    EXPECT_EQ(ErrorOf([] { Val("-123456e305"); }), kErrOverflow);
}

// Unlike Val, blanks are accepted only around the number, so "1 2" is refused, and so is an
// exponent without digits. The two ends of the range differ too: "1e400" is refused, while
// "1e-400" is accepted as 0.
TEST(ParseNumber, AcceptsOneWholeNumberInDisplayFormat) {
    struct Case {
        const char* text;
        bool ok;
        double want;
    } cases[] = {
        {"1,234.5", true, 1234.5},
        {" -12 ", true, -12},
        {"1E3", true, 1000},
        {"1,000,000", true, 1e6},
        {".5", true, 0.5},
        {"+3.", true, 3},
        {"", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {",5", false, 0},
        {"1,", false, 0},
        {"1e400", false, 0},
        {"1 2", false, 0},
        {"-", false, 0},
        // The plainest forms, read at once, and their neighbours the scan reads.
        {"4.57E-05", true, 4.57e-05},
        {"-.25", true, -0.25},
        {"1D2", true, 100},
        {"+1e+2", true, 100},
        {"1e-400", true, 0},
        {"-0", true, 0},
        {"0.1000000000000000055511151231257827", true, 0.1},
        {"1e", false, 0},
        {"+-1", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.want) << c.text;
            if (c.want == 0) {
                // The equality check above cannot catch this, since -0.0 compares equal to 0.
                EXPECT_FALSE(std::signbit(v)) << c.text;  // no negative zero
            }
        }
    }
}

// Typed input: a comma groups thousands or the text is no number, so a decimal comma is
// never read as another value.
TEST(ParseTypedNumber, AcceptsCommasOnlyWhereTheyGroupThousands) {
    // The first group must have one to three digits and not be a lone 0, and each later group
    // exactly three. So "1234,567", "0,500" and "1,50" are all refused.
    struct Case {
        const char* text;
        bool ok;
        double want;
    } cases[] = {
        {"1,500.0", true, 1500},
        {"12,345,678", true, 12345678},
        {" -1,500 ", true, -1500},
        {"999,999.5E-3", true, 999.9995},
        {"1500", true, 1500},
        {"0.5", true, 0.5},
        {".5", true, 0.5},
        {"1,5", false, 0},
        {"0,5", false, 0},
        {"1,50", false, 0},
        {"1,5000", false, 0},
        {",5", false, 0},
        {"0,500", false, 0},
        {"1234,567", false, 0},
        {"1,234,56", false, 0},
        {"5,5;3", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(ParseTypedNumber(c.text, v), c.ok) << c.text;
        // The -99 set beforehand shows that a refused text leaves the caller's value untouched.
        EXPECT_EQ(v, c.ok ? c.want : -99) << c.text;
    }
}

// A number of a project file: Val's leading number, with commas only where they group the
// integer digits in thousands; a word for not-a-number or infinity, any other comma and an
// overflow are faults that leave the value as it was.
TEST(ReadFileNumber, ReadsTheLeadingNumberAndRefusesWordsStrayCommasAndOverflow) {
    // Text with no number in it, such as "abc", reads as 0 without a fault. A stray comma is a
    // fault even after the number has ended, as in "5 kPa, abs".
    const struct {
        const char* text;
        NumberFault fault;
        double want;  // with no fault
        bool decimalComma = false;
    } cases[] = {
        {"", NumberFault::None, 0},
        {"N", NumberFault::None, 0},
        {"abc", NumberFault::None, 0},
        {"12abc", NumberFault::None, 12},
        {" 1 2.5 ", NumberFault::None, 12.5},
        {"-4.5E-1", NumberFault::None, -0.45},
        {"1D2", NumberFault::None, 100},
        {"1e-400", NumberFault::None, 0},
        {"1,500", NumberFault::None, 1500},
        {"-12,345,678.5", NumberFault::None, -12345678.5},
        {"999,999.5E-3", NumberFault::None, 999.9995},
        {"nan", NumberFault::NotFinite, 0},
        {"NaN", NumberFault::NotFinite, 0},
        {"-inf", NumberFault::NotFinite, 0},
        {"+Infinity", NumberFault::NotFinite, 0},
        {" INF ", NumberFault::NotFinite, 0},
        {"nan(0x1)", NumberFault::NotFinite, 0},
        {"1.#INF", NumberFault::NotFinite, 0},
        {"-1.#IND", NumberFault::NotFinite, 0},
        {"400,5", NumberFault::Comma, 0},
        {"1,5", NumberFault::Comma, 0},
        {"12,34,5", NumberFault::Comma, 0},
        {"0,500", NumberFault::Comma, 0},
        {"1,5000", NumberFault::Comma, 0},
        {",5", NumberFault::Comma, 0},
        {"1,500,", NumberFault::Comma, 0},
        {"1.5,5", NumberFault::Comma, 0},
        {"5 kPa, abs", NumberFault::Comma, 0},
        {"1e400", NumberFault::OutOfRange, 0},
        {"-1,000e308", NumberFault::OutOfRange, 0},
        // Older files written with a decimal comma: "." groups, "," is the point.
        {"1.500,5", NumberFault::None, 1500.5, true},
        {"0,65", NumberFault::None, 0.65, true},
        {"-inf", NumberFault::NotFinite, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        EXPECT_EQ(ReadFileNumber(c.text, v, c.decimalComma), c.fault);
        EXPECT_EQ(v, c.fault == NumberFault::None ? c.want : -99);
        // The Single reads below pass no decimal-comma flag, so these rows would be read with the
        // other meaning of comma and point.
        if (c.decimalComma) continue;
        float f = -99;
        EXPECT_EQ(ReadFileNumber(c.text, f), c.fault);
        EXPECT_EQ(f, c.fault == NumberFault::None ? static_cast<float>(c.want) : -99.0f);
    }
    // Beyond the Single range only.
    float f = 0;
    // 4e38 lies above the largest Single, about 3.4e38, but far below the largest Double, so the
    // same text faults for one type and not the other.
    EXPECT_EQ(ReadFileNumber("4e38", f), NumberFault::OutOfRange);
    double d = 0;
    EXPECT_EQ(ReadFileNumber("4e38", d), NumberFault::None);
    EXPECT_EQ(d, 4e38);
}

// The range is tested on the rounded value. 32767.5 goes to the even 32768 and overflows, while
// -32768.5 goes to the even -32768 and still fits; -32768.51 rounds to -32769 and does not.
TEST(Rounding, HalvesGoToEvenAndRangesOverflow) {
    struct Case {
        double x;
        int32_t want;
    } cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {-3.5, -4},       {0.5, 0},
                 {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const Case& c : cases) EXPECT_EQ(CInt(c.x), c.want) << c.x;
    EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([] { CInt(-32768.51); }), kErrOverflow);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), kErrOverflow);
    // Not-a-number has no whole value and raises the same overflow error.
    EXPECT_EQ(ErrorOf([] { CLng(std::nan("")); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([] { CSng(1e39); }), kErrOverflow);
    EXPECT_EQ(CSng(0.1), 0.1f);
}

// Unlike CInt, halves here go away from zero. A "0" forces a digit and a "#" shows one only if
// needed, yet the point itself stays, so 5 under "#.##" gives "5." and 0 under "###" gives an
// empty text.
TEST(FormatPattern, PatternsInUse) {
    struct Case {
        double v;
        const char* pattern;
        const char* want;
    } cases[] = {
        {1.2, "0.0##", "1.2"},
        {1.23456, "0.0##", "1.235"},
        {-0.0004, "0.0##", "0.0"},  // rounds to zero: no minus sign
        {1234567.891, "#,##0.0", "1,234,567.9"},
        {999.96, "#,##0.0", "1,000.0"},
        {0.05, "#,##0.0", "0.1"},  // half away from zero
        {-0.05, "#,##0.0", "-0.1"},
        {2.675, "0.00", "2.68"},  // rounds the value as written, not its binary neighbour
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {12.3, "0.0###", "12.3"},
        {12.30006, "0.0###", "12.3001"},
        {1234.5, "###,##0.0#", "1,234.5"},
        {0.5, "#0.0", "0.5"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {0, "###0", "0"},
        {0, "###", ""},
        {123456.7, "###0", "123457"},
        {-1234.5, "###,###,###,##0.0########", "-1,234.5"},
        {0.1 + 0.2, "0.0########", "0.3"},
        {1e20, "0.0", "100000000000000000000.0"},
        {0.00567, "0.00E-##", "5.67E-3"},
        {-0.00567, "0.00E-##", "-5.67E-3"},
        {123456, "0.0E-00", "1.2E05"},
        {0.000123, "0.0E-00", "1.2E-04"},
        {1234567, "0.0##E-##", "1.235E6"},
        {1000000, "0.0##E-##", "1.0E6"},
        {9.9996e6, "0.0##E-##", "1.0E7"},  // mantissa carry moves the exponent
        {1, "0.00E-##", "1.00E0"},
        {0, "0.0#E-##", "0.0E0"},
        {2.5e-5, "0.0E+00", "2.5E-05"},
        {2.5e5, "0.0E+00", "2.5E+05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPattern(c.v, c.pattern), c.want) << c.v << " " << c.pattern;
    // Infinity has no digits to lay out, so it raises an error instead of returning a text.
    EXPECT_EQ(ErrorOf([] { FormatPattern(std::numeric_limits<double>::infinity(), "0.0"); }),
              kErrOverflow);
}

// A pattern's decimals cut to those that show so many significant digits, never below its
// own "0"s: a result to be read, not its every digit.
TEST(FormatPattern, DigitsCutTheDecimalsToTheSignificantOnes) {
    // For -93.501898414 with 6 digits, the two before the point leave four decimals: -93.5019. For
    // 0.000123456789 the leading zeros do not count, so nine decimals are needed, which is just
    // what the pattern allows. 1.5e-12 would need more than nine and shows as 0.0.
    struct Case {
        double v;
        const char* pattern;
        int digits;
        const char* want;
    } cases[] = {
        {-93.501898414, "#,##0.0########", 6, "-93.5019"},
        {1234567.125, "#,##0.0########", 6, "1,234,567.1"},  // the pattern's one decimal stays
        {0.000123456789, "#,##0.0########", 6, "0.000123457"},
        {1.5e-12, "#,##0.0########", 6, "0.0"},
        {9.9999996, "0.0########", 6, "10.0"},
        {0, "#,##0.0########", 6, "0.0"},
        {0.912345678, "0.0##", 6, "0.912"},  // never more than the pattern's own
        {123.456, "0.00", 2, "123.46"},
        {27000.00000001, "###,###,###,##0.0########", 9, "27,000.0"},
        {0.00567, "0.00E-##", 2, "5.67E-3"},  // scientific: its own text
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPatternDigits(c.v, c.pattern, c.digits), c.want) << c.v << " " << c.pattern;
}

// The exponent form starts when the decimal exponent is below -4 or reaches the digit count. With
// 15 digits, 1e14 is written out and 1e15 becomes "1E+15"; with 7 digits the switch comes at 1e7.
// Exponents have at least two digits.
TEST(GeneralText, PlainAndExponentForms) {
    struct Case {
        double v;
        int digits;
        bool leadingZero;
        const char* want;
    } cases[] = {
        {101.325, 15, true, "101.325"},  {720, 15, true, "720"},
        {0.001, 15, false, ".001"},      {0.9, 15, false, ".9"},
        {-0.5, 15, false, "-.5"},        {-0.5, 15, true, "-0.5"},
        {1e-20, 15, true, "1E-20"},      {1.5e20, 15, true, "1.5E+20"},
        {1e-5, 15, true, "1E-05"},       {0.0001, 15, true, "0.0001"},
        {1e15, 15, true, "1E+15"},       {1e14, 15, true, "100000000000000"},
        {0.1 + 0.2, 15, true, "0.3"},    {1.0 / 3, 15, true, "0.333333333333333"},
        {1.0 / 3, 7, true, "0.3333333"}, {1e7, 7, true, "1E+07"},
        {1234567, 7, true, "1234567"},   {0, 15, true, "0"},
        {-0.0, 15, false, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneralText(c.v, c.digits, c.leadingZero), c.want) << c.v << " " << c.digits;
    EXPECT_EQ(PlainText(0.1f), "0.1");  // 7 digits hide the float's binary tail
    // A positive number gets a blank where the minus sign would stand, and every text checked here
    // ends in a blank. The zero before the point is left out.
    EXPECT_EQ(PrintText(1.25), " 1.25 ");
    EXPECT_EQ(PrintText(-0.5), "-.5 ");
    EXPECT_EQ(PrintText(0.01f), " .01 ");
    EXPECT_EQ(PrintText(1000.0f), " 1000 ");
}

TEST(ShortestText, ReadsBackExactly) {
    EXPECT_EQ(ShortestText(0.1), "0.1");
    EXPECT_EQ(ShortestText(0.1f), "0.1");
    EXPECT_EQ(ShortestText(1e20), "1E+20");
    EXPECT_EQ(ShortestText(-0.0), "0");
    EXPECT_EQ(ShortestText(100.0), "100");
    std::mt19937_64 rng(42);
    // The exponent is drawn evenly rather than the value, so small and large magnitudes are
    // equally covered. The fixed seed repeats the same values on each run.
    std::uniform_real_distribution<double> expo(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        double d = std::pow(10.0, expo(rng)) * ((i & 1) ? -1 : 1);
        ASSERT_EQ(Val(ShortestText(d)), d) << ShortestText(d);
        // Dividing by 10 keeps the exponent within -30 to 30, inside the Single range; the full
        // spread would overflow the cast.
        float f = static_cast<float>(std::pow(10.0, expo(rng) / 10));
        ASSERT_EQ(static_cast<float>(Val(ShortestText(f))), f) << ShortestText(f);
        // Fifteen digits cannot identify every double, since some need 17, so this text is held
        // only to a relative error of 1e-14.
        double g = Val(GeneralText(d, 15));
        ASSERT_NEAR(g / d, 1.0, 1e-14);
    }
}

// Texts must not follow the process locale (the desktop program sets it from the user's).
TEST(NumberText, IgnoresTheProcessLocale) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
    // Copied into a string because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    std::string old = std::setlocale(LC_ALL, nullptr);
    bool set = false;
    // "C.UTF-8" may be set as a last resort, but it uses a decimal point and so does not count as
    // a real trial; the checks still run under it.
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n) && std::strcmp(n, "C.UTF-8") != 0) {
            set = true;
            break;
        }
    EXPECT_EQ(FormatPattern(1234.5, "#,##0.0#"), "1,234.5");
    EXPECT_EQ(PlainText(0.25), "0.25");
    EXPECT_EQ(Val("2.5"), 2.5);
    double v = 0;
    EXPECT_TRUE(ParseNumber("1,234.5", v));
    EXPECT_EQ(v, 1234.5);
    // Must come before the skip, which returns from the test at once, or later tests would run
    // under the changed locale. The checks above are EXPECTs, so a failed one still reaches this
    // line.
    std::setlocale(LC_ALL, old.c_str());
    if (!set) GTEST_SKIP() << "no decimal-comma locale installed";
}

}  // namespace
}  // namespace nolv
