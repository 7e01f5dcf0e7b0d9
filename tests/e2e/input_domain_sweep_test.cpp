// The hostile sweep: every declared input domain set in turn to a negative, a zero, a huge and
// a not-a-number value on a small network holding that kind, and every declared relation
// crossed on its own small network. Each run must either be refused with an "Error!" line
// naming the item and the field, or run clean (every case converged, no error line in the run
// log or the reports; a crossed warning relation names the item), or, for a value inside its
// domain that makes the item a source of energy, fail after the solve naming the item. A
// field's second row that warns is crossed too, at a value its first row takes: the run is
// warned naming the item and the field, or fails after the solve naming the item. The
// table of outcomes is printed and written to input_domain_sweep.txt in the build folder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "hydraulics/solver/input_bounds.h"
#include "hydraulics/solver/run_driver.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/input_domain.h"
#include "model/input_relations.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// A small network holding an item of the kind, as item 1 of its kind: a water line from a
// feed at 500 kPag carrying 36 t/h (case 1), with the item put between the line and a copy of
// it where the fixture has none; a valve sized for 60 t/h, an orifice of 50 mm, each between
// 500 and 100 kPag; a compressor's network carries gas from 500 to 900 kPag. gas:
// the water lines carry natural gas at 1 t/h instead (not the pump's).
bool LoadBase(Kind kind, bool gas) {
    const char* fixture = kind == Kind::Pump || kind == Kind::Vessel ? "pump_to_vessel"
                          : kind == Kind::Tee || kind == Kind::Junc  ? "tee_loop"
                          : kind == Kind::Comp                       ? "compressor_curve"
                          : kind == Kind::Valve                      ? "valve_rating"
                          : kind == Kind::FO                         ? "orifice_rating"
                                                                     : "feed_line_product";
    if (!e2e::LoadForRun(fixture, "sweep")) return false;
    gCaseNo = "1";
    if (gas && kind != Kind::Comp && kind != Kind::Pump) {
        for (int32_t i = 1; i <= nPipe; ++i) {
            PipeRec& p = gPipe[static_cast<size_t>(i)];
            p.LFIn = p.LFOut = 0;
            p.Vap.ViscIn = p.Vap.ViscOut = 0.011;
            p.Vap.MWIn = p.Vap.MWOut = 16;
            p.Vap.ZIn = p.Vap.ZOut = 1;
            p.Vap.KIn = p.Vap.KOut = 1.3;
        }
        if (!gPipe[1].Tot.Flow.Input.empty()) gPipe[1].Tot.Flow.Input = "1;";
    }
    gPipe[1].Geom.Fit.Count[1] = 1;  // the first fitting row is read
    if (kind == Kind::FO) gFO[1].CD.Input = "0.6";
    if (kind == Kind::Pump) gPump[1].NPSHTank = 1;  // NPSH available from the feed
    if (kind == Kind::Prod) {
        // The product's pressure is given, the line's flow left free.
        gPipe[1].Tot.Flow.Input.clear();
        gProd[1].Pout.Input = "100";
    }
    if (kind == Kind::Junc) {
        // The junction's pressure is given, the product's left free.
        gJunc[1].Pres.Input = "300";
        gProd[1].Pout.Input.clear();
    }
    if (kind == Kind::Pump || kind == Kind::Comp || kind == Kind::Valve || kind == Kind::FO ||
        kind == Kind::Pipe || kind == Kind::Feed || kind == Kind::Prod || kind == Kind::Tee ||
        kind == Kind::Vessel || kind == Kind::Junc)
        return true;
    // feed -> L1 -> item -> L2 -> product.
    const int32_t l2 = AddItem(Kind::Pipe, 1);
    gPipe[static_cast<size_t>(l2)].Geom.Fit.Count[1] = 0;
    gPipe[static_cast<size_t>(l2)].Tot.Flow.Input.clear();
    gProd[1].Noz.Line = l2;
    const int32_t i = AddItem(kind);
    WithKind(kind, [&](Kind, auto& v, int32_t) {
        auto& r = v[static_cast<size_t>(i)];
        if constexpr (requires { r.NozIn.Line; }) {
            r.NozIn.Line = 1;
            r.NozOut.Line = l2;
        }
    });
    switch (kind) {
        case Kind::HX:
            gHX[1].RatDP = "50";
            gHX[1].RatFlow = 36;
            gHX[1].RatDen = 1000;
            break;
        case Kind::Misc:
            gMisc[1].K = "2";
            gMisc[1].DP.Input.clear();
            break;
        case Kind::Expand:
            gExpand[1].Angle = 30;
            break;
        default:
            break;
    }
    return true;
}

