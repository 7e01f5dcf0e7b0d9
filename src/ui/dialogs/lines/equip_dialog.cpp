#include "ui/dialogs/lines/equip_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "hydraulics/solver/input_bounds.h"
#include "model/common_rec.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/project.h"
#include "platform/host.h"
#include "platform/kept_value.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/model_step.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/drawing/dwg_numbers.h"
#include "ui/shared/center_form.h"
#include "ui/shared/field_name.h"
#include "ui/shared/help_page.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/shown_results.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

namespace {

// A failure report: "Error = 13 : Type mismatch".
QString FaultText(const QString& prefix, const RtError& e) {
    return prefix + QString::number(e.number()) + " : " + Q(e.description());
}

// The first refusal among the entries of a typed per-case text (CheckCaseText).
std::string CaseEntriesRefusal(const std::string& text, const std::string& codes,
                               const std::function<std::string(double)>& entryCheck) {
    if (!entryCheck) return CheckCaseText(text, codes);
    return CheckCaseText(text, codes, [&](std::string_view, double x) { return entryCheck(x); });
}

}  // namespace

FieldSpec TextField(const QString& name, std::function<std::string()> load,
                    std::function<void(const std::string&)> store, const QString& hint) {
    FieldSpec f;
    f.name = name;
    f.kind = FieldKind::Text;
    f.load = std::move(load);
    f.storeText = std::move(store);
    f.hint = hint;
    return f;
}

FieldSpec CaseField(const QString& name, const QString& group, std::function<std::string()> load,
                    std::function<void(const std::string&)> store, const QString& hint) {
    FieldSpec f = TextField(name, std::move(load), std::move(store), hint);
    f.kind = FieldKind::CaseText;
    f.group = group;
    return f;
}

FieldSpec OneValueField(const QString& name, const QString& group,
                        std::function<std::string()> load,
                        std::function<void(const std::string&)> store, const QString& hint) {
    FieldSpec f = CaseField(name, group, std::move(load), std::move(store), hint);
    f.caseGrid = false;
    return f;
}

FieldSpec SingleField(const QString& name, const QString& group, const std::string& format,
                      std::function<std::string()> load, std::function<void(double)> store,
                      double emptyValue, const QString& hint) {
    FieldSpec f;
    f.name = name;
    f.kind = FieldKind::Single;
    f.group = group;
    f.format = format;
    f.load = std::move(load);
    f.storeNumber = std::move(store);
    f.emptyValue = emptyValue;
    f.hint = hint;
    return f;
}

FieldSpec NumTextField(const QString& name, const QString& group, const std::string& format,
                       std::function<std::string()> load,
                       std::function<void(const std::string&)> store, const QString& hint) {
    FieldSpec f = SingleField(name, group, format, std::move(load), nullptr, 0, hint);
    f.kind = FieldKind::NumText;
    f.storeText = std::move(store);
    return f;
}

FieldSpec CalcField(const QString& name, const QString& group, const std::string& format,
                    std::function<std::string()> load) {
    FieldSpec f;
    f.name = name;
    f.kind = FieldKind::Calc;
    f.group = group;
    f.format = format;
    f.load = std::move(load);
    return f;
}

void DeclareField(std::vector<FieldSpec>& f, const QString& name, Kind kind, std::string_view field,
                  std::string_view slotName, int32_t slot) {
    for (FieldSpec& row : f)
        if (row.name == name) row.declared.push_back({kind, field, slotName, slot});
}

FieldSpec HintField(const QString& name, const QString& hint) {
    FieldSpec f;
    f.name = name;
    f.hint = hint;
    return f;
}

FieldSpec ChoiceField(const QString& name, Kind kind, std::string_view field,
                      std::function<std::string()> load,
                      std::function<void(const std::string&)> store, const QString& hint) {
    FieldSpec f = TextField(name, std::move(load), std::move(store), hint);
    f.choices = FindChoices(kind, field);
    // A stored text the run refuses is refused at OK as a number out of its domain is.
    if (f.choices) f.declared.push_back({kind, f.choices->field, {}, 0});
    return f;
}

UnitGroupSpec PressureGroup(bool allAsCaseText) {
    UnitGroupSpec g;
    g.combo = "cboUnitsPres";
    g.units = {"barg", "kg/cm2g", "kPag", "Pag", "psig"};
    g.internalUnit = "kPag";
    g.displayUnit = [] { return UnitsPres; };
    g.allAsCaseText = allAsCaseText;
    g.differenceLabels = {"lblUnitsPresdP"};
    return g;
}

UnitGroupSpec ElevationGroup(bool allAsCaseText) {
    UnitGroupSpec g;
    g.combo = "cboUnitsElev";
    g.units = {"ft", "m"};
    g.internalUnit = "m";
    g.displayUnit = [] { return UnitsLen; };
    g.allAsCaseText = allAsCaseText;
    return g;
}

UnitGroupSpec FlowGroup() {
    UnitGroupSpec g;
    g.combo = "cboUnitsFlow";
    g.units = {"kg/h", "t/h", "t/d", "lb/h", "klb/h", "klb/d"};
    g.internalUnit = "t/h";
    g.displayUnit = [] { return UnitsFlow; };
    return g;
}

UnitGroupSpec DensityGroup() {
    UnitGroupSpec g;
    g.combo = "cboUnitsDen";
    g.units = {"kg/m3", "lb/ft3"};
    g.internalUnit = "kg/m3";
    g.displayUnit = [] { return UnitsDen; };
    return g;
}

QPlainTextEdit* AddNotesBox(QWidget* page, QVBoxLayout* layout, const QString& boxName) {
    auto* box = new QGroupBox("Notes", page);
    box->setObjectName(boxName);
    auto* l = new QVBoxLayout(box);
    auto* t = new QPlainTextEdit(box);
    t->setObjectName("txtNotes");
    t->setFont(QFont("Arial", 9));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->addWidget(t);
    layout->addWidget(box, 1);
    return t;
}

