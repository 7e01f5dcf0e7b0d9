/*
 * Drives the stream import dialog through its widgets and checks the globals it leaves behind: the
 * stored choices, gImportStream, gImportFlags, the project text and the run log. Simulator imports
 * run against a FakeSource handed out by the stream source factory, so a test fills a map, clicks
 * cmdOK1 and reads the result. File imports run against a project file that FrmImportFileTest
 * writes into the temp folder, and are judged by comparing the serialized project line by line
 * before and after. Both kinds share global state, which is why the fixtures reset it before each
 * test.
 */
#include "ui/dialogs/databases/frm_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <sstream>

#include "model/feed_rec.h"
#include "model/kinds.h"
#include "model/line_reads.h"
#include "platform/file_io.h"
#include "platform/rt_error.h"
#include "platform/run_context.h"
#include "shared/run_log.h"
#include "support/fill_project.h"
#include "support/line_setup.h"
#include "thermo/density.h"
#include "thermo/transport.h"
#include "ui/dialogs/databases/db_fixture.h"
#include "ui/dialogs/databases/stream_source.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Splits at LF only, so a CR stays at the end of its line and a final line break adds no empty
// entry: "a\r\nb\r\n" gives "a\r" and "b\r". Comparisons with literal lines must therefore include
// the "\r".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
}

// A simulator case or simulation file held in maps; a path that is not there fails as a call
// on the outside object would.
class FakeSource : public StreamSource {
  public:
    // The bar is part of the key even when the unit is empty, as in
    // "fluid.VapourPhase.CpCvValue|". Units are compared exactly, so "cp" and "cP" are different
    // keys.
    std::map<std::string, double> values;  // "path|unit" or "PROPERTY|PHASE"
    std::vector<int> phases;
    bool hasCase = true;
    // Holds the connection calls in the order they came. ShowCase, the phase queries and the value
    // reads leave no entry, so a test can compare the whole list without naming each read.
    std::vector<std::string> calls;

    void CreateApplication(const std::string& progId) override { calls.push_back(progId); }
    bool OpenCase(const std::string& file) override {
        calls.push_back("case:" + file);
        return hasCase;
    }
    void ShowCase() override {}
    void ConnectStream(const std::string& name) override { calls.push_back("stream:" + name); }
    double Value(const std::string& path, const std::string& unit) override {
        auto it = values.find(path + "|" + unit);
        // Erasing a key is how a test makes one particular read fail. The line after this one
        // relies on Raise not returning, because the end iterator must not be dereferenced.
        if (it == values.end()) Raise(kErrInvalidCall, path);
        return it->second;
    }
    int PhaseCount() override { return static_cast<int>(phases.size()); }
    // The index is zero-based and not checked, so it has to stay below PhaseCount().
    int PhaseType(int i) override { return phases[static_cast<size_t>(i)]; }
    void OpenFile(const std::string& file) override { calls.push_back("file:" + file); }
    void FileStream(const std::string& name) override { calls.push_back("stream:" + name); }
    double FileValue(const std::string& property, const std::string& phase) override {
        auto it = values.find(property + "|" + phase);
        if (it == values.end()) Raise(kErrInvalidCall, property);
        return it->second;
    }
};

