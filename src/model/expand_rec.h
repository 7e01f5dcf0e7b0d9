#pragma once
// Reducer / expander record.

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct ExpandRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    int32_t Type = 0;  // geometry-and-direction code -2..2 (ExpandTypeCode)
    IkonRec Ikon;
    PortRec NozIn;
    PortRec NozOut;
    double Elev = 0;    // m
    double Angle = 0;   // degrees, cone angle 0..180 (contraction only)
    double K = 0;       // loss coefficient referred to the smaller diameter
    int32_t Choke = 0;  // -1 choked
    SpecPair Pin;       // kPag
    SpecPair Pout;      // kPag
    SpecPair DP;        // kPa, total change inlet minus outlet
    double DPPerm = 0;  // kPa, non-recoverable drop
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills r with the reducer template (record 0 of gExpand after a reset).
void SetTemplate(ExpandRec& r);

// Code from the upstream ID d1, the downstream ID d2 (m) and the flow sign s (+1, -1, 0):
// s*1 contraction (d2 < d1 - 0.0001), s*2 expansion (d2 > d1 + 0.0001), else 0.
int32_t ExpandTypeCode(double d1, double d2, int s);

// Loss coefficient (Crane): beta = smaller / larger ID; a contraction (code +-1) uses
// 0.8 sin(a/2)(1-b^2) up to 45 degrees and 0.5 sqrt(sin(a/2))(1-b^2) above; an expansion
// (code +-2) (1-b^2)^2; code 0 gives 0.
double ExpandK(int32_t code, double d1, double d2, double angleDeg);

// Non-recoverable drop, kPa: K * 6.2544E-5 * W^2 * invDen / D^4 (W t/h, D the smaller ID m,
// invDen the equivalent inverse density); 0 when the code is 0 or D is 0.
double ExpandDPPerm(int32_t code, double k, double w, double invDen, double dSmall);

// The project's expanders and reducers: element 0 the template, items 1..n (the count is in
// model/kinds.h).
extern RecordArray<ExpandRec> gExpand;

}  // namespace nolv
