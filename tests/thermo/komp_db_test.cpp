#include "thermo/komp_db.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "thermo/komp_check.h"
#include "thermo/thermo_fixture.h"

namespace nolv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class KompDbTest : public ThermoTest {
  protected:
    // A database of records: record 1 the count record, then the given components.
    void WritePropa(const std::vector<KompRec>& comps, const std::string& tail = {}) {
        KompRec count;
        count.Number = static_cast<int32_t>(comps.size()) + 1;
        count.Name = "NONE";
        std::string bytes = EncodeKompRec(count);
        for (const KompRec& k : comps) bytes += EncodeKompRec(k);
        Spit(tmp_ / "propa.lib", bytes + tail);
        UseTmpLib();
    }
    static KompRec Comp(int32_t number, const char* name, float mw) {
        KompRec k;
        k.Number = number;
        k.Name = name;
        k.MW = mw;
        k.TC = 400 + number;
        return k;
    }
    // A whole propkij.lib of the records given (a record's items may run over a line end),
    // each followed by a line end, and the end record with their count.
    void SpitKij(const std::vector<std::string>& records) {
        std::string text;
        for (const std::string& r : records) text += r + "\r\n";
        Spit(tmp_ / "propkij.lib", text + "\"\\END\"," + std::to_string(records.size()) + "\r\n");
    }
    // The file's faults begin so: "Error! <path>, line <n>: ".
    static std::string At(int line) {
        return "Error! " + PropkijPath() + ", line " + std::to_string(line) + ": ";
    }
    // The record number of a name in the shipped database.
    int32_t ShippedNumber(const std::string& name) {
        KompRec count;
        Komp_GetRecord(-1, count);
        std::vector<std::string> names(static_cast<size_t>(count.Number));
        Komp_GetNames(names);
        for (size_t k = 0; k < names.size(); ++k)
            if (TrimSpaces(names[k]) == name) return static_cast<int32_t>(k) + 1;
        return 0;
    }
};

// Both record sizes go through the writer and reader unchanged: every field at its offset,
// texts cut or blank-filled to their width in the code page, floats bit for bit.
TEST_F(KompDbTest, RecordsRoundTripAtTheirOffsets) {
    KompRec k;
    k.Number = -123456789;
    k.Name = "Äthylen oxide with a name longer than forty characters";
    k.Formula = "C2H4O";
    float* fields[] = {&k.MW,    &k.TFP,     &k.TBP,     &k.TC,       &k.PC,    &k.VC,    &k.ZC,
                       &k.Acc,   &k.LDenStd, &k.LDen,    &k.TDen,     &k.DIPM,  &k.CpA,   &k.CpB,
                       &k.CpC,   &k.CpD,     &k.CpE,     &k.ViscType, &k.ViscA, &k.ViscB, &k.ViscC,
                       &k.ViscD, &k.HVap,    &k.HFor,    &k.GFor,     &k.AntA,  &k.AntB,  &k.AntC,
                       &k.AntD,  &k.AntE,    &k.AntTMin, &k.AntTMax};
    for (size_t f = 0; f < std::size(fields); ++f)
        *fields[f] = (f % 2 ? -1.0f : 1.0f) * (1.0f + static_cast<float>(f)) / 3.0f;
    k.CpE = std::numeric_limits<float>::denorm_min();

    const std::string bytes = EncodeKompRec(k);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kPropaRecLen));
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xEB\x32\xA4\xF8", 4));  // little-endian
    EXPECT_EQ(bytes.substr(4, 40), Utf8ToCp1252(k.Name.str()));
    EXPECT_EQ(bytes.substr(44, 12), "C2H4O       ");
    float tc = 0;
    std::memcpy(&tc, bytes.data() + 68, 4);
    EXPECT_EQ(tc, k.TC);
    float tmax = 0;
    std::memcpy(&tmax, bytes.data() + 180, 4);
    EXPECT_EQ(tmax, k.AntTMax);

    const KompRec back = DecodeKompRec(bytes);
    EXPECT_EQ(EncodeKompRec(back), bytes);
    EXPECT_EQ(back.Name, k.Name);
    EXPECT_EQ(back.Number, k.Number);
    EXPECT_EQ(back.CpE, k.CpE);

    ProphysRec p;
    p.Number = -2;
    p.Name = "MÉTHANE";
    p.Formula = "CH4 and more text";
    p.MW = 16.043f;
    p.Spare = 7.5f;
    const std::string pb = EncodeProphysRec(p);
    ASSERT_EQ(pb.size(), static_cast<size_t>(kProphysRecLen));
    EXPECT_EQ(pb.substr(0, 2), std::string("\xFE\xFF", 2));
    EXPECT_EQ(pb.substr(42, 12), "CH4 and more");
    const ProphysRec pback = DecodeProphysRec(pb);
    EXPECT_EQ(pback.Number, -2);
    EXPECT_EQ(pback.Name.Trimmed(), "MÉTHANE");
    EXPECT_EQ(pback.MW, 16.043f);
    EXPECT_EQ(pback.Spare, 7.5f);
}

