// Cost of a full redraw of a 2,000-item sheet (1,000 equipment items of every kind chained by
// 1,000 pipes, tags in result mode, border and grid): through QPainter into an image showing
// the whole sheet and a zoomed part of it, on the recording target, and with no target (the
// derived state alone, as an editing command outside a paint pays it).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "model/new_project.h"
#include "model/project.h"
#include "shared/units.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/equip_kinds.h"
#include "ui/drawing/qt_draw_target.h"
#include "ui/drawing/recording_target.h"

namespace {

using namespace nolv;

constexpr int kAcross = 40;
constexpr float kCellX = 1200;
constexpr float kCellY = 1500;

// The outlet and the inlet port of a record (the first connection of a multi-port item).
template <class R>
PortRec& OutOf(R& r) {
    if constexpr (requires { r.Noz; })
        return r.Noz;
    else if constexpr (requires { r.NozOut[1]; })
        return r.NozOut[1];
    else
        return r.NozOut;
}
template <class R>
PortRec& InOf(R& r) {
    if constexpr (requires { r.Noz; })
        return r.Noz;
    else if constexpr (requires { r.NozIn[1]; })
        return r.NozIn[1];
    else
        return r.NozIn;
}

void MakeSheet(int items) {
    NewProject();
    std::string units = "Metric";
    SetUnitSet(units);
    gDrawPage.Width = kAcross * kCellX + 2000;
    gDrawPage.Height = (items / 2 / kAcross + 2) * kCellY + 2000;
    gDrawPage.Margin = 720;
    gDwgBorder = kTrue;
    gGridShow = kTrue;
    gGridSize = 100;
    gTagMode = "Result";
    ViewPres = ViewdP = ViewFlow = kTrue;
    const auto& kinds = EquipKinds();
    PortRec* prevOut = nullptr;
    for (int i = 0; i < items / 2; ++i) {
        const EquipKindDesc& d = kinds[static_cast<size_t>(i) % kinds.size()];
        const int32_t idx = AddItem(d.kind);
        PortRec* anchor = AnchorPort(d.kind, idx);
        anchor->X = 1000 + static_cast<float>(i % kAcross) * kCellX;
        anchor->Y = 1200 + static_cast<float>(i / kAcross) * kCellY;
        WithKind(d.kind, [&](Kind, auto& v, int32_t&) {
            using R = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (!std::is_same_v<R, PipeRec> && !std::is_same_v<R, SymbolRec>) {
                auto& r = v[static_cast<size_t>(idx)];
                const int32_t line = AddItem(Kind::Pipe);
                PipeRec& p = gPipe[static_cast<size_t>(line)];
                p.Bend = 1;
                p.LFAvg = 1;
                p.Liq.Flow = line;
                PortRec& in = InOf(r);
                if (prevOut != nullptr) prevOut->Line = line;
                in.Line = line;
                p.Pt[0] = {in.X - 600, in.Y, 0};
                prevOut = &OutOf(r);
            }
        });
    }
    Dwg_Redraw(kTargetCanvas);  // pipe ends onto their ports
}

void BM_RedrawWholeSheet(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    gGridShow = state.range(1) != 0 ? kTrue : kFalse;
    // A canvas of 1600 x 1200 pixels showing the whole sheet.
    QImage img(1600, 1200, QImage::Format_RGB32);
    const QRectF sheet(0, 0, gDrawPage.Width, gDrawPage.Width * 1200 / 1600);
    for (auto _ : state) {
        QPainter p(&img);
        QtDrawTarget target(p, QRectF(0, 0, 1600, 1200), sheet);
        target.SetFontSize(3);
        ScopedDrawTarget scope(kTargetCanvas, target);
        Dwg_Redraw(kTargetCanvas);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Second argument: grid shown.
BENCHMARK(BM_RedrawWholeSheet)->Args({2000, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond);

void BM_RedrawZoomed(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    // Zoom 1: 15 twips a pixel, a part of the sheet in view.
    QImage img(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        QtDrawTarget target(p, QRectF(0, 0, 1600, 1000), QRectF(6000, 6000, 24000, 15000));
        target.SetFontSize(6.75f);
        ScopedDrawTarget scope(kTargetCanvas, target);
        Dwg_Redraw(kTargetCanvas);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RedrawZoomed)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RedrawRecording(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    RecordingTarget rec;
    rec.viewWidth = 1e6f;
    rec.viewHeight = 1e6f;
    ScopedDrawTarget scope(kTargetCanvas, rec);
    for (auto _ : state) {
        rec.strokes.clear();
        Dwg_Redraw(kTargetCanvas);
        benchmark::DoNotOptimize(rec.strokes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RedrawRecording)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RedrawDerivedOnly(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    DrawTarget* prev = SetDrawTarget(kTargetCanvas, nullptr);
    for (auto _ : state) Dwg_Redraw(kTargetCanvas);
    SetDrawTarget(kTargetCanvas, prev);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RedrawDerivedOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Text needs a GUI application; no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
