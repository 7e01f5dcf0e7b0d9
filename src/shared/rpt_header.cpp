/*
 * Builds the block in one RptWriter, whose column count lets Tab() place the right-hand fields,
 * and sends it to the stream between two rules. Title fields, case line and section are cut by
 * characters so that none runs past the next column stop, where Tab() would break the line. The
 * overload without a clock reads the local time and passes it to the other.
 */
#include "shared/rpt_header.h"

#include <cstdio>

#include "platform/number_text.h"
#include "shared/rpt_writer.h"
#include "shared/rtf_text.h"

namespace nolv {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A title field as the fixed-width record holds it: padded with blanks or cut to width.
std::string Fixed(std::string_view s, size_t width) {
    // Both calls count characters, not bytes: "Zürich" has 7 bytes but 6 characters, so width 10
    // adds 4 blanks.
    std::string r(Utf8Left(s, width));
    size_t len = Utf8Length(r);
    if (len < width) r.append(width - len, ' ');
    return r;
}

void WriteRule(std::ostream& out) {
    RptWriter w;
    w.Rtf(std::string(150, '='));
    w.Par();
    out << w.Str();
}

}  // namespace

std::string RptHeaderDate(const std::tm& now) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int mon = now.tm_mon >= 0 && now.tm_mon < 12 ? now.tm_mon : 0;
    char buf[32];
    // The double remainder keeps the year within 0 to 99 even when it is negative: -5 gives 95.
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

    RptWriter w;
    w.Text(Fixed(title.Project[0], 40)).Tab(50).Text("This information is confidential, and shall");
    w.Tab(129).Text("Page:").Tab(135).Rtf("\\chpgn ");
    w.Par();
    w.Text(Fixed(title.Project[1], 40)).Tab(50).Text("not be reproduced by any means without the");
    w.Tab(129).Text("Proj:").Tab(135).Text(Fixed(title.Num, 12));
    w.Par();
    w.Text(Fixed(title.Project[2], 40)).Tab(50).Text("written permission of ");
    // Trimming drops the padding before the period. A name of 50 characters starts in column 72
    // and puts the period in column 122, short of the stop at 129.
    w.Text(TrimSpaces(Fixed(title.Company, 50))).Text(".");
    w.Tab(129).Text("By  :").Tab(135).Text(Fixed(title.Eng, 10));
    w.Par();
    w.Text(Fixed(title.Project[3], 40))
        .Tab(124)
        .Text("Chkd/Apvd:")
        .Tab(135)
        .Text(Fixed(title.Chkd, 6));
    w.Tab(142).Text("/ ").Text(Fixed(title.Apr, 6));
    w.Par();

    std::string date = TrimBlanks(title.Date).empty() ? RptHeaderDate(now) : Fixed(title.Date, 12);
    w.Text(Utf8Left(caseLine, 40)).Tab(50).Text(Utf8Left(section, 60));
    w.Tab(129).Text("Date:").Tab(135).Text(date);
    w.Par();
    // The closing rule goes straight to the stream, so this text must be written first.
    out << w.Str();

    WriteRule(out);
    out << kRptPar << kCrLf;
}

}  // namespace nolv
