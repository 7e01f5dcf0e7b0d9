/*
 * Builds pipe networks in the program's global record arrays, runs the solver on them and tests
 * that the solved records satisfy the balances and pressure relations they should. SolveAndCheck
 * handles a single case and checks after the run; SolveCasesAndCheck handles several and checks
 * from the report hook while the run is going on. Both call PrepareRun first, then the network
 * builder, then Hydr_Sim, and CheckSolved passes one set of tolerances to the separate checks.
 * Item arrays count from 1, and a nozzle whose line is 0 is unconnected. Flows are signed,
 * negative meaning against the line's own direction, and checkCase selects which case's inputs are
 * compared.
 */
#include "e2e/network_invariants.h"

#include "model/pipe_rec.h"

namespace nolv::netinv {

std::string Num(double v) {
    return PlainText(v);
}

void FreshProject(const std::string& outName) {
    SetAppFolder(NOLV_APP_DIR);
    LoadDefaultsWithoutWindow("");
    gDirData = e2e::OutDir(outName) + "/";
    gResume = 0;
    gCaseNo = "1";
}

// Returns the index of the new line. The diameter is stored both as input text and as Calc, so the
// number is there before a run. The three builders below add the phase data.
int32_t NewLine(double id, double len) {
    const int32_t i = AddItem(Kind::Pipe);
    PipeRec& p = gPipe[i];
    p.Geom.Sch = "ID";
    p.Geom.ID.Input = Num(id);
    p.Geom.ID.Calc = id;
    p.Geom.Len = len;
    p.Geom.Eps.Input = "4.57E-05";
    p.OutIn = -1;
    p.TempIn = p.TempOut = 30;
    return i;
}

// A liquid fraction of 1 at both ends also makes CheckLineDensities pass the line over, so the
// vapour fields can stay at their defaults.
int32_t LiquidLine(double id, double len) {
    const int32_t i = NewLine(id, len);
    PipeRec& p = gPipe[i];
    p.LFIn = p.LFOut = 1;
    p.Liq.DenIn = p.Liq.DenOut = 995;
    p.Liq.ViscIn = p.Liq.ViscOut = 0.8;
    return i;
}

int32_t GasLine(double id, double len) {
    const int32_t i = NewLine(id, len);
    PipeRec& p = gPipe[i];
    p.LFIn = p.LFOut = 0;
    p.Vap.MWIn = p.Vap.MWOut = 18;
    p.Vap.ZIn = p.Vap.ZOut = 0.95;
    p.Vap.KIn = p.Vap.KOut = 1.3;
    p.Vap.ViscIn = p.Vap.ViscOut = 0.012;
    return i;
}

// The liquid fraction of 0.55 lies well inside the TwoPhase range. climbs goes to SElev, which
// LineStaticHead adds in the direction of flow whatever the elevations of the two ends.
int32_t TwoPhaseLine(double id, double len, double climbs) {
    const int32_t i = NewLine(id, len);
    PipeRec& p = gPipe[i];
    p.TempIn = p.TempOut = 40;
    p.LFIn = p.LFOut = 0.55;
    p.Liq.DenIn = p.Liq.DenOut = 650;
    p.Liq.ViscIn = p.Liq.ViscOut = 0.4;
    p.Liq.SurIn = p.Liq.SurOut = 15;
    p.Vap.MWIn = p.Vap.MWOut = 22;
    p.Vap.ZIn = p.Vap.ZOut = 0.88;
    p.Vap.KIn = p.Vap.KOut = 1.2;
    p.Vap.ViscIn = p.Vap.ViscOut = 0.011;
    p.SElev = climbs;
    return i;
}

// A pin of "E" hands the feed pressure to the record's equation, tested by CheckEquations. The
// drop is given as "0" and not left empty because CheckNozzles skips a feed with an empty drop.
int32_t Feed(int32_t line, const std::string& pin, double elev) {
    const int32_t f = AddItem(Kind::Feed);
    gFeed[f].Noz.Line = line;
    gFeed[f].Pin.Input = pin;
    gFeed[f].DP.Input = "0";
    gFeed[f].Elev = elev;
    return f;
}

// Products use the same record type as feeds, but here Pout is the given outer pressure and Pin is
// the side that meets the line. A pout of "E" selects the equation.
int32_t Product(int32_t line, const std::string& pout, double elev) {
    const int32_t p = AddItem(Kind::Prod);
    gProd[p].Noz.Line = line;
    gProd[p].Pout.Input = pout;
    gProd[p].DP.Input = "0";
    gProd[p].Elev = elev;
    return p;
}

// Opening and Cv both have to be filled in for CheckItems to compare the valve with its input;
// without an opening it passes the valve over.
int32_t Valve(int32_t in, int32_t out, double cv, double open, double elev) {
    const int32_t v = TwoPort(Kind::Valve, gValve, in, out, elev);
    gValve[v].Cv.Input = Num(cv);
    gValve[v].Open.Input = Num(open);
    gValve[v].Psat.Input = "-99";  // no flashing of the liquid
    return v;
}

int32_t Orifice(int32_t in, int32_t out, double bore, double elev) {
    const int32_t o = TwoPort(Kind::FO, gFO, in, out, elev);
    gFO[o].Holes = 1;
    gFO[o].Bore.Input = Num(bore);
    gFO[o].Psat.Input = "-99";
    gFO[o].DP.Input.clear();  // sized by its bore, not by a given drop
    return o;
}

int32_t Check(int32_t in, int32_t out, double ld, double elev) {
    const int32_t c = TwoPort(Kind::Check, gCheck, in, out, elev);
    gCheck[c].LD = ld;
    return c;
}

// The entry "C" makes the pump run on its curve. The six points move from tables counted from 0 to
// record arrays counted from 1, and CurveHead later reads the same tables, so the check does not
// depend on what the record holds.
int32_t Pump(int32_t in, int32_t out, double elev) {
    const int32_t p = TwoPort(Kind::Pump, gPump, in, out, elev);
    PumpRec& r = gPump[p];
    r.DP.Input = "C";
    r.CurNP = 6;
    for (int k = 0; k < 6; ++k) {
        r.CurQ[k + 1].Input = Num(kCurveQ[k]);
        r.CurH[k + 1].Input = Num(kCurveH[k]);
    }
    return p;
}

// Linear interpolation between neighbouring points, held constant beyond both ends; the flows in
// kCurveQ must ascend. With points (100, 50) and (200, 40), a flow of 150 gives 50 + (40 - 50) *
// 50 / 100 = 45.
double CurveHead(double q) {
    if (q < kCurveQ[0]) return kCurveH[0];
    for (int k = 1; k < 6; ++k)
        if (q <= kCurveQ[k])
            return kCurveH[k - 1] + (kCurveH[k] - kCurveH[k - 1]) * (q - kCurveQ[k - 1]) /
                                        (kCurveQ[k] - kCurveQ[k - 1]);
    return kCurveH[5];
}

// Gives 0 for an unconnected nozzle, so the balances can sum over all nozzle slots without testing
// which are in use.
double W(int32_t line) {
    return line >= 1 && line <= nPipe ? gPipe[line].Tot.Flow.Calc : 0.0;
}

// The square with the sign of the flow kept, so a resistance times this value reverses with the
// flow: 3 gives 9, -3 gives -9.
double WW(double w) {
    return w * std::fabs(w);
}

// Pressure of the liquid standing above elevation e. A level below e gives 0, not a negative head.
double VesselHead(const VesselRec& v, double e) {
    return std::max(0.0, v.LevH.Level.Calc - e) * v.LevH.Den * kG;
}

// Turns the item records round: for each line, the port pressure and elevation at its two ends. An
// item's outlet nozzle is the start of a line and its inlet nozzle the end of one. The counters
// record how many ports claim an end; a second claim overwrites the first one's values, which is
// why CheckLines demands a count of exactly 1. Slot 0 stays unused so that line numbers index
// directly.
std::vector<LineEnds> FindLineEnds() {
    std::vector<LineEnds> e(static_cast<size_t>(nPipe) + 1);
    auto atIn = [&](int32_t l, double p, double elev) {
        if (l < 1 || l > nPipe) return;
        ++e[l].in, e[l].pIn = p, e[l].elevIn = elev;
    };
    auto atOut = [&](int32_t l, double p, double elev) {
        if (l < 1 || l > nPipe) return;
        ++e[l].out, e[l].pOut = p, e[l].elevOut = elev;
    };
    for (int32_t i = 1; i <= nFeed; ++i)
        atIn(gFeed[i].Noz.Line, gFeed[i].Pout.Calc, gFeed[i].Elev + gFeed[i].Noz.RelElev);
    for (int32_t i = 1; i <= nProd; ++i)
        atOut(gProd[i].Noz.Line, gProd[i].Pin.Calc, gProd[i].Elev + gProd[i].Noz.RelElev);
    // Both ports of these items sit at the item's own elevation, so a line's static head runs to
    // the item and none arises inside it.
    auto twoPort = [&](const auto& arr, int32_t count) {
        for (int32_t i = 1; i <= count; ++i) {
            atIn(arr[i].NozOut.Line, arr[i].Pout.Calc, arr[i].Elev);
            atOut(arr[i].NozIn.Line, arr[i].Pin.Calc, arr[i].Elev);
        }
    };
    twoPort(gValve, nValve);
    twoPort(gCheck, nCheck);
    twoPort(gPump, nPump);
    twoPort(gComp, nComp);
    twoPort(gFO, nFO);
    twoPort(gExpand, nExpand);
    // Exchangers and miscellaneous items: each nozzle at its own elevation.
    auto nozzled = [&](const auto& arr, int32_t count) {
        for (int32_t i = 1; i <= count; ++i) {
            atIn(arr[i].NozOut.Line, arr[i].Pout.Calc, arr[i].NozOut.RelElev);
            atOut(arr[i].NozIn.Line, arr[i].Pin.Calc, arr[i].NozIn.RelElev);
        }
    };
    nozzled(gHX, nHX);
    nozzled(gMisc, nMisc);
    // A tee has one pressure per leg, whichever way the line on that leg is drawn, so the in and
    // out nozzle of slot k share Pres[k].
    for (int32_t i = 1; i <= nTee; ++i)
        for (int k = 1; k <= 3; ++k) {
            atIn(gTee[i].NozOut[k].Line, gTee[i].Pres[k], gTee[i].Elev);
            atOut(gTee[i].NozIn[k].Line, gTee[i].Pres[k], gTee[i].Elev);
        }
    for (int32_t i = 1; i <= nJunc; ++i)
        for (int k = 1; k <= 4; ++k) {
            const JuncRec& j = gJunc[i];
            atIn(j.NozOut[k].Line, j.Pres.Calc, j.NozOut[k].RelElev);
            atOut(j.NozIn[k].Line, j.Pres.Calc, j.NozIn[k].RelElev);
        }
    // A vessel nozzle: the top pressure, the nozzle's offset and the liquid above it; where
    // fluid leaves the vessel into a line, less the entrance loss.
    for (int32_t i = 1; i <= nVessel; ++i)
        for (int k = 1; k <= 4; ++k) {
            const VesselRec& v = gVessel[i];
            const PortRec& o = v.NozOut[k];
            const PortRec& n = v.NozIn[k];
            // The nozzle term changes sign between the two calls because positive flow leaves
            // through NozOut and enters through NozIn. In both, fluid leaving the vessel lowers
            // the port pressure: with RNoz 0.001 and a flow of 100 out, the port lies 10 below the
            // vessel side.
            atIn(o.Line,
                 v.Pres.Calc + o.RelPres + VesselHead(v, o.RelElev) - o.RNoz * WW(W(o.Line)),
                 v.Elev + o.RelElev);
            atOut(n.Line,
                  v.Pres.Calc + n.RelPres + VesselHead(v, n.RelElev) + n.RNoz * WW(W(n.Line)),
                  v.Elev + n.RelElev);
        }
    return e;
}

// Scales with the number of unknowns, so it has to be called once nVar belongs to the solved
// network. With 50 unknowns and soserror 1e-9 the two limits are 5e-8 and 5e-6.
Tol Tolerances() {
    const double e = nVar * soserror;
    return {e, 100 * e};
}

// Compares inflow with outflow item by item, then over the whole network. Flows are signed, so a
// line running backwards needs no special case.
void CheckMassBalance(const Tol& tol) {
    for (int32_t i = 1; i <= nJunc; ++i) {
        double b = 0;
        for (int k = 1; k <= 4; ++k) b += W(gJunc[i].NozIn[k].Line) - W(gJunc[i].NozOut[k].Line);
        EXPECT_NEAR(b, 0, tol.w) << "junction " << i;
    }
    for (int32_t i = 1; i <= nTee; ++i) {
        double b = 0;
        for (int k = 1; k <= 3; ++k) b += W(gTee[i].NozIn[k].Line) - W(gTee[i].NozOut[k].Line);
        EXPECT_NEAR(b, 0, tol.w) << "tee " << i;
    }
    for (int32_t i = 1; i <= nVessel; ++i) {
        const VesselRec& v = gVessel[i];
        double b = 0, inflow = 0;
        for (int k = 1; k <= 4; ++k) {
            b += W(v.NozIn[k].Line) - W(v.NozOut[k].Line);
            inflow += W(v.NozIn[k].Line);
        }
        // Without WSpec the vessel has to balance. With it, b is not tested; instead every
        // connected outlet must carry its fraction of the inflow, so an inflow of 100 with VF 0.3
        // calls for 30 in outlet 1.
        if (v.WSpec == 0) {
            EXPECT_NEAR(b, 0, tol.w) << "vessel " << i;
            continue;
        }
        // Outlet flows by the split fractions the records hold.
        const double f[] = {v.VF.Calc, v.LLF.Calc, v.HLF.Calc};
        for (int k = 1; k <= 3; ++k) {
            // An unconnected outlet reads as zero flow and would fail against a fraction above
            // zero.
            if (v.NozOut[k].Line == 0) continue;
            EXPECT_NEAR(W(v.NozOut[k].Line), f[k - 1] * inflow, tol.w)
                << "vessel " << i << " outlet " << k;
        }
    }
    auto through = [&](const auto& arr, int32_t count, const char* kind) {
        for (int32_t i = 1; i <= count; ++i)
            EXPECT_NEAR(W(arr[i].NozIn.Line), W(arr[i].NozOut.Line), tol.w) << kind << " " << i;
    };
    through(gValve, nValve, "valve");
    through(gCheck, nCheck, "check valve");
    through(gPump, nPump, "pump");
    through(gComp, nComp, "compressor");
    through(gHX, nHX, "exchanger");
    through(gFO, nFO, "orifice");
    through(gExpand, nExpand, "reducer");
    // A miscellaneous item keeps the volume flow (m3/h at the densities where it meets its
    // lines) or makes its outlet mass flow MasBal times the inlet's.
    double gain = 0;
    for (int32_t i = 1; i <= nMisc; ++i) {
        const MiscRec& m = gMisc[i];
        const double wi = W(m.NozIn.Line), wo = W(m.NozOut.Line);
        if (m.VolBal != 0) {
            // At equal volume flow the masses differ: 99.5 entering at density 995 is 100 m3/h, so
            // with an outlet density of 500 the outlet must carry 50. The mass tolerance is turned
            // into a volume by the smaller density, which gives the wider limit.
            const double di = gPipe[m.NozIn.Line].Tot.DenOut, dO = gPipe[m.NozOut.Line].Tot.DenIn;
            EXPECT_NEAR(wi * 1000 / di, wo * 1000 / dO, tol.w * 1000 / std::min(di, dO))
                << "misc " << i << " volume";
        } else {
            EXPECT_NEAR(wo, m.MasBal * wi, tol.w) << "misc " << i << " mass";
        }
        // Miscellaneous items may legitimately create or remove mass, so their net change is
        // carried into the overall balance. Feeds of 100 through an item with MasBal 0.9 give a
        // gain of -10 and products of 90.
        gain += wo - wi;
    }
    double in = 0, out = 0;
    for (int32_t i = 1; i <= nFeed; ++i) in += W(gFeed[i].Noz.Line);
    for (int32_t i = 1; i <= nProd; ++i) out += W(gProd[i].Noz.Line);
    // Small errors of the single flows add up in the sums, so the limit grows with the number of
    // items summed.
    EXPECT_NEAR(in + gain, out, tol.w * (nFeed + nProd + nMisc)) << "feeds against products";
}

// Decides whether LineStaticHead works out a holdup. Traces of 0.0001 or less of either phase
// count as single phase here, though the uphill rule further down that method still applies to
// them.
bool TwoPhase(double lf) {
    return lf > 0.0001 && lf < 0.9999;
}

// Static part of the drop from inlet to outlet, positive when the outlet is higher. Where both
// phases are present it counts only if the flow climbs, as no pressure is recovered downhill, and
// SElev is then added along the flow. For example, with rho 100, SElev 5 and a rise of 10, forward
// flow gives (1000 + 500) * kG, while backward flow loses the first part and gives -500 * kG. At
// zero flow both parts vanish.
double LineStaticHead(const PipeRec& p, double elevIn, double elevOut) {
    double den = p.Tot.DenElev;
    if (TwoPhase(p.LFAvg)) {
        const double hl = LiquidHoldup(MethodDenElev, p.Geom.ID.Calc, p.Geom.IDH.Calc,
                                       p.Geom.Eps.Calc, p.Tot.Flow.Calc, p.LFAvg, p.Liq.DenAvg,
                                       p.Liq.ViscAvg, p.Vap.DenAvg, p.Vap.ViscAvg);
        // The holdup is the share of the cross-section filled with liquid, so it weights the
        // densities directly: 0.3 of 650 and 0.7 of 10 give 202.
        den = hl * p.Liq.DenAvg + (1 - hl) * p.Vap.DenAvg;
    }
    const double rho = den - p.Geom.DAmb;
    double head = (elevOut - elevIn) * rho * kG;
    if (p.LFAvg > 0 && p.LFAvg < 1) {
        const double sw = (p.Tot.Flow.Calc > 0) - (p.Tot.Flow.Calc < 0);
        if (sw * head <= 0) head = 0;
        head += sw * p.SElev * rho * kG;
    }
    return head;
}

// Works the vapour and mixture densities out again from pressure, temperature and composition at
// both ends. The mixture uses the recomputed vapour density, not the stored one, so an error in
// the record cannot hide itself. Lines that are all liquid at both ends have no vapour to test.
void CheckLineDensities(const PipeRec& p, const Tol& tol) {
    if (p.LFIn >= 1 && p.LFOut >= 1) return;
    // Gas density is proportional to absolute pressure, so a pressure error becomes the same
    // relative density error, here allowed ten times over. A pressure tolerance of 5e-6 at 500
    // absolute allows 1e-7 of the density.
    auto rel = [&](double pres) { return 10 * tol.p / (Patm + pres); };
    const double vIn = VapDensity(p.Vap.ZIn, p.Vap.MWIn, p.PresIn, p.TempIn);
    const double vOut = VapDensity(p.Vap.ZOut, p.Vap.MWOut, p.PresOut, p.TempOut);
    EXPECT_NEAR(p.Vap.DenIn, vIn, vIn * rel(p.PresIn)) << "vapour density in";
    EXPECT_NEAR(p.Vap.DenOut, vOut, vOut * rel(p.PresOut)) << "vapour density out";
    const double tIn = DensityFunc(p.LFIn, vIn, p.Liq.DenIn);
    const double tOut = DensityFunc(p.LFOut, vOut, p.Liq.DenOut);
    EXPECT_NEAR(p.Tot.DenIn, tIn, tIn * rel(p.PresIn)) << "density in";
    EXPECT_NEAR(p.Tot.DenOut, tOut, tOut * rel(p.PresOut)) << "density out";
}

void CheckLines(const Tol& tol) {
    const std::vector<LineEnds> ends = FindLineEnds();
    for (int32_t i = 1; i <= nPipe; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const LineEnds& e = ends[i];
        const PipeRec& p = gPipe[i];
        // The end pressures mean something only if exactly one port supplied them. A failure here
        // leaves CheckLines at once, so the lines after this one go untested.
        ASSERT_EQ(e.in, 1);
        ASSERT_EQ(e.out, 1);
        // Continuity: each end at the pressure of its port.
        EXPECT_NEAR(p.PresIn, e.pIn, tol.p);
        EXPECT_NEAR(p.PresOut, e.pOut, tol.p);
        // Drop: friction, fittings and acceleration by the pipe model at the solved flow,
        // plus the static head between the two ports.
        PipeRec copy = p;
        // The model is given a copy so that whatever it writes stays out of gPipe. Its result is
        // the resistance that multiplies W·|W|.
        const double r = PipeW2(copy, p.Geom.ID.Calc, p.Geom.IDH.Calc, "W2");
        const double head = LineStaticHead(p, e.elevIn, e.elevOut);
        EXPECT_NEAR(p.PresIn - p.PresOut, r * WW(p.Tot.Flow.Calc) + head, tol.p);
        CheckLineDensities(p, tol);
    }
}

// Tests that the velocity at the chosen end equals the sonic velocity. pres must be the pressure
// at that same end, since it sets the tolerance. The limit adds the relative errors of pressure
// and flow and allows ten times their sum. A failed assertion returns from this helper alone, and
// the caller carries on.
void ExpectSonic(const PipeRec& p, double pres, bool atInlet, const Tol& tol) {
    const double w = p.Tot.Flow.Calc;
    const double den = atInlet ? p.Tot.DenIn : p.Tot.DenOut;
    const double v = Velocity(w, den, p.Geom.ID.Calc);
    const double c = PipeSonicVelocity(MethodVelSonic, p);
    ASSERT_GT(c, 0);
    ASSERT_LT(c, 5000) << "no sonic velocity";
    EXPECT_NEAR(v / c, 1, 10 * (tol.p / (Patm + pres) + tol.w / std::fabs(w)));
}

bool IsCurve(const std::string& entry) {
    return entry == "C" || entry == "c";
}

// Rise from inlet port to outlet port for a polytropic head h, with s = -1 when the flow runs
// backwards. The head then works against the flow, x falls below 1, and the second s turns the
// result back into outlet less inlet. With h 1000, p1 100, den 1, k 1.25 and s 1, x is 1.01962,
// its fifth power 1.102 and the rise about 10.2. x is held at 0 because a negative base with a
// fractional exponent gives no number. k must not be 1.
double PolytropicRise(double h, double pSuc, double den, double k, double s) {
    const double p1 = Patm + pSuc;
    const double x = std::max(0.0, s * h * 9.81 * den * (k - 1) / 1000 / p1 / k + 1);
    return s * p1 * (std::pow(x, k / (k - 1)) - 1);
}

// Reads an input for the case under check, so checkCase has to be set before the checks start.
std::string Entry(const std::string& text) {
    return GetCaseData(text, checkCase);
}

// Static drop between an item's two nozzles, on the mean of the two lines' densities. As in
// LineStaticHead there is no recovery downhill, but here the rule covers pure gas too, since a
// liquid fraction below 1 on either side is enough.
template <class Rec>
double ItemStaticHead(const Rec& r) {
    const PipeRec& in = gPipe[r.NozIn.Line];
    const PipeRec& out = gPipe[r.NozOut.Line];
    const double dz = r.NozOut.RelElev - r.NozIn.RelElev;
    if ((in.LFAvg < 1 || out.LFAvg < 1) && out.Tot.Flow.Calc * dz <= 0) return 0;
    return dz * (in.Tot.DenElev + out.Tot.DenElev) / 2 * kG;
}

// Unchoked, the drop follows the free resistance. Choked, the downstream pressure no longer
// matters, so the absolute upstream pressure alone is tied to the flow. The upstream port is
// chosen by the sign of the flow, and callers pass 0 for rChoked when crit is below the limit.
template <class Rec>
inline void CheckRestriction(const Rec& r, double crit, double rFree, double rChoked,
                             const Tol& tol) {
    const double w = W(r.NozIn.Line);
    if (crit < 1e-6) {
        EXPECT_NEAR(r.Pin.Calc - r.Pout.Calc, rFree * WW(w), tol.p);
    } else {
        const double pUp = w >= 0 ? r.Pin.Calc : r.Pout.Calc;
        EXPECT_NEAR(pUp + Patm, rChoked * WW(w), tol.p);
    }
}

// Tests each item's pressure relation against its inputs, one kind after another. The assertions
// made directly in this body, on an orifice's beta input and a tee's density, leave the whole
// method when they fail, so the kinds that follow are not reached.
void CheckItems(const Tol& tol) {
    // Valves and orifices are rated afresh from the solution when a case is finished (the Cv
    // and the beta that pass the solved flow at the solved drop), so their records satisfy
    // their models whatever the rows said. They are checked with the Cv and the beta their
    // input gives, which the rows used.
    for (int32_t i = 1; i <= nValve; ++i) {
        SCOPED_TRACE("valve " + std::to_string(i));
        // Worked on as a copy because the rated Cv still in gValve is compared with the input's Cv
        // at the end.
        ValveRec v = gValve[i];
        const std::string open = Entry(v.Open.Input);
        if (open.empty() || (v.Cv.Input.empty() && v.K.empty())) continue;
        v.OpenCv = ValveCharacteristic(v.Type, open);
        // A given K takes precedence over Cv and is converted to one using the valve's own sizes.
        v.Cv.Calc = !v.K.empty() ? ValveK(StrVal(v.K), v.Dia, v.Size1) : StrVal(v.Cv.Input);
        const double crit = ValveIsCritical(v.MDen, v.DP.Calc, v.P1, v.W, v.LF, v.VapK, v.XT,
                                            v.Omega.Calc, v.Rs, v.PvPc, v.FL);
        EXPECT_NEAR(v.DP.Calc, v.Pin.Calc - v.Pout.Calc, 1e-9);
        CheckRestriction(v, crit, ValveCvW2(v), crit < 1e-6 ? 0 : ValveW2Choked(v, crit), tol);
        // The rating gives back the full-open Cv: Cv goes with W/√dP, and the rating takes the
        // final drop where the rows took the previous pass's.
        const double rel = tol.w / std::fabs(v.W) + tol.p / std::fabs(v.DP.Calc);
        EXPECT_NEAR(gValve[i].Cv.Calc, v.Cv.Calc, 10 * rel * v.Cv.Calc) << "rated Cv";
    }
    for (int32_t i = 1; i <= nFO; ++i) {
        SCOPED_TRACE("orifice " + std::to_string(i));
        FORec o = gFO[i];
        const std::string beta = Entry(o.Beta.Input);
        ASSERT_TRUE(beta.empty()) << "the networks give orifices their bores";
        if (o.Bore.Input.empty()) continue;
        // Beta is the ratio of bore to upstream pipe, and the upstream pipe depends on the flow
        // direction. Beta has to be set before BetaO, and both before the choking test and the
        // resistances, which work from the copy.
        const int32_t up = W(o.NozIn.Line) >= 0 ? o.NozIn.Line : o.NozOut.Line;
        o.Beta.Calc = OrificeBetaHoles(o.Holes, StrVal(o.Bore.Input), gPipe[up].Geom.ID.Calc);
        o.BetaO = OrificeBetaRatio(o.Beta.Calc, o.ID1, o.ID2);
        const double t = OrificeTDUnknown(o.Thick, OrificeBore(o.Holes, o.Beta.Calc, o.ID1));
        const double crit = OrificeIsCritical(o.MDen, o.Type, t, o.Beta.Calc, o.BetaO, o.DP.Calc,
                                              o.P1, o.W, o.LF, o.VapK, o.Omega.Calc, o.Rs);
        CheckRestriction(o, crit, OrificeW2(o), crit < 1e-6 ? 0 : OrificeW2Choked(o, crit), tol);
        // Sizing gives back the beta of the bore, to the accuracy of its iteration (it stops
        // when the second difference of its beta sequence falls to 1e-6).
        EXPECT_NEAR(gFO[i].Beta.Calc, o.Beta.Calc, 1e-6) << "sized beta";
    }
    for (int32_t i = 1; i <= nCheck; ++i) {
        // The check valve's resistance sits on its outlet line.
        const CheckRec& c = gCheck[i];
        EXPECT_NEAR(c.Pin.Calc - c.Pout.Calc, CheckW2(c) * WW(W(c.NozOut.Line)), tol.p)
            << "check valve " << i;
    }
    for (int32_t i = 1; i <= nExpand; ++i) {
        ExpandRec e = gExpand[i];
        if (e.Choke == 0) {
            EXPECT_NEAR(e.Pin.Calc - e.Pout.Calc, ExpanderW2(e) * WW(W(e.NozIn.Line)), tol.p)
                << "reducer " << i;
            continue;
        }
        // Choked: the upstream line is sonic where it meets the reducer, and the reducer
        // drops more than its resistance would give.
        SCOPED_TRACE("choked reducer " + std::to_string(i));
        const bool fwd = W(e.NozIn.Line) >= 0;
        const PipeRec& up = gPipe[fwd ? e.NozIn.Line : e.NozOut.Line];
        // The inlet line meets the reducer at its far end and the outlet line at its near end, so
        // backward flow is judged at the upstream line's inlet.
        ExpectSonic(up, fwd ? e.Pin.Calc : e.Pout.Calc, !fwd, tol);
        const double drop = fwd ? e.Pin.Calc - e.Pout.Calc : e.Pout.Calc - e.Pin.Calc;
        // drop is already taken along the flow and so is positive; the flow is squared without its
        // sign to match.
        EXPECT_GT(drop, ExpanderW2(e) * W(e.NozIn.Line) * W(e.NozIn.Line));
    }
    for (int32_t i = 1; i <= nComp; ++i) {
        // The suction side follows the flow: the outlet port's line when it runs backwards.
        // The head row takes the suction pressure and density of the pass before; the rise
        // moves by less than the suction pressure does, so it stays within the pressure
        // tolerance.
        SCOPED_TRACE("compressor " + std::to_string(i));
        const CompRec& c = gComp[i];
        const bool fwd = W(c.NozIn.Line) >= 0;
        const PipeRec& suc = gPipe[fwd ? c.NozIn.Line : c.NozOut.Line];
        const double w = W(fwd ? c.NozIn.Line : c.NozOut.Line);
        // The end of the suction line that touches the machine: the outlet end of the inlet line,
        // or the inlet end of the outlet line.
        const double den = fwd ? suc.Tot.DenOut : suc.Tot.DenIn;
        const double k = fwd ? suc.Vap.KOut : suc.Vap.KIn;
        const double pSuc = fwd ? c.Pin.Calc : c.Pout.Calc, q = w * 1000 / den;
        const std::string dp = Entry(c.DP.Input);
        if (IsCurve(dp)) {
            EXPECT_NEAR(
                c.Pout.Calc - c.Pin.Calc,
                PolytropicRise(CurveAt(c.CurNP, c.CurQ, c.CurH, q), pSuc, den, k, fwd ? 1 : -1),
                tol.p);
        } else if (!dp.empty()) {
            EXPECT_NEAR(c.Pout.Calc - c.Pin.Calc, StrVal(dp), tol.p);
        }
        // Pressure ratio and suction volume are tested in addition to the rise, for whichever
        // entries are filled in. The ratio applies to absolute pressures: 3 on 100 absolute means
        // 300 absolute.
        if (!Entry(c.PRat.Input).empty()) {
            EXPECT_NEAR(Patm + c.Pout.Calc, StrVal(Entry(c.PRat.Input)) * (Patm + c.Pin.Calc),
                        tol.p);
        }
        if (!Entry(c.QAct.Input).empty()) {
            // The row ties W·|W| to the suction pressure at the previous pass's |W|: the
            // volume flow is off by the change of W and of the suction density over a pass.
            const double rel = tol.w / std::fabs(w) + tol.p / (Patm + pSuc);
            EXPECT_NEAR(q, StrVal(Entry(c.QAct.Input)), 10 * rel * std::fabs(q));
        }
    }
    for (int32_t i = 1; i <= nHX; ++i) {
        // Given drop or the rating point scaled by the flow to the power 1.8 and inversely by
        // the mean density, plus the static head between the nozzles.
        SCOPED_TRACE("exchanger " + std::to_string(i));
        const HXRec& h = gHX[i];
        const double w = W(h.NozIn.Line);
        const double denM = (gPipe[h.NozIn.Line].Tot.DenOut + gPipe[h.NozOut.Line].Tot.DenIn) / 2;
        // A given drop takes precedence over the rating. The power is taken of the flow's
        // magnitude, since a negative base would give no number, and the sign is put back in
        // front. A rating of 20 at flow 100 gives about 5.74 at flow 50 and equal density.
        const double dp = !Entry(h.DP.Input).empty()
                              ? StrVal(Entry(h.DP.Input))
                              : (w >= 0 ? 1 : -1) * StrVal(h.RatDP) *
                                    std::pow(std::fabs(w) / h.RatFlow, 1.8) * h.RatDen / denM;
        EXPECT_NEAR(h.Pin.Calc - h.Pout.Calc, dp + ItemStaticHead(h), tol.p);
    }
    for (int32_t i = 1; i <= nMisc; ++i) {
        SCOPED_TRACE("misc " + std::to_string(i));
        const MiscRec& m = gMisc[i];
        const double w = W(m.NozIn.Line), drop = m.Pin.Calc - m.Pout.Calc;
        const PipeRec& in = gPipe[m.NozIn.Line];
        const PipeRec& out = gPipe[m.NozOut.Line];
        if (!Entry(m.DP.Input).empty()) {
            EXPECT_NEAR(drop, StrVal(Entry(m.DP.Input)) + ItemStaticHead(m), tol.p);
        } else if (!m.RatDP.empty()) {
            // Rating point, square law on the mean density.
            const double denM = (in.Tot.DenOut + out.Tot.DenIn) / 2;
            EXPECT_NEAR(drop,
                        StrVal(m.RatDP) * WW(w / m.RatFlow) * m.RatDen / denM + ItemStaticHead(m),
                        tol.p);
        }
        // Not an alternative to the branches above: an item with K or LD as well as a drop entry
        // has to satisfy both relations. With K 2, flow 10, density 1000 and diameter 0.1 the drop
        // is about 0.125 before static head.
        if (!m.K.empty() || !m.LD.empty()) {
            // K velocity heads of the upstream line: K plus L/D at its fully turbulent
            // friction factor.
            const PipeRec& up = w >= 0 ? in : out;
            const double k = StrVal(m.K) + up.Geom.FT * StrVal(m.LD);
            const double den = w >= 0 ? in.Tot.DenOut : out.Tot.DenIn;
            EXPECT_NEAR(
                drop, 6.254e-5 * k / den / std::pow(up.Geom.ID.Calc, 4) * WW(w) + ItemStaticHead(m),
                tol.p);
        }
    }
    for (int32_t i = 1; i <= nPump; ++i) {
        // The curve's head at the suction volume flow, as a pressure at the suction density
        // (the suction is the outlet port's side when the pump runs backwards), or the given
        // rise.
        const PumpRec& p = gPump[i];
        const bool fwd = W(p.NozIn.Line) >= 0;
        const double den = fwd ? gPipe[p.NozIn.Line].Tot.DenOut : gPipe[p.NozOut.Line].Tot.DenIn;
        const double q = W(fwd ? p.NozIn.Line : p.NozOut.Line) * 1000 / den;
        const std::string dp = Entry(p.DP.Input);
        if (!dp.empty()) {
            // The curve's head acts from inlet port to outlet port in both flow directions, so it
            // takes no sign from the flow.
            EXPECT_NEAR(p.Pout.Calc - p.Pin.Calc,
                        IsCurve(dp) ? CurveHead(q) * den * kG : StrVal(dp), tol.p)
                << "pump " << i;
        }
        // For a pump DP is the rise, outlet less inlet, the reverse of a valve's DP. It is a plain
        // difference of stored numbers, hence the tight limit.
        EXPECT_NEAR(p.DP.Calc, p.Pout.Calc - p.Pin.Calc, 1e-9);
    }
    for (int32_t i = 1; i <= nTee; ++i) {
        // Each leg's total pressure (static plus velocity head, at the combined leg's density)
        // is the combined leg's less the tee loss on the combined leg's velocity head.
        SCOPED_TRACE("tee " + std::to_string(i));
        TeeRec t = gTee[i];
        // The result is dropped; the call is made for the loss coefficients and density it leaves
        // in the copy.
        TeeW2(t);
        ASSERT_GT(t.CDen, 0);
        // Velocity head of one leg with its own diameter. The flow is squared without sign because
        // the head is the same either way, and a missing leg counts as 0.
        auto head = [&](int32_t line) {
            if (line == 0) return 0.0;
            const double d = gPipe[line].Geom.ID.Calc;
            return 6.254e-05 * W(line) * W(line) / (t.CDen * std::pow(d, 4));
        };
        // The sign of Type decides whether the loss adds to or takes from the combined leg's head,
        // and type 0 has none. With hc 2 and a coefficient of 0.5 the right-hand head terms come
        // to 3, 1 or 2.
        const int s = t.Type > 0 ? 1 : (t.Type < 0 ? -1 : 0);
        const double hc = head(t.CLine);
        EXPECT_NEAR(t.Pres[t.MNoz] + head(t.MLine), t.Pres[t.CNoz] + (1 + s * t.KcM.Calc) * hc,
                    tol.p);
        EXPECT_NEAR(t.Pres[t.BNoz] + head(t.BLine), t.Pres[t.CNoz] + (1 + s * t.KcB.Calc) * hc,
                    tol.p);
    }
}

// Tests the relation between outer pressure and line pressure at the network's ends: liquid head,
// nozzle loss and given drop. A feed meets its line at Pout, a product at Pin.
void CheckNozzles(const Tol& tol) {
    for (int32_t i = 1; i <= nFeed; ++i) {
        const FeedRec& f = gFeed[i];
        const std::string dp = Entry(f.DP.Input);
        if (dp.empty()) continue;
        if (f.Choke != 0) {
            // Only a line flowing back into its feed chokes at the feed.
            SCOPED_TRACE("choked feed " + std::to_string(i));
            ASSERT_LT(W(f.Noz.Line), 0);
            ExpectSonic(gPipe[f.Noz.Line], f.Pout.Calc, true, tol);
            // Without head and nozzle loss, Pout - Pin would equal the negated drop; a choked
            // nozzle has to leave more than that.
            EXPECT_GT(f.Pout.Calc - f.Pin.Calc, -StrVal(dp));
            continue;
        }
        const double head = std::max(0.0, f.Level.Level.Calc - f.Noz.RelElev) * f.Level.Den * kG;
        const double entrance = f.Noz.RNoz * WW(W(f.Noz.Line));
        EXPECT_NEAR(f.Pin.Calc + head - entrance - f.Pout.Calc, StrVal(dp), tol.p) << "feed " << i;
    }
    for (int32_t i = 1; i <= nProd; ++i) {
        const FeedRec& f = gProd[i];
        const std::string dp = Entry(f.DP.Input);
        // A product whose drop is "E" follows its equation and is tested in CheckEquations.
        if (dp.empty() || dp == "E") continue;
        if (f.Choke != 0) {
            SCOPED_TRACE("choked product " + std::to_string(i));
            ASSERT_GE(W(f.Noz.Line), 0);
            ExpectSonic(gPipe[f.Noz.Line], f.Pin.Calc, false, tol);
            EXPECT_GT(f.Pin.Calc - f.Pout.Calc, StrVal(dp));
            continue;
        }
        const double head = std::max(0.0, f.Level.Level.Calc - f.Noz.RelElev) * f.Level.Den * kG;
        const double entrance = f.Noz.RNoz * WW(W(f.Noz.Line));
        EXPECT_NEAR(f.Pin.Calc - entrance - (f.Pout.Calc + head), StrVal(dp), tol.p)
            << "product " << i;
    }
}

// Looks through junctions, vessels, valves and tees in that order and takes the first match, so a
// number shared between kinds resolves to the earlier kind. ploc matters for valves (0 is the
// inlet, other values the outlet) and for tees, where 0 to 2 become legs 1 to 3. If nothing
// matches, a failure is recorded and 0 returned so that the remaining checks still run.
double NamedPressure(const std::string& number, int32_t ploc) {
    for (int32_t i = 1; i <= nJunc; ++i)
        if (gJunc[i].Number == number) return gJunc[i].Pres.Calc;
    for (int32_t i = 1; i <= nVessel; ++i)
        if (gVessel[i].Number == number) return gVessel[i].Pres.Calc;
    for (int32_t i = 1; i <= nValve; ++i)
        if (gValve[i].Number == number) return ploc == 0 ? gValve[i].Pin.Calc : gValve[i].Pout.Calc;
    for (int32_t i = 1; i <= nTee; ++i)
        if (gTee[i].Number == number && ploc >= 0 && ploc <= 2) return gTee[i].Pres[ploc + 1];
    ADD_FAILURE() << "no item " << number << " location " << ploc;
    return 0;
}

double NamedFlow(const std::string& number) {
    for (int32_t i = 1; i <= nPipe; ++i)
        if (gPipe[i].Number == number) return W(i);
    ADD_FAILURE() << "no line " << number;
    return 0;
}

// The ratio w / C1 raised to C3 with its sign kept, so C1 must not be 0. With C1 -100, C3 2 and a
// flow of 50 it gives -0.25.
double FlowTerm(const EqnRec& e, double w) {
    const double s = (e.C1 > 0 ? 1 : -1) * (w >= 0 ? 1 : -1);
    return s * std::pow(std::fabs(w / e.C1), e.C3);
}

// Left side less right side, so 0 means the equation holds. own is the flow of the item's own
// line; w is that of the line named in EquipW, or own if none is named. Form 2 without a named
// item refers to p itself: C1 50 and C2 0.5 hold at p 100. In forms 3 and 4, C2 is the absolute
// pressure at zero flow: with C2 500 and a flow term of 0.25 they give 375 and about 433.
double EquationResidual(const EqnRec& e, double p, double own) {
    const double w = e.EquipW.empty() ? own : NamedFlow(e.EquipW);
    switch (e.Number) {
        case 1:
            return own - (e.C1 + (e.EquipW.empty() ? 0 : e.C2 * w));
        case 2:
            return p - (e.C1 + e.C2 * (e.EquipP.empty() ? p : NamedPressure(e.EquipP, e.PLoc)));
        case 3:
            return p + Patm - e.C2 * (1 - FlowTerm(e, w));
        case 4:
            return p + Patm - e.C2 * std::sqrt(1 - FlowTerm(e, w));
        default:
            ADD_FAILURE() << "equation form " << e.Number;
            return 0;
    }
}

// Picks out the inputs entered as "E" for the current case and tests the equation that stands in
// for a number.
void CheckEquations(const Tol& tol) {
    for (int32_t i = 1; i <= nFeed; ++i) {
        const FeedRec& f = gFeed[i];
        if (Entry(f.Pin.Input) != "E") continue;
        EXPECT_NEAR(EquationResidual(f.Eqn, f.Pin.Calc, W(f.Noz.Line)), 0, tol.p)
            << "feed " << i << " form " << f.Eqn.Number;
    }
    for (int32_t i = 1; i <= nProd; ++i) {
        const FeedRec& f = gProd[i];
        const double w = W(f.Noz.Line);
        if (Entry(f.Pout.Input) == "E") {
            EXPECT_NEAR(EquationResidual(f.Eqn, f.Pout.Calc, w), 0, tol.p)
                << "product " << i << " form " << f.Eqn.Number;
        }
        if (Entry(f.DP.Input) == "E") {
            // Form 5 on the nozzle: Pin − Pout = C1 + head + (C2 + RNoz)·W·|W|.
            ASSERT_EQ(f.Eqn.Number, 5);
            const double head =
                std::max(0.0, f.Level.Level.Calc - f.Noz.RelElev) * f.Level.Den * kG;
            // The same balance as in CheckNozzles, with the given drop replaced by C1 + C2·W·|W|.
            EXPECT_NEAR(f.Pin.Calc - f.Pout.Calc, f.Eqn.C1 + head + (f.Eqn.C2 + f.Noz.RNoz) * WW(w),
                        tol.p)
                << "product " << i << " form 5";
        }
    }
    for (int32_t i = 1; i <= nPipe; ++i) {
        if (Entry(gPipe[i].Tot.Flow.Input) != "E") continue;
        // A line passes 0 as its pressure, so form 1, which does not use p, is the one that fits
        // here.
        EXPECT_NEAR(EquationResidual(gPipe[i].Eqn, 0, W(i)), 0, tol.w)
            << "line " << i << " form " << gPipe[i].Eqn.Number;
    }
}

// Needs a finished solution in the global records. Specifications are compared first, to a
// relative 1e-9, so an expected 0 has to be met exactly. perCase is indexed by case number less 1
// and throws if it is too short. An assertion failing inside one check does not stop the next.
// more may be empty, whereas net.extra is called without a test.
void CheckSolved(const Network& net, const std::function<void(const Tol&)>& more) {
    const Tol tol = Tolerances();
    for (const SpecCheck& sc : net.specs) {
        const double expected =
            sc.perCase.empty() ? sc.expected : sc.perCase.at(static_cast<size_t>(checkCase - 1));
        EXPECT_NEAR(sc.value(), expected, 1e-9 * std::fabs(expected)) << sc.what;
    }
    CheckMassBalance(tol);
    CheckLines(tol);
    CheckNozzles(tol);
    CheckItems(tol);
    CheckEquations(tol);
    if (more) more(tol);
    net.extra();
}

// settings runs after the defaults are loaded, so its changes survive, but before the four
// assignments below, which therefore override whatever it set for them.
void PrepareRun(const std::string& outName, const std::function<void()>& settings) {
    FreshProject(outName);
    if (settings) settings();
    MaxIter = 300;
    soserror = 1e-9;
    gHydrDamp = 1;
    checkCase = 1;
}

void SolveAndCheck(const ScriptedHost& host, const std::string& outName, Network (*build)(uint32_t),
                   uint32_t seed, const std::function<void()>& settings,
                   const std::function<void(const Tol&)>& more) {
    PrepareRun(outName, settings);
    const Network net = build(seed);
    SCOPED_TRACE(net.name);
    const RunSummary s = Hydr_Sim(1);
    const std::string log = host.runLogWindows.empty() ? "" : host.runLogWindows.back().second;
    // The count has to hold before cases[0] is read, and an unconverged solution would set off a
    // flood of misleading failures in the checks.
    ASSERT_EQ(s.cases.size(), 1u) << s.verdict << "\n" << log;
    ASSERT_TRUE(s.cases[0].converged) << log;
    CheckSolved(net, more);
}

// Checks each case from the report hook, while the records hold that case's solution, since after
// the run they can no longer show the earlier ones. The case numbers seen are collected so that a
// skipped, repeated or reordered case is noticed at the end.
void SolveCasesAndCheck(const ScriptedHost& host, const std::string& outName,
                        Network (*build)(uint32_t), uint32_t seed, const std::string& cases,
                        const std::function<void()>& settings) {
    PrepareRun(outName, settings);
    const Network net = build(seed);
    SCOPED_TRACE(net.name);
    // Must follow PrepareRun, which sets the case list back to "1".
    gCaseNo = cases;
    const RunHooks saved = gRunHooks;
    std::vector<int32_t> checked;
    // The hook refers to local variables of this method, so it must not outlive the call. It sets
    // checkCase before checking, so that Entry and the perCase values read the right inputs, and
    // then passes on to the hook it replaced, if there was one.
    gRunHooks.Hydr_ReportRTF = [&](int32_t pos, const std::string& file) {
        checkCase = CaseFieldInt(gCaseNo, pos);
        SCOPED_TRACE("case " + std::to_string(checkCase));
        checked.push_back(checkCase);
        CheckSolved(net, {});
        return saved.Hydr_ReportRTF ? saved.Hydr_ReportRTF(pos, file) : int64_t{0};
    };
    const RunSummary s = Hydr_Sim(1);
    // Restored before the assertions, which may return early and would otherwise leave the hook
    // pointing at dead locals.
    gRunHooks = saved;
    checkCase = 1;
    const std::string log = host.runLogWindows.empty() ? "" : host.runLogWindows.back().second;
    // Field 0 of the case list is the number of cases; fields 1 to n are the case numbers
    // themselves.
    const int32_t n = CaseFieldInt(cases, 0);
    ASSERT_EQ(s.cases.size(), static_cast<size_t>(n)) << s.verdict << "\n" << log;
    for (const RunCaseSummary& c : s.cases) EXPECT_TRUE(c.converged) << "case " << c.caseNo << log;
    std::vector<int32_t> expected;
    for (int32_t i = 1; i <= n; ++i) expected.push_back(CaseFieldInt(cases, i));
    EXPECT_EQ(checked, expected);
}

}  // namespace nolv::netinv
