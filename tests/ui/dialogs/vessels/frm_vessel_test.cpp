// The vessel dialog: layers and their density source, nozzles and their unit labels, the top
// pressure per case, nozzles released by type, and refused input.

#include "ui/dialogs/vessels/frm_vessel.h"

#include <QCheckBox>

#include "support/line_setup.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmVesselTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (int i = 0; i < 4; ++i) AddItem(Kind::Pipe);
        AddItem(Kind::Vessel);
        AddItem(Kind::Vessel);
        test::SetLineNumber(3, "L-3");
        test::SetLineNumber(4, "L-4");
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
};

TEST_F(FrmVesselTest, TemplateLayersTakeTheirDensityFromNozzles) {
    frmVessel dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Vessel Input");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1");
    EXPECT_EQ(Text(&dlg, "cboType"), "Vertical");
    EXPECT_EQ(Text(&dlg, "cboDenNozL"), "1");
    EXPECT_EQ(Text(&dlg, "cboDenNozH"), "3");
    for (const char* n : {"txtDenL", "txtDenM", "txtDenH"}) EXPECT_FALSE(Enabled(&dlg, n)) << n;
    Choose(&dlg, "cboDenNozM", "");
    EXPECT_TRUE(Enabled(&dlg, "txtDenM"));
    EXPECT_FALSE(Enabled(&dlg, "txtDenL"));
    Choose(&dlg, "cboDenNozM", "4");
    EXPECT_FALSE(Enabled(&dlg, "txtDenM"));
    EXPECT_EQ(Text(&dlg, "lblFlowSpec"), "0.0 / 1.0 / 0.0");
}

// A density source shows the outlet nozzle the run reads it as (none for a text that names no
// outlet nozzle) and is kept until another entry is chosen.
TEST_F(FrmVesselTest, DensitySourcesShowTheNozzleTheRunReadsAndAreKept) {
    struct Case {
        const char* stored;
        int shown;  // the list's position, -1 none
    } cases[] = {{"2", 2}, {"", 0}, {" 1", 1}, {"2.0", 2}, {"Line", -1}, {"5", -1}, {"0", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gVessel[1].LevM.DenSrc = c.stored;
        frmVessel dlg(1);
        EXPECT_EQ(Child<QComboBox>(&dlg, "cboDenNozM")->currentIndex(), c.shown);
        EXPECT_EQ(Enabled(&dlg, "txtDenM"), c.shown <= 0);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gVessel[1].LevM.DenSrc, c.stored);
    }
    frmVessel dlg(1);
    Choose(&dlg, "cboDenNozM", "3");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gVessel[1].LevM.DenSrc, "3");
}

TEST_F(FrmVesselTest, LineLabelsShowConnectedLinesOnly) {
    nPipe = 3;  // line 4 exists in the array but not in the project
    gVessel[1].NozIn[1].Line = 3;
    gVessel[1].NozIn[2].Line = 4;
    gVessel[1].NozOut[1].Line = -2;
    frmVessel dlg(1);
    EXPECT_EQ(Text(&dlg, "lblLineIn1"), "L-3");
    EXPECT_EQ(Text(&dlg, "lblLineIn2"), "");
    EXPECT_EQ(Text(&dlg, "lblLineOut1"), "");
    EXPECT_EQ(Text(&dlg, "lblLineOut2"), "");
}

