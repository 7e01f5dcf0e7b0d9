// The plant of report_fixture.h as it is written into the records.

#include "hydraulics/report/report_fixture.h"

#include "model/pipe_rec.h"

namespace nolv::hreport_test {

// Fills the global records with one fixed, already calculated plant, so report sections can be
// printed and compared without a hydraulic run. SetLine writes one pipe record and derives phase,
// density, drop and velocity values from its few arguments; BuildPlant resets the project, calls
// it for 14 lines and then writes the equipment joined to them. Equipment refers to lines by
// index, and its pressures repeat the ends of those lines, so a change to a line's pressures must
// be carried into its neighbours by hand. Tests alter single fields after BuildPlant, and nothing
// derived here follows such a change.
void SetLine(int32_t i, const char* number, double w, double pin, double pout, double lf) {
    PipeRec& p = gPipe[i];
    p.Number = number;
    p.Name = std::string("Line ") + number;
    p.Tot.Flow.Calc = w;
    p.PresIn = pin;
    p.PresOut = pout;
    p.PresAvg = (pin + pout) / 2;
    p.TempIn = 40;
    p.TempOut = 38.5;
    p.TempAvg = 39.25;
    p.LFIn = p.LFOut = p.LFAvg = lf;
    p.Liq.Flow = w * lf;
    p.Vap.Flow = w * (1 - lf);
    // A phase that is absent gets 0 for its properties, not a leftover number. At lf = 1 the
    // vapour fields are 0, at lf = 0 the liquid ones, and in between both are filled.
    p.Liq.DenAvg = p.Liq.DenIn = p.Liq.DenOut = lf > 0 ? 850 : 0;
    p.Liq.ViscAvg = p.Liq.ViscIn = p.Liq.ViscOut = lf > 0 ? 1.2 : 0;
    p.Vap.DenAvg = lf < 1 ? 12.5 : 0;
    p.Vap.DenIn = lf < 1 ? 13 : 0;
    p.Vap.DenOut = lf < 1 ? 12 : 0;
    p.Vap.ViscAvg = p.Vap.ViscIn = p.Vap.ViscOut = lf < 1 ? 0.012 : 0;
    p.Vap.MWAvg = p.Vap.MWIn = p.Vap.MWOut = lf < 1 ? 18.5 : 0;
    p.Vap.ZAvg = p.Vap.ZIn = p.Vap.ZOut = lf < 1 ? 0.98 : 0;
    p.Vap.KAvg = p.Vap.KIn = p.Vap.KOut = lf < 1 ? 1.3 : 0;
    // lf is a mass fraction, so the mixture adds volumes, not densities: lf = 0.2 gives 1 /
    // (0.2/850 + 0.8/12.5), about 15.6. The single-phase branches give the same densities as the
    // phase fields above.
    const double den = lf >= 1 ? 850 : lf <= 0 ? 12.5 : 1 / (lf / 850 + (1 - lf) / 12.5);
    p.Tot.DenAvg = p.Tot.DenIn = p.Tot.DenOut = p.Tot.DenElev = den;
    p.Tot.Visc = lf > 0 ? 1.2 : 0.012;
    p.Tot.Hup = lf;
    p.Geom.Dia.Calc = "4";
    p.Geom.Sch = "40";
    p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.10226;
    p.Geom.Len = 25;
    p.Geom.Eps.Calc = 4.57e-5;
    p.Geom.F = 0.0182;
    p.Geom.FT = 0.0165;
    p.Geom.EqLen = 31.4;
    p.Geom.Fit.Count[1] = 1;
    p.Geom.Fit.Count[7] = 3;
    p.Geom.Fit.FitK = 2.1;
    p.Geom.Fit.FitLD = 62;
    p.Re = 2.41e5;
    p.DPFric = (pin - pout) * 0.9;
    p.DPElev = (pin - pout) * 0.1;
    p.DPL = (pin - pout) / 0.25;
    p.VelAvg = p.VelIn = p.VelOut = w / 3.6 / den / 0.008213;
    p.ElevIn = 0;
    p.ElevOut = 2;
    p.SElev = 2;
    p.MTP = lf > 0 && lf < 1 ? "Dukler" : "Single phase";
    p.RegH1 = lf > 0 && lf < 1 ? "Stratified" : "";
    p.SizeLarge = "6";
    p.SizeSmall = "3";
    p.DPLLarge = 0.55;
    p.DPLSmall = 15.2;
    p.VelLarge = 0.9;
    p.VelSmall = 3.4;
}

// Builds the plant of the header comment and sets the run's cases and texts.
void BuildPlant() {
    NewProject();
    // Units is read after NewProject. A test that wants other units sets them after BuildPlant and
    // calls SetUnitSet again.
    SetUnitSet(Units);
    gDataFile = "/home/eng/plant\\unit 1.hnx";
    gTitle.Project[0] = "Crude unit revamp";
    gTitle.Company[0] = "Nolv Engineering";
    gTitle.Num = "P-1234";
    gTitle.Eng = "AB";
    gTitle.Date = "12 Dec 26";
    // The case texts are lists split by semicolons, one entry per case, so the three must keep the
    // same number of entries.
    gCaseNo = "1;2";
    gCaseDsc = "NORMAL;RATED";
    gCaseRpt = "0;0";

    ResizeKind(Kind::Pipe, 14);
    // Copying record 0 over each line resets the fields SetLine does not write, such as the
    // fitting K values that a test may have changed before building the plant again.
    for (int32_t i = 1; i <= 14; ++i) gPipe[i] = gPipe[0];
    const char* num[] = {"",   "L1", "L2",  "L3",  "L4",  "L5",  "L6", "L7",
                         "L8", "L9", "L10", "L11", "L12", "L13", "L14"};
    // Liquid from F1 through the pump to the tee, vapour from the vessel top onwards.
    SetLine(1, num[1], 36, 500, 480, 1);
    // Flows balance at the branches: 36 splits into 20 and 16 at the tee, and 3 into 2 and 1 at
    // the junction.
    SetLine(2, num[2], 36, 420, 410, 1);
    SetLine(3, num[3], 36, 950, 930, 1);
    SetLine(4, num[4], 20, 925, 300, 1);
    SetLine(5, num[5], 16, 925, 905, 1);
    SetLine(6, num[6], 3, 300, 295, 0);
    SetLine(7, num[7], 3, 620, 612, 0);
    SetLine(8, num[8], 3, 610, 600, 0);
    SetLine(9, num[9], 3, 560, 552, 0.2);
    SetLine(10, num[10], 3, 540, 530, 0.2);
    SetLine(11, num[11], 3, 520, 515, 0.2);
    SetLine(12, num[12], 3, 512, 505, 0.2);
    SetLine(13, num[13], 2, 505, 500, 0.2);
    SetLine(14, num[14], 1, 505, 501, 0.2);
    // Must follow SetLine, which writes schedule 40 and equal diameters. With "ID" the report
    // shows the size from the inside diameter instead of the nominal "4".
    gPipe[4].Geom.Sch = "ID";
    gPipe[4].Geom.ID.Calc = 0.1023;
    gPipe[4].Geom.IDH.Calc = 0.0995;

    ResizeKind(Kind::Feed, 1);
    FeedRec& f = gFeed[1];
    f.Number = "F1";
    f.Name = "Crude from tank";
    f.Noz.Line = 1;
    f.Elev = 1.5;
    f.Level.Den = 850;
    f.Level.Level.Calc = 3;
    // The size is the static head of the level: 850 x 9.81 x 3 is about 25 kPa.
    f.Noz.DPLevel = -25;
    f.Pin.Calc = 520;
    f.Pout.Calc = 500;
    f.DP.Calc = 2.1;

    ResizeKind(Kind::Prod, 3);
    const char* prodNum[] = {"", "PR1", "PR2", "PR3"};
    const int32_t prodLine[] = {0, 5, 13, 14};
    for (int32_t i = 1; i <= 3; ++i) {
        FeedRec& p = gProd[i];
        p.Number = prodNum[i];
        p.Name = "Product";
        p.Noz.Line = prodLine[i];
        // Read from the line's outlet, so the lines must be set first; the products get 905, 500
        // and 501.
        p.Pin.Calc = gPipe[prodLine[i]].PresOut;
        p.Pout.Calc = p.Pin.Calc - 1;
        p.DP.Calc = 1;
    }
    gProd[3].Choke = -1;

    ResizeKind(Kind::Valve, 1);
    ValveRec& v = gValve[1];
    v.Number = "FV-101";
    v.Name = "Feed control";
    v.NozIn.Line = 1;
    v.NozOut.Line = 2;
    v.Type2 = "Control";
    v.Type = "Equal percentage";
    v.Cv.Calc = 85.3;
    v.OpenCv = 62.5;
    v.Open.Calc = 78.25;
    v.Dia = "Inlet line";
    // Keep this above 0: with flow through the valve, 0 means that no Cv passes it, and the
    // opening columns show >100.0.
    v.Fp2 = 0.95;
    v.W = 60;
    v.XT = 0.72;
    v.Y = 1;
    v.DP.Calc = 60;
    v.Pin.Calc = 480;
    v.Pout.Calc = 420;
    v.RefLine = 2;
    v.DPPerm = 4.5;
    v.Elev = 1;

    ResizeKind(Kind::Pump, 1);
    PumpRec& p = gPump[1];
    p.Number = "P-101";
    p.Name = "Charge pump";
    p.NozIn.Line = 2;
    p.NozOut.Line = 3;
    p.EffP.Calc = 0.72;
    p.EffS.Calc = 0.95;
    p.Pow = 15.2;
    // 36 t/h at 850 gives 42.35, and the 540 kPa rise over 850 x 9.81 gives the head of 64.8.
    p.QAct = 42.35;
    p.HAct = 64.8;
    p.DP.Calc = 540;
    p.Pin.Calc = 410;
    p.Pout.Calc = 950;
    // Feed 1 is the suction source and wins even if a vessel is set too; a test of the vessel
    // source must first clear this to 0.
    p.NPSHTank = 1;
    p.SucDen = 850;
    p.SucVel = 1.8;
    // Double suction: the report halves the velocity of 1.8 to 0.90.
    p.Suction = 2;
    p.Speed = 2950;
    p.SSSpeed = 11000;
    p.PTop = 520;
    p.VapCredit = 0;
    p.Cont = 0.6;
    p.NPSHA.Calc = 12.4;
    p.NPSHR.Calc = 3.1;
    p.DPZMethod = "dPcalc";
    p.DPZRatio = 1.25;
    p.DPZMargin = 1;
    p.PSucMax = 560;
    // Shut-off pressure is the highest suction plus the zero-flow rise: 560 + 675, where 675 is
    // 540 x 1.25.
    p.PShutOff = 1235;
    p.DPZero = 675;
    p.CurNP = 2;
    p.CurQ[1].Input = "30";
    p.CurQ[1].Calc = 30;
    p.CurH[1].Input = "70";
    p.CurH[1].Calc = 70;
    p.CurEff[1].Input = "0.65";
    p.CurEff[1].Calc = 0.65;
    p.CurNPSH[1].Input = "2.5";
    p.CurNPSH[1].Calc = 2.5;
    p.CurQ[2].Input = "50";
    p.CurQ[2].Calc = 50;
    // Left blank on purpose beside a calculated 60: the report prints the typed points, so this
    // one must show 0.
    p.CurH[2].Input = "";
    p.CurH[2].Calc = 60;
    p.CurEff[2].Input = "0.74";
    p.CurEff[2].Calc = 0.74;
    p.CurNPSH[2].Input = "3.5";
    p.CurNPSH[2].Calc = 3.5;
    p.Elev = 0.5;

    ResizeKind(Kind::Tee, 1);
    TeeRec& t = gTee[1];
    t.Number = "T1";
    t.Name = "Split to drum";
    t.NozIn[1].Line = 3;
    t.NozOut[3].Line = 4;
    t.NozOut[2].Line = 5;
    t.Pres = {0, 930, 925, 925};
    t.CNoz = 1;
    t.MNoz = 3;
    t.BNoz = 2;
    t.CLine = 3;
    t.MLine = 4;
    t.BLine = 5;
    t.Spac = 0;
    t.KcM.Calc = 0.04;
    t.KcB.Calc = 0.95;
    t.QQcM = 0.5556;
    t.QQcB = 0.4444;
    t.AAcM = t.AAcB = 1;
    t.Elev = 3;

    ResizeKind(Kind::Vessel, 1);
    VesselRec& d = gVessel[1];
    d.Number = "D1";
    d.Name = "Flash drum";
    d.NozIn[1].Line = 4;
    d.NozIn[1].RelElev = 1.5;
    d.NozOut[1].Line = 6;
    d.NozOut[1].RelElev = 4;
    d.Elev = 2;
    d.Pres.Calc = 300;
    d.LevH.Den = 1000;
    d.LevH.Level.Calc = 0.3;
    d.LevM.Den = 850;
    d.LevM.Level.Calc = 1.2;
    d.NozIn[1].DPLevel = 0;
    d.NozIn[1].DPInlet = 1.1;

    ResizeKind(Kind::Comp, 1);
    CompRec& k = gComp[1];
    k.Number = "K-101";
    k.Name = "Gas compressor";
    k.NozIn.Line = 6;
    k.NozOut.Line = 7;
    k.EffC.Calc = 0.75;
    // The report shows the product of both efficiencies, 0.75 x 0.97 = 0.7275.
    k.EffS.Calc = 0.97;
    k.Pow = 120.5;
    k.QAct.Calc = 235;
    k.HAct = 3150;
    k.DP.Calc = 325;
    k.Pin.Calc = 295;
    k.Pout.Calc = 620;
    k.CurNP = 1;
    k.CurQ[1].Input = "240";
    k.CurQ[1].Calc = 240;
    k.CurH[1].Input = "3100";
    k.CurH[1].Calc = 3100;
    k.CurEff[1].Input = "0.76";
    k.CurEff[1].Calc = 0.76;

    ResizeKind(Kind::Check, 1);
    CheckRec& c = gCheck[1];
    c.Number = "CV-1";
    c.Name = "Discharge check";
    c.NozIn.Line = 7;
    c.NozOut.Line = 8;
    c.DP.Calc = 2;
    c.Pin.Calc = 612;
    c.Pout.Calc = 610;

    ResizeKind(Kind::FO, 1);
    FORec& o = gFO[1];
    o.Number = "FE-101";
    o.Name = "Gas flow meter";
    o.NozIn.Line = 8;
    o.NozOut.Line = 9;
    o.Type = "ORIFICE";
    o.Holes = 1;
    o.Bore.Calc = 0.0511;
    // Bore over the line's inside diameter: 0.0511 / 0.10226, about 0.5.
    o.Beta.Calc = 0.5;
    o.Y = 0.9876;
    o.CD.Calc = 0.6075;
    o.DPF.Calc = 62.5;
    // This drop, not the larger DPF, links the line pressures: 600 - 40 = 560.
    o.DP.Calc = 40;
    o.Pin.Calc = 600;
    o.Pout.Calc = 560;

    ResizeKind(Kind::HX, 1);
    HXRec& h = gHX[1];
    h.Number = "E-101";
    h.Name = "Gas cooler";
    h.Side = "Tube";
    h.NozIn.Line = 9;
    h.NozOut.Line = 10;
    h.NozIn.RelElev = 2.5;
    h.NozOut.RelElev = 3;
    h.DP.Calc = 12;
    h.DPElev = 0.03;
    h.Pin.Calc = 552;
    h.Pout.Calc = 540;

    ResizeKind(Kind::Misc, 1);
    MiscRec& m = gMisc[1];
    m.Number = "S-101";
    m.Name = "Strainer";
    m.K = "1.5";
    m.NozIn.Line = 10;
    m.NozOut.Line = 11;
    m.NozIn.RelElev = 1;
    m.NozOut.RelElev = 1;
    m.DP.Calc = 10;
    m.Pin.Calc = 530;
    m.Pout.Calc = 520;

    ResizeKind(Kind::Expand, 1);
    ExpandRec& r = gExpand[1];
    r.Number = "R1";
    r.Name = "Reducer";
    r.NozIn.Line = 11;
    r.NozOut.Line = 12;
    r.K = 0.125;
    r.DP.Calc = 3;
    r.Pin.Calc = 515;
    r.Pout.Calc = 512;

    ResizeKind(Kind::Junc, 1);
    JuncRec& j = gJunc[1];
    j.Number = "J1";
    j.Name = "Header";
    j.NozIn[1].Line = 12;
    j.NozOut[1].Line = 13;
    j.NozOut[2].Line = 14;
    j.Pres.Calc = 505;
}

}  // namespace nolv::hreport_test
