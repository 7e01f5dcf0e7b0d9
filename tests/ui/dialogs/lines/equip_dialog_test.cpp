// The pattern every equipment dialog shares: opening the selected items, the common checks,
// colour and commit, Cancel and Esc, per-case double-click. Driven through the line, feed and
// product dialogs.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "model/line_reads.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "support/line_setup.h"
#include "ui/dialogs/lines/equip_edit.h"
#include "ui/dialogs/lines/every_equip_dialog.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

using test::Child;
using test::SetText;
using test::Text;

class EquipDialogTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            AddItem(Kind::Pipe);
            AddItem(Kind::Feed);
            AddItem(Kind::Prod);
        }
        RegisterLineDialogs();
    }
    void TearDown() override {
        for (Kind k : {Kind::Pipe, Kind::Feed, Kind::Prod}) RegisterEquipDialog(k, {});
    }
    // Each dialog made, for the kind's dialog with its index.
    std::unique_ptr<EquipDialog> Open(Kind k, int index) {
        if (k == Kind::Pipe) return std::make_unique<frmLine>(index);
        return std::make_unique<frmFeed>(index, k == Kind::Prod);
    }
};

// Closes every modal dialog that opens, noting its name and index caption.
struct ModalRecorder {
    std::vector<std::string> seen;
    QTimer timer;
    ModalRecorder() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            seen.push_back(d->objectName().toStdString() + " " +
                           d->findChild<QLabel*>("lblIndex")->text().toStdString());
            d->reject();
        });
        timer.start();
    }
};

TEST_F(EquipDialogTest, SelectedItemsOpenInKindOrderOneAfterTheOther) {
    gProd[2].Sel = kTrue;
    test::SetLineSel(2, kTrue);
    gFeed[1].Sel = kTrue;
    ModalRecorder rec;
    EXPECT_EQ(EditSelectedEquipment(), 3);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"frmLine Index 2", "frmFeed Index 1 - 0",
                                                  "frmProd Index 2 - 0"}));
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(EquipDialogTest, NothingSelectedSaysSoAndOpensNothing) {
    ModalRecorder rec;
    EXPECT_EQ(EditSelectedEquipment(), 0);
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_EQ(host_.Texts(), std::vector<std::string>{"No equipment to edit."});
}

TEST_F(EquipDialogTest, DefaultsOpenTheTemplateAndLeaveNothingSelected) {
    gFeed[1].Sel = kTrue;
    ModalRecorder rec;
    EXPECT_TRUE(EditEquipmentDefaults("Product"));
    EXPECT_EQ(rec.seen, std::vector<std::string>{"frmProd Index 0 - 0"});
    EXPECT_EQ(gProd[0].Sel, 0);
    EXPECT_EQ(gFeed[1].Sel, 0);
    EXPECT_FALSE(EditEquipmentDefaults("Nozzle"));
}

TEST_F(EquipDialogTest, ToolsEquipmentDefaultsOpensTheTemplates) {
    MainWindow w;
    InstallLineDialogs(w);
    ModalRecorder rec;
    for (const char* cmd : {"mnuOptionsLines", "mnuOptionsFeeds", "mnuOptionsProducts"}) {
        QAction* a = w.Command(cmd);
        ASSERT_NE(a, nullptr) << cmd;
        EXPECT_TRUE(a->isEnabled()) << cmd;
        a->trigger();
    }
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"frmLine Index 0", "frmFeed Index 0 - 0",
                                                  "frmProd Index 0 - 0"}));
    // Kinds whose dialogs come later stay disabled.
    EXPECT_FALSE(w.Command("mnuOptionsPumps")->isEnabled());
}

