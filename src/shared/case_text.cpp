/*
 * Splits texts that hold one entry per operating case, separated by ";", and reads, compares or
 * checks their entries. Entry and EntryCount serve the readers that want a certain entry, while
 * CaseFieldInts and FirstBadEntry walk the whole list in one pass. Past the last entry
 * CaseFieldInt wraps round, but GetCaseData repeats the last. State is shared only through
 * gCaseSpec and its hook: CaseSpec fills the text, lets the hook change it and returns what it
 * then holds. Returned views point into the caller's text, which must outlive them.
 */
#include "shared/case_text.h"

#include <cmath>

#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"

namespace nolv {

std::string gCaseSpec;

namespace {
std::function<void()> gCaseSpecHook;

// Entry k (1-based, k within 1..count) of the ";"-separated text.
std::string_view Entry(std::string_view text, int64_t k) {
    // Each step moves past one ";". A k above the count would turn npos + 1 into 0 and start again
    // at the first entry, so callers bound k beforehand.
    size_t start = 0;
    for (int64_t i = 1; i < k; ++i) start = text.find(';', start) + 1;
    size_t end = text.find(';', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// An empty text counts as one entry, so the count is never 0 and CaseFieldInt can divide by it.
int64_t EntryCount(std::string_view text) {
    int64_t n = 1;
    for (char c : text)
        if (c == ';') ++n;
    return n;
}

int32_t EntryInt(std::string_view e) {
    if (e.empty()) return 1;
    try {
        double v = RoundHalfEven(Val(e));
        // The range is tested after rounding: 32767.4 gives 32767, while 32767.5 rounds to 32768
        // and gives 0.
        if (v < -32768.0 || v > 32767.0) return 0;
        return static_cast<int32_t>(v);
    } catch (const RtError&) {
        return 0;
    }
}
}  // namespace

int32_t CaseFieldInt(std::string_view text, int32_t n) {
    int64_t count = EntryCount(text);
    if (n == 0) return static_cast<int32_t>(count);
    // With three entries, n = 5 gives 4 % 3 + 1 = entry 2.
    int64_t k = n < 1 ? 1 : (static_cast<int64_t>(n) - 1) % count + 1;
    return EntryInt(Entry(text, k));
}

std::vector<int32_t> CaseFieldInts(std::string_view text) {
    std::vector<int32_t> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        out.push_back(
            EntryInt(text.substr(start, end == std::string_view::npos ? end : end - start)));
        // The return comes after the push, so a trailing ";" still yields its empty entry: "3;"
        // gives 3 and 1.
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

bool IsNoEntryMark(std::string_view entry) {
    entry = TrimBlanks(entry);
    return entry.size() == 1 && (entry[0] == 'N' || entry[0] == 'n');
}

std::string GetCaseData(std::string_view text, int32_t n) {
    std::string_view t = TrimSpaces(text);
    int64_t count = EntryCount(t);
    if (count == 1) return std::string(t);
    int64_t k = n < 1 ? 1 : n > count ? count : n;
    return std::string(Entry(t, k));
}

std::string_view FirstEntry(std::string_view text) {
    const std::string_view e = TrimBlanks(Entry(TrimSpaces(text), 1));
    return IsNoEntryMark(e) ? std::string_view() : e;
}

std::optional<double> OneValue(std::string_view text) {
    const std::string_view first = FirstEntry(text);
    if (first.empty()) return std::nullopt;
    return StrVal(first);
}

std::string FirstEntryUsedText(std::string_view what, std::string_view text,
                               std::optional<double> used) {
    const std::string lead =
        std::string(what) + " has one entry per case (" + std::string(text) + "): the first, ";
    const std::string_view first = FirstEntry(text);
    if (!first.empty()) return lead + std::string(first) + ", is used in every case.";
    if (used) return lead + "empty, is read as " + GeneralText(*used) + " and used in every case.";
    return lead + "empty, is used in every case: none is typed.";
}

bool LaterEntryDiffers(std::string_view text) {
    const std::string_view t = TrimSpaces(text);
    const int64_t count = EntryCount(t);
    if (count < 2) return false;
    const bool firstGiven = !FirstEntry(t).empty();
    const double first = StrVal(Entry(t, 1));
    for (int64_t k = 2; k <= count; ++k) {
        const std::string_view e = TrimSpaces(Entry(t, k));
        const bool given = !e.empty() && !IsNoEntryMark(e);
        // Numbers are compared only when both entries are given, so what StrVal makes of an empty
        // or "N" first entry never counts.
        if (given != firstGiven || (given && StrVal(e) != first)) return true;
    }
    return false;
}

std::string CaseSpec(std::string_view text) {
    gCaseSpec = std::string(TrimSpaces(text));
    if (gCaseSpecHook) gCaseSpecHook();
    return gCaseSpec;
}

std::function<void()> SetCaseSpecHook(std::function<void()> hook) {
    // After the swap the parameter holds the former hook, which a caller can pass back in to
    // restore it.
    std::swap(gCaseSpecHook, hook);
    return hook;
}

namespace {

bool IsRunCaseNumber(std::string_view entry) {
    // Five digits at most keep v within 99999, so the sum cannot overflow; "00007" passes,
    // "000001" does not.
    if (entry.empty() || entry.size() > 5) return false;
    int32_t v = 0;
    for (char c : entry) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= 32767;
}

bool IsReportCode(std::string_view entry) {
    if (entry.empty()) return true;
    const bool negative = entry.front() == '-';
    if (negative || entry.front() == '+') entry.remove_prefix(1);
    // The sign is already off here, so a lone "-" fails and "-32768" still fits the five digits.
    if (entry.empty() || entry.size() > 5) return false;
    int32_t v = 0;
    for (char c : entry) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v <= (negative ? 32768 : 32767);
}

// The first trimmed entry of a ";" list that fails `good`.
template <class Good>
std::optional<std::string_view> FirstBadEntry(std::string_view list, Good good) {
    list = TrimSpaces(list);
    if (list.empty()) return std::nullopt;
    for (size_t start = 0;;) {
        const size_t end = list.find(';', start);
        const std::string_view entry =
            TrimSpaces(list.substr(start, end == std::string_view::npos ? list.npos : end - start));
        // A bad entry may itself be empty, as in "1;;3" for run cases, so callers must test the
        // optional, not the view's length.
        if (!good(entry)) return entry;
        if (end == std::string_view::npos) return std::nullopt;
        start = end + 1;
    }
}

}  // namespace

std::optional<std::string_view> BadRunCaseEntry(std::string_view list) {
    return FirstBadEntry(list, IsRunCaseNumber);
}

std::optional<std::string_view> BadReportCodeEntry(std::string_view list) {
    return FirstBadEntry(list, IsReportCode);
}

}  // namespace nolv
