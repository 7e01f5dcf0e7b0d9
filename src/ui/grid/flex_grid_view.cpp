#include "ui/grid/flex_grid_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace nolv {

QColor ResolveGridColor(ColorValue c, const QPalette& pal) {
    if (!IsSysColor(c)) return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    switch (c & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 12:
            return pal.color(QPalette::Mid);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 17:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 24:
            return pal.color(QPalette::ToolTipBase);
        case 16:
            return pal.color(QPalette::Dark);
        case 20:
            return pal.color(QPalette::Light);
        case 21:
            return pal.color(QPalette::Shadow);
        default:
            return pal.color(QPalette::Window);
    }
}

namespace {

QPixmap MakePicture(CellPicture kind) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    auto px = [&img](int x, int y, QRgb c) { img.setPixel(x, y, c); };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), light = qRgb(192, 192, 192),
               dark = qRgb(128, 128, 128);
    if (kind == CellPicture::Check || kind == CellPicture::UnCheck) {
        // Sunken 13 x 13 box over columns 10..22 and rows 9..21.
        for (int i = 0; i < 13; ++i) {
            px(10 + i, 9, dark);  // outer upper and left edges
            px(10, 9 + i, dark);
            px(10 + i, 21, white);  // outer lower and right edges
            px(22, 9 + i, white);
        }
        for (int i = 0; i < 11; ++i) {
            px(11 + i, 10, black);  // inner upper and left edges
            px(11, 10 + i, black);
            px(11 + i, 20, light);  // inner lower and right edges
            px(21, 10 + i, light);
        }
        for (int y = 11; y <= 19; ++y)
            for (int x = 12; x <= 20; ++x) px(x, y, white);
        if (kind == CellPicture::Check) {
            // Tick: down from (13,15) to (15,17), then up to (19,13), three pixels thick.
            for (int k = 0; k < 3; ++k) {
                for (int i = 0; i <= 2; ++i) px(13 + i, 14 + i + k, black);
                for (int i = 0; i <= 4; ++i) px(15 + i, 16 - i + k, black);
            }
        }
    } else if (kind == CellPicture::Combo) {
        // Downward triangle, 9 pixels wide and 7 high, columns 21..29, rows 13..19.
        const int half[7] = {4, 4, 3, 2, 2, 1, 0};
        for (int i = 0; i < 7; ++i)
            for (int x = 25 - half[i]; x <= 25 + half[i]; ++x) px(x, 13 + i, black);
    }
    return QPixmap::fromImage(img);
}

bool LooksNumeric(const std::string& s) {
    bool digit = false;
    for (char ch : s) {
        if (ch >= '0' && ch <= '9') {
            digit = true;
        } else if (ch != '.' && ch != ',' && ch != '-' && ch != '+' && ch != 'E' && ch != 'e' &&
                   ch != ' ') {
            return false;
        }
    }
    return digit;
}

Qt::Alignment QtAlign(int a, const std::string& text) {
    if (a == kAlignGeneral) a = LooksNumeric(text) ? kAlignRightCenter : kAlignLeftCenter;
    Qt::Alignment h = a <= 2 ? Qt::AlignLeft : (a <= 5 ? Qt::AlignHCenter : Qt::AlignRight);
    const int v = a % 3;
    return h | (v == 0 ? Qt::AlignTop : (v == 1 ? Qt::AlignVCenter : Qt::AlignBottom));
}

}  // namespace

const QPixmap& FlexGridView::Picture(CellPicture p) {
    static const QPixmap check = MakePicture(CellPicture::Check);
    static const QPixmap uncheck = MakePicture(CellPicture::UnCheck);
    static const QPixmap combo = MakePicture(CellPicture::Combo);
    static const QPixmap none;
    switch (p) {
        case CellPicture::Check:
            return check;
        case CellPicture::UnCheck:
            return uncheck;
        case CellPicture::Combo:
            return combo;
        default:
            return none;
    }
}

FlexGridView::FlexGridView(FlexGrid* grid, FlexGridViewHandler* handler, QWidget* parent)
    : QAbstractScrollArea(parent), grid_(grid), handler_(handler) {
    setObjectName("MSFlexGrid1");
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::StyledPanel);
    UpdateMetrics();
}

int FlexGridView::Px(int twips) const {
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

int FlexGridView::Twips(int px) const {
    const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return static_cast<int>(px * 1440.0 / dpi + 0.5);
}

void FlexGridView::UpdateMetrics() {
    // Rows fit the grid's font unless the dialog sets their heights.
    grid_->SetDefaultRowHeight(Twips(fontMetrics().height() + 4));
    grid_->SetViewport(Twips(viewport()->width()), Twips(viewport()->height()));
}

void FlexGridView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) UpdateMetrics();
    QAbstractScrollArea::changeEvent(e);
}

