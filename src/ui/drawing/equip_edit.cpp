/*
 * Puts equipment records into the project and takes them out, for whichever kind the caller names.
 * An add copies a record, then stands, selects and returns the new one; both routes mark the
 * project changed last.
 */
#include "ui/drawing/equip_edit.h"

#include "model/globals.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/equip_kinds.h"
#include "ui/shared/shown_results.h"

namespace nolv {

void ReportCountLimit() {
    host().MsgBox("Error = " + IntText(kErrOverflow) + " : " + RtErrorDescription(kErrOverflow) +
                  ". Press OK to continue.");
}

int32_t Equip_Add(Kind k, int32_t src, float x, float y) {
    const EquipKindDesc* d = EquipKindOf(k);
    if (d == nullptr) Raise(kErrSubscript);
    if (KindCount(k) >= kMaxItemCount) {
        ReportCountLimit();
        return 0;
    }
    const int32_t n = AddItem(k, src);  // copies and numbers from the template's prefix
    NoteAddedItem(k, n);
    // Looked up after the add: the new index is no record until the count includes it, and growing
    // the array may move its records.
    PortRec* anchor = AnchorPort(k, n);
    anchor->X = Dwg_Snap(x);
    anchor->Y = Dwg_Snap(y);
    int32_t selected = -1;
    Dwg_SelectFlag(std::string(d->word), n, 0, kSelSet, selected);
    gDirty = kTrue;
    return n;
}

void Equip_Delete(Kind k, int32_t i) {
    if (EquipKindOf(k) == nullptr) Raise(kErrSubscript);
    DeleteItem(k, i);
    gDirty = kTrue;
}

}  // namespace nolv
