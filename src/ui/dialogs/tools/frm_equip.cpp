#include "ui/dialogs/tools/frm_equip.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "hydraulics/models/calc_equip.h"
#include "model/globals.h"
#include "model/input_choices.h"
#include "platform/host.h"
#include "shared/run_log.h"
#include "ui/dialogs/lines/frm_line.h"
#include "ui/dialogs/tools/regime_map.h"
#include "ui/grid/flex_grid_view.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/center_form.h"
#include "ui/shared/command_board.h"
#include "ui/shared/help_page.h"
#include "ui/shared/tab_strip.h"
#include "ui/shared/twips.h"

namespace nolv {
namespace {

constexpr int kGridWidth = 4485;
constexpr char kHint[] = "Enter input data. Click Calculate to store input/update results.";

// The calculators' view of a grid. What a page showed last is kept with its grid, so that a
// cell not typed into since keeps the record's value.
class GridCells : public CalcCells {
  public:
    explicit GridCells(NGrid& g) : g_(g) {}
    std::string Text(int row, int col) const override { return g_.TextMatrix(row, col); }
    void SetText(int row, int col, const std::string& text) override {
        g_.SetTextMatrix(row, col, text);
    }
    void SetCellType(int row, int col, int type) override { g_.SetCellType(row, col, type); }
    void NoteShown() override {
        QStringList shown;
        for (int r = 0; r < g_.Rows(); ++r) shown << QString::fromStdString(g_.TextMatrix(r, 2));
        g_.setProperty(kShownTexts, shown);
    }
    bool Typed(int row) const override {
        const QStringList shown = g_.property(kShownTexts).toStringList();
        return row >= shown.size() || shown.at(row).toStdString() != g_.TextMatrix(row, 2);
    }

  private:
    static constexpr const char* kShownTexts = "nolvShownTexts";
    NGrid& g_;
};

QPushButton* Button(const QString& caption, const QString& name, int left, int top,
                    QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(TwipsRect(left, top, 1035, 315, parent));
    return b;
}

void Show(int index, CalcCells& cells) {
    if (index == 1) PipeCalcShow(cells);
    if (index == 2) ValveCalcShow(cells);
    if (index == 3) OrificeCalcShow(cells);
}

// Column 0 wide enough for its longest description ("2-Phase Density Method"); the width
// comes out of the value column, which has room to spare.
void FitDescriptions(NGrid& g) {
    const QFontMetrics fm(g.View()->font());
    int widest = 0;
    for (int r = 0; r < g.Rows(); ++r)
        widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(g.TextMatrix(r, 0))));
    const int extra = g.View()->Twips(widest + 6) - g.ColWidth(0);
    if (extra <= 0) return;
    g.SetColWidth(0, g.ColWidth(0) + extra);
    g.SetColWidth(2, g.ColWidth(2) - extra);
}

}  // namespace

