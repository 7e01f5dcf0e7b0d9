// The miscellaneous dialog: pressure and rating greying, the rating checks and defaults, K and
// L/D, the mass ratio, the per-case pressures and unit lists.

#include "ui/dialogs/vessels/frm_misc.h"

#include <QCheckBox>
#include <QFocusEvent>

#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmMiscTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Misc);
        AddItem(Kind::Misc);
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
};

TEST_F(FrmMiscTest, NewItemOpensWithTheRatingBoxesClosed) {
    frmMisc dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Miscellaneous Input");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Delete Pressure Drop to enter Rating dP.");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "0.0");
    for (const char* n : {"txtRatingdP", "txtRatingFlow", "txtRatingDen"})
        EXPECT_FALSE(Enabled(&dlg, n)) << n;
    EXPECT_EQ(Text(&dlg, "txtRatingFlow"), "1,000.0");  // 1 t/h in kg/h
    EXPECT_EQ(Text(&dlg, "txtMassBal"), "1");
    SetText(&dlg, "txtPresdPInput", "");
    for (const char* n : {"txtRatingdP", "txtRatingFlow", "txtRatingDen"})
        EXPECT_TRUE(Enabled(&dlg, n)) << n;
}

TEST_F(FrmMiscTest, DropInletOutletAndRatingDpKeepAtMostTwoPressuresTypable) {
    // D I O R filled -> drop, inlet, outlet, rating (flow and density follow the rating).
    struct Case {
        const char* dior;
        bool dp, in, out, rating;
    } cases[] = {
        {"0000", 1, 1, 1, 1}, {"1000", 1, 1, 1, 0}, {"0001", 0, 1, 1, 1},
        {"0110", 0, 1, 1, 0}, {"1100", 1, 1, 0, 0}, {"1010", 1, 0, 1, 0},
        {"0101", 0, 1, 0, 1}, {"0011", 0, 0, 1, 1}, {"1111", 1, 1, 1, 1},
    };
    const char* boxes[] = {"txtPresdPInput", "txtPresInInput", "txtPresOutInput", "txtRatingdP"};
    const char* values[] = {"20", "300", "280", "15"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dior);
        frmMisc dlg(1);
        for (const char* b : boxes) SetText(&dlg, b, "");
        for (int i = 0; i < 4; ++i)
            if (c.dior[i] == '1') SetText(&dlg, boxes[i], values[i]);
        EXPECT_EQ(Enabled(&dlg, "txtPresdPInput"), c.dp);
        EXPECT_EQ(Enabled(&dlg, "txtPresInInput"), c.in);
        EXPECT_EQ(Enabled(&dlg, "txtPresOutInput"), c.out);
        EXPECT_EQ(Enabled(&dlg, "txtRatingdP"), c.rating);
        EXPECT_EQ(Enabled(&dlg, "txtRatingFlow"), c.rating);
        EXPECT_EQ(Enabled(&dlg, "txtRatingDen"), c.rating);
    }
}

TEST_F(FrmMiscTest, ARecordWithDropAndInletOpensWithTheOutletDisabled) {
    gMisc[1].DP.Input = "20";
    gMisc[1].Pin.Input = "300";
    frmMisc dlg(1);
    EXPECT_FALSE(Enabled(&dlg, "txtPresOutInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtPresInInput"));
}

