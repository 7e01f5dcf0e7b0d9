// The real canvas with mouse and keys: the main window forwards them to the drawing's state
// machine; the context menu and the label, symbol and find dialogs. Screenshots for a person.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "../ui_test_support.h"
#include "datafile/data_file.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/symbol_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "ui/dialogs/options/label_dialogs.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/mainwindow/drawing_commands.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/project_commands.h"
#include "ui/shared/shown_results.h"

namespace nolv {
namespace {

struct CanvasInputTest : ::testing::Test {
    void SetUp() override {
        test::App();
        gRunning = 0;
        NewProject();
        gDrawPage.Width = 16838;
        gDrawPage.Height = 11906;
        gTool = kToolSelect;
        gHitKind = kHitNone;
        w = std::make_unique<MainWindow>();
        InstallDrawingCommands(*w);
        w->resize(1100, 760);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->DwgNormal();
        w->Form_Resize();
        QApplication::processEvents();
    }
    void TearDown() override {
        SetCanvasHooks({});
        w.reset();
        gTool = kToolSelect;
        // A run that solved no case withdraws the shown results (or names them as kept) until
        // the window loads a project; the drawing tests after this one make their windows
        // without loading one.
        gResultsWithdrawn = false;
        gResultsKept = false;
    }
    QPoint Px(float x, float y) const { return w->Canvas()->ToCanvas(x, y).toPoint(); }
    // The mouse moved to p over the canvas, the event sent as the window system sends it.
    // (QTest's move goes through the cursor's position, which on a screen of more than one
    // device pixel to a logical pixel comes back a pixel off, or not at all.)
    void MoveTo(const QPoint& p) {
        QMouseEvent e(QEvent::MouseMove, p, w->Canvas()->mapToGlobal(p), Qt::NoButton,
                      QGuiApplication::mouseButtons(), Qt::NoModifier);
        QApplication::sendEvent(w->Canvas(), &e);
    }
    void Click(float x, float y, Qt::MouseButton b = Qt::LeftButton) {
        MoveTo(Px(x, y));
        QTest::mousePress(w->Canvas(), b, Qt::NoModifier, Px(x, y));
        QTest::mouseRelease(w->Canvas(), b, Qt::NoModifier, Px(x, y));
    }
    void AddBy(const char* command, float x, float y) {
        w->Command(command)->trigger();
        Click(x, y);
    }
    // A feed, a valve and a product in a row, joined by two pipes, the first with two bends.
    void DrawNetwork() {
        AddBy("mnuEditAddFeed", 2000, 3000);
        AddBy("mnuEditAddValve", 7000, 5000);
        AddBy("mnuEditAddProd", 12000, 5000);
        w->Command("mnuEditAddPipe")->trigger();
        Click(gFeed[1].Noz.X + 40, gFeed[1].Noz.Y);
        Click(4500, 3000);
        MoveTo(Px(4500, 4600));
        QApplication::processEvents();
        test::Shot(w.get(), "drawing_pipe_rubber_band.png");
        Click(4500, 5000);
        Click(gValve[1].NozIn.X - 40, gValve[1].NozIn.Y);
        w->Command("mnuEditAddPipe")->trigger();
        Click(gValve[1].NozOut.X + 40, gValve[1].NozOut.Y);
        Click(gProd[1].Noz.X - 40, gProd[1].Noz.Y);
        QApplication::processEvents();
    }

