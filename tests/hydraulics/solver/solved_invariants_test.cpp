// The scan of a converged case for items that make energy: each breach fails naming the item,
// while static heads, a reducer's velocity-head exchange, a leak through a shut valve and the
// energy a tee's streams trade pass.

#include "hydraulics/solver/solved_invariants.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "hydraulics/models/tee.h"
#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/solver_fixture.h"
#include "model/check_rec.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"

namespace nolv {
namespace {

class SolvedInvariantsTest : public testnet::SolverFixture {
  protected:
    // Feed - L1 - item - L2 - product, both lines flowing w t/h, every pressure 200 kPag; the
    // feed's given pressure 400 kPag, the product's 50 kPag.
    template <class Rec>
    Rec& Between(Kind kind, RecordArray<Rec>& arr, const std::string& number, double w) {
        const int32_t a = Line("L1", w), b = Line("L2", w);
        gFeed[static_cast<size_t>(Feed(a))].Pin.Input = "400";
        gProd[static_cast<size_t>(Prod(b))].Pout.Input = "50";
        for (int32_t l : {a, b}) gPipe[l].PresIn = gPipe[l].PresOut = 200;
        Rec& r = arr[AddItem(kind)];
        r.Number = number;
        Connect(r, a, b);
        r.Pin.Calc = r.Pout.Calc = 200;
        return r;
    }

    // Puts exchanger E-1 between the feed's line and the item's inlet, on a new line L3.
    template <class Rec>
    HXRec& Upstream(Rec& r) {
        const int32_t l = Line("L3", LineFlow(r.NozIn.Line));
        HXRec& h = gHX[AddItem(Kind::HX)];
        h.Number = "E-1";
        Connect(h, r.NozIn.Line, l);
        r.NozIn.Line = l;
        return h;
    }

