// The sound corpora: projects that independent reviews found sound (tests/data/sound-corpus and
// tests/data/sound-corpus-2 to tests/data/sound-corpus-4, their READMEs). Each runs through
// nolv-run in its mode and must end clean (exit 0), and the figures of its solved project (line
// flows, pressures, and for the balance temperatures and liquid fractions) must stay where
// expected.json has them. A figure moved on purpose, by a mended fault, is a row of kMoved with its
// reason and its new value; a new refusal is always a fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/line_end_flashes.h"

namespace nolv {
namespace {

using e2e::ReadText;
using e2e::RunTool;

// The corpora, each a folder of tests/data with its expected.json.
const std::vector<std::string> kCorpora = {"sound-corpus", "sound-corpus-2", "sound-corpus-3",
                                           "sound-corpus-4"};

std::string CorpusFolder(const std::string& corpus) {
    return std::string(NOLV_TEST_DATA) + "/" + corpus + "/";
}

// Tolerances of the corpora's READMEs (the same for all).
constexpr double kFlowRel = 1e-5;    // of the flow
constexpr double kFlowFloor = 1e-6;  // of the project's largest flow
constexpr double kPresAbs = 1e-3;    // kPa
constexpr double kPresRel = 1e-6;    // of the pressure
constexpr double kTempAbs = 1e-3;    // K
constexpr double kLiquidFractionAbs = 1e-5;

// A figure that a mended fault moved: the corpus, the run (the key of its expected.json), the line,
// the field (TFLOW, PRES, TEMP or LF), the line end (0 inlet, 1 outlet; 0 for TFLOW), the figure
// now and why it moved.
struct Moved {
    const char* corpus;
    const char* run;
    const char* line;
    const char* field;
    int end;
    double now;
    const char* why;
};
// Water alone under WS97 at 653.15 K and 25 MPa is IF97's one phase whatever the K-value
// method, not a liquid held at the density of 646.996 K.
constexpr char kSupercriticalWater[] = "water alone under WS97 above 647.096 K is IF97's one phase";
// A drum that receives nothing holds: its outlets keep what last left it (here in the second
// pass, fed by the first pass's estimate) rather than a flash, pass after pass, of what its idle
// inlet holds, which kept a drum of propane and butane from converging.
constexpr char kIdleDrumHolds[] = "a drum that receives nothing holds what last left it";
// Water at 101 C reaches the valve at 1 atm, below its vapour pressure (105.09 kPa): the FL
// test takes the inlet pressure for it, and now FF too (IEC 60534-2-1 with Pv = P1 gives
// 9.29181 t/h; FF of the 105.09 kPa gave 9.31969).
constexpr char kFFOfTheInlet[] = "FF takes the vapour pressure the FL test takes, the inlet's";
// Its outlet lines hold the state they were flashed to, whole, once it received nothing (here in
// the third pass), rather than a flash of what they hold at each pass's pressure, which carried
// an outlet at its bubble point between a liquid's head and none: the idle drum's vapour and
// liquid lines leave at 120.0015 and 120.0016 C along their whole length.
constexpr char kIdleOutletsHold[] = "the lines of a drum that receives nothing hold their state";
// Water with 0.09 and 0.2 % methanol at 150 C: the vapour pressure of the FL test is the
// liquid's bubble point with water's part by IF97, continuous in the composition (the first
// took pure water's as water "alone" above 0.999), and the critical pressure the mole average
// of the components' (the second took the default 5000 kPag): choked 0.8 and 0.9 % lower. With
// 0.1 % methane at 200 C, CO2 at 40 C or methanol at 120 C water's part by IF97 moves the flow
// 0.03, -0.003 and -0.02 %.
constexpr char kTraceInWater[] = "a trace in water moves the FL test's vapour pressure by itself";
// Propane at 20 C through an FL valve with no critical pressure typed (5000 kPag in a file
// older than 3.6): FF took that default as the fluid's; it now takes propane's own, 4251.3 kPa
// absolute (the library's; the mole average of a mixture's), FF 0.8352 for 0.8461: 0.33 % more.
constexpr char kPropaneCritical[] = "the FL test takes the liquid's own critical pressure";
// Water with its vapour pressure typed equal to its inlet pressure (476.09 kPa absolute) and no
// critical pressure typed: the FL test takes water's own, 22064 kPa absolute, for the default
// 5000 kPag: FF 0.9189 for 0.8745, so 1 - FF 0.0811 for 0.1255 and 19.6 % less flow.
constexpr char kOwnCriticalTypedPv[] = "a typed vapour pressure takes the fluid's own Pc";
// A liquid that holds water takes water's part of its density, viscosity, thermal conductivity
// and surface tension from IAPWS in place of the method's own pure water (a water-rich liquid
// with a trace of gas was IAPWS's above 0.999 of water and the method's below, a hydrocarbon
// liquid's few per cent of water the method's): the heads and the friction of the lines that
// carry such liquids move a few pascals to some 60 Pa, their flows up to 4e-5.
constexpr char kWaterPart[] = "water's part of its liquids by IAPWS";
// Carbon dioxide 0.5 / methane 0.3 / ethane 0.2 at 0 C and 8000 kPag, typed a liquid of 600
// kg/m3: no pressure splits it at 0 C (it lies above its critical temperature), so it is no
// liquid for the FL test, which took it at no vapour pressure (0 absolute: 141.85 t/h); the
// valve passes it by its gas method at its inlet density, choked at Cp/Cv xT / 1.4: 98.20 t/h.
constexpr char kNoLiquid[] = "a fluid no pressure splits is no liquid for the FL test";
// Figures the shipped interaction coefficients move, each naming the pairs of its project
// that have one (tools/gen_propa/kij-srk.csv; docs/THERMO_DATA.md).
constexpr char kKij1[] = "the shipped kij of PROPANE-N-BUTANE 0.0033";
constexpr char kKij5[] = "the shipped kij of METHANE-PROPANE 0.0119";
constexpr char kKij6[] = "the shipped kij of HYDROGEN-METHANE -0.0044";
constexpr char kKij7[] =
    "the shipped kij of METHANE-N-BUTANE 0.0185, METHANE-PROPANE 0.0119, PROPANE-N-BUTANE 0.0033";
constexpr char kKij8[] =
    "the shipped kij of its 14 pairs, among them ETHANE-N-BUTANE 0.0089, ETHANE-N-HEXANE -0.04, "
    "ETHANE-N-PENTANE 0.0078, ETHANE-PROPANE 0.0011, METHANE-ETHANE -0.0059, METHANE-N-BUTANE "
    "0.0185, METHANE-N-HEXANE 0.04, METHANE-N-PENTANE 0.023";
constexpr char kKij9[] = "the shipped kij of METHANE-N-HEXANE 0.04";
constexpr char kKij11[] = "the shipped kij of PROPANE-ETHANE 0.0011";
constexpr char kKij13[] =
    "the shipped kij of METHANE-N-BUTANE 0.0185, METHANE-N-PENTANE 0.023, METHANE-PROPANE 0.0119, "
    "N-BUTANE-N-PENTANE 0.0174, PROPANE-N-BUTANE 0.0033, PROPANE-N-PENTANE 0.0267";
constexpr char kKij14[] =
    "the shipped kij of NITROGEN-ARGON -0.0004, NITROGEN-OXYGEN -0.0159, OXYGEN-ARGON 0.0089";
constexpr char kKij15[] =
    "the shipped kij of ETHANE-NITROGEN 0.0533, ETHANE-PROPANE 0.0011, METHANE-ETHANE -0.0059, "
    "METHANE-NITROGEN 0.0289, METHANE-PROPANE 0.0119, PROPANE-NITROGEN 0.0878";
constexpr char kKij16[] =
    "the shipped kij of N-HEXANE-WATER -0.2903, N-PENTANE-WATER -0.2699, PROPANE-WATER -0.2245, "
    "PROPANE-N-HEXANE 0.0007, PROPANE-N-PENTANE 0.0267";
constexpr char kKij17[] =
    "the shipped kij of N-BUTANE-N-PENTANE 0.0174, PROPANE-N-BUTANE 0.0033, PROPANE-N-PENTANE "
    "0.0267";
constexpr char kKij18[] = "the shipped kij of WATER-METHANOL -0.0778";
constexpr char kKij19[] = "the shipped kij of CARBON DIOXIDE-METHANE 0.0978";
constexpr char kKij20[] =
    "the shipped kij of ETHANE-PROPANE 0.0011, METHANE-ETHANE -0.0059, METHANE-PROPANE 0.0119, "
    "NITROGEN-ETHANE 0.0533, NITROGEN-METHANE 0.0289, NITROGEN-PROPANE 0.0878";
constexpr char kKij22[] =
    "the shipped kij of METHANE-WATER -0.3031, N-HEXANE-WATER -0.2903, PROPANE-WATER -0.2245, "
    "METHANE-N-HEXANE 0.04, METHANE-PROPANE 0.0119, PROPANE-N-HEXANE 0.0007";
constexpr char kKij23[] =
    "the shipped kij of WATER-CARBON DIOXIDE -0.1271, WATER-TOLUENE -0.1793, CARBON "
    "DIOXIDE-TOLUENE 0.1056";
constexpr char kKij24[] =
    "the shipped kij of its 20 pairs, among them ETHANE-N-BUTANE 0.0089, ETHANE-N-HEPTANE 0.0033, "
    "ETHANE-N-HEXANE -0.04, ETHANE-N-PENTANE 0.0078, ETHANE-PROPANE 0.0011, METHANE-ETHANE "
    "-0.0059, METHANE-N-BUTANE 0.0185, METHANE-N-HEPTANE 0.03";
constexpr char kKij27[] =
    "the shipped kij of its 11 pairs, among them WATER-ETHANE -0.1615, WATER-METHANE -0.3031, "
    "WATER-N-BUTANE -0.2396, WATER-N-DODECANE -0.4283, WATER-PROPANE -0.2245, ETHANE-N-BUTANE "
    "0.0089, ETHANE-PROPANE 0.0011, METHANE-ETHANE -0.0059";
constexpr char kKij28[] =
    "the shipped kij of CARBON DIOXIDE-WATER -0.1271, ETHANE-WATER -0.1615, METHANE-WATER -0.3031, "
    "CARBON DIOXIDE-ETHANE 0.13, METHANE-CARBON DIOXIDE 0.0978, METHANE-ETHANE -0.0059";
constexpr char kKij29[] = "the shipped kij of PROPANE-ISOBUTANE -0.0078, PROPANE-N-PENTANE 0.0267";
constexpr char kKij30[] = "the shipped kij of CARBON DIOXIDE-PROPANE 0.1315";
constexpr char kKij31[] = "the shipped kij of ETHANE-N-BUTANE 0.0089";
constexpr char kKij32[] = "the shipped kij of WATER-CARBON DIOXIDE -0.1271";
constexpr char kKij4AndWaterPart[] =
    "the shipped kij of WATER-METHANE -0.3031, WATER-N-HEXANE -0.2903, N-HEXANE-METHANE 0.04, "
    "and water's part of its liquids by IAPWS";
constexpr char kKij10AndWaterPart[] =
    "the shipped kij of its 20 pairs, among them ETHANE-WATER -0.1615, METHANE-WATER -0.3031, "
    "N-BUTANE-WATER -0.2396, N-HEXANE-WATER -0.2903, N-PENTANE-WATER -0.2699, PROPANE-WATER "
    "-0.2245, ETHANE-N-BUTANE 0.0089, ETHANE-N-HEXANE -0.04, and water's part of its liquids "
    "by IAPWS";
constexpr char kKij28AndWaterPart[] =
    "the shipped kij of CARBON DIOXIDE-WATER -0.1271, ETHANE-WATER -0.1615, METHANE-WATER "
    "-0.3031, CARBON DIOXIDE-ETHANE 0.13, METHANE-CARBON DIOXIDE 0.0978, METHANE-ETHANE "
    "-0.0059, and water's part of its liquids by IAPWS";
// The water pairs' two sides with temperature and water's own alpha (docs/THERMO_DATA.md), by
// the pairs each run holds.
constexpr char kWaterSides1[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-CARBON DIOXIDE; and water's own alpha";
constexpr char kWaterSides2[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv), with its 29 other "
    "components; and water's own alpha";
constexpr char kWaterSides3[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-N-HEXANE, "
    "WATER-METHANE; and water's own alpha";
constexpr char kWaterSides4[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-N-HEXANE, "
    "WATER-METHANE; and water's own alpha";
constexpr char kWaterSides5[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv), with its 6 other "
    "components; and water's own alpha";
constexpr char kWaterSides6[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE; and "
    "water's own alpha";
constexpr char kWaterSides7[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE; and "
    "water's own alpha";
constexpr char kWaterSides8[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANOL; and "
    "water's own alpha";
constexpr char kWaterSides9[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANOL; and "
    "water's own alpha";
constexpr char kWaterSides10[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-N-HEXANE; and water's own alpha";
constexpr char kWaterSides11[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-N-HEXANE; and water's own alpha";
constexpr char kWaterSides12[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-N-HEXANE; and water's own alpha";
constexpr char kWaterSides13[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-PROPANE, WATER-N-HEXANE; and water's own alpha";
constexpr char kWaterSides14[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-CARBON DIOXIDE, "
    "WATER-TOLUENE; and water's own alpha";
constexpr char kWaterSides15[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-AMMONIA; and "
    "water's own alpha";
constexpr char kWaterSides16[] =
    "water's own alpha in SRK (its saturation pressure and heat capacity)";
constexpr char kWaterSides17[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-N-HEXANE; and water's own alpha";
constexpr char kWaterSides18[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv), with its 6 other "
    "components; and water's own alpha";
constexpr char kWaterSides19[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE, "
    "WATER-CARBON DIOXIDE, WATER-ETHANE; and water's own alpha";
constexpr char kWaterSides20[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-METHANE; and "
    "water's own alpha";
constexpr char kWaterSides21[] =
    "water's pairs on both sides, moving with temperature (kij-water.csv): WATER-CARBON DIOXIDE; "
    "and water's own alpha";
const std::vector<Moved> kMoved = {
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L1", "PRES", 1, 7999.954325907113, kNoLiquid},
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L1", "TFLOW", 0, 98.20409655634239, kNoLiquid},
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L2", "PRES", 0, 3000.045674092886, kNoLiquid},
    {"sound-corpus-4", "c16_co2_c1_c2_dense_0C", "L2", "TFLOW", 0, 98.20409655634239, kNoLiquid},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L1", "PRES", 1, 374.76909513159598,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L1", "TFLOW", 0, 46.241069594876244,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L2", "PRES", 0, 50.006904868404042,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "pa08_water_pv_equals_p1_typed", "L2", "TFLOW", 0, 46.241069594876244,
     kOwnCriticalTypedPv},
    {"sound-corpus-4", "c17_propane_0p99999_ethane_trace_20C", "L1", "TFLOW", 0, 61.580719106083954,
     kPropaneCritical},
    {"sound-corpus-4", "c17_propane_0p99999_ethane_trace_20C", "L2", "TFLOW", 0, 61.580719106083954,
     kPropaneCritical},
    {"sound-corpus-4", "c18_propane_pure_20C", "L1", "TFLOW", 0, 61.58111482514455,
     kPropaneCritical},
    {"sound-corpus-4", "c18_propane_pure_20C", "L2", "TFLOW", 0, 61.58111482514455,
     kPropaneCritical},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L1", "PRES", 1, 24763.002414095663,
     kTraceInWater},
    {"sound-corpus-3", "f02_water_101C_1atm_drain", "L1", "TFLOW", 0, 9.2918292381836753,
     kFFOfTheInlet},
    {"sound-corpus-3", "f02_water_101C_1atm_drain", "L2", "TFLOW", 0, 9.2918292381836753,
     kFFOfTheInlet},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "V2", "TEMP", 0,
     120.0014987904363, kIdleDrumHolds},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "V2", "TEMP", 1,
     120.0014763025556, kIdleOutletsHold},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "L2", "TEMP", 0,
     120.00163413994466, kIdleOutletsHold},
    {"sound-corpus-2", "x01f_water_subcooled_feed_idle_D2_mode3@3", "L2", "TEMP", 1,
     120.00163413994466, kIdleOutletsHold},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC1", "LF", 0, 0,
     kSupercriticalWater},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC1", "LF", 1, 0,
     kSupercriticalWater},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC2", "LF", 0, 0,
     kSupercriticalWater},
    {"sound-corpus", "n27b_supercritical_water_two_lines_K_ANTOINE@2", "SC2", "LF", 1, 0,
     kSupercriticalWater},
    {"sound-corpus", "c02_drum_feed_at_bubble_point@2", "FEED", "TEMP", 0, 51.04682493894461,
     kKij1},
    {"sound-corpus", "c02_drum_feed_at_bubble_point@2", "FEED", "TEMP", 1, 51.046825044239085,
     kKij1},
    {"sound-corpus", "c02_drum_feed_at_bubble_point@2", "LIQ", "TEMP", 0, 51.046824814151648,
     kKij1},
    {"sound-corpus", "c02_drum_feed_at_bubble_point@2", "LIQ", "TEMP", 1, 51.046824814151648,
     kKij1},
    {"sound-corpus", "c02_drum_feed_at_bubble_point@2", "VAP", "TEMP", 0, 51.046824708928511,
     kKij1},
    {"sound-corpus", "c02_drum_feed_at_bubble_point@2", "VAP", "TEMP", 1, 51.046824709675604,
     kKij1},
    {"sound-corpus", "c04_srk_gas_co2_water_jt_valve@2", "LP", "TEMP", 0, 14.318773841814561,
     kWaterSides1},
    {"sound-corpus", "c04_srk_gas_co2_water_jt_valve@2", "LP", "TEMP", 1, 14.318773841814561,
     kWaterSides1},
    {"sound-corpus", "c08_thirty_components_srk_valve@2", "F", "LF", 0, 0.7249154896471425,
     kWaterSides2},
    {"sound-corpus", "c08_thirty_components_srk_valve@2", "F", "LF", 1, 0.7249154896471425,
     kWaterSides2},
    {"sound-corpus", "c08_thirty_components_srk_valve@2", "P", "LF", 0, 0.6006456725888489,
     kWaterSides2},
    {"sound-corpus", "c08_thirty_components_srk_valve@2", "P", "LF", 1, 0.6006456725888489,
     kWaterSides2},
    {"sound-corpus", "c08_thirty_components_srk_valve@2", "P", "TEMP", 0, 1.4696190609977293,
     kWaterSides2},
    {"sound-corpus", "c08_thirty_components_srk_valve@2", "P", "TEMP", 1, 1.4696190609977293,
     kWaterSides2},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "F1", "PRES", 0,
     510.71234898873576, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "F1", "PRES", 1,
     509.6256601846182, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "F2", "PRES", 0,
     511.9787930142976, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "F2", "PRES", 1,
     509.6256601846182, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "OIL", "PRES", 0,
     509.6018618805073, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "OIL", "PRES", 1,
     509.1256027035663, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "OIL", "TEMP", 0,
     64.22242285027102, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "OIL", "TEMP", 1,
     64.22257151927113, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "OIL", "TFLOW", 0,
     5.063018859018458, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "VAP", "PRES", 0,
     499.58383426862827, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "VAP", "PRES", 1,
     492.7227088458833, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "VAP", "TEMP", 0,
     64.2228453923804, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "VAP", "TEMP", 1,
     64.18040876911033, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "VAP", "TFLOW", 0,
     2.086498252855157, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "WAT", "PRES", 0,
     509.62366725701224, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "WAT", "TEMP", 0,
     64.22315708093242, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "WAT", "TEMP", 1,
     64.22317028731868, kWaterSides3},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "WAT", "TFLOW", 0,
     1.8504824114408522, kWaterSides3},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "FEED", "LF", 0, 0.9033631902934594,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "FEED", "LF", 1, 0.9017669556907291,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "FEED", "PRES", 1, 923.6160955571988,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "FEED", "TEMP", 1, 39.7933976601434,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "FEED", "TFLOW", 0, 54.10274122521666,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "HVY", "PRES", 0, 922.2657118257969,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "HVY", "PRES", 1, 911.3698587827544,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "HVY", "TEMP", 0, 39.747765487079505,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "HVY", "TEMP", 1, 39.7503826545647,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "HVY", "TFLOW", 0, 12.758736987031243,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "LIQ", "LF", 1, 0.998428458551159, kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "LIQ", "PRES", 0, 906.7922730891275,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "LIQ", "PRES", 1, 769.807492270895,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "LIQ", "TEMP", 0, 39.74962076410151,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "LIQ", "TEMP", 1, 39.66062371911454,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "LIQ", "TFLOW", 0, 36.01181317954964,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "VAP", "PRES", 0, 906.859323160336,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "VAP", "TEMP", 0, 39.74040983990102,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "VAP", "TEMP", 1, 39.70681322053082,
     kWaterSides4},
    {"sound-corpus", "c20_mode3_drum_tol_0.001@3", "VAP", "TFLOW", 0, 5.3321786873337995,
     kWaterSides4},
    {"sound-corpus", "c26_tee_mix_methane_propane@2", "MIX", "LF", 0, 0.55657861531305541, kKij5},
    {"sound-corpus", "c26_tee_mix_methane_propane@2", "MIX", "LF", 1, 0.55657861531305541, kKij5},
    {"sound-corpus", "c26_tee_mix_methane_propane@2", "MIX", "TEMP", 0, -1.7357155650487357, kKij5},
    {"sound-corpus", "c26_tee_mix_methane_propane@2", "MIX", "TEMP", 1, -1.7357155650487357, kKij5},
    {"sound-corpus", "n05_h2_methane_200bar_valve@2", "LP", "TEMP", 0, 33.366807462623228, kKij6},
    {"sound-corpus", "n05_h2_methane_200bar_valve@2", "LP", "TEMP", 1, 33.366807462623228, kKij6},
    {"sound-corpus", "n08a_same_stream_TP@2", "TP", "LF", 0, 0.58378190802339869, kKij7},
    {"sound-corpus", "n08a_same_stream_TP@2", "TP", "LF", 1, 0.58378190802339869, kKij7},
    {"sound-corpus", "n08b_same_stream_PH@2", "PH", "LF", 0, 0.5867401029873629, kKij7},
    {"sound-corpus", "n08b_same_stream_PH@2", "PH", "LF", 1, 0.5867401029873629, kKij7},
    {"sound-corpus", "n08b_same_stream_PH@2", "PH", "TEMP", 0, -10.385738586913817, kKij7},
    {"sound-corpus", "n08b_same_stream_PH@2", "PH", "TEMP", 1, -10.385738586913817, kKij7},
    {"sound-corpus", "n08c_same_stream_PS@2", "PS", "LF", 0, 0.58623034907530602, kKij7},
    {"sound-corpus", "n08c_same_stream_PS@2", "PS", "LF", 1, 0.58623034907440097, kKij7},
    {"sound-corpus", "n08c_same_stream_PS@2", "PS", "TEMP", 0, -10.318921206172206, kKij7},
    {"sound-corpus", "n08c_same_stream_PS@2", "PS", "TEMP", 1, -10.318921206053687, kKij7},
    {"sound-corpus", "n08d_same_stream_PF@2", "PF", "TEMP", 0, -10.471517184516188, kKij7},
    {"sound-corpus", "n08d_same_stream_PF@2", "PF", "TEMP", 1, -10.47151758976338, kKij7},
    {"sound-corpus", "n11_retrograde_gas_valve@2", "HP", "LF", 0, 0.20688969877774294, kKij8},
    {"sound-corpus", "n11_retrograde_gas_valve@2", "HP", "LF", 1, 0.20688969877774294, kKij8},
    {"sound-corpus", "n11_retrograde_gas_valve@2", "LP", "LF", 0, 0.25386346313457858, kKij8},
    {"sound-corpus", "n11_retrograde_gas_valve@2", "LP", "LF", 1, 0.25386346313457858, kKij8},
    {"sound-corpus", "n11_retrograde_gas_valve@2", "LP", "TEMP", 0, 2.269431009696973, kKij8},
    {"sound-corpus", "n11_retrograde_gas_valve@2", "LP", "TEMP", 1, 2.269431009696973, kKij8},
    {"sound-corpus", "n16_c3c4_cooled_through_dew_point@2", "C", "LF", 0, 0.072541453478066939,
     kKij1},
    {"sound-corpus", "n16_c3c4_cooled_through_dew_point@2", "C", "LF", 1, 0.072541453478066939,
     kKij1},
    {"sound-corpus", "n16_c3c4_cooled_through_dew_point@2", "C", "TEMP", 0, 62.330623140206228,
     kKij1},
    {"sound-corpus", "n16_c3c4_cooled_through_dew_point@2", "C", "TEMP", 1, 62.330623140206228,
     kKij1},
    {"sound-corpus", "n17_mix_hexane_liquid_methane_gas@2", "MIX", "LF", 0, 0.81619233255122625,
     kKij9},
    {"sound-corpus", "n17_mix_hexane_liquid_methane_gas@2", "MIX", "LF", 1, 0.81619233255122625,
     kKij9},
    {"sound-corpus", "n17_mix_hexane_liquid_methane_gas@2", "MIX", "TEMP", 0, 30.946123824393453,
     kKij9},
    {"sound-corpus", "n17_mix_hexane_liquid_methane_gas@2", "MIX", "TEMP", 1, 30.946123824393453,
     kKij9},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_Direct@2", "L1", "LF", 1,
     0.78212786653146271, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_Direct@2", "L1", "TEMP", 1,
     1.9887457413879588, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_NTU@2", "L1", "LF", 1,
     0.78212786653146271, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_NTU@2", "L1", "TEMP", 1,
     1.9887457413879588, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_mode3_Direct@3", "L1", "LF", 1,
     0.78039381950025655, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_mode3_Direct@3", "L1", "PRES", 0,
     391.70006482714905, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_mode3_Direct@3", "L1", "TEMP", 1,
     1.9913117671621876, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_mode3_NTU@3", "L1", "LF", 1,
     0.78039381658149887, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_mode3_NTU@3", "L1", "PRES", 0,
     391.70006495625205, kKij1},
    {"sound-corpus-2", "h9b_propane_liquid_boils_in_warm_air_mode3_NTU@3", "L1", "TEMP", 1,
     1.9913117714876876, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_Direct@2", "L1", "LF", 0,
     0.68886951611332203, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_Direct@2", "L1", "LF", 1,
     0.82488129259787057, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_Direct@2", "L1", "TEMP", 1,
     52.83331583688198, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_NTU@2", "L1", "LF", 0,
     0.68886951611332203, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_NTU@2", "L1", "LF", 1,
     0.82488129259787057, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_NTU@2", "L1", "TEMP", 1,
     52.83331583688198, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_Direct@3", "L1", "LF", 0,
     0.6917523537014334, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_Direct@3", "L1", "LF", 1,
     0.8274408271044299, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_Direct@3", "L1", "PRES", 0,
     1000.9322728218137, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_Direct@3", "L1", "TEMP", 1,
     52.800401218338038, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_NTU@3", "L1", "LF", 0,
     0.69169754444261544, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_NTU@3", "L1", "LF", 1,
     0.82853124023513813, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_NTU@3", "L1", "PRES", 0,
     1000.914548918353, kKij1},
    {"sound-corpus-2", "h9f_c3c4_two_phase_both_ends_glide_mode3_NTU@3", "L1", "TEMP", 1,
     52.786383912310782, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "B1", "LF", 0,
     0.97592610228749099, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "B1", "LF", 1,
     0.97583076443367178, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "B1", "PRES", 0,
     1003.0922070680024, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "B1", "PRES", 1,
     1002.810598997796, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "B1", "TEMP", 0,
     51.467212704780536, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "B1", "TEMP", 1,
     51.456854779061018, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "H1", "LF", 0,
     0.97751853651690124, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "H1", "LF", 1,
     0.97592610228749099, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "H1", "PRES", 0,
     1007.7963451351399, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "H1", "PRES", 1,
     1003.0922070680024, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "H1", "TEMP", 0,
     51.639955207495575, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "H1", "TEMP", 1,
     51.467212704780536, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "IN", "PRES", 0,
     1004.7242562049615, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "IN", "PRES", 1,
     1002.810598997796, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "L1", "PRES", 0,
     1002.6230282078096, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "L1", "PRES", 1,
     999.42140668418256, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "L1", "TEMP", 0,
     43.315434553226794, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "L1", "TEMP", 1,
     43.314967965704568, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "LP", "LF", 0,
     0.97592610228749099, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "LP", "LF", 1,
     0.97495629319881583, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "LP", "PRES", 0,
     1003.0922070680024, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "LP", "PRES", 1,
     1000.2277823199108, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "LP", "TEMP", 0,
     51.467212704780536, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "LP", "TEMP", 1,
     51.361766161517551, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "S1", "PRES", 0,
     1060.9974288197029, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "S1", "PRES", 1,
     1057.7963451351397, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "S1", "TEMP", 0,
     43.384504895186922, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "S1", "TEMP", 1,
     43.38404600360002, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "V1", "LF", 0,
     0.62466033348119809, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "V1", "LF", 1,
     0.62466033426278134, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "V1", "TEMP", 0,
     43.315052356946012, kKij1},
    {"sound-corpus-2", "m02_c3c4_drum_reboiler_loop_pump_heater_mode3@3", "V1", "TEMP", 1,
     43.315052349615712, kKij1},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "LF", 0, 0.84227917286844023,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "LF", 1, 0.83506348591011104,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "PRES", 0, 669.17593980220602,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "PRES", 1, 635.07882323183685,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "TEMP", 0, 57.832669540639301,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "TEMP", 1, 56.847231421141942,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "H1", "TFLOW", 0, 16.289774734145272,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "IN", "LF", 0, 0.77966601245580958,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "IN", "LF", 1, 0.77660234207958423,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "IN", "PRES", 0, 1526.228874319951,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "IN", "PRES", 1, 1474.185569811214,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "IN", "TEMP", 1, 29.53550011131415,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1", "PRES", 0, 1473.9200692860172,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1", "PRES", 1, 1469.3773248409864,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1", "TEMP", 0, 40.792109766239832,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1", "TEMP", 1, 40.785429222190089,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1", "TFLOW", 0, 16.289774734145272,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "LF", 0, 0.95576131601860259,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "LF", 1, 0.95437352832529954,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "PRES", 0, 732.82363668409596,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "PRES", 1, 719.17593980220602,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "TEMP", 0, 35.481739165483873,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "TEMP", 1, 35.292844869001669,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L1B", "TFLOW", 0, 16.289774734145272,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L2", "PRES", 0, 634.89474096187666,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L2", "PRES", 1, 631.69162578002147,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L2", "TEMP", 0, 56.761278248849692,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L2", "TEMP", 1, 56.754709906007804,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "L2", "TFLOW", 0, 13.592867543835441,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "RC", "PRES", 0, 1476.8388354348806,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "RC", "PRES", 1, 1474.1855698112142,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "RC", "TEMP", 0, 95.799544324745341,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "RC", "TEMP", 1, 95.773189898651196,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "RC", "TFLOW", 0, 2.6969071903080204,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V1", "PRES", 0, 1470.0351434292547,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V1", "TEMP", 0, 40.782111432935608,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V1", "TEMP", 1, 40.614961712944478,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V1", "TFLOW", 0, 6.4071324561527669,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V2", "PRES", 0, 631.87944444894822,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V2", "PRES", 1, 626.83883543488059,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V2", "TEMP", 0, 56.757706436356727,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V2", "TEMP", 1, 56.695529000272131,
     kKij8},
    {"sound-corpus-2", "m03b_stabiliser_miter200_mode3@3", "V2", "TFLOW", 0, 2.6969071903080204,
     kKij8},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "G", "PRES",
     0, 4005.3197097740663, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "G", "PRES",
     1, 4002.5570654063617, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "G", "TEMP",
     0, 42.274902247913246, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "G", "TEMP",
     1, 42.262503671976276, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "G",
     "TFLOW", 0, 41.28320067995933, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "GD",
     "PRES", 0, 7002.557065406361, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "GD",
     "TEMP", 0, 89.00896850384129, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "GD",
     "TEMP", 1, 89.00049658795012, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "GD",
     "TFLOW", 0, 41.28320067995933, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "O", "PRES",
     0, 4010.23627396239, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "O", "PRES",
     1, 4010.180652938542, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "O", "TEMP",
     0, 42.27715436488916, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "O", "TEMP",
     1, 42.27716637107818, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "O",
     "TFLOW", 0, 1.5871331093205285, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "Q", "PRES",
     0, 4010.2361972282583, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "Q", "PRES",
     1, 4010.1588603033388, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "Q", "TEMP",
     0, 42.27705093670329, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "Q", "TEMP",
     1, 42.277069526427, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "Q",
     "TFLOW", 0, 2.1296661999209445, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T1", "LF",
     0, 0.10200052762252632, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T1", "LF",
     1, 0.10216575887954227, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T1",
     "PRES", 0, 4102.882852374691, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T1",
     "PRES", 1, 4030.9171924231046, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T1",
     "TEMP", 0, 46.12992476585822, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T1",
     "TEMP", 1, 45.828750832900425, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T2", "LF",
     0, 0.08251209536137111, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T2", "LF",
     1, 0.08258160765849244, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T2",
     "PRES", 0, 4030.9171924231046, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T2",
     "PRES", 1, 4010.238805316589, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T2",
     "TEMP", 0, 42.381753576121525, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "T2",
     "TEMP", 1, 42.29564758617681, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W1", "LF",
     0, 0.05005051997123282, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W1", "LF",
     1, 0.05013487045088444, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W1",
     "PRES", 0, 5789.403123596381, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W1",
     "PRES", 1, 4102.882852374691, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W1",
     "TEMP", 1, 53.273858575362226, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W2", "LF",
     0, 0.23845548257687832, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W2", "LF",
     1, 0.2368008445233236, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W2",
     "PRES", 0, 4678.72093479601, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W2",
     "PRES", 1, 4102.882852374691, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W2",
     "TEMP", 1, 42.67799207422337, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W3", "LF",
     0, 0.04673332400061899, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W3", "LF",
     1, 0.04674603981412932, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W3",
     "PRES", 0, 4287.122231360931, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W3",
     "PRES", 1, 4030.9171924231046, kWaterSides5},
    {"sound-corpus-2", "m04_gas_gathering_three_wells_slug_catcher_compressor_mode3@3", "W3",
     "TEMP", 1, 33.88112027747974, kWaterSides5},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "C1", "LF", 0,
     0.77683809265964743, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "C1", "LF", 1,
     0.77635364958515163, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "C1", "TEMP", 0,
     41.185684895432132, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "C1", "TEMP", 1,
     41.128748529505913, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "C1", "TFLOW", 0,
     4.6564968219153009, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "DS", "PRES", 0,
     1339.7367443179351, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "DS", "TEMP", 0,
     71.431962888579733, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "DS", "TEMP", 1,
     71.332825274282982, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "DS", "TFLOW", 0,
     4.6564968219153009, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "E1", "LF", 0,
     0.07989257365497969, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "E1", "LF", 1,
     0.069591945708482345, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "E1", "PRES", 0,
     213.11331219948769, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "E1", "PRES", 1,
     180.10190265970141, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "E1", "TEMP", 0,
     -11.116969721681471, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "E1", "TEMP", 1,
     -14.270908171703638, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "L0", "PRES", 0,
     1343.6653521470889, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "L0", "PRES", 1,
     1343.1259687597708, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LQ", "PRES", 0,
     180.1017812457342, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LQ", "PRES", 1,
     180.09778584118655, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LQ", "TEMP", 0,
     -14.546789111384328, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LQ", "TEMP", 1,
     -14.546788104892642, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LQ", "TFLOW", 0,
     0.34350317763365817, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LR", "TEMP", 0,
     41.054676278084344, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LR", "TEMP", 1,
     41.054505607350166, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "LR", "TFLOW", 0,
     3.612101893977159, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "V1", "PRES", 0,
     175.31874299744004, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "V1", "PRES", 1,
     139.73674431793512, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "V1", "TEMP", 0,
     -14.591279860268287, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "V1", "TEMP", 1,
     -15.380488928655495, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "V1", "TFLOW", 0,
     4.6564968219153009, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "VR", "TEMP", 0,
     41.052902734137263, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "VR", "TEMP", 1,
     41.068358457758279, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "VR", "TFLOW", 0,
     1.0443949236337338, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "X1", "LF", 0,
     0.69294589104042081, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "X1", "LF", 1,
     0.68828954171506429, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "X1", "PRES", 0,
     243.12596875977067, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "X1", "PRES", 1,
     233.11331219948769, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "X1", "TEMP", 0,
     -9.4433879126775082, kKij1},
    {"sound-corpus-2", "m08_open_propane_refrigeration_train_mode3@3", "X1", "TEMP", 1,
     -10.323158161292156, kKij1},
    {"sound-corpus-2", "x08_idle_second_drum_zero_flows_mode2@2", "L1", "LF", 1,
     0.88023783017949819, kKij1},
    {"sound-corpus-2", "x08_idle_second_drum_zero_flows_mode2@2", "L1", "TEMP", 1,
     12.915699864651685, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C", "L1", "TFLOW", 0, 580.56423468745584, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C", "L2", "TFLOW", 0, 580.56423468745584, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L1", "TFLOW", 0, 576.28991115458257, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L2", "LF", 0, 0.90256238153390733, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L2", "LF", 1, 0.90202309563694527, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L2", "PRES", 0, 501.31501914221747, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L2", "TEMP", 0, 27.287961134419618, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L2", "TEMP", 1, 27.212284640296673, kKij1},
    {"sound-corpus-3", "a04_propane_butane_40C@3", "L2", "TFLOW", 0, 576.28991115458257, kKij1},
    {"sound-corpus-3", "a2_propane0.998_ethane_PF_LF1_bubble_1000kPag_srk@2", "L1", "TEMP", 0,
     30.15667989952459, kKij11},
    {"sound-corpus-3", "a2_propane0.998_ethane_PF_LF1_bubble_1000kPag_srk@2", "L1", "TEMP", 1,
     30.15667989907206, kKij11},
    {"sound-corpus-3", "a2_water0.9991_ch4_TF_LF1_150C_srk@2", "L1", "LF", 1, 0.9986463414954612,
     kWaterSides7},
    {"sound-corpus-3", "a2_water0.9991_ch4_TF_LF1_150C_srk@2", "L1", "PRES", 0, 5687.32409246849,
     kWaterSides7},
    {"sound-corpus-3", "a2_water0.9991_ch4_TF_LF1_150C_srk@2", "L1", "TEMP", 1, 150.56610387711277,
     kWaterSides7},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "LF", 0, 0.84227917286844023, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "LF", 1, 0.83506348591011104, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "PRES", 0, 669.17593980220602, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "PRES", 1, 635.07882323183685, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "TEMP", 0, 57.832669540639301, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "TEMP", 1, 56.847231421141942, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "H1", "TFLOW", 0, 16.289774734145272, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "IN", "LF", 0, 0.77966601245580958, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "IN", "LF", 1, 0.77660234207958423, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "IN", "PRES", 0, 1526.228874319951, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "IN", "PRES", 1, 1474.185569811214, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "IN", "TEMP", 1, 29.53550011131415, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1", "PRES", 0, 1473.9200692860172, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1", "PRES", 1, 1469.3773248409864, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1", "TEMP", 0, 40.792109766239832, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1", "TEMP", 1, 40.785429222190089, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1", "TFLOW", 0, 16.289774734145272, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "LF", 0, 0.95576131601860259, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "LF", 1, 0.95437352832529954, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "PRES", 0, 732.82363668409596, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "PRES", 1, 719.17593980220602, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "TEMP", 0, 35.481739165483873, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "TEMP", 1, 35.292844869001669, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L1B", "TFLOW", 0, 16.289774734145272, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L2", "PRES", 0, 634.89474096187666, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L2", "PRES", 1, 631.69162578002147, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L2", "TEMP", 0, 56.761278248849692, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L2", "TEMP", 1, 56.754709906007804, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "L2", "TFLOW", 0, 13.592867543835441, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "RC", "PRES", 0, 1476.8388354348806, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "RC", "PRES", 1, 1474.1855698112142, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "RC", "TEMP", 0, 95.799544324745341, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "RC", "TEMP", 1, 95.773189898651196, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "RC", "TFLOW", 0, 2.6969071903080204, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V1", "PRES", 0, 1470.0351434292547, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V1", "TEMP", 0, 40.782111432935608, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V1", "TEMP", 1, 40.614961712944478, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V1", "TFLOW", 0, 6.4071324561527669, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V2", "PRES", 0, 631.87944444894822, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V2", "PRES", 1, 626.83883543488059, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V2", "TEMP", 0, 56.757706436356727, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V2", "TEMP", 1, 56.695529000272131, kKij8},
    {"sound-corpus-3", "a4_m03_stabiliser_default@3", "V2", "TFLOW", 0, 2.6969071903080204, kKij8},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "IN", "LF", 0,
     0.67710677818650977, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "IN", "LF", 1,
     0.67227864694838513, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "IN", "PRES", 0,
     731.37159125622213, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "IN", "PRES", 1,
     709.78549083764642, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "IN", "TEMP", 1,
     39.258962449751493, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "LQ", "PRES", 0,
     709.73879847447176, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "LQ", "PRES", 1,
     708.88341534392907, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "LQ", "TEMP", 0,
     39.162006795809589, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "LQ", "TEMP", 1,
     39.162077973261603, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "LQ", "TFLOW", 0,
     6.7165146026537359, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "V", "PRES", 0,
     706.58397071202944, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "V", "TEMP", 0,
     39.156416845454885, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "V", "TEMP", 1, 39.06644020909232,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_MXYDAMP_0.1@3", "V", "TFLOW", 0,
     3.2834853931676866, kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "IN", "LF", 0, 0.67710677299702859,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "IN", "LF", 1, 0.67227864177981667,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "IN", "PRES", 0, 731.37158809917514,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "IN", "PRES", 1, 709.78548792813888,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "IN", "TEMP", 1, 39.258962464406807,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "LQ", "PRES", 0, 709.73879556540601,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "LQ", "PRES", 1, 708.88341245256811,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "LQ", "TEMP", 0, 39.162005084213433,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "LQ", "TEMP", 1, 39.162076063724783,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "LQ", "TFLOW", 0, 6.7165145508982276,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "V", "PRES", 0, 706.5839679438194,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "V", "TEMP", 0, 39.156435395772576,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "V", "TEMP", 1, 39.066459326982056,
     kKij13},
    {"sound-corpus-3", "a5_tp_feed_two_phase_drum_base@3", "V", "TFLOW", 0, 3.2834854449231949,
     kKij13},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "LQ", "TEMP", 0,
     -194.06678837324125, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "LQ", "TEMP", 1,
     -194.06677557389901, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "LQ", "TFLOW", 0,
     1.6456323527067143, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "V", "TEMP", 0,
     -194.06591684889622, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "V", "TEMP", 1,
     -194.06830701108569, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "V", "TFLOW", 0,
     0.35436766781389634, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "X", "LF", 0,
     0.82625400499127533, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "X", "LF", 1,
     0.82545311556341971, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "X", "TEMP", 0,
     -193.69525323399486, kKij14},
    {"sound-corpus-3", "c10_05_cryogenic_nitrogen_letdown_drum_mode3@3", "X", "TEMP", 1,
     -193.78133896060547, kKij14},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "IN", "PRES", 0, 1016.4639883761248,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "IN", "PRES", 1, 1014.8582387640159,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "LQ", "PRES", 0, 13.819606088302683,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "LQ", "PRES", 1, 12.445610530057555,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "LQ", "TEMP", 0, -159.52950308799876,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "LQ", "TEMP", 1, -159.52895646425998,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "LQ", "TFLOW", 0, 46.513910403818933,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "V", "PRES", 0, 11.591316630439758,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "V", "TEMP", 0, -159.53333545464824,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "V", "TEMP", 1, -159.56690233287088,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "V", "TFLOW", 0, 3.4860895924778448,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "X", "LF", 0, 0.94524066016774333,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "X", "LF", 1, 0.93178117083590961,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "X", "PRES", 0, 34.858238764015951,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "X", "PRES", 1, 14.000033818953325,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "X", "TEMP", 0, -157.27652482950816,
     kKij15},
    {"sound-corpus-3", "c10_06_lng_letdown_boiloff_mode3@3", "X", "TEMP", 1, -159.29943470698709,
     kKij15},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "A", "PRES", 0,
     904.56629292099262, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "A", "PRES", 1,
     902.62575971437229, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "B", "PRES", 0,
     900.57327540439121, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "B", "PRES", 1,
     900.57327540439121, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "LA", "PRES", 0,
     902.51382975963384, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "LA", "PRES", 1,
     900.57327540439121, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "LB", "PRES", 0,
     900.57327540439121, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "LB", "PRES", 1,
     900.57327540439121, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "LL", "PRES", 0,
     900.57327540439121, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "LL", "PRES", 1,
     898.63270105212473, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "VA", "LF", 0,
     0.15185423416072777, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "VA", "LF", 1,
     0.15185423501745807, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "VB", "PRES", 0,
     900.35320930172213, kKij1},
    {"sound-corpus-3", "c10_10_two_cases_case2_stops_F2_drum_idle_mode3@3", "VB", "PRES", 1,
     900.9602425108659, kKij1},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "G", "LF", 0,
     0.33725280367964172, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "G", "LF", 1,
     0.3372528018922521, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "HC", "PRES", 0,
     656.50760712167539, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "HC", "PRES", 1,
     654.76821594075284, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "M", "PRES", 0,
     654.76821594075284, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "M", "PRES", 1,
     653.02881646474088, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "O", "PRES", 0,
     652.93283425144296, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "O", "PRES", 1,
     651.19342628217089, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "Q", "PRES", 0,
     653.028816464741, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "Q", "PRES", 1,
     653.028816464741, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "WA", "PRES", 0,
     654.76821594075284, kKij16},
    {"sound-corpus-3", "c10_11_three_phase_sep_water_vanishes_case2_mode3@3", "WA", "PRES", 1,
     654.76821594075284, kKij16},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "H1", "LF", 0,
     0.83565122500229194, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "H1", "LF", 1,
     0.82907038973233793, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "H1", "PRES", 0,
     573.26964041238193, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "H1", "PRES", 1,
     555.45684874722235, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "H1", "TEMP", 0,
     45.430065746514174, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "H1", "TEMP", 1,
     44.523714770659865, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "IN", "PRES", 0,
     1440.725329883707, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "IN", "PRES", 1,
     1438.9188478749584, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1", "PRES", 0,
     1438.773709384521, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1", "PRES", 1,
     1436.2239499407258, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1", "TEMP", 0,
     27.591420308760746, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1", "TEMP", 1,
     27.591918669912104, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1B", "PRES", 0,
     625.82621197156413, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1B", "PRES", 1,
     623.26964041238193, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1B", "TEMP", 0,
     27.74205803496352, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L1B", "TEMP", 1,
     27.742504932941642, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L2", "PRES", 0,
     555.35467480489706, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L2", "PRES", 1,
     553.54842627264759, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L2", "TEMP", 0,
     44.380712577137842, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L2", "TEMP", 1,
     44.380834013364051, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "L2", "TFLOW", 0,
     9.9364779734070634, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "PL", "PRES", 0,
     1489.0968013087629, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "PL", "PRES", 1,
     1487.9239077430993, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "PL", "TEMP", 0,
     45.235593864439124, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "PL", "TEMP", 1,
     45.235700460135888, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "PL", "TFLOW", 0,
     7.936477973367869, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RB", "PRES", 0,
     1489.0968013087629, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RB", "PRES", 1,
     1489.0073350487, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RB", "TEMP", 0,
     45.235593864439124, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RB", "TEMP", 1,
     45.235601996984201, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RC", "PRES", 0,
     1439.0073350487, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RC", "PRES", 1,
     1438.9188478749584, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RC", "TEMP", 0,
     15.138835607960459, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "RC", "TEMP", 1,
     15.138862430516554, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "S2", "PRES", 0,
     1490.8991236210381, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "S2", "PRES", 1,
     1489.0968013087629, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "S2", "TEMP", 0,
     45.235429975362194, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "S2", "TEMP", 1,
     45.235593864439124, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "S2", "TFLOW", 0,
     9.9364779734070634, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V1", "PRES", 0,
     1433.3607337651872, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V1", "TEMP", 0,
     27.592478432651717, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V1", "TEMP", 1,
     27.589224145770686, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V2", "PRES", 0,
     552.50782227145658, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V2", "TEMP", 0,
     44.378022881724405, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V2", "TEMP", 1,
     44.336566599334617, kKij17},
    {"sound-corpus-3", "c10_13_recycle_pump_cooler_c3c4c5_mode3@3", "V2", "TFLOW", 0,
     2.0635220268444394, kKij17},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "IN", "LF", 0, 0.86077261619798084,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "IN", "LF", 1, 0.86017229960330654,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "IN", "PRES", 0, 1464.516516602082,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "IN", "PRES", 1, 1456.1899157480761,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "IN", "TEMP", 1, 29.922345879682837,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1", "PRES", 0, 1456.0938096961845,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1", "PRES", 1, 1454.4140252701618,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1", "TEMP", 0, 47.395618257193746,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1", "TEMP", 1, 47.395538097617759,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1", "TFLOW", 0, 9.4602331647909139,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "LF", 0, 0.9042847851465694,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "LF", 1, 0.90268970236729418,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "PRES", 0, 654.4140252701618,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "PRES", 1, 646.99072963654453,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "TEMP", 0, 36.016745323297755,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "TEMP", 1, 35.800002567299714,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L1B", "TFLOW", 0, 9.4602331647909139,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L2", "PRES", 0, 646.86618886103122,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L2", "PRES", 1, 644.68576472153222,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L2", "TEMP", 0, 47.317348540123476,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L2", "TEMP", 1, 47.317445063883326,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "L2", "TFLOW", 0, 10.937903552745603,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "PL", "PRES", 0, 751.67592951273957,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "PL", "PRES", 1, 750.76291032623578,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "PL", "TEMP", 0, 47.420051176140191,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "PL", "TEMP", 1, 47.420094264037971,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "PL", "TFLOW", 0, 6.9379035527428936,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RB", "PRES", 0, 751.67592951273957,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RB", "PRES", 1, 751.35243600248123,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RB", "TEMP", 0, 47.420051176140191,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RB", "TEMP", 1, 47.420066446304986,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RC", "PRES", 0, 1458.1898219433272,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RC", "PRES", 1, 1456.1899157480764,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RC", "TEMP", 0, 83.613698373149361,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RC", "TEMP", 1, 83.588499731678951,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RC", "TFLOW", 0, 2.5223296120454268,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RH", "LF", 0, 0.52573665939335723,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RH", "LF", 1, 0.52435285293416867,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RH", "PRES", 0, 651.35243600248123,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RH", "PRES", 1, 646.99072963654487,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RH", "TEMP", 0, 66.744786300820863,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "RH", "TEMP", 1, 66.536008354496005,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "S2", "PRES", 0, 753.85579513293135,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "S2", "PRES", 1, 751.67592951273957,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "S2", "TEMP", 0, 47.41994817456299,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "S2", "TEMP", 1, 47.420051176140191,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "S2", "TFLOW", 0, 10.937903552745603,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V1", "PRES", 0, 1453.2347205965771,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V1", "TEMP", 0, 47.393086922899442,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V1", "TEMP", 1, 47.35996073199243,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V1", "TFLOW", 0, 3.0620964472587184,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V2", "PRES", 0, 643.98224674544952,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V2", "PRES", 1, 640.33330784118482,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V2", "TEMP", 0, 47.313825123084143,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V2", "TEMP", 1, 47.259601318524403,
     kKij13},
    {"sound-corpus-3", "c10_14_two_nested_recycles_mode3@3", "V2", "TFLOW", 0, 2.5223296120454268,
     kKij13},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L1", "PRES", 1, 895.5891142057071, kKij18},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L1", "TFLOW", 0, 87.50507161942562,
     kWaterSides8},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L2", "PRES", 0, 204.41088579429285, kKij18},
    {"sound-corpus-3", "f05_water_0998_methanol_150C", "L2", "TFLOW", 0, 87.50507161942562,
     kWaterSides8},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L1", "PRES", 1, 895.5629325061147,
     kKij18},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L1", "TFLOW", 0, 87.7682428677419,
     kWaterSides9},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L2", "PRES", 0, 204.43706749388522,
     kKij18},
    {"sound-corpus-3", "f05b_water_09991_methanol_150C", "L2", "TFLOW", 0, 87.7682428677419,
     kWaterSides9},
    {"sound-corpus-3", "h03_C3C4_60_40_30C_SRK_choked_rate", "L1", "PRES", 1, 1891.9556375674235,
     kKij1},
    {"sound-corpus-3", "h03_C3C4_60_40_30C_SRK_choked_rate", "L1", "TFLOW", 0, 195.4404985803277,
     kKij1},
    {"sound-corpus-3", "h03_C3C4_60_40_30C_SRK_choked_rate", "L2", "PRES", 0, 405.39436243257649,
     kKij1},
    {"sound-corpus-3", "h03_C3C4_60_40_30C_SRK_choked_rate", "L2", "TFLOW", 0, 195.4404985803277,
     kKij1},
    {"sound-corpus-3", "v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "IN",
     "TEMP", 0, 43.311044886527043, kKij1},
    {"sound-corpus-3", "v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "IN",
     "TEMP", 1, 43.123998708539204, kKij1},
    {"sound-corpus-3", "v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "LQ",
     "TEMP", 0, 43.053806993454089, kKij1},
    {"sound-corpus-3", "v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "LQ",
     "TEMP", 1, 43.053769221937443, kKij1},
    {"sound-corpus-3", "v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "V",
     "TEMP", 0, 43.048284615215834, kKij1},
    {"sound-corpus-3", "v10_propane0.998_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "V",
     "TEMP", 1, 43.000759395682451, kKij1},
    {"sound-corpus-3", "v10_propane0.99_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "IN",
     "TEMP", 0, 43.822740081564973, kKij1},
    {"sound-corpus-3", "v10_propane0.99_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "IN",
     "TEMP", 1, 43.635897077242987, kKij1},
    {"sound-corpus-3", "v10_propane0.99_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "LQ",
     "TEMP", 0, 43.56568104042492, kKij1},
    {"sound-corpus-3", "v10_propane0.99_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "LQ",
     "TEMP", 1, 43.5656436834592, kKij1},
    {"sound-corpus-3", "v10_propane0.99_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "V",
     "TEMP", 0, 43.560181719950663, kKij1},
    {"sound-corpus-3", "v10_propane0.99_butane_wet_feed_PF_LF0.3_receiver_drum_srk_mode3@3", "V",
     "TEMP", 1, 43.512765996909252, kKij1},
    {"sound-corpus-4", "a11_co2_0.9_ch4_0.1_PF_LF0.5_6000kPag_mode2@2", "L1", "TEMP", 0,
     12.357369678664043, kKij19},
    {"sound-corpus-4", "a11_co2_0.9_ch4_0.1_PF_LF0.5_6000kPag_mode2@2", "L1", "TEMP", 1,
     12.357362288971672, kKij19},
    {"sound-corpus-4", "a11_co2_0.9_ch4_0.1_PF_LF0.5_7000kPag_mode2@2", "L1", "TEMP", 0,
     18.647152032861584, kKij19},
    {"sound-corpus-4", "a11_co2_0.9_ch4_0.1_PF_LF0.5_7000kPag_mode2@2", "L1", "TEMP", 1,
     18.647150918319994, kKij19},
    {"sound-corpus-4", "a11_co2_0.9_ch4_0.1_PF_LF0.5_7200kPag_mode2@2", "L1", "TEMP", 0,
     19.827178244040454, kKij19},
    {"sound-corpus-4", "a11_co2_0.9_ch4_0.1_PF_LF0.5_7200kPag_mode2@2", "L1", "TEMP", 1,
     19.827177947415976, kKij19},
    {"sound-corpus-4", "a11_lng_PF_LF0.5_3500kPag_mode2@2", "L1", "TEMP", 0, -82.682011129943589,
     kKij20},
    {"sound-corpus-4", "a11_lng_PF_LF0.5_3500kPag_mode2@2", "L1", "TEMP", 1, -82.68199598551189,
     kKij20},
    {"sound-corpus-4", "a11_lng_TF_LF1_-160C_bubbleP_mode2@2", "L1", "PRES", 0, 31.107810097482016,
     kKij20},
    {"sound-corpus-4", "a11_lng_TF_LF1_-160C_bubbleP_mode2@2", "L1", "TEMP", 1, -160.02850681759162,
     kKij20},
    {"sound-corpus-4", "a11_natgas_PF_LF0.9_5000kPag_mode2@2", "L1", "TEMP", 0, -70.483748726077749,
     kKij8},
    {"sound-corpus-4", "a11_natgas_PF_LF0.9_5000kPag_mode2@2", "L1", "TEMP", 1, -70.48375023790453,
     kKij8},
    {"sound-corpus-4", "a11_natgas_PF_LF0.9_7000kPag_mode2@2", "L1", "TEMP", 0, -56.064190859089081,
     kKij8},
    {"sound-corpus-4", "a11_natgas_PF_LF0.9_7000kPag_mode2@2", "L1", "TEMP", 1, -56.064191085052641,
     kKij8},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "G", "LF", 0,
     0.2669601872664094, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "G", "LF", 1,
     0.2669601872716063, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "IN", "PRES", 0,
     485.91251752310325, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "IN", "PRES", 1,
     484.23659788695545, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "O", "PRES", 0,
     484.149108270572, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "O", "PRES", 1,
     482.48078599977606, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "LF", 0, 1.0,
     kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "LF", 1, 1.0,
     kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "PRES", 0,
     484.2365976584109, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "PRES", 1,
     484.2364325193565, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "G", "LF", 0,
     0.2669601872664094, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "G", "LF", 1,
     0.2669601872716063, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "IN", "PRES", 0,
     485.91251752310325, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "IN", "PRES", 1,
     484.23659788695545, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "O", "PRES", 0,
     484.149108270572, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "O", "PRES", 1,
     482.48078599977606, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "LF", 0, 1.0,
     kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "LF", 1, 1.0,
     kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "PRES", 0,
     484.2365976584109, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "PRES", 1,
     484.2364325193565, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "G", "PRES", 0, 786.3049540615763,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "G", "TEMP", 0, 36.370616888164534,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "G", "TEMP", 1, 36.184900469528884,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "G", "TFLOW", 0, 5.033454304219863,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "GS", "PRES", 0, 879.0624102462709,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "GS", "PRES", 1, 846.295357920066,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "GS", "TEMP", 1, 39.837514152132258,
     kKij22},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "HC", "PRES", 0, 846.295357920066,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "HC", "PRES", 1, 846.295357920066,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "M", "LF", 0, 0.37101256205115984,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "M", "LF", 1, 0.37082872761812724,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "M", "PRES", 0, 846.295357920066,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "M", "PRES", 1, 791.4614756991602,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "M", "TEMP", 0, 36.66535473597236,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "M", "TEMP", 1, 36.39680125550285,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "O", "LF", 0, 2.194356364610601e-05,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "O", "LF", 1, 0.0, kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "O", "PRES", 0, 791.4614756991665,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "O", "PRES", 1, 791.4614756991665,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "O", "TEMP", 0, 36.3817877153931,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "O", "TEMP", 1, 36.381787726797086,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "Q", "PRES", 0, 791.4564193091961,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "Q", "PRES", 1, 791.314129219868,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "Q", "TEMP", 0, 36.38107425649167,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "Q", "TEMP", 1, 36.38110846390032,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "Q", "TFLOW", 0, 2.9665456655330216,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "WA", "PRES", 0, 846.4383814994948,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_sep3_damp_0.1_mode3@3", "WA", "PRES", 1, 846.295357920066,
     kWaterSides13},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "G", "LF", 0,
     0.1393620964394965, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "G", "LF", 1,
     0.1393620964402967, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "IN", "PRES", 0,
     486.025857504174, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "IN", "PRES", 1,
     484.65026258750385, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "O", "PRES", 0,
     484.58336599712203, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "O", "PRES", 1,
     483.2103910250769, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "O", "TEMP", 0,
     40.000790974573476, kKij23},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "O", "TEMP", 1,
     40.001545180906021, kKij23},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "O", "TFLOW", 0,
     9.99038421614522, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "Q", "PRES", 0,
     484.65026253430284, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "Q", "PRES", 1,
     484.6501971648471, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "Q", "TEMP", 0,
     40.00207461207009, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "Q", "TEMP", 1,
     40.00207462763029, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_tol_0.98_w0.01_co2_0.01_40C_mode3@3", "Q", "TFLOW", 0,
     0.009615442690118575, kWaterSides14},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "G", "PRES", 0, 479.93521873943814,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "G", "TFLOW", 0,
     0.10553479455856342, kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "IN", "LF", 0, 0.9894810908689357,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "IN", "LF", 1, 0.9894653360020783,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "IN", "PRES", 0, 487.7366021344293,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "IN", "PRES", 1, 484.15867860751814,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "O", "PRES", 0, 484.1585066078504,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "O", "PRES", 1, 484.15239767099723,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "O", "TFLOW", 0,
     0.44137065892718086, kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "Q", "PRES", 0, 484.1074362266365,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "Q", "PRES", 1, 482.9447867565196,
     kWaterSides17},
    {"sound-corpus-4", "a11_tp3_w0.98_c6_0.01_c1_0.01_mode3@3", "Q", "TFLOW", 0, 9.453094246577185,
     kWaterSides17},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_Direct_mode3@3", "L1", "LF", 0,
     0.041753371480828118, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_Direct_mode3@3", "L1", "LF", 1,
     0.091282019800230402, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_Direct_mode3@3", "L1", "PRES", 1,
     5806.1494897782368, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_Direct_mode3@3", "L1", "TEMP", 1,
     23.896959278305189, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_NTU_mode3@3", "L1", "LF", 0,
     0.041753371480828118, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_NTU_mode3@3", "L1", "LF", 1,
     0.091282019800230402, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_NTU_mode3@3", "L1", "PRES", 1,
     5806.1494897782368, kKij24},
    {"sound-corpus-4", "a11_wet_gas_10km_U2_ground5C_dewpoint_NTU_mode3@3", "L1", "TEMP", 1,
     23.896959278305189, kKij24},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L1", "TEMP", 1, 59.624914062299183,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L2", "LF", 0, 0.3676664146833038,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L2", "LF", 1, 0.36766641475179268,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L2", "TEMP", 0, 59.624914060968194,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L2", "TEMP", 1, 59.624914060151013,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L3", "TEMP", 0, 59.624902501604879,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L3", "TEMP", 1, 59.633185264743304,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L4", "LF", 0, 0.70737258123872804,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L4", "LF", 1, 0.70723657669260076,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L4", "PRES", 0, 300.29198151375124,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L4", "TEMP", 0, 20.732806116140068,
     kKij1},
    {"sound-corpus-4", "c01_c3c4_drum_liquid_valve_5m_below@3", "L4", "TEMP", 1, 20.710057057400149,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L1", "TEMP", 1, 59.624914062299183,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L2", "LF", 0, 0.3676664146833038,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L2", "LF", 1, 0.36766641475179268,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L2", "TEMP", 0, 59.624914060968194,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L2", "TEMP", 1, 59.624914060151013,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L3", "TEMP", 0, 59.624902501604879,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L3", "TEMP", 1, 59.623232315207133,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L4", "LF", 0, 0.70737258123872804,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L4", "LF", 1, 0.70723657669260076,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L4", "PRES", 0, 300.29198151375124,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L4", "TEMP", 0, 20.732806116140068,
     kKij1},
    {"sound-corpus-4", "c02_c3c4_drum_liquid_valve_1m_above@3", "L4", "TEMP", 1, 20.710057057400149,
     kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L1", "TEMP", 1,
     59.624914062299183, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L2", "LF", 0,
     0.36766641468330291, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L2", "LF", 1,
     0.36766641475179274, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L2", "TEMP", 0,
     59.624914060968194, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L2", "TEMP", 1,
     59.624914060151013, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L3", "TEMP", 0,
     59.624902501604879, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L3", "TEMP", 1,
     59.624895904491041, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L4", "LF", 0,
     0.90325004220769656, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L4", "LF", 1,
     0.90322938052043189, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L4", "TEMP", 0,
     48.813203915101496, kKij1},
    {"sound-corpus-4", "c04_c3c4_drum_liquid_valve_level_2cases@3", "L4", "TEMP", 1,
     48.810694749794266, kKij1},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "LQ",
     "TFLOW", 0, 2.3159069979443125, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "V1",
     "TFLOW", 0, 0.6840854669597369, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "X1", "LF",
     0, 0.7812648287741278, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "X1", "LF",
     1, 0.77355934130373, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "X1",
     "PRES", 0, 40.23628229145588, kWaterSides15},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "G", "TFLOW", 0,
     4.993132479626884, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "IN", "LF", 0,
     0.0013730413413729457, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "IN", "LF", 1,
     0.0013734022762960062, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "IN", "PRES", 0,
     2515.7256863768594, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "IN", "PRES", 1,
     2504.5826911786326, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "LQ", "PRES", 0,
     2504.5826820859606, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "LQ", "PRES", 1,
     2504.573943835073, kWaterSides18},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "LQ", "TFLOW", 0,
     0.0068675185129058805, kWaterSides18},
    {"sound-corpus-4", "c11_10b_fuel_gas_ko_drum_traces_1e-6_1e-7_mode3@3", "IN", "PRES", 0,
     2512.8931522081684, kKij27},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "AQ", "PRES", 0,
     3972.5483207562088, kKij28},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "AQ", "PRES", 1,
     3970.8113951866567, kKij28},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "C", "LF", 0,
     0.16606175937798634, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "C", "LF", 1,
     0.166056390392509, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "C", "PRES", 0,
     3885.839005226003, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "C", "PRES", 1,
     3851.4650058959155, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "C", "TEMP", 0,
     35.73117051130879, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "C", "TEMP", 1,
     35.61999196259001, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "G", "PRES", 1,
     3970.8113951866567, kKij28},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "G", "TEMP", 1,
     49.881345408678953, kKij28},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "GV", "PRES", 0,
     3844.65212912774, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "GV", "PRES", 1,
     3816.85660242488, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "GV", "TEMP", 0,
     35.595761244606365, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "GV", "TEMP", 1,
     35.47108090916606, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "GV", "TFLOW", 0,
     10.007332745097028, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "LQ", "PRES", 0,
     3851.432160858941, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "LQ", "PRES", 1,
     3849.6813799402657, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "LQ", "TEMP", 0,
     35.60261064307639, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "LQ", "TEMP", 1,
     35.603040568260724, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "LQ", "TFLOW", 0,
     1.9926672140210406, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "M", "LF", 0,
     0.165151410695009, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "M", "LF", 1,
     0.16514393974019168, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "M", "PRES", 0,
     3970.8113951866567, kKij28},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "M", "PRES", 1,
     3935.839005226003, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "M", "TEMP", 0,
     45.167878551523415, kWaterSides19},
    {"sound-corpus-4", "c11_12_water_into_sour_gas_cooler_drum_mode3@3", "M", "TEMP", 1,
     45.05992325916452, kWaterSides19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "IN", "PRES", 0,
     9001.3202640633881, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "IN", "PRES", 1,
     8995.6710044052852, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "LQ", "LF", 1,
     0.99977098468345504, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "LQ", "PRES", 0,
     5988.9556964777394, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "LQ", "PRES", 1,
     5983.6715609572193, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "LQ", "TEMP", 0,
     4.8463779235528932, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "LQ", "TEMP", 1,
     4.8329355406765444, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "LQ", "TFLOW", 0,
     19.185089738583734, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "V", "LF", 0, 0,
     kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "V", "LF", 1, 0,
     kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "V", "PRES", 0,
     5985.2314372100627, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "V", "TEMP", 0,
     4.8411358470499977, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "V", "TEMP", 1,
     4.8891347322295928, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "V", "TFLOW", 0,
     0.81491037631925334, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "X", "LF", 0,
     0.9606998718193559, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "X", "LF", 1,
     0.95981305867112299, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "X", "PRES", 0,
     5995.6710044052861, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "X", "PRES", 1,
     5989.2745643566413, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "X", "TEMP", 0,
     4.89672986526665, kKij19},
    {"sound-corpus-4", "c11_14_co2_0.9_ch4_0.1_letdown_drum_6000kPag_mode3@3", "X", "TEMP", 1,
     4.8626844307065085, kKij19},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "IN", "PRES", 0,
     800.75703466619666, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "IN", "PRES", 1,
     799.73725328676289, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "LQ", "PRES", 0,
     7.3751181176901115, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "LQ", "PRES", 1,
     6.4224282361461613, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "LQ", "TEMP", 0,
     -159.59769057469208, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "LQ", "TEMP", 1,
     -159.59729472366857, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "LQ", "TFLOW", 0,
     38.712867351940439, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "V", "PRES", 0,
     5.2311524730355989, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "V", "TEMP", 0,
     -159.59750864640651, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "V", "TEMP", 1,
     -159.60245957819748, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "V", "TFLOW", 0,
     1.2871327041623846, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "X", "LF", 0,
     0.97447733170836592, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "X", "LF", 1,
     0.96942557744137214, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "X", "PRES", 0,
     14.737253286762943, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "X", "PRES", 1,
     7.4975400513328001, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "X", "TEMP", 0,
     -158.55979811183323, kKij20},
    {"sound-corpus-4", "c11_15_lng_n2_1e-3_letdown_storage_drum_mode3@3", "X", "TEMP", 1,
     -159.34578796852429, kKij20},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "H1", "LF", 0,
     0.88739151573316133, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "H1", "LF", 1,
     0.88206097395813743, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "H1", "PRES", 0,
     466.29942511757775, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "H1", "PRES", 1,
     453.90079631579567, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "H1", "TEMP", 0,
     36.761328776144524, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "H1", "TEMP", 1,
     36.0231187518512, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "IN", "PRES", 0,
     1140.9087934150555, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "IN", "PRES", 1,
     1139.717761775554, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1", "PRES", 0,
     1139.5969616103146, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1", "PRES", 1,
     1137.4341578454159, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1", "TEMP", 0,
     18.891759209964391, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1", "TEMP", 1,
     18.892290106327437, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1B", "PRES", 0,
     518.46638173432439, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1B", "PRES", 1,
     516.29942511757781, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1B", "TEMP", 0,
     19.040029212315858, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L1B", "TEMP", 1,
     19.040531220988782, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L2", "PRES", 0,
     453.80417142604585, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L2", "PRES", 1,
     452.07296324213286, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L2", "TEMP", 0,
     35.855537788323318, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L2", "TEMP", 1,
     35.85574326820921, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "L2", "TFLOW", 0,
     9.6894520618206457, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "PL", "PRES", 0,
     1190.0971956163289, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "PL", "PRES", 1,
     1189.2420352835286, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "PL", "TEMP", 0,
     36.512126305645211, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "PL", "TEMP", 1,
     36.512242101073696, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "PL", "TFLOW", 0,
     6.6894520617435242, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RB", "PRES", 0,
     1190.0971956163289, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RB", "PRES", 1,
     1189.905721020983, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RB", "TEMP", 0,
     36.512126305645211, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RB", "TEMP", 1,
     36.512152234744349, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RC", "PRES", 0,
     1139.905721020983, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RC", "PRES", 1,
     1139.7177617755542, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RC", "TEMP", 0,
     1.9017228150131587, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "RC", "TEMP", 1,
     1.9017907820424966, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "S2", "PRES", 0,
     1191.8255780189795, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "S2", "PRES", 1,
     1190.0971956163289, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "S2", "TEMP", 0,
     36.511892201129228, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "S2", "TEMP", 1,
     36.512126305645211, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "S2", "TFLOW", 0,
     9.6894520618206457, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V1", "PRES", 0,
     1134.2875108572218, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V1", "TEMP", 0,
     18.893062801752023, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V1", "TEMP", 1,
     18.891861552799753, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V2", "PRES", 0,
     451.03887135545835, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V2", "TEMP", 0,
     35.854466081529779, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V2", "TEMP", 1,
     35.836526771644913, kKij29},
    {"sound-corpus-4", "c11_17_recycle_pump_cooler_c3_ic4_c5_mode3@3", "V2", "TFLOW", 0,
     1.3105479383113547, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "H1", "LF",
     0, 0.88739151474887967, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "H1", "LF",
     1, 0.88206097269008199, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "H1",
     "PRES", 0, 466.29942521811881, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "H1",
     "PRES", 1, 453.90079631623934, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "H1",
     "TEMP", 0, 36.761328810671671, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "H1",
     "TEMP", 1, 36.023118787405963, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "IN",
     "PRES", 0, 1140.9087934150564, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "IN",
     "PRES", 1, 1139.7177617755551, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1",
     "PRES", 0, 1139.5969616103202, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1",
     "PRES", 1, 1137.4341578455005, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1",
     "TEMP", 0, 18.891759209964334, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1",
     "TEMP", 1, 18.892290106326755, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1B",
     "PRES", 0, 518.46638183478683, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1B",
     "PRES", 1, 516.29942521811881, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1B",
     "TEMP", 0, 19.040029212769412, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L1B",
     "TEMP", 1, 19.040531221442052, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L2",
     "PRES", 0, 453.8041714264956, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L2",
     "PRES", 1, 452.07296324269487, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L2",
     "TEMP", 0, 35.855537788323034, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L2",
     "TEMP", 1, 35.855743268208982, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "L2",
     "TFLOW", 0, 9.6894520614792867, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "PL",
     "PRES", 0, 1190.0971956163301, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "PL",
     "PRES", 1, 1189.2420352835911, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "PL",
     "TEMP", 0, 36.512126305644358, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "PL",
     "TEMP", 1, 36.512242101072957, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "PL",
     "TFLOW", 0, 6.6894520614782591, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RB",
     "PRES", 0, 1190.0971956163301, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RB",
     "PRES", 1, 1189.9057210209839, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RB",
     "TEMP", 0, 36.512126305644358, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RB",
     "TEMP", 1, 36.512152234743724, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RC",
     "PRES", 0, 1139.9057210209839, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RC",
     "PRES", 1, 1139.7177617755551, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RC",
     "TEMP", 0, 1.9017228150124197, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "RC",
     "TEMP", 1, 1.9017907820418145, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "S2",
     "PRES", 0, 1191.8255780188686, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "S2",
     "PRES", 1, 1190.0971956163301, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "S2",
     "TEMP", 0, 36.511892201128489, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "S2",
     "TEMP", 1, 36.512126305644358, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "S2",
     "TFLOW", 0, 9.6894520614792867, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V1",
     "PRES", 0, 1134.287510857223, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V1",
     "TEMP", 0, 18.893062801839221, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V1",
     "TEMP", 1, 18.891861552798957, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V2",
     "PRES", 0, 451.03887135587473, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V2",
     "TEMP", 0, 35.854466081529495, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V2",
     "TEMP", 1, 35.836526771644685, kKij29},
    {"sound-corpus-4", "c11_17b_recycle_pump_cooler_c3_ic4_c5_tol1e-8_miter500_mode3@3", "V2",
     "TFLOW", 0, 1.3105479385224725, kKij29},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "H", "LF", 0,
     0.6298275176890189, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "H", "LF", 1,
     0.62718001337351814, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "H", "PRES", 0,
     1456.5696222239305, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "H", "PRES", 1,
     1445.5042513965334, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "H", "TEMP", 0,
     71.774878671147292, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "H", "TEMP", 1,
     71.460310187338393, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "IN", "PRES", 0,
     1508.4132206599625, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "IN", "PRES", 1,
     1506.5696222239305, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L1", "PRES", 0,
     1445.4573002189088, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L1", "PRES", 1,
     1444.6284297959169, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L1", "TEMP", 0,
     71.390229693956769, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L1", "TEMP", 1,
     71.389698503535328, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L1", "TFLOW", 0,
     6.2657911656224812, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L2", "PRES", 0,
     495.31967710661428, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L2", "PRES", 1,
     494.94361443627633, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L2", "TEMP", 0,
     33.937328269560737, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L2", "TEMP", 1,
     33.93734486477814, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "L2", "TFLOW", 0,
     4.3048031608282145, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V1", "PRES", 0,
     1442.7624349115101, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V1", "TEMP", 0,
     71.384884037690426, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V1", "TEMP", 1,
     71.339478010738446, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V1", "TFLOW", 0,
     3.7342088306692065, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V2", "PRES", 0,
     492.45738904240818, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V2", "TEMP", 0,
     33.934458013572225, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V2", "TEMP", 1,
     33.890902281544072, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "V2", "TFLOW", 0,
     1.9609880036366567, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "LF", 0,
     0.69140262765579164, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "LF", 1,
     0.68804049695611202, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "PRES", 0,
     504.42416909833526, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "PRES", 1,
     495.33926939061269, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "TEMP", 0,
     34.616651390762343, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "TEMP", 1,
     34.094529539652854, kKij1},
    {"sound-corpus-4", "c11_18_partD_c3c4_heater_drum_letdown_drum_mode3@3", "X2", "TFLOW", 0,
     6.2657911656224812, kKij1},
    {"sound-corpus-4", "d11s1_TP_co2_c3_0C_1200kPag_mode2@2", "L1", "LF", 0, 0.29881203965377667,
     kKij30},
    {"sound-corpus-4", "d11s1_TP_co2_c3_0C_1200kPag_mode2@2", "L1", "LF", 1, 0.29881203965377667,
     kKij30},
    {"sound-corpus-4", "d11s2_PF_c1c3c4_LF0.3_1500kPag_mode2@2", "L1", "TEMP", 0, 53.05894697816268,
     kKij7},
    {"sound-corpus-4", "d11s2_PF_c1c3c4_LF0.3_1500kPag_mode2@2", "L1", "TEMP", 1,
     53.058946482006377, kKij7},
    {"sound-corpus-4", "d11s3_TF_c2c4_LF0_dewP_30C_mode2@2", "L1", "LF", 1, 0.089191906760357167,
     kKij31},
    {"sound-corpus-4", "d11s3_TF_c2c4_LF0_dewP_30C_mode2@2", "L1", "PRES", 0, 597.17300777319326,
     kKij31},
    {"sound-corpus-4", "d11s3_TF_c2c4_LF0_dewP_30C_mode2@2", "L1", "TEMP", 1, 56.219751859077121,
     kKij31},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L1", "PRES", 1, 24786.949963015195,
     kWaterSides20},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L1", "TFLOW", 0, 1040.0690705657553,
     kWaterSides20},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L2", "PRES", 0, 210.40003698480464,
     kWaterSides20},
    {"sound-corpus-4", "e_w_CH4_0.001_200C_SRK", "L2", "TFLOW", 0, 1040.0690705657553,
     kWaterSides20},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L1", "PRES", 1, 24762.71410680705, kWaterSides21},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L1", "TFLOW", 0, 1221.3591212508957,
     kWaterSides21},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L2", "PRES", 0, 234.6358931929504, kWaterSides21},
    {"sound-corpus-4", "e_w_CO2_0.001_40C_SRK", "L2", "TFLOW", 0, 1221.3591212508957,
     kWaterSides21},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L1", "TFLOW", 0, 1192.8001583691735, kKij18},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L2", "PRES", 0, 234.3732100561802, kKij18},
    {"sound-corpus-4", "e_w_MeOH_0.001_120C_SRK", "L2", "TFLOW", 0, 1192.8001583691735, kKij18},
    {"sound-corpus", "c15b_separator_two_feeds_three_outlets_mode3@3", "WAT", "PRES", 1,
     509.5662702531631, kWaterSides3},
    {"sound-corpus-3", "a2_water0.9991_ch4_PF_LF0.5_1000kPag_srk@2", "L1", "TEMP", 0,
     184.1614363224419, kWaterSides6},
    {"sound-corpus-3", "a2_water0.9991_ch4_PF_LF0.5_1000kPag_srk@2", "L1", "TEMP", 1,
     184.16143632244626, kWaterSides6},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "G", "LF", 0, 0.9971431393361656,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "G", "LF", 1, 0.9971431393347081,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "G", "PRES", 0, 480.0,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "G", "TEMP", 1, 30.00364493147373,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "IN", "PRES", 0,
     488.1544701913496, kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "IN", "PRES", 1,
     486.47845984782106, kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "O", "PRES", 0,
     486.39124825632956, kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "O", "PRES", 1,
     484.72275296993286, kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "O", "TFLOW", 0, 9.98019758131499,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "Q", "PRES", 0, 486.4784596229658,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "Q", "PRES", 1, 486.4782958239726,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "Q", "TEMP", 0, 30.00208349233253,
     kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "Q", "TEMP", 1,
     30.002083530337075, kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.9899_w0.01_c1_1e-4_mode3@3", "Q", "TFLOW", 0,
     0.019802079156637894, kWaterSides10},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "O", "TFLOW", 0,
     9.980035805494442, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "TEMP", 0,
     30.00159989373651, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "TEMP", 1,
     30.001599933323803, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_1E-100_mode3@3", "Q", "TFLOW", 0,
     0.019963855001615953, kWaterSides11},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "O", "TFLOW", 0,
     9.980035805494442, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "TEMP", 0,
     30.00159989373651, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "TEMP", 1,
     30.001599933323803, kWaterSides12},
    {"sound-corpus-4", "a11_tp3_c6_0.98_w0.01_c1_0.01_damp_default_mode3@3", "Q", "TFLOW", 0,
     0.019963855001615953, kWaterSides12},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "L0",
     "PRES", 0, 1370.412412640159, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "L0",
     "PRES", 1, 1370.2362822914558, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "LQ",
     "PRES", 0, 23.207054199080464, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "LQ",
     "PRES", 1, 23.100046660645358, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "V1",
     "PRES", 0, 19.627327862369114, kWaterSides15},
    {"sound-corpus-4", "c11_07b_ammonia0.998_water0.002_letdown_evaporator_srk_mode3@3", "X1",
     "PRES", 1, 23.21157934335399, kWaterSides15},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "CN", "TEMP", 0,
     184.24662502873036, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "CN", "TEMP", 1,
     184.22805461834088, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "FS", "PRES", 0,
     100.04570194312191, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "FS", "TEMP", 0,
     120.45232127808117, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "FS", "TEMP", 1,
     120.4514680706385, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "FS", "TFLOW", 0,
     1.2387171678229754, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "LC", "PRES", 0,
     104.58718247251353, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "LC", "PRES", 1,
     104.24094893618765, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "LC", "TEMP", 0,
     120.45234854913701, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "LC", "TEMP", 1,
     120.45241846117568, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "LC", "TFLOW", 0,
     8.761283258200592, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "X", "LF", 0,
     0.8788097884618151, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "X", "LF", 1,
     0.877397072280438, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "X", "PRES", 0,
     109.97199374865275, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "X", "PRES", 1,
     104.72546841211295, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "X", "TEMP", 0,
     121.978206004414, kWaterSides16},
    {"sound-corpus-4", "c11_09_condensate_flash_tank_10_to_1barg_srkH_mode3@3", "X", "TEMP", 1,
     121.17553348073488, kWaterSides16},
    {"sound-corpus-4", "c11_10_fuel_gas_ko_drum_heavy_traces_mode3@3", "G", "PRES", 0,
     2500.6165661108216, kWaterSides18},
};

