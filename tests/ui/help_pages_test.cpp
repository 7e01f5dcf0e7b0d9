// The shipped help: F1 in every window opens that window's own page, from any of its controls,
// and the pages hold together (every link leads to a page, every page is in the contents).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/project.h"
#include "shared/files.h"
#include "ui/dialogs/databases/frm_import.h"
#include "ui/dialogs/databases/frm_kdata.h"
#include "ui/dialogs/databases/frm_komp.h"
#include "ui/dialogs/databases/frm_pdata.h"
#include "ui/dialogs/databases/frm_pseudo.h"
#include "ui/dialogs/lines/every_equip_dialog.h"
#include "ui/dialogs/options/frm_case_input.h"
#include "ui/dialogs/options/frm_cases.h"
#include "ui/dialogs/options/frm_cunit.h"
#include "ui/dialogs/options/frm_def.h"
#include "ui/dialogs/options/frm_prop_view.h"
#include "ui/dialogs/options/frm_title.h"
#include "ui/dialogs/tools/frm_copy_data.h"
#include "ui/dialogs/tools/frm_equip.h"
#include "ui/dialogs/tools/frm_fit.h"
#include "ui/dialogs/tools/frm_flow_convert.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/dialogs/tools/regime_map.h"
#include "ui/drawing/drawing_commands.h"
#include "ui/drawing/label_dialogs.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/page_setup.h"
#include "ui/shared/help_page.h"
#include "ui/shared/run_log_window.h"

namespace nolv {
namespace {

const QString kHelpDir = NOLV_SOURCE_DIR "/data/help/";

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

template <class W, class... A>
WindowMaker Make(A... a) {
    return [=] { return std::unique_ptr<QWidget>(new W(a...)); };
}

struct HelpPagesTest : test::EveryEquipmentTest {
    void SetUp() override {
        EveryEquipmentTest::SetUp();
        gDirApp = NOLV_SOURCE_DIR "/data/";
        AddItem(Kind::Symbol);
    }
    IkonRec ikon_;
};

// F1 where the user is, shortcuts first as a real key: on the drawing sheet, else in the
// window's first box when it has one.
void PressF1(QWidget* window) {
    QWidget* at = nullptr;
    if (auto* main = qobject_cast<MainWindow*>(window)) at = main->Canvas();
    if (!at) at = window->findChild<QLineEdit*>();
    QTest::keyClick(at ? at : window, Qt::Key_F1);
}

TEST_F(HelpPagesTest, F1InEveryWindowOpensItsOwnPage) {
    MainWindow main;
    frmLine line(1);  // the line dialog is where the flow conversion writes its total
    struct Case {
        const char* window;
        WindowMaker make;
        const char* page;
    };
    std::vector<Case> cases = {
        {"main window", [] { return std::make_unique<MainWindow>(); }, "drawing.html"},
        {"page setup", Make<PageSetupDialog>(), "page_setup.html"},
        {"run log", [] { return std::make_unique<RunLogWindow>("Runlog", "RunLog."); },
         "run_log.html"},
        {"find", [&] { return std::unique_ptr<QWidget>(NewFindDialog(&main)); }, "find.html"},
        {"label", [&] { return std::make_unique<FrmIkon>(&main, ikon_); }, "label.html"},
        {"symbol", [&] { return std::make_unique<FrmSymbol>(&main, 1); }, "symbol.html"},
        {"title", Make<FrmTitle>(), "title.html"},
        {"cases", Make<FrmCases>(), "cases.html"},
        {"case input", Make<FrmCaseInput>(), "case_input.html"},
        {"options", Make<FrmDef>(), "options.html"},
        {"units", Make<FrmCUnit>(), "units.html"},
        {"result tags", Make<FrmPropView>(), "result_tags.html"},
        {"fittings", Make<frmFit>(1), "fittings.html"},
        {"flow conversion", [&] { return std::make_unique<frmFlow>(1, line); },
         "flow_conversion.html"},
        {"line results", Make<frm2PC>(1), "line_results.html"},
        {"flow maps", Make<frmGraph>(1), "flow_map.html"},
        {"copy properties", Make<frmPropCopy>(), "copy_properties.html"},
        {"equipment calcs", Make<frmEquip>(), "equipment_calcs.html"},
        {"import", Make<frmImport>(1), "import.html"},
        {"pipe data", Make<frmPData>(), "pipe_data.html"},
        {"components", Make<frmKomp>(), "components.html"},
        {"component data", Make<frmKData>(), "component_properties.html"},
        {"pseudo components", Make<frmPseudo>(), "pseudo_components.html"},
    };
    const std::pair<const char*, const char*> equipment[] = {
        {"line", "pipe.html"},
        {"feed", "feed.html"},
        {"product", "product.html"},
        {"valve", "control_valve.html"},
        {"check", "check_valve.html"},
        {"pump", "pump.html"},
        {"compressor", "compressor.html"},
        {"orifice", "orifice.html"},
        {"exchanger", "exchanger.html"},
        {"misc", "misc.html"},
        {"reducer", "reducer.html"},
        {"junction", "junction.html"},
        {"tee", "tee.html"},
        {"vessel", "vessel.html"},
        {"fluid", "fluid.html"},
        {"sizing", "sizing.html"},
    };
    const auto dialogs = test::EveryEquipDialog();
    for (const auto& [window, page] : equipment) {
        auto it = std::find_if(dialogs.begin(), dialogs.end(),
                               [&](const auto& d) { return std::string(d.first) == window; });
        ASSERT_NE(it, dialogs.end()) << window;
        cases.push_back(
            {window, [make = it->second] { return std::unique_ptr<QWidget>(make()); }, page});
    }

    std::set<std::string> pages;
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w = c.make();
        w->show();
        host_.opened.clear();
        host_.messages.clear();
        PressF1(w.get());
        ASSERT_EQ(host_.opened.size(), 1u) << c.window;
        EXPECT_EQ(host_.opened[0], FileUrl(HelpPagePath(c.page))) << c.window;
        EXPECT_TRUE(host_.messages.empty()) << c.window << ": " << host_.messages[0].text;
        pages.insert(c.page);
    }
    // Each window its own page.
    EXPECT_EQ(pages.size(), cases.size());
}

TEST(HelpPages, EveryLinkLeadsToAPageAndEveryPageIsInTheContents) {
    const QStringList files = QDir(kHelpDir).entryList({"*.html"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const QRegularExpression href("href=\"([^\"#]*)");
    std::set<QString> reached{"index.html"};
    std::vector<QString> next{"index.html"};
    while (!next.empty()) {
        const QString page = next.back();
        next.pop_back();
        QFile f(kHelpDir + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = href.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (!target.endsWith(".html")) continue;
            EXPECT_TRUE(files.contains(target))
                << page.toStdString() << " -> " << target.toStdString();
            if (files.contains(target) && reached.insert(target).second) next.push_back(target);
        }
    }
    for (const QString& f : files)
        EXPECT_TRUE(reached.count(f)) << f.toStdString() << " unreachable";
}

}  // namespace
}  // namespace nolv
