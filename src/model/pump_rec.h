#pragma once
// Pump record and the project's typical pump curve. Efficiencies are fractions 0..1.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

// "C" in either case, blanks around it ignored: a per-case entry of a pump or compressor that
// takes its value from the machine's curve.
bool IsCurveCode(std::string_view t);

struct PumpRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    IkonRec Ikon;
    PortRec NozIn;     // suction
    PortRec NozOut;    // discharge
    double Elev = 0;   // m, impeller centreline
    std::string Type;  // "Centrifugal", "Sundyne", "Reciprocating"
    SpecPair Pin;      // kPag, per case
    SpecPair Pout;     // kPag, per case
    SpecPair DP;       // kPa rise, per case: "", a number or "C" (curve)
    int32_t CurNP = 0;
    std::array<SpecPair, kCurvePts + 1> CurQ{};     // m3/h
    std::array<SpecPair, kCurvePts + 1> CurH{};     // m
    std::array<SpecPair, kCurvePts + 1> CurEff{};   // fraction
    std::array<SpecPair, kCurvePts + 1> CurNPSH{};  // m
    double CurRPM = 0;                              // 0 = no speed correction
    double ActRPM = 0;
    double CurDia = 0;  // m; 0 = no diameter correction
    double ActDia = 0;
    int32_t CurC1 = 0;     // 1 = generate the typical curve at every run of case 1
    double Pow = 0;        // kW
    double HAct = 0;       // m
    double QAct = 0;       // m3/h
    SpecPair EffP;         // per case: "", a number or "C"
    SpecPair EffS;         // one number; "" = default
    int32_t NPSHTank = 0;  // NPSH source: index in gFeed; 0 none
    int32_t NPSHVes = 0;   // NPSH source: index in gVessel; 0 none
    int32_t NPSHNoz = 0;   // outlet nozzle 1..4 of the source vessel
    double VapCredit = 0;  // kPa
    double Cont = 0;       // m
    SpecPair NPSHA;        // m, one number; "" = estimate
    int32_t Suction = 0;   // 1 single, 2 double
    int32_t Speed = 0;     // rpm
    int32_t SSSpeed = 0;   // suction specific speed (gpm, ft)
    SpecPair NPSHR;        // m, per case: "", a number or "C"
    std::string Notes;
    double PSucMax = 0;
    double PShutOff = 0;
    double PTopMax = 0;
    double LevelMax = 0;
    double DPZero = 0;
    double DPZMargin = 0;
    double DPZRatio = 0;
    std::string DPZMethod;  // "Curve" or "dPcalc"
    std::string NPSHA1;     // older files: NPSH source feed by number
    std::string NPSHA2;     // older files: NPSH source vessel by number
    double PTop = 0;

    // Suction conditions in the direction of flow. Other parts of the system call W
    // "SucFlow" and PSuc "SucPres"; they mean these fields.
    double W = 0;       // t/h, signed
    double PSuc = 0;    // kPag
    double SucDen = 0;  // kg/m3
    double SucVel = 0;  // m/s
    // The pump stands by: shut items cut it off and its flow is only their leak (found before
    // each pass; never saved). Its suction side is then its inlet, whatever the leak's sense.
    bool Standby = false;

    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Typical pump curve, % of the rated flow, head, efficiency and NPSH required; elements
// 1..10 used. Saved with the project.
extern std::array<double, kCurvePts + 1> gPCurQ;
extern std::array<double, kCurvePts + 1> gPCurH;
extern std::array<double, kCurvePts + 1> gPCurEff;
extern std::array<double, kCurvePts + 1> gPCurNPSH;

// Fills the pump template (record 0 of gPump).
void SetTemplate(PumpRec& r);
// The typical pump curve tables at their defaults.
void SetTypicalPumpCurve();

// The project's pumps: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<PumpRec> gPump;

}  // namespace nolv
