#include "ui/dialogs/options/options_kit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "model/globals.h"
#include "platform/host.h"
#include "shared/files.h"
#include "ui/shared/center_form.h"
#include "ui/shared/desktop_open.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/wheel_route.h"

namespace nolv {

namespace {
ColourChooser& Chooser() {
    static ColourChooser c;
    return c;
}
LinkOpener& MailOpener() {
    static LinkOpener o;
    return o;
}
}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner, const char* name, const QString& caption,
                             const char* helpPage)
    : QDialog(owner ? owner : MainForm()), helpPage_(helpPage) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    QFont f("Liberation Sans");
    f.setPointSizeF(8.25);
    setFont(f);
    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    lblHelp_->setMinimumHeight(lblHelp_->fontMetrics().height() + 2);
    // A long message never widens the dialog: it wraps onto more lines, so a refusal shows
    // whole beside its box as well as in its message box.
    lblHelp_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblHelp_->setWordWrap(true);
    SubclassForm(this);
    SetHelpPage(this, helpPage);
}

void OptionsDialog::SetHint(QWidget* control, const QString& hint) {
    control->setProperty("nolvHint", hint);
    control->installEventFilter(this);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* e) {
    const QVariant hint = watched->property("nolvHint");
    if (hint.isValid() && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        // The window losing and regaining activation (a refusal's message box over it, another
        // window) leaves the line as it stands: a refusal stays beside its box once its message
        // box closes. The first focus of a dialog that shows nothing yet shows its hint.
        const bool activation =
            static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason;
        if (e->type() == QEvent::FocusIn && !(activation && !lblHelp_->text().isEmpty()))
            lblHelp_->setText(hint.toString());
        if (e->type() == QEvent::FocusOut && !activation) lblHelp_->clear();
    }
    return QDialog::eventFilter(watched, e);
}

bool OptionsDialog::PassChecks(std::initializer_list<std::pair<QLineEdit*, std::string>> checks) {
    return PassChecks(std::vector<std::pair<QLineEdit*, std::string>>(checks));
}

bool OptionsDialog::PassChecks(const std::vector<std::pair<QLineEdit*, std::string>>& checks) {
    for (const auto& [box, msg] : checks) {
        if (!msg.empty()) box->setFocus();  // before the message, whose focus hint it replaces
        lblHelp_->setText(QString::fromStdString(msg));
        if (!msg.empty()) {
            host().MsgBox(NamedMessage(msg, box));
            return false;
        }
    }
    return true;
}

bool OptionsDialog::event(QEvent* e) {
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::LayoutRequest && layout() && layout()->hasHeightForWidth()) {
        int need = layout()->totalHeightForWidth(width());
        // Never beyond its screen's room: a body that scrolls there (the Units dialog's) gives
        // up the height the line takes.
        if (const QScreen* s = screen()) {
            const QMargins frame = FrameMargins(this);
            need = std::min(need, s->availableGeometry().height() - frame.top() - frame.bottom());
        }
        if (need > height()) resize(width(), need);
    }
    return done;
}

QWidget* OptionsDialog::ScrollingBody(QWidget* body, const QString& name) {
    auto* scroll = new BodyScrollArea(this);
    scroll->setObjectName(name);
    scroll->SetBody(body);
    heldOnScreen_ = true;
    return scroll;
}

void OptionsDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (heldOnScreen_) HoldOnScreen(this);
}

void OptionsDialog::Centre() {
    adjustSize();
    CenterForm(this, MainForm());
}

void OptionsDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        EscPressed();
        return;
    }
    QDialog::keyPressEvent(e);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

QGroupBox* MakeGroup(QWidget* parent, const QString& caption) {
    return new QGroupBox(caption, parent);
}

QColor ColourOf(int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int32_t RgbOf(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

int32_t ChooseColour(QWidget* owner, int32_t start) {
    if (Chooser()) return Chooser()(start).value_or(start);
    // The toolkit's colour picker on a body that scrolls where the screen is too small for it
    // (a laptop at a large scale), OK and Cancel below it, always in reach.
    QDialog dlg(owner);
    auto* picker = new QColorDialog(ColourOf(start));
    picker->setWindowFlags(Qt::Widget);
    picker->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    dlg.setWindowTitle(picker->windowTitle());
    auto* body = new BodyScrollArea(&dlg);
    body->setObjectName("scrBody");
    body->SetBody(picker);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(body, 1);
    v->addWidget(buttons);
    CenterForm(&dlg, owner ? owner : MainForm());
    if (dlg.exec() != QDialog::Accepted || !picker->currentColor().isValid()) return start;
    return RgbOf(picker->currentColor());
}

ColourChooser SetColourChooser(ColourChooser chooser) {
    ColourChooser prev = std::move(Chooser());
    Chooser() = std::move(chooser);
    return prev;
}

std::string SupportMailLink() {
    return std::string("mailto:") + kSupportMail + "?subject=Hydraulics%20Problem";
}

void OpenMailLink(const std::string& link, std::function<void(DesktopLaunch)> verdict) {
    if (MailOpener()) return verdict(MailOpener()(link));
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "mailto") return verdict({false, kLaunchNoProgram});
    LaunchWithDesktop(link, std::move(verdict));
}

LinkOpener SetMailOpener(LinkOpener opener) {
    LinkOpener prev = std::move(MailOpener());
    MailOpener() = std::move(opener);
    return prev;
}

}  // namespace nolv
