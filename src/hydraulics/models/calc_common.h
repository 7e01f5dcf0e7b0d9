#pragma once
// Shared steps of the equipment calculators' pages (calc_*.cpp only).
#include <initializer_list>
#include <string>
#include <string_view>

#include "hydraulics/models/calc_equip.h"

namespace nolv::calc {

// A page row: label, unit text, and the value when the value is given.
void Row(CalcCells& g, int row, const std::string& label, const std::string& units);
// value (in unit `from`) shown in `to` with one up to n decimals; a failed conversion leaves
// the cell as it was.
void Value(CalcCells& g, int row, double value, const std::string& from, const std::string& to,
           int n);
// The cell's number converted from `from` to `to`; def when the cell is blank.
double Read(const CalcCells& g, int row, const std::string& from, const std::string& to,
            double def);
double ReadPlain(const CalcCells& g, int row);
// True when each of the rows' cells is blank or one typed number; else tells the first
// refusal (the invalid-input message) and returns false, before anything is read.
bool NumbersTyped(const CalcCells& g, std::initializer_list<int> rows);
// True when the Number and Description (rows 1 and 2), texts the project file keeps, hold
// nothing its code page lacks; else tells the first refusal and returns false.
bool TextsKept(const CalcCells& g);
// The inlet pressure (row) and pressure drop (row + 1), both kPa; false, after telling the
// user, when the outlet would lie at or below zero absolute.
bool ReadInletAndDrop(const CalcCells& g, int row, double& pin, double& dp);
// Message box with an OK button only.
void Tell(const std::string& text);
// The two-phase density method the calculators run: the project's, with the omega method
// replaced by the homogeneous one (the calculators have no saturation data).
std::string CalcDenMethod(const std::string& method);

}  // namespace nolv::calc
