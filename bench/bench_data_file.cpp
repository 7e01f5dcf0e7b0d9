// Reading and writing the project file of the largest generated grid (7,707 unknowns, about
// 17 MB), apart from any run: ReadInput reads the project as written before the run, ReadSolved
// the solved project (full-precision numbers everywhere), Write writes the solved project.
// ReadSmallInput reads the input project of the grid of about 1,000 unknowns (2 MB).
// Read/PlantLight42 reads the light-liquid plant grid of 3,887 lines (13 MB) and
// Write/PlantLight42/T writes it solved, on T threads (0: every core).
// Bytes per second are the file's size over the time of one read or write.
//
//   bench_data_file [--benchmark_filter=Read]
//   valgrind --tool=callgrind bench_data_file --benchmark_filter=ReadInput   (instructions)

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_networks.h"
#include "datafile/data_file.h"
#include "hydraulics/solver/run_driver.h"
#include "platform/worker_pool.h"

namespace nolv {
namespace {

using namespace bench;

std::string BenchDir() {
    const auto dir = std::filesystem::temp_directory_path() / "nolv_bench";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// Writes the input project of the grid of n x n junctions to the bench folder as `name`.
std::string InputFile(int n, const char* name) {
    Fresh();
    BuildGrid(n);
    const std::string file = BenchDir() + name;
    WriteDataFile(file);
    return file;
}

// The grid's project file, before the run or solved; written once per program.
const std::string& ProjectFile(bool solved) {
    static const std::string input = InputFile(51, "data_file_input.hnx");
    if (!solved) return input;
    static const std::string out = [] {
        Fresh();
        ReadDataFile(false, input, -1);
        Hydr_Sim(1);
        const std::string file = BenchDir() + "data_file_solved.hnx";
        WriteDataFile(file);
        return file;
    }();
    return out;
}

void ReadFile(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        if (!ReadDataFile(false, file, -1)) state.SkipWithError("project not read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
    state.counters["peak_MB"] = PeakMB();
}

void Read(benchmark::State& state, bool solved) {
    SilentHost silent;
    ScopedHost scope(silent);
    ReadFile(state, ProjectFile(solved));
}

void ReadSmall(benchmark::State& state) {
    SilentHost silent;
    ScopedHost scope(silent);
    static const std::string file = InputFile(18, "data_file_small_input.hnx");
    ReadFile(state, file);
}

// The light-liquid plant grid of 42 x 42 junctions (3,887 lines, 13 MB).
void ReadPlantGrid(benchmark::State& state) {
    SilentHost silent;
    ScopedHost scope(silent);
    static const std::string file = [] {
        Fresh();
        BuildPlantGrid(42, Fluid::kLightLiquid);
        const std::string f = BenchDir() + "data_file_plant_light42.hnx";
        WriteDataFile(f);
        return f;
    }();
    ReadFile(state, file);
}

void Write(benchmark::State& state) {
    SilentHost silent;
    ScopedHost scope(silent);
    const std::string& solved = ProjectFile(true);
    Fresh();
    ReadDataFile(false, solved, -1);
    const std::string file = BenchDir() + "data_file_written.hnx";
    for (auto _ : state)
        if (!WriteDataFile(file)) state.SkipWithError("project not written");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
    state.counters["peak_MB"] = PeakMB();
}

// The solved light-liquid plant grid of 42 x 42 junctions (3,887 lines, a 14 MB project) written
// on state.range(0) threads (0: as many as there are cores).
void WritePlant(benchmark::State& state) {
    SilentHost silent;
    ScopedHost scope(silent);
    BuildPlantGrid(42, Fluid::kLightLiquid);
    Hydr_Sim(1);
    SetWorkerThreads(static_cast<int32_t>(state.range(0)));
    const std::string file = BenchDir() + "data_file_plant_light42.hnx";
    for (auto _ : state)
        if (!WriteDataFile(file)) state.SkipWithError("project not written");
    SetWorkerThreads(0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.counters["peak_MB"] = PeakMB();
}

}  // namespace
}  // namespace nolv

using nolv::Read;
using nolv::ReadPlantGrid;
using nolv::ReadSmall;
using nolv::Write;

BENCHMARK_CAPTURE(Read, ReadInput, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Read, ReadSolved, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadSmall)->Name("Read/ReadSmallInput")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReadPlantGrid)->Name("Read/PlantLight42")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Write)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(nolv::WritePlant)
    ->Name("Write/PlantLight42")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_MAIN();
