/*
 * Shows one per-case text as a grid with a row per case and writes it back as a
 * semicolon-separated list. The constructor splits gCaseSpec into the Specification column beside
 * the descriptions from gCaseDsc, and cmdOK_Click hands that column to JoinCaseCells and stores
 * the result. Cancel leaves gCaseSpec as it was, so the outcome is read from that global and not
 * from the dialog's result. gCaseSpec must be filled before the dialog is built.
 * InstallCaseSpecDialog ties the dialog to the CaseSpec hook.
 */
#include "ui/dialogs/options/frm_case_input.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/text_upper.h"
#include "shared/case_text.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/twips.h"

namespace nolv {

// The cells {"5", "N", "7", ""} give "5;;7": last stops at index 2, and the N leaves nothing
// between its separators. An N counts as an entry when last is sought, so {"5", "N"} gives "5;"
// and not "5".
std::string JoinCaseCells(const std::vector<std::string>& cells) {
    if (cells.empty()) return {};
    std::size_t last = 0;  // last row with an entry
    for (std::size_t k = 1; k < cells.size(); ++k)
        if (!TrimSpaces(cells[k]).empty()) last = k;
    std::string out = IsNoEntryMark(TrimSpaces(cells[0])) ? std::string() : cells[0];
    for (std::size_t k = 1; k <= last; ++k) {
        const std::string_view t = TrimSpaces(cells[k]);
        out += ';';
        if (!IsNoEntryMark(t)) out += t;
    }
    return out;
}

FrmCaseInput::FrmCaseInput(QWidget* owner)
    : OptionsDialog(owner, "frmCaseInput", "Case Input", "case_input.html") {
    NGrid1 = new NGrid(this);
    NGrid1->setObjectName("NGrid1");
    // A fixed width, so the column shares fill the grid as laid out; the height follows the
    // rows below.
    NGrid1->setFixedWidth(TwipsToPixelsX(6600, this));
    lblHelp_->setText("Enter value for spec. Enter N for no spec.");
    QPushButton* ok = MakeButton(this, "cmdOK", "OK");
    QPushButton* cancel = MakeButton(this, "cmdCancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblHelp_, 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(NGrid1, 1);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const int nDsc = CaseFieldInt(gCaseDsc, 0);
    const int nCaseSpec = CaseFieldInt(gCaseSpec, 0);
    NGrid1->SetCols(3);
    // Row 0 is the header and two spare rows follow the longer list: 4 specifications and 2
    // descriptions make 7 rows, for cases 1 to 6.
    NGrid1->SetRows(std::max(nCaseSpec, nDsc) + 3);
    NGrid1->SetFixedRows(1);
    NGrid1->SetFixedCols(2);
    NGrid1->SetColAlignment(-1, 1);
    const double width = 6600;
    const double shares[] = {0.075, 0.25, 0.575};
    for (int c = 0; c < 3; ++c) NGrid1->SetColWidth(c, int(std::lround(width * shares[c])));
    NGrid1->SetTextMatrix(0, 0, "Nr");
    NGrid1->SetTextMatrix(0, 1, "Description");
    NGrid1->SetTextMatrix(0, 2, "Specification");
    for (int k = 1; k < NGrid1->Rows(); ++k) NGrid1->SetTextMatrix(k, 0, IntText(k));
    for (int k = 1; k <= nDsc; ++k) NGrid1->SetTextMatrix(k, 1, GetCaseData(gCaseDsc, k));
    for (int k = 1; k <= nCaseSpec; ++k) {
        const std::string s(TrimSpaces(GetCaseData(gCaseSpec, k)));
        NGrid1->SetTextMatrix(k, 2, s.empty() ? "N" : s);
    }
    NGrid1->SetRow(1);
    NGrid1->SetCol(2);
    // As tall as its rows, so the dialog shows no empty block under them; many cases scroll.
    // The specification column takes the width the other two and a scroll bar leave.
    const FlexGridView* view = NGrid1->View();
    int rowsPx = 2 * view->frameWidth();
    for (int r = 0; r < NGrid1->Rows(); ++r)
        rowsPx += view->Px(NGrid1->Model().Flex().RowHeight(r));
    const int fullPx = TwipsToPixelsY(3300, this);
    NGrid1->setFixedHeight(std::min(rowsPx, fullPx));
    int restPx = TwipsToPixelsX(6600, this) - 2 * view->frameWidth() -
                 view->Px(NGrid1->ColWidth(0)) - view->Px(NGrid1->ColWidth(1));
    if (rowsPx > fullPx) restPx -= view->verticalScrollBar()->sizeHint().width();
    // The shares add up to 0.9 of the width, so this step widens the last column into what is
    // left; the maximum keeps it from falling below its own share.
    NGrid1->SetColWidth(2, std::max(NGrid1->ColWidth(2), view->Twips(restPx - 1)));
    Centre();
}

void FrmCaseInput::cmdOK_Click() {
    std::vector<std::string> cells;
    for (int k = 1; k < NGrid1->Rows(); ++k) cells.push_back(NGrid1->TextMatrix(k, 2));
    gCaseSpec = JoinCaseCells(cells);
    accept();
}

void InstallCaseSpecDialog() {
    // iCaseShow is read at each call, so switching the option takes effect without installing the
    // hook again.
    SetCaseSpecHook([] {
        if (!iCaseShow) return;
        FrmCaseInput dlg;
        dlg.exec();
    });
}

}  // namespace nolv
