#pragma once
// Items of the keyword text files (the project data file, the pipe database): the reading
// side keeps one read position in the text and takes one item at a time (a line's items may
// run on over a line end, unless the reader is held to its line); the writing side builds
// lines of comma-separated items ended by CR LF. Both work on UTF-8 text: the file's code page
// is converted item by item as the file is read (or as a whole for a text already in UTF-8)
// and piece by piece as it is written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/number_text.h"
#include "platform/rt_error.h"

namespace nolv {

// Replaces line breaks by "<CRLF>" and then double quotes by "<CHR34>", and back.
std::string EscapeDataText(std::string_view s);
std::string UnescapeDataText(std::string_view s);

// The sizeof(W) bytes from s on as one machine word.
template <class W>
inline W WordAt(const char* s) {
    W w;
    std::memcpy(&w, s, sizeof w);
    return w;
}

// True when a and b hold the same bytes. Inline for the short texts a file repeats on every
// line (section words, keywords, a line's head), which a call to the library compare would
// cost more than: a word at a time, the last word ending on the last byte.
inline bool SameText(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (size_t k = 0; k + 8 < n; k += 8)
            if (WordAt<uint64_t>(x + k) != WordAt<uint64_t>(y + k)) return false;
        return WordAt<uint64_t>(x + n - 8) == WordAt<uint64_t>(y + n - 8);
    }
    if (n >= 4)
        return WordAt<uint32_t>(x) == WordAt<uint32_t>(y) &&
               WordAt<uint32_t>(x + n - 4) == WordAt<uint32_t>(y + n - 4);
    if (n >= 2)
        return WordAt<uint16_t>(x) == WordAt<uint16_t>(y) &&
               WordAt<uint16_t>(x + n - 2) == WordAt<uint16_t>(y + n - 2);
    return n == 0 || x[0] == y[0];
}

// The longest line a project file may hold, its line end not counted: far beyond any record
// line the writer makes (a few hundred bytes; a note or a drawing text of a few pages), so a
// file with a longer line is no project file, and reading never holds more of one line.
inline constexpr size_t kMaxDataLineBytes = size_t{16} << 20;

// Raised by a reader of pieces when a line runs beyond kMaxDataLineBytes.
class DataLineTooLong : public RtError {
  public:
    DataLineTooLong()
        : RtError(kErrOverflow,
                  "Line longer than " + std::to_string(kMaxDataLineBytes) + " bytes") {}
};

// Raised by a number item that holds no value a record may keep: a fault of ReadFileNumber
// ("nan", "400,5", "1e400"), or a whole number beyond the range of its item. Holds the fault
// and the item as written. The item is read (the reader is past it) and nothing was stored.
class DataNumberFault : public RtError {
  public:
    DataNumberFault(NumberFault fault, std::string_view item)
        : RtError(fault == NumberFault::OutOfRange ? kErrOverflow : kErrTypeMismatch),
          fault_(fault),
          item_(item) {}
    NumberFault fault() const noexcept { return fault_; }
    const std::string& item() const noexcept { return item_; }

  private:
    NumberFault fault_;
    std::string item_;
};

// Raised by a reader held to its line (DataItemReader::HoldToLine) when an item is asked for
// after the line's last: the line holds fewer items than are read from it. Nothing is read; the
// reader stays at the start of the next line. `lacks` says what the line lacks ("its unit label
// \"m\"") where the code that reads its items can tell; empty otherwise.
class DataShortLine : public RtError {
  public:
    DataShortLine() : RtError(kErrInputPastEnd, "Input past end of line") {}
    std::string lacks;
};

class DataItemReader {
  public:
    explicit DataItemReader(std::string_view text) { Assign(text); }
    // A reader over the file's own Windows-1252 bytes: text items are converted one by one.
    // Separators and escapes are ASCII in both forms, so the items are the same as those of
    // the converted text.
    static DataItemReader FromCp1252(std::string_view bytes) {
        DataItemReader in(bytes);
        in.cp1252_ = true;
        return in;
    }

