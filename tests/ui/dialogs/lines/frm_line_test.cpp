// The line input dialog on real widgets: units, sizes, flows, checks, stores, files, import.

#include "ui/dialogs/lines/frm_line.h"

#include <QtTest/qtestspontaneevent.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <tuple>

#include "model/copy_line_props.h"
#include "model/feed_rec.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/shared/tab_strip.h"
#include "ui/shared/wheel_route.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmLineTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (int i = 0; i < 3; ++i) AddItem(Kind::Pipe);
        // Line 1 starts at a feed, so its total-flow box shows.
        AddItem(Kind::Feed);
        gFeed[1].Noz.Line = 1;
    }
    double ToNumber(const std::string& s) {
        double x = 0;
        EXPECT_TRUE(ParseNumber(s, x)) << s;
        return x;
    }
};

TEST_F(FrmLineTest, BritishSetOpensInFeetAndInches) {
    UseUnits("British");
    gPipe[1].Geom.Len = 30.48;
    gPipe[1].Geom.Sch = "ID";
    gPipe[1].Geom.Dia.Input.clear();
    gPipe[1].Geom.ID.Input = "0.0254";
    frmLine dlg(1);
    EXPECT_EQ(Text(&dlg, "cboUnitsLen"), "ft");
    EXPECT_EQ(Text(&dlg, "cboUnitsID"), "in");
    EXPECT_EQ(Text(&dlg, "cboUnitsElev"), "ft");
    EXPECT_EQ(Text(&dlg, "cboUnitsFlowTot"), UnitsFlow);
    EXPECT_NEAR(ToNumber(Text(&dlg, "txtLength")), 100.0, 1e-9);
    EXPECT_NEAR(ToNumber(Text(&dlg, "txtIDFInput")), 1.0, 1e-9);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Composition and Liquid Fraction is required for every line.");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1");
}

TEST_F(FrmLineTest, TotalFlowConvertsEntryByEntryKeepingCodesAndBlanks) {
    gPipe[1].Tot.Flow.Input = "10;e;";
    frmLine dlg(1);
    Choose(&dlg, "cboUnitsFlowTot", "t/h");
    EXPECT_EQ(Text(&dlg, "txtFlowTotInput"), "10.0;E;");
    Choose(&dlg, "cboUnitsFlowTot", "kg/h");
    EXPECT_EQ(Text(&dlg, "txtFlowTotInput"), "10,000.0;E;");
    Choose(&dlg, "cboUnitsFlowTot", "t/h");
    EXPECT_EQ(Text(&dlg, "txtFlowTotInput"), "10.0;E;");
}

TEST_F(FrmLineTest, LiquidAndVapourVolumeUnitsUseTheLinesDensityAndMolWeight) {
    gPipe[1].Liq.Flow = 1;
    gPipe[1].Liq.DenAvg = 800;
    gPipe[1].Vap.Flow = 0;
    frmLine dlg(1);
    Choose(&dlg, "cboUnitsFlowLiq", "t/h");
    Choose(&dlg, "cboUnitsFlowLiq", "m3/h");
    EXPECT_EQ(Text(&dlg, "lblFlowLiqCalc"), "1.25");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Converted using current flowing liq density.");
    Choose(&dlg, "cboUnitsFlowLiq", "t/h");
    EXPECT_EQ(Text(&dlg, "lblFlowLiqCalc"), "1.0");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    Choose(&dlg, "cboUnitsFlowVap", "Nm3/h");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Converted using current vap mol weight.");
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Child<QWidget>(&dlg, "cboUnitsFlowVap"), &out);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");
}

