// The tags of pipes and equipment: which lines show in each mode under each view flag, their
// order and their exact texts in the Metric and British unit sets.
#include <functional>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "model/globals.h"
#include "on_equip.h"
#include "shared/units.h"
#include "ui/drawing/dwg_edit.h"
#include "ui/drawing/dwg_pipes.h"
#include "ui/drawing/dwg_tools.h"
#include "ui/drawing/equip_edit.h"
#include "ui/drawing/equip_kinds.h"
#include "ui/shared/shown_results.h"

namespace nolv {
namespace {

using Op = RecordingTarget::Op;
using Lines = std::vector<std::string>;

// SetUp turns off each flag listed here, so a case shows the lines of the flags it turns on
// itself. The flags are globals: one left out of this list would stay on after the case that set
// it and add lines to later tags.
int32_t* const kViewFlags[] = {
    &ViewPipeDia,  &ViewFlow,       &ViewPres,       &ViewTempIn,  &ViewTempOut, &ViewPresIn,
    &ViewPresOut,  &ViewLFIn,       &ViewLFOut,      &ViewTotDen,  &ViewTotVisc, &ViewLiqDen,
    &ViewLiqVisc,  &ViewVapDen,     &ViewVapMw,      &ViewVapVisc, &ViewVapZ,    &ViewVapK,
    &ViewPipeSch,  &ViewPipeLen,    &ViewPipeK,      &ViewPipeLD,  &ViewPipeE,   &ViewPipeSF,
    &ViewPipeElev, &ViewLiqVolFlow, &ViewVapVolFlow, &ViewVelIn,   &ViewVelOut,  &ViewVelAvg,
    &ViewdPL,      &ViewdP,         &ViewElev,       &ViewCv,      &ViewBeta,    &ViewNPSH,
    &ViewRegimes,  &ViewLock,       &ViewFT,         &ViewRefLine, &ViewRe,      &ViewdPperm,
    &ViewOmega,    &ViewLevel,      &ViewDuty};

// Draws one item's tag on the recording canvas and hands back the printed texts in drawing order,
// so a test compares whole tags rather than single lines.
class TagsTest : public DrawingTest {
  protected:
    // Also called by hand in the table loops below, once per case, so it has to undo whatever the
    // case before it did to the flags and the unit set.
    void SetUp() override {
        DrawingTest::SetUp();
        for (int32_t* f : kViewFlags) *f = kFalse;
        Use("Metric");
    }
    // The unit set is global and holds until the next SetUp, which puts Metric back. Call it after
    // SetUp, not before.
    static void Use(const char* set) {
        std::string s = set;
        SetUnitSet(s);
    }
    // The texts the item's draw printed on the canvas.
    // A fault raised by a tag ends it; the lines printed before stay.
    Lines Drawn(Kind k, const std::string& mode) {
        // Texts reads everything on the canvas, so strokes of an earlier draw would be counted as
        // lines of this tag.
        canvas_.strokes.clear();
        try {
            // The item number is fixed at 1. A test that wants another item's tag has to move its
            // record into place 1 first.
            Dwg_DrawEquip(kTargetCanvas, k, 1, mode);
        } catch (const RtError&) {
        }
        return Texts();
    }
    // Takes the pipe's number, unlike Drawn, and swallows a tag's fault in the same way, so an
    // empty result can mean either no lines or a fault before the first one.
    Lines PipeTag(int32_t i, const std::string& mode) {
        canvas_.strokes.clear();
        try {
            Dwg_PipeTag(kTargetCanvas, i, mode);
        } catch (const RtError&) {
        }
        return Texts();
    }
    // Item 1 of a kind without the input texts its template brings.
    static void ClearInputs(Kind k) {
        // The lambda is compiled once per record type. Each requires test keeps its line for
        // records that have the field and drops it for the others, so a renamed field is skipped
        // without a compile error and its template text would then turn up in the tags.
        OnEquip(k, 1, [](auto& r) {
            if constexpr (requires { r.Pin.Input; }) r.Pin.Input.clear();
            if constexpr (requires { r.Pout.Input; }) r.Pout.Input.clear();
            if constexpr (requires { r.DP.Input; }) r.DP.Input.clear();
            if constexpr (requires { r.Cv.Input; }) r.Cv.Input.clear();
            if constexpr (requires { r.Open.Input; }) r.Open.Input.clear();
            // Here K is the input text itself. A record whose K has no clear() is passed over.
            if constexpr (requires { r.K.clear(); }) r.K.clear();
            if constexpr (requires { r.PRat.Input; }) r.PRat.Input.clear();
            if constexpr (requires { r.QAct.Input; }) r.QAct.Input.clear();
            if constexpr (requires { r.Beta.Input; }) r.Beta.Input.clear();
            if constexpr (requires { r.Bore.Input; }) r.Bore.Input.clear();
            if constexpr (requires { r.RatDP.clear(); }) r.RatDP.clear();
            if constexpr (requires { r.Pres.Input; }) r.Pres.Input.clear();
        });
    }
    Lines Texts() const {
        Lines out;
        for (const auto& s : canvas_.Of(Op::Text)) out.push_back(s.text);
        return out;
    }
};

// One row of the equipment table. The setup runs after the item is added and its inputs are
// cleared, and it touches record 1 of the kind's array.
struct EquipCase {
    const char* name;
    Kind kind;
    const char* units;
    const char* mode;
    std::function<void()> setup;  // fills record 1 and the flags
    Lines lines;                  // after the number line
};

// Edits item 1 of an array, now or as a case's setup.
template <class V, class F>
void Edit(V& v, F f) {
    f(v[1]);
}
template <class V, class F>
std::function<void()> Set(V& v, F f) {
    // The table is built before any item is added, so v[1] must be looked up when the setup runs.
    // The array is held by reference for that reason; the edit is copied, since the caller's
    // lambda is gone by then.
    return [&v, f] { f(v[1]); };
}

// Records hold the same metric numbers under both unit sets and the conversion happens in the tag:
// an input of 100 reads P=100 in Metric terms and P=14.5 in British. Each case lists the full tag,
// so an extra line fails it just as a missing one does.
TEST_F(TagsTest, EquipmentLinesByKindModeAndFlags) {
    const EquipCase cases[] = {
        {"feed input keeps empty case entries",
         Kind::Feed,
         "Metric",
         "Input",
         Set(gFeed, [](FeedRec& r) { r.Pin.Input = "350;;400"; }),
         {"P=350;;400"}},
        {"feed input in psig",
         Kind::Feed,
         "British",
         "Input",
         Set(gFeed,
             [](FeedRec& r) {
                 // Input texts are converted too, not just results: 100 kPa is 14.5 psi and a
                 // difference of 10 kPa is 1.45 psi.
                 r.Pin.Input = "100";
                 r.DP.Input = "10";
             }),
         {"P=14.5", "dP=1.45"}},
        {"feed results: pressures and grouped elevation",
         Kind::Feed,
         "Metric",
         "Result",
         [] {
             ViewPres = ViewElev = kTrue;
             Edit(gFeed, [](FeedRec& r) {
                 r.Pin.Calc = 350;
                 // A pressure of zero is a result like another and prints as Po=0.
                 r.Pout.Calc = 0;
                 r.Elev = 1234.56;
             });
         },
         {"P=350", "Po=0", "Elev=1,234.6"}},
        {"feed results in feet",
         Kind::Feed,
         "British",
         "Result",
         [] {
             ViewElev = ViewLevel = kTrue;
             Edit(gFeed, [](FeedRec& r) {
                 // 10 m is 32.8 ft, 2 m is 6.56 ft and 1000 kg/m3 is 62.4 lb/ft3, each cut to
                 // three significant digits.
                 r.Elev = 10;
                 r.Level.Level.Calc = 2;
                 r.Level.Den = 1000;
             });
         },
         {"Elev=32.8", "Lev=6.56", "LevDen=62.4"}},
        {"hidden label hides results only",
         Kind::Feed,
         "Metric",
         "Result",
         [] {
             ViewPres = kTrue;
             // The number line stays even with the label hidden, because the loop expects it in
             // front of each case's lines.
             Edit(gFeed, [](FeedRec& r) { r.Ikon.LblShow = kFalse; });
         },
         {}},
        {"hidden label keeps inputs",
         Kind::Prod,
         "Metric",
         "Input",
         Set(gProd,
             [](FeedRec& r) {
                 r.Ikon.LblShow = kFalse;
                 // For a product the P line comes from Pout, where a feed takes it from Pin. The
                 // text "0" counts as an input; an empty text would give no line.
                 r.Pout.Input = "0";
                 r.DP.Input = "5";
             }),
         {"P=0", "dP=5.0"}},
        {"empty mode is the number alone",
         Kind::Prod,
         "Metric",
         "",
         [] {
             // A result flag and an input text are both set, so a line of either mode would show
             // up here.
             ViewPres = kTrue;
             Edit(gProd, [](FeedRec& r) { r.Pout.Input = "0"; });
         },
         {}},
        {"valve Cv needs the opening too",
         Kind::Valve,
         "Metric",
         "Input",
         Set(gValve,
             [](ValveRec& r) {
                 r.Pin.Input = "500";
                 r.Cv.Input = "12";
                 // Without an opening the Cv line is dropped, but the tag goes on: K still
                 // follows.
                 r.Open.Input = "";
                 r.K = "2.5";
             }),
         {"Pi=500", "K=2.5"}},
        {"valve Cv and opening",
         Kind::Valve,
         "Metric",
         "Input",
         Set(gValve,
             [](ValveRec& r) {
                 r.Cv.Input = "12";
                 // Each entry of a per-case list is formatted on its own, so 50;60 becomes
                 // 50.0;60.0.
                 r.Open.Input = "50;60";
             }),
         {"Cv=12.0", "Open=50.0;60.0"}},
        {"valve results in table order",
         Kind::Valve,
         "Metric",
         "Result",
         [] {
             ViewCv = ViewdPperm = ViewOmega = kTrue;
             // RefLine below is an index into the pipes, so pipe 1 has to exist before the tag is
             // drawn. Its number is given blanks to show that the tag trims them.
             AddItem(Kind::Pipe, 0);
             gPipe[1].Number = "  L-7 ";
             Edit(gValve, [](ValveRec& r) {
                 r.RefLine = 1;
                 // On a valve the permanent drop is labelled dPinlet, where a reducer prints the
                 // same field as dPperm.
                 r.DPPerm = 12.5;
                 r.Cv.Calc = 40;
                 r.Open.Calc = 55;
                 r.Omega.Calc = 0;
                 r.Nds = 1;
             });
         },
         {"dPref=L-7", "dPinlet=12.5", "Cv=40.0", "Open=55.0", "w=0", "N=1.0"}},
        {"check valve input is always its L/D",
         Kind::Check,
         "Metric",
         "Input",
         Set(gCheck, [](CheckRec& r) { r.LD = 50; }),
         {"L/D=50.0"}},
        {"check valve elevation is not grouped",
         Kind::Check,
         "Metric",
         "Result",
         [] {
             ViewElev = kTrue;
             // The same elevation on a feed reads 1,234.6 with a thousands separator. The two
             // formats differ by kind, so sharing one between them would break a case.
             Edit(gCheck, [](CheckRec& r) { r.Elev = 1234.56; });
         },
         {"Elev=1234.6"}},
        {"pump dP from the curve",
         Kind::Pump,
         "Metric",
         "Input",
         Set(gPump, [](PumpRec& r) { r.DP.Input = "c"; }),
         {"dP=C"}},
        {"pump per-case curve text",
         Kind::Pump,
         "Metric",
         "Input",
         Set(gPump, [](PumpRec& r) { r.DP.Input = "C;C"; }),
         {"dP=C;C"}},
        {"pump NPSH from a vessel",
         Kind::Pump,
         "Metric",
         "Result",
         [] {
             ViewNPSH = kTrue;
             // NPSHVes = 1 points at this vessel, whose number becomes the NPSH= line.
             Vessel_Add(0, 5000, 5000);
             gVessel[1].Number = "V-3";
             Edit(gPump, [](PumpRec& r) {
                 r.NPSHVes = 1;
                 // 5.25 lies exactly between two tenths and shows as 5.3: ties round away from
                 // zero, whereas printf's usual rounding to even would give 5.2.
                 r.NPSHA.Calc = 5.25;
                 r.NPSHR.Calc = 3;
             });
         },
         {"NPSH=V-3", "NPSHA=5.3", "NPSHR=3.0"}},
        {"pump NPSH without a source",
         Kind::Pump,
         "British",
         "Result",
         [] {
             ViewNPSH = kTrue;
             // No vessel is named, so the NPSH= line is missing. 3 m is 9.8 ft, and the required
             // head still prints at zero.
             Edit(gPump, [](PumpRec& r) { r.NPSHA.Calc = 3; });
         },
         {"NPSHA=9.8", "NPSHR=0.0"}},
        {"compressor ratio and volume",
         Kind::Comp,
         "British",
         "Input",
         Set(gComp,
             [](CompRec& r) {
                 r.PRat.Input = "2.5";
                 // 1000 m3/h is 35,315 ft3/h, or 589 ft3/min. The ratio has no unit and stays 2.5.
                 r.QAct.Input = "1000";
             }),
         {"Pr=2.5", "Vol=589"}},
        {"orifice beta before bore",
         Kind::FO,
         "Metric",
         "Input",
         Set(gFO,
             [](FORec& r) {
                 // With both texts given, beta wins and the bore is not shown. 0.65432 is cut to
                 // three decimals.
                 r.Beta.Input = "0.65432";
                 r.Bore.Input = "0.05";
             }),
         {"B=0.654"}},
        {"orifice bore in mm",
         Kind::FO,
         "Metric",
         "Input",
         Set(gFO, [](FORec& r) { r.Bore.Input = "0.05"; }),
         {"Bore=50.0"}},
        {"orifice beta result",
         Kind::FO,
         "Metric",
         "Result",
         [] {
             ViewBeta = kTrue;
             Edit(gFO, [](FORec& r) { r.Beta.Calc = 0.65; });
         },
         {"B=0.65"}},
        {"exchanger rating dP and K",
         Kind::HX,
         "Metric",
         "Input",
         Set(gHX,
             [](HXRec& r) {
                 r.RatDP = "20";
                 // Blanks around the number are accepted, so " 3 " reads as 3.0.
                 r.K = " 3 ";
             }),
         {"dPr=20.0", "K=3.0"}},
        {"exchanger K that is no number ends the tag",
         Kind::HX,
         "Metric",
         "Input",
         Set(gHX,
             [](HXRec& r) {
                 r.DP.Input = "7";
                 r.RatDP = "20";
                 // A per-case list is no single number for K, so reading it raises an error. The
                 // dPr line is lost with it, although "20" is valid: the fault comes before that
                 // line is printed, and just dP=7.0 remains.
                 r.K = "1;2";
             }),
         {"dP=7.0"}},
        {"exchanger elevations and duty",
         Kind::HX,
         "Metric",
         "Result",
         [] {
             ViewElev = ViewDuty = kTrue;
             Edit(gHX, [](HXRec& r) {
                 r.NozIn.RelElev = 1.25;
                 r.NozOut.RelElev = -2;
                 // Duty is shown in millions, so 2.5e6 prints as 2.5.
                 r.Q.Calc = 2.5e6;
             });
         },
         {"Elevi=1.3", "Elevo=-2.0", "Q=2.5"}},
        {"misc K and L/D",
         Kind::Misc,
         "Metric",
         "Input",
         Set(gMisc,
             [](MiscRec& r) {
                 r.K = "5";
                 // Both values share one line, K first. A zero L/D prints as a bare 0, not 0.0,
                 // and in the next case an L/D without a K gives no line.
                 r.LD = "0";
             }),
         {"K+L/D=5.0+0"}},
        {"misc without K shows no K line",
         Kind::Misc,
         "Metric",
         "Input",
         Set(gMisc, [](MiscRec& r) { r.LD = "30"; }),
         {}},
        {"reducer input is fixed", Kind::Expand, "Metric", "Input", [] {}, {"K=Calc"}},
        {"reducer results",
         Kind::Expand,
         "Metric",
         "Result",
         [] {
             ViewPres = ViewdP = ViewdPperm = kTrue;
             Edit(gExpand, [](ExpandRec& r) {
                 r.Pin.Calc = 200;
                 // The two pressures need one flag, ViewPres, while the drop and the permanent
                 // drop each have their own.
                 r.Pout.Calc = 190;
                 r.DP.Calc = 10;
                 r.DPPerm = 4;
             });
         },
         {"Pi=200", "Po=190", "dP=10.0", "dPperm=4.0"}},
        {"vessel split fractions",
         Kind::Vessel,
         "Metric",
         "Input",
         Set(gVessel,
             [](VesselRec& r) {
                 r.WSpec = kTrue;
                 r.VF.Calc = 0.5;
                 r.LLF.Calc = 1;
                 // A fraction of zero is printed as 0.0, not left out.
                 r.HLF.Calc = 0;
             }),
         {"xv=0.5", "xl=1.0", "xh=0.0"}},
        {"vessel shows the layers that are there",
         Kind::Vessel,
         "Metric",
         "Result",
         [] {
             ViewLevel = kTrue;
             Edit(gVessel, [](VesselRec& r) {
                 r.LevL.Level.Calc = 2;
                 r.LevL.Den = 800;
                 // A layer with a level of zero loses both its level and its density line. Here
                 // zero means the layer is absent, unlike the zero pressures above.
                 r.LevH.Level.Calc = 0;
             });
         },
         {"LLev=2.0", "LLevDen=800"}},
        {"tee has no input lines", Kind::Tee, "Metric", "Input", [] { ViewPres = kTrue; }, {}},
        {"tee pressures per connection",
         Kind::Tee,
         "British",
         "Result",
         [] {
             ViewPres = kTrue;
             // Entry 0 is not one of the three connections. 999 is put there so that a tag
             // counting from 0 would show a wrong P1; 100, 200 and 300 kPa give 14.5, 29.0 and
             // 43.5 psi.
             Edit(gTee, [](TeeRec& r) { r.Pres = {999, 100, 200, 300}; });
         },
         {"P1=14.5", "P2=29.0", "P3=43.5"}},
        {"junction elevation is its first inlet's",
         Kind::Junc,
         "Metric",
         "Result",
         [] {
             ViewElev = kTrue;
             // Inlets count from 1, so NozIn[1] is the first.
             Edit(gJunc, [](JuncRec& r) { r.NozIn[1].RelElev = 3; });
         },
         {"Elev=3.0"}},
    };
    for (const EquipCase& c : cases) {
        // The order of the next steps matters: SetUp resets to Metric before the case picks its
        // units, the item must exist before it is edited, and the template's inputs go before the
        // case writes its own.
        SetUp();
        Use(c.units);
        Equip_Add(c.kind, 0, 3000, 3000);
        // Eleven characters, one more than the tag prints, so the number line ends at TAG-123456.
        OnEquip(c.kind, 1, [](auto& r) { r.Number = "TAG-1234567"; });
        ClearInputs(c.kind);
        c.setup();
        Lines want{"TAG-123456"};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Drawn(c.kind, c.mode), want) << c.name;
    }
}

// The lines hang from the box's first X and second Y plus the label offsets, and each further line
// lies 180 lower: the third is at y + 360.
TEST_F(TagsTest, TagStacksUnderTheBoxAtTheLabelOffsets) {
    Valve_Add(0, 3000, 3000);
    ClearInputs(Kind::Valve);
    gValve[1].Number = "";
    gValve[1].Ikon.LblX = -200;
    gValve[1].Ikon.LblY = 100;
    gValve[1].Pin.Input = "1";
    gValve[1].Pout.Input = "2";
    Drawn(Kind::Valve, "Input");
    const auto texts = canvas_.Of(Op::Text);
    // Number, Pi and Po. An assert, because texts[0] is read below and would not exist on an empty
    // canvas.
    ASSERT_EQ(texts.size(), 3u);
    const float x = gValve[1].Box1.X - 200;
    const float y = gValve[1].Box2.Y + 100;
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FLOAT_EQ(texts[i].x1, x);
        EXPECT_FLOAT_EQ(texts[i].y1, y + 180 * static_cast<float>(i)) << "one line apart";
    }
    EXPECT_EQ(texts[0].text, "") << "an empty number still takes its line";
}

