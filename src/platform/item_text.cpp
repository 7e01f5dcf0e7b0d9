#include "platform/item_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"

namespace nolv {

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A whole item of at most nine digits after an optional "-" (most number items of a file:
// counts, flags, indexes, round values): its value, exactly what the general reading gives.
inline bool SmallInteger(const char* first, const char* last, int32_t& value) {
    const bool minus = first < last && *first == '-';
    if (minus) ++first;
    const ptrdiff_t n = last - first;
    if (n < 1 || n > 9) return false;
    int32_t v = 0;
    for (const char* c = first; c < last; ++c) {
        if (*c < '0' || *c > '9') return false;
        v = 10 * v + (*c - '0');
    }
    value = minus ? -v : v;
    return true;
}

}  // namespace

[[gnu::noinline]] double DataItemReader::NumberOf(std::string_view item) {
    size_t b = 0;
    while (b < item.size() && (item[b] == ' ' || item[b] == '\t')) ++b;
    const char* first = item.data() + b;
    const char* last = item.data() + item.size();
    if (int32_t small = 0; SmallInteger(first, last, small))
        return small == 0 && *first == '-' ? -0.0 : static_cast<double>(small);
    double v = 0;
    if (ReadPlainNumber(item, v)) return v;
    if (const NumberFault f = ReadFileNumber(item, v); f != NumberFault::None)
        throw DataNumberFault(f, item);
    NotePartNumber(item);
    return v;
}

int32_t DataItemReader::IntegerOf(std::string_view item, double lo, double hi) {
    double v = std::nearbyint(NumberOf(item));  // default rounding mode: half to even
    if (!(v >= lo && v <= hi)) throw DataNumberFault(NumberFault::OutOfRange, item);
    return static_cast<int32_t>(v);
}

namespace {

// Appends s escaped: line breaks become "<CRLF>", double quotes "<CHR34>" (one pass: the
// break escape holds no quote).
void AppendEscaped(std::string& out, std::string_view s) {
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n' && c != '"') continue;
        out.append(s.data() + from, i - from);
        if (s[i] == '"') {
            out += "<CHR34>";
        } else {
            // A CR LF pair is one break; a lone CR or LF is kept as a break too, so that the
            // text can never end its line early.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += "<CRLF>";
        }
        from = i + 1;
    }
    out.append(s.data() + from, s.size() - from);
}

}  // namespace

std::string EscapeDataText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    AppendEscaped(out, s);
    return out;
}

// One pass: the two escapes cannot overlap, and neither replacement can form a new escape.
std::string UnescapeDataText(std::string_view s) {
    constexpr std::string_view kBreak = "<CRLF>", kQuote = "<CHR34>";
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    for (size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at)) {
        std::string_view rest = s.substr(at);
        if (rest.starts_with(kBreak)) {
            out.append(s, from, at - from).append("\r\n");
            from = at += kBreak.size();
        } else if (rest.starts_with(kQuote)) {
            out.append(s, from, at - from).append(1, '"');
            from = at += kQuote.size();
        } else {
            ++at;
        }
    }
    out.append(s, from);
    return out;
}

void DataItemReader::ConsumeLineEnd() {
    if (pos_ < size_ && buf_[pos_] == '\r') {
        ++pos_;
        if (pos_ < size_ && buf_[pos_] == '\n') ++pos_;
    } else if (pos_ < size_ && buf_[pos_] == '\n') {
        ++pos_;
    }
}

void DataItemReader::Assign(std::string_view text) {
    cap_ = text.size() + 1;
    buf_ = std::make_unique_for_overwrite<char[]>(cap_);
    if (!text.empty()) std::memcpy(buf_.get(), text.data(), text.size());
    size_ = text.size();
    buf_[size_] = '\0';
    pos_ = 0;
}

void DataItemReader::Reserve(size_t room) {
    if (size_ + room + 1 <= cap_) return;
    const size_t cap = std::max(size_ + room + 1, 2 * cap_);
    std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(cap);
    std::memcpy(grown.get(), buf_.get(), size_ + 1);
    buf_ = std::move(grown);
    cap_ = cap;
}