TEST_F(FrmLineTest, VapourFlowOffersEveryStandardVolumeUnitHourlyOnesToo) {
    gPipe[1].Vap.Flow = 1;
    gPipe[1].Vap.MWAvg = 20;
    frmLine dlg(1);
    QComboBox* units = Child<QComboBox>(&dlg, "cboUnitsFlowVap");
    QStringList listed;
    for (int i = 0; i < units->count(); ++i) listed << units->itemText(i);
    EXPECT_EQ(listed,
              QStringList({"kg/h", "t/h", "t/d", "lb/h", "klb/h", "klb/d", "Nm3/h", "kNm3/d",
                           "Sm3/h", "kSm3/d", "SCFM", "SCFH", "10^3 SCFD", "MMSCFD"}));
    // 1 t/h of a gas of mol weight 20 is 50 kmol/h: 60 times its SCFM.
    Choose(&dlg, "cboUnitsFlowVap", "SCFM");
    const double perMinute = ToNumber(Text(&dlg, "lblFlowVapCalc"));
    Choose(&dlg, "cboUnitsFlowVap", "SCFH");
    EXPECT_NEAR(ToNumber(Text(&dlg, "lblFlowVapCalc")), 60 * perMinute, 1e-5 * 60 * perMinute);
    EXPECT_NEAR(ToNumber(Text(&dlg, "lblFlowVapCalc")), 836866.0 / 20, 1);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Converted using current vap mol weight.");
    Choose(&dlg, "cboUnitsFlowVap", "t/h");
    EXPECT_EQ(Text(&dlg, "lblFlowVapCalc"), "1.0");
}

TEST_F(FrmLineTest, DiameterUnitSwitchScalesEveryDiameterAndLeavesEmptyBoxesEmpty) {
    gPipe[1].Geom.Sch = "ID";
    gPipe[1].Geom.ID.Input = "0.1";
    gPipe[1].Geom.IDH.Input = "";
    gPipe[1].Geom.ID.Calc = 0.1;
    gPipe[1].Geom.Eps.Input = "4.5e-5";
    frmLine dlg(1);
    Choose(&dlg, "cboUnitsID", "m");
    Choose(&dlg, "cboUnitsID", "mm");
    EXPECT_EQ(Text(&dlg, "txtIDFInput"), "100.0");
    EXPECT_EQ(Text(&dlg, "lblIDFCalc"), "100.0");
    EXPECT_EQ(Text(&dlg, "txtIDHInput"), "");
    EXPECT_EQ(Text(&dlg, "txtEInput"), "0.045");
    // OK stores metres whatever the box shows.
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[1].Geom.ID.Input, "0.1");
    EXPECT_EQ(gPipe[1].Geom.IDH.Input, "");
    EXPECT_NEAR(StrVal(gPipe[1].Geom.Eps.Input), 4.5e-5, 1e-15);
}

TEST_F(FrmLineTest, NominalSizeShowsTheTablesInsideDiameter) {
    gPipe[1].Geom.Mat = "Steel";
    gPipe[1].Geom.Sch = "40";
    gPipe[1].Geom.Dia.Input = "4";
    UnitsID = "mm";
    frmLine dlg(1);
    EXPECT_EQ(Text(&dlg, "txtIDFInput"), "102.26");
    EXPECT_FALSE(Child<QLineEdit>(&dlg, "txtIDFInput")->isEnabled());
    EXPECT_EQ(Text(&dlg, "txtIDHInput"), "");
    // Switching to "ID" keeps the looked-up diameter, now typed, and clears the size.
    Choose(&dlg, "cboSched", "ID");
    EXPECT_TRUE(Child<QLineEdit>(&dlg, "txtIDFInput")->isEnabled());
    EXPECT_EQ(Text(&dlg, "txtIDFInput"), "102.26");
    EXPECT_EQ(Text(&dlg, "cboDiaInput"), "");
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[1].Geom.Sch, "ID");
    EXPECT_NEAR(StrVal(gPipe[1].Geom.ID.Input), 0.10226, 1e-12);
    EXPECT_EQ(gPipe[1].Geom.Dia.Input, "");
}

TEST_F(FrmLineTest, SizeNotMadeInTheScheduleIsRefusedInTheLabelOnly) {
    frmLine dlg(1);  // the template's Steel, 4 inch, schedule 40
    Choose(&dlg, "cboSched", "5");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    EXPECT_NE(Text(&dlg, "txtIDFInput"), "");
    Choose(&dlg, "cboDiaInput", "1/8");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Invalid diameter/schedule combination.");
    EXPECT_EQ(Text(&dlg, "txtIDFInput"), "");
    const std::string before = WriteDataText();
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Invalid diameter/schedule combination.");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(WriteDataText(), before);
}

