// A sample project with every kind of item and every symbol variant, drawn through the
// QPainter target on the canvas at zoom 1 and 2 (PNG) and printed on a PDF printer, for a
// person to look at: flowsheet_sample_z1.png, flowsheet_sample_z2.png and
// flowsheet_sample.pdf in the build folder's screenshots/.
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "on_equip.h"
#include "qt_app.h"
#include "shared/units.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_paint.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"
#include "ui/drawing/qt_draw_target.h"
#include "ui/ui_test_support.h"

namespace nolv {
namespace {

PortRec& OutPort(Kind k, int32_t i, int c = 1) {
    PortRec* port = nullptr;
    OnEquip(k, i, [&](auto& r) {
        if constexpr (requires { r.Noz; })
            port = &r.Noz;
        else if constexpr (requires { r.NozOut[1]; })
            port = &r.NozOut[static_cast<size_t>(c)];
        else
            port = &r.NozOut;
    });
    return *port;
}

PortRec& InPort(Kind k, int32_t i, int c = 1) {
    PortRec* port = nullptr;
    OnEquip(k, i, [&](auto& r) {
        if constexpr (requires { r.Noz; })
            port = &r.Noz;
        else if constexpr (requires { r.NozIn[1]; })
            port = &r.NozIn[static_cast<size_t>(c)];
        else
            port = &r.NozIn;
    });
    return *port;
}

// A pipe from an outlet to an inlet through the given bends; its ends follow at the redraw.
int32_t Connect(PortRec& from, PortRec& to, std::initializer_list<XYRec> bends = {}) {
    const int32_t i = AddItem(Kind::Pipe, 0);
    PipeRec& p = gPipe[static_cast<size_t>(i)];
    p.Number = "L-" + std::to_string(i);
    p.Bend = static_cast<int32_t>(bends.size()) + 1;
    p.Pt[0] = {from.X + 1, from.Y, 0};
    size_t k = 1;
    for (const XYRec& b : bends) p.Pt[k++] = b;
    p.Pt[k] = {to.X, to.Y, 0};
    p.Liq.Flow = 12.5 * i;
    p.LFAvg = 1;
    p.PresIn = 300 - 10 * i;
    p.PresOut = 295 - 10 * i;
    p.Ikon.LblShow = kTrue;
    from.Line = i;
    to.Line = i;
    return i;
}

void BuildSample() {
    gDrawPage.Size = "A4 Landscape";
    gDrawPage.Width = 16837;
    gDrawPage.Height = 11906;
    gDrawPage.Margin = 720;
    gDwgBorder = kTrue;
    gGridShow = kTrue;
    gGridSize = 100;
    std::string units = "Metric";
    SetUnitSet(units);
    gDataFile = "/home/engineer/projects/cooling_water_loop.hnx";
    gTitle.Company[0] = "Nolv Process Engineering";
    gTitle.Company[1] = "Hydraulics group";
    gTitle.Project[0] = "Cooling water loop";
    gTitle.Project[1] = "Unit 200 - sample sheet";
    gTitle.Num = "P-2026-014";
    gTitle.Date = "2026-12-12";
    gTitle.Eng = "AK";
    gTitle.Chkd = "MB";
    gTitle.Apr = "JS";
    gTitle.Rev = "B";
    gTagMode = "Result";
    ViewPres = ViewFlow = ViewdP = kTrue;

    // Row 1: feed, control valve, pump, check valve, orifice, tee, vertical vessel, product.
    const float y1 = 2400;
    Feed_Add(0, 1200, y1);
    Valve_Add(0, 2400, y1);
    Pump_Add(0, 3900, y1);
    Check_Add(0, 5400, y1 - 100);
    FO_Add(0, 6800, y1 - 100);
    Tee_Add(0, 8200, y1 - 100);
    Vessel_Add(0, 10000, y1);
    Product_Add(0, 12800, y1 - 400);
    gProd[1].Type = "Tank";
    Connect(OutPort(Kind::Feed, 1), InPort(Kind::Valve, 1));
    Connect(OutPort(Kind::Valve, 1), InPort(Kind::Pump, 1));
    Connect(OutPort(Kind::Pump, 1), InPort(Kind::Check, 1));
    Connect(OutPort(Kind::Check, 1), InPort(Kind::FO, 1));
    Connect(OutPort(Kind::FO, 1), InPort(Kind::Tee, 1));
    Connect(OutPort(Kind::Tee, 1, 3), InPort(Kind::Vessel, 1));
    Connect(OutPort(Kind::Vessel, 1), InPort(Kind::Prod, 1), {{10200, 1600, 0}, {12000, 1600, 0}});

    // Row 2: tank feed, exchangers, misc, reducers, junction, compressor, vessel product.
    const float y2 = 5600;
    Feed_Add(0, 1200, y2);
    gFeed[2].Type = "Tank";
    HX_Add(0, 2300, y2);
    HX_Add(0, 3500, y2);
    gHX[2].Side = "Shell";
    Misc_Add(0, 4700, y2);
    Expand_Add(0, 5900, y2);
    gExpand[1].Type = -1;
    Split_Add(0, 7200, y2);
    Comp_Add(0, 8400, y2);
    HX_Add(0, 9800, y2 - 200);
    gHX[3].Type = "AirCooler";
    Product_Add(0, 11600, y2 - 200);
    gProd[2].Type = "Vessel";
    Connect(OutPort(Kind::Feed, 2), InPort(Kind::HX, 1));
    Connect(OutPort(Kind::HX, 1), InPort(Kind::HX, 2));
    Connect(OutPort(Kind::HX, 2), InPort(Kind::Misc, 1));
    Connect(OutPort(Kind::Misc, 1), InPort(Kind::Expand, 1));
    Connect(OutPort(Kind::Expand, 1), InPort(Kind::Junc, 1));
    Connect(OutPort(Kind::Junc, 1), InPort(Kind::Comp, 1));
    Connect(OutPort(Kind::Comp, 1), InPort(Kind::HX, 3), {{9300, y2 - 200, 0}});
    Connect(OutPort(Kind::HX, 3), InPort(Kind::Prod, 2));
    Connect(OutPort(Kind::Tee, 1, 2), InPort(Kind::Junc, 1, 2), {{8400, 4200, 0}, {7200, 4200, 0}});

    // Row 3: the other vessels, the heater, the block and angle valves, the reducers.
    const float y3 = 8300;
    Vessel_Add(0, 1200, y3 - 600);
    gVessel[2].Type = "Column";
    Vessel_Add(0, 2600, y3);
    gVessel[3].Type = "Horizontal";
    Vessel_Add(0, 4600, y3);
    gVessel[4].Type = "Tank";
    HX_Add(0, 5900, y3);
    gHX[4].Type = "Heater";
    Valve_Add(0, 7000, y3);
    gValve[2].Type2 = "Block";
    Valve_Add(0, 8100, y3);
    gValve[3].Type2 = "Angle";
    Expand_Add(0, 9000, y3);
    gExpand[2].Type = 0;
    Expand_Add(0, 9900, y3);
    gExpand[3].Type = 1;
    Connect(OutPort(Kind::Vessel, 2, 3), InPort(Kind::Vessel, 3),
            {{1400, 9300, 0}, {2600, 9300, 0}});
    Connect(OutPort(Kind::Vessel, 3, 1), InPort(Kind::HX, 4),
            {{3400, 7600, 0}, {5600, 7600, 0}, {5600, y3, 0}});
    Connect(OutPort(Kind::HX, 4), InPort(Kind::Valve, 2));
    Connect(OutPort(Kind::Valve, 2), InPort(Kind::Valve, 3));
    gVessel[3].Ikon.Rot = 0;
    gValve[3].Ikon.Rot = 90;
    gExpand[3].Ikon.FlipX = -1;

    // Drawing symbols.
    const int32_t t = Symbol_Add(0, 1000, 10300);
    gSymbol[t].Type = "Text";
    gSymbol[t].Text = "Sample sheet: every kind of item";
    gSymbol[t].FSiz = 1.5f;
    gSymbol[t].Color = 0x800000;
    const int32_t l = Symbol_Add(0, 1000, 10900);
    gSymbol[l].Type = "Line";
    gSymbol[l].Pt[1] = {3500, 10900, 0};
    gSymbol[l].StylA = 3;
    const int32_t b = Symbol_Add(0, 4000, 10200);
    gSymbol[b].Type = "Box";
    gSymbol[b].Pt[1] = {6000, 10900, 0};
    gSymbol[b].StylL = 1;
    const int32_t a = Symbol_Add(0, 6500, 10200);
    gSymbol[a].Type = "Arc";
    gSymbol[a].Pt[1] = {8000, 10900, 0};
    gSymbol[a].Angl = {0.0f, 3.14159265f};
    gSymbol[a].Color = 0x0000C0;

    // Clear the selections the adds left, then select one valve and one pipe.
    ForEachKind([](Kind, auto& v, int32_t&) {
        for (auto& r : v) {
            if constexpr (requires { r.Sel; }) r.Sel = 0;
            if constexpr (requires { r.Pt; })
                for (auto& q : r.Pt) q.Sel = 0;
        }
    });
    gValve[1].Sel = kTrue;
    gPipe[2].Sel = kTrue;
    gPipe[2].Pt[1].Sel = kTrue;
    gValve[1].Color = 0x0000FF;  // an item in the error colour
}

// Non-background pixels of an image.
int Inked(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) < 100 && qGreen(c) < 100) ++n;
        }
    return n;
}

