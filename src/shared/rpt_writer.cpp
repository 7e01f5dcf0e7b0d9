#include "shared/rpt_writer.h"

#include <algorithm>
#include <array>

#include "platform/number_text.h"
#include "shared/rtf_text.h"

namespace nolv {

namespace {

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The bytes RTF text cannot hold as they are: controls, the markup characters and everything
// outside printable ASCII.
constexpr auto kEscaped = [] {
    std::array<bool, 256> t{};
    for (int u = 0; u < 256; ++u) t[u] = u < 0x20 || u >= 0x7F || u == '\\' || u == '{' || u == '}';
    return t;
}();

bool NeedsEscape(std::string_view s) {
    for (char c : s)
        if (kEscaped[static_cast<unsigned char>(c)]) return true;
    return false;
}

}  // namespace

RptWriter& RptWriter::Text(std::string_view utf8) {
    // Most report texts are plain ASCII numbers and labels: copy them as they are.
    if (NeedsEscape(utf8)) return Escaped(utf8);
    return Plain(utf8);
}

// Out of line: the plain texts take the short way.
[[gnu::noinline]] RptWriter& RptWriter::Escaped(std::string_view utf8) {
    Put(RtfText(utf8));
    col_ += static_cast<int32_t>(IsAscii(utf8) ? utf8.size() : Utf8Length(utf8));
    return *this;
}

RptWriter& RptWriter::Text(std::string_view utf8, size_t maxChars) {
    // Plain ASCII up to the cut (the usual name) is one character a byte, whatever follows.
    const std::string_view head = utf8.substr(0, maxChars);
    if (!NeedsEscape(head)) return Plain(head);
    if (IsAscii(utf8)) return Text(head);
    return Text(Utf8Left(utf8, maxChars));
}

RptWriter& RptWriter::Rtf(std::string_view rtf) {
    Put(rtf);
    return *this;
}

RptWriter& RptWriter::Num(double v) {
    std::string t = GeneralText(v, 15, true);
    if (v >= 0 || t[0] != '-') t.insert(t.begin(), ' ');
    t += ' ';
    Put(t);
    col_ += static_cast<int32_t>(t.size());
    return *this;
}

RptWriter& RptWriter::Int(int64_t v) {
    std::string t = IntText(v);
    if (v >= 0) t.insert(t.begin(), ' ');
    t += ' ';
    Put(t);
    col_ += static_cast<int32_t>(t.size());
    return *this;
}

void RptWriter::Par() {
    Put(kRptPar);
    EndLine();
}

void RptWriter::EndLine() {
    Put("\r\n");
    col_ = 1;
}

std::string RptWriter::Take() {
    std::string s(buf_.get(), len_);
    len_ = 0;
    return s;
}

void RptWriter::Room(size_t n) {
    const size_t cap = std::max({2 * cap_, len_ + n, size_t{4096}});
    auto buf = std::make_unique_for_overwrite<char[]>(cap);
    std::copy_n(buf_.get(), len_, buf.get());
    buf_ = std::move(buf);
    cap_ = cap;
}

}  // namespace nolv
