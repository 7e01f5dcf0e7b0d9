#include "datafile/project_load.h"

#include <filesystem>
#include <new>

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

bool LoadDefaultsWithoutWindow(const std::string& settingsFile,
                               std::vector<SettingsFault>* settingsFaults, std::string* fault) {
    // The step under way and its file, should one find no room: each file is named (a path
    // that could not be made itself leaves the kind alone); nullptr is the defaults.
    const char* what = nullptr;
    std::string file;
    bool settings = false;  // a folder or settings file: its faults are gathered
    try {
        NewProject();
        what = "folder file";
        settings = true;
        file = gDirApp + "Nolv.cfg";
        ReadIni(file, "files", settingsFaults);
        if (!settingsFile.empty()) {
            what = "settings";
            file.clear();
            file = settingsFile;
            ReadRunSettings(settingsFile, settingsFaults);
        }
        if (settingsFaults && !settingsFaults->empty()) return false;
        what = "pipe database";
        settings = false;
        file.clear();
        file = PipeDB_Path();
        PipeDB_Read();
        // The template's records are the new project's: a template read that failed (it has
        // said why) would leave a project of what the read reached.
        what = "template";
        file.clear();
        file = gDirApp + "Template.hnx";
        std::error_code ec;
        if (fs::is_regular_file(file, ec) && !ReadDataFile(false, file, -1)) {
            if (fault) *fault = "cannot read template " + file;
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        if (settings && settingsFaults && !file.empty()) {
            settingsFaults->push_back({file, "", "", "out of memory"});
            return false;
        }
        if (!fault) throw;
        *fault = what ? "cannot read " + std::string(what) + (file.empty() ? "" : " " + file) +
                            ": out of memory"
                      : "cannot make a new project: out of memory";
        return false;
    }
}

bool LoadProjectWithoutWindow(const std::string& path, const std::string& settingsFile,
                              std::vector<SettingsFault>* settingsFaults, std::string* fault) {
    if (!LoadDefaultsWithoutWindow(settingsFile, settingsFaults, fault)) return false;
    if (!ReadProjectFile(path)) {
        if (fault) *fault = "cannot read project " + path;
        return false;
    }
    SetUnitSet(Units);
    return true;
}

}  // namespace nolv
