#include "platform/text_upper.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nolv
