#pragma once
// The drawing target: the surface the flowsheet draws on, with the state the drawing relies
// on (current position, line style, fill, font size, text colour) and the primitive strokes.
// Coordinates are twips of the sheet, y downward; angles radians, counter-clockwise as seen.
// One implementation paints through QPainter (screen, image, printer), one records the calls
// for tests. Routines address a target by its code: 1 the canvas, 0 the printer; any other
// code (or a code with no target installed) draws nothing.

#include <cstdint>
#include <string>

namespace nolv {

// Target codes.
inline constexpr int32_t kTargetPrinter = 0;
inline constexpr int32_t kTargetCanvas = 1;

// Line styles (DrawStyle) and fill styles (FillStyle) of a target.
inline constexpr int32_t kStyleSolid = 0;
inline constexpr int32_t kStyleDash = 1;
inline constexpr int32_t kStyleDot = 2;
inline constexpr int32_t kFillSolid = 0;
inline constexpr int32_t kFillTransparent = 1;

class DrawTarget {
  public:
    virtual ~DrawTarget() = default;

    // Visible area of the sheet; false when it cannot be read.
    virtual bool ViewArea(float& left, float& top, float& width, float& height) const = 0;

    float CurrentX() const { return curX_; }
    float CurrentY() const { return curY_; }
    void SetCurrent(float x, float y);

    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid; any other value is
    // refused with run-time fault 380.
    int32_t DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int32_t s);
    int32_t FillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
    void SetFillStyle(int32_t s) { fillStyle_ = s; }
    int32_t FillColor() const { return fillColor_; }
    void SetFillColor(int32_t c) { fillColor_ = c; }
    float FontSize() const { return fontSize_; }  // points
    void SetFontSize(float pt) { fontSize_ = pt; }
    int32_t ForeColor() const { return foreColor_; }  // text colour
    void SetForeColor(int32_t c) { foreColor_ = c; }

    // The strokes; each leaves the current position at its last point (a circle or an arc at
    // its centre). A coordinate that is no number or lies beyond any sheet raises run-time
    // fault 6 and draws nothing.
    void PSet(float x, float y, int32_t colour);
    void Line(float x1, float y1, float x2, float y2, int32_t colour);
    // Outline in the colour; the interior takes the fill settings.
    void Box(float x1, float y1, float x2, float y2, int32_t colour);
    // Interior and outline in the colour.
    void FilledBox(float x1, float y1, float x2, float y2, int32_t colour);
    // Full circle.
    void Circle(float cx, float cy, float radius, int32_t colour);
    // Elliptic arc from a1 to a2 counter-clockwise; span (a2 - a1) taken into (0, 2 pi], so
    // equal angles give the whole ellipse. The radius is that of the longer axis; aspect is
    // height over width.
    void Arc(float cx, float cy, float radius, int32_t colour, float a1, float a2, float aspect);
    // Text at the current position in the current font size and text colour; afterwards the
    // current position is one text height lower.
    void Print(const std::string& text);
    // Points in the colour at x = x0, x0 + step, ... up to x1 and, for each x, y = y0, y0 +
    // step, ... up to y1 (both ends included), as PSet would set them one by one in that
    // order; the current position is left at the last point.
    virtual void PointGrid(double x0, double y0, double x1, double y1, double step, int32_t colour);

    // True when the interior of a solid box from (x1, y1) to (x2, y2) would cover every
    // pixel of the view, so that nothing painted before it shows; false when not known.
    virtual bool BoxCoversView(float, float, float, float) const { return false; }

    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;
    // The extent of a text in the current font as the sheet keeps it (a text symbol's second
    // point), in twips: the same on any screen, at any scale and resolution, where the drawn
    // text's own extent follows the device's rounding of its glyphs. A target without a device
    // gives its TextWidth and TextHeight.
    virtual float SheetTextWidth(const std::string& text) { return TextWidth(text); }
    virtual float SheetTextHeight(const std::string& text) { return TextHeight(text); }

    // The calls that follow, up to the next mark, draw item `index` of kind `kind` (a kind's
    // number; below 0 the sheet around the items). A redraw marks each item it draws.
    virtual void BeginItem(int32_t /*kind*/, int32_t /*index*/) {}

    // True while the records stand as the last whole redraw on this target placed them (a
    // part of a picture drawn after a scroll step): an item whose kept box and tag lie outside
    // the view draws nothing and need not be placed again.
    bool PlacedAsBefore() const { return placedAsBefore_; }
    void SetPlacedAsBefore(bool placed) { placedAsBefore_ = placed; }

  protected:
    virtual void DoPoint(float x, float y, int32_t colour) = 0;
    virtual void DoLine(float x1, float y1, float x2, float y2, int32_t colour) = 0;
    virtual void DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) = 0;
    virtual void DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
                       double spanRad) = 0;
    virtual void DoText(float x, float y, const std::string& text) = 0;

  private:
    float curX_ = 0;
    float curY_ = 0;
    int32_t drawStyle_ = kStyleSolid;
    int32_t fillStyle_ = kFillTransparent;
    int32_t fillColor_ = 0;
    float fontSize_ = 6.75f;
    int32_t foreColor_ = 0;
    bool placedAsBefore_ = false;
};

// Installs t as the target of a code (nullptr removes it); returns the previous one.
DrawTarget* SetDrawTarget(int32_t code, DrawTarget* t);
// The target of a code; nullptr for a code with none.
DrawTarget* DrawTargetOf(int32_t code);

// Installs a target for the lifetime of a scope.
class ScopedDrawTarget {
  public:
    ScopedDrawTarget(int32_t code, DrawTarget& t) : code_(code), prev_(SetDrawTarget(code, &t)) {}
    ~ScopedDrawTarget() { SetDrawTarget(code_, prev_); }
    ScopedDrawTarget(const ScopedDrawTarget&) = delete;
    ScopedDrawTarget& operator=(const ScopedDrawTarget&) = delete;

  private:
    int32_t code_;
    DrawTarget* prev_;
};

}  // namespace nolv
