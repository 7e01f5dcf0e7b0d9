// The ways to the fluid and sizing dialogs: the line dialog's buttons and the Edit menu's walk
// over the selected lines.

#include "ui/dialogs/fluid/fluid_dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <vector>

#include "model/line_reads.h"
#include "support/line_setup.h"
#include "ui/dialogs/fluid/fluid_test_support.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/drawing/dwg_open.h"
#include "ui/drawing/dwg_select.h"

namespace nolv {
namespace {

class FluidDialogsTest : public test::FluidDialogTest {
  protected:
    void TearDown() override {
        RegisterLineTool("cmdComp", nullptr);
        RegisterLineTool("cmdPipe", nullptr);
        FluidDialogTest::TearDown();
    }
};

TEST_F(FluidDialogsTest, LineDialogButtonsOpenTheDialogsOnItsLine) {
    RegisterFluidDialogs();
    AddItem(Kind::Pipe);
    frmLine line(2);
    struct Case {
        const char* button;
        const char* dialog;
    } cases[] = {{"cmdComp", "frmPhase"}, {"cmdPipe", "frmPipe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto* b = test::Child<QPushButton>(&line, c.button);
        ASSERT_TRUE(b->isEnabled());
        std::string seen, number;
        test::OnModal([&](QWidget* w) {
            seen = w->objectName().toStdString();
            number = test::Text(w, "lblNumber");
            test::Key(w, Qt::Key_Escape);
        });
        b->click();
        EXPECT_EQ(seen, c.dialog);
        EXPECT_EQ(number, " " + LineNumber(2));
    }
}

TEST_F(FluidDialogsTest, SizingOkUnderTheLineDialogStaysWhenTheLineDialogIsCancelled) {
    RegisterFluidDialogs();
    frmLine line(1);
    test::OnModal([](QWidget* w) {
        test::SetText(w, "txtLineVMax", "7");
        test::Child<QPushButton>(w, "cmdOK")->click();
    });
    test::Child<QPushButton>(&line, "cmdPipe")->click();
    line.reject();
    EXPECT_EQ(test::LineVelocityLimit(1), 7);
}

TEST_F(FluidDialogsTest, EditMenuOpensEverySelectedLineInIndexOrder) {
    AddItem(Kind::Pipe);
    AddItem(Kind::Pipe);
    test::SetLineSel(1, kTrue);
    test::SetLineSel(3, kTrue);
    RegisterFluidDialogs();
    for (int mode : {kEditFluid, kEditSizing}) {
        SCOPED_TRACE(mode);
        std::vector<int> opened;
        std::function<void()> next = [&] {
            test::OnModal([&](QWidget* w) {
                opened.push_back(gSelIndex);
                if (opened.size() < 2) next();
                test::Key(w, Qt::Key_Escape);
            });
        };
        next();
        Dwg_EditSelected(mode);
        EXPECT_EQ(opened, (std::vector<int>{1, 3}));
    }
}

}  // namespace
}  // namespace nolv
