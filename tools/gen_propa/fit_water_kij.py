#!/usr/bin/python3
"""Fits the SRK interaction coefficient of water with each component whose pair the published
compilation lacks, and checks it at a second temperature. Prints the fitted rows of
kij-srk.csv (with their sources) and a table of the checks:

    /usr/bin/python3 tools/gen_propa/fit_water_kij.py

Run by hand after a constant of components.csv or a target below changes (a second or two);
it writes kij-srk.csv (regenerate data/Lib/propkij.lib with gen_propa then) and
ice-line-kij.csv (the table of thermo/heat_of_fusion.cpp follows it by hand).

SRK as the program has it (Soave alpha, a_ij = sqrt(a_i a_j)(1 - kij), R = 8.314), with the
32-bit constants of components.csv. A dissolved gas: kij makes phi_i P of the solute at
infinite dilution in liquid water at 25 C and 1 atm equal its Henry's constant. A liquid
that mixes with water: kij makes phi_i(infinite dilution) / phi_i(pure liquid) equal its
measured activity coefficient at infinite dilution in water at 25 C.
"""
import csv
import math
import os
import struct

R = 8.314
HERE = os.path.dirname(os.path.abspath(__file__))


def f32(v):
    return struct.unpack("f", struct.pack("f", float(v)))[0]


COMP = {}
for row in csv.reader(l for l in open(os.path.join(HERE, "components.csv")) if not l.startswith("#")):
    if row[0] == "Name":
        head = row
        continue
    COMP[row[0]] = {k: f32(v) for k, v in zip(head[3:], row[3:])}


def ab(name, T):
    k = COMP[name]
    Tc, Pc, w = k["TC"], k["PC"], k["Acc"]
    m = 0.48 + 1.574 * w - 0.176 * w * w
    c = max(1 + m * (1 - math.sqrt(T / Tc)), 1e-9)
    return 0.42747 * R * R * Tc * Tc / Pc * c * c, 0.08664 * R * Tc / Pc


def cubic_roots(A, B):
    """Real roots above B of Z^3 - Z^2 + (A - B - B^2) Z - A B = 0, ascending."""
    a2, a1, a0 = -1.0, A - B - B * B, -A * B
    p = (3 * a1 - a2 * a2) / 3
    q = (2 * a2 ** 3 - 9 * a2 * a1 + 27 * a0) / 27
    D = (q / 2) ** 2 + (p / 3) ** 3
    if D >= 0:
        s = math.sqrt(D)
        u, v = -q / 2 + s, -q / 2 - s
        rs = [math.copysign(abs(u) ** (1 / 3), u) + math.copysign(abs(v) ** (1 / 3), v) - a2 / 3]
    else:
        r = math.sqrt(-p / 3)
        phi = math.acos(max(-1.0, min(1.0, (-q / 2) / r ** 3)))
        rs = [2 * r * math.cos((phi + 2 * math.pi * k) / 3) - a2 / 3 for k in range(3)]
    out = []
    for z in rs:
        for _ in range(8):
            f = ((z + a2) * z + a1) * z + a0
            d = (3 * z + 2 * a2) * z + a1
            if d == 0:
                break
            z -= f / d
        if z > B:
            out.append(z)
    return sorted(out)


def lnphi(names, x, kij, T, P, phase="L"):
    n = len(names)
    ai, bi = zip(*(ab(nm, T) for nm in names))
    aij = [[math.sqrt(ai[i] * ai[j]) * (1 - kij[i][j]) for j in range(n)] for i in range(n)]
    a = sum(x[i] * x[j] * aij[i][j] for i in range(n) for j in range(n))
    b = sum(x[i] * bi[i] for i in range(n))
    A, B = a * P / (R * T) ** 2, b * P / (R * T)
    zs = cubic_roots(A, B)
    Z = zs[0] if phase == "L" else zs[-1]
    lb = math.log(1 + B / Z)
    return [bi[i] / b * (Z - 1) - math.log(Z - B)
            - A / B * (2 * sum(x[j] * aij[i][j] for j in range(n)) / a - bi[i] / b) * lb
            for i in range(n)]


def henry(solute, k, T, P=101.325):
    """phi P of the solute at infinite dilution in liquid water, kPa."""
    return math.exp(lnphi(["WATER", solute], [1 - 1e-9, 1e-9], [[0, k], [k, 0]], T, P)[1]) * P


def gamma_inf(solute, k, T, P=101.325):
    inf = lnphi(["WATER", solute], [1 - 1e-9, 1e-9], [[0, k], [k, 0]], T, P)[1]
    pure = lnphi([solute], [1.0], [[0]], T, P)[0]
    return math.exp(inf - pure)


