/*
 * Maps the drawing page onto the client area through a scale origin and extent in page units, and
 * ties two scroll bars to them. A zoom or resize recomputes the extent, sizes the bars and turns
 * the origin into a bar value. A changed bar value runs the other way: the Apply handlers
 * recompute the origin from it and put the bars back at the window's edges. SetFrame only stores
 * sizes, so FormResize or DwgZoom has to follow before extent and bars reflect them.
 */
#include "ui/drawing/draw_view.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace nolv {

namespace {

int Round(double x) {
    // An infinity or NaN counts as 0, because casting one to int is undefined.
    return std::isfinite(x) ? static_cast<int>(RoundHalfEven(x)) : 0;
}

// A bar position from an offset within its range; a range of 0 (the page plus its margin
// exactly fills the visible area) puts the bar at its start.
int BarValue(const ScrollBarState& bar, double offset, double range) {
    // The result is a percentage: an offset of 500 in a range of 2000 gives 25.
    double v = range != 0 ? offset * 100 / range : 0;
    v = std::clamp(v, double(bar.Min), double(bar.Max));
    return Round(v);
}

// Bars refuse a change below 1 and keep the previous one.
void SetChanges(ScrollBarState& bar, double large) {
    int lc = Round(large);
    if (lc >= 1) bar.LargeChange = lc;
    // Derived from the LargeChange now in force, even if the new one was refused. A LargeChange
    // below 5 leaves the old SmallChange standing.
    int sc = Round(bar.LargeChange / 10.0);
    if (sc >= 1) bar.SmallChange = sc;
}

}  // namespace

void DrawView::SetFrame(float clientWidth, float clientHeight, float toolbarHeight,
                        float statusbarHeight, float vBarWidth, float hBarHeight) {
    clientW_ = clientWidth;
    clientH_ = clientHeight;
    tb_ = toolbarHeight;
    sb_ = statusbarHeight;
    vBarTw_ = vBarWidth;
    hBarTw_ = hBarHeight;
}

void DrawView::TwipsScale() {
    sw_ = clientW_;
    sh_ = clientH_;
    fontSize_ = 6.75f;
    sl_ = -lb_;
    st_ = -tb_;
}

void DrawView::DwgZoom(float zoom) {
    page_.Zoom = zoom == 0 ? 1.0f : zoom;
    if (page_.Width == 0 || page_.Height == 0) return;
    TwipsScale();
    // Origins the change handlers compute here are overwritten below by the page origin at the new
    // zoom.
    SetValueV(0);
    SetValueH(0);
    const float z = Z();
    sw_ = page_.ViewWidth / z;
    sh_ = page_.ViewHeight / z;
    sl_ = -lb_ / z;
    st_ = -tb_ / z;
    // Text grows with the square root of the zoom: 13.5 at zoom 4, 3.375 at 0.25, and never below
    // 3.
    fontSize_ = std::max(6.75f * std::sqrt(z), 3.0f);
    FormResize();
}

void DrawView::FormResize() {
    const float W = page_.Width, H = page_.Height, z = page_.Zoom;
    if (W == 0 || H == 0 || z == 0) return;
    // The scale keeps its zoom and origin; its size follows the client area.
    sw_ = clientW_ / z;
    sh_ = clientH_ / z;
    page_.ViewWidth = sw_ * z;
    page_.ViewHeight = sh_ * z;
    const float vW = VBarW(), hH = HBarH();

    h_.Top = st_ + sh_ - sb_ / z - hH;
    h_.Left = sl_;
    h_.Width = sw_ - vW;
    h_.Height = hH;
    SetChanges(h_, double(h_.Max) * sw_ / W);
    // The distance scrolled from the page origin becomes a bar value. If that value is unchanged
    // the origin stays exactly as it was; otherwise ApplyHChange moves it to the new whole
    // percent.
    SetValueH(BarValue(h_, sl_ + lb_ / z, W + 360 - VisibleWidth()));

    v_.Top = st_ + tb_ / z;
    v_.Left = sl_ + sw_ - vW;
    v_.Width = vW;
    v_.Height = VisibleHeight();
    SetChanges(v_, double(v_.Max) * sh_ / H);
    SetValueV(BarValue(v_, st_ + tb_ / z, H + 360 - VisibleHeight()));
}

void DrawView::PlaceBars() {
    // The bars stay at the window's edges; in page units they move with the origin.
    const float z = Z();
    h_.Top = st_ + sh_ - sb_ / z - HBarH();
    h_.Left = sl_;
    v_.Top = st_ + tb_ / z;
    v_.Left = sl_ + sw_ - VBarW();
}

void DrawView::DwgNormal() {
    TwipsScale();
    page_.Zoom = 1;
    SetValueV(0);
    SetValueH(0);
}

void DrawView::MouseWheel(int rotation) {
    double target =
        rotation < 1 ? v_.Value + v_.LargeChange / 2.0 : v_.Value - v_.LargeChange / 2.0;
    int value = Round(target);
    SetVValue(std::clamp(value, v_.Min, v_.Max));
}

void DrawView::SetHValue(int value) {
    SetValueH(std::clamp(value, h_.Min, h_.Max));
}
void DrawView::SetVValue(int value) {
    SetValueV(std::clamp(value, v_.Min, v_.Max));
}

void DrawView::SetValueH(int value) {
    if (value == h_.Value) return;
    h_.Value = value;
    ApplyHChange();
}

void DrawView::SetValueV(int value) {
    if (value == v_.Value) return;
    v_.Value = value;
    ApplyVChange();
}

void DrawView::ApplyHChange() {
    const float z = Z();
    sl_ = (page_.Width + 360 - VisibleWidth()) * h_.Value / 100 - lb_ / z;
    // A page narrower than the visible width makes the range negative, which would push the origin
    // before the page's start.
    if (sl_ < -lb_ / z) sl_ = -lb_ / z;
    PlaceBars();
}

void DrawView::ApplyVChange() {
    const float z = Z();
    st_ = (page_.Height + 360 - VisibleHeight()) * v_.Value / 100 - tb_ / z;
    if (st_ < -tb_ / z) st_ = -tb_ / z;
    PlaceBars();
}

}  // namespace nolv
