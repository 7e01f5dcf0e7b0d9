// Flashes per second of a 10-component natural-gas-like mixture with SRK K values and SRK
// enthalpies: the
// isothermal two-phase flash, the three-phase flash, and the enthalpy search (each trial point
// one isothermal flash), through the flash entry with every phase property.
#include <benchmark/benchmark.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/komp_rec.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/flash.h"
#include "thermo/komp_globals.h"

namespace {

using namespace nolv;

// Rows of the shipped component table: name, CAS, formula, then MW to AntTMax in record order.
constexpr const char* kRows[] = {
    "METHANE,74-82-8,CH4,16.04246,90.6934,111.667206,190.564,4599.2,0.09862781,0.28629032,0.01142,"
    "0,422.49933,111.667206,0,37.980465,-0.0746223,3.0189814e-04,-2.8327375e-07,9.0710786e-11,3,-9."
    "316692,438.69836,0.04544448,-1.472796e-04,8190,-74.534,-50.429,32.297245,-1324.4,0,-3.4366,3."
    "1019e-05,90.69,190.56",
    "ETHANE,74-84-0,C2H6,30.06904,90.356,184.56859,305.322,4872.2,0.14583878,0.2799019,0.0995,355."
    "02982,544.4183,184.56859,0,34.737823,-0.036808126,4.7059858e-04,-5.529949e-07,2.0678069e-10,3,"
    "-7.230908,536.85614,0.023738697,-5.4396547e-05,14690,-83.78,-31.78,44.949245,-2598.7,0,-5."
    "1283,1.4913e-05,90.35,305.32",
    "PROPANE,74-98-6,C3H8,44.09562,85.4,231.03625,369.89,4251.2,0.2,0.27646157,0.1521,505.7701,582."
    "5928,231.03625,0.08,31.985737,0.042661507,4.997823e-04,-6.562605e-07,2.560023e-10,3,-6.869593,"
    "664.4997,0.019328652,-3.9034683e-05,19040,-104.39,-23.99,52.170246,-3492.6,0,-6.0669,1.0919e-"
    "05,85.47,369.83",
    "N-BUTANE,106-97-8,C4H10,58.1222,134.85,272.6599,425.125,3796,0.25492194,0.27376792,0.201,584."
    "3151,602.39417,272.6599,0,46.120323,0.046028864,6.6989625e-04,-8.7892187e-07,3.4371989e-10,3,-"
    "8.768831,1000.34656,0.021870121,-3.316215e-05,22440,-125.85,-16.563118,59.435246,-4363.2,0,-7."
    "046,9.4509e-06,134.86,425.12",
    "ISOBUTANE,75-28-5,C4H10,58.1222,113.56,261.401,407.81,3629,0.25774813,0.27586105,0.184,563."
    "24677,594.4088,261.401,0.13,27.861765,0.14868754,4.5538312e-04,-6.7347145e-07,2.6963803e-10,4,"
    "-7.004245,797.09,0.45308,0,21300,-135.36,-21.729073,61.41536,-4014.122,-5.807584,-7.532139,1."
    "2290602e-05,113.54,407.8",
    "N-PENTANE,109-66-0,C5H12,72.14878,143.48,309.20935,469.7,3367.5,0.31152648,0.26862586,0.251,"
    "631.1043,621.7303,298.15,0,62.80745,-0.0030597223,9.849312e-04,-1.2420976e-06,4.7833104e-10,3,"
    "-10.357508,1224.1804,0.026396351,-3.5134788e-05,25790,-146.9,-8.236398,71.833244,-5420.3,0,-8."
    "8253,9.6171e-06,143.42,469.7",
    "N-HEXANE,110-54-3,C6H14,86.17536,177.88,341.86563,507.82,3044.1,0.36954916,0.26643246,0.3,664."
    "4293,656.0122,298.15,0,73.42502,-0.0013802008,0.0011891344,-1.5227107e-06,5.923223e-10,4,-14."
    "477834,1062.1218,1.9088408,-0.003983352,28850,-166.94,0.179038,97.74225,-6995.5,0,-12.702,1."
    "2381e-05,177.83,507.6",
    "N-HEPTANE,142-82-5,C7H16,100.20194,182.601,371.55035,540.2,2735.73,0.42918456,0.2614138,0.349,"
    "689.4653,681.5351,298.15,0,80.10153,0.034554906,0.0012882429,-1.66838e-06,6.460337e-10,4,-22."
    "74531,1472.9203,3.2185926,-0.0049664755,31770,-187.34,8.708532,80.92124,-6996.4,0,-9.8802,7."
    "2099e-06,182.57,540.2",
    "NITROGEN,7727-37-9,N2,28.0134,63.15,77.354996,126.192,3395.8,0.08941425,0.28938952,0.0372,0,"
    "807.89545,77.354996,0,29.424883,-0.0021700747,5.820124e-07,1.3053707e-08,-8.231318e-12,4,22."
    "911755,-181.61,-5.1551,0,5570,0,0,25.468954,-757.9816,-3.9563377,-2.50444,6.1323524e-05,63.15,"
    "126.2",
    "CARBON "
    "DIOXIDE,124-38-9,CO2,44.0095,216.589,194.67,304.1282,7377.3,0.094118476,0.27458793,0.22394,"
    "816.41064,1180.6289,216.592,0,27.096834,0.011274411,1.2488323e-04,-1.9738535e-07,8.7800725e-"
    "11,3,-37.682693,3066.4314,0.15409836,-2.395445e-04,16371.694,-393.474,-394.341,51.416817,-"
    "2421.1921,-21.685493,-6.266473,2.0431467e-05,216.58,304.21",
};
// Sizes the feed array and, plus one, the component table; every loop over components runs to it.
// Adding a component means one more row in kRows, one more fraction in kFeed and a raised count
// here.
constexpr int kN = 10;
// Feed fractions in the order of kRows, adding up to 1. This array counts from 0 while the model's
// arrays count from 1, so 0.51 for methane lands in XTotal[1] and 0.03 for carbon dioxide in
// XTotal[10].
constexpr double kFeed[kN] = {0.51, 0.08, 0.07, 0.05, 0.03, 0.05, 0.06, 0.1, 0.02, 0.03};

// Puts the global flash settings and the component table into a known state. Each benchmark calls
// it first, because these globals outlive a benchmark; it leaves Flash3Phase alone, so the caller
// sets that itself.
void Setup() {
    gRunning = -1;
    MethodFlash = "NOLV";
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
    gXYDamp = 0.9;
    FlashResume = -1;
    Patm = 101.325;
    // One slot more than there are components, since they are filled from index 1 and slot 0 stays
    // a default record. Assigning the whole vector also drops whatever a previous call left.
    gKomp.assign(kN + 1, KompRec{});
    for (int i = 1; i <= kN; ++i) {
        std::vector<std::string> f;
        std::stringstream ss(kRows[i - 1]);
        // Splits at every comma, with no quoting, so a name in kRows must not contain one. String
        // literals broken across source lines are joined by the compiler first: "CARBON " and
        // "DIOXIDE" arrive as one field.
        for (std::string t; std::getline(ss, t, ',');) f.push_back(t);
        KompRec& k = gKomp[i];
        k.Name = f[0];
        // The order of these 32 pointers is the column order of kRows; moving one silently loads a
        // number into the wrong property.
        float* fields[] = {&k.MW,      &k.TFP,    &k.TBP,     &k.TC,    &k.PC,   &k.VC,
                           &k.ZC,      &k.Acc,    &k.LDenStd, &k.LDen,  &k.TDen, &k.DIPM,
                           &k.CpA,     &k.CpB,    &k.CpC,     &k.CpD,   &k.CpE,  &k.ViscType,
                           &k.ViscA,   &k.ViscB,  &k.ViscC,   &k.ViscD, &k.HVap, &k.HFor,
                           &k.GFor,    &k.AntA,   &k.AntB,    &k.AntC,  &k.AntD, &k.AntE,
                           &k.AntTMin, &k.AntTMax};
        // The first three fields are text, so numbers start at f[3]: for methane, j = 0 reads
        // 16.04246 into MW and j = 31 reads f[34], 190.56, into AntTMax. A row therefore needs at
        // least 35 fields, and std::stof throws on one that is not a number.
        for (size_t j = 0; j < std::size(fields); ++j) *fields[j] = std::stof(f[3 + j]);
    }
    gKij.Resize(kN);
}

// Builds a fresh stream at 280 K with the feed composition; ft selects which flash is done on it.
StreamRec Feed(int16_t ft) {
    StreamRec s;
    s.Name = "BENCH";
    s.T = 280;
    s.P = 3000;
    s.FT = ft;
    for (int i = 1; i <= kN; ++i) s.XTotal[i] = kFeed[i - 1];
    return s;
}

void BM_FlashTP(benchmark::State& state) {
    Setup();
    Flash3Phase = 0;
    // One untimed flash proves that the feed really splits. With a vapour fraction of 0 or 1 the
    // loop would time a single-phase result under a two-phase name.
    StreamRec check = Feed(kFlashTP);
    if (Flash(check) == 0 || !(check.VapFracMol > 0 && check.VapFracMol < 1)) {
        state.SkipWithError("the feed should split into two phases");
        return;
    }
    for (auto _ : state) {
        // The flash writes its results into the stream, so each pass starts from a new one and
        // cannot profit from the last answer. Building it is part of the measured time.
        StreamRec s = Feed(kFlashTP);
        if (Flash(s) == 0) {
            state.SkipWithError(gRunLog.c_str());
            // Google Benchmark expects the loop to be left explicitly after SkipWithError.
            break;
        }
        benchmark::DoNotOptimize(s.VapFracMol);
    }
    // Messages (missing data) would be part of the cost: there should be none.
    state.counters["log_chars"] = static_cast<double>(gRunLog.size());
    state.SetItemsProcessed(state.iterations());
    // Cleared only after log_chars has taken the size, so that the next benchmark starts with an
    // empty log.
    gRunLog.clear();
}
// No iteration count is fixed, so the library may call the whole function several times with
// growing counts; Setup and the check then run again, outside the timed loop.
BENCHMARK(BM_FlashTP)->Unit(benchmark::kMicrosecond);

void BM_FlashTP3(benchmark::State& state) {
    Setup();
    // Non-zero asks for the three-phase flash; otherwise the feed and conditions are those of
    // BM_FlashTP, so the two figures can be compared.
    Flash3Phase = -1;
    for (auto _ : state) {
        StreamRec s = Feed(kFlashTP);
        if (Flash(s) == 0) {
            state.SkipWithError(gRunLog.c_str());
            break;
        }
        benchmark::DoNotOptimize(s.VapFracMol);
    }
    // The switch is global, so it is put back for whatever runs next.
    Flash3Phase = 0;
    state.SetItemsProcessed(state.iterations());
    gRunLog.clear();
}
BENCHMARK(BM_FlashTP3)->Unit(benchmark::kMicrosecond);

// Takes its target from a flash at known temperature, so the search has an answer near 300 K that
// the flash itself can reach.
void BM_FlashPH(benchmark::State& state) {
    Setup();
    Flash3Phase = 0;
    // The enthalpy of the feed at 300 K, searched from 250 K.
    StreamRec ref = Feed(kFlashTP);
    ref.T = 300;
    Flash(ref);
    for (auto _ : state) {
        StreamRec s = Feed(kFlashPH);
        // Replaces the 280 K set by Feed, so the search starts 50 K below the answer; a closer
        // start could change the number of trial flashes and with it the figure.
        s.T = 250;
        s.H = ref.H;
        if (Flash(s) == 0) {
            state.SkipWithError(gRunLog.c_str());
            break;
        }
        benchmark::DoNotOptimize(s.T);
    }
    state.SetItemsProcessed(state.iterations());
    gRunLog.clear();
}
BENCHMARK(BM_FlashPH)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
