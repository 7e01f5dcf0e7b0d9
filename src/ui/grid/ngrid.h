#pragma once
// NGrid: the grid control that dialogs place on their forms (as NGrid1). A FlexGridView over an
// NGridModel, with the in-cell editors Text1 (text cells), Combo1 (combo cells) and Command1
// (button cells), check cells toggled by a click, the keys and the clipboard, the wheel step and
// the nine events raised to the dialog.
//
// Dialogs size the grid, type its cells after sizing and fill it; everything the headless model
// offers is reachable through Model() as well.

#include <QPixmap>
#include <QWidget>
#include <string>

#include "ui/grid/flex_grid_view.h"
#include "ui/grid/ngrid_model.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace nolv {

class NGrid : public QWidget, private FlexGridListener, private FlexGridViewHandler {
    Q_OBJECT
  public:
    // The control's type name, by which the dialogs' wheel routing recognises it.
    static constexpr const char* kTypeName = "NGrid";

    explicit NGrid(QWidget* parent = nullptr);
    ~NGrid() override;

    NGridModel& Model() { return model_; }
    const NGridModel& Model() const { return model_; }
    FlexGridView* View() const { return view_; }
    QLineEdit* Text1() const { return text1_; }
    QComboBox* Combo1() const { return combo1_; }
    QPushButton* Command1() const { return command1_; }

    // Stored settings of a dialog's instance (missing keys take their defaults).
    void ReadProperties(const PropertyBag& bag) { model_.ReadProperties(bag); }
    void WriteProperties(PropertyBag& bag) const { model_.WriteProperties(bag); }

    // Methods.
    void ComboAddItem(const QString& newValue);
    void ComboClear();
    // One wheel step: negative wParam (turned towards the user) moves down a row. Invokable,
    // since the dialogs' wheel routing reaches the grid by name.
    Q_INVOKABLE void MSFlexGrid1_MouseWheel(int wParam);
    // Empties every cell and closes the editors without writing their values.
    void Clear();

    // Shape, types and texts.
    int Rows() const { return model_.Rows(); }
    void SetRows(int n) { model_.SetRows(n); }
    int Cols() const { return model_.Cols(); }
    void SetCols(int n) { model_.SetCols(n); }
    int FixedRows() const { return model_.FixedRows(); }
    void SetFixedRows(int n) { model_.SetFixedRows(n); }
    int FixedCols() const { return model_.FixedCols(); }
    void SetFixedCols(int n) { model_.SetFixedCols(n); }
    int CellType(int r, int c) const { return model_.CellType(r, c); }
    void SetCellType(int r, int c, int value) { model_.SetCellType(r, c, value); }
    void SetColType(int c, int value) { model_.SetColType(c, value); }
    void SetRowType(int r, int value) { model_.SetRowType(r, value); }
    std::string TextMatrix(int r, int c) const { return model_.TextMatrix(r, c); }
    void SetTextMatrix(int r, int c, const std::string& text) { model_.SetTextMatrix(r, c, text); }
    int ColWidth(int c) const { return model_.ColWidth(c); }
    void SetColWidth(int c, int twips) { model_.SetColWidth(c, twips); }
    int ColAlignment(int c) const { return model_.ColAlignment(c); }
    void SetColAlignment(int c, int value) { model_.SetColAlignment(c, value); }
    bool ColHide(int c) const { return model_.ColHide(c); }
    void SetColHide(int c, bool hide) { model_.SetColHide(c, hide); }
    bool RowHide(int r) const { return model_.RowHide(r); }
    void SetRowHide(int r, bool hide) { model_.SetRowHide(r, hide); }
    bool Checked() const { return model_.Checked(); }
    void SetChecked(bool v) { model_.SetChecked(v); }

