// Equipment summaries: feeds and products, orifices and valves, pumps (with their NPSH and
// curve pages) and compressors (with their curve pages). One row per item in fixed columns.

#include <algorithm>
#include <string>
#include <vector>

#include "hydraulics/models/control_valve.h"
#include "hydraulics/report/report_sections.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/rtf_text.h"
#include "shared/units.h"

namespace nolv {

namespace {

const char kNozzleNote[] =
    "NOTES - (1) dP Inlet for Feed, Products and Vessels represent pressure to velocity "
    "conversion only, not friction.";

std::string Pres(double v) {
    return RptConv(v, "kPag", UnitsPres);
}
std::string Len(double v) {
    return RptConv(v, "m", UnitsLen);
}
std::string Pattern(double v, std::string_view p) {
    return FormatPattern(v, p);
}

// Heading and units rows of a summary: cells at their columns, the first at column 1.
struct Col {
    int32_t col;
    std::string head;
    std::string unit;
    bool unitNone = false;  // no item (and no stop) in the units row
};
void HeadRows(RptWriter& w, const std::vector<Col>& cols) {
    for (const Col& c : cols) w.Tab(c.col).Text(c.head);
    w.Par();
    for (const Col& c : cols)
        if (!c.unitNone) w.Tab(c.col).Text(c.unit);
    w.Par();
    w.Par();
}

void NumberName(RptWriter& w, const std::string& number, const std::string& name, size_t nameLen) {
    w.Text(number, 10).Tab(12).Text(name, nameLen);
}

// Feed or product summary.
void BoundarySummary(HReport& r, const char* title, const RecordArray<FeedRec>& recs, int32_t n,
                     bool product) {
    if (n <= 0) return;
    RptWriter& w = r.w;
    const std::string pa = UnitsAbs(UnitsPres);
    r.Header(title);
    w.Par();
    HeadRows(w, {{1, "Number", ""},
                 {12, "Description", ""},
                 {50, "Elevation", UnitsLen},
                 {60, "Density", UnitsDen},
                 {70, "Level", UnitsLen},
                 {80, "Rel Elev", UnitsLen},
                 {90, "dP loss", pa},
                 {100, "dP level", pa},
                 {110, "dP inlet", pa},
                 {120, "dP total", pa},
                 {130, "Pres", UnitsPres}});
    for (int32_t i = 1; i <= n; ++i) {
        const FeedRec& f = recs.at(i);
        NumberName(w, f.Number, f.Name, 36);
        w.Tab(50).Text(Len(f.Elev));
        w.Tab(60).Text(RptConv(f.Level.Den, "kg/m3", UnitsDen));
        w.Tab(70).Text(Len(f.Level.Level.Calc));
        w.Tab(80).Text(Len(f.Noz.RelElev));
        w.Tab(90).Text(Pres(f.DP.Calc));
        w.Tab(100).Text(Pres(f.Noz.DPLevel));
        w.Tab(110).Text(Pres(f.Noz.DPInlet));
        w.Tab(120).Text(Pres(f.Pin.Calc - f.Pout.Calc));
        w.Tab(130).Text(Pres(product ? f.Pout.Calc : f.Pin.Calc));
        w.Par();
    }
    w.Par();
    w.Text(kNozzleNote).Par();
}

// Density at the suction of a machine: the fluid that arrives at it, from the inlet line
// when the inlet line's flow runs forward, else from the outlet line.
double SuctionDensity(const PortRec& in, const PortRec& out) {
    const PipeRec& li = LineAt(in.Line);
    return li.Tot.Flow.Calc >= 0 ? li.Tot.DenOut : LineAt(out.Line).Tot.DenIn;
}

// Curve table rows shared by pumps and compressors: typed point, scaled point.
std::string Typed(const SpecPair& s, const char* from, const std::string& to) {
    return RptConv(StrVal(s.Input), from, to);
}

// Whether a valve's flow was choked, and for a liquid tested by FL the vapour pressure and the
// critical pressure the test took and where each came from.
std::string ChokeWords(const ValveRec& v) {
    std::string t = v.Choke != 0 ? "Choked" : "Not choked";
    const bool held = ValveHeldAtLiquidChoke(v);
    if (v.PvLiquidFrom == kPvNoLiquid)
        return t + " (" + v.MDen + ", a gas): vapour pressure " +
               ValveVapourSourceText(kPvNoLiquid);
    if (held)
        t += " (" + v.MDen + "), at the choked flow of its liquid alone by FL";
    else if (v.MDen != "FL")
        return t;
    else
        t += " (FL)";
    // A liquid its own flash finds frozen: no state of the fluid, whatever flow is given.
    if (v.PvLiquidFrom == kPvFrozen) t += ", INLET FROZEN";
    t += ": vapour pressure " + Pres(v.PvLiquid) + " " + UnitsPres + ", " +
         ValveVapourSourceText(v.PvLiquidFrom);
    if (!v.PvNote.empty()) t += " (" + v.PvNote + ")";
    // Above the inlet pressure the test takes the inlet's.
    if (v.PvLiquid > v.P1) t += ", taken as the inlet pressure";
    t += "; critical pressure " + Pres(v.PcritCalc) + " " + UnitsPres + ", " +
         ValveCriticalSourceText(v.PcritFrom);
    // FF's ratio held at 1: said where the flow is given.
    if (std::min(v.PvLiquid, v.P1) >= v.PcritCalc)
        t += ", at or below the vapour pressure, so FF takes their ratio as 1";
    return t;
}

}  // namespace

void ReportFeedsProducts(HReport& r) {
    BoundarySummary(r, "FEED SUMMARY", gFeed, nFeed, false);
    BoundarySummary(r, "PRODUCT SUMMARY", gProd, nProd, true);
}

void ReportOrificesValves(HReport& r) {
    RptWriter& w = r.w;
    const std::string pa = UnitsAbs(UnitsPres);
    if (nFO > 0) {
        r.Header("ORIFICE SUMMARY");
        w.Par();
        HeadRows(w, {{1, "Number", ""},
                     {12, "Description", ""},
                     {50, "Type", ""},
                     {60, "No Holes", ""},
                     {70, "Bore", UnitsID},
                     {80, "Beta", "", true},
                     {90, "Y", "", true},
                     {100, "C", "", true},
                     {110, "dPflgtap", pa},
                     {120, "dPpipetap", pa},
                     {130, "PresIn", UnitsPres},
                     {140, "PresOut", UnitsPres}});
        for (int32_t i = 1; i <= nFO; ++i) {
            const FORec& o = gFO.at(i);
            NumberName(w, o.Number, o.Name, 36);
            w.Tab(50).Text(o.Type);
            w.Tab(60).Int(o.Holes);
            w.Tab(70).Text(RptConv(o.Bore.Calc, "m", UnitsID));
            w.Tab(80).Text(Pattern(o.Beta.Calc, "0.0###"));
            w.Tab(90).Text(Pattern(o.Y, "0.0###"));
            w.Tab(100).Text(Pattern(o.CD.Calc, "0.0###"));
            w.Tab(110).Text(Pres(o.DPF.Calc));
            w.Tab(120).Text(Pres(o.DP.Calc));
            w.Tab(130).Text(Pres(o.Pin.Calc));
            w.Tab(140).Text(Pres(o.Pout.Calc));
            w.Par();
        }
    }
    if (nValve > 0) {
        r.Header("VALVE SUMMARY");
        w.Par();
        HeadRows(w, {{1, "Number", ""},
                     {12, "Description", ""},
                     {40, "Type", "", true},
                     {50, "Character", ""},
                     {60, "     Cv", "Full"},
                     {70, "", "%"},
                     {78, "Lift", "%"},
                     {86, "Dia", "in"},
                     {94, "Fp^2", ""},
                     {102, "xT", ""},
                     {110, "Y", "", true},
                     {120, "Pin-Pout", pa},
                     {130, "PresIn", UnitsPres},
                     {140, "PresOut", UnitsPres}});
        for (int32_t i = 1; i <= nValve; ++i) {
            const ValveRec& v = gValve.at(i);
            w.Text(v.Number, 10).Tab(12).Text(v.Name, 26);
            w.Tab(40).Text(v.Type2, 8);
            w.Tab(50).Text(v.Type, 6);
            std::string cv = FormatNum(v.Cv.Calc, 3, 9), open = Pattern(v.OpenCv, "0.0"),
                        lift = Pattern(v.Open.Calc, "0.0"), fp2 = Pattern(v.Fp2, "0.0##");
            if (ValveBeyondFullOpen(v, r.caseNo)) {
                // No finite Cv passes the flow: a sized Cv has no value, and any Cv, a given
                // one too, would have to open beyond its stroke, whatever opening the case
                // gave; Fp^2 tends to 0 as the Cv grows.
                const bool opening = !GetCaseData(v.Open.Input, r.caseNo).empty();
                if (opening || v.Cv.Input.empty()) cv = "-";
                open = lift = ">100.0";
                fp2 = "0.0";
            } else if (ValveDropAgainstFlow(v)) {
                // The pressure rises along the flow: no Cv or opening passes it (the case
                // fails naming the valve).
                if (!GetCaseData(v.Open.Input, r.caseNo).empty() || v.Cv.Input.empty()) cv = "-";
                open = lift = "-";
            }
            w.Tab(60).Text(cv);
            w.Tab(70).Text(open);
            w.Tab(78).Text(lift);
            w.Tab(86).Text(v.Dia, 5);
            w.Tab(94).Text(fp2);
            w.Tab(102).Text(Pattern(v.XT, "0.0##"));
            w.Tab(110).Text(Pattern(v.Y, "0.0###"));
            w.Tab(120).Text(Pres(v.DP.Calc));
            w.Tab(130).Text(Pres(v.Pin.Calc));
            w.Tab(140).Text(Pres(v.Pout.Calc));
            w.Par();
            w.Tab(12).Text(ChokeWords(v)).Par();
            if (v.RefLine > 0) {
                w.Tab(110).Text("dPinlet =");
                w.Tab(120).Text(Pres(v.DPPerm));
                w.Tab(130).Text("From line");
                w.Tab(140).Text(LineAt(v.RefLine).Number, 8);
                w.Par();
            }
        }
    }
}

namespace {

void PumpNpsh(RptWriter& w, const PumpRec& p) {
    const bool feed = p.NPSHTank > 0;
    const FeedRec* f = feed ? &gFeed.at(p.NPSHTank) : nullptr;
    const VesselRec* v = feed ? nullptr : &gVessel.at(p.NPSHVes);
    const int32_t n = p.NPSHNoz;
    const PortRec& noz = feed ? f->Noz : v->NozOut.at(n);
    if (p.Suction == 0) Raise(kErrDivByZero);
    auto left = [&](const char* label, const std::string& value, const std::string* unit) {
        w.Text(label).Tab(30).Text(value);
        if (unit) w.Tab(40).Text(*unit);
    };
    auto right = [&](const char* label) -> RptWriter& { return w.Tab(60).Text(label); };

    w.Par();
    w.Text("SOURCE FEED/VESSEL").Par();
    left("Vessel Number", std::string(Utf8Left(feed ? f->Number : v->Number, 13)), nullptr);
    if (!feed) right("Vessel Nozzle").Tab(90).Int(n);
    w.Par();
    left("Vessel Elevation", Len(feed ? f->Elev : v->Elev), &UnitsLen);
    right("Nozzle Rel Elev").Tab(90).Text(Len(noz.RelElev)).Tab(100).Text(UnitsLen).Par();
    left("Pump Elevation", Len(p.Elev), &UnitsLen);
    right("Vessel dP (Pfluid-Ptop)").Tab(90).Text(Pres(noz.RelPres)).Tab(100).Text(UnitsPres).Par();
    left("Fluid Density", RptConv(p.SucDen, "kg/m3", UnitsDen), &UnitsDen);
    w.Par();
    w.Par();
    w.Text("NPSH AVAILABLE");
    right("NPSH REQUIRED").Par();
    left("Vessel Top Pres", Pres(p.PTop), &UnitsPres);
    right("Pump Suctions").Tab(90).Int(p.Suction).Par();
    left("Pump Suction Pres", Pres(p.Pin.Calc), &UnitsPres);
    right("Pump Speed").Tab(90).Int(p.Speed).Tab(100).Text("rpm").Par();
    left("Vapor Pres Credit", Pres(p.VapCredit), &UnitsPres);
    right("Pump SSSpeed").Tab(90).Int(p.SSSpeed).Tab(100).Text("gpm, ft basis").Par();
    left("Pump Suction Vel", RptConv(p.SucVel / p.Suction, "m/s", UnitsVel), &UnitsVel);
    right("NPSH Required (est)").Tab(91).Text(Len(p.NPSHR.Calc)).Tab(100).Text(UnitsLen).Par();
    left("Contingency", Len(p.Cont), &UnitsLen);
    w.Par();
    left("NPSH Available", Len(p.NPSHA.Calc), &UnitsLen);
    w.Par();
    w.Par();
    w.Text("SHUT OFF PRESSURES").Par();
    left("Vessel Max Top Pressure", Pres(p.PTopMax), &UnitsPres);
    right("dP Shut Off Basis").Tab(90).Text(p.DPZMethod).Tab(100).Par();
    left("Vessel Max Fluid Level", Len(p.LevelMax), &UnitsLen);
    right("dP Shut Off/dP Calc").Tab(90).Num(p.DPZRatio).Tab(100).Par();
    left("Maximum Suction Pressure", Pres(p.PSucMax), &UnitsPres);
    right("dP Shut Off Margin").Tab(90).Num(p.DPZMargin).Tab(100).Par();
    left("Shut Off Discharge Pres", Pres(p.PShutOff), &UnitsPres);
    right("dP Shut Off").Tab(91).Text(Pres(p.DPZero)).Tab(100).Text(UnitsAbs(UnitsPres)).Par();
}

void PumpCurve(RptWriter& w, const PumpRec& p) {
    w.Par();
    w.Text("PUMP CURVE RPM/DIA").Par();
    w.Text("CurveRPM").Tab(10).Text("ActRPM").Tab(20).Text("CurveDia").Tab(30).Text("ActDia").Par();
    w.Text("RPM").Tab(10).Text("RPM").Tab(20).Text(UnitsID).Tab(30).Text(UnitsID).Par();
    w.Text(FormatNum(p.CurRPM, 3, 9)).Tab(10).Text(FormatNum(p.ActRPM, 3, 9));
    w.Tab(20)
        .Text(RptConv(p.CurDia, "m", UnitsID))
        .Tab(30)
        .Text(RptConv(p.ActDia, "m", UnitsID))
        .Par();
    w.Par();
    w.Text("PUMP CURVE").Par();
    w.Text("Flow").Tab(10).Tab(20).Text("Head").Tab(30).Tab(40).Text("Efficiency");
    w.Tab(60).Text("NPSHR").Tab(70).Par();
    w.Text("Curve").Tab(10).Text("Actual").Tab(20).Text("Curve").Tab(30).Text("Actual");
    w.Tab(40)
        .Text("Curve")
        .Tab(50)
        .Text("Actual")
        .Tab(60)
        .Text("Curve")
        .Tab(70)
        .Text("Actual")
        .Par();
    w.Text(UnitsFlowVol).Tab(10).Text(UnitsFlowVol).Tab(20).Text(UnitsHead).Tab(30).Text(UnitsHead);
    w.Tab(40).Tab(50).Tab(60).Text(UnitsLen).Tab(70).Text(UnitsLen).Par();
    for (int32_t k = 1; k <= p.CurNP; ++k) {
        w.Text(Typed(p.CurQ.at(k), "m3/h", UnitsFlowVol));
        w.Tab(10).Text(RptConv(p.CurQ.at(k).Calc, "m3/h", UnitsFlowVol));
        w.Tab(20).Text(Typed(p.CurH.at(k), "m", UnitsHead));
        w.Tab(30).Text(RptConv(p.CurH.at(k).Calc, "m", UnitsHead));
        w.Tab(40).Text(Pattern(StrVal(p.CurEff.at(k).Input), "0.0###"));
        w.Tab(50).Text(Pattern(p.CurEff.at(k).Calc, "0.0###"));
        w.Tab(60).Text(Typed(p.CurNPSH.at(k), "m", UnitsLen));
        w.Tab(70).Text(RptConv(p.CurNPSH.at(k).Calc, "m", UnitsLen));
        w.Par();
    }
    w.Text("ACTUAL").Tab(10).Text(RptConv(p.QAct, "m3/h", UnitsFlowVol));
    w.Tab(30).Text(RptConv(p.HAct, "m", UnitsHead));
    w.Tab(50).Text(Pattern(p.EffP.Calc, "0.0###"));
    w.Tab(70).Text(RptConv(p.NPSHR.Calc, "m", UnitsLen)).Par();
}

// Summary columns shared by pumps and compressors.
std::vector<Col> MachineColumns(const std::string& volUnit, const char* volHead) {
    return {{1, "Number", ""},
            {12, "Description", ""},
            {50, "Eff", ""},
            {60, "Power", UnitsPower},
            {70, "Flow", UnitsFlow},
            {80, "Density", UnitsDen},
            {90, volHead, volUnit},
            {100, "Head", UnitsHead},
            {110, "Pout-Pin", UnitsAbs(UnitsPres)},
            {120, "PresIn", UnitsPres},
            {130, "PresOut", UnitsPres}};
}

template <class R>
void MachineRow(RptWriter& w, const R& m, double eff, double volFlow, const std::string& volUnit) {
    NumberName(w, m.Number, m.Name, 36);
    w.Tab(50).Text(Pattern(eff, "0.0###"));
    w.Tab(60).Text(RptConv(m.Pow, "kW", UnitsPower));
    w.Tab(70).Text(RptConv(LineAt(m.NozIn.Line).Tot.Flow.Calc, "t/h", UnitsFlow));
    w.Tab(80).Text(RptConv(SuctionDensity(m.NozIn, m.NozOut), "kg/m3", UnitsDen));
    w.Tab(90).Text(RptConv(volFlow, "m3/h", volUnit));
    w.Tab(100).Text(RptConv(m.HAct, "m", UnitsHead));
    w.Tab(110).Text(Pres(m.DP.Calc));
    w.Tab(120).Text(Pres(m.Pin.Calc));
    w.Tab(130).Text(Pres(m.Pout.Calc));
    w.Par();
}

}  // namespace

void ReportPumps(HReport& r) {
    RptWriter& w = r.w;
    if (nPump <= 0) return;
    r.Header("PUMP SUMMARY");
    w.Par();
    HeadRows(w, MachineColumns(UnitsFlowVol, "Vol Flow"));
    for (int32_t i = 1; i <= nPump; ++i) {
        const PumpRec& p = gPump.at(i);
        MachineRow(w, p, p.EffP.Calc * p.EffS.Calc, p.QAct, UnitsFlowVol);
    }
    for (int32_t i = 1; i <= nPump; ++i) {
        const PumpRec& p = gPump.at(i);
        const bool npsh = p.NPSHTank > 0 || p.NPSHVes > 0;
        if (!npsh && p.CurNP <= 0) continue;
        r.Header("PUMP NPSH AND CURVES");
        w.Text("PUMP NUMBER:").Tab(15).Text(p.Number, 8).Tab(25).Text(p.Name, 38).Par();
        if (npsh) PumpNpsh(w, p);
        if (p.CurNP > 0) PumpCurve(w, p);
    }
}

void ReportCompressors(HReport& r) {
    RptWriter& w = r.w;
    if (nComp <= 0) return;
    r.Header("COMPRESSOR SUMMARY");
    w.Par();
    HeadRows(w, MachineColumns(UnitsFlowVap, "Flow in"));
    for (int32_t i = 1; i <= nComp; ++i) {
        const CompRec& c = gComp.at(i);
        MachineRow(w, c, c.EffC.Calc * c.EffS.Calc, c.QAct.Calc, UnitsFlowVap);
    }
    for (int32_t i = 1; i <= nComp; ++i) {
        const CompRec& c = gComp.at(i);
        if (c.CurNP <= 0) continue;
        r.Header("COMPRESSOR CURVES");
        w.Text("Number")
            .Tab(12)
            .Text("Description")
            .Tab(50)
            .Text("Curve RPM")
            .Tab(60)
            .Text("Act RPM");
        w.Tab(70).Text("Curve Dia").Tab(80).Text("Act Dia").Par();
        w.Tab(12)
            .Tab(50)
            .Text("RPM")
            .Tab(60)
            .Text("RPM")
            .Tab(70)
            .Text(UnitsID)
            .Tab(80)
            .Text(UnitsID)
            .Par();
        NumberName(w, c.Number, c.Name, 36);
        w.Tab(50).Text(FormatNum(c.CurRPM, 3, 9)).Tab(60).Text(FormatNum(c.ActRPM, 3, 9));
        w.Tab(70)
            .Text(RptConv(c.CurDia, "m", UnitsID))
            .Tab(80)
            .Text(RptConv(c.ActDia, "m", UnitsID))
            .Par();
        w.Par();
        w.Text("COMPRESSOR CURVE").Par();
        w.Text("Flow").Tab(10).Tab(20).Text("Head").Tab(30).Tab(40).Text("Efficiency").Par();
        w.Text("Curve").Tab(10).Text("Actual").Tab(20).Text("Curve").Tab(30).Text("Actual");
        w.Tab(40).Text("Curve").Tab(50).Text("Actual").Par();
        w.Text(UnitsFlowVap)
            .Tab(10)
            .Text(UnitsFlowVap)
            .Tab(20)
            .Text(UnitsHead)
            .Tab(30)
            .Text(UnitsHead);
        w.Tab(40).Tab(50).Par();
        w.Par();
        for (int32_t k = 1; k <= c.CurNP; ++k) {
            w.Text(Typed(c.CurQ.at(k), "m3/h", UnitsFlowVap));
            w.Tab(10).Text(RptConv(c.CurQ.at(k).Calc, "m3/h", UnitsFlowVap));
            w.Tab(20).Text(Typed(c.CurH.at(k), "m", UnitsHead));
            w.Tab(30).Text(RptConv(c.CurH.at(k).Calc, "m", UnitsHead));
            w.Tab(40).Text(Pattern(StrVal(c.CurEff.at(k).Input), "0.0###"));
            w.Tab(50).Text(Pattern(c.CurEff.at(k).Calc, "0.0###"));
            w.Par();
        }
        w.Text("ACTUAL").Tab(10).Text(RptConv(c.QAct.Calc, "m3/h", UnitsFlowVap));
        w.Tab(30).Text(RptConv(c.HAct, "m", UnitsHead));
        w.Tab(50).Text(Pattern(c.EffC.Calc, "0.0###")).Par();
    }
}

}  // namespace nolv
