#pragma once
// The guard of a property routine that traps its own run-time faults: "Error! Err = " with the
// fault's number and description, after which the routine returns 0.

#include "shared/model_step.h"

namespace nolv {

inline constexpr StepGuard kPropertyFault("Error! Err = ");

}  // namespace nolv
