/*
 * Shows and edits the pipe size tables one record at a time, with shown_ tying the widgets to an
 * element of the working copy data_. Changing the material checks the widgets, stores them into
 * the copy and then loads the next record, in that order. OK and Save to File take the same check
 * and store steps before the copy replaces gPipeData. A combo box index is also an index into
 * data_, with the blank item standing at 0.
 */
#include "ui/dialogs/databases/frm_pdata.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "model/globals.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "ui/grid/ngrid.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/placed_widget.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/twips.h"
#include "ui/shared/wheel_route.h"

namespace nolv {

namespace {

constexpr char kStartHelp[] = "Default/Internal units to prevent changes on saving.";

// Zero is written out as "0", and so is negative zero, because -0.0 == 0 holds.
std::string Num(double v) {
    return v == 0 ? std::string("0") : ShortestText(v);
}
std::string S(const QString& s) {
    return s.trimmed().toStdString();
}

}  // namespace

frmPData::frmPData(QWidget* owner) : QDialog(owner), data_(gPipeData) {
    setObjectName("frmPData");
    setWindowTitle("Pipe Data");
    SetHelpPage(this, "pipe_data.html");
    setFixedSize(TwipsRect(0, 0, 4950, 5715, this).size());

    Frame2 = MakePlaced<QGroupBox>(this, "Frame2", 120, 30, 4695, 2055, "General");
    auto label = [](QWidget* parent, const char* name, const char* text, int l, int t, int w) {
        return MakePlaced<QLabel>(parent, name, l, t, w, 255, text);
    };
    auto edit = [](QWidget* parent, const QString& name, int l, int t, int w) {
        return MakePlaced<QLineEdit>(parent, name, l, t, w, 285);
    };
    label(Frame2, "Label19", "Material", 120, 270, 900);
    cboMat = MakePlaced<QComboBox>(Frame2, "cboMat", 1260, 240, 3000, 315);
    label(Frame2, "Label6", "Roughness", 120, 660, 1120);
    txtE = edit(Frame2, "txtE", 1260, 630, 1200);
    lblUnitsE = label(Frame2, "lblUnitsE", "m", 2520, 660, 400);
    label(Frame2, "Label1", "Non-std sizes", 120, 1020, 1120);
    txtNonStdSizes = edit(Frame2, "txtNonStdSizes", 1260, 990, 3300);
    label(Frame2, "Label2", "Sizing:", 120, 1380, 540);
    label(Frame2, "Label3", "ID max", 660, 1380, 600);
    label(Frame2, "Label4", "Sch", 660, 1710, 600);
    for (int k = 1; k <= 3; ++k) {
        // Boxes sit 960 twips apart: k = 1, 2, 3 gives left edges 1260, 2220 and 3180. Slot 0 of
        // both arrays stays null, so loops over them must start at 1.
        txtID[static_cast<size_t>(k)] =
            edit(Frame2, QString("txtID_%1").arg(k), 1260 + (k - 1) * 960, 1350, 900);
        txtSch[static_cast<size_t>(k)] =
            edit(Frame2, QString("txtSch_%1").arg(k), 1260 + (k - 1) * 960, 1680, 900);
    }
    lblUnitsID = label(Frame2, "lblUnitsID", "m", 4200, 1380, 300);

    Frame1 = MakePlaced<QGroupBox>(this, "Frame1", 120, 2130, 4695, 2805, "Nom/Sch/ID Table");
    NGrid1 = MakePlaced<NGrid>(Frame1, "NGrid1", 150, 270, 4395, 2385);

    cmdOK = MakePlaced<QPushButton>(this, "cmdOK", 240, 5010, 1035, 315, "OK");
    cmdSave = MakePlaced<QPushButton>(this, "cmdSave", 1950, 5010, 1035, 315, "Save to File");
    cmdCancel = MakePlaced<QPushButton>(this, "cmdCancel", 3660, 5010, 1035, 315, "Cancel");
    // Push buttons in a QDialog are auto-default, so without this Enter in a text box would press
    // one of them.
    for (QPushButton* b : {cmdOK, cmdSave, cmdCancel}) b->setAutoDefault(false);
    lblHelp = MakePlaced<QLabel>(this, "lblHelp", 150, 5400, 4695, 255);

    for (QLineEdit* e :
         {txtE, txtNonStdSizes, txtID[1], txtID[2], txtID[3], txtSch[1], txtSch[2], txtSch[3]})
        e->installEventFilter(this);

    SubclassForm(this);
    CenterForm(this, MainForm());

    // Three columns come before the schedules: the fixed nominal size, its editable twin and the
    // OD. Two rows come before the sizes: the fixed headings and the editable schedule names.
    NGrid1->SetCols(kPipeDataCols + 3);
    NGrid1->SetRows(kPipeDataRows + 2);
    NGrid1->SetFixedRows(1);
    NGrid1->SetFixedCols(1);
    NGrid1->SetCellType(1, 2, 0);
    NGrid1->SetColAlignment(-1, 1);
    NGrid1->SetColWidth(-1, 732);

    // The blank item takes index 0, so record s lands at combo index s. data_[0] is never listed.
    cboMat->addItem(QString());
    for (size_t s = 1; s < data_.size(); ++s) cboMat->addItem(Q(data_[s].Mat));
    // Connected only after the list is filled: the first addItem moves the current index from -1
    // to 0 and would otherwise already run cboMat_Click.
    connect(cboMat, &QComboBox::currentIndexChanged, this, &frmPData::cboMat_Click);
    connect(cmdOK, &QPushButton::clicked, this, [this] { PDataStore(false); });
    connect(cmdSave, &QPushButton::clicked, this, &frmPData::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The index is 0 by now, so selecting 1 fires the signal and loads the first record. With
    // nothing but the blank item there is no index change and no signal, hence the direct call.
    if (cboMat->count() > 1)
        cboMat->setCurrentIndex(1);
    else
        cboMat_Click();
    lblHelp->setText(kStartHelp);
}

// Gaining focus shows a hint and losing it clears the line. The event always goes on to QDialog,
// so the boxes still handle their own focus.
bool frmPData::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        QString hint;
        if (e->type() == QEvent::FocusIn) {
            if (obj == txtE)
                hint = "Default pipe roughness.";
            else if (obj == txtNonStdSizes)
                hint = "Non-standard nominal pipe sizes. Separate with ;";
            else
                hint = "ID vs Sch used during sizing.";
        }
        lblHelp->setText(hint);
    }
    return QDialog::eventFilter(obj, e);
}

