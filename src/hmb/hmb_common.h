#pragma once
// Small helpers shared by the balance's files.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/kinds.h"
#include "platform/check_reach.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/stream_rec.h"

namespace nolv {

struct PipeRec;

// The last n characters of a text (all of it when shorter).
std::string HmbRightChars(const std::string& s, size_t n);

// Flashes a probe of the balance (no stream of a line: a point along one, a bubble point):
// it logs nothing and counts no failed flash. False when the flash fails or finds a fault;
// where `said` is given, it receives what the flash would have logged.
bool FlashQuietly(StreamRec& s, std::vector<RunLogEntry>* said = nullptr);
// The cause a failed flash gave, in its own words, from what it would have logged: the words
// in the parentheses of a search's "fraction not found (...)", else those after "flash
// failed. " (unless they say no more than that the flash failed), else its first error line
// without "Error! "; "" where it gave none.
std::string FlashFailureWords(const std::vector<RunLogEntry>& said);

enum class FlashFault : uint8_t;  // thermo/flash.h

// The flash of line j's fluid at temperature tC (C) or pressure pG (kPag), at the bubble point
// (liquid fraction 1), the other of the two solved (ft kFlashTF gives the pressure, kPag;
// kFlashPF the temperature, C); NaN where the flash finds none, and then, where `why` is given,
// the cause (kSinglePhase: no two phases there; kNoState: the search's answer was no state of
// the fluid, as SRK's trivial root; kInput: the flash refused the stream; else kNotFound).
// Logs nothing; where `words` is given, it receives the cause of a failure in the flash's own
// words (FlashFailureWords).
double BubblePoint(int32_t j, double tC, double pG, FlashType ft, FlashFault* why = nullptr,
                   std::string* words = nullptr);
// The same of composition x, the probe named `name`.
double BubblePointOf(const std::array<double, kMaxComp + 1>& x, const std::string& name, double tC,
                     double pG, FlashType ft, FlashFault* why = nullptr,
                     std::string* words = nullptr);

// True where the three-phase flash splits the stream (its Name, T, P and XTotal) into two
// liquids of at least kLeastPhaseShare of the mass each, which it then holds; false where it
// does not (without a heavy key, HeavyKey, it starts no second liquid). A probe: what the flash
// says of itself is no message of the run.
bool SplitsIntoTwoLiquids(StreamRec& s);
// Two liquids whose main components are a and b (indices of gKomp) that the stream's split
// may owe to the method: two polar components (water with methanol, ethanol or ethylene glycol)
// mix by the attraction between their molecules, which SRK's mixing rule leaves out where the
// pair has no interaction coefficient, so it may split liquids that mix in every proportion.
// False where either is not polar (dipole moment below 1 debye), the pair has a coefficient or
// the stream's K values are not SRK's (water and a hydrocarbon split of their own).
bool LiquidsSplitByTheMethod(const StreamRec& s, int a, int b);

// The vessels of a group named as the run log names them: "Vessel D1", "Vessels D1 and D2",
// "Vessels D1, D2 and D3".
std::string VesselsNamed(const std::vector<int32_t>& vessels);

// Counts one failed flash of the balance in the run's count (HWB_FailedFlashes); none outside
// a run.
void CountFailedFlash();

// A warning of the balance that the run log says once a run and the run's next HMB report
// repeats (each text once) in its warnings section; outside a run it is only logged.
void HmbNote(const std::string& text);
// The run's notes since the last call, in order; the list starts afresh.
std::vector<std::string> TakeHmbNotes();

// True when the lines' flows are a hydraulic solve's: of a case solved in this session
// (gFlowsCase), or of the case whose results the project holds (gResultsCase). The flows of a
// project no hydraulics run solved (typed, or given by hand) are not.
bool FlowsOfASolve();
// The records below (the flows the balance carried, its refusal, the vessels' outlets, the
// outlets taken from inlets, the feed ends) are the calling thread's run's, a part of its
// context, so each run starts with none; outside a run, those of balances outside any.
// W of line j as the last balance carried it (LineW when no balance has run since the run
// started, or the lines changed).
double BalancedLineW(int32_t j);
// How far the flow of line j as the last balance carried it may lie from its converged value,
// t/h: the step of the last hydraulic pass that gave it (of this run, or kept with the solved
// project), and how far it moved since; 0 where no pass gave it.
double BalancedFlowSpread(int32_t j);
// Why the balance did not run at its last chance in the run ("" when it ran): the fault of the
// flows that refused it. The record of the flows the balance carries clears it, and so does
// Forget.
void NoteBalanceRefused(const std::string& why);
const std::string& BalanceRefused();
// What the last split of vessel i found of its outlets: "" when each leaves at the vessel's
// temperature, else the text that says where they leave (from " outlets leave" on), and the
// share of its feed it sent to its vapour outlet. Forget drops these with the flows' record.
void NoteVesselOutlets(int32_t i, const std::string& apart, double vapourShare);
// The share of its feed (by mass) vessel i's split last sent to its vapour outlet in this run;
// NaN where it split none.
double VesselSplitShare(int32_t i);
const std::string& VesselOutletsApart(int32_t i);
// The lines whose outlet the user took from their inlet ("Outlet same as Inlet") as the run
// started, in index order (the run's start clears the tick). Forget drops them.
void NoteOutletsOfInlets(std::vector<int32_t> lines);
const std::vector<int32_t>& OutletsOfInlets();
// Records the flows of every line as the balance carries them; Forget drops the record.
void RecordBalancedFlows();
void ForgetBalancedFlows();

// Notes the state of each feed's line inlet end as the balance's heat set-up flashed it (given
// its temperature, TP), for HWB_Unsettled; a new run case starts the notes afresh.
// ForgetFeedEnds drops them (a run's start).
void NoteFeedEnds();
void ForgetFeedEnds();

// The run case whose flows the balance carries: the one the hydraulic passes solve or solved
// last in this session (gFlowsCase), else the one whose results the records hold
// (gResultsCase); 0 when neither is known.
int32_t BalanceCase();
// A per-case value (a duty, a heat loss) as the balance takes it: the entry of BalanceCase.
// Without a known case, the first entry; several entries are then noted, naming `what`, the
// entries and the one used, so no case looks as if its own value had been used. `what` is
// told as its three parts ("Line", the line's number, "heat loss"), joined only for the note:
// the balance asks for every line's loss every pass.
double CaseEntry(const std::string& text, std::string_view kind, const std::string& number,
                 std::string_view what);

// True when line j's record holds a composition (some fraction not 0): one given, or one a
// balance or a vessel's split carried there.
bool HoldsComposition(const PipeRec& p);

// Under the water and steam equations (the system's own flash with the enthalpy method WS97)
// every stream is water alone. WaterAloneFault gives "" for line j when it holds water alone
// or no composition at all (none given, or none carried yet); else the refusal that names the
// line by the feed or product it joins, and what it holds in place of water ("Error! Product
// P1 line L3 holds METHANE: the enthalpy method WS97 takes water alone."), and paints that
// feed, product or line in ColourOnError. The reading is noted at `stage`
// (platform/check_reach.h).
bool WaterAloneRequired();
std::string WaterAloneFault(int32_t j, CheckStage stage);

// W of line j: the solved mass flow, t/h, positive from the drawn inlet end.
double LineW(int32_t j);

// The most an item's flows may miss by, of its throughput, for the balance to close on them:
// a flow still moving by more is not settled, and so is a flow below it what the balance tells
// from none.
inline constexpr double kMostFlowMiss = 1e-3;

// The lines whose flow is no flow to the balance: the leak that shut items let through the
// network's model of them (a check valve shut against a reverse flow, a valve the case shuts:
// LineCutOff), where it is below kMostFlowMiss of the largest flow of the network. A real
// reverse flow is none of them. FindLeakLines marks them for the flows the lines hold, of the
// case the balance carries (none where no solve gave the flows); LeaksAsNoFlow holds their
// flows at 0 while it lives, and puts them back after: the balance, its checks and its splits
// see no flow there, and the hydraulics keep theirs.
void FindLeakLines();
class LeaksAsNoFlow {
  public:
    LeaksAsNoFlow();
    ~LeaksAsNoFlow();
    LeaksAsNoFlow(const LeaksAsNoFlow&) = delete;
    LeaksAsNoFlow& operator=(const LeaksAsNoFlow&) = delete;

  private:
    struct Kept {
        int32_t line;
        double w, liq, vap;
    };
    std::vector<Kept> kept_;
};

}  // namespace nolv
