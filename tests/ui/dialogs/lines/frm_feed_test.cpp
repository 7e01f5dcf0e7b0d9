// The feed and product dialogs and the user-equation frame they share with the line dialog.

#include "ui/dialogs/lines/frm_feed.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmFeedTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Feed);
        AddItem(Kind::Feed);
        AddItem(Kind::Prod);
        AddItem(Kind::Pipe);
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
};

TEST_F(FrmFeedTest, NewFeedShowsItsPressuresOpenInTheDisplayUnit) {
    frmFeed dlg(1, false);
    EXPECT_EQ(dlg.windowTitle(), "Feed Input");
    EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "kPag");
    EXPECT_EQ(Text(&dlg, "txtPresInput"), "400.0");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "0.0");
    EXPECT_TRUE(Enabled(&dlg, "txtPresInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtPresdPInput"));
    EXPECT_EQ(Text(&dlg, "cboType"), "Pipe");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 0");
}

TEST_F(FrmFeedTest, ProductGreysTheThirdPressureOnlyWhileTheOtherTwoHoldText) {
    frmFeed dlg(1, true);
    EXPECT_EQ(Text(&dlg, "txtPresInput"), "50.0");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "0.0");
    EXPECT_FALSE(Enabled(&dlg, "txtPresInInput"));
    SetText(&dlg, "txtPresdPInput", " ");
    EXPECT_TRUE(Enabled(&dlg, "txtPresInInput"));
    SetText(&dlg, "txtPresInInput", "30");
    EXPECT_FALSE(Enabled(&dlg, "txtPresdPInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtPresInput"));
}

TEST_F(FrmFeedTest, ProductWithAllThreePressuresOfOneCaseIsRefused) {
    gProd[1].Pin.Input = "20;";
    gProd[1].Pout.Input = "50;50";
    gProd[1].DP.Input = "0;0";
    const std::string before = WriteDataText();
    {
        frmFeed dlg(1, true);
        // Nothing with text is greyed, so it can be seen and cleared.
        EXPECT_TRUE(Enabled(&dlg, "txtPresInput"));
        EXPECT_TRUE(Enabled(&dlg, "txtPresInInput"));
        EXPECT_TRUE(Enabled(&dlg, "txtPresdPInput"));
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), "Specify 0 to 2 of the pressures.");
        EXPECT_EQ(WriteDataText(), before);
        // Case 1 without the loss passes; case 2 never had a pipe-outlet pressure.
        SetText(&dlg, "txtPresdPInput", ";0");
        EXPECT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gProd[1].DP.Input, ";0");
    EXPECT_EQ(gProd[1].Pin.Input, "20;");
}

TEST_F(FrmFeedTest, ElevationsMustLieStrictlyWithinAHundredThousand) {
    const std::string elev =
        "Elevation is invalid (100,000.0): its domain is above -100,000.0 and below 100,000.0 m.";
    const std::string noz =
        "Nozzle elevation is invalid (100,000.0): its domain is above -100,000.0 and below "
        "100,000.0 m.";
    struct Case {
        const char* box;
        const char* text;
        std::string message;  // "" stored
        double stored;
    } cases[] = {
        {"txtElevation", "100000", elev, 0},
        {"txtElevation", "-100000",
         "Elevation is invalid (-100,000.0): its domain is above -100,000.0 and below 100,000.0 m.",
         0},
        {"txtElevation", "99999.9", "", 99999.9},
        {"txtElevation", "-99999.9", "", -99999.9},
        {"txtElevation", "  ", "", 0},
        {"txtOutRelElev", "100000", noz, 0},
        {"txtOutRelElev", "-99999.9", "", -99999.9},
    };
    // The nozzle's elevation is read where a line meets it.
    gFeed[1].Noz.Line = AddItem(Kind::Pipe);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        host_.messages.clear();
        gFeed[1].Elev = 5;
        gFeed[1].Noz.RelElev = 5;
        const std::string before = WriteDataText();
        frmFeed dlg(1, false);
        SetText(&dlg, c.box, c.text);
        EXPECT_EQ(dlg.TryOK(), c.message.empty());
        if (c.message.empty()) {
            const double v =
                std::string(c.box) == "txtElevation" ? gFeed[1].Elev : gFeed[1].Noz.RelElev;
            EXPECT_NEAR(v, c.stored, 1e-9);
        } else {
            EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
            ASSERT_EQ(host_.messages.size(), 1u);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(FrmFeedTest, ElevationUnitMissingFromTheListRefusesOkUntilOneIsChosen) {
    UnitsLen = "yd";  // only an edited settings file gives this
    gFeed[1].Elev = 2;
    frmFeed dlg(1, false);
    EXPECT_EQ(Text(&dlg, "cboUnitsElev"), "");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "2");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error during input checking. Invalid input= 2 .");
    Choose(&dlg, "cboUnitsElev", "m");
    SetText(&dlg, "txtElevation", "3");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gFeed[1].Elev, 3);
}

