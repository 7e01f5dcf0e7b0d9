// PIPE LINE REPORT: the lines side by side in groups of four, one 30-character column per
// line under a label column, each group on two pages: process data, pipe data, velocity,
// pressure drop and line sizing on the first; the two-phase blocks and the fittings on the
// second.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "hydraulics/report/report_sections.h"
#include "model/globals.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/rtf_text.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr int32_t kPerGroup = 4;
constexpr int32_t kUnitCol = 20;

using Cell = std::function<std::string(const PipeRec&)>;

class Group {
  public:
    Group(HReport& r, const std::vector<const PipeRec*>& lines) : r_(r), w_(r.w), lines_(lines) {}

    void FirstPage();
    void SecondPage();

  private:
    static int32_t X(size_t p) { return 30 * static_cast<int32_t>(p + 1); }

    void Rule();
    void Title(std::string_view label,
               const std::function<const std::string&(const PipeRec&)>& text);
    // The block title and, in every line column, sub-headings at offsets from the column.
    struct Sub {
        int32_t at;
        std::string_view text;
    };
    void Heading(std::string_view label, std::initializer_list<Sub> subs = {});
    void Label(std::string_view label, const std::string* unit);
    void Single(std::string_view label, const std::string* unit, const Cell& cell);
    void Triple(std::string_view label, const std::string* unit, const Cell& avg, const Cell& in,
                const Cell& out);
    void Pair(std::string_view label, const std::string& unit, const Cell& first,
              const Cell& second, int32_t at = 15, std::string_view sep = {});
    void Head();

    void ProcessData();
    void PipeData();
    void TwoPhase();
    void Fittings();

    HReport& r_;
    RptWriter& w_;
    const std::vector<const PipeRec*>& lines_;
};

void Group::Rule() {
    w_.Text(std::string(29, '-'));
    for (size_t p = 0; p < lines_.size(); ++p) w_.Tab(X(p)).Text(std::string(30, '-'));
    w_.Par();
}

void Group::Title(std::string_view label,
                  const std::function<const std::string&(const PipeRec&)>& text) {
    w_.Text(label);
    for (size_t p = 0; p < lines_.size(); ++p) w_.Tab(X(p)).Text("| ").Text(text(*lines_[p]), 27);
    w_.Par();
}

void Group::Heading(std::string_view label, std::initializer_list<Sub> subs) {
    w_.Text(label);
    for (size_t p = 0; p < lines_.size(); ++p) {
        w_.Tab(X(p)).Text("| ");
        for (const Sub& s : subs) w_.Tab(X(p) + s.at).Text(s.text);
    }
    w_.Par();
}

void Group::Label(std::string_view label, const std::string* unit) {
    w_.Text(label);
    if (unit) w_.Tab(kUnitCol).Text(*unit);
}

void Group::Single(std::string_view label, const std::string* unit, const Cell& cell) {
    Label(label, unit);
    for (size_t p = 0; p < lines_.size(); ++p) w_.Tab(X(p)).Text("| ").Text(cell(*lines_[p]));
    w_.Par();
}

void Group::Triple(std::string_view label, const std::string* unit, const Cell& avg, const Cell& in,
                   const Cell& out) {
    Label(label, unit);
    for (size_t p = 0; p < lines_.size(); ++p) {
        const PipeRec& l = *lines_[p];
        w_.Tab(X(p)).Text("| ").Text(avg(l));
        w_.Tab(X(p) + 11).Text(in(l));
        w_.Tab(X(p) + 20).Text(out(l));
    }
    w_.Par();
}

void Group::Pair(std::string_view label, const std::string& unit, const Cell& first,
                 const Cell& second, int32_t at, std::string_view sep) {
    Label(label, &unit);
    for (size_t p = 0; p < lines_.size(); ++p) {
        const PipeRec& l = *lines_[p];
        w_.Tab(X(p)).Text("| ").Text(first(l));
        w_.Tab(X(p) + at).Text(sep).Text(second(l));
    }
    w_.Par();
}

void Group::Head() {
    Rule();
    Title("Line number", [](const PipeRec& l) -> const std::string& { return l.Number; });
    Title("Line name", [](const PipeRec& l) -> const std::string& { return l.Name; });
    Rule();
}

