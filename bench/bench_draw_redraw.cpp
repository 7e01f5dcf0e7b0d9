// Drawing speed.
//
// Run without arguments it prints a table for the large sheet of bench_sheet.h (about 7,700
// items with result tags) on a 1590 x 900 pixel canvas at zoom 0.5, 1 and 2, each operation
// as the program runs it: a redraw (View > Redraw: the derived state, then the paint), a
// scroll step (one wheel notch), a zoom step (0.1, which returns to the page origin), at a
// size painted before and at a size never painted (each run's zoom a little different from
// all before, its texts met at other sizes), and a drag step of everything selected (Edit >
// Select All; hit test, move, derived state, paint). Figures are the thread's CPU time in ms,
// the median and the least of repeated runs (other load on the machine still moves them).
// Each zoom's paint, its last paint at a new size and its paint with everything selected are
// also compared pixel for pixel with the plain path that lays every text out afresh and
// strokes every outline (with NOLV_BENCH_SHOTS set, differing first pictures are saved as
// /tmp/kept_<zoom>.png and /tmp/plain_<zoom>.png). For a profiler, `--op NAME` measures one
// column only (redraw, cold, scroll, zoom, zoom-new, drag), `--zoom Z` one zoom only and
// `--runs N` repeats each N times. `--ratio R` draws as on a screen of R device pixels to a
// logical pixel (a HiDPI screen: the picture R times as many pixels each way, texts, lines
// and points R times as large). `--sheet FILE` draws a project instead (the 7,700-item
// acceptance sheet once nolv-run has solved it), its tags in result mode.
// The drag step paints as the canvas of the main window paints with `--canvas`: the redraw's
// calls recorded, then drawn again where they differ from the last paint's (everything, after
// Select All) onto a kept picture with the canvas's margin, in large pages, cut to the view.
// `--origin` drags with the page's top-left corner in view, as bench/real_window_speed.sh does,
// and `--pause MS` leaves the thread idle MS ms before each measured run, as the real window
// is between two steps of that script (the caches go cold; see docs/SPEED.md).
//
// With --benchmark_* arguments it runs the Google benchmarks below instead: a full redraw
// of a 2,000-item sheet (1,000 equipment items of every kind chained by 1,000 pipes, tags in
// result mode, border and grid) through QPainter into an image showing the whole sheet and
// a zoomed part of it, on the recording target, and with no target (the derived state alone,
// as an editing command outside a paint pays it).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_sheet.h"
#include "datafile/data_file.h"
#include "model/new_project.h"
#include "model/project.h"
#include "model/symbol_rec.h"
#include "platform/host.h"
#include "shared/units.h"
#include "ui/drawing/draw_canvas.h"
#include "ui/drawing/draw_view.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_hit.h"
#include "ui/drawing/dwg_paint.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_tools.h"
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

// ---- the large sheet's table ---------------------------------------------------------------

constexpr int kCanvasW = 1590;
constexpr int kCanvasH = 900;
constexpr double kTwipsPerPixel = 15;  // 96 dpi
constexpr int kBarTwips = 17 * 15;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// What the table measures: every column, or (for a profiler) one column repeated.
struct TableChoice {
    std::string op;  // a column's name (redraw, cold, scroll, zoom, zoom-new, drag), or all
    float zoom = 0;  // 0: all three
    int runs = 15;
    double ratio = 1;     // device pixels to a logical pixel
    std::string sheet;    // a project to draw instead of the generated sheet
    bool canvas = false;  // the drag step painted through the canvas's kept picture
    bool origin = false;  // the drag step with the page's origin in view
    int pauseMs = 0;      // idle time before each measured run
};
TableChoice gChoice;

// The canvas of the main window: its view and the image it paints into (device pixels).
struct Canvas {
    DrawView view{gDrawPage};
    QImage img{static_cast<int>(kCanvasW * gChoice.ratio),
               static_cast<int>(kCanvasH* gChoice.ratio), QImage::Format_RGB32};

    Canvas() {
        view.SetFrame(kCanvasW * kTwipsPerPixel, kCanvasH * kTwipsPerPixel, 0, 0, kBarTwips,
                      kBarTwips);
    }
    // The sheet area the canvas shows, as the main window hands it to the paint.
    QRectF Sheet() const {
        const double z = view.Zoom() == 0 ? 1.0 : view.Zoom();
        const double k = kTwipsPerPixel / z;
        return {view.ScaleLeft(), view.ScaleTop(), kCanvasW * k, kCanvasH * k};
    }
    void Paint(TextPath path = TextPath::Kept) {
        QPainter p(&img);
        Dwg_PaintCanvas(p, QRectF(img.rect()), Sheet(), view.FontSize(), path, gChoice.ratio);
    }
};

