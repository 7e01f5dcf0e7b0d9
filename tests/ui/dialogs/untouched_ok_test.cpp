// OK without a change keeps the project as it was: every dialog that edits the project, opened
// on a project that holds an item of every kind and solves clean, each of its pages shown, OK
// pressed; the project file written then is the file written before, byte for byte. In the
// metric units the values are stored in and in British ones, which every box converts. And
// every list of a declared text shows the text as the run reads it.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "datafile/project_load.h"
#include "datafile/sections.h"
#include "hydraulics/solver/run_driver.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/input_choices.h"
#include "model/input_domain.h"
#include "model/item_reads.h"
#include "platform/folders.h"
#include "shared/units.h"
#include "ui/dialogs/databases/frm_komp.h"
#include "ui/dialogs/databases/frm_pseudo.h"
#include "ui/dialogs/lines/every_equip_dialog.h"
#include "ui/dialogs/options/frm_cases.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/dialogs/options/frm_prop_view.h"
#include "ui/dialogs/options/frm_title.h"
#include "ui/dialogs/options/label_dialogs.h"
#include "ui/dialogs/tools/frm_fit.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/dialogs/tools/regime_map.h"
#include "ui/mainwindow/page_setup.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

// The lines where after differs from before, "-" before's and "+" after's, for the message.
std::string LineDiff(const std::string& before, const std::string& after) {
    auto lines = [](const std::string& t) {
        std::vector<std::string> v;
        std::istringstream s(t);
        for (std::string l; std::getline(s, l);) v.push_back(l);
        return v;
    };
    const std::vector<std::string> a = lines(before), b = lines(after);
    std::string out;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
        if (x != y) out += "-" + x + "\n+" + y + "\n";
    }
    return out;
}

class UntouchedOkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::App();
        folder_ = fs::temp_directory_path() / ("nolv_untouched_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The project as a user has it: opened and run, shown in the unit set (every item edited
    // before, so an OK leaves its colour as it is), then saved.
    void Prepare(const std::string& unitSet) {
        Load(std::string(NOLV_TEST_DATA) + "/ui/every_kind.hnx");
        const std::string data = gDirData;
        gDirData = folder_.string() + "/";  // the run's result files
        const RunSummary run = Hydr_Sim(1);
        gDirData = data;
        ASSERT_TRUE(RunClean(run)) << run.verdict;
        Units = unitSet;
        SetUnitSet(Units);
        for (Kind k : kAllKinds)
            for (int32_t i = 1; i <= KindCount(k); ++i) SetItemColour(k, i, ColourOnEdit);
        saved_ = (folder_ / "saved.hnx").string();
        ASSERT_TRUE(WriteDataFile(saved_));
        before_ = WriteDataText();
        // Opened again and written, the project is as saved: what follows is the dialogs'.
        Reopen();
        ASSERT_TRUE(WriteDataText() == before_) << LineDiff(before_, WriteDataText());
    }
    // The desktop's open: the load sequence, then the sheet's size from its name.
    void Load(const std::string& path) {
        SetAppFolder(NOLV_APP_DIR);
        ASSERT_TRUE(LoadProjectWithoutWindow(path, ""));
        PageSizeTwips(gDrawPage);
    }
    // The saved project opened again, as it is before each dialog.
    void Reopen() { Load(saved_); }

    // Shows every page of the dialog's tab strip, then presses OK: the dialog closes
    // accepted, OK says nothing, and (after closed, which puts back what the dialog's caller
    // does) the project writes as before.
    void ExpectUntouched(const std::string& what, QDialog* dlg, const char* ok,
                         const std::function<void()>& closed = {}) {
        SCOPED_TRACE(what);
        dlg->show();
        if (auto* tabs = dlg->findChild<QTabWidget*>("tabStrip"))
            for (int i = 0; i < tabs->count(); ++i) tabs->setCurrentIndex(i);
        QApplication::processEvents();
        host_.messages.clear();  // what opening said (a map's point off its scale) is no OK's
        auto* button = dlg->findChild<QPushButton*>(ok);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_TRUE(host_.messages.empty()) << host_.messages[0].text;
        if (closed) closed();
        const std::string after = WriteDataText();
        EXPECT_TRUE(after == before_) << LineDiff(before_, after);
    }

    test::DialogHost host_;
    ScopedHost scoped_{host_};
    fs::path folder_;
    std::string saved_;
    std::string before_;
};

const char* const kUnitSets[] = {"Metric", "British"};

TEST_F(UntouchedOkTest, EveryEquipmentDialogKeepsTheProject) {
    for (const char* units : kUnitSets) {
        Prepare(units);
        // Item 1 of each kind and the kind's template (Tools > Equipment Defaults).
        for (const int index : {1, 0}) {
            for (const auto& [kind, make] : test::EveryEquipDialog(index)) {
                Reopen();
                auto dlg = make();
                ExpectUntouched(std::string(units) + " " + kind + " " + std::to_string(index),
                                dlg.get(), "cmdOK");
            }
        }
    }
}

