#pragma once
// The flashes of a stream record: the entry Flash (input checks, clamps, choice of method),
// the own method's dispatcher Flash_BySpec, the isothermal two- and three-phase flashes, the
// searches on enthalpy, entropy and liquid fraction, and the trace table. Every routine takes
// the stream by reference and the component records and interaction coefficients read only.
// Settings read: MethodFlash, MethodFlashK, MethodFlashH, Flash3Phase, FlashResume,
// gXYDamp, gHeavyKomp, HysysMethod, Patm.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/komp_rec.h"
#include "thermo/komp_globals.h"
#include "thermo/stream_rec.h"

namespace nolv {

// Flash results: True (-1) or False (0).
inline constexpr int16_t kFlashTrue = -1;
inline constexpr int16_t kFlashFalse = 0;

// The states a flash takes: temperature in K, pressure in kPa absolute.
inline constexpr double kFlashTMin = 10;
inline constexpr double kFlashTMax = 10000;
inline constexpr double kFlashPMin = 0.01;
inline constexpr double kFlashPMax = 100000;
// The pressures, kPa absolute, that a search on pressure for a liquid fraction (TF: a bubble or
// dew point) tries: from far below the vapour pressure of any liquid the equations hold (a glycol
// brine at -40 C boils near 0.016 kPa, a heavy oil lower still) up to the top of its range.
inline constexpr double kTFPressureLeast = 1e-6;
inline constexpr double kTFPressureMost = 50000;

// Why a flash failed, as a caller may tell one cause from another (a bubble point that no state
// of the fluid has from a composition the flash refused).
enum class FlashFault : uint8_t {
    kNone = 0,     // the flash succeeded
    kInput,        // refused before any flash: the composition, a specified value, the method,
                   // the component data, a state outside the method's range
    kSinglePhase,  // a PF or TF search found one phase only: no pressure or temperature splits
                   // the fluid there (beyond its critical point, or the K values find one phase)
    kNoState,      // a PF or TF search ended on an answer that is no state of the fluid: phases
                   // alike (the trivial root of the K values), a vapour denser than its liquid,
                   // a jump from two phases to one
    kNotFound,     // any other failure: no fraction within the search's range, no convergence,
                   // a fault of the arithmetic
    kFrozen,       // a PF or TF search ended on a liquid below its own freezing point
                   // (LiquidFreezingPoint): the equations hold no solid, so no state of theirs
};
// The cause of the last Flash on this thread (kNone when it succeeded).
FlashFault LastFlashFault();
// The same cause in the words the flash logged it in (those inside the brackets of "fraction
// not found (...)", or the failure text of a refused flash): "" when it succeeded.
std::string_view LastFlashFaultWhy();
// Notes the cause of the running flash's failure and its words; the first noted stands. Called
// by the searches where they give up.
void NoteFlashFault(FlashFault fault, std::string_view why = {});
// Of the last Flash on this thread, a TF search for a bubble point (liquid fraction 1) that
// found none: the highest pressure, kPa absolute, at which one of its trials held the feed in
// two phases that are a state of the fluid (NoStateOfTheFluid): the liquid boils at or above
// it. NaN where no trial did, and after any other flash.
double LastFlashBoilsAt();
// Notes that pressure (the highest noted stands). Called by the TF search.
void NoteFlashBoilsAt(double p);

// Where a liquid of composition x (1..n) first freezes, by ideal solubility: each component i
// with a freezing point Tm_i comes out as a pure solid at 1 / (1/Tm_i - R ln x_i / Hfus_i), its
// freezing point lowered by the rest of the liquid, and the liquid freezes at the highest of
// these. Hfus_i is the component's own heat of fusion (HeatOfFusion); where the library holds
// none, kFusionEntropyLeast Tm_i, which lowers the point at least as far as the fluid does.
// Given the interaction coefficients, water that comes out first is also taken at its activity
// by SRK, and the lower figure stands (a liquid is held frozen only where both hold it so);
// where every other component of the liquid has an ice line fitted to measured freezing points
// of liquids at least as rich (IceLineKij, IceLineRichestX), the equations' figure stands,
// above the ideal one too (water in an alcohol-rich liquid is more active than its mole
// fraction). That figure is worked out only where it can
// lie above `at` (the temperature the caller holds the liquid at). `t` 0 (and `comp` 0) where
// no component has a freezing point.
struct LiquidFreezing {
    double t = 0;            // K
    int comp = 0;            // the component that freezes out first
    double tm = 0;           // its own freezing point, K
    bool leastHeat = false;  // its heat of fusion is not held: the least is taken
};
LiquidFreezing LiquidFreezingPoint(std::span<const double> x, const std::vector<KompRec>& komp,
                                   const KijMatrix& kij, double at = 0);
// Whether liquid x at temperature t (K) lies below its own freezing point, by
// LiquidFreezingPoint with the coefficients `kij` of the flash: that point where it does, else
// one with comp 0. The one judgement of a frozen liquid, wherever the program makes it (the
// flash's tells and searches, a valve's inlet, the balance report's line ends), so that a liquid
// has one freezing point.
LiquidFreezing FrozenBelow(std::span<const double> x, double t, const std::vector<KompRec>& komp,
                           const KijMatrix& kij);
// The liquid of a flashed stream that lies below its own freezing point at the stream's
// temperature (FrozenBelow): its light liquid, else its heavy one, with its composition; x
// nullptr (and f.comp 0) where neither is, or the stream holds no liquid.
struct FrozenLiquid {
    LiquidFreezing f;
    const std::array<double, kMaxComp + 1>* x = nullptr;
};
FrozenLiquid FrozenLiquidOf(const StreamRec& s, const std::vector<KompRec>& komp,
                            const KijMatrix& kij);
// "the freezing point of BENZENE (5.5 C)" for a liquid of that component alone; "its freezing
// point (-65.4 C: that of BENZENE, 5.5 C, lowered by the rest of the liquid)" for a mixture, in
// the project's temperature unit.
std::string FreezingPointWords(const LiquidFreezing& f, std::span<const double> x,
                               const std::vector<KompRec>& komp);

// Checks the stream, flashes it by the method of MethodFlash and, when the stream asks for a
// trace, writes the results table. A temperature or pressure that the flash type specifies
// outside the range fails the flash; a start value of a search is brought inside it. With
// the own method the component data must be plausible, and so must the ideal-gas heat
// capacities at the resulting state. On failure the stream is given back as it was after
// the clamps, and one message names the failure. A call made while another flash is running
// is refused. During a run, what a stream is told once (liquid water above its critical
// temperature, a liquid below its freezing point) is told once in the run the calling thread
// works for (ThisRun), and at every flash of an operation that keeps no run.
int16_t Flash(StreamRec& s);
// The own method: the flash of the stream's type and then every phase property.
int16_t Flash_BySpec(StreamRec& s);
// How many tells of a stream (told once in a run, above) the flashes on this thread have left
// out because their run had told them before. A flash that moved this count gave its stream
// what its messages alone do not show: another stream's flash may not stand in for it.
int64_t TellsLeftOutOnThisThread();

// Water alone under WS97 at or above its critical temperature (WaterAloneAboveCritical):
// the stream is made one phase, IF97's fluid, which the property routines take as its vapour
// (compositions all the stream's own), and true; any other stream is left, and false.
bool OnePhaseWater(StreamRec& s, const std::vector<KompRec>& komp);
// Isothermal two-phase flash by successive substitution. Returns the last K-value result:
// 1 (one phase by the K-value method), 2 (two phases), 0 on failure or no convergence.
int16_t Flash_TP(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);
// The heavy key of a composition, which the three-phase flash starts a second liquid of: the
// last component named gHeavyKomp (names upper-cased, the setting as stored) whose fraction is
// above 1e-6; 0 without one.
int HeavyKey(const std::array<double, kMaxComp + 1>& z, const std::vector<KompRec>& komp);
// The sum z K (vapour true: the vapour a liquid of the feed's composition forms) or z / K (the
// liquid a vapour of it forms) at the stream's state, by the K-value method with K from the
// feed's root and the forming phase's, that phase found by substitution from w0 (1..n) to
// round-off. NaN where their roots are not apart (the trivial root).
double IncipientSum(const StreamRec& s, bool vapour, std::span<const double> w0,
                    const std::vector<KompRec>& komp, const KijMatrix& kij);
// The sum z K of the vapour a liquid of the stream's composition forms at the stream's state,
// by its K-value method: the vapour found by substitution from the feed's Raoult K values and
// from its most volatile component nearly alone (the starts of the flash's stability test), the
// larger sum where both settle on one. A vapour is one apart from the feed by its composition
// (not the trivial answer) and one by its own root (the phase test), whichever of the two roots
// is the larger: a vapour of light molecules over a liquid of heavy ones (methane over decane
// at 15 to 27 MPa) has the smaller compressibility, which the flash's K values take for one root
// of both (IncipientSum gives NaN there). Above 1 the liquid boils. NaN where no start settles
// on such a vapour, or on a fault.
double LiquidVapourSum(const StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);
// Isothermal flash into vapour, light and heavy liquid by Gibbs-energy minimisation. Returns
// 1 when the phases cannot be told apart by compressibility, 2 otherwise, 0 on failure or
// no convergence.
int16_t Flash_TP3(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);

// Searches on temperature (PH, PS, PF) or pressure (TF) around the isothermal flash; 0 on
// failure, else the result of the last isothermal flash. PF and TF give the stream back
// unchanged on failure.
int16_t Flash_PH(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);
int16_t Flash_PS(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);
int16_t Flash_PF(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);
int16_t Flash_TF(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij);

// Phase compositions that carry the feed: for the vapour mass fraction the stream holds, the
// liquid and vapour of its two phases are made x = z / (1 + beta (K - 1)) and y = K x with the
// K of its phases as they stand (y / x), normalised, with beta such that the vapour holds its
// share of the moles (VapFracMol is left to the caller). The feed is then the phases' sum to
// round-off, a trace too, where the flash leaves it to its tolerance, or where phase fractions
// shared between two trials of a search, with the compositions of one of them, lose it. A
// stream whose liquid lacks a component of the feed is left as it is. It serves splits into
// two phases only, and every caller calls it with Flash3Phase off, where it sets XHLiq and XLiq
// to XLLiq: of a stream of three phases it would make the vapour and the light liquid carry the
// whole feed while the heavy liquid kept its own share and composition.
void CarryFeed(StreamRec& s, const std::vector<KompRec>& komp);

// Why the answer of a PF or TF search (the stream as its last flash leaves it, T, P and the
// phases' compositions XLLiq and YVap) is no state of the fluid, in words that follow "no
// state of the fluid at ... : "; "" when it is one. Its phases, the one present and the one on
// the point of forming at a bubble or dew point, must be told apart by composition or by the
// equation of state's root (the trivial root of the K values has them alike), its vapour no
// denser than its liquid (VapZ and LiqDensity, the densities the flash reports), and its
// liquid no solid: the equations hold none, so a liquid below its own freezing point
// (LiquidFreezingPoint) is no state of theirs. `kind`, where given, is set to the cause:
// kFrozen for the last, kNoState for the others, kNone for a state.
std::string NoStateOfTheFluid(const StreamRec& s, const std::vector<KompRec>& komp,
                              const KijMatrix& kij, FlashFault* kind = nullptr);

// Writes the results table of the stream to the run log, line by line.
void Flash_Results(const StreamRec& s);

// The Rachford-Rice vapour fraction for K values of a stream that splits (sum of zK above 1
// and sum of z/K above 1): Newton steps kept inside the bracket of feasible fractions.
// z and K run 1..n. The first step is taken from `guess` where it lies inside the bracket (the
// fraction of the step before), else from the bracket's middle.
double RachfordRice(const double* z, const double* K, int n, double guess = -1);

}  // namespace nolv
