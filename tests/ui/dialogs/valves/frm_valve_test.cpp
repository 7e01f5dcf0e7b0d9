// The control valve dialog: the K and Cv rule, the valve factors and their defaults, the
// critical pressure in the pressure unit, Cv texts, lists and the reference line.

#include "ui/dialogs/valves/frm_valve.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "model/line_reads.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "support/line_setup.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/shared/field_name.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmValveTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        AddItem(Kind::Pipe);
        AddItem(Kind::Valve);
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
};

// A new valve holds no Cv: given its drop it is sized at the opening it comes with, and K or
// a Cv may be typed at once.
TEST_F(FrmValveTest, NewValveOpensToBeSizedWithTheTemplateValues) {
    frmValve dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Control Valve Input");
    EXPECT_EQ(Text(&dlg, "txtCvInput"), "");
    EXPECT_EQ(Text(&dlg, "txtOpenStroke"), "100");
    EXPECT_TRUE(Enabled(&dlg, "txtK"));
    EXPECT_TRUE(Enabled(&dlg, "txtCvInput"));
    EXPECT_EQ(Text(&dlg, "txtxT"), "0.72");
    EXPECT_EQ(Text(&dlg, "txtFL"), "0.9");
    EXPECT_EQ(Text(&dlg, "txtPresCrit"), "");  // none typed
    EXPECT_EQ(Text(&dlg, "cboTipe"), "Linear");
    EXPECT_EQ(Text(&dlg, "cboTipe2"), "Control");
    EXPECT_EQ(Text(&dlg, "cboDiaInput"), "Inlet line");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 0/0");
}

TEST_F(FrmValveTest, KAndCvGreyEachOtherButNeverABoxHoldingText) {
    struct Case {
        const char* cv;
        const char* open;
        const char* k;
        bool kOpen, cvOpen;
    } cases[] = {
        {"50", "100", "", false, true},  // Cv then % Open greys K
        {"", "100", "", true, true},     // emptying either opens K again
        {"50", " ", "", true, true},    {"", "", "3", true, false},  // K greys Cv
        {"", "", "  ", true, true},                                  // a K of blanks greys nothing
        {"50", "100", "3", true, true}, {"", "100", "3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cv) + "|" + c.open + "|" + c.k);
        frmValve dlg(1);
        SetText(&dlg, "txtK", "");
        SetText(&dlg, "txtCvInput", "");
        SetText(&dlg, "txtOpenStroke", "");
        SetText(&dlg, "txtCvInput", c.cv);
        SetText(&dlg, "txtOpenStroke", c.open);
        SetText(&dlg, "txtK", c.k);
        EXPECT_EQ(Enabled(&dlg, "txtK"), c.kOpen);
        EXPECT_EQ(Enabled(&dlg, "txtCvInput"), c.cvOpen);
        EXPECT_TRUE(Enabled(&dlg, "txtOpenStroke"));
    }
}

TEST_F(FrmValveTest, AValveWithKCvAndOpeningShowsAllThreeOpenAndCanBeCleared) {
    gValve[1].K = "4";
    gValve[1].Cv.Input = "50";
    {
        frmValve dlg(1);
        EXPECT_TRUE(Enabled(&dlg, "txtK"));
        EXPECT_TRUE(Enabled(&dlg, "txtCvInput"));
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");  // K with Cv is accepted
    }
    EXPECT_EQ(gValve[1].K, "4");
    frmValve dlg(1);
    SetText(&dlg, "txtK", "");
    SetText(&dlg, "txtCvInput", "");
    SetText(&dlg, "txtOpenStroke", "");
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gValve[1].K, "");
    EXPECT_EQ(gValve[1].Cv.Input, "");
    EXPECT_EQ(gValve[1].Open.Input, "");
}

