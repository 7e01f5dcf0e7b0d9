#include "hydraulics/models/pipe_dp.h"

#include <cmath>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/holdup.h"
#include "hydraulics/models/sonic.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "shared/model_step.h"
#include "shared/run_log.h"

namespace nolv {

namespace {
constexpr std::string_view kFault = "Error! In Pipe W2 function = ";
// Reynolds number from which a phase counts as turbulent in the separated-flow multipliers.
constexpr double kReTurbulent = 2000;

// What one call works out; every value starts as "not computed".
struct W2Result {
    double ra = 0, rf = 0;
    std::string_view mtp;
    double re = 0, f = 0, fT = 0, h = 0, beta = 0, alpha = 0, lmx = 0;
    double reL = 0, fL = 0, psiL = 0, reG = 0, fG = 0, psiG = 0;
    double y = 1;
};

enum class Branch {
    Isothermal,
    DuklerBeggsBrill,
    LockhartChisholm,
    ChenowethMartin,
    Omega,
    Homogeneous
};

Branch ChooseBranch(double x, bool twoPhase) {
    const bool gas = x < kLFGas;
    if (gas && MethodCompFlow == "Isothermal") return Branch::Isothermal;
    if (twoPhase) {
        if (MethodTwoPhaseFlow == "Dukler" || MethodTwoPhaseFlow == "Beggs-Brill")
            return Branch::DuklerBeggsBrill;
        if (MethodTwoPhaseFlow == "Lockhart-Martinelli" || MethodTwoPhaseFlow == "Chisholm")
            return Branch::LockhartChisholm;
        if (MethodTwoPhaseFlow == "Chenoweth-Martin") return Branch::ChenowethMartin;
    }
    if ((gas && MethodCompFlow == "HEMOmega") || (twoPhase && MethodTwoPhaseFlow == "HEMOmega"))
        return Branch::Omega;
    return Branch::Homogeneous;
}

// Separated-flow multipliers psiL, psiG of the Lockhart-Martinelli curves (curve fits) or of
// Chisholm's constant c, by the flow state of each phase.
void SeparatedMultipliers(bool chisholm, bool liqTurb, bool gasTurb, double x, double& psiL,
                          double& psiG) {
    if (chisholm) {
        const double c = liqTurb ? (gasTurb ? 20 : 10) : (gasTurb ? 12 : 5);
        psiL = Finite(1 + Div(c, x) + Div(1.0, x * x));
        psiG = Finite(1 + c * x + x * x);
        return;
    }
    const double rx = Sqrt(x);
    const double x15 = x * rx;
    if (liqTurb && gasTurb) {
        psiL = Finite(1 + Div(1.0, rx) + Div(18.8, x) - Div(5.0, x15) + Div(2.0, x * x));
        psiG = Finite(1 + 4.6 * rx + 10 * x + 1.2 * x * x);
    } else if (!liqTurb && gasTurb) {
        psiL = Finite(1 + Div(2.1, rx) + Div(8.0, x) + Div(1.4, x * x));
        psiG = Finite(1 + 4 * rx + 5.5 * x15 + 0.8 * x * x);
    } else if (liqTurb && !gasTurb) {
        psiL = Finite(1 + Div(2.7, rx) + Div(7.8, x) + Div(1.15, x * x));
        psiG = Finite(1 + 1.6 * rx + 5.2 * x + 3 * x15 + x * x);
    } else {
        psiL = Finite(1 + Div(3.4, rx) + Div(1.3, x) + Div(1.0, x * x));
        psiG = Finite(1 + 4.6 * x + 1.3 * x * x);
    }
}

// Exponent of the Chenoweth-Martin multiplier, a = ln X, b = ln lambda.
double ChenowethExponent(double a, double b) {
    const double a2 = a * a, a5 = a2 * a2 * a, b2 = b * b;
    const double t1 = a2 * (-1.179e-8 * a2 * a2 * a2 - Div(0.0002770907, b)) - 0.01546;
    const double t2 = ((a5 * (2.994e-7 * a - 4.2111e-6) + 0.075567) * a - 0.5273316) * b;
    const double t3 = b2 * (a2 * ((-4.01075e-5 * b - 0.00081599) * a + 0.005219) - 0.04037787);
    const double t4 =
        b2 * b2 *
        (b2 * ((-9.17e-8 * a - 7.09e-8 * b) * a + 6.151e-7 * b + 8.228e-6) - 0.0001601558 * a);
    return Finite(t1 + t2 + t3 + t4);
}
}  // namespace

void PipeW2Ahead(const PipeRec* lines, int n) {
    double eps[kPipeFAheadLanes], d[kPipeFAheadLanes], re[kPipeFAheadLanes];
    int m = 0;
    for (int k = 0; k < n && k < kPipeFAheadLanes; ++k) {
        const PipeRec& line = lines[k];
        const double id = line.Geom.ID.Calc, idh = line.Geom.IDH.Calc;
        if (!(line.Tot.DenAvg > 0 && id >= kMinPipeDiameter && idh >= kMinPipeDiameter)) continue;
        // Dukler and Beggs-Brill take the friction at their own Reynolds number.
        const double x = line.LFAvg;
        if (IsTwoPhase(x) && ChooseBranch(x, true) == Branch::DuklerBeggsBrill) continue;
        if (!ModelStep(kQuietStep,
                       [&] { re[m] = ReRaising(line.Tot.Flow.Calc, id, idh, line.Tot.Visc); }))
            continue;
        eps[m] = line.Geom.Eps.Calc;
        d[m] = idh;
        ++m;
    }
    PipeFAhead(eps, d, re, m);
}

namespace {

// What every method reads: the line's flow, geometry and densities, for the whole line with
// its fittings or for 100 m of straight line ("dP100").
struct W2Inputs {
    PipeRec& line;
    double id, idh;
    bool dp100;
    double x;  // liquid fraction
    double rhoL, muL, rhoG, muG;
    double w, eps, c, id4, len, fitLD, fitK;
    double rho1, rho2;  // upstream and downstream densities by the flow direction