    ScriptedHost host;
    ScopedHost scope{host};
    std::unique_ptr<MainWindow> w;
};

TEST_F(CanvasInputTest, MouseDrawsAConnectedNetwork) {
    DrawNetwork();
    ASSERT_EQ(nFeed, 1);
    ASSERT_EQ(nValve, 1);
    ASSERT_EQ(nProd, 1);
    ASSERT_EQ(nPipe, 2);
    EXPECT_EQ(gPipe[1].Bend, 3);
    EXPECT_EQ(gFeed[1].Noz.Line, 1);
    EXPECT_EQ(gValve[1].NozIn.Line, 1);
    EXPECT_EQ(gValve[1].NozOut.Line, 2);
    EXPECT_EQ(gProd[1].Noz.Line, 2);
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_FALSE(w->Toolbar_GetCheck(Bar::Palette, 1));
    // Hover over the valve: select-mode hint and the arrow.
    const QPoint v =
        Px((gValve[1].Box1.X + gValve[1].Box2.X) / 2, (gValve[1].Box1.Y + gValve[1].Box2.Y) / 2);
    MoveTo(v);
    EXPECT_EQ(w->StatusbarGet(3), "Drag equip. CTRL to select multiple equip. SHIFT to deselect.");
    EXPECT_EQ(w->Canvas()->cursor().shape(), w->Cursors().hCurArrow.shape());
    test::Shot(w.get(), "drawn_network.png");

    // Drag the valve with the mouse: both pipe ends follow.
    const float x0 = gValve[1].NozIn.X;
    QTest::mousePress(w->Canvas(), Qt::LeftButton, Qt::NoModifier, v);
    MoveTo(v + QPoint(20, 30));
    MoveTo(v + QPoint(40, 60));
    QTest::mouseRelease(w->Canvas(), Qt::LeftButton, Qt::NoModifier, v + QPoint(40, 60));
    QApplication::processEvents();
    EXPECT_GT(gValve[1].NozIn.X, x0);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[3].X, gValve[1].NozIn.X);
    EXPECT_FLOAT_EQ(gPipe[2].Pt[0].X, gValve[1].NozOut.X);
    test::Shot(w.get(), "drawn_network_moved.png");
}

TEST_F(CanvasInputTest, APipeConnectsWhereTheUserAimsAndTheHintSaysWhereItWillNot) {
    AddBy("mnuEditAddPump", 3000, 3000);
    AddBy("mnuEditAddValve", 8000, 3000);
    AddBy("mnuEditAddProd", 12000, 3000);
    const PumpRec& pump = gPump[1];
    const ValveRec& valve = gValve[1];
    auto hover = [&](float x, float y) {
        MoveTo(Px(x, y));
        return w->StatusbarGet(3).toStdString();
    };
    // A point on the symbol itself, `in` twips from a port towards the body's middle.
    auto onBody = [&](const PortRec& port, const XYRec& b1, const XYRec& b2, float in) {
        const float mx = (b1.X + b2.X) / 2, my = (b1.Y + b2.Y) / 2;
        const float dx = mx - port.X, dy = my - port.Y, d = std::hypot(dx, dy);
        QPointF p(port.X + dx / d * in, port.Y + dy / d * in);
        EXPECT_TRUE(b1.X < p.x() && p.x() < b2.X && b1.Y < p.y() && p.y() < b2.Y);
        return p;
    };
    const std::string noInlet = "Not a free inlet. Pipe will not connect here.";

    // The pipe tool on the pump's outlet end starts the pipe at its outlet; on its inlet end
    // nothing can start.
    w->Command("mnuEditAddPipe")->trigger();
    const QPointF pumpIn = onBody(pump.NozIn, pump.Box1, pump.Box2, 40);
    EXPECT_EQ(hover(pumpIn.x(), pumpIn.y()), "Not a free outlet. Pipe cannot start here.");
    const QPointF pumpOut = onBody(pump.NozOut, pump.Box1, pump.Box2, 40);
    EXPECT_EQ(hover(pumpOut.x(), pumpOut.y()), "Click to start pipe. Up-arrow to connect.");
    Click(pumpOut.x(), pumpOut.y());
    ASSERT_EQ(nPipe, 1);
    EXPECT_EQ(pump.NozOut.Line, 1);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[0].X, pump.NozOut.X);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[0].Y, pump.NozOut.Y);

    // Drawn on: over the valve's outlet end, or its body around the middle, a release would
    // not connect, and the hint says so; the inlet end of the valve takes the pipe.
    const QPointF valveOut = onBody(valve.NozOut, valve.Box1, valve.Box2, 40);
    EXPECT_EQ(hover(valveOut.x(), valveOut.y()), noInlet);
    EXPECT_EQ(hover(valve.NozOut.X + 40, valve.NozOut.Y), noInlet);
    EXPECT_EQ(hover(5500, 1500), "Click to add bend. Dbl click to end.");
    const QPointF valveIn = onBody(valve.NozIn, valve.Box1, valve.Box2, 30);
    EXPECT_EQ(hover(valveIn.x(), valveIn.y()), "Click or mouse up to connect pipe.");
    EXPECT_EQ(w->Canvas()->cursor().shape(), w->Cursors().hCurArrowUp.shape());
    Click(valveIn.x(), valveIn.y());
    EXPECT_EQ(gTool, kToolSelect);
    EXPECT_EQ(valve.NozIn.Line, 1);
    EXPECT_EQ(gPipe[1].Bend, 1);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[1].X, valve.NozIn.X);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[1].Y, valve.NozIn.Y);

    // A dragged outlet end: dropped on empty canvas it stays unconnected, as the hint says;
    // dropped on the product's symbol it connects to the product's inlet.
    const QPoint end = Px(valve.NozIn.X - 60, valve.NozIn.Y);
    MoveTo(end);
    QTest::mousePress(w->Canvas(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(valve.NozIn.Line, 0);
    MoveTo(Px(10000, 1500));
    EXPECT_EQ(w->StatusbarGet(3).toStdString(), noInlet);
    const QPointF prodIn = onBody(gProd[1].Noz, gProd[1].Box1, gProd[1].Box2, 60);
    MoveTo(Px(prodIn.x(), prodIn.y()));
    EXPECT_EQ(w->StatusbarGet(3).toStdString(), "Click or mouse up to connect pipe.");
    QTest::mouseRelease(w->Canvas(), Qt::LeftButton, Qt::NoModifier, Px(prodIn.x(), prodIn.y()));
    EXPECT_EQ(gProd[1].Noz.Line, 1);
    EXPECT_FLOAT_EQ(gPipe[1].Pt[1].X, gProd[1].Noz.X);
    QApplication::processEvents();
    test::Shot(w.get(), "pipe_connected_on_symbols.png");
}

TEST_F(CanvasInputTest, WhereAPipeEndMeetsASymbolThePressTakesTheEndAndCrossingsAreNamed) {
    AddBy("mnuEditAddPump", 3000, 3000);
    AddBy("mnuEditAddValve", 8000, 3000);
    AddBy("mnuEditAddProd", 12000, 5000);
    const PumpRec& pump = gPump[1];
    const ValveRec& valve = gValve[1];
    const FeedRec& prod = gProd[1];
    // (A move to where the mouse already is would not reach the canvas.)
    auto hover = [&](float x, float y) {
        MoveTo(Px(x, y) + QPoint(1, 1));
        MoveTo(Px(x, y));
        return w->StatusbarGet(3).toStdString();
    };
    // A point on the symbol, `in` twips from a port towards the body's middle.
    auto onBody = [&](const PortRec& port, const XYRec& b1, const XYRec& b2, float in) {
        const float mx = (b1.X + b2.X) / 2, my = (b1.Y + b2.Y) / 2;
        const float dx = mx - port.X, dy = my - port.Y, d = std::hypot(dx, dy);
        return QPointF(port.X + dx / d * in, port.Y + dy / d * in);
    };
    w->Command("mnuEditAddPipe")->trigger();
    const QPointF pumpOut = onBody(pump.NozOut, pump.Box1, pump.Box2, 30);
    Click(pumpOut.x(), pumpOut.y());
    const QPointF valveIn = onBody(valve.NozIn, valve.Box1, valve.Box2, 30);
    Click(valveIn.x(), valveIn.y());
    ASSERT_EQ(valve.NozIn.Line, 1);
    const std::string line = gPipe[1].Number;

    // With the pipe tool, the end on the valve's inlet answers, and the hint says which.
    w->Command("mnuEditAddPipe")->trigger();
    EXPECT_EQ(hover(valveIn.x(), valveIn.y()),
              "Drag outlet of line " + line + ". Reconnect when up-arrow shows.");
    EXPECT_EQ(w->Canvas()->cursor().shape(), w->Cursors().hCurArrowCross.shape());
    QTest::mousePress(w->Canvas(), Qt::LeftButton, Qt::NoModifier, Px(valveIn.x(), valveIn.y()));
    EXPECT_EQ(gTool, kToolOutletEnd);
    EXPECT_EQ(valve.NozIn.Line, 0);
    EXPECT_EQ(nPipe, 1) << "no new pipe started";
    EXPECT_FALSE(w->Toolbar_GetCheck(Bar::Palette, 1));
    const QPointF prodIn = onBody(prod.Noz, prod.Box1, prod.Box2, 30);
    MoveTo(Px(prodIn.x(), prodIn.y()));
    QTest::mouseRelease(w->Canvas(), Qt::LeftButton, Qt::NoModifier, Px(prodIn.x(), prodIn.y()));
    EXPECT_EQ(prod.Noz.Line, 1);
    EXPECT_EQ(gTool, kToolSelect);

    // In select mode the same: the end on the pump's outlet, the pump in its middle.
    EXPECT_EQ(hover(pumpOut.x(), pumpOut.y()),
              "Drag inlet of line " + line + ". Reconnect when up-arrow shows.");
    EXPECT_EQ(hover((pump.Box1.X + pump.Box2.X) / 2, (pump.Box1.Y + pump.Box2.Y) / 2),
              "Drag equip. CTRL to select multiple equip. SHIFT to deselect.");

    // A pipe drawn from the valve's outlet back through the pump's symbol: the hint names
    // the pump it would not connect to; away from it, the usual hint.
    w->Command("mnuEditAddPipe")->trigger();
    const QPointF valveOut = onBody(valve.NozOut, valve.Box1, valve.Box2, 30);
    Click(valveOut.x(), valveOut.y());
    ASSERT_EQ(gTool, kToolDrawing);
    EXPECT_EQ(hover(pump.Box1.X - 600, (pump.Box1.Y + pump.Box2.Y) / 2),
              "Pipe crosses " + pump.Number +
                  " and does not connect to it. Click to add bend. Dbl click to end.");
    QApplication::processEvents();
    test::Shot(w.get(), "pipe_crossing_pump_hint.png");
    EXPECT_EQ(hover(valveOut.x() + 1500, valveOut.y() - 1500),
              "Click to add bend. Dbl click to end.");
    QTest::keyClick(w->Canvas(), Qt::Key_Escape);
    EXPECT_EQ(nPipe, 1);
}

// The outlet end of the product's line dragged off the product onto empty canvas, then Run:
// the run is refused naming the product and the line whose end hangs loose, and both are
// drawn in the error colour.
TEST_F(CanvasInputTest, ALineEndDraggedOffAProductIsNamedAndPaintedByTheRun) {
    const std::string data =
        (std::filesystem::temp_directory_path() / ("nolv_loose_end_" + std::to_string(::getpid())))
            .string() +
        "/";
    const std::string savedData = gDirData;
    gDirData = data;
    new ProjectCommands(w.get());
    DrawNetwork();
    ASSERT_EQ(gProd[1].Noz.Line, 2);
    const FeedRec& prod = gProd[1];
    const QPoint end = Px(prod.Noz.X - 40, prod.Noz.Y);
    QTest::mouseMove(w->Canvas(), end);
    QTest::mousePress(w->Canvas(), Qt::LeftButton, Qt::NoModifier, end);
    QTest::mouseMove(w->Canvas(), Px(9500, 7000));
    QTest::mouseRelease(w->Canvas(), Qt::LeftButton, Qt::NoModifier, Px(9500, 7000));
    ASSERT_EQ(prod.Noz.Line, 0);
    const PipeRec& line = gPipe[2];
    ASSERT_FLOAT_EQ(line.Pt[line.Bend].X, 9500);

    w->Command("mnuRunSimRun")->trigger();
    ASSERT_EQ(host.runLogWindows.size(), 1u);
    EXPECT_EQ(host.runLogWindows[0].first, "Runlog - Problem solution NOT reached.");
    EXPECT_NE(host.runLogWindows[0].second.find(
                  "Error! Product " + prod.Number + " has no inlet line.\r\nError! Line " +
                  line.Number + " inlet or outlet is not connected to equipment."),
              std::string::npos)
        << host.runLogWindows[0].second;
    EXPECT_EQ(prod.Color, ColourOnError);
    EXPECT_EQ(line.Color, ColourOnError);
    EXPECT_NE(gPipe[1].Color, ColourOnError) << "the line whose ends are held";

    // On the canvas: the middle of the loose line is red (ColourOnError is 255, pure red).
    QApplication::processEvents();
    const QImage canvas = w->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    test::SavePicture(canvas, "loose_line_end_after_run.png");
    const QPointF a = w->Canvas()->ToCanvas(line.Pt[line.Bend - 1].X, line.Pt[line.Bend - 1].Y);
    const QPointF b = w->Canvas()->ToCanvas(line.Pt[line.Bend].X, line.Pt[line.Bend].Y);
    const QRect middle = QRectF(a + (b - a) * 0.3, a + (b - a) * 0.7).normalized().toAlignedRect();
    int red = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            red += canvas.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, middle.width() / 2) << "red pixels along the line's middle";
    gDirData = savedData;
    std::filesystem::remove_all(data);
}

