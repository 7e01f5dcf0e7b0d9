/*
 * Generates pipe networks for the benchmarks directly in the global project arrays. The square
 * grid, tree and ring builders reset the project through Fresh, while the plant grids leave the
 * layout to LayPlantGrid and pass it callbacks that make lines, feeds and products. Items are
 * joined by index: a line is created first, then its number is stored in the nozzles at its ends.
 * Indexes count from 1, and 0 means no line.
 */
#include <sys/resource.h>

#include <array>
#include <iterator>

#include "bench_networks.h"
#include "model/pipe_rec.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"

namespace nolv::bench {

// Sets liquid values at both ends as a starting point; FillLine and the BuildHcGrid callback
// overwrite what their fluid needs. Callers store the returned index in nozzles.
int32_t Line(double id, double len) {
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

// Pipe data entry 0 stays blank; entry 1 has the same roughness that Line writes as text.
void Fresh() {
    NewProject();
    gPipeData.assign(2, PipeDataRec{});
    gPipeData[1].Mat = "Steel";
    gPipeData[1].E = 4.57e-5;
    gCaseNo = "1";
    MaxIter = 300;
    soserror = 0.001;  // the default tolerance
    gDirData = (std::filesystem::temp_directory_path() / "nolv_bench").string() + "/";
}

int32_t Feed(int32_t line, const char* pin) {
    int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = line;
    gFeed[f].Pin.Input = pin;
    gFeed[f].DP.Input = "0";
    return f;
}

int32_t Product(int32_t line, const char* pout) {
    int32_t p = AddItem(Kind::Prod);
    gProd[p].Noz.Line = line;
    gProd[p].Pout.Input = pout;
    gProd[p].DP.Input = "0";
    return p;
}

// Sizes the junction array once, then copies entry 0 as the template into 1..count, appending the
// index to its number.
void FreshJunctions(int count) {
    Fresh();
    ResizeKind(Kind::Junc, count);
    for (int i = 1; i <= count; ++i) {
        gJunc[i] = gJunc[0];
        gJunc[i].Number = gJunc[0].Number + std::to_string(i);
    }
}

// Junctions are numbered row by row: with n = 3, row 1, column 2 is 1 * 3 + 2 + 1 = 6. That grid
// has 12 inner lines plus one feed line and one product line at opposite corners.
void BuildGrid(int n) {
    FreshJunctions(n * n);
    auto junc = [n](int r, int c) { return r * n + c + 1; };
    auto connect = [](int32_t line, int32_t from, int32_t to) {
        // A zero end is not a junction; the feed or product made afterwards names the line itself.
        if (from) AttachFree(gJunc[from].NozOut, line);
        if (to) AttachFree(gJunc[to].NozIn, line);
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

const char* FluidName(Fluid f) {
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

void FillLine(PipeRec& p, Fluid f) {
    // Water is the default. Gas changes just the liquid fraction, so its liquid fields keep the
    // water values.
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

// Integer division rounds the half up: n = 4 gives 2 * 2 = 4 products, n = 5 gives 3 * 3 = 9.
int32_t PlantGridProducts(int n) {
    return ((n + 1) / 2) * ((n + 1) / 2);
}

// Feeds fix the pressure and products the flow, so product pressures stay blank. The total is
// shared equally: 90 t/h on a grid of n = 5 puts 10 on each product line.
void BuildPlantGrid(int n, Fluid fluid, const char* feedKPag, double totalTph) {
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

// Lines carry one of two compositions, chosen by side; each set of fractions sums to 1.
void BuildHcGrid(int n, const std::string& lib) {
    const std::array<double, 5> left{0.2, 0.2, 0.2, 0.2, 0.2}, right{0.05, 0.15, 0.3, 0.3, 0.2};
    const std::string w = std::to_string(100.0 / PlantGridProducts(n));
    LayPlantGrid(
        n,
        [&](double id, double len, int side) {
            const int32_t i = Line(id, len);
            PipeRec& p = gPipe[static_cast<size_t>(i)];
            p.Liq.DenIn = p.Liq.DenOut = 620;
            p.Liq.ViscIn = p.Liq.ViscOut = 0.25;
            p.TempIn = p.TempOut = 40;
            p.PresIn = p.PresOut = 1400;
            const std::array<double, 5>& x = side ? right : left;
            for (size_t k = 0; k < x.size(); ++k) p.XTot[k + 1] = x[k];
            return i;
        },
        [](int32_t l, int) {
            gPipe[l].FTIn = 1;
            Feed(l, "1500");
        },
        [&w](int32_t l) {
            gPipe[l].Tot.Flow.Input = w;
            gProd[Product(l, "")].Pout.Input.clear();
        });
    gDirLib = lib;
    gKompNo.fill(0);
    // Propane, n-butane, n-pentane, n-hexane, n-heptane.
    const int32_t comps[] = {17, 18, 20, 23, 24};
    // Slots start at 1 and must follow the order of the fractions written to XTot above. The list
    // has to be complete before Komp_Load receives it.
    for (size_t k = 0; k < std::size(comps); ++k) gKompNo[k + 1] = comps[k];
    Komp_Load(gKompNo, gKomp, gKij);
    MethodFlash = "Nolv";
    MethodFlashK = "SRK";
    MethodFlashH = "SRK";
}

// Returns the new outlet line, not the valve, so that calls can be chained; PumpAfter does the
// same.
int32_t ValveAfter(int32_t inLine, const char* open, double id) {
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = inLine;
    gValve[v].Cv.Input = "400";
    gValve[v].Open.Input = open;
    gValve[v].Psat.Input = "-99";
    int32_t out = Line(id, 50);
    gValve[v].NozOut.Line = out;
    return out;
}

int32_t PumpAfter(int32_t inLine, const char* dp, double id) {
    int32_t p = AddItem(Kind::Pump);
    gPump[p].NozIn.Line = inLine;
    gPump[p].DP.Input = dp;
    int32_t out = Line(id, 20);
    gPump[p].NozOut.Line = out;
    return out;
}

// Each level doubles the branches and cuts the bore to 0.8 of the last. Depth 2 gives 3 junctions,
// 4 products, 10 valves and 7 pumps. Depth must not be negative, as the recursion stops only when
// level equals depth.
void BuildTree(int depth) {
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
            // The pump's outlet replaces the branch line here, so the valve below is placed after
            // the pump.
            if (level < 2) a = PumpAfter(a, "100", id);
            grow(ValveAfter(a, b == 1 ? "60" : "40", id), level + 1, id * 0.8);
        }
    };
    grow(l1, 0, 0.25);
}

// Needs n of at least 1, since tee 1 takes the feed. Tees 2 to n each discharge through a narrow
// branch, which makes 2n lines in all.
void BuildRing(int n) {
    Fresh();
    ResizeKind(Kind::Tee, n);
    for (int i = 1; i <= n; ++i) {
        gTee[i] = gTee[0];
        gTee[i].Number = gTee[0].Number + std::to_string(i);
    }
    for (int i = 1; i <= n; ++i) {
        int32_t l = Line(0.4, 50);
        gTee[i].NozOut[3].Line = l;
        // The remainder closes the ring: with n = 4, tee 3 leads to 4 and tee 4 back to 1.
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

// Linux reports ru_maxrss in kilobytes. It is the peak of the whole process so far, so a small
// network measured after a large one still shows the larger figure.
double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace nolv::bench
