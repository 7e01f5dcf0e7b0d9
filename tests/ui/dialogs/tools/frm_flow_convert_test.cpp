// The flow converter on real widgets: sums in every kind of unit, the refusals, the unit
// switches and the transfer into the line dialog's total-flow box.

#include "ui/dialogs/tools/frm_flow_convert.h"

#include <QPushButton>
#include <cmath>

#include "datafile/data_file.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "support/line_setup.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

// The line dialog's total-flow box as the converter sees it.
struct FakeLine : FlowTotTarget {
    bool visible = true;
    std::string unit = "t/h";
    std::string text = "untouched";
    int writes = 0;
    bool FlowTotVisible() const override { return visible; }
    std::string FlowTotUnit() const override { return unit; }
    std::string FlowTotText() const override { return text; }
    void SetFlowTotText(const std::string& t) override {
        ++writes;
        if (visible) text = t;
    }
};

class FrmFlowTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        // Neither the line's ends nor its averages give a property: the boxes start at 0.
        test::SetLineConverterAverages(1, 0, 0);
        for (bool outlet : {false, true}) test::SetLineEnd(1, outlet, 1, 0, 0);
        gDirty = 0;
    }
    static double Number(const std::string& s) {
        double x = 0;
        EXPECT_TRUE(ParseNumber(s, x)) << s;
        return x;
    }
    FakeLine line_;
};

// Litres per US gallon and cubic metres per oil barrel, by definition.
constexpr double kGallon = 3.785411784e-3;
constexpr double kBarrel = 0.158987294928;

