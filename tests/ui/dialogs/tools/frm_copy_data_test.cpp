// The copy-properties dialog on real widgets: what OK copies equals CopyLineProps for the same
// groups, source and targets; nothing while a run goes on.

#include "ui/dialogs/tools/frm_copy_data.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "datafile/data_file.h"
#include "model/copy_line_props.h"
#include "model/pipe_rec.h"
#include "shared/run_log.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Text;

class FrmPropCopyTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (int i = 0; i < 3; ++i) AddItem(Kind::Pipe);
        // Every record differs from the others in every group.
        for (int i = 0; i <= 3; ++i) {
            PipeRec& r = gPipe[static_cast<size_t>(i)];
            r.XTot[1] = 0.1 * (i + 1);
            r.TempAvg = 10.0 * (i + 1);
            r.Liq.DenAvg = 700.0 + i;
            r.Geom.Len = 5.0 * (i + 1);
            r.Geom.Fit.Count[3] = i + 1;
        }
        gDirty = 0;
    }
    void TearDown() override { gRunning = 0; }

    // Ticks the boxes, chooses the source and selects the list rows.
    static void Fill(frmPropCopy& dlg, int flags, int source, const std::vector<int>& rows) {
        const char* boxes[] = {"chkComp", "chkCond", "chkProp", "chkPipe", "chkFittings"};
        for (int b = 0; b < 5; ++b) Child<QCheckBox>(&dlg, boxes[b])->setChecked(flags & (1 << b));
        Child<QComboBox>(&dlg, "cboLine")->setCurrentIndex(source);
        auto* list = Child<QListWidget>(&dlg, "lstLines");
        for (int r : rows) list->item(r)->setSelected(true);
    }
    // The project as CopyLineProps leaves it, the records then put back.
    static std::string Expected(int flags, int source, const std::vector<int32_t>& targets) {
        const RecordArray<PipeRec> saved = gPipe;
        CopyLineProps(flags, source, targets);
        std::string text = WriteDataText();
        gPipe = saved;
        return text;
    }
};

TEST_F(FrmPropCopyTest, ListsHoldTheTemplateAndTheLines) {
    frmPropCopy dlg;
    EXPECT_EQ(dlg.windowTitle(), "Copy Properties");
    auto* combo = Child<QComboBox>(&dlg, "cboLine");
    ASSERT_EQ(combo->count(), 4);
    // Nothing selected on the drawing: the first line, not the template, is copied from.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->itemText(0).toStdString(), gPipe[0].Number);
    EXPECT_EQ(combo->itemText(2).toStdString(), gPipe[2].Number);
    auto* list = Child<QListWidget>(&dlg, "lstLines");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(0)->text(), "All");
    EXPECT_EQ(list->item(3)->text().toStdString(), gPipe[3].Number);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(Text(&dlg, "lblHelp"), "Ctrl or Shift + mouse click to select multiple lines.");
    test::Shot(&dlg, "frmPropCopy.png");
}

// The properties group carries the line's flow specification, and its caption says so; the
// line selected on the drawing is the one copied from.
TEST_F(FrmPropCopyTest, TheCaptionSaysTheFlowGoesAndTheSelectedLineIsTheSource) {
    gPipe[2].Tot.Flow.Input = "14";
    gPipe[3].Sel = -1;
    frmPropCopy dlg;
    EXPECT_EQ(Child<QCheckBox>(&dlg, "chkProp")->text(), "Properties (Den,Visc,Mw,Z,k, Flow spec)");
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboLine")->currentIndex(), 3);
    Fill(dlg, kCopyProp, 2, {1});
    Child<QPushButton>(&dlg, "cmdOK")->click();
    EXPECT_EQ(gPipe[1].Tot.Flow.Input, "14");
    gPipe[3].Sel = 0;
}

TEST_F(FrmPropCopyTest, OkCopiesWhatCopyLinePropsCopies) {
    struct Case {
        const char* name;
        int flags;
        int source;
        std::vector<int> rows;
        std::vector<int32_t> targets;
        bool changes;
    } cases[] = {
        {"two groups to one line", kCopyComp | kCopyPipe, 1, {2}, {0, 0, 1, 0}, true},
        {"All, whatever else is chosen", kCopyAll, 2, {0, 1}, {0, 1, 1, 1}, true},
        {"template fittings", kCopyFittings, 0, {1, 3}, {0, 1, 0, 1}, true},
        {"conditions and properties", kCopyCond | kCopyProp, 3, {1}, {0, 1, 0, 0}, true},
        {"no target", kCopyAll, 1, {}, {0, 0, 0, 0}, false},
        {"no box", 0, 1, {0}, {0, 1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string before = WriteDataText();
        const std::string expected = Expected(c.flags, c.source, c.targets);
        EXPECT_EQ(expected != before, c.changes);
        frmPropCopy dlg;
        Fill(dlg, c.flags, c.source, c.rows);
        EXPECT_EQ(dlg.Flags(), c.flags);
        Child<QPushButton>(&dlg, "cmdOK")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(WriteDataText(), expected);
        EXPECT_EQ(gDirty, c.changes ? kTrue : 0);
    }
}

TEST_F(FrmPropCopyTest, CancelAndEscCopyNothing) {
    const std::string before = WriteDataText();
    {
        frmPropCopy dlg;
        Fill(dlg, kCopyAll, 1, {0});
        Child<QPushButton>(&dlg, "cmdCancel")->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    {
        frmPropCopy dlg;
        dlg.show();
        Fill(dlg, kCopyAll, 1, {0});
        test::Key(Child<QWidget>(&dlg, "lstLines"), Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(WriteDataText(), before);
    EXPECT_EQ(gDirty, 0);
}

TEST_F(FrmPropCopyTest, MenuCommandCopiesAndRecountsButNotDuringARun) {
    host_.status.clear();
    const std::string expected = Expected(kCopyPipe, 1, {0, 0, 1, 1});
    test::OnModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmPropCopy*>(w);
        ASSERT_NE(dlg, nullptr);
        Fill(*dlg, kCopyPipe, 1, {2, 3});
        dlg->OK();
    });
    PipeCopyData();
    EXPECT_EQ(WriteDataText(), expected);
    EXPECT_EQ(gDirty, kTrue);
    EXPECT_FALSE(host_.status.empty());  // the specifications were counted again

    // During a run the command opens nothing (a dialog it opened would be closed here).
    gRunning = 1;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            w->reject();
        }
    });
    PipeCopyData();
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace nolv
