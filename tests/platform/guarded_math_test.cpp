#include "platform/guarded_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/rt_error.h"

namespace nolv {
namespace {

int ErrorOf(const std::function<double()>& f) {
    try {
        f();
    } catch (const RtError& e) {
        return e.number();
    }
    return 0;
}

TEST(GuardedMath, FaultsRaiseTheirNumbers) {
    struct Case {
        const char* what;
        std::function<double()> f;
        int err;
    } cases[] = {
        {"1/0", [] { return Div(1, 0); }, kErrDivByZero},
        {"0/0", [] { return Div(0, 0); }, kErrOverflow},
        {"big/small", [] { return Div(1e300, 1e-300); }, kErrOverflow},
        {"log 0", [] { return Log(0); }, kErrInvalidCall},
        {"log -1", [] { return Log(-1); }, kErrInvalidCall},
        {"sqrt -1", [] { return Sqrt(-1e-300); }, kErrInvalidCall},
        {"(-8)^0.5", [] { return Pow(-8, 0.5); }, kErrInvalidCall},
        {"0^-1", [] { return Pow(0, -1); }, kErrInvalidCall},
        {"10^400", [] { return Pow(10, 400); }, kErrOverflow},
        {"exp 710", [] { return Exp(710); }, kErrOverflow},
        {"nan", [] { return Finite(std::nan("")); }, kErrOverflow},
        {"log nan", [] { return Log(std::nan("")); }, kErrInvalidCall},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.f), c.err) << c.what;
}

TEST(GuardedMath, ValidArgumentsGiveTheUsualResults) {
    EXPECT_EQ(Div(1, 4), 0.25);
    EXPECT_EQ(Pow(-2, 3), -8);
    EXPECT_EQ(Pow(0, 0), 1);
    EXPECT_EQ(Sqrt(0), 0);
    EXPECT_EQ(Log(1), 0);
    EXPECT_EQ(Exp(-800), 0);  // underflow is not a fault
}

}  // namespace
}  // namespace nolv
