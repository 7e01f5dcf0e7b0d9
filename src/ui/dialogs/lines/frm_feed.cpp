#include "ui/dialogs/lines/frm_feed.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/globals.h"
#include "model/input_domain.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/dialogs/lines/eqn_frame.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

frmFeed::frmFeed(int index, bool product, QWidget* parent)
    : EquipDialog(index, product ? "product.html" : "feed.html", parent), product_(product) {
    setObjectName(product ? "frmProd" : "frmFeed");
    setWindowTitle(product ? "Product Input" : "Feed Input");
    BuildLayout();
    DeclareTable();
    if (product_) SetGreyTrio({"txtPresInput", "txtPresInInput", "txtPresdPInput"});
    Load();
}

const FeedRec& frmFeed::Rec() const {
    return (product_ ? gProd : gFeed).at(static_cast<size_t>(Index()));
}

void frmFeed::BuildLayout() {
    auto* general = new QWidget;
    general->setObjectName("fraTab0");
    {
        auto* v = new QVBoxLayout(general);
        auto* spec = new QGroupBox("Pressures", general);
        spec->setObjectName("fraSpec");
        auto* g = new QGridLayout(spec);
        g->addWidget(MakeCaption(" Specified", spec), 0, 1);
        g->addWidget(MakeCaption(" Calculated", spec), 0, 2);
        auto* choked = new QLabel(spec);
        choked->setObjectName("lblChoked");
        if (!product_) {
            g->addWidget(MakeCaption("Feed*^  ", spec), 1, 0);
            g->addWidget(MakeBox("txtPresInput", spec), 1, 1);
            g->addWidget(MakeCalc("lblPresCalc", spec), 1, 2);
            g->addWidget(MakeCombo("cboUnitsPres", spec), 1, 3);
            g->addWidget(MakeCaption("Nozzle", spec), 2, 0);
            g->addWidget(MakeCalc("lblPresNoz", spec), 2, 2);
            g->addWidget(choked, 2, 3);
            g->addWidget(MakeCaption("Pipe inlet  ", spec), 3, 0);
            g->addWidget(MakeCalc("lblPresOutCalc", spec), 3, 2);
            g->addWidget(MakeCaption("Drop (loss)* ", spec), 4, 0);
            g->addWidget(MakeBox("txtPresdPInput", spec), 4, 1);
            g->addWidget(MakeCalc("lblPresdPCalc", spec), 4, 2);
        } else {
            g->addWidget(MakeCaption("Product*^ ", spec), 1, 0);
            g->addWidget(MakeBox("txtPresInput", spec), 1, 1);
            g->addWidget(MakeCalc("lblPresCalc", spec), 1, 2);
            g->addWidget(MakeCombo("cboUnitsPres", spec), 1, 3);
            g->addWidget(MakeCaption("Pipe outlet* ", spec), 2, 0);
            g->addWidget(MakeBox("txtPresInInput", spec), 2, 1);
            g->addWidget(MakeCalc("lblPresInCalc", spec), 2, 2);
            g->addWidget(choked, 2, 3);
            g->addWidget(MakeCaption("Nozzle", spec), 3, 0);
            g->addWidget(MakeCalc("lblPresNoz", spec), 3, 2);
            g->addWidget(MakeCaption("Drop (loss)*^", spec), 4, 0);
            g->addWidget(MakeBox("txtPresdPInput", spec), 4, 1);
            g->addWidget(MakeCalc("lblPresdPCalc", spec), 4, 2);
        }
        v->addWidget(spec);

        auto* gen = new QGroupBox("General", general);
        gen->setObjectName("Frame1");
        auto* h = new QGridLayout(gen);
        h->addWidget(MakeCaption(product_ ? "Input" : " Input", gen), 0, 1);
        h->addWidget(MakeCaption(" Calculated", gen), 0, 2);
        cboType_ = MakeCombo("cboType", gen);
        h->addWidget(MakeCaption("Type", gen), 1, 0);
        h->addWidget(cboType_, 1, 1);
        h->addWidget(MakeCaption("Vessel Elevation", gen), 2, 0);
        h->addWidget(MakeBox("txtElevation", gen), 2, 1);
        h->addWidget(MakeCombo("cboUnitsElev", gen), 2, 3);
        h->addWidget(MakeCaption("Pipe Rel Elevation", gen), 3, 0);
        h->addWidget(MakeBox(product_ ? "txtInRelElev" : "txtOutRelElev", gen), 3, 1);
        h->addWidget(MakeCaption(product_ ? "Fluid Level* " : "Fluid Level*", gen), 4, 0);
        h->addWidget(MakeBox("txtLevel", gen), 4, 1);
        h->addWidget(MakeCalc("lblLevelCalc", gen), 4, 2);
        h->addWidget(MakeCaption("Fluid Density", gen), 5, 0);
        cboDenNoz_ = MakeCombo("cboDenNoz", gen);
        h->addWidget(cboDenNoz_, 5, 1);
        txtDen_ = MakeBox("txtDen", gen);
        h->addWidget(txtDen_, 5, 2);
        auto* ud = new QLabel(gen);
        ud->setObjectName("lblUnitsDen");
        h->addWidget(ud, 5, 3);
        v->addWidget(gen);
        v->addStretch(1);
    }
    auto* notes = new QWidget;
    notes->setObjectName("fraTab1");
    {
        auto* v = new QVBoxLayout(notes);
        eqn_ = new EqnFrame(
            product_ ? 5 : 4, [this](const QString& t) { SetHelp(t); }, notes);
        v->addWidget(eqn_);
        txtNotes_ = AddNotesBox(notes, v, "Frame6");
    }
    QTabWidget* tabs =
        TabStrip_Create(this, 180, 750, 5115, 4845, {"General", "Notes"}, {general, notes}, 0);
    BodyLayout()->addWidget(tabs);
    connect(cboDenNoz_, &QComboBox::currentIndexChanged, this, [this] { OnDenSource(); });
}

