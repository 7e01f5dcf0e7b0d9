// Single cells of the report where a conversion, a choice or a cut decides what shows.

#include <functional>
#include <vector>

#include "hydraulics/report/report_fixture.h"
#include "model/pipe_rec.h"

namespace nolv::hreport_test {
namespace {

// The report line that starts with the label (the first one after `after`), without its
// paragraph mark.
std::string Row(const std::string& text, const std::string& label, const std::string& after = "") {
    size_t from = after.empty() ? 0 : text.find(after);
    if (from == std::string::npos) return "(no " + after + ")";
    size_t at = text.find("\r\n" + label, from);
    if (at == std::string::npos) return "(no row " + label + ")";
    at += 2;
    const size_t end = text.find(" \\par ", at);
    return text.substr(at, end - at);
}

// The text of a row from column `col` (1-based) to the next blank run.
std::string CellAt(const std::string& row, size_t col) {
    if (row.size() < col) return "";
    const std::string rest = row.substr(col - 1);
    const size_t end = rest.find("  ");
    return end == std::string::npos ? rest : rest.substr(0, end);
}

// The first line column of the pipe line report: columns 32 to 59, trailing blanks dropped.
std::string FirstLine(const std::string& row) {
    if (row.size() < 32) return "";
    std::string cell = row.substr(31, 28);
    return cell.erase(cell.find_last_not_of(' ') + 1);
}

// Line L1 stands in the first line column of the pipe line report.
TEST_F(ReportTest, PipeLineCells) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* label;
        std::string cell;  // the text from column 32 up to the next double blank
    };
    PipeRec* l1 = nullptr;
    auto L1 = [&]() -> PipeRec& { return *l1; };
    const Case cases[] = {
        {"liquid volume flow in USGPM",
         [&] {
             UnitsFlowVol = "USGPM";
             L1().Liq.Flow = 1;
             L1().Liq.DenAvg = 1000;
         },
         "        Flow (vol)", "4.403"},
        {"no liquid density, no volume flow", [&] { L1().Liq.DenAvg = 0; }, "        Flow (vol)",
         "0"},
        {"reverse flow keeps its sign", [&] { L1().Tot.Flow.Calc = -36; }, " Total-Flow",
         "-36,000"},
        {"inside diameter as size", [&] { L1().Geom.Sch = "ID", L1().Geom.ID.Calc = 0.1023; },
         " Size", "4.03"},
        {"nominal size as typed", [&] { L1().Geom.Dia.Calc = "1-1/2"; }, " Size", "1-1/2"},
        {"material cut to 9", [&] { L1().Geom.Mat = "Stainless 316L"; }, " Material", "Stainless"},
        {"line name cut to 27", [&] { L1().Name = std::string(27, 'n') + "CUT"; }, "Line name",
         std::string(27, 'n')},
        {"overall drop against the drawing", [&] { L1().PresOut = 520; }, " Overall", "-20.0"},
        {"velocity limits from the coefficients",
         [&] {
             L1().Tot.DenAvg = 25;
             L1().SizVCMax = 120;
             L1().SizVCMin = 10;
         },
         " VelCoef", "24.0         2.0"},
        {"no density, no velocity limits", [&] { L1().Tot.DenAvg = 0; }, " VelCoef",
         "0            0"},
        {"liquid volume fraction",
         [&] {
             L1().LFAvg = 0.5;
             L1().Vap.DenAvg = 10;
             L1().Liq.DenAvg = 1000;
         },
         " Liquid Fraction", "0.0099"},
        {"liquid volume fraction 0.9",
         [&] {
             L1().LFAvg = 0.9;
             L1().Vap.DenAvg = 10;
             L1().Liq.DenAvg = 1000;
         },
         " Liquid Fraction", "0.0826"},
        {"all vapour",
         [&] {
             L1().LFAvg = 0;
             L1().Vap.DenAvg = 10;
         },
         " Liquid Fraction", "0"},
        {"regime cut to 27", [&] { L1().RegV1 = std::string(30, 'r'); }, " Vertical Up (Fair)",
         std::string(27, 'r')},
        {"pressure in psig",
         [&] {
             Units = "British";
             SetUnitSet(Units);
         },
         " Overall", "2.901"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPlant();
        l1 = &gPipe[1];
        c.change();
        const std::string text = Section([](HReport& r) {
            ReportProfile(r);
            r.w.Take();
            ReportPipeLines(r);
        });
        EXPECT_EQ(FirstLine(Row(text, c.label)), c.cell) << Row(text, c.label);
    }
}

TEST_F(ReportTest, FittingColumnsFollowTheMethod) {
    gPipe[1].Geom.Fit.LD[4] = 12345;
    gPipe[1].Geom.Fit.K[4] = 0.075;
    gPipe[1].Geom.Fit.LD[5] = 123456;
    gPipe[1].Geom.Fit.K1[4] = 1500;
    gPipe[1].Geom.Fit.Kinf[4] = 4;
    auto text = [this] {
        return Section([](HReport& r) {
            ReportProfile(r);
            r.w.Take();
            ReportPipeLines(r);
        });
    };
    MethodFit = "Crane";
    std::string t = text();
    EXPECT_EQ(Row(t, "FITTINGS").substr(29, 30), "| TYPE       No   L/D   K     ");
    EXPECT_EQ(Row(t, "                             | Globe valv").substr(29, 30),
              "| Globe valv 0    12345 0.075 ");
    EXPECT_EQ(Row(t, "                             | Check").substr(29, 30),
              "| Check      0    ###   0     ");
    MethodFit = "2K";
    t = text();
    EXPECT_EQ(Row(t, "FITTINGS").substr(29, 30), "| TYPE       No   K1    Kinf  ");
    EXPECT_EQ(Row(t, "                             | Globe valv").substr(29, 30),
              "| Globe valv 0    1,500 4.0   ");
}

TEST_F(ReportTest, MachineCells) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* label;  // the row's start
        size_t col;
        std::string cell;
    };
    const Case cases[] = {
        // Reverse flow through the pump: the density comes from the outlet line's inlet end,
        // the flow column keeps the inlet line's sign.
        {"pump suction density, forward",
         [] {
             gPipe[2].Tot.DenOut = 840;
             gPipe[3].Tot.DenIn = 830;
         },
         "P-101 ", 80, "840"},
        {"pump suction density, reverse",
         [] {
             gPipe[2].Tot.Flow.Calc = -36;
             gPipe[2].Tot.DenOut = 840;
             gPipe[3].Tot.DenIn = 830;
         },
         "P-101 ", 80, "830"},
        {"pump flow, reverse", [] { gPipe[2].Tot.Flow.Calc = -36; }, "P-101 ", 70, "-36,000"},
        {"double suction halves the velocity", [] {}, "Pump Suction Vel", 30, "0.90"},
        {"single suction", [] { gPump[1].Suction = 1; }, "Pump Suction Vel", 30, "1.8"},
        {"vessel source names its nozzle",
         [] {
             gPump[1].NPSHTank = 0;
             gPump[1].NPSHVes = 1;
             gPump[1].NPSHNoz = 1;
         },
         "Vessel Number", 91, "1 "},  // a number item: digits from 91, one blank after
        {"feed wins over vessel", [] { gPump[1].NPSHVes = 1; }, "Vessel Number", 30, "F1"},
        {"ratio below 1 keeps its zero", [] { gPump[1].DPZRatio = 0.8; }, "Vessel Max Fluid Level",
         91, "0.8"},
        {"compressor efficiency is the product", [] {}, "K-101 ", 50, "0.7275"},
        {"blank typed point prints 0", [] {}, "50.0     50.0      ", 20, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPlant();
        c.change();
        const std::string text = Section([](HReport& r) {
            ReportPumps(r);
            ReportCompressors(r);
        });
        EXPECT_EQ(CellAt(Row(text, c.label), c.col), c.cell) << Row(text, c.label);
    }
}

