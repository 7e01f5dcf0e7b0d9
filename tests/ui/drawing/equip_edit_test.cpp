// Adding and deleting equipment through the kind descriptors.
#include "ui/drawing/equip_edit.h"

#include <string>

#include "drawing_fixture.h"
#include "on_equip.h"
#include "ui/drawing/dwg_select.h"
#include "ui/drawing/equip_kinds.h"

namespace nolv {
namespace {

// Adds and deletes equipment by kind and checks the global item arrays afterwards. In these arrays
// index 0 is the template and the items run from 1 to the kind's count, so an array is one longer
// than its count. An add appends a copy of the template or of a given item; a delete fills the
// hole with the last item, after which the pumps' references to feeds and vessels must be put
// right. The base class sets up a new project before each test, so counts start from nothing.
class EquipEditTest : public DrawingTest {};

TEST_F(EquipEditTest, AddCopiesTheTemplateSnapsItsAnchorAndSelectsIt) {
    struct Case {
        Kind kind;
        const char* number;
    } cases[] = {
        {Kind::Feed, "F1"},   {Kind::Prod, "TK1"},  {Kind::Valve, "CV1"}, {Kind::Check, "Z1"},
        {Kind::Pump, "P1"},   {Kind::Comp, "C1"},   {Kind::FO, "O1"},     {Kind::HX, "E1"},
        {Kind::Misc, "X1"},   {Kind::Expand, "R1"}, {Kind::Junc, "J1"},   {Kind::Tee, "T1"},
        {Kind::Vessel, "V1"},
    };
    // Makes the table cover the whole list of equipment kinds: a kind added there fails here until
    // it has a row.
    ASSERT_EQ(std::size(cases), EquipKinds().size());
    for (const Case& c : cases) {
        const std::string word(KindWord(c.kind));
        // Changes the template first, so the values found in the new item can only have come from
        // it.
        OnEquip(c.kind, 0, [](auto& r) {
            r.Color = 0x123456;
            r.Ikon.Rot = 270;
        });
        // Cleared again for each kind, since the previous add has already set it.
        gDirty = kFalse;
        const int32_t n = Equip_Add(c.kind, 0, 1249, -51);
        ASSERT_EQ(n, 1) << word;
        EXPECT_EQ(KindCount(c.kind), 1) << word;
        OnEquip(c.kind, n, [&](auto& r) {
            EXPECT_EQ(r.Number, c.number) << word;
            EXPECT_EQ(r.Color, 0x123456) << word << " copied";
            EXPECT_EQ(r.Ikon.Rot, 270) << word << " copied";
            EXPECT_EQ(r.Sel, -1) << word << " selected";
        });
        const PortRec* anchor = AnchorPort(c.kind, n);
        ASSERT_NE(anchor, nullptr);
        // The point 1249, -51 lands on the grid at 1200, -100. Cutting toward zero would have
        // turned -51 into 0.
        EXPECT_FLOAT_EQ(anchor->X, 1200) << word;
        EXPECT_FLOAT_EQ(anchor->Y, -100) << word;
        EXPECT_EQ(gDirty, kTrue) << word;
    }
    // A multi-port item stands on inlet 1.
    EXPECT_FLOAT_EQ(gVessel[1].NozIn[1].X, 1200);
    EXPECT_FLOAT_EQ(gVessel[1].NozOut[1].X, 0) << "other ports wait for the next redraw";
    EXPECT_FLOAT_EQ(gJunc[1].NozIn[1].X, 1200);
    EXPECT_FLOAT_EQ(gFeed[1].Noz.X, 1200);
}

TEST_F(EquipEditTest, APastedCopyTakesItsNumberFromTheTemplate) {
    gGridSize = 0;  // no grid: the point is kept
    Equip_Add(Kind::Valve, 0, 100, 100);
    Equip_Add(Kind::Valve, 0, 200, 200);
    // Edited away from the usual pattern to show that the copy does not inherit it: the new item
    // gets the prefix CV and its own index, 3, while the other fields come from item 2.
    gValve[2].Number = "FV-7";
    gValve[2].Type2 = "Angle";
    gValve[2].Ikon.FlipX = -1;
    gValve[2].NozOut.Line = 4;
    // With the source's flag at 0, the -1 found in the copy must have been set by the add and not
    // copied.
    gValve[2].Sel = 0;
    const int32_t n = Equip_Add(Kind::Valve, 2, 512.5f, 33.3f);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(gValve[3].Number, "CV3");
    EXPECT_EQ(gValve[3].Type2, "Angle");
    EXPECT_EQ(gValve[3].Ikon.FlipX, -1);
    EXPECT_EQ(gValve[3].NozOut.Line, 4) << "the caller sets the copy's connections";
    EXPECT_FLOAT_EQ(gValve[3].NozIn.X, 512.5f);
    EXPECT_FLOAT_EQ(gValve[3].NozIn.Y, 33.3f);
    EXPECT_EQ(gValve[3].Sel, -1);
    EXPECT_EQ(gValve[2].Sel, 0) << "the source keeps its flag";
}

// A full kind is refused with a message and a return of 0, and the project stays unmodified. A bad
// source or a kind that is not equipment throws instead, and the counts stay as they were.
TEST_F(EquipEditTest, AddRefusesPastTheCountLimitAndBadSources) {
    ResizeKind(Kind::Junc, kMaxItemCount);
    gDirty = kFalse;
    EXPECT_EQ(Equip_Add(Kind::Junc, 0, 0, 0), 0);
    EXPECT_EQ(nJunc, kMaxItemCount);
    EXPECT_EQ(gJunc.size(), static_cast<size_t>(kMaxItemCount) + 1);
    EXPECT_EQ(gDirty, kFalse);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "Error = 6 : Overflow. Press OK to continue.");

