// The main window's canvas draws the project through the redraw, follows the zoom, and is
// asked to repaint by a redraw made outside its paint.
#include <QImage>
#include <QPainter>
#include <memory>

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
    ScriptedHost host_;
    ScopedHost hostScope_{host_};
    std::unique_ptr<MainWindow> w;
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

}  // namespace
}  // namespace nolv
