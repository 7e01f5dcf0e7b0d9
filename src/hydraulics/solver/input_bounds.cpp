#include "hydraulics/solver/input_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hydraulics/models/pipe_db.h"
#include "hydraulics/models/pipe_dp.h"
#include "hydraulics/models/pump.h"
#include "hydraulics/solver/assembly.h"
#include "model/input_domain.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

std::vector<std::string> gInputWarnings;

// Bounds the input dialogs hold typed values to; a project file can carry anything.
constexpr double kMaxElev = 1e5;        // m, either way
constexpr double kMaxPatm = 1e5;        // kPa
constexpr double kMaxViscosity = 1e12;  // cP, above any pitch
// Just above the densest liquid's bound: a liquid density at it is taken, above it refused.
const double kAboveLiquidDensity = std::nextafter(kMaxLiquidDensity, HUGE_VAL);

// Inside the elevation bounds, either way.
bool ElevInBounds(double v) {
    return v > -kMaxElev && v < kMaxElev;
}

// A value as a message shows it; the number texts take finite values only.
std::string ValueText(double v) {
    if (std::isfinite(v)) return ShortestText(v);
    return std::isnan(v) ? "NaN" : v > 0 ? "Inf" : "-Inf";
}

// The settings of the hydraulic iteration and the list of the cases it runs. Outside these a
// run makes no pass (passes), can never converge (tolerance), never moves or overshoots the
// flows (damping), or runs a case that is not one (the list).
bool IterationSettings(std::string& msg) {
    auto fail = [&](std::string_view what, std::string_view value) {
        msg = "Error! " + std::string(what) + " is invalid (" + std::string(value) + ").";
        return false;
    };
    if (!(MaxIter > 0)) return fail("Maximum number of iterations", IntText(MaxIter));
    if (!(soserror > 0)) return fail("Maximum average error size", ValueText(soserror));
    if (!(gHydrDamp > 0 && gHydrDamp <= 1)) return fail("Dampening factor", ValueText(gHydrDamp));
    if (const auto bad = BadRunCaseEntry(gCaseNo)) return fail("Run case number", *bad);
    return true;
}

