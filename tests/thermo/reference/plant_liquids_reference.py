#!/usr/bin/python3
"""Writes tests/thermo/plant_liquids_reference.inc, the reference answers of the scan of plant
liquids (tests/thermo/plant_liquids_scan_test.cpp), from an SRK written here in plain Python,
independently of the C++ code:

    /usr/bin/python3 plant_liquids_reference.py > ../plant_liquids_reference.inc

Run once by hand (an hour or more on one core); the build and the tests need no Python. Or one
process per family, joined:

    for f in waters aromatics lean_gas traces gas_traces; do
        /usr/bin/python3 plant_liquids_reference.py $f > /tmp/$f.json & done; wait
    /usr/bin/python3 plant_liquids_reference.py --join /tmp/*.json > ../plant_liquids_reference.inc
Constants are the 32-bit floats of tools/gen_propa/components.csv widened to double, as the
program reads them;
interaction coefficients those of the shipped tables (tools/gen_propa/kij-srk.csv and, water's
pairs on both sides, kij-water.csv): this checks
the solver, and the measured data (tests/thermo/measured_data_test.cpp) judge the coefficients. SRK in the dimensional a, b form with
the textbook fugacity expression; the cubic by Cardano and the trigonometric form polished by
Newton; the spinodal volumes of the phase test by scanning dP/dv.

What a state of the fluid is, as the tests hold it:
- an answer of a search has a vapour and a liquid whose roots of the equation of state lie apart
  (Z more than 1e-4 apart) and whose vapour is one by its own root (a molar volume beyond the
  largest spinodal volume, or no spinodal);
- a liquid below its own freezing point is no state (the equations hold no solid): each
  component with a freezing point Tm freezes out of the liquid at 1 / (1/Tm - R ln x / Hfus),
  Hfus its heat of fusion (tools/gen_propa/heats-of-fusion.csv; 7 kJ/(kmol K) times Tm where
  none is held), and the liquid freezes at the highest of these; water that comes out first
  comes out at the lower of that and the figure of its activity by SRK at 1 atm, water's
  coefficients with the alcohols those of the ice line at the temperature
  (tools/gen_propa/ice-line-kij.csv); where every other component has an ice line held to a
  liquid this rich, at the figure of its activity, up to water's own freezing point;
- the two-phase flash takes two liquids as one.
Bubble and dew points: where the sum of z K (z / K) of the incipient vapour (liquid), found by
substitution, crosses 1, scanned over a logarithmic grid and bisected. A fraction: where the
liquid mass fraction of the flash by substitution (from the incipient phase's K values) meets
the fraction asked, bisected.
"""
import cmath
import math
import sys
from component_table import COMP, f32
import csv
import json
import os

R = 8.314
FUSION_ENTROPY_LEAST = 7.0
TRACE_SHARE = 1e-5  # the search's one component for a fraction: the others' weight
PATM = 101.325


# ---- SRK ----

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                   "gen_propa")
# SRK as the coefficients were fitted with (tools/gen_propa/srk_water.py, itself Python, apart
# from the C++ code): water's own alpha, and water's pairs mixed by water's mole fraction.
sys.path.insert(0, GEN)
from srk_water import Model, WaterPair, cubic_roots, mixture  # noqa: E402
KIJ = {}
for row in csv.reader(l for l in open(os.path.join(GEN, "kij-srk.csv")) if not l.startswith("#")):
    if row[0] != "Name1":
        # The 32-bit float propkij.lib holds, as the program reads it.
        KIJ[(row[0], row[1])] = KIJ[(row[1], row[0])] = f32(row[2])
WATER_PAIRS = {}
for row in csv.reader(l for l in open(os.path.join(GEN, "kij-water.csv")) if not l.startswith("#")):
    if row[0] != "Name1":
        v = [float(c) for c in row[2:10]]
        WATER_PAIRS[row[1]] = WaterPair(v[0:3], v[3:6], v[6], v[7])
FLASH = Model({frozenset(k): v for k, v in KIJ.items()}, WATER_PAIRS)
# Water with an alcohol where ice forms: the coefficients of tools/gen_propa/ice-line-kij.csv.
# Each row: the coefficient down to its knee (K), rising by rise_per_K a kelvin below it; the
# pair's side coefficients set aside there.
ICE_LINE = {}
for row in csv.reader(l for l in open(os.path.join(GEN, "ice-line-kij.csv")) if not l.startswith("#")):
    if row[0] != "Name1":
        ICE_LINE[(row[0], row[1])] = ICE_LINE[(row[1], row[0])] = tuple(map(float, row[2:6]))


