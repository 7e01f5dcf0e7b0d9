// Start-up to the first painted main window with the shipped data: the window and its bars,
// the load sequence (settings, pipe database, template, a project from the command line,
// unit set, components) and the first paint of the canvas. Offscreen; goal under 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "hydraulics/report/hydr_report.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/project_commands.h"

namespace {

using namespace nolv;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct PaintSeen : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// The first start of the process, application object, fonts and artwork included (ms).
double gFirstStartMs = -1;

void StartOnce(const std::string& project) {
    MainWindow w;
    ProjectCommands commands(&w);
    PaintSeen seen;
    w.Canvas()->installEventFilter(&seen);
    w.resize(1280, 900);
    commands.FormLoad(true, project, NOLV_SOURCE_DIR);
    w.show();
    for (int i = 0; !seen.painted && i < 100000; ++i) QApplication::processEvents();
    w.SetCloseHandlers({}, {});
}

void Startup(benchmark::State& state, const std::string& project) {
    const bool first = gFirstStartMs < 0;
    const auto t0 = std::chrono::steady_clock::now();
    App();
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("nolv_bench_startup_" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", tmp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
    SetAppFolder(NOLV_APP_DIR);
    HeadlessHost quiet;
    ScopedHost scope(quiet);
    InstallHydrReport();
    if (first) {
        StartOnce(project);
        gFirstStartMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
    }
    for (auto _ : state) StartOnce(project);
    state.counters["first_start_ms"] = gFirstStartMs;
    std::filesystem::remove_all(tmp);
}

void BM_StartupNoProject(benchmark::State& state) {
    Startup(state, "");
}
BENCHMARK(BM_StartupNoProject)->Unit(benchmark::kMillisecond);

void BM_StartupWithProject(benchmark::State& state) {
    Startup(state, "tests/data/e2e/parallel_lines.hnx");
}
BENCHMARK(BM_StartupWithProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
