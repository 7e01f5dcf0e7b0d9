// The settings reader and writer over real files: conversions, fallbacks, the window group,
// the writer's number texts, and a round trip that keeps foreign keys and sections.

#include "model/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/new_project.h"
#include "platform/file_io.h"
#include "platform/host.h"
#include "platform/ini_file.h"
#include "shared/units.h"

namespace nolv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReadFailed = "Error! Reading ini file failed.";
constexpr const char* kWriteFailed = "Writing ini file failed!";

// A scripted host with a main window whose placement the reader sets and the writer reads.
class WindowHost : public ScriptedHost {
  public:
    std::optional<WindowPlacement> window;
    int placements = 0;
    bool SetWindowPlacement(const WindowPlacement& p) override {
        window = p;
        ++placements;
        return true;
    }
    std::optional<WindowPlacement> GetWindowPlacement() override { return window; }
    // Messages that are the text or begin with it and a line break (what follows names the key).
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& m : messages) n += m.text == text || m.text.rfind(text + "\r\n", 0) == 0;
        return n;
    }
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nolv_settings_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        NewProject();
        host_.messages.clear();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        NewProject();
    }

    std::string Folder() const { return dir_.string() + "/"; }
    std::string Ini() const { return (dir_ / "Nolv.ini").string(); }

    // Reads the "every" group from a file holding only the given Defaults lines.
    void ReadEvery(const std::string& lines) {
        WriteText(Ini(), "[Defaults]\r\n" + lines + "\r\n");
        ReadIni(Ini(), "every");
    }
    std::optional<std::string> Written(const std::string& key) const {
        return IniFile::Read(Ini()).Get("Defaults", key);
    }

    WindowHost host_;
    ScopedHost scoped_{host_};
    fs::path dir_;
};

// Every settings number is read by one rule, that of a number typed into a dialog: the whole
// value one number, "." the decimal point, "," only grouping thousands. A value that is none
// (a decimal comma, a word, text after the number, a number beyond its type) is refused with
// the message, and the setting keeps its default; the iteration limit is whole.
TEST_F(SettingsTest, NumberConversions) {
    struct Case {
        const char* line;
        int32_t* target;
        int32_t expect;
        bool message;
    } ints[] = {
        {"MaxIter=abc", &MaxIter, 20, true},
        {"MaxIter=12abc", &MaxIter, 20, true},
        {"MaxIter=32767", &MaxIter, 32767, false},  // the 16-bit range, to its edges
        {"MaxIter=32768", &MaxIter, 20, true},
        {"MaxIter=-32768", &MaxIter, -32768, false},
        {"MaxIter=-32769", &MaxIter, 20, true},
        {"MaxIter=20.0", &MaxIter, 20, false},  // whole: the count of passes
        {"MaxIter=1.5", &MaxIter, 20, true},
        {"MaxIter=20.5", &MaxIter, 20, true},
        {"MaxIter=1,000", &MaxIter, 1000, false},  // a comma that groups thousands
        {"MaxIter=1,00", &MaxIter, 20, true},      // one that does not
        {"MaxIter=-3", &MaxIter, -3, false},       // no range check here
        {"maxITER=30", &MaxIter, 30, false},       // key names match in any case
        {"RptFontSize=1E1", &RptFontSize, 10, false},
        {"RptFontSize=8.5", &RptFontSize, 8, false},  // other integers: halves to even
        {"RptFontSize=9.5", &RptFontSize, 10, false},
        {"FlashResume=abc", &FlashResume, -1, true},
        {"FlashResume=12abc", &FlashResume, -1, true},
        {"FlashResume=  0  ", &FlashResume, 0, false},
        {"FlashResume=\"0\"", &FlashResume, 0, false},  // quotes go
        {"PPPMethod=70000", &PPPMethod, 518, true},
        {"ColourOnStart=16711680", &ColourOnStart, 16711680, false},
        {"ColourOnStart=16,711,680", &ColourOnStart, 16711680, false},
        {"ColourOnStart=2147483647", &ColourOnStart, 2147483647, false},  // the 32-bit edge
        {"ColourOnStart=2147483648", &ColourOnStart, 0, true},
        {"ColourOnStart=4294967296", &ColourOnStart, 0, true},
        {"ViewFlow=0", &ViewFlow, 0, false},
        {"PrinterDrawWidth=0", &PrinterDrawWidth, 0, false},
        {"gIncludeKE=12abc", &gIncludeKE, 0, true},
    };
    for (const Case& c : ints) {
        NewProject();
        host_.messages.clear();
        ReadEvery(c.line);
        EXPECT_EQ(*c.target, c.expect) << c.line;
        EXPECT_EQ(host_.Count(kReadFailed), c.message ? 1 : 0) << c.line;
    }

    struct Real {
        const char* line;
        double* target;
        double expect;
        bool message;
    } reals[] = {
        {"soserror=.001", &soserror, 0.001, false},
        {"soserror=1E-05", &soserror, 0.00001, false},
        {"soserror=0.0001", &soserror, 0.0001, false},
        {"soserror=0,0001", &soserror, 0.001, true},  // a decimal comma is no number, not 1
        {"soserror=1e400", &soserror, 0.001, true},
        {"soserror=abc", &soserror, 0.001, true},
        {"Patm=101,3", &Patm, 101.325, true},    // not 101
        {"Patm=101,325", &Patm, 101325, false},  // thousands: the run's check refuses it
        {"Patm=1 01.5kPa", &Patm, 101.325, true},
        {"Patm= 80 ", &Patm, 80, false},
        {"gHydrDamp=0,5", &gHydrDamp, 1, true},  // not 5
        {"gHydrDamp=0.5x", &gHydrDamp, 1, true},
        {"gHydrDamp=2", &gHydrDamp, 2, false},
        {"gXYDamp=none", &gXYDamp, 0.9, true},
    };
    for (const Real& c : reals) {
        NewProject();
        host_.messages.clear();
        ReadEvery(c.line);
        EXPECT_DOUBLE_EQ(*c.target, c.expect) << c.line;
        EXPECT_EQ(host_.Count(kReadFailed), c.message ? 1 : 0) << c.line;
    }
    NewProject();
    ReadEvery("DrawMargin=566.9291");
    EXPECT_EQ(gDrawPage.Margin, 566.9291f);
    ReadEvery("DrawMargin=1e39");  // beyond a Single
    EXPECT_EQ(gDrawPage.Margin, 566.9291f);
}

