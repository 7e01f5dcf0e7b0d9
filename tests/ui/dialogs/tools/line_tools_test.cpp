// The line dialog's tool buttons open the real tool dialogs, and the flow converter's
// Transfer lands in the line dialog's own total-flow box.

#include "ui/dialogs/tools/line_tools.h"

#include <QPushButton>

#include "datafile/data_file.h"
#include "model/feed_rec.h"
#include "support/line_setup.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/tools/frm_fit.h"
#include "ui/dialogs/tools/frm_flow_convert.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/mainwindow/main_window.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class LineToolsTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        AddItem(Kind::Feed);
        gFeed[1].Noz.Line = 1;  // the total-flow box shows
        // Other tests see the buttons as they were.
        for (const char* b : kButtons) saved_.push_back(RegisterLineTool(b, {}));
        RegisterLineToolDialogs();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) RegisterLineTool(kButtons[i], saved_[i]);
    }
    static constexpr const char* kButtons[] = {"cmdFit", "cmdFlow", "cmdCalcs"};
    std::vector<LineToolFn> saved_;
};

TEST_F(LineToolsTest, ButtonsOpenTheToolsOnTheLine) {
    frmLine line(1);
    for (const char* b : kButtons) EXPECT_TRUE(Child<QPushButton>(&line, b)->isEnabled()) << b;
    Choose(&line, "cboUnitsFlowTot", "t/h");

    bool flowSeen = false;
    test::OnModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmFlow*>(w);
        ASSERT_NE(dlg, nullptr);
        flowSeen = true;
        Choose(dlg, "cboUnitsFlowLiq", "kg/h");
        Choose(dlg, "cboUnitsFlow", "kg/h");
        SetText(dlg, "txtFlowLiq", "12,345.6");
        Child<QPushButton>(dlg, "cmdTransfer")->click();
    });
    Child<QPushButton>(&line, "cmdFlow")->click();
    EXPECT_TRUE(flowSeen);
    EXPECT_EQ(Text(&line, "txtFlowTotInput"), "12.3456");

    test::OnModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmFit*>(w);
        ASSERT_NE(dlg, nullptr);
        SetText(dlg, "txtFitNo7", "4");
        Child<QPushButton>(dlg, "cmdOK")->click();
    });
    Child<QPushButton>(&line, "cmdFit")->click();
    // Stored at once, whatever the line dialog does next.
    EXPECT_EQ(test::LineFittingCount(1, 7), 4);

    test::OnModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frm2PC*>(w);
        ASSERT_NE(dlg, nullptr);
        SetText(dlg, "txtOmegaInput", "0.75");
        test::Key(Child<QWidget>(dlg, "txtOmegaInput"), Qt::Key_Escape);
    });
    Child<QPushButton>(&line, "cmdCalcs")->click();
    EXPECT_EQ(test::LineOmegaInput(1), "0.75");
}

TEST_F(LineToolsTest, InstallEnablesEditPipeCopyData) {
    MainWindow main;
    QAction* copy = main.Command("mnuEditPipeCopy");
    ASSERT_NE(copy, nullptr);
    InstallLineTools(main);
    EXPECT_TRUE(copy->isEnabled());
    // The command opens the copy dialog; closing it changes nothing.
    const std::string before = WriteDataText();
    bool seen = false;
    test::OnModal([&](QWidget* w) {
        seen = w->objectName() == "frmPropCopy";
        test::Key(w, Qt::Key_Escape);
    });
    copy->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(WriteDataText(), before);
}

}  // namespace
}  // namespace nolv
