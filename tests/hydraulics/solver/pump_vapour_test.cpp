// Where the vapour a pump's suction line carries comes from: a feed line F1 -> L0 -> valve V1 ->
// L1 -> pump P1 -> L2, the vapour placed line end by line end, walked back against the flow.

#include "hydraulics/solver/pump_vapour.h"

#include <string>
#include <vector>

#include "hydraulics/solver/solver_fixture.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"

namespace nolv {
namespace {

class PumpVapourTest : public testnet::SolverFixture {
  protected:
    void SetUp() override {
        SolverFixture::SetUp();
        std::string metric = "Metric";
        SetUnitSet(metric);
        l0 = Line("L0");
        l1 = Line("L1");
        l2 = Line("L2");
        Feed(l0);
        Prod(l2);
        const int32_t v = AddItem(Kind::Valve);
        gValve[v].Number = "V1";
        Connect(gValve[v], l0, l1);
        const int32_t p = AddItem(Kind::Pump);
        gPump[p].Number = "P1";
        Connect(gPump[p], l1, l2);
        gFeed[1].Number = "F1";
        for (const int32_t j : {l0, l1}) {
            PipeRec& r = gPipe[j];
            r.TempIn = r.TempOut = 40;
            r.Vap.DenIn = r.Vap.DenOut = 2;
        }
        gPipe[l0].PresIn = 500, gPipe[l0].PresOut = 480;
        gPipe[l1].PresIn = 120, gPipe[l1].PresOut = 100;
    }

    // Liquid weight fractions at the drawn start and end of a line.
    void Liquid(int32_t j, double in, double out) {
        gPipe[j].LFIn = in;
        gPipe[j].LFOut = out;
        gPipe[j].LFAvg = (in + out) / 2;
    }

    int32_t l0 = 0, l1 = 0, l2 = 0;
};

TEST_F(PumpVapourTest, TheVapourIsTracedToWhereItFirstAppears) {
    struct Case {
        const char* name;
        double l0In, l0Out, l1In, l1Out;
        const char* says;  // what follows "...where it reaches the pump; " ("" nothing at all)
    } cases[] = {
        {"all liquid", 1, 1, 1, 1, ""},
        {"the suction line flashes", 1, 1, 1, 0.99,
         "it forms in Line L1, all liquid where it starts, as the pressure falls from 120.0 kPag "
         "to 100.0 kPag along it."},
        {"the valve flashes it", 1, 1, 0.99, 0.99,
         "it forms at Valve V1, where the pressure falls from 480.0 kPag to 120.0 kPag."},
        {"the feed holds it", 0.99, 0.99, 0.99, 0.99,
         "the vapour comes from Feed F1 through Line L0 and Valve V1: its fluid at 40.0 C and "
         "500.0 kPag, where Line L0 starts, is 83.5 % vapour by volume."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Liquid(l0, c.l0In, c.l0Out);
        Liquid(l1, c.l1In, c.l1Out);
        const std::string t = PumpSuctionVapourText(1);
        if (*c.says == '\0') {
            EXPECT_EQ(t, "");
            EXPECT_EQ(PumpsTakingVapourText(), "");
            continue;
        }
        EXPECT_EQ(t,
                  "its suction line L1 carries 83.5 % vapour by volume (1.0 % by mass) where it "
                  "reaches the pump; " +
                      std::string(c.says));
        EXPECT_EQ(PumpsTakingVapourText(), "Pump P1 takes vapour: " + t);
    }
    // The flow running back through the pump: its suction line brings it nothing.
    gPipe[l1].Tot.Flow.Calc = -10;
    EXPECT_EQ(PumpSuctionVapourText(1), "");
}

TEST_F(PumpVapourTest, AVesselSendsItOn) {
    const int32_t d = AddItem(Kind::Vessel);
    gVessel[d].Number = "D1";
    gVessel[d].NozIn[1].Line = l0;
    gVessel[d].NozOut[1].Line = l1;
    gValve[1].NozIn.Line = gValve[1].NozOut.Line = 0;
    Liquid(l1, 0.99, 0.99);
    EXPECT_EQ(PumpSuctionVapourText(1),
              "its suction line L1 carries 83.5 % vapour by volume (1.0 % by mass) where it "
              "reaches the pump; the vapour comes from Vessel D1, which Line L1 leaves 83.5 % "
              "vapour by volume.");
    // Without the vapour's density the share is told by mass.
    gPipe[l1].Vap.DenIn = gPipe[l1].Vap.DenOut = 0;
    EXPECT_EQ(PumpSuctionVapourText(1),
              "its suction line L1 carries 1.0 % vapour by mass where it reaches the pump; the "
              "vapour comes from Vessel D1, which Line L1 leaves 1.0 % vapour by mass.");
}

TEST(VapourVolumeShareTest, ShareOfTheVolume) {
    EXPECT_DOUBLE_EQ(VapourVolumeShare(1, 1000, 2), 0);
    EXPECT_DOUBLE_EQ(VapourVolumeShare(0, 0, 0), 1);
    // 0.01 kg of vapour at 2 kg/m3 beside 0.99 kg of liquid at 1000 kg/m3.
    EXPECT_DOUBLE_EQ(VapourVolumeShare(0.99, 1000, 2), 0.005 / (0.005 + 0.00099));
    EXPECT_EQ(VapourVolumeShare(0.5, 1000, 0), -1);
    EXPECT_EQ(VapourVolumeShare(1.5, 1000, 2), -1);
}

}  // namespace
}  // namespace nolv