    // The same over bytes that `more` puts at `to` piece by piece (at most `room` of them; it
    // returns how many, 0 when there are no more), so a large file is never held whole. The
    // reader asks for `piece` bytes at a time. Items never span a line end, so the reader
    // needs no more than the line it is in; one longer than kMaxDataLineBytes raises
    // DataLineTooLong as soon as that much of it has been read.
    using PieceSource = std::function<size_t(char* to, size_t room)>;
    static DataItemReader FromCp1252Pieces(PieceSource more, size_t piece = size_t{1} << 16) {
        DataItemReader in{std::string_view()};
        in.cp1252_ = true;
        in.more_ = std::move(more);
        in.piece_ = piece > 0 ? piece : 1;
        in.fillAt_ = 0;
        return in;
    }

    bool AtEnd() {
        Fill();
        return pos_ >= size_;
    }

    // One item as text: a quoted item runs to the next double quote (what follows it up to the
    // separator is dropped); an unquoted one to the next comma or line end. The separator is
    // consumed. Escapes are undone. Raises fault 62 at the end of the file.
    std::string Text();
    // The same into `out`, reusing its room.
    void Text(std::string& out);
    // The same as a view, valid until the reader moves on: the item as it stands in the text
    // when it needs no conversion, else its text made in `room`.
    std::string_view TextView(std::string& room);
    // Passes over one item (a label) without building its text; the end of the file raises
    // as Text() does.
    void Skip();
    // Skip() of a unit label: one that is a number as a whole is no unit (a value written in
    // its place, "LEN",2,500), and raises DataNumberFault (NumberFault::InLabel), the item read.
    void UnitLabel();
    // Numeric items, read by ReadFileNumber: an empty item or a text that is no number reads
    // as 0; a fault of it, or an integer outside the type's range (integers round half to
    // even), raises DataNumberFault.
    // A lone digit ("0", "1": most number items of a file) is read here without a call.
    int32_t Int16() {
        int32_t d;
        return LoneDigit(d) ? d : Int16Item();
    }
    int32_t Int32() {
        int32_t d;
        return LoneDigit(d) ? d : Int32Item();
    }
    float Float32() {
        int32_t d;
        return LoneDigit(d) ? static_cast<float>(d) : Float32Item();
    }
    double Float64() {
        int32_t d;
        return LoneDigit(d) ? static_cast<double>(d) : Float64Item();
    }
    // A number item that holds a value the record needs as given (a mole fraction): as
    // Float64, but a word that is no number (HoldsWordNotNumber) raises DataNumberFault too.
    double Float64NoWord() {
        int32_t d;
        return LoneDigit(d) ? static_cast<double>(d) : Float64NoWordItem();
    }
    bool Flag() { return Int16() != 0; }
    // A number item that must be one: a quoted item or a text that is no number as a typed
    // number is (ParseTypedNumber) raises fault 13 (an empty item reads as 0).
    double Number();
    // The head of a record line when it stands in its plainest form, "\word",digits,"keyword",
    // with texts of plain ASCII that need no escape, one to five digits and more items after
    // the keyword: the two texts as views (valid until the reader moves past the line) and
    // the digits' value, the items Text(), Text() and Text() would give. False, reading
    // nothing, for any other form. The lines of one record begin alike: a head that repeats the
    // last one read so, byte for byte up to its keyword, is not read again.
    bool PlainHead(std::string_view& word, int32_t& record, std::string_view& keyword) {
        Fill();
        const char* const line = buf_.get() + pos_;
        // Nearly every line: the head of the line before, and only the keyword is new.
        if (headSize_ != 0 && size_ - pos_ >= headSize_ && SameHead(line)) {
            if (!HeadKeyword(line + headSize_, keyword)) return false;
            word = std::string_view(line + 1, headWord_);
            record = headRecord_;
            repeated_ = true;
            return true;
        }
        repeated_ = false;
        return NewHead(word, record, keyword);
    }
    // True when the last head PlainHead() read repeats the one before it up to the keyword:
    // its word is then the word the plain head before it gave.
    bool HeadRepeated() const { return repeated_; }
    // True when nothing but blanks and line ends is left.
    bool AtEndOfText();

    // The rest of the current line, consuming its line end. Empty when the last item already
    // ended its line, so a refused line never takes the following line with it.
    std::string RestOfLine();

    // The first number item read since the last call that is no number as a whole
    // (HoldsMoreThanNumber: "4O0" read as 4, "abc" as 0), as written; none when none was.
    // Taking it forgets it.
    bool HasPartNumber() const { return partNumber_.has_value(); }
    std::optional<std::string> TakePartNumber() { return std::exchange(partNumber_, {}); }
    // Notes a number's text that a reader of its own read (a one-value text): kept as the
    // number items keep theirs when it is no number as a whole, or, with blankToo, blank.
    void NotePartNumber(std::string_view item, bool blankToo = false) {
        if (!partNumber_ && (HoldsMoreThanNumber(item) || (blankToo && TrimBlanks(item).empty())))
            partNumber_ = std::string(item);
    }

