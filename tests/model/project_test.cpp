// Adding, numbering, deleting, pasting and recolouring items of the project arrays, and the
// kind-generic reads of an item.

#include "model/project.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "model/feed_rec.h"
#include "model/globals.h"
#include "model/item_reads.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/rt_error.h"

namespace nolv {
namespace {

class ProjectTest : public ::testing::Test {
  protected:
    void SetUp() override { NewProject(); }

    // n lines named after their index, so a moved record is easy to recognise.
    static void AddPipes(int n) {
        for (int i = 0; i < n; ++i) {
            int32_t j = AddItem(Kind::Pipe);
            gPipe[j].Name = "line " + std::to_string(j);
        }
    }
};

TEST_F(ProjectTest, NewItemsCopyTheTemplateAndTakeTheFirstFreeNumber) {
    int32_t a = AddItem(Kind::Valve);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(gValve[1].Number, "CV1");
    EXPECT_EQ(gValve[1].Open.Input, "100");
    EXPECT_EQ(gValve[1].Cv.Input, "");
    EXPECT_EQ(nValve, 1);
    ASSERT_EQ(gValve.size(), 2u);

    // A user may type any number: with CV1 and CV3 a third valve tries 3, then takes 4.
    AddItem(Kind::Valve);
    gValve[2].Number = " CV3 ";  // compared trimmed
    EXPECT_EQ(gValve[AddItem(Kind::Valve)].Number, "CV4");

    // Numbers are per kind: feeds and products count separately.
    EXPECT_EQ(gFeed[AddItem(Kind::Feed)].Number, "F1");
    EXPECT_EQ(gProd[AddItem(Kind::Prod)].Number, "TK1");
    // Case-sensitive comparison.
    gProd[1].Number = "tk2";
    EXPECT_EQ(gProd[AddItem(Kind::Prod)].Number, "TK2");
    // Symbols have no number.
    EXPECT_EQ(AddItem(Kind::Symbol), 1);
    EXPECT_EQ(nSymbol, 1);
}

TEST_F(ProjectTest, AddFromARecordOutsideTheKindFails) {
    EXPECT_THROW(AddItem(Kind::Pump, 1), RtError);
    EXPECT_THROW(AddItem(Kind::Pump, -1), RtError);
    EXPECT_EQ(nPump, 0);
    EXPECT_EQ(gPump.size(), 1u);
}

TEST_F(ProjectTest, DeletingALineRenumbersEveryLineReference) {
    AddPipes(5);
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = 5;
    gValve[v].NozOut.Line = 3;
    gValve[v].RefLine = 5;
    gValve[0].RefLine = 3;
    int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = 5;
    int32_t j = AddItem(Kind::Junc);
    gJunc[j].NozIn[2].Line = 3;
    gJunc[j].NozOut[4].Line = 5;
    int32_t ve = AddItem(Kind::Vessel);
    gVessel[ve].NozOut[1].Line = 5;
    int32_t t = AddItem(Kind::Tee);
    gTee[t].NozIn[1].Line = 3;
    gTee[t].NozOut[2].Line = 5;
    gTee[t].CLine = 3;
    gTee[t].MLine = 5;
    gTee[t].BLine = 1;
    for (Kind k :
         {Kind::Check, Kind::Pump, Kind::Comp, Kind::FO, Kind::HX, Kind::Misc, Kind::Expand}) {
        WithKind(k, [&](Kind, auto& arr, int32_t&) {
            if constexpr (requires { arr[0].NozIn.Line; }) {
                int32_t i = AddItem(k);
                arr[i].NozIn.Line = 5;
                arr[i].NozOut.Line = 3;
            }
        });
    }
    gPipe[0].RefLine = 5;
    gPipe[1].RefLine = 3;
    gPipe[5].RefLine = 5;  // the moved line refers to itself

    DeleteItem(Kind::Pipe, 3);

    EXPECT_EQ(nPipe, 4);
    ASSERT_EQ(gPipe.size(), 5u);
    EXPECT_EQ(gPipe[3].Name, "line 5");
    EXPECT_EQ(gPipe[3].RefLine, 3);
    EXPECT_EQ(gPipe[0].RefLine, 3);
    EXPECT_EQ(gPipe[1].RefLine, 0);
    EXPECT_EQ(gValve[v].NozIn.Line, 3);
    EXPECT_EQ(gValve[v].NozOut.Line, 0);
    EXPECT_EQ(gValve[v].RefLine, 3);
    EXPECT_EQ(gValve[0].RefLine, 0);
    EXPECT_EQ(gFeed[f].Noz.Line, 3);
    EXPECT_EQ(gJunc[j].NozIn[2].Line, 0);
    EXPECT_EQ(gJunc[j].NozOut[4].Line, 3);
    EXPECT_EQ(gVessel[ve].NozOut[1].Line, 3);
    EXPECT_EQ(gTee[t].NozIn[1].Line, 0);
    EXPECT_EQ(gTee[t].NozOut[2].Line, 3);
    EXPECT_EQ(gTee[t].CLine, 0);
    EXPECT_EQ(gTee[t].MLine, 3);
    EXPECT_EQ(gTee[t].BLine, 1);
    for (Kind k :
         {Kind::Check, Kind::Pump, Kind::Comp, Kind::FO, Kind::HX, Kind::Misc, Kind::Expand}) {
        WithKind(k, [&](Kind, auto& arr, int32_t&) {
            if constexpr (requires { arr[0].NozIn.Line; }) {
                EXPECT_EQ(arr[1].NozIn.Line, 3) << KindWord(k);
                EXPECT_EQ(arr[1].NozOut.Line, 0) << KindWord(k);
            }
        });
    }
}

TEST_F(ProjectTest, DeletingTheLastItemOnlyClearsItsReferences) {
    AddPipes(3);
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = 3;
    gValve[v].NozOut.Line = 2;
    DeleteItem(Kind::Pipe, 3);
    EXPECT_EQ(nPipe, 2);
    EXPECT_EQ(gPipe[1].Name, "line 1");
    EXPECT_EQ(gPipe[2].Name, "line 2");
    EXPECT_EQ(gValve[v].NozIn.Line, 0);
    EXPECT_EQ(gValve[v].NozOut.Line, 2);

    DeleteItem(Kind::Valve, 1);
    EXPECT_EQ(nValve, 0);
    EXPECT_EQ(gValve.size(), 1u);
    EXPECT_EQ(gValve[0].Number, "CV");
}

TEST_F(ProjectTest, DeletingAFeedOrVesselRenumbersPumpNpshSources) {
    for (int i = 0; i < 3; ++i) {
        AddItem(Kind::Feed);
        AddItem(Kind::Vessel);
    }
    for (int i = 0; i < 3; ++i) AddItem(Kind::Pump);
    gPump[0].NPSHTank = 3;
    gPump[1].NPSHTank = 2;
    gPump[2].NPSHTank = 3;
    gPump[3].NPSHVes = 3;
    gPump[2].NPSHVes = 2;

    DeleteItem(Kind::Feed, 2);
    EXPECT_EQ(gPump[0].NPSHTank, 2);  // the template follows too
    EXPECT_EQ(gPump[1].NPSHTank, 0);
    EXPECT_EQ(gPump[2].NPSHTank, 2);
    EXPECT_EQ(gPump[3].NPSHVes, 3);  // vessels untouched by a feed deletion

    DeleteItem(Kind::Vessel, 2);
    EXPECT_EQ(gPump[3].NPSHVes, 2);
    EXPECT_EQ(gPump[2].NPSHVes, 0);

    // A product is not an NPSH source.
    AddItem(Kind::Prod);
    AddItem(Kind::Prod);
    DeleteItem(Kind::Prod, 1);
    EXPECT_EQ(gPump[0].NPSHTank, 2);
}

TEST_F(ProjectTest, DeleteOutsideTheKindFails) {
    AddPipes(2);
    EXPECT_THROW(DeleteItem(Kind::Pipe, 0), RtError);
    EXPECT_THROW(DeleteItem(Kind::Pipe, 3), RtError);
    EXPECT_EQ(nPipe, 2);
}

TEST_F(ProjectTest, PasteConnectsCopiesToCopiedLinesOnly) {
    AddPipes(3);
    gPipe[3].RefLine = 2;  // copied line referring to an uncopied line
    int32_t v = AddItem(Kind::Valve);
    gValve[v].NozIn.Line = 1;
    gValve[v].NozOut.Line = 2;
    gValve[v].RefLine = 2;
    int32_t t = AddItem(Kind::Tee);
    gTee[t].NozIn[1].Line = 3;
    gTee[t].NozOut[1].Line = 2;
    gTee[t].CLine = 3;
    gTee[t].MLine = 2;
    int32_t unmarked = AddItem(Kind::Valve);
    gValve[unmarked].NozIn.Line = 1;

    gPipe[1].CopyMark = -1;
    gPipe[3].CopyMark = -1;
    gValve[v].CopyMark = -1;
    gTee[t].CopyMark = -1;

    auto added = PasteMarked();

    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0], (std::pair<Kind, int32_t>{Kind::Pipe, 4}));
    EXPECT_EQ(added[1], (std::pair<Kind, int32_t>{Kind::Pipe, 5}));
    EXPECT_EQ(added[2], (std::pair<Kind, int32_t>{Kind::Valve, 3}));
    EXPECT_EQ(added[3], (std::pair<Kind, int32_t>{Kind::Tee, 2}));
    EXPECT_EQ(nPipe, 5);
    EXPECT_EQ(gPipe[4].Name, "line 1");
    EXPECT_EQ(gPipe[4].Number, "L4");
    EXPECT_EQ(gPipe[5].Name, "line 3");
    EXPECT_EQ(gPipe[5].RefLine, 2);  // line 2 was not copied: keeps the source's reference

