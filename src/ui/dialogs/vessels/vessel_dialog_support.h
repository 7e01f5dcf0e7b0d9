#pragma once
// Pieces shared by the orifice, miscellaneous, junction and vessel dialogs: unit groups that
// fall back to the internal unit, checks of per-case texts by the kind of their values, and
// the reading of a whole-number box.

#include <QString>
#include <string>

#include "ui/dialogs/lines/equip_dialog.h"

namespace nolv {

// The group with its display unit replaced by the internal unit when its list lacks it, so a
// custom unit (say "mm" of length) never leaves the boxes in an unnamed unit.
UnitGroupSpec OrInternal(UnitGroupSpec g);

// Every ";" entry of the box is empty, one of the code letters in `letters` (either case), or
// a number that CheckInput accepts as `kind` in the unit shown by `unitCombo` (or `fixedUnit`
// when no combo is named). The first refused entry gives the message.
CheckSpec CheckCaseKind(const EquipDialog* d, const QString& box, const std::string& kind,
                        const QString& unitCombo, const std::string& fixedUnit = {},
                        const std::string& letters = {});

// Whole numbers kept in a 16-bit field: the text rounded halves-to-even must lie in
// -32768..32767 (the bounds of what the number means are its declared field's).
std::string CheckWholeCount(const std::string& text);

// Per-case texts of which one case gives `count` or more entries: the cases over-specified
// (1-based); the first such case, 0 when none.
int FirstCaseGiving(const std::vector<std::string>& texts, int count);

}  // namespace nolv
