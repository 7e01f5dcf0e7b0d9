#pragma once
// Upper-case texts for the system's keyword and name comparisons (ASCII letters only, so the
// result never depends on the process locale).

#include <array>
#include <string>
#include <string_view>

namespace nolv {

std::string UCase(std::string_view s);
// UCase(TrimSpaces(s)) == upper, without building a string; upper is already upper case.
bool TrimmedUpperIs(std::string_view s, std::string_view upper);

// The answers of a keyword look-up for the last two texts it was asked about: a flash asks
// about the same method names at every step. One per look-up and thread (thread_local).
template <class Kind>
class KeywordMemo {
  public:
    template <class LookUp>
    Kind Get(std::string_view text, LookUp lookUp) {
        for (const Slot& s : slots_)
            if (s.known && s.text == text) return s.kind;
        Slot& s = slots_[next_];
        next_ = 1 - next_;
        s.kind = lookUp(text);
        s.text.assign(text);
        s.known = true;
        return s.kind;
    }

  private:
    struct Slot {
        std::string text;
        Kind kind{};
        bool known = false;
    };
    std::array<Slot, 2> slots_;
    int next_ = 0;
};

}  // namespace nolv
