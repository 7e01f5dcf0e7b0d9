#!/usr/bin/python3
"""Fits what SRK takes of water beyond Soave's constants: water's own alpha and, for each
component of components.csv, the coefficients of its pair with water on both sides (the
water-rich liquid and every other phase) over the temperatures plants run. Writes, into the
folder given (beside this file when none is):

    water-alpha.csv   water's alpha (thermo/water_pairs.h holds the same figures)
    kij-water.csv     one row per pair of water: kij on each side as a quadratic in
                      t = (T - 298.15 K) / 100 K, its range, and what it was fitted to and
                      checked against (gen_propa writes these into propkij.lib as "\\KIJW")
    kij-srk.csv       the compilation's pairs without water (gen_propa's "\\KIJ" records)
    ice-line-kij.csv  the ice line's coefficient of water with methanol and ethanol
                      (thermo/heat_of_fusion.cpp holds the same figures)

    /usr/bin/python3 tools/gen_propa/fit_water_kij.py [OUTPUT_FOLDER]

Pure Python, a minute or so. The measured figures are the CSV files of measured/ (its README
says what each is and where from). Each fit keeps part of its data out, named in its row, and
prints the kept-out figures beside what the fitted coefficients give for them; a target the
method cannot reach names its pair and stops.
"""
import csv
import math
import os
import statistics
import sys

from srk_water import (COMP, HERE, R, WATER_ALPHA, Model, WaterPair, bubble_p, cubic_roots,
                       g704, henry, liquid_liquid, lnphi, psat, pure_terms, splits, water_psat,
                       water_split, G704)

MEASURED = os.path.join(HERE, "measured")
T0 = 273.15
KIJ_LEAST = -2.0  # the least side coefficient a flash accepts (thermo/komp_check.h)


class FitError(Exception):
    pass


def measured(name, **match):
    """Rows of measured/<name> (comment lines skipped) whose columns equal `match`."""
    with open(os.path.join(MEASURED, name), newline="") as f:
        rows = list(csv.DictReader(l for l in f if not l.startswith("#")))
    return [r for r in rows if all(r[k] == v for k, v in match.items())]


def num(cell):
    return float(cell) if cell not in ("", None) else None


def t_of(T):
    return (T - 298.15) / 100


# ---------------------------------------------------------------------------------------------
# Small numerical tools.

def solve_bracket(f, lo, hi, what, tol=1e-10):
    """x in [lo, hi] where f(x) = 0 by bisection; FitError naming `what` when f does not change
    sign across the bracket. Where f has no answer at an end (two phases merge there), the
    bracket is first narrowed from the other end in steps of a twentieth of it."""
    flo, fhi = f(lo), f(hi)
    if flo is None or fhi is None:
        step = (hi - lo) / 20
        xs = [hi - k * step for k in range(21)] if fhi is not None else [lo + k * step for k in range(21)]
        prev = None
        for x in xs:
            fx = f(x)
            if fx is None:
                continue
            if prev is not None and (fx > 0) != (prev[1] > 0):
                lo, hi = sorted((prev[0], x))
                flo, fhi = f(lo), f(hi)
                break
            prev = (x, fx)
    if flo is None or fhi is None or (flo > 0) == (fhi > 0):
        raise FitError("%s: the target lies outside what kij %g to %g can reach (%s, %s)"
                       % (what, lo, hi, flo, fhi))
    for _ in range(200):
        mid = (lo + hi) / 2
        fm = f(mid)
        if fm is None:
            raise FitError("%s: no answer at kij %g" % (what, mid))
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo < tol:
            break
    return (lo + hi) / 2


def linear_solve(M, v):
    n = len(v)
    M = [row[:] for row in M]
    v = v[:]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[p], v[c], v[p] = M[p], M[c], v[p], v[c]
        if M[c][c] == 0:
            raise FitError("singular least-squares system")
        for r in range(n):
            if r != c:
                f = M[r][c] / M[c][c]
                M[r] = [a - f * b for a, b in zip(M[r], M[c])]
                v[r] -= f * v[c]
    return [v[i] / M[i][i] for i in range(n)]


def poly_fit(ts, ys, degree):
    """Least-squares coefficients c0..c_degree of y = sum c_k t^k."""
    n = degree + 1
    M = [[sum(t ** (i + j) for t in ts) for j in range(n)] for i in range(n)]
    v = [sum(y * t ** i for t, y in zip(ts, ys)) for i in range(n)]
    return linear_solve(M, v)


def least_squares(residuals, p0, what, steps=40):
    """Levenberg-Marquardt on the residual vector of the parameters p."""
    p = list(p0)
    r = residuals(p)
    if r is None:
        raise FitError("%s: no answer at the start %s" % (what, p0))
    cost = sum(x * x for x in r)
    lam = 1e-3
    for _ in range(steps):
        J = []
        for k in range(len(p)):
            q = list(p)
            h = 1e-6 * max(1.0, abs(p[k]))
            q[k] += h
            rq = residuals(q)
            if rq is None:
                raise FitError("%s: no answer near %s" % (what, q))
            J.append([(a - b) / h for a, b in zip(rq, r)])
        JTJ = [[sum(a * b for a, b in zip(J[i], J[j])) for j in range(len(p))] for i in range(len(p))]
        JTr = [-sum(a * b for a, b in zip(J[i], r)) for i in range(len(p))]
        improved = False
        for _ in range(12):
            M = [[JTJ[i][j] * (1 + lam if i == j else 1) for j in range(len(p))] for i in range(len(p))]
            d = linear_solve(M, JTr)
            q = [a + b for a, b in zip(p, d)]
            rq = residuals(q)
            if rq is not None and sum(x * x for x in rq) < cost:
                p, r, cost = q, rq, sum(x * x for x in rq)
                lam = max(lam / 3, 1e-9)
                improved = True
                break
            lam *= 8
        if not improved or max(abs(x) for x in d) < 1e-9:
            break
    return p, r


def median(values):
    return statistics.median(values)


# ---------------------------------------------------------------------------------------------
# Water's alpha.

def water_alpha():
    """Mathias and Copeman's three coefficients that put SRK's saturation pressure of water on
    Wagner and Pruss's from 0 C to 370 C (every 5 K), rounded to 6 decimals, and the largest
    relative error left."""
    Ts = [T0 + c for c in range(0, 371, 5)]

    def residuals(c):
        out = []
        model = Model(water_alpha=tuple(c))
        for T in Ts:
            p = psat("WATER", T, model)
            if p is None:
                return None
            out.append(math.log(p / water_psat(T)))
        return out

    w = COMP["WATER"]["Acc"]
    m = 0.48 + 1.574 * w - 0.176 * w * w
    c, _ = least_squares(residuals, [m, 0.0, 0.0], "water's alpha")
    c = tuple(round(v, 6) for v in c)
    err = max(abs(math.expm1(x)) for x in residuals(c))
    return c, err


# ---------------------------------------------------------------------------------------------
# Equilibria of water with one other component.

def phase_lnphi(names, x, T, P, model):
    """ln phi on the root of lower Gibbs energy (a dense gas or a second liquid alike)."""
    l, zl = lnphi(names, x, T, P, model, "L")
    v, zv = lnphi(names, x, T, P, model, "V")
    gl = sum(xi * li for xi, li in zip(x, l) if xi > 0)
    gv = sum(xi * vi for xi, vi in zip(x, v) if xi > 0)
    return l if gl <= gv else v


