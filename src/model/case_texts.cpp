#include "model/case_texts.h"

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"

namespace nolv {

namespace {

// The pressures at an item's two ports and the difference between them (a drop, or a
// machine's rise).
template <class Rec, class Take>
void Ports(const Rec& r, Take&& take, std::string_view difference = "pressure drop") {
    take("inlet pressure", "kPag", r.Pin.Input);
    take("outlet pressure", "kPag", r.Pout.Input);
    take(difference, "kPa", r.DP.Input);
}

template <class Rec, class Each>
void Items(Kind kind, const RecordArray<Rec>& recs, Each&& each,
           const std::function<void(const CaseTextRef&)>& f) {
    for (int32_t i = 1, n = KindCount(kind); i <= n && static_cast<size_t>(i) < recs.size(); ++i)
        each(recs[static_cast<size_t>(i)],
             [&](std::string_view field, std::string_view unit, const std::string& text,
                 Reader reader = Reader::Every) {
                 f({kind, i, field, unit, &text, reader});
             });
}

}  // namespace

void ForEachCaseText(const std::function<void(const CaseTextRef&)>& f) {
    Items(
        Kind::Pipe, gPipe,
        [](const PipeRec& p, auto take) {
            take("flow", "t/h", p.Tot.Flow.Input);
            take("heat loss", "kJ/h", p.Geom.Q.Input, Reader::Balance);
            take("heat transfer coefficient U", "W/m2/K", p.Geom.UI.Input, Reader::Balance);
        },
        f);
    const auto ends = [](const FeedRec& r, auto take) {
        Ports(r, take);
        take("level", "m", r.Level.Level.Input);
    };
    Items(Kind::Feed, gFeed, ends, f);
    Items(Kind::Prod, gProd, ends, f);
    Items(
        Kind::Valve, gValve,
        [](const ValveRec& v, auto take) {
            Ports(v, take);
            take("opening", "", v.Open.Input);
        },
        f);
    Items(
        Kind::Pump, gPump,
        [](const PumpRec& p, auto take) {
            Ports(p, take, "pressure rise");
            take("efficiency", "", p.EffP.Input);
            take("NPSH required", "m", p.NPSHR.Input);
        },
        f);
    Items(
        Kind::Comp, gComp,
        [](const CompRec& c, auto take) {
            Ports(c, take, "pressure rise");
            take("pressure ratio", "", c.PRat.Input);
            take("inlet volume flow", "m3/h", c.QAct.Input);
            take("efficiency", "", c.EffC.Input);
        },
        f);
    Items(
        Kind::FO, gFO,
        [](const FORec& o, auto take) {
            Ports(o, take);
            take("beta", "", o.Beta.Input);
            take("drop at its taps", "kPa", o.DPF.Input);
        },
        f);
    Items(
        Kind::HX, gHX,
        [](const HXRec& h, auto take) {
            Ports(h, take);
            take("rating drop", "kPa", h.RatDP);
            take("duty", "kJ/h", h.Q.Input, Reader::Balance);
        },
        f);
    Items(
        Kind::Misc, gMisc,
        [](const MiscRec& m, auto take) {
            Ports(m, take);
            take("rating drop", "kPa", m.RatDP);
        },
        f);
    Items(
        Kind::Expand, gExpand, [](const ExpandRec& e, auto take) { Ports(e, take); }, f);
    Items(
        Kind::Junc, gJunc,
        [](const JuncRec& j, auto take) { take("pressure", "kPag", j.Pres.Input); }, f);
    Items(
        Kind::Vessel, gVessel,
        [](const VesselRec& v, auto take) {
            take("pressure", "kPag", v.Pres.Input);
            take("vapour fraction", "", v.VF.Input);
            take("light liquid fraction", "", v.LLF.Input);
            take("heavy liquid fraction", "", v.HLF.Input);
            take("light level", "m", v.LevL.Level.Input);
            take("medium level", "m", v.LevM.Level.Input);
            take("heavy level", "m", v.LevH.Level.Input);
        },
        f);
}

}  // namespace nolv