TEST_F(FrmFlowTest, SumGivesTheTotalMassFlowInItsUnit) {
    struct Case {
        const char* name;
        const char* vap;
        const char* vapUnit;
        const char* mw;
        const char* liq;
        const char* liqUnit;
        const char* den;
        const char* denUnit;
        const char* totUnit;
        double expected;  // exact by definition
        double relTol;    // the converter's own factors are rounded
        const char* lf;
    } cases[] = {
        {"m3/h at kg/m3", "0", "t/h", "", "10", "m3/h", "1000", "kg/m3", "t/h", 10.0, 1e-12, "1.0"},
        {"m3/h at lb/ft3", "0", "t/h", "", "10", "m3/h", "62.428", "lb/ft3", "t/h", 10.0, 1e-9,
         "1.0"},
        {"USGPM", "0", "t/h", "", "100", "USGPM", "850", "kg/m3", "t/h", 100 * kGallon * 60 * 0.85,
         1e-6, "1.0"},
        {"bpd", "0", "t/h", "", "1000", "bpd", "850", "kg/m3", "t/h", 1000 * kBarrel / 24 * 0.85,
         5e-5, "1.0"},
        {"Nm3/h", "22410", "Nm3/h", "10", "0", "t/h", "", "kg/m3", "t/h", 10.0, 1e-12, "0.0"},
        {"mass both", "1000", "kg/h", "", "1000", "kg/h", "", "kg/m3", "t/h", 2.0, 1e-12, "0.5"},
        {"lb/h in klb/d", "1000", "lb/h", "", "0", "t/h", "", "kg/m3", "klb/d", 24.0, 1e-9, "0.0"},
        {"nothing: fraction kept", "0", "t/h", "", "0", "t/h", "", "kg/m3", "t/h", 0.0, 0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmFlow dlg(1, line_);
        Choose(&dlg, "cboUnitsDen", c.denUnit);
        SetText(&dlg, "txtVapMw", c.mw);
        SetText(&dlg, "txtLiqDen", c.den);
        Choose(&dlg, "cboUnitsFlowVap", c.vapUnit);
        Choose(&dlg, "cboUnitsFlowLiq", c.liqUnit);
        Choose(&dlg, "cboUnitsFlow", c.totUnit);
        SetText(&dlg, "txtFlowVap", c.vap);
        SetText(&dlg, "txtFlowLiq", c.liq);
        SetText(&dlg, "txtLF", "-");
        ASSERT_TRUE(dlg.Sum()) << Text(&dlg, "lblHelp");
        EXPECT_NEAR(Number(Text(&dlg, "txtFlow")), c.expected, c.expected * c.relTol);
        EXPECT_EQ(Text(&dlg, "txtLF"), c.lf);
        EXPECT_EQ(Text(&dlg, "lblHelp"), "Hit 'Transfer' to copy result to previous form.");
    }
}

TEST_F(FrmFlowTest, TheConvertersOwnFactorsShowExactly) {
    frmFlow dlg(1, line_);
    SetText(&dlg, "txtLiqDen", "850");
    Choose(&dlg, "cboUnitsFlowLiq", "USGPM");
    Choose(&dlg, "cboUnitsFlow", "t/h");
    SetText(&dlg, "txtFlowLiq", "100");
    ASSERT_TRUE(dlg.Sum());
    EXPECT_EQ(Text(&dlg, "txtFlow").substr(0, 7), "19.3055");  // 85000 / 4402.868
    SetText(&dlg, "txtFlowVap", "0");
    Choose(&dlg, "cboUnitsFlowLiq", "t/h");
    EXPECT_EQ(Text(&dlg, "txtFlowLiq").substr(0, 7), "19.3055");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");
    Choose(&dlg, "cboUnitsFlowLiq", "bpd");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Converted using supplied liquid density.");
    EXPECT_NEAR(Number(Text(&dlg, "txtFlowLiq")), 100 * 150959.69 / 4402.868, 1e-6);
}

TEST_F(FrmFlowTest, RefusedSumWritesNoResult) {
    struct Case {
        const char* name;
        const char* vap;
        const char* vapUnit;
        const char* mw;
        const char* liq;
        const char* liqUnit;
        const char* den;
        const char* message;
    } cases[] = {
        {"opposite signs", "-5", "t/h", "", "5", "t/h", "",
         "Error! Liquid and vapor flow in different direction."},
        {"no density", "0", "t/h", "", "5", "m3/h", "",
         "Error! Liquid density required for volume units."},
        {"zero density", "0", "t/h", "", "5", "m3/h", "0",
         "Invalid input (0.00001 to 1000 000 000)."},
        {"no mol weight", "5", "Nm3/h", "", "0", "t/h", "",
         "Error! Vapor mole weight required for volume units."},
        {"bad mol weight", "5", "Nm3/h", "-2", "0", "t/h", "",
         "Invalid input (0.00001 to 1000 000 000)."},
        {"huge flow", "1e9", "t/h", "", "0", "t/h", "", "Invalid Input (+-1000 000 000)."},
        {"not a number", "0", "t/h", "", "5 t", "t/h", "",
         "Error during input checking. Invalid input= 5 t ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.messages.clear();
        line_ = FakeLine{};
        frmFlow dlg(1, line_);
        // Units first: with an empty property a volume unit cannot be chosen for a flow.
        SetText(&dlg, "txtVapMw", "10");
        SetText(&dlg, "txtLiqDen", "1000");
        Choose(&dlg, "cboUnitsFlowVap", c.vapUnit);
        Choose(&dlg, "cboUnitsFlowLiq", c.liqUnit);
        SetText(&dlg, "txtVapMw", c.mw);
        SetText(&dlg, "txtLiqDen", c.den);
        SetText(&dlg, "txtFlowVap", c.vap);
        SetText(&dlg, "txtFlowLiq", c.liq);
        SetText(&dlg, "txtFlow", "7.0");
        SetText(&dlg, "txtLF", "0.3");
        EXPECT_FALSE(dlg.Sum());
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(Text(&dlg, "txtFlow"), "7.0");
        EXPECT_EQ(Text(&dlg, "txtLF"), "0.3");
        // Transfer runs the same sum and hands nothing over.
        EXPECT_FALSE(dlg.Transfer());
        EXPECT_EQ(line_.writes, 0);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}

TEST_F(FrmFlowTest, AUnitChangeConvertsOrIsRefused) {
    struct Case {
        const char* name;
        const char* combo;
        const char* box;
        const char* prop;  // property box and its text
        const char* propText;
        const char* from;
        const char* value;
        const char* to;
        const char* shown;    // the box after the change
        const char* unit;     // the unit it is then in
        const char* message;  // shown in a box, "" for none
    } cases[] = {
        {"total mass", "cboUnitsFlow", "txtFlow", "txtVapMw", "", "t/h", "2.0", "kg/h", "2,000.0",
         "kg/h", ""},
        {"liquid mass needs no density", "cboUnitsFlowLiq", "txtFlowLiq", "txtLiqDen", "0", "t/h",
         "3", "kg/h", "3,000.0", "kg/h", ""},
        {"liquid to volume", "cboUnitsFlowLiq", "txtFlowLiq", "txtLiqDen", "800", "t/h", "1",
         "m3/h", "1.25", "m3/h", ""},
        {"liquid volume without density", "cboUnitsFlowLiq", "txtFlowLiq", "txtLiqDen", "", "t/h",
         "10", "m3/h", "10", "t/h", "Error! Liquid density required for volume units."},
        {"vapour to volume", "cboUnitsFlowVap", "txtFlowVap", "txtVapMw", "10", "t/h", "10",
         "Nm3/h", "22,410.0", "Nm3/h", ""},
        {"vapour volume without mol weight", "cboUnitsFlowVap", "txtFlowVap", "txtVapMw", "", "t/h",
         "10", "Nm3/h", "10", "t/h", "Error! Vapor mole weight required for volume units."},
        {"density to lb/ft3", "cboUnitsDen", "txtLiqDen", "txtVapMw", "", "kg/m3", "1000", "lb/ft3",
         "62.428", "lb/ft3", ""},
        {"blank density", "cboUnitsDen", "txtLiqDen", "txtVapMw", "", "kg/m3", "", "lb/ft3", "0",
         "lb/ft3", ""},
        {"bad density", "cboUnitsDen", "txtLiqDen", "txtVapMw", "", "kg/m3", "-5", "lb/ft3", "-5",
         "kg/m3", "Invalid input (0.00001 to 1000 000 000)."},
        {"bad total", "cboUnitsFlow", "txtFlow", "txtVapMw", "", "t/h", "x", "kg/h", "x", "t/h",
         "Error during input checking. Invalid input= x ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.messages.clear();
        frmFlow dlg(1, line_);
        Choose(&dlg, c.combo, c.from);
        SetText(&dlg, c.prop, c.propText);
        SetText(&dlg, c.box, c.value);
        Choose(&dlg, c.combo, c.to);
        EXPECT_EQ(Text(&dlg, c.box), c.shown);
        EXPECT_EQ(dlg.Remembered(c.combo), c.unit);
        EXPECT_EQ(Text(&dlg, c.combo), c.unit);
        if (*c.message)
            EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(host_.messages.empty());
    }
}

TEST_F(FrmFlowTest, TransferHandsTheTotalToTheLineInItsUnit) {
    frmFlow dlg(1, line_);
    Choose(&dlg, "cboUnitsFlowLiq", "kg/h");
    Choose(&dlg, "cboUnitsFlow", "kg/h");
    SetText(&dlg, "txtFlowLiq", "12,345.6");
    SetText(&dlg, "txtFlow", "999");  // typed by hand: Transfer sums again
    Child<QPushButton>(&dlg, "cmdTransfer")->click();
    EXPECT_EQ(line_.text, "12.3456");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gDirty, 0);

    FakeLine hidden;
    hidden.visible = false;
    frmFlow other(1, hidden);
    SetText(&other, "txtFlowLiq", "5");
    EXPECT_TRUE(other.Transfer());
    EXPECT_EQ(hidden.writes, 0);
    EXPECT_EQ(hidden.text, "untouched");
}

// The boxes start from the line's own fluid: its ends as a flash left them (the outlet as the
// inlet where the line says so), averaged over the ends that carry each phase as a run takes
// them; where the ends give none, the averages of the last run. A line flashed to 19.07 kg/kmol
// and 991.2 kg/m3 (61.878 lb/ft3), never run, converts 5 MMSCFD at once.
TEST_F(FrmFlowTest, StartsFromTheLinesFlashedFluid) {
    UseUnits("British");
    struct End {
        double lf, den, mw;
    };
    struct Case {
        const char* name;
        End in, out;
        bool outIn;
        const char *mw, *den;  // the boxes, the density in lb/ft3
    } cases[] = {
        {"flashed inlet, outlet as inlet",
         {0.4, 991.2, 19.07},
         {1, 1000, 0},
         true,
         "19.07",
         "61.8786336"},
        {"both ends two-phase", {0.4, 990, 19}, {0.2, 980, 21}, false, "20", "61.49158"},
        {"no vapour at either end: the run's average",
         {1, 1000, 17},
         {1, 1000, 17},
         false,
         "18.5",
         "62.428"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SetLineConverterAverages(1, 1000, c.outIn ? 0 : 18.5);
        test::SetLineEnd(1, false, c.in.lf, c.in.den, c.in.mw);
        test::SetLineEnd(1, true, c.out.lf, c.out.den, c.out.mw);
        test::SetLineOutletAsInlet(1, c.outIn);
        frmFlow dlg(1, line_);
        EXPECT_EQ(Text(&dlg, "txtVapMw"), c.mw);
        EXPECT_EQ(Text(&dlg, "cboUnitsDen"), "lb/ft3");
        EXPECT_EQ(Text(&dlg, "txtLiqDen"), c.den);
        if (!c.outIn) continue;
        Choose(&dlg, "cboUnitsFlowVap", "MMSCFD");
        SetText(&dlg, "txtFlowVap", "5");
        ASSERT_TRUE(dlg.Sum()) << Text(&dlg, "lblHelp");
        // 5 x 19.07 / 20.0848 t/h in lb/h.
        EXPECT_NEAR(Number(Text(&dlg, "txtFlow")), 5 * 19.07 / 20.0848 * 2204.623, 1e-6);
        test::Shot(&dlg, "frmFlow_flashed_line.png");
    }
}

// The vapour and liquid boxes start at the line's flow split by its liquid fraction: the flow
// its dialog's box gives (its first entry, in the box's unit), else the last run's; a Sum at
// once gives that flow back. Without a flow or a fluid to split it by they start at 0.
TEST_F(FrmFlowTest, FlowsStartAtTheLinesFlow) {
    struct Case {
        const char* name;
        const char* box;  // the line dialog's total-flow box
        bool visible;
        double runFlow;                      // the last run's, t/h
        double endLF;                        // the flashed ends' liquid fraction; < 0 none flashed
        const char *vap, *liq, *total, *lf;  // kg/h
    } cases[] = {
        {"typed flow, flashed ends", "36;40", true, 5, 0.25, "27,000.0", "9,000.0", "36,000.0",
         "0.25"},
        {"hidden box: the run's flow", "36", false, 5, 0.25, "3,750.0", "1,250.0", "5,000.0",
         "0.25"},
        {"no number typed: the run's flow", "E", true, 5, 1, "0", "5,000.0", "5,000.0", "1.0"},
        {"no flow at all", "", true, 0, 0.25, "0", "0", "0.0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line_.text = c.box;
        line_.visible = c.visible;
        gPipe[1].Tot.Flow.Calc = c.runFlow;
        gPipe[1].LFAvg = 0.5;  // the run's, which the flashed ends come before
        for (bool outlet : {false, true}) test::SetLineEnd(1, outlet, c.endLF, 1000, 18);
        frmFlow dlg(1, line_);
        EXPECT_EQ(Text(&dlg, "txtFlowVap"), c.vap);
        EXPECT_EQ(Text(&dlg, "txtFlowLiq"), c.liq);
        ASSERT_TRUE(dlg.Sum()) << Text(&dlg, "lblHelp");
        EXPECT_EQ(Text(&dlg, "txtFlow"), c.total);
        EXPECT_EQ(Text(&dlg, "txtLF"), c.lf);
        if (c.name == cases[0].name) test::Shot(&dlg, "frmFlow_line_flow.png");
    }
}

TEST_F(FrmFlowTest, OpensOnTheLinesPropertiesAndDisplayUnits) {
    UseUnits("British");
    test::SetLineConverterAverages(1, 1000, 18.5);
    test::SetLineEnd(1, false, 1, 1000, 0);
    frmFlow dlg(1, line_);
    EXPECT_EQ(dlg.windowTitle(), "Flow Conversion");
    EXPECT_EQ(Text(&dlg, "txtVapMw"), "18.5");
    EXPECT_EQ(Text(&dlg, "cboUnitsDen"), UnitsDen);
    if (UnitsDen == "lb/ft3") {
        EXPECT_EQ(Text(&dlg, "txtLiqDen"), "62.428");
    }
    EXPECT_EQ(dlg.Remembered("cboUnitsFlowVap"), UnitsFlow);
    EXPECT_EQ(dlg.Remembered("cboUnitsFlow"), UnitsFlow);
    EXPECT_EQ(Text(&dlg, "txtFlowVap"), "0");
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Select units, fill in data and hit 'Sum' to update.");
    test::Shot(&dlg, "frmFlow.png");
    // Esc leaves like Cancel, writing nothing.
    test::Key(Child<QWidget>(&dlg, "txtFlowLiq"), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(line_.writes, 0);
}

}  // namespace
}  // namespace nolv
