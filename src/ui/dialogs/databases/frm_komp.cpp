#include "ui/dialogs/databases/frm_komp.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "model/kinds.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"
#include "ui/shared/center_form.h"
#include "ui/shared/help_page.h"
#include "ui/shared/qt_text.h"

namespace nolv {

namespace {

// A source entry may be added when something is selected beyond the header or template
// (entry 0) and its name is not "NONE", not empty and not a "-" separator.
bool Addable(const QListWidget* list) {
    const int i = list->currentRow();
    if (i < 1 || !list->currentItem() || !list->currentItem()->isSelected()) return false;
    const QString name = list->item(i)->text().trimmed();
    return !name.isEmpty() && name != "NONE" && !name.startsWith('-');
}

}  // namespace

void RemapCompositions(const std::array<int32_t, kMaxComp + 1>& oldList,
                       const std::array<int32_t, kMaxComp + 1>& newList) {
    auto remap = [&](std::array<double, kMaxComp + 1>& x) {
        const std::array<double, kMaxComp + 1> saved = x;
        for (int i = 1; i <= kMaxComp; ++i) x[static_cast<size_t>(i)] = 0;
        for (int i = 1; i <= kMaxComp; ++i) {
            const int32_t n = newList[static_cast<size_t>(i)];
            if (n == 0) continue;
            for (int j = 1; j <= kMaxComp; ++j)
                if (oldList[static_cast<size_t>(j)] == n)
                    x[static_cast<size_t>(i)] = saved[static_cast<size_t>(j)];
        }
    };
    for (int32_t p = 0; p <= nPipe && p < static_cast<int32_t>(gPipe.size()); ++p) {
        PipeRec& r = gPipe[static_cast<size_t>(p)];
        // The phase compositions follow too, or they would name the wrong components until
        // the next flash.
        remap(r.XTot);
        remap(r.XIn);
        remap(r.XOut);
        remap(r.YIn);
        remap(r.YOut);
    }
}

frmKomp::frmKomp(QWidget* owner) : QDialog(owner) {
    setObjectName("frmKomp");
    setWindowTitle("Project Components");
    SetHelpPage(this, "components.html");

    cboKomp = new QListWidget(this);
    cboKomp->setObjectName("cboKomp");
    cboPseudo = new QListWidget(this);
    cboPseudo->setObjectName("cboPseudo");
    lstKomp = new QListWidget(this);
    lstKomp->setObjectName("lstKomp");
    for (QListWidget* l : {cboKomp, cboPseudo, lstKomp}) {
        l->setFont(QFont("Liberation Mono", 8));
        // Names carry trailing blanks: no scroll bar or ellipsis for them.
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setTextElideMode(Qt::ElideNone);
        l->installEventFilter(this);
    }
    txtFind = new QLineEdit(this);
    txtFind->setObjectName("txtFind");
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdFind = button("cmdFind", "Find");
    cmdAddComp = button("cmdAddComp", "Add >");
    cmdAddPseudo = button("cmdAddPseudo", "Add >");
    cmdRemove = button("cmdRemove", "Remove");
    cmdUp = button("cmdUp", "Up");
    cmdDown = button("cmdDown", "Down");
    cmdOK = button("cmdOK", "OK");
    cmdCancel = button("cmdCancel", "Cancel");
    lblMethodFlash = new QLabel(this);
    lblMethodFlash->setObjectName("lblMethodFlash");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Database Components", this), 0, 0);
    grid->addWidget(cboKomp, 1, 0);
    auto* find = new QHBoxLayout;
    find->addWidget(txtFind);
    find->addWidget(cmdFind);
    grid->addLayout(find, 2, 0);
    grid->addWidget(new QLabel("Pseudo Components", this), 3, 0);
    grid->addWidget(cboPseudo, 4, 0);
    auto* mid1 = new QVBoxLayout;
    mid1->addStretch();
    mid1->addWidget(cmdAddComp);
    mid1->addStretch();
    grid->addLayout(mid1, 1, 1);
    auto* mid2 = new QVBoxLayout;
    mid2->addStretch();
    mid2->addWidget(cmdAddPseudo);
    mid2->addStretch();
    grid->addLayout(mid2, 4, 1);
    grid->addWidget(new QLabel("Components Selected", this), 0, 2);
    grid->addWidget(lstKomp, 1, 2, 4, 1);
    auto* edit = new QVBoxLayout;
    edit->addWidget(cmdRemove);
    edit->addWidget(cmdUp);
    edit->addWidget(cmdDown);
    edit->addStretch();
    grid->addLayout(edit, 1, 3, 4, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Method :", this));
    bottom->addWidget(lblMethodFlash);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    grid->addLayout(bottom, 5, 0, 1, 4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    resize(620, 420);

    connect(cmdAddComp, &QPushButton::clicked, this, &frmKomp::cmdAddComp_Click);
    connect(cmdAddPseudo, &QPushButton::clicked, this, &frmKomp::cmdAddPseudo_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmKomp::cmdRemove_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmKomp::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmKomp::cmdDown_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmKomp::cmdFind_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmKomp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The method as stored; the known ones name their property package too.
    const std::string m = UCase(TrimSpaces(MethodFlash));
    std::string label = MethodFlash;
    if (m == "PPP")
        label += " (" + IntText(PPPMethod) + ")";
    else if (m == "HYSYS" || m == "UNISIM")
        label += " (" + HysysMethod + ")";
    lblMethodFlash->setText(Q(label));
    CenterForm(this, MainForm());
}

void frmKomp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activated_) Activate();
}

bool frmKomp::eventFilter(QObject* obj, QEvent* e) {
    // At most one source list shows a selection: the one last entered.
    if (e->type() == QEvent::FocusIn) {
        if (obj == cboKomp) cboPseudo->clearSelection();
        if (obj == cboPseudo) cboKomp->clearSelection();
    }
    return QDialog::eventFilter(obj, e);
}

void frmKomp::Activate() {
    if (activated_) return;
    activated_ = true;
    host().SetBusy(true);
    repaint();
    host().DoEvents();
    KompRec header;
    Komp_GetRecord(-1, header);
    if (header.Number > 0) {
        std::vector<std::string> names(static_cast<size_t>(header.Number));
        Komp_GetNames(names);
        for (const std::string& n : names) cboKomp->addItem(Q(n));
        cboKomp->setCurrentRow(0);
    }
    if (TrimmedUpperIs(MethodFlash, "NOLV"))
        for (const PseudoRec& p : gPseudo) cboPseudo->addItem(Q(p.Calc.Name.str()));
    KompNo_ = gKompNo;
    host().SetBusy(false);
    UpdateList();
}

void frmKomp::UpdateList() {
    lstKomp->clear();
    for (int i = 1; i <= kMaxComp; ++i) {
        const int32_t n = KompNo_[static_cast<size_t>(i)];
        if (n == 0) break;
        QListWidgetItem* src = nullptr;
        if (n >= 1 && n <= 8999) src = cboKomp->item(n - 1);
        if (n >= 9001) src = cboPseudo->item(n - 9000);
        // A number that the source lists cannot name still holds its place in the list.
        lstKomp->addItem(src ? src->text() : Q("(" + IntText(n) + ")"));
    }
}

void frmKomp::AddNumber(int32_t number) {
    const int32_t count = Komp_Count(KompNo_);
    if (count >= kMaxComp) return;
    for (int i = 1; i <= count; ++i)
        if (KompNo_[static_cast<size_t>(i)] == number) return;  // already selected
    KompNo_[static_cast<size_t>(count + 1)] = number;
    UpdateList();
    lstKomp->setCurrentRow(lstKomp->count() - 1);
}

void frmKomp::cmdAddComp_Click() {
    if (Addable(cboKomp)) AddNumber(cboKomp->currentRow() + 1);
}

void frmKomp::cmdAddPseudo_Click() {
    if (Addable(cboPseudo)) AddNumber(9000 + cboPseudo->currentRow());
}

void frmKomp::cmdRemove_Click() {
    const int a = lstKomp->currentRow();
    if (a < 0 || !lstKomp->currentItem()->isSelected()) return;
    for (int p = a + 1; p < kMaxComp; ++p)
        KompNo_[static_cast<size_t>(p)] = KompNo_[static_cast<size_t>(p + 1)];
    KompNo_[kMaxComp] = 0;
    UpdateList();
    lstKomp->setCurrentRow(-1);
}

void frmKomp::cmdUp_Click() {
    const int a = lstKomp->currentRow();
    if (a < 1) return;
    std::swap(KompNo_[static_cast<size_t>(a)], KompNo_[static_cast<size_t>(a + 1)]);
    UpdateList();
    lstKomp->setCurrentRow(a - 1);
}

void frmKomp::cmdDown_Click() {
    const int a = lstKomp->currentRow();
    if (a < 0 || a >= lstKomp->count() - 1) return;
    std::swap(KompNo_[static_cast<size_t>(a + 1)], KompNo_[static_cast<size_t>(a + 2)]);
    UpdateList();
    lstKomp->setCurrentRow(a + 1);
}

void frmKomp::cmdFind_Click() {
    const QString text = txtFind->text().trimmed();
    cboKomp->setFocus();
    // The whole list, from the entry after the selection on and round to the selection
    // itself: a match above the selection is found too.
    const int n = cboKomp->count(), from = std::max(cboKomp->currentRow(), -1) + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        if (cboKomp->item(i)->text().trimmed().contains(text, Qt::CaseInsensitive)) {
            cboKomp->setCurrentRow(i);
            return;
        }
    }
    host().MsgBox("Component not found");
    if (cboKomp->count() > 0) cboKomp->setCurrentRow(0);
}

void frmKomp::cmdOK_Click() {
    const std::array<int32_t, kMaxComp + 1> old = gKompNo;
    for (int i = 1; i <= kMaxComp; ++i)
        gKompNo[static_cast<size_t>(i)] = KompNo_[static_cast<size_t>(i)];
    RemapCompositions(old, gKompNo);
    Komp_Load(gKompNo, gKomp, gKij);
    gDirty = -1;
    accept();
}

}  // namespace nolv
