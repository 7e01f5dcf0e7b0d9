// The main window's frame: menus, toolbar, palette, status bar, the canvas and screenshots.
#include "ui/mainwindow/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "model/globals.h"
#include "model/new_project.h"
#include "shared/run_log.h"
#include "ui/mainwindow/about_box.h"
#include "ui/shared/twips.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

struct MainWindowTest : ::testing::Test {
    void SetUp() override {
        test::App();
        gRunning = 0;
        gDrawPage.Width = 16838;  // A4 landscape
        gDrawPage.Height = 11906;
        w = std::make_unique<MainWindow>();
        w->resize(1100, 760);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->DwgNormal();
        w->Form_Resize();
        QApplication::processEvents();
    }
    void TearDown() override { gRunning = 0; }
    std::unique_ptr<MainWindow> w;
};

// Caption, shortcut and enabled state of every item, indented by level; "-" a separator.
void Dump(const QMenu* menu, int level, QString& out) {
    for (QAction* a : menu->actions()) {
        out += QString(level * 2, ' ');
        if (a->isSeparator()) {
            out += "-\n";
            continue;
        }
        out += a->text();
        if (!a->shortcut().isEmpty()) out += " [" + a->shortcut().toString() + "]";
        if (a->isCheckable()) out += a->isChecked() ? " (x)" : " ( )";
        if (!a->menu() && a->isEnabled()) out += " *";
        out += "\n";
        if (a->menu()) Dump(a->menu(), level + 1, out);
    }
}

TEST_F(MainWindowTest, MenuTreeHasEveryCaptionShortcutAndOnlyBuiltCommandsEnabled) {
    // "*" marks the commands that work in this build.
    const char* expected =
        "&File\n  &Open... [Ctrl+O]\n  &Close\n  &Save [Ctrl+S]\n  Sa&ve As... [Ctrl+Shift+S]\n"
        "  -\n  &Import...\n  -\n  Page Set&up\n  &Print Drawing [Ctrl+P]\n  Save Sc&reen\n"
        "    Clip&board\n    Clie&nt\n  -\n  E&xit [Ctrl+Q] *\n"
        "&Edit\n  &Add\n    Pipe\n    -\n    Feed\n    Product\n    -\n    Check Valve\n"
        "    Control Valve\n    Compressor\n    Exchanger\n    Miscellaneous\n    Orifice\n"
        "    Pump\n    Reducer\n    Split\n    Tee\n    Vessel\n    -\n    Text/Line\n"
        "  Add Bends\n  -\n  &Edit\n    &Equipment\n    Pipe &Fluid\n    Pipe &Sizing\n"
        "    Symbol/Label\n  &Copy\n  &Paste\n  &Delete\n  Select &All\n  De&select All\n  -\n"
        "  &Find\n  -\n  Show &Label\n    &Yes ( )\n    &No ( )\n  &Rotate\n    0 ( )\n"
        "    90 ( )\n    180 ( )\n    270 ( )\n  Flip &X\n    &No ( )\n    &Yes ( )\n"
        "  Flip &Y\n    &No ( )\n    &Yes ( )\n  -\n  &Pipe\n    &Copy Data\n"
        "    &Set Diameters\n    C&lear Diameters\n"
        "&View\n  &Normal *\n  &Redraw\n  -\n  Reset &Color\n  -\n  &Specs ( )\n"
        "  Resul&ts ( )\n  -\n  &Enable Drawing (x) *\n"
        "Hy&draulics\n  &Title\n  -\n  &Cases\n  -\n  &Specifications\n  -\n  &Hydraulics\n"
        "    &Run\n    R&esume\n    &Stop\n  -\n  &Results\n    &View Report\n"
        "    &Save Report\n    -\n    View &RunLog\n    Save Run&Log\n"
        "&Process\n  &Components\n  -\n  Define &Pseudo\n  -\n  &HMB\n    Run H&MB\n"
        "    Run H&ydraulics and HMB\n  -\n  &Results\n    &View Report\n    &Save Report\n"
        "&Tools\n  &Options\n  &Equipment Defaults\n    Lines\n    -\n    Feeds\n    Products\n"
        "    -\n    Check Valves\n    Control Valves\n    Compressors\n    Exchangers\n"
        "    Miscellaneous\n    Orifices\n    Pumps\n    Reducers\n    Split\n    Tees\n"
        "    Vessels\n  Equipment &Calcs\n  &Pipe Data\n  &Component Data\n"
        "&Help\n  &Help\n  &Support\n  -\n  &About *\n";
    QString out;
    for (QAction* top : w->menuBar()->actions()) {
        out += top->text() + "\n";
        Dump(top->menu(), 1, out);
    }
    EXPECT_EQ(out.toStdString(), expected);
}

