#include "hydraulics/solver/input_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Bounds the input dialogs hold typed values to; a project file can carry anything.
constexpr double kMaxElev = 1e5;    // m, either way
constexpr double kMaxPatm = 1e5;    // kPa

// Inside the elevation bounds, either way.
bool ElevInBounds(double v) { return v > -kMaxElev && v < kMaxElev; }

// A fitting row that adds resistance to its line.
bool HasFittings(const PipeFitRec& f) {
    for (size_t k = 1; k <= static_cast<size_t>(kFitRows); ++k)
        if (f.Count[k] > 0 && (f.LD[k] != 0 || f.K[k] != 0 || f.K1[k] != 0 || f.Kinf[k] != 0))
            return true;
    return false;
}

// The names of the item kind and of the field go into the message of a failed check only.
struct Bounds {
    std::string& msg;
    int32_t mode = 1;
    bool failed = false;

    template <class R>
    void Fail(R& item, std::string_view what, std::string_view field, double v) {
        FailText(item, std::string(what) + " " + item.Number + " " + std::string(field) +
                           " is invalid (" + ShortestText(v) + ").");
    }
    template <class R>
    void FailText(R& item, const std::string& text) {
        msg = "Error! " + text;
        item.Color = ColourOnError;
        failed = true;
    }
    // lo <= v < hi.
    template <class R>
    void Range(R& item, std::string_view what, std::string_view field, double v, double lo,
               double hi) {
        if (!failed && !(v >= lo && v < hi)) Fail(item, what, field, v);
    }
    // 0 < v < hi: a value the run divides by or needs for a resistance.
    template <class R>
    void Positive(R& item, std::string_view what, std::string_view field, double v, double hi) {
        if (!failed && !(v > 0 && v < hi)) Fail(item, what, field, v);
    }
    template <class R>
    void Elev(R& item, std::string_view what, std::string_view field, double v) {
        if (!failed && !ElevInBounds(v)) Fail(item, what, field, v);
    }
    template <class R>
    void Port(R& item, std::string_view what, const PortRec& p, std::string_view field) {
        Elev(item, what, field, p.RelElev);
    }
    template <class R, size_t N>
    void Port(R& item, std::string_view what, const std::array<PortRec, N>& ports,
              std::string_view field) {
        for (size_t k = 1; k < N && !failed; ++k) {
            if (!ElevInBounds(ports[k].RelElev))
                Fail(item, what, std::string(field) + " " + IntText(k), ports[k].RelElev);
        }
    }

