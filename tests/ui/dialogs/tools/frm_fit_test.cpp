// The fittings dialog on real widgets: both methods, the column checks, the exact store.

#include "ui/dialogs/tools/frm_fit.h"

#include <QLineEdit>
#include <QPushButton>

#include "datafile/data_file.h"
#include "model/pipe_rec.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/shared/field_name.h"

namespace nolv {
namespace {

using test::Child;
using test::SetText;
using test::Text;

class FrmFitTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        PipeFitRec& f = gPipe[1].Geom.Fit;
        for (int i = 1; i <= kFitRows; ++i) {
            f.Count[i] = i;
            f.LD[i] = 10.0 * i;
            f.K[i] = 0.5 * i;
            f.K1[i] = 100.0 * i;
            f.Kinf[i] = 0.1 * i;
            f.Fit5[i] = 4.0 * i;
        }
        f.FitLD = 123.456;
        f.FitK = 7;
        gPipe[1].Color = 0x123456;
        gDirty = 0;
    }
    void TearDown() override { MethodFit = "Crane"; }
    static std::string Box(const char* col, int row) {
        return std::string(col) + std::to_string(row);
    }
};

TEST_F(FrmFitTest, EachMethodShowsItsCoefficientsAndCaptions) {
    struct Case {
        const char* method;
        const char* ld;
        const char* k;
        bool kd;
        const char* row3;  // L/D (K1) and K (Kinf) shown in row 3
        const char* row3k;
        const char* shot;
    } cases[] = {
        {"Crane", "L/D", "K", false, "30", "1.5", "frmFit_Crane.png"},
        {"EL", "L/D", "K", false, "30", "1.5", "frmFit_EL.png"},
        {"2K", "K1", "Kinf", true, "300", "0.30000000000000004", "frmFit_2K.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        MethodFit = c.method;
        frmFit dlg(1);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "Pipe Fittings");
        EXPECT_EQ(Text(&dlg, "lblMethod"), std::string(" ") + c.method);
        EXPECT_EQ(Text(&dlg, "lblLD"), c.ld);
        EXPECT_EQ(Text(&dlg, "lblK"), c.k);
        EXPECT_EQ(Child<QWidget>(&dlg, "lblKd")->isVisible(), c.kd);
        EXPECT_EQ(Child<QWidget>(&dlg, "txtFitKd5")->isVisible(), c.kd);
        EXPECT_EQ(Text(&dlg, "txtFitName1"), "Entrance");
        EXPECT_EQ(Text(&dlg, "txtFitName11"), "Other");
        EXPECT_EQ(Text(&dlg, "txtFitNo4"), "4");
        EXPECT_EQ(Text(&dlg, "txtFitLD3"), c.row3);
        EXPECT_EQ(Text(&dlg, "txtFitK3"), c.row3k);
        EXPECT_EQ(Text(&dlg, "txtFitKd2"), c.kd ? "8" : "");
        EXPECT_EQ(Text(&dlg, "lblTotalLD"), "123.46");
        EXPECT_EQ(Text(&dlg, "lblTotalK"), "7.0");
        EXPECT_EQ(Text(&dlg, "lblNumber"), " " + gPipe[1].Number);
        test::Shot(&dlg, c.shot);
    }
}