def ice_kij(t):
    kij = dict(FLASH.kij)
    water = dict(FLASH.water)
    for (a, b), (k0, rise, knee, _) in ICE_LINE.items():
        kij[frozenset((a, b))] = k0 + rise * max(0.0, knee - t)
        water.pop(b if a == "WATER" else a, None)
    return Model(kij, water)


def model_of(kij):
    """The coefficients: the flash's where none are given, a Model as it is, a dict of pairs'
    constants (no side coefficients) as those alone."""
    if kij is None:
        return FLASH
    if isinstance(kij, Model):
        return kij
    return Model({frozenset(k): v for k, v in kij.items()})


HFUS = {}
for row in csv.reader(l for l in open(os.path.join(GEN, "heats-of-fusion.csv"))
                      if not l.startswith("#")):
    if row[0] != "Name" and row[3]:
        HFUS[row[0]] = float(row[3])


class Mix:
    def __init__(self, names, x, T, P, kij=None):
        self.a, self.b, self.si, self.bi, _ = mixture(names, x, T, model_of(kij))
        self.A = self.a * P / (R * T) ** 2
        self.B = self.b * P / (R * T)
        self.T, self.P = T, P


def lnphi(names, x, T, P, phase, kij=None):
    """Z and ln phi of composition x on its vapour ("V", largest) or liquid ("L") root; kij: the
    coefficients, those of the flash where not given."""
    m = Mix(names, x, T, P, kij)
    zs = cubic_roots(m.A, m.B)
    Z = zs[-1] if phase == "V" else zs[0]
    lb = math.log(1 + m.B / Z)
    out = [m.bi[i] / m.b * (Z - 1) - math.log(Z - m.B)
           - m.A / m.B * (2 * m.si[i] / m.a - m.bi[i] / m.b) * lb for i in range(len(x))]
    return Z, out


def vapour_like(names, x, T, P, Z):
    """The phase test: the molar volume beyond the largest spinodal volume (or no spinodal)."""
    m = Mix(names, x, T, P)
    a, b, rt = m.a, m.b, R * T
    v = Z * rt / P

    def dpdv(u):
        return -rt / (u - b) ** 2 + a * (2 * u + b) / (u * (u + b)) ** 2

    # dP/dv is negative near b and far out; a loop makes it positive in between.
    grid = [b * (1 + 1e-6 * 1.2 ** k) for k in range(200)]
    grid = [g for g in grid if g < 1e6 * b]
    vmax = None
    for lo, hi in zip(grid, grid[1:]):
        if dpdv(lo) > 0 >= dpdv(hi):
            for _ in range(200):
                mid = (lo + hi) / 2
                if dpdv(mid) > 0:
                    lo = mid
                else:
                    hi = mid
            vmax = hi
    return vmax is None or v > vmax


# ---- freezing ----

def freezing_point(names, x, at=0.0):
    """at: the temperature the caller compares with; SRK's figure can only lower the ideal one,
    so it is worked out only where the ideal one lies above `at`."""
    best, first = 0.0, None
    for n, xi in zip(names, x):
        tm = COMP[n]["TFP"]
        if tm > 0 and xi > 0:
            h = HFUS.get(n, FUSION_ENTROPY_LEAST * tm)
            t = 1 / (1 / tm - R * math.log(min(xi, 1.0)) / h)
            if t > best:
                best, first = t, n
    if first != "WATER" or "WATER" not in HFUS or x[names.index("WATER")] >= 1:
        return best
    w = names.index("WATER")
    # Where every other component has an ice line held to a liquid this rich, its figure
    # stands up to water's own.
    fitted = all(n == "WATER" or xi <= 0 or 1 - x[w] <= ICE_LINE.get(("WATER", n), (0,) * 4)[3]
                 for n, xi in zip(names, x))
    reach = COMP["WATER"]["TFP"] if fitted else best
    if not at < reach:
        return best
    pure = [1.0 if i == w else 0.0 for i in range(len(names))]

    def g(t):  # the activity's log less the ideal solid's: freezes where it turns positive
        at_t = ice_kij(t)
        return (math.log(x[w]) + lnphi(names, x, t, 101.325, "L", at_t)[1][w]
                - lnphi(names, pure, t, 101.325, "L", at_t)[1][w]
                + HFUS["WATER"] / R * (1 / t - 1 / COMP["WATER"]["TFP"]))
    # Down from the highest it may be, a kelvin at a time, then bisected.
    hi = min(reach, COMP["WATER"]["TFP"] - 1e-9)
    if not g(hi) < 0:
        return best
    lo = hi - 1
    while g(lo) < 0:
        hi, lo = lo, lo - 1
        if lo < 0.2 * COMP["WATER"]["TFP"]:
            return best
    for _ in range(60):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if g(mid) > 0 else (lo, mid)
    t = (lo + hi) / 2
    if not t < reach:
        return best
    rest = 0.0
    for n, xi in zip(names, x):
        tm = COMP[n]["TFP"]
        if n != "WATER" and tm > 0 and xi > 0:
            h = HFUS.get(n, FUSION_ENTROPY_LEAST * tm)
            rest = max(rest, 1 / (1 / tm - R * math.log(min(xi, 1.0)) / h))
    return max(t, rest)


