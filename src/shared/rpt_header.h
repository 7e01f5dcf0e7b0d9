#pragma once
// The block that begins every page of both RTF reports: the project's title lines, the
// confidentiality notice, page number, project number, engineer, checker and approver, the
// case, the section title and the date, aligned in fixed character columns.

#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

namespace nolv {

// The title-block fields the header prints (the report writers fill it from gTitle). Fields
// shorter than their width are padded with blanks, longer ones are cut.
struct RptTitle {
    std::string Project[4];  // 50 characters each; the header prints the first 40
    std::string Company;     // 50; printed trimmed inside the notice
    std::string Num;         // 12
    std::string Eng;         // 10
    std::string Chkd;        // 10; the header prints the first 6
    std::string Apr;         // 10; the header prints the first 6
    std::string Date;        // 12; blank means the current date and time

    bool operator==(const RptTitle&) const = default;
};

// Writes the block to the open report. A non-empty prefix (" \page " for every page after the
// first) is written as a line of its own before it. Every text from the title, the case line
// and the section title is escaped for RTF; the prefix is RTF and written as it is. A failed
// write leaves the stream in its failed state for the caller to meet.
void RptHeader(std::ostream& out, const RptTitle& title, std::string_view section,
               std::string_view caseLine, std::string_view prefix);
// The same with the clock given (tests, and writers that stamp every page alike).
void RptHeader(std::ostream& out, const RptTitle& title, std::string_view section,
               std::string_view caseLine, std::string_view prefix, const std::tm& now);

// The date text of a blank date field: "d mmm yy, hh:mm" (English month abbreviations,
// 24-hour clock), e.g. "5 Mar 24, 09:07".
std::string RptHeaderDate(const std::tm& now);

}  // namespace nolv
