#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "datafile/data_file.h"
#include "model/comp_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/new_project.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/read_faults.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const char* name) {
    return std::string(NOLV_TEST_DATA) + "/datafile/" + name;
}

class UpgradeTest : public ::testing::Test {
  protected:
    void SetUp() override { NewProject(); }
    void TearDown() override { gRunning = 0; }
    std::vector<std::string> Messages() const {
        std::vector<std::string> v;
        for (const auto& m : host_.messages) v.push_back(m.text);
        return v;
    }
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

TEST_F(UpgradeTest, EuropeanVersion15PassesThroughEveryGroup) {
    host_.script = {MsgAnswer::Yes};  // written with decimal commas
    ASSERT_TRUE(ReadDataFile(false, Fixture("v1_5_european_ppp.hnx")));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "Was this older file created with European locale (comma as decimal "
                  "place) ?",
                  "Line = 17 refused : \\PIPE 2 (L2) U holds a comma that is no thousands "
                  "separator in every case. Input = 1,5",
                  "Error finding number of bends for line 2.", "PPP no longer supported."}));
    // Only the coefficient texts were written with the decimal comma; the other per-case
    // texts keep their "." and the older U line its text as written, refused where a comma
    // groups no thousands (it is read with "." whatever the file's locale).
    EXPECT_EQ(gPipe[1].Tot.Flow.Input, "1.5;2.25");
    EXPECT_EQ(gFO[1].Beta.Input, "0.65");
    EXPECT_EQ(gFO[1].CD.Input, "0.61");
    EXPECT_EQ(gHX[1].K, "2.5");
    EXPECT_EQ(gHX[1].DP.Input, "2.5");
    EXPECT_EQ(gPipe[2].Geom.UI.Input, "1,5");
    // Methods and the flash.
    EXPECT_EQ(MethodTwoPhaseFlow, "Chisholm");
    EXPECT_EQ(MethodDuklerHoldUp, "GPSA");
    EXPECT_EQ(MethodDenElev, "GPSA");
    EXPECT_EQ(MethoddPAccel, "Homogeneous");
    EXPECT_EQ(MethodFit, "Crane");
    EXPECT_EQ(MethodfT, 0);
    EXPECT_EQ(MethodFlash, "None");
    for (size_t k = 1; k <= kMaxComp; ++k) EXPECT_EQ(gKompNo[k], 0);
    EXPECT_EQ(gPipe[1].XTot[1], 0);
    EXPECT_EQ(gPipe[1].XTot[2], 0);
    // Lines: schedules and the last point.
    EXPECT_EQ(gPipe[1].Geom.Sch, "5");
    EXPECT_EQ(gPipe[1].Bend, 3);
    EXPECT_EQ(gPipe[2].Geom.Sch, "40S");
    EXPECT_EQ(gPipe[2].Bend, 10);
    // Symbols turned by 180 degrees are mirrored; the rating point gets its defaults.
    EXPECT_EQ(gHX[1].Ikon.Rot, 0);
    EXPECT_EQ(gHX[1].Ikon.FlipX, -1);
    EXPECT_EQ(gHX[1].RatFlow, 1);
    EXPECT_EQ(gHX[1].RatDen, 1000);
    EXPECT_EQ(gValve[1].Ikon.Rot, 90);
    EXPECT_EQ(gValve[1].Ikon.FlipX, 1);
}