QWidget* NotesPage(const QString& name, QPlainTextEdit** notes) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* v = new QVBoxLayout(page);
    *notes = AddNotesBox(page, v);
    return page;
}

void FillCombo(QComboBox* combo, const QStringList& items) {
    QSignalBlocker b(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

std::string PatternText(double value, const std::string& pattern) {
    return BoxFigure(value, kFigureDigits, pattern);
}

std::string PatternText(const std::string& text, const std::string& pattern) {
    double x = 0;
    if (TrimBlanks(text).empty() || !ParseNumber(text, x)) return text;
    return PatternText(x, pattern);
}

EquipDialog::EquipDialog(int index, const char* helpPage, QWidget* parent)
    : QDialog(parent), index_(index) {
    setModal(true);
    SetHelpPage(this, helpPage);
    auto* outer = new QVBoxLayout(this);
    header_ = new QGridLayout;
    txtNumber_ = MakeBox("txtNumber", this);
    txtName_ = MakeBox("txtName", this);
    lblIndex_ = new QLabel(" Index 0", this);
    lblIndex_->setObjectName("lblIndex");
    lblIndex_->setStyleSheet("color: gray;");
    header_->addWidget(MakeCaption(" Number ", this), 0, 0);
    header_->addWidget(txtNumber_, 0, 1);
    header_->addWidget(lblIndex_, 0, 2);
    header_->addWidget(MakeCaption(" Description", this), 1, 0);
    header_->addWidget(txtName_, 1, 1, 1, 2);
    header_->setColumnStretch(1, 1);
    outer->addLayout(header_);
    // The body shows whole where the screen has room for it, and scrolls where it has not.
    auto* body = new QWidget;
    body->setObjectName("fraBody");
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new BodyScrollArea(this);
    scroll->setObjectName("scrBody");
    scroll->SetBody(body);
    outer->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    cmdCancel_ = new QPushButton("Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    // Enter in a box runs OK (its checks first); on a focused button Enter presses that one.
    cmdOK_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    outer->addLayout(buttons);
    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    lblHelp_->setFrameShape(QFrame::Panel);
    lblHelp_->setFrameShadow(QFrame::Sunken);
    lblHelp_->setMinimumHeight(lblHelp_->fontMetrics().height() + 6);
    // A long message never widens the dialog: it wraps, the line grows to hold it and the body
    // above gives up the room (it scrolls). The text is its tooltip too.
    lblHelp_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblHelp_->setWordWrap(true);
    outer->addWidget(lblHelp_);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { TryOK(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void EquipDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // As tall as its body asks where the screen has room; one taller than the room is held to
    // it, its body scrolling, and kept on the screen: its buttons and help line show.
    HoldOnScreen(this);
}

QLineEdit* EquipDialog::MakeBox(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

namespace {

// A list that keeps room for its longest entry: in a dialog held narrower than it would be (a
// small screen at a large scale), the layout takes room from the boxes, never from the words
// of a choice.
class ContentCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

QComboBox* EquipDialog::MakeCombo(const QString& name, QWidget* parent) {
    auto* c = new ContentCombo(parent);
    c->setObjectName(name);
    c->setEditable(false);
    ComboTypeAhead(c);
    return c;
}

namespace {

// A calculated value: wide enough, in whatever font it ends up with, for the longest text a
// unit change writes, a million with separators and nine decimals.
class CalcLabel : public QLabel {
  public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override {
        QSize s = QLabel::minimumSizeHint();
        const int text = fontMetrics().horizontalAdvance("-9,999,999.999999999");
        s.setWidth(std::max(s.width(), text + 2 * frameWidth() + 2 * margin() + 4));
        return s;
    }
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(minimumSizeHint()); }
};

}  // namespace

QLabel* EquipDialog::MakeCalc(const QString& name, QWidget* parent) {
    auto* l = new CalcLabel("0.0", parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet("color: gray;");
    return l;
}

QLabel* EquipDialog::MakeCaption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

void EquipDialog::AddPressureRows(QGridLayout* grid, QWidget* parent, const QStringList& captions,
                                  int unitRow) {
    grid->addWidget(MakeCaption(" Specified", parent), 0, 1);
    grid->addWidget(MakeCaption(" Calculated", parent), 0, 2);
    const char* rows[] = {"dP", "In", "Out"};
    for (int i = 0; i < 3; ++i) {
        const QString r = rows[i];
        grid->addWidget(MakeCaption(captions.at(i), parent), i + 1, 0);
        grid->addWidget(MakeBox("txtPres" + r + "Input", parent), i + 1, 1);
        grid->addWidget(MakeCalc("lblPres" + r + "Calc", parent), i + 1, 2);
        if (i + 1 == unitRow) grid->addWidget(MakeCombo("cboUnitsPres", parent), i + 1, 3);
    }
    // A drop or rise is a difference: its unit has no "g" ("psi" beside "psig").
    if (unitRow != 1) grid->addWidget(MakeLabel("lblUnitsPresdP", parent), 1, 3);
}

void EquipDialog::AddRatingRows(QGridLayout* grid, QWidget* parent, const QString& flowCaption) {
    grid->addWidget(MakeCaption("Rating dP", parent), 4, 0);
    grid->addWidget(MakeBox("txtRatingdP", parent), 4, 1);
    grid->addWidget(MakeCaption(flowCaption, parent), 5, 0);
    grid->addWidget(MakeBox("txtRatingFlow", parent), 5, 1);
    grid->addWidget(MakeCombo("cboUnitsFlow", parent), 5, 2);
    grid->addWidget(MakeCaption("Density", parent), 6, 0);
    grid->addWidget(MakeBox("txtRatingDen", parent), 6, 1);
    grid->addWidget(MakeCombo("cboUnitsDen", parent), 6, 2);
}

void EquipDialog::AddOmegaRows(QGridLayout* grid, QWidget* parent, const QString& critCaption,
                               const QString& critLabel) {
    grid->addWidget(MakeCaption(" Input", parent), 0, 1);
    grid->addWidget(MakeCaption(" Calculated", parent), 0, 2);
    grid->addWidget(MakeCaption("Omega", parent), 1, 0);
    grid->addWidget(MakeBox("txtOmegaInput", parent), 1, 1);
    grid->addWidget(MakeCalc("lblOmegaCalc", parent), 1, 2);
    grid->addWidget(MakeCaption("Psat", parent), 2, 0);
    grid->addWidget(MakeBox("txtPresSatInput", parent), 2, 1);
    grid->addWidget(MakeCalc("lblPresSatCalc", parent), 2, 2);
    grid->addWidget(MakeLabel("lblUnitsPresSat", parent), 2, 3);
    grid->addWidget(MakeCaption(critCaption, parent), 3, 0);
    grid->addWidget(MakeCalc(critLabel, parent), 3, 2);
    grid->addWidget(MakeCaption("Boiling delay factor", parent), 4, 0);
    grid->addWidget(MakeCalc("lblNds", parent), 4, 2);
}

void EquipDialog::AddElevationRow(QGridLayout* grid, QWidget* parent, int row,
                                  const QString& caption) {
    grid->addWidget(MakeCaption(caption, parent), row, 0);
    grid->addWidget(MakeBox("txtElevation", parent), row, 1);
    grid->addWidget(MakeCombo("cboUnitsElev", parent), row, 2);
}

void EquipDialog::AddElevationInOutRows(QGridLayout* grid, QWidget* parent, int row, int col) {
    grid->addWidget(MakeCaption("Inlet", parent), row, col);
    grid->addWidget(MakeBox("txtElevIn", parent), row, col + 1);
    grid->addWidget(MakeCombo("cboUnitsElev", parent), row, col + 2);
    grid->addWidget(MakeCaption("Outlet", parent), row + 1, col);
    grid->addWidget(MakeBox("txtElevOut", parent), row + 1, col + 1);
}

void EquipDialog::AddGroups(QWidget* parent, QVBoxLayout* v, const std::vector<PageGroup>& groups) {
    for (const PageGroup& pg : groups) {
        auto* group = new QGroupBox(pg.title, parent);
        group->setObjectName(pg.name);
        auto* grid = new QGridLayout(group);
        if (pg.rows) pg.rows(grid, group);
        v->addWidget(group);
    }
}

QWidget* EquipDialog::GroupsPage(const QString& name, const std::vector<PageGroup>& groups,
                                 QPlainTextEdit** notes) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* v = new QVBoxLayout(page);
    AddGroups(page, v, groups);
    if (notes)
        *notes = AddNotesBox(page, v);
    else
        v->addStretch(1);
    return page;
}

void EquipDialog::AddRow(QGridLayout* grid, QWidget* parent, int row, const QString& caption,
                         const QString& box, const QString& calc) {
    grid->addWidget(MakeCaption(caption, parent), row, 0);
    if (!box.isEmpty()) grid->addWidget(MakeBox(box, parent), row, 1);
    if (!calc.isEmpty()) grid->addWidget(MakeCalc(calc, parent), row, 2);
}

QComboBox* EquipDialog::AddComboRow(QGridLayout* grid, QWidget* parent, int row,
                                    const QString& caption, const QString& name) {
    QComboBox* combo = MakeCombo(name, parent);
    grid->addWidget(MakeCaption(caption, parent), row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

void EquipDialog::AddHeads(QGridLayout* grid, QWidget* parent, int row, int col,
                           const QStringList& heads) {
    for (const QString& h : heads) grid->addWidget(MakeCaption(h, parent), row, col++);
}

QLabel* EquipDialog::MakeLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QWidget* EquipDialog::PressureGeneralPage(const QString& presName, const GroupRows& morePres,
                                          const GroupRows& general) {
    return GroupsPage("fraTab0", {{"Pressures", presName,
                                   [&](QGridLayout* g, QWidget* pres) {
                                       AddPressureRows(g, pres, {"Drop*", "Inlet*", "Outlet*"}, 2);
                                       if (morePres) morePres(g, pres);
                                   }},
                                  {"General", "fraGeneral", general}});
}

void EquipDialog::ShowIndexAndName(std::initializer_list<int> lines) {
    ShowIndex(lines);
    LoadField("txtNumber");
    LoadField("txtName");
}

void EquipDialog::ShowIndex(std::initializer_list<int> lines) {
    QString text = "Index " + QString::number(Index());
    QString sep = " - ";
    for (int line : lines) {
        text += sep + QString::number(line);
        sep = "/";
    }
    lblIndex_->setText(text);
}

std::string EquipDialog::ShownUnit(const QString& combo) const {
    return shown_.value(combo);
}

QString EquipDialog::BoxText(const QString& name) const {
    QObject* o = findChild<QObject*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(o)) return t->toPlainText();
    return {};
}

void EquipDialog::SetBoxText(const QString& name, const QString& text) {
    QObject* o = findChild<QObject*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(text);
        // A box that cannot be typed in cannot be scrolled either: it shows its text's start.
        if (e->isReadOnly() || !e->isEnabled()) e->setCursorPosition(0);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        c->setCurrentIndex(ComboFindText(c, text, -1));
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(o)) {
        t->setPlainText(text);
    }
}

void EquipDialog::ShowResult(const QString& name, const QString& text) {
    SetBoxText(name, ResultsShown() ? Q(BoxFigureText(Std(text))) : QString());
}

void EquipDialog::BodyScrollsSideways() {
    if (auto* scroll = findChild<QScrollArea*>("scrBody"))
        static_cast<BodyScrollArea*>(scroll)->SetSideways(true);
}

void EquipDialog::SetHelp(const QString& text) {
    lblHelp_->setText(text);
    lblHelp_->setToolTip(text);
}

void EquipDialog::SetGroups(std::vector<UnitGroupSpec> groups) {
    groups_ = std::move(groups);
    for (const UnitGroupSpec& g : groups_) {
        auto* c = findChild<QComboBox*>(g.combo);
        if (!c) continue;
        const QString name = g.combo;
        connect(c, &QComboBox::currentIndexChanged, this, [this, name] { OnUnitChanged(name); });
    }
}

void EquipDialog::SetFields(std::vector<FieldSpec> fields) {
    fields_ = std::move(fields);
}
void EquipDialog::SetChecks(std::vector<CheckSpec> checks) {
    checks_ = std::move(checks);
}

const UnitGroupSpec* EquipDialog::Group(const QString& combo) const {
    for (const UnitGroupSpec& g : groups_)
        if (g.combo == combo) return &g;
    return nullptr;
}

const FieldSpec* EquipDialog::Field(const QString& name) const {
    for (const FieldSpec& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

void EquipDialog::FillUnitCombos() {
    for (const UnitGroupSpec& g : groups_) {
        auto* c = findChild<QComboBox*>(g.combo);
        if (!c) continue;
        c->blockSignals(true);
        c->clear();
        c->addItems(g.units);
        c->setCurrentIndex(-1);
        c->blockSignals(false);
        shown_[g.combo] = g.internalUnit;
    }
}

std::string EquipDialog::CalcShown(const FieldSpec& f, const std::string& unit) const {
    const std::string text = f.load ? f.load() : std::string();
    double x = 0;
    if (!ParseNumber(text, x) || !std::isfinite(x)) return text;
    if (const UnitGroupSpec* g = f.group.isEmpty() ? nullptr : Group(f.group)) {
        auto factor = [g](const std::string& u) {
            return g->factor ? g->factor(u) : UnitFactor(u);
        };
        const double fi = factor(g->internalUnit),
                     fs = factor(unit.empty() ? g->internalUnit : unit);
        if (fi == 0 || fs == 0) Raise(kErrInvalidCall);
        x = x * fs / fi;
    }
    return BoxFigure(x, kFigureDigits, f.format.empty() ? kBoxPattern : f.format);
}

void EquipDialog::LoadField(const QString& name) {
    const FieldSpec* f = Field(name);
    if (!f || !f->load) return;
    // Before any run, and after a run that solved no case, the records hold the template's
    // or an older run's values: they are not this input's results and are not shown as such.
    if (f->kind == FieldKind::Calc && !ResultsShown()) {
        ShowResult(name, {});
        return;
    }
    // A failing Load step is skipped; the dialog still opens.
    ModelStep(kQuietStep, [&] {
        if (f->choices) {
            auto* c = findChild<QComboBox*>(name);
            if (!c) return;
            QStringList entries;
            for (std::string_view e : f->choices->choices) entries << Q(std::string(e));
            FillCombo(c, entries);
            c->setCurrentIndex(std::max(ChoiceIndex(*f->choices, f->load()), -1));
        } else if (f->kind == FieldKind::Calc && (!f->group.isEmpty() || !f->format.empty())) {
            SetBoxText(name, Q(CalcShown(*f, f->group.isEmpty() ? "" : ShownUnit(f->group))));
        } else if (f->kind == FieldKind::Single || f->kind == FieldKind::NumText ||
                   f->kind == FieldKind::Calc) {
            SetBoxText(name, Q(BoxFigureText(f->load())));
        } else {
            SetBoxText(name, Q(f->load()));
        }
        if (f->kind != FieldKind::Calc) NoteLoaded(name);
    });
}

void EquipDialog::LoadGroup(const QString& combo) {
    const UnitGroupSpec* g = Group(combo);
    if (!g) return;
    for (const FieldSpec& f : fields_)
        if (f.group == combo) LoadField(f.name);
    ShowUnitLabels(*g);
    if (g->displayUnit) SelectUnit(combo, g->displayUnit());
}

void EquipDialog::SelectUnit(const QString& combo, const std::string& unit) {
    auto* c = findChild<QComboBox*>(combo);
    if (!c) return;
    c->setCurrentIndex(ComboFindText(c, Q(unit), -1));
}

void EquipDialog::ConvertBox(const FieldSpec& f, const UnitGroupSpec& g, const std::string& from,
                             const std::string& to) {
    // An empty unit name (no entry chosen) counts with factor 1, as the internal unit does.
    const std::string a = from.empty() ? g.internalUnit : from;
    const std::string b = to.empty() ? g.internalUnit : to;
    const std::string text = Std(BoxText(f.name));
    if (f.kind == FieldKind::Text) return;
    // A result is shown afresh from the record in the new unit (an empty one stays empty).
    if (f.kind == FieldKind::Calc && f.load) {
        if (!TrimBlanks(text).empty()) SetBoxText(f.name, Q(CalcShown(f, b)));
        return;
    }
    if (f.kind == FieldKind::CaseText || g.allAsCaseText) {
        // An entry that is no number ("5,5") stays as typed for OK to refuse, rather than be
        // converted as the number it begins with or groups to.
        if (!CaseEntriesRefusal(text, "CEVT", nullptr).empty()) Raise(kErrTypeMismatch);
        std::optional<std::string> r = ConvertShownText(text, a, b);
        if (!r) Raise(kErrInvalidCall);
        SetBoxText(f.name, Q(*r));
        return;
    }
    if (TrimBlanks(text).empty()) return;
    double x = 0;
    if (!ParseTypedNumber(text, x)) Raise(kErrTypeMismatch);
    auto factor = [&](const std::string& u) { return g.factor ? g.factor(u) : UnitFactor(u); };
    const double fa = factor(a), fb = factor(b);
    if (fa == 0 || fb == 0) Raise(kErrInvalidCall);
    SetBoxText(f.name, Q(BoxFigure(x * fb / fa, kFigureDigits, f.format)));
}

void EquipDialog::OnUnitChanged(const QString& combo) {
    const UnitGroupSpec* g = Group(combo);
    auto* c = findChild<QComboBox*>(combo);
    if (!g || !c) return;
    const std::string from = shown_.value(combo);
    const std::string to = Std(c->currentText());
    for (const FieldSpec& f : fields_) {
        if (f.group != combo) continue;
        const bool kept = !Changed(f.name);
        try {
            ConvertBox(f, *g, from, to);
            if (kept) NoteLoaded(f.name);
        } catch (const RtError& e) {
            // Report and go on: the shown unit changes even when one box failed.
            const QString msg = FaultText("Error = ", e);
            SetHelp(msg);
            if (BoxOnUnitFailure()) host().MsgBox(Std(msg));
        }
    }
    shown_[combo] = to;
    ShowUnitLabels(*g);
    if (g->afterSwitch) g->afterSwitch(to);
}

void EquipDialog::ShowUnitLabels(const UnitGroupSpec& g) {
    std::string unit = ShownUnit(g.combo);
    if (unit.empty()) unit = g.internalUnit;
    for (const QString& name : g.unitLabels) SetBoxText(name, Q(unit));
    for (const QString& name : g.differenceLabels) SetBoxText(name, Q(UnitsAbs(unit)));
}

void EquipDialog::WireFields() {
    for (const FieldSpec& f : fields_) {
        QWidget* w = findChild<QWidget*>(f.name);
        if (!w) continue;
        if (!f.hint.isEmpty() || f.emptiesHelp || f.kind == FieldKind::CaseText)
            w->installEventFilter(this);
    }
}

bool EquipDialog::eventFilter(QObject* obj, QEvent* ev) {
    const FieldSpec* f = Field(obj->objectName());
    if (f) {
        switch (ev->type()) {
            case QEvent::FocusIn:
                if (!f->hint.isEmpty() || f->emptiesHelp) SetHelp(f->hint);
                break;
            case QEvent::FocusOut:
                if ((!f->hint.isEmpty() || f->emptiesHelp) && !f->keepHint) SetHelp({});
                break;
            case QEvent::MouseButtonDblClick:
                if (f->kind == FieldKind::CaseText && f->caseGrid) {
                    if (auto* e = qobject_cast<QLineEdit*>(obj)) {
                        e->setText(Q(CaseSpec(Std(e->text()))));
                        return true;
                    }
                }
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void EquipDialog::SetGreyTrio(const QStringList& boxes) {
    greyTrio_ = boxes;
    for (const QString& n : boxes)
        if (auto* e = findChild<QLineEdit*>(n))
            connect(e, &QLineEdit::textChanged, this, [this] { ApplyGreying(); });
}

bool EquipDialog::Holds(const QString& name) const {
    return !TrimBlanks(Std(BoxText(name))).empty();
}

void EquipDialog::GreyUnlessFilled(const QString& name, bool grey) {
    if (auto* w = findChild<QWidget*>(name)) w->setEnabled(!grey || Holds(name));
}

void EquipDialog::PressureRules(const QString& secondDrop) {
    const bool d = Holds("txtPresdPInput"), i = Holds("txtPresInInput"),
               o = Holds("txtPresOutInput"), t = !secondDrop.isEmpty() && Holds(secondDrop);
    GreyUnlessFilled("txtPresOutInput", i && (d || t));
    GreyUnlessFilled("txtPresInInput", o && (d || t));
    GreyUnlessFilled("txtPresdPInput", t || (i && o));
    if (secondDrop.isEmpty()) return;
    GreyUnlessFilled(secondDrop, d || (i && o));
    if (secondDrop != "txtRatingdP") return;
    // Flow and density belong to the rating dP and go with it.
    const bool rating = findChild<QWidget*>("txtRatingdP")->isEnabled();
    findChild<QWidget*>("txtRatingFlow")->setEnabled(rating);
    findChild<QWidget*>("txtRatingDen")->setEnabled(rating);
}

void EquipDialog::WirePressureRules(const QString& secondDrop) {
    QStringList boxes = {"txtPresdPInput", "txtPresInInput", "txtPresOutInput"};
    if (!secondDrop.isEmpty()) boxes << secondDrop;
    for (const QString& n : boxes)
        connect(findChild<QLineEdit*>(n), &QLineEdit::textChanged, this,
                [this, secondDrop] { PressureRules(secondDrop); });
}

void EquipDialog::ApplyGreying() {
    for (const QString& n : greyTrio_) {
        int others = 0;
        for (const QString& m : greyTrio_)
            if (m != n && Holds(m)) ++others;
        GreyUnlessFilled(n, others >= 2);
    }
}

void EquipDialog::Load() {
    loaded_.Clear();
    LoadSequence();
    ApplyGreying();
}

bool EquipDialog::Changed(const QString& name) const {
    return loaded_.Changed(findChild<QWidget*>(name));
}

void EquipDialog::NoteLoaded(const QString& name) {
    loaded_.Note(findChild<QWidget*>(name));
}

void EquipDialog::LoadNotes(const std::string& notes) {
    SetBoxText("txtNotes", Q(notes));
    NoteLoaded("txtNotes");
}

void EquipDialog::StoreNotes(std::string& notes) const {
    if (Changed("txtNotes")) notes = Std(BoxText("txtNotes"));
}

CheckSpec EquipDialog::Named(const QString& box, std::function<std::string()> test) const {
    return {[this, box, test = std::move(test)] {
                std::string msg = test();
                if (!msg.empty()) refusedBox_ = box;
                return msg;
            },
            false, box};
}

CheckSpec EquipDialog::CheckTextBox(const QString& name) const {
    return Named(name, [this, name] { return CheckInput("Text", "", Std(BoxText(name))); });
}

CheckSpec EquipDialog::CheckUnique(const std::string& kindWord, const std::string& message) const {
    return Named("txtNumber", [this, kindWord, message]() -> std::string {
        return NumIsValid(kindWord, Std(txtNumber_->text()), index_) ? "" : message;
    });
}

CheckSpec EquipDialog::CheckKind(const QString& name, const std::string& kind,
                                 const QString& unitCombo, const std::string& fixedUnit) const {
    return Named(name, [this, name, kind, unitCombo, fixedUnit] {
        // The combo's own text: with no entry chosen the check refuses until one is.
        const std::string unit = unitCombo.isEmpty() ? fixedUnit : Std(BoxText(unitCombo));
        return CheckInput(kind, unit, Std(BoxText(name)));
    });
}

CheckSpec EquipDialog::CheckRequired(const QString& name) const {
    return Named(name, [this, name] { return CheckRequiredNumber(Std(BoxText(name))); });
}

CheckSpec EquipDialog::CheckNumber(const QString& name) const {
    return Named(name, [this, name]() -> std::string {
        const std::string text = Std(BoxText(name));
        std::string msg = CheckNumberText(text);
        // A number in a unit group whose combo shows no unit has no unit to be read in.
        const FieldSpec* f = Field(name);
        const auto* combo = f && !f->group.isEmpty() ? findChild<QComboBox*>(f->group) : nullptr;
        if (msg.empty() && combo && combo->currentIndex() < 0 && !TrimBlanks(text).empty())
            msg = InvalidInputMessage(text);
        return msg;
    });
}

std::string WholeNumberMessage(const std::string& text, int64_t lo, int64_t hi) {
    if (TrimBlanks(text).empty()) return {};
    double x = 0;
    if (!ParseTypedNumber(text, x)) return InvalidInputMessage(text);
    const double r = RoundHalfEven(x);
    if (r >= static_cast<double>(lo) && r <= static_cast<double>(hi)) return {};
    return "Invalid input (" + std::to_string(lo) + " to " + std::to_string(hi) + ").";
}

CheckSpec EquipDialog::CheckWholeNumber(const QString& name) const {
    return Named(name, [this, name] {
        return WholeNumberMessage(Std(BoxText(name)), std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
    });
}

CheckSpec EquipDialog::CheckCaseEntries(const QString& name, bool allowE) const {
    return CheckCaseEntries(name, allowE ? "E" : "", nullptr);
}

CheckSpec EquipDialog::CheckCaseEntries(const QString& name, const std::string& codes,
                                        std::function<std::string(double)> entryCheck) const {
    return Named(name, [this, name, codes, entryCheck] {
        return CaseEntriesRefusal(Std(BoxText(name)), codes, entryCheck);
    });
}

CheckSpec EquipDialog::CheckMagnitude(const QString& name, std::string_view field, bool perCase,
                                      double limit, std::function<std::string()> unit,
                                      const std::string& codes) const {
    return Named(name, [this, name, field, perCase, limit, unit, codes]() -> std::string {
        const std::string text = Std(BoxText(name));
        if (std::string msg = CaseEntriesRefusal(text, codes, nullptr); !msg.empty()) return msg;
        InputDomain range;
        range.field = field;
        range.lo = -limit;
        range.hi = limit;
        ShownValues shown;
        shown.unit = unit ? unit() : std::string();
        shown.pattern = "#,##0.0########";
        const int32_t n = CaseFieldInt(text, 0);
        for (int32_t k = 1; k <= n; ++k) {
            double x = 0;
            if (!ParseTypedNumber(TrimBlanks(GetCaseData(text, k)), x) || InsideDomain(range, x))
                continue;
            const std::string subject =
                std::string(field) + (perCase ? " of case " + IntText(k) : std::string());
            return FieldSentence(DomainBreachText(range, subject, x, &shown));
        }
        return {};
    });
}

namespace {

// Checks run in order as one: the first refusal's message, empty when all pass.
CheckSpec FirstRefusal(std::vector<CheckSpec> checks) {
    return {[checks = std::move(checks)]() -> std::string {
        for (const CheckSpec& c : checks) {
            std::string msg = c.test();
            if (!msg.empty()) return msg;
        }
        return {};
    }};
}

}  // namespace

CheckSpec EquipDialog::CheckRating() const {
    // Where the drop is given the density and the flow are required: left blank, either
    // leaves the resistance undefined. The bounds of what is typed are the declared fields'.
    auto required = [this](const QString& box, const std::string& message) {
        return Named(box, [this, box, message]() -> std::string {
            return Holds("txtRatingdP") && !Holds(box) ? message : std::string();
        });
    };
    return FirstRefusal({
        CheckNumber("txtRatingdP"),
        CheckNumber("txtRatingDen"),
        required("txtRatingDen", "Density required with rating dP."),
        CheckNumber("txtRatingFlow"),
        required("txtRatingFlow", "Flow required with rating dP."),
    });
}

CheckSpec EquipDialog::CheckNumberAndName(const std::string& kindWord) const {
    return FirstRefusal({CheckTextBox("txtNumber"),
                         CheckUnique(kindWord, "Error! Equipment number not unique."),
                         CheckTextBox("txtName")});
}

CheckSpec EquipDialog::CheckPressureCases(const QStringList& trio, const QString& alsoLast) const {
    return {[this, trio, alsoLast]() -> std::string {
        std::vector<std::string> texts;
        int n = 0;
        for (const QString& b : trio) {
            texts.push_back(Std(BoxText(b)));
            n = std::max(n, CaseFieldInt(texts.back(), 0));
        }
        const bool lastAlways = !alsoLast.isEmpty() && Holds(alsoLast);
        if (lastAlways) n = std::max(n, 1);
        for (int k = 1; k <= n; ++k) {
            int given = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                const bool g =
                    !TrimBlanks(texts[i]).empty() && !TrimBlanks(GetCaseData(texts[i], k)).empty();
                if (g || (lastAlways && i + 1 == texts.size())) ++given;
            }
            if (given >= 3) return "Specify 0 to 2 of the pressures.";
        }
        return {};
    }};
}

void EquipDialog::StoreTable() {
    for (const FieldSpec& f : fields_) {
        if (!Changed(f.name)) continue;
        const std::string text = Std(BoxText(f.name));
        const UnitGroupSpec* g = f.group.isEmpty() ? nullptr : Group(f.group);
        switch (f.kind) {
            case FieldKind::Text:
                if (f.storeText) f.storeText(std::string(TrimSpaces(text)));
                break;
            case FieldKind::CaseText: {
                if (!f.storeText) break;
                std::string from = g ? ShownUnit(f.group) : std::string();
                if (g && from.empty()) from = g->internalUnit;
                const std::string to = g ? g->internalUnit : from;
                std::optional<std::string> r =
                    g ? ConvertUnitsText(text, from, to, 0) : ConvertNumText(text, 0);
                // A failed conversion must never be stored as an empty (unspecified) text.
                if (!r) Raise(kErrInvalidCall);
                f.storeText(*r);
                break;
            }
            case FieldKind::Single:
            case FieldKind::NumText: {
                const bool asText = f.kind == FieldKind::NumText;
                if (asText ? !f.storeText : !f.storeNumber) break;
                if (TrimBlanks(text).empty()) {
                    if (asText)
                        f.storeText({});
                    else
                        f.storeNumber(f.emptyValue);
                    break;
                }
                double x = StrVal(text);
                if (g) {
                    std::string shown = ShownUnit(f.group);
                    if (shown.empty()) shown = g->internalUnit;
                    auto factor = [&](const std::string& u) {
                        return g->factor ? g->factor(u) : UnitFactor(u);
                    };
                    const double fi = factor(g->internalUnit), fd = factor(shown);
                    if (fd == 0 || fi == 0) Raise(kErrInvalidCall);
                    x = x * fi / fd;
                }
                if (asText)
                    f.storeText(PlainText(x));
                else
                    f.storeNumber(x);
                break;
            }
            case FieldKind::Calc:
                break;
        }
    }
}

std::vector<int32_t> EquipDialog::CheckedCases() const {
    int32_t n = 1;
    for (const int32_t c : CaseFieldInts(gCaseNo)) n = std::max(n, c);
    for (const FieldSpec& f : fields_)
        if (f.kind == FieldKind::CaseText) n = std::max(n, CaseFieldInt(Std(BoxText(f.name)), 0));
    std::vector<int32_t> cases;
    for (int32_t c = 1; c <= n; ++c) cases.push_back(c);
    return cases;
}

FieldSpec FieldSpec::In(const std::string& recordUnit, std::function<std::string()> shownUnit,
                        const std::string& pattern) const {
    FieldSpec f = *this;
    f.shownAs = [recordUnit, shownUnit = std::move(shownUnit), pattern](std::string_view unit) {
        return ShownIn(recordUnit, shownUnit ? shownUnit() : std::string(), pattern, unit);
    };
    return f;
}

std::optional<ShownValues> EquipDialog::BoxShows(const FieldSpec& f, std::string_view unit) const {
    if (f.shownAs) return f.shownAs(unit);
    const UnitGroupSpec* g = f.group.isEmpty() ? nullptr : Group(f.group);
    if (!g) {
        ShownValues s;
        s.pattern = f.format;
        return s;
    }
    std::string shown = ShownUnit(f.group);
    if (shown.empty()) shown = g->internalUnit;
    auto factor = [&](const std::string& u) { return g->factor ? g->factor(u) : UnitFactor(u); };
    const double fi = factor(g->internalUnit), fs = factor(shown);
    if (fi == 0 || fs == 0) return std::nullopt;
    ShownValues s;
    s.scale = fs / fi;
    // A difference of gauge pressures is named in the absolute form of the unit.
    s.unit = unit == "kPa" ? InShownUnit(0, unit, shown).unit : shown;
    // Per-case texts show as a unit switch writes them.
    const bool asCase = f.kind == FieldKind::CaseText || g->allAsCaseText || f.format.empty();
    s.pattern = asCase ? "#,##0.0########" : f.format;
    return s;
}

std::vector<EquipDialog::BoxBreach> EquipDialog::DeclaredBreaches(bool stored) {
    const auto first = std::find_if(fields_.begin(), fields_.end(),
                                    [](const FieldSpec& f) { return !f.declared.empty(); });
    if (first == fields_.end()) return {};
    const Kind kind = first->declared.front().kind;
    const std::vector<int32_t> cases = CheckedCases();
    // Values and bounds as the box that edits the field shows them; a box that edits the
    // field of every slot at once names the field alone.
    const ShownLookup shown = [this, kind](std::string_view field, std::string_view slotName,
                                           std::string_view unit) -> std::optional<ShownValues> {
        for (const FieldSpec& f : fields_)
            for (const DeclaredField& d : f.declared)
                if (d.kind == kind && d.field == field && d.slotName == slotName) {
                    std::optional<ShownValues> s = BoxShows(f, unit);
                    if (s && d.slot == 0 && !slotName.empty()) s->name = std::string(field);
                    return s;
                }
        return std::nullopt;
    };
    std::vector<ItemBreach> found;
    if (!stored) {
        found = ItemInputBreaches(kind, index_, cases, shown);
    } else {
        WithKind(kind, [&](Kind, auto& items, int32_t) {
            // The working copy stands in for the record while the check reads it (the check
            // reads the project's arrays); the record comes back when it ends, by a fault too.
            const KeptValue kept(items[static_cast<size_t>(index_)]);
            Commit(false);
            found = ItemInputBreaches(kind, index_, cases, shown);
        });
    }
    // A relation's breach that the user made in the box of its other field alone is said of
    // that box.
    const auto boxOf = [this, kind](std::string_view field) -> const FieldSpec* {
        for (const FieldSpec& f : fields_)
            for (const DeclaredField& d : f.declared)
                if (d.kind == kind && d.field == field && d.slotName.empty()) return &f;
        return nullptr;
    };
    for (ItemBreach& b : found) {
        if (b.otherField.empty() || !b.slotName.empty()) continue;
        const FieldSpec* own = boxOf(b.field);
        const FieldSpec* other = boxOf(b.otherField);
        if (other && Changed(other->name) && !(own && Changed(own->name))) {
            b.field = b.otherField;
            b.text = b.otherText;
        }
    }
    // In the order of the boxes, each box's breaches in the order of the check.
    std::vector<BoxBreach> out;
    for (const FieldSpec& f : fields_) {
        for (const ItemBreach& b : found) {
            const bool edited =
                std::any_of(f.declared.begin(), f.declared.end(), [&](const DeclaredField& d) {
                    return d.kind == kind && d.field == b.field && d.slotName == b.slotName &&
                           (d.slot == 0 || d.slot == b.slot);
                });
            if (edited) out.push_back({&f, FieldSentence(b.text), b.crossing == Crossing::Refuse});
        }
    }
    return out;
}

CheckSpec EquipDialog::CheckDeclaredFields() {
    return {[this]() -> std::string {
        if (!ModelStep(kQuietStep, [this] {
                BeginStore();
                StoreTable();
                StoreExtra();
            }))
            return {};  // the store at OK reports it
        for (const BoxBreach& b : DeclaredBreaches(true)) {
            if (!b.refused) continue;
            refusedBox_ = b.box->name;
            return b.text;
        }
        return {};
    }};
}

bool EquipDialog::DeclaredFieldsAgree() {
    const std::vector<BoxBreach> stored = DeclaredBreaches(true);
    auto boxOf = [this](const BoxBreach& b) { return findChild<QWidget*>(b.box->name); };
    for (const BoxBreach& b : stored) {
        if (!b.refused) continue;
        SetHelp(Q(b.text));
        host().MsgBox(NamedMessage(b.text, boxOf(b)));
        return false;
    }
    // Warned about once: what the record held already was taken before.
    const std::vector<BoxBreach> before = DeclaredBreaches(false);
    std::string said;
    std::string first;
    for (const BoxBreach& b : stored) {
        const bool held = std::any_of(before.begin(), before.end(), [&](const BoxBreach& o) {
            return o.box == b.box && o.text == b.text;
        });
        if (held) continue;
        if (first.empty()) first = b.text;
        said += NamedMessage("Warning! " + b.text, boxOf(b)) + "\r\n";
    }
    if (KeepAsSaid(said)) return true;
    SetHelp(Q(first));
    return false;
}

CheckSpec EquipDialog::CheckCodePage() const {
    return {[this]() -> std::string {
        for (QWidget* w : findChildren<QWidget*>()) {
            if (!w->objectName().startsWith("txt") || !loaded_.Changed(w)) continue;
            QString text;
            TextLines lines = TextLines::One;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                text = e->text();
            } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
                text = t->toPlainText();
                lines = TextLines::Several;
            } else {
                continue;
            }
            std::string msg = CheckCodePageText(Std(text), lines);
            // A number typed in a box: a "." the user's locale groups thousands with is asked
            // to be typed plainly (a stored text, a name or an item number, is no number).
            const FieldSpec* f = Field(w->objectName());
            const bool storedText = f && f->kind == FieldKind::Text && f->storeText;
            if (msg.empty() && lines == TextLines::One && !storedText)
                msg = CheckGroupDot(Std(text));
            if (msg.empty()) continue;
            refusedBox_ = w->objectName();
            return msg;
        }
        return {};
    }};
}

bool EquipDialog::TryOK() {
    std::vector<CheckSpec> checks = checks_;
    checks.push_back(CheckCodePage());
    for (const CheckSpec& c : checks) {
        refusedBox_.clear();
        const std::string msg = c.test();
        SetHelp(Q(msg));
        if (msg.empty()) continue;
        const QString name = refusedBox_.isEmpty() ? c.box : refusedBox_;
        const QWidget* box = name.isEmpty() ? nullptr : findChild<QWidget*>(name);
        if (!c.labelOnly) host().MsgBox(NamedMessage(msg, box));
        return false;
    }
    try {
        BeginStore();
        StoreTable();
        StoreExtra();
        if (!DeclaredFieldsAgree() || !StoredAsTyped()) return false;
        Commit(index_ > 0);
    } catch (const RtError& e) {
        // Nothing was committed: the record is as it was before OK.
        SetHelp(FaultText(StoreErrorPrefix(), e));
        return false;
    }
    gDirty = kTrue;
    accept();
    return true;
}

}  // namespace nolv