    const ValveRec& vc = gValve[3];
    EXPECT_EQ(vc.NozIn.Line, 4);   // line 1 was copied to 4
    EXPECT_EQ(vc.NozOut.Line, 0);  // line 2 was not copied
    EXPECT_EQ(vc.RefLine, 2);
    const TeeRec& tc = gTee[2];
    EXPECT_EQ(tc.NozIn[1].Line, 5);
    EXPECT_EQ(tc.NozOut[1].Line, 0);
    EXPECT_EQ(tc.CLine, 5);
    EXPECT_EQ(tc.MLine, 0);

    // Sources stay as they were and marked; copies are unmarked.
    EXPECT_EQ(gValve[v].NozIn.Line, 1);
    EXPECT_EQ(gPipe[1].CopyMark, -1);
    EXPECT_EQ(gValve[v].CopyMark, -1);
    EXPECT_EQ(gTee[t].CopyMark, -1);
    EXPECT_EQ(gPipe[4].CopyMark, 0);
    EXPECT_EQ(vc.CopyMark, 0);
    EXPECT_EQ(gValve[unmarked].CopyMark, 0);
}

TEST_F(ProjectTest, PastedReferenceLineFollowsACopiedLine) {
    AddPipes(2);
    gPipe[2].RefLine = 1;
    int32_t v = AddItem(Kind::Valve);
    gValve[v].RefLine = 2;
    gPipe[1].CopyMark = -1;
    gPipe[2].CopyMark = -1;
    gValve[v].CopyMark = -1;
    PasteMarked();
    EXPECT_EQ(gPipe[4].RefLine, 3);
    EXPECT_EQ(gValve[2].RefLine, 4);
}

