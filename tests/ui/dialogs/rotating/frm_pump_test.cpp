// The pump dialog: the "Pump" page (pressures by unit, efficiencies, type, elevation), the
// NPSH page and the shut-off page.

#include "ui/dialogs/rotating/frm_pump.h"

#include <QComboBox>
#include <QLineEdit>

#include "model/feed_rec.h"
#include "model/vessel_rec.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmPumpTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pump);
        AddItem(Kind::Vessel);
        AddItem(Kind::Vessel);
        AddItem(Kind::Feed);
        GiveCurve(gPump[1]);
    }
    // A curve of two points, for the cases that read a value from it ("C").
    static void GiveCurve(PumpRec& p) {
        p.CurNP = 2;
        p.CurQ[1].Input = "0";
        p.CurQ[2].Input = "100";
        p.CurH[1].Input = "60";
        p.CurH[2].Input = "50";
        p.CurEff[1].Input = "0.5";
        p.CurEff[2].Input = "0.7";
        p.CurNPSH[1].Input = "2";
        p.CurNPSH[2].Input = "3";
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
    // OK refused with the message in lblHelp and in a box, nothing stored.
    void ExpectRefused(frmPump& dlg, const std::string& message) {
        host_.messages.clear();
        const std::string before = WriteDataText();
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), message);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(test::Unnamed(host_.messages[0].text), message);
        EXPECT_EQ(WriteDataText(), before);
    }
    static void SelectIndex(const QWidget* w, const char* combo, int index) {
        Child<QComboBox>(w, combo)->setCurrentIndex(index);
    }
};

// A pump's rise is a difference of pressures: beside it the unit without its "g" ("psi" in a
// British project, "bar" once the list shows "barg"), the list beside the suction pressure as
// in the other dialogs; a rise typed stays the record's in kPa.
TEST_F(FrmPumpTest, TheRiseIsLabelledAsADifference) {
    UseUnits("British");
    gPump[1].DP.Input = "";
    frmPump dlg(1);
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "psig");
    EXPECT_EQ(Text(&dlg, "lblUnitsPresdP"), "psi");
    auto row = [&](const char* name) {
        return Child<QWidget>(&dlg, name)->geometry().center().y();
    };
    EXPECT_EQ(row("cboUnitsPres"), row("txtPresInInput"));
    EXPECT_EQ(row("lblUnitsPresdP"), row("txtPresdPInput"));
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "lblUnitsPresdP"), "bar");
    test::SetText(&dlg, "txtPresdPInput", "5");
    test::Shot(&dlg, "pump_rise_in_bar.png");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gPump[1].DP.Input, "500");
    UseUnits("Metric");
}

TEST_F(FrmPumpTest, NewPumpOpensWithTheTemplateValuesOnEveryPage) {
    frmPump dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Pump Input");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Run hydraulics to update NPSH and Shut Off Pres.");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 0/0");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "100.0");
    EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "kPag");
    EXPECT_EQ(Text(&dlg, "cboUnitsElev"), "m");
    EXPECT_EQ(Text(&dlg, "cboUnitsPower"), "kW");
    EXPECT_EQ(Text(&dlg, "lblPower"), "0.0");
    EXPECT_EQ(Text(&dlg, "cboTipe"), "Centrifugal");
    EXPECT_EQ(Text(&dlg, "txtSpeed"), "2950");
    EXPECT_EQ(Text(&dlg, "txtSSSpeed"), "9000");
    EXPECT_EQ(Text(&dlg, "txtCont"), "1.0");
    EXPECT_EQ(Text(&dlg, "cboSuction"), "Single");
    EXPECT_EQ(Text(&dlg, "lblUnitsPres"), "kPa");
    EXPECT_EQ(Text(&dlg, "lblUnitsNPSHR"), "m");
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboVessel")->count(), 3);
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboTank")->count(), 2);
    EXPECT_EQ(Text(&dlg, "cbodPzMethod"), "dPcalc");
    EXPECT_EQ(Text(&dlg, "txtdPzdPc"), "1.25");
    EXPECT_EQ(Text(&dlg, "txtdPzMargin"), "1.0");
    for (const char* n : {"lblVesNr", "lblVesElev", "lbldPNoz"})
        EXPECT_EQ(Text(&dlg, n), "0.0") << n;
    // Every box as loaded stores what was there.
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gPump[1].DP.Input, "100");
    EXPECT_EQ(gPump[1].Speed, 2950);
    EXPECT_EQ(gPump[1].DPZMethod, "dPcalc");
}

