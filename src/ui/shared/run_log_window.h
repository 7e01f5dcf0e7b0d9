#pragma once
// The run-log window: the log of the last run, flash or import, shown modal when it ends.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace nolv {

class RunLogWindow : public QDialog {
    Q_OBJECT
  public:
    // caption: the outcome ("Runlog - Problem solution NOT reached."); text: the log as
    // RunLogShownText gives it (a longer text is cut the same way). The window has its design
    // size unless the caption needs a wider title bar.
    RunLogWindow(const QString& caption, const QString& text, QWidget* owner = nullptr);

    QPlainTextEdit* txtRunLog() const { return txtRunLog_; }
    QPushButton* cmdOK() const { return cmdOK_; }

    // Shows the window modal over the main window and returns when it is closed.
    static void Show(const QString& caption, const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QPlainTextEdit* txtRunLog_;
    QPushButton* cmdOK_;
};

}  // namespace nolv
