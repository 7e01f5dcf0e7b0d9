#include "platform/text_upper.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/number_text.h"

namespace nolv {
namespace {

// TrimmedUpperIs answers as the plain comparison of the trimmed, upper-cased text, for every
// pair of texts and keys below: blanks before, after and inside, lower case, keys that start or
// end with a blank (which no trimmed text can equal), the empty key and the empty text.
TEST(TrimmedUpperIs, AnswersAsTheTrimmedUpperCaseText) {
    const char* texts[] = {"",        " ",         "   ",    "SRK",     "srk",
                           " Srk ",   "SRK   ",    "  srk",  "SR",      "SRKX",
                           "S RK",    "SRK x",     "water",  "WATER  ", " WATER\t",
                           "ANTOINE", "antoine  ", "WS97",   "ws97 ",   "x",
                           "Methane", "SRK ",      " SRK K", "SR K",    "WATER WATER"};
    const char* keys[] = {"",     "SRK",  "SR",   "WATER", "ANTOINE", "WS97",
                          "SRK ", " SRK", "SR K", " ",     "X"};
    for (const char* t : texts)
        for (const char* k : keys)
            EXPECT_EQ(TrimmedUpperIs(t, k), UCase(TrimSpaces(t)) == k)
                << "\"" << t << "\" against \"" << k << "\"";
}

// KeywordMemo answers as its look-up for every text, asking it again only about a text that is
// not one of the last two asked about; a text that differs in one letter is another text.
TEST(KeywordMemo, AnswersAsItsLookUpForEveryText) {
    KeywordMemo<std::string> memo;
    std::vector<std::string> asked;
    auto lookUp = [&](std::string_view t) {
        asked.emplace_back(t);
        return "<" + std::string(t) + ">";
    };
    struct Step {
        const char* text;
        bool asks;
    };
    const Step steps[] = {{"SRK", true},      {"SRK", false}, {"ANTOINE", true}, {"SRK", false},
                          {"ANTOINE", false}, {"srk", true},  {"SRK", true},     {"srk", false},
                          {"", true},         {"", false},    {"SRK ", true}};
    for (const Step& s : steps) {
        const size_t before = asked.size();
        EXPECT_EQ(memo.Get(s.text, lookUp), "<" + std::string(s.text) + ">") << s.text;
        EXPECT_EQ(asked.size() - before, s.asks ? 1u : 0u) << s.text;
    }
}

}  // namespace
}  // namespace nolv
