#include "ui/drawing/dwg_tools.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "hydraulics/solver/matrix_setup.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/run_log.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/equip_edit.h"
#include "ui/shared/shown_results.h"

namespace nolv {

int32_t gTool = kToolSelect;
float gPressX = 0, gPressY = 0;
PortRef gPipeStartField;
int32_t gMouseButton = 0;
bool gDrawEnabled = true;
std::string gCanvasHint;

namespace {

CanvasHooks gHooks;
std::function<void()> gOpenDialogs;

void ShowCursor() {
    if (gHooks.cursor) gHooks.cursor(gCanvasCursor);
}
void SetCursor(CanvasCursor c) {
    gCanvasCursor = c;
    ShowCursor();
}
void SetHint(const std::string& s) {
    gCanvasHint = s;
    if (gHooks.hint) gHooks.hint(s);
}
void Select(const std::string& type, int32_t index, int32_t part, int32_t value) {
    Dwg_SelectFlag(type, index, part, kSelSet, value);
}
PipeRec& Drawn() {
    return LineToWrite(gSelIndex);
}

void AddByTool(int32_t tool, float x, float y) {
    switch (tool) {
        case 50:
            Feed_Add(0, x, y);
            break;
        case 51:
            Product_Add(0, x, y);
            break;
        case 52:
            Valve_Add(0, x, y);
            break;
        case 53:
            Check_Add(0, x, y);
            break;
        case 54:
            Pump_Add(0, x, y);
            break;
        case 55:
            Comp_Add(0, x, y);
            break;
        case 56:
            FO_Add(0, x, y);
            break;
        case 57:
            HX_Add(0, x, y);
            break;
        case 58:
            Expand_Add(0, x, y);
            break;
        case 59:
            Split_Add(0, x, y);
            break;
        case 60:
            Tee_Add(0, x, y);
            break;
        case 61:
            Vessel_Add(0, x, y);
            break;
        case 62:
            Misc_Add(0, x, y);
            break;
        case 63:
            Symbol_Add(0, x, y);
            break;
        default:
            break;
    }
}

// Ends the pipe being drawn: kept with two points or more (connected when the last hit was a
// free inlet), discarded with its start port freed otherwise.
void FinishPipe() {
    gTool = kToolSelect;
    Dwg_SetTool(0);
    const int32_t pipe = gSelIndex;
    if (pipe >= 1 && pipe <= nPipe) {
        if (LineAt(pipe).Bend >= 1) {
            Select("Pipe", pipe, -1, kTrue);
            if (gHitKind == kHitFreeInlet) {
                SetPortLine(gHitField, pipe);
                gHitField = PortRef{};
            }
        } else {
            SetPortLine(gPipeStartField, 0);
            DeleteItem(Kind::Pipe, pipe);
        }
    }
    Dwg_RecountSpecs();
    Dwg_Redraw(kTargetCanvas);
}

void AbandonPipe() {
    gTool = kToolSelect;
    Dwg_SetTool(0);
    SetPortLine(gPipeStartField, 0);
    if (gSelIndex >= 1 && gSelIndex <= nPipe) DeleteItem(Kind::Pipe, gSelIndex);
    Dwg_Redraw(kTargetCanvas);
}

// The segment from a to b passes through the inside of the box (touching its edge, as a pipe
// leaving a port there does, is no crossing).
bool CrossesBox(XYRec a, XYRec b, const XYRec& b1, const XYRec& b2) {
    const float x0 = std::min(b1.X, b2.X) + 1, x1 = std::max(b1.X, b2.X) - 1;
    const float y0 = std::min(b1.Y, b2.Y) + 1, y1 = std::max(b1.Y, b2.Y) - 1;
    if (x0 >= x1 || y0 >= y1) return false;
    // Clips the segment's parameter range against each side (Liang-Barsky).
    float t0 = 0, t1 = 1;
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    auto clip = [&](float p, float q) {
        if (p == 0) return q > 0;
        const float t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return clip(-dx, a.X - x0) && clip(dx, x1 - a.X) && clip(-dy, a.Y - y0) && clip(dy, y1 - a.Y) &&
           t0 < t1;
}

// The item whose symbol the segment being drawn passes through, by its number; empty when it
// crosses none. The item the pipe starts from is not counted.
std::string CrossedItem() {
    if (gTool != kToolDrawing || gSelIndex < 1 || gSelIndex > nPipe) return {};
    const PipeRec& p = LineAt(gSelIndex);
    if (p.Bend < 0 || p.Bend + 1 > kPipeMaxPt) return {};
    const XYRec a = p.Pt[p.Bend], b = p.Pt[p.Bend + 1];
    std::string found;
    ForEachKind(
        [&](Kind k, auto& v, int32_t& n) {
            if (k == Kind::Pipe || !found.empty()) return;
            for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) {
                const auto& r = v[static_cast<size_t>(i)];
                if constexpr (requires {
                                  r.Box1.X;
                                  r.Number;
                              }) {
                    if (gPipeStartField.kind == k && gPipeStartField.index == i) continue;
                    if (!CrossesBox(a, b, r.Box1, r.Box2)) continue;
                    found = std::string(TrimSpaces(r.Number));
                    if (found.empty()) found = std::string(KindWord(k));
                    return;
                }
            }
        },
        false);
    return found;
}

void ShowHint() {
    switch (gHitKind) {
        case kHitItem:
            SetHint("Drag equip. CTRL to select multiple equip. SHIFT to deselect.");
            break;
        case kHitInletEnd:
        case kHitOutletEnd:
            // Says which end a press takes: on a port the pipe's, not the item.
            if (gHitIndex >= 1 && gHitIndex <= nPipe)
                SetHint(std::string("Drag ") + (gHitKind == kHitInletEnd ? "inlet" : "outlet") +
                        " of line " + LineAt(gHitIndex).Number +
                        ". Reconnect when up-arrow shows.");
            else
                SetHint("Drag inlet/outlet. Reconnect when up-arrow shows.");
            break;
        case kHitFreeOutlet:
        case kHitFreeInlet:
            SetHint("Click or mouse up to connect pipe.");
            break;
        case kHitPipeStart:
            SetHint("Click to start pipe. Up-arrow to connect.");
            break;
        case kHitBend:
            if (const std::string crossed = CrossedItem(); !crossed.empty())
                SetHint("Pipe crosses " + crossed +
                        " and does not connect to it. Click to add bend. Dbl click to end.");
            else
                SetHint("Click to add bend. Dbl click to end.");
            break;
        default:
            // Where a press or release would not connect the pipe, the hint says so: at a
            // port that holds a line, which port and which line.
            if (const std::string taken = TakenPortText(gHitTaken); !taken.empty())
                SetHint(taken);
            else if (gTool == kToolDrawing || gTool == kToolOutletEnd)
                SetHint("Not a free inlet. Pipe will not connect here.");
            else if (gTool == kToolInletEnd)
                SetHint("Not a free outlet. Pipe will not connect here.");
            else if (gTool == kToolPipe)
                SetHint("Not a free outlet. Pipe cannot start here.");
            else
                SetHint(gTool < kToolPipe ? "" : "Click to create equipment.");
            break;
    }
}

}  // namespace

CanvasHooks SetCanvasHooks(CanvasHooks hooks) {
    std::swap(gHooks, hooks);
    return hooks;
}

void SetOpenSelectedDialogs(std::function<void()> open) {
    gOpenDialogs = std::move(open);
}

void Dwg_DeselectAll() {
    Dwg_SelectByNumber(kFalse, kFalse, "");
}

void Dwg_RecountSpecs() {
    CountSpecs(CaseFieldInt(gCaseNo, 1));
}

void Dwg_SetTool(int32_t tool) {
    if (gTool != kToolSelect && gTool < kToolPipe) return;
    if (gHooks.paletteCheck)
        for (int32_t b = 1; b <= 15; ++b) gHooks.paletteCheck(b, false);
    if (gTool == tool) {
        gTool = kToolSelect;
        SetCursor(CanvasCursor::Arrow);
        return;
    }
    gTool = tool;
    if (gHooks.paletteCheck) gHooks.paletteCheck(tool - 48, true);
    SetCursor(CanvasCursor::CrossArrow);
}

void Dwg_AddAtPoint(int32_t tool, float x, float y) {
    gDirty = kTrue;
    Dwg_DeselectAll();
    AddByTool(tool, x, y);
    gTool = kToolSelect;
    Dwg_SetTool(0);
    Dwg_RecountSpecs();
    Dwg_Redraw(kTargetCanvas);
}

void Dwg_PipeAdd(int32_t tmpl) {
    const int32_t i = AddItem(Kind::Pipe, tmpl);
    if (tmpl == 0) EstimateNewLinePressure(gPipe[static_cast<size_t>(i)]);
    NoteAddedItem(Kind::Pipe, i);
    Select("Pipe", i, -1, kTrue);
}

void Dwg_DragSelection(float newX, float newY, float oldX, float oldY) {
    const float dx = newX - oldX, dy = newY - oldY;
    auto move = [&](float& x, float& y) {
        x = Dwg_Snap(dx + x);
        y = Dwg_Snap(dy + y);
    };
    ForEachKind([&](Kind, auto& v, int32_t& n) {
        for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()); ++i) {
            auto& r = v[static_cast<size_t>(i)];
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, PipeRec> || std::is_same_v<R, SymbolRec>) {
                for (auto& p : r.Pt)
                    if (p.Sel != 0) move(p.X, p.Y);
            } else if constexpr (requires { r.Noz.X; }) {
                if (r.Sel != 0) move(r.Noz.X, r.Noz.Y);
            } else if constexpr (requires { r.NozIn.X; }) {
                if (r.Sel != 0) move(r.NozIn.X, r.NozIn.Y);
            } else {
                if (r.Sel != 0) move(r.NozIn[1].X, r.NozIn[1].Y);
            }
        }
    });
    gDirty = kTrue;
    Dwg_RedrawSameTexts(kTargetCanvas);
}

