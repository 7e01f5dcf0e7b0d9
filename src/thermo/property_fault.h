#pragma once
// The report of a property routine that traps its own run-time faults: "Error! Err = " with
// the fault's number and description, after which the routine returns 0.

#include "platform/rt_error.h"

namespace nolv {

void LogPropertyFault(const RtError& e);

}  // namespace nolv
