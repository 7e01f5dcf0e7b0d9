#pragma once
// The line (pipe) record and its nested blocks. "In" and "Out" always mean the drawn start
// (Pt[0]) and the drawn end (Pt[Bend]) of the line, whatever the direction of flow; a positive
// flow runs from the drawn start to the drawn end. Booleans are -1 true, 0 false.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/kinds.h"
#include "model/record_array.h"

namespace nolv {

// Liquid phase: flow and properties as (Avg, In, Out) triples, then Lockhart-Martinelli results.
struct PipeLiqRec {
    double Flow = 0;                              // t/h, LFAvg x total flow, signed
    double DenAvg = 0, DenIn = 0, DenOut = 0;     // kg/m3
    double ViscAvg = 0, ViscIn = 0, ViscOut = 0;  // cP
    double SurAvg = 0, SurIn = 0, SurOut = 0;     // dyne/cm
    double ConAvg = 0, ConIn = 0, ConOut = 0;     // W/m/K
    double CpAvg = 0, CpIn = 0, CpOut = 0;        // kJ/kg/K
    double MWAvg = 0, MWIn = 0, MWOut = 0;
    double LMRe = 0;
    double LMF = 0;
    double LMPsi = 0;
};

// Vapour phase. The densities come from pressure, temperature, MW and Z; the other averages
// are taken over the ends that carry vapour.
struct PipeVapRec {
    double Flow = 0;                              // t/h, (1 - LFAvg) x total flow, signed
    double DenAvg = 0, DenIn = 0, DenOut = 0;     // kg/m3
    double ViscAvg = 0, ViscIn = 0, ViscOut = 0;  // cP
    double MWAvg = 0, MWIn = 0, MWOut = 0;
    double ZAvg = 0, ZIn = 0, ZOut = 0;
    double KAvg = 0, KIn = 0, KOut = 0;        // Cp/Cv
    double ConAvg = 0, ConIn = 0, ConOut = 0;  // W/m/K
    double CpAvg = 0, CpIn = 0, CpOut = 0;     // kJ/kg/K
    double LMRe = 0;
    double LMF = 0;
    double LMPsi2 = 0;
};

// Total stream: the flow specification (Flow.Calc is the solver's variable W of the line) and
// the no-slip mixture values.
struct PipeTotRec {
    SpecPair Flow;  // t/h; input "" calculated, a number, or "E" (the line's equation)
    double DenAvg = 0, DenIn = 0, DenOut = 0;  // kg/m3, no-slip
    double DenElev = 0;                        // kg/m3, density of the static head
    double Visc = 0;                           // cP, no-slip
    double Con = 0;                            // W/m/K
    double Cp = 0;                             // kJ/kg/K
    double MW = 0;
    double Hup = 0;  // liquid holdup by volume used for dP
};

// Number of fitting rows; the row arrays are indexed 1..kFitRows (element 0 unused).
inline constexpr int kFitRows = 11;

// The smallest inside (and hydraulic) diameter the line functions take, m; below it PipeW2
// reports a zero diameter and gives no resistance.
inline constexpr double kMinPipeDiameter = 1e-6;

struct PipeFitRec {
    double FitLD = 0;  // total L/D (calc)
    double FitK = 0;   // total K (calc)
    std::array<int32_t, kFitRows + 1> Count{};
    std::array<FixedText<12>, kFitRows + 1> FitName{};
    std::array<double, kFitRows + 1> LD{};
    std::array<double, kFitRows + 1> K{};
    std::array<double, kFitRows + 1> K1{};
    std::array<double, kFitRows + 1> Kinf{};
    std::array<double, kFitRows + 1> Fit5{};  // 2-K diameter coefficient, multiplies 1/D (inch)
};

struct PipeGeomRec {
    std::string Mat;  // pipe-database material set
    TextPair Dia;     // nominal size, inches; empty input = sized by the system
    SpecPair ID;      // m; input only with schedule "ID"
    SpecPair IDH;     // m, hydraulic diameter; input only with schedule "ID"
    double ODF = 0;   // m, outside diameter in use
    std::string Sch;  // schedule, or "ID"
    double Len = 0;   // m
    double F = 0;     // friction factor
    double FT = 0;    // fully turbulent friction factor
    SpecPair Eps;     // m, roughness; empty input = the material's
    double Fac = 0;   // design factor on the pressure drop
    PipeFitRec Fit;
    SpecPair Q;       // kJ/h heat loss (loss +); "" from U, "T" isothermal
    SpecPair UI;      // W/m2/K on the inside surface
    double TAmb = 0;  // degC
    double DAmb = 0;  // kg/m3 ambient air; 0 removes the ambient-air term
    double TSur = 0;  // degC
    double QFac = 0;
    double QNTU = 0;
    double QAir = 0;   // m/s
    double QPip1 = 0;  // emissivity of the outer surface
    double QPipK = 0;  // W/m/K pipe wall
    double QInsK = 0;  // W/m/K insulation
    double QInsT = 0;  // m insulation thickness
    int32_t MatIdx = 0;
    double EqLen = 0;  // m
    double DukF = 0;
    double DukDen = 0;
    double LMX = 0;
};

// Points of a line: Pt[0..Bend], at most 11.
inline constexpr int kPipeMaxPt = 10;

struct PipeRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;  // only LblShow, LblX, LblY act on lines
    int32_t Bend = 0;
    std::array<XYRec, kPipeMaxPt + 1> Pt{};
    int32_t OutIn = 0;    // -1: outlet conditions equal the inlet's
    int32_t RefLine = 0;  // index of the line whose conditions this one takes; 0 none
    int32_t FTIn = 0;     // flash type: 0 none, 1 TP, 2 PF, 3 PH, 4 PS, 5 TF
    int32_t FTOut = 0;
    std::array<double, kMaxComp + 1> XTot{};
    std::array<double, kMaxComp + 1> XIn{};
    std::array<double, kMaxComp + 1> XOut{};
    std::array<double, kMaxComp + 1> YIn{};
    std::array<double, kMaxComp + 1> YOut{};
    double TempAvg = 0, TempIn = 0, TempOut = 0;  // degC
    double PresAvg = 0, PresIn = 0, PresOut = 0;  // kPag
    SpecPair Psat;                                // kPag
    SpecPair Omega;
    double Rs = 0;
    double Yw = 0;
    double LFAvg = 0, LFIn = 0, LFOut = 0;  // liquid weight fraction
    double HIn = 0, HOut = 0;               // kJ/kg
    double HAmb = 0;
    double SIn = 0, SOut = 0;        // kJ/kg/K
    double KEIn = 0, KEOut = 0;      // kJ/kg
    double ElevIn = 0, ElevOut = 0;  // m
    PipeLiqRec Liq;
    PipeVapRec Vap;
    PipeTotRec Tot;
    // t/h: how far the last pass of the case moved the flow (|W before − solver's W|), kept
    // with the flows in the project file (FSTEP). Far above the flow's own size it bounds how
    // far from settled it is; 0 where no pass gave the flow.
    double FlowStep = 0;
    double Re = 0;
    double DPL = 0;     // kPa/100m
    double SizDPL = 0;  // kPa/100m; 0 ignored
    double DPFric = 0;
    double DPElev = 0;
    double DPAccel = 0;
    double SElev = 0;                                        // m, sum of the climbs
    double VelAvg = 0, VelIn = 0, VelOut = 0, VelSonic = 0;  // m/s
    double SizVCMax = 0;
    double SizVCMin = 0;
    double SizVelMax = 0;
    double SizVelMin = 0;
    PipeGeomRec Geom;
    std::string SizOpt;  // "Min"; anything else sizes from the maximum limits
    std::string MTP;
    std::string Strm;
    int32_t Lock = 0;
    EqnRec Eqn;
    std::string Notes;
    std::array<std::string, 10> Files{};
    int32_t FreeIn = 0;
    int32_t FreeOut = 0;
    std::string RegH1, RegH2, RegV1, RegV2, RegD;
    std::string SizeSmall;
    double DPLSmall = 0;
    double VelSmall = 0;
    std::string SizeLarge;
    double DPLLarge = 0;
    double VelLarge = 0;
    int32_t Imported = 0;
    std::array<double, 3> QIter{};
    int32_t Sel = 0;
    int32_t CopyMark = 0;
    XYRec Box1;
    XYRec Box2;
};

