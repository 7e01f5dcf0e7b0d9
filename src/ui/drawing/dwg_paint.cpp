#include "ui/drawing/dwg_paint.h"

#include <algorithm>
#include <cmath>

#include "model/globals.h"
#include "model/project.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/qt_draw_target.h"

namespace nolv {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr float kSheetFont = 6.75f;
constexpr double kPrinterDpi = 300;

void PaintCanvas(QtDrawTarget& t, float fontSize) {
    t.SetFontSize(fontSize);
    ScopedDrawTarget scope(kTargetCanvas, t);
    Dwg_Redraw(kTargetCanvas);
    float x1, y1, x2, y2;
    if (Dwg_RubberBandLine(x1, y1, x2, y2)) {
        t.SetDrawStyle(kStyleSolid);
        t.Line(x1, y1, x2, y2, gPipe[0].Color);
    }
}

}  // namespace

int Dwg_CanvasLineWidth(double ratio) {
    if (!(ratio > 1) || !std::isfinite(ratio)) return 1;
    return static_cast<int>(std::lround(std::min(ratio, 16.0)));
}

void Dwg_PaintCanvas(QPainter& p, const QRectF& device, const QRectF& sheet, float fontSize,
                     TextPath path, double ratio) {
    QtDrawTarget t(p, device, sheet, Dwg_CanvasLineWidth(ratio), path, ratio);
    PaintCanvas(t, fontSize);
}

void Dwg_PaintCanvasPart(QPainter& p, const QRectF& device, const QRectF& sheet, float fontSize,
                         const QRectF& view, std::vector<QRect>* cutStrokes, int longest,
                         double ratio) {
    QtDrawTarget t(p, device, sheet, Dwg_CanvasLineWidth(ratio), TextPath::Kept, ratio);
    t.SetView(view);
    t.CollectCutStrokes(cutStrokes, longest);
    PaintCanvas(t, fontSize);
}

double Dwg_PrintScale(double wTwips, double hTwips) {
    const double W = gDrawPage.Width;
    const double H = gDrawPage.Height;
    if (!(W > 0) || !(H > 0)) return 1;
    return std::round(std::min(wTwips / W, hTwips / H) * 1000) / 1000;
}

void Dwg_PrintPage(QPainter& p, const QRectF& page, double dpiX, double dpiY) {
    const double wp = page.width() / dpiX * kTwipsPerInch;
    const double hp = page.height() / dpiY * kTwipsPerInch;
    const double k = Dwg_PrintScale(wp, hp);
    if (!(k > 0)) return;
    // The line width counts pixels of a 300-dpi printer, so a width of 1 stays visible (and
    // dashes stay dashes) on a finer device.
    const double pen = std::max(1, PrinterDrawWidth) * std::max(1.0, dpiX / kPrinterDpi);
    QtDrawTarget t(p, page, QRectF(0, 0, wp / k, hp / k), pen);
    t.SetFontSize(static_cast<float>(kSheetFont * k));
    ScopedDrawTarget scope(kTargetPrinter, t);
    Dwg_Redraw(kTargetPrinter);
}

}  // namespace nolv
