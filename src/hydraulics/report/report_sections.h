#pragma once
// The sections of the hydraulics report and what they share: the writer of the case's text,
// the case title and page header, and the display conversions of the report's cells.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/valve_rec.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/rpt_header.h"
#include "shared/rpt_writer.h"

namespace nolv {

// One case of the report being written.
struct HReport {
    RptWriter w;
    int32_t caseNo = 1;     // the case reported
    std::string caseTitle;  // "CASE 1 NORMAL"
    RptTitle title;         // the project's title block
    std::tm now{};          // the clock of the page headers of this case
    // Line indices in the order the pressure profile printed them, followed by the lines no
    // circuit reached; filled by the profile, read by the pipe line report.
    std::vector<int32_t> order;
    // Where the text goes: the writer hands its text over at page headers once it has grown,
    // so a large network does not hold its whole report in memory. Null: all stays in w.
    std::ostream* sink = nullptr;
    // "Error!" lines written among the findings: they are not in the run log, yet they make
    // the run a failed one.
    int64_t errorLines = 0;

    // Section header: the page header with the section title and the case title.
    void Header(std::string_view section, std::string_view pageBreak = kRptPage);
    // Hands the text written so far to the sink.
    void Flush();
    // Text made by another writer, after what this one holds: to the sink, or kept in w
    // without one.
    void Append(std::string_view text);
    // A report of the same case and clock, without a sink, for a part of this one made apart.
    void SameCase(const HReport& of);

  private:
    // The last page header and what it was written from: most pages repeat it.
    struct HeaderMade {
        RptTitle title;
        std::string caseTitle, section, pageBreak;
        std::tm now{};
        std::string text;
    };
    HeaderMade made_;
};

// The conversion of a column of values from internal unit `from` to display unit `to` (the
// names must outlive it). The conversion is a factor: differences of gauge pressures convert
// alike. The units' factors are looked up at the first value and kept once both are known; a
// unit without a factor is looked up (and told) again at every value.
class RptUnits {
  public:
    RptUnits(std::string_view from, std::string_view to) : from_(from), to_(to) {}
    double operator()(double v);

  private:
    std::string_view from_, to_;
    double fromFactor_ = 0, toFactor_ = 0;  // 0 until both are known
};

// FormatNum of the values of a column: neighbouring rows often show the same value, so the
// last value's text serves again.
class RptNumText {
  public:
    std::string_view operator()(double v, int32_t digits, int32_t width) {
        if (!hasLast_ || std::memcmp(&v, &last_, sizeof v) != 0 || digits != digits_ ||
            width != width_) {
            size_ = static_cast<size_t>(FormatNumChars(text_, v, digits, width) - text_);
            last_ = v;
            digits_ = digits;
            width_ = width;
            hasLast_ = true;
        }
        return {text_, size_};
    }

  private:
    char text_[kFormatNumChars];
    size_t size_ = 0;
    double last_ = 0;
    int32_t digits_ = 0, width_ = 0;
    bool hasLast_ = false;
};

// Display value of v held in internal unit `from`, in display unit `to` (RptUnits), as
// FormatNum(digits, width).
std::string RptDisp(double v, std::string_view from, std::string_view to, int32_t digits,
                    int32_t width);
// The same with width 9 (the report's common cell).
std::string RptConv(double v, const std::string& from, const std::string& to, int32_t digits = 3);

// The general sections' line of the atmospheric pressure: label, then Patm in the absolute
// unit of the shown pressures ("101.325  kPa abs"), and the line's end.
void ReportAtmPressure(RptWriter& w, std::string_view label);

// Report sections, each appending its rows to the case's text.
void ReportGeneral(HReport& r, bool firstPage);
void ReportProfile(HReport& r);
void ReportPipeLines(HReport& r);
void ReportFeedsProducts(HReport& r);
void ReportOrificesValves(HReport& r);
void ReportPumps(HReport& r);
void ReportCompressors(HReport& r);
void ReportTeesVessels(HReport& r);
void ReportWarnings(HReport& r);
// Gives the items whose findings the case's report shows the error colour.
void MarkReportedFindings(int32_t caseNo);

// The whole text of one case (GENERAL and the sections its mapped report code selects),
// without prologue; the first page of a document starts without a page break.
void ReportCase(HReport& r, int32_t mappedCode, bool firstPage);

// The RTF prologue of the document (no final line end).
std::string ReportPrologue();

// The page of the report as a word processor lays out the prologue's settings: the paper
// (RptPaperSize, landscape), the margins (RptPaperMargin, the footer's distance too) and the
// font size (RptFontSize) of Courier New, with the footer's two lines at the bottom.
struct RptPage {
    int32_t lines = 0;     // text lines below a page header
    int32_t rowLines = 1;  // text lines a row of the report's full width takes (it wraps)
    int32_t chars = 0;     // characters a text line holds

    // Text lines a paragraph of that many characters takes (at least one).
    int32_t LinesOf(size_t characters) const {
        if (chars < 1) return static_cast<int32_t>(std::max<size_t>(1, characters));
        return static_cast<int32_t>(std::max<size_t>(1, (characters + chars - 1) / chars));
    }
};
// RtError 5 for a font size below 1.
RptPage ReportPage();

// Appends to the report file fileName in the data folder: write puts the text through r, told
// whether the file was empty (the text then opens with the prologue). A fault keeps what
// reached the file, closes it and logs writeError; a file that failed, or a text that found no
// room, is named with the reason and noted as a write fault of the run (for no room, without
// the words' advice to close the report elsewhere). Gives r.errorLines of what was written.
int64_t AppendReport(const std::string& fileName, const char* writeError,
                     const std::function<void(HReport& r, bool fresh)>& write);

// Items 0..count-1 of a section: write(into, begin, end) writes items begin..end-1 into `into`.
// During a run, where the section begins at a line's start and the items are many, blocks of
// perBlock items are written on several threads, each into a report of its own, and handed on
// to r in order (shared/ordered_blocks.h); else all are written here into r. Outside a run a
// unit without a factor is told in a message box, which only this thread may show.
void WriteSpreadInOrder(
    HReport& r, int32_t count, int32_t perBlock,
    const std::function<void(HReport& into, int32_t begin, int32_t end)>& write);

}  // namespace nolv
