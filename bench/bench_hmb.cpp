// The heat and mole balance. BM_MolHeatBalance: one balance (five components: a sparse solve
// per component and one for the energies) over a chain of lines and valves that collects a side
// feed at a split every tenth segment; 500 to 4,000 lines. BM_SteamPass and BM_SteamAlone: one
// balance of steam lines that condense in cold air, with their heat losses calculated (the
// lines whose fluid crosses its dew point are marched). BM_Mode1Grid and BM_Mode3Grid: whole
// runs of mode 1 (hydraulics alone, properties flashed from the composition) and of mode 3
// (hydraulics with the balance in every pass from the second) on an n x n junction grid of a
// light hydrocarbon liquid (propane to n-heptane, SRK): two feeds at 1500 kPag on the top
// corners, lines right and down, a product at fixed flow on every junction of odd row and odd
// column, 100 t/h in all; n = 20, 30, 42 give 862, 1,967 and 3,887 lines. It reports passes,
// run_ms and, per pass, balance_ms (MolHeatBalance), vessel_ms (vessel splits), streams_ms
// (line-stream flashes) and hydraulics_ms (the rest of the pass), and the run's verdict as
// nolv-run would give it (exit, error_lines, and the label saying why a run is not clean; the
// benchmark writes the balance report but not the hydraulics report, whose findings are then
// not judged). Each grid is also left in
// /tmp/nolv_bench/hmb_grid<n>.hnx for `nolv-run --mode 3`. Run from the source folder
// (components from data/Lib/) or set NOLV_LIB to the library folder.
//
// In mode 1 the balance, vessel and stream times are 0 and hydraulics_ms is the whole pass.
//
//   bench_hmb [--benchmark_filter='Mode[13]Grid/42']

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_networks.h"
#include "datafile/data_file.h"
#include "hmb/hmb.h"
#include "hydraulics/solver/run_driver.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "run_verdict.h"
#include "shared/run_log.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace {

using namespace nolv;

// The component library: NOLV_LIB, else data/Lib/ of the source folder.
std::string LibFolder() {
    const char* lib = std::getenv("NOLV_LIB");
    return lib ? lib : "data/Lib/";
}

void LoadComponents(std::initializer_list<int32_t> comps) {
    gDirLib = LibFolder();
    gKompNo.fill(0);
    int k = 1;
    for (int32_t c : comps) gKompNo[static_cast<size_t>(k++)] = c;
    Komp_Load(gKompNo, gKomp, gKij);
}

int32_t NewLine(double w, std::initializer_list<double> x) {
    const int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[static_cast<size_t>(i)];
    p.Tot.Flow.Calc = w;
    p.TempIn = p.TempOut = 40;
    p.PresIn = p.PresOut = 1500;
    p.Geom.Q.Input = "1000";
    int k = 1;
    for (double v : x) p.XTot[static_cast<size_t>(k++)] = v;
    return i;
}

void Build(int32_t lines) {
    NewProject();
    LoadComponents({15, 16, 17, 18, 23});  // methane to n-hexane
    MethodFlash = "Nolv";
    double w = 10;
    int32_t last = NewLine(w, {0.5, 0.2, 0.1, 0.1, 0.1});
    gFeed[static_cast<size_t>(AddItem(Kind::Feed))].Noz.Line = last;
    int32_t seg = 0;
    while (nPipe + 3 <= lines) {
        if (++seg % 10 == 0) {
            const int32_t side = NewLine(1, {0.1, 0.1, 0.2, 0.3, 0.3});
            gFeed[static_cast<size_t>(AddItem(Kind::Feed))].Noz.Line = side;
            w += 1;
            const int32_t out = NewLine(w, {});
            JuncRec& j = gJunc[static_cast<size_t>(AddItem(Kind::Junc))];
            j.NozIn[1].Line = last;
            j.NozIn[2].Line = side;
            j.NozOut[1].Line = out;
            last = out;
        } else {
            const int32_t out = NewLine(w, {});
            ValveRec& v = gValve[static_cast<size_t>(AddItem(Kind::Valve))];
            v.NozIn.Line = last;
            v.NozOut.Line = out;
            last = out;
        }
    }
    gProd[static_cast<size_t>(AddItem(Kind::Prod))].Noz.Line = last;
}