    // True when the last item read ended its line (or nothing was read yet).
    bool AtLineStart() const { return atLineStart_; }
    // Held, an item asked for when the last one read ended its line raises DataShortLine
    // instead of taking the next line's first: the items a line's keyword reads stay on its
    // line. RestOfLine is unchanged (it is empty there).
    void HoldToLine(bool held) { held_ = held; }
    // Bytes of the text passed over so far.
    size_t Offset() const { return passed_ + pos_; }

  private:
    // Every item reader starts here: a reader held to its line whose line has ended raises
    // DataShortLine.
    void KeepToLine() const {
        if (atLineStart_ && held_) [[unlikely]]
            RaiseShortLine();
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void RaiseShortLine();
    // A lone digit and the comma or line end after it: its value, the item passed over. False,
    // reading nothing, for any other form. The number items start here.
    bool LoneDigit(int32_t& value) {
        KeepToLine();
        Fill();
        const char* const p = buf_.get() + pos_;
        const int32_t d = p[0] - '0';
        if (static_cast<unsigned>(d) >= 10u) return false;
        if (p[1] == ',') {
            pos_ += 2;
            atLineStart_ = false;
        } else if (p[1] == '\r') {
            pos_ += p[2] == '\n' ? 3 : 2;  // the text's closing null is no line feed
            atLineStart_ = true;
        } else {
            return false;
        }
        value = d;
        return true;
    }
    // The bytes that end a keyword's scan: its closing quote, a line end, the text's closing
    // null, and those a plain head's keyword never holds ("<", which may start an escape, and
    // bytes above ASCII).
    static constexpr auto kHeadKeywordStop = [] {
        std::array<bool, 256> t{};
        t['"'] = t['\r'] = t['\n'] = t['<'] = t[0] = true;
        for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = true;
        return t;
    }();
    // True when the line at `line` begins with the head kept (its bytes are there).
    bool SameHead(const char* line) const {
        const size_t n = headSize_;
        if (n < 8 || n > 16) return SameText(std::string_view(line, n), std::string_view(head_, n));
        return WordAt<uint64_t>(line) == WordAt<uint64_t>(head_) &&
               WordAt<uint64_t>(line + n - 8) == WordAt<uint64_t>(head_ + n - 8);
    }
    // PlainHead() for a head other than the last one: read item by item and kept.
    [[gnu::noinline]] bool NewHead(std::string_view& word, int32_t& record,
                                   std::string_view& keyword);
    // The keyword of a plain head from p on (after its opening quote) and what follows it: false
    // for any other form; else the keyword, and the reader moved past its separator. Keywords
    // are a few letters: a byte at a time.
    bool HeadKeyword(const char* p, std::string_view& keyword) {
        const char* const end = buf_.get() + size_;
        const char* q = p;
        for (;; ++q) {
            while (!kHeadKeywordStop[static_cast<unsigned char>(*q)]) ++q;
            if (*q != '\0' || q >= end) break;  // a null inside the text is a byte like others
        }
        if (q >= end || q[0] != '"' || q[1] != ',') return false;
        keyword = std::string_view(p, static_cast<size_t>(q - p));
        pos_ = static_cast<size_t>(q + 2 - buf_.get());
        atLineStart_ = false;
        return true;
    }
    // The number of an item of any other form (ReadFileNumber), a fault raising
    // DataNumberFault; an item read by its leading number alone is noted (partNumber_).
    double NumberOf(std::string_view item);
    int32_t IntegerOf(std::string_view item, double lo, double hi);
    // The number items of any other form.
    int32_t Int16Item();
    int32_t Int32Item();
    float Float32Item();
    double Float64Item();
    double Float64NoWordItem();
    // The next item as it stands in the text (valid until the reader changes).
    std::string_view RawItem(bool& quoted);
    // The same, also telling whether the item holds a byte that may start an escape or is above
    // ASCII (`special` is only ever set); inlined into each item reader.
    std::string_view NextItem(bool& quoted, bool& special);
    void PassSeparator(const char* p, const char* end);
    // A quoted item of the plainest form from the read position on, its closing quote right
    // before its separator: the end of its text (the closing quote), else null. With `plain`
    // its text must also hold no byte that may start an escape or is above ASCII.
    const char* QuotedItemEnd(bool plain) const;
    // A number item of the plainest form read at once (a fraction only when `fraction`); false,
    // reading nothing, for any other form or a value outside lo..hi.
    bool PlainNumber(double& value, bool fraction, double lo, double hi);
    void ConsumeLineEnd();
    // Makes sure the line from the read position on is whole in buf_ (pieces only).
    void Fill() {
        if (pos_ >= fillAt_) Refill();
    }
    void Refill();
    // Makes the text `text`.
    void Assign(std::string_view text);
    // Makes room for at least `room` bytes after the text (and its closing null).
    void Reserve(size_t room);
    // The text, always followed by a null (which matches no byte an item scan looks for). Pieces
    // are read straight into it: its room is never filled before they are.
    std::unique_ptr<char[]> buf_;
    size_t size_ = 0;
    size_t cap_ = 0;  // bytes of buf_ (the null included)
    size_t pos_ = 0;
    size_t passed_ = 0;  // bytes of the text before buf_
    PieceSource more_;   // the next piece; empty once all is in buf_
    size_t piece_ = 0;
    size_t safe_ = 0;  // a line end in buf_ with a byte after it: lines up to it are whole
    // The read position from which Fill() has to read on: past safe_ while pieces are left (0
    // when none is known yet), never once all is in.
    size_t fillAt_ = SIZE_MAX;
    bool atLineStart_ = true;
    bool held_ = false;    // HoldToLine
    bool whole_ = false;   // the whole rest is being read in (AtEndOfText), lines or not
    bool cp1252_ = false;  // buf_ holds Windows-1252 bytes, not UTF-8
    // The last plain head up to the keyword's opening quote ("\PIPE",12,"), its word's length
    // and its record number; headSize_ 0 when none is kept.
    char head_[32] = {};
    size_t headSize_ = 0;
    size_t headWord_ = 0;
    int32_t headRecord_ = 0;
    bool repeated_ = false;
    // The first number item since TakePartNumber that was read by its leading number alone.
    std::optional<std::string> partNumber_;
};

class DataLineWriter {
  public:
    DataLineWriter() = default;
    // A writer of a few records of a larger file keeps the texts of fewer numbers: 2^recentBits
    // places (at most the usual 2^14).
    explicit DataLineWriter(int recentBits)
        : recentBits_(recentBits < 1             ? 1
                      : recentBits > kRecentBits ? kRecentBits
                                                 : recentBits) {}

