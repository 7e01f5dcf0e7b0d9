#pragma once
// Junction record: a lossless mixing or splitting node with up to four inlets and outlets.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"

namespace nolv {

struct JuncRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    std::array<PortRec, 5> NozIn{};   // 1..4 used; RelElev is the junction's elevation
    std::array<PortRec, 5> NozOut{};  // 1..4 used
    SpecPair Pres;                    // kPag
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills r with the junction template (record 0 of gJunc after a reset).
void SetTemplate(JuncRec& r);

// The junction's one elevation, m, written into all eight nozzles alike.
void SetJuncElev(JuncRec& r, double elev);

}  // namespace nolv