TEST_F(FrmFitTest, BadEntryIsRefusedWithItsMessageAndNothingStored) {
    struct Case {
        const char* method;
        std::string box;
        const char* text;
        const char* message;
        const char* field;  // after "Fittings - "
    } cases[] = {
        // The coefficients of a counted row are held to the run's bounds, in its words.
        {"Crane", Box("txtFitLD", 2), "-1",
         "Fitting 2 L/D is invalid (-1): its domain is 0 to below 1E+09.", "Exit - L/D"},
        {"2K", Box("txtFitLD", 2), "-1",
         "Fitting 2 K1 is invalid (-1): its domain is 0 to below 1E+09.", "Exit - K1"},
        {"Crane", Box("txtFitK", 4), "1e9",
         "Fitting 4 K is invalid (1E+09): its domain is 0 to below 1E+09.", "Globe valve - K"},
        {"Crane", Box("txtFitK", 4), "-100000",
         "Fitting 4 K is invalid (-1E+05): its domain is 0 to below 1E+09.", "Globe valve - K"},
        {"2K", Box("txtFitKd", 11), "-1",
         "Fitting 11 Kd is invalid (-1): its domain is 0 to below 1E+09.", "Other - Kd"},
        {"Crane", Box("txtFitNo", 7), "40000", "Invalid input (-32768 to 32767).",
         "Elbow - Number"},
        {"Crane", Box("txtFitNo", 7), "-1",
         "Fitting 7 count is invalid (-1): its domain is 0 or above.", "Elbow - Number"},
        {"Crane", Box("txtFitNo", 7), "two", "Error during input checking. Invalid input= two .",
         "Elbow - Number"},
        {"Crane", Box("txtFitName", 9), "6\" bend", "Invalid text entry (Dbl quotes not allowed).",
         "Item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.box + " " + c.text);
        MethodFit = c.method;
        const std::string before = WriteDataText();
        host_.messages.clear();
        frmFit dlg(1);
        // A valid edit elsewhere must not be half stored either.
        SetText(&dlg, "txtFitNo1", "9");
        SetText(&dlg, c.box.c_str(), c.text);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        // The box is named by its row's fitting and its column.
        ASSERT_EQ(host_.Texts(), std::vector<std::string>{
                                     c.message + std::string("\r\nField: Fittings - ") + c.field});
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(WriteDataText(), before);
        EXPECT_EQ(gDirty, 0);
    }
}

TEST_F(FrmFitTest, ChecksRunColumnByColumn) {
    frmFit dlg(1);
    SetText(&dlg, "txtFitK1", "100000");
    SetText(&dlg, "txtFitNo11", "-3");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Fitting 11 count is invalid (-3): its domain is 0 or above.");
}

TEST_F(FrmFitTest, OkStoresExactlyAndLeavesTheOtherMethodAlone) {
    for (const char* method : {"Crane", "2K"}) {
        SCOPED_TRACE(method);
        SetUp();
        MethodFit = method;
        const bool twoK = MethodFit == "2K";
        const PipeFitRec was = gPipe[1].Geom.Fit;
        frmFit dlg(1);
        SetText(&dlg, "txtFitNo1", "2.5");
        SetText(&dlg, "txtFitNo2", "3.5");
        SetText(&dlg, "txtFitNo3", " ");
        SetText(&dlg, "txtFitNo4", "32767");
        SetText(&dlg, "txtFitName5", "  Long name over 12  ");
        SetText(&dlg, "txtFitLD6", "999999999");
        SetText(&dlg, "txtFitK6", "100000");
        SetText(&dlg, "txtFitLD7", "");
        SetText(&dlg, "txtFitKd8", "2.25");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        const PipeFitRec& f = gPipe[1].Geom.Fit;
        EXPECT_EQ(f.Count[1], 2);
        EXPECT_EQ(f.Count[2], 4);
        EXPECT_EQ(f.Count[3], 0);
        EXPECT_EQ(f.Count[4], 32767);
        EXPECT_EQ(f.FitName[5].str(), "Long name ov");
        EXPECT_EQ(f.FitName[1].str(), "Entrance    ");
        const auto& ld = twoK ? f.K1 : f.LD;
        const auto& k = twoK ? f.Kinf : f.K;
        EXPECT_EQ(ld[6], 999999999.0);
        EXPECT_EQ(k[6], 100000.0);
        EXPECT_EQ(ld[7], 0.0);
        EXPECT_EQ(ld[3], (twoK ? was.K1 : was.LD)[3]);
        EXPECT_EQ(k[3], (twoK ? was.Kinf : was.K)[3]);
        // The method not in force keeps every value.
        EXPECT_EQ(twoK ? f.LD : f.K1, twoK ? was.LD : was.K1);
        EXPECT_EQ(twoK ? f.K : f.Kinf, twoK ? was.K : was.Kinf);
        EXPECT_EQ(f.Fit5[8], twoK ? 2.25 : was.Fit5[8]);
        if (!twoK) {
            EXPECT_EQ(f.Fit5, was.Fit5);
        }
        EXPECT_EQ(f.FitLD, was.FitLD);
        EXPECT_EQ(gPipe[1].Color, ColourOnEdit);
        EXPECT_EQ(gDirty, kTrue);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

// A count is kept as a whole number: one typed as another is said as it will be stored, and
// Cancel goes back to change it with nothing stored.
TEST_F(FrmFitTest, ACountThatIsNoWholeNumberIsSaidAsItWillBeStored) {
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
        SetUp();
        const PipeFitRec was = gPipe[1].Geom.Fit;
        frmFit dlg(1);
        SetText(&dlg, "txtFitNo7", "1.5");
        SetText(&dlg, "txtFitNo8", "2.5");
        SetText(&dlg, "txtFitNo9", "4.0");
        host_.messages.clear();
        host_.script = {answer};
        EXPECT_EQ(dlg.TryOK(), answer == MsgAnswer::OK);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].buttons, MsgButtons::OKCancel);
        const std::string elbow = "Fitting count 1.5 is stored as 2.";
        EXPECT_EQ(host_.messages[0].text,
                  NamedMessage(elbow, dlg.findChild<QLineEdit*>("txtFitNo7")) + "\r\n" +
                      NamedMessage("Fitting count 2.5 is stored as 2.",
                                   dlg.findChild<QLineEdit*>("txtFitNo8")) +
                      "\r\nPress OK to keep it, Cancel to change it.");
        const PipeFitRec& f = gPipe[1].Geom.Fit;
        if (answer == MsgAnswer::Cancel) {
            EXPECT_EQ(f.Count, was.Count);
            EXPECT_EQ(Text(&dlg, "lblHelp"), elbow);
            continue;
        }
        EXPECT_EQ(f.Count[7], 2);
        EXPECT_EQ(f.Count[8], 2);
        EXPECT_EQ(f.Count[9], 4);
    }
}