TEST_F(MainWindowTest, MenuImagesSitOnTheirItems) {
    struct Case {
        QStringList path;  // captions from the menu bar
        const char* bitmap;
    };
    const Case cases[] = {
        {{"&File", "&Open..."}, "m_FileOpen"},
        {{"&File", "&Save"}, "m_FileSave"},
        {{"&File", "&Print Drawing"}, "m_FilePrint"},
        {{"&Edit", "&Add"}, "m_EditAdd"},
        {{"&Edit", "&Edit"}, "m_EditEdit"},
        {{"&Edit", "De&select All"}, "m_EditDeSelectAll"},
        {{"&Edit", "&Find"}, "m_EditFind"},
        {{"&Edit", "&Rotate"}, "m_EditRotate"},
        {{"&Edit", "Flip &Y"}, "m_EditFlipY"},
        {{"&View", "&Normal"}, "m_ViewNormal"},
        {{"&View", "Reset &Color"}, "m_ViewColor"},
        {{"Hy&draulics", "&Title"}, "m_HydrTitle"},
        {{"Hy&draulics", "&Specifications"}, "m_ViewSpecs"},
        {{"Hy&draulics", "&Hydraulics", "R&esume"}, "m_HydrResume"},
        {{"Hy&draulics", "&Results", "&View Report"}, "m_HydrReport"},
        {{"&Process", "&HMB", "Run H&ydraulics and HMB"}, "m_HMBHydrRun"},
        {{"&Process", "&Results"}, "m_Report"},
        {{"&Tools", "&Options"}, "m_Settings"},
        {{"&Help", "&Support"}, "m_HelpEmail"},
        {{"&Help", "&About"}, "m_HelpAbout"},
    };
    for (const Case& c : cases) {
        QList<QAction*> items = w->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& caption : c.path) {
            found = nullptr;
            for (QAction* a : items)
                if (a->text() == caption) found = a;
            ASSERT_TRUE(found) << caption.toStdString();
            if (found->menu()) items = found->menu()->actions();
        }
        EXPECT_EQ(found->property("bitmap").toString().toStdString(), c.bitmap);
        EXPECT_FALSE(found->icon().pixmap(16, 16).isNull()) << c.bitmap;
    }
    // Items without an image in the table have none.
    EXPECT_TRUE(w->Command("mnuFileClose")->icon().isNull());
    EXPECT_TRUE(w->Command("mnuFileExit")->icon().isNull());
}

TEST_F(MainWindowTest, ContextMenuItemsIdsAndImages) {
    QString out;
    for (QAction* a : w->ContextMenu()->actions()) {
        out += a->isSeparator() ? "-" : a->text();
        if (a->data().isValid()) out += "=" + a->data().toString();
        if (!a->property("bitmap").toString().isEmpty())
            out += "@" + a->property("bitmap").toString();
        if (a->menu()) {
            out += " >";
            for (QAction* s : a->menu()->actions())
                out += " " + s->text() + "=" + s->data().toString();
        }
        out += "|";
    }
    EXPECT_EQ(out.toStdString(),
              "Edit=1@m_EditEdit|Edit Fluid=2|Edit Symbol/Label=3|-=100|Copy=5@m_EditCopy|"
              "Paste=6@m_EditPaste|Delete=7@m_EditDelete|Select All=8@m_EditSelectAll|"
              "Deselect All=9@m_EditDeSelectAll|-=100|Add Bend=11|-=100|Show Label > Yes=130 "
              "No=131|Rotate@m_EditRotate > 0=140 90=141 180=142 270=143|Flip X@m_EditFlipX > "
              "No=150 Yes=151|Flip Y@m_EditFlipY > No=160 Yes=161|-=100|Cancel=18|");
}

