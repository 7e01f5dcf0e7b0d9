// Editing the selection: delete, copy and paste, rotate and flip, find, opening dialogs.
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "model/feed_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/valve_rec.h"
#include "ui/dialogs/lines/equip_edit.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_open.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"

namespace nolv {
namespace {

class SelectionEditTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        gTool = kToolSelect;
    }
    std::string LastMessage() const {
        return host_.messages.empty() ? std::string() : host_.messages.back().text;
    }
    // Pipes 1..n numbered as added, each from (1000 i, 1000) to (1000 i, 3000).
    void Pipes(int n) {
        for (int i = 1; i <= n; ++i) {
            const int32_t p = AddItem(Kind::Pipe);
            gPipe[p].Bend = 1;
            gPipe[p].Pt[0] = {1000.f * i, 1000};
            gPipe[p].Pt[1] = {1000.f * i, 3000};
        }
    }
};

TEST_F(SelectionEditTest, DeletingPipeTwoOfFiveRepairsReferences) {
    Pipes(5);
    Valve_Add(0, 8000, 8000);
    Valve_Add(0, 8000, 12000);
    gValve[1].NozIn.Line = 5;
    gValve[2].NozOut.Line = 2;
    gPipe[3].RefLine = 5;
    gPipe[4].RefLine = 2;
    gPipe[0].RefLine = 5;
    gValve[1].RefLine = 2;
    const std::string num5 = gPipe[5].Number;
    Dwg_DeselectAll();
    gPipe[2].Sel = kTrue;
    host_.script = {MsgAnswer::Yes};
    gDirty = kFalse;
    Dwg_DeleteSelected();
    ASSERT_EQ(nPipe, 4);
    EXPECT_EQ(gPipe[2].Number, num5);
    EXPECT_EQ(gValve[1].NozIn.Line, 2);
    EXPECT_EQ(gValve[2].NozOut.Line, 0);
    EXPECT_EQ(gPipe[3].RefLine, 2);
    EXPECT_EQ(gPipe[4].RefLine, 0);
    EXPECT_EQ(gPipe[0].RefLine, 2);
    EXPECT_EQ(gValve[1].RefLine, 0);
    EXPECT_EQ(gDirty, kTrue);
    EXPECT_EQ(host_.messages.size(), 1u);  // the question only
}

TEST_F(SelectionEditTest, DeleteTakesPipesThenBendsThenItemsAndSymbols) {
    Pipes(2);
    gPipe[2].Bend = 4;
    for (int j = 0; j <= 4; ++j) gPipe[2].Pt[j] = {500.f * j, 5000};
    Valve_Add(0, 8000, 8000);
    gValve[1].NozIn.Line = 1;
    gValve[1].NozOut.Line = 2;
    AddItem(Kind::Symbol);
    Dwg_DeselectAll();
    gValve[1].Sel = kTrue;
    gPipe[2].Pt[2].Sel = gPipe[2].Pt[3].Sel = kTrue;
    gSymbol[1].Pt[1].Sel = kTrue;  // either point selects a symbol
    host_.script = {MsgAnswer::Yes};
    Dwg_DeleteSelected();
    EXPECT_EQ(nValve, 0);
    EXPECT_EQ(nSymbol, 0);
    ASSERT_EQ(nPipe, 2);  // the valve's pipes stay, free at that end
    EXPECT_EQ(gPipe[2].Bend, 2);
    EXPECT_FLOAT_EQ(gPipe[2].Pt[2].X, 2000);  // the old last point

    // Answering No changes nothing; with nothing selected Yes says so.
    gPipe[1].Sel = kTrue;
    host_.script = {MsgAnswer::No};
    Dwg_DeleteSelected();
    EXPECT_EQ(nPipe, 2);
    EXPECT_EQ(gPipe[1].Sel, kTrue);
    Dwg_DeselectAll();
    host_.script = {MsgAnswer::Yes};
    Dwg_DeleteSelected();
    EXPECT_EQ(LastMessage(), "No equipment to delete.");
}