void DataItemReader::Refill() {
    // What was read is never looked at again.
    std::memmove(buf_.get(), buf_.get() + pos_, size_ - pos_ + 1);  // the null with it
    size_ -= pos_;
    passed_ += pos_;
    pos_ = 0;
    // The text held is the start of the line being read: no line end in it but perhaps its
    // last byte, which had nothing after it yet. So only the new bytes (and that last one)
    // are looked at, and the line is never held beyond kMaxDataLineBytes and two: that much
    // without a line end is a longer line, whatever follows.
    constexpr size_t kMostHeld = kMaxDataLineBytes + 2;
    while (more_) {
        const size_t room = whole_ || size_ + piece_ <= kMostHeld ? piece_ : kMostHeld - size_;
        Reserve(room);
        const size_t before = size_;
        const size_t n = more_(buf_.get() + size_, room);
        if (n == 0) {
            more_ = nullptr;  // all is in
            break;
        }
        size_ += n;
        buf_[size_] = '\0';
        // The last line end before the last byte: a CR there is followed by what ends it.
        const size_t stop = before > 0 ? before - 1 : 0;
        for (size_t at = size_ - 1; at-- > stop;)
            if (buf_[at] == '\r' || buf_[at] == '\n') {
                safe_ = at;
                fillAt_ = at + 1;
                return;
            }
        if (!whole_ && size_ >= kMostHeld) throw DataLineTooLong();
    }
    fillAt_ = SIZE_MAX;
}

namespace {

// What each byte is to the item scanner: one table look-up per byte instead of a chain of
// comparisons.
enum : uint8_t { kComma = 1, kBreak = 2, kQuote = 4, kSpecial = 8 };
constexpr auto kByteClass = [] {
    std::array<uint8_t, 256> t{};
    t[','] = kComma;
    t['\r'] = t['\n'] = kBreak;
    t['"'] = kQuote;
    t['<'] = kSpecial;                                                        // may start an escape
    for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = kSpecial;  // code page
    return t;
}();

uint8_t ClassOf(char c) {
    return kByteClass[static_cast<unsigned char>(c)];
}

// The first byte from p on (before end) of one of the classes in mask; end when none.
const char* Find(const char* p, const char* end, uint8_t mask) {
    while (p < end && !(ClassOf(*p) & mask)) ++p;
    return p;
}

// The end of an item's text from p on: the first `stop` byte (the comma, or the closing quote)
// or line end; end when none. `special` is set when a byte before it may start an escape or is
// above ASCII. Sixteen bytes a step where the machine allows.
template <char Stop>
[[gnu::always_inline]] inline const char* ItemEnd(const char* p, const char* end, bool& special) {
#if defined(__SSE2__)
    const __m128i stop = _mm_set1_epi8(Stop), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i lt = _mm_set1_epi8('<');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(v, stop), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
        // The sign bit of a byte above ASCII is its own mark.
        const unsigned specials =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), v)));
        if (stops != 0) {
            if (specials & ((stops & (0u - stops)) - 1)) special = true;
            return p + __builtin_ctz(stops);
        }
        if (specials != 0) special = true;
        p += 16;
    }
#endif
    constexpr uint8_t mask = kBreak | (Stop == ',' ? kComma : kQuote);
    for (; p < end; ++p) {
        const uint8_t c = ClassOf(*p);
        if (c & mask) break;
        if (c & kSpecial) special = true;
    }
    return p;
}

}  // namespace

// Inlined into each item reader: most items are a few bytes, and the call would cost as much
// as the scan.
[[gnu::always_inline]] inline std::string_view DataItemReader::NextItem(bool& quoted,
                                                                        bool& special) {
    if (AtEnd()) Raise(kErrInputPastEnd);
    const char* const base = buf_.get();
    const char* const end = base + size_;
    const char* p = base + pos_;
    // *end is the string's closing null: no item byte, no blank, no separator.
    if (*p == ' ' || *p == '\t')
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
    std::string_view item;
    if (*p == '"') {
        quoted = true;
        const char* close = ItemEnd<'"'>(p + 1, end, special);
        item = std::string_view(p + 1, static_cast<size_t>(close - p - 1));
        p = close;
        if (*p == '"') ++p;
        // Whatever stands between the closing quote and the separator is dropped.
        if (p < end && *p != ',' && !IsLineEnd(*p)) p = Find(p, end, kComma | kBreak);
    } else {
        quoted = false;
        const char* stop = ItemEnd<','>(p, end, special);
        item = std::string_view(p, static_cast<size_t>(stop - p));
        p = stop;
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    }
    PassSeparator(p, end);
    return item;
}

