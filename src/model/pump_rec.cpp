/*
 * Fills the pump template and the typical pump curve with their defaults, and recognises the entry
 * that takes a value from the curve.
 */
#include "model/pump_rec.h"

#include "model/globals.h"
#include "platform/number_text.h"

namespace nolv {

std::array<double, kCurvePts + 1> gPCurQ{};
std::array<double, kCurvePts + 1> gPCurH{};
std::array<double, kCurvePts + 1> gPCurEff{};
std::array<double, kCurvePts + 1> gPCurNPSH{};

bool IsCurveCode(std::string_view t) {
    t = TrimBlanks(t);
    return t == "C" || t == "c";
}

void SetTemplate(PumpRec& r) {
    // Clears the record first, so fields not set below return to their defaults.
    r = PumpRec{};
    // NewItemNumber puts this before the index, giving "P1".
    r.Number = "P";
    r.Name = "Pump";
    r.Color = ColourOnStart;
    r.Ikon = IkonRec{};
    r.Ikon.LblY = 50;
    r.Type = "Centrifugal";
    r.DP.Input = "100";
    r.Cont = 1;
    r.Suction = 1;
    r.Speed = 2950;
    r.SSSpeed = 9000;
    r.DPZMargin = 1;
    r.DPZRatio = 1.25;
    r.DPZMethod = "dPcalc";
}

void SetTypicalPumpCurve() {
    // Element 0 is unused; at element 7 all four tables read 100.
    gPCurQ = {0, 0, 20, 40, 60, 80, 90, 100, 110, 120, 130};
    gPCurH = {0, 120, 119, 118, 115, 110, 105, 100, 95, 88, 80};
    gPCurEff = {0, 0, 40, 65, 85, 95, 98, 100, 98, 95, 90};
    gPCurNPSH = {0, 45, 45, 50, 60, 75, 85, 100, 120, 150, 180};
}

}  // namespace nolv