def water_and_other(other, T, P, model, start=(1e-4, 1e-2)):
    """The water-rich liquid and the other phase at (T, P): (x of other in the liquid, x of water
    in the other phase), or None where they merge."""
    return water_split(other, T, P, model, start, phase_lnphi, 3000, 1e-10)


def water_in_gas(other, T, P, model, x_liquid):
    """Water's mole fraction in the other phase at (T, P) over the water-rich liquid x_liquid
    (of the other): the liquid's water fugacity met by the other phase."""
    names = ["WATER", other]
    la, _ = lnphi(names, [1 - x_liquid, x_liquid], T, P, model, "L")
    fw = (1 - x_liquid) * math.exp(la[0])
    y = min(max(fw, 1e-8), 0.9)
    for _ in range(200):
        lo = phase_lnphi(names, [y, 1 - y], T, P, model)
        yn = fw / math.exp(lo[0])
        if not (0 < yn < 1):
            return None
        if abs(yn / y - 1) < 1e-11:
            return yn
        y = yn
    return y


# ---------------------------------------------------------------------------------------------
# The fits. Each returns a pair with its source text and its checks: the measured figures kept
# out of its fit, each with what the fitted coefficients give for it (kij-water-checks.csv,
# which the program's own tests take up again).

class Check:
    """A kept-out measured figure: `quantity` at T (K), P (kPa) and x (mole fraction of the
    pair's other component in the liquid, where the quantity needs one); `got` what the fit
    gives for it."""

    def __init__(self, quantity, T, P, x, measured, got, source):
        self.quantity, self.T, self.P, self.x = quantity, T, P, x
        self.measured, self.got, self.source = measured, got, source

    def __getitem__(self, k):  # (what, measured, got)
        return (self.quantity, self.measured, self.got)[k]

GAS_RANGE = (T0, T0 + 250)  # G7-04 and the water contents fitted: 0-250 C
HC_RANGE = (T0, T0 + 200)


def gas_water_rich_side(gas, model):
    """kij_aq(T) of a gas of G7-04: the least-squares quadratic through the coefficients that
    meet G7-04's Henry's constant at 0, 10, ... 250 C (the odd fives kept out)."""
    ts, ks = [], []
    for c in range(0, 251, 10):
        T = T0 + c
        target = g704(gas, T)

        def f(k):
            return math.log(henry(gas, T, model.with_pair(gas, WaterPair((k,), (0.3,), 0, 1e4))) / target)
        ks.append(solve_bracket(f, KIJ_LEAST, 1.0, "%s in water at %g C" % (gas, c)))
        ts.append(t_of(T))
    return [round(v, 6) for v in poly_fit(ts, ks, 2)]


def henry_checks(gas, pair, model):
    m = model.with_pair(gas, pair)
    checks = []
    for c in range(5, 251, 10):
        T = T0 + c
        checks.append(Check("Henry's constant, kPa", T, None, None, g704(gas, T), henry(gas, T, m),
                            "IAPWS G7-04"))
    return checks


def gas_other_side(gas, aq, rows, model, note):
    """kij_np(T) of a gas: the quadratic (linear where the rows span less than 100 K) that meets
    the measured water content of the gas over liquid water in `rows` (T_C, P_kPa, y_water)."""
    pts = [(T0 + num(r["T_C"]), num(r["P_kPa"]), num(r["y_water"])) for r in rows]
    span = max(p[0] for p in pts) - min(p[0] for p in pts)
    degree = 2 if span >= 100 else 1 if span >= 30 else 0
    # The dissolved gas, from the liquid side alone (kij_np moves it little), once per point.
    first = model.with_pair(gas, WaterPair(aq, (0.45,), *GAS_RANGE))
    liquids = []
    for T, P, _ in pts:
        r = water_and_other(gas, T, P, first)
        if r is None:
            raise FitError("%s: no liquid water at %g C %g kPa" % (gas, T - T0, P))
        liquids.append(r[0])

    def residuals(p):
        pair = WaterPair(aq, tuple(p) + (0.0,) * (3 - len(p)), *GAS_RANGE)
        m = model.with_pair(gas, pair)
        out = []
        for (T, P, y), xl in zip(pts, liquids):
            yc = water_in_gas(gas, T, P, m, xl)
            if yc is None:
                return None
            out.append(math.log(yc / y))
        return out

    p, _ = least_squares(residuals, [0.45] + [0.0] * degree, "water in %s (%s)" % (gas, note))
    return [round(v, 6) for v in p] + [0.0] * (2 - degree)


def near_own_saturation(gas, r):
    """A row within 5 % of the gas's own saturation pressure by the equation: there the
    equation's pure gas, not the pair, chooses its phase (a gas measured there may be the
    equation's liquid)."""
    own = psat(gas, T0 + num(r["T_C"]))
    return own is not None and abs(num(r["P_kPa"]) / own - 1) < 0.05


def water_content_checks(gas, pair, rows, model):
    m = model.with_pair(gas, pair)
    checks = []
    for r in rows:
        T, P, y = T0 + num(r["T_C"]), num(r["P_kPa"]), num(r["y_water"])
        liq = water_and_other(gas, T, P, m)
        yc = water_in_gas(gas, T, P, m, liq[0]) if liq else None
        checks.append(Check("water in the other phase", T, P, None, y, yc, source_of(r)))
    return checks


def enhancement(r):
    """y P / p_w: the water content over the ideal gas's."""
    return num(r["y_water"]) * num(r["P_kPa"]) / water_psat(T0 + num(r["T_C"]))


def implausible(r):
    """A water content no gas at 2 MPa or less holds: its enhancement over the ideal gas's
    (water's Poynting factor and the gas's attraction, a few per cent there) outside 0.9 to 1.3."""
    return num(r["P_kPa"]) <= 2000 and not 0.9 <= enhancement(r) <= 1.3


def source_of(r):
    return r["source"].split(";")[0]


WATER_CONTENT_NAME = {"METHANE": "methane", "CARBON DIOXIDE": "CO2", "NITROGEN": "nitrogen",
                      "ETHANE": "ethane", "PROPANE": "propane"}


def water_content_rows(gas, left_out=()):
    """The measured water contents of the gas at 5-250 C and 0.5-60 MPa but the implausible ones
    and those of the sources left out, split by their order in the file: every third row kept
    out of the fit."""
    rows = [r for r in measured("water-content-of-gases.csv", gas=WATER_CONTENT_NAME[gas])
            if 5 <= num(r["T_C"]) <= 250 and 500 <= num(r["P_kPa"]) <= 60000
            and not implausible(r) and not near_own_saturation(gas, r)
            and source_of(r) not in left_out]
    fit = [r for k, r in enumerate(rows) if k % 3 != 2]
    kept = [r for k, r in enumerate(rows) if k % 3 == 2]
    return fit, kept


def sources_apart(gas, pair, model, apart=()):
    """The sources of the gas's water contents whose rows lie, by their median, more than 15 %
    from what the pair fitted to the others gives: measurements the others contradict. The
    sources already `apart` are judged too."""
    rows = water_content_rows(gas)[0] + water_content_rows(gas)[1]
    by = {}
    for r, c in zip(rows, water_content_checks(gas, pair, rows, model)):
        by.setdefault(source_of(r), []).append(math.log(c[2] / c[1]) if c[2] else 10.0)
    return sorted(s for s, v in by.items() if abs(median(v)) > math.log(1.15))


