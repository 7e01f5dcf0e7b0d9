#pragma once
// The main window's canvas, on which the drawing paints the flowsheet.

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ui/drawing/draw_view.h"
#include "ui/drawing/qt_draw_target.h"

namespace nolv {

// Where the canvas asks the flowsheet to draw: the painter's device rectangle `device` shows
// the sheet area `sheet` (twips) in the font of fontSize points; only the part `view` of the
// device is drawn (the painter's clip keeps the rest), and the strokes an edge cuts are
// collected into cutStrokes (see QtDrawTarget::CollectCutStrokes) when it is given. The
// picture is in the screen's device pixels, `ratio` of them to a logical pixel. With `drawn`,
// the picture holds what those calls drew for the same paint (or `drawn` is empty): only what
// the redraw changes need be drawn, and `drawn` takes the redraw's calls.
struct CanvasPaint {
    QRectF device, sheet, view;
    float fontSize = 0;
    std::vector<QRect>* cutStrokes = nullptr;
    int longest = 0;
    double ratio = 1;
    DrawnCalls* drawn = nullptr;
    // The records stand as the picture's last whole drawing placed them (a part drawn after
    // a scroll step): see DrawTarget::PlacedAsBefore.
    bool placedAsBefore = false;
};

// An image for a picture of the canvas, `pixels` large, its pixels not set: for one that is
// written whole at once (a fill first), its pages are mapped as it is made.
QImage PictureImage(const QSize& pixels);

// The rows a picture of the canvas lies in: a block with room above and below the picture,
// so that the picture moves up or down by moving where it starts.
struct PictureRows;

// The largest part of the canvas that the widgets over it (`covered`) leave whole, found by
// cutting each widget away from the side of the part it lies nearest: the part whose pixels
// the window can move itself.
QRect OpenPart(const QRect& canvas, const QRegion& covered);

// Whether two paints draw the same view in the same way.
bool SamePaint(const CanvasPaint& a, const CanvasPaint& b);

// A picture of the canvas, with the paint it shows and the calls it was drawn from (empty
// when the picture holds anything else).
struct KeptPicture {
    QImage image;  // a view of `rows` where the picture has them
    CanvasPaint paint;
    DrawnCalls drawn;
    std::shared_ptr<PictureRows> rows;
    int top = 0;  // the picture's first row in `rows`
};

// Makes kept's picture `pixels` large, its pixels not set, in rows with a quarter of its
// height of room above and below it.
void NewKeptPicture(KeptPicture& kept, const QSize& pixels);

// Moves kept's picture down by dy rows (up for a negative dy); the rows it uncovers hold
// nothing known. Within the room of its rows no pixel is copied: the picture starts dy rows
// higher in them. Beyond it, the rows are copied back to the middle of the room.
void MoveKeptPicture(KeptPicture& kept, int dy);

// Readies `shown` for the whole picture of `paint`, `pixels` large: where `spare` holds the
// picture of that paint, the two change places (zooming back finds the picture it left);
// otherwise a picture `shown` holds of another paint becomes the spare, and `shown` starts
// afresh.
void TakeKeptPicture(KeptPicture& shown, KeptPicture& spare, const CanvasPaint& paint,
                     const QSize& pixels);

// The canvas: the page in the window's view; the drawing paints on it through its renderer.
// It keeps the picture it drew last, in the screen's device pixels (kMargin times the line
// width larger than itself on every side where the page does not fit it; the margin is drawn
// when the first scroll step needs it) and repaints
// itself from it: a widget over it (a scroll bar, the
// palette, a menu that closes) costs a copy of its pixels, and only Redraw draws the flowsheet
// afresh, at the next paint.
// A scroll step moves the picture and draws the strip it uncovers (and the strokes whose
// pixels an edge of the picture cut before or after the move): the pixels are those of a
// picture drawn afresh, as the page's origin lies on a whole pixel.
class DrawCanvas : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMargin = 48;
    // How far past the part of a picture it draws a redraw looks for items (device pixels),
    // for lines `lineWidth` wide: items whose smoothing or glyphs reach a few pixels past
    // their boxes count as in view.
    static int ReachOf(int lineWidth) { return 8 * lineWidth; }

    DrawCanvas(const DrawView& view, QWidget* parent);
    // Draws the flowsheet as asked (no renderer: the bare page).
    void SetRenderer(std::function<void(QPainter&, const CanvasPaint&)> render) {
        render_ = std::move(render);
    }
    // Page point to canvas pixels; the page's origin lies on a whole device pixel.
    QPointF ToCanvas(float x, float y) const;
    int TopTwips = 0;  // the canvas's top in client twips (the toolbar's height)

    // Draws a new picture at the next paint and repaints the canvas but where `covered`
    // (the widgets that lie over it and paint every pixel of theirs) hides it.
    void Redraw(const QRegion& covered = {});
    // The page moved by `by` pixels on the canvas, nothing else changed: the picture moves
    // up or down and the parts it lacks are drawn at the next paint (a move sideways, or one
    // that is no whole number of device pixels, draws a new picture).
    void Scroll(const QPointF& by, const QRegion& covered = {});
    // Times the flowsheet was drawn, whole or in parts, and times it was drawn whole.
    int Renders() const { return renders_; }
    int WholeRenders() const { return wholeRenders_; }
    // The picture's margin beyond each edge of the canvas (none while the page fits the
    // canvas), in device pixels.
    int Margin() const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    // The canvas shows no focus: a menu that takes the keys and gives them back repaints
    // nothing (a widget repaints itself, and whatever lies over it, on each by default).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

  private:
    // Shows the picture moved by dy device pixels: the window's pixels move where they can and
    // the rest of what shows is copied from the picture at the next paint.
    void ShowMoved(int dy, const QRegion& covered);
    // The picture's size for the canvas's, in device pixels.
    QSize PictureSize() const;
    // The width of the flowsheet's lines on this screen (device pixels): distances that
    // follow the strokes' reach grow with it.
    int LineWidth() const;
    int Reach() const { return ReachOf(LineWidth()); }
    // Draws the whole picture, or the part r of it.
    void Render();
    void RenderPart(const QRect& r);
    // What the flowsheet is asked to draw for the part r of a picture `pixels` large.
    CanvasPaint PaintOf(const QRectF& r, const QSize& pixels);

    const DrawView& view_;
    std::function<void(QPainter&, const CanvasPaint&)> render_;
    // The picture shown, and the one of the view before (a zoom step back finds it).
    KeptPicture shown_, spare_;
    int margin_ = 0;  // of the picture drawn
    bool stale_ = true;
    bool marginDue_ = false;         // the picture's margin is still to draw
    std::vector<QRect> pending_;     // parts of the picture still to draw
    std::vector<QRect> cutStrokes_;  // in the picture's pixels
    // Strokes an edge cut that lay in the margin when the picture last moved: drawn afresh
    // when they come near the canvas.
    std::vector<QRect> waitingStrokes_;
    int renders_ = 0;
    int wholeRenders_ = 0;
};

}  // namespace nolv
