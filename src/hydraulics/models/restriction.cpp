#include "hydraulics/models/restriction.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "hydraulics/models/flow_common.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr std::string_view kRcPrefix = "Error! In orifice Rc function= ";
constexpr std::string_view kY1Prefix = "Error! In orifice Y1 function= ";
constexpr std::string_view kOmegaPrefix = "Error! In orifice omega function= ";
constexpr std::string_view kRsPrefix = "Error! In orifice Rs function= ";
constexpr std::string_view kNPrefix = "Error! In orifice N function= ";
constexpr std::string_view kInvDenPrefix = "Error! In equivalent inv density function= ";

// k of exactly 1 or 0 would divide by zero in the exponents.
double SafeK(double k) {
    if (k == 1) return 1.000001;
    if (k == 0) return 1e-6;
    return k;
}

double Pow4(double x) {
    return x * x * x * x;
}

// Omega method, no contraction: Newton steps on the critical-ratio equation of a flashing
// flow with saturation ratio etaS.
double OmegaRcNozzle(double omega, double etaS, double& r) {
    const double a = omega + 1 / omega - 2;
    r = etaS / 2;
    for (int i = 0; i < 100; ++i) {
        const double f = Div(a, 2 * etaS) * r * r - 2 * (omega - 1) * r +
                         omega * etaS * Log(Div(r, etaS)) + 1.5 * omega * etaS - 1;
        const double df = Div(a, etaS) * r - 2 * (omega - 1) + Div(omega * etaS, r);
        const double rn = df != 0 ? r - Div(f, df) : r;
        if (std::fabs(r - rn) < 0.0001 || rn == 0) break;
        r = rn;
    }
    return r;
}

// Omega method with a contraction coefficient cc < 0.9 (sharp orifice, valve): fixed-point
// steps on the throat ratio.
double OmegaRcContracted(double omega, double etaS, double cc, double& r) {
    const double c2 = cc * cc;
    const double c21 = 2 * cc - 1;
    r = etaS / 2;
    for (int i = 0; i < 100; ++i) {
        const double g = 1 - etaS + omega * etaS * Log(Div(etaS, r)) + (1 - omega) * (etaS - r);
        const double a =
            Div(c2, c21) * (1 - Sqrt(std::max(0.0, 1 - Div(Div(c21 * (1 - r), c2), g))));
        const double rn = (1 - omega) * a == 1 ? r : Div(omega * etaS * a, 1 - a * (1 - omega));
        if (std::fabs(r - rn) < 0.0001 || rn == 0) break;
        r = rn;
    }
    return r;
}

}  // namespace