struct Figure {
    double median = 0;
    double least = 0;
};

// Runs op `runs` times after one warm-up run; an op the choice leaves out runs not at all.
Figure Measure(const char* name, const std::function<void()>& op) {
    if (!gChoice.op.empty() && gChoice.op != name) return {};
    op();
    std::vector<double> ms;
    for (int i = 0; i < gChoice.runs; ++i) {
        if (gChoice.pauseMs > 0) usleep(static_cast<useconds_t>(1000 * gChoice.pauseMs));
        const double t0 = ThreadCpuMs();
        op();
        ms.push_back(ThreadCpuMs() - t0);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

// Edit > Select All (and its undoing): every item, a pipe's points up to its last bend.
void SelectEverything(int32_t on) {
    Dwg_SelectByNumber(on, kFalse, "");
}

void PrintTable() {
    if (gChoice.sheet.empty()) {
        bench::BuildDrawnGrid();
    } else {
        HeadlessHost quiet;
        ScopedHost scope(quiet);
        NewProject();
        if (!ReadDataFile(false, gChoice.sheet, -1)) {
            std::fprintf(stderr, "cannot read %s\n", gChoice.sheet.c_str());
            std::exit(1);
        }
        gTagMode = "Result";
    }
    int items = nPipe;
    ForEachKind([&](Kind k, auto&, int32_t& n) {
        if (k != Kind::Pipe) items += n;
    });
    Dwg_Redraw(kTargetCanvas);  // pipe ends onto their ports
    std::printf(
        "Sheet: %d items (%d junctions, %d pipes), result tags, canvas %d x %d px, ratio %g\n",
        items, nJunc, nPipe, kCanvasW, kCanvasH, gChoice.ratio);
    std::printf("Thread CPU time per operation, ms: median / least of %d runs\n\n", gChoice.runs);
    std::printf(
        "| zoom | redraw | redraw, no kept texts | scroll step | zoom step | "
        "zoom step, new size | drag step, all selected | same pixels as plain |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    auto cell = [](const Figure& f) {
        if (f.median == 0 && f.least == 0) return std::string("-");
        static char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f / %.1f", f.median, f.least);
        return std::string(buf);
    };
    for (const float zoom : {0.5f, 1.0f, 2.0f}) {
        if (gChoice.zoom != 0 && gChoice.zoom != zoom) continue;
        Canvas c;
        c.view.DwgZoom(zoom);
        // The middle of the sheet.
        c.view.SetHValue(50);
        c.view.SetVValue(50);

        const Figure redraw = Measure("redraw", [&] {
            Dwg_Redraw(kTargetCanvas);
            c.Paint();
        });
        const Figure cold = Measure("cold", [&] {
            ClearTextLayouts();
            Dwg_Redraw(kTargetCanvas);
            c.Paint();
        });

        // Same pixels: the kept path against the plain one.
        c.Paint();
        const QImage kept = c.img.copy();
        c.Paint(TextPath::Plain);
        bool same = kept == c.img;
        if (!same && std::getenv("NOLV_BENCH_SHOTS") != nullptr) {
            kept.save(QString("/tmp/kept_%1.png").arg(zoom));
            c.img.save(QString("/tmp/plain_%1.png").arg(zoom));
        }

        int dir = 1;
        const Figure scroll = Measure("scroll", [&] {
            const int step = std::max(1, c.view.VScroll().LargeChange / 5);
            int v = c.view.VScroll().Value + dir * step;
            if (v > 90 || v < 10) {
                dir = -dir;
                v = c.view.VScroll().Value + dir * step;
            }
            c.view.SetVValue(v);
            c.Paint();
        });

        bool out = true;
        const Figure zoomStep = Measure("zoom", [&] {
            c.view.DwgZoom(out ? zoom + 0.1f : zoom);
            out = !out;
            c.Paint();
        });
        // A size never painted: every run's zoom differs a little from all before it (its
        // texts were painted at other sizes, as on a sheet being zoomed).
        int fresh = 0;
        const Figure zoomNew = Measure("zoom-new", [&] {
            ++fresh;
            c.view.DwgZoom((out ? zoom + 0.1f : zoom) + 0.0007f * static_cast<float>(fresh));
            out = !out;
            c.Paint();
        });

        // The last new size against the plain path.
        c.Paint();
        const QImage keptNew = c.img.copy();
        c.Paint(TextPath::Plain);
        same = same && keptNew == c.img;

        c.view.DwgZoom(zoom);
        c.view.SetHValue(gChoice.origin ? 0 : 50);
        c.view.SetVValue(gChoice.origin ? 0 : 50);
        SelectEverything(kTrue);
        const QRectF sheet = c.Sheet();
        const float px = static_cast<float>(sheet.center().x());
        const float py = static_cast<float>(sheet.center().y());
        float dx = 100;
        // The canvas's picture: its margin beyond the view on every side, the view alone
        // drawn, items looked for a little beyond it (see DrawCanvas).
        const int line = Dwg_CanvasLineWidth(gChoice.ratio);
        const int margin = gChoice.canvas ? DrawCanvas::kMargin * line : 0;
        QImage picture =
            gChoice.canvas ? PictureImage(c.img.size() + QSize(2 * margin, 2 * margin)) : QImage();
        const QRect shown(QPoint(margin, margin), c.img.size());
        DrawnCalls drawn;
        std::vector<QRect> cut;
        const auto paintDrag = [&] {
            if (!gChoice.canvas) {
                c.Paint();
                return;
            }
            QPainter p(&picture);
            p.setClipRect(shown);
            cut.clear();
            const int reach = DrawCanvas::ReachOf(line);
            Dwg_PaintCanvasPart(p, QRectF(shown), c.Sheet(), c.view.FontSize(),
                                QRectF(shown.adjusted(-reach, -reach, reach, reach)), &cut,
                                margin / 2, gChoice.ratio, &drawn);
        };
        const Figure drag = Measure("drag", [&] {
            Dwg_HitTest(px + dx, py);
            Dwg_DragSelection(px + dx, py, px, py);
            dx = -dx;
            paintDrag();
        });
        // The selection marks against the plain path (on the canvas's picture, with the same
        // mapping of the sheet to its pixels). The view's edge cuts the strokes that cross it,
        // and a patterned one is stroked there as the canvas strokes it (it draws them afresh
        // when they come inside; see DrawCanvas), not as one paint of everything does: the
        // pixels a few lines wide along the edges are left out.
        paintDrag();
        if (gChoice.canvas) {
            const QRect inside = shown.adjusted(4 * line, 4 * line, -4 * line, -4 * line);
            const QImage keptDrag = picture.copy(inside);
            {
                QPainter p(&picture);
                p.setClipRect(shown);
                Dwg_PaintCanvas(p, QRectF(shown), c.Sheet(), c.view.FontSize(), TextPath::Plain,
                                gChoice.ratio);
            }
            same = same && keptDrag == picture.copy(inside);
        } else {
            const QImage keptDrag = c.img.copy();
            c.Paint(TextPath::Plain);
            same = same && keptDrag == c.img;
        }
        SelectEverything(kFalse);

        std::printf("| %.1f | %s | %s | %s | %s | %s | %s | %s |\n", zoom, cell(redraw).c_str(),
                    cell(cold).c_str(), cell(scroll).c_str(), cell(zoomStep).c_str(),
                    cell(zoomNew).c_str(), cell(drag).c_str(), same ? "yes" : "NO");
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Text needs a GUI application; no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    bool google = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0) google = true;
        if (i + 1 < argc && std::strcmp(argv[i], "--op") == 0) gChoice.op = argv[++i];
        if (i + 1 < argc && std::strcmp(argv[i], "--zoom") == 0)
            gChoice.zoom = std::stof(argv[++i]);
        if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0)
            gChoice.runs = std::max(1, std::atoi(argv[++i]));
        if (i + 1 < argc && std::strcmp(argv[i], "--ratio") == 0)
            gChoice.ratio = std::clamp(std::atof(argv[++i]), 1.0, 4.0);
        if (i + 1 < argc && std::strcmp(argv[i], "--sheet") == 0) gChoice.sheet = argv[++i];
        if (std::strcmp(argv[i], "--canvas") == 0) gChoice.canvas = true;
        if (std::strcmp(argv[i], "--origin") == 0) gChoice.origin = true;
        if (i + 1 < argc && std::strcmp(argv[i], "--pause") == 0)
            gChoice.pauseMs = std::max(0, std::atoi(argv[++i]));
    }
    if (!google) {
        PrintTable();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
