#pragma once
// The stand-alone equipment calculators: a pipe's drop per 100 m by every method with its flow
// regimes, a control valve's Cv and an orifice's beta. Each works on its scratch record
// (gToolPipe, gToolValve, gToolFO), reads its inputs from a page of three text columns
// (label, units, value) and writes the page back from the record. The page is the window's
// grid; the core sees it only through CalcCells.
#include <array>
#include <string>
#include <vector>

namespace nolv {

// A calculator page: rows of three cells; column 2 holds the values.
class CalcCells {
  public:
    virtual ~CalcCells() = default;
    virtual std::string Text(int row, int col) const = 0;
    virtual void SetText(int row, int col, const std::string& text) = 0;
    // 0 label (read-only), 1 text, 2 combo.
    virtual void SetCellType(int row, int col, int type) = 0;
    // The page shows the record now (each Show ends with it): a value cell holds the record's
    // value until a text is typed into it.
    virtual void NoteShown() {}
    // True when the value cell of the row holds other than the page showed last, or when no
    // showing was noted.
    virtual bool Typed(int row) const {
        (void)row;
        return true;
    }
};

// CalcCells in memory (headless use and tests).
class CalcTable : public CalcCells {
  public:
    explicit CalcTable(int rows)
        : text_(static_cast<size_t>(rows)), type_(static_cast<size_t>(rows), 1) {}
    int Rows() const { return static_cast<int>(text_.size()); }
    std::string Text(int row, int col) const override {
        return text_.at(static_cast<size_t>(row)).at(static_cast<size_t>(col));
    }
    void SetText(int row, int col, const std::string& text) override {
        text_.at(static_cast<size_t>(row)).at(static_cast<size_t>(col)) = text;
    }
    void SetCellType(int row, int col, int type) override {
        if (col == 2) type_.at(static_cast<size_t>(row)) = type;
    }
    void NoteShown() override {
        shown_.clear();
        for (const auto& r : text_) shown_.push_back(r[2]);
    }
    bool Typed(int row) const override {
        const auto r = static_cast<size_t>(row);
        return r >= shown_.size() || shown_[r] != text_.at(r)[2];
    }
    int ValueType(int row) const { return type_.at(static_cast<size_t>(row)); }

  private:
    std::vector<std::array<std::string, 3>> text_;
    std::vector<int> type_;
    std::vector<std::string> shown_;
};

// Rows of the three pages, heading row 0 included.
inline constexpr int kPipeCalcRows = 26;
inline constexpr int kValveCalcRows = 19;
inline constexpr int kOrificeCalcRows = 24;
// The orifice page's type cell (a combo cell; its choices are the orifice type's declared ones,
// model/input_choices.h).
inline constexpr int kOrificeTypeRow = 13;

// Each Show writes rows 1 onwards from the scratch record, every figure as a box shows it
// (BoxFigure). Each Calc reads the page, stores the inputs and the results; false when the
// input was refused before anything was stored (the page then keeps what was typed), true when
// the page is to be shown again from the record. A value cell not typed into since the page
// was shown keeps the record's value, not the digits it shows. Refusals and invalid properties
// are told through host(), a refused cell named below the message ("Field: Valves - Liquid -
// Critical pres").
void PipeCalcShow(CalcCells& g);
bool PipeCalc(const CalcCells& g);
void ValveCalcShow(CalcCells& g);
bool ValveCalc(const CalcCells& g);
void OrificeCalcShow(CalcCells& g);
bool OrificeCalc(const CalcCells& g);

// The page as clipboard text: TAB between cells, CR alone between rows, nothing after the last.
std::string CalcCellsText(const CalcCells& g, int rows, int cols);

}  // namespace nolv
