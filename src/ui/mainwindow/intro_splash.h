#pragma once
// The start-up splash frmIntro: shown while the main window loads hidden; OK, Esc or the close
// box dismiss it once the load is done, and the main window shows.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace nolv {

class IntroSplash : public QDialog {
    Q_OBJECT
  public:
    explicit IntroSplash(QWidget* parent = nullptr);

    // Shows the splash painted (then calls shown, when set), runs load under the host's busy
    // pointer, then shows the version and enables OK.
    void Load(const std::function<void()>& load, const std::function<void()>& shown = {});

    QLabel* lblVer() const { return lblVer_; }
    QPushButton* cmdOK() const { return cmdOK_; }

  signals:
    // The user dismissed the splash (once).
    void Dismissed();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The window's paint starts here, with its own background: its store's pages are mapped
    // first (PrepareWindowStore).
    void initPainter(QPainter* painter) const override;

  private:
    void Dismiss();

    QLabel* lblVer_;
    QPushButton* cmdOK_;
    bool dismissed_ = false;
};

}  // namespace nolv
