"""Bishop's simplified method over the centre grid of a 4 m cut in sand, as an outside
reference for the global-stability search of an embedded wall.

The soil model as the program makes it for the wall: ground y = 0 behind the wall (0 <= x <= 15 m),
y = -4 m in front of it (-50 m <= x < 0), the model's bottom at y = -60 m; the water 3 m below
the head behind the wall and at the excavation bottom in front of it; sand with gamma 18 kN/m3
above the water, 20 kN/m3 below it (total weights, the water entering through the pore
pressure on the base), phi' = 30 deg, c' = 0; 10 kPa on the ground behind the wall. Lengths in
mm, forces in N, as the engine's.

A circle is a mechanism of this model only when it enters and leaves the soil through the
ground surface: one that passes below the ground at a side of the model (x = -50 m or 15 m) or
below its bottom is left out. For every other circle of the grid (centres (x0 + i step,
y0 + j step); radii from the distance to the wall's toe (0, -10 m) up to the depth of the
model's bottom below the centre, by stepR, Rmax itself not tried) the sliding mass is cut into
many thin slices and

  F = sum[(c b + (W + Q - u b) tan phi) / m] / sum (W + Q) sin a,  m = cos a (1 + T(a) tan phi / F)

is iterated from F = 1 until two passes differ by at most 0.005, with the textbook T(a) = tan a
and with T(a) = tan|a|. Circles whose weights drive towards the retained side (sum <= 0)
print 1e10.

Usage: cut_wall_reference.py x0 y0 step nx ny stepR [dry] [bottom=Y] [edges]
Prints one line per admitted circle: xc, yc, R, F textbook, F with tan|a|, F by the ordinary
method of slices (Fellenius: F = sum[c l + (W + Q) cos a tan phi] / sum (W + Q) sin a, without
pore pressure only). "dry" takes the water away; bottom=Y moves the model's bottom to y = Y.
"edges" prints instead, per edge of the model that circles of the grid cross (1 the left side,
2 the right side, 4 the bottom), the edge, the number of circles crossing it and the number of
centres they belong to (a circle through two edges counts for both).
"""

import sys

import numpy as np

X_LEFT, X_RIGHT, Y_BOTTOM = -50000.0, 15000.0, -60000.0
TOE = -10000.0
G_DRY, G_SAT, G_W = 1.8e-5, 2.0e-5, 1e-5
PHI, C, Q = np.radians(30.0), 0.0, 0.01


def ground(x):
    return np.where(x >= 0.0, 0.0, -4000.0)


def water(x):
    return np.where(x >= 0.0, -3000.0, -4000.0)


def admitted(xc, yc, R):
    for x, g in ((X_LEFT, -4000.0), (X_RIGHT, 0.0)):
        dx = abs(x - xc)
        if dx < R:
            low = yc - np.sqrt(R * R - dx * dx)
            if Y_BOTTOM < low < g:
                return False
    lowest = yc - R
    if xc < X_LEFT or xc > X_RIGHT:
        x = X_LEFT if xc < X_LEFT else X_RIGHT
        lowest = yc - np.sqrt(max(R * R - (x - xc) ** 2, 0.0))
    return lowest >= Y_BOTTOM


def crossed(xc, yc, R):
    """The edges of the model a circle crosses: a side where the circle's crossing with the side's
    line lies between the bottom and the ground there, the bottom where the arc's lowest point
    within the model's width lies below it."""
    edges = 0
    for bit, x, g in ((1, X_LEFT, -4000.0), (2, X_RIGHT, 0.0)):
        dx = abs(x - xc)
        if dx < R:
            low = yc - np.sqrt(R * R - dx * dx)
            if Y_BOTTOM < low < g:
                edges |= bit
    lowest = yc - R
    if xc < X_LEFT or xc > X_RIGHT:
        x = X_LEFT if xc < X_LEFT else X_RIGHT
        lowest = yc - np.sqrt(max(R * R - (x - xc) ** 2, 0.0))
    if lowest < Y_BOTTOM:
        edges |= 4
    return edges


def slices(xc, yc, R):
    n = 40000
    x = np.linspace(max(xc - R, X_LEFT), min(xc + R, X_RIGHT), n + 1)
    xm = 0.5 * (x[1:] + x[:-1])
    b = np.diff(x)
    y_base = yc - np.sqrt(np.maximum(R * R - (xm - xc) ** 2, 0.0))
    top = ground(xm)
    h = np.clip(top - y_base, 0.0, None)
    wl = water(xm)
    wet = np.clip(np.minimum(top, wl) - y_base, 0.0, None)
    W = (G_DRY * (h - wet) + G_SAT * wet) * b
    load = np.where(xm > 0.0, Q * b, 0.0)
    u = G_W * np.clip(wl - y_base, 0.0, None)
    a = np.arcsin((xm - xc) / R)
    inside = h > 0
    return W[inside], load[inside], u[inside], a[inside], b[inside]


def fellenius(xc, yc, R):
    W, load, u, a, b = slices(xc, yc, R)
    driving = np.sum((W + load) * np.sin(a))
    if W.size == 0 or driving <= 0 or np.any(u > 0):
        return 1e10
    return np.sum(C * b / np.cos(a) + (W + load) * np.cos(a) * np.tan(PHI)) / driving


def bishop(xc, yc, R, absolute):
    W, load, u, a, b = slices(xc, yc, R)
    driving = np.sum((W + load) * np.sin(a))
    if W.size == 0 or driving <= 0:
        return 1e10
    tp = np.tan(PHI)
    t = np.tan(np.abs(a)) if absolute else np.tan(a)
    F = 1.0
    for _ in range(101):
        m = np.cos(a) * (1.0 + t * tp / F)
        N = np.clip(W + load - u * b, 0.0, None)
        sf = np.sum((C * b + N * tp) / m) / driving
        if abs(F - sf) <= 0.005:
            break
        F = sf
    return sf


def main():
    global water, Y_BOTTOM
    edges = False
    for option in sys.argv[7:]:
        if option == "edges":
            edges = True
        elif option == "dry":
            water = lambda x: np.full_like(x, -1e12)
        elif option.startswith("bottom="):
            Y_BOTTOM = float(option[7:])
    x0, y0, step = (float(v) for v in sys.argv[1:4])
    nx, ny = int(sys.argv[4]), int(sys.argv[5])
    stepR = float(sys.argv[6])
    circles = {1: 0, 2: 0, 4: 0}
    centres = {1: set(), 2: set(), 4: set()}
    for j in range(ny + 1):
        for i in range(nx + 1):
            xc, yc = x0 + i * step, y0 + j * step
            Rmin, Rmax = np.hypot(xc, yc - TOE), yc - Y_BOTTOM
            n = int((Rmax - Rmin) / stepR) + 1
            dR = (Rmax - Rmin) / n
            for k in range(n):
                R = Rmin + k * dR
                if edges:
                    e = crossed(xc, yc, R)
                    for bit in circles:
                        if e & bit:
                            circles[bit] += 1
                            centres[bit].add((xc, yc))
                elif admitted(xc, yc, R):
                    text, eng = bishop(xc, yc, R, False), bishop(xc, yc, R, True)
                    print(f"{xc:.17g} {yc:.17g} {R:.17g} {text:.12g} {eng:.12g} {fellenius(xc, yc, R):.12g}")
    if edges:
        for bit in circles:
            if circles[bit]:
                print(bit, circles[bit], len(centres[bit]))


if __name__ == "__main__":
    main()
