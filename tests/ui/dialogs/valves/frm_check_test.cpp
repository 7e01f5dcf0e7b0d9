// The check valve dialog: calculated pressures in the chosen unit, L/D and elevation.

#include "ui/dialogs/valves/frm_check.h"

#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Choose;
using test::SetText;
using test::Text;

class FrmCheckTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Check);
    }
};

TEST_F(FrmCheckTest, PressuresShowUngroupedAndFollowTheUnit) {
    gCheck[1].Pin.Calc = 250;
    gCheck[1].DP.Calc = 1234.5;
    gCheck[1].Pout.Calc = 0;
    gCheck[1].NozIn.Line = 4;
    gCheck[1].NozOut.Line = 7;
    frmCheck dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Check Valve Input");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 4/7");
    EXPECT_EQ(Text(&dlg, "lblPresInCalc"), "250.0");
    EXPECT_EQ(Text(&dlg, "lblPresdPCalc"), "1234.5");
    EXPECT_EQ(Text(&dlg, "txtLD"), "100.0");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "lblPresInCalc"), "2.5");
    EXPECT_EQ(Text(&dlg, "lblPresdPCalc"), "12.345");
    EXPECT_EQ(Text(&dlg, "lblPresOutCalc"), "0.0");
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gCheck[1].Pin.Calc, 250);  // results are never stored
}

TEST_F(FrmCheckTest, ElevationTypedInFeetIsStoredInMetres) {
    {
        frmCheck dlg(1);
        Choose(&dlg, "cboUnitsElev", "ft");
        SetText(&dlg, "txtElevation", "10");
        Choose(&dlg, "cboUnitsElev", "m");
        EXPECT_EQ(Text(&dlg, "txtElevation"), "3.048");
        ASSERT_TRUE(dlg.TryOK());
    }
    EXPECT_DOUBLE_EQ(gCheck[1].Elev, 3.048);
}

TEST_F(FrmCheckTest, LengthOverDiameterIsANonNegativeNumber) {
    struct Case {
        const char* text;
        const char* message;  // "" when accepted
        double stored;
    } cases[] = {
        {"1,000", "", 1000},
        {"", "", 0},
        {"35.5", "", 35.5},
        {"-1", "L/D is invalid (-1): its domain is 0 to below 1E+09.", 0},
        {"abc", "Error during input checking. Invalid input= abc .", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host_.messages.clear();
        gCheck[1].LD = 100;
        const std::string before = WriteDataText();
        frmCheck dlg(1);
        SetText(&dlg, "txtLD", c.text);
        const bool ok = dlg.TryOK();
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        if (ok) {
            EXPECT_DOUBLE_EQ(gCheck[1].LD, c.stored);
        } else {
            EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

}  // namespace
}  // namespace nolv
