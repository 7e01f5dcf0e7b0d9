#pragma once
// A drawing target that draws nothing and records every stroke with the target state it was
// drawn in, for tests of the drawing routines. Text metrics are simple and exact: a character
// is 10 twips wide and a line 20 twips high per point of font size.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/drawing/draw_target.h"

namespace nolv {

class RecordingTarget : public DrawTarget {
  public:
    enum class Op { Point, Line, Box, FilledBox, Arc, Text };
    struct Stroke {
        Op op = Op::Point;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Arc: centre in x1, y1 and radii in x2, y2
        int32_t colour = 0;
        double start = 0, span = 0;  // Arc
        std::string text;            // Text
        // Target state at the stroke.
        int32_t drawStyle = 0;
        int32_t fillStyle = 0;
        int32_t fillColor = 0;
        float fontSize = 0;
        int32_t foreColor = 0;
    };

    RecordingTarget() { SetFontSize(9); }

    std::vector<Stroke> strokes;
    // Visible area; viewReadable false makes it unreadable.
    float viewLeft = 0, viewTop = 0, viewWidth = 16000, viewHeight = 11000;
    bool viewReadable = true;

    bool ViewArea(float& left, float& top, float& width, float& height) const override;
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;

    // Strokes of one kind, in order.
    std::vector<Stroke> Of(Op op) const;

  protected:
    void DoPoint(float x, float y, int32_t colour) override;
    void DoLine(float x1, float y1, float x2, float y2, int32_t colour) override;
    void DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) override;
    void DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
               double spanRad) override;
    void DoText(float x, float y, const std::string& text) override;

  private:
    Stroke Base(Op op, int32_t colour) const;
};

}  // namespace nolv