// The vessel's pressure given: the flow it passes to the product is, and the pump's rise and
// the product's pressure are left free.
void GiveVesselPressure() {
    gPipe[3].Tot.Flow.Input = "36";
    gPump[1].DP.Input.clear();
    gProd[1].Pout.Input.clear();
}

// Makes the base network read the row's field where it reads it only in some form: a line
// whose outlet has its own properties, a miscellaneous item rated by a point or a drop rather
// than K, a line whose heat loss is worked out from its wall and surroundings.
void ReadField(const InputDomain& d) {
    if (d.kind == Kind::Pipe && d.field.starts_with("outlet")) gPipe[1].OutIn = 0;
    if (d.kind == Kind::Prod && d.field == "inlet pressure") gProd[1].Pout.Input.clear();
    if (d.kind == Kind::Vessel && d.field == "pressure") GiveVesselPressure();
    // A given drop is the miscellaneous item's resistance in place of its K.
    if (d.kind == Kind::Misc && d.field == "pressure drop") gMisc[1].K.clear();
    if (d.kind == Kind::Misc && d.field.starts_with("rated")) {
        gMisc[1].K.clear();
        gMisc[1].RatDP = "50";
        gMisc[1].RatFlow = 36;
        gMisc[1].RatDen = 1000;
    }
    // A curve's efficiencies are read where a case takes the efficiency from the curve; the
    // pump's rise stays given.
    if (d.slotName == "curve point" && d.field == "efficiency") {
        if (d.kind == Kind::Comp) gComp[1].EffC.Input = "C";
        if (d.kind == Kind::Pump) {
            PumpRec& p = gPump[1];
            p.EffP.Input = "C";
            p.CurNP = 3;
            const char* q[] = {"0", "100", "200"};
            const char* h[] = {"60", "45", "0"};
            for (size_t k = 0; k < 3; ++k) {
                p.CurQ[k + 1].Input = q[k], p.CurH[k + 1].Input = h[k];
                p.CurEff[k + 1].Input = "0.6";
            }
        }
    }
    // A valve's FL and critical pressure are read under the liquid choked method FL.
    if (d.kind == Kind::Valve && (d.field == "FL" || d.field == "critical pressure"))
        MethodValveFlashLiq = "FL";
    if (d.reader == Reader::Balance) {
        gPipe[1].Geom.Q.Input.clear();
        gPipe[1].Geom.UI.Input.clear();
        gPipe[1].Geom.DAmb = 0;  // the air left out of the static head: its row reads none
    }
}

// A declared relation crossed on the small network of its kind: the field its breach names
// first, and whether it warns rather than refuses.
struct Crossed {
    Kind kind;
    std::string_view relation;
    std::string field;
    bool warned = false;
    bool gas = false;
    std::function<void()> cross;
};

// The machine's curve, read by the case, given at 1/s of the speed (or the impeller) it runs
// at: the affinity laws scale it back to the curve it runs on. The pump's curve is made here,
// the compressor's is the fixture's.
template <auto& A>
void ScaledCurve(bool impeller, double s) {
    auto& m = A[1];
    if constexpr (requires { m.NPSHR; }) {
        m.DP.Input = "C";
        m.CurNP = 3;
        const char* q[] = {"0", "100", "200"};
        const char* h[] = {"60", "45", "0"};
        for (size_t k = 0; k < 3; ++k) m.CurQ[k + 1].Input = q[k], m.CurH[k + 1].Input = h[k];
    }
    for (size_t k = 1; k <= static_cast<size_t>(m.CurNP); ++k) {
        m.CurQ[k].Input = ShortestText(StrVal(m.CurQ[k].Input) / s);
        m.CurH[k].Input = ShortestText(StrVal(m.CurH[k].Input) / (s * s));
    }
    if (impeller)
        m.CurDia = 0.2, m.ActDia = 0.2 * s;
    else
        m.CurRPM = 1000, m.ActRPM = 1000 * s;
}

