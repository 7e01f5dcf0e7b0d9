// Options: load rules of the combos, the pressure in the display unit, the checks before any
// store, clamps, colours, the template colours, "Save as Default" and the file association.
#include <QDir>
#include <QFocusEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "datafile/data_file.h"
#include "hydraulics/solver/input_bounds.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/input_domain.h"
#include "model/junc_rec.h"
#include "model/line_reads.h"
#include "model/misc_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "options_test_support.h"
#include "platform/number_text.h"
#include "shared/input_check.h"
#include "shared/units.h"
#include "support/line_setup.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/shared/file_associate.h"

namespace nolv {
namespace {

using test::Combo;
using test::Edit;
using test::HelpText;

// Exercises the options dialog from loading to storing, mostly by typing into its boxes and
// calling cmdOK_Click, which returns whether the input was taken. Its argument matters: with 0 the
// project's settings are stored, and with 1 the defaults are to be written as well. Refusals are
// followed through the help line, the message box, the data text and the settings file, and one
// test holds the dialog to the same domain rows that the run's own check reads. The settings are
// globals shared by all tests, so loops often call NewProject, or set what they need, before
// building the next dialog.
struct OptionsTest : test::OptionsFixture {};

TEST_F(OptionsTest, CombosSelectByTheirRuleAndOkStoresTheListText) {
    struct Case {
        // Points at the global setting itself, so one loop can load, show and store settings of
        // different combos.
        std::string* setting;
        const char* stored;
        const char* combo;
        const char* shown;  // "" no selection
        const char* afterOk;
    } cases[] = {
        {&MethodFit, "crane", "cboFit", "Crane", "Crane"},                  // E ignores case
        {&MethodFlash, "NOLV", "cboMethodFlash", "Nolv", "Nolv"},           // E
        {&MethodFlash, "PPP", "cboMethodFlash", "", "PPP"},                 // E, no choice: kept
        {&MethodFlashK, "srk", "cboMethodFlashK", "SRK", "SRK"},            // U
        {&MethodFlashH, "ws97", "cboMethodFlashH", "WS97", "WS97"},         // U
        {&MethodFlashH, "PR", "cboMethodFlashH", "", "PR"},                 // U, no choice: kept
        {&MethodVelSonic, "Choked", "cboSonic", "Adiabatic", "Adiabatic"},  // F, first choice
        {&MethodValveDen, " HEMOmega ", "cboMethodValveDen", "HEMOmega", "HEMOmega"},  // F trims
        {&HysysMethod, "", "cboHysysMethod", "Antoine", "Antoine"},
    };
    for (const Case& c : cases) {
        // Returns the other settings to their defaults, so a row is judged on its own stored text
        // and OK is not refused because of an earlier row.
        NewProject();
        *c.setting = c.stored;
        FrmDef dlg;
        EXPECT_EQ(Combo(&dlg, c.combo)->currentText(), c.shown) << c.combo << " " << c.stored;
        ASSERT_TRUE(dlg.cmdOK_Click(0));
        // A combo with no selection leaves its setting alone, so "PPP" stays "PPP". A combo that
        // falls back to its first choice replaces the stored text, so "Choked" becomes "Adiabatic"
        // just by opening the dialog and pressing OK.
        EXPECT_EQ(*c.setting, c.afterOk) << c.combo << " " << c.stored;
    }

    // No entry of the list matches 25, so the combo shows 1, and OK then stores that 1 in place of
    // the 25.
    gGridSize = 25;
    FrmDef grid;
    EXPECT_EQ(Combo(&grid, "cboGridSize")->currentText(), "1");
    ASSERT_TRUE(grid.cmdOK_Click(0));
    EXPECT_EQ(gGridSize, 1);
}

TEST_F(OptionsTest, AtmosphericPressureShowsInTheAbsoluteDisplayUnitAndComesBack) {
    std::string british = "British";
    SetUnitSet(british);
    // The setting is held in kPa absolute whatever the display unit. One psi is about 6.8947 kPa,
    // so 101.325 shows as about 14.696.
    Patm = 101.325;
    FrmDef dlg;
    EXPECT_EQ(Edit(&dlg, "txtPatm")->text(), "14.69597535");
    EXPECT_EQ(test::Child<QLabel>(&dlg, "lblPres")->text(), "psi abs");
    // The unit is kept under its gauge name although the label says "psi abs". The number is only
    // scaled, with no atmosphere added or taken off.
    EXPECT_EQ(dlg.PatmUnit, "psig");
    ASSERT_TRUE(dlg.cmdOK_Click(0));
    EXPECT_NEAR(Patm, 101.325, 1e-9);
}

TEST_F(OptionsTest, UnitsButtonConvertsTheTypedPressure) {
    FrmDef dlg;
    // Typed in kPa before the switch, so the box has to be converted from its current text and not
    // from the stored pressure: 90 / 6.8947 gives 13.05342.
    Edit(&dlg, "txtPatm")->setText("90");
    test::OnModal([](QWidget* w) {
        QComboBox* set = Combo(w, "cboUnits");
        set->setCurrentIndex(1);  // British
        // The handler is called directly, so the choice takes effect without relying on a signal
        // from an index set in code.
        static_cast<FrmCUnit*>(w)->cboUnits_Click();
        test::Click(w, "cmdOK_0");
    });
    test::Click(&dlg, "cmdCustom");
    EXPECT_EQ(Units, "British");
    EXPECT_EQ(Edit(&dlg, "txtPatm")->text(), "13.05342");
    EXPECT_EQ(test::Child<QLabel>(&dlg, "lblPres")->text(), "psi abs");
    ASSERT_TRUE(dlg.cmdOK_Click(0));
    // After the way to psi and back the stored pressure is again the 90 kPa that was typed.
    EXPECT_NEAR(Patm, 90, 1e-9);
}

// A pressure typed as no number is not converted as the number it begins with: it stays as
// typed, is said at once and OK refuses it; a blank box stays blank (the default pressure).
TEST_F(OptionsTest, UnitsButtonLeavesAPressureThatIsNoNumberAsTyped) {
    struct Case {
        const char* typed;
        const char* shown;    // after the switch to British units
        const char* message;  // at the switch, "" none
        double stored;        // kPa absolute after OK, 0 when OK refuses it
    } cases[] = {
        {"1,5", "1,5", "Error during input checking. Invalid input= 1,5 .", 0},
        {"100kPa", "100kPa", "Error during input checking. Invalid input= 100kPa .", 0},
        {"", "", "", 101.325},
        {"95.5", "13.851129", "", 95.5},
        // Grouped thousands are read; OK then refuses a pressure no place has.
        {"1,013.25", "146.9597535", "", 0},
    };
    // Each pass ends in British units, so the next has to go back to metric before its text is
    // typed, or the text would be taken as psi.
    for (const Case& c : cases) {
        NewProject();
        std::string metric = "Metric";
        SetUnitSet(metric);
        scripted.messages.clear();
        FrmDef dlg;
        Edit(&dlg, "txtPatm")->setText(c.typed);
        test::OnModal([](QWidget* w) {
            Combo(w, "cboUnits")->setCurrentIndex(1);  // British
            static_cast<FrmCUnit*>(w)->cboUnits_Click();
            test::Click(w, "cmdOK_0");
        });
        test::Click(&dlg, "cmdCustom");
        // The units change even when the pressure cannot be converted; only the text in the box is
        // left as it was.
        ASSERT_EQ(Units, "British") << c.typed;
        EXPECT_EQ(Edit(&dlg, "txtPatm")->text(), c.shown) << c.typed;
        EXPECT_EQ(dlg.PatmUnit, "psig");
        EXPECT_EQ(HelpText(&dlg).toStdString(), c.message) << c.typed;
        if (*c.message) {
            ASSERT_EQ(scripted.messages.size(), 1u) << c.typed;
            EXPECT_EQ(test::Unnamed(scripted.messages[0].text), c.message);
        } else {
            EXPECT_TRUE(scripted.messages.empty()) << c.typed;
        }
        // The last row gets here without any message at the switch: 1,013.25 is read as 1013.25
        // kPa and shown as 146.9597535 psi. OK then refuses it, because the domain ends at 110
        // kPa.
        if (c.stored == 0) {
            EXPECT_FALSE(dlg.cmdOK_Click(0));
            EXPECT_DOUBLE_EQ(Patm, 101.325);
        } else {
            ASSERT_TRUE(dlg.cmdOK_Click(0));
            EXPECT_NEAR(Patm, c.stored, 1e-6) << c.typed;
        }
    }
}

TEST_F(OptionsTest, RefusedInputShowsItsMessageAndStoresOrWritesNothing) {
    // Builds the domain message, whose limits are in kPa even when the pressure was typed in psi.
    auto atmosphere = [](const std::string& kPa) {
        return "Atmospheric pressure is invalid (" + kPa + "): its domain is 30 to 110 kPa.";
    };
    // 101.325 typed in psi abs, in kPa.
    const std::string psiInKPa = ShortestText(101.325 * UnitFactor("kPag") / UnitFactor("psig"));
    struct Case {
        const char* set;
        const char* box;
        const char* typed;
        std::string message;
    } cases[] = {
        {"Metric", "txtIter", "abc", "Error during input checking. Invalid input= abc ."},
        {"Metric", "txtIter", "0",
         "Maximum number of iterations is invalid (0): its domain is 1 to 32767."},
        {"Metric", "txtIter", "40000",
         "Maximum number of iterations is invalid (40000): its domain is 1 to 32767."},
        {"Metric", "txtIter", "2.5", "Invalid input (a whole number)."},
        {"Metric", "txterror", "0",
         "Maximum average error size is invalid (0): its domain is above 0."},
        // The dialog's clamp puts a damping below 0 at 0, which no run takes.
        {"Metric", "txtHydrDamp", "0",
         "Dampening factor is invalid (0): its domain is above 0 and up to 1."},
        {"Metric", "txtHydrDamp", "-5",
         "Dampening factor is invalid (0): its domain is above 0 and up to 1."},
        {"Metric", "txterror", "x1", "Error during input checking. Invalid input= x1 ."},
        {"Metric", "txtPatm", "-1", "Invalid atmosperic pressure."},
        {"Metric", "txtPatm", "abc", "Error during input checking. Invalid input= abc ."},
        {"Metric", "txtPatm", "100001", "Invalid Pressure (-101 to 100 000 kPag)."},
        {"British", "txtPatm", "100001", "Invalid Pressure (-14.7 to 100 000 psig)."},
        // No place on the earth's surface has these (a slip of unit or digit): absolute
        // pressures and gas densities of the whole network would follow them.
        {"Metric", "txtPatm", "1500", atmosphere("1500")},
        {"Metric", "txtPatm", "0", atmosphere("0")},
        {"Metric", "txtPatm", "29.99", atmosphere("29.99")},
        {"Metric", "txtPatm", "110.01", atmosphere("110.01")},
        {"British", "txtPatm", "101.325", atmosphere(psiInKPa)},
        // A decimal comma is refused, never read as a value ten or a thousand times larger.
        {"Metric", "txtPatm", "1,5", "Error during input checking. Invalid input= 1,5 ."},
        {"Metric", "txtIter", "1,5", "Error during input checking. Invalid input= 1,5 ."},
        {"Metric", "txtHydrDamp", "0,5", "Error during input checking. Invalid input= 0,5 ."},
        {"Metric", "txtPumpSlope", "-0,1", "Error during input checking. Invalid input= -0,1 ."},
        {"Metric", "txtCompSlope", "abc", "Error during input checking. Invalid input= abc ."},
        {"Metric", "txtXYDamp", "0,50", "Error during input checking. Invalid input= 0,50 ."},
        {"Metric", "txtXYDamp", "0",
         "Flash dampening factor is invalid (0): its domain is above 0 and up to 1."},
        {"Metric", "txtXYDamp", "1e300",
         "Flash dampening factor is invalid (1E+300): its domain is above 0 and up to 1."},
        // An empty box is said as one, not as a 0 no one typed.
        {"Metric", "txtXYDamp", "",
         "Flash dampening factor is invalid (empty, read as 0): its domain is above 0 and up to "
         "1."},
        {"Metric", "txtPrintWidth", "2px", "Error during input checking. Invalid input= 2px ."},
    };
    for (const Case& c : cases) {
        NewProject();
        std::string set = c.set;
        SetUnitSet(set);
        // Taken after the unit set has been chosen, so that any later difference can only come
        // from the dialog.
        const std::string before = WriteDataText();
        scripted.messages.clear();
        FrmDef dlg;
        dlg.show();
        QApplication::processEvents();
        // Read once the pending events are done, when the layout has settled; this is the size the
        // refusal is compared with below.
        const QSize size = dlg.size();
        // Two valid changes are typed before the tested one, so that storing part of the input
        // would be noticed. The order matters: when the row tests one of these two boxes, its text
        // has to replace the valid one.
        Edit(&dlg, "txtHydrDamp")->setText("0.5");
        Edit(&dlg, "txtPrintWidth")->setText("7");
        Edit(&dlg, c.box)->setText(c.typed);
        // Called as "Save as Default", so one refusal shows that neither the project nor the
        // settings file is written.
        EXPECT_FALSE(dlg.cmdOK_Click(1)) << c.box << " " << c.typed;
        EXPECT_EQ(HelpText(&dlg).toStdString(), c.message) << c.box << " " << c.typed;
        // A long refusal never widens the dialog: it wraps, the dialog as tall as it needs.
        QApplication::processEvents();
        EXPECT_EQ(dlg.width(), size.width()) << c.box << " " << c.typed;
        EXPECT_GE(dlg.height(), size.height()) << c.box << " " << c.typed;
        if (std::string(c.box) == "txtHydrDamp" && std::string(c.typed) == "0")
            test::Shot(&dlg, "options_refused_damping.png");
        ASSERT_EQ(scripted.messages.size(), 1u) << c.typed;
        // The message box names the box below the message.
        static const std::map<std::string, std::string> kField = {
            {"txtIter", "Iterations - Maximum number of iterations"},
            {"txterror", "Iterations - Maximum average error size"},
            {"txtPatm", "Miscellaneous - Atmospheric pressure"},
            {"txtHydrDamp", "Iterations - Dampening factor"},
            {"txtPumpSlope", "Iterations - Pump min curve slope"},
            {"txtCompSlope", "Iterations - Comp min curve slope"},
            {"txtXYDamp", "Thermodynamics - Nolv - Dampening Factor"},
            {"txtPrintWidth", "Miscellaneous - Printer line width"},
        };
        // The box has one line more than the help line, which shows the message alone.
        EXPECT_EQ(scripted.messages[0].text, c.message + "\r\nField: " + kField.at(c.box));
        EXPECT_EQ(scripted.messages[0].buttons, MsgButtons::OK);
        EXPECT_EQ(WriteDataText(), before) << c.typed;
        EXPECT_EQ(MaxIter, 20);
        // Still 1 and not the 7 typed above, so the valid entries were held back together with the
        // bad one.
        EXPECT_EQ(PrinterDrawWidth, 1);
        EXPECT_DOUBLE_EQ(Patm, 101.325);
        EXPECT_FALSE(IniExists()) << c.typed;
    }
}

// Every setting a run reads is held by the dialog to the row the run's check reads: typed at
// each bound and just beyond it, OK refuses exactly what the run refuses of the value OK
// would store, in the run's words, and stores what the run takes.
TEST_F(OptionsTest, EverySettingIsRefusedAsTheRunRefusesIt) {
    // The box of each setting, and the input check of a kind and unit that comes first.
    struct Box {
        const char* name;
        // An empty kind means that no input check comes before the domain check for this box.
        const char* kind;
        std::string unit;
    };
    // Joins each setting to its box by the field name in the domain row, so the names have to
    // match the table's exactly.
    const std::map<std::string_view, Box> boxes = {
        {"Atmospheric pressure", {"txtPatm", "Patm", UnitsPres}},
        {"Maximum number of iterations", {"txtIter", "Length", "m"}},
        {"Maximum average error size", {"txterror", "Length", "m"}},
        {"Dampening factor", {"txtHydrDamp", "", ""}},
        {"Flash dampening factor", {"txtXYDamp", "", ""}},
    };
    for (const SettingDomain& setting : SettingDomains()) {
        const InputDomain& row = setting.row;
        const auto box = boxes.find(row.field);
        // Makes a setting added to the domain table fail here until the dialog has a box for it
        // and the map above lists it.
        ASSERT_NE(box, boxes.end()) << row.field << ": no box of the dialog edits it";
        std::set<double> probes;
        // Pairs each bound with the direction that leads out of the domain: -1 for the lower one
        // and 1 for the upper.
        for (const auto& [b, out] : {std::pair{row.lo, -1.0}, std::pair{row.hi, 1.0}}) {
            // An open side is infinite and has no edge to type.
            if (!std::isfinite(b)) continue;
            probes.insert(b);
            // Steps out by 1 from a whole bound and by one hundredth of its size from any other.
            // The atmosphere's 30 and 110 thus give 29 and 111 as well.
            probes.insert(b + out * (b == std::floor(b) ? 1 : std::fabs(b) * 0.01));
        }
        for (const double typed : probes) {
            SCOPED_TRACE(std::string(row.field) + " " + ShortestText(typed));
            // OK stores the damping clamped to 0..1, the others as typed (kPa abs for the
            // atmosphere in the metric set).
            const double stored =
                row.field == "Dampening factor" ? std::clamp(typed, 0.0, 1.0) : typed;
            NewProject();
            // Writes the value straight into the setting, past the dialog, so that the run's own
            // check says whether it is acceptable and in which words.
            row.set(0, 0, stored);
            std::string msg;
            const bool taken = CheckInputBounds(msg, 1);
            // Clears the value set above. Otherwise the dialog would load it, and the check after
            // OK could pass without anything having been stored.
            NewProject();
            scripted.messages.clear();
            FrmDef dlg;
            const std::string text = ShortestText(typed);
            Edit(&dlg, box->second.name)->setText(QString::fromStdString(text));
            EXPECT_EQ(dlg.cmdOK_Click(0), taken) << msg;
            if (taken) {
                EXPECT_EQ(row.get({}), stored);
                continue;
            }
            ASSERT_TRUE(msg.starts_with("Error! "));
            const Box& b = box->second;
            // The dialog's input check comes before the domain check, so where it has something to
            // say, its message is the one shown. Otherwise the run's message is expected, without
            // its first seven characters, "Error! ".
            const std::string first = *b.kind == 0 ? "" : CheckInput(b.kind, b.unit, text);
            EXPECT_EQ(HelpText(&dlg).toStdString(),
                      first.empty() ? FieldSentence(msg.substr(7)) : first);
        }
    }
}

TEST_F(OptionsTest, BlankBoxesStoreTheirFallbacksAndNumbersAreClamped) {
    // The first row shows the fallbacks: blank iterations give 10, not the 20 the project starts
    // with, and a blank error gives 0.001, a blank pressure 101.325 and a blank slope 0. The
    // damping is cut to 1 at the top, and the printer width is held between 1 and 100, so 0
    // becomes 1 and 250 becomes 100. A width of 2.5 is stored as 2, and "1,000" is read as one
    // thousand.
    struct Case {
        const char* iter;
        const char* error;
        const char* patm;
        const char* damp;
        const char* width;
        const char* slope;
        int32_t maxIter;
        double soserror, patmKPa, hydrDamp;
        int32_t printWidth;
        double pumpSlope;
    } cases[] = {
        {"", "", "", "1.5", "0", "", 10, 0.001, 101.325, 1, 1, 0},
        {"500", "0.01", "90", "3", "250", "-0.2", 500, 0.01, 90, 1, 100, -0.2},
        {"1", "1E-6", "30", "0.25", "", "", 1, 1e-6, 30, 0.25, 1, 0},
        {"1,000", "1E-6", "110", "0.25", "1", "-1,000.5", 1000, 1e-6, 110, 0.25, 1, -1000.5},
        {"32767", "3", "100", "1", "2.5", "1", 32767, 3, 100, 1, 2, 1},
        {"7", "1", "100", "0.001", "1E300", "1", 7, 1, 100, 0.001, 100, 1},
    };
    for (const Case& c : cases) {
        // Nothing is reset between rows, so the dialog opens with what the row before stored. This
        // does no harm, because all six boxes checked below are typed anew.
        FrmDef dlg;
        Edit(&dlg, "txtIter")->setText(c.iter);
        Edit(&dlg, "txterror")->setText(c.error);
        Edit(&dlg, "txtPatm")->setText(c.patm);
        Edit(&dlg, "txtHydrDamp")->setText(c.damp);
        Edit(&dlg, "txtPrintWidth")->setText(c.width);
        Edit(&dlg, "txtPumpSlope")->setText(c.slope);
        ASSERT_TRUE(dlg.cmdOK_Click(0)) << HelpText(&dlg).toStdString();
        EXPECT_EQ(MaxIter, c.maxIter) << c.iter;
        EXPECT_DOUBLE_EQ(soserror, c.soserror);
        EXPECT_NEAR(Patm, c.patmKPa, 1e-12);
        EXPECT_DOUBLE_EQ(gHydrDamp, c.hydrDamp);
        EXPECT_EQ(PrinterDrawWidth, c.printWidth) << c.width;
        EXPECT_DOUBLE_EQ(gPumpSlope, c.pumpSlope);
    }
}

TEST_F(OptionsTest, ColoursChangeOnlyAtOkAndEveryTemplateTakesTheDrawColour) {
    const int32_t start = ColourOnStart, edit = ColourOnEdit;
    std::vector<int32_t> offered;
    // Replaces the colour picker. It records the colour it is opened with and returns a fixed new
    // one, except on its second call, where an empty result stands for Cancel.
    SetColourChooser([&](int32_t from) -> std::optional<int32_t> {
        offered.push_back(from);
        if (offered.size() == 2) return std::nullopt;  // the second choice is cancelled
        return 0x123456;
    });
    {
        FrmDef dlg;
        dlg.lblColour_Click(0);
        dlg.lblColour_Click(1);
        // The label shows the new colour at once, although the setting waits for OK.
        EXPECT_EQ(test::Child<QLabel>(&dlg, "lblColour_0")->palette().color(QPalette::Window),
                  ColourOf(0x123456));
        test::Click(&dlg, "cmdCancel");
    }
    // The picker has to open with the current colour of the label that was clicked, in the order
    // of the clicks.
    EXPECT_EQ(offered, (std::vector<int32_t>{start, edit}));
    EXPECT_EQ(ColourOnStart, start);

    // Gives some templates a colour of their own first, so the check below shows that OK replaces
    // it even where it differs from the draw colour.
    test::SetLineColor(0, 7);
    gPump[0].Color = gExpand[0].Color = 7;
    FrmDef dlg;
    // This is the picker's third call, so it returns the new colour again.
    dlg.lblColour_Click(0);
    ASSERT_TRUE(dlg.cmdOK_Click(0));
    EXPECT_EQ(ColourOnStart, 0x123456);
    EXPECT_EQ(ColourOnEdit, edit);
    // Element 0 of each array is the template for its kind, and the line's is read through a
    // function. A new kind of element has to be added here to be covered.
    const int32_t templates[] = {
        LineTemplateColor(), gFeed[0].Color,   gProd[0].Color, gValve[0].Color, gPump[0].Color,
        gJunc[0].Color,      gVessel[0].Color, gTee[0].Color,  gCheck[0].Color, gFO[0].Color,
        gHX[0].Color,        gMisc[0].Color,   gComp[0].Color, gExpand[0].Color};
    for (int32_t c : templates) EXPECT_EQ(c, 0x123456);
}

TEST_F(OptionsTest, FlashMethodIsLockedWhileTheProjectHasComponents) {
    MethodFlash = "Nolv";
    // One component number other than 0 is enough to lock the flash method, while the K method
    // beside it stays open.
    gKompNo[1] = 17;
    FrmDef dlg;
    EXPECT_FALSE(Combo(&dlg, "cboMethodFlash")->isEnabled());
    EXPECT_TRUE(Combo(&dlg, "cboMethodFlashK")->isEnabled());
    EXPECT_EQ(HelpText(&dlg), "Delete components before changing flash method.");
    ASSERT_TRUE(dlg.cmdOK_Click(0));
    // The locked combo still takes part in OK, which must leave its setting as it was.
    EXPECT_EQ(MethodFlash, "Nolv");

    gKompNo[1] = 0;
    // A second dialog is needed because the lock is set while the dialog is built.
    FrmDef free;
    EXPECT_TRUE(Combo(&free, "cboMethodFlash")->isEnabled());
}

TEST_F(OptionsTest, CancelAndEscStoreNothing) {
    const std::string before = WriteDataText();
    for (bool esc : {false, true}) {
        FrmDef dlg;
        dlg.show();
        // Changes a text box, a combo and a check box, so each sort of control is shown to wait
        // for OK.
        Edit(&dlg, "txtIter")->setText("55");
        Combo(&dlg, "cboFit")->setCurrentIndex(2);
        test::CheckBox(&dlg, "chkCaseShow")->setChecked(true);
        if (esc)
            test::Key(Edit(&dlg, "txtIter"), Qt::Key_Escape);
        else
            test::Click(&dlg, "cmdCancel");
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(MaxIter, 20);
    EXPECT_EQ(MethodFit, "Crane");
    EXPECT_EQ(iCaseShow, 0);
    EXPECT_EQ(WriteDataText(), before);
}

TEST_F(OptionsTest, SaveAsDefaultWritesTheThirtyOneKeys) {
    FrmDef dlg;
    Edit(&dlg, "txtIter")->setText("40");
    test::CheckBox(&dlg, "chkCaseShow")->setChecked(true);
    ASSERT_TRUE(dlg.cmdOK_Click(1));
    // Compares the whole text, so the order of the keys and the form of the numbers count as well
    // as the values. A new default key means updating the reference file.
    EXPECT_EQ(IniText(), test::ReadFile(NOLV_TEST_DATA "/settings/options_save_defaults.ini"));
}

TEST_F(OptionsTest, FileExtAssociatesInTheUsersFoldersOrExplainsHowToUndo) {
    QTemporaryDir xdg;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Sends the desktop's data and configuration folders to a temporary one, so the test never
    // changes the associations of the user who runs it. This has to come before the paths are
    // asked for.
    qputenv("XDG_DATA_HOME", (xdg.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (xdg.path() + "/config").toUtf8());
    FrmDef dlg;
    // Answers the question with No. The second message is the explanation that follows, which
    // takes nothing from the script.
    scripted.script = {MsgAnswer::No};
    dlg.cmdFileExt_Click();
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[0].text, "Associate hnx files with Nolv Hydraulics ?");
    EXPECT_EQ(scripted.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(scripted.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(scripted.messages[1].text,
              "To disassociate hnx from Nolv, change the default application for .hnx files in "
              "your desktop settings.");
    // Works out the paths from the redirected folders, so the same names serve to show that No
    // wrote nothing and Yes wrote both files.
    const AssociationFiles files = AssociationPaths("hnx", "Nolv");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(files.desktopEntry)));

    scripted.script = {MsgAnswer::Yes};
    dlg.cmdFileExt_Click();
    EXPECT_TRUE(QString::fromStdString(files.desktopEntry).startsWith(xdg.path()));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(files.desktopEntry)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(files.mimePackage)));
    // Two messages came from the first click and one question from the second; a failure would
    // have added a fourth.
    EXPECT_EQ(scripted.messages.size(), 3u);  // no failure reported
    // The variables belong to the whole process, so they are put back for the tests that follow.
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(OptionsTest, FocusHintsAndTheColourHint) {
    FrmDef dlg;
    dlg.show();
    // The window has to be active before Qt will give one of its boxes the focus, and the hint
    // with it.
    QApplication::setActiveWindow(&dlg);
    Edit(&dlg, "txtIter")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(HelpText(&dlg), "Enter maximum number of iterations (1-100).");
    // A refusal's message box takes the activation and gives it back: the refusal stays.
    Edit(&dlg, "txtIter")->setText("0");
    EXPECT_FALSE(dlg.cmdOK_Click(0));
    const QString refusal = HelpText(&dlg);
    EXPECT_TRUE(refusal.startsWith("Maximum number of iterations is invalid"))
        << refusal.toStdString();
    // Sends the pair of events a box gets when its window loses and regains activation. The reason
    // they carry is what tells them from the user moving on, and neither may clear or replace the
    // refusal.
    for (QEvent::Type t : {QEvent::FocusOut, QEvent::FocusIn}) {
        QFocusEvent activation(t, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(Edit(&dlg, "txtIter"), &activation);
        EXPECT_EQ(HelpText(&dlg), refusal);
    }
    // The user moving on shows the next box's hint.
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason),
        next(QEvent::FocusIn, Qt::TabFocusReason);
    // The same events with the Tab reason do count: leaving the box clears the line, and entering
    // it again brings back the hint in place of the refusal.
    QApplication::sendEvent(Edit(&dlg, "txtIter"), &away);
    EXPECT_EQ(HelpText(&dlg), "");
    QApplication::sendEvent(Edit(&dlg, "txtIter"), &next);
    EXPECT_EQ(HelpText(&dlg), "Enter maximum number of iterations (1-100).");
    // The colour labels give their hint when the mouse enters them, not through the keyboard
    // focus.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(test::Child<QLabel>(&dlg, "lblColour_2"), &enter);
    EXPECT_EQ(HelpText(&dlg), "Click on color to edit.");
}

}  // namespace
}  // namespace nolv