def solve(f, target, lo=-3.0, hi=0.6):
    """kij where f(kij) = target; f falls as kij falls (the solute is held more strongly)."""
    flo, fhi = math.log(f(lo)), math.log(f(hi))
    t = math.log(target)
    if not (flo <= t <= fhi):
        return None
    for _ in range(80):
        mid = (lo + hi) / 2
        if math.log(f(mid)) < t:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


# IAPWS G7-04 (Fernandez-Prini, Alvarez and Harvey 2003): ln(kH / p1*) = A/Tr + B tau^0.355 / Tr
# + C Tr^-0.41 exp(tau), Tr = T / 647.096, tau = 1 - Tr, p1* water's vapour pressure (Wagner
# and Pruss). The measured Henry's constant of a gas at the second temperature.
G704 = {"HELIUM-4": (-3.52839, 7.12983, 4.47770), "ARGON": (-8.40954, 4.29587, 10.52779),
        "HYDROGEN": (-4.73284, 6.08954, 6.06066), "NITROGEN": (-9.67578, 4.72162, 11.70585),
        "OXYGEN": (-9.44833, 4.43822, 11.42005), "CARBON MONOXIDE": (-10.52862, 5.13259, 12.01421),
        "CARBON DIOXIDE": (-8.55445, 4.01195, 9.52345), "HYDROGEN SULFIDE": (-4.51499, 5.23538, 4.42126),
        "METHANE": (-10.44708, 4.66491, 12.12986), "ETHANE": (-19.67563, 4.51222, 20.62567)}


def water_psat(T):
    tr = T / 647.096
    tau = 1 - tr
    a = (-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502)
    e = (1.0, 1.5, 3.0, 3.5, 4.0, 7.5)
    return 22064.0 * math.exp(sum(ai * tau ** ei for ai, ei in zip(a, e)) / tr)


def g704(name, T):
    A, B, C = G704[name]
    tr = T / 647.096
    tau = 1 - tr
    return water_psat(T) * math.exp(A / tr + B * tau ** 0.355 / tr + C * tr ** -0.41 * math.exp(tau))


def bubble(names, x, kij, T, P=100.0):
    """Bubble pressure, kPa, of liquid x at T by successive substitution."""
    y = list(x)
    for _ in range(300):
        lf = lnphi(names, x, kij, T, P, "L")
        lv = lnphi(names, y, kij, T, P, "V")
        k = [math.exp(a - b) for a, b in zip(lf, lv)]
        s = sum(xi * ki for xi, ki in zip(x, k))
        y = [xi * ki / s for xi, ki in zip(x, k)]
        Pn = P * s
        if abs(Pn / P - 1) < 1e-10:
            return Pn
        P = Pn
    return P


def table(name):
    """Rows (lists of cells) of a CSV beside this file, below its header."""
    rows = list(csv.reader(l for l in open(os.path.join(HERE, name)) if not l.startswith("#")))
    return rows[1:]


def xw(wt, mw):
    """Mole fraction of a solute of molar mass mw at wt % by mass in water."""
    n = wt / mw
    return n / (n + (100 - wt) / 18.015)


def water_freezing(solute, x, k):
    """Where ice first forms in water with mole fraction x of the solute, water's activity by the
    equation of state, its own heat of fusion 6010 kJ/kmol (K)."""
    return ice_freezing(solute, x, k, 0.0, 273.15)


RANGE_GASES = ("HELIUM-4", "ARGON", "HYDROGEN", "NITROGEN", "OXYGEN", "CARBON MONOXIDE",
               "CARBON DIOXIDE", "HYDROGEN SULFIDE", "METHANE", "ETHANE")
KIJ_LEAST = -1.0  # the least a flash accepts (thermo/komp_check.h)
T25, T80 = 298.15, 353.15