TEST_F(FrmVesselTest, UnitsConvertEveryPageAndTheLabelsFollow) {
    VesselRec& v = gVessel[1];
    v.Elev = 10;
    v.Pres.Input = "10;;20";
    v.LevL.Level.Input = "2;3";
    v.LevL.Den = 800;
    v.NozOut[2].RelElev = 1.5;
    v.NozOut[2].RelPres = 1234.5;
    v.NozIn[1].Den = 1000;
    frmVessel dlg(1);
    EXPECT_EQ(Text(&dlg, "txtOutRelPres2"), "1,234.5");
    EXPECT_EQ(Text(&dlg, "lblUnitsRelPres"), "(kPa)");
    EXPECT_EQ(Text(&dlg, "lblUnitsRelPres2"), "(kPa)");
    EXPECT_EQ(Text(&dlg, "lblUnitsLevel"), "(m)");
    EXPECT_EQ(Text(&dlg, "lblUnitsDen2"), "(kg/m3)");
    Choose(&dlg, "cboUnitsElev", "ft");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "32.8084");
    EXPECT_EQ(Text(&dlg, "lblUnitsRelElev2"), "(ft)");
    Choose(&dlg, "cboUnitsElev", "m");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    EXPECT_EQ(Text(&dlg, "txtLevelL"), "2.0;3.0");
    EXPECT_EQ(Text(&dlg, "txtOutRelElev2"), "1.5");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "txtPresInput"), "0.1;;0.2");
    EXPECT_EQ(Text(&dlg, "lblUnitsRelPres2"), "(bar)");
    Choose(&dlg, "cboUnitsDen", "lb/ft3");
    EXPECT_EQ(Text(&dlg, "lblUnitsDen"), "(lb/ft3)");
    EXPECT_EQ(Text(&dlg, "lblDenIn1"), "62.428");
    SetText(&dlg, "txtPresInput", "0.5;;0.6");
    SetText(&dlg, "txtInRelPres3", "0.1");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(v.Pres.Input, "50;;60");
    EXPECT_EQ(v.LevL.Level.Input, "2;3");
    EXPECT_NEAR(v.LevL.Den, 800, 1e-9);
    EXPECT_DOUBLE_EQ(v.Elev, 10);
    EXPECT_NEAR(v.NozOut[2].RelPres, 1234.5, 1e-9);
    EXPECT_NEAR(v.NozIn[3].RelPres, 10, 1e-9);
    EXPECT_DOUBLE_EQ(v.NozIn[1].Den, 1000);  // results are never written
}

TEST_F(FrmVesselTest, BritishUnitsAndALengthUnitTheListLacks) {
    gVessel[1].Elev = 10;
    UseUnits("British");
    {
        frmVessel dlg(1);
        EXPECT_EQ(Text(&dlg, "txtElevation"), "32.8084");
        EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "psig");
    }
    UnitsLen = "mm";
    frmVessel dlg(1);
    EXPECT_EQ(Text(&dlg, "cboUnitsElev"), "m");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    EXPECT_EQ(Text(&dlg, "lblUnitsLevel"), "(m)");
}

// A type without a nozzle that a line is connected at is refused, naming the lines: the
// connection is never dropped on one side only. Stale references there are cleared.
TEST_F(FrmVesselTest, ATypeLackingAConnectedNozzleIsRefusedNamingTheLines) {
    struct Case {
        const char* stored;
        const char* chosen;  // nullptr: left as shown
        std::string message;
    } cases[] = {
        {"Column", "Vertical",
         "Error! A Vertical vessel has no nozzle 3 or 4. Move line(s) L-3, L-4, index 2, index 1 "
         "to "
         "other nozzles first."},
        {"Column", "Horizontal",
         "Error! A Horizontal vessel has no nozzle 4. Move line(s) index 2, index 1 to other "
         "nozzles "
         "first."},
        {"Vertical", nullptr,
         "Error! A Vertical vessel has no nozzle 3 or 4. Move line(s) L-3, L-4, index 2, index 1 "
         "to "
         "other nozzles first."},
        {"Sphere", nullptr,
         "Error! A Vertical vessel has no nozzle 3 or 4. Move line(s) L-3, L-4, index 2, index 1 "
         "to "
         "other nozzles first."},
        {"Tank", "Column", ""},
        {"Column", nullptr, ""},
    };
    test::SetLineNumber(1, " ");
    test::SetLineNumber(2, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + (c.chosen ? c.chosen : ""));
        host_.messages.clear();
        gDirty = 0;
        VesselRec& v = gVessel[1];
        v.Type = c.stored;
        v.NozIn[3].Line = 3;
        v.NozOut[3].Line = 4;
        v.NozIn[4].Line = 2;
        v.NozOut[4].Line = 1;
        v.NozIn[1].Line = 1;
        const std::string before = WriteDataText();
        frmVessel dlg(1);
        if (c.chosen) Choose(&dlg, "cboType", c.chosen);
        if (!c.message.empty()) {
            EXPECT_FALSE(dlg.TryOK());
            EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
            EXPECT_EQ(host_.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(WriteDataText(), before);
            continue;
        }
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(v.Type, "Column");
        EXPECT_EQ(v.NozIn[3].Line, 3);
        EXPECT_EQ(v.NozOut[4].Line, 1);
    }

    // Only lines of the project count: references past the lines, or none, pass and go.
    VesselRec& v = gVessel[1];
    v.Type = "Column";
    v.NozIn[3].Line = 0;
    v.NozOut[3].Line = 9;
    v.NozIn[4].Line = -1;
    v.NozOut[4].Line = 0;
    frmVessel dlg(1);
    Choose(&dlg, "cboType", "Tank");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(v.Type, "Tank");
    EXPECT_EQ(v.NozOut[3].Line, 0);
    EXPECT_EQ(v.NozIn[4].Line, 0);
    EXPECT_EQ(v.NozIn[1].Line, 1);
}

