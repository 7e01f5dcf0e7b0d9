#include "model/pipe_rec.h"

#include <algorithm>
#include <cmath>

#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/vessel_rec.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"

namespace nolv {

namespace {
struct FitRow {
    const char* name;
    int32_t count;
    double ld, k, k1, kinf, fit5;
};
// Default fittings table. "Other" is counted once with zero coefficients, so a K or L/D typed
// into it acts at once.
constexpr FitRow kFitDefaults[kFitRows] = {
    {"Entrance", 0, 0, 0.5, 160, 0.5, 0},  {"Exit", 0, 0, 1, 0, 1, 0},
    {"Gate valve", 0, 8, 0, 300, 0.1, 1},  {"Globe valve", 0, 340, 0, 1500, 4, 1},
    {"Check", 0, 50, 0, 1500, 1.5, 1},     {"Stop-check", 0, 400, 0, 2000, 10, 1},
    {"Elbow", 0, 20, 0, 800, 0.25, 1},     {"180 Bend", 0, 50, 0, 1000, 0.35, 1},
    {"T-Straight", 0, 20, 0, 150, 0.5, 1}, {"T-Branch", 0, 60, 0, 800, 0.8, 1},
    {"Other", 1, 0, 0, 0, 0, 1},
};
}  // namespace

void SetTemplate(PipeRec& r) {
    r = PipeRec{};
    r.Number = "L";
    r.Name = "Pipe";
    r.Color = ColourOnStart;
    r.Ikon = IkonRec{};
    r.Ikon.LblY = 50;
    r.Bend = 0;
    r.OutIn = kTrue;
    r.TempAvg = r.TempIn = r.TempOut = 25;
    r.PresAvg = r.PresIn = r.PresOut = kTemplateLinePressure;
    r.Yw = 1;
    r.LFAvg = r.LFIn = r.LFOut = 1;

    PipeLiqRec& l = r.Liq;
    l.DenAvg = l.DenIn = l.DenOut = 1000;
    l.ViscAvg = l.ViscIn = l.ViscOut = 1;
    l.SurAvg = l.SurIn = l.SurOut = 62.4;
    l.ConAvg = l.ConIn = l.ConOut = 0.5;
    l.CpAvg = l.CpIn = l.CpOut = 1;
    l.MWAvg = l.MWIn = l.MWOut = 18;
    PipeVapRec& v = r.Vap;
    v.ConAvg = v.ConIn = v.ConOut = 0.025;
    v.CpAvg = v.CpIn = v.CpOut = 1;

    r.SizDPL = 22.6;
    r.SizVCMax = 120;
    r.SizVCMin = 10;
    r.SizVelMax = 100;
    r.SizVelMin = 0.3;

    PipeGeomRec& g = r.Geom;
    g.Mat = "Steel";
    g.Dia.Input = "4";
    g.Sch = "40";
    g.Len = 100;
    g.Fac = 1;
    g.Q.Input = "0";
    g.UI.Input = "15";
    g.UI.Calc = 15;
    g.DAmb = 1;
    g.QFac = 1;
    g.QNTU = 1;
    g.QPip1 = 0.8;
    g.QPipK = 43;
    g.QInsK = 0.06;
    g.QInsT = 0.05;

    PipeFitRec& f = g.Fit;
    f.FitLD = 0;
    f.FitK = 0;
    for (int i = 1; i <= kFitRows; ++i) {
        const FitRow& d = kFitDefaults[i - 1];
        f.FitName[i] = d.name;
        f.Count[i] = d.count;
        f.LD[i] = d.ld;
        f.K[i] = d.k;
        f.K1[i] = d.k1;
        f.Kinf[i] = d.kinf;
        f.Fit5[i] = d.fit5;
    }

    r.Eqn = EqnRec{};
    r.Eqn.Number = 1;
}

void SetToolPipe(PipeRec& tool, const PipeRec& tmpl) {
    tool = tmpl;
    tool.Tot.Flow.Calc = 10;
    tool.Geom.Dia.Calc = "4";
    tool.Geom.Eps.Calc = 4.57e-5;
    tool.DPL = 0;
    tool.SizDPL = 0;
    tool.SizVCMax = 0;
    tool.SizVCMin = 0;
    tool.SizVelMax = 0;
    tool.SizVelMin = 0;
}

void PipeFitTotals(PipeFitRec& fit, const std::string& method, double re, double dInch) {
    fit.FitLD = 0;
    fit.FitK = 0;
    if (method == "2K") {
        if (re == 0 || dInch == 0) return;
        for (int i = 1; i <= kFitRows; ++i)
            fit.FitK += fit.Count[i] * (fit.K1[i] / re + fit.Kinf[i] * (1 + fit.Fit5[i] / dInch));
        return;
    }
    // A row without fittings adds nothing (stored L/D and K are finite), so its values are
    // not read: most rows of most lines are empty.
    for (int i = 1; i <= kFitRows; ++i) {
        if (fit.Count[i] == 0) continue;
        fit.FitLD += fit.Count[i] * fit.LD[i];
        fit.FitK += fit.Count[i] * fit.K[i];
    }
}

void RaiseNoLine() {
    Raise(kErrSubscript);
}
const PipeRec& LineTemplate() {
    if (gPipe.empty()) Raise(kErrSubscript);
    return gPipe.front();
}

const std::string& LineNumber(int32_t idx) {
    return LineAt(idx).Number;
}
const std::string& LineName(int32_t idx) {
    return LineAt(idx).Name;
}
int32_t LineColor(int32_t idx) {
    return LineAt(idx).Color;
}
double LineFlow(int32_t idx) {
    return LineAt(idx).Tot.Flow.Calc;
}
double PortFlow(int32_t idx) {
    return idx == 0 ? 0.0 : LineFlow(idx);
}
const std::string& LineFlowInput(int32_t idx) {
    return LineAt(idx).Tot.Flow.Input;
}
double LineInsideDiameter(int32_t idx) {
    return LineAt(idx).Geom.ID.Calc;
}
const std::string& LineSize(int32_t idx) {
    return LineAt(idx).Geom.Dia.Calc;
}
double LinePresIn(int32_t idx) {
    return LineAt(idx).PresIn;
}
double LinePresOut(int32_t idx) {
    return LineAt(idx).PresOut;
}
double LineTempIn(int32_t idx) {
    return LineAt(idx).TempIn;
}
double LineTempOut(int32_t idx) {
    return LineAt(idx).TempOut;
}
double LineLiquidIn(int32_t idx) {
    return LineAt(idx).LFIn;
}
double LineLiquidOut(int32_t idx) {
    return LineAt(idx).LFOut;
}
const std::string& LineTemplateNumber() {
    return LineTemplate().Number;
}
int32_t LineTemplateColor() {
    return LineTemplate().Color;
}
int32_t LinesHeld() {
    return std::max(0, std::min(nPipe, static_cast<int32_t>(gPipe.size()) - 1));
}

LineFractions FractionsOf(const PipeRec& p) {
    LineFractions f;
    for (size_t k = 1; k < p.XTot.size(); ++k) {
        f.sum += p.XTot[k];
        f.least = std::min(f.least, p.XTot[k]);
        f.held = f.held || p.XTot[k] != 0;
    }
    return f;
}

std::string SumOffOneText(double sum) {
    return "sums to " + FormatPattern(sum, "0.0#####") + ", not 1 (within " +
           PlainText(kFlashCompSumTol) + ")";
}

void EstimateNewLinePressure(PipeRec& line) {
    if (line.PresIn != kTemplateLinePressure || line.PresOut != kTemplateLinePressure) return;
    bool given = false;
    double most = 0;
    auto take = [&](const std::string& text) {
        double p = 0;
        if (!ParseNumber(GetCaseData(text, 1), p) || !std::isfinite(p)) return;
        most = given ? std::max(most, p) : p;
        given = true;
    };
    for (int32_t i = 1; i <= nFeed && i < static_cast<int32_t>(gFeed.size()); ++i)
        take(gFeed[static_cast<size_t>(i)].Pin.Input);
    for (int32_t i = 1; i <= nProd && i < static_cast<int32_t>(gProd.size()); ++i)
        take(gProd[static_cast<size_t>(i)].Pout.Input);
    for (int32_t i = 1; i <= nVessel && i < static_cast<int32_t>(gVessel.size()); ++i)
        take(gVessel[static_cast<size_t>(i)].Pres.Input);
    if (!given) return;
    line.PresIn = line.PresOut = line.PresAvg = most;
}

}  // namespace nolv
