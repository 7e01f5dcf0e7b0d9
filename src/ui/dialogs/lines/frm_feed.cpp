#include "ui/dialogs/lines/frm_feed.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/globals.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/format_num.h"
#include "shared/input_check.h"
#include "shared/unit_convert.h"
#include "shared/units.h"
#include "ui/dialogs/lines/eqn_frame.h"
#include "ui/shared/center_form.h"
#include "ui/shared/qt_text.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

frmFeed::frmFeed(int index, bool product, QWidget* parent)
    : RecordDialog(product ? gProd : gFeed, index, product ? "product.html" : "feed.html", parent),
      product_(product) {
    setObjectName(product ? "frmProd" : "frmFeed");
    setWindowTitle(product ? "Product Input" : "Feed Input");
    BuildLayout();
    DeclareTable();
    if (product_) SetGreyTrio({"txtPresInput", "txtPresInInput", "txtPresdPInput"});
    Load();
}

void frmFeed::BuildLayout() {
    QWidget* general = GroupsPage(
        "fraTab0", {{"Pressures", "fraSpec",
                     [this](QGridLayout* g, QWidget* spec) {
                         AddHeads(g, spec, 0, 1, {" Specified", " Calculated"});
                         auto* choked = MakeLabel("lblChoked", spec);
                         if (!product_) {
                             AddRow(g, spec, 1, "Feed*^  ", "txtPresInput", "lblPresCalc");
                             g->addWidget(MakeCombo("cboUnitsPres", spec), 1, 3);
                             AddRow(g, spec, 2, "Nozzle", {}, "lblPresNoz");
                             g->addWidget(choked, 2, 3);
                             AddRow(g, spec, 3, "Pipe inlet  ", {}, "lblPresOutCalc");
                             AddRow(g, spec, 4, "Drop (loss)* ", "txtPresdPInput", "lblPresdPCalc");
                         } else {
                             AddRow(g, spec, 1, "Product*^ ", "txtPresInput", "lblPresCalc");
                             g->addWidget(MakeCombo("cboUnitsPres", spec), 1, 3);
                             AddRow(g, spec, 2, "Pipe outlet* ", "txtPresInInput", "lblPresInCalc");
                             g->addWidget(choked, 2, 3);
                             AddRow(g, spec, 3, "Nozzle", {}, "lblPresNoz");
                             AddRow(g, spec, 4, "Drop (loss)*^", "txtPresdPInput", "lblPresdPCalc");
                         }
                     }},
                    {"General", "Frame1", [this](QGridLayout* h, QWidget* gen) {
                         AddHeads(h, gen, 0, 1, {product_ ? "Input" : " Input", " Calculated"});
                         cboType_ = AddComboRow(h, gen, 1, "Type", "cboType");
                         AddRow(h, gen, 2, "Vessel Elevation", "txtElevation");
                         h->addWidget(MakeCombo("cboUnitsElev", gen), 2, 3);
                         AddRow(h, gen, 3, "Pipe Rel Elevation",
                                product_ ? "txtInRelElev" : "txtOutRelElev");
                         AddRow(h, gen, 4, product_ ? "Fluid Level* " : "Fluid Level*", "txtLevel",
                                "lblLevelCalc");
                         cboDenNoz_ = AddComboRow(h, gen, 5, "Fluid Density", "cboDenNoz");
                         txtDen_ = MakeBox("txtDen", gen);
                         h->addWidget(txtDen_, 5, 2);
                         h->addWidget(MakeLabel("lblUnitsDen", gen), 5, 3);
                     }}});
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
    auto mine = CopyFn();
    auto rec = RecFn();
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
    txtDen_->setText(fk != 0 ? Q(BoxFigure(r.Level.Den * fd / fk, "#,##0.0###")) : QString());
    LoadField("cboType");
    eqn_->Load(r.Eqn);
    NoteLoaded("txtDen");
    LoadNotes(r.Notes);
    ShowResult("lblChoked", r.Choke != 0 ? "Choked" : "");
    ShowIndexAndName({r.Noz.Line});
    SetHelp({});
}

void frmFeed::StoreExtra() {
    eqn_->Store(Copy().Eqn);
    if (Copy().Level.DenSrc.empty() && Changed("txtDen"))
        Copy().Level.Den = ValueInUnits(Std(txtDen_->text()), UnitsDen, "kg/m3", 0);
    StoreNotes(Copy().Notes);
}

void ShowFeedDialog(int index) {
    ShowRecordDialog<frmFeed>(gFeed, index, false);
}

void ShowProductDialog(int index) {
    ShowRecordDialog<frmFeed>(gProd, index, true);
}

}  // namespace nolv
