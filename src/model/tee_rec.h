#pragma once
// Tee record: three connections (1 and 3 the run, 2 the branch) with a pressure at each.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct TeeRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    double Elev = 0;  // m
    IkonRec Ikon;
    std::array<PortRec, 4> NozIn{};   // connections 1..3, line ending at the tee
    std::array<PortRec, 4> NozOut{};  // connections 1..3, line starting at the tee
    std::array<double, 4> Pres{};     // kPag at connections 1..3
    std::array<double, 4> DPPerm{};   // kPa non-recoverable loss at connections 1..3
    SpecPair KcM;                     // manifold leg coefficient; text = typed
    SpecPair KcB;                     // branch leg coefficient
    double Spac = 0;                  // spacing L/ID
    int32_t Type = 0;                 // flow-pattern code (TeeTypeText)
    int32_t CNoz = 0;                 // connection of the combined leg
    int32_t MNoz = 0;                 // manifold leg
    int32_t BNoz = 0;                 // branch leg
    int32_t CLine = 0;                // gPipe index at the combined leg
    int32_t MLine = 0;
    int32_t BLine = 0;
    double AAcM = 0;  // area ratios A/Ac
    double AAcB = 0;
    double QQcM = 0;  // flow ratios Q/Qc
    double QQcB = 0;
    std::string Notes;
    double CDen = 0;  // kg/m3 of the combined leg
    double MDen = 0;  // carried from the project file only
    double BDen = 0;  // carried from the project file only
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills r with the tee template (record 0 of gTee after a reset).
void SetTemplate(TeeRec& r);

// Spacing term added to a calculated manifold coefficient of a pattern -3 tee:
// 0.5 * QQcB * exp(-0.16 * spacing) for 0 < spacing <= 30, else 0.
double TeeSpacingTerm(double spacing, double qqcB);

// Non-recoverable loss at a manifold or branch leg, kPa: Kc * 6.254E-5 * Wc^2 / (rhoc * Dc^4);
// 0 when rhoc or Dc is 0.
double TeeDPPerm(double kc, double wc, double rhoc, double dc);

// Dialog text of a pattern code: " : Mix 1/3 and 2", " : Mix 1 and 3", " : Split 1/3",
// " : Split 2", "Unknown" for any other code.
std::string TeeTypeText(int32_t type);

// The project's tees: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<TeeRec> gTee;

}  // namespace nolv
