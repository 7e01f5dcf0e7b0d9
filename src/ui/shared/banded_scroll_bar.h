#pragma once
// A scroll bar that paints itself in bands of rows (the canvas's vertical bar).

#include <QImage>
#include <QScrollBar>

namespace nolv {

// A scroll bar painted in parts of a few rows each. Qt's raster painter hands
// a fill of many rows (the style's gradients and lines along the bar) to its thread pool in
// parts and waits for them, which costs several times the fill itself; a part this short is
// filled at once. The parts put together are the pixels of the bar painted whole. Under the
// mouse (hovered or pressed parts) the bar paints itself as usual.
class BandedScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QImage part_;
};

}  // namespace nolv