    // The line's K at the friction factor fStar, with o.fT for the fittings.
    double LineK(double fStar, const W2Result& o) const {
        return PipeK(MethodFit, idh, len, fitLD, fitK, fStar, o.fT);
    }
    // Friction factor of the mixture at its own Reynolds number.
    void MixtureFriction(W2Result& o) const {
        ModelStep(kFault, [&] {
            o.re = Re(w, id, idh, line.Tot.Visc);
            o.f = PipeF(eps, idh, o.re);
            o.fT = PipeFT(MethodfT, eps, idh);
        });
    }
};

W2Inputs GatherW2Inputs(PipeRec& line, double id, double idh, std::string_view mode) {
    const bool dp100 = mode == "dP100";
    const double w = line.Tot.Flow.Calc;
    W2Inputs in{line,
                id,
                idh,
                dp100,
                line.LFAvg,
                line.Liq.DenAvg,
                line.Liq.ViscAvg,
                line.Vap.DenAvg,
                line.Vap.ViscAvg,
                w,
                line.Geom.Eps.Calc,
                kRFromK * line.Geom.Fac,
                id * id * id * id,
                dp100 ? 100 : line.Geom.Len,
                dp100 ? 0 : line.Geom.Fit.FitLD,
                dp100 ? 0 : line.Geom.Fit.FitK,
                w >= 0 ? line.Tot.DenIn : line.Tot.DenOut,
                w >= 0 ? line.Tot.DenOut : line.Tot.DenIn};
    if (in.rho1 == 0) in.rho1 = 1e-6;
    if (in.rho2 == 0) in.rho2 = 1e-6;
    return in;
}

void IsothermalW2(const W2Inputs& in, W2Result& o) {
    o.mtp = "Isothermal";
    ModelStep(kFault, [&] {
        o.rf = Finite(Div(Div(in.c * in.LineK(o.f, o) * 2, in.rho1 + in.rho2), in.id4));
    });
    if (in.dp100) return;
    ModelStep(kFault, [&] {
        const double ratio = Div(in.rho1, in.rho2);
        o.ra =
            ratio > 0 ? Finite(Div(Div(in.c * 2 * Log(ratio) * 2, in.rho1 + in.rho2), in.id4)) : 0;
    });
}

void DuklerBeggsBrillW2(const W2Inputs& in, W2Result& o) {
    const bool beggsBrill = MethodTwoPhaseFlow == "Beggs-Brill";
    o.mtp = beggsBrill ? "Beggs-Brill" : "Dukler";
    ModelStep(kFault, [&] {
        const double lambda = LVF(in.x, in.rhoG, in.rhoL);
        if (beggsBrill) {
            o.h = LiquidHoldup("Beggs-Brill", in.id, in.idh, in.eps, in.w, in.x, in.rhoL, in.muL,
                               in.rhoG, in.muG);
            o.beta = 1;
            o.alpha = BeggsBrillAlpha(lambda, o.h);
        } else {
            o.h = LiquidHoldup(MethodDuklerHoldUp, in.id, in.idh, in.eps, in.w, in.x, in.rhoL,
                               in.muL, in.rhoG, in.muG);
            o.beta = DuklerBeta(lambda, o.h, in.rhoL, in.rhoG, in.line.Tot.DenAvg);
            o.alpha = DuklerAlpha(lambda);
        }
    });
    ModelStep(kFault, [&] {
        o.re = Finite(o.beta * Re(in.w, in.id, in.idh, in.line.Tot.Visc));
        if (MethodDuklerF != 0) {  // smooth pipe
            o.f = PipeF(0, in.idh, o.re);
            o.fT = PipeFT(0, 0, in.idh);
        } else {
            o.f = PipeF(in.eps, in.idh, o.re);
            o.fT = PipeFT(MethodfT, in.eps, in.idh);
        }
    });
    ModelStep(kFault, [&] {
        o.rf = Finite(
            Div(Div(in.c * o.alpha * o.beta * in.LineK(o.f, o), in.line.Tot.DenAvg), in.id4));
    });
    if (in.dp100) return;
    ModelStep(kFault, [&] { o.ra = DensityMomentumMethod(MethoddPAccel, in.line, in.id, in.idh); });
}

void LockhartChisholmW2(const W2Inputs& in, W2Result& o) {
    const bool chisholm = MethodTwoPhaseFlow == "Chisholm";
    o.mtp = chisholm ? "Chisholm" : "Lockhart-Martinelli";
    const double x = in.x;
    ModelStep(kFault, [&] {
        o.reL = Re(x * in.w, in.id, in.idh, in.muL);
        o.fL = PipeF(in.eps, in.idh, o.reL);
        o.reG = Re((1 - x) * in.w, in.id, in.idh, in.muG);
        o.fG = PipeF(in.eps, in.idh, o.reG);
    });
    ModelStep(kFault, [&] {
        o.lmx = Sqrt(Div(Div(x * x * o.fL * in.rhoG, o.fG), (1 - x) * (1 - x) * in.rhoL));
    });
    ModelStep(kFault, [&] {
        SeparatedMultipliers(chisholm, o.reL >= kReTurbulent, o.reG >= kReTurbulent, o.lmx, o.psiL,
                             o.psiG);
    });
    ModelStep(kFault, [&] {
        if (o.lmx >= 1) {
            o.rf = Finite(Div(Div(in.c * o.psiL * in.LineK(o.fL, o) * x * x, in.rhoL), in.id4));
        } else {
            o.rf = Finite(
                Div(Div(in.c * o.psiG * in.LineK(o.fG, o) * (1 - x) * (1 - x), in.rhoG), in.id4));
        }
    });
    if (in.dp100) return;
    ModelStep(kFault, [&] { o.ra = DensityMomentumMethod(MethoddPAccel, in.line, in.id, in.idh); });
    ModelStep(kFault, [&] {
        o.h = LiquidHoldup("Lockhart-Martinelli", in.id, in.idh, in.eps, in.w, x, in.rhoL, in.muL,
                           in.rhoG, in.muG);
    });
}

void ChenowethMartinW2(const W2Inputs& in, W2Result& o) {
    o.mtp = "Chenoweth-Martin";
    double lambda = 0;
    ModelStep(kFault, [&] {
        o.reL = Re(in.w, in.id, in.idh, in.muL);
        o.reG = Re(in.w, in.id, in.idh, in.muG);
        o.fL = PipeF(in.eps, in.idh, o.reL);
        o.fG = PipeF(in.eps, in.idh, o.reG);
    });
    ModelStep(kFault, [&] {
        o.lmx = Div(o.fG * in.rhoL, o.fL * in.rhoG);
        lambda = LVF(in.x, in.rhoG, in.rhoL);
        if (lambda < 1e-5) {
            o.psiL = Pow(o.lmx, 1 + std::sqrt(50 * lambda));
        } else if (lambda > 0.1) {
            o.psiL = Pow(lambda, -0.8597);
        } else {
            o.psiL = Pow(o.lmx, ChenowethExponent(Log(o.lmx), Log(lambda)));
        }
    });
    ModelStep(kFault,
              [&] { o.rf = Finite(Div(Div(in.c * o.psiL * in.LineK(o.fL, o), in.rhoL), in.id4)); });
    if (in.dp100) return;
    ModelStep(kFault, [&] { o.ra = DensityMomentumMethod(MethoddPAccel, in.line, in.id, in.idh); });
    o.h = lambda;
}

void OmegaW2(const W2Inputs& in, W2Result& o) {
    o.mtp = "HEMOmega";
    o.y = PipeY1(in.line.PresIn, in.line.PresOut, in.line.Omega.Calc, in.line.Rs);
    ModelStep(kFault, [&] { o.rf = Finite(Div(in.c * in.LineK(o.f, o), in.id4 * o.y * in.rho1)); });
    if (in.dp100) return;
    ModelStep(kFault, [&] {
        const double ratio = Div(in.rho1, in.rho2);
        o.ra = ratio > 0 ? Finite(Div(in.c * 2 * Log(ratio), in.id4 * o.y * in.rho1)) : 0;
    });
    o.h = LVF(in.x, in.rhoG, in.rhoL);
}

void HomogeneousW2(const W2Inputs& in, W2Result& o) {
    o.mtp = "Homogeneous";
    ModelStep(kFault, [&] {
        o.rf = Finite(Div(Div(in.c * in.LineK(o.f, o), in.line.Tot.DenAvg), in.id4));
    });
    if (in.dp100) return;
    ModelStep(kFault, [&] { o.ra = DensityMomentumMethod(MethoddPAccel, in.line, in.id, in.idh); });
    o.h = LVF(in.x, in.rhoG, in.rhoL);
}

// The drops of the whole line at its flow and what the methods worked out, for the reports.
void KeepW2Results(PipeRec& line, const W2Result& o, double w) {
    const double w2 = w * std::fabs(w);
    double dpAccel = 0, dpFric = 0;
    ModelStep(kFault, [&] { dpAccel = Finite(o.ra * w2); });
    ModelStep(kFault, [&] { dpFric = Finite(o.rf * w2); });
    line.DPAccel = dpAccel;
    line.DPFric = dpFric;
    if (line.MTP != o.mtp) line.MTP = o.mtp;  // the same method pass after pass
    line.Re = o.re;
    line.Geom.F = o.f;
    line.Geom.FT = o.fT;
    line.Tot.Hup = o.h;
    line.Geom.DukDen = o.beta;
    line.Geom.DukF = o.alpha;
    line.Geom.LMX = o.lmx;
    line.Liq.LMRe = o.reL;
    line.Liq.LMF = o.fL;
    line.Liq.LMPsi = o.psiL;
    line.Vap.LMRe = o.reG;
    line.Vap.LMF = o.fG;
    line.Vap.LMPsi2 = o.psiG;
    line.Yw = o.y;
}

}  // namespace

double PipeW2(PipeRec& line, double id, double idh, std::string_view mode) {
    if (!(line.Tot.DenAvg > 0 && id >= kMinPipeDiameter && idh >= kMinPipeDiameter)) {
        RunLog("Error! Zero density or ID in pipe dP function.");
        return 0;
    }
    const bool twoPhase = IsTwoPhase(line.LFAvg);
    if (twoPhase && !(line.Vap.DenAvg > 0 && line.Vap.ViscAvg > 0 && line.Liq.DenAvg > 0 &&
                      line.Liq.ViscAvg > 0)) {
        RunLog("Error! Zero phase density/visc in 2-phase pipe dP function.");
        return 0;
    }

    const W2Inputs in = GatherW2Inputs(line, id, idh, mode);
    W2Result o;
    const Branch branch = ChooseBranch(in.x, twoPhase);
    // Every method but Dukler and Beggs-Brill starts from the friction factor of the mixture.
    if (branch != Branch::DuklerBeggsBrill) in.MixtureFriction(o);
    switch (branch) {
        case Branch::Isothermal:
            IsothermalW2(in, o);
            break;
        case Branch::DuklerBeggsBrill:
            DuklerBeggsBrillW2(in, o);
            break;
        case Branch::LockhartChisholm:
            LockhartChisholmW2(in, o);
            break;
        case Branch::ChenowethMartin:
            ChenowethMartinW2(in, o);
            break;
        case Branch::Omega:
            OmegaW2(in, o);
            break;
        case Branch::Homogeneous:
            HomogeneousW2(in, o);
            break;
    }

    double result = 0;
    const double wf = in.dp100 ? in.w : 1;
    ModelStep(kFault, [&] { result = Finite(wf * wf * (o.rf + o.ra)); });
    if (in.dp100) return result;
    KeepW2Results(line, o, in.w);
    return result;
}

}  // namespace nolv
