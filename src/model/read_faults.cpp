/*
 * Keeps the faults, warnings and number texts left from reading the project's files, and writes
 * the first two to the run log.
 */
#include "model/read_faults.h"

#include "shared/run_log.h"

namespace nolv {

std::vector<std::string> gReadFaults;
std::vector<std::string> gReadWarnings;
std::map<std::string, std::string, std::less<>> gGenReadTexts;

const std::string* GenReadText(std::string_view keyword) {
    const auto it = gGenReadTexts.find(keyword);
    return it == gGenReadTexts.end() ? nullptr : &it->second;
}

void ClearReadFaults() {
    gReadFaults.clear();
    gReadWarnings.clear();
    gGenReadTexts.clear();
}

std::string ReadFaultsCountText(size_t n) {
    return std::to_string(n) + " project lines ignored";
}

std::string LogReadFaults() {
    // Warnings are logged before the test for faults, so they appear even when the result is
    // empty.
    for (const std::string& warning : gReadWarnings) RunLog("Warning! " + warning);
    if (gReadFaults.empty()) return {};
    for (const std::string& fault : gReadFaults) RunLog("Error! " + fault);
    return ReadFaultsCountText(gReadFaults.size());
}

}  // namespace nolv