// kPag: the pressure estimate of a new project's line template (PresIn, PresOut, PresAvg).
inline constexpr double kTemplateLinePressure = 10000;
// Fills the line template (record 0 of a freshly emptied gPipe) with its defaults.
void SetTemplate(PipeRec& r);
// A line just added to the drawing estimates its pressure at the project's own: the highest
// pressure given for the first case at a feed (its source), a product (its sink) or a vessel
// (its top), where the template holds the new project's estimate (kTemplateLinePressure) and
// the project gives one; else it keeps the template's.
void EstimateNewLinePressure(PipeRec& line);
// The pipe calculator's scratch line: a copy of the finished template with its own changes.
void SetToolPipe(PipeRec& tool, const PipeRec& tmpl);

// Fittings totals FitLD and FitK by the fittings method ("Crane", "EL" or "2K"). For "2K" the
// line's Reynolds number and inside diameter in inches enter; while either is 0 FitK stays 0.
void PipeFitTotals(PipeFitRec& fit, const std::string& method, double re, double dInch);

// The project's lines: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<PipeRec> gPipe;

// The one way to a line by its index, for reading and for writing: idx names a line of the
// project (1..nPipe, inside gPipe), else run-time fault 9 is raised. The template (element 0,
// "no line" in a port) is no line: LineTemplate reads it. A solver pass's inner loop over
// 1..nPipe indexes gPipe directly. Inline, as every pass reaches the lines at the items' ports
// through them; RaiseNoLine raises the fault out of line.
[[noreturn]] void RaiseNoLine();
inline PipeRec& LineToWrite(int32_t idx) {
    if (idx < 1 || idx > nPipe || static_cast<size_t>(idx) >= gPipe.size()) [[unlikely]]
        RaiseNoLine();
    return gPipe[static_cast<size_t>(idx)];
}
inline const PipeRec& LineAt(int32_t idx) {
    return LineToWrite(idx);
}
// The line template: what a new line copies (Tools > Equipment Defaults edits it).
const PipeRec& LineTemplate();

// A line's mole fractions: their sum, the least of them (0 when none lies below 0) and whether
// one is not 0 (the line holds a composition).
struct LineFractions {
    double sum = 0, least = 0;
    bool held = false;
};
LineFractions FractionsOf(const PipeRec& p);
// The words of a composition whose sum is off 1, as every check that refuses one says them:
// "sums to 100.0, not 1 (within 0.001)" (kFlashCompSumTol).
std::string SumOffOneText(double sum);

// The pipe calculator's scratch record, saved with the project.
extern PipeRec gToolPipe;

}  // namespace nolv
