#pragma once
// Check valve record: passes flow in the drawn direction only, sized as an L/D of its inlet
// line. Its pressures are always calculated.

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct CheckRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    PortRec NozIn;
    PortRec NozOut;
    double Elev = 0;  // m
    double LD = 0;    // equivalent length in inlet-line diameters; 0 = no resistance
    SpecPair Pin;     // kPag, calc only
    SpecPair Pout;    // kPag, calc only
    SpecPair DP;      // kPa, calc only
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills the check-valve template (record 0 of gCheck).
void SetTemplate(CheckRec& r);

// The project's check valves: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<CheckRec> gCheck;

}  // namespace nolv
