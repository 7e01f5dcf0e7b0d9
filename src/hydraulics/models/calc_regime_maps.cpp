#include "hydraulics/models/calc_regime_maps.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "hydraulics/models/calc_common.h"
#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/flow_regime.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"

namespace nolv {
namespace {

constexpr double kG = 9.81;
constexpr double kFtPerM = 3.2808;
constexpr char kNotRun[] = "Error ! Hydraulics not run.";

using Pt = std::pair<float, float>;

// A failed step keeps the quantity's previous value.
void Keep(double& slot, double v) {
    if (std::isfinite(v)) slot = v;
}

void Axis(GraphRec& g, bool y, const char* label, const char* units, const char* scale, float lo,
          float hi, int16_t majors, int16_t minors) {
    if (y) {
        g.YLabel = label, g.YUnits = units, g.YScale = scale;
        g.YMin = lo, g.YMax = hi, g.YMajor = majors, g.YMinor = minors;
    } else {
        g.XLabel = label, g.XUnits = units, g.XScale = scale;
        g.XMin = lo, g.XMax = hi, g.XMajor = majors, g.XMinor = minors;
    }
}

void Series(GraphRec& g, int k, std::initializer_list<Pt> pts, int16_t width = 3,
            float color = kGraphGrey, int16_t drawStyle = 0) {
    SeriesRec& s = g.Series[static_cast<size_t>(k)];
    s.Color = color;
    s.Width = width;
    s.DrawStyle = drawStyle;
    s.Count = 0;
    for (const Pt& p : pts) {
        if (s.Count >= kGraphMaxPoints) break;
        ++s.Count;
        s.X[static_cast<size_t>(s.Count)] = p.first;
        s.Y[static_cast<size_t>(s.Count)] = p.second;
    }
    if (k > g.SeriesCount) g.SeriesCount = static_cast<int16_t>(k);
}

void Note(GraphRec& g, int n, const char* text, float x, float y) {
    NoteRec& r = g.Note[static_cast<size_t>(n)];
    r.Text = text;
    r.X = x;
    r.Y = y;
    if (n > g.NoteCount) g.NoteCount = static_cast<int16_t>(n);
}

// Series 1 gets the point; a point off the axes is told and drawn on the nearest edge.
void Point(GraphRec& g, double x, double y) {
    SeriesRec& s = g.Series[1];
    s.Style = "Point";
    s.Color = 0;
    s.Count = 1;
    s.X[1] = static_cast<float>(x);
    s.Y[1] = static_cast<float>(y);
    if (g.SeriesCount < 1) g.SeriesCount = 1;
    if (s.X[1] > g.XMax || s.X[1] < g.XMin || s.Y[1] > g.YMax || s.Y[1] < g.YMin) {
        calc::Tell("Error ! Data out of range, show at min/max.");
        s.X[1] = MinS(g.XMax, MaxS(g.XMin, s.X[1]));
        s.Y[1] = MinS(g.YMax, MaxS(g.YMin, s.Y[1]));
    }
}

// Series 1 without a point.
void NoPoint(GraphRec& g, const char* message) {
    calc::Tell(message);
    g.Series[1].Style = "Point";
    g.Series[1].Count = 0;
    if (g.SeriesCount < 1) g.SeriesCount = 1;
}

double Superficial(double w, double den, double id) {
    return Velocity(w, den, id);
}

bool HasResult(const PipeRec& p) {
    return p.Geom.ID.Calc > 1e-6;
}

}  // namespace

void MapHorizontalMandane(GraphRec& g, const PipeRec& p) {
    Axis(g, true, "Vliq", "(ft/s)", "Log", 0.01f, 100, 4, 9);
    Axis(g, false, "Vgas", "(ft/s)", "Log", 0.1f, 1000, 4, 9);
    Series(g, 2, {{0.1f, 14.1f}, {3.1f, 14.1f}, {225, 14.1f}});
    Series(g, 3, {{0.1f, 0.5f}, {4.2f, 0.5f}});
    Series(g, 4,
           {{33, 0.01f},
            {11.2f, 0.18f},
            {7.5f, 0.32f},
            {4.5f, 0.5f},
            {2.4f, 1.2f},
            {2.2f, 2.3f},
            {3.1f, 14.1f}});
    Series(g, 5,
           {{67, 0.01f},
            {57, 0.1f},
            {40, 0.32f},
            {36, 0.45f},
            {38, 0.62f},
            {126, 4},
            {225, 14.1f},
            {250, 20}});
    Series(g, 6, {{7.5f, 0.32f}, {40, 0.32f}});
    Note(g, 1, "Stratified", 0.2f, 0.1f);
    Note(g, 2, "Bubble", 0.2f, 6);
    Note(g, 3, "Wave", 25, 0.08f);
    Note(g, 4, "Slug", 9, 4);
    Note(g, 5, "Dispersed", 1, 50);
    Note(g, 6, "Mist", 100, 0.2f);
    Note(g, 7, "Annular", 100, 0.6f);
    if (!HasResult(p)) return NoPoint(g, kNotRun);
    const double id = p.Geom.ID.Calc;
    Point(g, Superficial(p.Vap.Flow, p.Vap.DenAvg, id) * kFtPerM,
          Superficial(p.Liq.Flow, p.Liq.DenAvg, id) * kFtPerM);
}

void MapVerticalDownGolan(GraphRec& g, const PipeRec& p) {
    Axis(g, true, "Vgas", "(m/s)", "Linear", 0, 10, 5, 4);
    Axis(g, false, "Vliq", "(m/s)", "Linear", 0, 3, 6, 5);
    Series(g, 2, {{0.2f, 0}, {1.72f, 2.0f}}, 2);
    Series(g, 3, {{0.4f, 0}, {2.0f, 1.6f}}, 2);
    Series(g, 4, {{1.72f, 2.0f}, {3.0f, 3.68f}}, 2, 0, 2);
    Series(g, 5, {{2.0f, 1.6f}, {3.0f, 2.6f}}, 2, 0, 2);
    Note(g, 1, "Annular", 0.4f, 4);
    Note(g, 2, "Mist", 0.4f, 3.3f);
    Note(g, 3, "Oscillating", 2, 2.5f);
    Note(g, 4, "Plug", 2.5f, 1.7f);
    Note(g, 5, "Bubble", 2.5f, 1.0f);
    if (!HasResult(p)) return NoPoint(g, kNotRun);
    const double id = p.Geom.ID.Calc;
    Point(g, Superficial(p.Liq.Flow, p.Liq.DenAvg, id), Superficial(p.Vap.Flow, p.Vap.DenAvg, id));
}

void MapVerticalUpFair(GraphRec& g, const PipeRec& p) {
    Axis(g, true, "Vmass", "(lb/s.ft2)", "Log", 1, 1000, 3, 9);
    Axis(g, false, "1/ X", "(Ratio)", "Log", 0.1f, 100, 3, 9);
    Series(g, 2, {{0.15f, 200}, {3.2f, 3}});
    Series(g, 3, {{0.54f, 200}, {16, 3}});
    Series(g, 4, {{2.6f, 200}, {60, 8.5f}});
    Series(g, 5, {{0.54f, 200}, {0.172f, 800}}, 3, kGraphGrey, 2);
    Series(g, 6, {{2.6f, 200}, {0.676f, 800}}, 3, kGraphGrey, 2);
    Note(g, 1, "Bubble", 0.15f, 30);
    Note(g, 2, "Slug", 0.8f, 40);
    Note(g, 3, "Annular", 3, 50);
    Note(g, 4, "Mist", 18, 60);
    if (p.Vap.Flow == 0 || p.Liq.Flow == 0 || !HasResult(p) || p.Vap.DenAvg <= 0 ||
        p.Liq.ViscAvg <= 0)
        return NoPoint(g, "Error ! Single phase flow or hydraulics not run.");
    const double id = p.Geom.ID.Calc;
    double y = 0, x = 0;
    Keep(y, std::fabs(p.Tot.Flow.Calc / 13.805 / (id * id)));
    Keep(x, std::pow(p.Vap.Flow / p.Liq.Flow, 0.9) * std::pow(p.Liq.DenAvg / p.Vap.DenAvg, 0.5) *
                std::pow(p.Vap.ViscAvg / p.Liq.ViscAvg, 0.1));
    Point(g, x, y);
}

TaitelDuklerGroups TaitelDuklerPoint(const PipeRec& p) {
    TaitelDuklerGroups t;
    const double rhoL = p.Liq.DenAvg, rhoG = p.Vap.DenAvg, d = p.Geom.ID.Calc;
    const double idh = p.Geom.IDH.Calc, eps = p.Geom.Eps.Calc;
    const double vsg = Superficial(p.Vap.Flow, rhoG, d);
    auto gradient = [&](double w, double visc, double rho) {
        double re = 0, f = 0, dp = 0;
        Keep(re, Re(w, d, idh, visc));
        Keep(f, PipeF(eps, idh, re));
        Keep(dp, 0.06254 * f * w * w / rho / std::pow(d, 5));
        return dp;
    };
    const double dpl = gradient(p.Liq.Flow, p.Liq.ViscAvg, rhoL);
    const double dpg = gradient(p.Vap.Flow, p.Vap.ViscAvg, rhoG);
    Keep(t.X, std::sqrt(dpl / dpg));
    Keep(t.F, std::sqrt(vsg * vsg * rhoG / (rhoL - rhoG) / kG / d));
    Keep(t.T, std::sqrt(dpl / (rhoL - rhoG) / kG));
    // Right of X = 1.6 and above the stratified / annular boundary.
    static const double xs[] = {1e6, 1e6, 1.6, 1.6, 10, 50, 50};
    static const double ys[] = {1e-6, 1e6, 1e6, 0.141, 0.0151, 0.001, 1e-6};
    std::array<double, 7> lx{}, ly{};
    for (size_t i = 0; i < lx.size(); ++i) {
        lx[i] = std::log(xs[i]);
        ly[i] = std::log(ys[i]);
    }
    if (t.X > 0 && t.F > 0) t.byT = PointInPolygon(std::log(t.X), std::log(t.F), lx, ly);
    return t;
}

void MapHorizontalDukler(GraphRec& g, const PipeRec& p) {
    Axis(g, true, "T", "F", "Log", 0.001f, 10, 4, 9);
    Axis(g, false, "X", "", "Log", 0.001f, 10000, 7, 9);
    Series(g, 2,
           {{0.001f, 2.054f},
            {0.01f, 1.523f},
            {0.1f, 0.905f},
            {1, 0.237f},
            {1.6f, 0.141f},
            {10, 0.0151f},
            {50, 0.001f}});
    Series(g, 3, {{1.6f, 10}, {1.6f, 0.141f}});
    Series(g, 4, {{1.6f, 0.141f}, {1.6f, 0.001f}}, 3, kGraphGrey, 2);
    Series(g, 5, {{1.6f, 1.29f}, {10, 1.011f}, {100, 0.642f}, {1000, 0.293f}, {10000, 0.1f}});
    Note(g, 1, "Stratified (S)", 0.01f, 0.05f);
    Note(g, 2, "Intermittent (I)", 100, 0.05f);
    Note(g, 3, "Dispersed Bubble (DB)", 100, 5);
    Note(g, 4, "Annular-Dispersed (AD)", 0.003f, 5);
    g.NoteCount = 5;
    if (!HasResult(p) || !(p.Vap.Flow > 1e-6) || !(p.Liq.Flow > 1e-6) ||
        !(p.Liq.DenAvg > p.Vap.DenAvg)) {
        Note(g, 5, "", 1, 1);
        return NoPoint(g, "Error ! Single phase or hydraulics not run.");
    }
    const TaitelDuklerGroups t = TaitelDuklerPoint(p);
    Point(g, t.X, t.byT ? t.T : t.F);
    const SeriesRec& s = g.Series[1];
    Note(g, 5, t.byT ? "DB-I" : "AD-S", 1.25f * s.X[1], s.Y[1] / 1.25f);
}

VerticalDuklerLines VerticalDuklerTransitions(const PipeRec& p) {
    VerticalDuklerLines v;
    const double rhoL = p.Liq.DenAvg, rhoG = p.Vap.DenAvg, d = p.Geom.ID.Calc;
    const double sigma = p.Liq.SurAvg / 1000, muL = p.Liq.ViscAvg;
    Keep(v.c, 1.15 * std::pow((rhoL - rhoG) * kG * sigma / (rhoL * rhoL), 0.25));
    Keep(v.Uann, 3.1 * std::pow((rhoL - rhoG) * kG * sigma / (rhoG * rhoG), 0.25));
    Keep(v.UDB, 4 * std::pow((rhoL - rhoG) * kG / rhoL, 0.446) *
                    std::pow(1000 * rhoL / muL, 0.072) * std::pow(d, 0.429) *
                    std::pow(sigma / rhoL, 0.089));
    Keep(v.U25, (25 / 40.6 - 0.22) * std::sqrt(kG * d));
    Keep(v.U50, (50 / 40.6 - 0.22) * std::sqrt(kG * d));
    Keep(v.U100, (100 / 40.6 - 0.22) * std::sqrt(kG * d));
    Keep(v.Dcrit, 4.36 * 4.36 * std::sqrt((rhoL - rhoG) * sigma / kG / (rhoL * rhoL)));
    return v;
}

namespace {

// Five points of a churn line Vliq = u - Vgas.
void ChurnLine(GraphRec& g, int k, double u, double c) {
    double l[5];
    l[0] = 0.75 * u - 0.25 * c;
    l[1] = l[0] / 2;
    l[2] = l[1] / 2;
    l[3] = l[2] / 4;
    l[4] = 0.001;
    SeriesRec& s = g.Series[static_cast<size_t>(k)];
    Series(g, k, {}, 2);
    s.Count = 5;
    for (int i = 0; i < 5; ++i) {
        s.X[static_cast<size_t>(i + 1)] = static_cast<float>(u - l[i]);
        s.Y[static_cast<size_t>(i + 1)] = static_cast<float>(l[i]);
    }
}

}  // namespace

void MapVerticalUpDukler(GraphRec& g, const PipeRec& p) {
    Axis(g, true, "Vliq", "(m/s)", "Log", 0.001f, 100, 5, 9);
    Axis(g, false, "Vgas", "(m/s)", "Log", 0.01f, 1000, 5, 9);
    if (!(p.Geom.ID.Calc > 1e-6) || !(p.Liq.DenAvg > 1e-6) || !(p.Vap.DenAvg > 1e-6) ||
        !(p.Liq.ViscAvg > 1e-6) || !(p.Liq.DenAvg > p.Vap.DenAvg))
        return NoPoint(g, "Error ! Single phase or hydraulics not run.");
    const double id = p.Geom.ID.Calc;
    Point(g, Superficial(p.Vap.Flow, p.Vap.DenAvg, id), Superficial(p.Liq.Flow, p.Liq.DenAvg, id));
    const VerticalDuklerLines v = VerticalDuklerTransitions(p);
    const auto f = [](double x) { return static_cast<float>(x); };
    Series(g, 2, {{f(v.Uann), 0.001f}, {f(v.Uann), 100}});
    Series(g, 3, {{f(v.Uann), f(0.923 * v.Uann)}, {f(v.UDB / 1.923), f(0.923 * v.UDB / 1.923)}});
    {
        double gas = v.UDB / 1.923;
        Series(g, 4, {});
        SeriesRec& s = g.Series[4];
        s.Count = 5;
        for (int i = 1; i <= 5; ++i) {
            if (i == 5) gas = 0.01;
            s.X[static_cast<size_t>(i)] = f(gas);
            s.Y[static_cast<size_t>(i)] = f(v.UDB - gas);
            gas /= 2;
        }
    }
    {
        Series(g, 5, {});
        SeriesRec& s = g.Series[5];
        s.Count = 6;
        double gas = (v.UDB + v.c) / 4, liq = 3 * gas - v.c;
        for (int i = 1; i <= 6; ++i) {
            if (i >= 2) {
                liq = i <= 4 ? gas / 2 : (i == 5 ? 0.01 : 0.001);
                gas = (liq + v.c) / 3;
            }
            s.X[static_cast<size_t>(i)] = f(gas);
            s.Y[static_cast<size_t>(i)] = f(liq);
        }
    }
    ChurnLine(g, 6, v.U25, v.c);
    if (v.U50 <= v.Uann)
        ChurnLine(g, 7, v.U50, v.c);
    else
        Series(g, 7, {}, 2);
    if (v.U100 <= v.Uann)
        ChurnLine(g, 8, v.U100, v.c);
    else
        Series(g, 8, {}, 2);
    Note(g, 1, "Dispersed Bubble", 0.05f, f(3 * v.UDB));
    Note(g, 2, id >= v.Dcrit ? "Bubble" : "Slug", 0.02f, 0.5f);
    Note(g, 3, "Slug", f(v.c / 2), 0.02f);
    Note(g, 4, "Churn", f(0.4 * v.Uann), 0.1f);
    Note(g, 5, "Annular", f(2 * v.Uann), 0.5f);
    Note(g, 6, "L/D=25,50,100", f(0.75 * v.U25), 0.003f);
}

const std::array<RegimeMap, 5> kRegimeMaps = {{
    {"Horizontal (Mandane)", MapHorizontalMandane, "Mandane et al (1974) for horizontal flow."},
    {"Horizontal (Dukler)", MapHorizontalDukler, "Dukler+Taitel (1976) for horizontal flow."},
    {"Vertical Up (Fair)", MapVerticalUpFair, "Fair (1960) for vertically upwards flow."},
    {"Vertical Up (Dukler)", MapVerticalUpDukler,
     "Taitel+Dukler (1980) for vertically upwards flow."},
    {"Vertical Down (Golan)", MapVerticalDownGolan,
     "Golan + Stenning (1969) for vertically downwards flow."},
}};

double MapSurfaceTension(const std::string& text) {
    const double v = Val(text);
    return v > 0 ? v : 62.4;
}

}  // namespace nolv
