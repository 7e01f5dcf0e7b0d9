// Cost of one line's pressure drop per call, as the solver pays it once per line and pass.
#include <benchmark/benchmark.h>

#include <string>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/pipe_dp.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"

namespace {

using namespace nolv;

// Builds a line whose phase properties are the same at inlet, average and outlet; only the total
// density varies along it. A single-phase line comes from lf at 1 or 0, with the density of the
// absent phase passed as 0.
PipeRec BenchLine(double w, double lf, double rhoL, double rhoG) {
    PipeRec line;
    line.Tot.Flow.Calc = w;
    line.LFAvg = line.LFIn = line.LFOut = lf;
    line.Liq.DenAvg = line.Liq.DenIn = line.Liq.DenOut = rhoL;
    line.Liq.ViscAvg = line.Liq.ViscIn = line.Liq.ViscOut = 1;
    line.Vap.DenAvg = line.Vap.DenIn = line.Vap.DenOut = rhoG;
    line.Vap.ViscAvg = line.Vap.ViscIn = line.Vap.ViscOut = 0.012;
    line.Tot.DenAvg = DensityFunc(lf, rhoG, rhoL);
    // Density falls along the line: an average of 100 gives 110 at the inlet and 90 at the outlet,
    // so the two ends differ for the acceleration methods.
    line.Tot.DenIn = line.Tot.DenAvg * 1.1;
    line.Tot.DenOut = line.Tot.DenAvg * 0.9;
    line.Tot.Visc = Viscosity(lf, 0.012, 1, rhoG, rhoL);
    line.Geom.ID.Calc = line.Geom.IDH.Calc = 0.1023;
    line.Geom.Eps.Calc = 4.57e-5;
    line.Geom.Len = 250;
    line.Geom.Fac = 1;
    line.Geom.Fit.FitLD = 120;
    line.Geom.Fit.FitK = 1.5;
    return line;
}

// The methods are globals that outlive a benchmark, so each benchmark calls this before Run;
// otherwise it would be timed with the choices of the one before.
void SetMethods(const char* twoPhase, const char* holdUp, const char* accel) {
    gRunning = -1;
    Patm = 101.325;
    MethodCompFlow = "Isothermal";
    MethodTwoPhaseFlow = twoPhase;
    MethodDuklerHoldUp = holdUp;
    MethodDuklerF = 0;
    MethoddPAccel = accel;
    MethodFit = "Crane";
    MethodfT = -1;
}

// The line is a copy made once per benchmark, not once per iteration.
void Run(benchmark::State& state, PipeRec line) {
    for (auto _ : state) {
        // Both 0.1023 arguments repeat the ID and IDH set in BenchLine; change them together.
        benchmark::DoNotOptimize(PipeW2(line, 0.1023, 0.1023, "W2"));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PipeW2_Liquid(benchmark::State& state) {
    SetMethods("Homogeneous", "Hughmark", "Homogeneous");
    Run(state, BenchLine(36, 1, 1000, 0));
}

void BM_PipeW2_IsothermalGas(benchmark::State& state) {
    SetMethods("Homogeneous", "Hughmark", "Homogeneous");
    Run(state, BenchLine(5, 0, 0, 7));
}

void BM_PipeW2_TwoPhase(benchmark::State& state) {
    static const char* const kMethods[] = {"Homogeneous",         "Dukler",   "Beggs-Brill",
                                           "Lockhart-Martinelli", "Chisholm", "Chenoweth-Martin"};
    // The first argument indexes kMethods unchecked, so the registered range must stay within 0 to
    // 5. Arguments 2 and 1 give "Beggs-Brill + Hughmark accel".
    const char* method = kMethods[state.range(0)];
    SetMethods(method, "Hughmark", state.range(1) ? "Hughmark" : "Homogeneous");
    state.SetLabel(std::string(method) + (state.range(1) ? " + Hughmark accel" : ""));
    Run(state, BenchLine(20, 0.9, 800, 10));
}

void BM_PipeW2_DuklerGPSA(benchmark::State& state) {
    SetMethods("Dukler", "GPSA", "GPSA");
    Run(state, BenchLine(20, 0.9, 800, 10));
}

}  // namespace

BENCHMARK(BM_PipeW2_Liquid);
BENCHMARK(BM_PipeW2_IsothermalGas);
BENCHMARK(BM_PipeW2_TwoPhase)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}});
BENCHMARK(BM_PipeW2_DuklerGPSA);

BENCHMARK_MAIN();