// Checks run in a fixed order and the first message found stops the rest, while refused remembers
// the widget it came from.
bool frmPData::ShownNumbersRead() {
    // Before the first ShowSet (-1) and on the blank item (0) there is no record to check, so
    // switching away must be allowed.
    if (shown_ < 1 || shown_ >= static_cast<int>(data_.size())) return true;
    QWidget* refused = txtE;
    std::string msg = CheckNumberText(txtE->text().toStdString());
    // The loop ends as soon as msg is set, which leaves refused on the box that failed.
    for (size_t k = 1; k <= 3 && msg.empty(); ++k) {
        refused = txtID[k];
        msg = CheckNumberText(txtID[k]->text().toStdString());
    }
    // The names are texts the project file keeps in its code page.
    for (QLineEdit* e : {txtNonStdSizes, txtSch[1], txtSch[2], txtSch[3]}) {
        // Tested before refused is reassigned, otherwise a failure found earlier would be blamed
        // on the wrong box.
        if (!msg.empty()) break;
        refused = e;
        msg = CheckCodePageText(e->text().toStdString());
    }
    // The caller's check has already run when this is entered, and its result is dropped if an
    // earlier refusal exists. The cell is named by its row's text in column 0 and its heading in
    // row 0.
    const auto cell = [&](int r, int c, const std::string& refusal) {
        if (!msg.empty()) return;
        msg = refusal;
        refused = NGrid1;
        if (!msg.empty())
            SetRefusedCell(NGrid1, NGrid1->TextMatrix(r, 0), NGrid1->TextMatrix(0, c));
    };
    // Row 1 holds schedule names, so it is checked as text. From row 2 on only column 1 is text,
    // and the OD and ID cells must be numbers.
    for (int c = 3; c <= kPipeDataCols + 2; ++c)
        cell(1, c, CheckCodePageText(NGrid1->TextMatrix(1, c)));
    for (int r = 2; r <= kPipeDataRows + 1 && msg.empty(); ++r) {
        cell(r, 1, CheckCodePageText(NGrid1->TextMatrix(r, 1)));
        for (int c = 2; c <= kPipeDataCols + 2; ++c)
            cell(r, c, CheckNumberText(NGrid1->TextMatrix(r, c)));
    }
    if (msg.empty()) return true;
    lblHelp->setText(Q(msg));
    host().MsgBox(NamedMessage(msg, refused));
    return false;
}

// Does no checking of its own, so callers run ShownNumbersRead first. Only data_ changes here,
// never gPipeData.
void frmPData::StoreShown() {
    if (shown_ < 1 || shown_ >= static_cast<int>(data_.size())) return;
    PipeDataRec& d = data_[static_cast<size_t>(shown_)];
    d.E = StrVal(txtE->text().toStdString());
    d.NSS = S(txtNonStdSizes->text());
    for (size_t k = 1; k <= 3; ++k) {
        d.SDia[k] = StrVal(txtID[k]->text().toStdString());
        d.SDiaTxt[k] = S(txtSch[k]->text());
    }
    // Names come from the cells of row 1 and column 1, not from the headings ShowSet copies into
    // row 0 and column 0.
    for (int j = 1; j <= kPipeDataCols; ++j)
        d.Sch[static_cast<size_t>(j)] = std::string(TrimSpaces(NGrid1->TextMatrix(1, j + 2)));
    // Grid positions are shifted against the record: IDTab[1][1] is read from row 2, column 3, and
    // Nom[1] from row 2, column 1.
    for (int k = 1; k <= kPipeDataRows; ++k) {
        const size_t r = static_cast<size_t>(k);
        d.Nom[r] = std::string(TrimSpaces(NGrid1->TextMatrix(k + 1, 1)));
        d.OD[r] = StrVal(NGrid1->TextMatrix(k + 1, 2));
        for (int j = 1; j <= kPipeDataCols; ++j)
            d.IDTab[r][static_cast<size_t>(j)] = StrVal(NGrid1->TextMatrix(k + 1, j + 2));
    }
}

