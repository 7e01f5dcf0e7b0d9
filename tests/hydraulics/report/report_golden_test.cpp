// Each section of the hydraulics report on the fixture plant, against its golden text; and
// the whole report of a two-case run. The golden files were checked line by line against the
// report's layout (columns, labels, units, number forms).

#include <unistd.h>

#include "hydraulics/report/report_fixture.h"
#include "hydraulics/solver/run_hooks.h"
#include "shared/files.h"
#include "shared/run_log.h"

namespace nolv::hreport_test {
namespace {

TEST_F(ReportTest, SectionsMatchTheirGoldenText) {
    struct Case {
        const char* file;
        void (*write)(HReport&);
    };
    const Case cases[] = {
        {"general.rtf", [](HReport& r) { ReportGeneral(r, true); }},
        {"profile.rtf", [](HReport& r) { ReportProfile(r); }},
        {"pipe_lines.rtf",
         [](HReport& r) {
             ReportProfile(r);
             r.w.Take();
             ReportPipeLines(r);
         }},
        {"feeds_products.rtf", [](HReport& r) { ReportFeedsProducts(r); }},
        {"orifices_valves.rtf", [](HReport& r) { ReportOrificesValves(r); }},
        {"pumps.rtf", [](HReport& r) { ReportPumps(r); }},
        {"compressors.rtf", [](HReport& r) { ReportCompressors(r); }},
        {"tees_vessels.rtf", [](HReport& r) { ReportTeesVessels(r); }},
        {"warnings.rtf", [](HReport& r) { ReportWarnings(r); }},
    };
    gStop = "Case 1 Hydraulic solution reached after 7 iterations.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ExpectGolden(Section(c.write), c.file);
    }
    gStop.clear();
}

// The British unit set changes every unit label and value of the line sections.
TEST_F(ReportTest, BritishUnitsProfileMatchesGoldenText) {
    Units = "British";
    SetUnitSet(Units);
    ExpectGolden(Section([](HReport& r) { ReportProfile(r); }), "profile_british.rtf");
}

// A run of two cases as the run driver makes it: the file is emptied, each case appended,
// the document closed.
TEST_F(ReportTest, WholeReportOfTwoCasesMatchesGoldenText) {
    gDirData =
        (fs::temp_directory_path() / ("nolv_hreport_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(gDirData);
    gRunning = -1;
    gCaseRpt = "0;3";
    for (int32_t pos : {1, 2}) {
        gStop = "Case " + std::to_string(pos) + " Hydraulic solution reached after 5 iterations.";
        Hydr_ReportRTF(pos, "resulth.rtf");
    }
    gStop.clear();
    AppendTextLine(gDirData, "resulth.rtf", "End of file }");
    gRunning = 0;
    EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
    gRunLog.clear();
    ExpectGolden(ReadText(gDirData + "resulth.rtf"), "whole_report.rtf");
    fs::remove_all(gDirData);
}

}  // namespace
}  // namespace nolv::hreport_test