// Gives each test a project with two pipe lines, L1 and L2, and a blank import result, and can
// route the dialog's stream source to a fake that the test keeps control of.
class FrmImportTest : public DbDialogTest {
  protected:
    void SetUp() override {
        DbDialogTest::SetUp();
        // The lines must exist before they can be given numbers.
        ResizeKind(Kind::Pipe, 2);
        test::SetLineNumber(1, "L1");
        test::SetLineNumber(2, "L2");
        // These globals outlive a test, so what an earlier import left would otherwise show up as
        // this one's result.
        gImportStream = gStreamBlank;
        gImportFlags = 0;
    }
    void TearDown() override {
        // The factory made by Fake() captures this fixture, so it is removed before the fixture
        // goes away. The empty function also means that a test which does not call Fake() runs
        // without any fake.
        SetStreamSourceFactory({});
        DbDialogTest::TearDown();
    }
    // Installs a fake source that the factory hands out (kept alive by the test).
    FakeSource& Fake() {
        // Each request gets a new Forward owned by the caller, while fake_ stays in the fixture.
        // The test can thus still read the recorded calls after the dialog has destroyed its
        // source, and a second import sees the same values.
        SetStreamSourceFactory([this](const std::string& sim) {
            sims_.push_back(sim);
            return std::unique_ptr<StreamSource>(new Forward(fake_));
        });
        return fake_;
    }
    // Replaces the whole map, so a key that an earlier case erased or changed is back at its base
    // value. The two liquids are given flows that make easy shares: by mass 30 of 100, by moles 4
    // of 10 for the light one.
    void StreamBase() {
        fake_.values = {{"temperature.GetValue|K", 350},
                        {"pressure.GetValue|kPa", 500},
                        {"fluid.MassVapourFractionValue|", 0.25},
                        {"MassEnthalpy.GetValue|kJ/kg", -120},
                        {"MassEntropy.GetValue|kJ/kg-K", 2.5},
                        {"fluid.VapourPhase.MolecularWeightValue|", 18.5},
                        {"fluid.VapourPhase.CompressibilityValue|", 0.93},
                        {"fluid.VapourPhase.viscosity.GetValue|cp", 0.012},
                        {"fluid.VapourPhase.CpCvValue|", 1.3}};
        auto liquid = [this](const std::string& ph, double mass, double mole, double den,
                             double visc, double st) {
            fake_.values["fluid." + ph + ".MassFlow.GetValue|kg/h"] = mass;
            fake_.values["fluid." + ph + ".MolarFlow.GetValue|kgmole/h"] = mole;
            fake_.values["fluid." + ph + ".MassDensity.GetValue|kg/m3"] = den;
            fake_.values["fluid." + ph + ".viscosity.GetValue|cP"] = visc;
            fake_.values["fluid." + ph + ".SurfaceTension.GetValue|dyne/cm"] = st;
        };
        liquid("LightLiquidPhase", 30, 4, 700, 0.5, 20);
        liquid("HeavyLiquidPhase", 70, 6, 1000, 1.2, 30);
    }
    std::vector<std::string> sims_;

  private:
    // Passes each call except ShowCase on to the fake it refers to. It owns nothing, so destroying
    // it leaves the fake intact, and it must not outlive the fixture.
    struct Forward : StreamSource {
        explicit Forward(FakeSource& fake) : f(fake) {}
        FakeSource& f;
        void CreateApplication(const std::string& p) override { f.CreateApplication(p); }
        bool OpenCase(const std::string& file) override { return f.OpenCase(file); }
        void ShowCase() override {}
        void ConnectStream(const std::string& n) override { f.ConnectStream(n); }
        double Value(const std::string& p, const std::string& u) override { return f.Value(p, u); }
        int PhaseCount() override { return f.PhaseCount(); }
        int PhaseType(int i) override { return f.PhaseType(i); }
        void OpenFile(const std::string& file) override { f.OpenFile(file); }
        void FileStream(const std::string& n) override { f.FileStream(n); }
        double FileValue(const std::string& p, const std::string& ph) override {
            return f.FileValue(p, ph);
        }
    };
    FakeSource fake_;
};

