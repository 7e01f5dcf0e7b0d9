#include "ui/drawing/dwg_shape.h"

#include <algorithm>

#include "platform/rt_error.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_primitives.h"

namespace nolv {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

void DrawSteps(int32_t target, DrawTarget& t, const ShapeRec& s, int32_t colour, int32_t sel) {
    float r = 0, a1 = 0, a2 = 0;
    const int32_t last = std::min<int32_t>(s.Last, kShapeMaxStep);
    for (int32_t i = 0; i <= last; ++i) {
        const float x = s.X[i];
        const float y = s.Y[i];
        switch (s.Op[i]) {
            case kOpMove:
                t.SetCurrent(x, y);
                break;
            case kOpPoint:
                t.PSet(x, y, colour);
                break;
            case kOpLine:
                t.Line(t.CurrentX(), t.CurrentY(), x, y, colour);
                break;
            case kOpBox:
                t.Box(t.CurrentX(), t.CurrentY(), x, y, colour);
                break;
            case kOpCircle:
                t.Circle(x, y, r, colour);
                r = 0;
                break;
            case kOpArc:
                t.Arc(x, y, r, colour, a1, a2, 1);
                r = a1 = a2 = 0;
                break;
            case kOpFilledBox:
                t.FilledBox(t.CurrentX(), t.CurrentY(), x, y, colour);
                break;
            case kOpOpaqueBox: {
                const int32_t fs = t.FillStyle();
                const int32_t fc = t.FillColor();
                t.SetFillStyle(kFillSolid);
                t.SetFillColor(kWhite);
                try {
                    t.Box(t.CurrentX(), t.CurrentY(), x, y, colour);
                } catch (...) {
                    t.SetFillStyle(fs);
                    t.SetFillColor(fc);
                    throw;
                }
                t.SetFillStyle(fs);
                t.SetFillColor(fc);
                break;
            }
            case kOpBox2:
                if (target == kTargetCanvas && sel != 0) {
                    const int32_t old = t.DrawStyle();
                    t.SetDrawStyle(kStyleDot);
                    try {
                        t.Box(s.X[0] - kSelFrameMargin, s.Y[0] - kSelFrameMargin,
                              s.X[1] + kSelFrameMargin, s.Y[1] + kSelFrameMargin, t.ForeColor());
                    } catch (...) {
                        t.SetDrawStyle(old);
                        throw;
                    }
                    t.SetDrawStyle(old);
                }
                break;
            case kOpRadius:
                r = x;
                break;
            case kOpAngles:
                a1 = x;
                a2 = y;
                break;
            default:  // 0, 7, 10 and unknown codes draw nothing
                break;
        }
    }
    // A shape longer than its record can hold is damaged: what fits is drawn, then reported.
    if (s.Last > kShapeMaxStep) Raise(kErrSubscript);
}

}  // namespace

void Dwg_DrawShape(int32_t target, const ShapeRec& shape, int32_t colour, int32_t sel) {
    DrawTarget* t = DrawTargetOf(target);
    if (t == nullptr) return;
    try {
        DrawSteps(target, *t, shape, colour, sel);
    } catch (const RtError& e) {
        Dwg_ReportFault(e);
    }
}

}  // namespace nolv