LLE_NAME = {"N-HEXANE": "n-hexane", "N-OCTANE": "n-octane", "N-HEPTANE": "n-heptane",
            "N-DECANE": "n-decane", "BENZENE": "benzene", "ISOPENTANE": "2-methylbutane (isopentane)",
            "PROPANE": "propane (liquid)", "CYCLOHEXANE": "cyclohexane"}
LLE_P = 5000.0  # kPa: both liquids at every temperature fitted (the solubilities barely move with P)


def lle_rows(name):
    rows = (measured("water-hydrocarbon-lle.csv", hydrocarbon=LLE_NAME[name])
            + measured("water-hydrocarbon-lle-more.csv", hydrocarbon=LLE_NAME[name]))
    return rows


def both_sides_at(name, T, xa, xo, model, start=(-0.3, 0.5)):
    """kij_aq and kij_np at T that give both liquids' measured compositions (Newton's steps)."""
    ka, kn = start

    def res(ka, kn):
        m = model.with_pair(name, WaterPair((ka,), (kn,), 0, 1e4))
        r = liquid_liquid(name, T, LLE_P, m, (xa, xo))
        return None if r is None else (math.log(r[0] / xa), math.log(r[1] / xo))
    for _ in range(60):
        r0 = res(ka, kn)
        if r0 is None:
            raise FitError("%s at %.2f C: the two liquids merge" % (name, T - T0))
        if max(abs(r0[0]), abs(r0[1])) < 1e-8:
            return ka, kn
        h = 1e-5
        ra, rn = res(ka + h, kn), res(ka, kn + h)
        J = [[(ra[0] - r0[0]) / h, (rn[0] - r0[0]) / h], [(ra[1] - r0[1]) / h, (rn[1] - r0[1]) / h]]
        d = linear_solve(J, [-r0[0], -r0[1]])
        s = max(1.0, abs(d[0]) / 0.1, abs(d[1]) / 0.1)
        ka, kn = ka + d[0] / s, kn + d[1] / s
    raise FitError("%s at %.2f C: no coefficients meet both liquids" % (name, T - T0))


def lle_checks(name, pair, rows, model, upto=None):
    m = model.with_pair(name, pair)
    checks = []
    for r in rows:
        T = T0 + num(r["T_C"])
        if (upto is not None and T > upto) or T < T0:
            continue  # below 0 C ice forms, which the equation holds not
        got = liquid_liquid(name, T, LLE_P, m, (1e-5, 1e-3))
        src = r["source"].split(",")[0].split(";")[0]
        if num(r["x_hc_in_water"]):
            checks.append(Check("other in the water-rich liquid", T, LLE_P, None, num(r["x_hc_in_water"]),
                                got[0] if got else None, src))
        if num(r["x_water_in_hc"]):
            checks.append(Check("water in the other phase", T, LLE_P, None, num(r["x_water_in_hc"]),
                                got[1] if got else None, src))
    return checks


def hydrocarbon_both_sides(name, model):
    """kij_aq(T) and kij_np(T) of an alkane with both liquids measured to 200 C: quadratics
    through the coefficients that meet the rows of the authors' correlation at 0, 25, ... 200 C;
    their measured rows kept out."""
    rows = lle_rows(name)
    fit = [r for r in rows if r["kind"] == "correlation" and num(r["x_hc_in_water"]) and num(r["x_water_in_hc"])]
    kept = [r for r in rows if r["kind"] != "correlation"]
    ts, kas, kns = [], [], []
    start = (-0.3, 0.5)
    for r in sorted(fit, key=lambda r: num(r["T_C"])):
        T = T0 + num(r["T_C"])
        ka, kn = both_sides_at(name, T, num(r["x_hc_in_water"]), num(r["x_water_in_hc"]), model, start)
        start = (ka, kn)
        ts.append(t_of(T))
        kas.append(ka)
        kns.append(kn)
    aq = [round(v, 6) for v in poly_fit(ts, kas, 2)]
    np_ = [round(v, 6) for v in poly_fit(ts, kns, 2)]
    return aq, np_, kept, "%s correlation at %s C" % (fit[0]["source"].split(";")[0].split(" correlation")[0],
                                                  ", ".join(r["T_C"] for r in fit))


def henry_target(name):
    """The Henry's constant of `name` in water at 25 C (kPa) and d ln H / dT there (1/K), from
    the evaluated or measured entries of henry-more.csv (their median), else Sander's one value
    of henry-water-25C.csv with no slope."""
    rows = [r for r in measured("henry-more.csv", component=name) if num(r["T_C"]) == 25]
    if rows:
        h = median([num(r["H_kPa"]) for r in rows])
        slopes = [num(r["dlnHcp_dinvT_K"]) for r in rows if num(r["dlnHcp_dinvT_K"])]
        # Hcp = c / p falls as T rises: H = p / x rises, d ln H / dT = slope / T^2.
        return h, (median(slopes) / 298.15 ** 2 if slopes else None), "Sander's compilation (%d entries)" % len(rows)
    with open(os.path.join(HERE, "henry-water-25C.csv")) as f:
        for r in csv.reader(l for l in f if not l.startswith("#")):
            if r[0] == name:
                return float(r[2]), None, "Sander 2015"
    return None, None, None


def aq_level(name, h25, aq_tail, np_, model, T=298.15):
    """The t^0 coefficient of kij_aq that meets the Henry's constant h25 at T with the given
    slope coefficients (aq_tail = aq1, aq2)."""
    def f(k):
        pair = WaterPair((k,) + tuple(aq_tail), np_, 0, 1e4)
        return math.log(henry(name, T, model.with_pair(name, pair)) / h25)
    return round(solve_bracket(f, KIJ_LEAST, 0.99, "%s: Henry's constant %g kPa at 25 C" % (name, h25)), 6)


def aq_with_slope(name, h25, dlnh, np_, model):
    """kij_aq linear in t meeting the Henry's constant at 25 C and its van 't Hoff slope (the
    constant at 0 and 50 C)."""
    ks = []
    for c in (0, 25, 50):
        T = T0 + c
        h = h25 * math.exp(dlnh * 298.15 ** 2 * (1 / 298.15 - 1 / T))

        def f(k):
            return math.log(henry(name, T, model.with_pair(name, WaterPair((k,), np_, 0, 1e4))) / h)
        ks.append(solve_bracket(f, KIJ_LEAST, 0.99, "%s: Henry's constant at %d C" % (name, c)))
    c = poly_fit([t_of(T0 + c) for c in (0, 25, 50)], ks, 1)
    return [round(c[0], 6), round(c[1], 6), 0.0]


# ---------------------------------------------------------------------------------------------
# Liquids that mix with water.

VLE_FIT_SETS = {
    # component: (the sets fitted, by doi or source text in the row; every other row kept out)
    "METHANOL": ("Perry's",),
    "ETHANOL": ("Perry's",),
    "1-PROPANOL": ("je800436u", "jct.2017.02.005"),
    "ISOPROPANOL": ("jct.2016.10.001", "je2008704"),
}


