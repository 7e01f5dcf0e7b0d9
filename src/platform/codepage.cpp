#include "platform/codepage.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nolv {

namespace {

// Code points of bytes 0x80..0x9F; the unassigned bytes keep their own number.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// UTF-8 of every byte 0x80..0xFF: its length and up to three bytes.
struct Utf8Seq {
    unsigned char len;
    char bytes[3];
};

constexpr Utf8Seq Encode(char32_t c) {
    if (c < 0x800)
        return {2, {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}};
    return {3,
            {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))}};
}

struct HighTable {
    Utf8Seq seq[128];
    constexpr HighTable() : seq{} {
        for (int b = 0x80; b <= 0xFF; ++b)
            seq[b - 0x80] = Encode(b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b));
    }
};
constexpr HighTable kToUtf8;

int ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    // Sized in one pass, filled in a second: no growth while converting. Runs of eight plain
    // ASCII bytes are taken whole.
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    const char* src = bytes.data();
    const size_t n = bytes.size();
    auto plain8 = [src](size_t i) {
        uint64_t w;
        std::memcpy(&w, src + i, 8);
        return (w & kHighBits) == 0;
    };
    size_t size = n;
    for (size_t i = 0; i < n;) {
        if (i + 8 <= n && plain8(i)) {
            i += 8;
            continue;
        }
        const auto b = static_cast<unsigned char>(src[i++]);
        if (b >= 0x80) size += kToUtf8.seq[b - 0x80].len - 1u;
    }
    std::string out(size, '\0');
    char* p = out.data();
    for (size_t i = 0; i < n;) {
        if (i + 8 <= n && plain8(i)) {
            std::memcpy(p, src + i, 8);
            p += 8;
            i += 8;
            continue;
        }
        const auto b = static_cast<unsigned char>(src[i++]);
        if (b < 0x80) {
            *p++ = static_cast<char>(b);
        } else {
            const Utf8Seq& q = kToUtf8.seq[b - 0x80];
            for (unsigned k = 0; k < q.len; ++k) *p++ = q.bytes[k];
        }
    }
    return out;
}

void Utf8ToCp1252InPlace(std::string& text) {
    // The write position never passes the read position: every sequence gives one byte.
    const std::string_view s(text);
    size_t i = 0, n = s.size();
    // ASCII stays as it stands: nothing is rewritten before the first byte above it.
#if defined(__SSE2__)
    for (; i + 64 <= n; i += 64) {
        const auto* at = reinterpret_cast<const __m128i*>(s.data() + i);
        const __m128i m =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                         _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
        if (_mm_movemask_epi8(m) != 0) break;
    }
#endif
    for (uint64_t w; i + 32 <= n; i += 32) {
        uint64_t m = 0;
        for (size_t k = 0; k < 32; k += 8) {
            std::memcpy(&w, s.data() + i + k, 8);
            m |= w;
        }
        if (m & 0x8080808080808080ull) break;
    }
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    if (i == n) return;
    char* p = text.data() + i;
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (i + 8 <= n) {
                uint64_t w;
                std::memcpy(&w, s.data() + i, 8);
                if ((w & 0x8080808080808080ull) == 0) {
                    std::memcpy(p, &w, 8);  // from the copy: the two ranges may overlap
                    p += 8;
                    i += 8;
                    continue;
                }
            }
            *p++ = s[i++];
            continue;
        }
        int len = (b >= 0xF0 && b < 0xF8) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC2 && b < 0xE0) ? 2 : 0;
        if (b >= 0xF8) len = 0;
        char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool good = len > 0 && i + len <= n;
        for (int k = 1; good && k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) good = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are invalid too: an overlong
        // "/" must not pass as a slash.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (good && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) good = false;
        if (!good) {
            *p++ = '?';
            ++i;
            continue;
        }
        *p++ = static_cast<char>(ToCp1252(c));
        i += len;
    }
    text.resize(static_cast<size_t>(p - text.data()));
}

std::string Cp1252Missing(std::string_view utf8) {
    std::string missing;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // One sequence: its lead byte and the continuation bytes after it.
        size_t n = 1;
        while (i + n < utf8.size() && n < 4 &&
               (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80)
            ++n;
        const std::string_view seq = utf8.substr(i, n);
        const std::string one = Utf8ToCp1252(seq);
        if (one.size() != 1 || one[0] == '?') {
            // An invalid sequence converts byte by byte: each byte that became "?" is missing.
            if (missing.find(seq) == std::string::npos) missing += seq;
        }
        i += n;
    }
    return missing;
}

std::string Utf8ToCp1252(std::string_view s) {
    std::string out(s);
    Utf8ToCp1252InPlace(out);
    return out;
}

}  // namespace nolv
