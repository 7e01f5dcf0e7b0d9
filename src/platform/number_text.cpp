#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/rt_error.h"

namespace nolv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A non-negative magnitude as decimal digits: value = 0.digits x 10^point.
constexpr int kMaxSig = 17;
struct Decimal {
    char digits[kMaxSig + 1];  // no leading zero unless the value is 0 ("0")
    int len = 0;
    int point = 0;  // digits before the decimal point (may be <= 0)

    bool IsZero() const { return len == 1 && digits[0] == '0'; }
    void SetZero() {
        digits[0] = '0';
        len = 1;
        point = 1;
    }
};

constexpr uint64_t kPow10[20] = {1,
                                 10,
                                 100,
                                 1000,
                                 10000,
                                 100000,
                                 1000000,
                                 10000000,
                                 100000000,
                                 1000000000,
                                 10000000000,
                                 100000000000,
                                 1000000000000,
                                 10000000000000,
                                 100000000000000,
                                 1000000000000000,
                                 10000000000000000,
                                 100000000000000000,
                                 1000000000000000000,
                                 10000000000000000000u};

using Wide = unsigned __int128;

constexpr int kMaxWidePow = 22;

// 10^k for k in 0..kMaxWidePow in the type T.
template <class T>
constexpr std::array<T, kMaxWidePow + 1> Pow10Table() {
    std::array<T, kMaxWidePow + 1> t{};
    T p = 1;
    for (T& x : t) {
        x = p;
        p *= 10;
    }
    return t;
}

// With a 53-bit factor the products stay below 2^128.
constexpr auto kWidePow10 = Pow10Table<Wide>();

// The exact binary magnitude rounded to `sig` significant digits, halves to even, in whole
// numbers: mag = m x 2^-s, so m x 10^k / 2^s rounded is the digit string n (exactly sig
// digits) with the decimal exponent exp10 of its first digit. False where the products would
// not fit (very large or very small magnitudes); ToDecimal then asks std::to_chars.
bool WideDigits(double mag, int sig, uint64_t& n, int& exp10) {
    uint64_t bits;
    std::memcpy(&bits, &mag, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    if (biased == 0 || biased == 0x7FF) return false;
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int s = 1075 - biased;  // mag = m x 2^-s
    if (s < 1 || s > 126) return false;
    // floor(log10(2^(52 - s))): the decimal exponent of mag or one less.
    const int e = ((52 - s) * 78913) >> 18;
    int k = sig - 2 - e;  // scale for the exponent e + 1
    if (k < 0 || k + 1 > kMaxWidePow) return false;
    Wide p = Wide{m} * kWidePow10[k];
    Wide q = p >> s;
    exp10 = e + 1;
    if (q < kPow10[sig - 1]) {
        ++k;
        --exp10;
        p = Wide{m} * kWidePow10[k];
        q = p >> s;
        if (q < kPow10[sig - 1]) return false;
    }
    if (q >= kPow10[sig]) return false;
    // The bits shifted out, moved to the top: above 2^127 is more than half.
    const Wide rest = p << (128 - s);
    const Wide half = Wide{1} << 127;
    uint64_t r = static_cast<uint64_t>(q);
    if (rest > half || (rest == half && (r & 1))) ++r;
    if (r == kPow10[sig]) {
        r = kPow10[sig - 1];
        ++exp10;
    }
    n = r;
    return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `count` lowest decimal digits of n, leading zeros included, ending at end.
void WriteDigits(char* end, uint64_t n, int count) {
    while (count >= 2) {
        const char* pair = kDigitPairs + 2 * (n % 100);
        n /= 100;
        *--end = pair[1];
        *--end = pair[0];
        count -= 2;
    }
    if (count) *--end = static_cast<char>('0' + n % 10);
}

// The magnitude rounded to `sig` significant digits (the nearest such decimal, halves of
// the exact binary value to even).
Decimal ToDecimal(double mag, int sig) {
    Decimal d;
    if (mag == 0) {
        d.SetZero();
        return d;
    }
    uint64_t n = 0;
    int exp10 = 0;
    if (WideDigits(mag, sig, n, exp10)) {
        WriteDigits(d.digits + sig, n, sig);
        d.len = sig;
        d.point = exp10 + 1;
        return d;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, sig - 1);
    std::string_view s(buf, r.ptr - buf);
    size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (IsDigit(c)) d.digits[d.len++] = c;
    int exp = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp);
    d.point = exp + 1;
    return d;
}

// Rounds to `dec` decimals, halves away from zero (on the digits, i.e. on the magnitude).
void RoundDecimals(Decimal& d, int dec) {
    long keep = static_cast<long>(d.point) + dec;
    if (keep >= d.len) return;
    if (keep < 0) {
        d.SetZero();
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.len = static_cast<int>(keep);
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.len));
            d.digits[0] = '1';
            ++d.len;
            ++d.point;
        }
    }
    for (int i = 0; i < d.len; ++i)
        if (d.digits[i] != '0') return;
    d.SetZero();
}