TEST_F(FrmImportTest, LoadShowsTheStoredChoices) {
    gImportSim = "File";
    gImportFile = "/data/plant.hnx";
    test::SetLineStream(1, "S-101");
    test::SetLineLock(1, -1);
    frmImport dlg(1);
    EXPECT_EQ(dlg.cboSim->count(), 4);
    EXPECT_EQ(dlg.cboSim->itemText(1), "Aspen");
    EXPECT_EQ(dlg.cboSim->currentText(), "File");
    EXPECT_EQ(dlg.txtFile->text(), "/data/plant.hnx");
    EXPECT_EQ(dlg.txtSteam->text(), "S-101");
    EXPECT_TRUE(dlg.chkLock->isChecked());
    EXPECT_TRUE(dlg.chkInlet->isChecked());
    EXPECT_TRUE(dlg.chkOutlet->isChecked());
    EXPECT_FALSE(dlg.chkInlet->isEnabled());  // "File" writes the line itself
    EXPECT_FALSE(dlg.chkOutlet->isEnabled());
    // Leaving "File" enables the destination boxes again, because a simulator stream is delivered
    // to the ends ticked there.
    dlg.cboSim->setCurrentIndex(0);
    EXPECT_TRUE(dlg.chkInlet->isEnabled());
    EXPECT_EQ(dlg.lblHelp->text(), "Import stream from file/simulator.");
    Shot(&dlg, "frmImport.png");

    // The match is case-sensitive: "hysys" does not find "Hysys", and the box is left with no
    // selection instead of falling back to the first item.
    gImportSim = "hysys";  // not one of the items
    frmImport none(1);
    EXPECT_EQ(none.cboSim->currentIndex(), -1);
}

// OK stores the source, the trimmed file and stream name and the lock, and imports nothing;
// Cancel and Esc store nothing.
TEST_F(FrmImportTest, OkStoresTheChoicesCancelKeepsThem) {
    // Each round starts from the same stored values and makes the same edits, so the way of
    // closing is the only difference between the rounds.
    for (int how : {0, 1, 2}) {  // OK, Cancel, Esc
        gImportSim = "Hysys";
        gImportFile = "";
        test::SetLineStream(1, "");
        test::SetLineLock(1, 0);
        gDirty = 0;
        // The snapshot is taken after the reset and before the dialog exists; comparing the whole
        // text later also catches a change to some other part of the project.
        const std::string text = WriteDataText();
        frmImport dlg(1);
        dlg.show();
        dlg.cboSim->setCurrentIndex(1);
        dlg.txtFile->setText("  /sim/case.apw ");
        dlg.txtSteam->setText(" Feed 1 ");
        dlg.chkLock->setChecked(true);
        if (how == 0) dlg.cmdOK0->click();
        if (how == 1) dlg.cmdCancel->click();
        if (how == 2) Key(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gImportFlags, 0);
        if (how == 0) {
            EXPECT_EQ(gImportSim, "Aspen");
            EXPECT_EQ(gImportFile, "/sim/case.apw");
            EXPECT_EQ(test::LineStream(1), "Feed 1");
            EXPECT_EQ(test::LineLock(1), -1);
            EXPECT_EQ(gDirty, -1);
        } else {
            EXPECT_EQ(gImportSim, "Hysys");
            EXPECT_EQ(WriteDataText(), text);
            EXPECT_EQ(gDirty, 0);
        }
        EXPECT_TRUE(host_.messages.empty());
    }
}

// Browse offers project files too; a cancelled choice keeps the box.
TEST_F(FrmImportTest, BrowseFillsTheFileBox) {
    frmImport dlg(1);
    dlg.txtFile->setText("/old.hnx");
    // The first answer stands for a cancelled chooser and the second for a chosen file. The filter
    // is recorded for both, hence the two entries expected below.
    host_.files = {"", "/new/plant.hnx"};
    dlg.cmdBrowse->click();
    EXPECT_EQ(dlg.txtFile->text(), "/old.hnx");
    dlg.cmdBrowse->click();
    EXPECT_EQ(dlg.txtFile->text(), "/new/plant.hnx");
    ASSERT_EQ(host_.filters.size(), 2u);
    EXPECT_THAT(host_.filters[0], HasSubstr("Project Files (*.hnx)|*.hnx"));
    EXPECT_THAT(host_.filters[0], HasSubstr("Aspen Files (*.apw)|*.apw"));
}

