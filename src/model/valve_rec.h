#pragma once
// Control valve record. One more record of this type, gToolValve, is the valve calculator's
// working valve. Booleans are -1 true, 0 false.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct ValveRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    PortRec NozIn;    // X, Y anchor; Line the inlet line
    PortRec NozOut;   // X, Y from the symbol; Line the outlet line
    double Elev = 0;  // m
    std::string Dia;  // "Inlet line" or a nominal size of the first pipe-data set
    SpecPair Cv;      // one number for all cases; empty input = size the valve
    std::string K;    // one number; given = fixed resistance
    double XT = 0;
    double FL = 0;
    // The project file's FL where it gave one entry per case ("0.6;0.3") or a text that is no
    // number as a whole ("abc"), else "": FL holds what was read of it (its first entry), which
    // a run takes in every case (and says so). Not written back.
    std::string FLEntries;
    double Fp2 = 0;
    double Y = 0;
    SpecPair Pin;   // kPag, per case
    SpecPair Pout;  // kPag, per case
    SpecPair DP;    // kPa, per case
    SpecPair Psat;  // kPag, one number; empty = the fluid's, or the upstream pressure
    // kPag; kValvePcritNone (NaN) where none is typed: the fluid's own, or kValvePcritDefault
    // (ValvePcritTyped).
    double Pcrit = 0;
    // The project file's critical pressure where it gave one entry per case ("5000;6000") or
    // a text that is no number as a whole ("abc"), else "": Pcrit holds what was read of it,
    // which a run takes in every case (and says so). Not written back.
    std::string PcritEntries;
    double Thick = 0;  // m, flow-path length for the boiling delay factor
    double Rs = 0;
    double PvPc = 0;
    double Xc = 0;
    SpecPair Omega;  // one number; empty = estimated
    double Nds = 0;
    int32_t Choke = 0;
    std::string MDen;   // two-phase method used: "SumOfCv", "Homogeneous", "HEMOmega", "FL"
    std::string Type;   // "Linear", "Equal percentage", "Quick opening"
    SpecPair Open;      // % of stroke, per case
    double OpenCv = 0;  // % of the full-opening Cv
    std::string Notes;
    std::string Type2;    // "Control", "Block", "Angle"
    int32_t RefLine = 0;  // line of the permanent pressure drop; 0 none
    double DPPerm = 0;

    // Flow conditions at the valve, filled in the direction of flow. Other parts of the
    // system name these thirteen values differently; they all mean these fields:
    //
    //   k   field    data file / flow models   solver       calculator
    //   0   W        W                         FlowUp       ModelData(0)
    //   1   Size1    D1                        DValve       ModelData(1)
    //   2   Size2    D2                        -            ModelData(2)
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
    // ValveModelData(v, k) reaches them by position.
    double W = 0;        // t/h, signed
    double Size1 = 0;    // m, upstream line
    double Size2 = 0;    // m, downstream line
    double P1 = 0;       // kPag, upstream in the direction of flow
    double P2 = 0;       // kPag, downstream
    double Den1 = 0;     // kg/m3
    double Den2 = 0;     // kg/m3
    double LF = 0;       // liquid weight fraction
    double LiqDen = 0;   // kg/m3
    double LiqVisc = 0;  // cP
    double VapDen = 0;   // kg/m3
    double VapVisc = 0;  // cP
    double VapK = 0;     // Cp/Cv
    // Where the pass took its vapour pressure Psat.Calc from (ValveVapourSource).
    int32_t PsatFrom = 0;
    // Why the pass's liquid test found no vapour pressure (PsatFrom or PvLiquidFrom
    // kPvMissing), as the run says it; "" none typed nor given by a composition of its inlet
    // line.
    std::string PsatWhy;
    // What bounds the liquid's vapour pressure where its fluid gives it (kPvStableSum: the
    // method's bubble point and the pair it splits), as the run says it; "" where nothing does.
    std::string PvNote;
    // The pass before, of the same case and on the inlet its own balance gave, tested the valve
    // as a liquid by FL: the hold of ValveProperties' keepLiquid. Not saved.
    bool LiquidHeld = false;
    // kPag: the vapour pressure of the liquid at the valve's inlet as the FL test takes it, and
    // where from (ValveVapourSource), where the pass tests it or bounds a two-phase flow by it
    // (the liquid choked method FL); else NaN. Not saved.
    double PvLiquid = 0;
    int32_t PvLiquidFrom = 0;
    // kPag: the critical pressure the pass takes, and where from (ValveCriticalSource): Pcrit
    // where one is typed, else the fluid's own where the vapour pressure is the fluid's, else
    // kValvePcritDefault. Not saved.
    double PcritCalc = 0;
    int32_t PcritFrom = 0;

    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Where a valve's pass takes its vapour pressure from.
