#pragma once
// The heat and mole balance: compositions and energies carried through the line network once
// the line flows are known, the heat that lines lose to ambient, the phase splits of vessels,
// the line-stream flashes and the HMB report. The run driver reaches it through its hooks
// (InstallHmb); the operations are public for the tests and the report.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/solver/sparse_solver.h"
#include "model/komp_rec.h"

namespace nolv {

struct PipeRec;
struct VesselRec;

// Line streams. Each builds a stream from one end of line j (the fluid at ambient temperature
// for HWB_StreamAmb), flashes it and, on success, copies the results back; a failed flash
// leaves the line as it was (the flash logs its own fault) and gives false.
bool HWB_StreamIn(int32_t j);
bool HWB_StreamOut(int32_t j);
bool HWB_StreamAmb(int32_t j);
// Flashes of the balance (line streams and vessel splits) that failed since the run started
// (0 outside a run): a state they left behind holds values no flash gave. The run driver
// compares the count before and after a pass.
int64_t HWB_FailedFlashes();
// The duty a failed flash of a line end was traced to since the last call ("the duty of
// Exchanger E-1, 149.0 GJ/h on its flow of 11,019.8 kg/h (13,521.1 kJ/kg), which the flashes
// after it cannot reach: check the duty and its unit"): the flashes after it follow from it.
// Empty when none was, and outside a run.
std::string HWB_TakeDutyCause();
// What the passes' hold of a loop's share found where the loop has no steady state on its way
// round (the residual keeps its sign up to where the loop leaves that way), in the words the
// case's message says; "" when nothing. Taking it clears it.
std::string HWB_TakeNoSteadyState();
// Under the two-phase flash of the system's own method, notes (HmbNote) every line end whose
// liquid the three-phase flash splits into two liquids at the end's temperature and pressure
// (each at least 1e-4 of the stream by mass), naming the stream and the three-phase setting.
void HWB_NoteTwoLiquids();
// The enthalpy methods other than WS97 give water the heat capacity of their own equations, not
// the steam tables': the first line end (in line order) whose stream is mostly water (above
// kMainComponentShare of its total moles) is said, once in the run and in each balance report,
// with how far the heat capacity of its liquid (its vapour's where it holds none) lies from
// water's (steam's) by IAPWS-IF97 at its temperature and pressure. Called by the report on the
// states the run leaves.
void HWB_NoteWaterMethod();
// Every line end of a line that carries flow whose liquid, as the balance leaves it, lies below
// its own freezing point (FrozenLiquidOf, the flash's judgement): the equations hold no solid,
// so the state is none of theirs, whether the run converged or not. One text for each, naming
// the line, its end, its temperature and that freezing point, in the order of the lines.
std::vector<std::string> HWB_FrozenEnds();
// Lines whose fluid, as the project gives it, leaves the first pass of a run without a density
// (a feed's line typed by its composition, pressure and liquid fraction alone): a quiet flash of
// each end as it stands gives them their phases' properties, which the balance gives afresh
// from the second pass on. A flash that fails leaves the line as it was.
void HWB_FirstPassFluids();
// HWB_StreamIn(j) and then HWB_StreamOut(j) for every line j in turn. With the system's own
// flash method the flashes run on several threads; the records, the run log and a fault that
// ends the work come out as from the plain loop.
void FlashAllLineStreams();
// The weight fraction of component k in a mole-fraction composition (0 when the mixture's
// molecular weight is 0).
double GetWtFractions(int32_t k, std::span<const double> x, const std::vector<KompRec>& komp);

// Mole balance: one unknown per line, the weight fraction of the current component. k = 0
// builds the rows, k > 0 writes only the right-hand side of component k.
void Mole_MatrixSetup(int32_t k, SparseMatrix& m);
// True for a line whose composition is fixed from outside the matrix (feeds, products with
// reverse flow, vessel nozzles).
bool HWB_IsBoundaryLine(int32_t j);
// HWB_IsBoundaryLine of every line (elements 1..nPipe) in one sweep over the nozzles.
std::vector<char> HWB_BoundaryLines();

// Heat balance: unknowns 2i-1 and 2i are the total enthalpies (H + KE) at the inlet and outlet
// end of line i. Also flashes the ends fixed by their own conditions and marks the flash type
// of every end.
// With lossShare, a line j whose share is 0 or more loses that share of its upstream enthalpy
// excess over ambient (PipeRec.HAmb) instead of its fixed loss PipeGeomRec.Q.
// Gives the number of feeds whose line failed its flash (each logged): their rows hold an
// enthalpy no flash gave, so the system is not to be solved.
int32_t Heat_MatrixSetup(SparseMatrix& m, const std::vector<double>* lossShare = nullptr);

// Heat loss to ambient of one line.
// U on the inside surface (W/m2/K); tSur receives the outer surface temperature (0 when U is
// given).
double Pipe_UValue(PipeRec& p, double& tSur);
// Heat loss (kJ/h, loss positive) by the exponential profile that ends at the line's
// downstream temperature; keeps its adjustment memory in p.QIter. Never more than the stream
// holds above ambient, 1000 |W| (Hup - HAmb): needs p.HAmb of the same pass.
double Pipe_QLossDirect(PipeRec& p);
// Heat loss (kJ/h) by the approach to ambient with a tuned number of transfer units; ntu
// receives the factor in use. Needs p.HAmb of the same pass.
double Pipe_QLossNTU(PipeRec& p, double& ntu);
// The loss both methods settle at over passes: the exponential temperature profile toward
// ambient, whose capacity rate comes from the line's ends when they carry the loss q (kJ/h),
// else from the upstream state and ambient; U A times the log-mean difference of the end
// temperatures once the ends agree with it. Given as a share of the stream's enthalpy excess
// over ambient, 1000 |W| (Hup - HAmb) (within 0..1, 0 without flow, area or excess), and as
// the loss that share gives. Needs U (UI.Calc), HAmb and both ends of the current state.
struct SettledLoss {
    double share, loss;
};
SettledLoss Pipe_QLossSettled(const PipeRec& p, double q);
// A loss of line p (kJ/h) as the share of its stream's excess over ambient that it is, and the
// loss that share gives: within 0..1, 0 without flow, area or excess. Needs U and HAmb.
SettledLoss ShareOfExcess(const PipeRec& p, double loss);
// Line j's fluid at one point: its temperature (°C; NaN where no state is found) and its
// liquid weight fraction.
struct LinePoint {
    double t, lf;
};
// The fluid of a line at enthalpy h (kJ/kg) at the fraction x of its length from its upstream
// end, a flash from the temperature tStart (°C).
using LineProbe = std::function<LinePoint(double h, double x, double tStart)>;
// The loss of a line whose fluid's temperature does not follow its enthalpy in a straight line
// (a phase that boils off or condenses on the way), whose ends give no one capacity rate: the
// enthalpy marched along the inside area from the upstream end in 16 steps, each the exact
// approach toward ambient with the slope of the driving difference against the enthalpy that
// the fluid shows over that step, a step that holds a dew or bubble point split into parts
// (twice), and never past the state at ambient (the rest of the line holds it there). `at`
// gives the fluid along the line (HWB_LineAt). The loss as Pipe_QLossSettled gives it, and
// whether the fluid changes phase on the way (it holds two phases at the upstream end, or a
// state on the way lies in another phase than there). None when a state on the way has no
// temperature. Needs U (UI.Calc), HAmb and the upstream end of the current state.
struct MarchedLoss {
    SettledLoss loss;
    bool phaseChange;
};
std::optional<MarchedLoss> Pipe_QLossProfile(const PipeRec& p, const LineProbe& at);
// How line p's ends, as last flashed, lie: in one phase (the same), both holding two phases,
// or apart (a dew or bubble point lies between them: the fluid changes phase on the way).
enum class EndPhases { One, Two, Apart };
EndPhases LineEndPhases(const PipeRec& p);

// Line j's fluid at enthalpy h (kJ/kg) at the fraction x of the line's length from its upstream
// end (the pressure taken linearly between the ends), a flash from the temperature tStart. A
// probe of the line, no stream of it: it logs nothing and counts no failed flash, and gives
// NaN for the temperature where the flash fails or finds a fault.
LinePoint HWB_LineAt(int32_t j, double h, double x, double tStart);
// Input checks and run start. A check of the flows that fails (msg set) keeps its fault for
// the report: the balance does not run on those flows.
void HWB_CheckInput(std::string& msg);
void HWB_CheckFlows(std::string& msg);
void HWB_SimStart();

// What kept a case of a combined run from settling, as the balances of its passes saw it (""
// when they saw nothing): a feed's line whose inlet end, given its temperature (TP), turned
// from liquid to vapour and back over the last passes while the pressure the network gave it
// crossed the fluid's boiling point each time (liquid then lower, vapour then higher), so that
// no steady state holds. Names the line and the feed, the boiling pressure and the two
// pressures.
std::string HWB_Unsettled();

// The lines that hold their state, per line (elements 1..nPipe; empty when none does): line j
// holds when it carries nothing and is an outlet of a vessel that received nothing at its last
// split in the passes of a case of a combined run, and the stream flashes of a pass
// (HWB_VesselSplits, mode bit 1) have flashed it whole since the vessel began to receive
// nothing. It holds what last left the vessel, as then flashed, and neither of its ends is
// flashed again (by the heat balance's set-up, FlashAllLineStreams) while it holds. A balance
// alone holds none. Taken once before a loop over the lines (the run's part is looked up).
std::vector<char> HeldOutletLines();
// The marks behind HeldOutletLines (hmb/held_outlets.cpp). StartHeldOutlets, at the start of a
// pass's balance with the case's passes made (-1 for a balance alone): the marks of the case's
// last pass stand until its splits mark them again, any other go. MarkOutletsHeld marks (or
// clears) the outlet lines of vessel v as held; HoldMarkedOutlets, after the stream flashes of a
// pass have flashed the marked lines whole, holds them from then on.
void StartHeldOutlets(int32_t passes);
void MarkOutletsHeld(const VesselRec& v, bool held);
void HoldMarkedOutlets();

// Mode bit 2 splits the vessels, bit 1 flashes every line stream at both ends (first). Adds
// 1e6 x the change of every outlet mole fraction to err. Always 0.
int32_t HWB_VesselSplits(double& err, int32_t mode);

// The vessels in the order the flow reaches them. A vessel feeds another when a line leaving
// one of its outlets reaches an inlet of the other through lines and the items between them
// (no vessel), each line taken in the direction of its flow as the mole balance takes it (W >= 0
// from its drawn inlet end). Vessels that feed each other round a loop, or one that feeds
// itself, form one group (`loop`), its vessels in the order the flow reaches them from where
// it enters the loop; any other group is one vessel. Level 0 holds the groups no other group
// feeds, and a group's level is one above the highest of the groups that feed it; within a
// level the groups are in order of their first vessel.
struct VesselGroup {
    std::vector<int32_t> vessels;
    bool loop = false;
};
std::vector<std::vector<VesselGroup>> VesselLevels();
// The ways round loop group g: per vessel (in its order) which of its outlets 1 to 3 send
// their flow on round the loop, per line (1..nPipe) whether a way round passes it, and whether
// every vessel of the group has the split option.
struct LoopWays {
    std::vector<std::array<char, 4>> outlets;
    std::vector<char> passed;
    bool allSplit = false;
};
LoopWays LoopRound(const VesselGroup& g);
// The share of vessel v's feed that its split (its fractions VF, LLF, HLF) sends to its
// outlets `round` (1 vapour, 2 light liquid, 3 heavy liquid).
double SplitShare(const VesselRec& v, const std::array<char, 4>& round);

// Where the flow of line `line` is carried round a loop of vessels with the split option (a way
// from a vessel's outlet round the loop passes it), so that its flow is what the vessels'
// splits make of what enters the loop: the words for a duty on that line's way that no state of
// that flow reaches. Where a vessel sends nothing on round (its fractions to its outlets round
// all 0): "it lies on the loop of Vessels REC and SUC, where Vessel SUC split (vapour fraction
// 0.0 to Line SV) sends nothing on round it, so the duty falls on what enters the loop alone";
// else "it lies on the loop of ..., whose flow round is what their splits make of what enters
// it: " and each vessel's split round. "" where no such loop carries the line's flow.
std::string LoopSplitsPast(int32_t line);
// Loops of vessels, each with the split option, whose splits send all of their feed on round
// (the fractions to each vessel's outlets round summing to 1): the network's equations have no
// solution, since nothing leaves the loop. "Vessels REC and SUC send all of their feed on round
// their loop (Vessel REC split (light liquid fraction 1.0 to Line RL) and Vessel SUC split
// (vapour fraction 1.0 to Line SV)): nothing leaves that loop, so what enters has no way out
// and the flow round has no solution."; "" where no loop is closed.
std::string ClosedLoopsText();

// The balance and the vessel splits in the order the flow reaches the vessels: a balance, then
// level by level the vessels split and the network balanced again, so that every vessel is
// split on the feed the vessels upstream of it have given. Vessels round a loop are split and
// balanced round after round until their feeds settle to the run's tolerance, and the run log
// says in how many rounds. alone (a balance without hydraulic passes): the balance settles its
// heat losses within itself (MolHeatBalanceSettled), the last split is balanced too, and its
// steps are logged ("Mole and Heat balance (Iter = 1).", "Flash vessels.", ...); else the
// passes that follow balance the last split, and where vessels feed each other round a loop
// the flows are first carried on along the way the passes settle them (CarryFlowsOn). 0, or
// kBalanceStepFailed when a balance failed (hydraulics/solver/run_hooks.h).
int32_t HWB_BalanceAndSplit(double& err, bool alone);

// Before the balance of a pass of a combined run whose vessels feed each other round a loop,
// the case's passes made so far `pass`: where the last two steps of the line flows went one
// way (their cosine above 0.99), the second a share s of the first (0 < s < 1), carries every
// flow on along that way by s / (1 - s) of the last step (at most 5 times it, no flow past
// half its way to 0, a flow of 0 not at all), and adds what it moved to err (10 per t/h, so
// that no such pass meets the tolerance; one that could not move enough for that is left as
// it is). After one carried on, two plain steps come first. Passes of one case only, one after
// the other.
void CarryFlowsOn(int32_t pass, double& err);

// One balance over the network; adds the energy closure to err. 0, or -1 on failure.
int32_t MolHeatBalance(double& err);
// The same, every line keeping the heat loss (and its U, surface temperature and NTU factor)
// the last balance gave it: the rounds of a loop within a pass of a combined run.
int32_t MolHeatBalanceKeepingLosses(double& err);
// The same for a balance that stands alone (no hydraulic passes follow to settle the heat
// losses): every calculated loss is formed from its line's flashed ends and brought to its
// settled value (Pipe_QLossSettled) with the energies of the network.
int32_t MolHeatBalanceSettled(double& err);

// Appends one HMB report (runIndex 0: no case) to fileName in the data folder. A failure is
// logged and never reaches the caller. Gives its "Error!" lines: the closures' breaches, or
// the one that says the balance did not run on the flows, whose lines it then leaves out.
int64_t HWB_Report(int32_t runIndex, const std::string& fileName);

// The vapour pressure of line j's liquid at tC (C) by its composition, the one a control
// valve's liquid choked test takes where none is typed: water with nothing else in it (under
// WS97, water alone as IsPureWater counts it) below its critical temperature gives its IF97
// saturation pressure (below 0 C the line extrapolated, kPvWaterBelow) with IF97's critical
// pressure; any other composition its bubble point by the flash (the project's K-value
// method, whatever the enthalpy method), where it holds water with water's part x_w Psat by
// IF97 in place of the method's (kPvBubbleWater), and the mole average of its components'
// critical pressures. Where the flash's search finds no bubble point but found the liquid
// boiling up to a pressure, that pressure (kPvBoilsAbove: it boils at or above it). Either is
// bounded above by the sum of the components' own vapour pressures where each lies below its
// critical temperature (kPvStableSum, `note` saying the method's figure and the pair it
// splits), and, for water with lighter components dissolved in it, below by water's share of
// water's own (kPvWaterShare). None, with the words of its reason (NoVapourPressureWhy), where
// a NoVapourPressure holds (from kPvFrozen where the flash finds the liquid frozen), yet with
// the fluid's critical pressure wherever its composition is one. A run keeps the answer for a
// line while its temperature and composition stay.
FluidVapourPressure LiquidVapourPressure(int32_t j, double tC);

// Why the thermodynamics give a line's liquid no vapour pressure.
enum class NoVapourPressure {
    kNoComposition,  // the line holds none
    kComposition,    // its fractions do not sum to 1 (kFlashCompSumTol), or one is below 0
    kAboveCritical,  // water alone at or above its critical temperature
    kNoBubblePoint,  // the flash finds no bubble point of the composition at the temperature
    kNoLiquid,       // no pressure splits the fluid at the temperature: above its critical
                     // temperature, no liquid
};
// The words of that reason for line j's liquid at tC (C), as they follow "the FL test needs
// the liquid's vapour pressure, and " (kNoComposition: kNoVapourPressureWhy); `words` the
// flash's own of its failure (kNoBubblePoint), said as it gave them.
std::string NoVapourPressureWhy(NoVapourPressure why, int32_t j, double tC,
                                const std::string& words = {});

// Installs the balance and its report into the run driver's hooks.
void InstallHmb();

}  // namespace nolv
