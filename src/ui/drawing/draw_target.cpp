#include "ui/drawing/draw_target.h"

#include <cmath>

#include "platform/rt_error.h"

namespace nolv {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Farther than any sheet: a coordinate beyond it cannot be converted for the device.
constexpr float kFarthest = 1e9f;

DrawTarget* gCanvasTarget = nullptr;
DrawTarget* gPrinterTarget = nullptr;

void CheckCoord(float v) {
    if (!std::isfinite(v) || std::fabs(v) > kFarthest) Raise(kErrOverflow);
}

}  // namespace

void DrawTarget::SetCurrent(float x, float y) {
    curX_ = x;
    curY_ = y;
}

void DrawTarget::SetDrawStyle(int32_t s) {
    if (s < 0 || s > 6) Raise(380, "Invalid property value");
    drawStyle_ = s;
}

void DrawTarget::PSet(float x, float y, int32_t colour) {
    CheckCoord(x);
    CheckCoord(y);
    DoPoint(x, y, colour);
    SetCurrent(x, y);
}

void DrawTarget::Line(float x1, float y1, float x2, float y2, int32_t colour) {
    CheckCoord(x1);
    CheckCoord(y1);
    CheckCoord(x2);
    CheckCoord(y2);
    DoLine(x1, y1, x2, y2, colour);
    SetCurrent(x2, y2);
}

void DrawTarget::Box(float x1, float y1, float x2, float y2, int32_t colour) {
    CheckCoord(x1);
    CheckCoord(y1);
    CheckCoord(x2);
    CheckCoord(y2);
    DoBox(x1, y1, x2, y2, colour, false);
    SetCurrent(x2, y2);
}

void DrawTarget::FilledBox(float x1, float y1, float x2, float y2, int32_t colour) {
    CheckCoord(x1);
    CheckCoord(y1);
    CheckCoord(x2);
    CheckCoord(y2);
    DoBox(x1, y1, x2, y2, colour, true);
    SetCurrent(x2, y2);
}

void DrawTarget::Circle(float cx, float cy, float radius, int32_t colour) {
    CheckCoord(cx);
    CheckCoord(cy);
    CheckCoord(radius);
    const float r = std::fabs(radius);
    DoArc(cx, cy, r, r, colour, 0, kTwoPi);
    SetCurrent(cx, cy);
}

void DrawTarget::Arc(float cx, float cy, float radius, int32_t colour, float a1, float a2,
                     float aspect) {
    CheckCoord(cx);
    CheckCoord(cy);
    CheckCoord(radius);
    if (!std::isfinite(a1) || !std::isfinite(a2) || !std::isfinite(aspect)) Raise(kErrOverflow);
    const double r = std::fabs(radius);
    const double asp = std::fabs(aspect);
    // The radius belongs to the longer axis.
    const double rx = asp > 1 ? r / asp : r;
    const double ry = asp > 1 ? r : r * asp;
    double span = std::fmod(static_cast<double>(a2) - a1, kTwoPi);
    if (span <= 0) span += kTwoPi;
    DoArc(cx, cy, static_cast<float>(rx), static_cast<float>(ry), colour,
          std::fmod(static_cast<double>(a1), kTwoPi), span);
    SetCurrent(cx, cy);
}

void DrawTarget::Print(const std::string& text) {
    CheckCoord(curX_);
    CheckCoord(curY_);
    DoText(curX_, curY_, text);
    SetCurrent(curX_, curY_ + TextHeight(text));
}

void DrawTarget::PointGrid(double x0, double y0, double x1, double y1, double step,
                           int32_t colour) {
    if (!(step > 0)) return;
    for (double x = x0; x <= x1; x += step)
        for (double y = y0; y <= y1; y += step)
            PSet(static_cast<float>(x), static_cast<float>(y), colour);
}

DrawTarget* SetDrawTarget(int32_t code, DrawTarget* t) {
    DrawTarget* prev = nullptr;
    if (code == kTargetCanvas) {
        prev = gCanvasTarget;
        gCanvasTarget = t;
    } else if (code == kTargetPrinter) {
        prev = gPrinterTarget;
        gPrinterTarget = t;
    }
    return prev;
}

DrawTarget* DrawTargetOf(int32_t code) {
    if (code == kTargetCanvas) return gCanvasTarget;
    if (code == kTargetPrinter) return gPrinterTarget;
    return nullptr;
}

}  // namespace nolv
