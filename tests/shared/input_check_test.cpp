#include "shared/input_check.h"

#include <gtest/gtest.h>

#include "shared/units.h"

namespace nolv {
namespace {

constexpr const char* kOk = "";
constexpr const char* kOneLine =
    "Invalid text entry (line breaks and other control characters not allowed).";

std::string Invalid(const std::string& input) {
    return "Error during input checking. Invalid input= " + input + " .";
}

class InputCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = Patm;
        Patm = 101.325;
    }
    void TearDown() override { Patm = saved_; }

  private:
    double saved_ = 0;
};

struct CheckCase {
    const char *kind, *unit, *input;
    std::string expected;
};

void RunCases(const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases)
        EXPECT_EQ(CheckInput(c.kind, c.unit, c.input), c.expected)
            << c.kind << " [" << c.unit << "] \"" << c.input << "\"";
}

// Each bound at, just inside and just outside; upper bounds are open except for Ratio and
// Angle. The messages round the bounds, the checks do not.
TEST_F(InputCheckTest, RangesAtAndAroundEachBound) {
    const std::string tempC = "Invalid input (-273 to 1000 000 000).";
    const std::string tempF = "Invalid input (-460 to 1000 000 000).";
    const std::string zeroTo1e9 = "Invalid input (0 to 1000 000 000).";
    const std::string elev = "Invalid input (-100 000 to 100 000).";
    RunCases({
        {"Ratio", "", "0", kOk},
        {"Ratio", "", "1", kOk},
        {"Ratio", "", "1.0001", "Invalid ratio (0 to 1)."},
        {"Ratio", "", "-0.0001", "Invalid ratio (0 to 1)."},
        {"Temp", "C", "-273", kOk},
        {"Temp", "C", "-273.1", tempC},
        {"Temp", "C", "999999999", kOk},
        {"Temp", "C", "1,000,000,000", tempC},
        {"Temp", "F", "-460", kOk},
        {"Temp", "F", "-460.01", tempF},
        {"Temp", "K", "0", kOk},
        {"Temp", "K", "-1", zeroTo1e9},
        {"Temp", "R", "-0.001", zeroTo1e9},
        {"Temp", "R", "1E9", zeroTo1e9},
        {"Length", "m", "0", kOk},
        {"Length", "ft", "-0.01", zeroTo1e9},
        {"Length", "m", "999999999.9", kOk},
        {"Length", "m", "1000000000", zeroTo1e9},
        {"Elev", "m", "-100000", elev},
        {"Elev", "m", "-99999.9", kOk},
        {"Elev", "ft", "99999.9", kOk},
        {"Elev", "ft", "100000", elev},
        {"dP", "", "-999999999", kOk},
        {"dP", "", "1E9", "Invalid dP (+-1000 000 000)."},
        {"Flow", "", "-999999999", kOk},
        {"Flow", "", "-1,000,000,000", "Invalid Input (+-1000 000 000)."},
        {"Valve", "Cv", "0.00001", kOk},
        {"Valve", "Cv", "0.0000099", "Invalid input (0.00001 to 1000 000 000)."},
        {"Valve", "Cv", "1e9", "Invalid input (0.00001 to 1000 000 000)."},
        {"Angle", "", "180", kOk},
        {"Angle", "", "180.01", "Invalid angle (0 to 180)."},
        {"Angle", "", "-1", "Invalid angle (0 to 180)."},
        // Method rounds to a whole number first, halves to even
        {"Method", "", "3.4", kOk},
        {"Method", "", "3.5", "Invalid method (1, 2 or 3)."},
        {"Method", "", "2.5", kOk},
        {"Method", "", "0.5", "Invalid method (1, 2 or 3)."},
        {"Method", "", "1.5", kOk},
    });
}

TEST_F(InputCheckTest, PressureBoundsPerUnit) {
    RunCases({
        {"Pres", "barg", "-1.0132", kOk},  // the message names -1.01; the bound is -1.01325
        {"Pres", "barg", "-1.01325", kOk},
        {"Pres", "barg", "-1.0133", "Invalid Pressure (-1.01 to 1000 barg)."},
        {"Pres", "barg", "1000", "Invalid Pressure (-1.01 to 1000 barg)."},
        {"Pres", "kg/cm2g", "-1.033", kOk},
        {"Pres", "kg/cm2g", "-1.0331", "Invalid Pressure (-1.033 to 1000 kg/cm2g)."},
        {"Pres", "kPag", "-101.325", kOk},
        {"Pres", "kPag", "-101.326", "Invalid Pressure (-101 to 100 000 kPag)."},
        {"Pres", "kPag", "99999.99", kOk},
        {"Pres", "kPag", "100000", "Invalid Pressure (-101 to 100 000 kPag)."},
        {"Pres", "mmHg", "-760", kOk},
        {"Pres", "mmHg", "-760.1", "Invalid Pressure (-760 to 100 000 mmHg)."},
        {"Pres", "Pag", "-101325", kOk},
        {"Pres", "Pag", "-101326", "Invalid Pressure (-101 000 to 100 000 000 Pag)."},
        {"Pres", "Pag", "100000000", "Invalid Pressure (-101 000 to 100 000 000 Pag)."},
        {"Pres", "psig", "-14.696", kOk},
        {"Pres", "psig", "-14.697", "Invalid Pressure (-14.7 to 100 000 psig)."},
        // absolute and unlisted names are not pressure units of the check
        {"Pres", "bar", "1", Invalid("1")},
        {"Pres", "psi", "", Invalid("")},
        {"Pres", "atm", "1", Invalid("1")},
    });
}