TEST_F(FrmPumpTest, PressureRiseWithCurveCodeThroughUnitSwitches) {
    struct Case {
        std::vector<const char*> units;  // chosen in turn
        const char* shown;
    } cases[] = {
        {{}, "1,500.0;C"},
        {{"barg"}, "15.0;C"},
        {{"barg", "kPag"}, "1,500.0;C"},
        {{"psig", "barg"}, "15.0;C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        gPump[1].DP.Input = "1500;C";
        frmPump dlg(1);
        for (const char* u : c.units) Choose(&dlg, "cboUnitsPres", u);
        EXPECT_EQ(Text(&dlg, "txtPresdPInput"), c.shown);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPump[1].DP.Input, "1500;C");
    }
}

// An efficiency outside 0 to 1 is what the run warns about and takes (as 0.01 or 1): the
// dialog says so in the run's words and keeps it on OK, or goes back to the box on Cancel.
TEST_F(FrmPumpTest, EfficienciesOutsideZeroToOneAreWarnedAndKeptAsTheRunKeepsThem) {
    struct Case {
        const char* pump;
        const char* shaft;
        std::string refused;  // "" when not refused
        std::string warned;   // "" when not warned
        const char* storedPump;
        const char* storedShaft;
    } cases[] = {
        {"c", "", "", "", "C", ""},
        {"0.8;C;", " 0.95 ", "", "", "0.8;C;", "0.95"},
        {";1", "1", "", "", ";1", "1"},
        {"abc", "", "Error during input checking. Invalid input= abc .", "", "", ""},
        {"", "0.9;0.95", "Error during input checking. Invalid input= 0.9;0.95 .", "", "", ""},
        {"", "x", "Error during input checking. Invalid input= x .", "", "", ""},
        {"0", "", "", "Efficiency of case 1 is outside its domain, 0.01 to 1 (0): taken as 0.01.",
         "0", ""},
        {"0.7;1.2", "", "",
         "Efficiency of case 2 is outside its domain, 0.01 to 1 (1.2): taken as 1.", "0.7;1.2", ""},
        {"", "1.5", "", "Shaft efficiency is outside its domain, 0.01 to 1 (1.5): taken as 1.", "",
         "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pump) + "|" + c.shaft);
        if (!c.refused.empty()) {
            frmPump dlg(1);
            SetText(&dlg, "txtPumpEff", c.pump);
            SetText(&dlg, "txtShaftEff", c.shaft);
            ExpectRefused(dlg, c.refused);
            continue;
        }
        for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
            if (c.warned.empty() && answer == MsgAnswer::Cancel) continue;
            host_.messages.clear();
            host_.script = {answer};
            const std::string before = WriteDataText();
            frmPump dlg(1);
            SetText(&dlg, "txtPumpEff", c.pump);
            SetText(&dlg, "txtShaftEff", c.shaft);
            const bool kept = dlg.TryOK();
            EXPECT_EQ(kept, answer == MsgAnswer::OK);
            if (c.warned.empty()) {
                EXPECT_TRUE(host_.messages.empty());
            } else {
                ASSERT_EQ(host_.messages.size(), 1u);
                EXPECT_EQ(host_.messages[0].buttons, MsgButtons::OKCancel);
                EXPECT_EQ(host_.messages[0].text.substr(0, 9 + c.warned.size()),
                          "Warning! " + c.warned);
            }
            if (!kept) {
                EXPECT_EQ(Text(&dlg, "lblHelp"), c.warned);
                EXPECT_EQ(WriteDataText(), before);
                continue;
            }
            EXPECT_EQ(gPump[1].EffP.Input, c.storedPump);
            EXPECT_EQ(gPump[1].EffS.Input, c.storedShaft);
        }
    }
}

TEST_F(FrmPumpTest, PressureEntriesAreNumbersAndNoCaseGivesAllThree) {
    struct Case {
        const char* dp;
        const char* in;
        const char* out;
        std::string message;
    } cases[] = {
        {"100;C", "50", "", ""},
        {"100;", "50;20", ";300", ""},
        {"100", "50", "150", "Specify 0 to 2 of the pressures."},
        {";100", ";50", "1;150", "Specify 0 to 2 of the pressures."},
        {"", "abc", "", "Error during input checking. Invalid input= abc ."},
        {"", "C", "", "Error during input checking. Invalid input= C ."},
        {"E", "", "", "Error during input checking. Invalid input= E ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dp) + "|" + c.in + "|" + c.out);
        frmPump dlg(1);
        SetText(&dlg, "txtPresdPInput", c.dp);
        SetText(&dlg, "txtPresInInput", c.in);
        SetText(&dlg, "txtPresOutInput", c.out);
        if (!c.message.empty()) {
            ExpectRefused(dlg, c.message);
            continue;
        }
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPump[1].Pin.Input, c.in);
        EXPECT_EQ(gPump[1].Pout.Input, c.out);
    }
}

