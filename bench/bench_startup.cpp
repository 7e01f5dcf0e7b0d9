// Start-up speed.
//
// Run without arguments it prints a table of whole starts: this program starts itself again
// as a new process that runs the desktop program's start sequence (RunDesktop, the same
// libraries as nolv) offscreen, dismisses the splash as soon as the load is done, and reports
// the time from before the new process was made to the splash on screen and to the main
// window's first painted canvas, with no project and with the large sheet of bench_sheet.h
// (about 7,700 items) named on the command line. Figures are wall time and the process's CPU
// time (all its threads), median and least of repeated starts (the first start, whose files
// may not be in memory yet, is shown apart).
//
// `bench_startup --write-sheet FILE` writes the large sheet as a project file; `--sheet FILE`
// starts with that project instead of the large sheet (the acceptance sheet once nolv-run has
// solved it). QT_SCALE_FACTOR=2 in the environment starts on a HiDPI screen; `--display`
// starts on the display of the environment (DISPLAY, under Xvfb for instance) instead of
// offscreen.
//
// With --benchmark_* arguments it runs the in-process Google benchmarks below instead: the
// window and its bars, the load sequence (settings, pipe database, template, a project from
// the command line, unit set, components) and the first paint of the canvas.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop_start.h"
#include "bench_sheet.h"
#include "datafile/data_file.h"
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

// ---- whole starts ------------------------------------------------------------------------

double MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The child: the desktop start, its milestones written to stdout relative to t0.
int Child(const std::string& project, double t0) {
    SetAppFolder(NOLV_APP_DIR);
    double splashWall = 0, splashCpu = 0;
    StartWatch watch;
    watch.splashShown = [&] {
        splashWall = MonotonicMs() - t0;
        splashCpu = ProcessCpuMs();
    };
    watch.loaded = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmIntro") w->close();
    };
    watch.windowDrawn = [&] {
        std::printf("%.2f %.2f %.2f %.2f\n", splashWall, splashCpu, MonotonicMs() - t0,
                    ProcessCpuMs());
        std::fflush(stdout);
        std::_Exit(0);
    };
    std::string name = "nolv";
    std::string arg = project;
    char* argv[] = {name.data(), project.empty() ? nullptr : arg.data(), nullptr};
    return RunDesktop(project.empty() ? 1 : 2, argv, watch);
}

struct Start {
    double splashWall, splashCpu, drawnWall, drawnCpu;
};

bool StartChild(const char* self, const std::string& project, Start& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    char t0[64];
    std::snprintf(t0, sizeof t0, "%.4f", MonotonicMs());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        execl(self, self, "--child", t0, project.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::sscanf(text.c_str(), "%lf %lf %lf %lf", &out.splashWall, &out.splashCpu,
                       &out.drawnWall, &out.drawnCpu) == 4;
}

void PrintTable(const char* self, const std::string& sheet, bool display) {
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("nolv_bench_startup_" + std::to_string(::getpid()));
    std::filesystem::create_directories(tmp);
    ::setenv("XDG_DATA_HOME", tmp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
    if (!display) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SetAppFolder(NOLV_APP_DIR);
    std::string big = sheet;
    if (big.empty()) {
        big = (tmp / "large_grid.hnx").string();
        HeadlessHost quiet;
        ScopedHost scope(quiet);
        bench::BuildDrawnGrid();
        if (!WriteDataFile(big)) std::fprintf(stderr, "cannot write %s\n", big.c_str());
    }
    std::printf("Whole starts, ms from before the process is made: wall / CPU of the process\n");
    std::printf("(median and least of 9 starts after a first one)\n\n");
    std::printf(
        "| project | first start: splash | first start: drawn window | splash, median "
        "| splash, least | drawn window, median | drawn window, least |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const auto& [label, project] : {std::pair<std::string, std::string>{"none", ""},
                                         {sheet.empty() ? "7,700 items" : sheet, big}}) {
        Start first{};
        if (!StartChild(self, project, first)) {
            std::printf("| %s | start failed |\n", label.c_str());
            continue;
        }
        std::vector<Start> runs;
        for (int i = 0; i < 9; ++i) {
            Start s{};
            if (StartChild(self, project, s)) runs.push_back(s);
        }
        if (runs.empty()) continue;
        auto pick = [&](double Start::*field, bool least) {
            std::vector<double> v;
            for (const Start& s : runs) v.push_back(s.*field);
            std::sort(v.begin(), v.end());
            return least ? v.front() : v[v.size() / 2];
        };
        auto pair = [](double wall, double cpu) {
            char b[48];
            std::snprintf(b, sizeof b, "%.0f / %.0f", wall, cpu);
            return std::string(b);
        };
        const std::string cells[] = {
            pair(first.splashWall, first.splashCpu),
            pair(first.drawnWall, first.drawnCpu),
            pair(pick(&Start::splashWall, false), pick(&Start::splashCpu, false)),
            pair(pick(&Start::splashWall, true), pick(&Start::splashCpu, true)),
            pair(pick(&Start::drawnWall, false), pick(&Start::drawnCpu, false)),
            pair(pick(&Start::drawnWall, true), pick(&Start::drawnCpu, true))};
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", label.c_str(), cells[0].c_str(),
                    cells[1].c_str(), cells[2].c_str(), cells[3].c_str(), cells[4].c_str(),
                    cells[5].c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(tmp);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-sheet") == 0) {
        // The large sheet as a project file, to open in the program by hand.
        HeadlessHost quiet;
        ScopedHost scope(quiet);
        bench::BuildDrawnGrid();
        return WriteDataFile(argv[2]) ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc >= 4 ? argv[3] : "", std::atof(argv[2]));
    bool google = false;
    std::string sheet;
    bool display = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark", 11) == 0) google = true;
        if (std::strcmp(argv[i], "--display") == 0) display = true;
        if (i + 1 < argc && std::strcmp(argv[i], "--sheet") == 0)
            sheet = std::filesystem::absolute(argv[++i]).string();
    }
    if (!google) {
        PrintTable("/proc/self/exe", sheet, display);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
