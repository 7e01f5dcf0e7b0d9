"""SRK as the program has it, for fitting and checking the coefficients of water's pairs.

Soave's constants (0.42747, 0.08664, m = 0.48 + 1.574 w - 0.176 w^2) with the 32-bit constants of
components.csv and R = 8.314; water's alpha in Mathias and Copeman's form (WATER_ALPHA, as
thermo/water_pairs.h holds it); one kij for a pair without water, and for a pair of water with j
a_wj = sqrt(a_w a_j) (1 - kij_np - (kij_aq - kij_np) x_w), each side a quadratic in
t = (T - 298.15 K) / 100 K held at its value at the ends of its range (thermo/srk_eos.cpp).
Pure Python: no package beyond the standard library.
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
for _row in csv.reader(l for l in open(os.path.join(HERE, "components.csv")) if not l.startswith("#")):
    if _row[0] == "Name":
        _head = _row
        continue
    COMP[_row[0]] = {k: f32(v) for k, v in zip(_head[3:], _row[3:])}

# Water's alpha: sqrt(alpha) = 1 + c1 s + c2 s^2 + c3 s^3, s = 1 - sqrt(Tr), below Tc; 1 + c1 s
# above. fit_water_kij.py fits it (water_alpha()) and the program holds these figures.
WATER_ALPHA = (1.094905, -0.681753, 0.710814)


def alpha_root(name, T, water_alpha=None):
    """sqrt(alpha) and its slope in s = 1 - sqrt(Tr), as the program takes them."""
    k = COMP[name]
    s = 1 - math.sqrt(T / k["TC"])
    if name == "WATER":
        c1, c2, c3 = water_alpha or WATER_ALPHA
        if T < k["TC"]:
            root, slope = 1 + s * (c1 + s * (c2 + s * c3)), c1 + s * (2 * c2 + s * 3 * c3)
        else:
            root, slope = 1 + c1 * s, c1
    else:
        w = k["Acc"]
        m = 0.48 + 1.574 * w - 0.176 * w * w
        root, slope = 1 + m * s, m
    return max(root, 1e-9), slope


def pure_terms(name, T, water_alpha=None):
    """a (kPa m6/kmol2), b (m3/kmol) and C = (slope / 2) sqrt(Tr / alpha) of a component."""
    k = COMP[name]
    Tc, Pc = k["TC"], k["PC"]
    root, slope = alpha_root(name, T, water_alpha)
    alpha = root * root
    a = 0.42747 * R * R * Tc * Tc / Pc * alpha
    return a, 0.08664 * R * Tc / Pc, slope / 2 * math.sqrt((T / Tc) / alpha)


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


class WaterPair:
    """kij of water with one component: aq (water-rich side) and np (other side), each three
    coefficients of t^0, t^1, t^2, over tlo..thi K."""

    def __init__(self, aq, np, tlo, thi):
        self.aq = tuple(aq) + (0.0,) * (3 - len(aq))
        self.np = tuple(np) + (0.0,) * (3 - len(np))
        self.tlo, self.thi = tlo, thi

    def _side(self, c, T):
        """kij of one side and its slope per kelvin at T: beyond the range it goes on along the
        end's slope (thermo/water_pairs.cpp does the same)."""
        end = min(max(T, self.tlo), self.thi)
        t = (end - 298.15) / 100
        slope = (c[1] + 2 * t * c[2]) / 100
        return c[0] + t * (c[1] + t * c[2]) + slope * (T - end), slope

    def at(self, T):
        """1 - kij_np, kij_aq - kij_np, T dkij_np/dT, T d(kij_aq - kij_np)/dT."""
        np_, dnp = self._side(self.np, T)
        aq, daq = self._side(self.aq, T)
        return 1 - np_, aq - np_, T * dnp, T * (daq - dnp)

    def side(self, T, which):
        return self._side(self.aq if which == "aq" else self.np, T)[0]


class Model:
    """kij: {frozenset((a, b)): value} of pairs without water's sides; water: {name: WaterPair}."""

    def __init__(self, kij=None, water=None, water_alpha=None):
        self.kij = dict(kij or {})
        self.water = dict(water or {})
        self.water_alpha = water_alpha

    def with_pair(self, name, pair):
        m = Model(self.kij, self.water, self.water_alpha)
        m.water[name] = pair
        return m


