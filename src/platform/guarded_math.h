#pragma once
// Arithmetic that raises RtError instead of producing inf or NaN, with the fault numbers
// the system reports: 5 invalid argument, 6 overflow, 11 division by zero.

namespace nolv {

// a / b: b = 0 raises 11 (0 / 0 raises 6); a result beyond the Double range raises 6.
double Div(double a, double b);
// Natural logarithm: x <= 0 raises 5.
double Log(double x);
// Square root: x < 0 raises 5.
double Sqrt(double x);
// a ^ b: a negative base with a non-integer power, or 0 to a negative power, raises 5;
// overflow raises 6.
double Pow(double a, double b);
// e ^ x: overflow raises 6.
double Exp(double x);
// x itself when finite, else 6 (checks a result computed another way).
double Finite(double x);

// Sign of x: 1, -1, or 0 for 0.
inline int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace nolv
