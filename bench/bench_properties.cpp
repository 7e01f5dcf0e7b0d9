// Cost of the phase properties per call for a ten-component natural-gas liquid, as a flash pays
// them after every isothermal step: SRK enthalpy and entropy, liquid density, vapour Z,
// liquid and vapour viscosity and the surface tension.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model/globals.h"
#include "shared/run_log.h"
#include "thermo/density.h"
#include "thermo/enthalpy.h"
#include "thermo/komp_globals.h"
#include "thermo/transport.h"

namespace {

using namespace nolv;

// Rows of the starter component table: name, CAS, formula, then MW .. HVap in record order.
const char* const kRows[] = {
    "NITROGEN,7727-37-9,N2,28.0134,63.15,77.354996,126.192,3395.8,0.08941425,0.28938952,0.0372,0,"
    "807.89545,77.354996,0,29.424883,-0.0021700747,5.820124e-07,1.3053707e-08,-8.231318e-12,4,22."
    "911755,-181.61,-5.1551,0,5570",
    "CARBON "
    "DIOXIDE,124-38-9,CO2,44.0095,216.589,194.67,304.1282,7377.3,0.094118476,0.27458793,0.22394,"
    "816.41064,1180.6289,216.592,0,27.096834,0.011274411,1.2488323e-04,-1.9738535e-07,8.7800725e-"
    "11,3,-37.682693,3066.4314,0.15409836,-2.395445e-04,16371.694",
    "METHANE,74-82-8,CH4,16.04246,90.6934,111.667206,190.564,4599.2,0.09862781,0.28629032,0.01142,"
    "0,422.49933,111.667206,0,37.980465,-0.0746223,3.0189814e-04,-2.8327375e-07,9.0710786e-11,3,-9."
    "316692,438.69836,0.04544448,-1.472796e-04,8190",
    "ETHANE,74-84-0,C2H6,30.06904,90.356,184.56859,305.322,4872.2,0.14583878,0.2799019,0.0995,355."
    "02982,544.4183,184.56859,0,34.737823,-0.036808126,4.7059858e-04,-5.529949e-07,2.0678069e-10,3,"
    "-7.230908,536.85614,0.023738697,-5.4396547e-05,14690",
    "PROPANE,74-98-6,C3H8,44.09562,85.4,231.03625,369.89,4251.2,0.2,0.27646157,0.1521,505.7701,582."
    "5928,231.03625,0.08,31.985737,0.042661507,4.997823e-04,-6.562605e-07,2.560023e-10,3,-6.869593,"
    "664.4997,0.019328652,-3.9034683e-05,19040",
    "N-BUTANE,106-97-8,C4H10,58.1222,134.85,272.6599,425.125,3796,0.25492194,0.27376792,0.201,584."
    "3151,602.39417,272.6599,0,46.120323,0.046028864,6.6989625e-04,-8.7892187e-07,3.4371989e-10,3,-"
    "8.768831,1000.34656,0.021870121,-3.316215e-05,22440",
    "N-PENTANE,109-66-0,C5H12,72.14878,143.48,309.20935,469.7,3367.5,0.31152648,0.26862586,0.251,"
    "631.1043,621.7303,298.15,0,62.80745,-0.0030597223,9.849312e-04,-1.2420976e-06,4.7833104e-10,3,"
    "-10.357508,1224.1804,0.026396351,-3.5134788e-05,25790",
    "N-HEXANE,110-54-3,C6H14,86.17536,177.88,341.86563,507.82,3044.1,0.36954916,0.26643246,0.3,664."
    "4293,656.0122,298.15,0,73.42502,-0.0013802008,0.0011891344,-1.5227107e-06,5.923223e-10,4,-14."
    "477834,1062.1218,1.9088408,-0.003983352,28850",
    "N-HEPTANE,142-82-5,C7H16,100.20194,182.601,371.55035,540.2,2735.73,0.42918456,0.2614138,0.349,"
    "689.4653,681.5351,298.15,0,80.10153,0.034554906,0.0012882429,-1.66838e-06,6.460337e-10,4,-22."
    "74531,1472.9203,3.2185926,-0.0049664755,31770",
    "N-OCTANE,111-65-9,C8H18,114.22852,216.42,398.79376,568.74,2483.59,0.49236828,0.25859612,0.398,"
    "710.33185,702.68207,298.15,0,89.99574,0.04143097,0.0014759003,-1.9237173e-06,7.4663875e-10,4,-"
    "40.881687,2120.2026,6.295688,-0.0093181925,34410",
};

// The ten components and two compositions shared by the benchmarks. Components count from 1: komp
// starts with one blank record, so komp[1] is nitrogen and komp[10] is octane, and x and y carry
// an unused zero at index 0 to match.
struct Fluid {
    std::vector<KompRec> komp{KompRec{}};
    KijMatrix kij;
    std::vector<double> x, y;
    Fluid() {
        for (const char* row : kRows) {
            std::vector<std::string> f;
            std::stringstream ss(row);
            for (std::string t; std::getline(ss, t, ',');) f.push_back(t);
            KompRec k;
            k.Name = f[0];
            // The pointers stand in the column order of a row, since the loop below pairs them by
            // position alone. Adding or moving a field means changing the rows and this list
            // together.
            float* fields[] = {&k.MW,    &k.TFP,   &k.TBP,     &k.TC,    &k.PC,   &k.VC,
                               &k.ZC,    &k.Acc,   &k.LDenStd, &k.LDen,  &k.TDen, &k.DIPM,
                               &k.CpA,   &k.CpB,   &k.CpC,     &k.CpD,   &k.CpE,  &k.ViscType,
                               &k.ViscA, &k.ViscB, &k.ViscC,   &k.ViscD, &k.HVap};
            // The first three texts are name, CAS and formula, so number i sits at f[3 + i]: f[3]
            // goes to MW and f[25] to HVap. Each row needs 26 texts; the index is not checked, and
            // std::stof throws on text that is not a number.
            for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = std::stof(f[3 + i]);
            komp.push_back(k);
        }
        // The blank record at index 0 is not a component, so 11 records give n = 10.
        const int n = static_cast<int>(komp.size()) - 1;
        kij.Resize(n);
        // a light vapour and a heavy liquid
        x.assign(n + 1, 0.0);
        y.assign(n + 1, 0.0);
        double sx = 0, sy = 0;
        for (int i = 1; i <= n; ++i) {
            // Weights before scaling: the vapour falls with the square of the index and the liquid
            // rises with it. The 1.0 keeps the division out of integer arithmetic, where every
            // weight after the first would be 0.
            y[i] = 1.0 / (i * i);
            x[i] = static_cast<double>(i);
            sx += x[i];
            sy += y[i];
        }
        for (int i = 1; i <= n; ++i) {
            // Scales both to a sum of 1. The liquid weights add up to 55, so x[1] is 1/55 = 0.018
            // and x[10] is 0.182; the vapour weights add up to about 1.55, so y[1] is 0.645 and
            // y[10] is 0.006.
            x[i] /= sx;
            y[i] /= sy;
        }
    }
};

// The rows are parsed once, at the first call; later calls return the same object, which is const,
// so no benchmark can alter the mixture for the next.
const Fluid& F() {
    static const Fluid f;
    return f;
}

void BM_EnthalpySrkLiquid(benchmark::State& s) {
    // The method is a global, so the benchmark sets it itself and does not depend on which others
    // a filter lets run.
    MethodFlashH = "SRK";
    double T = 300;
    for (auto _ : s) {
        benchmark::DoNotOptimize(Enthalpy(0, T, 3000, F().x, F().komp, F().kij));
        // Steps through 300, 301 and so on up to 341, then back to 300: 340 is not above the
        // limit, so 341 is still used. Successive calls thus never get the same temperature.
        T = T > 340 ? 300 : T + 1;
    }
}
void BM_EntropySrkVapour(benchmark::State& s) {
    MethodFlashH = "SRK";
    double T = 300;
    for (auto _ : s) {
        // Phase 1 goes with the vapour composition y, as phase 0 goes with the liquid x in the
        // enthalpy benchmark.
        benchmark::DoNotOptimize(Entropy(1, T, 3000, F().y, F().komp, F().kij));
        T = T > 340 ? 300 : T + 1;
    }
}
void BM_LiqDensity(benchmark::State& s) {
    double T = 300;
    for (auto _ : s) {
        // The temperature sweep is the same as for enthalpy, and so is the pressure argument of
        // 3000, so the times compare at equal conditions.
        benchmark::DoNotOptimize(LiqDensity(T, 3000, F().x, F().komp, F().kij));
        T = T > 340 ? 300 : T + 1;
    }
}
void BM_VapZ(benchmark::State& s) {
    double T = 300;
    for (auto _ : s) {
        benchmark::DoNotOptimize(VapZ(T, 3000, F().y, F().komp, F().kij));
        T = T > 340 ? 300 : T + 1;
    }
}
void BM_LiqViscosity(benchmark::State& s) {
    double T = 300;
    for (auto _ : s) {
        benchmark::DoNotOptimize(LiqViscosity(T, 3000, F().x, F().komp));
        T = T > 340 ? 300 : T + 1;
    }
}
void BM_VapViscosity(benchmark::State& s) {
    double T = 300;
    for (auto _ : s) {
        // The 25.0 is held constant while T sweeps; it is not worked out from y.
        benchmark::DoNotOptimize(VapViscosity(T, 3000, F().y, 25.0, F().komp));
        T = T > 340 ? 300 : T + 1;
    }
}
void BM_SurfaceTension(benchmark::State& s) {
    double T = 300;
    for (auto _ : s) {
        benchmark::DoNotOptimize(SurfaceTension(T, 3000, F().x, F().komp));
        T = T > 340 ? 300 : T + 1;
    }
}

// Registration runs during static initialisation, before main, which is why main only has to start
// the registered set.
BENCHMARK(BM_EnthalpySrkLiquid);
BENCHMARK(BM_EntropySrkVapour);
BENCHMARK(BM_LiqDensity);
BENCHMARK(BM_VapZ);
BENCHMARK(BM_LiqViscosity);
BENCHMARK(BM_VapViscosity);
BENCHMARK(BM_SurfaceTension);

}  // namespace

int main(int argc, char** argv) {
    nolv::gRunning = -1;  // messages to the buffer, never a message box
    // Takes the benchmark flags, such as the filter, out of argc and argv, so it must come before
    // the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The log is not cleared between benchmarks, so a message from any of them makes the program
    // exit with 1. Only the first 400 characters are printed, as a message repeated in every
    // iteration could make the log very long.
    if (!nolv::gRunLog.empty()) {
        std::fprintf(stderr, "property messages:%s\n", nolv::gRunLog.substr(0, 400).c_str());
        return 1;
    }
    return 0;
}
