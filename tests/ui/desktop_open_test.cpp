// Opening documents and mail links on the desktop, judged by the opener's verdict: the layer
// with a fake opener on PATH, and the View, Help and Support commands through the main
// window's menus with the desktop host.
#include "ui/shared/desktop_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "model/globals.h"
#include "shared/files.h"
#include "ui/dialogs/options/options_commands.h"
#include "ui/dialogs/options/options_kit.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/project_commands.h"
#include "ui/mainwindow/qt_host.h"
#include "ui_test_support.h"

namespace nolv {
namespace {

// A desktop opener of the test's own, alone on PATH: it writes its argument count and
// arguments, one a line, then runs `tail` (an exit status, or a sleep).
class FakeOpener {
  public:
    explicit FakeOpener(const std::string& tail) : oldPath_(std::getenv("PATH")) {
        const std::string script = dir_.path().toStdString() + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << ArgsFile()
                              << "'\n"
                              << tail << "\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", dir_.path().toLocal8Bit().constData(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", oldPath_.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // What the opener was given; empty when it never ran.
    std::vector<std::string> Args() const {
        std::ifstream f(ArgsFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(f, line);) lines.push_back(line);
        return lines;
    }

  private:
    std::string ArgsFile() const { return dir_.path().toStdString() + "/args"; }
    QTemporaryDir dir_;
    std::string oldPath_;
};

// Children of this process, running or ended but not reaped.
struct Children {
    int running = 0;
    int zombies = 0;
};
Children ChildrenNow() {
    Children c;
    const std::string self = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream f(e.path() / "stat");
        std::string stat;
        if (!f || !std::getline(f, stat)) continue;
        // "pid (name) S ppid ...": the name may hold blanks and parentheses.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid != self) continue;
        (state == "Z" ? c.zombies : c.running)++;
    }
    return c;
}

// Lets the event loop run until no child of this process is left (each launch's verdict has
// then been given), at most timeoutMs.
void Settle(int timeoutMs = 8000) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
        const Children c = ChildrenNow();
        if (c.running == 0 && c.zombies == 0) break;
    } while (clock.elapsed() < timeoutMs);
    QCoreApplication::processEvents();
}

struct DesktopOpenTest : ::testing::Test {
    void SetUp() override {
        test::App();
        const std::string path = docs.path().toStdString() + "/report of 'case 1' $(x).rtf";
        std::ofstream(path) << "{\\rtf1 }";
        report = FileUrl(path);
    }
    // The verdict of one launch; the call itself returns at once.
    std::optional<DesktopLaunch> Launch(const std::string& link) {
        auto got = std::make_shared<std::optional<DesktopLaunch>>();
        QElapsedTimer clock;
        clock.start();
        LaunchWithDesktop(link, [got](DesktopLaunch l) { *got = l; });
        EXPECT_LT(clock.elapsed(), 200) << "the window waited for the opener";
        Settle();
        return *got;
    }
    QTemporaryDir docs;
    std::string report;
};

TEST_F(DesktopOpenTest, TheOpenersExitDecidesWheneverItComes) {
    const std::string mail = SupportMailLink();
    struct Case {
        const char* name;
        const char* tail;
        bool opened;
        int code;
    } cases[] = {
        {"opened", "exit 0", true, 0},
        {"no method for the type", "exit 3", false, kLaunchNoProgram},
        {"the program failed", "exit 4", false, kLaunchNoProgram},
        {"killed", "kill -9 $$", false, kLaunchNoProgram},
        // A generic desktop runs the program in the foreground: its end is the verdict.
        {"held the program, ended well", "/bin/sleep 0.4; exit 0", true, 0},
        // An opener that is slow to find no method fails as surely as a quick one.
        {"slow to fail", "/bin/sleep 0.4; exit 3", false, kLaunchNoProgram},
    };
    for (const Case& c : cases) {
        for (const std::string& link : {report, mail}) {
            SCOPED_TRACE(std::string(c.name) + " " + link);
            FakeOpener opener(c.tail);
            const std::optional<DesktopLaunch> got = Launch(link);
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->opened, c.opened);
            EXPECT_EQ(got->code, c.code);
            // The link is the one argument, as given, whatever its characters.
            EXPECT_EQ(opener.Args(), (std::vector<std::string>{"1", link}));
            // The ended opener is reaped, not left a zombie until the next launch.
            EXPECT_EQ(ChildrenNow().zombies, 0);
        }
    }
}