// The shipped database: record 1 is the count record "NONE", the components follow with their
// record numbers, and the values are those of the component table.
TEST_F(KompDbTest, ShippedDatabaseReadsByNumberAndName) {
    UseShippedLib();
    KompRec count;
    Komp_GetRecord(-1, count);
    EXPECT_EQ(count.Name.Trimmed(), "NONE");
    const int32_t n = count.Number;
    EXPECT_EQ(Slurp(fs::path(NOLV_SOURCE_DIR) / "data/Lib/propa.lib").size(),
              static_cast<size_t>(n) * kPropaRecLen);

    const int32_t butane = ShippedNumber("N-BUTANE");
    ASSERT_GT(butane, 1);
    KompRec k;
    Komp_GetRecord(butane, k);
    EXPECT_EQ(k.Number, butane);
    EXPECT_EQ(k.Formula.Trimmed(), "C4H10");
    EXPECT_EQ(k.MW, 58.1222f);
    EXPECT_EQ(k.TC, 425.125f);
    EXPECT_EQ(k.PC, 3796.0f);
    EXPECT_EQ(k.Acc, 0.201f);
    EXPECT_EQ(k.AntTMax, 425.12f);
    EXPECT_THAT(Logged(), IsEmpty());
    EXPECT_EQ(ShippedNumber("WATER"), 2);
    EXPECT_EQ(ShippedNumber("1,3-BUTADIENE") > 0, true);  // a quoted name with a comma
}

// Bad record numbers and damaged files are refused with the read fault; the record keeps what
// it held and nothing is read past the end.
TEST_F(KompDbTest, BadNumbersAndDamagedFilesAreRefused) {
    struct Case {
        const char* what;
        std::string tail;
        int32_t number;
        const char* message;
    };
    const Case cases[] = {
        {"beyond the last record", "", 4,
         "Error reading property data = 62 : Input past end of file"},
        {"record 0", "", 0, "Error reading property data = 63 : Bad record number"},
        {"below -1", "", -2, "Error reading property data = 63 : Bad record number"},
        {"cut file", "xyz", 2, "Error reading property data = 62 : Input past end of file"},
    };
    for (const Case& c : cases) {
        WritePropa({Comp(2, "A", 10), Comp(3, "B", 20)}, c.tail);
        KompRec k = Comp(77, "KEPT", 1);
        Komp_GetRecord(c.number, k);
        EXPECT_EQ(k.Name.Trimmed(), "KEPT") << c.what;
        EXPECT_THAT(Logged(), ElementsAre(c.message)) << c.what;
    }
    fs::remove(tmp_ / "propa.lib");
    KompRec k = Comp(77, "KEPT", 1);
    Komp_GetRecord(2, k);
    EXPECT_EQ(k.Name.Trimmed(), "KEPT");
    EXPECT_THAT(Logged(), ElementsAre("Error! Component database not found. Put original "
                                      "propa.lib in program directory."));
}

// Names keep their trailing blanks; a list longer than the file is refused whole.
TEST_F(KompDbTest, NamesAreReadWholeOrNotAtAll) {
    WritePropa({Comp(2, "ALPHA", 10), Comp(3, "BETA", 20)});
    std::vector<std::string> names(3);
    Komp_GetNames(names);
    EXPECT_THAT(names, ElementsAre(std::string("NONE") + std::string(36, ' '),
                                   std::string("ALPHA") + std::string(35, ' '),
                                   std::string("BETA") + std::string(36, ' ')));
    EXPECT_THAT(Logged(), IsEmpty());

    std::vector<std::string> tooMany(4, "old");
    Komp_GetNames(tooMany);
    EXPECT_THAT(tooMany, ElementsAre("old", "old", "old", "old"));
    EXPECT_THAT(Logged(), ElementsAre("Error reading property data = 62 : Input past end of file"));
}