// --- expected.json: objects, arrays, strings and numbers are all it holds ---
// ctest runs each test in a process of its own: the reader moves what it built rather than
// copying it.

struct Json {
    std::variant<double, std::string, std::vector<Json>, std::map<std::string, Json>> v;
    const Json& operator[](const std::string& key) const {
        return std::get<std::map<std::string, Json>>(v).at(key);
    }
    const std::map<std::string, Json>& Object() const {
        return std::get<std::map<std::string, Json>>(v);
    }
    const std::vector<Json>& Array() const { return std::get<std::vector<Json>>(v); }
    double Number() const { return std::get<double>(v); }
    const std::string& Text() const { return std::get<std::string>(v); }
    bool Has(const std::string& key) const { return Object().count(key) != 0; }
};

class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    Json Read() {
        Json j = Value();
        Skip();
        if (at_ != s_.size()) throw std::runtime_error("text after the value");
        return j;
    }
    // The keys of the outer object, in order, its values passed over unread: all that naming
    // the tests needs, in every process of the binary.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        Expect('{');
        Skip();
        if (at_ < s_.size() && s_[at_] == '}') return keys;
        for (;;) {
            keys.push_back(String());
            Expect(':');
            PassValue();
            Skip();
            if (at_ >= s_.size()) throw std::runtime_error("unexpected end");
            if (s_[at_++] == '}') return keys;
        }
    }

  private:
    // Past one value: a string, or everything up to the bracket that closes the one it opens,
    // or a number.
    void PassValue() {
        Skip();
        const char* p = s_.c_str() + at_;
        const char* const end = s_.c_str() + s_.size();
        int depth = 0;
        do {
            if (p >= end) throw std::runtime_error("unexpected end");
            const char c = *p++;
            if (c == '"') {
                while (p < end && *p != '"') p += *p == '\\' ? 2 : 1;
                ++p;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                --depth;
            } else if (depth == 0) {
                while (p < end && *p != ',' && *p != '}' && *p != ']' &&
                       !std::isspace(static_cast<unsigned char>(*p)))
                    ++p;
            }
        } while (depth > 0);
        at_ = static_cast<size_t>(p - s_.c_str());
    }
    void Skip() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
    }
    void Expect(char c) {
        Skip();
        if (at_ >= s_.size() || s_[at_] != c) throw std::runtime_error(std::string("no ") + c);
        ++at_;
    }
    std::string String() {
        Expect('"');
        std::string out;
        while (at_ < s_.size() && s_[at_] != '"') {
            if (s_[at_] == '\\') ++at_;  // the corpus's names hold no escapes but \" and \\.
            out += s_[at_++];
        }
        Expect('"');
        return out;
    }
    Json Value() {
        Skip();
        if (at_ >= s_.size()) throw std::runtime_error("unexpected end");
        const char c = s_[at_];
        if (c == '{') {
            ++at_;
            std::map<std::string, Json> m;
            Skip();
            if (s_[at_] == '}') return ++at_, Json{std::move(m)};
            for (;;) {
                std::string key = String();
                Expect(':');
                m.emplace(std::move(key), Value());
                Skip();
                if (s_[at_++] == '}') return Json{std::move(m)};
            }
        }
        if (c == '[') {
            ++at_;
            std::vector<Json> a;
            Skip();
            if (s_[at_] == ']') return ++at_, Json{std::move(a)};
            for (;;) {
                a.push_back(Value());
                Skip();
                if (s_[at_++] == ']') return Json{std::move(a)};
            }
        }
        if (c == '"') return Json{String()};
        const char* from = s_.c_str() + at_;
        char* end = nullptr;
        const double d = std::strtod(from, &end);
        if (end == from) throw std::runtime_error("no value");
        at_ += static_cast<size_t>(end - from);
        return Json{d};
    }
    const std::string& s_;
    size_t at_ = 0;
};