TEST_F(SelectionEditTest, PasteConnectsCopiesToEachOther) {
    // Pipe 1 -> valve 1 -> pipe 2; feed 1 -> pipe 3 -> pump 1, the pump's NPSH from the feed.
    Pipes(3);
    Valve_Add(0, 8000, 8000);
    gValve[1].NozIn.Line = 1;
    gValve[1].NozOut.Line = 2;
    Feed_Add(0, 2000, 9000);
    Pump_Add(0, 5000, 9000);
    gFeed[1].Noz.Line = 3;
    gPump[1].NozIn.Line = 3;
    gPump[1].NPSHTank = 1;
    Dwg_DeselectAll();
    gPipe[1].Sel = gPipe[2].Sel = gValve[1].Sel = kTrue;
    gPump[1].Sel = gFeed[1].Sel = kTrue;
    Dwg_Copy();
    gDirty = kFalse;
    Dwg_Paste();
    ASSERT_EQ(nPipe, 5);
    ASSERT_EQ(nValve, 2);
    EXPECT_EQ(gValve[2].NozIn.Line, 4);
    EXPECT_EQ(gValve[2].NozOut.Line, 5);
    EXPECT_EQ(gValve[1].NozIn.Line, 1);  // the sources keep theirs
    EXPECT_FLOAT_EQ(gPipe[4].Pt[1].Y, gPipe[1].Pt[1].Y + 300);
    EXPECT_FLOAT_EQ(gValve[2].NozIn.X, Dwg_Snap(gValve[1].NozIn.X + 300));
    ASSERT_EQ(nPump, 2);
    EXPECT_EQ(gPump[2].NPSHTank, 2);    // the copied feed
    EXPECT_EQ(gPump[2].NozIn.Line, 0);  // pipe 3 was not copied
    EXPECT_EQ(gPump[1].NPSHTank, 1);
    EXPECT_NE(gValve[2].Number, gValve[1].Number);
    // Only the copies are selected, and the marks are spent.
    EXPECT_EQ(gValve[1].Sel, 0);
    EXPECT_EQ(gValve[2].Sel, kTrue);
    EXPECT_EQ(gPipe[5].Sel, kTrue);
    EXPECT_EQ(gDirty, kTrue);
    Dwg_Paste();
    EXPECT_EQ(LastMessage(), "No equipment to paste.");
    EXPECT_EQ(nValve, 2);
    EXPECT_EQ(gValve[2].Sel, 0);

    // A pump copied without its feed keeps the source feed.
    Dwg_DeselectAll();
    gPump[1].Sel = kTrue;
    Dwg_Copy();
    Dwg_Paste();
    EXPECT_EQ(gPump[3].NPSHTank, 1);
    // A pipe with only a bend selected is not copied.
    Dwg_DeselectAll();
    gPipe[1].Pt[0].Sel = kTrue;
    Dwg_Copy();
    EXPECT_EQ(LastMessage(), "No equipment to copy.");
}