def mixture(names, x, T, model):
    """a, b, S (half the partial derivatives of n^2 a), b_i, and a - T da/dT of mixture x."""
    n = len(names)
    terms = [pure_terms(nm, T, model.water_alpha) for nm in names]
    sa = [math.sqrt(t[0]) for t in terms]
    bi = [t[1] for t in terms]
    C = [t[2] for t in terms]
    w = names.index("WATER") if "WATER" in names else -1
    one = [[1.0] * n for _ in range(n)]
    td = [[0.0] * n for _ in range(n)]
    lam, tdlam = [0.0] * n, [0.0] * n
    for i in range(n):
        for j in range(n):
            if i == j:
                continue
            o = j if i == w else i if j == w else -1
            if o >= 0 and names[o] in model.water:
                one[i][j], lam[o], td[i][j], tdlam[o] = model.water[names[o]].at(T)
            else:
                one[i][j] = 1 - model.kij.get(frozenset((names[i], names[j])), 0.0)
    S = [sa[i] * sum(one[i][j] * x[j] * sa[j] for j in range(n)) for i in range(n)]
    h = sum(x[i] * x[j] * sa[i] * sa[j] * (one[i][j] * (1 + C[i] + C[j]) + td[i][j])
            for i in range(n) for j in range(n))
    if w >= 0:
        xw = x[w]
        q = sa[w] * sum(x[j] * sa[j] * lam[j] for j in range(n))
        for k in range(n):
            S[k] += xw * xw * q - xw * xw * sa[w] * sa[k] * lam[k] - (2 * xw * q if k == w else 0)
        hq = sa[w] * sum(x[j] * sa[j] * (lam[j] * (1 + C[w] + C[j]) - tdlam[j]) for j in range(n))
        h -= 2 * xw * xw * hq
    a = sum(x[i] * S[i] for i in range(n))
    b = sum(x[i] * bi[i] for i in range(n))
    return a, b, S, bi, h


def root(A, B, phase):
    zs = cubic_roots(A, B)
    return zs[0] if phase == "L" else zs[-1]


def lnphi(names, x, T, P, model, phase="L"):
    """ln phi_i of mixture x on the liquid ("L") or vapour ("V") root, and Z."""
    a, b, S, bi, _ = mixture(names, x, T, model)
    A, B = a * P / (R * T) ** 2, b * P / (R * T)
    Z = root(A, B, phase)
    lb = math.log(1 + B / Z)
    return [bi[i] / b * (Z - 1) - math.log(Z - B) - A / B * (2 * S[i] / a - bi[i] / b) * lb
            for i in range(len(names))], Z


def departure_h(names, x, T, P, model, phase="L"):
    """The enthalpy departure, kJ/kmol."""
    a, b, _, _, h = mixture(names, x, T, model)
    A, B = a * P / (R * T) ** 2, b * P / (R * T)
    Z = root(A, B, phase)
    return R * T * (Z - 1 - h * P / (R * T) ** 2 / B * math.log(1 + B / Z))


def psat(name, T, model=None):
    """The pure component's saturation pressure by SRK, kPa (None above Tc)."""
    model = model or Model()
    if T >= COMP[name]["TC"]:
        return None
    P = water_psat(T) if name == "WATER" else 100.0
    for _ in range(300):
        zs = cubic_roots(*(lambda a, b: (a * P / (R * T) ** 2, b * P / (R * T)))(
            *pure_terms(name, T, model.water_alpha)[:2]))
        if len(zs) < 2 or zs[0] == zs[-1]:
            P *= 0.9 if len(zs) and zs[-1] < 0.3 else 1.1
            continue
        l, _ = lnphi([name], [1.0], T, P, model, "L")
        v, _ = lnphi([name], [1.0], T, P, model, "V")
        Pn = P * math.exp(l[0] - v[0])
        if abs(Pn / P - 1) < 1e-12:
            return Pn
        P = Pn
    return P


def bubble_p(names, x, T, model, P=None):
    """Bubble pressure (kPa) and vapour of liquid x at T, by successive substitution."""
    P = P or 100.0
    y = list(x)
    for _ in range(400):
        lf, _ = lnphi(names, x, T, P, model, "L")
        lv, _ = lnphi(names, y, T, P, model, "V")
        k = [math.exp(a - b) for a, b in zip(lf, lv)]
        s = sum(xi * ki for xi, ki in zip(x, k))
        y = [xi * ki / s for xi, ki in zip(x, k)]
        Pn = P * s
        if abs(Pn / P - 1) < 1e-11:
            return Pn, y
        P = Pn
    return P, y


def bubble_t(names, x, P, model, T=350.0):
    """Bubble temperature (K) and vapour of liquid x at P, by the secant on ln P."""
    t0, t1 = T, T + 5
    p0 = math.log(bubble_p(names, x, t0, model, P)[0] / P)
    for _ in range(60):
        p1 = math.log(bubble_p(names, x, t1, model, P)[0] / P)
        if abs(p1) < 1e-10 or p1 == p0:
            break
        t0, t1, p0 = t1, t1 - p1 * (t1 - t0) / (p1 - p0), p1
        t1 = min(max(t1, t0 - 40), t0 + 40)
    return t1, bubble_p(names, x, t1, model, P)[1]


