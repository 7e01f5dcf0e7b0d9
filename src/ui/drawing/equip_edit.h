#pragma once
// Adding and deleting equipment: the only drawing code that changes the length of the
// equipment arrays. An add appends a copy of a record (0, the template, for a new item),
// numbers it from the template's prefix, stands it on the snapped point and selects it; a
// delete moves the last item into the hole and repairs the pumps' NPSH sources.

#include <cstdint>

#include "model/kinds.h"

namespace nolv {

// The most items of one kind the project keeps (counts are 16-bit).
inline constexpr int32_t kMaxItemCount = 32767;

// Adds a copy of record src of an equipment kind with its anchor port at the snapped point
// (x, y) and selects it; returns its index. At kMaxItemCount items the add is refused with the
// overflow message and 0 is returned. src outside 0..count raises run-time fault 9 before
// anything changes; so does a kind that is no equipment kind.
int32_t Equip_Add(Kind k, int32_t src, float x, float y);

// Deletes item i (1..count) of an equipment kind; fault 9 for any other index.
void Equip_Delete(Kind k, int32_t i);

// Shows the refusal of an add past kMaxItemCount.
void ReportCountLimit();

// The routines by their kinds' names.
// clang-format off
inline int32_t Feed_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Feed, s, x, y); }
inline int32_t Product_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Prod, s, x, y); }
inline int32_t Valve_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Valve, s, x, y); }
inline int32_t Check_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Check, s, x, y); }
inline int32_t Pump_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Pump, s, x, y); }
inline int32_t Comp_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Comp, s, x, y); }
inline int32_t FO_Add(int32_t s, float x, float y) { return Equip_Add(Kind::FO, s, x, y); }
inline int32_t HX_Add(int32_t s, float x, float y) { return Equip_Add(Kind::HX, s, x, y); }
inline int32_t Misc_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Misc, s, x, y); }
inline int32_t Expand_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Expand, s, x, y); }
inline int32_t Vessel_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Vessel, s, x, y); }
inline int32_t Tee_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Tee, s, x, y); }
inline int32_t Split_Add(int32_t s, float x, float y) { return Equip_Add(Kind::Junc, s, x, y); }

inline void Feed_Delete(int32_t i) { Equip_Delete(Kind::Feed, i); }
inline void Product_Delete(int32_t i) { Equip_Delete(Kind::Prod, i); }
inline void Valve_Delete(int32_t i) { Equip_Delete(Kind::Valve, i); }
inline void Check_Delete(int32_t i) { Equip_Delete(Kind::Check, i); }
inline void Pump_Delete(int32_t i) { Equip_Delete(Kind::Pump, i); }
inline void Comp_Delete(int32_t i) { Equip_Delete(Kind::Comp, i); }
inline void FO_Delete(int32_t i) { Equip_Delete(Kind::FO, i); }
inline void HX_Delete(int32_t i) { Equip_Delete(Kind::HX, i); }
inline void Misc_Delete(int32_t i) { Equip_Delete(Kind::Misc, i); }
inline void Expand_Delete(int32_t i) { Equip_Delete(Kind::Expand, i); }
inline void Vessel_Delete(int32_t i) { Equip_Delete(Kind::Vessel, i); }
inline void Tee_Delete(int32_t i) { Equip_Delete(Kind::Tee, i); }
inline void Split_Delete(int32_t i) { Equip_Delete(Kind::Junc, i); }
// clang-format on

}  // namespace nolv
