// The scan of a converged case for items that make energy: each breach fails naming the item,
// while static heads, a reducer's velocity-head exchange and a leak through a shut valve pass.

#include "hydraulics/solver/solved_invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hydraulics/solver/solver_fixture.h"
#include "model/globals.h"
#include "model/project.h"

namespace nolv {
namespace {

class SolvedInvariantsTest : public testnet::SolverFixture {
  protected:
    // Feed - L1 - item - L2 - product, both lines flowing w t/h, every pressure 200 kPag.
    template <class Rec>
    Rec& Between(Kind kind, RecordArray<Rec>& arr, const std::string& number, double w) {
        const int32_t a = Line("L1", w), b = Line("L2", w);
        Feed(a);
        Prod(b);
        for (int32_t l : {a, b}) gPipe[l].PresIn = gPipe[l].PresOut = 200;
        Rec& r = arr[AddItem(kind)];
        r.Number = number;
        Connect(r, a, b);
        r.Pin.Calc = r.Pout.Calc = 200;
        return r;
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
         "Error! Line L9 makes energy: its friction loss of -12.5 kPa in the direction of its "
         "flow (50 t/h) is negative."},
        {"reverse line whose friction helps its flow",
         [&] {
             const int32_t i = Line("L9", -50);
             gPipe[i].DPFric = 3;
             return &gPipe[i].Color;
         },
         "Error! Line L9 makes energy: its friction loss of -3 kPa in the direction of its "
         "flow (-50 t/h) is negative."},
        {"control valve that raises the pressure along its flow",
         [&] {
             ValveRec& v = Between(Kind::Valve, gValve, "FV-1", 40);
             v.Pout.Calc = 242;
             return &v.Color;
         },
         "Error! Valve FV-1 makes energy: its pressure loss of -42 kPa in the direction of its "
         "flow (40 t/h) is negative."},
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
         "Error! Check NRV-1 makes energy: its pressure loss of -50 kPa in the direction of "
         "its flow (-30 t/h) is negative."},
        {"exchanger whose drop less its head is a gain",
         [&] {
             HXRec& h = Between(Kind::HX, gHX, "E-1", -135);
             h.Pin.Calc = 799;
             h.DPElev = 0;
             return &h.Color;
         },
         "Error! Exchanger E-1 makes energy: its pressure loss of -599 kPa in the direction of "
         "its flow (-135 t/h) is negative."},
        {"orifice beyond its expansion range",
         [&] {
             FORec& o = Between(Kind::FO, gFO, "FE-1", 10);
             o.Pout.Calc = 180;
             o.Y = 0;
             return &o.Color;
         },
         "Error! Orifice FE-1 expansion factor is outside (0, 1] (0)."},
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
         "Error! Vessel D-1 makes energy: its nozzle loss of -0.8 kPa in the direction of its "
         "flow (20 t/h) is negative."},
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

}  // namespace
}  // namespace nolv