TEST_F(FrmLineTest, TypingInTheNominalSizeListPicksTheSizeThatBeginsWithIt) {
    // A typed size picks that size before the sizes it begins ("3" is 3 inch, not 3/8 above
    // it in the list), whatever size is selected: "4" on a 4 inch line stays 4, also after the
    // list was opened and closed with Esc.
    for (const auto& [from, key, picked] :
         std::vector<std::tuple<const char*, char, const char*>>{{"8", '3', "3"},
                                                                 {"8", '1', "1"},
                                                                 {"3", '3', "3"},
                                                                 {"36", '3', "3"},
                                                                 {"38", '3', "3"},
                                                                 {"4", '4', "4"},
                                                                 {"40", '4', "4"}}) {
        SCOPED_TRACE(std::string(from) + " then " + key);
        frmLine dlg(1);
        dlg.show();
        Choose(&dlg, "cboDiaInput", from);
        auto* dia = Child<QComboBox>(&dlg, "cboDiaInput");
        dia->setFocus();
        dia->showPopup();
        QTest::keyClick(dia->view(), Qt::Key_Escape);
        QTest::keyClick(dia, key);
        EXPECT_EQ(Text(&dlg, "cboDiaInput"), picked);
        EXPECT_NE(Text(&dlg, "lblHelp"), "Invalid diameter/schedule combination.");
    }
    // From 3 inch, "2" is 2 inch (not the next size after 3 that begins with 2, which is 20);
    // "20" typed at once is 20 inch.
    {
        frmLine dlg(1);
        Choose(&dlg, "cboDiaInput", "3");
        auto* dia = Child<QComboBox>(&dlg, "cboDiaInput");
        QTest::keyClick(dia, '2');
        EXPECT_EQ(Text(&dlg, "cboDiaInput"), "2");
        QTest::keyClick(dia, '0');
        EXPECT_EQ(Text(&dlg, "cboDiaInput"), "20");
        QTest::keyClick(dia, 'x');  // begins no size: the choice stays
        EXPECT_EQ(Text(&dlg, "cboDiaInput"), "20");
    }
    // A burst that names a size takes it: "22" is 22 and "44" is 44, never the size after 2
    // (2.5) or 4 (40) that the key typed again would step to; then OK stores it with the
    // schedule. Where the burst names no size ("11"), the key typed again steps through the
    // sizes that begin with it, round.
    for (const auto& [key, sizes] : std::vector<std::pair<char, std::vector<const char*>>>{
             {'2', {"2", "22"}}, {'4', {"4", "44"}}, {'1', {"1", "1/8", "1/4"}}}) {
        SCOPED_TRACE(key);
        frmLine dlg(1);
        Choose(&dlg, "cboDiaInput", "8");
        Choose(&dlg, "cboSched", "XS");
        auto* dia = Child<QComboBox>(&dlg, "cboDiaInput");
        for (const char* next : sizes) {
            QTest::keyClick(dia, key);
            EXPECT_EQ(Text(&dlg, "cboDiaInput"), next);
        }
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPipe[1].Geom.Dia.Input, sizes.back());
        EXPECT_EQ(gPipe[1].Geom.Sch, "XS");
    }
}

// One wheel notch over the middle of w as the window system delivers it (spontaneous: it goes
// on to the parents of a widget that leaves it, and gives the focus by the wheel's policy).
void TurnWheel(QWidget* w, int angle) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

