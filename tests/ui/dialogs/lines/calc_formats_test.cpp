// Calculated values of every equipment dialog: a value of millions shows in its box's number
// pattern, converted to the shown unit, on first show and after a unit switch, and the whole text
// fits its box. It shows six significant digits (a result is read, never typed back), converted
// from the record's value, not from the digits shown before.

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "model/common_rec.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "shared/units.h"
#include "ui/dialogs/lines/frm_feed.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/rotating/frm_comp.h"
#include "ui/dialogs/rotating/frm_pump.h"
#include "ui/dialogs/valves/frm_check.h"
#include "ui/dialogs/valves/frm_expand.h"
#include "ui/dialogs/valves/frm_hx.h"
#include "ui/dialogs/valves/frm_tee.h"
#include "ui/dialogs/valves/frm_valve.h"
#include "ui/dialogs/vessels/frm_fo.h"
#include "ui/dialogs/vessels/frm_misc.h"
#include "ui/dialogs/vessels/frm_split.h"
#include "ui/dialogs/vessels/frm_vessel.h"

namespace nolv {
namespace {

using test::Choose;
using test::Text;

constexpr double kValue = 1234567.123456789;
// The patterns calculated values are shown in.
constexpr char kCase[] = "#,##0.0########";             // converted like a per-case text
constexpr char kPlain[] = "###########0.0########";     // no grouping, one to nine decimals
constexpr char kGroup[] = "###,###,###,##0.0########";  // grouping, one to nine decimals
constexpr char kEps[] = "0.0###########";

// One calculated value: its control, the unit combo that converts it (none: shown once, in
// unit), its stored unit, the unit the test switches to, and its pattern.
struct Calc {
    std::string name;
    const char* combo;
    std::string internal;
    std::string unit;  // with a combo the unit switched to, without one the unit shown
    const char* pattern;
};

struct DialogCase {
    const char* kind;
    std::function<std::unique_ptr<EquipDialog>()> make;
    std::function<void(double)> set;  // writes the value into every calculated field
    std::vector<Calc> calcs;
};

class CalcFormatsTest : public test::EveryEquipmentTest {};

// The text shows the value to six significant digits (a result is read, never stored), in
// its own unit or converted, grouped as its pattern groups, and no decimal the six digits do
// not reach ("1,234,570" for a value of millions).
void ExpectShown(const std::string& text, double value, const char* pattern) {
    double got = 0;
    ASSERT_TRUE(ParseNumber(text, got)) << text;
    double six = 0;
    ASSERT_TRUE(ParseNumber(GeneralText(value, 6), six));
    EXPECT_EQ(got, six) << text;
    EXPECT_EQ(text.find(',') != std::string::npos, ParseNumberPattern(pattern).grouping)
        << text << " in " << pattern;
    if (std::abs(value) >= 1e6) {
        EXPECT_EQ(text.find('.'), std::string::npos) << text;
    }
}

// The text of a label or a read-only box is wholly visible.
void ExpectFits(QWidget* w) {
    const QString text = Text(w->window(), w->objectName().toStdString().c_str()).c_str();
    int room = w->contentsRect().width();
    if (qobject_cast<QLineEdit*>(w))
        room -= 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    EXPECT_GE(room, w->fontMetrics().horizontalAdvance(text)) << text.toStdString();
}

// Brings the tab page holding w to the front so its layout has run.
QWidget* ShowPageOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                 : nullptr);
        if (tabs && tabs->indexOf(p) >= 0) {
            tabs->setCurrentWidget(p);
            QApplication::processEvents();
            return p;
        }
    }
    return nullptr;
}

