/*
 * Turns a canvas point and the current mouse mode into one hit: its kind, record, part, port
 * reference and cursor. Dwg_HitTest clears the shared hit globals, then tries equipment, pipes and
 * symbols in that order and stops at the first that answers, so the order decides overlaps. The
 * helpers report by writing those globals and returning true; true with the kind still kHitNone
 * means the point is claimed but the mode has no action there. PortAt turns a port reference back
 * into its record field, and the line getter, the setter and the taken-port message all rest on
 * it.
 */
#include "ui/drawing/dwg_hit.h"

#include <array>
#include <cmath>
#include <type_traits>

#include "model/junc_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_tools.h"

namespace nolv {

std::string gHitType;
int32_t gHitKind = 0;
int32_t gHitIndex = 0;
// -1 for the box of a pipe, two-port item or vessel; a point index on a pipe, where 0 is the inlet
// end and Bend the outlet end; 0 or 1 for a symbol's points.
int32_t gHitPart = 0;
// The tested point, replaced by the port's exact position when a port, or a pipe end found through
// its port, answers.
float gHitX = 0, gHitY = 0;
PortRef gHitField;
PortRef gHitTaken;
CanvasCursor gCanvasCursor = CanvasCursor::Arrow;

PortRec* PortAt(const PortRef& ref) {
    if (ref.Empty()) return nullptr;
    PortRec* out = nullptr;
    WithKind(ref.kind, [&](Kind, auto& v, int32_t& n) {
        // The count and the array length are separate values, so both are checked; index 0 was
        // already rejected by Empty, as records start at 1.
        if (ref.index > n || ref.index >= static_cast<int32_t>(v.size())) return;
        auto& r = v[static_cast<size_t>(ref.index)];
        using R = std::decay_t<decltype(r)>;
        if constexpr (requires { r.Noz.Line; }) {
            if (ref.port == 1) out = &r.Noz;
        } else if constexpr (requires { r.NozIn.Line; }) {
            if (ref.port == 1) out = ref.outlet ? &r.NozOut : &r.NozIn;
        } else if constexpr (requires { r.NozIn[1].Line; }) {
            // Port arrays are used from element 1, so port 0 is refused, as is port 4 on a tee or
            // port 5 on a vessel.
            const int32_t last = std::is_same_v<R, TeeRec> ? 3 : 4;
            if (ref.port >= 1 && ref.port <= last)
                out = ref.outlet ? &r.NozOut[static_cast<size_t>(ref.port)]
                                 : &r.NozIn[static_cast<size_t>(ref.port)];
        }
    });
    return out;
}

int32_t PortLine(const PortRef& ref) {
    const PortRec* p = PortAt(ref);
    return p ? p->Line : 0;
}

void SetPortLine(const PortRef& ref, int32_t line) {
    // Writes only the equipment side of the connection; the pipe record itself is not touched.
    if (PortRec* p = PortAt(ref)) p->Line = line;
}

std::string TakenPortText(const PortRef& ref) {
    const int32_t line = PortLine(ref);
    // A free port, or a line beyond the pipe count, gives an empty text; this also keeps LineAt
    // below within range.
    if (line < 1 || line > nPipe) return {};
    std::string port;
    if (ref.kind == Kind::Tee) {
        port = "connection " + std::to_string(ref.port);
    } else {
        port = ref.outlet ? "outlet" : "inlet";
        // Inlet 2 reads "inlet nozzle 2" on a vessel and "inlet 2" on a junction; a pump's reads
        // just "inlet".
        if (ref.kind == Kind::Vessel || ref.kind == Kind::Junc)
            port += (ref.kind == Kind::Vessel ? " nozzle " : " ") + std::to_string(ref.port);
    }
    const std::string number = WithKind(ref.kind, [&](Kind, auto& v, int32_t n) -> std::string {
        if constexpr (requires { v[0].Number; })
            if (ref.index >= 1 && ref.index <= n) return v[static_cast<size_t>(ref.index)].Number;
        return {};
    });
    return std::string(KindTitle(ref.kind)) + " " + number + " " + port + " is taken by line " +
           LineAt(line).Number + ". Pipe will not connect here.";
}

namespace {

// NearPt applies this to each axis, so the reach is a square: with tol 100, a point off by 90 on
// both axes hits although it is about 127 away.
bool Near(float a, float b, float tol) {
    return std::fabs(a - b) < tol;
}
bool NearPt(float x, float y, float px, float py, float tol) {
    return Near(x, px, tol) && Near(y, py, tol);
}
// Edges count as inside. Corner a must hold the smaller X and Y; with the corners swapped nothing
// matches.
bool InBox(float x, float y, const XYRec& a, const XYRec& b) {
    return a.X <= x && x <= b.X && a.Y <= y && y <= b.Y;
}
void Cursor(CanvasCursor c) {
    gCanvasCursor = c;
}
// Bend is also the index of the pipe's last point, its outlet end, which is why callers store the
// result in gHitPart. An index outside the array gives 0.
int32_t BendOf(int32_t pipe) {
    return pipe >= 0 && pipe < static_cast<int32_t>(gPipe.size()) ? gPipe[pipe].Bend : 0;
}

// One connection point of an item as a connecting mode sees it: where it lies, and the
// inlet and outlet fields that meet there (a two-port item's port has one of them, a tee's
// connection both).
struct AimPort {
    // Null in an unused array slot, which HitAimedPort skips; otherwise the field whose X and Y
    // place the port.
    const PortRec* at = nullptr;
    const PortRec* in = nullptr;
    const PortRec* out = nullptr;
    PortRef inRef, outRef;
};

bool Connecting() {
    return gTool == kToolPipe || gTool == kToolDrawing || gTool == kToolInletEnd ||
           gTool == kToolOutletEnd;
}

// The modes in which a press on a port that holds a pipe end takes the end: select, and the
// pipe tool, which cannot start a pipe on a taken port.
bool GrabsEnds() {
    return gTool == kToolSelect || gTool == kToolPipe;
}

// Inside an item's drawn box while a pipe is started, drawn or has an end dragged (callers
// test the mode and the box first), the user aims at the port nearest the point: that port
// answers as its own square does when the mode may connect there (a free outlet starts a
// pipe or takes a dragged inlet end, a free inlet ends a drawn pipe or takes a dragged
// outlet end). Otherwise the body answers as before. A drawn pipe does not end through the
// body of the item it starts from.
template <size_t N>
bool HitAimedPort(Kind k, int32_t index, float x, float y, const std::array<AimPort, N>& ports) {
    if (gTool == kToolDrawing && gPipeStartField.kind == k && gPipeStartField.index == index)
        return false;
    const AimPort* nearest = nullptr;
    float best = 0;
    for (const AimPort& p : ports) {
        // An X of 0 is treated as a port without a position, as in the nozzle and tee tests below.
        if (!p.at || p.at->X == 0) continue;
        const float dx = x - p.at->X, dy = y - p.at->Y, d = dx * dx + dy * dy;
        // Squared distances rank the same as real ones. From (100, 100), ports at (400, 100) and
        // (100, 300) give 90000 and 40000, so the second wins; on a tie the earlier port stays.
        if (!nearest || d < best) nearest = &p, best = d;
    }
    if (!nearest) return false;
    const bool wantsOutlet = gTool == kToolPipe || gTool == kToolInletEnd;
    // When the nearest port is the wrong side, the next one is not tried: close to a pump's inlet,
    // the pipe tool gets the body's answer, not the outlet.
    if (wantsOutlet ? !nearest->out : !nearest->in) return false;
    // A line on either side blocks the port, which matters for a tee connection with both.
    // gHitTaken survives the false return, so the body answers and the taken port is still
    // reported.
    if ((nearest->in && nearest->in->Line != 0) || (nearest->out && nearest->out->Line != 0)) {
        if (!GrabsEnds())
            gHitTaken = nearest->in && nearest->in->Line != 0 ? nearest->inRef : nearest->outRef;
        return false;
    }
    if (gTool == kToolPipe) {
        gHitKind = kHitPipeStart;
        gHitType = "Pipe";
    } else {
        gHitKind = wantsOutlet ? kHitFreeOutlet : kHitFreeInlet;
    }
    gHitField = wantsOutlet ? nearest->outRef : nearest->inRef;
    gHitX = nearest->at->X;
    gHitY = nearest->at->Y;
    Cursor(CanvasCursor::ArrowUp);
    return true;
}

AimPort Inlet(const PortRec& p, PortRef ref) {
    return {&p, &p, nullptr, ref, {}};
}
AimPort Outlet(const PortRec& p, PortRef ref) {
    return {&p, nullptr, &p, {}, ref};
}

// How near a port a point on the item's own symbol must be for the pipe end there to answer
// rather than the item.
constexpr float kEndOnBody = 60;

// The pipe end a port holds (an inlet port the outlet end of its line, an outlet port the
// inlet end), when the point is within tol of where the port lies (`at`).
bool HitPipeEnd(const PortRec* p, const PortRec* at, const PortRef& ref, bool inletPort, float x,
                float y, float tol) {
    // p holds the line and at the position; the two differ for a tee's outlet side, which is
    // placed by its inlet side.
    if (!p || !at || at->X == 0 || p->Line == 0 || !NearPt(x, y, at->X, at->Y, tol)) return false;
    gHitKind = inletPort ? kHitOutletEnd : kHitInletEnd;
    gHitType = "Pipe";
    gHitIndex = p->Line;
    gHitPart = inletPort ? BendOf(p->Line) : 0;
    gHitX = at->X;
    gHitY = at->Y;
    gHitField = ref;
    Cursor(CanvasCursor::ArrowCross);
    return true;
}

// One item with at most one inlet and one outlet (nullptr: no such port) and its box.
bool HitNozzle2(int32_t index, Kind k, float x, float y, const PortRec* in, PortRef inRef,
                const PortRec* out, PortRef outRef, const XYRec& b1, const XYRec& b2) {
    // The box is tested before the port squares, so the body or a pipe end on it wins where they
    // overlap, and the squares of 100 below count only outside the symbol.
    if (InBox(x, y, b1, b2)) {
        // Where a pipe end meets the symbol, the end answers.
        if (GrabsEnds() && (HitPipeEnd(in, in, inRef, true, x, y, kEndOnBody) ||
                            HitPipeEnd(out, out, outRef, false, x, y, kEndOnBody)))
            return true;
        if (gTool == kToolSelect) {
            gHitKind = kHitItem;
            gHitType = KindWord(k);
            gHitIndex = index;
            gHitPart = -1;
        }
        // Outside select mode the body still claims the point with kHitNone, which keeps pipes and
        // symbols lying under it from answering.
        Cursor(CanvasCursor::Arrow);
        return true;
    }
    if (in && in->X != 0 && NearPt(x, y, in->X, in->Y, 100)) {
        if (in->Line == 0) {
            if (gTool == kToolOutletEnd || gTool == kToolDrawing) {
                gHitKind = kHitFreeInlet;
                Cursor(CanvasCursor::ArrowUp);
            } else {
                // A free inlet has no action in this mode, so the kind stays kHitNone, but the
                // position and the field are still filled in below.
                Cursor(CanvasCursor::Crosshair);
            }
        } else if (gTool == kToolOutletEnd || gTool == kToolDrawing) {
            gHitTaken = inRef;
        } else if (GrabsEnds()) {
            gHitKind = kHitOutletEnd;
            gHitType = "Pipe";
            gHitIndex = in->Line;
            gHitPart = BendOf(in->Line);
            Cursor(CanvasCursor::ArrowCross);
        }
        gHitX = in->X;
        gHitY = in->Y;
        gHitField = inRef;
        return true;
    }
    if (out && out->X != 0 && NearPt(x, y, out->X, out->Y, 100)) {
        if (out->Line == 0) {
            if (gTool == kToolPipe) {
                gHitKind = kHitPipeStart;
                gHitType = "Pipe";
                Cursor(CanvasCursor::ArrowUp);
            } else if (gTool == kToolInletEnd) {
                gHitKind = kHitFreeOutlet;
                Cursor(CanvasCursor::ArrowUp);
            } else {
                Cursor(CanvasCursor::Crosshair);
            }
        } else if (gTool == kToolInletEnd) {
            gHitTaken = outRef;
        } else if (GrabsEnds()) {
            gHitKind = kHitInletEnd;
            gHitType = "Pipe";
            gHitIndex = out->Line;
            gHitPart = 0;
            Cursor(CanvasCursor::ArrowCross);
        }
        gHitX = out->X;
        gHitY = out->Y;
        gHitField = outRef;
        return true;
    }
    return false;
}

// One tee connection: both sides share the inlet side's position.
bool HitTeeConnection(int32_t index, const TeeRec& r, int32_t c, float x, float y) {
    // The box belongs to the whole tee, so the call for connection 1 already settles a point
    // inside it; that is why the end test here covers all three connections.
    if (InBox(x, y, r.Box1, r.Box2)) {
        if (GrabsEnds()) {
            for (int32_t k = 1; k <= 3; ++k) {
                const PortRec& in = r.NozIn[static_cast<size_t>(k)];
                const PortRec& out = r.NozOut[static_cast<size_t>(k)];
                if (HitPipeEnd(&in, &in, PortRef{Kind::Tee, index, false, k}, true, x, y,
                               kEndOnBody) ||
                    HitPipeEnd(&out, &in, PortRef{Kind::Tee, index, true, k}, false, x, y,
                               kEndOnBody))
                    return true;
            }
        }
        if (gTool == kToolSelect) {
            gHitKind = kHitItem;
            gHitType = "Tee";
            gHitIndex = index;
        }
        Cursor(CanvasCursor::Arrow);
        return true;
    }
    const PortRec& in = r.NozIn[static_cast<size_t>(c)];
    const PortRec& out = r.NozOut[static_cast<size_t>(c)];
    if (in.X == 0 || !NearPt(x, y, in.X, in.Y, 100)) return false;
    const PortRef inRef{Kind::Tee, index, false, c};
    const PortRef outRef{Kind::Tee, index, true, c};
    // A line on either side occupies the whole connection; if both sides hold one, the inlet side
    // is reported.
    if (in.Line != 0 || out.Line != 0) {
        if (Connecting() && !GrabsEnds()) gHitTaken = in.Line != 0 ? inRef : outRef;
        if (GrabsEnds()) {
            gHitType = "Pipe";
            if (in.Line != 0) {
                gHitKind = kHitOutletEnd;
                gHitIndex = in.Line;
                gHitPart = BendOf(in.Line);
                gHitField = inRef;
            } else {
                gHitKind = kHitInletEnd;
                gHitIndex = out.Line;
                gHitPart = 0;
                gHitField = outRef;
            }
            Cursor(CanvasCursor::ArrowCross);
        }
    } else if (gTool == kToolPipe) {
        // A free connection has no direction of its own, so the mode picks the side: the outlet to
        // start a pipe or take its inlet end, the inlet to finish one.
        gHitKind = kHitPipeStart;
        gHitType = "Pipe";
        gHitField = outRef;
        Cursor(CanvasCursor::ArrowUp);
    } else if (gTool == kToolInletEnd) {
        gHitKind = kHitFreeOutlet;
        gHitField = outRef;
        Cursor(CanvasCursor::ArrowUp);
    } else if (gTool == kToolDrawing || gTool == kToolOutletEnd) {
        gHitKind = kHitFreeInlet;
        gHitField = inRef;
        Cursor(CanvasCursor::ArrowUp);
    } else {
        Cursor(CanvasCursor::Crosshair);
    }
    gHitX = in.X;
    gHitY = in.Y;
    return true;
}

// A junction answers only around its inlet port 1; the port it reports is the first free one.
bool HitJunction(int32_t index, const JuncRec& r, float x, float y) {
    // A selected pipe that starts at this junction may not also end here. If pipe 12 is selected
    // and outlet 2 holds 12, the junction does not answer while an outlet end is placed.
    bool mayEnd = true;
    if (gSelType == "Pipe")
        for (int i = 1; i <= 4; ++i)
            if (r.NozOut[i].Line != 0 && r.NozOut[i].Line == gSelIndex) mayEnd = false;
    if (!NearPt(x, y, r.NozIn[1].X, r.NozIn[1].Y, 80)) return false;
    auto take = [&](int32_t i, bool outlet, int32_t kind) {
        gHitKind = kind;
        gHitField = PortRef{Kind::Junc, index, outlet, i};
        gHitX = r.NozIn[i].X;
        gHitY = r.NozIn[i].Y;
    };
    if (gTool == kToolPipe || gTool == kToolInletEnd) {
        // With outlets 1 and 2 taken the pipe gets slot 3. With all four taken the junction does
        // not answer and the search moves on, leaving gHitTaken empty.
        for (int i = 1; i <= 4; ++i) {
            if (r.NozOut[i].Line != 0) continue;
            take(i, true, gTool == kToolPipe ? kHitPipeStart : kHitFreeOutlet);
            if (gTool == kToolPipe) gHitType = "Pipe";
            Cursor(CanvasCursor::ArrowUp);
            return true;
        }
        return false;
    }
    if (gTool == kToolDrawing || gTool == kToolOutletEnd) {
        if (!mayEnd) return false;
        for (int i = 1; i <= 4; ++i) {
            if (r.NozIn[i].Line != 0) continue;
            take(i, false, kHitFreeInlet);
            Cursor(CanvasCursor::ArrowUp);
            return true;
        }
        return false;
    }
    if (gTool != kToolSelect) return false;
    // Several pipe ends can meet at this one spot, so only a selected pipe's end is grabbed,
    // lowest slot first and inlet before outlet; otherwise the junction itself is hit.
    for (int i = 1; i <= 4; ++i) {
        const int32_t pin = r.NozIn[i].Line, pout = r.NozOut[i].Line;
        if (pin != 0 && LineAt(pin).Sel != 0) {
            take(i, false, kHitOutletEnd);
            gHitType = "Pipe";
            gHitIndex = pin;
            gHitPart = BendOf(pin);
        } else if (pout != 0 && LineAt(pout).Sel != 0) {
            take(i, true, kHitInletEnd);
            gHitType = "Pipe";
            gHitIndex = pout;
            gHitPart = 0;
        } else {
            continue;
        }
        Cursor(CanvasCursor::ArrowCross);
        return true;
    }
    gHitKind = kHitItem;
    gHitType = "Split";
    gHitIndex = index;
    Cursor(CanvasCursor::Arrow);
    return true;
}

bool HitEquipment(float x, float y) {
    // A connecting mode and the point on an item's symbol (the mode read once per test: the
    // test runs on every mouse move).
    const bool connecting = Connecting();
    auto aiming = [&](const XYRec& b1, const XYRec& b2) {
        return connecting && InBox(x, y, b1, b2);
    };
    for (Kind k : {Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp,
                   Kind::FO, Kind::HX, Kind::Misc, Kind::Expand, Kind::Vessel}) {
        bool hit = false;
        WithKind(k, [&](Kind kind, auto& v, int32_t& n) {
            // Records start at 1. The loop stops once hit is set, since a later record would
            // overwrite the hit state.
            for (int32_t i = 1; i <= n && i < static_cast<int32_t>(v.size()) && !hit; ++i) {
                auto& r = v[static_cast<size_t>(i)];
                if constexpr (requires { r.Noz.Line; }) {
                    const PortRef ref{kind, i, kind == Kind::Feed, 1};
                    const bool feed = kind == Kind::Feed;
                    // The aimed port must be tried first, because HitNozzle2 claims any point in
                    // the box outright.
                    hit =
                        (aiming(r.Box1, r.Box2) &&
                         HitAimedPort(kind, i, x, y,
                                      std::array{feed ? Outlet(r.Noz, ref) : Inlet(r.Noz, ref)})) ||
                        HitNozzle2(i, kind, x, y, feed ? nullptr : &r.Noz, ref,
                                   feed ? &r.Noz : nullptr, ref, r.Box1, r.Box2);
                } else if constexpr (requires { r.NozIn.Line; }) {
                    const PortRef in{kind, i, false, 1}, out{kind, i, true, 1};
                    hit = (aiming(r.Box1, r.Box2) &&
                           HitAimedPort(kind, i, x, y,
                                        std::array{Inlet(r.NozIn, in), Outlet(r.NozOut, out)})) ||
                          HitNozzle2(i, kind, x, y, &r.NozIn, in, &r.NozOut, out, r.Box1, r.Box2);
                } else if constexpr (std::is_same_v<std::decay_t<decltype(r)>, VesselRec>) {
                    // The nozzles in use (a vessel without any is never hit).
                    if (r.NozN >= 1 && aiming(r.Box1, r.Box2)) {
                        // Two slots per nozzle, inlet then outlet: nozzle 1 fills 0 and 1, nozzle
                        // 4 fills 6 and 7. Slots not filled keep a null position pointer.
                        std::array<AimPort, 8> ports{};
                        for (int32_t p = 1; p <= r.NozN && p <= 4; ++p) {
                            ports[2 * (p - 1)] = Inlet(r.NozIn[p], PortRef{kind, i, false, p});
                            ports[2 * p - 1] = Outlet(r.NozOut[p], PortRef{kind, i, true, p});
                        }
                        hit = HitAimedPort(kind, i, x, y, ports);
                    }
                    // Ends at all nozzles are tried before the loop below, where the call for
                    // nozzle 1 would claim the whole box and hide an end at nozzle 3.
                    if (GrabsEnds() && InBox(x, y, r.Box1, r.Box2))
                        for (int32_t p = 1; p <= r.NozN && p <= 4 && !hit; ++p)
                            hit = HitPipeEnd(&r.NozIn[p], &r.NozIn[p], PortRef{kind, i, false, p},
                                             true, x, y, kEndOnBody) ||
                                  HitPipeEnd(&r.NozOut[p], &r.NozOut[p], PortRef{kind, i, true, p},
                                             false, x, y, kEndOnBody);
                    for (int32_t p = 1; p <= r.NozN && p <= 4 && !hit; ++p)
                        hit = HitNozzle2(i, kind, x, y, &r.NozIn[p], PortRef{kind, i, false, p},
                                         &r.NozOut[p], PortRef{kind, i, true, p}, r.Box1, r.Box2);
                }
            }
        });
        if (hit) return true;
    }
    for (int32_t i = 1; i <= nTee; ++i) {
        const TeeRec& r = gTee[i];
        if (aiming(r.Box1, r.Box2)) {
            std::array<AimPort, 3> ports{};
            for (int32_t c = 1; c <= 3; ++c)
                ports[c - 1] = {&r.NozIn[c], &r.NozIn[c], &r.NozOut[c],
                                PortRef{Kind::Tee, i, false, c}, PortRef{Kind::Tee, i, true, c}};
            if (HitAimedPort(Kind::Tee, i, x, y, ports)) return true;
        }
        for (int32_t c = 1; c <= 3; ++c)
            if (HitTeeConnection(i, r, c, x, y)) return true;
    }
    for (int32_t i = 1; i <= nJunc; ++i)
        if (HitJunction(i, gJunc[i], x, y)) return true;
    return false;
}

}  // namespace

void Dwg_HitTest(float x, float y) {
    // Everything but the cursor is cleared, so nothing of the previous hit survives a test that
    // finds nothing. On the early return below gCanvasCursor keeps its last value.
    gHitKind = kHitNone;
    gHitType.clear();
    gHitIndex = 0;
    gHitPart = 0;
    gHitField = PortRef{};
    gHitTaken = PortRef{};
    gHitX = x;
    gHitY = y;
    if (gTool == kToolDragging || gTool >= kToolFirstAdd) return;
    if (HitEquipment(x, y)) return;
    // A dragged end can attach only to a port, so pipes and symbols are not tested.
    if (gTool == kToolInletEnd || gTool == kToolOutletEnd) {
        Cursor(CanvasCursor::ArrowCross);
        return;
    }
    for (int32_t i = 1; i <= nPipe; ++i) {
        const PipeRec& p = gPipe[i];
        if (InBox(x, y, p.Box1, p.Box2)) {
            if (gTool == kToolSelect) {
                gHitKind = kHitItem;
                gHitType = "Pipe";
                gHitIndex = i;
                gHitPart = -1;
            }
            Cursor(CanvasCursor::Arrow);
            return;
        }
        // While drawing, the points of existing pipes are passed over so that a bend can be placed
        // close to them.
        if (gTool == kToolDrawing) continue;
        // Bend counts from point 0, giving Bend + 1 points; kPipeMaxPt caps the loop whatever Bend
        // holds.
        for (int32_t j = 0; j <= p.Bend && j <= kPipeMaxPt; ++j) {
            if (!NearPt(x, y, p.Pt[j].X, p.Pt[j].Y, 75)) continue;
            // With Bend 3, point 0 is the inlet end and 3 the outlet end, while 1 and 2 are
            // reported as kHitItem with their index in gHitPart.
            if (gTool == kToolSelect)
                gHitKind = j == 0 ? kHitInletEnd : j == p.Bend ? kHitOutletEnd : kHitItem;
            gHitType = "Pipe";
            gHitIndex = i;
            gHitPart = j;
            Cursor(CanvasCursor::ArrowCross);
            return;
        }
    }
    for (int32_t i = 1; i <= nSymbol; ++i) {
        const SymbolRec& s = gSymbol[i];
        // The two points come before the area test, so gHitPart can name the point that was hit;
        // the area test reports 0.
        for (int32_t j = 0; j <= 1; ++j) {
            if (!NearPt(x, y, s.Pt[j].X, s.Pt[j].Y, 75)) continue;
            if (gTool == kToolSelect) {
                gHitKind = kHitItem;
                gHitType = "Symbol";
                gHitIndex = i;
                gHitPart = j;
            }
            Cursor(CanvasCursor::Arrow);
            return;
        }
        // Only these two types answer over their whole area; other symbols answer just near their
        // two points.
        if (s.Type == "Text" || s.Type == "Arc") {
            // Text and arcs may be drawn from either corner: test the normalised rectangle.
            const XYRec a{std::min(s.Pt[0].X, s.Pt[1].X), std::min(s.Pt[0].Y, s.Pt[1].Y)};
            const XYRec b{std::max(s.Pt[0].X, s.Pt[1].X), std::max(s.Pt[0].Y, s.Pt[1].Y)};
            if (InBox(x, y, a, b)) {
                if (gTool == kToolSelect) {
                    gHitKind = kHitItem;
                    gHitType = "Symbol";
                    gHitIndex = i;
                    gHitPart = 0;
                }
                Cursor(CanvasCursor::Arrow);
                return;
            }
        }
    }
    // Nothing was hit, so a pipe may start on open canvas: gHitField stays empty and the position
    // is the tested point.
    if (gTool == kToolPipe) {
        gHitKind = kHitPipeStart;
        Cursor(CanvasCursor::CrossArrow);
    } else if (gTool == kToolDrawing) {
        gHitKind = kHitBend;
        Cursor(CanvasCursor::CrossArrow);
    } else {
        Cursor(CanvasCursor::Crosshair);
    }
}

}  // namespace nolv