TEST_F(DesktopOpenTest, NothingStartsForALinkThatIsNoDocumentOrMail) {
    FakeOpener opener("exit 0");
    struct Case {
        std::string link;
        int code;
    } cases[] = {
        {FileUrl(docs.path().toStdString() + "/gone.rtf"), kLaunchNotFound},
        {FileUrl(docs.path().toStdString()), kLaunchNotFound},  // a folder
        {"https://example.com/report.rtf", kLaunchNoProgram},
        {"javascript:alert(1)", kLaunchNoProgram},
        {"not a link", kLaunchNoProgram},
    };
    for (const Case& c : cases) {
        // Refused before anything starts: the verdict comes before the call returns.
        std::optional<DesktopLaunch> got;
        LaunchWithDesktop(c.link, [&](DesktopLaunch l) { got = l; });
        ASSERT_TRUE(got.has_value()) << c.link;
        EXPECT_FALSE(got->opened) << c.link;
        EXPECT_EQ(got->code, c.code) << c.link;
    }
    EXPECT_TRUE(opener.Args().empty());
}

TEST_F(DesktopOpenTest, WithoutAnyOpenerNothingOpens) {
    QTemporaryDir empty;
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", empty.path().toLocal8Bit().constData(), 1);
    const std::optional<DesktopLaunch> got = Launch(report);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->opened);
    EXPECT_EQ(got->code, kLaunchNoProgram);
}

// The commands on the main window with the desktop host: its message boxes are real.
struct DesktopCommandsTest : DesktopOpenTest {
    void SetUp() override {
        DesktopOpenTest::SetUp();
        gDrawPage.Width = 16838;
        gDrawPage.Height = 11906;
        gRunning = 0;
        w = std::make_unique<MainWindow>();
        qtHost.SetMainWindow(w.get());
        installed = std::make_unique<ScopedHost>(qtHost);
        commands = new ProjectCommands(w.get());
        InstallOptionsCommands(*w);
        gDirData = docs.path().toStdString() + "/";
        gDirApp = std::string(NOLV_SOURCE_DIR) + "/data/";
        std::ofstream(gDirData + "runlog.txt") << "RunLog.\r\n";
    }
    void TearDown() override {
        w->SetCloseHandlers({}, {});
        installed.reset();
        w.reset();
    }
    // The message boxes that the commands showed, once their openers have ended.
    std::vector<std::string> Run(std::initializer_list<const char*> names) {
        test::ModalWatcher watcher;
        QElapsedTimer clock;
        clock.start();
        for (const char* command : names) w->Command(command)->trigger();
        // The window goes on while an opener works.
        EXPECT_LT(clock.elapsed(), 1000);
        Settle();
        std::vector<std::string> shown;
        for (const QString& t : watcher.boxes) shown.push_back(t.toStdString());
        return shown;
    }
    std::vector<std::string> Run(const char* command) { return Run({command}); }
    QtHost qtHost;
    std::unique_ptr<ScopedHost> installed;
    std::unique_ptr<MainWindow> w;
    ProjectCommands* commands = nullptr;
};

TEST_F(DesktopCommandsTest, ViewHelpAndSupportSayWhenNoProgramTakesTheLink) {
    const std::string help = gDirApp + "help/index.html";
    using Texts = std::vector<std::string>;
    {
        FakeOpener none("exit 3");
        EXPECT_EQ(Run("mnuRunLogView"), Texts{"Error! No file associated."});
        EXPECT_EQ(Run("mnuHelpHelp"), Texts{"Error! No file associated.\n" + help});
        EXPECT_EQ(Run("mnuHelpSupport"), Texts{"Error launching email program : 31"});
        EXPECT_EQ(w->StatusbarGet(3).toStdString(), std::string("Email ") + kSupportMail);
    }
    {
        FakeOpener works("exit 0");
        EXPECT_EQ(Run("mnuRunLogView"), Texts{});
        EXPECT_EQ(works.Args(), (Texts{"1", FileUrl(gDirData + "runlog.txt")}));
        EXPECT_EQ(Run("mnuHelpHelp"), Texts{});
        EXPECT_EQ(works.Args(), (Texts{"1", FileUrl(help)}));
        EXPECT_EQ(Run("mnuHelpSupport"), Texts{});
        EXPECT_EQ(works.Args(), (Texts{"1", SupportMailLink()}));
    }
    // A help folder without its pages names the file it looked for.
    gDirApp = docs.path().toStdString() + "/";
    FakeOpener works("exit 0");
    EXPECT_EQ(Run("mnuHelpHelp"), Texts{"Error! Help file not found.\n" +
                                        docs.path().toStdString() + "/help/index.html"});
    EXPECT_TRUE(works.Args().empty());
}

TEST_F(DesktopCommandsTest, AnOpenerSlowerThanAFewSecondsIsStillJudgedByItsExit) {
    // As the desktop's own opener can be: 3.4 s to find that no program takes the file.
    std::ofstream(gDirData + "resulth.rtf") << "{\\rtf1 }";
    const std::string help = gDirApp + "help/index.html";
    FakeOpener slow("/bin/sleep 3.4; exit 3");
    using Texts = std::vector<std::string>;
    Texts shown = Run({"mnuRunResultsView", "mnuHelpHelp"});
    // Both end together: either box may come first.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Texts{"Error! No file associated.", "Error! No file associated.\n" + help}));
    EXPECT_EQ(ChildrenNow().zombies, 0);
}

}  // namespace
}  // namespace nolv
