#include "ui/dialogs/options/frm_prop_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/globals.h"
#include "model/settings.h"
#include "shared/files.h"
#include "ui/shared/tab_strip.h"

namespace nolv {

const PropViewBox (&PropViewBoxes())[kPropViewBoxes] {
    static const PropViewBox boxes[kPropViewBoxes] = {
        {0, 0, "chkFlow", "Flow *", &ViewFlow},
        {0, 0, "chkLiqVolFlow", "Liq Vol Flow *", &ViewLiqVolFlow},
        {0, 0, "chkVapVolFlow", "Vap Std Flow *", &ViewVapVolFlow},
        {0, 1, "chkVelIn", "Velocity In *", &ViewVelIn},
        {0, 1, "chkVelOut", "              Out *", &ViewVelOut},
        {0, 1, "chkVelAvg", "              Avg *", &ViewVelAvg},
        {0, 1, "chkdPL", "dP/Length *", &ViewdPL},
        {0, 1, "chkFR", "Flow Regimes *", &ViewRegimes},
        {0, 1, "chkRe", "Re Number *", &ViewRe},
        {1, 0, "chkPipeDia", "Diameter *", &ViewPipeDia},
        {1, 0, "chkPipeSch", "Schedule *", &ViewPipeSch},
        {1, 0, "chkPipeLen", "Length", &ViewPipeLen},
        {1, 0, "chkPipeK", "Total K *", &ViewPipeK},
        {1, 0, "chkPipeLD", "         L/D *", &ViewPipeLD},
        {1, 0, "chkPipeE", "Roughness", &ViewPipeE},
        {1, 0, "chkPipeSF", "Safety factor", &ViewPipeSF},
        {1, 0, "chkPipeElev", "Elevation *", &ViewPipeElev},
        {1, 0, "chkOmega", "Omega *", &ViewOmega},
        {1, 1, "chkPres", "Pres *", &ViewPres},
        {1, 1, "chkdP", "dP *", &ViewdP},
        {1, 1, "chkdPperm", "dPperm *", &ViewdPperm},
        {1, 1, "chkElev", "Elevation", &ViewElev},
        {1, 1, "chkCv", "Valve Cv *", &ViewCv},
        {1, 1, "chkBeta", "Orifice Beta *", &ViewBeta},
        {1, 1, "chkNPSH", "Pump NPSH *", &ViewNPSH},
        {1, 1, "chkLevel", "Fluid Levels *", &ViewLevel},
        {1, 1, "chkDuty", "Duty *", &ViewDuty},
        {2, 0, "chkRefLine", "Ref Line", &ViewRefLine},
        {2, 0, "chkTempIn", "Temp In", &ViewTempIn},
        {2, 0, "chkTempOut", "          Out *", &ViewTempOut},
        {2, 0, "chkPresIn", "Pres In *", &ViewPresIn},
        {2, 0, "chkPresOut", "        Out *", &ViewPresOut},
        {2, 0, "chkLFIn", "Liq Frac In", &ViewLFIn},
        {2, 0, "chkLFOut", "              Out *", &ViewLFOut},
        {2, 0, "chkFT", "Flash Type *", &ViewFT},
        {2, 0, "chkLock", "Locked", &ViewLock},
        {2, 1, "chkTotDen", "Total Den *", &ViewTotDen},
        {2, 1, "chkTotVisc", "         Visc *", &ViewTotVisc},
        {2, 1, "chkLiqDen", "Liquid Den", &ViewLiqDen},
        {2, 1, "chkLiqVisc", "          Visc", &ViewLiqVisc},
        {2, 1, "chkVapDen", "Vapor Den *", &ViewVapDen},
        {2, 1, "chkVapMw", "           MW", &ViewVapMw},
        {2, 1, "chkVapVisc", "           Visc", &ViewVapVisc},
        {2, 1, "chkVapZ", "           Z", &ViewVapZ},
        {2, 1, "chkVapK", "           k", &ViewVapK},
    };
    return boxes;
}

FrmPropView::FrmPropView(QWidget* owner)
    : OptionsDialog(owner, "frmPropView", "Select Properties", "result_tags.html") {
    const char* groups[3][2] = {
        {"Rates", "Sizing"}, {"Piping", "Equipment"}, {"Conditions", "Properties"}};
    QList<QWidget*> pages;
    QVBoxLayout* columns[3][2];
    for (int p = 0; p < 3; ++p) {
        auto* page = new QWidget;
        page->setObjectName(QString("fraTab_%1").arg(p));
        auto* h = new QHBoxLayout(page);
        for (int g = 0; g < 2; ++g) {
            QGroupBox* box = MakeGroup(page, groups[p][g]);
            columns[p][g] = new QVBoxLayout(box);
            h->addWidget(box, 0, Qt::AlignTop);
        }
        pages << page;
    }
    QFont mono = font();
    for (const PropViewBox& b : PropViewBoxes()) {
        // The rule under elevation parts the pressure boxes from the equipment ones.
        if (b.flag == &ViewCv) {
            auto* rule = new QFrame;
            rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            columns[b.page][b.group]->addWidget(rule);
        }
        QCheckBox* c = MakeCheck(nullptr, b.name, b.caption);
        c->setChecked(*b.flag != 0);
        columns[b.page][b.group]->addWidget(c);
    }
    for (int p = 0; p < 3; ++p)
        for (int g = 0; g < 2; ++g) columns[p][g]->addStretch();

    QTabWidget* tabs =
        TabStrip_Create(this, 150, 150, 4590, 3360, {"Flows", "Equipment", "Conditions"}, pages, 0);
    QPushButton* ok = MakeButton(this, "cmdOK_0", "OK");
    QPushButton* save = MakeButton(this, "cmdOK_1", "Save as Default");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(save);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs, 1);
    main->addLayout(buttons);
    main->addWidget(lblHelp_);
    lblHelp_->setText("Note * - Run hydraulics to calc property.");
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(save, &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    Centre();
}

void FrmPropView::cmdOK_Click(int index) {
    for (const PropViewBox& b : PropViewBoxes())
        if (auto* c = findChild<QCheckBox*>(b.name)) *b.flag = c->isChecked() ? -1 : 0;
    if (index == 1) WriteIni(ExpandDirVars(gDirIni), "Nolv.ini", "view");
    accept();
}

}  // namespace nolv
