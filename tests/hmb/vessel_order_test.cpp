// The vessels in the order the flow reaches them: which vessel feeds which, the loops, the
// levels of the splits; the balance that splits them level by level, which for one level is the
// balance, split and balance it always was; and a balance before a split upstream, which has no
// fluid to flash in the lines below it.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "hmb_fixture.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/hx_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "platform/run_context.h"

namespace nolv::test {
namespace {

class VesselOrderTest : public HmbTest {
  protected:
    // Water, with no composition given but on the feeds' lines.
    void SetUp() override {
        HmbTest::SetUp();
        Load({"WATER"});
    }
    // A line that holds no composition (one the balance carries a fluid to).
    static int32_t Empty(double w, double t = 100, double p = 300) { return Line(w, t, p, {0}); }
    static int32_t Pump(int32_t in, int32_t out) { return TwoPort(Kind::Pump, gPump, in, out); }

    // The levels as text: groups by their vessels, a loop in brackets, levels apart by " / "
    // ("(2 1) / 3": vessels 2 and 1 round a loop, then vessel 3).
    static std::string LevelsNow() {
        std::string out;
        for (const auto& level : VesselLevels()) {
            if (!out.empty()) out += " / ";
            std::string groups;
            for (const VesselGroup& g : level) {
                std::string v;
                for (int32_t i : g.vessels) v += (v.empty() ? "" : " ") + std::to_string(i);
                groups += (groups.empty() ? "" : " ") + (g.loop ? "(" + v + ")" : v);
            }
            out += groups;
        }
        return out;
    }
};

// Each network's vessels by level. The vessels are numbered against the flow where that shows
// the order is the flow's and not the numbering's.
TEST_F(VesselOrderTest, LevelsFollowTheFlowThroughLinesAndItems) {
    struct Case {
        const char* name;
        void (*build)();
        const char* want;
    };
    const Case cases[] = {
        {"three drums in series, numbered against the flow",
         [] {
             const int32_t l1 = Line(10), a = Empty(9), b = Empty(9), c = Empty(8), d = Empty(8);
             Feed(l1);
             Vessel({d}, {Empty(1), Empty(7)}, 0);
             Valve(b, c);
             Vessel({c}, {Empty(1), d}, 100);
             Valve(a, b);
             Vessel({l1}, {Empty(1), a}, 300);
         },
         "3 / 2 / 1"},
        {"two drums side by side, a third fed by both through a split",
         [] {
             const int32_t f = Line(10), a = Empty(5), b = Empty(5);
             Feed(f);
             Split({f}, {a, b});
             const int32_t la = Empty(4), lb = Empty(4), joined = Empty(8);
             Vessel({a}, {Empty(1), la}, 300);
             Vessel({b}, {Empty(1), lb}, 300);
             Split({la, lb}, {joined});
             Vessel({joined}, {Empty(1), Empty(7)}, 100);
         },
         "1 2 / 3"},
        {"two drums round a loop, entered at the second, a third below the first",
         [] {
             const int32_t f = Line(10), liq2 = Empty(12), down = Empty(12), liq = Empty(11);
             const int32_t back = Empty(3), pumped = Empty(3), vap = Empty(1);
             Feed(f);
             Vessel({down}, {vap, liq}, 50);
             Vessel({f, pumped}, {Empty(1), liq2}, 300);
             Valve(liq2, down);
             Split({liq}, {Empty(8), back});
             Pump(back, pumped);
             Vessel({vap}, {Empty(1), Empty(0)}, 0);
         },
         "(2 1) / 3"},
        {"a drum whose liquid is pumped round into itself",
         [] {
             const int32_t f = Line(10), liq = Empty(12), back = Empty(3), pumped = Empty(3);
             Feed(f);
             Vessel({f, pumped}, {Empty(1), liq}, 300);
             Split({liq}, {Empty(9), back});
             Pump(back, pumped);
         },
         "(1)"},
        {"no vessel", [] { Prod(Line(10)); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        c.build();
        EXPECT_EQ(LevelsNow(), c.want);
    }
}

// The records a balance and its splits leave, to compare two roads to them.
struct Snapshot {
    std::vector<PipeRec> lines;
    std::vector<VesselRec> vessels;
    double err = 0;
    static Snapshot Now(double err) {
        return {{gPipe.begin() + 1, gPipe.begin() + nPipe + 1},
                {gVessel.begin() + 1, gVessel.begin() + nVessel + 1},
                err};
    }
    void Put() const {
        std::copy(lines.begin(), lines.end(), gPipe.begin() + 1);
        std::copy(vessels.begin(), vessels.end(), gVessel.begin() + 1);
    }
};

void ExpectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.err, b.err);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t j = 0; j < a.lines.size(); ++j) {
        SCOPED_TRACE(a.lines[j].Number);
        const PipeRec &p = a.lines[j], &q = b.lines[j];
        EXPECT_EQ(p.XTot, q.XTot);
        for (const auto& [x, y] : {std::pair{p.HIn, q.HIn},
                                   {p.HOut, q.HOut},
                                   {p.TempIn, q.TempIn},
                                   {p.TempOut, q.TempOut},
                                   {p.LFIn, q.LFIn},
                                   {p.LFOut, q.LFOut}})
            EXPECT_EQ(x, y);
        EXPECT_EQ(p.FTIn, q.FTIn);
    }
    for (size_t i = 0; i < a.vessels.size(); ++i) {
        EXPECT_EQ(a.vessels[i].VF.Calc, b.vessels[i].VF.Calc);
        EXPECT_EQ(a.vessels[i].LLF.Calc, b.vessels[i].LLF.Calc);
    }
}

// Two drums side by side (one level): the ordered road is the balance, the split of both and,
// alone, a second balance, as it always was: the same records, the same error sum, the same
// steps in the run log. Fed through a junction by water at 180 C and 1500 kPag, flashing at
// 300 and 50 kPag.
TEST_F(VesselOrderTest, OneLevelIsTheBalanceSplitAndBalanceItWas) {
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone);
        NewProject();
        const int32_t f = Line(10, 180, 1500), a = Empty(4, 180, 1500), b = Empty(6, 180, 1500);
        P(f).FTIn = 1;
        Feed(f);
        Split({f}, {a, b});
        for (const auto& [in, p] : {std::pair{a, 300.0}, {b, 50.0}}) {
            const int32_t vap = Empty(0.5, 140, p), liq = Empty(3, 140, p);
            Vessel({in}, {vap, liq}, p);
            Prod(vap);
            Prod(liq);
        }
        const Snapshot start = Snapshot::Now(0);
        auto balance = [&](double& err) {
            return alone ? MolHeatBalanceSettled(err) : MolHeatBalance(err);
        };
        double err = 0;
        ASSERT_EQ(balance(err), 0) << gRunLog;
        ASSERT_EQ(HWB_VesselSplits(err, 2), 0);
        if (alone) {
            ASSERT_EQ(balance(err), 0) << gRunLog;
        }
        const Snapshot before = Snapshot::Now(err);

