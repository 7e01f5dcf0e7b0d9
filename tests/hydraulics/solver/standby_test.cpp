// Which machines stand by: the walk from a machine to the shut items that cut it off, over
// layouts as plants have them, built in memory with the leak's flows.

#include "hydraulics/models/standby.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "hydraulics/solver/solver_fixture.h"
#include "model/check_rec.h"
#include "model/junc_rec.h"
#include "model/vessel_rec.h"
#include "shared/format_num.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

using testnet::SolverFixture;

class StandbyTest : public SolverFixture {
  public:
    // A line carrying w t/h; a feed or product at a line.
    int32_t L(double w) { return Line("L" + std::to_string(nPipe + 1), w); }
    int32_t F(int32_t line) { return Feed(line); }
    int32_t P(int32_t line) { return Prod(line); }
    template <class Rec>
    static int32_t TwoPort(Kind k, RecordArray<Rec>& v, int32_t in, int32_t out,
                           const std::string& number) {
        const int32_t i = AddItem(k);
        Connect(v[i], in, out);
        v[i].Number = number;
        return i;
    }
    static int32_t Junction(std::vector<int32_t> in, std::vector<int32_t> out) {
        const int32_t i = AddItem(Kind::Junc);
        for (size_t k = 0; k < in.size(); ++k) gJunc[i].NozIn[k + 1].Line = in[k];
        for (size_t k = 0; k < out.size(); ++k) gJunc[i].NozOut[k + 1].Line = out[k];
        return i;
    }
    // A hand valve with a Cv, at the opening text given (per case) and its opening in % of Cv.
    static int32_t HandValve(int32_t in, int32_t out, const std::string& open, double openCv) {
        const int32_t i = TwoPort(Kind::Valve, gValve, in, out, "HV1");
        gValve[i].Cv.Input = "100";
        gValve[i].Open.Input = open;
        gValve[i].OpenCv = openCv;
        return i;
    }
    // Feed, `first` and `second` (each a pump "PA", a check valve "NRV1" or a hand valve
    // "HV1" at the opening given) in series, product; every line flowing w t/h.
    void Series(const char* first, const char* second, double w, const std::string& open = "") {
        const int32_t l1 = L(w), l2 = L(w), l3 = L(w);
        F(l1);
        for (const auto& [item, in, out] : {std::tuple{first, l1, l2}, {second, l2, l3}}) {
            const std::string n = item;
            if (n == "PA") TwoPort(Kind::Pump, gPump, in, out, n);
            if (n == "NRV1") TwoPort(Kind::Check, gCheck, in, out, n);
            if (n == "HV1") HandValve(in, out, open, StrVal(open));
        }
        P(l3);
    }
    // The pump, then a check valve with a hand valve across it at the opening given.
    void Bypassed(const std::string& open) {
        const int32_t l1 = L(kLeak), l2 = L(2 * kLeak), l3 = L(2 * kLeak), l4 = L(kLeak),
                      l5 = L(kLeak), l6 = L(kLeak), l7 = L(kLeak);
        F(l1);
        TwoPort(Kind::Pump, gPump, l1, l2, "PA");
        Junction({l2}, {l4, l6});
        TwoPort(Kind::Check, gCheck, l4, l5, "NRV1");
        HandValve(l6, l7, open, StrVal(open));
        Junction({l5, l7}, {l3});
        P(l3);
    }

    // The pump, a junction, a check valve on to the product, and a consumer on the junction
    // whose line's flow is typed "0;5".
    void Consumer() {
        const int32_t l1 = L(kLeak), l2 = L(kLeak), l3 = L(kLeak), l4 = L(kLeak), l5 = L(0);
        F(l1);
        TwoPort(Kind::Pump, gPump, l1, l2, "PA");
        Junction({l2}, {l4, l5});
        TwoPort(Kind::Check, gCheck, l4, l3, "NRV1");
        P(l3);
        P(l5);
        test::SetLineFlowInput(l5, "0;5");
    }

    // The reverse flow of a standby case (a leak), and a forward flow.
    static constexpr double kLeak = -3e-4, kFwd = 100;

    static std::string Names(const std::vector<ItemRef>& shut) {
        std::string t;
        for (const ItemRef& it : shut)
            t += (t.empty() ? "" : " ") + (it.kind == Kind::Check   ? gCheck[it.index].Number
                                           : it.kind == Kind::Valve ? gValve[it.index].Number
                                                                    : std::string("?"));
        return t;
    }
};

