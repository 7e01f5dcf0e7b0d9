#pragma once
// "Pipe Fittings" (frmFit): the fittings table of one line, by count with L/D and K, or with
// the two-K constants when the project's fittings method is "2K". Reads the line record when
// it opens; OK checks every box and only then writes the record.

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace nolv {

struct PipeFitRec;

class frmFit : public QDialog {
    Q_OBJECT
  public:
    // index: the line edited (0 the line template).
    explicit frmFit(int index, QWidget* parent = nullptr);

    // Checks, then stores into the record and closes. False when refused (message shown).
    bool TryOK();
    bool TwoK() const { return twoK_; }

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    void BuildLayout();
    void Load();
    std::string CheckAll();
    // A count typed as no whole number (1.5) is stored as the whole number f holds: true
    // when none was, or the user keeps what is stored; false to go back and change it.
    bool CountsAsStored(const PipeFitRec& f);
    void SetHelp(const QString& text);

    int index_;
    bool twoK_ = false;
    // Columns: name, count, L/D (K1), K (Kinf), Kd; rows 1..kFitRows (element 0 unused).
    std::array<std::vector<QLineEdit*>, 5> boxes_;
    QLabel* lblHelp_ = nullptr;
    QLineEdit* refused_ = nullptr;  // the box CheckAll refused last
};

// Shows frmFit modally on line index.
void ShowFitDialog(int index);

}  // namespace nolv
