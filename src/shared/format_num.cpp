#include "shared/format_num.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/model_step.h"

namespace nolv {

namespace {

enum class TooLong { Keep, Ungroup, Cut };

struct Band {
    int minExp;     // the band holds magnitudes >= 10^(d - minExp)
    int minDigits;  // and digits >= this
    const char* pattern;
    TooLong rule;
};

constexpr Band kBands[] = {
    {1, 1, "###,##0", TooLong::Ungroup},    {2, 1, "###,##0.0", TooLong::Ungroup},
    {3, 1, "###,##0.0#", TooLong::Keep},    {4, 1, "###,##0.00#", TooLong::Cut},
    {5, 1, "###,##0.000#", TooLong::Cut},   {6, 3, "###,##0.0000#", TooLong::Cut},
    {7, 4, "###,##0.0000##", TooLong::Cut},
};
constexpr int kBandCount = static_cast<int>(std::size(kBands));

// Digits are held to 1..5 and minExp runs 1..7: the band limits are 10^-6 .. 10^4.
constexpr int kMinLimitExp = 1 - 7, kMaxLimitExp = 5 - 1;

// The patterns read once, and each band's lower limit for every number of digits.
struct Tables {
    NumberPattern band[kBandCount];
    NumberPattern big, small, whole;
    double limit[kMaxLimitExp - kMinLimitExp + 1];

