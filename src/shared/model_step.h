#pragma once
// Guarded steps: a step that raises a fault is abandoned, the fault is logged under its
// caller's prefix (or passed over without a line), and the caller goes on with its next step.
// The models, the run driver, the network check, the balance and the drawing's commands all
// guard their steps here, each with its own guard: what it catches and what it logs.

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>

#include "platform/rt_error.h"

namespace nolv {

// Reports a run-time fault of a model through RunLog: prefix, number, " : ", description.
void ModelFault(std::string_view prefix, const RtError& e);
// The same for fault `number` with its standard description (RtErrorDescription).
void ModelFault(std::string_view prefix, int number);

// The faults a guarded step catches: a run-time fault (RtError) always; with kIndex also an
// index past the end of a container (std::out_of_range, taken as fault 9); with kIndexMemory
// also a failed allocation (std::bad_alloc, taken as fault 7). Any other exception leaves the
// step and its caller.
enum class StepCatches : uint8_t { kRunTime, kIndex, kIndexMemory };

// How a step is guarded: the faults it catches, and the prefix a caught fault is logged under
// (ModelFault); a quiet guard logs nothing. A prefix alone is a model's guard: run-time faults,
// logged.
struct StepGuard {
    constexpr StepGuard(std::string_view logPrefix, StepCatches what = StepCatches::kRunTime)
        : prefix(logPrefix), catches(what), logs(true) {}
    constexpr StepGuard(const char* logPrefix, StepCatches what = StepCatches::kRunTime)
        : StepGuard(std::string_view(logPrefix), what) {}
    // Catches the faults `what` names and passes over them without a line.
    static constexpr StepGuard Quiet(StepCatches what) {
        StepGuard g(std::string_view(), what);
        g.logs = false;
        return g;
    }

    std::string_view prefix;
    StepCatches catches;
    bool logs;
};

// The guard of a step whose faults are passed over: a run-time fault abandons it unlogged.
inline constexpr StepGuard kQuietStep = StepGuard::Quiet(StepCatches::kRunTime);

// Runs one step under `guard`. A fault it catches abandons the step (its target keeps its
// previous value) and is logged as the guard says; the caller goes on with its next step.
// Returns true when the step completed.
template <class Step>
bool ModelStep(const StepGuard& guard, Step&& step) {
    try {
        step();
        return true;
    } catch (const RtError& e) {
        if (guard.logs) ModelFault(guard.prefix, e);
    } catch (const std::out_of_range&) {
        if (guard.catches == StepCatches::kRunTime) throw;
        if (guard.logs) ModelFault(guard.prefix, kErrSubscript);
    } catch (const std::bad_alloc&) {
        if (guard.catches != StepCatches::kIndexMemory) throw;
        if (guard.logs) ModelFault(guard.prefix, kErrOutOfMemory);
    }
    return false;
}

// Runs a step that gives a value under `guard`: its value, or `fallback` when a fault the guard
// catches abandons it (logged as the guard says).
template <class T, class Step>
T ModelStepValue(const StepGuard& guard, T fallback, Step&& step) {
    ModelStep(guard, [&] { fallback = step(); });
    return fallback;
}

}  // namespace nolv