    // Starts a record line: section word, record number, keyword.
    DataLineWriter& Begin(std::string_view section, int32_t record, std::string_view keyword);
    // Lines of one record in a row: RecordHead names the section word and record number once,
    // and each KeyedLine starts a line with them and a keyword item made already (by
    // KeywordItem), as Begin would.
    void RecordHead(std::string_view section, int32_t record) { MadeHead(section, record); }
    DataLineWriter& KeyedLine(std::string_view keywordItem) {
        if (lineOpen_) End();
        PutHead();
        std::memcpy(Room(keywordItem.size()), keywordItem.data(), keywordItem.size());
        made_ += keywordItem.size();
        return *this;
    }
    // A keyword as an item after others: the separator and the quoted, escaped text.
    static std::string KeywordItem(std::string_view keyword);
    // A text item made already by KeywordItem, as Text() would write its text.
    DataLineWriter& MadeItem(std::string_view item) {
        const size_t skip = lineOpen_ ? 0 : 1;  // no separator at the line's start
        std::memcpy(Room(item.size()), item.data() + skip, item.size() - skip);
        made_ += item.size() - skip;
        lineOpen_ = true;
        return *this;
    }
    DataLineWriter& Text(std::string_view s);  // quoted, escaped
    DataLineWriter& Int(int32_t v);
    DataLineWriter& Float32(float v);
    DataLineWriter& Float64(double v) {
        // A value written lately: its text is copied.
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (recent_) {
            const RecentNumber& kept = recent_[RecentPlace(bits)];
            if (kept.bits == bits) {
                char* const from = Room(sizeof kept.text + 1);
                char* p = from;
                *p = ',';
                p += lineOpen_;
                std::memcpy(p, kept.text, sizeof kept.text);
                made_ += static_cast<size_t>(p + kept.size - from);
                lineOpen_ = true;
                return *this;
            }
        }
        return NewFloat64(v);
    }
    // Ends the current line (if any) and starts a new one without the record prefix.
    DataLineWriter& Line() {
        if (lineOpen_) End();
        return *this;
    }
    DataLineWriter& Flag(bool v) { return Int(v ? -1 : 0); }
    // Ends the line with CR LF.
    void End();
    // A line of just one text item (the version tag).
    void TagLine(std::string_view tag);

