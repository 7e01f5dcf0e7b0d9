#pragma once
// Compressor record and the project's typical compressor curve. Efficiencies are fractions.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct CompRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    PortRec NozIn;     // suction
    PortRec NozOut;    // discharge
    double Elev = 0;   // m
    std::string Type;  // "Centrifugal", "Axial", "Reciprocating", "Screw"
    double HAct = 0;   // m
    int32_t CurNP = 0;
    std::array<SpecPair, kCurvePts + 1> CurQ{};    // m3/h at the inlet
    std::array<SpecPair, kCurvePts + 1> CurH{};    // m
    std::array<SpecPair, kCurvePts + 1> CurEff{};  // fraction
    double CurRPM = 0;
    double ActRPM = 0;
    double CurDia = 0;  // m
    double ActDia = 0;
    SpecPair Pin;    // kPag, per case
    SpecPair Pout;   // kPag, per case
    SpecPair DP;     // kPa rise, per case: "", a number or "C"
    SpecPair PRat;   // drawn outlet over drawn inlet, per case
    double Pow = 0;  // kW
    SpecPair QAct;   // m3/h at the flowing inlet, per case
    SpecPair EffC;   // adiabatic, per case: "", a number or "C"
    SpecPair EffS;   // shaft, one number; "" = default by type
    std::string Notes;

    // Suction conditions in the direction of flow. Other parts of the system call W
    // "SucFlow", PSuc "SucPres" and PDis "DisPres"; they mean these fields.
    double W = 0;       // t/h, signed
    double PSuc = 0;    // kPag
    double PDis = 0;    // kPag
    double SucDen = 0;  // kg/m3
    double SucK = 0;    // Cp/Cv
    // The compressor stands by, as a pump does (PumpRec::Standby).
    bool Standby = false;

    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Typical compressor curve, % of the rated inlet flow, head and efficiency; elements 1..10.
extern std::array<double, kCurvePts + 1> gCCurQ;
extern std::array<double, kCurvePts + 1> gCCurH;
extern std::array<double, kCurvePts + 1> gCCurEff;

// Fills the compressor template (record 0 of gComp).
void SetTemplate(CompRec& r);
// The typical compressor curve tables at their defaults.
void SetTypicalCompCurve();

// The project's compressors: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<CompRec> gComp;

}  // namespace nolv
