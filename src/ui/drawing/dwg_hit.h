#pragma once
// What lies under the mouse on the canvas, in terms of what the current mouse mode may do
// there. The test reads the records only; it writes the hit state and the cursor to show.
#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/kinds.h"

namespace nolv {

// One connection field (PortRec.Line) of one equipment record: kind, index, side and port
// number (1 for two-port items, feeds and products; 1..4 vessels and junctions; 1..3 tees).
struct PortRef {
    Kind kind = Kind::Pipe;  // Pipe: refers to nothing
    int32_t index = 0;
    bool outlet = false;
    int32_t port = 0;

    bool Empty() const { return kind == Kind::Pipe || index <= 0; }
    bool operator==(const PortRef&) const = default;
};
// The port a reference names, or nullptr for an empty reference or one past its array.
PortRec* PortAt(const PortRef& ref);
// The pipe index held by the field (0 = free or empty reference).
int32_t PortLine(const PortRef& ref);
// Connects pipe `line` (0 disconnects); an empty reference changes nothing.
void SetPortLine(const PortRef& ref, int32_t line);

// The canvas cursors the mouse modes show.
enum class CanvasCursor { Arrow, ArrowUp, ArrowCross, CrossArrow, Crosshair };

// Hit kinds.
inline constexpr int32_t kHitNone = 0;
inline constexpr int32_t kHitPipeStart = 1;
inline constexpr int32_t kHitBend = 2;
inline constexpr int32_t kHitItem = 5;
inline constexpr int32_t kHitInletEnd = 7;
inline constexpr int32_t kHitOutletEnd = 8;
inline constexpr int32_t kHitFreeOutlet = 9;
inline constexpr int32_t kHitFreeInlet = 10;

// The hit state: the last point tested.
extern std::string gHitType;
extern int32_t gHitKind;
extern int32_t gHitIndex;
extern int32_t gHitPart;
extern float gHitX, gHitY;
extern PortRef gHitField;
// The port a pipe being drawn, or a pipe end being dragged, is aimed at when that port already
// holds a line, so the pipe cannot connect there (empty otherwise).
extern PortRef gHitTaken;
// The cursor last asked for.
extern CanvasCursor gCanvasCursor;

// Tests the unsnapped point (x, y) in twips for the current mode (gTool) and sets the cursor.
void Dwg_HitTest(float x, float y);

// What the status bar says of a taken port: "Vessel V1 inlet nozzle 2 is taken by line 12.
// Pipe will not connect here."
std::string TakenPortText(const PortRef& ref);

}  // namespace nolv