TEST_F(FrmFeedTest, DensityShowsInTheDisplayUnitAndFollowsItsSource) {
    UseUnits("British");
    gFeed[1].Level.Den = 1000;
    gFeed[1].Level.DenSrc = "";
    {
        frmFeed dlg(1, false);
        EXPECT_EQ(Text(&dlg, "txtDen"), "62.428");
        EXPECT_EQ(Text(&dlg, "lblUnitsDen"), UnitsDen);
        EXPECT_TRUE(Enabled(&dlg, "txtDen"));
        SetText(&dlg, "txtDen", "");
        ASSERT_TRUE(dlg.TryOK());
    }
    EXPECT_EQ(gFeed[1].Level.Den, 0);
    gFeed[1].Level.Den = 700;
    gFeed[1].Level.DenSrc = "Line";
    {
        frmFeed dlg(1, false);
        EXPECT_FALSE(Enabled(&dlg, "txtDen"));
        ASSERT_TRUE(dlg.TryOK());
    }
    EXPECT_EQ(gFeed[1].Level.Den, 700);
    EXPECT_EQ(gFeed[1].Level.DenSrc, "Line");
    {
        frmFeed dlg(1, false);
        Choose(&dlg, "cboDenNoz", "");
        SetText(&dlg, "txtDen", "abc");
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), "Error during input checking. Invalid input= abc .");
        // A density no liquid has, in the unit shown, is refused as the run refuses it.
        SetText(&dlg, "txtDen", "1900");
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"),
                  "Level density is invalid (1,900.0): its domain is 0.0 to 1,560.7 lb/ft3.");
    }
}

