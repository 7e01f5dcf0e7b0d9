#pragma once
// A short text held in place, without memory of its own, for the state a thread keeps
// (thread_local): an object with a destructor registers that destructor with the C library at
// its first use on a thread, and the C library ends the process when it finds no room for that.
// Per-thread state is therefore of types without a destructor, and its texts are these.

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace nolv {

// Up to N bytes of text.
template <std::size_t N>
class ShortText {
  public:
    // Holds `text`: true when it fits. A text longer than N leaves the object holding nothing
    // (Held() false) unless `cut`, when its first N bytes are held, ending at a whole UTF-8
    // character.
    bool Assign(std::string_view text, bool cut = false) noexcept {
        size_t n = text.size();
        if (n > N) {
            if (!cut) {
                Clear();
                return false;
            }
            n = N;
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        }
        for (size_t i = 0; i < n; ++i) bytes_[i] = text[i];
        size_ = n;
        held_ = true;
        return n == text.size();
    }
    void Clear() noexcept {
        size_ = 0;
        held_ = false;
    }
    bool Held() const noexcept { return held_; }
    // True when it holds exactly `text`.
    bool Holds(std::string_view text) const noexcept { return held_ && View() == text; }
    std::string_view View() const noexcept { return {bytes_.data(), size_}; }

  private:
    std::array<char, N> bytes_;
    std::size_t size_ = 0;
    bool held_ = false;
};

static_assert(std::is_trivially_destructible_v<ShortText<8>>);

}  // namespace nolv