# ---- phases a feed forms ----

def wilson(name, T, P):
    k = COMP[name]
    return k["PC"] / P * math.exp(5.373 * (1 + k["Acc"]) * (1 - k["TC"] / T))


class Incipient:
    pass


def substitute(names, z, T, P, feed_root, trial_root, w, iters=4000, tol=1e-14):
    """The trial phase w (on trial_root) a feed on feed_root would form, by substitution:
    w = z phi_feed / phi_trial, normalised; its sum before normalising, w, the two Z."""
    nz = [i for i, zi in enumerate(z) if zi > 0]
    zf, lf = lnphi(names, z, T, P, feed_root)
    S = 0.0
    for _ in range(iters):
        _, lw = lnphi(names, w, T, P, trial_root)
        new = [z[i] * math.exp(lf[i] - lw[i]) if z[i] > 0 else 0.0 for i in range(len(z))]
        S = sum(new)
        new = [v / S for v in new]
        moved = max(abs(new[i] - w[i]) for i in nz)
        w = new
        if moved < tol:
            break
    zw, _ = lnphi(names, w, T, P, trial_root)
    return S, w, zf, zw


def starts(names, z, T, P, vapour, K=None):
    """Trial compositions to start from: the K given; else Wilson's K values, and the most
    volatile (for a vapour) or least volatile (for a liquid) component nearly alone."""
    if K is not None:
        w = [zi * k if vapour else zi / k for zi, k in zip(z, K)]
        return [[v / sum(w) for v in w]]
    K = [wilson(n, T, P) for n in names]
    w = [zi * k if vapour else zi / k for zi, k in zip(z, K)]
    out = [[v / sum(w) for v in w]]
    live = [i for i, zi in enumerate(z) if zi > 0]
    pick = max(live, key=lambda i: K[i]) if vapour else min(live, key=lambda i: K[i])
    w = [0.999 if i == pick else 0.001 * z[i] for i in range(len(z))]
    out.append([v / sum(w) for v in w])
    return out


def incipient(names, z, T, P, vapour, K=None, feed_root=None):
    """The vapour (liquid) a feed on its liquid (vapour) root would form: sum, composition,
    roots. Of the trials from each start, the one apart from the feed (a vapour by its own
    root for a vapour) with the largest sum."""
    feed_root = feed_root or ("L" if vapour else "V")
    trial_root = "V" if vapour else "L"
    best = None
    for w0 in starts(names, z, T, P, vapour, K):
        S, w, zf, zw = substitute(names, z, T, P, feed_root, trial_root, w0)
        out = Incipient()
        out.sum, out.w, out.zfeed, out.zw = S, w, zf, zw
        zv, zl = (zw, zf) if vapour else (zf, zw)
        out.apart = zv - zl >= 1e-4
        out.K = [w[i] / z[i] if vapour else (z[i] / w[i] if w[i] > 0 else 1.0)
                 for i in range(len(z))]
        out.vapour_like = vapour_like(names, w if vapour else z, T, P, zv)
        out.liquid_like = not vapour_like(names, z if vapour else w, T, P, zl)
        good = out.apart and (out.vapour_like or not vapour)
        if best is None or (good and (not best[0] or out.sum > best[1].sum)):
            best = (good, out)
    return best[1]


# ---- the two-phase flash ----

def rachford_rice(z, K):
    f = lambda b: sum(zi * (k - 1) / ((1 - b) + b * k) for zi, k in zip(z, K) if zi > 0)
    if f(0.0) <= 0:
        return 0.0
    if f(1.0) >= 0:
        return 1.0
    lo, hi = 0.0, 1.0
    for i, k in enumerate(K):
        if z[i] <= 0:
            continue
        if k > 1:
            lo = max(lo, (z[i] * k - 1) / (k - 1))
        elif k < 1:
            hi = min(hi, (1 - z[i]) / (1 - k))
    for _ in range(200):
        mid = (lo + hi) / 2
        if f(mid) > 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def split_of(z, K):
    K = [min(max(k, 1e-300), 1e300) for k in K]
    beta = rachford_rice(z, K)
    x = [zi / ((1 - beta) + beta * k) for zi, k in zip(z, K)]
    sx = sum(x)
    x = [v / sx for v in x]
    y = [k * v for k, v in zip(K, x)]
    sy = sum(y)
    return beta, x, [v / sy for v in y]