// Cells converted from an internal unit, FormatNum(digits, width).
Cell Conv(double PipeRec::*f, const char* from, const std::string& to, int32_t d, int32_t m) {
    return [f, from, to, d, m](const PipeRec& l) { return RptDisp(l.*f, from, to, d, m); };
}
template <class Part>
Cell Conv(Part PipeRec::*part, double Part::*f, const char* from, const std::string& to, int32_t d,
          int32_t m) {
    return [part, f, from, to, d, m](const PipeRec& l) {
        return RptDisp(l.*part.*f, from, to, d, m);
    };
}
// Cells as stored.
Cell Raw(double PipeRec::*f, int32_t d, int32_t m) {
    return [f, d, m](const PipeRec& l) { return FormatNum(l.*f, d, m); };
}
template <class Part>
Cell Raw(Part PipeRec::*part, double Part::*f, int32_t d, int32_t m) {
    return [part, f, d, m](const PipeRec& l) { return FormatNum(l.*part.*f, d, m); };
}
Cell Temp(double PipeRec::*f) {
    return [f](const PipeRec& l) { return FormatNum(UnitsTFunc(l.*f, "C", UnitsTemp), 3, 8); };
}

void Group::ProcessData() {
    static const std::string kWt = "wt", kCP = "cP";
    const std::string& den = UnitsDen;
    Heading("PROCESS DATA", {{2, "AVG"}, {11, "IN"}, {20, "OUT"}});
    Triple(" Temperature", &UnitsTemp, Temp(&PipeRec::TempAvg), Temp(&PipeRec::TempIn),
           Temp(&PipeRec::TempOut));
    Triple(" Pressure", &UnitsPres, Conv(&PipeRec::PresAvg, "kPag", UnitsPres, 4, 8),
           Conv(&PipeRec::PresIn, "kPag", UnitsPres, 4, 8),
           Conv(&PipeRec::PresOut, "kPag", UnitsPres, 4, 8));
    Triple(" Liq Fraction", &kWt, Raw(&PipeRec::LFAvg, 3, 8), Raw(&PipeRec::LFIn, 3, 8),
           Raw(&PipeRec::LFOut, 3, 8));
    Single(" Total-Flow", &UnitsFlow,
           [](const PipeRec& l) { return RptDisp(l.Tot.Flow.Calc, "t/h", UnitsFlow, 4, 9); });
    Triple("       Dens-NS", &den, Conv(&PipeRec::Tot, &PipeTotRec::DenAvg, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Tot, &PipeTotRec::DenIn, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Tot, &PipeTotRec::DenOut, "kg/m3", den, 3, 8));
    Single("            Elev", &den, Conv(&PipeRec::Tot, &PipeTotRec::DenElev, "kg/m3", den, 3, 9));
    Single("       Visc-NS", &kCP, Raw(&PipeRec::Tot, &PipeTotRec::Visc, 3, 9));
    Single(" Vapor-Flow", &UnitsFlow,
           Conv(&PipeRec::Vap, &PipeVapRec::Flow, "t/h", UnitsFlow, 4, 9));
    Triple("       Density", &den, Conv(&PipeRec::Vap, &PipeVapRec::DenAvg, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Vap, &PipeVapRec::DenIn, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Vap, &PipeVapRec::DenOut, "kg/m3", den, 3, 8));
    Triple("       Visc", &kCP, Raw(&PipeRec::Vap, &PipeVapRec::ViscAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::ViscIn, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::ViscOut, 3, 8));
    Triple("       Mol wt", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::MWAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::MWIn, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::MWOut, 3, 8));
    Triple("       Z", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::ZAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::ZIn, 3, 8), Raw(&PipeRec::Vap, &PipeVapRec::ZOut, 3, 8));
    Triple("       Cp/Cv", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::KAvg, 3, 8),
           Raw(&PipeRec::Vap, &PipeVapRec::KIn, 3, 8), Raw(&PipeRec::Vap, &PipeVapRec::KOut, 3, 8));
    Single(" Liquid-Flow (wt)", &UnitsFlow,
           Conv(&PipeRec::Liq, &PipeLiqRec::Flow, "t/h", UnitsFlow, 4, 9));
    Single("        Flow (vol)", &UnitsFlowVol, [](const PipeRec& l) {
        return RptDisp(VolFlow(l.Liq.Flow, l.Liq.DenAvg), "m3/h", UnitsFlowVol, 4, 9);
    });
    Triple("        Density", &den, Conv(&PipeRec::Liq, &PipeLiqRec::DenAvg, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Liq, &PipeLiqRec::DenIn, "kg/m3", den, 3, 8),
           Conv(&PipeRec::Liq, &PipeLiqRec::DenOut, "kg/m3", den, 3, 8));
    Triple("        Visc", &kCP, Raw(&PipeRec::Liq, &PipeLiqRec::ViscAvg, 3, 8),
           Raw(&PipeRec::Liq, &PipeLiqRec::ViscIn, 3, 8),
           Raw(&PipeRec::Liq, &PipeLiqRec::ViscOut, 3, 8));
}

