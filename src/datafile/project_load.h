#pragma once
// Opening a project file as the open project, and the load sequence of the main window
// without the window, for runs that have none.

#include <string>
#include <vector>

#include "model/settings.h"

namespace nolv {

// The path a project file is known by (gDataFile; the reports print it): text as given, a
// relative one taken from startFolder, made normal.
std::string ProjectFilePath(const std::string& text, const std::string& startFolder);

// Reads the project file at path over what is loaded (defaults, settings, template) as the
// open project: gDataFile names it from the start of the read, gDirty is cleared. False when
// the reader failed (it has said why); gDataFile is then empty again. Lines of the file the
// reader ignored are counted in a last message ("2 project lines ignored.").
bool ReadProjectFile(const std::string& path);

// The main window's load without the window, up to the project: the defaults, the folder
// file, the settings file (ReadRunSettings; only when settingsFile is not empty), the pipe
// database and the template of the program folder. What the folder and settings files could
// not give is shown as the desktop shows it, or, with `settingsFaults` given, put there (the
// load then stops before the pipe database when there is any; a folder or settings file that
// finds no room is such a fault, "out of memory"). False when it stopped so, when the template
// could not be read (the reader has said why), or when a step found no room (std::bad_alloc,
// thrown on without `fault`): with `fault` given, it says what could not be done, naming the
// file ("cannot read template PATH", "cannot read pipe database PATH: out of memory").
bool LoadDefaultsWithoutWindow(const std::string& settingsFile,
                               std::vector<SettingsFault>* settingsFaults = nullptr,
                               std::string* fault = nullptr);
// The same, then the project file at path, whose unit set becomes the active one. False when
// the defaults could not be loaded or the project cannot be read ("cannot read project PATH"
// in `fault`), or when settings faults were gathered (the project is then not read). Loading
// the project's component data is the caller's next step.
bool LoadProjectWithoutWindow(const std::string& path, const std::string& settingsFile,
                              std::vector<SettingsFault>* settingsFaults = nullptr,
                              std::string* fault = nullptr);

}  // namespace nolv
