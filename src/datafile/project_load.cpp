#include "datafile/project_load.h"

#include <filesystem>
#include <new>
#include <string_view>

#include "datafile/data_file.h"
#include "datafile/pipe_db_file.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/read_faults.h"
#include "model/settings.h"
#include "platform/folders.h"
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

namespace {

// The file a step of the load reads, by the step's words.
std::string LoadStepFile(std::string_view what, const std::string& settingsFile) {
    if (what == "folder file") return gDirApp + "Nolv.cfg";
    if (what == "settings") return settingsFile;
    if (what == "pipe database") return PipeDB_Path();
    if (what == "template") return gDirApp + "Template.hnx";
    return {};
}

}  // namespace

bool LoadDefaultsWithoutWindow(const std::string& settingsFile,
                               std::vector<SettingsFault>* settingsFaults, std::string* fault) {
    // The step under way and its file, should one find no room: each file is named (only a
    // path that cannot be made even once the step has failed leaves the kind alone); nullptr
    // is the defaults.
    const char* what = nullptr;
    std::string file;
    bool settings = false;  // a folder or settings file: its faults are gathered
    try {
        NewProject();
        what = "folder file";
        settings = true;
        file = LoadStepFile(what, settingsFile);
        ReadIni(file, "files", settingsFaults);
        if (!settingsFile.empty()) {
            what = "settings";
            file.clear();
            file = LoadStepFile(what, settingsFile);
            ReadRunSettings(settingsFile, settingsFaults);
        }
        if (settingsFaults && !settingsFaults->empty()) return false;
        what = "pipe database";
        settings = false;
        file.clear();
        file = LoadStepFile(what, settingsFile);
        PipeDB_Read();
        // The template's records are the new project's: a template read that failed (it has
        // said why) would leave a project of what the read reached.
        what = "template";
        file.clear();
        file = LoadStepFile(what, settingsFile);
        std::error_code ec;
        if (fs::is_regular_file(file, ec) && !ReadDataFile(false, file, -1)) {
            if (fault) *fault = "cannot read template " + file;
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        // The step's file, its path made again where the step found no room to make it (the
        // allocation that failed may have been the only one to); a new project is made from
        // the template of the program folder.
        std::string named;
        try {
            named = !file.empty()     ? file
                    : what == nullptr ? ProgramFolderWithSlash(AppFolder()) + "Template.hnx"
                                      : LoadStepFile(what, settingsFile);
        } catch (const std::bad_alloc&) {
            named.clear();
        }
        if (settings && settingsFaults && !named.empty()) {
            settingsFaults->push_back({named, "", "", "out of memory"});
            return false;
        }
        if (!fault) throw;
        *fault = what ? "cannot read " + std::string(what) + (named.empty() ? "" : " " + named) +
                            ": out of memory"
                      : "cannot make a new project" + (named.empty() ? "" : " from " + named) +
                            ": out of memory";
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
