#include "ui/dialogs/vessels/vessel_dialog_support.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/units.h"

namespace nolv {

UnitGroupSpec OrInternal(UnitGroupSpec g) {
    auto shown = g.displayUnit;
    const QStringList units = g.units;
    const std::string internal = g.internalUnit;
    g.displayUnit = [shown, units, internal]() -> std::string {
        const std::string u = shown ? shown() : std::string();
        return units.contains(QString::fromStdString(u)) ? u : internal;
    };
    return g;
}

CheckSpec CheckCaseKind(const EquipDialog* d, const QString& box, const std::string& kind,
                        const QString& unitCombo, const std::string& fixedUnit,
                        const std::string& letters) {
    CheckSpec check{[d, box, kind, unitCombo, fixedUnit, letters]() -> std::string {
        const std::string text = d->BoxText(box).toStdString();
        const std::string unit = unitCombo.isEmpty() ? fixedUnit : d->ShownUnit(unitCombo);
        // A text that is no number is refused as such, whatever the kind would say.
        return CheckCaseText(text, letters, [&](std::string_view entry, double) {
            return CheckInput(kind, unit, entry);
        });
    }};
    check.box = box;
    return check;
}

std::string CheckWholeCount(const std::string& text) {
    return WholeNumberMessage(text, std::numeric_limits<int16_t>::min(),
                              std::numeric_limits<int16_t>::max());
}

int FirstCaseGiving(const std::vector<std::string>& texts, int count) {
    int n = 0;
    for (const std::string& t : texts) n = std::max(n, CaseFieldInt(t, 0));
    for (int k = 1; k <= n; ++k) {
        int given = 0;
        for (const std::string& t : texts)
            if (!TrimBlanks(t).empty() && !TrimBlanks(GetCaseData(t, k)).empty()) ++given;
        if (given >= count) return k;
    }
    return 0;
}

}  // namespace nolv
