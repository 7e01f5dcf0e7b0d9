#pragma once
// Item numbers: unique per kind after trimming spaces, compared case-sensitively.

#include <cstdint>
#include <string>

namespace nolv {

// True when no item 1..count of the kind other than ownIndex carries the number. A kind
// word without numbers shows "Error! Unexpected equipment in NumIsValid." and answers true.
bool NumIsValid(const std::string& kindWord, const std::string& number, int32_t ownIndex);

// The prefix followed by the first of counter, counter + 1, ... that NumIsValid accepts for
// the record at index counter. The search ends within count + 1 tries: no more numbers than
// items can be taken.
std::string Dwg_NextNumber(const std::string& kindWord, const std::string& prefix, int32_t counter);

}  // namespace nolv
