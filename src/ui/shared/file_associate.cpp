#include "ui/shared/file_associate.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "shared/files.h"
#include "ui/shared/app_icons.h"

namespace nolv {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

// Writes one file (its folder made first); a failure is reported and the caller goes on.
bool WriteStep(const std::string& path, const std::string& bytes) {
    bool ok = CreateFolders(FolderOf(path)) && WriteFileAtomic(path, bytes);
    if (!ok) {
        int number = RtErrorFromErrno(errno);
        host().MsgBox("Error! During file association = " + std::to_string(number) + " : " +
                          RtErrorDescription(number),
                      MsgButtons::OK);
    }
    return ok;
}

std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// mimeapps.list with the type's default application set, every other line kept.
std::string WithDefaultApp(const std::string& old, const std::string& mimeType,
                           const std::string& desktopFile) {
    const std::string section = "[Default Applications]";
    const std::string entry = mimeType + "=" + desktopFile + ";";
    std::string out;
    bool inSection = false, sectionSeen = false, written = false;
    for (const std::string& line : SplitLines(old)) {
        if (!line.empty() && line[0] == '[') {
            if (inSection && !written) {
                out += entry + "\n";
                written = true;
            }
            inSection = line == section;
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && line.rfind(mimeType + "=", 0) == 0) {
            if (!written) out += entry + "\n";
            written = true;
            continue;
        }
        out += line + "\n";
    }
    if (!written) {
        if (!sectionSeen) out += section + "\n";
        out += entry + "\n";
    }
    return out;
}

void RunIfInstalled(const char* tool, const std::string& folder) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return;
    QProcess::execute(program, {QString::fromStdString(folder)});
}

}  // namespace

AssociationFiles AssociationPaths(const std::string& ext, const std::string& typeName) {
    const std::string type = Lower(typeName);
    const std::string data = DataHome() + "/";
    AssociationFiles f;
    f.mimePackage = data + "mime/packages/" + type + "-" + Lower(ext) + ".xml";
    f.desktopEntry = data + "applications/" + type + ".desktop";
    f.icon = data + "icons/hicolor/scalable/apps/" + type + ".svg";
    f.mimeApps = ConfigHome() + "/mimeapps.list";
    f.mimeType = "application/x-" + type + "-" + Lower(ext);
    return f;
}

std::string DesktopExec(const std::string& program) {
    // Inside the quotes ", `, $ and \ take a backslash; the value itself then doubles every
    // backslash, and a % is written %%.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    return quoted + "\" %f";
}

bool FileAssociate(const std::string& ext, const std::string& folder, const std::string& exe,
                   const std::string& typeName) {
    const AssociationFiles f = AssociationPaths(ext, typeName);
    std::string dir = SlashPath(folder);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string program = dir + exe;
    const std::string type = Lower(typeName);
    bool ok = true;

    ok &= WriteStep(f.mimePackage,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                    "  <mime-type type=\"" +
                        f.mimeType +
                        "\">\n"
                        "    <comment>" +
                        XmlEscape(typeName) +
                        " project</comment>\n"
                        "    <icon name=\"" +
                        type +
                        "\"/>\n"
                        "    <glob pattern=\"*." +
                        XmlEscape(Lower(ext)) +
                        "\"/>\n"
                        "  </mime-type>\n"
                        "</mime-info>\n");

    ok &= WriteStep(f.desktopEntry,
                    "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Name=" +
                        std::string(kAppTitle) +
                        "\n"
                        "Exec=" +
                        DesktopExec(program) +
                        "\n"
                        "Icon=" +
                        type +
                        "\n"
                        "MimeType=" +
                        f.mimeType +
                        ";\n"
                        "Categories=Science;Engineering;\n"
                        "Terminal=false\n");

    QFile icon(":/nolv/nolv.svg");
    InitUiResources();
    std::string iconBytes;
    if (icon.open(QIODevice::ReadOnly)) iconBytes = icon.readAll().toStdString();
    ok &= WriteStep(f.icon, iconBytes);

    std::string oldApps;
    ReadFileBytes(f.mimeApps, oldApps);
    ok &= WriteStep(f.mimeApps, WithDefaultApp(oldApps, f.mimeType, type + ".desktop"));

    RunIfInstalled("update-mime-database", DataHome() + "/mime");
    RunIfInstalled("update-desktop-database", DataHome() + "/applications");
    return ok;
}

}  // namespace nolv
