// Whole hydraulic runs on generated networks of about 100, 1,000 and 7,700 unknowns: a grid of
// junctions and lines between one feed and one product, a tree of pumps, valves and lines, and
// a ring main with tees. Each network is written to a project file first; the timed run reads
// that file, solves it and writes the solved project, as nolv-run does. Reported per network
// (milliseconds): read_ms and write_ms with the file sizes (read_MB, write_MB), run_ms (the
// iteration), whole_ms (read + run + write), passes, and per pass prop_ms (property update),
// asm_ms (assembly), factor_ms (numeric factorisation and solve on the pass's analysis) with
// factor_entries (entries of the upper factor), each the mean of 20 repeats, and the least of
// them (prop_min_ms, asm_min_ms, factor_min_ms); exit and error_lines, the run's verdict as
// nolv-run would give it (the label says why a run is not clean; the benchmark writes no report,
// so the reports' findings are not judged);
// analyses and pivoted count the pattern analyses and pivoting passes of the run; read_faults,
// run_faults and write_faults the page faults of each phase (on these virtual machines a
// fresh 4 KB page costs several microseconds, so they explain much of the wall time). peak_MB is
// the process's peak so far: run one network alone for its own peak.
//
//   bench_run_networks [--benchmark_filter=Grid7700]

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_networks.h"
#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/hydr_solve.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/property_update.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/sparse_solver.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "run_verdict.h"

namespace nolv {
namespace {

using namespace bench;

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

double FileMB(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0.0 : static_cast<double>(size) / 1e6;
}

void RunBuilt(benchmark::State& state, const std::function<void()>& build,
              const std::string& label = "") {
    SilentHost silent;
    ScopedHost scope(silent);
    using clock = std::chrono::steady_clock;
    std::filesystem::create_directories(std::filesystem::temp_directory_path() / "nolv_bench");
    const std::string dir = (std::filesystem::temp_directory_path() / "nolv_bench").string() + "/";
    const std::string project = dir + "network.hnx", solved = dir + "network.solved.hnx";
    RunSummary s;
    RunVerdict verdict;
    double read = 0, run = 0, write = 0;
    double readFaults = 0, runFaults = 0, writeFaults = 0;
    int32_t analyses = 0, pivoted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build();
        if (!WriteDataFile(project)) state.SkipWithError("project not written");
        Fresh();
        const int32_t analysesBefore = PassAnalysis().Analyses();
        const int32_t pivotedBefore = PassAnalysis().PivotedPasses();
        state.ResumeTiming();
        const long f0 = MinorFaults();
        auto t0 = clock::now();
        if (!ReadDataFile(false, project, -1)) state.SkipWithError("project not read");
        auto t1 = clock::now();
        const long f1 = MinorFaults();
        s = Hydr_Sim(1);
        auto t2 = clock::now();
        const long f2 = MinorFaults();
        if (!WriteDataFile(solved)) state.SkipWithError("solved project not written");
        auto t3 = clock::now();
        const long f3 = MinorFaults();
        state.PauseTiming();
        verdict = JudgeRun(s);
        state.ResumeTiming();
        readFaults += f1 - f0, runFaults += f2 - f1, writeFaults += f3 - f2;
        read += Ms(t1 - t0), run += Ms(t2 - t1), write += Ms(t3 - t2);
        analyses = PassAnalysis().Analyses() - analysesBefore;
        pivoted = PassAnalysis().PivotedPasses() - pivotedBefore;
    }
    const double iters = static_cast<double>(state.iterations());
    // More passes, timed piece by piece, on the solved state with the run's pattern.
    const int reps = 20;
    double prop = 0, assemble = 0, factor = 0;
    // The least of the repeats as well: on a shared machine the mean follows the neighbours.
    double propMin = 1e300, assembleMin = 1e300, factorMin = 1e300;
    SparseMatrix m;
    SolveAnalysis analysis;
    SolveStats stats;
    Matrix_Setup(kSetupAssemble, 1, m);
    SolveMatrix(m, analysis, &stats);
    for (int r = 0; r < reps; ++r) {
        auto t0 = clock::now();
        Hydr_UpdateProperties(2, 1);
        auto t1 = clock::now();
        Matrix_Setup(kSetupAssemble, 1, m);
        auto t2 = clock::now();
        SolveMatrix(m, analysis);
        auto t3 = clock::now();
        prop += Ms(t1 - t0), assemble += Ms(t2 - t1), factor += Ms(t3 - t2);
        propMin = std::min(propMin, Ms(t1 - t0));
        assembleMin = std::min(assembleMin, Ms(t2 - t1));
        factorMin = std::min(factorMin, Ms(t3 - t2));
    }
    state.counters["unknowns"] = nVar;
    state.counters["passes"] = s.cases.empty() ? 0 : s.cases[0].passes;
    state.counters["converged"] = !s.cases.empty() && s.cases[0].converged;
    state.counters["analyses"] = analyses;
    state.counters["pivoted"] = pivoted;
    state.counters["read_ms"] = read / iters;
    state.counters["read_MB"] = FileMB(project);
    state.counters["run_ms"] = run / iters;
    state.counters["write_ms"] = write / iters;
    state.counters["write_MB"] = FileMB(solved);
    state.counters["whole_ms"] = (read + run + write) / iters;
    state.counters["read_faults"] = readFaults / iters;
    state.counters["run_faults"] = runFaults / iters;
    state.counters["write_faults"] = writeFaults / iters;
    state.counters["prop_ms"] = prop / reps;
    state.counters["asm_ms"] = assemble / reps;
    state.counters["factor_ms"] = factor / reps;
    state.counters["prop_min_ms"] = propMin;
    state.counters["asm_min_ms"] = assembleMin;
    state.counters["factor_min_ms"] = factorMin;
    state.counters["factor_entries"] = static_cast<double>(stats.factorEntries);
    state.counters["peak_MB"] = PeakMB();
    ShowVerdict(state, verdict, label);
}

void RunNetwork(benchmark::State& state, void (*build)(int), int size) {
    RunBuilt(state, [&] { build(size); });
}

// The plant grid of n x n junctions filled with a fluid.
void RunPlantGrid(benchmark::State& state, int n, Fluid fluid) {
    // 100 t/h of gas would choke the product lines: the gas grid carries a tenth of it.
    const double total = fluid == Fluid::kGas ? 10 : 100;
    RunBuilt(
        state, [&] { BuildPlantGrid(n, fluid, "1500", total); }, FluidName(fluid));
}

}  // namespace
}  // namespace nolv

