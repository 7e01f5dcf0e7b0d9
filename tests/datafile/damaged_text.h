#pragma once
// Damaged copies of a project file's text for the reader's robustness test and the read
// comparison of bench/read_outcome: a few seeded edits, so a damaged copy repeats exactly.

#include <random>
#include <string>

namespace nolv::test {

// A copy of text with 1 to 8 edits drawn from rng, each at a place of its own: up to 20
// bytes dropped, a byte of the file's syntax or of a number inserted or put in place of one,
// the capitals of up to 12 bytes made small letters, or a whole number (-35000 to 34999)
// inserted.
inline std::string DamagedText(std::string text, std::mt19937& rng) {
    static const char pieces[] = {',', '"', '\r', '\n', '-', '9', '0', '.', 'E', '\\', ' ', 'n'};
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = rng() % text.size();
        switch (rng() % 5) {
            case 0:
                text.erase(at, 1 + rng() % 20);
                break;
            case 1:
                text.insert(at, 1, pieces[rng() % sizeof pieces]);
                break;
            case 2:
                text[at] = pieces[rng() % sizeof pieces];
                break;
            case 3:
                for (size_t k = at; k < text.size() && k < at + 12; ++k)
                    if (text[k] >= 'A' && text[k] <= 'Z') text[k] = static_cast<char>(text[k] + 32);
                break;
            default:
                text.insert(at, std::to_string(static_cast<int>(rng() % 70000) - 35000));
                break;
        }
    }
    return text;
}

}  // namespace nolv::test