TEST_F(SelectionEditTest, RotateAndFlipSetEquipmentAndAnswerForOneItem) {
    Pipes(1);
    Valve_Add(0, 8000, 8000);
    Pump_Add(0, 8000, 12000);
    Dwg_DeselectAll();
    gPipe[1].Sel = gValve[1].Sel = kTrue;
    gDirty = kFalse;
    int32_t code = 2;
    Dwg_RotateSelected(code);
    EXPECT_EQ(gValve[1].Ikon.Rot, 180);
    EXPECT_EQ(gPipe[1].Ikon.Rot, 0);
    EXPECT_EQ(gDirty, kTrue);
    code = 7;  // any other code sets 0
    Dwg_RotateSelected(code);
    EXPECT_EQ(gValve[1].Ikon.Rot, 0);

    int32_t l = 0, fx = -1, fy = 0;
    Dwg_FlipLabelSelected(l, fx, fy);
    EXPECT_EQ(gPipe[1].Ikon.LblShow, 0);  // labels on pipes too
    EXPECT_EQ(gPipe[1].Ikon.FlipX, 1);    // flips on equipment only
    EXPECT_EQ(gValve[1].Ikon.FlipX, -1);

    struct Query {
        const char* what;
        bool pipe, valve, pump;
        int32_t rot, label, flipX, flipY;
    } queries[] = {
        {"two items", true, true, false, -1, 1, 0, 0},
        {"one valve", false, true, false, 270, -1, -1, 1},
        {"one pipe", true, false, false, 0, 0, 1, 1},
        {"nothing", false, false, false, -1, 1, 0, 0},
    };
    gValve[1].Ikon.Rot = 270;
    gValve[1].Ikon.LblShow = -1;
    for (const Query& q : queries) {
        SCOPED_TRACE(q.what);
        gPipe[1].Sel = q.pipe ? kTrue : 0;
        gValve[1].Sel = q.valve ? kTrue : 0;
        gPump[1].Sel = q.pump ? kTrue : 0;
        const size_t shown = host_.messages.size();
        int32_t r = -1, a = 1, b = 0, c = 0;
        Dwg_RotateSelected(r);
        Dwg_FlipLabelSelected(a, b, c);
        EXPECT_EQ(r, q.rot);
        EXPECT_EQ(a, q.label);
        EXPECT_EQ(b, q.flipX);
        EXPECT_EQ(c, q.flipY);
        EXPECT_EQ(host_.messages.size(), shown);  // a query never speaks
    }
    AddItem(Kind::Symbol);
    Dwg_DeselectAll();
    gSymbol[1].Pt[0].Sel = kTrue;
    gDirty = kFalse;
    code = 1;
    Dwg_RotateSelected(code);
    EXPECT_EQ(LastMessage(), "No equipment selected.");
    EXPECT_EQ(gDirty, kFalse);
}

