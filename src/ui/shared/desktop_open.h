#pragma once
// Opening a document or a mail link in the program the desktop associates with it.
//
// The link goes to the desktop's opener (xdg-open, else "gio open") as one argument of an
// argument list, never through a shell, and the launch is judged by what the opener reports:
// its exit status says whether a program took the link. An opener may take seconds to find
// that nothing opens the link, and some run the program in the foreground until the user
// closes it, so the verdict comes when the opener ends, whenever that is; the window goes on
// meanwhile.

#include <functional>
#include <string>

namespace nolv {

struct DesktopLaunch {
    bool opened = false;
    // When not opened, why, in the codes of the system's messages: 2 the document does not
    // exist, 31 no program is associated with it (or none could be started).
    int code = 0;
};

inline constexpr int kLaunchNotFound = 2;
inline constexpr int kLaunchNoProgram = 31;

// Hands a file URL of an existing local file, or a "mailto:" link, to the desktop's opener
// and returns at once. `verdict` is called once: from the event loop when the opener has
// ended (and been reaped), or before returning when the link is refused (other links, a
// document that does not exist) or no opener starts. Without an event loop it waits.
void LaunchWithDesktop(const std::string& link, std::function<void(DesktopLaunch)> verdict);

}  // namespace nolv