        start.Put();
        gRunLog.clear();
        double ordered = 0;
        ASSERT_EQ(HWB_BalanceAndSplit(ordered, alone), 0) << gRunLog;
        ExpectSame(Snapshot::Now(ordered), before);
        const std::vector<std::string> steps = {"Mole and Heat balance (Iter = 1).",
                                                "Flash vessels.",
                                                "Mole and Heat balance (Iter = 2)."};
        EXPECT_EQ(Logged(), alone ? steps : std::vector<std::string>{});
        // The liquid outlets carry water: a split took place.
        EXPECT_EQ(P(nPipe).XTot[1], 1);
    }
}

// Two drums in series, the lines below the first holding no fluid until its split: a balance
// before that split flashes none of them (an exchanger outlet given by its temperature, an
// isothermal line, a line whose heat loss is calculated), so no flash fails and nothing is
// said; the ordered balance carries water to all of them and splits the second drum on what
// reaches it, at IAPWS-IF97's figures.
TEST_F(VesselOrderTest, LinesBelowAVesselNotSplitYetAreNotFlashed) {
    const int32_t f = Line(10, 180, 1500), l2 = Empty(10, 180, 300);
    P(f).FTIn = 1;
    Feed(f);
    Valve(f, l2);
    const int32_t v1 = Empty(0.742, 143.7, 300), l4 = Empty(9.258, 143.7, 300);
    const int32_t d1 = Vessel({l2}, {v1, l4}, 300);
    Prod(v1);
    const int32_t l5 = Empty(9.258, 140, 200), cold = Empty(9.258, 120, 200);
    const int32_t iso = Empty(9.258, 120, 150), lossy = Empty(9.258, 120, 100);
    Valve(l4, l5);
    TwoPort(Kind::HX, gHX, l5, cold);
    P(cold).FTIn = 1;  // the cooler's outlet at 120 C
    Valve(cold, iso);
    P(iso).Geom.Q.Input = "T";
    Valve(iso, lossy);
    P(lossy).Geom.Q.Input.clear();
    P(lossy).Geom.UI.Input = "5";
    P(lossy).Geom.TAmb = 20;
    const int32_t v2 = Empty(0.2, 111.6, 50), l7 = Empty(9, 111.6, 50);
    const int32_t d2 = Vessel({lossy}, {v2, l7}, 50);
    Prod(v2);
    Prod(l7);

    const int64_t failed = HWB_FailedFlashes();
    double err = 0;
    ASSERT_EQ(MolHeatBalance(err), 0) << gRunLog;
    EXPECT_EQ(HWB_FailedFlashes(), failed);
    EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
    EXPECT_EQ(P(lossy).Geom.Q.Calc, 0);
    EXPECT_EQ(P(lossy).HAmb, 0);

    ASSERT_EQ(HWB_BalanceAndSplit(err, false), 0) << gRunLog;
    EXPECT_EQ(HWB_FailedFlashes(), failed);
    EXPECT_EQ(gRunLog.find("Error!"), std::string::npos) << gRunLog;
    for (const int32_t j : {l2, v1, l4, l5, cold, iso, lossy, v2, l7})
        EXPECT_EQ(P(j).XTot[1], 1) << P(j).Number;
    EXPECT_NEAR(P(cold).TempIn, 120, 1e-9);
    EXPECT_NEAR(P(iso).TempOut, P(iso).TempIn, 1e-9);
    // Its fluid at ambient: IAPWS-IF97 (python3-iapws) at 20 C and 201.325 kPa.
    EXPECT_NEAR(P(lossy).HAmb, 84.10716581124584, 1e-3);
    EXPECT_NE(P(lossy).Geom.Q.Calc, 0);
    // IAPWS-IF97 (python3-iapws): 180 C at 1601.325 kPa, h = 763.4897 kJ/kg; saturation at
    // 401.325 kPa: h' = 605.2365, h'' = 2738.2069.
    EXPECT_NEAR(gVessel[d1].VF.Calc,
                (763.4897434709148 - 605.236478159266) / (2738.2068922616245 - 605.236478159266),
                1e-6);
    // The second drum takes what reaches it: water at 120 C less the last line's loss.
    // Saturation at 151.325 kPa: h' = 468.1997, h'' = 2693.5122 kJ/kg.
    const double h = P(lossy).HOut + P(lossy).KEOut;
    EXPECT_GT(h, 468.1997177173924);
    EXPECT_NEAR(gVessel[d2].VF.Calc,
                (h - 468.1997177173924) / (2693.5121540775294 - 468.1997177173924), 1e-6);
}

}  // namespace
}  // namespace nolv::test