void frmFeed::DeclareTable() {
    SetGroups({
        {"cboUnitsElev", {"ft", "m"}, "m", [] { return UnitsLen; }, nullptr, true, nullptr},
        {"cboUnitsPres",
         {"barg", "kg/cm2g", "kPag", "Pag", "psig"},
         "kPag",
         [] { return UnitsPres; },
         nullptr,
         true,
         nullptr},
    });
    const bool prod = product_;
    const Kind kind = prod ? Kind::Prod : Kind::Feed;
    auto num = [](double v) { return PlainText(v); };
    auto mine = [this]() -> FeedRec& { return copy_; };
    auto rec = [this]() -> const FeedRec& { return Rec(); };
    const char* relName = prod ? "txtInRelElev" : "txtOutRelElev";
    std::vector<FieldSpec> f = {
        NumberField(rec, mine),
        NameField(rec, mine),
        // Elevation group, in the order its combo converts it.
        SingleField(
            "txtElevation", "cboUnitsElev", {}, [this, num] { return num(Rec().Elev); },
            [mine](double v) { mine().Elev = v; }, 0, "Elevation of Pipe/Tank bottom above grade.")
            .Of(kind, "elevation"),
        CaseField(
            "txtLevel", "cboUnitsElev", [this] { return Rec().Level.Level.Input; },
            [mine](const std::string& s) { mine().Level.Level.Input = s; },
            "Height of fluid level above tank bottom (enter 0 for Pipe).")
            .Of(kind, "level"),
        CalcField("lblLevelCalc", "cboUnitsElev", {},
                  [this, num] { return num(Rec().Level.Level.Calc); }),
        SingleField(
            relName, "cboUnitsElev", {}, [this, num] { return num(Rec().Noz.RelElev); },
            [mine](double v) { mine().Noz.RelElev = v; }, 0,
            "Height of nozzle above tank bottom (enter 0 for Pipe).")
            .Of(kind, "nozzle elevation"),
        // Pressure group, in the order its combo converts it. The record keeps the upstream
        // side in Pin: a feed's own pressure, a product's pipe outlet.
        CaseField(
            "txtPresInput", "cboUnitsPres",
            [this, prod] { return prod ? Rec().Pout.Input : Rec().Pin.Input; },
            [mine, prod](const std::string& s) { (prod ? mine().Pout : mine().Pin).Input = s; },
            prod ? "Specify or leave empty for program to calculate."
                 : "Specify or leave empty to calculate. Enter E to use equation.")
            .Of(kind, "pressure"),
        CalcField("lblPresCalc", "cboUnitsPres", {},
                  [this, prod, num] { return num(prod ? Rec().Pout.Calc : Rec().Pin.Calc); }),
    };
    if (!prod) {
        f.push_back(CalcField("lblPresOutCalc", "cboUnitsPres", {},
                              [this, num] { return num(Rec().Pout.Calc); }));
    } else {
        f.push_back(CaseField(
                        "txtPresInInput", "cboUnitsPres", [this] { return Rec().Pin.Input; },
                        [mine](const std::string& s) { mine().Pin.Input = s; },
                        "Pipe outlet pres. Specify or leave empty.")
                        .Of(kind, "inlet pressure"));
        f.push_back(CalcField("lblPresInCalc", "cboUnitsPres", {},
                              [this, num] { return num(Rec().Pin.Calc); }));
    }
    f.push_back(CaseField(
        "txtPresdPInput", "cboUnitsPres", [this] { return Rec().DP.Input; },
        [mine](const std::string& s) { mine().DP.Input = s; },
        prod ? "Exit pres drop, excluding elevation/level."
             : "Inlet pres loss, excluding acceleration or elevation/level."));
    if (!prod) DeclareField(f, "txtPresdPInput", kind, "inlet loss");
    f.push_back(
        CalcField("lblPresdPCalc", "cboUnitsPres", {}, [this, num] { return num(Rec().DP.Calc); }));
    f.push_back(
        CalcField("lblPresNoz", "cboUnitsPres", {}, [this, num] { return num(Rec().Noz.Pres); }));
    f.push_back(ChoiceField(
        "cboType", kind, "type", [this] { return Rec().Type; },
        [mine](const std::string& s) { mine().Type = s; },
        "Pressure on top of vessel or on flowing pipe ?"));
    f.push_back(ChoiceField(
        "cboDenNoz", kind, "level density source", [this] { return Rec().Level.DenSrc; },
        [mine](const std::string& s) { mine().Level.DenSrc = s; },
        "Select top/nothing to enter density. Else use Line density."));
    f.push_back(HintField(txtDen_->objectName(), {})
                    .Of(kind, "level density")
                    .In(
                        "kg/m3", [] { return std::string(UnitsDen); }, "#,##0.0###"));
    // In the product dialog the elevation hint stays until another control replaces it.
    f[2].keepHint = prod;
    SetFields(std::move(f));
    WireFields();

    std::vector<CheckSpec> c;
    c.push_back(CheckTextBox("txtNumber"));
    c.push_back(CheckUnique(prod ? "Product" : "Feed", "Error! Equipment number not unique."));
    c.push_back(CheckTextBox("txtName"));
    // The bounds of the declared fields are the run's (FieldSpec::Of).
    c.push_back(CheckNumber("txtElevation"));
    c.push_back(CheckNumber(relName));
    c.push_back(CheckCaseEntries("txtPresInput", true));
    if (prod) c.push_back(CheckCaseEntries("txtPresInInput", false));
    c.push_back(CheckCaseEntries("txtPresdPInput", prod));
    c.push_back(CheckCaseEntries("txtLevel", false));
    if (prod) c.push_back(CheckPressureCases({"txtPresInput", "txtPresInInput", "txtPresdPInput"}));
    // A greyed density is stored all the same: what it holds must read as typed.
    c.push_back(CheckNumber(txtDen_->objectName()));
    for (CheckSpec& e : eqn_->Checks()) c.push_back(e);
    SetChecks(std::move(c));
}

