// The orifice dialog: the four-pressure greying, bore against beta, per-case texts in the
// pressure unit, the size page in the unit of pipe diameters, holes, and refused input.

#include "ui/dialogs/vessels/frm_fo.h"

#include "model/pipe_rec.h"
#include "ui/dialogs/lines/line_dialog_support.h"

namespace nolv {
namespace {

using test::Child;
using test::Choose;
using test::SetText;
using test::Text;

class FrmFOTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::FO);
        AddItem(Kind::FO);
        gFO[1].DP.Input.clear();
    }
    bool Enabled(const QWidget* w, const char* name) {
        return Child<QWidget>(w, name)->isEnabled();
    }
};

TEST_F(FrmFOTest, NewOrificeOpensWithTheTemplateValues) {
    gFO[1].DP.Input = "10";
    frmFO dlg(1);
    EXPECT_EQ(dlg.windowTitle(), "Orifice/Sparger Input");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "10.0");
    EXPECT_EQ(Text(&dlg, "cboType"), "Orifice");
    EXPECT_EQ(Text(&dlg, "txtNoHoles"), "1");
    EXPECT_EQ(Text(&dlg, "lblUnitsBore"), "mm");
    EXPECT_EQ(Text(&dlg, "lblIndex"), "Index 1 - 0/0");
    EXPECT_FALSE(Enabled(&dlg, "txtPresdPfInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtPresInInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtPresOutInput"));
}

TEST_F(FrmFOTest, FourPressureRulesGreyEmptyBoxesOnly) {
    // Filled D I O T -> open drop, inlet, outlet, taps.
    struct Case {
        const char* diot;
        bool dp, in, out, taps;
    } cases[] = {
        {"0000", 1, 1, 1, 1}, {"1000", 1, 1, 1, 0}, {"0001", 0, 1, 1, 1}, {"0100", 1, 1, 1, 1},
        {"1100", 1, 1, 0, 0}, {"0101", 0, 1, 0, 1}, {"1010", 1, 0, 1, 0}, {"0011", 0, 0, 1, 1},
        {"0110", 0, 1, 1, 0}, {"1110", 1, 1, 1, 0}, {"1001", 1, 1, 1, 1}, {"1111", 1, 1, 1, 1},
    };
    const char* boxes[] = {"txtPresdPInput", "txtPresInInput", "txtPresOutInput",
                           "txtPresdPfInput"};
    const char* values[] = {"20", "300", "280", "15"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diot);
        frmFO dlg(1);
        for (int i = 0; i < 4; ++i) SetText(&dlg, boxes[i], "");
        for (int i = 0; i < 4; ++i)
            if (c.diot[i] == '1') SetText(&dlg, boxes[i], values[i]);
        EXPECT_EQ(Enabled(&dlg, "txtPresdPInput"), c.dp);
        EXPECT_EQ(Enabled(&dlg, "txtPresInInput"), c.in);
        EXPECT_EQ(Enabled(&dlg, "txtPresOutInput"), c.out);
        EXPECT_EQ(Enabled(&dlg, "txtPresdPfInput"), c.taps);
    }
}

TEST_F(FrmFOTest, LoadLeavesTheRulesStateAndBoreAndBetaExcludeEachOther) {
    gFO[1].DP.Input = "20";
    gFO[1].Pin.Input = "300";
    gFO[1].Beta.Input = "0.5";
    frmFO dlg(1);
    EXPECT_FALSE(Enabled(&dlg, "txtPresOutInput"));  // drop and inlet given
    EXPECT_FALSE(Enabled(&dlg, "txtPresdPfInput"));
    EXPECT_FALSE(Enabled(&dlg, "txtBoreInput"));
    SetText(&dlg, "txtBetaInput", " ");
    EXPECT_TRUE(Enabled(&dlg, "txtBoreInput"));
    SetText(&dlg, "txtBoreInput", "25");
    EXPECT_FALSE(Enabled(&dlg, "txtBetaInput"));
    SetText(&dlg, "txtBetaInput", "0.4");  // typed text is never greyed
    EXPECT_TRUE(Enabled(&dlg, "txtBetaInput"));
    EXPECT_TRUE(Enabled(&dlg, "txtBoreInput"));
}

