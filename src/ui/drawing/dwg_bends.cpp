/*
 * Splits selected pipe segments with new bends and removes single bends, editing the point array
 * of a pipe in place. Points run from 0 to Bend, so Bend is the index of the last point and also
 * the number of segments. Both routines shift the later points by one slot and adjust Bend to
 * match.
 */
#include "ui/drawing/dwg_bends.h"

#include <string>

#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/rt_error.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/drawing/dwg_select.h"

namespace nolv {

void Dwg_AddBends() {
    bool added = false;
    const int32_t pipes = nPipe;
    for (int32_t i = 1; i <= pipes && static_cast<size_t>(i) < gPipe.size(); ++i) {
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        if (p.Bend < 1 || p.Bend > kPipeMaxPt) continue;  // damaged: no segments to split
        // From the last segment down, so a segment still to visit never moves.
        for (int32_t b = p.Bend - 1; b >= 0; --b) {
            const bool wanted = p.Pt[static_cast<size_t>(b)].Sel != 0 || (b == 0 && p.Sel != 0);
            if (!wanted) continue;
            if (p.Bend >= kPipeMaxPt) {
                // Leaves this pipe only; the remaining pipes are still visited.
                host().MsgBox("Maximum bends exceeded. Cannot add bend for pipe " + p.Number);
                break;
            }
            ++p.Bend;
            // Runs from the top so that no point is overwritten before it is copied. With b = 1
            // and Bend grown from 3 to 4, point 3 goes to slot 4 and point 2 to slot 3, leaving
            // slot 2 for the new bend.
            for (int32_t h = p.Bend; h >= b + 2; --h)
                p.Pt[static_cast<size_t>(h)] = p.Pt[static_cast<size_t>(h - 1)];
            const XYRec& a = p.Pt[static_cast<size_t>(b)];
            const XYRec& c = p.Pt[static_cast<size_t>(b + 2)];
            XYRec& mid = p.Pt[static_cast<size_t>(b + 1)];
            mid.X = Dwg_Snap((a.X + c.X) / 2);
            mid.Y = Dwg_Snap((a.Y + c.Y) / 2);
            mid.Sel = kTrue;
            added = true;
        }
    }
    if (added)
        Dwg_Redraw(kTargetCanvas);
    else
        host().MsgBox("No pipes or bends selected.");
}

void Dwg_DeleteBend(int32_t pipe, int32_t point) {
    PipeRec& p = LineToWrite(pipe);
    if (point <= 0 || point >= p.Bend || p.Bend > kPipeMaxPt) {
        host().MsgBox("Error! Cannot delete end points.");
        return;
    }
    // The deleted point is deselected first, since the shift below moves coordinates only and its
    // slot's flag would otherwise pass to the next point.
    int32_t off = 0;
    Dwg_SelectFlag("Pipe", pipe, point, kSelSet, off);
    for (int32_t i = point; i < p.Bend; ++i) {
        p.Pt[static_cast<size_t>(i)].X = p.Pt[static_cast<size_t>(i + 1)].X;
        p.Pt[static_cast<size_t>(i)].Y = p.Pt[static_cast<size_t>(i + 1)].Y;
    }
    --p.Bend;
    // No stale position or flag stays past the last point.
    for (size_t i = static_cast<size_t>(p.Bend) + 1; i < p.Pt.size(); ++i) p.Pt[i] = XYRec{};
}

}  // namespace nolv