// The inside diameter a run takes for a line from the project as it stands: a typed one, a
// nominal size's from the pipe database (0 when the database lacks the size), or the
// diameter the line holds when the database lacks its material; 0 for a line the run sizes.
double GivenInsideDiameter(const PipeRec& p) {
    const PipeGeomRec& g = p.Geom;
    if (g.Sch == "ID") return g.ID.Input.empty() ? 0 : StrVal(g.ID.Input);
    if (g.Dia.Input.empty()) return 0;
    if (PipeDataFind(g.Mat) == 0) return g.ID.Calc;
    return PipeIDFromDia("ID", g.Mat, g.Dia.Input, g.Sch, "m");
}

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
    std::vector<int32_t> cases;  // the cases of the run
    bool failed = false;

    template <class R>
    void Fail(R& item, std::string_view what, std::string_view field, double v) {
        FailText(item, std::string(what) + " " + item.Number + " " + std::string(field) +
                           " is invalid (" + ValueText(v) + ").");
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
                Range(r, what, "level density", r.Level.Den, 0, kAboveLiquidDensity);
        }
    }

    // Each case's entry of a per-case text read as a number (an empty entry gives the run
    // nothing to read): ok(v) false fails the item, naming the field and the case.
    template <class R, class Ok>
    void CaseValues(R& item, std::string_view what, std::string_view field, const std::string& text,
                    Ok ok) {
        if (failed || text.empty()) return;
        for (int32_t c : cases) {
            const std::string entry = GetCaseData(text, c);
            if (entry.empty()) continue;
            const double v = StrVal(entry);
            if (!ok(v)) {
                Fail(item, what, std::string(field) + " of case " + IntText(c), v);
                return;
            }
        }
    }

    // The pressures a feed or product fixes, in every case of the run: above 0 kPa absolute
    // and not above the bound the line initialisation holds line pressures to.
    // A feed's own pressure is its inlet's, a product's its outlet's.
    static bool PlausiblePressure(double v) { return v <= kMaxPressure && Patm + v > 0; }
    void EndPressures(FeedRec& r, bool product) {
        const std::string_view what = product ? "Product" : "Feed";
        CaseValues(r, what, product ? "inlet pressure" : "pressure", r.Pin.Input,
                   PlausiblePressure);
        CaseValues(r, what, product ? "pressure" : "outlet pressure", r.Pout.Input,
                   PlausiblePressure);
    }
    // The pressure a junction or a vessel's top is fixed at.
    template <class R>
    void NodePressure(R& r, std::string_view what) {
        CaseValues(r, what, "pressure", r.Pres.Input, PlausiblePressure);
    }

    // Fluid levels stand within the bounds of the elevations they are measured like.
    void Level(FeedRec& r, std::string_view what) {
        CaseValues(r, what, "level", r.Level.Level.Input, ElevInBounds);
    }
    void Levels(VesselRec& r) {
        for (const auto& [lev, field] :
             {std::pair{&r.LevH, "heavy level"}, std::pair{&r.LevM, "medium level"},
              std::pair{&r.LevL, "light level"}})
            CaseValues(r, "Vessel", field, lev->Level.Input, ElevInBounds);
        // A layer's own density counts where no outlet nozzle gives it.
        for (const auto& [lev, field] :
             {std::pair{&r.LevH, "heavy level density"}, std::pair{&r.LevM, "medium level density"},
              std::pair{&r.LevL, "light level density"}})
            if (lev->DenSrc.empty()) Range(r, "Vessel", field, lev->Den, 0, kAboveLiquidDensity);
    }

    // A rating point and a K or L/D would be two resistances of one item.
    void Misc(MiscRec& m) {
        if (failed || TrimBlanks(m.RatDP).empty()) return;
        if (!TrimBlanks(m.K).empty() || !TrimBlanks(m.LD).empty())
            FailText(m, "Misc " + m.Number + " rated dP is invalid (" + ValueText(StrVal(m.RatDP)) +
                            "): a K or L/D is given too.");
    }

    // A liquid outlet above every liquid level a case gives draws no liquid in that case. The
    // vessel may be drawn before its levels are known: warned, once per nozzle.
    void LiquidOutlets(VesselRec& v) {
        for (size_t k = 2; k <= 3 && !failed; ++k) {
            const PortRec& noz = v.NozOut[k];
            if (noz.Line == 0) continue;
            for (int32_t c : cases) {
                double level = -HUGE_VAL;
                for (const LevelRec* l : {&v.LevL, &v.LevM, &v.LevH}) {
                    const std::string e = GetCaseData(l->Level.Input, c);
                    if (!TrimBlanks(e).empty()) level = std::max(level, StrVal(e));
                }
                if (level == -HUGE_VAL || !(noz.RelElev > level)) continue;
                std::string w = "Warning! Vessel " + v.Number + " liquid outlet " + IntText(k) +
                                " elevation (" + ValueText(noz.RelElev) +
                                ") is above its liquid level of case " + IntText(c) + " (" +
                                ValueText(level) + ").";
                RunLog(w);
                gInputWarnings.push_back(std::move(w));
                break;
            }
        }
    }

    // The pressure a restriction's two-phase models flash at; none given takes the inlet's.
    template <class R>
    void SaturationPressure(R& r, std::string_view what) {
        if (!failed && !TrimBlanks(r.Psat.Input).empty() &&
            !PlausiblePressure(StrVal(r.Psat.Input)))
            Fail(r, what, "saturation pressure", StrVal(r.Psat.Input));
    }

    // The valve's resistance goes with the square of its open Cv: a negative opening or Cv
    // would pass flow as the positive one does.
    void Valve(ValveRec& v) {
        CaseValues(v, "Valve", "opening", v.Open.Input, [](double x) { return x >= 0; });
        if (!failed && !v.Cv.Input.empty() && !(StrVal(v.Cv.Input) >= 0))
            Fail(v, "Valve", "Cv", StrVal(v.Cv.Input));
        SaturationPressure(v, "Valve");
    }

    // An orifice leaves less than the line's area open and more than none: in every case its
    // beta lies above 0 and below 1, typed or from its holes and bore (beta 0 shuts the line,
    // 1 and above leaves no restriction). Without a bore the holes only set the plate's
    // thickness ratio, and none makes it a thin plate.
    void Orifice(FORec& o) {
        if (failed) return;
        const std::string_view what = "Orifice";
        SaturationPressure(o, what);
        if (failed) return;
        // The bore's beta is taken in the inlet line, the upstream one as drawn.
        const int32_t in = o.NozIn.Line;
        const double id =
            in >= 1 && in <= nPipe ? GivenInsideDiameter(gPipe[static_cast<size_t>(in)]) : 0;
        for (int32_t c : cases) {
            const std::string s = GetCaseData(o.Beta.Input, c);
            if (s == "C" || s == "c") continue;  // the beta the last pass left
            if (!s.empty()) {
                const double beta = StrVal(s);
                if (!(beta > 0 && beta < 1))
                    return Fail(o, what, "beta of case " + IntText(c), beta);
                continue;
            }
            if (o.Bore.Input.empty()) continue;  // sized, or beta kept
            if (o.Holes < 1) return Fail(o, what, "holes", o.Holes);
            const double bore = StrVal(o.Bore.Input);
            if (!(bore > 0)) return Fail(o, what, "bore", bore);
            if (!(id > 0)) continue;  // the run sizes the inlet line
            const double beta = std::sqrt(static_cast<double>(o.Holes)) * bore / id;
            if (!(beta < 1))
                return FailText(o, "Orifice " + o.Number + " bore is invalid (" + ValueText(bore) +
                                       "): beta " + ValueText(beta) + " in its inlet line.");
        }
    }

    // A machine curve: its points within the ten it holds and, where a case reads a value
    // from it (read), at least two of them with ascending flows.
    template <class R>
    void Curve(R& m, std::string_view what, bool read) {
        if (failed) return;
        if (m.CurNP < 0 || m.CurNP > kCurvePts) return Fail(m, what, "curve point count", m.CurNP);
        if (!read) return;
        if (m.CurNP < 2) return Fail(m, what, "curve point count", m.CurNP);
        for (int32_t i = 2; i <= m.CurNP; ++i) {
            const double q = StrVal(m.CurQ[static_cast<size_t>(i)].Input);
            if (!(q > StrVal(m.CurQ[static_cast<size_t>(i - 1)].Input)))
                return FailText(m, std::string(what) + " " + m.Number + " curve flow " +
                                       IntText(i) + " is invalid (" + ValueText(q) +
                                       "): the curve flows must ascend.");
        }
    }

    // The pump's curve, and the speed, suction specific speed and suction eyes where NPSH
    // required is estimated from them. The entries are read as the pump model reads them:
    // trimmed, "C" in either case.
    void Pump(PumpRec& p) {
        bool read = false, estimate = false;
        for (int32_t c : cases) {
            const std::string npshr = GetCaseData(p.NPSHR.Input, c);
            read = read || IsCurveCode(GetCaseData(p.DP.Input, c)) ||
                   IsCurveCode(GetCaseData(p.EffP.Input, c)) || IsCurveCode(npshr);
            estimate = estimate || TrimBlanks(npshr).empty();
        }
        Curve(p, "Pump", read);
        if (failed || !estimate) return;
        if (!(p.Speed > 0)) return Fail(p, "Pump", "speed", p.Speed);
        if (!(p.SSSpeed > 0)) return Fail(p, "Pump", "suction specific speed", p.SSSpeed);
        if (!(p.Suction >= 1)) return Fail(p, "Pump", "suction eyes", p.Suction);
    }

    // The compressor reads its curve for its rise and its efficiency.
    void Compressor(CompRec& k) {
        bool read = false;
        for (int32_t c : cases)
            read = read || IsCurveCode(GetCaseData(k.DP.Input, c)) ||
                   IsCurveCode(GetCaseData(k.EffC.Input, c));
        Curve(k, "Compressor", read);
    }

    // The inside diameter the run will use: a nominal size is looked up in the pipe database
    // (a material the database lacks keeps the diameter the line holds), a typed one taken as
    // it stands; a line the run sizes has none yet.
    void Diameter(PipeRec& p) {
        if (failed) return;
        const std::string_view what = "Line";
        const PipeGeomRec& g = p.Geom;
        auto within = [&](std::string_view field, double v) {
            if (!failed && !(v >= kMinPipeDiameter && v <= kMaxInsideDiameter))
                Fail(p, what, field, v);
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
        // Roughness of half the bore or more leaves no bore for the flow.
        const double id = GivenInsideDiameter(p);
        if (!failed && id > 0 && !(v < id / 2))
            FailText(p, "Line " + p.Number + " roughness is invalid (" + ValueText(v) +
                            "): half the inside diameter is " + ValueText(id / 2) + ".");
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

    // The declared domains: the first value of a refusing row outside its bounds fails the
    // run; a warning row's go to the warnings, one per item and field.
    void Domains() {
        for (const InputDomain& d : InputDomains()) {
            if (failed) return;
            if (d.hydraulicsOnly && mode != 1) continue;
            if (d.balanceOnly && mode == 1) continue;
            WithKind(d.kind, [&](Kind k, auto& items, int32_t n) {
                for (int32_t i = 1; i <= n && !failed; ++i)
                    for (int32_t s = 1; s <= d.rowCount && !failed; ++s)
                        Domain(d, KindTitle(k), items[static_cast<size_t>(i)], i, s);
            });
        }
    }
    template <class R>
    void Domain(const InputDomain& d, std::string_view what, R& item, int32_t i, int32_t s) {
        if constexpr (requires { item.Number; }) {
            const std::vector<int32_t> once{1};
            for (int32_t c : d.perCase ? cases : once) {
                const std::optional<double> v = d.get(i, s, c);
                if (!v || InsideDomain(d, *v)) continue;
                std::string field = DomainFieldName(d, s);
                if (d.perCase) field += " of case " + IntText(c);
                const std::string name = std::string(what) + " " + item.Number + " " + field;
                if (d.crossing == Crossing::Refuse) {
                    FailText(item, name + " is invalid (" + ValueText(*v) + "): its domain is " +
                                       DomainText(d) + ".");
                } else {
                    const bool above = d.hiIn ? *v > d.hi : *v >= d.hi;
                    const std::string_view taken = above ? d.takenAbove : d.takenBelow;
                    std::string w = "Warning! " + name + " is outside its domain, " +
                                    DomainText(d) + " (" + ValueText(*v) + ")";
                    w += taken.empty() ? "." : ": " + std::string(taken) + ".";
                    RunLog(w);
                    gInputWarnings.push_back(std::move(w));
                }
                return;
            }
        }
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
                Fail(p, what, "fitting count " + IntText(k),
                     p.Geom.Fit.Count[static_cast<size_t>(k)]);
        }
        // A temperature at or below absolute zero is none, whatever the line initialisation
        // would put in its place; above the reset bound it puts 25 C with a warning.
        const auto temperature = [&](std::string_view field, double t) {
            if (t > kLineTempResetAbove) return;
            if (!failed && !(t > kAbsoluteZero)) Fail(p, what, field, t);
        };
        temperature("inlet temperature", p.TempIn);
        // A run with the balance takes every line's outlet as it stands.
        if (p.OutIn == 0 || mode != 1) temperature("outlet temperature", p.TempOut);
        Range(p, what, "inlet liquid fraction", p.LFIn, 0, std::nextafter(1.0, 2.0));
        Range(p, what, "outlet liquid fraction", p.LFOut, 0, std::nextafter(1.0, 2.0));
        Range(p, what, "inlet liquid density", p.Liq.DenIn, 0, HUGE_VAL);
        Range(p, what, "outlet liquid density", p.Liq.DenOut, 0, HUGE_VAL);
        Range(p, what, "inlet liquid viscosity", p.Liq.ViscIn, 0, kMaxViscosity);
        Range(p, what, "outlet liquid viscosity", p.Liq.ViscOut, 0, kMaxViscosity);
        Range(p, what, "inlet vapour viscosity", p.Vap.ViscIn, 0, kMaxViscosity);
        Range(p, what, "outlet vapour viscosity", p.Vap.ViscOut, 0, kMaxViscosity);
        Phases(p);
        Diameter(p);
        Roughness(p);
    }
};

}  // namespace