TEST_F(CanvasInputTest, KeysAndEditCommandsReachTheDrawing) {
    DrawNetwork();
    const QPoint v =
        Px((gValve[1].Box1.X + gValve[1].Box2.X) / 2, (gValve[1].Box1.Y + gValve[1].Box2.Y) / 2);
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, Qt::NoModifier, v);
    ASSERT_EQ(gValve[1].Sel, kTrue);
    gDirty = kFalse;
    w->Command("mnuEditRot1")->trigger();
    EXPECT_EQ(gValve[1].Ikon.Rot, 90);
    EXPECT_EQ(gDirty, kTrue);
    // The Edit menu checks the single selection's values.
    CheckSelectedIkon(*w, false);
    EXPECT_TRUE(w->Command("mnuEditRot1")->isChecked());
    EXPECT_FALSE(w->Command("mnuEditRot0")->isChecked());

    QTest::keyClick(w->Canvas(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w->Canvas(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nValve, 2);
    EXPECT_EQ(gValve[2].Sel, kTrue);
    host.script = {MsgAnswer::Yes};
    QTest::keyClick(w->Canvas(), Qt::Key_Delete);
    EXPECT_EQ(nValve, 1);
    w->Command("mnuEditSelectAll")->trigger();
    EXPECT_EQ(gPipe[2].Sel, kTrue);
    QTest::keyClick(w->Canvas(), Qt::Key_Escape);
    EXPECT_EQ(gPipe[2].Sel, 0);

    // Set Diameters asks first and writes the calculated sizes into the inputs.
    gPipe[1].Geom.Dia.Calc = "4\"";
    host.script = {MsgAnswer::Yes};
    w->Command("mnuEditPipeDiaSet")->trigger();
    EXPECT_EQ(gPipe[1].Geom.Dia.Input, "4\"");

    // Without Enable Drawing the context menu's Delete does nothing.
    gValve[1].Sel = kTrue;
    w->Command("mnuViewDraw")->trigger();
    ASSERT_FALSE(gDrawEnabled);
    RunContextCommand(*w, 7);
    EXPECT_EQ(nValve, 1);
    w->Command("mnuViewDraw")->trigger();
    EXPECT_TRUE(gDrawEnabled);
}

TEST_F(CanvasInputTest, RightClickShowsTheContextMenuWithChecks) {
    DrawNetwork();
    gValve[1].Ikon.FlipX = -1;
    QMenu* shown = nullptr;
    bool flipChecked = false;
    test::OnModal([&](QWidget* m) {
        shown = qobject_cast<QMenu*>(m);
        for (QAction* top : w->ContextMenu()->actions())
            if (top->menu())
                for (QAction* a : top->menu()->actions())
                    if (a->data().toInt() == 151) flipChecked = a->isChecked();
        test::Shot(m, "canvas_context_menu.png");
        m->close();
    });
    const float cx = (gValve[1].Box1.X + gValve[1].Box2.X) / 2;
    const float cy = (gValve[1].Box1.Y + gValve[1].Box2.Y) / 2;
    MoveTo(Px(cx, cy));
    QTest::mousePress(w->Canvas(), Qt::RightButton, Qt::NoModifier, Px(cx, cy));
    QTest::mouseRelease(w->Canvas(), Qt::RightButton, Qt::NoModifier, Px(cx, cy));
    EXPECT_EQ(shown, w->ContextMenu());
    EXPECT_TRUE(flipChecked);
    EXPECT_EQ(gValve[1].Sel, kTrue);
}

TEST_F(CanvasInputTest, LabelDialogReadsAndWritesPointDecimals) {
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case {
        const char* what;
        IkonRec in;
        QString rot, flipX, relX, relY;
        QString typeX;  // typed into Relative X before OK ("" keeps it)
        int32_t rotOut, flipXOut;
        float lblXOut;
    } cases[] = {
        {"45 degrees shows 0",
         {"V1", 45, 1, 1, -1, 1440, -720},
         "0",
         "No",
         "25.4",
         "-12.7",
         "",
         0,
         1,
         1440},
        {"flip 0 shows nothing",
         {"V1", 90, 0, 1, 0, 0, 0},
         "90",
         "",
         "0.0",
         "0.0",
         "1,250.5",
         90,
         1,
         1250.5f / 25.4f * 1440},
        {"blank gives 0",
         {"V1", 270, -1, -1, -1, 100, 0},
         "270",
         "Yes",
         "1.764",
         "0.0",
         " ",
         270,
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IkonRec ikon = c.in;
        FrmIkon dlg(nullptr, ikon);
        EXPECT_EQ(dlg.cboRot->currentText(), c.rot);
        EXPECT_EQ(dlg.cboFlipX->currentText(), c.flipX);
        EXPECT_EQ(dlg.txtRelX->text(), c.relX);
        EXPECT_EQ(dlg.txtRelY->text(), c.relY);
        EXPECT_EQ(dlg.chkShow->isChecked(), c.in.LblShow == -1);
        if (!c.typeX.isEmpty()) dlg.txtRelX->setText(c.typeX);
        EXPECT_TRUE(dlg.Ok());
        EXPECT_EQ(ikon.Rot, c.rotOut);
        EXPECT_EQ(ikon.FlipX, c.flipXOut);
        EXPECT_NEAR(ikon.LblX, c.lblXOut, 0.01);
    }
    // Cancel leaves the buffer as it was.
    IkonRec ikon{"P7", 180, -1, 1, 0, 300, 400};
    {
        FrmIkon dlg(nullptr, ikon);
        dlg.cboRot->setCurrentIndex(0);
        dlg.txtRelX->setText("99");
        test::Shot(&dlg, "label_symbol_dialog.png");
        QTest::keyClick(&dlg, Qt::Key_Escape);
    }
    EXPECT_EQ(ikon.Rot, 180);
    EXPECT_FLOAT_EQ(ikon.LblX, 300);
    QLocale::setDefault(QLocale::c());
}

TEST_F(CanvasInputTest, SymbolDialogWritesEveryFieldAndClampsAngles) {
    QLocale::setDefault(QLocale(QLocale::German));
    const int32_t s = AddItem(Kind::Symbol);
    gSymbol[s].Type = "Arc";
    gSymbol[s].Text = "Note";
    gSymbol[s].FSiz = 1.5f;
    gSymbol[s].StylL = 1;
    gSymbol[s].StylA = 2;
    gSymbol[s].Angl = {0.5f, 3.25f};
    gSymbol[s].Color = 255;
    {
        FrmSymbol dlg(nullptr, s);
        EXPECT_EQ(dlg.cboType->currentText(), "Arc");
        EXPECT_EQ(dlg.txtFontSize->text(), "1.5");
        EXPECT_EQ(dlg.txtAngle1->text(), "3.25");
        EXPECT_EQ(dlg.cboStyle->currentText(), "Dashed");
        EXPECT_FALSE(dlg.chkIn->isChecked());
        EXPECT_TRUE(dlg.chkOut->isChecked());
        EXPECT_EQ(dlg.lblIndex->text(), "Index 1");
        test::Shot(&dlg, "text_line_dialog.png");
        dlg.cboType->setCurrentIndex(1);
        dlg.txtAngle0->setText("-1");
        dlg.txtAngle1->setText("7.5");
        dlg.txtFontSize->setText(" 2.25 ");
        dlg.chkIn->setChecked(true);
        EXPECT_TRUE(dlg.Ok());
    }
    EXPECT_EQ(gSymbol[s].Type, "Line");
    EXPECT_FLOAT_EQ(gSymbol[s].Angl[0], 0);
    EXPECT_FLOAT_EQ(gSymbol[s].Angl[1], 6.2831855f);
    EXPECT_FLOAT_EQ(gSymbol[s].FSiz, 2.25f);
    EXPECT_EQ(gSymbol[s].StylA, 3);
    EXPECT_EQ(gSymbol[s].Color, 255);
    EXPECT_EQ(gSymbol[s].Text, "Note");
    QLocale::setDefault(QLocale::c());
}

// A box that holds no number is said with the invalid-input message; OK stores nothing and
// the dialog stays open on that box.
TEST_F(CanvasInputTest, LabelAndSymbolDialogsRefuseTextThatIsNoNumber) {
    const int32_t s = AddItem(Kind::Symbol);
    gSymbol[s].Type = "Arc";
    gSymbol[s].FSiz = 1.5f;
    gSymbol[s].Angl = {0.5f, 3.25f};
    const SymbolRec before = gSymbol[s];
    struct Case {
        bool symbol;  // the symbol dialog, else the label dialog
        const char* box;
        const char* typed;
    } cases[] = {
        {false, "txtRelX", "1,5"},   {false, "txtRelX", "12.5mm"}, {false, "txtRelY", "abc"},
        {false, "txtRelY", "1e999"}, {true, "txtFontSize", "1,5"}, {true, "txtFontSize", "2x"},
        {true, "txtAngle0", "0,5"},  {true, "txtAngle1", "3,14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        host.messages.clear();
        IkonRec ikon{"V1", 90, 1, 1, -1, 1440, -720};
        std::unique_ptr<OptionsDialog> dlg;
        if (c.symbol)
            dlg = std::make_unique<FrmSymbol>(nullptr, s);
        else
            dlg = std::make_unique<FrmIkon>(nullptr, ikon);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        auto* box = dlg->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        // Every other box holds a number, so only the typed one can be refused.
        for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
            if (e->objectName() != "txtText") e->setText(e == box ? c.typed : "2");
        QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        const std::string msg =
            std::string("Error during input checking. Invalid input= ") + c.typed + " .";
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(test::Unnamed(host.messages[0].text), msg);
        EXPECT_EQ(dlg->HelpLabel()->text().toStdString(), msg);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(QApplication::focusWidget(), box);
        if (c.symbol && std::string(c.typed) == "1,5") {
            test::Shot(dlg.get(), "text_line_dialog_refused.png");
        }
        EXPECT_EQ(ikon.Rot, 90);
        EXPECT_FLOAT_EQ(ikon.LblX, 1440);
        EXPECT_FLOAT_EQ(ikon.LblY, -720);
        EXPECT_FLOAT_EQ(gSymbol[s].FSiz, before.FSiz);
        EXPECT_FLOAT_EQ(gSymbol[s].Angl[0], before.Angl[0]);
        EXPECT_FLOAT_EQ(gSymbol[s].Angl[1], before.Angl[1]);
    }
}

// A symbol text with a character the project file's code page (Windows-1252) lacks would be
// saved as "?": OK says which and stores nothing; the code page's own letters above ASCII
// (the degree sign, the euro) are taken.
TEST_F(CanvasInputTest, SymbolTextTheProjectFileCannotHoldIsRefused) {
    const int32_t s = AddItem(Kind::Symbol);
    gSymbol[s].Text = "Note";
    FrmSymbol dlg(nullptr, s);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    host.messages.clear();
    dlg.txtText->setText(QString::fromUtf8("Slug catcher \u6F22\u5B57 \u6F22"));
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    const std::string msg =
        "Invalid text entry (\u6F22\u5B57 not in the project file's character set, "
        "Windows-1252).";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, msg + "\r\nField: Text");
    EXPECT_EQ(dlg.HelpLabel()->text().toStdString(), msg);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtText);
    EXPECT_EQ(gSymbol[s].Text, "Note");
    // The help line below the buttons shows the whole refusal, wrapped: nothing cut.
    QApplication::processEvents();
    const QLabel* help = dlg.HelpLabel();
    EXPECT_LE(help->fontMetrics()
                  .boundingRect(help->contentsRect(), Qt::TextWordWrap, help->text())
                  .height(),
              help->contentsRect().height());
    test::Shot(&dlg, "text_line_dialog_code_page.png");
    // A line break pasted into the one-line box is refused too.
    host.messages.clear();
    QApplication::clipboard()->setText("Slug\ncatcher");
    dlg.txtText->selectAll();
    dlg.txtText->paste();
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Invalid text entry (line breaks and other control characters not allowed)."
              "\r\nField: Text");
    EXPECT_EQ(gSymbol[s].Text, "Note");
    host.messages.clear();
    dlg.txtText->setText(QString::fromUtf8("Slug catcher 15 \u00B0C \u20AC"));
    EXPECT_TRUE(dlg.Ok());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(gSymbol[s].Text, "Slug catcher 15 \u00B0C \u20AC");
}

