/*
 * Checks whether an equipment number is taken and finds the next free one, the search using the
 * same check for each candidate.
 */
#include "ui/drawing/dwg_numbers.h"

#include "model/kinds.h"
#include "platform/host.h"
#include "platform/number_text.h"

namespace nolv {

namespace {

bool NumberedKind(const std::string& word, Kind& k) {
    return KindFromWord(word, k) && k != Kind::Symbol;
}

}  // namespace

bool NumIsValid(const std::string& kindWord, const std::string& number, int32_t ownIndex) {
    Kind k{};
    if (!NumberedKind(kindWord, k)) {
        host().MsgBox("Error! Unexpected equipment in NumIsValid.");
        return true;
    }
    return !NumberTaken(k, number, ownIndex);
}

std::string Dwg_NextNumber(const std::string& kindWord, const std::string& prefix,
                           int32_t counter) {
    Kind k{};
    // One more candidate than there are records: with 2 records and counter 3 it tries 3, 4 and 5.
    // The 64-bit type keeps a large counter from overflowing.
    const int64_t tries = NumberedKind(kindWord, k) ? int64_t{KindCount(k)} + 1 : 1;
    std::string candidate;
    for (int64_t c = counter; c < int64_t{counter} + tries; ++c) {
        candidate = prefix + IntText(c);
        if (NumIsValid(kindWord, candidate, counter)) break;
    }
    return candidate;
}

}  // namespace nolv
