#pragma once
// Selection on the flowsheet: a flag in each record (-1 selected), per point for pipes and
// drawing symbols, read and set by kind word; and the globals naming the item last pressed.

#include <cstdint>
#include <string>

namespace nolv {

// The item last taken by a press: its kind word ("" when none), index and part.
extern std::string gSelType;
extern int32_t gSelIndex;
extern int32_t gSelPart;

inline constexpr int32_t kSelSet = 3;
inline constexpr int32_t kSelRead = 4;

// Mode 3 sets the flag of (kind word, index, part) to value, mode 4 reads it into value; any
// other mode does nothing. Part -1 is the whole item; for pipes 0..10 a point, for symbols 0
// or 1. A pipe set whole sets its flag and those of its points 0..Bend; a symbol set at part
// 1 sets point 1 only, at -1 or 0 both points, and reads as point 0 when read whole.
// Equipment ignores the part. An unknown kind word shows "No equipment to select."; an index
// or point outside its record changes and reads nothing.
void Dwg_SelectFlag(const std::string& kindWord, int32_t index, int32_t part, int32_t mode,
                    int32_t& value);
// Dwg_SelectFlag's pipe: index is a line of the project (ui/drawing/dwg_pipes.cpp).
void Dwg_SelectPipeFlag(int32_t index, int32_t part, int32_t mode, int32_t& value);
// Mode kSelSet sets flag to value, kSelRead reads it into value.
void SelectFlagAt(int32_t& flag, int32_t mode, int32_t& value);

}  // namespace nolv
