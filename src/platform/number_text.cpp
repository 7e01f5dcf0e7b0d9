#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rt_error.h"

namespace nolv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A non-negative magnitude as decimal digits: value = 0.digits x 10^point.
struct Decimal {
    std::string digits;  // no leading zero unless the value is 0 ("0")
    int point = 0;       // digits before the decimal point (may be <= 0)
};

// The magnitude rounded to `sig` significant digits (the nearest such decimal).
Decimal ToDecimal(double mag, int sig) {
    Decimal d;
    if (mag == 0) {
        d.digits = "0";
        d.point = 1;
        return d;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, sig - 1);
    std::string_view s(buf, r.ptr - buf);
    size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (IsDigit(c)) d.digits += c;
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp);
    d.point = exp + 1;
    return d;
}

// Rounds to `dec` decimals, halves away from zero (on the digits, i.e. on the magnitude).
void RoundDecimals(Decimal& d, int dec) {
    long keep = static_cast<long>(d.point) + dec;
    if (keep >= static_cast<long>(d.digits.size())) return;
    if (keep < 0) {
        d.digits = "0";
        d.point = 1;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) {
        d.digits = "0";
        d.point = 1;
    }
}

// Rounds to `sig` significant digits, halves away from zero.
void RoundSignificant(Decimal& d, int sig) {
    if (d.digits == "0") return;
    RoundDecimals(d, sig - d.point);
}

// Digit i of the number (i counted from the first digit of the digit string); 0 outside.
char DigitAt(const Decimal& d, long i) {
    return (i >= 0 && i < static_cast<long>(d.digits.size())) ? d.digits[i] : '0';
}

std::string IntegerDigits(const Decimal& d) {
    std::string s;
    for (long i = 0; i < d.point; ++i) s += DigitAt(d, i);
    size_t nz = s.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : s.substr(nz);
}

std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += DigitAt(d, static_cast<long>(d.point) + k);
    return s;
}

void DropTrailingZeros(std::string& frac, size_t keepAtLeast) {
    while (frac.size() > keepAtLeast && frac.back() == '0') frac.pop_back();
}

std::string Group(const std::string& intDigits) {
    std::string out;
    int n = static_cast<int>(intDigits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += intDigits[i];
    }
    return out;
}

void RequireFinite(double v) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
}

struct Pattern {
    int intZeros = 0;
    bool grouping = false;
    bool hasPoint = false;
    int fracZeros = 0;
    int fracMax = 0;
    bool scientific = false;
    bool expPlus = false;  // "E+": sign always
    int expZeros = 0;
};

Pattern ParsePattern(std::string_view p) {
    Pattern pt;
    size_t e = std::string_view::npos;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if ((p[i] == 'E' || p[i] == 'e') && (p[i + 1] == '-' || p[i + 1] == '+')) {
            e = i;
            break;
        }
    std::string_view mant = p.substr(0, e);
    if (e != std::string_view::npos) {
        pt.scientific = true;
        pt.expPlus = p[e + 1] == '+';
        for (char c : p.substr(e + 2))
            if (c == '0') ++pt.expZeros;
    }
    size_t dot = mant.find('.');
    std::string_view ip = mant.substr(0, dot);
    for (char c : ip) {
        if (c == '0') ++pt.intZeros;
        if (c == ',') pt.grouping = true;
    }
    if (dot != std::string_view::npos) {
        pt.hasPoint = true;
        for (char c : mant.substr(dot + 1)) {
            if (c == '0') ++pt.fracZeros, ++pt.fracMax;
            if (c == '#') ++pt.fracMax;
        }
    }
    return pt;
}

std::string ExpDigits(int exp, int minDigits) {
    std::string s = std::to_string(exp < 0 ? -exp : exp);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
}

// Whole-number part of a digit string without sign ("" when empty).
bool ReadDigits(std::string_view s, size_t& i) {
    size_t b = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i > b;
}

