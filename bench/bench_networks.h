#pragma once
// The generated networks the benchmarks run: a grid of junctions, a tree of pumps, valves and
// junctions, and a ring main of tees, each between feeds and products, built into the project
// globals. Header-only: every benchmark program includes it once.

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "hydraulics/models/pipe_db.h"
#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "platform/host.h"

namespace nolv::bench {

// Answers every question, shows nothing.
class SilentHost : public Host {
  public:
    MsgAnswer MsgBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
        return MsgAnswer::OK;
    }
};

inline int32_t Line(double id, double len) {
    int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[i];
    p.Geom.Sch = "ID";
    p.Geom.ID.Input = std::to_string(id);
    p.Geom.Len = len;
    p.Geom.Eps.Input = "4.57E-05";
    p.LFIn = p.LFOut = 1;
    p.Liq.DenIn = p.Liq.DenOut = 1000;
    p.Liq.ViscIn = p.Liq.ViscOut = 1;
    p.OutIn = -1;
    return i;
}

inline void Fresh() {
    NewProject();
    gPipeData.assign(2, PipeDataRec{});
    gPipeData[1].Mat = "Steel";
    gPipeData[1].E = 4.57e-5;
    gCaseNo = "1";
    MaxIter = 300;
    soserror = 0.001;  // the default tolerance
    gDirData = (std::filesystem::temp_directory_path() / "nolv_bench").string() + "/";
}

inline int32_t Feed(int32_t line, const char* pin) {
    int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = line;
    gFeed[f].Pin.Input = pin;
    gFeed[f].DP.Input = "0";
    return f;
}

inline int32_t Product(int32_t line, const char* pout) {
    int32_t p = AddItem(Kind::Prod);
    gProd[p].Noz.Line = line;
    gProd[p].Pout.Input = pout;
    gProd[p].DP.Input = "0";
    return p;
}

// n x n junctions; lines run right and down; the feed enters the top-left junction and the
// product leaves the bottom-right one. Unknowns 3n^2 - 2n + 6.
inline void BuildGrid(int n) {
    Fresh();
    auto junc = [n](int r, int c) { return r * n + c + 1; };
    ResizeKind(Kind::Junc, n * n);
    for (int i = 1; i <= n * n; ++i) {
        gJunc[i] = gJunc[0];
        gJunc[i].Number = gJunc[0].Number + std::to_string(i);  // a run refuses a number twice
    }
    auto connect = [](int32_t line, int32_t from, int32_t to) {
        auto attach = [](auto& ports, int32_t l) {
            for (int k = 1; k <= 4; ++k)
                if (ports[k].Line == 0) return void(ports[k].Line = l);
        };
        if (from) attach(gJunc[from].NozOut, line);
        if (to) attach(gJunc[to].NozIn, line);
    };
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            if (c + 1 < n) connect(Line(0.1, 100), junc(r, c), junc(r, c + 1));
            if (r + 1 < n) connect(Line(0.1, 100), junc(r, c), junc(r + 1, c));
        }
    int32_t in = Line(0.3, 10), out = Line(0.3, 10);
    connect(in, 0, junc(0, 0));
    connect(out, junc(n - 1, n - 1), 0);
    Feed(in, "1000");
    Product(out, "100");
}

// Fluids of the plant grid. Water and the light liquid (no components) differ only in their
// numbers; the gas and the two-phase fluid take their vapour density from pressure, MW and Z.
enum class Fluid { kWater, kLightLiquid, kGas, kTwoPhase };

inline const char* FluidName(Fluid f) {
    switch (f) {
        case Fluid::kWater:
            return "water";
        case Fluid::kLightLiquid:
            return "light liquid";
        case Fluid::kGas:
            return "gas";
        case Fluid::kTwoPhase:
            return "two-phase";
    }
    return "";
}

inline void FillLine(PipeRec& p, Fluid f) {
    double lf = 1, den = 998, visc = 1;
    if (f == Fluid::kLightLiquid) den = 620, visc = 0.25;
    if (f == Fluid::kGas) lf = 0;
    if (f == Fluid::kTwoPhase) lf = 0.5, den = 620, visc = 0.25;
    p.LFIn = p.LFOut = lf;
    p.Liq.DenIn = p.Liq.DenOut = den;
    p.Liq.ViscIn = p.Liq.ViscOut = visc;
    p.Liq.SurIn = p.Liq.SurOut = 20;
    p.TempIn = p.TempOut = 40;
    p.Vap.MWIn = p.Vap.MWOut = 20;
    p.Vap.ZIn = p.Vap.ZOut = 0.9;
    p.Vap.ViscIn = p.Vap.ViscOut = 0.012;
    p.Vap.KIn = p.Vap.KOut = 1.3;
}