TEST_F(CalcFormatsTest, CalculatedValuesShowInTheirPatternAndFitTheirBoxes) {
    auto pres = [](const char* name, const char* pattern) {
        return Calc{name, "cboUnitsPres", "kPag", "psig", pattern};
    };
    auto trio = [&](const char* pattern) {
        return std::vector<Calc>{pres("lblPresdPCalc", pattern), pres("lblPresOutCalc", pattern),
                                 pres("lblPresInCalc", pattern)};
    };
    auto plus = [](std::vector<Calc> a, std::vector<Calc> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto pressures = [](auto& r, double v) { r.DP.Calc = r.Pin.Calc = r.Pout.Calc = v; };
    const std::string shownPres = UnitsPres, shownLen = UnitsLen, shownID = UnitsID;

    std::vector<Calc> vessel = {pres("lblPresCalc", kCase)};
    for (int i = 1; i <= 4; ++i) {
        for (const char* side : {"In", "Out"}) {
            const std::string n = std::string(side) + std::to_string(i);
            vessel.push_back(pres(("lblPres" + n).c_str(), kCase));
            vessel.push_back({"lblDen" + n, "cboUnitsDen", "kg/m3", "lb/ft3", kCase});
        }
    }
    std::vector<Calc> tee;
    for (const char* n :
         {"lblPres1", "lblPres2", "lblPres3", "lbldPperm1", "lbldPperm2", "lbldPperm3"})
        tee.push_back(pres(n, kPlain));

    const DialogCase cases[] = {
        {"line",
         test::MakeDialog<frmLine>(1),
         [](double v) {
             PipeRec& r = gPipe[1];
             r.Vap.Flow = r.Liq.Flow = v;
             r.Tot.Flow.Calc = v;
             r.Geom.ID.Calc = r.Geom.IDH.Calc = r.Geom.Eps.Calc = v;
             r.Geom.EqLen = v;
         },
         {{"lblFlowVapCalc", "cboUnitsFlowVap", "t/h", "lb/h", kGroup},
          {"lblFlowLiqCalc", "cboUnitsFlowLiq", "t/h", "lb/h", kGroup},
          {"lblFlowTotCalc", "cboUnitsFlowTot", "t/h", "lb/h", kCase},
          {"lblIDFCalc", "cboUnitsID", "m", "in", kPlain},
          {"lblIDHCalc", "cboUnitsID", "m", "in", kPlain},
          {"lblECalc", "cboUnitsID", "m", "in", kEps},
          {"lblEL", "cboUnitsLen", "m", "ft", kGroup}}},
        {"feed",
         test::MakeDialog<frmFeed>(1, false),
         [&](double v) {
             pressures(gFeed[1], v);
             gFeed[1].Noz.Pres = gFeed[1].Level.Level.Calc = v;
         },
         {pres("lblPresCalc", kCase),
          pres("lblPresOutCalc", kCase),
          pres("lblPresdPCalc", kCase),
          pres("lblPresNoz", kCase),
          {"lblLevelCalc", "cboUnitsElev", "m", "ft", kCase}}},
        {"product",
         test::MakeDialog<frmFeed>(1, true),
         [&](double v) {
             pressures(gProd[1], v);
             gProd[1].Noz.Pres = gProd[1].Level.Level.Calc = v;
         },
         {pres("lblPresCalc", kCase),
          pres("lblPresInCalc", kCase),
          pres("lblPresdPCalc", kCase),
          pres("lblPresNoz", kCase),
          {"lblLevelCalc", "cboUnitsElev", "m", "ft", kCase}}},
        {"valve", test::MakeDialog<frmValve>(1),
         [&](double v) {
             pressures(gValve[1], v);
             gValve[1].DPPerm = gValve[1].Psat.Calc = v;
         },
         plus(trio(kCase), {pres("lbldPperm", kCase), pres("lblPresSatCalc", kCase)})},
        {"check", test::MakeDialog<frmCheck>(1), [&](double v) { pressures(gCheck[1], v); },
         trio(kPlain)},
        {"pump", test::MakeDialog<frmPump>(1),
         [&](double v) {
             PumpRec& r = gPump[1];
             pressures(r, v);
             r.Pow = r.DPZero = r.PSucMax = r.PShutOff = v;
             r.NPSHA.Calc = r.NPSHR.Calc = v;
         },
         plus(trio(kCase), {{"lblPower", "cboUnitsPower", "kW", "Hp", kGroup},
                            {"lbldPzero", nullptr, "kPag", shownPres, "0.0#####"},
                            {"lblPresSucMax", nullptr, "kPag", shownPres, "0.0#####"},
                            {"lblPresShutOff", nullptr, "kPag", shownPres, "0.0#####"},
                            {"lblNPSHA", nullptr, "m", shownLen, "0.0#####"},
                            {"lblNPSHR", nullptr, "m", shownLen, "0.0#####"}})},
        {"compressor", test::MakeDialog<frmComp>(1),
         [&](double v) {
             pressures(gComp[1], v);
             gComp[1].Pow = gComp[1].QAct.Calc = v;
         },
         plus(trio(kCase), {{"lblPower", "cboUnitsPower", "kW", "Hp", kGroup},
                            {"lblFlowVolCalc", nullptr, "m3/h", UnitsFlowVap, "0.0##"}})},
        {"orifice", test::MakeDialog<frmFO>(1),
         [&](double v) {
             pressures(gFO[1], v);
             gFO[1].DPF.Calc = gFO[1].Psat.Calc = gFO[1].Bore.Calc = v;
         },
         plus(trio(kCase), {pres("lblPresdPfCalc", kCase),
                            pres("lblPresSatCalc", kCase),
                            {"lblBoreCalc", nullptr, "m", shownID, "#,##0.0###"}})},
        {"exchanger", test::MakeDialog<frmHX>(1),
         [&](double v) {
             pressures(gHX[1], v);
             gHX[1].Q.Calc = v;
         },
         plus(trio(kCase), {{"lblQCalc", nullptr, "kJ/h", UnitsHW, kEps}})},
        {"misc", test::MakeDialog<frmMisc>(1), [&](double v) { pressures(gMisc[1], v); },
         trio(kCase)},
        {"reducer", test::MakeDialog<frmExpand>(1),
         [&](double v) {
             pressures(gExpand[1], v);
             gExpand[1].DPPerm = v;
         },
         plus(trio(kPlain), {pres("lbldPperm", kPlain)})},
        {"junction",
         test::MakeDialog<frmSplit>(1),
         [](double v) { gJunc[1].Pres.Calc = v; },
         {pres("lblPresCalc", kCase)}},
        {"tee", test::MakeDialog<frmTee>(1),
         [](double v) {
             for (size_t k = 1; k <= 3; ++k) gTee[1].Pres[k] = gTee[1].DPPerm[k] = v;
         },
         tee},
        {"vessel", test::MakeDialog<frmVessel>(1),
         [](double v) {
             VesselRec& r = gVessel[1];
             r.Pres.Calc = v;
             for (size_t i = 1; i <= 4; ++i)
                 for (PortRec* p : {&r.NozIn[i], &r.NozOut[i]}) p->Pres = p->Den = v;
         },
         vessel},
    };

    for (const DialogCase& c : cases) {
        c.set(kValue);
        auto dlg = c.make();
        dlg->show();
        QApplication::processEvents();
        auto shown = [&](const Calc& calc, const std::string& unit) {
            SCOPED_TRACE(std::string(c.kind) + " " + calc.name + " in " + unit);
            QWidget* w = dlg->findChild<QWidget*>(QString::fromStdString(calc.name));
            ASSERT_NE(w, nullptr);
            ShowPageOf(w);
            ExpectShown(Text(dlg.get(), calc.name.c_str()),
                        kValue * UnitFactor(unit) / UnitFactor(calc.internal), calc.pattern);
            ExpectFits(w);
        };
        for (const Calc& calc : c.calcs)
            shown(calc, calc.combo ? dlg->ShownUnit(calc.combo) : calc.unit);
        for (const Calc& calc : c.calcs) {
            if (!calc.combo) continue;
            Choose(dlg.get(), calc.combo, calc.unit);
            shown(calc, calc.unit);
        }
        // And back: the digits come from the record, not from those shown in the other unit.
        for (const Calc& calc : c.calcs) {
            if (!calc.combo) continue;
            Choose(dlg.get(), calc.combo, calc.internal);
            shown(calc, calc.internal);
        }
        QWidget* first = dlg->findChild<QWidget*>(QString::fromStdString(c.calcs.front().name));
        ShowPageOf(first);
        test::Shot(dlg.get(), QString("calc_values_%1.png").arg(c.kind));
    }
}

}  // namespace
}  // namespace nolv
