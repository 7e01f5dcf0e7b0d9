#include "shared/rpt_header.h"

#include <cstdio>

#include "platform/number_text.h"
#include "shared/rtf_text.h"

namespace nolv {

namespace {

constexpr std::string_view kPar = " \\par ";
constexpr std::string_view kCrLf = "\r\n";

// A title field as the fixed-width record holds it: padded with blanks or cut to width.
std::string Fixed(std::string_view s, size_t width) {
    std::string r(Utf8Left(s, width));
    size_t len = Utf8Length(r);
    if (len < width) r.append(width - len, ' ');
    return r;
}

// One report line. Columns count the characters a reader sees, not the bytes of their RTF
// escapes, so escaped titles keep the columns aligned.
class Line {
  public:
    Line& Text(std::string_view utf8) {
        text_ += RtfText(utf8);
        col_ += Utf8Length(utf8);
        return *this;
    }
    // Blanks up to column n (1-based).
    Line& Col(size_t n) {
        if (col_ < n) {
            text_.append(n - col_, ' ');
            col_ = n;
        }
        return *this;
    }
    // RTF markup, which takes no column of its own.
    Line& Rtf(std::string_view rtf) {
        text_ += rtf;
        return *this;
    }
    void WriteTo(std::ostream& out) {
        text_ += kPar;
        text_ += kCrLf;
        out << text_;
    }

  private:
    std::string text_;
    size_t col_ = 1;
};

void WriteRule(std::ostream& out) {
    Line().Rtf(std::string(150, '=')).WriteTo(out);
}

}  // namespace

std::string RptHeaderDate(const std::tm& now) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int mon = now.tm_mon >= 0 && now.tm_mon < 12 ? now.tm_mon : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d %s %02d, %02d:%02d", now.tm_mday, kMonths[mon],
                  ((now.tm_year + 1900) % 100 + 100) % 100, now.tm_hour, now.tm_min);
    return buf;
}

void RptHeader(std::ostream& out, const RptTitle& title, std::string_view section,
               std::string_view caseLine, std::string_view prefix) {
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    RptHeader(out, title, section, caseLine, prefix, now);
}

void RptHeader(std::ostream& out, const RptTitle& title, std::string_view section,
               std::string_view caseLine, std::string_view prefix, const std::tm& now) {
    if (!prefix.empty()) out << prefix << kCrLf;
    WriteRule(out);

    Line()
        .Text(Fixed(title.Project[0], 40))
        .Col(50)
        .Text("This information is confidential, and shall")
        .Col(129)
        .Text("Page:")
        .Col(135)
        .Rtf("\\chpgn ")
        .WriteTo(out);
    Line()
        .Text(Fixed(title.Project[1], 40))
        .Col(50)
        .Text("not be reproduced by any means without the")
        .Col(129)
        .Text("Proj:")
        .Col(135)
        .Text(Fixed(title.Num, 12))
        .WriteTo(out);
    Line()
        .Text(Fixed(title.Project[2], 40))
        .Col(50)
        .Text("written permission of ")
        .Text(TrimSpaces(Fixed(title.Company, 50)))
        .Text(".")
        .Col(129)
        .Text("By  :")
        .Col(135)
        .Text(Fixed(title.Eng, 10))
        .WriteTo(out);
    Line()
        .Text(Fixed(title.Project[3], 40))
        .Col(124)
        .Text("Chkd/Apvd:")
        .Col(135)
        .Text(Fixed(title.Chkd, 6))
        .Col(142)
        .Text("/ ")
        .Text(Fixed(title.Apr, 6))
        .WriteTo(out);

    std::string date = TrimBlanks(title.Date).empty() ? RptHeaderDate(now) : Fixed(title.Date, 12);
    Line()
        .Text(Utf8Left(caseLine, 40))
        .Col(50)
        .Text(Utf8Left(section, 60))
        .Col(129)
        .Text("Date:")
        .Col(135)
        .Text(date)
        .WriteTo(out);

    WriteRule(out);
    Line().WriteTo(out);
}

}  // namespace nolv
