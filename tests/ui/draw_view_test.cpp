// Scrolling and zoom of the canvas: the view's numbers and the wheel routing.
#include "ui/drawing/draw_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "model/globals.h"
#include "ui/mainwindow/main_window.h"
#include "ui/shared/wheel_route.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

// An A4 landscape page in a window of 15000 x 9000 twips: toolbar 600, status bar 300, bars
// 255 thick.
constexpr float kW = 16838, kH = 11906, kTB = 600, kSB = 300, kBar = 255;

struct ViewFixture : ::testing::Test {
    DrawPageRec page;
    DrawView view{page};
    void SetUp() override {
        page.Width = kW;
        page.Height = kH;
        view.SetFrame(15000, 9000, kTB, kSB, kBar, kBar);
        view.DwgNormal();
        view.FormResize();
    }
};

TEST_F(ViewFixture, ZoomSetsScaleFontAndBarStepsAndReturnsToTheOrigin) {
    struct Case {
        float zoom;
        float scaleWidth, scaleTop, font;
        int hLarge, hSmall, vLarge, vSmall;
    };
    const Case cases[] = {
        {1, 15000, -600, 6.75f, 89, 9, 76, 8},
        {2, 7500, -300, 9.546f, 45, 4, 38, 4},
        {0.5f, 30000, -1200, 4.773f, 178, 18, 151, 15},
        {0, 15000, -600, 6.75f, 89, 9, 76, 8},          // 0 counts as 1
        {0.1f, 150000, -6000, 3.0f, 891, 89, 756, 76},  // the font stops at 3 points
    };
    for (const Case& c : cases) {
        view.SetHValue(60);
        view.SetVValue(40);
        view.DwgZoom(c.zoom);
        SCOPED_TRACE(c.zoom);
        EXPECT_FLOAT_EQ(page.Zoom, c.zoom == 0 ? 1 : c.zoom);
        EXPECT_FLOAT_EQ(view.ScaleWidth(), c.scaleWidth);
        EXPECT_FLOAT_EQ(view.ScaleLeft(), 0);
        EXPECT_FLOAT_EQ(view.ScaleTop(), c.scaleTop);
        EXPECT_NEAR(view.FontSize(), c.font, 0.001);
        EXPECT_EQ(view.HScroll().Value, 0);
        EXPECT_EQ(view.VScroll().Value, 0);
        EXPECT_EQ(view.HScroll().LargeChange, c.hLarge);
        EXPECT_EQ(view.HScroll().SmallChange, c.hSmall);
        EXPECT_EQ(view.VScroll().LargeChange, c.vLarge);
        EXPECT_EQ(view.VScroll().SmallChange, c.vSmall);
        EXPECT_FLOAT_EQ(page.ViewWidth, 15000);
        EXPECT_FLOAT_EQ(page.ViewHeight, 9000);
    }
}

TEST_F(ViewFixture, BarEndsShowThePageEdgesWith360TwipsToSpare) {
    // Without a palette, and with one covering the canvas's left 1380 twips.
    for (float inset : {0.0f, 1380.0f}) {
        view.SetLeftInset(inset);
        for (float zoom : {1.0f, 2.0f, 1.5f}) {
            SCOPED_TRACE(testing::Message() << "inset " << inset << " zoom " << zoom);
            view.DwgZoom(zoom);
            // At 0 the page's top-left corner sits just below the toolbar, right of the
            // palette.
            EXPECT_FLOAT_EQ(view.ToClientX(0), inset);
            EXPECT_FLOAT_EQ(view.ToClientY(0), kTB);
            // The right edge of what shows, between the palette's strip and the bar.
            const float right = view.ScaleWidth() - kBar / zoom;
            view.SetHValue(100);
            view.SetVValue(100);
            EXPECT_NEAR(view.ScaleLeft() + right, kW + 360, 0.05);
            EXPECT_NEAR(view.ScaleTop() + kTB / zoom + view.VisibleHeight(), kH + 360, 0.05);
            EXPECT_NEAR(view.VisibleWidth(), right - inset / zoom, 0.05);
            // Half way shows the middle of the scrolling range.
            view.SetHValue(50);
            EXPECT_NEAR(view.ScaleLeft() + inset / zoom, (kW + 360 - view.VisibleWidth()) / 2,
                        0.05);
            // The bars sit at the canvas's right and bottom edges.
            EXPECT_NEAR(view.VScroll().Left, view.ScaleLeft() + right, 0.05);
            EXPECT_NEAR(view.VScroll().Top, view.ScaleTop() + kTB / zoom, 0.05);
            EXPECT_NEAR(view.HScroll().Width, right, 0.05);
            // Back at 0 the origin is where it started.
            view.SetHValue(0);
            EXPECT_FLOAT_EQ(view.ToClientX(0), inset);
            view.FormResize();
            EXPECT_EQ(view.HScroll().Value, 0);
        }
    }
}

