// Every box of a dialog that edits a declared field, typed through the real window at and
// just beyond each bound of the field and at the values testers found, against the run's
// input check on a project that holds the value as a file carries it: the dialog refuses
// exactly what the run refuses, in the run's words (its numbers as the box shows them), warns
// where the run warns, and what it keeps passes the run's check once saved and read back. The
// table is printed and written to declared_fields.txt in the build folder.

#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datafile/data_file.h"
#include "hydraulics/solver/input_bounds.h"
#include "model/globals.h"
#include "model/input_domain.h"
#include "model/project.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "ui/dialogs/lines/every_equip_dialog.h"
#include "ui/dialogs/tools/frm_fit.h"

namespace nolv {
namespace {

using test::SetText;
using test::Text;

// What a dialog or a run makes of a value: refused or warned (in its words, the run's after
// the item and raised as a dialog says them about its box, FieldSentence), or taken.
enum class Fate { Taken, Warned, Refused };
struct Verdict {
    Fate what = Fate::Taken;
    std::string words;

    std::string Said() const {
        return what == Fate::Taken ? "taken"
                                   : (what == Fate::Warned ? "warned: " : "refused: ") + words;
    }
    bool operator==(const Verdict& o) const { return what == o.what && words == o.words; }
};

// A box of a dialog and the declared fields it edits.
struct Box {
    QString name;
    QString group;  // its unit combo, "" none
    std::vector<DeclaredField> declared;
};

// A dialog of the table: its name, the kind it edits, whether it is tried on a project whose
// line carries vapour too (the phase properties and the gas factors are read there), and for
// the fittings dialog the method it is opened under and its boxes.
struct Dialog {
    const char* name;
    Kind kind;
    bool gas;
    std::function<std::unique_ptr<QDialog>()> make;
    std::string fitMethod;
    std::vector<Box> boxes;
};

bool TryOK(QDialog& d) {
    if (auto* e = qobject_cast<EquipDialog*>(&d)) return e->TryOK();
    return static_cast<frmFit&>(d).TryOK();
}

// Values a tester typed, by dialog and box, beside the bounds of each field.
struct Tried {
    const char* dialog;
    const char* box;
    const char* text;
    bool gas;
    Fate expected;
};

class DeclaredFieldsTest : public test::LineDialogTest {
  protected:
    void TearDown() override { MethodFit = "Crane"; }

    // One item of every kind, each nozzle on line 1, every field of an item where a run
    // reads it: a valve rated by its Cv, an orifice by its bore, a pump whose NPSH is
    // estimated from a feed, a line with its own outlet and a typed bore, an exchanger with a
    // rating point, a tank feed, a column whose layers have their own densities. gas: line 1
    // carries vapour; fittings: it counts a fitting of every row.
    static void Build(bool gas, bool fittings) {
        NewProject();  // the pipe database stays as SetUp read it
        Units = "Metric";
        SetUnitSet(Units);
        // The boxes show the record's units, and the run says its figures in the same.
        UnitsID = "m";
        UnitsFlow = "t/h";
        for (Kind k :
             {Kind::Pipe, Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp,
              Kind::FO, Kind::HX, Kind::Misc, Kind::Expand, Kind::Junc, Kind::Tee, Kind::Vessel})
            AddItem(k);
        ForEachKind(
            [](Kind, auto& items, int32_t n) {
                if (n >= 1) ForEachPort(items[1], [](PortRec& p) { p.Line = 1; });
            },
            false);
        PipeRec& p = gPipe[1];
        p.OutIn = 0;
        p.Geom.Sch = "ID";
        p.Geom.ID.Input = "0.1";
        p.Geom.Q.Input.clear();
        p.Geom.UI.Input.clear();
        p.Geom.Fit.Count.fill(fittings ? 1 : 0);
        if (gas) {
            p.LFIn = p.LFOut = 0;
            p.Vap.ViscIn = p.Vap.ViscOut = 0.011;
            p.Vap.MWIn = p.Vap.MWOut = 16;
            p.Vap.ZIn = p.Vap.ZOut = 1;
            p.Vap.KIn = p.Vap.KOut = 1.3;
        }
        gFeed[1].Type = "Tank";
        gFeed[1].Level.DenSrc.clear();
        gFeed[1].Level.Den = 1000;
        gProd[1].Level.DenSrc.clear();
        gProd[1].DP.Input.clear();  // the product's pressures free to be typed
        gValve[1].K.clear();
        gValve[1].Cv.Input = "50";
        // The liquid choked method reads FL and the critical pressure.
        MethodValveFlashLiq = "FL";
        gFO[1].Beta.Input.clear();
        gFO[1].Bore.Input = "0.05";
        gFO[1].CD.Input = "0.6";
        gPump[1].NPSHTank = 1;
        gHX[1].RatDP = "50";
        gMisc[1].K = "2";
        gVessel[1].Type = "Column";  // four nozzles a side
        for (LevelRec* l : {&gVessel[1].LevL, &gVessel[1].LevM, &gVessel[1].LevH}) {
            l->DenSrc.clear();
            l->Den = 1000;
        }
    }