def split(names, z, T, P, K, iters=20000, tol=1e-14):
    """Vapour-liquid split by substitution from K: beta, x, y. Near a critical point the
    substitution creeps; every fifth step is stretched by its dominant eigenvalue (the ratio of
    successive steps of ln K)."""
    lnK = [math.log(k) for k in K]
    step = None
    for it in range(iters):
        beta, x, y = split_of(z, [math.exp(v) for v in lnK])
        _, ll = lnphi(names, x, T, P, "L")
        _, lv = lnphi(names, y, T, P, "V")
        new = [max(-690.0, min(690.0, a - b)) for a, b in zip(ll, lv)]
        d = [a - b for a, b in zip(new, lnK)]
        moved = max(abs(v) for v, zi in zip(d, z) if zi > 0)
        if step is not None and it % 5 == 0:
            num = sum(a * a for a in d)
            den = sum(a * b for a, b in zip(d, step))
            lam = num / den if den != 0 else 0
            if 0 < lam < 1:
                # Stretched at most tenfold, and never half way to the trivial root.
                far = [v + a * min(lam / (1 - lam), 10) for v, a in zip(new, d)]
                if max(abs(v) for v in far) > 0.5 * max(abs(v) for v in new):
                    new = far
        step = d
        lnK = new
        if moved < tol:
            break
    return split_of(z, [math.exp(v) for v in lnK])


def mw(names, x):
    return sum(xi * COMP[n]["MW"] for xi, n in zip(x, names))


def gibbs(names, x, T, P, root):
    """G / RT per mole of a phase of composition x on its root, less the ideal-gas terms
    common to every phase."""
    _, l = lnphi(names, x, T, P, root)
    return sum(xi * (math.log(xi) + li) for xi, li in zip(x, l) if xi > 0)


def stable_root(names, z, T, P):
    """The root of the feed of least Gibbs energy ("L" or "V")."""
    zl, _ = lnphi(names, z, T, P, "L")
    zv, _ = lnphi(names, z, T, P, "V")
    if zv - zl < 1e-12:
        return "V" if vapour_like(names, z, T, P, zv) else "L"
    return "L" if gibbs(names, z, T, P, "L") <= gibbs(names, z, T, P, "V") else "V"


def tp(names, z, T, P):
    """(beta, x, y) of the two-phase flash, beta 0 a liquid and 1 a vapour. The feed on its
    root of least Gibbs energy is tested against a trial vapour and a trial liquid; where one
    forms, the split from its K values stands where its vapour is one by its own root and its
    Gibbs energy lies below the feed's (two liquids are taken as one liquid). One phase is
    named by the feed's root: a vapour where it is one by the phase test."""
    root = stable_root(names, z, T, P)
    g_feed = gibbs(names, z, T, P, root)
    two_liquids = False
    for vapour in (True, False):
        c = incipient(names, z, T, P, vapour, feed_root=root)
        if not (c.sum > 1 + 1e-12 and abs(c.zw - c.zfeed) >= 1e-4):
            continue
        beta, x, y = split(names, z, T, P, c.K)
        if not 0 < beta < 1:
            continue
        zy, _ = lnphi(names, y, T, P, "V")
        zx, _ = lnphi(names, x, T, P, "L")
        if zy - zx < 1e-4:
            continue
        g = (1 - beta) * gibbs(names, x, T, P, "L") + beta * gibbs(names, y, T, P, "V")
        if g >= g_feed:
            continue
        if not vapour_like(names, y, T, P, zy):
            two_liquids = True
            continue
        return beta, x, y
    if two_liquids or root == "L":
        return 0.0, z, z
    zf, _ = lnphi(names, z, T, P, "V")
    return (1.0, z, z) if vapour_like(names, z, T, P, zf) else (0.0, z, z)


# ---- the searches' answers ----

def edge(names, z, T, P, bubble):
    """ln of the incipient phase's sum, None where it is no phase apart from the feed."""
    c = incipient(names, z, T, P, bubble)
    if not c.apart or not c.vapour_like or (bubble and not c.liquid_like):
        return None
    return math.log(c.sum), c


