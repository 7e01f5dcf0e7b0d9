#pragma once
// One descriptor per equipment kind, so the thirteen kinds share one implementation of
// placing, drawing, adding and deleting: the kind, its word, its shape table, the port it
// stands on, its multi-port connection count and its tag routine. The table runs in drawing order
// (feeds, products, valves, check valves, pumps, compressors, orifices, exchangers, misc, reducers,
// junctions, tees, vessels).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/kinds.h"
#include "model/shapes.h"

namespace nolv {

enum class AnchorPortKind { Noz, NozIn, NozIn1 };

// A tag routine: (target, index, tag mode).
using TagRoutine = void (*)(int32_t, int32_t, const std::string&);

struct EquipKindDesc {
    Kind kind;
    std::string_view word;
    std::span<const ShapeRec> shapes;  // the variants
    AnchorPortKind anchor;
    int32_t connections;  // multi-port connection count (a vessel's depends on its type); 0
                          // for one- and two-port kinds
    TagRoutine tag;
};

inline constexpr int kEquipKindCount = 13;

// The thirteen descriptors in drawing order.
const std::array<EquipKindDesc, kEquipKindCount>& EquipKinds();
// The descriptor of an equipment kind; nullptr for pipes and symbols.
const EquipKindDesc* EquipKindOf(Kind k);

// Whether idx names a record 0..count of the kind.
bool IsRecord(Kind k, int32_t idx);

// The port an item stands on and its symbol is placed about; nullptr when idx is no record
// of an equipment kind.
PortRec* AnchorPort(Kind k, int32_t idx);

// The shape variant an item draws.
int ShapeVariantOf(Kind k, int32_t idx);

// Places an item's symbol: stores its box and computed nozzles and returns the placed steps.
// False when idx is no record of an equipment kind.
bool PlaceEquip(Kind k, int32_t idx, ShapeRec& placed);

// Places an item's symbol and, when its box is in view, draws it in the item's colour with
// its selection frame. Pipe ends and the tag are not part of it.
void Dwg_DrawEquipSymbol(int32_t target, Kind k, int32_t idx);

// Draws item idx of an equipment kind: places its symbol, stores its box and nozzles (a
// vessel's nozzle count with them) and moves the ends of the pipes on its nozzles, in view
// or not; then, when its box is in view, draws the symbol and its tag in the tag mode. A
// port naming no pipe (a damaged project) raises run-time fault 9 and ends the item there;
// so does an index that names no item.
void Dwg_DrawEquip(int32_t target, Kind k, int32_t idx, const std::string& tagMode);

// The routines by their kinds' names.
// clang-format off
inline void Feed_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Feed, i, m); }
inline void Product_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Prod, i, m); }
inline void Valve_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Valve, i, m); }
inline void Check_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Check, i, m); }
inline void Pump_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Pump, i, m); }
inline void Comp_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Comp, i, m); }
inline void FO_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::FO, i, m); }
inline void HX_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::HX, i, m); }
inline void Misc_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Misc, i, m); }
inline void Expand_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Expand, i, m); }
inline void Vessel_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Vessel, i, m); }
inline void Tee_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Tee, i, m); }
inline void Split_Draw(int32_t t, int32_t i, const std::string& m) { Dwg_DrawEquip(t, Kind::Junc, i, m); }
// clang-format on

}  // namespace nolv
