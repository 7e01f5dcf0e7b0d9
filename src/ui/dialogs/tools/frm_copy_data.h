#pragma once
// "Copy Properties" (frmPropCopy): chosen groups of one line's data (or of the line template)
// copied onto any number of lines in one step through CopyLineProps.

#include <QDialog>
#include <cstdint>

class QComboBox;
class QListWidget;

namespace nolv {

class frmPropCopy : public QDialog {
    Q_OBJECT
  public:
    explicit frmPropCopy(QWidget* parent = nullptr);

    // The groups of the checked boxes (CopyLineGroup bits).
    int32_t Flags() const;
    // Copies and closes.
    void OK();

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    QComboBox* cboLine_ = nullptr;
    QListWidget* lstLines_ = nullptr;
};

// Edit > Pipe > Copy Data: the dialog, then the drawing redrawn and the specifications of the
// first run case counted again. Does nothing while a run is going on.
void PipeCopyData();

}  // namespace nolv
