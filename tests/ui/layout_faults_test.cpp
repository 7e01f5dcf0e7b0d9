// The layout check the dialog pictures rely on: a sound dialog passes, laid out or placed by
// its code, and each fault a user would see (two controls on one place, a control outside its
// group, a text cut short) is named with the controls it concerns.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "ui/ui_test_support.h"

namespace nolv {
namespace {

// A dialog as the equipment dialogs make theirs: a group with a grid of captions and boxes,
// and a tab strip whose second page holds a box of its own.
struct Sample {
    QApplication& app = test::App();
    std::unique_ptr<QDialog> dlg = std::make_unique<QDialog>();
    QGroupBox* group = nullptr;
    QGridLayout* grid = nullptr;
    QTabWidget* tabs = nullptr;

    Sample() {
        auto* v = new QVBoxLayout(dlg.get());
        group = new QGroupBox("Pressures", dlg.get());
        group->setObjectName("fraPres");
        grid = new QGridLayout(group);
        for (int row = 0; row < 3; ++row) {
            grid->addWidget(new QLabel("Inlet " + QString::number(row), group), row, 0);
            grid->addWidget(Box("txtBox" + QString::number(row), group), row, 1);
        }
        auto* check = new QCheckBox("Volume Balance", group);
        check->setObjectName("chkVolBal");
        grid->addWidget(check, 3, 0, 1, 2);
        v->addWidget(group);
        tabs = new QTabWidget(dlg.get());
        tabs->setObjectName("tabStrip");
        auto* first = new QWidget;
        first->setObjectName("fraTab0");
        (new QVBoxLayout(first))->addWidget(Box("txtFirst", first));
        auto* second = new QWidget;
        second->setObjectName("fraTab1");
        (new QVBoxLayout(second))->addWidget(Box("txtSecond", second));
        tabs->addTab(first, "General");
        tabs->addTab(second, "Size");
        v->addWidget(tabs);
    }
    static QLineEdit* Box(const QString& name, QWidget* parent) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(name);
        return b;
    }
    std::vector<std::string> Faults() {
        dlg->show();
        QApplication::processEvents();
        return test::LayoutFaults(dlg.get());
    }
};

TEST(LayoutFaults, ASoundDialogHasNoneOnAnyPageAndOnlyShownControlsCount) {
    Sample s;
    s.grid->addWidget(Sample::Box("txtHidden", s.group), 0, 1);  // on txtBox0, but hidden
    s.group->findChild<QWidget*>("txtHidden")->hide();
    for (int page : {0, 1}) {
        s.tabs->setCurrentIndex(page);
        EXPECT_EQ(s.Faults(), std::vector<std::string>{}) << page;
    }
    std::vector<QString> shown;  // the second page on top
    for (QWidget* w : test::ShownControls(s.dlg.get())) shown.push_back(w->objectName());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "txtSecond"), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "txtFirst"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "txtHidden"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "txtBox0"), 1);
}

TEST(LayoutFaults, EachPlantedFaultIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Sample&)> plant;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"a second box in a taken cell",
         [](Sample& s) { s.grid->addWidget(Sample::Box("txtExtra", s.group), 1, 1); },
         "txtBox1 overlaps txtExtra"},
        {"a box never laid out",
         [](Sample& s) { Sample::Box("txtLoose", s.group)->setGeometry(0, 0, 400, 300); },
         "overlaps txtLoose"},
        {"a box past its group's edge",
         [](Sample& s) {
             s.grid->removeWidget(s.group->findChild<QWidget*>("txtBox2"));
             s.group->findChild<QWidget*>("txtBox2")->setGeometry(5000, 0, 80, 20);
         },
         "txtBox2 outside fraPres"},
        {"a check box cut short",
         [](Sample& s) { s.group->findChild<QWidget*>("chkVolBal")->setMaximumWidth(12); },
         "chkVolBal squeezed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sample s;
        c.plant(s);
        const std::vector<std::string> faults = s.Faults();
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        })) << testing::PrintToString(faults);
    }
}

// A dialog whose code places its controls itself, as the fixed-size dialogs do: boxes a line
// and a few pixels high, buttons narrower than the style's hint, a drop-down list whose item
// is padded with blanks, and a backdrop (a drawing, a grid) with a control laid over it.
struct Placed {
    QApplication& app = test::App();
    std::unique_ptr<QDialog> dlg = std::make_unique<QDialog>();
    QWidget* backdrop = nullptr;
    QPushButton* over = nullptr;

    Placed() {
        dlg->setFixedSize(360, 200);
        const int line = dlg->fontMetrics().height();
        Put(new QLabel("Roughness", dlg.get()), "lblRough", {10, 10, 70, line + 2});
        Put(new QLineEdit("4.57E-05", dlg.get()), "txtE", {90, 8, 80, line + 5});
        auto* combo = new QComboBox(dlg.get());
        combo->addItem("NONE" + QString(36, ' '));
        Put(combo, "cboComp", {180, 8, 110, line + 7});
        Put(new QCheckBox("Lock", dlg.get()), "chkLock", {10, 40, 80, line + 4});
        Put(new QPushButton("OK", dlg.get()), "cmdOK", {90, 40, 60, line + 7});
        backdrop = Put(new QWidget(dlg.get()), "canvas", {10, 80, 340, 110});
        over = new QPushButton("Curve...", dlg.get());
        Put(over, "Command1", {20, 90, 100, line + 4});
    }
    static QWidget* Put(QWidget* w, const char* name, const QRect& at) {
        w->setObjectName(name);
        w->setGeometry(at);
        return w;
    }
    template <class W>
    W* Child(const char* name) {
        return dlg->findChild<W*>(name);
    }
    std::vector<std::string> Faults() {
        dlg->show();
        QApplication::processEvents();
        return test::LayoutFaults(dlg.get());
    }
};

TEST(LayoutFaults, PlacedControlsAreJudgedByTheirTextAndMayLieOverABackdrop) {
    Placed s;
    EXPECT_EQ(s.Faults(), std::vector<std::string>{});
}

TEST(LayoutFaults, EachPlantedFaultOfPlacedControlsIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Placed&)> plant;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"a caption wider than its label",
         [](Placed& s) { s.Child<QLabel>("lblRough")->setText("Roughness of the wall"); },
         "lblRough squeezed"},
        {"a caption wider than its button",
         [](Placed& s) { s.Child<QPushButton>("cmdOK")->setText("Save to File"); },
         "cmdOK squeezed"},
        {"a check box's text cut", [](Placed& s) { s.Child<QCheckBox>("chkLock")->resize(40, 20); },
         "chkLock squeezed"},
        {"a box lower than a line of text",
         [](Placed& s) { s.Child<QLineEdit>("txtE")->resize(80, 10); }, "txtE squeezed"},
        {"a list's item cut",
         [](Placed& s) { s.Child<QComboBox>("cboComp")->setItemText(0, "NONE OF THE ABOVE"); },
         "cboComp squeezed"},
        {"a control under the backdrop", [](Placed& s) { s.over->lower(); },
         "Command1 overlaps canvas"},
        {"a control over the backdrop's edge", [](Placed& s) { s.over->move(300, 90); },
         "canvas overlaps Command1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Placed s;
        c.plant(s);
        const std::vector<std::string> faults = s.Faults();
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        })) << testing::PrintToString(faults);
    }
}

}  // namespace
}  // namespace nolv
