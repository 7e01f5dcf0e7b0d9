#pragma once
// Short number texts for reports and tags, the one reader of typed or stored number texts,
// and small guarded numeric helpers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guarded_math.h"

namespace nolv {

// The value with its decimals chosen by magnitude so that at least `digits` (held to 1..5)
// significant digits show, never longer than maxLen characters ("###" when it cannot fit).
// Below 1E-9 in magnitude "0"; from 1E6 up scientific ("1.235E6").
std::string FormatNum(double value, int32_t digits, int32_t maxLen);
// The same text into buf (room for kFormatNumChars), without a string; returns its end.
inline constexpr size_t kFormatNumChars = 64;
char* FormatNumChars(char* buf, double value, int32_t digits, int32_t maxLen);

// The number pattern of the dialogs' value boxes: grouped, one up to nine decimals.
inline constexpr std::string_view kBoxPattern = "#,##0.0########";
// A figure as a value box shows it: v rounded to `digits` significant digits and written by
// `pattern` ("-93.5019", "34,702.4"). In the plain form ("1450", "3.28084", "1.23457E-07",
// "1.5E-10") from 10^(digits + 4) on ("1.23457E+12"), without a pattern, and where the pattern
// would show another value; a value of more whole digits than `digits` without decimals
// ("1,234,570"). A pattern of up to four decimals, a result's short form ("0.0###"), rounds as it
// is made to while it shows three significant digits (0.7235 for 0.723456, 0.000123 in full).
// "NaN", "Inf" or "-Inf" for a value that is not finite. The one form of every figure the program
// shows or words itself: a box, a result, a grid's cell, a message, a finding. Digits no one typed
// are not shown, and a value never shows as another at any magnitude.
inline constexpr int kFigureDigits = 6;
// A figure of n digits is written in powers of ten from 10^(n + 4) on, 1E15 at the most: its
// fixed form shows no more than four zeros of the rounding ("1,234,570,000.0", "1.23457E+12").
inline constexpr int kFigureFixedZeros = 4;
inline constexpr double kFigureFixedMost = 1e15;
std::string BoxFigure(double v, int digits = kFigureDigits, std::string_view pattern = kBoxPattern);
inline std::string BoxFigure(double v, std::string_view pattern) {
    return BoxFigure(v, kFigureDigits, pattern);
}
// A number text as a box shows it: one of more than six significant digits as BoxFigure writes
// its value (grouped where the text groups, else in the plain form: "120.00002" as "120"); any
// other text as it stands.
std::string BoxFigureText(std::string_view text);

// A typed or stored number text: blank gives 0; a whole number in display format ("1,234.5",
// "1E3") is read as such; otherwise the leading number of the text (Val), 0 when none.
// Never fails: a number beyond the Double range gives 0.
double StrVal(std::string_view text);

// a if a > b, else b.
float MaxS(float a, float b);
// b if a >= b, else a.
float MinS(float a, float b);
// e ^ x with x limited to +-200. Inline: the equations of state take it per component and step.
inline double ExpSafe(double x) {
    if (x > 200) x = 200;
    if (x < -200) x = -200;
    return Exp(x);
}
// index += step; 0 when it reaches limit or more; returns the new index. A sum beyond the
// 16-bit range raises RtError 6.
int32_t CycleIndex(int32_t& index, int32_t step, int32_t limit);
// Velocity limit from a velocity coefficient: coef / sqrt(density), 0 when density <= 0.
double VelCoef(double coef, double density);
// Volume flow m3/h from mass flow t/h and density kg/m3; 0 when density <= 0.
double VolFlow(double massFlow, double density);
// a * b / c when c > 0, else 0.
double MulDiv(double a, double b, double c);
// Prandtl number |Cp * viscosity / conductivity| (kJ/kg/K, cP, W/m/K); 1 when the
// conductivity is 0. An overflow is logged through RunLog and gives 0.
double Pr(double cp, double conductivity, double viscosity);

}  // namespace nolv
