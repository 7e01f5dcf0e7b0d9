// Inputs that once took quadratic time: a long case list walked by a run, and a long text full
// of escapes read back from a project file. Both must grow linearly with their size.
//
//   bench_hostile_inputs [--benchmark_filter=CaseList]

#include <benchmark/benchmark.h>

#include <string>

#include "platform/item_text.h"
#include "shared/case_text.h"

namespace nolv {
namespace {

// A ";"-separated list of about `bytes` characters ("1;2;3;...", case numbers cycling 1..99).
std::string CaseList(size_t bytes) {
    std::string s;
    s.reserve(bytes + 8);
    for (int i = 0; s.size() < bytes; ++i) {
        if (!s.empty()) s += ';';
        s += std::to_string(i % 99 + 1);
    }
    return s;
}

// What the run does with gCaseNo before its first solve: split the list once.
void BM_CaseList(benchmark::State& state) {
    const std::string list = CaseList(static_cast<size_t>(state.range(0)));
    size_t cases = 0;
    for (auto _ : state) {
        std::vector<int32_t> nos = CaseFieldInts(list);
        cases = nos.size();
        benchmark::DoNotOptimize(nos.data());
    }
    state.counters["cases"] = static_cast<double>(cases);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CaseList)->Arg(40'000 * 3)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A note of n line breaks and quotes, escaped as the writer stores it and read back.
void BM_UnescapeText(benchmark::State& state) {
    std::string note;
    for (int64_t i = 0; i < state.range(0); ++i) note += i % 2 ? "line\r\n" : "\"q\"";
    const std::string stored = EscapeDataText(note);
    for (auto _ : state) {
        std::string back = UnescapeDataText(stored);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}
BENCHMARK(BM_UnescapeText)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nolv

BENCHMARK_MAIN();
