/*
 * Gives the core its current Host and holds the parts of the headless and scripted hosts that need
 * more than a line. Calls go through host(), which falls back on a built-in headless host while no
 * other is installed. The headless host prints to stderr and returns an answer without waiting;
 * the scripted one records what it is shown and takes its answers from a list. Both use the first
 * button of a set when they have nothing better.
 */
#include "platform/host.h"

#include <iostream>
#include <string_view>

namespace nolv {

namespace {
HeadlessHost gDefaultHost;
Host* gHost = nullptr;

MsgAnswer FirstButton(MsgButtons b) {
    switch (b) {
        case MsgButtons::OK:
        case MsgButtons::OKCancel:
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
        case MsgButtons::RetryCancel:
            return MsgAnswer::Retry;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
    }
    return MsgAnswer::OK;
}

// Whether the button set b offers the answer a; AnswerFor relies on it never to return a button
// the caller did not offer.
bool SetHas(MsgButtons b, MsgAnswer a) {
    switch (b) {
        case MsgButtons::OK:
            return a == MsgAnswer::OK;
        case MsgButtons::OKCancel:
            return a == MsgAnswer::OK || a == MsgAnswer::Cancel;
        case MsgButtons::YesNo:
            return a == MsgAnswer::Yes || a == MsgAnswer::No;
        case MsgButtons::YesNoCancel:
            return a == MsgAnswer::Yes || a == MsgAnswer::No || a == MsgAnswer::Cancel;
        case MsgButtons::RetryCancel:
            return a == MsgAnswer::Retry || a == MsgAnswer::Cancel;
        case MsgButtons::AbortRetryIgnore:
            return a == MsgAnswer::Abort || a == MsgAnswer::Retry || a == MsgAnswer::Ignore;
    }
    return false;
}
}  // namespace

Host& host() {
    return gHost ? *gHost : gDefaultHost;
}

Host* SetHost(Host* h) {
    // Null while the default host answers, so passing the result back to SetHost restores the
    // earlier state in that case too.
    Host* prev = gHost;
    gHost = h;
    return prev;
}

MsgAnswer HeadlessHost::AnswerFor(MsgButtons buttons) const {
    // With a default of OK, a YesNo box has no such button and gives Yes; a default of No is
    // returned as it stands.
    return SetHas(buttons, answer_) ? answer_ : FirstButton(buttons);
}

std::string HeadlessText(std::string text) {
    // "Press OK to resume." and its like ask for a button there is none of.
    constexpr std::string_view kPress = "Press OK to ";
    // Cut only when one word and a full stop follow the phrase: "Done. Press OK to resume."
    // becomes "Done.", but "Press OK to go on." stays whole.
    if (const size_t at = text.rfind(kPress);
        at != std::string::npos && text.back() == '.' &&
        text.find_first_of(" \r\n", at + kPress.size()) == std::string::npos) {
        text.erase(at);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
    }
    // One line break of a terminal for each of a message's.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CRLF pair is dropped and its LF kept, while a lone CR turns into LF:
        // "a\r\nb\rc" gives three lines.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

MsgAnswer HeadlessHost::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon,
                               const std::string& title) {
    std::cerr << (title.empty() ? std::string() : title + ": ") << HeadlessText(text) << '\n';
    return AnswerFor(buttons);
}

MsgAnswer HeadlessHost::Confirm(const std::string& question, const std::string& done) {
    const MsgAnswer a = AnswerFor(MsgButtons::YesNo);
    std::cerr << HeadlessText(a == MsgAnswer::Yes ? done : question + " No") << '\n';
    return a;
}

MsgAnswer ScriptedHost::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                               const std::string& title) {
    // Recorded before the answer is chosen, so messages also holds boxes shown after the script
    // ran out.
    messages.push_back({text, buttons, icon, title});
    if (script.empty()) return FirstButton(buttons);
    MsgAnswer a = script.front();
    script.erase(script.begin());
    return a;
}

void ScriptedHost::StatusbarText(int panel, const std::string& text) {
    status.emplace_back(panel, text);
    // status keeps calls for any panel number; only 0 to 3 have a stored text to read back.
    if (panel >= 0 && panel < 4) panels_[panel] = text;
}

std::string ScriptedHost::StatusbarGet(int panel) {
    return (panel >= 0 && panel < 4) ? panels_[panel] : std::string();
}

}  // namespace nolv