    // The run's verdict on the project as it stands: refused by the input check of a
    // hydraulics run or of a run with the balance, warned, or taken.
    static Verdict Run(Kind kind) {
        std::string number;
        WithKind(kind, [&](Kind, auto& items, int32_t) {
            if constexpr (requires { items[1].Number; }) number = items[1].Number;
        });
        const std::string item = std::string(KindTitle(kind)) + " " + number + " ";
        auto after = [&item](const std::string& line, const std::string& lead) {
            return line.starts_with(lead + item)
                       ? FieldSentence(line.substr(lead.size() + item.size()))
                       : "ANOTHER ITEM: " + line;
        };
        for (const int32_t mode : {1, 3}) {
            const OwnRun run;  // the warnings a run keeps
            std::string msg;
            if (!CheckInputBounds(msg, mode)) return {Fate::Refused, after(msg, "Error! ")};
            if (!InputWarnings().empty())
                return {Fate::Warned, after(InputWarnings().front(), "Warning! ")};
        }
        return {};
    }

    // The dialog's verdict on a value typed into a box and OK, the scripted host keeping what
    // is warned about.
    Verdict Type(QDialog& dlg, const QString& box, const std::string& text) {
        host_.messages.clear();
        host_.script = {MsgAnswer::OK};
        SetText(&dlg, box.toStdString().c_str(), text);
        if (!TryOK(dlg)) return {Fate::Refused, Text(&dlg, "lblHelp")};
        for (const auto& m : host_.messages) {
            const std::string lead = "Warning! ";
            if (!m.text.starts_with(lead)) continue;
            return {Fate::Warned, m.text.substr(lead.size(), m.text.find('\r') - lead.size())};
        }
        return {};
    }
};

// Words with their numbers apart: the words with each number marked, and the numbers. A
// dialog's digits ("100,000.0") and the run's ("1E+05") say the same value.
std::pair<std::string, std::vector<double>> Numbers(const std::string& words) {
    static const std::regex number(
        R"(-?(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\.[0-9]+)?(?:E[+-]?[0-9]+)?)");
    std::pair<std::string, std::vector<double>> out;
    auto at = words.cbegin();
    for (std::sregex_iterator m(words.begin(), words.end(), number), end; m != end; ++m) {
        out.first.append(at, words.cbegin() + m->position());
        double v = 0;
        if (ParseTypedNumber(m->str(), v)) {
            out.first += "#";
            out.second.push_back(v);
        } else {
            out.first += m->str();
        }
        at = words.cbegin() + m->position() + m->length();
    }
    out.first.append(at, words.cend());
    return out;
}

// Two verdicts alike: the same fate, the same words, the same numbers as values (the box's
// digits may end a converted value where the run's shortest text goes on).
bool Alike(const Verdict& a, const Verdict& b) {
    if (a.what != b.what) return false;
    const auto [wa, na] = Numbers(a.words);
    const auto [wb, nb] = Numbers(b.words);
    if (wa != wb || na.size() != nb.size()) return false;
    for (size_t i = 0; i < na.size(); ++i)
        if (!(std::fabs(na[i] - nb[i]) <= 1e-9 * std::max(std::fabs(na[i]), std::fabs(nb[i]))))
            return false;
    return true;
}

// The run's verdict as a dialog words it about a box: a box that edits the field of every slot
// at once (a junction's one elevation) names the field alone.
Verdict AsBoxSays(Verdict v, const std::vector<DeclaredField>& declared) {
    for (const DeclaredField& d : declared) {
        if (d.slot != 0 || d.slotName.empty()) continue;
        for (int32_t s = 1; s <= 8; ++s) {
            const std::string slot = FieldSentence(std::string(d.slotName) + " " +
                                                   std::to_string(s) + " " + std::string(d.field));
            if (v.words.starts_with(slot))
                v.words = FieldSentence(std::string(d.field)) + v.words.substr(slot.size());
        }
    }
    return v;
}

// The values that try a field: each finite bound of its rows and the value just beyond it.
std::vector<double> Probes(const std::vector<const InputDomain*>& rows) {
    std::set<double> v;
    for (const InputDomain* d : rows)
        for (const auto& [b, out] : {std::pair{d->lo, -1.0}, std::pair{d->hi, 1.0}}) {
            if (!std::isfinite(b)) continue;
            const double step = b == std::floor(b) ? 1 : std::fabs(b) * 0.01;
            v.insert(b);
            v.insert(b + out * step);
        }
    return {v.begin(), v.end()};
}

// The fittings dialog's boxes of row 11 under a method: the count and the coefficients.
std::vector<Box> FittingBoxes(bool twoK) {
    auto box = [](const char* name, std::string_view field) {
        return Box{name, {}, {{Kind::Pipe, field, "fitting", 11}}};
    };
    if (twoK) return {box("txtFitLD11", "K1"), box("txtFitK11", "Kinf"), box("txtFitKd11", "Kd")};
    return {box("txtFitNo11", "count"), box("txtFitLD11", "L/D"), box("txtFitK11", "K")};
}

TEST_F(DeclaredFieldsTest, EveryBoxRefusesAndWarnsAsTheRunDoes) {
    const std::vector<Dialog> dialogs = {
        {"line", Kind::Pipe, false, test::MakeDialog<frmLine>(1), "", {}},
        {"fluid", Kind::Pipe, true, test::MakeDialog<frmPhase>(1), "", {}},
        {"fittings", Kind::Pipe, false, test::MakeDialog<frmFit>(1), "Crane", FittingBoxes(false)},
        {"fittings 2K", Kind::Pipe, false, test::MakeDialog<frmFit>(1), "2K", FittingBoxes(true)},
        {"feed", Kind::Feed, false, test::MakeDialog<frmFeed>(1, false), "", {}},
        {"product", Kind::Prod, false, test::MakeDialog<frmFeed>(1, true), "", {}},
        {"valve", Kind::Valve, true, test::MakeDialog<frmValve>(1), "", {}},
        {"check", Kind::Check, false, test::MakeDialog<frmCheck>(1), "", {}},
        {"pump", Kind::Pump, false, test::MakeDialog<frmPump>(1), "", {}},
        {"compressor", Kind::Comp, false, test::MakeDialog<frmComp>(1), "", {}},
        {"orifice", Kind::FO, false, test::MakeDialog<frmFO>(1), "", {}},
        {"exchanger", Kind::HX, false, test::MakeDialog<frmHX>(1), "", {}},
        {"misc", Kind::Misc, false, test::MakeDialog<frmMisc>(1), "", {}},
        {"reducer", Kind::Expand, false, test::MakeDialog<frmExpand>(1), "", {}},
        {"junction", Kind::Junc, false, test::MakeDialog<frmSplit>(1), "", {}},
        {"tee", Kind::Tee, false, test::MakeDialog<frmTee>(1), "", {}},
        {"vessel", Kind::Vessel, false, test::MakeDialog<frmVessel>(1), "", {}},
    };
    // What testers typed: refused, warned or taken by the run, and so by the dialog.
    const Tried typed[] = {
        {"line", "txtLength", "0", false, Fate::Refused},  // a line without fittings
        {"line", "txtIDFInput", "0", false, Fate::Refused},
        {"orifice", "txtCInput", "0", false, Fate::Refused},
        {"orifice", "txtNoHoles", "0", false, Fate::Refused},
        {"pump", "txtNPSHA", "200000", false, Fate::Refused},
        {"pump", "txtNPSHA", "-5", false, Fate::Taken},
        {"pump", "txtPumpEff", "1.5", false, Fate::Warned},
        {"vessel", "txtInRelPres1", "2e6", false, Fate::Refused},
        {"feed", "txtPresdPInput", "-2e6", false, Fate::Refused},
        // Warned: only the solve can tell whether the flow runs against the drawing.
        {"exchanger", "txtPresdPInput", "-50", false, Fate::Warned},
        {"valve", "txtCvInput", "1E+08", false, Fate::Warned},
        {"valve", "txtCvInput", "1E+300", false, Fate::Refused},
        {"valve", "txtCvInput", "0.000001", false, Fate::Taken},
        {"valve", "txtFL", "0", true, Fate::Refused},
        {"valve", "txtxT", "0", true, Fate::Refused},
    };
    // The project itself passes the run's check.
    for (const bool gas : {false, true}) {
        Build(gas, true);
        for (const int32_t mode : {1, 3}) {
            const OwnRun run;
            std::string msg;
            ASSERT_TRUE(CheckInputBounds(msg, mode)) << msg;
            ASSERT_TRUE(InputWarnings().empty()) << InputWarnings().front();
        }
    }
    const std::string saved = (std::filesystem::temp_directory_path() /
                               ("declared_fields_" + std::to_string(::getpid()) + ".hnx"))
                                  .string();
    std::string table = "dialog | box | typed | dialog | run\n";
    std::set<std::string> typedSeen;
    for (const Dialog& d : dialogs) {
        for (const bool gas : {false, true}) {
            if (gas && !d.gas) continue;
            const std::string name = std::string(d.name) + (gas ? " (vapour)" : "");
            const bool fittings = !d.fitMethod.empty();
            std::vector<Box> boxes = d.boxes;
            if (boxes.empty()) {
                Build(gas, fittings);
                const auto dlg = d.make();
                for (const FieldSpec& f : static_cast<EquipDialog&>(*dlg).FieldTable())
                    if (!f.declared.empty() && dlg->findChild<QLineEdit*>(f.name))
                        boxes.push_back({f.name, f.group, f.declared});
            }
            EXPECT_FALSE(boxes.empty()) << name;
            for (const Box& b : boxes) {
                const DeclaredField& first = b.declared.front();
                const std::vector<const InputDomain*> rows =
                    FindDomains(d.kind, first.field, first.slotName);
                ASSERT_FALSE(rows.empty()) << name << " " << b.name.toStdString();
                std::vector<std::string> texts;
                for (const double v : Probes(rows)) texts.push_back(ShortestText(v));
                for (const Tried& t : typed)
                    if (t.dialog == std::string(d.name) && t.box == b.name && t.gas == gas)
                        texts.push_back(t.text);
                for (const std::string& text : texts) {
                    SCOPED_TRACE(name + " " + b.name.toStdString() + " " + text);
                    // Through the window, in the unit of the record.
                    Build(gas, fittings);
                    if (fittings) MethodFit = d.fitMethod;
                    auto dlg = d.make();
                    if (auto* combo =
                            b.group.isEmpty() ? nullptr : dlg->findChild<QComboBox*>(b.group)) {
                        const std::string unit(rows.front()->unit == "kPa" ? "kPag"
                                                                           : rows.front()->unit);
                        combo->setCurrentIndex(combo->findText(QString::fromStdString(unit)));
                        ASSERT_GE(combo->currentIndex(), 0) << unit;
                    }
                    const Verdict shown = Type(*dlg, b.name, text);
                    // What the dialog kept passes the run's check once saved and read back.
                    if (shown.what != Fate::Refused) {
                        ASSERT_TRUE(WriteDataFile(saved));
                        NewProject();
                        ASSERT_TRUE(ReadDataFile(false, saved));
                        const Verdict reread = AsBoxSays(Run(d.kind), b.declared);
                        EXPECT_TRUE(Alike(reread, shown))
                            << "reread " << reread.Said() << " | dialog " << shown.Said();
                    }
                    // The run on the value as a file carries it.
                    Build(gas, fittings);
                    if (fittings) MethodFit = d.fitMethod;
                    double v = 0;
                    ASSERT_TRUE(ParseTypedNumber(text, v));
                    for (const DeclaredField& df : b.declared) {
                        const InputDomain* r = FindDomains(d.kind, df.field, df.slotName).front();
                        for (int32_t s = 1; s <= r->slotCount; ++s)
                            if (df.slot == 0 || df.slot == s) r->set(1, s, v);
                    }
                    const Verdict run = Run(d.kind);
                    EXPECT_TRUE(Alike(shown, AsBoxSays(run, b.declared)))
                        << "dialog " << shown.Said() << " | run " << run.Said();
                    for (const Tried& t : typed)
                        if (t.dialog == std::string(d.name) && t.box == b.name && t.gas == gas &&
                            t.text == text) {
                            EXPECT_EQ(shown.what, t.expected) << shown.Said();
                            typedSeen.insert(std::string(t.dialog) + t.box + t.text);
                        }
                    table += name + " | " + b.name.toStdString() + " | " + text + " | " +
                             shown.Said() + " | " + run.Said() + "\n";
                }
            }
        }
    }
    std::filesystem::remove(saved);
    EXPECT_EQ(typedSeen.size(), std::size(typed));
    std::printf("%s", table.c_str());
    std::ofstream(std::string(NOLV_APP_DIR) + "/../declared_fields.txt", std::ios::binary) << table;
}

}  // namespace
}  // namespace nolv
