#pragma once
// Control valves, check valves, exchangers, tees and reducers: their input dialogs.

namespace nolv {

class CommandBoard;

// Registers the five dialogs for the drawing's Edit.
void RegisterValveDialogs();
// Registers them and makes Tools > Equipment Defaults > Control Valves, Check Valves,
// Exchangers, Tees and Reducers open their templates.
void InstallValveDialogs(CommandBoard& w);

}  // namespace nolv