// Rounds to `sig` significant digits, halves away from zero.
void RoundSignificant(Decimal& d, int sig) {
    if (d.IsZero()) return;
    RoundDecimals(d, sig - d.point);
}

// Digit i of the number (i counted from the first digit of the digit string); 0 outside.
char DigitAt(const Decimal& d, long i) {
    return (i >= 0 && i < d.len) ? d.digits[i] : '0';
}

// A plain pattern's rounding in whole numbers: the magnitude to 15 significant digits, then
// to `decimals` decimals halves away from zero, as a count of 10^-decimals. False when the
// count would not fit 64 bits or the magnitude lies outside the 128-bit rounding.
constexpr int kMaxFixedDecimals = 19;
bool FixedUnits(double mag, int decimals, uint64_t& units) {
    if (mag == 0) {
        units = 0;
        return true;
    }
    uint64_t n = 0;
    int exp10 = 0;
    if (decimals > kMaxFixedDecimals || !WideDigits(mag, 15, n, exp10)) return false;
    const int keep = exp10 + 1 + decimals;  // digits of n that stay
    if (keep < 0) {
        units = 0;
    } else if (keep >= 15) {
        if (keep - 15 > 4) return false;
        units = n * kPow10[keep - 15];
    } else {
        const uint64_t cut = kPow10[15 - keep];
        units = n / cut + (n % cut >= cut / 2 ? 1 : 0);
    }
    return true;
}

// The text of a plain pattern from FixedUnits, written at out (at most kFixedChars bytes);
// returns its end.
constexpr int kMaxFixedIntZeros = 20;
constexpr size_t kFixedChars =
    1 + kMaxFixedIntZeros + kMaxFixedIntZeros / 3 + 1 + kMaxFixedDecimals;
char* FixedChars(char* out, bool neg, uint64_t units, const NumberPattern& pt) {
    const uint64_t scale = kPow10[pt.fracMax];
    uint64_t whole = units / scale;
    char digits[24];
    char* end = digits + sizeof digits;
    char* b = end;
    while (whole >= 10) {
        const char* pair = kDigitPairs + 2 * (whole % 100);
        whole /= 100;
        *--b = pair[1];
        *--b = pair[0];
    }
    if (whole) *--b = static_cast<char>('0' + whole);
    while (end - b < pt.intZeros) *--b = '0';
    if (neg && units != 0) *out++ = '-';
    if (pt.grouping && end - b > 3) {
        long group = (end - b) % 3;  // digits before the first ","
        if (group == 0) group = 3;
        out = std::copy(b, b + group, out);
        for (b += group; b != end; b += 3) {
            *out++ = ',';
            out = std::copy(b, b + 3, out);
        }
    } else {
        out = std::copy(b, end, out);
    }
    if (pt.hasPoint) {
        *out++ = '.';
        WriteDigits(out + pt.fracMax, units % scale, pt.fracMax);
        int last = pt.fracMax;
        while (last > pt.fracZeros && out[last - 1] == '0') --last;
        out += last;
    }
    return out;
}

