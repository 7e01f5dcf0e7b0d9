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
// `pattern` ("-93.5019", "34,702.4"); in powers of ten from 1E15 on, where the pattern would
// show another value ("1E-12") or where there is no pattern; "NaN", "Inf" or "-Inf" for a value
// that is not finite. Every figure the program words itself (a message, a finding, a result
// cell of a dialog) takes this form: digits no one typed are not shown.
inline constexpr int kFigureDigits = 6;
std::string BoxFigure(double v, int digits = kFigureDigits, std::string_view pattern = kBoxPattern);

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