TEST_F(MainWindowTest, ToolbarButtonsCaptionsTipsChecksAndEnabledStates) {
    struct Case {
        int id;
        const char* shown;
        const char* tip;
        bool checkable;
    };
    const Case cases[] = {
        {0, "Open", "Open file", false},
        {1, "Save", "Save file", false},
        {2, "Print", "Print drawing", false},
        {4, "Hydr", "Resume hydraulics", false},
        {5, "Report", "View hydraulics report", false},
        {7, "Specs", "Display specifications", true},
        {8, "Results", "Display results", true},
        {10, "HMB", "Run heat and material balance", false},
        {11, "H&H", "Run hydraulics and HMB", false},
        {12, "Report", "View HMB report", false},
        {14, "Comp", "Select components for HMB", false},
        {16, "Options", "Default options", false},
        {18, "Zoom", "Zoom drawing", false},
    };
    QString order;
    for (QAction* a : w->Toolbar()->actions()) order += a->isSeparator() ? "|" : "b";
    EXPECT_EQ(order.toStdString(), "bbb|bb|bb|bbb|b|b|b");
    for (const Case& c : cases) {
        QAction* a = w->ToolbarAction(c.id);
        ASSERT_TRUE(a) << c.id;
        auto* button = qobject_cast<QToolButton*>(w->Toolbar()->widgetForAction(a));
        ASSERT_TRUE(button);
        // What the button shows ("&&" is a literal "&").
        EXPECT_EQ(button->text().replace("&&", "&").toStdString(), c.shown);
        EXPECT_EQ(a->toolTip().toStdString(), c.tip);
        EXPECT_EQ(a->isCheckable(), c.checkable);
        EXPECT_FALSE(a->icon().pixmap(32, 32).isNull());
        // Only the zoom works before the file and run commands are built.
        EXPECT_EQ(a->isEnabled(), c.id == 18) << c.id;
    }
    EXPECT_EQ(w->Toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(w->Toolbar()->iconSize(), QSize(32, 32));
}

TEST_F(MainWindowTest, ToolbarButtonRunsItsMenuCommandExceptDuringARun) {
    int opened = 0;
    w->SetCommand("mnuFileOpen", [&] { ++opened; });
    EXPECT_TRUE(w->ToolbarAction(0)->isEnabled());  // follows its menu command
    gRunning = -1;
    w->ToolbarAction(0)->trigger();
    EXPECT_EQ(opened, 0);
    gRunning = 0;
    w->ToolbarAction(0)->trigger();
    w->Command("mnuFileOpen")->trigger();
    EXPECT_EQ(opened, 2);
    // Separators and the zoom button run nothing.
    w->Toolbar_Button_Click(3);
    w->Toolbar_Button_Click(18);
    EXPECT_EQ(opened, 2);
}

TEST_F(MainWindowTest, SetCheckChangesOnlyTheCheckOfOneButton) {
    w->Toolbar_SetCheck(Bar::Toolbar, 7, true);
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Toolbar, 7), 1);
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Toolbar, 8), 0);
    const bool enabledBefore = w->ToolbarAction(7)->isEnabled();
    w->Toolbar_SetCheck(Bar::Toolbar, 7, false);
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Toolbar, 7), 0);
    EXPECT_EQ(w->ToolbarAction(7)->isEnabled(), enabledBefore);
    w->Toolbar_SetCheck(Bar::Palette, 6, true);
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Palette, 6), 1);
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Palette, 5), 0);
    // View > Normal clears the Specs and Results checks.
    w->Toolbar_SetCheck(Bar::Toolbar, 8, true);
    w->DwgNormal();
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Toolbar, 8), 0);
}

