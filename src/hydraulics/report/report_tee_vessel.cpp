// T-PIECE SUMMARY and VESSEL SUMMARY: every tee with its three legs, every vessel with its
// fluid layers and connected nozzles.

#include <string>

#include "hydraulics/report/report_sections.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/tee_rec.h"
#include "model/vessel_rec.h"
#include "shared/format_num.h"
#include "shared/units.h"

namespace nolv {

namespace {

// Used for pressures and for pressure differences alike, which works because the conversion is a
// pure factor without an offset.
std::string Pres(double v) {
    return RptConv(v, "kPag", UnitsPres);
}
std::string Len(double v) {
    return RptConv(v, "m", UnitsLen);
}

// One leg of a tee: the cells that name a line stay blank where the leg has none.
void TeeLeg(RptWriter& w, const TeeRec& t, const char* service, int32_t line, int32_t noz,
            const std::string* spacing, const std::string& kc, const std::string& qqc,
            const std::string& aac) {
    // Starts at column 50, so the combined leg can continue the line that already holds the tee's
    // number and name. The other legs begin on a line of their own.
    w.Tab(50).Text(service);
    w.Tab(60);
    if (line > 0) w.Text(LineNumber(line), 8);
    // A null spacing leaves the cell blank; only the manifold leg passes one.
    if (spacing) w.Tab(70).Text(*spacing);
    w.Tab(80).Text(kc).Tab(90).Text(qqc).Tab(100).Text(aac).Tab(110);
    // The nozzle number is the index into the tee's pressures, so anything outside 1 to 3 leaves
    // the cell blank instead of reading past the legs.
    if (line > 0 && noz >= 1 && noz <= 3) w.Text(RptDisp(t.Pres[noz], "kPag", UnitsPres, 3, 9));
    w.Par();
}

void TeeSummary(HReport& r) {
    // Returns before the header, so a network without tees gets no empty page for this section.
    if (nTee <= 0) return;
    RptWriter& w = r.w;
    r.Header("T-PIECE SUMMARY");
    w.Par();
    w.Text("Number").Tab(12).Text("Description").Tab(50).Text("Service").Tab(60).Text("Line");
    w.Tab(70).Text("Spacing").Tab(80).Text("Kc").Tab(90).Text("Q/Qc").Tab(100).Text("A/Ac");
    w.Tab(110).Text("Pressure").Par();
    w.Tab(12)
        .Tab(50)
        .Tab(60)
        .Tab(70)
        .Text("L/ID")
        .Tab(80)
        .Tab(90)
        .Tab(100)
        .Tab(110)
        .Text(UnitsPres)
        .Par();
    w.Par();
    auto fn = [](double v) { return FormatNum(v, 3, 9); };
    for (int32_t i = 1; i <= nTee; ++i) {
        const TeeRec& t = gTee.at(i);
        w.Text(t.Number, 10).Tab(12).Text(t.Name, 36);
        // The combined leg is written even when it has no line. It is the reference of the ratios,
        // so Q/Qc and A/Ac are a fixed 1.0 and Kc is blank.
        TeeLeg(w, t, "Combined", t.CLine, t.CNoz, nullptr, "", "1.0", "1.0");
        if (t.MLine != 0) {
            // Kept in a named string because TeeLeg takes the spacing by pointer, where null
            // stands for no value.
            const std::string spac = fn(t.Spac);
            TeeLeg(w, t, "Manifold", t.MLine, t.MNoz, &spac, fn(t.KcM.Calc), fn(t.QQcM),
                   fn(t.AAcM));
        }
        if (t.BLine != 0)
            TeeLeg(w, t, "Branch", t.BLine, t.BNoz, nullptr, fn(t.KcB.Calc), fn(t.QQcB),
                   fn(t.AAcB));
        w.Par();
    }
}

// Writes one line per nozzle that has a pipe line. The caller has left the "Nozzles" label open,
// so the first nozzle found completes that line and the rest follow below it.
void Nozzles(RptWriter& w, const VesselRec& v, bool inlet) {
    const auto& nozzles = inlet ? v.NozIn : v.NozOut;
    for (int32_t k = 1; k <= 4; ++k) {
        const PortRec& n = nozzles[k];
        if (n.Line == 0) continue;
        w.Tab(27).Text(LineNumber(n.Line), 8);
        w.Tab(80).Text(Len(n.RelElev));
        w.Tab(90).Text(Pres(n.RelPres));
        w.Tab(100).Text(Pres(n.DPLevel));
        w.Tab(110).Text(Pres(n.DPInlet));
        // Both cases are upstream minus downstream. An inlet line ending at 210 into a vessel at
        // 200 gives 10; the same vessel feeding a line that starts at 195 gives 5.
        w.Tab(120).Text(
            Pres(inlet ? LinePresOut(n.Line) - v.Pres.Calc : v.Pres.Calc - LinePresIn(n.Line)));
        w.Par();
    }
}

void VesselSummary(HReport& r) {
    if (nVessel <= 0) return;
    RptWriter& w = r.w;
    // The nozzle columns from Rel Pres to dP total are headed with the absolute form of the unit;
    // only the vessel's own pressure is headed with the unit as set.
    const std::string pa = UnitsAbs(UnitsPres);
    r.Header("VESSEL SUMMARY");
    w.Par();
    w.Text("Number").Tab(12).Text("Description").Tab(50).Text("Elevation").Tab(60).Text("Density");
    w.Tab(70)
        .Text("Level")
        .Tab(80)
        .Text("Rel Elev")
        .Tab(90)
        .Text("Rel Pres")
        .Tab(100)
        .Text("dP level");
    w.Tab(110).Text("dP inlet").Tab(120).Text("dP total").Tab(130).Text("Pres").Par();
    w.Tab(12).Tab(50).Text(UnitsLen).Tab(60).Text(UnitsDen).Tab(70).Text(UnitsLen).Tab(80).Text(
        UnitsLen);
    w.Tab(90)
        .Text(pa)
        .Tab(100)
        .Text(pa)
        .Tab(110)
        .Text(pa)
        .Tab(120)
        .Text(pa)
        .Tab(130)
        .Text(UnitsPres)
        .Par();
    w.Par();
    for (int32_t i = 1; i <= nVessel; ++i) {
        const VesselRec& v = gVessel.at(i);
        w.Text(v.Number, 10).Tab(12).Text(v.Name, 36).Tab(50).Text(Len(v.Elev));
        w.Tab(130).Text(Pres(v.Pres.Calc)).Par();
        // The entries point into the vessel's record rather than copying the layers, and their
        // order, light to heavy, is the order printed.
        const struct {
            const char* label;
            const LevelRec* lev;
        } layers[] = {
            {"Fluid:Light", &v.LevL}, {"      Medium", &v.LevM}, {"      Heavy", &v.LevH}};
        for (const auto& l : layers) {
            w.Tab(13).Text(l.label).Tab(60).Text(RptConv(l.lev->Den, "kg/m3", UnitsDen));
            w.Tab(70).Text(Len(l.lev->Level.Calc)).Par();
        }
        // The label has no line end of its own. Even the longer "Nozzles Out: ", 13 characters
        // from column 13, ends at 25, ahead of the line number's stop at 27.
        w.Tab(13).Text("Nozzles In: ");
        Nozzles(w, v, true);
        w.Tab(13).Text("Nozzles Out: ");
        Nozzles(w, v, false);
        w.Par();
    }
    w.Par();
    w.Text(
         "NOTES - (1) dP Inlet for Feed, Products and Vessels represent pressure to velocity "
         "conversion only, not friction.")
        .Par();
}

}  // namespace

// Each summary writes its own header and drops out when its count is 0, so either can appear
// without the other.
void ReportTeesVessels(HReport& r) {
    TeeSummary(r);
    VesselSummary(r);
}

}  // namespace nolv
