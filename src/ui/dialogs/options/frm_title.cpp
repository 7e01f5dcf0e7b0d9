#include "ui/dialogs/options/frm_title.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "model/globals.h"
#include "shared/input_check.h"

namespace nolv {

namespace {

struct TitleField {
    int frame;  // 0 Company, 1 Project, 2 Miscellaneous
    const char* name;
    const char* label;
    int width;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

template <std::size_t N>
TitleField Field(int frame, const char* name, const char* label, FixedText<N>& f) {
    return {frame,
            name,
            label,
            int(N),
            [&f] { return f.Trimmed(); },
            [&f](const std::string& v) { f = v; }};
}

std::vector<TitleField> Fields() {
    return {
        Field(0, "txtComp_0", "Line 1", gTitle.Company[0]),
        Field(0, "txtComp_1", "Line 2", gTitle.Company[1]),
        Field(1, "txtProj_0", "Line 1", gTitle.Project[0]),
        Field(1, "txtProj_1", "Line 2", gTitle.Project[1]),
        Field(1, "txtProj_2", "Line 3", gTitle.Project[2]),
        Field(1, "txtProj_3", "Line 4", gTitle.Project[3]),
        Field(2, "txtNum", "Project", gTitle.Num),
        Field(2, "txtDate", "Date", gTitle.Date),
        Field(2, "txtEng", "Engineer", gTitle.Eng),
        Field(2, "txtChkd", "Checked", gTitle.Chkd),
        Field(2, "txtApr", "Approved", gTitle.Apr),
        Field(2, "txtRev", "Rev", gTitle.Rev),
    };
}

}  // namespace

FrmTitle::FrmTitle(QWidget* owner)
    : OptionsDialog(owner, "frmTitle", "Project Title", "title.html") {
    // The groups scroll where the screen has no room for the dialog (a small screen at a large
    // scale); the buttons stay in sight.
    auto* body = new QWidget;
    QGroupBox* frames[3] = {MakeGroup(body, "Company"), MakeGroup(body, "Project"),
                            MakeGroup(body, "Miscellaneous")};
    QFormLayout* forms[3];
    for (int i = 0; i < 3; ++i) forms[i] = new QFormLayout(frames[i]);
    for (const TitleField& f : Fields()) {
        QLineEdit* box = MakeEdit(frames[f.frame], f.name);
        box->setMinimumWidth(f.width == 50 ? 330 : 110);
        box->setText(QString::fromStdString(f.get()));
        forms[f.frame]->addRow(f.label, box);
    }
    QPushButton* ok = MakeButton(this, "cmdOK", "OK");
    QPushButton* cancel = MakeButton(this, "cmdCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* groups = new QVBoxLayout(body);
    groups->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* g : frames) groups->addWidget(g);
    auto* main = new QVBoxLayout(this);
    main->addWidget(ScrollingBody(body), 1);
    main->addLayout(buttons);
    lblHelp_->hide();
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Centre();
}

bool FrmTitle::cmdOK_Click() {
    // A character the project file's code page lacks would be saved as "?".
    std::vector<std::pair<QLineEdit*, std::string>> checks;
    for (const TitleField& f : Fields())
        if (auto* box = findChild<QLineEdit*>(f.name))
            checks.emplace_back(box, CheckCodePageText(box->text().toStdString()));
    if (!PassChecks(checks)) return false;
    for (const TitleField& f : Fields())
        if (auto* box = findChild<QLineEdit*>(f.name)) f.set(box->text().toStdString());
    accept();
    return true;
}

}  // namespace nolv
