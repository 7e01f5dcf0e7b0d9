// The main window's canvas draws the project through the redraw, follows the zoom, and is
// asked to repaint by a redraw made outside its paint. It keeps its last picture: a wheel
// notch that moves nothing, a change of focus or a widget over it draws nothing afresh.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "../ui_test_support.h"
#include "drawing_fixture.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/equip_edit.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

class CanvasPaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::App();
        NewProject();
        gDrawPage.Width = 16838;
        gDrawPage.Height = 11906;
        gDrawPage.Margin = 720;
        gGridShow = kFalse;
        w = std::make_unique<MainWindow>();
        w->resize(1100, 760);
        w->show();
        w->DwgNormal();
        w->Form_Resize();
        QApplication::processEvents();
    }
    // Dark pixels within r pixels of a page point.
    int InkNear(const QImage& img, float x, float y, int r) const {
        const QPointF c = w->Canvas()->ToCanvas(x, y) * img.devicePixelRatio();
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const QPoint p(static_cast<int>(c.x()) + dx, static_cast<int>(c.y()) + dy);
                if (!img.rect().contains(p)) continue;
                const QRgb v = img.pixel(p);
                if (qRed(v) < 90 && qGreen(v) < 90 && qBlue(v) < 90) ++n;
            }
        return n;
    }
    // A wheel notch turned towards the user over the canvas, as the window system sends it.
    void WheelDown() {
        QApplication::setActiveWindow(w.get());
        w->Canvas()->setFocus();
        const QPointF at(w->Canvas()->width() / 2.0, w->Canvas()->height() / 2.0);
        QWheelEvent e(at, w->Canvas()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Canvas(), &e);
        QApplication::processEvents();
    }
    ScriptedHost host_;
    ScopedHost hostScope_{host_};
    std::unique_ptr<MainWindow> w;
};

// The parts of the canvas that its paint events asked for.
class PaintsSeen : public QObject {
  public:
    explicit PaintsSeen(QWidget* w) : w_(w) { w->installEventFilter(this); }
    ~PaintsSeen() override { w_->removeEventFilter(this); }
    QRegion asked;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) asked += static_cast<QPaintEvent*>(e)->region();
        return false;
    }

  private:
    QWidget* w_;
};

TEST_F(CanvasPaintTest, ALoadedProjectIsDrawnAndFollowsTheZoom) {
    const QImage empty = w->Canvas()->grab().toImage();
    EXPECT_EQ(InkNear(empty, 2150, 2000, 8), 0);

    Valve_Add(0, 2000, 2000);
    gValve[1].Color = 0;
    gValve[1].Sel = 0;
    Dwg_Redraw(kTargetCanvas);  // outside a paint: asks the canvas to repaint
    QApplication::processEvents();
    const QImage one = w->Canvas()->grab().toImage();
    one.save(test::ShotPath("canvas_paint_z1.png"));
    EXPECT_GT(InkNear(one, 2150, 2000, 8), 10) << "the valve";
    EXPECT_GT(InkNear(one, 720, 3000, 3), 2) << "the border";

    w->DwgZoom(2);
    QApplication::processEvents();
    const QImage two = w->Canvas()->grab().toImage();
    two.save(test::ShotPath("canvas_paint_z2.png"));
    EXPECT_GT(InkNear(two, 2150, 2000, 12), 20) << "the valve at zoom 2";
}

// The page fits the window: a wheel notch moves the bar (its every position shows the page
// from its top) but not the page, and the canvas draws nothing; where the page is larger than
// the window the notch moves it, and the canvas shows the picture a fresh redraw gives.
TEST_F(CanvasPaintTest, AWheelNotchThatMovesNothingPaintsNothing) {
    Valve_Add(0, 2000, 2000);
    gValve[1].Sel = 0;
    Dwg_Redraw(kTargetCanvas);
    w->DwgZoom(0.5);
    QApplication::processEvents();
    w->Canvas()->grab();  // the picture of this view is drawn
    const int renders = w->Canvas()->Renders();
    const float top = w->View().ScaleTop();
    const int value = w->VScroll1()->value();
    {
        PaintsSeen seen(w->Canvas());
        WheelDown();
        EXPECT_GT(w->VScroll1()->value(), value) << "the bar moves";
        EXPECT_EQ(w->View().ScaleTop(), top) << "the page does not";
        EXPECT_EQ(w->Canvas()->Renders(), renders);
        // At most the strip under the bar, whose own picture changed, is copied again.
        const QRect bar = w->VScroll1()->geometry().translated(-w->Canvas()->pos());
        EXPECT_TRUE((seen.asked - bar).isEmpty()) << "the canvas was repainted";
    }

    w->DwgZoom(2);
    QApplication::processEvents();
    w->Canvas()->grab();
    const float top2 = w->View().ScaleTop();
    const int renders2 = w->Canvas()->Renders();
    WheelDown();
    EXPECT_GT(w->View().ScaleTop(), top2) << "the page moves up";
    EXPECT_EQ(w->Canvas()->Renders(), renders2 + 1);
    const QImage scrolled = w->Canvas()->grab().toImage();
    w->Canvas()->Redraw();
    EXPECT_TRUE(w->Canvas()->grab().toImage() == scrolled) << "not the picture of a redraw";
}

// The canvas shows no focus: losing and taking back the keys (as a menu does) repaints
// nothing, and a widget over it (a part of the canvas exposed again) is painted from the kept
// picture without drawing the flowsheet.
TEST_F(CanvasPaintTest, FocusAndExposedPartsRepaintFromTheKeptPicture) {
    Valve_Add(0, 2000, 2000);
    gValve[1].Sel = 0;
    Dwg_Redraw(kTargetCanvas);
    QApplication::setActiveWindow(w.get());
    w->Canvas()->setFocus();
    QApplication::processEvents();
    const QImage before = w->Canvas()->grab().toImage();
    const int renders = w->Canvas()->Renders();
    {
        PaintsSeen seen(w->Canvas());
        w->VScroll1()->setFocusPolicy(Qt::StrongFocus);
        w->VScroll1()->setFocus();
        QApplication::processEvents();
        w->Canvas()->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(w->Canvas()->hasFocus());
        // The bar shows its own focus; what lies under it may be copied again.
        const QRect bar = w->VScroll1()->geometry().translated(-w->Canvas()->pos());
        EXPECT_TRUE((seen.asked - bar).isEmpty()) << "a change of focus repainted the canvas";
    }
    w->Canvas()->update(QRect(40, 30, 200, 100));
    QApplication::processEvents();
    EXPECT_EQ(w->Canvas()->Renders(), renders);
    EXPECT_TRUE(w->Canvas()->grab().toImage() == before);
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    EXPECT_EQ(w->Canvas()->Renders(), renders + 1) << "a redraw draws afresh";
}

}  // namespace
}  // namespace nolv
