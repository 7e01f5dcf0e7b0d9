/*
 * Makes the default orifice records, reaches their operating values by position and derives beta
 * and the two-phase method. SetToolFO starts from a copy of the template it is given, so
 * SetTemplate has to fill that one first. The beta and method functions work on their arguments
 * alone.
 */
#include "model/fo_rec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/globals.h"
#include "platform/rt_error.h"

namespace nolv {

namespace {
// One body serves both overloads: O is deduced as FORec or const FORec, so auto& becomes double&
// or const double&.
template <class O>
auto& ModelDataRef(O& o, int k) {
    switch (k) {
        case 0:
            return o.ID1;
        case 1:
            return o.ID2;
        case 2:
            return o.W;
        case 3:
            return o.P1;
        case 4:
            return o.P2;
        case 5:
            return o.Den1;
        case 6:
            return o.Den2;
        case 7:
            return o.LF;
        case 8:
            return o.LiqDen;
        case 9:
            return o.LiqVisc;
        case 10:
            return o.VapDen;
        case 11:
            return o.VapVisc;
        case 12:
            return o.VapK;
        default:
            Raise(kErrSubscript);
    }
}
}  // namespace

double& FOModelData(FORec& o, int k) {
    return ModelDataRef(o, k);
}
double FOModelData(const FORec& o, int k) {
    return ModelDataRef(o, k);
}

void SetTemplate(FORec& r) {
    r = FORec{};
    r.Number = "O";
    r.Name = "Orifice";
    r.Color = ColourOnStart;
    r.Ikon.LblY = 50;
    r.Type = "Orifice";
    r.Holes = 1;
    r.Y = 1;
    r.DP.Input = "10";
}

void SetToolFO(FORec& tool, const FORec& tmpl) {
    // The copy overwrites the whole record, so it comes first; ID2 and P2 are not set below and
    // keep the template's values.
    tool = tmpl;
    tool.CD.Input.clear();
    tool.Beta.Input.clear();
    tool.Beta.Calc = 0;
    tool.Bore.Calc = 0;
    tool.DPF.Calc = 0;
    tool.DP.Calc = 10;
    tool.W = 10;
    tool.LF = 1;
    tool.LiqDen = 1000;
    tool.LiqVisc = 1;
    tool.VapDen = 0;
    tool.VapVisc = 0;
    tool.VapK = 0;
    tool.P1 = 1000;
    tool.ID1 = 0.1;
    tool.Den1 = 1000;
    tool.Den2 = 1000;
}

double BetaFromBore(int32_t holes, double bore, double lineID) {
    if (lineID == 0) return 1;
    // Equal holes have the area of one hole sqrt(n) times as wide: 4 holes of 0.01 m in a 0.1 m
    // line give 2 * 0.01 / 0.1 = 0.2.
    const double beta = std::sqrt(static_cast<double>(std::abs(holes))) * bore / lineID;
    return std::clamp(beta, 0.0, 1.0);
}

double BetaDownstream(double beta, double id1, double id2) {
    if (id2 == 0) return 1;
    return std::clamp(beta * id1 / id2, 0.0, 1.0);
}

std::string OrificeMethodDen(const std::string& method, double lf1, double lf2) {
    // Both fractions near 0 is all vapour; for fractions up to 1, a product of 1 needs liquid
    // alone at both ends. With 1 and 0.98 the product is 0.98, so HEMOmega stays.
    const bool singlePhase = (lf1 < 0.00001 && lf2 < 0.00001) || std::fabs(lf1 * lf2 - 1) <= 1E-8;
    if (method == "HEMOmega" && singlePhase) return "Homogeneous";
    return method;
}

}  // namespace nolv
