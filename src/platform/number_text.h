#pragma once
// Number texts in one place. Every number the system reads from or writes to a text goes
// through here, so results never depend on the process locale: "." is the decimal point and
// "," the thousands separator wherever a user's regional format could otherwise creep in.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace nolv {

// Leading-number reader: skips blanks, tabs and line feeds anywhere in the text, accepts a
// sign, digits, "." as decimal point and an exponent ("E" or "D"), stops at the first other
// character; 0 when no number starts the text ("12abc" gives 12, "abc" gives 0).
// A number beyond the Double range raises RtError 6 (overflow).
double Val(std::string_view text);

// Strict conversion of a whole text in the display format (the "regional" conversion):
// blanks around it, a sign, "," grouping in the integer part, "." decimal point, exponent.
// Returns false (out untouched) when the text is not one number or is out of range.
bool ParseNumber(std::string_view text, double& out);
// A number typed by the user: ParseNumber, with "," only where it groups thousands (a first
// group of one to three digits not starting with 0, then groups of three: "1,500.0",
// "12,345,678"). A decimal comma ("1,5", "0,5", "1,50") is no number, so it can never be
// read as a different value without a word. Every check of typed input reads through it.
bool ParseTypedNumber(std::string_view text, double& out);

// What stands where a number of a project file should (ReadFileNumber).
enum class NumberFault : uint8_t {
    None,
    NotFinite,   // a word for not-a-number or infinity ("nan", "-inf", "+Infinity", "1.#INF")
    Comma,       // a "," that does not group the integer digits in thousands ("400,5", "1,5")
    OutOfRange,  // a magnitude beyond the range of the value's type ("1e400")
    Word,        // a word where no number starts ("abc"), where a value must be given as one
    InLabel,     // a number where a unit label stands ("LEN",2,500: no unit is a number)
};
// The fault as a message says what an item holds: "a number out of range".
std::string_view NumberFaultText(NumberFault fault);

