// The checks of a solved case's results have one home (ResultChecks): a row goes to the
// report, the run log or both by its places alone, in a whole run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "e2e/e2e_support.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/case_findings.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "model/project.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// A check of a line's erosional velocity, v = C / sqrt(rho) with C = 30 (kg/m3)^0.5 m/s, as a
// user may ask for one: the fixture's 36 t/h of water in its 0.1 m line (1.27 m/s) exceed it.
void ErosionalVelocity(int32_t i, int32_t, Findings& f) {
    const PipeRec& p = gPipe[static_cast<size_t>(i)];
    if (p.Tot.DenAvg > 0 && std::abs(p.VelAvg) > 30 / std::sqrt(p.Tot.DenAvg))
        f.Warning("Line " + p.Number + " average velocity exceeds erosional velocity.", true);
}

// The row for the while of a test.
class AddedCheck {
  public:
    explicit AddedCheck(uint8_t places) {
        ResultChecks().push_back({Kind::Pipe, places, ErosionalVelocity});
    }
    ~AddedCheck() { ResultChecks().pop_back(); }
    AddedCheck(const AddedCheck&) = delete;
    AddedCheck& operator=(const AddedCheck&) = delete;
};

class CaseFindingsRun : public ::testing::Test {
  protected:
    void SetUp() override { InstallHydrReport(); }
    void TearDown() override {
        gRunHooks = saved_;
        gRunning = 0;
        gRunLog.clear();
    }
    RunHooks saved_ = gRunHooks;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(CaseFindingsRun, ARowReachesTheReportAndTheLogByItsPlaces) {
    const std::string finding = "Warning! Line L1 average velocity exceeds erosional velocity.";
    const struct {
        const char* name;
        uint8_t places;
    } cases[] = {{"both", kToBoth}, {"report", kToReport}, {"log", kToLog}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AddedCheck added(c.places);
        ASSERT_TRUE(e2e::LoadForRun("feed_line_product", std::string("findings_") + c.name));
        gCaseNo = "1";
        const RunSummary s = Hydr_Sim(1);
        ASSERT_EQ(s.cases.size(), 1u);
        ASSERT_TRUE(s.cases[0].converged);
        const std::string log = e2e::ReadText(gDirData + "runlog.txt");
        const std::string report = e2e::ReadText(gDirData + "resulth.rtf");
        // In the log once, with the case's results: after its passes, before its verdict.
        const size_t at = log.find(finding);
        EXPECT_EQ(at != std::string::npos, (c.places & kToLog) != 0) << log;
        if (at != std::string::npos) {
            EXPECT_EQ(log.find(finding, at + 1), std::string::npos);
            EXPECT_LT(log.rfind("Case 1 Iter = ", at), at);
            EXPECT_GT(log.find("Case 1 Hydraulic solution reached after ", at), at);
        }
        // In the report's warnings, among the lines' findings, with the line's error colour.
        const size_t section = report.find("WARNINGS & ERRORS");
        ASSERT_NE(section, std::string::npos);
        const size_t inReport = report.find(" \\par " + finding, section);
        EXPECT_EQ(inReport != std::string::npos, (c.places & kToReport) != 0);
        EXPECT_EQ(gPipe[1].Color == ColourOnError, (c.places & kToReport) != 0);
    }
}

}  // namespace
}  // namespace nolv