bool Dwg_RubberBandLine(float& x1, float& y1, float& x2, float& y2) {
    if (gTool != kToolDrawing || gSelIndex < 1 || gSelIndex > nPipe) return false;
    const PipeRec& p = LineAt(gSelIndex);
    if (p.Bend < 0 || p.Bend >= kPipeMaxPt) return false;
    x1 = p.Pt[p.Bend].X;
    y1 = p.Pt[p.Bend].Y;
    x2 = p.Pt[p.Bend + 1].X;
    y2 = p.Pt[p.Bend + 1].Y;
    return true;
}

void Canvas_MouseDown(int32_t button, int32_t shift, float x, float y) {
    if (gHitKind != kHitNone && gHitKind != kHitBend && gHitKind != kHitFreeInlet) {
        gSelType.clear();
        gSelIndex = 0;
        gSelPart = 0;
        gPipeStartField = PortRef{};
        gMouseButton = 0;
    }
    gMouseButton = button;
    if (gRunning) return;
    Dwg_HitTest(x, y);
    if (gTool >= kToolFirstAdd) {
        Dwg_AddAtPoint(gTool, x, y);
        return;
    }
    const bool draw = button == 1 && gDrawEnabled;
    const int32_t kind = gHitKind;
    if (kind == kHitItem) {
        if (shift == kShiftMask) {
            Select(gHitType, gHitIndex, gHitPart, kFalse);
        } else {
            if (shift == 0) Dwg_DeselectAll();
            Select(gHitType, gHitIndex, gHitPart, kTrue);
            gSelType = gHitType;
            gSelIndex = gHitIndex;
            gSelPart = gHitPart;
        }
        gPipeStartField = PortRef{};
        gTool = draw ? kToolDragging : kToolHeld;
        gPressX = Dwg_Snap(x);
        gPressY = Dwg_Snap(y);
        Dwg_RedrawSameTexts(kTargetCanvas);
    } else if (kind == kHitPipeStart && draw) {
        gDirty = kTrue;
        gTool = kToolDrawing;
        Dwg_DeselectAll();
        Dwg_PipeAdd(0);
        gPipeStartField = gHitField;
        SetPortLine(gPipeStartField, nPipe);
        gSelType = gHitType;
        gSelIndex = nPipe;
        PipeRec& p = LineToWrite(nPipe);
        p.Bend = 0;
        p.Pt[0].X = p.Pt[1].X = Dwg_Snap(gHitX);
        p.Pt[0].Y = p.Pt[1].Y = Dwg_Snap(gHitY);
        Dwg_Redraw(kTargetCanvas);
    } else if (kind == kHitBend && draw && gSelIndex >= 1 && gSelIndex <= nPipe) {
        PipeRec& p = Drawn();
        if (p.Bend < kPipeMaxPt - 1) {
            ++p.Bend;
            p.Pt[p.Bend + 1] = p.Pt[p.Bend];
        }
        if (p.Bend >= kPipeMaxPt - 1) FinishPipe();
    } else if ((kind == kHitInletEnd || kind == kHitOutletEnd) && draw) {
        gDirty = kTrue;
        // Taken with the pipe tool: the tool is done, as after a drawn pipe.
        if (gTool >= kToolPipe) {
            gTool = kToolSelect;
            Dwg_SetTool(0);
        }
        gTool = kind;
        Dwg_DeselectAll();
        SetPortLine(gHitField, 0);
        Select("Pipe", gHitIndex, gHitPart, kTrue);
        gSelIndex = gHitIndex;
        gSelPart = gHitPart;
        gSelType = gHitType;
        gPressX = gHitX;
        gPressY = gHitY;
        Canvas_MouseMove(x, y);
    } else if (kind == kHitNone && gTool == kToolSelect) {
        Dwg_DeselectAll();
        Dwg_RedrawSameTexts(kTargetCanvas);
    } else if (gTool == kToolDrawing) {
        // A press that does not take the pipe on (a port that holds a line, an item's body)
        // leaves it as it is, and the status bar says why.
        ShowHint();
    }
}

