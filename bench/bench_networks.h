#pragma once
// The generated networks the benchmarks run: a grid of junctions, a tree of pumps, valves and
// junctions, and a ring main of tees, each between feeds and products, built into the project
// globals. Defined in build_networks.cpp, compiled once into nolv_bench_support.

#include <filesystem>
#include <functional>
#include <string>

#include "hydraulics/models/pipe_db.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"

namespace nolv {
struct PipeRec;
}

namespace nolv::bench {

// Answers every question, shows nothing.
class SilentHost : public Host {
  public:
    MsgAnswer MsgBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
        return MsgAnswer::OK;
    }
};

int32_t Line(double id, double len);
void Fresh();
int32_t Feed(int32_t line, const char* pin);
int32_t Product(int32_t line, const char* pout);

// A fresh project with count junctions, each a copy of the template numbered apart (a run
// refuses a number twice).
void FreshJunctions(int count);
// Puts line on the first free one of a junction's four inlets or outlets.
template <class Ports>
void AttachFree(Ports& ports, int32_t line) {
    for (int k = 1; k <= 4; ++k)
        if (ports[k].Line == 0) return void(ports[k].Line = line);
}

// n x n junctions; lines run right and down; the feed enters the top-left junction and the
// product leaves the bottom-right one. Unknowns 3n^2 - 2n + 6.
void BuildGrid(int n);

// Fluids of the plant grid. Water and the light liquid (no components) differ only in their
// numbers; the gas and the two-phase fluid take their vapour density from pressure, MW and Z.
enum class Fluid { kWater, kLightLiquid, kGas, kTwoPhase };

const char* FluidName(Fluid f);
void FillLine(PipeRec& p, Fluid f);

// The plant grid: n x n junctions joined by 0.1 m x 100 m lines running right and down; two
// feeds at `feedKPag` on the two top corners (0.2 m x 10 m lines); on every junction of odd
// row and odd column (counted from 1) a product at a fixed flow through a 0.05 m x 20 m line,
// `totalTph` in all. n = 42: 3,887 lines, 6,537 unknowns; n = 18: 695 lines, 1,185 unknowns;
// n = 46: 4,671 lines, 7,849 unknowns.
int32_t PlantGridProducts(int n);
// The plant grid's junctions and lines: `line(id, len, side)` makes a line (side 0 the left
// corner or the grid, 1 the right corner), `feed(line, side)` and `product(line)` put an item
// on the two corner feed lines and on every odd-row, odd-column product line.
template <class MakeLine, class AddFeed, class AddProduct>
void LayPlantGrid(int n, MakeLine line, AddFeed feed, AddProduct product) {
    FreshJunctions(n * n);
    auto junc = [n](int r, int c) { return r * n + c + 1; };
    auto attach = [](auto& ports, int32_t l) { AttachFree(ports, l); };
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (c + 1 < n) {
                const int32_t l = line(0.1, 100, 0);
                attach(gJunc[junc(r, c)].NozOut, l);
                attach(gJunc[junc(r, c + 1)].NozIn, l);
            }
            if (r + 1 < n) {
                const int32_t l = line(0.1, 100, 0);
                attach(gJunc[junc(r, c)].NozOut, l);
                attach(gJunc[junc(r + 1, c)].NozIn, l);
            }
        }
    for (int c : {0, n - 1}) {
        const int32_t l = line(0.2, 10, c == 0 ? 0 : 1);
        attach(gJunc[junc(0, c)].NozIn, l);
        feed(l, c == 0 ? 0 : 1);
    }
    for (int r = 0; r < n; r += 2)
        for (int c = 0; c < n; c += 2) {
            const int32_t l = line(0.05, 20, 0);
            attach(gJunc[junc(r, c)].NozOut, l);
            product(l);
        }
}

void BuildPlantGrid(int n, Fluid fluid, const char* feedKPag = "1500", double totalTph = 100);

// The plant grid of a light hydrocarbon liquid that the balance benchmarks run (bench_hmb's
// Mode1Grid and Mode3Grid) and the tests run through nolv-run: lines of propane to n-heptane
// (SRK) at 40 C and 1400 kPag, 620 kg/m3; the left feed 0.2 of each, the right one 0.05, 0.15,
// 0.3, 0.3 and 0.2, both at 1500 kPag (TP); the products 100 t/h in all. The components are
// read from the library folder `lib`.
void BuildHcGrid(int n, const std::string& lib);

// A pump feeding a binary tree of depth d: every branch is line - valve - line, with a
// booster pump ahead of the valve on the two top levels and a second valve ahead of every
// product.
int32_t ValveAfter(int32_t inLine, const char* open, double id);
int32_t PumpAfter(int32_t inLine, const char* dp, double id);
void BuildTree(int depth);

// A ring of n tees: run connections 1 (in) and 3 (out) chain the ring; the feed enters tee 1's
// branch, every other tee's branch line ends in a product.
void BuildRing(int n);

// The process's peak memory so far, in MB.
double PeakMB();

}  // namespace nolv::bench
