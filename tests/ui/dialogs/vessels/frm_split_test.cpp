// The junction dialog: the per-case pressure in the pressure unit and the one elevation that
// OK writes into all eight nozzles.

#include "ui/dialogs/vessels/frm_split.h"

#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Choose;
using test::SetText;
using test::Text;

class FrmSplitTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Junc);
        AddItem(Kind::Junc);
    }
};

TEST_F(FrmSplitTest, PressureInPsigAndElevationInEveryNozzle) {
    gJunc[1].Pres.Calc = 1234.5;
    gJunc[1].NozIn[1].RelElev = 10;
    gJunc[1].NozOut[3].RelElev = 7;  // an old odd value: OK makes all eight alike
    frmSplit dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Junction Input");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1");
    EXPECT_EQ(Text(&dlg, "lblPresCalc"), "1,234.5");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    Choose(&dlg, "cboUnitsPres", "psig");
    SetText(&dlg, "txtPresInput", "350;;400");
    Choose(&dlg, "cboUnitsElev", "ft");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "32.8084");
    SetText(&dlg, "txtElevation", "-3.28083989501312");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    const std::string& p = gJunc[1].Pres.Input;
    const size_t a = p.find(';'), b = p.rfind(';');
    ASSERT_NE(a, std::string::npos);
    EXPECT_EQ(b, a + 1);
    EXPECT_NEAR(std::stod(p.substr(0, a)), 2413.1607, 1e-3);
    EXPECT_NEAR(std::stod(p.substr(b + 1)), 2757.8979, 1e-3);
    EXPECT_DOUBLE_EQ(gJunc[1].Pres.Calc, 1234.5);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_NEAR(gJunc[1].NozIn[m].RelElev, -1, 1e-12) << m;
        EXPECT_NEAR(gJunc[1].NozOut[m].RelElev, -1, 1e-12) << m;
    }
}

// The elevation shown is the one the run takes, that of the nozzles a line meets: OK without a
// change keeps it in every nozzle.
TEST_F(FrmSplitTest, ShowsTheElevationOfTheNozzlesALineMeets) {
    SetJuncElev(gJunc[1], 5);
    gJunc[1].NozIn[1].RelElev = 0;  // no line meets it
    gJunc[1].NozIn[2].Line = 1;
    gJunc[1].NozOut[1].Line = 1;
    frmSplit dlg(1);
    EXPECT_EQ(Text(&dlg, "txtElevation"), "5.0");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(gJunc[1].NozIn[m].RelElev, 5) << m;
        EXPECT_EQ(gJunc[1].NozOut[m].RelElev, 5) << m;
    }
}

TEST_F(FrmSplitTest, EmptyPressureAndElevationStoreEmptyAndZero) {
    gJunc[1].Pres.Input = "500";
    gJunc[1].NozIn[1].RelElev = 4;
    frmSplit dlg(1);
    SetText(&dlg, "txtPresInput", "");
    SetText(&dlg, "txtElevation", " ");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gJunc[1].Pres.Input, "");
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(gJunc[1].NozOut[m].RelElev, 0) << m;
}

TEST_F(FrmSplitTest, BadInputIsRefusedAndNothingChanges) {
    gJunc[2].Number = "J-2";
    gJunc[1].NozIn[1].Line = AddItem(Kind::Pipe);  // its elevation is read
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtNumber", "J-2", "Error! Equipment number not unique."},
        {"txtName", "\"", "Invalid text entry (Dbl quotes not allowed)."},
        {"txtElevation", "100000",
         "Elevation is invalid (100,000.0): its domain is above -100,000.0 and below 100,000.0 "
         "m."},
        {"txtPresInput", "350;-200",
         "Pressure of case 2 is invalid (-200.0): it lies at or below zero absolute, -101.325 "
         "kPag."},
        {"txtElevation", "1O", "Error during input checking. Invalid input= 1O ."},
        {"txtPresInput", "350;abc", "Error during input checking. Invalid input= abc ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        host_.messages.clear();
        gDirty = 0;
        const std::string before = WriteDataText();
        frmSplit dlg(1);
        SetText(&dlg, c.box, c.text);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(WriteDataText(), before);
        EXPECT_EQ(gDirty, 0);
    }
}

}  // namespace
}  // namespace nolv
