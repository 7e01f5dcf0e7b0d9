#pragma once
// The texts of the project's items that may hold one entry per case ("5;6;0"), item by item,
// each named as the messages name it and marked with the runs that read it: those a hydraulic
// run alone (mode 1) passes over are the balance's (an exchanger's duty, a line's heat loss and
// its coefficient U), since mode 1 takes each line's temperatures and properties as given, the
// same in every case. A text that holds one number serves every case alike.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/input_domain.h"
#include "model/kinds.h"

namespace nolv {

struct CaseTextRef {
    Kind kind;
    int32_t item;
    std::string_view field;     // "duty", "pressure", "flow"
    std::string_view internal;  // the unit its numbers are held in ("" none)
    const std::string* text;
    Reader reader;  // Every, or Balance for those mode 1 passes over
};

// Calls f for every such text of items 1..n of every kind, in the kinds' order.
void ForEachCaseText(const std::function<void(const CaseTextRef&)>& f);

}  // namespace nolv
