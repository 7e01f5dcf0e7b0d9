#pragma once
// The component databases of the library folder and the loading of the project's components:
// propa.lib (the own method's database, 184-byte records), prophys.lib (names and molecular
// weights of the outside-simulator methods, 62-byte records) and propkij.lib (interaction
// coefficients, text). Record 1 of a database holds the number of records in its Number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/common_rec.h"
#include "model/komp_rec.h"
#include "thermo/komp_globals.h"

namespace nolv {

inline constexpr int kPropaRecLen = 184;
inline constexpr int kProphysRecLen = 62;

// One record of prophys.lib; only Number, Name and MW are used.
struct ProphysRec {
    int16_t Number = 0;
    FixedText<40> Name;
    FixedText<12> Formula;
    float MW = 0;
    float Spare = 0;
};

// Little-endian record images; texts in Windows-1252, blank-filled.
std::string EncodeKompRec(const KompRec& k);
KompRec DecodeKompRec(std::string_view bytes);  // bytes: kPropaRecLen
std::string EncodeProphysRec(const ProphysRec& r);
ProphysRec DecodeProphysRec(std::string_view bytes);  // bytes: kProphysRecLen

// One record by component number (-1 record 1, 9000 + k pseudo-component k) from the database
// of the flash method. Faults and missing files are logged; the record then keeps what it held.
// A read that finds no room throws std::bad_alloc.
void Komp_GetRecord(int32_t number, KompRec& rec);
// names[k] = name of record k + 1 (40 characters, trailing blanks kept) for every element.
// The list is changed only when every name was read.
void Komp_GetNames(std::vector<std::string>& names);
// Entries of the list from element 1 up to the first 0.
int32_t Komp_Count(const std::array<int32_t, kMaxComp + 1>& list);
// Rebuilds records (0..n) and matrix (0..n by 0..n) for the list (std::bad_alloc when it finds
// no room). What it logs is kept for the runs (LoadLibrary, Library::kComponents).
void Komp_Load(const std::array<int32_t, kMaxComp + 1>& list, std::vector<KompRec>& records,
               KijMatrix& matrix);
// propkij.lib is a text of records, each a key and its items: "\EOS" and the name of the equation
// of state, "\KIJ" with two component numbers, their coefficient and a comment, and last the
// end record, kKijEndKey with the count of the records before it (of every kind), by which a
// whole file is known from one cut short or damaged. A kind of record is one entry of the
// reader's table (kKijRecords in komp_db.cpp): its key, its items and what is taken of them.
inline constexpr std::string_view kKijEndKey = "\\END";

// Fills the matrix from propkij.lib for the components of the list. The file's faults are
// logged as one message after it, each naming the file and its line: a line of no record kind
// (the first named, the others counted), a record that names no pair, a component paired with
// itself, two records of one pair (the later taken), a coefficient no pair has (between
// components of the list), an end record missing, miscounting or followed by more text, and a
// file larger than kMaxLibraryFileBytes, which is not read.
void Kij_Read(const std::array<int32_t, kMaxComp + 1>& list, KijMatrix& matrix);

// The coefficients of water with a hydrocarbon the library does not name (a pseudo-component),
// from the "\KIJWRULE" record of propkij.lib: the water-rich side's t^0 coefficient
// aq0 + aqPerCarbon n, n = (MW - 2.016) / 14.027 carbons held to 1..kRuleCarbonsMax (a
// solubility in water beyond is nil whatever the coefficient), the rest as the record gives them.
inline constexpr double kRuleCarbonsMax = 60;
struct WaterPairRule {
    bool set = false;
    double aq0 = 0, aqPerCarbon = 0;
    WaterPairCoef c;
};
WaterPairCoef WaterPairByRule(const WaterPairRule& rule, double mw);

// Paths of the library files: the expanded library folder and the file name.
std::string PropaPath();
std::string ProphysPath();
std::string PropkijPath();

}  // namespace nolv
