#pragma once
// Text of the RTF reports, line by line, in fixed character columns. The reports are set in a
// fixed-pitch font, so a table column is a character position: the writer keeps the current
// column and pads with blanks up to each column stop. Every text that comes from the project
// goes through Text(), which escapes it for RTF; the column counts the characters a reader
// sees, not the bytes of their escapes, so escaped names keep the columns aligned.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace nolv {

// The paragraph text that ends a report line, and the page-break text.
inline constexpr std::string_view kRptPar = " \\par ";
inline constexpr std::string_view kRptPage = " \\page ";

class RptWriter {
  public:
    // Plain text (UTF-8), escaped for RTF.
    RptWriter& Text(std::string_view utf8);
    // The first maxChars characters of the text, escaped (the cut never splits an escape).
    RptWriter& Text(std::string_view utf8, size_t maxChars);
    // Text the report makes itself of printable ASCII without "\", "{" and "}" (its labels,
    // its number cells): written as it is, without looking for characters to escape.
    RptWriter& Plain(std::string_view ascii) {
        Put(ascii);
        col_ += static_cast<int32_t>(ascii.size());
        return *this;
    }
    // RTF markup written as it is; it takes no column on the page.
    RptWriter& Rtf(std::string_view rtf);
    // Column stop n (1-based): blanks up to column n; when the line already stands past n, a
    // line end first and then blanks up to n on the next line; exactly at n nothing.
    RptWriter& Tab(int32_t n) {
        if (col_ > n) EndLine();
        if (col_ < n) {
            const size_t blanks = static_cast<size_t>(n - col_);
            // Blanks go in by two words; the last may reach into the room past them.
            if (blanks + 2 * kWord > cap_ - len_) Room(blanks + 2 * kWord);
            char* to = buf_.get() + len_;
            for (size_t k = 0; k < blanks; k += 2 * kWord) {
                std::memcpy(to + k, &kBlanks, kWord);
                std::memcpy(to + k + kWord, &kBlanks, kWord);
            }
            len_ += blanks;
            col_ = n;
        }
        return *this;
    }
    // A number item: a blank for the sign of a value that is not negative (else "-"), the
    // shortest decimal text of at most 15 significant digits, and one blank after it.
    RptWriter& Num(double v);
    RptWriter& Int(int64_t v);
    // Ends the report line: " \par " and CR LF.
    void Par();
    // Ends the line of the file without a paragraph mark (CR LF only).
    void EndLine();

    // The current column (1 after every line end).
    int32_t Column() const { return col_; }
    // The text written so far; Take() hands it over and empties the text (the column is kept,
    // so a caller may flush in the middle of a line).
    std::string_view Str() const { return {buf_.get(), len_}; }
    std::string Take();
    // Empties the text and keeps the buffer for what follows (the column is kept).
    void Clear() { len_ = 0; }
    size_t Size() const { return len_; }

  private:
    RptWriter& Escaped(std::string_view utf8);
    // Appends bytes to the text.
    void Put(std::string_view bytes) {
        const size_t n = bytes.size();
        if (n > cap_ - len_) Room(n);
        char* to = buf_.get() + len_;
        const char* from = bytes.data();
        // Most texts are short: two words, or two halves, that may overlap, or single bytes.
        if (n >= kWord && n <= 2 * kWord) {
            uint64_t a, b;
            std::memcpy(&a, from, kWord);
            std::memcpy(&b, from + n - kWord, kWord);
            std::memcpy(to, &a, kWord);
            std::memcpy(to + n - kWord, &b, kWord);
        } else if (n >= 4 && n < kWord) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0 && n < 4) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        } else if (n > 0) {
            std::memcpy(to, from, n);
        }
        len_ += n;
    }
    static constexpr size_t kWord = 8;
    static constexpr uint64_t kBlanks = 0x2020202020202020;
    // Makes room for n more bytes after the text.
    void Room(size_t n);

    // The text is the first len_ bytes of a buffer of cap_: a short text goes in with one
    // copy, and the buffer serves again after the text is handed over.
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0;
    size_t len_ = 0;
    int32_t col_ = 1;
};

}  // namespace nolv
