#pragma once
// The members that most items share, read for an item of any kind without its record: a unit
// that needs no more of an item than its number, colour, selection flag, drawing orientation or
// ports includes this header instead of model/project.h and is not rebuilt when a record gains
// a field (docs/MAINTAINING.md, "What a change to a record rebuilds"). A solver pass's inner
// loop reads its records directly: these go through a switch over the kinds.
//
// idx is an index of the kind's array: 0 is the template; an index outside the array raises
// run-time fault 9. The caller checks whether idx is one of the items 1..n. The reads hand out
// values and const views; a caller that changes the member goes through the writer named for
// it (SetItemColour, ItemSelToWrite, ItemIkonToWrite, ForEachItemPortToWrite).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/kinds.h"

namespace nolv {

struct IkonRec;
struct PortRec;

// The records the kind's array holds, the template included: the count plus one, unless a
// caller set the count apart from the array.
int32_t KindRecords(Kind k);

// The item's number; nullptr for a kind without numbers (symbols).
const std::string* ItemNumber(Kind k, int32_t idx);
// The item's colour (every kind has one).
int32_t ItemColour(Kind k, int32_t idx);
void SetItemColour(Kind k, int32_t idx, int32_t colour);
// The item's selection flag (-1 selected); nullptr for a kind without one (symbols).
const int32_t* ItemSel(Kind k, int32_t idx);
int32_t* ItemSelToWrite(Kind k, int32_t idx);
// The item's orientation and label; nullptr for a kind without one (symbols).
const IkonRec* ItemIkon(Kind k, int32_t idx);
IkonRec* ItemIkonToWrite(Kind k, int32_t idx);

// Where a port sits on its item: the one nozzle of a feed or product, or the inlet or outlet
// side.
enum class PortSide { Only, In, Out };
// Calls f(side, slot, port) for every connection port of the item in ForEachPort's order (none
// for lines and symbols): the one nozzle of a feed or product, or the inlet side then the
// outlet side. slot is the port's index in its side's array, from element 0, and -1 for a side
// of one port. ForEachItemPortToWrite visits the same ports to change them.
void ForEachItemPort(Kind k, int32_t idx,
                     const std::function<void(PortSide, int32_t slot, const PortRec&)>& f);
void ForEachItemPortToWrite(Kind k, int32_t idx,
                            const std::function<void(PortSide, int32_t slot, PortRec&)>& f);

// The items at a line's two ends, each as its kind and index (index 0 where no item holds that
// end): the one it starts from (an item's outlet port, a feed's nozzle) and the one it ends at
// (an item's inlet port, a product's nozzle).
struct LineEndItems {
    std::pair<Kind, int32_t> from{Kind::Pipe, 0}, to{Kind::Pipe, 0};
};
// Those of every line of the project, by the line's index (element 0 unused), for a walk along
// or against the flows. A port that names no line of the project is passed over.
std::vector<LineEndItems> EveryLineEnds();

}  // namespace nolv
