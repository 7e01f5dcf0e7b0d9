// The main window's project life, offscreen with a scripted host: start-up, the close
// question, open, save, import, the run and result commands, print, save screen.
#include "ui/mainwindow/project_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "hmb/hmb.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"
#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/options/frm_prop_view.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/dialogs/valves/frm_check.h"
#include "ui/dialogs/valves/frm_expand.h"
#include "ui/dialogs/valves/frm_hx.h"
#include "ui/dialogs/valves/frm_tee.h"
#include "ui/dialogs/valves/frm_valve.h"
#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_kinds.h"
#include "ui/grid/ngrid.h"
#include "ui/mainwindow/drawing_commands.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/qt_host.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/run_log_window.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    return std::string(NOLV_TEST_DATA) + "/e2e/" + name + ".hnx";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A host whose DoEvents runs a callback: menu clicks that arrive between passes of a run.
struct PumpingHost : ScriptedHost {
    std::function<void()> onEvents;
    MainWindow* panels = nullptr;  // when set, the status texts also reach its panels
    void StatusbarText(int panel, const std::string& text) override {
        ScriptedHost::StatusbarText(panel, text);
        if (panels) panels->Statusbar_Text(panel, QString::fromStdString(text));
    }
    std::optional<WindowPlacement> GetWindowPlacement() override {
        WindowPlacement p;
        p.left = 300;
        p.top = 300;
        p.width = 9000;
        p.height = 6000;
        return p;
    }
    void DoEvents() override {
        ScriptedHost::DoEvents();
        if (onEvents) {
            auto f = std::move(onEvents);
            onEvents = nullptr;
            f();
        }
    }
};

// Runs act on the file dialog that the next exec() shows (polled until it is visible).
void OnFileDialog(std::function<void(QFileDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg || !dlg->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            act(dlg);
            return;
        }
    });
    timer->start();
}

struct ProjectCommandsTest : ::testing::Test {
    void SetUp() override {
        test::App();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("nolv_project_ui_" + std::to_string(::getpid())) /
               info->name();
        fs::remove_all(root);
        fs::create_directories(root);
        // Settings and data folders live under the test's folder.
        ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "xdgconfig").c_str(), 1);
        SetAppFolder(NOLV_APP_DIR);
        scope = std::make_unique<ScopedHost>(sh);
        InstallHydrReport();
        gRunning = 0;
        gStop.clear();
        w = std::make_unique<MainWindow>();
        w->resize(1000, 700);
        cmd = new ProjectCommands(w.get());
        cmd->Dialog().SetChooser([this](QWidget*, const FileDialogSettings& s) {
            asked.push_back(s);
            if (files.empty()) return QString();
            QString f = QString::fromStdString(files.front());
            files.erase(files.begin());
            return f;
        });
        cmd->FormLoad(true);
        sh.messages.clear();
    }
    void TearDown() override {
        gRunning = 0;
        w->SetCloseHandlers({}, {});
        w.reset();
        scope.reset();
    }
    std::string DataFolder() const { return ExpandDirVars(gDirData); }
    bool Has(const std::string& text) const {
        for (const auto& m : sh.messages)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }
    // A copy of a fixture in the test's folder.
    std::string Project(const std::string& fixture, const std::string& name) {
        const fs::path p = root / name;
        fs::create_directories(p.parent_path());
        fs::copy_file(Fixture(fixture), p, fs::copy_options::overwrite_existing);
        return p.string();
    }
    void OpenProject(const std::string& path) {
        gDirty = 0;
        files = {path};
        cmd->FileOpen();
        ASSERT_EQ(gDataFile, path);
        sh.messages.clear();
        asked.clear();
    }

    fs::path root;
    PumpingHost sh;
    std::unique_ptr<ScopedHost> scope;
    std::unique_ptr<MainWindow> w;
    ProjectCommands* cmd = nullptr;
    std::vector<std::string> files;  // the chooser's answers in order; "" cancels
    std::vector<FileDialogSettings> asked;
};

// A FIFO at the settings file's name (no process writing to it) is no settings file: the start
// reads past it with its message and the defaults, and closing the window, which saves its
// place there, says it cannot and leaves the FIFO as it was. Neither waits on it.
TEST_F(ProjectCommandsTest, AFifoAtTheSettingsFileHoldsNeitherTheStartNorTheClose) {
    const std::string ini = ExpandDirVars(gDirIni) + "Nolv.ini";
    fs::create_directories(fs::path(ini).parent_path());
    fs::remove(ini);
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    MaxIter = 7;
    cmd->FormLoad(true);
    EXPECT_EQ(MaxIter, 20) << "the defaults";
    const std::string said = "Error! Reading ini file failed.\r\n" + ini +
                             ": no regular file (a folder, device, FIFO or socket)";
    ASSERT_EQ(sh.messages.size(), 2u);  // the window's group, then every start's
    EXPECT_EQ(sh.messages[0].text, said);
    EXPECT_EQ(sh.messages[1].text, said);
    sh.messages.clear();
    w->show();
    EXPECT_TRUE(w->close());
    ASSERT_EQ(sh.messages.size(), 1u);
    EXPECT_EQ(sh.messages[0].text, "Writing ini file failed!");
    struct stat st {};
    ASSERT_EQ(::lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ProjectCommandsTest, StartUpOpensTheCommandLineProjectOrANewOne) {
    const std::string project = Project("feed_line_product", "my folder/a b.hnx");
    WriteAll(root / "notes.hnx", "these are notes, not a project\r\n");
    struct Case {
        const char* name;
        std::string commandLine;
        std::string caption;
        std::string dataFile;
        const char* message;  // "" none
    };
    const Case cases[] = {
        {"no argument", "", "NOLV - Hydraulics", "", ""},
        {"relative path in quotes with blanks", "\"my folder/a b.hnx\"",
         "NOLV - [my folder/a b.hnx]", project, ""},
        {"missing file", "gone.hnx", "NOLV - Hydraulics", "", "Error! File not found."},
        {"a folder", "my folder", "NOLV - Hydraulics", "", "Error! File not found."},
        {"not a project", "notes.hnx", "NOLV - Hydraulics", "", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Result files of an earlier session go at every start.
        for (const char* f : {"resulth.rtf", "runlog.txt", "resultm.rtf"})
            WriteAll(fs::path(DataFolder()) / f, "old");
        sh.messages.clear();
        gDirty = -1;
        cmd->FormLoad(true, c.commandLine, root.string());
        EXPECT_EQ(sh.caption, c.caption);
        EXPECT_EQ(gDataFile, c.dataFile);
        EXPECT_EQ(gDirty, 0);
        if (std::string(c.message) == "*") {
            EXPECT_FALSE(sh.messages.empty()) << "the reader says why";
        } else if (*c.message) {
            EXPECT_TRUE(Has(c.message));
        } else {
            EXPECT_TRUE(sh.messages.empty()) << sh.messages[0].text;
        }
        EXPECT_EQ(nPipe > 0, !c.dataFile.empty());
        for (const char* f : {"resulth.rtf", "runlog.txt", "resultm.rtf"})
            EXPECT_FALSE(fs::exists(fs::path(DataFolder()) / f)) << f;
    }
}

TEST_F(ProjectCommandsTest, CloseAfterAStartWithAProjectDoesNotReopenIt) {
    const std::string project = Project("feed_line_product", "started.hnx");
    cmd->FormLoad(true, "started.hnx", root.string());
    ASSERT_EQ(gDataFile, project);
    cmd->FileClose();
    EXPECT_EQ(gDataFile, "");
    EXPECT_EQ(nPipe, 0);
    EXPECT_EQ(sh.caption, "NOLV - Hydraulics");
}

TEST_F(ProjectCommandsTest, TheSheetStartsBelowTheToolbarAndRightOfThePalette) {
    // The load ran while the window was hidden; the window shows afterwards.
    test::Shot(w.get(), "start_sheet.png");
    const QPointF origin = w->Canvas()->ToCanvas(0, 0);
    EXPECT_NEAR(origin.y(), 0, 0.5) << "the page's top edge is just below the toolbar";
    const QRect palette = w->Palette()->geometry();
    EXPECT_GT(origin.x(), palette.right()) << "the page's left edge is clear of the palette";
    EXPECT_EQ(w->VScroll1()->value(), 0);
    EXPECT_EQ(w->HScroll1()->value(), 0);
    // Both bars lead back to the same origin, and View > Normal keeps it.
    w->VScroll1()->setValue(40);
    w->HScroll1()->setValue(40);
    w->VScroll1()->setValue(0);
    w->HScroll1()->setValue(0);
    EXPECT_NEAR(w->Canvas()->ToCanvas(0, 0).y(), origin.y(), 0.5);
    EXPECT_NEAR(w->Canvas()->ToCanvas(0, 0).x(), origin.x(), 0.5);
    w->Command("mnuViewNormal")->trigger();
    EXPECT_NEAR(w->Canvas()->ToCanvas(0, 0).y(), origin.y(), 0.5);
    EXPECT_NEAR(w->Canvas()->ToCanvas(0, 0).x(), origin.x(), 0.5);
}

TEST_F(ProjectCommandsTest, CloseAndOpenLeaveWhatAFreshStartShows) {
    sh.panels = w.get();
    w->show();
    QApplication::processEvents();
    auto sheet = [this] { return w->Canvas()->grab().toImage(); };
    const QImage fresh = sheet();
    const std::string freshCount = w->StatusbarGet(0).toStdString();
    ASSERT_EQ(freshCount, "Specified/Required = 0/0");

    const std::string project = Project("feed_line_product", "project.hnx");
    WriteAll(root / "notes.hnx", "these are notes, not a project\r\n");
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"close after open",
         [&] {
             OpenProject(project);
             ASSERT_NE(w->StatusbarGet(0).toStdString(), freshCount) << "the project's count";
             cmd->FileClose();
         }},
        {"open refused by the reader",
         [&] {
             files = {(root / "notes.hnx").string()};
             cmd->FileOpen();
         }},
        {"open of the project, then close",
         [&] {
             OpenProject(project);
             cmd->FileClose();
         }},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        st.run();
        QApplication::processEvents();
        EXPECT_EQ(gDataFile, "");
        EXPECT_EQ(w->StatusbarGet(0).toStdString(), freshCount);
        const QImage now = sheet();
        test::SavePicture(now, QString("reset_%1.png").arg(QString(st.name).replace(' ', '_')));
        EXPECT_TRUE(now == fresh) << "the empty sheet looks as at a fresh start";
    }
}

