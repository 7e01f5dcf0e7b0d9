// The main window's canvas draws the project through the redraw, follows the zoom, and is
// asked to repaint by a redraw made outside its paint. It keeps its last picture: a wheel
// notch that moves nothing, a change of focus or a widget over it draws nothing afresh, and a
// scroll step moves the picture and draws what it lacks, to the pixels of a fresh picture.
// The picture is in the screen's device pixels: these tests also run on a screen of two
// device pixels to a logical pixel (QT_SCALE_FACTOR=2, tests/CMakeLists.txt).
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "../ui_test_support.h"
#include "datafile/data_file.h"
#include "drawing_fixture.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_paint.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"
#include "ui/drawing/qt_draw_target.h"
#include "ui/mainwindow/main_window.h"
#include "ui/shared/twips.h"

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
    test::SavePicture(one, "canvas_paint_z1.png");
    EXPECT_GT(InkNear(one, 2150, 2000, 8), 10) << "the valve";
    EXPECT_GT(InkNear(one, 720, 3000, 3), 2) << "the border";

    w->DwgZoom(2);
    QApplication::processEvents();
    const QImage two = w->Canvas()->grab().toImage();
    test::SavePicture(two, "canvas_paint_z2.png");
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

// A sheet with what a moved picture must keep as a fresh one draws it: result tags (longer
// than their items are high, so that they show below items scrolled out of view), pipes with
// sloped runs, pumps' circles, dotted selection marks and the grid.
void FillSheet() {
    gGridShow = kTrue;
    gGridSize = 100;
    gTagMode = "Result";
    ViewPres = ViewdP = ViewFlow = ViewElev = kTrue;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const float x = 1500 + 3000.0f * static_cast<float>(col) + 300.0f * row;
            const float y = 1500 + 2000.0f * static_cast<float>(row);
            const int32_t sel = (row * 5 + col) % 7 == 0 ? kTrue : kFalse;
            if ((row + col) % 2 != 0) {
                PumpRec& r = gPump[static_cast<size_t>(Pump_Add(0, x, y))];
                r.Sel = sel;
                r.Color = 0;
                r.Pin.Calc = 100 + row;
                r.Pout.Calc = 300 + col;
            } else {
                ValveRec& r = gValve[static_cast<size_t>(Valve_Add(0, x, y))];
                r.Sel = sel;
                r.Color = 0;
                r.DP.Calc = 12.5 * col;
            }
        }
    for (int n = 0; n < 12; ++n) {
        const int32_t i = AddItem(Kind::Pipe, 0);
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        p.Number = "L" + std::to_string(n + 1);
        p.Ikon.LblShow = kTrue;
        p.Liq.Flow = 1000 + 37.5 * n;
        p.LFAvg = 1;
        p.PresIn = 500 - n;
        p.PresOut = 400 + n;
        p.Sel = n % 5 == 0 ? kTrue : kFalse;
        p.Bend = 2;
        const float x = 800 + 1300.0f * static_cast<float>(n);
        const float y = 600 + 700.0f * static_cast<float>(n % 4);
        p.Pt[0] = {x, y, 0};
        p.Pt[1] = {x + 500, y + 1200, 0};
        p.Pt[2] = {x + 500, 10500, static_cast<int32_t>(n % 4 == 0 ? 1 : 0)};
    }
}