TEST_F(ProjectTest, ResetColorRestoresTheTemplateColour) {
    AddPipes(2);
    AddItem(Kind::Pump);
    AddItem(Kind::Vessel);
    gPipe[1].Color = ColourOnError;
    gPipe[2].Color = ColourOnEdit;
    gPump[1].Color = ColourOnError;
    gVessel[1].Color = ColourOnError;
    gVessel[0].Color = 0x123456;  // an edited template colour is what items get back

    ResetColor(ColourOnError);
    EXPECT_EQ(gPipe[1].Color, ColourOnStart);
    EXPECT_EQ(gPipe[2].Color, ColourOnEdit);
    EXPECT_EQ(gPump[1].Color, ColourOnStart);
    EXPECT_EQ(gVessel[1].Color, 0x123456);

    ResetColor(-1);
    EXPECT_EQ(gPipe[2].Color, ColourOnStart);
}

TEST_F(ProjectTest, LoadCountCopiesTheTemplateOverEveryRecord) {
    gValve[0].Name = "from file";
    AddItem(Kind::Valve);
    gValve[1].Name = "old";
    LoadKindCount(Kind::Valve, 3);
    EXPECT_EQ(nValve, 3);
    ASSERT_EQ(gValve.size(), 4u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(gValve[i].Name, "from file");

    ResizeKind(Kind::Valve, 1);
    EXPECT_EQ(nValve, 1);
    EXPECT_EQ(gValve.size(), 2u);
    ResizeKind(Kind::Valve, -4);
    EXPECT_EQ(nValve, 0);
    EXPECT_EQ(gValve[0].Name, "from file");
}

TEST(KindWords, RoundTripAndUnknown) {
    for (int i = 0; i < kKindCount; ++i) {
        Kind k = static_cast<Kind>(i), back = Kind::Pipe;
        ASSERT_TRUE(KindFromWord(KindWord(k), back));
        EXPECT_EQ(back, k);
    }
    EXPECT_EQ(KindWord(Kind::Junc), "Split");
    EXPECT_EQ(KindWord(Kind::Prod), "Product");
    Kind k;
    EXPECT_FALSE(KindFromWord("pipe", k));
}

// The kind-generic reads and writers: each names the member of the item's own record, a kind
// without the member gives nullptr, and an index outside the kind's array is refused.
// The members of record i as the record itself holds them.
struct Members {
    const std::string* number;
    int32_t* colour;
    int32_t* sel;
    IkonRec* ikon;
};

template <class R>
Members Of(RecordArray<R>& v, int32_t i) {
    R& r = v[static_cast<size_t>(i)];
    return {&r.Number, &r.Color, &r.Sel, &r.Ikon};
}

// Every kind with the members, each with its own array named directly.
const std::vector<std::pair<Kind, std::function<Members(int32_t)>>> kNumbered = {
    {Kind::Pipe, [](int32_t i) { return Of(gPipe, i); }},
    {Kind::Feed, [](int32_t i) { return Of(gFeed, i); }},
    {Kind::Prod, [](int32_t i) { return Of(gProd, i); }},
    {Kind::Valve, [](int32_t i) { return Of(gValve, i); }},
    {Kind::Check, [](int32_t i) { return Of(gCheck, i); }},
    {Kind::Pump, [](int32_t i) { return Of(gPump, i); }},
    {Kind::Comp, [](int32_t i) { return Of(gComp, i); }},
    {Kind::FO, [](int32_t i) { return Of(gFO, i); }},
    {Kind::HX, [](int32_t i) { return Of(gHX, i); }},
    {Kind::Misc, [](int32_t i) { return Of(gMisc, i); }},
    {Kind::Expand, [](int32_t i) { return Of(gExpand, i); }},
    {Kind::Junc, [](int32_t i) { return Of(gJunc, i); }},
    {Kind::Tee, [](int32_t i) { return Of(gTee, i); }},
    {Kind::Vessel, [](int32_t i) { return Of(gVessel, i); }},
};

class ItemReadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        for (Kind k : kAllKinds) {
            AddItem(k);
            AddItem(k);
        }
    }
};

