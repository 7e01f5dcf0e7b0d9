// What a screen scale must not spoil in the dialogs, read from their pixels: grids whose columns
// reach their right edge, the current cell's dotted frame clear of its text, captions of one
// column starting at one x, the page setup's groups titled as every dialog's and its sizes with
// their unit. Run at the screen's scale and again at 1.5 and 2 (tests/CMakeLists.txt).

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "support/line_setup.h"
#include "ui/dialogs/fluid/fluid_test_support.h"
#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/lines/every_equip_dialog.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/dialogs/options/frm_title.h"
#include "ui/dialogs/options/label_dialogs.h"
#include "ui/dialogs/rotating/curve_page.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/grid/flex_grid_view.h"
#include "ui/grid/ngrid.h"
#include "ui/mainwindow/page_setup.h"

namespace nolv {
namespace {

using test::Child;

// The grid's cells as shown, in device pixels, and the device pixels of a logical one.
struct Shown {
    QImage img;
    double ratio;
};
Shown Cells(NGrid* g) {
    const QPixmap pm = g->View()->viewport()->grab();
    return {pm.toImage(), pm.devicePixelRatio()};
}

bool Dark(QRgb c) {
    return qGray(c) < 128;
}

// A shown dialog lies on its screen's room, its buttons and help line inside it; its body, scrolled
// to the end, shows its lowest box whole.
void ExpectOnItsScreenScrollingToItsEnd(QDialog& dlg, std::initializer_list<const char*> buttons,
                                        QScrollArea* scroll) {
    const QRect room = dlg.screen()->availableGeometry();
    EXPECT_LE(dlg.frameGeometry().height(), room.height());
    EXPECT_GE(dlg.frameGeometry().top(), room.top());
    std::vector<const QWidget*> shown;
    if (const QLabel* help = dlg.findChild<QLabel*>("lblHelp"); help && help->isVisible())
        shown.push_back(help);
    for (const char* name : buttons) shown.push_back(Child<QPushButton>(&dlg, name));
    for (const QWidget* w : shown)
        EXPECT_TRUE(dlg.rect().contains(QRect(w->mapTo(&dlg, QPoint()), w->size())))
            << w->objectName().toStdString();
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QWidget* lowest = nullptr;
    int bottom = 0;
    for (const QWidget* w : scroll->widget()->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(scroll->widget()) || w->isWindow()) continue;
        const int b = w->mapTo(scroll->viewport(), QPoint(0, w->height())).y();
        if (!lowest || b > bottom) std::tie(lowest, bottom) = std::make_pair(w, b);
    }
    ASSERT_NE(lowest, nullptr);
    EXPECT_LE(bottom, scroll->viewport()->height()) << lowest->objectName().toStdString();
}

class ScaledLayoutTest : public test::FluidDialogTest {
  protected:
    void SetUp() override {
        FluidDialogTest::SetUp();
        AddItem(Kind::Pump);
        AddItem(Kind::Comp);
        Components({{"METHANE", 16.043f}, {"ETHANE", 30.07f}});
        test::SetLineComposition(1, {0.8, 0.2});
    }
    // Shows the dialog on the page that holds the grid.
    static void ShowGrid(QDialog& dlg, NGrid* g) {
        dlg.show();
        if (auto* tabs = dlg.findChild<QTabWidget*>("tabStrip"))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(g)) tabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
};

// The pump's and compressor's curves and the fluid's composition: every row's cells reach the
// grid's right edge (or its scroll bar), no band of the grid's background beside them.
TEST_F(ScaledLayoutTest, GridColumnsReachTheGridsRightEdge) {
    frmPump pump(1);
    frmComp comp(1);
    frmPhase fluid(1);
    const struct {
        const char* name;
        QDialog* dlg;
        NGrid* grid;
    } grids[] = {{"pump curves", &pump, pump.Curves()->Grid()},
                 {"compressor curves", &comp, comp.Curves()->Grid()},
                 {"composition", &fluid, fluid.Grid()}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        ShowGrid(*g.dlg, g.grid);
        const Shown s = Cells(g.grid);
        const QColor bkg = ResolveGridColor(g.grid->Model().Flex().backColorBkg, g.grid->palette());
        for (int r = 0; r < g.grid->Rows(); ++r) {
            const QRect cell = g.grid->View()->CellRect(r, 1);
            if (cell.isEmpty()) continue;
            const int y = static_cast<int>((cell.center().y()) * s.ratio);
            const int x = s.img.width() - 2;
            EXPECT_NE(QColor(s.img.pixel(x, y)).rgb(), bkg.rgb()) << "row " << r;
        }
        g.dlg->hide();
    }
}

// The current cell's dotted frame and its text stay apart: between the frame's left line and the
// text's first letter a column of the cell's own colour, at any scale.
TEST_F(ScaledLayoutTest, TheCurrentCellsFrameClearsItsText) {
    NGrid grid;
    grid.resize(300, 120);
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetColAlignment(-1, kAlignLeftCenter);  // as the curves' and composition's cells
    for (const char* text : {"100.0", "1", "7.5", "Wide"}) {
        SCOPED_TRACE(text);
        grid.SetTextMatrix(1, 1, text);
        grid.SetRow(1);
        grid.SetCol(1);
        grid.show();
        QApplication::processEvents();
        const Shown s = Cells(&grid);
        const QRect cell = grid.View()->CellRect(1, 1);
        // Device columns of the cell's middle rows (the frame's top and bottom lines left out)
        // that hold ink, from the cell's left edge.
        const int top = static_cast<int>(cell.top() * s.ratio) + 3 * static_cast<int>(s.ratio);
        const int bottom =
            static_cast<int>((cell.bottom() + 1) * s.ratio) - 3 * static_cast<int>(s.ratio);
        std::vector<bool> inked;
        for (int x = static_cast<int>(cell.left() * s.ratio);
             x < static_cast<int>((cell.left() + cell.width() / 2) * s.ratio); ++x) {
            bool any = false;
            for (int y = top; y < bottom; ++y) any = any || Dark(s.img.pixel(x, y));
            inked.push_back(any);
        }
        // The frame's line, then at least one clear column, then the text.
        size_t k = 0;
        while (k < inked.size() && !inked[k]) ++k;
        const size_t frame = k;
        while (k < inked.size() && inked[k]) ++k;
        EXPECT_LE(k - frame, static_cast<size_t>(std::ceil(s.ratio))) << "the frame's line alone";
        size_t gap = k;
        while (k < inked.size() && !inked[k]) ++k;
        EXPECT_GE(k - gap, 1u);
        EXPECT_LT(k, inked.size()) << "the text shows";
    }
}

// A dialog held to its least width (a small screen at a large scale) keeps every list's longest
// entry whole: the room comes from the boxes.
TEST_F(ScaledLayoutTest, ListsKeepTheirLongestEntryInANarrowDialog) {
    frmPump pump(1);
    frmComp comp(1);
    for (QDialog* dlg : {static_cast<QDialog*>(&pump), static_cast<QDialog*>(&comp)}) {
        SCOPED_TRACE(dlg->objectName().toStdString());
        dlg->show();
        dlg->resize(dlg->minimumSize());
        QApplication::processEvents();
        for (QComboBox* c : dlg->findChildren<QComboBox*>()) {
            if (!c->isVisibleTo(dlg) || c->count() == 0) continue;
            int longest = 0;
            for (int i = 0; i < c->count(); ++i)
                longest = std::max(longest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            const QRect text = c->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, c);
            EXPECT_GE(text.width(), longest) << c->objectName().toStdString();
        }
    }
}

// The Units dialog lies on its screen, its buttons included, and its lists show their longest
// unit whole ("Btu/h/ft2/F", "Btu/h/ft/F") as the screen's pixels draw the text (fractional
// advances): one taller than the screen's room (a small screen at a large scale) is held to
// it and its lists scroll, down to the last.
TEST_F(ScaledLayoutTest, TheUnitsDialogLiesOnItsScreenWithItsListsWhole) {
    Units = "Custom";
    FrmCUnit dlg;
    dlg.show();
    QApplication::processEvents();
    test::Shot(&dlg, "units_dialog_scaled.png");
    int lists = 0;
    for (QComboBox* c : dlg.findChildren<QComboBox*>()) {
        qreal longest = 0;
        for (int i = 0; i < c->count(); ++i)
            longest = std::max(longest, QFontMetricsF(c->font()).horizontalAdvance(c->itemText(i)));
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        EXPECT_GE(field.width(), longest) << c->objectName().toStdString();
        ++lists;
    }
    EXPECT_EQ(lists, 20);
    ExpectOnItsScreenScrollingToItsEnd(dlg, {"cmdOK_0", "cmdOK_1", "cmdCancel"},
                                       Child<QScrollArea>(&dlg, "scrBody"));
    Units = "Metric";
}

// The Options dialog, each of its pages, the Symbol and the Title dialogs lie on their screen as
// the Units dialog does: their buttons and help line in sight, a body that scrolls down to its
// last box.
TEST_F(ScaledLayoutTest, TheOptionsSymbolAndTitleDialogsLieOnTheirScreen) {
    AddItem(Kind::Symbol);
    FrmDef options;
    options.show();
    auto* tabs = Child<QTabWidget>(&options, "tabStrip");
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const std::string page = "scrTab_" + std::to_string(i);
        ExpectOnItsScreenScrollingToItsEnd(options, {"cmdOK_0", "cmdOK_1", "cmdCancel"},
                                           Child<QScrollArea>(&options, page.c_str()));
    }
    test::Shot(&options, "options_dialog_scaled.png");
    FrmSymbol symbol(nullptr, 1);
    symbol.show();
    QApplication::processEvents();
    ExpectOnItsScreenScrollingToItsEnd(symbol, {"cmdOK", "cmdCancel"},
                                       Child<QScrollArea>(&symbol, "scrBody"));
    test::Shot(&symbol, "symbol_dialog_scaled.png");
    FrmTitle title;
    title.show();
    QApplication::processEvents();
    ExpectOnItsScreenScrollingToItsEnd(title, {"cmdOK", "cmdCancel"},
                                       Child<QScrollArea>(&title, "scrBody"));
    test::Shot(&title, "title_dialog_scaled.png");
}

