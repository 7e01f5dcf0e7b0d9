// The line flows carried on between the passes of a combined run round a recycle: the secant
// step along the way the last steps went, and where it stays out.

#include <cmath>
#include <string>
#include <vector>

#include "hmb_fixture.h"
#include "model/pipe_rec.h"

namespace nolv::test {
namespace {

class FlowPassesTest : public HmbTest {};

// Two lines whose flows the passes of a case took, pass after pass; before each pass's balance
// the flows are offered to be carried on. Flows that settle by 0.6 of their step a pass
// (10 + 5 * 0.6^k and 4 - 2 * 0.6^k t/h) are carried to where they settle (10 and 4) once two
// steps show the way, the move counted in the pass's error (10 per t/h). Steps that turn back,
// steps of the two lines that go different ways, steps the tolerance takes in (1e-9 t/h at
// 0.001) and a pass missed carry nothing on. A line the step would carry past 0 (0.9, 0.5,
// 0.26 t/h, heading for -0.1) keeps half its flow, and the other line goes as far.
TEST_F(FlowPassesTest, FlowsSettlingOneWayAreCarriedToWhereTheySettle) {
    auto geometric = [](double end, double first, double r, int k) {
        return end + first * std::pow(r, k);
    };
    struct Case {
        const char* name;
        std::vector<int32_t> passes;             // the case's passes made at each balance
        std::vector<std::vector<double>> flows;  // lines 1 and 2 at each balance
        std::vector<double> carried;             // the flows after the last; empty: as given
    };
    std::vector<std::vector<double>> settling, back, apart, small, towardZero;
    for (int k = 0; k < 3; ++k) {
        settling.push_back({geometric(10, 5, 0.6, k), geometric(4, -2, 0.6, k)});
        back.push_back({geometric(10, 5, -0.6, k), geometric(4, -2, -0.6, k)});
        apart.push_back({geometric(10, 5, 0.6, k), geometric(4, -2, k == 1 ? 0.9 : 0.6, k)});
        small.push_back({geometric(10, 1e-9, 0.6, k), 4});
        towardZero.push_back({geometric(-0.1, 1, 0.6, k), geometric(4, -2, 0.6, k)});
    }
    const double a = 0.26 / 0.24 / 2;  // half the way to 0 of line 1's last step
    const Case cases[] = {
        {"settling", {1, 2, 3}, settling, {10, 4}},
        {"turning back", {1, 2, 3}, back, {}},
        {"different ways", {1, 2, 3}, apart, {}},
        {"within the tolerance", {1, 2, 3}, small, {}},
        {"a pass missed", {1, 2, 4}, settling, {}},
        {"toward 0",
         {1, 2, 3},
         towardZero,
         {0.13, settling[2][1] + a * (settling[2][1] - settling[1][1])}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        NewProject();
        soserror = 0.001;
        nVar = 10;
        Line(0);
        Line(0);
        double err = 0;
        for (size_t i = 0; i < c.passes.size(); ++i) {
            P(1).Tot.Flow.Calc = c.flows[i][0];
            P(2).Tot.Flow.Calc = c.flows[i][1];
            err = 0;
            CarryFlowsOn(c.passes[i], err);
        }
        const std::vector<double>& last = c.flows.back();
        const std::vector<double> want = c.carried.empty() ? last : c.carried;
        EXPECT_NEAR(P(1).Tot.Flow.Calc, want[0], 1e-12);
        EXPECT_NEAR(P(2).Tot.Flow.Calc, want[1], 1e-12);
        EXPECT_NEAR(err,
                    10 * (std::fabs(P(1).Tot.Flow.Calc - last[0]) +
                          std::fabs(P(2).Tot.Flow.Calc - last[1])),
                    1e-9);
    }
}

}  // namespace
}  // namespace nolv::test
