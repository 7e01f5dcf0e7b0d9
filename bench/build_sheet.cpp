/*
 * Lays out a rectangular grid of junctions and pipes with invented pressures and flows, so that a
 * sheet full of result labels can be drawn without solving anything. It replaces the current
 * project, and places all junctions before the pipes that refer to them by index.
 */
#include <string>

#include "bench_sheet.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "shared/units.h"

namespace nolv::bench {

void BuildDrawnGrid(int cols, int rows) {
    NewProject();
    std::string units = "Metric";
    SetUnitSet(units);
    // Junctions start 1500 in from the edge, which leaves two cells plus 1500 beyond the last
    // column.
    gDrawPage.Width = static_cast<float>(cols + 1) * kSheetCell + 3000;
    gDrawPage.Height = static_cast<float>(rows + 1) * kSheetCell + 3000;
    gDrawPage.Margin = 720;
    gDwgBorder = kTrue;
    gGridShow = kTrue;
    gGridSize = 100;
    gDataFile = "/home/engineer/projects/large_grid.hnx";
    gTitle.Company[0] = "Nolv Process Engineering";
    gTitle.Project[0] = "Large grid";
    ViewPres = ViewFlow = ViewdP = kTrue;
    gTagMode = "Result";

    // Relies on AddItem numbering the junctions from 1 in the row-by-row order of the loop below.
    auto junc = [cols](int r, int c) { return r * cols + c + 1; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int32_t j = AddItem(Kind::Junc);
            JuncRec& J = gJunc[static_cast<size_t>(j)];
            J.NozIn[1].X = 1500 + static_cast<float>(c) * kSheetCell;
            J.NozIn[1].Y = 1500 + static_cast<float>(r) * kSheetCell;
            J.Pres.Calc = 900.0 - 0.37 * j;
            J.Ikon.LblShow = kTrue;
            J.Sel = 0;
        }
    // Right and down; the ports fill from 1 in the order the pipes arrive.
    auto attach = [](auto& ports, int32_t line) {
        // A fifth line would be dropped silently, but this grid needs at most two ports each way.
        for (size_t k = 1; k <= 4; ++k)
            if (ports[k].Line == 0) return void(ports[k].Line = line);
    };
    auto connect = [&](int32_t from, int32_t to) {
        const int32_t i = AddItem(Kind::Pipe);
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        p.Bend = 1;
        p.Liq.Flow = 0.125 * i + 3;
        p.LFAvg = 1;
        // Same formula as the junction pressures, so a pipe from 1 to 2 runs from 899.63 to
        // 899.26.
        p.PresIn = 900.0 - 0.37 * from;
        p.PresOut = 900.0 - 0.37 * to;
        p.Ikon.LblShow = kTrue;
        for (auto& pt : p.Pt) pt.Sel = 0;
        p.Sel = 0;
        attach(gJunc[static_cast<size_t>(from)].NozOut, i);
        attach(gJunc[static_cast<size_t>(to)].NozIn, i);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Linking just right and down joins each neighbouring pair once: 3 columns by 2 rows
            // give 7 pipes.
            if (c + 1 < cols) connect(junc(r, c), junc(r, c + 1));
            if (r + 1 < rows) connect(junc(r, c), junc(r + 1, c));
        }
}

}  // namespace nolv::bench
