/*
 * Edits three semicolon-separated texts side by side: the cases to run, their descriptions and
 * their report codes. The constructor fills the boxes from gCaseNo, gCaseDsc and gCaseRpt; a
 * double-click passes a box's text through CaseSpec, which can open the case grid. On OK the texts
 * are checked one after another, and the globals are written after the last check has passed. A
 * refusal therefore leaves the dialog open and the project as it was.
 */
#include "ui/dialogs/options/frm_cases.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/globals.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/input_check.h"

namespace nolv {

namespace {

std::string Trimmed(const QString& s) {
    return std::string(TrimSpaces(s.toStdString()));
}

}  // namespace

// Blank text counts as valid and becomes "1". Otherwise " 1;3 " is stored as "1;3", and a bad
// entry leaves value empty, so callers must test ok first.
RunList RunListRule(std::string_view text) {
    const std::string_view t = TrimSpaces(text);
    if (t.empty()) return RunList{true, std::string(1, '1'), {}};
    if (const auto bad = BadRunCaseEntry(t)) return RunList{false, {}, std::string(*bad)};
    return RunList{true, std::string(t), {}};
}

FrmCases::FrmCases(QWidget* owner)
    : OptionsDialog(owner, "frmCases", "Case Management", "cases.html") {
    auto* grid = new QGridLayout;
    txtCases = MakeEdit(this, "txtCases");
    txtCaseDsc = MakeEdit(this, "txtCaseDsc");
    txtCaseRpt = MakeEdit(this, "txtCaseRpt");
    const char* captions[] = {"Run Case Numbers*", "Case Descriptions*", "Case Reporting*"};
    QLineEdit* boxes[] = {txtCases, txtCaseDsc, txtCaseRpt};
    const char* hints[] = {"Enter cases to run (1 st displayed). Separated with ;",
                           "Description for each case. Separate with ;",
                           "Case reporting -1=none,0=full,1=profile,etc. Separate with ;"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(boxes[i], i, 1);
        boxes[i]->setMinimumWidth(260);
        SetHint(boxes[i], hints[i]);
        // The filter is what brings the boxes' double-clicks to eventFilter below.
        boxes[i]->installEventFilter(this);
    }
    QPushButton* ok = MakeButton(this, "cmdOK", "OK");
    QPushButton* cancel = MakeButton(this, "cmdCancel", "Cancel");
    ok->setDefault(true);  // Enter in a box is OK
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->addWidget(lblHelp_);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    txtCases->setText(QString::fromStdString(std::string(TrimSpaces(gCaseNo))));
    txtCaseDsc->setText(QString::fromStdString(std::string(TrimSpaces(gCaseDsc))));
    txtCaseRpt->setText(QString::fromStdString(std::string(TrimSpaces(gCaseRpt))));
    Centre();
}

// Returning true ends the double-click here, so the box does not go on to select a word in the
// text it has just been given. The new text is not checked until OK.
bool FrmCases::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->setText(QString::fromStdString(CaseSpec(box->text().toStdString())));
            return true;
        }
    }
    return OptionsDialog::eventFilter(watched, e);
}

bool FrmCases::cmdOK_Click() {
    const RunList list = RunListRule(txtCases->text().toStdString());
    if (!list.ok) {
        const std::string msg = "Error! Invalid case number: " + list.badEntry;
        lblHelp_->setText(QString::fromStdString(msg));
        host().MsgBox(msg);
        return false;
    }
    // A report code the report would read as another code is refused, not stored.
    const std::string codes = Trimmed(txtCaseRpt->text());
    // codes was trimmed before the check, so the text checked is the text stored below.
    if (const auto bad = BadReportCodeEntry(codes);
        bad && !PassChecks({{txtCaseRpt, "Error! Invalid case report code: " + std::string(*bad)}}))
        return false;
    // The descriptions are a text the project file keeps in its code page.
    if (!PassChecks({{txtCaseDsc, CheckCodePageText(txtCaseDsc->text().toStdString())}}))
        return false;
    // list.value is stored and not the box's text, so an emptied box puts "1" into gCaseNo.
    gCaseNo = list.value;
    gCaseDsc = Trimmed(txtCaseDsc->text());
    gCaseRpt = codes;
    accept();
    return true;
}

}  // namespace nolv
