// What the pump and compressor dialogs share with the pattern: opening from the selection and
// from Tools > Equipment Defaults, Cancel and Esc (also after a typical curve), the edited
// colour; and a picture of every page, checked for a control a user would see broken.

#include "ui/dialogs/rotating/rotating_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "shared/case_text.h"
#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/rotating/curve_page.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/grid/flex_grid_view.h"
#include "ui/grid/ngrid.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

using test::Child;
using test::SetText;
using test::Text;

// Drives the pump and compressor dialogs through their real widgets and checks the global records
// gPump and gComp behind them. The fixture adds two items of each kind after the template at index
// 0, so tests open index 1 and use index 2 as the neighbour. Answers to message boxes are queued
// in host_.script before the click that asks for them. Changes reach the records through OK, so a
// test either accepts and reads the record, or leaves and compares the whole project text.
class RotatingDialogsTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (Kind k : {Kind::Pump, Kind::Comp}) {
            AddItem(k);
            AddItem(k);
        }
        // The loops cover the template at index 0 as well, so every record has a flow of 100 and a
        // head of 50 to build a typical curve from.
        for (PumpRec& p : gPump) {
            p.QAct = 100;
            p.HAct = 50;
        }
        for (CompRec& c : gComp) {
            c.QAct.Calc = 100;
            c.HAct = 50;
        }
    }
    void TearDown() override {
        // The registration outlives a test, so both kinds are set back to an empty one here;
        // otherwise a later test would still find the dialogs that RegisterRotatingDialogs
        // installed.
        RegisterEquipDialog(Kind::Pump, {});
        RegisterEquipDialog(Kind::Comp, {});
    }
    static std::unique_ptr<EquipDialog> Open(Kind k, int index) {
        if (k == Kind::Pump) return std::make_unique<frmPump>(index);
        return std::make_unique<frmComp>(index);
    }
};

// Closes modal dialogs while the test itself is blocked inside them. The dialog's own event loop
// keeps the timer running, so a tick finds the active modal widget, notes its name and index
// caption, and rejects it, which lets the blocked call return. Every dialog met this way must have
// a label lblIndex.
struct ModalRecorder {
    std::vector<std::string> seen;
    QTimer timer;
    ModalRecorder() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick can fall before a dialog is up or after it has closed; such ticks record
            // nothing.
            if (!d || !d->isVisible()) return;
            seen.push_back(d->objectName().toStdString() + " " +
                           d->findChild<QLabel*>("lblIndex")->text().toStdString());
            d->reject();
        });
        timer.start();
    }
};

TEST_F(RotatingDialogsTest, SelectedItemsAndEquipmentDefaultsOpenTheirDialogs) {
    RegisterRotatingDialogs();
    gPump[2].Sel = kTrue;
    gComp[1].Sel = kTrue;
    {
        // Scoped to the block so that its timer is gone before the second recorder starts; with
        // both alive, either could close a dialog and the other's list would miss it.
        ModalRecorder rec;
        EXPECT_EQ(EditSelectedEquipment(), 2);
        EXPECT_EQ(rec.seen,
                  (std::vector<std::string>{"frmPump Index 2 - 0/0", "frmComp Index 1 - 0/0"}));
    }
    // With nothing selected, the menu commands below can only be opening the template, index 0.
    gPump[2].Sel = gComp[1].Sel = 0;
    MainWindow w;
    InstallRotatingDialogs(w);
    ModalRecorder rec;
    for (const char* cmd : {"mnuOptionsPumps", "mnuOptionsComp"}) {
        QAction* a = w.Command(cmd);
        ASSERT_NE(a, nullptr) << cmd;
        a->trigger();
    }
    EXPECT_EQ(rec.seen,
              (std::vector<std::string>{"frmPump Index 0 - 0/0", "frmComp Index 0 - 0/0"}));
}