using nolv::RunNetwork;
using nolv::RunPlantGrid;
using nolv::bench::BuildGrid;
using nolv::bench::BuildRing;
using nolv::bench::BuildTree;
using nolv::bench::Fluid;

// Sizes (unknowns): grid 6 -> 102, 18 -> 942, 51 -> 7,707; tree depth 3, 6, 9; ring 14 -> 98,
// 143 -> 1,001, 1100 -> 7,700. The counter "unknowns" reports each network's exact size.
BENCHMARK_CAPTURE(RunNetwork, Grid100, BuildGrid, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Grid1000, BuildGrid, 18)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Tree100, BuildTree, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Tree1000, BuildTree, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Ring100, BuildRing, 14)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Ring1000, BuildRing, 143)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Tree7700, BuildTree, 9)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(RunNetwork, Ring7700, BuildRing, 1100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(RunNetwork, Grid7700, BuildGrid, 51)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The plant grid (two feeds, a product at a fixed flow on every other junction of every other
// row) over fluids: 18 -> 1,185 unknowns, 42 -> 6,537 (46 -> 7,849). The time per pass
// (factor_ms, prop_ms, asm_ms) follows the size, whatever the fluid.
#define PLANT_GRID(name, n, fluid) \
    BENCHMARK_CAPTURE(RunPlantGrid, name, n, fluid)->Unit(benchmark::kMillisecond)->Iterations(1)
PLANT_GRID(Plant1200Water, 18, Fluid::kWater);
PLANT_GRID(Plant1200Light, 18, Fluid::kLightLiquid);
PLANT_GRID(Plant1200Gas, 18, Fluid::kGas);
PLANT_GRID(Plant1200TwoPhase, 18, Fluid::kTwoPhase);
PLANT_GRID(Plant6500Water, 42, Fluid::kWater);
PLANT_GRID(Plant6500Light, 42, Fluid::kLightLiquid);
PLANT_GRID(Plant6500Gas, 42, Fluid::kGas);
PLANT_GRID(Plant6500TwoPhase, 42, Fluid::kTwoPhase);

BENCHMARK_MAIN();
