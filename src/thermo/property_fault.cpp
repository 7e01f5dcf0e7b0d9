#include "thermo/property_fault.h"

#include <string>

#include "shared/run_log.h"

namespace nolv {

void LogPropertyFault(const RtError& e) {
    RunLog("Error! Err = " + std::to_string(e.number()) + " : " + e.description());
}

}  // namespace nolv
