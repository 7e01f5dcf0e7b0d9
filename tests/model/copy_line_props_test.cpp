#include "model/copy_line_props.h"

#include <gtest/gtest.h>

#include "model/kinds.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "platform/host.h"

namespace nolv {
namespace {

class CopyLinePropsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        for (int i = 0; i < 3; ++i) AddItem(Kind::Pipe);
        // Taken only after the last AddItem, because growing gPipe could move its records and
        // leave an earlier reference dangling.
        PipeRec& s = gPipe[1];
        s.Number = "SRC";
        s.Name = "source";
        for (int k = 1; k <= kMaxComp; ++k) s.XTot[k] = k / 100.0;
        // Entry 0 lies outside the 1 to kMaxComp range filled above. It must not travel with the
        // composition, so ExpectOwnFields wants 0 on the target, not 9.
        s.XTot[0] = 9;
        s.XIn[1] = 0.7;
        s.OutIn = 0;
        s.RefLine = 3;
        s.PresIn = 500;
        s.TempOut = 80;
        s.LFAvg = 0.5;
        s.HIn = 10;
        s.SOut = 2;
        s.FTIn = 3;
        s.Geom.Q.Input = "T";
        s.Geom.UI.Input = "";
        s.Geom.TAmb = 30;
        s.Geom.QPip1 = 0.5;
        s.Geom.TSur = 40;
        s.Tot.Flow.Input = "12";
        s.Tot.Flow.Calc = 12;
        s.Liq.DenIn = 800;
        s.Vap.MWIn = 20;
        s.Geom.Mat = "SS";
        s.Geom.Dia = {"", "6"};
        s.Geom.ID = {"0.15", 0.15};
        s.Geom.IDH = {"0.1", 0.1};
        s.Geom.Sch = "ID";
        s.Geom.Len = 55;
        s.Geom.Fac = 1.2;
        s.SElev = 3;
        s.SizVelMin = 1;
        s.SizOpt = "Min";
        s.Geom.Fit.Count[1] = 2;
        s.Geom.Fit.FitName[2] = "Custom";
        s.Geom.Fit.FitK = 7;
        // From here on the source differs on purpose from what ExpectOwnFields expects of a
        // target, such as DAmb 0 against 1, QNTU 2 against 1 and Eqn.Number 3 against 1. A stray
        // copy then shows up.
        s.Geom.DAmb = 0;
        s.Geom.QNTU = 2;
        s.Psat.Input = "100";
        s.Eqn.Number = 3;
        s.Notes = "notes";
        s.Files[0] = "a.pdf";
        s.Pt[1].X = 500;
        s.Bend = 1;
        // Gives the target a hydraulic diameter other than the source's "0.1", so that keeping it
        // can be told from copying it.
        gPipe[2].Geom.IDH = {"0.2", 0.2};
    }

    // Whether each group of line t arrived from the source.
    static bool GotComp(const PipeRec& t) { return t.XTot[30] == 0.3; }
    static bool GotCond(const PipeRec& t) {
        // True only when all these fields match, so one field missed by the copy is enough to turn
        // the result false.
        return t.RefLine == 3 && t.OutIn == 0 && t.PresIn == 500 && t.TempOut == 80 &&
               t.LFAvg == 0.5 && t.HIn == 10 && t.SOut == 2 && t.FTIn == 3 &&
               t.Geom.Q.Input == "T" && t.Geom.UI.Input.empty() && t.Geom.TAmb == 30 &&
               t.Geom.QPip1 == 0.5 && t.Geom.TSur == 40;
    }
    static bool GotProp(const PipeRec& t) {
        return t.Tot.Flow.Input == "12" && t.Tot.Flow.Calc == 12 && t.Liq.DenIn == 800 &&
               t.Vap.MWIn == 20;
    }
    static bool GotPipe(const PipeRec& t) {
        return t.Geom.Mat == "SS" && t.Geom.Dia.Calc == "6" && t.Geom.ID.Input == "0.15" &&
               t.Geom.Sch == "ID" && t.Geom.Len == 55 && t.Geom.Fac == 1.2 && t.SElev == 3 &&
               t.SizVelMin == 1 && t.SizOpt == "Min";
    }
    static bool GotFit(const PipeRec& t) {
        // The name is compared through Trimmed(), so padding in the stored text does not matter.
        return t.Geom.Fit.Count[1] == 2 && t.Geom.Fit.FitName[2].Trimmed() == "Custom" &&
               t.Geom.Fit.FitK == 7;
    }
    // Fields no group copies keep the target's own values.
    static void ExpectOwnFields(const PipeRec& t, int i) {
        EXPECT_EQ(t.Number, "L" + std::to_string(i));
        EXPECT_EQ(t.Name, "Pipe");
        EXPECT_EQ(t.XTot[0], 0);
        EXPECT_EQ(t.XIn[1], 0);
        EXPECT_EQ(t.Geom.DAmb, 1);
        EXPECT_EQ(t.Geom.QNTU, 1);
        EXPECT_EQ(t.Psat.Input, "");
        EXPECT_EQ(t.Eqn.Number, 1);
        EXPECT_EQ(t.Notes, "");
        EXPECT_EQ(t.Files[0], "");
        EXPECT_EQ(t.Bend, 0);
        EXPECT_EQ(t.Pt[1].X, 0);
    }
};

