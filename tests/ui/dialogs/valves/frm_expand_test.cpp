// The reducer dialog: angle, elevation, and the last run's pressures, K and line sizes.

#include "ui/dialogs/valves/frm_expand.h"

#include "support/line_setup.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Choose;
using test::SetText;
using test::Text;

class FrmExpandTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (int i = 0; i < 16; ++i) AddItem(Kind::Pipe);
        AddItem(Kind::Expand);
        AddItem(Kind::Expand);
    }
};

TEST_F(FrmExpandTest, ShowsTheLastRunAndTheSizesOfBothLines) {
    ExpandRec& r = gExpand[2];
    r.NozIn.Line = 15;
    r.NozOut.Line = 16;
    test::SetLineSize(15, "6");
    test::SetLineSize(16, "4");
    r.Pin.Calc = 150;
    r.Pout.Calc = 140;
    r.DP.Calc = 10;
    r.DPPerm = 2.5;
    r.K = 0.123456;
    r.Choke = kTrue;
    frmExpand dlg(2);
    EXPECT_EQ(dlg.windowTitle(), "Reducer/Expander Input");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 2 - 15/16");
    EXPECT_EQ(Text(&dlg, "lblSizeIn"), "6");
    EXPECT_EQ(Text(&dlg, "lblSizeOut"), "4");
    EXPECT_EQ(Text(&dlg, "lblK"), "0.1235");
    EXPECT_EQ(Text(&dlg, "lblChoked"), "Choked");
    EXPECT_EQ(Text(&dlg, "lblPresInCalc"), "150.0");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "lblPresInCalc"), "1.5");
    EXPECT_EQ(Text(&dlg, "lbldPperm"), "0.025");
    r.NozOut.Line = 40;  // a stale index shows no size
    frmExpand stale(2);
    EXPECT_EQ(Text(&stale, "lblSizeOut"), "");
}

TEST_F(FrmExpandTest, AngleFromZeroToOneHundredEighty) {
    struct Case {
        const char* text;
        bool ok;
        double stored;
    } cases[] = {
        {"", true, 180},  {"0", true, 0},      {"180", true, 180}, {"37.5", true, 37.5},
        {"-1", false, 0}, {"180.5", false, 0}, {"abc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gExpand[1].Angle = 90;
        const std::string before = WriteDataText();
        frmExpand dlg(1);
        SetText(&dlg, "txtAngle", c.text);
        EXPECT_EQ(dlg.TryOK(), c.ok);
        if (c.ok) {
            EXPECT_EQ(gExpand[1].Angle, c.stored);
        } else {
            EXPECT_EQ(WriteDataText(), before);
            EXPECT_EQ(
                Text(&dlg, "lblHelp"),
                c.text == std::string("abc")
                    ? "Error during input checking. Invalid input= abc ."
                    : "Angle is invalid (" + std::string(c.text) + "): its domain is 0 to 180.");
        }
    }
}

TEST_F(FrmExpandTest, OkStoresOnlyItsInputs) {
    ExpandRec& r = gExpand[1];
    r.Type = -2;
    r.K = 0.75;
    r.Choke = kTrue;
    r.DP.Input = "3";
    {
        frmExpand dlg(1);
        Choose(&dlg, "cboUnitsElev", "ft");
        SetText(&dlg, "txtElevation", "10");
        SetText(&dlg, "txtAngle", "30");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(r.Type, -2);
    EXPECT_EQ(r.K, 0.75);
    EXPECT_EQ(r.Choke, kTrue);
    EXPECT_EQ(r.DP.Input, "3");
    EXPECT_DOUBLE_EQ(r.Elev, 3.048);
    EXPECT_EQ(r.Angle, 30);
}

}  // namespace
}  // namespace nolv
