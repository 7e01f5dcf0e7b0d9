#pragma once
// The desktop program's start: the application object, the splash shown at once, then,
// under the splash, the main window with its commands and the first load; the window shows
// when the splash is dismissed. The program's main runs it; the start-up benchmark runs the
// same sequence with a watch on its milestones.

#include <functional>

namespace nolv {

// Milestones of a start, each called once when set: the splash is on screen; the load is
// done (the splash waits for the user); the main window's canvas has been painted.
struct StartWatch {
    std::function<void()> splashShown;
    std::function<void()> loaded;
    std::function<void()> windowDrawn;
};

// Runs the program with its arguments (they name a project file) until it ends; returns
// the exit status. A display must be available.
int RunDesktop(int argc, char* argv[], const StartWatch& watch = {});

}  // namespace nolv
