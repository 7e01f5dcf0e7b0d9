#include "ui/drawing/draw_canvas.h"

#include <QPaintEvent>
#include <QPalette>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/globals.h"
#include "platform/page_advice.h"
#include "ui/drawing/dwg_paint.h"
#include "ui/shared/display_server.h"
#include "ui/shared/twips.h"

namespace nolv {

DrawCanvas::DrawCanvas(const DrawView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName("canvas");
    setAutoFillBackground(false);
    // Its picture covers it: nothing under it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);  // the canvas takes the keys and, with them, the wheel
}

QPointF DrawCanvas::ToCanvas(float x, float y) const {
    const double z = view_.Zoom() == 0 ? 1.0 : view_.Zoom();
    const double kx = TwipsPerPixelX(this), ky = TwipsPerPixelY(this);
    // The page's origin, on the nearest whole device pixel.
    const double dpr = devicePixelRatioF();
    const double ox = std::round(view_.ToClientX(0) / kx * dpr) / dpr;
    const double oy = std::round((view_.ToClientY(0) - TopTwips) / ky * dpr) / dpr;
    return QPointF(ox + x * z / kx, oy + y * z / ky);
}

void DrawCanvas::Redraw(const QRegion& covered) {
    stale_ = true;
    pending_.clear();
    update(QRegion(rect()) - covered);
}

int DrawCanvas::LineWidth() const {
    return Dwg_CanvasLineWidth(devicePixelRatioF());
}

int DrawCanvas::Margin() const {
    // A page that fits the canvas never moves on it: its picture needs no margin.
    const QPointF far = ToCanvas(gDrawPage.Width, gDrawPage.Height) - ToCanvas(0, 0);
    return far.x() > width() || far.y() > height() ? kMargin * LineWidth() : 0;
}

QSize DrawCanvas::PictureSize() const {
    const qreal dpr = devicePixelRatioF();
    const int m = Margin();
    return (QSizeF(size()) * dpr).toSize() + QSize(2 * m, 2 * m);
}

// A block of rows of RGB32 pixels, in large pages where the system has them: a picture of a
// large screen fills megabytes, and its first drawing then costs a few page faults instead of
// thousands.
struct PictureRows {
    PictureRows(int width, int count)
        : line(4 * static_cast<qsizetype>(std::max(0, width))),
          bytes(static_cast<size_t>(line) * static_cast<size_t>(std::max(0, count))),
          at(bytes >= kLargeBlockLeast ? AllocateLargeBlock(bytes) : ::operator new(bytes)) {}
    ~PictureRows() {
        if (bytes >= kLargeBlockLeast)
            FreeLargeBlock(at, bytes);
        else
            ::operator delete(at);
    }
    PictureRows(const PictureRows&) = delete;
    PictureRows& operator=(const PictureRows&) = delete;
    uchar* Row(int y) const { return static_cast<uchar*>(at) + y * line; }
    int Count() const {
        return line == 0 ? 0 : static_cast<int>(bytes / static_cast<size_t>(line));
    }

