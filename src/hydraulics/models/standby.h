#pragma once
// Machines standing by. A pump or compressor that shut items cut off on one side from every
// feed, product and vessel carries nothing but their leak, whichever way the leak runs through
// it: it stands by at no flow of its own, and its curves are read at zero flow. Shut items are
// check valves with a reverse flow in their inlet line and valves the case shuts (a model row
// at an opening of 0 %). The cut-off side may hold lines, junctions, tees and any two-port
// item besides: a drain or vent point between the machine and its check valve, a shut hand
// bypass across the check valve. A line the case holds at no flow (a feed or product whose
// line's flow is typed 0) is no way on.

#include <cstdint>
#include <string>
#include <vector>

#include "model/kinds.h"

namespace nolv {

// An item of the network: its kind and index.
struct ItemRef {
    Kind kind = Kind::Pipe;
    int32_t index = 0;
    bool operator==(const ItemRef&) const = default;
};

// The shut items that cut machine `index` of kind `kind` (Kind::Pump or Kind::Comp) off on one
// side in case caseNo, its outlet side tried first; empty when the machine does not stand by.
// Reads the line flows and the valves' openings as the last pass left them.
std::vector<ItemRef> StandbyCutOff(Kind kind, int32_t index, int32_t caseNo);

// The shut items that cut line `line` off on one side in case caseNo from every feed, product
// and vessel, as StandbyCutOff walks: the line carries nothing but their leak (a case valves
// it off). Empty when both its ends reach one.
std::vector<ItemRef> LineCutOff(int32_t line, int32_t caseNo);

// LineCutOff of each of `lines` (true where it is not empty), the network walked and the shut
// items found once for all of them.
std::vector<char> LinesCutOff(const std::vector<int32_t>& lines, int32_t caseNo);

// True when case caseNo holds line `line` at no flow: its flow entry, read as the line's
// specification row reads it (an entry other than none, "V" or an equation "E"), is 0.
bool HeldAtNoFlow(int32_t line, int32_t caseNo);

// The shut items of StandbyCutOff as messages name them: "check valve NRV1", "check valve NRV1
// and valve HV1".
std::string ShutItemsText(const std::vector<ItemRef>& shut);

}  // namespace nolv
