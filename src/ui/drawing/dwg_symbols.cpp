#include "ui/drawing/dwg_symbols.h"

#include <algorithm>
#include <limits>

#include "model/globals.h"
#include "model/symbol_rec.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/equip_edit.h"

namespace nolv {

namespace {

// Half the side of the dotted square that marks a selected point.
constexpr float kPointMark = 75;

}  // namespace

int32_t Symbol_Add(int32_t src, float x, float y) {
    if (nSymbol >= kMaxItemCount) {
        ReportCountLimit();
        return 0;
    }
    const int32_t n = AddItem(Kind::Symbol, src);
    SymbolRec& s = gSymbol[static_cast<size_t>(n)];
    s.Pt[0].X = Dwg_Snap(x);
    s.Pt[0].Y = Dwg_Snap(y);
    int32_t selected = -1;
    Dwg_SelectFlag("Symbol", n, -1, kSelSet, selected);
    gDirty = kTrue;
    return n;
}

void Symbol_Draw(int32_t target, int32_t i) {
    if (i < 1 || i > nSymbol || static_cast<size_t>(i) >= gSymbol.size()) return;
    SymbolRec& s = gSymbol[static_cast<size_t>(i)];
    XYRec p1 = s.Pt[1];
    // A size a file gives beyond what the sheet shows is drawn at the nearest bound.
    const float size = SymbolTextSize(s);
    if (s.Type == "Text") {
        // The extent is kept in the record (Singles): a text larger than a Single reaches ends
        // at the largest one, so the project can always be saved.
        const auto held = [](double v) {
            constexpr double kMost = std::numeric_limits<float>::max();
            return static_cast<float>(std::clamp(v, -kMost, kMost));
        };
        // Size 0 is the sheet's own: the text is drawn, and so measured, at scale 1.
        const double scale = size != 0 ? size : 1;
        p1.X = held(double(s.Pt[0].X) + double(Dwg_SheetTextWidth(target, s.Text)) * scale);
        p1.Y = held(double(s.Pt[0].Y) + double(Dwg_SheetTextHeight(target, s.Text)) * scale);
    }
    // A text's extent and the box are the canvas's: printing leaves them as it measured them.
    if (target == kTargetCanvas) {
        s.Pt[1] = p1;
        SetSymbolBox(s);
        if (!Dwg_IsInView(target, s.Box1.X, s.Box1.Y, s.Box2.X, s.Box2.Y)) return;
    }

    const StyleRec style = StyleOf(s);
    const XYRec& p0 = s.Pt[0];
    if (s.Type == "Text") {
        Dwg_TextOut(target, p0.X, p0.Y, size, s.Color, s.Text);
    } else if (s.Type == "Line") {
        Dwg_DrawOp(target, kDrawLine, p0.X, p0.Y, p1.X, p1.Y, style, s.Color);
    } else if (s.Type == "Box") {
        Dwg_DrawOp(target, kDrawBox, p0.X, p0.Y, p1.X, p1.Y, style, s.Color);
    } else if (s.Type == "Arc") {
        Dwg_DrawOp(target, kDrawArc, p0.X, p0.Y, p1.X, p1.Y, style, s.Color);
    }
    for (const XYRec& p : s.Pt) {
        if (p.Sel == 0) continue;
        Dwg_DrawOp(target, kDrawDottedBox, p.X - kPointMark, p.Y - kPointMark, p.X + kPointMark,
                   p.Y + kPointMark, gPlainStyle, 0);
    }
}

void Symbol_Delete(int32_t i) {
    DeleteItem(Kind::Symbol, i);
    gDirty = kTrue;
}

}  // namespace nolv
