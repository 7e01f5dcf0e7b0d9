#pragma once
// The flowsheet on a QPainter: the canvas's paint and a printed page, each through its target
// code and Dwg_Redraw.

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <vector>

#include "ui/drawing/qt_draw_target.h"

namespace nolv {

// The width of the canvas's lines, in device pixels, on a screen of `ratio` device pixels to
// a logical pixel: the whole number nearest the ratio (halves up), at least 1.
int Dwg_CanvasLineWidth(double ratio);

// Redraws the flowsheet on the canvas (target 1): the painter's device rectangle `device`
// shows the sheet area `sheet` (twips) in the canvas font of fontSize points. `path` chooses
// how texts are laid out (the picture is the same). `ratio` is the screen's device pixels to
// a logical pixel: texts, line widths and points grow with it, as the geometry does.
void Dwg_PaintCanvas(QPainter& p, const QRectF& device, const QRectF& sheet, float fontSize,
                     TextPath path = TextPath::Kept, double ratio = 1);
// The same, drawing only the part `view` of the device (device pixels; the painter's clip
// keeps the pixels outside it), and collecting the strokes an edge cuts (see
// QtDrawTarget::CollectCutStrokes) into cutStrokes when given. With `drawn`, the device holds
// the picture those calls drew for the same arguments (or `drawn` is empty): only the parts
// where the redraw's calls differ are drawn again, and `drawn` takes the redraw's calls.
// With placedAsBefore the records stand as the last whole redraw of the canvas placed them
// (DrawTarget::PlacedAsBefore).
void Dwg_PaintCanvasPart(QPainter& p, const QRectF& device, const QRectF& sheet, float fontSize,
                         const QRectF& view, std::vector<QRect>* cutStrokes, int longest,
                         double ratio, DrawnCalls* drawn = nullptr, bool placedAsBefore = false);

// The sheet's scale on a page of wTwips x hTwips: the smaller of the two ratios, to 3 decimals.
double Dwg_PrintScale(double wTwips, double hTwips);

// Prints the flowsheet (target 0) on the page rectangle `page` (device pixels) of a painter
// whose device has the given resolution: the sheet scaled by Dwg_PrintScale so that it fits,
// its top-left corner at the page's, the font 6.75 x scale points and lines PrinterDrawWidth
// pixels of a 300-dpi printer wide. No background, grid or selection marks are drawn.
void Dwg_PrintPage(QPainter& p, const QRectF& page, double dpiX, double dpiY);

}  // namespace nolv