TEST_F(FrmFOTest, UnitsConvertShownTextsAndOkStoresInternalUnits) {
    gFO[1].Elev = 10;
    gFO[1].DP.Input = "10;;20";
    gFO[1].DPF.Calc = 1234.5;
    gFO[1].Psat.Input = "1234.5";
    gFO[1].Bore.Input = "0.0254";
    gFO[1].Thick = 0.003;
    frmFO dlg(1);
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    EXPECT_EQ(Text(&dlg, "txtPresSatInput"), "1,234.5");
    EXPECT_EQ(Text(&dlg, "lblPresdPfCalc"), "1,234.5");
    EXPECT_EQ(Text(&dlg, "txtBoreInput"), "25.4");
    EXPECT_EQ(Text(&dlg, "txtThick"), "3.0");
    Choose(&dlg, "cboUnitsElev", "ft");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "32.8084");
    Choose(&dlg, "cboUnitsElev", "m");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    Choose(&dlg, "cboUnitsPres", "barg");
    EXPECT_EQ(Text(&dlg, "txtPresdPInput"), "0.1;;0.2");
    EXPECT_EQ(Text(&dlg, "txtPresSatInput"), "12.345");
    SetText(&dlg, "txtPresInInput", "0.5");
    SetText(&dlg, "txtPresdPInput", "");
    SetText(&dlg, "txtBetaInput", "c;0.5");
    SetText(&dlg, "txtBoreInput", "");
    SetText(&dlg, "txtCInput", "0.61");
    SetText(&dlg, "txtOmegaInput", "1,234");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gFO[1].Pin.Input, "50");
    EXPECT_EQ(gFO[1].DP.Input, "");
    EXPECT_EQ(gFO[1].Psat.Input, "1234.5");
    EXPECT_EQ(gFO[1].Beta.Input, "C;0.5");
    EXPECT_EQ(gFO[1].Bore.Input, "");
    EXPECT_EQ(gFO[1].CD.Input, "0.61");
    EXPECT_EQ(gFO[1].Omega.Input, "1234");
    EXPECT_DOUBLE_EQ(gFO[1].Elev, 10);
    EXPECT_DOUBLE_EQ(gFO[1].Thick, 0.003);
    EXPECT_TRUE(gDirty != 0);
}

TEST_F(FrmFOTest, BritishUnitsAndAUnitTheListsLack) {
    gFO[1].Elev = 10;
    gFO[1].Bore.Input = "0.0254";
    UseUnits("British");
    {
        frmFO dlg(1);
        EXPECT_EQ(Text(&dlg, "cboUnitsElev"), "ft");
        EXPECT_EQ(Text(&dlg, "txtElevation"), "32.8084");
        EXPECT_EQ(Text(&dlg, "txtBoreInput"), "1.0");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
        EXPECT_NEAR(gFO[1].Elev, 10, 1e-9);
        EXPECT_EQ(gFO[1].Bore.Input, "0.0254");
    }
    UnitsLen = "mm";
    UnitsPres = "mmHg";
    gFO[1].Pin.Input = "100";
    frmFO dlg(1);
    EXPECT_EQ(Text(&dlg, "cboUnitsElev"), "m");
    EXPECT_EQ(Text(&dlg, "txtElevation"), "10.0");
    EXPECT_EQ(Text(&dlg, "cboUnitsPres"), "kPag");
    EXPECT_EQ(Text(&dlg, "txtPresInInput"), "100.0");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_DOUBLE_EQ(gFO[1].Elev, 10);
    EXPECT_EQ(gFO[1].Pin.Input, "100");
}

