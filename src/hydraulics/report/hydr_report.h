#pragma once
// The hydraulics report: every finished case of a hydraulic run appended to one RTF document
// (resulth.rtf in the data folder): general data, pressure profile, the pipe line report,
// the equipment summaries and the warnings and errors of the case.

#include <cstdint>
#include <string>

#include "shared/rpt_header.h"

namespace nolv {

// Appends the case at position runIndex (1-based) of the run list gCaseNo to the report file
// fileName in the data folder. The first case written to an empty file carries the RTF
// prologue; the run driver closes the document. A fault (file held by another program, a
// failed write) is logged and ends this case's report; the call itself never fails. Gives the
// "Error!" lines the case's warnings and errors hold.
int64_t Hydr_ReportRTF(int32_t runIndex, const std::string& fileName);

// Gives the items whose findings the report of the case at position runIndex will show (its
// report code shows the warnings) the error colour. The run calls it before that report, so
// the records stand final while the report is written.
void Hydr_MarkFindings(int32_t runIndex);

// Installs the report into the run driver's hooks.
void InstallHydrReport();

// The title block of the project (gTitle) as the page header prints it.
RptTitle ProjectRptTitle();

// The case's report code after mapping: 0 (all sections) gives 16383, -1 (none) gives 0.
int32_t MappedReportCode(int32_t code);

}  // namespace nolv
