// Whole hydraulic runs on generated networks of about 100, 1,000 and 7,700 unknowns: a grid of
// junctions and lines between one feed and one product, a tree of pumps, valves and lines, and
// a ring main with tees. Each network is written to a project file first; the timed run reads
// that file, solves it and writes the solved project, as nolv-run does. Reported per network
// (milliseconds): read_ms and write_ms with the file sizes (read_MB, write_MB), run_ms (the
// iteration), whole_ms (read + run + write), passes, and per pass prop_ms (property update),
// asm_ms (assembly), factor_ms (numeric factorisation and solve on the pass's analysis) with
// factor_entries (entries of the upper factor);
// analyses and pivoted count the pattern analyses and pivoting passes of the run. peak_MB is
// the process's peak so far: run one network alone for its own peak.
//
//   bench_run_networks [--benchmark_filter=Grid7700]

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "hydraulics/solver/hydr_solve.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/property_update.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/sparse_solver.h"
#include "model/new_project.h"
#include "model/project.h"
#include "platform/host.h"

namespace nolv {
namespace {

// Answers every question, shows nothing.
class SilentHost : public Host {
public:
    MsgAnswer MsgBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
        return MsgAnswer::OK;
    }
};

int32_t Line(double id, double len) {
    int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[i];
    p.Geom.Sch = "ID";
    p.Geom.ID.Input = std::to_string(id);
    p.Geom.Len = len;
    p.Geom.Eps.Input = "4.57E-05";
    p.LFIn = p.LFOut = 1;
    p.Liq.DenIn = p.Liq.DenOut = 1000;
    p.Liq.ViscIn = p.Liq.ViscOut = 1;
    p.OutIn = -1;
    return i;
}

void Fresh() {
    NewProject();
    gPipeData.assign(2, PipeDataRec{});
    gPipeData[1].Mat = "Steel";
    gPipeData[1].E = 4.57e-5;
    gCaseNo = "1";
    MaxIter = 300;
    soserror = 0.001;  // the default tolerance
    gDirData = (std::filesystem::temp_directory_path() / "nolv_bench").string() + "/";
}

int32_t Feed(int32_t line, const char* pin) {
    int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = line;
    gFeed[f].Pin.Input = pin;
    gFeed[f].DP.Input = "0";
    return f;
}

int32_t Product(int32_t line, const char* pout) {
    int32_t p = AddItem(Kind::Prod);
    gProd[p].Noz.Line = line;
    gProd[p].Pout.Input = pout;
    gProd[p].DP.Input = "0";
    return p;
}

// n x n junctions; lines run right and down; the feed enters the top-left junction and the
// product leaves the bottom-right one. Unknowns 3n^2 - 2n + 6.
void BuildGrid(int n) {
    Fresh();
    auto junc = [n](int r, int c) { return r * n + c + 1; };
    ResizeKind(Kind::Junc, n * n);
    for (int i = 1; i <= n * n; ++i) gJunc[i] = gJunc[0];
    auto connect = [](int32_t line, int32_t from, int32_t to) {
        auto attach = [](auto& ports, int32_t line) {
            for (int k = 1; k <= 4; ++k)
                if (ports[k].Line == 0) return void(ports[k].Line = line);
        };
        if (from) attach(gJunc[from].NozOut, line);
        if (to) attach(gJunc[to].NozIn, line);
    };
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (c + 1 < n) connect(Line(0.1, 100), junc(r, c), junc(r, c + 1));
            if (r + 1 < n) connect(Line(0.1, 100), junc(r, c), junc(r + 1, c));
        }
    int32_t in = Line(0.3, 10), out = Line(0.3, 10);
    connect(in, 0, junc(0, 0));
    connect(out, junc(n - 1, n - 1), 0);
    Feed(in, "1000");
    Product(out, "100");
}

// A pump feeding a binary tree of depth d: every branch is line - valve - line, with a
// booster pump ahead of the valve on the two top levels and a second valve ahead of every
// product.
int32_t ValveAfter(int32_t inLine, const char* open, double id) {
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = inLine;
    gValve[v].Cv.Input = "400";
    gValve[v].Open.Input = open;
    gValve[v].Psat.Input = "-99";
    int32_t out = Line(id, 50);
    gValve[v].NozOut.Line = out;
    return out;
}

int32_t PumpAfter(int32_t inLine, const char* dp, double id) {
    int32_t p = AddItem(Kind::Pump);
    gPump[p].NozIn.Line = inLine;
    gPump[p].DP.Input = dp;
    int32_t out = Line(id, 20);
    gPump[p].NozOut.Line = out;
    return out;
}

