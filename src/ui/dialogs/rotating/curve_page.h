#pragma once
// The "Curves" page of the pump and compressor dialogs: up to ten points of flow, head,
// efficiency and (pump) NPSH required in a grid, the basis and actual speed and impeller
// diameter, a typical curve from the last run's operating point and (pump) the case-1
// regeneration flag. The grid is the working copy; the record changes only through Store.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/pump_rec.h"  // kCurvePts
#include "ui/dialogs/lines/equip_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nolv {

class NGrid;

// A machine's curve in internal units (m3/h, m, fraction, m); points 1..kCurvePts.
struct CurveInput {
    int32_t np = 0;
    std::array<std::string, kCurvePts + 1> q, h, eff, npsh;
    double curRPM = 0, actRPM = 0, curDia = 0, actDia = 0;
};

// The last run's operating point, internal units.
struct OperatingPoint {
    double q = 0, h = 0, eff = 0, npsh = 0;
};

// Points 1..kCurvePts of a typical curve around the operating point.
struct TypicalCurve {
    std::array<double, kCurvePts + 1> q{}, h{}, eff{}, npsh{};
};

class CurvePage : public QWidget {
  public:
    // pump: five columns, NPSHR, chkCurve and the pump's texts; else the compressor's page.
    CurvePage(EquipDialog* dlg, bool pump, QWidget* parent = nullptr);

    NGrid* Grid() const { return grid_; }
    // Load: the grid (shape, headings, the "Actual" row, the points), then the four boxes.
    void LoadGrid(const CurveInput& c, const OperatingPoint& op, const std::string& flowUnit);
    void LoadBoxes(const CurveInput& c);
    void LoadCheck(bool ticked);
    // What cmdCurve fills the grid with; given the operating point shown in the "Actual" row.
    void SetTypical(std::function<TypicalCurve()> typical) { typical_ = std::move(typical); }
    // Asks, then overwrites the ten point rows with the typical curve. The record is untouched.
    void GenerateTypical();

    // The OK checks of the page, in order. headCode, effCode, npshCode: the dialog's boxes
    // that ask for the curve; dpText: the pressure rise box (case-1 check, pump only).
    std::vector<CheckSpec> Checks(std::function<bool()> headCode, std::function<bool()> effCode,
                                  std::function<bool()> npshCode,
                                  std::function<std::string()> dpText) const;
    // The speeds, diameters and points into c (ascending flow); throws RtError when a value
    // cannot be converted. A box or cell that shows what LoadGrid or LoadBoxes put there keeps
    // c's value as it is (a grid left as loaded keeps every point). The grid is left as it is.
    void Store(CurveInput& c) const;
    bool CurveTicked() const;
    // How the grid shows the curve's values the record holds in unit ("m3/h" flows, "m"
    // heads) and its points: the point a stored point was taken from by the last Store.
    std::optional<ShownValues> GridShows(std::string_view unit) const;

  private:
    // The grid tall enough for all its rows.
    void FitRows();
    std::string Cell(int r, int c) const;
    int Columns() const { return pump_ ? 5 : 4; }
    // Rows 3..12 whose trimmed flow cell is not empty.
    int CountPoints() const;
    // The cell of point k (1..kCurvePts), column col, shows what LoadGrid put there.
    bool CellAsLoaded(int k, int col) const;

    EquipDialog* dlg_;
    bool pump_;
    NGrid* grid_ = nullptr;
    QLineEdit* txtRPMOrg_ = nullptr;
    QLineEdit* txtRPMAct_ = nullptr;
    QLineEdit* txtDiaOrg_ = nullptr;
    QLineEdit* txtDiaAct_ = nullptr;
    QPushButton* cmdCurve_ = nullptr;
    QCheckBox* chkCurve_ = nullptr;
    std::string flowUnit_ = "m3/h";
    // What LoadGrid showed in each point's cells and the stored texts they stand for.
    std::array<std::array<std::string, 5>, kCurvePts + 1> shown_{}, stored_{};
    OperatingPoint op_;
    // The grid's point each stored point was taken from by the last Store (0 unused).
    mutable std::array<int32_t, kCurvePts + 1> gridPoint_{};
    std::function<TypicalCurve()> typical_;
};

// A code test of a box: its trimmed text, in capitals, is exactly "C".
bool UsesCurve(const QString& text);

}  // namespace nolv
