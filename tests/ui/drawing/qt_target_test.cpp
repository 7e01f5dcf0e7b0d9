// The QPainter target on an image and on a PDF printer: the sheet's mapping onto the device
// and text metrics in twips of the sheet whatever the device's resolution.
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <cmath>
#include <functional>
#include <string>

#include "drawing_fixture.h"
#include "qt_app.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_shape.h"
#include "ui/drawing/qt_draw_target.h"

namespace nolv {
namespace {

class QtTargetTest : public DrawingTest {
  protected:
    void SetUp() override {
        TestApp();
        DrawingTest::SetUp();
    }
};

// What `draw` paints on a white w x h image on `path` with lines `pen` pixels wide, the
// sheet's top-left at (left, top) and 10 twips a pixel.
QImage PaintedAt(int w, int h, double left, double top, TextPath path,
                 const std::function<void(QtDrawTarget&)>& draw, double pen = 1) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    {
        QtDrawTarget t(p, QRectF(0, 0, w, h), QRectF(left, top, 10.0 * w, 10.0 * h), pen, path);
        draw(t);
    }
    p.end();
    return img;
}

TEST_F(QtTargetTest, ImageTargetMapsTheSheet) {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    // 2000 x 1000 twips from (1000, 500): 10 twips a pixel.
    QtDrawTarget target(painter, QRectF(0, 0, 200, 100), QRectF(1000, 500, 2000, 1000));
    ScopedDrawTarget scope(kTargetCanvas, target);
    Dwg_DrawOp(kTargetCanvas, kDrawFilledBox, 1500, 700, 1600, 800, gPlainStyle, 0x0000FF);
    EXPECT_FALSE(Dwg_IsInView(kTargetCanvas, 0, 0, 900, 400));
    EXPECT_TRUE(Dwg_IsInView(kTargetCanvas, 0, 0, 1000, 500));
    painter.end();
    EXPECT_EQ(img.pixel(55, 25), qRgb(255, 0, 0)) << "red is the low byte";
    EXPECT_EQ(img.pixel(45, 25), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(55, 35), qRgb(255, 255, 255));
}

// A font of p points is about 1.15 p / 72 inches high, 23 p twips, on any device when the
// sheet is mapped at its true size.
TEST_F(QtTargetTest, TextMetricsAreSheetTwipsOnScreenAndPrinter) {
    QImage img(1440, 960, QImage::Format_RGB32);  // 96 dpi: 15 twips a pixel
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QPainter ip(&img);
    QtDrawTarget screen(ip, QRectF(0, 0, 1440, 960), QRectF(0, 0, 21600, 14400));

    const QString pdf = QStringLiteral(NOLV_APP_DIR "/../qt_target_test.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter pp;
    ASSERT_TRUE(pp.begin(&printer));
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // The sheet at true size: 1440 twips an inch.
    const QRectF sheet(0, 0, paper.width() * 1440 / printer.resolution(),
                       paper.height() * 1440 / printer.resolution());
    QtDrawTarget paperTarget(pp, paper, sheet, 2);

    for (float pt : {6.75f, 12.0f}) {
        screen.SetFontSize(pt);
        paperTarget.SetFontSize(pt);
        const float hs = screen.TextHeight("Xg");
        const float hp = paperTarget.TextHeight("Xg");
        EXPECT_NEAR(hs, 23 * pt, 5 * pt) << pt;
        EXPECT_NEAR(hp, hs, 0.1 * hs) << pt << " points: printer and screen agree";
        EXPECT_NEAR(paperTarget.TextWidth("MMMMMMMMMM"), screen.TextWidth("MMMMMMMMMM"),
                    0.1 * screen.TextWidth("MMMMMMMMMM"))
            << pt;
        EXPECT_NEAR(screen.TextHeight("A\nB"), 2 * hs, 1) << pt;
    }

    // A selected symbol prints without its frame: the printed page is drawn, not marked.
    ScopedDrawTarget scope(kTargetPrinter, paperTarget);
    Dwg_DrawShape(kTargetPrinter, PlaceShape(gShapeVessel[1], 2000, 2000, 0, 1, 1), 0, -1);
    pp.end();
    ip.end();
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

// The kept path sets grid dots as rows of an image and solid box outlines as filled
// rectangles; the pixels are those the painter sets for the points and boxes one by one, with
// lines of one pixel and wider ones (a HiDPI screen's), whose dots are squares of pixels.
TEST_F(QtTargetTest, GridDotsAndBoxesSetThePlainPathsPixels) {
    // Sheet origins at 10 twips a pixel: on whole pixels, half a pixel before a grid line (a
    // dot exactly half a pixel before the device's first is not set), and off both.
    const struct {
        double left, top;
    } origins[] = {{0, 0}, {105, 205}, {95, 95}, {-3.7, 12.9}, {1.25, -0.6}};
    for (const double pen : {1.0, 2.0, 3.0})
        for (const auto& o : origins) {
            SCOPED_TRACE(testing::Message()
                         << "origin " << o.left << ", " << o.top << " pen " << pen);
            auto draw = [&](QtDrawTarget& t) {
                t.PointGrid(100, 100, 2100, 1300, 100, 0xC0C0C0);
                t.PointGrid(35, 60, 2000, 1200, 33.3, 0x0000FF);
                // Solid outlines, white-filled and filled boxes, inside the device, across its
                // edges, of two pixels and less, and dotted ones.
                const float boxes[][4] = {{200, 300, 655, 505},   {-55, 330, 120, 695},
                                          {1805, -40, 2240, 300}, {700, 700, 720, 719},
                                          {900, 900, 914, 960},   {1000, 200, 1003.3f, 204},
                                          {1210, 610, 1555, 1050}};
                int k = 0;
                for (const auto& b : boxes) {
                    t.SetDrawStyle(k % 4 == 3 ? kStyleDot : kStyleSolid);
                    t.SetFillStyle(k % 3 == 1 ? kFillSolid : kFillTransparent);
                    t.SetFillColor(0xFFFFFF);
                    if (k % 3 == 2)
                        t.FilledBox(b[0], b[1], b[2], b[3], 0x00C000);
                    else
                        t.Box(b[0], b[1], b[2], b[3], 0x000080);
                    ++k;
                }
            };
            EXPECT_TRUE(PaintedAt(200, 120, o.left, o.top, TextPath::Kept, draw, pen) ==
                        PaintedAt(200, 120, o.left, o.top, TextPath::Plain, draw, pen));
        }
    // A point, alone and in a grid, is a square of the pen's width.
    for (const double pen : {1.0, 2.0, 3.0})
        for (const TextPath path : {TextPath::Kept, TextPath::Plain})
            for (const bool grid : {false, true}) {
                const QImage img = PaintedAt(
                    20, 20, 0, 0, path,
                    [&](QtDrawTarget& t) {
                        if (grid)
                            t.PointGrid(100.3, 97.9, 100.3, 97.9, 100, 0);
                        else
                            t.PSet(100.3f, 97.9f, 0);
                    },
                    pen);
                int set = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) set += img.pixel(x, y) == qRgb(0, 0, 0);
                EXPECT_EQ(set, pen * pen) << "pen " << pen << (grid ? " grid" : " point");
            }
}

// Solid lines of every slope, at places all over their pixels, inside the device and across
// its edges, in two colours, some over others: the kept path (which keeps a wide line's
// coverage once it meets the line again) sets the pixels the plain path's smoothed fill
// sets, with lines of one pixel and wider ones, the first time and after.
TEST_F(QtTargetTest, SolidLinesSetThePlainPathsPixels) {
    const auto draw = [](QtDrawTarget& t) {
        t.SetDrawStyle(kStyleSolid);
        for (int i = 0; i < 40; ++i) {
            const float x = -60 + 53.7f * static_cast<float>(i % 8) + 0.37f * i;
            const float y = -45 + 41.3f * static_cast<float>(i / 8) + 0.61f * i;
            const double angle = 0.3926990817 * (i % 9);
            const float len = i % 7 == 0 ? 0 : 35.0f + 61.0f * static_cast<float>(i % 5);
            t.Line(x, y, x + len * static_cast<float>(std::cos(angle)),
                   y + len * static_cast<float>(std::sin(angle)), i % 3 == 0 ? 0xC00000 : 0);
        }
    };
    for (const double pen : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "pen " << pen);
        const QImage plain = PaintedAt(240, 150, 1.3, -0.7, TextPath::Plain, draw, pen);
        for (int time = 0; time < 3; ++time)
            EXPECT_TRUE(PaintedAt(240, 150, 1.3, -0.7, TextPath::Kept, draw, pen) == plain)
                << "time " << time;
        // Moved by whole pixels: the same lines at the same places within their pixels.
        EXPECT_TRUE(PaintedAt(240, 150, 31.3, 19.3, TextPath::Kept, draw, pen) ==
                    PaintedAt(240, 150, 31.3, 19.3, TextPath::Plain, draw, pen));
    }
}

// Outlines in patterned styles (dots, dashes) are set on the kept path as the pixels their
// stroke sets, kept by where the corners fall within their pixels; a box met again at another
// place with its corners at the same places within their pixels takes the kept pixels. Lines
// of one pixel and wider ones (a HiDPI screen's selection marks).
TEST_F(QtTargetTest, PatternedOutlinesSetTheStrokesPixels) {
    const struct {
        double left, top;
    } origins[] = {{0, 0}, {-3.7, 12.9}, {1.25, -0.6}, {0.3125, 0.15625}};
    for (const double pen : {1.0, 2.0, 3.0})
        for (const auto& o : origins) {
            SCOPED_TRACE(testing::Message()
                         << "origin " << o.left << ", " << o.top << " pen " << pen);
            auto draw = [&](QtDrawTarget& t) {
                t.SetFillStyle(kFillTransparent);
                // Boxes of no size up to most of the device, their corners all over their
                // pixels, inside it and across its edges, each also once more 64 pixels to the
                // right and 40 down (the same places within their pixels) and in another colour.
                int k = 0;
                for (const int32_t style : {kStyleDash, kStyleDot, 3, 4}) {
                    t.SetDrawStyle(style);
                    for (int i = 0; i < 12; ++i, ++k) {
                        const float x = -40 + 263.7f * static_cast<float>(k % 12) + 3.3f * k;
                        const float y = -30 + 160.9f * static_cast<float>(k / 12) + 7.1f * i;
                        const float w = i == 0 ? 0 : (i == 11 ? 2900 : 9.4f + 57.3f * i);
                        const float h = i == 1 ? 0 : 6.25f + 31.7f * (i % 5);
                        t.Box(x, y, x + w, y + h, 0x000080);
                        t.Box(x + 640, y + 400, x + 640 + w, y + 400 + h,
                              k % 2 ? 0x000080 : 0xC00000);
                    }
                }
            };
            auto paint = [&](TextPath path) {
                return PaintedAt(320, 200, o.left, o.top, path, draw, pen);
            };
            const QImage plain = paint(TextPath::Plain);
            EXPECT_TRUE(paint(TextPath::Kept) == plain);
            EXPECT_TRUE(paint(TextPath::Kept) == plain) << "outlines met before";
        }
}

}  // namespace
}  // namespace nolv
