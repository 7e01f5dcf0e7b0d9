#pragma once
// "Feed Input" (frmFeed) and "Product Input" (frmProd): the boundaries of the network. One
// class serves both; they differ in the pressure frame (the product has three pressures, of
// which at most two may be given) and in the equation forms they know.

#include "model/feed_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace nolv {

class EqnFrame;

class frmFeed : public RecordDialog<FeedRec> {
    Q_OBJECT
  public:
    // product: edit gProd (frmProd) instead of gFeed.
    frmFeed(int index, bool product, QWidget* parent = nullptr);
    bool IsProduct() const { return product_; }

  protected:
    void LoadSequence() override;
    void StoreExtra() override;
    QString StoreErrorPrefix() const override { return "Error = "; }

  private:
    void BuildLayout();
    void DeclareTable();
    void OnDenSource();

    bool product_;
    EqnFrame* eqn_ = nullptr;
    QComboBox* cboType_ = nullptr;
    QComboBox* cboDenNoz_ = nullptr;
    QLineEdit* txtDen_ = nullptr;
    QPlainTextEdit* txtNotes_ = nullptr;
};

// Shows frmFeed or frmProd modally on record index (centred on the main window).
void ShowFeedDialog(int index);
void ShowProductDialog(int index);

}  // namespace nolv