TEST_F(SelectionEditTest, FindTrimsAndCountsCaseSensitively) {
    Pipes(2);
    Valve_Add(0, 8000, 8000);
    Pump_Add(0, 8000, 12000);
    AddItem(Kind::Symbol);
    gPipe[1].Number = "L1";
    gValve[1].Number = " X7";
    gPump[1].Number = "X7 ";
    gSymbol[1].Pt[0].Sel = kTrue;
    struct Case {
        const char* text;
        int32_t found;
        bool pipe, valve, pump;
    } cases[] = {
        {"  L1 ", 1, true, false, false},
        {"l1", 0, false, false, false},
        {"X7", 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Dwg_SelectByNumber(kFalse, kFalse, "");
        EXPECT_EQ(Dwg_SelectByNumber(kTrue, kTrue, c.text), c.found);
        EXPECT_EQ(LastMessage(), "Number of equip found = " + std::to_string(c.found));
        EXPECT_EQ(gPipe[1].Sel != 0, c.pipe);
        EXPECT_EQ(gPipe[1].Pt[1].Sel != 0, c.pipe);
        EXPECT_EQ(gValve[1].Sel != 0, c.valve);
        EXPECT_EQ(gPump[1].Sel != 0, c.pump);
        EXPECT_EQ(gSymbol[1].Pt[0].Sel, 0);
    }
    Dwg_SelectByNumber(kTrue, kTrue, "");
    EXPECT_EQ(gSymbol[1].Pt[1].Sel, kTrue);
    EXPECT_EQ(gPipe[2].Pt[1].Sel, kTrue);
}

TEST_F(SelectionEditTest, EditSelectedOpensByModeInKindOrder) {
    Pipes(1);
    Valve_Add(0, 8000, 8000);
    Valve_Add(0, 8000, 12000);
    AddItem(Kind::Symbol);
    std::vector<std::string> opened;
    auto keepPipe = RegisterEquipDialog(
        Kind::Pipe, [&](int i) { opened.push_back("Line " + std::to_string(i)); });
    auto keepValve = RegisterEquipDialog(
        Kind::Valve, [&](int i) { opened.push_back("Valve " + std::to_string(i)); });
    auto keepFluid = SetPipeModeDialog(
        kEditFluid, [&](int i) { opened.push_back("Phase " + std::to_string(i)); });
    // No sizing dialog, whatever an earlier test of the same process installed.
    auto keepSizing = SetPipeModeDialog(kEditSizing, {});
    auto keepSym = SetSymbolDialog([&](int i) { opened.push_back("Symbol " + std::to_string(i)); });
    // The label dialog sees each item's own label block, named by the item.
    auto keepIkon = SetIkonDialog([&](IkonRec& label) {
        opened.push_back("Ikon " + label.Number + " " + std::to_string(label.Rot));
        label.Rot = 90;
    });
    Dwg_DeselectAll();
    gValve[2].Sel = gValve[1].Sel = gPipe[1].Sel = kTrue;
    gValve[2].Ikon.Rot = 180;
    gSymbol[1].Pt[1].Sel = kTrue;
    struct Case {
        int mode;
        std::vector<std::string> want;
    } cases[] = {
        {kEditItem, {"Line 1", "Valve 1", "Valve 2", "Symbol 1"}},
        {kEditFluid, {"Phase 1", "Valve 1", "Valve 2", "Symbol 1"}},
        {kEditSizing, {"Valve 1", "Valve 2", "Symbol 1"}},  // no sizing dialog yet
        {kEditLabel,
         {"Ikon " + gPipe[1].Number + " 0", "Ikon " + gValve[1].Number + " 0",
          "Ikon " + gValve[2].Number + " 180", "Symbol 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        opened.clear();
        gDirty = kFalse;
        Dwg_EditSelected(c.mode);
        EXPECT_EQ(opened, c.want);
        EXPECT_EQ(gDirty, kTrue);
    }
    // What the dialog stored went back into each item's own block.
    for (const IkonRec* label : {&gPipe[1].Ikon, &gValve[1].Ikon, &gValve[2].Ikon})
        EXPECT_EQ(label->Rot, 90) << label->Number;
    // Equipment dialog of pipes is back after the fluid walk.
    opened.clear();
    Dwg_DeselectAll();
    gPipe[1].Sel = kTrue;
    Dwg_EditSelected(kEditItem);
    EXPECT_EQ(opened, std::vector<std::string>{"Line 1"});
    Dwg_DeselectAll();
    opened.clear();
    Dwg_EditSelected(kEditItem);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(LastMessage(), "No equipment to edit.");
    RegisterEquipDialog(Kind::Pipe, keepPipe);
    RegisterEquipDialog(Kind::Valve, keepValve);
    SetPipeModeDialog(kEditFluid, keepFluid);
    SetPipeModeDialog(kEditSizing, keepSizing);
    SetSymbolDialog(keepSym);
    SetIkonDialog(keepIkon);
}

TEST_F(SelectionEditTest, DefaultsOpenTheTemplateThenItsLabelOnRequest) {
    Pump_Add(0, 1000, 1000);
    Pump_Add(0, 5000, 1000);
    std::vector<std::string> opened;
    auto keepPump = RegisterEquipDialog(
        Kind::Pump, [&](int i) { opened.push_back("Pump " + std::to_string(i)); });
    auto keepIkon = SetIkonDialog([&](IkonRec& label) {
        opened.push_back("Ikon");
        label.LblShow = 0;
    });
    struct Case {
        MsgAnswer answer;
        std::vector<std::string> want;
    } cases[] = {{MsgAnswer::No, {"Pump 0"}}, {MsgAnswer::Yes, {"Pump 0", "Ikon"}}};
    for (const Case& c : cases) {
        gPump[1].Sel = gPump[2].Sel = kTrue;
        opened.clear();
        gDirty = kFalse;
        host_.script = {c.answer};
        Dwg_EditDefaults("Pump");
        EXPECT_EQ(opened, c.want);
        EXPECT_EQ(gPump[0].Sel, 0);
        EXPECT_EQ(gPump[1].Sel, 0);
        EXPECT_EQ(gDirty, kTrue);
        EXPECT_EQ(LastMessage(), "Edit label and icon ?");
    }
    EXPECT_EQ(gPump[0].Ikon.LblShow, 0);  // new pumps will hide their label
    RegisterEquipDialog(Kind::Pump, keepPump);
    SetIkonDialog(keepIkon);
}

}  // namespace
}  // namespace nolv
