"""Reference values of the trial-wedge rows of EarthPressCoeff.TextbookValues.

Coulomb's method for a vertical wall of unit height: a plane wedge behind the wall, inclined
at a to the horizontal, under its weight W·(1 - kv) and the horizontal inertia kh·W, held by
the wall thrust P (inclined by the wall friction delta) and the reaction on the plane
(inclined by phi). The active coefficient is the largest 2P over a (the passive one the
smallest, with both frictions reversed), divided by (1 - kv). Run with /usr/bin/python3 (numpy).
"""
import numpy as np

r = np.radians


def thrust(phi, delta, beta, a, kh, kv, passive):
    x = 1.0 / (np.tan(a) - np.tan(beta))  # the plane meets the ground at this distance
    w = 0.5 * x
    n = np.array([-np.sin(a), np.cos(a)])
    t = np.array([np.cos(a), np.sin(a)])
    s = -1.0 if passive else 1.0
    wall = [np.cos(delta), s * np.sin(delta)]
    plane = np.cos(phi) * n + s * np.sin(phi) * t
    return np.linalg.solve(np.column_stack([wall, plane]), [w * kh, w * (1 - kv)])[0]


def coefficient(phi, delta, beta, kh=0.0, kv=0.0, passive=False):
    angles = np.linspace(beta + 1e-6, r(89.9), 400001)
    p = np.array([thrust(phi, delta, beta, a, kh, kv, passive) for a in angles])
    best = p[p > 0].min() if passive else p.max()
    return 2 * best / (1 - kv)


print("Mononobe-Okabe 30/15, kh 0.2, kv 0.1:", coefficient(r(30), r(15), 0, 0.2, 0.1))
print("Coulomb active 30/20, beta 10:", coefficient(r(30), r(20), r(10)))
print("Coulomb passive 30/15, beta 10:", coefficient(r(30), r(15), r(10), passive=True))
print("Mononobe-Okabe 30/15, beta 10, kh 0.2:", coefficient(r(30), r(15), r(10), 0.2))
print("Mononobe-Okabe 30/15, beta 5, kh 0.15, kv -0.1:", coefficient(r(30), r(15), r(5), 0.15, -0.1))
