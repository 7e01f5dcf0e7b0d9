#pragma once
// Sub-records shared by the equipment records. Numbers are in internal units (m, kPag, degC,
// t/h, kg/m3, cP); drawing positions in twips. Single fields are float, Double fields double,
// Integer and Long fields 32-bit.

#include <cstdint>
#include <string>

namespace nolv {

// A specifiable quantity: the per-case input text and the value of the current case.
struct SpecPair {
    std::string Input;  // per-case text (one ";"-separated entry per case) or one number
    double Calc = 0;    // specified value or calculated result of the current case
};

// A text chosen by the user, or by the system when the input is empty (nominal diameter).
struct TextPair {
    std::string Input;
    std::string Calc;
};

// Orientation and label placement of a drawn item.
struct IkonRec {
    std::string Number;  // copy of the item's number while the label dialog edits it; not saved
    int32_t Rot = 0;     // degrees clockwise: 0, 90, 180, 270
    int32_t FlipX = 1;   // 1 normal, -1 mirrored in x
    int32_t FlipY = 1;   // 1 normal, -1 mirrored in y
    int32_t LblShow = -1;  // -1 show the label, 0 hide
    float LblX = 0;      // offset from the symbol's left edge (Box1.X), twips
    float LblY = 0;      // offset from the symbol's bottom edge (Box2.Y), twips
};

// A point of the drawing.
struct XYRec {
    float X = 0;
    float Y = 0;
    int32_t Sel = 0;  // -1 selected (pipe points)
};

// A connection point (nozzle) of an equipment item.
struct PortRec {
    float X = 0;
    float Y = 0;
    int32_t Line = 0;     // index of the connected pipe in gPipe; 0 = not connected
    double RelElev = 0;   // m, nozzle height (meaning per kind)
    double DPLevel = 0;   // kPa, static head of the levels above the nozzle (calculated)
    double RelPres = 0;   // kPa, pressure relative to the vessel top (vessel input)
    double DPInlet = 0;   // kPa, entrance or exit loss (calculated)
    double RNoz = 0;      // resistance of the nozzle entrance, dP = RNoz * W^2 (calculated)
    double Pres = 0;      // kPag at the nozzle (calculated)
    double Den = 0;       // kg/m3 at the nozzle (calculated)
    bool Traced = false;  // visited by the pressure-profile report's walk; never saved
};

// One fluid level of a tank or vessel.
struct LevelRec {
    SpecPair Level;      // m above the bottom
    double Den = 0;      // kg/m3, used when DenSrc is empty
    std::string DenSrc;  // "" as entered; "Line" (feeds/products); "1".."4" outlet nozzle (vessels)
};

// A user equation attached to a pipe, a feed or a product.
struct EqnRec {
    int32_t Number = 0;  // 0 none, 1..5 the equation form
    std::string EquipW;  // number (label) of the pipe whose flow enters
    int32_t Eqn3 = 0;    // saved only
    std::string EquipP;  // number (label) of the equipment whose pressure enters
    int32_t PLoc = 0;    // 0 "In/Top", 1 "Out", 2 "Tee"
    double C1 = 0;
    double C2 = 0;
    double C3 = 0;
};

}  // namespace nolv