// The wheel turned over a list of a scrolling body scrolls the body and leaves the list, and
// the typed flowing ID, as they were; OK then stores the line as loaded. A list with the focus
// takes the wheel.
TEST_F(FrmLineTest, TheWheelChangesAListOnlyWhenItHasTheFocus) {
    HoldListWheelToFocus();
    gPipe[1].Geom.Sch = "ID";
    gPipe[1].Geom.Dia.Input.clear();
    gPipe[1].Geom.ID.Input = "0.08";
    frmLine dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    TabStrip_Show(&dlg, 1);
    dlg.resize(dlg.width(), dlg.minimumSizeHint().height());  // the body scrolls
    QApplication::processEvents();
    auto* body = Child<QScrollArea>(&dlg, "scrBody");
    auto* sched = Child<QComboBox>(&dlg, "cboSched");
    QScrollBar* bar = body->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    body->ensureWidgetVisible(sched);
    QApplication::processEvents();
    const int from = bar->value();
    const int notch = from < bar->maximum() ? -120 : 120;  // down where it can, else up
    const auto turn = [&](int notches) {
        for (int i = 0; i < notches; ++i) TurnWheel(sched, notch);
    };
    dlg.findChild<QLineEdit*>("txtNumber")->setFocus();
    turn(1);
    EXPECT_NE(bar->value(), from) << "the body scrolled";
    body->ensureWidgetVisible(sched);
    QApplication::processEvents();
    turn(9);
    EXPECT_EQ(Text(&dlg, "cboSched"), "ID");
    EXPECT_FALSE(sched->hasFocus());
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[1].Geom.Sch, "ID");
    EXPECT_EQ(gPipe[1].Geom.ID.Input, "0.08");

    frmLine again(1);
    again.show();
    QApplication::setActiveWindow(&again);
    TabStrip_Show(&again, 1);
    QApplication::processEvents();
    auto* list = Child<QComboBox>(&again, "cboSched");
    list->setFocus();
    for (int angle : {-120, 120}) {  // down, or up where "ID" ends the list
        if (Text(&again, "cboSched") != "ID") break;
        TurnWheel(list, angle);
    }
    EXPECT_NE(Text(&again, "cboSched"), "ID") << "the focused list takes the wheel";
}

TEST_F(FrmLineTest, ChangingMaterialWithANumberedScheduleAsksForASchedule) {
    frmLine dlg(1);  // the template's Steel, 4 inch, schedule 40
    Choose(&dlg, "cboMat", "Stainless");
    EXPECT_EQ(Text(&dlg, "cboSched"), "");
    EXPECT_EQ(Text(&dlg, "cboDiaInput"), "");
    EXPECT_EQ(Text(&dlg, "txtIDFInput"), "");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Invalid pipe schedule.");
}

TEST_F(FrmLineTest, UnitSwitchOnTextThatIsNoNumberReportsAndStillSwitches) {
    frmLine dlg(1);
    SetText(&dlg, "txtLength", "abc");
    Choose(&dlg, "cboUnitsLen", "ft");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error = 13 : Type mismatch");
    EXPECT_EQ(host_.Texts(), std::vector<std::string>{"Error = 13 : Type mismatch"});
    EXPECT_EQ(Text(&dlg, "txtLength"), "abc");
    EXPECT_EQ(dlg.ShownUnit("cboUnitsLen"), "ft");
    // The total equivalent length beside it was converted all the same.
    EXPECT_EQ(Text(&dlg, "lblEL"), "0.0");
    const std::string before = WriteDataText();
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error during input checking. Invalid input= abc .");
    EXPECT_EQ(WriteDataText(), before);
    // An emptied box stays empty through a switch, for OK to refuse.
    SetText(&dlg, "txtLength", "");
    Choose(&dlg, "cboUnitsLen", "m");
    EXPECT_EQ(Text(&dlg, "txtLength"), "");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(WriteDataText(), before);
}