// Takes the separator at p (a comma, a line end, or the end of the text) as read.
[[gnu::always_inline]] inline void DataItemReader::PassSeparator(const char* p, const char* end) {
    if (*p == ',' && p < end) {
        pos_ = static_cast<size_t>(p + 1 - buf_.get());
        atLineStart_ = false;
        return;
    }
    atLineStart_ = true;
    if (*p == '\r' && p < end) {
        ++p;
        if (*p == '\n' && p < end) ++p;
    } else if (*p == '\n' && p < end) {
        ++p;
    }
    pos_ = static_cast<size_t>(p - buf_.get());
}

// A number item in its plainest form, an optional "-", one to nine digits and optionally "."
// and more digits (fifteen at most in all), and then its separator: its value is read and the
// item passed over. False, reading nothing, for any other form or a value outside lo..hi.
// The value is the one the general reading gives: a whole number of at most nine digits is exact,
// and so is the quotient of two exact doubles (digits below 2^53, a power of ten up to 10^22),
// which division rounds once, as the general reading does.
[[gnu::always_inline]] inline bool DataItemReader::PlainNumber(double& value, bool fraction,
                                                               double lo, double hi) {
    Fill();
    const char* const end = buf_.get() + size_;
    const char* p = buf_.get() + pos_;
    const bool minus = *p == '-';
    p += minus;
    const char* const digits = p;
    uint64_t w = 0;
    while (static_cast<unsigned>(*p - '0') < 10u && p - digits < 9)
        w = 10 * w + static_cast<unsigned>(*p++ - '0');
    if (p == digits) return false;
    int scale = 0;
    if (*p == '.' && fraction) {
        const char* const point = p++;
        while (static_cast<unsigned>(*p - '0') < 10u && p - digits < 16)
            w = 10 * w + static_cast<unsigned>(*p++ - '0');
        scale = static_cast<int>(p - point - 1);
        if (scale == 0) return false;
    }
    if (!(p == end || *p == ',' || *p == '\r' || *p == '\n')) return false;
    static constexpr double kTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double v = scale ? static_cast<double>(w) / kTen[scale] : static_cast<double>(w);
    if (minus) v = -v;
    // Nine digits, or sixteen with a fraction, never leave a range that reaches that far.
    const double most = fraction ? 1e16 : 1e9;
    if ((lo > -most || hi < most) && !(v >= lo && v <= hi)) return false;
    value = v;
    PassSeparator(p, end);
    return true;
}

bool DataItemReader::NewHead(std::string_view& word, int32_t& record, std::string_view& keyword) {
    const char* const base = buf_.get();
    const char* const end = base + size_;
    // *end is the string's closing null, which matches none of the bytes looked for.
    const char* const line = base + pos_;
    const char* p = line;
    if (p[0] != '"' || p[1] != '\\') return false;
    bool special = false;
    const char* close = ItemEnd<'"'>(p + 1, end, special);
    if (special || close[0] != '"' || close[1] != ',') return false;
    const std::string_view w(p + 1, static_cast<size_t>(close - p - 1));
    p = close + 2;
    const char* const digits = p;
    int32_t v = 0;
    for (int k = 0; k < 5 && static_cast<unsigned>(*p - '0') < 10u; ++k, ++p)
        v = 10 * v + (*p - '0');
    if (p == digits || p[0] != ',' || p[1] != '"') return false;
    p += 2;
    if (!HeadKeyword(p, keyword)) return false;
    word = w;
    record = v;
    // Kept for the record's next lines.
    const size_t size = static_cast<size_t>(p - line);
    headSize_ = size <= sizeof head_ ? size : 0;
    if (headSize_ != 0) std::memcpy(head_, line, size);
    headWord_ = w.size();
    headRecord_ = v;
    return true;
}

namespace {

// The bytes that end the scan of a quoted item's text: the closing quote, a line end, the
// text's closing null; and in a plain text the bytes that need converting.
constexpr auto kQuotedStop = [] {
    std::array<bool, 256> t{};
    t['"'] = t['\r'] = t['\n'] = t[0] = true;
    return t;
}();
constexpr auto kPlainQuotedStop = [] {
    std::array<bool, 256> t = kQuotedStop;
    t['<'] = true;
    for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = true;
    return t;
}();

}  // namespace