void BuildTree(int depth) {
    Fresh();
    int32_t l0 = Line(0.3, 20);
    Feed(l0, "100");
    int32_t l1 = PumpAfter(l0, "900", 0.3);
    std::function<void(int32_t, int, double)> grow = [&](int32_t inLine, int level, double id) {
        if (level == depth) {
            Product(ValveAfter(inLine, "80", id), "50");
            return;
        }
        int32_t j = AddItem(Kind::Junc);
        gJunc[j].NozIn[1].Line = inLine;
        for (int b = 1; b <= 2; ++b) {
            int32_t a = Line(id, 50);
            gJunc[j].NozOut[b].Line = a;
            if (level < 2) a = PumpAfter(a, "100", id);
            grow(ValveAfter(a, b == 1 ? "60" : "40", id), level + 1, id * 0.8);
        }
    };
    grow(l1, 0, 0.25);
}

// A ring of n tees: run connections 1 (in) and 3 (out) chain the ring; the feed enters tee 1's
// branch, every other tee's branch line ends in a product.
void BuildRing(int n) {
    Fresh();
    ResizeKind(Kind::Tee, n);
    for (int i = 1; i <= n; ++i) gTee[i] = gTee[0];
    for (int i = 1; i <= n; ++i) {
        int32_t l = Line(0.4, 50);
        gTee[i].NozOut[3].Line = l;
        gTee[i % n + 1].NozIn[1].Line = l;
    }
    int32_t in = Line(0.4, 10);
    gTee[1].NozIn[2].Line = in;
    Feed(in, "800");
    for (int i = 2; i <= n; ++i) {
        int32_t b = Line(0.01, 30);
        gTee[i].NozOut[2].Line = b;
        Product(b, "700");
    }
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double FileMB(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0.0 : static_cast<double>(size) / 1e6;
}

void RunNetwork(benchmark::State& state, void (*build)(int), int size) {
    SilentHost silent;
    ScopedHost scope(silent);
    using clock = std::chrono::steady_clock;
    std::filesystem::create_directories(std::filesystem::temp_directory_path() / "nolv_bench");
    const std::string dir = (std::filesystem::temp_directory_path() / "nolv_bench").string() + "/";
    const std::string project = dir + "network.hnx", solved = dir + "network.solved.hnx";
    RunSummary s;
    double read = 0, run = 0, write = 0;
    int32_t analyses = 0, pivoted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build(size);
        if (!WriteDataFile(project)) state.SkipWithError("project not written");
        Fresh();
        const int32_t analysesBefore = PassAnalysis().Analyses();
        const int32_t pivotedBefore = PassAnalysis().PivotedPasses();
        state.ResumeTiming();
        auto t0 = clock::now();
        if (!ReadDataFile(false, project, -1)) state.SkipWithError("project not read");
        auto t1 = clock::now();
        s = Hydr_Sim(1);
        auto t2 = clock::now();
        if (!WriteDataFile(solved)) state.SkipWithError("solved project not written");
        auto t3 = clock::now();
        read += Ms(t1 - t0), run += Ms(t2 - t1), write += Ms(t3 - t2);
        analyses = PassAnalysis().Analyses() - analysesBefore;
        pivoted = PassAnalysis().PivotedPasses() - pivotedBefore;
    }
    const double iters = static_cast<double>(state.iterations());
    // More passes, timed piece by piece, on the solved state with the run's pattern.
    const int reps = 5;
    double prop = 0, assemble = 0, factor = 0;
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
    state.counters["prop_ms"] = prop / reps;
    state.counters["asm_ms"] = assemble / reps;
    state.counters["factor_ms"] = factor / reps;
    state.counters["factor_entries"] = static_cast<double>(stats.factorEntries);
    state.counters["peak_MB"] = PeakMB();
}

}  // namespace
}  // namespace nolv

using nolv::BuildGrid;
using nolv::BuildRing;
using nolv::BuildTree;
using nolv::RunNetwork;

// Sizes (unknowns): grid 6 -> 102, 18 -> 942, 51 -> 7,707; tree depth 3, 6, 9; ring 14 -> 98,
// 143 -> 1,001, 1100 -> 7,700. The counter "unknowns" reports each network's exact size.
BENCHMARK_CAPTURE(RunNetwork, Grid100, BuildGrid, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Grid1000, BuildGrid, 18)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Tree100, BuildTree, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Tree1000, BuildTree, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Ring100, BuildRing, 14)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Ring1000, BuildRing, 143)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunNetwork, Tree7700, BuildTree, 9)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(RunNetwork, Ring7700, BuildRing, 1100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(RunNetwork, Grid7700, BuildGrid, 51)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