// Writes the whole-number digits (none for a magnitude below 1), at least minDigits of them
// with leading zeros, grouped by "," in threes when group is set.
char* PutInteger(char* out, const Decimal& d, int minDigits, bool group) {
    const long n = std::max<long>(d.IsZero() ? 0 : std::max(d.point, 0), minDigits);
    const long pad = n - (d.IsZero() ? 0 : std::max(d.point, 0));
    for (long i = 0; i < n; ++i) {
        if (group && i > 0 && (n - i) % 3 == 0) *out++ = ',';
        *out++ = i < pad ? '0' : DigitAt(d, i - pad);
    }
    return out;
}

// Writes `count` fraction digits, trailing zeros dropped down to keepAtLeast.
char* PutFraction(char* out, const Decimal& d, int count, int keepAtLeast) {
    int last = count;
    while (last > keepAtLeast && DigitAt(d, static_cast<long>(d.point) + last - 1) == '0') --last;
    for (int k = 0; k < last; ++k) *out++ = DigitAt(d, static_cast<long>(d.point) + k);
    return out;
}

// Writes |exp| with at least minDigits digits.
char* PutExponent(char* out, int exp, int minDigits) {
    char buf[16];
    char* end = buf + sizeof buf;
    char* b = std::to_chars(buf, end, exp < 0 ? -exp : exp).ptr;
    for (long z = minDigits - (b - buf); z > 0; --z) *out++ = '0';
    return std::copy(buf, b, out);
}

// The text written by write(char*) -> end into a buffer of at most bound characters.
template <class Write>
std::string Written(size_t bound, Write write) {
    char local[128];
    if (bound <= sizeof local) return std::string(local, write(local));
    std::string s(bound, '\0');
    s.resize(static_cast<size_t>(write(s.data()) - s.data()));
    return s;
}

void RequireFinite(double v) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
}

// The clean form of a number text ("-12.5e3": no blanks, no grouping, "e" exponent), made in
// place: any number of a file or a typed one fits; a longer one goes on in a string.
class CleanNumber {
  public:
    void Put(char c) {
        if (n_ < sizeof room_) {
            room_[n_++] = c;
            return;
        }
        Spill(c);
    }
    void Append(std::string_view s) {
        for (char c : s) Put(c);
    }
    bool Empty() const { return n_ == 0; }
    std::string_view View() const {
        return n_ <= sizeof room_ ? std::string_view(room_, n_) : std::string_view(spill_);
    }

  private:
    [[gnu::noinline]] void Spill(char c) {
        if (n_ == sizeof room_) spill_.assign(room_, n_);
        spill_ += c;
        ++n_;
    }
    char room_[120];
    size_t n_ = 0;
    std::string spill_;
};

// Whole-number part of a digit string without sign ("" when empty).
bool ReadDigits(std::string_view s, size_t& i) {
    size_t b = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i > b;
}

// Converts a clean number text ("-12.5e3" form, no '+' at the front, 'e' exponent) to a
// double; false when out of range (sets overflow then).
bool ConvertClean(std::string_view s, double& out, bool& overflow) {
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
    if (ep != std::string_view::npos) {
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

// The commas among a number's integer digits, taken one digit or comma at a time: they group
// thousands when the first group has one to three digits and does not begin with 0, and every
// later group three ("1,500", "12,345,678"; not "1,5", "0,500", "1,5000", "12,34,5").
class ThousandsGroups {
  public:
    void Digit(char c) {
        if (digits_ == 0 && !grouped_) lead_ = c;
        ++digits_;
    }
    void Comma() {
        ok_ = ok_ && (grouped_ ? digits_ == 3 : digits_ >= 1 && digits_ <= 3 && lead_ != '0');
        grouped_ = true;
        digits_ = 0;
    }
    // True when every comma taken groups thousands (also when there was none).
    bool Hold() const { return ok_ && (!grouped_ || digits_ == 3); }

  private:
    size_t digits_ = 0;  // of the current group
    char lead_ = 0;      // the first digit
    bool grouped_ = false;
    bool ok_ = true;
};

// Scans a number at s[i..]: sign, digits with optional "," grouping (when allowComma),
// optional fraction, optional exponent. Appends its clean form to clean.
bool ScanNumber(std::string_view s, size_t& i, bool allowComma, CleanNumber& clean) {
    size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean.Put('-');
        ++i;
    }
    bool any = false;
    while (i < n && (IsDigit(s[i]) || (allowComma && any && s[i] == ','))) {
        if (s[i] != ',') clean.Put(s[i]);
        any = true;
        ++i;
    }
    if (allowComma && !clean.Empty() && any && s[i - 1] == ',') return false;
    if (i < n && s[i] == '.') {
        size_t j = i + 1;
        const size_t from = j;
        while (j < n && IsDigit(s[j])) ++j;
        if (any || j > from) {
            clean.Put('.');
            clean.Append(s.substr(from, j - from));
            any = true;
            i = j;
        }
    }
    if (!any) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        const size_t sign = j;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        size_t b = j;
        if (ReadDigits(s, j)) {
            clean.Put('e');
            clean.Append(s.substr(sign, b - sign));
            clean.Append(s.substr(b, j - b));
            i = j;
        }
    }
    return true;
}