class FlowsheetSampleTest : public DrawingTest {
  protected:
    void SetUp() override {
        TestApp();
        DrawingTest::SetUp();
        BuildSample();
    }
};

TEST_F(FlowsheetSampleTest, CanvasAtZoomOneAndTwoAndPrintedPage) {
    XYRec hit1;
    for (const float zoom : {1.0f, 2.0f}) {
        // The whole page at 15 twips a pixel times the zoom.
        const double px = 15.0 / zoom;
        QImage img(static_cast<int>(gDrawPage.Width / px) + 40,
                   static_cast<int>(gDrawPage.Height / px) + 40, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        const QRectF device(0, 0, img.width(), img.height());
        const QRectF sheet(-20 * px, -20 * px, img.width() * px, img.height() * px);
        Dwg_PaintCanvas(p, device, sheet, 6.75f * std::sqrt(zoom));
        p.end();
        test::SavePicture(img, zoom == 1 ? "flowsheet_sample_z1.png" : "flowsheet_sample_z2.png");
        EXPECT_GT(Inked(img), 2000) << "something is drawn";
        EXPECT_EQ(img.pixel(5, 5), QColor(160, 160, 160).rgb()) << "the background";
        EXPECT_EQ(img.pixel(41, 43), QColor(Qt::white).rgb()) << "the page";
        if (zoom == 1) hit1 = gPipe[1].Box1;
        EXPECT_EQ(nVessel, 4);
    }
    // The font grows only with the square root of the zoom: in sheet twips the number boxes
    // shrink as the view zooms in.
    EXPECT_GT(gPipe[1].Box1.X, hit1.X);

    const XYRec before = gPipe[1].Box1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = test::ShotPath("flowsheet_sample.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    {
        QPainter p(&printer);
        const QRectF page(0, 0, printer.width(), printer.height());
        Dwg_PrintPage(p, page, printer.logicalDpiX(), printer.logicalDpiY());
    }
    EXPECT_GT(QFileInfo(pdf).size(), 5000);
    EXPECT_EQ(gPipe[1].Box1.X, before.X) << "printing keeps the canvas's hit boxes";
}

// The canvas at a zoom on a screen of `ratio` device pixels to a logical pixel, its texts laid
// out as `path` says, with its top-left corner at the page point (left, top) in twips: off the
// pixel grid, so glyphs land between pixels as on a scrolled canvas, and inside the page, so
// texts are cut at the canvas's edges. The canvas reaches to the page's far corner, or ends
// `short` twips before it on both axes; it holds `under` before the paint.
QImage PaintAt(float zoom, TextPath path, double left, double top, double short_ = 0,
               const QColor& under = Qt::black, double ratio = 1) {
    const double px = 15.0 / zoom / ratio;
    QImage img(static_cast<int>((gDrawPage.Width - left - short_) / px),
               static_cast<int>((gDrawPage.Height - top - short_) / px), QImage::Format_RGB32);
    img.fill(under);
    QPainter p(&img);
    const QRectF sheet(left, top, img.width() * px, img.height() * px);
    Dwg_PaintCanvas(p, QRectF(0, 0, img.width(), img.height()), sheet,
                    std::max(3.0f, 6.75f * std::sqrt(zoom)), path, ratio);
    return img;
}

// Zooms on screens of one, two and one and a half device pixels to a logical pixel; the
// first four for the checks that text sizes do not touch.
struct View {
    float zoom;
    double ratio;
};
constexpr View kViews[] = {{0.5f, 1}, {1, 1}, {2, 1}, {1, 2}, {0.5f, 2}, {1, 1.5}};
constexpr std::span<const View> kFewerViews(kViews, 4);

TEST_F(FlowsheetSampleTest, KeptTextsAndBatchedPointsPaintTheSamePixelsAsThePlainPath) {
    // Texts of other sizes and of more than one line, besides the tags and the title block.
    const int32_t t = Symbol_Add(0, 9000, 10300);
    gSymbol[t].Type = "Text";
    gSymbol[t].Text = "Two lines:\nAVA Wy=1,234.5 kPag";
    gSymbol[t].FSiz = 0.8f;
    gTitle.Company[0] = "Company AVAToWer";
    // Over the page's corner; inside it to its far corner; wholly inside it, the page
    // covering the canvas (whose clearing is then hidden).
    const struct {
        double left, top, short_;
    } origins[] = {{-305.5, -295.7, 0}, {2603.3, 2511.9, 0}, {2603.3, 2511.9, 3000}};
    for (const auto& [zoom, ratio] : kViews)
        for (const auto& o : origins) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " ratio " << ratio << " at "
                                            << o.left << " short " << o.short_);
            ClearTextLayouts();
            const auto paint = [&](TextPath path) {
                return PaintAt(zoom, path, o.left, o.top, o.short_, Qt::black, ratio);
            };
            const QImage plain = paint(TextPath::Plain);
            const QImage first = paint(TextPath::Kept);
            const QImage again = paint(TextPath::Kept);
            EXPECT_GT(Inked(plain), 500);
            EXPECT_TRUE(first == plain) << "first kept paint differs from the plain one";
            EXPECT_TRUE(again == plain) << "kept paint differs from the plain one";
            // Pipe boxes hang on text widths: the kept widths are those measured afresh.
            const XYRec keptBox = gPipe[11].Box2;
            paint(TextPath::Plain);
            EXPECT_EQ(gPipe[11].Box2.X, keptBox.X);
        }
    // The sizes are kept side by side: painting zoom 1 again needs no new layouts and still
    // matches.
    EXPECT_TRUE(PaintAt(1, TextPath::Kept, 0, 0) == PaintAt(1, TextPath::Plain, 0, 0));
}