// A caller that gathers what the reading could not take gets each value with its file, key and
// why, and no message is shown: the headless run refuses on them.
TEST_F(SettingsTest, FaultsAreGatheredWithTheirKeyAndWhy) {
    WriteText(Ini(),
              "[Defaults]\r\nMaxIter=1.5\r\nsoserror=0,0001\r\nPatm=80\r\nUnits=metric\r\n"
              "gXYDamp=nan\r\nMethodValveFlashLiq=fl\r\n");
    std::vector<SettingsFault> faults;
    ReadIni(Ini(), "every", &faults);
    EXPECT_TRUE(host_.messages.empty());
    std::vector<std::string> texts;
    for (const SettingsFault& f : faults) texts.push_back(SettingsFaultText(f));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         Ini() + ": Units = metric: no unit set (Metric, British or Custom)",
                         Ini() + ": MaxIter = 1.5: not a whole number",
                         Ini() + ": soserror = 0,0001: a comma that is no thousands separator",
                         Ini() + ": gXYDamp = nan: a word for not-a-number or infinity",
                         Ini() + ": MethodValveFlashLiq = fl: not one of its choices, 2Phase or FL",
                     }));
    EXPECT_EQ(Patm, 80);  // what could be read is read
    EXPECT_EQ(MaxIter, 20);

    // A file that cannot be read as a whole: one fault, with no key.
    faults.clear();
    WriteText(Ini(), "[Defaults]\r\nPatm=80\r\n" + std::string(kMaxIniFileBytes, ';'));
    NewProject();
    ReadIni(Ini(), "every", &faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(SettingsFaultText(faults[0]), Ini() + ": File too large");
    EXPECT_EQ(Patm, 101.325);
    // A read error.
    faults.clear();
    WriteText(Ini(), "[Defaults]\r\nPatm=80\r\n");
    SetFileFaultHook([this](FileOp op, const std::string& p) {
        return op == FileOp::Read && p == Ini() ? EIO : 0;
    });
    ReadIni(Ini(), "every", &faults);
    SetFileFaultHook({});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(SettingsFaultText(faults[0]), Ini() + ": Input/output error");
    EXPECT_EQ(Patm, 101.325);
}