// How the leading-number reading takes a ",": it ends the number (Val), it may group the
// integer digits in thousands (a number of a file), or it is the decimal point while every
// "." is passed over (a file written with a decimal comma).
enum class CommaUse { Stop, Group, Decimal };

// The characters of a text as the leading-number reading sees them: blanks (space, tab, line
// feed) passed over anywhere, and in the decimal-comma form every "." too, with "," read as
// "."; '\0' at the end.
class LeadCursor {
  public:
    LeadCursor(std::string_view s, bool decimalComma) : s_(s), decimal_(decimalComma) {}
    char Peek() {
        for (; i_ < s_.size(); ++i_) {
            const char c = s_[i_];
            if (c == ' ' || c == '\t' || c == '\n' || (decimal_ && c == '.')) continue;
            return decimal_ && c == ',' ? '.' : c;
        }
        return '\0';
    }
    void Next() { ++i_; }
    size_t Pos() const { return i_; }
    void Seek(size_t i) { i_ = i; }

  private:
    std::string_view s_;
    size_t i_ = 0;
    bool decimal_;
};

// True when the cursor stands on a word for not-a-number or infinity ("nan", "inf",
// "Infinity", any case), as number readers and printers spell them.
bool AtNonFiniteWord(LeadCursor c) {
    char w[3];
    for (char& x : w) {
        x = static_cast<char>(c.Peek() | 0x20);
        c.Next();
    }
    return (w[0] == 'i' && w[1] == 'n' && w[2] == 'f') ||
           (w[0] == 'n' && w[1] == 'a' && w[2] == 'n');
}

struct Lead {
    bool any = false;        // a number starts the text
    bool nonFinite = false;  // a word or form for not-a-number or infinity stands there
    bool badComma = false;   // Group: a comma that groups no thousands
    bool rest = false;       // more than blanks follows the number ("4O0", "1e3x")
};

// The leading number of s as Val reads it, its clean form into clean.
Lead ScanLead(std::string_view s, CommaUse commas, CleanNumber& clean) {
    Lead r;
    LeadCursor c(s, commas == CommaUse::Decimal);
    char ch = c.Peek();
    if (ch == '+' || ch == '-') {
        if (ch == '-') clean.Put('-');
        c.Next();
        ch = c.Peek();
    }
    if (AtNonFiniteWord(c)) {
        r.nonFinite = true;
        return r;
    }
    ThousandsGroups groups;
    size_t grouping = 0;  // commas taken among the integer digits
    for (;; c.Next()) {
        ch = c.Peek();
        if (IsDigit(ch)) {
            clean.Put(ch);
            groups.Digit(ch);
            r.any = true;
        } else if (ch == ',' && commas == CommaUse::Group && r.any) {
            groups.Comma();
            ++grouping;
        } else {
            break;
        }
    }
    if (commas == CommaUse::Group)
        r.badComma =
            !groups.Hold() || static_cast<size_t>(std::count(s.begin(), s.end(), ',')) != grouping;
    if (ch == '.') {
        const size_t at = c.Pos();
        c.Next();
        ch = c.Peek();
        // "1.#INF", "-1.#IND", "1.#QNAN": how older printers wrote infinity and not-a-number.
        if (ch == '#' && r.any) {
            r.nonFinite = true;
            return r;
        }
        if (r.any || IsDigit(ch)) {
            clean.Put('.');
            for (; IsDigit(ch); c.Next(), ch = c.Peek()) clean.Put(ch);
            r.any = true;
        } else {
            c.Seek(at);
        }
    }
    if (!r.any) return r;
    ch = c.Peek();
    if (ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') {
        const size_t at = c.Pos();
        c.Next();
        ch = c.Peek();
        char sign = 0;
        if (ch == '+' || ch == '-') {
            sign = ch;
            c.Next();
            ch = c.Peek();
        }
        if (IsDigit(ch)) {
            clean.Put('e');
            if (sign) clean.Put(sign);
            for (; IsDigit(ch); c.Next(), ch = c.Peek()) clean.Put(ch);
        } else {
            c.Seek(at);
        }
    }
    r.rest = c.Peek() != '\0';
    return r;
}