def vle_rows(name):
    """(fitted, kept out) rows of (x, T K, P kPa, y or None, source) of water with `name`."""
    rows = []
    for r in measured("water-miscible-vle.csv", component=name):
        x, y = num(r["x"]), num(r["y"])
        if 0 < x < 1:
            rows.append((x, T0 + num(r["T_C"]), num(r["P_kPa"]), y, r["source"]))
    for r in measured("aqueous-bubble-points.csv", component=name):
        rows.append((num(r["x"]), T0 + num(r["T_C"]), num(r["P_kPa"]), None, r["source"]))
    keys = VLE_FIT_SETS[name]
    fit = [r for r in rows if any(k in r[4] for k in keys)]
    kept = [r for r in rows if not any(k in r[4] for k in keys)]
    return fit, kept


def vle_residuals(name, rows, pair, model):
    m = model.with_pair(name, pair)
    out = []
    for x, T, P, y, _ in rows:
        p, yc = bubble_p(["WATER", name], [1 - x, x], T, m, P)
        out.append(math.log(p / P))
        if y is not None:
            out.append((yc[1] - y) / 0.02)
    return out


def miscible_pair(name, rows, model, rng, degree=1):
    """kij_aq and kij_np, each linear in t, that meet the bubble points and vapours of `rows`."""
    def pair_of(p):
        return WaterPair(p[:degree + 1], p[degree + 1:], *rng)

    def residuals(p):
        try:
            return vle_residuals(name, rows, pair_of(p), model)
        except (ValueError, ZeroDivisionError, OverflowError):
            return None
    p, _ = least_squares(residuals, [-0.1] + [0.0] * degree + [-0.1] + [0.0] * degree,
                         "water with %s" % name)
    p = [round(v, 6) for v in p]
    return pair_of(p)


def vle_checks(name, pair, rows, model):
    m = model.with_pair(name, pair)
    checks = []
    for x, T, P, y, src in rows:
        p, yc = bubble_p(["WATER", name], [1 - x, x], T, m, P)
        checks.append(Check("bubble pressure, kPa", T, None, x, P, p, src.split(",")[0].split(";")[0]))
    return checks


def one_liquid(name, pair, model, temps=range(0, 101, 10), P=1000.0):
    """Where water with `name` splits into two liquids at 0-100 C (temperature, x), or None."""
    m = model.with_pair(name, pair)
    for c in temps:
        x = splits(name, T0 + c, P, m)
        if x is not None:
            return c, x
    return None


HFUS_WATER = 6010.0  # kJ/kmol, water's heat of fusion (CRC), as thermo/heat_of_fusion.cpp


def water_activity(name, x, T, model, P=101.325):
    names = ["WATER", name]
    l, _ = lnphi(names, [1 - x, x], T, P, model, "L")
    pure, _ = lnphi(["WATER"], [1.0], T, P, model, "L")
    return math.log(1 - x) + l[0] - pure[0]


def freezing_residual(name, x, tf, model):
    """ln a_w by the equation at the measured freezing point tf (K) less ln a_w of ice there:
    -Hfus/R (1/tf - 1/Tm)."""
    return water_activity(name, x, tf, model) + HFUS_WATER / R * (1 / tf - 1 / T0)


def freezing_point(name, x, model):
    """Where ice first forms from water with mole fraction x of `name` (K), by bisection."""
    lo, hi = 150.0, T0
    for _ in range(60):
        T = (lo + hi) / 2
        if freezing_residual(name, x, T, model) > 0:
            lo = T
        else:
            hi = T
    return (lo + hi) / 2


def curvature_shortfalls(name, model, temps=(0, 50, 100), P=1000.0, margin=0.2):
    """How far d2(G of mixing / RT)/dx2 of the liquid falls below `margin` at x 0.05 ... 0.95
    (0 where it does not): residuals that keep a fit to one liquid at every composition."""
    from srk_water import mixing_gibbs
    names = ["WATER", name]
    out = []
    for c in temps:
        T = T0 + c
        h = 0.01
        for k in range(1, 20):
            x = k / 20
            g = [mixing_gibbs(names, [1 - v, v], T, P, model) for v in (x - h, x, x + h)]
            d2 = (g[0] - 2 * g[1] + g[2]) / (h * h)
            out.append(min(0.0, d2 - margin))
    return out


# ---------------------------------------------------------------------------------------------
# Every pair.

LIGHT_GASES_AS_NITROGEN = ("HELIUM-4", "HYDROGEN", "ARGON", "OXYGEN", "CARBON MONOXIDE")
ACID_GASES_AS_CO2 = ("HYDROGEN SULFIDE",)
ALKANES = {"PROPANE": 3, "N-BUTANE": 4, "ISOBUTANE": 4, "N-PENTANE": 5, "ISOPENTANE": 5,
           "NEOPENTANE": 5, "N-HEXANE": 6, "N-HEPTANE": 7, "N-OCTANE": 8, "N-NONANE": 9,
           "N-DECANE": 10, "N-DODECANE": 12}
OLEFINS = ("PROPYLENE", "1-BUTENE", "1,3-BUTADIENE")
AROMATICS = ("TOLUENE", "ETHYLBENZENE", "O-XYLENE", "M-XYLENE", "P-XYLENE", "STYRENE", "CUMENE")
# Water-soluble liquids and gases held by one measured figure of the water-rich side (a
# Henry's constant, with its temperature slope where measured): the other side takes the
# water-rich side's coefficient (no measured figure of it is held).
ONE_SIDED = ("ACETONE", "ACETIC ACID", "DIMETHYL ETHER", "MTBE", "PHENOL", "SULFUR DIOXIDE",
             "HYDROGEN CHLORIDE", "CHLORINE")
NARROW = (T0 + 15, T0 + 35)  # the range of a coefficient held by 25 C figures alone
HENRY_RANGE = (T0, T0 + 50)  # of a Henry's constant with its measured slope


class Pair:
    def __init__(self, pair, source, checks=(), rule=""):
        self.pair, self.source, self.checks, self.rule = pair, source, list(checks), rule


def worst(checks):
    """The largest factor between a fitted and a measured figure of the checks (inf where the
    method gives none)."""
    f = 1.0
    for _, meas, got in checks:
        f = max(f, math.inf if not got else max(got / meas, meas / got))
    return f


