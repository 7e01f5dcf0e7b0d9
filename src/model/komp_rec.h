#pragma once
// Component property set and the pseudo-component record. The project keeps its
// pseudo-components in gPseudo (record 0 the template); the thermodynamics read them.

#include <cstdint>

#include "model/common_rec.h"

namespace nolv {

struct KompRec {
    int32_t Number = 0;  // database record number; pseudo-components 9000 and up
    FixedText<40> Name;
    FixedText<12> Formula;
    float MW = 0;
    float TFP = 0;  // K
    float TBP = 0;  // K
    float TC = 0;   // K
    float PC = 0;   // kPa absolute
    float VC = 0;   // m3/kmol
    float ZC = 0;
    float Acc = 0;
    float LDenStd = 0;  // kg/m3
    float LDen = 0;     // kg/m3 at TDen
    float TDen = 0;     // K
    float DIPM = 0;
    float CpA = 0, CpB = 0, CpC = 0, CpD = 0, CpE = 0;
    float ViscType = 0;
    float ViscA = 0, ViscB = 0, ViscC = 0, ViscD = 0;
    float HVap = 0;
    float HFor = 0;
    float GFor = 0;
    float AntA = 0, AntB = 0, AntC = 0, AntD = 0, AntE = 0;
    float AntTMin = 0;  // K
    float AntTMax = 0;  // K
};

// A pseudo-component: the properties as typed (0 = not given) and the complete estimated set.
struct PseudoRec {
    KompRec Input;
    KompRec Calc;
};

}  // namespace nolv