// The fault of a scanned number of a file, before its value.
NumberFault LeadFault(const Lead& lead) {
    return lead.nonFinite  ? NumberFault::NotFinite
           : lead.badComma ? NumberFault::Comma
                           : NumberFault::None;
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
    CleanNumber clean;
    if (!ScanLead(text, CommaUse::Stop, clean).any) return 0;
    double v = 0;
    bool overflow = false;
    if (!ConvertClean(clean.View(), v, overflow)) {
        if (overflow) Raise(kErrOverflow);
        return 0;
    }
    return v == 0 ? 0.0 : v;
}

bool ParseNumber(std::string_view text, double& out) {
    std::string_view s = TrimBlanks(text);
    double v = 0;
    // Nearly every text is one number in the plainest form, which the scan reads alike.
    if (!ReadPlainNumber(s, v)) {
        size_t i = 0;
        CleanNumber clean;
        if (!ScanNumber(s, i, true, clean) || i != s.size()) return false;
        bool overflow = false;
        if (!ConvertClean(clean.View(), v, overflow)) return false;
    }
    out = v == 0 ? 0.0 : v;
    return true;
}

NumberFault ReadFileNumber(std::string_view text, double& value, bool decimalComma) {
    if (!decimalComma && ReadPlainNumber(text, value)) return NumberFault::None;
    CleanNumber clean;
    const Lead lead = ScanLead(text, decimalComma ? CommaUse::Decimal : CommaUse::Group, clean);
    if (const NumberFault f = LeadFault(lead); f != NumberFault::None) return f;
    double v = 0;
    bool overflow = false;
    if (lead.any && !ConvertClean(clean.View(), v, overflow) && overflow)
        return NumberFault::OutOfRange;
    value = v;
    return NumberFault::None;
}

NumberFault ReadFileNumber(std::string_view text, float& value) {
    if (ReadPlainNumber(text, value)) return NumberFault::None;
    CleanNumber clean;
    const Lead lead = ScanLead(text, CommaUse::Group, clean);
    if (const NumberFault f = LeadFault(lead); f != NumberFault::None) return f;
    float v = 0;
    if (lead.any) {
        const std::string_view t = clean.View();
        const auto r =
            std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the Single range a fault; below it 0.
            double d = 0;
            bool overflow = false;
            if ((!ConvertClean(t, d, overflow) && overflow) ||
                std::fabs(d) > std::numeric_limits<float>::max())
                return NumberFault::OutOfRange;
            v = 0;
        } else if (r.ec != std::errc()) {
            v = 0;
        }
    }
    value = v;
    return NumberFault::None;
}

bool HoldsWordNotNumber(std::string_view text) {
    if (TrimBlanks(text).empty()) return false;
    CleanNumber clean;
    const Lead lead = ScanLead(text, CommaUse::Group, clean);
    return !lead.any && !lead.nonFinite;
}

bool HoldsMoreThanNumber(std::string_view text, bool decimalComma) {
    double plain = 0;
    if (!decimalComma && ReadPlainNumber(text, plain)) return false;
    if (TrimBlanks(text).empty()) return false;
    CleanNumber clean;
    const Lead lead = ScanLead(text, decimalComma ? CommaUse::Decimal : CommaUse::Group, clean);
    return !lead.nonFinite && (!lead.any || lead.rest);
}