TEST_F(FrmValveTest, FactorsAndCriticalPressureStoreTheirDefaultsAndUnits) {
    struct Case {
        const char* unit;
        const char* xT;
        const char* fl;
        const char* pcrit;
        const char* elev;
        double xTStored, flStored, pcritStored, elevStored;
    } cases[] = {
        {"kPag", "", "", "", "", 0.72, 0.9, kValvePcritNone, 0},
        {"barg", " ", " ", " ", " ", 0.72, 0.9, kValvePcritNone, 0},
        {"barg", "0.5", "1", "50", "2", 0.5, 1, 5000, 2},
        {"psig", "0.65", "0.85", "100", "-3", 0.65, 0.85, 689.4745, -3},
        {"kPag", "0.7", "0.8", "4,000.5", "1,000", 0.7, 0.8, 4000.5, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.pcrit);
        frmValve dlg(1);
        Choose(&dlg, "cboUnitsPres", c.unit);
        SetText(&dlg, "txtxT", c.xT);
        SetText(&dlg, "txtFL", c.fl);
        SetText(&dlg, "txtPresCrit", c.pcrit);
        SetText(&dlg, "txtElevation", c.elev);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_DOUBLE_EQ(gValve[1].XT, c.xTStored);
        EXPECT_DOUBLE_EQ(gValve[1].FL, c.flStored);
        if (std::isnan(c.pcritStored))
            EXPECT_FALSE(ValvePcritTyped(gValve[1]));
        else
            EXPECT_NEAR(gValve[1].Pcrit, c.pcritStored, 1e-3);
        EXPECT_DOUBLE_EQ(gValve[1].Elev, c.elevStored);
    }
}

TEST_F(FrmValveTest, PressureUnitConvertsEveryPressureIncludingTheOthersPage) {
    gValve[1].Pin.Input = "500;";
    gValve[1].Pin.Calc = 500;
    gValve[1].DPPerm = 120;
    gValve[1].Psat.Input = "300";
    gValve[1].Pcrit = 5000;
    frmValve dlg(1);
    EXPECT_EQ(Text(&dlg, "txtPresCrit"), "5,000.0");
    // The page "Others" has no list of its own: its pressure boxes say their unit.
    EXPECT_EQ(Text(&dlg, "lblUnitsPresSat"), UnitsPres);
    EXPECT_EQ(Text(&dlg, "lblUnitsPresCrit"), UnitsPres);
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "lblUnitsPresSat"), "barg");
    EXPECT_EQ(Text(&dlg, "lblUnitsPresCrit"), "barg");
    dlg.show();
    dlg.findChild<QTabWidget*>()->setCurrentIndex(2);
    test::Shot(&dlg, "frmValve_others_units.png");
    EXPECT_EQ(Text(&dlg, "txtPresCrit"), "50.0");
    EXPECT_EQ(Text(&dlg, "txtPresInInput"), "5.0;");
    EXPECT_EQ(Text(&dlg, "lblPresInCalc"), "5.0");
    EXPECT_EQ(Text(&dlg, "lbldPperm"), "1.2");
    EXPECT_EQ(Text(&dlg, "txtPresSatInput"), "3.0");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gValve[1].Pin.Input, "500;");
    EXPECT_EQ(gValve[1].Psat.Input, "300");
    EXPECT_DOUBLE_EQ(gValve[1].Pcrit, 5000);
}