// The settings file given for a run holds settings or is refused as a whole: one in which no
// key of section Defaults can be read would run every default in place of what it was given.
TEST_F(SettingsTest, ARunsSettingsFileWithNoKeyIsRefused) {
    std::string utf16 = "\xFF\xFE";  // UTF-16LE, its byte-order mark first
    for (char ch : std::string("[Defaults]\r\nPatm=80\r\n")) utf16 += {ch, '\0'};
    const struct {
        const char* name;
        std::string text;
        bool refused;
        double patm;
    } cases[] = {
        {"UTF-16", utf16, true, 101.325},
        {"empty", "", true, 101.325},
        {"another section's keys", "[Other]\r\nPatm=80\r\n", true, 101.325},
        {"a comment", "[Defaults]\r\n; Patm=80\r\n", true, 101.325},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Defaults]\r\nPatm=80\r\n", false, 80},
        {"a key left empty", "[Defaults]\r\nPatm=\r\n", false, 101.325},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewProject();
        WriteText(Ini(), c.text);
        std::vector<SettingsFault> faults;
        ReadRunSettings(Ini(), &faults);
        ASSERT_EQ(faults.size(), c.refused ? 1u : 0u);
        for (const SettingsFault& f : faults)
            EXPECT_EQ(SettingsFaultText(f),
                      Ini() +
                          ": no key of a section [Defaults] can be read in it (settings "
                          "files are Windows-1252 or UTF-8 text)");
        EXPECT_EQ(Patm, c.patm);
    }
}

TEST_F(SettingsTest, TextsAndFallbacks) {
    ReadEvery("CustUnitsFlowVol=gpm\r\nUnits=\r\nRptPaperSize=  A 3  ");
    EXPECT_EQ(CustUnitsFlowVol, "USGPM");
    EXPECT_EQ(Units, "Metric");  // an empty value counts as absent
    EXPECT_EQ(RptPaperSize, "A 3");

    NewProject();
    ReadEvery("MaxIter=5");
    EXPECT_EQ(CustUnitsFlowVol, "m3/h");

    // A long folder or name is kept whole.
    const std::string longText(200, 'a');
    NewProject();
    ReadEvery("RptPaperSize=" + longText);
    EXPECT_EQ(RptPaperSize, longText);

    // Group names are exact; nothing is read for a near miss, nor from a missing file.
    NewProject();
    WriteText(Ini(), "[Defaults]\r\nMaxIter=7\r\n");
    ReadIni(Ini(), "Every");
    EXPECT_EQ(MaxIter, 20);
    ReadIni((dir_ / "missing.ini").string(), "every");
    EXPECT_EQ(MaxIter, 20);
    EXPECT_TRUE(host_.messages.empty());
    // Only section "Defaults" counts.
    WriteText(Ini(), "[Other]\r\nMaxIter=7\r\n");
    ReadIni(Ini(), "every");
    EXPECT_EQ(MaxIter, 20);
}