// A count typed otherwise than whole is said as it is stored, as the fittings grid says it:
// OK keeps it, Cancel goes back to the box with nothing stored.
TEST_F(FrmFOTest, HolesRoundHalvesToEvenAndSaySo) {
    struct Case {
        const char* typed;
        int32_t stored;
        bool said;
    } cases[] = {{"2.5", 2, true},       {"3.5", 4, true},        {"1.5", 2, true},
                 {"", 0, false},         {"0", 0, false},         {"32767", 32767, false},
                 {"1,000", 1000, false}, {"32766.6", 32767, true}};
    for (const Case& c : cases) {
        for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::OK}) {
            SCOPED_TRACE(std::string(c.typed) + (answer == MsgAnswer::OK ? " kept" : " changed"));
            gFO[1].Holes = 7;
            host_.messages.clear();
            host_.script = {answer};
            frmFO dlg(1);
            SetText(&dlg, "txtNoHoles", c.typed);
            const bool closed = dlg.TryOK();
            const std::string said = std::string("No of holes ") + c.typed + " is stored as " +
                                     std::to_string(c.stored) + ".";
            if (c.said) {
                ASSERT_EQ(host_.messages.size(), 1u);
                EXPECT_EQ(host_.messages[0].text, said +
                                                      "\r\nField: Size - No of holes\r\n"
                                                      "Press OK to keep it, Cancel to change it.");
            } else {
                EXPECT_TRUE(host_.messages.empty());
            }
            const bool kept = !c.said || answer == MsgAnswer::OK;
            EXPECT_EQ(closed, kept) << Text(&dlg, "lblHelp");
            EXPECT_EQ(gFO[1].Holes, kept ? c.stored : 7);
            if (!kept) {
                EXPECT_EQ(Text(&dlg, "lblHelp"), said);
            }
        }
    }
}

// A count is held to the holes' domain wherever the run reads it (an orifice with a bore),
// and beyond a 16-bit count (which the project file keeps) in any case, in the run's words.
TEST_F(FrmFOTest, HolesOutsideTheirDomainAreRefusedNamingTheValue) {
    // On a line of 100 mm bore: one hole of 25 mm leaves a beta of 0.25, 32767 holes of
    // 0.1 mm one of 0.18.
    AddItem(Kind::Pipe);
    gPipe[1].Geom.Sch = "ID";
    gPipe[1].Geom.ID.Input = "0.1";
    gFO[1].NozIn.Line = 1;
    const std::string domain = "its domain is 1 to 32767.";
    struct Case {
        const char* bore;
        const char* typed;
        const char* message;  // "" taken
    } cases[] = {
        {"", "32768", "Holes is invalid (32768): "},
        {"", "-40000", "Holes is invalid (-40000): "},
        {"", "1e10", "Holes is invalid (1E+10): "},
        {"", "32767.5", "Holes is invalid (32767.5): "},
        {"", "0", ""},  // the run reads no holes of an orifice sized by its beta
        {"25", "0", "Holes is invalid (0): "},
        {"25", "-3", "Holes is invalid (-3): "},
        {"0.1", "32768", "Holes is invalid (32768): "},
        {"0.1", "32767", ""},
        {"25", "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bore) + " " + c.typed);
        host_.messages.clear();
        gFO[1].Holes = 7;
        frmFO dlg(1);
        SetText(&dlg, "txtBoreInput", c.bore);
        SetText(&dlg, "txtNoHoles", c.typed);
        const bool taken = *c.message == 0;
        EXPECT_EQ(dlg.TryOK(), taken) << Text(&dlg, "lblHelp");
        if (taken) continue;
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message + domain);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message + domain});
        EXPECT_EQ(gFO[1].Holes, 7);
    }
}

// The run reads the type in any case, without blanks: so does the list, and OK keeps the text
// until another entry is chosen. A text the run reads as no type is refused as the run
// refuses it.
TEST_F(FrmFOTest, TypeShowsTheEntryTheRunReadsAndIsKept) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"Venturi", "Venturi"},
                 {"ORIFICE", "Orifice"},
                 {" nozzle ", "Nozzle"},
                 {"", ""},
                 {"Sparger", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        gFO[1].Type = c.stored;
        frmFO dlg(1);
        EXPECT_EQ(Text(&dlg, "cboType"), c.shown);
        const bool named = *c.shown != 0;
        EXPECT_EQ(dlg.TryOK(), named) << Text(&dlg, "lblHelp");
        if (!named) {
            EXPECT_EQ(Text(&dlg, "lblHelp"),
                      std::string("Type is invalid (\"") + c.stored +
                          "\"): its choices are Orifice, Quadrant, Nozzle or Venturi.");
        }
        EXPECT_EQ(gFO[1].Type, c.stored);
    }
    frmFO dlg(1);
    Choose(&dlg, "cboType", "Quadrant");
    ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    EXPECT_EQ(gFO[1].Type, "Quadrant");
}

