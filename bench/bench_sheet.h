#pragma once
// The large drawn sheet of the drawing and start-up benchmarks: a grid of junctions, each
// joined to its right and lower neighbour by a pipe, with result values on every item, so
// the result tags show numbers. 50 x 52 junctions give 2,600 junctions and 5,098 pipes (about
// 7,700 items). Defined in build_sheet.cpp, compiled once into nolv_bench_support.

namespace nolv::bench {

inline constexpr int kSheetCols = 50;
inline constexpr int kSheetRows = 52;
inline constexpr float kSheetCell = 1500;  // twips between junctions

// Builds the sheet into the project globals, nothing selected, result tags on.
void BuildDrawnGrid(int cols = kSheetCols, int rows = kSheetRows);

}  // namespace nolv::bench
