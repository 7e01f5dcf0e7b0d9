/*
 * Turns UTF-8 text into RTF escapes and measures or cuts it by characters. RtfText, Utf8Length and
 * Utf8Left all step through the text with NextCodePoint, so they agree on what one character is,
 * invalid bytes included. Utf8Head counts bytes instead and only looks for a character boundary.
 */
#include "shared/rtf_text.h"

#include <cstdint>

namespace nolv {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one UTF-8 character at i; advances i. Returns -1 for an invalid sequence (i moves
// past its first byte).
int32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    int32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return -1;
    }
    if (i + extra > s.size()) return -1;
    for (int k = 0; k < extra; ++k)
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return -1;
    for (int k = 0; k < extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    static constexpr int32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
    // below the 0x80 a two-byte form must reach.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    // Only a valid sequence moves i past its tail. After a failure the tail bytes are decoded
    // anew, so a cut-off E2 82 gives two "?".
    i += extra;
    return cp;
}

void AppendUnicode(std::string& out, int32_t unit16) {
    // RTF writes the 16-bit code as a signed number.
    int32_t n = unit16 > 0x7FFF ? unit16 - 0x10000 : unit16;
    out += "\\u";
    out += std::to_string(n);
    out += '?';
}

}  // namespace

std::string RtfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    size_t i = 0;
    while (i < utf8.size()) {
        int32_t cp = NextCodePoint(utf8, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20 || cp == 0x7F) {
            // The -1 of an invalid byte lands here too, being below 0x20.
            out += '?';  // line breaks and other controls would misalign the columns
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            AppendUnicode(out, cp);
        } else {
            // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00.
            int32_t v = cp - 0x10000;
            AppendUnicode(out, 0xD800 + (v >> 10));
            AppendUnicode(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0, i = 0;
    while (i < utf8.size()) {
        NextCodePoint(utf8, i);
        ++n;
    }
    return n;
}

std::string_view Utf8Left(std::string_view utf8, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < n && i < utf8.size(); ++k) NextCodePoint(utf8, i);
    return utf8.substr(0, i);
}

std::string_view Utf8Head(std::string_view utf8, size_t most) {
    // Past this test utf8[most], the first byte cut off, exists. While it is a continuation byte
    // the cut moves back: for 61 C3 A9 and most 2 it moves to 1 and leaves "a".
    if (utf8.size() <= most) return utf8;
    while (most > 0 && IsContinuation(static_cast<unsigned char>(utf8[most]))) --most;
    return utf8.substr(0, most);
}

}  // namespace nolv