    qsizetype line;
    size_t bytes;
    void* at;
};

namespace {

// The image of `size` whose first row is row `top` of rows; it keeps the rows while it lives.
QImage ViewOf(const std::shared_ptr<PictureRows>& rows, int top, const QSize& size) {
    auto* keep = new std::shared_ptr<PictureRows>(rows);
    return QImage(
        rows->Row(top), size.width(), size.height(), rows->line, QImage::Format_RGB32,
        [](void* k) { delete static_cast<std::shared_ptr<PictureRows>*>(k); }, keep);
}

}  // namespace

QImage PictureImage(const QSize& pixels) {
    auto rows = std::make_shared<PictureRows>(pixels.width(), pixels.height());
    PrepareWrittenBlock(rows->at, rows->bytes);
    return ViewOf(rows, 0, pixels);
}

void NewKeptPicture(KeptPicture& kept, const QSize& pixels) {
    const int room = std::max(0, pixels.height()) / 4;
    kept.image = QImage();  // its rows go before the new ones come
    kept.rows.reset();
    kept.rows = std::make_shared<PictureRows>(pixels.width(), pixels.height() + 2 * room);
    kept.top = room;
    kept.image = ViewOf(kept.rows, kept.top, pixels);
}

void MoveKeptPicture(KeptPicture& kept, int dy) {
    const QSize size = kept.image.size();
    if (!kept.rows || dy == 0 || std::abs(dy) >= size.height()) return;
    const int room = (kept.rows->Count() - size.height()) / 2;
    int top = kept.top - dy;
    if (top < 0 || top > 2 * room) {
        // Beyond the room: the rows that stay are copied to start in the middle of it.
        const int from = dy > 0 ? kept.top : kept.top - dy;
        const int to = room + std::max(dy, 0);
        std::memmove(kept.rows->Row(to), kept.rows->Row(from),
                     static_cast<size_t>(size.height() - std::abs(dy)) *
                         static_cast<size_t>(kept.rows->line));
        top = room;
    }
    kept.top = top;
    kept.image = ViewOf(kept.rows, top, size);
}

void DrawCanvas::Scroll(const QPointF& by, const QRegion& covered) {
    const double dpr = devicePixelRatioF();
    const int dx = static_cast<int>(std::lround(by.x() * dpr));
    const int dy = static_cast<int>(std::lround(by.y() * dpr));
    const QSize pic = PictureSize();
    const bool whole = std::fabs(by.x() * dpr - dx) < 1e-6 && std::fabs(by.y() * dpr - dy) < 1e-6;
    // The strip drawn beyond the uncovered one: the old edge's pixels (a box an edge cut is
    // stroked differently there) come inside the picture.
    const int line = LineWidth();
    const int edge = 4 * line;
    // Only the wheel's steps (up and down) move the picture; a sideways move draws afresh.
    if (stale_ || !render_ || margin_ == 0 || shown_.image.size() != pic || !whole || dx != 0 ||
        std::abs(dx) > pic.width() / 2 || std::abs(dy) > pic.height() / 2) {
        Redraw(covered);
        return;
    }
    if (dx == 0 && dy == 0) return;
    MoveKeptPicture(shown_, dy);
    shown_.drawn.Clear();  // the picture shows another view now
    const QRect all(QPoint(0, 0), pic);
    QRect strip;
    if (dy > 0) strip = QRect(0, 0, pic.width(), dy + edge);
    if (dy < 0) strip = QRect(0, pic.height() + dy - edge, pic.width(), edge - dy);
    if (dx > 0) strip = QRect(0, 0, dx + edge, pic.height());
    if (dx < 0) strip = QRect(pic.width() + dx - edge, 0, edge - dx, pic.height());
    // The strokes an edge cut, before the move or after it, are drawn afresh: those by the
    // uncovered strip with it, the others each in a part of its own (parts that meet merged).
    const QRect before = all.translated(dx, dy);
    const int reach = 2 + line;  // a stroke's pixels that an edge cut
    const auto cut = [reach](const QRect& r, const QRect& edges) {
        const QRect inside = edges.adjusted(reach, reach, -reach, -reach);
        return r.intersects(edges.adjusted(-reach, -reach, reach, reach)) && !inside.contains(r);
    };
    // Strokes that lie in the margin wait until they come near the canvas.
    const int m = margin_ - 8 * line;
    const QRect near = all.adjusted(m, m, -m, -m);
    std::vector<QRect> parts{strip};
    std::vector<QRect> kept, waiting;
    for (QRect r : waitingStrokes_) {
        r.translate(dx, dy);
        if (r.intersects(near))
            parts.push_back(r & all);
        else if (r.intersects(all))
            waiting.push_back(r);
    }
    for (QRect r : cutStrokes_) {
        r.translate(dx, dy);
        if (!r.intersects(all)) continue;
        if (!cut(r, before) && !cut(r, all))
            kept.push_back(r);
        else if (r.intersects(near))
            parts.push_back(r & all);
        else
            waiting.push_back(r);
    }
    cutStrokes_ = std::move(kept);
    waitingStrokes_ = std::move(waiting);
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < parts.size() && !merged; ++a)
            for (size_t b = a + 1; b < parts.size() && !merged; ++b)
                if (parts[a].intersects(parts[b].adjusted(-1, -1, 1, 1))) {
                    parts[a] |= parts[b];
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
    // Older parts still to draw moved with the picture.
    for (QRect& r : pending_) r = r.translated(dx, dy) & all;
    pending_.insert(pending_.end(), parts.begin(), parts.end());
    qint64 area = 0;
    for (const QRect& r : pending_) area += qint64(r.width()) * r.height();
    if (area * 2 > qint64(pic.width()) * pic.height()) {
        Redraw(covered);
        return;
    }
    // A margin not drawn yet is drawn now, where it lies after the move (a redraw would leave
    // it to the next step again).
    if (marginDue_) {
        marginDue_ = false;
        const int mw = pic.width(), mh = pic.height(), g = margin_;
        for (QRect r : {QRect(0, 0, mw, g), QRect(0, mh - g, mw, g), QRect(0, g, g, mh - 2 * g),
                        QRect(mw - g, g, g, mh - 2 * g)})
            pending_.push_back(r.translated(dx, dy) & all);
    }
    ShowMoved(dy, covered);
}

QRect OpenPart(const QRect& canvas, const QRegion& covered) {
    QRect open = canvas;
    for (const QRect& c : covered) {
        if (!c.intersects(open)) continue;
        // Cut the widget away from the side it lies nearest.
        const int cut[4] = {c.right() + 1 - open.left(), open.right() + 1 - c.left(),
                            c.bottom() + 1 - open.top(), open.bottom() + 1 - c.top()};
        const int side = static_cast<int>(std::min_element(cut, cut + 4) - cut);
        if (side == 0) open.setLeft(c.right() + 1);
        if (side == 1) open.setRight(c.left() - 1);
        if (side == 2) open.setTop(c.bottom() + 1);
        if (side == 3) open.setBottom(c.top() - 1);
    }
    return open;
}

void DrawCanvas::ShowMoved(int dy, const QRegion& covered) {
    const QRegion shows = QRegion(rect()) - covered;
    const double dpr = devicePixelRatioF();
    const double logical = dy / dpr;
    const int ly = static_cast<int>(std::lround(logical));
    const QRect open = OpenPart(rect(), covered);
    // The window's own pixels can move only by whole logical pixels, and only where no widget
    // lies over them: otherwise the whole canvas is copied from the picture again.
    if (std::fabs(logical - ly) > 1e-9 || open.height() <= 2 * std::abs(ly) || !isVisible()) {
        update(shows);
        return;
    }
    // The window moves its pixels of the open part itself and asks for the rows the move
    // uncovered; the rest of the canvas beside it, and what the picture draws afresh where it
    // shows, are copied from the picture.
    QWidget::scroll(0, ly, open);
    QRegion more = shows - QRegion(open);
    const int m = margin_;
    for (const QRect& r : pending_)
        more += QRectF((r.x() - m) / dpr, (r.y() - m) / dpr, r.width() / dpr, r.height() / dpr)
                    .toAlignedRect() &
                rect();
    update(more & shows);
}

void DrawCanvas::paintEvent(QPaintEvent* e) {
    const qreal dpr = devicePixelRatioF();
    if (shown_.image.size() != PictureSize() || margin_ != Margin()) stale_ = true;
    if (stale_) {
        // A whole picture is the long part of a paint: the server makes the window's stores
        // meanwhile (a new size's are asked for before the paint, and held).
        SendHeldRequests();
        PrepareWindowStore(this);
        Render();
    } else if (!pending_.empty()) {
        ++renders_;
        std::vector<QRect> parts;
        parts.swap(pending_);
        for (const QRect& r : parts)
            if (!r.isEmpty()) RenderPart(r);
    }
    // The asked part, copied rectangle by rectangle, each cut to itself: under a clip of many
    // rectangles the painter would hand the copy to its thread pool in parts.
    QPainter p(this);
    const double m = margin_;
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawImage(QRectF(r), shown_.image,
                    QRectF(r.x() * dpr + m, r.y() * dpr + m, r.width() * dpr, r.height() * dpr));
    }
}