    // One below the limit still adds.
    ResizeKind(Kind::Junc, kMaxItemCount - 1);
    EXPECT_EQ(Equip_Add(Kind::Junc, 0, 0, 0), kMaxItemCount);

    EXPECT_THROW(Equip_Add(Kind::Feed, 1, 0, 0), RtError) << "no feed 1 to copy";
    EXPECT_THROW(Equip_Add(Kind::Pipe, 0, 0, 0), RtError) << "pipes are added by their tool";
    EXPECT_EQ(nFeed, 0);
    EXPECT_EQ(nPipe, 0);
}

TEST_F(EquipEditTest, DeleteMovesTheLastItemAndRepairsNpshSources) {
    for (int i = 0; i < 5; ++i) Equip_Add(Kind::Feed, 0, 0, 0);
    for (int i = 0; i < 3; ++i) Equip_Add(Kind::Vessel, 0, 0, 0);
    for (int i = 0; i < 4; ++i) Equip_Add(Kind::Pump, 0, 0, 0);
    // The references cover the possible outcomes: one to the last item follows it to its new
    // index, one to the deleted item becomes 0, and others stay.
    gPump[1].NPSHTank = 5;  // follows feed 5 into the hole
    gPump[2].NPSHTank = 2;  // loses its source
    gPump[3].NPSHTank = 3;  // untouched
    gPump[0].NPSHTank = 5;  // the template too
    gPump[1].NPSHVes = 3;
    gPump[1].NPSHNoz = 2;
    gPump[4].NPSHVes = 1;
    gPump[4].NPSHNoz = 3;
    gFeed[5].Name = "fifth";
    gDirty = kFalse;

    Equip_Delete(Kind::Feed, 2);
    EXPECT_EQ(nFeed, 4);
    EXPECT_EQ(gFeed.size(), 5u);
    EXPECT_EQ(gFeed[2].Name, "fifth");
    // The number travels with the item, so index and number now differ: the feeds read F1, F5, F3,
    // F4. The later add gets index 5, finds F5 in use and takes F6.
    EXPECT_EQ(gFeed[2].Number, "F5");
    EXPECT_EQ(gPump[1].NPSHTank, 2);
    EXPECT_EQ(gPump[2].NPSHTank, 0);
    EXPECT_EQ(gPump[3].NPSHTank, 3);
    EXPECT_EQ(gPump[0].NPSHTank, 2);
    EXPECT_EQ(gDirty, kTrue);

    // Deleting the last vessel: the pump on it loses its source, the nozzle stays.
    Equip_Delete(Kind::Vessel, 3);
    // Here the deleted item is itself the last, so nothing moves and the reference must become 0
    // instead of following it.
    EXPECT_EQ(gPump[1].NPSHVes, 0);
    EXPECT_EQ(gPump[1].NPSHNoz, 2);
    EXPECT_EQ(gPump[4].NPSHVes, 1);
    Equip_Delete(Kind::Vessel, 1);  // vessel 2 moves to 1
    // Vessel 2 now sits at index 1, but the pump referred to the deleted vessel, so it must not
    // pick up the newcomer.
    EXPECT_EQ(gPump[4].NPSHVes, 0);
    EXPECT_EQ(gPump[4].NPSHNoz, 3);
    EXPECT_EQ(gVessel[1].Number, "V2");

    // Down to the template only.
    Equip_Delete(Kind::Vessel, 1);
    EXPECT_EQ(nVessel, 0);
    EXPECT_EQ(gVessel.size(), 1u);

    // The next add tries its own index, finds it taken, and goes on.
    EXPECT_EQ(gFeed[Equip_Add(Kind::Feed, 0, 0, 0)].Number, "F6");

    // Index 0 is the template and cannot be deleted; 6 is one past the five feeds present.
    EXPECT_THROW(Equip_Delete(Kind::Feed, 0), RtError);
    EXPECT_THROW(Equip_Delete(Kind::Feed, 6), RtError);
    EXPECT_EQ(nFeed, 5);
}

}  // namespace
}  // namespace nolv
