#pragma once
// The drawing target over a QPainter: the canvas, an image or the printer. The sheet area
// (left, top, width, height in twips) is mapped onto the painter's device rectangle; line
// widths are device pixels and the font is Liberation Sans (metric-compatible with the
// layouts' Arial) at the target's font size in points, times its text scale (a screen's
// device pixels per logical pixel: its text keeps its size beside the sheet's geometry).
//
// On an untransformed raster device (the canvas, an image) texts are laid out once per font
// size and kept across paints, with their widths: a redraw repeats the same texts, and laying
// out (shaping) is most of a text's cost; solid points (the grid), the pixels of dotted and
// dashed box outlines (selection marks) and texts that follow one another go to the painter in
// batches, drawn before the next other stroke or when the target goes (so the target goes
// before its painter ends). On a 32-bit image drawn over as it stands, box fills and glyphs
// are set straight into its pixels (see glyph_masks.h). The picture is the same as that of the
// plain path, which lays every text out afresh and draws every point by itself; printers take
// it (their output keeps the characters).

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <optional>
#include <string>
#include <vector>

#include "ui/drawing/draw_target.h"

namespace nolv {

// A colour of the drawing (RGB with red in the low byte, or 0x80000000 + a system colour
// index) as a QColor.
QColor DrawColour(int32_t colour);

// How texts and points reach the painter: through the kept layouts and point batches where
// the device allows, or each by itself, laid out afresh.
enum class TextPath { Kept, Plain };

// Forgets every kept font and text layout (they are made again on first need).
void ClearTextLayouts();

struct FontFace;

// The calls a redraw made on a target, in order, each with the state it was made in, marked
// by the items that made them (DrawTarget::BeginItem): what a picture was drawn from. Kept
// with a picture, it shows where a later redraw of the same view would draw other pixels
// (QtDrawTarget::ChangedParts); elsewhere the picture stands as the redraw would draw it.
class DrawnCalls {
  public:
    void Clear();
    bool Empty() const { return calls_.empty(); }
    size_t Size() const { return calls_.size(); }

  private:
    friend class QtDrawTarget;
    enum class Op : uint8_t { Point, Line, Box, FilledBox, Arc, Text, Grid };
    struct Call {
        Op op = Op::Point;
        int8_t drawStyle = 0;
        int8_t fillStyle = 0;
        int32_t colour = 0;
        int32_t fillColour = 0;
        int32_t foreColour = 0;
        float fontSize = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // A text's bytes in texts_ (from `at`, `bytes` of them); an arc's start and span or a
        // grid's corners and step in numbers_ (from `at`).
        uint32_t at = 0;
        uint32_t bytes = 0;
    };
    static constexpr int kNumbers = 5;  // of a grid; an arc has the first two
    struct Item {
        int32_t kind = 0;
        int32_t index = 0;
        uint32_t first = 0;  // its first call
    };
    // Whether call i of a and call j of b are alike (their texts compared by content).
    static bool SameCall(const DrawnCalls& a, size_t i, const DrawnCalls& b, size_t j);
    // The calls of item k: from items_[k].first up to the next item's first.
    size_t End(size_t k) const {
        return k + 1 < items_.size() ? items_[k + 1].first : calls_.size();
    }
    std::vector<Call> calls_;
    std::vector<Item> items_;
    std::string texts_;
    std::vector<double> numbers_;
};

class QtDrawTarget : public DrawTarget {
  public:
    // Draws on painter's device rectangle `device`, which shows the sheet area `sheet`
    // (twips); penWidth in device pixels (points are squares of its side), and texts in the
    // font size times textScale. A sheet point's pixel is device.topLeft() plus its
    // distance from sheet.topLeft() scaled (the scaled distance cut to whole 2^-32 pixels): two
    // targets whose device corners differ by whole pixels place every point the same within
    // its pixel, so a picture moved by whole pixels is the picture drawn there.
    QtDrawTarget(QPainter& painter, const QRectF& device, const QRectF& sheet, double penWidth = 1,
                 TextPath path = TextPath::Kept, double textScale = 1);
    // The part of the device that is to be drawn (device pixels; the device rectangle until
    // set): the view area, what is culled and what a cleared background covers follow it,
    // while the mapping stays that of the device rectangle.
    void SetView(const QRectF& view);
    // Collects, in `out`, the pixels (a rectangle around each) of the strokes whose pixels
    // depend on where the device's edges cut them: sloped lines, arcs and patterned outlines
    // that cross the device's edges or are at least `longest` pixels long either way (a
    // picture moved by whole pixels draws those afresh where an edge cuts them, before or
    // after the move). nullptr collects none.
    void CollectCutStrokes(std::vector<QRect>* out, int longest);
    // The painter gets back the state it had.
    ~QtDrawTarget() override;
    QtDrawTarget(const QtDrawTarget&) = delete;
    QtDrawTarget& operator=(const QtDrawTarget&) = delete;

