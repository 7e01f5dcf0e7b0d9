#include "ui/dialogs/databases/frm_pdata.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/input_check.h"
#include "ui/dialogs/databases/db_fixture.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/qt_text.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;

class FrmPDataTest : public DbDialogTest {
  protected:
    void SetUp() override {
        DbDialogTest::SetUp();
        fs::copy_file(fs::path(NOLV_SOURCE_DIR) / "data/Lib/pipeid.lib", tmp_ / "pipeid.lib");
        PipeDB_Read();
        ASSERT_GE(gPipeData.size(), 3u);
        shipped_ = gPipeData;
    }
    // Grid row of a nominal size and column of a schedule of the shown set.
    static int RowOf(const frmPData& d, const std::string& nom) {
        for (int r = 2; r < d.NGrid1->Rows(); ++r)
            if (d.NGrid1->TextMatrix(r, 1) == nom) return r;
        return -1;
    }
    static int ColOf(const frmPData& d, const std::string& sch) {
        for (int c = 3; c < d.NGrid1->Cols(); ++c)
            if (d.NGrid1->TextMatrix(1, c) == sch) return c;
        return -1;
    }
    std::vector<PipeDataRec> shipped_;
};

TEST_F(FrmPDataTest, LoadShowsTheFirstSet) {
    frmPData dlg;
    ASSERT_EQ(dlg.cboMat->count(), static_cast<int>(gPipeData.size()));
    EXPECT_EQ(dlg.cboMat->itemText(0), "");
    EXPECT_EQ(dlg.cboMat->itemText(1).toStdString(), gPipeData[1].Mat);
    EXPECT_EQ(dlg.cboMat->currentIndex(), 1);
    EXPECT_EQ(dlg.txtE->text(), "4.57E-05");
    EXPECT_EQ(dlg.txtNonStdSizes->text().toStdString(), gPipeData[1].NSS);
    EXPECT_EQ(dlg.txtID[1]->text(), "0.045");
    EXPECT_EQ(dlg.txtSch[3]->text(), "STD");
    EXPECT_EQ(dlg.NGrid1->Rows(), 52);
    EXPECT_EQ(dlg.NGrid1->Cols(), 23);
    EXPECT_THAT(
        (std::vector<std::string>{dlg.NGrid1->TextMatrix(0, 0), dlg.NGrid1->TextMatrix(0, 1),
                                  dlg.NGrid1->TextMatrix(0, 2), dlg.NGrid1->TextMatrix(1, 2),
                                  dlg.NGrid1->TextMatrix(2, 0), dlg.NGrid1->TextMatrix(2, 1),
                                  dlg.NGrid1->TextMatrix(2, 2)}),
        ElementsAre("Nom", "Nom", "OD", "mm", "1/8", "1/8", "10.3"));
    EXPECT_EQ(dlg.NGrid1->CellType(1, 2), 0);
    EXPECT_EQ(dlg.lblHelp->text(), "Default/Internal units to prevent changes on saving.");
    Shot(&dlg, "frmPData.png");
}

// Edits of one set survive a switch to another set; OK puts both into the database in memory,
// where the sizing functions see them at once.
TEST_F(FrmPDataTest, EditsSurviveSwitchingAndOkInstallsThem) {
    frmPData dlg;
    const int r = RowOf(dlg, "2"), c = ColOf(dlg, "40");
    ASSERT_GT(r, 0);
    ASSERT_GT(c, 0);
    const double before = PipeIDFromDia("ID", gPipeData[1].Mat, "2", "40", "mm");
    ASSERT_GT(before, 0);
    dlg.NGrid1->SetTextMatrix(r, c, "51.5");
    dlg.txtE->setText("0.0001");
    dlg.cboMat->setCurrentIndex(2);
    EXPECT_EQ(dlg.txtE->text().toStdString(), ShortestText(gPipeData[2].E));
    dlg.txtNonStdSizes->setText(" 3/4;1 ");
    dlg.cboMat->setCurrentIndex(1);
    EXPECT_EQ(dlg.NGrid1->TextMatrix(r, c), "51.5");
    EXPECT_EQ(gPipeData, shipped_);  // nothing before OK
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(PipeIDFromDia("ID", gPipeData[1].Mat, "2", "40", "mm"), 51.5);
    EXPECT_EQ(gPipeData[1].E, 0.0001);
    EXPECT_EQ(gPipeData[2].NSS, "3/4;1");
    EXPECT_EQ(gDirty, -1);
    EXPECT_EQ(ReadBytes(tmp_ / "pipeid.lib"),
              ReadBytes(fs::path(NOLV_SOURCE_DIR) / "data/Lib/pipeid.lib"));
}

