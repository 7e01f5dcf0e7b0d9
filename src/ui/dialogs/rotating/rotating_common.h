#pragma once
// What the pump and compressor dialogs share besides the curve page: the general group, the
// power unit group, number boxes in fixed units and the curve fields of their records.

#include <QStringList>
#include <string>

#include "model/common_rec.h"
#include "ui/dialogs/lines/equip_dialog.h"
#include "ui/dialogs/rotating/curve_page.h"

class QComboBox;
class QVBoxLayout;

namespace nolv {

// "kW", "Hp"; internal "kW", shown in UnitsPower.
UnitGroupSpec PowerGroup();

// The "General" group of a pump or compressor, added to the page's layout: type (returned),
// the efficiencies of the machine ("Pump", "Comp": txtPumpEff ...) and of the shaft, the
// power and the elevation.
QComboBox* AddMachineGeneral(QWidget* page, QVBoxLayout* layout, const QString& machine);

// A per-case box loaded and stored by hand: its hint and its double-click only.
FieldSpec CaseHintField(const QString& name, const QString& hint);

class CurvePage;

// The curve page's adjustments of a pump or compressor (speed and impeller diameter, of the
// curve and actual) and its grid's point count, each held to the machine's declared field;
// the grid's values and points are said as the page shows them.
std::vector<FieldSpec> CurveAdjustFields(Kind machine, const CurvePage* page);

// A value in unit `from` shown in unit `to` by a pattern (unconverted when a unit is unknown).
std::string Shown(double value, const std::string& from, const std::string& to,
                  const std::string& pattern);
// The same for a result label: the pattern always (nothing is stored from a label).
std::string ShownCalc(double value, const std::string& from, const std::string& to,
                      const std::string& pattern);
// The number in a box converted from `from` to `to` (no conversion when from is empty);
// emptyValue when the box is blank. Throws RtError for a text that is no number.
double BoxNumber(const EquipDialog* dlg, const QString& name, const std::string& from,
                 const std::string& to, double emptyValue);

// The curve fields of a pump or compressor record (NPSH only where the record has it).
template <class Rec>
CurveInput CurveOf(const Rec& r) {
    CurveInput c;
    c.np = r.CurNP;
    for (size_t i = 1; i < c.q.size(); ++i) {
        c.q[i] = r.CurQ[i].Input;
        c.h[i] = r.CurH[i].Input;
        c.eff[i] = r.CurEff[i].Input;
        if constexpr (requires { r.CurNPSH; }) c.npsh[i] = r.CurNPSH[i].Input;
    }
    c.curRPM = r.CurRPM;
    c.actRPM = r.ActRPM;
    c.curDia = r.CurDia;
    c.actDia = r.ActDia;
    return c;
}

template <class Rec>
void SetCurve(Rec& r, const CurveInput& c) {
    r.CurNP = c.np;
    for (size_t i = 1; i < c.q.size(); ++i) {
        r.CurQ[i].Input = c.q[i];
        r.CurH[i].Input = c.h[i];
        r.CurEff[i].Input = c.eff[i];
        if constexpr (requires { r.CurNPSH; }) r.CurNPSH[i].Input = c.npsh[i];
    }
    r.CurRPM = c.curRPM;
    r.ActRPM = c.actRPM;
    r.CurDia = c.curDia;
    r.ActDia = c.actDia;
}

}  // namespace nolv
