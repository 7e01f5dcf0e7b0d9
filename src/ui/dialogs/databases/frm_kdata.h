#pragma once
// "Component Properties" (frmKData): the property sheet of one database component or one
// pseudo-component (its estimated set). It only shows; nothing is written.

#include <QDialog>
#include <string>

#include "model/komp_rec.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nolv {

// The 35-line sheet of a record fetched as number `index`, lines joined by CR LF.
std::string KompSheetText(int32_t index, const KompRec& k);

class frmKData : public QDialog {
    Q_OBJECT
  public:
    explicit frmKData(QWidget* owner = nullptr);

    // Shows the sheet of database entry d (record d + 1) or pseudo-component p; empty when
    // neither is above 0.
    void KDataShowComp(int d, int p);

    QComboBox* cboCompName;
    QComboBox* cboPseudoName;
    QPlainTextEdit* txtKomp;
    QPushButton* cmdCancel;
    QLabel* lblHelp;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

}  // namespace nolv
