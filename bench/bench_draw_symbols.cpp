// Cost of a redraw's equipment symbols: placing every item's shape (box and nozzles) and
// interpreting it, on the recording target (the headless cost) and through QPainter into an
// image the size of a canvas.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "model/common_rec.h"
#include "model/item_reads.h"
#include "model/new_project.h"
#include "ui/drawing/dwg_shape.h"
#include "ui/drawing/equip_kinds.h"
#include "ui/drawing/qt_draw_target.h"
#include "ui/drawing/recording_target.h"

namespace {

using namespace nolv;

// n items spread over the kinds, on a grid of 600-twip cells 40 across, turned in turn.
void MakeSheet(int n) {
    NewProject();
    const auto& kinds = EquipKinds();
    for (int i = 0; i < n; ++i) {
        const EquipKindDesc& d = kinds[static_cast<size_t>(i) % kinds.size()];
        const int32_t idx = AddItem(d.kind);
        PortRec* anchor = AnchorPort(d.kind, idx);
        anchor->X = static_cast<float>(300 + (i % 40) * 600);
        anchor->Y = static_cast<float>(300 + (i / 40) * 600);
        if (IkonRec* ikon = ItemIkonToWrite(d.kind, idx)) ikon->Rot = 90 * (i % 4);
    }
}

void DrawAll(int32_t target) {
    for (const EquipKindDesc& d : EquipKinds()) {
        const int32_t n = KindCount(d.kind);
        for (int32_t i = 1; i <= n; ++i) Dwg_DrawEquipSymbol(target, d.kind, i);
    }
}

void BM_SymbolsRecording(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    RecordingTarget rec;
    rec.viewWidth = 1e6f;
    rec.viewHeight = 1e6f;
    ScopedDrawTarget scope(kTargetCanvas, rec);
    for (auto _ : state) {
        rec.strokes.clear();
        DrawAll(kTargetCanvas);
        benchmark::DoNotOptimize(rec.strokes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SymbolsRecording)->Arg(1000)->Arg(8000);

void BM_SymbolsImage(benchmark::State& state) {
    MakeSheet(static_cast<int>(state.range(0)));
    // A canvas of 1600 x 1000 pixels showing the whole sheet, 15 twips a pixel.
    QImage img(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        QtDrawTarget target(p, QRectF(0, 0, 1600, 1000), QRectF(0, 0, 24000, 15000));
        ScopedDrawTarget scope(kTargetCanvas, target);
        DrawAll(kTargetCanvas);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SymbolsImage)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