// A unit name outside its quantity's units, a method outside its choices, or a number text
// that names no number (what other programs write for one that failed), is refused like any
// value that does not convert: the reader says so and the default stays, so nothing of it
// reaches a saved project.
TEST_F(SettingsTest, UnitsOutsideTheirVocabularyAndNonNumbersKeepTheDefault) {
    struct Case {
        const char* line;
        std::function<std::string()> value;
        std::string expect;
        bool refused;
    };
    auto text = [](const std::string& s) { return [&s] { return s; }; };
    auto number = [](const auto& v) { return [&v] { return std::to_string(v); }; };
    const Case cases[] = {
        {"Units=nan(0x1)", text(Units), "Metric", true},
        {"Units=Infinity", text(Units), "Metric", true},
        {"Units=british", text(Units), "Metric", true},  // set names are exact
        {"Units=Custom", text(Units), "Custom", false},
        {"CustUnitsLen=Infinity", text(CustUnitsLen), "m", true},
        {"CustUnitsPres=ft", text(CustUnitsPres), "kPag", true},  // a unit, but of length
        {"CustUnitsPres=psig", text(CustUnitsPres), "psig", false},
        {"CustUnitsFlowVol=gpm", text(CustUnitsFlowVol), "USGPM", false},
        {"CustUnitsFlowVol=GPM", text(CustUnitsFlowVol), "m3/h", true},
        {"CustUnitsSW=MMBtu/h/F", text(CustUnitsSW), "MMBtu/h/F", false},
        {"CustUnitsCond=1.#IND", text(CustUnitsCond), "W/m/K", true},
        {"soserror=1.#IND", number(soserror), std::to_string(0.001), true},
        {"Patm=-1.#INF", number(Patm), std::to_string(101.325), true},
        {"gHydrDamp=Infinity", number(gHydrDamp), std::to_string(1.0), true},
        {"gXYDamp=nan(0x1)", number(gXYDamp), std::to_string(0.9), true},
        {"MaxIter=1.#QNAN", number(MaxIter), "20", true},
        {"ColourOnError= -NaN", number(ColourOnError), "255", true},
        {"DrawMargin=inf", number(gDrawPage.Margin), std::to_string(720.0f), true},
        // A method is one of its choices as the run reads it: as it stands, or in any case
        // for the flash methods, kept in the choice's spelling.
        {"MethodFit=nan", text(MethodFit), "Crane", true},
        {"MethodFit=crane", text(MethodFit), "Crane", true},
        {"MethodFit=2K", text(MethodFit), "2K", false},
        {"MethodValveFlashLiq=fl", text(MethodValveFlashLiq), "2Phase", true},
        {"MethodValveFlashLiq=FL", text(MethodValveFlashLiq), "FL", false},
        {"MethodFlashK=antoine", text(MethodFlashK), "Antoine", false},
        {"MethodFlash=UNISIM", text(MethodFlash), "UniSim", false},
        {"MethodFlashH=IF97", text(MethodFlashH), "SRK", true},
        {"HysysMethod=Peng Rob", text(HysysMethod), "SRK", true},
        {"RptPaperSize=nan", text(RptPaperSize), "nan", false},        // a text key takes any text
        {"gXYDamp=none", number(gXYDamp), std::to_string(0.9), true},  // a word is no number
    };
    for (const Case& c : cases) {
        NewProject();
        host_.messages.clear();
        ReadEvery(c.line);
        EXPECT_EQ(c.value(), c.expect) << c.line;
        EXPECT_EQ(host_.Count(kReadFailed), c.refused ? 1 : 0) << c.line;
    }
}

TEST_F(SettingsTest, SeveralBadValuesEachShowAMessageAndReadingGoesOn) {
    ReadEvery("MaxIter=99999\r\nFlashResume=x\r\nColourOnError=9E99\r\nViewDuty=-1");
    EXPECT_EQ(host_.Count(kReadFailed), 3);
    EXPECT_EQ(MaxIter, 20);
    EXPECT_EQ(FlashResume, -1);
    EXPECT_EQ(ColourOnError, 255);
    EXPECT_EQ(ViewDuty, -1);  // the last key is still read
}

// A value that does not convert is named with its key and file; a file far larger than any
// settings file is refused as a whole, with its reason, and every setting keeps its default.
TEST_F(SettingsTest, FailuresNameTheirKeyOrTheFile) {
    ReadEvery("MaxIter=99999\r\nFlashResume=x");
    std::vector<std::string> texts;
    for (const auto& m : host_.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         std::string(kReadFailed) + "\r\nMaxIter = 99999 (" + Ini() + ")",
                         std::string(kReadFailed) + "\r\nFlashResume = x (" + Ini() + ")"}));

    // The size a settings file may have, to its edge: read at kMaxIniFileBytes, refused as a
    // whole one byte beyond.
    const std::string head = "[Defaults]\r\nMaxIter=30\r\n";
    for (const size_t size : {kMaxIniFileBytes, kMaxIniFileBytes + 1}) {
        SCOPED_TRACE(size);
        NewProject();
        host_.messages.clear();
        WriteText(Ini(), head + std::string(size - head.size(), ';'));
        ReadIni(Ini(), "every");
        if (size == kMaxIniFileBytes) {
            EXPECT_EQ(MaxIter, 30);
            EXPECT_TRUE(host_.messages.empty());
            continue;
        }
        EXPECT_EQ(MaxIter, 20);
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text,
                  std::string(kReadFailed) + "\r\n" + Ini() + ": File too large");
    }
}