TEST_F(FrmPumpTest, ThirdPressureGreysWhenTwoAreTypedButOpensAfterLoad) {
    gPump[1].DP.Input = "100";
    gPump[1].Pin.Input = "50";
    frmPump dlg(1);
    EXPECT_TRUE(Enabled(&dlg, "txtPresOutInput"));
    SetText(&dlg, "txtPresInInput", "60");
    EXPECT_FALSE(Enabled(&dlg, "txtPresOutInput"));
    SetText(&dlg, "txtPresdPInput", "");
    EXPECT_TRUE(Enabled(&dlg, "txtPresOutInput"));
    SetText(&dlg, "txtPresOutInput", "300");
    EXPECT_FALSE(Enabled(&dlg, "txtPresdPInput"));
}

TEST_F(FrmPumpTest, TypeElevationNotesAndPower) {
    gPump[1].Type = "Turbine";
    gPump[1].Pow = 75;
    gPump[1].NozIn.Line = 12;
    gPump[1].NozOut.Line = 14;
    frmPump dlg(1);
    EXPECT_EQ(Text(&dlg, "cboTipe"), "");  // no type of the list: the run's generic one
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 12/14");
    Choose(&dlg, "cboUnitsPower", "Hp");
    EXPECT_NE(Text(&dlg, "lblPower"), "75.0");
    Choose(&dlg, "cboUnitsPower", "kW");
    EXPECT_EQ(Text(&dlg, "lblPower"), "75.0");
    Choose(&dlg, "cboUnitsElev", "ft");
    SetText(&dlg, "txtElevation", "10");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gPump[1].Type, "Turbine");  // left as loaded
    EXPECT_NEAR(gPump[1].Elev, 3.048, 1e-9);
    frmPump again(1);
    Choose(&again, "cboTipe", "Sundyne");
    SetText(&again, "txtElevation", "");
    ASSERT_TRUE(again.TryOK());
    EXPECT_EQ(gPump[1].Type, "Sundyne");
    EXPECT_EQ(gPump[1].Elev, 0);
}

// --- NPSH page ---

TEST_F(FrmPumpTest, NpshSourceChecks) {
    struct Case {
        int vessel, nozzle, tank;
        std::string message;
    } cases[] = {
        {1, 2, 1, "Source must be Vessel OR Tank."},
        {2, 0, 0, "Vessel nozzle must be 1-4."},
        {2, -1, 0, "Vessel nozzle must be 1-4."},
        {0, 3, 1, ""},  // a tank with a nozzle is kept
        {2, 4, 0, ""},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vessel) + " " + std::to_string(c.nozzle) + " " +
                     std::to_string(c.tank));
        frmPump dlg(1);
        SelectIndex(&dlg, "cboVessel", c.vessel);
        SelectIndex(&dlg, "cboNozzle", c.nozzle);
        SelectIndex(&dlg, "cboTank", c.tank);
        if (!c.message.empty()) {
            ExpectRefused(dlg, c.message);
            continue;
        }
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPump[1].NPSHVes, c.vessel);
        EXPECT_EQ(gPump[1].NPSHNoz, std::max(c.nozzle, 0));
        EXPECT_EQ(gPump[1].NPSHTank, c.tank);
    }
}

