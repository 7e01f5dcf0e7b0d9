#include "ui/dialogs/rotating/rotating_common.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/units.h"
#include "ui/dialogs/rotating/curve_page.h"

namespace nolv {

UnitGroupSpec PowerGroup() {
    UnitGroupSpec g;
    g.combo = "cboUnitsPower";
    g.units = {"kW", "Hp"};
    g.internalUnit = "kW";
    g.displayUnit = [] { return UnitsPower; };
    return g;
}

EquipDialog::PageGroup MachineGeneralGroup(const QString& machine, QComboBox** type) {
    using D = EquipDialog;
    return {"General", "fraGeneral", [machine, type](QGridLayout* h, QWidget* gen) {
                D::AddHeads(h, gen, 0, 1, {" Input", " Calculated"});
                *type = D::AddComboRow(h, gen, 1, "Type", "cboTipe");
                D::AddRow(h, gen, 2, "Efficiency: " + machine + "*", "txt" + machine + "Eff",
                          "lbl" + machine + "Eff");
                h->addWidget(D::MakeCaption("fraction", gen), 2, 3);
                D::AddRow(h, gen, 3, "Shaft", "txtShaftEff", "lblShaftEff");
                h->addWidget(D::MakeCaption("fraction", gen), 3, 3);
                h->addWidget(D::MakeCaption("Power (incl efficiency)", gen), 4, 0, 1, 2);
                h->addWidget(D::MakeCalc("lblPower", gen), 4, 2);
                h->addWidget(D::MakeCombo("cboUnitsPower", gen), 4, 3);
                D::AddRow(h, gen, 5, "Elevation", "txtElevation");
                h->addWidget(D::MakeCombo("cboUnitsElev", gen), 5, 3);
            }};
}

FieldSpec CaseHintField(const QString& name, const QString& hint) {
    FieldSpec f = HintField(name, hint);
    f.kind = FieldKind::CaseText;
    return f;
}

std::vector<FieldSpec> CurveAdjustFields(Kind machine, const CurvePage* page) {
    auto id = [] { return std::string(UnitsID); };
    FieldSpec grid = HintField("NGrid1", {}).Of(machine, "curve point count");
    grid.shownAs = [page](std::string_view unit) { return page->GridShows(unit); };
    return {
        HintField("txtRPMOrg", "Curve RPM basis. Enter 0 to ignore.").Of(machine, "curve speed"),
        HintField("txtRPMAct", "Actual/modified RPM. Enter 0 to ignore.")
            .Of(machine, "actual speed"),
        HintField("txtDiaOrg", "Curve Dia basis. Enter 0 to ignore.")
            .Of(machine, "curve impeller diameter")
            .In("m", id, "0.0#####"),
        HintField("txtDiaAct", "Actual/modified Dia. Enter 0 to ignore.")
            .Of(machine, "actual impeller diameter")
            .In("m", id, "0.0#####"),
        grid,
    };
}

std::string Shown(double value, const std::string& from, const std::string& to,
                  const std::string& pattern) {
    const double ff = UnitFactor(from), ft = UnitFactor(to);
    if (ff == 0 || ft == 0) return PatternText(value, pattern);
    return PatternText(value * ft / ff, pattern);
}

std::string ShownCalc(double value, const std::string& from, const std::string& to,
                      const std::string& pattern) {
    const double ff = UnitFactor(from), ft = UnitFactor(to);
    if (ff == 0 || ft == 0) return BoxFigure(value, pattern);
    return BoxFigure(value * ft / ff, pattern);
}

double BoxNumber(const EquipDialog* dlg, const QString& name, const std::string& from,
                 const std::string& to, double emptyValue) {
    const std::string t(TrimBlanks(dlg->BoxText(name).toStdString()));
    if (t.empty()) return emptyValue;
    double x = 0;
    if (!ParseTypedNumber(t, x)) Raise(kErrTypeMismatch);
    if (from.empty()) return x;
    const double ff = UnitFactor(from), ft = UnitFactor(to);
    if (ff == 0 || ft == 0) Raise(kErrInvalidCall);
    return x * ft / ff;
}

}  // namespace nolv