    // Whether texts are laid out once and kept (an untransformed raster device, or one moved
    // by whole pixels).
    bool KeepsLayouts() const { return kept_; }

    // From now on the calls go into `into` and nothing is drawn (nullptr: drawn again). Only
    // a target that keeps layouts records.
    void RecordInto(DrawnCalls* into);
    // Draws recorded calls, as the calls themselves would have drawn them: all, or those that
    // may set pixels in `part` (device pixels). The calls were made on a target of this
    // device, sheet area, line width and text scale.
    void Replay(const DrawnCalls& calls, const QRect* part = nullptr);
    // Where `now` may draw other pixels than `before` (both recorded on a target of this
    // mapping and view): the parts of the device (device pixels) that hold the calls that
    // differ, before and now, of an item whose calls pair off one to one, and all the calls of
    // any other item whose calls differ. False when that cannot be told or reaches over more
    // than half the view (other items, a new item or one gone): all of it differs.
    bool ChangedParts(const DrawnCalls& before, const DrawnCalls& now, std::vector<QRect>& parts);
    // Collects the cut strokes of recorded calls (see CollectCutStrokes) as drawing them
    // would.
    void CollectCutStrokesOf(const DrawnCalls& calls);
    void BeginItem(int32_t kind, int32_t index) override;
    // Glyphs this target set straight into the image's pixels (see glyph_masks.h).
    int64_t GlyphsSetInPixels() const { return glyphsSet_; }

    bool ViewArea(float& left, float& top, float& width, float& height) const override;
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;
    float SheetTextWidth(const std::string& text) override;
    float SheetTextHeight(const std::string& text) override;
    bool BoxCoversView(float x1, float y1, float x2, float y2) const override;
    void PointGrid(double x0, double y0, double x1, double y1, double step,
                   int32_t colour) override;

