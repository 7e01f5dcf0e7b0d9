/*
 * Checks the read-only data sheet shown for a database component or a pseudo-component. The
 * fixture writes a small propa.lib and two pseudo-components; the dialog fills its two lists from
 * them when it is built, so the data has to be in place first. Choosing an entry rewrites the text
 * box, and the two lists exclude each other: entering one resets the other. The tests compare the
 * sheet with literal text, so labels, spacing and number format are all fixed here.
 */
#include "ui/dialogs/databases/frm_kdata.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/dialogs/databases/db_fixture.h"

namespace nolv::test {
namespace {

// Replaces the standard N-BUTANE by a fully filled record, so that values which are swapped or
// missing show up in the sheet.
class FrmKDataTest : public DbDialogTest {
  protected:
    void SetUp() override {
        DbDialogTest::SetUp();
        KompRec b = Comp(6, "N-BUTANE", 272.7f);
        b.Formula = "C4H10";
        b.MW = 58.123f;
        b.TFP = 134.86f;
        b.PC = 3796.0f;
        b.VC = 0.255f;
        b.ZC = 0.274f;
        b.Acc = 0.2002f;
        b.LDenStd = 584.0f;
        b.LDen = 578.8f;
        b.TDen = 288.15f;
        b.DIPM = 0.05f;
        b.CpA = 9.487f;
        b.CpB = 0.3313f;
        b.CpC = -1.108e-4f;
        b.CpD = -2.822e-9f;
        b.CpE = 0;
        b.ViscType = 1;
        b.ViscA = 265.84f;
        b.ViscB = 160.2f;
        b.ViscC = -1.5f;
        b.ViscD = 2.5e-7f;
        b.HVap = 22393;
        b.HFor = -126.15f;
        b.GFor = -17.2f;  // never shown
        b.AntA = 15.6782f;
        b.AntB = 2154.9f;
        b.AntC = -34.42f;
        b.AntD = 0;
        b.AntE = 0;
        b.AntTMin = 195;
        b.AntTMax = 290;
        b.Number = 7;  // the stored number need not be the record's
        WritePropa({Comp(2, "METHANE", 111.6f), Comp(3, "ETHANE", 184.5f), Comp(4, "-----", 0),
                    Comp(5, "PROPANE", 231.1f), b});
        // Makes gPseudo hold the template at index 0 and PS1 and PS2 after it, which gives three
        // list entries.
        MakePseudo(2);
    }
    // toPlainText separates lines by LF, while KompSheetText uses CR LF, so the two are compared
    // in different forms.
    static std::string Sheet(const frmKData& d) { return d.txtKomp->toPlainText().toStdString(); }
};

TEST_F(FrmKDataTest, DatabaseEntryShowsItsSheet) {
    const std::string before = ReadBytes(tmp_ / "propa.lib");
    frmKData dlg;
    // Five components plus the header record "NONE" make six entries. List positions count from 0
    // and records from 1, so position 5 is record 6.
    EXPECT_EQ(dlg.cboCompName->count(), 6);
    EXPECT_EQ(dlg.cboPseudoName->count(), 3);
    EXPECT_EQ(Sheet(dlg), "");
    dlg.cboCompName->setCurrentIndex(5);
    const char* golden =
        "Index  = 6\n"
        "Number  = 7\n"
        "Name    = N-BUTANE\n"
        "Formula = C4H10\n"
        "MW      = 58.123\n"
        "TFP(K)  = 134.86\n"
        "TBP(K)  = 272.7\n"
        "TC (K)  = 406.5\n"
        "PC(kPaa)= 3796\n"
        "VC(m3/kmol)= 0.255\n"
        "ZC      = 0.274\n"
        "Acc     = 0.2002\n"
        "StdLiqDen(kg/m3)= 584\n"
        "LiqDen(kg/m3)= 578.8\n"
        "LiqDen T(K)  = 288.15\n"
        "DipoleMoment = 0.05\n"
        "CpA (kJ/ = 9.487\n"
        "CpB  kmol= 0.3313\n"
        "CpC  K)  = -0.0001108\n"
        "CpD      = -2.822E-09\n"
        "CpE      = 0\n"
        "ViscType = 1\n"
        "ViscA(cP)= 265.84\n"
        "ViscB    = 160.2\n"
        "ViscC    = -1.5\n"
        "ViscD    = 2.5E-07\n"
        "HVap(J/mol) = 22393\n"
        "HFor(kJ/mol)= -126.15\n"
        "AntA(kPaa)= 15.6782\n"
        "AntB      = 2154.9\n"
        "AntC      = -34.42\n"
        "AntD      = 0\n"
        "AntE      = 0\n"
        "AntTMin(K)= 195\n"
        "AntTMax(K)= 290";
    EXPECT_EQ(Sheet(dlg), golden);
    // The sheet text as built: CR LF between lines, none after the last.
    KompRec k;
    Komp_GetRecord(6, k);
    std::string crlf = golden;
    // Continues two characters on, behind the inserted CR LF. From p + 1 the search would find the
    // same LF again and never end.
    for (size_t p = crlf.find('\n'); p != std::string::npos; p = crlf.find('\n', p + 2))
        crlf.replace(p, 1, "\r\n");
    EXPECT_EQ(KompSheetText(6, k), crlf);
    Shot(&dlg, "frmKData.png");
    dlg.cmdCancel->click();
    // Browsing and closing must leave the database file as it was, byte for byte.
    EXPECT_EQ(ReadBytes(tmp_ / "propa.lib"), before);
    EXPECT_TRUE(host_.messages.empty());
}

// A pseudo-component shows its estimated set under 9000 + its index.
TEST_F(FrmKDataTest, PseudoEntryShowsItsEstimatedSet) {
    frmKData dlg;
    dlg.cboPseudoName->setCurrentIndex(2);
    const std::string sheet = Sheet(dlg);
    // The molar mass 102 exists only in the Calc set (100 + 2), so it proves that the sheet does
    // not show the typed Input.
    EXPECT_EQ(sheet.substr(0, sheet.find("\nTFP")),
              "Index  = 9002\nNumber  = 9002\nName    = PS2\nFormula = \nMW      = 102");
    // 34 breaks make 35 lines, as many as a database component has.
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 34);
    // Back to the template: empty.
    dlg.cboPseudoName->setCurrentIndex(0);
    EXPECT_EQ(Sheet(dlg), "");
}

// Entering one list puts the other back on its first entry, which empties the sheet.
TEST_F(FrmKDataTest, EnteringTheOtherListEmptiesTheSheet) {
    frmKData dlg;
    // Focus events reach a widget only in the active window; without this step the list would not
    // be reset.
    ASSERT_TRUE(ShowActiveDialog(&dlg));
    dlg.cboCompName->setCurrentIndex(2);
    EXPECT_NE(Sheet(dlg), "");
    dlg.cboPseudoName->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dlg.cboCompName->currentIndex(), 0);
    EXPECT_EQ(Sheet(dlg), "");
}

TEST_F(FrmKDataTest, MissingDatabaseStillListsThePseudoComponents) {
    // Removed before the dialog is built, because the lists are loaded and the message is shown
    // then.
    std::filesystem::remove(tmp_ / "propa.lib");
    frmKData dlg;
    EXPECT_EQ(dlg.cboCompName->count(), 0);
    EXPECT_EQ(dlg.cboPseudoName->count(), 3);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text.substr(0, 45),
              "Error! Component database not found. Put orig");
}

}  // namespace
}  // namespace nolv::test
