// What the solver keeps while a run lasts (the last resistance of each model, the line ends
// whose temperatures the run reset, the watch of the last passes) is the run's own: a run
// that follows another, or work outside any run, never sees it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hydraulics/solver/assembly.h"
#include "hydraulics/solver/hydr_solve.h"
#include "hydraulics/solver/matrix_setup.h"
#include "hydraulics/solver/network_check.h"
#include "hydraulics/solver/solver_fixture.h"
#include "model/check_rec.h"
#include "model/line_reads.h"
#include "platform/run_context.h"
#include "support/line_setup.h"

namespace nolv {
namespace {

class SolverRunStateTest : public testnet::SolverFixture {
  protected:
    // feed (500 kPag, no nozzle drop) -> L1 (flow 20 t/h, now 10) -> check valve -> L2 ->
    // product (no nozzle drop).
    void FeedCheckProduct() {
        Fresh();
        const int32_t l1 = Line("L1", 10), l2 = Line("L2", 10);
        test::SetLineFlowInput(l1, "20");
        FeedRec& f = gFeed[Feed(l1)];
        f.Pin.Input = "500";
        f.DP.Input = "0";
        Connect(gCheck[AddItem(Kind::Check)], l1, l2);
        gProd[Prod(l2)].DP.Input = "0";
    }
};

TEST_F(SolverRunStateTest, WhatARunKeepsIsItsOwn) {
    struct Group {
        const char* name;
        std::function<void()> leave;  // what a run does that leaves the state behind
        std::function<bool()> held;   // whether the calling thread's run (or none) holds it
        std::function<void()> clear;  // the same state cleared outside a run
    };
    const Group groups[] = {
        {"the last resistance of each model",
         [this] {
             FeedCheckProduct();
             SparseMatrix m;
             Matrix_Setup(kSetupAssemble, 1, m);
         },
         [] { return RunLastResistances().check.size() > 1; }, [] { ResetEquipmentResistances(); }},
        {"the line ends whose temperatures were reset",
         [this] {
             FeedCheckProduct();
             test::SetLineTemps(2, LineTempIn(2), 2e5);
             InitLines();
         },
         [] { return !LineTempResets().empty(); },
         [this] {
             FeedCheckProduct();
             InitLines();
         }},
        {"the watch of the last passes",
         [this] {
             FeedCheckProduct();
             StartCasePasses();
             double err = 0;
             ASSERT_EQ(Hydr_Solve(err, 1), 0) << gRunLog;
         },
         [] { return !PassDriversText().empty(); }, [] { StartCasePasses(); }},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        g.clear();
        ASSERT_FALSE(g.held());
        {
            const OwnRun first;
            g.leave();
            EXPECT_TRUE(g.held());
        }
        EXPECT_FALSE(g.held());  // outside a run
        const OwnRun second;
        EXPECT_FALSE(g.held());
    }
}

}  // namespace
}  // namespace nolv