// The method picks the source: prophys.lib gives number, name and molecular weight only; an
// unknown method and the unavailable PPP library say so, PPP once per load.
TEST_F(KompDbTest, MethodChoosesTheSource) {
    UseTmpLib();
    ProphysRec count;
    count.Number = 3;
    count.Name = "NONE";
    ProphysRec a;
    a.Number = 2;
    a.Name = "METHANE";
    a.Formula = "CH4";
    a.MW = 16.04f;
    a.Spare = 99;
    Spit(tmp_ / "prophys.lib", EncodeProphysRec(count) + EncodeProphysRec(a) + EncodeProphysRec(a));

    MethodFlash = "unisim";
    KompRec k;
    k.TC = 190;  // not in prophys.lib: stays
    Komp_GetRecord(2, k);
    EXPECT_EQ(k.Number, 2);
    EXPECT_EQ(k.Name.Trimmed(), "METHANE");
    EXPECT_EQ(k.MW, 16.04f);
    EXPECT_EQ(k.TC, 190.0f);
    EXPECT_EQ(k.Formula.Trimmed(), "");
    KompRec pseudo = k;
    Komp_GetRecord(9001, pseudo);  // nothing read for pseudo-components
    EXPECT_EQ(pseudo.Name.Trimmed(), "METHANE");
    KompRec c;
    Komp_GetRecord(-1, c);
    EXPECT_EQ(c.Number, 3);
    EXPECT_THAT(Logged(), IsEmpty());

    MethodFlash = "HYSYS";
    fs::remove(tmp_ / "prophys.lib");
    Komp_GetRecord(2, k);
    EXPECT_THAT(Logged(), ElementsAre("Error! Component database not found. Put original "
                                      "prophys.lib in program directory."));

    MethodFlash = "None";
    std::vector<std::string> names(2, "x");
    Komp_GetNames(names);
    Komp_GetRecord(2, k);
    EXPECT_THAT(Logged(), ElementsAre("Error! Flash method does not support this operation.",
                                      "Error! Flash method does not support this operation."));

    MethodFlash = "PPP";
    gKompNo = {};
    gKompNo[1] = 5;
    gKompNo[2] = 6;
    gKompNo[3] = 7;
    Komp_Load(gKompNo, gKomp, gKij);
    EXPECT_EQ(gKomp.size(), 4u);
    const auto log = Logged();
    ASSERT_EQ(log.size(), 2u);  // the PPP message once, then the kij warning
    EXPECT_THAT(log[0], HasSubstr("PPP"));
    EXPECT_EQ(log[1], "Warning! Component kij database not found.");
}

TEST_F(KompDbTest, CountStopsAtTheFirstZero) {
    struct Case {
        std::vector<int32_t> entries;
        int32_t n;
    };
    const Case cases[] = {
        {{}, 0}, {{5, 12, 0, 7}, 2}, {{0, 3}, 0}, {std::vector<int32_t>(30, 4), 30}};
    for (const Case& c : cases) {
        std::array<int32_t, kMaxComp + 1> list{};
        list[0] = 99;  // element 0 is not part of the list
        for (size_t i = 0; i < c.entries.size(); ++i) list[i + 1] = c.entries[i];
        EXPECT_EQ(Komp_Count(list), c.n);
    }
}