TEST_F(ItemReadsTest, EachReadNamesTheRecordsOwnMember) {
    ASSERT_EQ(kNumbered.size() + 1, static_cast<size_t>(kKindCount));  // the symbols below
    for (const auto& [kind, members] : kNumbered) {
        SCOPED_TRACE(std::string(KindWord(kind)));
        for (int32_t i : {0, 1, 2}) {
            const Members m = members(i);
            EXPECT_EQ(ItemNumber(kind, i), m.number);
            SetItemColour(kind, i, 0x100 + i);
            EXPECT_EQ(*m.colour, 0x100 + i);
            *m.colour = 0x200 + i;
            EXPECT_EQ(ItemColour(kind, i), 0x200 + i);
            EXPECT_EQ(ItemSel(kind, i), m.sel);
            EXPECT_EQ(ItemSelToWrite(kind, i), m.sel);
            EXPECT_EQ(ItemIkon(kind, i), m.ikon);
            EXPECT_EQ(ItemIkonToWrite(kind, i), m.ikon);
        }
        EXPECT_EQ(KindRecords(kind), 3);
    }
    // A symbol has a colour and nothing else of these.
    SetItemColour(Kind::Symbol, 2, 0x123);
    EXPECT_EQ(gSymbol[2].Color, 0x123);
    EXPECT_EQ(ItemColour(Kind::Symbol, 2), 0x123);
    EXPECT_EQ(ItemNumber(Kind::Symbol, 2), nullptr);
    EXPECT_EQ(ItemSel(Kind::Symbol, 2), nullptr);
    EXPECT_EQ(ItemSelToWrite(Kind::Symbol, 2), nullptr);
    EXPECT_EQ(ItemIkon(Kind::Symbol, 2), nullptr);
    EXPECT_EQ(ItemIkonToWrite(Kind::Symbol, 2), nullptr);
}

