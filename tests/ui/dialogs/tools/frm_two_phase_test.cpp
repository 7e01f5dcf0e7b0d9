// The two-phase results dialog on real widgets: signed drops, units, the omega inputs, keys,
// printing and a picture of each page.

#include "ui/dialogs/tools/frm_two_phase.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

#include "datafile/data_file.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/tools/print_form.h"
#include "ui/shared/tab_strip.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class Frm2PCTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        PipeRec& r = gPipe[1];
        r.Tot.Flow.Calc = 12.5;
        r.DPElev = 20;
        r.DPFric = 100;
        r.DPAccel = 0.5;
        r.PresIn = 500;
        r.PresOut = 379.5;
        r.MTP = "Dukler";
        r.Tot.DenAvg = 123.25;
        r.Tot.DenElev = 250;
        r.Geom.DAmb = 1.2;
        r.Tot.Visc = 0.0125;
        r.LFAvg = 0.9;
        r.Vap.DenAvg = 20;
        r.Liq.DenAvg = 800;
        r.Tot.Hup = 0.25;
        r.Re = 123456.7;
        r.Geom.F = 0.0185;
        r.Liq.LMRe = 4321;
        r.Geom.LMX = 2.5;
        r.Omega.Input = "0.5";
        r.Omega.Calc = 1.234;
        r.Psat.Input = "";
        r.Psat.Calc = 150;
        r.Rs = 0.5;
        r.Yw = 0.25;
        UnitsPres = "kPag";
        UnitsDen = "kg/m3";
        gDirty = 0;
    }
    void TearDown() override { SetPrinterChoice({}); }
};

