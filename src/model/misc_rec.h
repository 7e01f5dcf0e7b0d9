#pragma once
// Miscellaneous two-port equipment record (filter, strainer, mixer, bed ...).

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct MiscRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    PortRec NozIn;       // RelElev: inlet elevation above the datum, m
    PortRec NozOut;      // RelElev: outlet elevation, m
    std::string K;       // resistance coefficient (leading number used)
    std::string LD;      // equivalent length L/D (leading number used)
    SpecPair Pin;        // kPag
    SpecPair Pout;       // kPag
    SpecPair DP;         // kPa
    double DPElev = 0;   // kPa
    std::string RatDP;   // kPa; empty = no rating point
    double RatFlow = 0;  // t/h
    double RatDen = 0;   // kg/m3
    int32_t VolBal = 0;  // -1 keep the volume flow
    double MasBal = 0;   // out/in mass flow ratio
    std::string Notes;
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills r with the miscellaneous-equipment template (record 0 of gMisc after a reset).
void SetTemplate(MiscRec& r);

// Rating point as a resistance: ratDP * (1/ratFlow)^2 * ratDen / meanDen (dP = R W^2).
// 0 when ratFlow or meanDen is 0.
double MiscRatingResistance(double ratDP, double ratFlow, double ratDen, double meanDen);

// The project's miscellaneous items: element 0 the template, items 1..n (the count is in
// model/kinds.h).
extern RecordArray<MiscRec> gMisc;

}  // namespace nolv