def crossings(g, lo, hi, n, rising):
    """Where g (None where undefined) crosses 0 on a logarithmic grid from lo to hi: falling
    (rising False), rising (True) or either (None), each bisected to round-off."""
    xs = [lo * (hi / lo) ** (k / (n - 1)) for k in range(n)]
    gs = [g(x) for x in xs]
    found = []
    for (a, ga), (b, gb) in zip(zip(xs, gs), zip(xs[1:], gs[1:])):
        if ga is None and gb is None:
            continue
        if ga is None or gb is None:
            # g ends between a and b (its trial phase joins the feed): the last point where it
            # is defined, bisected, may lie across 0 from the defined end.
            d, gd, u = (a, ga, b) if gb is None else (b, gb, a)
            for _ in range(60):
                m = (d + u) / 2
                gm = g(m)
                if gm is None:
                    u = m
                else:
                    d, last = m, gm
                    if (gm > 0) != (gd > 0):
                        break
            else:
                continue
            if gm is None or (gm > 0) == (gd > 0):
                continue
            a, ga, b, gb = (a, ga, m, gm) if gb is None else (m, gm, b, gb)
        if ((ga > 0 >= gb and rising is not True) or (ga < 0 <= gb and rising is not False)):
            for _ in range(200):
                m = (a + b) / 2
                gm = g(m)
                if gm is None:
                    break
                if (gm > 0) == (ga > 0):
                    a, ga = m, gm
                else:
                    b, gb = m, gm
                if b - a <= 1e-15 * b:
                    break
            found.append((a + b) / 2)
    return found


def bubble_or_dew(names, z, fixed, on_pressure, bubble, lo, hi, n=120):
    """Bubble (dew) pressures at T = fixed (on_pressure) or temperatures at P = fixed: where the
    sum of z K (z / K) crosses 1 either way (a liquid with a dissolved gas may boil twice at one
    pressure, a lean gas condense twice at one temperature)."""
    def g(x):
        T, P = (fixed, x) if on_pressure else (x, fixed)
        e = edge(names, z, T, P, bubble)
        return None if e is None else e[0]
    return crossings(g, lo, hi, n, None)


def near_critical(names, z, T, bubble):
    """Bubble (dew) pressures at T near the critical locus of a mixture (T between its
    components' critical temperatures), where its two phases may span a band of pressures
    narrower than the grid's step (water 0.5 / methanol 0.5 at 280 C: 10.4 to 11.2 MPa): from a
    third of the least critical pressure to twice the largest, on a fine grid."""
    live = [n for n, zi in zip(names, z) if zi > 0]
    tcs = [COMP[n]["TC"] for n in live]
    pcs = [COMP[n]["PC"] for n in live]
    if not min(tcs) < T < max(tcs):
        return []
    return bubble_or_dew(names, z, T, True, bubble, min(pcs) / 3, 2 * max(pcs), n=600)


def jumps_or_single(names, z, fixed, on_pressure, bubble, lo, hi, n=80):
    """Why a fluid with no bubble (dew) point in lo to hi has none: ("jump", where) where its
    vapour (liquid) vanishes all at once at the edge of two phases (into a second liquid),
    ("single", None) where it never splits in two, else ("none", None)."""
    def beta(x):
        T, P = (fixed, x) if on_pressure else (x, fixed)
        return tp(names, z, T, P)[0]
    xs = [lo * (hi / lo) ** (k / (n - 1)) for k in range(n)]
    bs = [beta(x) for x in xs]
    if not any(b is not None and 0 < b < 1 for b in bs):
        return "single", None
    end = 0.0 if bubble else 1.0
    for (a, ba), (b, bb) in zip(zip(xs, bs), zip(xs[1:], bs[1:])):
        if ba is None or bb is None:
            continue
        two_a, two_b = 0 < ba < 1, 0 < bb < 1
        if two_a == two_b or (bb if two_a else ba) != end:
            continue
        for _ in range(60):
            m = (a + b) / 2
            bm = beta(m)
            if bm is None:
                break
            if (0 < bm < 1) == two_a:
                a, ba = m, bm
            else:
                b, bb = m, bm
        if abs((ba if two_a else bb) - end) > 1e-6:
            return "jump", (a if two_a else b)
    return "none", None


