#pragma once
// Orifices, miscellaneous items, junctions and vessels: their input dialogs.

namespace nolv {

class CommandBoard;

// Registers the dialogs for the drawing's Edit.
void RegisterVesselDialogs();
// Registers them and makes Tools > Equipment Defaults open their templates.
void InstallVesselDialogs(CommandBoard& w);

}  // namespace nolv
