// Flow orifices in the property update: the two-phase and flashing parameters the orifice
// model reads in the next pass, and the beta given by the case, the bore or sized from the
// flange pressure difference.

#include <optional>

#include "hydraulics/models/orifice.h"
#include "hydraulics/models/restriction.h"
#include "hydraulics/solver/property_update.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

void UpdateBeta(FORec& o, int32_t pass, int32_t caseNo) {
    std::string s = GetCaseData(o.Beta.Input, caseNo);
    if (s == "C" || s == "c") return;  // kept as the last pass left it
    if (!s.empty()) {
        if (pass == 1) o.Beta.Calc = StrVal(s);
        return;
    }
    if (!o.Bore.Input.empty()) {
        const PipeRec& in = LineAt(o.NozIn.Line);
        const PipeRec& up = in.Tot.Flow.Calc >= 0 ? in : LineAt(o.NozOut.Line);
        o.Beta.Calc = OrificeBetaHoles(o.Holes, StrVal(o.Bore.Input), up.Geom.ID.Calc);
        return;
    }
    if (!o.DPF.Input.empty()) {
        if (pass == 1 && (o.Beta.Calc == 0 || gResume == 0))
            o.Beta.Calc = 0.7;
        else
            OrificeBetaCalc(o, caseNo);
    }
}

}  // namespace

void UpdateOrificeProperties(int32_t pass, int32_t caseNo) {
    for (int32_t i = 1; i <= nFO; ++i) {
        FORec& o = gFO[static_cast<size_t>(i)];
        const RunLogItem item("Orifice", o.Number);
        PropStep([&] { OrificeProperties(o); });
        // Each one value for every case: an empty first entry (or "N") is none typed.
        PropStep([&] { o.Psat.Calc = OneValue(o.Psat.Input).value_or(o.P1); });
        PropStep([&] {
            const std::optional<double> typed = OneValue(o.Omega.Input);
            o.Omega.Calc = typed ? *typed : OrificeOmega(o.P1, o.P2, o.Psat.Calc, o.Den1, o.Den2);
        });
        PropStep([&] { o.Rs = OrificeRs(o.P1, o.P2, o.Psat.Calc); });
        // The first pass takes a beta typed for the case, which no later pass takes again.
        if (pass == 1)
            FirstPassStep("beta", [&] { UpdateBeta(o, pass, caseNo); });
        else
            PropStep([&] { UpdateBeta(o, pass, caseNo); });
        PropStep([&] { o.BetaO = OrificeBetaRatio(o.Beta.Calc, o.ID1, o.ID2); });
    }
}

}  // namespace nolv