TEST_F(Frm2PCTest, DropsAreSignedByTheFlowAndShownInThePressureUnit) {
    struct Case {
        double w;
        const char* unit;
        const char* elev;
        const char* fric;
        const char* total;
    } cases[] = {
        {12.5, "kPag", "20.0", "100.0", "120.5"},
        {-12.5, "kPag", "-20.0", "-100.0", "-120.5"},
        {0, "kPag", "0.0", "0.0", "0.0"},
        {3, "psig", "2.90076", "14.5038", "17.4771"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        gPipe[1].Tot.Flow.Calc = c.w;
        UnitsPres = c.unit;
        frm2PC dlg(1);
        EXPECT_EQ(Text(&dlg, "lbldPElev"), c.elev);
        EXPECT_EQ(Text(&dlg, "lbldPFric"), c.fric);
        EXPECT_EQ(Text(&dlg, "lbldPTotal"), c.total);
        EXPECT_EQ(Text(&dlg, "lbldPUnits"), c.unit);
        EXPECT_EQ(Text(&dlg, "lblPUnits"), c.unit);
    }
}

TEST_F(Frm2PCTest, ResultsPagesShowTheRecord) {
    frm2PC dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Miscellaneous Input/Results");
    EXPECT_EQ(Text(&dlg, "lblNumber"), " " + gPipe[1].Number);
    EXPECT_EQ(Text(&dlg, "lblMethoddPUsed"), "Dukler");
    EXPECT_EQ(Text(&dlg, "lblMethoddP2P"), MethodTwoPhaseFlow);
    EXPECT_EQ(Text(&dlg, "lblMethodDenElev"), MethodDenElev);
    // 1 - the homogeneous void fraction of LF 0.9 at 20 and 800 kg/m3 (0.816327).
    double lvf = 0;
    ASSERT_TRUE(ParseNumber(Text(&dlg, "lblTotalLVF"), lvf));
    EXPECT_NEAR(lvf, 1 - 0.816327, 1e-6);
    EXPECT_EQ(Text(&dlg, "lblTotalVisc"), "0.0125");
    EXPECT_EQ(Text(&dlg, "lblTotalRe"), "123,457");
    EXPECT_EQ(Text(&dlg, "lblTotalF"), "0.0185");
    EXPECT_EQ(Text(&dlg, "lblDuklerHLD"), "0.25");
    EXPECT_EQ(Text(&dlg, "lblLiqRe"), "4,321");
    EXPECT_EQ(Text(&dlg, "lblX"), "2.5");
    // Every page in the dialog's one font.
    for (const char* name : {"lblLiqRe", "lblX", "lblTotalRe", "lblOmegaCalc"})
        EXPECT_EQ(Child<QWidget>(&dlg, name)->font(), dlg.font()) << name;
    EXPECT_EQ(Text(&dlg, "txtOmegaInput"), "0.5");
    EXPECT_EQ(Text(&dlg, "lblOmegaCalc"), "1.234");
    EXPECT_EQ(Text(&dlg, "lblPresSatCalc"), "150.0");
    EXPECT_EQ(Text(&dlg, "lblYw"), "0.25");
}

TEST_F(Frm2PCTest, DensitiesFollowTheUnitAndComeBack) {
    UnitsDen = "lb/ft3";
    frm2PC dlg(1);
    EXPECT_EQ(dlg.DensityUnit(), "lb/ft3");
    EXPECT_EQ(Text(&dlg, "lblDenUnits"), "lb/ft3");
    EXPECT_EQ(Text(&dlg, "lblDenElev"), "15.607");  // 250 x 0.062428
    Choose(&dlg, "cboUnitsDen", "kg/m3");
    EXPECT_EQ(Text(&dlg, "lblDenElev"), "250.0");
    EXPECT_EQ(Text(&dlg, "lblTotalDen"), "123.25");
    EXPECT_EQ(Text(&dlg, "lblDenAmb"), "1.2");
    EXPECT_EQ(Text(&dlg, "lblDenUnits"), "kg/m3");
}

TEST_F(Frm2PCTest, OkEnterAndEscStoreTheOmegaInputs) {
    struct Case {
        const char* how;
        const char* unit;
        const char* omega;
        const char* psat;
        const char* storedOmega;
        const char* storedPsat;
    } cases[] = {
        {"OK", "barg", "", "100", "", "10000"},
        {"Esc", "kPag", "0.75", "", "0.75", ""},
        {"Enter", "psig", "12.5", "14.5038", "12.5", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        host_.messages.clear();
        UnitsPres = c.unit;
        frm2PC dlg(1);
        dlg.show();
        SetText(&dlg, "txtOmegaInput", c.omega);
        SetText(&dlg, "txtPresSatInput", c.psat);
        const std::string how = c.how;
        if (how == "OK") Child<QPushButton>(&dlg, "cmdOK")->click();
        if (how == "Esc") test::Key(Child<QWidget>(&dlg, "txtOmegaInput"), Qt::Key_Escape);
        if (how == "Enter") test::Key(Child<QWidget>(&dlg, "txtPresSatInput"), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(gPipe[1].Omega.Input, c.storedOmega);
        EXPECT_EQ(gPipe[1].Psat.Input, c.storedPsat);
        EXPECT_EQ(gDirty, kTrue);
        const bool notice = *c.psat != 0;
        EXPECT_EQ(host_.Texts(),
                  notice ? std::vector<std::string>{"Subcooled choked flow will not converge."}
                         : std::vector<std::string>{});
    }
}

// Omega and the vapour pressure hold one value for every case, as the run reads them: OK holds
// what it would store to the run's check and words. A typed text of several entries is asked
// about (Cancel keeps the dialog open and stores nothing), an empty first entry is none typed,
// a value the run refuses is refused naming its box, and a code letter, which the run would
// read as 0, is no entry. A file's per-case text goes through an untouched OK unasked.
TEST_F(Frm2PCTest, OmegaAndVapourPressureHoldOneValueForEveryCase) {
    const struct {
        const char* omega;
        const char* psat;
        const char* said;  // the first message
        MsgAnswer answer;
        bool stored;
    } cases[] = {
        {"0.5", "100;200",
         "Warning! Saturation pressure has one entry per case (100.0;200.0 kPag): the first, "
         "100.0, is used in every case.\r\nField: HEM Omega - Vapour pres\r\nPress OK to keep it, "
         "Cancel to change it.",
         MsgAnswer::OK, true},
        {"0.5", ";50",
         "Warning! Saturation pressure has one entry per case (;50.0 kPag): the first, empty, is "
         "used in every case: none is typed.\r\nField: HEM Omega - Vapour pres\r\nPress OK to "
         "keep it, Cancel to change it.",
         MsgAnswer::Cancel, false},
        {"N;2", "",
         "Warning! Omega has one entry per case (;2): the first, empty, is used in every case: "
         "none is typed.\r\nField: HEM Omega - Omega\r\nPress OK to keep it, Cancel to change it.",
         MsgAnswer::OK, true},
        {"-1", "", "Omega is invalid (-1): its domain is 0 or above.\r\nField: HEM Omega - Omega",
         MsgAnswer::OK, false},
        {"0.5", "-101.4",
         "Saturation pressure is invalid (-101.4): it lies below zero absolute, -101.325 "
         "kPag.\r\nField: HEM Omega - Vapour pres",
         MsgAnswer::OK, false},
        {"0.5", "c",
         "Error during input checking. Invalid input= c .\r\nField: HEM Omega - Vapour pres",
         MsgAnswer::OK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.omega) + " " + c.psat);
        SetUp();
        frm2PC dlg(1);
        dlg.show();
        SetText(&dlg, "txtOmegaInput", c.omega);
        SetText(&dlg, "txtPresSatInput", c.psat);
        host_.messages.clear();
        host_.script = {c.answer};
        EXPECT_EQ(dlg.TryOK(), c.stored);
        ASSERT_FALSE(host_.Texts().empty());
        EXPECT_EQ(host_.Texts()[0], c.said);
        // "N" is stored as the empty entry it stands for.
        EXPECT_EQ(gPipe[1].Omega.Input, !c.stored         ? "0.5"
                                        : *c.omega == 'N' ? c.omega + 1
                                                          : c.omega);
        EXPECT_EQ(gPipe[1].Psat.Input, c.stored ? c.psat : "");
        EXPECT_EQ(gDirty, c.stored ? kTrue : 0);
    }
    // A file's texts, untouched: nothing asked.
    SetUp();
    gPipe[1].Omega.Input = "0.5;2";
    gPipe[1].Psat.Input = ";50";
    frm2PC dlg(1);
    host_.messages.clear();
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(host_.Texts(), std::vector<std::string>{"Subcooled choked flow will not converge."});
    EXPECT_EQ(gPipe[1].Omega.Input, "0.5;2");
    EXPECT_EQ(gPipe[1].Psat.Input, ";50");
}

TEST_F(Frm2PCTest, PressureInputShowsInTheDisplayUnitAndStoresBackUnchanged) {
    gPipe[1].Psat.Input = "10000;;20000";
    UnitsPres = "barg";
    frm2PC dlg(1);
    EXPECT_EQ(Text(&dlg, "txtPresSatInput"), "100.0;;200.0");
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[1].Psat.Input, "10000;;20000");
    EXPECT_EQ(gPipe[1].Omega.Input, "0.5");
    EXPECT_EQ(gDirty, 0);  // nothing changed
}

TEST_F(Frm2PCTest, BadEntryIsRefusedAndCancelStoresNothing) {
    const std::string before = WriteDataText();
    struct Case {
        const char* omega;
        const char* psat;
        const char* message;
    } cases[] = {
        {"abc", "", "Error during input checking. Invalid input= abc ."},
        {"0.5", "100;2x", "Error during input checking. Invalid input= 2x ."},
        {"0.5;EE", "", "Error during input checking. Invalid input= EE ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.omega);
        host_.messages.clear();
        frm2PC dlg(1);
        dlg.show();
        SetText(&dlg, "txtOmegaInput", c.omega);
        SetText(&dlg, "txtPresSatInput", c.psat);
        test::Key(Child<QWidget>(&dlg, "txtOmegaInput"), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        Child<QPushButton>(&dlg, "cmdCancel")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(WriteDataText(), before);
    EXPECT_EQ(gDirty, 0);
}

TEST_F(Frm2PCTest, HelpTextsFollowClicksAndFocus) {
    frm2PC dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    struct Case {
        const char* label;
        const char* text;
    } clicks[] = {
        {"lbldPElev", "Elevation pressure drop in FLOWING direction."},
        {"lbldPFric", "Frictional pressure drop in FLOWING direction."},
        {"lbldPTotal", "Total pressure drop in FLOWING direction."},
    };
    for (const Case& c : clicks) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Child<QWidget>(&dlg, c.label), &press);
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.text);
    }
    TabStrip_Show(&dlg, 3);
    Child<QWidget>(&dlg, "txtOmegaInput")->setFocus();
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Enter Omega factor, or leave empty to estimate.");
    Child<QWidget>(&dlg, "txtPresSatInput")->setFocus();
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Enter vapour pressure. Leave empty to use inlet pres.");
    Child<QWidget>(&dlg, "cmdOK")->setFocus();
    EXPECT_EQ(Text(&dlg, "lblHelp"), "");

    // The refusal's message box takes the focus away; the message stays in the label.
    SetText(&dlg, "txtOmegaInput", "x");
    Child<QWidget>(&dlg, "txtOmegaInput")->setFocus();
    EXPECT_FALSE(dlg.TryOK());
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(Child<QWidget>(&dlg, "txtOmegaInput"), &away);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(Child<QWidget>(&dlg, "txtOmegaInput"), &back);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error during input checking. Invalid input= x .");
}

TEST_F(Frm2PCTest, CtrlPPrintsTheDialogAndEveryPageIsPictured) {
    const QString pdf = test::ShotPath("frm2PC_print.pdf");
    QFile::remove(pdf);
    SetPrinterChoice([pdf](QWidget*, QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    frm2PC dlg(1);
    dlg.show();
    auto* tabs = dlg.findChild<QTabWidget*>("tabStrip");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    test::ShootPages(&dlg, "frm2PC");
    test::Key(Child<QWidget>(&dlg, "txtOmegaInput"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(gDirty, 0);

    // A printer that cannot start its document: File > Print's message.
    SetPrinterChoice([](QWidget*, QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName("/nonexistent-folder/x.pdf");
        return true;
    });
    host_.messages.clear();
    test::Key(Child<QWidget>(&dlg, "txtOmegaInput"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "Error printing = 57 : Device I/O error. Press OK to resume.");
}

}  // namespace
}  // namespace nolv
