#pragma once
// Opening the input dialogs of the selected items, by edit mode: 0 the item's own dialog (a
// pipe's line input), 1 a pipe's fluid, 2 a pipe's sizing, 5 the label and symbol block.
// Drawing symbols open their text and line dialog in every mode. Each equipment kind's dialog
// comes from the dialogs, which register the function that shows it modally on one record.
#include <functional>
#include <string>

#include "model/common_rec.h"
#include "model/kinds.h"

namespace nolv {

inline constexpr int kEditItem = 0;
inline constexpr int kEditFluid = 1;
inline constexpr int kEditSizing = 2;
inline constexpr int kEditLabel = 5;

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

// Shows the label and symbol dialog modally on an item's label block (its Number the item's)
// and returns when it has closed; what the dialog stores there goes back into the item.
using IkonDialogFn = std::function<void(IkonRec& label)>;

// The dialogs this walk opens besides the equipment table: the label and symbol dialog (on
// the label block of each selected item), the text and line dialog (on a symbol's index), and
// a pipe's fluid (mode 1) or sizing (mode 2) dialog. Each setter returns the previous function;
// an empty one opens nothing.
IkonDialogFn SetIkonDialog(IkonDialogFn show);
std::function<void(int)> SetSymbolDialog(std::function<void(int)> show);
std::function<void(int)> SetPipeModeDialog(int mode, std::function<void(int)> show);

// Opens the dialog of every selected item in the kinds' order (templates included), one after
// the other, then recounts and redraws; with nothing selected says "No equipment to edit.".
void Dwg_EditSelected(int mode);
// Equipment Defaults: opens the template (record 0) of the kind named by the kind word, then
// on "Edit label and icon ?" its label block; the selection is cleared first and the
// template's again afterwards.
void Dwg_EditDefaults(const std::string& kindWord);

}  // namespace nolv
