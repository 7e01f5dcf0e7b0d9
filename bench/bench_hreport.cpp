// Writing the hydraulics report (every section) of a solved network of about 7,700 unknowns:
// a tree of pumps, valves, junctions and lines behind one feed, and a ring main of tees.
// The network is solved once; each iteration appends one case to a fresh report file.
// Counters: unknowns, lines, report size in MB, and the process's peak memory.
//
//   bench_hreport [--benchmark_filter=Ring]

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/run_driver.h"
#include "model/new_project.h"
#include "model/project.h"
#include "platform/host.h"
#include "shared/files.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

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
    gCaseRpt = "0";
    MaxIter = 300;
    gDirData = (std::filesystem::temp_directory_path() / "nolv_bench_hreport").string() + "/";
}

void Feed(int32_t line, const char* pin) {
    int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = line;
    gFeed[f].Pin.Input = pin;
    gFeed[f].DP.Input = "0";
}

void Product(int32_t line, const char* pout) {
    int32_t p = AddItem(Kind::Prod);
    gProd[p].Noz.Line = line;
    gProd[p].Pout.Input = pout;
    gProd[p].DP.Input = "0";
}

int32_t After(Kind kind, int32_t inLine, double id, double len) {
    int32_t out = Line(id, len);
    if (kind == Kind::Valve) {
        int32_t v = AddItem(Kind::Valve);
        gValve[v].NozIn.Line = inLine;
        gValve[v].NozOut.Line = out;
        gValve[v].Cv.Input = "400";
        gValve[v].Open.Input = "60";
        gValve[v].Psat.Input = "-99";
    } else {
        int32_t p = AddItem(Kind::Pump);
        gPump[p].NozIn.Line = inLine;
        gPump[p].NozOut.Line = out;
        gPump[p].DP.Input = "100";
    }
    return out;
}

// Depth 9: about 7,700 unknowns.
void BuildTree(int depth) {
    Fresh();
    int32_t l0 = Line(0.3, 20);
    Feed(l0, "100");
    int32_t l1 = After(Kind::Pump, l0, 0.3, 20);
    std::function<void(int32_t, int, double)> grow = [&](int32_t inLine, int level, double id) {
        if (level == depth) {
            Product(After(Kind::Valve, inLine, id, 50), "50");
            return;
        }
        int32_t j = AddItem(Kind::Junc);
        gJunc[j].NozIn[1].Line = inLine;
        for (int b = 1; b <= 2; ++b) {
            int32_t a = Line(id, 50);
            gJunc[j].NozOut[b].Line = a;
            if (level < 2) a = After(Kind::Pump, a, id, 20);
            grow(After(Kind::Valve, a, id, 50), level + 1, id * 0.8);
        }
    };
    grow(l1, 0, 0.25);
}

// 1100 tees: about 7,700 unknowns.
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

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void WriteReport(benchmark::State& state, void (*build)(int), int size) {
    SilentHost silent;
    ScopedHost scope(silent);
    build(size);
    const RunSummary run = Hydr_Sim(1);  // no report hook installed: solve only
    const std::string path = ExpandDirVars(gDirData) + "resulth.rtf";
    gRunning = -1;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        Hydr_ReportRTF(1, "resulth.rtf");
        state.PauseTiming();
        bytes = static_cast<double>(std::filesystem::file_size(path));
        state.ResumeTiming();
    }
    gRunning = 0;
    state.counters["unknowns"] = nVar;
    state.counters["lines"] = nPipe;
    state.counters["converged"] = !run.cases.empty() && run.cases[0].converged;
    state.counters["report_MB"] = bytes / 1e6;
    state.counters["peak_MB"] = PeakMB();
    state.counters["log_errors"] = gRunLog.find("Error! Writing") != std::string::npos;
}

}  // namespace
}  // namespace nolv

using nolv::BuildRing;
using nolv::BuildTree;
using nolv::WriteReport;

BENCHMARK_CAPTURE(WriteReport, Tree7700, BuildTree, 9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(WriteReport, Ring7700, BuildRing, 1100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
