#include "ui/dialogs/databases/frm_pseudo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "thermo/pseudo_comp.h"
#include "ui/dialogs/databases/db_fixture.h"
#include "ui/grid/ngrid.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;

class FrmPseudoTest : public DbDialogTest {
  protected:
    void SetUp() override {
        DbDialogTest::SetUp();
        StandardPropa();
        MakePseudo(2);
        gKompNo = {};
        gKompNo[1] = 2;
        gKompNo[2] = 9002;
        Komp_Load(gKompNo, gKomp, gKij);
        host_.messages.clear();
    }
    static std::vector<std::string> Row(const frmPseudo& d, int r, int cols = kPseudoCols) {
        std::vector<std::string> out;
        for (int c = 0; c < cols; ++c) out.push_back(d.NGrid1->TextMatrix(r, c));
        return out;
    }
    static void Select(frmPseudo& d, int row) {
        d.NGrid1->SetRow(row);
        d.NGrid1->SetCol(1);
        d.NGrid1->SetRowsel(row);
    }
};

TEST_F(FrmPseudoTest, LoadShowsTheTypedHalfOfEveryPseudoComponent) {
    gPseudo[1].Input.MW = 123.456789f;
    frmPseudo dlg;
    EXPECT_EQ(dlg.NGrid1->Cols(), 34);
    EXPECT_EQ(dlg.NGrid1->Rows(), 2 + 6);
    EXPECT_EQ(dlg.nPseudo(), 2);
    EXPECT_EQ(dlg.NGrid1->TextMatrix(0, 3), "StdLiqDen(kg/m3)");
    EXPECT_EQ(dlg.NGrid1->TextMatrix(0, 33), "AntTMax(K)");
    EXPECT_THAT(Row(dlg, 1, 8), ElementsAre("9001", "PS1", "360", "701", "", "123.4568", "0", "0"));
    EXPECT_EQ(dlg.cboComp->count(), 6);
    EXPECT_EQ(dlg.lblHelp->text(),
              "Define pseudo components. TBP and StdLiqDen (at 60F) are required.");
    Shot(&dlg, "frmPseudo.png");
}

// A default Add with two present gives row 3 (9003, PSEUDO_3, 400, 800, the rest empty); OK
// stores it (long texts cut) and estimates the rest exactly as PseudoPropertyFunction does.
TEST_F(FrmPseudoTest, DefaultAddAndOkStoreAndEstimate) {
    frmPseudo dlg;
    dlg.cmdAdd->click();
    EXPECT_EQ(dlg.nPseudo(), 3);
    const auto row = Row(dlg, 3);
    EXPECT_THAT(std::vector<std::string>(row.begin(), row.begin() + 5),
                ElementsAre("9003", "PSEUDO_3", "400", "800", ""));
    for (int c = 5; c < kPseudoCols; ++c) EXPECT_EQ(row[static_cast<size_t>(c)], "") << c;
    dlg.NGrid1->SetTextMatrix(3, 1, std::string(45, 'N'));
    dlg.NGrid1->SetTextMatrix(3, 4, "C10H22C10H22C");
    dlg.NGrid1->SetTextMatrix(3, 5, "142.5");
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(gPseudo.size(), 4u);
    const KompRec& in = gPseudo[3].Input;
    EXPECT_EQ(in.Number, 9003);
    EXPECT_EQ(in.Name.Trimmed(), std::string(40, 'N'));
    EXPECT_EQ(in.Formula.Trimmed(), "C10H22C10H22");
    EXPECT_EQ(in.TBP, 400.0f);
    EXPECT_EQ(in.LDenStd, 800.0f);
    EXPECT_EQ(in.MW, 142.5f);
    EXPECT_EQ(in.TC, 0.0f);
    std::vector<PseudoRec> expect = gPseudo;
    for (auto& p : expect) p.Calc = KompRec{};
    PseudoPropertyFunction(expect);
    for (size_t k = 1; k < 4; ++k)
        EXPECT_EQ(EncodeKompRec(gPseudo[k].Calc), EncodeKompRec(expect[k].Calc)) << k;
    EXPECT_GT(gPseudo[3].Calc.TC, 400.0f);  // estimated, not left 0
    // The list kept its numbers; the loaded data hold PS2's new estimated set.
    EXPECT_EQ(gKompNo[2], 9002);
    EXPECT_EQ(EncodeKompRec(gKomp[2]), EncodeKompRec(gPseudo[2].Calc));
    EXPECT_EQ(gDirty, -1);
}