TEST_F(UntouchedOkTest, EveryOtherDialogThatEditsTheProjectKeepsIt) {
    using Maker = std::function<std::unique_ptr<QDialog>()>;
    // The label dialog edits a copy of the item's label and symbol, put back after it closed.
    IkonRec ikon;
    const struct {
        const char* name;
        Maker make;
        const char* ok;
        std::function<void()> closed = {};
    } dialogs[] = {
        {"options", [] { return std::make_unique<FrmDef>(); }, "cmdOK_0"},
        {"units", [] { return std::make_unique<FrmCUnit>(); }, "cmdOK_0"},
        {"result tags", [] { return std::make_unique<FrmPropView>(); }, "cmdOK_0"},
        {"title", [] { return std::make_unique<FrmTitle>(); }, "cmdOK"},
        {"cases", [] { return std::make_unique<FrmCases>(); }, "cmdOK"},
        {"page setup", [] { return std::make_unique<PageSetupDialog>(); }, "cmdOK0"},
        {"components", [] { return std::make_unique<frmKomp>(); }, "cmdOK"},
        {"pseudo components", [] { return std::make_unique<frmPseudo>(); }, "cmdOK"},
        {"line fittings", [] { return std::make_unique<frmFit>(1); }, "cmdOK"},
        {"two-phase inputs", [] { return std::make_unique<frm2PC>(1); }, "cmdOK"},
        {"flow-regime maps", [] { return std::make_unique<frmGraph>(1); }, "cmdOK"},
        {"text symbol", [] { return std::make_unique<FrmSymbol>(nullptr, 1); }, "cmdOK"},
        {"orifice label",
         [&ikon] {
             ikon = gFO[1].Ikon;
             ikon.Number = gFO[1].Number;
             return std::make_unique<FrmIkon>(nullptr, ikon);
         },
         "cmdOK", [&ikon] { gFO[1].Ikon = ikon; }},
    };
    for (const char* units : kUnitSets) {
        Prepare(units);
        for (const auto& d : dialogs) {
            Reopen();
            auto dlg = d.make();
            ExpectUntouched(std::string(units) + " " + d.name, dlg.get(), d.ok, d.closed);
        }
    }
}

// Every list that shows a declared text shows the entry the run reads the text as, in any
// case and with blanks around it as the run reads it, none for a text the run reads as no
// entry; OK keeps the text until another entry is chosen, and refuses one the run refuses.
TEST_F(UntouchedOkTest, EveryListOfADeclaredTextShowsItAsTheRunReadsIt) {
    const struct {
        Kind kind;
        const char* field;
        test::EquipDialogMaker make;
        const char* combo;
    } lists[] = {
        {Kind::Valve, "characteristic", test::MakeDialog<frmValve>(1), "cboTipe"},
        {Kind::Valve, "type", test::MakeDialog<frmValve>(1), "cboTipe2"},
        {Kind::Pump, "type", test::MakeDialog<frmPump>(1), "cboTipe"},
        {Kind::Pump, "shut-off basis", test::MakeDialog<frmPump>(1), "cbodPzMethod"},
        {Kind::Comp, "type", test::MakeDialog<frmComp>(1), "cboTipe"},
        {Kind::FO, "type", test::MakeDialog<frmFO>(1), "cboType"},
        {Kind::HX, "type", test::MakeDialog<frmHX>(1), "cboType"},
        {Kind::HX, "side", test::MakeDialog<frmHX>(1), "cboSide"},
        {Kind::Vessel, "type", test::MakeDialog<frmVessel>(1), "cboType"},
        {Kind::Feed, "type", test::MakeDialog<frmFeed>(1, false), "cboType"},
        {Kind::Feed, "level density source", test::MakeDialog<frmFeed>(1, false), "cboDenNoz"},
        {Kind::Prod, "type", test::MakeDialog<frmFeed>(1, true), "cboType"},
        {Kind::Prod, "level density source", test::MakeDialog<frmFeed>(1, true), "cboDenNoz"},
    };
    // Every declared text has its list here.
    for (const InputChoices& c : InputChoiceFields()) {
        bool listed = false;
        for (const auto& l : lists) listed = listed || (l.kind == c.kind && l.field == c.field);
        EXPECT_TRUE(listed) << KindTitle(c.kind) << " " << c.field;
    }
    Prepare("Metric");
    for (const auto& l : lists) {
        const InputChoices& c = *FindChoices(l.kind, l.field);
        std::vector<std::string> texts = {"", " ", "Other"};
        for (std::string_view e : c.choices) {
            const std::string s(e);
            texts.push_back(s);
            texts.push_back(QString::fromStdString(s).toUpper().toStdString());
            texts.push_back(" " + s + " ");
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(KindTitle(l.kind)) + " " + l.field + " \"" + text + "\"");
            Reopen();
            c.text(1) = text;
            const int read = ChoiceIndex(c, text);
            auto dlg = l.make();
            EXPECT_EQ(test::Text(dlg.get(), l.combo),
                      read >= 0 ? std::string(c.choices[static_cast<size_t>(read)]) : "");
            host_.messages.clear();
            // A text the run refuses is refused at OK in the run's words.
            const bool refused = read == kRefusedChoice;
            EXPECT_EQ(dlg->TryOK(), !refused) << test::Text(dlg.get(), "lblHelp");
            if (refused) {
                EXPECT_EQ(test::Text(dlg.get(), "lblHelp"),
                          FieldSentence(ChoiceBreachText(c, c.field, text)));
            }
            EXPECT_EQ(c.text(1), text);
        }
    }
}

}  // namespace
}  // namespace nolv