inline const char* DataItemReader::QuotedItemEnd(bool plain) const {
    const char* const end = buf_.get() + size_;
    const char* q = buf_.get() + pos_;
    if (q >= end || *q != '"') return nullptr;
    // Items are a few bytes: a byte at a time.
    const bool* const stop = plain ? kPlainQuotedStop.data() : kQuotedStop.data();
    for (++q;; ++q) {
        while (!stop[static_cast<unsigned char>(*q)]) ++q;
        if (*q != '\0' || q >= end) break;  // a null inside the text is a byte like others
    }
    if (q >= end || *q != '"') return nullptr;
    const char c = q[1];
    return c == ',' || c == '\r' || c == '\n' || q + 1 == end ? q : nullptr;
}

namespace {

// A label's text that is a number as a whole: a value written where the unit stands.
bool NumberInLabel(std::string_view text) {
    if (text.empty()) return false;
    const char c = text.front();
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ' ')) return false;
    double v = 0;
    return ParseNumber(text, v);
}

}  // namespace

void DataItemReader::RaiseShortLine() {
    throw DataShortLine();
}

void DataItemReader::Skip() {
    KeepToLine();
    Fill();
    if (const char* const close = QuotedItemEnd(false))
        return PassSeparator(close + 1, buf_.get() + size_);
    bool quoted = false;
    RawItem(quoted);
}

void DataItemReader::UnitLabel() {
    KeepToLine();
    Fill();
    if (const char* const close = QuotedItemEnd(false)) {
        const char* const p = buf_.get() + pos_;
        const std::string_view text(p + 1, static_cast<size_t>(close - p - 1));
        PassSeparator(close + 1, buf_.get() + size_);
        if (NumberInLabel(text)) throw DataNumberFault(NumberFault::InLabel, text);
        return;
    }
    bool quoted = false;
    const std::string_view item = RawItem(quoted);
    if (NumberInLabel(item)) throw DataNumberFault(NumberFault::InLabel, item);
}

std::string_view DataItemReader::RawItem(bool& quoted) {
    bool special = false;
    return NextItem(quoted, special);
}

std::string_view DataItemReader::TextView(std::string& room) {
    KeepToLine();
    Fill();
    const char* const p = buf_.get() + pos_;
    // An empty text, a third of a file's texts, at once.
    if (p[0] == '"' && p[1] == '"') {
        if (p[2] == ',') {
            pos_ += 3;
            atLineStart_ = false;
            return std::string_view(p + 1, 0);
        }
        if (p[2] == '\r') {
            pos_ += p[3] == '\n' ? 4 : 3;
            atLineStart_ = true;
            return std::string_view(p + 1, 0);
        }
    }
    if (const char* const close = QuotedItemEnd(true)) {
        const std::string_view text(p + 1, static_cast<size_t>(close - p - 1));
        PassSeparator(close + 1, buf_.get() + size_);
        return text;
    }
    bool quoted = false, special = false;
    const std::string_view raw = NextItem(quoted, special);
    // Most items are plain ASCII and hold no escape: they are their own text. A "<" alone
    // asks for the escape pass only in UTF-8 text; the code page always converts.
    if (special) {
        if (cp1252_) {
            room = UnescapeDataText(Cp1252ToUtf8(raw));
            return room;
        }
        if (raw.find('<') != std::string_view::npos) {
            room = UnescapeDataText(raw);
            return room;
        }
    }
    return raw;
}

void DataItemReader::Text(std::string& out) {
    const std::string_view text = TextView(out);
    // A record's texts are mostly empty or those of the template it was copied from.
    if (text.data() != out.data() && !SameText(out, text)) out.assign(text.data(), text.size());
}

std::string DataItemReader::Text() {
    std::string out;
    Text(out);
    return out;
}

int32_t DataItemReader::Int16Item() {
    if (double v = 0; PlainNumber(v, false, -32768.0, 32767.0)) return static_cast<int32_t>(v);
    bool quoted = false, special = false;
    return IntegerOf(NextItem(quoted, special), -32768.0, 32767.0);
}

int32_t DataItemReader::Int32Item() {
    if (double v = 0; PlainNumber(v, false, -2147483648.0, 2147483647.0))
        return static_cast<int32_t>(v);
    bool quoted = false, special = false;
    return IntegerOf(NextItem(quoted, special), -2147483648.0, 2147483647.0);
}