// A scroll step up or down at zoom 2 moves the picture and draws only what it lacks (a step
// sideways draws afresh), and every picture on the way is the one a fresh picture of that
// view gives.
TEST_F(CanvasPaintTest, AScrolledPictureIsTheFreshPictureOfItsView) {
    FillSheet();
    Dwg_Redraw(kTargetCanvas);
    const auto steps = [&](bool fresh) {
        w->DwgZoom(2);
        QApplication::processEvents();
        w->Canvas()->grab();
        std::vector<QImage> shots;
        for (const int step : {1, 1, 1, 2, -1, 2, 1, -2, -1, 1}) {
            const int whole = w->Canvas()->WholeRenders();
            if (step == 2 || step == -2) {
                QScrollBar* h = w->HScroll1();
                h->setValue(h->value() + (step > 0 ? h->pageStep() / 2 : -h->pageStep() / 2));
            } else if (step > 0) {
                WheelDown();
            } else {
                w->VScroll1()->setValue(w->VScroll1()->value() - w->VScroll1()->pageStep() / 2);
            }
            QApplication::processEvents();
            if (!fresh && (step == 1 || step == -1)) {
                EXPECT_EQ(w->Canvas()->WholeRenders(), whole) << "a wheel step drew afresh";
            }
            if (fresh) w->Canvas()->Redraw();
            shots.push_back(w->Canvas()->grab().toImage());
        }
        return shots;
    };
    const std::vector<QImage> moved = steps(false);
    const float top = w->View().ScaleTop();
    const std::vector<QImage> fresh = steps(true);
    EXPECT_EQ(w->View().ScaleTop(), top) << "the two walks went different ways";
    EXPECT_GT(top, 0) << "the walk did not leave the page's top";
    ASSERT_EQ(moved.size(), fresh.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_TRUE(moved[i] == fresh[i]) << "step " << i;
        if (moved[i] != fresh[i]) {
            test::SavePicture(moved[i], "canvas_scroll_moved.png");
            test::SavePicture(fresh[i], "canvas_scroll_fresh.png");
        }
    }
}

// What the window shows of widget c (its own pixels, with what lies over it).
QImage ShownOnScreen(QWidget* c) {
    const QPoint at = c->mapTo(c->window(), QPoint());
    const QPixmap pm =
        c->screen()->grabWindow(c->window()->winId(), at.x(), at.y(), c->width(), c->height());
    return pm.toImage().convertToFormat(QImage::Format_RGB32);
}

// A scroll step moves the window's own pixels of the canvas where no widget lies over them and
// copies the rest from the picture: what the window shows is what a fresh picture shows, step
// after step, down and up, around the palette and the bars.
TEST_F(CanvasPaintTest, TheWindowShowsAScrolledCanvasAsAFreshOne) {
    FillSheet();
    Dwg_Redraw(kTargetCanvas);
    w->DwgZoom(2);
    QApplication::processEvents();
    QWidget* canvas = w->Canvas();
    QRegion shows(canvas->rect());
    for (QWidget* s : canvas->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (s != canvas && s->isVisible()) shows -= s->geometry().translated(-canvas->pos());
    for (const int step : {1, 1, 1, -1, 1, -1, -1}) {
        SCOPED_TRACE(step);
        if (step > 0) {
            WheelDown();
        } else {
            QScrollBar* v = w->VScroll1();
            v->setValue(v->value() - v->singleStep());
        }
        QApplication::processEvents();
        const QImage screen = ShownOnScreen(canvas);
        const QImage fresh = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), fresh.size());
        const qreal dpr = fresh.devicePixelRatio();
        int differ = 0;
        for (const QRect& r : shows)
            for (int y = int(r.top() * dpr); y < int((r.bottom() + 1) * dpr); ++y)
                for (int x = int(r.left() * dpr); x < int((r.right() + 1) * dpr); ++x)
                    differ += screen.pixel(x, y) != fresh.pixel(x, y);
        EXPECT_EQ(differ, 0);
        if (differ != 0) {
            test::SavePicture(screen, "canvas_scroll_screen.png");
            test::SavePicture(fresh, "canvas_scroll_screen_fresh.png");
        }
    }
}

