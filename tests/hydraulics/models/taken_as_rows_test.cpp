// The declared rows that warn of a value and say what the run takes instead ("taken as 0.01")
// hold to the models' own limits: at and inside each bound the model takes the value as it
// stands, just beyond a bound it takes what the row says (the value itself where the row
// says nothing for that side). A row with such words that no model below answers for fails.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "hydraulics/models/compressor.h"
#include "hydraulics/models/orifice.h"
#include "hydraulics/models/pump.h"
#include "model/comp_rec.h"
#include "model/input_domain.h"
#include "platform/number_text.h"
#include "shared/run_log.h"

namespace nolv {
namespace {

// What the model takes for the row's field typed as v.
using Model = std::function<double(double v)>;

struct Answer {
    Kind kind;
    std::string_view field;
    Model model;
};

std::vector<Answer> Models() {
    auto text = [](double v) { return ShortestText(v); };
    return {
        {Kind::Pump, "efficiency",
         [=](double v) {
             PumpRec p;
             p.EffP.Input = text(v);
             return PumpEff(p, 1);
         }},
        {Kind::Pump, "shaft efficiency",
         [=](double v) {
             PumpRec p;
             p.EffS.Input = text(v);
             return PumpEffShaft(p);
         }},
        {Kind::Comp, "efficiency",
         [=](double v) {
             CompRec c;
             c.EffC.Input = text(v);
             return CompEff(c, 1);
         }},
        {Kind::Comp, "shaft efficiency",
         [=](double v) {
             CompRec c;
             c.EffS.Input = text(v);
             return CompEffShaft(c);
         }},
        {Kind::FO, "discharge coefficient",
         [=](double v) { return OrificeC("Orifice", 0.5, 0, 1e5, text(v)); }},
    };
}

// The number of "taken as X".
double TakenNumber(std::string_view taken) {
    const std::string_view lead = "taken as ";
    EXPECT_TRUE(taken.starts_with(lead)) << taken;
    double x = std::nan("");
    EXPECT_TRUE(ParseNumber(taken.substr(lead.size()), x)) << taken;
    return x;
}

TEST(TakenAsRowsTest, EveryRowThatSaysWhatIsTakenHoldsToItsModel) {
    const std::vector<Answer> models = Models();
    int32_t rows = 0;
    for (const InputDomain& d : InputDomains()) {
        if (d.crossing != Crossing::Warn || (d.takenBelow.empty() && d.takenAbove.empty()))
            continue;
        ++rows;
        const Answer* a = nullptr;
        for (const Answer& m : models)
            if (m.kind == d.kind && m.field == d.field) a = &m;
        ASSERT_NE(a, nullptr) << KindTitle(d.kind) << " " << d.field << ": no model answers";
        SCOPED_TRACE(std::string(KindTitle(d.kind)) + " " + std::string(d.field));
        // At each finite bound, a step inside and outside it, and far outside it: inside the
        // model takes the value, outside what the row says.
        for (const auto& [bound, side, taken] :
             {std::tuple{d.lo, -1.0, d.takenBelow}, std::tuple{d.hi, 1.0, d.takenAbove}}) {
            if (!std::isfinite(bound)) continue;
            const double step = std::max(std::fabs(bound), 1.0) * 1e-3;
            for (const double v : {bound - side * step, bound, bound + side * step,
                                   bound + side * (std::fabs(bound) + 1) * 0.5}) {
                const double expected =
                    InsideDomain(d, v) || taken.empty() ? v : TakenNumber(taken);
                EXPECT_DOUBLE_EQ(a->model(v), expected) << v;
            }
        }
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace nolv
