// Cost of the grid control's painting on a 1,000-row grid of every cell kind: one wheel step
// (move the current row, scroll when it leaves the view) with the repaint it causes, and a paint
// of the whole visible grid. A scroll step should stay well under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>

#include "ui/grid/ngrid.h"

namespace {

using namespace nolv;

constexpr int kBodyRows = 1000;

std::unique_ptr<NGrid> MakeGrid() {
    auto g = std::make_unique<NGrid>();
    g->SetCols(7);
    g->SetRows(kBodyRows + 1);
    g->SetColWidth(-1, 1400);
    g->SetColType(2, kCellCombo);
    g->SetColType(3, kCellCheck);
    g->SetColType(4, kCellButton);
    g->SetColType(6, kCellLabel);
    for (int r = 1; r <= kBodyRows; ++r) {
        const std::string n = std::to_string(r);
        g->SetTextMatrix(r, 0, "Row " + n);
        g->SetTextMatrix(r, 1, "Line " + n);
        g->SetTextMatrix(r, 2, r % 2 ? "Nozzle" : "Orifice");
        g->SetTextMatrix(r, 4, "Curve");
        g->SetTextMatrix(r, 5, std::to_string(r * 12.5));
        g->SetTextMatrix(r, 6, "kg/h");
    }
    g->resize(900, 600);
    g->show();
    QCoreApplication::processEvents();
    return g;
}

void BM_GridWheelStepAndPaint(benchmark::State& state) {
    auto g = MakeGrid();
    QImage target(g->View()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int steps = 0;
    for (auto _ : state) {
        if (g->Row() == g->Rows() - 1) {
            g->SetTopRow(1);
            g->SetRow(1);
        }
        g->MSFlexGrid1_MouseWheel(-120);
        g->View()->viewport()->render(&target);
        ++steps;
    }
    state.counters["top_row"] = g->TopRow();
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_GridWheelStepAndPaint)->Unit(benchmark::kMicrosecond);

void BM_GridPaintAtBottom(benchmark::State& state) {
    auto g = MakeGrid();
    g->SetTopRow(g->Model().Flex().MaxTopRow());
    QImage target(g->View()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) g->View()->viewport()->render(&target);
}
BENCHMARK(BM_GridPaintAtBottom)->Unit(benchmark::kMicrosecond);

void BM_GridTypeAndFill(benchmark::State& state) {
    for (auto _ : state) {
        auto g = MakeGrid();
        benchmark::DoNotOptimize(g.get());
    }
}
BENCHMARK(BM_GridTypeAndFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
