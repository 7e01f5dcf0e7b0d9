#include "ui/dialogs/rotating/rotating_common.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/number_text.h"
#include "platform/rt_error.h"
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

QComboBox* AddMachineGeneral(QWidget* page, QVBoxLayout* layout, const QString& machine) {
    using D = EquipDialog;
    auto* gen = new QGroupBox("General", page);
    gen->setObjectName("fraGeneral");
    auto* h = new QGridLayout(gen);
    h->addWidget(D::MakeCaption(" Input", gen), 0, 1);
    h->addWidget(D::MakeCaption(" Calculated", gen), 0, 2);
    h->addWidget(D::MakeCaption("Type", gen), 1, 0);
    QComboBox* type = D::MakeCombo("cboTipe", gen);
    h->addWidget(type, 1, 1);
    h->addWidget(D::MakeCaption("Efficiency: " + machine + "*", gen), 2, 0);
    h->addWidget(D::MakeBox("txt" + machine + "Eff", gen), 2, 1);
    h->addWidget(D::MakeCalc("lbl" + machine + "Eff", gen), 2, 2);
    h->addWidget(D::MakeCaption("fraction", gen), 2, 3);
    h->addWidget(D::MakeCaption("Shaft", gen), 3, 0);
    h->addWidget(D::MakeBox("txtShaftEff", gen), 3, 1);
    h->addWidget(D::MakeCalc("lblShaftEff", gen), 3, 2);
    h->addWidget(D::MakeCaption("fraction", gen), 3, 3);
    h->addWidget(D::MakeCaption("Power (incl efficiency)", gen), 4, 0, 1, 2);
    h->addWidget(D::MakeCalc("lblPower", gen), 4, 2);
    h->addWidget(D::MakeCombo("cboUnitsPower", gen), 4, 3);
    h->addWidget(D::MakeCaption("Elevation", gen), 5, 0);
    h->addWidget(D::MakeBox("txtElevation", gen), 5, 1);
    h->addWidget(D::MakeCombo("cboUnitsElev", gen), 5, 3);
    layout->addWidget(gen);
    return type;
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
    if (ff == 0 || ft == 0) return FormatPattern(value, pattern);
    return FormatPattern(value * ft / ff, pattern);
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
