/*
 * Gives storage to the state the model shares across a project: settings, method names, drawing
 * and case state, view flags, the component list and the calculators' scratch records. Numbers
 * start at 0 and texts empty, which is a state before setup and not a usable project. The table of
 * setting choices keeps the addresses of several method names, so those change by assignment in
 * place.
 */
#include "model/globals.h"

#include "model/fo_rec.h"
#include "model/pipe_rec.h"
#include "model/valve_rec.h"

namespace nolv {

// Defaults are set by NewProject, the one place where they live.

int32_t gDirty = 0;
std::string gDataFile;
std::string gStop;
std::string gTagMode;
int32_t nVar = 0;
int32_t nSpec = 0;
int32_t gResume = 0;
std::string gImportSim;
std::string gImportFile;

std::string gDirApp;
std::string gDirLib;
std::string gDirIni;

// The starting zeros of MaxIter, soserror and gHydrDamp lie outside the domains SettingDomains
// declares for them, so a run cannot use them as defaults.
int32_t MaxIter = 0;
double soserror = 0;
double gHydrDamp = 0;
std::string MethodCompFlow;
std::string MethodTwoPhaseFlow;
std::string MethodDenElev;
std::string MethodDuklerHoldUp;
int32_t MethodDuklerF = 0;
std::string MethoddPAccel;
std::string MethodVelSonic;
std::string MethodFit;
int32_t MethodfT = 0;
std::string MethodOrificeDen;
std::string MethodValveDen;
std::string MethodValveFlashLiq;
int32_t gIncludeKE = 0;
double gPumpSlope = 0;
double gCompSlope = 0;

std::string MethodFlash;
std::string MethodFlashK;
std::string MethodFlashH;
int32_t FlashResume = 0;
int32_t Flash3Phase = 0;
std::string gHeavyKomp;
double gXYDamp = 0;
std::string MethodQLoss;
std::string HysysMethod;
int32_t HysysView = 0;
int32_t PPPMethod = 0;

// SetTemplate copies this colour into a record when it runs; a later change leaves records already
// filled as they are.
int32_t ColourOnStart = 0;
int32_t ColourOnEdit = 0;
int32_t ColourOnError = 0;

DrawPageRec gDrawPage;
int32_t gDwgBorder = 0;
int32_t gGridShow = 0;
int32_t gGridSize = 0;
int32_t iCaseShow = 0;
std::string gCaseNo;
std::string gCaseDsc;
int32_t gFlowsCase = 0;
int32_t gResultsCase = 0;
int32_t gResultsConverged = 0;
std::string gCaseRpt;
std::string RptPaperSize;
int32_t RptPaperMargin = 0;
int32_t RptFontSize = 0;
int32_t PrinterDrawWidth = 0;
TitleRec gTitle;

int32_t ViewPipeDia = 0, ViewFlow = 0, ViewPres = 0;
int32_t ViewTempIn = 0, ViewTempOut = 0, ViewPresIn = 0, ViewPresOut = 0, ViewLFIn = 0,
        ViewLFOut = 0;
int32_t ViewTotDen = 0, ViewTotVisc = 0, ViewLiqDen = 0, ViewLiqVisc = 0, ViewVapDen = 0,
        ViewVapMw = 0;
int32_t ViewVapVisc = 0, ViewVapZ = 0, ViewVapK = 0, ViewPipeSch = 0, ViewPipeLen = 0,
        ViewPipeK = 0;
int32_t ViewPipeLD = 0, ViewPipeE = 0, ViewPipeSF = 0, ViewPipeElev = 0, ViewLiqVolFlow = 0;
int32_t ViewVapVolFlow = 0, ViewVelIn = 0, ViewVelOut = 0, ViewVelAvg = 0, ViewdPL = 0, ViewdP = 0,
        ViewElev = 0;
int32_t ViewCv = 0, ViewBeta = 0, ViewNPSH = 0, ViewRegimes = 0, ViewLock = 0, ViewFT = 0,
        ViewRefLine = 0, ViewRe = 0;
int32_t ViewdPperm = 0, ViewOmega = 0, ViewLevel = 0, ViewDuty = 0;

// The extra element lets the list be indexed from 1; the zero in element 1 makes it an empty list
// at the start.
std::array<int32_t, kMaxComp + 1> gKompNo{};
// Starts with the template record, so the size less one gives 0 pseudo-components; with no record
// that unsigned subtraction would wrap.
std::vector<PseudoRec> gPseudo(1);

PipeRec gToolPipe;
ValveRec gToolValve;
FORec gToolFO;

}  // namespace nolv