// Pump PA between a feed and a product, in layouts as plants have them.
TEST_F(StandbyTest, ShutItemsCutTheMachineOff) {
    const struct {
        const char* layout;
        void (*build)(StandbyTest&);
        int32_t caseNo;
        const char* shut;  // the shut items found, "" when the machine does not stand by
    } cases[] = {
        {"check valve after the pump", [](StandbyTest& t) { t.Series("PA", "NRV1", kLeak); }, 1,
         "NRV1"},
        {"check valve before the pump", [](StandbyTest& t) { t.Series("NRV1", "PA", kLeak); }, 1,
         "NRV1"},
        {"pump running forward", [](StandbyTest& t) { t.Series("PA", "NRV1", kFwd); }, 1, ""},
        {"drain point and a strainer between the pump and its check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(kLeak), l2 = t.L(kLeak), l3 = t.L(kLeak), l4 = t.L(kLeak),
                           l5 = t.L(kLeak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2}, {l4});
             TwoPort(Kind::Misc, gMisc, l4, l5, "S1");
             TwoPort(Kind::Check, gCheck, l5, l3, "NRV1");
             t.P(l3);
         },
         1, "NRV1"},
        {"drain point open to a feed",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(kLeak), l2 = t.L(kLeak), l3 = t.L(kLeak), l4 = t.L(0),
                           l5 = t.L(kLeak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2, l4}, {l5});
             TwoPort(Kind::Check, gCheck, l5, l3, "NRV1");
             t.P(l3);
             t.F(l4);
         },
         1, ""},
        {"shut hand bypass across the check valve", [](StandbyTest& t) { t.Bypassed("0"); }, 1,
         "NRV1 HV1"},
        // The vent lets out more than the check valve lets back: the leak runs forward
        // through the pump, which stands by all the same.
        {"shut vent beyond the check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(-kLeak), l2 = t.L(-kLeak), l3 = t.L(kLeak), l4 = t.L(kLeak),
                           l5 = t.L(-2 * kLeak), l6 = t.L(-2 * kLeak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2}, {l4, l5});
             TwoPort(Kind::Check, gCheck, l4, l3, "NRV1");
             t.P(l3);
             HandValve(l5, l6, "0", 0);
             t.P(l6);
         },
         1, "NRV1 HV1"},
        // A consumer on the discharge junction, its line held at no flow in case 1 (none of
        // the way on) and at 5 t/h in case 2.
        {"consumer held at no flow, case 1", [](StandbyTest& t) { t.Consumer(); }, 1, "NRV1"},
        {"consumer held at no flow, case 2", [](StandbyTest& t) { t.Consumer(); }, 2, ""},
        {"open hand bypass across the check valve", [](StandbyTest& t) { t.Bypassed("50"); }, 1,
         ""},
        // The opening "0;" shuts the valve in case 1 only; in case 2 the valve is a sized one
        // with no opening of its own, whatever opening an earlier case left.
        {"discharge valve shut in case 1, case 1",
         [](StandbyTest& t) { t.Series("PA", "HV1", kLeak, "0;"); }, 1, "HV1"},
        {"discharge valve shut in case 1, case 2",
         [](StandbyTest& t) { t.Series("PA", "HV1", kLeak, "0;"); }, 2, ""},
        // PA's flow runs back through PB's discharge: PA runs backwards, it does not stand by.
        {"two pumps behind one check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(kFwd), l2 = t.L(kLeak), l3 = t.L(kFwd), l4 = t.L(kLeak),
                           l5 = t.L(kFwd), l6 = t.L(kFwd), l7 = t.L(kFwd);
             t.F(l1);
             Junction({l1}, {l2, l3});
             TwoPort(Kind::Pump, gPump, l2, l4, "PA");
             TwoPort(Kind::Pump, gPump, l3, l5, "PB");
             Junction({l4, l5}, {l6});
             TwoPort(Kind::Check, gCheck, l6, l7, "NRV1");
             t.P(l7);
         },
         1, ""},
        {"a vessel between the pump and its check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(kLeak), l2 = t.L(kLeak), l3 = t.L(kLeak), l4 = t.L(kLeak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             const int32_t v = AddItem(Kind::Vessel);
             gVessel[v].NozIn[1].Line = l2;
             gVessel[v].NozOut[1].Line = l4;
             TwoPort(Kind::Check, gCheck, l4, l3, "NRV1");
             t.P(l3);
         },
         1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        Fresh();
        c.build(*this);
        EXPECT_EQ(Names(StandbyCutOff(Kind::Pump, 1, c.caseNo)), c.shut);
    }
}

// A compressor is walked as a pump is.
TEST_F(StandbyTest, CompressorBehindItsShutCheckValve) {
    const int32_t l1 = L(kLeak), l2 = L(kLeak), l3 = L(kLeak);
    F(l1);
    TwoPort(Kind::Comp, gComp, l1, l2, "K1");
    TwoPort(Kind::Check, gCheck, l2, l3, "NRV1");
    P(l3);
    EXPECT_EQ(Names(StandbyCutOff(Kind::Comp, 1, 1)), "NRV1");
    for (int32_t l : {l1, l2, l3}) test::SetLineFlow(l, kFwd);
    EXPECT_EQ(Names(StandbyCutOff(Kind::Comp, 1, 1)), "");
}

// A line a case valves off: cut off on one side by items the case shuts, it carries their
// leak alone. A feed, L1, a junction; on to product P1 through L2, hand valve HV1 and L3, and
// straight on through L4 to product P2.
TEST_F(StandbyTest, LinesACaseValvesOff) {
    const int32_t l1 = L(kFwd), l2 = L(kLeak), l3 = L(kLeak), l4 = L(kFwd);
    F(l1);
    Junction({l1}, {l2, l4});
    const int32_t hv = HandValve(l2, l3, "50;0", 0);
    P(l3);
    P(l4);
    // Each case with the opening its last pass left: case 1 at 50 %, case 2 shut.
    const struct {
        int32_t line;
        int32_t caseNo;
        double openCv;
        const char* shut;
    } cases[] = {{l1, 2, 0, ""}, {l2, 2, 0, "HV1"}, {l3, 2, 0, "HV1"},
                 {l4, 2, 0, ""}, {l2, 1, 50, ""},   {l3, 1, 50, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE("L" + std::to_string(c.line) + " case " + std::to_string(c.caseNo));
        gValve[hv].OpenCv = c.openCv;
        EXPECT_EQ(Names(LineCutOff(c.line, c.caseNo)), c.shut);
        // Walked with the other lines at once, each line alike.
        const std::vector<char> cut = LinesCutOff({l4, c.line, l1}, c.caseNo);
        EXPECT_EQ(cut[1] != 0, std::string(c.shut) != "");
        EXPECT_EQ(cut[0] + cut[2], 0);
    }
}

}  // namespace
}  // namespace nolv
