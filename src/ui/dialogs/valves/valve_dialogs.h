#pragma once
// Control valves, check valves, exchangers, tees and reducers: their input dialogs.

namespace nolv {

class MainWindow;

// Registers the five dialogs for the drawing's Edit.
void RegisterValveDialogs();
// Registers them and makes Tools > Equipment Defaults > Control Valves, Check Valves,
// Exchangers, Tees and Reducers open their templates.
void InstallValveDialogs(MainWindow& w);

}  // namespace nolv