// Komp_Load: database components and a pseudo-component in the list's order, the matrix
// rebuilt from scratch; a pseudo-component number the project does not hold is reported
// and its record stays empty.
TEST_F(KompDbTest, LoadTakesDatabaseAndPseudoComponents) {
    WritePropa({Comp(2, "ALPHA", 10), Comp(3, "BETA", 20)});
    SpitKij({"\"\\EOS\",\"SRK\"", "\\KIJ,3,9001,0.125,\"beta - cut\""});
    gPseudo.assign(2, PseudoRec{});
    gPseudo[1].Calc.Number = 9001;
    gPseudo[1].Calc.Name = "CUT 150";
    gPseudo[1].Calc.MW = 150;
    gPseudo[1].Input.MW = 1;  // the estimated half is the one loaded

    gKij.Resize(5);
    gKij(4, 4) = 9;
    gKompNo = {};
    gKompNo[1] = 3;
    gKompNo[2] = 9001;
    gKompNo[3] = 2;
    gKompNo[4] = 9005;
    Komp_Load(gKompNo, gKomp, gKij);
    ASSERT_EQ(KompUpper(), 4);
    EXPECT_EQ(gKomp[1].Name.Trimmed(), "BETA");
    EXPECT_EQ(gKomp[2].Name.Trimmed(), "CUT 150");
    EXPECT_EQ(gKomp[2].MW, 150.0f);
    EXPECT_EQ(gKomp[3].Name.Trimmed(), "ALPHA");
    EXPECT_EQ(gKomp[4].Number, 0);
    EXPECT_EQ(gKomp[0].Number, 0);
    ASSERT_EQ(gKij.Upper(), 4);
    EXPECT_EQ(gKij(1, 2), 0.125);
    EXPECT_EQ(gKij(2, 1), 0.125);
    EXPECT_EQ(gKij(4, 4), 0.0);
    EXPECT_THAT(Logged(), ElementsAre("Error! Pseudo-component 9005 is not defined."));
    // What the load said is kept for the runs, until the next load.
    EXPECT_THAT(LibraryMessages(), ElementsAre("Error! Pseudo-component 9005 is not defined."));

    gKompNo = {};
    Komp_Load(gKompNo, gKomp, gKij);
    EXPECT_EQ(gKomp.size(), 1u);
    EXPECT_EQ(gKij.Upper(), 0);
    EXPECT_THAT(LibraryMessages(), IsEmpty());
}

// A damaged record (a constant that is no finite number, or one no substance has) is named
// with its constant when the project's components are loaded; it stays loaded so that it can
// be seen and mended (every flash refuses it). Every record of the shipped database passes.
TEST_F(KompDbTest, LoadReportsImplausibleRecords) {
    auto with = [](KompRec k, float KompRec::*field, float v) {
        k.*field = v;
        return k;
    };
    const float inf = std::numeric_limits<float>::infinity();
    WritePropa({Comp(2, "ALPHA", 10), with(Comp(3, "BETA", 78), &KompRec::LDen, inf),
                with(Comp(4, "GAMMA", 78), &KompRec::MW, 1e30f),
                with(Comp(5, "DELTA", 78), &KompRec::HVap, -3e4f),
                with(Comp(6, "EPSILON", 78), &KompRec::AntA, std::nanf("")),
                // constants that contradict each other: critical below boiling
                with(with(Comp(7, "ZETA", 86), &KompRec::TBP, 341.9f), &KompRec::TC, 330)});
    SpitKij({});
    gKompNo = {};
    for (int i = 1; i <= 6; ++i) gKompNo[static_cast<size_t>(i)] = i + 1;
    Komp_Load(gKompNo, gKomp, gKij);
    ASSERT_EQ(KompUpper(), 6);
    EXPECT_EQ(gKomp[2].Name.Trimmed(), "BETA");
    EXPECT_THAT(
        Logged(),
        ElementsAre("Error! Component BETA (record 3): liquid density is not a finite number.",
                    "Error! Component GAMMA (record 4): molecular weight 1E+30 outside 1 to "
                    "10000 kg/kmol.",
                    "Error! Component DELTA (record 5): heat of vaporisation -30000 outside 1 "
                    "to 1000000 kJ/kmol.",
                    "Error! Component EPSILON (record 6): vapour pressure coefficient A is not "
                    "a finite number.",
                    "Error! Component ZETA (record 7): critical temperature 330 K not above the "
                    "normal boiling point 341.9 K."));

    UseShippedLib();
    KompRec count;
    Komp_GetRecord(-1, count);
    ASSERT_GT(count.Number, 50);
    for (int32_t n = 1; n <= count.Number; ++n) {
        KompRec k;
        Komp_GetRecord(n, k);
        EXPECT_EQ(KompRecordFault(k), "") << n;
    }
    EXPECT_THAT(Logged(), IsEmpty());
}