void Group::PipeData() {
    static const std::string kIn = "in";
    const std::string dpUnit = UnitsAbs(UnitsPres);
    Heading("PIPE DATA");
    Single(" Material", nullptr,
           [](const PipeRec& l) { return std::string(Utf8Left(l.Geom.Mat, 9)); });
    Single(" Size", &kIn, [](const PipeRec& l) {
        if (l.Geom.Sch != "ID") return l.Geom.Dia.Calc;
        const double f = UnitFactor("m");
        return FormatPattern(f == 0 ? 0 : l.Geom.ID.Calc * UnitFactor("in") / f, "#0.0#");
    });
    Single(" Length", &UnitsLen, Conv(&PipeRec::Geom, &PipeGeomRec::Len, "m", UnitsLen, 3, 9));
    Single(" Schedule", nullptr, [](const PipeRec& l) { return l.Geom.Sch; });
    Pair(
        " ID Flow/Hydr", UnitsID,
        [](const PipeRec& l) { return RptConv(l.Geom.ID.Calc, "m", UnitsID); },
        [](const PipeRec& l) { return RptConv(l.Geom.IDH.Calc, "m", UnitsID); }, 13, "/ ");
    Single(" Roughness (E-3)", &UnitsID,
           [](const PipeRec& l) { return RptDisp(l.Geom.Eps.Calc * 1000, "m", UnitsID, 3, 9); });
    Single(" Safety factor", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::Fac, 3, 9));
    Single(" Sum of elev's", &UnitsLen, Conv(&PipeRec::SElev, "m", UnitsLen, 3, 9));

    Heading("VELOCITY");
    Triple(" Velocity", &UnitsVel, Conv(&PipeRec::VelAvg, "m/s", UnitsVel, 3, 8),
           Conv(&PipeRec::VelIn, "m/s", UnitsVel, 3, 8),
           Conv(&PipeRec::VelOut, "m/s", UnitsVel, 3, 8));
    Single(" Sonic (Vap)", &UnitsVel,
           [](const PipeRec& l) { return RptConv(l.VelSonic, "m/s", UnitsVel); });

    Heading("PRESSURE DROP (In-Out)");
    Single(" Overall", &dpUnit,
           [](const PipeRec& l) { return RptDisp(l.PresIn - l.PresOut, "kPag", UnitsPres, 4, 9); });
    Single(" Friction", &dpUnit, Conv(&PipeRec::DPFric, "kPag", UnitsPres, 4, 9));
    Single(" Accel'n", &dpUnit, Conv(&PipeRec::DPAccel, "kPag", UnitsPres, 4, 9));
    Single(" Static", &dpUnit, Conv(&PipeRec::DPElev, "kPag", UnitsPres, 4, 9));
    Single(" dP/Length", &UnitsdPL, Conv(&PipeRec::DPL, "kPa/100m", UnitsdPL, 3, 9));

    Heading("LINE SIZING", {{2, "MAX/LARGER"}, {15, "MIN/SMALLER"}});
    Single(" dP/Length", &UnitsdPL, Conv(&PipeRec::SizDPL, "kPa/100m", UnitsdPL, 3, 9));
    Pair(" Velocity", UnitsVel, Conv(&PipeRec::SizVelMax, "m/s", UnitsVel, 3, 9),
         Conv(&PipeRec::SizVelMin, "m/s", UnitsVel, 3, 9));
    Pair(
        " VelCoef", UnitsVel,
        [](const PipeRec& l) {
            return RptDisp(VelCoef(l.SizVCMax, l.Tot.DenAvg), "m/s", UnitsVel, 3, 9);
        },
        [](const PipeRec& l) {
            return RptDisp(VelCoef(l.SizVCMin, l.Tot.DenAvg), "m/s", UnitsVel, 3, 9);
        });
    Pair(
        " Size-Larger/Small", kIn, [](const PipeRec& l) { return l.SizeLarge; },
        [](const PipeRec& l) { return l.SizeSmall; });
    Pair("      dP/Length", UnitsdPL, Conv(&PipeRec::DPLLarge, "kPa/100m", UnitsdPL, 3, 9),
         Conv(&PipeRec::DPLSmall, "kPa/100m", UnitsdPL, 3, 9));
    Pair("      Velocity", UnitsVel, Conv(&PipeRec::VelLarge, "m/s", UnitsVel, 3, 8),
         Conv(&PipeRec::VelSmall, "m/s", UnitsVel, 3, 8));
}

