#pragma once
// Arithmetic that raises RtError instead of producing inf or NaN, with the fault numbers
// the system reports: 5 invalid argument, 6 overflow, 11 division by zero.
//
// The models call these for nearly every operation of every line and pass, so they are
// inline; raising stays out of line in Raise.

#include <cmath>

#include "platform/rt_error.h"

namespace nolv {

// Pi as the system has always used it: to ten figures, so angles, areas and results match
// the ones stored in projects and reports.
inline constexpr double kPi = 3.141592654;

// x itself when finite, else 6 (checks a result computed another way).
inline double Finite(double x) {
    if (!std::isfinite(x)) [[unlikely]]
        Raise(kErrOverflow);
    return x;
}

// a / b: b = 0 raises 11 (0 / 0 raises 6); a result beyond the Double range raises 6.
inline double Div(double a, double b) {
    if (b == 0) [[unlikely]]
        Raise(a == 0 || std::isnan(a) ? kErrOverflow : kErrDivByZero);
    return Finite(a / b);
}

// Natural logarithm: x <= 0 raises 5.
inline double Log(double x) {
    if (!(x > 0)) [[unlikely]]
        Raise(kErrInvalidCall);
    return Finite(std::log(x));
}

// Square root: x < 0 raises 5.
inline double Sqrt(double x) {
    if (!(x >= 0)) [[unlikely]]
        Raise(kErrInvalidCall);
    return Finite(std::sqrt(x));
}

// a ^ b: a negative base with a non-integer power, or 0 to a negative power, raises 5;
// overflow raises 6.
inline double Pow(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        Raise(kErrOverflow);
    if ((a < 0 && b != std::trunc(b)) || (a == 0 && b < 0)) [[unlikely]]
        Raise(kErrInvalidCall);
    return Finite(std::pow(a, b));
}

// e ^ x: overflow raises 6.
inline double Exp(double x) {
    if (std::isnan(x)) [[unlikely]]
        Raise(kErrOverflow);
    return Finite(std::exp(x));
}

// Sign of x: 1, -1, or 0 for 0.
inline int Sgn(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

}  // namespace nolv
