// The checks of WARNINGS & ERRORS, each at the edge that decides it, and the error colour some
// findings give their item.

#include <functional>

#include "hydraulics/report/report_fixture.h"
#include "model/pipe_rec.h"

namespace nolv::hreport_test {
namespace {

TEST_F(ReportTest, WarningChecksAtTheirEdges) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string message;  // the finding looked for
        bool expected;
        std::function<int32_t*()> colour;  // the colour field the finding sets, or none
    };
    constexpr int32_t kNoColour = 12345;
    // Line L13 (two-phase, 505 -> 500 kPag) is the subject of the line checks; its limits are
    // raised so that only the check under test can fire.
    auto quiet = [] {
        PipeRec& p = gPipe[13];
        p.SizDPL = 1000;
        p.SizVCMax = 1e6;
        p.SizVCMin = 0;
        p.SizVelMax = 100;
        p.VelSonic = 0;
        p.Color = kNoColour;
    };
    // The records are rebuilt for every case: reach them through the arrays at use.
    auto L = []() -> PipeRec& { return gPipe[13]; };
    // The pump's operating point, m3/h and m.
    auto at = [](double q, double h) {
        return [q, h] {
            gPump[1].QAct = q;
            gPump[1].HAct = h;
        };
    };
    // FV-101 carrying liquid from 480 kPag, FL 0.9, a vapour pressure of 374.8 kPag typed,
    // 0.02 of the critical: its choked drop by IEC 60534-2-1 is FL^2 (P1 - FF Pv) =
    // 0.81 (581.325 - 0.9204020 x 476.125) = 115.90986 kPa (by hand), the drop dp.
    auto liquidValve = [](double dp, const char* flashLiq) {
        ValveRec& v = gValve[1];
        MethodValveFlashLiq = flashLiq;
        v.MDen = std::string(flashLiq) == "FL" ? "FL" : "Homogeneous";
        v.LF = 1;
        v.FL = 0.9;
        v.PvPc = 0.02;
        v.PcritCalc = (374.8 + Patm) / 0.02 - Patm;
        v.Psat.Input = "374.8";
        v.Psat.Calc = 374.8;
        v.PsatFrom = kPvTyped;
        v.P1 = 480;
        v.P2 = 480 - dp;
        v.DP.Calc = dp;
        v.Choke = v.MDen == "FL" && dp >= 115.90986 ? -1 : 0;
    };
    // L13 as methane-like gas under isothermal flow, choked at its adiabatic sonic velocity
    // (422.887 m/s): isothermal flow chokes at sqrt(Z R T / M) = 370.897 m/s (Z 0.98, M 18.5,
    // 312.35 K; by hand), and a leaving velocity above 1.001 times that is past it.
    auto isothermalGas = [L](double vOut) {
        MethodCompFlow = "Isothermal";
        MethodVelSonic = "Adiabatic";
        L().LFAvg = 0;
        L().VelSonic = 422.887;
        L().VelOut = vOut;
    };
    const Case cases[] = {
        {"abs pressure below 0", [&] { L().PresOut = -Patm - 0.1; },
         "Error! Line L13 in/out abs pressure less than 0.", true, nullptr},
        {"abs pressure exactly 0", [&] { L().PresOut = -Patm; },
         "Error! Line L13 in/out abs pressure", false, nullptr},
        {"40% of inlet", [&] { L().PresOut = 505 - 0.41 * (505 + Patm); },
         "Warning! Line L13 pressure drop exceeds 40% of inlet.", true, nullptr},
        {"all liquid never 40%",
         [&] {
             L().LFAvg = 1;
             L().PresOut = -50;
         },
         "pressure drop exceeds 40%", false, nullptr},
        // Zero flow: the inlet end is upstream; reverse flow: the outlet end.
        {"zero flow takes the inlet",
         [&] {
             L().Tot.Flow.Calc = 0;
             L().PresIn = 300;
             L().PresOut = 150;
         },
         "pressure drop exceeds 40%", false, nullptr},
        {"reverse flow takes the outlet",
         [&] {
             L().Tot.Flow.Calc = -1;
             L().PresIn = 300;
             L().PresOut = 150;
         },
         "Warning! Line L13 pressure drop exceeds 40% of inlet.", true, nullptr},
        {"zero absolute upstream",
         [&] {
             L().PresIn = -Patm;
             L().PresOut = 0;
         },
         "pressure drop exceeds 40%", false, nullptr},
        {"dP/L over its limit", [&] { L().SizDPL = 19.9; },
         "Warning! Line L13 dP/L exceeds maximum (kPa/100m) = 19.9", true, nullptr},
        {"velocity coef max", [&] { L().SizVCMax = 10; },
         "Warning! Line L13 velocity coef exceeds maximum (m/s) = 2.53447", true, nullptr},
        {"velocity coef min", [&] { L().SizVCMin = 40; },
         "Warning! Line L13 velocity coef less than minimum (m/s) = 10.1379", true, nullptr},
        // L1 lies between the feed and FV-101: a case that shuts the valve leaves it the
        // valve's leak alone, slow by design.
        {"velocity coef min, the valve open",
         [&] {
             gPipe[1].SizVCMin = 1e4;
             gValve[1].Cv.Input = "85.3";
             gValve[1].Open.Input = "78.25";
         },
         "Warning! Line L1 velocity coef less than minimum (m/s) = ", true, nullptr},
        {"velocity coef min, the case shuts the valve",
         [&] {
             gPipe[1].SizVCMin = 1e4;
             gValve[1].Cv.Input = "85.3";
             gValve[1].Open.Input = "0";
             gValve[1].OpenCv = 0;
         },
         "Line L1 velocity coef less than minimum", false, nullptr},
        {"no density, no velocity coef check",
         [&] {
             L().Tot.DenAvg = 0;
             L().SizVCMax = 10;
         },
         "Line L13 velocity coef", false, nullptr},
        {"inlet velocity", [&] { L().SizVelMax = 4; },
         "Warning! Line L13 inlet velocity exceeds maximum (m/s) = 4.3451  4.0", true, nullptr},
        // A British project's words name its own units, the figures in them: 4.3451 m/s and
        // 4 m/s in ft/s, a limit of 19.9 kPa/100m in psi/100ft (0.0442075 psi/100ft each).
        {"inlet velocity in ft/s",
         [&] {
             UnitsVel = "ft/s";
             L().SizVelMax = 4;
         },
         "Warning! Line L13 inlet velocity exceeds maximum (ft/s) = 14.2556  13.1234", true,
         nullptr},
        {"dP/L over its limit in psi/100ft",
         [&] {
             UnitsdPL = "psi/100ft";
             L().SizDPL = 19.9;
         },
         "Warning! Line L13 dP/L exceeds maximum (psi/100ft) = 0.879729", true, nullptr},
        {"reverse outlet velocity", [&] { L().VelOut = -150; },
         "Warning! Line L13 outlet velocity exceeds maximum (m/s) = 150.0  100.0", true, nullptr},
        {"sonic within 0.1 %", [&] { L().VelSonic = L().VelIn / 1.0005; }, "sonic", false,
         [&] { return &L().Color; }},
        {"sonic at inlet", [&] { L().VelSonic = 4; },
         "Error! Line L13 inlet velocity exceeds sonic velocity (m/s) = 4.3451  4.0", true,
         [&] { return &L().Color; }},
        {"reverse flow over sonic",
         [&] {
             L().VelSonic = 4;
             L().VelOut = -5;
         },
         "Error! Line L13 outlet velocity exceeds sonic velocity (m/s) = 5.0  4.0", true,
         [&] { return &L().Color; }},
        {"isothermal gas past its choking point", [&] { isothermalGas(371.27); },
         "Warning! Line L13 outlet velocity exceeds isothermal sonic velocity (m/s) = 371.27  "
         "370.897: its exit lies past the point where isothermal flow chokes, which the sonic "
         "velocity method Adiabatic lets it pass.",
         true, nullptr},
        {"isothermal gas within 0.1 % of its choking point", [&] { isothermalGas(371.26); },
         "isothermal sonic velocity", false, nullptr},
        {"reverse isothermal gas leaves by its inlet",
         [&] {
             isothermalGas(-20);
             L().Tot.Flow.Calc = -2;
             L().VelIn = -400;
         },
         "Warning! Line L13 inlet velocity exceeds isothermal sonic velocity (m/s) = 400.0", true,
         nullptr},
        {"gas beyond its own sonic velocity is an error already",
         [&] {
             isothermalGas(430);
             L().VelIn = 10;
         },
         "isothermal sonic velocity", false, nullptr},
        {"gas under the incompressible method",
         [&] {
             isothermalGas(400);
             MethodCompFlow = "Incompressible";
         },
         "isothermal sonic velocity", false, nullptr},
        {"length below elevation", [&] { L().Geom.Len = 1.9; },
         "Warning! Line L13 length less than elevation change.", true, nullptr},
        // L13 carries 2 t/h: a last step above 2 kg/h has not settled.
        {"last step over 0.1 % of the flow", [&] { L().FlowStep = 0.0021; },
         "Warning! Line L13 flow not settled, last iteration changed it by (%) = 0.105", true,
         nullptr},
        {"last step within 0.1 %", [&] { L().FlowStep = 0.0019; }, "not settled", false, nullptr},
        {"reverse flow's step",
         [&] {
             L().Tot.Flow.Calc = -2;
             L().FlowStep = 0.01;
         },
         "Warning! Line L13 flow not settled, last iteration changed it by (%) = 0.5", true,
         nullptr},
        {"flow taken to 0",
         [&] {
             L().Tot.Flow.Calc = 0;
             L().FlowStep = 0.5;
         },
         "Warning! Line L13 flow not settled, last iteration changed it by (%) = 100.0", true,
         nullptr},
        {"step of no flow below a gram an hour",
         [&] {
             L().Tot.Flow.Calc = 0;
             L().FlowStep = 1e-7;
         },
         "not settled", false, nullptr},
        {"pump vapour", [] { gPipe[2].LFAvg = 0.9999; },
         "Error! Pump P-101 inlet or outlet has vapor fraction.", true,
         [] { return &gPump[1].Color; }},
        {"pump negative head", [] { gPump[1].DP.Calc = -5; },
         "Warning! Pump P-101 has negative head in direction of flow.", true,
         [] { return &gPump[1].Color; }},
        // Its own nozzles: the suction line's end (L6 out) and the discharge line's start (L7
        // in). A discharge line that condenses along its length leaves the machine dry.
        {"compressor liquid at its suction",
         [] {
             gPipe[6].LFOut = 0.0001;
             gPipe[6].LFAvg = 0.00005;
         },
         "Error! Compressor K-101 inlet or outlet has liquid fraction.", true,
         [] { return &gComp[1].Color; }},
        {"compressor liquid at its discharge",
         [] {
             gPipe[7].LFIn = 0.0001;
             gPipe[7].LFAvg = 0.00005;
         },
         "Error! Compressor K-101 inlet or outlet has liquid fraction.", true,
         [] { return &gComp[1].Color; }},
        {"liquid only beyond the compressor's ends",
         [] {
             gPipe[6].LFIn = 0.2;
             gPipe[7].LFOut = 0.3;
             gPipe[6].LFAvg = 0.1;
             gPipe[7].LFAvg = 0.15;
         },
         "has liquid fraction", false, [] { return &gComp[1].Color; }},
        {"compressor negative head, no colour", [] { gComp[1].DP.Calc = -5; },
         "Warning! Compressor K-101 has negative head in direction of flow.", true, nullptr},
        {"valve at 100 %", [] { gValve[1].OpenCv = 100; }, "more than 100 % open", false,
         [] { return &gValve[1].Color; }},
        {"valve over 100 %", [] { gValve[1].OpenCv = 100.01; },
         "Warning! Valve FV-101 more than 100 % open.", true, [] { return &gValve[1].Color; }},
        // The rating found no Cv that passes the flow: the valve would have to open further.
        {"valve that no Cv passes",
         [] {
             gValve[1].Fp2 = 0;
             gValve[1].OpenCv = 0;
         },
         "Warning! Valve FV-101 more than 100 % open.", true, [] { return &gValve[1].Color; }},
        {"valve without flow",
         [] {
             gValve[1].Fp2 = 0;
             gValve[1].OpenCv = 0;
             gValve[1].W = 0;
         },
         "more than 100 % open", false, [] { return &gValve[1].Color; }},
        // NPSH available against required, where the run worked out the available one.
        {"pump NPSH below required",
         [] {
             gPump[1].NPSHA.Calc = -1.12;
             gPump[1].NPSHR.Calc = 3.29;
         },
         "Warning! Pump P-101 NPSH available less than required (m) = -1.12  3.29", true,
         [] { return &gPump[1].Color; }},
        // A British project says them in feet, as its NPSH page does (-1.12 m and 3.29 m).
        {"pump NPSH below required in feet",
         [] {
             UnitsLen = "ft";
             gPump[1].NPSHA.Calc = -1.12;
             gPump[1].NPSHR.Calc = 3.29;
         },
         "Warning! Pump P-101 NPSH available less than required (ft) = -3.67454  10.794", true,
         [] { return &gPump[1].Color; }},
        {"pump NPSH at required", [] { gPump[1].NPSHA.Calc = gPump[1].NPSHR.Calc; },
         "NPSH available", false, [] { return &gPump[1].Color; }},
        {"pump NPSH typed, no source",
         [] {
             gPump[1].NPSHTank = 0;
             gPump[1].NPSHA.Input = "1";
             gPump[1].NPSHA.Calc = 1;
         },
         "Warning! Pump P-101 NPSH available less than required (m) = 1.0  3.1", true,
         [] { return &gPump[1].Color; }},
        {"pump without an NPSH source",
         [] {
             gPump[1].NPSHTank = 0;
             gPump[1].NPSHA.Calc = 0;
         },
         "NPSH available", false, [] { return &gPump[1].Color; }},
        {"pump with reverse flow has no NPSH available",
         [] {
             gPump[1].W = -36;
             gPump[1].NPSHA.Calc = 0;
         },
         "NPSH available", false, [] { return &gPump[1].Color; }},
        // A rise not taken from the curve against the curve: the fixture's two points, 30 m3/h
        // at 70 m and 50 m3/h at 60 m, give 65 m at 40 m3/h by hand, of which 5 % is 3.25 m.
        {"pump head 5 % above its curve", at(40, 68.25), "operating head", false, nullptr},
        {"pump head beyond 5 % above its curve", at(40, 68.26),
         "Warning! Pump P-101 operating head lies 5.0 % above its curve at 40.0 m3/h (m) = 68.26  "
         "65.0",
         true, nullptr},
        {"pump head 5 % below its curve", at(40, 61.75), "operating head", false, nullptr},
        {"pump head beyond 5 % below its curve", at(40, 61.74),
         "Warning! Pump P-101 operating head lies 5.0 % below its curve at 40.0 m3/h (m) = 61.74  "
         "65.0",
         true, nullptr},
        {"pump head off the curve its rise is taken from",
         [&] {
             gPump[1].DP.Input = "C";
             at(40, 80)();
         },
         "operating head", false, nullptr},
        {"pump head off the curve the run makes at case 1",
         [&] {
             gPump[1].CurC1 = 1;
             at(40, 80)();
         },
         "operating head", false, nullptr},
        {"pump at its curve's last flow", at(50, 60), "Pump P-101 operating", false, nullptr},
        {"pump beyond its curve's flows", [] { gPump[1].QAct = 50.01; },
         "Warning! Pump P-101 operating flow (m3/h) = 50.01 lies outside its curve's flows, 30.0 "
         "to 50.0.",
         true, nullptr},
        // A compressor's rise is held to its curve as a pump's: 200 m3/h at 3300 m and 300 m3/h
        // at 2900 m give 3160 m at its 235 m3/h, 340 m (10.76 %) under its 3500 m.
        {"compressor head beyond 5 % above its curve",
         [] {
             CompRec& k = gComp[1];
             k.CurNP = 2;
             k.CurQ[1].Calc = 200, k.CurH[1].Calc = 3300;
             k.CurQ[2].Calc = 300, k.CurH[2].Calc = 2900;
             k.HAct = 3500;
         },
         "Warning! Compressor K-101 operating head lies 10.8 % above its curve at 235.0 m3/h (m) = "
         "3,500.0  3,160.0",
         true, nullptr},
        {"valve without flow",
         [] {
             gPipe[1].Tot.Flow.Calc = 0;
             gValve[1].DP.Calc = -5;
         },
         "negative dP", false, [] { return &gValve[1].Color; }},
        // A liquid valve's drop against its choked drop, at the edge and just within it.
        {"liquid valve at its choked drop, 2Phase", [&] { liquidValve(115.91, "2Phase"); },
         "Warning! Valve FV-101 liquid drop (115.91 kPa) reaches its choked drop by IEC "
         "60534-2-1 (115.91 kPa) at the vapour pressure 374.8 kPag, and the control valve "
         "liquid choked method, 2Phase, does not limit its flow (FL does).",
         true, nullptr},
        {"liquid valve within its choked drop flashes, 2Phase",
         [&] { liquidValve(115.9098, "2Phase"); },
         "Warning! Valve FV-101 liquid flashes: its saturation pressure (374.8 kPag) lies above "
         "its outlet pressure (364.09 kPag), and the control valve liquid choked method, "
         "2Phase, does not test the flow for choking.",
         true, nullptr},
        {"liquid valve within its choked drop, no flashing",
         [&] {
             liquidValve(100, "2Phase");
             gValve[1].Psat.Calc = gValve[1].Psat.Calc - 20;
             gValve[1].Psat.Input = "354.8";
         },
         "Valve FV-101 liquid", false, nullptr},
        {"liquid valve without a typed vapour pressure, 2Phase",
         [&] {
             liquidValve(400, "2Phase");
             gValve[1].Psat.Input.clear();
             gValve[1].PsatFrom = kPvInlet;
         },
         "Valve FV-101 liquid", false, nullptr},
        // 2Phase reads no FL: one beyond its bounds gives no choked drop to compare with (FL
        // -0.9 would give 0.9's, FL 0 a drop of 0 that every drop reaches).
        {"liquid valve with FL 0 within any drop, 2Phase",
         [&] {
             liquidValve(100, "2Phase");
             gValve[1].FL = 0;
         },
         "Valve FV-101 liquid", false, nullptr},
        {"liquid valve with a negative FL flashes, 2Phase",
         [&] {
             liquidValve(115.91, "2Phase");
             gValve[1].FL = -0.9;
         },
         "Warning! Valve FV-101 liquid flashes: its saturation pressure (374.8 kPag) lies above "
         "its outlet pressure (364.09 kPag)",
         true, nullptr},
        {"liquid valve with FL just above 1, 2Phase",
         [&] {
             liquidValve(400, "2Phase");
             gValve[1].FL = 1.0000001;
         },
         "Valve FV-101 liquid drop", false, nullptr},
        {"liquid valve with Pcritical at zero absolute, 2Phase",
         [&] {
             liquidValve(400, "2Phase");
             gValve[1].Pcrit = gValve[1].PcritCalc = -Patm;
         },
         "Valve FV-101 liquid drop", false, nullptr},
        {"two-phase valve, 2Phase",
         [&] {
             liquidValve(400, "2Phase");
             gValve[1].LF = 0.98;
         },
         "Valve FV-101 liquid", false, nullptr},
        {"liquid valve choked, FL", [&] { liquidValve(120, "FL"); },
         "Warning! Valve FV-101 liquid flow is choked: its drop (120.0 kPa) reaches its choked "
         "drop by IEC 60534-2-1 (115.91 kPa) at the vapour pressure 374.8 kPag, typed.",
         true, nullptr},
        {"liquid valve not choked, FL", [&] { liquidValve(115.9098, "FL"); }, "Valve FV-101 liquid",
         false, nullptr},
        // The vapour pressure of the inlet liquid's composition, as the run took it.
        {"liquid valve choked, FL, the fluid's",
         [&] {
             liquidValve(120, "FL");
             gValve[1].Psat.Input.clear();
             gValve[1].PsatFrom = kPvBubble;
         },
         "Warning! Valve FV-101 liquid flow is choked: its drop (120.0 kPa) reaches its choked "
         "drop by IEC 60534-2-1 (115.91 kPa) at the vapour pressure 374.8 kPag, the bubble "
         "point of its inlet liquid.",
         true, nullptr},
        // Above the inlet pressure the liquid flashed before the valve; the test took the
        // inlet's: 0.81 x 581.325 x (1 - 0.9204020) = 37.48056 kPa (FF at PvPc 0.02).
        {"liquid valve below its vapour pressure, FL",
         [&] {
             liquidValve(120, "FL");
             gValve[1].Psat.Input = "480.001";
             gValve[1].Psat.Calc = 480.001;
         },
         "Warning! Valve FV-101 liquid at its inlet (480.0 kPag) lies below its vapour pressure "
         "(480.001 kPag, typed): it cannot reach the valve as a liquid; the FL test takes the "
         "vapour pressure as the inlet pressure.",
         true, nullptr},
        {"liquid valve choked above its vapour pressure, FL",
         [&] {
             liquidValve(120, "FL");
             gValve[1].Psat.Input = "480.001";
             gValve[1].Psat.Calc = 480.001;
         },
         "Warning! Valve FV-101 liquid flow is choked: its drop (120.0 kPa) reaches its choked "
         "drop by IEC 60534-2-1 (37.4806 kPa) at the vapour pressure taken as its inlet "
         "pressure, 480.0 kPag.",
         true, nullptr},
        {"liquid valve at its vapour pressure, FL",
         [&] {
             liquidValve(120, "FL");
             gValve[1].Psat.Input = "480";
             gValve[1].Psat.Calc = 480;
         },
         "lies below its vapour pressure", false, nullptr},
        // Nothing gave the liquid a vapour pressure: tested at none, 0 absolute, the bound at
        // which it passes the most, and that is said.
        {"liquid valve without a vapour pressure, FL",
         [&] {
             liquidValve(120, "FL");
             gValve[1].Choke = 0;
             gValve[1].Psat.Input.clear();
             gValve[1].Psat.Calc = -Patm;
             gValve[1].PsatFrom = kPvMissing;
         },
         "Warning! Valve FV-101 liquid flow is tested for choking at a vapour pressure of 0 "
         "absolute, the most the valve can pass: the FL test needs the liquid's vapour "
         "pressure, and none is typed nor given by a composition of its inlet line.",
         true, nullptr},
        // Why nothing gave one, as the run found it.
        {"liquid valve without a vapour pressure, FL, why",
         [&] {
             liquidValve(120, "FL");
             gValve[1].Choke = 0;
             gValve[1].Psat.Input.clear();
             gValve[1].Psat.Calc = -Patm;
             gValve[1].PsatFrom = kPvMissing;
             gValve[1].PsatWhy =
                 "none is typed nor given by its inlet line L1: the flash finds "
                 "no bubble point of its composition at 60.0 C";
         },
         "Warning! Valve FV-101 liquid flow is tested for choking at a vapour pressure of 0 "
         "absolute, the most the valve can pass: the FL test needs the liquid's vapour "
         "pressure, and none is typed nor given by its inlet line L1: the flash finds no bubble "
         "point of its composition at 60.0 C.",
         true, nullptr},
        // A vapour pressure at the critical pressure: FF's ratio reaches 1, which is said.
        {"liquid valve at its critical pressure, FL",
         [&] {
             liquidValve(120, "FL");
             gValve[1].PcritCalc = 374.8;
         },
         "Warning! Valve FV-101 vapour pressure (374.8 kPag, typed) lies at or above its critical "
         "pressure (374.8 kPag), where no liquid boils: the FL test takes FF of IEC 60534-2-1 at "
         "their ratio of 1, at most.",
         true, nullptr},
        {"liquid valve just below its critical pressure, FL",
         [&] {
             liquidValve(120, "FL");
             gValve[1].PcritCalc = 374.8001;
         },
         "critical pressure", false, nullptr},
        {"valve negative dP", [] { gValve[1].DP.Calc = -5; },
         "Warning! Valve FV-101 has negative dP in direction of flow.", true,
         [] { return &gValve[1].Color; }},
        {"check valve IDs", [] { gPipe[8].Geom.ID.Calc = 0.05; },
         "Warning! Check valve CV-1 inlet and outlet pipe IDs differ.", true, nullptr},
        {"orifice negative dP", [] { gPipe[8].Tot.Flow.Calc = -3; },
         "Warning! Flow orifice FE-101 has negative dP in direction of flow.", true,
         [] { return &gFO[1].Color; }},
        {"exchanger negative dP", [] { gHX[1].DP.Calc = -1; },
         "Warning! Exchanger E-101 has negative dP in direction of flow.", true,
         [] { return &gHX[1].Color; }},
        {"misc IDs within 0.01 m", [] { gPipe[11].Geom.ID.Calc = 0.1122; }, "Miscellaneous equip",
         false, nullptr},
        {"misc IDs", [] { gPipe[11].Geom.ID.Calc = 0.1123; },
         "Warning! Miscellaneous equip S-101 inlet and outlet pipe IDs differ.", true, nullptr},
        {"medium below heavy", [] { gVessel[1].LevM.Level.Calc = 0.2; },
         "Warning! Vessel D1 - Medium level below Heavy level.", true, nullptr},
        {"medium layer without density",
         [] {
             gVessel[1].LevM.Den = 0;
             gVessel[1].LevM.Level.Calc = 0.2;
         },
         "Medium level below", false, nullptr},
        {"light below medium",
         [] {
             gVessel[1].LevL.Den = 700;
             gVessel[1].LevL.Level.Calc = 1;
         },
         "Warning! Vessel D1 - Light level below Medium/Heavy level.", true, nullptr},
        {"choked expander", [] { gExpand[1].Choke = -1; },
         "Warning! Choked flow through expander R1", true, [] { return &gExpand[1].Color; }},
        {"choked feed", [] { gFeed[1].Choke = -1; }, "Warning! Choked flow through Feed F1", true,
         [] { return &gFeed[1].Color; }},
        {"tee manifold IDs", [] { gPipe[4].Geom.ID.Calc = 0.2; },
         "Error! Tee T1 manifold pipe IDs differ.", true, nullptr},
        {"tee branch takes no part", [] { gPipe[5].Geom.ID.Calc = 0.2; }, "manifold pipe IDs",
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPlant();
        quiet();
        for (auto* colour : {&gPump[1].Color, &gComp[1].Color, &gValve[1].Color, &gFO[1].Color,
                             &gHX[1].Color, &gExpand[1].Color, &gFeed[1].Color})
            *colour = kNoColour;
        ColourOnError = 255;
        c.change();
        const std::string text = Section([](HReport& r) {
            MarkReportedFindings(r.caseNo);
            ReportWarnings(r);
        });
        EXPECT_EQ(text.find(c.message) != std::string::npos, c.expected) << text;
        if (c.colour) {
            EXPECT_EQ(*c.colour(), c.expected ? 255 : kNoColour);
        }
    }
}

TEST_F(ReportTest, NetworkWithoutFindingsStillGetsItsSection) {
    NewProject();
    SetUnitSet(Units);
    gTitle.Date = "12 Dec 26";
    const std::string text = Section([](HReport& r) { ReportWarnings(r); });
    const std::string tail = "WARNINGS & ERRORS" + std::string(62, ' ') +
                             "Date: 12 Dec 26    \\par \r\n" + std::string(150, '=') +
                             " \\par \r\n" + " \\par \r\n \\par \r\n \\par \r\n \\par \r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// A tee leg without a line leaves its line and pressure cells blank.
TEST_F(ReportTest, TeeLegWithoutLineLeavesItsCellsBlank) {
    gTee[1].CLine = 0;
    gTee[1].BLine = 0;
    const std::string text = Section([](HReport& r) { ReportTeesVessels(r); });
    EXPECT_NE(text.find("\r\nT1         Split to drum" + std::string(25, ' ') + "Combined" +
                        std::string(32, ' ') + "1.0       1.0" + std::string(7, ' ') +
                        " \\par \r\n"
                        "                                                 Manifold  L4 "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Branch"), std::string::npos);
}

// The text lines of each page of a section as a word processor lays them out: every page
// break starts a page, the eight paragraphs of its header are passed over, and every other
// paragraph takes the lines its text needs on the page.
std::vector<int32_t> ParagraphLinesPerPage(const std::string& text, const RptPage& page) {
    std::vector<int32_t> pages;
    int32_t header = 0;
    std::string paragraph;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 5, "\\page") == 0) {
            pages.push_back(0);
            header = 8;
            at += 5;
        } else if (text.compare(at, 4, "\\par") == 0) {
            const size_t first = paragraph.find_first_not_of(' ');
            const size_t length =
                first == std::string::npos ? 0 : paragraph.find_last_not_of(' ') + 1 - first;
            if (header > 0)
                --header;
            else if (!pages.empty())
                pages.back() += page.LinesOf(length);
            paragraph.clear();
            at += 4;
        } else if (text[at] == '\\') {  // another control word (the header's page number)
            at = text.find(' ', at);
        } else {
            if (text[at] != '\r' && text[at] != '\n') paragraph += text[at];
            ++at;
        }
    }
    return pages;
}

// A long list of findings is laid out on pages as the other sections are: a message that
// would not fit below what the page holds starts a new page under the section's header, a
// message that wraps on a narrow page counts its lines, and no page is left while the next
// message fits.
TEST_F(ReportTest, WarningPagesHoldWhatFits) {
    AddCircuits(60);
    size_t messages = 0;
    for (int32_t i = 1; i <= nPipe; ++i) {
        gPipe[i].SizDPL = -1;     // dP/L over its limit
        gPipe[i].SizVelMax = -1;  // both velocities over theirs
    }
    struct Case {
        const char* paper;
        int32_t font, margin;
    };
    for (const Case c :
         {Case{"A4", 8, 680}, Case{"Letter", 7, 680}, Case{"A4", 9, 680}, Case{"A4", 14, 680}}) {
        SCOPED_TRACE(std::string(c.paper) + " " + std::to_string(c.font) + " pt");
        RptPaperSize = c.paper;
        RptFontSize = c.font;
        RptPaperMargin = c.margin;
        const RptPage page = ReportPage();
        const std::string text = Section([](HReport& r) { ReportWarnings(r); });
        const std::vector<int32_t> lines = ParagraphLinesPerPage(text, page);
        ASSERT_GE(lines.size(), 3u);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i], page.lines) << "page " << i + 1;
            // Left only when an empty line and the next message, of at most two lines here,
            // did not fit.
            if (i + 1 < lines.size()) {
                EXPECT_GT(lines[i], page.lines - 3) << "page " << i + 1;
            }
        }
        // Every finding is written, whatever the pages.
        const size_t found = Count(text, "Warning! Line ");
        if (messages == 0) messages = found;
        EXPECT_EQ(found, messages);
        EXPECT_GE(found, 3u * 74u);
    }
}

}  // namespace
}  // namespace nolv::hreport_test
