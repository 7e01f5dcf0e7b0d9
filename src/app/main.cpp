// Nolv Hydraulics desktop program. One optional argument: a project file to open.
#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>

#include "datafile/sections.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "ui/dialogs/databases/database_commands.h"
#include "ui/mainwindow/main_window.h"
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
    nolv::MainWindow w;
    qtHost.SetMainWindow(&w);
    nolv::InstallDatabaseCommands(w);
    nolv::NewProject();
    nolv::PageSizeTwips(nolv::gDrawPage);
    // No saved place yet: the placement rule for a frame that lies on no screen.
    const QRect r = nolv::PlacementOnScreen(QRect(), nolv::ScreenLayout::Current(),
                                            nolv::TwipsPerPixelX(), nolv::TwipsPerPixelY());
    w.resize(r.size());
    w.move(r.topLeft());
    w.DwgNormal();
    w.show();
    w.Form_Resize();
    return app.exec();
}
