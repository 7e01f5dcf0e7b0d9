#pragma once
// An equipment dialog that edits one record of a project array: the record it shows, the
// working copy OK stores into, and the commit that writes the copy back in the record's place.
// The dialogs of the drawn kinds derive from it; what they show and check stays theirs.

#include <cstddef>

#include "model/globals.h"
#include "model/record_array.h"
#include "ui/dialogs/lines/equip_dialog.h"
#include "ui/shared/center_form.h"

namespace nolv {

template <class R>
class RecordDialog : public EquipDialog {
  public:
    // records: the project's array of the kind; index: the record edited (0 its template).
    RecordDialog(RecordArray<R>& records, int index, const char* helpPage, QWidget* parent)
        : EquipDialog(index, helpPage, parent), records_(records) {}

  protected:
    // The record as the project holds it.
    const R& Rec() const { return records_.at(static_cast<size_t>(Index())); }
    // The record and the working copy as the table makers take them (NumberField, ...).
    auto RecFn() const {
        return [this]() -> const R& { return Rec(); };
    }
    auto CopyFn() {
        return [this]() -> R& { return copy_; };
    }
    void BeginStore() override { copy_ = Rec(); }
    // Writes the copy back, coloured as edited when colour says so.
    void Commit(bool colour) override {
        if (colour) copy_.Color = ColourOnEdit;
        records_.at(static_cast<size_t>(Index())) = copy_;
    }

    R copy_;

  private:
    RecordArray<R>& records_;
};

// Shows dialog D for record index of records, modal and centred on the main window; an index
// outside the array shows nothing. args: what D takes between the index and its parent.
template <class D, class R, class... Args>
void ShowRecordDialog(const RecordArray<R>& records, int index, Args... args) {
    if (index < 0 || index >= static_cast<int>(records.size())) return;
    D dlg(index, args..., MainForm());
    CenterForm(&dlg, MainForm());
    dlg.exec();
}

}  // namespace nolv
