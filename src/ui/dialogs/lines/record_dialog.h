#pragma once
// An equipment dialog that edits one record of a project array: the record it shows, the
// working copy OK stores into, and the commit that writes the copy back in the record's place.
// The dialogs of the drawn kinds derive from it; what they show and check stays theirs.
//
// The working copy is held on the heap, so a dialog's header may declare its record forward
// (`struct PipeRec;`) and a unit that includes only that header is not rebuilt when the record
// gains a field. Such a dialog defines its destructor in its .cpp, where the record is
// complete, and its base is instantiated once there (`extern template` below).

#include <cstddef>
#include <memory>

#include "model/globals.h"
#include "model/record_array.h"
#include "ui/dialogs/lines/equip_dialog.h"
#include "ui/shared/center_form.h"

namespace nolv {

struct PipeRec;

template <class R>
class RecordDialog : public EquipDialog {
  public:
    // records: the project's array of the kind; index: the record edited (0 its template).
    RecordDialog(RecordArray<R>& records, int index, const char* helpPage, QWidget* parent)
        : EquipDialog(index, helpPage, parent), records_(records), copy_(std::make_unique<R>()) {}

  protected:
    // The record as the project holds it.
    const R& Rec() const { return records_.at(static_cast<size_t>(Index())); }
    // The record and the working copy as the table makers take them (NumberField, ...).
    auto RecFn() const {
        return [this]() -> const R& { return Rec(); };
    }
    auto CopyFn() {
        return [this]() -> R& { return Copy(); };
    }
    // The working copy: the record as BeginStore took it, with what Store wrote into it.
    R& Copy() { return *copy_; }
    void BeginStore() override;
    // Writes the copy back, coloured as edited when colour says so.
    void Commit(bool colour) override;

  private:
    RecordArray<R>& records_;
    std::unique_ptr<R> copy_;
};

// Defined outside the class, so that no unit that only names the dialog instantiates them
// (below).
template <class R>
void RecordDialog<R>::BeginStore() {
    Copy() = Rec();
}

template <class R>
void RecordDialog<R>::Commit(bool colour) {
    if (colour) Copy().Color = ColourOnEdit;
    records_.at(static_cast<size_t>(Index())) = Copy();
}

// A line's dialogs (frmLine, frmPhase, frmPipe) declare the line record forward: their base is
// instantiated once, in frm_line.cpp, where the record is complete.
extern template class RecordDialog<PipeRec>;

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
