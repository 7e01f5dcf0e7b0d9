#include "platform/host.h"

#include <gtest/gtest.h>

#include "platform/rt_error.h"

namespace nolv {
namespace {

TEST(Host, ScriptedHostAnswersInOrderThenFirstButton) {
    ScriptedHost h;
    ScopedHost scope(h);
    h.script = {MsgAnswer::No, MsgAnswer::Cancel};
    EXPECT_EQ(host().MsgBox("a", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(host().MsgBox("b", MsgButtons::YesNoCancel), MsgAnswer::Cancel);
    EXPECT_EQ(host().MsgBox("c", MsgButtons::YesNo), MsgAnswer::Yes);
    ASSERT_EQ(h.messages.size(), 3u);
    EXPECT_EQ(h.messages[1].text, "b");
}

TEST(Host, HeadlessDefaultAnswerOnlyWhenTheSetHasIt) {
    HeadlessHost h(MsgAnswer::No);
    EXPECT_EQ(h.AnswerFor(MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(h.AnswerFor(MsgButtons::OKCancel), MsgAnswer::OK);
}

TEST(RtError, CarriesNumberAndStandardDescription) {
    try {
        Raise(kErrDivByZero);
        FAIL();
    } catch (const RtError& e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), "Division by zero");
    }
}

}  // namespace
}  // namespace nolv