TEST_F(FrmFOTest, BadInputIsRefusedAndNothingChanges) {
    gFO[2].Number = "O-2";
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtNumber", "O\"1", "Invalid text entry (Dbl quotes not allowed)."},
        {"txtNumber", " O-2 ", "Error! Equipment number not unique."},
        {"txtName", "a\"b", "Invalid text entry (Dbl quotes not allowed)."},
        {"txtElevation", "100000",
         "Elevation is invalid (100,000.0): its domain is above -100,000.0 and below 100,000.0 m."},
        {"txtPresInInput", "abc", "Error during input checking. Invalid input= abc ."},
        {"txtPresInInput", "100;1O0", "Error during input checking. Invalid input= 1O0 ."},
        {"txtPresdPInput", "5;C", "Error during input checking. Invalid input= C ."},
        {"txtPresOutInput", "-200", "Invalid Pressure (-101 to 100 000 kPag)."},
        {"txtPresSatInput", "x", "Error during input checking. Invalid input= x ."},
        // Typed in mm, held to the run's bounds in m.
        {"txtThick", "-1", "Thickness is invalid (-1.0): its domain is 0.0 mm or above."},
        {"txtBoreInput", "25;30", "Error during input checking. Invalid input= 25;30 ."},
        {"txtNoHoles", "40000", "Holes is invalid (40000): its domain is 1 to 32767."},
        {"txtNoHoles", "two", "Error during input checking. Invalid input= two ."},
        {"txtBetaInput", "1.5",
         "Beta of case 1 is invalid (1.5): its domain is above 0 and below 1."},
        {"txtBetaInput", "E", "Error during input checking. Invalid input= E ."},
        {"txtCInput", "abc", "Error during input checking. Invalid input= abc ."},
        {"txtOmegaInput", "-2", "Omega is invalid (-2): its domain is 0 or above."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        host_.messages.clear();
        gDirty = 0;
        const std::string before = WriteDataText();
        frmFO dlg(1);
        SetText(&dlg, c.box, c.text);
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_EQ(Text(&dlg, "lblHelp"), c.message);
        EXPECT_EQ(test::Unnamed(host_.Texts()), std::vector<std::string>{c.message});
        EXPECT_EQ(WriteDataText(), before);
        EXPECT_EQ(gDirty, 0);
    }
}

TEST_F(FrmFOTest, AnOverSpecifiedCaseIsRefused) {
    struct Case {
        const char *dp, *in, *out, *taps;
        bool ok;
    } cases[] = {
        {"10", "300", "290", "", false}, {"", "300", "290", "5", false},
        {"10", "", "", "5", false},      {"10;", "300", ";290", "", true},
        {"10", "300", "", "", true},     {";10", "300;300", "290;", ";", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dp) + "|" + c.in + "|" + c.out + "|" + c.taps);
        host_.messages.clear();
        const std::string before = WriteDataText();
        frmFO dlg(1);
        SetText(&dlg, "txtPresdPInput", c.dp);
        SetText(&dlg, "txtPresInInput", c.in);
        SetText(&dlg, "txtPresOutInput", c.out);
        SetText(&dlg, "txtPresdPfInput", c.taps);
        EXPECT_EQ(dlg.TryOK(), c.ok) << Text(&dlg, "lblHelp");
        if (!c.ok) {
            EXPECT_EQ(Text(&dlg, "lblHelp"), "Specify 0 to 2 of the pressures.");
            EXPECT_EQ(WriteDataText(), before);
        } else {
            EXPECT_EQ(gFO[1].Pin.Input, c.in);
        }
    }
}

}  // namespace
}  // namespace nolv