void Canvas_MouseMove(float x, float y) {
    if (gRunning) return;
    Dwg_HitTest(x, y);
    ShowCursor();
    const float sx = Dwg_Snap(x), sy = Dwg_Snap(y);
    if (gTool == kToolDragging || gTool == kToolInletEnd || gTool == kToolOutletEnd) {
        if (sx >= 0 && sy >= 0 &&
            (std::fabs(sx - gPressX) > 0.1f || std::fabs(sy - gPressY) > 0.1f)) {
            Dwg_DragSelection(sx, sy, gPressX, gPressY);
            gPressX = sx;
            gPressY = sy;
        }
    } else if (gTool == kToolDrawing && gSelIndex >= 1 && gSelIndex <= nPipe) {
        PipeRec& p = Drawn();
        if (p.Bend + 1 <= kPipeMaxPt) {
            p.Pt[p.Bend + 1].X = sx;
            p.Pt[p.Bend + 1].Y = sy;
        }
        Dwg_Redraw(kTargetCanvas);
    }
    ShowHint();
}

void Canvas_MouseUp(int32_t button, float x, float y) {
    (void)button;
    // A running solver reads the project: no gesture may change it meanwhile.
    if (gRunning) return;
    Dwg_HitTest(x, y);
    ShowCursor();
    switch (gTool) {
        case kToolDragging:
        case kToolHeld:
            gTool = kToolSelect;
            break;
        case kToolInletEnd:
        case kToolOutletEnd: {
            const int32_t want = gTool == kToolInletEnd ? kHitFreeOutlet : kHitFreeInlet;
            gTool = kToolSelect;
            if (gHitKind == want && gSelIndex >= 1 && gSelIndex <= nPipe) {
                XYRec& pt = Drawn().Pt[gSelPart];
                pt.X = gHitX;
                pt.Y = gHitY;
                SetPortLine(gHitField, gSelIndex);
                Dwg_DeselectAll();
            } else if (const std::string taken = TakenPortText(gHitTaken); !taken.empty()) {
                SetHint(taken);
            }
            // Either end may change which lines are specified: recount after both.
            Dwg_RecountSpecs();
            Dwg_Redraw(kTargetCanvas);
            break;
        }
        case kToolDrawing:
            if (gMouseButton == 1 && gHitKind == kHitFreeInlet) {
                PipeRec& p = Drawn();
                if (p.Bend < kPipeMaxPt) {
                    ++p.Bend;
                    p.Pt[p.Bend].X = gHitX;
                    p.Pt[p.Bend].Y = gHitY;
                }
                FinishPipe();
            }
            break;
        default:
            break;
    }
}

void Canvas_DblClick() {
    if (gMouseButton != 1 || gRunning) return;
    if (gTool == kToolDrawing) {
        FinishPipe();
    } else if (gTool == kToolSelect && gOpenDialogs) {
        gOpenDialogs();
    }
}

void Canvas_Escape() {
    if (gRunning) return;
    if (gTool == kToolSelect) {
        Dwg_DeselectAll();
        Dwg_ClearCopyMarks();
        Dwg_RedrawSameTexts(kTargetCanvas);
    } else if (gTool == kToolDrawing) {
        AbandonPipe();
    } else if (gTool >= kToolPipe) {
        gTool = kToolSelect;
        Dwg_SetTool(0);
    }
}

}  // namespace nolv
