/*
 * Runs the thirteen equipment kinds through one set of generic routines, although their records
 * are different types. WithRecord turns a kind and an index into a typed record, and the code
 * inside each callback picks its branch at compile time from the record's type or its port
 * members. Drawing an item goes from placing its symbol, which refreshes the box and nozzles in
 * the record, to moving the attached pipe ends, then the symbol and last the tag. The steps share
 * the record itself, so the view tests and pipe moves depend on placing having run first.
 */
#include "ui/drawing/equip_kinds.h"

#include <type_traits>

#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/hx_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/rt_error.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_shape.h"
#include "ui/drawing/equip_tags.h"

namespace nolv {

namespace {

const std::array<EquipKindDesc, kEquipKindCount> kKinds = {{
    {Kind::Feed, "Feed", gShapeFeed, AnchorPortKind::Noz, 0, Feed_Tag},
    {Kind::Prod, "Product", gShapeProd, AnchorPortKind::Noz, 0, Product_Tag},
    {Kind::Valve, "Valve", gShapeValve, AnchorPortKind::NozIn, 0, Valve_Tag},
    {Kind::Check, "Check", gShapeCheck, AnchorPortKind::NozIn, 0, Check_Tag},
    {Kind::Pump, "Pump", gShapePump, AnchorPortKind::NozIn, 0, Pump_Tag},
    {Kind::Comp, "Comp", gShapeComp, AnchorPortKind::NozIn, 0, Comp_Tag},
    {Kind::FO, "FO", gShapeFO, AnchorPortKind::NozIn, 0, FO_Tag},
    {Kind::HX, "HX", gShapeHX, AnchorPortKind::NozIn, 0, HX_Tag},
    {Kind::Misc, "Misc", gShapeMisc, AnchorPortKind::NozIn, 0, Misc_Tag},
    {Kind::Expand, "Expand", gShapeExpand, AnchorPortKind::NozIn, 0, Expand_Tag},
    {Kind::Junc, "Split", gShapeJunc, AnchorPortKind::NozIn1, 4, Split_Tag},
    {Kind::Tee, "Tee", gShapeTee, AnchorPortKind::NozIn1, 3, Tee_Tag},
    {Kind::Vessel, "Vessel", gShapeVessel, AnchorPortKind::NozIn1, 4, Vessel_Tag},
}};

// WithKind's callback is compiled for pipes and symbols too. This test keeps them out, so the
// callbacks may use members that only equipment records have.
template <class R>
constexpr bool kEquipRec = !std::is_same_v<R, PipeRec> && !std::is_same_v<R, SymbolRec>;

// Calls f(record) for record idx of an equipment kind; false when there is none.
template <class F>
bool WithRecord(Kind k, int32_t idx, F&& f) {
    return WithKind(k, [&](Kind, auto& v, int32_t& n) {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (kEquipRec<R>) {
            // Both limits matter: the count says which records are in use and the array size which
            // exist. With a count of 3, indexes 0 to 3 pass and 4 is refused even if the array is
            // longer.
            if (idx < 0 || idx > n || static_cast<size_t>(idx) >= v.size()) return false;
            f(v[static_cast<size_t>(idx)]);
            return true;
        } else {
            return false;
        }
    });
}

// The first or the last point of pipe `line`; fault 9 when the pipe or the point is not there.
XYRec& PipeEnd(int32_t line, bool last) {
    PipeRec& p = LineToWrite(line);
    // The last point's index is the pipe's Bend value, so a pipe with Bend 2 ends at Pt[2] and its
    // first point is always Pt[0].
    const int32_t k = last ? p.Bend : 0;
    if (k < 0 || k > kPipeMaxPt) Raise(kErrSubscript);
    return p.Pt[static_cast<size_t>(k)];
}

// An inlet's pipe arrives there (its last point follows), an outlet's pipe leaves there (its
// first point follows).
void MovePipeEnd(const PortRec& port, bool inlet) {
    if (port.Line == 0) return;
    XYRec& pt = PipeEnd(port.Line, inlet);
    pt.X = port.X;
    pt.Y = port.Y;
}

template <class R>
void MovePipeEnds(Kind k, R& r) {
    // The branches go by the shape of the port members: a single Noz, arrays of ports, or one
    // inlet and one outlet. The Noz test comes first. A product's Noz receives its pipe, while a
    // feed's sends one out.
    if constexpr (requires { r.Noz; }) {
        MovePipeEnd(r.Noz, k == Kind::Prod);
    } else if constexpr (requires { r.NozIn[1]; }) {
        // Ports count from 1. A record with its own nozzle count uses that; otherwise the array
        // size less one is the count, so four entries give ports 1 to 3. The loop also stops at
        // the end of NozIn, and NozOut must be at least as long.
        int32_t n = 0;
        if constexpr (requires { r.NozN; })
            n = r.NozN;
        else
            n = static_cast<int32_t>(r.NozIn.size()) - 1;
        for (int32_t c = 1; c <= n && static_cast<size_t>(c) < r.NozIn.size(); ++c) {
            MovePipeEnd(r.NozIn[static_cast<size_t>(c)], true);
            MovePipeEnd(r.NozOut[static_cast<size_t>(c)], false);
        }
    } else {
        MovePipeEnd(r.NozIn, true);
        MovePipeEnd(r.NozOut, false);
    }
}

}  // namespace

const std::array<EquipKindDesc, kEquipKindCount>& EquipKinds() {
    return kKinds;
}

// A null result is how callers tell a kind that is not equipment, so it has to be tested before
// use.
const EquipKindDesc* EquipKindOf(Kind k) {
    for (const EquipKindDesc& d : kKinds)
        if (d.kind == k) return &d;
    return nullptr;
}

bool IsRecord(Kind k, int32_t idx) {
    return WithKind(k, [&](Kind, auto& v, int32_t& n) {
        return idx >= 0 && idx <= n && static_cast<size_t>(idx) < v.size();
    });
}

// The pointer leads into the kind's array and must not be kept across an add or a delete. Record
// 0, the template, has an anchor port as well.
PortRec* AnchorPort(Kind k, int32_t idx) {
    PortRec* port = nullptr;
    WithRecord(k, idx, [&](auto& r) {
        if constexpr (requires { r.Noz; }) {
            port = &r.Noz;
        } else if constexpr (requires { r.NozIn[1]; }) {
            port = &r.NozIn[1];
        } else {
            port = &r.NozIn;
        }
    });
    return port;
}

int ShapeVariantOf(Kind k, int32_t idx) {
    int variant = 0;
    WithRecord(k, idx, [&](auto& r) {
        using R = std::decay_t<decltype(r)>;
        // Feeds and products share this record type, so the branch serves both. Kinds without a
        // branch keep variant 0, as does an index that is no record.
        if constexpr (std::is_same_v<R, FeedRec>) {
            variant = ShapeVariantFeed(r.Type);
        } else if constexpr (std::is_same_v<R, ValveRec>) {
            variant = ShapeVariantValve(r.Type2);
        } else if constexpr (std::is_same_v<R, HXRec>) {
            variant = ShapeVariantHX(r.Type, r.Side);
        } else if constexpr (std::is_same_v<R, ExpandRec>) {
            variant = ShapeVariantExpand(r.Type);
        } else if constexpr (std::is_same_v<R, VesselRec>) {
            variant = ShapeVariantVessel(r.Type);
        }
    });
    return variant;
}

bool PlaceEquip(Kind k, int32_t idx, ShapeRec& placed) {
    return WithRecord(k, idx, [&](auto& r) {
        using R = std::decay_t<decltype(r)>;
        // The record type cannot tell a product from a feed, so the kind is passed along as a
        // flag.
        if constexpr (std::is_same_v<R, FeedRec>) {
            placed = PlaceItemShape(r, k == Kind::Prod);
        } else {
            placed = PlaceItemShape(r);
        }
    });
}

void Dwg_DrawEquipSymbol(int32_t target, Kind k, int32_t idx) {
    ShapeRec placed;
    // Placing comes before the view test because it refreshes the box that the test reads. An
    // index that is no record is passed over quietly here, whereas Dwg_DrawEquip raises a fault.
    if (!PlaceEquip(k, idx, placed)) return;
    WithRecord(k, idx, [&](auto& r) {
        if (!Dwg_IsInView(target, r.Box1.X, r.Box1.Y, r.Box2.X, r.Box2.Y)) return;
        Dwg_DrawShape(target, placed, r.Color, r.Sel);
    });
}

void Dwg_DrawEquip(int32_t target, Kind k, int32_t idx, const std::string& tagMode) {
    const EquipKindDesc* d = EquipKindOf(k);
    if (d == nullptr || idx < 1) Raise(kErrSubscript);
    const int32_t mode = TagModeId(tagMode);
    TagExtent& extent = TagExtentOf(static_cast<int32_t>(k), idx);
    // Its symbol in view, or its tag, which hangs below the symbol, may show while the symbol
    // is out of view.
    bool inView = false;
    // Sets inView as a side effect, so it must be run again once placing has changed the box. The
    // tag is looked for from the box's left and bottom edges: with Box1.X 1000, Box2.Y 2000 and
    // offsets 50 and 100, at (1050, 2100). Without a draw target only the box counts.
    const auto shows = [&](const auto& r) {
        inView = Dwg_IsInView(target, r.Box1.X, r.Box1.Y, r.Box2.X, r.Box2.Y);
        return inView ||
               (DrawTargetOf(target) != nullptr &&
                TagMayShow(target, extent, mode, r.Box1.X + r.Ikon.LblX, r.Box2.Y + r.Ikon.LblY));
    };
    // Placed as before: its kept box and tag tell what placing it again would, and moving its
    // pipes' ends again would leave them where they are.
    const DrawTarget* t = DrawTargetOf(target);
    // An index past the count skips this shortcut and meets the fault below.
    if (t != nullptr && t->PlacedAsBefore() && idx <= KindCount(k)) {
        bool away = false;
        WithRecord(k, idx, [&](auto& r) { away = !shows(r); });
        if (away) return;
    }
    ShapeRec placed;
    if (!PlaceEquip(k, idx, placed)) Raise(kErrSubscript);
    bool tagShown = false;
    WithRecord(k, idx, [&](auto& r) {
        // Pipe ends move before any view test, since a pipe can be in view while its equipment is
        // not. A fault raised here leaves the symbol undrawn.
        MovePipeEnds(k, r);
        tagShown = shows(r);
        if (inView) Dwg_DrawShape(target, placed, r.Color, r.Sel);
    });
    if (!tagShown) return;
    // Lives until the routine returns, so it spans everything the tag routine draws.
    TagExtentRecord record(extent, mode);
    d->tag(target, idx, tagMode);
}

}  // namespace nolv
