// One heat and mole balance (five components: a sparse solve per component and one for the
// energies) over a chain of lines and valves that collects a side feed at a split every tenth
// segment; 500 to 4,000 lines. Run from the source folder (components from data/Lib/) or set
// NOLV_LIB to the library folder.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "hmb/hmb.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/project.h"
#include "shared/run_log.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace {

using namespace nolv;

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
    const char* lib = std::getenv("NOLV_LIB");
    gDirLib = lib ? lib : "data/Lib/";
    gKompNo.fill(0);
    const int32_t comps[] = {15, 16, 17, 18, 23};  // methane to n-hexane
    for (int k = 0; k < 5; ++k) gKompNo[static_cast<size_t>(k + 1)] = comps[k];
    Komp_Load(gKompNo, gKomp, gKij);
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

}  // namespace

BENCHMARK_MAIN();
