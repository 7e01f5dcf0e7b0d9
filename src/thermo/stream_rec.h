#pragma once
// The stream every flash works on: the caller fills the composition, the flash type and the
// two specified quantities; the flash fills the phase split and the phase properties. A plain
// value record, so copying a stream saves all of it.

#include <array>
#include <cstdint>

#include "model/common_rec.h"

namespace nolv {

// Flash type codes of StreamRec.FT; codes below 0 or above 5 make the flash fail.
enum FlashType : int16_t {
    kFlashNone = 0,  // T and P given, flashed as TP
    kFlashTP = 1,    // T, P given
    kFlashPF = 2,    // P and LiqFracWt given, T solved
    kFlashPH = 3,    // P and H given, T solved
    kFlashPS = 4,    // P and S given, T solved
    kFlashTF = 5,    // T and LiqFracWt given, P solved
};
inline constexpr int kFlashTypeMax = 5;

// The list text of a flash type code ("", "TP", "PF", "PH", "PS", "TF"); "" for a bad code.
inline const char* FlashTypeText(int ft) {
    static constexpr const char* kText[] = {"", "TP", "PF", "PH", "PS", "TF"};
    return ft >= 0 && ft <= kFlashTypeMax ? kText[ft] : "";
}

// Option bit of StreamRec.Flags: write the flash trace and results table to the run log.
inline constexpr int16_t kStreamTrace = 2;
// Option bit of StreamRec.Flags: a PH or PS search keeps a phase of its answer that holds less
// than kLeastPhaseShare of the mass where its last trial's own flash holds it, and it still
// stands a step of the search's own tolerance either side of the answer's temperature (a
// vessel's split: a dissolved gas's vapour there is the vent's flow, and dropped, its moles
// would go missing). Without it, or where the phase comes and goes within that step (a liquid
// at its bubble point), such a phase is none.
inline constexpr int16_t kStreamKeepSmallPhase = 4;
// Option bit of StreamRec.Flags: the stream is the state of a line that carries no flow. It holds
// no liquid of the plant's, whatever composition the line keeps, so the flash does not tell it
// of a liquid below its freezing point.
inline constexpr int16_t kStreamCarriesNothing = 8;

// Units: K, kPa absolute, kJ/kg, kJ/(kg K), kg/m3, kg/kmol, cP, dyn/cm, W/(m K), kJ/(kg K).
// Compositions are indexed like gKompNo (1..n, element 0 unused).
struct StreamRec {
    FixedText<12> Name;  // used only in messages, trimmed
    double T = 0;
    double P = 0;
    double VapFracMol = 0;
    double LiqFracMol = 0;
    double LLiqFracMol = 0;
    double HLiqFracMol = 0;
    double PhaseMargin = 0;  // 0 two-phase, > 0 vapour side, < 0 liquid side
    double VapFracWt = 0;
    double LiqFracWt = 0;
    double LLiqFracWt = 0;
    double HLiqFracWt = 0;
    double H = 0;
    double VapH = 0;
    double LLiqH = 0;
    double HLiqH = 0;
    double S = 0;
    int16_t FT = 0;  // a FlashType code
    double Mw = 0;
    double LiqDen = 0;
    double LiqMw = 0;
    double LiqVisc = 0;
    double LiqSurfTen = 0;
    double LiqCond = 0;
    double LiqCp = 0;
    double LLiqDen = 0;
    double LLiqMw = 0;
    double LLiqVisc = 0;
    double LLiqSurfTen = 0;
    double LLiqCond = 0;
    double LLiqCp = 0;
    double HLiqDen = 0;
    double HLiqMw = 0;
    double HLiqVisc = 0;
    double HLiqSurfTen = 0;
    double HLiqCond = 0;
    double HLiqCp = 0;
    double VapDen = 0;
    double VapMw = 0;
    double VapZ = 0;
    double VapVisc = 0;
    double VapK = 0;  // Cp/Cv
    double VapCond = 0;
    double VapCp = 0;
    std::array<double, kMaxComp + 1> XTotal{};
    std::array<double, kMaxComp + 1> XLLiq{};  // the liquid of a two-phase flash
    std::array<double, kMaxComp + 1> YVap{};
    std::array<double, kMaxComp + 1> XHLiq{};
    std::array<double, kMaxComp + 1> XLiq{};  // total liquid
    int16_t Flags = 0;  // kStreamTrace, kStreamKeepSmallPhase, kStreamCarriesNothing
    // The state of the isothermal flash whose phases a PH or PS flash left on the stream, and
    // its return code, where they are one phase clear of the other (the search's answer may lie
    // a hair from that state: PhasesP 0 where no such flash stands). A caller that resumes
    // (FlashResume) may hand a stream its last answer's one phase with these: where the stream's
    // state and composition moved too little to tell, the search takes that phase unflashed.
    double PhasesT = 0;
    double PhasesP = 0;
    int16_t PhasesR = 0;
    // Of a PH answer that leaves PhasesT: the slope of its phase's enthalpy per kelvin there, as
    // the search's probe took it (0 where it took none); handed back with the phase, the probe
    // of the next search takes it instead of working it out.
    double PhasesSlope = 0;
};

}  // namespace nolv