TEST_F(ViewFixture, APageNarrowerThanTheWindowAlwaysShowsFromItsLeftEdge) {
    for (float inset : {0.0f, 1380.0f}) {
        view.SetLeftInset(inset);
        view.DwgZoom(0.5f);  // 30000 user units wide: more than the page plus 360
        for (int v : {0, 30, 100}) {
            view.SetHValue(v);
            EXPECT_FLOAT_EQ(view.ToClientX(0), inset) << v;
        }
        view.FormResize();
        EXPECT_EQ(view.HScroll().Value, 0);
    }
}

TEST_F(ViewFixture, ResizeKeepsZoomAndOriginAndRecomputesTheViewSize) {
    view.DwgZoom(2);
    view.SetVValue(40);
    const float top = view.ScaleTop();
    view.SetFrame(12000, 6000, kTB, kSB, kBar, kBar);
    view.FormResize();
    EXPECT_FLOAT_EQ(page.Zoom, 2);
    EXPECT_FLOAT_EQ(page.ViewWidth, 12000);
    EXPECT_FLOAT_EQ(page.ViewHeight, 6000);
    EXPECT_FLOAT_EQ(view.ScaleWidth(), 6000);
    // The bar follows the origin; the origin snaps to the bar's whole-number position.
    EXPECT_NEAR(view.ScaleTop(), top, (kH + 360) / 100.0f);
    EXPECT_EQ(view.VScroll().LargeChange, 25);  // 100 x 3000 / 11906
}

TEST(DrawView, BeforeThePageSizeIsKnownZoomOnlyStoresTheZoom) {
    DrawPageRec page;  // width and height 0
    DrawView view(page);
    view.SetFrame(15000, 9000, kTB, kSB, kBar, kBar);
    view.DwgZoom(2);
    EXPECT_FLOAT_EQ(page.Zoom, 2);
    EXPECT_FLOAT_EQ(view.ScaleWidth(), 0);
    EXPECT_FLOAT_EQ(page.ViewWidth, 0);
    view.FormResize();
    EXPECT_FLOAT_EQ(view.ScaleWidth(), 0);
}

TEST_F(ViewFixture, MouseWheelMovesTheVerticalBarByHalfAPageWithinItsRange) {
    view.DwgZoom(1);  // LargeChange 76
    struct Case {
        int from, rotation, to;
    };
    const Case cases[] = {{0, -1, 38}, {0, 1, 0}, {50, 1, 12}, {80, 0, 100}, {10, 2, 0}};
    for (const Case& c : cases) {
        view.SetVValue(c.from);
        view.MouseWheel(c.rotation);
        EXPECT_EQ(view.VScroll().Value, c.to) << c.from << " " << c.rotation;
    }
}

// ---- routing of real wheel events on the main window -------------------------------------