// The names of a set go to the project file in its code page: a non-standard size, a nominal
// size or a schedule it cannot hold is refused at OK, named, and the database is unchanged.
TEST_F(FrmPDataTest, NamesTheProjectFileCannotHoldAreRefused) {
    const std::string msg =
        "Invalid text entry (\u6CF5 not in the project file's character set, Windows-1252).";
    const std::function<void(frmPData&)> typed[] = {
        [](frmPData& d) { d.txtNonStdSizes->setText(Q("3/4;\u6CF5")); },
        [](frmPData& d) { d.NGrid1->SetTextMatrix(RowOf(d, "2"), 1, "2\u6CF5"); },
        [](frmPData& d) { d.NGrid1->SetTextMatrix(1, ColOf(d, "XXS"), "XXS\u6CF5"); },
    };
    for (const auto& type : typed) {
        host_.messages.clear();
        frmPData dlg;
        dlg.show();
        type(dlg);
        dlg.cmdOK->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_THAT(Unnamed(host_.Texts()), ElementsAre(msg));
        EXPECT_EQ(dlg.lblHelp->text().toStdString(), msg);
        EXPECT_EQ(gPipeData, shipped_);
    }
}

// A number box or cell holding no number as typed ("1,5" is no 15) is refused by OK, Save to
// File and a switch of material alike: its message, the set stays shown with the text, and the
// database is unchanged. Commas that group thousands are read.
TEST_F(FrmPDataTest, NumbersAreReadAsTypedOrRefused) {
    // Where a number is typed: a box, the sizing limits, the outside diameter, an inside one.
    struct Place {
        const char* what;
        std::function<void(frmPData&, const std::string&)> set;
        std::function<std::string(const frmPData&)> get;
        const char* field;  // as the message box names it
    };
    auto cell = [](const char* nom, const char* sch) {
        return
            [=](const frmPData& d) { return std::pair(RowOf(d, nom), *sch ? ColOf(d, sch) : 2); };
    };
    const auto od = cell("2", ""), id = cell("24", "XXS");
    const Place places[] = {
        {"roughness", [](frmPData& d, const std::string& t) { d.txtE->setText(Q(t)); },
         [](const frmPData& d) { return d.txtE->text().toStdString(); }, "General - Roughness"},
        {"ID max", [](frmPData& d, const std::string& t) { d.txtID[2]->setText(Q(t)); },
         [](const frmPData& d) { return d.txtID[2]->text().toStdString(); }, "General - ID max"},
        {"OD",
         [od](frmPData& d, const std::string& t) {
             d.NGrid1->SetTextMatrix(od(d).first, od(d).second, t);
         },
         [od](const frmPData& d) { return d.NGrid1->TextMatrix(od(d).first, od(d).second); },
         "Nom/Sch/ID Table - 2 - OD"},
        {"ID",
         [id](frmPData& d, const std::string& t) {
             d.NGrid1->SetTextMatrix(id(d).first, id(d).second, t);
         },
         [id](const frmPData& d) { return d.NGrid1->TextMatrix(id(d).first, id(d).second); },
         "Nom/Sch/ID Table - 24 - XXS"},
    };
    enum Action { kOk, kSave, kSwitch };
    for (const std::string text : {"1,5", "2x"}) {
        for (const Place& place : places) {
            for (Action a : {kOk, kSave, kSwitch}) {
                SCOPED_TRACE(text + " in " + place.what + ", action " + std::to_string(a));
                host_.messages.clear();
                const std::string file = ReadBytes(tmp_ / "pipeid.lib");
                frmPData dlg;
                dlg.show();
                place.set(dlg, text);
                host_.script = {MsgAnswer::Yes};
                if (a == kOk) dlg.cmdOK->click();
                if (a == kSave) dlg.cmdSave->click();
                if (a == kSwitch) dlg.cboMat->setCurrentIndex(2);
                ASSERT_EQ(host_.messages.size(), 1u);
                EXPECT_EQ(host_.messages[0].text,
                          InvalidInputMessage(text) + "\r\nField: " + place.field);
                EXPECT_EQ(dlg.lblHelp->text().toStdString(), InvalidInputMessage(text));
                EXPECT_TRUE(dlg.isVisible());
                EXPECT_EQ(dlg.cboMat->currentIndex(), 1);
                EXPECT_EQ(place.get(dlg), text);
                EXPECT_EQ(gPipeData, shipped_);
                EXPECT_EQ(ReadBytes(tmp_ / "pipeid.lib"), file);
                EXPECT_EQ(gDirty, 0);
            }
        }
    }

    frmPData dlg;
    dlg.txtE->setText("1,000.5");
    const auto [r, c] = od(dlg);
    dlg.NGrid1->SetTextMatrix(r, c, "1,219.2");
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gPipeData[1].E, 1000.5);
    EXPECT_EQ(gPipeData[1].OD[static_cast<size_t>(r - 1)], 1219.2);
}

