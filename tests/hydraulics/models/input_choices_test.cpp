// The declared choices of the texts a run reads by name read every text as the models do:
// each choice, its capitals, its lower case, with blanks around it, the empty text and a word
// of no list, each taken by the model as the choice the declaration names (or, for a text the
// declaration reads as no choice, as none of them).

#include "model/input_choices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "hydraulics/models/compressor.h"
#include "hydraulics/models/control_valve.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pump.h"
#include "model/comp_rec.h"
#include "model/shapes.h"
#include "shared/run_log.h"
#include "shared/units.h"

namespace nolv {
namespace {

std::string Cased(std::string s, int (*to)(int)) {
    for (char& c : s) c = static_cast<char>(to(static_cast<unsigned char>(c)));
    return s;
}

class InputChoicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = gRunning;
        gRunning = -1;  // model messages go to the run log
        Patm = 101.325;
    }
    void TearDown() override {
        gRunning = saved_;
        gRunLog.clear();
    }
    int32_t saved_ = 0;
};

TEST_F(InputChoicesTest, EveryDeclaredTextIsReadAsTheModelsReadIt) {
    // What a model makes of a text: a value that differs between the choices.
    using Probe = std::function<double(const std::string&)>;
    const struct {
        Kind kind;
        const char* field;
        Probe probe;
    } rows[] = {
        {Kind::Valve, "characteristic",
         [](const std::string& t) { return ValveCharacteristic(t, "50"); }},
        {Kind::Valve, "type", [](const std::string& t) { return ShapeVariantValve(t); }},
        {Kind::Pump, "type",
         [](const std::string& t) {
             PumpRec p;
             p.Type = t;
             p.QAct = 10;
             return PumpEff(p, 1);
         }},
        {Kind::Pump, "shut-off basis",
         [](const std::string& t) {
             PumpRec p;
             p.DPZMethod = t;
             p.SucDen = 1000;
             p.CurH[1].Calc = 10;
             p.DPZMargin = p.DPZRatio = 1;
             p.DP.Calc = 50;
             PumpShutOff(p);
             return p.DPZero;
         }},
        {Kind::Comp, "type",
         [](const std::string& t) {
             CompRec c;
             c.Type = t;
             c.QAct.Calc = 5000;
             c.Pin.Calc = 100;
             c.Pout.Calc = 300;
             // A screw and a reciprocating machine differ in their drivers only.
             return CompEff(c, 1) + 10 * CompEffShaft(c);
         }},
        {Kind::FO, "type", [](const std::string& t) { return OrificeC(t, 0.5, 0, 1e5, ""); }},
        {Kind::HX, "type", [](const std::string& t) { return ShapeVariantHX(t, "Tube"); }},
        {Kind::HX, "side", [](const std::string& t) { return ShapeVariantHX("S-T", t); }},
        {Kind::Vessel, "type", [](const std::string& t) { return ShapeVariantVessel(t); }},
        {Kind::Feed, "type", [](const std::string& t) { return ShapeVariantFeed(t); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        const InputChoices* c = FindChoices(row.kind, row.field);
        ASSERT_NE(c, nullptr);
        std::vector<double> read;  // the model's value of each choice, all different
        for (std::string_view choice : c->choices) {
            read.push_back(row.probe(std::string(choice)));
            for (size_t k = 0; k + 1 < read.size(); ++k) EXPECT_NE(read[k], read.back()) << choice;
        }
        std::vector<std::string> texts = {"", "Other", " "};
        for (std::string_view choice : c->choices) {
            const std::string s(choice);
            for (const std::string& t :
                 {s, Cased(s, ::toupper), Cased(s, ::tolower), " " + s + " "})
                texts.push_back(t);
        }
        for (const std::string& t : texts) {
            SCOPED_TRACE("\"" + t + "\"");
            const int k = ChoiceIndex(*c, t);
            const double model = row.probe(t);
            if (k >= 0) {
                EXPECT_EQ(model, read[static_cast<size_t>(k)]);
            } else {
                for (double r : read) EXPECT_NE(model, r);
                // An orifice of no type has no coefficient: the run refuses it.
                EXPECT_EQ(k == kRefusedChoice, model == 0);
            }
        }
    }
}

TEST_F(InputChoicesTest, ARefusedTextIsWordedWithItsChoices) {
    const InputChoices* c = FindChoices(Kind::FO, "type");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ChoiceBreachText(*c, "Orifice FO1 type", ""),
              "Orifice FO1 type is invalid (\"\"): its choices are Orifice, Quadrant, Nozzle or "
              "Venturi.");
}

}  // namespace
}  // namespace nolv