// In a British project a box shows six significant digits of its value, never the fifteen of a
// conversion: 1 m of line is "3.28084" ft, 1.23e8 m no decimal it does not know, and a
// roughness of 1.23456789e-7 or 1.5e-10 m keeps its digits rather than "0.0"; the grey inside
// diameter of a size and schedule shows its start. An untouched OK keeps every value.
TEST_F(FrmLineTest, BritishBoxesShowSixSignificantDigitsAndTheGreyDiameterItsStart) {
    UseUnits("British");
    struct Case {
        double len, eps;
        const char* length;
        const char* roughness;  // in
    };
    const Case cases[] = {{1, 1.23456789e-7, "3.28084", "0.00000486051"},
                          {1.23e8, 1.5e-10, "403,543,000", "5.90551E-09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        gPipe[1].Geom.Len = c.len;
        gPipe[1].Geom.Eps.Input = PlainText(c.eps);
        gPipe[1].Geom.Sch = "40";
        gPipe[1].Geom.Dia.Input = "4";
        frmLine dlg(1);
        dlg.show();
        QApplication::processEvents();
        EXPECT_EQ(Text(&dlg, "txtLength"), c.length);
        EXPECT_EQ(Text(&dlg, "txtEInput"), c.roughness);
        auto* id = Child<QLineEdit>(&dlg, "txtIDFInput");
        EXPECT_FALSE(id->isEnabled());
        EXPECT_EQ(id->text(), "4.02598");  // 102.26 mm
        EXPECT_EQ(id->cursorPosition(), 0);
        test::Shot(&dlg, QString("line_british_six_digits_%1.png").arg(c.len > 1 ? "huge" : "one"));
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(gPipe[1].Geom.Len, c.len);
        EXPECT_EQ(gPipe[1].Geom.Eps.Input, PlainText(c.eps));
    }
    UseUnits("Metric");
}

TEST_F(FrmLineTest, OkStoresInternalUnitsAndBlanksTakeTheirDefaults) {
    struct Case {
        const char* length;
        const char* elev;
        const char* factor;
        double len, selev, fac;
    } cases[] = {
        {"0", "", "", 0, 0, 1},
        {" 0 ", " ", " ", 0, 0, 1},
        {"328.083989501312", "32.8083989501312", "1.2", 100, 10, 1.2},
        {"1,000.0", "0", "0.5", 304.8, 0, 0.5},
    };
    gPipe[2].Geom.Fit.Count[3] = 1;  // a gate valve: the line has a resistance without length
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        frmLine dlg(2);
        Choose(&dlg, "cboUnitsLen", "ft");
        Choose(&dlg, "cboUnitsElev", "ft");
        SetText(&dlg, "txtLength", c.length);
        SetText(&dlg, "txtElevation", c.elev);
        SetText(&dlg, "txtFactor", c.factor);
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_NEAR(gPipe[2].Geom.Len, c.len, 1e-9);
        EXPECT_NEAR(gPipe[2].SElev, c.selev, 1e-9);
        EXPECT_DOUBLE_EQ(gPipe[2].Geom.Fac, c.fac);
        EXPECT_EQ(gPipe[2].Color, ColourOnEdit);
        EXPECT_EQ(gDirty, kTrue);
    }
}

