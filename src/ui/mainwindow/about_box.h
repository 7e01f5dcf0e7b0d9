#pragma once
// The about box: the product's picture, name and version over the main window.

#include <QDialog>

class QLabel;
class QPushButton;

namespace nolv {

// "Version = " and the last three characters of the data-file version tag.
QString AboutVersionText();

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* owner = nullptr);
    QLabel* lblVersion() const { return lblVersion_; }

    // Help > About: a new box, modal, centred on the main window's screen.
    static void ShowModal(QWidget* owner);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    QLabel* lblVersion_;
    QPushButton* cmdOK_;
};

}  // namespace nolv