// The plant grid: n x n junctions joined by 0.1 m x 100 m lines running right and down; two
// feeds at `feedKPag` on the two top corners (0.2 m x 10 m lines); on every junction of odd
// row and odd column (counted from 1) a product at a fixed flow through a 0.05 m x 20 m line,
// `totalTph` in all. n = 42: 3,887 lines, 6,537 unknowns; n = 18: 695 lines, 1,185 unknowns;
// n = 46: 4,671 lines, 7,849 unknowns.
inline int32_t PlantGridProducts(int n) {
    return ((n + 1) / 2) * ((n + 1) / 2);
}
// The plant grid's junctions and lines: `line(id, len, side)` makes a line (side 0 the left
// corner or the grid, 1 the right corner), `feed(line, side)` and `product(line)` put an item
// on the two corner feed lines and on every odd-row, odd-column product line.
template <class MakeLine, class AddFeed, class AddProduct>
void LayPlantGrid(int n, MakeLine line, AddFeed feed, AddProduct product) {
    Fresh();
    auto junc = [n](int r, int c) { return r * n + c + 1; };
    ResizeKind(Kind::Junc, n * n);
    for (int i = 1; i <= n * n; ++i) {
        gJunc[i] = gJunc[0];
        gJunc[i].Number = gJunc[0].Number + std::to_string(i);  // a run refuses a number twice
    }
    auto attach = [](auto& ports, int32_t l) {
        for (int k = 1; k <= 4; ++k)
            if (ports[k].Line == 0) return void(ports[k].Line = l);
    };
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

inline void BuildPlantGrid(int n, Fluid fluid, const char* feedKPag = "1500",
                           double totalTph = 100) {
    const std::string each = std::to_string(totalTph / PlantGridProducts(n));
    LayPlantGrid(
        n,
        [fluid](double id, double len, int) {
            const int32_t i = Line(id, len);
            FillLine(gPipe[i], fluid);
            return i;
        },
        [feedKPag](int32_t l, int) { Feed(l, feedKPag); },
        [&each](int32_t l) {
            gPipe[l].Tot.Flow.Input = each;
            const int32_t p = AddItem(Kind::Prod);
            gProd[p].Noz.Line = l;
            gProd[p].DP.Input = "0";
            gProd[p].Pin.Input = gProd[p].Pout.Input = "";
        });
}

// A pump feeding a binary tree of depth d: every branch is line - valve - line, with a
// booster pump ahead of the valve on the two top levels and a second valve ahead of every
// product.
inline int32_t ValveAfter(int32_t inLine, const char* open, double id) {
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = inLine;
    gValve[v].Cv.Input = "400";
    gValve[v].Open.Input = open;
    gValve[v].Psat.Input = "-99";
    int32_t out = Line(id, 50);
    gValve[v].NozOut.Line = out;
    return out;
}

inline int32_t PumpAfter(int32_t inLine, const char* dp, double id) {
    int32_t p = AddItem(Kind::Pump);
    gPump[p].NozIn.Line = inLine;
    gPump[p].DP.Input = dp;
    int32_t out = Line(id, 20);
    gPump[p].NozOut.Line = out;
    return out;
}

inline void BuildTree(int depth) {
    Fresh();
    int32_t l0 = Line(0.3, 20);
    Feed(l0, "100");
    int32_t l1 = PumpAfter(l0, "900", 0.3);
    std::function<void(int32_t, int, double)> grow = [&](int32_t inLine, int level, double id) {
        if (level == depth) {
            Product(ValveAfter(inLine, "80", id), "50");
            return;
        }
        int32_t j = AddItem(Kind::Junc);
        gJunc[j].NozIn[1].Line = inLine;
        for (int b = 1; b <= 2; ++b) {
            int32_t a = Line(id, 50);
            gJunc[j].NozOut[b].Line = a;
            if (level < 2) a = PumpAfter(a, "100", id);
            grow(ValveAfter(a, b == 1 ? "60" : "40", id), level + 1, id * 0.8);
        }
    };
    grow(l1, 0, 0.25);
}

// A ring of n tees: run connections 1 (in) and 3 (out) chain the ring; the feed enters tee 1's
// branch, every other tee's branch line ends in a product.
inline void BuildRing(int n) {
    Fresh();
    ResizeKind(Kind::Tee, n);
    for (int i = 1; i <= n; ++i) {
        gTee[i] = gTee[0];
        gTee[i].Number = gTee[0].Number + std::to_string(i);
    }
    for (int i = 1; i <= n; ++i) {
        int32_t l = Line(0.4, 50);
        gTee[i].NozOut[3].Line = l;
        gTee[i % n + 1].NozIn[1].Line = l;
    }
    int32_t in = Line(0.4, 10);
    gTee[1].NozIn[2].Line = in;
    Feed(in, "800");
    for (int i = 2; i <= n; ++i) {
        int32_t b = Line(0.01, 30);
        gTee[i].NozOut[2].Line = b;
        Product(b, "700");
    }
}

// The process's peak memory so far, in MB.
inline double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace nolv::bench