TEST_F(MainWindowTest, ZoomMenuSetsTheZoomAndADismissedMenuChangesNothing) {
    QStringList items;
    for (QAction* a : w->ZoomMenu()->actions()) items << a->text();
    EXPECT_EQ(items.join(",").toStdString(), "50,75,100,150,200,300,500");
    for (QAction* a : w->ZoomMenu()->actions()) {
        a->trigger();
        EXPECT_FLOAT_EQ(gDrawPage.Zoom, a->text().toFloat() / 100) << a->text().toStdString();
    }
    w->DwgZoom(1.5f);
    test::OnModal([](QWidget* menu) { test::Key(menu, Qt::Key_Escape); });
    w->Toolbar_Button_DropDown(18, 100, 100);
    EXPECT_FLOAT_EQ(gDrawPage.Zoom, 1.5f);
    test::OnModal([](QWidget* menu) {
        auto* m = qobject_cast<QMenu*>(menu);
        ASSERT_TRUE(m);
        m->setActiveAction(m->actions()[4]);  // "200"
        test::Key(menu, Qt::Key_Return);
    });
    w->Toolbar_Button_DropDown(18, 100, 100);
    EXPECT_FLOAT_EQ(gDrawPage.Zoom, 2.0f);
}

TEST_F(MainWindowTest, PaletteHasTwoColumnsOfToolsThatAskTheDrawingForATool) {
    const char* tips[] = {"Pipe",
                          "Feed",
                          "Product",
                          "Control valve",
                          "Check valve",
                          "Pump",
                          "Compressor",
                          "Orifice/Nozzle",
                          "Exchanger/Heater",
                          "Reducer/Expander/Junction",
                          "Mixer/Splitter",
                          "Tee",
                          "Vessel",
                          "Miscellaneous",
                          "Text/Line"};
    for (int id = 1; id <= 15; ++id) {
        QToolButton* b = w->PaletteButton(id);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->toolTip().toStdString(), tips[id - 1]);
        EXPECT_TRUE(b->isCheckable());
        EXPECT_FALSE(b->isEnabled());  // no drawing to take the tool yet
        EXPECT_FALSE(b->icon().pixmap(24, 24).isNull()) << id;
        EXPECT_EQ(b->size(), QSize(36, 48));
        // The separator holds the first place: Pipe starts the first row on the right.
        const QPoint at = b->pos();
        EXPECT_EQ(at.x() > 10, id % 2 == 1) << id;
        EXPECT_EQ(at.y() / 48, id / 2) << id;
    }
    EXPECT_EQ(w->Palette()->size(), QSize(2 * 36 + 2, 8 * 48 + 4));
    EXPECT_EQ(w->Palette()->pos(), QPoint(5, 10));  // below the toolbar
    EXPECT_TRUE(w->Palette()->isVisible());

    std::vector<int> tools;
    w->SetToolHandler([&](int tool) {
        tools.push_back(tool);
        w->Toolbar_SetCheck(Bar::Palette, tool - 48, true);
    });
    EXPECT_TRUE(w->PaletteButton(6)->isEnabled());
    w->PaletteButton(6)->click();
    w->Command("mnuEditAddCheck")->trigger();
    EXPECT_EQ(tools, (std::vector<int>{54, 53}));
    EXPECT_EQ(w->Toolbar_GetCheck(Bar::Palette, 6), 1);  // checked by the drawing, once
}

