#pragma once
// Opening the input dialogs of the selected items, by edit mode: 0 the item's own dialog (a
// pipe's line input), 1 a pipe's fluid, 2 a pipe's sizing, 5 the label and symbol block.
// Drawing symbols open their text and line dialog in every mode.
#include <functional>
#include <string>

#include "model/common_rec.h"

namespace nolv {

inline constexpr int kEditItem = 0;
inline constexpr int kEditFluid = 1;
inline constexpr int kEditSizing = 2;
inline constexpr int kEditLabel = 5;

// The label and symbol dialog's edit buffer.
extern IkonRec gIkon;

// The dialogs this walk opens besides the equipment table: the label and symbol dialog (on
// gIkon), the text and line dialog (on a symbol's index), and a pipe's fluid (mode 1) or
// sizing (mode 2) dialog. Each setter returns the previous function; an empty one opens
// nothing.
std::function<void()> SetIkonDialog(std::function<void()> show);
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
