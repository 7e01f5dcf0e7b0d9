// Control valves in the property update: the two-phase and flashing parameters the valve
// model reads in the next pass (the vapour pressure among them), and on the first pass the opening
// and full-open Cv given by the input.

#include <optional>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/restriction.h"
#include "hydraulics/solver/property_update.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/kinds.h"
#include "model/valve_rec.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// The first pass of a case whose lines are wholly the case's own: the first pass works on the
// lines as the case before (or the project) left them; the balance that opens the second
// flashes each line's inlet anew, while its outlet still holds the state before until the
// balance that opens the third.
constexpr int32_t kOwnLinesPass = 3;

}  // namespace

void UpdateValveProperties(int32_t pass, int32_t caseNo) {
    for (int32_t i = 1; i <= nValve; ++i) {
        ValveRec& v = gValve[static_cast<size_t>(i)];
        const RunLogItem item("Valve", v.Number);
        // The vapour pressure too: typed, or that of the inlet liquid's fluid where the
        // balance's thermodynamics are linked in.
        // A valve its case's pass before tested as a liquid by FL keeps that test while its
        // inlet stays nearly all liquid (kLFLiquidKept). The hold is the case's own: it is
        // earned only on lines the case's own balances made (kOwnLinesPass), never on those the
        // case before, the project or its solved state left, so that every case gives what it
        // gives run alone.
        const bool keepLiquid = pass > kOwnLinesPass && v.LiquidHeld;
        PropStep([&] { ValveProperties(v, gRunHooks.LiquidVapourPressure, keepLiquid); });
        v.LiquidHeld = pass >= kOwnLinesPass && v.MDen == "FL";
        // FF takes the vapour pressure the choked drop takes, over the critical pressure
        // of the same source.
        PropStep([&] { v.PvPc = ValveVapourOverCritical(v); });
        PropStep([&] {
            const std::optional<double> typed = OneValue(v.Omega.Input);
            v.Omega.Calc = typed ? *typed : OrificeOmega(v.P1, v.P2, v.Psat.Calc, v.Den1, v.Den2);
        });
        PropStep([&] { v.Rs = ValveSaturationRatio(v); });
        if (pass != 1) continue;
        FirstPassStep("opening from its input", [&] {
            std::string s = GetCaseData(v.Open.Input, caseNo);
            if (!s.empty()) v.OpenCv = ValveCharacteristic(v.Type, s);
        });
        FirstPassStep("Cv from its input", [&] {
            if (!v.Cv.Input.empty()) v.Cv.Calc = StrVal(v.Cv.Input);
        });
        // A typed K wins over a typed Cv.
        FirstPassStep("Cv from its K", [&] {
            if (!v.K.empty()) v.Cv.Calc = ValveK(StrVal(v.K), v.Dia, v.Size1);
        });
    }
}

}  // namespace nolv
