#include "model/symbol_rec.h"

#include <algorithm>
#include <cmath>

namespace nolv {

void SetTemplate(SymbolRec& r) {
    r = SymbolRec{};
    r.Type = "Text";
    r.Text = "Double click left-top corner to edit.";
    r.Color = 0;
    r.FSiz = 1;
    r.Angl[0] = kTwoPiSingle;
    r.Angl[1] = 0;
}

float SymbolTextSize(const SymbolRec& r) {
    if (r.FSiz == 0 || std::isnan(r.FSiz)) return 0;
    return static_cast<float>(
        std::clamp(static_cast<double>(r.FSiz), kLeastSymbolTextSize, kMostSymbolTextSize));
}

float ClampArcAngle(double a) {
    // Compared before narrowing: a huge entry must not overflow the Single, and a value that
    // is no number stores 0 rather than NaN.
    if (std::isnan(a) || a < 0) return 0;
    if (a >= kTwoPiSingle) return kTwoPiSingle;
    const float f = static_cast<float>(a);
    return f > kTwoPiSingle ? kTwoPiSingle : f;
}

int32_t SymbolArrows(bool in, bool out) {
    return (in ? 1 : 0) + (out ? 2 : 0);
}

ArcGeometry SymbolArcGeometry(const SymbolRec& r) {
    return RectArcGeometry(r.Pt[0].X, r.Pt[0].Y, r.Pt[1].X, r.Pt[1].Y);
}

ArcGeometry RectArcGeometry(double x1, double y1, double x2, double y2) {
    ArcGeometry g;
    const double dx = std::fabs(x2 - x1);
    const double dy = std::fabs(y2 - y1);
    g.CX = (x1 + x2) / 2;
    g.CY = (y1 + y2) / 2;
    g.Aspect = dx == 0 ? 1 : dy / dx;
    g.Radius = g.Aspect > 1 ? dy / 2 : dx / 2;
    return g;
}

void SetSymbolBox(SymbolRec& r) {
    r.Box1.X = std::min(r.Pt[0].X, r.Pt[1].X) - 33;
    r.Box1.Y = std::min(r.Pt[0].Y, r.Pt[1].Y) - 33;
    r.Box2.X = std::max(r.Pt[0].X, r.Pt[1].X) + 33;
    r.Box2.Y = std::max(r.Pt[0].Y, r.Pt[1].Y) + 33;
}

}  // namespace nolv
