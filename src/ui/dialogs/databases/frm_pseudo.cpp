/*
 * Edits the pseudo-components as a grid in which row k stands for gPseudo[k] and new rows are
 * numbered 9000 + k. nPseudo_ counts the rows in use, and KompNo_ is a private copy of the
 * project's component list that deletions renumber. Numbers and NumberCol pair every numeric field
 * with its column, for filling the grid as well as for reading it back. gPseudo and gKompNo change
 * only in cmdOK_Click, after all cells have been checked and converted and the missing properties
 * estimated.
 */
#include "ui/dialogs/databases/frm_pseudo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "thermo/komp_db.h"
#include "thermo/komp_globals.h"
#include "thermo/pseudo_comp.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/placed_widget.h"
#include "ui/shared/twips.h"
#include "ui/shared/wheel_route.h"

namespace nolv {

// The order is tied to Numbers and NumberCol: moving a heading alone would put values under the
// wrong name. These texts also name the column when a cell is refused.
const char* const kPseudoHeadings[kPseudoCols] = {
    "Number",        "Name",          "TBP(K)",       "StdLiqDen(kg/m3)", "Formula", "MW",
    "TFP(K)",        "TC (K)",        "PC(kPaa)",     "VC(m3/kmol)",      "ZC",      "Acc",
    "LiqDen(kg/m3)", "LiqDen T(K)",   "DipoleMoment", "CpA (kJ/kmol/K)",  "CpB",     "CpC",
    "CpD",           "CpE",           "ViscType",     "ViscA(cP)",        "ViscB",   "ViscC",
    "ViscD",         "HVap(kJ/kmol)", "HFor(kJ/mol)", "AntA(kPaa)",       "AntB",    "AntC",
    "AntD",          "AntE",          "AntTMin(K)",   "AntTMax(K)"};

namespace {

constexpr char kHelp[] = "Define pseudo components. TBP and StdLiqDen (at 60F) are required.";

// The numeric fields of a component in grid column order: 2, 3, then 5..33.
constexpr size_t kNumberCols = 31;
// Returns pointers into the caller's record, so one list serves for reading and for writing. They
// are valid only as long as that record stays where it is.
std::array<float*, kNumberCols> Numbers(KompRec& k) {
    return {&k.TBP,  &k.LDenStd,  &k.MW,    &k.TFP,   &k.TC,    &k.PC,      &k.VC,     &k.ZC,
            &k.Acc,  &k.LDen,     &k.TDen,  &k.DIPM,  &k.CpA,   &k.CpB,     &k.CpC,    &k.CpD,
            &k.CpE,  &k.ViscType, &k.ViscA, &k.ViscB, &k.ViscC, &k.ViscD,   &k.HVap,   &k.HFor,
            &k.AntA, &k.AntB,     &k.AntC,  &k.AntD,  &k.AntE,  &k.AntTMin, &k.AntTMax};
}
// Skips column 4, the Formula text: i = 0 and 1 give columns 2 and 3, i = 2 gives 5 and i = 30
// gives 33.
int NumberCol(int i) {
    return i < 2 ? i + 2 : i + 3;
}

std::string SingleText(float v) {
    return GeneralText(v, 7);
}

}  // namespace

frmPseudo::frmPseudo(QWidget* owner) : QDialog(owner) {
    setObjectName("frmPseudo");
    setWindowTitle("Pseudo Components");
    SetHelpPage(this, "pseudo_components.html");
    setFixedSize(TwipsRect(0, 0, 6285, 5025, this).size());

    Frame2 = MakePlaced<QGroupBox>(this, "Frame2", 120, 30, 4695, 1305, "Actions");
    cmdAdd = MakePlaced<QPushButton>(Frame2, "cmdAdd", 240, 338, 1035, 315, "Add");
    Label19 = MakePlaced<QLabel>(Frame2, "Label19", 1500, 390, 675, 210, "based on");
    Label19->adjustSize();  // auto-sized
    cboComp = MakePlaced<QComboBox>(Frame2, "cboComp", 2370, 330, 2085, 330);
    cmdDel = MakePlaced<QPushButton>(Frame2, "cmdDel", 240, 780, 1035, 315, "Delete");
    Frame1 = MakePlaced<QGroupBox>(this, "Frame1", 120, 1440, 6045, 2805, "Available Properties");
    NGrid1 = MakePlaced<NGrid>(Frame1, "NGrid1", 150, 270, 5745, 2385);
    cmdOK = MakePlaced<QPushButton>(this, "cmdOK", 960, 4350, 1035, 315, "OK");
    cmdCancel = MakePlaced<QPushButton>(this, "cmdCancel", 4170, 4350, 1035, 315, "Cancel");
    lblHelp = MakePlaced<QLabel>(this, "lblHelp", 150, 4710, 6045, 285);
    for (QPushButton* b : {cmdAdd, cmdDel, cmdOK, cmdCancel}) b->setAutoDefault(false);

    connect(cmdAdd, &QPushButton::clicked, this, &frmPseudo::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmPseudo::cmdDel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPseudo::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    SubclassForm(this);
    CenterForm(this, MainForm());

    // Element 0 of gPseudo is not a component and gets no row. With three components the grid has
    // 9 rows: the heading, rows 1 to 3 and five spare ones.
    const int upper = static_cast<int>(gPseudo.size()) - 1;
    NGrid1->SetCols(kPseudoCols);
    NGrid1->SetRows(upper + 6);
    NGrid1->SetFixedRows(1);
    NGrid1->SetFixedCols(1);
    NGrid1->SetColAlignment(-1, 1);
    for (int c = 0; c < kPseudoCols; ++c) NGrid1->SetTextMatrix(0, c, kPseudoHeadings[c]);
    nPseudo_ = upper;
    // Input is the part of a record that cmdOK_Click fills from the typed cells, so reopening the
    // dialog shows those values again.
    for (int k = 1; k <= nPseudo_; ++k) FillRow(k, gPseudo[static_cast<size_t>(k)].Input);
    FitColumns();

    // Record -1 acts as a header whose Number is the count of names to fetch. With a count of zero
    // the combo box stays empty, and cmdAdd_Click then takes its default values.
    KompRec header;
    Komp_GetRecord(-1, header);
    if (header.Number > 0) {
        std::vector<std::string> names(static_cast<size_t>(header.Number));
        Komp_GetNames(names);
        for (const std::string& n : names) cboComp->addItem(QString::fromStdString(n));
        cboComp->setCurrentIndex(0);
    }
    KompNo_ = gKompNo;
    lblHelp->setText(kHelp);
}

// Works on a copy because Numbers needs a record it can modify. The row must already exist in the
// grid.
void frmPseudo::FillRow(int row, const KompRec& k0) {
    KompRec k = k0;
    NGrid1->SetTextMatrix(row, 0, IntText(k.Number));
    NGrid1->SetTextMatrix(row, 1, k.Name.Trimmed());
    NGrid1->SetTextMatrix(row, 4, k.Formula.Trimmed());
    const auto nums = Numbers(k);
    for (int i = 0; i < static_cast<int>(nums.size()); ++i)
        NGrid1->SetTextMatrix(row, NumberCol(i), SingleText(*nums[static_cast<size_t>(i)]));
}

void frmPseudo::cmdAdd_Click() {
    // Caps the table at 99 rows, so numbers assigned here run from 9001 to 9099.
    if (nPseudo_ >= 99) return;
    const int k = ++nPseudo_;
    // Row k needs k + 1 rows in the grid because the heading occupies row 0.
    if (NGrid1->Rows() < k + 1) NGrid1->SetRows(k + 1);
    const QString base = cboComp->currentText().trimmed();
    // "NONE", an entry starting with a dash or no selection means there is no base component. The
    // row then starts with a boiling point of 400 K and a density of 800 kg/m3, which satisfies
    // the two required properties on OK.
    if (base == "NONE" || base.startsWith('-') || cboComp->currentIndex() < 0) {
        NGrid1->SetTextMatrix(k, 0, IntText(9000 + k));
        NGrid1->SetTextMatrix(k, 1, "PSEUDO_" + IntText(k));
        NGrid1->SetTextMatrix(k, 2, "400");
        NGrid1->SetTextMatrix(k, 3, "800");
    } else {
        KompRec rec;
        // Combo items count from 0 and database records from 1. The record has to be read before
        // the selection is reset on the next line.
        Komp_GetRecord(cboComp->currentIndex() + 1, rec);
        cboComp->setCurrentIndex(0);
        // Replaces the database number with the row's own, while the name and properties stay
        // those of the base component.
        rec.Number = 9000 + k;
        FillRow(k, rec);
    }
    FitColumns();
}

void frmPseudo::FitColumns() {
    for (int c = 0; c < kPseudoCols; ++c) NGrid1->FitColWidth(c);
}

// Relies on row r carrying number 9000 + r, both for finding it in the component list and for
// closing the gap afterwards.
void frmPseudo::cmdDel_Click() {
    const int r = NGrid1->Rowsel();
    // A component still used in the list is refused, since its entry would otherwise pass to
    // whichever component moves into the row.
    for (int i = 1; i <= kMaxComp; ++i) {
        if (KompNo_[static_cast<size_t>(i)] == 9000 + r) {
            host().MsgBox(
                "Cannot delete pseudo component. Remove from project component list first.",
                MsgButtons::OK);
            return;
        }
    }
    if (r < 1 || r > nPseudo_) return;
    // Later components move down by one: after deleting row 2, 9003 becomes 9002 and 9001 stays.
    // Only the private copy changes, so Cancel undoes it.
    for (int i = 1; i <= kMaxComp; ++i)
        if (KompNo_[static_cast<size_t>(i)] > 9000 + r) --KompNo_[static_cast<size_t>(i)];
    // Lowered before the copying, so row + 1 never passes the old last row and nPseudo_ + 1 is
    // exactly that row, the one to clear.
    --nPseudo_;
    // Column 0 is left out because numbers belong to rows, not to contents: the properties of 9003
    // end up beside 9002, matching the renumbered list.
    for (int c = 1; c < kPseudoCols; ++c) {
        for (int row = r; row <= nPseudo_; ++row)
            NGrid1->SetTextMatrix(row, c, NGrid1->TextMatrix(row + 1, c));
        NGrid1->SetTextMatrix(nPseudo_ + 1, c, "");
    }
    NGrid1->SetTextMatrix(nPseudo_ + 1, 0, "");
}

void frmPseudo::cmdOK_Click() {
    for (int k = 1; k <= nPseudo_; ++k) {
        // A zero counts as missing here, because these two properties are required.
        if (StrVal(NGrid1->TextMatrix(k, 2)) == 0 || StrVal(NGrid1->TextMatrix(k, 3)) == 0) {
            host().MsgBox("Error! Normal boiling point or Std liq density missing for component " +
                              std::string(TrimSpaces(NGrid1->TextMatrix(k, 0))),
                          MsgButtons::OK);
            return;
        }
    }
    // The first cell refused: its message beside the grid and in a box naming the cell.
    const auto refused = [this](int k, int col, const std::string& msg) {
        // Returning true tells the calling loop to leave cmdOK_Click, so a single cell is reported
        // per attempt.
        if (msg.empty()) return false;
        lblHelp->setText(QString::fromStdString(msg));
        SetRefusedCell(NGrid1, NGrid1->TextMatrix(k, 0), NGrid1->TextMatrix(0, col));
        host().MsgBox(NamedMessage(msg, NGrid1), MsgButtons::OK);
        return true;
    };
    for (int k = 1; k <= nPseudo_; ++k) {
        // The name and the formula are texts the project file keeps in its code page.
        for (int col : {1, 4})
            if (refused(k, col, CheckCodePageText(NGrid1->TextMatrix(k, col)))) return;
        for (int i = 0; i < static_cast<int>(kNumberCols); ++i)
            if (refused(k, NumberCol(i), CheckNumberText(NGrid1->TextMatrix(k, NumberCol(i)))))
                return;
    }
    try {
        // Every row is converted before the project is touched, so a bad cell changes nothing.
        std::vector<PseudoRec> pseudo(static_cast<size_t>(nPseudo_) + 1);
        // Element 0 is carried over and serves as the starting value of every row. Anything a row
        // does not set therefore comes from there and not from the component's earlier record.
        pseudo[0] = gPseudo.empty() ? PseudoRec{} : gPseudo[0];
        for (int k = 1; k <= nPseudo_; ++k) {
            PseudoRec& p = pseudo[static_cast<size_t>(k)];
            p = pseudo[0];
            KompRec& in = p.Input;
            in.Number = CLng(StrVal(NGrid1->TextMatrix(k, 0)));
            in.Name = TrimSpaces(NGrid1->TextMatrix(k, 1));
            in.Formula = TrimSpaces(NGrid1->TextMatrix(k, 4));
            // The pointers lead into the vector element itself. That holds because the vector got
            // its full size up front and does not grow in this loop.
            const auto nums = Numbers(in);
            for (int i = 0; i < static_cast<int>(nums.size()); ++i)
                *nums[static_cast<size_t>(i)] = CSng(StrVal(NGrid1->TextMatrix(k, NumberCol(i))));
        }
        // Runs on the local vector, so an RtError raised here reaches the catch with gPseudo still
        // unswapped.
        PseudoPropertyFunction(pseudo);
        gPseudo.swap(pseudo);
    } catch (const RtError& e) {
        lblHelp->setText(
            QString::fromStdString("Error = " + IntText(e.number()) + " : " + e.description()));
        return;
    }
    // The list goes in after gPseudo, and the reload comes last so that it runs with the new
    // components and the new numbering both in place.
    gKompNo = KompNo_;
    Komp_Load(gKompNo, gKomp, gKij);
    gDirty = -1;
    accept();
}

}  // namespace nolv