// A window too low for the palette's eight rows (a small screen at a large scale) lays its tools
// out in more columns, every one above the horizontal bar, in the order of the two columns; the
// page starts right of it. A window tall enough again has the two columns back.
TEST_F(MainWindowTest, PaletteTakesMoreColumnsWhereTheCanvasIsTooLow) {
    const int tall = w->height();
    for (const int height : {420, 300, 200, tall}) {
        SCOPED_TRACE(height);
        w->resize(w->width(), height);
        QApplication::processEvents();
        const QRect palette = w->Palette()->geometry();
        const QRect hbar = w->HScroll1()->geometry();
        EXPECT_LE(palette.bottom(), hbar.top()) << palette.bottom() << " " << hbar.top();
        const int columns = (palette.width() - 2) / 36;
        EXPECT_EQ(palette.width(), columns * 36 + 2);
        EXPECT_EQ(palette.height(), (16 + columns - 1) / columns * 48 + 4);
        EXPECT_EQ(columns == 2, height == tall);
        for (int id = 1; id <= 15; ++id) {
            const QToolButton* b = w->PaletteButton(id);
            EXPECT_TRUE(w->Palette()->rect().contains(b->geometry())) << id;
            EXPECT_EQ(b->pos().x() / 36, id % columns) << id;
            EXPECT_EQ(b->pos().y() / 48, id / columns) << id;
        }
        EXPECT_NEAR(w->Canvas()->ToCanvas(0, 0).x(), palette.right() + 1 + 5, 0.01);
    }
}

TEST_F(MainWindowTest, EnableDrawingShowsAndHidesThePaletteAndNormalResetsTheView) {
    QAction* draw = w->Command("mnuViewDraw");
    draw->trigger();
    EXPECT_FALSE(w->DrawEnabled());
    EXPECT_FALSE(w->Palette()->isVisible());
    w->DwgZoom(3);
    w->VScroll1()->setValue(60);
    w->HScroll1()->setValue(30);
    gTagMode = "Result";
    w->Command("mnuViewNormal")->trigger();
    EXPECT_FLOAT_EQ(gDrawPage.Zoom, 1);
    EXPECT_EQ(w->VScroll1()->value(), 0);
    EXPECT_EQ(w->HScroll1()->value(), 0);
    EXPECT_EQ(gTagMode, "");
    EXPECT_TRUE(draw->isChecked());
    EXPECT_TRUE(w->DrawEnabled());
    EXPECT_TRUE(w->Palette()->isVisible());
}

TEST_F(MainWindowTest, StatusPanelsTextsWidthsAndUnchangedWrites) {
    const char* first[] = {"Specified/Required = 0/0", "Metric", "Case", "Help"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->StatusbarGet(i).toStdString(), first[i]);
        EXPECT_EQ(w->StatusPanel(i)->toolTip().toStdString(), first[i]);
    }
    // 2700 and twice 1300 twips at the screen's twips per pixel.
    const double tpp = TwipsPerPixelX(w.get());
    const int e0 = int(std::nearbyint(2700 / tpp));
    const int e1 = int(std::nearbyint(e0 + 1300 / tpp));
    const int e2 = int(std::nearbyint(e1 + 1300 / tpp));
    EXPECT_EQ(w->StatusPanel(0)->width(), e0);
    EXPECT_EQ(w->StatusPanel(1)->width(), e1 - e0);
    EXPECT_EQ(w->StatusPanel(2)->width(), e2 - e1);
    EXPECT_GT(w->StatusPanel(3)->width(), 200);  // the rest of the window
    EXPECT_TRUE(w->statusBar()->isSizeGripEnabled());

    struct Case {
        const char* text;
        bool written;
    };
    const Case cases[] = {{"", true}, {"", false}, {"Help", true}, {"help", true}, {"help", false}};
    for (const Case& c : cases) {
        const int before = w->StatusbarWrites();
        w->Statusbar_Text(3, c.text);
        EXPECT_EQ(w->StatusbarWrites() - before, c.written ? 1 : 0) << c.text;
        EXPECT_EQ(w->StatusbarGet(3).toStdString(), c.text);
        EXPECT_EQ(w->StatusPanel(3)->toolTip().toStdString(), c.text);
    }
    w->Statusbar_Text(7, "no such panel");  // nothing, no crash
}

