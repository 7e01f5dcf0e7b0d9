#include "thermo/komp_db.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <new>

#include "model/globals.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/item_text.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "platform/text_upper.h"
#include "shared/files.h"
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
        if (!ReadFileBytes(path, bytes)) Raise(RtErrorFromErrno(errno));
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
}  // namespace

void Komp_Load(const std::array<int32_t, kMaxComp + 1>& list, std::vector<KompRec>& records,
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

WaterPairCoef WaterPairByRule(const WaterPairRule& rule, double mw) {
    WaterPairCoef c = rule.c;
    const double carbons = std::clamp((mw - 2.016) / 14.027, 1.0, kRuleCarbonsMax);
    c.aq[0] = rule.aq0 + rule.aqPerCarbon * carbons;
    return c;
}

namespace {

// A "\KIJW" record: water's component number, the other's, kij on the water-rich side at
// t^0, t^1, t^2, the same on the other side, the range's low and high temperatures (K), and a
// comment (WaterPairCoef). Its pair's cells take the other side's kij at 25 C.
void ReadWaterPair(DataItemReader& in, const std::array<int32_t, kMaxComp + 1>& list, int32_t n,
                   KijMatrix& matrix, const std::function<void(const std::string&)>& refuse) {
    std::array<std::string, 10> t;
    for (auto& item : t) item = in.Text();
    in.Text();
    std::array<double, 10> v{};
    for (size_t k = 0; k < t.size(); ++k) {
        const std::string_view b = TrimSpaces(t[k]);
        if (b.empty() || !ParseNumber(b, v[k])) v[k] = std::numeric_limits<double>::quiet_NaN();
    }
    if (!(std::fabs(v[0]) < 1e9) || !(std::fabs(v[1]) < 1e9)) {
        refuse("Water pair record of propkij.lib names no pair of component numbers (" + t[0] +
               ", " + t[1] + "); record ignored.");
        return;
    }
    const int32_t i = CLng(v[0]), j = CLng(v[1]);
    WaterPairCoef c;
    c.aq = {v[2], v[3], v[4]};
    c.np = {v[5], v[6], v[7]};
    c.tLow = v[8];
    c.tHigh = v[9];
    const std::string fault = WaterPairFault(c);
    for (int32_t p = 1; p <= n; ++p) {
        if (list[static_cast<size_t>(p)] != i) continue;
        for (int32_t q = 1; q <= n; ++q) {
            if (list[static_cast<size_t>(q)] != j) continue;
            if (!fault.empty()) {
                refuse("Water pair of components " + IntText(i) + " and " + IntText(j) +
                       " in propkij.lib " + fault + " Its kij stays 0.");
                return;
            }
            if (!matrix.SetWaterPair(p, q, c)) {
                refuse("Water pair of components " + IntText(i) + " and " + IntText(j) +
                       " in propkij.lib names a water other than an earlier pair's; record "
                       "ignored.");
                return;
            }
            matrix(p, q) = matrix(q, p) = c.np[0];
        }
    }
}

// A "\\KIJWRULE" record: aq0, aq0 per carbon, aq1, aq2, np0, np1, np2, the range's low and
// high temperatures (K), and a comment (WaterPairRule).
void ReadWaterRule(DataItemReader& in, WaterPairRule* rule,
                   const std::function<void(const std::string&)>& refuse) {
    std::array<double, 9> v{};
    for (double& value : v) {
        const std::string t = in.Text();
        const std::string_view b = TrimSpaces(t);
        if (b.empty() || !ParseNumber(b, value)) value = std::numeric_limits<double>::quiet_NaN();
    }
    in.Text();
    WaterPairRule r;
    r.aq0 = v[0];
    r.aqPerCarbon = v[1];
    r.c.aq = {v[0], v[2], v[3]};
    r.c.np = {v[4], v[5], v[6]};
    r.c.tLow = v[7];
    r.c.tHigh = v[8];
    // Sound for every carbon number it is taken at.
    std::string fault = std::isfinite(v[1]) ? "" : "holds a value that is not a finite number.";
    for (const double carbons : {1.0, kRuleCarbonsMax})
        if (fault.empty()) fault = WaterPairFault(WaterPairByRule(r, carbons * 14.027 + 2.016));
    if (!fault.empty()) {
        refuse("Water pair rule of propkij.lib " + fault + " Pseudo-components keep kij 0 with water.");
        return;
    }
    r.set = true;
    if (rule) *rule = r;
}

}  // namespace

void Kij_Read(const std::array<int32_t, kMaxComp + 1>& list, KijMatrix& matrix) {
    ReadKij(list, matrix, nullptr);
}

namespace {

void ReadKij(const std::array<int32_t, kMaxComp + 1>& list, KijMatrix& matrix, WaterPairRule* rule) {
    const int32_t n = std::min(Komp_Count(list), static_cast<int32_t>(matrix.Upper()));
    const std::string path = PropkijPath();
    if (!FileExists(path)) {
        RunLog("Warning! Component kij database not found.");
        return;
    }
    // Unrecognised lines are gathered and shown as one message after the file, and so are
    // refused coefficients.
    std::string ignored;
    std::string refused;
    auto refuse = [&refused](const std::string& text) {
        if (!refused.empty()) refused += "\r\n";
        refused += "Error! " + text;
    };
    try {
        std::string bytes;
        if (!ReadFileBytes(path, bytes)) Raise(RtErrorFromErrno(errno));
        DataItemReader in(Cp1252ToUtf8(bytes));
        int32_t counter = 0;
        while (!in.AtEnd()) {
            const std::string raw = in.Text();
            ++counter;
            const std::string key = UCase(TrimSpaces(raw));
            if (key.empty()) continue;
            if (key == "\\EOS") {
                in.Text();
            } else if (key == "\\KIJ") {
                // The record's items are taken whole first: a bad value costs its own record
                // only, and the reading goes on with the next.
                const std::string ti = in.Text(), tj = in.Text(), tk = in.Text();
                in.Text();
                double di = 0, dj = 0, kij = 0;
                auto number = [](const std::string& t, double& v) {
                    const std::string_view b = TrimSpaces(t);
                    return b.empty() || ParseNumber(b, v);
                };
                if (!number(ti, di) || !number(tj, dj) || !(std::fabs(di) < 1e9) ||
                    !(std::fabs(dj) < 1e9)) {
                    refuse("Kij record of propkij.lib names no pair of component numbers (" + ti +
                           ", " + tj + "); record ignored.");
                    continue;
                }
                const int32_t i = CLng(di);
                const int32_t j = CLng(dj);
                // A value that is no number stays a fault of the pair: every flash that would
                // use it refuses it, as it refuses a damaged component record.
                if (!number(tk, kij)) kij = std::numeric_limits<double>::quiet_NaN();
                bool used = false;
                for (int32_t p = 1; p <= n; ++p) {
                    if (list[static_cast<size_t>(p)] != i) continue;
                    for (int32_t q = 1; q <= n; ++q) {
                        if (list[static_cast<size_t>(q)] != j) continue;
                        matrix(q, p) = kij;
                        matrix(p, q) = kij;
                        used = true;
                    }
                }
                if (const std::string fault = KijValueFault(kij); used && !fault.empty())
                    refuse("Kij of components " + IntText(i) + " and " + IntText(j) +
                           " in propkij.lib " +
                           (std::isfinite(kij)
                                ? fault
                                : "is not a finite number (" + std::string(TrimSpaces(tk)) + ")."));
            } else if (key == "\\KIJW") {
                ReadWaterPair(in, list, n, matrix, refuse);
            } else if (key == "\\KIJWRULE") {
                ReadWaterRule(in, rule, refuse);
            } else {
                const std::string rest = in.RestOfLine();
                if (!ignored.empty()) ignored += "\r\n";
                ignored += "Line = " + IntText(counter) +
                           " ignored : Kij key not recognized. Input = " + raw + "\n\r" +
                           "Line discarded = " + rest;
            }
        }
    } catch (const RtError& e) {
        if (!ignored.empty()) RunLog(ignored);
        if (!refused.empty()) RunLog(refused);
        RunLog("Error reading kij = " + IntText(e.number()) + " : " + e.description());
        return;
    }
    if (!ignored.empty()) RunLog(ignored);
    if (!refused.empty()) RunLog(refused);
}

}  // namespace

}  // namespace nolv
