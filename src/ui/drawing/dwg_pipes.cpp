#include "ui/drawing/dwg_pipes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "shared/rtf_text.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_select.h"

namespace nolv {

namespace {

constexpr size_t kNumberChars = 12;
constexpr float kBoxPadX = 30;
constexpr float kBoxPadY = 20;
constexpr float kTextInset = 30;
constexpr float kPointMark = 75;

PipeRec& PipeItem(int32_t i) {
    PipeRec& p = LineToWrite(i);
    if (p.Bend < 1 || p.Bend > kPipeMaxPt) Raise(kErrSubscript);
    return p;
}

}  // namespace

void Dwg_PipeNumberBox(int32_t target, int32_t i, XYRec& box1, XYRec& box2) {
    const PipeRec& p = PipeItem(i);
    const std::string shown(Utf8Left(p.Number, kNumberChars));
    const float w = Dwg_TextWidth(target, shown);
    const float h = Dwg_TextHeight(target, p.Number);
    const float mx = (p.Pt[0].X + p.Pt[1].X) / 2;
    const float my = (p.Pt[0].Y + p.Pt[1].Y) / 2;
    box1.X = mx - w / 2 - kBoxPadX;
    box1.Y = my - h / 2 - kBoxPadY;
    box2.X = mx + w / 2 + kBoxPadX;
    box2.Y = my + h / 2 + kBoxPadY;
}

void Dwg_DrawPipes(int32_t target, int32_t i, const std::string& tagMode) {
    PipeRec& p = PipeItem(i);
    const auto bend = static_cast<size_t>(p.Bend);

    // Culled by everything it draws: all its points and its number box.
    float left = p.Pt[0].X, top = p.Pt[0].Y, right = left, bottom = top;
    for (size_t k = 1; k <= bend; ++k) {
        left = std::min(left, p.Pt[k].X);
        right = std::max(right, p.Pt[k].X);
        top = std::min(top, p.Pt[k].Y);
        bottom = std::max(bottom, p.Pt[k].Y);
    }
    const int32_t mode = TagModeId(tagMode);
    TagExtent& extent = TagExtentOf(static_cast<int32_t>(Kind::Pipe), i);
    // The tag hangs below the hit box: it may show while the pipe is out of view. It starts
    // at the hit box's bottom-left corner; the number box is at most w wide.
    const auto tagOnly = [&](float w, float h, float mx, float my) {
        if (DrawTargetOf(target) == nullptr) return false;
        const float x = mx - w / 2 - kBoxPadX - kPipeHitMargin + p.Ikon.LblX;
        const float y = my + h / 2 + kBoxPadY + kPipeHitMargin + p.Ikon.LblY;
        return TagMayShow(target, extent, mode, x, y, w / 2);
    };
    bool inView = true;
    {
        // No character is wider than two text lines are high: a pipe that lies outside the
        // view even with the widest number box its text could have is passed over without
        // measuring its number.
        const float h = Dwg_TextHeight(target, p.Number);
        const float w = 2 * h * static_cast<float>(Utf8Length(Utf8Left(p.Number, kNumberChars)));
        const float mx = (p.Pt[0].X + p.Pt[1].X) / 2;
        const float my = (p.Pt[0].Y + p.Pt[1].Y) / 2;
        if (!Dwg_IsInView(
                target, std::min(left, mx - w / 2 - kBoxPadX), std::min(top, my - h / 2 - kBoxPadY),
                std::max(right, mx + w / 2 + kBoxPadX), std::max(bottom, my + h / 2 + kBoxPadY))) {
            if (!tagOnly(w, h, mx, my)) return;
            inView = false;
        }
    }
    XYRec nb1, nb2;
    Dwg_PipeNumberBox(target, i, nb1, nb2);
    left = std::min(left, nb1.X);
    top = std::min(top, nb1.Y);
    right = std::max(right, nb2.X);
    bottom = std::max(bottom, nb2.Y);
    inView = inView && Dwg_IsInView(target, left, top, right, bottom);

    XYRec hb1{nb1.X - kPipeHitMargin, nb1.Y - kPipeHitMargin, p.Box1.Sel};
    XYRec hb2{nb2.X + kPipeHitMargin, nb2.Y + kPipeHitMargin, p.Box2.Sel};
    if (!inView) {
        if (DrawTargetOf(target) == nullptr ||
            !TagMayShow(target, extent, mode, hb1.X + p.Ikon.LblX, hb2.Y + p.Ikon.LblY))
            return;
        TagExtentRecord record(extent, mode);
        Dwg_PipeTagAt(target, i, tagMode, hb1, hb2);
        return;
    }
    // The hit box holds the canvas's measure only: printing leaves it alone.
    if (target == kTargetCanvas) {
        p.Box1 = hb1;
        p.Box2 = hb2;
    }

    for (size_t k = 0; k < bend; ++k)
        Dwg_DrawOp(target, kDrawLine, p.Pt[k].X, p.Pt[k].Y, p.Pt[k + 1].X, p.Pt[k + 1].Y,
                   gPlainStyle, p.Color);

    // Arrow on the first segment, a sixth back from its end, pointing down the pipe (only
    // drawn: the pass outside a paint skips it).
    if (DrawTargetOf(target) != nullptr) {
        const XYRec& a = p.Pt[0];
        const XYRec& b = p.Pt[1];
        const float tx = b.X + (a.X - b.X) / 6;
        const float ty = b.Y + (a.Y - b.Y) / 6;
        const ArrowArms arms = ArrowArmsOf(a.X, a.Y, b.X, b.Y);
        for (const auto& [sn, cs] :
             {std::pair{arms.sinPlus, arms.cosPlus}, std::pair{arms.sinMinus, arms.cosMinus}})
            Dwg_DrawOp(target, kDrawLine, tx, ty, static_cast<float>(tx + kArrowLength * sn),
                       static_cast<float>(ty + kArrowLength * cs), gPlainStyle, p.Color);
    }

    Dwg_DrawOp(target, kDrawWhiteBox, nb1.X, nb1.Y, nb2.X, nb2.Y, gPlainStyle, p.Color);
    Dwg_TextOut(target, nb1.X + kTextInset, nb1.Y + kTextInset, 0, 0,
                std::string(Utf8Left(p.Number, kNumberChars)));

    if (p.Sel != 0) Dwg_DrawOp(target, kDrawDottedBox, hb1.X, hb1.Y, hb2.X, hb2.Y, gPlainStyle, 0);
    for (size_t k = 0; k <= bend; ++k) {
        const XYRec& q = p.Pt[k];
        if (q.Sel == 0) continue;
        Dwg_DrawOp(target, kDrawDottedBox, q.X - kPointMark, q.Y - kPointMark, q.X + kPointMark,
                   q.Y + kPointMark, gPlainStyle, 0);
    }

    TagExtentRecord record(extent, mode);
    Dwg_PipeTagAt(target, i, tagMode, hb1, hb2);
}

void Dwg_SelectPipeFlag(int32_t index, int32_t part, int32_t mode, int32_t& value) {
    PipeRec& r = gPipe[static_cast<size_t>(index)];
    if (part == -1) {
        SelectFlagAt(r.Sel, mode, value);
        if (mode == kSelSet) {
            const int32_t bend = std::clamp<int32_t>(r.Bend, 0, kPipeMaxPt);
            for (int32_t p = 0; p <= bend; ++p) r.Pt[p].Sel = value;
        }
    } else if (part >= 0 && part <= kPipeMaxPt) {
        SelectFlagAt(r.Pt[part].Sel, mode, value);
    }
}

}  // namespace nolv