// Converts a clean number text ("-12.5e3" form, no '+' at the front, 'e' exponent) to a
// double; false when out of range (sets overflow then).
bool ConvertClean(const std::string& s, double& out, bool& overflow) {
    overflow = false;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec == std::errc()) {
        out = v;
        return true;
    }
    if (r.ec != std::errc::result_out_of_range) return false;
    // Out of range: an overflow when the decimal exponent is large, else an underflow to 0.
    size_t start = (s[0] == '-') ? 1 : 0;
    size_t ep = s.find('e');
    std::string_view mant(s.data() + start, std::min(ep, s.size()) - start);
    size_t dot = mant.find('.');
    long intLen = static_cast<long>(dot == std::string_view::npos ? mant.size() : dot);
    long k = 0;
    while (k < static_cast<long>(mant.size()) && (mant[k] == '0' || mant[k] == '.')) ++k;
    if (k == static_cast<long>(mant.size())) {
        out = 0;
        return true;
    }
    long lead = k < intLen ? intLen - k : -(k - intLen - 1);  // exponent of the first digit + 1
    long ex = 0;
    if (ep != std::string::npos) {
        std::string_view es(s.data() + ep + 1, s.size() - ep - 1);
        bool neg = !es.empty() && es[0] == '-';
        if (!es.empty() && (es[0] == '-' || es[0] == '+')) es.remove_prefix(1);
        for (char c : es) {
            ex = ex * 10 + (c - '0');
            if (ex > 1000000) break;
        }
        if (neg) ex = -ex;
    }
    if (lead - 1 + ex > 0) {
        overflow = true;
        return false;
    }
    out = 0;
    return true;
}

// Scans a number at s[i..]: sign, digits with optional "," grouping (when allowComma),
// optional fraction, optional exponent. Appends its clean form to clean.
bool ScanNumber(std::string_view s, size_t& i, bool allowComma, std::string& clean) {
    size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    bool any = false;
    while (i < n && (IsDigit(s[i]) || (allowComma && any && s[i] == ','))) {
        if (s[i] != ',') clean += s[i];
        any = true;
        ++i;
    }
    if (allowComma && !clean.empty() && any && s[i - 1] == ',') return false;
    if (i < n && s[i] == '.') {
        size_t j = i + 1;
        std::string frac;
        while (j < n && IsDigit(s[j])) frac += s[j++];
        if (any || !frac.empty()) {
            clean += '.';
            clean += frac;
            any = true;
            i = j;
        }
    }
    if (!any) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < n && (s[j] == '+' || s[j] == '-')) ex += s[j++];
        size_t b = j;
        if (ReadDigits(s, j)) {
            ex.append(s.substr(b, j - b));
            clean += ex;
            i = j;
        }
    }
    return true;
}

}  // namespace

std::string_view TrimBlanks(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = t.size();
    while (b < e && blank(t[b])) ++b;
    while (e > b && blank(t[e - 1])) --e;
    if (b == e) return {};
    return t.substr(b, e - b);
}

