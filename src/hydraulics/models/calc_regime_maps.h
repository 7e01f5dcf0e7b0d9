#pragma once
// The five two-phase flow-regime maps of a line as graphs: axes, regime boundaries (series 2
// and up), regime names (notes) and the line's operating point (series 1). A line whose data
// fail a map's check gets its message and no point.
#include <array>
#include <string>

#include "hydraulics/models/calc_graph.h"

namespace nolv {

struct PipeRec;

void MapHorizontalMandane(GraphRec& g, const PipeRec& line);
void MapHorizontalDukler(GraphRec& g, const PipeRec& line);
void MapVerticalUpFair(GraphRec& g, const PipeRec& line);
void MapVerticalUpDukler(GraphRec& g, const PipeRec& line);
void MapVerticalDownGolan(GraphRec& g, const PipeRec& line);

struct RegimeMap {
    const char* entry;  // the map list's text
    void (*draw)(GraphRec&, const PipeRec&);
    const char* help;  // what the list's hint shows
};
extern const std::array<RegimeMap, 5> kRegimeMaps;

// The Taitel-Dukler groups of a line: Martinelli X, F, T, and whether the point lies in the
// dispersed-bubble / intermittent region (there it is read against T).
struct TaitelDuklerGroups {
    double X = 0, F = 0, T = 0;
    bool byT = false;
};
TaitelDuklerGroups TaitelDuklerPoint(const PipeRec& line);

// The transition velocities of the vertical Taitel-Dukler map, m/s (sigma from Liq.SurAvg).
struct VerticalDuklerLines {
    double c = 0, Uann = 0, UDB = 0, U25 = 0, U50 = 0, U100 = 0, Dcrit = 0;
};
VerticalDuklerLines VerticalDuklerTransitions(const PipeRec& line);

// The surface tension the maps dialog stores for a typed text: its leading number, 62.4
// dyne/cm when that is not positive.
double MapSurfaceTension(const std::string& text);

}  // namespace nolv
