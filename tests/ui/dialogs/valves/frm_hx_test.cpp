// The exchanger dialog: which pressure and rating boxes may be typed in, the rating checks,
// the duty in the duty unit, type and side.

#include "ui/dialogs/valves/frm_hx.h"

#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmHXTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::HX);
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
};

TEST_F(FrmHXTest, NewExchangerOpensWithTheDropAndTheRatingBoxesClosed) {
    frmHX dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Heater/Exchanger Input");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Delete Pressure Drop to enter Rating dP.");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "50.0");
    EXPECT_EQ(Text(&dlg, "txtPresInInput"), "");
    EXPECT_TRUE(Enabled(&dlg, "txtPresInInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtPresOutInput"));
    for (const char* n : {"txtRatingdP", "txtRatingFlow", "txtRatingDen"})
        EXPECT_FALSE(Enabled(&dlg, n)) << n;
    EXPECT_EQ(Text(&dlg, "cboUnitsFlow"), "kg/h");
    EXPECT_EQ(Text(&dlg, "txtRatingFlow"), "1,000.0");
    EXPECT_EQ(Text(&dlg, "txtRatingDen"), "1,000.0");
    EXPECT_EQ(Text(&dlg, "cboType"), "S-T");
    EXPECT_EQ(Text(&dlg, "cboSide"), "Tube");
    EXPECT_EQ(Text(&dlg, "lblUnitsHW"), "GJ/h");
}

TEST_F(FrmHXTest, DropInletOutletAndRatingDpKeepAtMostTwoPressuresTypable) {
    // D I O R filled -> outlet, inlet, drop and rating boxes open. A box with text is open.
    struct Case {
        const char* dior;
        bool out, in, dp, rating;
    } cases[] = {
        {"0000", 1, 1, 1, 1}, {"0001", 1, 1, 0, 1}, {"0010", 1, 1, 1, 1}, {"0011", 1, 0, 0, 1},
        {"0100", 1, 1, 1, 1}, {"0101", 0, 1, 0, 1}, {"0110", 1, 1, 0, 0}, {"0111", 1, 1, 0, 1},
        {"1000", 1, 1, 1, 0}, {"1001", 1, 1, 1, 1}, {"1010", 1, 0, 1, 0}, {"1011", 1, 0, 1, 1},
        {"1100", 0, 1, 1, 0}, {"1101", 0, 1, 1, 1}, {"1110", 1, 1, 1, 0}, {"1111", 1, 1, 1, 1},
    };
    const char* boxes[] = {"txtPresdPInput", "txtPresInInput", "txtPresOutInput", "txtRatingdP"};
    const char* values[] = {"20", "300", "280", "15"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dior);
        frmHX dlg(1);
        for (const char* b : boxes) SetText(&dlg, b, "");
        for (int i = 0; i < 4; ++i)
            if (c.dior[i] == '1') SetText(&dlg, boxes[i], values[i]);
        EXPECT_EQ(Enabled(&dlg, "txtPresOutInput"), c.out);
        EXPECT_EQ(Enabled(&dlg, "txtPresInInput"), c.in);
        EXPECT_EQ(Enabled(&dlg, "txtPresdPInput"), c.dp);
        EXPECT_EQ(Enabled(&dlg, "txtRatingdP"), c.rating);
        EXPECT_EQ(Enabled(&dlg, "txtRatingFlow"), c.rating);
        EXPECT_EQ(Enabled(&dlg, "txtRatingDen"), c.rating);
    }
}

TEST_F(FrmHXTest, InletAndOutletOpenAfterLoadUntilTheNextChange) {
    gHX[1].Pin.Input = "300";
    frmHX dlg(1);
    EXPECT_TRUE(Enabled(&dlg, "txtPresOutInput"));
    SetText(&dlg, "txtPresdPInput", "40");
    EXPECT_FALSE(Enabled(&dlg, "txtPresOutInput"));
}

TEST_F(FrmHXTest, RatingPointChecks) {
    struct Case {
        const char* dp;
        const char* ratDP;
        const char* flow;
        const char* den;
        const char* message;  // "" when accepted
    } cases[] = {
        {"", "10", "500", "", "Density required with rating dP."},
        {"", "10", "500", "0",
         "Rated density is invalid (0.0): its domain is above 0.0 and up to 25,000.0 kg/m3."},
        {"", "10", "500", "abc", "Error during input checking. Invalid input= abc ."},
        {"", "", "500", "0", ""},  // no rating point reads the density
        {"", "10", "", "800", "Flow required with rating dP."},
        {"", "10", "0", "800", "Rated flow is invalid (0.0): its domain is above 0.0 kg/h."},
        // The rating point's bounds are the run's, in its units.
        {"", "10", "-500", "800", "Rated flow is invalid (-500.0): its domain is above 0.0 kg/h."},
        {"", "-5", "500", "800",
         "Rated dP is invalid (-5.0): its domain is above 0.0 and below 1,000,000.0 kPa."},
        {"", "0", "500", "800",
         "Rated dP is invalid (0.0): its domain is above 0.0 and below 1,000,000.0 kPa."},
        {"", "abc", "500", "800", "Error during input checking. Invalid input= abc ."},
        // A density no liquid has is refused as the run refuses it.
        {"", "10", "500", "30000",
         "Rated density is invalid (30,000.0): its domain is above 0.0 and up to 25,000.0 kg/m3."},
        {"30", "10", "500", "800", ""},  // a drop with a rating dP is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ratDP) + "|" + c.flow + "|" + c.den);
        host_.messages.clear();
        const std::string before = WriteDataText();
        frmHX dlg(1);
        SetText(&dlg, "txtPresdPInput", c.dp);
        SetText(&dlg, "txtRatingdP", c.ratDP);
        SetText(&dlg, "txtRatingFlow", c.flow);
        SetText(&dlg, "txtRatingDen", c.den);
        const bool ok = dlg.TryOK();
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        if (!ok) {
            EXPECT_EQ(WriteDataText(), before);
        }
    }
    EXPECT_EQ(gHX[1].DP.Input, "30");
    EXPECT_EQ(gHX[1].RatDP, "10");
    EXPECT_DOUBLE_EQ(gHX[1].RatFlow, 0.5);
    EXPECT_DOUBLE_EQ(gHX[1].RatDen, 800);
}