// The critical pressure box, driven as a user does, offscreen: empty where none is typed, and
// OK keeps none; 5000 kPag typed on its page is a typed 5000 (the dialog shows it again, the
// file holds the number), and emptied again it is none, which the file holds as "".
TEST_F(FrmValveTest, TheCriticalPressureBoxIsEmptyWhereNoneIsTyped) {
    auto clickOK = [](frmValve& dlg) {
        QTest::mouseClick(Child<QPushButton>(&dlg, "cmdOK"), Qt::LeftButton);
        QApplication::processEvents();
    };
    auto othersPage = [](frmValve& dlg) {
        QTabWidget* tabs = dlg.findChild<QTabWidget*>();
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QApplication::processEvents();
        EXPECT_EQ(tabs->currentIndex(), 2);
    };
    auto box = [](frmValve& dlg) { return Child<QLineEdit>(&dlg, "txtPresCrit"); };
    {
        frmValve dlg(1);
        dlg.show();
        othersPage(dlg);
        EXPECT_EQ(box(dlg)->text(), "");
        test::Shot(&dlg, "frmValve_pcrit_none.png");
        clickOK(dlg);
        EXPECT_FALSE(dlg.isVisible()) << Text(&dlg, "lblHelp");
    }
    EXPECT_FALSE(ValvePcritTyped(gValve[1]));
    {
        frmValve dlg(1);
        dlg.show();
        othersPage(dlg);
        box(dlg)->setFocus();
        QTest::keyClicks(box(dlg), "5000");
        test::Shot(&dlg, "frmValve_pcrit_typed.png");
        clickOK(dlg);
        EXPECT_FALSE(dlg.isVisible()) << Text(&dlg, "lblHelp");
    }
    ASSERT_TRUE(ValvePcritTyped(gValve[1]));
    EXPECT_EQ(gValve[1].Pcrit, 5000);
    EXPECT_NE(WriteDataText().find("\"\\VALVE\",1,\"PCRIT\",5000,\"kPag\""), std::string::npos);
    {
        frmValve dlg(1);
        dlg.show();
        othersPage(dlg);
        EXPECT_EQ(box(dlg)->text(), "5,000.0");
        box(dlg)->setFocus();
        QTest::keyClick(box(dlg), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box(dlg), Qt::Key_Delete);
        EXPECT_EQ(box(dlg)->text(), "");
        clickOK(dlg);
        EXPECT_FALSE(dlg.isVisible()) << Text(&dlg, "lblHelp");
    }
    EXPECT_FALSE(ValvePcritTyped(gValve[1]));
    EXPECT_NE(WriteDataText().find("\"\\VALVE\",1,\"PCRIT\",\"\",\"kPag\""), std::string::npos);
}

TEST_F(FrmValveTest, CvIsStoredAsAPlainNumberAndAStoredCvAlwaysOksAgain) {
    struct Case {
        const char* stored;  // before the dialog
        const char* typed;   // nullptr: left as shown
        const char* shown;
        const char* after;
    } cases[] = {
        {"1500", nullptr, "1,500.0", "1500"},
        {"1500", "1,500.0", "1,500.0", "1500"},
        {"1,500.0", nullptr, "1,500.0", "1,500.0"},    // an old grouped text reads, and stays
        {"2E-05", nullptr, "2E-05", "2E-05"},          // the pattern would show 0.0
        {"12.34567", nullptr, "12.3457", "12.34567"},  // six digits shown, all kept
        {"", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        gValve[1].Cv.Input = c.stored;
        frmValve dlg(1);
        EXPECT_EQ(Text(&dlg, "txtCvInput"), c.shown);
        if (c.typed) SetText(&dlg, "txtCvInput", c.typed);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gValve[1].Cv.Input, c.after);
    }
}

