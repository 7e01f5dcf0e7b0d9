/*
 * Names the flow pattern of a two-phase line by placing its average conditions on several maps and
 * storing one text label per map in the line's record. PipeFlowRegime first resets the labels,
 * then works each map in a ModelStep of its own, so that a fault on one map leaves the others
 * their labels. Fair, Taitel-Dukler vertical and Golan-Stenning compare against formulas or
 * straight lines. Mandhane and Taitel-Dukler horizontal test polygons held in logarithms, built
 * once and searched by PointInPolygon.
 */
#include "hydraulics/models/flow_regime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "hydraulics/models/flow_common.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "shared/format_num.h"

namespace nolv {

namespace {
constexpr std::string_view kFault = "Error! In pipe flow regime function = ";
constexpr double kG = 9.81;
// Smallest bore, m, a map is worked for; at or below it the labels stay "-".
constexpr double kMinD = 1e-6;
constexpr double kFtPerM = 3.2808;

// A map boundary as vertices in the map's own coordinates; the maps test natural logarithms.
template <size_t N>
struct Polygon {
    std::array<double, N> x{}, y{};
    // Vertices come in plain units and must be above 0, since their logarithms are stored. Edges
    // are therefore straight on log-log axes, and the point given to Contains must be in
    // logarithms too.
    Polygon(const std::array<double, N>& vx, const std::array<double, N>& vy) {
        for (size_t i = 0; i < N; ++i) {
            x[i] = std::log(vx[i]);
            y[i] = std::log(vy[i]);
        }
    }
    bool Contains(double lx, double ly) const { return PointInPolygon(lx, ly, x, y); }
};

// Mandhane map, (Vsg, Vsl) in ft/s; a later polygon overrides an earlier one.
struct MandhaneMap {
    Polygon<6> bubble{{0.01, 3.1, 2.2, 2.4, 4.5, 0.01}, {14.1, 14.1, 2.3, 1.2, 0.5, 0.5}};
    Polygon<6> stratified{{0.01, 4.5, 7.5, 11.2, 33, 0.01}, {0.5, 0.5, 0.32, 0.18, 0.01, 0.01}};
    // Neighbouring regions share their vertices, so the five polygons tile the rectangle
    // 0.01..1000 by 0.01..14.1 without gaps. Moving a vertex here means moving it in the adjoining
    // polygon as well.
    Polygon<10> slug{{3.1, 225, 126, 38, 36, 40, 7.5, 4.5, 2.4, 2.2},
                     {14.1, 14.1, 4.0, 0.62, 0.45, 0.32, 0.32, 0.5, 1.2, 2.3}};
    Polygon<6> wave{{7.5, 40, 57, 67, 33, 11.2}, {0.32, 0.32, 0.1, 0.01, 0.01, 0.18}};
    Polygon<9> annular{{67, 57, 40, 36, 38, 126, 225, 1000, 1000},
                       {0.01, 0.1, 0.32, 0.45, 0.62, 4.0, 14.1, 14.1, 0.01}};
};

// Taitel-Dukler horizontal map: stratified in (X, F), dispersed bubble in (X, T).
struct DuklerMap {
    Polygon<10> stratified{{1e-6, 1e-6, 0.001, 0.01, 0.1, 1, 1.6, 10, 50, 50},
                           {1e-6, 2.054, 2.054, 1.523, 0.905, 0.237, 0.141, 0.0151, 0.001, 1e-6}};
    // Starts at X = 1.6, where PipeFlowRegime stops answering "Annular-Dispersed".
    Polygon<8> bubble{{1e6, 1.6, 1.6, 10, 100, 1000, 10000, 1e6},
                      {1e6, 1e6, 1.29, 1.011, 0.642, 0.293, 0.1, 0.1}};
};

// The local static is built on the first call, thread-safely, so the logarithms of the vertices
// are taken once.
const MandhaneMap& Mandhane() {
    static const MandhaneMap map;
    return map;
}
const DuklerMap& Dukler() {
    static const DuklerMap map;
    return map;
}

// ln G on the straight line (in ln X, ln G) through two points of the Fair map.
bool OnOrBelow(double lx, double lg, double x1, double g1, double x2, double g2) {
    const double lx1 = std::log(x1), lx2 = std::log(x2);
    const double lg1 = std::log(g1), lg2 = std::log(g2);
    // The line runs on past both points. Through (0.15, 200) and (3.2, 3), X = 1 gives a limit of
    // G = 14.8 or so.
    return lg <= lg1 + (lx - lx1) * (lg2 - lg1) / (lx2 - lx1);
}

// Single-phase gradient, Pa/m, of one phase flowing alone.
double PhaseGradient(const PipeRec& line, double w, double rho, double mu, double d) {
    const double re = Re(w, d, line.Geom.IDH.Calc, mu);
    const double f = PipeF(line.Geom.Eps.Calc, line.Geom.IDH.Calc, re);
    // The factor is 1000 times kRFromK, for Pa instead of kPa. K of one metre is f / d, which
    // turns D^4 into d^5. A phase without flow gives 0.
    return Div(Div(0.06254 * f * w * w, rho), Pow(d, 5));
}
}  // namespace

bool PointInPolygon(double x, double y, std::span<const double> xs, std::span<const double> ys) {
    const size_t n = std::min(xs.size(), ys.size());
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + 1 == n ? 0 : i + 1;
        // One end counts as above when its y equals the point's, so a vertex at the point's height
        // is not counted twice. Horizontal edges never pass this test, which keeps the division
        // below from meeting a zero height.
        if ((ys[i] >= y) != (ys[j] >= y)) {
            const double xc = xs[i] + (y - ys[i]) / (ys[j] - ys[i]) * (xs[j] - xs[i]);
            // Counts only crossings to the left of the point; an odd number means inside. For a
            // square 0..2 and the point (1, 1), the edge at x = 0 toggles and the one at x = 2
            // does not.
            if (xc < x) inside = !inside;
        }
    }
    return inside;
}

