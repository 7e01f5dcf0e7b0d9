// Opening documents and mail links on the desktop, judged by the opener's verdict: the layer
// with a fake opener on PATH, and the View, Help and Support commands through the main
// window's menus with the desktop host.
#include "ui/shared/desktop_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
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

struct DesktopOpenTest : ::testing::Test {
    void SetUp() override {
        test::App();
        const std::string path = docs.path().toStdString() + "/report of 'case 1' $(x).rtf";
        std::ofstream(path) << "{\\rtf1 }";
        report = FileUrl(path);
    }
    QTemporaryDir docs;
    std::string report;
};

TEST_F(DesktopOpenTest, TheOpenersVerdictDecides) {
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
        // A generic desktop runs the program in the foreground: still running is opened.
        {"holds the program", "exec /bin/sleep 3", true, 0},
    };
    for (const Case& c : cases) {
        for (const std::string& link : {report, mail}) {
            SCOPED_TRACE(std::string(c.name) + " " + link);
            FakeOpener opener(c.tail);
            QElapsedTimer clock;
            clock.start();
            const DesktopLaunch got = OpenWithDesktop(link, 300);
            EXPECT_LT(clock.elapsed(), 2500);
            EXPECT_EQ(got.opened, c.opened);
            EXPECT_EQ(got.code, c.code);
            // The link is the one argument, as given, whatever its characters.
            EXPECT_EQ(opener.Args(), (std::vector<std::string>{"1", link}));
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
        const DesktopLaunch got = OpenWithDesktop(c.link, 300);
        EXPECT_FALSE(got.opened) << c.link;
        EXPECT_EQ(got.code, c.code) << c.link;
    }
    EXPECT_TRUE(opener.Args().empty());
}

TEST_F(DesktopOpenTest, WithoutAnyOpenerNothingOpens) {
    QTemporaryDir empty;
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", empty.path().toLocal8Bit().constData(), 1);
    const DesktopLaunch got = OpenWithDesktop(report, 300);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(got.opened);
    EXPECT_EQ(got.code, kLaunchNoProgram);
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
    // The message boxes that the command showed.
    std::vector<std::string> Run(const char* command) {
        test::ModalWatcher watcher;
        w->Command(command)->trigger();
        std::vector<std::string> shown;
        for (const QString& t : watcher.boxes) shown.push_back(t.toStdString());
        return shown;
    }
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
    EXPECT_EQ(Run("mnuHelpHelp"),
              Texts{"Error! Help file not found.\n" + docs.path().toStdString() + "/help/index.html"});
    EXPECT_TRUE(works.Args().empty());
}

}  // namespace
}  // namespace nolv