def fraction_point(names, z, fixed, on_pressure, lf, lo, hi, n=60):
    """Temperatures (pressures at T = fixed) where the liquid mass fraction is lf: between the
    bubble and dew points that bound a range of two phases, however narrow (a trace boils off
    within 1e-9 of the temperature); or, where the edge of two phases is no bubble or dew point
    the substitution finds (near a critical point), between two trials of two phases whose
    fractions lie either side of it, or between that edge (bisected to round-off from a trial
    of one phase, whatever the phase test calls that phase) and a trial of two phases."""
    def g(x):
        T, P = (fixed, x) if on_pressure else (x, fixed)
        r = tp(names, z, T, P)
        if not 0 < r[0] < 1:
            return None
        return (1 - r[0]) * mw(names, r[1]) / mw(names, z) - lf

    def bisect(a, ga, b, gb, test):
        for _ in range(200):
            m = (a + b) / 2
            gm = g(m)
            if test(gm, ga):
                a, ga = m, gm
            else:
                b, gb = m, gm
            if abs(b - a) <= 1e-15 * abs(b):
                break
        return a, ga, b, gb

    same = lambda gm, g0: gm is not None and (gm > 0) == (g0 > 0)
    found = []
    edges = sorted(bubble_or_dew(names, z, fixed, on_pressure, True, lo, hi)
                   + bubble_or_dew(names, z, fixed, on_pressure, False, lo, hi))
    for a, b in zip(edges, edges[1:]):
        a, b = a + (b - a) * 1e-4, b - (b - a) * 1e-4
        ga, gb = g(a), g(b)
        if ga is None or gb is None or (ga > 0) == (gb > 0):
            continue
        a, ga, b, gb = bisect(a, ga, b, gb, same)
        found.append((a + b) / 2)
    if found:
        return found
    xs = [lo * (hi / lo) ** (k / (n - 1)) for k in range(n)]
    gs = [g(x) for x in xs]
    for (a, ga), (b, gb) in zip(zip(xs, gs), zip(xs[1:], gs[1:])):
        if ga is None and gb is None:
            continue
        if ga is None:  # the edge lies between a and b: from its two-phase side to b
            _, _, a, ga = bisect(a, ga, b, gb, lambda gm, _: gm is None)
        elif gb is None:  # from a to the edge's two-phase side
            _, _, b, gb = bisect(b, gb, a, ga, lambda gm, _: gm is None)
        if ga is None or gb is None or (ga > 0) == (gb > 0):
            continue
        a, ga, b, gb = bisect(a, ga, b, gb, same)
        found.append((a + b) / 2)
    return sorted(set(found))


# ---- the scan ----

FROZEN, SINGLE = "kFrozen", "kSinglePhase"
ROWS = []


def row(family, names, z, kind, t, p, lf, want, tol, fault="kNone"):
    """want: the answer, or the list of the answers where the fluid has several (a bubble
    point on either side of where a dissolved gas's solubility turns)."""
    wants = want if isinstance(want, list) else [want]
    ROWS.append((family, names, z, kind, t, p, lf, wants, tol, fault))


def psat(name, T):
    """The vapour pressure correlation of the table, kPa."""
    k = COMP[name]
    return math.exp(k["AntA"] + k["AntB"] / (k["AntC"] + T) + k["AntD"] * math.log(T)
                    + k["AntE"] * T * T)


def trace_weight(names, z, T):
    """The others' weight in where the main component boils: their fractions times |K - 1|,
    K their vapour pressures over its own."""
    main = z.index(max(z))
    own = psat(names[main], T)
    return sum(zi * abs(psat(n, T) / own - 1) for i, (n, zi) in enumerate(zip(names, z))
               if i != main and zi > 0)


def below_or_above(names, z, fixed, on_pressure, lf):
    """True where a bubble (dew) point lies beyond an end of the search's range: the feed is
    still a liquid (vapour) at the end towards its two phases."""
    if lf not in (0.0, 1.0):
        return False
    bubble = lf == 1.0
    # A liquid boils towards low pressure and high temperature; a vapour condenses the other way.
    end = (1e-6 if bubble else 50000) if on_pressure else (1000 if bubble else 50)
    T, P = (fixed, end) if on_pressure else (end, fixed)
    e = edge(names, z, T, P, bubble)
    return e is not None and e[0] < 0


def in_range(on_pressure, x):
    return 1e-6 <= x <= 50000 if on_pressure else 50 <= x <= 1000


