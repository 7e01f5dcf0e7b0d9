#include "hydraulics/models/expander.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/restriction.h"
#include "hydraulics/models/sonic.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/rt_error.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kErrW2 = "Error! In Expander/Reducer W2 function = ";
constexpr std::string_view kErrChoked = "Error! In Expander/Reducer W2 choked function = ";
constexpr std::string_view kErrYw1 = "Error! In reducer Yw1 function = ";
constexpr std::string_view kErrInlet = "Error! In Pipe inlet W2 function = ";

// kPa per (t/h)^2 for one velocity head of unit density and diameter.
constexpr double kVh = 6.2544e-5;

double Pow4(double d) {
    return d * d * d * d;
}

// The item seen in the direction of flow: each line gives the values of its end at the item.
struct Side {
    double d, den, lf, liqDen, vapDen, w;
};
struct Flow {
    Side u, d;
    double p1, p2;
};

Flow FlowOf(const ExpandRec& e) {
    const PipeRec& in = LineAt(e.NozIn.Line);
    const PipeRec& out = LineAt(e.NozOut.Line);
    const auto outEnd = [](const PipeRec& l) {
        return Side{l.Geom.ID.Calc, l.Tot.DenOut, l.LFOut,
                    l.Liq.DenOut,   l.Vap.DenOut, l.Tot.Flow.Calc};
    };
    const auto inEnd = [](const PipeRec& l) {
        return Side{l.Geom.ID.Calc, l.Tot.DenIn, l.LFIn, l.Liq.DenIn, l.Vap.DenIn, l.Tot.Flow.Calc};
    };
    if (in.Tot.Flow.Calc >= 0) return {outEnd(in), inEnd(out), e.Pin.Calc, e.Pout.Calc};
    return {inEnd(out), outEnd(in), e.Pout.Calc, e.Pin.Calc};
}

// A missing size or density is a fault, never a free passage.
void Require(bool ok) {
    if (!ok) Raise(kErrDivByZero);
}

}  // namespace

double ExpanderW2(ExpandRec& e, double rPrev) {
    double r = rPrev;
    ModelStep(kErrW2, [&] {
        const Flow f = FlowOf(e);
        const Side& u = f.u;
        const Side& d = f.d;
        e.Type = ExpandTypeCode(u.d, d.d, Sgn(u.w));
        if (e.Type == 0) {
            e.K = 0;
            e.DPPerm = 0;
            r = 0;
            return;
        }
        Require(u.d > 0 && d.d > 0);
        e.K = ExpandK(e.Type, u.d, d.d, e.Angle);
        if (std::abs(e.Type) == 1) {
            Require(u.den > 0);
            const double beta = d.d / u.d;
            const double omega = OrificeOmega(f.p1, f.p2, f.p1, u.den, d.den);
            const double y = ReducerYw1(beta, omega, f.p1, f.p2, f.p1);
            // Equivalent specific volume of the expanding flow.
            const double v = 1 / (y * y * u.den);
            e.DPPerm = Finite(ExpandDPPerm(e.Type, e.K, d.w, v, d.d));
            r = Finite(kVh * v * (1 / Pow4(d.d) - 1 / Pow4(u.d)) + e.K * kVh * v / Pow4(d.d));
        } else {
            // Momentum specific volumes of the two sides.
            const double vu = EquivInvDensity("Momentum", u.lf, u.liqDen, u.vapDen, 1, 0);
            const double vd = EquivInvDensity("Momentum", d.lf, d.liqDen, d.vapDen, 1, 0);
            Require(vu > 0 && vd > 0);
            e.DPPerm = Finite(ExpandDPPerm(e.Type, e.K, u.w, vu, u.d));
            r = Finite(2 * kVh / (d.d * d.d) * (vd / (d.d * d.d) - vu / (u.d * u.d)));
        }
    });
    return r;
}

int32_t ExpanderChokeTest(ExpandRec& e) {
    const PipeRec& in = LineAt(e.NozIn.Line);
    const PipeRec& out = LineAt(e.NozOut.Line);
    const double wOut = out.Tot.Flow.Calc;
    const double dpSolved = Sgn(wOut) * e.DP.Calc;
    const double dpModel = ExpanderW2(e) * wOut * wOut;
    const PipeRec& up = in.Tot.Flow.Calc >= 0 ? in : out;
    return PipeChokeTest(up, dpSolved, dpModel) ? -1 : 0;
}

double ExpanderW2Choked(ExpandRec& e) {
    bool fwd = true;
    // Kept when the choked pressure cannot be had.
    double p = e.Pin.Calc;
    const bool dir = ModelStep(kErrChoked, [&] {
        fwd = LineAt(e.NozIn.Line).Tot.Flow.Calc >= 0;
        if (!fwd) p = e.Pout.Calc;
    });
    if (dir) {
        ModelStep(kErrChoked, [&] {
            const PipeRec& up = LineAt(fwd ? e.NozIn.Line : e.NozOut.Line);
            const double v = fwd ? up.VelOut : up.VelIn;
            // Scales the upstream pressure towards the one at which the velocity is sonic.
            p = Finite((Patm + p) * Sqrt(Div(v, up.VelSonic)) - Patm);
        });
    }
    ModelStep(kErrChoked, [&] {
        const PipeRec& in = LineAt(e.NozIn.Line);
        const PipeRec& out = LineAt(e.NozOut.Line);
        double dp = 0;
        if (fwd) {
            const double v = in.VelOut, vx = out.VelIn;
            dp = (e.Pin.Calc - e.Pout.Calc) + (v * v - vx * vx) * in.Tot.DenOut / 2000;
        } else {
            const double v = out.VelIn, vx = in.VelOut;
            dp = (e.Pout.Calc - e.Pin.Calc) + (v * v - vx * vx) * out.Tot.DenIn / 2000;
        }
        e.DPPerm = std::max(Finite(dp), 0.0);
    });
    return p;
}

double ReducerYw1(double beta, double omega, double p1, double p2, double ps) {
    double y = 1;
    ModelStep(kErrYw1, [&] {
        const double psx = std::min(p1, ps);
        double eta = 1, etaS = 1;
        if (Patm + p1 != 0) {
            eta = (Patm + p2) / (Patm + p1);
            etaS = std::max((Patm + psx) / (Patm + p1), eta);
        }
        if (eta == 0) eta = 0.0001;
        if (std::fabs(eta - 1) < 1e-6 || std::fabs(beta - 1) < 1e-6) {
            y = 1;
            return;
        }
        const double b4 = Pow4(beta);
        const double n = 1 - etaS + etaS * omega * Log(etaS / eta) + (1 - omega) * (etaS - eta);
        const double dn = (etaS / eta - 1) * omega + 1;
        y = Sqrt(std::fabs(Div(Div((1 - b4) * n, 1 - eta), dn * dn - b4)));
    });
    if (!(y >= 0.001)) return 0.001;
    return std::min(y, 1.0);
}

double PipeInletW2(double id, double pNoz, double pEnd, double denNoz, double denEnd) {
    double r = 0;
    ModelStep(kErrInlet, [&] {
        const double omega = OrificeOmega(pNoz, pEnd, pNoz, denNoz, denEnd);
        // A line leaving or entering a large space: diameter ratio 0.
        const double y = ReducerYw1(0, omega, pNoz, pEnd, pNoz);
        if (id == 0 || y == 0 || denNoz == 0) return;
        r = Finite(kVh / Pow4(id) / (y * y) / denNoz);
    });
    return r;
}

}  // namespace nolv
