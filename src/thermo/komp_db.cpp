#include "thermo/komp_db.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "model/globals.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/item_text.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/files.h"
#include "shared/library_messages.h"
#include "shared/model_step.h"
#include "shared/run_log.h"
#include "thermo/komp_check.h"
#include "thermo/water_pairs.h"

namespace nolv {

namespace {

// Little-endian field writers and readers over a record image.
void PutU32(std::string& out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}
void PutI32(std::string& out, int32_t v) {
    PutU32(out, static_cast<uint32_t>(v));
}
void PutI16(std::string& out, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
}
void PutF32(std::string& out, float v) {
    PutU32(out, std::bit_cast<uint32_t>(v));
}
// A fixed-width text field: the code page bytes, cut or blank-filled to the width.
void PutText(std::string& out, const std::string& utf8, size_t width) {
    std::string bytes = Utf8ToCp1252(utf8);
    bytes.resize(width, ' ');
    out += bytes;
}

class RecReader {
  public:
    explicit RecReader(std::string_view b) : b_(b) {}
    uint32_t U32() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(Byte(pos_ + k)) << (8 * k);
        pos_ += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int16_t I16() {
        const auto v = static_cast<uint16_t>(Byte(pos_) | (Byte(pos_ + 1) << 8));
        pos_ += 2;
        return static_cast<int16_t>(v);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Text(size_t width) {
        std::string t = Cp1252ToUtf8(b_.substr(pos_, width));
        pos_ += width;
        return t;
    }

  private:
    unsigned Byte(size_t i) const { return static_cast<unsigned char>(b_[i]); }
    std::string_view b_;
    size_t pos_ = 0;
};

// Record `number` (1-based) of a file of fixed-length records; the file must consist of whole
// records, and the record must be one of them.
std::string ReadRecord(const std::string& path, int32_t number, int recLen) {
    if (number < 1) Raise(kErrBadRecordNumber);
    std::ifstream f(path, std::ios::binary);
    // No room is no fault of the file: it goes on as any allocation that fails.
    if (!f && errno == ENOMEM) throw std::bad_alloc();
    if (!f) Raise(RtErrorFromErrno(errno));
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    if (size < 0) Raise(kErrDeviceIO);
    if (size == 0 || size % recLen != 0) Raise(kErrInputPastEnd);
    if (number > size / recLen) Raise(kErrInputPastEnd);
    std::string rec(static_cast<size_t>(recLen), '\0');
    f.seekg(static_cast<std::streamoff>(number - 1) * recLen);
    if (!f.read(rec.data(), recLen)) Raise(kErrDeviceIO);
    return rec;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

constexpr StepGuard kReadFault("Error reading property data = ");

const char kNoMethod[] = "Error! Flash method does not support this operation.";
// The outside property library of the "PPP" method does not exist on this platform.
const char kNoPPP[] = "Error! The property library of flash method PPP is not available.";

std::string NotFound(const char* file) {
    return std::string("Error! Component database not found. Put original ") + file +
           " in program directory.";
}

enum class Source { Propa, Prophys, PPP, None };

// The method as the flash reads it: in any case, blanks around it aside.
Source SourceOfMethod() {
    const std::string m = UCase(TrimSpaces(MethodFlash));
    if (m == "NOLV") return Source::Propa;
    if (m == "HYSYS" || m == "UNISIM") return Source::Prophys;
    if (m == "PPP") return Source::PPP;
    return Source::None;
}

}  // namespace

std::string EncodeKompRec(const KompRec& k) {
    std::string out;
    out.reserve(kPropaRecLen);
    PutI32(out, k.Number);
    PutText(out, k.Name.str(), 40);
    PutText(out, k.Formula.str(), 12);
    for (float v :
         {k.MW,      k.TFP,      k.TBP,   k.TC,    k.PC,    k.VC,    k.ZC,      k.Acc,
          k.LDenStd, k.LDen,     k.TDen,  k.DIPM,  k.CpA,   k.CpB,   k.CpC,     k.CpD,
          k.CpE,     k.ViscType, k.ViscA, k.ViscB, k.ViscC, k.ViscD, k.HVap,    k.HFor,
          k.GFor,    k.AntA,     k.AntB,  k.AntC,  k.AntD,  k.AntE,  k.AntTMin, k.AntTMax})
        PutF32(out, v);
    return out;
}

KompRec DecodeKompRec(std::string_view bytes) {
    if (bytes.size() < static_cast<size_t>(kPropaRecLen)) Raise(kErrInputPastEnd);
    RecReader r(bytes);
    KompRec k;
    k.Number = r.I32();
    k.Name = r.Text(40);
    k.Formula = r.Text(12);
    for (float* f :
         {&k.MW,      &k.TFP,      &k.TBP,   &k.TC,    &k.PC,    &k.VC,    &k.ZC,      &k.Acc,
          &k.LDenStd, &k.LDen,     &k.TDen,  &k.DIPM,  &k.CpA,   &k.CpB,   &k.CpC,     &k.CpD,
          &k.CpE,     &k.ViscType, &k.ViscA, &k.ViscB, &k.ViscC, &k.ViscD, &k.HVap,    &k.HFor,
          &k.GFor,    &k.AntA,     &k.AntB,  &k.AntC,  &k.AntD,  &k.AntE,  &k.AntTMin, &k.AntTMax})
        *f = r.F32();
    return k;
}

std::string EncodeProphysRec(const ProphysRec& p) {
    std::string out;
    out.reserve(kProphysRecLen);
    PutI16(out, p.Number);
    PutText(out, p.Name.str(), 40);
    PutText(out, p.Formula.str(), 12);
    PutF32(out, p.MW);
    PutF32(out, p.Spare);
    return out;
}

ProphysRec DecodeProphysRec(std::string_view bytes) {
    if (bytes.size() < static_cast<size_t>(kProphysRecLen)) Raise(kErrInputPastEnd);
    RecReader r(bytes);
    ProphysRec p;
    p.Number = r.I16();
    p.Name = r.Text(40);
    p.Formula = r.Text(12);
    p.MW = r.F32();
    p.Spare = r.F32();
    return p;
}

std::string PropaPath() {
    return ExpandDirVars(gDirLib) + "propa.lib";
}
std::string ProphysPath() {
    return ExpandDirVars(gDirLib) + "prophys.lib";
}
std::string PropkijPath() {
    return ExpandDirVars(gDirLib) + "propkij.lib";
}

void Komp_GetRecord(int32_t number, KompRec& rec) {
    ModelStep(kReadFault, [&] {
        switch (SourceOfMethod()) {
            case Source::Propa: {
                if (number >= 9000) {
                    // The list may name a pseudo-component the project no longer holds.
                    const int64_t k = static_cast<int64_t>(number) - 9000;
                    if (k >= static_cast<int64_t>(gPseudo.size())) {
                        RunLog("Error! Pseudo-component " + IntText(number) + " is not defined.");
                        return;
                    }
                    rec = gPseudo[static_cast<size_t>(k)].Calc;
                    return;
                }
                const std::string path = PropaPath();
                if (!FileExists(path)) {
                    RunLog(NotFound("propa.lib"));
                    return;
                }
                rec = DecodeKompRec(ReadRecord(path, number == -1 ? 1 : number, kPropaRecLen));
                return;
            }
            case Source::Prophys: {
                const std::string path = ProphysPath();
                if (!FileExists(path)) {
                    RunLog(NotFound("prophys.lib"));
                    return;
                }
                if (number >= 9000) return;
                const ProphysRec p =
                    DecodeProphysRec(ReadRecord(path, number == -1 ? 1 : number, kProphysRecLen));
                rec.Number = p.Number;
                rec.Name = p.Name.str();
                rec.MW = p.MW;
                return;
            }
            case Source::PPP:
                if (number == -1) rec.Number = 0;
                RunLog(kNoPPP);
                return;
            case Source::None:
                RunLog(kNoMethod);
                return;
        }
    });
}

void Komp_GetNames(std::vector<std::string>& names) {
    ModelStep(kReadFault, [&] {
        std::string path;
        int recLen = 0;
        switch (SourceOfMethod()) {
            case Source::Propa:
                path = PropaPath();
                recLen = kPropaRecLen;
                if (!FileExists(path)) return RunLog(NotFound("propa.lib"));
                break;
            case Source::Prophys:
                path = ProphysPath();
                recLen = kProphysRecLen;
                if (!FileExists(path)) return RunLog(NotFound("prophys.lib"));
                break;
            case Source::PPP:
                return RunLog(kNoPPP);
            case Source::None:
                return RunLog(kNoMethod);
        }
        std::string bytes;
        if (!ReadFileBytes(path, bytes, kMaxLibraryFileBytes)) Raise(RtErrorFromErrno(errno));
        const size_t len = static_cast<size_t>(recLen);
        if (bytes.empty() || bytes.size() % len != 0 || names.size() > bytes.size() / len)
            Raise(kErrInputPastEnd);
        std::vector<std::string> read(names.size());
        for (size_t k = 0; k < read.size(); ++k) {
            const std::string_view rec = std::string_view(bytes).substr(k * len, len);
            read[k] = recLen == kPropaRecLen ? DecodeKompRec(rec).Name.str()
                                             : DecodeProphysRec(rec).Name.str();
        }
        names.swap(read);
    });
}

int32_t Komp_Count(const std::array<int32_t, kMaxComp + 1>& list) {
    int32_t n = 0;
    for (size_t i = 1; i < list.size() && list[i] != 0; ++i) ++n;
    return n;
}

namespace {

// Kij_Read's reading, keeping the file's rule for pseudo-components where `rule` is given.
void ReadKij(const std::array<int32_t, kMaxComp + 1>& list, KijMatrix& matrix, WaterPairRule* rule);

void LoadComponents(const std::array<int32_t, kMaxComp + 1>& list, std::vector<KompRec>& records,
                    KijMatrix& matrix) {
    const int32_t n = Komp_Count(list);
    records.assign(static_cast<size_t>(n) + 1, KompRec{});
    matrix.Resize(n);
    if (SourceOfMethod() == Source::PPP) {
        // One message for the whole list, not one per component.
        if (n > 0) RunLog(kNoPPP);
    } else {
        for (int32_t i = 1; i <= n; ++i) {
            // A failing record stays empty.
            ModelStep(kQuietStep, [&] {
                KompRec& rec = records[static_cast<size_t>(i)];
                Komp_GetRecord(list[static_cast<size_t>(i)], rec);
                // A damaged record stays loaded, so that it can be seen and mended; every
                // flash that would use it refuses it.
                if (const std::string fault = KompRecordFault(rec); !fault.empty())
                    RunLog("Error! " + fault);
            });
        }
    }
    WaterPairRule rule;
    ReadKij(list, matrix, &rule);
    // Water with each pseudo-component the file names no pair of: the rule's coefficients.
    int w = 0;
    for (int32_t i = 1; i <= n && w == 0; ++i)
        if (IsWaterRecord(records[static_cast<size_t>(i)])) w = i;
    if (!rule.set || w == 0 || (matrix.Water() != 0 && matrix.Water() != w)) return;
    for (int32_t q = 1; q <= n; ++q) {
        const KompRec& k = records[static_cast<size_t>(q)];
        if (q == w || k.Number < 9000 || matrix.WaterPair(q) || !(k.MW > 0)) continue;
        const WaterPairCoef c = WaterPairByRule(rule, k.MW);
        if (WaterPairFault(c).empty() && matrix.SetWaterPair(w, q, c))
            matrix(w, q) = matrix(q, w) = c.np[0];
    }
}

}  // namespace

void Komp_Load(const std::array<int32_t, kMaxComp + 1>& list, std::vector<KompRec>& records,
               KijMatrix& matrix) {
    // What the load says is kept for the runs: a fault of the data is a fault of each run on it.
    LoadLibrary(Library::kComponents, [&] { LoadComponents(list, records, matrix); });
}

namespace {

// The line of each offset of a text, counted onwards from the last one asked for (offsets
// asked for in order): a line ends at CR LF, LF or CR.
class LineCount {
  public:
    explicit LineCount(std::string_view text) : text_(text) {}
    int64_t At(size_t offset) {
        for (; at_ < offset && at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '\n' || (c == '\r' && (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n')))
                ++line_;
        }
        return line_;
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
    int64_t line_ = 1;
};

// An item of a damaged file as a message quotes it: its first characters, each control
// character as "?", so that no run of raw bytes reaches a message.
std::string Excerpt(std::string_view item) {
    constexpr size_t kMost = 24;
    std::string out;
    size_t chars = 0;
    for (size_t k = 0; k < item.size(); ++k) {
        const auto c = static_cast<unsigned char>(item[k]);
        if ((c & 0xC0) != 0x80 && ++chars > kMost) return out + "...";
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    return out;
}

// The reading of propkij.lib: the file's records in turn, each found by its key in the table
// of record kinds (kKijRecords) and taken with its items; what is wrong is gathered, each
// fault naming the file and its line.
struct KijReading {
    const std::array<int32_t, kMaxComp + 1>& list;
    int32_t n;
    KijMatrix& matrix;
    std::string path;
    // The records before the end record, of every kind.
    int64_t records = 0;
    // The line of the end record, 0 while none was read.
    int64_t endLine = 0;
    // The line each pair was first given on, by its smaller and larger component number.
    std::map<std::pair<int32_t, int32_t>, int64_t> pairs;
    std::vector<std::string> faults;
    // Where the caller keeps it, the rule of water with a pseudo-component ("\\KIJWRULE").
    WaterPairRule* rule = nullptr;

    std::string Where(int64_t line) const { return path + ", line " + IntText(line) + ": "; }
    void Fault(int64_t line, const std::string& text) {
        faults.push_back("Error! " + Where(line) + text);
    }
};

using KijItems = std::vector<std::string>;

// One kind of record: its key (upper case), the items after the key, and what the reading
// takes of them (line: the line the record begins on).
struct KijRecordKind {
    std::string_view key;
    size_t items;
    void (*take)(KijReading& r, const KijItems& items, int64_t line);
    bool ends = false;  // the end record, which the count leaves out
};

// An item that is a number (blank reads as 0).
bool KijNumber(const std::string& t, double& v) {
    const std::string_view b = TrimSpaces(t);
    return b.empty() || ParseNumber(b, v);
}

// "\KIJ",i,j,kij,comment: the coefficient of components i and j, in both cells of every pair
// of list positions that hold them. A pair of a component with itself has none; a second record
// of a pair is said with the line of the first, and the later one is taken.
void TakeKij(KijReading& r, const KijItems& items, int64_t line) {
    const std::string &ti = items[0], &tj = items[1], &tk = items[2];
    double di = 0, dj = 0, kij = 0;
    if (!KijNumber(ti, di) || !KijNumber(tj, dj) || !(std::fabs(di) < 1e9) ||
        !(std::fabs(dj) < 1e9)) {
        r.Fault(line, "Kij record names no pair of component numbers (" + Excerpt(ti) + ", " +
                          Excerpt(tj) + "); record ignored.");
        return;
    }
    const int32_t i = CLng(di);
    const int32_t j = CLng(dj);
    if (i == j) {
        r.Fault(line, "Kij record of component " + IntText(i) +
                          " with itself, which has no interaction coefficient; record ignored.");
        return;
    }
    const auto [first, fresh] = r.pairs.try_emplace({std::min(i, j), std::max(i, j)}, line);
    if (!fresh)
        r.faults.push_back("Error! " + r.path + ", lines " + IntText(first->second) + " and " +
                           IntText(line) + ": two Kij records of components " + IntText(i) +
                           " and " + IntText(j) + "; the later is taken.");
    // A value that is no number stays a fault of the pair: every flash that would use it
    // refuses it, as it refuses a damaged component record.
    if (!KijNumber(tk, kij)) kij = std::numeric_limits<double>::quiet_NaN();
    bool used = false;
    for (int32_t p = 1; p <= r.n; ++p) {
        if (r.list[static_cast<size_t>(p)] != i) continue;
        for (int32_t q = 1; q <= r.n; ++q) {
            if (r.list[static_cast<size_t>(q)] != j) continue;
            r.matrix(q, p) = kij;
            r.matrix(p, q) = kij;
            used = true;
        }
    }
    if (const std::string fault = KijValueFault(kij); used && !fault.empty())
        r.Fault(line, "Kij of components " + IntText(i) + " and " + IntText(j) + " " +
                          (std::isfinite(kij)
                               ? fault
                               : "is not a finite number (" + Excerpt(TrimSpaces(tk)) + ")."));
}

// "\END",count: the last record, with the count of the records before it, whatever their
// kind: a file cut short or with records lost or added is known by it.
void TakeEnd(KijReading& r, const KijItems& items, int64_t line) {
    r.endLine = line;
    const std::string_view given = TrimSpaces(items[0]);
    double count = -1;
    if (given.empty() || !ParseNumber(given, count))
        r.Fault(line, std::string(kKijEndKey) + " record holds no count of records (\"" +
                          Excerpt(given) + "\"): the file is damaged.");
    else if (count != static_cast<double>(r.records))
        r.Fault(line, std::string(kKijEndKey) + " record counts " + Excerpt(given) +
                          " records, the file holds " + IntText(r.records) +
                          " before it: the file is damaged.");
}

// The numbers of a record's items (NaN for one that is no number).
template <size_t N>
std::array<double, N> KijNumbers(const KijItems& items) {
    std::array<double, N> v{};
    for (size_t k = 0; k < N; ++k)
        if (!KijNumber(items[k], v[k]) || TrimSpaces(items[k]).empty())
            v[k] = std::numeric_limits<double>::quiet_NaN();
    return v;
}

// "\KIJW",w,j,aq0,aq1,aq2,np0,np1,np2,tLow,tHigh,comment: water's (w) pair with j on both sides
// (WaterPairCoef); its cells take the other side's kij at 25 C. A record whose sides leave the
// band a flash accepts, or whose range is none, is refused and leaves the pair as it was; so is
// one that names a second water.
void TakeKijW(KijReading& r, const KijItems& items, int64_t line) {
    const std::array<double, 10> v = KijNumbers<10>(items);
    if (!(std::fabs(v[0]) < 1e9) || !(std::fabs(v[1]) < 1e9)) {
        r.Fault(line, "Water pair record names no pair of component numbers (" + Excerpt(items[0]) +
                          ", " + Excerpt(items[1]) + "); record ignored.");
        return;
    }
    const int32_t i = CLng(v[0]), j = CLng(v[1]);
    if (i == j) {
        r.Fault(line,
                "Water pair record of component " + IntText(i) + " with itself; record ignored.");
        return;
    }
    const auto [first, fresh] = r.pairs.try_emplace({std::min(i, j), std::max(i, j)}, line);
    if (!fresh)
        r.faults.push_back("Error! " + r.path + ", lines " + IntText(first->second) + " and " +
                           IntText(line) + ": two records of components " + IntText(i) + " and " +
                           IntText(j) + "; the later is taken.");
    WaterPairCoef c;
    c.aq = {v[2], v[3], v[4]};
    c.np = {v[5], v[6], v[7]};
    c.tLow = v[8];
    c.tHigh = v[9];
    const std::string fault = WaterPairFault(c);
    for (int32_t p = 1; p <= r.n; ++p) {
        if (r.list[static_cast<size_t>(p)] != i) continue;
        for (int32_t q = 1; q <= r.n; ++q) {
            if (r.list[static_cast<size_t>(q)] != j) continue;
            if (!fault.empty()) {
                r.Fault(line, "Water pair of components " + IntText(i) + " and " + IntText(j) +
                                  " " + fault + " Its kij stays 0.");
                return;
            }
            if (!r.matrix.SetWaterPair(p, q, c)) {
                r.Fault(line, "Water pair of components " + IntText(i) + " and " + IntText(j) +
                                  " names a water other than an earlier pair's; record ignored.");
                return;
            }
            r.matrix(p, q) = r.matrix(q, p) = c.np[0];
        }
    }
}

// "\KIJWRULE",aq0,aq0 per carbon,aq1,aq2,np0,np1,np2,tLow,tHigh,comment (WaterPairRule): refused
// where a carbon number it is taken at would leave the band a flash accepts.
void TakeKijWRule(KijReading& r, const KijItems& items, int64_t line) {
    const std::array<double, 9> v = KijNumbers<9>(items);
    WaterPairRule rule;
    rule.aq0 = v[0];
    rule.aqPerCarbon = v[1];
    rule.c.aq = {v[0], v[2], v[3]};
    rule.c.np = {v[4], v[5], v[6]};
    rule.c.tLow = v[7];
    rule.c.tHigh = v[8];
    std::string fault = std::isfinite(v[1]) ? "" : "holds a value that is not a finite number.";
    for (const double carbons : {1.0, kRuleCarbonsMax})
        if (fault.empty()) fault = WaterPairFault(WaterPairByRule(rule, carbons * 14.027 + 2.016));
    if (!fault.empty()) {
        r.Fault(line, "Water pair rule " + fault + " Pseudo-components keep kij 0 with water.");
        return;
    }
    rule.set = true;
    if (r.rule) *r.rule = rule;
}

constexpr KijRecordKind kKijRecords[] = {
    // "\EOS",name: the equation of state the coefficients belong to (not used).
    {"\\EOS", 1, [](KijReading&, const KijItems&, int64_t) {}},
    {"\\KIJ", 4, TakeKij},
    {"\\KIJW", 11, TakeKijW},
    {"\\KIJWRULE", 10, TakeKijWRule},
    {kKijEndKey, 1, TakeEnd, true},
};

// Faults of one file listed one by one up to this many; the rest are counted.
constexpr size_t kMostKijFaults = 10;

// The faults of the reading as one message, after the file.
void LogKijFaults(const KijReading& r) {
    if (r.faults.empty()) return;
    std::string text;
    for (size_t k = 0; k < r.faults.size() && k < kMostKijFaults; ++k)
        text += (k == 0 ? "" : "\r\n") + r.faults[k];
    if (r.faults.size() > kMostKijFaults)
        text += "\r\nError! " + r.path + ": " + IntText(r.faults.size() - kMostKijFaults) +
                " more faults of the file are not listed.";
    RunLog(text);
}

// Reads the records of the file's text into the reading.
void ReadKijRecords(KijReading& r, const std::string& text) {
    DataItemReader in(text);
    LineCount lines(text);
    // Lines whose key is no record's: the first named, the others counted.
    int64_t unknownLine = 0, unknownMore = 0, unknownLast = 0;
    std::string unknownKey;
    KijItems items;
    while (!in.AtEnd()) {
        const int64_t line = lines.At(in.Offset());
        const std::string raw = in.Text();
        const std::string key = UCase(TrimSpaces(raw));
        if (key.empty()) continue;
        if (r.endLine != 0) {
            r.Fault(line, "text after the " + std::string(kKijEndKey) + " record (\"" +
                              Excerpt(raw) + "\"): the file is damaged.");
            break;
        }
        const KijRecordKind* kind = nullptr;
        for (const KijRecordKind& k : kKijRecords)
            if (k.key == key) kind = &k;
        if (!kind) {
            if (unknownLine == 0) {
                unknownLine = line;
                unknownKey = Excerpt(raw);
            } else {
                ++unknownMore;
                unknownLast = line;
            }
            in.RestOfLine();
            continue;
        }
        try {
            items.resize(kind->items);
            for (std::string& item : items) in.Text(item);
        } catch (const RtError& e) {
            // The file ends inside the record.
            throw RtError(e.number(),
                          e.description() + " (" + r.path + ", line " + IntText(line) + ")");
        }
        kind->take(r, items, line);
        if (!kind->ends) ++r.records;
    }
    if (unknownLine != 0)
        r.faults.insert(
            r.faults.begin(),
            "Error! " + r.Where(unknownLine) + "Kij key not recognized (\"" + unknownKey +
                "\"); the line is ignored" +
                (unknownMore == 0 ? "."
                 : unknownMore == 1
                     ? ", and so is line " + IntText(unknownLast) + ", like it."
                     : ", and so are " + IntText(unknownMore) +
                           " more lines like it (the last line " + IntText(unknownLast) + ")."));
    if (r.endLine == 0)
        r.Fault(lines.At(text.size()),
                r.records == 0 && unknownLine == 0
                    ? "the file holds no record, not even its " + std::string(kKijEndKey) +
                          " record: it is empty or damaged."
                    : "the file ends without its " + std::string(kKijEndKey) +
                          " record: it is cut short or damaged.");
}

}  // namespace

void Kij_Read(const std::array<int32_t, kMaxComp + 1>& list, KijMatrix& matrix) {
    ReadKij(list, matrix, nullptr);
}

WaterPairCoef WaterPairByRule(const WaterPairRule& rule, double mw) {
    WaterPairCoef c = rule.c;
    const double carbons = std::clamp((mw - 2.016) / 14.027, 1.0, kRuleCarbonsMax);
    c.aq[0] = rule.aq0 + rule.aqPerCarbon * carbons;
    return c;
}

namespace {

void ReadKij(const std::array<int32_t, kMaxComp + 1>& list, KijMatrix& matrix,
             WaterPairRule* rule) {
    const int32_t n = std::min(Komp_Count(list), static_cast<int32_t>(matrix.Upper()));
    const std::string path = PropkijPath();
    if (!FileExists(path)) {
        RunLog("Warning! Component kij database not found.");
        return;
    }
    KijReading r{list, n, matrix, path, 0, 0, {}, {}, rule};
    try {
        std::string bytes;
        if (!ReadFileBytes(path, bytes, kMaxLibraryFileBytes)) {
            if (errno == EFBIG)
                Raise(kErrPathFileAccess, "File larger than " +
                                              IntText(kMaxLibraryFileBytes >> 20) + " MiB (" +
                                              path + ")");
            Raise(RtErrorFromErrno(errno),
                  RtErrorDescription(RtErrorFromErrno(errno)) + " (" + path + ")");
        }
        ReadKijRecords(r, Cp1252ToUtf8(bytes));
    } catch (const RtError& e) {
        // What was read before the fault stays.
        LogKijFaults(r);
        RunLog("Error reading kij = " + IntText(e.number()) + " : " + e.description());
        return;
    }
    LogKijFaults(r);
}

}  // namespace

}  // namespace nolv
