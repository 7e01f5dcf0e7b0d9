// Feeds, products and vessel nozzles in the property update: nozzle density, levels of the
// case, static head above the nozzle, entrance resistance where fluid leaves a tank or vessel
// into a line, and the choke flag of feeds and products.

#include "hydraulics/models/expander.h"
#include "hydraulics/models/sonic.h"
#include "hydraulics/solver/property_update.h"
#include "model/feed_rec.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/vessel_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Density at a nozzle from the line end that touches it, the vapour carried isentropically
// from the end pressure to the nozzle pressure.
double InletEndNozzleDen(const PipeRec& l, double pNoz, double pEnd) {
    double vap = Finite(VesselNozzleVapDen(l.Vap.DenIn, pNoz, pEnd, l.Vap.KIn, Patm));
    return Finite(DensityFunc(l.LFIn, vap, l.Liq.DenIn));
}
double OutletEndNozzleDen(const PipeRec& l, double pNoz, double pEnd) {
    double vap = Finite(VesselNozzleVapDen(l.Vap.DenOut, pNoz, pEnd, l.Vap.KOut, Patm));
    return Finite(DensityFunc(l.LFOut, vap, l.Liq.DenOut));
}

bool IsTank(const FeedRec& r) {
    return r.Type == "Tank" || r.Type == "Vessel";
}

double LevelOfCase(const SpecPair& level, int32_t caseNo) {
    return StrVal(GetCaseData(level.Input, caseNo));
}

template <class Vec>
auto& ItemAt(Vec& v, int32_t n, int32_t idx) {
    if (idx < 1 || idx > n || static_cast<size_t>(idx) >= v.size()) Raise(kErrSubscript);
    return v[static_cast<size_t>(idx)];
}

// Nozzle 0..4 of a vessel's port array.
PortRec& NozzleAt(std::array<PortRec, 5>& a, int32_t n) {
    if (n < 0 || n > 4) Raise(kErrSubscript);
    return a[static_cast<size_t>(n)];
}

}  // namespace

double NozzleHead(int32_t item, int32_t inNoz, int32_t outNoz) {
    return ModelStepValue(kQuietStep, 0.0, [&] {
        double h = 0;
        if (outNoz == -1) {
            h = FeedLevelHead(ItemAt(gFeed, nFeed, item), false);
        } else if (inNoz == -1) {
            h = FeedLevelHead(ItemAt(gProd, nProd, item), true);
        } else {
            VesselRec& v = ItemAt(gVessel, nVessel, item);
            double e =
                outNoz != 0 ? NozzleAt(v.NozOut, outNoz).RelElev : NozzleAt(v.NozIn, inNoz).RelElev;
            h = VesselLevelHead(v, e);
            if (outNoz != 0) h = -h;
        }
        return Finite(h);
    });
}

namespace {

// A choked end holds its line at the critical pressure and gives up the row that ties the
// end's own pressure to it: only a pressure the case gives (a value or an equation) is then
// still known. A free one follows the line; a choke would leave it without any row.
bool OwnPressureFixed(const SpecPair& own, int32_t caseNo) {
    return !GetCaseData(own.Input, caseNo).empty();
}

}  // namespace

void UpdateFeedProperties(int32_t pass, int32_t caseNo) {
    for (int32_t f = 1; f <= nFeed; ++f) {
        FeedRec& r = gFeed[static_cast<size_t>(f)];
        const RunLogItem item("Feed", r.Number);
        PropStep(
            [&] { r.Noz.Den = InletEndNozzleDen(LineAt(r.Noz.Line), r.Noz.Pres, r.Pout.Calc); });
        if (!r.Level.DenSrc.empty()) r.Level.Den = r.Noz.Den;
        PropStep([&] { r.Level.Level.Calc = LevelOfCase(r.Level.Level, caseNo); });
        r.Noz.DPLevel = NozzleHead(f, 0, -1);
        PropStep([&] {
            const PipeRec& l = LineAt(r.Noz.Line);
            r.Noz.RNoz =
                IsTank(r) && l.Tot.Flow.Calc >= 0
                    ? PipeInletW2(l.Geom.ID.Calc, r.Noz.Pres, r.Pout.Calc, r.Noz.Den, l.Tot.DenIn)
                    : 0;
        });
        PropStep([&] {
            const PipeRec& l = LineAt(r.Noz.Line);
            std::string s = GetCaseData(r.DP.Input, caseNo);
            const bool held = pass > 1 && r.Choke != 0;
            r.Choke = l.Tot.Flow.Calc < 0 && s != "E" && OwnPressureFixed(r.Pin, caseNo) &&
                              (PipeChokeTest(l, -r.DP.Calc, -StrVal(s)) ||
                               (held && PipeChokeHeld(l, -r.DP.Calc, -StrVal(s))))
                          ? -1
                          : 0;
        });
    }
}

