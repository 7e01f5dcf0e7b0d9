#pragma once
// A small plotting record for the flow-regime maps: two axes (linear or decadic log), up to
// ten series of up to ten points and ten text notes at data positions. The record, the value
// to pixel transforms, the tick positions and texts and the layout of the plot rectangle are
// here; the window measures its texts and paints.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nolv {

inline constexpr int kGraphMaxSeries = 10;
inline constexpr int kGraphMaxPoints = 10;
inline constexpr int kGraphMaxNotes = 10;
inline constexpr float kGraphGrey = 8421504;  // RGB 128,128,128

struct SeriesRec {
    std::string Style = "Line";  // "Point", "Line" or "Both"
    float Color = 0;             // RGB number
    int16_t Width = 1;
    int16_t DrawStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    int16_t Count = 0;
    std::array<float, kGraphMaxPoints + 1> X{};  // 1..Count
    std::array<float, kGraphMaxPoints + 1> Y{};
};

struct NoteRec {
    std::string Text;
    float Y = 0;  // data position of the text's top-left corner
    float X = 0;
};

struct GraphRec {
    std::string Title = " ";
    float BackColor = 16777215;
    std::string YLabel = "YLabel", YUnits = "YUnits", YScale = "Linear";
    float YMin = 1, YMax = 100;
    float YBottom = 0, YTop = 0;  // pixel rows, from GraphLayout
    int16_t YMajor = 2, YMinor = 2;
    float YMajorLen = 6, YMinorLen = 4;
    std::string XLabel = "XLabel", XUnits = "XUnits", XScale = "Linear";
    float XMin = 1, XMax = 100;
    float XLeft = 0, XRight = 0;  // pixel columns, from GraphLayout
    int16_t XMajor = 2, XMinor = 2;
    float XMajorLen = 6, XMinorLen = 4;
    int16_t SeriesCount = 0;
    int16_t NoteCount = 0;
    std::array<SeriesRec, kGraphMaxSeries + 1> Series{};  // 1..SeriesCount
    std::array<NoteRec, kGraphMaxNotes + 1> Note{};       // 1..NoteCount
};

// Resets every field but element 0 of the two arrays.
void GraphInit(GraphRec& g);
// Decadic logarithm; 0 for a value that is not positive.
float GraphLog10(float v);

// Sizes the layout depends on, in pixels, measured by the drawing surface.
struct GraphMetrics {
    float yLabelRight = 0;  // left + width of the Y caption
    float wideNumber = 0;   // width of "0000.0"
    float lastXLabel = 0;   // width of the text of XMax followed by "00"
    float innerWidth = 0;   // of the picture
    float xLabelTop = 0;    // top of the X caption
    float textHeight = 0;
    float headingBottom = 0;  // top + height of the heading
};
// XLeft, XRight, YBottom, YTop.
void GraphLayout(GraphRec& g, const GraphMetrics& m);

// Pixel of a value on the X or Y axis (needs the layout).
float GraphXValueToPixel(const GraphRec& g, float v);
float GraphYValueToPixel(const GraphRec& g, float v);
// Pixel column / row of point i of series k.
float GraphXToPixel(const GraphRec& g, int k, int i);
float GraphYToPixel(const GraphRec& g, int k, int i);

// A tick: its pixel along the axis, its value, and whether it is a labelled major tick.
struct GraphTick {
    float pixel;
    float value;
    bool major;
};
// Majors evenly spaced in pixels; after each major but the first, the minors of the division
// before it, evenly spaced in value.
std::vector<GraphTick> GraphXTicks(const GraphRec& g);
std::vector<GraphTick> GraphYTicks(const GraphRec& g);
// Text of a tick label: " .01 ", " 1000 ".
std::string GraphTickText(float v);

}  // namespace nolv