// Unlike an equipment case, the lines here are the whole tag: a pipe's tag has no number line, so
// an empty list means nothing is printed.
struct PipeCase {
    const char* name;
    const char* units;
    const char* mode;
    std::function<void(PipeRec&)> setup;
    Lines lines;
};

// Flows are held in t/h and shown in kg/h or lb/h, so an input of 1 reads 1,000 or 2,205. Pipe 2
// is the one drawn; pipe 1 is there to be referred to.
TEST_F(TagsTest, PipeLinesByModeAndFlags) {
    const PipeCase cases[] = {
        {"input flow per case",
         "Metric",
         "Input",
         [](PipeRec& p) { p.Tot.Flow.Input = "10;;e"; },
         {"W=10,000;;E"}},
        {"input flow in lb/h",
         "British",
         "Input",
         [](PipeRec& p) { p.Tot.Flow.Input = "1"; },
         {"W=2,205"}},
        {"input without a flow",
         "Metric",
         "Input",
         [](PipeRec& p) {
             // The flag and the temperature would matter to a result tag. In input mode a pipe has
             // its flow text or nothing.
             ViewFlow = kTrue;
             p.TempIn = 50;
         },
         {}},
        {"hidden label hides results",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewFlow = kTrue;
             p.Ikon.LblShow = kFalse;
         },
         {}},
        {"no mode no tag", "Metric", "", [](PipeRec& p) { p.Tot.Flow.Input = "1"; }, {}},
        {"all liquid shows the liquid flow",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewFlow = kTrue;
             // A liquid fraction of 1 leaves out the vapour line altogether.
             p.LFAvg = 1;
             p.Liq.Flow = 12.5;
         },
         {"Wl=12,500"}},
        {"no flow and mostly vapour shows the vapour line",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewFlow = kTrue;
             // Neither phase has a flow, yet the tag keeps one line. The fraction of 0.3 picks
             // vapour for it.
             p.LFAvg = 0.3;
         },
         {"Wv=0"}},
        {"two-phase shows both",
         "British",
         "Result",
         [](PipeRec& p) {
             ViewFlow = kTrue;
             p.LFAvg = 0.5;
             p.Liq.Flow = 1;
             p.Vap.Flow = 2;
         },
         {"Wl=2,205", "Wv=4,409"}},
        {"pressures and signed permanent drop",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewdP = ViewdPperm = ViewPresIn = kTrue;
             p.PresIn = 100;
             // dP is inlet minus outlet, 100 - 120 = -20. The outlet itself is not printed, as its
             // flag is off.
             p.PresOut = 120;
             p.DPFric = 20;
             // The friction drop is held as a positive 20, and the backward flow gives the
             // permanent drop its minus sign.
             p.Tot.Flow.Calc = -3;
         },
         {"Pi=100", "dP=-20.0", "dPperm=-20.0"}},
        {"temperatures in F",
         "British",
         "Result",
         [](PipeRec& p) {
             ViewTempIn = ViewTempOut = kTrue;
             p.TempIn = 100;
             // -40 is the same in Celsius and Fahrenheit, which checks the offset as well as the
             // factor.
             p.TempOut = -40;
         },
         {"Ti=212", "To=-40"}},
        {"inside diameter with its unit",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewPipeDia = ViewPipeSch = kTrue;
             // With the schedule "ID" the tag gives the inside diameter, 0.1541 m as 154.1mm. With
             // a real schedule, as in the next case, it gives the nominal size in inches, even in
             // Metric.
             p.Geom.Sch = "ID";
             p.Geom.ID.Calc = 0.1541;
         },
         {"ID=154.1mm", "Sch=ID"}},
        {"nominal size with an inch mark",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewPipeDia = ViewPipeLen = kTrue;
             p.Geom.Sch = "40";
             p.Geom.Dia.Calc = "6";
             p.Geom.Len = 120.4;
         },
         {"D=6\"", "L=120"}},
        {"reference, regimes, lock and flash types",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewRefLine = ViewRegimes = ViewLock = ViewFT = kTrue;
             p.RefLine = 1;
             p.Strm = " S1 ";
             // The other four regimes stay unset and still print their labels with nothing after
             // them.
             p.RegH1 = "Slug";
             p.Lock = kTrue;
             p.FTIn = 2;
         },
         {"Ref=L-1", "Sim=S1", "Hor1=Slug", "Hor2=", "VerUp1=", "VerUp2=", "VerDn=", "Lock=Y",
          "FTi=2", "FTo=0"}},
        {"a reference to no pipe ends the tag there",
         "Metric",
         "Result",
         [](PipeRec& p) {
             ViewRefLine = ViewLock = kTrue;
             // Two pipes exist, so 9 names none of them and looking it up raises an error. The
             // reference comes before the lock line, so nothing at all is printed.
             p.RefLine = 9;
         },
         {}},
        {"densities and velocity in British units",
         "British",
         "Result",
         [](PipeRec& p) {
             ViewLiqDen = ViewVelAvg = ViewRe = kTrue;
             p.Liq.DenAvg = 1000;
             p.VelAvg = 1;
             // Printed with two digits and a bare two-digit exponent, 1.2E05, without the plus
             // sign printf would add.
             p.Re = 123456;
         },
         {"LiqDen=62.4", "V=3.28", "Re=1.2E05"}},
    };
    for (const PipeCase& c : cases) {
        SetUp();
        Use(c.units);
        AddItem(Kind::Pipe, 0);
        AddItem(Kind::Pipe, 0);
        gPipe[1].Number = "L-1";
        PipeRec& p = gPipe[2];
        // Cases set the flow they need, so a text brought along by the new pipe must not show in
        // the others.
        p.Tot.Flow.Input.clear();
        p.Ikon.LblShow = kTrue;
        // One bend and two points give the pipe a single straight run for the tag to sit on.
        p.Bend = 1;
        p.Pt[0] = {1000, 1000, 0};
        p.Pt[1] = {3000, 1000, 0};
        c.setup(p);
        EXPECT_EQ(PipeTag(2, c.mode), c.lines) << c.name;
    }
}

