#pragma once
// How the selected items reach their input dialogs. Each kind registers the function that
// shows its dialog modally on one record; the walk below opens every selected record in the
// kinds' order, one after the other.

#include <functional>
#include <string>

#include "model/project.h"

namespace nolv {

// Shows the kind's input dialog modally on record `index` and returns when it has closed.
using EquipDialogFn = std::function<void(int index)>;

// Registers (an empty function removes) the input dialog of a kind; returns the previous one.
EquipDialogFn RegisterEquipDialog(Kind k, EquipDialogFn fn);

// Opens the input dialog of every selected record (indices 0 to the count, so a selected
// template too), kinds in the order lines, feeds, products, control valves, check valves,
// pumps, compressors, orifices, exchangers, miscellaneous, reducers, vessels, junctions, tees.
// Kinds without a registered dialog are passed over. Returns the number of records that were
// selected; with none, shows "No equipment to edit.".
int EditSelectedEquipment();

// Equipment Defaults: clears every selection, opens the template (record 0) of the kind named
// by the kind word, then clears its selection again. Returns false for an unknown word.
bool EditEquipmentDefaults(const std::string& kindWord);

// Lines, feeds and products: registers their dialogs.
void RegisterLineDialogs();

class MainWindow;
// Registers the line, feed and product dialogs and makes Tools > Equipment Defaults > Lines,
// Feeds and Products open their templates.
void InstallLineDialogs(MainWindow& w);

}  // namespace nolv
