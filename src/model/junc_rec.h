#pragma once
// Junction record: a lossless mixing or splitting node with up to four inlets and outlets.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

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

// The junction's one elevation, m, written into all eight nozzles alike: the only way the
// program sets a junction nozzle's elevation (a line connected later, a copy and a new
// junction keep what the nozzles hold), so a junction it makes has one elevation.
void SetJuncElev(JuncRec& r, double elev);

// The junction's elevation, m, as the run takes it: that of the first nozzle a line meets
// (inlets 1 to 4, then outlets), inlet nozzle 1's when no line meets it. A junction whose
// nozzles disagree is refused by the run (model/input_relations.h).
double JuncElev(const JuncRec& r);

// The project's junctions: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<JuncRec> gJunc;

}  // namespace nolv