// Add based on a database component copies its name, formula and properties and puts the
// base list back on its first entry; the grid grows once its spare rows are used.
TEST_F(FrmPseudoTest, AddCopiesADatabaseRecord) {
    frmPseudo dlg;
    dlg.cboComp->setCurrentIndex(4);  // PROPANE
    dlg.cmdAdd->click();
    EXPECT_EQ(dlg.cboComp->currentIndex(), 0);
    EXPECT_THAT(Row(dlg, 3, 9),
                ElementsAre("9003", "PROPANE", "231.1", "600.25", "CH", "50", "0", "405.5", "0"));
    for (int i = 0; i < 6; ++i) dlg.cmdAdd->click();
    EXPECT_EQ(dlg.nPseudo(), 9);
    EXPECT_EQ(dlg.NGrid1->Rows(), 10);
    EXPECT_EQ(dlg.NGrid1->TextMatrix(9, 1), "PSEUDO_9");
}

// Deleting 2 of 4 while the list holds 9004 moves rows 3 and 4 up (their Number cells stay
// 9002, 9003) and turns the entry into 9003 at OK; a listed one cannot be deleted.
TEST_F(FrmPseudoTest, DeleteRenumbersTheListAndRefusesListedOnes) {
    MakePseudo(4);
    gKompNo = {};
    gKompNo[1] = 3;
    gKompNo[2] = 9004;
    gKompNo[3] = 9001;
    frmPseudo dlg;
    Select(dlg, 2);
    dlg.cmdDel->click();
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(dlg.nPseudo(), 3);
    EXPECT_THAT(Row(dlg, 2, 3), ElementsAre("9002", "PS3", "380"));
    EXPECT_THAT(Row(dlg, 3, 3), ElementsAre("9003", "PS4", "390"));
    EXPECT_THAT(Row(dlg, 4, 3), ElementsAre("", "", ""));
    EXPECT_EQ(dlg.KompNo()[2], 9003);
    // Refused against the renumbered list: row 3 is now 9003.
    Select(dlg, 3);
    dlg.cmdDel->click();
    EXPECT_THAT(host_.Texts(),
                ElementsAre("Cannot delete pseudo component. Remove from project component list "
                            "first."));
    EXPECT_EQ(dlg.nPseudo(), 3);
    // A row that is no pseudo-component: nothing.
    Select(dlg, 5);
    dlg.cmdDel->click();
    EXPECT_EQ(dlg.nPseudo(), 3);
    dlg.cmdOK->click();
    EXPECT_EQ(gPseudo.size(), 4u);
    EXPECT_EQ(gPseudo[2].Input.Name.Trimmed(), "PS3");
    EXPECT_EQ(gPseudo[2].Input.Number, 9002);
    EXPECT_EQ(gKompNo[2], 9003);
    EXPECT_EQ(gKompNo[3], 9001);
    EXPECT_EQ(gKomp[2].Name.Trimmed(), "PS4");
}