// "Save to File" answered Yes writes the whole database, which reads back equal; No keeps the
// dialog open with its edits and changes nothing.
TEST_F(FrmPDataTest, SaveToFileWritesWhatReadsBackEqual) {
    frmPData dlg;
    dlg.show();
    dlg.NGrid1->SetTextMatrix(1, 3, "SCH5");  // a schedule name in the editable row
    host_.script = {MsgAnswer::No};
    dlg.cmdSave->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(gPipeData, shipped_);
    EXPECT_EQ(dlg.NGrid1->TextMatrix(1, 3), "SCH5");
    host_.script = {MsgAnswer::Yes};
    dlg.cmdSave->click();
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0].text,
              "Changing the pipe database will create incompatibilities with other users and "
              "future versions.\r\nContinue ?");
    EXPECT_EQ(host_.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(host_.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gPipeData[1].Sch[1], "SCH5");
    const std::vector<PipeDataRec> saved = gPipeData;
    gPipeData.clear();
    PipeDB_Read();
    ASSERT_EQ(gPipeData.size(), saved.size());
    for (size_t s = 1; s < saved.size(); ++s) EXPECT_EQ(gPipeData[s], saved[s]) << s;
}

// A library file or folder that cannot be written: PipeDB_Write's message, the old file and
// the database in memory as they were, and the dialog still open with its edits.
TEST_F(FrmPDataTest, UnwritableLibraryChangesNothing) {
    for (bool missingFolder : {false, true}) {
        const std::string message =
            "Error! Saving pipe data = 75 : " + RtErrorDescription(75) +
            (missingFolder ? " (No such file or directory)" : " (Permission denied)") +
            ". Press OK to clear.";
        SCOPED_TRACE(missingFolder ? "missing folder" : "read-only file");
        const fs::path file = tmp_ / "pipeid.lib";
        const std::string old = ReadBytes(file);
        if (missingFolder)
            gDirLib = (tmp_ / "no" / "such").string() + "/";
        else
            ::chmod(file.c_str(), 0444);
        host_.messages.clear();
        frmPData dlg;
        dlg.show();
        dlg.txtE->setText("0.5");
        host_.script = {MsgAnswer::Yes};
        dlg.cmdSave->click();
        ASSERT_EQ(host_.messages.size(), 2u);
        EXPECT_EQ(host_.messages[1].text, message);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.txtE->text(), "0.5");
        EXPECT_EQ(gPipeData, shipped_);
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(gDirty, 0);
        ::chmod(file.c_str(), 0644);
        gDirLib = tmp_.string() + "/";
    }
}

// The empty item is no set: its fields are empty and nothing can be stored from it.
TEST_F(FrmPDataTest, EmptyItemDisablesStoring) {
    frmPData dlg;
    dlg.cboMat->setCurrentIndex(0);
    EXPECT_EQ(dlg.txtE->text(), "");
    EXPECT_EQ(dlg.NGrid1->TextMatrix(2, 1), "");
    EXPECT_FALSE(dlg.cmdOK->isEnabled());
    EXPECT_FALSE(dlg.cmdSave->isEnabled());
    dlg.PDataStore(false);
    EXPECT_EQ(gPipeData, shipped_);
    dlg.cboMat->setCurrentIndex(1);
    EXPECT_TRUE(dlg.cmdOK->isEnabled());

    gPipeData.resize(1);  // no database at all
    frmPData none;
    EXPECT_EQ(none.cboMat->count(), 1);
    EXPECT_FALSE(none.cmdOK->isEnabled());
    EXPECT_FALSE(none.cmdSave->isEnabled());
}

TEST_F(FrmPDataTest, CancelAndEscDropTheEdits) {
    for (bool esc : {false, true}) {
        frmPData dlg;
        dlg.show();
        dlg.txtE->setText("0.25");
        dlg.cboMat->setCurrentIndex(2);
        if (esc)
            Key(&dlg, Qt::Key_Escape);
        else
            dlg.cmdCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(gPipeData, shipped_);
        EXPECT_EQ(gDirty, 0);
    }
}

TEST_F(FrmPDataTest, HintsFollowTheFocus) {
    frmPData dlg;
    ASSERT_TRUE(ShowActiveDialog(&dlg));
    struct Case {
        QWidget* w;
        const char* hint;
    };
    for (const Case& c :
         {Case{dlg.txtE, "Default pipe roughness."},
          Case{dlg.txtNonStdSizes, "Non-standard nominal pipe sizes. Separate with ;"},
          Case{dlg.txtID[2], "ID vs Sch used during sizing."},
          Case{dlg.txtSch[3], "ID vs Sch used during sizing."}}) {
        c.w->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dlg.lblHelp->text().toStdString(), c.hint);
    }
    dlg.cboMat->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dlg.lblHelp->text(), "");
}

}  // namespace
}  // namespace nolv::test