enum ValveVapourSource : int32_t {
    kPvInlet = 0,         // none typed or needed: the upstream pressure (the fluid saturated there)
    kPvTyped = 1,         // Psat.Input
    kPvBubble = 2,        // the inlet liquid's bubble point at its temperature, by its composition
    kPvWater = 3,         // water alone: its saturation pressure (IF97) at its temperature
    kPvMissing = 4,       // the liquid choked method wanted one and nothing gave one
    kPvWaterBelow = 5,    // water alone below 0 C: IF97's saturation line extrapolated there
    kPvBubbleWater = 6,   // the bubble point of a liquid holding water, water's part by IF97
    kPvBoilsAbove = 7,    // no bubble point found: the highest pressure at which the flash found
                          // the inlet liquid boiling (it boils at or above it)
    kPvWaterShare = 8,    // water with lighter components in it: water's share of its own (IF97)
    kPvStableSum = 9,     // the components' own vapour pressures summed, below the method's
                          // bubble point (the most a stable liquid of them boils at)
    kPvFrozen = 10,       // none: the flash finds the inlet liquid below its freezing point
    kPvFreeLiquids = 11,  // a liquid holding a free second liquid: the bubble points of each
                          // free liquid's own components alone, summed (the least it boils at)
    kPvNoLiquid = 12,     // none: no pressure splits the inlet fluid at its temperature (above its
                          // critical temperature), no liquid for the FL test
};

// True when a valve's vapour pressure was typed or given by its fluid.
inline bool VapourPressureKnown(int32_t from) {
    return from == kPvTyped || from == kPvBubble || from == kPvWater || from == kPvWaterBelow ||
           from == kPvBubbleWater || from == kPvBoilsAbove || from == kPvWaterShare ||
           from == kPvStableSum || from == kPvFreeLiquids;
}

// Where a valve's pass takes its critical pressure PcritCalc from.
enum ValveCriticalSource : int32_t {
    kPcDefault = 0,  // none typed nor known of the fluid: kValvePcritDefault
    kPcTyped = 1,    // Pcrit
    kPcWater = 2,    // water alone: IF97's critical pressure
    kPcMixture = 3,  // the pseudo-critical pressure of the inlet liquid's composition
};

// The critical pressure of a valve with none typed: an empty box of the valve dialog stores it,
// the template holds it, and a file writes it as an empty text.
inline constexpr double kValvePcritNone = std::numeric_limits<double>::quiet_NaN();
// kPag: the critical pressure a valve's FL test takes where none is typed and its fluid gives
// none (no composition, or a typed vapour pressure): what older files and the dialog's empty
// box stood for.
inline constexpr double kValvePcritDefault = 5000;
// True when the valve's critical pressure was typed (Pcrit holds a number).
inline bool ValvePcritTyped(const ValveRec& v) {
    return !std::isnan(v.Pcrit);
}

// True when a run may test a valve's liquid for choking by FL: the liquid choked method
// MethodValveFlashLiq, or the two-phase method MethodValveDen, is "FL". Such a run reads the
// valve's FL, its vapour pressure and its critical pressure.
bool ValveFLMethodSet();

// Number of flow-condition values of a valve.
inline constexpr int kValveModelData = 13;

// Element k (0..12) of the valve's flow-condition block, in the order of the table above.
// Raises run-time fault 9 for any other k.
double& ValveModelData(ValveRec& v, int k);
double ValveModelData(const ValveRec& v, int k);

// Fills the valve template (record 0 of gValve).
void SetTemplate(ValveRec& r);
// The valve calculator's working valve: a copy of the template with its own start values.
void SetToolValve(ValveRec& tool, const ValveRec& tmpl);

// The project's valves: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<ValveRec> gValve;

// The valve calculator's scratch record, saved with the project.
extern ValveRec gToolValve;

}  // namespace nolv
