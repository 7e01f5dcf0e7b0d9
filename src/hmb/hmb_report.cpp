// The HMB report (resultm.rtf): general data, the balance table of every line, four lines to
// a page (as many pages as the components need, by the paper and font), and the mole and heat
// closure of every vessel, split and tee.

#include <cmath>
#include <ctime>

#include "hmb/hmb.h"
#include "hmb/hmb_common.h"
#include "hydraulics/report/hydr_report.h"
#include "hydraulics/report/report_sections.h"
#include "model/globals.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/rtf_text.h"
#include "shared/run_log.h"
#include "shared/units.h"
#include "thermo/komp_globals.h"

namespace nolv {

namespace {

constexpr const char kWriteError[] =
    "Error! Writing HMB report. Close report in Word before running simulation.";
constexpr const char kTableTitle[] = "HEAT AND MOLE BALANCE REPORT";
constexpr int32_t kLabelWidth = 29;
constexpr int32_t kColWidth = 30;

void General(HReport& r) {
    RptWriter& w = r.w;
    w.Par();
    w.Text("FILE NAME : ").Text(gDataFile).Par();
    w.Par();
    w.Text("METHODS   : Flash    = ").Text(MethodFlash).Par();
    const std::string method = UCase(MethodFlash);
    if (method == "PPP") {
        w.Text("            Thermo   = ").Int(PPPMethod).Par();
    } else if (method == "HYSYS" || method == "UNISIM") {
        w.Text("            Thermo   = ").Text(HysysMethod).Par();
    } else {
        w.Text("            K-Value  = ").Text(MethodFlashK).Par();
        w.Text("            Enthalpy = ").Text(MethodFlashH).Par();
        w.Text("            Phases   = ").Text(Flash3Phase != 0 ? "3 Phase" : "2 Phase").Par();
    }
    ReportAtmPressure(w, "            Atm pres = ");
    w.Par();
    w.Text("VIEW/PRINT SETTINGS :").Par();
    w.Text("            Font = Courier, Size 7-8").Par();
    w.Text("            Orientation = Landscape").Par();
    w.Text("            Margins = 1-2 cm.").Par();
    w.Par();
    w.Par();
    w.Text("NOTES:").Par();
    w.Text("1) Close this report before running/viewing next results.").Par();
    w.Text("2) Report is not automatically saved or printed.").Par();
    w.Text(
         "   Save the report as rtf file from the Nolv menu (Process | Results | Save Report) or "
         "Editor menu (File | Save As for MS Word).")
        .Par();
    w.Text(
         "   After the final run, print the saved report with an Editor (MS Word, etc.) for "
         "quality assurance purposes.")
        .Par();
    w.Par();
}

// One block of up to four lines, on a page of its own; a block longer than a page goes on
// under a new page header.
class Block {
  public:
    Block(HReport& r, const std::vector<int32_t>& lines, const RptPage& page)
        : r_(r), w_(r.w), lines_(lines), page_(page) {}

