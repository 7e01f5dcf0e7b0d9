#include "hydraulics/models/calc_graph.h"

#include <cmath>

#include "platform/number_text.h"

namespace nolv {
namespace {

struct Axis {
    float p0, p1, lo, hi;
    bool log;
    int16_t majors, minors;
};

Axis XAxis(const GraphRec& g) {
    return {g.XLeft, g.XRight, g.XMin, g.XMax, g.XScale == "Log", g.XMajor, g.XMinor};
}
Axis YAxis(const GraphRec& g) {
    return {g.YBottom, g.YTop, g.YMin, g.YMax, g.YScale == "Log", g.YMajor, g.YMinor};
}

float ToPixel(const Axis& a, float v) {
    float f;
    if (a.log)
        f = (GraphLog10(v) - GraphLog10(a.lo)) / (GraphLog10(a.hi) - GraphLog10(a.lo));
    else
        f = (v - a.lo) / (a.hi - a.lo);
    const float p = a.p0 + f * (a.p1 - a.p0);
    return std::isfinite(p) ? p : a.p0;  // a zero range draws at the axis start
}

float MajorValue(const Axis& a, int i) {
    const float t = static_cast<float>(i) / a.majors;
    if (a.log) return std::pow(10.0f, GraphLog10(a.lo) + t * (GraphLog10(a.hi) - GraphLog10(a.lo)));
    return a.lo + t * (a.hi - a.lo);
}

std::vector<GraphTick> Ticks(const Axis& a) {
    std::vector<GraphTick> out;
    if (a.majors <= 0) return out;
    float prev = 0;
    for (int i = 0; i <= a.majors; ++i) {
        const float p = a.p0 + static_cast<float>(i) / a.majors * (a.p1 - a.p0);
        const float cur = MajorValue(a, i);
        out.push_back({p, cur, true});
        if (i >= 1 && a.minors > 0)
            for (int j = 1; j <= a.minors; ++j) {
                const float v = prev + static_cast<float>(j) / a.minors * (cur - prev);
                out.push_back({ToPixel(a, v), v, false});
            }
        prev = cur;
    }
    return out;
}

}  // namespace

void GraphInit(GraphRec& g) {
    const SeriesRec s0 = g.Series[0];
    const NoteRec n0 = g.Note[0];
    g = GraphRec{};
    g.Series[0] = s0;
    g.Note[0] = n0;
}

float GraphLog10(float v) {
    if (!(v > 0)) return 0;
    return static_cast<float>(std::log(static_cast<double>(v)) / std::log(10.0));
}

void GraphLayout(GraphRec& g, const GraphMetrics& m) {
    g.XLeft = m.yLabelRight + m.wideNumber;
    g.XRight = m.innerWidth - m.lastXLabel;
    g.YBottom = m.xLabelTop - 1.5f * m.textHeight;
    g.YTop = m.headingBottom;
}

float GraphXValueToPixel(const GraphRec& g, float v) {
    return ToPixel(XAxis(g), v);
}
float GraphYValueToPixel(const GraphRec& g, float v) {
    return ToPixel(YAxis(g), v);
}
float GraphXToPixel(const GraphRec& g, int k, int i) {
    return GraphXValueToPixel(g, g.Series.at(static_cast<size_t>(k)).X.at(static_cast<size_t>(i)));
}
float GraphYToPixel(const GraphRec& g, int k, int i) {
    return GraphYValueToPixel(g, g.Series.at(static_cast<size_t>(k)).Y.at(static_cast<size_t>(i)));
}

std::vector<GraphTick> GraphXTicks(const GraphRec& g) {
    return Ticks(XAxis(g));
}
std::vector<GraphTick> GraphYTicks(const GraphRec& g) {
    return Ticks(YAxis(g));
}

std::string GraphTickText(float v) {
    return PrintText(v);
}

}  // namespace nolv