const Json& Expected(const std::string& corpus) {
    static std::map<std::string, Json> read;
    auto it = read.find(corpus);
    if (it == read.end())
        it = read.emplace(corpus,
                          JsonReader(ReadText(CorpusFolder(corpus) + "expected.json")).Read())
                 .first;
    return it->second;
}

// A run of one corpus: the corpus's folder name and the key of its expected.json.
struct CorpusRun {
    std::string corpus;
    std::string key;
};

void PrintTo(const CorpusRun& run, std::ostream* os) {
    *os << run.corpus << "/" << run.key;
}

// The runs, named from the keys alone: a test reads the figures of its own corpus only.
std::vector<CorpusRun> Runs() {
    std::vector<CorpusRun> runs;
    for (const std::string& corpus : kCorpora) {
        const std::string text = ReadText(CorpusFolder(corpus) + "expected.json");
        std::vector<std::string> keys = JsonReader(text).Keys();
        std::sort(keys.begin(), keys.end());
        for (std::string& key : keys) runs.push_back({corpus, std::move(key)});
    }
    return runs;
}

// --- the solved project: the \PIPE items the corpus holds figures of ---

// The items of one record line: "a",1,"b c",2.5 gives a, 1, b c, 2.5.
std::vector<std::string> Items(const std::string& line) {
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            items.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    items.push_back(cur);
    return items;
}

