#pragma once
// Text of the RTF reports, line by line, in fixed character columns. The reports are set in a
// fixed-pitch font, so a table column is a character position: the writer keeps the current
// column and pads with blanks up to each column stop. Every text that comes from the project
// goes through Text(), which escapes it for RTF; the column counts the characters a reader
// sees, not the bytes of their escapes, so escaped names keep the columns aligned.

#include <cstdint>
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
        out_ += ascii;
        col_ += static_cast<int32_t>(ascii.size());
        return *this;
    }
    // RTF markup written as it is; it takes no column on the page.
    RptWriter& Rtf(std::string_view rtf);
    // Column stop n (1-based): blanks up to column n; when the line already stands past n, a
    // line end first and then blanks up to n on the next line; exactly at n nothing.
    RptWriter& Tab(int32_t n);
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
    // The text written so far; Take() hands it over and empties the writer's buffer (the
    // column is kept, so a caller may flush in the middle of a line).
    const std::string& Str() const { return out_; }
    std::string Take();
    size_t Size() const { return out_.size(); }

  private:
    RptWriter& Escaped(std::string_view utf8);

    std::string out_;
    int32_t col_ = 1;
};

}  // namespace nolv