// On a narrow window (1366 pixels at scale 2 leave some 680 logical pixels) the last panel's
// text, "Results of case 1 NORMAL, kept: ...", shows whole: the other panels give up what their
// own texts leave of their widths. Narrower still, it is shortened in its middle with "...",
// its tip and the text the program reads of it whole.
TEST_F(MainWindowTest, TheLastStatusPanelShowsItsTextWholeOnANarrowWindow) {
    const QString kept = "Results of case 1 NORMAL, kept: the last run solved no case";
    w->Statusbar_Text(0, "Specified/Required = 14/14");
    w->Statusbar_Text(1, "British");
    w->Statusbar_Text(2, "Case 1");
    w->Statusbar_Text(3, kept);
    auto whole = [](QLabel* l) {
        return l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text());
    };
    w->resize(680, 600);
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(whole(w->StatusPanel(i))) << i;
    EXPECT_EQ(w->StatusPanel(3)->text(), kept);
    test::Shot(w.get(), "main_window_narrow_status_bar.png");
    w->resize(420, 600);
    QApplication::processEvents();
    const QString shown = w->StatusPanel(3)->text();
    EXPECT_NE(shown, kept);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(whole(w->StatusPanel(3)));
    EXPECT_EQ(w->StatusPanel(3)->toolTip(), kept);
    EXPECT_EQ(w->StatusbarGet(3), kept);
    // A wide window gives every panel its width again and the text whole.
    w->resize(1100, 760);
    QApplication::processEvents();
    EXPECT_EQ(w->StatusPanel(3)->text(), kept);
    EXPECT_EQ(w->StatusPanel(0)->width(), int(std::nearbyint(2700 / TwipsPerPixelX(w.get()))));
}

TEST_F(MainWindowTest, HeightsOfTheBarsAndTheCanvasBelowTheToolbar) {
    const int tb = w->Toolbar_Height();
    EXPECT_NEAR(tb, w->Toolbar()->height() * TwipsPerPixelY(w.get()), 1);
    EXPECT_GT(tb, 32 * 15);  // a 32-pixel image with its caption
    EXPECT_NEAR(w->Statusbar_Height(), w->statusBar()->height() * TwipsPerPixelY(w.get()), 1);
    // At the origin the page's top edge is the canvas's top edge and its left edge lies
    // just right of the palette.
    const QPointF origin = w->Canvas()->ToCanvas(0, 0);
    EXPECT_NEAR(origin.x(), w->Palette()->geometry().right() + 1 + 5, 0.01);
    EXPECT_NEAR(origin.y(), 0, 0.01);
    // Zoom 2 doubles the page on the screen.
    w->DwgZoom(2);
    const QPointF corner = w->Canvas()->ToCanvas(1500, 1500);
    EXPECT_NEAR(corner.x() - origin.x(), 2 * 1500 / TwipsPerPixelX(w.get()), 0.01);
    EXPECT_NEAR(corner.y(), 2 * 1500 / TwipsPerPixelY(w.get()), 0.01);
    // The view bars sit at the right and bottom edges of the canvas.
    const QRect client = w->centralWidget()->rect();
    EXPECT_EQ(w->VScroll1()->geometry().right(), client.right());
    EXPECT_EQ(w->HScroll1()->geometry().bottom(), client.bottom());
    EXPECT_EQ(w->VScroll1()->pageStep(), w->View().VScroll().LargeChange);
}

// The view's vertical bar paints itself in parts of a few rows (the painter would hand a
// whole bar's fills to its thread pool): the parts together are the pixels of a bar painted
// whole, at any length, position, page step and state.
TEST_F(MainWindowTest, TheVerticalBarPaintsThePixelsOfAPlainBar) {
    QScrollBar* bar = w->VScroll1();
    QScrollBar plain(Qt::Vertical, w->centralWidget());
    plain.move(0, 0);
    plain.show();
    const struct {
        int height, value, page;
        bool enabled;
    } cases[] = {{600, 0, 25, true}, {600, 26, 130, true}, {600, 100, 60, true}, {600, 57, 5, true},
                 {97, 40, 25, true}, {40, 100, 400, true}, {600, 30, 25, false}, {129, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " value " << c.value << " page "
                                        << c.page << (c.enabled ? "" : " disabled"));
        for (QScrollBar* b : {bar, &plain}) {
            const QSignalBlocker quiet(b);
            b->resize(bar->width(), c.height);
            b->setRange(0, c.page == 0 ? 0 : 100);
            b->setPageStep(std::max(1, c.page));
            b->setValue(c.value);
            b->setEnabled(c.enabled);
        }
        EXPECT_TRUE(bar->grab().toImage() == plain.grab().toImage());
    }
    bar->setEnabled(true);
}

