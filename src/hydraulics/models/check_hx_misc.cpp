#include "hydraulics/models/check_hx_misc.h"

#include <cmath>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

constexpr std::string_view kErrCheck = "Error! In Check W2 function = ";
constexpr std::string_view kErrHX = "Error! In Exchanger rating W2 function = ";
constexpr std::string_view kErrMiscK = "Error! In Misc K W2 function = ";
constexpr std::string_view kErrMiscRat = "Error! In Misc rating W2 function = ";

// What the four models read of their two lines, at the item's ends.
struct TwoLines {
    const PipeRec& in;
    const PipeRec& out;
    double win() const { return in.Tot.Flow.Calc; }
    double denIn() const { return in.Tot.DenOut; }
    double denOut() const { return out.Tot.DenIn; }
};

template <class R>
TwoLines LinesOf(const R& r) {
    return {LineAt(r.NozIn.Line), LineAt(r.NozOut.Line)};
}

// A resistance whose data are missing is a fault, not "no resistance".
[[noreturn]] void Missing() {
    Raise(kErrDivByZero);
}

// A fixed K on the flowing inlet side (the check valve passes dir 1).
double FixedK(const TwoLines& l, int32_t dir, double k) {
    if (k == 0) return 0;
    const double dUp = dir >= 0 ? l.in.Geom.ID.Calc : l.out.Geom.ID.Calc;
    if (l.denIn() <= 0 || l.denOut() <= 0 || dUp <= 0) Missing();
    return FittingW2K(dir, l.in.Geom.ID.Calc, l.out.Geom.ID.Calc, l.denIn(), l.denOut(), k);
}

// Mean density at the item for the rating models; checks the rating data first.
double RatingMeanDen(const TwoLines& l, double ratFlow, double ratDen) {
    if (ratFlow == 0 || ratDen <= 0 || l.denIn() <= 0 || l.denOut() <= 0) Missing();
    return 0.5 * l.denIn() + 0.5 * l.denOut();
}

}  // namespace

double CheckW2(const CheckRec& c, double rPrev) {
    double r = rPrev;
    ModelStep(kErrCheck, [&] {
        const TwoLines l = LinesOf(c);
        // Shut against reverse flow; a flow of exactly 0 counts as forward.
        if (!(l.win() >= 0)) {
            r = kRClosed;
            return;
        }
        r = Finite(FixedK(l, 1, l.in.Geom.FT * c.LD));
    });
    return r;
}

double ExchangerW2(const HXRec& hx, double rPrev) {
    double r = rPrev;
    ModelStep(kErrHX, [&] {
        const TwoLines l = LinesOf(hx);
        const double rhoM = RatingMeanDen(l, hx.RatFlow, hx.RatDen);
        r = Finite(HXRatingResistance(StrVal(hx.RatDP), hx.RatFlow, hx.RatDen, rhoM, l.win()));
    });
    return r;
}

double MiscKW2(const MiscRec& m, double rPrev) {
    double r = rPrev;
    ModelStep(kErrMiscK, [&] {
        const TwoLines l = LinesOf(m);
        const int32_t dir = Sgn(l.win());
        const double fT = dir >= 0 ? l.in.Geom.FT : l.out.Geom.FT;
        r = FixedK(l, dir, StrVal(m.K) + fT * StrVal(m.LD));
    });
    return r;
}

double MiscRatingW2(const MiscRec& m, double rPrev) {
    double r = rPrev;
    ModelStep(kErrMiscRat, [&] {
        const TwoLines l = LinesOf(m);
        const double rhoM = RatingMeanDen(l, m.RatFlow, m.RatDen);
        r = Finite(MiscRatingResistance(StrVal(m.RatDP), m.RatFlow, m.RatDen, rhoM));
    });
    return r;
}

}  // namespace nolv
