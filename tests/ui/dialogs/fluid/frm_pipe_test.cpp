// The sizing dialog: the larger and smaller sizes at the line's flow, the unit lists, what OK
// stores and refuses, and Print Form.

#include "ui/dialogs/fluid/frm_pipe.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "ui/dialogs/fluid/fluid_test_support.h"
#include "ui/dialogs/tools/print_form.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

// Schedule 40 from 3" to 6", inside diameters in mm; 3-1/2" and 5" are not standard.
PipeDataRec Sch40() {
    PipeDataRec s;
    s.Mat = "TEST";
    s.Units = "mm";
    s.NSS = "3-1/2;5";
    s.Sch[1] = "40";
    const std::pair<const char*, double> rows[] = {
        {"3", 77.93}, {"3-1/2", 90.12}, {"4", 102.26}, {"5", 128.19}, {"6", 154.05}};
    int r = 1;
    for (const auto& [nom, id] : rows) {
        s.Nom[static_cast<size_t>(r)] = nom;
        s.IDTab[static_cast<size_t>(r)][1] = id;
        ++r;
    }
    return s;
}

class FrmPipeTest : public test::FluidDialogTest {
  protected:
    void SetUp() override {
        FluidDialogTest::SetUp();
        savedDB_ = gPipeData;
        gPipeData.assign(1, PipeDataRec{});
        gPipeData.push_back(Sch40());
        // 100 t/h of water in a 4" line.
        PipeRec& p = gPipe[1];
        p.Number = "P-1";
        p.Geom.Mat = "TEST";
        p.Geom.Sch = "40";
        p.Geom.Dia.Calc = "4";
        p.Geom.ID.Calc = 0.10226;
        p.Geom.Eps.Calc = 4.57e-5;
        p.Geom.Fac = 1;
        p.LFAvg = 1;
        p.Tot.Flow.Calc = 100;
        p.Tot.DenAvg = p.Tot.DenIn = p.Tot.DenOut = 1000;
        p.Tot.Visc = 1;
        p.Liq.DenAvg = 1000;
        p.Liq.ViscAvg = 1;
        p.SizDPL = 22.6;
        p.SizVCMax = 120;
        p.SizVCMin = 10;
        p.SizVelMax = 100;
        p.SizVelMin = 0.1;
    }
    void TearDown() override {
        SetPrinterChoice({});
        gPipeData = savedDB_;
        FluidDialogTest::TearDown();
    }
    double Num(const frmPipe& d, const char* name) { return StrVal(Text(&d, name)); }
    std::vector<PipeDataRec> savedDB_;
};

TEST_F(FrmPipeTest, RowsShowTheNextStandardSizesAtTheLinesFlow) {
    frmPipe d(1);
    EXPECT_EQ(d.windowTitle(), "Pipe Sizing");
    EXPECT_EQ(Text(&d, "lblNumber"), " P-1");
    EXPECT_EQ(Text(&d, "lblLineSize"), "4");
    EXPECT_EQ(Text(&d, "cboLineSizeLarger"), "6");
    EXPECT_EQ(Text(&d, "cboLineSizeSmaller"), "3");
    EXPECT_EQ(Text(&d, "cboLineSchLarger"), "40");
    // References: Colebrook friction (python3-fluids) for these bores.
    EXPECT_NEAR(Num(d, "lblLinedPLLarger"), 12.561445, 2e-4 * 12.561445);
    EXPECT_NEAR(Num(d, "lblLinevLarger"), 1.490336, 2e-4 * 1.490336);
    EXPECT_NEAR(Num(d, "lblLinedPLSmaller"), 397.324185, 2e-4 * 397.324185);
    EXPECT_NEAR(Num(d, "lblLinevSmaller"), 5.823690, 2e-4 * 5.823690);
    EXPECT_EQ(Text(&d, "lblHelp"), "Results based on current vapor/liquid flow and densities.");
    // v from c: 120 / sqrt(1000), shown to six significant digits.
    EXPECT_EQ(Text(&d, "lblLineVCMax"), "3.79473");
    EXPECT_TRUE(Child<QRadioButton>(&d, "optMaximum")->isChecked());
}

TEST_F(FrmPipeTest, UnitsConvertAndOkStoresInternalValues) {
    frmPipe d(1);
    Choose(&d, "cboUnitsVel", "ft/s");
    EXPECT_EQ(Text(&d, "txtLineVCMax"), "98.4");
    EXPECT_NEAR(Num(d, "lblLinevLarger"), 1.490336 / 0.3048, 2e-4 * 4.9);
    Choose(&d, "cboUnitsdPL", "psi/100ft");
    EXPECT_EQ(Text(&d, "txtLinedPLMax"), "0.999089");  // six digits of 22.6 * 0.0442075
    SetText(&d, "txtLineVMax", "10");
    Child<QRadioButton>(&d, "optMinimum")->setChecked(true);
    gPipe[1].Color = 0;
    ASSERT_TRUE(d.TryOK()) << Text(&d, "lblHelp");
    const PipeRec& p = gPipe[1];
    EXPECT_NEAR(p.SizVelMax, 3.048, 1e-5);
    EXPECT_NEAR(p.SizVCMax, 120, 1e-9);
    EXPECT_NEAR(p.SizDPL, 22.6, 1e-9);
    EXPECT_EQ(p.SizOpt, "Min");
    EXPECT_EQ(p.Color, ColourOnEdit);
}

