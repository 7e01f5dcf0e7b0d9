#pragma once
// Association of the project files with the program on the desktop: a shared-mime-info type
// for "*.<ext>", a desktop entry that opens such files with the program, its icon, and the
// user's default application for the type, all under the user's XDG folders. Running it again
// writes the same files.

#include <string>

namespace nolv {

struct AssociationFiles {
    std::string mimePackage;   // <data>/mime/packages/<type>-<ext>.xml
    std::string desktopEntry;  // <data>/applications/<type>.desktop
    std::string icon;          // <data>/icons/hicolor/scalable/apps/<type>.svg
    std::string mimeApps;      // <config>/mimeapps.list
    std::string mimeType;      // application/x-<type>-<ext>
};

// Where FileAssociate writes for a type name and extension (type "Nolv", ext "hnx").
AssociationFiles AssociationPaths(const std::string& ext, const std::string& typeName);

// The Exec value of a desktop entry that starts program with one file: the path quoted and
// escaped as desktop entries require, then " %f".
std::string DesktopExec(const std::string& program);

// Associates "*.<ext>" with folder + exe (folder ends in "/" or "\"), then lets the desktop
// databases refresh when their tools are installed (started with argument lists, never through
// a shell). A failing step shows "Error! During file association = ", the number, " : " and
// the description; the other steps still run. False when any step failed.
bool FileAssociate(const std::string& ext, const std::string& folder, const std::string& exe,
                   const std::string& typeName);

}  // namespace nolv
