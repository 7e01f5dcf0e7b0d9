#pragma once
// Flow orifice record (orifice plate, quadrant edge, nozzle, venturi; one or more holes).

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

// The most holes an orifice has: the project file keeps the count in 16 bits.
inline constexpr int32_t kMaxHoles = 32767;

struct FORec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    PortRec NozIn;
    PortRec NozOut;
    double Elev = 0;    // m
    std::string Type;   // "Orifice", "Quadrant", "Nozzle" or "Venturi"
    double Thick = 0;   // m, flow-path length for the boiling delay factor
    int32_t Holes = 0;  // number of holes
    SpecPair Bore;      // m, bore of each hole; its text's leading number serves all cases
    SpecPair Beta;      // per-case: empty, number or "C" (keep current)
    double BetaO = 0;   // beta referred to the downstream line
    double Y = 0;       // expansion factor
    SpecPair CD;        // discharge coefficient; empty text = estimated
    int32_t Choke = 0;  // -1 choked
    SpecPair Pin;       // kPag
    SpecPair Pout;      // kPag
    SpecPair DP;        // kPa, inlet minus outlet
    SpecPair DPF;       // kPa at the orifice taps; a text sizes the orifice
    SpecPair Psat;      // kPag; empty text = upstream pressure
    double Rs = 0;
    double Rc = 0;     // critical pressure ratio
    SpecPair Omega;    // empty text = estimated
    double Nds = 0;    // boiling delay factor 0..1
    std::string MDen;  // two-phase method applied
    std::string Notes;
    // Operating block: filled from the connected lines for a network orifice; the inputs of
    // the stand-alone calculator in gToolFO. Other parts of the system name these thirteen
    // values differently; they all mean these fields:
    //
    //   k   field    data file / flow models   solver       calculator
    //   0   ID1      D1                        IDUp         ModelData(0)
    //   1   ID2      D2                        IDDown       ModelData(1)
    //   2   W        W                         FlowUp       ModelData(2)
    //   3   P1       PUp                       PUp          ModelData(3)
    //   4   P2       PDown                     PDown        ModelData(4)
    //   5   Den1     DenUp                     DenUp        ModelData(5)
    //   6   Den2     DenDown                   DenDown      ModelData(6)
    //   7   LF       LF                        LFCrit       ModelData(7)
    //   8   LiqDen   LiqDen                    -            ModelData(8)
    //   9   LiqVisc  LiqVisc                   -            ModelData(9)
    //   10  VapDen   VapDen                    -            ModelData(10)
    //   11  VapVisc  VapVisc                   -            ModelData(11)
    //   12  VapK     CpCv                      KCrit        ModelData(12)
    //
    // FOModelData(o, k) reaches them by position.
    double ID1 = 0;   // m, upstream line
    double ID2 = 0;   // m, downstream line
    double W = 0;     // t/h
    double P1 = 0;    // kPag upstream
    double P2 = 0;    // kPag downstream
    double Den1 = 0;  // kg/m3
    double Den2 = 0;  // kg/m3
    double LF = 0;    // liquid weight fraction
    double LiqDen = 0;
    double LiqVisc = 0;  // cP
    double VapDen = 0;
    double VapVisc = 0;
    double VapK = 0;  // Cp/Cv
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Number of operating-block values of an orifice.
inline constexpr int kFOModelData = 13;

// Element k (0..12) of the orifice's operating block, in the order of the table above.
// Raises run-time fault 9 for any other k.
double& FOModelData(FORec& o, int k);
double FOModelData(const FORec& o, int k);

// Fills r with the orifice template (record 0 of gFO after a reset); Color = ColourOnStart.
void SetTemplate(FORec& r);

// The calculator's scratch orifice: a copy of the template with the calculator defaults.
void SetToolFO(FORec& tool, const FORec& tmpl);

// Beta from the bore of each hole: sqrt(|holes|) * bore / line ID, limited to 0..1;
// 1 when the line ID is 0.
double BetaFromBore(int32_t holes, double bore, double lineID);

// Beta referred to the downstream line: beta * ID1 / ID2, limited to 0..1 (1 when ID2 is 0).
double BetaDownstream(double beta, double id1, double id2);

// Two-phase method applied to an orifice: the project's method, except "Homogeneous" for a
// "HEMOmega" method when the fluid is single-phase (lf1, lf2: liquid fractions at both ends).
std::string OrificeMethodDen(const std::string& method, double lf1, double lf2);

// The project's orifices: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<FORec> gFO;

// The orifice calculator's scratch record, saved with the project.
extern FORec gToolFO;

}  // namespace nolv
