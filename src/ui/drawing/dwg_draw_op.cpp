/*
 * Turns operation codes into calls on a draw target and lays out the text lines of item tags.
 * Dwg_DrawOp finds the target, DrawOne draws and restores the line or fill style it changed, and
 * an RtError ends in a report instead of reaching the caller. TagTextBlock keeps a running
 * position and, while a TagExtentRecord is alive, also notes line counts and lengths through the
 * shared gTagOut. TagMayShow uses those notes to rule out tags that cannot reach the view, for as
 * long as the shared redraw counter stands still.
 */
#include "ui/drawing/dwg_draw_op.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/symbol_rec.h"
#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "shared/rtf_text.h"
#include "ui/drawing/draw_target.h"

namespace nolv {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

// Sets the target's line style for one element and puts it back, also on a fault.
class StyleScope {
  public:
    // Style 0 keeps whatever style the target has, and the destructor then restores nothing.
    StyleScope(DrawTarget& t, int32_t style) : t_(t), old_(t.DrawStyle()), set_(style != 0) {
        if (set_) t_.SetDrawStyle(style);
    }
    ~StyleScope() {
        if (set_) t_.SetDrawStyle(old_);
    }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

  private:
    DrawTarget& t_;
    int32_t old_;
    bool set_;
};

// Bit 1 of bits puts a head at the first point, bit 2 at the second, and 3 at both.
void Arrowheads(DrawTarget& t, float x1, float y1, float x2, float y2, int32_t bits,
                int32_t colour) {
    if ((bits & 3) == 0) return;
    const ArrowArms a = ArrowArmsOf(x1, y1, x2, y2);
    auto f = [](double v) { return static_cast<float>(v); };
    if (bits & 1) {
        // The arm directions point from the second end toward the first, so arms at the first end
        // are subtracted to run back along the line, and those at the second end are added. For a
        // line from (1000, 0) to (0, 0) the arms at the first point end near (896, 60) and (896,
        // -60).
        t.Line(x1, y1, f(x1 - kArrowLength * a.sinPlus), f(y1 - kArrowLength * a.cosPlus), colour);
        t.Line(x1, y1, f(x1 - kArrowLength * a.sinMinus), f(y1 - kArrowLength * a.cosMinus),
               colour);
    }
    if (bits & 2) {
        t.Line(x2, y2, f(x2 + kArrowLength * a.sinPlus), f(y2 + kArrowLength * a.cosPlus), colour);
        t.Line(x2, y2, f(x2 + kArrowLength * a.sinMinus), f(y2 + kArrowLength * a.cosMinus),
               colour);
    }
}

void DrawOne(int32_t target, DrawTarget& t, int32_t op, float x1, float y1, float x2, float y2,
             const StyleRec& style, int32_t colour) {
    const bool canvas = target == kTargetCanvas;
    switch (op) {
        case kDrawMove:
            t.SetCurrent(x1, y1);
            break;
        case kDrawPoint:
            t.PSet(x1, y1, colour);
            break;
        case kDrawLine: {
            {
                // The inner block ends the style before the arrowheads, so they are drawn in the
                // target's own style even on a dashed or dotted line.
                StyleScope s(t, style.StylL);
                t.Line(x1, y1, x2, y2, colour);
            }
            Arrowheads(t, x1, y1, x2, y2, style.StylA, colour);
            break;
        }
        case kDrawBox: {
            StyleScope s(t, style.StylL);
            t.Box(x1, y1, x2, y2, colour);
            break;
        }
        case kDrawArc: {
            const ArcGeometry g = RectArcGeometry(x1, y1, x2, y2);
            StyleScope s(t, style.StylL);
            t.Arc(static_cast<float>(g.CX), static_cast<float>(g.CY), static_cast<float>(g.Radius),
                  colour, style.Angl[0], style.Angl[1], static_cast<float>(g.Aspect));
            break;
        }
        case kDrawWhiteBox: {
            // The fill has no scope object like StyleScope, so it is saved here and put back on
            // both the normal and the throwing path. Without that, later boxes would be filled
            // white too.
            const int32_t fs = t.FillStyle();
            const int32_t fc = t.FillColor();
            t.SetFillStyle(kFillSolid);
            t.SetFillColor(kWhite);
            try {
                t.Box(x1, y1, x2, y2, colour);
            } catch (...) {
                t.SetFillStyle(fs);
                t.SetFillColor(fc);
                throw;
            }
            t.SetFillStyle(fs);
            t.SetFillColor(fc);
            break;
        }
        case kDrawFilledBox:
            if (canvas) t.FilledBox(x1, y1, x2, y2, colour);
            break;
        case kDrawDottedBox:
            if (canvas) {
                StyleScope s(t, kStyleDot);
                t.Box(x1, y1, x2, y2, colour);
            }
            break;
        default:
            break;
    }
}

}  // namespace

ArrowArms ArrowArmsOf(float x1, float y1, float x2, float y2) {
    const double dx = static_cast<double>(x1) - x2 + 0.01;
    const double dy = static_cast<double>(y1) - y2 + 0.01;
    // sin(th +- a) = s cos a +- c sin a and cos(th +- a) = c cos a -+ s sin a, with a = pi/6.
    const double r = std::sqrt(dx * dx + dy * dy);
    const double s = dx / r, c = dy / r;
    const double ca = std::sqrt(3.0) / 2, sa = 0.5;
    return {s * ca + c * sa, c * ca - s * sa, s * ca - c * sa, c * ca + s * sa};
}

