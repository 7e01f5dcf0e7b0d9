#pragma once
// The canvas's mouse modes and the routines they run: choosing a tool, adding an item at the
// press point, drawing a pipe point by point behind a rubber band, dragging the selection or a
// pipe end. The Canvas_* handlers are the whole state machine; the window only forwards its
// events to them, so everything here runs without a widget.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/drawing/dwg_hit.h"

namespace nolv {

// Mouse modes (gTool).
inline constexpr int32_t kToolSelect = 0;
inline constexpr int32_t kToolDrawing = 1;    // a new pipe is being drawn
inline constexpr int32_t kToolHeld = 4;       // an item held without dragging
inline constexpr int32_t kToolDragging = 5;   // the selection is dragged
inline constexpr int32_t kToolInletEnd = 7;   // a pipe's first point is dragged
inline constexpr int32_t kToolOutletEnd = 8;  // a pipe's last point is dragged
inline constexpr int32_t kToolPipe = 49;      // palette button 1
inline constexpr int32_t kToolFirstAdd = 50;  // palette buttons 2..15: 50..63
inline constexpr int32_t kToolLastAdd = 63;

extern int32_t gTool;
extern float gPressX, gPressY;
extern PortRef gPipeStartField;
extern int32_t gMouseButton;  // 1 left, 2 right
// View > Enable Drawing: without it a press only selects.
extern bool gDrawEnabled;
// The hint last written to the status bar's panel 3.
extern std::string gCanvasHint;

// What the window shows of the state machine: palette button checks, the cursor and the hint.
struct CanvasHooks {
    std::function<void(int32_t button, bool checked)> paletteCheck;
    std::function<void(CanvasCursor)> cursor;
    std::function<void(const std::string&)> hint;
};
// Installs the hooks (empty members show nothing); returns the previous ones.
CanvasHooks SetCanvasHooks(CanvasHooks hooks);

// Chooses tool 49..63 (the active one again drops it), or clears the palette with 0 after the
// caller has set gTool to 0. Refused while a pipe is drawn or something dragged or held.
void Dwg_SetTool(int32_t tool);
// Adds the item of add tool 50..63 at the press point and drops the tool.
void Dwg_AddAtPoint(int32_t tool, float x, float y);
// Appends a copy of pipe `tmpl`, numbers and selects it.
void Dwg_PipeAdd(int32_t tmpl);
// Moves everything selected by (newX - oldX, newY - oldY), each coordinate snapped.
void Dwg_DragSelection(float newX, float newY, float oldX, float oldY);
// Deselects everything (no redraw).
void Dwg_DeselectAll();
// Recounts the specifications of the first case to run.
void Dwg_RecountSpecs();

// Modifier bits of the Canvas_* handlers.
inline constexpr int32_t kShiftMask = 1;
inline constexpr int32_t kCtrlMask = 2;
inline constexpr int32_t kAltMask = 4;

// The canvas's events, points in unsnapped page twips; button 1 left, 2 right.
void Canvas_MouseDown(int32_t button, int32_t shift, float x, float y);
void Canvas_MouseMove(float x, float y);
void Canvas_MouseUp(int32_t button, float x, float y);
void Canvas_DblClick();
// Esc on the canvas.
void Canvas_Escape();
// The selection's input dialogs (a double click in select mode); installed by the dialogs.
void SetOpenSelectedDialogs(std::function<void()> open);
// The line the rubber band shows while a pipe is drawn; false when none.
bool Dwg_RubberBandLine(float& x1, float& y1, float& x2, float& y2);

}  // namespace nolv
