#pragma once
// Exchanger record: one side of a shell-and-tube exchanger, a fired heater or an air cooler.

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct HXRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    std::string Type;  // "S-T", "Heater" or "AirCooler"
    std::string Side;  // "Tube" or "Shell"
    IkonRec Ikon;
    PortRec NozIn;       // RelElev: inlet elevation above the datum, m
    PortRec NozOut;      // RelElev: outlet elevation, m
    std::string K;       // carried with the project only
    SpecPair Pin;        // kPag
    SpecPair Pout;       // kPag
    SpecPair DP;         // kPa
    double DPElev = 0;   // kPa, static head between inlet and outlet
    std::string RatDP;   // kPa, rating drop; empty = no rating point
    double RatFlow = 0;  // t/h
    double RatDen = 0;   // kg/m3
    SpecPair Q;          // kJ/h duty (heat-and-mole balance only)
    std::string Notes;
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fills r with the exchanger template (record 0 of gHX after a reset).
void SetTemplate(HXRec& r);

// Pressure drop scaled from the rating point: ratDP * (W/ratFlow)^1.8 * ratDen / meanDen,
// with the sign of W. 0 when ratFlow or meanDen is 0.
double HXRatingDP(double ratDP, double ratFlow, double ratDen, double meanDen, double w);

// Rating point as a resistance R for dP = R W^2:
// ratDP * (1/ratFlow)^1.8 * (1/|W|)^0.2 * ratDen / meanDen; for |W| < 1E-6 the flow exponent
// is 2. 0 when ratFlow or meanDen is 0.
double HXRatingResistance(double ratDP, double ratFlow, double ratDen, double meanDen, double w);

// The project's exchangers: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<HXRec> gHX;

}  // namespace nolv