def fit_all(model, log=print):
    out = {}
    # Gases of G7-04: the water-rich side to G7-04, the other side to measured water contents.
    for gas in G704:
        aq = gas_water_rich_side(gas, model)
        out[gas] = Pair(WaterPair(aq, (0.0,), *GAS_RANGE),
                        "water-rich side: IAPWS G7-04 at 0, 10 ... 250 C")
    for gas in ("METHANE", "NITROGEN", "CARBON DIOXIDE", "ETHANE"):
        aq = out[gas].pair.aq
        # Fitted to every source, then again without those the others contradict, until no
        # more are left out.
        apart = []
        for _ in range(4):
            fit, kept = water_content_rows(gas, apart)
            np_ = gas_other_side(gas, aq, fit, model, "%d rows" % len(fit))
            more = [s_ for s_ in sources_apart(gas, WaterPair(aq, np_, *GAS_RANGE), model, apart)
                    if s_ not in apart]
            if not more:
                break
            apart = sorted(apart + more)
        p = WaterPair(aq, np_, *GAS_RANGE)
        out[gas] = Pair(p, out[gas].source + "; other side: the water content of the gas over "
                        "water, %d measured rows (every third of the file kept out%s)" % (
                            len(fit), "; left out, contradicted by the others: " + ", ".join(apart)
                            if apart else ""),
                        henry_checks(gas, p, model) + water_content_checks(gas, p, kept, model))
    for gas, like in [(g, "NITROGEN") for g in LIGHT_GASES_AS_NITROGEN] + \
                      [(g, "CARBON DIOXIDE") for g in ACID_GASES_AS_CO2]:
        p = WaterPair(out[gas].pair.aq, out[like].pair.np, *GAS_RANGE)
        out[gas] = Pair(p, out[gas].source + "; other side: %s's (no water content measured)"
                        % like.lower(), henry_checks(gas, p, model), rule="as " + like)
    # A rule checked on its members: nitrogen's other side carried to methane.
    m_rule = WaterPair(out["METHANE"].pair.aq, out["NITROGEN"].pair.np, *GAS_RANGE)
    log("rule check: methane with nitrogen's other side, worst factor %.2f on its kept-out rows"
        % worst(water_content_checks("METHANE", m_rule, water_content_rows(
            "METHANE", sources_apart("METHANE", out["METHANE"].pair, model))[1], model)))

    # Alkanes with both liquids measured to 200 C, and the rule they give the others.
    fitted = {}
    for name in ("N-HEXANE", "N-OCTANE"):
        aq, np_, kept, src = hydrocarbon_both_sides(name, model)
        p = WaterPair(aq, np_, *HC_RANGE)
        fitted[name] = p
        out[name] = Pair(p, "both liquids: " + src + " (the measured rows kept out)",
                         lle_checks(name, p, kept, model))
    rule_aq = [0.0] + [round((fitted["N-HEXANE"].aq[k] + fitted["N-OCTANE"].aq[k]) / 2, 6) for k in (1, 2)]
    rule_np = [round((fitted["N-HEXANE"].np[k] + fitted["N-OCTANE"].np[k]) / 2, 6) for k in range(3)]
    levels = {}
    for name in ALKANES:
        if name in ("N-HEXANE", "N-OCTANE", "PROPANE"):
            levels[name] = out[name].pair.aq[0] if name in out else None
            continue
        h25, _, src = henry_target(name)
        aq0 = aq_level(name, h25, rule_aq[1:], rule_np, model)
        levels[name] = aq0
        p = WaterPair([aq0] + rule_aq[1:], rule_np, *HC_RANGE)
        checks = lle_checks(name, p, lle_rows(name), model) if name in LLE_NAME else []
        out[name] = Pair(p, "water-rich side: %s's Henry's constant %.4g kPa at 25 C; its slope and "
                         "the other side: the alkanes' rule (n-hexane and n-octane)" % (src, h25),
                         checks, rule="alkanes")
    # Propane: its own dissolved figures (liquid propane over water 15-96 C, gas to 250 C).
    out["PROPANE"] = propane_pair(rule_np, model)
    # The line of the water-rich side's level in carbon number (n-alkanes C6 to C10 with data),
    # for components the library does not name.
    cn = [(ALKANES[n], levels[n]) for n in ("N-HEXANE", "N-HEPTANE", "N-OCTANE", "N-DECANE")]
    line = poly_fit([c for c, _ in cn], [v for _, v in cn], 1)
    rule = {"aq0": round(line[0], 6), "aq0_per_carbon": round(line[1], 6), "aq": rule_aq,
            "np": rule_np, "range": HC_RANGE}

    # Aromatics: benzene's both sides, its other side carried to the others.
    h25, dlnh, src = henry_target("BENZENE")
    rows = lle_rows("BENZENE")
    xo25 = median([num(r["x_water_in_hc"]) for r in rows if num(r["T_C"]) == 25 and num(r["x_water_in_hc"])])
    aq = aq_with_slope("BENZENE", h25, dlnh, rule_np, model)

    def water_in_benzene(np0):
        p = WaterPair(aq, [np0] + rule_np[1:], *HC_RANGE)
        r = liquid_liquid("BENZENE", 298.15, LLE_P, model.with_pair("BENZENE", p), (4e-4, xo25))
        return None if r is None else math.log(r[1] / xo25)
    np0 = round(solve_bracket(water_in_benzene, -0.5, 0.9, "water in benzene at 25 C"), 6)
    benzene_np = [np0] + rule_np[1:]
    p = WaterPair(aq, benzene_np, *HC_RANGE)
    kept = [r for r in rows if num(r["T_C"]) != 25 or not num(r["x_water_in_hc"])]
    out["BENZENE"] = Pair(p, "water-rich side: %s, %.4g kPa at 25 C and its slope; other side: water "
                          "in benzene at 25 C (%.4g), the alkanes' slope" % (src, h25, xo25),
                          lle_checks("BENZENE", p, kept, model))
    for name in AROMATICS:
        h25, dlnh, src = henry_target(name)
        if dlnh is not None:
            aq = aq_with_slope(name, h25, dlnh, benzene_np, model)
            how = "%s, %.4g kPa at 25 C and its slope" % (src, h25)
        else:
            aq0 = aq_level(name, h25, out["BENZENE"].pair.aq[1:], benzene_np, model)
            aq = [aq0] + list(out["BENZENE"].pair.aq[1:])
            how = "%s, %.4g kPa at 25 C, benzene's slope" % (src, h25)
        out[name] = Pair(WaterPair(aq, benzene_np, *HC_RANGE),
                         "water-rich side: " + how + "; other side: benzene's", rule="aromatics")
    # Naphthenes: cyclohexane's both liquids at 25 C, the alkanes' slopes.
    r = lle_rows("CYCLOHEXANE")[0]
    ka, kn = both_sides_at("CYCLOHEXANE", 298.15, num(r["x_hc_in_water"]), num(r["x_water_in_hc"]), model)
    cyc = WaterPair([round(ka, 6)] + rule_aq[1:], [round(kn, 6)] + rule_np[1:], *HC_RANGE)
    h25, _, src = henry_target("CYCLOHEXANE")
    out["CYCLOHEXANE"] = Pair(cyc, "both liquids at 25 C (IUPAC recommended), the alkanes' slopes",
                              [Check("Henry's constant, kPa", 298.15, None, None, h25,
                                     henry("CYCLOHEXANE", 298.15, model.with_pair("CYCLOHEXANE", cyc)), src)],
                              rule="alkanes")
    h25, _, src = henry_target("METHYLCYCLOHEXANE")
    aq0 = aq_level("METHYLCYCLOHEXANE", h25, rule_aq[1:], cyc.np, model)
    out["METHYLCYCLOHEXANE"] = Pair(WaterPair([aq0] + rule_aq[1:], cyc.np, *HC_RANGE),
                                    "water-rich side: %s, %.4g kPa at 25 C, the alkanes' slope; other "
                                    "side: cyclohexane's" % (src, h25), rule="alkanes")
    # Olefins and acetylene: their Henry's constants, the alkanes' slopes and other side;
    # ethylene and acetylene take ethane's other side.
    for name in OLEFINS + ("ETHYLENE", "ACETYLENE"):
        np_ = out["ETHANE"].pair.np if name in ("ETHYLENE", "ACETYLENE") else rule_np
        h25, dlnh, src = henry_target(name)
        if dlnh is not None:
            aq = aq_with_slope(name, h25, dlnh, np_, model)
            how = "%s, %.4g kPa at 25 C and its slope" % (src, h25)
        else:
            aq = [aq_level(name, h25, rule_aq[1:], np_, model)] + rule_aq[1:]
            how = "%s, %.4g kPa at 25 C, the alkanes' slope" % (src, h25)
        out[name] = Pair(WaterPair(aq, np_, *HC_RANGE), "water-rich side: " + how + "; other side: "
                         + ("ethane's" if np_ is not rule_np else "the alkanes'"), rule="alkanes")
    out.update(miscible_pairs(model, log))
    out.update(one_sided_pairs(model))
    return out, rule