// On this platform no simulator or simulation file can be reached: the import fails at its
// first step, applies nothing and keeps the choices.
TEST_F(FrmImportTest, SimulatorsUnavailableFailAtTheFirstStep) {
    struct Case {
        int item;
        const char* message;
    };
    // Fake() is not called here, so the dialog meets the source it gets without one. Item -1
    // clears the selection and is refused before any connection is tried.
    for (const Case& c : {Case{0, "Error! Cannot connect to Hysys/UniSim."},
                          Case{2, "Error! Cannot connect to Hysys/UniSim."},
                          Case{1, "Error! Cannot connect to Aspen file."},
                          Case{-1, "Error! No simulator selected."}}) {
        host_.messages.clear();
        frmImport dlg(1);
        dlg.cboSim->setCurrentIndex(c.item);
        dlg.txtSteam->setText("S1");
        dlg.cmdOK1->click();
        EXPECT_THAT(host_.Texts(), ElementsAre(c.message));
        EXPECT_EQ(gImportFlags, 0);
        // The stream name is stored although the import failed, so the choices are saved before
        // the first import step.
        EXPECT_EQ(test::LineStream(1), "S1");
        // Without a selection the stored simulator becomes the empty string, not the one from the
        // case before.
        EXPECT_EQ(gImportSim, c.item < 0 ? "" : dlg.cboSim->itemText(c.item).toStdString());
    }
}

// A simulator stream: the stream values, the phase values and the mixed liquid; flags from
// the destination boxes.
TEST_F(FrmImportTest, SimulatorStreamFillsTheImportStream) {
    // These two checks tie the table's expected values to the mixing functions. Density uses the
    // light liquid's mass share 30/(30+70) = 0.3: 1/(0.3/700 + 0.7/1000) = 886.076. Viscosity uses
    // its mole share 4/(4+6) = 0.4 on cube roots: (0.4*0.5^(1/3) + 0.6*1.2^(1/3))^3 = 0.87119.
    EXPECT_NEAR(MixLiqDensity(0.3, 700, 1000), 886.076, 5e-4);
    EXPECT_NEAR(MixLiqViscosity(0.4, 0.5, 1.2), 0.871190, 5e-7);
    // In phases, 0 is the vapour, 1 the light liquid and 2 the heavy liquid. The flags are a sum:
    // 1 for the inlet and 2 for the outlet, so both boxes give 3 and none gives 0.
    struct Case {
        const char* what;
        std::vector<int> phases;
        double vapFrac;
        bool inlet, outlet;
        double liqFrac, liqDen, liqVisc, liqSurf;
        int flags;
    };
    // The liquid fraction is 1 minus the vapour fraction, held within 0 to 1: 0.25 gives 0.75, 1.2
    // gives 0 and -0.1 gives 1. Which phase values are read depends on the phase list alone, so
    // "vapour only" has a liquid fraction of 0.75 and still no liquid density. The mixed surface
    // tension is weighted by moles: 0.4*20 + 0.6*30 = 26.
    const Case cases[] = {
        {"vapour only", {0}, 0.25, true, true, 0.75, 0, 0, 0, 3},
        {"one liquid", {0, 1}, 0.25, true, false, 0.75, 700, 0.5, 20, 1},
        {"two liquids", {0, 1, 2}, 0.25, false, true, 0.75, 886.076, 0.871190, 26, 2},
        {"vapour fraction above 1", {0}, 1.2, false, false, 0, 0, 0, 0, 0},
        {"vapour fraction below 0", {1}, -0.1, true, true, 1, 700, 0.5, 20, 3},
    };
    FakeSource& fake = Fake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamBase();
        fake.phases = c.phases;
        fake.values["fluid.MassVapourFractionValue|"] = c.vapFrac;
        fake.calls.clear();
        gImportStream = gStreamBlank;
        // In the cases without a liquid nothing overwrites this value, so they would show 55 if
        // the import did not blank the stream first.
        gImportStream.LiqDen = 55;  // cleared before the reads
        test::SetLineStream(1, "");
        frmImport dlg(1);
        dlg.cboSim->setCurrentIndex(2);  // UniSim
        dlg.txtFile->setText("");
        dlg.chkInlet->setChecked(c.inlet);
        dlg.chkOutlet->setChecked(c.outlet);
        dlg.cmdOK1->click();
        EXPECT_TRUE(host_.messages.empty());
        EXPECT_EQ(gImportFlags, c.flags);
        // No stream name: the line number; no file: the active document.
        EXPECT_THAT(fake.calls, ElementsAre("UniSimDesign.Application", "case:", "stream:L1"));
        const StreamRec& s = gImportStream;
        EXPECT_EQ(s.T, 350);
        EXPECT_EQ(s.P, 500);
        EXPECT_DOUBLE_EQ(s.LiqFracWt, c.liqFrac);
        EXPECT_EQ(s.H, -120);
        EXPECT_EQ(s.S, 2.5);
        // Every case that has a vapour lists it first, so looking at the first entry is enough.
        const bool vap = c.phases[0] == 0;
        EXPECT_EQ(s.VapMw, vap ? 18.5 : 0);
        EXPECT_EQ(s.VapK, vap ? 1.3 : 0);
        // The expected density is rounded to three decimals and the viscosity to six, and the
        // tolerances are half a unit of the last digit.
        EXPECT_NEAR(s.LiqDen, c.liqDen, 5e-4);
        EXPECT_NEAR(s.LiqVisc, c.liqVisc, 5e-7);
        EXPECT_NEAR(s.LiqSurfTen, c.liqSurf, 1e-12);
        // The import has no source value for these two, so they keep the zero of the blank stream.
        EXPECT_EQ(s.FT, 0);
        EXPECT_EQ(s.VapDen, 0);
    }
}