    void Write() {
        r_.Header(kTableTitle);
        Advance(6);  // the rules, the line numbers, names and end titles, " Compositions"
        Rule();
        Row("Line number", "", [&](const PipeRec& p) { return p.Number; });
        Row("Line name", "", [&](const PipeRec& p) { return std::string(Utf8Left(p.Name, 28)); });
        InOut(
            "", "", [](const PipeRec&) { return std::string("INLET"); },
            [](const PipeRec&) { return std::string("OUTLET"); });
        Rule();
        Row(" Compositions", "mol frac", [](const PipeRec&) { return std::string(); });
        std::vector<double> total(lines_.size(), 0.0);
        const int nK = KompUpper();
        for (int k = 1; k <= nK; ++k) {
            Advance(1);
            const std::string name(Utf8Left(gKomp[static_cast<size_t>(k)].Name.str(), 25));
            size_t c = 0;
            Row("   " + name, "", [&](const PipeRec& p) {
                total[c++] += p.XTot[k];
                return FormatNum(p.XTot[k], 4, 9);
            });
        }
        Advance(11);  // the total, the flows, the conditions and the flash types stay together
        size_t c = 0;
        Row("   Total", "", [&](const PipeRec&) { return FormatNum(total[c++], 4, 9); });
        Row(" Mass Flow", UnitsFlow,
            [](const PipeRec& p) { return RptDisp(p.Tot.Flow.Calc, "t/h", UnitsFlow, 4, 9); });
        Row(" Mole Flow", UnitsFlowMol, [](const PipeRec& p) {
            if (p.Tot.MW == 0) return std::string();
            return RptDisp(p.Tot.Flow.Calc * 1000 / p.Tot.MW, "kmol/h", UnitsFlowMol, 4, 9);
        });
        Row(" Mole Weight", "", [](const PipeRec& p) { return FormatNum(p.Tot.MW, 4, 9); });
        auto temp = [](double t) { return FormatNum(UnitsTFunc(t, "C", UnitsTemp), 3, 8); };
        InOut(
            " Temperature", UnitsTemp, [&](const PipeRec& p) { return temp(p.TempIn); },
            [&](const PipeRec& p) { return temp(p.TempOut); });
        InOut(
            " Pressure", UnitsPres,
            [](const PipeRec& p) { return RptDisp(p.PresIn, "kPag", UnitsPres, 4, 8); },
            [](const PipeRec& p) { return RptDisp(p.PresOut, "kPag", UnitsPres, 4, 8); });
        InOut(
            " Liq Fraction", "wt", [](const PipeRec& p) { return FormatNum(p.LFIn, 3, 8); },
            [](const PipeRec& p) { return FormatNum(p.LFOut, 3, 8); });
        auto heat = [](const PipeRec& p, double e) {
            return RptDisp(p.Tot.Flow.Calc * 1000 * e, "kJ/h", UnitsHW, 4, 8);
        };
        InOut(
            " Enthalpy", UnitsHW, [&](const PipeRec& p) { return heat(p, p.HIn); },
            [&](const PipeRec& p) { return heat(p, p.HOut); });
        InOut(
            " KE", UnitsHW, [&](const PipeRec& p) { return heat(p, p.KEIn); },
            [&](const PipeRec& p) { return heat(p, p.KEOut); });
        InOut(
            " Entropy", UnitsS,
            [](const PipeRec& p) { return RptDisp(p.SIn, "kJ/kg/K", UnitsS, 4, 8); },
            [](const PipeRec& p) { return RptDisp(p.SOut, "kJ/kg/K", UnitsS, 4, 8); });
        // Flash types are integer items.
        w_.Text(" Flash (1=TP,2=PF,3=PH,4=PS)");
        for (size_t j = 0; j < lines_.size(); ++j) {
            const PipeRec& p = LineRec(lines_[j]);
            w_.Tab(Col(j)).Text("| ").Int(p.FTIn).Tab(Col(j) + 15).Text("| ").Int(p.FTOut);
        }
        w_.Par();
    }

  private:
    static int32_t Col(size_t j) { return kColWidth * static_cast<int32_t>(j + 1); }

    // Before `rows` rows: a new page when they would not fit below what this page already
    // holds. They count on the new page too, and each takes the lines a row of the report's
    // width takes on the paper.
    void Advance(int32_t rows) {
        const int32_t need = rows * page_.rowLines;
        if (counter_ > 0 && counter_ + need > page_.lines) {
            r_.Header(kTableTitle);
            counter_ = 0;
        }
        counter_ += need;
    }

    void Rule() {
        w_.Text(std::string(kLabelWidth, '-'));
        for (size_t j = 0; j < lines_.size(); ++j) w_.Tab(Col(j)).Text(std::string(kColWidth, '-'));
        w_.Par();
    }

    void Label(const std::string& label, const std::string& unit) {
        w_.Text(label);
        if (!unit.empty()) w_.Tab(20).Text(unit);
    }

    template <class Cell>
    void Row(const std::string& label, const std::string& unit, Cell&& cell) {
        Label(label, unit);
        for (size_t j = 0; j < lines_.size(); ++j)
            w_.Tab(Col(j)).Text("| ").Text(cell(LineRec(lines_[j])));
        w_.Par();
    }

    template <class In, class Out>
    void InOut(const std::string& label, const std::string& unit, In&& in, Out&& out) {
        Label(label, unit);
        for (size_t j = 0; j < lines_.size(); ++j) {
            const PipeRec& p = LineRec(lines_[j]);
            w_.Tab(Col(j)).Text("| ").Text(in(p)).Tab(Col(j) + 15).Text("| ").Text(out(p));
        }
        w_.Par();
    }