std::string_view NumberFaultText(NumberFault fault) {
    switch (fault) {
        case NumberFault::None:
            break;
        case NumberFault::NotFinite:
            return "a word for not-a-number or infinity";
        case NumberFault::Comma:
            return "a comma that is no thousands separator";
        case NumberFault::OutOfRange:
            return "a number out of range";
        case NumberFault::Word:
            return "a word that is no number";
        case NumberFault::InLabel:
            return "a number where its unit label stands";
    }
    return "a number";
}

namespace {

// The commas of a number text (trimmed, already read whole by ParseNumber, so they stand
// only among the integer digits) group thousands.
bool CommasGroupThousands(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    ThousandsGroups groups;
    for (; i < s.size() && (IsDigit(s[i]) || s[i] == ','); ++i) {
        if (s[i] == ',')
            groups.Comma();
        else
            groups.Digit(s[i]);
    }
    return groups.Hold();
}

}  // namespace

bool ParseTypedNumber(std::string_view text, double& out) {
    const std::string_view s = TrimBlanks(text);
    double v = 0;
    if (!ParseNumber(s, v) || !CommasGroupThousands(s)) return false;
    out = v;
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

NumberPattern ParseNumberPattern(std::string_view p) {
    NumberPattern pt;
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

std::string FormatPattern(double value, std::string_view pattern) {
    return FormatPattern(value, ParseNumberPattern(pattern));
}

std::string FormatPatternApart(double value, double limit, std::string_view pattern) {
    NumberPattern pt = ParseNumberPattern(pattern);
    std::string text = FormatPattern(value, pt);
    if (pt.scientific || value == limit) return text;
    // The text reads back on the value's side of the limit once it has decimals enough.
    const auto side = [limit](double v) { return (v > limit) - (v < limit); };
    for (; pt.fracMax < 17 && side(Val(text)) != side(value); ++pt.fracMax) {
        pt.hasPoint = true;
        text = FormatPattern(value, pt);
    }
    return text;
}

std::string FormatPatternDigits(double value, std::string_view pattern, int digits) {
    NumberPattern pt = ParseNumberPattern(pattern);
    if (!pt.scientific && value != 0 && std::isfinite(value)) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        pt.fracMax = std::clamp(digits - 1 - magnitude, pt.fracZeros, pt.fracMax);
    }
    return FormatPattern(value, pt);
}

namespace {

// The text of value by pattern pt: put(bound, write) is handed the most bytes the text can
// take and write(char*) -> end, which writes it.
template <class Put>
auto PatternText(double value, const NumberPattern& pt, Put put) {
    RequireFinite(value);
    const bool neg = value < 0;
    if (!pt.scientific && pt.intZeros <= kMaxFixedIntZeros) {
        uint64_t units = 0;
        if (FixedUnits(std::fabs(value), pt.fracMax, units))
            return put(kFixedChars, [&](char* out) { return FixedChars(out, neg, units, pt); });
    }
    Decimal d = ToDecimal(std::fabs(value), 15);
    if (pt.scientific) {
        int exp = 0;
        if (!d.IsZero()) {
            RoundSignificant(d, 1 + pt.fracMax);
            exp = d.point - 1;
            d.point = 1;
        }
        const size_t bound = 8 + static_cast<size_t>(pt.fracMax) + std::max(pt.expZeros, 3);
        return put(bound, [&](char* out) {
            if (neg && !d.IsZero()) *out++ = '-';
            *out++ = DigitAt(d, 0);
            if (pt.hasPoint) {
                *out++ = '.';
                out = PutFraction(out, d, pt.fracMax, pt.fracZeros);
            }
            *out++ = 'E';
            if (exp < 0)
                *out++ = '-';
            else if (pt.expPlus)
                *out++ = '+';
            return PutExponent(out, exp, std::max(1, pt.expZeros));
        });
    }
    RoundDecimals(d, pt.fracMax);
    const size_t whole = static_cast<size_t>(std::max({d.point, pt.intZeros, 0}));
    const size_t bound = 3 + whole + whole / 3 + static_cast<size_t>(pt.fracMax);
    return put(bound, [&](char* out) {
        if (neg && !d.IsZero()) *out++ = '-';
        out = PutInteger(out, d, pt.intZeros, pt.grouping);
        if (pt.hasPoint) {
            *out++ = '.';
            out = PutFraction(out, d, pt.fracMax, pt.fracZeros);
        }
        return out;
    });
}

}  // namespace

std::string FormatPattern(double value, const NumberPattern& pt) {
    return PatternText(value, pt, [](size_t bound, auto write) { return Written(bound, write); });
}

char* FormatPatternChars(char* buf, double value, const NumberPattern& pt) {
    return PatternText(value, pt, [buf](size_t bound, auto write) -> char* {
        return bound <= kPatternChars ? write(buf) : nullptr;
    });
}

std::string GeneralText(double value, int digits, bool leadingZero) {
    RequireFinite(value);
    if (digits < 1) digits = 1;
    if (digits > 17) digits = 17;
    if (value == 0) return "0";
    Decimal d = ToDecimal(std::fabs(value), digits);
    while (d.len > 1 && d.digits[d.len - 1] == '0') --d.len;
    const int exp = d.point - 1;
    return Written(48, [&](char* out) {
        if (value < 0) *out++ = '-';
        if (exp < -4 || exp >= digits) {
            *out++ = d.digits[0];
            if (d.len > 1) {
                *out++ = '.';
                out = std::copy(d.digits + 1, d.digits + d.len, out);
            }
            *out++ = 'E';
            *out++ = exp < 0 ? '-' : '+';
            return PutExponent(out, exp, 2);
        }
        if (d.point > 0) {
            out = PutInteger(out, d, 0, false);
            if (d.len > d.point) {
                *out++ = '.';
                out = std::copy(d.digits + d.point, d.digits + d.len, out);
            }
            return out;
        }
        if (leadingZero) *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -d.point, '0');
        return std::copy(d.digits, d.digits + d.len, out);
    });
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
// 10^k as a double, exact for k in 0..22.
constexpr auto kPow10Double = Pow10Table<double>();

// The shortest text of a double that is the nearest double of a decimal of at most 15
// significant digits (typed and stored values mostly are): that decimal is then the only one
// of so few digits reading back to the value, so it is the shortest. Writes the form
// std::to_chars would choose (plain unless the exponent form is shorter; "E" for "e") and
// returns its end; null when the value has no such decimal or lies outside 1E-8..1E15.
// The shortest form of the digit string n (count digits, the first of decimal exponent
// exp10) as std::to_chars writes it: plain unless the exponent form is shorter.
char* WriteShortestForm(char* buf, bool negative, uint64_t n, int count, int exp10) {
    char* out = buf;
    if (negative) *out++ = '-';
    const int expLen = count + (count > 1 ? 1 : 0) + 4;  // "d.ddE+dd"
    const int plainLen = exp10 >= count - 1 ? exp10 + 1
                         : exp10 >= 0       ? count + 1
                                            : count + 1 - exp10;
    // The digits go straight to their places: no copies of a digit string.
    if (expLen < plainLen) {
        if (count > 1) {
            WriteDigits(out + count + 1, n, count);  // at out + 1 on, the first moved before '.'
            out[0] = out[1];
            out[1] = '.';
            out += count + 1;
        } else {
            *out++ = static_cast<char>('0' + n);
        }
        *out++ = 'E';
        *out++ = exp10 < 0 ? '-' : '+';
        const int a = exp10 < 0 ? -exp10 : exp10;
        *out++ = kDigitPairs[2 * a];
        *out++ = kDigitPairs[2 * a + 1];
        return out;
    }
    if (exp10 >= count - 1) {
        WriteDigits(out + count, n, count);
        return std::fill_n(out + count, exp10 + 1 - count, '0');
    }
    if (exp10 >= 0) {
        const int after = count - 1 - exp10;  // digits after the point
        WriteDigits(out + exp10 + 1, n / kPow10[after], exp10 + 1);
        out[exp10 + 1] = '.';
        WriteDigits(out + count + 1, n % kPow10[after], after);
        return out + count + 1;
    }
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exp10 - 1, '0');
    WriteDigits(out + count, n, count);
    return out + count;
}