TEST_F(UpgradeTest, OlderLocaleAnswerConvertsOnlyTheCoefficientTexts) {
    // An older file holds its coefficient texts with the decimal comma and every other
    // per-case text with ".". Yes reads the coefficients with the comma; No reads the whole
    // file with ".", where a comma only groups thousands: a text it cannot read so stays as
    // written and is held as refused, never read as ten times its value.
    struct Field {
        const char* name;
        std::function<std::string()> text;
        const char* yes;
        const char* no;
    };
    const Field fields[] = {
        {"pipe TFLOW", [] { return gPipe[1].Tot.Flow.Input; }, "12.5", "12.5"},
        {"pipe U", [] { return gPipe[1].Geom.UI.Input; }, "1,5", "1,5"},
        {"feed PRES", [] { return gFeed[1].Pin.Input; }, "101.3", "101.3"},
        {"valve DP", [] { return gValve[1].DP.Input; }, "1.25", "1.25"},
        {"valve K", [] { return gValve[1].K; }, "2.5", "2,5"},
        {"valve CV", [] { return gValve[1].Cv.Input; }, "0.61", "0,61"},
        {"valve OPEN", [] { return gValve[1].Open.Input; }, "50.5", "50,5"},
        {"orifice BETA", [] { return gFO[1].Beta.Input; }, "0.65", "0,65"},
        {"orifice CD", [] { return gFO[1].CD.Input; }, "0.61", "0.61"},
        {"exchanger K", [] { return gHX[1].K; }, "2.5", "2,5"},
        {"exchanger DP", [] { return gHX[1].DP.Input; }, "3.5", "3.5"},
        {"exchanger PRAT", [] { return gHX[1].RatDP; }, "1.5", "1.5"},
        {"misc K", [] { return gMisc[1].K; }, "1.5", "1,5"},
        {"misc LD", [] { return gMisc[1].LD; }, "30.5", "30,5"},
        {"misc POUT", [] { return gMisc[1].Pout.Input; }, "7.5", "7.5"},
        {"pump EFFP", [] { return gPump[1].EffP.Input; }, "0.75", "0,75"},
        {"pump EFFS", [] { return gPump[1].EffS.Input; }, "0.8", "0,8"},
        {"pump DP", [] { return gPump[1].DP.Input; }, "100.5", "100.5"},
        {"compressor EFFC", [] { return gComp[1].EffC.Input; }, "0.7", "0,7"},
        {"compressor EFFS", [] { return gComp[1].EffS.Input; }, "0.72", "0,72"},
        {"compressor PRAT", [] { return gComp[1].PRat.Input; }, "2.5", "2.5"},
    };
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        NewProject();
        host_.messages.clear();
        host_.script = {answer};
        ASSERT_TRUE(ReadDataFile(false, Fixture("v1_5_european_mixed.hnx")));
        size_t refused = 0;
        for (const Field& f : fields) {
            EXPECT_EQ(f.text(), answer == MsgAnswer::Yes ? f.yes : f.no) << f.name;
            refused += std::string_view(f.text()).find(',') != std::string_view::npos;
        }
        // Each text kept as written is held as refused, so the project does not run.
        EXPECT_EQ(gReadFaults.size(), refused);
    }
}

TEST_F(UpgradeTest, Version21) {
    ASSERT_TRUE(ReadDataFile(false, Fixture("v2_1.hnx")));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(MethodTwoPhaseFlow, "chrisholm");  // the rename is exact
    EXPECT_EQ(gPipe[1].Geom.Sch, "10");
    EXPECT_EQ(gPipe[1].Bend, 2);
    struct Case {
        int32_t tank, ves, noz;
    };
    const Case pumps[] = {
        {1, 0, 2},  // feed number matches; the vessel text is not looked at
        {0, 0, 1},  // "f-1" differs in case: no match
        {0, 1, 3},  // no feed text: the vessel text names vessel 1
    };
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(gPump[i].NPSHTank, pumps[i - 1].tank) << i;
        EXPECT_EQ(gPump[i].NPSHVes, pumps[i - 1].ves) << i;
        EXPECT_EQ(gPump[i].NPSHNoz, pumps[i - 1].noz) << i;
    }
    EXPECT_EQ(gPump[1].NPSHA.Calc, 3.2);
    EXPECT_EQ(gPump[1].Cont, 0.5);
    EXPECT_EQ(gValve[1].Ikon.Rot, 0);
    EXPECT_EQ(gValve[1].Ikon.FlipX, -1);
    EXPECT_EQ(gValve[2].Ikon.Rot, 90);
}