// A failing call ends the import with its step, flags 0.
TEST_F(FrmImportTest, FailingSimulatorStepsAreNamed) {
    FakeSource& fake = Fake();
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* file;
        const char* message;
    };
    // Each case breaks one step: opening the case, reading the stream values, reading the phase
    // values. The heavy liquid's density is missing in the last one, so the failure comes after
    // the stream values were read without trouble.
    const Case cases[] = {
        {"no case", [&] { fake.hasCase = false; }, "", "Error! No open Hysys/UniSim case found."},
        {"stream value", [&] { fake.values.erase("MassEntropy.GetValue|kJ/kg-K"); }, "/c.hsc",
         "Error! Cannot retrieve Hysys/UniSim stream properties."},
        {"phase value",
         [&] { fake.values.erase("fluid.HeavyLiquidPhase.MassDensity.GetValue|kg/m3"); }, "",
         "Error! Cannot retrieve Hysys/UniSim vapor/liquid properties."},
    };
    for (const Case& c : cases) {
        // The full set is restored before c.set() damages it; in the other order the damage would
        // be undone, and without the restore the faults would add up from case to case.
        StreamBase();
        fake.hasCase = true;
        fake.phases = {0, 1, 2};
        c.set();
        host_.messages.clear();
        // A value that no import here produces, so that the 0 below proves a reset and not a flag
        // that was left alone.
        gImportFlags = 5;
        frmImport dlg(1);
        dlg.cboSim->setCurrentIndex(0);
        dlg.txtFile->setText(c.file);
        dlg.cmdOK1->click();
        EXPECT_THAT(host_.Texts(), ElementsAre(c.message)) << c.what;
        EXPECT_EQ(gImportFlags, 0) << c.what;
    }
}