    Tables()
        : big(ParseNumberPattern("0.0##E-##")),
          small(ParseNumberPattern("0.0#E-##")),
          whole(ParseNumberPattern("###0")) {
        for (int i = 0; i < kBandCount; ++i) band[i] = ParseNumberPattern(kBands[i].pattern);
        for (int e = kMinLimitExp; e <= kMaxLimitExp; ++e)
            limit[e - kMinLimitExp] = std::pow(10.0, e);
    }
};

const Tables& T() {
    static const Tables t;
    return t;
}

// The text of a pattern at buf. Every value given a pattern here (below 1E6 in magnitude, or
// in scientific form) fits kPatternChars.
static_assert(kFormatNumChars >= kPatternChars);

char* Pattern(char* buf, double value, const NumberPattern& pattern) {
    char* end = FormatPatternChars(buf, value, pattern);
    if (!end) Raise(kErrOverflow);
    return end;
}

char* ByBand(char* buf, double value, int d, size_t maxLen) {
    double m = std::fabs(value);
    if (m < 1e-9) {
        *buf = '0';
        return buf + 1;
    }
    const Tables& t = T();
    if (m >= 1e6) return Pattern(buf, value, t.big);
    for (int i = 0; i < kBandCount; ++i) {
        const Band& b = kBands[i];
        if (d < b.minDigits || m < t.limit[d - b.minExp - kMinLimitExp]) continue;
        char* end = Pattern(buf, value, t.band[i]);
        if (static_cast<size_t>(end - buf) > maxLen) {
            if (b.rule == TooLong::Ungroup) end = Pattern(buf, value, t.whole);
            if (b.rule == TooLong::Cut) end = buf + maxLen;
        }
        return end;
    }
    return Pattern(buf, value, t.small);
}

}  // namespace

char* FormatNumChars(char* buf, double value, int32_t digits, int32_t maxLen) {
    int d = digits > 5 ? 5 : digits < 1 ? 1 : digits;
    size_t limit = maxLen < 0 ? 0 : static_cast<size_t>(maxLen);
    // A value that cannot be formatted (not finite) leaves the text empty.
    char* end = ModelStepValue(kQuietStep, buf, [&] { return ByBand(buf, value, d, limit); });
    if (static_cast<size_t>(end - buf) <= limit) return end;
    std::memcpy(buf, "###", 3);
    return buf + 3;
}

std::string FormatNum(double value, int32_t digits, int32_t maxLen) {
    char buf[kFormatNumChars];
    return std::string(buf, FormatNumChars(buf, value, digits, maxLen));
}

double StrVal(std::string_view text) {
    if (TrimBlanks(text).empty()) return 0;
    double v = 0;
    if (ParseNumber(text, v)) return v;
    return ModelStepValue(kQuietStep, 0.0, [text] { return Val(text); });
}

float MaxS(float a, float b) {
    return a > b ? a : b;
}
float MinS(float a, float b) {
    return a >= b ? b : a;
}

int32_t CycleIndex(int32_t& index, int32_t step, int32_t limit) {
    int64_t sum = static_cast<int64_t>(index) + step;
    if (sum > 32767 || sum < -32768) Raise(kErrOverflow);
    index = static_cast<int32_t>(sum);
    if (index >= limit) index = 0;
    return index;
}

double VelCoef(double coef, double density) {
    if (!(density > 0)) return 0;
    return ModelStepValue(kQuietStep, 0.0, [&] { return Div(coef, std::sqrt(density)); });
}

double VolFlow(double massFlow, double density) {
    if (!(density > 0)) return 0;
    return Div(massFlow * 1000, density);
}

double MulDiv(double a, double b, double c) {
    if (!(c > 0)) return 0;
    return Div(Finite(a * b), c);
}

double Pr(double cp, double conductivity, double viscosity) {
    if (conductivity == 0) return 1;
    return ModelStepValue(StepGuard("Error! In Pr function= "), 0.0,
                          [&] { return std::fabs(Div(Finite(cp * viscosity), conductivity)); });
}

namespace {

// The significant digits a number text shows: from its first digit other than 0 to its last.
int ShownDigits(std::string_view text) {
    int n = 0, zeros = 0;
    bool started = false;
    for (char c : text) {
        if (c == 'E' || c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (c == '0' && !started) continue;
        started = true;
        if (c == '0') {
            ++zeros;
        } else {
            n += zeros + 1;
            zeros = 0;
        }
    }
    return n;
}

// A pattern of few decimals rounds by design (a result read to its use, "0.0###"): its text
// stands where it keeps this many significant digits.
constexpr int kShortPatternDecimals = 4;
constexpr int kShortPatternLeastDigits = 3;

}  // namespace

std::string BoxFigure(double v, int digits, std::string_view pattern) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : v > 0 ? "Inf" : "-Inf";
    double r = v;
    ParseNumber(GeneralText(v, digits), r);
    const double fixedBelow =
        std::min(kFigureFixedMost, std::pow(10.0, digits + kFigureFixedZeros));
    if (pattern.empty() || std::fabs(r) >= fixedBelow) return GeneralText(r, digits);
    NumberPattern pt = ParseNumberPattern(pattern);
    // More whole digits than the figure has: none of its decimals is known.
    if (!pt.scientific && std::fabs(r) >= std::pow(10.0, digits)) {
        pt.hasPoint = false;
        pt.fracZeros = pt.fracMax = 0;
    }
    if (!pt.scientific && r != 0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(r))));
        pt.fracMax = std::clamp(digits - 1 - magnitude, pt.fracZeros, pt.fracMax);
    }
    const std::string shown = FormatPattern(r, pt);
    double back = 0;
    if (ParseNumber(shown, back) && std::fabs(back - r) <= 1e-9 * std::fabs(r)) return shown;
    if (digits <= kFigureDigits && pt.fracMax <= kShortPatternDecimals &&
        ShownDigits(shown) >= kShortPatternLeastDigits)
        return shown;
    return GeneralText(r, digits);
}

std::string BoxFigureText(std::string_view text) {
    double x = 0;
    if (ShownDigits(text) <= kFigureDigits || !ParseNumber(text, x) || !std::isfinite(x))
        return std::string(text);
    const bool grouped = text.find(',') != std::string_view::npos;
    return BoxFigure(x, kFigureDigits, grouped ? kBoxPattern : std::string_view());
}

}  // namespace nolv
