#pragma once
// Equipment symbols as small images (the palette's tools), drawn from the same shape tables as
// the sheet, so palette and drawing always agree.

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace nolv {

struct ShapeRec;

// Runs the steps of shape scaled into target (aspect kept, centred): lines, boxes, circles and
// arcs in colour, filled and opaque boxes as on the sheet.
void PaintShapeFitted(QPainter& p, const ShapeRec& shape, const QRectF& target,
                      const QColor& colour);
// The shape as an icon of size x size pixels on a transparent ground.
QIcon ShapeIcon(const ShapeRec& shape, int size, const QColor& colour);

}  // namespace nolv
