#pragma once
// Drawing symbols: texts, lines, boxes and arcs that annotate the sheet. They have no number
// and take no part in the network.

#include <cstdint>

namespace nolv {

// Adds a copy of symbol src with point 0 at the snapped point (x, y), both points selected;
// returns its index, or 0 when the count limit refuses it (with the overflow message).
int32_t Symbol_Add(int32_t src, float x, float y);

// Brings symbol i's box (and a text's point 1) up to date on the target and, when in view,
// draws it and the marks of its selected points.
void Symbol_Draw(int32_t target, int32_t i);

// Deletes symbol i (1..nSymbol): the last one moves into the hole; fault 9 for any other i.
void Symbol_Delete(int32_t i);

}  // namespace nolv
