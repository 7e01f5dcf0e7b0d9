#pragma once
// Tab pages of the input dialogs and the search of a combo box's list.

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

}  // namespace nolv
