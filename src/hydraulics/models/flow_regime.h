#pragma once
// Flow-pattern labels of a two-phase line on five published maps: Mandhane (horizontal),
// Taitel-Dukler (horizontal and vertical up), Fair (vertical up) and Golan-Stenning (vertical
// down). The maps take velocity magnitudes, so a label never depends on the drawing direction.

#include <span>

namespace nolv {

struct PipeRec;

// Writes RegH1, RegH2, RegV1, RegV2 and RegD; "-" where a map is not evaluated (single-phase
// lines, or a map's preconditions fail).
void PipeFlowRegime(PipeRec& line);

// True when (x, y) lies inside the closed polygon (xs[i], ys[i]) (crossing count).
bool PointInPolygon(double x, double y, std::span<const double> xs, std::span<const double> ys);

}  // namespace nolv
