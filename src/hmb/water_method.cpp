// What the enthalpy methods other than WS97 make of water, said once in a run and in its
// balance report: the heat capacity of their own equations, not the steam tables'.

#include <algorithm>
#include <cmath>
#include <string>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "thermo/fluid_thresholds.h"
#include "thermo/if97.h"
#include "thermo/komp_globals.h"
#include "thermo/water_part.h"

namespace nolv {

void HWB_NoteWaterMethod() {
    if (!TrimmedUpperIs(MethodFlash, "NOLV") || TrimmedUpperIs(MethodFlashH, "WS97")) return;
    for (int32_t j = 1; j <= nPipe; ++j) {
        const PipeRec& p = LineAt(j);
        if (!HoldsComposition(p)) continue;
        const LiquidWater water = WaterOf(p.XTot, gKomp);
        if (water.w == 0 || !(water.x > kMainComponentShare)) continue;
        for (const bool in : {true, false}) {
            const bool liquid = (in ? p.LFIn : p.LFOut) > 0;
            const double cp =
                liquid ? (in ? p.Liq.CpIn : p.Liq.CpOut) : (in ? p.Vap.CpIn : p.Vap.CpOut);
            const double t = UnitsTFunc(in ? p.TempIn : p.TempOut, "C", "K");
            const double pAbs = (in ? p.PresIn : p.PresOut) + Patm;
            // Water's at no less than its saturation pressure, steam's at no more.
            const double psat = 1000 * IF97_Psat(t);
            const double at = liquid     ? std::max(pAbs, psat)
                              : psat > 0 ? std::min(pAbs, psat)
                                         : pAbs;
            const double own = IF97(t, at / 1000, liquid ? 0 : 1, kIF97Cp);
            if (!(cp > 0) || !(own > 0)) continue;
            const double off = 100 * (cp / own - 1);
            HmbNote("Warning! Stream " + HmbRightChars(p.Number, 8) + (in ? "_In" : "_Out") +
                    " is mostly water (" + FormatPattern(100 * water.x, "0.0##") +
                    " % of its moles) and the enthalpy method is " + MethodFlashH + ": its " +
                    (liquid ? "liquid's" : "vapour's") + " heat capacity, " +
                    ShownFigure(cp, "kJ/kg/K", UnitsS) + " at " + ShownFigure(t, "K", UnitsTemp) +
                    ", lies " + FormatPattern(std::fabs(off), "0.0") + " % " +
                    (off >= 0 ? "above" : "below") + " " + (liquid ? "water's" : "steam's") +
                    " by IAPWS-IF97 (" + ShownValue(own, "kJ/kg/K", UnitsS) +
                    "): WS97 is the method for water and steam alone.");
            return;
        }
    }
}

}  // namespace nolv
