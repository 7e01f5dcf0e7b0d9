#pragma once
// "Fluid Input" (frmPhase): the fluid of one line: composition (mol or mass), inlet and outlet
// conditions, phase properties and heat-loss data. Flashes either end with the system's
// thermodynamics, imports a stream, and stores it all into the line only at OK.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/common_rec.h"
#include "thermo/stream_rec.h"
#include "ui/dialogs/lines/record_dialog.h"

class QCheckBox;
class QComboBox;

namespace nolv {

class NGrid;

// The import behind the Import button: shows the import dialog for the line and hands its
// stream and flags to showStream. ImportStreamForLine unless a test installs another.
using FluidImportFn = std::function<void(int32_t line, QWidget* owner,
                                         const std::function<void(const StreamRec&, int32_t)>&)>;
FluidImportFn SetFluidImport(FluidImportFn fn);

class frmPhase : public RecordDialog<PipeRec> {
    Q_OBJECT
  public:
    explicit frmPhase(int index, QWidget* parent = nullptr);
    ~frmPhase() override;

    // Column k (1 inlet, 2 outlet) flashed from the dialog's present contents.
    void Flash(int k);
    void Import();
    // Puts a stream into the columns its flags select (1 inlet, 2 outlet, 128 reload).
    void ShowStream(const StreamRec& s, int32_t flags);

    // The basis of the shown fractions ("mol", "mass") and the carried surface tensions.
    const std::string& KompBasis() const { return sUnitsKomp_; }
    double SurIn() const { return dSurIn_; }
    double SurOut() const { return dSurOut_; }
    NGrid* Grid() const { return NGrid1_; }

    void reject() override;

  protected:
    void LoadSequence() override;
    void StoreExtra() override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void BuildLayout();
    void DeclareTable();
    void OutEqIn();
    void OnTempUnit();
    void OnKompUnit();
    // Rewrites the fraction columns from one basis to another, normalised; a message (and
    // nothing changed) when a mass-to-mol step meets a component without a molecular weight.
    std::string ConvertBasis(const std::string& from, const std::string& to);
    // Brings the grid to normalised mole fractions with "mol" shown; the refusal's message. A
    // total that did not sum to 1 (beyond kSumRescaled) is said in rescaled_.
    std::string ToMolBasis();
    // The component rows: a project component whose record is loaded.
    bool KompRow(int r) const;
    std::string CheckGridTotals();
    std::string PhaseRule() const;
    void SetBusyState(bool busy);
    void ClearControls();

    NGrid* NGrid1_ = nullptr;
    QComboBox* cboUnitsTemp_ = nullptr;
    QComboBox* cboUnitsKomp_ = nullptr;
    QComboBox* cboRefLine_ = nullptr;
    QCheckBox* chkOutEQIn_ = nullptr;
    QPushButton* cmdImport_ = nullptr;
    std::string sUnitsTemp_ = "C";
    std::string sUnitsKomp_ = "mol";
    // The total fractions as Load showed them: a cell left so keeps the stored fraction.
    std::array<std::string, kMaxComp + 1> xTotShown_;
    double dSurIn_ = 0;
    double dSurOut_ = 0;
    bool busy_ = false;
    // What the last basis step said of a total it rescaled ("The total fractions summed to
    // 0.98: ..."); empty when the total summed to 1.
    std::string rescaled_;
};

// Shows frmPhase modally on line index.
void ShowFluidDialog(int index);

}  // namespace nolv
