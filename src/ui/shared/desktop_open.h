#pragma once
// Opening a document or a mail link in the program the desktop associates with it.
//
// The link goes to the desktop's opener (xdg-open, else "gio open") as one argument of an
// argument list, never through a shell, and the launch is judged by what the opener reports:
// its exit status says whether a program took the link. Some openers run the program in the
// foreground; one still running after a short wait has found its program, and counts as
// opened.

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
// and waits for its verdict (at most waitMs, pending window painting goes on meanwhile;
// input is held back). Other links are refused unopened.
DesktopLaunch OpenWithDesktop(const std::string& link, int waitMs = 3000);

}  // namespace nolv
