#include "ui/mainwindow/qt_host.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "platform/codepage.h"
#include "platform/file_io.h"
#include "shared/run_log.h"
#include "ui/mainwindow/main_window.h"
#include "ui/shared/center_form.h"
#include "ui/shared/desktop_open.h"
#include "ui/shared/file_dialogs.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/run_log_window.h"
#include "ui/shared/twips.h"

namespace nolv {

MsgAnswer QtHost::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                         const std::string& title) {
    QMessageBox box(main_);
    box.setObjectName("MsgBox");
    box.setWindowTitle(Q(title.empty() ? std::string(kAppTitle) : title));
    QString t = Q(text);
    t.replace("\r\n", "\n");
    box.setText(t);
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    using B = QMessageBox::StandardButton;
    QMessageBox::StandardButtons set;
    switch (buttons) {
        case MsgButtons::OK:
            set = B::Ok;
            break;
        case MsgButtons::OKCancel:
            set = B::Ok | B::Cancel;
            break;
        case MsgButtons::YesNo:
            set = B::Yes | B::No;
            break;
        case MsgButtons::YesNoCancel:
            set = B::Yes | B::No | B::Cancel;
            break;
        case MsgButtons::RetryCancel:
            set = B::Retry | B::Cancel;
            break;
        case MsgButtons::AbortRetryIgnore:
            set = B::Abort | B::Retry | B::Ignore;
            break;
    }
    box.setStandardButtons(set);
    // Also at start-up, while the main window is still hidden: on its screen's work area.
    if (main_) CenterForm(&box, main_);
    // A busy pointer must not hide that the program waits for an answer.
    const bool busy = busy_ > 0;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    switch (box.standardButton(box.clickedButton())) {
        case B::Ok:
            return MsgAnswer::OK;
        case B::Yes:
            return MsgAnswer::Yes;
        case B::No:
            return MsgAnswer::No;
        case B::Retry:
            return MsgAnswer::Retry;
        case B::Abort:
            return MsgAnswer::Abort;
        case B::Ignore:
            return MsgAnswer::Ignore;
        default:
            break;
    }
    // Closed without a button: the answer that cancels, else the only one there is.
    switch (buttons) {
        case MsgButtons::OK:
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        default:
            return MsgAnswer::Cancel;
    }
}

void QtHost::StatusbarText(int panel, const std::string& text) {
    if (main_) main_->Statusbar_Text(panel, Q(text));
}

std::string QtHost::StatusbarGet(int panel) {
    return main_ ? main_->StatusbarGet(panel).toStdString() : std::string();
}

void QtHost::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_;
    } else if (busy_ > 0) {
        QApplication::restoreOverrideCursor();
        --busy_;
    }
}

void QtHost::DoEvents() {
    QCoreApplication::processEvents();
}

bool QtHost::ExitingAfterRun() const {
    return main_ && main_->ExitAfterRun();
}

bool QtHost::SetCaption(const std::string& text) {
    if (!main_) return false;
    main_->setWindowTitle(Q(text));
    return true;
}

void QtHost::ShowRunLog(const std::string& path) {
    if (ExitingAfterRun()) return;
    std::string bytes;
    std::string text;
    if (ReadFileBytes(path, bytes)) text = Cp1252ToUtf8(bytes);
    RunLogWindow::Show(QFileInfo(Q(path)).fileName(), Q(RunLogShownText(text)));
}

void QtHost::ShowRunLogWindow(const std::string& caption, const std::string& text) {
    // The user is leaving: the log is in its file, nobody is there to dismiss the window.
    if (ExitingAfterRun()) return;
    RunLogWindow::Show(Q(caption), Q(text));
}

void QtHost::OpenUrl(const std::string& url, std::function<void(bool)> verdict) {
    const QUrl u(Q(url), QUrl::StrictMode);
    if (!u.isValid() || !u.isLocalFile()) return verdict(false);
    const QFileInfo info(u.toLocalFile());
    if (!info.exists() || !info.isFile()) return verdict(false);
    LaunchWithDesktop(url, [verdict = std::move(verdict)](DesktopLaunch l) { verdict(l.opened); });
}

bool QtHost::SetWindowPlacement(const WindowPlacement& p) {
    if (!main_) return false;
    const ScreenLayout screens = ScreenLayout::Current();
    const QRect saved(TwipsToPixelsX(p.left, main_), TwipsToPixelsY(p.top, main_),
                      TwipsToPixelsX(p.width, main_), TwipsToPixelsY(p.height, main_));
    QRect r;
    if (!p.saved && !screens.available.isEmpty())  // the fallback sizes fit no real screen
        r = main_->FirstStartFrame(screens.available.value(screens.primary, screens.available[0]));
    else if (!saved.isEmpty())
        r = PlacementOnScreen(saved, screens, TwipsPerPixelX(main_), TwipsPerPixelY(main_));
    if (!r.isEmpty()) main_->PlaceFrame(r);
    if (p.state == 2)
        main_->setWindowState(Qt::WindowMaximized);
    else if (p.state == 1)
        main_->setWindowState(Qt::WindowMinimized);
    else
        main_->setWindowState(Qt::WindowNoState);
    return true;
}

std::optional<WindowPlacement> QtHost::GetWindowPlacement() {
    if (!main_) return std::nullopt;
    WindowPlacement p;
    const Qt::WindowStates s = main_->windowState();
    p.state = s & Qt::WindowMinimized ? 1 : (s & Qt::WindowMaximized ? 2 : 0);
    // The normal frame, also while maximised, so the next start restores to it.
    const QRect inner =
        s & (Qt::WindowMaximized | Qt::WindowMinimized) && main_->normalGeometry().isValid()
            ? main_->normalGeometry()
            : main_->geometry();
    const QRect r = inner.marginsAdded(FrameMargins(main_));
    p.left = float(PixelsToTwipsX(r.left(), main_));
    p.top = float(PixelsToTwipsY(r.top(), main_));
    p.width = float(PixelsToTwipsX(r.width(), main_));
    p.height = float(PixelsToTwipsY(r.height(), main_));
    return p;
}

std::string QtHost::ChooseFile(bool save, const std::string& title, const std::string& filter,
                               const std::string& initial) {
    return ChooseFileDialog(main_, save, Q(title), Q(filter), Q(initial)).toStdString();
}

}  // namespace nolv
