#pragma once
// What a dialog's controls showed when it loaded the values it edits, so that its OK stores
// only what the user changed: a value shown rounded, or in another unit than the one it is
// kept in, would otherwise be stored back as its display, and a stored text that a list shows
// as one of its entries would be stored as that entry.

#include <QHash>
#include <QString>

class QWidget;

namespace nolv {

class LoadedState {
  public:
    // Notes the state of every editable control under root (line edits, combo boxes, check
    // and option buttons, multi-line boxes, lists) in place of what was noted.
    void NoteAll(const QWidget* root);
    // Notes one control's state: it shows the stored value now (just loaded, or re-expressed
    // unchanged in another unit).
    void Note(const QWidget* control);
    void Clear() { noted_.clear(); }
    // True when the control shows other than noted, or nothing was noted of it.
    bool Changed(const QWidget* control) const;

  private:
    QHash<const QWidget*, QString> noted_;
};

}  // namespace nolv