void FlexGridView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    grid_->SetViewport(Twips(viewport()->width()), Twips(viewport()->height()));
    UpdateScrollBars();
}

void FlexGridView::Refresh() {
    UpdateScrollBars();
    viewport()->update();
}

void FlexGridView::UpdateScrollBars() {
    syncing_ = true;
    const int sb = grid_->scrollBars;
    setVerticalScrollBarPolicy((sb & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((sb & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int maxTop = std::max(grid_->MaxTopRow(), grid_->TopRow());
    verticalScrollBar()->setRange(0, std::max(0, maxTop - grid_->FixedRows()));
    verticalScrollBar()->setValue(grid_->TopRow() - grid_->FixedRows());
    verticalScrollBar()->setPageStep(
        std::max(1, viewport()->height() / std::max(1, Px(grid_->DefaultRowHeight()))));
    const int maxLeft = std::max(grid_->MaxLeftCol(), grid_->LeftCol());
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - grid_->FixedCols()));
    horizontalScrollBar()->setValue(grid_->LeftCol() - grid_->FixedCols());
    horizontalScrollBar()->setPageStep(1);
    syncing_ = false;
}

void FlexGridView::scrollContentsBy(int, int) {
    if (syncing_) return;
    grid_->SetTopRow(verticalScrollBar()->value() + grid_->FixedRows());
    grid_->SetLeftCol(horizontalScrollBar()->value() + grid_->FixedCols());
    viewport()->update();
}

QRect FlexGridView::CellRect(int r, int c) const {
    if (!grid_->InGrid(r, c)) return {};
    if (r >= grid_->FixedRows() && r < grid_->TopRow()) return {};
    if (c >= grid_->FixedCols() && c < grid_->LeftCol()) return {};
    int y = 0;
    for (int i = 0; i < grid_->FixedRows() && i < r; ++i) y += Px(grid_->RowHeight(i));
    if (r >= grid_->FixedRows())
        for (int i = grid_->TopRow(); i < r && y < viewport()->height(); ++i)
            y += Px(grid_->RowHeight(i));
    int x = 0;
    for (int i = 0; i < grid_->FixedCols() && i < c; ++i) x += Px(grid_->ColWidth(i));
    if (c >= grid_->FixedCols())
        for (int i = grid_->LeftCol(); i < c && x < viewport()->width(); ++i)
            x += Px(grid_->ColWidth(i));
    if (y >= viewport()->height() || x >= viewport()->width()) return {};
    return QRect(x, y, ColPx(c, x), Px(grid_->RowHeight(r)));
}

bool FlexGridView::CellAt(QPoint p, int& r, int& c) const {
    r = c = -1;
    int y = 0;
    for (int i = 0; i < grid_->Rows(); ++i) {
        if (i == grid_->FixedRows()) i = grid_->TopRow();
        const int h = Px(grid_->RowHeight(i));
        if (p.y() >= y && p.y() < y + h) {
            r = i;
            break;
        }
        y += h;
        if (y > p.y()) break;
    }
    int x = 0;
    for (int i = 0; i < grid_->Cols(); ++i) {
        if (i == grid_->FixedCols()) i = grid_->LeftCol();
        const int w = ColPx(i, x);
        if (p.x() >= x && p.x() < x + w) {
            c = i;
            break;
        }
        x += w;
        if (x > p.x()) break;
    }
    if (r < 0 || c < 0) r = c = -1;
    return r >= 0;
}

int FlexGridView::ColPx(int c, int x) const {
    const int w = Px(grid_->ColWidth(c));
    if (!grid_->fillWidth || w <= 0) return w;
    for (int k = c + 1; k < grid_->Cols(); ++k)
        if (grid_->ColWidth(k) > 0) return w;
    return std::max(w, viewport()->width() - x);
}

void FlexGridView::ShowCurrent() {
    grid_->SetTopRow(grid_->TopRowShowing(grid_->Row()));
    grid_->SetLeftCol(grid_->LeftColShowing(grid_->Col()));
}

QVariant FlexGridView::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImCursorRectangle) return QAbstractScrollArea::inputMethodQuery(query);
    QRect cell = CellRect(grid_->Row(), grid_->Col());
    if (cell.isEmpty()) cell = QRect(0, 0, viewport()->width(), Px(grid_->DefaultRowHeight()));
    return QRect(viewport()->mapTo(this, cell.topLeft()), cell.size());
}