TEST_F(ItemReadsTest, AnIndexOutsideTheArrayIsRefused) {
    // The array holds the template and items 1..2: index 2 is the last one read, 3 and -1
    // raise fault 9, for every read and every kind.
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(std::string(KindWord(kind)));
        EXPECT_NO_THROW(ItemColour(kind, 2));
        const std::function<void(int32_t)> reads[] = {
            [kind](int32_t i) { ItemNumber(kind, i); },
            [kind](int32_t i) { ItemColour(kind, i); },
            [kind](int32_t i) { ItemSel(kind, i); },
            [kind](int32_t i) { ItemIkon(kind, i); },
            [kind](int32_t i) { SetItemColour(kind, i, 0); },
            [kind](int32_t i) { ItemSelToWrite(kind, i); },
            [kind](int32_t i) { ItemIkonToWrite(kind, i); },
            [kind](int32_t i) {
                ForEachItemPort(kind, i, [](PortSide, int32_t, const PortRec&) {});
            },
            [kind](int32_t i) {
                ForEachItemPortToWrite(kind, i, [](PortSide, int32_t, PortRec&) {});
            },
        };
        for (const auto& read : reads) {
            for (int32_t bad : {-1, 3}) {
                try {
                    read(bad);
                    ADD_FAILURE() << "index " << bad << " was read";
                } catch (const RtError& e) {
                    EXPECT_EQ(e.number(), kErrSubscript);
                }
            }
        }
    }
}

TEST_F(ItemReadsTest, PortsComeSideBySideInTheirArraysOrder) {
    struct Seen {
        PortSide side;
        int32_t slot;
        const PortRec* port;
    };
    // What the read visits, once the writer was found to visit the same ports in the same order.
    const auto visit = [](Kind kind, int32_t i) {
        std::vector<Seen> seen, written;
        ForEachItemPort(kind, i, [&](PortSide side, int32_t slot, const PortRec& p) {
            seen.push_back({side, slot, &p});
        });
        ForEachItemPortToWrite(kind, i, [&](PortSide side, int32_t slot, PortRec& p) {
            written.push_back({side, slot, &p});
        });
        EXPECT_EQ(seen.size(), written.size());
        for (size_t n = 0; n < seen.size() && n < written.size(); ++n)
            EXPECT_TRUE(seen[n].side == written[n].side && seen[n].slot == written[n].slot &&
                        seen[n].port == written[n].port);
        return seen;
    };
    const auto expectSeen = [](const std::vector<Seen>& got, const std::vector<Seen>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t n = 0; n < got.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(got[n].side, want[n].side);
            EXPECT_EQ(got[n].slot, want[n].slot);
            EXPECT_EQ(got[n].port, want[n].port);
        }
    };
    expectSeen(visit(Kind::Pipe, 1), {});
    expectSeen(visit(Kind::Symbol, 1), {});
    expectSeen(visit(Kind::Prod, 2), {{PortSide::Only, -1, &gProd[2].Noz}});
    expectSeen(visit(Kind::Pump, 1),
               {{PortSide::In, -1, &gPump[1].NozIn}, {PortSide::Out, -1, &gPump[1].NozOut}});
    std::vector<Seen> tee;
    for (int32_t z = 0; z < 4; ++z) tee.push_back({PortSide::In, z, &gTee[2].NozIn[z]});
    for (int32_t z = 0; z < 4; ++z) tee.push_back({PortSide::Out, z, &gTee[2].NozOut[z]});
    expectSeen(visit(Kind::Tee, 2), tee);
    // The same ports, in the same order, as the record's own visit finds them.
    std::vector<PortRec*> own;
    ForEachPort(gVessel[1], [&](PortRec& p) { own.push_back(&p); });
    const std::vector<Seen> vessel = visit(Kind::Vessel, 1);
    ASSERT_EQ(vessel.size(), own.size());
    for (size_t n = 0; n < own.size(); ++n) EXPECT_EQ(vessel[n].port, own[n]);
}

}  // namespace
}  // namespace nolv