TEST_F(FrmValveTest, BadInputIsRefusedAndNothingChanges) {
    // Rated by its Cv with vapour at its inlet: the run reads xT, and under the liquid choked
    // method FL (a balance may make the inlet liquid).
    MethodValveFlashLiq = "FL";
    const int line = AddItem(Kind::Pipe);
    test::SetLineLiquid(line, 0, LineLiquidOut(line));
    gValve[1].NozIn.Line = line;
    gValve[1].Cv.Input = "50";
    gValve[1].K.clear();
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtxT", "0", "xT is invalid (0): its domain is above 0 and up to 1."},
        {"txtxT", "1.01", "xT is invalid (1.01): its domain is above 0 and up to 1."},
        {"txtFL", "0", "FL is invalid (0): its domain is above 0 and up to 1."},
        {"txtFL", "abc", "Error during input checking. Invalid input= abc ."},
        {"txtK", "abc", "Error during input checking. Invalid input= abc ."},
        {"txtK", "-1", "K is invalid (-1): its domain is 0 to below 1E+09."},
        {"txtCvInput", "0", "Cv is invalid (0): its domain is above 0 and below 1E+09."},
        {"txtPresCrit", "x1", "Error during input checking. Invalid input= x1 ."},
        {"txtOmegaInput", "abc", "Error during input checking. Invalid input= abc ."},
        {"txtPresSatInput", "1;x", "Error during input checking. Invalid input= x ."},
        {"txtOpenStroke", "50;E", "Error during input checking. Invalid input= E ."},
        {"txtPresInInput", "5;x", "Error during input checking. Invalid input= x ."},
        {"txtElevation", "100000",
         "Elevation is invalid (100,000.0): its domain is above -100,000.0 and below 100,000.0 m."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        host_.messages.clear();
        const std::string before = WriteDataText();
        frmValve dlg(1);
        SetText(&dlg, c.box, c.text);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(WriteDataText(), before);
    }
}

// Where a run may test the liquid by FL it reads FL, the vapour pressure and the critical
// pressure: each is refused just beyond its bound, in its own words, and taken at it. A
// vapour pressure above a typed inlet pressure is asked about. Elsewhere FL is not read.
TEST_F(FrmValveTest, TheFLTestsInputsStandWithinTheirBounds) {
    struct Case {
        const char* box;
        const char* text;
        const char* refused;  // nullptr: stored
        bool always = false;  // refused whatever the method (no pressure at all)
    } cases[] = {
        {"txtFL", "1", nullptr},
        {"txtFL", "1.0000001", "FL is invalid (1.0000001): its domain is above 0 and up to 1."},
        {"txtFL", "1E-300", nullptr},
        {"txtFL", "0", "FL is invalid (0): its domain is above 0 and up to 1."},
        {"txtFL", "-0.6", "FL is invalid (-0.6): its domain is above 0 and up to 1."},
        {"txtPresSatInput", "-101.325", nullptr},
        {"txtPresSatInput", "-101.3251",
         "Saturation pressure is invalid (-101.3251): it lies below zero absolute, -101.325 "
         "kPag.",
         true},
        {"txtPresCrit", "-101.3", nullptr},
        {"txtPresCrit", "-101.325",
         "Critical pressure is invalid (-101.325): it lies at or below zero absolute, -101.325 "
         "kPag."},
    };
    for (const char* method : {"FL", "2Phase"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(method) + " " + c.box + " " + c.text);
            MethodValveFlashLiq = method;
            gValve[1].Psat.Input.clear();
            gValve[1].Pcrit = 5000;
            gValve[1].FL = 0.9;
            gValve[1].FLEntries = "0.6;0.3";  // as a file gave it
            host_.messages.clear();
            const std::string before = WriteDataText();
            frmValve dlg(1);
            SetText(&dlg, c.box, c.text);
            const bool refused = c.refused && (c.always || std::string(method) == "FL");
            if (refused) {
                EXPECT_FALSE(dlg.TryOK());
                EXPECT_EQ(Text(&dlg, "lblHelp"), c.refused);
                EXPECT_EQ(WriteDataText(), before);
                EXPECT_EQ(gValve[1].FLEntries, "0.6;0.3");
            } else {
                ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
                EXPECT_TRUE(host_.messages.empty());
                // FL typed is one number; untouched it keeps what the file gave.
                EXPECT_EQ(gValve[1].FLEntries, std::string(c.box) == "txtFL" ? "" : "0.6;0.3");
            }
        }
    }
    // Above the inlet pressure a case types: asked about; Cancel stores nothing.
    MethodValveFlashLiq = "FL";
    gValve[1].Pin.Input = "500";
    gValve[1].Psat.Input.clear();
    gValve[1].Pcrit = 5000;
    gValve[1].FL = 0.9;
    frmValve dlg(1);
    SetText(&dlg, "txtPresSatInput", "500.001");
    host_.messages.clear();
    host_.script = {MsgAnswer::Cancel};
    EXPECT_FALSE(dlg.TryOK());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Warning! Saturation pressure (500.001) lies above the inlet pressure of case 1 "
              "(500.0 kPag): the liquid at the valve's inlet is below its vapour pressure.\r\n"
              "Field: Omega and FL - Psat\r\nPress OK to keep it, Cancel to change it.");
    EXPECT_EQ(gValve[1].Psat.Input, "");
    host_.script = {MsgAnswer::OK};
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gValve[1].Psat.Input, "500.001");
    MethodValveFlashLiq = "2Phase";
}