def search_rows(family, names, z, on_pressure, fixed, lf, start):
    """Rows of a TF (on_pressure, T = fixed) or PF search for the liquid fraction lf, from the
    start given. The answers are sought beyond the search's range (1E-6 to 50000 kPaa, 50 to
    1000 K), so that one outside it is known for what it is."""
    kind = "kTF" if on_pressure else "kPF"
    t, p = (fixed, start) if on_pressure else (start, fixed)
    lo, hi = (1e-10, 1e5) if on_pressure else (51.0, 990.0)
    if on_pressure and lf == 1.0 and fixed < freezing_point(names, z, fixed):
        # The liquid of a bubble point is the feed, frozen at this temperature.
        row(family, names, z, kind, t, p, lf, 0.0, 0.0, FROZEN)
        return
    if lf not in (0.0, 1.0) and trace_weight(names, z, t) <= TRACE_SHARE:
        # One component for the search: where the main component alone boils, which lies
        # within the mixture's boiling range, as wide as the tolerance.
        main = names[z.index(max(z))]
        edges = (bubble_or_dew(names, z, fixed, on_pressure, True, lo, hi)
                 + bubble_or_dew(names, z, fixed, on_pressure, False, lo, hi))
        for one in bubble_or_dew([main], [1.0], fixed, on_pressure, True, lo, hi):
            near = [e for e in edges if abs(e - one) < 1e-3 * one]
            tol = max([1e-8 * one] + [2 * abs(e - one) for e in near])
            row(family, names, z, kind, t, p, lf, one, tol, "kNone")
            return
    if lf in (0.0, 1.0):
        found = bubble_or_dew(names, z, fixed, on_pressure, lf == 1.0, lo, hi)
        if not found and on_pressure:
            found = near_critical(names, z, fixed, lf == 1.0)
    else:
        found = fraction_point(names, z, fixed, on_pressure, lf, lo, hi)
    inside = [x for x in found if in_range(on_pressure, x)]
    # The liquid of the answer: the feed at a bubble point, else the flash's.
    live = []
    for x in inside:
        T, P = (fixed, x) if on_pressure else (x, fixed)
        if lf == 1.0:
            liquid = z
        elif lf == 0.0:
            liquid = incipient(names, z, T, P, False).w
        else:
            liquid = tp(names, z, T, P)[1]
        if T >= freezing_point(names, liquid, T):
            live.append(x)
    if not live:
        if inside:
            cause = FROZEN
        elif found:
            cause = "kNotFound"
        elif below_or_above(names, z, fixed, on_pressure, lf):
            cause = "kNotFound"
        else:
            why, at = jumps_or_single(names, z, fixed, on_pressure, lf != 0.0, lo, hi)
            cause = {"jump": "kNoState", "single": SINGLE}.get(why, "kNotFound")
            if why == "jump":
                # The jump's liquid, on its side of two phases, may be frozen there.
                T, P = (fixed, at) if on_pressure else (at, fixed)
                if T < freezing_point(names, tp(names, z, T, P)[1], T):
                    cause = FROZEN
        row(family, names, z, kind, t, p, lf, 0.0, 0.0, cause)
        return
    tols = []
    for want in live:
        tol = 1e-8 * want
        if lf not in (0.0, 1.0):
            # The fraction is met to 1e-6 in the vapour mole fraction: its slope sets the miss.
            h = 1e-7 * want
            T1, P1 = (fixed, want - h) if on_pressure else (want - h, fixed)
            T2, P2 = (fixed, want + h) if on_pressure else (want + h, fixed)
            b1, b2 = tp(names, z, T1, P1)[0], tp(names, z, T2, P2)[0]
            tol = max(tol, 2e-5 * 2 * h / max(abs(b2 - b1), 1e-300))
        tols.append(tol)
    row(family, names, z, kind, t, p, lf, live, max(tols), "kNone")


def tp_row(family, names, z, T, P):
    row(family, names, z, "kTP", T, P, 0.0, tp(names, z, T, P)[0], 1e-6)


def waters():
    for other in ("METHANOL", "ETHANOL", "ETHYLENE GLYCOL", "METHANE", "CARBON DIOXIDE"):
        for share in (1e-6, 1e-3, 0.1, 0.5):
            names, z = ["WATER", other], [1 - share, share]
            fam = "water " + other.lower()
            tf = freezing_point(names, z)
            for T in (tf - 2, tf + 3, 283.15, 333.15, 423.15, 553.15):
                if T < tf + 3 and T != tf - 2 and T != tf + 3:
                    continue
                search_rows(fam, names, z, True, T, 1.0, PATM)
            for T, P in ((283.15, 201.325), (283.15, 1101.325), (423.15, 1101.325)):
                tp_row(fam, names, z, T, P)
            search_rows(fam, names, z, False, 201.325, 1.0, 300)


def aromatics():
    for main in ("BENZENE", "CYCLOHEXANE", "P-XYLENE"):
        for other in ("PROPANE", "TOLUENE", "N-HEXANE"):
            for share in (0.97, 0.75):
                names, z = [main, other], [share, 1 - share]
                fam = main.lower() + " " + other.lower()
                tf = freezing_point(names, z)
                for T in (tf - 1, tf + 1, 298.15, 373.15, 473.15):
                    search_rows(fam, names, z, True, T, 1.0, PATM)
                tp_row(fam, names, z, 298.15, 201.325)
                for P in (201.325, 1101.325):
                    search_rows(fam, names, z, False, P, 1.0, 300)
                search_rows(fam, names, z, False, 201.325, 0.5, 300)
    # The cases of the issue: each a little above the freezing point of its main component.
    for names, z, tc in ((["BENZENE", "PROPANE"], [0.75, 0.25], 0.0),
                         (["CYCLOHEXANE", "PROPANE"], [0.8, 0.2], 0.0),
                         (["CYCLOHEXANE", "N-HEXANE"], [0.8, 0.2], 0.0),
                         (["P-XYLENE", "PROPANE"], [0.75, 0.25], 5.0),
                         (["P-XYLENE", "PROPANE"], [0.9, 0.1], 10.0),
                         (["BENZENE", "TOLUENE"], [0.97, 0.03], 5.5),
                         (["P-XYLENE", "TOLUENE"], [0.95, 0.05], 13.2)):
        search_rows(names[0].lower() + " " + names[1].lower(), names, z, True, tc + 273.15, 1.0,
                    PATM)