void Dwg_DrawOp(int32_t target, int32_t op, float x1, float y1, float x2, float y2,
                const StyleRec& style, int32_t colour) {
    DrawTarget* t = DrawTargetOf(target);
    // A target code without a draw target is skipped silently.
    if (t == nullptr) return;
    try {
        DrawOne(target, *t, op, x1, y1, x2, y2, style, colour);
    } catch (const RtError& e) {
        Dwg_ReportFault(e);
    }
}

TagTextBlock::TagTextBlock(int32_t target, const XYRec& box1, const XYRec& box2,
                           const IkonRec& ikon)
    : target_(target), x_(box1.X + ikon.LblX), y_(box2.Y + ikon.LblY) {
    Dwg_DrawOp(target_, kDrawMove, x_, y_, 0, 0, gPlainStyle, 0);
}

void TagTextBlock::NumberLine(const std::string& number) {
    Line(std::string(Utf8Left(number, 10)));
}

namespace {

// Starts at 1, so a default TagExtent, whose count is 0, never passes as recorded.
uint64_t gRedraws = 1;
// The extent that tag lines are recorded into at the moment, or null when none is being recorded.
TagExtent* gTagOut = nullptr;
std::vector<std::vector<TagExtent>> gTagExtents;

}  // namespace

void CountRedrawOutsidePaint() {
    ++gRedraws;
}

int32_t TagModeId(const std::string& tagMode) {
    return tagMode == "Input" ? 1 : (tagMode == "Result" ? 2 : 0);
}

// Grows the table as needed, so an index not used before yields an empty extent; a negative kind
// or index raises a subscript fault. The reference lasts only until a later call grows the list of
// the same kind, so do not hold it across calls for higher indices.
TagExtent& TagExtentOf(int32_t kind, int32_t idx) {
    if (kind < 0 || idx < 0) Raise(kErrSubscript);
    if (gTagExtents.size() <= static_cast<size_t>(kind))
        gTagExtents.resize(static_cast<size_t>(kind) + 1);
    auto& v = gTagExtents[static_cast<size_t>(kind)];
    if (v.size() <= static_cast<size_t>(idx)) v.resize(static_cast<size_t>(idx) + 1);
    return v[static_cast<size_t>(idx)];
}

bool TagMayShow(int32_t target, const TagExtent& e, int32_t mode, float x, float y, float slack) {
    // A tag not seen since the last redraw is bounded by the most a tag holds: far fewer lines
    // and bytes than these, so an item far above or left of the view formats nothing.
    constexpr int32_t kMostLines = 24, kMostBytes = 48;
    const bool known = e.redraw == gRedraws && e.mode == mode;
    // The tag drew no line when it was last recorded, so there is nothing that could reach the
    // view.
    if (known && e.lines == 0) return false;
    const float line = Dwg_TextHeight(target, "H");
    // The line height stands in for the widest character. A recorded tag of 3 lines and 12 bytes
    // at height 200 is bounded by 2400 by 600, while an unrecorded one gets 9600 by 4800.
    const int32_t bytes = known ? e.bytes : kMostBytes, lines = known ? e.lines : kMostLines;
    return Dwg_IsInView(target, x, y, x + slack + static_cast<float>(bytes) * line,
                        y + static_cast<float>(lines) * line);
}

TagExtentRecord::TagExtentRecord(TagExtent& e, int32_t mode) : prev_(gTagOut) {
    // Stamped before anything is drawn, so a tag that draws no line is still known, with 0 lines.
    // The extent must outlive this object, because gTagOut points at it.
    e = TagExtent{gRedraws, mode, 0, 0};
    gTagOut = &e;
}

TagExtentRecord::~TagExtentRecord() {
    // Returns to the enclosing record, so with nested scopes the lines count for the innermost one
    // only.
    gTagOut = prev_;
}

void TagTextBlock::Line(const std::string& text) {
    if (gTagOut != nullptr) {
        // Counts each piece between line breaks: "AB\nCDEF" adds 2 lines and raises bytes to at
        // least 4. An empty text still counts as one line, as it also takes up a place in the
        // block.
        size_t start = 0;
        for (;;) {
            const size_t end = text.find('\n', start);
            const size_t n = (end == std::string::npos ? text.size() : end) - start;
            gTagOut->bytes = std::max(gTagOut->bytes, static_cast<int32_t>(n));
            ++gTagOut->lines;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    Dwg_TextOut(target_, x_, y_, 0, 0, text);
    // Advances by the height of the whole text, so the next call starts below a text of several
    // lines.
    y_ += Dwg_TextHeight(target_, text);
}

bool TagTextBlock::ShowsInput(const std::string& tagMode) {
    return tagMode == "Input";
}

bool TagTextBlock::ShowsResults(const std::string& tagMode, const IkonRec& ikon) {
    // An item added since the last solved run has no results to show.
    return tagMode == "Result" && ikon.LblShow != 0 && !ikon.NoResults;
}

}  // namespace nolv