void BM_MolHeatBalance(benchmark::State& state) {
    gRunning = -1;
    Build(static_cast<int32_t>(state.range(0)));
    double first = 0;
    // A first balance that logs anything (components not found, a failed flash) is no
    // measurement of the normal path.
    if (MolHeatBalance(first) != 0 || !gRunLog.empty())
        state.SkipWithError(gRunLog.substr(0, 200).c_str());
    for (auto _ : state) {
        double err = 0;
        if (MolHeatBalance(err) != 0) state.SkipWithError("balance failed");
        gRunLog.clear();
        benchmark::DoNotOptimize(err);
    }
    state.counters["lines"] = nPipe;
    gRunning = 0;
}
BENCHMARK(BM_MolHeatBalance)->Arg(500)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A balance standing alone (HMB only) over a chain of hot water lines whose heat loss is
// calculated: 100 m each, U 10 W/m2/K, 10 t/h fed at 100 C in 20 C air, the lines never
// flashed. Each measured balance starts from that state again.
void BuildHotChain(int32_t lines) {
    NewProject();
    const char* lib = std::getenv("NOLV_LIB");
    gDirLib = lib ? lib : "data/Lib/";
    gKompNo.fill(0);
    gKompNo[1] = 2;  // water
    Komp_Load(gKompNo, gKomp, gKij);
    MethodFlash = "Nolv";
    MethodFlashK = "ANTOINE";
    MethodFlashH = "WS97";
    int32_t last = 0;
    for (int32_t i = 1; i <= lines; ++i) {
        const int32_t l = AddItem(Kind::Pipe);
        PipeRec& p = gPipe[static_cast<size_t>(l)];
        p.Tot.Flow.Calc = 10;
        p.PresIn = p.PresOut = 500;
        p.XTot[1] = 1;
        p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.1023;
        p.Geom.ODF = 0.1143;
        p.Geom.Len = 100;
        p.Geom.QFac = 1;
        p.Geom.TAmb = 20;
        p.Geom.UI.Input = "10";
        p.Geom.Q.Input.clear();
        if (last == 0) {
            gFeed[static_cast<size_t>(AddItem(Kind::Feed))].Noz.Line = l;
        } else {
            ValveRec& v = gValve[static_cast<size_t>(AddItem(Kind::Valve))];
            v.NozIn.Line = last;
            v.NozOut.Line = l;
        }
        last = l;
    }
    gProd[static_cast<size_t>(AddItem(Kind::Prod))].Noz.Line = last;
}

void ResetHotChain() {
    for (int32_t j = 1; j <= nPipe; ++j) {
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        p.TempIn = p.TempOut = 100;
        p.HIn = p.HOut = 0;
        p.FTIn = p.FTOut = 0;
        p.Geom.Q.Calc = 0;
        p.Geom.TSur = 0;
    }
}

void BM_MolHeatBalanceSettled(benchmark::State& state) {
    gRunning = -1;
    BuildHotChain(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ResetHotChain();
        state.ResumeTiming();
        double err = 0;
        if (MolHeatBalanceSettled(err) != 0 || !gRunLog.empty())
            state.SkipWithError(gRunLog.substr(0, 200).c_str());
        gRunLog.clear();
        benchmark::DoNotOptimize(err);
    }
    state.counters["lines"] = nPipe;
    state.counters["outlet_C"] = gPipe[static_cast<size_t>(nPipe)].TempOut;
    gRunning = 0;
}
BENCHMARK(BM_MolHeatBalanceSettled)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Steam lines that condense: 1 t/h of steam at 200 C and 1000 kPag in 0.1 m bore in 10 C air
// (U 10 W/m2/K), every loss calculated (by `method`). Shape::Chain: `lines` lines of 1,500 m in
// all, joined by valves; about two thirds of the chain condenses (its lines hold two phases at
// both ends, one holds the dew point and one the bubble point), the rest carries condensate
// cooling to about 57 C.
// Shape::Apart: `lines` lines of 200 m side by side, each from a feed to a product, each
// condensing part way (its dew point on the way: each is marched).
enum class Shape { Chain, Apart };

