#pragma once
// The main window's canvas, on which the drawing paints the flowsheet.

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "ui/mainwindow/draw_view.h"

namespace nolv {

// The canvas: the page in the window's view; the drawing paints on it through its renderer.
// It keeps the picture it drew last and repaints itself from it: a widget over it (a scroll
// bar, the palette, a menu that closes) costs a copy of its pixels, and only Redraw draws
// the flowsheet afresh, at the next paint.
class DrawCanvas : public QWidget {
    Q_OBJECT
  public:
    DrawCanvas(const DrawView& view, QWidget* parent);
    // Paints the flowsheet in page coordinates (the painter is already scaled and moved).
    void SetRenderer(std::function<void(QPainter&)> render) { render_ = std::move(render); }
    // Page point to canvas pixels.
    QPointF ToCanvas(float x, float y) const;
    int TopTwips = 0;  // the canvas's top in client twips (the toolbar's height)

    // Draws a new picture at the next paint and repaints the canvas but where `covered`
    // (the widgets that lie over it and paint every pixel of theirs) hides it.
    void Redraw(const QRegion& covered = {});
    // Pictures drawn so far.
    int Renders() const { return renders_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    // The canvas shows no focus: a menu that takes the keys and gives them back repaints
    // nothing (a widget repaints itself, and whatever lies over it, on each by default).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

  private:
    void Render();

    const DrawView& view_;
    std::function<void(QPainter&)> render_;
    QImage picture_;
    bool stale_ = true;
    int renders_ = 0;
};

}  // namespace nolv
