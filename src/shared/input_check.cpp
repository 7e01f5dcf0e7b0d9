#include "shared/input_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/codepage.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

enum class Rule { Range, Abs, NominalDia, Method };

// One row of the checks: the kind, the unit it applies to (nullptr: unit not read) and the
// valid range [lo, hi] with either end open or closed.
struct Row {
    std::string_view kind;
    const char* unit;
    Rule rule;
    double lo;
    bool loIncl;
    double hi;
    bool hiIncl;
    std::string_view message;
};

// The kPag row's lower bound is -Patm, read at each check; kPatmBound marks it.
constexpr double kPatmBound = -kInf;

constexpr Row kRows[] = {
    {"Ratio", nullptr, Rule::Range, 0, true, 1, true, "Invalid ratio (0 to 1)."},
    {"Temp", "C", Rule::Range, -273, true, 1e9, false, "Invalid input (-273 to 1000 000 000)."},
    {"Temp", "F", Rule::Range, -460, true, 1e9, false, "Invalid input (-460 to 1000 000 000)."},
    {"Temp", "K", Rule::Range, 0, true, 1e9, false, "Invalid input (0 to 1000 000 000)."},
    {"Temp", "R", Rule::Range, 0, true, 1e9, false, "Invalid input (0 to 1000 000 000)."},
    {"Dia", "in", Rule::NominalDia, 0, true, 0, true, "Invalid nominal diameter."},
    {"Length", "m", Rule::Range, 0, true, 1e9, false, "Invalid input (0 to 1000 000 000)."},
    {"Length", "ft", Rule::Range, 0, true, 1e9, false, "Invalid input (0 to 1000 000 000)."},
    {"Elev", "m", Rule::Range, -1e5, false, 1e5, false, "Invalid input (-100 000 to 100 000)."},
    {"Elev", "ft", Rule::Range, -1e5, false, 1e5, false, "Invalid input (-100 000 to 100 000)."},
    {"Pres", "barg", Rule::Range, -1.01325, true, 1000, false,
     "Invalid Pressure (-1.01 to 1000 barg)."},
    {"Pres", "kg/cm2g", Rule::Range, -1.033, true, 1000, false,
     "Invalid Pressure (-1.033 to 1000 kg/cm2g)."},
    {"Pres", "kPag", Rule::Range, kPatmBound, true, 1e5, false,
     "Invalid Pressure (-101 to 100 000 kPag)."},
    {"Pres", "mmHg", Rule::Range, -760, true, 1e5, false,
     "Invalid Pressure (-760 to 100 000 mmHg)."},
    {"Pres", "Pag", Rule::Range, -101325, true, 1e8, false,
     "Invalid Pressure (-101 000 to 100 000 000 Pag)."},
    {"Pres", "psig", Rule::Range, -14.696, true, 1e5, false,
     "Invalid Pressure (-14.7 to 100 000 psig)."},
    {"dP", nullptr, Rule::Abs, 0, true, kFlowCheckLimit, false, "Invalid dP (+-1000 000 000)."},
    {"Flow", nullptr, Rule::Abs, 0, true, kFlowCheckLimit, false,
     "Invalid Input (+-1000 000 000)."},
    {"Valve", "Cv", Rule::Range, 0.00001, true, 1e9, false,
     "Invalid input (0.00001 to 1000 000 000)."},
    {"Angle", nullptr, Rule::Range, 0, true, 180, true, "Invalid angle (0 to 180)."},
    {"Method", nullptr, Rule::Method, 1, true, 3, true, "Invalid method (1, 2 or 3)."},
};

constexpr double kNominalSizes[] = {1,  1.5, 2,  3,  4,  6,  8,  10, 12,
                                    14, 16,  18, 20, 24, 26, 28, 30, 36};

const Row* FindRow(std::string_view kind, std::string_view unit) {
    for (const Row& r : kRows)
        if (r.kind == kind && (r.unit == nullptr || unit == r.unit)) return &r;
    return nullptr;
}

bool InRange(const Row& r, double x) {
    double lo = r.lo == kPatmBound ? -Patm : r.lo;
    bool aboveLo = r.loIncl ? x >= lo : x > lo;
    bool belowHi = r.hiIncl ? x <= r.hi : x < r.hi;
    return aboveLo && belowHi;
}

bool Valid(const Row& r, double x) {
    switch (r.rule) {
        case Rule::Range:
            return InRange(r, x);
        case Rule::Abs:
            return std::fabs(x) < r.hi;
        case Rule::Method:
            return InRange(r, RoundHalfEven(x));
        case Rule::NominalDia:
            for (double d : kNominalSizes)
                if (x == d) return true;
            return false;
    }
    return false;
}

}  // namespace

