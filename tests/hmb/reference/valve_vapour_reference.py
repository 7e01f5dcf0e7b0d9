#!/usr/bin/python3
"""Reference bubble points of the FL test's vapour pressure (tests/hmb/valve_vapour_test.cpp,
ValveVapourTest.BubblePointsFromTheLiquidSide), from the SRK written in plain Python in
tests/thermo/reference/plant_liquids_reference.py, independently of the C++ code:

    /usr/bin/python3 valve_vapour_reference.py

Run once by hand (a few seconds); the printed figures are copied into the test. Constants are the
32-bit floats of tools/gen_propa/components.csv, the interaction coefficients those of
tools/gen_propa/kij-srk.csv (hydrocarbon pairs only here).

A liquid boils where it forms a vapour: the vapour found by substitution, w = z phi_L(z) /
phi_V(w) normalised, from Wilson's K values and from the most volatile component nearly alone,
that is a vapour by its own root (the phase test) and lies apart from the feed by its
composition, with sum z phi_L(z) / phi_V(w) above 1. The bubble point is the highest pressure at
which it does: from 50 MPa, where the liquid forms none, down by a quarter at a time until it
forms one, then bisected. Nothing here compares the compressibilities of the two roots: a vapour
of methane over a liquid of decane has the smaller one above 15 MPa.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "thermo",
                                "reference"))
import plant_liquids_reference as ref  # noqa: E402


def forms_vapour(names, z, T, P):
    _, lf = ref.lnphi(names, z, T, P, "L")
    best = None
    for w in ref.starts(names, z, T, P, True):
        S = 0.0
        for _ in range(5000):
            _, lw = ref.lnphi(names, w, T, P, "V")
            new = [zi * math.exp(a - b) for zi, a, b in zip(z, lf, lw)]
            S = sum(new)
            new = [v / S for v in new]
            moved = max(abs(a - b) for a, b in zip(new, w))
            w = new
            if moved < 1e-13:
                break
        zw, _ = ref.lnphi(names, w, T, P, "V")
        apart = max(abs(math.log(wi / zi)) for wi, zi in zip(w, z) if zi > 0) > 1e-6
        if apart and ref.vapour_like(names, w, T, P, zw) and (best is None or S > best):
            best = S
    return best is not None and best > 1


def bubble_point(names, z, T, top=50000.0):
    """kPa absolute; None where the liquid forms no vapour at any pressure from 1 kPa up."""
    hi = top
    if forms_vapour(names, z, T, hi):
        return None
    lo = hi / 1.25
    while not forms_vapour(names, z, T, lo):
        hi, lo = lo, lo / 1.25
        if lo < 1.0:
            return None
    while hi - lo > 1e-10 * hi:
        m = math.sqrt(lo * hi)
        if forms_vapour(names, z, T, m):
            lo = m
        else:
            hi = m
    return hi


def main():
    for x in (0.5, 0.6, 0.7):
        p = bubble_point(["METHANE", "N-DECANE"], [x, 1 - x], 293.15)
        print(f"methane {x} / n-decane at 20 C: {p!r} kPa abs")
    # Near its critical temperature (some 124 to 126 C by SRK) the substitution settles on the
    # trivial answer from either start: the rows keep away from it.
    for tc in (30.0, 40.0, 100.0, 130.0, 150.0):
        p = bubble_point(["PROPANE", "N-BUTANE"], [0.5, 0.5], tc + 273.15)
        print(f"propane 0.5 / n-butane 0.5 at {tc} C: {p!r} kPa abs")


if __name__ == "__main__":
    main()
