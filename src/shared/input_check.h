#pragma once
// Validation of one typed value before a dialog stores it.

#include <functional>
#include <string>
#include <string_view>

namespace nolv {

// The message to show for input typed as a value of the given kind ("Text", "Ratio", "Temp",
// "Dia", "Length", "Elev", "Pres", "Patm", "dP", "Flow", "Valve", "Angle", "Method") in the
// given unit, or "" when the input is acceptable ("Text": no double quote, then
// CheckCodePageText). Blank input is acceptable for every kind.
// Kinds and units are exact and case-sensitive; an unknown kind, a unit the kind does not
// know, or input that is not a number gives "Error during input checking. Invalid input= "
// followed by the input and " .". Never fails.
std::string CheckInput(std::string_view kind, std::string_view unit, std::string_view input);

// The magnitude a typed "Flow" (or "dP") lies below, in whatever unit it is typed.
inline constexpr double kFlowCheckLimit = 1e9;

// The lines a text may take: one (a number, a description, a grid's cell: every one-line
// box), or several (a notes box).
enum class TextLines { One, Several };

// The check of a text the project file keeps, the one check of every box's text: "" when it
// passes, else its refusal. A one-line text holds no control character (a line break or tab
// pasted into it would split its tag in the report and the drawing, and Find could not match
// it): "Invalid text entry (line breaks and other control characters not allowed)."; every
// text is held to the file's code page (Windows-1252), and the refusal names the characters
// it lacks, which the file would hold as "?": "Invalid text entry (漢字 not in the project
// file's character set, Windows-1252)."
std::string CheckCodePageText(std::string_view text, TextLines lines = TextLines::One);

// "Error during input checking. Invalid input= " followed by the text and " .".
std::string InvalidInputMessage(std::string_view text);

// The check of a typed number without a range: "" when the text is blank or one number as
// ParseTypedNumber reads it, else InvalidInputMessage.
std::string CheckNumberText(std::string_view text);

// The check of a typed number a single-precision field keeps: "" when the text is blank or one
// number as ParseTypedNumber reads it that a Single holds, InvalidInputMessage for a text that
// is no number, else "Invalid input (-3.402823E+38 to 3.402823E+38).".
std::string CheckSingleNumber(std::string_view text);

// Whether the user's locale groups thousands with "." ("1.500" is fifteen hundred there, as in
// de_DE): the desktop sets it at start from the system's locale; off elsewhere.
extern bool gLocaleGroupsWithDot;
// The check of a number the user typed against the reading such a locale gives it: "" unless
// gLocaleGroupsWithDot and an entry of the text (a ";" list is checked entry by entry) is one
// number whose "." is followed by exactly three digits and that holds no ","; else its
// refusal, with both readings: "Unclear number 1.500: "." is the decimal point here, so it
// reads as 1.5. Type 1.5, or 1500 without the dot." Texts the program wrote are not checked:
// its callers check what was typed.
std::string CheckGroupDot(std::string_view text);

// The refusal of a blank box that must hold a value.
inline constexpr char kValueRequired[] = "Value required.";

// CheckNumberText for a value that must be given: a blank text is refused with kValueRequired.
std::string CheckRequiredNumber(std::string_view text);

// The check of a typed per-case text, one ";" entry per case: each entry (trimmed) is empty,
// "N" (a case without an entry, IsNoEntryMark), one of the code letters in `codes` (either
// case), or one number as ParseTypedNumber reads it that entryCheck, when given, accepts
// (it gets the entry and its value and gives "" or its message). The message of the first
// entry that is none of these (InvalidInputMessage for one that is no number), "" when all
// pass. Every per-case box of the dialogs is checked through it.
std::string CheckCaseText(
    std::string_view text, std::string_view codes,
    const std::function<std::string(std::string_view entry, double value)>& entryCheck = {});

}  // namespace nolv
