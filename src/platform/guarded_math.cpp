/*
 * Checks arguments before computing and passes each computed result through Finite, so an infinity
 * or NaN ends in Raise instead of travelling on into later arithmetic.
 */
#include "platform/guarded_math.h"

#include <cmath>

#include "platform/rt_error.h"

namespace nolv {

double Finite(double x) {
    if (!std::isfinite(x)) Raise(kErrOverflow);
    return x;
}

double Div(double a, double b) {
    if (b == 0) Raise(a == 0 || std::isnan(a) ? kErrOverflow : kErrDivByZero);
    return Finite(a / b);
}

double Log(double x) {
    // Negated rather than x <= 0, because NaN fails every ordered comparison and so is refused
    // here too.
    if (!(x > 0)) Raise(kErrInvalidCall);
    return Finite(std::log(x));
}

double Sqrt(double x) {
    if (!(x >= 0)) Raise(kErrInvalidCall);
    return Finite(std::sqrt(x));
}

double Pow(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) Raise(kErrOverflow);
    if (a < 0 && b != std::trunc(b)) Raise(kErrInvalidCall);
    if (a == 0 && b < 0) Raise(kErrInvalidCall);
    return Finite(std::pow(a, b));
}

double Exp(double x) {
    if (std::isnan(x)) Raise(kErrOverflow);
    return Finite(std::exp(x));
}

}  // namespace nolv