void Group::TwoPhase() {
    static const std::string kVol = "(vol)";
    Heading("LIQUID HOLDUP");
    Single(" Liquid Fraction", &kVol, [](const PipeRec& l) {
        return FormatNum(LVF(l.LFAvg, l.Vap.DenAvg, l.Liq.DenAvg), 3, 9);
    });
    Single(" Liquid Holdup(dP)", &kVol, Raw(&PipeRec::Tot, &PipeTotRec::Hup, 3, 9));
    Title("2-PHASE METHOD", [](const PipeRec& l) -> const std::string& { return l.MTP; });
    Heading("FLOW REGIME");
    Title(" Horizontal (Mandane)", [](const PipeRec& l) -> const std::string& { return l.RegH1; });
    Title(" Horizontal (Dukler)", [](const PipeRec& l) -> const std::string& { return l.RegH2; });
    Title(" Vertical Up (Fair)", [](const PipeRec& l) -> const std::string& { return l.RegV1; });
    Title(" Vertical Up (Dukler)", [](const PipeRec& l) -> const std::string& { return l.RegV2; });
    Title(" Vertical Down (Golan)", [](const PipeRec& l) -> const std::string& { return l.RegD; });
    Heading("HOMOGENEOUS/DUKLER/BEGGS");
    Single(" Reynolds No", nullptr, Raw(&PipeRec::Re, 3, 9));
    Single(" Friction factor", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::F, 4, 9));
    Single(" Friction factor (turb)", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::FT, 4, 9));
    Single(" ftp/fns", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::DukF, 4, 9));
    Single(" Dentp/Denns", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::DukDen, 3, 9));
    Heading("LOCKHART-M/CHENOWETH-M");
    Single(" Liquid-Re", nullptr, Raw(&PipeRec::Liq, &PipeLiqRec::LMRe, 3, 9));
    Single("        f", nullptr, Raw(&PipeRec::Liq, &PipeLiqRec::LMF, 4, 9));
    Single("        Psi/Psi^2", nullptr, Raw(&PipeRec::Liq, &PipeLiqRec::LMPsi, 4, 9));
    Single(" Vapor-Re", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::LMRe, 3, 9));
    Single("       f", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::LMF, 4, 9));
    Single("       Psi^2", nullptr, Raw(&PipeRec::Vap, &PipeVapRec::LMPsi2, 4, 9));
    Single(" X factor", nullptr, Raw(&PipeRec::Geom, &PipeGeomRec::LMX, 3, 9));
}

void Group::Fittings() {
    const bool twoK = MethodFit == "2K";
    Heading("FITTINGS",
            {{2, "TYPE"}, {13, "No"}, {18, twoK ? "K1" : "L/D"}, {24, twoK ? "Kinf" : "K"}});
    for (int i = 1; i <= kFitRows; ++i) {
        for (size_t p = 0; p < lines_.size(); ++p) {
            const PipeFitRec& f = lines_[p]->Geom.Fit;
            const int32_t x = X(p);
            w_.Tab(x).Text("| ").Text(f.FitName[i].str(), 10);
            w_.Tab(x + 13).Text(IntText(f.Count[i]));
            w_.Tab(x + 18).Text(FormatNum(twoK ? f.K1[i] : f.LD[i], 3, 5));
            w_.Tab(x + 24).Text(FormatNum(twoK ? f.Kinf[i] : f.K[i], 3, 5));
        }
        w_.Par();
    }
    Single(" Fitting K", nullptr,
           [](const PipeRec& l) { return FormatNum(l.Geom.Fit.FitK, 4, 12); });
    Single(" Fitting L/D", nullptr,
           [](const PipeRec& l) { return FormatNum(l.Geom.Fit.FitLD, 4, 12); });
    Single(" Total Eq Length", &UnitsLen,
           Conv(&PipeRec::Geom, &PipeGeomRec::EqLen, "m", UnitsLen, 4, 12));
}

void Group::FirstPage() {
    r_.Header("PIPE LINE REPORT");
    Head();
    ProcessData();
    PipeData();
}

void Group::SecondPage() {
    r_.Header("PIPE LINE REPORT");
    Head();
    TwoPhase();
    Fittings();
    w_.Par();
    w_.Par();
}

}  // namespace

void ReportPipeLines(HReport& r) {
    const std::vector<int32_t>& order = r.order;
    std::vector<const PipeRec*> lines;
    for (size_t first = 0; first < order.size(); first += kPerGroup) {
        lines.clear();
        for (size_t k = first; k < order.size() && k < first + kPerGroup; ++k)
            lines.push_back(&PipeAt(order[k]));
        Group g(r, lines);
        g.FirstPage();
        g.SecondPage();
    }
    r.w.Text("NOTES - (1) dPoverall = dPfrictional + dPaccel + dPstatic").Par();
    r.w.Text("        (2) NS = No slip or homogenous").Par();
}

}  // namespace nolv