// Per line name, per field, the numbers as the solved project holds them: TFLOW its calculated
// flow (the item after the input text), PRES, TEMP and LF inlet and outlet.
using LineFigures = std::map<std::string, std::map<std::string, std::vector<double>>>;

LineFigures SolvedFigures(const std::string& path) {
    std::map<std::string, std::string> names;  // record index -> name
    std::map<std::string, std::map<std::string, std::vector<double>>> byIndex;
    const std::string text = ReadText(path);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("\"\\PIPE\",", 0) != 0) continue;
        const std::vector<std::string> it = Items(line);
        if (it.size() < 4) continue;
        const std::string& key = it[2];
        if (key == "NAME") {
            names[it[1]] = it[3];
        } else if (key == "TFLOW" && it.size() > 4) {
            byIndex[it[1]][key] = {std::strtod(it[4].c_str(), nullptr)};
        } else if ((key == "PRES" || key == "TEMP" || key == "LF") && it.size() > 4) {
            byIndex[it[1]][key] = {std::strtod(it[3].c_str(), nullptr),
                                   std::strtod(it[4].c_str(), nullptr)};
        }
    }
    LineFigures out;
    for (auto& [index, figures] : byIndex)
        if (names.count(index)) out[names[index]] = std::move(figures);
    return out;
}

