// What nolv-run would make of a run made in the benchmark's process (run_verdict.h).

#include "run_verdict.h"

#include <fstream>
#include <string>

#include "hydraulics/solver/run_driver.h"
#include "shared/run_log.h"

namespace nolv::bench {

namespace {

// The last "Error!" line of a text file (the first, when `first`), from "Error!" on: a report's
// line carries the RTF words before it.
std::string LastErrorLine(const std::string& path, bool first = false) {
    std::ifstream in(path);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("Error!");
        if (at == std::string::npos) continue;
        found = line.substr(at);
        while (!found.empty() && (found.back() == '\r' || found.back() == '}')) found.pop_back();
        if (first) break;
    }
    return found;
}

}  // namespace

RunVerdict JudgeRun(const RunSummary& run) {
    RunVerdict v;
    v.errorLines = run.errorLines - run.errorLinesBeforeConvergence + run.reportErrorLines;
    if (!run.writeFaults.empty() || !run.logFault.empty()) {
        v.exit = 2;
        v.why = run.writeFaults.empty() ? RunLogPath() + ": " + run.logFault : run.writeFaults[0];
        return v;
    }
    if (RunClean(run)) return v;
    v.exit = 1;
    v.why = run.verdict;
    // The last error line of the run log is the one the final pass or the final results left
    // (the passes before convergence log theirs earlier); without one, a report's first.
    const std::string log = LastErrorLine(RunLogPath());
    if (!log.empty() && run.errorLines > run.errorLinesBeforeConvergence) {
        v.why = log;
    } else if (run.reportErrorLines > 0) {
        for (const char* report : {"resulth.rtf", "resultm.rtf"}) {
            const std::string line = LastErrorLine(DataFolder() + report, true);
            if (line.empty()) continue;
            v.why = line;
            break;
        }
    }
    return v;
}

}  // namespace nolv::bench