def propane_pair(rule_np, model):
    """Propane: kij_aq(T) through the coefficients meeting each measured propane-in-water row
    (liquid propane 15-96 C, gas 104-250 C; every third row kept out); the alkanes' other side."""
    rows = [(T0 + num(r["T_C"]), num(r["P_kPa"]), num(r["x_hc_in_water"]), "Kobayashi and Katz")
            for r in lle_rows("PROPANE") if num(r["P_kPa"]) and num(r["x_hc_in_water"])]
    rows += [(T0 + num(r["T_C"]), num(r["P_kPa"]), num(r["x_gas_in_water"]), r["source"].split(",")[0])
             for r in measured("gas-solubility-high-T.csv", gas="propane")]
    rows.sort()
    fit = [r for k, r in enumerate(rows) if k % 3 != 2]
    kept = [r for k, r in enumerate(rows) if k % 3 == 2]
    ts, ks = [], []
    for T, P, x, _ in fit:
        def f(k):
            m = model.with_pair("PROPANE", WaterPair((k,), rule_np, *HC_RANGE))
            r = water_and_other("PROPANE", T, P, m, (x, 0.01))
            return None if r is None else math.log(r[0] / x)
        ks.append(solve_bracket(f, KIJ_LEAST, 0.9, "propane in water at %.2f C %g kPa" % (T - T0, P)))
        ts.append(t_of(T))
    aq = [round(v, 6) for v in poly_fit(ts, ks, 2)]
    p = WaterPair(aq, rule_np, T0, T0 + 250)
    m = model.with_pair("PROPANE", p)
    checks = []
    for T, P, x, src in kept:
        r = water_and_other("PROPANE", T, P, m, (x, 0.01))
        checks.append(Check("other in the water-rich liquid", T, P, None, x, r and r[0], src))
    checks += water_content_checks("PROPANE", p, [r for r in measured("water-content-of-gases.csv", gas="propane")
                                                  if not near_own_saturation("PROPANE", r)], model)
    return Pair(p, "water-rich side: %d measured rows of propane in water, 15-250 C (every third "
                "kept out); other side: the alkanes' rule" % len(fit), checks, rule="alkanes")


def ice_points(name, source):
    """Measured freezing points of water with `name` from freezing-points-aqueous.csv whose
    source starts with `source`: (wt %, C, the source's rounding in K, source)."""
    out = []
    for r in measured("freezing-points-aqueous.csv", component=name):
        if not r["source"].startswith(source):
            continue
        text = r["freezing_point_C"]
        decimals = len(text.split(".")[1]) if "." in text else 0
        out.append((num(r["mass_pct"]), num(text), max(10.0 ** -decimals, 0.1 if decimals < 2 else 0.01),
                    source.split(" of ")[0].split(",")[0]))
    return out


# The freezing points the ice line and the flash's coefficients of the alcohols are held to:
# methanol the CRC Handbook's table (to 68 wt %), ethanol Lange's Handbook's (to 72 wt %; the
# CRC's lies up to 1.6 K colder, and the flash is held to the warmer).
ICE_POINTS = {
    "METHANOL": (32.042, ice_points("METHANOL", "CRC Handbook")),
    "ETHANOL": (46.069, ice_points("ETHANOL", "Lange's Handbook")),
}


def mole_fraction(wt, mw):
    n = wt / mw
    return n / (n + (100 - wt) / 18.015)


def miscible_pairs(model, log):
    out = {}
    rng = (T0 - 75, T0 + 120)
    for name in ("METHANOL", "ETHANOL", "1-PROPANOL", "ISOPROPANOL"):
        fit, kept = vle_rows(name)
        ice = ICE_POINTS.get(name)

        def pair_of(p):
            return WaterPair(p[:2], p[2:], *rng)

        def residuals(p, fit=fit, ice=ice, name=name):
            pair = pair_of(p)
            m = model.with_pair(name, pair)
            try:
                out_ = vle_residuals(name, fit, pair, model)
                if ice:
                    # The brines the flash meets, to 40 wt %: the ice line holds the richer.
                    mw, pts = ice
                    out_ += [10 * freezing_residual(name, mole_fraction(wt, mw), T0 + tc, m)
                             for wt, tc, _, _ in pts if wt <= 40]
                out_ += [10 * v for v in curvature_shortfalls(name, m)]
                return out_
            except (ValueError, ZeroDivisionError, OverflowError):
                return None
        p, _ = least_squares(residuals, [-0.1, 0.0, -0.1, 0.0], "water with " + name)
        pair = pair_of([round(v, 6) for v in p])
        split = one_liquid(name, pair, model)
        if split:
            raise FitError("water with %s splits into two liquids at %d C, x %.3f" % (name, *split))
        what = "bubble points and vapours at 1 atm, %d measured rows (%s)" % (
            len(fit), ", ".join(VLE_FIT_SETS[name]))
        if ice:
            what += ", and the freezing points of its brines to 40 wt %"
        out[name] = Pair(pair, what + "; one liquid at 0-100 C", vle_checks(name, pair, kept, model))
    out["AMMONIA"] = ammonia_pair(model)
    out["ETHYLENE GLYCOL"] = glycol_pair(model)
    out["METHYL ETHYL KETONE"] = ketone_pair(model)
    return out


def ammonia_pair(model):
    """Aqua ammonia: kij_aq linear in t meeting its bubble points at 1 atm (the odd rows kept
    out) and its Henry's constant at 25 C. No figure of the ammonia-rich side is held: its
    coefficient is the water-rich side's at 25 C less AMMONIA_SIDES_APART. A curved kij_aq meets
    the bubble points a little closer but gives dilute ammonia a heat capacity far from water's
    (1 mol % 16 % below it where the measured one lies within 1 %): the curvature is an enthalpy
    no solution has."""
    rows = [(num(r["x"]), T0 + num(r["T_C"]), num(r["P_kPa"]), None, r["source"])
            for r in measured("aqueous-bubble-points.csv", component="AMMONIA")]
    fit = [r for k, r in enumerate(rows) if k % 2 == 0]
    kept = [r for k, r in enumerate(rows) if k % 2 == 1]
    h25, _, src = henry_target("AMMONIA")
    rng = (T0, T0 + 100)

    def pair_of(p):
        return WaterPair(p, (p[0] - AMMONIA_SIDES_APART,), *rng)

    def residuals(p):
        pair = pair_of(p)
        try:
            r = vle_residuals("AMMONIA", fit, pair, model)
            r.append(math.log(henry("AMMONIA", 298.15, model.with_pair("AMMONIA", pair)) / h25))
            return r
        except (ValueError, ZeroDivisionError, OverflowError):
            return None
    p, _ = least_squares(residuals, [-0.25, 0.0], "aqua ammonia")
    pair = pair_of([round(v, 6) for v in p])
    pair = WaterPair(pair.aq, [round(pair.np[0], 6)], *rng)
    return Pair(pair, "bubble points at 1 atm, 5-29 wt %% (every other row kept out), and %s's "
                "Henry's constant %.4g kPa at 25 C; the ammonia-rich side (no figure held) %.2f "
                "below the water-rich side's at 25 C" % (src, h25, AMMONIA_SIDES_APART),
                vle_checks("AMMONIA", pair, kept, model))


