#pragma once
// The property update before every solver pass: the derived properties of every line (end
// and mean densities, mixed transport properties, sizes, velocities, sonic velocity, fitting
// totals) and of the items the equation rows read (nozzle densities, static heads and
// entrance resistances, two-phase parameters of orifices and valves, machine head and power,
// static heads of exchangers and miscellaneous items, tee flow snapping, expander chokes).
//
// A fault in a step (a run-time fault, an index out of range, an allocation that failed) is
// logged as "Error! In Hydr_Update Properties = " with its number and description; the field
// of that step keeps its value and the update goes on with the next step of the same item, so
// that no fault of one step skips the steps after it.
//
// A few steps only the first pass of a case makes (FirstPassStep): the values typed for the case
// (a line's inside diameter or nominal size, an orifice's beta, a valve's opening and Cv) and
// the machines' curves. No later pass sets what they set, so one that fails leaves every later
// pass on the values before the case: the update names it to its caller, which ends the case.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "platform/short_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"

namespace nolv {

struct PipeRec;

inline constexpr std::string_view kPropFaultPrefix = "Error! In Hydr_Update Properties = ";

inline constexpr StepGuard kPropStep(kPropFaultPrefix, StepCatches::kIndexMemory);

// One guarded step of the property update.
template <class Step>
bool PropStep(Step&& step) {
    return ModelStep(kPropStep, step);
}

// Notes a step only the first pass makes that did not complete: the item the run log names
// (RunLogItem) and `sets`, what the step sets, for Hydr_UpdateProperties to give its caller.
void NoteFirstPassStepFailed(const char* sets);

// A step only the first pass of a case makes, guarded as every step; one that fails is also
// noted (NoteFirstPassStepFailed). True when it completed.
template <class Step>
bool FirstPassStep(const char* sets, Step&& step) {
    if (PropStep(step)) return true;
    NoteFirstPassStepFailed(sets);
    return false;
}

// StrVal of an input text that many lines share (roughness, diameter, saturation pressure):
// the value of the last text is kept for the next call with the same text (a text longer than
// the memo holds is read each time). Kept per thread, so without a destructor (ShortText).
class InputValueMemo {
  public:
    double operator()(std::string_view text) {
        if (!text_.Holds(text)) {
            text_.Clear();
            value_ = StrVal(text);
            text_.Assign(text);
        }
        return value_;
    }

  private:
    ShortText<40> text_;
    double value_ = 0;
};
static_assert(std::is_trivially_destructible_v<InputValueMemo>, "kept per thread");

// Refreshes every derived property before a pass. pass is 1 on the first pass of a case (and
// in the call after the line initialisation), caseNo the run case, 0 in that initial call:
// below 1 only the lines are updated. Returns the steps only the first pass makes that failed,
// each as its item and what it sets ("Valve CV1: Cv from its input"); empty when all were
// made. A fault that leaves the update itself (no room for a fault's message) leaves them
// unsaid: the caller takes an update that did not return as one whose steps were not all made.
std::vector<std::string> Hydr_UpdateProperties(int32_t pass, int32_t caseNo);

// The line block for line i.
void UpdateLineProperties(int32_t i, int32_t pass);

// Item blocks, each over its items in index order. A feed's or product's choke that the case's
// pass before found (pass above 1) holds while PipeChokeHeld says so.
void UpdateFeedProperties(int32_t pass, int32_t caseNo);
void UpdateProductProperties(int32_t pass, int32_t caseNo);
void UpdateOrificeProperties(int32_t pass, int32_t caseNo);
void UpdateValveProperties(int32_t pass, int32_t caseNo);
void UpdatePumpProperties(int32_t pass, int32_t caseNo);
void UpdateCompProperties(int32_t pass, int32_t caseNo);
void UpdateHXMiscElevation();
// The pumps' and compressors' head and power at the pressures and flows the last pass solved,
// their lines' densities at the machines' ends brought to those pressures first: for the
// balance of each pass of a combined run, which runs before the pass's update (that of the pass
// before found them a solve earlier; the first case's before any pressure was solved).
void UpdateMachinesOnSolve(int32_t caseNo);
// The vapour and mixture densities of one end of a line (its outlet end or its inlet end) at
// that end's pressure and temperature.
void UpdateEndDensity(PipeRec& p, bool outletEnd);
void UpdateVesselProperties(int32_t caseNo);
void UpdateTeeFlows();
void UpdateExpanderChokes();

// Static head of the fluid layers above a nozzle, kPa, as a drop in the direction of flow
// through it: outNoz = -1 the feed `item`; else inNoz = -1 the product `item`; else nozzle
// NozOut(outNoz) of vessel `item` when outNoz is not 0, otherwise NozIn(inNoz). Negative
// where fluid leaves a tank or vessel (outNoz not 0), positive where it enters. A fault gives 0.
double NozzleHead(int32_t item, int32_t inNoz, int32_t outNoz);

}  // namespace nolv
