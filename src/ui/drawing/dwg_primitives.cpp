#include "ui/drawing/dwg_primitives.h"

#include <cmath>

#include "model/globals.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "ui/drawing/draw_target.h"

namespace nolv {

const StyleRec gPlainStyle{};

StyleRec StyleOf(const SymbolRec& s) {
    return StyleRec{s.Color, s.StylL, s.StylA, s.FSiz, s.Angl};
}

void Dwg_ReportFault(const RtError& e) {
    if (e.number() == kErrOverflow) return;
    host().MsgBox("Error = " + IntText(e.number()) + " : " + e.description() +
                  ". Press OK to continue.");
}

bool Dwg_IsInView(int32_t target, float x1, float y1, float x2, float y2) {
    if (target != kTargetCanvas) return true;
    DrawTarget* t = DrawTargetOf(target);
    float l = 0, top = 0, w = 0, h = 0;
    if (t == nullptr || !t->ViewArea(l, top, w, h)) return false;
    return !(l + w < x1 || l > x2 || top + h < y1 || top > y2);
}

float Dwg_Snap(float v) {
    const double g = gGridSize;
    if (g <= 0) return v;
    const double s = g * std::floor(v / g + 0.5);
    return std::isfinite(s) ? static_cast<float>(s) : v;
}

float Dwg_TextWidth(int32_t target, const std::string& text) {
    DrawTarget* t = DrawTargetOf(target);
    return t == nullptr ? 0.0f : t->TextWidth(text);
}

float Dwg_TextHeight(int32_t target, const std::string& text) {
    DrawTarget* t = DrawTargetOf(target);
    return t == nullptr ? 0.0f : t->TextHeight(text);
}

float Dwg_SheetTextWidth(int32_t target, const std::string& text) {
    DrawTarget* t = DrawTargetOf(target);
    return t == nullptr ? 0.0f : t->SheetTextWidth(text);
}

float Dwg_SheetTextHeight(int32_t target, const std::string& text) {
    DrawTarget* t = DrawTargetOf(target);
    return t == nullptr ? 0.0f : t->SheetTextHeight(text);
}

void Dwg_TextOut(int32_t target, float x, float y, float size, int32_t colour,
                 const std::string& text) {
    DrawTarget* t = DrawTargetOf(target);
    if (t == nullptr) return;
    const float oldSize = t->FontSize();
    const int32_t oldColour = t->ForeColor();
    try {
        if (size != 0) t->SetFontSize(oldSize * size);
        if (colour != 0) t->SetForeColor(colour);
        t->SetCurrent(x, y);
        t->Print(text);
    } catch (const RtError& e) {
        Dwg_ReportFault(e);
    }
    t->SetFontSize(oldSize);
    t->SetForeColor(oldColour);
}

}  // namespace nolv