// No liquid boils at or above its critical pressure: OK warns of the box the user typed into, in
// its own words (the vapour pressure's where both were typed), as the run warns of a vapour
// pressure of the fluid's own there: the FL test takes their ratio as 1. Cancel stores nothing,
// OK keeps it. In the British pressure unit a value next to its bound shows with the digits that
// set them apart.
TEST_F(FrmValveTest, APressureTypedBeyondTheOtherIsWarnedInItsOwnBox) {
    MethodValveFlashLiq = "FL";
    const std::string tail =
        ": no liquid boils there, and the FL test takes FF of IEC 60534-2-1 at their ratio of 1.";
    struct Case {
        const char* units;
        const char* psat;                                        // stored, kPag
        std::vector<std::pair<const char*, const char*>> typed;  // box, text
        const char* box;                                         // warned of
        std::string said;
    } cases[] = {
        {"Metric",
         "500",
         {{"txtPresCrit", "400"}},
         "txtPresCrit",
         "Critical pressure (400.0) lies at or below the saturation pressure, 500.0 kPag" + tail},
        {"Metric",
         "500",
         {{"txtPresSatInput", "600"}},
         "txtPresSatInput",
         "Saturation pressure (600.0) lies at or above the critical pressure, 550.0 kPag" + tail},
        {"Metric",
         "500",
         {{"txtPresCrit", "400"}, {"txtPresSatInput", "450"}},
         "txtPresSatInput",
         "Saturation pressure (450.0) lies at or above the critical pressure, 400.0 kPag" + tail},
        // 500.0001 kPag is 72.519015 psig, 72.5190 to six figures; 72.519 psig is 500 kPag.
        {"British",
         "500.0001",
         {{"txtPresCrit", "72.519"}},
         "txtPresCrit",
         "Critical pressure (72.519) lies at or below the saturation pressure, 72.51901 psig" +
             tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        UseUnits(c.units);
        gValve[1].Psat.Input = c.psat;
        gValve[1].Pcrit = 550;
        const std::string before = WriteDataText();
        for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
            host_.messages.clear();
            host_.script = {answer};
            frmValve dlg(1);
            for (const auto& [box, text] : c.typed) SetText(&dlg, box, text);
            const bool kept = dlg.TryOK();
            ASSERT_EQ(host_.messages.size(), 1u);
            const std::string& text = host_.messages[0].text;
            EXPECT_EQ(text.rfind("Warning! " + c.said + "\r\nField: ", 0), 0u) << text;
            EXPECT_NE(text.find("Press OK to keep it, Cancel to change it."), std::string::npos)
                << text;
            if (answer == MsgAnswer::Cancel) {
                EXPECT_FALSE(kept);
                EXPECT_EQ(WriteDataText(), before);
            } else {
                EXPECT_TRUE(kept) << Text(&dlg, "lblHelp");
            }
        }
    }
    UseUnits("Metric");
    MethodValveFlashLiq = "2Phase";
}

