#pragma once
// Drawing symbol record: text, line, box or elliptical arc on the flowsheet.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct SymbolRec {
    std::string Type;           // "Text", "Line", "Box" or "Arc"
    std::array<XYRec, 2> Pt{};  // the two defining points, twips
    std::string Text;
    int32_t Color = 0;
    int32_t StylL = 0;            // 0 solid, 1 dashed, 2 dotted
    int32_t StylA = 0;            // arrows: 1 in, 2 out, 3 both
    float FSiz = 0;               // relative text size
    std::array<float, 2> Angl{};  // arc start and end, radians
    XYRec Box1;
    XYRec Box2;
    int32_t CopyMark = 0;
};

// The relative text size a text symbol is drawn at lies within what the sheet shows: at the
// drawing's largest zoom (500 %) a text of 0.2 shows as large as the sheet's own text (6.75 pt)
// at 100 %, and a line of 50 (some 140 mm high) still fits on the smallest sheet (A4 landscape,
// 210 mm high). A size of 0 is none: the sheet's own.
inline constexpr double kLeastSymbolTextSize = 0.2;
inline constexpr double kMostSymbolTextSize = 50;

// The relative text size a symbol is drawn at: its own within those bounds, the nearest bound
// for one beyond them (a project file may give any Single), 0 (the sheet's own) for 0 or a
// size that is no number.
float SymbolTextSize(const SymbolRec& r);

// 2*pi as a Single.
inline constexpr float kTwoPiSingle = 6.2831855f;

// Fills r with the drawing-symbol template (record 0 of gSymbol after a reset).
void SetTemplate(SymbolRec& r);

// An arc angle as the dialog stores it: above 2*pi gives 2*pi, below 0 (or no number) 0.
float ClampArcAngle(double a);

// Arrow code from the dialog's two check boxes: In + 2 * Out.
int32_t SymbolArrows(bool in, bool out);

// Geometry of an arc symbol: the ellipse inscribed in the rectangle of the two points.
struct ArcGeometry {
    double CX = 0;  // centre
    double CY = 0;
    double Aspect = 1;  // |dy/dx|, 1 when dx is 0
    double Radius = 0;  // |dy|/2 when the aspect exceeds 1, else |dx|/2
};
ArcGeometry SymbolArcGeometry(const SymbolRec& r);
// The same for any rectangle given by two opposite corners.
ArcGeometry RectArcGeometry(double x1, double y1, double x2, double y2);

// Bounding box of the two points, 33 twips outside them, into Box1 and Box2.
void SetSymbolBox(SymbolRec& r);

// The project's symbols: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<SymbolRec> gSymbol;

}  // namespace nolv
