#pragma once
// What a user calls a box of a dialog, read off the dialog itself, so that a refusal can name
// the box it is about.

#include <QString>
#include <string>

class QWidget;

namespace nolv {

// The box's name as the dialog shows it: the frame (or else the tab page) it sits in, then the
// label whose buddy the box is, or else the caption of its row and the heading of its column
// where the row holds more than one box. Parts are joined by " - ", without marks such as "*"
// and ":" and the blanks around them. A box no caption names (a grid filling its frame) is
// named by its frame or tab page alone; "" when the dialog shows none of these.
QString FieldCaption(const QWidget* box);

// msg, then on a line of its own "Field: " and the box's caption; msg alone without one.
std::string NamedMessage(const std::string& msg, const QWidget* box);

// Asks whether to keep what `said` tells of, one NamedMessage a line, each ended by "\r\n" (a
// value the run warns of, a value stored otherwise than typed): "Press OK to keep it, Cancel to
// change it." follows. True when the user keeps it; nothing asked, true, when said is empty.
bool KeepAsSaid(std::string said);

// A grid's refused cell, by the headings of its row and of its column (either may be empty):
// the grid's caption is then its frame or page and the cell, until the next refusal.
void SetRefusedCell(QWidget* grid, const std::string& row, const std::string& column);

}  // namespace nolv