TEST_F(InputCheckTest, GaugeLowerBoundFollowsTheAtmosphericPressure) {
    EXPECT_EQ(CheckInput("Pres", "kPag", "-101.325"), kOk);
    Patm = 90;
    EXPECT_EQ(CheckInput("Pres", "kPag", "-101.325"), "Invalid Pressure (-101 to 100 000 kPag).");
    EXPECT_EQ(CheckInput("Pres", "kPag", "-90"), kOk);
}

TEST_F(InputCheckTest, AtmosphericPressureIsCheckedFirstThenAsAPressure) {
    RunCases({
        {"Patm", "kPag", "-5", "Invalid atmosperic pressure."},
        {"Patm", "bar", "-5", "Invalid atmosperic pressure."},  // before the unit is looked at
        {"Patm", "kPag", "101.325", kOk},
        {"Patm", "psig", "14.7", kOk},
        {"Patm", "kPag", "100000", "Invalid Pressure (-101 to 100 000 kPag)."},
        {"Patm", "kPag", "", kOk},
        {"Patm", "bar", "1", Invalid("1")},
        {"Patm", "kPag", "abc", Invalid("abc")},
    });
}

TEST_F(InputCheckTest, NominalDiameters) {
    for (const char* d : {"1",  "1.5", "2",  "3",  "4",  "6",  "8",  "10", "12",   "14",
                          "16", "18",  "20", "24", "26", "28", "30", "36", " 24 ", "2.0"})
        EXPECT_EQ(CheckInput("Dia", "in", d), kOk) << d;
    for (const char* d : {"2.5", "5", "0", "-2", "48", "1.49"})
        EXPECT_EQ(CheckInput("Dia", "in", d), "Invalid nominal diameter.") << d;
    EXPECT_EQ(CheckInput("Dia", "mm", "50"), Invalid("50"));
}

TEST_F(InputCheckTest, TextBlankAndUnreadableInput) {
    RunCases({
        {"Text", "", "Pump \"A\"", "Invalid text entry (Dbl quotes not allowed)."},
        {"Text", "", "", kOk},
        {"Text", "", "P-101 feed; 5'", kOk},
        // one line: a pasted break, tab or other control character is refused, a character
        // of the upper half of the code page is not
        {"Text", "", "line1\r\nline2", kOneLine},
        {"Text", "", "FV-1\n", kOneLine},
        {"Text", "", "FV\t1", kOneLine},
        {"Text", "", "FV\x7f", kOneLine},
        {"Text", "",
         "15 \xc2\xb0"
         "C",
         kOk},
        // blank input is valid for every known kind and unit
        {"Ratio", "", "", kOk},
        {"Ratio", "", "   ", kOk},
        {"Temp", "C", " ", kOk},
        {"Method", "", "", kOk},
        // grouping and an exponent are accepted, blanks around too
        {"Flow", "", " 1,234.5 ", kOk},
        {"Angle", "", "1.8E2", kOk},
        // not a number
        {"Length", "m", "abc", Invalid("abc")},
        // a decimal comma is refused as unreadable, never read as a range fault or as 15
        {"Valve", "Cv", "1,5", Invalid("1,5")},
        {"Ratio", "", "0,5", Invalid("0,5")},
        {"Length", "m", "1,50", Invalid("1,50")},
        {"Patm", "barg", "1,5", Invalid("1,5")},
        {"Length", "m", "1,500.0", kOk},
        {"Length", "m", "12abc", Invalid("12abc")},
        {"Method", "", "two", Invalid("two")},
        // unknown kinds and units, whatever the input
        {"Temp", "k", "300", Invalid("300")},
        {"Temp", "k", "", Invalid("")},
        {"Length", "mm", "1", Invalid("1")},
        {"Valve", "Kv", "1", Invalid("1")},
        {"Speed", "", "1", Invalid("1")},
        {"ratio", "", "0.5", Invalid("0.5")},
    });
}

}  // namespace
}  // namespace nolv

namespace nolv {
namespace {

// Where the user's locale groups thousands with ".", a typed number whose "." stands before
// exactly three digits after one to three others ("1.500", "12.345") may mean a thousand times
// more: refused with both readings, each entry of a per-case text alike. A plain decimal, a
// grouped or exponent form, "0.500" (no group before it) and every text where the locale groups
// with "," pass.
TEST(CheckGroupDot, ATypedGroupDotWhereTheLocaleGroupsWithDots) {
    const struct {
        const char* text;
        const char* refused;
    } cases[] = {
        {"1.500",
         "Unclear number 1.500: \".\" is the decimal point here, so it reads as 1.5. "
         "Type 1.5, or 1500 without the dot."},
        {"-12.345",
         "Unclear number -12.345: \".\" is the decimal point here, so it reads as "
         "-12.345. Type -12.345, or -12345 without the dot."},
        {"100; 2.250 ;C",
         "Unclear number 2.250: \".\" is the decimal point here, so it reads as "
         "2.25. Type 2.25, or 2250 without the dot."},
        {"1.5", ""},
        {"1.5000", ""},
        {"0.500", ""},
        {"1,500.000", ""},
        {"1.500E3", ""},
        {"abc", ""},
        {"", ""},
    };
    for (bool dots : {true, false}) {
        gLocaleGroupsWithDot = dots;
        for (const auto& c : cases)
            EXPECT_EQ(CheckGroupDot(c.text), dots ? c.refused : "") << c.text;
    }
    gLocaleGroupsWithDot = false;
}

}  // namespace
}  // namespace nolv
