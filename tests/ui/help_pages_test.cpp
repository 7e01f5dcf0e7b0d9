// The shipped help: F1 in every window opens that window's own page, from any of its controls,
// the pages hold together (every link leads to a page, every page is in the contents), and
// the defaults, ranges and formulas they state are those of the code that runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hydraulics/models/flow_common.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/input_domain.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "platform/number_text.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/units.h"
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
#include "ui/dialogs/options/label_dialogs.h"
#include "ui/dialogs/tools/frm_copy_data.h"
#include "ui/dialogs/tools/frm_equip.h"
#include "ui/dialogs/tools/frm_fit.h"
#include "ui/dialogs/tools/frm_flow_convert.h"
#include "ui/dialogs/tools/frm_two_phase.h"
#include "ui/dialogs/tools/regime_map.h"
#include "ui/mainwindow/drawing_commands.h"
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

// A page as a reader sees it: its text without the markup, blanks run together.
std::string PageText(const QString& page) {
    QFile f(kHelpDir + page);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText().simplified().toStdString();
}

// The numbers a pattern finds on a page (its groups, in order); none when it is not there.
std::vector<double> Stated(const QString& page, const QString& pattern) {
    const QRegularExpressionMatch m =
        QRegularExpression(pattern).match(QString::fromStdString(PageText(page)));
    EXPECT_TRUE(m.hasMatch()) << page.toStdString() << ": no " << pattern.toStdString();
    std::vector<double> v;
    for (int i = 1; m.hasMatch() && i <= m.lastCapturedIndex(); ++i)
        v.push_back(m.captured(i).toDouble());
    return v;
}

// The refusing row of a declared field: the first.
const InputDomain& RefusingRow(Kind k, std::string_view field) {
    return *FindDomains(k, field).front();
}

