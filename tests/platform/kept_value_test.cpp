#include "platform/kept_value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace nolv {
namespace {

// What stands in for a value while a check reads it goes when the scope ends, by a fault thrown
// through it too.
TEST(KeptValueTest, TheValueComesBackAtTheEndAndThroughAFault) {
    std::string slot = "stored";
    {
        const KeptValue kept(slot);
        slot = "working copy";
    }
    EXPECT_EQ(slot, "stored");
    EXPECT_THROW(
        {
            const KeptValue kept(slot);
            slot = "working copy";
            throw std::runtime_error("the check failed");
        },
        std::runtime_error);
    EXPECT_EQ(slot, "stored");
}

}  // namespace
}  // namespace nolv