    // The text made so far. The writer goes on after its last byte, whatever the caller left
    // there.
    const std::string& text() const { return Settled(); }
    std::string& text() { return Settled(); }

    // Hands the text made so far to `flush` (which may change it; it is cleared after) each
    // time a line ends with at least `chunk` bytes made, so a large file is never built whole.
    // Lines are never split between two pieces. Without it the whole text stays in text().
    void FlushEvery(size_t chunk, std::function<void(std::string& piece)> flush) {
        chunk_ = chunk;
        flush_ = std::move(flush);
        out_.reserve(chunk + chunk / 8);
    }
    // Hands over whatever text is left (an open line is ended first).
    void Flush();

    // Lines made by another writer: TakeLines ends an open line and swaps the text made into
    // `into` (whose room the writer takes for what it makes next); PutLines writes such lines
    // after this writer's own (an open line is ended first), handing `lines` on as they are, or
    // changed by the flush, when they fill a piece by themselves.
    void TakeLines(std::string& into);
    void PutLines(std::string& lines);

    // Texts the caller converted to the file's form, by the text each was made from: a file
    // repeats a few such texts thousands of times (per-case texts). Each writer keeps its own,
    // so a thread that writes part of a file keeps no state of its own for it.
    std::unordered_map<std::string, std::string>& Converted() { return converted_; }

  private:
    void Sep();
    // Room for n more bytes after the text made so far: where they go.
    char* Room(size_t n) {
        if (out_.size() - made_ < n || settled_) Grow(n);
        return out_.data() + made_;
    }
    void Grow(size_t n);
    // Makes the quoted section word and record number of a record line (kept for the lines
    // after it); none (headSize_ 0) when the word needs escaping or is too long.
    void MadeHead(std::string_view section, int32_t record);
    // The section word and record number as items, for a word that needs escaping.
    void HeadItems();
    // Opens a line with the section word and record number made last.
    void PutHead() {
        if (headSize_ == 0) return HeadItems();
        std::memcpy(Room(sizeof headText_), headText_, sizeof headText_);  // a copy of fixed size
        made_ += headSize_;
        lineOpen_ = true;
    }
    std::string& Settled() const {
        if (!settled_) {
            out_.resize(made_);
            settled_ = true;
        }
        return out_;
    }
    // Hands the text made so far to flush_ and starts again.
    void FlushMade();
    // The text is the first made_ bytes of out_; the bytes after them are room to write in.
    // Once the text was handed out (settled_), it is taken up again as the caller left it.
    mutable std::string out_;
    size_t made_ = 0;
    mutable bool settled_ = false;
    // The texts of the doubles written lately, by the value's bits: most values of a file
    // recur (zeros, inputs, the in, out and average of one property), and a text is made
    // once for all its places. Made on the first double written.
    struct RecentNumber {
        uint64_t bits;
        char text[23];
        uint8_t size;
    };
    std::unique_ptr<RecentNumber[]> recent_;
    // A table of 2^recentBits_ places, one per value's bits (hashed); the last value there is
    // kept.
    static constexpr int kRecentBits = 14;
    int recentBits_ = kRecentBits;
    size_t RecentPlace(uint64_t bits) const {
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15u) >> (64 - recentBits_));
    }
    // A double not among the recent ones: its text is made and kept.
    DataLineWriter& NewFloat64(double v);
    // The quoted section word and record number of the last record line begun, for the next
    // (none, headSize_ 0, for a word that needs escaping or is too long for the room: its
    // lines write them as items).
    std::string headSection_;
    char headText_[32] = {};
    size_t headSize_ = 0;
    int32_t headRecord_ = 0;
    bool lineOpen_ = false;
    size_t chunk_ = 0;
    std::function<void(std::string&)> flush_;
    std::unordered_map<std::string, std::string> converted_;
};

}  // namespace nolv
