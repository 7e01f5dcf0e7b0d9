// Cost of one hit test, run on every mouse move over the canvas: a sheet of n control valves
// chained by n pipes with a bend each, tested at a point where nothing lies (the whole scan)
// in select mode and with the pipe tool, and on the last valve's body.
#include <benchmark/benchmark.h>

#include "model/globals.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_hit.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"

namespace {

using namespace nolv;

void MakeSheet(int n) {
    NewProject();
    gDrawPage.Width = 100000;
    gDrawPage.Height = 100000;
    for (int i = 1; i <= n; ++i)
        Valve_Add(0, 1000.f + 1500.f * (i % 50), 1000.f + 1500.f * (i / 50));
    for (int i = 1; i < n; ++i) {
        const int32_t p = AddItem(Kind::Pipe);
        gValve[i].NozOut.Line = p;
        gValve[i + 1].NozIn.Line = p;
        gPipe[p].Bend = 2;
        gPipe[p].Pt[1] = {gValve[i].NozOut.X + 300, gValve[i].NozOut.Y + 400};
    }
    Dwg_DeselectAll();
    Dwg_Redraw(kTargetCanvas);  // boxes and ports
}

void BM_HitMiss(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    gTool = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        Dwg_HitTest(99000, 99000);
        benchmark::DoNotOptimize(gHitKind);
    }
    gTool = kToolSelect;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HitMiss)->Args({200, kToolSelect})->Args({2000, kToolSelect})->Args({2000, kToolPipe});

void BM_HitLastBody(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeSheet(n);
    const float x = (gValve[n].Box1.X + gValve[n].Box2.X) / 2;
    const float y = (gValve[n].Box1.Y + gValve[n].Box2.Y) / 2;
    for (auto _ : state) {
        Dwg_HitTest(x, y);
        benchmark::DoNotOptimize(gHitKind);
    }
}
BENCHMARK(BM_HitLastBody)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
