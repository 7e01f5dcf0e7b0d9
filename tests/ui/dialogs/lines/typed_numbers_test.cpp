// Typed numbers in every equipment dialog: a comma groups thousands or the text is refused
// with the invalid-input message, in single boxes, per-case boxes and across a unit switch;
// nothing is stored.

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "ui/dialogs/fluid/frm_phase.h"
#include "ui/dialogs/fluid/frm_pipe.h"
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
using test::SetText;
using test::Text;

using Maker = std::function<std::unique_ptr<EquipDialog>()>;

template <class D, class... A>
Maker Make(A... a) {
    return [=] { return std::make_unique<D>(a...); };
}

class TypedNumbersTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (Kind k :
             {Kind::Pipe, Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp,
              Kind::FO, Kind::HX, Kind::Misc, Kind::Expand, Kind::Junc, Kind::Tee, Kind::Vessel})
            AddItem(k);
    }
};

// Boxes that hold texts, not numbers.
bool TextBox(const QString& name) {
    return name == "txtNumber" || name == "txtName" || name.startsWith("txtEqnEquip");
}

TEST_F(TypedNumbersTest, EveryNumberBoxRefusesADecimalComma) {
    const std::pair<const char*, Maker> dialogs[] = {
        {"line", Make<frmLine>(1)},
        {"feed", Make<frmFeed>(1, false)},
        {"product", Make<frmFeed>(1, true)},
        {"valve", Make<frmValve>(1)},
        {"check", Make<frmCheck>(1)},
        {"pump", Make<frmPump>(1)},
        {"compressor", Make<frmComp>(1)},
        {"orifice", Make<frmFO>(1)},
        {"exchanger", Make<frmHX>(1)},
        {"misc", Make<frmMisc>(1)},
        {"reducer", Make<frmExpand>(1)},
        {"junction", Make<frmSplit>(1)},
        {"tee", Make<frmTee>(1)},
        {"vessel", Make<frmVessel>(1)},
        {"fluid", Make<frmPhase>(1)},
        {"sizing", Make<frmPipe>(1)},
    };
    const std::string refused = InvalidInputMessage("1,5");
    int boxes = 0;
    for (const auto& [kind, make] : dialogs) {
        QStringList names;
        {
            auto dlg = make();
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>()) {
                const QString n = e->objectName();
                // Result boxes (disabled, named lbl...) are shown, never read.
                if (n.startsWith("txt") && !TextBox(n) && !e->isReadOnly()) names << n;
            }
        }
        EXPECT_FALSE(names.isEmpty()) << kind;
        for (const QString& n : names) {
            SCOPED_TRACE(std::string(kind) + " " + n.toStdString());
            host_.messages.clear();
            const std::string before = WriteDataText();
            auto dlg = make();
            SetText(dlg.get(), n.toStdString().c_str(), "1,5");
            EXPECT_FALSE(dlg->TryOK());
            EXPECT_EQ(Text(dlg.get(), "lblHelp"), refused);
            EXPECT_TRUE(WriteDataText() == before) << "the project changed";
            ++boxes;
        }
    }
    EXPECT_GT(boxes, 100);
}

TEST_F(TypedNumbersTest, GroupedThousandsAreReadAndACommaEntryOfACaseTextIsRefused) {
    gFeed[1].Pin.Input = "";
    {
        frmFeed dlg(1, false);
        Choose(&dlg, "cboUnitsPres", "kPag");
        Choose(&dlg, "cboUnitsElev", "m");
        SetText(&dlg, "txtElevation", "1,500.0");
        SetText(&dlg, "txtPresInput", "400;1,234.5;300");
        ASSERT_TRUE(dlg.TryOK()) << Text(&dlg, "lblHelp");
    }
    EXPECT_EQ(gFeed[1].Elev, 1500);
    EXPECT_EQ(gFeed[1].Pin.Input, "400;1234.5;300");

    const std::string before = WriteDataText();
    for (const char* text : {"400;5,5;300", "400;0,5", ",5", "1,50;1"}) {
        SCOPED_TRACE(text);
        frmFeed dlg(1, false);
        Choose(&dlg, "cboUnitsPres", "barg");
        SetText(&dlg, "txtPresInput", text);
        // A unit switch leaves an unreadable text as typed, with a word, for OK to refuse.
        Choose(&dlg, "cboUnitsPres", "kPag");
        EXPECT_EQ(Text(&dlg, "txtPresInput"), text);
        EXPECT_EQ(Text(&dlg, "lblHelp"), "Error = 13 : Type mismatch");
        EXPECT_FALSE(dlg.TryOK());
        EXPECT_NE(Text(&dlg, "lblHelp").find("Error during input checking. Invalid input= "),
                  std::string::npos);
        EXPECT_TRUE(WriteDataText() == before) << "the project changed";
    }
}

}  // namespace
}  // namespace nolv