float DataItemReader::Float32Item() {
    if (double v = 0; PlainNumber(v, false, -16777215.0, 16777215.0))  // exact in a float
        return static_cast<float>(v);
    bool quoted = false, special = false;
    const std::string_view item = NextItem(quoted, special);
    size_t b = 0;
    while (b < item.size() && (item[b] == ' ' || item[b] == '\t')) ++b;
    if (b == item.size()) return 0.0f;
    const char* first = item.data() + b;
    if (int32_t small = 0; SmallInteger(first, item.data() + item.size(), small) &&
                           small > -16777216 && small < 16777216)  // exact in a float
        return small == 0 && *first == '-' ? -0.0f : static_cast<float>(small);
    float v = 0;
    if (const NumberFault f = ReadFileNumber(item, v); f != NumberFault::None)
        throw DataNumberFault(f, item);
    NotePartNumber(item);
    return v;
}

double DataItemReader::Number() {
    KeepToLine();
    bool quoted = false;
    std::string_view item = RawItem(quoted);
    std::string_view t = TrimBlanks(item);
    if (t.empty() && !quoted) return 0;
    double v = 0;
    if (quoted || !ParseTypedNumber(t, v)) Raise(kErrTypeMismatch);
    return v;
}

bool DataItemReader::AtEndOfText() {
    // The whole rest is needed, whatever its lines.
    whole_ = true;
    while (more_) {
        safe_ = 0;
        Refill();
    }
    whole_ = false;
    for (size_t p = pos_; p < size_; ++p)
        if (buf_[p] != ' ' && buf_[p] != '\t' && buf_[p] != '\r' && buf_[p] != '\n') return false;
    return true;
}

double DataItemReader::Float64Item() {
    if (double v = 0; PlainNumber(v, true, -1e300, 1e300)) return v;
    // Any other form the general way, out of line: the plain path keeps no registers.
    bool quoted = false;
    return NumberOf(RawItem(quoted));
}

double DataItemReader::Float64NoWordItem() {
    if (double v = 0; PlainNumber(v, true, -1e300, 1e300)) return v;
    bool quoted = false;
    const std::string_view item = RawItem(quoted);
    if (HoldsWordNotNumber(item)) throw DataNumberFault(NumberFault::Word, item);
    return NumberOf(item);
}

std::string DataItemReader::RestOfLine() {
    if (atLineStart_) return {};
    Fill();
    atLineStart_ = true;
    size_t end = pos_;
    while (end < size_ && !IsLineEnd(buf_[end])) ++end;
    std::string rest(buf_.get() + pos_, end - pos_);
    pos_ = end;
    ConsumeLineEnd();
    return cp1252_ ? Cp1252ToUtf8(rest) : rest;
}

void DataLineWriter::Sep() {
    if (lineOpen_) {
        *Room(1) = ',';
        ++made_;
    }
    lineOpen_ = true;
}

void DataLineWriter::Grow(size_t n) {
    if (settled_) {
        made_ = out_.size();
        settled_ = false;
    }
    // The string's own room first (a piece handed over leaves it as it was); beyond it at
    // least twice the text, so growing stays rare.
    const size_t need = made_ + n;
    out_.resize(need <= out_.capacity() ? out_.capacity() : std::max(need, 2 * out_.size() + 256));
}

void DataLineWriter::FlushMade() {
    out_.resize(made_);
    flush_(out_);
    // What the piece leaves of the string is room for the next one.
    made_ = 0;
}

namespace {

// True when s holds a line break or a double quote (it must be escaped).
bool NeedsEscape(std::string_view s) {
    for (char c : s)
        if (ClassOf(c) & (kBreak | kQuote)) return true;
    return false;
}

}  // namespace

void DataLineWriter::MadeHead(std::string_view section, int32_t record) {
    // A record's lines share their first two items: they are made once per record.
    if (record == headRecord_ && section == headSection_ && headSize_ != 0) return;
    headSection_.assign(section);
    headRecord_ = record;
    // The word quoted, a comma and up to 11 characters of the number.
    if (section.size() + 14 > sizeof headText_ || NeedsEscape(section)) {
        headSize_ = 0;
        return;
    }
    char* p = headText_;
    *p++ = '"';
    p = std::copy(section.begin(), section.end(), p);
    *p++ = '"';
    *p++ = ',';
    p = std::to_chars(p, headText_ + sizeof headText_, record).ptr;
    headSize_ = static_cast<size_t>(p - headText_);
}

