#include "model/new_project.h"

#include <exception>
#include <new>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/komp_rec.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/project.h"
#include "model/pump_rec.h"
#include "model/read_faults.h"
#include "model/shapes.h"
#include "model/symbol_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/folders.h"
#include "platform/host.h"

namespace nolv {

namespace {

// A step that fails is skipped and the reset goes on with the next one. One that finds no room
// (std::bad_alloc) ends the reset: a project half reset is no new project.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
    }
}

template <class V>
void Empty(V& v) {
    V fresh(1);
    v.swap(fresh);
}

}  // namespace

std::string ProgramFolderWithSlash(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder;
    return folder + "/";
}

void NewProject() {
    Step([] {
        gDirty = kFalse;
        gDataFile.clear();
        gResume = kFalse;
        gImportSim.clear();
        gImportFile.clear();
        ClearReadFaults();
    });
    Step([] { host().SetCaption("NOLV - Hydraulics"); });
    Step([] {
        gStop.clear();
        host().StatusbarText(3, gStop);
        host().StatusbarText(2, "Case");
    });
    Step([] { gDirApp = ProgramFolderWithSlash(AppFolder()); });
    Step([] {
        gDirLib = "{app}\\Lib\\";
        gDirIni = "{commonappdata}\\Nolv\\Nolv_35\\";
        gDirData = "{commonappdata}\\Nolv\\Nolv_35\\";
    });
    Step([] {
        Units = "Metric";
        MaxIter = 20;
        soserror = 0.001;
        Patm = 101.325;
    });
    Step([] {
        gDrawPage.Size = "A4 Landscape";
        gDrawPage.Margin = 720;
        RptPaperSize = "A4";
        RptPaperMargin = 680;
        RptFontSize = 8;
        PrinterDrawWidth = 1;
    });
    Step([] {
        MethodCompFlow = "Isothermal";
        MethodTwoPhaseFlow = "Homogeneous";
        MethodDenElev = "Flanigan";
        MethodDuklerHoldUp = "Hughmark";
        MethodDuklerF = kFalse;
        MethoddPAccel = "Homogeneous";
        MethodVelSonic = "HEMOmega";
        MethodFlash = "Nolv";
        MethodFit = "Crane";
        MethodfT = kTrue;
        FlashResume = kTrue;
        Flash3Phase = kFalse;
        gHeavyKomp = "WATER";
        PPPMethod = 518;
        HysysMethod = "SRK";
        HysysView = kFalse;
    });
    Step([] {
        CustUnitsLen = "m";
        CustUnitsPres = "kPag";
        CustUnitsHead = "m";
        CustUnitsFlow = "t/h";
        CustUnitsFlowVol = "m3/h";
        CustUnitsFlowVap = "m3/h";
        CustUnitsFlowVapStd = "Nm3/h";
        CustUnitsID = "m";
        CustUnitsDen = "kg/m3";
        CustUnitsTemp = "C";
        CustUnitsVel = "m/s";
        CustUnitsdPL = "kPa/100m";
        CustUnitsPower = "kW";
        CustUnitsH = "kJ/kg";
        CustUnitsS = "kJ/kg/K";
        CustUnitsHW = "kJ/h";
        CustUnitsSW = "kJ/h/K";
        CustUnitsU = "W/m2/K";
        CustUnitsCond = "W/m/K";
        CustUnitsFlowMol = "kmol/h";
    });
    Step([] {
        ColourOnStart = 0;
        ColourOnEdit = 16711680;
        ColourOnError = 255;
    });
    Step([] {
        MethodFlashK = "SRK";
        MethodFlashH = "SRK";
        MethodQLoss = "NTU";
        MethodOrificeDen = "Homogeneous";
        MethodValveDen = "Homogeneous";
        MethodValveFlashLiq = "2Phase";
    });
    Step([] {
        iCaseShow = kFalse;
        gFlowsCase = 0;
        gResultsCase = 0;
        gResultsConverged = 0;
        gDwgBorder = kTrue;
        gXYDamp = kXYDampDefault;
        gHydrDamp = 1.0;
        gIncludeKE = kFalse;
        gTagMode.clear();
        gGridShow = kTrue;
        gGridSize = 100;
    });
    Step([] {
        nPipe = nFeed = nProd = nMisc = nValve = nCheck = nPump = nComp = nFO = nHX = nJunc =
            nExpand = nTee = nVessel = nSymbol = 0;
        nVar = 0;
        nSpec = 0;
    });
    Step([] {
        Empty(gPipe);
        Empty(gFeed);
        Empty(gProd);
        Empty(gValve);
        Empty(gCheck);
        Empty(gPump);
        Empty(gComp);
        Empty(gJunc);
        Empty(gTee);
        Empty(gMisc);
        Empty(gFO);
        Empty(gHX);
        Empty(gExpand);
        Empty(gVessel);
        Empty(gSymbol);
    });
    Step([] {
        gCaseNo = "1";
        gCaseDsc = "NORMAL;RATED;MINIMUM";
        gCaseRpt = "0;1;1";
    });
    Step([] {
        gTitle.Company[0] = "NOLV";
        gTitle.Company[1] = "Town, Country";
        gTitle.Project[0] = "Company";
        gTitle.Project[1] = "Town, Country";
        gTitle.Project[2] = "Project";
        gTitle.Project[3] = "";
        gTitle.Date = "";
        gTitle.Eng = "";
        gTitle.Num = "";
        gTitle.Chkd = "";
        gTitle.Apr = "";
        gTitle.Rev = "";
    });
    Step([] {
        for (int i = 1; i <= kMaxComp; ++i) {
            gKompNo[i] = 0;
            gPipe[0].XTot[i] = 0;
        }
    });
    Step([] {
        Empty(gPseudo);
        KompRec& in = gPseudo[0].Input;
        in.Number = 9000;
        in.Name = "NONE";
        in.Formula = "";
        KompRec& calc = gPseudo[0].Calc;
        calc.Number = in.Number;
        calc.Name = in.Name;
        calc.Formula = in.Formula;
    });
    Step([] {
        SetTemplate(gPipe[0]);
        SetToolPipe(gToolPipe, gPipe[0]);
    });
    Step([] { SetTemplateFeed(gFeed[0]); });
    Step([] { SetTemplateProduct(gProd[0]); });
    Step([] {
        SetTemplate(gValve[0]);
        SetToolValve(gToolValve, gValve[0]);
    });
    Step([] {
        SetTemplate(gPump[0]);
        gPumpSlope = -0.1;
        gCompSlope = -10;
        SetTypicalPumpCurve();
    });
    Step([] {
        SetTemplate(gComp[0]);
        SetTypicalCompCurve();
    });
    Step([] { SetTemplate(gCheck[0]); });
    Step([] {
        SetTemplate(gFO[0]);
        SetToolFO(gToolFO, gFO[0]);
    });
    Step([] { SetTemplate(gHX[0]); });
    Step([] { SetTemplate(gMisc[0]); });
    Step([] { SetTemplate(gExpand[0]); });
    Step([] { SetTemplate(gJunc[0]); });
    Step([] { SetTemplate(gVessel[0]); });
    Step([] { SetTemplate(gTee[0]); });
    Step([] { SetTemplate(gSymbol[0]); });
    Step([] { FillShapeTables(); });
    Step([] { ForEachKind([](Kind, auto& v, int32_t&) { v[0].Color = ColourOnStart; }, false); });
    Step([] {
        ViewPipeDia = ViewFlow = ViewPres = kTrue;
        for (int32_t* f :
             {&ViewTempIn,  &ViewTempOut,  &ViewPresIn,     &ViewPresOut,    &ViewLFIn,
              &ViewLFOut,   &ViewTotDen,   &ViewTotVisc,    &ViewLiqDen,     &ViewLiqVisc,
              &ViewVapDen,  &ViewVapMw,    &ViewVapVisc,    &ViewVapZ,       &ViewVapK,
              &ViewPipeSch, &ViewPipeLen,  &ViewPipeK,      &ViewPipeLD,     &ViewPipeE,
              &ViewPipeSF,  &ViewPipeElev, &ViewLiqVolFlow, &ViewVapVolFlow, &ViewVelIn,
              &ViewVelOut,  &ViewVelAvg,   &ViewdPL,        &ViewdP,         &ViewElev,
              &ViewCv,      &ViewBeta,     &ViewNPSH,       &ViewRegimes,    &ViewLock,
              &ViewFT,      &ViewRefLine,  &ViewRe,         &ViewdPperm,     &ViewOmega,
              &ViewLevel,   &ViewDuty})
            *f = kFalse;
    });
}

}  // namespace nolv
