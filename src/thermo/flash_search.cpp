// Flashes that fix a quantity other than temperature or pressure: a one-dimensional search on
// temperature (PH, PS, PF) or pressure (TF) with the bracketing root search, one isothermal
// flash per trial point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/globals.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/run_log.h"
#include "thermo/enthalpy.h"
#include "thermo/flash.h"
#include "thermo/if97.h"
#include "thermo/reguli_falsi.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

constexpr int kMaxTrials = 1000;
constexpr double kFracTol = 1e-4;

int16_t Isothermal(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return Flash3Phase != 0 ? Flash_TP3(s, komp, kij) : Flash_TP(s, komp, kij);
}

// w clamped to 0 or 1 near its ends.
double SnapShare(double w) {
    if (!(w <= 1 - kFracTol)) w = 1;
    if (!(w >= kFracTol)) w = 0;
    return w;
}

std::string Tail(const StreamRec& s) {
    return s.Name.Trimmed() + ".";
}

// True when the stream's temperature is at or above the critical temperature of every
// component it holds (each one given): no pressure makes a liquid of it.
bool AboveEveryCritical(const StreamRec& s, const std::vector<KompRec>& komp) {
    bool any = false;
    for (size_t i = 1; i < komp.size() && i < s.XTotal.size(); ++i) {
        if (!(s.XTotal[i] > 0)) continue;
        if (!(komp[i].TC > 0 && s.T >= komp[i].TC)) return false;
        any = true;
    }
    return any;
}

// Moves the messages about lasting data (RunLogOnce) of a trial point's log into `lasting`,
// each text once.
void KeepLasting(std::vector<RunLogEntry>& trial, std::vector<RunLogEntry>& lasting) {
    std::erase_if(trial, [&](RunLogEntry& e) {
        if (!e.once) return false;
        if (std::none_of(lasting.begin(), lasting.end(),
                         [&](const RunLogEntry& l) { return l.text == e.text; }))
            lasting.push_back(std::move(e));
        return true;
    });
}

using PhaseProp = double (*)(int16_t, double, double, std::span<const double>,
                             const std::vector<KompRec>&, const KijMatrix&);

struct PropSearch {
    const char* tag;  // "PH" or "PS"
    PhaseProp prop;
    double StreamRec::*spec;
    double stepFactor;
};

