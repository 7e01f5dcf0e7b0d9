#pragma once
// Unit lists of the fluid and sizing dialogs.

#include <QComboBox>
#include <QString>
#include <string>

#include "ui/shared/tab_strip.h"

namespace nolv {

// Selects the display unit, or the internal unit when the list does not offer it, so the
// values are always shown in a unit the list names.
inline void SelectUnitOrInternal(QComboBox* combo, const std::string& unit,
                                 const std::string& internal) {
    int i = ComboFindText(combo, QString::fromStdString(unit), -1);
    if (i < 0) i = ComboFindText(combo, QString::fromStdString(internal), -1);
    combo->setCurrentIndex(i);
}

}  // namespace nolv
