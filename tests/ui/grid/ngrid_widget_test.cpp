#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

#include "ui/grid/grid_test_support.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/wheel_route.h"

namespace nolv {
namespace {

using namespace nolv::test;

// A dialog holding a grid of 6 rows by 4 columns (heading row and column), a text box and a
// button, shown and active, with every event of the grid written to a log.
class NGridWidget : public ::testing::Test {
  protected:
    void SetUp() override {
        test::GridTestApp();
        dlg = std::make_unique<QDialog>();
        auto* lay = new QVBoxLayout(dlg.get());
        grid = new NGrid(dlg.get());
        grid->setObjectName("NGrid1");
        other = new QLineEdit(dlg.get());
        button = new QPushButton("OK", dlg.get());
        lay->addWidget(grid);
        lay->addWidget(other);
        lay->addWidget(button);
        grid->SetCols(4);
        grid->SetRows(6);
        grid->SetColWidth(-1, 1500);
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 4; ++c)
                grid->SetTextMatrix(r, c, std::to_string(r) + std::to_string(c));
        dlg->resize(520, 340);
        ASSERT_TRUE(ShowActive(dlg.get()));
        grid->setFocus();
        auto add = [this](std::string s) { log.push_back(std::move(s)); };
        auto rc = [](int r, int c) {
            return "(" + std::to_string(r) + "," + std::to_string(c) + ")";
        };
        QObject::connect(grid, &NGrid::Click, [=] { add("Click"); });
        QObject::connect(grid, &NGrid::DblClick, [=] { add("DblClick"); });
        QObject::connect(grid, &NGrid::EnterCell, [=] { add("EnterCell"); });
        QObject::connect(grid, &NGrid::LeaveCell, [=] { add("LeaveCell"); });
        QObject::connect(grid, &NGrid::RowColChange, [=] { add("RowColChange"); });
        QObject::connect(grid, &NGrid::ButtonClick,
                         [=](int r, int c) { add("ButtonClick" + rc(r, c)); });
        QObject::connect(grid, &NGrid::CheckClick,
                         [=](int r, int c) { add("CheckClick" + rc(r, c)); });
        QObject::connect(grid, &NGrid::ComboShow,
                         [=](int r, int c) { add("ComboShow" + rc(r, c)); });
        QObject::connect(grid, &NGrid::ComboClick, [=](int r, int c, const QString& t) {
            add("ComboClick" + rc(r, c) + t.toStdString());
        });
        QObject::connect(grid, &NGrid::GotFocus, [=] { add("GotFocus"); });
        QObject::connect(grid, &NGrid::LostFocus, [=] { add("LostFocus"); });
    }