// An Aspen file is read by property and phase name, without creating an application or opening a
// case, so only the file and the stream appear in the calls. Its temperature is in Celsius: 40 +
// 273.15 = 313.15 K. The vapour fraction 1.2 is limited to 1, which leaves a liquid fraction of 0.
TEST_F(FrmImportTest, AspenFileValues) {
    FakeSource& fake = Fake();
    fake.values = {{"TEMP|TOTAL", 40},    {"PRES|TOTAL", 300},  {"MASSVFRA|TOTAL", 1.2},
                   {"HMX|TOTAL", -50},    {"SMX|TOTAL", 1.5},   {"MUMX|VAPOR", 0.011},
                   {"MWMX|VAPOR", 20},    {"ZMX|VAPOR", 0.95},  {"CPCVMX|VAPOR", 1.25},
                   {"RHOMX|LIQUID", 810}, {"MUMX|LIQUID", 0.7}, {"SIGMAMX|LIQUID", 22}};
    test::SetLineStream(1, "Feed");
    frmImport dlg(1);
    dlg.cboSim->setCurrentIndex(1);
    dlg.txtFile->setText("/sim/a.apw");
    dlg.chkOutlet->setChecked(false);
    dlg.cmdOK1->click();
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_THAT(fake.calls, ElementsAre("file:/sim/a.apw", "stream:Feed"));
    EXPECT_EQ(gImportFlags, 1);
    EXPECT_DOUBLE_EQ(gImportStream.T, 313.15);
    EXPECT_EQ(gImportStream.LiqFracWt, 0);
    EXPECT_EQ(gImportStream.LiqDen, 810);
    EXPECT_EQ(gImportStream.VapK, 1.25);
    // One liquid is read as a whole, so the field for the light liquid's density stays at zero.
    EXPECT_EQ(gImportStream.LLiqDen, 0);

    // Here the message names the single property that failed, unlike the simulator import, which
    // reports one message for a group of values. The flags fall from the 1 of the first import to
    // 0.
    fake.values.erase("ZMX|VAPOR");
    frmImport again(1);
    again.cboSim->setCurrentIndex(1);
    again.cmdOK1->click();
    EXPECT_THAT(host_.Texts(), ElementsAre("Error! Retrieving vapor compressibility."));
    EXPECT_EQ(gImportFlags, 0);
}

// The file source: a two-line project file whose other parts (settings, the other line, the
// feeds) must not reach the open project.
class FrmImportFileTest : public FrmImportTest {
  protected:
    void SetUp() override {
        FrmImportTest::SetUp();
        NewProject();
        FillProject(4);
        // Copied out now, because NewProject below replaces the project they come from.
        const std::string n1 = LineNumber(1), n2 = LineNumber(2);
        const std::string feed = gFeed[1].Number;
        for (int i = 1; i <= 2; ++i) {
            // With no stream name the import looks the line up by its number; a leftover name or
            // lock would change what it finds or stop it.
            test::SetLineStream(i, "");
            test::SetLineLock(i, 0);
        }
        const std::vector<std::string> other = Lines(WriteDataText());
        NewProject();
        FillProject(5);
        test::SetLineNumber(1, n1);
        test::SetLineNumber(2, n2);
        gFeed[1].Number = feed;
        for (int i = 1; i <= 2; ++i) {
            test::SetLineStream(i, "");
            test::SetLineLock(i, 0);
        }
        // Set again after the last NewProject and FillProject, so that both folders point to the
        // temp folder whatever those calls do to them.
        gDirLib = tmp_.string() + "/";
        gDirData = tmp_.string() + "/";
        path_ = (tmp_ / "other.hnx").string();
        gImportSim = "File";
        gImportFile = path_;
        // The state to compare with, taken once the target project is complete.
        mine_ = Lines(WriteDataText());
        // The file: every \GEN line, lines 1 and 2 and feed 1 by their numbers.
        std::string file = "\"NOLV_3.5\"\r\n";
        pipeOne_.clear();
        for (size_t i = 0; i < other.size(); ++i) {
            const std::string& line = other[i];
            // Replaces the index by a quoted name and keeps the rest: "\PIPE",1,"TEMP",... becomes
            // "\PIPE","<number>","TEMP",... . The comma after the index is part of the match, so
            // index 1 does not also catch 10 or 12. The CR is still at the end of the line, and
            // adding LF completes the line break.
            auto rewrite = [&](const std::string& word, const std::string& index,
                               const std::string& name) {
                const std::string head = "\"" + word + "\"," + index + ",";
                if (line.rfind(head, 0) != 0) return false;
                file += "\"" + word + "\",\"" + name + "\"," + line.substr(head.size()) + "\n";
                return true;
            };
            // The key is the position in the first project's text but is used later as a position
            // in mine_. This holds only while both projects write the same lines in the same
            // order.
            if (rewrite("\\PIPE", "1", n1)) pipeOne_[i] = line;
            rewrite("\\PIPE", "2", n2);
            rewrite("\\FEED", "1", feed);
            // The settings are put into the file on purpose: they must not reach the open project.
            if (line.rfind("\"\\GEN\"", 0) == 0) file += line + "\n";
        }
        std::ofstream(path_, std::ios::binary) << file;
        gDirty = 0;
    }
    std::vector<std::string> mine_;
    std::map<size_t, std::string> pipeOne_;  // line index in mine_ -> the other file's line
    std::string path_;
};

