#pragma once
// Vessel record: a drum, tank or column with one top pressure, up to four inlet and four
// outlet nozzles and up to three liquid layers.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct VesselRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    std::string Type;  // "Vertical", "Horizontal", "Column" or "Tank"
    IkonRec Ikon;
    double Elev = 0;                  // m, vessel bottom above the datum
    int32_t NozN = 0;                 // nozzles in use per side (set when drawn)
    LevelRec LevL;                    // light layer
    LevelRec LevM;                    // medium layer
    LevelRec LevH;                    // heavy layer
    std::array<PortRec, 5> NozIn{};   // nozzles 1..4
    std::array<PortRec, 5> NozOut{};  // nozzles 1..4 (1 vapour, 2 light, 3 heavy liquid)
    SpecPair Pres;                    // kPag at the top
    SpecPair VF;                      // outlet 1 share of the inlet flow
    SpecPair LLF;                     // outlet 2 share
    SpecPair HLF;                     // outlet 3 share
    int32_t WSpec = 0;                // -1 outlet flows follow the shares
    std::string Notes;
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills r with the vessel template (record 0 of gVessel after a reset).
void SetTemplate(VesselRec& r);

// Nozzles in use per side for a type text: "Horizontal" 3, "Column" 4, any other 2.
int32_t VesselNozCount(const std::string& type);

// Releases the connections of the nozzles beyond the type's count (the dialog's OK).
void ReleaseUnusedNozzles(VesselRec& r);

// Static head of the layers above a nozzle at height e, kPa (positive):
// (Dh*max(0,Lh-e) + Dm*max(0,Lm-max(Lh,e)) + Dl*max(0,Ll-max(Lh,Lm,e))) * 9.81/1000.
double VesselLevelHead(double e, double lh, double lm, double ll, double dh, double dm, double dl);
// The same from the record's level values and densities.
double VesselLevelHead(const VesselRec& r, double e);

// Vapour density of a line end corrected to the nozzle pressure:
// vapDen * ((pNoz + patm) / (pEnd + patm))^(1/k); 0 when k is 0 or pEnd + patm is 0.
double VesselNozzleVapDen(double vapDen, double pNoz, double pEnd, double k, double patm);

// The project's vessels: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<VesselRec> gVessel;

}  // namespace nolv