CanvasPaint DrawCanvas::PaintOf(const QRectF& r, const QSize& pixels) {
    // The page's origin in the picture's pixels; one device pixel covers k twips of the page.
    const double z = view_.Zoom() == 0 ? 1.0 : view_.Zoom();
    const double dpr = devicePixelRatioF();
    const double kx = TwipsPerPixelX(this) / z / dpr, ky = TwipsPerPixelY(this) / z / dpr;
    const QPointF o = ToCanvas(0, 0) * dpr + QPointF(margin_, margin_);
    const QSizeF pic(pixels);
    CanvasPaint c;
    c.device = QRectF(o, pic);
    c.sheet = QRectF(0, 0, pic.width() * kx, pic.height() * ky);
    c.view = r;
    c.fontSize = view_.FontSize();
    c.cutStrokes = &cutStrokes_;
    c.longest = margin_ / 2;
    c.ratio = dpr;
    return c;
}

void DrawCanvas::Render() {
    stale_ = false;
    marginDue_ = false;
    pending_.clear();
    cutStrokes_.clear();
    waitingStrokes_.clear();
    ++renders_;
    ++wholeRenders_;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = PictureSize();
    margin_ = Margin();
    const DrawPageRec& page = gDrawPage;
    const bool sized = page.Width > 0 && page.Height > 0;
    // The flowsheet's redraw paints every pixel itself (the window's colour around the page,
    // the white page); without it the canvas shows the bare page.
    if (!render_ || !sized) {
        shown_.drawn.Clear();
        if (shown_.image.size() != pixels || !shown_.rows) NewKeptPicture(shown_, pixels);
        shown_.image.setDevicePixelRatio(1);
        QPainter p(&shown_.image);
        const QPointF m(margin_, margin_);
        const QRectF sheet(ToCanvas(0, 0) * dpr + m, ToCanvas(page.Width, page.Height) * dpr + m);
        // The window's own colour around the page (the system's button shadow).
        p.fillRect(shown_.image.rect(), palette().color(QPalette::Dark));
        if (!sized) return;
        p.fillRect(sheet, Qt::white);
        p.setPen(QPen(palette().color(QPalette::Shadow), LineWidth()));
        p.drawRect(sheet.adjusted(0, 0, -1, -1));
        return;
    }
    // What shows now is drawn; the margin when a scroll step first needs it, so that a redraw
    // (an edit, a drag step) costs no more than the canvas shows. A picture kept of the same
    // view is drawn again only where the redraw changes it.
    const QRect all(QPoint(0, 0), pixels);
    const QRect shown = all.adjusted(margin_, margin_, -margin_, -margin_);
    const int reach = margin_ == 0 ? 0 : Reach();
    CanvasPaint paint = PaintOf(QRectF(shown.adjusted(-reach, -reach, reach, reach)), pixels);
    TakeKeptPicture(shown_, spare_, paint, pixels);
    shown_.image.setDevicePixelRatio(1);
    paint.drawn = &shown_.drawn;
    {
        QPainter p(&shown_.image);
        if (margin_ != 0) p.setClipRect(shown);
        render_(p, paint);
    }
    shown_.paint = paint;
    marginDue_ = margin_ != 0;
}

