#include "datafile/project_load.h"

#include <filesystem>

#include "datafile/data_file.h"
#include "datafile/pipe_db_file.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/read_faults.h"
#include "model/settings.h"
#include "platform/host.h"
#include "shared/units.h"

namespace nolv {

namespace fs = std::filesystem;

std::string ProjectFilePath(const std::string& text, const std::string& startFolder) {
    fs::path path(text);
    if (path.is_relative() && !startFolder.empty()) path = fs::path(startFolder) / path;
    return path.lexically_normal().string();
}

bool ReadProjectFile(const std::string& path) {
    gDataFile = path;
    gDirty = 0;
    const size_t before = gReadFaults.size();  // the template's
    if (ReadDataFile(false, path, -1)) {
        // Each line has had its own message; the count says what a run will refuse.
        if (gReadFaults.size() > before)
            host().MsgBox(ReadFaultsCountText(gReadFaults.size() - before) + ".", MsgButtons::OK,
                          MsgIcon::Exclamation, kAppTitle);
        return true;
    }
    gDataFile.clear();
    return false;
}

void LoadDefaultsWithoutWindow(const std::string& settingsFile,
                               std::vector<SettingsFault>* settingsFaults) {
    NewProject();
    ReadIni(gDirApp + "Nolv.cfg", "files", settingsFaults);
    if (!settingsFile.empty()) ReadRunSettings(settingsFile, settingsFaults);
    if (settingsFaults && !settingsFaults->empty()) return;
    PipeDB_Read();
    const std::string tmpl = gDirApp + "Template.hnx";
    std::error_code ec;
    if (fs::is_regular_file(tmpl, ec)) ReadDataFile(false, tmpl, -1);
}

bool LoadProjectWithoutWindow(const std::string& path, const std::string& settingsFile,
                              std::vector<SettingsFault>* settingsFaults) {
    LoadDefaultsWithoutWindow(settingsFile, settingsFaults);
    if (settingsFaults && !settingsFaults->empty()) return false;
    if (!ReadProjectFile(path)) return false;
    SetUnitSet(Units);
    return true;
}

}  // namespace nolv
