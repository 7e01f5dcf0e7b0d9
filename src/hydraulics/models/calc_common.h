#pragma once
// Shared steps of the equipment calculators' pages (calc_*.cpp only).
#include <initializer_list>
#include <string>
#include <string_view>

#include "hydraulics/models/calc_equip.h"

namespace nolv::calc {

// A page row: label, unit text, and the value when the value is given.
void Row(CalcCells& g, int row, const std::string& label, const std::string& units);
// value (in unit `from`) shown in `to` as a figure (BoxFigure); a failed conversion leaves
// the cell as it was.
void Value(CalcCells& g, int row, double value, const std::string& from, const std::string& to);
// A number without a unit shown as a figure in the plain pattern of the property rows.
void Plain(CalcCells& g, int row, double value);
// The cell's number converted from `from` to `to`; def when the cell is blank; held (in `to`)
// when the cell was not typed into since the page showed it.
double Read(const CalcCells& g, int row, const std::string& from, const std::string& to, double def,
            double held);
double ReadPlain(const CalcCells& g, int row, double held);
// The cell as a refusal names it: its page, then its row's group and its own label without
// the marks ("Valves - Liquid - Critical pres").
std::string CellName(const CalcCells& g, int row, const std::string& page);
// Tells a refusal of the cell: the message, then on a line of its own "Field: " and its name.
void TellAt(const CalcCells& g, int row, const std::string& page, const std::string& text);
// True when each of the rows' cells is blank or one typed number (and one typed into since the
// page showed it is no number whose "." the user's locale reads as a group mark,
// CheckGroupDot); else tells the first refusal naming its cell and returns false, before
// anything is read.
bool NumbersTyped(const CalcCells& g, std::initializer_list<int> rows, const std::string& page);
// True when the Number and Description (rows 1 and 2), texts the project file keeps, hold
// nothing its code page lacks; else tells the first refusal and returns false.
bool TextsKept(const CalcCells& g, const std::string& page);
// The inlet pressure (row) and pressure drop (row + 1), both kPag, each held where not typed;
// false, after telling the user, when the outlet would lie at or below zero absolute.
bool ReadInletAndDrop(const CalcCells& g, int row, double heldIn, double heldDrop, double& pin,
                      double& dp);
// Message box with an OK button only.
void Tell(const std::string& text);
// The two-phase density method the calculators run: the project's, with the omega method
// replaced by the homogeneous one (the calculators have no saturation data).
std::string CalcDenMethod(const std::string& method);

}  // namespace nolv::calc