// Kij_Read: keys in any case, a pair given either way round, pairs outside the list ignored,
// records running on over a line end, quoted comments with commas; a component repeated in
// the list gets the values of its pairs. A second record of a pair, a component paired with
// itself and a value that is no number are said with their lines; a fault keeps what was read
// before it.
TEST_F(KompDbTest, KijFileCases) {
    UseTmpLib();
    std::array<int32_t, kMaxComp + 1> list{};
    list[1] = 1;
    list[2] = 2;
    list[3] = 2;  // a repeated number gets the values of its pairs
    list[4] = 3;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::string> records;
        double k12, k13;  // components 1 and 2, 1 and 3
        std::vector<std::string> logged;
    };
    const std::string eos = "\"\\EOS\",\"SRK\"";
    const Case cases[] = {
        {"keys in any case, either way round",
         {eos, "\\KIJ,1,2,0.05,\"a, b\"", "  \\kij ,3,2,0.07,c"},
         0.05,
         0,
         {}},
        {"pair not in the list", {eos, "\\KIJ,1,5,0.05,x"}, 0, 0, {}},
        {"runs on over a line end", {"\\KIJ,1,2\r\n0.03,note", "\\KIJ,1,3,0.01,"}, 0.03, 0.01, {}},
        {"empty items and lines", {eos, ",,\r\n\r\n\\KIJ,2,1,-0.02,\"\""}, -0.02, 0, {}},
        {"a second record of a pair",
         {"\\KIJ,1,2,0.04,ok", "\\KIJ,1,3,0.02,x", "\\KIJ,2,1,0.09,x"},
         0.09,
         0.02,
         {"Error! " + PropkijPath() +
          ", lines 1 and 3: two Kij records of components 2 and 1; the later is taken."}},
        {"a component with itself",
         {"\\KIJ,2,2,0.5,x", "\\KIJ,1,2,0.03,y"},
         0.03,
         0,
         {At(1) + "Kij record of component 2 with itself, which has no interaction coefficient; "
                  "record ignored."}},
        {"not a number, and the records after it read",
         {"\\KIJ,1,2,abc,bad", "\\KIJ,1,3,0.09,x"},
         nan,
         0.09,
         {At(1) + "Kij of components 1 and 2 is not a finite number (abc)."}},
    };
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpitKij(c.records);
        KijMatrix m(4);
        Kij_Read(list, m);
        for (auto [p, q] : {std::pair{1, 2}, {2, 1}, {1, 3}, {3, 1}})
            EXPECT_TRUE(same(m(p, q), c.k12)) << p << q << ": " << m(p, q);
        for (auto [p, q] : {std::pair{1, 4}, {4, 1}})
            EXPECT_TRUE(same(m(p, q), c.k13)) << p << q << ": " << m(p, q);
        EXPECT_EQ(m(2, 3), 0.0);  // component 2 with itself
        EXPECT_EQ(Logged(), c.logged);
    }

    // Lines of no record kind: one message naming the first and counting the rest, and reading
    // goes on past them (the line after a lone unknown key is read, not discarded).
    SpitKij({"\\KAJ,1,2,0.5", "\\KIJ,1,3,0.06,x", "rubbish", "\\KIJ,2,1,0.08,y"});
    KijMatrix m(4);
    Kij_Read(list, m);
    EXPECT_EQ(m(1, 2), 0.08);
    EXPECT_EQ(m(1, 4), 0.06);
    EXPECT_EQ(RawLog(), "\r\n" + At(1) +
                            "Kij key not recognized (\"\\KAJ\"); the line is ignored, and so is "
                            "line 3, like it.\r\n" +
                            At(5) +
                            "\\END record counts 4 records, the file holds 2 before it: "
                            "the file is damaged.");

    fs::remove(tmp_ / "propkij.lib");
    KijMatrix none(2);
    Kij_Read(list, none);
    EXPECT_EQ(none(1, 2), 0.0);
    EXPECT_THAT(Logged(), ElementsAre("Warning! Component kij database not found."));
}