void BuildSteam(int32_t lines, const char* method, Shape shape) {
    BuildHotChain(shape == Shape::Chain ? lines : 1);
    const PipeRec line = gPipe[1];
    for (int32_t j = 2; shape == Shape::Apart && j <= lines; ++j) {
        const int32_t l = AddItem(Kind::Pipe);
        gPipe[static_cast<size_t>(l)] = line;
        gFeed[static_cast<size_t>(AddItem(Kind::Feed))].Noz.Line = l;
        gProd[static_cast<size_t>(AddItem(Kind::Prod))].Noz.Line = l;
    }
    MethodQLoss = method;
    for (int32_t j = 1; j <= nPipe; ++j) {
        PipeRec& p = gPipe[static_cast<size_t>(j)];
        p.Tot.Flow.Calc = 1;
        p.PresIn = p.PresOut = 1000;
        p.TempIn = p.TempOut = 200;
        p.HIn = p.HOut = 0;
        p.FTIn = shape == Shape::Apart || j == 1 ? 1 : 0;
        p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.1;
        p.Geom.Len = shape == Shape::Chain ? 1500.0 / lines : 200;
        p.Geom.TAmb = 10;
    }
}

// Balances of a combined run's passes until the lines' ends have settled, so the measured
// ones start from ends that carry the losses.
void SettleSteam() {
    for (int k = 0; k < 40; ++k) {
        double err = 0;
        if (MolHeatBalance(err) != 0) return;
        FlashAllLineStreams();
    }
}

void SteamCounters(benchmark::State& state) {
    if (gRunLog.find("Error!") != std::string::npos)
        state.SkipWithError(gRunLog.substr(0, 200).c_str());
    gRunLog.clear();
    int32_t apart = 0;
    for (int32_t j = 1; j <= nPipe; ++j)
        apart += LineEndPhases(gPipe[static_cast<size_t>(j)]) == EndPhases::Apart;
    state.counters["lines"] = nPipe;
    state.counters["apart"] = apart;
    state.counters["outlet_C"] = gPipe[static_cast<size_t>(nPipe)].TempOut;
    state.counters["outlet_LF"] = gPipe[static_cast<size_t>(nPipe)].LFOut;
}

// One pass's balance of a combined run and its line-stream flashes.
void BM_SteamPass(benchmark::State& state, const char* method, Shape shape) {
    gRunning = -1;
    BuildSteam(static_cast<int32_t>(state.range(0)), method, shape);
    SettleSteam();
    gRunLog.clear();
    for (auto _ : state) {
        double err = 0;
        if (MolHeatBalance(err) != 0) {
            state.SkipWithError(("balance failed: " + gRunLog.substr(0, 300)).c_str());
            break;
        }
        FlashAllLineStreams();
        benchmark::DoNotOptimize(err);
    }
    SteamCounters(state);
    gRunning = 0;
}
BENCHMARK_CAPTURE(BM_SteamPass, ChainNTU, "NTU", Shape::Chain)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SteamPass, ChainDirect, "Direct", Shape::Chain)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SteamPass, ApartNTU, "NTU", Shape::Apart)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// A balance alone from the settled lines (each measured one starts from that state again).
void BM_SteamAlone(benchmark::State& state, Shape shape) {
    gRunning = -1;
    BuildSteam(static_cast<int32_t>(state.range(0)), "NTU", shape);
    SettleSteam();
    const std::vector<PipeRec> start(gPipe.begin(), gPipe.end());
    gRunLog.clear();
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(start.begin(), start.end(), gPipe.begin());
        state.ResumeTiming();
        double err = 0;
        if (MolHeatBalanceSettled(err) != 0) {
            state.SkipWithError(("balance failed: " + gRunLog.substr(0, 300)).c_str());
            break;
        }
        benchmark::DoNotOptimize(err);
    }
    SteamCounters(state);
    gRunning = 0;
}
BENCHMARK_CAPTURE(BM_SteamAlone, Chain, Shape::Chain)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SteamAlone, Apart, Shape::Apart)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The light hydrocarbon grid of n (bench_networks.h), components from the library folder.
void BuildHcGrid(int n) {
    bench::BuildHcGrid(n, LibFolder());
}