// A zoom step back finds the picture the canvas kept of that view and shows it brought up to
// date: an item moved and results changed at the other zoom show as a fresh picture shows
// them.
TEST_F(CanvasPaintTest, AZoomStepBackShowsTheKeptPictureUpToDate) {
    FillSheet();
    Dwg_Redraw(kTargetCanvas);
    w->DwgZoom(2);
    QApplication::processEvents();
    w->Canvas()->grab();
    w->DwgZoom(1);
    QApplication::processEvents();
    w->Canvas()->grab();
    w->DwgZoom(2);
    QApplication::processEvents();
    w->Canvas()->grab();
    Dwg_SelectByNumber(kFalse, kFalse, "");
    gPump[1].Sel = kTrue;
    Dwg_DragSelection(300, 200, 0, 0);
    gValve[2].DP.Calc = 987.5;
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    w->DwgZoom(1);
    QApplication::processEvents();
    const QImage back = w->Canvas()->grab().toImage();
    // A fresh picture: the renderer forgets the calls it drew.
    w->Canvas()->SetRenderer([](QPainter& p, const CanvasPaint& c) {
        Dwg_PaintCanvasPart(p, c.device, c.sheet, c.fontSize, c.view, c.cutStrokes, c.longest,
                            c.ratio);
    });
    w->Canvas()->Redraw();
    const QImage fresh = w->Canvas()->grab().toImage();
    EXPECT_TRUE(back == fresh);
    if (back != fresh) {
        test::SavePicture(back, "canvas_zoom_back.png");
        test::SavePicture(fresh, "canvas_zoom_fresh.png");
    }
}

// Where the page is larger than the canvas, a redraw (an edit, a drag step) draws only what
// the canvas shows; the picture's margin is drawn at the first scroll step, where it lies after
// the move (the walk above checks those pixels against fresh pictures).
TEST_F(CanvasPaintTest, ARedrawDrawsWhatShowsAndTheMarginAtTheFirstScrollStep) {
    FillSheet();
    w->DwgZoom(2);
    QApplication::processEvents();
    QRectF drawn;
    w->Canvas()->SetRenderer([&drawn](QPainter& p, const CanvasPaint& c) {
        drawn |= c.view;
        Dwg_PaintCanvasPart(p, c.device, c.sheet, c.fontSize, c.view, c.cutStrokes, c.longest,
                            c.ratio);
    });
    // The picture's pixels: the canvas's size in device pixels, inside the margin.
    const int m = w->Canvas()->Margin();
    const double dpr = w->Canvas()->devicePixelRatioF();
    const QRectF shown(m, m, w->Canvas()->width() * dpr, w->Canvas()->height() * dpr);
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(shown.adjusted(-m / 2, -m / 2, m / 2, m / 2).contains(drawn))
        << "the margin was drawn with the redraw";
    drawn = QRectF();
    WheelDown();
    EXPECT_TRUE(drawn.contains(QPointF(1, 1)) &&
                drawn.contains(shown.bottomRight() + QPointF(m - 1, m - 1)))
        << "the margin was not drawn at the scroll step";
}

// Ink in the part of a picture that shows the page area from (x1, y1) to (x2, y2) (twips):
// the darkness of its pixels summed (a black pixel 1) and the width and height of the box
// around the pixels that have any, in logical pixels. `at` maps a page point to the picture's
// pixels.
struct Ink {
    double dark = 0, width = 0, height = 0;
};
template <class At>
Ink InkIn(const QImage& img, At at, float x1, float y1, float x2, float y2, double ratio) {
    const QRect r = QRectF(at(x1, y1), at(x2, y2)).toAlignedRect() & img.rect();
    Ink ink;
    int left = r.right() + 1, right = r.left() - 1, top = r.bottom() + 1, bottom = r.top() - 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int gray = qGray(img.pixel(x, y));
            if (gray > 200) continue;  // paper, and the faintest smoothing
            ink.dark += (255 - gray) / 255.0;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ink.dark /= ratio * ratio;
    ink.width = std::max(0, right - left + 1) / ratio;
    ink.height = std::max(0, bottom - top + 1) / ratio;
    return ink;
}

