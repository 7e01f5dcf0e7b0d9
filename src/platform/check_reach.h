#pragma once
// What the checks of a run read, for a tool that weighs them against sound projects and the
// tests (tools/check_reach): each check notes every value it reads, and whether the value
// breaches it. A check is a row of a declared table (domains, relations, choices; by index) or
// is named by its subject and what it checks ("Line", "inlet pressure"). Nothing is noted
// unless a counter is installed; a note then costs a test of a pointer.

#include <cstdint>
#include <string>
#include <string_view>

namespace nolv {

// Where a check stands: a row of a declared table, or a named check of the run's input check,
// of the balance's input and flow checks, of the balance itself, or of a solved case.
enum class CheckStage : char {
    Domain = 'D',
    Relation = 'R',
    Choice = 'C',
    Input = 'I',
    BalanceInput = 'B',
    BalanceFlows = 'F',
    Balance = 'M',
    Solved = 'S',
};

struct CheckRead {
    CheckStage stage = CheckStage::Input;
    int32_t row = 0;                  // a table row's index in its table
    std::string_view subject, check;  // a named check
    bool breached = false;
};

using CheckCounter = void (*)(const CheckRead& read);

// A reading's check as one text: "D:12" for row 12 of the domains, "S:Line|inlet pressure"
// for a named one (the stage's letter first).
inline std::string CheckReadKey(const CheckRead& r) {
    std::string key(1, static_cast<char>(r.stage));
    key += ':';
    if (r.subject.empty()) return key + std::to_string(r.row);
    return key.append(r.subject).append("|").append(r.check);
}

// The installed counter; none by default.
inline CheckCounter gCheckCounter = nullptr;

// Notes a reading of row `row` of a declared table.
inline void NoteRowRead(CheckStage table, int32_t row, bool breached) {
    if (gCheckCounter) [[unlikely]]
        gCheckCounter({table, row, {}, {}, breached});
}

// Notes a reading of a named check; gives `breached`, so a condition reads through it.
inline bool NoteCheckRead(CheckStage stage, std::string_view subject, std::string_view check,
                          bool breached) {
    if (gCheckCounter) [[unlikely]]
        gCheckCounter({stage, 0, subject, check, breached});
    return breached;
}

}  // namespace nolv