TEST_F(CopyLinePropsTest, EachGroupCopiesItsFieldsOnly) {
    // No group, five single bits, the pair 5 = 1 + 4, and 31 = 1 + 2 + 4 + 8 + 16 for all of them
    // together.
    for (int32_t flags : {0, 1, 2, 4, 8, 16, 5, 31}) {
        SetUp();
        CopyLineProps(flags, 1, {0, 0, -1, 0});
        const PipeRec& t = gPipe[2];
        SCOPED_TRACE(flags);
        EXPECT_EQ(GotComp(t), (flags & kCopyComp) != 0);
        EXPECT_EQ(GotCond(t), (flags & kCopyCond) != 0);
        EXPECT_EQ(GotProp(t), (flags & kCopyProp) != 0);
        EXPECT_EQ(GotPipe(t), (flags & kCopyPipe) != 0);
        EXPECT_EQ(GotFit(t), (flags & kCopyFittings) != 0);
        ExpectOwnFields(t, 2);
        // The hydraulic diameter is never copied, even with the "ID" schedule.
        EXPECT_EQ(t.Geom.IDH.Input, "0.2");
        // Untargeted lines stay as they were.
        EXPECT_FALSE(GotComp(gPipe[3]) || GotPipe(gPipe[3]));
        EXPECT_EQ(gPipe[0].Geom.Mat, "Steel");
    }
}

TEST_F(CopyLinePropsTest, AllTargetsIncludingTheSourceAndTheTemplateWhenAsked) {
    CopyLineProps(kCopyAll, 1, {0, -1, -1, -1});
    EXPECT_EQ(gPipe[1].Number, "SRC");  // the source stays itself
    EXPECT_TRUE(GotPipe(gPipe[2]) && GotPipe(gPipe[3]));
    EXPECT_EQ(gPipe[0].Geom.Mat, "Steel");

    // The template may be the source, and a caller may target it.
    CopyLineProps(kCopyPipe, 0, {0, 0, 0, 1});
    EXPECT_EQ(gPipe[3].Geom.Mat, "Steel");
    CopyLineProps(kCopyPipe, 2, {1, 0, 0, 0});
    EXPECT_EQ(gPipe[0].Geom.Mat, "SS");
}

TEST_F(CopyLinePropsTest, CopiesShareNothingWithTheSource) {
    CopyLineProps(kCopyAll, 1, {0, 0, 1, 0});
    gPipe[1].Tot.Flow.Input = "99";
    gPipe[1].Geom.Fit.FitName[2] = "Changed";
    EXPECT_EQ(gPipe[2].Tot.Flow.Input, "12");
    EXPECT_EQ(gPipe[2].Geom.Fit.FitName[2].Trimmed(), "Custom");
}

TEST_F(CopyLinePropsTest, BadSourceOrShortTargetsCopyNothingOutOfRange) {
    // Four records make 0 to 3 the valid sources; 4 is the first index past the end and -1 the
    // first below it.
    CopyLineProps(kCopyAll, 4, {0, 1, 1, 1});
    CopyLineProps(kCopyAll, -1, {0, 1, 1, 1});
    EXPECT_FALSE(GotPipe(gPipe[2]));
    CopyLineProps(kCopyAll, 1, {0, 0, 1});  // shorter than the line count
    EXPECT_TRUE(GotPipe(gPipe[2]));
    EXPECT_FALSE(GotPipe(gPipe[3]));
    CopyLineProps(kCopyAll, 1, {});
    CopyLineProps(kCopyAll, 1, {0, 0, 0, 0, 1, 1});  // longer: extra entries ignored
    EXPECT_EQ(gPipe.size(), 4u);
}

TEST_F(CopyLinePropsTest, ImportFromLineAsksFirst) {
    ScriptedHost h;
    ScopedHost scope(h);
    gPipe[3].Name = "target";
    // The script supplies the answer to the coming question. After No the target must be
    // untouched.
    h.script = {MsgAnswer::No};
    EXPECT_FALSE(ImportFromLine(1, 3));
    EXPECT_FALSE(GotPipe(gPipe[3]));
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text,
              "Line import is irreversible and replaces current entries.\r\n"
              "From : SRC - source\r\nTo : L3 - target\r\nContinue ?");
    EXPECT_EQ(h.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(h.messages[0].icon, MsgIcon::Question);

    h.script = {MsgAnswer::Yes};
    EXPECT_TRUE(ImportFromLine(1, 3));
    const PipeRec& t = gPipe[3];
    EXPECT_TRUE(GotComp(t) && GotCond(t) && GotProp(t) && GotPipe(t) && GotFit(t));
    ExpectOwnFields(gPipe[2], 2);
    EXPECT_EQ(t.Name, "target");
    EXPECT_TRUE(GotProp(gPipe[1]));
    EXPECT_FALSE(GotProp(gPipe[2]));

    // The empty first entry of the list, or a line that is not there, asks nothing.
    EXPECT_FALSE(ImportFromLine(0, 3));
    EXPECT_FALSE(ImportFromLine(5, 3));
    // One question was refused and one accepted; the two calls above added none.
    EXPECT_EQ(h.messages.size(), 2u);
}

}  // namespace
}  // namespace nolv
