// Nolv Hydraulics desktop program. The arguments name a project file to open.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/desktop_start.h"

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
    return nolv::RunDesktop(argc, argv);
}
