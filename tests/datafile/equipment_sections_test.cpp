#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "datafile/data_file.h"
#include "datafile/project_filler.h"
#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/new_project.h"
#include "model/read_faults.h"
#include "model/settings.h"
#include "model/valve_rec.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

class EquipmentSectionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewProject();
        gPipeData.assign(1, PipeDataRec{});
        dir_ = fs::temp_directory_path() / ("nolv_eq_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        gRunLog.clear();
        savedDirData_ = gDirData;
    }
    void TearDown() override {
        gDirData = savedDirData_;
        fs::remove_all(dir_);
        gRunning = 0;
        gPipeData.assign(1, PipeDataRec{});
    }
    std::string Write(const std::string& text) {
        std::string path = (dir_ / ("f" + std::to_string(++files_) + ".hnx")).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads a 3.5 file made of the given lines.
    bool Read(const std::string& lines, bool import = false) {
        return ReadDataFile(import, Write("\"NOLV_3.5\"\r\n" + lines));
    }
    // The run log as logged so far: what was flushed to the file, then the buffer.
    std::string RunLogText() const {
        std::string text;
        ReadFileBytes((dir_ / "runlog.txt").string(), text);
        return text + gRunLog;
    }
    fs::path dir_;
    std::string savedDirData_;
    int files_ = 0;
    ScriptedHost host_;
    ScopedHost scope_{host_};
};

// Keywords of one record, in the order the writer writes them.
std::string KeywordsOf(const std::string& text, const std::string& word, int record) {
    std::string keys;
    std::istringstream in(text);
    const std::string head = "\"" + word + "\"," + std::to_string(record) + ",\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        const size_t b = head.size();
        keys += (keys.empty() ? "" : " ") + line.substr(b, line.find('"', b) - b);
    }
    return keys;
}

TEST_F(EquipmentSectionsTest, EveryRecordOfEveryKindRoundTrips) {
    test::FillProject(1);
    gPipeData.resize(2);
    PipeDataRec& set = gPipeData[1];
    set.Mat = "Steel";
    set.Notes = "ASME \"B36.10M\"";
    set.E = 4.57e-5;
    set.NSS = "5;9";
    set.IDia1 = "4";
    set.IDia2 = "40";
    set.SDia = {0, 0.1, 0.3, 0.6};
    set.SDiaTxt = {"", "80", "40", "STD"};
    set.Units = "mm";
    set.Sch[20] = "XXS";
    set.Nom[50] = "48";
    set.OD[50] = 1219.2;
    set.IDTab[50][20] = 1.0 / 7.0;
    const float lblY = gHX[1].Ikon.LblY;
    const double relPres = gVessel[2].NozOut[3].RelPres;
    const float antMax = gPseudo[2].Calc.AntTMax;
    const std::string first = WriteDataText();
    const std::string path = Write("");
    ASSERT_TRUE(WriteDataFile(path));

    NewProject();
    gPipeData.assign(6, PipeDataRec{});
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(gRunLog, "");  // no reference had to be cleared
    EXPECT_EQ(WriteDataText(), first);

    // Precision kept, and the fields that need more than a plain item.
    EXPECT_EQ(gHX[1].Ikon.LblY, lblY);
    EXPECT_EQ(gVessel[2].NozOut[3].RelPres, relPres);
    EXPECT_EQ(gPseudo[2].Calc.AntTMax, antMax);
    EXPECT_EQ(gPump[2].Speed, 100000);
    EXPECT_EQ(gVessel[2].Notes, "vessel\r\n\"notes\"");
    EXPECT_EQ(gSymbol[1].Text, "symbol\r\n\"text\"");
    EXPECT_EQ(gComp[1].CurQ[4].Input, "");
    EXPECT_EQ(gTee[2].BNoz, 3);
    EXPECT_EQ(gPseudo.size(), 3u);
    EXPECT_EQ(gPipeData.size(), 2u);
    EXPECT_EQ(gPipeData[1].IDTab[50][20], 1.0 / 7.0);
    EXPECT_EQ(gPipeData[1].Notes, "ASME \"B36.10M\"");
    EXPECT_EQ(gToolFO.Holes, 5);
}

