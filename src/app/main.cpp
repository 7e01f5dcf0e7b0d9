// Nolv Hydraulics desktop program. The arguments name a project file to open.
#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hmb/hmb.h"
#include "hydraulics/report/hydr_report.h"
#include "platform/host.h"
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
#include "ui/drawing/drawing_commands.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/mainwindow/intro_splash.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/project_commands.h"
#include "ui/mainwindow/qt_host.h"
#include "ui/shared/app_icons.h"
#include "ui/shared/center_form.h"
#include "ui/shared/twips.h"

namespace {

// Qt aborts without a display; say what is missing instead.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) {
        const std::string p(platform);
        if (p.rfind("xcb", 0) != 0 && p.rfind("wayland", 0) != 0) return true;  // offscreen, vnc...
    }
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "nolv: no display. The desktop program needs a graphical session (DISPLAY "
                     "or WAYLAND_DISPLAY); on a machine without one start it under "
                     "xvfb-run, or run projects with the headless tool nolv-run.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(nolv::kAppTitle);
    QApplication::setOrganizationName("Nolv");
    QApplication::setFont(QFont("Liberation Sans", 9));
    nolv::InitUiResources();
    QApplication::setWindowIcon(nolv::AppIcon());

    nolv::QtHost qtHost;
    nolv::ScopedHost installed(qtHost);
    nolv::InstallHydrReport();
    nolv::InstallHmb();
    nolv::MainWindow w;
    qtHost.SetMainWindow(&w);
    nolv::ProjectCommands commands(&w);
    nolv::InstallOptionsCommands(w);
    nolv::InstallDatabaseCommands(w);
    nolv::InstallLineDialogs(w);
    nolv::InstallValveDialogs(w);
    nolv::InstallVesselDialogs(w);
    nolv::InstallRotatingDialogs(w);
    nolv::InstallLineTools(w);
    nolv::RegisterFluidDialogs();
    // After the dialog installers: it binds Tools > Equipment Defaults to the drawing's opener.
    nolv::InstallDrawingCommands(w);
    nolv::InstallEquipCalcs(w);
    // Until the settings file says otherwise: the placement rule for a frame on no screen.
    const QRect r = nolv::PlacementOnScreen(QRect(), nolv::ScreenLayout::Current(),
                                            nolv::TwipsPerPixelX(), nolv::TwipsPerPixelY());
    w.resize(r.size());
    w.move(r.topLeft());

    // The whole argument text names the project; the working folder is never changed, so a
    // relative name is read from where the program was started.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    std::error_code ec;
    const std::string startFolder = std::filesystem::current_path(ec).string();
    // The main window loads hidden under the splash and shows when the splash is dismissed.
    nolv::IntroSplash splash;
    QObject::connect(&splash, &nolv::IntroSplash::Dismissed, &w, [&w] {
        w.show();
        w.Form_Resize();
        nolv::Dwg_Redraw(nolv::kTargetCanvas);
    });
    splash.Load([&] { commands.FormLoad(true, commandLine, startFolder); });
    return app.exec();
}
