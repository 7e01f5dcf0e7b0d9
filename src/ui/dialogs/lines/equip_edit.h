#pragma once
// The line, feed and product dialogs as the drawing opens them (ui/drawing/dwg_open.h holds
// the registry of every kind's dialog) and as Tools > Equipment Defaults opens their templates.

#include "ui/drawing/dwg_open.h"

namespace nolv {

// Lines, feeds and products: registers their dialogs.
void RegisterLineDialogs();

class CommandBoard;
// Registers the line, feed and product dialogs and makes Tools > Equipment Defaults > Lines,
// Feeds and Products open their templates.
void InstallLineDialogs(CommandBoard& w);

}  // namespace nolv