TEST_F(FrmPumpTest, NpshBoxesBlankStoreTheirDefaultsAndBadValuesAreRefused) {
    {
        frmPump dlg(1);
        for (const char* n : {"txtSpeed", "txtSSSpeed", "txtCont", "txtVapPres", "txtNPSHA"})
            SetText(&dlg, n, "");
        Child<QComboBox>(&dlg, "cboSuction")->setCurrentIndex(1);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPump[1].Speed, 2950);
        EXPECT_EQ(gPump[1].SSSpeed, 9000);
        EXPECT_EQ(gPump[1].Cont, 1);
        EXPECT_EQ(gPump[1].VapCredit, 0);
        EXPECT_EQ(gPump[1].NPSHA.Input, "");
        EXPECT_EQ(gPump[1].Suction, 2);
    }
    // The bounds are the run's where it reads the box: the speeds where it estimates the NPSH
    // required, the credit and contingency where it estimates the NPSH available from a
    // source; the record keeps the speeds as whole numbers.
    struct Case {
        const char* box;
        const char* text;
        bool source;  // the feed is the NPSH source
        std::string message;
    } cases[] = {
        {"txtSSSpeed", "0", false, "Suction specific speed is invalid (0): its domain is above 0."},
        {"txtSpeed", "-1", false, "Speed is invalid (-1): its domain is above 0."},
        {"txtSpeed", "3e9", false, "Invalid input (-2147483648 to 2147483647)."},
        {"txtSpeed", "fast", false, "Error during input checking. Invalid input= fast ."},
        {"txtNPSHA", "3;4", false, "Error during input checking. Invalid input= 3;4 ."},
        {"txtNPSHA", "2e5", false,
         "NPSH available is invalid (200000.0): its domain is above -100000.0 and below 100000.0 "
         "m."},
        {"txtCont", "200000", true,
         "NPSH contingency is invalid (200000.0): its domain is -100000.0 to 100000.0 m."},
        {"txtVapPres", "2e9", true,
         "Vapour pressure credit is invalid (2000000000.0): its domain is -1000000.0 to 1000000.0 "
         "kPa."},
        {"txtNPSHR", "3;x", false, "Error during input checking. Invalid input= x ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        gPump[1].NPSHTank = c.source ? 1 : 0;
        frmPump dlg(1);
        SetText(&dlg, c.box, c.text);
        ExpectRefused(dlg, c.message);
    }
    // Without a source the credit and contingency are not read; with an NPSH required given,
    // neither are the speeds.
    gPump[1].NPSHTank = 0;
    frmPump dlg(1);
    SetText(&dlg, "txtCont", "200000");
    SetText(&dlg, "txtNPSHR", "3");
    SetText(&dlg, "txtSpeed", "0");
    SetText(&dlg, "txtSSSpeed", "8500.5");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gPump[1].Speed, 0);
    EXPECT_EQ(gPump[1].SSSpeed, 8500);  // halves to the even neighbour
}

TEST_F(FrmPumpTest, NpshLengthsAndCreditInTheDisplayUnits) {
    UseUnits("British");
    GiveCurve(gPump[AddItem(Kind::Pump)]);
    {
        frmPump dlg(2);
        EXPECT_EQ(Text(&dlg, "lblUnitsNPSHA"), "ft");
        EXPECT_EQ(Text(&dlg, "lblUnitsPres"), "psi");
        SetText(&dlg, "txtNPSHA", "10");
        SetText(&dlg, "txtNPSHR", "3;c;4");
        SetText(&dlg, "txtCont", "5");
        SetText(&dlg, "txtVapPres", "14.5");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    const PumpRec& p = gPump[2];
    EXPECT_EQ(p.NPSHA.Input, "3.048");
    EXPECT_EQ(p.NPSHR.Input, "0.9144;C;1.2192");
    EXPECT_NEAR(p.Cont, 1.524, 1e-9);
    EXPECT_NEAR(p.VapCredit, 99.974, 1e-2);
    frmPump again(2);
    EXPECT_EQ(Text(&again, "txtNPSHA"), "10.0");
    EXPECT_EQ(Text(&again, "txtNPSHR"), "3.0;C;4.0");
    EXPECT_EQ(Text(&again, "txtCont"), "5.0");
    EXPECT_EQ(Text(&again, "txtVapPres"), "14.5");
}

TEST_F(FrmPumpTest, StaleSourceIndexesOpenWithoutSelectionAndStoreNone) {
    gPump[1].NPSHTank = 5;  // one feed only
    gPump[1].NPSHVes = 9;
    gPump[1].NPSHNoz = 7;
    frmPump dlg(1);
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboTank")->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboVessel")->currentIndex(), -1);
    EXPECT_EQ(Text(&dlg, "lblVesNr"), "0.0");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gPump[1].NPSHTank, -1);
    EXPECT_EQ(gPump[1].NPSHVes, -1);
    EXPECT_EQ(gPump[1].NPSHNoz, 0);
}

// --- Shut-off page ---