DataLineWriter& DataLineWriter::Begin(std::string_view section, int32_t record,
                                      std::string_view keyword) {
    if (lineOpen_) End();
    MadeHead(section, record);
    PutHead();
    return Text(keyword);
}

void DataLineWriter::HeadItems() {
    Text(headSection_);
    Int(headRecord_);
}

std::string DataLineWriter::KeywordItem(std::string_view keyword) {
    DataLineWriter w;
    w.lineOpen_ = true;
    w.Text(keyword);
    return w.text();
}

DataLineWriter& DataLineWriter::Text(std::string_view s) {
    // Copied as it is checked: a text that needs no escape is made in place.
    char* const from = Room(s.size() + 3);
    char* p = from;
    *p = ',';
    p += lineOpen_;
    *p++ = '"';
    for (char c : s) {
        if (ClassOf(c) & (kBreak | kQuote)) {
            // Nothing is made yet: the escaped text is written instead.
            const std::string escaped = EscapeDataText(s);
            Sep();
            p = Room(escaped.size() + 2);
            *p++ = '"';
            p = std::copy(escaped.begin(), escaped.end(), p);
            *p = '"';
            made_ += escaped.size() + 2;
            return *this;
        }
        *p++ = c;
    }
    *p++ = '"';
    made_ += static_cast<size_t>(p - from);
    lineOpen_ = true;
    return *this;
}

DataLineWriter& DataLineWriter::Int(int32_t v) {
    char* const from = Room(12);
    char* p = from;
    *p = ',';
    p += lineOpen_;
    made_ += static_cast<size_t>(std::to_chars(p, from + 12, v).ptr - from);
    lineOpen_ = true;
    return *this;
}

DataLineWriter& DataLineWriter::Float32(float v) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
    char* const from = Room(kShortestChars + 1);
    char* p = from;
    *p = ',';
    p += lineOpen_;
    made_ += static_cast<size_t>(ShortestChars(p, v) - from);
    lineOpen_ = true;
    return *this;
}

DataLineWriter& DataLineWriter::NewFloat64(double v) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
    char* const from = Room(kShortestChars + 1);
    char* p = from;
    *p = ',';
    p += lineOpen_;
    if (!recent_) {
        recent_ = std::make_unique_for_overwrite<RecentNumber[]>(size_t{1} << recentBits_);
        // Every place holds zero at first, with its text.
        for (size_t i = 0; i < size_t{1} << recentBits_; ++i) {
            recent_[i].bits = 0;
            recent_[i].text[0] = '0';
            recent_[i].size = 1;
        }
    }
    char* const end = ShortestChars(p, v);
    const size_t size = static_cast<size_t>(end - p);
    RecentNumber& kept = recent_[RecentPlace(std::bit_cast<uint64_t>(v))];
    if (size <= sizeof kept.text) {
        kept.bits = std::bit_cast<uint64_t>(v);
        std::memcpy(kept.text, p, size);
        kept.size = static_cast<uint8_t>(size);
    }
    made_ += static_cast<size_t>(end - from);
    lineOpen_ = true;
    return *this;
}

void DataLineWriter::End() {
    char* p = Room(2);
    p[0] = '\r';
    p[1] = '\n';
    made_ += 2;
    lineOpen_ = false;
    if (flush_ && made_ >= chunk_) FlushMade();
}

void DataLineWriter::Flush() {
    if (lineOpen_) End();
    if (flush_ && made_ > 0) FlushMade();
}

void DataLineWriter::TakeLines(std::string& into) {
    if (lineOpen_) End();
    if (!settled_) out_.resize(made_);
    out_.swap(into);
    made_ = 0;
    settled_ = false;
}

void DataLineWriter::PutLines(std::string& lines) {
    if (lineOpen_) End();
    if (flush_ && lines.size() >= chunk_ / 2) {
        // Large enough for a piece of its own: handed on without a copy.
        if (made_ > 0) FlushMade();
        flush_(lines);
        return;
    }
    std::memcpy(Room(lines.size()), lines.data(), lines.size());
    made_ += lines.size();
    if (flush_ && made_ >= chunk_) FlushMade();
}

void DataLineWriter::TagLine(std::string_view tag) {
    if (lineOpen_) End();
    Text(tag);
    End();
}

}  // namespace nolv
