#pragma once
// Windows-1252 text codec. Files shared with users are stored in this code page; strings in
// memory are UTF-8.

#include <string>
#include <string_view>

namespace nolv {

// Every byte maps to one character (the five unassigned bytes map to the C1 controls of
// the same number), so any file reads and writes back byte for byte.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters outside the code page, and invalid UTF-8 bytes, become "?".
std::string Utf8ToCp1252(std::string_view utf8);
// The same conversion in place (the result is never longer than its UTF-8).
void Utf8ToCp1252InPlace(std::string& text);
// The characters of UTF-8 text that the code page has no byte for (each once, in the order
// they first come; an invalid UTF-8 sequence as it stands): what Utf8ToCp1252 writes as "?".
// Empty when the code page holds the whole text.
std::string Cp1252Missing(std::string_view utf8);

}  // namespace nolv