TEST_F(EquipDialogTest, NumberMustBeUniqueWithinItsKindOnly) {
    struct Case {
        Kind kind;
        int index;
        std::string number;
        const char* message;  // "" when accepted
    } cases[] = {
        {Kind::Pipe, 1, LineNumber(2), "Error! Line number not unique."},
        {Kind::Pipe, 1, " " + LineNumber(2) + " ", "Error! Line number not unique."},
        {Kind::Feed, 1, gFeed[2].Number, "Error! Equipment number not unique."},
        {Kind::Feed, 1, gProd[1].Number, ""},  // a product's number is free for a feed
        {Kind::Prod, 2, LineNumber(1), ""},
        {Kind::Prod, 0, gProd[1].Number, "Error! Equipment number not unique."},  // template
        {Kind::Pipe, 1, LineNumber(1), ""},                                       // its own number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number + " " + c.message);
        host_.messages.clear();
        const std::string before = WriteDataText();
        auto dlg = Open(c.kind, c.index);
        SetText(dlg.get(), "txtNumber", c.number);
        const bool ok = dlg->TryOK();
        EXPECT_EQ(ok, std::string(c.message).empty());
        EXPECT_EQ(Text(dlg.get(), "lblHelp"), c.message);
        if (!ok) {
            EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(EquipDialogTest, DoubleQuotesAreRefusedInNumberAndName) {
    for (Kind k : {Kind::Pipe, Kind::Feed, Kind::Prod}) {
        for (const char* box : {"txtNumber", "txtName"}) {
            SCOPED_TRACE(box);
            host_.messages.clear();
            const std::string before = WriteDataText();
            auto dlg = Open(k, 1);
            SetText(dlg.get(), box, "A\"1");
            EXPECT_FALSE(dlg->TryOK());
            EXPECT_EQ(Text(dlg.get(), "lblHelp"), "Invalid text entry (Dbl quotes not allowed).");
            EXPECT_EQ(host_.messages.size(), 1u);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(EquipDialogTest, OkColoursItemsButNeverTheTemplate) {
    ColourOnEdit = 0x00FF00;
    for (Kind k : {Kind::Pipe, Kind::Feed, Kind::Prod}) {
        for (int index : {0, 1}) {
            SCOPED_TRACE(index);
            auto colour = [&] {
                return k == Kind::Pipe   ? (index == 0 ? LineTemplateColor() : LineColor(index))
                       : k == Kind::Feed ? gFeed[index].Color
                                         : gProd[index].Color;
            };
            const int32_t before = colour();
            gDirty = kFalse;
            auto dlg = Open(k, index);
            SetText(dlg.get(), "txtName", "  renamed  ");
            ASSERT_TRUE(dlg->TryOK()) << Text(dlg.get(), "lblHelp");
            EXPECT_EQ(colour(), index == 0 ? before : ColourOnEdit);
            EXPECT_EQ(gDirty, kTrue);
            const std::string name = k == Kind::Pipe   ? test::LineRecordName(index)
                                     : k == Kind::Feed ? gFeed[index].Name
                                                       : gProd[index].Name;
            EXPECT_EQ(name, "renamed");
        }
    }
}

TEST_F(EquipDialogTest, CancelEscAndCloseLeaveTheProjectAsItWas) {
    const std::string before = WriteDataText();
    for (Kind k : {Kind::Pipe, Kind::Feed, Kind::Prod}) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(way);
            auto dlg = Open(k, 1);
            dlg->show();
            SetText(dlg.get(), "txtName", "changed");
            SetText(dlg.get(), "txtNumber", "X-99");
            SetText(dlg.get(), "txtEqnNumber", "3");
            if (way == 0) {
                Child<QPushButton>(dlg.get(), "cmdCancel")->click();
            } else if (way == 1) {
                // Esc reaches the dialog from whichever box has the focus.
                QTest::keyClick(Child<QLineEdit>(dlg.get(), "txtEqnC1"), Qt::Key_Escape);
            } else {
                dlg->close();
            }
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            EXPECT_EQ(WriteDataText(), before);
        }
    }
}

TEST_F(EquipDialogTest, DoubleClickOnAPerCaseBoxEditsItThroughTheCaseEditor) {
    int calls = 0;
    auto prev = SetCaseSpecHook([&] {
        ++calls;
        EXPECT_EQ(gCaseSpec, "400.0");  // trimmed, in the unit shown
        gCaseSpec = "400.0;E";
    });
    frmFeed dlg(1, false);
    dlg.show();
    auto* box = Child<QLineEdit>(&dlg, "txtPresInput");
    box->setText("  400.0 ");
    QTest::mouseDClick(box, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box->text(), "400.0;E");
    // A single-value box has no case editor.
    QTest::mouseDClick(Child<QLineEdit>(&dlg, "txtElevation"), Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    SetCaseSpecHook(prev);
}

TEST_F(EquipDialogTest, UnitsMissingFromTheListLeaveTheBoxesInInternalUnits) {
    UnitsPres = "atm";  // only an edited settings file gives this
    gProd[1].Pin.Input = "";
    gProd[1].Pout.Input = "50;e";
    frmFeed dlg(1, true);
    EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "");
    EXPECT_EQ(Text(&dlg, "txtPresInput"), "50;e");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gProd[1].Pout.Input, "50;e");  // left as loaded: kept as stored
}

// A dialog of one name box whose last store fails: nothing may reach the record.
class FailingStoreDialog : public EquipDialog {
  public:
    explicit FailingStoreDialog(int index) : EquipDialog(index, 0) {
        SetFields({TextField(
            "txtName", [index] { return gFeed[static_cast<size_t>(index)].Name; },
            [this](const std::string& s) { copy_.Name = s; })});
        SetChecks({CheckTextBox("txtName")});
        Load();
    }

  protected:
    void LoadSequence() override { LoadField("txtName"); }
    void BeginStore() override { copy_ = gFeed[static_cast<size_t>(Index())]; }
    void StoreExtra() override { Raise(kErrOverflow); }
    void Commit(bool) override { gFeed[static_cast<size_t>(Index())] = copy_; }

  private:
    FeedRec copy_;
};

TEST_F(EquipDialogTest, FailureWhileStoringKeepsTheRecordAndTheDialog) {
    const std::string before = WriteDataText();
    gDirty = kFalse;
    FailingStoreDialog dlg(1);
    dlg.show();
    SetText(&dlg, "txtName", "stored first");
    EXPECT_FALSE(dlg.TryOK());
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Error in OK = 6 : Overflow");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(WriteDataText(), before);
    EXPECT_EQ(gDirty, kFalse);
}

class EnterKeyTest : public test::EveryEquipmentTest {};

TEST_F(EnterKeyTest, EnterInABoxPressesOkInEveryEquipmentDialog) {
    const auto dialogs = test::EveryEquipDialog();
    for (const auto& [kind, make] : dialogs) {
        SCOPED_TRACE(kind);
        auto dlg = make();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        int oks = 0;
        QObject::connect(Child<QPushButton>(dlg.get(), "cmdOK"), &QPushButton::clicked,
                         [&] { ++oks; });
        // The description where the dialog shows one, else its first value box.
        QLineEdit* box = dlg->findChild<QLineEdit*>("txtName");
        const bool named = box && box->isVisible();
        if (!named) {
            box = nullptr;
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
                if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
                    box = e;
                    break;
                }
        }
        ASSERT_NE(box, nullptr);
        if (named) box->setText(QString("Entered ") + kind);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(oks, 1);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        if (named) {
            EXPECT_NE(WriteDataText().find(std::string("Entered ") + kind), std::string::npos);
        }
    }

    // Enter runs the checks as OK does: refused input keeps the dialog and says why.
    frmLine dlg(1);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    const std::string before = WriteDataText();
    SetText(&dlg, "txtLength", "-10");
    QTest::keyClick(Child<QLineEdit>(&dlg, "txtLength"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(host_.Texts(),
              std::vector<std::string>{
                  "Length is invalid (-10.0): its domain is 0.0 to below 1,000,000,000.0 m.\r\n"
                  "Field: Length"});
    // On a button that has the focus, Enter presses that button.
    auto* cancel = Child<QPushButton>(&dlg, "cmdCancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(WriteDataText(), before);
}

// A text the project file's code page (Windows-1252) lacks would be saved as "?": the number,
// description and notes of every equipment dialog are refused at OK, naming the characters
// and the box, and the project stays as it was; the code page's own letters above ASCII are
// taken.
TEST_F(EnterKeyTest, TextsTheProjectFileCannotHoldAreRefusedInEveryEquipmentDialog) {
    const std::string refusal =
        "Invalid text entry (\u6CF5 not in the project file's character set, Windows-1252).";
    for (const auto& [kind, make] : test::EveryEquipDialog()) {
        for (const char* name : {"txtNumber", "txtName", "txtNotes"}) {
            SCOPED_TRACE(std::string(kind) + " " + name);
            auto dlg = make();
            dlg->show();
            QWidget* box = dlg->findChild<QWidget*>(name);
            auto* line = qobject_cast<QLineEdit*>(box);
            auto* notes = qobject_cast<QPlainTextEdit*>(box);
            if (!box || box->isHidden() || !box->isEnabled() || (line && line->isReadOnly()))
                continue;
            const auto type = [&](const char* text) {
                if (line) line->setText(QString::fromUtf8(text));
                if (notes) notes->setPlainText(QString::fromUtf8(text));
            };
            const std::string before = WriteDataText();
            host_.messages.clear();
            type("FV-\u6CF5");
            EXPECT_FALSE(dlg->TryOK());
            ASSERT_EQ(host_.messages.size(), 1u);
            EXPECT_EQ(test::Unnamed(host_.messages[0].text), refusal);
            EXPECT_NE(host_.messages[0].text.find("\r\nField: "), std::string::npos);
            EXPECT_EQ(Text(dlg.get(), "lblHelp"), refusal);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(WriteDataText(), before);
            type("FV-1 15 \u00B0C \u20AC");
            ASSERT_TRUE(dlg->TryOK()) << Text(dlg.get(), "lblHelp");
            EXPECT_NE(WriteDataText().find("FV-1 15 \u00B0C \u20AC"), std::string::npos);
        }
    }
}

// A line break or tab pasted into a one-line box (the number, the description) would split
// the item's tag in the report and the drawing, and Find could not match it: OK refuses it in
// every equipment dialog, naming the box, and the project stays as it was. A notes box keeps
// its lines.
TEST_F(EnterKeyTest, ControlCharactersPastedIntoOneLineBoxesAreRefusedInEveryEquipmentDialog) {
    const std::string refusal =
        "Invalid text entry (line breaks and other control characters not allowed).";
    for (const auto& [kind, make] : test::EveryEquipDialog()) {
        for (const char* name : {"txtNumber", "txtName"}) {
            for (const char* pasted : {"FV-1\nFV-2", "FV-1\t2"}) {
                SCOPED_TRACE(std::string(kind) + " " + name + " " + pasted);
                auto dlg = make();
                dlg->show();
                QApplication::setActiveWindow(dlg.get());
                auto* line = dlg->findChild<QLineEdit*>(name);
                if (!line || line->isHidden() || !line->isEnabled() || line->isReadOnly()) continue;
                const std::string before = WriteDataText();
                host_.messages.clear();
                QApplication::clipboard()->setText(QString::fromUtf8(pasted));
                line->setFocus();
                line->selectAll();
                line->paste();
                ASSERT_EQ(line->text(), QString::fromUtf8(pasted));
                EXPECT_FALSE(dlg->TryOK());
                ASSERT_EQ(host_.messages.size(), 1u);
                EXPECT_EQ(test::Unnamed(host_.messages[0].text), refusal);
                EXPECT_NE(host_.messages[0].text.find("\r\nField: "), std::string::npos);
                EXPECT_EQ(Text(dlg.get(), "lblHelp"), refusal);
                EXPECT_TRUE(dlg->isVisible());
                EXPECT_EQ(WriteDataText(), before);
            }
        }
        auto dlg = make();
        if (auto* notes = dlg->findChild<QPlainTextEdit*>("txtNotes")) {
            SCOPED_TRACE(std::string(kind) + " notes");
            notes->setPlainText("first line\nsecond line");
            ASSERT_TRUE(dlg->TryOK()) << Text(dlg.get(), "lblHelp");
            EXPECT_NE(WriteDataText().find("first line"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace nolv