TEST_F(FrmFeedTest, PerCaseInputsStoreCodesInCapitalsAndRefuseWhatIsNoNumber) {
    struct Case {
        const char* pres;
        const char* level;
        bool ok;
        const char* storedPres;  // kPag, typed in barg
        const char* message;
    } cases[] = {
        {"e", "", true, "E", ""},
        {"1;E; ;2", "0;;1", true, "100;E;;200", ""},
        {"abc", "", false, "", "Error during input checking. Invalid input= abc ."},
        {"1;T", "", false, "", "Error during input checking. Invalid input= T ."},
        {"1", "E", false, "", "Error during input checking. Invalid input= E ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pres);
        gFeed[1].Pin.Input = "400";
        const std::string before = WriteDataText();
        frmFeed dlg(1, false);
        Choose(&dlg, "cboUnitsPres", "barg");
        SetText(&dlg, "txtPresInput", c.pres);
        SetText(&dlg, "txtLevel", c.level);
        EXPECT_EQ(dlg.TryOK(), c.ok);
        if (c.ok) {
            EXPECT_EQ(gFeed[1].Pin.Input, c.storedPres);
            EXPECT_EQ(gFeed[1].Level.Level.Input, c.level[0] == '0' ? "0;;1" : "");
        } else {
            EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(FrmFeedTest, CalculatedBoxesShowAMillionWithSeparatorsToSixDigitsWhole) {
    gFeed[1].Pin.Calc = 1234567.891;
    gFeed[1].Pout.Calc = 6543210.123;
    gFeed[1].Noz.Pres = 7654321.5;
    gFeed[1].DP.Calc = -1000000.987;
    for (const char* unit : {"kPag", "psig"}) {
        UnitsPres = unit;
        frmFeed dlg(1, false);
        dlg.show();
        QApplication::processEvents();
        qsizetype longest = 0;
        for (const char* name : {"lblPresCalc", "lblPresNoz", "lblPresOutCalc", "lblPresdPCalc"}) {
            auto* box = Child<QLabel>(&dlg, name);
            longest = std::max(longest, box->text().size());
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                      box->contentsRect().width())
                << name << " cuts " << box->text().toStdString();
        }
        // Six significant digits: a value of millions shows no decimal it does not know.
        if (std::string(unit) == "kPag") {
            EXPECT_EQ(Text(&dlg, "lblPresCalc"), "1,234,570");
            EXPECT_EQ(Text(&dlg, "lblPresdPCalc"), "-1,000,000");
        }
        EXPECT_GE(longest, 9) << unit;
    }
}

TEST_F(FrmFeedTest, UnitSwitchConvertsInputsResultsAndNozzlePressure) {
    gFeed[1].Pin.Input = "100;e;";
    gFeed[1].Pin.Calc = 100;
    gFeed[1].Noz.Pres = 200;
    gFeed[1].Elev = 3.048;
    frmFeed dlg(1, false);
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "txtPresInput"), "1.0;E;");
    EXPECT_EQ(Text(&dlg, "lblPresCalc"), "1.0");
    EXPECT_EQ(Text(&dlg, "lblPresNoz"), "2.0");
    Choose(&dlg, "cboUnitsElev", "ft");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    Choose(&dlg, "cboUnitsPres", "kPag");
    EXPECT_EQ(Text(&dlg, "txtPresInput"), "100.0;E;");
}

TEST_F(FrmFeedTest, HintsOfTheTwoDialogs) {
    struct Case {
        bool product;
        const char* box;
        const char* hint;
        bool keptOnLeave;
    } cases[] = {
        {false, "txtPresInput", "Specify or leave empty to calculate. Enter E to use equation.",
         false},
        {true, "txtPresInput", "Specify or leave empty for program to calculate.", false},
        {true, "txtPresInInput", "Pipe outlet pres. Specify or leave empty.", false},
        {false, "txtPresdPInput", "Inlet pres loss, excluding acceleration or elevation/level.",
         false},
        {true, "txtPresdPInput", "Exit pres drop, excluding elevation/level.", false},
        {false, "txtElevation", "Elevation of Pipe/Tank bottom above grade.", false},
        {true, "txtElevation", "Elevation of Pipe/Tank bottom above grade.", true},
        {true, "txtInRelElev", "Height of nozzle above tank bottom (enter 0 for Pipe).", false},
        {false, "cboDenNoz", "Select top/nothing to enter density. Else use Line density.", false},
        {false, "txtEqnEquipP", "Enter equip number for pres (P).", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        frmFeed dlg(1, c.product);
        QWidget* w = Child<QWidget>(&dlg, c.box);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.hint);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.keptOnLeave ? c.hint : "");
    }
}

TEST_F(FrmFeedTest, TypeOutsideTheListShowsAsPipeAndIsKeptUntilChosen) {
    gFeed[1].Type = "";
    gProd[1].Type = "Vessel";
    {
        frmFeed dlg(1, false);
        EXPECT_EQ(Text(&dlg, "cboType"), "Pipe");  // as the run reads it
        ASSERT_TRUE(dlg.TryOK());
    }
    EXPECT_EQ(gFeed[1].Type, "");
    {
        frmFeed dlg(1, false);
        Choose(&dlg, "cboType", "Tank");
        ASSERT_TRUE(dlg.TryOK());
    }
    EXPECT_EQ(gFeed[1].Type, "Tank");
    frmFeed prod(1, true);
    EXPECT_EQ(Text(&prod, "cboType"), "Vessel");
}