  protected:
    void DoPoint(float x, float y, int32_t colour) override;
    void DoLine(float x1, float y1, float x2, float y2, int32_t colour) override;
    void DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) override;
    void DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
               double spanRad) override;
    void DoText(float x, float y, const std::string& text) override;

  private:
    // Records a call with the target's state; false when not recording.
    bool Recorded(DrawnCalls::Op op, float x1, float y1, float x2, float y2, int32_t colour,
                  const double* d = nullptr, const std::string* text = nullptr);
    // Takes a recorded call's state.
    void TakeState(const DrawnCalls::Call& c);
    // The device pixels a recorded call may set (its state taken), and the rectangle its
    // stroke would give CutStroke (empty: none).
    QRectF Reach(const DrawnCalls& calls, const DrawnCalls::Call& c);
    QRectF CutRect(const DrawnCalls::Call& c) const;
    void Draw(const DrawnCalls& calls, const DrawnCalls::Call& c);
    DrawnCalls* recording_ = nullptr;
    // What a replay of all the calls may leave out: the calls, the box fills and the glyphs
    // whose every pixel later opaque fills set again. Found from the last call back to the
    // first; nullptr where it is not looked for (hidden_calls.h).
    struct Hidden;
    const Hidden* FindHidden(const DrawnCalls& calls);
    // The fills of the box drawn now that a later fill hides (bit k: fill k of its BoxFills)
    // and the glyphs of the text drawn now that one hides (by the glyph; nullptr none).
    uint32_t fillsHidden_ = 0;
    const uint8_t* glyphsHidden_ = nullptr;
    // The text drawn now as FindHidden found it, with its layout (nullptr: found again).
    struct HiddenText;
    const HiddenText* keptText_ = nullptr;
    // The parts of the box's fills that show, each fill's ended by a null rectangle (nullptr:
    // the fills whole).
    const QRect* fillPieces_ = nullptr;
    std::string text_;  // a recorded text's bytes, its storage kept from call to call

    QPointF Map(float x, float y) const;
    QPen Pen(int32_t colour, int32_t style) const;
    // Solid points wait in a batch, drawn in one call before anything else is drawn (a grid
    // sets tens of thousands).
    void FlushPoints();
    // The painter's pen, brush and smoothing, set only when they change: a redraw sets
    // thousands of strokes in few styles.
    void UsePen(int32_t colour, int32_t style);
    void UseBrush(const QBrush& b);
    void Smooth(bool on);
    // The font at the current size and its metrics on the device, made again only when the
    // size changes.
    const QFont& Font();
    // The drawing's zoom: twips of paper that a twip of the sheet spans on this device.
    double PaperTwipsPerSheetTwip() const;
    const QFontMetricsF& Metrics();
    // The kept face of the current size on this device.
    FontFace& Face();
    void UseTextPen();
    void UseFont(const QFont& f);

    // The font size on the device: the target's, times the text scale.
    float DevicePoints() const;
    // A point of a pen wider than a pixel: the square of whole pixels the pen's width on a
    // side around it (both paths set the same), from the pixel WideFirst gives each way.
    QRect WidePoint(const QPointF& at) const;
    int WideFirst(double v) const;

    // How a box is drawn: not at all (outside what is drawn), as the fill of the whole
    // device, as fills of whole-pixel rectangles (its fill first, then its outline's sides),
    // or otherwise (a patterned outline, the painter's stroke).
    enum class BoxWay { Outside, WholeView, Fills, Other };
    struct BoxFills {
        QRect rect[5];
        QColor colour[5];
        int count = 0;
    };
    BoxWay PlanBox(const QRectF& box, int32_t colour, bool filled, BoxFills& fills);

    QPainter& p_;
    QRectF device_;
    QRectF sheet_;
    void CutStroke(const QRectF& box);
    std::vector<QRect>* cutStrokes_ = nullptr;
    int longest_ = 0;
    QRectF view_;     // device pixels
    QPointF offset_;  // the painter's whole-pixel move taken into the device
    double sx_;
    double sy_;
    double penWidth_;
    double textScale_;
    int wide_ = 0;       // the pen's width in whole pixels where it is wider than one, else 0
    QPainterPath line_;  // a wide pen's line, its storage kept from line to line
    bool penSet_ = false;
    int32_t penColour_ = 0;
    int32_t penStyle_ = 0;
    bool smooth_ = false;
    std::vector<QPointF> points_;
    // Kept texts' glyphs waiting for the painter, at their places on the device: texts that
    // follow one another in one font and colour go in one call, made before anything else is
    // drawn (a tag's lines, a title's cells).
    void FlushText();
    std::vector<quint32> glyphIndexes_;
    std::vector<QPointF> glyphPlaces_;
    QGlyphRun glyphRun_;
    QRawFont glyphFont_;
    int32_t pointsColour_ = 0;
    bool textPen_ = false;
    int32_t textColour_ = 0;
    QRgb textRgb_ = 0;         // textColour_ as the glyphs set straight into pixels take it
    bool glyphMasks_ = false;  // glyphs may be set straight into pixels
    int64_t glyphsSet_ = 0;
    bool kept_ = false;
    // The plain path's font.
    float fontPt_ = -1;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    // The kept path's face, valid while the store's generation is unchanged.
    FontFace* face_ = nullptr;
    float facePt_ = -1;
    uint64_t faceGeneration_ = 0;
    int dpiX_ = 0;
    int dpiY_ = 0;
    // Where a box's outline may be set by fills (the kept path), the whole device and its far
    // corner, in the pixels drawn.
    QRectF inside_;
    QRectF whole_;
    QPoint deviceEnd_;
    // The device's pixels within any clip (the kept path): a stroke wholly outside them sets
    // none, and is passed over.
    QRectF visible_;
    bool Outside(const QRectF& stroke) const;
    // The pixels of an image the painter writes as they stand (32 bits, untransformed, drawn
    // over opaquely): whole-pixel boxes inside inside_ are set there without the painter.
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    bool rgb32_ = false;
    QRect pixelClip_;  // the image's pixels the painter may set
    void FillPixels(const QRect& r, const QColor& c);
};

}  // namespace nolv
