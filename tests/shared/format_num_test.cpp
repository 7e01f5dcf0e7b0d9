#include "shared/format_num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/host.h"
#include "platform/rt_error.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

TEST(FormatNum, MagnitudeBandsAndLengthRules) {
    struct Case {
        double v;
        int digits;
        int maxLen;
        const char* want;
    } cases[] = {
        // digits 3 through every band
        {123.456, 3, 9, "123"},
        {12.3456, 3, 9, "12.3"},
        {1.23456, 3, 9, "1.23"},
        {0.123456, 3, 9, "0.123"},
        {0.0123456, 3, 9, "0.0123"},
        {0.00123456, 3, 9, "0.00123"},
        {0.000123456, 3, 9, "1.23E-4"},
        {-0.000123456, 3, 9, "-1.23E-4"},
        // zero and below 1E-9
        {0, 3, 9, "0"},
        {9.9e-10, 3, 9, "0"},
        {-9.9e-10, 3, 9, "0"},
        // a million and more is scientific
        {999999.4, 3, 9, "999,999"},
        {1000000, 3, 9, "1.0E6"},
        {1234567, 5, 9, "1.235E6"},
        {-2.5e12, 2, 9, "-2.5E12"},
        // too long: grouped whole numbers lose their separators, then "###"
        {123456.7, 3, 6, "123457"},
        {123456.7, 3, 5, "###"},
        {1234.56, 5, 6, "1235"},
        {1234.56, 5, 7, "1,234.6"},
        // too long in the small bands: cut to the maximum length
        {0.00123456, 4, 5, "0.001"},
        {-0.0123456, 3, 5, "-0.01"},
        // digits
        {0.000123456, 2, 9, "1.23E-4"},
        {0.000123456, 1, 9, "0.0001"},
        {0.00123456, 2, 9, "0.0012"},
        {0.00123456, 4, 9, "0.001235"},
        {0.5, 5, 9, "0.5000"},
        {12.3456, 0, 9, "12"},      // 0 behaves as 1
        {12.3456, 9, 9, "12.346"},  // 9 behaves as 5
        // rounding half away from zero at the last digit shown
        {2.5, 1, 9, "3"},
        {-2.5, 1, 9, "-3"},
        {0.125, 2, 9, "0.13"},
        // scientific exponent too long for the width
        {1.5e100, 3, 6, "###"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNum(c.v, c.digits, c.maxLen), c.want)
            << c.v << " digits " << c.digits << " max " << c.maxLen;
    EXPECT_EQ(FormatNum(std::numeric_limits<double>::quiet_NaN(), 3, 9), "");
}

// The one form of a figure the program shows or words itself, as the value boxes write it: six
// significant digits over the whole range, grouped, at least one decimal below a million and
// none the digits do not reach above; powers of ten where the pattern cannot show the value.
TEST(BoxFigure, SixSignificantDigitsAsTheBoxesWriteThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        const char* want;
    } cases[] = {
        {33.415265, "33.4153"},         // a pump's operating flow in the curve grid
        {145.834061, "145.834"},        // and its head
        {-4.697464106809, "-4.69746"},  // a duty in MMBtu/h
        {5032123.4, "5,032,120"},       // no decimal the six digits do not reach
        {0, "0.0"},
        {0.000123456789, "0.000123457"},
        {1.23456789e-7, "1.23457E-07"},  // not "0.000000123"
        {1.5e-10, "1.5E-10"},            // not "0.0"
        {1234567890123.45, "1.23457E+12"},
        {1.5e-14, "1.5E-14"},
        {2.5e15, "2.5E+15"},
        {nan, "NaN"},
        {inf, "Inf"},
        {-inf, "-Inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(BoxFigure(c.v), c.want) << c.v;
    // Other digits and patterns: a typed value keeps its own (twelve), a box of its own pattern;
    // a result's short form rounds as it is made to while it keeps three digits.
    EXPECT_EQ(BoxFigure(1.9994880000000002, 12), "1.999488");
    EXPECT_EQ(BoxFigure(1234567890.5, 12, kBoxPattern), "1,234,567,890.5");
    EXPECT_EQ(BoxFigure(2.5, kFigureDigits, "0.00"), "2.50");
    EXPECT_EQ(BoxFigure(0.723456, "0.0###"), "0.7235");
    EXPECT_EQ(BoxFigure(0.000123, "0.0###"), "0.000123");
    EXPECT_EQ(BoxFigure(3.28083989501312, std::string_view()), "3.28084");
    // A text of more digits than six shortened in its own form; any other as it stands.
    for (const auto& [text, want] :
         {std::pair{"120.00002", "120"}, std::pair{"1,234,567,890,123.5", "1.23457E+12"},
          std::pair{"100.0", "100.0"}, std::pair{"0.000000123", "0.000000123"},
          std::pair{"abc", "abc"}})
        EXPECT_EQ(BoxFigureText(text), want) << text;
}

TEST(StrVal, DisplayFormatFirstThenLeadingNumber) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},          {"   ", 0},    {"12abc", 12}, {"abc", 0},   {"1,234.5", 1234.5},
        {" -3.5 ", -3.5}, {"1E3", 1000}, {"1,2x", 1},   {"1e999", 0}, {"2 5", 25},
        {"\t7\t", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(StrVal(c.text), c.want) << c.text;
}

TEST(NumericHelpers, SmallHelpers) {
    EXPECT_EQ(MaxS(1, 2), 2);
    EXPECT_EQ(MinS(1, 2), 1);
    EXPECT_TRUE(std::isnan(MaxS(std::nanf(""), 1)) == false);  // a > b false: b
    EXPECT_EQ(ExpSafe(1000), std::exp(200.0));
    EXPECT_EQ(ExpSafe(-1000), std::exp(-200.0));
    EXPECT_EQ(ExpSafe(1), std::exp(1.0));
    EXPECT_EQ(VelCoef(100, 4), 50);
    EXPECT_EQ(VelCoef(100, 0), 0);
    EXPECT_EQ(VelCoef(100, -1), 0);
    EXPECT_EQ(VolFlow(2, 500), 4);
    EXPECT_EQ(VolFlow(2, 0), 0);
    EXPECT_EQ(MulDiv(2, 3, 4), 1.5);
    EXPECT_EQ(MulDiv(2, 3, -4), 0);
    EXPECT_EQ(MulDiv(2, 3, 0), 0);
}

TEST(NumericHelpers, CycleIndexWrapsAndOverflows) {
    int32_t i = 55;
    EXPECT_EQ(CycleIndex(i, 5, 60), 0);
    EXPECT_EQ(i, 0);
    i = 10;
    EXPECT_EQ(CycleIndex(i, 5, 60), 15);
    EXPECT_EQ(i, 15);
    i = 32767;
    try {
        CycleIndex(i, 1, 40000);
        FAIL() << "no overflow";
    } catch (const RtError& e) {
        EXPECT_EQ(e.number(), kErrOverflow);
    }
    EXPECT_EQ(i, 32767);
}

TEST(NumericHelpers, PrandtlNumber) {
    // water near 20 C: Cp 4.18 kJ/kg/K, mu 1.0 cP, k 0.598 W/m/K -> Pr about 7
    EXPECT_NEAR(Pr(4.18, 0.598, 1.0), 6.99, 0.01);
    EXPECT_EQ(Pr(4.18, 0, 1.0), 1);
    EXPECT_GT(Pr(-4.18, 0.598, 1.0), 0);
    EXPECT_GT(Pr(-4.18, -0.598, -1.0), 0);
    // An overflow goes to the run log and gives 0.
    ScriptedHost h;
    ScopedHost scope(h);
    gRunning = 0;
    EXPECT_EQ(Pr(1e300, 1e-300, 1e10), 0);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, "Error! In Pr function= 6 : Overflow\r\nPress OK to resume.");
}

}  // namespace
}  // namespace nolv