frmEquip::frmEquip(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEquip");
    setWindowTitle("Equipment Calculations");
    SetHelpPage(this, "equipment_calcs.html");
    setModal(true);
    QFont font("Liberation Sans");
    font.setPointSizeF(8.25);
    setFont(font);
    // The pages lie on a body of their own size, which scrolls where the screen is too low for
    // it (a laptop at a large scale); Close and the help line stay below it.
    auto* body = new QWidget(this);
    body->setObjectName("fraBody");
    body->setFixedSize(TwipsRect(0, 0, 5145, 5640, this).size());

    const int rows[4] = {0, kPipeCalcRows, kValveCalcRows, kOrificeCalcRows};
    QList<QWidget*> pages;
    for (int i = 1; i <= 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString("fraTab%1").arg(i - 1));
        auto* g = new NGrid(page);
        g->setObjectName(QString("NGrid1_%1").arg(i));
        g->setGeometry(TwipsRect(120, 120, kGridWidth, 4335, page));
        g->SetRows(rows[i]);
        g->SetFixedCols(2);
        g->SetCol(2);
        g->SetRow(1);
        g->SetColAlignment(-1, 1);
        // The results are read, not greyed out: window text on the button face.
        g->Model().SetLabelForeColor(SysColor(8));
        g->Model().SetLabelBackColor(SysColor(15));
        g->SetColWidth(0, kGridWidth * 4 / 10);
        g->SetColWidth(1, kGridWidth * 2 / 10);
        g->SetColWidth(2, kGridWidth * 3 / 10);
        g->SetTextMatrix(0, 0, "Description");
        g->SetTextMatrix(0, 1, "Units");
        g->SetTextMatrix(0, 2, "Value");
        grids_[static_cast<size_t>(i)] = g;
        auto* calc = Button("Calculate", QString("cmdCalc_%1").arg(i), 750, 4590, page);
        auto* copy = Button("Copy", QString("cmdCopy_%1").arg(i), 2910, 4590, page);
        connect(calc, &QPushButton::clicked, this, [this, i] { Calculate(i); });
        connect(copy, &QPushButton::clicked, this, [this, i] { Copy(i); });
        connect(g, &NGrid::GotFocus, this, [this] { lblHelp_->setText(kHint); });
        connect(g, &NGrid::LostFocus, this, [this] { lblHelp_->setText(kHint); });
        pages.append(page);
    }
    NGrid* fo = grids_[3];
    fo->SetCellType(kOrificeTypeRow, 2, kCellCombo);
    connect(fo, &NGrid::ComboShow, this, [fo](int, int) {
        fo->ComboClear();
        for (std::string_view t : FindChoices(Kind::FO, "type")->choices)
            fo->ComboAddItem(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    });
    TabStrip_Create(body, 150, 150, 4860, 5370, {"Pipes", "Valves", "Orifices"}, pages, 0);
    auto* scroll = new BodyScrollArea(this);
    scroll->setObjectName("scrBody");
    scroll->SetBody(body);

    auto* ok = Button("Close", "cmdOK", 2100, 5730, this);
    ok->setFixedSize(ok->size());
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);
    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    lblHelp_->setFixedHeight(TwipsRect(0, 0, 4935, 285, this).height());

    auto* v = new QVBoxLayout(this);
    const QRect margin = TwipsRect(90, 90, 0, 0, this);
    v->setContentsMargins(margin.x(), 0, margin.x(), margin.y());
    v->setSpacing(margin.y());
    v->addWidget(scroll, 1);
    v->addWidget(ok, 0, Qt::AlignHCenter);
    v->addWidget(lblHelp_);

    for (int i = 1; i <= 3; ++i) {
        GridCells cells(*grids_[static_cast<size_t>(i)]);
        Show(i, cells);
        FitDescriptions(*grids_[static_cast<size_t>(i)]);
    }
    WatchEsc();
}

NGrid* frmEquip::Grid(int index) const {
    return index >= 1 && index <= 3 ? grids_[static_cast<size_t>(index)] : nullptr;
}

void frmEquip::Calculate(int index) {
    NGrid* g = Grid(index);
    if (!g) return;
    GridCells cells(*g);
    bool show = false;
    if (index == 1) show = PipeCalc(cells);
    if (index == 2) show = ValveCalc(cells);
    if (index == 3) show = OrificeCalc(cells);
    if (show) Show(index, cells);
}

void frmEquip::Copy(int index) {
    NGrid* g = Grid(index);
    if (!g) return;
    Calculate(index);
    GridCells cells(*g);
    if (QClipboard* cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(QString::fromStdString(CalcCellsText(cells, g->Rows(), g->Cols())));
    }
    host().MsgBox(
        "Data copied to clipboard. Paste into Excel using Ctrl-V or Edit-Paste (from menu).",
        MsgButtons::OK, MsgIcon::Information, kAppTitle);
}

// Esc anywhere closes the window, also while a cell is being edited (the grid's editor would
// otherwise take it to undo the edit).
void frmEquip::WatchEsc() {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

void ShowEquipCalcs() {
    if (gRunning) return;
    gDirty = kTrue;
    frmEquip dlg(MainForm());
    CenterForm(&dlg, MainForm());
    dlg.exec();
}

void InstallEquipCalcs(CommandBoard& main) {
    main.SetCommand("mnuOptionsCalcs", [] { ShowEquipCalcs(); });
    RegisterLineTool("cmdMap", [](int index, FlowTotTarget&) { ShowRegimeMaps(index); });
}

}  // namespace nolv