// The canvas's redraw sets every pixel of the canvas (the window's colour around the page,
// the white page over it), so the canvas draws nothing under it first: whatever the canvas
// held before does not show. Over the page's corner, inside it, and with the page covering
// the canvas.
// The grid's dots show on the sheet but not through the bottom strip or the title block.
TEST_F(FlowsheetSampleTest, GridDotsStopAtTheBottomStripAndTitleBlock) {
    const double px = 15.0;  // twips a pixel
    QImage img(static_cast<int>(gDrawPage.Width / px) + 40,
               static_cast<int>(gDrawPage.Height / px) + 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    Dwg_PaintCanvas(p, QRectF(0, 0, img.width(), img.height()),
                    QRectF(-20 * px, -20 * px, img.width() * px, img.height() * px), 6.75f);
    p.end();
    auto at = [&](double twips) { return static_cast<int>(twips / px) + 20; };
    // The grid points (every gGridSize twips) within a rectangle that show a dot.
    auto dots = [&](double x0, double y0, double x1, double y1) {
        const double g = gGridSize;
        int n = 0;
        for (double y = g * std::ceil(y0 / g); y < y1; y += g)
            for (double x = g * std::ceil(x0 / g); x < x1; x += g)
                n += img.pixel(at(x), at(y)) == qRgb(192, 192, 192);
        return n;
    };
    const double W = gDrawPage.Width, H = gDrawPage.Height, M = gDrawPage.Margin;
    // The strip and the title's lowest rows (each at least a text line high), within the
    // border; then the project lines above the strip, left of the title.
    EXPECT_EQ(dots(M + 30, H - M - 150, W - M - 30, H - M - 30), 0);
    EXPECT_GT(dots(M + 30, H - M - 3000, W - M - 5000, H - M - 2000), 100);  // of 1000
}

TEST_F(FlowsheetSampleTest, TheRedrawSetsEveryPixelOfTheCanvas) {
    const struct {
        double left, top, short_;
    } origins[] = {{-305.5, -295.7, -9000}, {-305.5, -295.7, 0}, {2603.3, 2511.9, 3000}};
    for (const auto& [zoom, ratio] : kFewerViews)
        for (const auto& o : origins) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " ratio " << ratio << " at "
                                            << o.left << " short " << o.short_);
            EXPECT_TRUE(
                PaintAt(zoom, TextPath::Kept, o.left, o.top, o.short_, Qt::magenta, ratio) ==
                PaintAt(zoom, TextPath::Kept, o.left, o.top, o.short_, Qt::green, ratio));
        }
}

