// Cost of the water and steam properties per call: each region's equation for one property,
// the entry with its region choice, the region 3 volume search, and the water transport
// routines with the volume they need. A flash of pure water pays these many times per step.
#include <benchmark/benchmark.h>

#include "shared/run_log.h"
#include "thermo/if97.h"
#include "thermo/water_transport.h"

namespace {

using namespace nolv;

// Sweeps a small grid so that no single state is cached by the branch predictor.
template <class F>
void Sweep(benchmark::State& state, double t0, double dt, double p0, double dp, F f) {
    int k = 0;
    for (auto _ : state) {
        double T = t0 + dt * (k % 16);
        double P = p0 + dp * ((k / 16) % 16);
        benchmark::DoNotOptimize(f(T, P));
        ++k;
    }
}

void BM_Region1Enthalpy(benchmark::State& s) {
    Sweep(s, 300, 20, 1, 5, [](double T, double P) { return IF97_Region1(T, P, kIF97Enthalpy); });
}
void BM_Region1SoundSpeed(benchmark::State& s) {
    Sweep(s, 300, 20, 1, 5, [](double T, double P) { return IF97_Region1(T, P, kIF97SoundSpeed); });
}
void BM_Region2Enthalpy(benchmark::State& s) {
    Sweep(s, 450, 30, 0.01, 0.05,
          [](double T, double P) { return IF97_Region2(T, P, kIF97Enthalpy); });
}
void BM_Region5Enthalpy(benchmark::State& s) {
    Sweep(s, 1100, 60, 0.1, 0.5,
          [](double T, double P) { return IF97_Region5(T, P, kIF97Enthalpy); });
}
void BM_Region3Pressure(benchmark::State& s) {
    Sweep(s, 630, 10, 150, 35,
          [](double T, double rho) { return IF97_Region3(T, rho, kIF97Pressure); });
}
void BM_Region3VolumeSearch(benchmark::State& s) {
    Sweep(s, 660, 10, 40, 3, [](double T, double P) { return IF97_Region3Volume(T, P, 1); });
}
void BM_EntryLiquidVolume(benchmark::State& s) {
    Sweep(s, 280, 20, 1, 5, [](double T, double P) { return IF97(T, P, 0, kIF97Volume); });
}
void BM_EntryRegion3Enthalpy(benchmark::State& s) {
    Sweep(s, 630, 5, 40, 3, [](double T, double P) { return IF97(T, P, 0, kIF97Enthalpy); });
}
void BM_SteamViscosityWithVolume(benchmark::State& s) {
    Sweep(s, 400, 20, 0.1, 0.05, [](double T, double P) {
        double v = IF97(T, P, 1, kIF97Volume);
        return vistd97(T, 1 / v);
    });
}
void BM_WaterConductivity(benchmark::State& s) {
    Sweep(s, 300, 20, 900, 5, [](double T, double rho) { return tcontd97(T, rho); });
}

BENCHMARK(BM_Region1Enthalpy);
BENCHMARK(BM_Region1SoundSpeed);
BENCHMARK(BM_Region2Enthalpy);
BENCHMARK(BM_Region5Enthalpy);
BENCHMARK(BM_Region3Pressure);
BENCHMARK(BM_Region3VolumeSearch);
BENCHMARK(BM_EntryLiquidVolume);
BENCHMARK(BM_EntryRegion3Enthalpy);
BENCHMARK(BM_SteamViscosityWithVolume);
BENCHMARK(BM_WaterConductivity);

}  // namespace

int main(int argc, char** argv) {
    nolv::gRunning = -1;  // messages to the buffer, never a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
