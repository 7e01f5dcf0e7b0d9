/*
 * Runs NewProject and compares the global project state with its expected defaults: item lists,
 * settings, title block, page, folders and typical curves. The fixture calls it before each test,
 * so tests that call it again first spoil some globals or install a host and then look at what the
 * second call did. The globals are shared by the whole process, which is why a test may not rely
 * on values left by another.
 */
#include "model/new_project.h"

#include <gtest/gtest.h>

#include "model/comp_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/komp_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "platform/folders.h"
#include "platform/host.h"

namespace nolv {
namespace {

class NewProjectTest : public ::testing::Test {
  protected:
    void SetUp() override { NewProject(); }
    // The program folder survives NewProject, which only reads it into gDirApp, so the test that
    // sets it needs this to avoid affecting later ones.
    void TearDown() override { SetAppFolder(""); }
};

TEST_F(NewProjectTest, EveryKindEmptyWithItsTemplate) {
    ForEachKind([](Kind k, auto& v, int32_t& n) {
        // The count excludes the template at index 0 while the size includes it, so an empty kind
        // has n = 0 and size 1. Real items start at index 1.
        EXPECT_EQ(n, 0) << KindWord(k);
        EXPECT_EQ(v.size(), 1u) << KindWord(k);
    });
    struct Row {
        Kind kind;
        const char* number;
        const char* name;
    };
    const Row rows[] = {
        {Kind::Pipe, "L", "Pipe"},       {Kind::Feed, "F", "Feed"},
        {Kind::Prod, "TK", "Product"},   {Kind::Valve, "CV", "Valve"},
        {Kind::Check, "Z", "Check"},     {Kind::Pump, "P", "Pump"},
        {Kind::Comp, "C", "Compressor"}, {Kind::FO, "O", "Orifice"},
        {Kind::HX, "E", "Exchanger"},    {Kind::Misc, "X", "Misc Equipment"},
        {Kind::Expand, "R", "Reducer"},  {Kind::Junc, "J", "Junction"},
        {Kind::Tee, "T", "Tee"},         {Kind::Vessel, "V", "Vessel"},
    };
    for (const Row& r : rows) {
        WithKind(r.kind, [&](Kind, auto& v, int32_t&) {
            // The lambda is compiled once for each record type WithKind can pass. The constexpr
            // test drops the checks for a type without a Number, which would otherwise not
            // compile.
            if constexpr (requires { v[0].Number; }) {
                EXPECT_EQ(v[0].Number, r.number) << KindWord(r.kind);
                EXPECT_EQ(v[0].Name, r.name) << KindWord(r.kind);
                EXPECT_EQ(v[0].Color, ColourOnStart) << KindWord(r.kind);
            }
        });
    }
}

TEST_F(NewProjectTest, SettingsTakeTheirDefaults) {
    EXPECT_EQ(Units, "Metric");
    EXPECT_EQ(MaxIter, 20);
    // Real-valued settings allow the few rounding units of EXPECT_DOUBLE_EQ; texts and integers
    // must match exactly.
    EXPECT_DOUBLE_EQ(soserror, 0.001);
    EXPECT_DOUBLE_EQ(Patm, 101.325);
    EXPECT_DOUBLE_EQ(gHydrDamp, 1.0);
    EXPECT_EQ(MethodCompFlow, "Isothermal");
    EXPECT_EQ(MethodTwoPhaseFlow, "Homogeneous");
    EXPECT_EQ(MethodDenElev, "Flanigan");
    EXPECT_EQ(MethodDuklerHoldUp, "Hughmark");
    EXPECT_EQ(MethodDuklerF, 0);
    EXPECT_EQ(MethoddPAccel, "Homogeneous");
    EXPECT_EQ(MethodVelSonic, "HEMOmega");
    EXPECT_EQ(MethodFit, "Crane");
    EXPECT_EQ(MethodfT, -1);
    EXPECT_EQ(MethodOrificeDen, "Homogeneous");
    EXPECT_EQ(MethodValveDen, "Homogeneous");
    EXPECT_EQ(MethodValveFlashLiq, "2Phase");
    EXPECT_EQ(MethodFlash, "Nolv");
    EXPECT_EQ(MethodFlashK, "SRK");
    EXPECT_EQ(MethodFlashH, "SRK");
    EXPECT_EQ(FlashResume, -1);
    EXPECT_EQ(Flash3Phase, 0);
    EXPECT_EQ(gHeavyKomp, "WATER");
    EXPECT_DOUBLE_EQ(gXYDamp, 0.9);
    EXPECT_EQ(MethodQLoss, "NTU");
    EXPECT_EQ(HysysMethod, "SRK");
    EXPECT_EQ(PPPMethod, 518);
    EXPECT_DOUBLE_EQ(gPumpSlope, -0.1);
    EXPECT_DOUBLE_EQ(gCompSlope, -10);
    EXPECT_EQ(ColourOnStart, 0);
    EXPECT_EQ(ColourOnEdit, 0xFF0000);
    EXPECT_EQ(ColourOnError, 255);
    // The folder defaults keep their brace placeholders as literal text; NewProject does not
    // expand them in these variables.
    EXPECT_EQ(gDirLib, "{app}\\Lib\\");
    EXPECT_EQ(gDirIni, "{commonappdata}\\Nolv\\Nolv_35\\");
    EXPECT_EQ(gDirData, gDirIni);
    EXPECT_EQ(gGridShow, -1);
    EXPECT_EQ(gGridSize, 100);
    EXPECT_EQ(gDwgBorder, -1);
    EXPECT_EQ(RptPaperSize, "A4");
    EXPECT_EQ(RptPaperMargin, 680);
    EXPECT_EQ(RptFontSize, 8);
    EXPECT_EQ(PrinterDrawWidth, 1);
    EXPECT_EQ(CustUnitsPres, "kPag");
    EXPECT_EQ(CustUnitsFlowVapStd, "Nm3/h");
    EXPECT_EQ(CustUnitsFlowMol, "kmol/h");
    // The switches are compared with the exact numbers -1 and 0, so storing 1 for a set switch
    // would fail here.
    EXPECT_EQ(ViewPipeDia, -1);
    EXPECT_EQ(ViewFlow, -1);
    EXPECT_EQ(ViewPres, -1);
    EXPECT_EQ(ViewTempIn, 0);
    EXPECT_EQ(ViewDuty, 0);
    // Only case 1 is run, but three cases are described.
    EXPECT_EQ(gCaseNo, "1");
    EXPECT_EQ(gCaseDsc, "NORMAL;RATED;MINIMUM");
    EXPECT_EQ(gCaseRpt, "0;1;1");
}

TEST_F(NewProjectTest, ResetUndoesAProjectAndItsEditedDefaults) {
    // Grows the list to 21 records, template included, so the reset has to shrink it and not just
    // zero the count.
    for (int i = 0; i < 20; ++i) AddItem(Kind::Pipe);
    // Index 0 is the template that new lines start from. Edits to it must be undone too, or they
    // would leak into the next project.
    gPipe[0].Name = "edited default";
    gPipe[0].Geom.Len = 5;
    gKompNo[1] = 7;
    gPipe[0].XTot[1] = 0.5;
    gPseudo.resize(3);
    gDirty = kTrue;
    gDataFile = "/tmp/x.hnx";
    gResume = kTrue;
    gImportFile = "a";
    MethodFit = "2K";
    gTitle.Num = "123";
    // Width and Size are both changed because the reset treats them differently: Size returns to
    // its default, Width keeps 16838.
    gDrawPage.Width = 16838;
    gDrawPage.Size = "Custom";

    NewProject();
    EXPECT_EQ(nPipe, 0);
    // An ASSERT, since the checks below index element 0 and would read out of bounds if the list
    // were empty.
    ASSERT_EQ(gPipe.size(), 1u);
    EXPECT_EQ(gPipe[0].Name, "Pipe");
    EXPECT_EQ(gPipe[0].Geom.Len, 100);
    EXPECT_EQ(gKompNo[1], 0);
    EXPECT_EQ(gPipe[0].XTot[1], 0);
    EXPECT_EQ(gDirty, 0);
    EXPECT_EQ(gDataFile, "");
    EXPECT_EQ(gResume, 0);
    EXPECT_EQ(gImportFile, "");
    EXPECT_EQ(MethodFit, "Crane");
    EXPECT_EQ(gTitle.Num.Trimmed(), "");
    // The page size is recomputed later from Size; the reset leaves it alone.
    EXPECT_EQ(gDrawPage.Width, 16838);
    EXPECT_EQ(gDrawPage.Size, "A4 Landscape");
    EXPECT_EQ(gDrawPage.Margin, 720);

    ASSERT_EQ(gPseudo.size(), 1u);
    // A pseudo component holds an entered and a calculated record, and the reset must put the same
    // blank entry in both.
    for (const KompRec* k : {&gPseudo[0].Input, &gPseudo[0].Calc}) {
        EXPECT_EQ(k->Number, 9000);
        EXPECT_EQ(k->Name.Trimmed(), "NONE");
        EXPECT_EQ(k->Formula.Trimmed(), "");
        EXPECT_EQ(k->MW, 0);
    }
}

TEST_F(NewProjectTest, TitleBlockIsPaddedAndReadsBackTrimmed) {
    EXPECT_EQ(gTitle.Company[0].Trimmed(), "NOLV");
    // Title texts have a fixed width: str() returns all 50 characters with the padding, Trimmed()
    // just the text.
    EXPECT_EQ(gTitle.Company[0].str().size(), 50u);
    EXPECT_EQ(gTitle.Company[1].Trimmed(), "Town, Country");
    EXPECT_EQ(gTitle.Project[0].Trimmed(), "Company");
    EXPECT_EQ(gTitle.Project[2].Trimmed(), "Project");
    EXPECT_EQ(gTitle.Project[3].Trimmed(), "");
    // A blank number is therefore twelve spaces, not an empty string, and a plain comparison with
    // "" would fail.
    EXPECT_EQ(gTitle.Num.str(), std::string(12, ' '));
    EXPECT_EQ(gTitle.Rev.str().size(), 10u);
}

TEST_F(NewProjectTest, CaptionAndStatusGoThroughHost) {
    ScriptedHost h;
    // Installed after SetUp has already run NewProject, so h records only the call below and
    // exactly two status texts are expected. Being declared after h, the scope also ends before
    // it.
    ScopedHost scope(h);
    gStop = "Stop";
    NewProject();
    EXPECT_EQ(h.caption, "NOLV - Hydraulics");
    ASSERT_EQ(h.status.size(), 2u);
    EXPECT_EQ(h.status[0], (std::pair<int, std::string>{3, ""}));
    EXPECT_EQ(h.status[1], (std::pair<int, std::string>{2, "Case"}));
    EXPECT_TRUE(h.messages.empty());
}

TEST_F(NewProjectTest, ProgramFolderGetsOneTrailingSeparator) {
    SetAppFolder("/opt/nolv");
    // gDirApp is filled during the reset, so the new folder shows up there only after this call.
    NewProject();
    EXPECT_EQ(gDirApp, "/opt/nolv/");
    // A path that already ends in a separator stays as it is, whether that is a slash or a
    // backslash; "/opt/nolv" above gains one.
    EXPECT_EQ(ProgramFolderWithSlash("/"), "/");
    EXPECT_EQ(ProgramFolderWithSlash("C:\\"), "C:\\");
    EXPECT_EQ(ProgramFolderWithSlash("/opt/nolv/"), "/opt/nolv/");
}

TEST_F(NewProjectTest, TypicalCurvesAtTheirDefaults) {
    // Curve points run from 1 to 10, so each array carries a filler at index 0 to keep the indices
    // equal. All seven curves read 100 at point 7.
    const std::array<double, 11> pq = {0, 0, 20, 40, 60, 80, 90, 100, 110, 120, 130};
    const std::array<double, 11> ph = {0, 120, 119, 118, 115, 110, 105, 100, 95, 88, 80};
    const std::array<double, 11> pe = {0, 0, 40, 65, 85, 95, 98, 100, 98, 95, 90};
    const std::array<double, 11> pn = {0, 45, 45, 50, 60, 75, 85, 100, 120, 150, 180};
    const std::array<double, 11> cq = {0, 0, 30, 50, 70, 80, 90, 100, 110, 120, 130};
    const std::array<double, 11> ch = {0, 110, 110, 110, 109, 107, 105, 100, 90, 80, 65};
    const std::array<double, 11> ce = {0, 0, 30, 50, 70, 80, 90, 100, 90, 80, 65};
    // Spoils one pump and one compressor point, the latter at the last index. The reset must bring
    // back 118 and 65.
    gPCurH[3] = 1;
    gCCurEff[10] = 1;
    NewProject();
    // Starts at 1, which leaves the filler element out of the comparison.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(gPCurQ[i], pq[i]) << i;
        EXPECT_EQ(gPCurH[i], ph[i]) << i;
        EXPECT_EQ(gPCurEff[i], pe[i]) << i;
        EXPECT_EQ(gPCurNPSH[i], pn[i]) << i;
        EXPECT_EQ(gCCurQ[i], cq[i]) << i;
        EXPECT_EQ(gCCurH[i], ch[i]) << i;
        EXPECT_EQ(gCCurEff[i], ce[i]) << i;
    }
}

}  // namespace
}  // namespace nolv
