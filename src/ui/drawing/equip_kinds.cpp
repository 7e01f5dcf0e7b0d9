#include "ui/drawing/equip_kinds.h"

#include <type_traits>

#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_shape.h"

namespace nolv {

namespace {

const std::array<EquipKindDesc, kEquipKindCount> kKinds = {{
    {Kind::Feed, "Feed", gShapeFeed, AnchorPortKind::Noz, 0},
    {Kind::Prod, "Product", gShapeProd, AnchorPortKind::Noz, 0},
    {Kind::Valve, "Valve", gShapeValve, AnchorPortKind::NozIn, 0},
    {Kind::Check, "Check", gShapeCheck, AnchorPortKind::NozIn, 0},
    {Kind::Pump, "Pump", gShapePump, AnchorPortKind::NozIn, 0},
    {Kind::Comp, "Comp", gShapeComp, AnchorPortKind::NozIn, 0},
    {Kind::FO, "FO", gShapeFO, AnchorPortKind::NozIn, 0},
    {Kind::HX, "HX", gShapeHX, AnchorPortKind::NozIn, 0},
    {Kind::Misc, "Misc", gShapeMisc, AnchorPortKind::NozIn, 0},
    {Kind::Expand, "Expand", gShapeExpand, AnchorPortKind::NozIn, 0},
    {Kind::Junc, "Split", gShapeJunc, AnchorPortKind::NozIn1, 4},
    {Kind::Tee, "Tee", gShapeTee, AnchorPortKind::NozIn1, 3},
    {Kind::Vessel, "Vessel", gShapeVessel, AnchorPortKind::NozIn1, 4},
}};

template <class R>
constexpr bool kEquipRec = !std::is_same_v<R, PipeRec> && !std::is_same_v<R, SymbolRec>;

// Calls f(record) for record idx of an equipment kind; false when there is none.
template <class F>
bool WithRecord(Kind k, int32_t idx, F&& f) {
    return WithKind(k, [&](Kind, auto& v, int32_t& n) {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (kEquipRec<R>) {
            if (idx < 0 || idx > n || static_cast<size_t>(idx) >= v.size()) return false;
            f(v[static_cast<size_t>(idx)]);
            return true;
        } else {
            return false;
        }
    });
}

}  // namespace

const std::array<EquipKindDesc, kEquipKindCount>& EquipKinds() {
    return kKinds;
}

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
        if constexpr (std::is_same_v<R, FeedRec>) {
            placed = PlaceItemShape(r, k == Kind::Prod);
        } else {
            placed = PlaceItemShape(r);
        }
    });
}

void Dwg_DrawEquipSymbol(int32_t target, Kind k, int32_t idx) {
    ShapeRec placed;
    if (!PlaceEquip(k, idx, placed)) return;
    WithRecord(k, idx, [&](auto& r) {
        if (!Dwg_IsInView(target, r.Box1.X, r.Box1.Y, r.Box2.X, r.Box2.Y)) return;
        Dwg_DrawShape(target, placed, r.Color, r.Sel);
    });
}

}  // namespace nolv
