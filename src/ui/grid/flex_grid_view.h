#pragma once
// FlexGridView: paints a FlexGrid (frozen fixed rows and columns, scrolled body) and turns mouse,
// key and wheel input into the grid's own moves; what the control makes of clicks, keys and the
// wheel goes to its handler first.

#include <QAbstractScrollArea>
#include <QPixmap>

#include "ui/grid/flex_grid.h"

namespace nolv {

// Screen colour of a colour value (system colours from the palette).
QColor ResolveGridColor(ColorValue c, const QPalette& pal);

class FlexGridViewHandler {
  public:
    virtual ~FlexGridViewHandler() = default;
    // A key reaching the grid; true when the control took it.
    virtual bool OnGridKey(QKeyEvent* e) = 0;
    virtual void OnGridClick() = 0;
    virtual void OnGridDblClick() = 0;
    virtual void OnGridMouseMove() = 0;
    virtual void OnGridWheel(int delta) = 0;
};

class FlexGridView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    FlexGridView(FlexGrid* grid, FlexGridViewHandler* handler, QWidget* parent = nullptr);

    // Twips to pixels at the screen's dpi (15 twips a pixel at 96 dpi) and back.
    int Px(int twips) const;
    int Twips(int px) const;

    // Cell rectangle in viewport pixels; empty when the cell does not show.
    QRect CellRect(int r, int c) const;
    // Cell under a viewport point, or false.
    bool CellAt(QPoint p, int& r, int& c) const;
    // Cell under the mouse at the last mouse event (-1 when none).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // Scrolls so that the current cell shows.
    void ShowCurrent();
    // Where the grid's focus is: the current cell (in the view's own pixels), or the first row
    // where it does not show. A scrolling dialog body brings this into view when the grid
    // takes the focus, not the whole grid, so the rows stay under the pointer and the keys.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Repaint and scroll bars after the grid changed.
    void Refresh();
    // Tab's move: to the next cell of the row, then to the first of the next row (back for
    // Shift+Tab), over hidden rows and columns. False at the grid's end, where Tab leaves it.
    bool MoveByTab(bool next);

    // The three cell pictures (32 x 32 pixels, transparent background).
    static const QPixmap& Picture(CellPicture p);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void TrackMouse(QPoint p);
    void UpdateScrollBars();
    void UpdateMetrics();
    void PaintCell(QPainter& p, int r, int c, const QRect& rect, const QPalette& pal) const;
    // Column c's width in pixels where it shows from x (fillWidth widens the last column).
    int ColPx(int c, int x) const;

    FlexGrid* grid_;
    FlexGridViewHandler* handler_;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool selecting_ = false;
    bool pressed_ = false;
    bool syncing_ = false;
};

}  // namespace nolv