TEST_F(FrmVesselTest, BlankBoxesStoreZeroAndFlowsFromHmbIsKept) {
    VesselRec& v = gVessel[1];
    v.Elev = 3;
    v.LevH.Den = 900;
    v.NozIn[2].RelElev = 1;
    v.NozOut[4].RelPres = 5;
    v.WSpec = 1;  // any non-zero flag reads as ticked
    {
        frmVessel dlg(1);
        EXPECT_TRUE(Child<QCheckBox>(&dlg, "chkFlowSpec")->isChecked());
        for (const char* n : {"txtElevation", "txtDenH", "txtInRelElev2", "txtOutRelPres4"})
            SetText(&dlg, n, " ");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(v.Elev, 0);
    EXPECT_EQ(v.LevH.Den, 0);
    EXPECT_EQ(v.NozIn[2].RelElev, 0);
    EXPECT_EQ(v.NozOut[4].RelPres, 0);
    EXPECT_EQ(v.WSpec, 1);  // left as loaded
    frmVessel dlg(1);
    EXPECT_EQ(Text(&dlg, "txtDenH"), "0.0");
    Child<QCheckBox>(&dlg, "chkFlowSpec")->setChecked(false);
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(v.WSpec, 0);
}

TEST_F(FrmVesselTest, BadInputIsRefusedAndNothingChanges) {
    gVessel[2].Number = "V-2";
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtNumber", "V\"1", "Invalid text entry (Dbl quotes not allowed)."},
        {"txtNumber", "V-2", "Error! Equipment number not unique."},
        {"txtOutRelElev2", "100000",
         "Outlet nozzle 2 elevation is invalid (100,000.0): its domain is 0.0 to below 100,000.0 "
         "m."},
        {"txtInRelElev1", "abc", "Error during input checking. Invalid input= abc ."},
        {"txtInRelPres4", "C", "Error during input checking. Invalid input= C ."},
        {"txtInRelPres1", "2e6",
         "Inlet nozzle 1 relative pressure is invalid (2,000,000.0): its domain is -1,000,000.0 to "
         "1,000,000.0 kPa."},
        {"txtElevation", "-100000",
         "Elevation is invalid (-100,000.0): its domain is above -100,000.0 and below 100,000.0 "
         "m."},
        {"txtDenM", "-1",
         "Medium level density is invalid (-1.0): its domain is 0.0 to 25,000.0 kg/m3."},
        {"txtPresInput", "100;abc", "Error during input checking. Invalid input= abc ."},
        {"txtPresInput", "-500",
         "Pressure of case 1 is invalid (-500.0): it lies at or below zero absolute, -101.325 "
         "kPag."},
        {"txtLevelH", "1;1O0", "Error during input checking. Invalid input= 1O0 ."},
        {"txtLevelL", "200000",
         "Light level of case 1 is invalid (200,000.0): its domain is 0.0 to below 100,000.0 m."},
        // A layer's top stands above the vessel's bottom.
        {"txtLevelH", "-2",
         "Heavy level of case 1 is invalid (-2.0): its domain is 0.0 to below 100,000.0 m."},
        // A nozzle a line meets stands above the vessel's bottom, in the unit shown.
        {"txtOutRelElev2", "-1",
         "Outlet nozzle 2 elevation is invalid (-1.0): its domain is 0.0 to below 100,000.0 m."},
        {"txtDenM", "30000",
         "Medium level density is invalid (30,000.0): its domain is 0.0 to 25,000.0 kg/m3."},
        {"txtInRelElev1", "-0.5",
         "Inlet nozzle 1 elevation is invalid (-0.5): its domain is 0.0 to below 100,000.0 m."},
    };
    gVessel[1].NozOut[2].Line = 3;
    gVessel[1].NozIn[1].Line = 4;
    gVessel[1].LevM.DenSrc.clear();  // the medium layer's own density counts
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        host_.messages.clear();
        gDirty = 0;
        const std::string before = WriteDataText();
        frmVessel dlg(1);
        SetText(&dlg, c.box, c.text);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(WriteDataText(), before);
        EXPECT_EQ(gDirty, 0);
    }
}

