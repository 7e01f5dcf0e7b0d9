#pragma once
// The flowsheet on a QPainter: the canvas's paint and a printed page, each through its target
// code and Dwg_Redraw.

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <vector>

#include "ui/drawing/qt_draw_target.h"

namespace nolv {

// Redraws the flowsheet on the canvas (target 1): the painter's device rectangle `device`
// shows the sheet area `sheet` (twips) in the canvas font of fontSize points. `path` chooses
// how texts are laid out (the picture is the same).
void Dwg_PaintCanvas(QPainter& p, const QRectF& device, const QRectF& sheet, float fontSize,
                     TextPath path = TextPath::Kept);
// The same, drawing only the part `view` of the device (device pixels; the painter's clip
// keeps the pixels outside it), and collecting the strokes an edge cuts (see
// QtDrawTarget::CollectCutStrokes) into cutStrokes when given.
void Dwg_PaintCanvasPart(QPainter& p, const QRectF& device, const QRectF& sheet, float fontSize,
                         const QRectF& view, std::vector<QRect>* cutStrokes, int longest);

// The sheet's scale on a page of wTwips x hTwips: the smaller of the two ratios, to 3 decimals.
double Dwg_PrintScale(double wTwips, double hTwips);

// Prints the flowsheet (target 0) on the page rectangle `page` (device pixels) of a painter
// whose device has the given resolution: the sheet scaled by Dwg_PrintScale so that it fits,
// its top-left corner at the page's, the font 6.75 x scale points and lines PrinterDrawWidth
// pixels of a 300-dpi printer wide. No background, grid or selection marks are drawn.
void Dwg_PrintPage(QPainter& p, const QRectF& page, double dpiX, double dpiY);

}  // namespace nolv