def water_split(other, T, P, model, start, other_lnphi, steps, tol):
    """The water-rich liquid and the phase of `other` beside it, by substitution from start:
    (x of other in the water-rich liquid, x of water in the other phase), or None where they
    merge. other_lnphi(names, x, T, P, model) gives the other phase's ln phi."""
    names = ["WATER", other]
    xa, xo = start
    for _ in range(steps):
        la, _ = lnphi(names, [1 - xa, xa], T, P, model, "L")
        lo = other_lnphi(names, [xo, 1 - xo], T, P, model)
        kw, kh = math.exp(la[0] - lo[0]), math.exp(la[1] - lo[1])
        if kh == kw:
            return None
        xa_n = (1 - kw) / (kh - kw)
        xo_n = kw * (1 - xa_n)
        if not (0 < xa_n < 1 and 0 < xo_n < 1) or abs(xa_n - (1 - xo_n)) < 1e-3:
            return None
        if abs(math.log(xa_n / xa)) < tol and abs(math.log(xo_n / xo)) < tol:
            return xa_n, xo_n
        xa, xo = xa_n, xo_n
    return xa, xo


def liquid_liquid(other, T, P, model, start=(1e-5, 1e-3)):
    """Two liquids of water and `other`: (x of other in the water-rich liquid, x of water in the
    other liquid), or None where they merge."""
    def on_liquid_root(names, x, T, P, model):
        return lnphi(names, x, T, P, model, "L")[0]
    return water_split(other, T, P, model, start, on_liquid_root, 2000, 1e-11)


def mixing_gibbs(names, x, T, P, model):
    """G of mixing / RT of liquid x (both on the liquid root)."""
    lx, _ = lnphi(names, x, T, P, model, "L")
    g = 0.0
    for i, nm in enumerate(names):
        if x[i] > 0:
            pure, _ = lnphi([nm], [1.0], T, P, model, "L")
            g += x[i] * (math.log(x[i]) + lx[i] - pure[0])
    return g


def splits(other, T, P, model, points=200):
    """The mole fraction of `other` in water at which G of mixing of the liquid lies above the
    chord of its neighbours, or None where it is convex throughout (one liquid at every
    composition)."""
    names = ["WATER", other]
    xs = [0.5 * (1 - math.cos(math.pi * (k + 0.5) / points)) for k in range(points)]
    gs = [mixing_gibbs(names, [1 - x, x], T, P, model) for x in xs]
    for k in range(1, points - 1):
        chord = gs[k - 1] + (gs[k + 1] - gs[k - 1]) * (xs[k] - xs[k - 1]) / (xs[k + 1] - xs[k - 1])
        if gs[k] > chord + 1e-12:
            return xs[k]
    return None


def water_psat(T):
    """Wagner and Pruss's saturation pressure of water (IAPWS), kPa."""
    tr = T / 647.096
    tau = 1 - tr
    a = (-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502)
    e = (1.0, 1.5, 3.0, 3.5, 4.0, 7.5)
    return 22064.0 * math.exp(sum(ai * tau ** ei for ai, ei in zip(a, e)) / tr)


# IAPWS G7-04 (Fernandez-Prini, Alvarez and Harvey 2003): ln(kH / p1*) = A/Tr + B tau^0.355 / Tr
# + C Tr^-0.41 exp(tau), Tr = T / 647.096, tau = 1 - Tr, p1* water's vapour pressure (Wagner
# and Pruss): the correlation of the measured Henry's constants of these gases to near water's
# critical point.
G704 = {"HELIUM-4": (-3.52839, 7.12983, 4.47770), "ARGON": (-8.40954, 4.29587, 10.52779),
        "HYDROGEN": (-4.73284, 6.08954, 6.06066), "NITROGEN": (-9.67578, 4.72162, 11.70585),
        "OXYGEN": (-9.44833, 4.43822, 11.42005), "CARBON MONOXIDE": (-10.52862, 5.13259, 12.01421),
        "CARBON DIOXIDE": (-8.55445, 4.01195, 9.52345),
        "HYDROGEN SULFIDE": (-4.51499, 5.23538, 4.42126),
        "METHANE": (-10.44708, 4.66491, 12.12986), "ETHANE": (-19.67563, 4.51222, 20.62567)}


def g704(name, T):
    """The gas's Henry's constant in water by IAPWS G7-04, kPa."""
    A, B, C = G704[name]
    tr = T / 647.096
    tau = 1 - tr
    return water_psat(T) * math.exp(A / tr + B * tau ** 0.355 / tr + C * tr ** -0.41 * math.exp(tau))


def henry(solute, T, model, P=None):
    """phi P of the solute at infinite dilution in liquid water (its Henry's constant), kPa, at
    water's vapour pressure (1 atm at least) or P."""
    P = P or max(water_psat(T), 101.325)
    l, _ = lnphi(["WATER", solute], [1 - 1e-10, 1e-10], T, P, model, "L")
    return math.exp(l[1]) * P