// A number as a project file holds it, in every number item and per-case entry of the file:
// the leading number as Val reads it (blanks anywhere passed over, 0 when no number starts
// the text: "", "abc", "N"), where "," may group the integer digits in thousands as a typed
// number's do ("1,500", "12,345,678.5"). With decimalComma (an older file written with a
// decimal comma) every "." is passed over and "," is the decimal point. A word for
// not-a-number or infinity, any other comma and a magnitude beyond the range are faults, and
// value is left as it was; a magnitude below the range reads as 0. Allocates nothing for a
// number of up to a hundred digits.
NumberFault ReadFileNumber(std::string_view text, double& value, bool decimalComma = false);
// The same for a Single, rounded once from the text.
NumberFault ReadFileNumber(std::string_view text, float& value);
// True when no number starts the text, which is not blank either: a word ("abc", "N"), which
// ReadFileNumber reads as 0. A word for not-a-number or infinity is not one (its own fault).
bool HoldsWordNotNumber(std::string_view text);
// True when the text, not blank, is no number as a whole as ReadFileNumber reads it: a word
// where no number starts ("abc", "N") or more than blanks after the leading number ("4O0",
// "1e3x"), which ReadFileNumber reads by its leading number alone (0 for a word). False for a
// text ReadFileNumber refuses (a word for not-a-number or infinity).
bool HoldsMoreThanNumber(std::string_view text, bool decimalComma = false);
// ReadFileNumber of a text that is one number as a whole in the plainest forms, digits with a
// sign, a "." and an exponent (nearly every number of a file): true with its value, as
// from_chars reads it. False, leaving value, for any other text (blanks, a comma, more after
// the number, a word for infinity or not-a-number, which from_chars also reads) and one beyond
// the range: ReadFileNumber then reads it. Inline for the reader's number items.
template <class T>
inline bool ReadPlainNumber(std::string_view s, T& value) {
    const char* first = s.data();
    const char* const last = first + s.size();
    if (first < last && *first == '+') {
        ++first;
        if (first < last && (*first == '+' || *first == '-')) return false;
    }
    T v = 0;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Round to a whole number, halves to the even number (2.5 -> 2, 3.5 -> 4).
// RtError 6 when x is not finite.
double RoundHalfEven(double x);
// Conversions to Integer (16-bit range) and Long (32-bit) with halves to even;
// out of range or not finite raises RtError 6.
int32_t CInt(double x);
int32_t CLng(double x);
// Double to Single; a finite value beyond the Single range raises RtError 6.
float CSng(double x);

// Formats a value by a number pattern, independent of the locale: "0" a digit always shown,
// "#" a digit shown only where significant, "," anywhere in the integer part groups
// thousands, "." the decimal point; "E-", "E+" (also "e") followed by "0"/"#" is scientific
// with the exponent sign only when negative ("E-") or always ("E+") and at least as many
// exponent digits as "0"s follow. Rounds half away from zero on the value's 15 significant
// digits. Examples: "0.0##", "#,##0.0", "###,##0.0#", "0.00E-##", "0.0E-00".
// A text that rounds to zero shows no minus sign.
std::string FormatPattern(double value, std::string_view pattern);

// FormatPattern of value with more "#" decimals where the pattern's own would not tell it from
// limit, as many as the text needs to read back on the value's side of it (up to 17): with
// "0.0#", 273.1499 against 273.15 gives "273.1499", 272 gives "272.0". A scientific pattern,
// or a value equal to the limit, keeps the pattern's own text.
std::string FormatPatternApart(double value, double limit, std::string_view pattern);

// FormatPattern of value with no more decimals than show `digits` significant digits (never
// fewer than the pattern's "0"s after the point): with "#,##0.0########" and 6 digits,
// -93.501898414 gives "-93.5019" and 1234567.125 "1,234,567.1". A scientific pattern keeps
// its own text.
std::string FormatPatternDigits(double value, std::string_view pattern, int digits);

// A pattern of FormatPattern read once, for formatting many values alike.
struct NumberPattern {
    int intZeros = 0;       // "0"s before the point
    bool grouping = false;  // "," in the integer part
    bool hasPoint = false;
    int fracZeros = 0;  // "0"s after the point
    int fracMax = 0;    // "0"s and "#"s after the point
    bool scientific = false;
    bool expPlus = false;  // "E+": exponent sign always
    int expZeros = 0;      // "0"s of the exponent
};
NumberPattern ParseNumberPattern(std::string_view pattern);
std::string FormatPattern(double value, const NumberPattern& pattern);
// The same text into buf (room for kPatternChars), without a string: its end, or nullptr
// (buf's bytes then mean nothing) for a text that might not fit, which FormatPattern makes.
inline constexpr size_t kPatternChars = 64;
char* FormatPatternChars(char* buf, double value, const NumberPattern& pattern);

// General number text (the platform's plain form): at most `digits` significant digits
// (15 for Double, 7 for Single), no grouping, trailing zeros dropped; exponent form
// ("1E-05", "1.5E+20") below 1E-4 or at 10^digits and above. With leadingZero false a
// magnitude below 1 has no "0" before the point (".001", "-.5").
std::string GeneralText(double value, int digits = 15, bool leadingZero = true);
// Plain text of a Double (15 digits) and of a Single (7 digits), "0.001" style.
std::string PlainText(double value);
std::string PlainText(float value);
// Print form of a number item in a text file: a blank in place of the sign of a
// non-negative value, the general text without leading zero, and one blank after it
// (" 1.25 ", "-.5 "). The float overload uses 7 digits.
std::string PrintText(double value);
std::string PrintText(float value);

// The text forms below and FormatPattern raise RtError 6 for a value that is not finite.

// Shortest text that reads back (with Val or ParseNumber) to exactly the same value:
// "." decimal, no grouping, exponent "E" with sign only where shorter ("1E+20", "1.5E-07").
std::string ShortestText(double value);
std::string ShortestText(float value);
// The same text into buf (room for kShortestChars); returns its end.
inline constexpr size_t kShortestChars = 32;
char* ShortestChars(char* buf, double value);
char* ShortestChars(char* buf, float value);

// Whole-number texts without locale ("-12").
std::string IntText(int64_t value);

// Trims blanks (space, tab, CR, LF) at both ends.
std::string_view TrimBlanks(std::string_view text);
// Trims spaces only at both ends (the system's own trimming of names and fixed-width fields:
// a tab or a line break stays part of the text).
std::string_view TrimSpaces(std::string_view text);

}  // namespace nolv
