#include "platform/host.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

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

// A headless host answers a confirmation by itself and says what was done, one line; a
// scripted host (and the desktop's) asks it as a Yes/No box with a warning icon.
TEST(Host, ConfirmIsSaidAsDoneWithoutAWindowAndAskedInABoxWithOne) {
    const struct {
        MsgAnswer answer;
        const char* printed;
    } cases[] = {
        {MsgAnswer::Yes, "Lines renamed.\n"},
        {MsgAnswer::No, "Rename all lines ? No\n"},
    };
    for (const auto& c : cases) {
        HeadlessHost h(c.answer);
        std::ostringstream err;
        std::streambuf* was = std::cerr.rdbuf(err.rdbuf());
        const MsgAnswer a = h.Confirm("Rename all lines ?", "Lines renamed.");
        std::cerr.rdbuf(was);
        EXPECT_EQ(a, c.answer);
        EXPECT_EQ(err.str(), c.printed);
    }
    ScriptedHost s;
    s.script = {MsgAnswer::No};
    EXPECT_EQ(s.Confirm("Rename all lines ?", "Lines renamed."), MsgAnswer::No);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].text, "Rename all lines ?");
    EXPECT_EQ(s.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(s.messages[0].icon, MsgIcon::Exclamation);
}

// Without a window there is no button to press: the closing request goes, line breaks are the
// terminal's own, and every other text is printed as it is.
TEST(Host, HeadlessTextDropsThePressRequest) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"Error! In converting units = 6 : Overflow\r\nPress OK to resume.",
         "Error! In converting units = 6 : Overflow"},
        {"Error reading file = 62 : Input past end of file. Press OK to clear.",
         "Error reading file = 62 : Input past end of file."},
        {"Error = 6 : Overflow. Press OK to continue.", "Error = 6 : Overflow."},
        {"Line = 2 ignored : Equipment type not recognized. Input = x\n\rLine discarded = y",
         "Line = 2 ignored : Equipment type not recognized. Input = x\n\nLine discarded = y"},
        {"Press OK to resume. is a text", "Press OK to resume. is a text"},
        {"Abort reading file ?", "Abort reading file ?"},
    };
    for (const auto& c : cases) EXPECT_EQ(HeadlessText(c.text), c.printed) << c.text;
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