def fitted_rows():
    henry25 = {r[0]: float(r[2]) for r in table("henry-water-25C.csv")}
    rows = []
    for name in COMP:
        if name == "WATER" or name not in henry25:
            continue
        if name in ("AMMONIA", "METHANOL"):
            continue  # the compilation's value, fitted to vapour-liquid data, is kept
        if name in RANGE_GASES:
            # Least largest error over 25-80 C against the IAPWS correlation of measurements.
            def err(k):
                return (math.log(henry(name, k, T25) / g704(name, T25))
                        + math.log(henry(name, k, T80) / g704(name, T80)))
            lo, hi = -3.0, 0.6
            for _ in range(80):
                mid = (lo + hi) / 2
                lo, hi = (mid, hi) if err(mid) < 0 else (lo, mid)
            k = round(max((lo + hi) / 2, KIJ_LEAST), 4)
            src = ("fit 25-80 C to IAPWS G7-04 Henry's constant: SRK %.3g / %.3g kPa at 25 / 80 C "
                   "for %.3g / %.3g measured" % (henry(name, k, T25), henry(name, k, T80),
                                                  g704(name, T25), g704(name, T80)))
            if k == KIJ_LEAST:
                src += "; the least kij the flash accepts"
        elif name == "ETHYLENE GLYCOL":
            # The water activity of the brine: 50 wt % freezes at -36.8 C (CRC); Sander's
            # Henry's constant of glycol is out by orders (its table's header says so).
            x50, x60 = xw(50, 62.068), xw(60, 62.068)
            lo, hi = -0.3, 0.0
            for _ in range(50):
                mid = (lo + hi) / 2
                lo, hi = (mid, hi) if water_freezing(name, x50, mid) < 236.35 else (lo, mid)
            k = round((lo + hi) / 2, 4)
            src = ("fit to 50 wt %% in water freezing at -36.8 C (CRC): SRK %.1f C; "
                   "checks: 60 wt %% %.1f C for -51.2 measured (CRC), 50 wt %% boils at 106 C at "
                   "%.1f kPa for 101.3 measured"
                   % (water_freezing(name, x50, k) - 273.15, water_freezing(name, x60, k) - 273.15,
                      bubble(["WATER", name], [1 - x50, x50], [[0, k], [k, 0]], 379.15)))
        else:
            k = solve(lambda k: henry(name, k, T25), henry25[name])
            k = round(max(k, KIJ_LEAST), 4)
            src = ("fit 25 C to Sander 2015 Henry's constant %.4g kPa: SRK %.4g (kij 0: %.3g)"
                   % (henry25[name], henry(name, k, T25), henry(name, 0.0, T25)))
            if name == "ETHANOL":
                x = 0.0966
                src += ("; activity at infinite dilution %.2f; check: x 0.0966 boils at 86.7 C "
                        "at %.1f kPa for 101.3 measured (Carey and Lewis 1932)"
                        % (gamma_inf(name, k, T25),
                           bubble(["WATER", name], [1 - x, x], [[0, k], [k, 0]], 359.85)))
        rows.append(["WATER", name, "%.4f" % k, src])
    return rows


# Measured freezing points of water with an alcohol: wt %, C, and how the source rounds (K).
ICE_LINE_POINTS = {
    "METHANOL": (32.042, [(30, -25.9, 0.1, "CRC"),
                          (20, -15.5, 0.1, "Engineering ToolBox table, its cubic fit"),
                          (40, -39.8, 0.1, "Engineering ToolBox table, its cubic fit")]),
    # The ToolBox table is by volume and in whole degrees; the shares are its volumes at 20 C
    # (ethanol 0.789, water 0.998 kg/l).
    "ETHANOL": (46.069, [(29.9, -18.9, 0.1, "Lange's Handbook"),
                         (16.5, -9, 1, "Engineering ToolBox, 20 vol %"),
                         (25.3, -15, 1, "Engineering ToolBox, 30 vol %"),
                         (34.5, -23, 1, "Engineering ToolBox, 40 vol %"),
                         (44.2, -32, 1, "Engineering ToolBox, 50 vol %"),
                         (54.3, -37, 1, "Engineering ToolBox, 60 vol %"),
                         (64.9, -48, 1, "Engineering ToolBox, 70 vol %"),
                         (76.0, -59, 1, "Engineering ToolBox, 80 vol %"),
                         (87.7, -73, 1, "Engineering ToolBox, 90 vol %")]),
}


def ice_kij(k0, rise, knee, T):
    """The ice line's coefficient at T: k0 down to the knee, rising by `rise` a kelvin below it."""
    return k0 + rise * max(0.0, knee - T)


def ice_freezing(solute, x, k0, rise, knee):
    """Where ice first forms in water with mole fraction x of the solute, water's activity by the
    equation of state with the ice line's coefficient at each temperature tried (ice_kij), its
    own heat of fusion 6010 kJ/kmol (K)."""
    lo, hi = 150.0, 273.15
    for _ in range(60):
        T = (lo + hi) / 2
        k = ice_kij(k0, rise, knee, T)
        la = (lnphi(["WATER", solute], [1 - x, x], [[0, k], [k, 0]], T, 101.325)[0]
              - lnphi(["WATER"], [1.0], [[0]], T, 101.325)[0] + math.log(1 - x))
        if la + 6010 / R * (1 / T - 1 / 273.15) > 0:
            lo = T
        else:
            hi = T
    return T