TEST_F(FrmMiscTest, RatingKAndRatioStores) {
    struct Case {
        const char *dp, *ratDP, *flow, *den, *k, *ld, *ratio;
        const char *storedRatDP, *storedK, *storedLD;
        double storedFlow, storedDen, storedRatio;
    } cases[] = {
        // Shown in kPag, kg/h and kg/m3.
        {"", "", "", "", "", "", "", "", "", "", 1, 1000, 1},
        {"", "15", "2,000", "800", "", "", "0.5", "15", "", "", 2, 800, 0.5},
        {"", "", "-500", "", "", "", "", "", "", "", -0.5, 1000, 1},
        {"5", "", "", "", "3", "", "", "", "3", "0", 1, 1000, 1},
        {"5", "", "", "", "", "1,234", "", "", "0", "1234", 1, 1000, 1},
        {"5", "", "", "", " ", " ", "", "", "", "", 1, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ratDP) + "|" + c.k + "|" + c.ld);
        frmMisc dlg(1);
        SetText(&dlg, "txtPresdPInput", c.dp);
        SetText(&dlg, "txtRatingdP", c.ratDP);
        SetText(&dlg, "txtRatingFlow", c.flow);
        SetText(&dlg, "txtRatingDen", c.den);
        SetText(&dlg, "txtK", c.k);
        SetText(&dlg, "txtLD", c.ld);
        SetText(&dlg, "txtMassBal", c.ratio);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gMisc[1].RatDP, c.storedRatDP);
        EXPECT_EQ(gMisc[1].K, c.storedK);
        EXPECT_EQ(gMisc[1].LD, c.storedLD);
        EXPECT_DOUBLE_EQ(gMisc[1].RatFlow, c.storedFlow);
        EXPECT_DOUBLE_EQ(gMisc[1].RatDen, c.storedDen);
        EXPECT_DOUBLE_EQ(gMisc[1].MasBal, c.storedRatio);
    }
}

TEST_F(FrmMiscTest, UnitsConvertAndOkStoresInternalUnits) {
    gMisc[1].NozIn.RelElev = 10;
    gMisc[1].DP.Input = "10;;20";
    gMisc[1].DP.Calc = 1234.5;
    gMisc[1].VolBal = kTrue;
    frmMisc dlg(1);
    EXPECT_EQ(Text(&dlg, "lblPresdPCalc"), "1,234.5");
    EXPECT_TRUE(Child<QCheckBox>(&dlg, "chkVolBal")->isChecked());
    Choose(&dlg, "cboUnitsElev", "ft");
    EXPECT_EQ(Text(&dlg, "txtElevIn"), "32.8084");
    Choose(&dlg, "cboUnitsElev", "m");
    EXPECT_EQ(Text(&dlg, "txtElevIn"), "10.0");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "0.1;;0.2");
    SetText(&dlg, "txtPresdPInput", "0.5;;0.6");
    Choose(&dlg, "cboUnitsFlow", "t/h");
    EXPECT_EQ(Text(&dlg, "txtRatingFlow"), "1.0");
    Child<QCheckBox>(&dlg, "chkVolBal")->setChecked(false);
    SetText(&dlg, "txtElevOut", "");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gMisc[1].DP.Input, "50;;60");
    EXPECT_DOUBLE_EQ(gMisc[1].NozIn.RelElev, 10);
    EXPECT_DOUBLE_EQ(gMisc[1].NozOut.RelElev, 0);
    EXPECT_EQ(gMisc[1].VolBal, 0);
}

TEST_F(FrmMiscTest, AnElevationThatIsNoNumberSurvivesAUnitChangeAndIsRefused) {
    gMisc[1].NozOut.RelElev = 10;
    const std::string before = WriteDataText();
    frmMisc dlg(1);
    SetText(&dlg, "txtElevIn", "abc");
    Choose(&dlg, "cboUnitsElev", "ft");
    EXPECT_EQ(Text(&dlg, "txtElevIn"), "abc");
    EXPECT_EQ(Text(&dlg, "lblHelp").rfind("Error = ", 0), 0u) << Text(&dlg, "lblHelp");
    EXPECT_EQ(Text(&dlg, "txtElevOut"), "32.8084");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error during input checking. Invalid input= abc .");
    EXPECT_EQ(WriteDataText(), before);
    SetText(&dlg, "txtElevIn", "3.28083989501312");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_NEAR(gMisc[1].NozIn.RelElev, 1, 1e-12);
    EXPECT_NEAR(gMisc[1].NozOut.RelElev, 10, 1e-8);
}