GAS = (["METHANE", "ETHANE", "PROPANE", "N-BUTANE", "N-PENTANE", "N-HEXANE"],
       [0.85, 0.07, 0.04, 0.02, 0.012, 0.008])


def lean_gas():
    names, z = GAS
    for P in (201.325, 1101.325, 3101.325, 6101.325, 8101.325, 8301.325):
        search_rows("lean gas", names, z, False, P, 0.0, 300)
    for P, lf in ((3101.325, 0.5), (8101.325, 0.9), (8301.325, 0.9), (6101.325, 0.05)):
        search_rows("lean gas", names, z, False, P, lf, 273.15)
    for T in (250.0, 270.0):
        search_rows("lean gas", names, z, True, T, 0.0, PATM)
    tp_row("lean gas", names, z, 225.28, 8301.325)
    tp_row("lean gas", names, z, 240.0, 5101.325)


def traces():
    for other in ("N-BUTANE", "ETHANE"):
        for share in (1e-12, 1e-9, 1e-6, 1e-4):
            names, z = ["PROPANE", other], [1 - share, share]
            fam = "propane " + other.lower()
            for lf in (0.0, 0.3, 1.0):
                search_rows(fam, names, z, False, 1501.325, lf, 313.15)
            search_rows(fam, names, z, True, 300.0, 0.3, 1501.325)


def gas_traces():
    """Water with a trace of a gas whose vapour is the gas nearly alone: the liquid's bubble point
    from 1 atm. Ethane at 3e-4 is more than water holds at ethane's own vapour pressure below
    about 25 C: there its vapour turns into a second liquid at one pressure (a jump)."""
    for gas, shares, temps in (("METHANE", (1e-5, 3e-5), (283.15, 293.15, 313.15)),
                               ("ETHANE", (1e-4, 3e-4), (273.65, 293.15, 303.15)),
                               ("NITROGEN", (1e-5, 1e-4), (283.15, 313.15)),
                               ("HYDROGEN", (1e-5, 3e-4), (278.15, 303.15))):
        for share in shares:
            for T in temps:
                search_rows("water " + gas.lower() + " trace", ["WATER", gas],
                            [1 - share, share], True, T, 1.0, PATM)


FAMILIES = (waters, aromatics, lean_gas, traces, gas_traces)


def main():
    """No argument: every family, the .inc on stdout. A family's name: that family's rows as JSON
    on stdout (run the families in parallel). --join FILE...: the .inc of those families' rows,
    in the order of FAMILIES."""
    args = sys.argv[1:]
    if args and args[0] != "--join":
        globals()[args[0]]()
        json.dump(ROWS, sys.stdout)
        return
    if args:
        got = {}
        for path in args[1:]:
            fam = os.path.splitext(os.path.basename(path))[0]
            got[fam] = [tuple(r) for r in json.load(open(path))]
        for family in FAMILIES:
            ROWS.extend(got[family.__name__])
    else:
        for family in FAMILIES:
            family()
            print(family.__name__, len(ROWS), file=sys.stderr)
    print("// Generated by tests/thermo/reference/plant_liquids_reference.py (an own SRK in plain")
    print("// Python); the reference answers of plant_liquids_scan_test.cpp. Rows: family,")
    print("// components, feed, flash type, T (K), P (kPaa), liquid mass fraction, the answer (TP:")
    print("// the vapour mole fraction; TF: P kPaa; PF: T K; every answer where the fluid has")
    print("// several), its tolerance, and the flash's cause of a refusal.")
    print("#define PLANT_LIQUIDS_REFERENCE \\")
    out = []
    for fam, names, z, kind, t, p, lf, wants, tol, fault in ROWS:
        out.append('    {"%s", {%s}, {%s}, %s, %r, %r, %r, {%s}, %r, FlashFault::%s},' % (
            fam, ", ".join('"%s"' % n for n in names), ", ".join(repr(float(v)) for v in z),
            "kFlash" + kind[1:], float(t), float(p), float(lf),
            ", ".join(repr(float(w)) for w in wants), float(tol), fault))
    print(" \\\n".join(out))


if __name__ == "__main__":
    main()
