#pragma once
// Plain text written into an RTF report. RTF files are 7-bit: the control characters "\", "{"
// and "}" are escaped and every character beyond ASCII becomes a Unicode escape, so no text a
// user typed (a title, a name, a description) can break the report's markup.

#include <string>
#include <string_view>

namespace nolv {

// The RTF form of UTF-8 text: "\" "{" "}" escaped with a backslash; a character beyond ASCII
// as "\uN?" (N the signed 16-bit code, "?" what a reader without Unicode shows; characters
// beyond the 16-bit plane as a surrogate pair); a tab as "\tab "; other control characters and
// invalid UTF-8 bytes as "?". Each input character stays one character on the page.
std::string RtfText(std::string_view utf8);

// The number of characters (code points) of UTF-8 text, as they take columns on the page.
size_t Utf8Length(std::string_view utf8);
// The first n characters (code points) of UTF-8 text.
std::string_view Utf8Left(std::string_view utf8, size_t n);
// The longest start of UTF-8 text that holds at most `most` bytes and ends between characters.
std::string_view Utf8Head(std::string_view utf8, size_t most);

}  // namespace nolv