void UpdateProductProperties(int32_t pass, int32_t caseNo) {
    for (int32_t p = 1; p <= nProd; ++p) {
        FeedRec& r = gProd[static_cast<size_t>(p)];
        const RunLogItem item("Product", r.Number);
        PropStep(
            [&] { r.Noz.Den = OutletEndNozzleDen(LineAt(r.Noz.Line), r.Noz.Pres, r.Pin.Calc); });
        if (!r.Level.DenSrc.empty()) r.Level.Den = r.Noz.Den;
        PropStep([&] { r.Level.Level.Calc = LevelOfCase(r.Level.Level, caseNo); });
        r.Noz.DPLevel = NozzleHead(p, -1, 0);
        PropStep([&] {
            const PipeRec& l = LineAt(r.Noz.Line);
            r.Noz.RNoz =
                IsTank(r) && l.Tot.Flow.Calc < 0
                    ? PipeInletW2(l.Geom.ID.Calc, r.Noz.Pres, r.Pin.Calc, r.Noz.Den, l.Tot.DenOut)
                    : 0;
        });
        PropStep([&] {
            const PipeRec& l = LineAt(r.Noz.Line);
            std::string s = GetCaseData(r.DP.Input, caseNo);
            const bool held = pass > 1 && r.Choke != 0;
            r.Choke = l.Tot.Flow.Calc >= 0 && s != "E" && OwnPressureFixed(r.Pout, caseNo) &&
                              (PipeChokeTest(l, r.DP.Calc, StrVal(s)) ||
                               (held && PipeChokeHeld(l, r.DP.Calc, StrVal(s))))
                          ? -1
                          : 0;
        });
    }
}

void UpdateVesselProperties(int32_t caseNo) {
    for (int32_t v = 1; v <= nVessel; ++v) {
        VesselRec& r = gVessel[static_cast<size_t>(v)];
        const RunLogItem item("Vessel", r.Number);
        for (int32_t j = 1; j <= 4; ++j) {
            PortRec& out = r.NozOut[static_cast<size_t>(j)];
            PortRec& in = r.NozIn[static_cast<size_t>(j)];
            PropStep([&] {
                out.Den = out.Line == 0 ? 0
                                        : InletEndNozzleDen(LineAt(out.Line), out.Pres,
                                                            LineAt(out.Line).PresIn);
            });
            PropStep([&] {
                in.Den = in.Line == 0 ? 0
                                      : OutletEndNozzleDen(LineAt(in.Line), in.Pres,
                                                           LineAt(in.Line).PresOut);
            });
            // A layer whose density follows an outlet nozzle takes that nozzle's latest value.
            for (LevelRec* lev : {&r.LevL, &r.LevM, &r.LevH}) {
                PropStep([&] {
                    if (lev->DenSrc.empty()) return;
                    lev->Den = NozzleAt(r.NozOut, CInt(StrVal(lev->DenSrc))).Den;
                });
            }
            for (LevelRec* lev : {&r.LevL, &r.LevM, &r.LevH})
                PropStep([&] { lev->Level.Calc = LevelOfCase(lev->Level, caseNo); });
            out.DPLevel = NozzleHead(v, 0, j);
            in.DPLevel = NozzleHead(v, j, 0);
            PropStep([&] {
                out.RNoz = 0;
                if (out.Line == 0) return;
                const PipeRec& l = LineAt(out.Line);
                if (l.Tot.Flow.Calc >= 0)
                    out.RNoz =
                        PipeInletW2(l.Geom.ID.Calc, out.Pres, l.PresIn, out.Den, l.Tot.DenIn);
            });
            PropStep([&] {
                in.RNoz = 0;
                if (in.Line == 0) return;
                const PipeRec& l = LineAt(in.Line);
                if (l.Tot.Flow.Calc < 0)
                    in.RNoz = PipeInletW2(l.Geom.ID.Calc, in.Pres, l.PresOut, in.Den, l.Tot.DenOut);
            });
        }
    }
}

}  // namespace nolv
