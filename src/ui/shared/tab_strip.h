#pragma once
// Tab pages of the input dialogs and the search of a combo box's list, by text and by typing.

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QTabWidget;
class QWidget;

namespace nolv {

// Makes the dialog's tab control ("tabStrip") at the given place in twips with one tab per
// caption and page i on tab i (a caption without a page gets an empty tab), and selects tab
// `selected`. A dialog has one tab control: a second call returns the first one unchanged.
QTabWidget* TabStrip_Create(QWidget* dialog, int left, int top, int width, int height,
                            const QStringList& captions, const QList<QWidget*>& pages,
                            int selected);
// The dialog's tab control, nullptr before TabStrip_Create.
QTabWidget* TabStrip_Of(const QWidget* dialog);
// Shows page `index`; an index without a tab leaves the current page.
void TabStrip_Show(QWidget* dialog, int index);

// Index of the first list entry equal to text, both without surrounding blanks and with the
// case of letters kept; defaultIndex when none matches.
int ComboFindText(const QComboBox* combo, const QString& text, int defaultIndex);

// The entry that typing picks, given the letters typed so far in one burst and the entry now
// selected (-1 none): the first entry from the top whose text (without surrounding blanks, any
// case) begins with the letters, so "2" picks 2 before 20; one letter typed again, or a letter
// that the selected entry already begins with, steps to the next entry beginning with it. -1
// when no entry begins with them.
int ComboTypedIndex(const QComboBox* combo, const QString& typed, int current);
// Typing in the combo's closed box or open list selects by ComboTypedIndex; a pause longer than
// the desktop's keyboard interval starts a new burst.
void ComboTypeAhead(QComboBox* combo);

}  // namespace nolv
