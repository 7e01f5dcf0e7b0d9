#include "shared/unit_convert.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

class UnitConvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRunning_ = gRunning;
        savedLog_ = gRunLog;
        gRunning = 0;
    }
    void TearDown() override {
        gRunning = savedRunning_;
        gRunLog = savedLog_;
    }
    // Collects messages in the run-log buffer instead of message boxes.
    void StartRun() {
        gRunning = -1;
        gRunLog.clear();
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};

  private:
    std::string savedLog_;
    int16_t savedRunning_ = 0;
};

TEST_F(UnitConvertTest, ConvertUnitsTextInEveryMode) {
    struct Case {
        const char* text;
        const char *from, *to;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        // entries: numbers converted, code letters upper-cased, empty positions kept
        {"100;c; ;E", "m", "ft", 3, "328.084;C;;E"},
        {"100;c; ;E", "m", "ft", 0, "328.083989501312;C;;E"},
        {"1;;v;t", "", "", 0, "1;;V;T"},
        // grouped dialog form, one up to `mode` decimals
        {"1234.56789", "kPag", "kPag", 9, "1,234.56789"},
        {"1234.56789", "kPag", "kPag", 2, "1,234.57"},
        {"2", "m", "m", 1, "2.0"},
        {"0.05", "m", "m", 1, "0.1"},
        {"1", "m", "mm", 9, "1,000.0"},
        // stored form: plain, ungrouped, "."
        {"5", "barg", "kPag", 0, "500"},
        {"1,000", "kPag", "kPag", 0, "1000"},
        {"-1.5", "psig", "kPag", 0, "-10.342117238241"},
        {"1", "t/h", "kg/h", 0, "1000"},
        {"1", "m3/h", "USGPM", 0, "4.402868"},  // volume to volume needs no density
        {"0.00001", "", "", 0, "1E-05"},
        {"N;2;n", "", "", 0, ";2;"},  // "N" typed for a case without an entry
        {"12abc", "", "", 0, "12"},
        // -1: read strictly in display form, written plain
        {"1,234.5;;t", "", "", -1, "1234.5;;T"},
        {" 2.50 ", "", "", -1, "2.5"},
        // -2: "," groups thousands (written with a point-decimal setting)
        {"1,234.5;E", "", "", -2, "1234.5;E"},
        {"7x;1,000", "", "", -2, "7;1000"},
        // -3: decimal comma (points and blanks dropped, comma read as the point)
        {"1.234,5", "", "", -3, "1234.5"},
        {"1 234,5;;c", "", "", -3, "1234.5;;C"},
        // the empty text stays empty in every mode
        {"", "m", "ft", 9, ""},
        {"", "m", "ft", 0, ""},
        {"", "", "", -1, ""},
        {"", "", "", -2, ""},
        {"", "", "", -3, ""},
    };
    for (const Case& c : cases) {
        auto r = ConvertUnitsText(c.text, c.from, c.to, c.mode);
        ASSERT_TRUE(r.has_value()) << c.text << " mode " << c.mode;
        EXPECT_EQ(*r, c.expected) << c.text << " " << c.from << "->" << c.to << " mode " << c.mode;
    }
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(UnitConvertTest, ConvertNumTextRewritesNumbersOnly) {
    EXPECT_EQ(ConvertNumText("1,234.5;E", -2), "1234.5;E");
    EXPECT_EQ(ConvertNumText("1,500", 0), "1500");
    EXPECT_EQ(ConvertNumText("0.5;0.25", -1), "0.5;0.25");
}

// A failure must be told apart from the empty text, which means "not specified".
TEST_F(UnitConvertTest, FailuresAreDistinctAndLogged) {
    struct Case {
        const char* text;
        const char *from, *to;
        int mode;
        const char* log;
    };
    const Case cases[] = {
        {"abc", "", "", -1, "\r\nError! In converting units = 13 : Type mismatch"},
        {"1;abc", "", "", -1, "\r\nError! In converting units = 13 : Type mismatch"},
        {"400,5", "", "", -1, "\r\nError! In converting units = 13 : Type mismatch"},
        {"1;nan", "", "", -2, "\r\nError! In converting units = 13 : Type mismatch"},
        {"1e400", "", "", -2, "\r\nError! In converting units = 6 : Overflow"},
        {"5", "kpag", "kPag", 0,
         "\r\nUnknown units for kpag\r\nError! In converting units = 11 : Division by zero"},
        {"5", "kPag", "kpag", 9,
         "\r\nUnknown units for kpag"
         "\r\nError! In converting units = 5 : Invalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        StartRun();
        EXPECT_EQ(ConvertUnitsText(c.text, c.from, c.to, c.mode), std::nullopt) << c.text;
        EXPECT_EQ(gRunLog, c.log) << c.text;
    }
    EXPECT_TRUE(host_.messages.empty());

    // Outside a run the failure shows as a message box.
    gRunning = 0;
    EXPECT_EQ(ConvertNumText("abc", -1), std::nullopt);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Error! In converting units = 13 : Type mismatch\r\nPress OK to resume.");
}

// A per-case text of a file: each entry a number of a file; the first entry that holds no
// number a case may take is named with its place and fault, and nothing is logged.
TEST_F(UnitConvertTest, CaseTextsOfAFileNameTheirFirstRefusedEntry) {
    const struct {
        const char* text;
        bool decimalComma;
        const char* converted;  // nullptr: refused
        CaseEntryFault refused;
    } cases[] = {
        {"1,500;;n;c;2e3", false, "1500;;;C;2000", {}},
        {"50;nan", false, nullptr, {2, 2, NumberFault::NotFinite}},
        {"-Inf", false, nullptr, {1, 1, NumberFault::NotFinite}},
        {"400,5", false, nullptr, {1, 1, NumberFault::Comma}},
        {"1;12,34,5;1,5", false, nullptr, {2, 3, NumberFault::Comma}},
        {"1;2;1e400", false, nullptr, {3, 3, NumberFault::OutOfRange}},
        {"0,65;1.500,5", true, "0.65;1500.5", {}},
        {"0,65;nan", true, nullptr, {2, 2, NumberFault::NotFinite}},
    };
    StartRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CaseEntryFault refused{9, 9, NumberFault::None};
        const std::optional<std::string> r = CaseTextFromFileForm(c.text, c.decimalComma, refused);
        EXPECT_EQ(r.has_value(), c.converted != nullptr);
        if (r && c.converted) {
            EXPECT_EQ(*r, c.converted);
        }
        if (!c.converted) {
            EXPECT_EQ(refused.entry, c.refused.entry);
            EXPECT_EQ(refused.entries, c.refused.entries);
            EXPECT_EQ(refused.fault, c.refused.fault);
        }
    }
    EXPECT_EQ(gRunLog, "");
}

TEST_F(UnitConvertTest, TextsWithoutNumbersNeedNoFactor) {
    StartRun();
    EXPECT_EQ(ConvertUnitsText(";C", "xx", "m", 0), ";C");
    EXPECT_EQ(gRunLog, "\r\nUnknown units for xx");
}

TEST_F(UnitConvertTest, ConvertCaseUnitsWritesShortNumbers) {
    EXPECT_EQ(ConvertCaseUnits("0.000123456", "m", "m", 3), "1.23E-4");
    EXPECT_EQ(ConvertCaseUnits("100;;c; 2 ", "m", "mm", 3), "100,000;;C;2,000");
    EXPECT_EQ(ConvertCaseUnits("1;1", "m", "ft", 3), "3.28;3.28");
    EXPECT_EQ(ConvertCaseUnits("", "m", "ft", 3), "");
    StartRun();
    EXPECT_EQ(ConvertCaseUnits("1", "m", "FT", 3), std::nullopt);
}

TEST_F(UnitConvertTest, ConvertUnitsAndConvertUnitsFmt) {
    EXPECT_EQ(ConvertUnits(1234.5, "m", "m", 2), "1,234.5");
    EXPECT_EQ(ConvertUnits(1, "m", "mm", 0), "1,000.0");
    EXPECT_EQ(ConvertUnits(-0.000151, "kPag", "barg", 9), "-0.00000151");
    EXPECT_EQ(ConvertUnitsFmt(1, "m", "ft", 3), "3.28");
    EXPECT_EQ(ConvertUnitsFmt(12345678, "kJ/h", "GJ/h", 3), "12.3");

    StartRun();
    EXPECT_EQ(ConvertUnits(1, "m", "yd", 2), std::nullopt);
    EXPECT_EQ(ConvertUnitsFmt(1, "yd", "m", 3), "0");
    EXPECT_NE(gRunLog.find("Error! In converting units = 11 : Division by zero"),
              std::string::npos);
}

TEST_F(UnitConvertTest, ValueInUnits) {
    EXPECT_DOUBLE_EQ(ValueInUnits("100", "m", "ft", 7), 328.0839895013123);
    EXPECT_DOUBLE_EQ(ValueInUnits("1,000", "kPag", "barg", 7), 10);
    EXPECT_DOUBLE_EQ(ValueInUnits("   ", "m", "ft", 7), 7);  // default, unconverted
    EXPECT_DOUBLE_EQ(ValueInUnits("", "kPag", "psig", -1), -1);
    StartRun();
    EXPECT_DOUBLE_EQ(ValueInUnits("5", "yd", "m", 7), 7);  // no factor: the default
    EXPECT_DOUBLE_EQ(ValueInUnits("5", "m", "yd", 7), 7);
}

}  // namespace
}  // namespace nolv