// Overwrites the widgets without storing them, so unsaved edits must have gone through StoreShown
// before. Numbers of the blank item show as empty text instead of 0, and OK and Save to File are
// disabled for it.
void frmPData::ShowSet(int i) {
    shown_ = i;
    const bool real = i >= 1 && i < static_cast<int>(data_.size());
    // The empty item is no set: nothing to store from it.
    const PipeDataRec d = real ? data_[static_cast<size_t>(i)] : PipeDataRec{};
    cmdOK->setEnabled(real);
    cmdSave->setEnabled(real);
    txtE->setText(real ? Q(Num(d.E)) : QString());
    txtNonStdSizes->setText(Q(d.NSS));
    for (size_t k = 1; k <= 3; ++k) {
        txtID[k]->setText(real ? Q(Num(d.SDia[k])) : QString());
        txtSch[k]->setText(Q(d.SDiaTxt[k]));
    }
    lblUnitsE->setText("m");
    lblUnitsID->setText("m");
    NGrid1->SetTextMatrix(0, 0, "Nom");
    NGrid1->SetTextMatrix(0, 1, "Nom");
    NGrid1->SetTextMatrix(0, 2, "OD");
    NGrid1->SetTextMatrix(1, 0, "");
    NGrid1->SetTextMatrix(1, 1, "");
    NGrid1->SetTextMatrix(1, 2, d.Units);
    // Each schedule name goes in twice, as heading and as editable cell. The nominal sizes below
    // are doubled the same way in columns 0 and 1.
    for (int j = 1; j <= kPipeDataCols; ++j) {
        NGrid1->SetTextMatrix(0, j + 2, d.Sch[static_cast<size_t>(j)]);
        NGrid1->SetTextMatrix(1, j + 2, d.Sch[static_cast<size_t>(j)]);
    }
    for (int k = 1; k <= kPipeDataRows; ++k) {
        const size_t r = static_cast<size_t>(k);
        NGrid1->SetTextMatrix(k + 1, 0, d.Nom[r]);
        NGrid1->SetTextMatrix(k + 1, 1, d.Nom[r]);
        NGrid1->SetTextMatrix(k + 1, 2, real ? Num(d.OD[r]) : std::string());
        for (int j = 1; j <= kPipeDataCols; ++j)
            NGrid1->SetTextMatrix(k + 1, j + 2,
                                  real ? Num(d.IDTab[r][static_cast<size_t>(j)]) : std::string());
    }
}

// The combo box already points at the new material here while the widgets still hold record
// shown_. Storing must therefore come before ShowSet, which changes both.
void frmPData::cboMat_Click() {
    if (!ShownNumbersRead()) {
        // The set with the unreadable text stays shown, and its name in the list.
        const QSignalBlocker block(cboMat);
        // With signals on, moving the index back would re-enter this method and report the same
        // refusal a second time.
        cboMat->setCurrentIndex(shown_);
        return;
    }
    StoreShown();
    ShowSet(cboMat->currentIndex());
}

// Returning without accept() keeps the dialog open with its edits, both after a refused value and
// after a failed write.
void frmPData::PDataStore(bool saveToFile) {
    if (shown_ < 1 || !ShownNumbersRead()) return;
    StoreShown();
    if (saveToFile) {
        // PipeDB_Write takes no argument, so the edited data must be in gPipeData before it runs.
        // After the swap old holds the previous database, ready to be put back, and data_ is
        // untouched so the user can try again.
        std::vector<PipeDataRec> old = data_;
        old.swap(gPipeData);
        if (!PipeDB_Write()) {
            // The file could not be written (PipeDB_Write said why): nothing changes.
            gPipeData.swap(old);
            return;
        }
    } else {
        gPipeData = data_;
    }
    gDirty = -1;
    accept();
}

void frmPData::cmdSave_Click() {
    // Checked before the question so that nobody confirms a save that is then refused. PDataStore
    // checks again because the OK button calls it directly.
    if (!ShownNumbersRead()) return;
    if (host().MsgBox("Changing the pipe database will create incompatibilities with other users "
                      "and future versions.\r\nContinue ?",
                      MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    PDataStore(true);
}

}  // namespace nolv
