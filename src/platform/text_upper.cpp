#include "platform/text_upper.h"

namespace nolv {

namespace {
char Up(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Up(c);
    return out;
}

bool TrimmedUpperIsWhole(std::string_view s, std::string_view upper) {
    // One pass from the front. A trimmed text neither starts nor ends with a blank.
    if (!upper.empty() && (upper.front() == ' ' || upper.back() == ' ')) return false;
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    if (s.size() - b < upper.size()) return false;
    for (size_t i = 0; i < upper.size(); ++i)
        if (Up(s[b + i]) != upper[i]) return false;
    for (size_t i = b + upper.size(); i < s.size(); ++i)
        if (s[i] != ' ') return false;
    return true;
}

}  // namespace nolv