// A FIFO, a folder or a device at the settings file's name is no settings file: reading does
// not wait on it (a FIFO with no writer would hold the start for good), it says why, and
// every setting keeps its default; writing a group does not wait on it either, and leaves it.
TEST_F(SettingsTest, ANameThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "no regular file (a folder, device, FIFO or socket)"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
        {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "no regular file (a folder, device, FIFO or socket)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Ini());
        c.make(Ini());
        NewProject();
        host_.messages.clear();
        ReadIni(Ini(), "every");
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].text, std::string(kReadFailed) + "\r\n" + Ini() + ": " + c.why);
        EXPECT_EQ(MaxIter, 20);
        host_.messages.clear();
        WriteIni(Folder(), "Nolv.ini", "save");
        EXPECT_EQ(host_.Count(kWriteFailed), 1);
        EXPECT_FALSE(fs::is_regular_file(Ini()));
    }
}

TEST_F(SettingsTest, FolderFileGroup) {
    const fs::path cfg = fs::path(NOLV_TEST_DATA) / "settings" / "folders.cfg";
    ReadIni(cfg.string(), "files");
    EXPECT_EQ(gDirIni, "{appdata}\\Nolv\\");  // stored unexpanded
    EXPECT_EQ(gDirLib, "{app}\\Lib\\");       // empty value: default stays
    EXPECT_EQ(gDirData, "{commonappdata}\\Nolv\\Nolv_35\\");
    EXPECT_EQ(MaxIter, 20);  // other groups untouched
}

TEST_F(SettingsTest, WindowGroup) {
    // No settings file: the normal state at 250, 250 twips, 7000 by 5000.
    host_.window = WindowPlacement{2, 1, 2, 3, 4};
    ReadIni(Ini(), "once");
    ASSERT_TRUE(host_.window);
    EXPECT_EQ(host_.window->state, 0);
    EXPECT_EQ(host_.window->top, 250.0f);
    EXPECT_EQ(host_.window->left, 250.0f);
    EXPECT_EQ(host_.window->width, 7000.0f);
    EXPECT_EQ(host_.window->height, 5000.0f);
    EXPECT_FALSE(host_.window->saved) << "the window takes a first start's place";
    // A state alone (a session closed maximised) is no placement either.
    WriteText(Ini(), "[Defaults]\r\nWindow=2\r\n");
    ReadIni(Ini(), "once");
    EXPECT_EQ(host_.window->state, 2);
    EXPECT_FALSE(host_.window->saved);

    WriteText(Ini(), "[Defaults]\r\nWindow=2\r\nTop=100.5\r\nLeft=-20\r\nWidth=9000\r\n");
    ReadIni(Ini(), "once");
    EXPECT_TRUE(host_.window->saved);
    EXPECT_EQ(host_.window->state, 2);
    EXPECT_EQ(host_.window->top, 100.5f);
    EXPECT_EQ(host_.window->left, -20.0f);
    EXPECT_EQ(host_.window->width, 9000.0f);
    EXPECT_EQ(host_.window->height, 5000.0f);
    EXPECT_TRUE(host_.messages.empty());

    // A state the window refuses and a negative size keep what the window had.
    WriteText(Ini(), "[Defaults]\r\nWindow=5\r\nHeight=-1\r\n");
    ReadIni(Ini(), "once");
    EXPECT_EQ(host_.Count(kReadFailed), 2);
    EXPECT_EQ(host_.window->state, 2);
    EXPECT_EQ(host_.window->height, 5000.0f);
    EXPECT_EQ(MaxIter, 20);
}