TEST_F(UpgradeTest, Version30StopsBeforeTheOldestGroup) {
    ASSERT_TRUE(ReadDataFile(false, Fixture("v3_0.hnx")));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(MethodFit, "Crane");
    EXPECT_EQ(gPump[1].NPSHTank, 1);
    EXPECT_EQ(gPipe[1].Geom.Sch, "5S");
    EXPECT_EQ(gPipe[1].Bend, 0);
    EXPECT_EQ(gVessel[1].Ikon.Rot, 180);
    // Nozzle pressures from the source pressure and the level head.
    EXPECT_EQ(gFeed[1].Noz.Pres, 480);
    EXPECT_EQ(gVessel[1].NozOut[2].Pres, 200 - 3 + 5);
    EXPECT_EQ(gVessel[1].NozIn[1].Pres, 200 + 3 + 5);
    EXPECT_EQ(gVessel[1].LevL.DenSrc, "2");
    EXPECT_EQ(gVessel[1].LevM.DenSrc, "");
}

TEST_F(UpgradeTest, Version33GoesOnlyThroughTheNewestGroup) {
    ASSERT_TRUE(ReadDataFile(false, Fixture("v3_3.hnx")));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(MethodfT, 0);
    EXPECT_EQ(MethodFit, "Churchill");
    // The vessel's first outlet line gave its flow as "V".
    EXPECT_EQ(gPipe[1].Tot.Flow.Input, "");
    EXPECT_EQ(gVessel[1].WSpec, -1);
    EXPECT_EQ(gPipe[2].Tot.Flow.Input, "V");
    EXPECT_EQ(gVessel[1].VF.Calc, 0.75);
    EXPECT_EQ(gVessel[1].HLF.Calc, 0);
    EXPECT_EQ(gVessel[1].HLF.Input, "0.5");
    EXPECT_EQ(gValve[1].OpenCv, 60);
    EXPECT_EQ(gValve[1].Open.Calc, 0);
    EXPECT_EQ(gValve[1].Open.Input, "60");
    EXPECT_EQ(gFeed[1].Noz.Pres, 0);
    EXPECT_EQ(gVessel[1].LevL.DenSrc, "Noz 2");
}

TEST_F(UpgradeTest, AnOldImportConvertsOnlyTheRecordsItBrought) {
    LoadKindCount(Kind::Pipe, 2);
    LoadKindCount(Kind::Valve, 2);
    for (size_t i = 1; i <= 2; ++i) {
        gPipe[i].Number = "L" + std::to_string(i);
        gPipe[i].Geom.Sch = "5S";
        gValve[i].Number = "V-" + std::to_string(i);
        gValve[i].Ikon.Rot = 180;
    }
    MethodFit = "Churchill";
    MethodfT = -1;
    MethodFlash = "PPP";
    gKompNo[1] = 5;
    const std::string path =
        (fs::temp_directory_path() / ("nolv_up_" + std::to_string(::getpid()) + ".hnx")).string();
    std::ofstream(path, std::ios::binary)
        << "\"NOLV_2.1\"\r\n"
           "\"\\VALVE\",\"V-1\",\"ROT\",180\r\n"
           "\"\\PIPE\",\"L1\",\"SCH\",\"5S\"\r\n"
           "\"\\PIPE\",\"L1\",\"XY\",0,0,0,0,10,10,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,10,10\r\n";
    gRunning = -1;
    const bool ok = ReadDataFile(true, path);
    fs::remove(path);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(host_.messages.empty());  // neither the flash message nor a bend message
    EXPECT_EQ(gValve[1].Ikon.Rot, 0);
    EXPECT_EQ(gValve[1].Ikon.FlipX, -1);
    EXPECT_EQ(gValve[2].Ikon.Rot, 180);
    EXPECT_EQ(gPipe[1].Geom.Sch, "5");
    EXPECT_EQ(gPipe[1].Bend, 1);
    EXPECT_EQ(gPipe[2].Geom.Sch, "5S");
    EXPECT_EQ(gPipe[2].Bend, 0);
    // The open project's settings stay.
    EXPECT_EQ(MethodFit, "Churchill");
    EXPECT_EQ(MethodfT, -1);
    EXPECT_EQ(MethodFlash, "PPP");
    EXPECT_EQ(gKompNo[1], 5);
}

}  // namespace
}  // namespace nolv