TEST_F(FrmFitTest, TemplateKeepsItsColour) {
    gPipe[0].Color = 0x00ABCDEF;
    frmFit dlg(0);
    SetText(&dlg, "txtFitNo7", "3");
    ASSERT_TRUE(dlg.TryOK());
    EXPECT_EQ(gPipe[0].Geom.Fit.Count[7], 3);
    EXPECT_EQ(gPipe[0].Color, 0x00ABCDEF);
}

TEST_F(FrmFitTest, CancelAndEscStoreNothing) {
    const std::string before = WriteDataText();
    {
        frmFit dlg(1);
        SetText(&dlg, "txtFitNo1", "5");
        Child<QPushButton>(&dlg, "cmdCancel")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    {
        frmFit dlg(1);
        dlg.show();
        SetText(&dlg, "txtFitLD2", "5");
        test::Key(Child<QLineEdit>(&dlg, "txtFitLD2"), Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(WriteDataText(), before);
    EXPECT_EQ(gDirty, 0);
}

TEST_F(FrmFitTest, EnterWalksDownAColumnAndStopsAtTheLastRow) {
    MethodFit = "2K";
    frmFit dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    for (const char* col : {"txtFitName", "txtFitNo", "txtFitLD", "txtFitK", "txtFitKd"}) {
        SCOPED_TRACE(col);
        QLineEdit* first = Child<QLineEdit>(&dlg, Box(col, 1).c_str());
        first->setFocus();
        for (int row = 1; row < kFitRows; ++row) {
            test::Key(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), Box(col, row + 1));
        }
        test::Key(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), Box(col, kFitRows));
    }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(gDirty, 0);
}

}  // namespace
}  // namespace nolv