const Moved* MovedFigure(const CorpusRun& run, const std::string& line, const std::string& field,
                         int end) {
    for (const Moved& m : kMoved)
        if (run.corpus == m.corpus && run.key == m.run && line == m.line && field == m.field &&
            end == m.end)
            return &m;
    return nullptr;
}

std::string TestName(const std::string& key) {
    std::string name = key;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// The test's name: the key, with the later corpora's marked.
std::string RunName(const CorpusRun& run) {
    return (run.corpus == kCorpora.front() ? "" : TestName(run.corpus) + "_") + TestName(run.key);
}

class SoundCorpusTest : public ::testing::TestWithParam<CorpusRun> {};

TEST_P(SoundCorpusTest, RunsCleanAndKeepsItsFigures) {
    const CorpusRun& corpusRun = GetParam();
    const std::string& key = corpusRun.key;
    const Json& run = Expected(corpusRun.corpus)[key];
    const std::string file = run["file"].Text();
    const int mode = static_cast<int>(run["mode"].Number());
    const std::string project = CorpusFolder(corpusRun.corpus) + file;

    const e2e::ToolRun r =
        RunTool(project, "--mode " + std::to_string(mode), "corpus_" + RunName(corpusRun));
    // With the shipped propane / n-butane coefficient these loops of two C3/C4
    // drums leave a drum's mole balance open by 0.01 to 0.16 %. They run mode 2 on the line
    // flows their files hold, solved with no coefficient, and a balance changes no flow: drum
    // D1 of the first now splits 0.6534 of its 10.90 t/h to vapour while its vapour line holds
    // 6.896 t/h (0.6325), and the second's 0.3734 against 0.3699; no phase is small there
    // (docs/MAINTAINING.md, "Known faults"). The report says so; held here as they end, so
    // that a mend shows as a change.
    static const std::set<std::string> kBalanceLeftOpen = {
        "c02_c3c4_drum_cooler_drum_liquid_recycle_SRK@2",
        "a11_c11_18_solved_without_FSTEP_mode2@2"};
    if (kBalanceLeftOpen.count(key) != 0) {
        EXPECT_EQ(r.exitCode, 1) << key << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find("error lines"), std::string::npos);
        const std::string report = ReadText(r.dir + "/resultm.rtf");
        EXPECT_NE(report.find("mole balance"), std::string::npos) << key;
        // The report names the cause: the drum's outlet lines against its split.
        EXPECT_NE(report.find("outlet lines hold flows that send"), std::string::npos) << key;
        return;
    }
    ASSERT_EQ(r.exitCode, 0) << key << "\n"
                             << r.out << r.err << "\nRun log:\n"
                             << ReadText(r.dir + "/runlog.txt");

    const std::string stem = file.substr(0, file.size() - 4);
    const std::string solved = r.dir + "/" + stem + ".solved.hnx";
    // What the balance's flashes gave each line end, they give again.
    if (mode != 1)
        for (const std::string& off : e2e::LineEndsAgainstTheirFlashes(solved))
            ADD_FAILURE() << key << ": " << off;
    const LineFigures got = SolvedFigures(solved);
    const auto& lines = run["lines"].Object();
    double largestFlow = 0;
    for (const auto& [name, figures] : lines)
        largestFlow = std::max(largestFlow, std::fabs(figures["TFLOW"].Number()));

    for (const auto& [name, figures] : lines) {
        const auto line = got.find(name);
        ASSERT_NE(line, got.end()) << key << ": line " << name << " missing";
        for (const auto& [field, value] : figures.Object()) {
            const bool isFlow = field == "TFLOW";
            const int ends = isFlow ? 1 : 2;
            const auto have = line->second.find(field);
            ASSERT_NE(have, line->second.end()) << key << ": " << name << " has no " << field;
            ASSERT_EQ(have->second.size(), static_cast<size_t>(ends));
            for (int end = 0; end < ends; ++end) {
                double expected = isFlow ? value.Number() : value.Array()[end].Number();
                const Moved* moved = MovedFigure(corpusRun, name, field, end);
                if (moved) expected = moved->now;
                double tol = kTempAbs;
                if (isFlow)
                    tol = std::max(kFlowRel * std::fabs(expected), kFlowFloor * largestFlow);
                else if (field == "PRES")
                    tol = kPresAbs + kPresRel * std::fabs(expected);
                else if (field == "LF")
                    tol = kLiquidFractionAbs;
                EXPECT_NEAR(have->second[end], expected, tol)
                    << key << ": line " << name << " " << field
                    << (isFlow ? ""
                        : end  ? " out"
                               : " in")
                    << (moved ? std::string(" (moved: ") + moved->why + ")" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SoundCorpusTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<CorpusRun>& p) {
                             return RunName(p.param);
                         });

// Every row of kMoved names a figure its corpus holds, and says why.
TEST(SoundCorpusMovedTest, EveryMovedFigureIsOfTheCorpusAndSaysWhy) {
    for (const Moved& m : kMoved) {
        ASSERT_NE(std::find(kCorpora.begin(), kCorpora.end(), m.corpus), kCorpora.end())
            << m.corpus;
        ASSERT_TRUE(Expected(m.corpus).Has(m.run)) << m.run;
        const Json& lines = Expected(m.corpus)[m.run]["lines"];
        ASSERT_TRUE(lines.Has(m.line)) << m.run << " " << m.line;
        EXPECT_TRUE(lines[m.line].Has(m.field)) << m.run << " " << m.line << " " << m.field;
        EXPECT_GT(std::string(m.why).size(), 10u) << m.run << " " << m.line;
    }
}

}  // namespace
}  // namespace nolv
