#include "hydraulics/solver/input_bounds.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "model/project.h"
#include "platform/number_text.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Bounds the input dialogs hold typed values to; a project file can carry anything.
constexpr double kMaxLength = 1e9;  // m, also the bound of the length factor
constexpr double kMaxElev = 1e5;    // m, either way
constexpr double kMaxPatm = 1e5;    // kPa

// Inside the elevation bounds, either way.
bool ElevInBounds(double v) { return v > -kMaxElev && v < kMaxElev; }

// The names of the item kind and of the field go into the message of a failed check only.
struct Bounds {
    std::string& msg;
    bool failed = false;

    template <class R>
    void Fail(R& item, std::string_view what, std::string_view field, double v) {
        msg = "Error! ";
        msg.append(what).append(" ").append(item.Number).append(" ").append(field);
        msg += " is invalid (" + ShortestText(v) + ").";
        item.Color = ColourOnError;
        failed = true;
    }
    // lo <= v < hi.
    template <class R>
    void Range(R& item, std::string_view what, std::string_view field, double v, double lo,
               double hi) {
        if (!failed && !(v >= lo && v < hi)) Fail(item, what, field, v);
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

    void Line(PipeRec& p) {
        const std::string_view what = "Line";
        Range(p, what, "length", p.Geom.Len, 0, kMaxLength);
        Range(p, what, "length factor", p.Geom.Fac, 0, kMaxLength);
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
    }
};

}  // namespace

bool CheckInputBounds(std::string& msg) {
    if (!(Patm > 0 && Patm < kMaxPatm)) {
        msg = "Error! Atmospheric pressure is invalid (" + ShortestText(Patm) + ").";
        return false;
    }
    Bounds b{msg};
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
    return !b.failed;
}

}  // namespace nolv
