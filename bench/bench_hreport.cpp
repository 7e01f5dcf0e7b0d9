// Writing the hydraulics report (every section) of a solved network of about 7,700 unknowns:
// a tree of pumps, valves, junctions and lines behind one feed, and a ring main of tees.
// The network is solved once; each iteration appends one case to a fresh report file.
// PlantLight42 is the light-liquid plant grid of 42 x 42 junctions (3,887 lines). The argument
// is the number of threads (0: every core).
// Counters: unknowns, lines, report size in MB, the process's peak memory, and the solve's
// verdict as nolv-run would give it before its reports (exit, error_lines; the label says why a
// run is not clean).
//
//   bench_hreport [--benchmark_filter=Ring]

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bench_networks.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/run_driver.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "platform/worker_pool.h"
#include "run_verdict.h"
#include "shared/files.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

using namespace bench;

void BuildLightPlant(int n) {
    BuildPlantGrid(n, Fluid::kLightLiquid);
}

void WriteReport(benchmark::State& state, void (*build)(int), int size) {
    SilentHost silent;
    ScopedHost scope(silent);
    build(size);
    std::string zero(1, '0');
    gCaseRpt.swap(zero);  // (assigning the literal trips a false -Wrestrict in GCC 12)
    const RunSummary run = Hydr_Sim(1);  // no report hook installed: solve only
    const RunVerdict verdict = JudgeRun(run);
    const std::string path = ExpandDirVars(gDirData) + "resulth.rtf";
    gRunning = -1;
    SetWorkerThreads(static_cast<int32_t>(state.range(0)));
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        Hydr_ReportRTF(1, "resulth.rtf");
        state.PauseTiming();
        bytes = static_cast<double>(std::filesystem::file_size(path));
        state.ResumeTiming();
    }
    gRunning = 0;
    SetWorkerThreads(0);
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.counters["unknowns"] = nVar;
    state.counters["lines"] = nPipe;
    state.counters["converged"] = !run.cases.empty() && run.cases[0].converged;
    state.counters["report_MB"] = bytes / 1e6;
    state.counters["peak_MB"] = PeakMB();
    state.counters["log_errors"] = gRunLog.find("Error! Writing") != std::string::npos;
    ShowVerdict(state, verdict);
}

}  // namespace
}  // namespace nolv

using nolv::WriteReport;
using nolv::bench::BuildRing;
using nolv::bench::BuildTree;

BENCHMARK_CAPTURE(WriteReport, Tree7700, BuildTree, 9)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(WriteReport, Ring7700, BuildRing, 1100)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(WriteReport, PlantLight42, nolv::BuildLightPlant, 42)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
