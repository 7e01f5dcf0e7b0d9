#pragma once
// The models' way of reporting a run-time fault: the step that raised it is abandoned and the
// fault is logged under the model's prefix, so a run goes on with the model's next step.

#include <string_view>

#include "platform/rt_error.h"

namespace nolv {

// Reports a run-time fault of a model through RunLog: prefix, number, " : ", description.
void ModelFault(std::string_view prefix, const RtError& e);

// Runs one step of a model. A run-time fault in it is reported with the model's prefix and
// the step is abandoned (its target keeps its previous value); the model goes on with its
// next step. Returns true when the step completed.
template <class Step>
bool ModelStep(std::string_view prefix, Step&& step) {
    try {
        step();
        return true;
    } catch (const RtError& e) {
        ModelFault(prefix, e);
        return false;
    }
}

}  // namespace nolv
