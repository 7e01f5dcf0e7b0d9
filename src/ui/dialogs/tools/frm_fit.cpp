#include "ui/dialogs/tools/frm_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "hydraulics/solver/input_bounds.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/kept_value.h"
#include "platform/number_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "ui/dialogs/lines/equip_dialog.h"
#include "ui/dialogs/vessels/vessel_dialog_support.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/qt_text.h"

namespace nolv {

namespace {

enum Col { kName, kCount, kLD, kK, kKd };
const char* const kColNames[] = {"txtFitName", "txtFitNo", "txtFitLD", "txtFitK", "txtFitKd"};

// A coefficient box: blank stores 0.
double BoxValue(const QLineEdit* e) {
    const std::string t = Std(e->text());
    return TrimBlanks(t).empty() ? 0.0 : StrVal(t);
}

}  // namespace

frmFit::frmFit(int index, QWidget* parent) : QDialog(parent), index_(index) {
    setObjectName("frmFit");
    setWindowTitle("Pipe Fittings");
    SetHelpPage(this, "fittings.html");
    twoK_ = MethodFit == "2K";
    for (auto& column : boxes_) column.assign(kFitRows + 1, nullptr);
    BuildLayout();
    Load();
}

void frmFit::BuildLayout() {
    setFont(QFont("Arial", 8));
    auto* v = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Line Number ", this), 0, 0);
    auto* number = new QLabel(this);
    number->setObjectName("lblNumber");
    top->addWidget(number, 0, 1);
    top->addWidget(new QLabel("Method", this), 0, 2);
    auto* method = new QLabel(this);
    method->setObjectName("lblMethod");
    top->addWidget(method, 0, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    v->addLayout(top);

    auto* frame = new QGroupBox("Fittings", this);
    auto* g = new QGridLayout(frame);
    g->setVerticalSpacing(2);
    const char* heads[] = {"Item", "Number", "lblLD", "lblK", "lblKd"};
    for (int c = 0; c < 5; ++c) {
        auto* h = new QLabel(c < 2 ? heads[c] : "", frame);
        if (c >= 2) h->setObjectName(heads[c]);
        h->setAlignment(Qt::AlignCenter);
        g->addWidget(h, 0, c);
    }
    for (int i = 1; i <= kFitRows; ++i) {
        for (int c = 0; c < 5; ++c) {
            auto* e = new QLineEdit(frame);
            e->setObjectName(QString("%1%2").arg(kColNames[c]).arg(i));
            e->setMinimumWidth(c == kName ? 110 : 70);
            e->installEventFilter(this);
            g->addWidget(e, i, c);
            boxes_[c][i] = e;
        }
    }
    g->addWidget(new QLabel("TOTAL (L/D, K)", frame), kFitRows + 1, 0, 1, 2);
    for (const char* name : {"lblTotalLD", "lblTotalK"}) {
        auto* l = new QLabel(frame);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // A line's height while empty, so the fixed size below holds every row whole.
        l->setMinimumHeight(l->fontMetrics().height() + 2 * l->frameWidth());
        g->addWidget(l, kFitRows + 1, name[8] == 'L' ? kLD : kK);
    }
    // The rows scroll where the screen is too low for them (a laptop at a large scale).
    auto* body = new BodyScrollArea(this);
    body->setObjectName("scrBody");
    body->SetBody(frame);
    v->addWidget(body, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    // Enter walks a column; it must never press a button.
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    v->addLayout(buttons);
    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    lblHelp_->setFrameShape(QFrame::Panel);
    lblHelp_->setFrameShadow(QFrame::Sunken);
    lblHelp_->setMinimumHeight(20);
    v->addWidget(lblHelp_);

    connect(ok, &QPushButton::clicked, this, [this] { TryOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFit::Load() {
    const PipeRec& r = gPipe.at(static_cast<size_t>(index_));
    const PipeFitRec& f = r.Geom.Fit;
    findChild<QLabel*>("lblMethod")->setText(Q(" " + MethodFit));
    auto* lblLD = findChild<QLabel*>("lblLD");
    auto* lblK = findChild<QLabel*>("lblK");
    auto* lblKd = findChild<QLabel*>("lblKd");
    lblLD->setText(twoK_ ? "K1" : "L/D");
    lblK->setText(twoK_ ? "Kinf" : "K");
    lblKd->setText(twoK_ ? "Kd" : "");
    lblKd->setVisible(twoK_);
    for (int i = 1; i <= kFitRows; ++i) {
        boxes_[kName][i]->setText(Q(f.FitName[i].Trimmed()));
        boxes_[kCount][i]->setText(Q(IntText(f.Count[i])));
        boxes_[kLD][i]->setText(Q(ShortestText(twoK_ ? f.K1[i] : f.LD[i])));
        boxes_[kK][i]->setText(Q(ShortestText(twoK_ ? f.Kinf[i] : f.K[i])));
        boxes_[kKd][i]->setText(twoK_ ? Q(ShortestText(f.Fit5[i])) : QString());
        boxes_[kKd][i]->setVisible(twoK_);
    }
    findChild<QLabel*>("lblTotalK")->setText(Q(FormatPattern(f.FitK, "0.0#")));
    findChild<QLabel*>("lblTotalLD")->setText(Q(FormatPattern(f.FitLD, "0.0#")));
    findChild<QLabel*>("lblNumber")->setText(Q(" " + r.Number));
    CenterForm(this, MainForm());
}

void frmFit::SetHelp(const QString& text) {
    lblHelp_->setText(text);
}

std::string frmFit::CheckAll() {
    for (int c = kName; c <= kKd; ++c) {
        for (int i = 1; i <= kFitRows; ++i) {
            const std::string text = Std(boxes_[c][i]->text());
            std::string msg;
            switch (c) {
                case kName:
                    msg = CheckInput("Text", "", text);
                    break;
                case kCount:
                    // The file's range; the bounds of a count are its declared field's.
                    msg = CheckWholeCount(text);
                    break;
                default:
                    // The bounds of the coefficients are the fittings' declared fields'.
                    msg = CheckNumberText(text);
                    break;
            }
            SetHelp(Q(msg));
            if (!msg.empty()) {
                refused_ = boxes_[c][i];
                return msg;
            }
        }
    }
    return {};
}

bool frmFit::TryOK() {
    const std::string msg = CheckAll();
    if (!msg.empty()) {
        host().MsgBox(NamedMessage(msg, refused_));
        return false;
    }
    // Every box passed: the whole table is written at once.
    PipeRec& r = gPipe.at(static_cast<size_t>(index_));
    PipeFitRec f = r.Geom.Fit;
    for (int i = 1; i <= kFitRows; ++i) {
        const std::string n = Std(boxes_[kCount][i]->text());
        f.Count[i] = TrimBlanks(n).empty() ? 0 : CInt(RoundHalfEven(StrVal(n)));
    }
    for (int i = 1; i <= kFitRows; ++i)
        f.FitName[i] = TrimSpaces(Std(boxes_[kName][i]->text())).substr(0, 12);
    for (int i = 1; i <= kFitRows; ++i) {
        (twoK_ ? f.K1 : f.LD)[i] = BoxValue(boxes_[kLD][i]);
        (twoK_ ? f.Kinf : f.K)[i] = BoxValue(boxes_[kK][i]);
        if (twoK_) f.Fit5[i] = BoxValue(boxes_[kKd][i]);
    }
    // The table as the run reads it, held to the fittings' declared fields: it stands in for
    // the line's table while the check reads the project's arrays, and the line's own comes
    // back when the check ends, by a fault too.
    std::vector<ItemBreach> found;
    {
        const KeptValue kept(r.Geom.Fit);
        r.Geom.Fit = f;
        found = ItemInputBreaches(Kind::Pipe, index_, std::array{1});
    }
    for (const ItemBreach& b : found) {
        if (b.slotName != "fitting" || b.crossing != Crossing::Refuse) continue;
        const Col c = b.field == "count"                    ? kCount
                      : b.field == "L/D" || b.field == "K1" ? kLD
                      : b.field == "Kd"                     ? kKd
                                                            : kK;
        const std::string sentence = FieldSentence(b.text);
        SetHelp(Q(sentence));
        host().MsgBox(NamedMessage(sentence, boxes_[c][static_cast<size_t>(b.slot)]));
        return false;
    }
    if (!CountsAsStored(f)) return false;
    r.Geom.Fit = f;
    if (index_ > 0) r.Color = ColourOnEdit;
    gDirty = kTrue;
    accept();
    return true;
}

bool frmFit::CountsAsStored(const PipeFitRec& f) {
    // A count is kept as a whole number: one typed otherwise is said as it will be stored.
    std::string said, first;
    for (int i = 1; i <= kFitRows; ++i) {
        const std::string typed(TrimBlanks(Std(boxes_[kCount][i]->text())));
        double x = 0;
        if (typed.empty() || !ParseTypedNumber(typed, x) || x == f.Count[i]) continue;
        const std::string line =
            "Fitting count " + typed + " is stored as " + IntText(f.Count[i]) + ".";
        if (first.empty()) first = line;
        said += NamedMessage(line, boxes_[kCount][i]) + "\r\n";
    }
    if (KeepAsSaid(said)) return true;
    SetHelp(Q(first));
    return false;
}

bool frmFit::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::KeyPress) return QDialog::eventFilter(obj, ev);
    auto* k = static_cast<QKeyEvent*>(ev);
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return QDialog::eventFilter(obj, ev);
    for (int c = kName; c <= kKd; ++c)
        for (int i = 1; i < kFitRows; ++i)
            if (boxes_[c][i] == obj) boxes_[c][i + 1]->setFocus();
    return true;
}

void ShowFitDialog(int index) {
    if (index < 0 || static_cast<size_t>(index) >= gPipe.size()) return;
    QWidget* owner = QApplication::activeModalWidget();
    frmFit dlg(index, owner ? owner : MainForm());
    dlg.exec();
}

}  // namespace nolv
