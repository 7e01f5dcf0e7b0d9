#include "ui/drawing/dwg_paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/globals.h"
#include "model/line_reads.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/qt_draw_target.h"

namespace nolv {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr float kSheetFont = 6.75f;
constexpr double kPrinterDpi = 300;
// The item mark of the line a pipe tool draws under the pointer.
constexpr int32_t kRubberBand = -2;

void PaintCanvas(QtDrawTarget& t, float fontSize) {
    t.SetFontSize(fontSize);
    ScopedDrawTarget scope(kTargetCanvas, t);
    Dwg_Redraw(kTargetCanvas);
    float x1, y1, x2, y2;
    t.BeginItem(kRubberBand, 0);
    if (Dwg_RubberBandLine(x1, y1, x2, y2)) {
        t.SetDrawStyle(kStyleSolid);
        t.Line(x1, y1, x2, y2, LineTemplateColor());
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
                         double ratio, DrawnCalls* drawn, bool placedAsBefore) {
    const int pen = Dwg_CanvasLineWidth(ratio);
    QtDrawTarget t(p, device, sheet, pen, TextPath::Kept, ratio);
    t.SetView(view);
    t.SetPlacedAsBefore(placedAsBefore && drawn == nullptr);
    t.CollectCutStrokes(cutStrokes, longest);
    if (drawn == nullptr || !t.KeepsLayouts()) {
        PaintCanvas(t, fontSize);
        if (drawn != nullptr) drawn->Clear();
        return;
    }
    // The redraw's calls first; then what they change of the picture the device holds. The
    // calls' storage is kept from redraw to redraw: a large sheet's calls fill megabytes,
    // and every fresh page of them would cost a page fault.
    static DrawnCalls* scratch = new DrawnCalls;
    DrawnCalls& now = *scratch;
    now.Clear();
    t.RecordInto(&now);
    PaintCanvas(t, fontSize);
    t.RecordInto(nullptr);
    std::vector<QRect> parts;
    if (drawn->Empty() || !t.ChangedParts(*drawn, now, parts)) {
        t.Replay(now);
    } else {
        t.CollectCutStrokesOf(now);
        for (const QRect& part : parts) {
            p.save();
            p.setClipRect(part, Qt::IntersectClip);
            {
                QtDrawTarget partTarget(p, device, sheet, pen, TextPath::Kept, ratio);
                partTarget.SetView(view);
                partTarget.Replay(now, &part);
            }
            p.restore();
        }
    }
    std::swap(*drawn, now);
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