int16_t SearchOnProperty(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij,
                         const PropSearch& ps) {
    const std::string tag = ps.tag;
    std::vector<RunLogEntry> trialLog, lasting;
    try {
        double x = FlashResume != 0 ? s.T : 300;
        if (!(x >= 50)) x = 50;
        if (x > 5000) x = 5000;
        int16_t method = 2, mode = 0, bracketed = 0;
        double x1 = 0, x2 = 0, f = 0, f1 = 0, f2 = 0, factor = ps.stepFactor;
        double hLow = 0, vfLow = 0, lfLow = 0, hHigh = 0, vfHigh = 0, lfHigh = 0;
        const double spec = s.*ps.spec;
        if (!std::isfinite(spec)) {
            RunLog("Error! " + tag + " Flash specification is not a number. Stream " + Tail(s));
            return 0;
        }
        int16_t r = 0;
        int iter = 0;
        bool outside = false;
        // No trial colder than the enthalpy method's states (water's equations would give
        // the values of their lowest temperature there, a plateau the search would take).
        const double tMin = EnthalpyMethodTMin();
        for (iter = 1; iter <= kMaxTrials; ++iter) {
            s.T = std::max(x, tMin);
            // What a trial point says holds for that point only: the messages of the last
            // one are said when the search ends.
            trialLog.clear();
            double hc = 0;
            {
                RunLogCapture capture(trialLog);
                r = Isothermal(s, komp, kij);
                // Only the phases present: a phase the state lacks may lie where its equation
                // has no solution (liquid water in superheated steam).
                if (s.VapFracWt > 0) hc += ps.prop(1, s.T, s.P, s.YVap, komp, kij) * s.VapFracWt;
                if (s.LLiqFracWt > 0) hc += ps.prop(0, s.T, s.P, s.XLLiq, komp, kij) * s.LLiqFracWt;
                if (s.HLiqFracWt > 0) hc += ps.prop(0, s.T, s.P, s.XHLiq, komp, kij) * s.HLiqFracWt;
            }
            KeepLasting(trialLog, lasting);
            f = Finite(spec - hc);
            if (f >= 0) {
                hLow = hc;
                vfLow = s.VapFracWt;
                lfLow = s.LLiqFracWt;
            } else {
                hHigh = hc;
                vfHigh = s.VapFracWt;
                lfHigh = s.LLiqFracWt;
            }
            const double step = ReguliFalsi(method, mode, bracketed, x, x1, x2, f, f1, f2, factor);
            if (f == 0) break;
            if (std::fabs(Div(step, x)) < 1e-6) {
                // A small step inside a wide bracket: the interpolation creeps along one end of
                // a jump of the property (a phase boiling off between the ends), and would stop
                // far from the state; the bracket is halved instead.
                if (bracketed != 0 && std::fabs(x1 - x2) > 1e-6 * std::fabs(x)) {
                    x = (x1 + x2) / 2;
                    continue;
                }
                break;
            }
            if (x > 5000 || !(x >= 50)) {
                outside = true;
                break;
            }
        }
        // Lasting faults of the data are told whatever the end; the range message alone says
        // why a search ran out of its range.
        ReplayRunLog(lasting);
        if (!outside) ReplayRunLog(trialLog);
        trialLog.clear();
        if (outside)
            RunLog("Error! " + tag + " flash temperature outside max/min range. Stream " + Tail(s));
        s.T = std::max(x, tMin);
        // A jump of the property at one temperature (a pure component boiling): share the
        // phases between the two sides in proportion to the property.
        if (std::fabs(f) > 1e-4) {
            if (vfLow == 0 && vfHigh == 1) {
                // Liquid below the jump and vapour above it: the shares follow the saturated
                // liquid and vapour at the boiling temperature, not the last trial points on
                // either side, which near the critical point lie far from saturation. Water
                // and steam boil where the saturation line of the pressure says.
                double tSat = x;
                if (UCase(MethodFlashH) == "WS97")
                    if (const double t = IF97_Tsat(s.P / 1000); t > 0) tSat = t;
                hLow = ps.prop(0, tSat, s.P, lfLow > 0 ? s.XLLiq : s.XHLiq, komp, kij);
                hHigh = ps.prop(1, tSat, s.P, s.YVap, komp, kij);
                s.T = tSat;  // the phases' properties belong there too
            }
            double w = 0;
            if (std::fabs(hHigh - hLow) > 1e-4) w = (spec - hLow) / (hHigh - hLow);
            w = SnapShare(w);
            s.VapFracWt = vfLow + (vfHigh - vfLow) * w;
            s.LLiqFracWt = lfLow + (lfHigh - lfLow) * w;
            s.HLiqFracWt = 1 - s.VapFracWt - s.LLiqFracWt;
        }
        const double mwT = MolWeight_Mix(s.XTotal, komp);
        auto molFrac = [&](double& wt, double& mol, const std::array<double, kMaxComp + 1>& phase) {
            if (wt < kFracTol) {
                wt = 0;
                mol = 0;
            } else if (1 - wt < kFracTol) {
                wt = 1;
                mol = 1;
            } else {
                mol = Div(mwT * wt, MolWeight_Mix(phase, komp));
            }
        };
        molFrac(s.LLiqFracWt, s.LLiqFracMol, s.XLLiq);
        molFrac(s.HLiqFracWt, s.HLiqFracMol, s.XHLiq);
        s.LiqFracWt = s.LLiqFracWt + s.HLiqFracWt;
        s.LiqFracMol = s.LLiqFracMol + s.HLiqFracMol;
        if (1 - s.LiqFracWt < kFracTol) {
            s.VapFracWt = 0;
            s.VapFracMol = 0;
            s.LLiqFracWt = Div(s.LLiqFracWt, s.LiqFracWt);
            s.HLiqFracWt = Div(s.HLiqFracWt, s.LiqFracWt);
            s.LLiqFracMol = Div(s.LLiqFracMol, s.LiqFracMol);
            s.HLiqFracMol = Div(s.HLiqFracMol, s.LiqFracMol);
            s.LiqFracWt = 1;
            s.LiqFracMol = 1;
        } else if (s.LiqFracWt < kFracTol) {
            s.VapFracWt = 1;
            s.VapFracMol = 1;
            s.LiqFracWt = s.LLiqFracWt = s.HLiqFracWt = 0;
            s.LiqFracMol = s.LLiqFracMol = s.HLiqFracMol = 0;
        } else {
            s.VapFracWt = 1 - s.LiqFracWt;
            s.VapFracMol = 1 - s.LiqFracMol;
        }
        if (iter > kMaxTrials) {
            RunLog("Error! Failed convergence in " + tag + " Flash. Stream " + Tail(s));
            return 0;
        }
        // The specified value lies beyond the temperature range: no state matches it.
        if (outside) return 0;
        return r;
    } catch (const RtError& e) {
        ReplayRunLog(lasting);
        ReplayRunLog(trialLog);
        RunLog("Error! " + tag + " Flash error = " + IntText(e.number()) + " : " + e.description());
        return 0;
    }
}