std::vector<Crossed> CrossedRelations() {
    return {
        {Kind::Pipe, "length against fittings", "length", false, false,
         [] {
             gPipe[1].Geom.Len = 0;
             gPipe[1].Geom.Fit.Count.fill(0);
         }},
        {Kind::Pipe, "roughness against the inside diameter", "roughness", false, false,
         [] { gPipe[1].Geom.Eps.Input = "0.06"; }},
        {Kind::Pipe, "inlet temperature against absolute zero", "inlet temperature", false, true,
         [] { gPipe[1].TempIn = -273; }},
        {Kind::Pipe, "outlet temperature against absolute zero", "outlet temperature", false, true,
         [] {
             gPipe[1].OutIn = 0;
             gPipe[1].TempOut = -272.2;
         }},
        {Kind::Pipe, "sizing velocities in order", "sizing minimum velocity", true, false,
         [] {
             PipeRec& p = gPipe[1];
             p.Geom.ID.Input.clear();  // the run sizes the line
             p.SizVelMax = 1;
             p.SizVelMin = 5;
         }},
        {Kind::Pipe, "sizing velocity coefficients in order", "sizing minimum velocity coefficient",
         true, false,
         [] {
             PipeRec& p = gPipe[1];
             p.Geom.ID.Input.clear();
             p.SizVCMax = 100;
             p.SizVCMin = 500;
         }},
        {Kind::Feed, "pressure against the atmosphere", "pressure", false, false,
         [] { gFeed[1].Pin.Input = "-101.325"; }},
        {Kind::Feed, "outlet pressure against the atmosphere", "outlet pressure", false, false,
         [] {
             gFeed[1].Pin.Input.clear();
             gFeed[1].Pout.Input = "-150";
         }},
        {Kind::Feed, "nozzle against the level", "nozzle elevation", true, false,
         [] {
             gFeed[1].Type = "Tank";
             gFeed[1].Level.Level.Input = "1";
             gFeed[1].Noz.RelElev = 2;
         }},
        {Kind::Prod, "inlet pressure against the atmosphere", "inlet pressure", false, false,
         [] { gProd[1].Pin.Input = "-200"; }},
        {Kind::Pipe, "saturation pressure against the atmosphere", "saturation pressure", false,
         false, [] { gPipe[1].Psat.Input = "-101.4"; }},
        {Kind::Prod, "pressure against the atmosphere", "pressure", false, false,
         [] { gProd[1].Pout.Input = "-102;300"; }},
        {Kind::Valve, "saturation pressure against the atmosphere", "saturation pressure", false,
         false, [] { gValve[1].Psat.Input = "-150"; }},
        {Kind::Valve, "saturation pressure against the critical pressure", "saturation pressure",
         true, false,
         [] {
             MethodValveFlashLiq = "FL";
             gValve[1].Psat.Input = "3000";
             gValve[1].Pcrit = 200;
         }},
        // The composition of the valve's inlet liquid typed in per cent: refused, as a
        // balance refuses a feed's, not taken as water alone or normalised.
        {Kind::Valve, "liquid composition sum", "liquid composition", false, false,
         [] {
             MethodValveFlashLiq = "FL";
             gValve[1].Psat.Input.clear();
             PipeRec& p = gPipe[static_cast<size_t>(gValve[1].NozIn.Line)];
             p.XTot.fill(0);
             p.XTot[1] = 95;
             p.XTot[2] = 5;
         }},
        {Kind::Valve, "critical pressure against the atmosphere", "critical pressure", false, false,
         [] {
             MethodValveFlashLiq = "FL";
             gValve[1].Pcrit = -101.325;
         }},
        // The valve's inlet pressure given in place of the feed's.
        {Kind::Valve, "saturation pressure against the inlet pressure", "saturation pressure", true,
         false,
         [] {
             MethodValveFlashLiq = "FL";
             gFeed[1].Pin.Input.clear();
             gValve[1].Pin.Input = "500";
             gValve[1].Psat.Input = "500.001";
         }},
        {Kind::Pump, "speed against the curve's", "actual speed", true, false,
         [] { ScaledCurve<gPump>(false, 3.5); }},
        {Kind::Pump, "impeller against the curve's", "actual impeller diameter", true, false,
         [] { ScaledCurve<gPump>(true, 2.5); }},
        {Kind::Comp, "speed against the curve's", "actual speed", true, true,
         [] { ScaledCurve<gComp>(false, 0.25); }},
        {Kind::Comp, "impeller against the curve's", "actual impeller diameter", true, true,
         [] { ScaledCurve<gComp>(true, 0.4); }},
        {Kind::Pump, "curve flows ascending", "curve flow 3", false, false,
         [] {
             PumpRec& p = gPump[1];
             p.DP.Input = "C";
             p.CurNP = 3;
             p.CurQ[1].Input = "0", p.CurQ[2].Input = "100", p.CurQ[3].Input = "50";
             p.CurH[1].Input = "60", p.CurH[2].Input = "55", p.CurH[3].Input = "40";
         }},
        {Kind::Pump, "curve head against flow", "curve head", true, false,
         [] {
             PumpRec& p = gPump[1];
             p.DP.Input = "C";
             p.CurNP = 3;
             p.CurQ[1].Input = "0", p.CurQ[2].Input = "50", p.CurQ[3].Input = "150";
             p.CurH[1].Input = "55", p.CurH[2].Input = "60", p.CurH[3].Input = "40";
         }},
        {Kind::Comp, "curve flows ascending", "curve flow 2", false, true,
         [] { gComp[1].CurQ[2].Input = "500"; }},
        {Kind::FO, "bore against the inlet line", "bore", false, false,
         [] { gFO[1].Bore.Input = "0.2"; }},
        {Kind::FO, "saturation pressure against the atmosphere", "saturation pressure", false,
         false, [] { gFO[1].Psat.Input = "-101.4"; }},
        {Kind::Misc, "rating point against K and L/D", "rated dP", false, false,
         [] {
             gMisc[1].RatDP = "50";
             gMisc[1].RatFlow = 36;
             gMisc[1].RatDen = 1000;
         }},
        {Kind::Junc, "one elevation", "nozzle elevations", false, false,
         [] { gJunc[1].NozOut[1].RelElev = 50; }},
        {Kind::Junc, "pressure against the atmosphere", "pressure", false, false,
         [] { gJunc[1].Pres.Input = "-110"; }},
        {Kind::Vessel, "liquid outlet against the level", "liquid outlet 2", true, false,
         [] {
             VesselRec& v = gVessel[1];
             v.NozOut[2].Line = v.NozOut[1].Line;
             v.NozOut[1].Line = 0;
             v.NozOut[2].RelElev = 3;
             v.LevL.Level.Input = "2";
             v.LevL.Den = 1000;
         }},
        {Kind::Vessel, "vapour outlet against the level", "vapour outlet 1", true, false,
         [] {
             VesselRec& v = gVessel[1];
             v.NozOut[1].RelElev = 1.999;
             v.LevL.Level.Input = "2";
             v.LevL.Den = 1000;
         }},
        {Kind::Vessel, "layer tops in order", "heavy level", true, false,
         [] {
             VesselRec& v = gVessel[1];
             v.LevH.Level.Input = "3";
             v.LevL.Level.Input = "1";
             v.LevH.Den = v.LevL.Den = 1000;
         }},
        {Kind::Vessel, "pressure against the atmosphere", "pressure", false, false,
         [] {
             GiveVesselPressure();
             gVessel[1].Pres.Input = "-101.5";
         }},
    };
}

