#include "ui/dialogs/databases/frm_komp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "ui/dialogs/databases/db_fixture.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;

class FrmKompTest : public DbDialogTest {
  protected:
    void SetUp() override {
        DbDialogTest::SetUp();
        StandardPropa();
        MakePseudo(2);
        gKompNo = {};
        gKompNo[1] = 2;     // METHANE
        gKompNo[2] = 3;     // ETHANE
        gKompNo[3] = 9001;  // PS1
        ResizeKind(Kind::Pipe, 2);
        for (int p = 0; p <= 2; ++p) {
            PipeRec& r = gPipe[static_cast<size_t>(p)];
            r.Number = "P" + std::to_string(p);
            for (int i = 1; i <= 3; ++i) {
                r.XTot[i] = 0.1 * i + 0.01 * p;
                r.XIn[i] = 0.2 * i + 0.01 * p;
                r.XOut[i] = 0.3 * i + 0.01 * p;
                r.YIn[i] = 0.4 * i + 0.01 * p;
                r.YOut[i] = 0.5 * i + 0.01 * p;
            }
        }
        Komp_Load(gKompNo, gKomp, gKij);
        host_.messages.clear();  // the missing kij file
    }
    static std::vector<std::string> Items(const QListWidget* l) {
        std::vector<std::string> out;
        for (int i = 0; i < l->count(); ++i)
            out.push_back(l->item(i)->text().trimmed().toStdString());
        return out;
    }
    static std::vector<int32_t> List() {
        std::vector<int32_t> out;
        for (int i = 1; i <= kMaxComp && gKompNo[i] != 0; ++i) out.push_back(gKompNo[i]);
        return out;
    }
};

TEST_F(FrmKompTest, ActivateFillsTheSourcesAndTheSelection) {
    frmKomp dlg;
    dlg.show();
    EXPECT_THAT(Items(dlg.cboKomp),
                ElementsAre("NONE", "METHANE", "ETHANE", "-----", "PROPANE", "N-BUTANE"));
    EXPECT_THAT(Items(dlg.cboPseudo), ElementsAre("NONE", "PS1", "PS2"));
    EXPECT_THAT(Items(dlg.lstKomp), ElementsAre("METHANE", "ETHANE", "PS1"));
    // Names as stored: the 40-character fields.
    EXPECT_EQ(dlg.cboKomp->item(1)->text().size(), 40);
    EXPECT_EQ(dlg.lblMethodFlash->text(), "Nolv");
    Shot(&dlg, "frmKomp.png");
}

// Down on the first component swaps it with the second in the list and, after OK, in every
// composition of every line and of the template; the component data follow the new order.
TEST_F(FrmKompTest, SwappingTheFirstTwoSwapsEveryComposition) {
    std::vector<PipeRec> before(gPipe.begin(), gPipe.end());
    frmKomp dlg;
    dlg.show();
    dlg.lstKomp->setCurrentRow(0);
    dlg.cmdDown->click();
    EXPECT_EQ(dlg.lstKomp->currentRow(), 1);
    EXPECT_THAT(Items(dlg.lstKomp), ElementsAre("ETHANE", "METHANE", "PS1"));
    EXPECT_THAT(List(), ElementsAre(2, 3, 9001));  // nothing before OK
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_THAT(List(), ElementsAre(3, 2, 9001));
    for (int p = 0; p <= 2; ++p) {
        const PipeRec& a = before[static_cast<size_t>(p)];
        const PipeRec& b = gPipe[static_cast<size_t>(p)];
        for (auto member :
             {&PipeRec::XTot, &PipeRec::XIn, &PipeRec::XOut, &PipeRec::YIn, &PipeRec::YOut}) {
            EXPECT_EQ((b.*member)[1], (a.*member)[2]) << p;
            EXPECT_EQ((b.*member)[2], (a.*member)[1]) << p;
            EXPECT_EQ((b.*member)[3], (a.*member)[3]) << p;
        }
    }
    ASSERT_EQ(KompUpper(), 3);
    EXPECT_EQ(gKomp[1].Name.Trimmed(), "ETHANE");
    EXPECT_EQ(gKomp[2].Name.Trimmed(), "METHANE");
    EXPECT_EQ(gKomp[3].MW, 101.0f);  // PS1's estimated set
    EXPECT_EQ(gDirty, -1);
}

// Removing a component drops its fraction without renormalising; a component added at the end
// starts at 0; Up moves the selected one up.
TEST_F(FrmKompTest, RemoveAndAddKeepTheOtherFractions) {
    const PipeRec before = gPipe[1];
    frmKomp dlg;
    dlg.show();
    dlg.lstKomp->setCurrentRow(1);  // ETHANE
    dlg.cmdRemove->click();
    EXPECT_EQ(dlg.lstKomp->currentRow(), -1);
    dlg.cboKomp->setCurrentRow(4);  // PROPANE
    dlg.cmdAddComp->click();
    EXPECT_EQ(dlg.lstKomp->currentRow(), 2);
    dlg.cmdUp->click();  // PROPANE before PS1
    EXPECT_EQ(dlg.lstKomp->currentRow(), 1);
    EXPECT_THAT(Items(dlg.lstKomp), ElementsAre("METHANE", "PROPANE", "PS1"));
    dlg.cmdOK->click();
    EXPECT_THAT(List(), ElementsAre(2, 5, 9001));
    const PipeRec& after = gPipe[1];
    EXPECT_EQ(after.XTot[1], before.XTot[1]);
    EXPECT_EQ(after.XTot[2], 0.0);
    EXPECT_EQ(after.XTot[3], before.XTot[3]);
    EXPECT_DOUBLE_EQ(after.XTot[1] + after.XTot[2] + after.XTot[3],
                     before.XTot[1] + before.XTot[2] + before.XTot[3] - before.XTot[2]);
}