    // Current cell, selection and view.
    int Row() const { return model_.Row(); }
    void SetRow(int r) { model_.SetRow(r); }
    int Col() const { return model_.Col(); }
    void SetCol(int c) { model_.SetCol(c); }
    int Rowsel() const { return model_.Rowsel(); }
    void SetRowsel(int r) { model_.SetRowsel(r); }
    int Colsel() const { return model_.Colsel(); }
    void SetColsel(int c) { model_.SetColsel(c); }
    int TopRow() const { return model_.Flex().TopRow(); }
    void SetTopRow(int r) { model_.Flex().SetTopRow(r); }
    bool RowIsVisible(int r) const { return model_.Flex().RowIsVisible(r); }
    int MouseRow() const { return view_->MouseRow(); }
    int MouseCol() const { return view_->MouseCol(); }
    bool Redraw() const { return model_.Flex().redraw; }
    void SetRedraw(bool on);
    bool Enabled() const { return model_.Flex().enabled; }
    void SetEnabled(bool on);

    // The list editor.
    int ComboListIndex() const;
    void SetComboListIndex(int index);  // counts as a choice in the list
    QString ComboText() const;
    int ComboHeight();  // twips, in the grid's font
    int TextMaxLength() const;
    void SetTextMaxLength(int n);

    // Pointer of the control's own surface: the system's pointer codes (0 default, 1 arrow,
    // 2 cross, 3 I-beam, 5 to 9 and 15 sizing, 10 up arrow, 11 hourglass, 12 no drop,
    // 13 arrow and hourglass, 14 arrow and question mark, 99 the MouseIcon picture).
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int code);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const QPixmap& picture);

    // The control's width and height in twips, as dialogs size columns by them.
    int WidthTwips() const { return view_->Twips(width()); }
    // What the grid last said of a key or paste it could not take ("Not taken: the cell
    // Actual - Flow is read-only."), empty before any; it shows as a tip at the cell.
    const std::string& NotTakenText() const { return notTaken_; }
    // A cell by the headings of its row and column ("Actual - Flow"), either left out where
    // the grid has none or it is empty; "" for a cell of neither.
    std::string CellName(int r, int c) const;

    // Widens column c so that the longest text of its cells shows whole in the grid's font;
    // a column already wide enough keeps its width.
    void FitColWidth(int c);

  signals:
    void Click();
    void EnterCell();
    void DblClick();
    void LeaveCell();
    void RowColChange();
    void ButtonClick(int row, int col);
    void CheckClick(int row, int col);
    void ComboShow(int row, int col);
    void ComboClick(int row, int col, const QString& text);
    // A key typed, or a pasted text, on a cell that takes none: nothing changed, and the grid
    // said so (NotTakenText).
    void NotTaken(int row, int col);
    // Focus entering or leaving the control as a whole (not moves to and from its editors).
    void GotFocus();
    void LostFocus();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    // FlexGridListener
    void OnLeaveCell() override { CommitEdit(); }
    void OnEnterCell() override { emit EnterCell(); }
    void OnRowColChange() override { emit RowColChange(); }
    void OnScroll() override { CommitEdit(); }
    void OnChanged() override;
    // FlexGridViewHandler
    bool OnGridKey(QKeyEvent* e) override;
    void OnGridClick() override;
    void OnGridDblClick() override;
    void OnGridMouseMove() override;
    void OnGridWheel(int delta) override { MSFlexGrid1_MouseWheel(delta); }

    void ShowTextEditor();
    void ShowCombo();
    void ShowButton();
    void ToggleCheck();
    void CommitEdit();
    void OnComboChosen();
    void CopyToClipboard(bool cut);
    void PasteFromClipboard();
    // Says at the cell that what was typed or pasted on it was not taken.
    void SayNotTaken(int r, int c);
    void Yield();
    void PlaceEditor(QWidget* editor, bool cellHeight);
    // Moves the focus back to the grid; when the platform has not run the editor's focus-out
    // by then, commits here (either way the commit writes into the current cell).
    void FocusGrid();
    void WatchOutside(bool on);
    bool Contains(const QObject* w) const;
    bool EditorOpen() const;
    void OnFocusChanged(QWidget* old, QWidget* now);

    NGridModel model_;
    FlexGridView* view_;
    QLineEdit* text1_;
    QComboBox* combo1_;
    QPushButton* command1_;
    bool committing_ = false;
    bool comboChosen_ = false;
    bool watching_ = false;
    bool focusWithin_ = false;
    int mousePointer_ = 0;
    std::string notTaken_;
    QPixmap mouseIcon_;
};

}  // namespace nolv
