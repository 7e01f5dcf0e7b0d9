#include "shared/case_text.h"

#include <gtest/gtest.h>

namespace nolv {
namespace {

TEST(CaseFieldInt, CountsAndWrapsAround) {
    struct Case {
        const char* text;
        int n;
        int want;
    } cases[] = {
        {"", 0, 1},       {";", 0, 2},     {"1;2;3", 0, 3},       {"1;2;3", 1, 1},
        {"1;2;3", 3, 3},  {"1;2;3", 4, 1}, {"1;2;3", 6, 3},       {"1;2;3", 7, 1},
        {"1;2;3", -1, 1}, {"", 1, 1},      {"5;;7", 2, 1},        {"2.5", 1, 2},
        {"3.5", 1, 4},    {"-2.5", 1, -2}, {"C", 1, 0},           {" 12 ;x", 1, 12},
        {"0;1;1", 4, 0},  {"40000", 1, 0}, {"-32768", 1, -32768}, {"32767.5", 1, 0},
        {"1e999", 1, 0},  {"4abc", 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaseFieldInt(c.text, c.n), c.want) << c.text << " n=" << c.n;
    EXPECT_EQ(CaseFieldInt("1;2;3", 2147483647), 1);  // (2^31-1) is a multiple of 3 plus 1
}

// The run's one-pass split reads every entry exactly as the per-entry lookup does.
TEST(CaseFieldInts, MatchesEntryByEntryLookup) {
    for (const char* text : {"", ";", "1;2;3", "5;;7", " 12 ;x;3.5;-2.5", "40000;1e999;;", "C"}) {
        std::vector<int32_t> all = CaseFieldInts(text);
        ASSERT_EQ(static_cast<int32_t>(all.size()), CaseFieldInt(text, 0)) << text;
        for (size_t k = 0; k < all.size(); ++k)
            EXPECT_EQ(all[k], CaseFieldInt(text, static_cast<int32_t>(k) + 1))
                << text << " k=" << k;
    }
}

TEST(GetCaseData, RepeatsTheLastEntry) {
    struct Case {
        const char* text;
        int n;
        const char* want;
    } cases[] = {
        {"10;20", 3, "20"},    {"10;20", 0, "10"},
        {"10;20", -5, "10"},   {"  7.5  ", 1, "7.5"},
        {"  7.5  ", 9, "7.5"}, {"1; 2;3", 2, " 2"},
        {"1;;3", 2, ""},       {" 1;2 ", 2, "2"},
        {"", 1, ""},           {"NORMAL;RATED;MINIMUM", 4, "MINIMUM"},
        {"a;b;", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCaseData(c.text, c.n), c.want) << c.text << " n=" << c.n;
}

TEST(CaseSpec, TrimsAndRunsTheEditorHook) {
    auto prev = SetCaseSpecHook(nullptr);
    EXPECT_EQ(CaseSpec("  1;2  "), "1;2");
    EXPECT_EQ(gCaseSpec, "1;2");
    std::string seen;
    SetCaseSpecHook([&] {
        seen = gCaseSpec;
        gCaseSpec = "5;6";
    });
    EXPECT_EQ(CaseSpec(" 3;4"), "5;6");
    EXPECT_EQ(seen, "3;4");
    SetCaseSpecHook(prev);
}

}  // namespace
}  // namespace nolv
