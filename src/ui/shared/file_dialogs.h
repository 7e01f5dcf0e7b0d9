#pragma once
// File and printer choices: the file chooser behind Host::ChooseFile, the any-file chooser of
// the line dialog, and the print dialog and start of every print command.

#include <QString>
#include <memory>

#include "platform/file_io.h"

class QFile;
class QPainter;
class QPdfWriter;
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

// One print on the chosen printer, from Begin to End. A printer that cannot start its document
// gets the message of every print command ("Error printing = 57 : ... Press OK to resume.").
// Printing into a file paints the PDF into a file written whole or not at all under the rule
// of every file the program writes (PendingFile, platform/file_io.h): never by its name
// again, so nothing is written through a link put in its place meanwhile. A file the rule
// refuses, or that cannot be put in place, gets "Error printing = 75 : ...", then the file and
// the reason; a file in a folder that is not there fails as any printer does.
class PrintJob {
  public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    // Begins painter on the printer (or the file); false, with the message, when it cannot.
    bool Begin(QPainter& painter);
    // Ends painter; the file printed into is put in place. False, with the message, when it
    // could not be.
    bool End(QPainter& painter);

  private:
    QPrinter& printer_;
    std::unique_ptr<PendingFile> file_;
    std::unique_ptr<QFile> out_;
    std::unique_ptr<QPdfWriter> pdf_;
};

}  // namespace nolv
