// The compressor dialog: pressures, ratio and inlet flow per case, efficiencies, type.

#include "ui/dialogs/rotating/frm_comp.h"

#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmCompTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Comp);
        // A curve of two points, for the cases that read the rise or the efficiency from it.
        CompRec& c = gComp[1];
        c.CurNP = 2;
        c.CurQ[1].Input = "100";
        c.CurQ[2].Input = "200";
        c.CurH[1].Input = "50";
        c.CurH[2].Input = "40";
    }
    void ExpectRefused(frmComp& dlg, const std::string& message) {
        host_.messages.clear();
        const std::string before = WriteDataText();
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), message);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(test::Unnamed(host_.messages[0].text), message);
        EXPECT_EQ(WriteDataText(), before);
    }
};

TEST_F(FrmCompTest, OpensWithItsOwnCaptionListsAndAnEmptyHelp) {
    gComp[1].Type = "Blower";
    gComp[1].PRat.Calc = 2.5;
    gComp[1].EffC.Calc = 0.78;
    frmComp dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Compressor Input");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 0/0");
    EXPECT_EQ(Text(&dlg, "cboTipe"), "");  // no type of the list: the run's generic one
    EXPECT_EQ(Text(&dlg, "lblPresRatioCalc"), "2.5");
    EXPECT_EQ(Text(&dlg, "lblCompEff"), "0.78");
    EXPECT_EQ(Text(&dlg, "lblFlowVolUnits"), "m3/h");
    Choose(&dlg, "cboTipe", "Screw");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gComp[1].Type, "Screw");
}

TEST_F(FrmCompTest, InletFlowInTheVapourFlowUnit) {
    struct Case {
        const char* units;
        const char* shown;
        const char* calc;
    } cases[] = {
        {"British", "588.578;;1,177.16", "294.289"},
        {"Metric", "1,000.0;;2,000.0", "500.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        UseUnits(c.units);
        gComp[1].QAct.Input = "1000;;2000";
        gComp[1].QAct.Calc = 500;
        frmComp dlg(1);
        EXPECT_EQ(Text(&dlg, "txtFlowVolInput"), c.shown);
        EXPECT_EQ(Text(&dlg, "lblFlowVolCalc"), c.calc);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gComp[1].QAct.Input, "1000;;2000");
    }
}

TEST_F(FrmCompTest, RatioTakesNoPartInTheGreyingAndIsStoredBesideTwoPressures) {
    frmComp dlg(1);
    SetText(&dlg, "txtPresdPInput", "");
    SetText(&dlg, "txtPresInInput", "100");
    SetText(&dlg, "txtPresOutInput", "400");
    SetText(&dlg, "txtPresRatioInput", "2.5;3");
    EXPECT_FALSE(Child<QWidget>(&dlg, "txtPresdPInput")->isEnabled());
    for (const char* n : {"txtPresInInput", "txtPresOutInput", "txtPresRatioInput"})
        EXPECT_TRUE(Child<QWidget>(&dlg, n)->isEnabled()) << n;
    SetText(&dlg, "txtPresOutInput", "");
    EXPECT_TRUE(Child<QWidget>(&dlg, "txtPresdPInput")->isEnabled());
    SetText(&dlg, "txtPresdPInput", "300;C");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gComp[1].Pin.Input, "100");
    EXPECT_EQ(gComp[1].DP.Input, "300;C");
    EXPECT_EQ(gComp[1].PRat.Input, "2.5;3");
}

TEST_F(FrmCompTest, PerCaseEntriesAreChecked) {
    const std::string invalid = "Error during input checking. Invalid input= ";
    struct Case {
        const char* box;
        const char* text;
        std::string message;
    } cases[] = {
        {"txtPresRatioInput", "0",
         "Pressure ratio of case 1 is invalid (0): its domain is above 0 and below 10000."},
        {"txtPresRatioInput", "2;1e4",
         "Pressure ratio of case 2 is invalid (10000): its domain is above 0 and below 10000."},
        {"txtPresRatioInput", "2;C", invalid + "C ."},
        {"txtPresRatioInput", "abc", invalid + "abc ."},
        {"txtFlowVolInput", "1e10",
         "Inlet volume flow of case 1 is invalid (10,000,000,000.0): its domain is above "
         "-1,000,000,000.0 and below 1,000,000,000.0 m3/h."},
        {"txtFlowVolInput", "5;-1.1E9",
         "Inlet volume flow of case 2 is invalid (-1,100,000,000.0): its domain is above "
         "-1,000,000,000.0 and below 1,000,000,000.0 m3/h."},
        {"txtFlowVolInput", ";x", invalid + "x ."},
        {"txtCompEff", "0.8;abc", invalid + "abc ."},
        {"txtShaftEff", "0.9;0.95", invalid + "0.9;0.95 ."},
        {"txtPresInInput", "1;2;3", "Specify 0 to 2 of the pressures."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        gComp[1].DP.Input = "100;200;300";
        gComp[1].Pout.Input = ";;500";
        frmComp dlg(1);
        SetText(&dlg, c.box, c.text);
        ExpectRefused(dlg, c.message);
    }
    frmComp dlg(1);
    SetText(&dlg, "txtCompEff", "c;0.75");
    SetText(&dlg, "txtShaftEff", "0.97");
    SetText(&dlg, "txtElevation", "");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gComp[1].EffC.Input, "C;0.75");
    EXPECT_EQ(gComp[1].EffS.Input, "0.97");
    EXPECT_EQ(gComp[1].Elev, 0);
}

TEST_F(FrmCompTest, PressureRiseWithCurveCodeThroughUnitSwitches) {
    gComp[1].DP.Input = "1500;C";
    frmComp dlg(1);
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "1,500.0;C");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "15.0;C");
    Choose(&dlg, "cboUnitsPres", "kPag");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "1,500.0;C");
    Choose(&dlg, "cboUnitsPres", "barg");
    SetText(&dlg, "txtPresRatioInput", "3");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gComp[1].DP.Input, "1500;C");
    EXPECT_EQ(gComp[1].PRat.Input, "3");  // not a pressure: not converted
}

}  // namespace
}  // namespace nolv
