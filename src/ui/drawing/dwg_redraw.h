#pragma once
// The whole flowsheet on one target: the sheet with its border and title block, then every
// equipment item, every pipe and every drawing symbol, later ones over earlier ones.

#include <cstdint>
#include <functional>

#include "ui/shared/shown_results.h"

namespace nolv {

// Draws everything on the target (1 canvas, 0 printer). An item whose routine fails is left
// and the next one drawn; nothing is reported by the redraw itself. Every item's derived
// state (box, nozzles, pipe ends) is brought up to date whether it is in view or not.
// Called for the canvas while no canvas target is installed (an editing command outside a
// paint), it updates that state and asks the canvas to repaint, which redraws with its target.
void Dwg_Redraw(int32_t target);
// The same after a change that moves or selects items but changes no text (a drag step, a
// click that selects): what the tags were seen to hold still holds.
void Dwg_RedrawSameTexts(int32_t target);

// Background, page and grid on the canvas; border, bottom strip and title block on both
// targets when gDwgBorder is on.
void Dwg_DrawBorder(int32_t target);

// Installs what asks the canvas to repaint (an empty function removes it); returns the
// previous one.
std::function<void()> SetCanvasRepaint(std::function<void()> repaint);

// Grids of this size or less are not shown (snapping still uses them).
inline constexpr int32_t kGridShowMin = 36;

}  // namespace nolv
