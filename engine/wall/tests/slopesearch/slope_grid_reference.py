"""Brute-force search of failure circles by the textbook method of slices, as an outside
reference for the global-stability grid search.

Ground profile: y = 0 for x <= 0, a straight slope up to (L, H), y = H for x >= L; homogeneous
dry soil below it. For every centre of a grid and every radius of a range, the sliding mass
(the soil above the lower arc of the circle) is cut into many thin vertical slices and
Bishop's simplified method is iterated from F = 1 until two passes differ by at most 0.005:

  F = sum[(c b + W tan phi) / m] / sum W sin a,   m = cos a (1 + T(a) tan phi / F)

with the textbook T(a) = tan a, and also with T(a) = tan|a| (the engine's form, which is never
above the textbook value where the base rises towards the toe, a < 0). W per thickness s.

The centres are (x0 + i step, y0 + j step), j = 0 .. ny, i = 0 .. nx in row order; at each
centre the radii are Rmin + k dR, k = 0 .. n - 1, n = int((Rmax - Rmin) / stepR) + 1,
dR = (Rmax - Rmin) / n, with Rmin = yc + rlo and Rmax = yc + rhi.

Usage: slope_grid_reference.py L H c phi gamma s x0 y0 step nx ny rlo rhi stepR
Prints one line per circle: centre index, xc, yc, R, F textbook, F with tan|a|,
sum W sin a (circles that drive nothing show 1e10).
"""

import sys

import numpy as np


def ground(x, L, H):
    return np.clip(x, 0.0, L) * (H / L)


def bishop(xc, yc, R, L, H, c, phi, gamma, s, absolute):
    n = 20000
    x = np.linspace(xc - R, xc + R, n + 1)
    xm = 0.5 * (x[1:] + x[:-1])
    b = np.diff(x)
    y_base = yc - np.sqrt(np.maximum(R * R - (xm - xc) ** 2, 0.0))
    h = np.clip(ground(xm, L, H) - y_base, 0.0, None)
    W = gamma * h * b * s
    a = np.arcsin((xm - xc) / R)
    inside = h > 0
    W, a, b = W[inside], a[inside], b[inside]
    driving = np.sum(W * np.sin(a))
    if W.size == 0 or driving <= 0:
        return float("inf"), driving
    tp = np.tan(phi)
    t = np.tan(np.abs(a)) if absolute else np.tan(a)
    F = 1.0
    for _ in range(101):
        m = np.cos(a) * (1.0 + t * tp / F)
        sf = np.sum((c * b * s + W * tp) / m) / driving
        if abs(F - sf) <= 0.005:
            break
        F = sf
    return sf, driving


def main():
    L, H, c, phi, gamma, s, x0, y0, step = (float(v) for v in sys.argv[1:10])
    nx, ny = int(sys.argv[10]), int(sys.argv[11])
    rlo, rhi, stepR = (float(v) for v in sys.argv[12:15])
    index = 0
    for j in range(ny + 1):
        for i in range(nx + 1):
            xc, yc = x0 + i * step, y0 + j * step
            Rmin, Rmax = yc + rlo, yc + rhi
            n = int((Rmax - Rmin) / stepR) + 1
            dR = (Rmax - Rmin) / n
            for k in range(n):
                R = Rmin + k * dR
                text, driving = bishop(xc, yc, R, L, H, c, phi, gamma, s, False)
                eng, _ = bishop(xc, yc, R, L, H, c, phi, gamma, s, True)
                text, eng = min(text, 1e10), min(eng, 1e10)
                print(f"{index} {xc:.17g} {yc:.17g} {R:.17g} {text:.12g} {eng:.12g} {driving:.12g}")
            index += 1


if __name__ == "__main__":
    main()