TEST_F(FrmHXTest, EmptyRatingFlowAndDensityStoreTheirDefaults) {
    frmHX dlg(1);
    Choose(&dlg, "cboUnitsPres", "barg");
    SetText(&dlg, "txtPresdPInput", "");
    SetText(&dlg, "txtRatingdP", "0.25");
    SetText(&dlg, "txtRatingFlow", "2");
    SetText(&dlg, "txtRatingDen", " ");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Density required with rating dP.");
    SetText(&dlg, "txtRatingDen", "");
    SetText(&dlg, "txtRatingFlow", "");
    SetText(&dlg, "txtRatingdP", "");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_DOUBLE_EQ(gHX[1].RatFlow, 1);
    EXPECT_DOUBLE_EQ(gHX[1].RatDen, 1000);
    EXPECT_EQ(gHX[1].RatDP, "");
    EXPECT_EQ(gHX[1].DP.Input, "");
}

TEST_F(FrmHXTest, RatingPointIsStoredInInternalUnits) {
    {
        frmHX dlg(1);
        Choose(&dlg, "cboUnitsPres", "barg");
        SetText(&dlg, "txtPresdPInput", "");
        SetText(&dlg, "txtRatingdP", "0.25");
        SetText(&dlg, "txtRatingFlow", "2,500");
        Choose(&dlg, "cboUnitsDen", "lb/ft3");
        SetText(&dlg, "txtRatingDen", "62.42796");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gHX[1].RatDP, "25");
    EXPECT_DOUBLE_EQ(gHX[1].RatFlow, 2.5);
    EXPECT_NEAR(gHX[1].RatDen, 1000, 1e-3);
}

TEST_F(FrmHXTest, OverSpecifiedCaseIsRefused) {
    struct Case {
        const char* dp;
        const char* in;
        const char* out;
        const char* rat;
        bool ok;
    } cases[] = {
        {"", "300", "280", "", true},
        {"", "300", "280", "15", false},  // the rating dP counts as a drop
        {"20;", "300;300", "280;280", "", false},
        {";20", "300;", ";280", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dp) + "|" + c.in + "|" + c.out + "|" + c.rat);
        frmHX dlg(1);
        SetText(&dlg, "txtPresdPInput", c.dp);
        SetText(&dlg, "txtPresInInput", c.in);
        SetText(&dlg, "txtPresOutInput", c.out);
        SetText(&dlg, "txtRatingdP", c.rat);
        EXPECT_EQ(dlg.TryOK(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(Text(&dlg, "lblHelp"), "Specify 0 to 2 of the pressures.");
        }
    }
}

TEST_F(FrmHXTest, DutyShowsInTheDutyUnitAndSurvivesOk) {
    struct Case {
        const char* set;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Metric", "1000;2000", "0.001;0.002"},
        {"British", "1000;2000", "0.000947817;0.00189563"},
        // Six significant digits of a stored duty with more; OK keeps what was stored.
        {"Metric", "1055.05585262;", "0.00105506;"},
        {"Metric", "-5E6", "-5.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + c.stored);
        UseUnits(c.set);
        gHX[1].Q.Input = c.stored;
        frmHX dlg(1);
        EXPECT_EQ(Text(&dlg, "txtQInput"), c.shown);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gHX[1].Q.Input, c.stored);
    }
    // A duty beyond the box's range is said with its value and unit; nothing is stored.
    const struct {
        const char* set;
        const char* typed;
        std::string said;
    } refused[] = {
        {"Metric", "1;abc", "Error during input checking. Invalid input= abc ."},
        {"British", "1.1E9",
         "Duty is invalid (1,100,000,000.0): its domain is above -1,000,000,000.0 and below "
         "1,000,000,000.0 MMBtu/h."},
        {"Metric", "-1e9",
         "Duty is invalid (-1,000,000,000.0): its domain is above -1,000,000,000.0 and below "
         "1,000,000,000.0 GJ/h."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        UseUnits(c.set);
        gHX[1].Q.Input = "1000";
        host_.messages.clear();
        frmHX dlg(1);
        SetText(&dlg, "txtQInput", c.typed);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.said);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.said});
        EXPECT_EQ(gHX[1].Q.Input, "1000");
    }
    UseUnits("Metric");
}

// A word outside the list shows as the one the run reads it as, and is kept until chosen.
TEST_F(FrmHXTest, TypeAndSideShowTheStoredWordOrTheirDefault) {
    struct Case {
        const char* type;
        const char* side;
        const char* shownType;
        const char* shownSide;
    } cases[] = {
        {"AirCooler", "Shell", "AirCooler", "Shell"},
        {"Heater", "Tube", "Heater", "Tube"},
        {"Kettle", "Both", "S-T", "Tube"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        gHX[1].Type = c.type;
        gHX[1].Side = c.side;
        frmHX dlg(1);
        EXPECT_EQ(Text(&dlg, "cboType"), c.shownType);
        EXPECT_EQ(Text(&dlg, "cboSide"), c.shownSide);
        ASSERT_TRUE(dlg.TryOK());
        EXPECT_EQ(gHX[1].Type, c.type);
        EXPECT_EQ(gHX[1].Side, c.side);
    }
}

}  // namespace
}  // namespace nolv
