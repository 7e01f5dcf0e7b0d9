#pragma once
// What tests write into a line in their set-up, declared apart from the line record: a test
// that sets no more of a line than these, and reads it through model/line_reads.h, is not
// rebuilt when the record gains a field. Each writes gPipe[i] as a test's own assignment
// would; i is an index the test has made (0 is the template).

#include <cstdint>
#include <initializer_list>
#include <string>

namespace nolv::test {

// Line i becomes a copy of line from, every field.
void CopyLine(int32_t i, int32_t from);
void SetLineNumber(int32_t i, const std::string& number);
void SetLineName(int32_t i, const std::string& name);
void SetLineColor(int32_t i, int32_t color);
// t/h, the flow of the current case (Tot.Flow.Calc).
void SetLineFlow(int32_t i, double w);
// The flow as typed (Tot.Flow.Input).
void SetLineFlowInput(int32_t i, const std::string& input);
// The nominal size in use, inches as text (Geom.Dia.Calc).
void SetLineSize(int32_t i, const std::string& size);
// m, the line's length (Geom.Len).
void SetLineLength(int32_t i, double len);
// kPag at the drawn start and end (PresIn, PresOut).
void SetLinePres(int32_t i, double in, double out);
// degC at the drawn start and end (TempIn, TempOut).
void SetLineTemps(int32_t i, double in, double out);
// The heat loss as typed (Geom.Q.Input): per-case text, kW.
void SetLineHeatLossInput(int32_t i, const std::string& input);
// Liquid weight fraction at the drawn start and end (LFIn, LFOut).
void SetLineLiquid(int32_t i, double in, double out);
// The line's overall composition: x[0] goes to component 1, x[1] to component 2, ... (XTot).
void SetLineComposition(int32_t i, std::initializer_list<double> x);
// The overall composition's entry for component k (XTot[k]), as a test reads it back.
double LineComposition(int32_t i, int32_t k);
// The sizing limits: kPa/100m and m/s (SizDPL, SizVelMax).
void SetLineSizingLimits(int32_t i, double dPPer100m, double velMax);
// The flash type at the drawn start (FTIn: 0 none, 1 TP, 2 PF, 3 PH, 4 PS, 5 TF).
void SetLineFlashIn(int32_t i, int32_t type);
// m/s, the sizing's largest velocity (SizVelMax), as a test reads it back.
double LineVelocityLimit(int32_t i);
// The stream the line takes from an import, its lock (-1 locked) and whether an import
// filled it (Strm, Lock, Imported).
void SetLineStream(int32_t i, const std::string& stream);
void SetLineLock(int32_t i, int32_t lock);
const std::string& LineStream(int32_t i);
int32_t LineLock(int32_t i);
int32_t LineImported(int32_t i);
// Solved values a test reads back: kJ/kg at the drawn start and end (HIn, HOut); m/s at the
// end and the sonic velocity (VelOut, VelSonic).
double LineEnthalpyIn(int32_t i);
double LineEnthalpyOut(int32_t i);
double LineVelocityOut(int32_t i);
double LineSonicVelocity(int32_t i);
// kg/m3 and m/s over the line (Tot.DenAvg, VelAvg); kPa of the static head (DPElev).
double LineDensityAvg(int32_t i);
double LineVelocityAvg(int32_t i);
double LineElevationDrop(int32_t i);
// Typed values a test reads back: the count of fitting k (Geom.Fit.Count[k]) and the
// two-phase omega as typed (Omega.Input).
int32_t LineFittingCount(int32_t i, int32_t k);
const std::string& LineOmegaInput(int32_t i);
// The selection mark (Sel).
void SetLineSel(int32_t i, int32_t sel);
// The averages the flow converter reads: the liquid's density, kg/m3, and the vapour's MW
// (Liq.DenAvg, Vap.MWAvg).
void SetLineConverterAverages(int32_t i, double liquidDensity, double vapourMW);
// The phase properties at an end of line i as a flash in its fluid dialog leaves them: the
// liquid fraction, the liquid's density (kg/m3) and the vapour's MW (LFIn, Liq.DenIn,
// Vap.MWIn, or their outlet fields); and whether its outlet is as its inlet (OutIn).
void SetLineEnd(int32_t i, bool outlet, double lf, double liquidDensity, double vapourMW);
void SetLineOutletAsInlet(int32_t i, bool same);

}  // namespace nolv::test
