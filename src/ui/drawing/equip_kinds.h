#pragma once
// One descriptor per equipment kind, so the thirteen kinds share one implementation of
// placing, drawing, adding and deleting: the kind, its word, its shape table, the port it
// stands on and its multi-port connection count. The table runs in drawing order (feeds,
// products, valves, check valves, pumps, compressors, orifices, exchangers, misc,
// reducers, junctions, tees, vessels).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/project.h"
#include "model/shapes.h"

namespace nolv {

enum class AnchorPortKind { Noz, NozIn, NozIn1 };

struct EquipKindDesc {
    Kind kind;
    std::string_view word;
    std::span<const ShapeRec> shapes;  // the variants
    AnchorPortKind anchor;
    int32_t connections;  // multi-port connection count (a vessel's depends on its type); 0
                          // for one- and two-port kinds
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

}  // namespace nolv