void FlexGridView::PaintCell(QPainter& p, int r, int c, const QRect& rect,
                             const QPalette& pal) const {
    const FlexGrid::Cell& cell = grid_->At(r, c);
    const bool fixed = grid_->IsFixed(r, c);
    const bool multi = grid_->Row() != grid_->RowSel() || grid_->Col() != grid_->ColSel();
    const bool current = r == grid_->Row() && c == grid_->Col();
    const bool selected = !fixed && multi && !current && grid_->IsSelected(r, c);
    ColorValue back = fixed ? grid_->backColorFixed : grid_->backColor;
    ColorValue fore = fixed ? grid_->foreColorFixed : grid_->foreColor;
    if (cell.backColor) back = cell.backColor;
    if (cell.foreColor) fore = cell.foreColor;
    if (selected) {
        back = grid_->backColorSel;
        fore = grid_->foreColorSel;
    }
    p.fillRect(rect, ResolveGridColor(back, pal));

    const int lines = fixed ? grid_->gridLinesFixed : grid_->gridLines;
    // Clear of the current cell's dotted frame, which runs one pixel inside the cell.
    const QRect inner = rect.adjusted(3, 0, -3, -1);
    if (cell.picture != CellPicture::None) {
        const QPixmap& pm = Picture(cell.picture);
        const int a = cell.pictureAlignment;
        const int x = a <= 2 ? rect.left()
                             : (a <= 5 ? rect.center().x() - pm.width() / 2 + 1
                                       : rect.right() - pm.width() + 1);
        const int y = a % 3 == 0 ? rect.top()
                                 : (a % 3 == 1 ? rect.center().y() - pm.height() / 2 + 1
                                               : rect.bottom() - pm.height() + 1);
        p.save();
        p.setClipRect(rect);
        p.drawPixmap(x, y, pm);
        p.restore();
    }
    if (!cell.text.empty()) {
        p.setPen(ResolveGridColor(fore, pal));
        int flags = QtAlign(grid_->EffectiveAlignment(r, c), cell.text);
        if (grid_->wordWrap) flags |= Qt::TextWordWrap;
        p.drawText(inner, flags, QString::fromStdString(cell.text));
    }
    // Lines on the right and bottom edges: flat, inset or raised.
    if (lines == 1) {
        p.setPen(ResolveGridColor(fixed ? grid_->gridColorFixed : grid_->gridColor, pal));
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    } else if (lines == 2 || lines == 3) {
        const QColor hi = pal.color(QPalette::Light), lo = pal.color(QPalette::Dark);
        p.setPen(lines == 3 ? hi : lo);
        p.drawLine(rect.topLeft(), rect.topRight());
        p.drawLine(rect.topLeft(), rect.bottomLeft());
        p.setPen(lines == 3 ? lo : hi);
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (current && !fixed) {
        QPen pen(ResolveGridColor(grid_->foreColor, pal));
        pen.setStyle(Qt::DotLine);
        // One screen pixel wide at any scale, so that it never covers a cell's first letter.
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void FlexGridView::paintEvent(QPaintEvent* e) {
    if (!grid_->redraw) return;
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(e->rect(), ResolveGridColor(grid_->backColorBkg, pal));
    const int W = viewport()->width(), H = viewport()->height();

    // Visible columns with their x, the fixed ones first (frozen), then from the left column.
    std::vector<std::pair<int, int>> cols;
    int x = 0;
    for (int c = 0; c < grid_->Cols() && x < W; ++c) {
        if (c == grid_->FixedCols()) c = grid_->LeftCol();
        if (c >= grid_->Cols()) break;
        cols.emplace_back(c, x);
        x += ColPx(c, x);
    }
    int y = 0;
    for (int r = 0; r < grid_->Rows() && y < H; ++r) {
        if (r == grid_->FixedRows()) r = grid_->TopRow();
        if (r >= grid_->Rows()) break;
        const int h = Px(grid_->RowHeight(r));
        if (h > 0 && y + h > e->rect().top() && y < e->rect().bottom() + 1) {
            for (const auto& [c, cx] : cols) {
                const int w = ColPx(c, cx);
                if (w > 0) PaintCell(p, r, c, QRect(cx, y, w, h), pal);
            }
        }
        y += h;
    }
}

void FlexGridView::TrackMouse(QPoint pt) {
    int r, c;
    CellAt(pt, r, c);
    mouseRow_ = r;
    mouseCol_ = c;
}

void FlexGridView::mousePressEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint());
    if (!grid_->enabled) return;
    pressed_ = e->button() == Qt::LeftButton;
    // The pressed cell is current before the grid takes the focus, so that what brings the
    // focus into view (a scrolling body) finds it where it was pressed.
    const bool onCell = pressed_ && mouseRow_ >= 0 && !grid_->IsFixed(mouseRow_, mouseCol_);
    if (onCell) {
        if (e->modifiers() & Qt::ShiftModifier) {
            grid_->SetRowSel(mouseRow_);
            grid_->SetColSel(mouseCol_);
        } else {
            grid_->SetCurrent(mouseRow_, mouseCol_);
        }
    }
    setFocus(Qt::MouseFocusReason);
    selecting_ = onCell;
}

void FlexGridView::mouseMoveEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint());
    if (selecting_ && (e->buttons() & Qt::LeftButton) && mouseRow_ >= 0 &&
        !grid_->IsFixed(mouseRow_, mouseCol_)) {
        if (mouseRow_ != grid_->RowSel() || mouseCol_ != grid_->ColSel()) {
            grid_->SetRowSel(mouseRow_);
            grid_->SetColSel(mouseCol_);
        }
    }
    if (grid_->enabled) handler_->OnGridMouseMove();
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint());
    const bool wasPressed = pressed_;
    selecting_ = pressed_ = false;
    if (grid_->enabled && e->button() == Qt::LeftButton && wasPressed) handler_->OnGridClick();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* e) {
    TrackMouse(e->position().toPoint());
    if (grid_->enabled && e->button() == Qt::LeftButton) handler_->OnGridDblClick();
}

