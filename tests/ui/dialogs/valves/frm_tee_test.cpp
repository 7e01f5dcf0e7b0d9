// The tee dialog: flow pattern, leg services and lines of the last run, ratios, Kc and spacing.

#include "ui/dialogs/valves/frm_tee.h"

#include "model/line_reads.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Choose;
using test::SetText;
using test::Text;

class FrmTeeTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (int i = 0; i < 3; ++i) AddItem(Kind::Pipe);
        AddItem(Kind::Tee);
    }
};

TEST_F(FrmTeeTest, FlowPatternCaptions) {
    struct Case {
        int32_t type;
        const char* caption;
    } cases[] = {
        {-4, " -4 : Split 2"},   {-3, " -3 : Split 1/3"}, {1, " 1 : Mix 1/3 and 2"},
        {2, " 2 : Mix 1 and 3"}, {0, "Unknown"},          {3, "Unknown"},
    };
    for (const Case& c : cases) {
        gTee[1].Type = c.type;
        frmTee dlg(1);
        EXPECT_EQ(Text(&dlg, "lblType"), c.caption) << c.type;
    }
}

TEST_F(FrmTeeTest, ServicesLinesAndPressuresOfTheThreeConnections) {
    TeeRec& t = gTee[1];
    t.Type = -4;
    t.CNoz = 2;
    t.MNoz = 1;
    t.BNoz = 3;
    t.NozIn[1].Line = 1;   // a line ending at the tee
    t.NozOut[2].Line = 2;  // a line starting at it
    t.NozIn[3].Line = 9;   // past the lines
    t.Pres = {0, 350, 400, 345.5};
    t.DPPerm = {0, 1.5, 0, 2.25};
    UseUnits("British");
    frmTee dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "T-piece Input");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1");
    EXPECT_EQ(Text(&dlg, "lblCMB1"), "Manifold");
    EXPECT_EQ(Text(&dlg, "lblCMB2"), "Combined");
    EXPECT_EQ(Text(&dlg, "lblCMB3"), "Branch");
    EXPECT_EQ(Text(&dlg, "lblLine1"), " " + LineNumber(1));
    EXPECT_EQ(Text(&dlg, "lblLine2"), " " + LineNumber(2));
    EXPECT_EQ(Text(&dlg, "lblLine3"), "");
    EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "psig");
    Choose(&dlg, "cboUnitsPres", "kPag");
    EXPECT_EQ(Text(&dlg, "lblPres1"), "350.0");
    EXPECT_EQ(Text(&dlg, "lblPres3"), "345.5");
    EXPECT_EQ(Text(&dlg, "lbldPperm3"), "2.25");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "lblPres2"), "4.0");
}

TEST_F(FrmTeeTest, RatiosAndVelocityRatios) {
    TeeRec& t = gTee[1];
    t.QQcM = 0.6;
    t.AAcM = 0.5;
    t.QQcB = 0.4;
    t.AAcB = 0.25;
    t.KcM.Calc = 0.123456;
    {
        frmTee dlg(1);
        EXPECT_EQ(Text(&dlg, "lblRatioQmc"), "0.6");
        EXPECT_EQ(Text(&dlg, "lblRatioVmc"), "1.2");
        EXPECT_EQ(Text(&dlg, "lblRatioVbc"), "1.6");
        EXPECT_EQ(Text(&dlg, "lblKcmCalc"), "0.1235");
        EXPECT_EQ(Text(&dlg, "lblType"), "Unknown");
        EXPECT_EQ(Text(&dlg, "lblCMB1"), "");
    }
    t.AAcB = 0;
    frmTee dlg(1);
    EXPECT_EQ(Text(&dlg, "lblRatioVbc"), "0.0");
}

TEST_F(FrmTeeTest, KcAndSpacingInputs) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;  // "" when accepted
        const char* kcm;      // stored KcM text
        double spac;
    } cases[] = {
        {"txtKcmInput", "-2", "", "-2", 0},
        {"txtKcmInput", "1,500.0", "", "1500", 0},
        {"txtKcmInput", "  ", "", "", 0},
        {"txtKcmInput", "100000", "", "100000", 0},
        {"txtKcmInput", "100001", "Manifold K is invalid (100001): its domain is -1E+05 to 1E+05.",
         "", 0},
        {"txtKcbInput", "0.5;0.7", "Error during input checking. Invalid input= 0.5;0.7 .", "", 0},
        {"txtSpacing", "-1", "Spacing is invalid (-1): its domain is 0 or above.", "", 0},
        {"txtSpacing", "", "", "", 0},
        {"txtSpacing", "12.5", "", "", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        host_.messages.clear();
        gTee[1].KcM.Input = "";
        gTee[1].Spac = 0;
        const std::string before = WriteDataText();
        frmTee dlg(1);
        SetText(&dlg, c.box, c.text);
        const bool ok = dlg.TryOK();
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        if (ok) {
            EXPECT_EQ(gTee[1].KcM.Input, c.kcm);
            EXPECT_EQ(gTee[1].Spac, c.spac);
        } else {
            EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

}  // namespace
}  // namespace nolv
