#include "ui/dialogs/tools/regime_map.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "hydraulics/models/calc_regime_maps.h"
#include "model/globals.h"
#include "model/pipe_rec.h"
#include "platform/host.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/format_num.h"
#include "ui/dialogs/tools/regime_map_plot.h"
#include "ui/shared/center_form.h"
#include "ui/shared/help_page.h"
#include "ui/shared/twips.h"

namespace nolv {
namespace {

QLabel* Label(const QString& text, const char* name, int left, int top, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(TwipsRect(left, top, 0, 0, parent).topLeft());
    l->adjustSize();
    return l;
}

QPushButton* Button(const QString& caption, const char* name, int left, int top, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(TwipsRect(left, top, 1035, 315, parent));
    return b;
}

}  // namespace

frmGraph::frmGraph(int line, QWidget* parent) : QDialog(parent), line_(line) {
    setObjectName("frmGraph");
    setWindowTitle("Graph");
    SetHelpPage(this, "flow_map.html");
    setModal(true);
    QFont font("Liberation Sans");
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    const PipeRec& rec = gPipe.at(static_cast<size_t>(line_));
    // The map lies on a body of its own size, which scrolls where the screen is too low for it
    // (a laptop at a large scale); the help line and the buttons stay below it.
    auto* body = new QWidget(this);
    body->setObjectName("fraBody");
    body->setFixedSize(TwipsRect(0, 0, 7485, 5460, this).size());

    auto* frame = new QGroupBox("2 Phase Flow Map", body);
    frame->setObjectName("Frame1");
    frame->setGeometry(TwipsRect(60, 30, 7335, 5400, this));
    Label("Pipe Number", "Label1", 375, 285, frame);
    auto* number = new QLabel(" " + QString::fromStdString(rec.Number), frame);
    number->setObjectName("lblNumber");
    number->setFrameStyle(QFrame::Box | QFrame::Plain);
    number->setGeometry(TwipsRect(1800, 285, 975, 285, frame));
    Label("Surface tension", "Label2", 375, 637, frame);
    Label("(dyne/cm)", "Label3", 2835, 637, frame);
    txtSurTen_ = new QLineEdit(QString::fromStdString(BoxFigure(rec.Liq.SurAvg, "0.0##")), frame);
    txtSurTen_->setObjectName("txtSurTen");
    txtSurTen_->setGeometry(TwipsRect(1800, 585, 975, 315, frame));
    txtSurTen_->installEventFilter(this);
    Label("Pipe Orientation", "Label8", 3645, 315, frame);
    cboGraph_ = new QComboBox(frame);
    cboGraph_->setObjectName("cboGraph");
    cboGraph_->setGeometry(TwipsRect(4920, 263, 1920, 315, frame));
    picGraph_ = new RegimeMapPicture(frame);
    picGraph_->setGeometry(TwipsRect(30, 1125, 7275, 4215, frame));

    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    // A long help never widens the dialog.
    lblHelp_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblHelp_->setFixedHeight(TwipsRect(0, 0, 4665, 285, this).height());
    auto* ok = Button("OK", "cmdOK", 5220, 5580, this);
    auto* cancel = Button("Cancel", "cmdCancel", 6315, 5580, this);
    auto* scroll = new BodyScrollArea(this);
    scroll->setObjectName("scrBody");
    scroll->SetBody(body);
    const QRect gap = TwipsRect(90, 60, 0, 0, this);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, gap.y());
    v->setSpacing(gap.y());
    v->addWidget(scroll, 1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(gap.x(), 0, gap.x(), 0);
    row->addWidget(lblHelp_, 1);
    for (QPushButton* b : {ok, cancel}) {
        b->setFixedSize(b->size());
        row->addWidget(b);
    }
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &frmGraph::Accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboGraph_, &QComboBox::currentIndexChanged, this, &frmGraph::DrawMap);
}

void frmGraph::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    {
        const QSignalBlocker quiet(cboGraph_);
        for (const RegimeMap& m : kRegimeMaps) cboGraph_->addItem(m.entry);
        cboGraph_->setCurrentIndex(0);
    }
    // Wide enough for the longest map name, as far as the frame allows.
    cboGraph_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int room = cboGraph_->parentWidget()->width() - cboGraph_->x() - 4;
    const int wide = std::min(std::max(cboGraph_->sizeHint().width(), cboGraph_->width()), room);
    cboGraph_->resize(wide, cboGraph_->height());
    DrawMap(0);
}

void frmGraph::DrawMap(int index) {
    if (index < 0 || index >= static_cast<int>(kRegimeMaps.size())) return;
    picGraph_->Clear();
    GraphInit(graph_);
    try {
        const RegimeMap& m = kRegimeMaps[static_cast<size_t>(index)];
        m.draw(graph_, gPipe.at(static_cast<size_t>(line_)));
        lblHelp_->setText(m.help);
        picGraph_->GraphDrawAxes(graph_);
        picGraph_->GraphDrawSeries(graph_);
        picGraph_->GraphDrawNotes(graph_);
    } catch (const RtError& e) {
        host().MsgBox("Error drawing graph = " + IntText(e.number()) + " : " + e.description() +
                          ". Press OK to resume.",
                      MsgButtons::OK, MsgIcon::None, kAppTitle);
    }
}

void frmGraph::Accept() {
    PipeRec& rec = gPipe.at(static_cast<size_t>(line_));
    const double v = MapSurfaceTension(txtSurTen_->text().toStdString());
    rec.Liq.SurAvg = rec.Liq.SurIn = rec.Liq.SurOut = v;
    gDirty = kTrue;
    accept();
}

bool frmGraph::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == txtSurTen_) {
        if (ev->type() == QEvent::FocusIn)
            lblHelp_->setText("Surface tension. Click OK and reopen dialog to change.");
        else if (ev->type() == QEvent::FocusOut)
            lblHelp_->clear();
    }
    return QDialog::eventFilter(obj, ev);
}

void ShowRegimeMaps(int index) {
    if (index < 0 || index >= static_cast<int>(gPipe.size())) return;
    frmGraph dlg(index, MainForm());
    CenterForm(&dlg, MainForm());
    dlg.exec();
}

}  // namespace nolv
