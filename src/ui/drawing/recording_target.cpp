#include "ui/drawing/recording_target.h"

#include <algorithm>

namespace nolv {

bool RecordingTarget::ViewArea(float& left, float& top, float& width, float& height) const {
    if (!viewReadable) return false;
    left = viewLeft;
    top = viewTop;
    width = viewWidth;
    height = viewHeight;
    return true;
}

float RecordingTarget::TextWidth(const std::string& text) {
    size_t longest = 0, cur = 0;
    for (char c : text) {
        if (c == '\n') {
            longest = std::max(longest, cur);
            cur = 0;
        } else if (c != '\r') {
            ++cur;
        }
    }
    return static_cast<float>(std::max(longest, cur)) * 10 * FontSize();
}

float RecordingTarget::TextHeight(const std::string& text) {
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    return static_cast<float>(lines) * 20 * FontSize();
}

std::vector<RecordingTarget::Stroke> RecordingTarget::Of(Op op) const {
    std::vector<Stroke> out;
    for (const Stroke& s : strokes)
        if (s.op == op) out.push_back(s);
    return out;
}

RecordingTarget::Stroke RecordingTarget::Base(Op op, int32_t colour) const {
    Stroke s;
    s.op = op;
    s.colour = colour;
    s.drawStyle = DrawStyle();
    s.fillStyle = FillStyle();
    s.fillColor = FillColor();
    s.fontSize = FontSize();
    s.foreColor = ForeColor();
    return s;
}

void RecordingTarget::DoPoint(float x, float y, int32_t colour) {
    Stroke s = Base(Op::Point, colour);
    s.x1 = x;
    s.y1 = y;
    strokes.push_back(s);
}

void RecordingTarget::DoLine(float x1, float y1, float x2, float y2, int32_t colour) {
    Stroke s = Base(Op::Line, colour);
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    strokes.push_back(s);
}

void RecordingTarget::DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) {
    Stroke s = Base(filled ? Op::FilledBox : Op::Box, colour);
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    strokes.push_back(s);
}

void RecordingTarget::DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
                            double spanRad) {
    Stroke s = Base(Op::Arc, colour);
    s.x1 = cx;
    s.y1 = cy;
    s.x2 = rx;
    s.y2 = ry;
    s.start = startRad;
    s.span = spanRad;
    strokes.push_back(s);
}

void RecordingTarget::DoText(float x, float y, const std::string& text) {
    Stroke s = Base(Op::Text, ForeColor());
    s.x1 = x;
    s.y1 = y;
    s.text = text;
    strokes.push_back(s);
}

}  // namespace nolv