void DrawCanvas::RenderPart(const QRect& r) {
    const int reach = Reach();
    // Strokes the part draws afresh are collected again.
    std::erase_if(cutStrokes_, [&](const QRect& s) { return r.contains(s); });
    std::erase_if(waitingStrokes_, [&](const QRect& s) { return r.contains(s); });
    QPainter p(&shown_.image);
    p.setClipRect(r);
    // Parts are drawn after scroll steps only: any change of the records asks for a whole
    // picture (Redraw), which drops the parts still to draw.
    CanvasPaint part =
        PaintOf(QRectF(r.adjusted(-reach, -reach, reach, reach)), shown_.image.size());
    part.placedAsBefore = true;
    render_(p, part);
}

bool SamePaint(const CanvasPaint& a, const CanvasPaint& b) {
    return a.device == b.device && a.sheet == b.sheet && a.view == b.view &&
           a.fontSize == b.fontSize && a.longest == b.longest && a.ratio == b.ratio;
}

void TakeKeptPicture(KeptPicture& shown, KeptPicture& spare, const CanvasPaint& paint,
                     const QSize& pixels) {
    const auto holds = [&](const KeptPicture& k) {
        return !k.drawn.Empty() && k.image.size() == pixels && SamePaint(k.paint, paint);
    };
    if (holds(shown)) return;
    if (holds(spare)) {
        std::swap(shown, spare);
        return;
    }
    if (!shown.drawn.Empty()) std::swap(shown, spare);
    shown.drawn.Clear();
    if (shown.image.size() != pixels || !shown.rows) NewKeptPicture(shown, pixels);
}

}  // namespace nolv
