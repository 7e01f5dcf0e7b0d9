#include "ui/dialogs/tools/frm_copy_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "hydraulics/solver/matrix_setup.h"
#include "model/copy_line_props.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "model/line_reads.h"
#include "shared/case_text.h"
#include "shared/run_log.h"
#include "ui/drawing/dwg_redraw.h"
#include "ui/shared/center_form.h"
#include "ui/shared/help_page.h"

namespace nolv {

namespace {

struct GroupBox {
    const char* name;
    const char* caption;
    int32_t flag;
};
const GroupBox kGroups[] = {
    {"chkComp", "Composition", kCopyComp},
    {"chkCond", "Conditions (Ref,T, P, LF, H, S, Q, U, Ta)", kCopyCond},
    // The group holds the line's total-flow specification too: copied, it fixes the flow of
    // every line it reaches.
    {"chkProp", "Properties (Den,Visc,Mw,Z,k, Flow spec)", kCopyProp},
    {"chkPipe", "Pipe (Mat, Dia,Sch,Len,e,SF,Sizing)", kCopyPipe},
    {"chkFittings", "Pipe  Fittings", kCopyFittings},
};

// The line the copy starts from: the first line selected on the drawing, else the first line;
// the template only where the project has no line.
int FirstSourceLine() {
    const int last = LinesHeld();
    for (int i = 1; i <= last; ++i)
        if (const int32_t* sel = ItemSel(Kind::Pipe, i); sel != nullptr && *sel != 0) return i;
    return last >= 1 ? 1 : 0;
}

}  // namespace

frmPropCopy::frmPropCopy(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPropCopy");
    setWindowTitle("Copy Properties");
    SetHelpPage(this, "copy_properties.html");
    QFont bold("Arial", 8);
    bold.setBold(true);
    setFont(bold);
    QFont plain("Arial", 8);
    plain.setBold(false);  // an unset weight would be taken from the bold form

    auto* v = new QVBoxLayout(this);
    auto* label1 = new QLabel("Copy : ", this);
    label1->setObjectName("Label1");
    v->addWidget(label1);
    for (const GroupBox& g : kGroups) {
        auto* c = new QCheckBox(g.caption, this);
        c->setObjectName(g.name);
        c->setFont(plain);
        v->addWidget(c);
    }
    auto* grid = new QGridLayout;
    auto* label2 = new QLabel("From Line : ", this);
    label2->setObjectName("Label2");
    cboLine_ = new QComboBox(this);
    cboLine_->setObjectName("cboLine");
    cboLine_->setFont(plain);
    auto* label3 = new QLabel("To Lines : ", this);
    label3->setObjectName("Label3");
    lstLines_ = new QListWidget(this);
    lstLines_->setObjectName("lstLines");
    lstLines_->setFont(plain);
    lstLines_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(label2, 0, 0);
    grid->addWidget(cboLine_, 0, 1);
    grid->addWidget(label3, 1, 0, Qt::AlignTop);
    grid->addWidget(lstLines_, 1, 1);
    v->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    for (QPushButton* b : {ok, cancel}) {
        b->setFont(plain);
        b->setAutoDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    v->addLayout(buttons);
    auto* help = new QLabel("Ctrl or Shift + mouse click to select multiple lines.", this);
    help->setObjectName("lblHelp");
    help->setFont(plain);
    v->addWidget(help);

    const int last = LinesHeld();
    cboLine_->addItem(QString::fromStdString(LineTemplateNumber()));
    for (int i = 1; i <= last; ++i) cboLine_->addItem(QString::fromStdString(LineNumber(i)));
    cboLine_->setCurrentIndex(FirstSourceLine());
    lstLines_->addItem("All");
    for (int i = 1; i <= last; ++i) lstLines_->addItem(QString::fromStdString(LineNumber(i)));
    resize(300, 360);
    CenterForm(this, MainForm());

    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, [this] { OK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int32_t frmPropCopy::Flags() const {
    int32_t flags = 0;
    for (const GroupBox& g : kGroups)
        if (findChild<QCheckBox*>(g.name)->isChecked()) flags += g.flag;
    return flags;
}

void frmPropCopy::OK() {
    const int last = LinesHeld();
    std::vector<int32_t> targets(static_cast<size_t>(last) + 1, 0);
    const bool all = lstLines_->count() > 0 && lstLines_->item(0)->isSelected();
    bool any = false;
    for (int i = 1; i < lstLines_->count() && i <= last; ++i) {
        targets[static_cast<size_t>(i)] = all || lstLines_->item(i)->isSelected();
        any = any || targets[static_cast<size_t>(i)];
    }
    const int32_t flags = Flags();
    const int source = cboLine_->currentIndex();
    if (flags != 0 && any && source >= 0) {
        CopyLineProps(flags, source, targets);
        gDirty = kTrue;
    }
    accept();
}

bool frmPropCopy::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(obj, ev);
}

void PipeCopyData() {
    // Line records must not change under a running solver.
    if (gRunning) return;
    {
        frmPropCopy dlg(MainForm());
        dlg.exec();
    }
    Dwg_Redraw(1);
    CountSpecs(CaseFieldInt(gCaseNo, 1));
}

}  // namespace nolv
