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
// selected (-1 none), texts compared without surrounding blanks and in any case: the entry the
// letters name exactly, else the first from the top that begins with them, so "3" picks 3
// before 3/8 and 30, and "20" picks 20, whatever entry is selected ("4" on 4 stays 4); "22"
// picks 22 and "44" 44. One key typed again in the burst, where the burst names no entry,
// steps from an entry it begins to the next of them, the one it names exactly counted first,
// then the others from the top, round. -1 when no entry begins with the letters.
int ComboTypedIndex(const QComboBox* combo, const QString& typed, int current);
// Typing in the combo's closed box or open list selects by ComboTypedIndex; a pause longer than
// the desktop's keyboard interval starts a new burst.
void ComboTypeAhead(QComboBox* combo);

}  // namespace nolv
