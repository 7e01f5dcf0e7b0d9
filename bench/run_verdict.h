#pragma once
// What nolv-run would make of a run that a benchmark made in its own process: the exit status
// and the error lines that decide it, so that a run that has become a refused one shows beside
// its time. Defined in run_verdict.cpp (nolv_bench_support); ShowVerdict puts it on a benchmark.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace nolv {
struct RunSummary;
}

namespace nolv::bench {

struct RunVerdict {
    int exit = 0;            // 0 a clean run, 1 any other run, 2 a result file not written
    int64_t errorLines = 0;  // the "Error!" lines that count: the run log's (but in the passes
                             // a converged case left behind) and the reports'
    std::string why;         // for a run that is not clean: its last counted "Error!" line of
                             // the run log, else the run's verdict
};

// The verdict of the run just made; reads the run log the run wrote.
RunVerdict JudgeRun(const RunSummary& run);

// Counters exit and error_lines; the label, after `label` (if any), says why a run is not clean.
inline void ShowVerdict(benchmark::State& state, const RunVerdict& v,
                        const std::string& label = "") {
    state.counters["exit"] = v.exit;
    state.counters["error_lines"] = static_cast<double>(v.errorLines);
    std::string text = label;
    if (v.exit != 0)
        text += (text.empty() ? "" : "; ") + ("exit " + std::to_string(v.exit) + ": " + v.why);
    if (!text.empty()) state.SetLabel(text);
}

}  // namespace nolv::bench