TEST_F(FrmImportFileTest, OnlyTheTargetLineChanges) {
    // Guards the comparison below, which would prove little if hardly any line of pipe 1 had been
    // collected.
    ASSERT_GT(pipeOne_.size(), 10u);
    frmImport dlg(1);
    host_.script = {MsgAnswer::Yes};
    dlg.cmdOK1->click();
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text,
              "File import is irreversible and replaces current entries.\r\nContinue ?");
    // A file import reports 128, not the inlet and outlet bits, because it has already written the
    // line itself.
    EXPECT_EQ(gImportFlags, 128);
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(test::LineImported(1), -1);
    const std::vector<std::string> now = Lines(WriteDataText());
    ASSERT_EQ(now.size(), mine_.size());
    // Counts the lines that really differ from before. Lines equal in both projects would match
    // even if nothing had been imported.
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        auto it = pipeOne_.find(i);
        // Lines outside pipe 1 must be as they were; those of pipe 1 must equal the other
        // project's text exactly.
        if (it == pipeOne_.end()) {
            EXPECT_EQ(now[i], mine_[i]) << i;
        } else {
            EXPECT_EQ(now[i], it->second) << i;
            changed += now[i] != mine_[i];
        }
    }
    EXPECT_GT(changed, 10);
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    EXPECT_EQ(host_.runLogWindows[0].first, "Runlog - Import properties");
    const std::string& log = host_.runLogWindows[0].second;
    // Finding the text at position 0 with rfind is a test for how the log begins.
    EXPECT_EQ(log.rfind("Import RunLog", 0), 0u);
    EXPECT_THAT(log, HasSubstr("\\PIPE " + LineNumber(1) + " TEMP - Imported from "));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("No data in")));
    EXPECT_EQ(gRunLog, "");
    EXPECT_EQ(gDirty, -1);
}

TEST_F(FrmImportFileTest, LockedLineIsLoggedAndKept) {
    frmImport dlg(1);
    // The lock is ticked in the dialog, not set beforehand: it is stored before the import starts
    // and so already protects the line in this same import.
    dlg.chkLock->setChecked(true);
    host_.script = {MsgAnswer::Yes};
    dlg.cmdOK1->click();
    // The flag says that the file import ran, not that anything was taken over; it is 128 here
    // too.
    EXPECT_EQ(gImportFlags, 128);
    std::vector<std::string> now = Lines(WriteDataText());
    std::vector<std::string> expect = mine_;
    // Only the lock itself, stored by the dialog.
    for (size_t i = 0; i < expect.size(); ++i)
        if (expect[i].rfind("\"\\PIPE\",1,\"LOCK\"", 0) == 0)
            expect[i] = "\"\\PIPE\",1,\"LOCK\",-1\r";
    EXPECT_EQ(now, expect);
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    const std::string& log = host_.runLogWindows[0].second;
    EXPECT_THAT(log, HasSubstr(" - Locked, not imported"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("Imported from")));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("No data in")));
}

