#include "thermo/pseudo_comp.h"

#include <algorithm>
#include <cmath>

#include "platform/guarded_math.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

constexpr double kPseudoTbMax = 850;  // K
constexpr double kPseudoMwMin = 70;   // kg/kmol
constexpr double kPseudoMwMax = 700;

// Runs one estimation step; a fault is logged and the step's fields keep what they held.
constexpr StepGuard kEstimationStep("Error! In Pseudo property function = ");

double P10(double x) {
    return Pow(10.0, x);
}

// Rackett liquid density, kg/m3, at T from the parameter zra.
double RackettDensity(const KompRec& c, double zra, double T) {
    const double tau = 1 + Pow(1 - std::min(0.99, Div(T, c.TC)), 2.0 / 7.0);
    return Div(c.MW, Pow(zra, tau) * Div(kRGas * c.TC, c.PC));
}

void Estimate(PseudoRec& rec) {
    const KompRec& in = rec.Input;
    KompRec& out = rec.Calc;
    // Intermediates start afresh for every record: a failed step never hands on the values
    // of the previous record.
    double SG = 0, Tb = 0, Kw = 0, w = 0;

    if (in.TBP < 300) RunLog("Error! NBP below 300K and outside correlation range.");
    out.Number = in.Number;
    out.Name = in.Name.str();
    ModelStep(kEstimationStep, [&] {
        out.LDenStd = in.LDenStd;
        if (out.LDenStd < 1) {
            host().MsgBox("Error! Std liq density < 1. Assume 700 kg/m3.", MsgButtons::OK,
                          MsgIcon::None, kAppTitle);
            out.LDenStd = 700;
        }
    });
    ModelStep(kEstimationStep, [&] { SG = out.LDenStd / 999.0; });
    ModelStep(kEstimationStep, [&] {
        out.TBP = in.TBP;
        if (out.TBP < 1) {
            host().MsgBox("Error! Normal boiling point < 1. Assume 400 K.", MsgButtons::OK,
                          MsgIcon::None, kAppTitle);
            out.TBP = 400;
        }
        Tb = out.TBP;
    });
    ModelStep(kEstimationStep, [&] {
        Kw = Div(Pow(1.8 * Tb, 1.0 / 3.0), SG);
        if (Kw > 15) Kw = 15;
    });
    out.Formula = TrimSpaces(in.Formula.str()).empty() ? std::string("CxHx") : in.Formula.str();
    ModelStep(kEstimationStep, [&] {
        out.MW = in.MW != 0 ? in.MW
                            : CSng(42.965 * Pow(Tb, 1.26007) * Pow(SG, 4.98308) *
                                   ExpSafe(2.097e-4 * Tb - 7.78712 * SG + 2.08476e-3 * Tb * SG));
    });
    // The estimates were fitted to petroleum fractions boiling up to 850 K with molecular
    // weights of 70 to 700: beyond them (a given weight included, which feeds the heat
    // capacity and the liquid density) the estimated constants are guesses.
    if (in.TBP > kPseudoTbMax)
        RunLog("Warning! Pseudo-component " + std::string(TrimSpaces(in.Name.str())) + ": NBP " +
               FormatPattern(in.TBP, "0.0#") + " K above the " + PlainText(kPseudoTbMax) +
               " K of the estimate's correlations.");
    if (!(out.MW >= kPseudoMwMin && out.MW <= kPseudoMwMax))
        RunLog("Warning! Pseudo-component " + std::string(TrimSpaces(in.Name.str())) + ": MW " +
               FormatPattern(out.MW, "0.0#") + " outside the " + PlainText(kPseudoMwMin) + " to " +
               PlainText(kPseudoMwMax) + " of the estimate's correlations.");
    out.TFP = in.TFP;
    ModelStep(kEstimationStep, [&] {
        out.TC = in.TC != 0 ? in.TC
                            : CSng(9.5233 * Pow(Tb, 0.81067) * Pow(SG, 0.53691) *
                                   ExpSafe(-9.314e-4 * Tb - 0.54444 * SG + 6.4791e-4 * Tb * SG));
    });
    ModelStep(kEstimationStep, [&] {
        out.PC = in.PC != 0 ? in.PC
                            : CSng(3.1958e7 * Pow(Tb, -0.4844) * Pow(SG, 4.0846) *
                                   ExpSafe(-8.505e-3 * Tb - 4.8014 * SG + 5.749e-3 * Tb * SG));
    });
    ModelStep(kEstimationStep, [&] {
        if (in.Acc != 0) {
            out.Acc = in.Acc;
            return;
        }
        const double tbr = Div(Tb, out.TC);
        double acc = 0;
        if (tbr > 0.8) {
            acc = -7.904 + 0.1352 * Kw - 0.007465 * Kw * Kw + 8.359 * tbr +
                  Div(1.408 - 0.01063 * Kw, tbr);
        } else {
            const double t6 = Pow(tbr, 6);
            acc = Div(Log(Div(101.325, out.PC)) - 5.92714 + Div(6.09648, tbr) + 1.28862 * Log(tbr) -
                          0.169347 * t6,
                      15.2518 - Div(15.6875, tbr) - 13.4721 * Log(tbr) + 0.43577 * t6);
        }
        out.Acc = CSng(acc);
    });
    w = out.Acc;
    ModelStep(kEstimationStep,
              [&] { out.ZC = in.ZC != 0 ? in.ZC : CSng(Div(1.0, 3.41086 + 1.27894 * w)); });
    ModelStep(kEstimationStep,
              [&] { out.VC = in.VC != 0 ? in.VC : CSng(Div(out.ZC * kRGas * out.TC, out.PC)); });
    if (in.LDen != 0 && in.TDen != 0) {
        out.LDen = in.LDen;
        out.TDen = in.TDen;
    } else {
        out.LDen = out.LDenStd;
        out.TDen = 288.7f;
    }
    out.DIPM = in.DIPM;
    ModelStep(kEstimationStep, [&] {
        if (in.CpA != 0 && in.CpB != 0) {
            out.CpA = in.CpA;
            out.CpB = in.CpB;
            out.CpC = in.CpC;
            out.CpD = in.CpD;
            out.CpE = in.CpE;
            return;
        }
        const double mw = out.MW;
        const double acc = out.Acc;
        const double C = Finite(std::pow(Div((12.8 - Kw) * (10 - Kw), 10 * acc), 2));
        const float a = CSng(mw * (-1.41779 + 0.11828 * Kw - C * (1.09223 - 2.48245 * acc)));
        const float b = CSng(mw * (-6.99724e-4 + 8.69326e-4 * Kw - 2.7715e-5 * Kw * Kw +
                                   C * (3.434e-3 - 7.14e-3 * acc)));
        const float c = CSng(mw * (-2.2582e-6 + C * (7.2661e-7 - 9.2561e-7 * acc)));
        out.CpA = a;
        out.CpB = b;
        out.CpC = c;
        out.CpD = out.CpE = 0;
    });
    ModelStep(kEstimationStep, [&] {
        if (in.ViscType != 0 && in.ViscA != 0 && in.ViscB != 0) {
            out.ViscType = in.ViscType;
            out.ViscA = in.ViscA;
            out.ViscB = in.ViscB;
            out.ViscC = in.ViscC;
            out.ViscD = in.ViscD;
            return;
        }
        const double nu1 =
            P10(-1.35579 + 0.00146891 * Tb + 2.71676e-6 * Tb * Tb) +
            P10(34.931 - 0.15919 * Tb + 0.000218218 * Tb * Tb - 5.9133e-8 * Tb * Tb * Tb +
                Kw *
                    (-2.92649 + 0.0125713 * Tb - 1.65223e-5 * Tb * Tb + 4.37037e-9 * Tb * Tb * Tb));
        const double nu2 = P10(-1.92353 + 0.000433928 * Tb + 0.5113 * Log10Safe(1.8 * Tb * nu1));
        const double zra =
            Pow(Div(Div(Div(out.MW, out.LDen), kRGas) * out.PC, out.TC),
                Div(1.0, 1 + Pow(1 - std::min(0.99, Div(out.TDen, out.TC)), 2.0 / 7.0)));
        const double mu1 = nu1 * RackettDensity(out, zra, 310.93) / 1000;
        const double mu2 = nu2 * RackettDensity(out, zra, 372.04) / 1000;
        const float b = CSng(Div(Log(mu1) - Log(mu2), 1 / 310.93 - 1 / 372.04));
        const float a = CSng(Log(mu1) - b / 310.93);
        out.ViscType = 3;
        out.ViscD = 0;
        out.ViscC = 0;
        out.ViscB = b;
        out.ViscA = a;
    });
    ModelStep(kEstimationStep, [&] {
        out.HVap = in.HVap != 0 ? in.HVap : CSng(37.32315 * Pow(Tb, 1.14086) * Pow(SG, 0.00977089));
    });
    out.HFor = in.HFor;
    out.GFor = in.GFor;
    ModelStep(kEstimationStep, [&] {
        if (in.AntA != 0 && in.AntB != 0) {
            out.AntA = in.AntA;
            out.AntB = in.AntB;
            out.AntC = in.AntC;
            out.AntD = in.AntD;
            out.AntE = in.AntE;
            out.AntTMin = in.AntTMin;
            out.AntTMax = in.AntTMax;
            return;
        }
        out.AntE = 0;
        out.AntD = 0;
        out.AntC = -43;
        // Through 101.325 kPa at the boiling point and through the critical point.
        const float b =
            CSng(Div(Log(out.PC) - Log(101.325), Div(1.0, out.TC - 43.0) - Div(1.0, Tb - 43)));
        out.AntB = b;
        out.AntA = CSng(Log(101.325) - Div(out.AntB, Tb - 43));
        out.AntTMin = 0;
        out.AntTMax = out.TC;
    });
}

}  // namespace

void PseudoPropertyFunction(std::vector<PseudoRec>& pseudo) {
    for (size_t k = 1; k < pseudo.size(); ++k) Estimate(pseudo[k]);
}

}  // namespace nolv
