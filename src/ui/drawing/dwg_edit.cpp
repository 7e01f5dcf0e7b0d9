/*
 * Carries out the edit commands on the selected items: delete, copy, paste, rotate, flip, label
 * display and selection by number. The commands walk the item kinds generically, and compile-time
 * checks pass over kinds whose records lack the field in question. Selection lives in flags on the
 * records and on the points of pipes and symbols. Dwg_Copy only turns that selection into copy
 * marks, which Dwg_Paste later reads and clears. Commands that changed items mark the project
 * modified and redraw the canvas.
 */
#include "ui/drawing/dwg_edit.h"

#include <type_traits>
#include <vector>

#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "shared/model_step.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_bends.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"
#include "ui/shared/shown_results.h"

namespace nolv {

namespace {

// Copies land this far right of and below their sources, so they do not cover them.
constexpr float kPasteOffset = 300;

// Pipes first, then the equipment kinds in the order of the Delete, Copy and Find walks.
constexpr Kind kWalk[] = {Kind::Pipe,   Kind::Feed,   Kind::Prod, Kind::Valve, Kind::Check,
                          Kind::Pump,   Kind::Comp,   Kind::FO,   Kind::HX,    Kind::Misc,
                          Kind::Expand, Kind::Vessel, Kind::Junc, Kind::Tee};

// Rotation and flips apply only to records for which this holds; pipes and drawing symbols are
// left out.
template <class R>
constexpr bool kIsEquip = !std::is_same_v<R, PipeRec> && !std::is_same_v<R, SymbolRec>;

std::string Trim(const std::string& s) {
    // Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

void Dwg_MarkModified() {
    gDirty = kTrue;
}

void Dwg_PipeDelete(int32_t n) {
    DeleteItem(Kind::Pipe, n);
}

void Dwg_DeleteSelected() {
    if (host().MsgBox("Delete selected equipment or pipe bend ?", MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    bool found = false;
    // Whole pipes go before single bends, so the points of a selected pipe are not also deleted
    // one by one. Walking down keeps the indices still to visit valid, and the count is read again
    // at each step because a deletion changes it.
    for (int32_t i = nPipe; i >= 1; --i)
        if (i <= nPipe && gPipe[i].Sel != 0) {
            found = true;
            ModelStep(kQuietStep, [&] { Dwg_PipeDelete(i); });
        }
    // Goes from the last point down, as each deletion moves the later points one slot lower. A
    // selected end point is passed on too, and Dwg_DeleteBend refuses it with its message.
    for (int32_t i = 1; i <= nPipe; ++i)
        for (int32_t j = gPipe[i].Bend; j >= 0; --j)
            if (j <= kPipeMaxPt && gPipe[i].Pt[j].Sel != 0) {
                found = true;
                ModelStep(kQuietStep, [&] { Dwg_DeleteBend(i, j); });
            }
    for (Kind k : kWalk) {
        if (k == Kind::Pipe) continue;
        WithKind(k, [&](Kind kind, auto& v, int32_t& n) {
            // Kinds whose records have no Sel compile to nothing here.
            if constexpr (requires { v[0].Sel; })
                for (int32_t i = n; i >= 1; --i)
                    if (i <= n && i < static_cast<int32_t>(v.size()) && v[i].Sel != 0) {
                        found = true;
                        ModelStep(kQuietStep, [&] { Equip_Delete(kind, i); });
                    }
        });
    }
    // Symbols are not part of kWalk and carry their selection on their two points; either one is
    // enough to delete the symbol.
    for (int32_t i = nSymbol; i >= 1; --i)
        if (i <= nSymbol && (gSymbol[i].Pt[0].Sel != 0 || gSymbol[i].Pt[1].Sel != 0)) {
            found = true;
            ModelStep(kQuietStep, [&] { Symbol_Delete(i); });
        }
    if (!found) {
        host().MsgBox("No equipment to delete.");
        return;
    }
    Dwg_MarkModified();
    // Runs once after all deletions, so the recount sees the final set of items.
    ModelStep(kQuietStep, [] { Dwg_RecountSpecs(); });
    Dwg_Redraw(kTargetCanvas);
}

void Dwg_ClearCopyMarks() {
    ForEachKind([](Kind, auto& v, int32_t& n) {
        for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) v[i].CopyMark = 0;
    });
}

// Sets marks only; no record is duplicated until the paste. Unselected items get a mark of 0, so
// each copy replaces the one before instead of adding to it.
void Dwg_Copy() {
    bool any = false;
    ForEachKind([&](Kind, auto& v, int32_t& n) {
        for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) {
            auto& r = v[i];
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, SymbolRec>)
                r.CopyMark = r.Pt[0].Sel | r.Pt[1].Sel;
            else
                r.CopyMark = r.Sel;
            any = any || r.CopyMark != 0;
        }
    });
    if (!any) host().MsgBox("No equipment to copy.");
}

void Dwg_Paste() {
    // An empty text matches everything, so this deselects all items without a message. The pasted
    // copies are then the only selection.
    Dwg_SelectByNumber(kFalse, kFalse, "");
    // The marked feeds and vessels in index order: the paste copies them in that order, so the
    // k-th copy of a kind belongs to the k-th marked source.
    std::vector<int32_t> feeds, vessels;
    for (int32_t i = 1; i <= nFeed; ++i)
        if (gFeed[i].CopyMark != 0) feeds.push_back(i);
    for (int32_t i = 1; i <= nVessel; ++i)
        if (gVessel[i].CopyMark != 0) vessels.push_back(i);
    std::vector<std::pair<Kind, int32_t>> added;
    ModelStep(kQuietStep, [&] { added = PasteMarked(); });
    // Maps a source's index to the index of its copy, with 0 for not copied. If feeds 2 and 5 were
    // marked and their copies are 7 and 8, entry 2 holds 7 and entry 5 holds 8.
    std::vector<int32_t> feedCopy(static_cast<size_t>(nFeed) + 1, 0);
    std::vector<int32_t> vesselCopy(static_cast<size_t>(nVessel) + 1, 0);
    size_t nf = 0, nv = 0;
    for (const auto& [k, j] : added) {
        if (k == Kind::Feed && nf < feeds.size()) feedCopy[feeds[nf++]] = j;
        if (k == Kind::Vessel && nv < vessels.size()) vesselCopy[vessels[nv++]] = j;
    }
    // A second pass, because a pump may come before the feed or vessel it refers to, and the maps
    // must be complete by then.
    for (const auto& [k, j] : added) {
        NoteAddedItem(k, j);
        const int32_t idx = j;
        WithKind(k, [&](Kind, auto& v, int32_t&) {
            auto& r = v[idx];
            using R = std::decay_t<decltype(r)>;
            // Moves by the bare offset, while place also snaps the result to the grid.
            auto shift = [](float& x, float& y) {
                x += kPasteOffset;
                y += kPasteOffset;
            };
            auto place = [](float& x, float& y) {
                x = Dwg_Snap(x + kPasteOffset);
                y = Dwg_Snap(y + kPasteOffset);
            };
            if constexpr (std::is_same_v<R, PipeRec>) {
                // Every point of the pipe moves by the same amount, so its shape is kept.
                for (int32_t p = 0; p <= r.Bend && p <= kPipeMaxPt; ++p)
                    shift(r.Pt[p].X, r.Pt[p].Y);
            } else if constexpr (std::is_same_v<R, SymbolRec>) {
                place(r.Pt[0].X, r.Pt[0].Y);
                shift(r.Pt[1].X, r.Pt[1].Y);
            } else if constexpr (requires { r.Noz.X; }) {
                place(r.Noz.X, r.Noz.Y);
            } else if constexpr (requires { r.NozIn.X; }) {
                place(r.NozIn.X, r.NozIn.Y);
            } else {
                place(r.NozIn[1].X, r.NozIn[1].Y);
            }
            if constexpr (std::is_same_v<R, PumpRec>) {
                // The NPSH source follows when it was copied too.
                if (r.NPSHTank > 0 && r.NPSHTank <= static_cast<int32_t>(feedCopy.size()) - 1 &&
                    feedCopy[r.NPSHTank] != 0)
                    r.NPSHTank = feedCopy[r.NPSHTank];
                if (r.NPSHVes > 0 && r.NPSHVes <= static_cast<int32_t>(vesselCopy.size()) - 1 &&
                    vesselCopy[r.NPSHVes] != 0)
                    r.NPSHVes = vesselCopy[r.NPSHVes];
            }
        });
        int32_t on = kTrue;
        Dwg_SelectFlag(std::string(KindWord(k)), idx, -1, kSelSet, on);
    }
    // The marks serve one paste; another one needs a new Dwg_Copy first.
    Dwg_ClearCopyMarks();
    if (added.empty()) {
        host().MsgBox("No equipment to paste.");
    } else {
        Dwg_MarkModified();
        ModelStep(kQuietStep, [] { Dwg_RecountSpecs(); });
    }
    // Needed even when nothing was pasted, since the old selection was cleared above without a
    // redraw.
    Dwg_Redraw(kTargetCanvas);
}

// Codes 1, 2 and 3 set 90, 180 and 270 degrees, and other codes set 0, except -1, which only asks.
// A query overwrites code with the rotation in degrees if exactly one item is selected, and leaves
// it at -1 otherwise.
void Dwg_RotateSelected(int32_t& code) {
    const int32_t angle = code == 1 ? 90 : code == 2 ? 180 : code == 3 ? 270 : 0;
    int32_t count = 0, seen = -1;
    for (Kind k : kWalk)
        WithKind(k, [&](Kind, auto& v, int32_t& n) {
            if constexpr (requires { v[0].Ikon; })
                for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) {
                    auto& r = v[i];
                    if (r.Sel == 0) continue;
                    // Counts downward: -1 means exactly one selected item, and below 0 means at
                    // least one.
                    --count;
                    if (code == -1)
                        seen = r.Ikon.Rot;
                    else if constexpr (kIsEquip<std::decay_t<decltype(r)>>)
                        r.Ikon.Rot = angle;
                }
        });
    if (code == -1) {
        if (count == -1) code = seen;
        return;
    }
    if (count < 0) {
        Dwg_MarkModified();
        Dwg_Redraw(kTargetCanvas);
    } else {
        host().MsgBox("No equipment selected.");
    }
}

void Dwg_FlipLabelSelected(int32_t& label, int32_t& flipX, int32_t& flipY) {
    // In the arguments, label 1 and flips of 0 mean "leave as is", so all three together change
    // nothing and serve as a query. The answer is written back only when exactly one item is
    // selected; otherwise the arguments stay as passed.
    const bool query = label == 1 && flipX == 0 && flipY == 0;
    int32_t count = 0, l = 1, fx = 0, fy = 0;
    for (Kind k : kWalk)
        WithKind(k, [&](Kind, auto& v, int32_t& n) {
            if constexpr (requires { v[0].Ikon; })
                for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) {
                    auto& r = v[i];
                    if (r.Sel == 0) continue;
                    --count;
                    if (label != 1) r.Ikon.LblShow = label;
                    if constexpr (kIsEquip<std::decay_t<decltype(r)>>) {
                        // The passed value is stored as it is, not toggled against the current
                        // one.
                        if (flipX != 0) r.Ikon.FlipX = flipX;
                        if (flipY != 0) r.Ikon.FlipY = flipY;
                    }
                    if (query) {
                        l = r.Ikon.LblShow;
                        fx = r.Ikon.FlipX;
                        fy = r.Ikon.FlipY;
                    }
                }
        });
    if (query) {
        if (count == -1) {
            label = l;
            flipX = fx;
            flipY = fy;
        }
        return;
    }
    if (count < 0) {
        Dwg_MarkModified();
        Dwg_Redraw(kTargetCanvas);
    } else {
        host().MsgBox("No equipment selected.");
    }
}