    // Tee T1 at 200 kPag: connection k ends line k, of bore id[k - 1] (m), whose flow w[k - 1]
    // (t/h) enters the tee when positive; the tee model works out its pattern and losses.
    TeeRec& Tee(const std::array<double, 3>& w, const std::array<double, 3>& id,
                const char* kcM = "", const char* kcB = "") {
        TeeRec& t = gTee[AddItem(Kind::Tee)];
        t.Number = "T1";
        for (size_t k = 1; k <= 3; ++k) {
            const int32_t l = Line("L" + std::to_string(k), w[k - 1]);
            gPipe[l].Geom.ID.Calc = id[k - 1];
            t.NozIn[k].Line = l;
            t.Pres[k] = 200;
        }
        t.KcM.Input = kcM;
        t.KcB.Input = kcB;
        TeeW2(t);
        return t;
    }
};

TEST_F(SolvedInvariantsTest, EachBreachFailsNamingItsItem) {
    const struct {
        const char* name;
        std::function<int32_t*()> set;  // sets the breach; the item's colour
        const char* message;
    } cases[] = {
        {"line friction against its flow",
         [&] {
             const int32_t i = Line("L9", 50);
             gPipe[i].DPFric = -12.5;
             return &gPipe[i].Color;
         },
         "Error! Line L9 makes energy: its friction loss of -12.5 kPa in the direction of its flow "
         "(50,000.0 kg/h) is negative."},
        {"reverse line whose friction helps its flow",
         [&] {
             const int32_t i = Line("L9", -50);
             gPipe[i].DPFric = 3;
             return &gPipe[i].Color;
         },
         "Error! Line L9 makes energy: its friction loss of -3.0 kPa in the direction of its flow "
         "(-50,000.0 kg/h) is negative."},
        {"two-phase line whose omega expansion factor is above 1",
         [&] {
             const int32_t i = Line("L9", 50);
             gPipe[i].MTP = "HEMOmega";
             gPipe[i].Yw = 1.2;
             return &gPipe[i].Color;
         },
         "Error! Line L9 expansion factor is outside (0, 1] (1.2)."},
        {"control valve that raises the pressure along its flow",
         [&] {
             ValveRec& v = Between(Kind::Valve, gValve, "FV-1", 40);
             v.Pout.Calc = 242;
             return &v.Color;
         },
         "Error! Valve FV-1 makes energy: its pressure loss of -42.0 kPa in the direction of its "
         "flow (40,000.0 kg/h) is negative. Its inlet pressure is 200.0 kPag (nearest given: Feed "
         "F1 "
         "pressure 400.0 kPag), its outlet pressure 242.0 kPag (nearest given: Product TK1 "
         "pressure 50.0 "
         "kPag)."},
        {"gas valve expansion factor above 1",
         [&] {
             ValveRec& v = Between(Kind::Valve, gValve, "FV-1", 40);
             v.Pout.Calc = 150;
             v.OpenCv = 50;
             v.Y = 1.245;
             return &v.Color;
         },
         "Error! Valve FV-1 expansion factor is outside (0, 1] (1.245)."},
        {"check valve gaining against a reverse flow",
         [&] {
             CheckRec& k = Between(Kind::Check, gCheck, "NRV-1", -30);
             k.Pin.Calc = 250;
             return &k.Color;
         },
         "Error! Check NRV-1 makes energy: its pressure loss of -50.0 kPa in the direction of its "
         "flow (-30,000.0 kg/h) is negative. Its inlet pressure is 250.0 kPag (nearest given: Feed "
         "F1 "
         "pressure 400.0 kPag), its outlet pressure 200.0 kPag (nearest given: Product TK1 "
         "pressure 50.0 "
         "kPag)."},
        {"exchanger whose drop less its head is a gain",
         [&] {
             HXRec& h = Between(Kind::HX, gHX, "E-1", -135);
             h.Pin.Calc = 799;
             h.DPElev = 0;
             return &h.Color;
         },
         "Error! Exchanger E-1 makes energy: its pressure loss of -599.0 kPa in the direction of "
         "its "
         "flow (-135,000.0 kg/h) is negative. Its inlet pressure is 799.0 kPag (nearest given: "
         "Feed F1 "
         "pressure 400.0 kPag), its outlet pressure 200.0 kPag (nearest given: Product TK1 "
         "pressure 50.0 "
         "kPag)."},
        {"orifice that raises the pressure along its flow",
         [&] {
             FORec& o = Between(Kind::FO, gFO, "FE-1", 10);
             o.Pout.Calc = 230;
             return &o.Color;
         },
         "Error! Orifice FE-1 makes energy: its pressure loss of -30.0 kPa in the direction of its "
         "flow (10,000.0 kg/h) is negative. Its inlet pressure is 200.0 kPag (nearest given: Feed "
         "F1 "
         "pressure 400.0 kPag), its outlet pressure 230.0 kPag (nearest given: Product TK1 "
         "pressure 50.0 "
         "kPag)."},
        {"orifice beyond its expansion range",
         [&] {
             FORec& o = Between(Kind::FO, gFO, "FE-1", 10);
             o.Pout.Calc = 180;
             o.Y = 0;
             return &o.Color;
         },
         "Error! Orifice FE-1 expansion factor is outside (0, 1] (0.0)."},
        {"reducer of negative loss coefficient",
         [&] {
             ExpandRec& e = Between(Kind::Expand, gExpand, "X-1", 10);
             e.Type = 1;
             e.K = -0.4;
             return &e.Color;
         },
         "Error! Expander/Reducer X-1 makes energy: its loss coefficient is -0.4."},
        {"vessel nozzle that gains along its flow",
         [&] {
             const int32_t l = Line("L5", 20);
             VesselRec& v = gVessel[AddItem(Kind::Vessel)];
             v.Number = "D-1";
             v.NozOut[2].Line = l;
             v.NozOut[2].DPInlet = -0.8;
             return &v.Color;
         },
         "Error! Vessel D-1 makes energy: its nozzle loss of -0.8 kPa in the direction of its flow "
         "(20,000.0 kg/h) is negative."},
        // Dividing from 1 to 3 and the branch, a velocity head of 6.254 kPa in the combined
        // leg: the run gains 5 of them, far more than the branch's half loses.
        {"tee whose typed run coefficient gains more than its branch loses",
         [&] {
             return &Tee({100, -40, -60}, {0.1, 0.1, 0.1}, "-5", "0.5").Color;
         },
         "Error! Tee T1 makes energy: its junction loss averaged over its combined flow (100,000.0 "
         "kg/h) is -17.5112 kPa (manifold -31.27 kPa at 60,000.0 kg/h, branch 3.127 kPa at "
         "40,000.0 "
         "kg/h)."},
        // Combining into 1 (150 mm) from a 75 mm run end and a 150 mm branch, beyond the
        // equal run bores its correlation was made for: Kc_B = (1 + 0.01 - 2 · 0.81 / 0.25) ·
        // 0.5765 = -3.15 has the run drive the branch with more than the run stream loses.
        {"combining tee whose narrow run end drives its branch",
         [&] {
             return &Tee({-100, 10, 90}, {0.15, 0.15, 0.075}).Color;
         },
         "Error! Tee T1 makes energy: its junction loss averaged over its combined flow (100,000.0 "
         "kg/h) is -0.22833 kPa (manifold 0.179127 kPa at 90,000.0 kg/h, branch -3.89545 kPa at "
         "10,000.0 "
         "kg/h)."},
    };
    for (const auto& c : cases) {
        SetUp();
        int32_t* colour = c.set();
        std::string msg;
        EXPECT_FALSE(CheckSolvedDissipation(msg, 1)) << c.name;
        EXPECT_EQ(msg, c.message) << c.name;
        EXPECT_EQ(*colour, ColourOnError) << c.name;
    }
}

// A negative loss names each side's pressure and the given pressure nearest to it through the
// network (the item's own first), so a value typed in the wrong unit can be found.
TEST_F(SolvedInvariantsTest, NegativeLossNamesTheGivenPressureOfEachSide) {
    const char* lead =
        "Error! Valve FV-1 makes energy: its pressure loss of -42.0 kPa in the direction of its "
        "flow (40,000.0 kg/h) is negative. ";
    const struct {
        const char* name;
        std::function<void(ValveRec&)> set;
        const char* said;
    } cases[] = {
        {"its own outlet pressure, an equation at the feed",
         [](ValveRec& v) {
             v.Pout.Input = "120;242";
             gFeed[1].Pin.Input = "e";
         },
         "Its inlet pressure is 200.0 kPag (no pressure given on that side), its outlet pressure "
         "242.0 kPag (nearest given: Valve FV-1 outlet pressure 242.0 kPag)."},
        // Feed F1 - L1 - E-1 - L3 - FV-1: the exchanger's own pressure is nearer than the feed's,
        // its outlet's before its inlet's; without either the walk goes on to the feed.
        {"past an exchanger whose outlet pressure is given",
         [&](ValveRec& v) { Upstream(v).Pout.Input = "310"; },
         "Its inlet pressure is 200.0 kPag (nearest given: Exchanger E-1 outlet pressure 310.0 "
         "kPag), "
         "its outlet pressure 242.0 kPag (nearest given: Product TK1 pressure 50.0 kPag)."},
        {"past an exchanger whose inlet pressure is given",
         [&](ValveRec& v) { Upstream(v).Pin.Input = "320"; },
         "Its inlet pressure is 200.0 kPag (nearest given: Exchanger E-1 inlet pressure 320.0 "
         "kPag), "
         "its outlet pressure 242.0 kPag (nearest given: Product TK1 pressure 50.0 kPag)."},
        {"through an exchanger without one", [&](ValveRec& v) { Upstream(v); },
         "Its inlet pressure is 200.0 kPag (nearest given: Feed F1 pressure 400.0 kPag), its "
         "outlet "
         "pressure 242.0 kPag (nearest given: Product TK1 pressure 50.0 kPag)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ValveRec& v = Between(Kind::Valve, gValve, "FV-1", 40);
        v.Pout.Calc = 242;
        gCaseNo = "2";
        c.set(v);
        std::string msg;
        EXPECT_FALSE(CheckSolvedDissipation(msg, 2));
        EXPECT_EQ(msg, lead + std::string(c.said));
    }
}

// Heads that are no friction, and flows without a direction, break nothing.
TEST_F(SolvedInvariantsTest, StaticHeadsAndLeaksPass) {
    // An exchanger whose outlet stands 30 m below its inlet gains its head along the flow.
    HXRec& h = Between(Kind::HX, gHX, "E-1", 40);
    h.Pout.Calc = 200 + 294.3 - 5;
    h.DPElev = -294.3;
    gPipe[1].DPFric = gPipe[2].DPFric = 4;
    // A reducer of positive K; its velocity heads are not looked at.
    ExpandRec& e = gExpand[AddItem(Kind::Expand)];
    e.Type = -1;
    e.K = 0.2;
    // A shut valve leaks: its rating (and expansion factor) was never worked out.
    const int32_t a = Line("L3", 1e-3), b = Line("L4", 1e-3);
    ValveRec& v = gValve[AddItem(Kind::Valve)];
    Connect(v, a, b);
    v.Pin.Calc = 500;
    v.Pout.Calc = 100;
    v.OpenCv = 0;
    v.Y = 0;
    // A line without flow whose last friction was a gain has no direction to oppose.
    gPipe[Line("L7", 0)].DPFric = -1;
    std::string msg = "kept";
    EXPECT_TRUE(CheckSolvedDissipation(msg, 1)) << msg;
    EXPECT_EQ(msg, "kept");
}

// In a tee of equal bores the streams trade energy: one path gains while the flows lose
// together. A dividing run regains a little of its velocity head where the branch draws off
// 15 % (Kc_M = 0.65 · 0.15 · (0.15 - 0.4)), and a combining branch of 10 % is driven by the
// run (Kc_B = (1 + 0.01 - 2 · 0.81) · 0.5765); both gains are far beyond rounding.
TEST_F(SolvedInvariantsTest, TeeStreamsTradingEnergyPass) {
    const struct {
        const char* name;
        std::array<double, 3> w;
        int32_t gainAt;  // the connection whose path gains
    } cases[] = {
        {"dividing run", {100, -15, -85}, 3},
        {"combining branch", {-100, 10, 90}, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        TeeRec& t = Tee(c.w, {0.1, 0.1, 0.1});
        EXPECT_LT(t.DPPerm[static_cast<size_t>(c.gainAt)], -0.1) << c.name;
        std::string msg = "kept";
        EXPECT_TRUE(CheckSolvedDissipation(msg, 1)) << c.name << ": " << msg;
        EXPECT_EQ(msg, "kept") << c.name;
        EXPECT_NE(t.Color, ColourOnError) << c.name;
    }
}

}  // namespace
}  // namespace nolv
