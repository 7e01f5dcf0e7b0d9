#pragma once
// Project globals: run-time state, folders, solver and flash settings, methods, colours,
// drawing, cases, report and print settings, view flags, the title block and the drawing page.
// NewProject gives each its default. Booleans are -1 true, 0 false.
//
// Declared in the shared layer and included here: the unit set `Units`, the custom unit names
// and `Patm` (shared/units.h); `gRunning`, `gRunLog` and `gDirData` (shared/run_log.h).
// Declared elsewhere in the model: the counts of the kinds (model/kinds.h); each kind's array,
// and the scratch records of the pipe, valve and orifice calculators, beside its record
// (model/<kind>_rec.h); the typical pump and compressor curves (model/pump_rec.h,
// model/comp_rec.h).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/common_rec.h"
#include "model/komp_rec.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {

// The project title block; every field is fixed-width text.
struct TitleRec {
    std::array<FixedText<50>, 2> Company{};
    std::array<FixedText<50>, 4> Project{};
    FixedText<12> Num;
    FixedText<12> Date;  // blank: the report header prints the current date
    FixedText<10> Eng;
    FixedText<10> Chkd;
    FixedText<10> Apr;
    FixedText<10> Rev;
};

// The drawing page and view.
struct DrawPageRec {
    std::string Size;  // "A4 Landscape", "A3 Landscape", ... or "Custom"
    float Width = 0;   // twips, from Size
    float Height = 0;  // twips, from Size
    float Margin = 0;  // twips
    float Zoom = 0;    // 1 = normal
    float ViewWidth = 0;
    float ViewHeight = 0;
};

// Run-time state
extern int32_t gDirty;
extern std::string gDataFile;
extern std::string gStop;     // "Stop" once the user asked the run to stop; run message
extern std::string gTagMode;  // "", "Input" or "Result"
extern int32_t nVar;
extern int32_t nSpec;
extern int32_t gResume;          // -1 the run starts from the last results; reset 0
extern std::string gImportSim;   // import source last chosen; reset ""
extern std::string gImportFile;  // import file last entered; reset ""

// Folders: templates such as "{app}\Lib\", expanded at each use.
extern std::string gDirApp;  // the program folder, always ending in "\"
extern std::string gDirLib;
extern std::string gDirIni;

// Solver, hydraulic methods and options
extern int32_t MaxIter;
extern double soserror;
extern double gHydrDamp;
extern std::string MethodCompFlow;
extern std::string MethodTwoPhaseFlow;
extern std::string MethodDenElev;
extern std::string MethodDuklerHoldUp;
extern int32_t MethodDuklerF;
extern std::string MethoddPAccel;
extern std::string MethodVelSonic;
extern std::string MethodFit;
extern int32_t MethodfT;
extern std::string MethodOrificeDen;
extern std::string MethodValveDen;
extern std::string MethodValveFlashLiq;
extern int32_t gIncludeKE;
extern double gPumpSlope;
extern double gCompSlope;

// Thermodynamics, heat balance and the outside simulator
extern std::string MethodFlash;
extern std::string MethodFlashK;
extern std::string MethodFlashH;
extern int32_t FlashResume;
extern int32_t Flash3Phase;
extern std::string gHeavyKomp;
extern double gXYDamp;
// gXYDamp of a new project.
inline constexpr double kXYDampDefault = 0.9;
extern std::string MethodQLoss;
extern std::string HysysMethod;
extern int32_t HysysView;
extern int32_t PPPMethod;

// Colours (0x00BBGGRR)
extern int32_t ColourOnStart;
extern int32_t ColourOnEdit;
extern int32_t ColourOnError;

// Drawing, cases, report and printing
extern DrawPageRec gDrawPage;
extern int32_t gDwgBorder;
extern int32_t gGridShow;
extern int32_t gGridSize;  // twips
extern int32_t iCaseShow;
extern std::string gCaseNo;
extern std::string gCaseDsc;
extern std::string gCaseRpt;
// The run case whose hydraulic solution the lines' flows are (the last one solved in this
// session), 0 while no case has been solved since the project was made or opened.
extern int32_t gFlowsCase;
// The run case whose results the records hold (0: none, or not known) and whether that case
// converged (-1 yes, 0 no). A run sets them, a project file keeps them with its records.
extern int32_t gResultsCase;
extern int32_t gResultsConverged;
extern std::string RptPaperSize;
extern int32_t RptPaperMargin;  // twips
extern int32_t RptFontSize;     // points
extern int32_t PrinterDrawWidth;
extern TitleRec gTitle;

// View flags: which quantities the drawing's tags show.
extern int32_t ViewPipeDia, ViewFlow, ViewPres;
extern int32_t ViewTempIn, ViewTempOut, ViewPresIn, ViewPresOut, ViewLFIn, ViewLFOut;
extern int32_t ViewTotDen, ViewTotVisc, ViewLiqDen, ViewLiqVisc, ViewVapDen, ViewVapMw;
extern int32_t ViewVapVisc, ViewVapZ, ViewVapK, ViewPipeSch, ViewPipeLen, ViewPipeK;
extern int32_t ViewPipeLD, ViewPipeE, ViewPipeSF, ViewPipeElev, ViewLiqVolFlow;
extern int32_t ViewVapVolFlow, ViewVelIn, ViewVelOut, ViewVelAvg, ViewdPL, ViewdP, ViewElev;
extern int32_t ViewCv, ViewBeta, ViewNPSH, ViewRegimes, ViewLock, ViewFT, ViewRefLine, ViewRe;
extern int32_t ViewdPperm, ViewOmega, ViewLevel, ViewDuty;

// Components: gKompNo[1..30] the project's list (1..8999 database record, 9000 + k
// pseudo-component k, 0 ends the list); element 0 unused.
extern std::array<int32_t, kMaxComp + 1> gKompNo;
// Pseudo-components 0..n, record 0 the template; the size less one is the count.
extern std::vector<PseudoRec> gPseudo;

}  // namespace nolv
