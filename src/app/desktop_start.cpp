#include "app/desktop_start.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLocale>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "hmb/hmb.h"
#include "hydraulics/report/hydr_report.h"
#include "platform/host.h"
#include "shared/input_check.h"
#include "ui/dialogs/databases/database_commands.h"
#include "ui/dialogs/fluid/fluid_dialogs.h"
#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/options/options_commands.h"
#include "ui/dialogs/rotating/rotating_dialogs.h"
#include "ui/dialogs/tools/frm_equip.h"
#include "ui/dialogs/tools/line_tools.h"
#include "ui/dialogs/valves/valve_dialogs.h"
#include "ui/dialogs/vessels/vessel_dialogs.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/mainwindow/drawing_commands.h"
#include "ui/mainwindow/intro_splash.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/project_commands.h"
#include "ui/mainwindow/qt_host.h"
#include "ui/shared/app_icons.h"
#include "ui/shared/center_form.h"
#include "ui/shared/display_server.h"
#include "ui/shared/twips.h"

namespace nolv {

namespace {

// Calls `drawn` once, after the first paint of a widget has been done.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* w, std::function<void()> drawn) : drawn_(std::move(drawn)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && drawn_) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                auto f = std::move(drawn_);
                f();
            });
        }
        return false;
    }

  private:
    std::function<void()> drawn_;
};

// The main window and what hangs on it: made under the splash.
struct Desktop {
    MainWindow w;
    ProjectCommands commands{&w};

    explicit Desktop(QtHost& qtHost) {
        qtHost.SetMainWindow(&w);
        InstallOptionsCommands(w);
        InstallDatabaseCommands(w);
        InstallLineDialogs(w);
        InstallValveDialogs(w);
        InstallVesselDialogs(w);
        InstallRotatingDialogs(w);
        InstallLineTools(w);
        RegisterFluidDialogs();
        // After the dialog installers: it binds Tools > Equipment Defaults to the drawing's
        // opener.
        InstallDrawingCommands(w);
        InstallEquipCalcs(w);
        // Until the settings file says otherwise: the placement rule for a frame on no screen.
        const QRect r =
            PlacementOnScreen(QRect(), ScreenLayout::Current(), TwipsPerPixelX(), TwipsPerPixelY());
        w.resize(r.size());
        w.move(r.topLeft());
    }
};

}  // namespace

int RunDesktop(int argc, char* argv[], const StartWatch& watch) {
    QApplication app(argc, argv);
    // Qt's raster painter hands a blend of many spans (a long line with alpha, a style's
    // gradient along a bar) to this pool in parts and waits for them; every thread it wakes
    // costs the process more than its part of a fill this small. One thread takes them all.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Each window's image reaches the X server once when it shows, not twice.
    DropMapExposeRepeats();
    QApplication::setApplicationName(kAppTitle);
    QApplication::setOrganizationName("Nolv");
    QApplication::setFont(QFont("Liberation Sans", 9));
    InitUiResources();
    QApplication::setWindowIcon(AppIcon());
    // Numbers are read with "." as the decimal point whatever the locale; where the locale
    // groups thousands with "." a typed "1.500" is asked to be typed plainly.
    gLocaleGroupsWithDot = QLocale::system().groupSeparator() == ".";

    QtHost qtHost;
    ScopedHost installed(qtHost);
    InstallHydrReport();
    InstallHmb();

    // The whole argument text names the project; the working folder is never changed, so a
    // relative name is read from where the program was started.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    std::error_code ec;
    const std::string startFolder = std::filesystem::current_path(ec).string();

    // The splash first; the main window is made and loaded hidden under it and shows when
    // the splash is dismissed.
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<FirstPaint> firstPaint;
    IntroSplash splash;
    QObject::connect(&splash, &IntroSplash::Dismissed, &app, [&] {
        if (!desktop) return;
        if (watch.windowDrawn)
            firstPaint = std::make_unique<FirstPaint>(desktop->w.Canvas(), watch.windowDrawn);
        desktop->w.show();
        desktop->w.Form_Resize();
        Dwg_Redraw(kTargetCanvas);
    });
    splash.Load(
        [&] {
            desktop = std::make_unique<Desktop>(qtHost);
            desktop->commands.FormLoad(true, commandLine, startFolder);
        },
        watch.splashShown);
    if (watch.loaded) watch.loaded();
    const int status = app.exec();
    // The window goes before the splash and the host that points to it.
    firstPaint.reset();
    qtHost.SetMainWindow(nullptr);
    desktop.reset();
    return status;
}

}  // namespace nolv