struct FieldOutcome {
    std::string field, value;
    std::string outcome = {};
    bool sound = false;
};

class InputDomainSweep : public ::testing::Test {
  protected:
    void TearDown() override {
        gRunning = 0;
        gRunLog.clear();
    }

    // Runs the network as it stands: "refused" when the check names the item and the field,
    // "solved" when the run is clean, anything else is no sound outcome.
    FieldOutcome Run(Kind kind, const std::string& field, double v) {
        FieldOutcome o{std::string(KindTitle(kind)) + " " + field,
                       std::isnan(v) ? "NaN" : ShortestText(v)};
        std::string number;
        WithKind(kind, [&](Kind, auto& arr, int32_t n) {
            if constexpr (requires { arr[1].Number; })
                if (n >= 1) number = arr[1].Number;
        });
        host_.runLogWindows.clear();
        const RunSummary s = Hydr_Sim(1);
        const std::string log =
            host_.runLogWindows.empty() ? "" : host_.runLogWindows.back().second;
        // The check's refusal names the item, and the field or the one the value leaves
        // without meaning (a liquid fraction of 0 leaves the vapour without a viscosity); the
        // warnings of the check may come before it.
        const std::string check = "\r\nError! ";
        const size_t checked = log.find("Check input.");
        const size_t at =
            checked == std::string::npos
                ? checked
                : log.find(check + std::string(KindTitle(kind)) + " " + number + " ", checked);
        if (!s.finished && s.cases.empty() && at != std::string::npos) {
            const size_t from = at + check.size() - 7;
            const std::string line = log.substr(from, log.find('\r', from) - from);
            o.outcome =
                line.find(" " + field) != std::string::npos ? "refused" : "refused: " + line;
            o.sound = true;
        } else if (RunClean(s)) {
            o.outcome = "solved";
            o.sound = true;
            const size_t w =
                log.find("Warning! " + std::string(KindTitle(kind)) + " " + number + " " + field);
            if (w != std::string::npos) o.outcome = "solved, warned";
        } else if (const size_t caught = log.find("Error! " + std::string(KindTitle(kind)) + " " +
                                                  number + " makes energy");
                   s.verdict.find("implausible results") != std::string::npos &&
                   caught != std::string::npos) {
            // A value inside its domain (a tee's negative coefficient, which one path of a
            // sound tee may have) that makes the item a source of energy: the check after the
            // solve fails the case naming the item.
            o.outcome =
                "failed after the solve: " + log.substr(caught, log.find(':', caught) - caught);
            o.sound = true;
        } else {
            const size_t e = log.find("Error!");
            o.outcome =
                "UNSOUND: " + s.verdict +
                (e == std::string::npos ? "" : " | " + log.substr(e, log.find('\r', e) - e));
        }
        return o;
    }