// Refused OKs: the message or error text, the dialog open, and the project unchanged.
TEST_F(FrmPseudoTest, RefusedOkChangesNothing) {
    struct Case {
        const char* what;
        int row, col;
        const char* text;
        const char* message;  // box text, or "" when the help label tells
        const char* help;
    };
    const Case cases[] = {
        {"missing TBP", 2, 2, "",
         "Error! Normal boiling point or Std liq density missing for "
         "component 9002",
         ""},
        {"letters as density", 1, 3, "abc",
         "Error! Normal boiling point or Std liq density "
         "missing for component 9001",
         ""},
        {"beyond single precision", 2, 7, "1E39", "", "Error = 6 : Overflow"},
        // The name and formula go to the project file in its code page.
        {"name the project file cannot hold", 3, 1, "PS\u6CF5",
         "Invalid text entry (\u6CF5 not in the project file's character set, Windows-1252).",
         "Invalid text entry (\u6CF5 not in the project file's character set, Windows-1252)."},
        {"formula the project file cannot hold", 1, 4, "C\u2087H\u2081\u2086",
         "Invalid text entry (\u2087\u2081\u2086 not in the project file's character set, "
         "Windows-1252).",
         ""},
        // A comma groups thousands or the cell holds no number: never 35 or 1425.
        {"decimal comma as boiling point", 1, 2, "3,5E2",
         "Error during input checking. Invalid input= 3,5E2 .", ""},
        {"decimal comma as weight", 3, 5, "142,5",
         "Error during input checking. Invalid input= 142,5 .", ""},
        {"letters as critical volume", 2, 9, "0.3x",
         "Error during input checking. Invalid input= 0.3x .", ""},
        {"decimal comma as density", 1, 3, "0,8",
         "Error during input checking. Invalid input= 0,8 .",
         "Error during input checking. Invalid input= 0,8 ."},
        {"unit after a weight", 2, 5, "120 kg/kmol",
         "Error during input checking. Invalid input= 120 kg/kmol .",
         "Error during input checking. Invalid input= 120 kg/kmol ."},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        const std::string text = WriteDataText();
        const std::string calc = EncodeKompRec(gPseudo[2].Calc);
        frmPseudo dlg;
        dlg.show();
        dlg.cmdAdd->click();
        dlg.NGrid1->SetTextMatrix(c.row, c.col, c.text);
        dlg.cmdOK->click();
        if (*c.message) {
            EXPECT_THAT(test::Unnamed(host_.Texts()), ElementsAre(c.message)) << c.what;
        } else {
            EXPECT_TRUE(host_.messages.empty()) << c.what;
        }
        if (*c.help) {
            EXPECT_EQ(dlg.lblHelp->text().toStdString(), c.help) << c.what;
        }
        EXPECT_TRUE(dlg.isVisible()) << c.what;
        EXPECT_EQ(WriteDataText(), text) << c.what;
        EXPECT_EQ(gPseudo.size(), 3u) << c.what;
        EXPECT_EQ(EncodeKompRec(gPseudo[2].Calc), calc) << c.what;
        EXPECT_EQ(gDirty, 0) << c.what;
    }
}

// Every heading and every text of the grid shows whole, so pseudo-components added with
// their default names or a database component's name can be told apart.
TEST_F(FrmPseudoTest, HeadingsAndNamesShowWhole) {
    frmPseudo dlg;
    dlg.show();
    dlg.cmdAdd->click();
    dlg.cmdAdd->click();
    dlg.cboComp->setCurrentIndex(4);  // PROPANE
    dlg.cmdAdd->click();
    const NGrid* g = dlg.NGrid1;
    const QFontMetrics fm = g->View()->fontMetrics();
    for (int c = 0; c < kPseudoCols; ++c) {
        for (int r = 0; r < g->Rows(); ++r) {
            const std::string t = g->TextMatrix(r, c);
            // The cell's text stands 2 pixels in from its left and 3 from its right edge.
            EXPECT_GE(g->View()->Px(g->ColWidth(c)),
                      fm.horizontalAdvance(QString::fromStdString(t)) + 5)
                << "row " << r << " column " << c << " " << t;
        }
    }
    EXPECT_EQ(g->TextMatrix(3, 1), "PSEUDO_3");
    EXPECT_EQ(g->TextMatrix(4, 1), "PSEUDO_4");
    Shot(&dlg, "frmPseudo_added.png");
}

TEST_F(FrmPseudoTest, CancelAndEscChangeNothing) {
    for (bool esc : {false, true}) {
        const std::string text = WriteDataText();
        const auto list = gKompNo;
        frmPseudo dlg;
        dlg.show();
        dlg.cmdAdd->click();
        Select(dlg, 1);
        dlg.cmdDel->click();
        if (esc)
            Key(&dlg, Qt::Key_Escape);
        else
            dlg.cmdCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(WriteDataText(), text);
        EXPECT_EQ(gKompNo, list);
        EXPECT_EQ(gPseudo.size(), 3u);
    }
}

// With no pseudo-components the grid shows five empty rows; OK stores only the template and
// still writes the list back.
TEST_F(FrmPseudoTest, EmptyProjectOkKeepsOnlyTheTemplate) {
    gPseudo.resize(1);
    gKompNo = {};
    gKompNo[1] = 2;
    frmPseudo dlg;
    EXPECT_EQ(dlg.NGrid1->Rows(), 6);
    dlg.cmdOK->click();
    EXPECT_EQ(gPseudo.size(), 1u);
    EXPECT_EQ(gPseudo[0].Input.Name.Trimmed(), "NONE");
    ASSERT_EQ(KompUpper(), 1);
    EXPECT_EQ(gKomp[1].Name.Trimmed(), "METHANE");
}

}  // namespace
}  // namespace nolv::test
