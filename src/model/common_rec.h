#pragma once
// Sub-records shared by the equipment records. Numbers are in internal units (m, kPag, degC,
// t/h, kg/m3, cP); drawing positions in twips. Single fields are float, Double fields double,
// Integer and Long fields 32-bit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nolv {

// Booleans of records and settings are integers: -1 true, 0 false.
inline constexpr int32_t kTrue = -1;
inline constexpr int32_t kFalse = 0;

// Components of the project's list; compositions are indexed 1..kMaxComp (element 0 unused).
inline constexpr int kMaxComp = 30;
// How far the mole fractions of a composition may sum from 1: what every flash takes, and
// what a run takes of a composition typed for a feed or a valve's liquid (it is not
// normalised).
inline constexpr double kFlashCompSumTol = 0.001;
// True when a composition's sum lies within kFlashCompSumTol of 1, as the messages state it: a
// sum of exactly 0.999 or 1.001 typed is within (its binary sum lies a rounding beyond).
inline bool CompositionSumsToOne(double sum) {
    constexpr double kRounding = 1e-12;
    return std::fabs(sum - 1) <= kFlashCompSumTol + kRounding;
}

// Curve points are indexed 1..kCurvePts (element 0 unused).
inline constexpr int kCurvePts = 10;

// A fixed-width text field (title block, fitting labels): a value is padded with blanks to N
// characters when assigned and cut to N when longer; readers take Trimmed(). Characters are
// counted as code points so a cut never splits a UTF-8 sequence.
template <std::size_t N>
class FixedText {
  public:
    FixedText() : s_(N, ' ') {}
    FixedText(std::string_view v) { assign(v); }  // NOLINT: assigned like a text
    FixedText& operator=(std::string_view v) {
        assign(v);
        return *this;
    }
    // The padded value, exactly N characters.
    const std::string& str() const { return s_; }
    // The value without leading and trailing blanks.
    std::string Trimmed() const {
        std::size_t b = s_.find_first_not_of(' ');
        if (b == std::string::npos) return {};
        std::size_t e = s_.find_last_not_of(' ');
        return s_.substr(b, e - b + 1);
    }
    bool operator==(const FixedText& o) const { return s_ == o.s_; }

  private:
    void assign(std::string_view v) {
        std::size_t chars = 0, i = 0;
        while (i < v.size() && chars < N) {
            unsigned char c = static_cast<unsigned char>(v[i]);
            std::size_t len = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 1;
            if (i + len > v.size()) len = v.size() - i;
            i += len;
            ++chars;
        }
        s_.assign(v.substr(0, i));
        s_.append(N - chars, ' ');
    }
    std::string s_;
};

// A specifiable quantity: the per-case input text and the value of the current case.
struct SpecPair {
    std::string Input;  // per-case text (one ";"-separated entry per case) or one number
    double Calc = 0;    // specified value or calculated result of the current case
};

// A text chosen by the user, or by the system when the input is empty (nominal diameter).
struct TextPair {
    std::string Input;
    std::string Calc;
};

// Orientation and label placement of a drawn item.
struct IkonRec {
    std::string Number;    // copy of the item's number while the label dialog edits it; not saved
    int32_t Rot = 0;       // degrees clockwise: 0, 90, 180, 270
    int32_t FlipX = 1;     // 1 normal, -1 mirrored in x
    int32_t FlipY = 1;     // 1 normal, -1 mirrored in y
    int32_t LblShow = -1;  // -1 show the label, 0 hide
    float LblX = 0;        // offset from the symbol's left edge (Box1.X), twips
    float LblY = 0;        // offset from the symbol's bottom edge (Box2.Y), twips
    // The item was added since the last run that solved a case: its calculated values are
    // no results (copies of what it was made from), and its result tags are not shown. Not
    // saved.
    bool NoResults = false;
};

// A point of the drawing.
struct XYRec {
    float X = 0;
    float Y = 0;
    int32_t Sel = 0;  // -1 selected (pipe points)
};

// A connection point (nozzle) of an equipment item.
struct PortRec {
    float X = 0;
    float Y = 0;
    int32_t Line = 0;    // index of the connected pipe in gPipe; 0 = not connected
    double RelElev = 0;  // m, nozzle height (meaning per kind)
    double DPLevel = 0;  // kPa, static head of the levels above the nozzle (calculated)
    double RelPres = 0;  // kPa, pressure relative to the vessel top (vessel input)
    double DPInlet = 0;  // kPa, entrance or exit loss (calculated)
    double RNoz = 0;     // resistance of the nozzle entrance, dP = RNoz * W^2 (calculated)
    double Pres = 0;     // kPag at the nozzle (calculated)
    double Den = 0;      // kg/m3 at the nozzle (calculated)
};

// One fluid level of a tank or vessel.
struct LevelRec {
    SpecPair Level;      // m above the bottom
    double Den = 0;      // kg/m3, used when DenSrc is empty
    std::string DenSrc;  // "" as entered; "Line" (feeds/products); "1".."4" outlet nozzle (vessels)
};

// A user equation attached to a pipe, a feed or a product.
struct EqnRec {
    int32_t Number = 0;  // 0 none, 1..5 the equation form
    std::string EquipW;  // number (label) of the pipe whose flow enters
    int32_t Eqn3 = 0;    // saved only
    std::string EquipP;  // number (label) of the equipment whose pressure enters
    int32_t PLoc = 0;    // 0 "In/Top", 1 "Out", 2 "Tee"
    double C1 = 0;
    double C2 = 0;
    double C3 = 0;
};

}  // namespace nolv