// Everything selected (Edit > Select All), then dragged: the selection marks of the kept
// path are those the plain path strokes.
TEST_F(FlowsheetSampleTest, SelectionMarksPaintThePlainPathsPixels) {
    Dwg_SelectByNumber(kTrue, kFalse, "");
    for (const auto& [zoom, ratio] : kFewerViews)
        for (const float step : {0.0f, 100.0f, 300.0f}) {
            SCOPED_TRACE(testing::Message()
                         << "zoom " << zoom << " ratio " << ratio << " moved " << step);
            Dwg_DragSelection(step, step, 0, 0);
            const auto paint = [&](TextPath path) {
                return PaintAt(zoom, path, -305.5, -295.7, 0, Qt::black, ratio);
            };
            const QImage plain = paint(TextPath::Plain);
            EXPECT_TRUE(paint(TextPath::Kept) == plain);
            EXPECT_TRUE(paint(TextPath::Kept) == plain) << "again";
        }
}

// A canvas inside a window paints into the window's buffer, its painter moved by whole
// pixels and cut to the canvas: it keeps its layouts there too, with the picture of the plain
// path. A painter moved by part of a pixel takes the plain path.
TEST_F(FlowsheetSampleTest, APainterMovedByWholePixelsKeepsLayoutsWithThePlainPicture) {
    Dwg_SelectByNumber(kTrue, kFalse, "");
    for (const float zoom : {0.5f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const double px = 15.0 / zoom;
        const int w = static_cast<int>((gDrawPage.Width + 305.5) / px) - 40;
        const int h = static_cast<int>((gDrawPage.Height + 295.7) / px) - 30;
        auto moved = [&](TextPath path) {
            QImage img(w + 37 + 11, h + 23 + 9, QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter p(&img);
            p.translate(37, 23);
            p.setClipRect(0, 0, w, h);
            Dwg_PaintCanvas(p, QRectF(0, 0, w, h), QRectF(-305.5, -295.7, w * px, h * px),
                            std::max(3.0f, 6.75f * std::sqrt(zoom)), path);
            return img;
        };
        const QImage plain = moved(TextPath::Plain);
        EXPECT_GT(Inked(plain), 500);
        EXPECT_TRUE(moved(TextPath::Kept) == plain);
    }

    QImage img(40, 30, QImage::Format_RGB32);
    QPainter p(&img);
    p.translate(12, 7);
    EXPECT_TRUE(QtDrawTarget(p, QRectF(0, 0, 20, 10), QRectF(0, 0, 200, 100)).KeepsLayouts());
    p.translate(0.5, 0);
    EXPECT_FALSE(QtDrawTarget(p, QRectF(0, 0, 20, 10), QRectF(0, 0, 200, 100)).KeepsLayouts());
}

// The pipes' tag and number boxes, which hang on text widths.
std::vector<float> PipeBoxes() {
    std::vector<float> v;
    for (int32_t i = 1; i <= nPipe; ++i) {
        const PipeRec& p = gPipe[static_cast<size_t>(i)];
        v.insert(v.end(), {p.Box1.X, p.Box1.Y, p.Box2.X, p.Box2.Y});
    }
    return v;
}

TEST_F(FlowsheetSampleTest, TextsMetAtOneSizePaintAnotherAsAFreshPaintAtIt) {
    // Kerned pairs over two lines, one character, characters beyond ASCII, one the sheet's
    // font lacks (its line drawn on the same baseline though a fallback font stands taller),
    // empty lines.
    const struct {
        const char* text;
        float size;
        float x, y;
    } texts[] = {{"Two lines:\nAVA Wy=1,234.5 kPag", 0.8f, 9000, 9600},
                 {"T", 1.1f, 11500, 9600},
                 {"T\u00f3 25 \u00b0C, 1.2 m\u00b3/h; \u0394P=0.3 bar", 1.0f, 6500, 11000},
                 {"Pump \u6c34 P-101 To", 1.0f, 9000, 10500},
                 {"\nAV\n\nTo", 0.9f, 11800, 9300}};
    for (const auto& t : texts) {
        const int32_t i = Symbol_Add(0, t.x, t.y);
        gSymbol[i].Type = "Text";
        gSymbol[i].Text = t.text;
        gSymbol[i].FSiz = t.size;
    }
    gTitle.Company[0] = "Company AVAToWer";
    ClearTextLayouts();
    PaintAt(1, TextPath::Kept, 0, 0);
    // Sizes never painted: the texts seen at zoom 1 are put together, not laid out again.
    for (const float zoom : {0.5f, 0.83f, 1.37f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        const QImage kept = PaintAt(zoom, TextPath::Kept, -305.5, -295.7);
        const std::vector<float> keptBoxes = PipeBoxes();
        const QImage plain = PaintAt(zoom, TextPath::Plain, -305.5, -295.7);
        EXPECT_TRUE(kept == plain) << "a new size differs from a fresh paint at it";
        EXPECT_EQ(keptBoxes, PipeBoxes());
    }
}

// Glyphs are set straight into the picture's pixels on screens of one and two device pixels
// to a logical pixel; NOLV_GLYPH_MASKS=0 (or off) sends every text through the painter, to
// the same picture.
TEST_F(FlowsheetSampleTest, TheGlyphPathsSwitchSendsTextsThroughThePainter) {
    const auto paint = [](double ratio, int64_t& set) {
        const double px = 15.0 / ratio;
        QImage img(static_cast<int>(gDrawPage.Width / px), static_cast<int>(gDrawPage.Height / px),
                   QImage::Format_RGB32);
        QPainter p(&img);
        QtDrawTarget t(p, QRectF(img.rect()), QRectF(0, 0, img.width() * px, img.height() * px),
                       Dwg_CanvasLineWidth(ratio), TextPath::Kept, ratio);
        t.SetFontSize(6.75f);
        {
            ScopedDrawTarget scope(kTargetCanvas, t);
            Dwg_Redraw(kTargetCanvas);
        }
        set = t.GlyphsSetInPixels();
        return img;
    };
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        int64_t set = 0;
        const QImage direct = paint(ratio, set);
        EXPECT_GT(set, 500) << "glyphs set straight into the pixels";
        for (const char* off : {"0", "off"}) {
            qputenv("NOLV_GLYPH_MASKS", off);
            const QImage painted = paint(ratio, set);
            qunsetenv("NOLV_GLYPH_MASKS");
            EXPECT_EQ(set, 0) << off;
            EXPECT_TRUE(painted == direct) << off;
        }
    }
}

// A picture kept with the calls that drew it is drawn again only where a redraw's calls
// differ from them, on screens of one and two device pixels to a logical pixel: after each
// change it is the picture a fresh paint gives, a mark left where nothing changed stays
// (nothing was drawn there) and one on a tag whose text changed is drawn over.
TEST_F(FlowsheetSampleTest, AKeptPictureIsDrawnAgainWhereTheRedrawChangesIt) {
    const QRgb mark = qRgb(255, 0, 255);
    // A mark on pipe 5's tag: none, one that stays, one the change draws over.
    enum class TagMark { None, Stays, DrawnOver };
    const struct {
        const char* what;
        std::function<void()> change;
        bool aroundPage;  // the grey around the page may be drawn again (all of the view)
        TagMark tag;
    } changes[] = {
        {"nothing", [] {}, false, TagMark::Stays},
        {"a result in a tag", [] { gPipe[5].Liq.Flow *= 3; }, false, TagMark::DrawnOver},
        {"the selection dragged", [] { Dwg_DragSelection(140, 90, 0, 0); }, false, TagMark::None},
        {"a text of the title block", [] { gTitle.Eng = "ZZ"; }, false, TagMark::None},
        {"everything selected", [] { Dwg_SelectByNumber(kTrue, kFalse, ""); }, true, TagMark::None},
        {"an item added", [] { Valve_Add(0, 6000, 9500); }, true, TagMark::None},
    };
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        NewProject();
        BuildSample();
        const double px = 15.0 / ratio;
        const int w = static_cast<int>(gDrawPage.Width / px) + 40;
        const int h = static_cast<int>(gDrawPage.Height / px) + 40;
        const QRectF device(0, 0, w, h);
        const QRectF sheet(-20 * px, -20 * px, w * px, h * px);
        const auto paint = [&](QImage& img, DrawnCalls* drawn) {
            QPainter p(&img);
            Dwg_PaintCanvasPart(p, device, sheet, 6.75f, device, nullptr, 0, ratio, drawn);
        };
        QImage kept(w, h, QImage::Format_RGB32);
        DrawnCalls drawn;
        paint(kept, &drawn);
        for (const auto& c : changes) {
            SCOPED_TRACE(c.what);
            // A mark in the grey around the page; one on the first line of pipe 5's tag.
            const QPoint far(3, 3);
            const QPoint tag =
                ((QPointF(gPipe[5].Box1.X, gPipe[5].Box2.Y) - sheet.topLeft()) / px).toPoint() +
                QPoint(4, 4);
            kept.setPixel(far, mark);
            if (c.tag != TagMark::None) kept.setPixel(tag, mark);
            c.change();
            paint(kept, &drawn);
            QImage fresh(w, h, QImage::Format_RGB32);
            paint(fresh, nullptr);
            if (!c.aroundPage) {
                EXPECT_EQ(kept.pixel(far), mark) << "drawn where nothing changed";
            }
            if (kept.pixel(far) == mark) kept.setPixel(far, fresh.pixel(far));
            if (c.tag == TagMark::Stays) {
                EXPECT_EQ(kept.pixel(tag), mark) << "drawn where nothing changed";
                kept.setPixel(tag, fresh.pixel(tag));
            }
            EXPECT_TRUE(kept == fresh);
            if (kept != fresh) {
                test::SavePicture(kept, QString("kept_picture_%1.png").arg(c.what));
                test::SavePicture(fresh, QString("kept_picture_%1_fresh.png").arg(c.what));
            }
            kept = fresh;
            kept.detach();
        }
    }
}

TEST_F(FlowsheetSampleTest, ATargetOutlivesTheKeptLayoutsItUsed) {
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    QtDrawTarget target(p, QRectF(0, 0, 400, 300), QRectF(0, 0, 6000, 4500));
    target.SetFontSize(6.75f);
    const float w = target.TextWidth("L-12 Pi=300");
    target.SetCurrent(100, 100);
    target.Print("L-12 Pi=300");
    // Forgetting the layouts while the target lives: it takes fresh ones.
    ClearTextLayouts();
    EXPECT_EQ(target.TextWidth("L-12 Pi=300"), w);
    target.SetCurrent(100, 1000);
    target.Print("L-12 Pi=300");
    p.end();
    EXPECT_GT(Inked(img), 10);
}

TEST_F(FlowsheetSampleTest, PrintScaleFitsTheTighterSide) {
    // A4 landscape paper inside its margins is smaller than the sheet: the scale fits it.
    EXPECT_DOUBLE_EQ(Dwg_PrintScale(16837, 11906), 1.0);
    EXPECT_DOUBLE_EQ(Dwg_PrintScale(15704, 10772), 0.905);
    EXPECT_DOUBLE_EQ(Dwg_PrintScale(16837 * 2, 11906), 1.0);
}

}  // namespace
}  // namespace nolv
