#include "datafile/keyword_table.h"

#include <gtest/gtest.h>

namespace nolv {
namespace {

// A fixed-width text is said to hold a text only when assigning that text would leave it as it
// is; the texts of a file that name what the record already holds are said so.
TEST(KeywordTable, FixedTextHoldsOnlyWhatItsAssignmentWouldGive) {
    const struct {
        const char* held;
        const char* text;
        bool holds;  // what the check must find; false may also be said of an equal result
    } cases[] = {
        {"Entrance", "Entrance", true},
        {"Entrance", "Entrance  ", true},
        {"", "", true},
        {"Entrance1234", "Entrance1234", true},
        {"Entrance", "Entranc", false},
        {"Entrance", "Entrance x", false},
        {"Entrance", "", false},
        {"", "Entrance", false},
        {"Entrance", " Entrance", false},
        {"Entrance1234", "Entrance12345", false},   // cut to the same text: assigned all the same
        {"\u00DCbergang", "\u00DCbergang", false},  // not ASCII: assigned all the same
        {"Ubergang", "\u00DCbergang", false},
    };
    for (const auto& c : cases) {
        const FixedText<12> t(c.held);
        EXPECT_EQ(FixedHolds(t, c.text), c.holds) << c.held << " | " << c.text;
        if (FixedHolds(t, c.text)) {
            EXPECT_EQ(FixedText<12>(c.text), t) << c.text;
        }
    }
}

}  // namespace
}  // namespace nolv