std::string InvalidInputMessage(std::string_view text) {
    return "Error during input checking. Invalid input= " + std::string(text) + " .";
}

std::string CheckNumberText(std::string_view text) {
    double x = 0;
    if (TrimBlanks(text).empty() || ParseTypedNumber(text, x)) return {};
    return InvalidInputMessage(text);
}

bool gLocaleGroupsWithDot = false;

std::string CheckGroupDot(std::string_view text) {
    if (!gLocaleGroupsWithDot) return {};
    size_t from = 0;
    while (from <= text.size()) {
        const size_t end = std::min(text.find(';', from), text.size());
        const std::string_view entry = TrimBlanks(text.substr(from, end - from));
        from = end + 1;
        const size_t dot = entry.find('.');
        double x = 0;
        if (dot == std::string_view::npos || entry.find(',') != std::string_view::npos ||
            !ParseTypedNumber(entry, x))
            continue;
        size_t digits = 0;
        while (dot + 1 + digits < entry.size() && entry[dot + 1 + digits] >= '0' &&
               entry[dot + 1 + digits] <= '9')
            ++digits;
        // A group mark follows one to three digits other than a lone 0 ("0.500" groups none).
        std::string_view lead = entry.substr(0, dot);
        if (!lead.empty() && (lead[0] == '-' || lead[0] == '+')) lead.remove_prefix(1);
        if (digits != 3 || dot + 4 != entry.size() || lead.empty() || lead == "0") continue;
        std::string whole(entry.substr(0, dot));
        whole += entry.substr(dot + 1);
        const std::string shown(entry);
        return "Unclear number " + shown + ": \".\" is the decimal point here, so it reads as " +
               GeneralText(x) + ". Type " + GeneralText(x) + ", or " + whole + " without the dot.";
    }
    return {};
}

std::string CheckSingleNumber(std::string_view text) {
    double x = 0;
    if (TrimBlanks(text).empty()) return {};
    if (!ParseTypedNumber(text, x)) return InvalidInputMessage(text);
    constexpr double kMost = std::numeric_limits<float>::max();
    if (std::fabs(x) <= kMost) return {};
    // The range said to seven digits, rounded inside it.
    const std::string most = GeneralText(kMost, 7);
    return "Invalid input (-" + most + " to " + most + ").";
}

std::string CheckCaseText(
    std::string_view text, std::string_view codes,
    const std::function<std::string(std::string_view entry, double value)>& entryCheck) {
    const int32_t n = CaseFieldInt(text, 0);
    for (int32_t k = 1; k <= n; ++k) {
        const std::string data = GetCaseData(text, k);
        const std::string_view entry = TrimBlanks(data);
        if (entry.empty() || IsNoEntryMark(entry)) continue;
        double x = 0;
        if (ParseTypedNumber(entry, x)) {
            std::string msg = entryCheck ? entryCheck(entry, x) : std::string();
            if (!msg.empty()) return msg;
            continue;
        }
        const char upper = static_cast<char>(entry[0] & ~0x20);
        if (entry.size() == 1 && upper >= 'A' && upper <= 'Z' &&
            codes.find(upper) != std::string_view::npos)
            continue;
        return InvalidInputMessage(entry);
    }
    return {};
}

std::string CheckInput(std::string_view kind, std::string_view unit, std::string_view input) {
    const std::string invalid = InvalidInputMessage(input);
    try {
        // A text the project file keeps: no double quote, and nothing its code page lacks.
        if (kind == "Text")
            return input.find('"') == std::string_view::npos
                       ? CheckCodePageText(input)
                       : std::string("Invalid text entry (Dbl quotes not allowed).");

        double x = 0;
        bool isNumber = ParseTypedNumber(input, x);
        if (kind == "Patm") {
            if (isNumber && x < 0) return "Invalid atmosperic pressure.";
            kind = "Pres";
        }
        const Row* row = FindRow(kind, unit);
        if (!row) return invalid;
        if (TrimBlanks(input).empty()) return {};
        if (!isNumber) return invalid;
        return Valid(*row, x) ? std::string() : std::string(row->message);
    } catch (...) {
        return invalid;
    }
}

std::string CheckCodePageText(std::string_view text, TextLines lines) {
    if (lines == TextLines::One)
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return "Invalid text entry (line breaks and other control characters not allowed).";
    const std::string missing = Cp1252Missing(text);
    if (missing.empty()) return {};
    return "Invalid text entry (" + missing +
           " not in the project file's character set, Windows-1252).";
}

std::string CheckRequiredNumber(std::string_view text) {
    if (TrimBlanks(text).empty()) return kValueRequired;
    return CheckNumberText(text);
}

}  // namespace nolv
