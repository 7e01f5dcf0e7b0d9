#include "model/vessel_rec.h"

#include <algorithm>
#include <cmath>

#include "model/globals.h"

namespace nolv {

void SetTemplate(VesselRec& r) {
    r = VesselRec{};
    r.Number = "V";
    r.Name = "Vessel";
    r.Color = ColourOnStart;
    r.Type = "Vertical";
    r.Ikon.LblY = 50;
    r.LevL.Level.Input = "0";
    r.LevL.DenSrc = "1";
    r.LevM.Level.Input = "0";
    r.LevM.DenSrc = "2";
    r.LevH.Level.Input = "0";
    r.LevH.DenSrc = "3";
    r.LLF.Calc = 1;
}

int32_t VesselNozCount(const std::string& type) {
    if (type == "Horizontal") return 3;
    if (type == "Column") return 4;
    return 2;
}

void ReleaseUnusedNozzles(VesselRec& r) {
    for (int m = VesselNozCount(r.Type) + 1; m <= 4; ++m) {
        r.NozIn[m].Line = 0;
        r.NozOut[m].Line = 0;
    }
}

double VesselLevelHead(double e, double lh, double lm, double ll, double dh, double dm, double dl) {
    const double heavy = dh * std::max(0.0, lh - e);
    const double medium = dm * std::max(0.0, lm - std::max(lh, e));
    // Light liquid floats on whichever lower layer stands higher, even when the levels given
    // put the heavy layer above the medium one: no height counts twice.
    const double light = dl * std::max(0.0, ll - std::max({lh, lm, e}));
    return (heavy + medium + light) * 9.81 / 1000;
}

double VesselLevelHead(const VesselRec& r, double e) {
    return VesselLevelHead(e, r.LevH.Level.Calc, r.LevM.Level.Calc, r.LevL.Level.Calc, r.LevH.Den,
                           r.LevM.Den, r.LevL.Den);
}

// A nozzle below absolute zero has no real vapour; 0 keeps NaN out of the record.
double VesselNozzleVapDen(double vapDen, double pNoz, double pEnd, double k, double patm) {
    const double endAbs = pEnd + patm;
    if (k == 0 || endAbs == 0) return 0;
    const double ratio = (pNoz + patm) / endAbs;
    if (ratio <= 0) return 0;
    return vapDen * std::pow(ratio, 1 / k);
}

}  // namespace nolv