TEST_F(FrmPumpTest, ShutOffInputsInDisplayUnitsAndTheirDefaults) {
    {
        frmPump dlg(1);
        Choose(&dlg, "cbodPzMethod", "Curve");
        ASSERT_EQ(Text(&dlg, "lblUnitsPresZ"), "kPag");
        SetText(&dlg, "txtPresTopMax", "200");
        SetText(&dlg, "txtLevelMax", "2.5");
        SetText(&dlg, "txtdPzdPc", "");
        SetText(&dlg, "txtdPzMargin", "");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gPump[1].DPZMethod, "Curve");
    EXPECT_EQ(gPump[1].PTopMax, 200);
    EXPECT_EQ(gPump[1].LevelMax, 2.5);
    EXPECT_EQ(gPump[1].DPZRatio, 1.25);
    EXPECT_EQ(gPump[1].DPZMargin, 1.0);
    gPump[1].DPZMethod = "Other";
    {
        frmPump dlg(1);
        EXPECT_EQ(Text(&dlg, "cbodPzMethod"), "dPcalc");  // as the run reads it
        SetText(&dlg, "txtPresTopMax", "");
        SetText(&dlg, "txtdPzMargin", "1.1");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gPump[1].DPZMethod, "Other");  // left as loaded
    EXPECT_EQ(gPump[1].PTopMax, 0);
    EXPECT_EQ(gPump[1].DPZMargin, 1.1);
}

TEST_F(FrmPumpTest, ShutOffTopPressureInBarg) {
    CustUnitsPres = "barg";
    UseUnits("Custom");
    AddItem(Kind::Pump);
    {
        frmPump dlg(2);
        EXPECT_EQ(Text(&dlg, "lblUnitsPresZ"), "barg");
        SetText(&dlg, "txtPresTopMax", "2");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_NEAR(gPump[2].PTopMax, 200, 1e-9);
    frmPump again(2);
    EXPECT_EQ(Text(&again, "txtPresTopMax"), "2.0");
}

TEST_F(FrmPumpTest, ShutOffBoxesRefuseTextsThatAreNoNumbers) {
    for (const char* box : {"txtPresTopMax", "txtLevelMax", "txtdPzdPc", "txtdPzMargin"}) {
        SCOPED_TRACE(box);
        frmPump dlg(1);
        SetText(&dlg, box, "x");
        ExpectRefused(dlg, "Error during input checking. Invalid input= x .");
    }
    // NPSH checks come first.
    frmPump dlg(1);
    SetText(&dlg, "txtdPzdPc", "x");
    SetText(&dlg, "txtSSSpeed", "y");
    ExpectRefused(dlg, "Error during input checking. Invalid input= y .");
}

TEST_F(FrmPumpTest, ShutOffShowsTheStoredSourceAndTheLastResults) {
    gVessel[2].Elev = 4.5;
    gVessel[2].NozOut[3].RelPres = 12.25;
    gFeed[1].Elev = 7;
    gFeed[1].Noz.RelPres = 3;
    gPump[1].DPZero = 350;
    gPump[1].PSucMax = 120;
    gPump[1].PShutOff = 470;
    struct Case {
        int tank, vessel, nozzle;
        std::string number, elev, dp;
    } cases[] = {
        {-1, 2, 3, gVessel[2].Number, "4.5", "12.25"},
        {0, 2, 3, gVessel[2].Number, "4.5", "12.25"},
        {1, 2, 3, gFeed[1].Number, "7.0", "3.0"},
        {0, 0, 0, "0.0", "0.0", "0.0"},
        {0, 3, 1, "0.0", "0.0", "0.0"},  // no third vessel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tank) + " " + std::to_string(c.vessel));
        gPump[1].NPSHTank = c.tank;
        gPump[1].NPSHVes = c.vessel;
        gPump[1].NPSHNoz = c.nozzle;
        frmPump dlg(1);
        EXPECT_EQ(Text(&dlg, "lblVesNr"), c.number);
        EXPECT_EQ(Text(&dlg, "lblVesElev"), c.elev);
        EXPECT_EQ(Text(&dlg, "lbldPNoz"), c.dp);
        EXPECT_EQ(Text(&dlg, "lbldPzero"), "350.0");
        EXPECT_EQ(Text(&dlg, "lblPresSucMax"), "120.0");
        EXPECT_EQ(Text(&dlg, "lblPresShutOff"), "470.0");
    }
}

}  // namespace
}  // namespace nolv