TEST_F(EquipmentSectionsTest, KeywordsOfARecordInWriterOrder) {
    test::FillProject(2);
    gPipeData.resize(2);
    gComp[1].CurQ[1].Input = "1,500";
    const std::string text = WriteDataText();
    struct Case {
        const char* word;
        int record;
        const char* keys;
    };
    const Case cases[] = {
        {"\\FO", 1,
         "NAME XY COLOR TYPE ROT FLIP LBL CON ELEV DP DPF PIN POUT PSAT HOLES THICK "
         "BORE BETA BETAO CD YIN CHOKE OMEGA RS RC NDS MDEN NOTES"},
        {"\\HX", 1,
         "NAME XY ROT FLIP LBL COLOR TYPE SIDE NOZI NOZO DP PIN POUT PRAT K DPELEV Q "
         "NOTES"},
        {"\\MISC", 0,
         "NUM NAME XY ROT FLIP LBL COLOR NOZI NOZO DP PIN POUT PRAT K LD DPELEV VOLBAL "
         "MASBAL NOTES"},
        {"\\EXPAND", 2, "NAME XY ROT FLIP LBL COLOR TYPE CON ELEV DP PIN POUT DPP CHOKE K ANGLE"},
        {"\\PUMP", 1,
         "NAME XY ROT FLIP LBL COLOR CON ELEV DP PIN POUT TYPE EFFP EFFS POW HQACT "
         "CURRPM CURDIA CURC1 CURNP CURQ CURH CUREFF CURNPSH NPSHA13 NPSHR13 NPSHAF "
         "NPSHRE PZPRES PZRAT PZVES NOTES"},
        {"\\COMP", 0,
         "NUM NAME XY ROT FLIP LBL COLOR CON ELEV DP PIN POUT PRAT QACT TYPE EFFC EFFS "
         "POW HQACT CURRPM CURDIA CURNP CURQ CURH CUREFF NOTES"},
        {"\\JUNC", 0,
         "NUM NAME XY ROT FLIP LBL COLOR PRES NOZI NOZI NOZI NOZI NOZO NOZO NOZO NOZO"},
        {"\\TEE", 1, "NAME XY ROT FLIP LBL COLOR TYPE CON ELEV PRES DPP KCM KCB SPAC C M B NOTES"},
        {"\\VESSEL", 2,
         "NAME XY ROT FLIP LBL COLOR TYPE PRES WSPEC VF LLF HLF ELEV LEVELL LEVELM "
         "LEVELH NOZN NOZLI NOZLI NOZLI NOZLI NOZLO NOZLO NOZLO NOZLO NOTES"},
        {"\\SYMBOL", 1, "TYPE XY TEXT COLOR STYLL STYLA ANGL FSIZ"},
        {"\\TOOLS", 0, "PIPEI PIPEOA PIPEOB VALVEI VALVEO VALVEF FOI FOO"},
        {"\\PSEUDO", 2, "NAME FOR MW TFP TBP TC PC VC ZC ACC DENS DENT DIPM CP VISC HVAP HFOR ANT"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeywordsOf(text, c.word, c.record), c.keys) << c.word;
    std::string dia = "MAT NOTES PROP E NSS IDIA SDIA UNITS SCH";
    for (int r = 1; r <= 50; ++r) dia += " DIA";
    EXPECT_EQ(KeywordsOf(text, "\\PIPEDATA", 1), dia);
    EXPECT_EQ(KeywordsOf(text, "\\PIPEDATA", 0), "NUM");  // set 0 is not written
    // Nozzle and row numbers travel in their lines; the rating point's viscosity is a bare 1.
    EXPECT_NE(text.find("\"\\VESSEL\",0,\"NOZLO\",4,"), std::string::npos);
    EXPECT_NE(text.find("\"\\PIPEDATA\",1,\"DIA\",50,"), std::string::npos);
    EXPECT_NE(text.find(",1,\"cP\"\r\n\"\\HX\",1,\"K\""), std::string::npos);
    EXPECT_NE(text.find("\"\\PIPEDATA\",1,\"PROP\",0,\"Units\",0,\"Units\"\r\n"),
              std::string::npos);
    // Compressor points are written in the plain "." form, like the pump's.
    EXPECT_NE(text.find("\"\\COMP\",1,\"CURQ\",\"1500\","), std::string::npos);
}

// Single lines of each section: what they set and what they leave alone.
TEST_F(EquipmentSectionsTest, LinesFillTheirFields) {
    struct Case {
        const char* name;
        const char* lines;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"vessel outlet nozzle",
         "\"\\VESSEL\",0,\"NUM\",1\r\n"
         "\"\\VESSEL\",1,\"NOZLO\",2,7,1.5,\"m\",3,\"kPag\",120,4.2,0.8,0.001,\"kPag\"\r\n",
         [] {
             const PortRec& p = gVessel[1].NozOut[2];
             EXPECT_EQ(p.Line, 0);  // pipe 7 does not exist: cleared after the read
             EXPECT_EQ(p.RelElev, 1.5);
             EXPECT_EQ(p.RelPres, 3);
             EXPECT_EQ(p.Pres, 120);
             EXPECT_EQ(p.DPLevel, 4.2);
             EXPECT_EQ(p.DPInlet, 0.8);
             EXPECT_EQ(p.RNoz, 0.001);
             EXPECT_EQ(gVessel[1].NozOut[1].RelElev, gVessel[0].NozOut[1].RelElev);
         }},
        {"older vessel lines",
         "\"\\VESSEL\",0,\"NUM\",1\r\n"
         "\"\\VESSEL\",1,\"NOZI\",3,0,2.5,\"m\",1,\"kPag\",7,8,9,\"kPag\"\r\n"
         "\"\\VESSEL\",1,\"LEVH\",\"1,250\",\"m\",990,\"kg/m3\",\"Line\"\r\n"
         "\"\\VESSEL\",1,\"LF\",\"0.3\",0.3\r\n",
         [] {
             const VesselRec& v = gVessel[1];
             EXPECT_EQ(v.NozIn[3].RelElev, 2.5);
             EXPECT_EQ(v.NozIn[3].DPLevel, 7);
             EXPECT_EQ(v.NozIn[3].RNoz, 9);
             EXPECT_EQ(v.NozIn[3].Pres, gVessel[0].NozIn[3].Pres);
             EXPECT_EQ(v.LevH.Level.Input, "1250");
             EXPECT_EQ(v.LevH.Level.Calc, gVessel[0].LevH.Level.Calc);
             EXPECT_EQ(v.LevH.Den, 990);
             EXPECT_EQ(v.LevH.DenSrc, "Line");
             EXPECT_EQ(v.LLF.Input, "0.3");
             EXPECT_EQ(v.LLF.Calc, 0.3);
         }},
        {"junction nozzle and tee connections",
         "\"\\PIPE\",0,\"NUM\",12\r\n\"\\JUNC\",0,\"NUM\",1\r\n\"\\TEE\",0,\"NUM\",1\r\n"
         "\"\\JUNC\",1,\"NOZO\",3,12,4.5,\"m\"\r\n"
         "\"\\TEE\",1,\"CON\",4,0,0,7,9,0\r\n"
         "\"\\TEE\",1,\"M\",2,7,655.5,\"kg/m3\"\r\n",
         [] {
             EXPECT_EQ(gJunc[1].NozOut[3].Line, 12);
             EXPECT_EQ(gJunc[1].NozOut[3].RelElev, 4.5);
             EXPECT_EQ(gJunc[1].NozOut[2].Line, gJunc[0].NozOut[2].Line);
             const TeeRec& t = gTee[1];
             EXPECT_EQ(t.NozIn[1].Line, 4);
             EXPECT_EQ(t.NozOut[2].Line, 7);
             EXPECT_EQ(t.NozIn[3].Line, 9);
             EXPECT_EQ(t.NozOut[1].Line + t.NozIn[2].Line + t.NozOut[3].Line, 0);
             EXPECT_EQ(t.MNoz, 2);
             EXPECT_EQ(t.MLine, 7);
             EXPECT_EQ(t.MDen, 655.5);
         }},
        {"older pump lines",
         "\"\\PUMP\",0,\"NUM\",1\r\n"
         "\"\\PUMP\",1,\"CURQ\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"m3/"
         "h\"\r\n"
         "\"\\PUMP\",1,\"NPSHR13\",\"2.5\",2.5,\"m\"\r\n"
         "\"\\PUMP\",1,\"HQ\",2,\"50\",\"10\",\"40\",\"20\",\"\",\"\",\"\",\"\",\"\",\"\",\"m\","
         "\"m3/h\"\r\n"
         "\"\\PUMP\",1,\"NPSHR\",2,3000,9000,3.5,\"m\"\r\n"
         "\"\\PUMP\",1,\"MISC1\",1,2,3,\"x\"\r\n"
         "\"\\PUMP\",1,\"PIN\",\"1,200;;1,150\",1200,\"kPag\"\r\n",
         [] {
             const PumpRec& p = gPump[1];
             EXPECT_EQ(p.CurNP, 2);
             EXPECT_EQ(p.CurH[1].Input, "50");
             EXPECT_EQ(p.CurQ[1].Input, "10");
             EXPECT_EQ(p.CurH[2].Input, "40");
             EXPECT_EQ(p.CurQ[2].Input, "20");
             EXPECT_EQ(p.CurQ[5].Input, "");
             EXPECT_EQ(p.CurQ[6].Input, "6");  // points 6 to 10 stay
             EXPECT_EQ(p.NPSHR.Input, "2.5");
             EXPECT_EQ(p.NPSHR.Calc, 3.5);
             EXPECT_EQ(p.Speed, 3000);
             EXPECT_EQ(p.SSSpeed, 9000);
             EXPECT_EQ(p.Pin.Input, "1200;;1150");
         }},
        {"compressor curve point with a thousands comma, later HQACT wins",
         "\"\\COMP\",0,\"NUM\",1\r\n"
         "\"\\COMP\",1,\"HQACT\",100,\"m\",50,\"m3/h\"\r\n"
         "\"\\COMP\",1,\"QACT\",\"60\",60,\"m3/h\"\r\n"
         "\"\\COMP\",1,\"CURQ\",\"1,500\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"m3/"
         "h\"\r\n",
         [] {
             EXPECT_EQ(gComp[1].CurQ[1].Input, "1500");
             EXPECT_EQ(gComp[1].QAct.Calc, 60);
         }},
        {"rating point, orifice coefficient, reducer type",
         "\"\\HX\",0,\"NUM\",1\r\n\"\\FO\",0,\"NUM\",1\r\n\"\\EXPAND\",0,\"NUM\",1\r\n"
         "\"\\HX\",1,\"PRAT\",\"35\",\"kPag\",12.5,\"t/h\",850,\"kg/m3\",2,\"cP\"\r\n"
         "\"\\HX\",1,\"NAME\",\"E-1\",\"after PRAT\"\r\n"
         "\"\\FO\",1,\"CD\",\"0.6\",0.6\r\n"
         "\"\\FO\",1,\"C\",0.62\r\n"
         "\"\\EXPAND\",1,\"TYPE\",-2\r\n",
         [] {
             EXPECT_EQ(gHX[1].RatDP, "35");
             EXPECT_EQ(gHX[1].RatFlow, 12.5);
             EXPECT_EQ(gHX[1].RatDen, 850);
             EXPECT_EQ(gHX[1].Name, "after PRAT");
             EXPECT_EQ(gFO[1].CD.Input, "0.6");
             EXPECT_EQ(gFO[1].CD.Calc, 0.62);
             EXPECT_EQ(gExpand[1].Type, -2);
         }},
        {"pseudo-components: NUM resets, names are cut to their width",
         "\"\\PSEUDO\",0,\"NUM\",2\r\n"
         "\"\\PSEUDO\",2,\"NAME\",9002,9002,\"A name of forty-five characters, too "
         "long!!\",\"x\"\r\n"
         "\"\\PSEUDO\",2,\"FOR\",\"C12H26-LONGER\",\"\"\r\n",
         [] {
             ASSERT_EQ(gPseudo.size(), 3u);
             EXPECT_EQ(gPseudo[1].Input.Number, gPseudo[0].Input.Number);
             EXPECT_EQ(gPseudo[2].Input.Name.str(), "A name of forty-five characters, too lon");
             EXPECT_EQ(gPseudo[2].Calc.Name.Trimmed(), "x");
             EXPECT_EQ(gPseudo[2].Input.Formula.str(), "C12H26-LONGE");
         }},
        // FL is one number: a text of one entry per case keeps its first, and the text for
        // the run to say so; a plain number keeps no text.
        {"valve FL per case",
         "\"\\VALVE\",0,\"NUM\",2\r\n\"\\VALVE\",1,\"FL\",\"0.6;0.3\"\r\n"
         "\"\\VALVE\",2,\"FL\",0.7\r\n",
         [] {
             EXPECT_EQ(gValve[1].FL, 0.6);
             EXPECT_EQ(gValve[1].FLEntries, "0.6;0.3");
             EXPECT_EQ(gValve[2].FL, 0.7);
             EXPECT_EQ(gValve[2].FLEntries, "");
         }},
        {"calculator inputs start from the line template",
         "\"\\TOOLS\",0,\"PIPEOB\",\"Slug\",\"Annular\"\r\n"
         "\"\\TOOLS\",0,\"PIPEI\",\"P-1\",\"calc\",12,\"t/h\",0.5,2,\"kg/m3\",0.01,\"cP\",800,"
         "\"kg/m3\",1,\"cP\",\"4\",\"in\",\"40\",4.6e-05,\"m\"\r\n"
         "\"\\TOOLS\",0,\"FOI\",\"FO-9\",\"\",1,\"t/h\",0,0,\"kg/m3\",0,\"cP\",0,0,\"kg/m3\",0,"
         "\"cP\",0,0,\"kPag\",0.1023,0.003,\"m\",\"Nozzle\",4\r\n",
         [] {
             EXPECT_EQ(gToolPipe.Number, "P-1");
             EXPECT_EQ(gToolPipe.Geom.Eps.Calc, 4.6e-5);
             EXPECT_EQ(gToolPipe.RegH2, gPipe[0].RegH2);  // reset by PIPEI
             EXPECT_EQ(gToolFO.ID1, 0.1023);
             EXPECT_EQ(gToolFO.Type, "Nozzle");
             EXPECT_EQ(gToolFO.Holes, 4);
         }},
        // The valve calculator's critical pressure left empty is none typed, never 0 kPag.
        {"valve calculator critical pressure empty or typed",
         "\"\\TOOLS\",0,\"VALVEF\",0.8,\"\",\"\",\"kPag\",1\r\n",
         [] {
             const std::string path =
                 (fs::temp_directory_path() / ("nolv_valvef_" + std::to_string(::getpid())))
                     .string();
             EXPECT_EQ(gToolValve.FL, 0.8);
             EXPECT_FALSE(ValvePcritTyped(gToolValve));
             EXPECT_EQ(gToolValve.Choke, 1);
             ASSERT_TRUE(WriteDataFile(path) && ReadDataFile(false, path));
             EXPECT_FALSE(ValvePcritTyped(gToolValve)) << "after a save and a read";
             gToolValve.Pcrit = 4500;
             ASSERT_TRUE(WriteDataFile(path) && ReadDataFile(false, path));
             EXPECT_EQ(gToolValve.Pcrit, 4500);
             fs::remove(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        gPseudo.resize(6);
        gPseudo[5].Input.Number = 9005;
        host_.messages.clear();
        gRunning = -1;
        ASSERT_TRUE(Read(c.lines));
        EXPECT_TRUE(host_.messages.empty()) << host_.messages[0].text;
        c.check();
    }
}

TEST_F(EquipmentSectionsTest, MISC1IsSkippedSilentlyButOtherUnknownKeywordsAreReported) {
    ASSERT_TRUE(
        Read("\"\\COMP\",0,\"NUM\",1\r\n\"\\COMP\",1,\"MISC1\",\"a\",7\r\n"
             "\"\\COMP\",1,\"CURNPSH\",\"1\"\r\n\"\\EXPAND\",0,\"NOTES\",\"n\"\r\n"));
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0].text,
              "Line = 3 ignored : Key for equipment \\COMP not recognized. Input = CURNPSH");
    EXPECT_EQ(host_.messages[1].text,
              "Line = 4 ignored : Key for equipment \\EXPAND not recognized. Input = NOTES");
}

// Whether no nozzle of a port array stands at the relative elevation `elev`.
bool NoNozzleAt(const std::array<PortRec, 5>& ports, double elev) {
    for (const PortRec& p : ports)
        if (p.RelElev == elev) return false;
    return true;
}

// A line whose record, nozzle or row number lies outside its array is passed over alone and
// named by its line number: the read succeeds, nothing lands outside the array, and the lines
// after it are read.
TEST_F(EquipmentSectionsTest, ALineIndexingPastItsArrayIsPassedOverAlone) {
    const std::string dia = ",\"x\",9,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n";
    const struct {
        const char* name;
        std::string lines;  // line 3 is the bad one, line 4 a good one after it
        std::string fault;
        std::function<bool()> laterRead;  // line 4 was read
        std::function<bool()> nothingStored = [] { return true; };
    } cases[] = {
        {"junction inlet nozzle 5",
         "\"\\JUNC\",0,\"NUM\",1\r\n\"\\JUNC\",1,\"NAME\",\"J-1\",\"\"\r\n"
         "\"\\JUNC\",1,\"NOZI\",5,1,2.5,\"m\"\r\n\"\\JUNC\",1,\"NOZO\",2,0,7.5,\"m\"\r\n",
         "Line = 3 ignored : Nozzle number for \\JUNC J-1 NOZI exceeds maximum/minimum (1 to 4).",
         [] { return gJunc[1].NozOut[2].RelElev == 7.5; },
         [] { return NoNozzleAt(gJunc[1].NozIn, 2.5); }},
        {"junction outlet nozzle -1",
         "\"\\JUNC\",0,\"NUM\",1\r\n\"\\JUNC\",1,\"NAME\",\"J-1\",\"\"\r\n"
         "\"\\JUNC\",1,\"NOZO\",-1,1,2.5,\"m\"\r\n\"\\JUNC\",1,\"NOZI\",4,0,7.5,\"m\"\r\n",
         "Line = 3 ignored : Nozzle number for \\JUNC J-1 NOZO exceeds maximum/minimum (1 to 4).",
         [] { return gJunc[1].NozIn[4].RelElev == 7.5; },
         [] { return NoNozzleAt(gJunc[1].NozOut, 2.5); }},
        // The vessel's older nozzle lines go through the same reading.
        {"vessel older outlet nozzle 9",
         "\"\\VESSEL\",0,\"NUM\",1\r\n\"\\VESSEL\",1,\"NAME\",\"D-1\",\"\"\r\n"
         "\"\\VESSEL\",1,\"NOZO\",9,1,2.5,\"m\",0,\"kPag\",0,0,0,\"kPag\"\r\n"
         "\"\\VESSEL\",1,\"ELEV\",7.5,\"m\"\r\n",
         "Line = 3 ignored : Nozzle number for \\VESSEL D-1 NOZO exceeds maximum/minimum (1 to "
         "4).",
         [] { return gVessel[1].Elev == 7.5; }},
        {"pipe database row 51",
         "\"\\PIPEDATA\",0,\"NUM\",1\r\n\"\\PIPEDATA\",1,\"MAT\",\"Steel\"\r\n"
         "\"\\PIPEDATA\",1,\"DIA\",51" +
             dia + "\"\\PIPEDATA\",1,\"DIA\",50" + dia,
         "Line = 3 ignored : Row number for \\PIPEDATA 1 DIA exceeds maximum/minimum (1 to 50).",
         [] { return gPipeData[1].OD[50] == 9; }, [] { return gPipeData[1].Mat == "Steel"; }},
        {"pipe database set beyond the count",
         "\"\\PIPEDATA\",0,\"NUM\",2\r\n\"\\PIPEDATA\",2,\"MAT\",\"Steel\"\r\n"
         "\"\\PIPEDATA\",3,\"MAT\",\"x\"\r\n\"\\PIPEDATA\",1,\"MAT\",\"Iron\"\r\n",
         "Line = 3 ignored : Equipment number for \\PIPEDATA exceeds maximum/minimum. Input = 3 "
         "vs 2",
         [] { return gPipeData[1].Mat == "Iron"; },
         [] { return gPipeData.size() == 3 && gPipeData[2].Mat == "Steel"; }},
        {"pseudo-component beyond the count",
         "\"\\PSEUDO\",0,\"NUM\",2\r\n\"\\PSEUDO\",2,\"MW\",100,100\r\n"
         "\"\\PSEUDO\",3,\"MW\",1,1\r\n\"\\PSEUDO\",1,\"MW\",44,44\r\n",
         "Line = 3 ignored : Equipment number for \\PSEUDO exceeds maximum/minimum. Input = 3 vs "
         "2",
         [] { return gPseudo[1].Input.MW == 44; },
         [] { return gPseudo.size() == 3 && gPseudo[2].Input.MW == 100; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        gPipeData.assign(1, PipeDataRec{});
        host_.messages.clear();
        const bool read = Read(c.lines);
        EXPECT_TRUE(read);
        if (!read) continue;
        ASSERT_EQ(gReadFaults.size(), 1u);
        EXPECT_EQ(gReadFaults[0],
                  dir_.string() + "/f" + std::to_string(files_) + ".hnx: " + c.fault);
        EXPECT_TRUE(c.laterRead());
        EXPECT_TRUE(c.nothingStored());
        // Said to the user as well, once.
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text.rfind(c.fault, 0), 0u);
    }
}

// A count below zero is no index: it fails the read.
TEST_F(EquipmentSectionsTest, ANegativeCountFailsTheRead) {
    for (const char* lines : {"\"\\PSEUDO\",0,\"NUM\",-1\r\n", "\"\\PIPEDATA\",0,\"NUM\",-1\r\n"}) {
        host_.messages.clear();
        EXPECT_FALSE(Read(lines)) << lines;
        ASSERT_EQ(host_.messages.size(), 1u) << lines;
        EXPECT_EQ(host_.messages[0].text.rfind("Error reading file = ", 0), 0u) << lines;
    }
}

TEST_F(EquipmentSectionsTest, ReferencesOutsideTheProjectAreClearedAfterTheRead) {
    gRunning = -1;
    ASSERT_TRUE(
        Read("\"\\FEED\",0,\"NUM\",1\r\n\"\\PUMP\",0,\"NUM\",2\r\n\"\\TEE\",0,\"NUM\",1\r\n"
             "\"\\VESSEL\",0,\"NUM\",1\r\n"
             "\"\\PUMP\",1,\"NAME\",\"P-1\",\"\"\r\n"
             "\"\\PUMP\",1,\"NPSHAF\",2,0,1,0,\"kPag\",0,\"m\"\r\n"
             "\"\\PUMP\",2,\"NPSHAF\",1,1,7,0,\"kPag\",0,\"m\"\r\n"
             "\"\\TEE\",1,\"B\",4,0,0,\"kg/m3\"\r\n"
             "\"\\VESSEL\",1,\"NOZN\",9\r\n"
             "\"\\VESSEL\",1,\"NOZLI\",2,3,0,\"m\",0,\"kPag\",0,0,0,0,\"kPag\"\r\n"));
    EXPECT_EQ(gPump[1].NPSHTank, 0);  // only one feed
    EXPECT_EQ(gPump[1].NPSHNoz, 1);
    EXPECT_EQ(gPump[2].NPSHTank, 1);
    EXPECT_EQ(gPump[2].NPSHVes, 1);
    EXPECT_EQ(gPump[2].NPSHNoz, 0);  // a vessel has four outlet nozzles
    EXPECT_EQ(gTee[1].BNoz, 0);
    EXPECT_EQ(gVessel[1].NozN, 4);
    EXPECT_EQ(gVessel[1].NozIn[2].Line, 0);
    EXPECT_NE(gRunLog.find("\\PUMP P-1 : "), std::string::npos);
    EXPECT_NE(gRunLog.find("\\TEE "), std::string::npos);
    EXPECT_NE(gRunLog.find("\\VESSEL "), std::string::npos);
}

TEST_F(EquipmentSectionsTest, PipeDatabaseSetsPairByNumber) {
    gPipeData.assign(6, PipeDataRec{});
    for (size_t s = 1; s <= 5; ++s) gPipeData[s].Mat = "Lib" + std::to_string(s);
    ASSERT_TRUE(
        Read("\"\\PIPEDATA\",0,\"NUM\",2\r\n\"\\PIPEDATA\",2,\"MAT\",\"File2\"\r\n"
             "\"\\PIPEDATA\",2,\"PROP\",0,\"Units\",0,\"Units\"\r\n"));
    ASSERT_EQ(gPipeData.size(), 3u);
    EXPECT_EQ(gPipeData[1].Mat, "Lib1");  // not reset
    EXPECT_EQ(gPipeData[2].Mat, "File2");
    EXPECT_EQ(PipeDataFind("Lib4"), 0);
    ASSERT_TRUE(Read("\"\\PIPEDATA\",0,\"NUM\",7\r\n\"\\PIPEDATA\",7,\"MAT\",\"File7\"\r\n"));
    ASSERT_EQ(gPipeData.size(), 8u);
    EXPECT_EQ(PipeDataFind("File7"), 7);
    EXPECT_TRUE(host_.messages.empty());

    // A project without sets writes no section, so opening it never empties a library.
    gPipeData.assign(1, PipeDataRec{});
    EXPECT_EQ(WriteDataText().find("\\PIPEDATA"), std::string::npos);
}

TEST_F(EquipmentSectionsTest, ImportSkipsSymbolsPseudoComponentsAndPipeData) {
    test::FillProject(3);
    gPipeData.resize(2);
    gPipeData[1].Mat = "Mine";
    const std::string path = Write(WriteDataText());
    NewProject();
    LoadKindCount(Kind::Symbol, 3);
    gPseudo.resize(2);
    gPseudo[1].Input.Number = 9999;
    gPipeData[1].Mat = "Kept";
    gRunning = -1;
    gDirData = dir_.string() + "/";  // the import's run log goes to the test's folder
    ASSERT_TRUE(ReadDataFile(true, path));
    EXPECT_EQ(gPseudo.size(), 2u);
    EXPECT_EQ(gPseudo[1].Input.Number, 9999);
    EXPECT_EQ(gPipeData[1].Mat, "Kept");
    EXPECT_EQ(gSymbol[1].Text, gSymbol[0].Text);
    // Symbols cannot be found by name: every symbol line is skipped, said once in the run log
    // and in no box.
    EXPECT_TRUE(host_.messages.empty()) << host_.messages[0].text;
    int skipped = 0;
    // A long folder name makes the log long enough to flush part of it to the file.
    const std::string logged = RunLogText();
    std::istringstream log(logged);
    for (std::string line; std::getline(log, line);) {
        if (line.ends_with('\r')) line.pop_back();
        skipped +=
            line.starts_with("\\SYMBOL ") && line.ends_with(" skipped - not defined in Nolv");
    }
    EXPECT_EQ(skipped, 1 + 3 * 8);  // the NUM line, records 0..2 of eight lines each
    EXPECT_EQ(logged.find("exceeds maximum"), std::string::npos);
    gRunning = 0;
    gRunLog.clear();
}

TEST_F(EquipmentSectionsTest, ShippedTemplateOpensAndSavesUnchanged) {
    const std::string path = std::string(NOLV_SOURCE_DIR) + "/data/Template.hnx";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    const std::string before = WriteDataText();
    ASSERT_TRUE(ReadDataFile(false, path));
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(Utf8ToCp1252(WriteTemplateText()), bytes);
    EXPECT_EQ(WriteDataText(), before);  // a new project stays what it was
}

TEST_F(EquipmentSectionsTest, SavedDefaultsSurviveTheShippedTemplate) {
    // The start-up order: defaults, settings file, template. What the user saved as default
    // stays; the template still brings its records and the settings no key holds.
    const fs::path ini =
        fs::temp_directory_path() / ("nolv_defaults_" + std::to_string(::getpid()) + ".ini");
    std::ofstream(ini, std::ios::binary)
        << "[Defaults]\r\nUnits=British\r\nMaxIter=3\r\nPatm=100\r\nMethodFit=2K\r\n"
           "ColourOnError=65280\r\nRptFontSize=11\r\nDrawSize=A3 Landscape\r\n"
           "CustUnitsTemp=F\r\niCaseShow=-1\r\n";
    NewProject();
    const PipeRec pipeTemplate = gPipe[0];
    ReadIni(ini.string(), "every");
    fs::remove(ini);
    gPipe[0].Name = "overwritten by the template";
    gGridSize = 7;
    ASSERT_TRUE(ReadDataFile(false, std::string(NOLV_SOURCE_DIR) + "/data/Template.hnx"));
    EXPECT_EQ(Units, "British");
    EXPECT_EQ(MaxIter, 3);
    EXPECT_EQ(Patm, 100);
    EXPECT_EQ(MethodFit, "2K");
    EXPECT_EQ(ColourOnError, 65280);
    EXPECT_EQ(RptFontSize, 11);
    EXPECT_EQ(gDrawPage.Size, "A3 Landscape");
    EXPECT_EQ(CustUnitsTemp, "F");
    EXPECT_EQ(iCaseShow, -1);
    EXPECT_EQ(gPipe[0].Name, pipeTemplate.Name);
    EXPECT_NE(gGridSize, 7);
}

TEST_F(EquipmentSectionsTest, ShippedFolderFileHoldsTheDefaultFolders) {
    const std::string dirIni = gDirIni, dirData = savedDirData_, dirLib = gDirLib;
    gDirIni = gDirData = gDirLib = "elsewhere";
    ReadIni(std::string(NOLV_SOURCE_DIR) + "/data/Nolv.cfg", "files");
    EXPECT_EQ(gDirIni, dirIni);
    EXPECT_EQ(gDirData, dirData);
    EXPECT_EQ(gDirLib, dirLib);
}

}  // namespace
}  // namespace nolv