    // A field the balance alone reads meets the input check of a run with the balance (the
    // balance itself needs a component list and a flash): a value outside its domain must be
    // refused naming the line and the field, one inside it pass.
    FieldOutcome BalanceCheck(const InputDomain& d, double v) {
        FieldOutcome o{"Line " + std::string(d.field) + " (balance check)",
                       std::isnan(v) ? "NaN" : ShortestText(v), ""};
        std::string msg;
        const bool passed = CheckInputBounds(msg, 3);
        const bool named =
            msg.starts_with("Error! Line " + gPipe[1].Number + " " + std::string(d.field) + " ");
        o.outcome = passed ? "passed" : named ? "refused" : "UNSOUND: " + msg;
        o.sound = passed ? InsideDomain(d, v) : named;
        if (passed && !o.sound) o.outcome = "UNSOUND: passed";
        return o;
    }

    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(InputDomainSweep, EveryValueIsRefusedByNameOrSolvesClean) {
    const double values[] = {-1, 0, 1e30, std::numeric_limits<double>::quiet_NaN()};
    std::vector<FieldOutcome> table;
    // The bases themselves run clean.
    for (Kind k : {Kind::Pipe, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp, Kind::FO, Kind::HX,
                   Kind::Misc, Kind::Expand, Kind::Junc, Kind::Tee, Kind::Vessel})
        for (bool gas : {false, true}) {
            if ((k == Kind::Comp && !gas) || (k == Kind::Pump && gas)) continue;
            ASSERT_TRUE(LoadBase(k, gas));
            const RunSummary s = Hydr_Sim(1);
            ASSERT_TRUE(RunClean(s))
                << KindTitle(k) << (gas ? " gas" : "") << " "
                << (host_.runLogWindows.empty() ? "" : host_.runLogWindows.back().second);
        }
    for (const InputDomain& d : InputDomains()) {
        // A field two rows declare is swept at its first row; the narrower row that warns,
        // at a value the first row takes and it does not, which runs and is warned.
        const InputDomain* first = nullptr;
        for (const InputDomain& e : InputDomains()) {
            if (&e == &d) break;
            if (!first && e.kind == d.kind && e.reader == d.reader &&
                DomainFieldName(e, 1) == DomainFieldName(d, 1))
                first = &e;
        }
        if (first) {
            if (d.crossing != Crossing::Warn || d.reader == Reader::Balance) continue;
            for (const double v : {d.hi * 2, d.lo - 1}) {
                if (!std::isfinite(v) || !InsideDomain(*first, v) || InsideDomain(d, v)) continue;
                ASSERT_TRUE(LoadBase(d.kind, d.field.find("vapour") != std::string_view::npos));
                ReadField(d);
                d.set(1, 1, v);
                table.push_back(Run(d.kind, DomainFieldName(d, 1), v));
                if (table.back().outcome == "solved") table.back().sound = false;  // unwarned
                break;
            }
            continue;
        }
        // Gas factors and vapour properties are read where vapour flows.
        const bool gas = d.field.find("vapour") != std::string_view::npos || d.field == "xT" ||
                         d.kind == Kind::Comp;
        // Also just below a lower bound the hostile values do not cross (absolute zero).
        std::vector<double> each(std::begin(values), std::end(values));
        if (std::isfinite(d.lo) && d.lo < -1) each.push_back(d.lo - 1);
        for (double v : each) {
            ASSERT_TRUE(LoadBase(d.kind, gas));
            ReadField(d);
            d.set(1, 1, v);
            // A value the network does not read is said so.
            const std::vector<int32_t> cases{1};
            DomainAt at;
            at.cases = cases;
            const bool read = d.get(at).has_value();
            table.push_back(d.reader == Reader::Balance ? BalanceCheck(d, v)
                                                        : Run(d.kind, DomainFieldName(d, 1), v));
            if (!read) table.back().outcome += " (not read by this network)";
        }
    }
    // Every declared relation is crossed.
    for (const InputRelation& r : InputRelations()) {
        bool crossed = false;
        for (const Crossed& c : CrossedRelations())
            crossed = crossed || (c.kind == r.kind && c.relation == r.name);
        EXPECT_TRUE(crossed) << KindTitle(r.kind) << " " << r.name;
    }
    for (const Crossed& r : CrossedRelations()) {
        ASSERT_TRUE(LoadBase(r.kind, r.gas));
        r.cross();
        FieldOutcome o = Run(r.kind, r.field, std::nan(""));
        o.field = std::string(KindTitle(r.kind)) + " " + std::string(r.relation) + " (relation)";
        o.value = "crossed";
        // A warning relation runs, naming the item.
        if (r.warned && o.outcome != "solved, warned") {
            o.sound = false;
            o.outcome = "UNSOUND: not warned: " + o.outcome;
        }
        if (!r.warned && !o.outcome.starts_with("refused")) o.sound = false;
        table.push_back(o);
    }
    std::string text = "field | value | outcome\n";
    for (const FieldOutcome& o : table)
        text += o.field + " | " + o.value + " | " + o.outcome + "\n";
    std::printf("%s", text.c_str());
    std::ofstream(std::string(NOLV_APP_DIR) + "/../input_domain_sweep.txt", std::ios::binary)
        << text;
    for (const FieldOutcome& o : table)
        EXPECT_TRUE(o.sound) << o.field << " = " << o.value << ": " << o.outcome;
}

}  // namespace
}  // namespace nolv
