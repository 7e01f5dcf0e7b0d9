// Selection flags by kind word and the unique item numbers.
#include <string>

#include "drawing_fixture.h"
#include "on_equip.h"
#include "ui/drawing/dwg_numbers.h"
#include "ui/drawing/dwg_select.h"

namespace nolv {
namespace {

// Dwg_SelectFlag takes a kind word, an index, a part (-1 for the whole item), a mode and a flag.
// Setting takes the flag's value from the last argument; reading writes it there.
class SelectTest : public DrawingTest {};

// With Bend 3, setting the whole pipe reaches its own flag and points 0 to 3; the slots past the
// last point stay clear.
TEST_F(SelectTest, PipesSetWholeUpToTheirLastPoint) {
    AddItem(Kind::Pipe);
    gPipe[1].Bend = 3;
    int32_t on = -1;
    Dwg_SelectFlag("Pipe", 1, -1, kSelSet, on);
    EXPECT_EQ(gPipe[1].Sel, -1);
    for (int p = 0; p <= kPipeMaxPt; ++p)
        EXPECT_EQ(gPipe[1].Pt[p].Sel, p <= 3 ? -1 : 0) << "point " << p;

    int32_t off = 0;
    Dwg_SelectFlag("Pipe", 1, 2, kSelSet, off);  // one point only
    EXPECT_EQ(gPipe[1].Pt[2].Sel, 0);
    EXPECT_EQ(gPipe[1].Sel, -1);
    // Neither flag value is 5, so the 0 afterwards shows that the read wrote it.
    int32_t v = 5;
    Dwg_SelectFlag("Pipe", 1, 2, kSelRead, v);
    EXPECT_EQ(v, 0);
    // The whole reads as the pipe's own flag, which stays set although point 2 is now clear.
    Dwg_SelectFlag("Pipe", 1, -1, kSelRead, v);
    EXPECT_EQ(v, -1);
}

TEST_F(SelectTest, SymbolsBySideAndEquipmentWhole) {
    AddItem(Kind::Symbol);
    // Part 1 sets point 1 alone, parts 0 and -1 set both points, and a part that does not exist
    // sets neither.
    struct Case {
        int32_t part;
        int32_t want0, want1;
    } sets[] = {{1, 0, -1}, {0, -1, -1}, {-1, -1, -1}, {5, 0, 0}};
    for (const Case& c : sets) {
        gSymbol[1].Pt[0].Sel = gSymbol[1].Pt[1].Sel = 0;
        int32_t on = -1;
        Dwg_SelectFlag("Symbol", 1, c.part, kSelSet, on);
        EXPECT_EQ(gSymbol[1].Pt[0].Sel, c.want0) << "part " << c.part;
        EXPECT_EQ(gSymbol[1].Pt[1].Sel, c.want1) << "part " << c.part;
    }
    // Read whole: point 0, even when only point 1 is selected.
    gSymbol[1].Pt[0].Sel = 0;
    gSymbol[1].Pt[1].Sel = -1;
    int32_t v = 7;
    Dwg_SelectFlag("Symbol", 1, -1, kSelRead, v);
    EXPECT_EQ(v, 0);
    Dwg_SelectFlag("Symbol", 1, 1, kSelRead, v);
    EXPECT_EQ(v, -1);

    // Equipment ignores the part; every kind word reaches its own array.
    for (const char* word : {"Feed", "Product", "Valve", "Check", "Pump", "Comp", "FO", "HX",
                             "Misc", "Expand", "Split", "Tee", "Vessel"}) {
        Kind k{};
        ASSERT_TRUE(KindFromWord(word, k));
        AddItem(k);
        int32_t on = -1;
        // Part 7 exists on no equipment, and the flag is set all the same.
        Dwg_SelectFlag(word, 1, 7, kSelSet, on);
        int32_t got = 0;
        Dwg_SelectFlag(word, 1, -1, kSelRead, got);
        EXPECT_EQ(got, -1) << word;
        OnEquip(k, 1, [&](auto& r) { EXPECT_EQ(r.Sel, -1) << word; });
        OnEquip(k, 0, [&](auto& r) { EXPECT_EQ(r.Sel, 0) << word << " template"; });
    }
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(SelectTest, OtherModesUnknownWordsAndIndexesChangeNothing) {
    AddItem(Kind::Feed);
    // 42 is no flag value, so it shows that neither an unknown mode nor a bad index writes to the
    // argument.
    int32_t v = 42;
    Dwg_SelectFlag("Feed", 1, -1, 5, v);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(gFeed[1].Sel, 0);
    Dwg_SelectFlag("Feed", 2, -1, kSelSet, v);  // no feed 2
    Dwg_SelectFlag("Feed", -1, -1, kSelRead, v);
    EXPECT_EQ(v, 42);
    Dwg_SelectFlag("Pipe", 0, 11, kSelSet, v);  // no point 11
    EXPECT_TRUE(host_.messages.empty());

    // Bad modes and indexes pass in silence; a word that names no kind is reported.
    Dwg_SelectFlag("Line", 1, -1, kSelSet, v);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, "No equipment to select.");
}

class NumbersTest : public DrawingTest {};

TEST_F(NumbersTest, NumbersAreUniquePerKindTrimmedAndCaseSensitive) {
    for (int i = 0; i < 3; ++i) AddItem(Kind::Feed);  // F1 F2 F3
    gFeed[2].Number = " F9 ";
    gFeed[3].Number = "   ";
    AddItem(Kind::Pipe);  // L1
    // `own` is the index of the record being edited, which is left out of the comparison. Feed 1
    // may keep "F1", but feed 2 may not take it. With 0, 99 or -4 no feed is left out. An empty
    // number counts like any other: the blank one of feed 3 makes it taken for the rest, while a
    // vessel may have it, as there are no vessels.
    struct Case {
        const char* word;
        const char* number;
        int32_t own;
        bool valid;
    } cases[] = {
        {"Feed", "F1", 0, false},   {"Feed", " F1", 0, false}, {"Feed", "F1 ", 2, false},
        {"Feed", "F1", 1, true},    {"Feed", "f1", 0, true},   {"Feed", "F9", 0, false},
        {"Feed", "F9", 2, true},    {"Feed", "", 0, false},    {"Feed", " ", 3, true},
        {"Feed", "F", 0, true},     {"Feed", "F1", 99, false}, {"Feed", "F1", -4, false},
        {"Product", "F1", 0, true}, {"Pipe", "L1", 0, false},  {"Pipe", "F1", 0, true},
        {"Vessel", "", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumIsValid(c.word, c.number, c.own), c.valid)
            << c.word << " '" << c.number << "' own " << c.own;
    EXPECT_TRUE(host_.messages.empty());
    // The template never takes part.
    gFeed[0].Number = "F2";
    // Feed 2 was renamed to F9 above, so F2 is now held by the template alone.
    EXPECT_TRUE(NumIsValid("Feed", "F2", 0));
}

// Symbols have no numbers, and "feed" fails because words are matched by case. The answer is still
// true, so the caller is not held up.
TEST_F(NumbersTest, WordsWithoutNumbersAreReportedAndPass) {
    for (const char* word : {"Symbol", "feed", "Line"}) {
        host_.messages.clear();
        EXPECT_TRUE(NumIsValid(word, "X", 0)) << word;
        ASSERT_EQ(host_.messages.size(), 1u) << word;
        EXPECT_EQ(host_.messages[0].text, "Error! Unexpected equipment in NumIsValid.");
    }
}

// The counter is both the first number tried and the index of the record left out. From 4, CV4 is
// held by valve 3 and CV5 by valve 1, which gives CV6.
TEST_F(NumbersTest, NextNumberCountsUpFromTheIndex) {
    for (int i = 0; i < 3; ++i) AddItem(Kind::Valve);
    gValve[3].Number = "CV4";
    gValve[1].Number = "CV5";
    struct Case {
        const char* prefix;
        int32_t counter;
        const char* want;
    } cases[] = {
        {"CV", 3, "CV3"},                    // the record itself is skipped
        {"CV", 2, "CV2"}, {"CV", 4, "CV6"},  // 4 and 5 taken by others
        {"CV", 1, "CV1"}, {"XV", 4, "XV4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dwg_NextNumber("Valve", c.prefix, c.counter), c.want)
            << c.prefix << " " << c.counter;

    // A new junction 201 whose first 200 candidates the others hold: the search passes
    // them all and ends.
    ResizeKind(Kind::Junc, 201);
    // These are J201 to J400, exactly the first 200 numbers tried from 201. A search that gave up
    // sooner would return one already in use.
    for (int i = 1; i <= 200; ++i) gJunc[i].Number = "J" + std::to_string(200 + i);
    EXPECT_EQ(Dwg_NextNumber("Split", "J", 201), "J401");
}

}  // namespace
}  // namespace nolv