// The file is the program's own generated table, closed by an end record that counts the
// records before it: an empty file, one cut at a record's end or inside one, a wrong count, text
// after the end and a file too large to be one are each said once, naming the file and the
// line; what was read before stays. Bytes that are no such text (random, UTF-16) give one
// message of a few lines, quoting a few characters, never the file's bytes.
TEST_F(KompDbTest, KijFileIsKnownWholeOrDamaged) {
    UseTmpLib();
    std::array<int32_t, kMaxComp + 1> list{};
    list[1] = 1;
    list[2] = 2;
    const std::string eos = "\"\\EOS\",\"SRK\"\r\n";
    const std::string kij = "\\KIJ,1,2,0.05,x\r\n";
    struct Case {
        const char* what;
        std::string text;
        double k12;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"whole", eos + kij + "\"\\END\",2\r\n", 0.05, {}},
        {"whole, no line end after the end record", eos + kij + "\"\\end\",2", 0.05, {}},
        {"empty",
         "",
         0,
         {At(1) + "the file holds no record, not even its \\END record: it is empty or damaged."}},
        {"cut at a record's end",
         eos + kij,
         0.05,
         {At(3) + "the file ends without its \\END record: it is cut short or damaged."}},
        {"cut inside a record",
         eos + kij + "\\KIJ,1,2",
         0.05,
         {"Error reading kij = 62 : Input past end of file (" + PropkijPath() + ", line 3)"}},
        {"a record lost",
         eos + "\"\\END\",2\r\n",
         0,
         {At(2) + "\\END record counts 2 records, the file holds 1 before it: the file is "
                  "damaged."}},
        {"no count",
         eos + kij + "\"\\END\",many\r\n",
         0.05,
         {At(3) + "\\END record holds no count of records (\"many\"): the file is damaged."}},
        {"text after the end",
         eos + "\"\\END\",1\r\n" + kij,
         0,
         {At(3) + "text after the \\END record (\"\\KIJ\"): the file is damaged."}},
        {"too large",
         eos + kij + "\"\\END\",2\r\n" + std::string(kMaxLibraryFileBytes, ' '),
         0,
         {"Error reading kij = 75 : File larger than 4 MiB (" + PropkijPath() + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(tmp_ / "propkij.lib", c.text);
        KijMatrix m(2);
        Kij_Read(list, m);
        EXPECT_EQ(m(1, 2), c.k12);
        EXPECT_EQ(Logged(), c.logged);
    }

    // Bytes of no text: deterministic noise with line breaks, nulls and control bytes; the
    // shipped file in UTF-16.
    std::string noise;
    for (uint32_t x = 12345; noise.size() < 20000;) {
        x = x * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(x >> 16));
    }
    std::string utf16 = "\xFF\xFE";
    for (char c : Slurp(fs::path(NOLV_SOURCE_DIR) / "data/Lib/propkij.lib")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    for (const std::string* bytes : {&noise, &utf16}) {
        SCOPED_TRACE(bytes == &noise ? "noise" : "UTF-16");
        Spit(tmp_ / "propkij.lib", *bytes);
        KijMatrix m(2);
        Kij_Read(list, m);
        const std::string log = RawLog();
        EXPECT_LT(log.size(), 500u) << log;
        EXPECT_THAT(log, ::testing::StartsWith("\r\nError! " + PropkijPath() + ", line "));
        EXPECT_THAT(log, HasSubstr(": Kij key not recognized (\""));
        EXPECT_THAT(log, HasSubstr("more lines like it"));
        EXPECT_THAT(log, HasSubstr("the file ends without its \\END record"));
        for (char c : log)
            EXPECT_TRUE(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 0x20);
    }

    // Faults beyond the first ten are counted, not listed.
    std::vector<std::string> selves(12, "\\KIJ,1,1,0.1,x");
    SpitKij(selves);
    KijMatrix m(2);
    Kij_Read(list, m);
    const std::vector<std::string> logged = Logged();
    ASSERT_EQ(logged.size(), 11u);
    EXPECT_EQ(logged[9], At(10) +
                             "Kij record of component 1 with itself, which has no "
                             "interaction coefficient; record ignored.");
    EXPECT_EQ(logged[10],
              "Error! " + PropkijPath() + ": 2 more faults of the file are not listed.");
}

// A coefficient no pair has is refused with the pair and its line named, and the reading goes
// on with the records after it. The value stays in the matrix as a fault of the pair, so that
// every flash that would use it refuses it (as a damaged component record); pairs outside the
// list say nothing.
TEST_F(KompDbTest, KijFileRefusesImplausibleCoefficients) {
    UseTmpLib();
    std::array<int32_t, kMaxComp + 1> list{};
    list[1] = 1;
    list[2] = 2;
    list[3] = 3;
    const std::string next = "\\KIJ,2,3,0.01,next";
    struct Case {
        std::string record;
        double k12;  // NaN: not a number
        std::string logged;
    };
    const Case cases[] = {
        {"\\KIJ,1,2,1e30,x", 1e30, At(1) + "Kij of components 1 and 2 = 1E+30, outside -1 to 1."},
        {"\\KIJ,2,1,-50,x", -50, At(1) + "Kij of components 2 and 1 = -50, outside -1 to 1."},
        {"\\KIJ,1,2,nan,x", NAN, At(1) + "Kij of components 1 and 2 is not a finite number (nan)."},
        {"\\KIJ,1,2,1e999,x", NAN,
         At(1) + "Kij of components 1 and 2 is not a finite number (1e999)."},
        {"\\KIJ,1,7,nan,x", 0, ""},
        {"\\KIJ,one,2,0.5,x", 0,
         At(1) + "Kij record names no pair of component numbers (one, 2); record ignored."},
        {"\\KIJ,1,2,1,x", 1, ""},
        {"\\KIJ,1,2,-1,x", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        SpitKij({c.record, next});
        KijMatrix m(3);
        Kij_Read(list, m);
        if (std::isnan(c.k12)) {
            EXPECT_TRUE(std::isnan(m(1, 2)));
            EXPECT_TRUE(std::isnan(m(2, 1)));
        } else {
            EXPECT_EQ(m(1, 2), c.k12);
            EXPECT_EQ(m(2, 1), c.k12);
        }
        EXPECT_EQ(m(2, 3), 0.01);  // the record after it
        if (c.logged.empty())
            EXPECT_THAT(Logged(), IsEmpty());
        else
            EXPECT_THAT(Logged(), ElementsAre(c.logged));
    }

    // Several faults of one file are one message, after the file.
    SpitKij({"\\KIJ,1,2,5,x", "\\KIJ,2,1,-5,y"});
    KijMatrix m(2);
    Kij_Read(list, m);
    EXPECT_EQ(m(1, 2), -5);
    EXPECT_EQ(RawLog(), "\r\n" + At(1) +
                            "Kij of components 1 and 2 = 5, outside -1 to 1.\r\nError! " +
                            PropkijPath() +
                            ", lines 1 and 2: two Kij records of components 2 and 1; the later is "
                            "taken.\r\n" +
                            At(2) + "Kij of components 2 and 1 = -5, outside -1 to 1.");
}

// A pure component's constants within their ranges, the vapour pressure at the boiling point
// within a factor 2 of one atmosphere; the atom count that caps the ideal-gas heat capacity
// from a formula whose atomic weights give the molecular weight, else from the molecular
// weight alone.
TEST_F(KompDbTest, PlausibleVapourPressureAndHeatCapacityCeiling) {
    // ln P = A + B / T with 101.325 kPa at 400 K, scaled by a factor.
    struct Psat {
        double factor;
        bool fault;
    };
    for (const Psat c : {Psat{1, false}, Psat{1.9, false}, Psat{1 / 1.9, false}, Psat{2.1, true},
                         Psat{1 / 2.1, true}, Psat{1e80, true}}) {
        SCOPED_TRACE(c.factor);
        KompRec k = Comp(7, "HEAVY", 100);
        k.TBP = 400;
        k.AntB = -4000;
        k.AntA = static_cast<float>(10 + std::log(101.325 * c.factor));
        const std::string fault = KompRecordFault(k);
        EXPECT_EQ(!fault.empty(), c.fault) << fault;
        if (c.fault) {
            EXPECT_THAT(fault, ::testing::StartsWith("Component HEAVY (record 7): vapour pressure "
                                                     "at the normal boiling point 400 K is "));
        }
    }
    // Without a boiling point or without the constants the estimate is used: no check.
    KompRec k = Comp(8, "X", 100);
    k.AntA = 1e6f;
    k.AntB = -4000;
    EXPECT_EQ(KompRecordFault(k), "");

    struct Ceiling {
        const char* formula;
        float mw;
        double atoms;
    };
    const Ceiling cases[] = {
        {"CH4", 16.043f, 5},
        {"C2H6O", 46.07f, 9},
        {"He", 4.0026f, 1},
        {"CH3COOH", 60.05f, 8},
        {"Cl2", 70.9f, 2},
        {"C6", 78.11f, 78.11 / 1.008},  // formula off its weight
        {"CxHx", 144.34f, 144.34 / 1.008},
        {"", 18.015f, 18.015 / 1.008},
        {"", 0, 0},
    };
    for (const Ceiling& c : cases) {
        SCOPED_TRACE(c.formula);
        KompRec r;
        r.Formula = c.formula;
        r.MW = c.mw;
        EXPECT_NEAR(IdealGasCpCeiling(r), 3 * 8.314 * c.atoms, 1e-4 * c.atoms);
    }
}

// Outside a run the kij faults of a file come as one message box.
TEST_F(KompDbTest, KijFaultsOutsideARunShowOneMessage) {
    UseTmpLib();
    gRunning = 0;
    Spit(tmp_ / "propkij.lib", "one\r\ntwo\r\nthree\r\n");
    std::array<int32_t, kMaxComp + 1> list{};
    list[1] = 1;
    KijMatrix m(1);
    Kij_Read(list, m);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_THAT(host_.messages[0].text,
                HasSubstr("line 1: Kij key not recognized (\"one\"); the line is ignored, and so "
                          "are 2 more lines like it (the last line 3)."));
    EXPECT_THAT(host_.messages[0].text, HasSubstr("line 4: the file ends without its \\END"));
}

// A water pair's record gives the pair its two sides and its range, and its cells the other
// side's kij at 25 C; a record whose sides leave the band a flash accepts (or whose range is no
// range) is refused with the pair named and leaves the pair as it was; a second water is
// refused, as is a second record of one pair. The rule for pseudo-components puts the water-rich
// side's level on its line in carbon number.
TEST_F(KompDbTest, KijFileWaterPairs) {
    UseTmpLib();
    std::array<int32_t, kMaxComp + 1> list{};
    list[1] = 1;
    list[2] = 2;
    list[3] = 3;
    list[4] = 4;
    SpitKij({"\\KIJW,1,2,-0.3,0.2,-0.01,0.5,0.02,0.03,273.15,473.15,\"WATER - A\"",
             "\\KIJW,1,3,-2.5,0,0,0.5,0,0,273.15,473.15,\"WATER - B\"",
             "\\KIJW,3,1,-0.2,0,0,0.4,0,0,473.15,273.15,\"WATER - B\"",
             "\\KIJW,2,4,-0.2,0,0,0.4,0,0,273.15,473.15,\"A - C\""});
    KijMatrix m(4);
    Kij_Read(list, m);
    ASSERT_EQ(m.Water(), 1);
    const WaterPairCoef* c = m.WaterPair(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->aq, (std::array<double, 3>{-0.3, 0.2, -0.01}));
    EXPECT_EQ(c->np, (std::array<double, 3>{0.5, 0.02, 0.03}));
    EXPECT_EQ(c->tLow, 273.15);
    EXPECT_EQ(c->tHigh, 473.15);
    EXPECT_EQ(m(1, 2), 0.5);
    EXPECT_EQ(m(2, 1), 0.5);
    EXPECT_EQ(m.WaterPair(3), nullptr);
    EXPECT_EQ(m(1, 3), 0.0);
    const std::string log = ::testing::PrintToString(Logged());
    EXPECT_THAT(log, ::testing::HasSubstr(At(2) + "Water pair of components 1 and 3 has its "
                                                  "water-rich side's kij from -2.5 to -2.5"));
    EXPECT_THAT(log, ::testing::HasSubstr(At(3) + "Water pair of components 3 and 1 has the "
                                                  "range 473.15 to 273.15 K"));
    EXPECT_THAT(log, ::testing::HasSubstr("lines 2 and 3: two records of components 3 and 1"));
    EXPECT_THAT(log, ::testing::HasSubstr(At(4) + "Water pair of components 2 and 4 names a "
                                                  "water other than an earlier pair's"));

    WaterPairRule rule;
    rule.aq0 = -0.1;
    rule.aqPerCarbon = -0.02;
    rule.c.aq = {0, 0.16, -0.02};
    rule.c.np = {0.49, -0.01, 0.05};
    const WaterPairCoef decane = WaterPairByRule(rule, 10 * 14.027 + 2.016);
    EXPECT_NEAR(decane.aq[0], -0.3, 1e-12);
    EXPECT_EQ(decane.aq[1], 0.16);
    EXPECT_EQ(decane.np, rule.c.np);
}

}  // namespace
}  // namespace nolv::test