TEST_F(ProjectCommandsTest, CloseNeverLosesAModifiedProject) {
    const std::string saved = ReadAll(Fixture("feed_line_product"));
    struct Case {
        const char* name;
        bool dirty;
        bool hasFile;
        bool readOnly;
        std::vector<MsgAnswer> answers;
        std::vector<std::string> chooser;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"unmodified", false, true, false, {}, {}, true, false},
        {"cancel", true, true, false, {MsgAnswer::Cancel}, {}, false, false},
        {"no", true, true, false, {MsgAnswer::No}, {}, true, false},
        {"yes saves", true, true, false, {MsgAnswer::Yes}, {}, true, true},
        {"yes, save fails", true, true, true, {MsgAnswer::Yes, MsgAnswer::OK}, {}, false, false},
        {"yes, save as cancelled", true, false, false, {MsgAnswer::Yes}, {""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Project("feed_line_product", std::string("close_") + c.name + ".hnx");
        OpenProject(path);
        if (!c.hasFile) gDataFile.clear();
        if (c.readOnly) ::chmod(path.c_str(), 0444);
        gTitle.Num = "changed";
        gDirty = c.dirty ? -1 : 0;
        sh.script = c.answers;
        files = c.chooser;
        w->show();
        EXPECT_EQ(w->close(), c.closes);
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(ReadAll(path) != saved, c.written);
        if (!c.closes) {
            EXPECT_EQ(gDirty, -1) << "still marked modified";
        }
        if (c.dirty) {
            ASSERT_FALSE(sh.messages.empty());
            EXPECT_EQ(sh.messages[0].text, "Save changes before closing ?");
            EXPECT_EQ(sh.messages[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(sh.messages[0].icon, MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(sh.messages.empty());
        }
        ::chmod(path.c_str(), 0644);
    }
    // The closes that went through wrote the window's place to the settings file.
    EXPECT_NE(ReadAll(ExpandDirVars(gDirIni) + "Nolv.ini").find("Window=0"), std::string::npos);

    // File > Close asks the same and, when the save fails, keeps the project.
    const std::string path = Project("feed_line_product", "close_menu.hnx");
    OpenProject(path);
    ::chmod(path.c_str(), 0444);
    gDirty = -1;
    sh.script = {MsgAnswer::Yes, MsgAnswer::OK};
    cmd->FileClose();
    EXPECT_EQ(gDataFile, path);
    EXPECT_GT(nPipe, 0);
    ::chmod(path.c_str(), 0644);
    sh.script = {MsgAnswer::No};
    cmd->FileClose();
    EXPECT_EQ(gDataFile, "");
    EXPECT_EQ(nPipe, 0);
    EXPECT_EQ(gDirty, 0);
}

TEST_F(ProjectCommandsTest, OpenOverAModifiedProject) {
    const std::string first = Project("feed_line_product", "first.hnx");
    const std::string second = Project("parallel_lines", "dir.with.dots/second.hnx");
    WriteAll(root / "bad.hnx", "not a project\r\n");
    struct Case {
        const char* name;
        std::vector<MsgAnswer> answers;
        std::vector<std::string> chooser;
        std::string dataFile;  // afterwards
        int32_t dirty;
        size_t dialogs;
    };
    const Case cases[] = {
        {"cancel at the question", {MsgAnswer::Cancel}, {}, first, -1, 0},
        {"no, then cancel the dialog", {MsgAnswer::No}, {""}, first, -1, 1},
        {"no, then a file", {MsgAnswer::No}, {second}, second, 0, 1},
        {"yes saves, then a file", {MsgAnswer::Yes}, {second}, second, 0, 1},
        {"no, then a rejected file",
         {MsgAnswer::No, MsgAnswer::OK, MsgAnswer::OK},
         {(root / "bad.hnx").string()},
         "",
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(Fixture("feed_line_product"), first, fs::copy_options::overwrite_existing);
        OpenProject(first);
        const int32_t pipes = nPipe;
        gTitle.Num = "changed";
        gDirty = -1;
        sh.script = c.answers;
        files = c.chooser;
        cmd->FileOpen();
        EXPECT_EQ(gDataFile, c.dataFile);
        EXPECT_EQ(gDirty, c.dirty);
        EXPECT_EQ(asked.size(), c.dialogs);
        const bool saved = ReadAll(first).find("changed") != std::string::npos;
        EXPECT_EQ(saved, c.answers[0] == MsgAnswer::Yes);
        if (c.dataFile == first) {
            EXPECT_EQ(nPipe, pipes) << "project in memory unchanged";
        }
        if (c.dataFile == second) {
            EXPECT_EQ(sh.caption, "NOLV - [second.hnx]");
        }
        if (c.dataFile.empty()) {
            EXPECT_EQ(sh.caption, "NOLV - Hydraulics");
        }
    }
    // Yes on a project without a file: a cancelled Save As cancels the open.
    OpenProject(first);
    gDataFile.clear();
    gDirty = -1;
    sh.script = {MsgAnswer::Yes};
    files = {""};
    cmd->FileOpen();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(gDirty, -1);
    EXPECT_GT(nPipe, 0);
}

TEST_F(ProjectCommandsTest, SaveAsProposesTheProjectExtensionAndAsksBeforeReplacing) {
    OpenProject(Project("feed_line_product", "orig.hnx"));
    gDirty = -1;
    files = {(root / "copy").string()};
    EXPECT_TRUE(cmd->FileSaveAs());
    EXPECT_EQ(gDataFile, (root / "copy.hnx").string());
    EXPECT_EQ(sh.caption, "NOLV - [copy.hnx]");
    EXPECT_EQ(gDirty, 0);
    EXPECT_EQ(asked.back().filter.toStdString(), "Data Files (*.hnx)|*.hnx|Other Files (*.*)|*.*");
    const std::string written = ReadAll(root / "copy.hnx");
    EXPECT_EQ(written.rfind("\"NOLV_3.6\"", 0), 0u);

    // An existing file is replaced only after Yes.
    WriteAll(root / "other.hnx", "keep me");
    gDirty = -1;
    for (MsgAnswer a : {MsgAnswer::No, MsgAnswer::Yes}) {
        sh.script = {a};
        files = {(root / "other.hnx").string()};
        EXPECT_EQ(cmd->FileSaveAs(), a == MsgAnswer::Yes);
        EXPECT_EQ(ReadAll(root / "other.hnx") == "keep me", a == MsgAnswer::No);
        EXPECT_EQ(gDirty, a == MsgAnswer::Yes ? 0 : -1);
    }
    EXPECT_NE(sh.messages[0].text.find("other.hnx already exists."), std::string::npos);
}

TEST_F(ProjectCommandsTest, ImportKeepsOldResultsUntilAFileIsChosenAndLogsLinesWithoutData) {
    OpenProject(Project("parallel_lines", "target.hnx"));
    const fs::path report = fs::path(DataFolder()) / "resulth.rtf";
    const fs::path log = fs::path(DataFolder()) / "runlog.txt";
    WriteAll(report, "old report");
    WriteAll(log, "old log");
    files = {""};
    cmd->FileImport();
    EXPECT_TRUE(fs::exists(report));
    EXPECT_TRUE(fs::exists(log));
    EXPECT_EQ(gDirty, 0);
    EXPECT_TRUE(sh.runLogWindows.empty());

    const std::string source = Project("feed_line_product", "source.txt");
    files = {source};
    cmd->FileImport();
    EXPECT_FALSE(fs::exists(report));
    EXPECT_EQ(gDirty, -1);
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(gDataFile, (root / "target.hnx").string()) << "import keeps the project's file";
    ASSERT_EQ(sh.runLogWindows.size(), 1u);
    EXPECT_EQ(sh.runLogWindows[0].first, "Runlog - Import properties");
    const std::string& text = sh.runLogWindows[0].second;
    EXPECT_NE(text.find("Import RunLog."), std::string::npos);
    int logged = 0;
    for (int32_t i = 1; i <= nPipe; ++i) {
        const bool named = text.find("\\PIPE " + std::to_string(i) + " - No data in " + source) !=
                           std::string::npos;
        EXPECT_EQ(named, !gPipe[i].Imported) << i;
        logged += named;
    }
    EXPECT_GT(logged, 0);
    EXPECT_EQ(text.find("\\PIPE 0 -"), std::string::npos);
}

// Every message of an import lands in its run log, none in a box of its own, and the log
// names general lines as applied (they are) and unknown items as skipped.
TEST_F(ProjectCommandsTest, ImportLogsWhatItAppliedAndSkippedWithoutABoxPerLine) {
    OpenProject(Project("parallel_lines", "target.hnx"));
    const std::string source = (root / "source.txt").string();
    WriteAll(source,
             "\"NOLV_3.5\"\r\n"
             "\"\\GEN\",0,\"MITER\",77\r\n"
             "\"\\GEN\",0,\"CASENO\",\"1;2\"\r\n"
             "\"\\GEN\",0,\"NOSUCH\",1\r\n"
             "\"\\FEED\",0,\"NUM\",1\r\n"
             "\"\\FEED\",\"NOFEED\",\"PRES\",\"500\",0,\"kPag\"\r\n"
             "\"\\VALVE\",\"NOVALVE\",\"CV\",\"10\",0\r\n"
             "\"\\SYMBOL\",1,\"TEXT\",\"x\"\r\n"
             "\"\\NOSECTION\",1,\"X\",1\r\n");
    files = {source};
    cmd->FileImport();
    EXPECT_TRUE(sh.messages.empty()) << sh.messages[0].text;
    EXPECT_EQ(MaxIter, 77);
    EXPECT_EQ(gCaseNo, "1;2");
    ASSERT_EQ(sh.runLogWindows.size(), 1u);
    const std::string& log = sh.runLogWindows[0].second;
    for (const std::string& line :
         {"\\GEN 0 MITER - Imported from " + source, "\\GEN 0 CASENO - Imported from " + source,
          std::string("Line = 3 ignored : Key for equipment \\GEN not recognized. Input = NOSUCH"),
          "\\FEED NOFEED PRES skipped - not defined in Nolv" + std::string(),
          "\\VALVE NOVALVE CV skipped - not defined in Nolv" + std::string(),
          "\\SYMBOL 1 TEXT skipped - not defined in Nolv" + std::string(),
          std::string("Line = 8 ignored : Equipment type not recognized. Input = \\NOSECTION")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("\\GEN 0 MITER skipped"), std::string::npos) << log;
    EXPECT_EQ(log.find("\\GEN 0 NOSUCH - Imported"), std::string::npos) << log;
    EXPECT_EQ(log.find("exceeds maximum"), std::string::npos) << "a skip is logged once";
}

TEST_F(ProjectCommandsTest, RunStopResumeAndTheCommandsRefusedDuringARun) {
    OpenProject(Project("parallel_lines", "run.hnx"));
    QAction* run = w->Command("mnuRunSimRun");

    // During the run's event pump: a second Run starts nothing, the refused commands do
    // nothing, Stop ends the run after this pass.
    int runsDuring = -1;
    sh.onEvents = [&] {
        EXPECT_EQ(gRunning, -1);
        const size_t shown = sh.runLogWindows.size();
        for (const char* name :
             {"mnuRunSimRun", "mnuRunSimResume", "mnuRunSpec", "mnuFileOpen", "mnuFileSave",
              "mnuFileImport", "mnuFileClose", "mnuRunResultsView", "mnuRunLogSave",
              "mnuRunResultsSave", "mnuFilePrint", "mnuFileSaveClient", "mnuFileExit"})
            w->Command(name)->trigger();
        runsDuring = int(sh.runLogWindows.size() - shown);
        w->Command("mnuRunSimStop")->trigger();
    };
    const size_t messages = sh.messages.size();
    gDirty = 0;
    run->trigger();
    EXPECT_EQ(runsDuring, 0);
    EXPECT_EQ(sh.messages.size(), messages) << "refused commands show nothing";
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(gDirty, -1);
    ASSERT_EQ(sh.runLogWindows.size(), 1u);
    EXPECT_EQ(sh.runLogWindows[0].first, "Runlog -  Problem solution NOT reached.");
    EXPECT_NE(sh.runLogWindows[0].second.find("User Cancelled."), std::string::npos);

    // Resume starts from the stopped run's values and runs to its end.
    w->Command("mnuRunSimResume")->trigger();
    ASSERT_EQ(sh.runLogWindows.size(), 2u);
    EXPECT_NE(sh.runLogWindows[1].first.find("solution reached"), std::string::npos)
        << sh.runLogWindows[1].first;
    EXPECT_EQ(gResume, -1);
    EXPECT_TRUE(fs::exists(fs::path(DataFolder()) / "resulth.rtf"));

    // A Stop given with no run active does not stop the next run.
    w->Command("mnuRunSimStop")->trigger();
    run->trigger();
    EXPECT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    EXPECT_EQ(gResume, 0);
}

// Case 1 does not converge within the passes the project allows, case 2 does: the run-log
// window that Run opens carries case 2's verdict and names case 1, in its caption and as the
// last line of its log.
TEST_F(ProjectCommandsTest, TheRunLogCaptionNamesAnEarlierCaseThatFailed) {
    const std::string path = Project("feed_line_product", "earlier.hnx");
    std::string text = ReadAll(path);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"MITER\",50", "\"MITER\",4"},
          {"\"36;\"", "\";36\""},
          {"\";300\"", "\"300;\""}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    WriteAll(path, text);
    OpenProject(path);
    QtHost desktop(w.get());
    ScopedHost real(desktop);
    w->show();
    QString caption, log;
    int width = 0, captionWidth = 0;
    test::OnModal([&](QWidget* m) {
        auto* win = qobject_cast<RunLogWindow*>(m);
        ASSERT_TRUE(win);
        caption = win->windowTitle();
        log = win->txtRunLog()->toPlainText();
        // The longer caption widens the window so that its title bar can show it whole.
        QFont bold = win->font();
        bold.setBold(true);
        captionWidth = QFontMetrics(bold).horizontalAdvance(caption);
        width = win->width();
        test::Shot(win, "run_log_earlier_case_failed.png");
        win->cmdOK()->click();
    });
    w->Command("mnuRunSimRun")->trigger();
    const QString verdict =
        "Runlog - Case 2 solution reached after 3 iterations; case 1 NOT converged.";
    EXPECT_EQ(caption, verdict);
    EXPECT_GT(width, captionWidth + 60);
    EXPECT_TRUE(
        log.endsWith("Case 2 Hydraulic solution reached after 3 iterations.\n" + verdict + "\n"))
        << log.toStdString();
    gDirty = 0;
}

// A refused run solves no case and leaves the project as it was: the tags of the results it
// held still show, and the status bar names them as kept.
TEST_F(ProjectCommandsTest, ARefusedRunLeavesTheResultTagsItFound) {
    OpenProject(Project("feed_line_product", "tags.hnx"));
    // Into the page, so the screenshots show the tags.
    gFeed[1].Noz.X = gFeed[1].Noz.Y = gProd[1].Noz.Y = 3000;
    gProd[1].Noz.X = 9000;
    w->show();
    QApplication::processEvents();
    // The canvas as painted with View > Results on or with no tags at all.
    auto canvas = [&](bool results) {
        gTagMode = results ? "Result" : "";
        Dwg_Redraw(kTargetCanvas);
        return w->Canvas()->grab().toImage();
    };
    auto run = [&] {
        w->Command("mnuRunSimRun")->trigger();
        return sh.runLogWindows.back().first;
    };
    ASSERT_NE(run().find("solution reached"), std::string::npos);
    const QImage solved = canvas(true);
    test::SavePicture(solved, "solved_run_results_view.png");
    EXPECT_NE(solved, canvas(false)) << "a solved run shows its tags";

    // A line without length or fittings: the run stops at its checks, before it solves.
    gPipe[1].Geom.Len = 0;
    EXPECT_EQ(run(), "Runlog - Problem solution NOT reached.");
    const QImage refused = canvas(true);
    test::SavePicture(refused, "refused_run_results_view.png");
    EXPECT_NE(refused, canvas(false)) << "the results kept show their tags";
    EXPECT_EQ(sh.StatusbarGet(3), "Results of case 2 RATED, kept: the last run solved no case.");

    // The next run that solves shows its own again.
    gPipe[1].Geom.Len = 100;
    ASSERT_NE(run().find("solution reached"), std::string::npos);
    EXPECT_NE(canvas(true), canvas(false));
    // A run declined at its question changes nothing either way.
    sh.script = {MsgAnswer::No};
    w->Command("mnuProcessHydrHWB")->trigger();
    EXPECT_NE(canvas(true), canvas(false));
    gTagMode.clear();
}

// The texts of every calculated box of a dialog, by name.
std::map<QString, QString> CalcTexts(QWidget& dlg) {
    std::map<QString, QString> texts;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->objectName().startsWith("lbl") && l->objectName() != "lblHelp" &&
            l->objectName() != "lblNumber")
            texts[l->objectName()] = l->text();
    return texts;
}

TEST_F(ProjectCommandsTest, StopInALaterCaseLeavesTheFinishedCaseLabelledWithItsNumber) {
    OpenProject(Project("valve_rating", "cases.hnx"));
    gPipe[1].Tot.Flow.Input = "60;70";
    gCaseDsc = "NORMAL;RATED";
    // Case 1 alone: what the screen must show after a Stop in case 2.
    gCaseNo = "1";
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    EXPECT_EQ(sh.StatusbarGet(3), "Results of case 1 NORMAL");
    const PipeRec line = gPipe[1];
    const ValveRec valve = gValve[1];
    std::map<QString, QString> sizing, valveBox;
    {
        frmPipe d(1);
        sizing = CalcTexts(d);
        frmValve v(1);
        valveBox = CalcTexts(v);
    }
    ASSERT_FALSE(sizing.empty());

    // Both cases, stopped after the first pass of case 2.
    gCaseNo = "1;2";
    std::function<void()> stopInCase2 = [&] {
        if (sh.StatusbarGet(3).rfind("Case 2 ", 0) == 0)
            w->Command("mnuRunSimStop")->trigger();
        else
            sh.onEvents = stopInCase2;
    };
    sh.onEvents = stopInCase2;
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().second.find("Case 2 Error! Hydraulic Simulation - User"),
              std::string::npos)
        << sh.runLogWindows.back().second;
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::fabs(b) + 1e-9; };
    EXPECT_TRUE(near(gPipe[1].Tot.Flow.Calc, line.Tot.Flow.Calc)) << gPipe[1].Tot.Flow.Calc;
    EXPECT_TRUE(near(gPipe[1].VelIn, line.VelIn)) << gPipe[1].VelIn;
    EXPECT_TRUE(near(gPipe[1].VelAvg, line.VelAvg)) << gPipe[1].VelAvg;
    EXPECT_TRUE(near(gPipe[1].DPL, line.DPL)) << gPipe[1].DPL;
    EXPECT_TRUE(near(gValve[1].DP.Calc, valve.DP.Calc)) << gValve[1].DP.Calc;
    {
        frmPipe d(1);
        EXPECT_EQ(CalcTexts(d), sizing) << "the sizing dialog shows case 1 alone";
        test::Shot(&d, "stopped_case2_pipe_sizing.png");
        frmValve v(1);
        EXPECT_EQ(CalcTexts(v), valveBox);
    }
    EXPECT_EQ(sh.StatusbarGet(3), "Results of case 1 NORMAL");

    // The printed drawing with result tags says the same above the sheet.
    gTagMode = "Result";
    const QString pdf = QString::fromStdString((root / "tags.pdf").string());
    cmd->SetPrintDialog([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    w->Command("mnuFilePrint")->trigger();
    gTagMode.clear();
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("Results of case 1 NORMAL"));

    // Stopped in case 1 itself: no case solved, the project as it was, case 1's results kept,
    // and the panel says so.
    gCaseNo = "1;2";
    sh.onEvents = [&] { w->Command("mnuRunSimStop")->trigger(); };
    w->Command("mnuRunSimRun")->trigger();
    EXPECT_EQ(sh.StatusbarGet(3), "Results of case 1 NORMAL, kept: the last run solved no case.");
    EXPECT_TRUE(near(gPipe[1].Tot.Flow.Calc, line.Tot.Flow.Calc)) << gPipe[1].Tot.Flow.Calc;
    {
        frmPipe d(1);
        EXPECT_EQ(CalcTexts(d), sizing);
    }
}

// A refused run solves no case and leaves the project as it was: the dialogs show the results
// it held, and a run that solves shows its own.
TEST_F(ProjectCommandsTest, ARefusedRunLeavesTheCalculatedValuesItFound) {
    OpenProject(Project("valve_rating", "refused.hnx"));
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    auto shown = [](QWidget& d) {
        int filled = 0;
        for (const auto& [name, text] : CalcTexts(d)) filled += !text.trimmed().isEmpty();
        return filled;
    };
    {
        frmValve v(1);
        EXPECT_FALSE(v.findChild<QLabel*>("lblPresdPCalc")->text().isEmpty());
        frmPipe d(1);
        EXPECT_GT(shown(d), 3);
    }

    std::map<QString, QString> valveBox, sizing;
    {
        frmValve v(1);
        valveBox = CalcTexts(v);
        frmPipe d(1);
        sizing = CalcTexts(d);
    }

    // A line dangling at its outlet: the run is refused at its checks.
    gValve[1].NozIn.Line = 0;
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_EQ(sh.runLogWindows.back().first, "Runlog - Problem solution NOT reached.");
    EXPECT_NE(sh.runLogWindows.back().second.find("The run solved no case: the project is as "
                                                  "it was before the run; its inputs and the "
                                                  "results of case 1 it held are unchanged."),
              std::string::npos)
        << sh.runLogWindows.back().second;
    EXPECT_EQ(sh.StatusbarGet(3), "Results of case 1 NORMAL, kept: the last run solved no case.");
    {
        // The valve's drop as it was (its other boxes read the line its inlet no longer has).
        frmValve v(1);
        EXPECT_EQ(v.findChild<QLabel*>("lblPresdPCalc")->text(), valveBox["lblPresdPCalc"]);
        test::Shot(&v, "refused_run_valve_dialog.png");
        frmPipe d(1);
        EXPECT_EQ(CalcTexts(d), sizing);
    }

    // Solved again: the values are back.
    gValve[1].NozIn.Line = 1;
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    frmValve v(1);
    EXPECT_FALSE(v.findChild<QLabel*>("lblPresdPCalc")->text().isEmpty());
}

// Every input dialog of the open project's items and the line tools of its lines, by name.
std::vector<std::pair<std::string, std::function<std::unique_ptr<QDialog>()>>> ProjectDialogs() {
    std::vector<std::pair<std::string, std::function<std::unique_ptr<QDialog>()>>> all;
    auto add = [&](const std::string& kind, int32_t n, auto make) {
        for (int32_t i = 1; i <= n; ++i)
            all.push_back({kind + " " + std::to_string(i),
                           [make, i] { return std::unique_ptr<QDialog>(make(i)); }});
    };
    add("line", nPipe, [](int i) { return new frmLine(i); });
    add("fluid", nPipe, [](int i) { return new frmPhase(i); });
    add("sizing", nPipe, [](int i) { return new frmPipe(i); });
    add("line results", nPipe, [](int i) { return new frm2PC(i); });
    add("feed", nFeed, [](int i) { return new frmFeed(i, false); });
    add("product", nProd, [](int i) { return new frmFeed(i, true); });
    add("valve", nValve, [](int i) { return new frmValve(i); });
    add("check", nCheck, [](int i) { return new frmCheck(i); });
    add("pump", nPump, [](int i) { return new frmPump(i); });
    add("compressor", nComp, [](int i) { return new frmComp(i); });
    add("orifice", nFO, [](int i) { return new frmFO(i); });
    add("exchanger", nHX, [](int i) { return new frmHX(i); });
    add("misc", nMisc, [](int i) { return new frmMisc(i); });
    add("reducer", nExpand, [](int i) { return new frmExpand(i); });
    add("junction", nJunc, [](int i) { return new frmSplit(i); });
    add("tee", nTee, [](int i) { return new frmTee(i); });
    add("vessel", nVessel, [](int i) { return new frmVessel(i); });
    return all;
}

// The calculated texts of every dialog of the project, and of the pumps' "Actual" curve row.
std::map<std::string, std::map<QString, QString>> EveryCalcText() {
    std::map<std::string, std::map<QString, QString>> texts;
    for (const auto& [name, make] : ProjectDialogs()) {
        std::unique_ptr<QDialog> d = make();
        texts[name] = CalcTexts(*d);
        if (auto* curve = d->findChild<NGrid*>("NGrid1"); curve && name.rfind("pump", 0) == 0)
            for (int c = 1; c < curve->Cols(); ++c)
                texts[name]["Actual " + QString::number(c)] = Q(curve->TextMatrix(2, c));
    }
    return texts;
}

// An unconverged run's results, then a refused run: the refused run leaves every dialog's
// calculated texts as the unconverged run left them (the status bar names that case, NOT
// converged, as kept).
TEST_F(ProjectCommandsTest, AnUnconvergedRunThenARefusedOneLeavesEveryCalculatedTextAsItWas) {
    std::set<std::string> seen;  // "dialog: label" of every result the unconverged run showed
    // Passes that leave each network unsolved (the gas line has choked by its twentieth).
    const std::pair<const char*, int> fixtures[] = {
        {"valve_rating", 1},       {"orifice_rating", 1}, {"gas_choke", 20},
        {"pump_to_vessel", 1},     {"tee_loop", 1},       {"compressor_curve", 1},
        {"check_valve_reverse", 1}};
    for (const auto& [fixture, passes] : fixtures) {
        SCOPED_TRACE(fixture);
        OpenProject(Project(fixture, std::string(fixture) + ".hnx"));
        const auto opened = EveryCalcText();
        // No change is small enough: the passes leave an unsolved state in the records.
        soserror = 1e-300;
        MaxIter = passes;
        w->Command("mnuRunSimRun")->trigger();
        ASSERT_NE(sh.runLogWindows.back().first.find("NOT reached"), std::string::npos)
            << sh.runLogWindows.back().first;
        const auto unconverged = EveryCalcText();
        // A line without length or fittings: the next run stops at its checks.
        gPipe[1].Geom.Len = 0;
        w->Command("mnuRunSimRun")->trigger();
        ASSERT_EQ(sh.runLogWindows.back().first, "Runlog - Problem solution NOT reached.");
        const auto refused = EveryCalcText();
        EXPECT_TRUE(
            sh.StatusbarGet(3).ends_with(": NOT converged, kept: the last run solved no case."))
            << sh.StatusbarGet(3);
        for (const auto& [dialog, texts] : unconverged) {
            for (const auto& [label, text] : texts) {
                if (text == opened.at(dialog).at(label)) continue;  // not the run's
                seen.insert(dialog + ": " + label.toStdString() + " " + text.toStdString());
                EXPECT_EQ(refused.at(dialog).at(label), text)
                    << dialog << ": " << label.toStdString();
            }
        }
        {
            // The one the user sees: the valve or orifice with the values it was left with.
            const char* shot = nValve ? "valve" : nFO ? "orifice" : nullptr;
            if (shot) {
                std::unique_ptr<QDialog> d;
                for (const auto& [name, make] : ProjectDialogs())
                    if (name == std::string(shot) + " 1") d = make();
                test::Shot(d.get(), QString("refused_after_unconverged_") + shot + ".png");
            }
        }
    }
    // Among the results the unsolved runs showed: a choke flag, a calculated bore, a pump's
    // operating point and a tee's flow pattern, each written outside the table of boxes.
    auto saw = [&](const std::string& start) {
        for (const std::string& s : seen)
            if (s.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(saw("reducer 1: lblChoked Choked"));
    EXPECT_TRUE(saw("orifice 1: lblBoreCalc"));
    EXPECT_TRUE(saw("pump 1: Actual 1"));
    EXPECT_TRUE(saw("tee 1: lblType"));
}

// The fuel-gas job drawn as a new user draws it: its new drum D-1 takes "Flows from HMB" with
// the template's split (vapour 0, liquid 1) against the users' fixed flows, so the toolbar's
// Hydr fails in its first solve, naming the drum's split and the flows it fights. It changes
// nothing: every dialog's calculated texts, the status bar and what File > Save then writes
// are as before it.
TEST_F(ProjectCommandsTest, AFailedRunLeavesTheWindowAndTheSaveAsTheyWere) {
    const fs::path path = root / "fuel_gas.hnx";
    fs::copy_file(std::string(NOLV_TEST_DATA) + "/repro/fuel_gas_new_drum_flows_from_balance.hnx",
                  path);
    OpenProject(path.string());
    ASSERT_TRUE(cmd->FileSave());
    const std::string saved = ReadAll(path);
    const auto shown = EveryCalcText();
    w->show();
    w->Command("mnuRunSimResume")->trigger();
    ASSERT_EQ(sh.runLogWindows.back().first, "Runlog - Problem solution NOT reached.");
    const std::string& log = sh.runLogWindows.back().second;
    EXPECT_NE(log.find("Case 1 Error! Specifications not independent. Search ABORTED. In case 1, "
                       "Vessel D-1 split (vapour fraction 0.0 to Line L2)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("The run solved no case: the project is as it was before the run; its "
                       "inputs are unchanged (it holds no results)."),
              std::string::npos)
        << log;
    EXPECT_EQ(sh.StatusbarGet(3), "No results: the last run solved no case.");
    EXPECT_EQ(EveryCalcText(), shown);
    test::Shot(w.get(), "failed_run_main_window.png");
    ASSERT_TRUE(cmd->FileSave());
    EXPECT_EQ(ReadAll(path), saved);

    gDirty = 0;
}

// A project no run has filled shows no calculated text: a new one, an item added to it, and
// one opened whose file names no case of its results. A run fills the boxes, and the saved
// project, which names the case, shows what its file keeps of them when opened.
TEST_F(ProjectCommandsTest, CalculatedBoxesStayEmptyUntilARunFillsThem) {
    cmd->FileClose();
    AddItem(Kind::Feed);
    {
        frmFeed f(1, false);
        for (const char* n :
             {"lblPresCalc", "lblPresOutCalc", "lblPresdPCalc", "lblPresNoz", "lblLevelCalc"})
            EXPECT_EQ(f.findChild<QLabel*>(n)->text(), "") << n;
        test::Shot(&f, "never_run_feed_dialog.png");
    }
    const std::string path = Project("pump_to_vessel", "never_run.hnx");
    OpenProject(path);
    const auto opened = EveryCalcText();
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    const auto solved = EveryCalcText();
    std::set<std::pair<std::string, QString>> filled;
    for (const auto& [dialog, texts] : solved)
        for (const auto& [label, text] : texts) {
            if (text == opened.at(dialog).at(label)) continue;
            filled.insert({dialog, label});
            EXPECT_EQ(opened.at(dialog).at(label).toStdString(), "")
                << dialog << ": " << label.toStdString();
        }
    EXPECT_GT(filled.size(), 20u);
    ASSERT_TRUE(cmd->FileSave());
    cmd->FileClose();
    OpenProject(path);
    const auto reopened = EveryCalcText();
    for (const auto& [dialog, label] : filled)
        EXPECT_NE(reopened.at(dialog).at(label).toStdString(), "")
            << dialog << ": " << label.toStdString();
}

TEST_F(ProjectCommandsTest,
       TheResultsLabelSaysWhetherTheCaseConvergedAndLastsOnTheSheetAndInTheFile) {
    InstallDrawingCommands(*w);
    sh.panels = w.get();
    const std::string path = Project("valve_rating", "label.hnx");
    OpenProject(path);
    gFeed[1].Noz.X = gFeed[1].Noz.Y = gProd[1].Noz.Y = 3000;
    gProd[1].Noz.X = 9000;
    gValve[1].NozIn.X = 6000;
    gValve[1].NozIn.Y = 3000;
    gCaseDsc = "NORMAL;RATED";
    w->show();
    QApplication::processEvents();
    auto panel = [&] { return w->StatusbarGet(3).toStdString(); };
    auto hover = [&](float x, float y) {
        QTest::mouseMove(w->Canvas(), w->Canvas()->ToCanvas(x, y).toPoint());
        return panel();
    };
    const std::string unsolved = "Results of case 1 NORMAL: NOT converged";
    MaxIter = 1;
    w->Command("mnuRunSimRun")->trigger();
    EXPECT_EQ(panel(), unsolved);
    // The mouse over the empty sheet, over the valve and away again.
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    EXPECT_EQ(hover(500, 500), unsolved);
    const ValveRec& v = gValve[1];
    EXPECT_EQ(hover((v.Box1.X + v.Box2.X) / 2, (v.Box1.Y + v.Box2.Y) / 2),
              "Drag equip. CTRL to select multiple equip. SHIFT to deselect.");
    EXPECT_EQ(hover(600, 500), unsolved);
    gTagMode = "Result";
    Dwg_Redraw(kTargetCanvas);
    QApplication::processEvents();
    test::Shot(w.get(), "unconverged_results_view.png");

    // The printed drawing says it too.
    const QString pdf = QString::fromStdString((root / "unsolved.pdf").string());
    cmd->SetPrintDialog([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    w->Command("mnuFilePrint")->trigger();
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().contains(QByteArray::fromStdString(unsolved)));

    // Saved and opened again: the stored results are named with their case.
    ASSERT_TRUE(cmd->FileSave());
    cmd->FileClose();
    EXPECT_EQ(panel(), "");
    OpenProject(path);
    EXPECT_EQ(panel(), unsolved);
    EXPECT_EQ(hover(500, 500), unsolved);
    // A converged run, saved and opened again.
    MaxIter = 60;
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    EXPECT_EQ(panel(), "Results of case 1 NORMAL");
    ASSERT_TRUE(cmd->FileSave());
    OpenProject(path);
    EXPECT_EQ(panel(), "Results of case 1 NORMAL");
    gTagMode.clear();
    SetCanvasHooks({});
}

TEST_F(ProjectCommandsTest, TheStatusBarCountsTheFirstCaseAsTheRunAndTheSpecificationsCommand) {
    OpenProject(Project("valve_rating", "count.hnx"));
    const std::string first = sh.StatusbarGet(0);
    // A flow given for case 2 only: case 1 counts as before, case 2 has one row too many.
    gCaseNo = "1;2";
    gPipe[2].Tot.Flow.Input = ";60";
    w->Command("mnuRunSpec")->trigger();
    EXPECT_EQ(sh.StatusbarGet(0), first);
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().second.find("Case 2 Error! Number of Specs more than"),
              std::string::npos)
        << sh.runLogWindows.back().second;
    EXPECT_EQ(sh.StatusbarGet(0), first) << "the count of case 1, which the panel shows";
    sh.messages.clear();
    w->Command("mnuRunSpec")->trigger();
    ASSERT_EQ(sh.messages.size(), 1u);
    int specs = -1, vars = -1;
    ASSERT_EQ(
        std::sscanf(sh.messages[0].text.c_str(),
                    "Number of Specifications = %d\r\nNumber of Variables = %d", &specs, &vars),
        2);
    EXPECT_EQ(first, "Specified/Required = " + std::to_string(specs) + "/" + std::to_string(vars));
}

TEST_F(ProjectCommandsTest, ALongRunWritesNoBlankLinesIntoTheRunLog) {
    OpenProject(Project("valve_rating", "long.hnx"));
    // Case 1 five hundred times over: a log of several chunks.
    gCaseNo = "1";
    for (int i = 1; i < 500; ++i) gCaseNo += ";1";
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
    const std::string log = ReadAll(fs::path(DataFolder()) / "runlog.txt");
    ASSERT_GT(log.size(), 2 * kRunLogChunk) << "written in several chunks";
    EXPECT_EQ(log.rfind("RunLog.\r\n", 0), 0u);
    EXPECT_EQ(log.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(log.ends_with("Case 1 Hydraulic solution reached after 2 iterations.\r\n"))
        << log.substr(log.size() - 200);
}

TEST_F(ProjectCommandsTest, ResultTagChoiceOutlivesCloseAndOpenAndPrintProposesTheProject) {
    // The choice made in the dialog, not saved as the default.
    {
        FrmPropView dlg(w.get());
        dlg.findChild<QCheckBox*>("chkFlow")->setChecked(false);
        dlg.findChild<QCheckBox*>("chkdP")->setChecked(true);
        dlg.findChild<QPushButton*>("cmdOK_0")->click();
    }
    ASSERT_EQ(ViewFlow, 0);
    ASSERT_NE(ViewdP, 0);
    const std::string project = Project("valve_rating", "my plant/unit 7.hnx");
    // The tags shown are the session's too: a project opened, or opened again, shows the
    // result tags the last one showed, its menu item and toolbar button checked.
    w->SetTagMode("Result");
    for (int open = 1; open <= 2; ++open) {
        OpenProject(project);
        EXPECT_EQ(gTagMode, "Result") << open;
        EXPECT_TRUE(w->Command("mnuViewResult")->isChecked()) << open;
        EXPECT_FALSE(w->Command("mnuViewSpec")->isChecked()) << open;
        EXPECT_EQ(w->Toolbar_GetCheck(Bar::Toolbar, 8), 1) << open;
    }
    EXPECT_EQ(ViewFlow, 0);
    EXPECT_NE(ViewdP, 0);
    cmd->FileClose();
    EXPECT_EQ(ViewFlow, 0);
    EXPECT_NE(ViewdP, 0);
    EXPECT_EQ(gTagMode, "");  // a closed project shows a fresh sheet

    // File > Print offers the project's folder and name for a file.
    OpenProject(project);
    EXPECT_EQ(cmd->PrintFileProposal().toStdString(), (root / "my plant/unit 7.pdf").string());
    cmd->SetPrintDialog(nullptr);
    // The file box shows the whole path; a path longer than the screen allows (a long TMPDIR)
    // has the dialog as wide as the screen, the path's end, the file's name, in view.
    QString offered;
    bool wholePath = false, screenWide = false, nameShown = false, wholePrinter = false;
    test::OnModal([&](QWidget* dlg) {
        QApplication::processEvents();
        if (auto* box = dlg->findChild<QLineEdit*>("filename")) {
            offered = box->text();
            const int room = box->contentsRect().width() - box->textMargins().left() -
                             box->textMargins().right();
            wholePath = box->fontMetrics().horizontalAdvance(offered) <= room;
            nameShown = box->cursorPosition() == offered.size() &&
                        box->fontMetrics().horizontalAdvance("unit 7.pdf") <= room;
        }
        // Its frame, which the window system puts round it, as wide as the screen.
        screenWide = dlg->frameGeometry().width() >= dlg->screen()->availableGeometry().width();
        if (auto* printers = dlg->findChild<QComboBox*>("printers"))
            wholePrinter = printers->width() >= printers->sizeHint().width();
        test::Shot(dlg, "print_dialog_proposal.png");
        static_cast<QDialog*>(dlg)->reject();
    });
    w->Command("mnuFilePrint")->trigger();
    EXPECT_TRUE(wholePath || (screenWide && nameShown)) << "the proposed file is cut";
    EXPECT_TRUE(wholePrinter) << "the printer's name is cut";
    EXPECT_EQ(offered.toStdString(), (root / "my plant/unit 7.pdf").string());
}

// A project whose file has a line the reader passed over: the load says so line by line and
// counts them, a run is refused as the headless tool refuses it, and once saved (the file
// then holds the project as it is) the project runs.
TEST_F(ProjectCommandsTest, LinesPassedOverAreCountedAtTheLoadAndRefuseTheRun) {
    const std::string path = Project("valve_rating", "passed_over.hnx");
    std::string text = ReadAll(path);
    const size_t at = text.find("\"\\PIPE\",2,\"LEN\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 11, 3, "LXN");
    std::ofstream(path, std::ios::binary) << text;
    gDirty = 0;
    files = {path};
    cmd->FileOpen();
    ASSERT_EQ(gDataFile, path);
    std::vector<std::string> texts;
    for (const auto& m : sh.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Line = 18 ignored : Key for equipment \\PIPE not recognized. Input = LXN",
                         "1 project lines ignored."}));

    w->Command("mnuRunSimRun")->trigger();
    ASSERT_EQ(sh.runLogWindows.size(), 1u);
    EXPECT_EQ(sh.runLogWindows[0].first,
              "Runlog - Problem solution NOT reached. 1 project lines ignored.");
    EXPECT_NE(sh.runLogWindows[0].second.find("Error! " + path + ": Line = 18 ignored"),
              std::string::npos)
        << sh.runLogWindows[0].second;

    w->Command("mnuFileSave")->trigger();
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_EQ(sh.runLogWindows.size(), 2u);
    EXPECT_NE(sh.runLogWindows[1].first.find("solution reached"), std::string::npos)
        << sh.runLogWindows[1].first;
}

// The balance alone takes the flows the lines hold: after a run of two cases those of the
// second, which the run log says; a line end it cannot flash is said as the balance gave it,
// with the flow that made it so (a duty on a flow near zero).
TEST_F(ProjectCommandsTest, TheBalanceSaysWhoseFlowsItTakesAndWhatItGaveAStreamThatFailed) {
    OpenProject(Project("heater_two_cases", "hmb_two.hnx"));
    const RunHooks saved = gRunHooks;
    InstallHmb();
    gHX[1].Ikon.NoResults = true;  // as though placed since an earlier run
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_EQ(sh.runLogWindows.back().first,
              "Runlog - Case 2 solution reached after 3 iterations.");
    EXPECT_FALSE(gHX[1].Ikon.NoResults) << "a solved run gives every item its results";
    sh.script = {MsgAnswer::Yes};
    w->Command("mnuProcessHWB")->trigger();
    gRunHooks = saved;
    const std::string log = sh.runLogWindows.back().second;
    const size_t said = log.find(
        "The balance takes the line flows of case 2, whose results the lines hold.\r\n"
        "Mole and Heat balance (Iter = 1).");
    EXPECT_NE(said, std::string::npos) << log;
    const std::regex failed(
        "Error! Stream SH_In flash failed\\. NOLV flash failed\\.\r\n"
        "Stream SH_In was flashed at ([0-9,]+(?:\\.[0-9]+)?) kJ/kg and 1,101\\.32 kPaa, as the "
        "balance "
        "gives it with the line's flow of 1\\.5 kg/h\\.");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, failed)) << log;
    EXPECT_GT(m.position(), said);
    // The heater's duty on 1.5 kg/h, over the inlet's enthalpy: some 4.8E+06 kJ/kg, in the
    // project's units with the digits of its boxes.
    std::string figure = m[1].str();
    std::erase(figure, ',');
    EXPECT_NEAR(StrVal(figure), 7225618.574 / 1.5, 0.01 * 7225618.574 / 1.5);
}

TEST_F(ProjectCommandsTest, HmbDeclinedStillMarksModifiedAndSpecificationsCountTheFirstCase) {
    OpenProject(Project("parallel_lines", "hmb.hnx"));
    sh.script = {MsgAnswer::No};
    w->Command("mnuProcessHWB")->trigger();
    ASSERT_EQ(sh.messages.size(), 1u);
    EXPECT_EQ(sh.messages[0].text,
              "HMB will overwrite all compositions and properties. Continue ?");
    EXPECT_EQ(gDirty, -1);
    EXPECT_TRUE(sh.runLogWindows.empty());

    // The message and status panel 0 give one count: the rows and unknowns the run compares.
    sh.messages.clear();
    w->Command("mnuRunSpec")->trigger();
    ASSERT_EQ(sh.messages.size(), 1u);
    int specs = -1, vars = -1;
    ASSERT_EQ(
        std::sscanf(sh.messages[0].text.c_str(),
                    "Number of Specifications = %d\r\nNumber of Variables = %d", &specs, &vars),
        2)
        << sh.messages[0].text;
    EXPECT_EQ(sh.messages[0].text, "Number of Specifications = " + std::to_string(specs) +
                                       "\r\nNumber of Variables = " + std::to_string(vars));
    EXPECT_EQ(sh.StatusbarGet(0),
              "Specified/Required = " + std::to_string(specs) + "/" + std::to_string(vars));
    EXPECT_EQ(specs, nSpec);
    EXPECT_EQ(vars, nVar);
}

TEST_F(ProjectCommandsTest, TheRealDialogProposesTheFilterAndTheProjectExtension) {
    OpenProject(Project("feed_line_product", "dialog.hnx"));
    cmd->Dialog().SetChooser(nullptr);
    QString filter;
    OnFileDialog([&](QFileDialog* dlg) {
        filter = dlg->selectedNameFilter();
        // Typed into the name box, as a user would; the folder listing loads meanwhile.
        dlg->setDirectory(QString::fromStdString(root.string()));
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("typed");
        static_cast<QDialog*>(dlg)->done(QDialog::Accepted);
    });
    gDirty = -1;
    EXPECT_TRUE(cmd->FileSaveAs());
    EXPECT_EQ(filter, "Data Files (*.hnx)");
    EXPECT_EQ(gDataFile, (root / "typed.hnx").string());
    EXPECT_TRUE(fs::exists(root / "typed.hnx"));

    // Save Report preselects its third filter entry.
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_TRUE(fs::exists(DataFolder() + "resulth.rtf"));
    OnFileDialog([&](QFileDialog* dlg) {
        filter = dlg->selectedNameFilter();
        dlg->reject();
    });
    w->Command("mnuRunResultsSave")->trigger();
    EXPECT_EQ(filter, "Other Files (*)");
}

TEST_F(ProjectCommandsTest, SaveScreenTakesFormatAndExtensionFromTheTypeChosenInTheDialog) {
    w->show();
    QApplication::processEvents();
    cmd->Dialog().SetChooser(nullptr);
    struct Case {
        int type;  // entry of the dialog's type list, 0 the first
        const char* typed;
        const char* written;
        QByteArray magic;
    } cases[] = {
        {1, "screen2", "screen2.png", "\x89PNG"},
        {2, "screen3", "screen3.jpg", "\xff\xd8\xff"},
        {0, "screen4", "screen4.bmp", "BM"},
        // All files: the command's default extension.
        {3, "screen5", "screen5.bmp", "BM"},
        // An extension typed is the user's choice.
        {1, "screen6.bmp", "screen6.bmp", "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString filter;
        OnFileDialog([&](QFileDialog* dlg) {
            dlg->setDirectory(QString::fromStdString(root.string()));
            // Chosen in the type list with the keyboard, as a user would.
            auto* types = dlg->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            types->setFocus();
            for (int i = 0; i < c.type; ++i) QTest::keyClick(types, Qt::Key_Down);
            filter = dlg->selectedNameFilter();
            auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClicks(name, c.typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        w->Command("mnuFileSaveClient")->trigger();
        EXPECT_TRUE(sh.messages.empty()) << sh.messages[0].text;
        ASSERT_TRUE(fs::exists(root / c.written)) << filter.toStdString();
        EXPECT_EQ(QByteArray::fromStdString(ReadAll(root / c.written)).left(c.magic.size()),
                  c.magic);
    }
    EXPECT_FALSE(fs::exists(root / "screen2.bmp"));
    EXPECT_FALSE(fs::exists(root / "screen3.bmp"));
}

// The file dialog starts in the folder of the project opened at start-up (not the folder the
// program was started from) and afterwards where its last use chose a file, saved or opened.
TEST_F(ProjectCommandsTest, FileDialogsStartInTheProjectsFolderThenWhereTheLastOneEnded) {
    Project("feed_line_product", "plant/site.hnx");
    fs::create_directories(root / "elsewhere");
    cmd->FormLoad(true, "plant/site.hnx", root.string());
    ASSERT_EQ(gDataFile, (root / "plant" / "site.hnx").string());
    const QString plant = QString::fromStdString((root / "plant").string());

    cmd->Dialog().SetChooser(nullptr);
    QString shown;
    OnFileDialog([&](QFileDialog* dlg) {
        shown = dlg->directory().absolutePath();
        dlg->reject();
    });
    EXPECT_FALSE(cmd->FileSaveAs());
    EXPECT_EQ(shown, plant) << "the real dialog";

    cmd->Dialog().SetChooser([this](QWidget*, const FileDialogSettings& s) {
        asked.push_back(s);
        if (files.empty()) return QString();
        QString f = QString::fromStdString(files.front());
        files.erase(files.begin());
        return f;
    });
    asked.clear();
    files = {"", (root / "elsewhere" / "copy.hnx").string(), ""};
    cmd->FileSaveAs();  // cancelled: the folder stays
    cmd->FileSaveAs();  // saved elsewhere
    cmd->FileImport();  // starts where the save ended
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].folder, plant);
    EXPECT_EQ(asked[1].folder, plant);
    EXPECT_EQ(asked[2].folder, QString::fromStdString((root / "elsewhere").string()));
}

TEST_F(ProjectCommandsTest, ClosingDuringARunEndsTheRunThenTheProgramWithoutTheSaveQuestion) {
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "yes" : "no");
        OpenProject(Project("parallel_lines", "closing.hnx"));
        w->show();
        bool closedInRun = true;
        sh.onEvents = [&] {
            sh.script = {answer};
            w->close();
            closedInRun = !w->isVisible();
        };
        w->Command("mnuRunSimRun")->trigger();
        EXPECT_FALSE(closedInRun) << "the window outlives the run";
        ASSERT_FALSE(sh.messages.empty());
        EXPECT_EQ(sh.messages[0].text,
                  "Simulation still running !\r\nExit program immediately without saving ?");
        EXPECT_EQ(sh.messages.size(), 1u) << "no save question";
        EXPECT_EQ(w->isVisible(), answer == MsgAnswer::No);
        if (answer == MsgAnswer::No)
            EXPECT_NE(sh.runLogWindows.back().first.find("solution reached"), std::string::npos);
        else
            EXPECT_NE(sh.runLogWindows.back().first.find("NOT reached"), std::string::npos);
        gDirty = 0;
        sh.runLogWindows.clear();
    }
}

TEST_F(ProjectCommandsTest, ExitDuringARunLeavesWithoutWaitingForTheRunLogWindow) {
    OpenProject(Project("parallel_lines", "leaving.hnx"));
    QtHost desktop(w.get());
    ScopedHost real(desktop);
    w->show();
    // The close arrives with the window events of the run's first unconverged pass.
    QTimer::singleShot(0, w.get(), [this] { w->close(); });
    test::ModalWatcher watcher(QMessageBox::Yes);
    w->Command("mnuRunSimRun")->trigger();
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_EQ(watcher.boxes[0].toStdString(),
              "Simulation still running !\nExit program immediately without saving ?");
    EXPECT_TRUE(watcher.windows.empty()) << "a window waited: " << watcher.windows[0].toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gRunning, 0);
    // The log of the stopped run is still written for the next session to look at.
    EXPECT_NE(ReadAll(DataFolder() + "runlog.txt").find("User Cancelled"), std::string::npos);
    gDirty = 0;
}

TEST_F(ProjectCommandsTest, ViewAndSaveTheReportsAndTheRunLog) {
    OpenProject(Project("feed_line_product", "results.hnx"));
    const std::string data = DataFolder();

    // Before a run: messages, no dialog; the status text comes first.
    w->Command("mnuRunResultsSave")->trigger();
    EXPECT_EQ(w->StatusbarGet(3), "Hydraulics MUST be run to create a result file.");
    w->Command("mnuProcessSave")->trigger();
    EXPECT_EQ(w->StatusbarGet(3), "HMB must be run to create a result file.");
    w->Command("mnuRunLogSave")->trigger();
    w->Command("mnuRunResultsView")->trigger();
    ASSERT_EQ(sh.messages.size(), 4u);
    EXPECT_EQ(sh.messages[0].text, "Result file not found. First run hydraulics.");
    EXPECT_EQ(sh.messages[1].text, "Result file not found. First run HMB.");
    EXPECT_EQ(sh.messages[2].text, "Run Log file not found.");
    EXPECT_EQ(sh.messages[3].text, "File not found. Run hydraulics/HMB to create file.");
    EXPECT_TRUE(asked.empty());

    w->Command("mnuRunSimRun")->trigger();
    sh.messages.clear();
    w->Command("mnuRunResultsView")->trigger();
    w->Command("mnuRunLogView")->trigger();
    ASSERT_EQ(sh.opened.size(), 2u);
    EXPECT_EQ(sh.opened[0], FileUrl(data + "resulth.rtf"));
    EXPECT_EQ(sh.opened[1], FileUrl(data + "runlog.txt"));

    const std::string report = ReadAll(data + "resulth.rtf");
    WriteAll(root / "kept.rtf", "kept");
    struct Case {
        const char* name;
        const char* command;
        std::string chosen;
        std::vector<MsgAnswer> answers;
        const char* message;   // "" none
        std::string copiedTo;  // "" nothing copied
    };
    const Case cases[] = {
        {"report", "mnuRunResultsSave", (root / "r1").string(), {}, "", (root / "r1.rtf").string()},
        {"report as HNX",
         "mnuRunResultsSave",
         (root / "r.HNX").string(),
         {},
         "Error. Cannot store report with hnx or dat extension.",
         ""},
        {"report as .Dat",
         "mnuRunResultsSave",
         (root / "r.Dat").string(),
         {},
         "Error. Cannot store report with hnx or dat extension.",
         ""},
        {"over a file, no",
         "mnuRunResultsSave",
         (root / "kept.rtf").string(),
         {MsgAnswer::No},
         "kept.rtf already exists.",
         ""},
        {"over a file, yes",
         "mnuRunResultsSave",
         (root / "kept.rtf").string(),
         {MsgAnswer::Yes},
         "kept.rtf already exists.",
         (root / "kept.rtf").string()},
        {"into a missing folder",
         "mnuRunResultsSave",
         (root / "gone/r.rtf").string(),
         {},
         "Error = 76 : ",
         ""},
        {"path of 256 characters",
         "mnuRunResultsSave",
         root.string() + "/" + std::string(255 - root.string().size(), 'x') + ".rtf",
         {},
         "Error ! Source or destination exceed 256 characters.",
         ""},
        {"run log", "mnuRunLogSave", (root / "log").string(), {}, "", (root / "log.txt").string()},
        {"run log into a missing folder",
         "mnuRunLogSave",
         (root / "gone/log.txt").string(),
         {},
         "Error = 76 : ",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sh.messages.clear();
        sh.script = c.answers;
        files = {c.chosen};
        w->Command(c.command)->trigger();
        if (*c.message) {
            EXPECT_TRUE(Has(c.message)) << (sh.messages.empty() ? "" : sh.messages[0].text);
        } else {
            EXPECT_TRUE(sh.messages.empty()) << sh.messages[0].text;
        }
        if (!c.copiedTo.empty()) {
            const bool log = std::string(c.command) == "mnuRunLogSave";
            EXPECT_EQ(ReadAll(c.copiedTo), log ? ReadAll(data + "runlog.txt") : report);
        }
    }
    EXPECT_EQ(ReadAll(root / "kept.rtf"), report);
    EXPECT_FALSE(fs::exists(root / "r.HNX"));
    EXPECT_EQ(asked[0].filterIndex, 3);
    EXPECT_TRUE(asked[0].overwritePrompt);

    // The new copy of a private report is private too.
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(data + "resulth.rtf", mine);
    const mode_t mask = ::umask(022);
    sh.messages.clear();
    files = {(root / "private").string()};
    w->Command("mnuRunResultsSave")->trigger();
    ::umask(mask);
    EXPECT_EQ(fs::status(root / "private.rtf").permissions() & fs::perms::all, mine);
}

TEST_F(ProjectCommandsTest, PrintDrawingToPdfShowsTheSheetOnOnePage) {
    // Items of every kind across the sheet, the last one in its bottom right corner.
    const auto& kinds = EquipKinds();
    const int n = int(kinds.size());
    for (int i = 0; i < n; ++i) {
        const Kind k = kinds[size_t(i)].kind;
        const int32_t idx = AddItem(k);
        PortRec* anchor = AnchorPort(k, idx);
        anchor->X = 1500 + float(i) * (gDrawPage.Width - 3000) / float(n - 1);
        anchor->Y = 1500 + float(i) * (gDrawPage.Height - 3000) / float(n - 1);
    }
    const QString pdf = QString::fromStdString((root / "drawing.pdf").string());
    bool dialogShown = false;
    cmd->SetPrintDialog([&](QPrinter& p) {
        dialogShown = true;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    w->Command("mnuFilePrint")->trigger();
    ASSERT_TRUE(dialogShown);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(sh.messages.empty());

    // One page, turned into a picture for a person to look at.
    const QString prefix = test::ShotPath("print_drawing");
    QProcess toPng;
    toPng.start("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, prefix});
    ASSERT_TRUE(toPng.waitForFinished(30000));
    ASSERT_EQ(toPng.exitCode(), 0) << toPng.readAllStandardError().toStdString();
    QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // The whole sheet is on the page: ink in each quarter along the diagonal of items, and
    // the border's frame near every edge.
    auto inkIn = [&](double x0, double y0, double x1, double y1) {
        int ink = 0;
        for (int y = int(y0 * page.height()); y < int(y1 * page.height()); ++y)
            for (int x = int(x0 * page.width()); x < int(x1 * page.width()); ++x)
                ink += qGray(page.pixel(x, y)) < 160;
        return ink;
    };
    EXPECT_GT(inkIn(0.05, 0.05, 0.5, 0.5), 100);
    EXPECT_GT(inkIn(0.5, 0.5, 0.95, 0.95), 100);
    EXPECT_EQ(inkIn(0.6, 0.12, 0.9, 0.45), 0) << "off the diagonal the sheet is blank";

    // A printer that cannot start its document: the message, and nothing else happens.
    cmd->SetPrintDialog([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString((root / "gone" / "x.pdf").string()));
        return true;
    });
    w->Command("mnuFilePrint")->trigger();
    ASSERT_EQ(sh.messages.size(), 1u);
    EXPECT_EQ(sh.messages[0].text.rfind("Error printing = ", 0), 0u) << sh.messages[0].text;

    // A file through another user's link to a private folder: refused and the link named,
    // nothing written there. (Root gives the link away.)
    if (::geteuid() == 0) {
        const fs::path rootonly = root / "rootonly", theirs = root / "theirs";
        fs::create_directories(rootonly);
        fs::permissions(rootonly, fs::perms::owner_all);
        fs::create_symlink(rootonly, theirs);
        ASSERT_EQ(::lchown(theirs.c_str(), 4242, 4242), 0);
        const std::string file = (theirs / "x.pdf").string();
        cmd->SetPrintDialog([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(file));
            return true;
        });
        sh.messages.clear();
        w->Command("mnuFilePrint")->trigger();
        ASSERT_EQ(sh.messages.size(), 1u);
        EXPECT_EQ(sh.messages[0].text, "Error printing = 75 : Path/File access error\r\n" + file +
                                           ": through a symbolic link of another user: " +
                                           theirs.string() + ". Press OK to resume.");
        EXPECT_TRUE(fs::is_empty(rootonly));

        // Another user's world-writable file at the name: replaced by a file of the user's
        // own, with a new file's mode; nothing of the drawing goes into the other user's file.
        const fs::path theirsFile = root / "theirs.pdf";
        std::ofstream(theirsFile, std::ios::binary) << "theirs";
        ASSERT_EQ(::chown(theirsFile.c_str(), 4242, 4242), 0);
        ASSERT_EQ(::chmod(theirsFile.c_str(), 0666), 0);
        cmd->SetPrintDialog([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(theirsFile.string()));
            return true;
        });
        sh.messages.clear();
        const mode_t mask = ::umask(022);
        w->Command("mnuFilePrint")->trigger();
        ::umask(mask);
        EXPECT_TRUE(sh.messages.empty());
        struct stat st {};
        ASSERT_EQ(::stat(theirsFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        std::ifstream printed(theirsFile, std::ios::binary);
        std::string head(4, '\0');
        printed.read(head.data(), 4);
        EXPECT_EQ(head, "%PDF");
    }

    // Cancelled dialog: nothing printed.
    fs::remove(pdf.toStdString());
    cmd->SetPrintDialog([](QPrinter&) { return false; });
    w->Command("mnuFilePrint")->trigger();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ProjectCommandsTest, SaveScreenWritesTheChosenFormatItself) {
    w->show();
    QApplication::processEvents();
    fs::create_directories(root / "my.folder");
    struct Case {
        const char* chosen;
        const char* written;
        QByteArray magic;
    };
    const Case cases[] = {
        {"shot.png", "shot.png", "\x89PNG"},
        {"shot.JPG", "shot.JPG", "\xff\xd8\xff"},
        {"two.dots.jpeg", "two.dots.jpeg", "\xff\xd8\xff"},
        {"my.folder/shot.BMP", "my.folder/shot.BMP", "BM"},
        {"my.folder/plain", "my.folder/plain.bmp", "BM"},
        {"shot.gif", "shot.bmp", "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        sh.messages.clear();
        files = {(root / c.chosen).string()};
        w->Command("mnuFileSaveClient")->trigger();
        EXPECT_TRUE(sh.messages.empty()) << sh.messages[0].text;
        const std::string bytes = ReadAll(root / c.written);
        EXPECT_EQ(QByteArray::fromStdString(bytes).left(c.magic.size()), c.magic);
        // The canvas as drawn, at its size.
        EXPECT_EQ(QImage(QString::fromStdString((root / c.written).string())).size(),
                  w->Canvas()->grab().size());
        EXPECT_EQ(ScreenFileFor(QString::fromStdString((root / c.chosen).string())).target,
                  QString::fromStdString((root / c.written).string()));
    }
    EXPECT_FALSE(fs::exists(root / "shot.gif"));
    // The PNG is compressed, and lossless.
    const QImage canvas = w->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage png(QString::fromStdString((root / "shot.png").string()));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), canvas);
    EXPECT_LT(fs::file_size(root / "shot.png"), canvas.sizeInBytes() / 20);

    // The file written is replaced only after Yes; the gif name asks about the bmp.
    WriteAll(root / "shot.bmp", "keep");
    sh.script = {MsgAnswer::No};
    files = {(root / "shot.gif").string()};
    w->Command("mnuFileSaveClient")->trigger();
    ASSERT_EQ(sh.messages.size(), 1u);
    EXPECT_EQ(sh.messages[0].text, "shot.bmp already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(ReadAll(root / "shot.bmp"), "keep");

    // Clipboard: without a picture a message and nothing written; with one, the picture is
    // saved and the clipboard cleared.
    sh.messages.clear();
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    files = {(root / "clip.png").string()};
    w->Command("mnuFileSaveClip")->trigger();
    ASSERT_EQ(sh.messages.size(), 1u);
    EXPECT_EQ(sh.messages[0].text,
              "No picture in Clipboard.\r\nPress ALT-PRINT SCREEN before execuring this command.");
    EXPECT_FALSE(fs::exists(root / "clip.png"));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    clip->setImage(red);
    files = {(root / "clip.png").string()};
    w->Command("mnuFileSaveClip")->trigger();
    const QImage back(QString::fromStdString((root / "clip.png").string()));
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(clip->image().isNull());
}

TEST_F(ProjectCommandsTest, SaveScreenKeepsTheWriteRule) {
    w->show();
    QApplication::processEvents();
    // A link that leads to no file, and a FIFO: neither is written through nor replaced.
    fs::create_symlink(root / "elsewhere.png", root / "dangling.png");
    ASSERT_EQ(::mkfifo((root / "pipe.png").c_str(), 0600), 0);
    for (const char* name : {"dangling.png", "pipe.png"}) {
        SCOPED_TRACE(name);
        sh.messages.clear();
        sh.script = {MsgAnswer::Yes};
        files = {(root / name).string()};
        w->Command("mnuFileSaveClient")->trigger();
        ASSERT_FALSE(sh.messages.empty());
        EXPECT_NE(sh.messages.back().text.find((root / name).string() + ": "), std::string::npos)
            << sh.messages.back().text;
    }
    EXPECT_FALSE(fs::exists(root / "elsewhere.png"));
    EXPECT_TRUE(fs::is_symlink(root / "dangling.png"));
    EXPECT_TRUE(fs::is_fifo(root / "pipe.png"));
}

}  // namespace
}  // namespace nolv