# The ammonia-rich side's coefficient below the water-rich side's at 25 C. The bubble points to
# 30 wt % alone would take it 0.08 below, an attraction no data hold, at which the two-phase flash
# of ammonia vapour with a trace of water at 7-27 C and 1 atm does not settle; at 0.04 below they
# lie within 20 % (with the water-rich side linear in t).
AMMONIA_SIDES_APART = 0.04


def glycol_pair(model):
    """Ethylene glycol: one coefficient on both sides, the least negative at which none of the
    freezing points of its brines to 56 wt % (CRC) comes out above its figure (within half the
    table's rounding), as the ice line of the alcohols; 60 wt % kept out."""
    rng = (T0 - 60, T0 + 110)
    need = []
    for wt, tc, rounding, _ in ice_points("ETHYLENE GLYCOL", "CRC"):
        if wt > 56:
            continue
        x, bound = mole_fraction(wt, 62.068), T0 + tc + rounding / 2

        def f(k):
            m = model.with_pair("ETHYLENE GLYCOL", WaterPair((k,), (k,), *rng))
            return freezing_point("ETHYLENE GLYCOL", x, m) - bound
        need.append(solve_bracket(f, -0.5, 0.3, "glycol %g wt %% freezing at %g C" % (wt, tc), tol=1e-7))
    k = math.floor(min(need) * 1e4) / 1e4
    pair = WaterPair((k,), (k,), *rng)
    m = model.with_pair("ETHYLENE GLYCOL", pair)
    x60 = mole_fraction(60, 62.068)
    checks = [Check("freezing point, K", None, None, x60, T0 - 51.23, freezing_point("ETHYLENE GLYCOL", x60, m),
                    "CRC Handbook")]
    split = one_liquid("ETHYLENE GLYCOL", pair, model)
    if split:
        raise FitError("water with ethylene glycol splits into two liquids at %d C, x %.3f" % split)
    return Pair(pair, "the freezing points of its brines to 56 wt %% (CRC, %d rows: none above its "
                "figure), one coefficient on both sides" % len(need), checks)


def ketone_pair(model):
    """Methyl ethyl ketone: kij_aq to its Henry's constant and slope; kij_np linear meeting water
    in the ketone-rich liquid at -6 and 73.6 C; the water-rich liquid at both kept out."""
    name = "METHYL ETHYL KETONE"
    h25, dlnh, src = henry_target(name)
    rows = measured("water-organic-lle.csv", organic=name)
    aq = aq_with_slope(name, h25, dlnh, (0.0,), model)
    # The other side linear in t through water in the ketone at both points held below the
    # consolute point (-6 and 73.6 C).
    pts = [(T0 + num(r["T_C"]), num(r["x_org_in_water"]), num(r["x_water_in_org"]))
           for r in rows if num(r["T_C"]) < 139]

    def residuals(p):
        m = model.with_pair(name, WaterPair(aq, p, T0 - 10, T0 + 140))
        out = []
        for T, xa, xo in pts:
            r = liquid_liquid(name, T, 1000.0, m, (xa, xo))
            if r is None:
                return None
            out.append(math.log(r[1] / xo))
        return out
    p, _ = least_squares(residuals, [-0.03, 0.0], "water in MEK")
    pair = WaterPair(aq, [round(v, 6) for v in p], T0 - 10, T0 + 140)
    m = model.with_pair(name, pair)
    checks = []
    for r in rows:
        if not 0 <= num(r["T_C"]) < 139:
            continue  # below 0 C ice forms, which the equation holds not; 139 C: the pair's consolute point
        got = liquid_liquid(name, T0 + num(r["T_C"]), 1000.0, m, (num(r["x_org_in_water"]), num(r["x_water_in_org"])))
        checks.append(Check("other in the water-rich liquid", T0 + num(r["T_C"]), 1000.0, None,
                            num(r["x_org_in_water"]), got and got[0], "Siegelman and Sorum"))
    return Pair(pair, "water-rich side: %s, %.4g kPa at 25 C and its slope; other side: water in the "
                "ketone-rich liquid at -6 and 73.6 C (Siegelman and Sorum)" % (src, h25), checks)


def one_sided_pairs(model):
    out = {}
    for name in ONE_SIDED:
        h25, dlnh, src = henry_target(name)
        if dlnh is not None:
            # The other side does not move a Henry's constant: it takes the water-rich side's.
            aq = aq_with_slope(name, h25, dlnh, (0.0,), model)
            rng, how = HENRY_RANGE, "%s, %.4g kPa at 25 C and its slope" % (src, h25)
        else:
            def f(k):
                return math.log(henry(name, 298.15, model.with_pair(name, WaterPair((k,), (k,), *NARROW))) / h25)
            aq = [round(solve_bracket(f, KIJ_LEAST, 0.99, "%s: Henry's constant at 25 C" % name), 6), 0.0, 0.0]
            rng, how = NARROW, "%s, %.4g kPa at 25 C" % (src, h25)
        pair = WaterPair(aq, aq, *rng)
        if name in ("ACETONE", "ACETIC ACID"):
            split = one_liquid(name, pair, model)
            if split:
                raise FitError("water with %s splits into two liquids at %d C, x %.3f" % (name, *split))
        out[name] = Pair(pair, "both sides: " + how + " (no figure of the other side held)")
    return out


# ---------------------------------------------------------------------------------------------
# The ice line of the alcohols (thermo/heat_of_fusion.cpp): water's activity where ice forms,
# with a coefficient of its own (one symmetric kij, the pair's side coefficients set aside).

def ice_kij(k0, rise, knee, T):
    """The ice line's coefficient at T: k0 down to the knee, rising by `rise` a kelvin below it."""
    return k0 + rise * max(0.0, knee - T)


def ice_freezing(solute, x, k0, rise, knee):
    """Where ice first forms in water with mole fraction x of the solute, water's activity by the
    equation of state with the ice line's coefficient at each temperature tried."""
    lo, hi = 150.0, T0
    for _ in range(60):
        T = (lo + hi) / 2
        m = Model(kij={frozenset(("WATER", solute)): ice_kij(k0, rise, knee, T)})
        if freezing_residual(solute, x, T, m) > 0:
            lo = T
        else:
            hi = T
    return T