// On any screen a valve's tag stands beside its valve as on a screen of one device pixel to
// a logical pixel: the text, the symbol and the width of its lines keep their sizes in
// logical pixels. The canvas is compared with the same view drawn at one pixel a logical
// pixel: the ink of the tag's text and of the symbol, and the boxes around them.
TEST_F(CanvasPaintTest, TextLinesAndSymbolsKeepTheirProportionsAtTheScreensRatio) {
    gDwgBorder = kFalse;
    const int32_t i = Valve_Add(0, 3000, 2500);
    ValveRec& r = gValve[static_cast<size_t>(i)];
    r.Number = "CV1";
    r.Color = 0;
    r.Sel = kFalse;
    r.Ikon.LblShow = kTrue;
    w->DwgZoom(1.5f);
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    const double ratio = w->Canvas()->devicePixelRatioF();
    test::Shot(w.get(), QString("canvas_ratio_%1.png").arg(ratio));
    const QImage shown = w->Canvas()->grab().toImage();
    ASSERT_EQ(shown.width(), std::lround(w->Canvas()->width() * ratio));

    // The same view at one device pixel a logical pixel.
    QImage one(w->Canvas()->size(), QImage::Format_RGB32);
    const double k = TwipsPerPixelX(w->Canvas()) / w->View().Zoom();
    const QPointF origin = w->Canvas()->ToCanvas(0, 0);
    {
        QPainter p(&one);
        Dwg_PaintCanvas(p, QRectF(origin, QSizeF(one.size())),
                        QRectF(0, 0, one.width() * k, one.height() * k), w->View().FontSize());
    }
    test::SavePicture(one, "canvas_ratio_reference.png");
    const auto onScreen = [&](float x, float y) { return w->Canvas()->ToCanvas(x, y) * ratio; };
    const auto onOne = [&](float x, float y) { return w->Canvas()->ToCanvas(x, y); };

    // The symbol, and the tag's text below it.
    const float tagX = r.Box1.X + r.Ikon.LblX, tagY = r.Box2.Y + r.Ikon.LblY;
    ASSERT_GT(tagY, r.Box2.Y) << "the tag starts below the symbol";
    const struct {
        const char* what;
        float x1, y1, x2, y2;
    } parts[] = {{"symbol", r.Box1.X - 30, r.Box1.Y - 30, r.Box2.X + 30, tagY - 1},
                 {"tag", tagX - 60, tagY, tagX + 1500, tagY + 600}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.what);
        const Ink want = InkIn(one, onOne, part.x1, part.y1, part.x2, part.y2, 1);
        const Ink got = InkIn(shown, onScreen, part.x1, part.y1, part.x2, part.y2, ratio);
        ASSERT_GT(want.dark, 10) << "nothing drawn";
        EXPECT_NEAR(got.dark, want.dark, 0.2 * want.dark) << "ink";
        EXPECT_NEAR(got.width, want.width, std::max(1.5, 0.1 * want.width)) << "width";
        EXPECT_NEAR(got.height, want.height, std::max(1.5, 0.1 * want.height)) << "height";
    }
}

