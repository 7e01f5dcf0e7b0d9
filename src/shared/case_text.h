#pragma once
// Per-case value texts: one entry per operating case, separated by ";" (entry k belongs to
// case k; a text without ";" serves every case).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolv {

// The per-case text being edited through CaseSpec (and by the case-input dialog).
extern std::string gCaseSpec;

// n = 0: the number of entries (1 + the number of ";"). Otherwise entry n read as a whole
// number (leading number, halves to even; empty entry 1; outside -32768..32767 gives 0).
// Past the last entry the entries wrap around to the first; n < 1 gives entry 1.
int32_t CaseFieldInt(std::string_view text, int32_t n);
// Every entry read as CaseFieldInt reads it, in one pass (a run walks its case list once).
std::vector<int32_t> CaseFieldInts(std::string_view text);

// True for the "N" (either case, blanks around it) typed for a case without an entry, as the
// case-input grid and the Help offer it: wherever a per-case text is typed or read it stands
// for an empty entry, and it is never stored.
bool IsNoEntryMark(std::string_view entry);

// The first entry of a list of cases to run (entries trimmed) that is no case number, i.e.
// not digits only from 1 to 32767 (the case numbers a per-case text can be indexed by), as
// the case dialog stores them; nullopt when every entry is one (an empty list, which runs
// case 1, has none).
std::optional<std::string_view> BadRunCaseEntry(std::string_view list);

// The first entry of a list of report codes (entries trimmed) that the report would not read
// as it is written: neither empty (read as 1) nor a whole number, optionally signed, from
// -32768 to 32767 ("abc" would be read as 0, the full report; "1.5" as 2); nullopt when every
// entry is one.
std::optional<std::string_view> BadReportCodeEntry(std::string_view list);

// Entry n of the text trimmed at both ends (the entry itself is not trimmed). Past the
// last entry the last one repeats; n < 1 gives entry 1; a text without ";" is returned
// whole for every n.
std::string GetCaseData(std::string_view text, int32_t n);

// The first entry of a per-case text, trimmed of blanks; empty where that entry is empty or
// "N". A model that reads one value for every case takes this as what is typed.
std::string_view FirstEntry(std::string_view text);
// The number such a model takes: that of the first entry; none where the first entry is empty
// or "N" (none typed: the model then does what it does for an empty box).
std::optional<double> OneValue(std::string_view text);

// What a model that reads one number for every case from a per-case text (its first entry)
// says of one holding an entry per case: "<what> has one entry per case (<text>): the first,
// <entry>, is used in every case." A first entry that is empty (or "N") is said as such, with
// the value the model reads for it (used: "is read as 0 and used in every case"), or without
// (none: "is used in every case: none is typed").
std::string FirstEntryUsedText(std::string_view what, std::string_view text,
                               std::optional<double> used);

// True when an entry of a per-case text after the first differs from the first: a number other
// than the first's, a blank (or "N") entry after a given first one ("2;": none in case 2), or
// a given entry after an empty first one (";5"). The entry a model that reads the first for
// every case passes by.
bool LaterEntryDiffers(std::string_view text);

// Per-case editor of a value box: gCaseSpec becomes the trimmed text, the installed hook
// runs (the UI opens the case-input dialog when the "Show case dialog" option is on and
// edits gCaseSpec), and gCaseSpec is returned.
std::string CaseSpec(std::string_view text);
// Installs the hook (an empty function removes it). Returns the previous one.
std::function<void()> SetCaseSpecHook(std::function<void()> hook);

}  // namespace nolv
