#include "model/comp_rec.h"

#include "model/globals.h"

namespace nolv {

std::array<double, kCurvePts + 1> gCCurQ{};
std::array<double, kCurvePts + 1> gCCurH{};
std::array<double, kCurvePts + 1> gCCurEff{};

void SetTemplate(CompRec& r) {
    r = CompRec{};
    r.Number = "C";
    r.Name = "Compressor";
    r.Color = ColourOnStart;
    r.Ikon = IkonRec{};
    r.Ikon.LblY = 50;
    r.Type = "Centrifugal";
    r.DP.Input = "0";
}

void SetTypicalCompCurve() {
    gCCurQ = {0, 0, 30, 50, 70, 80, 90, 100, 110, 120, 130};
    gCCurH = {0, 110, 110, 110, 109, 107, 105, 100, 90, 80, 65};
    gCCurEff = {0, 0, 30, 50, 70, 80, 90, 100, 90, 80, 65};
}

}  // namespace nolv