bool CheckInputBounds(std::string& msg, int32_t mode) {
    if (!(Patm > 0 && Patm < kMaxPatm)) {
        msg = "Error! Atmospheric pressure is invalid (" + ValueText(Patm) + ").";
        return false;
    }
    gInputWarnings.clear();
    if ((mode == 1 || mode == 3) && !IterationSettings(msg)) return false;
    Bounds b{msg, mode, CaseFieldInts(gCaseNo)};
    for (int32_t i = 1; i <= nPipe && !b.failed; ++i) b.Line(gPipe[static_cast<size_t>(i)]);
    ForEachKind([&](Kind k, auto& v, int32_t n) { b.Items(v, n, KindTitle(k)); }, false);
    for (int32_t i = 1; i <= nFeed && !b.failed; ++i) {
        b.EndPressures(gFeed[static_cast<size_t>(i)], false);
        b.Level(gFeed[static_cast<size_t>(i)], "Feed");
    }
    for (int32_t i = 1; i <= nProd && !b.failed; ++i) {
        b.EndPressures(gProd[static_cast<size_t>(i)], true);
        b.Level(gProd[static_cast<size_t>(i)], "Product");
    }
    for (int32_t i = 1; i <= nVessel && !b.failed; ++i) {
        b.Levels(gVessel[static_cast<size_t>(i)]);
        b.NodePressure(gVessel[static_cast<size_t>(i)], "Vessel");
    }
    for (int32_t i = 1; i <= nJunc && !b.failed; ++i)
        b.NodePressure(gJunc[static_cast<size_t>(i)], "Junction");
    for (int32_t i = 1; i <= nVessel && !b.failed; ++i)
        b.LiquidOutlets(gVessel[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nMisc && !b.failed; ++i) b.Misc(gMisc[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nValve && !b.failed; ++i) b.Valve(gValve[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nFO && !b.failed; ++i) b.Orifice(gFO[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nPump && !b.failed; ++i) b.Pump(gPump[static_cast<size_t>(i)]);
    for (int32_t i = 1; i <= nComp && !b.failed; ++i) b.Compressor(gComp[static_cast<size_t>(i)]);
    b.Domains();
    if (b.failed) gInputWarnings.clear();
    return !b.failed;
}

const std::vector<std::string>& InputWarnings() {
    return gInputWarnings;
}

namespace {

// A solved value to six figures: the last digits of a pressure beyond all bounds say nothing.
std::string SolvedText(double v) {
    return std::isfinite(v) ? GeneralText(v, 6) : ValueText(v);
}

// The scan of a solved state: the first pressure beyond the bound either way names its item.
struct Solved : FirstBreach {
    template <class R>
    void Pressure(R& item, std::string_view what, std::string_view field, double v) {
        if (!failed && !(std::fabs(v) <= kMaxPressure))
            Fail(item, std::string(what) + " " + item.Number + " " + std::string(field) +
                           " is implausible (" + SolvedText(v) + ").");
    }
    template <class Vec>
    void TwoPort(Vec& v, int32_t n, std::string_view what) {
        for (int32_t i = 1; i <= n && !failed; ++i) {
            auto& r = v[static_cast<size_t>(i)];
            Pressure(r, what, "inlet pressure", r.Pin.Calc);
            Pressure(r, what, "outlet pressure", r.Pout.Calc);
        }
    }
};

}  // namespace

bool CheckSolvedPressures(std::string& msg) {
    Solved s{{msg}};
    // The valve shuts against a reverse flow with a resistance so large that a flow forced
    // through it throws its drop, and the pressures around it, out of all bounds.
    for (int32_t i = 1; i <= nCheck && !s.failed; ++i) {
        CheckRec& k = gCheck[static_cast<size_t>(i)];
        if (LineFlow(k.NozIn.Line) < 0 && !(std::fabs(k.DP.Calc) <= kMaxPressure))
            s.Fail(k, "Check " + k.Number + " pressure drop is implausible (" +
                          SolvedText(k.DP.Calc) + "): a reverse flow is forced through it.");
    }
    for (int32_t i = 1; i <= nFeed && !s.failed; ++i) {
        FeedRec& r = gFeed[static_cast<size_t>(i)];
        s.Pressure(r, "Feed", "pressure", r.Pin.Calc);
        s.Pressure(r, "Feed", "outlet pressure", r.Pout.Calc);
    }
    for (int32_t i = 1; i <= nProd && !s.failed; ++i) {
        FeedRec& r = gProd[static_cast<size_t>(i)];
        s.Pressure(r, "Product", "inlet pressure", r.Pin.Calc);
        s.Pressure(r, "Product", "pressure", r.Pout.Calc);
    }
    ForEachKind(
        [&](Kind k, auto& v, int32_t n) {
            if constexpr (requires { v[0].NozIn.Line; }) s.TwoPort(v, n, KindTitle(k));
        },
        false);
    for (int32_t i = 1; i <= nTee && !s.failed; ++i) {
        TeeRec& t = gTee[static_cast<size_t>(i)];
        for (size_t k = 1; k <= 3; ++k) s.Pressure(t, "Tee", "pressure " + IntText(k), t.Pres[k]);
    }
    for (int32_t i = 1; i <= nJunc && !s.failed; ++i)
        s.Pressure(gJunc[static_cast<size_t>(i)], "Junction", "pressure",
                   gJunc[static_cast<size_t>(i)].Pres.Calc);
    for (int32_t i = 1; i <= nVessel && !s.failed; ++i)
        s.Pressure(gVessel[static_cast<size_t>(i)], "Vessel", "pressure",
                   gVessel[static_cast<size_t>(i)].Pres.Calc);
    for (int32_t i = 1; i <= nPipe && !s.failed; ++i) {
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        s.Pressure(p, "Line", "inlet pressure", p.PresIn);
        s.Pressure(p, "Line", "outlet pressure", p.PresOut);
    }
    return !s.failed;
}

}  // namespace nolv
