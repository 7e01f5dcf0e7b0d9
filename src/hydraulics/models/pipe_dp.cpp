#include "hydraulics/models/pipe_dp.h"

#include <cmath>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/models/holdup.h"
#include "hydraulics/models/sonic.h"
#include "model/globals.h"
#include "platform/guarded_math.h"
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
        try {
            re[m] = ReRaising(line.Tot.Flow.Calc, id, idh, line.Tot.Visc);
        } catch (const RtError&) {
            continue;
        }
        eps[m] = line.Geom.Eps.Calc;
        d[m] = idh;
        ++m;
    }
    PipeFAhead(eps, d, re, m);
}

double PipeW2(PipeRec& line, double id, double idh, std::string_view mode) {
    if (!(line.Tot.DenAvg > 0 && id >= kMinPipeDiameter && idh >= kMinPipeDiameter)) {
        RunLog("Error! Zero density or ID in pipe dP function.");
        return 0;
    }
    const double x = line.LFAvg;
    const bool twoPhase = IsTwoPhase(x);
    const double rhoL = line.Liq.DenAvg, muL = line.Liq.ViscAvg;
    const double rhoG = line.Vap.DenAvg, muG = line.Vap.ViscAvg;
    if (twoPhase && !(rhoG > 0 && muG > 0 && rhoL > 0 && muL > 0)) {
        RunLog("Error! Zero phase density/visc in 2-phase pipe dP function.");
        return 0;
    }

    W2Result o;
    const bool dp100 = mode == "dP100";
    const double w = line.Tot.Flow.Calc;
    const double eps = line.Geom.Eps.Calc;
    const double c = kRFromK * line.Geom.Fac;
    const double id4 = id * id * id * id;
    // 100 m of straight line, or the line with its fittings.
    const double len = dp100 ? 100 : line.Geom.Len;
    const double fitLD = dp100 ? 0 : line.Geom.Fit.FitLD;
    const double fitK = dp100 ? 0 : line.Geom.Fit.FitK;
    const auto lineK = [&](double fStar) {
        return PipeK(MethodFit, idh, len, fitLD, fitK, fStar, o.fT);
    };
    const auto mixtureFriction = [&] {
        ModelStep(kFault, [&] {
            o.re = Re(w, id, idh, line.Tot.Visc);
            o.f = PipeF(eps, idh, o.re);
            o.fT = PipeFT(MethodfT, eps, idh);
        });
    };
    // Upstream and downstream densities by the flow direction (0 counts as forward).
    double rho1 = w >= 0 ? line.Tot.DenIn : line.Tot.DenOut;
    double rho2 = w >= 0 ? line.Tot.DenOut : line.Tot.DenIn;
    if (rho1 == 0) rho1 = 1e-6;
    if (rho2 == 0) rho2 = 1e-6;

    switch (ChooseBranch(x, twoPhase)) {
        case Branch::Isothermal: {
            o.mtp = "Isothermal";
            mixtureFriction();
            ModelStep(kFault,
                      [&] { o.rf = Finite(Div(Div(c * lineK(o.f) * 2, rho1 + rho2), id4)); });
            if (!dp100) {
                ModelStep(kFault, [&] {
                    const double ratio = Div(rho1, rho2);
                    o.ra =
                        ratio > 0 ? Finite(Div(Div(c * 2 * Log(ratio) * 2, rho1 + rho2), id4)) : 0;
                });
            }
            break;
        }
        case Branch::DuklerBeggsBrill: {
            const bool beggsBrill = MethodTwoPhaseFlow == "Beggs-Brill";
            o.mtp = beggsBrill ? "Beggs-Brill" : "Dukler";
            ModelStep(kFault, [&] {
                const double lambda = LVF(x, rhoG, rhoL);
                if (beggsBrill) {
                    o.h = LiquidHoldup("Beggs-Brill", id, idh, eps, w, x, rhoL, muL, rhoG, muG);
                    o.beta = 1;
                    o.alpha = BeggsBrillAlpha(lambda, o.h);
                } else {
                    o.h =
                        LiquidHoldup(MethodDuklerHoldUp, id, idh, eps, w, x, rhoL, muL, rhoG, muG);
                    o.beta = DuklerBeta(lambda, o.h, rhoL, rhoG, line.Tot.DenAvg);
                    o.alpha = DuklerAlpha(lambda);
                }
            });
            ModelStep(kFault, [&] {
                o.re = Finite(o.beta * Re(w, id, idh, line.Tot.Visc));
                if (MethodDuklerF != 0) {  // smooth pipe
                    o.f = PipeF(0, idh, o.re);
                    o.fT = PipeFT(0, 0, idh);
                } else {
                    o.f = PipeF(eps, idh, o.re);
                    o.fT = PipeFT(MethodfT, eps, idh);
                }
            });
            ModelStep(kFault, [&] {
                o.rf = Finite(Div(Div(c * o.alpha * o.beta * lineK(o.f), line.Tot.DenAvg), id4));
            });
            if (!dp100) {
                ModelStep(kFault,
                          [&] { o.ra = DensityMomentumMethod(MethoddPAccel, line, id, idh); });
            }
            break;
        }
        case Branch::LockhartChisholm: {
            const bool chisholm = MethodTwoPhaseFlow == "Chisholm";
            o.mtp = chisholm ? "Chisholm" : "Lockhart-Martinelli";
            mixtureFriction();
            ModelStep(kFault, [&] {
                o.reL = Re(x * w, id, idh, muL);
                o.fL = PipeF(eps, idh, o.reL);
                o.reG = Re((1 - x) * w, id, idh, muG);
                o.fG = PipeF(eps, idh, o.reG);
            });
            ModelStep(kFault, [&] {
                o.lmx = Sqrt(Div(Div(x * x * o.fL * rhoG, o.fG), (1 - x) * (1 - x) * rhoL));
            });
            ModelStep(kFault, [&] {
                SeparatedMultipliers(chisholm, o.reL >= kReTurbulent, o.reG >= kReTurbulent, o.lmx,
                                     o.psiL, o.psiG);
            });
            ModelStep(kFault, [&] {
                if (o.lmx >= 1) {
                    o.rf = Finite(Div(Div(c * o.psiL * lineK(o.fL) * x * x, rhoL), id4));
                } else {
                    o.rf =
                        Finite(Div(Div(c * o.psiG * lineK(o.fG) * (1 - x) * (1 - x), rhoG), id4));
                }
            });
            if (!dp100) {
                ModelStep(kFault,
                          [&] { o.ra = DensityMomentumMethod(MethoddPAccel, line, id, idh); });
                ModelStep(kFault, [&] {
                    o.h = LiquidHoldup("Lockhart-Martinelli", id, idh, eps, w, x, rhoL, muL, rhoG,
                                       muG);
                });
            }
            break;
        }
        case Branch::ChenowethMartin: {
            o.mtp = "Chenoweth-Martin";
            mixtureFriction();
            double lambda = 0;
            ModelStep(kFault, [&] {
                o.reL = Re(w, id, idh, muL);
                o.reG = Re(w, id, idh, muG);
                o.fL = PipeF(eps, idh, o.reL);
                o.fG = PipeF(eps, idh, o.reG);
            });
            ModelStep(kFault, [&] {
                o.lmx = Div(o.fG * rhoL, o.fL * rhoG);
                lambda = LVF(x, rhoG, rhoL);
                if (lambda < 1e-5) {
                    o.psiL = Pow(o.lmx, 1 + std::sqrt(50 * lambda));
                } else if (lambda > 0.1) {
                    o.psiL = Pow(lambda, -0.8597);
                } else {
                    o.psiL = Pow(o.lmx, ChenowethExponent(Log(o.lmx), Log(lambda)));
                }
            });
            ModelStep(kFault,
                      [&] { o.rf = Finite(Div(Div(c * o.psiL * lineK(o.fL), rhoL), id4)); });
            if (!dp100) {
                ModelStep(kFault,
                          [&] { o.ra = DensityMomentumMethod(MethoddPAccel, line, id, idh); });
                o.h = lambda;
            }
            break;
        }
        case Branch::Omega: {
            o.mtp = "HEMOmega";
            mixtureFriction();
            o.y = PipeY1(line.PresIn, line.PresOut, line.Omega.Calc, line.Rs);
            ModelStep(kFault, [&] { o.rf = Finite(Div(c * lineK(o.f), id4 * o.y * rho1)); });
            if (!dp100) {
                ModelStep(kFault, [&] {
                    const double ratio = Div(rho1, rho2);
                    o.ra = ratio > 0 ? Finite(Div(c * 2 * Log(ratio), id4 * o.y * rho1)) : 0;
                });
                o.h = LVF(x, rhoG, rhoL);
            }
            break;
        }
        case Branch::Homogeneous: {
            o.mtp = "Homogeneous";
            mixtureFriction();
            ModelStep(kFault,
                      [&] { o.rf = Finite(Div(Div(c * lineK(o.f), line.Tot.DenAvg), id4)); });
            if (!dp100) {
                ModelStep(kFault,
                          [&] { o.ra = DensityMomentumMethod(MethoddPAccel, line, id, idh); });
                o.h = LVF(x, rhoG, rhoL);
            }
            break;
        }
    }

    double result = 0;
    const double wf = dp100 ? w : 1;
    ModelStep(kFault, [&] { result = Finite(wf * wf * (o.rf + o.ra)); });
    if (dp100) return result;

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
    return result;
}

}  // namespace nolv