std::string RestrictionType(std::string_view type) {
    std::string t(TrimBlanks(type));
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

double RestrictionCc(std::string_view type, double td) {
    const std::string t = RestrictionType(type);
    if (t == "ORIFICE" && td < 0.5) return 0.6;
    if (t == "VALVE") return 0.7;
    return 1;
}

double OrificeRc(const std::string& method, std::string_view type, double beta, double k,
                 double omega, double etaS, double td) {
    k = SafeK(k);
    double rc = 0;
    if (method != "HEMOmega") {
        // Ideal gas: r = r0 / (1 - beta^4 (k-1)/(k+1) r^(2/k))^(k/(k-1)), from r = r0.
        ModelStep(kRcPrefix, [&] {
            const double e = Div(k, k - 1);
            const double r0 = Pow(Div(2, k + 1), e);
            const double c = Pow4(beta) * Div(k - 1, k + 1);
            rc = r0;
            for (int i = 0; i < 20; ++i) {
                const double rn = Div(r0, Pow(1 - c * Pow(rc, Div(2, k)), e));
                if (std::fabs(rc - rn) < 0.0001) break;
                rc = rn;
            }
        });
    } else if (omega >= 1e-9 && etaS >= 1e-9) {
        const double cc = RestrictionCc(type, td);
        ModelStep(kRcPrefix, [&] {
            if (cc >= 0.9) {
                if (Div(2 * omega, 2 * omega + 1) > etaS)
                    rc = etaS;  // chokes where it starts to flash
                else
                    OmegaRcNozzle(omega, etaS, rc);
            } else {
                OmegaRcContracted(omega, etaS, cc, rc);
            }
        });
    }
    return std::clamp(rc, 0.0, 1.0);
}

double OrificeY1(const std::string& method, std::string_view type, double td, double lf,
                 double beta, double eta, double k, double omega, double etaS) {
    if (lf > kLFLiquid) return 1;
    k = SafeK(k);
    const std::string t = RestrictionType(type);
    double y = 1;
    if (method == "HEMOmega") {
        const double rc = OrificeRc(method, type, beta, k, omega, etaS, td);
        eta = std::max(eta, rc);
        if (eta == 0 || etaS == 0 || std::fabs(eta - 1) < 1e-6 || std::fabs(beta - 1) < 1e-6)
            return 1;
        ModelStep(kY1Prefix, [&] {
            const double cc = RestrictionCc(type, td);
            const double g =
                1 - etaS + omega * etaS * Log(Div(etaS, eta)) + (1 - omega) * (etaS - eta);
            const double v = omega * (Div(etaS, eta) - 1) + 1;
            double f = 1;
            if (g != 0 && cc < 0.9) {
                const double c21 = 2 * cc - 1;
                f = Div(cc * v, c21) *
                    (1 - Sqrt(std::max(0.0, 1 - Div(Div(c21 * (1 - eta), cc * cc), g))));
            }
            const double b4 = Pow4(beta);
            if (beta * beta == v)
                y = 1;
            else
                y = f * Sqrt(std::max(0.0, Div(Div((1 - b4) * g, 1 - eta), v * v - b4)));
        });
    } else if (t == "ORIFICE" && td < 0.5) {
        // Thin plate with gas.
        ModelStep(kY1Prefix, [&] {
            const double a = 0.41 + 0.35 * Pow4(beta);
            const double k2 = k < 1.167 ? 1.2 * k : 1.4;
            if (eta >= 0.63)
                y = 1 - Div(a * (1 - eta), k);
            else
                y = 1 - Div(a * (1 - 0.63), k) - Div(1.2 * a * (0.63 - eta), k2);
        });
    } else {
        // Nozzle form: thick plates, quadrants, nozzles, venturis and valves.
        const double rc = OrificeRc(method, type, beta, k, omega, etaS, td);
        eta = std::max(eta, rc);
        if (std::fabs(eta - 1) < 1e-6 || std::fabs(beta - 1) < 1e-6) return 1;
        ModelStep(kY1Prefix, [&] {
            const double b4 = Pow4(beta);
            const double e2k = Pow(eta, Div(2, k));
            const double y0 = Div(e2k * Div(k, k - 1) * (1 - Pow(eta, Div(k - 1, k))), 1 - eta);
            y = Sqrt(Div((1 - b4) * y0, 1 - b4 * e2k));
        });
    }
    return std::clamp(y, 0.001, 1.0);
}

double OrificeOmega(double pa, double pb, double psat, double da, double db) {
    double omega = 0;
    ModelStep(kOmegaPrefix, [&] {
        // "u" the upstream state (higher pressure), "d" the other.
        const bool aUp = pb < pa;
        const double pu = aUp ? pa : pb, pd = aUp ? pb : pa;
        const double du = aUp ? da : db, dd = aUp ? db : da;
        const double ps = std::max(pd, std::min(pu, psat));
        if (dd != 0 && pd + Patm != 0 && std::fabs(ps - pd) > 1e-9)
            omega = Div(Div(du, dd) - 1, Div(ps + Patm, pd + Patm) - 1);
    });
    return std::clamp(omega, 0.0, 100.0);
}

double OrificeRs(double pa, double pb, double psat) {
    double rs = 1;
    ModelStep(kRsPrefix, [&] {
        const double pu = pb < pa ? pa : pb, pd = pb < pa ? pb : pa;
        const double ps = std::max(pd, std::min(pu, psat));
        if (pu + Patm != 0) rs = Div(ps + Patm, pu + Patm);
    });
    return std::clamp(rs, 1e-6, 1.0);
}

double OrificeRsClamp(double pref, double p) {
    double rs = 1;
    ModelStep(kRsPrefix, [&] {
        if (pref + Patm != 0) rs = Div(p + Patm, pref + Patm);
    });
    return std::clamp(rs, 1e-6, 1.0);
}

double OrificeN(const std::string& method, double len, double lfUp) {
    double n = 1;
    if (method == "HEMOmega") {
        ModelStep(kNPrefix, [&] {
            const double x = 1 - lfUp;
            n = Div(1.75 * len, len + Div(0.75, 1 + 19 * x));
        });
    }
    return std::clamp(n, 0.0, 1.0);
}

double EquivInvDensity(const std::string& method, double lf, double liqDen, double vapDen, double y,
                       double denUp) {
    double v = 0;
    ModelStep(kInvDenPrefix, [&] {
        const double lvf = LVF(lf, vapDen, liqDen);
        if (method == "HEMOmega") {
            if (denUp > 0 && y > 0) v = Div(1, y * y * denUp);
            return;
        }
        if (liqDen <= 0 && vapDen <= 0) return;
        if (liqDen <= 0 || lvf <= 0) {
            v = Div(1, y * y * vapDen);
            return;
        }
        if (vapDen <= 0 || lvf >= 1) {
            v = Div(1, liqDen);
            return;
        }
        auto sumOfArea = [&] {
            const double s = Div(lf, Sqrt(liqDen)) + Div(1 - lf, y * Sqrt(vapDen));
            return s * s;
        };
        if (method == "SumOfArea" || method == "SumOfCv") {
            v = sumOfArea();
        } else if (method == "Homogeneous") {
            v = Div(lf, liqDen) + Div(1 - lf, y * y * vapDen);
        } else if (method == "Momentum") {
            v = Div(lf * lf, liqDen * lvf) + Div((1 - lf) * (1 - lf), vapDen * (1 - lvf));
        } else if (method == "FL") {
            v = denUp > 0 ? Div(1, denUp) : 0;
        } else {
            RunLog("Error! Unknown equivalent inv density method");
            v = sumOfArea();
        }
    });
    return v;
}

RestrictionState GatherRestrictionState(int32_t inLine, int32_t outLine, double pin, double pout,
                                        std::string_view prefix) {
    RestrictionState s;
    ModelStep(prefix, [&] {
        const PipeRec& lineIn = LineAt(inLine);
        const bool forward = lineIn.Tot.Flow.Calc >= 0;
        s.upLine = forward ? inLine : outLine;
        s.dnLine = forward ? outLine : inLine;
        const PipeRec& u = LineAt(s.upLine);
        const PipeRec& d = LineAt(s.dnLine);
        s.w = u.Tot.Flow.Calc;
        s.upNom = u.Geom.Dia.Calc;
        s.dnNom = d.Geom.Dia.Calc;
        s.upID = u.Geom.ID.Calc;
        s.dnID = d.Geom.ID.Calc;
        s.pUp = forward ? pin : pout;
        s.pDn = forward ? pout : pin;
        // Forward: the upstream line's outlet end and the downstream line's inlet end.
        s.denUp = forward ? u.Tot.DenOut : u.Tot.DenIn;
        s.denDn = forward ? d.Tot.DenIn : d.Tot.DenOut;
        s.tUp = forward ? u.TempOut : u.TempIn;
        const double tUp = s.tUp;
        const double tDn = forward ? d.TempIn : d.TempOut;
        const double presUp = forward ? u.PresOut : u.PresIn;
        const double presDn = forward ? d.PresIn : d.PresOut;
        s.vapDenUp = forward ? u.Vap.DenOut : u.Vap.DenIn;
        s.vapDenDn = forward ? d.Vap.DenIn : d.Vap.DenOut;
        s.lfUp = forward ? u.LFOut : u.LFIn;
        s.lfDn = forward ? d.LFIn : d.LFOut;
        auto endVal = [&](double uOut, double uIn, double dIn, double dOut, int32_t phase) {
            return PhaseAvg(phase, s.lfUp, s.lfDn, forward ? uOut : uIn, forward ? dIn : dOut);
        };
        s.liqDen = endVal(u.Liq.DenOut, u.Liq.DenIn, d.Liq.DenIn, d.Liq.DenOut, 1);
        s.liqVisc = endVal(u.Liq.ViscOut, u.Liq.ViscIn, d.Liq.ViscIn, d.Liq.ViscOut, 1);
        s.vapVisc = endVal(u.Vap.ViscOut, u.Vap.ViscIn, d.Vap.ViscIn, d.Vap.ViscOut, 0);
        s.mw = endVal(u.Vap.MWOut, u.Vap.MWIn, d.Vap.MWIn, d.Vap.MWOut, 0);
        s.k = endVal(u.Vap.KOut, u.Vap.KIn, d.Vap.KIn, d.Vap.KOut, 0);
        s.kUp = forward ? u.Vap.KOut : u.Vap.KIn;
        s.z = endVal(u.Vap.ZOut, u.Vap.ZIn, d.Vap.ZIn, d.Vap.ZOut, 0);
        // The liquid fraction at 70 % of the absolute inlet pressure, on a straight line
        // between the two ends that meet the restriction; an outlet above that pressure takes
        // its own end's, where the line reaches it. Both sides are taken at the restriction,
        // whichever way the flow runs: the far end of the downstream line (its length of
        // flashing after the restriction) has no part in it, and taking it would make the
        // fraction jump where the outlet crosses 70 %, a jump a steady state can sit inside.
        if (0.7 * s.pUp - 0.3 * Patm > s.pDn && s.pUp > -Patm)
            s.lf = s.lfUp - Div((s.lfUp - s.lfDn) * 0.3, 1 - Div(s.pDn + Patm, s.pUp + Patm));
        else
            s.lf = s.lfDn;
        if (s.vapDenUp == 0) s.vapDenUp = VapDensity(s.z, s.mw, presUp, tUp);
        if (s.vapDenDn == 0) s.vapDenDn = VapDensity(s.z, s.mw, presDn, tDn);
    });
    return s;
}

double NonEquilibriumDensity(const RestrictionState& s, double n) {
    if (s.liqDen == 0 || s.vapDenDn == 0) return s.denDn;
    return Div(1, Div(s.lfUp, s.liqDen) + Div(1 - s.lfUp, s.vapDenDn) +
                      (s.lfUp - s.lfDn) * n * (Div(1, s.vapDenDn) - Div(1, s.liqDen)));
}

double PhaseAvg(int32_t phase, double lf1, double lf2, double x1, double x2) {
    bool at1 = false, at2 = false;
    if (phase == 1) {
        at1 = lf1 > 0;
        at2 = lf2 > 0;
    } else if (phase == 0) {
        at1 = lf1 < 1;
        at2 = lf2 < 1;
    }
    if (at1 && at2) return (x1 + x2) / 2;
    if (at1) return x1;
    if (at2) return x2;
    return 0;
}

}  // namespace nolv