// A whole run of the hydrocarbon grid in one mode (1: hydraulics alone, 3: with the balance).
void RunHcGrid(benchmark::State& state, int32_t mode) {
    using clock = std::chrono::steady_clock;
    HeadlessHost yes(MsgAnswer::Yes);
    ScopedHost scope(yes);
    const int n = static_cast<int>(state.range(0));
    std::filesystem::create_directories(std::filesystem::temp_directory_path() / "nolv_bench");
    double balance = 0, vessel = 0, streams = 0, run = 0;
    int32_t balances = 0, passes = 0;
    bool converged = false;
    bench::RunVerdict verdict;
    for (auto _ : state) {
        state.PauseTiming();
        BuildHcGrid(n);
        WriteDataFile(gDirData + "hmb_grid" + std::to_string(n) + ".hnx");
        InstallHmb();
        const auto bal = gRunHooks.MolHeatBalance;
        const auto split = gRunHooks.HWB_VesselSplits;
        const auto balSplit = gRunHooks.HWB_BalanceAndSplit;
        gRunHooks.MolHeatBalance = [&, bal](double& err) {
            const auto t0 = clock::now();
            const int32_t rc = bal(err);
            balance += std::chrono::duration<double, std::milli>(clock::now() - t0).count();
            ++balances;
            return rc;
        };
        // The driver balances through this hook where it is set (the splits' own balances
        // are then counted within it).
        if (balSplit)
            gRunHooks.HWB_BalanceAndSplit = [&, balSplit](double& err, bool alone) {
                const auto t0 = clock::now();
                const int32_t rc = balSplit(err, alone);
                balance += std::chrono::duration<double, std::milli>(clock::now() - t0).count();
                ++balances;
                return rc;
            };
        gRunHooks.HWB_VesselSplits = [&, split](double& err, int32_t flags) {
            const auto t0 = clock::now();
            const int32_t rc = split(err, flags);
            (flags & 1 ? streams : vessel) +=
                std::chrono::duration<double, std::milli>(clock::now() - t0).count();
            return rc;
        };
        state.ResumeTiming();
        const auto t0 = clock::now();
        const RunSummary s = Hydr_Sim(mode);
        run += std::chrono::duration<double, std::milli>(clock::now() - t0).count();
        passes += s.cases.empty() ? 0 : s.cases[0].passes;
        converged = !s.cases.empty() && s.cases[0].converged;
        state.PauseTiming();
        verdict = bench::JudgeRun(s);
        state.ResumeTiming();
        if (!converged) state.SkipWithError(s.verdict.c_str());
    }
    InstallHmb();
    const double iters = static_cast<double>(state.iterations());
    const double perPass = passes > 0 ? 1.0 / passes : 0;
    state.counters["lines"] = nPipe;
    state.counters["passes"] = passes / iters;
    state.counters["converged"] = converged;
    state.counters["run_ms"] = run / iters;
    state.counters["balance_ms"] = balances > 0 ? balance / balances : 0;
    state.counters["vessel_ms"] = vessel * perPass;
    state.counters["streams_ms"] = streams * perPass;
    state.counters["hydraulics_ms"] = (run - balance - vessel - streams) * perPass;
    state.counters["peak_MB"] = bench::PeakMB();
    bench::ShowVerdict(state, verdict);
}

void BM_Mode1Grid(benchmark::State& state) {
    RunHcGrid(state, 1);
}
void BM_Mode3Grid(benchmark::State& state) {
    RunHcGrid(state, 3);
}
BENCHMARK(BM_Mode1Grid)->Arg(20)->Arg(30)->Arg(42)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Mode3Grid)->Arg(20)->Arg(30)->Arg(42)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