TEST_F(FrmPipeTest, BlankLimitsStoreTheDefaultsAndBadOnesNothing) {
    const char* boxes[] = {"txtLinedPLMax", "txtLineVCMax", "txtLineVCMin", "txtLineVMax",
                           "txtLineVMin"};
    gPipe[1].SizVelMin = 7;
    const std::string sizOpt = gPipe[1].SizOpt;
    const std::string before = WriteDataText();
    struct Case {
        const char* text;
        std::string message;
    } bad[] = {{"-1", "Invalid input (0 to 1000 000 000)."},
               {"1000000000", "Invalid input (0 to 1000 000 000)."},
               {"x", "Error during input checking. Invalid input= x ."}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        frmPipe d(1);
        SetText(&d, "txtLineVMin", c.text);
        EXPECT_FALSE(d.TryOK());
        EXPECT_EQ(Text(&d, "lblHelp"), c.message);
        EXPECT_EQ(WriteDataText(), before);
    }
    frmPipe d(1);
    for (const char* b : boxes) SetText(&d, b, " ");
    ASSERT_TRUE(d.TryOK());
    const PipeRec& p = gPipe[1];
    EXPECT_EQ(p.SizDPL, 22.6);
    EXPECT_EQ(p.SizVCMax, 120);
    EXPECT_EQ(p.SizVCMin, 10);
    EXPECT_EQ(p.SizVelMax, 100);
    EXPECT_EQ(p.SizVelMin, 0.1);
    // The option left as loaded keeps the stored text.
    EXPECT_EQ(p.SizOpt, sizOpt);
}

TEST_F(FrmPipeTest, OkStoresNothingWhileARunIsInProgress) {
    const std::string before = WriteDataText();
    frmPipe d(1);
    SetText(&d, "txtLineVMax", "5");
    gRunning = kTrue;
    EXPECT_FALSE(d.TryOK());
    gRunning = 0;
    EXPECT_EQ(WriteDataText(), before);
}

TEST_F(FrmPipeTest, ScheduleIdOrNoDiameterShowsTheNotFoundResult) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 0) gPipe[1].Geom.Sch = "ID";
        if (variant == 1) gPipe[1].Geom.ID.Calc = 0;
        frmPipe d(1);
        EXPECT_EQ(Text(&d, "lblLinedPLLarger"), "0");
        EXPECT_EQ(Text(&d, "lblLinevSmaller"), "0");
        EXPECT_EQ(Text(&d, "lblHelp"), "Pipe/Schedule/Calculated ID not found.");
    }
}

TEST_F(FrmPipeTest, CancelAndEscStoreNothing) {
    const std::string before = WriteDataText();
    for (bool esc : {false, true}) {
        frmPipe d(1);
        Choose(&d, "cboUnitsVel", "ft/s");
        SetText(&d, "txtLineVMax", "3");
        Choose(&d, "cboLineSizeLarger", "5");
        if (esc)
            test::Key(&d, Qt::Key_Escape);
        else
            Child<QPushButton>(&d, "cmdCancel")->click();
        EXPECT_EQ(WriteDataText(), before);
    }
}

// Print Form offers the print dialog of File > Print (a printer or a PDF file): the dialog's
// image on the chosen one; a cancelled choice prints nothing and says nothing; a printer that
// cannot start its document gets File > Print's message. The dialog stays open throughout.
TEST_F(FrmPipeTest, PrintFormPrintsOnTheChosenPrinterOrSaysWhyNot) {
    frmPipe d(1);
    d.show();
    const QString pdf = test::ShotPath("frmPipe_print.pdf");
    QFile::remove(pdf);
    QWidget* owner = nullptr;
    SetPrinterChoice([&](QWidget* w, QPrinter& p) {
        owner = w;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    Child<QPushButton>(&d, "cmdPrint")->click();
    EXPECT_EQ(owner, &d);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(host_.messages.empty());

    QFile::remove(pdf);
    SetPrinterChoice([](QWidget*, QPrinter&) { return false; });
    Child<QPushButton>(&d, "cmdPrint")->click();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(host_.messages.empty());

    SetPrinterChoice([](QWidget*, QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName("/nonexistent-folder/x.pdf");
        return true;
    });
    Child<QPushButton>(&d, "cmdPrint")->click();
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Error printing = 57 : Device I/O error. Press OK to resume.");
    EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace nolv