// After a run the records hold results; an item placed, drawn or pasted since holds copies of
// what it was made from: its result tags show no values until a run solves a case again.
TEST_F(TagsTest, ItemsAddedSinceTheRunShowNoResultsUntilTheNextSolvedRun) {
    ViewPres = ViewdP = ViewFlow = kTrue;
    Pump_Add(0, 3000, 3000);
    gPump[1].Pin.Calc = 100;
    // The size of this tag is the measure for pumps 2 to 4 further down, which carry the same
    // flags.
    const Lines solved = Drawn(Kind::Pump, "Result");
    ASSERT_GT(solved.size(), 1u) << "the pump shows its results";
    // Added before any run: as every other item, it shows what it holds.
    gResultsCase = 0;
    Pump_Add(0, 6000, 3000);
    // With no solved case there are no results to tell apart, so the item is not marked.
    EXPECT_FALSE(gPump[2].Ikon.NoResults);
    gResultsCase = 1;  // a run solved case 1
    Pump_Add(0, 9000, 3000);
    Dwg_PipeAdd(0);
    Dwg_DeselectAll();
    // Just pump 1 is selected, so the paste adds one pump, number 4, that carries a copy of its
    // solved pressure.
    gPump[1].Sel = kTrue;
    Dwg_Copy();
    Dwg_Paste();
    ASSERT_EQ(nPump, 4);
    // Pump i's tag, drawn in the place of pump 1.
    auto tagOf = [&](int32_t i) {
        // Drawn always takes item 1, so the records trade places for the draw and are swapped back
        // afterwards to keep the later numbering right.
        std::swap(gPump[1], gPump[static_cast<size_t>(i)]);
        Lines l = Drawn(Kind::Pump, "Result");
        std::swap(gPump[1], gPump[static_cast<size_t>(i)]);
        return l;
    };
    for (const int32_t added : {3, 4}) {
        const Lines l = tagOf(added);
        // The number still shows; what is held back is the result lines.
        EXPECT_EQ(l, Lines{gPump[static_cast<size_t>(added)].Number}) << "pump " << added;
    }
    // The drawn pipe: no result lines until its results are its own.
    PipeRec& p = gPipe[1];
    p.Ikon.LblShow = kTrue;
    p.Bend = 1;
    p.Pt[0] = {1000, 1000, 0};
    p.Pt[1] = {3000, 1000, 0};
    EXPECT_EQ(PipeTag(1, "Result"), Lines{});
    // Pump 2 was added before the run and was never marked, so it shows results even now.
    EXPECT_EQ(tagOf(2).size(), solved.size());
    // Stands for the end of a solved run: it lifts the marks, so the added pumps and the drawn
    // pipe show values again.
    NoteItemsSolved();
    EXPECT_EQ(tagOf(3).size(), solved.size());
    EXPECT_EQ(tagOf(4).size(), solved.size());
    EXPECT_FALSE(PipeTag(1, "Result").empty());
    // A global, put back so that later tests start as if nothing had been solved.
    gResultsCase = 0;
}

}  // namespace
}  // namespace nolv
