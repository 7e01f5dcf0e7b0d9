#pragma once
// The property update before every solver pass: the derived properties of every line (end
// and mean densities, mixed transport properties, sizes, velocities, sonic velocity, fitting
// totals) and of the items the equation rows read (nozzle densities, static heads and
// entrance resistances, two-phase parameters of orifices and valves, machine head and power,
// static heads of exchangers and miscellaneous items, tee flow snapping, expander chokes).
//
// A run-time fault in a step is logged as "Error! In Hydr_Update Properties = " with its
// number and description; the field of that step keeps its value and the update goes on
// with the next step of the same item.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "hydraulics/models/flow_common.h"
#include "platform/short_text.h"
#include "shared/format_num.h"

namespace nolv {

struct PipeRec;

inline constexpr std::string_view kPropFaultPrefix = "Error! In Hydr_Update Properties = ";

// One guarded step of the property update.
template <class Step>
bool PropStep(Step&& step) {
    return ModelStep(kPropFaultPrefix, step);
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
// below 1 only the lines are updated.
void Hydr_UpdateProperties(int32_t pass, int32_t caseNo);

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
