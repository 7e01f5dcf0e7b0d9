#include <cmath>
#include <string>

#include "model/globals.h"
#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/guarded_math.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_pipes.h"
#include "ui/drawing/tag_values.h"

namespace nolv {

namespace {

const std::string kPres = "kPag";
const std::string kM = "m";
const std::string kDen = "kg/m3";
const std::string kNone;

// Result lines of a pipe, in their fixed order.
void ResultLines(TagTextBlock& t, const PipeRec& p) {
    // A line's text is built only when it shows.
    auto line = [&](bool shown, auto text) {
        if (shown) t.Line(text());
    };
    const double liq = p.Liq.Flow;
    const double vap = p.Vap.Flow;
    line(ViewFlow != 0 && (std::abs(liq) > 1e-6 || p.LFAvg >= 0.5),
         [&]() -> std::string { return "Wl=" + Tag3(liq, "t/h", UnitsFlow); });
    line(ViewFlow != 0 && (std::abs(vap) > 1e-6 || p.LFAvg < 0.5),
         [&]() -> std::string { return "Wv=" + Tag3(vap, "t/h", UnitsFlow); });
    if (ViewLiqVolFlow != 0) t.Line("Ql=" + Tag3(VolFlow(liq, p.Liq.DenAvg), "m3/h", UnitsFlowVol));
    if (ViewVapVolFlow != 0) {
        const double per = FlowUnitFactor("t/h", p.Vap.MWAvg);
        if (per == 0) Raise(kErrDivByZero);
        t.Line("QvStd=" +
               FormatNum(vap * FlowUnitFactor(UnitsFlowVapStd, p.Vap.MWAvg) / per, 3, 9));
    }
    if (ViewRefLine != 0) {
        if (p.RefLine > 0) t.Line("Ref=" + TagNumberOf(gPipe, p.RefLine));
        if (!p.Strm.empty()) t.Line("Sim=" + std::string(TrimSpaces(p.Strm)));
    }
    if (ViewTempIn != 0)
        t.Line("Ti=" + FormatPattern(UnitsTFunc(p.TempIn, "C", UnitsTemp), "###0"));
    if (ViewTempOut != 0)
        t.Line("To=" + FormatPattern(UnitsTFunc(p.TempOut, "C", UnitsTemp), "###0"));
    line(ViewPresIn != 0,
         [&]() -> std::string { return "Pi=" + Tag3(p.PresIn, kPres, UnitsPres); });
    line(ViewPresOut != 0,
         [&]() -> std::string { return "Po=" + Tag3(p.PresOut, kPres, UnitsPres); });
    line(ViewdP != 0,
         [&]() -> std::string { return "dP=" + Tag3(p.PresIn - p.PresOut, kPres, UnitsPres); });
    if (ViewdPperm != 0) {
        t.Line("dPperm=" + Tag3(Sgn(p.Tot.Flow.Calc) * p.DPFric, kPres, UnitsPres));
    }
    line(ViewLFIn != 0, [&]() -> std::string { return "LFi=" + FormatPattern(p.LFIn, "0.0###"); });
    line(ViewLFOut != 0,
         [&]() -> std::string { return "LFo=" + FormatPattern(p.LFOut, "0.0###"); });
    line(ViewTotDen != 0, [&]() -> std::string {
        return "TotDen=" + TagPattern(p.Tot.DenAvg, kDen, UnitsDen, "0.0##");
    });
    line(ViewTotVisc != 0,
         [&]() -> std::string { return "TotVisc=" + FormatPattern(p.Tot.Visc, "#0.0##"); });
    line(ViewLiqDen != 0, [&]() -> std::string {
        return "LiqDen=" + TagPattern(p.Liq.DenAvg, kDen, UnitsDen, "###0.0");
    });
    line(ViewLiqVisc != 0,
         [&]() -> std::string { return "LiqVisc=" + FormatPattern(p.Liq.ViscAvg, "#0.0##"); });
    line(ViewVapDen != 0, [&]() -> std::string {
        return "VapDen=" + TagPattern(p.Vap.DenAvg, kDen, UnitsDen, "0.0##");
    });
    line(ViewVapVisc != 0,
         [&]() -> std::string { return "VapVisc=" + FormatPattern(p.Vap.ViscAvg, "#0.0###"); });
    line(ViewVapMw != 0,
         [&]() -> std::string { return "VapMw=" + FormatPattern(p.Vap.MWAvg, "#0.0"); });
    line(ViewVapZ != 0,
         [&]() -> std::string { return "VapZ=" + FormatPattern(p.Vap.ZAvg, "0.0#"); });
    line(ViewVapK != 0,
         [&]() -> std::string { return "VapK=" + FormatPattern(p.Vap.KAvg, "0.0#"); });
    line(ViewVelIn != 0,
         [&]() -> std::string { return "Vi=" + TagPattern(p.VelIn, "m/s", UnitsVel, "0.0#"); });
    line(ViewVelOut != 0,
         [&]() -> std::string { return "Vo=" + TagPattern(p.VelOut, "m/s", UnitsVel, "0.0#"); });
    line(ViewVelAvg != 0,
         [&]() -> std::string { return "V=" + TagPattern(p.VelAvg, "m/s", UnitsVel, "0.0#"); });
    line(ViewdPL != 0,
         [&]() -> std::string { return "dP/L=" + TagPattern(p.DPL, "kPa/100m", UnitsdPL, "0.0"); });
    line(ViewRe != 0, [&]() -> std::string { return "Re=" + FormatPattern(p.Re, "0.0E-00"); });
    if (ViewPipeDia != 0) {
        if (p.Geom.Sch != "ID")
            t.Line("D=" + p.Geom.Dia.Calc + "\"");
        else
            t.Line("ID=" + TagPattern(p.Geom.ID.Calc, kM, UnitsID, "#0.0##") + UnitsID);
    }
    line(ViewPipeSch != 0, [&]() -> std::string { return "Sch=" + p.Geom.Sch; });
    line(ViewPipeLen != 0,
         [&]() -> std::string { return "L=" + TagPattern(p.Geom.Len, kM, UnitsLen, "#0"); });
    line(ViewPipeK != 0,
         [&]() -> std::string { return "K=" + FormatPattern(p.Geom.Fit.FitK, "#0.0"); });
    line(ViewPipeLD != 0,
         [&]() -> std::string { return "L/D=" + FormatPattern(p.Geom.Fit.FitLD, "#0"); });
    line(ViewPipeE != 0, [&]() -> std::string {
        return "E=" + TagPattern(p.Geom.Eps.Calc, kM, UnitsLen, "0.0#####");
    });
    line(ViewPipeSF != 0,
         [&]() -> std::string { return "Fact=" + FormatPattern(p.Geom.Fac, "0.0#"); });
    line(ViewPipeElev != 0,
         [&]() -> std::string { return "Elevi=" + TagPattern(p.ElevIn, kM, UnitsLen, "#0.0"); });
    line(ViewPipeElev != 0,
         [&]() -> std::string { return "Elevo=" + TagPattern(p.ElevOut, kM, UnitsLen, "#0.0"); });
    line(ViewOmega != 0, [&]() -> std::string { return "w=" + Tag3(p.Omega.Calc, kNone, kNone); });
    line(ViewRegimes != 0, [&]() -> std::string { return "Hor1=" + p.RegH1; });
    line(ViewRegimes != 0, [&]() -> std::string { return "Hor2=" + p.RegH2; });
    line(ViewRegimes != 0, [&]() -> std::string { return "VerUp1=" + p.RegV1; });
    line(ViewRegimes != 0, [&]() -> std::string { return "VerUp2=" + p.RegV2; });
    line(ViewRegimes != 0, [&]() -> std::string { return "VerDn=" + p.RegD; });
    line(ViewLock != 0, [&]() -> std::string { return p.Lock != 0 ? "Lock=Y" : "Lock=N"; });
    line(ViewFT != 0, [&]() -> std::string { return "FTi=" + IntText(p.FTIn); });
    line(ViewFT != 0, [&]() -> std::string { return "FTo=" + IntText(p.FTOut); });
}

}  // namespace

void Dwg_PipeTagAt(int32_t target, int32_t i, const std::string& tagMode, const XYRec& box1,
                   const XYRec& box2) {
    const PipeRec& p = LineAt(i);
    TagTextBlock t(target, box1, box2, p.Ikon);
    if (TagTextBlock::ShowsInput(tagMode)) {
        if (!p.Tot.Flow.Input.empty())
            t.Line("W=" + TagCaseText(p.Tot.Flow.Input, "t/h", UnitsFlow));
    } else if (TagTextBlock::ShowsResults(tagMode, p.Ikon)) {
        ResultLines(t, p);
    }
}

void Dwg_PipeTag(int32_t target, int32_t i, const std::string& tagMode) {
    const PipeRec& p = LineAt(i);
    Dwg_PipeTagAt(target, i, tagMode, p.Box1, p.Box2);
}

}  // namespace nolv
