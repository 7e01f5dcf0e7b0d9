#pragma once
// Printing an image of a dialog (Ctrl+P in the two-phase results, Print Form in the sizing
// dialog): the printer is chosen through the print dialog of File > Print (a printer or a PDF
// file), the dialog's image is scaled to fit the page.

#include <functional>

class QPrinter;
class QWidget;

namespace nolv {

// How the printer is chosen; true to print. The default is the program's print dialog; tests
// install one that prints to a file.
using PrinterChoice = std::function<bool(QWidget* owner, QPrinter& printer)>;
PrinterChoice SetPrinterChoice(PrinterChoice choice);

// Renders form onto the chosen printer, centred and scaled to the page (never enlarged).
// False when the choice was cancelled (silently) or the printer could not start (with File >
// Print's message).
bool PrintForm(QWidget* form);

}  // namespace nolv
