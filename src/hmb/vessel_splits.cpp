// Vessel phase splits: the feeds of each vessel are mixed and flashed at the vessel pressure;
// vapour leaves by outlet 1, liquid by outlet 2 (light liquid when outlet 3 carries the heavy
// one). The same operation flashes every line stream at both ends.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/project.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "thermo/flash.h"
#include "thermo/komp_globals.h"
#include "thermo/srk_eos.h"

namespace nolv {

namespace {

// Writes one outlet: the phase's enthalpy (less the line's own kinetic energy) and PH when the
// phase is present, else the vessel temperature and TP; then the phase composition.
void WriteOutlet(int32_t line, bool present, double h, double tK,
                 const std::array<double, kMaxComp + 1>& x, int nK, double& err) {
    PipeRec& p = LineRec(line);
    if (present) {
        p.HIn = h - p.KEIn;
        p.FTIn = 3;
    } else {
        p.TempIn = UnitsTFunc(tK, "K", "C");
        p.FTIn = 1;
    }
    for (int k = 1; k <= nK; ++k) {
        err += 1e6 * std::fabs(p.XTot[k] - x[k]);
        p.XTot[k] = x[k];
    }
}

// How far from the vessel's temperature an outlet's phase may land when flashed on its own,
// relative to the absolute temperature: what two searches settle to (each stops within a
// millionth of its temperature), with room.
constexpr double kOutletTSpread = 1e-5;

// One outlet as the split writes it: its line, whether its phase is present, the phase's
// enthalpy and composition.
struct Outlet {
    int32_t line;
    bool present;
    double h;
    const std::array<double, kMaxComp + 1>* x;
};

// The outlets of one flash leave at the vessel's temperature, before their lines' own effects:
// each present phase flashed on its own, from its enthalpy at the vessel's pressure (as its
// line's inlet end will be), must land there. "" when they all do; else what the report says,
// naming every outlet's temperature (an absent phase's outlet takes the vessel's).
std::string OutletsApart(const StreamRec& vessel, const std::vector<Outlet>& outlets) {
    std::string each;
    bool apart = false;
    for (const Outlet& o : outlets) {
        double t = vessel.T;
        if (o.present) {
            StreamRec s;
            s.Name = HmbRightChars(LineRec(o.line).Number, 8) + "_In";
            s.Flags = 1;
            s.T = vessel.T;
            s.P = vessel.P;
            s.H = o.h;
            s.FT = kFlashPH;
            for (int k = 1; k <= kMaxComp; ++k) s.XTotal[k] = (*o.x)[k];
            t = Flash(s) != 0 ? s.T : std::numeric_limits<double>::quiet_NaN();
        }
        if (!(std::fabs(t - vessel.T) <= kOutletTSpread * vessel.T)) apart = true;
        each += (each.empty() ? "" : ", ") + LineRec(o.line).Number + " " +
                (std::isfinite(t) ? FormatPattern(UnitsTFunc(t, "K", UnitsTemp), "0.0##")
                                  : std::string("no state"));
    }
    if (!apart) return {};
    return " outlets leave at different temperatures (" + UnitsTemp + "): " + each +
           ", against the vessel's " +
           FormatPattern(UnitsTFunc(vessel.T, "K", UnitsTemp), "0.0##") +
           ": the phases of its flash do not stand on their own.";
}

void SplitVessel(int32_t i, VesselRec& v, StreamRec& s, double& err) {
    const int nK = KompUpper();
    // Only inlets that flow in and carry a composition are mixed, so their weights sum to one.
    std::array<bool, 5> use{};
    double wf = 0;
    for (int z = 1; z <= 4; ++z) {
        const int32_t line = v.NozIn[z].Line;
        if (line == 0) continue;
        const PipeRec& p = LineRec(line);
        const double w = p.Tot.Flow.Calc;
        if (w < 0 || MolWeight_Mix(p.XTot, gKomp) <= 0) {
            RunLog("Error! Vessel feed or Mw invalid for HWB. Vessel = " + v.Number);
            continue;
        }
        use[z] = true;
        wf += w;
    }
    std::array<double, kMaxComp + 1> zAmt{};
    double zSum = 0, hSum = 0;
    int noFlow = 0;
    for (int z = 1; z <= 4; ++z) {
        if (!use[z]) continue;
        const PipeRec& p = LineRec(v.NozIn[z].Line);
        const double w = p.Tot.Flow.Calc;
        const double mw = MolWeight_Mix(p.XTot, gKomp);
        for (int k = 1; k <= nK; ++k) {
            const double m = wf != 0 ? p.XTot[k] * w / mw : p.XTot[k];
            zAmt[k] += m;
            zSum += m;
        }
        if (wf != 0) {
            hSum += (p.HOut + p.KEOut) * w / wf;
        } else {
            hSum += p.HOut;
            ++noFlow;
        }
    }
    if (zSum == 0) {
        RunLog("Error! Vessel feed composition invalid. Vessel = " + v.Number);
        return;
    }
    s.Flags = 1;
    s.Name = HmbRightChars(v.Number, 8);
    s.T = 300;
    s.P = v.Pres.Calc + Patm;
    s.LiqFracWt = 0;
    s.H = wf != 0 ? hSum : hSum / noFlow;
    s.S = 0;
    s.FT = kFlashPH;
    for (int k = 1; k <= nK; ++k) s.XTotal[k] = zAmt[k] / zSum;
    if (Flash(s) == 0) {
        CountFailedFlash();
        return;
    }

    std::vector<Outlet> outlets = {{v.NozOut[1].Line, s.LiqFracWt < 1, s.VapH, &s.YVap}};
    v.VF.Calc = s.VapFracWt;
    if (v.NozOut[3].Line == 0) {
        const double lw = s.LLiqFracWt + s.HLiqFracWt;
        const double h = lw != 0 ? (s.LLiqH * s.LLiqFracWt + s.HLiqH * s.HLiqFracWt) / lw : 0;
        outlets.push_back({v.NozOut[2].Line, s.LiqFracWt > 0, h, &s.XLiq});
        v.LLF.Calc = lw;
        v.HLF.Calc = 0;
    } else {
        // A flash of two phases gives no heavy liquid: the outlet for it carries nothing.
        if (Flash3Phase == 0)
            HmbNote("Warning! Vessel " + v.Number + " heavy liquid outlet (line " +
                    LineRec(v.NozOut[3].Line).Number +
                    ") carries nothing: the flash has two phases (three-phase flash off).");
        outlets.push_back({v.NozOut[2].Line, s.LLiqFracWt > 0, s.LLiqH, &s.XLLiq});
        v.LLF.Calc = s.LLiqFracWt;
        outlets.push_back({v.NozOut[3].Line, s.HLiqFracWt > 0, s.HLiqH, &s.XHLiq});
        v.HLF.Calc = s.HLiqFracWt;
    }
    for (const Outlet& o : outlets) WriteOutlet(o.line, o.present, o.h, s.T, *o.x, nK, err);
    NoteVesselOutlets(i, OutletsApart(s, outlets));
}

}  // namespace

int32_t HWB_VesselSplits(double& err, int32_t mode) {
    if (mode & 1) FlashAllLineStreams();
    if (mode & 2) {
        StreamRec s;
        for (int32_t i = 1; i <= nVessel; ++i)
            SplitVessel(i, gVessel[static_cast<size_t>(i)], s, err);
    }
    return 0;
}

}  // namespace nolv
