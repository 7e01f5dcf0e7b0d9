#include "support/line_setup.h"

#include "model/pipe_rec.h"

namespace nolv::test {

namespace {
PipeRec& Line(int32_t i) {
    return gPipe[static_cast<size_t>(i)];
}
}  // namespace

void CopyLine(int32_t i, int32_t from) {
    Line(i) = Line(from);
}
void SetLineNumber(int32_t i, const std::string& number) {
    Line(i).Number = number;
}
void SetLineName(int32_t i, const std::string& name) {
    Line(i).Name = name;
}
void SetLineColor(int32_t i, int32_t color) {
    Line(i).Color = color;
}
void SetLineFlow(int32_t i, double w) {
    Line(i).Tot.Flow.Calc = w;
}
void SetLineFlowInput(int32_t i, const std::string& input) {
    Line(i).Tot.Flow.Input = input;
}
void SetLineSize(int32_t i, const std::string& size) {
    Line(i).Geom.Dia.Calc = size;
}
void SetLineLength(int32_t i, double len) {
    Line(i).Geom.Len = len;
}
void SetLinePres(int32_t i, double in, double out) {
    PipeRec& p = Line(i);
    p.PresIn = in;
    p.PresOut = out;
}
void SetLineTemps(int32_t i, double in, double out) {
    PipeRec& p = Line(i);
    p.TempIn = in;
    p.TempOut = out;
}
void SetLineHeatLossInput(int32_t i, const std::string& input) {
    Line(i).Geom.Q.Input = input;
}
void SetLineLiquid(int32_t i, double in, double out) {
    PipeRec& p = Line(i);
    p.LFIn = in;
    p.LFOut = out;
}
void SetLineComposition(int32_t i, std::initializer_list<double> x) {
    PipeRec& p = Line(i);
    size_t k = 1;
    for (double v : x) p.XTot[k++] = v;
}
double LineComposition(int32_t i, int32_t k) {
    return Line(i).XTot[static_cast<size_t>(k)];
}
void SetLineSizingLimits(int32_t i, double dPPer100m, double velMax) {
    PipeRec& p = Line(i);
    p.SizDPL = dPPer100m;
    p.SizVelMax = velMax;
}
void SetLineFlashIn(int32_t i, int32_t type) {
    Line(i).FTIn = type;
}
double LineVelocityLimit(int32_t i) {
    return Line(i).SizVelMax;
}
void SetLineStream(int32_t i, const std::string& stream) {
    Line(i).Strm = stream;
}
void SetLineLock(int32_t i, int32_t lock) {
    Line(i).Lock = lock;
}
const std::string& LineStream(int32_t i) {
    return Line(i).Strm;
}
int32_t LineLock(int32_t i) {
    return Line(i).Lock;
}
int32_t LineImported(int32_t i) {
    return Line(i).Imported;
}
double LineEnthalpyIn(int32_t i) {
    return Line(i).HIn;
}
double LineEnthalpyOut(int32_t i) {
    return Line(i).HOut;
}
double LineVelocityOut(int32_t i) {
    return Line(i).VelOut;
}
double LineDensityAvg(int32_t i) {
    return Line(i).Tot.DenAvg;
}
double LineVelocityAvg(int32_t i) {
    return Line(i).VelAvg;
}
double LineElevationDrop(int32_t i) {
    return Line(i).DPElev;
}
double LineSonicVelocity(int32_t i) {
    return Line(i).VelSonic;
}
int32_t LineFittingCount(int32_t i, int32_t k) {
    return Line(i).Geom.Fit.Count[static_cast<size_t>(k)];
}
const std::string& LineOmegaInput(int32_t i) {
    return Line(i).Omega.Input;
}
void SetLineSel(int32_t i, int32_t sel) {
    Line(i).Sel = sel;
}

void SetLineConverterAverages(int32_t i, double liquidDensity, double vapourMW) {
    PipeRec& p = Line(i);
    p.Liq.DenAvg = liquidDensity;
    p.Vap.MWAvg = vapourMW;
}

void SetLineEnd(int32_t i, bool outlet, double lf, double liquidDensity, double vapourMW) {
    PipeRec& p = Line(i);
    (outlet ? p.LFOut : p.LFIn) = lf;
    (outlet ? p.Liq.DenOut : p.Liq.DenIn) = liquidDensity;
    (outlet ? p.Vap.MWOut : p.Vap.MWIn) = vapourMW;
}

void SetLineOutletAsInlet(int32_t i, bool same) {
    Line(i).OutIn = same ? kTrue : 0;
}

}  // namespace nolv::test