// The equation frame is the same in the three dialogs; the product knows form 5 too.
TEST_F(FrmFeedTest, EquationNumberRoundsHalvesToEvenAndStaysWithinTheForms) {
    struct Case {
        bool product;
        const char* number;
        bool ok;
        int stored;
    } cases[] = {
        {false, "2.5", true, 2}, {false, "3.5", true, 4}, {false, "", true, 0},
        {false, "5", false, 0},  {true, "5", true, 5},    {true, "9", false, 0},
        {false, "-1", false, 0}, {false, "x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.product ? " product" : " feed"));
        auto& arr = c.product ? gProd : gFeed;
        arr[1].Eqn.Number = 2;
        arr[1].Eqn.Eqn3 = 7;
        const std::string before = WriteDataText();
        frmFeed dlg(1, c.product);
        SetText(&dlg, "txtEqnNumber", c.number);
        EXPECT_EQ(dlg.TryOK(), c.ok);
        if (c.ok) {
            EXPECT_EQ(arr[1].Eqn.Number, c.stored);
            EXPECT_EQ(arr[1].Eqn.Eqn3, 7);
        } else {
            const std::string expected = std::string(c.number) == "x"
                                             ? "Error during input checking. Invalid input= x ."
                                             : "Enter equation number (1, 2, etc).";
            EXPECT_EQ(Text(&dlg, "lblHelp"), expected);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(FrmFeedTest, EquationFieldsStoreTrimmedTextsRawConstantsAndNoPlace) {
    gProd[1].Eqn.PLoc = 1;
    gProd[1].Eqn.Eqn3 = 3;
    UseUnits("British");
    {
        frmFeed dlg(1, true);
        EXPECT_EQ(Text(&dlg, "cboEqnPloc"), "Out");
        SetText(&dlg, "txtEqnNumber", "3");
        EXPECT_EQ(Text(&dlg, "lblHelp"), "Eqn 3: P = C2*(1 - (W/C1)^C3), with W=t/h, P=kPaa");
        SetText(&dlg, "txtEqnNumber", "5");
        EXPECT_EQ(Text(&dlg, "lblHelp"),
                  "Eqn 5: dP = C1 + C2*W^2, with P=kPa, W=t/h. Prod dP only");
        SetText(&dlg, "txtEqnEquipW", "  L-7 ");
        SetText(&dlg, "txtEqnEquipP", " V1");
        SetText(&dlg, "txtEqnC1", "10");
        SetText(&dlg, "txtEqnC2", "-2.5");
        SetText(&dlg, "txtEqnC3", "");
        Child<QComboBox>(&dlg, "cboEqnPloc")->setCurrentIndex(-1);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    const EqnRec& e = gProd[1].Eqn;
    EXPECT_EQ(e.Number, 5);
    EXPECT_EQ(e.EquipW, "L-7");
    EXPECT_EQ(e.EquipP, "V1");
    EXPECT_EQ(e.C1, 10);  // kPa and t/h whatever the dialog shows
    EXPECT_EQ(e.C2, -2.5);
    EXPECT_EQ(e.C3, 0);
    EXPECT_EQ(e.PLoc, -1);
    EXPECT_EQ(e.Eqn3, 3);

    // In the feed dialog form 5 is unknown; a letter is no form.
    frmFeed feed(1, false);
    SetText(&feed, "txtEqnNumber", "5");
    EXPECT_EQ(Text(&feed, "lblHelp"), "Enter equation number (1, 2, etc).");
    SetText(&feed, "txtEqnNumber", "3.5");
    EXPECT_EQ(Text(&feed, "lblHelp"), "Enter equation number (1, 2, etc).");
    SetText(&feed, "txtEqnC2", "1e");
    EXPECT_FALSE(feed.TryOK());
    EXPECT_EQ(Text(&feed, "lblHelp"), "Error during input checking. Invalid input= 1e .");
}

TEST_F(FrmFeedTest, LineDialogCarriesTheSameEquationFrame) {
    gPipe[1].Eqn.Number = 1;
    gPipe[1].Eqn.EquipW = "P-2";
    gPipe[1].Eqn.C2 = 0.5;
    gPipe[1].Eqn.Eqn3 = 9;
    frmLine dlg(1);
    EXPECT_EQ(Text(&dlg, "txtEqnNumber"), "1");
    EXPECT_EQ(Text(&dlg, "txtEqnEquipW"), "P-2");
    EXPECT_EQ(Text(&dlg, "txtEqnC2"), "0.5");
    SetText(&dlg, "txtEqnNumber", "5");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Enter equation number (1, 2, etc).");
    SetText(&dlg, "txtEqnNumber", "4");
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[1].Eqn.Number, 4);
    EXPECT_EQ(gPipe[1].Eqn.Eqn3, 9);
}

}  // namespace
}  // namespace nolv
