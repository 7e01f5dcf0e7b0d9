#pragma once
// Folders of the platform, mapped to the XDG locations. Paths use "/"; folder results carry
// no trailing "/" (except the root itself).

#include <cstdint>
#include <string>

namespace nolv {

// The program folder: the directory of the running executable (the build fills it from
// data/). SetAppFolder overrides it (tests); an empty text restores the real one.
std::string AppFolder();
void SetAppFolder(const std::string& folder);

// Home folder ($HOME, else the account's entry). A user with neither gets a folder only that
// user may enter: "nolv-home-<uid>" in the temporary folder ($TMPDIR, else /tmp), made mode
// 0700 and used only when it is a private folder of the user (no link, no other owner, no
// access for others); failing that, a fresh private folder made for the process. Never a
// folder shared with other users.
std::string HomeFolder();
// True once HomeFolder has given a folder made for this process alone (no HOME, no account
// entry, and the private folder at the user's name taken): nothing else knows where it is.
bool HomeFolderIsFresh();
// $XDG_CONFIG_HOME, else ~/.config
std::string ConfigHome();
// $XDG_DATA_HOME, else ~/.local/share
std::string DataHome();
// XDG_DOCUMENTS_DIR (from the environment or ~/.config/user-dirs.dirs), else ~/Documents
std::string DocumentsFolder();

// Folder identifiers as the settings know them.
enum FolderId : int32_t {
    kFolderAppData = 26,          // {appdata}         -> ConfigHome
    kFolderLocalAppData = 28,     // {localappdata}    -> DataHome
    kFolderCommonAppData = 35,    // {commonappdata}   -> DataHome
    kFolderCommonDocuments = 46,  // {commondocuments} -> DocumentsFolder
};
// The folder of an identifier; empty for an unknown identifier.
std::string SystemFolder(int32_t id);

// "\" read as "/" (stored paths may carry either).
std::string SlashPath(std::string path);

}  // namespace nolv