// Adds that must do nothing: the working list stays as it was and nothing is said.
TEST_F(FrmKompTest, RefusedAddsChangeNothing) {
    struct Case {
        const char* what;
        bool pseudo;
        int row;  // -1: nothing selected
        bool full;
    };
    const Case cases[] = {
        {"already selected", false, 1, false}, {"header record", false, 0, false},
        {"separator", false, 3, false},        {"nothing selected", false, -1, false},
        {"pseudo template", true, 0, false},   {"pseudo already selected", true, 1, false},
        {"31st component", false, 5, true},    {"31st pseudo", true, 2, true},
    };
    for (const Case& c : cases) {
        gKompNo = {};
        gKompNo[1] = 2;
        gKompNo[2] = 3;
        gKompNo[3] = 9001;
        if (c.full)
            for (int i = 1; i <= kMaxComp; ++i) gKompNo[i] = 1000 + i;
        frmKomp dlg;
        dlg.show();
        const auto listBefore = dlg.KompNo();
        QListWidget* src = c.pseudo ? dlg.cboPseudo : dlg.cboKomp;
        dlg.cboKomp->clearSelection();
        if (c.row >= 0)
            src->setCurrentRow(c.row);
        else
            src->setCurrentRow(-1);
        (c.pseudo ? dlg.cmdAddPseudo : dlg.cmdAddComp)->click();
        EXPECT_EQ(dlg.KompNo(), listBefore) << c.what;
        EXPECT_TRUE(host_.messages.empty()) << c.what;
    }
}

TEST_F(FrmKompTest, AddPseudoStoresItsNumber) {
    frmKomp dlg;
    dlg.show();
    dlg.cboPseudo->setCurrentRow(2);
    dlg.cmdAddPseudo->click();
    EXPECT_THAT(Items(dlg.lstKomp), ElementsAre("METHANE", "ETHANE", "PS1", "PS2"));
    EXPECT_EQ(dlg.KompNo()[4], 9002);
}

// Find searches the whole list: from the entry after the selection on, round to the top and
// up to the selection itself, so a name above the selection is found; a text no name holds is
// said and selects the first entry.
TEST_F(FrmKompTest, FindSearchesTheWholeListRoundTheTop) {
    frmKomp dlg;
    dlg.show();
    auto find = [&](const char* text) {
        dlg.txtFind->setText(text);
        dlg.cmdFind->click();
        return dlg.cboKomp->currentRow();
    };
    std::vector<int> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(find("  ane "));
    EXPECT_THAT(rows, ElementsAre(1, 2, 4, 5, 1));
    EXPECT_TRUE(host_.messages.empty());
    dlg.cboKomp->setCurrentRow(5);
    EXPECT_EQ(find("methane"), 1);  // above the selection
    EXPECT_EQ(find("methane"), 1);  // the selection is the one match
    EXPECT_TRUE(host_.messages.empty());
    dlg.cboKomp->setCurrentRow(4);
    EXPECT_EQ(find("WATER"), 0);
    EXPECT_THAT(host_.Texts(), ElementsAre("Component not found"));
}

// Cancel and Esc after edits leave the list and every composition as they were.
TEST_F(FrmKompTest, CancelAndEscChangeNothing) {
    for (bool esc : {false, true}) {
        const std::string text = WriteDataText();
        frmKomp dlg;
        dlg.show();
        dlg.lstKomp->setCurrentRow(0);
        dlg.cmdDown->click();
        dlg.lstKomp->setCurrentRow(2);
        dlg.cmdRemove->click();
        if (esc)
            Key(dlg.lstKomp, Qt::Key_Escape);
        else
            dlg.cmdCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(WriteDataText(), text);
        EXPECT_THAT(List(), ElementsAre(2, 3, 9001));
        EXPECT_EQ(gDirty, 0);
    }
}

TEST_F(FrmKompTest, MethodLabelNamesThePackage) {
    struct Case {
        const char* method;
        const char* shown;
    };
    HysysMethod = "SRK";
    PPPMethod = 7;
    for (const Case& c : {Case{"Nolv", "Nolv"}, Case{"Hysys", "Hysys (SRK)"},
                          Case{"UNISIM", "UNISIM (SRK)"}, Case{"ppp", "ppp (7)"}}) {
        MethodFlash = c.method;
        frmKomp dlg;
        EXPECT_EQ(dlg.lblMethodFlash->text().toStdString(), c.shown);
    }
}

// Without the database the source list stays empty, the reader says why, and the selected
// components keep their places.
TEST_F(FrmKompTest, MissingDatabaseLeavesTheSourceEmpty) {
    std::filesystem::remove(tmp_ / "propa.lib");
    frmKomp dlg;
    dlg.show();
    EXPECT_EQ(dlg.cboKomp->count(), 0);
    EXPECT_EQ(dlg.lstKomp->count(), 3);
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_THAT(host_.messages[0].text,
                ::testing::HasSubstr("Error! Component database not found."));
}

}  // namespace
}  // namespace nolv::test
