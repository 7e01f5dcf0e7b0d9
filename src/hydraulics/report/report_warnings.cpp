// WARNINGS & ERRORS: the case's findings that go to the report (ForEachFinding), one message
// per finding, laid out on the report's pages; some findings also mark the item in the error
// colour.

#include <string>

#include "hydraulics/report/report_sections.h"
#include "hydraulics/solver/case_findings.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "shared/rtf_text.h"

namespace nolv {

namespace {

// The findings, one paragraph each, laid out on the report's pages: a message that does not
// fit below what the page holds starts a new page under the section's header, as the rows of
// the other sections do.
class Checks {
  public:
    explicit Checks(HReport& r) : r_(r), w_(r.w), page_(ReportPage()) {}

    // The section's header, then an empty line.
    void Start() {
        r_.Header(kSection);
        counter_ = 0;
        Par();
    }
    // Ends the paragraph that is open: a message's, or an empty line.
    void Par() {
        if (!open_) Advance(1);
        w_.Par();
        open_ = false;
    }
    void Message(const std::string& text) {
        // The paragraph mark stands before the message: it ends what is open, an empty line
        // when no message is.
        if (!open_) Advance(1);
        const int32_t lines = page_.LinesOf(Utf8Length(text));
        if (Fits(lines)) {
            w_.Rtf(kRptPar);
        } else {
            w_.Par();
            NewPage();
        }
        counter_ += lines;
        w_.Text(text);
        w_.EndLine();
        open_ = true;
        // A finding of an error makes the run a failed one, though it is not in the run log.
        if (text.starts_with("Error!")) ++r_.errorLines;
    }

  private:
    static constexpr const char* kSection = "WARNINGS & ERRORS";

    // A page holds at least one paragraph, however long.
    bool Fits(int32_t lines) const { return counter_ == 0 || counter_ + lines <= page_.lines; }
    void NewPage() {
        r_.Header(kSection);
        counter_ = 0;
    }
    // Before `lines` text lines are written where no paragraph is open.
    void Advance(int32_t lines) {
        if (!Fits(lines)) NewPage();
        counter_ += lines;
    }

    HReport& r_;
    RptWriter& w_;
    RptPage page_;
    int32_t counter_ = 0;  // text lines below the page header
    bool open_ = false;    // a message's paragraph is open
};

}  // namespace

void MarkReportedFindings(int32_t caseNo) {
    ForEachFinding(caseNo, kToReport, [](const CaseFinding& f) {
        if (f.colour) SetItemColour(f.kind, f.item, ColourOnError);
    });
}

void ReportWarnings(HReport& r) {
    Checks c(r);
    c.Start();
    // The findings about the lines and the run's input, an empty line, those about equipment.
    bool lines = true;
    ForEachFinding(r.caseNo, kToReport, [&](const CaseFinding& f) {
        if (lines && f.kind != Kind::Pipe) {
            c.Par();
            lines = false;
        }
        c.Message(f.text);
    });
    if (lines) c.Par();
    c.Par();
}

}  // namespace nolv
