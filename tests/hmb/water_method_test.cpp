// The enthalpy methods other than WS97 give water the heat capacity of their own equations: a
// balance whose lines hold a stream mostly of water says so once, naming the first such line end
// in line order, with how far the heat capacity of its liquid (its vapour's where it holds none)
// lies from water's (steam's) by IAPWS-IF97 at its temperature and pressure.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hmb/hmb_fixture.h"
#include "model/pipe_rec.h"
#include "platform/number_text.h"
#include "platform/run_context.h"
#include "shared/units.h"
#include "thermo/if97.h"

namespace nolv::test {
namespace {

class WaterMethodTest : public HmbTest {};

// The same words whatever else the water holds (nothing, 0.05 % methane, 1 % hydrogen sulfide,
// as steam); nothing where water is the lesser part, or under WS97; one note for the first line
// end of many, the next run told again.
TEST_F(WaterMethodTest, AStreamMostlyOfWaterIsToldOnce) {
    Load({"WATER", "METHANE", "HYDROGEN SULFIDE"});
    MethodFlashK = "SRK";
    struct Case {
        std::vector<double> z;
        double tC, pG;
        bool told;
    };
    const Case cases[] = {
        {{1, 0, 0}, 27, 400, true},       {{0.9995, 0.0005, 0}, 37, 400, true},
        {{0.99, 0, 0.01}, 37, 400, true}, {{0.99, 0, 0.01}, 177, 100, true},
        {{0.4, 0.6, 0}, 37, 400, false},
    };
    for (const char* h : {"SRK", "WS97"}) {
        const bool srk = std::string(h) == "SRK";
        for (const Case& c : cases) {
            // WS97 takes water alone (above 0.999 of the moles).
            if (!srk && !(c.z[0] > 0.999)) continue;
            SCOPED_TRACE(std::string(h) + " " + std::to_string(c.z[0]) + " at " +
                         std::to_string(c.tC));
            NewProject();
            MethodFlashK = "SRK";
            MethodFlashH = h;
            const OwnRun run;
            const int32_t other = Line(1, 37, 400, {0.4, 0.6, 0});
            std::vector<int32_t> lines = {other};
            for (int k = 0; k < 2; ++k)
                lines.push_back(Line(1, c.tC, c.pG, {c.z[0], c.z[1], c.z[2]}));
            for (const int32_t j : lines) {
                P(j).FTIn = P(j).FTOut = kFlashTP;
                ASSERT_TRUE(HWB_StreamIn(j));
                ASSERT_TRUE(HWB_StreamOut(j));
            }
            Logged();
            HWB_NoteWaterMethod();
            HWB_NoteWaterMethod();
            const std::vector<std::string> notes = TakeHmbNotes();
            if (!srk || !c.told) {
                EXPECT_TRUE(notes.empty()) << notes.front();
                continue;
            }
            ASSERT_EQ(notes.size(), 1u);
            const PipeRec& p = P(lines[1]);
            const bool liquid = p.LFIn > 0;
            ASSERT_EQ(liquid, c.tC < 100);
            const double cp = liquid ? p.Liq.CpIn : p.Vap.CpIn;
            const double own = IF97(c.tC + 273.15, (c.pG + Patm) / 1000, liquid ? 0 : 1, kIF97Cp);
            const double off = 100 * (cp / own - 1);
            EXPECT_EQ(notes[0], "Warning! Stream " + p.Number + "_In is mostly water (" +
                                    FormatPattern(100 * c.z[0], "0.0##") +
                                    " % of its moles) and the enthalpy method is SRK: its " +
                                    (liquid ? "liquid's" : "vapour's") + " heat capacity, " +
                                    ShownFigure(cp, "kJ/kg/K", "kJ/kg/K") + " at " +
                                    ShownFigure(c.tC + 273.15, "K", "C") + ", lies " +
                                    FormatPattern(std::fabs(off), "0.0") + " % " +
                                    (off >= 0 ? "above" : "below") + " " +
                                    (liquid ? "water's" : "steam's") + " by IAPWS-IF97 (" +
                                    ShownValue(own, "kJ/kg/K", "kJ/kg/K") +
                                    "): WS97 is the method for water and steam alone.");
            EXPECT_EQ(Logged(), notes);
        }
    }
}

}  // namespace
}  // namespace nolv::test