TEST_F(FrmLineTest, AnEmptyLengthIsRequiredAndABadOneRefusedAsTheRunRefusesIt) {
    struct Case {
        const char* unit;
        const char* length;
        std::string message;
    } cases[] = {
        {"m", "", "Value required."},
        {"ft", "   ", "Value required."},
        {"m", "-10", "Length is invalid (-10.0): its domain is 0.0 to below 1,000,000,000.0 m."},
        {"m", "abc", InvalidInputMessage("abc")},
        {"m", "0",
         "Length is invalid (0.0): a line without fittings needs a length for its "
         "resistance."},
    };
    gPipe[2].Geom.Len = 25;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " '" + c.length + "'");
        host_.messages.clear();
        frmLine dlg(2);
        dlg.show();
        Choose(&dlg, "cboUnitsLen", c.unit);
        SetText(&dlg, "txtLength", c.length);
        QTest::mouseClick(Child<QPushButton>(&dlg, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text, c.message + "\r\nField: Length");
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(gPipe[2].Geom.Len, 25);
    }
    // A length of 0 typed on purpose (a line of fittings alone) is kept.
    gPipe[2].Geom.Fit.Count[3] = 1;
    frmLine dlg(2);
    dlg.show();
    Choose(&dlg, "cboUnitsLen", "m");
    SetText(&dlg, "txtLength", "0");
    QTest::mouseClick(Child<QPushButton>(&dlg, "cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(gPipe[2].Geom.Len, 0);
}

TEST_F(FrmLineTest, TotalFlowEntriesAreNumbersBlanksOrE) {
    struct Case {
        const char* text;
        bool ok;
        const char* message;  // when refused
        bool box;             // refused with a message box as well
        const char* stored;   // t/h, when accepted (box in kg/h)
    } cases[] = {
        {"5;V", false, "Error! V flow spec not allowed. Spec phase split on Vessel dialog.", false,
         ""},
        {" v ", false, "Error! V flow spec not allowed. Spec phase split on Vessel dialog.", false,
         ""},
        {"5;abc", false, "Error during input checking. Invalid input= abc .", true, ""},
        {"1,500.0;e;", true, "", false, "1.5;E;"},
        {"", true, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host_.messages.clear();
        gPipe[1].Tot.Flow.Input = "7";
        const std::string before = WriteDataText();
        frmLine dlg(1);
        Choose(&dlg, "cboUnitsFlowTot", "kg/h");
        SetText(&dlg, "txtFlowTotInput", c.text);
        EXPECT_EQ(dlg.TryOK(), c.ok);
        if (c.ok) {
            EXPECT_EQ(gPipe[1].Tot.Flow.Input, c.stored);
        } else {
            EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
            EXPECT_EQ(host_.messages.size(), c.box ? 1u : 0u);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(FrmLineTest, TotalFlowBoxShowsOnlyWhereAFlowCanBeGiven) {
    AddItem(Kind::Vessel);
    gVessel[1].NozN = 1;
    gVessel[1].NozOut[2].Line = 3;  // above the nozzles in use: does not count
    struct Case {
        int line;
        const char* input;
        bool visible;
    } cases[] = {
        {1, "", true},   // at a feed
        {2, "", false},  // between nothing
        {2, "5", true},  // holds an input
        {3, "", false},  // unused vessel nozzle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        gPipe[static_cast<size_t>(c.line)].Tot.Flow.Input = c.input;
        frmLine dlg(c.line);
        EXPECT_EQ(dlg.FlowTotVisible(), c.visible);
        EXPECT_FALSE(Child<QWidget>(&dlg, "lblFlowTotCalc")->isHidden());
    }
    gVessel[1].NozN = 2;
    frmLine dlg(3);
    EXPECT_TRUE(dlg.FlowTotVisible());
    // The flow converter writes only into a shown box.
    dlg.SetFlowTotText("12.5");
    EXPECT_EQ(Text(&dlg, "txtFlowTotInput"), "12.5");
    gPipe[2].Tot.Flow.Input.clear();
    frmLine hidden(2);
    hidden.SetFlowTotText("12.5");
    EXPECT_EQ(Text(&hidden, "txtFlowTotInput"), "");
}

TEST_F(FrmLineTest, ImportYesReloadsFromTheOtherLineNoClearsTheChoice) {
    gPipe[2].Geom.Len = 42;
    gPipe[2].Geom.Mat = "Stainless";
    gPipe[2].Geom.Sch = "40S";
    gPipe[2].Geom.Dia.Input = "2";
    gPipe[1].Number = "L-1";

    host_.script = {MsgAnswer::No};
    {
        frmLine dlg(1);
        const std::string before = WriteDataText();
        SetText(&dlg, "txtLength", "77");
        Choose(&dlg, "cboLines", gPipe[2].Number);
        EXPECT_EQ(Text(&dlg, "cboLines"), "");
        EXPECT_EQ(Text(&dlg, "txtLength"), "77");
        EXPECT_EQ(WriteDataText(), before);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_NE(host_.messages[0].text.find("From : " + gPipe[2].Number), std::string::npos);
    }
    host_.script = {MsgAnswer::Yes};
    frmLine dlg(1);
    SetText(&dlg, "txtLength", "77");
    Choose(&dlg, "cboLines", gPipe[2].Number);
    EXPECT_EQ(Text(&dlg, "txtLength"), "42.0");
    EXPECT_EQ(Text(&dlg, "cboMat"), "Stainless");
    EXPECT_EQ(Text(&dlg, "cboDiaInput"), "2");
    EXPECT_EQ(Text(&dlg, "txtNumber"), "L-1");
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboLines")->count(), 4);
    EXPECT_EQ(gDirty, kTrue);
    // Cancel keeps the import.
    dlg.reject();
    EXPECT_DOUBLE_EQ(gPipe[1].Geom.Len, 42);
}

TEST_F(FrmLineTest, AttachedFilesFillTenSlotsAndAnEleventhIsRefused) {
    for (int i = 0; i < 9; ++i)
        gPipe[1].Files[static_cast<size_t>(i)] = "/tmp/f" + std::to_string(i);
    gPipe[1].Files[3] = "  ";  // an empty slot is not listed
    frmLine dlg(1);
    auto* list = Child<QListWidget>(&dlg, "lstFiles");
    EXPECT_EQ(list->count(), 8);
    host_.files = {"/tmp/a", "", "/tmp/b", "/tmp/c"};
    auto* add = Child<QPushButton>(&dlg, "cmdAdd");
    add->click();  // 9
    add->click();  // cancelled
    add->click();  // 10
    EXPECT_EQ(list->count(), 10);
    EXPECT_TRUE(host_.messages.empty());
    add->click();
    EXPECT_EQ(list->count(), 10);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "At most 10 files can be attached.");
    EXPECT_EQ(host_.files.size(), 1u);  // refused before a file is asked for
    // Remove acts on the selected entry only.
    Child<QPushButton>(&dlg, "cmdDel")->click();
    EXPECT_EQ(list->count(), 10);
    list->setCurrentRow(0);
    Child<QPushButton>(&dlg, "cmdDel")->click();
    EXPECT_EQ(list->count(), 9);
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[1].Files[0], "/tmp/f1");
    EXPECT_EQ(gPipe[1].Files[7], "/tmp/a");
    EXPECT_EQ(gPipe[1].Files[8], "/tmp/b");
    EXPECT_EQ(gPipe[1].Files[9], "");
}

TEST_F(FrmLineTest, OpenWithoutASelectionSaysTheFileIsNotFound) {
    frmLine dlg(1);
    Child<QPushButton>(&dlg, "cmdOpen")->click();
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Error! File not found.");
    EXPECT_TRUE(host_.opened.empty());
}

TEST_F(FrmLineTest, ToolButtonsWithoutTheirToolAreDisabled) {
    int opened = 0;
    LineToolFn prev = RegisterLineTool("cmdFlow", [&](int index, FlowTotTarget& line) {
        ++opened;
        EXPECT_EQ(index, 1);
        line.SetFlowTotText("3.0");
    });
    frmLine dlg(1);
    for (const char* b : {"cmdComp", "cmdPipe", "cmdFit", "cmdMap", "cmdCalcs"})
        EXPECT_FALSE(Child<QPushButton>(&dlg, b)->isEnabled()) << b;
    auto* flow = Child<QPushButton>(&dlg, "cmdFlow");
    ASSERT_TRUE(flow->isEnabled());
    flow->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Text(&dlg, "txtFlowTotInput"), "3.0");
    RegisterLineTool("cmdFlow", prev);
}

TEST_F(FrmLineTest, HintsFollowTheFocus) {
    frmLine dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    struct Case {
        const char* box;
        const char* hint;
    } cases[] = {
        {"txtLength", "Required input. Default=0 or 100."},
        {"txtFactor", "Design factor is multiplied with calc dP (Default=1)."},
        {"txtEInput", "Pipe roughness. Leave empty for pipe default."},
        {"txtEqnC2", "Constant value. MUST match internal units (t/h, kPa)."},
    };
    for (const Case& c : cases) {
        QWidget* w = Child<QWidget>(&dlg, c.box);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.hint);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
        EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    }
}

}  // namespace
}  // namespace nolv