def ice_line_rows():
    """Water with an alcohol: one kij above 0 C gives SRK a water activity above its mole
    fraction where the brine freezes, so ice would form above the measured point; and one kij
    fitted to water-rich brines puts the ice line of an alcohol-rich one far below its measured
    point. The ice line takes the least negative kij at which no measured point down to a knee
    comes out above its figure (within half the source's rounding), and below the knee a
    coefficient rising by the most a kelvin at which no colder point comes out above its
    figure; the knee is the one (whole degrees from 0 C down to the coldest point) that leaves
    the least largest gap below a measured point, taken only where it narrows the gap of one
    coefficient throughout by more than a kelvin (the sources' rounding)."""
    rows = []
    for name, (mw, points) in ICE_LINE_POINTS.items():
        # The coefficient at which each point freezes at its bound: at T the freezing equation
        # takes the coefficient at T alone, so a point stays at or below its bound while the
        # line's coefficient there is at most this.
        need = []
        for wt, t, rounding, _ in points:
            bound = 273.15 + t + rounding / 2
            lo, hi = -0.5, 0.0  # the freezing point falls as kij falls
            for _ in range(50):
                mid = (lo + hi) / 2
                lo, hi = (mid, hi) if water_freezing(name, xw(wt, mw), mid) < bound else (lo, mid)
            need.append((bound, lo))
        best = None
        coldest = int(math.floor(min(t for _, t, _, _ in points))) - 1
        for knee_c in [coldest] + list(range(0, coldest, -1)):
            knee = 273.15 + knee_c
            above = [k for bound, k in need if bound >= knee]
            if not above:
                continue
            k0 = math.floor(min(above) * 1000) / 1000
            below = [(k - k0) / (knee - bound) for bound, k in need if bound < knee]
            rise = max(0.0, math.floor(min(below) * 1e6) / 1e6) if below else 0.0
            gap = max(t - (ice_freezing(name, xw(wt, mw), k0, rise, knee) - 273.15)
                      for wt, t, _, _ in points)
            if best is None or gap < best[0] - (1 if best[2] == 0 and best[3] < knee else 1e-9):
                best = (gap, k0, rise, knee)
        _, k0, rise, knee = best
        if rise == 0:
            knee = 273.15
        shown = "; ".join("%g wt %% %.1f C for %g (%s)" % (
            wt, ice_freezing(name, xw(wt, mw), k0, rise, knee) - 273.15, t, src)
            for wt, t, _, src in points)
        richest = math.ceil(max(xw(wt, mw) for wt, _, _, _ in points) * 1000) / 1000
        rows.append(["WATER", name, "%.3f" % k0, "%.6f" % rise, "%.2f" % knee, "%.3f" % richest,
                     "no point above the measured (within half its rounding): " + shown])
    return rows


if __name__ == "__main__":
    with open(os.path.join(HERE, "ice-line-kij.csv"), "w", newline="") as ice:
        ice.write("""# ice-line-kij.csv - the SRK interaction coefficient of water with a liquid it mixes with, for
# water's activity where ice forms from a water-rich brine (thermo/heat_of_fusion.cpp holds the
# same figures). Written by fit_water_kij.py. The flash's coefficient of the pair (kij-srk.csv)
# is fitted to vapour and liquid above 0 C; one coefficient cannot hold both, and with it SRK
# gives these brines a water activity above the mole fraction, so ice "forms" 2 to 10 K above
# the measured point. Each row holds the least negative coefficient (kij) at which no measured
# freezing point of the source column comes out above its figure, down to the knee (K); below
# it the coefficient rises by rise_per_K a kelvin, the most at which no colder point comes out
# above its figure; richest_x is the mole fraction of the other in the richest point held, to
# which the line's figure may stand above the ideal one. Pairs not named take the flash's.
""")
        w = csv.writer(ice, lineterminator="\n")
        w.writerow(["Name1", "Name2", "kij", "rise_per_K", "knee_K", "richest_x", "source"])
        for r in ice_line_rows():
            w.writerow(r)

    replaced = {"CARBON DIOXIDE", "HYDROGEN SULFIDE"}  # fitted to the liquid at plant temperatures
    out = open(os.path.join(HERE, "kij-srk.csv"), "w", newline="")
    out.write(open(os.path.join(HERE, "kij-srk.head")).read())
    w = csv.writer(out, lineterminator="\n")
    w.writerow(["Name1", "Name2", "kij", "source"])
    for r in table("kij-compilation.csv"):
        if r[0] == "WATER" and r[1] in replaced:
            continue
        w.writerow([r[0], r[1], r[2], "DECHEMA VI %s (PR)" % r[3]])
    for r in fitted_rows():
        w.writerow(r)
    out.close()
