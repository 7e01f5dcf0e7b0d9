// Which machines stand by: the walk from a machine whose flow runs backwards to the shut items
// that cut it off, over layouts as plants have them, built in memory with the leak's flows.

#include "hydraulics/models/standby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydraulics/solver/solver_fixture.h"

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
    static std::string Names(const std::vector<ItemRef>& shut) {
        std::string t;
        for (const ItemRef& it : shut)
            t += (t.empty() ? "" : " ") + (it.kind == Kind::Check   ? gCheck[it.index].Number
                                           : it.kind == Kind::Valve ? gValve[it.index].Number
                                                                    : std::string("?"));
        return t;
    }
};

// The pump PA (or compressor K1) between a feed and a product; `leak` is the reverse flow of
// the standby case, `fwd` a forward flow.
TEST_F(StandbyTest, ShutItemsCutTheMachineOff) {
    constexpr double leak = -3e-4, fwd = 100;
    const struct {
        const char* layout;
        void (*build)(StandbyTest&);
        int32_t caseNo;
        const char* shut;  // the shut items found, "" when the machine does not stand by
    } cases[] = {
        {"check valve after the pump",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             TwoPort(Kind::Check, gCheck, l2, l3, "NRV1");
             t.P(l3);
         },
         1, "NRV1"},
        {"check valve before the pump",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Check, gCheck, l1, l2, "NRV1");
             TwoPort(Kind::Pump, gPump, l2, l3, "PA");
             t.P(l3);
         },
         1, "NRV1"},
        {"drain point and a strainer between the pump and its check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak), l4 = t.L(leak),
                           l5 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2}, {l4});
             TwoPort(Kind::Misc, gMisc, l4, l5, "S1");
             TwoPort(Kind::Check, gCheck, l5, l3, "NRV1");
             t.P(l3);
         },
         1, "NRV1"},
        {"drain point open to a drain",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak), l4 = t.L(0),
                           l5 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2, l4}, {l5});
             TwoPort(Kind::Check, gCheck, l5, l3, "NRV1");
             t.P(l3);
             t.F(l4);
         },
         1, ""},
        {"shut hand bypass across the check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(2 * leak), l3 = t.L(2 * leak), l4 = t.L(leak),
                           l5 = t.L(leak), l6 = t.L(leak), l7 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2}, {l4, l6});
             TwoPort(Kind::Check, gCheck, l4, l5, "NRV1");
             HandValve(l6, l7, "0", 0);
             Junction({l5, l7}, {l3});
             t.P(l3);
         },
         1, "NRV1 HV1"},
        {"open hand bypass across the check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak), l4 = t.L(leak),
                           l5 = t.L(leak), l6 = t.L(leak), l7 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             Junction({l2}, {l4, l6});
             TwoPort(Kind::Check, gCheck, l4, l5, "NRV1");
             HandValve(l6, l7, "50", 50);
             Junction({l5, l7}, {l3});
             t.P(l3);
         },
         1, ""},
        // The opening "0;" shuts the valve in case 1 only; in case 2 the valve is a sized one
        // with no opening of its own, whatever opening an earlier case left.
        {"discharge valve shut in case 1, case 1",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             HandValve(l2, l3, "0;", 0);
             t.P(l3);
         },
         1, "HV1"},
        {"discharge valve shut in case 1, case 2",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             HandValve(l2, l3, "0;", 0);
             t.P(l3);
         },
         2, ""},
        {"pump running forward",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(fwd), l2 = t.L(fwd), l3 = t.L(fwd);
             t.F(l1);
             TwoPort(Kind::Pump, gPump, l1, l2, "PA");
             TwoPort(Kind::Check, gCheck, l2, l3, "NRV1");
             t.P(l3);
         },
         1, ""},
        // PA's flow runs back through PB's discharge: PA runs backwards, it does not stand by.
        {"two pumps behind one check valve",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(fwd), l2 = t.L(leak), l3 = t.L(fwd), l4 = t.L(fwd + leak),
                           l5 = t.L(fwd + leak), l6 = t.L(fwd + leak);
             t.F(l1);
             Junction({l1}, {l2, l3});
             TwoPort(Kind::Pump, gPump, l2, l4, "PA");
             TwoPort(Kind::Pump, gPump, l3, l5, "PB");
             Junction({l4, l5}, {l6});
             const int32_t l7 = t.L(fwd + leak);
             TwoPort(Kind::Check, gCheck, l6, l7, "NRV1");
             t.P(l7);
         },
         1, ""},
        {"check valve that a vessel lies within",
         [](StandbyTest& t) {
             const int32_t l1 = t.L(leak), l2 = t.L(leak), l3 = t.L(leak), l4 = t.L(leak);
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
    const int32_t l1 = L(-1e-4), l2 = L(-1e-4), l3 = L(-1e-4);
    Feed(l1);
    TwoPort(Kind::Comp, gComp, l1, l2, "K1");
    TwoPort(Kind::Check, gCheck, l2, l3, "NRV1");
    Prod(l3);
    EXPECT_EQ(Names(StandbyCutOff(Kind::Comp, 1, 1)), "NRV1");
    gPipe[l1].Tot.Flow.Calc = gPipe[l2].Tot.Flow.Calc = gPipe[l3].Tot.Flow.Calc = 1e-4;
    EXPECT_EQ(Names(StandbyCutOff(Kind::Comp, 1, 1)), "");
}

}  // namespace
}  // namespace nolv