    // Elevations of an item and of its nozzles.
    template <class Vec>
    void Items(Vec& v, int32_t n, std::string_view what) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            if constexpr (requires { r.Elev; }) Elev(r, what, "elevation", r.Elev);
            if constexpr (requires { r.Noz; }) Port(r, what, r.Noz, "nozzle elevation");
            if constexpr (requires { r.NozIn; }) Port(r, what, r.NozIn, "inlet elevation");
            if constexpr (requires { r.NozOut; }) Port(r, what, r.NozOut, "outlet elevation");
            if constexpr (requires { r.Level.Den; })
                Range(r, what, "level density", r.Level.Den, 0, HUGE_VAL);
        }
    }

    // The pressures a feed or product fixes, in every case of the run: above 0 kPa absolute
    // and not above the bound the line initialisation holds line pressures to.
    // A feed's own pressure is its inlet's, a product's its outlet's.
    void EndPressures(FeedRec& r, bool product, const std::vector<int32_t>& cases) {
        const std::string_view what = product ? "Product" : "Feed";
        for (int32_t c : cases) {
            for (const auto& [spec, field] :
                 {std::pair{&r.Pin, product ? "inlet pressure" : "pressure"},
                  std::pair{&r.Pout, product ? "pressure" : "outlet pressure"}}) {
                if (failed || spec->Input.empty()) continue;
                const std::string entry = GetCaseData(spec->Input, c);
                if (entry.empty()) continue;
                const double v = StrVal(entry);
                if (!(v <= kMaxPressure && Patm + v > 0))
                    Fail(r, what, std::string(field) + " of case " + IntText(c), v);
            }
        }
    }

    // The inside diameter the run will use: a nominal size is looked up in the pipe database
    // (a material the database lacks keeps the diameter the line holds), a typed one taken as
    // it stands; a line the run sizes has none yet.
    void Diameter(PipeRec& p) {
        if (failed) return;
        const std::string_view what = "Line";
        const PipeGeomRec& g = p.Geom;
        auto within = [&](std::string_view field, double v) {
            if (!failed && !(v > 0 && v <= kMaxInsideDiameter)) Fail(p, what, field, v);
        };
        if (g.Sch == "ID") {
            if (g.ID.Input.empty()) return;
            within("inside diameter", StrVal(g.ID.Input));
            if (!g.IDH.Input.empty()) within("hydraulic diameter", StrVal(g.IDH.Input));
            return;
        }
        if (g.Dia.Input.empty()) return;
        if (PipeDataFind(g.Mat) == 0) {
            within("inside diameter", g.ID.Calc);
            return;
        }
        if (!(PipeIDFromDia("ID", g.Mat, g.Dia.Input, g.Sch, "m") > 0))
            FailText(p, "Line " + p.Number + " size " + g.Dia.Input + " schedule " + g.Sch +
                            " is not in the pipe database.");
    }

    void Roughness(PipeRec& p) {
        if (failed) return;
        const SpecPair& eps = p.Geom.Eps;
        double v = 0;
        if (!eps.Input.empty()) {
            v = StrVal(eps.Input);
        } else {
            // The material's, or the first set's when the database lacks the material.
            const int32_t set = std::max(PipeDataFind(p.Geom.Mat), 1);
            if (static_cast<size_t>(set) >= gPipeData.size()) return;
            v = gPipeData[static_cast<size_t>(set)].E;
        }
        Range(p, "Line", "roughness", v, 0, kMaxRoughness);
    }

    // The properties of the phases a line end carries; the outlet end of a line whose outlet
    // is its inlet, and a line that takes another's properties, are not the project's to give.
    void Phases(PipeRec& p) {
        if (mode != 1 || p.RefLine > 0) return;
        const std::string_view what = "Line";
        auto end = [&](const char* side, double lf, double den, double visc, double vvisc,
                       double mw, double z) {
            const std::string s(side);
            if (lf > 0) {
                Positive(p, what, s + " liquid density", den, HUGE_VAL);
                Positive(p, what, s + " liquid viscosity", visc, HUGE_VAL);
            }
            if (lf < 1) {
                Positive(p, what, s + " vapour viscosity", vvisc, HUGE_VAL);
                Positive(p, what, s + " vapour molecular weight", mw, HUGE_VAL);
                Positive(p, what, s + " vapour compressibility", z, HUGE_VAL);
            }
        };
        end("inlet", p.LFIn, p.Liq.DenIn, p.Liq.ViscIn, p.Vap.ViscIn, p.Vap.MWIn, p.Vap.ZIn);
        if (p.OutIn == 0)
            end("outlet", p.LFOut, p.Liq.DenOut, p.Liq.ViscOut, p.Vap.ViscOut, p.Vap.MWOut,
                p.Vap.ZOut);
    }

    void Line(PipeRec& p) {
        const std::string_view what = "Line";
        // A line without length needs fittings to have a resistance.
        if (HasFittings(p.Geom.Fit))
            Range(p, what, "length", p.Geom.Len, 0, kMaxLineLength);
        else
            Positive(p, what, "length", p.Geom.Len, kMaxLineLength);
        Positive(p, what, "length factor", p.Geom.Fac, kMaxLineLength);
        for (int k = 1; k <= kFitRows && !failed; ++k) {
            if (p.Geom.Fit.Count[static_cast<size_t>(k)] < 0)
                Fail(p, what, "fitting count " + IntText(k), p.Geom.Fit.Count[static_cast<size_t>(k)]);
        }
        Range(p, what, "inlet liquid fraction", p.LFIn, 0, std::nextafter(1.0, 2.0));
        Range(p, what, "outlet liquid fraction", p.LFOut, 0, std::nextafter(1.0, 2.0));
        Range(p, what, "inlet liquid density", p.Liq.DenIn, 0, HUGE_VAL);
        Range(p, what, "outlet liquid density", p.Liq.DenOut, 0, HUGE_VAL);
        Range(p, what, "inlet liquid viscosity", p.Liq.ViscIn, 0, HUGE_VAL);
        Range(p, what, "outlet liquid viscosity", p.Liq.ViscOut, 0, HUGE_VAL);
        Range(p, what, "inlet vapour viscosity", p.Vap.ViscIn, 0, HUGE_VAL);
        Range(p, what, "outlet vapour viscosity", p.Vap.ViscOut, 0, HUGE_VAL);
        Phases(p);
        Diameter(p);
        Roughness(p);
    }
};

}  // namespace

bool CheckInputBounds(std::string& msg, int32_t mode) {
    if (!(Patm > 0 && Patm < kMaxPatm)) {
        msg = "Error! Atmospheric pressure is invalid (" + ShortestText(Patm) + ").";
        return false;
    }
    Bounds b{msg, mode};
    for (int32_t i = 1; i <= nPipe && !b.failed; ++i) b.Line(gPipe[static_cast<size_t>(i)]);
    b.Items(gFeed, nFeed, "Feed");
    b.Items(gProd, nProd, "Product");
    b.Items(gValve, nValve, "Valve");
    b.Items(gCheck, nCheck, "Check");
    b.Items(gPump, nPump, "Pump");
    b.Items(gComp, nComp, "Compressor");
    b.Items(gHX, nHX, "Exchanger");
    b.Items(gFO, nFO, "Orifice");
    b.Items(gMisc, nMisc, "Misc");
    b.Items(gJunc, nJunc, "Junction");
    b.Items(gTee, nTee, "Tee");
    b.Items(gVessel, nVessel, "Vessel");
    b.Items(gExpand, nExpand, "Expander/Reducer");
    const std::vector<int32_t> cases = CaseFieldInts(gCaseNo);
    for (int32_t i = 1; i <= nFeed && !b.failed; ++i)
        b.EndPressures(gFeed[static_cast<size_t>(i)], false, cases);
    for (int32_t i = 1; i <= nProd && !b.failed; ++i)
        b.EndPressures(gProd[static_cast<size_t>(i)], true, cases);
    return !b.failed;
}

}  // namespace nolv
