#pragma once
// The shipped help: one HTML page per window under the program folder's help/, opened through
// the desktop by its file URL. A window names its page once (SetHelpPage); F1 pressed anywhere
// in that window then opens it.

#include <string>

class QWidget;

namespace nolv {

// ExpandDirVars(gDirApp) + "help/" + page.
std::string HelpPagePath(const std::string& page);
// Opens the page in the desktop's program for it. A missing page, or one that no program
// opens, is said with the page's path.
void OpenHelpPage(const std::string& page);

// Gives the window (a dialog, the main window) its help page: F1 in the window or any of its
// controls opens it, except while a run is in progress.
void SetHelpPage(QWidget* window, const char* page);
// The page F1 opens in w: the nearest page named by w or a widget above it within its window;
// empty when none is.
std::string HelpPageOf(const QWidget* w);

}  // namespace nolv