// The captions of the machines' General group start at one x, as the rows of every group do.
TEST_F(ScaledLayoutTest, MachineCaptionsOfOneColumnStartAtOneX) {
    frmPump pump(1);
    frmComp comp(1);
    for (QDialog* dlg : {static_cast<QDialog*>(&pump), static_cast<QDialog*>(&comp)}) {
        SCOPED_TRACE(dlg->objectName().toStdString());
        dlg->show();
        QApplication::processEvents();
        auto* group = Child<QGroupBox>(dlg, "fraGeneral");
        auto* grid = qobject_cast<QGridLayout*>(group->layout());
        ASSERT_NE(grid, nullptr);
        std::vector<std::pair<std::string, int>> starts;  // caption, x of its first ink
        for (int r = 1; r < grid->rowCount(); ++r) {
            QLayoutItem* item = grid->itemAtPosition(r, 0);
            auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
            if (!label) continue;
            const QImage img = label->grab().toImage();
            const double ratio = img.devicePixelRatio();
            int first = img.width();
            for (int x = 0; x < img.width() && first == img.width(); ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (Dark(img.pixel(x, y))) {
                        first = x;
                        break;
                    }
            starts.emplace_back(label->text().toStdString(),
                                label->x() + static_cast<int>(std::lround(first / ratio)));
        }
        ASSERT_GE(starts.size(), 4u);
        for (const auto& [caption, x] : starts) EXPECT_NEAR(x, starts[0].second, 1) << caption;
    }
}

// Every equipment dialog lies on its screen, buttons and help line included: one taller than the
// screen's room (the pipe dialog on a small screen at a large scale) is held to it, as tall as
// the room, and its body scrolls, down to its last box; one that fits shows whole.
TEST_F(ScaledLayoutTest, EveryEquipmentDialogLiesOnItsScreenItsBodyScrollingWhereHeld) {
    for (Kind k : {Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::FO, Kind::HX, Kind::Misc,
                   Kind::Expand, Kind::Junc, Kind::Tee, Kind::Vessel})
        AddItem(k);
    for (const auto& [kind, make] : test::EveryEquipDialog()) {
        SCOPED_TRACE(kind);
        auto dlg = make();
        dlg->show();
        QApplication::processEvents();
        const QRect room = dlg->screen()->availableGeometry();
        EXPECT_LE(dlg->frameGeometry().height(), room.height());
        auto* scroll = Child<QScrollArea>(dlg.get(), "scrBody");
        QScrollBar* bar = scroll->verticalScrollBar();
        // Held below the least its body takes (it may take less room than it would like).
        const bool held =
            scroll->viewport()->height() < scroll->widget()->minimumSizeHint().height();
        EXPECT_EQ(bar->maximum() > 0, held);
        for (QWidget* w : {static_cast<QWidget*>(Child<QPushButton>(dlg.get(), "cmdOK")),
                           static_cast<QWidget*>(dlg->HelpLabel())})
            EXPECT_TRUE(dlg->rect().contains(QRect(w->mapTo(dlg.get(), QPoint()), w->size())));
        if (held) {
            // It takes the screen's whole height, not the two thirds a window starts at.
            EXPECT_GE(dlg->frameGeometry().height(), room.height() - 1);
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            const QWidget* body = scroll->widget();
            EXPECT_EQ(body->mapTo(scroll->viewport(), QPoint(0, body->height())).y(),
                      scroll->viewport()->height());
        }
    }
}

// Page Setup titles its groups as every other dialog does, and every size box shows its unit
// to its right.
TEST_F(ScaledLayoutTest, PageSetupGroupsArePlainAndEverySizeShowsItsUnit) {
    PageSetupDialog d;
    d.show();
    QApplication::processEvents();
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        EXPECT_FALSE(g->font().bold()) << g->title().toStdString();
    for (QLineEdit* box : {d.txtWidth(), d.txtHeight(), d.txtMargin(), d.txtPaperMargin()}) {
        const QRect at(box->mapTo(&d, QPoint(0, 0)), box->size());
        bool unit = false;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            const QRect lr(l->mapTo(&d, QPoint(0, 0)), l->size());
            unit = unit || (l->text() == "mm" && lr.left() >= at.right() &&
                            lr.center().y() >= at.top() && lr.center().y() <= at.bottom());
        }
        EXPECT_TRUE(unit) << box->objectName().toStdString();
    }
}

}  // namespace
}  // namespace nolv
