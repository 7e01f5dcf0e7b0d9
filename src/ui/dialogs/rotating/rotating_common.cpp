#include "ui/dialogs/rotating/rotating_common.h"

#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/units.h"

namespace nolv {

UnitGroupSpec PowerGroup() {
    UnitGroupSpec g;
    g.combo = "cboUnitsPower";
    g.units = {"kW", "Hp"};
    g.internalUnit = "kW";
    g.displayUnit = [] { return UnitsPower; };
    return g;
}

FieldSpec CaseHintField(const QString& name, const QString& hint) {
    FieldSpec f = HintField(name, hint);
    f.kind = FieldKind::CaseText;
    return f;
}

std::string EfficiencyMessage(double x) {
    return x > 0 && x <= 1 ? std::string() : "Invalid ratio (0 to 1).";
}

CheckSpec CheckEfficiencyBox(const EquipDialog* dlg, const QString& name) {
    return {[dlg, name]() -> std::string {
        const std::string t(TrimBlanks(dlg->BoxText(name).toStdString()));
        double x = 0;
        if (t.empty() || !ParseNumber(t, x)) return {};
        return EfficiencyMessage(x);
    }};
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
    if (!ParseNumber(t, x)) Raise(kErrTypeMismatch);
    if (from.empty()) return x;
    const double ff = UnitFactor(from), ft = UnitFactor(to);
    if (ff == 0 || ft == 0) Raise(kErrInvalidCall);
    return x * ft / ff;
}

}  // namespace nolv