// Each default, range and formula a page states, beside what the code declares or does: a
// default against the empty value the dialog's table declares, a range against the declared
// domain as the messages word it, a formula or a limit by what the code computes at it.
TEST_F(HelpPagesTest, StatedDefaultsRangesAndFormulasAreTheCodes) {
    // The value an empty box stores, as the dialog's table declares it.
    const auto dialogs = test::EveryEquipDialog();
    auto blank = [&](const char* dialog, const char* box) {
        for (const auto& [name, make] : dialogs) {
            if (name != std::string(dialog)) continue;
            // The dialog held while its table is read: the table is the dialog's own.
            const std::unique_ptr<EquipDialog> dlg = make();
            for (const FieldSpec& f : dlg->FieldTable())
                if (f.name == box) return PlainText(f.emptyValue);
        }
        ADD_FAILURE() << dialog << " has no " << box;
        return std::string();
    };
    auto range = [](Kind k, std::string_view field) { return DomainText(RefusingRow(k, field)); };
    auto warned = [](Kind k, std::string_view field) {
        for (const InputDomain* d : FindDomains(k, field))
            if (d->crossing == Crossing::Warn)
                return DomainText(*d) + " (a value outside is warned of: below, " +
                       std::string(d->takenBelow) + "; above, " + std::string(d->takenAbove) + ")";
        return std::string("no warning row");
    };
    const std::pair<const char*, std::string> said[] = {
        {"control_valve.html", "blank takes " + blank("valve", "txtxT") + " (xT) and " +
                                   blank("valve", "txtFL") + " (FL)"},
        {"control_valve.html", "each " + range(Kind::Valve, "xT")},
        {"control_valve.html", "each " + range(Kind::Valve, "FL")},
        // An empty critical pressure is none typed; the default it then takes is stated.
        {"control_valve.html", "else " + PlainText(kValvePcritDefault) + " kPag"},
        {"control_valve.html", "the least flow the network solver carries (" +
                                   ShownFigure(kLeastFlow, "t/h", "kg/h", "0.0##") + ")"},
        {"pipe.html", "frictional pressure drop; blank takes " + blank("line", "txtFactor")},
        {"check_valve.html", "pipe diameters; blank takes " + blank("check", "txtLD")},
        {"pump.html", "Each " + warned(Kind::Pump, "efficiency")},
        {"pump.html", "Each " + warned(Kind::Pump, "shaft efficiency")},
        {"compressor.html", "Each " + warned(Kind::Comp, "efficiency")},
        {"compressor.html", "Each " + warned(Kind::Comp, "shaft efficiency")},
        {"pump.html", "needs at least " +
                          PlainText(FindDomains(Kind::Pump, "curve point count").back()->lo) +
                          " points"},
        {"compressor.html", "needs at least " +
                                PlainText(FindDomains(Kind::Comp, "curve point count").back()->lo) +
                                " points"},
        {"reducer.html", "The cone angle, " + range(Kind::Expand, "angle") + " degrees"},
        {"fluid.html", "Liquid weight fraction, " + range(Kind::Pipe, "inlet liquid fraction")},
        // The fluid dialog's tests hold what its empty boxes store.
        {"fluid.html", "inlet and outlet; blank takes 25 C"},
        {"fluid.html", "1 liquid); blank takes 1"},
        {"drawing.html", "click the sheet to place one item: the tool then returns to selection"},
    };
    for (const auto& [page, phrase] : said)
        EXPECT_NE(PageText(page).find(phrase), std::string::npos) << page << ": " << phrase;

    // The exchanger's rating: the rated drop scales with the flow to the stated power.
    for (const double power : Stated("exchanger.html", "flow to the power ([0-9.]+)")) {
        const double ratDP = 50, ratFlow = 100, w = 156;
        EXPECT_NEAR(HXRatingDP(ratDP, ratFlow, 800, 800, w), ratDP * std::pow(w / ratFlow, power),
                    1e-9);
    }
    // The tee's spacing counts from above 0 up to the stated length.
    for (const double most : Stated("tee.html", "0 or above ([0-9.]+) ignores it")) {
        EXPECT_EQ(TeeSpacingTerm(0, 0.5), 0);
        EXPECT_GT(TeeSpacingTerm(most, 0.5), 0);
        EXPECT_EQ(TeeSpacingTerm(std::nextafter(most, 1e9), 0.5), 0);
    }
    // The case lists: each bound taken, the number beyond it refused.
    const std::vector<double> runs =
        Stated("cases.html", "Run Case Numbers.*whole number from ([0-9]+) to ([0-9]+)");
    if (runs.size() == 2) {
        EXPECT_TRUE(RunListRule(IntText(static_cast<int64_t>(runs[0]))).ok);
        EXPECT_TRUE(RunListRule(IntText(static_cast<int64_t>(runs[1]))).ok);
        EXPECT_FALSE(RunListRule(IntText(static_cast<int64_t>(runs[0]) - 1)).ok);
        EXPECT_FALSE(RunListRule(IntText(static_cast<int64_t>(runs[1]) + 1)).ok);
    }
    const std::vector<double> codes =
        Stated("cases.html", "Case Reporting.*whole number from (-[0-9]+) to ([0-9]+), or empty");
    if (codes.size() == 2) {
        const int64_t lo = static_cast<int64_t>(codes[0]), hi = static_cast<int64_t>(codes[1]);
        EXPECT_FALSE(BadReportCodeEntry(IntText(lo) + ";;" + IntText(hi)));
        EXPECT_TRUE(BadReportCodeEntry(IntText(lo - 1)));
        EXPECT_TRUE(BadReportCodeEntry(IntText(hi + 1)));
    }
    // The title block keeps the stated number of characters of each field.
    const std::string longText(80, 'x');
    struct Kept {
        const char* row;
        std::function<size_t()> kept;
    };
    const Kept kept[] = {
        {"Company lines 1 and 2, Project lines 1 to 4",
         [&] {
             gTitle.Project[3] = longText;
             return gTitle.Project[3].Trimmed().size();
         }},
        {"Project number, Date",
         [&] {
             gTitle.Date = longText;
             return gTitle.Date.Trimmed().size();
         }},
        {"Engineer, Checked, Approved, Rev",
         [&] {
             gTitle.Rev = longText;
             return gTitle.Rev.Trimmed().size();
         }},
    };
    for (const Kept& k : kept)
        for (const double n : Stated("title.html", QString(k.row) + " ([0-9]+)"))
            EXPECT_EQ(k.kept(), static_cast<size_t>(n)) << k.row;
}

}  // namespace
}  // namespace nolv