// The pressures, kPa absolute, of a TF search's trials.
bool InTFRange(double p) {
    return p >= 0.5 && p <= 50000;
}

// PF searches the temperature, TF the pressure, for the specified liquid mass fraction.
int16_t SearchOnFraction(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij,
                         bool onPressure) {
    const std::string tag = onPressure ? "TF" : "PF";
    try {
        const StreamRec saved = s;
        const double LF = saved.LiqFracWt;
        if (!(LF >= 0 && LF <= 1)) {
            RunLog("Error! " + tag + " Flash liquid fraction outside 0 to 1. Stream " + Tail(s));
            return 0;
        }
        double& searched = onPressure ? s.P : s.T;
        double x = FlashResume != 0 ? searched : (onPressure ? 200 : 300);
        int16_t method = 2, mode = 2, bracketed = 0;
        double x1 = 0, x2 = 0, f = 0, f1 = 0, f2 = 0, factor = onPressure ? 1.2 : 1.05;
        double vfLow = 0, lfLow = 0, vfHigh = 0, lfHigh = 0;
        bool atMin = false, atMax = false;
        bool result = false;
        int16_t r = 0;
        for (int iter = 1; iter <= kMaxTrials; ++iter) {
            searched = x;
            r = Isothermal(s, komp, kij);
            double target = 1 - LF;
            if (LF != 0 && LF != 1) {
                target = Div((1 - LF) * MolWeight_Mix(s.XTotal, komp), MolWeight_Mix(s.YVap, komp));
                if (target > 1) target = 1;
                if (target < 0) target = 0;
            }
            const double side = s.VapFracMol + s.PhaseMargin;
            f = onPressure ? side - target : target - side;
            if (f >= 0) {
                vfLow = s.VapFracWt;
                lfLow = s.LLiqFracWt;
            } else {
                vfHigh = s.VapFracWt;
                lfHigh = s.LLiqFracWt;
            }
            const double step = ReguliFalsi(method, mode, bracketed, x, x1, x2, f, f1, f2, factor);
            // The search alternating around its start left the pressures on one side (x1, the
            // point it went on from): it goes on along the other side alone, from x2, the
            // point just taken there (water's saturation near its triple point lies close to
            // the lowest pressure, farther below the start than the highest lies above it).
            if (onPressure && mode == 2 && bracketed == 0 && !InTFRange(x)) {
                mode = 0;
                x = x2 < x1 ? x2 / factor : x2 * factor;
                x1 = x2;
                f1 = f2;
            }
            if (!onPressure) {
                if (x < 50) {
                    x = 50;
                    atMin = true;
                } else if (x > 1000) {
                    x = 1000;
                    atMax = true;
                }
            }
            if (std::fabs(step) < 0.1 && bracketed == 0) {
                if (mode == 2) {
                    mode = 0;
                    continue;
                }
                RunLog("Error! " + tag + " Flash fraction not found (" + (onPressure ? "P" : "T") +
                       " unchanged). Stream " + Tail(s));
                break;
            }
            if (std::fabs(step) < (onPressure ? 0.01 : 0.005) || f == 0) {
                if (x != x1 && (f - f1) / (x - x1) > 0) {
                    RunLog(onPressure ? "Warning! TF Flash in retrograde region. Change starting "
                                        "temp. Stream " +
                                            Tail(s)
                                      : "Warning! PF Flash in retrograde region. Reduce starting "
                                        "pres to 1 atm. Stream " +
                                            Tail(s));
                }
                // One phase only at the end of the search: the stream has no two phases
                // here, and a fraction between them would be invented.
                if (r < 2) {
                    RunLog("Error! " + tag +
                           " Flash fraction not found (single phase only). Stream " + Tail(s));
                    break;
                }
                result = true;
                break;
            }
            if (onPressure && !InTFRange(x)) {
                RunLog(
                    "Error! TF Flash fraction not found (" +
                    std::string(AboveEveryCritical(s, komp) ? "T above critical" : "Pmin>P>Pmax") +
                    "). Stream " + Tail(s));
                break;
            }
            if (!onPressure && atMin && atMax) {
                RunLog("Error! PF Flash fraction not found (Tmin>T>Tmax). Stream " + Tail(s));
                break;
            }
        }
        if (!result) {
            RunLog("Error! Failed convergence in " + tag + " Flash. Keep original stream " +
                   Tail(s));
            s = saved;
            return 0;
        }
        // The fractions follow from the specification; T (or P) is that of the last flash,
        // but water and steam boil where their saturation line says: the phases' properties
        // are taken there (near the critical point they move fast with either).
        if (UCase(MethodFlashH) == "WS97" && IsPureWater(s.XTotal, komp)) {
            if (!onPressure) {
                if (const double t = IF97_Tsat(s.P / 1000); t > 0) s.T = t;
            } else if (const double p = IF97_Psat(s.T); p > 0) {
                s.P = 1000 * p;
            }
        }
        s.LiqFracWt = LF;
        s.VapFracWt = 1 - LF;
        const double mwT = MolWeight_Mix(s.XTotal, komp);
        s.VapFracMol = Div(mwT * s.VapFracWt, MolWeight_Mix(s.YVap, komp));
        if (s.VapFracMol > 0.9999) s.VapFracMol = 1;
        if (s.VapFracMol < 1e-4) s.VapFracMol = 0;
        s.LiqFracMol = 1 - s.VapFracMol;
        if (std::fabs(f) > 1e-4) {
            double w = 0;
            if (std::fabs(vfHigh - vfLow) > 1e-4) w = (s.VapFracWt - vfLow) / (vfHigh - vfLow);
            w = SnapShare(w);
            s.LLiqFracWt = lfLow + (lfHigh - lfLow) * w;
        }
        s.HLiqFracWt = s.LiqFracWt - s.LLiqFracWt;
        if (s.HLiqFracWt < kFracTol) {
            s.LLiqFracWt = s.LiqFracWt;
            s.HLiqFracWt = 0;
            s.LLiqFracMol = Div(mwT * s.LLiqFracWt, MolWeight_Mix(s.XLLiq, komp));
            s.HLiqFracMol = 0;
        } else if (s.LLiqFracWt < kFracTol) {
            s.LLiqFracWt = 0;
            s.HLiqFracWt = s.LiqFracWt;
            s.LLiqFracMol = 0;
            s.HLiqFracMol = Div(mwT * s.HLiqFracWt, MolWeight_Mix(s.XHLiq, komp));
        } else {
            s.LLiqFracMol = Div(mwT * s.LLiqFracWt, MolWeight_Mix(s.XLLiq, komp));
            s.HLiqFracMol = s.LiqFracMol - s.LLiqFracMol;
        }
        return r;
    } catch (const RtError& e) {
        RunLog("Error! " + tag + " Flash error = " + IntText(e.number()) + " : " + e.description());
        return 0;
    }
}

}  // namespace

int16_t Flash_PH(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return SearchOnProperty(s, komp, kij, {"PH", &Enthalpy, &StreamRec::H, 1.05});
}

int16_t Flash_PS(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return SearchOnProperty(s, komp, kij, {"PS", &Entropy, &StreamRec::S, 1.1});
}

int16_t Flash_PF(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return SearchOnFraction(s, komp, kij, false);
}

int16_t Flash_TF(StreamRec& s, const std::vector<KompRec>& komp, const KijMatrix& kij) {
    return SearchOnFraction(s, komp, kij, true);
}

}  // namespace nolv