void PipeFlowRegime(PipeRec& line) {
    // Set before any return, so that labels of an earlier pass don't survive on a line that is now
    // single-phase.
    line.RegH1 = line.RegH2 = line.RegV1 = line.RegV2 = line.RegD = "-";
    if (!IsTwoPhase(line.LFAvg)) return;

    // Flows may be negative against the drawing direction; the maps and the roots and powers below
    // need magnitudes.
    const double wl = std::fabs(line.Liq.Flow), wg = std::fabs(line.Vap.Flow);
    const double w = std::fabs(line.Tot.Flow.Calc);
    const double rhoL = line.Liq.DenAvg, rhoG = line.Vap.DenAvg;
    const double muL = line.Liq.ViscAvg, muG = line.Vap.ViscAvg;
    const double d = line.Geom.ID.Calc;
    const double sigma = line.Liq.SurAvg / 1000;  // N/m

    // Fair, vertical up: mass flux against the Lockhart-Martinelli-type parameter.
    if (wg != 0 && wl != 0 && d > kMinD && rhoG > 0 && muL > 0) {
        ModelStep(kFault, [&] {
            const double g = Div(w / 13.805, d * d);
            const double x =
                Pow(Div(wg, wl), 0.9) * Sqrt(Div(rhoL, rhoG)) * Pow(Div(muG, muL), 0.1);
            const double lx = Log(x), lg = Log(g);
            // The three boundaries are tried from the lowest up, so each test relies on the
            // earlier ones having failed. At X = 1 they lie near G = 14.8, 93 and 523: G = 50 is
            // "Slug", G = 600 is "Mist".
            if (OnOrBelow(lx, lg, 0.15, 200, 3.2, 3)) {
                line.RegV1 = "Bubble";
            } else if (OnOrBelow(lx, lg, 0.54, 200, 16, 3)) {
                line.RegV1 = "Slug";
            } else if (OnOrBelow(lx, lg, 2.6, 200, 60, 8.5)) {
                line.RegV1 = "Annular";
            } else {
                line.RegV1 = "Mist";
            }
        });
    }

    // Taitel-Dukler, vertical up.
    if (rhoL > 0 && d > kMinD && rhoG > 0 && muL > 0 && rhoL > rhoG) {
        ModelStep(kFault, [&] {
            const double vsl = Velocity(wl, rhoL, d), vsg = Velocity(wg, rhoG, d);
            const double drho = rhoL - rhoG;
            const double ub = 1.15 * Pow(Div(drho * kG * sigma, rhoL * rhoL), 0.25);
            const double vga = 3.1 * Pow(Div(drho * kG * sigma, rhoG * rhoG), 0.25);
            const double vdb = 4 * Pow(d, 0.429) * Pow(Div(sigma, rhoL), 0.089) *
                               Pow(Div(1000 * rhoL, muL), 0.072) * Pow(Div(drho * kG, rhoL), 0.446);
            const double dc = 4.36 * 4.36 * Sqrt(Div(drho * sigma / kG, rhoL * rhoL));
            const double le = 40.6 * (Div(vsg + vsl, Sqrt(kG * d)) + 0.22);
            // Tested first: above this gas velocity the pattern is annular whatever the liquid
            // flow.
            if (vsg >= vga) {
                line.RegV2 = "Annular";
            } else if (vsl >= vdb - vsg && vsl >= 0.923 * vsg) {
                line.RegV2 = "Dispersed-Bubble";
            } else if (vsg <= (vsl + ub) / 3) {
                // Low gas flow keeps bubbles apart only in a bore of at least dc; in a narrower
                // one they join into slugs.
                line.RegV2 = d < dc ? "Slug" : "Bubble";
            } else {
                // The pattern depends on the length of the run, so the label carries the limit.
                // With vsg + vsl = 4 m/s in a 0.1 m bore, le is about 173 diameters.
                line.RegV2 = "Slug if L/D > " + FormatNum(le, 3, 9);
            }
        });
    }

    // Golan-Stenning, vertical down.
    if (d > kMinD) {
        ModelStep(kFault, [&] {
            const double vsl = Velocity(wl, rhoL, d), vsg = Velocity(wg, rhoG, d);
            // Straight line through (vsl, vsg) = (0.4, 0) and (2.0, 1.6); the next one runs
            // through (0.2, 0) and (1.72, 2.0). At vsl = 1 m/s, plug flow reaches up to vsg = 0.6
            // and oscillating flow up to about 1.05.
            if (vsg <= (vsl - 0.4) * (0 - 1.6) / (0.4 - 2.0)) {
                line.RegD = "Plug/Bubble";
            } else if (vsg <= (vsl - 0.2) * (0 - 2.0) / (0.2 - 1.72)) {
                line.RegD = "Oscillating";
            } else {
                line.RegD = "Annular/Mist";
            }
        });
    }

    // Mandhane, horizontal: superficial velocities in ft/s.
    if (d > kMinD) {
        ModelStep(kFault, [&] {
            const double vsl = std::max(kFtPerM * Velocity(wl, rhoL, d), 0.011);
            // Both velocities are held just inside the outer edges of the polygons. A phase at
            // rest would otherwise have no logarithm, and a very fast gas would fall outside every
            // region.
            const double vsg = std::min(std::max(kFtPerM * Velocity(wg, rhoG, d), 0.011), 999.0);
            if (vsl >= 14.1) {
                line.RegH1 = "Dispersed";
                return;
            }
            const double lx = std::log(vsg), ly = std::log(vsl);
            const MandhaneMap& map = Mandhane();
            // Not an else chain: where regions meet, the last polygon that contains the point
            // gives the label.
            if (map.bubble.Contains(lx, ly)) line.RegH1 = "Bubble";
            if (map.stratified.Contains(lx, ly)) line.RegH1 = "Stratified";
            if (map.slug.Contains(lx, ly)) line.RegH1 = "Slug";
            if (map.wave.Contains(lx, ly)) line.RegH1 = "Wave";
            if (map.annular.Contains(lx, ly)) line.RegH1 = "Annular/Mist";
        });
    }

    // Taitel-Dukler, horizontal.
    if (rhoL > 0 && d > kMinD && rhoG > 0 && wg > 1e-6 && rhoL > rhoG) {
        ModelStep(kFault, [&] {
            const double vsg = Velocity(wg, rhoG, d);
            const double drho = rhoL - rhoG;
            const double pl = PhaseGradient(line, wl, rhoL, muL, d);
            const double pg = PhaseGradient(line, wg, rhoG, muG, d);
            // Both gradients are in Pa/m, as is drho * kG below, so x and t are dimensionless. The
            // check on wg above keeps the gas gradient from being 0 here.
            const double x = Sqrt(Div(pl, pg));
            const double f = Sqrt(Div(vsg * vsg * rhoG, drho * kG * d));
            const double t = Sqrt(Div(pl, drho * kG));
            const DuklerMap& map = Dukler();
            // Stratified goes first because its polygon spans both sides of X = 1.6; the remaining
            // tests only divide what is left.
            if (map.stratified.Contains(Log(x), Log(f))) {
                line.RegH2 = "Stratified";
            } else if (x <= 1.6) {
                line.RegH2 = "Annular-Dispersed";
            } else if (map.bubble.Contains(Log(x), Log(t))) {
                line.RegH2 = "Dispersed-Bubble";
            } else {
                line.RegH2 = "Intermittent";
            }
        });
    }
}

}  // namespace nolv