// A valve whose rating found no Cv (the reducers around it take its whole pressure drop, so
// Fp^2 is 0 with a flow through it) shows as more than fully open: never 0 %, and no Cv
// where the Cv was to be sized. A case's given opening cannot pass the flow either: the
// opening columns say so, as the warning does.
TEST_F(ReportTest, ValveThatNoCvPassesShowsAsBeyondFullOpen) {
    struct Case {
        const char* name;
        const char* cvInput;
        const char* openInput;
        int32_t caseNo;
        double fp2, cv, openCv, lift;
        std::vector<std::string> cells;  // Cv full, %, lift, Fp^2
    };
    const Case cases[] = {
        {"rated", "", "", 1, 0.95, 85.3, 62.5, 78.25, {"85.3", "62.5", "78.3", "0.95"}},
        {"given Cv", "85.3", "", 1, 0, 85.3, 0, 0, {"85.3", ">100.0", ">100.0", "0.0"}},
        {"sized", "", "", 1, 0, 0, 100, 100, {"-", ">100.0", ">100.0", "0.0"}},
        {"given opening", "", "50;", 1, 0, 0, 33.5, 50, {"-", ">100.0", ">100.0", "0.0"}},
        {"opening of another case",
         "85.3",
         ";50",
         1,
         0,
         85.3,
         0,
         0,
         {"85.3", ">100.0", ">100.0", "0.0"}},
        {"opening of this case",
         "85.3",
         ";50",
         2,
         0,
         0,
         33.5,
         50,
         {"-", ">100.0", ">100.0", "0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildPlant();
        ValveRec& v = gValve[1];
        v.Cv.Input = c.cvInput;
        v.Open.Input = c.openInput;
        v.Fp2 = c.fp2;
        v.Cv.Calc = c.cv;
        v.OpenCv = c.openCv;
        v.Open.Calc = c.lift;
        HReport r;
        r.caseNo = c.caseNo;
        ReportOrificesValves(r);
        const std::string row = Row(r.w.Take(), "FV-101 ");
        const std::vector<std::string> cells = {CellAt(row, 60), CellAt(row, 70), CellAt(row, 78),
                                                CellAt(row, 94)};
        EXPECT_EQ(cells, c.cells) << row;
    }
}

// A column keeps its units' factors from value to value; a unit without a factor shows 0 and
// is told at every value, as a cell converted on its own tells it.
TEST_F(ReportTest, ColumnConversions) {
    RptUnits psig("kPag", "psig");
    EXPECT_NEAR(psig(100), 14.5038, 1e-4);
    EXPECT_NEAR(psig(-50), -7.2519, 1e-4);
    EXPECT_TRUE(host_.messages.empty());

    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{"kPag", "bogus"}, Case{"bogus", "psig"}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        host_.messages.clear();
        RptUnits column(c.from, c.to);
        EXPECT_EQ(column(100), 0);
        EXPECT_EQ(column(200), 0);
        ASSERT_EQ(host_.messages.size(), 2u);
        EXPECT_EQ(host_.messages[1].text, "Unknown units for bogus");
    }
}

}  // namespace
}  // namespace nolv::hreport_test