    HReport& r_;
    RptWriter& w_;
    const std::vector<int32_t>& lines_;
    const RptPage& page_;
    int32_t counter_ = 0;  // text lines written below the page header
};

template <size_t N>
void Closure(RptWriter& w, const char* word, const std::string& number,
             const std::array<PortRec, N>& in, const std::array<PortRec, N>& out, int32_t nNoz) {
    const int nK = KompUpper();
    auto moles = [&](const std::array<PortRec, N>& ports, int k) {
        double s = 0;
        for (int32_t z = 1; z <= nNoz; ++z) {
            if (ports[z].Line == 0) continue;
            const PipeRec& p = LineRec(ports[z].Line);
            if (p.Tot.MW > 0) s += p.XTot[k] * p.Tot.Flow.Calc / p.Tot.MW;
        }
        return s;
    };
    double d = 0;
    for (int k = 1; k <= nK; ++k) {
        const double a = moles(in, k), b = moles(out, k);
        d += std::fabs(a) > 1e-6 ? std::fabs(b - a) / std::fabs(a) : std::fabs(b - a);
    }
    double hOut = 0, hIn = 0;
    for (int32_t z = 1; z <= nNoz; ++z) {
        if (out[z].Line != 0) {
            const PipeRec& p = LineRec(out[z].Line);
            hOut += (p.HIn + p.KEIn) * p.Tot.Flow.Calc;
        }
        if (in[z].Line != 0) {
            const PipeRec& p = LineRec(in[z].Line);
            hIn += (p.HOut + p.KEOut) * p.Tot.Flow.Calc;
        }
    }
    const double q = std::fabs(hOut - hIn) * 1000;
    // The row's label says per cent: the summed relative differences are printed as such.
    auto row = [&](bool error, const std::string& what, const std::string& value) {
        w.Rtf(kRptPar)
            .Text(error ? "Error! " : "")
            .Text(word)
            .Text(" ")
            .Text(number)
            .Text(what)
            .Text(value);
        w.EndLine();
        if (error) ++gReportErrorLines;
    };
    const std::string dText = FormatPattern(d * 100, "0.0###");
    row(false, " mole balance differ by (%) = ", dText);
    if (d > 0.001) row(true, " mole balance differ by (%) = ", dText);
    const std::string qText = FormatPattern(q, "0.0");
    row(false, " heat balance differ by (kJ/h) = ", qText);
    if (q > 100) row(true, " heat balance differ by (kJ/h) = ", qText);
}

}  // namespace

void HWB_Report(int32_t runIndex, const std::string& fileName) {
    AppendReport(fileName, kWriteError, [runIndex](HReport& r, bool fresh) {
        if (runIndex != 0) {
            const int32_t k = CaseFieldInt(gCaseNo, runIndex);
            r.caseTitle = "CASE " + IntText(k) + " " + GetCaseData(gCaseDsc, k);
        }
        r.title = ProjectRptTitle();
        std::time_t t = std::time(nullptr);
        localtime_r(&t, &r.now);
        const RptPage page = ReportPage();

        if (fresh) r.w.Rtf(ReportPrologue()).EndLine();
        r.Header("HEAT AND MOLE BALANCE", fresh ? std::string_view() : kRptPage);
        General(r);
        for (int32_t first = 1; first <= nPipe; first += 4) {
            std::vector<int32_t> lines;
            for (int32_t j = first; j <= nPipe && j < first + 4; ++j) lines.push_back(j);
            Block(r, lines, page).Write();
        }
        r.Header("HMB WARNINGS & ERRORS");
        for (int32_t i = 1; i <= nVessel; ++i) {
            const VesselRec& v = gVessel[static_cast<size_t>(i)];
            Closure(r.w, "Vessel", v.Number, v.NozIn, v.NozOut, 4);
        }
        for (int32_t i = 1; i <= nJunc; ++i) {
            const JuncRec& j = gJunc[static_cast<size_t>(i)];
            Closure(r.w, "Split", j.Number, j.NozIn, j.NozOut, 4);
        }
        for (int32_t i = 1; i <= nTee; ++i) {
            const TeeRec& te = gTee[static_cast<size_t>(i)];
            Closure(r.w, "Tee", te.Number, te.NozIn, te.NozOut, 3);
        }
        r.w.Par();
    });
}

}  // namespace nolv