TEST_F(FrmImportFileTest, NoDataAndNoAnswer) {
    // A stream name takes precedence over the line number. The file has no such name, so the
    // import finds nothing although it does contain this line's number.
    test::SetLineStream(1, "ELSEWHERE");
    const std::string before = WriteDataText();
    {
        frmImport dlg(1);
        host_.script = {MsgAnswer::No};
        dlg.cmdOK1->click();
        EXPECT_EQ(gImportFlags, 0);
        // Refusing the question leaves the project text as it was and opens no run log window.
        EXPECT_EQ(WriteDataText(), before);  // the choices were as they stand
        EXPECT_TRUE(host_.runLogWindows.empty());
    }
    frmImport dlg(1);
    host_.script = {MsgAnswer::Yes};
    dlg.cmdOK1->click();
    // An import that finds no data still counts as done, and the log tells the user why nothing
    // changed.
    EXPECT_EQ(gImportFlags, 128);
    EXPECT_EQ(WriteDataText(), before);
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    EXPECT_THAT(host_.runLogWindows[0].second,
                HasSubstr("\\PIPE " + LineNumber(1) + " - No data in " + path_));
}

// The import works as a run of its own. A fault that ends it (here one the file read raises)
// ends the logging too: the message box, then the run log of what the import logged (its title
// line), and nothing of it is left for the next operation's log.
TEST_F(FrmImportFileTest, AFaultEndsTheImportsRunLogAndShowsIt) {
    RunContext* during = nullptr;
    // The hook returns 0, meaning no fault, for every operation except reading the import file.
    // There it notes the current run and throws an int, which is not derived from any exception
    // class.
    const FileFaultHook saved = SetFileFaultHook([&](FileOp op, const std::string& path) -> int {
        if (op != FileOp::Read || path != path_) return 0;
        during = ThisRun();
        throw 42;  // no fault the reader knows
    });
    frmImport dlg(1);
    host_.script = {MsgAnswer::Yes};
    // Logged outside an operation, this goes to a message box and must not turn up in the import's
    // log. It also adds a message of its own, so the check below looks at the last one.
    RunLog("Before the import.");  // a message box: no operation runs
    dlg.cmdOK1->click();
    // Restored before the checks, because the hook refers to local variables of this test.
    SetFileFaultHook(saved);
    // The pointer is compared with null and not followed, since the run it points to has ended by
    // now.
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(ThisRun(), nullptr);
    EXPECT_EQ(gRunning, 0);
    EXPECT_EQ(gImportFlags, 0);
    EXPECT_EQ(gRunLog, "");
    ASSERT_FALSE(host_.messages.empty());
    EXPECT_EQ(host_.messages.back().text, "Error! ");
    ASSERT_EQ(host_.runLogWindows.size(), 1u);
    EXPECT_EQ(host_.runLogWindows[0].first, "Runlog - Import properties");
    EXPECT_EQ(host_.runLogWindows[0].second.rfind("Import RunLog", 0), 0u);
}

// The fluid dialog's Import: blank stream and flags before, ShowStream with the result, blank
// again after.
TEST_F(FrmImportTest, ImportStreamForLineHandsTheResultOn) {
    FakeSource& fake = Fake();
    StreamBase();
    fake.phases = {0};
    // Stale values, set so that the blanking before the dialog and after the callback can be seen.
    gImportFlags = 9;
    gImportStream.T = 1;
    // Values that the import cannot deliver here, so a callback that is not called is noticed.
    double shownT = -1;
    int shownFlags = -1;
    // Registered before ImportStreamForLine, which does not return until the dialog has closed.
    // The flags are checked from inside, as that is the only moment between the reset and the
    // import.
    OnModal([](QWidget* w) {
        auto* dlg = qobject_cast<frmImport*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(gImportFlags, 0);
        dlg->cboSim->setCurrentIndex(0);
        dlg->cmdOK1->click();
    });
    ImportStreamForLine(1, nullptr, [&](const StreamRec& s, int32_t flags) {
        shownT = s.T;
        shownFlags = flags;
    });
    EXPECT_EQ(shownT, 350);
    // Both destination boxes were left ticked, so 1 + 2 = 3 arrives, and the callback gets it
    // before the globals are blanked.
    EXPECT_EQ(shownFlags, 3);
    EXPECT_EQ(gImportFlags, 0);
    EXPECT_EQ(gImportStream.T, 0);
}

}  // namespace
}  // namespace nolv::test