std::string_view TrimSpaces(std::string_view t) {
    size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

double Val(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    size_t i = 0;
    std::string clean;
    if (!ScanNumber(s, i, false, clean)) return 0;
    double v = 0;
    bool overflow = false;
    if (!ConvertClean(clean, v, overflow)) {
        if (overflow) Raise(kErrOverflow);
        return 0;
    }
    return v == 0 ? 0.0 : v;
}

bool ParseNumber(std::string_view text, double& out) {
    std::string_view s = TrimBlanks(text);
    size_t i = 0;
    std::string clean;
    if (!ScanNumber(s, i, true, clean) || i != s.size()) return false;
    double v = 0;
    bool overflow = false;
    if (!ConvertClean(clean, v, overflow)) return false;
    out = v == 0 ? 0.0 : v;
    return true;
}

double RoundHalfEven(double x) {
    RequireFinite(x);
    double f = std::floor(x);
    double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int32_t CInt(double x) {
    double r = RoundHalfEven(x);
    if (r < -32768.0 || r > 32767.0) Raise(kErrOverflow);
    return static_cast<int32_t>(r);
}

int32_t CLng(double x) {
    double r = RoundHalfEven(x);
    if (r < -2147483648.0 || r > 2147483647.0) Raise(kErrOverflow);
    return static_cast<int32_t>(r);
}

float CSng(double x) {
    float f = static_cast<float>(x);
    if (std::isfinite(x) && !std::isfinite(f)) Raise(kErrOverflow);
    return f;
}

std::string FormatPattern(double value, std::string_view pattern) {
    RequireFinite(value);
    Pattern pt = ParsePattern(pattern);
    bool neg = value < 0;
    Decimal d = ToDecimal(std::fabs(value), 15);
    std::string out;
    if (pt.scientific) {
        int exp = 0;
        if (d.digits != "0") {
            RoundSignificant(d, 1 + pt.fracMax);
            exp = d.point - 1;
            d.point = 1;
        }
        std::string frac = FractionDigits(d, pt.fracMax);
        DropTrailingZeros(frac, pt.fracZeros);
        out = std::string(1, DigitAt(d, 0));
        if (pt.hasPoint) out += '.' + frac;
        out += 'E';
        if (exp < 0)
            out += '-';
        else if (pt.expPlus)
            out += '+';
        out += ExpDigits(exp, std::max(1, pt.expZeros));
    } else {
        RoundDecimals(d, pt.fracMax);
        std::string ip = IntegerDigits(d);
        if (static_cast<int>(ip.size()) < pt.intZeros) ip.insert(0, pt.intZeros - ip.size(), '0');
        std::string frac = FractionDigits(d, pt.fracMax);
        DropTrailingZeros(frac, pt.fracZeros);
        out = pt.grouping ? Group(ip) : ip;
        if (pt.hasPoint) out += '.' + frac;
    }
    if (neg && d.digits != "0") out.insert(0, 1, '-');
    return out;
}

std::string GeneralText(double value, int digits, bool leadingZero) {
    RequireFinite(value);
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    if (value == 0) return "0";
    Decimal d = ToDecimal(std::fabs(value), digits);
    std::string& g = d.digits;
    DropTrailingZeros(g, 1);
    int exp = d.point - 1;
    std::string out = value < 0 ? "-" : "";
    if (exp < -4 || exp >= digits) {
        out += g[0];
        if (g.size() > 1) out += '.' + g.substr(1);
        out += exp < 0 ? "E-" : "E+";
        out += ExpDigits(exp, 2);
    } else if (d.point > 0) {
        out += IntegerDigits(d);
        if (static_cast<int>(g.size()) > d.point) out += '.' + g.substr(d.point);
    } else {
        if (leadingZero) out += '0';
        out += '.';
        out.append(-d.point, '0');
        out += g;
    }
    return out;
}

std::string PlainText(double value) {
    return GeneralText(value, 15, true);
}
std::string PlainText(float value) {
    return GeneralText(value, 7, true);
}

std::string PrintText(double value) {
    std::string g = GeneralText(value, 15, false);
    return (value < 0 && g != "0" ? "" : " ") + g + " ";
}

std::string PrintText(float value) {
    std::string g = GeneralText(value, 7, false);
    return (value < 0 && g != "0" ? "" : " ") + g + " ";
}

namespace {
template <typename T>
char* Shortest(char* buf, T value) {
    RequireFinite(value);
    if (value == 0) {
        *buf = '0';
        return buf + 1;
    }
    // Whole numbers of up to four digits (most values of a file) are their digits: shorter
    // than any exponent form.
    if (value > -10000 && value < 10000 && value == static_cast<T>(static_cast<int32_t>(value)))
        return std::to_chars(buf, buf + kShortestChars, static_cast<int32_t>(value)).ptr;
    auto r = std::to_chars(buf, buf + kShortestChars, value);
    for (char* c = buf; c != r.ptr; ++c)
        if (*c == 'e') *c = 'E';
    return r.ptr;
}
}  // namespace

char* ShortestChars(char* buf, double value) {
    return Shortest(buf, value);
}
char* ShortestChars(char* buf, float value) {
    return Shortest(buf, value);
}
std::string ShortestText(double value) {
    char buf[kShortestChars];
    return std::string(buf, Shortest(buf, value));
}
std::string ShortestText(float value) {
    char buf[kShortestChars];
    return std::string(buf, Shortest(buf, value));
}

std::string IntText(int64_t value) {
    return std::to_string(value);
}

}  // namespace nolv