    QWidget* Viewport() const { return grid->View()->viewport(); }
    QPoint At(int r, int c) const { return grid->View()->CellRect(r, c).center(); }
    void ClickCell(int r, int c) { MouseClick(Viewport(), At(r, c)); }
    void Hover(int r, int c) {
        const QPoint p = At(r, c);
        QMouseEvent move(QEvent::MouseMove, p, Viewport()->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &move);
    }
    void Current(int r, int c) {
        grid->SetRow(r);
        grid->SetCol(c);
    }
    std::string Log() const {
        std::string s;
        for (const std::string& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }

    std::unique_ptr<QDialog> dlg;
    NGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(NGridWidget, TypingStartsTheEditorAndEnterCommitsAndMovesDown) {
    struct Case {
        int row;
        int rowAfter;
    } cases[] = {{2, 3}, {5, 5}};  // the last row stays
    for (const Case& k : cases) {
        grid->SetTextMatrix(k.row, 2, "12");
        Current(k.row, 2);
        Type(grid->View(), "7");
        ASSERT_FALSE(grid->Text1()->isHidden());
        EXPECT_EQ(grid->Text1()->text(), "7");
        EXPECT_EQ(grid->Text1()->cursorPosition(), 1);
        EXPECT_EQ(grid->TextMatrix(k.row, 2), "12");  // not written while editing
        Key(grid->Text1(), Qt::Key_Return);
        EXPECT_TRUE(grid->Text1()->isHidden());
        EXPECT_EQ(grid->TextMatrix(k.row, 2), "7");
        EXPECT_EQ(grid->Row(), k.rowAfter);
    }
}

TEST_F(NGridWidget, DoubleClickSelectsAllAndEscOrUpKeepTheText) {
    MouseDClick(Viewport(), At(1, 2));
    ASSERT_FALSE(grid->Text1()->isHidden());
    EXPECT_EQ(grid->Text1()->selectedText(), "12");
    Type(grid->Text1(), "99");
    Key(grid->Text1(), Qt::Key_Escape);
    EXPECT_TRUE(grid->Text1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(1, 2), "12");
    EXPECT_TRUE(grid->View()->hasFocus());

    // Up on the first body row commits and stays.
    Type(grid->View(), "4");
    Key(grid->Text1(), Qt::Key_Up);
    EXPECT_EQ(grid->TextMatrix(1, 2), "4");
    EXPECT_EQ(grid->Row(), 1);
    // Down commits and moves like Enter; Up from a lower row moves up.
    Type(grid->View(), "5");
    Key(grid->Text1(), Qt::Key_Down);
    EXPECT_EQ(grid->TextMatrix(1, 2), "5");
    EXPECT_EQ(grid->Row(), 2);
    Type(grid->View(), "6");
    Key(grid->Text1(), Qt::Key_Up);
    EXPECT_EQ(grid->TextMatrix(2, 2), "6");
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(NGridWidget, BackspaceAndDeleteStartEmptyAndLabelsAreNotTyped) {
    const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete};
    for (Qt::Key key : keys) {
        grid->SetTextMatrix(3, 3, "full");
        Current(3, 3);
        Key(grid->View(), key);
        ASSERT_FALSE(grid->Text1()->isHidden());
        EXPECT_EQ(grid->Text1()->text(), "");
        ClickCell(1, 1);  // leaving without typing empties the cell
        EXPECT_TRUE(grid->Text1()->isHidden());
        EXPECT_EQ(grid->TextMatrix(3, 3), "");
    }
    // A key or a paste on a read-only cell is not taken, and the grid says so, naming the cell
    // by its row's and its column's headings.
    grid->SetTextMatrix(2, 0, "Actual");
    grid->SetTextMatrix(0, 1, "Flow");
    grid->SetCellType(2, 1, kCellLabel);
    int said = 0, saidOf = 0;
    QObject::connect(grid, &NGrid::NotTaken, [&](int r, int c) {
        saidOf = r * 10 + c;
        ++said;
    });
    Current(2, 1);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete}) {
        Key(grid->View(), key, Qt::NoModifier, key == Qt::Key_A ? "a" : "");
        EXPECT_TRUE(grid->Text1()->isHidden());
    }
    EXPECT_EQ(said, 3);
    EXPECT_EQ(saidOf, 21);
    EXPECT_EQ(grid->NotTakenText(), "Not taken: the cell Actual - Flow is read-only.");
    MouseDClick(Viewport(), At(2, 1));
    EXPECT_TRUE(grid->Text1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(2, 1), "21");
    // A block pasted from the cell above: its second line falls on the read-only cell.
    Current(1, 1);
    QGuiApplication::clipboard()->setText("7\r\n8");
    Key(grid->View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->TextMatrix(1, 1), "7");
    EXPECT_EQ(grid->TextMatrix(2, 1), "21");
    EXPECT_EQ(said, 4);
    EXPECT_EQ(saidOf, 21);
    // The same text as the cell holds is no change to refuse.
    Current(1, 1);
    QGuiApplication::clipboard()->setText("7\r\n21");
    Key(grid->View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(said, 4);
    Current(0, 2);  // a heading cell made current by code
    Type(grid->View(), "9");
    EXPECT_TRUE(grid->Text1()->isHidden());
    EXPECT_EQ(said, 5);
    EXPECT_EQ(grid->NotTakenText(), "Not taken: this cell is read-only.");
}

TEST_F(NGridWidget, ComboEventsComeInTheOrderTheDialogsUse) {
    grid->SetCellType(3, 2, kCellCombo);
    grid->SetTextMatrix(3, 2, "Quadrant");
    QObject::connect(grid, &NGrid::ComboShow, [this] {
        grid->ComboClear();
        for (const char* t : {"Orifice", "Quadrant", "Nozzle", "Venturi"}) grid->ComboAddItem(t);
    });
    Current(1, 1);
    log.clear();
    ClickCell(3, 2);
    EXPECT_EQ(Log(),
              "LeaveCell EnterCell RowColChange Click ComboShow(3,2) ComboClick(3,2)Quadrant");
    ASSERT_FALSE(grid->Combo1()->isHidden());
    EXPECT_EQ(grid->ComboText(), "Quadrant");
    EXPECT_TRUE(grid->Combo1()->hasFocus());

    log.clear();
    Key(grid->Combo1(), Qt::Key_Down);  // a choice: the next item
    EXPECT_EQ(Log(), "LeaveCell ComboClick(3,2)Nozzle");
    EXPECT_EQ(grid->TextMatrix(3, 2), "Nozzle");
    EXPECT_TRUE(grid->Combo1()->isHidden());
    EXPECT_TRUE(grid->View()->hasFocus());

    // Writing the list index counts as a choice as well.
    ClickCell(3, 2);
    log.clear();
    grid->SetComboListIndex(3);
    EXPECT_EQ(Log(), "LeaveCell ComboClick(3,2)Venturi");
    EXPECT_EQ(grid->TextMatrix(3, 2), "Venturi");
}

TEST_F(NGridWidget, CancellingTheListLeavesTheCell) {
    QObject::connect(grid, &NGrid::ComboShow, [this] {
        grid->ComboClear();
        grid->ComboAddItem("Orifice");
        grid->ComboAddItem("Nozzle");
    });
    grid->SetCellType(2, 2, kCellCombo);
    struct Case {
        const char* text;
        bool byEsc;
    } cases[] = {{"Unlisted", true}, {"Unlisted", false}, {"Nozzle", true}, {"Nozzle", false}};
    for (const Case& k : cases) {
        grid->SetTextMatrix(2, 2, k.text);
        Current(1, 1);
        log.clear();
        ClickCell(2, 2);
        ASSERT_FALSE(grid->Combo1()->isHidden()) << k.text;
        const bool listed = std::string(k.text) == "Nozzle";
        EXPECT_EQ(grid->ComboListIndex(), listed ? 1 : -1);
        EXPECT_EQ(Log().find("ComboClick") != std::string::npos, listed) << Log();
        log.clear();
        if (k.byEsc) {
            Key(grid->Combo1(), Qt::Key_Escape);
        } else {
            other->setFocus();
        }
        EXPECT_TRUE(grid->Combo1()->isHidden()) << k.text;
        EXPECT_EQ(grid->TextMatrix(2, 2), k.text);
        EXPECT_NE(Log().find("LeaveCell"), std::string::npos) << Log();
    }
}

TEST_F(NGridWidget, ChecksToggleOnAClickThatEndsOnTheCell) {
    grid->SetCellType(4, 2, kCellCheck);
    log.clear();
    ClickCell(4, 2);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_TRUE(grid->Checked());
    EXPECT_EQ(log.back(), "CheckClick(4,2)");
    ClickCell(4, 2);
    EXPECT_FALSE(grid->Checked());

    // Pressed on the check cell, released over the next one: no flip, no event.
    log.clear();
    MousePress(Viewport(), At(4, 2));
    MouseRelease(Viewport(), At(4, 3));
    EXPECT_FALSE(grid->Checked());
    EXPECT_EQ(Log().find("CheckClick"), std::string::npos);
    // A double-click on a check cell flips it once per click and never opens the editor.
    MouseDClick(Viewport(), At(4, 2));
    EXPECT_TRUE(grid->Text1()->isHidden());
}

TEST_F(NGridWidget, WheelMovesOneRowAndScrollsAtTheEdges) {
    grid->SetRows(40);
    Current(1, 1);
    // Towards the user steps down one row, scrolling only when the row leaves the view.
    int scrolled = 0;
    for (int r = 2; r < 40; ++r) {
        const int top = grid->TopRow();
        grid->MSFlexGrid1_MouseWheel(-120);
        ASSERT_EQ(grid->Row(), r);
        ASSERT_TRUE(grid->RowIsVisible(r)) << r;
        ASSERT_TRUE(grid->TopRow() == top || grid->TopRow() == top + 1);
        scrolled += grid->TopRow() - top;
    }
    EXPECT_GT(scrolled, 10);
    const int top = grid->TopRow();
    grid->MSFlexGrid1_MouseWheel(-1);  // last row: nothing
    EXPECT_EQ(grid->Row(), 39);
    EXPECT_EQ(grid->TopRow(), top);

    // Real wheel events over the grid take the same step, whatever their size.
    QWheelEvent up(At(grid->Row(), 1), Viewport()->mapToGlobal(At(grid->Row(), 1)), {},
                   QPoint(0, 360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewport(), &up);
    EXPECT_EQ(grid->Row(), 38);

    grid->SetTopRow(1);
    Current(1, 1);
    grid->MSFlexGrid1_MouseWheel(120);  // first body row: nothing
    EXPECT_EQ(grid->Row(), 1);
    Current(12, 1);  // out of view below the top
    grid->SetTopRow(14);
    grid->MSFlexGrid1_MouseWheel(120);
    EXPECT_EQ(grid->Row(), 11);
    EXPECT_EQ(grid->TopRow(), 13);
}

TEST_F(NGridWidget, DialogWheelRoutingReachesTheFocusedGrid) {
    grid->SetRows(40);
    Current(1, 1);
    QWidget* form = grid->window();
    SubclassForm(form);
    MouseWheelRoute(form, grid->View(), WheelAxis::Vertical, -1, Qt::NoModifier);
    EXPECT_EQ(grid->Row(), 2);
    MouseWheelRoute(form, grid->View(), WheelAxis::Vertical, 1, Qt::NoModifier);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(NGridWidget, ButtonShowsWhileTheMouseRestsOnItsCell) {
    grid->SetCellType(4, 1, kCellButton);
    grid->SetCellType(4, 2, kCellButton);
    grid->SetTextMatrix(4, 1, "Curve");
    Current(1, 1);
    Hover(4, 1);
    ASSERT_FALSE(grid->Command1()->isHidden());
    EXPECT_EQ(grid->Command1()->text(), "Curve");
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), 1);
    log.clear();
    MouseClick(grid->Command1());
    EXPECT_EQ(Log(), "ButtonClick(4,1)");
    EXPECT_FALSE(grid->Command1()->isHidden());  // stays after its click

    // To the next button cell: hidden on one move, shown on the following one.
    Hover(4, 2);
    EXPECT_TRUE(grid->Command1()->isHidden());
    Hover(4, 2);
    EXPECT_FALSE(grid->Command1()->isHidden());
    EXPECT_EQ(grid->Col(), 2);
    Hover(1, 1);
    EXPECT_TRUE(grid->Command1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(4, 1), "Curve");

    // With the text editor open the mouse changes nothing; once closed the button shows.
    Current(2, 2);
    Type(grid->View(), "8");
    Hover(4, 1);
    EXPECT_TRUE(grid->Command1()->isHidden());
    EXPECT_FALSE(grid->Text1()->isHidden());
    Key(grid->Text1(), Qt::Key_Return);
    Hover(4, 1);
    EXPECT_FALSE(grid->Command1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(2, 2), "8");
}

TEST_F(NGridWidget, EditIsCommittedBeforeADialogButtonsClick) {
    for (Qt::FocusPolicy policy : {Qt::NoFocus, Qt::StrongFocus}) {
        button->setFocusPolicy(policy);
        std::string seen;
        auto conn =
            QObject::connect(button, &QPushButton::clicked, [&] { seen = grid->TextMatrix(3, 1); });
        grid->setFocus();
        Current(3, 1);
        Type(grid->View(), "4");
        Type(grid->Text1(), "2.5");
        MouseClick(button);
        EXPECT_EQ(seen, "42.5") << policy;
        EXPECT_TRUE(grid->Text1()->isHidden());
        QObject::disconnect(conn);
    }
}

TEST_F(NGridWidget, EditIsCommittedBeforeAButtonsShortcut) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setText("&OK");
    std::string seen;
    QObject::connect(button, &QPushButton::clicked, [&] { seen = grid->TextMatrix(2, 3); });
    Current(2, 3);
    Type(grid->View(), "7");
    Type(grid->Text1(), "7");
    Key(grid->Text1(), Qt::Key_O, Qt::AltModifier, "o");  // the button's mnemonic
    EXPECT_TRUE(grid->Text1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(2, 3), "77");
    QElapsedTimer t;  // the shortcut clicks the button a moment later
    t.start();
    while (seen.empty() && t.elapsed() < 2000) QCoreApplication::processEvents();
    EXPECT_EQ(seen, "77");
}

TEST_F(NGridWidget, ClearDropsTheEditAndScrollingCommitsIt) {
    Current(2, 2);
    Type(grid->View(), "5");
    grid->Clear();
    EXPECT_TRUE(grid->Text1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    EXPECT_EQ(grid->TextMatrix(1, 1), "");

    grid->SetRows(40);
    Current(2, 2);
    Type(grid->View(), "6");
    log.clear();
    grid->View()->verticalScrollBar()->setValue(3);
    EXPECT_EQ(grid->TopRow(), 4);
    EXPECT_TRUE(grid->Text1()->isHidden());
    EXPECT_EQ(grid->TextMatrix(2, 2), "6");
    EXPECT_EQ(Log(), "LeaveCell");
}

TEST_F(NGridWidget, FocusEventsOnlyWhenTheWholeControlGainsOrLoses) {
    other->setFocus();
    log.clear();
    grid->setFocus();
    Type(grid->View(), "1");             // into the editor
    Key(grid->Text1(), Qt::Key_Return);  // back to the grid
    Type(grid->View(), "2");
    other->setFocus();
    std::string focus;
    for (const std::string& e : log)
        if (e == "GotFocus" || e == "LostFocus") focus += e + " ";
    EXPECT_EQ(focus, "GotFocus LostFocus ");
    EXPECT_EQ(grid->TextMatrix(2, 1), "2");  // the focus loss committed
}

TEST_F(NGridWidget, ClipboardKeys) {
    Current(1, 1);
    grid->SetRowsel(2);
    grid->SetColsel(2);
    Key(grid->View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "11\t12\r\n21\t22");
    Key(grid->View(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "11\t12\r\n21\t22");
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    Current(3, 2);
    QGuiApplication::clipboard()->setText("a\tb\r\nc\td\r\n");
    Key(grid->View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->Rowsel(), 4);
    EXPECT_EQ(grid->Colsel(), 3);
    EXPECT_EQ(grid->TextMatrix(4, 3), "d");
    EXPECT_TRUE(grid->Text1()->isHidden());
}

// All cell kinds on one grid; the picture is saved in the screenshots folder for a person to see.
TEST_F(NGridWidget, ScreenshotOfEveryCellKind) {
    grid->SetCols(4);
    grid->SetRows(8);
    grid->SetColWidth(-1, 1500);
    grid->SetColWidth(0, 1300);
    const char* heads[] = {"Item", "Value", "Units", "Note"};
    for (int c = 0; c < 4; ++c) grid->SetTextMatrix(0, c, heads[c]);
    const char* names[] = {"Text",        "Number", "Drop-down", "Check (on)",
                           "Check (off)", "Button", "Label"};
    for (int r = 1; r < 8; ++r) {
        grid->SetTextMatrix(r, 0, names[r - 1]);
        for (int c = 1; c < 4; ++c) grid->SetTextMatrix(r, c, "");
    }
    grid->SetColType(3, kCellLabel);
    grid->SetTextMatrix(1, 1, "Line 101");
    grid->SetTextMatrix(2, 1, "1,234.5");
    grid->SetTextMatrix(2, 2, "kg/h");
    grid->SetCellType(3, 1, kCellCombo);
    grid->SetTextMatrix(3, 1, "Nozzle");
    grid->SetCellType(4, 1, kCellCheck);
    grid->SetCellType(5, 1, kCellCheck);
    grid->SetCellType(6, 1, kCellButton);
    grid->SetTextMatrix(6, 1, "Curve...");
    for (int r = 1; r < 8; ++r) grid->SetTextMatrix(r, 3, "read only");
    Current(4, 1);
    grid->SetChecked(true);
    Current(1, 1);

    const QImage img = grid->View()->viewport()->grab().toImage();
    auto px = [&](int r, int c) {
        const QRect rc = grid->View()->CellRect(r, c);
        return QColor(img.pixel(rc.center().x() + 1, rc.center().y() + 1));
    };
    EXPECT_EQ(px(4, 1), QColor(Qt::black));  // the tick
    EXPECT_EQ(px(5, 1), QColor(Qt::white));  // the empty box
    // The list arrow sits at the right edge of the drop-down cell.
    const QRect combo = grid->View()->CellRect(3, 1);
    EXPECT_EQ(QColor(img.pixel(combo.right() - 6, combo.center().y() + 1)), QColor(Qt::black));
    // The number is right-aligned, the text left-aligned.
    auto inkAt = [&](int r, bool right) {
        const QRect rc = grid->View()->CellRect(r, 1);
        const QColor back(img.pixel(rc.center().x(), rc.top() + 2));
        const int x0 = right ? rc.right() - rc.width() / 4 : rc.left() + 2;
        for (int x = x0; x < x0 + rc.width() / 4 - 2; ++x)
            for (int y = rc.top() + 2; y < rc.bottom() - 1; ++y)
                if (QColor(img.pixel(x, y)) != back) return true;
        return false;
    };
    EXPECT_TRUE(inkAt(1, false));
    EXPECT_FALSE(inkAt(1, true));
    EXPECT_TRUE(inkAt(2, true));
    EXPECT_FALSE(inkAt(2, false));

    Hover(6, 1);  // the button over its cell
    ASSERT_FALSE(grid->Command1()->isHidden());
    test::Shot(dlg.get(), "ngrid_all_cell_kinds.png");
}

}  // namespace
}  // namespace nolv
