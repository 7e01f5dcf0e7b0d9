#pragma once
// The run driver's entries into the heat and mole balance and the hydraulics report. Those
// subsystems install their functions here when they are linked in; while a hook is empty the
// driver says in the run log that the service is not available and goes on without it.

#include <cstdint>
#include <functional>
#include <string>

#include "hydraulics/models/control_valve.h"

namespace nolv {

struct RunHooks {
    // Leave the message as it is when the balance input (the flows) is usable, else put a
    // fault text into it. HWB_CheckFlows puts in a text beginning kStandsStillLead where the
    // case stands still in a project of several cases: nothing to balance, and no fault.
    std::function<void(std::string& msg)> HWB_CheckInput;
    std::function<void(std::string& msg)> HWB_CheckFlows;
    // Prepares the lines for the balance.
    std::function<void()> HWB_SimStart;
    // Adds its changes to err; 0 on success.
    std::function<int32_t(double& err)> MolHeatBalance;
    // The balance of a run without hydraulic passes (mode 2), which settles within itself
    // what the passes would settle; MolHeatBalance when empty.
    std::function<int32_t(double& err)> MolHeatBalanceAlone;
    // flags 2 splits the vessel feeds, flags 1 flashes the line streams; 0 on success.
    std::function<int32_t(double& err, int32_t flags)> HWB_VesselSplits;
    // A balance, then every vessel split after the vessels upstream of it with a balance
    // between (alone: the balance of mode 2, which also balances after the last split and
    // logs its steps); 0 on success, else kBalanceStepFailed or kSplitStepFailed. Empty: one
    // balance, every vessel split, and (alone) a second balance.
    std::function<int32_t(double& err, bool alone)> HWB_BalanceAndSplit;
    // Appends one balance report (position 0: no case heading) to the file in the data folder;
    // gives the "Error!" lines it wrote among its findings.
    std::function<int64_t(int32_t pos, const std::string& file)> HWB_Report;
    // How many flashes of the balance have failed so far; a pass in which the count grows left
    // values no flash gave, so it cannot be the one a case converges on. Empty: none counted.
    std::function<int64_t()> HWB_FailedFlashes;
    // The duty a failed flash of the balance was traced to since the last call (one no state
    // of the flow it heats reaches), in the words that name it as a cause; "" when none.
    // Empty: none traced.
    std::function<std::string()> HWB_TakeDutyCause;
    // Where the balance found that a loop of the case has no steady state the passes reach,
    // in words that name the loop, what its residual came to and the items on its way round;
    // "" when none. The case's passes end there, not converged. Empty: never found.
    std::function<std::string()> HWB_TakeNoSteadyState;
    // What the balance saw keep a case of a combined run from settling ("" when nothing), for
    // the message of a case that did not converge. Empty: nothing said.
    std::function<std::string()> HWB_Unsettled;
    // Where a case's equations have no solution: loops of vessels whose splits send all of
    // their feed on round, in the words that name them ("" when none). Empty: none named.
    std::function<std::string()> ClosedLoops;
    // Appends the finished case at position pos of gCaseNo to the hydraulics report; gives the
    // "Error!" lines it wrote among its findings.
    std::function<int64_t(int32_t pos, const std::string& file)> Hydr_ReportRTF;
    // Gives the items whose findings the report of the case at position pos will show the
    // error colour; called before that report, which then only reads the records.
    std::function<void(int32_t pos)> Hydr_MarkFindings;
    // The vapour pressure of a line's liquid by the thermodynamics (its composition): what a
    // control valve's liquid choked test takes where no vapour pressure is typed. Empty: none
    // (the test is then not made, and the case says so).
    FluidVapourPressureFn LiquidVapourPressure;

    // True when every hook of the heat and mole balance is installed.
    bool HasBalance() const {
        return HWB_CheckInput && HWB_CheckFlows && HWB_SimStart && MolHeatBalance &&
               HWB_VesselSplits && HWB_Report;
    }
};

// The installed hooks (empty until the subsystems install theirs).
extern RunHooks gRunHooks;

// What HWB_BalanceAndSplit gives when a balance failed, or a vessel's split.
inline constexpr int32_t kBalanceStepFailed = -1;
inline constexpr int32_t kSplitStepFailed = -2;

// How the check of the flows begins its text for a case that stands still (an Info).
inline constexpr const char kStandsStillLead[] = "Info ! ";

// Run-log texts of the missing services.
inline constexpr const char kNoBalanceText[] =
    "Error! Heat and mole balance is not available in this build.";
inline constexpr const char kNoReportText[] =
    "Warning! Hydraulics report is not available in this build; no report written.";

}  // namespace nolv