// An outlet on the wrong side of the level the case gives is asked about at OK, in the run's
// words and in the box's unit: the vapour outlet (1) below it, a liquid outlet (2) above it.
// Cancel keeps the dialog open and stores nothing; OK keeps what was typed.
TEST_F(FrmVesselTest, AnOutletOnTheWrongSideOfTheLevelIsAskedAbout) {
    gVessel[1].NozOut[1].Line = 3;
    gVessel[1].NozOut[2].Line = 4;
    const struct {
        const char* units;
        const char* box;
        const char* typed;
        const char* said;
    } cases[] = {
        {"Metric", "txtOutRelElev1", "0.5",
         "Warning! Vapour outlet 1 elevation (0.5 m) is below its liquid level of case 1 (1.0 "
         "m).\r\n"
         "Field: Outlet nozzles - 1 - L-3 - Rel Elev"},
        {"British", "txtOutRelElev1", "3",
         "Warning! Vapour outlet 1 elevation (3.0 ft) is below its liquid level of case 1 "
         "(3.28084 ft).\r\nField: Outlet nozzles - 1 - L-3 - Rel Elev"},
        {"Metric", "txtOutRelElev2", "1.5",
         "Warning! Liquid outlet 2 elevation (1.5 m) is above its liquid level of case 1 (1.0 "
         "m).\r\n"
         "Field: Outlet nozzles - 2 - L-4 - Rel Elev"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.box);
        UseUnits(c.units);
        gVessel[1].NozOut[1].RelElev = 2;
        gVessel[1].NozOut[2].RelElev = 0;
        gVessel[1].LevH.Level.Input = "1";
        const std::string before = WriteDataText();
        frmVessel dlg(1);
        SetText(&dlg, c.box, c.typed);
        host_.messages.clear();
        host_.script = {MsgAnswer::Cancel};
        EXPECT_FALSE(dlg.TryOK());
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text,
                  std::string(c.said) + "\r\nPress OK to keep it, Cancel to change it.");
        EXPECT_EQ(WriteDataText(), before);
        host_.script = {MsgAnswer::OK};
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_NE(WriteDataText(), before);
    }
}

// A nozzle no line meets holds no height the run reads: any elevation within the bounds.
TEST_F(FrmVesselTest, NozzleWithoutALineMayStandBelowTheBottom) {
    frmVessel dlg(1);
    SetText(&dlg, "txtOutRelElev4", "-2");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gVessel[1].NozOut[4].RelElev, -2);
}

}  // namespace
}  // namespace nolv