// An item above the view whose tag reaches into it: the tag shows in the picture. What the
// tags held is taken afresh after the records change (a redraw outside a paint), so a tag
// that grows into the view shows there.
// A text symbol's extent is kept in the project: an untouched project saved on a screen of
// scale 1, 1.5 or 2 writes the same file, the extent of the text as the sheet measures it at
// the drawing's own size, within a few per cent of the text drawn.
TEST_F(CanvasPaintTest, ATextSymbolsExtentIsTheSameOnEveryScreen) {
    const int32_t n = Symbol_Add(0, 1200, 1500);
    gSymbol[static_cast<size_t>(n)].Text = "Sour water stripper feed / bottoms exchanger";
    gSymbol[static_cast<size_t>(n)].Pt[0].Sel = gSymbol[static_cast<size_t>(n)].Pt[1].Sel = 0;
    constexpr double kPx = 15;  // twips a logical pixel
    std::vector<std::string> saved;
    std::vector<float> drawnWidth;
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage img(static_cast<int>(900 * ratio), static_cast<int>(300 * ratio),
                   QImage::Format_RGB32);
        {
            QPainter p(&img);
            Dwg_PaintCanvas(p, QRectF(0, 0, img.width(), img.height()),
                            QRectF(0, 0, 900 * kPx, 300 * kPx), 6.75f, TextPath::Kept, ratio);
        }
        saved.push_back(WriteDataText());
        QPainter p(&img);
        QtDrawTarget t(p, QRectF(0, 0, img.width(), img.height()),
                       QRectF(0, 0, 900 * kPx, 300 * kPx), 1, TextPath::Kept, ratio);
        t.SetFontSize(6.75f);
        drawnWidth.push_back(t.TextWidth(gSymbol[static_cast<size_t>(n)].Text));
    }
    EXPECT_EQ(saved[1], saved[0]);
    EXPECT_EQ(saved[2], saved[0]);
    const SymbolRec& s = gSymbol[static_cast<size_t>(n)];
    for (float drawn : drawnWidth) EXPECT_NEAR(s.Pt[1].X - s.Pt[0].X, drawn, 0.05 * drawn);
}

TEST_F(CanvasPaintTest, ATagHangingIntoTheViewShowsAndFollowsTheResults) {
    gGridShow = kFalse;
    gDwgBorder = kFalse;
    gTagMode = "Result";
    ViewPres = ViewdP = ViewElev = ViewNPSH = kFalse;
    const int32_t i = Pump_Add(0, 3000, 1000);
    gPump[static_cast<size_t>(i)].Sel = kFalse;
    gPump[static_cast<size_t>(i)].Color = 0;
    Dwg_Redraw(kTargetCanvas);
    QImage img(300, 200, QImage::Format_RGB32);
    constexpr double kPx = 15;  // twips a pixel
    const auto paint = [&](double top) {
        QPainter p(&img);
        Dwg_PaintCanvas(p, QRectF(img.rect()),
                        QRectF(0, top, img.width() * kPx, img.height() * kPx), 6.75f);
    };
    paint(0);  // the whole item and its one-line tag
    float line = 0;
    {
        QPainter p(&img);
        QtDrawTarget t(p, QRectF(img.rect()), QRectF(0, 0, img.width() * kPx, img.height() * kPx));
        line = t.TextHeight("H");
    }
    const PumpRec& r = gPump[static_cast<size_t>(i)];
    const float tagTop = r.Box2.Y + r.Ikon.LblY;
    // The view starts two and a half lines below the tag's top.
    const double top = tagTop + 2.5 * line;
    const auto ink = [&] {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 5; x < img.width(); ++x)  // right of the page's edge
                if (qGray(img.pixel(x, y)) < 128) ++n;
        return n;
    };
    paint(top);
    EXPECT_EQ(ink(), 0) << "the one-line tag ends above the view";

    ViewPres = ViewdP = ViewElev = kTrue;
    gPump[static_cast<size_t>(i)].Pin.Calc = 123.4;
    gPump[static_cast<size_t>(i)].Pout.Calc = 567.8;
    Dwg_Redraw(kTargetCanvas);  // as every change of the records is followed
    paint(top);
    EXPECT_GT(ink(), 20) << "the grown tag's lines below the view's top";

    // A fresh look at the same view, the tag drawn whole above it, gives the same pixels.
    const QImage partOfView = img.copy();
    QImage tall(300, 400, QImage::Format_RGB32);
    {
        QPainter p(&tall);
        Dwg_PaintCanvas(p, QRectF(tall.rect()),
                        QRectF(0, top - 200 * kPx, tall.width() * kPx, tall.height() * kPx), 6.75f);
    }
    EXPECT_TRUE(tall.copy(0, 200, 300, 200) == partOfView);
}

}  // namespace
}  // namespace nolv
