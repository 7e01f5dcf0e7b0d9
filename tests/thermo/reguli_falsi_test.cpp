#include "thermo/reguli_falsi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "thermo/thermo_fixture.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Search = RootSearch;

class ReguliFalsiTest : public ThermoTest {};

TEST_F(ReguliFalsiTest, FirstSteps) {
    Search s;
    s.x = 300;
    s.f = 5e-7;
    EXPECT_EQ(s.Step(), 0.0);
    EXPECT_EQ(s.bracketed, 1);
    EXPECT_EQ(s.f, 0.0);
    EXPECT_EQ(s.x, 300.0);

    Search up;
    up.x = 300;
    up.f = 2;
    EXPECT_EQ(up.Step(), -300.0);
    EXPECT_DOUBLE_EQ(up.x, 315);
    EXPECT_EQ(up.x1, 300.0);
    EXPECT_EQ(up.f2, 2.0);

    Search down;
    down.x = 300;
    down.f = -2;
    down.Step();
    EXPECT_DOUBLE_EQ(down.x, 300 / 1.05);
    EXPECT_THAT(Logged(), IsEmpty());
}

// Search mode 2 steps outward on both sides of the start while the residual keeps its sign.
TEST_F(ReguliFalsiTest, AlternatingSearchVisitsBothSides) {
    Search s;
    s.mode = 2;
    s.x = 300;
    std::vector<double> visited;
    for (int k = 0; k < 5; ++k) {
        visited.push_back(s.x);
        s.f = 1;
        s.Step();
    }
    ASSERT_EQ(visited.size(), 5u);
    const double expected[] = {300, 315, 285.714285714, 330.75, 272.108843537};
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(visited[k], expected[k], 1e-6) << k;
    EXPECT_EQ(s.bracketed, 0);
}

// A caller's loop: residual at X, one step, stop on a small relative step or F = 0.
struct Outcome {
    double x;
    int steps;
    bool bracketed;
};
Outcome Solve(const std::function<double(double)>& f, double x0, int16_t method, int16_t mode,
              double factor, int maxSteps = 200) {
    Search s;
    s.method = method;
    s.mode = mode;
    s.factor = factor;
    s.x = x0;
    for (int k = 1; k <= maxSteps; ++k) {
        const double at = s.x;
        s.f = f(at);
        const double step = s.Step();
        if (s.f == 0 || (s.bracketed && std::fabs(step / at) < 1e-9)) return {at, k, true};
        if (!std::isfinite(s.x)) return {s.x, k, false};
    }
    return {s.x, maxSteps, s.bracketed != 0};
}

// Known roots, every step rule, from starts on either side; residuals rising and falling.
TEST_F(ReguliFalsiTest, FindsKnownRoots) {
    struct Case {
        const char* what;
        std::function<double(double)> f;
        double x0, root;
    };
    const Case cases[] = {
        {"2 - x^2 from below", [](double x) { return 2 - x * x; }, 1.0, std::sqrt(2.0)},
        {"2 - x^2 from above", [](double x) { return 2 - x * x; }, 3.0, std::sqrt(2.0)},
        {"enthalpy-like", [](double t) { return 250.0 - (2.1 * t + 1e-3 * t * t); }, 400,
         (std::sqrt(2.1 * 2.1 + 4e-3 * 250) - 2.1) / 2e-3},
        {"exp(-x) - 0.5, falling", [](double x) { return std::exp(-x) - 0.5; }, 0.3, std::log(2.0)},
    };
    for (const Case& c : cases) {
        for (int16_t method : {1, 2, 0}) {
            for (int16_t mode : {0, 1, 2}) {
                const Outcome o = Solve(c.f, c.x0, method, mode, 1.1);
                ASSERT_TRUE(o.bracketed) << c.what << " method " << method << " mode " << mode;
                // |F| below 1e-6 counts as a root, which bounds the accuracy
                EXPECT_NEAR(o.x, c.root, 1e-5 * std::max(1.0, c.root))
                    << c.what << " method " << method << " mode " << mode;
            }
        }
    }
    // The parabola needs fewer steps than bisection.
    const auto f = cases[0].f;
    EXPECT_LT(Solve(f, 1.0, 2, 0, 1.1).steps, Solve(f, 1.0, 1, 0, 1.1).steps);
}

// No sign change anywhere: the search keeps stepping, never claims a bracket and never
// leaves finite numbers within a caller's step limit.
TEST_F(ReguliFalsiTest, NoSignChangeNeverBrackets) {
    for (int16_t mode : {0, 1, 2}) {
        const Outcome o = Solve([](double x) { return x * x + 1; }, 2.0, 2, mode, 1.05, 100);
        EXPECT_FALSE(o.bracketed) << mode;
        EXPECT_TRUE(std::isfinite(o.x)) << mode;
    }
    EXPECT_THAT(Logged(), IsEmpty());
}

// Once bracketed, a point within 1e-6 of an end returns 0 and changes nothing.
TEST_F(ReguliFalsiTest, ConvergedAtABracketEnd) {
    Search s;
    s.bracketed = 1;
    s.x1 = 1;
    s.x2 = 2;
    s.f1 = -1;
    s.f2 = 1;
    s.x = 2 - 5e-7;
    s.f = 0.3;
    EXPECT_EQ(s.Step(), 0.0);
    EXPECT_EQ(s.x2, 2.0);
    EXPECT_EQ(s.x, 2 - 5e-7);
}

// A fault in one statement is logged and only that statement skipped.
TEST_F(ReguliFalsiTest, FaultIsLoggedAndSkipped) {
    Search s;
    s.x = 300;
    s.f = -1;
    s.factor = 0;
    EXPECT_EQ(s.Step(), -300.0);
    EXPECT_EQ(s.x, 300.0);
    EXPECT_EQ(s.x1, 300.0);
    EXPECT_THAT(Logged(), ElementsAre("Error! In Reguli-Falsi. Err = 11 : Division by zero"));

    // Regula falsi with equal residuals at both ends: the next point stays where it was.
    Search r;
    r.method = 0;
    r.bracketed = 1;
    r.x1 = 1;
    r.x2 = 3;
    r.f1 = -1;
    r.x = 2;
    r.f = -1;
    r.f2 = -1;  // both ends with the same residual: the secant is flat
    r.Step();
    EXPECT_EQ(r.x, 2.0);
    EXPECT_THAT(Logged(), ElementsAre("Error! In Reguli-Falsi. Err = 11 : Division by zero"));
}

}  // namespace
}  // namespace nolv::test