struct WheelFixture : ::testing::Test {
    void SetUp() override {
        test::App();
        gDrawPage.Width = kW;
        gDrawPage.Height = kH;
        w = std::make_unique<MainWindow>();
        w->resize(1000, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->Canvas()->setFocus();
        w->DwgNormal();
        w->Form_Resize();
    }
    void Wheel(QPoint angle, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Canvas(), &e);
    }
    std::unique_ptr<MainWindow> w;
};

TEST_F(WheelFixture, CtrlWheelZoomsInTenthsBetweenHalfAndFive) {
    struct Case {
        float from;
        int delta;
        float to;
    };
    const Case cases[] = {{1, 120, 1.1f},     {1, -120, 0.9f}, {5, 120, 5},
                          {0.5f, -120, 0.5f}, {4.95f, 120, 5}, {1, 240, 1.2f}};
    for (const Case& c : cases) {
        w->DwgZoom(c.from);
        Wheel(QPoint(0, c.delta), Qt::ControlModifier);
        EXPECT_NEAR(gDrawPage.Zoom, c.to, 1e-5) << c.from << " " << c.delta;
        EXPECT_EQ(w->VScroll1()->value(), 0);  // zooming returns to the origin
    }
}

TEST_F(WheelFixture, PlainAndCtrlShiftWheelScrollByAFifthOfAPage) {
    w->DwgZoom(1);
    const int large = w->VScroll1()->pageStep();
    ASSERT_GT(large, 10);
    struct Case {
        QPoint delta;
        Qt::KeyboardModifiers mods;
        int vFrom, vTo, hFrom, hTo;
    };
    const int step = int(std::lround(large / 5.0));
    const Case cases[] = {
        {{0, 120}, Qt::NoModifier, 3, 0, 0, 0},  // away from the user: up, never below Min
        {{0, -120}, Qt::NoModifier, 20, 20 + step, 0, 0},
        {{0, -120}, Qt::ControlModifier | Qt::ShiftModifier, 20, 20 + step, 0, 0},
        {{0, -60}, Qt::NoModifier, 20, 20, 0, 0},  // half a notch waits for the other half
        {{-120, 0},
         Qt::NoModifier,
         10,
         10,
         40,
         40 + int(std::lround(w->HScroll1()->pageStep() / 5.0))},
    };
    for (const Case& c : cases) {
        w->VScroll1()->setValue(c.vFrom);
        w->HScroll1()->setValue(c.hFrom);
        Wheel(c.delta, c.mods);
        EXPECT_EQ(w->VScroll1()->value(), c.vTo);
        EXPECT_EQ(w->HScroll1()->value(), c.hTo);
        EXPECT_FLOAT_EQ(gDrawPage.Zoom, 1);
    }
    // The bar moved the view: the canvas origin follows the vertical bar.
    w->VScroll1()->setValue(100);
    EXPECT_GT(w->View().ScaleTop(), 0);
}

TEST_F(WheelFixture, WithoutFocusOrOnAnotherWindowTheWheelDoesNothing) {
    // A dialog of ours without grid or view bars: its own scroll bar is left alone.
    QWidget dialog;
    QScrollBar own(Qt::Vertical, &dialog);
    own.setRange(0, 100);
    own.setValue(50);
    SubclassForm(&dialog);
    MouseWheelRoute(&dialog, &own, WheelAxis::Vertical, -1, Qt::NoModifier);
    EXPECT_EQ(own.value(), 50);
    // The main window with no focused control.
    w->VScroll1()->setValue(40);
    MouseWheelRoute(w.get(), nullptr, WheelAxis::Vertical, -1, Qt::NoModifier);
    EXPECT_EQ(w->VScroll1()->value(), 40);
    // Ctrl with a mouse button held is not a zoom.
    MouseWheelRoute(w.get(), w->Canvas(), WheelAxis::Vertical, 1, Qt::ControlModifier,
                    Qt::LeftButton);
    EXPECT_FLOAT_EQ(gDrawPage.Zoom, 1);
}

}  // namespace
}  // namespace nolv