TEST_F(MainWindowTest, AboutBoxVersionAndKeys) {
    EXPECT_EQ(AboutVersionText().toStdString(), "Version = 3.6");
    struct Case {
        int key;
        bool closes;
    };
    const Case cases[] = {{Qt::Key_Return, true},
                          {Qt::Key_Enter, true},
                          {Qt::Key_Escape, true},
                          {Qt::Key_A, false},
                          {Qt::Key_F1, false}};
    for (const Case& c : cases) {
        AboutBox box(w.get());
        EXPECT_EQ(box.windowTitle().toStdString(), "About ");
        EXPECT_EQ(box.lblVersion()->text().toStdString(), "Version = 3.6");
        box.show();
        test::Key(&box, c.key);
        EXPECT_EQ(box.isVisible(), !c.closes) << c.key;
    }
}

// A dialog that closes gives the focus back, so the keys reach the window under it at once
// also where no window manager passes the activation on: Ctrl+S saves after the dialog's Esc
// and after its Enter, without a click on the sheet; a dialog closed over another leaves that
// one active, whose Esc then closes it.
TEST_F(MainWindowTest, AClosedDialogGivesTheFocusBack) {
    int saves = 0;
    w->SetCommand("mnuFileSave", [&saves] { ++saves; });
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key);
        test::OnModal([key](QWidget* box) { test::Key(box, key); });
        w->Command("mnuHelpAbout")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), w.get());
        ASSERT_EQ(QApplication::focusWidget(), w->Canvas());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(saves, 2);

    QDialog outer(w.get());
    new QLineEdit(&outer);  // a box that holds the dialog's focus
    QWidget* activeAfterInner = nullptr;
    bool closedByEsc = false;
    test::OnModal([&](QWidget* under) {
        test::OnModal([](QWidget* over) { test::Key(over, Qt::Key_Escape); });
        AboutBox::ShowModal(under);
        QApplication::processEvents();
        activeAfterInner = QApplication::activeWindow();
        QWidget* f = QApplication::focusWidget();
        if (f && f->window() == under) test::Key(f, Qt::Key_Escape);
        closedByEsc = !under->isVisible();
        if (!closedByEsc) static_cast<QDialog*>(under)->reject();
    });
    outer.exec();
    EXPECT_EQ(activeAfterInner, &outer);
    EXPECT_TRUE(closedByEsc);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), w.get());
    EXPECT_EQ(QApplication::focusWidget(), w->Canvas());
}

TEST_F(MainWindowTest, Screenshots) {
    NewProject();
    gDrawPage.Width = 16838;
    gDrawPage.Height = 11906;
    w->DwgNormal();
    w->Form_Resize();
    QApplication::processEvents();
    test::Shot(w.get(), "main_window.png");
    test::Shot(w->Palette(), "palette.png");
    // Half size, scrolled to the bottom right: the whole page with its margin.
    w->DwgZoom(0.5f);
    w->HScroll1()->setValue(100);
    w->VScroll1()->setValue(100);
    QApplication::processEvents();
    test::Shot(w.get(), "main_window_zoom50.png");
    w->DwgNormal();
    w->Form_Resize();

    QMenu* edit = w->menuBar()->actions()[1]->menu();
    edit->popup(w->mapToGlobal(QPoint(40, 20)));
    QApplication::processEvents();
    test::Shot(edit, "open_menu.png");
    edit->close();

    AboutBox box(w.get());
    box.show();
    QApplication::processEvents();
    test::Shot(&box, "about_box.png");

    // The palette as it looks once the drawing takes the tools, with the pump chosen.
    w->SetToolHandler([this](int tool) { w->Toolbar_SetCheck(Bar::Palette, tool - 48, true); });
    w->PaletteButton(6)->click();
    QApplication::processEvents();
    test::Shot(w->Palette(), "palette_enabled.png");
}

}  // namespace
}  // namespace nolv
