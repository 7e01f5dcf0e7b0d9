#pragma once
// Upper-case texts for the system's keyword and name comparisons (ASCII letters only, so the
// result never depends on the process locale).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/short_text.h"

namespace nolv {

std::string UCase(std::string_view s);
// UCase(TrimSpaces(s)) == upper, without building a string; upper is already upper case.
bool TrimmedUpperIsWhole(std::string_view s, std::string_view upper);
// The same, answered inline where the first letters differ: the flashes ask this of padded
// component names and method texts at every step, and most differ there.
inline bool TrimmedUpperIs(std::string_view s, std::string_view upper) {
    if (!s.empty() && !upper.empty() && s.front() != ' ') {
        const char c = s.front();
        const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (up != upper.front()) return false;
    }
    return TrimmedUpperIsWhole(s, upper);
}

// The answers of a keyword look-up for the last `Slots` texts it was asked about: a flash asks
// about the same method names at every step. One per look-up and thread (thread_local, so
// without a destructor: ShortText); a text longer than a slot holds is looked up each time.
template <class Kind, size_t Slots = 2>
class KeywordMemo {
  public:
    template <class LookUp>
    Kind Get(std::string_view text, LookUp lookUp) {
        for (const Slot& s : slots_)
            if (s.text.Holds(text)) return s.kind;
        const Kind kind = lookUp(text);
        Slot& s = slots_[next_];
        if (s.text.Assign(text)) {
            s.kind = kind;
            next_ = (next_ + 1) % Slots;
        }
        return kind;
    }

  private:
    struct Slot {
        ShortText<40> text;
        Kind kind{};
    };
    std::array<Slot, Slots> slots_;
    size_t next_ = 0;
};
static_assert(std::is_trivially_destructible_v<KeywordMemo<int>>, "kept per thread");

}  // namespace nolv
