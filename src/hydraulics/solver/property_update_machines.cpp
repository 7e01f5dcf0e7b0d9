// Pumps, compressors, exchangers, miscellaneous items, tees and expanders in the property
// update.

#include "hydraulics/models/compressor.h"
#include "hydraulics/models/expander.h"
#include "hydraulics/models/pump.h"
#include "hydraulics/models/standby.h"
#include "hydraulics/solver/property_update.h"
#include "model/comp_rec.h"
#include "model/hx_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "platform/guarded_math.h"
#include "shared/format_num.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Static head between the nozzles of an exchanger or miscellaneous item. With vapour in
// either line the head counts only when the fluid flows upward through the item.
template <class R>
void ElevationHead(R& r) {
    PropStep([&] {
        const PipeRec& out = LineAt(r.NozOut.Line);
        const PipeRec& in = LineAt(r.NozIn.Line);
        double dz = r.NozOut.RelElev - r.NozIn.RelElev;
        if ((out.LFAvg < 1 || in.LFAvg < 1) && Sgn(out.Tot.Flow.Calc) * Sgn(dz) <= 0) dz = 0;
        r.DPElev = Finite(dz * (out.Tot.DenElev + in.Tot.DenElev) / 2 * 9.81 / 1000);
    });
}

}  // namespace

void UpdatePumpProperties(int32_t pass, int32_t caseNo) {
    for (int32_t i = 1; i <= nPump; ++i) {
        PumpRec& p = gPump[static_cast<size_t>(i)];
        const RunLogItem item("Pump", p.Number);
        PropStep([&] { p.Standby = !StandbyCutOff(Kind::Pump, i, caseNo).empty(); });
        PropStep([&] { PumpProperties(p); });
        if (pass < 2) FirstPassStep("curve", [&] { PumpCurveSetup(p); });
        PropStep([&] { p.QAct = VolFlow(OwnFlow(p), p.SucDen); });
        PropStep([&] { p.HAct = HeadFromDP(p.DP.Calc, p.SucDen); });
        PropStep([&] { p.EffP.Calc = PumpEff(p, caseNo); });
        PropStep([&] { p.EffS.Calc = PumpEffShaft(p); });
        PropStep([&] { p.Pow = HydPower(p.QAct, p.DP.Calc, p.EffP.Calc, p.EffS.Calc); });
    }
}

void UpdateCompProperties(int32_t pass, int32_t caseNo) {
    for (int32_t i = 1; i <= nComp; ++i) {
        CompRec& c = gComp[static_cast<size_t>(i)];
        const RunLogItem item("Compressor", c.Number);
        PropStep([&] { c.Standby = !StandbyCutOff(Kind::Comp, i, caseNo).empty(); });
        PropStep([&] { CompProperties(c); });
        if (pass < 2) FirstPassStep("curve", [&] { CompCurveSetup(c); });
        PropStep([&] { c.HAct = CompHead2(Sgn(OwnFlow(c)), c.PDis, c.PSuc, c.SucDen, c.SucK); });
        PropStep([&] { c.QAct.Calc = VolFlow(OwnFlow(c), c.SucDen); });
        PropStep([&] {
            // Outlet over inlet as drawn, whatever the direction of flow.
            double inAbs = Patm + c.Pin.Calc;
            c.PRat.Calc = inAbs > 0 ? Div(Patm + c.Pout.Calc, inAbs) : 0;
        });
        PropStep([&] { c.EffC.Calc = CompEff(c, caseNo); });
        PropStep([&] { c.EffS.Calc = CompEffShaft(c); });
        PropStep([&] { c.Pow = PowerSigned(OwnFlow(c), c.HAct, c.EffC.Calc, c.EffS.Calc); });
    }
}

void UpdateMachinesOnSolve(int32_t caseNo) {
    // The end of line `line` at a machine: its outlet end (inlet line) or inlet end (outlet).
    auto endDensity = [](int32_t line, bool outletEnd) {
        if (line == 0) return;
        const RunLogItem item("Line", LineAt(line).Number);
        PropStep([&] { UpdateEndDensity(LineToWrite(line), outletEnd); });
    };
    for (int32_t i = 1; i <= nPump; ++i) {
        endDensity(gPump[static_cast<size_t>(i)].NozIn.Line, true);
        endDensity(gPump[static_cast<size_t>(i)].NozOut.Line, false);
    }
    for (int32_t i = 1; i <= nComp; ++i) {
        endDensity(gComp[static_cast<size_t>(i)].NozIn.Line, true);
        endDensity(gComp[static_cast<size_t>(i)].NozOut.Line, false);
    }
    UpdatePumpProperties(2, caseNo);
    UpdateCompProperties(2, caseNo);
}

void UpdateHXMiscElevation() {
    for (int32_t i = 1; i <= nHX; ++i) {
        const RunLogItem item("Exchanger", gHX[static_cast<size_t>(i)].Number);
        ElevationHead(gHX[static_cast<size_t>(i)]);
    }
    for (int32_t i = 1; i <= nMisc; ++i) {
        const RunLogItem item("Misc", gMisc[static_cast<size_t>(i)].Number);
        ElevationHead(gMisc[static_cast<size_t>(i)]);
    }
}

void UpdateTeeFlows() {
    for (int32_t i = 1; i <= nTee; ++i) {
        TeeRec& t = gTee[static_cast<size_t>(i)];
        for (int32_t k = 1; k <= 3; ++k) {
            for (int32_t line :
                 {t.NozIn[static_cast<size_t>(k)].Line, t.NozOut[static_cast<size_t>(k)].Line}) {
                if (line == 0) continue;
                PropStep([&] {
                    PipeRec& l = LineToWrite(line);
                    if (std::abs(l.Tot.Flow.Calc) < 0.00001) l.Tot.Flow.Calc = 0;
                });
            }
        }
    }
}

void UpdateExpanderChokes() {
    for (int32_t i = 1; i <= nExpand; ++i) {
        ExpandRec& e = gExpand[static_cast<size_t>(i)];
        const RunLogItem item("Expander/Reducer", e.Number);
        PropStep([&] { e.Choke = ExpanderChokeTest(e); });
    }
}

}  // namespace nolv