// The vapour pressure and omega hold one value for every case, as the run reads them: the
// first entry of their text. A text of several entries, from a file, goes through an untouched
// OK as it stands; typed, OK says in the run's words that the later entries are passed by and
// keeps it if asked to; "N" gives none. A double-click opens no case-input grid.
TEST_F(FrmValveTest, VapourPressureAndOmegaHoldOneValueForEveryCase) {
    gCaseNo = "1;2";
    gValve[1].Psat.Input = "-31.225;50";
    {
        frmValve dlg(1);
        EXPECT_EQ(Text(&dlg, "txtPresSatInput"), "-31.225;50.0");
        host_.messages.clear();
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_TRUE(host_.messages.empty());
        EXPECT_EQ(gValve[1].Psat.Input, "-31.225;50");
    }
    struct Case {
        const char* box;
        const char* typed;
        const char* asked;  // "" nothing asked
        const char* psat;
        const char* omega;
    } cases[] = {
        {"txtPresSatInput", "-20;50",
         "Warning! Saturation pressure has one entry per case (-20.0;50.0 kPag): the first, "
         "-20.0, is used in every case.\r\nField: Omega and FL - Psat",
         "-20;50", ""},
        {"txtOmegaInput", "0.5;2",
         "Warning! Omega has one entry per case (0.5;2): the first, 0.5, is used in every "
         "case.\r\nField: Omega and FL - Omega",
         "-31.225;50", "0.5;2"},
        {"txtPresSatInput", "N", "", "", ""},
        // An empty first entry is none typed, as the run reads it: not 0 kPag.
        {"txtPresSatInput", ";50",
         "Warning! Saturation pressure has one entry per case (;50.0 kPag): the first, empty, is "
         "used in every case: none is typed.\r\nField: Omega and FL - Psat",
         ";50", ""},
        {"txtOmegaInput", " 3 ", "", "-31.225;50", "3"},
    };
    int grids = 0;
    auto prev = SetCaseSpecHook([&] { ++grids; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        gValve[1].Psat.Input = "-31.225;50";
        gValve[1].Omega.Input = "";
        frmValve dlg(1);
        dlg.show();
        QTest::mouseDClick(Child<QLineEdit>(&dlg, c.box), Qt::LeftButton);
        SetText(&dlg, c.box, c.typed);
        host_.messages.clear();
        host_.script = {MsgAnswer::OK};
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        if (*c.asked)
            EXPECT_EQ(host_.Texts(),
                      std::vector<std::string>{std::string(c.asked) +
                                               "\r\nPress OK to keep it, Cancel to change it."});
        else
            EXPECT_TRUE(host_.messages.empty()) << host_.Texts()[0];
        EXPECT_EQ(gValve[1].Psat.Input, c.psat);
        EXPECT_EQ(gValve[1].Omega.Input, c.omega);
    }
    EXPECT_EQ(grids, 0);
    SetCaseSpecHook(prev);
}

TEST_F(FrmValveTest, AllThreePressuresOfOneCaseAreRefused) {
    gValve[1].DP.Input = "10;";
    gValve[1].Pin.Input = "500;500";
    gValve[1].Pout.Input = "490;";
    const std::string before = WriteDataText();
    frmValve dlg(1);
    for (const char* n : {"txtPresdPInput", "txtPresInInput", "txtPresOutInput"})
        EXPECT_TRUE(Enabled(&dlg, n)) << n;
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Specify 0 to 2 of the pressures.");
    EXPECT_EQ(WriteDataText(), before);
    SetText(&dlg, "txtPresdPInput", ";10");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gValve[1].DP.Input, ";10");
}