TEST_F(RotatingDialogsTest, CancelAndEscLeaveTheProjectAsItWas) {
    for (Kind k : {Kind::Pump, Kind::Comp}) {
        for (bool esc : {false, true}) {
            SCOPED_TRACE(std::string(k == Kind::Pump ? "pump" : "comp") +
                         (esc ? " Esc" : " Cancel"));
            // Taken anew on each pass, so a pass is compared with the state just before its own
            // dialog and not with the first one's.
            const std::string before = WriteDataText();
            auto dlg = Open(k, 1);
            dlg->show();
            SetText(dlg.get(), "txtName", "Changed");
            SetText(dlg.get(), "txtPresdPInput", "C");
            SetText(dlg.get(), "txtRPMOrg", "1450");
            SetText(dlg.get(), "txtElevation", "3");
            if (k == Kind::Pump) SetText(dlg.get(), "txtNPSHA", "4");
            // The curve button asks a question first; Yes is queued beforehand, so no message box
            // waits for a user.
            host_.script = {MsgAnswer::Yes};
            Child<QPushButton>(dlg.get(), "cmdCurve")->click();
            // Shows that the typical curve really was filled in before leaving: its last row holds
            // 130.0 for the actual flow of 100 from SetUp. Without this, the comparison below
            // could pass with no curve made.
            ASSERT_EQ(dlg->findChild<NGrid*>("NGrid1")->TextMatrix(12, 1), "130.0");
            // Esc goes to a text box, not to the dialog, as when a user is still typing; the box
            // has to let the key through to its dialog.
            if (esc)
                QTest::keyClick(Child<QLineEdit>(dlg.get(), "txtName"), Qt::Key_Escape);
            else
                Child<QPushButton>(dlg.get(), "cmdCancel")->click();
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(RotatingDialogsTest, OkColoursAnItemButNotTheTemplate) {
    ColourOnEdit = 0x00FF00;
    for (int index : {0, 1}) {
        // Colours are read before OK, since index 0 must still have its own afterwards while index
        // 1 takes 0x00FF00.
        const int32_t pumpColour = gPump[static_cast<size_t>(index)].Color;
        const int32_t compColour = gComp[static_cast<size_t>(index)].Color;
        frmPump pump(index);
        // The outer blanks are deliberate: the name is expected back trimmed, as "Feed pump".
        SetText(&pump, "txtName", " Feed pump ");
        ASSERT_TRUE(pump.TryOK()) << Text(&pump, "lblHelp");
        frmComp comp(index);
        SetText(&comp, "txtName", "Recycle");
        ASSERT_TRUE(comp.TryOK()) << Text(&comp, "lblHelp");
        EXPECT_EQ(gPump[static_cast<size_t>(index)].Name, "Feed pump");
        EXPECT_EQ(gComp[static_cast<size_t>(index)].Name, "Recycle");
        EXPECT_EQ(gPump[static_cast<size_t>(index)].Color, index == 0 ? pumpColour : 0x00FF00);
        EXPECT_EQ(gComp[static_cast<size_t>(index)].Color, index == 0 ? compColour : 0x00FF00);
    }
}

TEST_F(RotatingDialogsTest, NumberMustBeUnique) {
    // The number is put straight into the other pump's record, so the clash is with stored data
    // and not with an open dialog.
    gPump[2].Number = "P-101";
    frmPump dlg(1);
    SetText(&dlg, "txtNumber", "P-101");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error! Equipment number not unique.");
}

TEST_F(RotatingDialogsTest, HintsFollowTheFocus) {
    frmPump dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    struct Case {
        const char* box;
        const char* hint;
    } cases[] = {
        {"txtNPSHR", "Enter number or C for curve or leave empty for estimate."},
        {"txtdPzMargin", "Margin for speed/impeller variations."},
        {"txtRPMOrg", "Curve RPM basis. Enter 0 to ignore."},
        {"txtPumpEff", "Pump efficiency (0-1). Empty, value or C to use curve."},
    };
    for (const Case& c : cases) {
        QWidget* w = Child<QWidget>(&dlg, c.box);
        // Focus events are sent by hand, so the hints are tested without relying on the window
        // system to grant focus.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.hint);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
        EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    }
}

TEST_F(RotatingDialogsTest, CurveGridShowsEveryRowAndKeepsTheActualRowWhileEditing) {
    for (Kind k : {Kind::Pump, Kind::Comp}) {
        SCOPED_TRACE(k == Kind::Pump ? "pump" : "comp");
        auto dlg = Open(k, 1);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        // The curve page must be the current one, because the cell rectangles and scroll bar are
        // checked as shown on screen.
        dlg->findChild<QTabWidget*>("tabStrip")->setCurrentIndex(1);
        QApplication::processEvents();
        NGrid* grid = dlg->findChild<NGrid*>("NGrid1");
        ASSERT_NE(grid, nullptr);
        // Row 2 is the Actual row and rows 3 to 12 hold the ten curve points, so row 12 below is
        // the last point.
        ASSERT_EQ(grid->Rows(), 13);
        EXPECT_FALSE(grid->View()->verticalScrollBar()->isVisible());
        for (int r = 0; r < grid->Rows(); ++r) {
            const QRect cell = grid->View()->CellRect(r, 1);
            EXPECT_FALSE(cell.isEmpty()) << "row " << r;
            EXPECT_LE(cell.bottom(), grid->View()->viewport()->height()) << "row " << r;
        }
        // Type into the last point and go on down with Enter: the top stays in place.
        grid->setFocus();
        grid->SetRow(12);
        grid->SetCol(2);
        // The first key goes to the view, which opens the cell editor; Return must then go to that
        // editor, Text1, to store the 7. The extra Down at the last row tempts the grid to scroll.
        QTest::keyClicks(grid->View(), "7");
        QTest::keyClick(grid->Text1(), Qt::Key_Return);
        QTest::keyClick(grid->View(), Qt::Key_Down);
        EXPECT_EQ(grid->TextMatrix(12, 2), "7");
        EXPECT_EQ(grid->TopRow(), 2);
        EXPECT_FALSE(grid->View()->CellRect(2, 0).isEmpty()) << "the Actual row left the view";
    }
}

TEST_F(RotatingDialogsTest, CellBeingTypedIsStoredByAClickOnOk) {
    frmPump dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.findChild<QTabWidget*>("tabStrip")->setCurrentIndex(1);
    NGrid* grid = dlg.Curves()->Grid();
    grid->setFocus();
    // Row 3 is the first curve point, stored as CurQ[1].
    grid->SetRow(3);
    grid->SetCol(1);
    QTest::keyClicks(grid->View(), "4");
    ASSERT_FALSE(grid->Text1()->isHidden());
    // The 4 opened the editor and stays in it, so the cell reads 42.5. No Enter follows: the OK
    // click alone has to store it, and the curve then counts one point.
    QTest::keyClicks(grid->Text1(), "2.5");
    QTest::mouseClick(Child<QPushButton>(&dlg, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gPump[1].CurNP, 1);
    EXPECT_EQ(gPump[1].CurQ[1].Input, "42.5");
}

TEST_F(RotatingDialogsTest, DoubleClickOpensTheCaseEditorOnPerCaseBoxesOnly) {
    int calls = 0;
    // Stands in for the case editor: it counts the call and adds ";7" to the text in gCaseSpec. A
    // box going from "5" to "5;7" therefore proves that its text was handed over and the result
    // taken back.
    auto prev = SetCaseSpecHook([&] {
        ++calls;
        gCaseSpec += ";7";
    });
    struct Case {
        Kind kind;
        const char* box;
        bool perCase;
    } cases[] = {
        {Kind::Pump, "txtPresdPInput", true},  {Kind::Pump, "txtPresInInput", true},
        {Kind::Pump, "txtPumpEff", true},      {Kind::Pump, "txtNPSHR", true},
        {Kind::Pump, "txtShaftEff", false},    {Kind::Pump, "txtNPSHA", false},
        {Kind::Pump, "txtElevation", false},   {Kind::Comp, "txtPresRatioInput", true},
        {Kind::Comp, "txtFlowVolInput", true}, {Kind::Comp, "txtCompEff", true},
        {Kind::Comp, "txtShaftEff", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        calls = 0;
        auto dlg = Open(c.kind, 1);
        dlg->show();
        auto* box = Child<QLineEdit>(dlg.get(), c.box);
        box->setText("5");
        QTest::mouseDClick(box, Qt::LeftButton);
        EXPECT_EQ(calls, c.perCase ? 1 : 0);
        EXPECT_EQ(box->text(), c.perCase ? "5;7" : "5");
    }
    // The hook refers to the local counter, so the previous one must be put back before this
    // function ends.
    SetCaseSpecHook(prev);
}

TEST_F(RotatingDialogsTest, PicturesOfEveryPage) {
    PumpRec& p = gPump[1];
    p.DP.Input = "1500;C";
    p.DP.Calc = 1500;
    p.Pin.Calc = 120;
    // The figures agree with each other, 120 + 1500 = 1620, so the pictures show a believable
    // pump.
    p.Pout.Calc = 1620;
    p.EffP.Input = "C";
    p.EffP.Calc = 0.72;
    p.Pow = 42.5;
    p.NPSHR.Calc = 3;
    p.NPSHA.Calc = 6.2;
    p.DPZero = 1875;
    p.CurC1 = 1;
    p.Notes = "Feed pump, one of two.";
    gComp[1].QAct.Input = "1200";
    gComp[1].PRat.Input = "3.5";
    gComp[1].Notes = "Recycle compressor.";
    gComp[1].EffC.Calc = 0.78;
    p.NPSHVes = 1;
    p.NPSHNoz = 3;
    // Added before the pump dialog is built, so the vessel already exists when the dialog loads a
    // pump whose NPSHVes is 1.
    AddItem(Kind::Vessel);
    frmPump pump(1);
    host_.script = {MsgAnswer::Yes};
    Child<QPushButton>(&pump, "cmdCurve")->click();
    test::ShootPages(&pump, "frmPump");
    frmComp comp(1);
    // Queued again because the compressor's curve button asks its own question.
    host_.script = {MsgAnswer::Yes};
    Child<QPushButton>(&comp, "cmdCurve")->click();
    test::ShootPages(&comp, "frmComp");
}

}  // namespace
}  // namespace nolv
