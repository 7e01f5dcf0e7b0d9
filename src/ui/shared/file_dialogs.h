#pragma once
// File and printer choices: the file chooser behind Host::ChooseFile, the any-file chooser of
// the line dialog, and the print dialog and start of every print command.

#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace nolv {

// A filter of description and pattern pairs separated by "|" ("Nolv Data Files (*.hnx)|*.hnx|
// Other Files (*.*)|*.*") as a Qt name filter; "*.*" matches every file, with or without a dot.
QString QtFileFilter(const QString& filter);

// File chooser of the host: an existing file to open, or a file name to save; "" when
// cancelled.
QString ChooseFileDialog(QWidget* parent, bool save, const QString& title, const QString& filter,
                         const QString& initial);

// Lets the user pick any existing file (through the installed host); "" when cancelled.
std::string GetFileName();

// The print dialog on printer with landscape proposed. Confirmed: the printer keeps the choice
// (printer, copies, duplex, orientation, paper) and the result is true. Cancelled: the
// printer is as before and the result is false. A proposed file is what printing to a file
// offers.
bool PrinterDialog(QWidget* owner, QPrinter& printer, const QString& proposedFile = {});

// Begins painter on the chosen printer. A printer that cannot start its document gets the
// message of every print command ("Error printing = 57 : ... Press OK to resume.") and the
// result is false; so does printing into a file of an existing folder that the write rule
// refuses (WritableTarget, platform/file_io.h: "Error printing = 75 : ...", then the file and
// the rule's reason).
bool BeginPrinting(QPainter& painter, QPrinter& printer);

}  // namespace nolv
