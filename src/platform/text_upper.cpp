#include "platform/text_upper.h"

#include "platform/number_text.h"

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

bool TrimmedUpperIs(std::string_view s, std::string_view upper) {
    s = TrimSpaces(s);
    if (s.size() != upper.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (Up(s[i]) != upper[i]) return false;
    return true;
}

}  // namespace nolv
