// The number texts against a plain reference: the straightforward digit-string formatting
// (every value through std::to_chars, rounding on a std::string of digits) kept here as the
// measure of the fast whole-number paths. Millions of values, weighted to the hard cases:
// halves at the last shown digit (x.xx5), exact binary halves at the 16th digit, runs of
// nines that carry, neighbours of powers of ten, and magnitudes from far below to far above
// the fast range.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/number_text.h"

namespace nolv {
namespace {

namespace reference {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Decimal {
    std::string digits;
    int point = 0;
};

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

void RoundSignificant(Decimal& d, int sig) {
    if (d.digits == "0") return;
    RoundDecimals(d, sig - d.point);
}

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

std::string ExpDigits(int exp, int minDigits) {
    std::string s = std::to_string(exp < 0 ? -exp : exp);
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
}

std::string FormatPattern(double value, std::string_view pattern) {
    NumberPattern pt = ParseNumberPattern(pattern);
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

std::string ShortestText(double value) {
    if (value == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    for (char* c = buf; c != r.ptr; ++c)
        if (*c == 'e') *c = 'E';
    return std::string(buf, r.ptr);
}

}  // namespace reference

// Every pattern the system formats with, and a few more shapes of the pattern language.
const char* const kPatterns[] = {
    "###,##0",
    "###,##0.0",
    "###,##0.0#",
    "###,##0.00#",
    "###,##0.000#",
    "###,##0.0000#",
    "###,##0.0000##",
    "###0",
    "0.0##E-##",
    "0.0#E-##",
    "#,##0.0",
    "#,##0.0#",
    "#,##0.0##",
    "#,##0.0###",
    "#,##0.0####",
    "#,##0.0#####",
    "#,##0.0######",
    "#,##0.0#######",
    "#,##0.0########",
    "0.0###",
    "#0.0#",
    "0.0##",
    "0.00",
    "#.##",
    "###",
    "0.00E-##",
    "0.0E-00",
    "0.0E+00",
    "0.000E+000",
    "0",
    "00000.000",
    "#,##0.00000000000000000000",
};

// Compares the fast paths with the reference on one value; keeps the first few differences.
struct Comparison {
    std::vector<std::string> faults;
    long checked = 0;

    void Check(const std::string& what, const std::string& got, const std::string& want) {
        ++checked;
        if (got != want && faults.size() < 20) faults.push_back(what + ": " + got + " != " + want);
    }

    void Value(double v, long i) {
        const char* pattern = kPatterns[i % std::size(kPatterns)];
        char hex[64];
        std::snprintf(hex, sizeof hex, "%a", v);
        const std::string text = FormatPattern(v, pattern);
        Check(std::string(hex) + " " + pattern, text, reference::FormatPattern(v, pattern));
        // Without a string: the same text, refused only for one too long for the room.
        char buf[kPatternChars];
        char* end = FormatPatternChars(buf, v, ParseNumberPattern(pattern));
        Check(std::string(hex) + " chars " + pattern,
              end                ? std::string(buf, end)
              : text.size() > 40 ? text
                                 : std::string("(refused)"),
              text);
        const int digits = 1 + static_cast<int>(i % 17);
        const bool leadingZero = (i / 17) % 2 == 0;
        Check(std::string(hex) + " general " + std::to_string(digits),
              GeneralText(v, digits, leadingZero), reference::GeneralText(v, digits, leadingZero));
        Check(std::string(hex) + " shortest", ShortestText(v), reference::ShortestText(v));
    }
};

double Pow10(int e) {
    return std::pow(10.0, e);
}

TEST(NumberTextReference, FastPathsMatchThePlainDigitStrings) {
    Comparison c;
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> coin(0, 1);
    long i = 0;
    auto value = [&](double v) { c.Value(coin(rng) ? -v : v, i++); };

    // Magnitudes spread evenly over the decades, well past the fast range on both sides.
    std::uniform_real_distribution<double> decade(-14, 19);
    for (int k = 0; k < 600000; ++k) value(std::pow(10.0, decade(rng)));

    // Decimals ending in 5 at every position a pattern may cut: x.5, x.x5, x.xx5, ...
    std::uniform_int_distribution<uint64_t> mantissa(1, 999999999999999);
    std::uniform_int_distribution<int> width(1, 16), places(0, 20);
    for (int k = 0; k < 500000; ++k) {
        uint64_t n = mantissa(rng) % static_cast<uint64_t>(Pow10(width(rng)));
        n = n / 10 * 10 + 5;
        int q = places(rng);
        value(static_cast<double>(n) / Pow10(q));
    }

    // Exact binary halves at the 16th significant digit (the 15-digit rounding ties): a
    // whole part of 15 - j digits and a fraction of j binary places ending in 5.
    std::uniform_int_distribution<int> scaleBy(-30, 10);
    for (int k = 0; k < 300000; ++k) {
        const int j = 1 + k % 4;
        const uint64_t lo = static_cast<uint64_t>(Pow10(14 - j)), hi = 10 * lo - 1;
        const uint64_t whole = lo + mantissa(rng) % (hi - lo);
        const uint64_t odd = 2 * (mantissa(rng) % (uint64_t{1} << (j - 1))) + 1;
        const double v = static_cast<double>(whole) + std::ldexp(static_cast<double>(odd), -j);
        value(v);
        value(std::ldexp(v, scaleBy(rng)));  // the same bits at other exponents
    }

    // Runs of nines that carry into a new digit, and the neighbours of powers of ten.
    for (int e = -16; e <= 22; ++e) {
        const double p = Pow10(e);
        for (int j = 1; j <= 17; ++j) {
            value(p - 5 * Pow10(e - j));
            value(p - 4 * Pow10(e - j));
            value(p * (1 - std::ldexp(1.0, -j)));
        }
        double up = p, down = p;
        for (int u = 0; u < 40; ++u) {
            value(up);
            value(down);
            up = std::nextafter(up, 2 * p);
            down = std::nextafter(down, 0.0);
        }
    }

    // Whole numbers and simple fractions, the values of most inputs.
    for (int k = -20000; k <= 20000; ++k) {
        value(k);
        value(k / 8.0);
        value(k / 100.0);
        value(k * 1000.0 + 0.5);
    }

    // Random bit patterns over the whole finite range.
    std::uniform_int_distribution<uint64_t> bits;
    for (int k = 0; k < 100000; ++k) {
        uint64_t b = bits(rng);
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) value(v);
    }

    for (const std::string& f : c.faults) ADD_FAILURE() << f;
}

// Most values of a solved project need 16 or 17 digits: random bits over the magnitudes of a
// file, the powers of two (whose interval is narrower below) and their neighbours, and values
// a few steps beside 16-digit decimals, all against std::to_chars.
TEST(NumberTextReference, ShortestMatchesToCharsOnLongDigitStrings) {
    Comparison c;
    auto check = [&](double v) {
        char hex[64];
        std::snprintf(hex, sizeof hex, "%a", v);
        c.Check(std::string(hex) + " shortest", ShortestText(v), reference::ShortestText(v));
    };
    std::mt19937_64 rng(77031);
    std::uniform_int_distribution<uint64_t> fraction(0, (uint64_t{1} << 52) - 1);
    std::uniform_int_distribution<int> biased(1023 - 40, 1023 + 60);  // about 1e-12 to 1e18
    for (int k = 0; k < 3000000; ++k) {
        const uint64_t b =
            (static_cast<uint64_t>(k & 1) << 63) | (uint64_t(biased(rng)) << 52) | fraction(rng);
        double v;
        std::memcpy(&v, &b, sizeof v);
        check(v);
    }
    for (int e = -60; e <= 70; ++e) {
        double up = std::ldexp(1.0, e), down = up;
        for (int u = 0; u < 200; ++u) {
            check(up);
            check(down);
            up = std::nextafter(up, 2 * up);
            down = std::nextafter(down, 0.0);
        }
    }
    std::uniform_int_distribution<uint64_t> sixteen(1000000000000000, 9999999999999999);
    std::uniform_int_distribution<int> place(-10, 16), step(-3, 3);
    for (int k = 0; k < 500000; ++k) {
        double v = static_cast<double>(sixteen(rng)) * std::pow(10.0, place(rng) - 15);
        for (int j = step(rng); j != 0; j += j > 0 ? -1 : 1)
            v = std::nextafter(v, j > 0 ? 2 * v : 0.0);
        check(v);
    }
    EXPECT_GT(c.checked, 3500000);
    for (const std::string& f : c.faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace nolv
