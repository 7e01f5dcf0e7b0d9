#include "model/read_faults.h"

#include "shared/run_log.h"

namespace nolv {

std::vector<std::string> gReadFaults;

std::string ReadFaultsCountText(size_t n) {
    return std::to_string(n) + " project lines ignored";
}

std::string LogReadFaults() {
    if (gReadFaults.empty()) return {};
    for (const std::string& fault : gReadFaults) RunLog("Error! " + fault);
    return ReadFaultsCountText(gReadFaults.size());
}

}  // namespace nolv