void frmFeed::OnDenSource() {
    txtDen_->setEnabled(cboDenNoz_->currentText() != "Line");
}

void frmFeed::LoadSequence() {
    FillUnitCombos();
    SetBoxText("lblUnitsDen", Q(UnitsDen));
    const FeedRec& r = Rec();
    LoadGroup("cboUnitsElev");
    LoadGroup("cboUnitsPres");
    LoadField("cboDenNoz");
    OnDenSource();
    const double fd = UnitFactor(UnitsDen), fk = UnitFactor("kg/m3");
    txtDen_->setText(fk != 0 ? Q(FormatPattern(r.Level.Den * fd / fk, "#,##0.0###")) : QString());
    LoadField("cboType");
    eqn_->Load(r.Eqn);
    NoteLoaded("txtDen");
    LoadNotes(r.Notes);
    ShowResult("lblChoked", r.Choke != 0 ? "Choked" : "");
    ShowIndexAndName({r.Noz.Line});
    SetHelp({});
}

void frmFeed::BeginStore() {
    copy_ = Rec();
}

void frmFeed::StoreExtra() {
    eqn_->Store(copy_.Eqn);
    if (copy_.Level.DenSrc.empty() && Changed("txtDen"))
        copy_.Level.Den = ValueInUnits(Std(txtDen_->text()), UnitsDen, "kg/m3", 0);
    StoreNotes(copy_.Notes);
}

void frmFeed::Commit(bool colour) {
    if (colour) copy_.Color = ColourOnEdit;
    (product_ ? gProd : gFeed).at(static_cast<size_t>(Index())) = copy_;
}

void ShowFeedDialog(int index) {
    if (index < 0 || index >= static_cast<int>(gFeed.size())) return;
    frmFeed dlg(index, false, MainForm());
    CenterForm(&dlg, MainForm());
    dlg.exec();
}

void ShowProductDialog(int index) {
    if (index < 0 || index >= static_cast<int>(gProd.size())) return;
    frmFeed dlg(index, true, MainForm());
    CenterForm(&dlg, MainForm());
    dlg.exec();
}

}  // namespace nolv