// A text outside a list shows as its first entry (as the run reads it) and is kept until
// another entry is chosen; a reference line past the lines is dropped.
TEST_F(FrmValveTest, ListsShowTheStoredItemOrTheirFirstAndReferenceLinePositions) {
    ASSERT_GT(gPipeData.size(), 1u);
    const std::string size = gPipeData[1].Nom[5];
    struct Case {
        std::string type, type2, dia;
        int32_t refLine;
        std::string shownType, shownType2, shownDia;
        int32_t storedRef;
    } cases[] = {
        {"Quick opening", "Angle", " " + size, 2, "Quick opening", "Angle", size, 2},
        {"Parabolic", "Gate", "99 in", 0, "Linear", "Control", "Inlet line", 0},
        {"Equal percentage", "Block", "Inlet line", 3, "Equal percentage", "Block", "Inlet line",
         -1},  // a reference line past the lines selects nothing
        {"Linear", "Control", "", -5, "Linear", "Control", "Inlet line", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + "|" + c.type2 + "|" + c.dia);
        gValve[1].Type = c.type;
        gValve[1].Type2 = c.type2;
        gValve[1].Dia = c.dia;
        gValve[1].RefLine = c.refLine;
        frmValve dlg(1);
        EXPECT_EQ(Text(&dlg, "cboTipe"), c.shownType);
        EXPECT_EQ(Text(&dlg, "cboTipe2"), c.shownType2);
        EXPECT_EQ(Text(&dlg, "cboDiaInput"), c.shownDia);
        EXPECT_EQ(Child<QComboBox>(&dlg, "cboRefLine")->count(), 3);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gValve[1].Type, c.type);
        EXPECT_EQ(gValve[1].Type2, c.type2);
        EXPECT_EQ(gValve[1].Dia, c.dia);
        EXPECT_EQ(gValve[1].RefLine, c.storedRef);
    }
}

TEST_F(FrmValveTest, ResultsShowInTheirFormats) {
    ValveRec& v = gValve[1];
    v.Choke = kTrue;
    v.MDen = "HEMOmega";
    v.Cv.Calc = 1234.56789;
    v.Open.Calc = 45.6789;
    v.OpenCv = 33.3333;
    v.Y = 0.912345678;
    v.Omega.Calc = 2.5;
    v.Xc = 0.12345;
    v.Nds = 1;
    v.DP.Calc = -93.501898414;  // a result: six significant digits, never raw ones
    frmValve dlg(1);
    EXPECT_EQ(Text(&dlg, "lblPresdPCalc"), "-93.5019");
    EXPECT_EQ(Text(&dlg, "lblChoked"), "Choked");
    EXPECT_EQ(Text(&dlg, "lblMethod"), "HEMOmega");
    EXPECT_EQ(Text(&dlg, "lblCvCalc"), "1,234.57");
    EXPECT_EQ(Text(&dlg, "lblOpenStroke"), "45.679");
    EXPECT_EQ(Text(&dlg, "lblOpenCv"), "33.333");
    EXPECT_EQ(Text(&dlg, "lblYIn"), "0.912346");
    EXPECT_EQ(Text(&dlg, "lblOmegaCalc"), "2.5");
    EXPECT_EQ(Text(&dlg, "lblXc"), "0.123");
    EXPECT_EQ(Text(&dlg, "lblNds"), "1.0");
}

TEST_F(FrmValveTest, OpeningHintStaysAfterLeavingTheBox) {
    frmValve dlg(1);
    auto focus = [](QWidget* w, QEvent::Type t) {
        QFocusEvent e(t, Qt::TabFocusReason);
        QApplication::sendEvent(w, &e);
    };
    focus(Child<QWidget>(&dlg, "txtOpenStroke"), QEvent::FocusIn);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Specify opening as % of Stroke.");
    focus(Child<QWidget>(&dlg, "txtOpenStroke"), QEvent::FocusOut);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Specify opening as % of Stroke.");
    focus(Child<QWidget>(&dlg, "txtxT"), QEvent::FocusIn);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Valve critical dP/Pin.");
    focus(Child<QWidget>(&dlg, "txtxT"), QEvent::FocusOut);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    focus(Child<QWidget>(&dlg, "txtOpenStroke"), QEvent::FocusIn);
    focus(Child<QWidget>(&dlg, "txtElevation"), QEvent::FocusIn);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");  // the elevation has no hint of its own
}

}  // namespace
}  // namespace nolv
