#pragma once
// Pumps and compressors: their input dialogs.

namespace nolv {

class CommandBoard;

// Registers the two dialogs for the drawing's Edit.
void RegisterRotatingDialogs();
// Registers them and makes Tools > Equipment Defaults > Pumps and Compressors open their
// templates.
void InstallRotatingDialogs(CommandBoard& w);

}  // namespace nolv