// A relative size is held to what the sheet shows: one below 0.2 (a speck, or none at all
// below 0), above 50 or beyond a Single is refused in the words of its declared row, naming
// the value, and nothing is stored; 0 (the sheet's own size) and the bounds are taken. Esc
// and Cancel keep the size. The largest Single a file gives is drawn at the nearest bound:
// the sheet's items keep their places, and the project still saves as it was read; a size
// from a file passes OK untouched.
TEST_F(CanvasInputTest, SymbolSizeIsHeldToWhatTheSheetShows) {
    DrawNetwork();
    const int32_t s = AddItem(Kind::Symbol);
    gSymbol[s].Type = "Text";
    gSymbol[s].Text = "Note";
    gSymbol[s].Pt[0] = {3000, 8000, 0};
    gSymbol[s].FSiz = 1;
    const auto type = [](FrmSymbol& dlg, const char* text) {
        dlg.txtFontSize->setFocus();
        dlg.txtFontSize->selectAll();
        QTest::keyClick(dlg.txtFontSize, Qt::Key_Delete);
        QTest::keyClicks(dlg.txtFontSize, text);
    };
    const struct {
        const char* typed;
        const char* value;
    } refused[] = {{"-1", "-1"},           {"-5", "-5"},          {"0.1", "0.1"},
                   {"50.5", "50.5"},       {"3.4E38", "3.4E+38"}, {"1e300", "1E+300"},
                   {"-3.5e38", "-3.5E+38"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        FrmSymbol dlg(nullptr, s);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        host.messages.clear();
        type(dlg, c.typed);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        const std::string msg = std::string("Relative text size is invalid (") + c.value +
                                "): its domain is 0.2 to 50.";
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, msg + "\r\nField: Text - Rel Size");
        EXPECT_EQ(dlg.HelpLabel()->text().toStdString(), msg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FLOAT_EQ(gSymbol[s].FSiz, 1);
        if (std::string(c.typed) == "-1") test::Shot(&dlg, "text_line_dialog_size_refused.png");
    }
    for (const bool esc : {false, true}) {
        FrmSymbol dlg(nullptr, s);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        type(dlg, "7");
        if (esc)
            QTest::keyClick(dlg.txtFontSize, Qt::Key_Escape);
        else
            QTest::mouseClick(dlg.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FLOAT_EQ(gSymbol[s].FSiz, 1);
    }
    const struct {
        const char* typed;
        float stored;
    } taken[] = {{"0", 0}, {"0.2", 0.2f}, {"50", 50}, {" 2.25 ", 2.25f}, {"", 0}, {"1", 1}};
    for (const auto& c : taken) {
        SCOPED_TRACE(c.typed);
        FrmSymbol dlg(nullptr, s);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        host.messages.clear();
        type(dlg, c.typed);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gSymbol[s].FSiz, c.stored);
    }

    // The largest Single, as a file gives it: drawn as large as 50, the network where it was.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("nolv_symbol_size_" + std::to_string(::getpid()) + ".hnx"))
                                 .string();
    gSymbol[s].FSiz = 1;
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    const float wide = gSymbol[s].Pt[1].X - gSymbol[s].Pt[0].X;
    ASSERT_GT(wide, 0);
    const XYRec valve = gValve[1].Box1;
    gSymbol[s].FSiz = std::numeric_limits<float>::max();
    ASSERT_TRUE(WriteDataFile(path));
    NewProject();
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_EQ(gSymbol[s].FSiz, std::numeric_limits<float>::max());
    w->Form_Resize();
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    EXPECT_NEAR(gSymbol[s].Pt[1].X - gSymbol[s].Pt[0].X, 50 * wide, 0.01 * wide);
    EXPECT_FLOAT_EQ(gValve[1].Box1.X, valve.X);
    EXPECT_FLOAT_EQ(gValve[1].Box1.Y, valve.Y);
    test::Shot(w.get(), "drawing_symbol_size_from_file.png");
    // A size as a file gives it is the file's: OK on the untouched dialog keeps it, with
    // no word (the box is judged only once edited).
    for (const float fromFile : {0.1f, 100.0f, -1.0f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(fromFile);
        gSymbol[s].FSiz = fromFile;
        FrmSymbol dlg(nullptr, s);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        host.messages.clear();
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gSymbol[s].FSiz, fromFile);
    }
    EXPECT_EQ(gSymbol[s].FSiz, std::numeric_limits<float>::max());
    const std::string text = WriteDataText();
    EXPECT_NE(text.find("\"\\SYMBOL\"," + std::to_string(s) + ",\"FSIZ\",3.4028235E+38"),
              std::string::npos);
    std::filesystem::remove(path);
}

TEST_F(CanvasInputTest, FindDialogSelectsTheTrimmedNumber) {
    DrawNetwork();
    gValve[1].Number = "CV-1";
    std::unique_ptr<QDialog> dlg(NewFindDialog(w.get()));
    auto* txt = dlg->findChild<QLineEdit*>("txtNum");
    auto* caption = dlg->findChild<QLabel*>("Label1");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "Equipment Number");
    EXPECT_EQ(dlg->windowTitle(), "Find");
    EXPECT_TRUE(caption->font().bold());
    txt->setText("  CV-1 ");
    test::Shot(dlg.get(), "find_dialog.png");
    gValve[1].Sel = 0;
    gPipe[1].Sel = kTrue;
    QTest::mouseClick(dlg->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(gValve[1].Sel, kTrue);
    EXPECT_EQ(gPipe[1].Sel, 0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Number of equip found = 1");
}

}  // namespace
}  // namespace nolv