// Sets the flag of each item whose number equals text, ignoring spaces at either end, or of all
// items when text is empty. Items that do not match keep their flag, so a search adds to the
// current selection. Returns the number of pipes and equipment items set; symbols are not counted.
int32_t Dwg_SelectByNumber(int32_t value, int32_t redraw, const std::string& text) {
    int32_t found = 0;
    const std::string want = Trim(text);
    for (Kind k : kWalk)
        WithKind(k, [&](Kind, auto& v, int32_t& n) {
            if constexpr (requires { v[0].Number; })
                for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) {
                    auto& r = v[i];
                    if (!text.empty() && Trim(r.Number) != want) continue;
                    r.Sel = value;
                    // The points of a pipe carry flags of their own, which Dwg_AddBends and
                    // Dwg_DeleteSelected read, so they must follow the pipe's flag.
                    if constexpr (std::is_same_v<std::decay_t<decltype(r)>, PipeRec>)
                        for (int32_t p = 0; p <= r.Bend && p <= kPipeMaxPt; ++p)
                            r.Pt[p].Sel = value;
                    ++found;
                }
        });
    // Symbols are not matched by number, so only the select-all or deselect-all case reaches them.
    if (text.empty())
        for (int32_t i = 1; i <= nSymbol; ++i) gSymbol[i].Pt[0].Sel = gSymbol[i].Pt[1].Sel = value;
    if (redraw != 0) Dwg_Redraw(kTargetCanvas);
    if (!text.empty()) host().MsgBox("Number of equip found = " + std::to_string(found));
    return found;
}

}  // namespace nolv