TEST_F(FrmMiscTest, RatingWithKOrLDIsPointedOutWhileTyping) {
    frmMisc dlg(1);
    SetText(&dlg, "txtPresdPInput", "");
    SetText(&dlg, "txtRatingdP", "15");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Delete Pressure Drop to enter Rating dP.");
    SetText(&dlg, "txtLD", "3");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error. Enter rating dP OR equipment K + L/D.");
    dlg.SetHelp("");
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Child<QWidget>(&dlg, "txtK"), &in);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error. Enter rating dP OR equipment K + L/D.");
}

TEST_F(FrmMiscTest, BadInputIsRefusedAndNothingChanges) {
    gMisc[2].Number = "X-2";
    gMisc[1].NozOut.Line = AddItem(Kind::Pipe);  // the outlet elevation is read
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        std::string message;
    } cases[] = {
        {{{"txtNumber", "X\"1"}}, "Invalid text entry (Dbl quotes not allowed)."},
        {{{"txtNumber", "X-2"}}, "Error! Equipment number not unique."},
        {{{"txtElevOut", "-100000"}},
         "Outlet elevation is invalid (-100,000.0): its domain is above -100,000.0 and below "
         "100,000.0 m."},
        {{{"txtPresInInput", "abc"}}, "Error during input checking. Invalid input= abc ."},
        {{{"txtPresdPInput", "5"}, {"txtPresInInput", "300"}, {"txtPresOutInput", "290"}},
         "Specify 0 to 2 of the pressures."},
        {{{"txtPresdPInput", ""},
          {"txtPresInInput", "300"},
          {"txtPresOutInput", "290"},
          {"txtRatingdP", "5"}},
         "Specify 0 to 2 of the pressures."},
        // One relation of the run: a rating point or a K and L/D.
        {{{"txtPresdPInput", ""}, {"txtRatingdP", "5"}, {"txtK", "2"}},
         "Rated dP is invalid (5.0 kPa): a K or L/D is given too."},
        {{{"txtPresdPInput", ""}, {"txtRatingdP", "5"}, {"txtRatingDen", ""}},
         "Density required with rating dP."},
        {{{"txtPresdPInput", ""}, {"txtRatingdP", "5"}, {"txtRatingDen", "0"}},
         "Rated density is invalid (0.0): its domain is above 0.0 and up to 25,000.0 kg/m3."},
        {{{"txtPresdPInput", ""}, {"txtRatingdP", "5"}, {"txtRatingFlow", ""}},
         "Flow required with rating dP."},
        {{{"txtPresdPInput", ""}, {"txtRatingdP", "0"}},
         "Rated dP is invalid (0.0): its domain is above 0.0 and below 1,000,000.0 kPa."},
        // No drop a plant holds; one below 0 is only warned about (the flow may run against
        // the drawing).
        {{{"txtPresdPInput", "5;-2e6"}},
         "Pressure drop of case 2 is invalid (-2,000,000.0): its domain is -1,000,000.0 to "
         "1,000,000.0 kPa."},
        {{{"txtPresdPInput", ""}, {"txtRatingdP", "x"}},
         "Error during input checking. Invalid input= x ."},
        {{{"txtK", "-1"}}, "K is invalid (-1): its domain is 0 to below 1E+09."},
        {{{"txtLD", "1O"}}, "Error during input checking. Invalid input= 1O ."},
        {{{"txtMassBal", "0"}}, "Invalid input (0.00001 to 1000 000 000)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" ") + c.typed.front().first);
        host_.messages.clear();
        gDirty = 0;
        const std::string before = WriteDataText();
        frmMisc dlg(1);
        for (const auto& [box, text] : c.typed) SetText(&dlg, box, text);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(WriteDataText(), before);
        EXPECT_EQ(gDirty, 0);
    }
}

}  // namespace
}  // namespace nolv