// A value that no text of 15 digits reads back to: its nearest 16-digit text when that reads
// back (it lies inside the value's rounding interval, whose ends read back to the value when
// its last bit is even), else its nearest 17-digit text, which always does; what
// std::to_chars chooses. nullptr outside the range the wide products cover.
char* ShortestLong(char* buf, double value) {
    const double mag = std::fabs(value);
    uint64_t bits;
    std::memcpy(&bits, &mag, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    const uint64_t field = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t m = field | (uint64_t{1} << 52);
    const int s = 1075 - biased;  // mag = m x 2^-s
    if (biased == 0 || biased == 0x7FF || s < 1 || s > 126) return nullptr;
    uint64_t n = 0;
    int exp10 = 0;
    if (!WideDigits(mag, 16, n, exp10)) return nullptr;
    int count = 16;
    const int k = 15 - exp10;  // mag ~ n / 10^k
    if (k < 0 || k > kMaxWidePow) return nullptr;
    // Both sides times 10^k x 2^s: the interval reaches half a unit of m (a quarter below a
    // power of two, where the next value down is closer).
    const Wide exact = Wide{m} * kWidePow10[k];
    const Wide text = Wide{n} << s;
    const bool above = text >= exact;
    const Wide off = above ? text - exact : exact - text;
    const Wide reach = kWidePow10[k];
    const Wide scaled = off * ((!above && field == 0 && biased > 1) ? 4 : 2);
    if (!(scaled < reach || (scaled == reach && (m & 1) == 0))) {
        if (!WideDigits(mag, 17, n, exp10)) return nullptr;
        count = 17;
    }
    if (n % 10 == 0) return nullptr;  // a shorter text would read back: left to std::to_chars
    return WriteShortestForm(buf, value < 0, n, count, exp10);
}

// The shortest text when it has at most 15 digits (or, by ShortestLong, 16 or 17); nullptr
// where the wide products do not reach.
char* ShortestByDigits(char* buf, double value) {
    const double mag = std::fabs(value);
    uint64_t n = 0;
    int exp10 = 0;
    // First in doubles: mag x 10^scale (both exact, the product below 10^15) lies within 0.2
    // of the digits n of any 15-digit decimal whose nearest double mag is, so rounding it gives
    // that decimal, and n / 10^scale (one rounding) tells exactly whether mag is its nearest.
    uint64_t bits;
    std::memcpy(&bits, &mag, sizeof bits);
    const int e =
        ((static_cast<int>(bits >> 52) - 1023) * 78913) >> 18;  // exponent of mag or one less
    int scale = 13 - e;
    if (scale >= 0 && scale < kMaxWidePow) {
        double x = mag * kPow10Double[scale];
        if (x < 99999999999999.5) x = mag * kPow10Double[++scale];
        n = static_cast<uint64_t>(x + 0.5);  // exact: x is far below 2^52
        if (n < kPow10[15] && static_cast<double>(n) / kPow10Double[scale] == mag) {
            exp10 = 14 - scale;
        } else {
            // n of 15 digits: mag is the nearest double of no decimal of 15 digits or fewer.
            if (n > kPow10[14] && n < kPow10[15]) return ShortestLong(buf, value);
            n = 0;
        }
    }
    if (n == 0) {
        if (!WideDigits(mag, 15, n, exp10)) return nullptr;
        scale = 14 - exp10;  // mag ~ n / 10^scale
        if (scale < 0 || scale > kMaxWidePow) return nullptr;
        if (static_cast<double>(n) / kPow10Double[scale] != mag) return ShortestLong(buf, value);
    }
    int count = 15;
    for (int drop : {8, 4, 2, 1})
        if (n % kPow10[drop] == 0) {
            n /= kPow10[drop];
            count -= drop;
        }
    return WriteShortestForm(buf, value < 0, n, count, exp10);
}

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
    if constexpr (std::is_same_v<T, double>) {
        if (char* end = ShortestByDigits(buf, value)) return end;
    }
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