TEST_F(SettingsTest, WriterNumberTextsFromDefaults) {
    WriteIni(Folder(), "Nolv.ini", "save");
    const std::pair<const char*, const char*> expect[] = {
        {"Patm", "101.325"},       {"MaxIter", "20"},      {"soserror", ".001"},
        {"gHydrDamp", "1"},        {"gXYDamp", ".9"},      {"MethodfT", "-1"},
        {"MethodDuklerF", "0"},    {"ColourOnStart", "0"}, {"ColourOnEdit", "16711680"},
        {"ColourOnError", "255"},  {"MethodFit", "Crane"}, {"HysysMethod", "SRK"},
        {"PrinterDrawWidth", "1"}, {"gIncludeKE", "0"},
    };
    for (const auto& [key, text] : expect) EXPECT_EQ(Written(key), text) << key;
    EXPECT_EQ(IniFile::Read(Ini()).Keys("Defaults").size(), 31u);
    EXPECT_FALSE(Written("PPPMethod"));  // read, but written by no group
    EXPECT_FALSE(Written("Units"));

    // Small and large values in exponent form, a negative below 1 without its zero.
    soserror = 1E-20;
    Patm = 1.5E20;
    gXYDamp = -0.5;
    WriteIni(Folder(), "Nolv.ini", "save");
    EXPECT_EQ(Written("soserror"), "1E-20");
    EXPECT_EQ(Written("Patm"), "1.5E+20");
    EXPECT_EQ(Written("gXYDamp"), "-.5");

    // A 10 mm page margin as a Single.
    gDrawPage.Size = "Custom";
    gDrawPage.Margin = static_cast<float>(10 / 25.4 * 1440);
    WriteIni(Folder(), "Nolv.ini", "drawsize");
    EXPECT_EQ(Written("DrawSize"), "Custom");
    EXPECT_EQ(Written("DrawMargin"), "566.9291");
    EXPECT_EQ(Written("RptPaperMargin"), "680");
    EXPECT_FALSE(Written("Width"));
    EXPECT_EQ(Written("Patm"), "1.5E+20");  // another group's keys stay

    // The view group with nothing ticked.
    ViewPipeDia = ViewFlow = ViewPres = 0;
    WriteIni(Folder(), "Nolv.ini", "view");
    const IniFile f = IniFile::Read(Ini());
    int views = 0;
    for (const std::string& k : f.Keys("Defaults")) {
        if (k.rfind("View", 0) != 0) continue;
        ++views;
        EXPECT_EQ(f.Get("Defaults", k), "0") << k;
    }
    EXPECT_EQ(views, 45);
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(SettingsTest, ExitGroupAndUnknownGroups) {
    host_.window = WindowPlacement{0, 100, 200, 8000.25f, 6000};
    WriteIni(Folder(), "Nolv.ini", "exit");
    EXPECT_EQ(Written("Window"), "0");
    EXPECT_EQ(Written("Top"), "100");
    EXPECT_EQ(Written("Left"), "200");
    EXPECT_EQ(Written("Width"), "8000.25");
    EXPECT_EQ(Written("Height"), "6000");

    // Maximised: only the state; the bounds of the last normal close stay.
    host_.window = WindowPlacement{2, 0, 0, 1, 1};
    WriteIni(Folder(), "Nolv.ini", "exit");
    EXPECT_EQ(Written("Window"), "2");
    EXPECT_EQ(Written("Width"), "8000.25");

    // Another name writes nothing, but the folder is made.
    const fs::path sub = dir_ / "sub" / "deeper";
    WriteIni(sub.string() + "/", "Nolv.ini", "Exit");
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_FALSE(fs::exists(sub / "Nolv.ini"));
    WriteIni(sub.string() + "/", "Nolv.ini", "unknown");
    EXPECT_FALSE(fs::exists(sub / "Nolv.ini"));
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(SettingsTest, FailuresAreReported) {
    // A value that has no text form is skipped with a message; the rest is written.
    Patm = std::numeric_limits<double>::quiet_NaN();
    WriteIni(Folder(), "Nolv.ini", "save");
    EXPECT_EQ(host_.Count(kWriteFailed), 1);
    EXPECT_FALSE(Written("Patm"));
    EXPECT_EQ(Written("MaxIter"), "20");

    // A file that cannot be written shows the failure once for the whole group.
    host_.messages.clear();
    const fs::path blocker = dir_ / "blocker";
    WriteText(blocker, "a file where the folder should be");
    WriteIni(blocker.string() + "/", "Nolv.ini", "view");
    EXPECT_EQ(host_.Count(kWriteFailed), 1);
    EXPECT_EQ(ReadText(blocker), "a file where the folder should be");
}

TEST_F(SettingsTest, RoundTripKeepsForeignKeysAndSections) {
    fs::copy_file(fs::path(NOLV_TEST_DATA) / "settings" / "user_settings.ini", Ini());
    ReadIni(Ini(), "every");
    EXPECT_EQ(host_.Count(kReadFailed), 3);  // maxiter=21.5, Patm=101,3, FlashResume=12abc
    EXPECT_EQ(Units, "Custom");
    EXPECT_EQ(MaxIter, 20);
    EXPECT_DOUBLE_EQ(soserror, 1E-05);
    EXPECT_DOUBLE_EQ(Patm, 101.325);
    EXPECT_EQ(gDrawPage.Size, "A3 Landscape");
    EXPECT_EQ(gDrawPage.Margin, 566.929138f);
    EXPECT_EQ(RptPaperMargin, 700);
    EXPECT_EQ(MethodfT, 0);
    EXPECT_EQ(MethodDuklerF, -1);
    EXPECT_EQ(FlashResume, -1);
    EXPECT_EQ(PPPMethod, 519);
    EXPECT_EQ(HysysMethod, "PengRob");
    EXPECT_EQ(CustUnitsFlowVol, "USGPM");
    EXPECT_EQ(CustUnitsTemp, "F");
    EXPECT_EQ(ColourOnEdit, 65280);
    EXPECT_EQ(ViewFlow, 0);
    EXPECT_EQ(ViewTempIn, 5);
    EXPECT_EQ(ViewPres, -1);
    EXPECT_EQ(gIncludeKE, -1);
    EXPECT_DOUBLE_EQ(gXYDamp, 0.5);
    EXPECT_DOUBLE_EQ(gHydrDamp, 2);
    EXPECT_EQ(PrinterDrawWidth, 0);
    EXPECT_EQ(MethodFlash, "Nolv");
    EXPECT_EQ(RptFontSize, 8);

    for (const char* g : {"save", "custom", "view", "drawsize"}) WriteIni(Folder(), "Nolv.ini", g);
    EXPECT_EQ(host_.Count(kWriteFailed), 0);

    const std::string text = ReadText(Ini());
    EXPECT_EQ(text.rfind("; settings kept by hand\r\n[Other]\r\nMaxIter=99\r\nNote=keep me\r\n", 0),
              0u);
    EXPECT_NE(text.find("\r\n[Tail]\r\nx=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nMyOwnKey=stays\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nmaxiter=20\r\n"), std::string::npos);  // rewritten in its place
    EXPECT_NE(text.find("\r\nUNITS=Custom\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nsoserror=1E-05\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPatm=101.325\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\ngXYDamp=.5\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nCustUnitsFlowVol=USGPM\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nDrawMargin=566.9291\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFlashResume=-1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPPPMethod=519\r\n"), std::string::npos);  // left as it was
    EXPECT_EQ(IniFile::Read(Ini()).Get("Other", "MaxIter"), "99");

    // What was written reads back to the same settings, now without a message.
    NewProject();
    host_.messages.clear();
    ReadIni(Ini(), "every");
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(Units, "Custom");
    EXPECT_EQ(MaxIter, 20);
    EXPECT_DOUBLE_EQ(soserror, 1E-05);
    EXPECT_EQ(gDrawPage.Margin, 566.9291f);
    EXPECT_EQ(CustUnitsFlowVol, "USGPM");
    EXPECT_EQ(CustUnitsTemp, "F");
    EXPECT_EQ(ColourOnEdit, 65280);
    EXPECT_EQ(ViewTempIn, 5);
    EXPECT_EQ(ViewFlow, 0);
    EXPECT_DOUBLE_EQ(gXYDamp, 0.5);
    EXPECT_EQ(HysysMethod, "PengRob");
}

}  // namespace
}  // namespace nolv