void FlexGridView::wheelEvent(QWheelEvent* e) {
    const int dy = e->angleDelta().y();
    if (dy != 0 && grid_->enabled) handler_->OnGridWheel(dy);
    e->accept();
}

bool FlexGridView::MoveByTab(bool next) {
    if (!grid_->enabled) return false;
    const int first = grid_->FixedCols(), last = grid_->Cols() - 1;
    if (first > last || grid_->FixedRows() > grid_->Rows() - 1) return false;
    int r = grid_->Row(), c = grid_->Col();
    for (;;) {
        c += next ? 1 : -1;
        if (c > last) c = first, ++r;
        if (c < first) c = last, --r;
        if (r < grid_->FixedRows() || r > grid_->Rows() - 1) return false;
        if (grid_->RowHeight(r) > 0 && grid_->ColWidth(c) > 0) break;
    }
    grid_->SetCurrent(r, c);
    ShowCurrent();
    return true;
}

bool FlexGridView::focusNextPrevChild(bool next) {
    // Tab moves from cell to cell, as in every spreadsheet; past the last cell it leaves.
    if (hasFocus() && MoveByTab(next)) return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void FlexGridView::keyPressEvent(QKeyEvent* e) {
    if (!grid_->enabled) return;
    if (handler_->OnGridKey(e)) return;
    // The grid's own moves: arrows, pages, Home and End; Shift extends the selection.
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    int r = extend ? grid_->RowSel() : grid_->Row();
    int c = extend ? grid_->ColSel() : grid_->Col();
    const int page =
        std::max(1, viewport()->height() / std::max(1, Px(grid_->DefaultRowHeight())) - 1);
    switch (e->key()) {
        case Qt::Key_Up:
            --r;
            break;
        case Qt::Key_Down:
            ++r;
            break;
        case Qt::Key_Left:
            --c;
            break;
        case Qt::Key_Right:
            ++c;
            break;
        case Qt::Key_PageUp:
            r -= page;
            break;
        case Qt::Key_PageDown:
            r += page;
            break;
        case Qt::Key_Home:
            c = grid_->FixedCols();
            if (ctrl) r = grid_->FixedRows();
            break;
        case Qt::Key_End:
            c = grid_->Cols() - 1;
            if (ctrl) r = grid_->Rows() - 1;
            break;
        default:
            e->ignore();
            return;
    }
    r = std::clamp(r, grid_->FixedRows(), grid_->Rows() - 1);
    c = std::clamp(c, grid_->FixedCols(), grid_->Cols() - 1);
    if (extend) {
        grid_->SetRowSel(r);
        grid_->SetColSel(c);
        grid_->SetTopRow(grid_->TopRowShowing(r));
        grid_->SetLeftCol(grid_->LeftColShowing(c));
    } else {
        grid_->SetCurrent(r, c);
        ShowCurrent();
    }
    e->accept();
}

}  // namespace nolv