def ice_line_rows():
    """The least negative kij at which no measured point down to a knee comes out above its
    figure (within half the source's rounding), and below the knee a coefficient rising by the
    most a kelvin at which no colder point comes out above its figure; the knee (whole degrees
    from 0 C down to the coldest point) is the one that leaves the least largest gap below a
    measured point, taken only where it narrows the gap of one coefficient throughout by more
    than a kelvin (the sources' rounding)."""
    rows = []
    for name, (mw, points) in ICE_POINTS.items():
        need = []
        for wt, t, rounding, _ in points:
            bound = T0 + t + rounding / 2
            x = mole_fraction(wt, mw)
            k = solve_bracket(lambda k: ice_freezing(name, x, k, 0.0, T0) - bound, -0.6, 0.2,
                              "%s ice line at %g wt %%" % (name, wt), tol=1e-7)
            need.append((bound, k))
        best = None
        coldest = int(math.floor(min(t for _, t, _, _ in points))) - 1
        # One coefficient throughout first: a knee is looked for only where it leaves a measured
        # point more than a kelvin above the line.
        k0 = math.floor(min(k for _, k in need) * 1000) / 1000
        one_gap = max(t - (ice_freezing(name, mole_fraction(wt, mw), k0, 0.0, T0) - T0)
                      for wt, t, _, _ in points)
        knees = [coldest] + (list(range(0, coldest, -1)) if one_gap > 1 else [])
        for knee_c in knees:
            knee = T0 + knee_c
            above = [k for bound, k in need if bound >= knee]
            if not above:
                continue
            k0 = math.floor(min(above) * 1000) / 1000
            below = [(k - k0) / (knee - bound) for bound, k in need if bound < knee]
            rise = max(0.0, math.floor(min(below) * 1e6) / 1e6) if below else 0.0
            line = [ice_freezing(name, mole_fraction(wt, mw), k0, rise, knee) for wt, _, _, _ in points]
            # A knee whose line leaves a point above its figure holds nothing.
            if any(f > bound + 1e-6 for f, (bound, _) in zip(line, need)):
                continue
            gap = max(t - (f - T0) for f, (_, t, _, _) in zip(line, points))
            if best is None or gap < best[0] - (1 if best[2] == 0 and best[3] < knee else 1e-9):
                best = (gap, k0, rise, knee)
        _, k0, rise, knee = best
        if rise == 0:
            knee = T0
        shown = "; ".join("%g wt %% %.1f C for %g (%s)" % (
            wt, ice_freezing(name, mole_fraction(wt, mw), k0, rise, knee) - T0, t, src)
            for wt, t, _, src in points)
        richest = math.ceil(max(mole_fraction(wt, mw) for wt, _, _, _ in points) * 1000) / 1000
        rows.append(["WATER", name, "%.3f" % k0, "%.6f" % rise, "%.2f" % knee, "%.3f" % richest,
                     "no point above the measured (within half its rounding): " + shown])
    return rows


# ---------------------------------------------------------------------------------------------

def write_csv(path, head, rows):
    with open(path, "w", newline="") as f:
        f.write(head)
        w = csv.writer(f, lineterminator="\n")
        for r in rows:
            w.writerow(r)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    alpha, alpha_err = water_alpha()
    if alpha != WATER_ALPHA:
        raise FitError("water's alpha fits %s, srk_water.py and thermo/water_pairs.h hold %s: "
                       "put the fitted figures in both" % (alpha, WATER_ALPHA))
    model = Model()
    pairs, rule = fit_all(model)
    missing = [n for n in COMP if n != "WATER" and n not in pairs]
    if missing:
        raise FitError("no coefficients for water with " + ", ".join(missing))
    write_csv(os.path.join(folder, "water-alpha.csv"),
              "# water-alpha.csv - water's alpha in SRK, sqrt(alpha) = 1 + c1 s + c2 s^2 + c3 s^3 with\n"
              "# s = 1 - sqrt(T / Tc) (Mathias and Copeman), fitted by fit_water_kij.py to Wagner and Pruss's\n"
              "# saturation pressure of water from 0 to 370 C; thermo/water_pairs.h holds the same figures.\n",
              [["c1", "c2", "c3", "largest_error"], ["%.6f" % alpha[0], "%.6f" % alpha[1], "%.6f" % alpha[2],
                                                    "%.4f" % alpha_err]])
    head = open(os.path.join(HERE, "kij-water.head")).read()
    rows = [["Name1", "Name2", "aq0", "aq1", "aq2", "np0", "np1", "np2", "tLow_K", "tHigh_K", "source"]]
    order = [n for n in COMP if n != "WATER"]
    for name in order:
        p = pairs[name]
        checks = p.checks
        text = p.source
        if checks:
            text += "; kept out: %d measured figures, the fitted within a factor %.2f of each" % (
                len(checks), worst(checks))
        rows.append(["WATER", name] + ["%.6f" % v for v in p.pair.aq] + ["%.6f" % v for v in p.pair.np]
                    + ["%.2f" % p.pair.tlo, "%.2f" % p.pair.thi, text])
    write_csv(os.path.join(folder, "kij-water.csv"), head, rows)
    checks = [["Name2", "quantity", "T_C", "P_kPa", "x", "measured", "fitted", "source"]]
    for name in order:
        for c in pairs[name].checks:
            checks.append([name, c.quantity, "" if c.T is None else "%.2f" % (c.T - T0),
                           "" if c.P is None else "%g" % c.P, "" if c.x is None else "%.6g" % c.x,
                           "%.6g" % c.measured, "" if c.got is None else "%.6g" % c.got, c.source])
    write_csv(os.path.join(folder, "kij-water-checks.csv"),
              "# kij-water-checks.csv - the measured figures each pair of kij-water.csv was not fitted to,\n"
              "# with what its fitted coefficients give for them (fitted, by fit_water_kij.py's SRK):\n"
              "# quantity at T_C (C) and P_kPa (kPa absolute; blank: water's vapour pressure, or 1 atm at\n"
              "# least, for a Henry's constant), x the mole fraction of Name2 in the liquid where the\n"
              "# quantity needs one. tests/thermo/measured_data_test.cpp holds the program to them.\n",
              checks)
    write_csv(os.path.join(folder, "kij-water-rule.csv"),
              "# kij-water-rule.csv - the coefficients of water with a hydrocarbon the library does not\n"
              "# name (a pseudo-component): the alkanes' rule of fit_water_kij.py, the water-rich side's\n"
              "# t^0 coefficient aq0 + aq0_per_carbon n, n = (MW - 2.016) / 14.027 carbons.\n",
              [["aq0", "aq0_per_carbon", "aq1", "aq2", "np0", "np1", "np2", "tLow_K", "tHigh_K"],
               ["%.6f" % rule["aq0"], "%.6f" % rule["aq0_per_carbon"]] + ["%.6f" % v for v in rule["aq"][1:]]
               + ["%.6f" % v for v in rule["np"]] + ["%.2f" % rule["range"][0], "%.2f" % rule["range"][1]]])
    write_csv(os.path.join(folder, "ice-line-kij.csv"), open(os.path.join(HERE, "ice-line-kij.head")).read(),
              [["Name1", "Name2", "kij", "rise_per_K", "knee_K", "richest_x", "source"]] + ice_line_rows())
    compilation = [r for r in csv.reader(l for l in open(os.path.join(HERE, "kij-compilation.csv"))
                                         if not l.startswith("#"))]
    write_csv(os.path.join(folder, "kij-srk.csv"), open(os.path.join(HERE, "kij-srk.head")).read(),
              [["Name1", "Name2", "kij", "source"]]
              + [[r[0], r[1], r[2], "DECHEMA VI %s (PR)" % r[3]] for r in compilation[1:]
                 if "WATER" not in (r[0], r[1])])
    for name in order:
        p = pairs[name]
        print("%-20s aq %-30s np %-30s %s" % (name, p.pair.aq, p.pair.np,
                                               "worst %.2f" % worst(p.checks) if p.checks else ""))


if __name__ == "__main__":
    try:
        main(sys.argv[1] if len(sys.argv) > 1 else HERE)
    except FitError as e:
        sys.exit("fit_water_kij.py: " + str(e))
